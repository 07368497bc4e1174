/*
 * Keeps one unbroken stretch of a keyed list in memory, m_linhas and m_chaves running in parallel,
 * and grows it at either end by asking the database for the rows beyond the first or last key
 * held. abrir and posicionar replace the stretch, fetchMore extends it downwards and buscarAcima
 * upwards, with lerBloco doing the reading for all four. m_inicio and m_fim record which ends of
 * the list have been reached. localizar only finds a key, which posicionar can then bring into
 * memory.
 */
#include "platform/ModeloChaveado.h"

#include <algorithm>

namespace {
const QString ParametroChave = QStringLiteral("CHAVE__");
}

ModeloChaveado::ModeloChaveado(QObject *parent) : ModeloGrade(parent) {}

QString ModeloChaveado::montarWhere(const QString &extra) const
{
    QStringList partes;
    // Each part gets its own parentheses so that an OR inside it cannot escape the AND: the filter
    // "A = 1 OR B = 2" with a key condition gives "(A = 1 OR B = 2) AND (COD > :CHAVE__)".
    if (!m_consulta.filtro.trimmed().isEmpty())
        partes << QLatin1Char('(') + m_consulta.filtro + QLatin1Char(')');
    if (!extra.isEmpty())
        partes << QLatin1Char('(') + extra + QLatin1Char(')');
    return partes.isEmpty() ? QString() : QStringLiteral(" WHERE ") + partes.join(QStringLiteral(" AND "));
}

ModeloChaveado::Bloco ModeloChaveado::lerBloco(const std::optional<QString> &chave, bool acima, bool incluir)
{
    QString condicao;
    // Reading upwards needs the descending order below as well: FIRST then keeps the rows nearest
    // to the key, not those at the top of the list.
    if (chave)
        condicao = m_consulta.chave + (acima ? QStringLiteral(" < :") : incluir ? QStringLiteral(" >= :") : QStringLiteral(" > :"))
                   + ParametroChave;
    // The texts go in through a single arg() call, which fills its places in one pass, so a "%1"
    // inside the filter, as in LIKE '%1', is not taken for a place.
    const QString sql = QStringLiteral("SELECT FIRST %1 %2, %3 FROM %4%5 ORDER BY %3%6")
                            .arg(m_bloco)
                            .arg(m_consulta.colunas, m_consulta.chave, m_consulta.tabela, montarWhere(condicao),
                                 acima ? QStringLiteral(" DESC") : QString());
    fb::Transacao t(*m_conexao, fb::OpcoesTransacao::leitura());
    fb::Comando c(t, sql);
    for (auto it = m_consulta.parametros.cbegin(); it != m_consulta.parametros.cend(); ++it)
        c.definir(it.key(), it.value());
    if (chave)
        c.definir(ParametroChave, *chave);
    c.executar();
    // The key is selected last, after the caller's columns, so the grid's columns are 0 to n - 1
    // and field n is the key.
    const int n = c.colunas() - 1;
    // Filled by the first block after abrir clears it, before any row is fetched, so an empty list
    // still has its headers.
    if (m_colunas.isEmpty()) {
        for (int i = 0; i < n; ++i) {
            m_colunas << c.nomeColuna(i);
            m_escalas.push_back(c.escala(i));
        }
    }
    Bloco b;
    while (c.proximo()) {
        std::vector<QVariant> linha;
        linha.reserve(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i)
            linha.push_back(c.campo(i).variante());
        b.linhas.push_back(std::move(linha));
        b.chaves.push_back(c.campo(n).texto());
    }
    t.commit();
    // Rows read downwards as 9, 8, 7 become 7, 8, 9, the order of the rows they will be placed
    // above.
    if (acima) {
        std::reverse(b.linhas.begin(), b.linhas.end());
        std::reverse(b.chaves.begin(), b.chaves.end());
    }
    return b;
}

void ModeloChaveado::abrir(fb::Conexao &conexao, const ConsultaChaveada &consulta)
{
    beginResetModel();
    // Only the address is kept for the later reads, so the connection must outlive them.
    m_conexao = &conexao;
    m_consulta = consulta;
    m_colunas.clear();
    m_escalas.clear();
    m_linhas.clear();
    m_chaves.clear();
    m_aberto = false;
    try {
        Bloco b = lerBloco(std::nullopt, false, false);
        // A block shorter than asked for marks the end. A list of exactly 100 rows with blocks of
        // 100 leaves this false, and one more read, which comes back empty, settles it.
        m_fim = static_cast<int>(b.linhas.size()) < m_bloco;
        m_inicio = true;
        m_linhas.assign(std::make_move_iterator(b.linhas.begin()), std::make_move_iterator(b.linhas.end()));
        m_chaves.assign(b.chaves.begin(), b.chaves.end());
        m_aberto = true;
    } catch (...) {
        // The reset has to be closed on failure too, or the views would stay in the middle of it.
        // m_aberto is still false, so fetchMore and buscarAcima then read nothing.
        endResetModel();
        throw;
    }
    endResetModel();
}

