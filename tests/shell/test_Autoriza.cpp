#include "platform/Ambiente.h"
#include "shell/regras/Usuarios.h"
#include "shell/untAutoriza.h"
#include "shell/untAppException.h"
#include "shell/untRotinas.h"
#include "shell/untGradientGauge.h"
#include "support/BancoTeste.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QLineEdit>
#include <QSet>

class Autoriza : public BancoTeste {
protected:
    void SetUp() override
    {
        BancoTeste::SetUp();
        // ADMIN / ADMIN with LIMITE "S" comes with every installation.
        executar(QStringLiteral("INSERT INTO TBUSER (COD, NOME, ACESSO, SENHA, LIMITE) VALUES ('00000002', 'ANA', 1, 'abc', 'S')"));
        executar(QStringLiteral("INSERT INTO TBUSER (COD, NOME, ACESSO, SENHA, LIMITE) VALUES ('00000003', 'BIA', 2, 'XYZ', 'N')"));
        executar(QStringLiteral("INSERT INTO TBUSER (COD, NOME, ACESSO, SENHA, LIMITE) VALUES ('00000004', 'CAIO', 2, 'DUP', 'N')"));
        executar(QStringLiteral("INSERT INTO TBUSER (COD, NOME, ACESSO, SENHA, LIMITE) VALUES ('00000005', 'DITO', 1, 'DUP', 'S')"));
        executar(QStringLiteral("INSERT INTO TBUSER (COD, NOME, ACESSO, SENHA, LIMITE) VALUES ('00000006', 'EVA', 1, 'Mista', 'S')"));
    }
    // The wrong ones in a row counted for a workstation (or the shop, EstacaoLoja).
    int erradas(const QString &estacao = estacaoSupervisor())
    {
        return linhasDe(QStringLiteral("SELECT ERRADAS FROM TBSENHAS_ERRADAS WHERE ESTACAO = :E"), {{QStringLiteral("E"), estacao}})
            .value(0, QStringLiteral("0"))
            .toInt();
    }
    const QDate hoje{2026, 12, 12};
};

TEST_F(Autoriza, TabelaDeSenhas)
{
    struct Caso {
        const char *nome;
        QString senha;
        int resultado;
        std::optional<QString> aprovador;
    };
    const Caso casos[] = {
        {"senha do ADMIN digitada em minúsculas", QStringLiteral("admin"), 1, QStringLiteral("00000001")},
        {"senha guardada em minúsculas: a busca exata acha", QStringLiteral("abc"), 1, QStringLiteral("00000002")},
        {"minúscula guardada não casa com maiúsculas digitadas", QStringLiteral("ABC"), 2, std::nullopt},
        {"usuário sem LIMITE", QStringLiteral("xyz"), 2, std::nullopt},
        {"senha repetida: o primeiro decide", QStringLiteral("DUP"), 2, std::nullopt},
        {"senha mista só exata", QStringLiteral("Mista"), 1, QStringLiteral("00000006")},
        {"senha mista com outra caixa", QStringLiteral("mista"), 2, std::nullopt},
        {"vazia", QString(), 2, std::nullopt},
        {"desconhecida", QStringLiteral("NADA"), 2, std::nullopt},
        {"mais longa que a coluna SENHA", QStringLiteral("ADMINADMINADMIN"), 2, std::nullopt},
    };
    for (const Caso &c : casos) {
        executar(QStringLiteral("DELETE FROM TBSENHAS_ERRADAS")); // each password on its own, not after a run of wrong ones
        const Autorizacao a = verificarAutorizacao(*db, c.senha, hoje);
        EXPECT_EQ(a.resultado, c.resultado) << c.nome;
        EXPECT_EQ(a.aprovador, c.aprovador) << c.nome;
    }
    // An empty password approves only when some user with LIMITE "S" has one.
    executar(QStringLiteral("INSERT INTO TBUSER (COD, NOME, ACESSO, SENHA, LIMITE) VALUES ('00000007', 'FABIO', 1, '', 'S')"));
    EXPECT_EQ(verificarAutorizacao(*db, QString(), hoje).aprovador, QStringLiteral("00000007"));
}

