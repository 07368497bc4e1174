/*
 * Handles the users kept in TBUSER: login, the checks on an edited record, the rules on who may
 * change whom, and the writes. verificarLogin only returns a session, which takes effect when
 * aplicarSessao copies it into the globals. The functions named criticar return the message of the
 * first rule broken, or nothing, and do not touch the database. The writing functions do not call
 * them, so a caller runs criticarUsuario and criticarDireitos before gravarUsuario, and
 * criticarExclusao before excluirUsuario. Lower level numbers open more.
 */
#include "shell/regras/Usuarios.h"

#include <algorithm>

int NivelAcesso = 0;
QString PermiteComissao;
QString CodUsuario;
// Empty until someone assigns it, and calling an empty std::function throws, so test it first.
std::function<void(int, const QString &)> escreverStatus;

// Sets the three globals together so that they describe the same user.
void aplicarSessao(const SessaoUsuario &sessao)
{
    NivelAcesso = sessao.nivel;
    PermiteComissao = sessao.comissao;
    CodUsuario = sessao.cod;
}

// The checks run from unknown name to wrong password, ERP refusal and missing level, and the first
// that fails is the result. The session is filled only when the result is Aceito.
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
    // A null level is refused rather than read as a number, because low numbers open more and 0
    // passes the rights check in criticarDireitos.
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

std::optional<QString> criticarUsuario(const RegistroUsuario &u, bool novo)
{
    if (u.NOME.trimmed().isEmpty())
        return QStringLiteral("Informe o nome do usuário");
    if (u.SENHA.trimmed().isEmpty())
        return QStringLiteral("Informe a senha do usuário");
    // When an existing user is edited, the confirmation counts only if a password was typed, so
    // other fields can be saved without repeating it.
    if ((novo || u.senhaDigitada) && u.SENHA != u.confirmacao)
        return QStringLiteral("A senha e a confirmação de senha não conferem");
    // `ok` turns false for text such as "2a", which is refused like a level outside the range.
    bool ok = false;
    const int nivel = u.ACESSO.trimmed().toInt(&ok);
    if (u.ACESSO.trimmed().isEmpty() || !ok || nivel < 0 || nivel > 3)
        return QStringLiteral("Informe o nível de acesso ( 1 a 3 )");
    return std::nullopt;
}

// Any level outside 1 to 3, 0 included, has an empty description.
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

// Both statements use the same parameter names, so one chain of definir calls serves insert and
// update; a new column goes into both texts and the chain.
void gravarUsuario(fb::Conexao &conexao, const RegistroUsuario &u, bool novo)
{
    fb::Transacao t(conexao);
    fb::Comando c(t, novo ? QStringLiteral("INSERT INTO TBUSER (COD, NOME, ACESSO, SENHA, LIMITE, ERP, ECF, COMISSAO, "
                                           "ADIANTAMENTO) VALUES (:COD, :NOME, :ACESSO, :SENHA, :LIMITE, :ERP, :ECF, "
                                           ":COMISSAO, :ADIANTAMENTO)")
                          : QStringLiteral("UPDATE TBUSER SET NOME = :NOME, ACESSO = :ACESSO, SENHA = :SENHA, "
                                           "LIMITE = :LIMITE, ERP = :ERP, ECF = :ECF, COMISSAO = :COMISSAO, "
                                           "ADIANTAMENTO = :ADIANTAMENTO WHERE COD = :COD"));
    // toInt gives 0 for text that is not a number, and 0 is the maintenance level, so
    // criticarUsuario must have accepted the record first.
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
    // An update that touches no row means the user is gone; throwing before the commit keeps this
    // from passing as a successful save.
    if (!novo && c.linhasAfetadas() != 1)
        throw fb::Erro(QStringLiteral("O usuário %1 foi excluído em outra estação.").arg(u.COD));
    t.commit();
}

// A code that no longer exists deletes nothing and raises no error.
void excluirUsuario(fb::Conexao &conexao, const QString &cod)
{
    fb::Transacao t(conexao);
    fb::Comando c(t, QStringLiteral("DELETE FROM TBUSER WHERE COD = :COD"));
    c.definir(QStringLiteral("COD"), cod);
    c.executar();
    t.commit();
}

