/*
 * Defines ten sales reports on a shared base: each constructor sets the title and the columns, and
 * in nearly all cases the SQL. The caller then binds parameters and texts, opens the queries by
 * name and shows the report. Where a line needs a product's or customer's name, abrir first runs
 * the query, then looks the distinct codes up into a map that the column functions read while
 * printing. Reports with a layout of their own override montarBandas, which runs on data already
 * read, so the queries must be opened before it. The default constructors take connection and box
 * from dmDados, which must exist by then.
 */
#include "finance/untRelatoriosVendas.h"
#include "platform/TextoUtf8.h"

#include "finance/regras/Vendas.h"

#include "platform/Ambiente.h"
#include "platform/relatorio/Formato.h"
#include "shell/untDados.h"

#include <set>

using rel::Alinhamento;
using rel::Banda;
using rel::Fonte;
using rel::Item;
using rel::TipoBanda;

namespace {

ColunaRelatorio colTexto(const char *titulo, const char *campo, double largura)
{
    return {u(titulo), u(campo), largura};
}
// Used for dates and times as well as amounts. It aligns to the right, which is why the reports
// set their date and time columns back to the left afterwards.
ColunaRelatorio numero(const char *titulo, const char *campo, double largura, const char *formato)
{
    return {u(titulo), u(campo), largura, u(formato), Alinhamento::Direita};
}

// A column read by its position: the sums of these queries all come back named SUM or EXTRACT.
std::optional<Decimal> decimalNa(const rel::Contexto &c, int coluna)
{
    // The position counts from 0 in the order of the select list, so changing that list means
    // changing the numbers passed to numeroNa.
    return rel::valorDecimal(c.tabela->valor(c.linha, coluna));
}
// The column has no field name, so it carries two functions: calculo gives the formatted text for
// the line, blank for an empty value, and valor gives the bare number that a total can add up.
// Both capture by value, so the column can be copied freely into colunas.
ColunaRelatorio numeroNa(const char *titulo, int coluna, double largura, const char *formato)
{
    ColunaRelatorio col{u(titulo), QString(), largura, u(formato), Alinhamento::Direita};
    const QString mascara = u(formato);
    col.calculo = [coluna, mascara](const rel::Contexto &c) {
        const auto v = decimalNa(c, coluna);
        return v ? rel::formatarNumero(*v, mascara) : QString();
    };
    col.valor = [coluna](const rel::Contexto &c) { return decimalNa(c, coluna); };
    return col;
}

// The first column of each row, as text: the codes whose names a report looks up.
std::set<QString> codigosDe(const rel::Tabela &t, const QString &coluna)
{
    std::set<QString> codigos;
    const int i = t.coluna(coluna);
    // An unknown column gives an empty set, and lerPorCodigo then does nothing: the report prints
    // without names instead of failing.
    if (i < 0)
        return codigos;
    // Trimming and the set reduce the work to one lookup per code: rows with "7  ", "7" and ""
    // yield just "7". The column functions must trim too before they search the map, or padded
    // codes would not be found.
    for (int l = 0; l < t.linhas(); ++l)
        if (const QString c = t.valor(l, i).toString().trimmed(); !c.isEmpty())
            codigos.insert(c);
    return codigos;
}

// Looks each code up once, by its key, in one read-only transaction.
template <typename Ler>
void lerPorCodigo(fb::Conexao &conexao, const QString &sql, const std::set<QString> &codigos, Ler ler)
{
    // Without codes no transaction is opened at all.
    if (codigos.empty())
        return;
    fb::Transacao t(conexao, fb::OpcoesTransacao::leitura());
    fb::Comando q(t, sql);
    // The statement is created once and run again with each code, closing the cursor between runs.
    // A code without a row never reaches ler, so it gets no map entry and its column prints blank.
    for (const QString &c : codigos) {
        q.definir(QStringLiteral("COD"), c);
        if (q.executarUmaLinha())
            ler(c, q);
        q.fecharCursor();
    }
    t.commit();
}

// Without the thousands separator, unlike MoedaLocal: 1234.5 shows its thousands run together here
// and separated there. Each report picks the one it needs.
const QString Moeda = QStringLiteral("R$ 0.00");
const QString MoedaLocal = QStringLiteral("R$ #,##0.00");

} // namespace

// ---- 1. sales by period ------------------------------------------------------------------------

namespace {

// condicao is pasted after the date condition, so it must begin with "and". The box is compared
// with LIKE, which lets "%" stand for every box; a single code must already be padded, as
// padraoCaixa does.
QString somaPagamentos(const char *condicao)
{
    return u("SELECT sum(VALOR) from ") + PagamentosContados + u("\nwhere (DATA BETWEEN :DI and  :DF)\n") +
           u(condicao) + u("\nand CX LIKE :CAIXA");
}

// The sale notes only: a return note (NATUREZA "DEVOLUCAO") counts in no line and in no total.
QString somaNFe(const char *condicao)
{
    // Takes no box parameter: the notes of the whole period count whichever box is chosen.
    // condicao is appended directly to the closing bracket, so it brings its own leading blank and
    // AND, or is empty for the total.
    return u("SELECT sum(N.vl_total_nota) from TBNFE N\nwhere (N.dataemissao BETWEEN :DI and  :DF) and  "
             "(N.cancelada = 'NAO') AND (N.NATUREZA = 'VENDA')") +
           u(condicao);
}

} // namespace

// Card is defined by exclusion, so a kind of payment that is not named here falls into it and the
// four lines still add up to the total. With DINHEIRO 50, PIX 30 and TROCA 10 the cash sum is 50,
// the card sum 30 and the total 80. A new kind with a line of its own must also be excluded from
// card, or it counts twice.
QString sqlSomaPagamento(SomaPagamento soma)
{
    switch (soma) {
    case SomaPagamento::Dinheiro: return somaPagamentos("and (FORMA = 'DINHEIRO')");
    case SomaPagamento::Crediario: return somaPagamentos("and (FORMA = 'CREDIARIO')");
    case SomaPagamento::Cartao:
        return somaPagamentos(
            "and (FORMA <> 'DINHEIRO') and (FORMA <> 'CREDIARIO') and (FORMA <> 'CHEQUE') and (FORMA <> 'TROCA')");
    case SomaPagamento::Cheque: return somaPagamentos("and (FORMA = 'CHEQUE')");
    case SomaPagamento::Total: return somaPagamentos("and (FORMA <> 'TROCA')");
    }
    return {};
}

