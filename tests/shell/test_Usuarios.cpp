/*
 * Checks three things about TBUSER users: the result a login gets, which records the user form
 * refuses, and whether writes are committed at once. The fixture adds four users, and the login
 * table sets them against names and passwords to reach the different outcomes of verificarLogin.
 * criticarUsuario is called on plain records with no database. gravarUsuario and excluirUsuario
 * are judged through a second connection, because the writing connection could see its own
 * uncommitted rows.
 */
#include "shell/Usuarios.h"
#include "support/BancoTeste.h"

namespace {

class UsuariosTeste : public BancoTeste {
protected:
    void SetUp() override
    {
        // The base set-up runs first, since the inserts need the connection it prepares.
        BancoTeste::SetUp();
        executar(QStringLiteral("INSERT INTO TBUSER (COD, NOME, ACESSO, SENHA, ERP, COMISSAO) VALUES "
                                "('00000002', 'MARIA', 2, 'SEGREDO', 'S', 'S')"));
        // Its login case types the right password, so the 'N' in ERP is what gets refused.
        executar(QStringLiteral("INSERT INTO TBUSER (COD, NOME, ACESSO, SENHA, ERP) VALUES "
                                "('00000003', 'CAIXA1', 3, '123', 'N')"));
        // ACESSO and ERP are both null here, and NivelInvalido is expected: the missing level is
        // reported ahead of the missing ERP right.
        executar(QStringLiteral("INSERT INTO TBUSER (COD, NOME, ACESSO, SENHA, ERP) VALUES "
                                "('00000004', 'SEMNIVEL', NULL, 'X', NULL)"));
        executar(QStringLiteral("INSERT INTO TBUSER (COD, NOME, ACESSO, SENHA) VALUES ('00000005', 'joao', 1, 'J')"));
    }
};

} // namespace

TEST_F(UsuariosTeste, TabelaDeDecisaoDoLogin)
{
    // SEGREDOLONGO starts with the 7 letters of the stored SEGREDO, so a comparison that cut the
    // typed text to the stored length would wrongly accept it. "segredo" shows that letter case
    // counts in passwords.
    struct Caso { const char *nome; const char *senha; ResultadoLogin esperado; };
    const Caso casos[] = {
        {"NINGUEM", "X", ResultadoLogin::NaoCadastrado},
        {"MARIA", "segredo", ResultadoLogin::SenhaIncorreta},
        {"CAIXA1", "123", ResultadoLogin::SemAcessoERP},
        {"SEMNIVEL", "X", ResultadoLogin::NivelInvalido},
        {"JOAO", "J", ResultadoLogin::NaoCadastrado}, // a name stored in lower case never matches
        {"NOMECOM20CARACTERES1", "X", ResultadoLogin::NaoCadastrado}, // longer than NOME: simply unknown
        {"MARIA", "SEGREDOLONGO", ResultadoLogin::SenhaIncorreta},
        {"MARIA", "SEGREDO", ResultadoLogin::Aceito},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(verificarLogin(*db, QString::fromLatin1(c.nome), QString::fromLatin1(c.senha)).resultado, c.esperado)
            << c.nome;
    const Login ok = verificarLogin(*db, QStringLiteral("MARIA"), QStringLiteral("SEGREDO"));
    EXPECT_EQ(ok.sessao.nivel, 2);
    EXPECT_EQ(ok.sessao.cod, QStringLiteral("00000002"));
    EXPECT_EQ(ok.sessao.comissao, QStringLiteral("S"));
    EXPECT_EQ(ok.sessao.nomeDigitado, QStringLiteral("MARIA"));
}

TEST(Usuarios, RecusasDoCadastro)
{
    RegistroUsuario base;
    base.NOME = QStringLiteral("ANA");
    base.SENHA = QStringLiteral("ABC");
    base.confirmacao = QStringLiteral("ABC");
    base.ACESSO = QStringLiteral("2");
    struct Caso { const char *nome; RegistroUsuario u; bool novo; bool recusa; };
    // Copies base, lets f change the copy and returns it, so one case cannot affect another.
    auto com = [&](auto f) { RegistroUsuario u = base; f(u); return u; };
    // In the blank password case the confirmation is the same two spaces, so a mismatch cannot
    // explain the refusal. In an edit, an empty confirmation passes until senhaDigitada is true.
    const Caso casos[] = {
        {"válido", base, true, false},
        {"confirmação diferente", com([](auto &u) { u.confirmacao = QStringLiteral("ABD"); }), true, true},
        {"senha vazia", com([](auto &u) { u.SENHA = QStringLiteral("  "); u.confirmacao = u.SENHA; }), true, true},
        {"nível vazio", com([](auto &u) { u.ACESSO.clear(); }), true, true},
        {"nível não numérico", com([](auto &u) { u.ACESSO = QStringLiteral("A"); }), true, true},
        {"edição sem digitar a senha", com([](auto &u) { u.confirmacao.clear(); }), false, false},
        {"edição com senha nova sem confirmar",
         com([](auto &u) { u.confirmacao.clear(); u.senhaDigitada = true; }), false, true},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(criticarUsuario(c.u, c.novo).has_value(), c.recusa) << c.nome;
}

TEST_F(UsuariosTeste, GravarEExcluirConfirmamNaHora)
{
    RegistroUsuario u;
    u.COD = QStringLiteral("00000009");
    u.NOME = QStringLiteral("PEDRO");
    u.SENHA = QStringLiteral("P1");
    u.ACESSO = QStringLiteral("1");
    gravarUsuario(*db, u, true);
    auto outra = novaConexao(); // another workstation sees it at once
    EXPECT_EQ(verificarLogin(*outra, QStringLiteral("PEDRO"), QStringLiteral("P1")).resultado, ResultadoLogin::Aceito);
    // The connection in outra was opened before this deletion, so its next lookup must read
    // current data and not an older snapshot.
    excluirUsuario(*db, u.COD);
    EXPECT_EQ(verificarLogin(*outra, QStringLiteral("PEDRO"), QStringLiteral("P1")).resultado, ResultadoLogin::NaoCadastrado);
}
