/*
 * Reads and changes sales in four areas: the SQL of the review list and its totals, cancellation,
 * the second copy of a receipt, and merchandise exchange. Functions that read use read-only
 * transactions and return plain structures; cancelarVenda and gravarTroca each write in one
 * transaction that commits at its end, so an early exit leaves none of their rows behind. For a
 * receipt, lerDadosCupom gathers the data and cupomVenda lays it out without touching the
 * database. For an exchange, pesquisarVendasTroca finds the sale, lerItensVendaTroca lists its
 * items, a Troca collects the chosen ones in memory, and gravarTroca stores them.
 */
#include "finance/regras/Vendas.h"

#include "platform/FormatoBR.h"
#include "shell/regras/Codigos.h"
#include "shell/regras/untStringCollection.h"

#include <algorithm>

// ---- review list --------------------------------------------------------------------------------

// The customer form reads the customer's sales by the (CLIENTE, DATA) index alone ("+ 0" keeps the
// optimizer from also walking a year of the DATA index); its order is the same as by date alone.
// DAV rows are no sales of their own: the list and its total leave them out.
const QString ListaVendas::SqlPeriodo = QStringLiteral(
    "select V.*, C.NOME AS NOMECLIENTE from TBVENDAS V\n"
    "left join TBCLIENTES C on C.COD = V.CLIENTE\n"
    "where (V.data between :DI and :DF) and (V.TIPO like :TP) and ") + sqlVendaValida(QStringLiteral("V")) +
    QStringLiteral("\norder by V.data");
const QString ListaVendas::SqlCliente = QStringLiteral(
    "select V.*, C.NOME AS NOMECLIENTE from TBVENDAS V\n"
    "left join TBCLIENTES C on C.COD = V.CLIENTE\n"
    "where (V.data + 0 between :DI and :DF) and (V.Cliente = :CLI) and (V.TIPO like :TP) and ") +
    sqlVendaValida(QStringLiteral("V")) + QStringLiteral("\norder by V.cliente, V.data");
// The totals repeat the filters of their lists, so a condition changed in one must change in the
// other or the sum no longer matches the rows shown. With no matching sale the sum is null, not
// zero.
const QString ListaVendas::SqlTotal = QStringLiteral(
    "SELECT sum(V.VALORLIQUIDO) from TBVENDAS V\n"
    "where (V.DATA BETWEEN :DI and :DF) and (V.TIPO like :TP) and ") + sqlVendaValida(QStringLiteral("V"));
const QString ListaVendas::SqlTotalCliente = QStringLiteral(
    "SELECT sum(V.VALORLIQUIDO) from TBVENDAS V\n"
    "where (V.DATA BETWEEN :DI and :DF) AND (V.CLIENTE = :CLI) and (V.TIPO like :TP) and ") +
    sqlVendaValida(QStringLiteral("V"));

// Gives the LIKE pattern for :TP. The percent signs on both sides let a TIPO that holds other text
// around the word match as well.
QString ListaVendas::padrao(Tipo tipo)
{
    switch (tipo) {
    case Tipo::Dinheiro: return QStringLiteral("%DINHEIRO%");
    case Tipo::Cartao: return QStringLiteral("%CARTAO%");
    case Tipo::Cheque: return QStringLiteral("%CHEQUE%");
    case Tipo::Conta: return QStringLiteral("%CREDIARIO%");
    }
    return {};
}

// ---- cancellation -------------------------------------------------------------------------------

namespace {

struct LancamentoVenda {
    QString cliente, documento;
    Decimal valor;
};

} // namespace

