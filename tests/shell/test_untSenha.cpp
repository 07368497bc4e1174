/*
 * Drives the login window from the typed name and password to what a login leaves behind: the
 * globals CodUsuario, NivelAcesso and PermiteComissao, the two status panels and the user name in
 * the error log. A refused login keeps the window unaccepted and CodUsuario empty. The fixture
 * adds its own users beside the ADMIN already in the database and collects the panel texts in a
 * map. Message boxes and the prompt for a new password are answered by RoteiroModal scripts, which
 * must be in place before the login is tried.
 */
#include "shell/regras/Usuarios.h"
#include "shell/untDados.h"
#include "shell/untRotinas.h"
#include "shell/untSenha.h"
#include "shell/untAppException.h"
#include "support/BancoTeste.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

class LoginTeste : public BancoTeste {
protected:
    void SetUp() override
    {
        BancoTeste::SetUp();
        escreverConfig();
        dmDados = new TdmDados;
        // MARIA has no value in ERP and may log in; CAIXA1 below has 'N' there and is refused even
        // with the right password.
        executar(QStringLiteral("INSERT INTO TBUSER (COD, NOME, ACESSO, SENHA, ERP, COMISSAO) VALUES "
                                "('00000002', 'MARIA', 2, 'SEGREDO', NULL, 'S')"));
        executar(QStringLiteral("INSERT INTO TBUSER (COD, NOME, ACESSO, SENHA, ERP) VALUES "
                                "('00000003', 'CAIXA1', 3, '123', 'N')"));
        // Stands in for the status bar and keeps the last text written to each panel.
        escreverStatus = [this](int painel, const QString &texto) { paineis[painel] = texto; };
        // The login values are globals that outlive a test, so each test starts from an empty
        // session.
        aplicarSessao({});
    }
    void TearDown() override
    {
        // The function captures this fixture; left in place, a later call would write into a
        // destroyed map.
        escreverStatus = nullptr;
        delete dmDados;
        dmDados = nullptr;
        BancoTeste::TearDown();
    }
    // Types as a person would: the edits turn it upper case.
    void digitar(TfrmSenha &j, const QString &nome, const QString &senha)
    {
        // Both fields are emptied first, because keyClicks adds to the text already there.
        j.Edit1->clear();
        j.Edit2->clear();
        QTest::keyClicks(j.Edit1, nome);
        QTest::keyClicks(j.Edit2, senha);
    }
    QMap<int, QString> paineis;
};

} // namespace

TEST_F(LoginTeste, RecusasComAsMensagensDaJanela)
{
    // linhas are the three lines of the message. limpa tells whether the name is cleared
    // afterwards: an unknown name or a wrong password leaves it there to be corrected, while a
    // user not allowed in this program is wiped from the window.
    struct Caso { const char *nome; const char *senha; QStringList linhas; bool limpa; };
    const Caso casos[] = {
        {"ninguem", "x", {QStringLiteral("Usuário nao cadastrado"), {}, {}}, false},
        {"maria", "errada", {QStringLiteral("Senha Incorreta"), {}, {}}, false},
        {"caixa1", "123",
         {QStringLiteral("Atenção"), QStringLiteral("Acesso não autorizado"), QStringLiteral("Usuário válido apenas para Tarqo")},
         true},
    };
    for (const Caso &c : casos) {
        TfrmSenha janela;
        RoteiroModal mensagens(pontoMostrarMensagem);
        mensagens.responder(mrCancelar);
        digitar(janela, QString::fromLatin1(c.nome), QString::fromLatin1(c.senha));
        janela.Identificar();
        ASSERT_EQ(mensagens.chamadas().size(), 1u) << c.nome;
        const auto &m = mensagens.ultima();
        EXPECT_EQ((QStringList{std::get<0>(m), std::get<1>(m), std::get<2>(m)}), c.linhas) << c.nome;
        EXPECT_EQ(std::get<3>(m), TipoMensagem::Informacao);
        EXPECT_FALSE(janela.aceito());
        EXPECT_EQ(janela.Edit1->text().isEmpty(), c.limpa) << c.nome;
        // Whatever the reason for the refusal, no part of a session may have been set.
        EXPECT_EQ(NivelAcesso, 0);
        EXPECT_TRUE(CodUsuario.isEmpty());
    }
}

