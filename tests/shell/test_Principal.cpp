/*
 * Drives the main window from creation to shutdown with message boxes and the login answered by
 * script. Principal supplies a temporary program folder and replaces the process-ending hook, so
 * an exit becomes a recorded code and the code after it keeps running. The first tests need no
 * database; Finalizacao and Inicio add one, create the window, and then put a data module in the
 * global dmDados, which a shutdown is expected to leave null. Inicio goes through the start after
 * login by calling FormShow directly, on a fixed clock and with a stand-alone action for the
 * company register. Several globals (ModoPAF, UsarCadProdAnt, NivelAcesso) carry over between
 * tests, so tests preset or restore them.
 */
#include "support/BancoTeste.h"

#include "platform/Ambiente.h"
#include "shell/untDados.h"
#include "shell/untPrincipal.h"
#include "shell/untMenu.h"
#include "shell/untRotinas.h"
#include "shell/untSenha.h"

#include <QDir>
#include <QImage>
#include <QTimer>
#include <QMenuBar>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

// The main window with its hooks held: the process end is recorded, the folders are the test's.
class Principal {
public:
    // With comPastaData false neither candidate folder exists: no "data" is made here, and the
    // "fixa" path is just a name inside the temporary folder. That is how a test gets a window
    // that finds no data.
    explicit Principal(bool comPastaData = true)
    {
        // The static hooks are saved before being replaced, so the destructor can put them back.
        // The test that reads the default of PastaDadosFixa depends on this whatever order the
        // tests run in.
        m_encerrar = TfrmPrincipal::encerrarProcesso;
        m_fixa = TfrmPrincipal::PastaDadosFixa;
        // The lambda holds this object's address, so the object must stay where it is while the
        // hook is installed; copying or moving it would leave the code recorded elsewhere.
        TfrmPrincipal::encerrarProcesso = [this](int codigo) { codigoSaida = codigo; };
        TfrmPrincipal::PastaDadosFixa = pasta.filePath(QStringLiteral("fixa"));
        if (comPastaData)
            QDir(pasta.path()).mkdir(QStringLiteral("data"));
        // This has to come before criar(), because the window looks for its data folder while it
        // is being constructed.
        Ambiente::definirPastaPrograma(pasta.path());
    }
    ~Principal()
    {
        // The window goes first, while the recording hook is still installed, so an exit asked for
        // during its destruction could not end the test run.
        janela.reset();
        TfrmPrincipal::encerrarProcesso = m_encerrar;
        TfrmPrincipal::PastaDadosFixa = m_fixa;
        // The temporary folder is deleted right after this body, so its path must not stay behind
        // as the program folder.
        Ambiente::definirPastaPrograma({});
    }
    // A second call replaces the window, which leaves references from an earlier call dangling.
    TfrmPrincipal &criar()
    {
        janela = std::make_unique<TfrmPrincipal>();
        return *janela;
    }

    // Declared before janela, so the folder is destroyed after the window that works in it.
    QTemporaryDir pasta;
    std::unique_ptr<TfrmPrincipal> janela;
    // Empty means that no exit was requested, which an int starting at 0 could not tell apart from
    // a normal exit with code 0.
    std::optional<int> codigoSaida;

private:
    std::function<void(int)> m_encerrar;
    QString m_fixa;
};

} // namespace

TEST(PastaDados, BesideTheProgramWinsOverTheFixedFolder)
{
    QTemporaryDir t;
    const QString programa = t.filePath(QStringLiteral("programa"));
    const QString fixa = t.filePath(QStringLiteral("fixa"));
    QDir(t.path()).mkdir(QStringLiteral("programa"));
    // The four combinations of the two folders. With both present the one beside the program is
    // expected, and with neither the result is an empty optional, not an empty path.
    struct Caso { bool aoLado, fixa; std::optional<QString> esperado; } casos[] = {
        {true, true, QDir(programa).filePath(QStringLiteral("data"))},
        {true, false, QDir(programa).filePath(QStringLiteral("data"))},
        {false, true, fixa},
        {false, false, std::nullopt},
    };
    for (const auto &c : casos) {
        // Both folders are removed so that a case does not inherit those of the case before. rmdir
        // deletes empty directories only, which is enough here, and its failure on the first turn,
        // when there is nothing to delete, is ignored.
        QDir(programa).rmdir(QStringLiteral("data"));
        QDir(t.path()).rmdir(QStringLiteral("fixa"));
        if (c.aoLado)
            QDir(programa).mkdir(QStringLiteral("data"));
        if (c.fixa)
            QDir(t.path()).mkdir(QStringLiteral("fixa"));
        EXPECT_EQ(localizarPastaDados(programa, fixa), c.esperado) << c.aoLado << c.fixa;
    }
    // Under the folder the program starts in: a fresh install has no fixed folder of its own.
    EXPECT_EQ(TfrmPrincipal::PastaDadosFixa, QDir::current().filePath(QStringLiteral("Data")));
}

