/*
 * Runs the report entries of the menu through executarEntrada and checks what each launcher row
 * asks, queries and prints. In most tests the fixture registers a recording window for every row,
 * so a launcher's calls end up in the shared Gravacao `g` instead of on paper. The prompts a row
 * opens are answered by RoteiroModal scripts, which must exist before the entry is run. The last
 * three tests put real report windows in place of the recorder and look at the previewed document,
 * with rows stored in the test database.
 */
#include "support/janelas/DadosTeste.h"

#include "app/LancadoresRelatorio.h"
#include "app/Programa.h"
#include "credit/untRelContaCli.h"
#include "credit/untRelCrediario.h"
#include "platform/relatorio/Pagina.h"
#include "masterdata/untPesForn.h"
#include "masterdata/untPesSimples.h"
#include "platform/Ambiente.h"
#include "shell/regras/Usuarios.h"
#include "shell/untAguarde.h"
#include "shell/untAppException.h"
#include "shell/untGradientGauge.h"
#include "shell/untInfData.h"
#include "shell/untMenu.h"
#include "shell/untPesCli.h"
#include "shell/untPesGrupo.h"
#include "shell/untRotinas.h"

#include <QFile>
#include <QLineEdit>

#include <gtest/gtest.h>

namespace {

// A report window that writes down what the launcher did to it, in order. Its SQL stores answer
// with the store and slot asked ("SQL.D"), so a test sees which slot a row chose.
struct Gravacao {
    // Keeps the order of creation, SQL changes, openings, calls, preview and release. Captions and
    // parameters go to the hashes below and leave no event.
    QStringList eventos;
    QString classe;
    // Keyed by the query component. A missing key means the launcher left the window's default
    // query alone, which several tests check with contains().
    QHash<QString, QString> sql;
    QHash<QString, QVariant> parametros; // "consulta.NOME"
    // Shared by captions, dates, check marks and bound fields, keyed by component name; a later
    // write to the same key replaces the earlier one.
    QHash<QString, QString> textos;
    // The wait window's text at the moment a query opened. It has to be kept then, because the
    // wait window is hidden again by the time the launcher returns.
    QString aguardeAoAbrir;
    bool visualizada = false;
};

// Stands in for a report window and writes into a Gravacao owned by the fixture, so the recording
// can be read after the launcher has destroyed the window.
class JanelaGravadora : public JanelaLancada {
public:
    JanelaGravadora(Gravacao &g, QString classe, const QVariant &gt) : m_g(g), m_gt(gt)
    {
        // Each new window wipes the recording, so after a run `g` describes that run alone. A
        // launcher that stops early creates no window and leaves the old recording, which is why
        // tests expecting nothing clear `g` by hand first.
        m_g = Gravacao{};
        m_g.classe = std::move(classe);
        m_g.eventos << "criada";
        // A starting caption, because one row reads RLLabel5 and appends its date to it: the
        // result expected below is this text plus " 10/03/2026". The two spaces after "DE" belong
        // to the text compared.
        m_g.textos.insert("RLLabel5", "RELATÓRIO DE  CONTAS ATRASADAS DESDE");
    }
    ~JanelaGravadora() override { m_g.eventos << "liberada"; }