// Marks the sale cancelled, closes its open instalments and card entries, and books a credit for
// its account movements, all in one transaction. If a later step throws, the sale stays
// uncancelled.
ResultadoCancelamento cancelarVenda(fb::Conexao &conexao, const QString &venda, const QDate &hoje)
{
    const QString cod = venda.trimmed();
    fb::Transacao t(conexao);
    {
        // The condition on CANCELADA makes this update the gate for the rest: only a call that
        // turns N into S goes on, so a repeated cancellation cannot book the credits twice.
        fb::Comando c(t, QStringLiteral("UPDATE TBVENDAS SET CANCELADA = 'S' WHERE COD = :COD AND CANCELADA = 'N'"));
        c.definir(QStringLiteral("COD"), cod);
        c.executar();
        if (c.linhasAfetadas() == 0) {
            // Nothing was changed, so this lookup only decides which result to return. It runs
            // inside t and therefore has to come before the rollback.
            fb::Comando existe(t, QStringLiteral("SELECT 1 FROM TBVENDAS WHERE COD = :COD"));
            existe.definir(QStringLiteral("COD"), cod);
            const bool achou = existe.executarUmaLinha();
            t.rollback();
            return achou ? ResultadoCancelamento::JaCancelada : ResultadoCancelamento::NaoEncontrada;
        }
    }
    {
        // Paid instalments stay paid: the money was received.
        fb::Comando c(t, QStringLiteral("UPDATE TBCREDIARIO SET PAGO = 'C' WHERE NUMERODOC = :COD AND PAGO = 'N'"));
        c.definir(QStringLiteral("COD"), cod);
        c.executar();
    }
    {
        // Unlike the instalments above, the card entries are marked C whatever their PAGO held
        // before.
        fb::Comando c(t, QStringLiteral("UPDATE TBCARTOESCONTAS SET PAGO = 'C' WHERE VENDA = :COD"));
        c.definir(QStringLiteral("COD"), cod);
        c.executar();
    }
    // The movements are read completely before the first insert, because the new rows carry the
    // same DOCUMENTO and would match this query too.
    std::vector<LancamentoVenda> lancamentos;
    {
        fb::Comando c(t, QStringLiteral("SELECT CLIENTE, DOCUMENTO, VALOR FROM TBCCHISTORICO WHERE DOCUMENTO = :COD "
                                        "ORDER BY COD"));
        c.definir(QStringLiteral("COD"), cod);
        c.executar();
        while (c.proximo())
            lancamentos.push_back({c.campo(0).texto(), c.campo(1).texto(), c.campo(2).decimal()});
    }
    if (!lancamentos.empty()) {
        // One code is drawn for each movement and paired by position: codigos[0] goes to
        // lancamentos[0]. A sale without account movements draws no codes.
        const QStringList codigos = gerarCodigos(conexao, QStringLiteral("MOVCC"), int(lancamentos.size()), 8);
        fb::Comando c(t, QStringLiteral(
            "INSERT INTO TBCCHISTORICO (COD, CLIENTE, HISTORICO, DATA, VALOR, TIPO, OPERACAO, DOCUMENTO, VENDA,\n"
            "    COMISSAO, PAGA, PARCELAMENTO, NPARCELAMENTO)\n"
            "VALUES (:COD, :CLIENTE, :HISTORICO, :DATA, :VALOR, 'CREDITO', '00000000', :DOCUMENTO, 'S',\n"
            "    0, 'S', 'N', '000000')"));
        for (size_t i = 0; i < lancamentos.size(); ++i) {
            // SALDOANTES and SALDO come from the customer's balance under its lock (the table's trigger).
            c.definir(QStringLiteral("COD"), codigos[int(i)]);
            c.definir(QStringLiteral("CLIENTE"), lancamentos[i].cliente);
            c.definir(QStringLiteral("HISTORICO"), HistoricoCompraCancelada);
            c.definir(QStringLiteral("DATA"), hoje);
            // The credit repeats the movement's own amount: a movement of 50.00 gets a CREDITO row
            // of 50.00 under the same DOCUMENTO.
            c.definir(QStringLiteral("VALOR"), lancamentos[i].valor);
            c.definir(QStringLiteral("DOCUMENTO"), lancamentos[i].documento);
            c.executar();
        }
    }
    t.commit();
    return ResultadoCancelamento::Cancelada;
}

// ---- second copy on the receipt printer ---------------------------------------------------------

namespace {

// Null and empty text both become none, so cupomVenda leaves the heading or footer line out
// instead of printing a blank one.
std::optional<QString> naoVazio(fb::Campo campo)
{
    if (campo.nulo() || campo.texto().isEmpty())
        return std::nullopt;
    return campo.texto();
}

} // namespace