TEST(FrmPrincipal, NoDataFolderEndsBeforeAnyConnection)
{
    // The search runs inside the constructor, so criar() alone must produce the message and the
    // exit request. Construction still finishes, because the hook just records the code.
    Principal p(false);
    RoteiroModal mensagens(pontoMostrarMensagem);
    mensagens.semprePadrao(mrCancelar);
    p.criar();
    ASSERT_EQ(mensagens.chamadas().size(), 1u);
    EXPECT_EQ(std::get<0>(mensagens.ultima()), QStringLiteral("Não foi possível localizar a PASTA DATA"));
    EXPECT_EQ(std::get<3>(mensagens.ultima()), TipoMensagem::Informacao);
    // Comparing the optional with 0 also fails when it is empty, so this proves both that an exit
    // was asked for and that its code was zero.
    EXPECT_EQ(p.codigoSaida, 0);
    EXPECT_EQ(dmDados, nullptr);
}

TEST(FrmPrincipal, CreationFindsTheDataFolderAndInstallsTheErrorLog)
{
    Principal p;
    RoteiroModal mensagens(pontoMostrarMensagem); // no message expected
    TfrmPrincipal &f = p.criar();
    EXPECT_FALSE(p.codigoSaida.has_value());
    EXPECT_EQ(f.PastaDados, QDir(p.pasta.path()).filePath(QStringLiteral("data")));
    // The application-wide handler is a member of the window itself, not a copy, so it is valid
    // just as long as the window lives.
    EXPECT_EQ(TAplicacao::tratador(), &f.TratarErros);
    EXPECT_EQ(f.TratarErros.FormAtual, QStringLiteral("Form Principal"));
    EXPECT_EQ(f.TratarErros.ErrorLog, Ambiente::arquivoTrabalho(QStringLiteral("Cvterros.log")));
    EXPECT_TRUE(mensagens.chamadas().empty());
}

TEST(FrmPrincipal, MenusToolBarBadgesAndStatusBar)
{
    Principal p;
    TfrmPrincipal &f = p.criar();
    QStringList menus;
    for (QAction *a : f.menuBar()->actions())
        menus << a->text();
    EXPECT_EQ(menus, (QStringList{QStringLiteral("Principal"), QStringLiteral("Relatórios"),
                                  QStringLiteral("Ferramentas"), QStringLiteral("Sobre")}));

    QStringList legendas;
    // The search is limited to direct children and to names starting with "bt", so tool buttons
    // that Qt may add to the bar do not enter the list. The list follows the order of the
    // children, so the comparison below also fixes the order of the buttons.
    for (QToolButton *b : f.SpeedBar1->findChildren<QToolButton *>(Qt::FindDirectChildrenOnly)) {
        if (b->objectName().startsWith(QLatin1String("bt"))) {
            legendas << b->text();
            EXPECT_EQ(b->size(), QSize(74, 76)) << qPrintable(b->text());
            EXPECT_FALSE(b->icon().isNull()) << qPrintable(b->text());
        }
    }
    EXPECT_EQ(legendas, (QStringList{"Cad. Clientes", "Cad. produtos", "Vendas", "Caixa", "Receber", "Pagar",
                                     "Fornecedores", "Usuários", "Configurar", "Mensagens", "Fechar"}));
    EXPECT_EQ(f.SpeedBar1->height(), 81);

    EXPECT_EQ(f.lbContas->parentWidget(), f.btPagar);
    // The geometry is relative to the button, the badge's parent. A 24 pixel badge on a 74 pixel
    // button starts at x = 50 and ends flush with the right edge.
    EXPECT_EQ(f.lbContas->geometry(), QRect(74 - 24, 0, 24, 13));
    // The window has not been shown yet, so isVisible would be false for everything; isVisibleTo
    // tells whether the badge itself is hidden.
    EXPECT_FALSE(f.lbmsg->isVisibleTo(&f));
    // The message badge lies over its button and would swallow the mouse, so a click on the badge
    // has to arrive as one click of the button.
    QSignalSpy mensagens(f.btMensagens, &QToolButton::clicked);
    QTest::mouseClick(f.lbmsg, Qt::LeftButton);
    EXPECT_EQ(mensagens.count(), 1);

    // The widths add up to 500 + 4 x 115 + 150 + 50 = 1160, more than the 800 the window is
    // resized to below, which forces the cut-off case.
    const int larguras[7] = {500, 115, 115, 115, 115, 150, 50};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(f.painel(i)->width(), larguras[i]) << i;
        // The first five panels are centred and the last two are not.
        EXPECT_EQ(bool(f.painel(i)->alignment() & Qt::AlignHCenter), i < 5) << i;
    }
    // On a screen narrower than the strip the last panels are cut off, never piled up.
    f.resize(800, 600);
    f.show();
    // Panel positions are compared only once the window is on screen, since the layout has not
    // placed the panels before that.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    for (int i = 1; i < 7; ++i)
        EXPECT_GE(f.painel(i)->x(), f.painel(i - 1)->x() + larguras[i - 1]) << i;
    f.definirPainel(2, QStringLiteral("ACESSO: 1"));
    // QStatusBar hides its ordinary widgets while a temporary message is up. The panel must stay
    // visible, so panels added as ordinary widgets would fail here.
    f.StatusBar1->showMessage(QStringLiteral("dica passageira"));
    EXPECT_TRUE(f.painel(2)->isVisibleTo(&f));
    EXPECT_EQ(f.textoPainel(2), QStringLiteral("ACESSO: 1"));
}