    void definirSql(const QString &c, const QString &sql) override
    {
        m_g.sql.insert(c, sql);
        m_g.eventos << "sql " + c;
    }
    QString textoSlot(const QString &armazem, SlotSql slot) const override
    {
        // Uses the slot's number as an index into "MIDR", so it relies on the order of the SlotSql
        // values: 2 gives "D", and the store "SQL" then answers "SQL.D".
        return armazem + "." + QString("MIDR").at(int(slot));
    }
    void definirParametro(const QString &c, const QString &nome, fb::Comando::Valor v) override
    {
        // Only dates and strings are kept. A value of another type is stored as an invalid
        // QVariant, so the key shows that it was set but not to what.
        QVariant q;
        if (auto *d = std::get_if<QDate>(&v))
            q = *d;
        else if (auto *s = std::get_if<QString>(&v))
            q = *s;
        // The parameter name is put in upper case, so tests look up "qrPadrao.DI" however the
        // launcher spelt it. The component's part keeps its case.
        m_g.parametros.insert(c + "." + nome.toUpper(), q);
    }
    void definirTexto(const QString &c, const QString &t) override { m_g.textos.insert(c, t); }
    QString texto(const QString &c) const override { return m_g.textos.value(c); }
    void definirData(const QString &c, const QDate &d) override { m_g.textos.insert(c, dataCurta(d)); }
    void marcar(const QString &c, bool m) override { m_g.textos.insert(c, m ? "marcado" : "desmarcado"); }
    void ocultar(const QString &c) override { m_g.eventos << "oculta " + c; }
    // The ".campo" suffix keeps the field bound to a component apart from a caption set on the
    // same component.
    void definirCampo(const QString &c, const QString &campo) override { m_g.textos.insert(c + ".campo", campo); }
    void abrir(const QString &c) override
    {
        m_g.eventos << "abre " + c;
        if (frmAguarde && frmAguarde->isVisible())
            m_g.aguardeAoAbrir = frmAguarde->GradientGauge2->Text();
    }
    // Gives the fixture's `gt` whatever query and field are asked. It is held by reference, so a
    // test can change it before each run without registering again.
    QVariant valorPrimeiraLinha(const QString &, const QString &) override { return m_gt; }
    void chamar(const QString &r) override { m_g.eventos << "chama " + r; }
    void visualizar() override
    {
        m_g.visualizada = true;
        m_g.eventos << "visualiza";
    }

private:
    Gravacao &m_g;
    const QVariant &m_gt;
};

class LancadoresRelatorio : public DadosTeste {
protected:
    void SetUp() override
    {
        DadosTeste::SetUp();
        // NivelAcesso is global, so its value is saved here and put back in TearDown.
        m_nivel = NivelAcesso;
        NivelAcesso = 0;
        // Today is 15/03/2026 for the whole fixture; expected dates such as 13/02 and 14/03 are
        // counted from it.
        Ambiente::definirAgora(QDateTime(QDate(2026, 3, 15), QTime(10, 0)));
        for (const LinhaLancador &l : linhasLancadores()) {
            // The class name is copied into a QString that the factory captures by value, since
            // the factory runs long after this loop.
            const QString classe = QString::fromLatin1(l.janela);
            registrarJanelaLancada(classe, [this, classe] { return std::make_unique<JanelaGravadora>(g, classe, gt); });
        }
        // The lambda reads `bairro` when the pick list is asked for, so a test only assigns the
        // member before running the entry.
        registrarSelecaoLancada("TfrmBairros", [this] { return bairro; });
        // Comes after the windows, because a row whose window is not registered does not become
        // ready, as the first test shows.
        registrarLancadores(linhasLancadores());
        criarPromptsDeData();
        // Rows may leave their own title in the prompt, so each test starts from the standard one.
        FrmInfData->titulo->setText(kTituloInformeData);
    }
    void TearDown() override
    {
        // The factories capture `this`, and gtest destroys the fixture after each test. Replacing
        // them and the actions with empty functions keeps a later launch from calling into a dead
        // object.
        for (const LinhaLancador &l : linhasLancadores()) {
            registrarAcao(QString::fromLatin1(l.entrada), {});
            registrarJanelaLancada(QString::fromLatin1(l.janela), {});
        }
        registrarSelecaoLancada("TfrmBairros", {});
        Ambiente::definirAgora({});
        NivelAcesso = m_nivel;
        DadosTeste::TearDown();
    }

    Gravacao g;
    QVariant gt; // GT of the first row of the open-accounts query
    // Empty means the pick list was cancelled. A hash whose BAIRRO is null is an answer all the
    // same: customers with no neighbourhood.
    std::optional<QVariantHash> bairro;
    int m_nivel = 0;
};

} // namespace

// Every row names an entry of the menu whose action is its own name, and opens once its window
// is registered.
TEST_F(LancadoresRelatorio, EveryRowIsAMenuEntryThatOpensWhenItsWindowIsRegistered)
{
    for (const LinhaLancador &l : linhasLancadores()) {
        const EntradaMenu *e = entradaMenu(QString::fromLatin1(l.entrada));
        // ASSERT, not EXPECT, because the next line reads through the pointer.
        ASSERT_TRUE(e) << l.entrada;
        EXPECT_STREQ(e->acao, l.entrada);
        EXPECT_TRUE(acaoPronta(QString::fromLatin1(l.entrada))) << l.entrada;
    }
    // Both the window and the action are emptied first, so an action found ready afterwards could
    // only come from the call to registrarLancadores that follows.
    registrarJanelaLancada("TfrmRelClientes", {});
    registrarAcao("RelCliGeral1", {});
    registrarLancadores(linhasLancadores());
    EXPECT_FALSE(acaoPronta("RelCliGeral1"));
}