QString sqlSomaNFe(SomaPagamento soma)
{
    // As at the till, a note paid any other way counts as card: the lines add up to the total.
    switch (soma) {
    case SomaPagamento::Dinheiro: return somaNFe(" AND (N.PAGAMENTO = 'DINHEIRO')");
    case SomaPagamento::Crediario: return somaNFe(" AND (N.PAGAMENTO = 'CREDIARIO')");
    case SomaPagamento::Cartao:
        // coalesce makes a note without a payment kind count as card. In SQL a comparison of null
        // with <> is not true, so without it such a note would be in the total but in none of the
        // lines.
        return somaNFe(" AND (coalesce(N.PAGAMENTO, '') <> 'DINHEIRO') AND (coalesce(N.PAGAMENTO, '') <> "
                       "'CREDIARIO') AND (coalesce(N.PAGAMENTO, '') <> 'CHEQUE')");
    case SomaPagamento::Cheque: return somaNFe(" AND (N.PAGAMENTO = 'CHEQUE')");
    case SomaPagamento::Total: return somaNFe("");
    }
    return {};
}

// The order is a contract. The constructor casts the index to SomaPagamento, calcularTotalGeral
// pairs it with its label names, and montarBandas reads positions 0 to 4 as cash, credit, card,
// cheque and total. Reordering or inserting a name means changing all of these.
const QStringList &TfrmRelVendaDiario::consultasPdv()
{
    static const QStringList c{u("qrDinheiro"), u("qrCrediario"), u("qrCartao"), u("qrCheque"), u("qrTotal")};
    return c;
}

// Same order as consultasPdv, because calcularTotalGeral adds the two lists index by index.
const QStringList &TfrmRelVendaDiario::consultasNFe()
{
    static const QStringList c{u("qrNFeDinheiro"), u("qrNFeCrediario"), u("qrNFeCartao"), u("qrNFeCheque"),
                               u("qrNFeTotal")};
    return c;
}

TfrmRelVendaDiario::TfrmRelVendaDiario() : TfrmRelVendaDiario(dmDados->BDCorvantel, dmDados->caixa()) {}

TfrmRelVendaDiario::TfrmRelVendaDiario(fb::Conexao &conexao, QString caixa)
    : RelatorioLancado(conexao, std::move(caixa))
{
    titulo = u("Relatório de venda por período");
    legendaPagina = u("PAG.: ");
    // The text ends in "and " so that the condition from sqlVendaValida completes it.
    qrPadrao = linhasSql({"select * from TBVENDAS", "where (data between :DI and :DF)  and (TIPO = :TP) and "}) +
               sqlVendaValida(u("TBVENDAS")) + u("\norder by data");
    // Fixes the detail lines to store credit sales, which is what the heading printed above them
    // announces. The other kinds of payment appear in this report only as sums.
    TfrmRelatorioBase::definirParametro(u("TP"), u("CREDIARIO"));
    for (int i = 0; i < consultasPdv().size(); ++i)
        RelatorioLancado::definirSql(consultasPdv()[i], sqlSomaPagamento(SomaPagamento(i)));
    for (int i = 0; i < consultasNFe().size(); ++i)
        RelatorioLancado::definirSql(consultasNFe()[i], sqlSomaNFe(SomaPagamento(i)));

    ColunaRelatorio nome{u("NOME"), QString(), 110};
    // Captures the pointer to the map, not its contents, so the names that abrir reads later are
    // visible here. abrir must therefore empty and refill the same map instead of putting another
    // in its place.
    nome.calculo = [nomes = m_nomes](const rel::Contexto &c) {
        const auto it = nomes->find(c.texto(u("CLIENTE")).trimmed());
        return it == nomes->end() ? QString() : it->second;
    };
    colunas = {numero("DATA", "DATA", 24, "dd/mm/yyyy"), numero("HORA", "HORA", 20, "hh:mm:ss"), nome,
               numero("VALOR", "VALORLIQUIDO", 30, "R$ #,##0.00")};
    colunas[0].alinhamento = colunas[1].alinhamento = Alinhamento::Esquerda;
}

// Only the main query has customer codes to resolve; the sum queries return after the base class
// has opened them. Names are read after the rows, since the codes come from them.
void TfrmRelVendaDiario::abrir(const QString &consulta)
{
    RelatorioLancado::abrir(consulta);
    if (consulta.compare(u("qrPadrao"), Qt::CaseInsensitive) != 0)
        return;
    // Reopening with another period must not keep names from the previous rows.
    m_nomes->clear();
    lerPorCodigo(m_conexao, u("select NOME from TBCLIENTES where COD = :COD"), codigosDe(*dados(), u("CLIENTE")),
                 [this](const QString &cod, fb::Comando &q) { (*m_nomes)[cod] = q.campo(0).texto(); });
}

// Reads the single cell of a sum query that has been opened before. A result without rows is
// treated like a null sum; both callers turn an empty value into 0.
std::optional<Decimal> TfrmRelVendaDiario::soma(const QString &consulta)
{
    const QVariant v = dadosDe(consulta)->linhas() ? dadosDe(consulta)->valor(0, 0) : QVariant();
    return rel::valorDecimal(v);
}

