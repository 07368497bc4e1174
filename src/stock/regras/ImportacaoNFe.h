#pragma once

// Bringing a supplier's NF-e file into stock, without a window: the file is read into the NF-e
// component, and each of its notes gets its supplier (found, refreshed or new) and its entry
// header. Opening writes nothing: supplier and header wait here until the save writes them,
// with the items and the posting, in one transaction. Counter numbers drawn stay used.

#include "nfe/regras/NFeComponente.h"
#include "platform/Decimal.h"
#include "platform/Firebird.h"
#include "stock/regras/PrecoImportacao.h"

#include <QDate>
#include <QString>
#include <QVariantHash>

#include <optional>
#include <stdexcept>
#include <vector>

struct ConfiguracaoProdutos;

namespace estoque {

// The interactive save asks, checks four things and may create products; the batch import stages
// more plainly, checks price and CFOP only and writes less into the linked products.
enum class ModoGravacao { Janela, Lote };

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
// %1 the note's number.
inline const QString MsgNotaSemTotais =
    QStringLiteral("A nota %1 não tem os totais (o valor dos produtos e o da nota): não pode entrar no estoque");
// %1 the item's number, %2 its description, %3 the quantity as the note gives it.
inline const QString MsgQuantidadeNaoPositiva = QStringLiteral("Item %1 (%2): a quantidade %3 não é maior que zero");
inline const QString MsgQuantidadeSemEstoque =
    QStringLiteral("Item %1 (%2): a quantidade %3 não chega a 0,001 na unidade de venda, a menor que o estoque guarda");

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

// One staged item: a row of TBPRODUTO_IMPXML, its fields named as the columns. Texts are cut to
// their column; an empty text, and an amount or number without value, is NULL in the table.
struct ItemImportado {
    int ID = 0;
    int ITEM = 0;
    QString PRODUTO, CODPRODUTO, BARRAS, DESCRICAO, NCM, CFOP, CFOP_ENTRADA, UND;
    Decimal QUANTIDADE, VALORUND;
    QString UND_G;
    Decimal VALOR_UND_G, QNT_UND_G, RELACAO;
    QString CADASTAR, USARBARRAS, CHAVENFE;
    QString ICM_ORIG, ICM_CST, ICM_CSON;
    std::optional<Decimal> ICM_MODBC, ICM_MODBCST, ICM_PREDBC, ICM_VBC, ICM_PICMS, ICM_VICMS, ICM_PMVAST,
        ICM_PREDBCST, ICM_VBCST, ICM_PICMSST, ICM_VICMSST, ICM_VBCSTRET, ICM_VICMSSTRET, ICM_PCREDSN,
        ICM_VCREDICMSSN;
    QString IPI_CST, IPI_CLENQ, IPI_CNPJPROD, IPI_CSELO, IPI_QSELO, IPI_CENQ;
    std::optional<Decimal> IPI_VBC, IPI_QUNID, IPI_VUNID, IPI_PIPI, IPI_VIPI;
    QString PIS_CST;
    std::optional<Decimal> PIS_VBC, PIS_PPIS, PIS_VPIS, PIS_QBCPROD, PIS_VALIQPROD;
    std::optional<Decimal> PISST_VBC, PISST_PPIS, PISST_QBCPROD, PISST_VALIQPROD, PISST_VPIS;
    QString COFINS_CST;
    std::optional<Decimal> COFINS_VBC, COFINS_PCOFINS, COFINS_VCOFINS, COFINS_QBCPROD, COFINS_VALIQPROD;
    std::optional<Decimal> COFINSST_VBC, COFINSST_PCOFINS, COFINSST_QBCPROD, COFINSST_VALIQPROD, COFINSST_VCOFINS;
    Decimal MARGEM, PRECO_DE_VENDA;
    QString REFERENCIA;
    Decimal QXML, VALORXML;
    std::optional<Decimal> QNT_EST_VENDA;
    QString UND_EST_VENDA, UND_XML_ENTRADA, UND_XML_TRIBUTADA;
    Decimal XML_DESCONTO_ITEM, XML_TOTAL_LIQUIDO_ITEM, XML_VALOR_ITEM;
    QString ID_ENTRADA;
    std::optional<Decimal> XML_ITEM_VFRETE; // not written by staging
    Decimal XML_ITEM_VOUTRO, XML_ITEM_VSEGURO, XML_ITEM_VPROD;
    QString CEST;
    std::optional<Decimal> RELACAO_UNDT_UNDV;
    std::optional<int> TR;
    QString ALTUALIZAR_DESCRICAO;
    // The sale price was typed by the user: it stays until the user changes it (no column).
    bool precoDigitado = false;
    // The cost per sale unit before any rounding (no column): each cost column is rounded from it
    // once. Empty: VALORUND is all there is.
    std::optional<Razao> custoExato;
    // The cost per sale unit rounded once to a column's places.
    Decimal custoNaColuna(int casas) const
    {
        return custoExato ? custoExato->arredondado(casas) : VALORUND.arredondado(casas);
    }