// Collects the sale, its items, its payments and the texts set for the till. Only a missing sale
// gives none; without a TBOPCOES row for the till, the shop name and the heading and footer texts
// simply stay unset.
std::optional<DadosCupom> lerDadosCupom(fb::Conexao &conexao, const QString &venda, const QString &caixa)
{
    fb::Transacao t(conexao, fb::OpcoesTransacao::leitura());
    DadosCupom d;
    {
        fb::Comando c(t, QStringLiteral("select V.*, C.NOME AS NOMECLIENTE, C.ENDERECO AS ENDCLIENTE,\n"
                                        "    C.COD AS CODCLIENTE\n"
                                        "from TBVENDAS V left join TBCLIENTES C on C.COD = V.CLIENTE\n"
                                        "where V.COD = :COD"));
        c.definir(QStringLiteral("COD"), venda.trimmed());
        if (!c.executarUmaLinha())
            return std::nullopt;
        d.cod = c[QStringLiteral("COD")].texto();
        d.cliente = c[QStringLiteral("CLIENTE")].texto();
        d.nomeCliente = c[QStringLiteral("NOMECLIENTE")].texto();
        // CODCLIENTE is the joined row's key, so it is null only when the left join found no
        // customer; the address then stays unset.
        if (!c[QStringLiteral("CODCLIENTE")].nulo())
            d.endereco = c[QStringLiteral("ENDCLIENTE")].texto();
        d.data = c[QStringLiteral("DATA")].dataOpt();
        if (!c[QStringLiteral("HORA")].nulo())
            d.hora = c[QStringLiteral("HORA")].hora();
        d.valorBruto = c[QStringLiteral("VALORBRUTO")].decimal();
        d.desconto = c[QStringLiteral("DESCONTO")].decimal();
        d.valorLiquido = c[QStringLiteral("VALORLIQUIDO")].decimal();
    }
    {
        // "+ 0": the items found by the sale's index and sorted, never by walking the whole key.
        fb::Comando c(t, QStringLiteral("Select I.PRODUTO, P.DESCRICAO, P.COD, I.QUANTIDADE, I.UND, I.PRECO, I.TOTAL\n"
                                        "from tbvendasdet I left join TBPRODUTOS P on P.COD = I.PRODUTO\n"
                                        "where I.venda = :COD order by I.ID + 0"));
        c.definir(QStringLiteral("COD"), d.cod);
        c.executar();
        while (c.proximo()) {
            ItemCupom i;
            i.produto = c.campo(0).texto().trimmed();
            // A null P.COD means that the product is not in the register. The item is still kept,
            // without a description, so that the receipt lists every line of the sale.
            if (!c.campo(2).nulo() && !c.campo(1).nulo())
                i.descricao = c.campo(1).texto();
            i.quantidade = c.campo(3).decimal();
            i.und = c.campo(4).texto();
            i.preco = c.campo(5).decimal();
            i.total = c.campo(6).decimal();
            d.itens.push_back(std::move(i));
        }
    }
    {
        fb::Comando c(t, QStringLiteral("select FORMA, VALOR from TBVENDASPAG where venda = :cod order by ID"));
        c.definir(QStringLiteral("cod"), d.cod);
        c.executar();
        while (c.proximo())
            d.pagamentos.push_back({c.campo(0).texto(), c.campo(1).decimal()});
    }
    {
        fb::Comando c(t, QStringLiteral("select * from TBOPCOES where caixa = :caixa"));
        c.definir(QStringLiteral("caixa"), caixa);
        if (c.executarUmaLinha()) {
            d.loja = c[QStringLiteral("LOJA")].texto();
            for (int i = 0; i < 4; ++i) {
                // The columns are numbered from 1 and the arrays from 0: index 0 holds CAB1 and
                // RDP1, index 3 holds CAB4 and RDP4.
                d.cab[i] = naoVazio(c[QStringLiteral("CAB%1").arg(i + 1)]);
                d.rdp[i] = naoVazio(c[QStringLiteral("RDP%1").arg(i + 1)]);
            }
        }
    }
    t.commit();
    return d;
}