TEST_F(LancadoresRelatorio, NeighbourhoodChoosesItsSlotAndTitle)
{
    bairro = QVariantHash{{"BAIRRO", QVariant()}};
    executarEntrada("RelCliBairro1");
    EXPECT_EQ(g.sql.value("qrPadrao"), "SQL.I");
    EXPECT_EQ(g.textos.value("RLLabel5").toStdString(), "RELATÓRIO CLIENTES: BAIRRO NÃO INFORMADO");
    EXPECT_TRUE(g.visualizada);

    bairro = QVariantHash{{"BAIRRO", "CENTRO"}};
    executarEntrada("RelCliBairro1");
    EXPECT_EQ(g.sql.value("qrPadrao"), "SQL.D");
    EXPECT_EQ(g.parametros.value("qrPadrao.BR"), "CENTRO");
    EXPECT_EQ(g.textos.value("RLLabel5"), "RELATÓRIO CLIENTES - BAIRRO: CENTRO");

    // Cleared by hand, since a cancelled pick list creates no window to do it and the events of
    // the previous run would remain.
    g = {};
    bairro.reset();
    executarEntrada("RelCliBairro1");
    EXPECT_TRUE(g.eventos.isEmpty()); // nothing created
}

// The dates a row computes from today (15/03/2026).
TEST_F(LancadoresRelatorio, LateListsCountFromToday)
{
    executarEntrada("RelCCAtrasados1");
    EXPECT_EQ(g.sql.value("qrPadrao"), "SQL.D");
    // Thirty days before 15/03/2026: fifteen lead back to 28/02 and fifteen more to 13/02, as 2026
    // is not a leap year.
    EXPECT_EQ(g.parametros.value("qrPadrao.DI").toDate(), QDate(2026, 2, 13));
    EXPECT_EQ(g.textos.value("lbPeriodo"), "");
    EXPECT_EQ(g.textos.value("RLDBText4.campo"), "ULTMOVCRED");
    EXPECT_EQ(g.textos.value("RLLabel12"), "ULT. PAGAMENTO");

    RoteiroModal clientes(pontoPesquisarCliente);
    // Answers are used in the order queued: the first run of the entry gets the cancelled list,
    // the second gets customer 00000042.
    clientes.responder(std::nullopt);
    clientes.responder(QVariantHash{{"COD", "00000042"}});
    executarEntrada("RelAtrasados1"); // cancelled: every customer, the default query
    EXPECT_FALSE(g.sql.contains("qrPadrao"));
    // The day before today, so the list is valued at 14/03/2026 and not at the fixed date itself.
    EXPECT_EQ(g.parametros.value("qrContas.DT").toDate(), QDate(2026, 3, 14));
    EXPECT_TRUE(g.visualizada);
    executarEntrada("RelAtrasados1");
    // This row takes its text from the store "sqlPadrao", not from "SQL" as the others here do,
    // and only when a customer was picked.
    EXPECT_EQ(g.sql.value("qrPadrao"), "sqlPadrao.D");
    EXPECT_EQ(g.parametros.value("qrPadrao.CLI"), "00000042");
}

