#include "support/BancoTeste.h"

#include "platform/Ambiente.h"
#include "shell/untDados.h"
#include "shell/untPrincipal.h"
#include "shell/untRotinas.h"

#include <QDir>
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
    explicit Principal(bool comPastaData = true)
    {
        m_encerrar = TfrmPrincipal::encerrarProcesso;
        m_fixa = TfrmPrincipal::PastaDadosFixa;
        TfrmPrincipal::encerrarProcesso = [this](int codigo) { codigoSaida = codigo; };
        TfrmPrincipal::PastaDadosFixa = pasta.filePath(QStringLiteral("fixa"));
        if (comPastaData)
            QDir(pasta.path()).mkdir(QStringLiteral("data"));
        Ambiente::definirPastaPrograma(pasta.path());
    }
    ~Principal()
    {
        janela.reset();
        TfrmPrincipal::encerrarProcesso = m_encerrar;
        TfrmPrincipal::PastaDadosFixa = m_fixa;
        Ambiente::definirPastaPrograma({});
    }
    TfrmPrincipal &criar()
    {
        janela = std::make_unique<TfrmPrincipal>();
        return *janela;
    }

    QTemporaryDir pasta;
    std::unique_ptr<TfrmPrincipal> janela;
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
    struct Caso { bool aoLado, fixa; std::optional<QString> esperado; } casos[] = {
        {true, true, QDir(programa).filePath(QStringLiteral("data"))},
        {true, false, QDir(programa).filePath(QStringLiteral("data"))},
        {false, true, fixa},
        {false, false, std::nullopt},
    };
    for (const auto &c : casos) {
        QDir(programa).rmdir(QStringLiteral("data"));
        QDir(t.path()).rmdir(QStringLiteral("fixa"));
        if (c.aoLado)
            QDir(programa).mkdir(QStringLiteral("data"));
        if (c.fixa)
            QDir(t.path()).mkdir(QStringLiteral("fixa"));
        EXPECT_EQ(localizarPastaDados(programa, fixa), c.esperado) << c.aoLado << c.fixa;
    }
    EXPECT_EQ(TfrmPrincipal::PastaDadosFixa, QStringLiteral("/opt/Corvantel/Data"));
}

TEST(FrmPrincipal, NoDataFolderEndsBeforeAnyConnection)
{
    Principal p(false);
    RoteiroModal mensagens(pontoMostrarMensagem);
    mensagens.semprePadrao(mrCancelar);
    p.criar();
    ASSERT_EQ(mensagens.chamadas().size(), 1u);
    EXPECT_EQ(std::get<0>(mensagens.ultima()), QStringLiteral("Não foi possível localizar a PASTA DATA"));
    EXPECT_EQ(std::get<3>(mensagens.ultima()), TipoMensagem::Informacao);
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
    EXPECT_EQ(f.lbContas->geometry(), QRect(74 - 24, 0, 24, 13));
    EXPECT_FALSE(f.lbmsg->isVisibleTo(&f));
    QSignalSpy mensagens(f.btMensagens, &QToolButton::clicked);
    QTest::mouseClick(f.lbmsg, Qt::LeftButton);
    EXPECT_EQ(mensagens.count(), 1);

    const int larguras[7] = {500, 115, 115, 115, 115, 150, 50};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(f.painel(i)->width(), larguras[i]) << i;
        EXPECT_EQ(bool(f.painel(i)->alignment() & Qt::AlignHCenter), i < 5) << i;
    }
    f.definirPainel(2, QStringLiteral("ACESSO: 1"));
    f.StatusBar1->showMessage(QStringLiteral("dica passageira"));
    EXPECT_TRUE(f.painel(2)->isVisibleTo(&f));
    EXPECT_EQ(f.textoPainel(2), QStringLiteral("ACESSO: 1"));
}

TEST(FrmPrincipal, LogoDoubleClickNamesTheUser)
{
    Principal p;
    TfrmPrincipal &f = p.criar();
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
    bool liberou = false;
    f.liberarAoFinalizar([&] { liberou = true; });

    EXPECT_FALSE(f.close());          // the title bar's close
    f.btFechar->click();              // the tool bar's "Fechar"
    EXPECT_TRUE(f.isVisible());
    EXPECT_FALSE(p.codigoSaida.has_value());
    EXPECT_FALSE(liberou);
    ASSERT_EQ(mensagens.chamadas().size(), 2u);
    for (const auto &c : mensagens.chamadas()) {
        EXPECT_EQ(std::get<0>(c), QStringLiteral("Finalizando Corvantel+"));
        EXPECT_EQ(std::get<1>(c), QStringLiteral("Confirma?"));
        EXPECT_EQ(std::get<2>(c), QStringLiteral(" "));
        EXPECT_EQ(std::get<3>(c), TipoMensagem::Pergunta);
        EXPECT_EQ(std::get<4>(c), BotaoPadrao::Sim);
    }
}

TEST(FrmPrincipal, VersionIsTheProjectVersion)
{
    EXPECT_EQ(ObterVersao(), QStringLiteral(CORVANTEL_VERSAO));
    EXPECT_FALSE(ObterVersao().isEmpty());
}

class Finalizacao : public BancoTeste {};

TEST_F(Finalizacao, ConfirmedCloseCommitsDisconnectsAndEnds)
{
    escreverConfig();
    Principal p;
    TfrmPrincipal &f = p.criar();
    dmDados = new TdmDados;
    dmDados->BDTrans.iniciar();
    fb::Comando(dmDados->BDTrans, QStringLiteral("UPDATE TBOPCOESGERAIS SET REC_MAIL_ASSUNTO = 'gravado no fim'"))
        .executar();
    QStringList ordem;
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
    executar(QStringLiteral("CREATE TRIGGER T_TESTE_COMMIT ON TRANSACTION COMMIT AS BEGIN "
                            "IF (RDB$GET_CONTEXT('USER_TRANSACTION', 'FALHAR') = '1') THEN EXCEPTION E_TESTE_COMMIT; "
                            "END"));
    {
        // The trigger does refuse such a commit.
        fb::Transacao t(*db);
        fb::Comando(t, QStringLiteral("SELECT RDB$SET_CONTEXT('USER_TRANSACTION', 'FALHAR', '1') FROM RDB$DATABASE"))
            .executarUmaLinha();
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

    f.FinalizarSistema(); // no question
    EXPECT_TRUE(liberou);
    EXPECT_EQ(dmDados, nullptr);
    EXPECT_EQ(p.codigoSaida, 0);
}