bool exigeTrocaDeSenha(const QString &senhaDigitada) { return senhaDigitada == SenhaInicial; }

std::optional<QString> criticarNovaSenha(const QString &atual, const QString &nova, const QString &confirmacao)
{
    if (nova.trimmed().isEmpty())
        return QStringLiteral("Informe a nova senha");
    if (nova.size() > LarguraSenhaUsuario)
        return QStringLiteral("A senha pode ter no máximo %1 caracteres").arg(LarguraSenhaUsuario);
    // The initial password is refused as a new one, since exigeTrocaDeSenha would ask for another
    // change at once.
    if (nova == atual || exigeTrocaDeSenha(nova))
        return QStringLiteral("A nova senha deve ser diferente da senha atual");
    if (nova != confirmacao)
        return QStringLiteral("A senha e a confirmação de senha não conferem");
    return std::nullopt;
}

// The current password is part of the WHERE clause, so the change applies only while the row still
// holds the one the caller knows. If it was changed meanwhile, no row matches and the error is
// raised before the commit.
void trocarSenha(fb::Conexao &conexao, const QString &cod, const QString &atual, const QString &nova)
{
    fb::Transacao t(conexao);
    fb::Comando c(t, QStringLiteral("UPDATE TBUSER SET SENHA = :NOVA WHERE COD = :COD AND SENHA = :ATUAL"));
    c.definir(QStringLiteral("NOVA"), nova).definir(QStringLiteral("COD"), cod).definir(QStringLiteral("ATUAL"), atual);
    c.executar();
    if (c.linhasAfetadas() != 1)
        throw fb::Erro(QStringLiteral("A senha do usuário %1 foi alterada em outra estação.").arg(cod));
    t.commit();
}

// Takes the level from the login and reads the rights afresh. The larger number wins: login level
// 1 with 3 now in the row gives 3, while login level 3 with 1 in the row stays 3 until the next
// login. When the row is missing, the given level and the default rights remain.
DireitosEditor direitosDoUsuario(fb::Conexao &conexao, const QString &cod, int nivel)
{
    DireitosEditor d;
    d.cod = cod;
    d.nivel = nivel;
    fb::Transacao t(conexao, fb::OpcoesTransacao::leitura());
    fb::Comando c(t, QStringLiteral("SELECT LIMITE, ADIANTAMENTO, COMISSAO, ECF, ACESSO FROM TBUSER WHERE COD = :COD"));
    c.definir(QStringLiteral("COD"), cod);
    if (c.executarUmaLinha()) {
        d.LIMITE = c.campo(0).texto();
        d.ADIANTAMENTO = c.campo(1).texto();
        d.COMISSAO = c.campo(2).texto();
        d.ECF = c.campo(3).texto();
        // A level lowered since the login counts at once.
        if (!c.campo(4).nulo())
            d.nivel = std::max(nivel, static_cast<int>(c.campo(4).inteiro()));
    }
    t.commit();
    return d;
}

namespace {
// True when the target is a peer of the editor or stands above: for an editor of level 2, targets
// 0, 1 and 2 give true and 3 gives false. An empty level counts as 0.
bool acimaOuPar(const DireitosEditor &editor, const RegistroUsuario &alvo)
{
    return alvo.ACESSO.trimmed().toInt() <= editor.nivel;
}
} // namespace