TEST_F(Autoriza, CodigoDoDia)
{
    const auto codigo = senhaDoDia(*db, hoje);
    ASSERT_TRUE(codigo.has_value());
    ASSERT_EQ(codigo->size(), 4);
    for (const QChar c : *codigo)
        EXPECT_TRUE(c.isDigit());
    EXPECT_EQ(senhaDoDia(*db, hoje), codigo); // the same all day

    const Autorizacao a = verificarAutorizacao(*db, *codigo, hoje);
    EXPECT_TRUE(a.aprovada());
    EXPECT_FALSE(a.aprovador.has_value()); // no user is named

    // A new code every day: yesterday's no longer opens.
    QSet<QString> codigos;
    for (int d = 0; d < 60; ++d)
        codigos.insert(*senhaDoDia(*db, hoje.addDays(-d)));
    EXPECT_GT(codigos.size(), 55);
    const QString ontem = *senhaDoDia(*db, hoje.addDays(-1));
    if (ontem != *codigo) {
        EXPECT_FALSE(verificarAutorizacao(*db, ontem, hoje).aprovada());
    }

    // Each installation has its own secret, so its own codes.
    executar(QStringLiteral("UPDATE TBINSTALACAO SET SEGREDO = '00112233445566778899AABBCCDDEEFF'"));
    const auto outro = senhaDoDia(*db, hoje);
    executar(QStringLiteral("UPDATE TBINSTALACAO SET SEGREDO = '00112233445566778899AABBCCDDEEF0'"));
    EXPECT_NE(senhaDoDia(*db, hoje), outro);

    // Without a secret there is no code at all.
    executar(QStringLiteral("DELETE FROM TBINSTALACAO"));
    EXPECT_FALSE(senhaDoDia(*db, hoje).has_value());
    EXPECT_FALSE(verificarAutorizacao(*db, QString(), hoje).aprovada());
}

TEST_F(Autoriza, JanelaRecusaEFicaAberta)
{
    Ambiente::definirAgora(QDateTime(hoje, QTime(9, 0)));
    RoteiroModal mensagens(pontoMostrarMensagem);
    mensagens.semprePadrao(mrCancelar);
    TfrmAutoriza janela(*db);
    EXPECT_EQ(janela.windowTitle(), QStringLiteral("Tarqo - Autenticação"));
    EXPECT_EQ(janela.GradientGauge1->Text(), QStringLiteral("Autorizar venda sem limite"));

    janela.edSenha->setText(QStringLiteral("xyz"));
    janela.btAutorizarClick();
    ASSERT_EQ(mensagens.chamadas().size(), 1u);
    EXPECT_EQ(std::get<0>(mensagens.ultima()), QStringLiteral("Não autorizado"));
    EXPECT_EQ(std::get<3>(mensagens.ultima()), TipoMensagem::Informacao);
    EXPECT_EQ(janela.result(), 0); // still open

    // The approver is kept for the caller; the logged-in user stays the one stamped everywhere.
    CodUsuario = QStringLiteral("00000001");
    janela.edSenha->setText(QStringLiteral("abc"));
    janela.btAutorizarClick();
    EXPECT_EQ(janela.result(), 1);
    EXPECT_EQ(janela.aprovador(), QStringLiteral("00000002"));
    EXPECT_EQ(CodUsuario, QStringLiteral("00000001"));
    CodUsuario.clear();
    EXPECT_EQ(mensagens.chamadas().size(), 1u);

    janela.show();
    EXPECT_TRUE(janela.edSenha->text().isEmpty()); // emptied on show
    janela.reject();
    EXPECT_EQ(janela.result(), 2);
}

TEST_F(Autoriza, PontoDeEntradaRespondidoPorRoteiro)
{
    RoteiroModal roteiro(pontoPedirAutorizacao);
    roteiro.responder(Autorizacao{1, QStringLiteral("00000002")});
    const Autorizacao a = PedirAutorizacao(QStringLiteral("Autorizar desconto"));
    EXPECT_TRUE(a.aprovada());
    EXPECT_EQ(std::get<0>(roteiro.ultima()), QStringLiteral("Autorizar desconto"));
}

TEST(EsperaSupervisor, CresceComAsErradasAteQuinzeMinutos)
{
    const std::pair<int, int> casos[] = {{0, 0}, {1, 0}, {2, 0}, {3, 30}, {4, 60}, {5, 120}, {7, 480}, {8, 900}, {60, 900}};
    for (const auto &[erradas, segundos] : casos)
        EXPECT_EQ(esperaAposErradas(erradas), segundos) << erradas;
    // The shop as a whole has more free tries, then the same wait.
    EXPECT_EQ(esperaAposErradas(TentativasLivresLoja - 1, TentativasLivresLoja), 0);
    EXPECT_EQ(esperaAposErradas(TentativasLivresLoja, TentativasLivresLoja), 30);
    EXPECT_EQ(esperaAposErradas(TentativasLivresLoja + 1, TentativasLivresLoja), 60);
}