// Adds the till and the NF-e sum of each kind and stores the text under its label name. With cash
// of 100 at the till and 40 in notes, lbDinheiroGeral shows 140. All ten sum queries must be open,
// and the call must come before the bands are built, since montarBandas only reads the stored
// texts.
void TfrmRelVendaDiario::calcularTotalGeral()
{
    const auto zero = [this](const QString &c) { return soma(c).value_or(Decimal()); };
    static const char *const rotulos[] = {"lbDinheiroGeral", "lbCrediarioGeral", "lbCartaoGeral", "lbChequeGeral",
                                          "lbTotalGeral"};
    for (int i = 0; i < consultasPdv().size(); ++i)
        textos.insert(u(rotulos[i]),
                      rel::formatarNumero(zero(consultasPdv()[i]) + zero(consultasNFe()[i]), MoedaLocal));
}

void TfrmRelVendaDiario::montarBandas(rel::Relatorio &r)
{
    bandaLoja(r);
    bandaTitulo(r);

    // The three blocks of totals, on the first page under the title.
    const double largura = papel.larguraUtil();
    Banda &b = r.adicionarBanda(TipoBanda::Titulo, 40);
    b.somentePrimeiraPagina = true;
    // An empty sum reads 0, as the totals made from it do.
    const auto valor = [this](const QString &consulta) {
        return rel::formatarNumero(soma(consulta).value_or(Decimal()), MoedaLocal);
    };
    struct Bloco {
        const char *titulo;
        std::vector<std::pair<const char *, QString>> linhas;
    };
    // Each block's total is the sum of its lines; the right-hand block adds the other two line by line.
    const auto bloco = [&](const char *titulo, const QStringList &consultas) {
        return Bloco{titulo,
                     {{"Dinheiro : ", valor(consultas[0])},
                      {"Crediário : ", valor(consultas[1])},
                      {"Cartão :", valor(consultas[2])},
                      {"Cheque :", valor(consultas[3])},
                      {"Total :", valor(consultas[4])}}};
    };
    // Falls back to a formatted zero when calcularTotalGeral has not been called, so the block is
    // complete but shows no sums.
    const auto geral = [this](const char *rotulo) {
        return textos.value(u(rotulo), rel::formatarNumero(Decimal(), MoedaLocal));
    };
    // The third block starts with the total and uses another order than the query lists, so its
    // values are fetched by label name rather than by position.
    const Bloco blocos[] = {
        bloco("VENDAS NO PDV", consultasPdv()),
        bloco("VENDAS EM NFE", consultasNFe()),
        {"TOTAL DAS VENDAS",
         {{"TOTAL:", geral("lbTotalGeral")},
          {"DINEHIRO:", geral("lbDinheiroGeral")},
          {"CARTÃO:", geral("lbCartaoGeral")},
          {"CREDIÁRIO:", geral("lbCrediarioGeral")},
          {"CHEQUE:", geral("lbChequeGeral")}}},
    };
    // Three equal columns. With a usable width of 180 each is 60 wide, starting at 0, 60 and 120,
    // with a frame of 58 inside. The five lines start at 8 and step by 5, so the last ends at
    // 32.5, within the frame's lower edge at 36 and the band's height of 40. A sixth line would
    // cross the frame.
    const double lb = largura / 3;
    for (int i = 0; i < 3; ++i) {
        const double x = lb * i;
        b.adicionar(Item::retangulo({x + 1, 1, lb - 2, 35}, QColor(), Qt::black));
        b.adicionar(Item::rotulo({x + 1, 2, lb - 2, 5}, u(blocos[i].titulo), Fonte::negritoDe(9), Alinhamento::Centro));
        double y = 8;
        for (const auto &[rotulo, v] : blocos[i].linhas) {
            b.adicionar(Item::rotulo({x + 3, y, 24, 4.5}, u(rotulo), Fonte::negritoDe(8)));
            b.adicionar(Item::rotulo({x + 27, y, lb - 31, 4.5}, v, Fonte::de(8), Alinhamento::Direita));
            y += 5;
        }
    }

    Banda &cab = r.adicionarBanda(TipoBanda::TitulosColunas, 12);
    cab.adicionar(Item::rotulo({0, 1, largura, 5}, u("DETALHES DAS VENDAS EM CREDIÁRIO"), Fonte::negritoDe(9),
                               Alinhamento::Centro));
    // The titles take their positions from the same column list as the detail lines, so a change
    // of width in the constructor moves the titles by itself.
    const std::vector<double> x = posicoesColunas();
    for (size_t i = 0; i < colunas.size(); ++i)
        cab.adicionar(Item::rotulo({x[i], 7, colunas[i].largura, 4.5}, colunas[i].titulo, Fonte::negritoDe(8),
                                   colunas[i].alinhamento));
    cab.reguaInferior = true;
    bandaDetalhe(r);
    bandaRodape(r);
}

// ---- 2. monthly summary ------------------------------------------------------------------------

TfrmRelCaixaPorMes::TfrmRelCaixaPorMes() : TfrmRelCaixaPorMes(dmDados->BDCorvantel, dmDados->caixa()) {}

// Has no parameters: it covers all counted payments, one line per month, leaving out TROCA as the
// payment total does. "order by 2,1" sorts by year and then month, so 12 / 2023 comes before 1 /
// 2024. The columns read positions 0, 1 and 2 because both extracts come back under the same name.
TfrmRelCaixaPorMes::TfrmRelCaixaPorMes(fb::Conexao &conexao, QString caixa)
    : RelatorioLancado(conexao, std::move(caixa))
{
    titulo = u("RESUMO DE VENDAS - APURAÇÃO MENSAL");
    qrPadrao = u("SELECT extract(month from data), extract(year from data),  sum(VALOR) from ") + PagamentosContados +
               u("\nwhere forma <> 'TROCA'\ngroup by 1, 2\norder by 2,1");
    zebrado = RegraZebrado::ConformeOpcaoLida;
    ColunaRelatorio mes{u("MES / "), QString(), 20};
    mes.calculo = [](const rel::Contexto &c) { return c.tabela->valor(c.linha, 0).toString(); };
    ColunaRelatorio ano{u("ANO"), QString(), 24};
    ano.calculo = [](const rel::Contexto &c) { return u("/ ") + c.tabela->valor(c.linha, 1).toString(); };
    colunas = {mes, ano, numeroNa("VALOR", 2, 40, "R$ #,##0.00")};
}

