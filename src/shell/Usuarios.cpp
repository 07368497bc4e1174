/*
 * Holds the signed-in user in global variables and reads and writes the users in TBUSER.
 * verificarLogin answers with a result and, on acceptance, a session that aplicarSessao copies
 * into the globals. For editing, criticarUsuario examines a record and gravarUsuario stores it;
 * the check is separate and has to be called first.
 */
#include "shell/Usuarios.h"

int NivelAcesso = 0;
QString PermiteComissao;
QString CodUsuario;
// Empty until something is assigned; calling it in that state throws std::bad_function_call, so
// test it before use.
std::function<void(int, const QString &)> escreverStatus;

void aplicarSessao(const SessaoUsuario &sessao)
{
    NivelAcesso = sessao.nivel;
    PermiteComissao = sessao.comissao;
    CodUsuario = sessao.cod;
}

// The checks run in a fixed order (name, password, ERP access, level) and the first that fails
// decides the result. The session is filled only after the last one, so read it only when the
// result is Aceito.
Login verificarLogin(fb::Conexao &conexao, const QString &nome, const QString &senha)
{
    // The login edit takes more than the column holds; such a name is simply not registered.
    if (nome.size() > LarguraNomeUsuario)
        return Login{ResultadoLogin::NaoCadastrado, {}};
    fb::Transacao t(conexao, fb::OpcoesTransacao::leitura());
    fb::Comando c(t, QStringLiteral("SELECT COD, SENHA, ERP, ACESSO, COMISSAO FROM TBUSER WHERE NOME = :NOME"));
    c.definir(QStringLiteral("NOME"), nome);
    Login r;
    if (!c.executarUmaLinha()) {
        r.resultado = ResultadoLogin::NaoCadastrado;
        return r;
    }
    if (c[QStringLiteral("SENHA")].texto() != senha) {
        r.resultado = ResultadoLogin::SenhaIncorreta;
        return r;
    }
    if (c[QStringLiteral("ERP")].texto() == QStringLiteral("N")) {
        r.resultado = ResultadoLogin::SemAcessoERP;
        return r;
    }
    // Tested before the level is read as a number, so a user without a level gets a result of its
    // own.
    if (c[QStringLiteral("ACESSO")].nulo()) {
        r.resultado = ResultadoLogin::NivelInvalido;
        return r;
    }
    r.resultado = ResultadoLogin::Aceito;
    r.sessao.nomeDigitado = nome;
    r.sessao.nivel = static_cast<int>(c[QStringLiteral("ACESSO")].inteiro());
    r.sessao.comissao = c[QStringLiteral("COMISSAO")].texto();
    r.sessao.cod = c[QStringLiteral("COD")].texto();
    return r;
}

// Returns the first problem found, in the order of the tests, or nothing when the record passes.
// It touches no database, so a name already in use is not noticed here.
std::optional<QString> criticarUsuario(const RegistroUsuario &u, bool novo)
{
    if (u.NOME.trimmed().isEmpty())
        return QStringLiteral("Informe o nome do usuário");
    if (u.SENHA.trimmed().isEmpty())
        return QStringLiteral("Informe a senha do usuário");
    // An existing user whose password was not retyped has no confirmation to compare, so changing
    // only other fields is not refused.
    if ((novo || u.senhaDigitada) && u.SENHA != u.confirmacao)
        return QStringLiteral("A senha e a confirmação de senha não conferem");
    bool ok = false;
    // The conversion decides whether the level is a whole number: " 2 " passes after trimming,
    // "2x" does not.
    u.ACESSO.trimmed().toInt(&ok);
    if (u.ACESSO.trimmed().isEmpty() || !ok)
        return QStringLiteral("Informe o nível de acesso ( 1 a 3 )");
    return std::nullopt;
}

QString descricaoNivel(int nivel)
{
    switch (nivel) {
    case 1:
        return QStringLiteral("T O T A L");
    case 2:
        return QStringLiteral("RESTRITO");
    case 3:
        return QStringLiteral("VENDAS");
    default:
        return {};
    }
}

// Both statements name the same nine parameters, so one chain of values serves them; a column
// added to one must be added to the other and to the chain. toInt gives 0 for a text that is no
// number, which is why criticarUsuario comes first.
void gravarUsuario(fb::Conexao &conexao, const RegistroUsuario &u, bool novo)
{
    fb::Transacao t(conexao);
    fb::Comando c(t, novo ? QStringLiteral("INSERT INTO TBUSER (COD, NOME, ACESSO, SENHA, LIMITE, ERP, ECF, COMISSAO, "
                                           "ADIANTAMENTO) VALUES (:COD, :NOME, :ACESSO, :SENHA, :LIMITE, :ERP, :ECF, "
                                           ":COMISSAO, :ADIANTAMENTO)")
                          : QStringLiteral("UPDATE TBUSER SET NOME = :NOME, ACESSO = :ACESSO, SENHA = :SENHA, "
                                           "LIMITE = :LIMITE, ERP = :ERP, ECF = :ECF, COMISSAO = :COMISSAO, "
                                           "ADIANTAMENTO = :ADIANTAMENTO WHERE COD = :COD"));
    c.definir(QStringLiteral("COD"), u.COD)
        .definir(QStringLiteral("NOME"), u.NOME)
        .definir(QStringLiteral("ACESSO"), u.ACESSO.trimmed().toInt())
        .definir(QStringLiteral("SENHA"), u.SENHA)
        .definir(QStringLiteral("LIMITE"), u.LIMITE)
        .definir(QStringLiteral("ERP"), u.ERP)
        .definir(QStringLiteral("ECF"), u.ECF)
        .definir(QStringLiteral("COMISSAO"), u.COMISSAO)
        .definir(QStringLiteral("ADIANTAMENTO"), u.ADIANTAMENTO);
    c.executar();
    // An UPDATE that matches no row is no error to the database, so the count reveals that the
    // user is gone. Throwing here skips the commit.
    if (!novo && c.linhasAfetadas() != 1)
        throw fb::Erro(QStringLiteral("O usuário %1 foi excluído em outra estação.").arg(u.COD));
    t.commit();
}

// The number of rows is not examined: deleting a COD that no longer exists ends normally.
void excluirUsuario(fb::Conexao &conexao, const QString &cod)
{
    fb::Transacao t(conexao);
    fb::Comando c(t, QStringLiteral("DELETE FROM TBUSER WHERE COD = :COD"));
    c.definir(QStringLiteral("COD"), cod);
    c.executar();
    t.commit();
}
