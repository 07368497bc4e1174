#pragma once

// A supplier invoice typed in by hand, without a window: the access-key and supplier checks, the
// item arithmetic, the staging of each confirmed item (committed at once, so that an abandoned
// entry can be reopened later), the pending entries and the save, which writes the header and
// posts the staged items into stock in one transaction.

#include "platform/Decimal.h"
#include "platform/Firebird.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>
#include <stdexcept>
#include <vector>

namespace estoque {

// The access key -----------------------------------------------------------------------------

// Blanks removed, 44 digits whose last is the modulo-11 check digit of the other 43 (weights 2 to
// 9 from the 43rd leftwards; a weighted sum of 0 is invalid).
bool ValidarChaveNFe(const QString &chave);

// The key as it is stored and read: the typed text without its blanks.
QString chaveSemEspacos(const QString &chave);

// What the header takes from a key (read from the key without blanks).
struct DadosChave {
    QString cnpj;   // positions 7-20
    QString serie;  // 23-25
    QString numero; // 26-34
};
DadosChave lerChave(const QString &chave);

// The month a key was issued in (positions 3-4 the year after 2000, 5-6 the month); none when
// those positions are no year and month.
struct MesEmissao {
    QDate primeiro, ultimo;
};
std::optional<MesEmissao> mesDaChave(const QString &chave);

// The supplier --------------------------------------------------------------------------------

struct FornecedorEntrada {
    QString COD, NOME, CNPJ, ENDERECO, CIDADE, UF;
};
std::optional<FornecedorEntrada> fornecedorEntrada(fb::Conexao &conexao, const QString &cod);
// The first supplier with this tax number.
std::optional<FornecedorEntrada> fornecedorPorCnpj(fb::Conexao &conexao, const QString &cnpj);
// The shop's own tax number (TB_SPEDF_EMPRESA.CNPJ, digits only): notes it issued itself need no
// supplier of that number.
QString cnpjDaLoja(fb::Conexao &conexao);

// A refused check: the message's lines.
struct Recusa {
    QString linha1, linha2, linha3;
};
// Tax number, address, city and UF of the supplier, in that order.
std::optional<Recusa> criticarFornecedor(const FornecedorEntrada &f);
// "Esta nota não foi emitida pelo fornecedor informado!"
Recusa recusaEmitente();

// Whether an entry already holds this key (compared without blanks).
bool chaveJaLancada(fb::Transacao &t, const QString &chave);
bool chaveJaLancada(fb::Conexao &conexao, const QString &chave);

// The header -----------------------------------------------------------------------------------

struct CabecalhoDigitado {
    QString COD, FORNECEDOR, CHAVE_NFE, DOCUMENTO, SERIE;
    int MODELO_NF = 55;
    int DESTINACAO = 1;
    QDate DATA;
    std::optional<QDate> DATA_EMISSAO;
    Decimal VALORLIQUIDO, BASE_ICMS, VALOR_ICMS, BASECALCULO, VALOR_ICMS_ST, VALOR_IPI, OUTRAS_DESP, DESCONTO, ITENS,
        VALOR_FRETE, VALOR;