int ModeloChaveado::posicionar(const QString &chave)
{
    if (!m_aberto)
        return -1;
    // Already read: no need to read again.
    if (const int linha = linhaDaChave(chave); linha >= 0)
        return linha;
    // Read before the reset begins, so an exception or an empty result leaves the rows already
    // held as they were.
    Bloco b = lerBloco(chave, false, true);
    if (b.linhas.empty())
        return -1;
    beginResetModel();
    m_fim = static_cast<int>(b.linhas.size()) < m_bloco;
    // Nothing was read above the key, so only buscarAcima can tell whether this is the first row.
    m_inicio = false;
    m_linhas.assign(std::make_move_iterator(b.linhas.begin()), std::make_move_iterator(b.linhas.end()));
    m_chaves.assign(b.chaves.begin(), b.chaves.end());
    endResetModel();
    return 0;
}

void ModeloChaveado::fechar()
{
    beginResetModel();
    m_linhas.clear();
    m_chaves.clear();
    m_aberto = false;
    m_inicio = m_fim = true;
    endResetModel();
}

std::optional<QString> ModeloChaveado::localizar(const QString &condicao, const QVariantHash &parametros,
                                                 const std::optional<QString> &depoisDe) const
{
    if (!m_conexao)
        return std::nullopt;
    QString extra = condicao;
    // The limit is strict, so passing the key found last gives the next match. The inner
    // parentheses keep an OR in the condition from bypassing the limit.
    if (depoisDe)
        extra = QStringLiteral("(%1) AND %2 > :%3").arg(condicao, m_consulta.chave, ParametroChave);
    const QString sql = QStringLiteral("SELECT MIN(%1) FROM %2%3").arg(m_consulta.chave, m_consulta.tabela, montarWhere(extra));
    fb::Transacao t(*m_conexao, fb::OpcoesTransacao::leitura());
    fb::Comando c(t, sql);
    for (auto it = m_consulta.parametros.cbegin(); it != m_consulta.parametros.cend(); ++it)
        c.definir(it.key(), it.value());
    for (auto it = parametros.cbegin(); it != parametros.cend(); ++it)
        c.definir(it.key(), it.value());
    if (depoisDe)
        c.definir(ParametroChave, *depoisDe);
    std::optional<QString> achada;
    // MIN yields one row holding NULL when nothing matches, so the value is read as an optional.
    if (c.executarUmaLinha())
        achada = c.campo(0).textoOpt();
    t.commit();
    return achada;
}

int ModeloChaveado::buscarAcima()
{
    if (!podeBuscarAcima())
        return 0;
    if (m_chaves.empty()) {
        m_inicio = true;
        return 0;
    }
    Bloco b = lerBloco(m_chaves.front(), true, false);
    const int n = static_cast<int>(b.linhas.size());
    if (n < m_bloco)
        m_inicio = true;
    if (n == 0)
        return 0;
    beginInsertRows({}, 0, n - 1);
    m_linhas.insert(m_linhas.begin(), std::make_move_iterator(b.linhas.begin()), std::make_move_iterator(b.linhas.end()));
    m_chaves.insert(m_chaves.begin(), b.chaves.begin(), b.chaves.end());
    endInsertRows();
    return n;
}

bool ModeloChaveado::canFetchMore(const QModelIndex &parent) const
{
    return !parent.isValid() && m_aberto && !m_fim;
}

void ModeloChaveado::fetchMore(const QModelIndex &parent)
{
    if (!canFetchMore(parent))
        return;
    Bloco b = m_chaves.empty() ? lerBloco(std::nullopt, false, false) : lerBloco(m_chaves.back(), false, false);
    const int n = static_cast<int>(b.linhas.size());
    if (n < m_bloco)
        m_fim = true;
    if (n == 0)
        return;
    const int primeira = rowCount();
    beginInsertRows({}, primeira, primeira + n - 1);
    for (auto &l : b.linhas)
        m_linhas.push_back(std::move(l));
    m_chaves.insert(m_chaves.end(), b.chaves.begin(), b.chaves.end());
    endInsertRows();
}

int ModeloChaveado::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_linhas.size());
}

QVariant ModeloChaveado::valor(int linha, const QString &nome) const
{
    const int c = coluna(nome);
    if (linha < 0 || linha >= rowCount() || c < 0)
        return {};
    return m_linhas[static_cast<std::size_t>(linha)][static_cast<std::size_t>(c)];
}

QString ModeloChaveado::chave(int linha) const
{
    if (linha < 0 || linha >= rowCount())
        return {};
    return m_chaves[static_cast<std::size_t>(linha)];
}

int ModeloChaveado::linhaDaChave(const QString &chave) const
{
    const auto it = std::lower_bound(m_chaves.begin(), m_chaves.end(), chave);
    // Keys come in the database's order; a plain comparison can differ from it, so confirm.
    if (it != m_chaves.end() && *it == chave)
        return static_cast<int>(it - m_chaves.begin());
    // With numeric keys 9 and 10 held as text, the search above for "9" finds "10" to be smaller,
    // steps past it and ends beyond the last key; this scan then finds row 0.
    const auto lin = std::find(m_chaves.begin(), m_chaves.end(), chave);
    return lin == m_chaves.end() ? -1 : static_cast<int>(lin - m_chaves.begin());
}