// After a few wrong passwords in a row each try waits longer, the right one included, and every
// refused try is in the error log with the workstation and the user.
TEST_F(Autoriza, SenhasErradasSeguidasEsperamESaoRegistradas)
{
    TAppException log;
    log.ErrorLog = pasta.filePath(QStringLiteral("Cvterros.log"));
    log.ShowExcep = false;
    TAplicacao::instalarTratador(&log);
    CodUsuario = QStringLiteral("00000003");
    const QDateTime inicio(hoje, QTime(10, 0));
    auto tentar = [&](int segundos, const char *senha) {
        Ambiente::definirAgora(inicio.addSecs(segundos));
        return verificarAutorizacao(*db, QString::fromLatin1(senha), hoje);
    };
    struct Passo {
        int segundos;
        const char *senha;
        int resultado;
        int aguardar;
    };
    const Passo passos[] = {
        {0, "1111", 2, 0},   {1, "2222", 2, 0}, {2, "3333", 2, 30}, // the third wrong one starts the wait
        {3, "admin", 2, 29},                                       // even the right one is not tested
        {31, "4444", 2, 1},  {32, "5555", 2, 60},                  // after the wait: tested, wrong, longer
        {92, "admin", 1, 0},                                        // the right one ends the run
        {93, "6666", 2, 0},
    };
    for (const Passo &p : passos) {
        const Autorizacao a = tentar(p.segundos, p.senha);
        EXPECT_EQ(a.resultado, p.resultado) << p.segundos;
        EXPECT_EQ(a.aguardarSegundos, p.aguardar) << p.segundos;
    }
    TAplicacao::instalarTratador(nullptr);
    CodUsuario.clear();
    QFile arquivo(log.ErrorLog);
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    const QString texto = QString::fromUtf8(arquivo.readAll());
    EXPECT_EQ(texto.count(QStringLiteral("Senha de supervisor")), 7);
    EXPECT_EQ(texto.count(QStringLiteral("Usuário: 00000003")), 7);
    EXPECT_EQ(texto.count(QStringLiteral("Estação: ")), 7);
    EXPECT_TRUE(texto.contains(QStringLiteral("3 erradas seguidas; próxima tentativa em 30 s")));
}

// Trying every four-digit code through the check no longer finds the day's code.
TEST_F(Autoriza, TodosOsCodigosNaoAchamOCodigoDoDia)
{
    Ambiente::definirAgora(QDateTime(hoje, QTime(11, 0)));
    const auto codigo = senhaDoDia(*db, hoje);
    ASSERT_TRUE(codigo.has_value());
    // From the code's far side, so that the free tries are not the code itself.
    const int partida = (codigo->toInt() + 5000) % 10000;
    int aprovadas = 0;
    for (int i = 0; i < 10000; ++i) {
        const int n = (partida + i) % 10000;
        aprovadas += verificarAutorizacao(*db, QStringLiteral("%1").arg(n, 4, 10, QChar(u'0')), hoje).aprovada();
    }
    EXPECT_EQ(aprovadas, 0);
    EXPECT_EQ(erradas(), TentativasLivres); // nothing counted while the wait runs
}

// Every window that asks for a password shares the count: the cash-advance twin waits too, and
// says how long.
TEST_F(Autoriza, JanelasDividemAEspera)
{
    Ambiente::definirAgora(QDateTime(hoje, QTime(12, 0)));
    RoteiroModal mensagens(pontoMostrarMensagem);
    mensagens.semprePadrao(mrCancelar);
    TfrmAutoriza vendas(*db);
    for (const char *senha : {"1", "2", "3"}) {
        vendas.edSenha->setText(QString::fromLatin1(senha));
        vendas.btAutorizarClick();
    }
    executar(QStringLiteral("UPDATE TBUSER SET ADIANTAMENTO = 'S' WHERE COD = '00000002'"));
    TfrmAutoriza adiantamento(*db, DireitoSenha::Adiantamento, QStringLiteral("Autorizar adiantamento"));
    adiantamento.edSenha->setText(QStringLiteral("abc"));
    adiantamento.btAutorizarClick();
    EXPECT_EQ(adiantamento.result(), 0); // refused, still open
    EXPECT_EQ(std::get<1>(mensagens.ultima()), QStringLiteral("Muitas senhas erradas seguidas."));
    EXPECT_EQ(std::get<2>(mensagens.ultima()), QStringLiteral("Aguarde 30 segundos para tentar de novo."));
    // Closing during the wait answers 2, as any cancel.
    adiantamento.reject();
    EXPECT_EQ(adiantamento.result(), 2);
    Ambiente::definirAgora(QDateTime(hoje, QTime(12, 0, 30)));
    adiantamento.edSenha->setText(QStringLiteral("abc"));
    adiantamento.btAutorizarClick();
    EXPECT_EQ(adiantamento.result(), 1);
}