// ---- 3. sales per product ----------------------------------------------------------------------

QString sqlVendasProdutos()
{
    // Sums the quantity per product with the best sold first. Column 2 of the ordering is the sum,
    // which is also why the report reads it at position 1, counting from 0.
    return linhasSql({"select produto, sum(quantidade)", " from TBVENDASDET",
                      "where (DATA betWeen :DI and :DF) and "}) +
           sqlItemVendido(u("TBVENDASDET")) + u("\ngroup by produto\norder by 2 desc");
}

TfrmRelVendasProd::TfrmRelVendasProd() : TfrmRelVendasProd(dmDados->BDCorvantel, dmDados->caixa()) {}

TfrmRelVendasProd::TfrmRelVendasProd(fb::Conexao &conexao, QString caixa)
    : RelatorioLancado(conexao, std::move(caixa))
{
    titulo = u("RELATÓRIO DE VENDA DOS PRODUTOS");
    qrPadrao = sqlVendasProdutos();
    // One search serves both the description and the unit column. The pointer leads into the map,
    // so it is good only until abrir empties it; a null pointer means the product was not found
    // and both columns stay blank.
    const auto produto = [produtos = m_produtos](const rel::Contexto &c) -> const std::pair<QString, QString> * {
        const auto it = produtos->find(c.texto(u("PRODUTO")).trimmed());
        return it == produtos->end() ? nullptr : &it->second;
    };
    ColunaRelatorio descricao{u("DESCRICAO DO PRODUTO"), QString(), 100};
    descricao.calculo = [produto](const rel::Contexto &c) {
        const auto *p = produto(c);
        return p ? p->first : QString();
    };
    ColunaRelatorio unidade{QString(), QString(), 14};
    unidade.calculo = [produto](const rel::Contexto &c) {
        const auto *p = produto(c);
        return p ? p->second : QString();
    };
    colunas = {colTexto("COD", "PRODUTO", 24), descricao, numeroNa("TOTAL DE ITENS VENDIDOS", 1, 44, "0.00"), unidade};
}

// After the main query has run, fills description and unit together, so each product sold costs
// one lookup however many columns use it.
void TfrmRelVendasProd::abrir(const QString &consulta)
{
    RelatorioLancado::abrir(consulta);
    if (consulta.compare(u("qrPadrao"), Qt::CaseInsensitive) != 0)
        return;
    m_produtos->clear();
    lerPorCodigo(m_conexao, u("select DESCRICAO, UNIDADE from TBPRODUTOS where COD = :COD"),
                 codigosDe(*dados(), u("PRODUTO")), [this](const QString &cod, fb::Comando &q) {
                     (*m_produtos)[cod] = {q.campo(0).texto(), q.campo(1).texto()};
                 });
}

// ---- 4. sales to a customer --------------------------------------------------------------------

TfrmRelVendasCliente::TfrmRelVendasCliente() : TfrmRelVendasCliente(dmDados->BDCorvantel, dmDados->caixa()) {}

TfrmRelVendasCliente::TfrmRelVendasCliente(fb::Conexao &conexao, QString caixa)
    : RelatorioLancado(conexao, std::move(caixa))
{
    titulo = u("RELATÓRIO DE VENDAS AO CLIENTE");
    // The date order follows the sales, and the total adds VALORLIQUIDO, the same field as the
    // last column. Gross value, discount and down payment are shown per line but not summed.
    qrPadrao = linhasSql({"select * from tbvendas", "where cliente = :CLI and data between :DI and :DF and "}) +
               sqlVendaValida(u("tbvendas")) + u("\nORDER BY DATA");
    colunas = {colTexto("VENDA", "COD", 20),
               numero("DATA", "DATA", 22, "dd/mm/yyyy"),
               numero("HORA", "HORA", 18, "hh:mm:ss"),
               numero("VAL. BRUTO", "VALORBRUTO", 28, "R$ 0.00"),
               numero("DESCONTO", "DESCONTO", 26, "R$ 0.00"),
               numero("ENTRADA", "ENTRADA", 26, "R$ 0.00"),
               numero("TOTAL", "VALORLIQUIDO", 30, "R$ 0.00")};
    colunas[1].alinhamento = colunas[2].alinhamento = Alinhamento::Esquerda;
    totais = {{u("TOTAL "), u("VALORLIQUIDO"), Moeda}};
    rodapeAposSumario = true;
}

void TfrmRelVendasCliente::definirTexto(const QString &componente, const QString &t)
{
    // The customer's text becomes the extra heading line and is still passed on to the base class.
    // The list is replaced, not appended to, so setting the text again leaves one line.
    if (componente == QLatin1String("lbCliente"))
        linhasExtras = QStringList{t};
    RelatorioLancado::definirTexto(componente, t);
}

// ---- 5. the customer's checking note -----------------------------------------------------------

TfrmRelFatura::TfrmRelFatura() : TfrmRelFatura(dmDados->BDCorvantel, dmDados->caixa()) {}

// Works with two named queries instead of qrPadrao: qrClientes for the customer's name and
// qrDetalhes for the lines. Both use the customer code, so CLI has to be set on each, while DI and
// DF belong to qrDetalhes alone.
TfrmRelFatura::TfrmRelFatura(fb::Conexao &conexao, QString caixa) : RelatorioLancado(conexao, std::move(caixa))
{
    titulo = u("NOTA DE CONFERÊNCIA - DETALHES DAS COMPRAS DO CLIENTE");
    papel.tamanho = QSizeF(210, 290);
    sumarioFlutuante = true;
    RelatorioLancado::definirSql(u("qrClientes"), linhasSql({"select *  from TBCLIENTES", "WHERE COD = :CLI"}));
    RelatorioLancado::definirSql(u("qrDetalhes"), linhasSql({"select * from Pc_fatura_vendas(:cli,:di,:df)", "order by data"}));
    colunas = {numero("DATA", "DATA", 20, "dd/mm/yyyy"), colTexto("PRODUTO", "CODPROD", 18),
               colTexto("DESCRICAO", "DESCRI", 74),       numero("QNT", "QUANTIDADE", 16, "0.00"),
               colTexto("UND", "UND", 10),                numero("VALOR", "VALOR", 22, "R$ 0.00"),
               numero("TOTAL", "TOTAL", 24, "R$ 0.00")};
    colunas[0].alinhamento = Alinhamento::Esquerda;
    totais = {{u("TOTAL ==>"), u("TOTAL"), Moeda}};
}