// A cancelled "zero" prompt queries 30/12/1899 and labels the report with it, never with the
// texts left in the prompt.
TEST_F(LancadoresRelatorio, CancelledZeroPeriodUsesTheZeroDateForQueryAndLabel)
{
    RoteiroModal periodo(pontoInfPeriodo);
    periodo.semprePadrao(std::nullopt);
    // Plausible dates left in the fields as a trap: a launcher that read them after a cancel would
    // label the report 01/01/2026 instead of 30/12/1899.
    FrmInfPeriodo->MaskEdit1->setText("01/01/2026");
    FrmInfPeriodo->MaskEdit2->setText("31/01/2026");

    executarEntrada("RelPedidos1");
    EXPECT_EQ(g.parametros.value("qrPadrao.DI").toDate(), QDate(1899, 12, 30));
    EXPECT_EQ(g.parametros.value("qrPadrao.DF").toDate(), QDate(1899, 12, 30));
    EXPECT_EQ(g.parametros.value("qrPadrao.STATUS"), "S");
    EXPECT_TRUE(g.visualizada);

    executarEntrada("RelVendasProdutos1");
    EXPECT_EQ(g.parametros.value("qrPadrao.DI").toDate(), QDate(1899, 12, 30));
    EXPECT_EQ(g.textos.value("lbPeriodo"), "PERÍODO: 30/12/1899 A 30/12/1899");

    // A queued answer is used ahead of the standing one, so this run gets real dates although the
    // default is still a cancel.
    periodo.responder(TextosPeriodo{"01/01/2026", "31/01/2026"});
    executarEntrada("RelVendasProdutos1");
    EXPECT_EQ(g.parametros.value("qrPadrao.DF").toDate(), QDate(2026, 1, 31));
    EXPECT_EQ(g.textos.value("lbPeriodo"), "PERÍODO: 01/01/2026 A 31/01/2026");
}

// "abc" becomes the parameter "ABC%", which finds brands beginning with those letters. An empty
// answer must stop the row: with the wildcard added it would be a bare "%", which matches every
// brand.
TEST_F(LancadoresRelatorio, BrandIsUpperCasedWithWildcardAndEmptyStops)
{
    RoteiroModal texto(pontoPedirTexto);
    texto.responder(QString("abc"));
    texto.responder(QString());
    executarEntrada("RelProdMarca1");
    // One prompt for one run; the empty answer stays queued for the second run below.
    ASSERT_EQ(texto.chamadas().size(), 1u);
    EXPECT_EQ(std::get<0>(texto.ultima()), "Busca Padrao");
    EXPECT_EQ(std::get<1>(texto.ultima()), "Informe a Marca do produto");
    EXPECT_EQ(std::get<3>(texto.ultima()), "Corvantel - Pesquisa");
    EXPECT_EQ(g.sql.value("qrPadrao"), "SQL.M");
    EXPECT_EQ(g.parametros.value("qrPadrao.MARCA"), "ABC%");

    g = {};
    executarEntrada("RelProdMarca1");
    EXPECT_TRUE(g.eventos.isEmpty());
}

// The amount is padded on the left to ten characters after "R$ ". 1234,50 has seven, so three
// blanks are added; 12345678,90 has eleven and is printed whole; a null total reads 0,00 behind
// six blanks.
TEST_F(LancadoresRelatorio, CreditTotalIsTenWideAndNeverCut)
{
    const struct {
        QVariant gt;
        const char *esperado;
    } casos[] = {
        {QVariant::fromValue(Decimal::deEscalado(12345, 1)), "TOTAL DO CREDIÁRIO: R$    1234,50"},
        {QVariant::fromValue(Decimal::deEscalado(123456789, 1)), "TOTAL DO CREDIÁRIO: R$ 12345678,90"},
        {QVariant(), "TOTAL DO CREDIÁRIO: R$       0,00"},
    };
    for (const auto &c : casos) {
        // Assigned before the run, because the recorder hands it over when the launcher asks for
        // the first row's value.
        gt = c.gt;
        executarEntrada("RelContasAbertas1");
        EXPECT_EQ(g.textos.value("rlblTotal").toStdString(), c.esperado);
        // The query has to be opened before the preview, as the total printed comes from its first
        // row.
        EXPECT_LT(g.eventos.indexOf("abre qrPadrao"), g.eventos.indexOf("visualiza"));
    }
}

