/*
 * Checks the login decision, the refusals of the user form and the rules on who may give which
 * right. Login and saving run against the test database, filled with four users by the fixture;
 * the form and rights rules work on plain records and need no database. The critic functions
 * return a value when they refuse and nothing when they accept, so the tests compare has_value
 * with the expected refusal.
 */
#include "shell/regras/Usuarios.h"
#include "support/BancoTeste.h"

namespace {

// Adds one user for each login outcome that depends on the stored row, so changing a row here
// changes what the decision table proves.
class UsuariosTeste : public BancoTeste {
protected:
    void SetUp() override
    {
        // This override hides the base version, so it must be called explicitly, before the
        // inserts use the database.
        BancoTeste::SetUp();
        // The one row that can log in: upper-case name, valid level and ERP set to S.
        executar(QStringLiteral("INSERT INTO TBUSER (COD, NOME, ACESSO, SENHA, ERP, COMISSAO) VALUES "
                                "('00000002', 'MARIA', 2, 'SEGREDO', 'S', 'S')"));
        executar(QStringLiteral("INSERT INTO TBUSER (COD, NOME, ACESSO, SENHA, ERP) VALUES "
                                "('00000003', 'CAIXA1', 3, '123', 'N')"));
        // Level and ERP are both null, and the table expects NivelInvalido; the null ERP must not
        // turn this into SemAcessoERP.
        executar(QStringLiteral("INSERT INTO TBUSER (COD, NOME, ACESSO, SENHA, ERP) VALUES "
                                "('00000004', 'SEMNIVEL', NULL, 'X', NULL)"));
        executar(QStringLiteral("INSERT INTO TBUSER (COD, NOME, ACESSO, SENHA) VALUES ('00000005', 'joao', 1, 'J')"));
    }
};

} // namespace

TEST_F(UsuariosTeste, TabelaDeDecisaoDoLogin)
{
    // Apart from the unknown names and the wrong passwords, the rows give the right password, so
    // the refusal comes from the stored row. "segredo" fails against SEGREDO because case counts,
    // and a password longer than the stored one is an ordinary mismatch, not a database error.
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
    // An accepted login also fills the session from the row, and keeps the name as typed.
    const Login ok = verificarLogin(*db, QStringLiteral("MARIA"), QStringLiteral("SEGREDO"));
    EXPECT_EQ(ok.sessao.nivel, 2);
    EXPECT_EQ(ok.sessao.cod, QStringLiteral("00000002"));
    EXPECT_EQ(ok.sessao.comissao, QStringLiteral("S"));
    EXPECT_EQ(ok.sessao.nomeDigitado, QStringLiteral("MARIA"));
}

