/*
 * Works the user form through its own methods against the test database, with scripted answers in
 * place of message boxes. The fixture sets the globals that describe the logged-in user, and tests
 * that need another user change them before the form opens, because abrir goes to that user's row.
 * The usual path is Novo or Alterar, then the fields, then Gravar; the outcome is read from the
 * form's state, the recorded messages and the rows in TBUSER.
 */
#include "shell/regras/Usuarios.h"
#include "shell/untCadUsuarios.h"
#include "shell/untDados.h"
#include "shell/untRotinas.h"
#include "support/BancoTeste.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

class CadUsuariosTeste : public BancoTeste {
protected:
    void SetUp() override
    {
        BancoTeste::SetUp();
        escreverConfig();
        // Created after the database and the configuration file are ready, and deleted in TearDown
        // before the base class cleans up.
        dmDados = new TdmDados;
        CodUsuario = QStringLiteral("00000001");
    }
    void TearDown() override
    {
        // These globals outlive the fixture, so they are reset to keep one test's user and level
        // out of the next.
        CodUsuario.clear();
        NivelAcesso = 0;
        delete dmDados;
        dmDados = nullptr;
        BancoTeste::TearDown();
    }
};

} // namespace

TEST_F(CadUsuariosTeste, NovoUsuarioGravadoComConfirmacao)
{
    TfrmCadUsuarios janela;
    janela.abrir();
    EXPECT_EQ(janela.codAtual(), QStringLiteral("00000001")); // positioned on the logged-in user
    // isVisibleTo asks whether the box would show if the form did, so it works here although the
    // form has not been shown.
    EXPECT_TRUE(janela.ckADIANTAMENTO->isVisibleTo(&janela));
    RoteiroModal mensagens(pontoMostrarMensagem);
    janela.Novo();
    // The table holds just 00000001, so the new record is offered the next code, 00000002.
    EXPECT_EQ(janela.codAtual(), QStringLiteral("00000002"));
    EXPECT_FALSE(janela.btFechar->isEnabled());
    janela.edNome->setText(QStringLiteral("ANA"));
    janela.edSenha->setText(QStringLiteral("X1"));
    janela.edAcesso->setText(QStringLiteral("2"));

    // Confirmation that differs, then an empty level, then a non-numeric level: refused, nothing saved.
    mensagens.semprePadrao(mrCancelar);
    // Each mistake is put right before the next one is made, so every refusal has a single cause:
    // first X2 against X1, then no level, then "A".
    janela.edConfirmacao->setText(QStringLiteral("X2"));
    janela.Gravar();
    janela.edConfirmacao->setText(QStringLiteral("X1"));
    janela.edAcesso->clear();
    janela.Gravar();
    janela.edAcesso->setText(QStringLiteral("A"));
    janela.Gravar();
    // Three calls to Gravar give exactly three messages; a confirmation question on top of a
    // refusal would raise the count.
    EXPECT_EQ(mensagens.chamadas().size(), 3u);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM TBUSER")), QStringLiteral("1"));
    // A refusal leaves the form inserting, so the user can correct the field and try again.
    EXPECT_EQ(janela.estado(), TfrmCadUsuarios::Estado::Inserindo);

    janela.edAcesso->setText(QStringLiteral("2"));
    // A second script on the same point takes the messages from here on, which keeps the
    // confirmation apart from the three refusals.
    RoteiroModal confirma(pontoMostrarMensagem);
    confirma.responder(mrSim);
    janela.Gravar();
    EXPECT_EQ(std::get<0>(confirma.ultima()), QStringLiteral("Confirma as informações?"));
    EXPECT_EQ(janela.estado(), TfrmCadUsuarios::Estado::Navegando);
    EXPECT_EQ(janela.lbNivel->text(), QStringLiteral("RESTRITO"));
    // Reading through another connection proves that Gravar committed the row.
    auto outra = novaConexao();
    EXPECT_EQ(verificarLogin(*outra, QStringLiteral("ANA"), QStringLiteral("X1")).resultado, ResultadoLogin::Aceito);
}

TEST_F(CadUsuariosTeste, ExclusaoConfirmadaNaHoraEFecharRecusadoEmEdicao)
{
    // Inserted before abrir, so the form finds it when it loads. Positions count from 0, which
    // puts 00000005 at 1, after 00000001.
    executar(QStringLiteral("INSERT INTO TBUSER (COD, NOME, ACESSO, SENHA) VALUES ('00000005', 'BETO', 3, 'B')"));
    TfrmCadUsuarios janela;
    janela.abrir();
    janela.irPara(1);
    ASSERT_EQ(janela.codAtual(), QStringLiteral("00000005"));
    EXPECT_EQ(janela.lbNivel->text(), QStringLiteral("VENDAS"));

    janela.Alterar();
    // The form is shown first, so that still being visible after close() means the closing was
    // refused.
    janela.show();
    EXPECT_FALSE(janela.close());
    EXPECT_TRUE(janela.isVisible());
    // Cancelar asks before it drops the edit; the scripted yes takes the form out of editing,
    // which the deletion and the final close() depend on.
    RoteiroModal abandonar(pontoMostrarMensagem);
    abandonar.responder(mrSim);
    janela.Cancelar();

    RoteiroModal excluir(pontoMostrarMensagem);
    excluir.responder(mrSim);
    janela.Excluir();
    EXPECT_EQ(std::get<0>(excluir.ultima()), QStringLiteral("Excluir registro?"));
    auto outra = novaConexao(); // committed at once: another workstation no longer sees it
    EXPECT_EQ(verificarLogin(*outra, QStringLiteral("BETO"), QStringLiteral("B")).resultado, ResultadoLogin::NaoCadastrado);
    EXPECT_TRUE(janela.close());
}

