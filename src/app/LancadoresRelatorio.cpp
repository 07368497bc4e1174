/*
 * Builds the table that ties each report menu entry to the window it shows and to the steps that
 * prepare that window. A row's function first asks for what the report needs (a date, a period, a
 * customer, a seller), returns without a report when a required answer is missing, then takes the
 * window from the Lancamento, sets its SQL, parameters and labels, opens its queries and shows the
 * preview. Small helpers hold the steps that many rows share, and row factories cover families of
 * reports that differ in a title or an SQL text. The table is built on the first request and kept
 * for the life of the program, so the functions in it hold only values and pointers to string
 * literals.
 */
#include "app/LancadoresRelatorio.h"
#include "platform/TextoUtf8.h"

#include "masterdata/untPesForn.h"
#include "masterdata/untPesSimples.h"
#include "platform/Ambiente.h"
#include "platform/FormatoBR.h"
#include "shell/untAguarde.h"
#include "shell/untGradientGauge.h"
#include "shell/untInfData.h"
#include "shell/untRotinas.h"
#include "shell/regras/untStringCollection.h"

#include <initializer_list>

namespace {

using S = SlotSql;
// The two answers a prompt can be given for a cancel. Under either one the date and period prompts
// can still come back empty, so the rows test the result before they dereference it.
constexpr auto Para = AoCancelar::Para;
constexpr auto Zero = AoCancelar::Zero;

// SQL texts as the layouts keep them, one line each.
QString linhas(std::initializer_list<const char *> l)
{
    // The lines are joined with a line feed between them and none at the end, so {"select * from
    // TBCLIENTES", "Order By NOME"} becomes two lines. The separator is also what keeps the last
    // word of one line apart from the first word of the next, so the pieces need no trailing
    // blanks.
    QStringList t;
    for (const char *s : l)
        t << QString::fromUtf8(s);
    return t.join(QLatin1Char('\n'));
}

// Gives a query the text kept in one slot of a storage component of the same window. The slot
// names are only places to keep text: DeleteSQL, InsertSQL and the others hold report queries
// here, which are then opened like any other. To know what a row really runs, look at the text in
// the window's layout, not at the slot's name.
void usarSlot(JanelaLancada &j, const char *consulta, const char *armazem, S slot)
{
    j.definirSql(u(consulta), j.textoSlot(u(armazem), slot));
}

// Names are given here mostly in capitals while many SQL texts write them in small letters, as
// with "DI" against :di, so these rows depend on names being matched without regard to case. The
// value is taken by copy and moved on, which lets callers pass temporaries.
void param(JanelaLancada &j, const char *consulta, const char *nome, fb::Comando::Valor v)
{
    j.definirParametro(u(consulta), u(nome), std::move(v));
}

// Sets both ends of the period under the names DI and DF. A query that uses other names for its
// dates can't go through here; RelDevedoresEndereco1, for one, sets DATA and DF by hand.
void periodoEm(JanelaLancada &j, const char *consulta, const PeriodoPedido &p)
{
    param(j, consulta, "DI", p.inicio);
    param(j, consulta, "DF", p.fim);
}

// Opens the queries in order and shows the preview.
void abrirEVisualizar(JanelaLancada &j, std::initializer_list<const char *> consultas = {"qrPadrao"})
{
    // The order of the list is the order of opening. It matters where one query depends on the
    // current row of another, so keep the master before its detail when adding names. SQL and
    // parameters must be in place before this call.
    for (const char *c : consultas)
        j.abrir(u(c));
    j.visualizar();
}

// The period line built from the typed dates or from the dates.
QString periodoDigitado(const char *antes, const PeriodoPedido &p, const char *meio)
{
    // Repeats the dates as the user typed them, so the line keeps the typed form. Use periodoDatas
    // when the line has to show the dates that the query really receives, in one format.
    return u(antes) + p.inicioDigitado + u(meio) + p.fimDigitado;
}
// With "DE: " and " ATÉ: " the line reads "DE: ", the first date, " ATÉ: ", the last date, both
// through dataCurta. The joining texts carry their own blanks; none is added here.
QString periodoDatas(const char *antes, const PeriodoPedido &p, const char *meio)
{
    return u(antes) + dataCurta(p.inicio) + u(meio) + dataCurta(p.fim);
}

// An empty result means that no seller was chosen. The rows that call this all stop there, unlike
// some rows that go on without a customer or a supplier.
std::optional<QVariantHash> vendedor() { return pontoPesquisarSimples(CadastroSimples::Vendedores); }

// ---- customers ---------------------------------------------------------------------------------

// The seven current-account lists on TfrmRelClientesMovCC.
void mostrarUltCredito(JanelaLancada &j, const char *rotulo = "ULT. CRÉDITO")
{
    // The column's field and its heading are changed together, so that the heading tells what the
    // column shows. The field is the same for every caller; only the heading varies, as in
    // RelCCAtrasados1, which calls it a last payment.
    j.definirCampo(u("RLDBText4"), u("ULTMOVCRED"));
    j.definirTexto(u("RLLabel12"), u(rotulo));
}

// Makes a row that asks for one starting date. The titles are literals and montar is copied into
// the row's function, so both are still there when the menu entry is used, long after this call
// has returned.
LinhaLancador desdeData(const char *entrada, const char *titulo, std::function<void(JanelaLancada &)> montar)
{
    return {entrada, "TfrmRelClientesMovCC", [titulo, montar](Lancamento &l) {
                // A null title becomes a null QString, which leaves the prompt without a title
                // from this row. The pointer has to be tested first, because it can't be turned
                // into text when null.
                const auto d = l.data(Para, titulo ? u(titulo) : QString());
                if (!d)
                    return;
                JanelaLancada &j = l.janela();
                // The window's own changes come first because montar may replace the SQL text, and
                // DI must then go to the text that will run. The period label is also written
                // afterwards, so a montar that set it would be overruled.
                montar(j);
                param(j, "qrPadrao", "DI", d->data);
                j.definirTexto(u("lbPeriodo"), u("DESDE: ") + dataCurta(d->data));
                abrirEVisualizar(j);
            }};
}

// Makes a row for the same window with no question asked. What the query needs has to be set by
// montar itself, as RelCCAtrasados1 does with its date.
LinhaLancador semPrompt(const char *entrada, std::function<void(JanelaLancada &)> montar)
{
    return {entrada, "TfrmRelClientesMovCC", [montar](Lancamento &l) {
                JanelaLancada &j = l.janela();
                montar(j);
                // With no date asked there is no period to print, so the line is emptied and the
                // layout's text for it doesn't appear on the report.
                j.definirTexto(u("lbPeriodo"), QString());
                abrirEVisualizar(j);
            }};
}

// ---- products ----------------------------------------------------------------------------------

// The five stock-position lists on TfrmRelProdSql: a title and the whole SQL text.
LinhaLancador listaProdutos(const char *entrada, const char *titulo, std::function<QString()> sql)
{
    return {entrada, "TfrmRelProdSql", [titulo, sql](Lancamento &l) {
                // The text is asked for before the window is taken, since the function may put a
                // question to the user, as RelProdEstoqueBaixo1 does. The answer is thus known
                // before any window is touched.
                const QString texto = sql();
                JanelaLancada &j = l.janela();
                // A null title leaves the heading of the layout as it is, which is how the general
                // list RelProdLista1 uses it.
                if (titulo)
                    j.definirTexto(u("RLLabel5"), u(titulo));
                j.definirSql(u("qrPadrao"), texto);
                abrirEVisualizar(j);
            }};
}

// The two pickers of TfrmSelGrupo.
LinhaLancador selGrupo(const char *entrada, bool estoqueBaixo, const char *titulo)
{
    // Opens no query here: the row only presets the check box and the heading, then shows the
    // window where the group is picked. The check box is what tells the two uses apart, true for
    // low stock and false for replenishment.
    return {entrada, "TfrmSelGrupo", [estoqueBaixo, titulo](Lancamento &l) {
                JanelaLancada &j = l.janela();
                j.marcar(u("CheckBox1"), estoqueBaixo);
                j.definirTexto(u("GradientGauge1"), u(titulo));
                j.visualizar();
            }};
}

// ---- credit ------------------------------------------------------------------------------------

// The due-by-period lists: header, then the query, then the typed period line.
LinhaLancador contasPeriodo(const char *entrada, const char *janela, const char *sql)
{
    // Only the literal's pointer is captured, so callers must pass text that lives as long as the
    // program, as string literals do. The SQL must name its two dates :DI and :DF, since periodoEm
    // sets exactly those.
    return {entrada, janela, [sql](Lancamento &l) {
                const auto p = l.periodo(Para);
                if (!p)
                    return;
                JanelaLancada &j = l.janela();
                j.definirSql(u("qrPadrao"), u(sql));
                periodoEm(j, "qrPadrao", *p);
                j.abrir(u("qrPadrao"));
                j.definirTexto(u("lbPeriodo"), periodoDigitado("PERIODO: ", *p, " - "));
                j.visualizar();
            }};
}

// The collection lists read while the wait window says so.
void abrirAguardando(JanelaLancada &j)
{
    {
        // The inner block limits the life of the wait window to the opening of the query. It is
        // gone before the preview appears; without the block it would last until the function
        // returned, which is after visualizar.
        AguardeAberto aguarde(u("Aguarde uns instantes..."));
        j.abrir(u("qrPadrao"));
    }
    j.visualizar();
}

// Lists the rows in the order of the report menus. A row is the entry's name, the window's class
// name and the function to run; these names are plain strings, so a misspelt one isn't caught when
// compiling. Rows that need a choice ask before calling l.janela(), so that a cancel leaves no
// window behind, with RelCFe1 as the one that takes it first.
std::vector<LinhaLancador> montarLinhas()
{
    std::vector<LinhaLancador> t;

    // "Relatórios" › "Clientes"
    t.push_back({"RelCliGeral1", "TfrmRelClientes", [](Lancamento &l) {
                     JanelaLancada &j = l.janela();
                     j.definirSql(u("qrPadrao"), linhas({"select * from TBCLIENTES", "Order By NOME"}));
                     abrirEVisualizar(j);
                 }});
    t.push_back({"RelCliBairro1", "TfrmRelClientes",
                 [](Lancamento &l) {
                     // The choice comes from a window of its own, which is why this row also names
                     // TfrmBairros as its last element. Leaving that window without a choice ends
                     // the launch.
                     const auto escolha = escolherLancada(u("TfrmBairros"));
                     if (!escolha)
                         return;
                     JanelaLancada &j = l.janela();
                     const QVariant bairro = campoEscolha(*escolha, u("BAIRRO"));
                     // A chosen row whose neighbourhood is null is a valid choice: it asks for the
                     // customers with none recorded. It needs another SQL text, because comparing
                     // a column with a null parameter matches no row in SQL. That text gets no Br
                     // parameter, so only the other branch sets one.
                     if (bairro.isNull()) {
                         j.definirTexto(u("RLLabel5"), u("RELATÓRIO CLIENTES: BAIRRO NÃO INFORMADO"));
                         usarSlot(j, "qrPadrao", "SQL", S::InsertSQL);
                     } else {
                         usarSlot(j, "qrPadrao", "SQL", S::DeleteSQL);
                         param(j, "qrPadrao", "Br", bairro.toString());
                         j.definirTexto(u("RLLabel5"), u("RELATÓRIO CLIENTES - BAIRRO: ") + bairro.toString());
                     }
                     abrirEVisualizar(j);
                 },
                 "TfrmBairros"});
    // Changes nothing but the date and the period line: the window's own query, labels and column
    // serve this report as they are in the layout.
    t.push_back(desdeData("RelCCSemMovFinanceira1", nullptr, [](JanelaLancada &) {}));
    t.push_back(desdeData("RelCCSemMovCredito1", nullptr, [](JanelaLancada &j) {
        mostrarUltCredito(j);
        usarSlot(j, "qrPadrao", "SQL", S::DeleteSQL);
        j.definirTexto(u("lbRelatorio"), u("RELATÓRIO CLIENTES SEM MOVIMENTAÇÃO DE CRÉDITO"));
    }));
    // Shares column and heading with the list just before it, but takes its query from ModifySQL
    // and gives the prompt a title. DI is set by desdeData in both.
    t.push_back(desdeData("RelCCComMovCredito1", "Desde...", [](JanelaLancada &j) {
        mostrarUltCredito(j);
        usarSlot(j, "qrPadrao", "SQL", S::ModifySQL);
        j.definirTexto(u("lbRelatorio"), u("RELATÓRIO CLIENTES COM MOVIMENTAÇÃO DE CRÉDITO"));
    }));
    t.push_back({"RelCCCreditosPeriodo1", "TfrmRelClientesMovCC", [](Lancamento &l) {
                     const auto p = l.periodo(Para);
                     if (!p)
                         return;
                     JanelaLancada &j = l.janela();
                     mostrarUltCredito(j);
                     // This report comes from the second storage component, SQL2, and needs both
                     // ends of a period, so it can't be made by desdeData, which sets DI alone.
                     usarSlot(j, "qrPadrao", "SQL2", S::DeleteSQL);
                     j.definirTexto(u("lbRelatorio"), u("RELATÓRIO DE CLIENTES COM PAGAMENTO"));
                     periodoEm(j, "qrPadrao", *p);
                     j.definirTexto(u("lbPeriodo"), periodoDatas("DE: ", *p, " ATÉ: "));
                     abrirEVisualizar(j);
                 }});
    // Only the heading of the column changes here; its field stays the one from the layout, unlike
    // the rows that call mostrarUltCredito.
    t.push_back(semPrompt("RelCCDevedores1", [](JanelaLancada &j) {
        j.definirTexto(u("RLLabel12"), u("ULT. MOV"));
        usarSlot(j, "qrPadrao", "SQL", S::InsertSQL);
        j.definirTexto(u("lbRelatorio"), u("RELATÓRIO CLIENTES COM SALDO DEVEDOR"));
    }));
    t.push_back(semPrompt("RelCCNaoDevedores1", [](JanelaLancada &j) {
        j.definirTexto(u("RLLabel12"), u("ULT. MOV"));
        usarSlot(j, "qrPadrao", "SQL", S::RefreshSQL);
        j.definirTexto(u("lbRelatorio"), u("RELATÓRIO DE CLIENTES NÃO DEVEDORES"));
        // The total is hidden after the labels are set and before the preview, for this list only;
        // the list of debtors on the same window keeps it.
        j.ocultar(u("RLDBResult1"));
    }));
    t.push_back(semPrompt("RelCCAtrasados1", [](JanelaLancada &j) {
        mostrarUltCredito(j, "ULT. PAGAMENTO");
        // The same query text as RelCCSemMovCredito1, but the starting date is computed instead of
        // asked.
        usarSlot(j, "qrPadrao", "SQL", S::DeleteSQL);
        j.definirTexto(u("lbRelatorio"), u("RELATÓRIO CLIENTES ATRASADOS"));
        // Thirty calendar days back, not one month: run on 31 March, it gives 1 March. It must
        // come after usarSlot, so that the parameter belongs to the text just put in.
        param(j, "qrPadrao", "DI", Ambiente::hoje().addDays(-30));
    }));
    t.push_back({"RelCCRestos1", "TfrmRelCliRestante", [](Lancamento &l) {
                     const auto p = l.periodo(Para);
                     if (!p)
                         return;
                     JanelaLancada &j = l.janela();
                     // The procedure gives a balance per customer for the period and the where
                     // keeps those with something left; a customer at exactly zero is not listed.
                     j.definirSql(u("qrPadrao"),
                                  linhas({"select * from pc_Restos(:di,:df)", "where resto > 0", "order by nome"}));
                     periodoEm(j, "qrPadrao", *p);
                     j.definirTexto(u("lbPeriodo"), periodoDigitado("NO PERIDO DE ", *p, " A "));
                     abrirEVisualizar(j);
                 }});
    // Runs the same text as RelCliGeral1, every customer by name. The two reports differ only in
    // the window that lays the rows out.
    t.push_back({"RelCCLimites1", "TfrmRelLimites", [](Lancamento &l) {
                     JanelaLancada &j = l.janela();
                     j.definirSql(u("qrPadrao"), linhas({"select * from TBCLIENTES", "Order By NOME"}));
                     abrirEVisualizar(j);
                 }});
    t.push_back({"RelInadimplentes1", "TfrmRelCliIndp", [](Lancamento &l) {
                     JanelaLancada &j = l.janela();
                     j.definirSql(u("qrPadrao"), linhas({"select * from TBCLIENTES", "WHERE SITUACAO = 'INADIMPLENTE'",
                                                         "Order By NOME"}));
                     abrirEVisualizar(j);
                 }});
    // Shares its window with RelInadimplentes1, which leaves the heading alone and writes its
    // query here in the code. This one takes the query from the layout, so it has to change the
    // heading as well.
    t.push_back({"RelNegativados1", "TfrmRelCliIndp", [](Lancamento &l) {
                     JanelaLancada &j = l.janela();
                     usarSlot(j, "qrPadrao", "SQL", S::RefreshSQL);
                     j.definirTexto(u("RLLabel5"), u("RELAÇÃO DE CLIENTES NEGATIVADOS"));
                     abrirEVisualizar(j);
                 }});

    // "Relatórios" › "Produtos"
    t.push_back(listaProdutos("RelProdLista1", nullptr, [] {
        return linhas({"select * from PC_ESTOQUES_GERAL", "ORDER BY DESCRICAO"});
    }));
    // This list and RelProdEmFalta1 split the products at zero: a stock of 1 is listed here, while
    // 0 and -2 are listed there. Move the limit in one and the other must follow.
    t.push_back(listaProdutos("RelProdEmEstoque1", "RELAÇÃO DE PRODTOS EM ESTOQUE", [] {
        return u("select * from PC_ESTOQUES_GERAL WHERE ESTOQUE > 0 ORDER BY DESCRICAO");
    }));
    t.push_back(listaProdutos("RelProdEstoqueBaixo1", "RELAÇÃO DE PRODTOS COM ESTOQUE BAIXO", [] {
        // Yes is the preset answer and keeps items at zero or below. With a minimum of 5, a stock
        // of 3 is listed either way, 0 or -2 only after Yes, and 5 in neither case because the
        // comparison is strict. Any answer other than mrSim counts as No, and the report still
        // comes out.
        const bool zerados = MostrarMensagem(u("Mostrar itens com estoque zerado?"), {}, {}, TipoMensagem::Pergunta,
                                             BotaoPadrao::Sim) == mrSim;
        return zerados ? u("select * from PC_ESTOQUES_GERAL WHERE ESTOQUE < ESTOQUEMIN ORDER BY DESCRICAO")
                       : u("select * from PC_ESTOQUES_GERAL WHERE ESTOQUE < ESTOQUEMIN AND ESTOQUE > 0 ORDER BY "
                           "DESCRICAO");
    }));
    t.push_back(listaProdutos("RelProdEmFalta1", "RELAÇÃO DE PRODTOS EM FALTA", [] {
        return u("select * from PC_ESTOQUES_GERAL WHERE ESTOQUE <= 0 ORDER BY DESCRICAO");
    }));
    // Inactive products come from a source of their own, so the other four lists need no condition
    // to leave them out.
    t.push_back(listaProdutos("RelProdInativos1", "RELAÇÃO DE PRODTOS INATIVOS", [] {
        return u("select * from PC_ESTOQUES_GERAL_INATIVO ORDER BY DESCRICAO");
    }));
    t.push_back({"RelPosicaoEstoque1", "TfrmRelInventario", [](Lancamento &l) { l.janela().visualizar(); }});
    t.push_back({"RelPrecos1", "TfrmRelInventario", [](Lancamento &l) {
                     JanelaLancada &j = l.janela();
                     // The price list is the stock position report with one band hidden. Both use
                     // the query that the window already has, and neither opens it here.
                     j.ocultar(u("RLBand6"));
                     j.visualizar();
                 }});
    t.push_back({"RelInventarioFisico1", "TfrmRelEstoquepreco", [](Lancamento &l) {
                     JanelaLancada &j = l.janela();
                     // The limit includes zero, so an item with no stock still gets a line to be
                     // counted; only negative stock is left out. The report by date, next, wants
                     // more than zero.
                     j.definirSql(u("qrPadrao"), linhas({"select * FROM PC_EST_GERAL_INVENT", "where estoque >=0",
                                                         "ORDER BY DESCRICAO"}));
                     abrirEVisualizar(j);
                 }});
    t.push_back({"RelEstoqueData1", "TfrmRelEstoqueData", [](Lancamento &l) {
                     // The extra text replaces the message for a date that can't be read. An empty
                     // result ends the launch before the window is taken.
                     const auto d = l.data(Para, u("Data do estoque"), {u("A data digitada não é válida")});
                     if (!d)
                         return;
                     JanelaLancada &j = l.janela();
                     j.definirSql(u("qrPadrao"), linhas({"select * FROM PC_ESTOQUES_DATA(:dt)", "where estoque > 0",
                                                         "ORDER BY DESCRICAO"}));
                     param(j, "qrPadrao", "DT", d->data);
                     j.definirTexto(u("RLLabel5"), u("RELATÓRIO DE ESTOQUE EM  ") + dataCurta(d->data));
                     abrirEVisualizar(j);
                 }});
    t.push_back({"RelSelecionarGrupo1", "TfrmRelProdutos", [](Lancamento &l) {
                     // The chosen group gives both the heading, from DESCRICAO, and the filter,
                     // from COD. Without a group there is no report for all of them: the launch
                     // ends.
                     const auto g = l.grupo();
                     if (!g)
                         return;
                     JanelaLancada &j = l.janela();
                     j.definirTexto(u("RLLabel5"), u("RELATÓRIO DE PRODUTOS - GRUPO ") + textoEscolha(*g, u("DESCRICAO")));
                     usarSlot(j, "qrPadrao", "SQL", S::RefreshSQL);
                     param(j, "qrPadrao", "GRP", textoEscolha(*g, u("COD")));
                     abrirEVisualizar(j);
                 }});
    t.push_back({"RelProdMarca1", "TfrmRelProdutosMarca", [](Lancamento &l) {
                     const QString marca = PedirTexto(u("Busca Padrao"), u("Informe a Marca do produto"), QString(),
                                                      u("Corvantel - Pesquisa"));
                     // An empty answer must stop here. Otherwise the parameter would be a lone
                     // "%", which in a LIKE matches every brand that isn't null.
                     if (marca.isEmpty())
                         return;
                     JanelaLancada &j = l.janela();
                     usarSlot(j, "qrPadrao", "SQL", S::ModifySQL);
                     // Typing "abc" gives "ABC%", a LIKE pattern for brands that begin with those
                     // letters. Capitals are needed to match stored text in capitals, since LIKE
                     // tells case apart.
                     param(j, "qrPadrao", "marca", StringCollection.ConverterMaiusculas(marca) + u("%"));
                     abrirEVisualizar(j);
                 }});
    // The two entries open the same picker; the flag and the heading are all that differ.
    t.push_back(selGrupo("RelEstoqueBaixoGrupo1", true, "Produtos com estoque baixo"));
    t.push_back(selGrupo("RelReposicao1", false, "Sugestão de reposição"));
    t.push_back({"RelEntradas1", "TfrmConsEntradas", [](Lancamento &l) {
                     // The supplier is optional: going on without one means all suppliers. Its
                     // code is read at once, and stays empty when there is none. The period is not
                     // optional, and an empty one ends the launch.
                     const auto forn = pontoPesquisarFornecedor();
                     const QString cod = forn ? textoEscolha(*forn, u("COD")) : QString();
                     const auto p = l.periodo(Para);
                     if (!p)
                         return;
                     JanelaLancada &j = l.janela();
                     // The list and its total must cover the same entries, so they are filtered
                     // alike. With a supplier, qrTotal keeps the layout's text, which takes the
                     // code; without one, both get texts that have no VEND parameter, and so none
                     // is set.
                     if (forn) {
                         usarSlot(j, "qrPadrao", "SQL2", S::DeleteSQL);
                         for (const char *c : {"qrPadrao", "qrTotal"}) {
                             periodoEm(j, c, *p);
                             param(j, c, "VEND", cod);
                         }
                     } else {
                         usarSlot(j, "qrPadrao", "SQL2", S::InsertSQL);
                         usarSlot(j, "qrTotal", "SQL2", S::ModifySQL);
                         periodoEm(j, "qrPadrao", *p);
                         periodoEm(j, "qrTotal", *p);
                     }
                     j.abrir(u("qrPadrao"));
                     j.abrir(u("qrTotal"));
                     j.definirTexto(u("Edit1"), forn ? cod : u("TODOS"));
                     j.definirData(u("DateEdit1"), p->inicio);
                     j.definirData(u("DateEdit2"), p->fim);
                     j.visualizar();
                 }});
    t.push_back({"RelPedidos1", "TfrmConsPedidos", [](Lancamento &l) {
                     const auto p = l.periodo(Zero);
                     if (!p) // dates that are no dates: the message was shown, no report
                         return;
                     JanelaLancada &j = l.janela();
                     // Lists the orders in the period whose entregue holds something other than S.
                     // Between takes in both end dates.
                     j.definirSql(u("qrPadrao"), linhas({"select * from TBPEDIDOS", "where data between :DI and :DF",
                                                         "and entregue <> :STATUS"}));
                     periodoEm(j, "qrPadrao", *p);
                     param(j, "qrPadrao", "STATUS", u("S"));
                     j.definirData(u("dtI"), p->inicio);
                     j.definirData(u("dtF"), p->fim);
                     abrirEVisualizar(j);
                 }});
    t.push_back({"RelPrecoSugerido1", "TfrmRelProdutosPercet", [](Lancamento &l) {
                     JanelaLancada &j = l.janela();
                     j.definirSql(u("qrPadrao"), linhas({"select * from TBPRODUTOS", "Order By DESCRICAO"}));
                     abrirEVisualizar(j);
                 }});
    t.push_back({"RelSemBarras1", "TfrmRelBarras", [](Lancamento &l) {
                     JanelaLancada &j = l.janela();
                     j.definirSql(u("qrPadrao"), linhas({"select * from VW_SEMBARRAS", "order by descricao"}));
                     abrirEVisualizar(j);
                 }});
    // Uses the window of RelSemBarras1 with another query and heading. Since the window serves two
    // reports, a change to its layout shows in both.
    t.push_back({"RelSemCusto1", "TfrmRelBarras", [](Lancamento &l) {
                     JanelaLancada &j = l.janela();
                     usarSlot(j, "qrPadrao", "SQL", S::ModifySQL);
                     j.definirTexto(u("RLLabel5"), u("RELAÇÃO DE PRODUTOS SEM PREÇO DE CUSTO"));
                     abrirEVisualizar(j);
                 }});
    t.push_back({"RelSemMargem1", "TfrmRelMargens", [](Lancamento &l) { l.janela().visualizar(); }});

    // "Relatórios" › "Vendas"
    t.push_back({"RelApuracaoMensal1", "TfrmRelCaixaPorMes", [](Lancamento &l) { abrirEVisualizar(l.janela()); }});
    t.push_back({"ManutencaoVendas1", "TfrmConsultaVendas", [](Lancamento &l) {
                     const auto cli = l.cliente();
                     // The period is asked for even when no customer was chosen, because only the
                     // period can end the launch here.
                     const auto p = l.periodo(Para);
                     if (!p)
                         return;
                     JanelaLancada &j = l.janela();
                     // The two texts are replaced together, so that the list and the total keep to
                     // the same customer. Without a customer both stay as the layout has them.
                     if (cli) {
                         usarSlot(j, "qrPadrao", "SQL", S::DeleteSQL);
                         usarSlot(j, "qrTotal", "SQL", S::InsertSQL);
                     }
                     // Without a customer: every customer, under the code of none.
                     const QString cod = cli ? textoEscolha(*cli, u("COD")) : u("00000000");
                     // Both queries get the same four values whichever text they hold, so any text
                     // put in those slots has to accept CLI, DI, DF and TP.
                     for (const char *c : {"qrPadrao", "qrTotal"}) {
                         param(j, c, "CLI", cod);
                         periodoEm(j, c, *p);
                         param(j, c, "TP", u("DINHEIRO"));
                     }
                     abrirEVisualizar(j, {"qrPadrao", "qrTotal"});
                 }});
    t.push_back({"RelVendasProdutos1", "TfrmRelVendasProd", [](Lancamento &l) {
                     const auto p = l.periodo(Zero);
                     if (!p) // dates that are no dates: the message was shown, no report
                         return;
                     JanelaLancada &j = l.janela();
                     j.definirTexto(u("lbPeriodo"), periodoDigitado("PERÍODO: ", *p, " A "));
                     // The window holds the query, with the rule of what counts as sold.
                     periodoEm(j, "qrPadrao", *p);
                     abrirEVisualizar(j);
                 }});
    // Here the customer is required and asked for first: giving none ends the launch before the
    // dates are asked.
    t.push_back({"RelVendasCliente1", "TfrmRelVendasCliente", [](Lancamento &l) {
                     const auto cli = l.cliente();
                     if (!cli)
                         return;
                     const auto p = l.periodo(Para);
                     if (!p)
                         return;
                     JanelaLancada &j = l.janela();
                     const QString cod = textoEscolha(*cli, u("COD"));
                     // The window holds the query, with the rule of which sales count.
                     param(j, "qrPadrao", "CLI", cod);
                     periodoEm(j, "qrPadrao", *p);
                     j.definirTexto(u("lbPeriodo"), periodoDigitado("PERIODO: ", *p, " - "));
                     // The line is built from the chosen record, as "CLIENTE: ", the code, " - "
                     // and the name, and not from the report's rows, so it is right even when the
                     // period has no sales.
                     j.definirTexto(u("lbCliente"), u("CLIENTE: ") + cod + u(" - ") + textoEscolha(*cli, u("NOME")));
                     abrirEVisualizar(j);
                 }});
    t.push_back({"RelFatura1", "TfrmRelFatura", [](Lancamento &l) {
                     const auto cli = l.cliente();
                     if (!cli)
                         return;
                     const auto p = l.periodo(Zero);
                     if (!p) // dates that are no dates: the message was shown, no report
                         return;
                     JanelaLancada &j = l.janela();
                     const QString cod = textoEscolha(*cli, u("COD"));
                     j.definirTexto(u("lbPeriodo"), periodoDigitado("PERÍODO: ", *p, " A "));
                     // Two queries make the invoice: one row for the customer at the head and the
                     // sales of the period below. Both get the same code, and a change of the
                     // filter has to reach both.
                     j.definirSql(u("qrClientes"), linhas({"select *  from TBCLIENTES", "WHERE COD = :CLI"}));
                     param(j, "qrClientes", "CLI", cod);
                     j.definirSql(u("qrDetalhes"),
                                  linhas({"select * from Pc_fatura_vendas(:cli,:di,:df)", "order by data"}));
                     param(j, "qrDetalhes", "CLI", cod);
                     periodoEm(j, "qrDetalhes", *p);
                     abrirEVisualizar(j, {"qrClientes", "qrDetalhes"});
                 }});
    t.push_back({"RelComissoes1", "TfrmConsultaComissoes", [](Lancamento &l) {
                     const auto vd = vendedor();
                     if (!vd)
                         return;
                     const auto p = l.periodo(Para);
                     if (!p)
                         return;
                     JanelaLancada &j = l.janela();
                     const QString cod = textoEscolha(*vd, u("COD"));
                     // The installments query gets the same seller and period as the other two, so
                     // that whatever reads it later works on the same selection.
                     for (const char *c : {"qrPadrao", "qrParcelas", "qrTotal"}) {
                         periodoEm(j, c, *p);
                         param(j, c, "VEND", cod);
                     }
                     j.abrir(u("qrPadrao"));
                     j.abrir(u("qrTotal"));
                     j.definirTexto(u("Edit1"), cod);
                     j.definirTexto(u("Edit2"), textoEscolha(*vd, u("NOME")));
                     j.definirData(u("DateEdit1"), p->inicio);
                     j.definirData(u("DateEdit2"), p->fim);
                     // Calls a routine of the window by its name, so the spelling here has to be
                     // the window's own. It comes after the queries are opened and the boxes
                     // filled, and before the preview, so that the result is ready to be shown.
                     j.chamar(u("calcaulartotal"));
                     j.visualizar();
                 }});
    t.push_back({"RelComissaoProdutos1", "TfrmRelComissaoProdutos", [](Lancamento &l) {
                     const auto vd = vendedor();
                     if (!vd)
                         return;
                     const auto p = l.periodo(Zero);
                     if (!p) // dates that are no dates: the message was shown, no report
                         return;
                     JanelaLancada &j = l.janela();
                     // "order by 2" points at the second column of the select, the summed
                     // quantity, so the best-selling product comes first. A column put in front of
                     // it would change the sort without any error.
                     j.definirSql(u("qrPadrao"),
                                  linhas({"select produto, sum(quantidade),sum(total), sum(VALORCOMISSAO) from vw_comissao",
                                          "where data between :di and :df and vendedor = :VD", "group By produto",
                                          "order by 2 desc"}));
                     periodoEm(j, "qrPadrao", *p);
                     param(j, "qrPadrao", "VD", textoEscolha(*vd, u("COD")));
                     j.abrir(u("qrPadrao"));
                     j.definirTexto(u("lbPeriodo"), dataCurta(p->inicio) + u(" - ") + dataCurta(p->fim));
                     j.definirTexto(u("lbNome"), textoEscolha(*vd, u("NOME")));
                     j.visualizar();
                 }});
    t.push_back({"RelVendasVendedor1", "TfrmRelVendasVendedor", [](Lancamento &l) {
                     const auto p = l.periodo(Para);
                     if (!p)
                         return;
                     JanelaLancada &j = l.janela();
                     j.definirSql(u("qrContas"),
                                  u("select FORMA, VENDEDOR, SUM(VALOR)  from VW_REL_VENDAS_VP Where data between :di "
                                    "and :df AND VENDEDOR = :COD group BY VENDEDOR, FORMA"));
                     periodoEm(j, "qrContas", *p);
                     // The sellers are the outer list, only the active ones, and the sums by
                     // payment form belong to one seller at a time. That is why qrPadrao is opened
                     // before qrContas, although its text is set after it.
                     j.definirSql(u("qrPadrao"),
                                  linhas({"select * from TBVENDEDORES WHERE ATIVO = 'S'", "ORDER BY NOME"}));
                     abrirEVisualizar(j, {"qrPadrao", "qrContas"});
                 }});
    t.push_back({"RelCFe1", "TfrmRelVendasMFE", [](Lancamento &l) {
                     JanelaLancada &j = l.janela(); // made before the prompt, freed unshown on a cancel
                     const auto p = l.periodo(Para);
                     if (!p)
                         return;
                     // The window holds the query, with the rule of which sales count.
                     periodoEm(j, "qrPadrao", *p);
                     j.definirTexto(u("lbPeriodo"), periodoDigitado("PERIODO: ", *p, " - "));
                     abrirEVisualizar(j);
                 }});
    t.push_back({"RelMonofasicos1", "TfrmRelVendasMonofasico", [](Lancamento &l) {
                     const auto p = l.periodo(Zero);
                     if (!p) // dates that are no dates: the message was shown, no report
                         return;
                     JanelaLancada &j = l.janela();
                     j.definirTexto(u("lbPeriodo"), periodoDigitado("PERÍODO: ", *p, " A "));
                     // The window holds the query: only its period is given here.
                     periodoEm(j, "qrPadrao", *p);
                     {
                         // The wait window covers the reading only and closes with the inner
                         // block, before the preview is shown. The steps are those of
                         // abrirAguardando, with a text of its own.
                         AguardeAberto aguarde(u("Preparando o relatório. Aguarde..."));
                         j.abrir(u("qrPadrao"));
                     }
                     j.visualizar();
                 }});

    // "Relatórios" › "Movimentação de Caixa     "
    t.push_back({"RelConsultarCaixa1", "TfrmRelCaixa", [](Lancamento &l) {
                     // The third argument replaces the message for bad dates; the empty second one
                     // leaves the prompt without a title from this row.
                     const auto p = l.periodo(Para, {}, {u("Datas inválidas")});
                     if (!p)
                         return;
                     JanelaLancada &j = l.janela();
                     j.definirTexto(u("RLLabel1"), periodoDatas("PERIODO: ", *p, " a "));
                     // The list and the two sums run over the same table and period. The sums are
                     // separate queries because each counts one kind of entry, CREDITO or DEBITO,
                     // and rows of any other kind appear in the list but in neither sum.
                     j.definirSql(u("qrPadrao"),
                                  linhas({"select * from TBCAIXA", "where data between :di and :df", "ORDER BY DATA"}));
                     j.definirSql(u("qrCredito"), linhas({"select sum(valor) from TBCAIXA",
                                                          "where data between :di and :df and conta = 'CREDITO'"}));
                     j.definirSql(u("qrDebito"), linhas({"select sum(valor) from TBCAIXA",
                                                         "where data between :di and :df and conta = 'DEBITO'"}));
                     for (const char *c : {"qrPadrao", "qrCredito", "qrDebito"})
                         periodoEm(j, c, *p);
                     abrirEVisualizar(j, {"qrPadrao", "qrCredito", "qrDebito"});
                 }});

    // "Relatórios" › "Crediário"
    t.push_back({"RelContasAbertas1", "TfrmRelContasAbertas", [](Lancamento &l) {
                     JanelaLancada &j = l.janela();
                     j.definirSql(u("qrPadrao"), linhas({"select * from PC_REL_CONTAS_ABERTAS", "order by NOME"}));
                     j.abrir(u("qrPadrao"));
                     // The total is a column, GT, of the query itself, so it can be read only once
                     // the query is open. That is why this row opens and previews in separate
                     // steps instead of calling abrirEVisualizar. With no rows to read,
                     // textoTotalCrediario has to cope with a value that is null.
                     j.definirTexto(u("rlblTotal"), textoTotalCrediario(j.valorPrimeiraLinha(u("qrPadrao"), u("GT"))));
                     j.visualizar();
                 }});
    t.push_back({"RelContaCli1", "TfrmRelContaCli", [](Lancamento &l) {
                     const auto cli = l.cliente();
                     if (!cli)
                         return;
                     JanelaLancada &j = l.janela();
                     const QString cod = textoEscolha(*cli, u("COD"));
                     j.definirSql(u("qrPadrao"), linhas({"select * from PCCONTADECLI", "where cli = :CL", "Order By CLI"}));
                     param(j, "qrPadrao", "CL", cod);
                     j.definirSql(u("qrContas"), linhas({"select *  from PCCREDIARIO(:cli,:dt)", "order by VCM"}));
                     // The account and its installments are two queries with the customer under
                     // different names, CL in one and CLI in the other. The second also gets
                     // today's date.
                     param(j, "qrContas", "CLI", cod);
                     param(j, "qrContas", "DT", Ambiente::hoje());
                     abrirEVisualizar(j, {"qrPadrao", "qrContas"});
                 }});
    t.push_back({"RelAtrasados1", "TfrmRelAtrasados", [](Lancamento &l) {
                     const auto cli = l.cliente();
                     JanelaLancada &j = l.janela();
                     // Without a customer the list of all stays as the layout has it and takes no
                     // CLI. The installments query is the same either way, and its date is set
                     // outside the condition.
                     if (cli) {
                         usarSlot(j, "qrPadrao", "sqlPadrao", S::DeleteSQL);
                         param(j, "qrPadrao", "CLI", textoEscolha(*cli, u("COD")));
                     }
                     // Late means due before yesterday's date.
                     param(j, "qrContas", "DT", Ambiente::hoje().addDays(-1));
                     abrirEVisualizar(j, {"qrPadrao", "qrContas"});
                 }});
    t.push_back({"RelAtrasadosPeriodo1", "TfrmRelAtrasados", [](Lancamento &l) {
                     const auto p = l.periodo(Para);
                     if (!p)
                         return;
                     JanelaLancada &j = l.janela();
                     // Both queries take the period: qrPadrao chooses the customers and qrContas
                     // their installments, so limiting one alone would list customers with the
                     // wrong installments.
                     usarSlot(j, "qrContas", "SQL", S::DeleteSQL);
                     periodoEm(j, "qrContas", *p);
                     usarSlot(j, "qrPadrao", "SQL", S::RefreshSQL);
                     periodoEm(j, "qrPadrao", *p);
                     // The installments are held to two conditions, the period and yesterday's
                     // date, so this query needs three parameters. On 10 March the date given is 9
                     // March.
                     param(j, "qrContas", "DT", Ambiente::hoje().addDays(-1));
                     abrirEVisualizar(j, {"qrPadrao", "qrContas"});
                 }});
    // The two reports differ in window and sort order only. The loop's names refer into the list,
    // but the function captures the pointer by value and the literal outlives the list, so the
    // rows stay valid after the loop.
    for (const auto &[entrada, janela, sql] :
         {std::tuple{"RelAtrasadoData1", "TfrmRelAtrasadoData", "select * from PCATRASADOS(:DT)"},
          std::tuple{"RelAtrasadoDataEndereco1", "TfrmRelAtrasadoDataEndereco",
                     "select * from PCATRASADOS(:DT)\nORDER BY BAIRRO, ENDERECO"}}) {
        t.push_back({entrada, janela, [sql](Lancamento &l) {
                         const auto d = l.data(Para, u("Antes de..."));
                         if (!d)
                             return;
                         JanelaLancada &j = l.janela();
                         j.definirSql(u("qrPadrao"), u(sql));
                         param(j, "qrPadrao", "DT", d->data);
                         // The date is added to the text that the label already has, so the
                         // wording of each window's heading stays in its layout and one function
                         // serves both.
                         j.definirTexto(u("RLLabel5"), j.texto(u("RLLabel5")) + u(" ") + dataCurta(d->data));
                         abrirEVisualizar(j);
                     }});
    }
    t.push_back({"RelContasRecebidas1", "TfrmRelContasRecebidas", [](Lancamento &l) {
                     const auto p = l.periodo(Zero);
                     if (!p) // dates that are no dates: the message was shown, no report
                         return;
                     JanelaLancada &j = l.janela();
                     j.definirTexto(u("lbPeriodo"), periodoDigitado("PERÍODO: ", *p, " A "));
                     j.definirSql(u("Query1"),
                                  linhas({"select * from PC_CONTASRECEBIDAS(:DI,:DF)", "order by data, nome"}));
                     periodoEm(j, "Query1", *p);
                     // The query of this window is called Query1, so the list must be given; the
                     // default would ask for qrPadrao.
                     abrirEVisualizar(j, {"Query1"});
                 }});
    t.push_back({"RelContaCliRecebidas1", "TfrmRelContaCliRecebidas", [](Lancamento &l) {
                     const auto cli = l.cliente();
                     if (!cli)
                         return;
                     // Title and message are both replaced for this prompt. The title is put back
                     // right after it, ahead of the test, because the return for an empty date
                     // would skip anything placed below.
                     const auto d = l.data(Zero, u("Informe a data Inicial"),
                                           {u("Atenção"), QString(), u("Informe uma data válida")});
                     // The date prompt gets its own title back, also when the date was refused.
                     FrmInfData->titulo->setText(u(kTituloInformeData));
                     if (!d)
                         return;
                     JanelaLancada &j = l.janela();
                     const QString cod = textoEscolha(*cli, u("COD"));
                     j.definirSql(u("qrPadrao"), linhas({"select * from PCCONTADECLI", "where cli = :CL", "Order By CLI"}));
                     param(j, "qrPadrao", "CL", cod);
                     // The history takes two dates that do different things: DT is today and goes
                     // into the procedure, while DATA is the typed date and keeps only payments
                     // made on that day or later.
                     j.definirSql(u("qrContas"),
                                  linhas({"select *  from PCHISTCRED(:cli,:dt)", "where pgmt >= :data", "order by PGMT"}));
                     param(j, "qrContas", "CLI", cod);
                     param(j, "qrContas", "DT", Ambiente::hoje());
                     param(j, "qrContas", "DATA", d->data);
                     abrirEVisualizar(j, {"qrPadrao", "qrContas"});
                 }});
    for (const auto &[entrada, janela] : {std::pair{"RelTelecobranca1", "TfrmRelTelCobranca"},
                                          std::pair{"RelAtrasadosEndereco1", "TfrmRelTelCobrancaEnd"}}) {
        // The function captures nothing: both reports read the same debtors in the same order, and
        // only the window changes.
        t.push_back({entrada, janela, [](Lancamento &l) {
                         JanelaLancada &j = l.janela();
                         j.definirSql(u("qrPadrao"),
                                      linhas({"select * from PCDEVEDORESTOTAL", "order by BAIRRO, ENDERECO"}));
                         abrirAguardando(j);
                     }});
    }
    t.push_back({"RelCobrancaPeriodo1", "TfrmRelCobrancaPeriodo", [](Lancamento &l) {
                     const auto p = l.periodo(Para);
                     if (!p)
                         return;
                     JanelaLancada &j = l.janela();
                     j.definirSql(u("qrPadrao"),
                                  linhas({"select * from PCDEVEDORESPERIODO(:DI,:DF)", "order by BAIRRO, ENDERECO"}));
                     periodoEm(j, "qrPadrao", *p);
                     // Prints the dates that the query receives, not the typed text. It is set
                     // before abrirAguardando, which goes straight from the opening to the
                     // preview.
                     j.definirTexto(u("lbPeriodo"), periodoDatas("PERÍODO: ", *p, " - "));
                     abrirAguardando(j);
                 }});
    t.push_back({"RelDevedores1", "TfrmRelDevedores", [](Lancamento &l) {
                     const auto d = l.data(Zero, u("Antes de..."));
                     if (!d)
                         return;
                     JanelaLancada &j = l.janela();
                     // A debtor who has paid nothing yet has a null ultPag, which no comparison
                     // would let through, so the null is tested on its own. The date itself
                     // counts: with 10 March given, a last payment on 10 March is listed.
                     j.definirSql(u("qrPadrao"), linhas({"select * from PC_REL_DEVEDORES",
                                                         "where ultPag is null or ultpag <= :data", "order by NOME"}));
                     param(j, "qrPadrao", "DATA", d->data);
                     abrirEVisualizar(j);
                 }});
    t.push_back({"RelDevedoresEndereco1", "TfrmRelDevedoresEndereco", [](Lancamento &l) {
                     const auto p = l.periodo(Zero, u("Período..."));
                     if (!p)
                         return;
                     JanelaLancada &j = l.janela();
                     // The parentheses matter: "and" binds more tightly than "or", so without them
                     // a debtor with no payment would be listed even when the name is null. As it
                     // stands, the name is required in both cases.
                     j.definirSql(u("qrPadrao"),
                                  linhas({"select * from PC_REL_DEVEDORES",
                                          "where (ultPag is null or ultpag between :data and :df) and Nome is not null",
                                          "order by Bairro, Endereco"}));
                     param(j, "qrPadrao", "DATA", p->inicio);
                     param(j, "qrPadrao", "DF", p->fim);
                     abrirEVisualizar(j);
                 }});
    t.push_back(contasPeriodo("RelContasPeriodo1", "TfrmRelContasPeriodo",
                              "select * from PC_REL_CONTAS_PERIODO(:DI,:DF)\nOrder BY VENCIMENTO, NOME"));
    t.push_back(contasPeriodo("RelContasPeriodoVendedor1", "TfrmRelContasPeriodoVendedor",
                              "select * from PC_REL_CONTAS_PERIODO_VDD(:DI,:DF)\nOrder BY VENCIMENTO, NOME"));
    t.push_back({"RelContasPorVendedor1", "TfrmRelContasPorVddor", [](Lancamento &l) {
                     const auto p = l.periodo(Para);
                     if (!p)
                         return;
                     // The period is asked for before the seller here, the other way round from
                     // the commission reports. Either one missing ends the launch.
                     const auto vd = vendedor();
                     if (!vd)
                         return;
                     JanelaLancada &j = l.janela();
                     // The same procedure as RelContasPeriodoVendedor1, cut down to one seller by
                     // the where. The factory contasPeriodo can't make this row because it sets no
                     // parameter besides the two dates.
                     j.definirSql(u("qrPadrao"),
                                  linhas({"select * from PC_REL_CONTAS_PERIODO_VDD(:DI,:DF) WHERE CODVDD = :CODVD",
                                          "Order BY VENCIMENTO, NOME"}));
                     periodoEm(j, "qrPadrao", *p);
                     param(j, "qrPadrao", "CODVD", textoEscolha(*vd, u("COD")));
                     j.abrir(u("qrPadrao"));
                     j.definirTexto(u("lbPeriodo"), periodoDigitado("PERIODO: ", *p, " - "));
                     j.definirTexto(u("rlbVdd"), u("VENDEDOR: ") + textoEscolha(*vd, u("NOME")));
                     j.visualizar();
                 }});
    t.push_back(contasPeriodo("RelJurosPeriodo1", "TfrmReljurosPeriodo",
                              "select * from PC_REL_JUROS_PERIODO(:DI,:DF)\nOrder BY DT, NOME"));
    return t;
}

} // namespace

// Turns the total read from the open accounts query into the line printed on the report. A null
// value, as an empty result may give, prints as a zero total instead of leaving the line out.
QString textoTotalCrediario(const QVariant &gt)
{
    // The Decimal case is tested first because a QVariant holding a custom type gives empty text
    // from toString unless a converter is registered, and the amount would be lost. Other types go
    // through their text, and text that is no number, such as "abc", falls back to Decimal().
    Decimal total;
    if (gt.metaType() == QMetaType::fromType<Decimal>())
        total = gt.value<Decimal>();
    else if (!gt.isNull())
        total = Decimal::deTexto(gt.toString()).value_or(Decimal());
    return QStringLiteral("TOTAL DO CREDIÁRIO: R$ ") + formatarF(total, 10, 2);
}

// Hands out the one table by reference, so callers can keep pointers to its rows for the life of
// the program.
const std::vector<LinhaLancador> &linhasLancadores()
{
    // A static local is built on the first call and only once, even if several threads arrive
    // together. Building it runs no prompt and opens no window: that happens when a row's function
    // is called.
    static const std::vector<LinhaLancador> t = montarLinhas();
    return t;
}