// `antes` is the stored record, absent for a new user. The editor's own row is decided first and
// returns at once, because the peer rule below would otherwise refuse even a change of password.
std::optional<QString> criticarDireitos(const DireitosEditor &editor, const RegistroUsuario &novo,
                                        const std::optional<RegistroUsuario> &antes)
{
    const QString S = QStringLiteral("S");
    const int nivel = novo.ACESSO.trimmed().toInt();
    const int nivelAntes = antes ? antes->ACESSO.trimmed().toInt() : 3;
    if (antes && !antes->COD.isEmpty() && antes->COD == editor.cod) {
        // One's own row: the password only.
        auto mesmo = [&](QString RegistroUsuario::*campo) { return (novo.*campo == S) == ((*antes).*campo == S); };
        // The rights are compared only as "S" or not "S", so an empty value that becomes "N" is no
        // change. The password is left out of the comparison on purpose of this rule: it may
        // differ.
        const bool igual = novo.NOME.trimmed() == antes->NOME.trimmed() && nivel == nivelAntes
                           && mesmo(&RegistroUsuario::LIMITE) && mesmo(&RegistroUsuario::ADIANTAMENTO)
                           && mesmo(&RegistroUsuario::COMISSAO) && mesmo(&RegistroUsuario::ECF)
                           && mesmo(&RegistroUsuario::ERP);
        if (!igual)
            return QStringLiteral("No seu próprio cadastro você só pode alterar a sua senha");
        return std::nullopt;
    }
    // A lower number opens more: nobody edits a peer or someone above them, nor gives a level
    // above their own.
    if (antes && acimaOuPar(editor, *antes))
        return QStringLiteral("Você não pode alterar um usuário de nível de acesso igual ou acima do seu");
    // An editor of level 2 may give 2 or 3, but not 1.
    if (nivel < editor.nivel)
        return QStringLiteral("Você não pode conceder um nível de acesso acima do seu (%1)").arg(editor.nivel);
    // Ties a right's label to its member in the record and to the editor's own value, so one loop
    // checks them all.
    struct Direito {
        const char *legenda;
        QString RegistroUsuario::*campo;
        QString doEditor;
    };
    const Direito direitos[] = {
        {"Pode conceder limite extra os clietnes", &RegistroUsuario::LIMITE, editor.LIMITE},
        {"Pode lançar adiantamento em dinheiro", &RegistroUsuario::ADIANTAMENTO, editor.ADIANTAMENTO},
        {"Pode consultar comissões", &RegistroUsuario::COMISSAO, editor.COMISSAO},
        {"Pode cancelar vendas em andamento", &RegistroUsuario::ECF, editor.ECF},
    };
    for (const Direito &d : direitos) {
        // Only a right that goes from not "S" to "S" counts as given. One the user already had may
        // stay, and one may be taken away, even when the editor lacks it.
        const bool dado = novo.*d.campo == S && !(antes && (*antes).*d.campo == S);
        // Level 0, the maintenance level, passes every gate.
        if (dado && d.doEditor != S && editor.nivel > 0)
            return QStringLiteral("Você não pode conceder um direito que não tem: \"%1\"").arg(QLatin1String(d.legenda));
    }
    return std::nullopt;
}

// The own-user test comes first so that its message is the one shown; one's own level would also
// fail the peer test.
std::optional<QString> criticarExclusao(const DireitosEditor &editor, const RegistroUsuario &alvo)
{
    if (alvo.COD == editor.cod)
        return QStringLiteral("Você não pode excluir o seu próprio usuário");
    if (acimaOuPar(editor, alvo))
        return QStringLiteral("Você não pode excluir um usuário de nível de acesso igual ou acima do seu");
    return std::nullopt;
}

// Gives no value when the code is not found. Fields are read by position, so the SELECT list and
// the indexes below must change together.
std::optional<RegistroUsuario> lerUsuario(fb::Conexao &conexao, const QString &cod)
{
    fb::Transacao t(conexao, fb::OpcoesTransacao::leitura());
    fb::Comando c(t, QStringLiteral("SELECT NOME, ACESSO, SENHA, LIMITE, ERP, ECF, COMISSAO, ADIANTAMENTO FROM TBUSER "
                                    "WHERE COD = :COD"));
    c.definir(QStringLiteral("COD"), cod);
    if (!c.executarUmaLinha())
        return std::nullopt;
    RegistroUsuario u;
    u.COD = cod;
    u.NOME = c.campo(0).texto();
    // A null level becomes empty text, not "0", so criticarUsuario asks for a level instead of
    // accepting 0.
    u.ACESSO = c.campo(1).nulo() ? QString() : QString::number(c.campo(1).inteiro());
    u.SENHA = c.campo(2).texto();
    u.LIMITE = c.campo(3).texto();
    u.ERP = c.campo(4).texto();
    u.ECF = c.campo(5).texto();
    u.COMISSAO = c.campo(6).texto();
    u.ADIANTAMENTO = c.campo(7).texto();
    t.commit();
    return u;
}