namespace {

QString centrado(const QString &texto, int largura) { return StringCollection.CentralizarTexto(texto, largura, u' '); }
// The blanks go in front, so the text ends at the right edge: "12,50" at width 8 gets three blanks
// before it. Text longer than the width is not cut.
QString aEsquerda(const QString &texto, int largura) { return texto.rightJustified(largura, u' '); }

// Puts `texto` at `coluna`: blanks up to it, or over the line's trailing blanks from it on; text
// already past the column is never overwritten.
void colocar(QString &linha, int coluna, const QString &texto)
{
    // Columns count from 0. For column 4, "ab" is filled with two blanks and the text starts at 4;
    // "abcdef" has no trailing blanks to give up, so the text starts at 6.
    while (linha.size() > coluna && linha.endsWith(u' '))
        linha.chop(1);
    if (linha.size() < coluna)
        linha += QString(coluna - linha.size(), u' ');
    linha += texto;
}

} // namespace

// Builds the receipt from top to bottom: shop heading, customer, items, totals, payments, change
// and footer. The result is returned to the caller, and hoje is used only for the date in the last
// line.
ImpressoraTexto cupomVenda(const DadosCupom &d, const QDate &hoje)
{
    using Tipo = ImpressoraTexto::Tipo;
    ImpressoraTexto p(ColunasCupom, ImpressoraTexto::Linguagem::EscP);
    const auto normal = [&](const QString &l) { p.escrever(l, Tipo::Elite); };
    const QString regua(ColunasCupom, u'-');

    // The page length grows with the sale, by two lines for each item on top of a fixed 39: three
    // items give 45 lines.
    p.definirLinhasPorPagina(2 * int(d.itens.size()) + 39);
    p.escrever(centrado(d.loja.left(21), 21), Tipo::Grande);
    for (const auto &cab : d.cab)
        if (cab)
            normal(centrado(*cab, ColunasCupom));
    normal(regua);
    // For ClienteAvulso the whole customer block is left out, its closing rule included.
    if (d.cliente != ClienteAvulso) {
        normal(QString());
        normal(centrado(QStringLiteral("Cliente: ") + d.cliente + QStringLiteral(" - ") + d.nomeCliente, ColunasCupom));
        normal(centrado(QStringLiteral("End.: ") + d.endereco.value_or(QString()), ColunasCupom));
        normal(QString());
        normal(regua);
    }
    p.escrever(QStringLiteral("  LISTAGEM DE PRODUTOS"), Tipo::Grande);
    normal(regua);
    // The date fills columns 0 to 9, the time starts at 12 and the order number at 34. A missing
    // date or time leaves its place blank without moving the rest. Code "123" prints as "ORDEM
    // 00000123".
    QString linha = d.data ? d.data->toString(QStringLiteral("dd/MM/yyyy")) : QString();
    colocar(linha, 12, d.hora ? d.hora->toString(QStringLiteral("HH:mm:ss")) : QString());
    colocar(linha, 34, QStringLiteral("ORDEM ") + d.cod.rightJustified(8, u'0'));
    normal(linha);
    normal(centrado(QStringLiteral("** SEM VALOR FISCAL ** "), ColunasCupom));
    normal(QStringLiteral("ITEM   CODIGO         DESCRICAO"));
    normal(QStringLiteral("          QTD X UNITÁRIO                   TOTAL"));
    normal(regua);
    int n = 0;
    for (const ItemCupom &i : d.itens) {
        // The item number takes columns 0 to 2 and the product code starts at 5. The description
        // is cut to 34 characters and set to the right in 35, ending at column 47; a code longer
        // than 8 characters pushes it further right.
        QString l1 = QString::number(++n).rightJustified(3, u'0');
        colocar(l1, 5, i.produto.trimmed());
        // An unreadable description prints empty; the line still ends.
        colocar(l1, 13, aEsquerda(i.descricao.value_or(QString()).left(34), 35));
        normal(l1);
        QString l2 = aEsquerda(formatarF(i.quantidade, 8), 14);
        // With unit "UN" this reaches column 20 with its last blank, which the next call removes,
        // so the price starts at 20 directly after the X. A three-letter unit moves the price to
        // 21, while the total still starts at 29 if the price fits its 6 characters.
        colocar(l2, 16, i.und + QStringLiteral(" X "));
        colocar(l2, 20, aEsquerda(formatarF(i.preco, 6), 6));
        colocar(l2, 29, aEsquerda(formatarF(i.total, 8), 18));
        normal(l2);
    }
    normal(regua);
    // TOTAL is the gross value; the discount gets its own line below, and only when it is above
    // zero.
    p.escrever(aEsquerda(QStringLiteral("TOTAL ") + formatarF(d.valorBruto, 10), 24), Tipo::Grande);
    if (d.desconto > Decimal())
        normal(aEsquerda(QStringLiteral("DESCONTO -") + formatarF(d.desconto, 10), ColunasCupom));
    Decimal pago;
    for (const PagamentoCupom &pg : d.pagamentos) {
        normal(aEsquerda(pg.forma + QStringLiteral(" ") + formatarF(pg.valor, 10), ColunasCupom));
        pago += pg.valor;
    }
    // Change is measured against the net value, not the printed TOTAL. With a net value of 90.00
    // and two payments of 50.00, the line shows 10.00; an exact payment prints no such line.
    if (pago > d.valorLiquido)
        normal(aEsquerda(QStringLiteral("TROCO -") + formatarF(pago - d.valorLiquido, 10), ColunasCupom));
    for (const auto &rdp : d.rdp)
        if (rdp)
            normal(centrado(*rdp, ColunasCupom));
    normal(regua);
    normal(dataLongaBR(hoje));
    p.saltarPagina();
    return p;
}

