#include "platform/ModeloConsulta.h"

ModeloConsulta::ModeloConsulta(QObject *parent) : QAbstractTableModel(parent) {}

ModeloConsulta::~ModeloConsulta() { terminarLeitura(); }

void ModeloConsulta::abrir(fb::Conexao &conexao, const QString &sql, const QVariantHash &parametros)
{
    beginResetModel();
    terminarLeitura();
    m_linhas.clear();
    m_conexao = &conexao;
    m_sql = sql;
    m_parametros = parametros;
    try {
        m_transacao = std::make_unique<fb::Transacao>(conexao, fb::OpcoesTransacao::leitura());
        m_comando = std::make_unique<fb::Comando>(*m_transacao, sql);
        for (auto it = parametros.cbegin(); it != parametros.cend(); ++it)
            m_comando->definir(it.key(), it.value());
        m_comando->executar();
        m_colunas.clear();
        m_escalas.clear();
        for (int i = 0; i < m_comando->colunas(); ++i) {
            m_colunas << m_comando->nomeColuna(i);
            m_escalas.push_back(m_comando->escala(i));
        }
        m_aberto = true;
        m_fim = false;
        lerBloco(m_bloco);
    } catch (...) {
        terminarLeitura();
        m_aberto = false;
        endResetModel();
        throw;
    }
    endResetModel();
}

void ModeloConsulta::atualizar()
{
    if (m_conexao)
        abrir(*m_conexao, m_sql, m_parametros);
}

void ModeloConsulta::fechar()
{
    beginResetModel();
    terminarLeitura();
    m_linhas.clear();
    m_aberto = false;
    endResetModel();
}

void ModeloConsulta::buscarTudo()
{
    while (canFetchMore())
        fetchMore();
}

void ModeloConsulta::lerBloco(int linhas)
{
    for (int n = 0; n < linhas && !m_fim; ++n) {
        if (!m_comando->proximo()) {
            terminarLeitura();
            break;
        }
        std::vector<QVariant> linha;
        linha.reserve(m_colunas.size());
        for (int c = 0; c < m_colunas.size(); ++c)
            linha.push_back(m_comando->campo(c).variante());
        m_linhas.push_back(std::move(linha));
    }
}

void ModeloConsulta::terminarLeitura()
{
    m_fim = true;
    m_comando.reset();
    if (m_transacao) {
        try {
            m_transacao->commit();
        } catch (const fb::Erro &) {
        }
        m_transacao.reset();
    }
}

int ModeloConsulta::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_linhas.size());
}

int ModeloConsulta::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : m_colunas.size(); }

QVariant ModeloConsulta::valor(int linha, int coluna) const
{
    if (linha < 0 || linha >= rowCount() || coluna < 0 || coluna >= columnCount())
        return {};
    return m_linhas[static_cast<std::size_t>(linha)][static_cast<std::size_t>(coluna)];
}

QVariant ModeloConsulta::valor(int linha, const QString &nome) const { return valor(linha, coluna(nome)); }

QVariant ModeloConsulta::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const QVariant v = valor(index.row(), index.column());
    if (role == Qt::EditRole || role == Qt::UserRole)
        return v;
    if (role == Qt::TextAlignmentRole) {
        const int t = v.metaType().id();
        if (v.metaType() == QMetaType::fromType<Decimal>() || t == QMetaType::LongLong || t == QMetaType::Double)
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    }
    if (role != Qt::DisplayRole)
        return {};
    if (v.metaType() == QMetaType::fromType<Decimal>()) {
        const int casas = m_escalas[static_cast<std::size_t>(index.column())];
        return v.value<Decimal>().texto(casas > 0 ? casas : 2, u',');
    }
    if (v.metaType().id() == QMetaType::QDate)
        return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    if (v.metaType().id() == QMetaType::QDateTime)
        return v.toDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    return v;
}

QVariant ModeloConsulta::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::UserRole && section >= 0 && section < m_colunas.size())
        return m_colunas[section];
    if (orientation == Qt::Vertical && role == Qt::DisplayRole)
        return QString(); // the grids' row indicator carries no number
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= m_colunas.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    return m_titulos.value(section, m_colunas[section]);
}

bool ModeloConsulta::setHeaderData(int section, Qt::Orientation orientation, const QVariant &valor, int role)
{
    if (orientation != Qt::Horizontal || (role != Qt::EditRole && role != Qt::DisplayRole) || section < 0
        || section >= m_colunas.size())
        return false;
    m_titulos.insert(section, valor.toString());
    emit headerDataChanged(Qt::Horizontal, section, section);
    return true;
}

void ModeloConsulta::definirTitulo(const QString &coluna, const QString &titulo)
{
    const int c = this->coluna(coluna);
    if (c >= 0) {
        m_titulos.insert(c, titulo);
        emit headerDataChanged(Qt::Horizontal, c, c);
    }
}

bool ModeloConsulta::canFetchMore(const QModelIndex &parent) const { return !parent.isValid() && !m_fim; }

void ModeloConsulta::fetchMore(const QModelIndex &parent)
{
    if (parent.isValid() || m_fim)
        return;
    const int antes = rowCount();
    std::vector<std::vector<QVariant>> guardadas;
    // Rows are read first, then announced, so the view never sees a half-inserted block.
    const std::size_t inicio = m_linhas.size();
    lerBloco(m_bloco);
    const int depois = rowCount();
    if (depois > antes) {
        // Announce the rows already appended.
        guardadas.assign(std::make_move_iterator(m_linhas.begin() + static_cast<std::ptrdiff_t>(inicio)),
                         std::make_move_iterator(m_linhas.end()));
        m_linhas.resize(inicio);
        beginInsertRows({}, antes, depois - 1);
        for (auto &l : guardadas)
            m_linhas.push_back(std::move(l));
        endInsertRows();
    }
}