// A date that does not convert: the row's message and nothing after it.
TEST_F(LancadoresRelatorio, InvalidDatesShowTheRowsMessageAndCreateNothing)
{
    RoteiroModal datas(pontoInfData);
    datas.semprePadrao(QString("31/02/2026"));
    RoteiroModal periodos(pontoInfPeriodo);
    // Only the first date is impossible; the second is valid. One bad end is enough to refuse the
    // period.
    periodos.semprePadrao(TextosPeriodo{"31/02/2026", "01/03/2026"});
    RoteiroModal mensagens(pontoMostrarMensagem);
    mensagens.semprePadrao(mrOk);

    const struct {
        const char *entrada;
        QStringList linhas;
    } casos[] = {
        {"RelEstoqueData1", {"A data digitada não é válida", "", ""}},
        {"RelConsultarCaixa1", {"Datas inválidas", "", ""}},
        {"RelCCCreditosPeriodo1", {"As datas digitadas não são datas válidas", "", ""}},
        {"RelContasPeriodo1", {"As datas digitadas não são datas válidas", "", ""}},
        {"RelContasRecebidas1", {"As datas digitadas não são datas válidas", "", ""}},
    };
    for (const auto &c : casos) {
        // Without this, events left by an earlier run could hide whether this row created a
        // window.
        g = {};
        executarEntrada(c.entrada);
        const auto &m = mensagens.ultima();
        // The extra parentheses around the list are needed: the macro would otherwise split its
        // arguments at the commas inside the braces.
        EXPECT_EQ((QStringList{std::get<0>(m), std::get<1>(m), std::get<2>(m)}), c.linhas) << c.entrada;
        EXPECT_EQ(std::get<3>(m), TipoMensagem::Informacao);
        EXPECT_TRUE(g.eventos.isEmpty()) << c.entrada;
    }
    EXPECT_EQ(FrmInfData->titulo->Text(), "Data do estoque"); // set and left there

    // The CF-e list makes its window before the prompt: freed unshown.
    g = {};
    executarEntrada("RelCFe1");
    // Created and released with nothing between them: no SQL set, no query opened, no preview.
    EXPECT_EQ(g.eventos, (QStringList{"criada", "liberada"}));
}

// Titles the prompts keep: "Antes de..." stays for the next launcher that sets none; the received
// accounts by customer puts "Informe a data" back, also after a refused date.
TEST_F(LancadoresRelatorio, PromptTitlesAreSetAndLeftAsEachRowSays)
{
    // Titles are collected inside the answers, while the prompt is being asked, because a row may
    // put another title back before it returns.
    QStringList titulos;
    RoteiroModal datas(pontoInfData);
    datas.responderCom([&](const auto &) {
        titulos << FrmInfData->titulo->Text();
        return std::optional<QString>("10/03/2026");
    });
    datas.responderCom([&](const auto &) {
        titulos << FrmInfData->titulo->Text();
        return std::optional<QString>("01/03/2026");
    });
    executarEntrada("RelAtrasadoData1");
    EXPECT_EQ(g.textos.value("RLLabel5"), "RELATÓRIO DE  CONTAS ATRASADAS DESDE 10/03/2026");
    EXPECT_EQ(g.parametros.value("qrPadrao.DT").toDate(), QDate(2026, 3, 10));
    // This row sets no title of its own, so the prompt still shows the "Antes de..." left by the
    // row run just before. The order of the two runs is what the test depends on.
    executarEntrada("RelCCSemMovFinanceira1");
    EXPECT_EQ(titulos, (QStringList{"Antes de...", "Antes de..."}));
    EXPECT_EQ(g.textos.value("lbPeriodo"), "DESDE: 01/03/2026");
    EXPECT_FALSE(g.sql.contains("qrPadrao")); // the window's default query

    RoteiroModal clientes(pontoPesquisarCliente);
    clientes.semprePadrao(QVariantHash{{"COD", "00000007"}, {"NOME", "MARIA"}});
    RoteiroModal mensagens(pontoMostrarMensagem);
    mensagens.semprePadrao(mrOk);
    datas.responderCom([&](const auto &) {
        titulos << FrmInfData->titulo->Text();
        return std::optional<QString>("99/99/9999");
    });
    // The refused date below must leave this empty; the previous run did create a window.
    g = {};
    executarEntrada("RelContaCliRecebidas1");
    EXPECT_EQ(titulos.last(), "Informe a data Inicial");
    ASSERT_EQ(mensagens.chamadas().size(), 1u);
    EXPECT_EQ(std::get<0>(mensagens.ultima()), "Atenção");
    EXPECT_EQ(std::get<1>(mensagens.ultima()), "");
    EXPECT_EQ(std::get<2>(mensagens.ultima()), "Informe uma data válida");
    EXPECT_EQ(FrmInfData->titulo->Text(), "Informe a data");
    EXPECT_TRUE(g.eventos.isEmpty());

    datas.responder(std::optional<QString>("01/02/2026"));
    executarEntrada("RelContaCliRecebidas1");
    // DATA is the typed start and DT is today, so the query for received accounts covers
    // 01/02/2026 to 15/03/2026.
    EXPECT_EQ(g.parametros.value("qrContas.DATA").toDate(), QDate(2026, 2, 1));
    EXPECT_EQ(g.parametros.value("qrContas.DT").toDate(), QDate(2026, 3, 15));
    EXPECT_EQ(g.parametros.value("qrPadrao.CL"), "00000007");
    EXPECT_EQ(FrmInfData->titulo->Text(), "Informe a data");
}

