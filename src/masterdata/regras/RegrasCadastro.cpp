/*
 * Holds the rules of a register window apart from the window: a small state machine for what may
 * be pressed, and the SQL for one table described by data. The state machine only tracks whether
 * an edit is open and never touches the database, so the caller reports the outcome of a write to
 * it. The table half builds its statements from the names in its description and binds values as
 * parameters. Each read or write here runs in a transaction of its own, committed before the call
 * returns.
 */
#include "masterdata/regras/RegrasCadastro.h"
#include "shell/regras/LargurasColunas.h"



bool BotoesCadastro::habilitado(BotaoCadastro b) const
{
    switch (b) {
    case BotaoCadastro::Novo: return novo;
    case BotaoCadastro::Alterar: return alterar;
    case BotaoCadastro::Excluir: return excluir;
    case BotaoCadastro::Gravar: return gravar;
    case BotaoCadastro::Cancelar: return cancelar;
    case BotaoCadastro::Fechar: return fechar;
    case BotaoCadastro::Navegador: return navegador;
    }
    return false;
}

BotoesCadastro MaquinaCadastro::botoes(EstadoCadastro estado)
{
    const bool navegando = estado == EstadoCadastro::Navegando;
    BotoesCadastro b;
    // The two groups are exact opposites: browsing enables everything but save and cancel, and
    // either kind of edit enables only those two.
    b.novo = b.alterar = b.excluir = b.fechar = b.navegador = navegando;
    b.gravar = b.cancelar = !navegando;
    return b;
}

// Maps the key whatever the state is, so the caller still has to ask habilitado whether that
// button is enabled now.
std::optional<BotaoCadastro> MaquinaCadastro::botaoDaTecla(int tecla)
{
    switch (tecla) {
    case Qt::Key_F2: return BotaoCadastro::Novo;
    case Qt::Key_F5: return BotaoCadastro::Alterar;
    case Qt::Key_F6: return BotaoCadastro::Excluir;
    case Qt::Key_F7: return BotaoCadastro::Cancelar;
    case Qt::Key_F10: return BotaoCadastro::Gravar;
    case Qt::Key_Escape: return BotaoCadastro::Fechar;
    default: return std::nullopt;
    }
}

bool MaquinaCadastro::novo()
{
    // A refused call leaves the state alone: novo() during Alterando returns false and the edit
    // stays an alteration.
    if (editando())
        return false;
    m_estado = EstadoCadastro::Inserindo;
    return true;
}

bool MaquinaCadastro::alterar()
{
    if (editando())
        return false;
    m_estado = EstadoCadastro::Alterando;
    return true;
}

bool MaquinaCadastro::gravou()
{
    if (!editando())
        return false;
    m_estado = EstadoCadastro::Navegando;
    return true;
}

bool MaquinaCadastro::cancelou() { return gravou(); }

// ---------------------------------------------------------------------------------------------

QHash<QString, int> TabelaCadastro::largurasDeTexto(fb::Conexao &conexao) const
{
    // The leading :: is needed: without it the name would find this one-argument member instead of
    // the free function.
    return ::largurasDeTexto(conexao, tabela);
}