    // VALORLIQUIDO + VALOR_ICMS_ST + OUTRAS_DESP + VALOR_IPI - DESCONTO + VALOR_FRETE.
    Decimal valorTotal() const;
    // The freight share of one item: VALOR_FRETE / ITENS, 0 without items.
    Decimal fretePorItem() const;
};

// The items' total S against the products' total L and the discount D: refused when it is off
// by more than 0.02 both ways and is neither L - D nor L.
bool totaisConferem(Decimal soma, Decimal liquido, Decimal desconto);

// The item being typed ------------------------------------------------------------------------

// Empty fields are none. Amounts keep four places here and are rounded to the column only when
// the item is staged.
struct ItemDigitado {
    QString PRODUTO, DESCRICAO, CFOP, CONFIRM, REFERENCIA, UNDC;
    std::optional<Decimal> QUANT, VALOR, TOTAL, PRECO_VENDA, MARGEM, PRECO_VENDA_ATC, MARGEM_ATAC, CUSTO_VAREJO,
        RELACAO, IPI, IPIPC, CUSTOTOTAL, AGREGADO, DESCONTO, TOTALLIQUIDO;
};

// PegarDadosDoProduto: the product's code, margins, cost, description, reference, purchase unit
// and relation (1 when it has none) into the item, the item's taxes and totals to 0. False when
// the product is not there.
bool PegarDadosDoProduto(fb::Conexao &conexao, const QString &cod, ItemDigitado &item);

// The CFOP of an entry item: one of the table's CFOPs marked ESTORNO "S".
bool cfopDeEntrada(fb::Conexao &conexao, const QString &cfop);

inline const QString MsgInformeQuantidade = QStringLiteral("Informe a quantidade");
inline const QString MsgInformeCusto = QStringLiteral("Informe o preco de custo");
inline const QString MsgInformeRelacao = QStringLiteral("Informe a relação entre as unidades");
// The staged item keeps four places of its quantity (a weighed 1,235 kg, 0,3333 of a box) and two
// of its relation: more would post another stock than the one typed.
constexpr int CasasQuantidadeEntrada = 4;
inline const QString MsgQuantidadeCasas = QStringLiteral("A quantidade tem mais de 4 casas decimais: a entrada guarda até 4");
inline const QString MsgRelacaoCasas = QStringLiteral("A relação tem mais de 2 casas decimais: a entrada guarda até 2");

// "Alic. IPI:" left: TOTAL = VALOR x QUANT.
void calcularTotalBruto(ItemDigitado &item);
// "Desconto:" left: the item's net total, full costs and proposed prices, CONFIRM "S". A relation of
// 0 computes nothing; a quantity of 0 sets the net total only. Either gives its message.
// `relacaoItem` follows the item's relation.
std::optional<QString> calcularItem(ItemDigitado &item, Decimal fretePorItem, Decimal &relacaoItem);
// The margin and price fields left: the other of each pair follows; an empty field or a division
// by zero leaves both as they are.
void margemAtacadoSaiu(ItemDigitado &item);
void precoAtacadoSaiu(ItemDigitado &item);
void margemVarejoSaiu(ItemDigitado &item);
void precoVarejoSaiu(ItemDigitado &item);

// Why the item cannot be staged (quantity, cost, relation, and the places of quantity and relation);
// none when it can.
std::optional<QString> criticarItemDigitado(const ItemDigitado &item);

// Staging -------------------------------------------------------------------------------------

// Writes the item as a TBENTRADAS_TEMP row of the entry (counter "ENTREDET") and, when
// `gravarPendente`, the entry's TBENTRADAS_TEMP_CAB row, in one transaction committed at once.
// Returns the row's ID.
std::int64_t estagiarItem(fb::Conexao &conexao, const CabecalhoDigitado &cab, const ItemDigitado &item,
                          Decimal fretePorItem, bool gravarPendente);
void excluirItemEstagiado(fb::Conexao &conexao, std::int64_t id);

struct ItemEstagiado {
    std::int64_t id = 0;
    QString PRODUTO, DESCRICAO;
    Decimal QUANT;
    double VALOR = 0, TOTAL = 0;
    Decimal TOTALLIQUIDO;
};
// The staged items of an entry in the order they were staged.
std::vector<ItemEstagiado> itensEstagiados(fb::Conexao &conexao, const QString &entrada);
// "Total:": the sum of their TOTALLIQUIDO.
Decimal totalEstagiado(fb::Conexao &conexao, const QString &entrada);

// Pending entries -----------------------------------------------------------------------------

struct EntradaPendente {
    QString COD;
    QDate DATA;
    QString FORNECEDOR, NOME;
};
// The pending entries from `desde`, newest first, but for the codes in `exceto`.
std::vector<EntradaPendente> entradasPendentes(fb::Conexao &conexao, const QDate &desde, const QStringList &exceto = {});

// LancarItens: copies every staged item of the pending entry into the open entry (new codes of
// "ENTREDET", DATA today, every other column as it is) in one transaction. The pending entry
// stays as it is until the open entry is saved. Returns the IDs of the copies.
std::vector<std::int64_t> LancarItens(fb::Conexao &conexao, const QString &entradaAberta, const QString &pendente);
// Removes staged items by ID in one transaction (the copies of a cancelled entry: their originals
// stay pending).
void excluirItensEstagiados(fb::Conexao &conexao, const std::vector<std::int64_t> &ids);

// Saving --------------------------------------------------------------------------------------

// A failed save: nothing was written.
class ErroGravacaoEntrada : public std::runtime_error {
public:
    enum class Etapa { ChaveRepetida, Notas, Produtos };
    ErroGravacaoEntrada(Etapa etapa, const QString &mensagem)
        : std::runtime_error(mensagem.toStdString()), m_etapa(etapa), m_mensagem(mensagem)
    {
    }
    Etapa etapa() const { return m_etapa; }
    const QString &mensagem() const { return m_mensagem; }

private:
    Etapa m_etapa;
    QString m_mensagem;
};

// In one transaction: the key searched again, the header inserted, PC_LANCA_ENTRADA_ESTOQUE run
// (which posts the staged items and clears the entry from the staging tables), the staged and
// pending rows of the pending entries reopened into it removed, and one commit.
void gravarEntradaDigitada(fb::Conexao &conexao, const CabecalhoDigitado &cab, const QStringList &reabertas);

} // namespace estoque