// The period has a standing answer, so both runs get past it, and only the seller list decides
// whether a window is created.
TEST_F(LancadoresRelatorio, SellerRowsStopOnACancelledPickList)
{
    RoteiroModal periodo(pontoInfPeriodo);
    periodo.semprePadrao(TextosPeriodo{"01/03/2026", "31/03/2026"});
    RoteiroModal vendedores(pontoPesquisarSimples);
    vendedores.responder(std::nullopt);
    // QVariantHash keys are case-sensitive, and the seller's code is given here under "cod", not
    // "COD" as in the customer and supplier answers.
    vendedores.responder(QVariantHash{{"cod", "003"}, {"NOME", "JOAO"}});

    executarEntrada("RelContasPorVendedor1");
    EXPECT_TRUE(g.eventos.isEmpty());
    executarEntrada("RelContasPorVendedor1");
    EXPECT_EQ(g.parametros.value("qrPadrao.CODVD"), "003");
    EXPECT_EQ(g.textos.value("rlbVdd"), "VENDEDOR: JOAO");
    EXPECT_EQ(g.textos.value("lbPeriodo"), "PERIODO: 01/03/2026 - 31/03/2026");
    EXPECT_EQ(std::get<0>(vendedores.ultima()), CadastroSimples::Vendedores);
}

// The row writes the whole query itself instead of taking a slot. "No" adds the condition ESTOQUE
// > 0, "Yes" leaves it out, and the rest of the text is the same.
TEST_F(LancadoresRelatorio, LowStockAnsweredNoLeavesOutZeroStock)
{
    RoteiroModal mensagens(pontoMostrarMensagem);
    mensagens.responder(mrNao);
    mensagens.responder(mrSim);
    executarEntrada("RelProdEstoqueBaixo1");
    EXPECT_EQ(std::get<0>(mensagens.ultima()), "Mostrar itens com estoque zerado?");
    EXPECT_EQ(g.sql.value("qrPadrao"),
              "select * from PC_ESTOQUES_GERAL WHERE ESTOQUE < ESTOQUEMIN AND ESTOQUE > 0 ORDER BY DESCRICAO");
    EXPECT_EQ(g.textos.value("RLLabel5").toStdString(), "RELAÇÃO DE PRODTOS COM ESTOQUE BAIXO");
    executarEntrada("RelProdEstoqueBaixo1");
    EXPECT_EQ(g.sql.value("qrPadrao"), "select * from PC_ESTOQUES_GERAL WHERE ESTOQUE < ESTOQUEMIN ORDER BY DESCRICAO");
}

TEST_F(LancadoresRelatorio, CollectionListReadsUnderTheWaitWindow)
{
    executarEntrada("RelTelecobranca1");
    EXPECT_EQ(g.aguardeAoAbrir, "Aguarde uns instantes...");
    EXPECT_TRUE(g.visualizada);
    // The wait window must be gone once the launcher returns, although it was visible while the
    // query opened.
    EXPECT_FALSE(frmAguarde->isVisible());
}

// A cancelled supplier list means all suppliers here, where a cancelled seller list stops its row.
// The rows and the total have separate queries: for all suppliers both are replaced, for one
// supplier only the rows' query is, and the total receives the code as a parameter.
TEST_F(LancadoresRelatorio, SupplierEntriesAllOrOne)
{
    RoteiroModal periodo(pontoInfPeriodo);
    periodo.semprePadrao(TextosPeriodo{"01/03/2026", "31/03/2026"});
    RoteiroModal fornecedores(pontoPesquisarFornecedor);
    fornecedores.responder(std::nullopt);
    fornecedores.responder(QVariantHash{{"COD", "00000009"}});

    executarEntrada("RelEntradas1");
    EXPECT_EQ(g.sql.value("qrPadrao"), "SQL2.I");
    EXPECT_EQ(g.sql.value("qrTotal"), "SQL2.M");
    EXPECT_EQ(g.textos.value("Edit1"), "TODOS");
    EXPECT_EQ(g.textos.value("DateEdit2"), "31/03/2026");
    executarEntrada("RelEntradas1");
    EXPECT_EQ(g.sql.value("qrPadrao"), "SQL2.D");
    // Holds because the second window started a new recording; the first run did set a text for
    // qrTotal.
    EXPECT_FALSE(g.sql.contains("qrTotal")); // keeps its own text
    EXPECT_EQ(g.parametros.value("qrTotal.VEND"), "00000009");
    EXPECT_EQ(g.textos.value("Edit1"), "00000009");
}

