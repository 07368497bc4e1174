#include "platform/ModeloConsulta.h"

ModeloConsulta::ModeloConsulta(QObject *parent) : ModeloGrade(parent) {}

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

QVariant ModeloConsulta::valor(int linha, int coluna) const
{
    if (linha < 0 || linha >= rowCount() || coluna < 0 || coluna >= columnCount())
        return {};
    return m_linhas[static_cast<std::size_t>(linha)][static_cast<std::size_t>(coluna)];
}

QVariant ModeloConsulta::valor(int linha, const QString &nome) const { return valor(linha, coluna(nome)); }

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