// Opening qrDetalhes makes its result the rows of the report; opening qrClientes only keeps the
// name, left empty if there is no such customer. Either order works, but both must be open before
// the bands are built, because montarBandas copies the name into a fixed label.
void TfrmRelFatura::abrir(const QString &consulta)
{
    RelatorioLancado::abrir(consulta);
    if (consulta.compare(u("qrDetalhes"), Qt::CaseInsensitive) == 0) {
        definirDados(dadosDe(consulta));
    } else if (consulta.compare(u("qrClientes"), Qt::CaseInsensitive) == 0) {
        const QVariant nome = valorPrimeiraLinha(consulta, u("NOME"));
        m_nomeCliente = nome.isNull() ? QString() : nome.toString().trimmed();
    }
}

// Builds the whole page itself and borrows only the column titles and the detail lines from the
// base class. Positions on the right are measured from the usable width: at 200 the title ends at
// 158 and the page number starts at 160, so the two cannot overlap.
void TfrmRelFatura::montarBandas(rel::Relatorio &r)
{
    const double largura = papel.larguraUtil();
    const CabecalhoRelatorio &op = cabecalho();

    // The top band with the page number and count.
    Banda &topo = r.adicionarBanda(TipoBanda::CabecalhoPagina, 7);
    topo.adicionar(Item::rotulo({0, 1, largura - 42, 5}, titulo, Fonte::negritoDe(10)));
    topo.adicionar(Item::pagina({largura - 40, 0.5, 40, 3}, legendaPagina, Fonte::de(7)));
    topo.adicionar(Item::totalPaginas({largura - 40, 3.5, 40, 3}, legendaTotalPaginas, Fonte::de(7)));
    topo.reguaInferior = true;

    // The store block: logo, LOJA, CAB1, CAB2, and the moment of printing.
    Banda &loja = r.adicionarBanda(TipoBanda::CabecalhoPagina, 19);
    loja.adicionar(Item::figura({0, 1, 15, 17}, CarregarLogoRelatorio()));
    loja.adicionar(Item::linhaInteira({18, 1, largura - 70, 7}, op.LOJA, Fonte::negritoDe(14.25)));
    loja.adicionar(Item::linhaInteira({18, 8.5, largura - 70, 4}, op.CAB1, Fonte::de(8)));
    loja.adicionar(Item::linhaInteira({18, 12.5, largura - 70, 4}, op.CAB2, Fonte::de(8)));
    // Taken once, so the printed date and time belong to the same moment even around midnight.
    const QDateTime agora = Ambiente::agora();
    loja.adicionar(Item::rotulo({largura - 48, 4, 48, 4}, u("DATA: ") + agora.date().toString(u("dd/MM/yyyy")),
                                Fonte::de(8), Alinhamento::Direita));
    loja.adicionar(Item::rotulo({largura - 48, 9, 48, 4}, u("HORA: ") + agora.time().toString(u("hh:mm:ss")),
                                Fonte::de(8), Alinhamento::Direita));
    loja.reguaInferior = true;

    // "DETALHES DAS COMPRAS DO CLIENTE" with the period and the customer.
    Banda &det = r.adicionarBanda(TipoBanda::Titulo, 16);
    det.adicionar(Item::rotulo({0, 1, largura, 5}, u("DETALHES DAS COMPRAS DO CLIENTE"), Fonte::negritoDe(10),
                               Alinhamento::Centro));
    det.adicionar(Item::rotulo({0, 6.5, largura, 4.5}, periodo, Fonte::de(9)));
    det.adicionar(Item::rotulo({0, 11, largura, 4.5}, u("CLIENTE: ") + m_nomeCliente, Fonte::de(9)));
    bandaTitulosColunas(r);
    bandaDetalhe(r);

    // Summary: the footer lines of the options and the total.
    Banda &sum = r.adicionarBanda(TipoBanda::Sumario, 15);
    sum.adicionar(Item::regua(0.5, 0, largura, 0.2));
    sum.adicionar(Item::rotulo({0, 2, 110, 4}, op.RDP1, Fonte::de(8)));
    sum.adicionar(Item::rotulo({0, 6.5, 110, 4}, op.RDP2, Fonte::de(8)));
    // Adds up the TOTAL field of the detail rows, so the name must stay the same as the one in the
    // result of qrDetalhes.
    sum.adicionar(Item::soma({largura - 80, 2, 80, 5}, u("TOTAL"), Moeda, u("TOTAL ==> "), Fonte::negritoDe(10)));

    Banda &rod = r.adicionarBanda(TipoBanda::RodapePagina, 10);
    rod.adicionar(Item::regua(0.5, 0, largura, 0.2));
    rod.adicionar(Item::rotulo({0, 1, largura, 4}, u("Até aqui, nos ajudou o senhor!"), Fonte::negritoDe(8),
                               Alinhamento::Centro));
    rod.adicionar(Item::rotulo({0, 5, largura, 4}, u("Não tem valor fiscal"), Fonte::de(7), Alinhamento::Centro));
}

// ---- 6. commission per product -----------------------------------------------------------------

TfrmRelComissaoProdutos::TfrmRelComissaoProdutos()
    : TfrmRelComissaoProdutos(dmDados->BDCorvantel, dmDados->caixa())
{
}

