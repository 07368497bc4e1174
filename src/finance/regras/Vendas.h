#pragma once

// The sales the tills record, as the back office reviews them: the review list, the cancellation
// of a sale, the 48-column second copy of a sale, and the merchandise exchange.

#include "masterdata/regras/Clientes.h"
#include "platform/Decimal.h"
#include "platform/Firebird.h"
#include "platform/ImpressoraTexto.h"

#include <QDate>
#include <QString>
#include <QTime>
#include <QVariantHash>

#include <optional>
#include <vector>

// ---- review list --------------------------------------------------------------------------------

struct ListaVendas {
    // The active sales of a period whose TIPO is like :TP, with the customer's name; by date.
    static const QString SqlPeriodo;
    // The same for one customer (:CLI).
    static const QString SqlCliente;
    // The net total of the same sales (the launcher's qrTotal texts).
    static const QString SqlTotal;
    static const QString SqlTotalCliente;
    // "%DINHEIRO%", "%CARTAO%", "%CHEQUE%", "%CREDIARIO%".
    enum class Tipo { Dinheiro, Cartao, Cheque, Conta };
    static QString padrao(Tipo tipo);
};

// ---- cancellation -------------------------------------------------------------------------------

enum class ResultadoCancelamento {
    Cancelada,
    JaCancelada,   // CANCELADA was not "N" any more: nothing written
    NaoEncontrada, // no such sale: nothing written
};
inline const QString MensagemJaCancelada = QStringLiteral("Esta venda já foi cancelada");
inline const QString HistoricoCompraCancelada = QStringLiteral("COMPRA CANCELADA");

// Which sales count in totals, commissions and quantities sold: a sale neither cancelled nor a DAV
// pre-sale document. The till records the sale a DAV becomes as a sale of its own (the DAV row
// stays, DAV_STATUS "F"), so a DAV row counted would count that sale twice.

// The condition on sales rows (TBVENDAS) under the given alias.
inline QString sqlVendaValida(const QString &vendas)
{
    return QStringLiteral("%1.CANCELADA = 'N' and (%1.DOC_TIPO is null or %1.DOC_TIPO <> 'D')").arg(vendas);
}

// Cancelling keeps a sale's items as the till wrote them, so they are read with their sale's
// state: the condition that leaves out the rows of a sale recorded cancelled or of a DAV, for
// items (or any rows with a VENDA column) under the given alias or table name. A row whose sale
// is not found counts.
inline QString sqlLinhaDeVendaValida(const QString &linhas)
{
    return QStringLiteral("not exists (select 1 from TBVENDAS VC where VC.COD = %1.VENDA and "
                          "(VC.CANCELADA = 'S' or VC.DOC_TIPO = 'D'))")
        .arg(linhas);
}

// The same rule for payment lines (TBVENDASPAG) without reading the sale: the database marks every
// line of a sale recorded cancelled, or of a DAV, CANCELADA "V" in the transaction that makes it
// so, whoever writes it, and every line written later for it; a line the till itself marked
// cancelled ("S") keeps its mark, which the readers leave out on their own.
inline QString sqlPagamentoDeVendaValida(const QString &linhas)
{
    return QStringLiteral("%1.CANCELADA is distinct from 'V'").arg(linhas);
}

// The payment lines that count, as money: the database's view of TBVENDASPAG with the rule above
// applied (and the lines the till marked cancelled left out), where the change a till wrote on a
// cash line (the amount the customer handed over) is taken out of that line. Every reader that
// sums payment lines reads them there; a voucher line (FORMA "TROCA") pays but is no money.
inline const QString PagamentosContados = QStringLiteral("VW_VENDASPAG");

// The items that count as sold: not cancelled at the till, not given back through an exchange
// (TROCA "S": back on the shelf, and paid back as a voucher that counts in no total), of a sale
// that counts.
inline QString sqlItemVendido(const QString &itens)
{
    return QStringLiteral("%1.CANCELADA = 'N' and (%1.TROCA is null or %1.TROCA <> 'S') and ").arg(itens) +
           sqlLinhaDeVendaValida(itens);
}

// In one transaction of its own, committed at once or rolled back whole (a lock or any error goes
// up, nothing written): CANCELADA "S" (only from "N"), the open instalments (PAGO "N") of the
// sale "C", its card receivables "C", and one "COMPRA CANCELADA" credit per current-account
// posting of the sale, each with its own "MOVCC" code; the database chains their balances from
// the customer's; the database marks the sale's payment lines "V" in the same transaction. Items,
// stock and cash entries stay as they are.
ResultadoCancelamento cancelarVenda(fb::Conexao &conexao, const QString &venda, const QDate &hoje);