TEST(FrmPrincipal, LogoDoubleClickNamesTheUser)
{
    Principal p;
    TfrmPrincipal &f = p.criar();
    // Set after the window exists, so the handler has to read the user code when the double click
    // comes and not keep one from construction.
    CodUsuario = QStringLiteral("00000003");
    RoteiroModal mensagens(pontoMostrarMensagem);
    mensagens.responder(mrCancelar);
    QTest::mouseDClick(f.Image1, Qt::LeftButton);
    ASSERT_EQ(mensagens.chamadas().size(), 1u);
    EXPECT_EQ(std::get<0>(mensagens.ultima()), QStringLiteral("Usuário logado: 00000003"));
    EXPECT_EQ(std::get<3>(mensagens.ultima()), TipoMensagem::Informacao);
}

TEST(FrmPrincipal, AnsweringNaoKeepsTheProgramRunning)
{
    Principal p;
    TfrmPrincipal &f = p.criar();
    f.show();
    RoteiroModal mensagens(pontoMostrarMensagem);
    mensagens.semprePadrao(mrNao);
    // Stays false as long as no release step runs, which shows that the question comes before
    // anything is released.
    bool liberou = false;
    f.liberarAoFinalizar([&] { liberou = true; });

    // close() returns false when the close event is refused. The three routes below must each ask
    // once, hence the three recorded questions.
    EXPECT_FALSE(f.close());          // the title bar's close
    f.btFechar->click();              // the tool bar's "Fechar"
    QAction *sair = f.findChild<QAction *>(QStringLiteral("Sair1"));
    ASSERT_NE(sair, nullptr);
    sair->trigger();                  // the menu's "Sair"
    EXPECT_TRUE(f.isVisible());
    EXPECT_FALSE(p.codigoSaida.has_value());
    EXPECT_FALSE(liberou);
    ASSERT_EQ(mensagens.chamadas().size(), 3u);
    for (const auto &c : mensagens.chamadas()) {
        EXPECT_EQ(std::get<0>(c), QStringLiteral("Finalizando Corvantel+"));
        EXPECT_EQ(std::get<1>(c), QStringLiteral("Confirma?"));
        EXPECT_EQ(std::get<2>(c), QStringLiteral(" "));
        EXPECT_EQ(std::get<3>(c), TipoMensagem::Pergunta);
        // The default button is Sim even though the script answers Não, so the refusal comes from
        // the answer and not from the default.
        EXPECT_EQ(std::get<4>(c), BotaoPadrao::Sim);
    }
}

TEST(FrmPrincipal, VersionIsTheProjectVersion)
{
    // CORVANTEL_VERSAO is a macro that must expand to a string literal, since QStringLiteral
    // accepts nothing else.
    EXPECT_EQ(ObterVersao(), QStringLiteral(CORVANTEL_VERSAO));
    EXPECT_FALSE(ObterVersao().isEmpty());
}

// Adds nothing to the database fixture. Its tests build their own window and data module, because
// they check what the shutdown leaves of them.
class Finalizacao : public BancoTeste {};