TfrmRelComissaoProdutos::TfrmRelComissaoProdutos(fb::Conexao &conexao, QString caixa)
    : RelatorioLancado(conexao, std::move(caixa))
{
    titulo = u("COMISSÃO POR PRODUTOS");
    // One row per product for one seller, ordered by quantity. The sums have no names of their
    // own, so the columns read quantity, sales total and commission at positions 1, 2 and 3.
    qrPadrao = linhasSql({"select produto, sum(quantidade),sum(total), sum(VALORCOMISSAO) from vw_comissao",
                          "where data between :di and :df and vendedor = :VD", "group By produto", "order by 2 desc"});
    ColunaRelatorio produto{u("PRODUTO"), QString(), 96};
    produto.calculo = [descricoes = m_descricoes](const rel::Contexto &c) {
        const auto it = descricoes->find(c.tabela->valor(c.linha, 0).toString().trimmed());
        return it == descricoes->end() ? QString() : it->second;
    };
    colunas = {produto, numeroNa("QUANT", 1, 24, "0.00"), numeroNa("TOTAL VENDA", 2, 32, "R$ 0.00"),
               numeroNa("VAL. COMISSAO", 3, 32, "R$ 0.00")};
    TotalRelatorio comissao{u("Comissão : "), QString(), Moeda};
    // The totals borrow the number functions of the columns, as there is no field name to sum by.
    // The indices refer to colunas: 3 is the commission and 2 the sales value. Moving a column
    // means adjusting them, or the wrong amounts are added up under these captions.
    comissao.valor = colunas[3].valor;
    TotalRelatorio vendas{u("Total das Vendas: "), QString(), Moeda};
    vendas.valor = colunas[2].valor;
    totais = {comissao, vendas};
}

// The seller's name and the period arrive in separate calls. Both are kept, and both heading lines
// are rebuilt on each call, so it does not matter which comes first.
void TfrmRelComissaoProdutos::definirTexto(const QString &componente, const QString &t)
{
    if (componente == QLatin1String("lbNome"))
        m_nome = t;
    else if (componente == QLatin1String("lbPeriodo"))
        m_datas = t;
    else
        RelatorioLancado::definirTexto(componente, t);
    periodo = u("VENDEDOR: ") + m_nome;
    linhasExtras = QStringList{u("PERÍODO: ") + m_datas};
}

void TfrmRelComissaoProdutos::abrir(const QString &consulta)
{
    RelatorioLancado::abrir(consulta);
    if (consulta.compare(u("qrPadrao"), Qt::CaseInsensitive) != 0)
        return;
    m_descricoes->clear();
    // The product code is taken from whatever the first result column is called, matching the
    // column function, which also reads position 0.
    lerPorCodigo(m_conexao, u("select DESCRICAO from TBPRODUTOS where COD = :COD"),
                 codigosDe(*dados(), dados()->colunas().value(0)),
                 [this](const QString &cod, fb::Comando &q) { (*m_descricoes)[cod] = q.campo(0).texto(); });
}

// ---- 7. sales per seller -----------------------------------------------------------------------

const QString TfrmRelVendasVendedor::NomeNaoCadastrado = QStringLiteral("(VENDEDOR NÃO CADASTRADO)");

TfrmRelVendasVendedor::TfrmRelVendasVendedor() : TfrmRelVendasVendedor(dmDados->BDCorvantel, dmDados->caixa()) {}

// qrContas is kept here as plain text and not registered with the base class, because it runs once
// per seller and not once per report. m_linhas starts as an empty table, so building the bands
// before qrContas is opened gives a report without sellers rather than a null table.
TfrmRelVendasVendedor::TfrmRelVendasVendedor(fb::Conexao &conexao, QString caixa)
    : RelatorioLancado(conexao, std::move(caixa)), m_linhas(std::make_shared<const rel::Tabela>())
{
    titulo = u("RELATORIO DAS VENDAS");
    qrPadrao = linhasSql({"select * from TBVENDEDORES WHERE ATIVO = 'S'", "ORDER BY NOME"});
    m_sqlContas = u("select FORMA, VENDEDOR, SUM(VALOR)  from VW_REL_VENDAS_VP Where data between :di and :df AND "
                    "VENDEDOR = :COD group BY VENDEDOR, FORMA");
    rodapeImpresso = false;
}

void TfrmRelVendasVendedor::definirSql(const QString &consulta, const QString &sql)
{
    if (consulta.compare(u("qrContas"), Qt::CaseInsensitive) == 0)
        m_sqlContas = sql;
    else
        RelatorioLancado::definirSql(consulta, sql);
}

// Parameters of qrContas are stored until abrir runs it. The name is put in upper case, so "di"
// and "DI" are one entry and the later value replaces the earlier one.
void TfrmRelVendasVendedor::definirParametro(const QString &consulta, const QString &nome, fb::Comando::Valor valor)
{
    if (consulta.compare(u("qrContas"), Qt::CaseInsensitive) == 0)
        m_parametrosContas[nome.toUpper()] = std::move(valor);
    else
        RelatorioLancado::definirParametro(consulta, nome, std::move(valor));
}

