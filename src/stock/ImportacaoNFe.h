#pragma once

// Bringing a supplier's NF-e file into stock, without a window: the file is read into the NF-e
// component, and each of its notes gets its supplier (found, refreshed or new) and its entry
// header. Opening writes nothing: supplier and header wait here until the save writes them,
// with the items and the posting, in one transaction. Counter numbers drawn stay used.

#include "nfe/NFeComponente.h"
#include "platform/Decimal.h"
#include "platform/Firebird.h"

#include <QDate>
#include <QString>

#include <optional>
#include <stdexcept>
#include <vector>

namespace estoque {

// A refusal for the user (Portuguese), nothing staged.
class ErroImportacao : public std::runtime_error {
public:
    explicit ErroImportacao(const QString &mensagem) : std::runtime_error(mensagem.toStdString()), m_mensagem(mensagem) {}
    const QString &mensagem() const { return m_mensagem; }

private:
    QString m_mensagem;
};

inline const QString MsgNotaJaImportada = QStringLiteral("Essa NFe já foi importada para o sistema");
inline const QString MsgArquivoInvalido = QStringLiteral("Arquivo NFe Inválido");
inline const QString MsgSemMunicipio = QStringLiteral("Informe o município no cadastro da empresa");

// The TBFORN row of a note's issuer: new, or known with what the note changes in it.
struct FornecedorNFe {
    QString COD;
    bool novo = false;              // to be inserted
    bool atualizarIE = false;       // known, with another IE
    bool atualizarEndereco = false; // known, with another municipality: the address follows the note
    QString CNPJ, IE, NOME, FANTASIA, FONE, CEP, ENDERECO, COMPLEMENTO, BAIRRO, CIDADE, IBGECIDADE, IBGEUF, UF;
    QDate CADASTRO;
};

// The TBENTRADAS row of one note.
struct CabecalhoEntrada {
    QString COD, UID, DOCUMENTO, SERIE, FORNECEDOR, CFOP, CHAVE_NFE;
    int MODELO_NF = 0;
    std::optional<int> DESTINACAO;
    QDate DATA, DATA_EMISSAO;
    Decimal BASE_ICMS, VALOR_ICMS, BASECALCULO, VALOR_ICMS_ST, VALORLIQUIDO, VALOR_FRETE, VALOR_SEGURO, DESCONTO,
        VALOR_IPI, VALOR_PIS, VALOR_COFINS, OUTRAS_DESP, VALOR;
};

// One note of the file as staged by the opening.
struct NotaEmImportacao {
    int indice = 0;         // in the NF-e component
    QString cnpjFornecedor; // the issuer's CNPJ/CPF: key of the supplier code map
    QString uid;
    bool mesmoEstado = false; // the note comes from the shop's own state: 1xxx entry CFOPs
    FornecedorNFe fornecedor;
    CabecalhoEntrada cabecalho;
};

class ImportacaoNFe {
public:
    explicit ImportacaoNFe(fb::Conexao &conexao);
    ImportacaoNFe(const ImportacaoNFe &) = delete;
    ImportacaoNFe &operator=(const ImportacaoNFe &) = delete;

    nfe::TNFeComponente NFe;

    struct Abertura {
        bool recusada = false; // a note already imported stopped the file there
        QString mensagem;
    };

    // Reads the file (TXT first, then XML) and stages every note in order, up to a note already
    // imported. Unreadable files, a bad TXT and a company without municipality raise
    // ErroImportacao with nothing staged. `destinacao` 0 leaves the destination empty; `data` is
    // the entry date (null: each note's emission date, as the batch import has it).
    Abertura abrir(const QString &arquivo, int destinacao, const QDate &data);

    const std::vector<NotaEmImportacao> &notas() const { return m_notas; }
    std::vector<NotaEmImportacao> &notas() { return m_notas; }
    bool pendente() const { return !m_notas.empty(); }
    // The entry code staged last ("" when none).
    QString codigoEntrada() const { return m_notas.empty() ? QString() : m_notas.back().cabecalho.COD; }
    // Forgets what the opening staged; the database never saw it.
    void cancelar();

    // 32 upper-case hexadecimal digits of a new GUID ("" when none is given).
    static QString GerarUID();

    // The issuer of the note at `indice`: its code and what the save has to write for it. A
    // supplier unknown to the database (and not staged by an earlier note of the same file) draws
    // its code from the counter "Fornecedores" now.
    FornecedorNFe BuscarFornecedor(const QString &cnpj, int indice);

    // An entry already holds this note: the same key, or the same supplier, model, series and
    // number (leading zeros aside). Runs on the caller's transaction.
    static bool notaJaImportada(fb::Transacao &t, const CabecalhoEntrada &cab);

    // Writes the supplier (insert or refresh) and the header of one staged note on the caller's
    // transaction; the save adds the items and the posting to it. A note imported meanwhile, here
    // or at another workstation, raises ErroImportacao(MsgNotaJaImportada); a failing supplier
    // write raises the database's error.
    static void gravarFornecedorECabecalho(fb::Transacao &t, NotaEmImportacao &nota);

private:
    // First two digits of the company's municipality: its state's IBGE code.
    QString ufDaEmpresa();

    fb::Conexao &m_conexao;
    std::vector<NotaEmImportacao> m_notas;
};

} // namespace estoque