TEST_F(Finalizacao, ConfirmedCloseCommitsDisconnectsAndEnds)
{
    escreverConfig();
    Principal p;
    TfrmPrincipal &f = p.criar();
    // The global gets a raw pointer and the test has no delete for it: the shutdown is expected to
    // dispose of the module and leave the global null.
    dmDados = new TdmDados;
    dmDados->BDTrans.iniciar();
    // Left uncommitted on purpose. The value read at the end can only be there if the shutdown
    // committed the main transaction.
    fb::Comando(dmDados->BDTrans, QStringLiteral("UPDATE TBOPCOESGERAIS SET REC_MAIL_ASSUNTO = 'gravado no fim'"))
        .executar();
    QStringList ordem;
    // The two callbacks must run in the order they were registered, "a" before "b".
    f.liberarAoFinalizar([&] { ordem << QStringLiteral("a"); });
    f.liberarAoFinalizar([&] { ordem << QStringLiteral("b"); });

    RoteiroModal mensagens(pontoMostrarMensagem);
    mensagens.responder(mrSim);
    f.close();
    EXPECT_EQ(p.codigoSaida, 0);
    EXPECT_EQ(ordem, (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    EXPECT_EQ(dmDados, nullptr);
    EXPECT_EQ(valor(QStringLiteral("SELECT FIRST 1 REC_MAIL_ASSUNTO FROM TBOPCOESGERAIS")),
              QStringLiteral("gravado no fim"));
}

TEST_F(Finalizacao, FailingCommitStillFreesEverythingAndExitsWithZero)
{
    executar(QStringLiteral("CREATE EXCEPTION E_TESTE_COMMIT 'commit recusado'"));
    // The trigger fires on every commit in this database but raises only where FALHAR is '1'. In a
    // transaction that never set the variable the comparison with null is not true, so the
    // fixture's own commits go through.
    executar(QStringLiteral("CREATE TRIGGER T_TESTE_COMMIT ON TRANSACTION COMMIT AS BEGIN "
                            "IF (RDB$GET_CONTEXT('USER_TRANSACTION', 'FALHAR') = '1') THEN EXCEPTION E_TESTE_COMMIT; "
                            "END"));
    {
        // The trigger does refuse such a commit.
        fb::Transacao t(*db);
        // RDB$SET_CONTEXT is a function, so it needs a select, and fetching the row is what makes
        // it run. The variable belongs to this transaction and ends with it.
        fb::Comando(t, QStringLiteral("SELECT RDB$SET_CONTEXT('USER_TRANSACTION', 'FALHAR', '1') FROM RDB$DATABASE"))
            .executarUmaLinha();
        // Without this check the test could pass with a trigger that never refuses anything, and
        // would then prove nothing about a failing commit.
        EXPECT_THROW(t.commit(), fb::Erro);
    }
    escreverConfig();
    Principal p;
    TfrmPrincipal &f = p.criar();
    dmDados = new TdmDados;
    dmDados->BDTrans.iniciar();
    fb::Comando(dmDados->BDTrans,
                QStringLiteral("SELECT RDB$SET_CONTEXT('USER_TRANSACTION', 'FALHAR', '1') FROM RDB$DATABASE"))
        .executarUmaLinha();
    bool liberou = false;
    f.liberarAoFinalizar([&] { liberou = true; });

    // Calls the shutdown directly. The refused commit must not escape as an exception or stop the
    // later steps, which the release callback, the null dmDados and the exit code confirm.
    f.FinalizarSistema(); // no question
    EXPECT_TRUE(liberou);
    EXPECT_EQ(dmDados, nullptr);
    EXPECT_EQ(p.codigoSaida, 0);
}

// --- The start after login ---------------------------------------------------------------------

TEST(AvisoContas, BadgeTextFromTheCount)
{
    // 99 is the last count written as a number and 100 the first written as "99+"; zero gives an
    // empty text.
    struct Caso { int contas; const char *texto; } casos[] = {
        {0, ""}, {1, "1"}, {99, "99"}, {100, "99+"}, {1500, "99+"},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(textoAvisoContas(c.contas), QString::fromLatin1(c.texto)) << c.contas;
}

namespace {

// Sets up everything the start needs: configuration, options for station '001', the time fixed at
// 20/05/2026 09:30:15, a window and a data module. Tests add companies and bills, then call
// iniciar() and look at the window.
class Inicio : public BancoTeste {
protected:
    void SetUp() override
    {
        BancoTeste::SetUp();
        escreverConfig();
        executar(QStringLiteral("UPDATE OR INSERT INTO TBOPCOES (CAIXA, LEITORFIXO, PORTALIETOR) "
                                "VALUES ('001', 'S', 'COM2') MATCHING (CAIXA)"));
        Ambiente::definirAgora(QDateTime(QDate(2026, 5, 20), QTime(9, 30, 15)));
        principal = std::make_unique<Principal>();
        principal->criar();
        dmDados = new TdmDados;
        // registrarAcao returns the action it replaces, which is kept for TearDown. The
        // replacement counts how often the register opens and, when empresaAoSalvar is set,
        // inserts a company as a user saving the form would.
        m_empresa = registrarAcao(QStringLiteral("TfrmCadEmpresa"), [this] {
            ++aberturasEmpresa;
            if (empresaAoSalvar)
                executar(QStringLiteral("INSERT INTO TB_SPEDF_EMPRESA (NOME_EMPRESA, CNPJ) "
                                        "VALUES ('NOVA LOJA', '11222333000181')"));
        });
    }
    void TearDown() override
    {
        // The replacement action captures this fixture, so it is taken out before anything else is
        // destroyed. The window goes next, then the data module, then the database they use.
        registrarAcao(QStringLiteral("TfrmCadEmpresa"), std::move(m_empresa));
        principal.reset();
        // Some tests run the shutdown, which already leaves dmDados null; deleting null does
        // nothing.
        delete dmDados;
        dmDados = nullptr;
        BancoTeste::TearDown();
    }
    TfrmPrincipal &janela() { return *principal->janela; }
    void empresa(const char *cnpj, const char *nome)
    {
        // The texts are pasted into the statement, so a name containing an apostrophe would break
        // the SQL.
        executar(QStringLiteral("INSERT INTO TB_SPEDF_EMPRESA (NOME_EMPRESA, CNPJ) VALUES ('%1', '%2')")
                     .arg(QString::fromLatin1(nome), QString::fromLatin1(cnpj)));
    }
    void contas(int quantidade, const QDate &vencimento, const char *pago = "N")
    {
        fb::Transacao t(*db);
        fb::Comando c(t, QStringLiteral("INSERT INTO TBCONTASPAGAR (COD, VENCIMENTO, PAGO, VALOR) "
                                        "VALUES (:COD, :VENC, :PAGO, 10)"));
        for (int i = 0; i < quantidade; ++i) {
            // The counter survives between calls, so codes stay unique across several batches in
            // one test: the first bill is 00000001, the next 00000002.
            c.definir(QStringLiteral("COD"), QStringLiteral("%1").arg(++m_cod, 8, 10, QLatin1Char('0')));
            c.definir(QStringLiteral("VENC"), vencimento);
            c.definir(QStringLiteral("PAGO"), QString::fromLatin1(pago));
            c.executar();
        }
        // The count runs in another transaction, so the bills have to be committed before it can
        // see them.
        t.commit();
    }
    // The start with the login accepted; the messages it showed.
    std::vector<std::tuple<QString, QString, QString, TipoMensagem, BotaoPadrao>> iniciar()
    {
        RoteiroModal login(pontoLogin);
        login.responder(true);
        RoteiroModal mensagens(pontoMostrarMensagem);
        mensagens.semprePadrao(mrCancelar);
        janela().FormShow();
        // Returned by value, because the recorder that holds the list is destroyed when this
        // function ends.
        return mensagens.chamadas();
    }

    std::unique_ptr<Principal> principal;
    int aberturasEmpresa = 0;
    bool empresaAoSalvar = false;

private:
    AcaoMenu m_empresa;
    int m_cod = 0;
};

} // namespace

TEST_F(Inicio, StartShowsVersionCompanyAndReadsTheOptions)
{
    empresa("11111111000191", "PRIMEIRA");
    empresa("11222333000181", "LOJA MODELO LTDA");
    executar(QStringLiteral("UPDATE TBOPCOESGERAIS SET PAF = 'N', CAD_PROD_ANT = 'S', FORCAR_CFOP = 'S', "
                            "CFOP_VENDA = '5405', CSOSN_VENDA = '0500', CST_PIS_VENDA = '04', CST_COFINS_VENDA = '06'"));
    // Both globals start at the opposite of what the options ask for, so the checks below cannot
    // pass on values that were already right.
    ModoPAF = true;
    UsarCadProdAnt = false;
    EXPECT_TRUE(iniciar().empty());
    TfrmPrincipal &f = janela();
    EXPECT_EQ(f.windowTitle(), QStringLiteral(".:: Corvantel + :: [ ") + ObterVersao() + QStringLiteral(" ]"));
    EXPECT_EQ(f.textoPainel(4), ObterVersao());
    EXPECT_EQ(f.textoPainel(0), QStringLiteral("11222333000181 - LOJA MODELO LTDA")); // the last row
    EXPECT_EQ(f.LeitorFixo, QStringLiteral("S"));
    EXPECT_EQ(f.PortaLeitor, QStringLiteral("COM2"));
    EXPECT_FALSE(ModoPAF);
    EXPECT_TRUE(UsarCadProdAnt);
    EXPECT_EQ(f.ForcarCFOP, QStringLiteral("S"));
    EXPECT_EQ(f.CFOPVenda, QStringLiteral("5405"));
    EXPECT_EQ(f.CSOSNVenda, QStringLiteral("0500"));
    EXPECT_EQ(f.CSTPisVenda, QStringLiteral("04"));
    EXPECT_EQ(f.CSTCofinsVenda, QStringLiteral("06"));
    EXPECT_FALSE(principal->codigoSaida.has_value());
    UsarCadProdAnt = false;
}

// The fiscal-compliance flag that cannot be read turns the mode off; the start still counts the
// due payables.
TEST_F(Inicio, NullPafLetsTheStartFinish)
{
    empresa("11222333000181", "LOJA MODELO LTDA");
    executar(QStringLiteral("UPDATE TBOPCOESGERAIS SET PAF = NULL"));
    // Unpaid since 1 May, well before the fixed date of 20 May, so both bills count and the badge
    // reads 2.
    contas(2, QDate(2026, 5, 1));
    ModoPAF = true;
    EXPECT_TRUE(iniciar().empty());
    EXPECT_FALSE(ModoPAF);
    EXPECT_EQ(janela().lbContas->text(), QStringLiteral("2"));
    EXPECT_TRUE(janela().tmContasP->isActive());
}

TEST_F(Inicio, UnreadableOptionsTakeTheirDefaults)
{
    empresa("11222333000181", "LOJA MODELO LTDA");
    // One null spoils the pair: the station row still has 'S' for the fixed reader, yet LeitorFixo
    // is expected to be "N" along with an empty port.
    executar(QStringLiteral("UPDATE TBOPCOES SET PORTALIETOR = NULL"));
    // CSOSN_VENDA is the null that interrupts the reading. CFOP_VENDA comes before it and keeps
    // 5101, while FORCAR_CFOP falls back from 'S' to "N" and both CST values become 49.
    executar(QStringLiteral("UPDATE TBOPCOESGERAIS SET FORCAR_CFOP = 'S', CFOP_VENDA = '5101', CSOSN_VENDA = NULL, "
                            "CST_PIS_VENDA = NULL, CAD_PROD_ANT = NULL"));
    UsarCadProdAnt = true;
    const auto mensagens = iniciar();
    ASSERT_EQ(mensagens.size(), 1u);
    EXPECT_EQ(std::get<0>(mensagens[0]), QStringLiteral("ATENÇÃO"));
    EXPECT_EQ(std::get<1>(mensagens[0]), QStringLiteral("Cadastre as opções padrão de tributação nas configurações do sistema"));
    TfrmPrincipal &f = janela();
    EXPECT_EQ(f.LeitorFixo, QStringLiteral("N"));
    EXPECT_EQ(f.PortaLeitor, QString());
    EXPECT_FALSE(UsarCadProdAnt);
    EXPECT_EQ(f.ForcarCFOP, QStringLiteral("N"));
    EXPECT_EQ(f.CFOPVenda, QStringLiteral("5101")); // read before the failure, kept
    EXPECT_EQ(f.CSTPisVenda, QStringLiteral("49"));
    EXPECT_EQ(f.CSTCofinsVenda, QStringLiteral("49"));
}

TEST_F(Inicio, NoCompanyOpensTheRegisterAndEndsWhenNoneIsSaved)
{
    // empresaAoSalvar is false, so the register closes with nothing saved. The start looks again,
    // finds no company, shows the second message and shuts down.
    const auto mensagens = iniciar();
    EXPECT_EQ(aberturasEmpresa, 1);
    ASSERT_EQ(mensagens.size(), 2u);
    EXPECT_EQ(std::get<0>(mensagens[0]), QStringLiteral("Não foi possível localizar o cadastro da empresa"));
    EXPECT_EQ(std::get<1>(mensagens[0]), QStringLiteral("Será necessário realizar esse cadastro para continuar"));
    EXPECT_EQ(std::get<0>(mensagens[1]), QStringLiteral("Não foi possível localizar o cadastro da empresa"));
    EXPECT_EQ(std::get<1>(mensagens[1]), QStringLiteral("O sistema será finalizado"));
    EXPECT_EQ(std::get<3>(mensagens[1]), TipoMensagem::Informacao);
    EXPECT_EQ(principal->codigoSaida, 0);
    EXPECT_EQ(dmDados, nullptr); // the shutdown ran
}

TEST_F(Inicio, CompanySavedInTheRegisterLetsTheStartGoOn)
{
    empresaAoSalvar = true;
    const auto mensagens = iniciar();
    EXPECT_EQ(aberturasEmpresa, 1);
    ASSERT_EQ(mensagens.size(), 1u);
    // The company is read again after the register closes, so the panel shows the row that the
    // action has just inserted.
    EXPECT_EQ(janela().textoPainel(0), QStringLiteral("11222333000181 - NOVA LOJA"));
    EXPECT_FALSE(principal->codigoSaida.has_value());
}

TEST_F(Inicio, AbandonedLoginEndsTheProgramThroughTheShutdownSteps)
{
    // Work pending in the main transaction is committed, not lost, when the login is given up.
    dmDados->BDTrans.iniciar();
    fb::Comando(dmDados->BDTrans, QStringLiteral("UPDATE TBOPCOESGERAIS SET REC_MAIL_ASSUNTO = 'pendente'"))
        .executar();
    RoteiroModal login(pontoLogin);
    login.responder(false);
    RoteiroModal mensagens(pontoMostrarMensagem);
    janela().FormShow();
    EXPECT_EQ(principal->codigoSaida, 0);
    EXPECT_TRUE(mensagens.chamadas().empty());
    EXPECT_EQ(dmDados, nullptr);
    EXPECT_EQ(valor(QStringLiteral("SELECT FIRST 1 REC_MAIL_ASSUNTO FROM TBOPCOESGERAIS")), QStringLiteral("pendente"));
}

TEST_F(Inicio, DueBillsBadge)
{
    struct Caso { int vencidas; const char *texto; } casos[] = {{0, ""}, {1, "1"}, {99, "99"}, {100, "99+"}};
    TfrmPrincipal &f = janela();
    int total = 0;
    for (const Caso &c : casos) {
        // Inserts just the difference from the previous case: 0, 1, 98 and 1 new bills give totals
        // of 0, 1, 99 and 100.
        contas(c.vencidas - total, QDate(2026, 5, 20));
        total = c.vencidas;
        f.AtualizaNotificacaoContas();
        // The tick at the end of the previous turn left the label visible, so from the third case
        // on this also proves that an update hides it again.
        EXPECT_TRUE(f.lbContas->isHidden()) << c.vencidas; // shown by the timer
        EXPECT_EQ(f.tmContasP->isActive(), c.vencidas > 0) << c.vencidas;
        if (c.vencidas > 0) {
            EXPECT_EQ(f.lbContas->text(), QString::fromLatin1(c.texto)) << c.vencidas;
            EXPECT_EQ(f.tmContasP->interval(), 400);
            f.tmContasPTimer();
            EXPECT_FALSE(f.lbContas->isHidden()) << c.vencidas;
        }
    }
}

TEST_F(Inicio, DueDateBoundaryAndPaidBills)
{
    contas(1, QDate(2026, 5, 20));       // due today: counts
    // The due day itself counts. Asking for the 20th finds one bill, for the 21st two and for the
    // 19th none; the January bills never count, because they are marked 'S' and 'E'.
    contas(1, QDate(2026, 5, 21));       // tomorrow: not yet
    contas(1, QDate(2026, 1, 2), "S");   // paid
    contas(1, QDate(2026, 1, 2), "E");   // removed
    EXPECT_EQ(contarContasVencidas(*db, QDate(2026, 5, 20)), 1);
    EXPECT_EQ(contarContasVencidas(*db, QDate(2026, 5, 21)), 2);
    EXPECT_EQ(contarContasVencidas(*db, QDate(2026, 5, 19)), 0);
}

TEST_F(Inicio, LogoFallsBackToTheBitmap)
{
    empresa("11222333000181", "LOJA MODELO LTDA");
    // The picture goes into the database fixture's folder, not into the temporary program folder
    // that Principal owns.
    QDir(pasta.path()).mkdir(QStringLiteral("bin"));
    QImage logo(30, 20, QImage::Format_RGB32);
    logo.fill(Qt::blue);
    ASSERT_TRUE(logo.save(pasta.filePath(QStringLiteral("bin/logo.bmp")), "BMP"));
    iniciar();
    ASSERT_FALSE(janela().Image1->pixmap().isNull());
    EXPECT_EQ(janela().Image1->pixmap().size(), QSize(30, 20));
}

TEST_F(Inicio, ClockShowsDateAndTime)
{
    // The tick is called by hand instead of waiting a second, and the fixed clock makes the text
    // exact.
    janela().tmHoraTimer();
    EXPECT_EQ(janela().textoPainel(5), QStringLiteral("20/05/2026 09:30:15"));
    EXPECT_TRUE(janela().tmHora->isActive());
    EXPECT_EQ(janela().tmHora->interval(), 1000);
}

// The settings window's button reads the taxation again; the menu item does not.
TEST_F(Inicio, ConfigureButtonReloadsTheTaxation)
{
    empresa("11222333000181", "LOJA MODELO LTDA");
    iniciar();
    TfrmPrincipal &f = janela();
    // Establishes the starting value, without which the unchanged 5102 after the menu route below
    // would mean nothing.
    ASSERT_EQ(f.CFOPVenda, QStringLiteral("5102"));
    // Stands in for a user who changes the taxation in the settings window. Both routes run this
    // same action, so any difference afterwards comes from the route.
    const AcaoMenu anterior = registrarAcao(QStringLiteral("TfrmConfig"), [this] {
        executar(QStringLiteral("UPDATE TBOPCOESGERAIS SET CFOP_VENDA = '5101', CST_PIS_VENDA = NULL"));
    });
    const int nivel = NivelAcesso;
    NivelAcesso = 1;
    executarEntrada(QStringLiteral("ConfiguracoesSistema1"));
    EXPECT_EQ(f.CFOPVenda, QStringLiteral("5102"));
    {
        RoteiroModal mensagens(pontoMostrarMensagem); // no warning after the button
        f.btConfigurar->click();
    }
    EXPECT_EQ(f.CFOPVenda, QStringLiteral("5101"));
    EXPECT_EQ(f.CSTPisVenda, QStringLiteral("49"));
    NivelAcesso = nivel;
    registrarAcao(QStringLiteral("TfrmConfig"), anterior);
}

// PCCREDINDPT, run by the start: customers more than INDPT days late become defaulting, and
// defaulting customers who caught up become active again; negative-listed ones stay.
TEST_F(Inicio, DefaultingCustomersFollowTheirLateInstalments)
{
    empresa("11222333000181", "LOJA MODELO LTDA");
    executar(QStringLiteral("UPDATE TBOPCOESGERAIS SET INDPT = 30"));
    // The procedure runs inside the database and does not see the fixed application clock, so the
    // due dates must be counted back from the real day.
    const QDate hoje = QDate::currentDate(); // the database's own date
    // The limit is strict: with INDPT = 30, a customer 31 days late becomes defaulting and one
    // exactly 30 days late stays active. An instalment due today is 0 days late, which brings the
    // fourth customer back to active.
    struct Cliente { const char *cod, *situacao; int diasAtraso; const char *esperada; } clientes[] = {
        {"00000001", "ATIVO", 31, "INADIMPLENTE"},
        {"00000002", "ATIVO", 30, "ATIVO"},
        {"00000003", "NEGATIVADO", 90, "NEGATIVADO"},
        {"00000004", "INADIMPLENTE", 0, "ATIVO"},
        {"00000005", "INADIMPLENTE", 45, "INADIMPLENTE"},
    };
    {
        fb::Transacao t(*db);
        fb::Comando cli(t, QStringLiteral("INSERT INTO TBCLIENTES (COD, NOME, SITUACAO) VALUES (:COD, 'CLIENTE', :SIT)"));
        fb::Comando par(t, QStringLiteral("INSERT INTO TBCREDIARIO (COD, CLIENTE, VALOR, VENCIMENTO, PAGO) "
                                          "VALUES (:COD, :CLI, 10, :VENC, 'N')"));
        for (const Cliente &c : clientes) {
            cli.definir(QStringLiteral("COD"), QString::fromLatin1(c.cod));
            cli.definir(QStringLiteral("SIT"), QString::fromLatin1(c.situacao));
            cli.executar();
            par.definir(QStringLiteral("COD"), QString::fromLatin1(c.cod));
            par.definir(QStringLiteral("CLI"), QString::fromLatin1(c.cod));
            par.definir(QStringLiteral("VENC"), hoje.addDays(-c.diasAtraso));
            par.executar();
        }
        // Customers and instalments are committed together, before the start runs the procedure in
        // a transaction of its own.
        t.commit();
    }
    iniciar();
    for (const Cliente &c : clientes) {
        EXPECT_EQ(valor(QStringLiteral("SELECT SITUACAO FROM TBCLIENTES WHERE COD = '%1'").arg(QString::fromLatin1(c.cod))),
                  QString::fromLatin1(c.esperada))
            << c.cod;
    }
}