// The default report window on a real database: the rows of the query in the preview; a query
// the database refuses goes to the log and the screen, and the menu goes on.
TEST_F(LancadoresRelatorio, RealReportWindowPreviewsAndReportsDatabaseErrors)
{
    {
        // The block ends the transaction before the launcher runs, and the commit makes the row
        // visible to the report's own reading.
        fb::Transacao t(dmDados->BDCorvantel);
        fb::Comando(t, "insert into TBCLIENTES (COD, NOME) values ('00000001', 'ANA %')").executar();
        t.commit();
    }
    // Replaces the recorder for this class only; registering the rows again follows the swap, as
    // in SetUp.
    registrarJanelaLancada("TfrmRelClientes", [] { return std::make_unique<RelatorioLancado>(); });
    registrarLancadores(linhasLancadores());
    // A shared pointer copied out of the call, so the document can be examined after the preview
    // has returned.
    std::shared_ptr<const rel::Documento> visto;
    RoteiroModal preview(pontoVisualizarRelatorio);
    preview.responderCom([&](const auto &c) {
        visto = std::get<0>(c);
        return 0;
    });
    executarEntrada("RelCliGeral1");
    ASSERT_TRUE(visto);
    EXPECT_GE(visto->paginas(), 1);

    registrarJanelaLancada("TfrmRelContasAbertas", [] { return std::make_unique<RelatorioLancado>(); });
    registrarLancadores(linhasLancadores());
    RoteiroModal mensagens(pontoMostrarMensagem);
    mensagens.semprePadrao(mrOk);
    TAppException log;
    log.ErrorLog = Ambiente::arquivoTrabalho("Cvterros.log");
    log.ShowExcep = false;
    // The application keeps a pointer to this local object, so it is uninstalled right after the
    // run, before an ASSERT can leave the function.
    TAplicacao::instalarTratador(&log);
    {
        // An installed database without the procedure.
        fb::Transacao t(dmDados->BDCorvantel);
        // Dropping the procedure makes the report's query fail inside the database, so the error
        // takes the path a real one would. The commit is needed for the drop to take effect for
        // other transactions.
        fb::Comando(t, "drop procedure PC_REL_CONTAS_ABERTAS").executar();
        t.commit();
    }
    executarEntrada("RelContasAbertas1");
    TAplicacao::instalarTratador(nullptr);
    // Still the single preview from the first report: the failed one must not show an empty
    // document.
    EXPECT_EQ(preview.chamadas().size(), 1u);
    ASSERT_FALSE(mensagens.chamadas().empty());
    EXPECT_EQ(std::get<0>(mensagens.ultima()), "Não foi possível abrir o relatório");
    // The third text carries the database's own error, recognised by the name of the missing
    // procedure. Case is ignored, so the check does not depend on how the name is written there.
    EXPECT_TRUE(std::get<2>(mensagens.ultima()).contains("PC_REL_CONTAS_ABERTAS", Qt::CaseInsensitive))
        << std::get<2>(mensagens.ultima()).toStdString();
    QFile f(log.ErrorLog);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(f.readAll()).contains("PC_REL_CONTAS_ABERTAS", Qt::CaseInsensitive));

    executarEntrada("RelCliGeral1"); // still usable
    EXPECT_EQ(preview.chamadas().size(), 2u);
}