QVariantList TabelaCadastro::chaves(fb::Conexao &conexao) const
{
    QString sql = QStringLiteral("SELECT %1 FROM %2").arg(chave, tabela);
    // The filter and order go in as SQL text; parametros must supply the values of the named
    // parameters the filter uses.
    if (!filtro.isEmpty())
        sql += QStringLiteral(" WHERE ") + filtro;
    if (!ordem.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + ordem;
    fb::Transacao t(conexao, fb::OpcoesTransacao::leitura());
    fb::Comando c(t, sql);
    for (auto it = parametros.cbegin(); it != parametros.cend(); ++it)
        c.definir(it.key(), it.value());
    c.executar();
    QVariantList lista;
    while (c.proximo())
        lista << c.campo(0).variante();
    t.commit();
    return lista;
}

QVariantHash TabelaCadastro::ler(fb::Conexao &conexao, const QVariant &valorChave) const
{
    fb::Transacao t(conexao, fb::OpcoesTransacao::leitura());
    fb::Comando c(t, QStringLiteral("SELECT * FROM %1 WHERE %2 = :CHAVE").arg(tabela, chave));
    c.definir(QStringLiteral("CHAVE"), valorChave);
    QVariantHash linha;
    // No matching row leaves the hash empty, while a NULL column keeps its entry with an invalid
    // value.
    if (c.executarUmaLinha())
        for (int i = 0; i < c.colunas(); ++i)
            linha.insert(c.nomeColuna(i), c.campo(i).nulo() ? QVariant() : c.campo(i).variante());
    t.commit();
    return linha;
}

namespace {

// Empty text is written as NULL, as the data-aware edits do.
QVariant paraGravar(const QVariant &v)
{
    // Only text is tested: "   " becomes NULL, a numeric 0 passes, and " A " keeps its spaces.
    if (v.metaType().id() == QMetaType::QString && v.toString().trimmed().isEmpty())
        return {};
    return v;
}

} // namespace

QVariant TabelaCadastro::inserir(fb::Conexao &conexao, const QVariantHash &linha) const
{
    QStringList nomes;
    // A column in both lists is named once, since an INSERT may not repeat one: A,B plus B,C gives
    // A,B,C.
    for (const QString &c : colunas + colunasNovas)
        if (!nomes.contains(c) && c != chave)
            nomes << c;
    // With no contador the database makes the key, which is left out of the columns and read back
    // by RETURNING. Otherwise the caller must already have put it in linha.
    const bool chaveDoBanco = contador.isEmpty();
    QStringList cols = nomes, params;
    if (!chaveDoBanco)
        cols.prepend(chave);
    for (const QString &c : cols)
        params << QLatin1Char(':') + c;
    QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(tabela, cols.join(u','), params.join(u','));
    if (chaveDoBanco)
        sql += QStringLiteral(" RETURNING ") + chave;
    fb::Transacao t(conexao);
    fb::Comando c(t, sql);
    for (const QString &col : cols)
        c.definir(col, paraGravar(linha.value(col)));
    QVariant novaChave = linha.value(chave);
    if (chaveDoBanco) {
        if (c.executarUmaLinha())
            novaChave = c.campo(0).variante();
    } else {
        c.executar();
    }
    t.commit();
    return novaChave;
}

// Writes all of colunas except the key, changed or not, so linha must be complete: a column
// missing from it is set to NULL.
void TabelaCadastro::alterar(fb::Conexao &conexao, const QVariant &valorChave, const QVariantHash &linha) const
{
    QStringList sets;
    for (const QString &col : colunas)
        if (col != chave)
            sets << QStringLiteral("%1 = :%1").arg(col);
    if (sets.isEmpty())
        return;
    fb::Transacao t(conexao);
    fb::Comando c(t, QStringLiteral("UPDATE %1 SET %2 WHERE %3 = :CHAVE_ANTIGA").arg(tabela, sets.join(u','), chave));
    for (const QString &col : colunas)
        if (col != chave)
            c.definir(col, paraGravar(linha.value(col)));
    c.definir(QStringLiteral("CHAVE_ANTIGA"), valorChave);
    c.executar();
    // Thrown before the commit, so the caller must not treat the edit as saved.
    if (c.linhasAfetadas() != 1)
        throw fb::Erro(QStringLiteral("O registro não existe mais: foi excluído em outra estação."));
    t.commit();
}

void TabelaCadastro::excluir(fb::Conexao &conexao, const QVariant &valorChave) const
{
    fb::Transacao t(conexao);
    fb::Comando c(t, QStringLiteral("DELETE FROM %1 WHERE %2 = :CHAVE").arg(tabela, chave));
    c.definir(QStringLiteral("CHAVE"), valorChave);
    // Unlike alterar, the row count is not checked: deleting a row already gone raises no error
    // here.
    c.executar();
    t.commit();
}

// A number 0 is not empty, because its text is "0".
bool vazio(const QVariant &valor) { return !valor.isValid() || valor.isNull() || valor.toString().trimmed().isEmpty(); }

QString somenteDigitos(const QString &texto)
{
    QString d;
    // Compares with ASCII digits, so those of other scripts are dropped too: "12.345-6" gives
    // "123456".
    for (QChar c : texto)
        if (c >= u'0' && c <= u'9')
            d += c;
    return d;
}