void TfrmRelVendasVendedor::abrir(const QString &consulta)
{
    if (consulta.compare(u("qrContas"), Qt::CaseInsensitive) != 0) {
        RelatorioLancado::abrir(consulta);
        return;
    }
    // The sub-list of every seller, in the sellers' order, in one read-only transaction.
    if (!aberto())
        TfrmRelatorioBase::abrir();
    // The register was opened just above if needed, so its rows decide both which sellers are
    // listed first and in what order.
    const rel::Tabela &vendedores = *dados();
    const int iCod = vendedores.coluna(u("COD")), iNome = vendedores.coluna(u("NOME"));
    auto t = std::make_shared<rel::Tabela>(QStringList{u("VCOD"), u("VNOME"), u("FORMA"), u("VALOR")});
    fb::Transacao tr(m_conexao, fb::OpcoesTransacao::leitura());
    fb::Comando q(tr, m_sqlContas);
    // Binds only what the given statement uses, because the same stored values serve two
    // statements: the sub-list and the search for further seller codes.
    const auto definirParametros = [this](fb::Comando &c) {
        for (const auto &[n, v] : m_parametrosContas)
            if (c.temParametro(n))
                c.definirValor(n, v);
    };
    // Appends one row per kind of payment, repeating code and name for the grouping. COD is set
    // after the stored parameters, so it prevails over a COD among them. A seller with DINHEIRO
    // 100 and CHEQUE 50 gets two rows; one without sales gets a single row with empty FORMA and
    // VALOR if mesmoSemVendas is set, which keeps the seller in the report.
    const auto listar = [&](const QString &cod, const QVariant &nome, bool mesmoSemVendas) {
        definirParametros(q);
        q.definir(u("COD"), cod);
        q.executar();
        bool algum = false;
        while (q.proximo()) {
            t->adicionar({cod, nome, q.campo(0).variante(), q.campo(2).variante()});
            algum = true;
        }
        q.fecharCursor();
        if (!algum && mesmoSemVendas)
            t->adicionar({cod, nome, QVariant(), QVariant()});
    };
    std::set<QString> listados;
    for (int l = 0; l < vendedores.linhas(); ++l) {
        const QString cod = vendedores.valor(l, iCod).toString().trimmed();
        listar(cod, vendedores.valor(l, iNome), true);
        listados.insert(cod);
    }
    // No sale falls out: a seller code the list does not hold (not in the register, inactive, or
    // none at all) gets its sales under its own code, so that the sellers' totals add up to the
    // period's money.
    {
        fb::Comando outros(tr, u("select distinct VENDEDOR from VW_REL_VENDAS_VP where data between :di and :df "
                                 "order by 1"));
        definirParametros(outros);
        outros.executar();
        // The codes are collected first and resolved afterwards, leaving out those already listed;
        // a seller listed twice would have the sales counted twice.
        QStringList codigos;
        while (outros.proximo())
            if (const QString c = outros.campo(0).texto().trimmed(); !listados.count(c))
                codigos << c;
        fb::Comando nome(tr, u("select NOME from TBVENDEDORES where COD = :COD"));
        for (const QString &c : codigos) {
            nome.definir(u("COD"), c);
            // An inactive seller still has a register entry and prints under that name; the fixed
            // text is only for codes without an entry.
            const QVariant n = nome.executarUmaLinha() ? nome.campo(0).variante() : QVariant(NomeNaoCadastrado);
            nome.fecharCursor();
            // These codes were found through their sales, so no placeholder row is asked for.
            listar(c, n, false);
        }
    }
    tr.commit();
    // Replaced only after everything was read: an exception on the way leaves the previous list in
    // place.
    m_linhas = t;
}

// Prints m_linhas, not the sellers' query. The groups follow VCOD, which relies on abrir having
// added each seller's rows together; rows of one seller scattered over the table would break into
// several groups with partial totals.
void TfrmRelVendasVendedor::montarBandas(rel::Relatorio &r)
{
    const double largura = papel.larguraUtil();
    r.dados = m_linhas;
    r.grupos.push_back({u("VCOD"), {}});
    bandaLoja(r);
    bandaTitulo(r);

    Banda &cab = r.adicionarBanda(TipoBanda::CabecalhoGrupo, 12);
    // Index of the group added to r.grupos above; the group footer uses the same one.
    cab.grupo = 0;
    cab.adicionar(Item::regua(0.5, 0, largura, 0.2));
    cab.adicionar(Item::calculado({0, 1.5, 50, 4.5}, [](const rel::Contexto &c) { return u("VENDEDOR ") + c.texto(u("VCOD")); },
                                  Fonte::negritoDe(9)));
    cab.adicionar(Item::calculado({52, 1.5, largura - 52, 4.5},
                                  [](const rel::Contexto &c) { return u("NOME ") + c.texto(u("VNOME")); },
                                  Fonte::negritoDe(9)));
    cab.adicionar(Item::rotulo({10, 7, 50, 4.5}, u("FORMA"), Fonte::negritoDe(8)));
    cab.adicionar(Item::rotulo({62, 7, 40, 4.5}, u("VALOR"), Fonte::negritoDe(8), Alinhamento::Direita));

    Banda &det = r.adicionarBanda(TipoBanda::Detalhe, 4.5);
    det.zebrado = linhasZebradas();
    // The placeholder row of a seller without sales has no FORMA, and then the colon is left out
    // too.
    det.adicionar(Item::calculado({10, 0.2, 50, 4.1}, [](const rel::Contexto &c) {
        const QString f = c.texto(u("FORMA"));
        return f.isEmpty() ? QString() : f + u(":");
    }, Fonte::de(8)));
    det.adicionar(Item::campo({62, 0.2, 40, 4.1}, u("VALOR"), MoedaLocal, Fonte::de(8), Alinhamento::Direita));

    Banda &rod = r.adicionarBanda(TipoBanda::RodapeGrupo, 6);
    rod.grupo = 0;
    rod.adicionar(Item::regua(0.5, 10, 102, 0.2));
    // Starts at 10 and is 92 wide, so it ends at 102, the right edge of the VALOR column (62 +
    // 40), and the total stands under its amounts.
    rod.adicionar(Item::soma({10, 1, 92, 4.5}, u("VALOR"), MoedaLocal, u("TOTAL:  "), Fonte::negritoDe(8)));

    Banda &fim = r.adicionarBanda(TipoBanda::Sumario, 6);
    fim.adicionar(Item::regua(0.5, 0, largura, 0.2));
    fim.adicionar(Item::rotulo({0, 1.5, 150, 4}, u("Impresso ") + rel::dataPorExtenso(Ambiente::hoje()), Fonte::de(7)));
}

// ---- 8. CFe list -------------------------------------------------------------------------------

TfrmRelVendasMFE::TfrmRelVendasMFE() : TfrmRelVendasMFE(dmDados->BDCorvantel, dmDados->caixa()) {}