TEST_F(LoginTeste, SucessoDefineOsValoresDoLoginEOsPaineis)
{
    TfrmSenha janela;
    digitar(janela, QStringLiteral("maria"), QStringLiteral("segredo")); // typed in lower case
    EXPECT_EQ(janela.Edit1->text(), QStringLiteral("MARIA"));
    janela.Identificar();
    EXPECT_TRUE(janela.aceito());
    // These values come from MARIA's row in SetUp: ACESSO 2, COMISSAO S and COD 00000002.
    EXPECT_EQ(NivelAcesso, 2);
    EXPECT_EQ(PermiteComissao, QStringLiteral("S"));
    EXPECT_EQ(CodUsuario, QStringLiteral("00000002"));
    EXPECT_EQ(paineis.value(1), QStringLiteral("MARIA"));
    EXPECT_EQ(paineis.value(2), QStringLiteral("ACESSO: 2"));
}

// A user without a level: panel 1 is written, the error goes to the log, the window stays open.
TEST_F(LoginTeste, SemNivelVaiParaOLogEAJanelaFica)
{
    executar(QStringLiteral("INSERT INTO TBUSER (COD, NOME, ACESSO, SENHA) VALUES ('00000004', 'SEMNIVEL', NULL, 'X')"));
    TAppException log;
    log.ErrorLog = pasta.filePath(QStringLiteral("Cvterros.log"));
    // The error goes to the file alone; a message on the screen would hold up the test.
    log.ShowExcep = false;
    TAplicacao::instalarTratador(&log);
    TfrmSenha janela;
    janela.show();
    digitar(janela, QStringLiteral("semnivel"), QStringLiteral("x"));
    // Goes through the button instead of calling Identificar(), so that the error reaches the
    // installed handler, as it would for a user, and not the test itself.
    QTest::mouseClick(janela.btIdentificar, Qt::LeftButton);
    // Taken out before the checks, since the handler is a local object and a failed ASSERT leaves
    // the function at once.
    TAplicacao::instalarTratador(nullptr);
    EXPECT_TRUE(janela.isVisible());
    EXPECT_FALSE(janela.aceito());
    EXPECT_EQ(paineis.value(1), QStringLiteral("SEMNIVEL"));
    // Panel 2 would show the level, so the login stops between the two panels, before CodUsuario
    // is set.
    EXPECT_FALSE(paineis.contains(2));
    EXPECT_TRUE(CodUsuario.isEmpty());
    QFile f(log.ErrorLog);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().contains("Mensagem: O usuário SEMNIVEL não tem nível de acesso definido.\r\n"));
}

TEST_F(LoginTeste, DesistirNaoAceita)
{
    TfrmSenha janela;
    janela.show();
    // Escape closes the window without accepting it, which is how a caller can tell giving up from
    // a login.
    QTest::keyClick(&janela, Qt::Key_Escape);
    EXPECT_FALSE(janela.aceito());
    EXPECT_FALSE(janela.isVisible());
}

TEST_F(LoginTeste, EnterPassaParaOProximoCampo)
{
    TfrmSenha janela;
    janela.show();
    janela.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&janela));
    janela.Edit1->setFocus();
    QTest::keyClick(janela.Edit1, Qt::Key_Return);
    EXPECT_TRUE(janela.Edit2->hasFocus());
    // Enter in the name field only moves on; it must not try to log in with an empty password.
    EXPECT_FALSE(janela.aceito());
}

TEST_F(LoginTeste, EnterSoNoTecladoIdentifica)
{
    // Name, Enter, password, Enter: identified, and the error log names who logged in.
    TAppException log;
    // A name that no user here has, so the checks can tell a refused login, which leaves it alone,
    // from an accepted one, which replaces it with MARIA.
    log.UserName = QStringLiteral("Corvantel");
    TAplicacao::instalarTratador(&log);
    TfrmSenha janela;
    janela.show();
    janela.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&janela));
    janela.Edit1->setFocus();
    QTest::keyClicks(janela.Edit1, QStringLiteral("maria"));
    QTest::keyClick(janela.Edit1, Qt::Key_Return);
    {
        // A wrong password is said at the first Enter, the focus staying on it.
        RoteiroModal mensagens(pontoMostrarMensagem);
        // This script lives only inside the braces, for the one refusal expected; the good login
        // after them should show no message.
        mensagens.responder(mrCancelar);
        QTest::keyClicks(janela.Edit2, QStringLiteral("errada"));
        QTest::keyClick(janela.Edit2, Qt::Key_Return);
        ASSERT_EQ(mensagens.chamadas().size(), 1u);
        EXPECT_EQ(std::get<0>(mensagens.ultima()), QStringLiteral("Senha Incorreta"));
        EXPECT_TRUE(janela.Edit2->hasFocus());
    }
    EXPECT_EQ(log.UserName, QStringLiteral("Corvantel"));
    // The wrong password is still in the field, and the new keys must not be added to it.
    janela.Edit2->clear();
    QTest::keyClicks(janela.Edit2, QStringLiteral("segredo"));
    QTest::keyClick(janela.Edit2, Qt::Key_Return);
    TAplicacao::instalarTratador(nullptr);
    EXPECT_TRUE(janela.aceito());
    EXPECT_EQ(CodUsuario, QStringLiteral("00000002"));
    EXPECT_EQ(log.UserName, QStringLiteral("MARIA"));
}