// ---- second copy on the receipt printer ---------------------------------------------------------

struct ItemCupom {
    QString produto;
    std::optional<QString> descricao; // none: the product could not be read
    Decimal quantidade, preco, total;
    QString und;
};
struct PagamentoCupom {
    QString forma;
    Decimal valor;
};
struct DadosCupom {
    QString cod, cliente, nomeCliente;
    std::optional<QString> endereco;   // none: the customer could not be read
    std::optional<QDate> data;
    std::optional<QTime> hora;
    Decimal valorBruto, desconto, valorLiquido;
    std::vector<ItemCupom> itens;
    std::vector<PagamentoCupom> pagamentos;
    // This workstation's option row; a column that is empty prints no line.
    QString loja;
    std::optional<QString> cab[4], rdp[4];
};
// The sale, its items and payment lines, the customer and this cash box's option row, in one
// read-only transaction. None when the sale is not found.
std::optional<DadosCupom> lerDadosCupom(fb::Conexao &conexao, const QString &venda, const QString &caixa);
// The receipt, line by line, ended by a form feed; the page is 2 x items + 39 lines long.
ImpressoraTexto cupomVenda(const DadosCupom &d, const QDate &hoje);
inline constexpr int ColunasCupom = 48;

// ---- merchandise exchange -----------------------------------------------------------------------

inline const QString ContadorTrocas = QStringLiteral("TROCAS");
inline const QString MensagemItemJaTrocado = QStringLiteral("Este item já foi trocado");

struct VendaEncontrada {
    QString cod, cliente, coo;
};
// Fiscal mode: the sales of the day whose COO or NUMDOC is the typed number. Otherwise: the sale
// chosen from the day's list by its COD (or a NUMDOC equal to it). In the database's order.
std::vector<VendaEncontrada> pesquisarVendasTroca(fb::Conexao &conexao, const QDate &data, const QString &numero,
                                                  bool fiscal);
// "Não foram encontrdas vendas com esses dados" (so spelled), "Foi encontrada uma venda com esses
// dados", "Foram encontradas n vendas com esses dados".
QString textoResultadoTroca(int encontradas);
// The number field as COO: left-padded with "0" to 6 characters.
QString cooTroca(const QString &numero);

struct ItemVendaTroca {
    int id = 0;
    QString produto, descricao;
    Decimal quantidade, preco, liquido, desconto, total;
    QString troca; // "S" exchanged
};
std::vector<ItemVendaTroca> lerItensVendaTroca(fb::Conexao &conexao, const QString &venda);

// One exchange kept in memory until it is recorded.
class Troca {
public:
    // `coo`: the number field as typed, padded (the header's); `cooVenda`: the sale's own (the items').
    Troca(QString venda, QString cliente, QString coo, QString cooVenda, QDate data);

    const QString &venda() const { return m_venda; }
    const QString &cliente() const { return m_cliente; }
    const QString &coo() const { return m_coo; }
    const QString &cooVenda() const { return m_cooVenda; }
    const QDate &data() const { return m_data; }
    const std::vector<ItemVendaTroca> &itens() const { return m_itens; }
    Decimal total() const;
    bool vazia() const { return m_itens.empty(); }

    // False when the item is already exchanged (in the sale or in this exchange).
    bool incluir(const ItemVendaTroca &item);
    // Removes the exchange item of that sale item; false when it is not in the exchange.
    bool excluir(int idVendaDet);
    bool contem(int idVendaDet) const;

private:
    QString m_venda, m_cliente, m_coo, m_cooVenda;
    QDate m_data;
    std::vector<ItemVendaTroca> m_itens;
};

struct TrocaGravada {
    int id = 0;
    std::vector<int> idsItens;
};
// One short transaction: the header, the items (IDs from the counter "TROCAS", header first) and
// TROCA "S" on each sale item, only where it is still "N" (or empty); an item already exchanged
// refuses the whole with ErroItemJaTrocado and nothing is written.
class ErroItemJaTrocado : public std::runtime_error {
public:
    ErroItemJaTrocado() : std::runtime_error("Este item já foi trocado") {}
};
// A DAV (or an item of one) is refused whole with ErroTrocaDeDAV: its goods were sold by the sale
// the till made of it, and that sale is the one they come back from.
inline const QString MensagemTrocaDeDAV =
    QStringLiteral("Um DAV não pode ser trocado: faça a troca pela venda gerada a partir dele");
class ErroTrocaDeDAV : public std::runtime_error {
public:
    ErroTrocaDeDAV() : std::runtime_error("Um DAV não pode ser trocado") {}
};
TrocaGravada gravarTroca(fb::Conexao &conexao, const Troca &troca);