    // Every column but DATAHORA, name → value (an invalid QVariant for NULL; amounts as Decimal),
    // ready to be bound to an INSERT of the row.
    QVariantHash colunas() const;
};

// The price options of the page "Preço de venda" and the rounding choice of "Arredondar".
struct OpcoesPreco {
    bool margem = false;          // "Margem"
    Decimal valorMargem;          // the margin box
    bool apenasNovos = false;     // "Apenas em novos itens"
    bool ignorarDesconto = false; // "Ignorar descontos no custo"
    EscolhaArredondamento arredondar = EscolhaArredondamento::NaoArredondar;
};

// What the units dialog gives back for a row.
struct EscolhaUnidades {
    int tipo = 0; // 1 "1 PARA 1", 2 "1 PARA N", 3 "N PARA 1"
    QString entrada, tributacao, venda;
    Decimal quantidade; // sale units the item makes, as typed
};

// What the item edits need of a product.
struct ProdutoVinculado {
    QString COD, BARRAS, DESCRICAO;
    Decimal PRECO;
};

// One note of the file as staged by the opening.
struct NotaEmImportacao {
    int indice = 0;         // in the NF-e component
    QString cnpjFornecedor; // the issuer's CNPJ/CPF: key of the supplier code map
    QString uid;
    bool mesmoEstado = false; // the note comes from the shop's own state: 1xxx entry CFOPs
    FornecedorNFe fornecedor;
    CabecalhoEntrada cabecalho;
    std::vector<ItemImportado> itens; // in item order, ID_ENTRADA = uid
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
    // Each note's items are staged with `opcoes` (the look-ups on one read-only transaction).
    Abertura abrir(const QString &arquivo, int destinacao, const QDate &data, const OpcoesPreco &opcoes = {});

    // The batch import's opening of a file: no destination, no import UID, each note's emission
    // date as its entry date; items matched by their barcode (cEAN) only, with the taxable
    // barcode as theirs, the note's units, no entry CFOP, the discount always in the cost, and
    // the margin of the product's price over the cost (never below 0) without new price or
    // rounding. Raises as `abrir` does.
    Abertura ImportarArquivo(const QString &arquivo);

    // Saves what was staged, whole or not at all (gravarImportacao); the entry codes.
    QStringList GravarImportacao(const ConfiguracaoProdutos &cfg, ModoGravacao modo);

    // Stages the items of one note: one row each, in item order, IDs drawn as one block of the
    // counter "IMPORTARXML". Runs the look-ups on `leitura`.
    void prepararItens(fb::Transacao &leitura, NotaEmImportacao &nota, int destinacao, const OpcoesPreco &opcoes,
                       ModoGravacao modo = ModoGravacao::Janela);

    // The entry CFOP of a supplier CFOP for the destination: TBTRIBUTACAO, else the default of
    // the destination in or out of the shop's state ("" outside 1 to 4).
    static QString BuscarCFOPEntrada(fb::Transacao &t, const QString &cfop, int destinacao, bool mesmoEstado);

    // A row's price after its cost changed (the units dialog): with "Margem", the margin box
    // (linked rows kept under "Apenas em novos itens") and the rounding; without it, or when the
    // user typed the price, the price stays and the margin follows the cost.
    static void aplicarMargem(ItemImportado &item, const OpcoesPreco &opcoes);

    // The units dialog's result written into a row: units, relation type, the quantity in sale
    // units as typed, the item's total spread over it, then the margin option (aplicarMargem).
    static void aplicarUnidades(ItemImportado &item, const EscolhaUnidades &e, const OpcoesPreco &opcoes);
    // The item's total in the note (vProd, less vDesc unless discounts are ignored in the cost).
    static Decimal totalDoItem(const ItemImportado &item, const OpcoesPreco &opcoes);

    // The product of a barcode (the highest code when several share it) or of a code, in a
    // short read-only transaction; none when there is no such product.
    std::optional<ProdutoVinculado> produtoPorBarras(const QString &barras);
    std::optional<ProdutoVinculado> produtoPorCodigo(const QString &cod);

    const std::vector<NotaEmImportacao> &notas() const { return m_notas; }
    std::vector<NotaEmImportacao> &notas() { return m_notas; }
    bool pendente() const { return !m_notas.empty(); }
    // The entry code staged last ("" when none).
    QString codigoEntrada() const { return m_notas.empty() ? QString() : m_notas.back().cabecalho.COD; }
    // Forgets what the opening staged; the database never saw it.
    void cancelar();

    // 32 upper-case hexadecimal digits of a new GUID ("" when none is given).
    static QString GerarUID();

    // An entry already holds this note: the same key, or the same supplier, model, series and
    // number (leading zeros aside). Runs on the caller's transaction.
    static bool notaJaImportada(fb::Transacao &t, const CabecalhoEntrada &cab);

    // Writes the supplier (insert or refresh) and the header of one staged note on the caller's
    // transaction; the save adds the items and the posting to it. A note imported meanwhile, here
    // or at another workstation, raises ErroImportacao(MsgNotaJaImportada); a failing supplier
    // write raises the database's error.
    static void gravarFornecedorECabecalho(fb::Transacao &t, NotaEmImportacao &nota);

private:
    Abertura abrirArquivo(const QString &arquivo, int destinacao, const QDate &data, const OpcoesPreco &opcoes,
                          ModoGravacao modo);
    // First two digits of the company's municipality: its state's IBGE code.
    QString ufDaEmpresa(fb::Transacao &t);
    // The issuer of the note at `indice`, looked up on the caller's transaction: its code and what
    // the save has to write for it. A supplier unknown to the database (and not staged by an
    // earlier note of the same file) draws its code from the counter "Fornecedores" now.
    FornecedorNFe BuscarFornecedor(fb::Transacao &t, const QString &cnpj, int indice);
    // prepararItens with the rows' IDs already drawn (one per item of the note).
    void prepararItens(fb::Transacao &leitura, NotaEmImportacao &nota, const QStringList &ids, int destinacao,
                       const OpcoesPreco &opcoes, ModoGravacao modo);

    fb::Conexao &m_conexao;
    std::vector<NotaEmImportacao> m_notas;
};

} // namespace estoque