// The first login with the creation command's password (ADMIN / ADMIN) asks for a new one before
// the login is accepted: an empty one, the same one or a confirmation that differs are refused
// and asked again; the new one is saved and the old one opens nothing any more.
TEST_F(LoginTeste, PrimeiroLoginComASenhaInicialPedeOutra)
{
    TfrmSenha janela;
    RoteiroModal novas(pontoNovaSenha);
    // Three answers to be refused and one to be accepted. Two blanks count as an empty password,
    // ADMIN is the current one, and NOVA1 differs from its confirmation NOVA2.
    novas.responder(NovaSenha{QStringLiteral("  "), QStringLiteral("  ")})
        .responder(NovaSenha{QStringLiteral("ADMIN"), QStringLiteral("ADMIN")})
        .responder(NovaSenha{QStringLiteral("NOVA1"), QStringLiteral("NOVA2")})
        .responder(NovaSenha{QStringLiteral("CAFE42"), QStringLiteral("CAFE42")});
    digitar(janela, QStringLiteral("admin"), QStringLiteral("admin"));
    janela.Identificar();
    ASSERT_EQ(novas.chamadas().size(), 4u);
    // Each call holds the user's name and the notice shown with the prompt. The notice gives the
    // reason the previous answer was refused, so the first is empty and the one at index 1 speaks
    // of the blanks given at index 0.
    EXPECT_EQ(std::get<0>(novas.chamadas()[0]), QStringLiteral("ADMIN"));
    EXPECT_TRUE(std::get<1>(novas.chamadas()[0]).isEmpty());
    EXPECT_EQ(std::get<1>(novas.chamadas()[1]), QStringLiteral("Informe a nova senha"));
    EXPECT_EQ(std::get<1>(novas.chamadas()[2]), QStringLiteral("A nova senha deve ser diferente da senha atual"));
    EXPECT_EQ(std::get<1>(novas.chamadas()[3]), QStringLiteral("A senha e a confirmação de senha não conferem"));
    EXPECT_TRUE(janela.aceito());
    EXPECT_EQ(CodUsuario, QStringLiteral("00000001"));
    EXPECT_EQ(valor(QStringLiteral("SELECT SENHA FROM TBUSER WHERE COD = '00000001'")), QStringLiteral("CAFE42"));

    // The next login with the new password asks nothing.
    TfrmSenha outra;
    // Lower case works here because the edits turn it into CAFE42, the form that was saved.
    digitar(outra, QStringLiteral("admin"), QStringLiteral("cafe42"));
    outra.Identificar();
    EXPECT_TRUE(outra.aceito());
    // Still the four calls of the first login.
    EXPECT_EQ(novas.chamadas().size(), 4u);
}

// Cancelling the change: a clear message, the password unchanged, the login window still open.
TEST_F(LoginTeste, TrocaDeSenhaCanceladaNaoEntra)
{
    TfrmSenha janela;
    RoteiroModal novas(pontoNovaSenha);
    // An empty reply means that the prompt was cancelled.
    novas.responder(std::nullopt);
    RoteiroModal mensagens(pontoMostrarMensagem);
    mensagens.responder(mrCancelar);
    digitar(janela, QStringLiteral("admin"), QStringLiteral("admin"));
    janela.Identificar();
    EXPECT_FALSE(janela.aceito());
    ASSERT_EQ(mensagens.chamadas().size(), 1u);
    EXPECT_EQ(std::get<1>(mensagens.ultima()), QStringLiteral("A senha inicial precisa ser trocada"));
    // The password field is emptied, so another try has to type it again.
    EXPECT_TRUE(janela.Edit2->text().isEmpty());
    EXPECT_TRUE(CodUsuario.isEmpty());
    EXPECT_EQ(NivelAcesso, 0);
    // The initial password is still stored, so the next login with it will ask for a new one
    // again.
    EXPECT_EQ(valor(QStringLiteral("SELECT SENHA FROM TBUSER WHERE COD = '00000001'")), QStringLiteral("ADMIN"));
}