// The customer's open instalments through its launcher row, on the real report window.
TEST_F(LancadoresRelatorio, CustomerAccountRowPreviewsTheRealReport)
{
    {
        fb::Transacao t(dmDados->BDCorvantel);
        fb::Comando(t, "insert into TBCLIENTES (COD, NOME, TIPO) values ('00000042', 'ANA LIMA', 'CREDIARIO')").executar();
        // One unpaid instalment of 100, tied to the customer by CLIENTE; its amount must appear on
        // the page as "100,00".
        fb::Comando(t, "insert into TBCREDIARIO (COD, CLIENTE, DATA, VENCIMENTO, VALOR, PAGO, DOCUMENTO, VALORPRINCIPAL) "
                       "values ('00000001', '00000042', '2026-01-10', '2026-02-10', 100, 'N', '0000001', 100)")
            .executar();
        t.commit();
    }
    registrarJanelaLancada("TfrmRelContaCli", [] { return std::make_unique<TfrmRelContaCli>(); });
    registrarLancadores(linhasLancadores());
    RoteiroModal clientes(pontoPesquisarCliente);
    clientes.responder(QVariantHash{{"COD", "00000042"}, {"NOME", "ANA LIMA"}});
    std::shared_ptr<const rel::Documento> visto;
    RoteiroModal preview(pontoVisualizarRelatorio);
    preview.responderCom([&](const auto &c) {
        visto = std::get<0>(c);
        return 0;
    });
    executarEntrada("RelContaCli1");
    ASSERT_TRUE(visto);
    const rel::Pagina p = visto->pagina(0);
    // filter() keeps texts that merely contain the name, so the check holds whether the name
    // stands alone or follows a label. On failure the page's texts are printed.
    EXPECT_TRUE(p.encontrar("ANA LIMA") || !p.textos().filter("ANA LIMA").isEmpty()) << p.textos().join('|').toStdString();
    EXPECT_FALSE(p.textos().filter("100,00").isEmpty()) << p.textos().join('|').toStdString();
}

// The overdue report through its row: a cancelled pick list lists every debtor, valued at yesterday.
TEST_F(LancadoresRelatorio, OverdueRowWithCancelledPickListPrintsEveryDebtor)
{
    {
        fb::Transacao t(dmDados->BDCorvantel);
        fb::Comando(t, "insert into TBCLIENTES (COD, NOME) values ('00000042', 'ANA LIMA')").executar();
        fb::Comando(t, "insert into TBCLIENTES (COD, NOME) values ('00000043', 'BIA')").executar();
        // Due dates count from the server's current_date: ANA LIMA's is ten days back and BIA's is
        // yesterday, so both count as past due today.
        fb::Comando(t, "insert into TBCREDIARIO (COD, CLIENTE, DATA, VENCIMENTO, VALOR, PAGO, DOCUMENTO) "
                       "values ('00000001', '00000042', current_date - 40, current_date - 10, 100, 'N', 'CREDIARIO')")
            .executar();
        fb::Comando(t, "insert into TBCREDIARIO (COD, CLIENTE, DATA, VENCIMENTO, VALOR, PAGO, DOCUMENTO) "
                       "values ('00000002', '00000043', current_date - 40, current_date - 1, 50, 'N', 'CREDIARIO')")
            .executar();
        t.commit();
    }
    // Removes the fixture's fixed date. With the application at 15/03/2026 and the rows dated from
    // the server's real day, the days late would not agree.
    Ambiente::definirAgora({});
    registrarJanelaLancada("TfrmRelAtrasados", [] { return std::make_unique<TfrmRelAtrasados>(); });
    registrarLancadores(linhasLancadores());
    RoteiroModal clientes(pontoPesquisarCliente);
    // Cancelling the pick list asks for all customers, so the page would show BIA too if she
    // counted as late.
    clientes.responder(std::nullopt);
    std::shared_ptr<const rel::Documento> visto;
    RoteiroModal preview(pontoVisualizarRelatorio);
    preview.responderCom([&](const auto &c) {
        visto = std::get<0>(c);
        return 0;
    });
    executarEntrada("RelAtrasados1");
    ASSERT_TRUE(visto);
    const QStringList t = visto->pagina(0).textos();
    EXPECT_TRUE(t.contains("ANA LIMA")) << t.join('|').toStdString();
    // Valued at yesterday, an instalment due ten days ago is nine days late, printed with two
    // digits.
    EXPECT_TRUE(t.contains("09 Dias"));
    EXPECT_FALSE(t.contains("BIA")); // due yesterday: not late at yesterday
}