// ---- merchandise exchange -----------------------------------------------------------------------

std::vector<VendaEncontrada> pesquisarVendasTroca(fb::Conexao &conexao, const QDate &data, const QString &numero,
                                                  bool fiscal)
{
    // The number as typed may be longer than COO or COD (a NUMDOC has 10): compared as text, never cut.
    // A cancelled sale was given back whole: nothing of it can be exchanged. A DAV is no sale: its
    // goods were sold by the sale the till made of it, which is the one to exchange from.
    fb::Transacao t(conexao, fb::OpcoesTransacao::leitura());
    // The typed number goes into both parameters; fiscal only decides whether it is compared with
    // COO or with COD beside NUMDOC. Null columns need the special forms: coalesce keeps sales
    // with a null CANCELADA, and "is distinct from" keeps those with a null DOC_TIPO, which a
    // plain <> would drop.
    fb::Comando c(t, (fiscal ? QStringLiteral("select COD, CLIENTE, COO from tbvendas WHERE DATA = :DT and (COO = CAST(:COO AS VARCHAR(20)) OR NUMDOC = CAST(:ND AS VARCHAR(20)))")
                             : QStringLiteral("select COD, CLIENTE, COO from tbvendas WHERE DATA = :DT and (COD = CAST(:COO AS VARCHAR(20)) or NUMDOC = CAST(:nd AS VARCHAR(20)))")) +
                         QStringLiteral(" and coalesce(CANCELADA, 'N') <> 'S' and DOC_TIPO is distinct from 'D'"));
    c.definir(QStringLiteral("DT"), data);
    c.definir(QStringLiteral("COO"), numero.trimmed());
    c.definir(QStringLiteral("ND"), numero.trimmed());
    c.executar();
    std::vector<VendaEncontrada> r;
    while (c.proximo())
        r.push_back({c.campo(0).texto(), c.campo(1).texto(), c.campo(2).texto()});
    t.commit();
    return r;
}

QString textoResultadoTroca(int encontradas)
{
    if (encontradas <= 0)
        return QStringLiteral("Não foram encontrdas vendas com esses dados");
    if (encontradas == 1)
        return QStringLiteral("Foi encontrada uma venda com esses dados");
    return QStringLiteral("Foram encontradas ") + QString::number(encontradas) + QStringLiteral(" vendas com esses dados");
}

// " 123 " becomes "000123". A number of more than six digits stays whole, and empty input gives
// "000000".
QString cooTroca(const QString &numero) { return numero.trimmed().rightJustified(6, u'0'); }

