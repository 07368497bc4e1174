#pragma once

#include "platform/Firebird.h"

#include <QString>

#include <functional>
#include <optional>

// The login values every window reads, set by a successful login.
struct SessaoUsuario {
    QString nomeDigitado; // status panel 1
    int nivel = 0;        // NivelAcesso
    QString comissao;     // PermiteComissao
    QString cod;          // TfrmPrincipal.CodUsuario
};

// The login values, read everywhere: the access level (0 until the first login), the commission
// right and the logged-in user's code (TfrmPrincipal.CodUsuario).
extern int NivelAcesso;
extern QString PermiteComissao;
extern QString CodUsuario;
// Sets the three values of a successful login.
void aplicarSessao(const SessaoUsuario &sessao);

// Writes a panel of the main window's status bar (the main window installs it).
extern std::function<void(int painel, const QString &texto)> escreverStatus;

enum class ResultadoLogin {
    Aceito,
    NaoCadastrado,  // "Usuário nao cadastrado"
    SenhaIncorreta, // "Senha Incorreta"
    SemAcessoERP,   // ERP "N": the user is valid only for the tills
    NivelInvalido,  // ACESSO empty: such a user cannot log in
};

struct Login {
    ResultadoLogin resultado = ResultadoLogin::NaoCadastrado;
    SessaoUsuario sessao; // filled when Aceito
};

// Widths of TBUSER.NOME and TBUSER.SENHA: a longer text typed can match no user.
constexpr int LarguraNomeUsuario = 15;
constexpr int LarguraSenhaUsuario = 10;

// Checks name (matched exactly) and password against TBUSER, in a read transaction of its own.
Login verificarLogin(fb::Conexao &conexao, const QString &nome, const QString &senha);

// One row of TBUSER as the user register edits it.
struct RegistroUsuario {
    QString COD;
    QString NOME;
    QString ACESSO; // as typed: must be a whole number
    QString SENHA;
    QString confirmacao; // "Confirmação de Senha"
    bool senhaDigitada = false; // the password was typed in this edit
    QString LIMITE = QStringLiteral("N");
    QString ERP = QStringLiteral("S");
    QString ECF = QStringLiteral("N");
    QString COMISSAO = QStringLiteral("N");
    QString ADIANTAMENTO = QStringLiteral("N");
};

// The register's checks before "Confirma as informações?": the refusal message, or none.
std::optional<QString> criticarUsuario(const RegistroUsuario &u, bool novo);

// "T O T A L", "RESTRITO", "VENDAS" for levels 1, 2, 3; empty otherwise.
QString descricaoNivel(int nivel);

// Inserts (novo) or updates the user's row and commits at once. VALIDADE, ULTACESSO and EMPRESA
// are never written: the register only carries them.
void gravarUsuario(fb::Conexao &conexao, const RegistroUsuario &u, bool novo);
// Deletes the user by COD and commits at once.
void excluirUsuario(fb::Conexao &conexao, const QString &cod);

// The password the creation command gives the first user (ADMIN). Whoever logs in with it must
// choose another before the main window opens: everybody knows it, and it approves discounts.
inline const QString SenhaInicial = QStringLiteral("ADMIN");
bool exigeTrocaDeSenha(const QString &senhaDigitada);
// The checks of a new password: the refusal message, or none.
std::optional<QString> criticarNovaSenha(const QString &atual, const QString &nova, const QString &confirmacao);
// Replaces the user's password, only while it still is `atual`; commits at once.
void trocarSenha(fb::Conexao &conexao, const QString &cod, const QString &atual, const QString &nova);

// What a user may do in the register: edit or delete only users below their own level (a higher
// number), and change their own password; give no level above their own (a lower number) and no
// right they lack. `editor` holds the logged-in user's own rights; `antes` the row as it is stored
// (none for a new user): a right already held may be kept.
struct DireitosEditor {
    QString cod;
    int nivel = 3;
    QString LIMITE, ADIANTAMENTO, COMISSAO, ECF;
};
DireitosEditor direitosDoUsuario(fb::Conexao &conexao, const QString &cod, int nivel);
std::optional<QString> criticarDireitos(const DireitosEditor &editor, const RegistroUsuario &novo,
                                        const std::optional<RegistroUsuario> &antes);
// Deleting `alvo` (as stored): the refusal message, or none.
std::optional<QString> criticarExclusao(const DireitosEditor &editor, const RegistroUsuario &alvo);
// The user's row as stored now, in a read transaction of its own; none when it is gone.
std::optional<RegistroUsuario> lerUsuario(fb::Conexao &conexao, const QString &cod);