TfrmRelVendasMFE::TfrmRelVendasMFE(fb::Conexao &conexao, QString caixa) : RelatorioLancado(conexao, std::move(caixa))
{
    titulo = u("RELATÓRIO DE VENDAS NO MFE (CFE)");
    qrPadrao = u("select data, hora, valorliquido, chave_doc, numdoc from tbvendas where MODELO = '59' AND DATA BETWEEN "
                 ":DI AND :DF and ") +
               sqlVendaValida(u("tbvendas")) + u(" order by data, hora");
    ColunaRelatorio num{u("NUM CFE"), QString(), 20};
    // Prints at most the first eight characters of the trimmed number: "1234567890" shows as
    // "12345678", a shorter one in full.
    num.calculo = [](const rel::Contexto &c) { return c.texto(u("NUMDOC")).trimmed().left(8); };
    colunas = {numero("DATA", "DATA", 20, "dd/mm/yyyy"), numero("HORA", "HORA", 16, "hh:mm:ss"), num,
               colTexto("CHAVE CFE", "CHAVE_DOC", 100), numero("TOTAL", "VALORLIQUIDO", 26, "R$ #,##0.00")};
    colunas[0].alinhamento = colunas[1].alinhamento = Alinhamento::Esquerda;
    totais = {{u("TOTAL "), u("VALORLIQUIDO"), MoedaLocal}};
}

// ---- 9. single-phase products ------------------------------------------------------------------

TfrmRelVendasMonofasico::TfrmRelVendasMonofasico()
    : TfrmRelVendasMonofasico(dmDados->BDCorvantel, dmDados->caixa())
{
}

// One line per NCM, holding the summed item totals: items of 10 and 15 under one NCM print as 25.
// The inner joins drop an item whose sale or product is not found. Cancellation is tested on both
// the sale and the item, and an item without a troca value is kept by the explicit null test.
TfrmRelVendasMonofasico::TfrmRelVendasMonofasico(fb::Conexao &conexao, QString caixa)
    : RelatorioLancado(conexao, std::move(caixa))
{
    titulo = u("RELATÓRIO DE VENDA DOS PRODUTOS MONOFÁSICOS");
    // From the period's sales to their items: the sales' date index narrows the read, where
    // "d.venda in (select ... )" walked every item of the table.
    qrPadrao = linhasSql({"select sum(d.total) AS TOTAL, p.ncm from tbvendas v",
                          "inner join tbvendasdet d on d.venda = v.cod",
                          "inner join tbprodutos p on p.cod = d.produto",
                          "where v.data between :di and :df and v.doc_tipo = 'V' and p.cstpis = '04'",
                          "and v.cancelada = 'N' and d.cancelada = 'N' and (d.troca is null or d.troca <> 'S')",
                          "group by p.ncm"});
    colunas = {colTexto("COD NCM", "NCM", 40), numero("VALOR VENDIDO", "TOTAL", 50, "R$ #,##0.00")};
    totais = {{u("TOTAL: "), u("TOTAL"), MoedaLocal}};
}

// ---- 10. gross profit --------------------------------------------------------------------------

TfrmRelLB::TfrmRelLB() : TfrmRelLB(dmDados->BDCorvantel, dmDados->caixa()) {}

// Sets no SQL: the rows must bring the field names used by the columns, and the figures in
// analitico are filled separately before the bands are built.
TfrmRelLB::TfrmRelLB(fb::Conexao &conexao, QString caixa) : RelatorioLancado(conexao, std::move(caixa))
{
    titulo = u("LUCRO BRUTO SOBRE VENDAS");
    colunas = {colTexto("COD", "PROD", 16),
               colTexto("DESCRICAO", "DESCRICAO", 62),
               numero("QNT", "QNT", 14, "0.00"),
               numero("CUSTO", "PC", 16, "R$ 0.00"),
               numero("PREÇO", "PV", 16, "R$ 0.00"),
               numero("VENDIDO", "VV", 19, "R$ 0.00"),
               numero("L. BRUTO", "LB", 18, "R$ 0.00"),
               numero("P.LUCRO", "PL", 15, "0.00%")};
}

void TfrmRelLB::montarBandas(rel::Relatorio &r)
{
    // The base layout comes first, so the summary band added below follows its bands.
    TfrmRelatorioBase::montarBandas(r);
    // The analytic figures after the lines, each after its text.
    const double largura = papel.larguraUtil();
    // Points at the fields instead of copying them, so that the loop can tell which one it is
    // printing. An empty figure keeps its caption and leaves the amount blank, which sets it apart
    // from a zero.
    const std::pair<const char *, const std::optional<Decimal> *> linhas[] = {
        {"Total de vendas no MFE / CFE / CF: ", &analitico.VENDAS},
        {"Total de vendas em NFE: ", &analitico.VENDASNFE},
        {"Venda Bruta: ", &analitico.VENDABRUTA},
        {"Descontos: ", &analitico.VENDASDESC},
        {"Venda Líquida: ", &analitico.TOTALVENDAS},
        {"Custo da mercadoria vendida: ", &analitico.CUSTOMV},
        {"Lucro bruto: ", &analitico.LUCROBRUTO},
        {"Percentual de Lucro: ", &analitico.PERCENTUAL},
    };
    // The 8 is the number of lines above. They start at 2 and step by 4.5, so the last one runs
    // from 33.5 to 38 in a band of 40; another line needs the number raised.
    Banda &b = r.adicionarBanda(TipoBanda::Sumario, 4 + 4.5 * 8);
    b.adicionar(Item::regua(0.5, 0, largura, 0.2));
    double y = 2;
    for (const auto &[rotulo, valor] : linhas) {
        // Compares addresses, not amounts, so a figure that happens to equal the percentage still
        // gets the money format.
        const bool percentual = valor == &analitico.PERCENTUAL;
        const QString v = *valor ? rel::formatarNumero(**valor, percentual ? u("0.00%") : MoedaLocal) : QString();
        b.adicionar(Item::rotulo({0, y, 70, 4.5}, u(rotulo), Fonte::negritoDe(8)));
        b.adicionar(Item::rotulo({70, y, 40, 4.5}, v, Fonte::de(8), Alinhamento::Direita));
        y += 4.5;
    }
}