// Items already exchanged are returned too, with their TROCA value, and it is Troca::incluir that
// refuses them.
std::vector<ItemVendaTroca> lerItensVendaTroca(fb::Conexao &conexao, const QString &venda)
{
    fb::Transacao t(conexao, fb::OpcoesTransacao::leitura());
    fb::Comando c(t, QStringLiteral("select I.ID, I.PRODUTO, P.DESCRICAO, I.QUANTIDADE, I.PRECO, I.LIQUIDO, I.DESCONTO,\n"
                                    "    I.TOTAL, I.TROCA\n"
                                    "from tbvendasdet I left join TBPRODUTOS P on P.COD = I.PRODUTO\n"
                                    "where I.venda = :cod order by I.id + 0"));
    c.definir(QStringLiteral("cod"), venda.trimmed());
    c.executar();
    std::vector<ItemVendaTroca> r;
    while (c.proximo()) {
        ItemVendaTroca i;
        i.id = int(c.campo(0).inteiro());
        i.produto = c.campo(1).texto().trimmed();
        i.descricao = c.campo(2).texto();
        i.quantidade = c.campo(3).decimal();
        i.preco = c.campo(4).decimal();
        i.liquido = c.campo(5).decimal();
        i.desconto = c.campo(6).decimal();
        i.total = c.campo(7).decimal();
        i.troca = c.campo(8).texto();
        r.push_back(std::move(i));
    }
    t.commit();
    return r;
}

// The two COO values go to different tables: gravarTroca writes coo() to the TBTROCAS row and
// cooVenda() to the TBTROCASDET rows.
Troca::Troca(QString venda, QString cliente, QString coo, QString cooVenda, QDate data)
    : m_venda(std::move(venda)), m_cliente(std::move(cliente)), m_coo(std::move(coo)), m_cooVenda(std::move(cooVenda)),
      m_data(data)
{
}

// Added up afresh on each call, so it follows incluir and excluir without a stored sum to keep in
// step. An empty exchange totals zero.
Decimal Troca::total() const
{
    Decimal t;
    for (const ItemVendaTroca &i : m_itens)
        t += i.total;
    return t;
}

// Compares the ID of the sale's item line, not the product: the same product sold on two lines can
// be exchanged once for each.
bool Troca::contem(int idVendaDet) const
{
    return std::any_of(m_itens.begin(), m_itens.end(), [&](const ItemVendaTroca &i) { return i.id == idVendaDet; });
}

// TROCA is tested as it was when the items were read, so this is an early refusal only.
// gravarTroca tests the stored row again, since another exchange may have marked it meanwhile.
bool Troca::incluir(const ItemVendaTroca &item)
{
    if (item.troca == QLatin1String("S") || contem(item.id))
        return false;
    m_itens.push_back(item);
    return true;
}

// Only the list in memory changes. The item's mark in the database is not written before
// gravarTroca, so there is nothing to undo there.
bool Troca::excluir(int idVendaDet)
{
    const auto it = std::find_if(m_itens.begin(), m_itens.end(), [&](const ItemVendaTroca &i) { return i.id == idVendaDet; });
    if (it == m_itens.end())
        return false;
    m_itens.erase(it);
    return true;
}