// The count lives in the database: a program started again (a new attachment), another cash box
// or any number of workstations gets no free tries back, and the shop as a whole waits too.
TEST_F(Autoriza, EsperaValeParaOutrosProcessosEEstacoes)
{
    const QDateTime inicio(hoje, QTime(14, 0));
    Ambiente::definirAgora(inicio);
    const QString caixa1 = QStringLiteral("001@pc1");
    // Three wrong ones in another process, which then ends.
    db.reset();
    QProcess filho;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("CORVANTEL_FILHO_BANCO"), caminhoPrincipal);
    filho.setProcessEnvironment(ambiente);
    filho.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=Autoriza.DISABLED_TresErradas"),
                                                          QStringLiteral("--gtest_also_run_disabled_tests")});
    ASSERT_TRUE(filho.waitForFinished(120000));
    EXPECT_EQ(filho.exitCode(), 0) << filho.readAll().constData();
    db = novaConexao();
    EXPECT_EQ(erradas(caixa1), 3);

    // The same workstation started again: another process, no state carried over.
    auto reiniciado = novaConexao();
    Autorizacao a = verificarAutorizacao(*reiniciado, QStringLiteral("admin"), hoje, DireitoSenha::Limite, caixa1);
    EXPECT_FALSE(a.aprovada());
    EXPECT_EQ(a.aguardarSegundos, 30);
    EXPECT_EQ(erradas(caixa1), 3);

    // Other workstations each get their own free tries, but only up to the shop's: after that,
    // every workstation waits, a new one included, and the right password is not tested.
    int tentativas = 3;
    for (int n = 2; tentativas < TentativasLivresLoja; ++n) {
        auto outra = novaConexao();
        const QString estacao = QStringLiteral("%1@pc%1").arg(n);
        for (int i = 0; i < TentativasLivres - 1 && tentativas < TentativasLivresLoja; ++i, ++tentativas)
            EXPECT_FALSE(verificarAutorizacao(*outra, QStringLiteral("9999"), hoje, DireitoSenha::Limite, estacao).aprovada());
    }
    EXPECT_EQ(erradas(EstacaoLoja), TentativasLivresLoja);
    auto nova = novaConexao();
    a = verificarAutorizacao(*nova, QStringLiteral("admin"), hoje, DireitoSenha::Limite, QStringLiteral("099@pc99"));
    EXPECT_FALSE(a.aprovada());
    EXPECT_EQ(a.aguardarSegundos, 30);

    // Once the waits are over, the right password on the first workstation clears the counts.
    Ambiente::definirAgora(inicio.addSecs(31));
    EXPECT_TRUE(verificarAutorizacao(*reiniciado, QStringLiteral("admin"), hoje, DireitoSenha::Limite, caixa1).aprovada());
    EXPECT_EQ(erradas(caixa1), 0);
    EXPECT_EQ(erradas(EstacaoLoja), 0);
}

// The other process of the test above: three wrong passwords on workstation 001@pc1.
TEST_F(Autoriza, DISABLED_TresErradas)
{
    const QString banco = qEnvironmentVariable("CORVANTEL_FILHO_BANCO");
    if (banco.isEmpty())
        GTEST_SKIP();
    Ambiente::definirAgora(QDateTime(hoje, QTime(14, 0)));
    fb::Conexao outro(banco);
    for (const char *senha : {"1", "2", "3"})
        EXPECT_FALSE(verificarAutorizacao(outro, QString::fromLatin1(senha), hoje, DireitoSenha::Limite,
                                          QStringLiteral("001@pc1"))
                         .aprovada());
}