TEST(Usuarios, RecusasDoCadastro)
{
    // A record that passes every rule. Each case changes it in one respect, so a refusal can come
    // only from that change.
    RegistroUsuario base;
    base.NOME = QStringLiteral("ANA");
    base.SENHA = QStringLiteral("ABC");
    base.confirmacao = QStringLiteral("ABC");
    base.ACESSO = QStringLiteral("2");
    // novo tells creation from editing. When editing, an empty confirmation is accepted until
    // senhaDigitada says that the password was typed. Levels 0 to 3 pass, and a password of spaces
    // counts as empty even when the confirmation matches.
    struct Caso { const char *nome; RegistroUsuario u; bool novo; bool recusa; };
    // Works on a copy, so base stays valid for the cases that follow.
    auto com = [&](auto f) { RegistroUsuario u = base; f(u); return u; };
    const Caso casos[] = {
        {"válido", base, true, false},
        {"confirmação diferente", com([](auto &u) { u.confirmacao = QStringLiteral("ABD"); }), true, true},
        {"senha vazia", com([](auto &u) { u.SENHA = QStringLiteral("  "); u.confirmacao = u.SENHA; }), true, true},
        {"nível vazio", com([](auto &u) { u.ACESSO.clear(); }), true, true},
        {"nível não numérico", com([](auto &u) { u.ACESSO = QStringLiteral("A"); }), true, true},
        {"nível acima de 3", com([](auto &u) { u.ACESSO = QStringLiteral("4"); }), true, true},
        {"nível negativo", com([](auto &u) { u.ACESSO = QStringLiteral("-1"); }), true, true},
        {"nível 0 (manutenção)", com([](auto &u) { u.ACESSO = QStringLiteral("0"); }), true, false},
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
    // A second connection sees only committed data, so the login succeeds only if gravarUsuario
    // has committed by itself. The same connection then has to see the deletion too, without being
    // reopened.
    auto outra = novaConexao(); // another workstation sees it at once
    EXPECT_EQ(verificarLogin(*outra, QStringLiteral("PEDRO"), QStringLiteral("P1")).resultado, ResultadoLogin::Aceito);
    excluirUsuario(*db, u.COD);
    EXPECT_EQ(verificarLogin(*outra, QStringLiteral("PEDRO"), QStringLiteral("P1")).resultado, ResultadoLogin::NaoCadastrado);
}

// Rights are given, never taken: nobody gives a level above their own (a lower number) or a right
// they lack, for themselves or anybody else; what a row already holds may stay.
TEST(Usuarios, DireitosSoSeDaoQuemTem)
{
    DireitosEditor total; // level 1 without the supervisor rights
    total.nivel = 1;
    total.LIMITE = QStringLiteral("N");
    total.ADIANTAMENTO = QStringLiteral("N");
    total.COMISSAO = QStringLiteral("S");
    total.ECF = QStringLiteral("N");
    // Holds level 0 and none of the rights, so the last case shows that the level alone is enough
    // to give them all.
    DireitosEditor manutencao;
    manutencao.nivel = 0;
    RegistroUsuario vendedor;
    vendedor.ACESSO = QStringLiteral("3");
    auto com = [&](auto f) { RegistroUsuario u = vendedor; f(u); return u; };
    // antes is empty for a creation and otherwise holds the row as it stood. The rules need it to
    // tell a right being given from one the row already has.
    struct Caso {
        const char *nome;
        DireitosEditor editor;
        RegistroUsuario novo;
        std::optional<RegistroUsuario> antes;
        bool recusa;
    };
    // Creating a user at the editor's own level is allowed, but touching a level 0 row is refused
    // to level 1 even when nothing in it changes. A LIMITE that stands in antes as well is not a
    // grant and passes.
    const Caso casos[] = {
        {"nível 1 cria nível 3", total, vendedor, std::nullopt, false},
        {"nível 1 cria nível 1", total, com([](auto &u) { u.ACESSO = QStringLiteral("1"); }), std::nullopt, false},
        {"nível 1 cria nível 0", total, com([](auto &u) { u.ACESSO = QStringLiteral("0"); }), std::nullopt, true},
        {"nível 1 eleva alguém a 0", total, com([](auto &u) { u.ACESSO = QStringLiteral("0"); }), vendedor, true},
        {"nível 1 altera um nível 0", total, com([](auto &u) { u.ACESSO = QStringLiteral("0"); }),
         com([](auto &u) { u.ACESSO = QStringLiteral("0"); }), true},
        {"nível 1 dá LIMITE sem ter", total, com([](auto &u) { u.LIMITE = QStringLiteral("S"); }), vendedor, true},
        {"nível 1 dá ADIANTAMENTO sem ter", total, com([](auto &u) { u.ADIANTAMENTO = QStringLiteral("S"); }),
         std::nullopt, true},
        {"nível 1 dá COMISSAO que tem", total, com([](auto &u) { u.COMISSAO = QStringLiteral("S"); }), vendedor, false},
        {"LIMITE já dado fica", total, com([](auto &u) { u.LIMITE = QStringLiteral("S"); }),
         com([](auto &u) { u.LIMITE = QStringLiteral("S"); }), false},
        {"manutenção dá tudo", manutencao,
         com([](auto &u) {
             u.ACESSO = QStringLiteral("0");
             u.LIMITE = u.ADIANTAMENTO = u.ECF = u.COMISSAO = QStringLiteral("S");
         }),
         std::nullopt, false},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(criticarDireitos(c.editor, c.novo, c.antes).has_value(), c.recusa) << c.nome;
}

// Every editor level against every target level: another user is edited only when below the
// editor (a higher number), and a right is given only by whoever has it (or level 0); one's own
// row takes a new password and nothing else.
TEST(Usuarios, DireitosPorNivelAlvoEDireito)
{
    enum Mudanca { Senha, DaLimite, Nivel3 };
    // Four editor levels, with and without LIMITE, meet four other users and the editor's own row,
    // with three changes each: 4 * 2 * 5 * 3 = 120 combinations.
    for (int nivelEditor = 0; nivelEditor <= 3; ++nivelEditor)
        for (bool editorTemLimite : {false, true})
            for (int nivelAlvo = 0; nivelAlvo <= 3; ++nivelAlvo)
                for (bool proprio : {false, true})
                    for (Mudanca mudanca : {Senha, DaLimite, Nivel3}) {
                        // One's own row has one's own level, so the other pairings cannot occur.
                        if (proprio && nivelAlvo != nivelEditor)
                            continue;
                        DireitosEditor editor;
                        editor.cod = QStringLiteral("00000007");
                        editor.nivel = nivelEditor;
                        editor.LIMITE = editorTemLimite ? QStringLiteral("S") : QStringLiteral("N");
                        RegistroUsuario antes;
                        // The equal code is what marks the row as the editor's own.
                        antes.COD = proprio ? editor.cod : QStringLiteral("00000008");
                        antes.NOME = QStringLiteral("ALVO");
                        antes.ACESSO = QString::number(nivelAlvo);
                        antes.SENHA = QStringLiteral("A");
                        // Starting from a copy of the old row leaves exactly one change to judge.
                        RegistroUsuario novo = antes;
                        if (mudanca == Senha)
                            novo.SENHA = novo.confirmacao = QStringLiteral("B");
                        else if (mudanca == DaLimite)
                            novo.LIMITE = QStringLiteral("S");
                        else
                            novo.ACESSO = QStringLiteral("3");
                        // The expected answer is worked out here apart from the tested code. An
                        // editor of level 1 without LIMITE may give a level 2 user a new password
                        // or level 3, but not LIMITE.
                        bool permitido;
                        if (proprio)
                            permitido = mudanca == Senha || (mudanca == Nivel3 && nivelAlvo == 3);
                        else
                            permitido = nivelAlvo > nivelEditor
                                        && (mudanca != DaLimite || editorTemLimite || nivelEditor == 0);
                        EXPECT_EQ(!criticarDireitos(editor, novo, antes).has_value(), permitido)
                            << "editor " << nivelEditor << (editorTemLimite ? " com LIMITE" : "") << ", alvo "
                            << nivelAlvo << (proprio ? " (ele mesmo)" : "") << ", mudança " << mudanca;
                        // Deletion does not depend on the change, so it is checked in just one of
                        // the three passes. It needs a target below the editor, and nobody deletes
                        // their own row.
                        if (mudanca == Senha) {
                            EXPECT_EQ(!criticarExclusao(editor, antes).has_value(), !proprio && nivelAlvo > nivelEditor)
                                << "exclusão: editor " << nivelEditor << ", alvo " << nivelAlvo;
                        }
                    }
}