TrocaGravada gravarTroca(fb::Conexao &conexao, const Troca &troca)
{
    // The numbers first (committed at once, never given back), then one short transaction.
    const QStringList ids = gerarCodigos(conexao, ContadorTrocas, int(troca.itens().size()) + 1, 8);
    TrocaGravada g;
    // The first number is the exchange's and the others belong to its items in order. With two
    // items and the numbers 00000041, 00000042 and 00000043, the exchange gets ID 41 and its items
    // 42 and 43.
    g.id = ids.front().toInt();
    // A throw from here on ends t without a commit, which undoes the TBTROCAS row and the item
    // marks together; only the drawn numbers stay used.
    fb::Transacao t(conexao);
    {
        fb::Comando c(t, QStringLiteral("INSERT INTO TBTROCAS (ID, VENDA, CLIENTE, COO, DATA, TOTAL, PENDENTE)\n"
                                        "VALUES (:ID, :VENDA, :CLIENTE, :COO, :DATA, :TOTAL, 'S')"));
        c.definir(QStringLiteral("ID"), g.id);
        c.definir(QStringLiteral("VENDA"), troca.venda());
        c.definir(QStringLiteral("CLIENTE"), troca.cliente());
        c.definir(QStringLiteral("COO"), troca.coo());
        c.definir(QStringLiteral("DATA"), troca.data());
        c.definir(QStringLiteral("TOTAL"), troca.total());
        c.executar();
    }
    // The items of a DAV are refused: the goods were sold by the DAV's sale, whose items stay counted.
    {
        // This looks at the sale named in the exchange, while the UPDATE below looks at the sale
        // each item row belongs to.
        fb::Comando dav(t, QStringLiteral("SELECT 1 FROM TBVENDAS WHERE COD = :COD AND DOC_TIPO = 'D'"));
        dav.definir(QStringLiteral("COD"), troca.venda().trimmed());
        if (dav.executarUmaLinha())
            throw ErroTrocaDeDAV();
    }
    // Test and mark are a single statement, so the same item cannot be taken by two exchanges. A
    // TROCA that is null, empty or N counts as free.
    fb::Comando marcar(t, QStringLiteral(
        "UPDATE TBVENDASDET D SET D.TROCA = 'S' WHERE D.ID = :ID AND COALESCE(D.TROCA, 'N') IN ('N', '')\n"
        "AND NOT EXISTS (SELECT 1 FROM TBVENDAS V WHERE V.COD = D.VENDA AND V.DOC_TIPO = 'D')"));
    // Runs only after marcar has changed no row, to choose the exception: a row found here means
    // the item belongs to a DAV.
    fb::Comando daVenda(t, QStringLiteral("SELECT V.DOC_TIPO FROM TBVENDASDET D JOIN TBVENDAS V ON V.COD = D.VENDA "
                                          "WHERE D.ID = :ID AND V.DOC_TIPO = 'D'"));
    fb::Comando item(t, QStringLiteral(
        "INSERT INTO TBTROCASDET (ID, DATA, VENDA, COO, PRODUTO, QUANTIDADE, VALOR, DESCONTO, TOTAL, PENDENTE, NFE,\n"
        "    ID_VENDADET, ID_TROCA)\n"
        "VALUES (:ID, :DATA, :VENDA, :COO, :PRODUTO, :QUANTIDADE, :VALOR, :DESCONTO, :TOTAL, 'S', 'N', :ID_VENDADET,\n"
        "    :ID_TROCA)"));
    for (size_t n = 0; n < troca.itens().size(); ++n) {
        const ItemVendaTroca &i = troca.itens()[n];
        marcar.definir(QStringLiteral("ID"), i.id);
        marcar.executar();
        if (marcar.linhasAfetadas() == 0) { // rolled back with the transaction
            daVenda.definir(QStringLiteral("ID"), i.id);
            if (daVenda.executarUmaLinha())
                throw ErroTrocaDeDAV();
            throw ErroItemJaTrocado();
        }
        // The offset of 1 skips the exchange's own number at the front of ids.
        const int id = ids[int(n) + 1].toInt();
        item.definir(QStringLiteral("ID"), id);
        item.definir(QStringLiteral("DATA"), troca.data());
        item.definir(QStringLiteral("VENDA"), troca.venda());
        item.definir(QStringLiteral("COO"), troca.cooVenda());
        item.definir(QStringLiteral("PRODUTO"), i.produto);
        item.definir(QStringLiteral("QUANTIDADE"), i.quantidade);
        // VALOR receives the item's LIQUIDO, not its PRECO.
        item.definir(QStringLiteral("VALOR"), i.liquido);
        item.definir(QStringLiteral("DESCONTO"), i.desconto);
        item.definir(QStringLiteral("TOTAL"), i.total);
        item.definir(QStringLiteral("ID_VENDADET"), i.id);
        item.definir(QStringLiteral("ID_TROCA"), g.id);
        item.executar();
        // The item numbers are returned in the order of troca.itens(), so a caller can match them
        // by position.
        g.idsItens.push_back(id);
    }
    t.commit();
    return g;
}