// A level-1 user in "Usuários" raising themselves to level 0, or giving the supervisor right they
// lack: refused with a message, nothing saved, the row still in edit.
TEST_F(CadUsuariosTeste, NivelUmNaoSeElevaNemDaOQueNaoTem)
{
    executar(QStringLiteral("INSERT INTO TBUSER (COD, NOME, ACESSO, SENHA, LIMITE) VALUES ('00000007', 'GERENTE', 1, 'G', 'N')"));
    // Replaces the user set by the fixture, and must come before abrir.
    CodUsuario = QStringLiteral("00000007");
    NivelAcesso = 1;
    TfrmCadUsuarios janela;
    janela.abrir();
    ASSERT_EQ(janela.codAtual(), QStringLiteral("00000007"));
    RoteiroModal mensagens(pontoMostrarMensagem);
    // Yes is the answer to everything, so a refused save is due to the rule and not to a declined
    // question.
    mensagens.semprePadrao(mrSim);
    janela.Alterar();
    janela.edAcesso->setText(QStringLiteral("0"));
    janela.Gravar();
    EXPECT_EQ(std::get<0>(mensagens.ultima()), QStringLiteral("Acesso não permitido"));
    EXPECT_EQ(janela.estado(), TfrmCadUsuarios::Estado::Editando);
    // The level goes back to 1, leaving the LIMITE box as the one change that can be refused.
    janela.edAcesso->setText(QStringLiteral("1"));
    janela.ckLIMITE->setChecked(true);
    janela.Gravar();
    EXPECT_EQ(std::get<0>(mensagens.ultima()), QStringLiteral("Acesso não permitido"));
    // Joins both columns into one value: "1N" means that neither the level nor the right was
    // changed.
    EXPECT_EQ(valor(QStringLiteral("SELECT ACESSO || LIMITE FROM TBUSER WHERE COD = '00000007'")), QStringLiteral("1N"));
    // The refusal must come before the confirmation question, so that question may not appear
    // among the messages.
    for (const auto &m : mensagens.chamadas())
        EXPECT_NE(std::get<0>(m), QStringLiteral("Confirma as informações?"));

    // Nor does a level-1 user delete the maintenance user.
    janela.Cancelar();
    ASSERT_EQ(janela.estado(), TfrmCadUsuarios::Estado::Navegando);
    janela.irPara(0);
    ASSERT_EQ(janela.codAtual(), QStringLiteral("00000001"));
    janela.Excluir();
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM TBUSER WHERE COD = '00000001'")), QStringLiteral("1"));
}

// A level-1 user without the supervisor right cannot take over a peer who has it by giving them a
// new password; their own password they change.
TEST_F(CadUsuariosTeste, NinguemAssumeUmParMasTrocaAPropriaSenha)
{
    // Both users have level 1 and differ in LIMITE, so the refusal cannot come from the level. In
    // code order the rows are 0 for 00000001, 1 for 00000007 and 2 for 00000008.
    executar(QStringLiteral("INSERT INTO TBUSER (COD, NOME, ACESSO, SENHA, LIMITE) VALUES ('00000007', 'GERENTE', 1, 'G', 'N')"));
    executar(QStringLiteral("INSERT INTO TBUSER (COD, NOME, ACESSO, SENHA, LIMITE) VALUES ('00000008', 'CHEFE', 1, 'C', 'S')"));
    CodUsuario = QStringLiteral("00000007");
    NivelAcesso = 1;
    TfrmCadUsuarios janela;
    janela.abrir();
    RoteiroModal mensagens(pontoMostrarMensagem);
    mensagens.semprePadrao(mrSim);
    janela.irPara(2);
    ASSERT_EQ(janela.codAtual(), QStringLiteral("00000008"));
    janela.Alterar();
    janela.edSenha->setText(QStringLiteral("NOVA"));
    // The confirmation matches, which rules out a mismatch as the reason for the refusal.
    janela.edConfirmacao->setText(QStringLiteral("NOVA"));
    janela.Gravar();
    EXPECT_EQ(std::get<0>(mensagens.ultima()), QStringLiteral("Acesso não permitido"));
    EXPECT_EQ(valor(QStringLiteral("SELECT SENHA FROM TBUSER WHERE COD = '00000008'")), QStringLiteral("C"));
    janela.Cancelar();
    janela.Excluir(); // nor deletes the peer
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM TBUSER WHERE COD = '00000008'")), QStringLiteral("1"));

    janela.irPara(1);
    ASSERT_EQ(janela.codAtual(), QStringLiteral("00000007"));
    janela.Alterar();
    janela.edSenha->setText(QStringLiteral("G2"));
    janela.edConfirmacao->setText(QStringLiteral("G2"));
    janela.Gravar();
    // The last message is now the confirmation question, so the permission check let the user's
    // own row through, and the scripted yes saves it.
    EXPECT_EQ(std::get<0>(mensagens.ultima()), QStringLiteral("Confirma as informações?"));
    EXPECT_EQ(valor(QStringLiteral("SELECT SENHA FROM TBUSER WHERE COD = '00000007'")), QStringLiteral("G2"));
}
