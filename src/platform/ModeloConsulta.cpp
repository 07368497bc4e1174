/*
 * Runs one query and hands its rows to a view in blocks, from a cursor that stays open between
 * calls. abrir starts the transaction and the command and reads the first block; fetchMore and
 * buscarTudo go on from there. terminarLeitura releases both when the cursor runs out, and also on
 * a new abrir, on fechar and on destruction. m_linhas holds what was fetched, m_visiveis how much
 * of it the view knows about.
 */
#include "platform/ModeloConsulta.h"

ModeloConsulta::ModeloConsulta(QObject *parent) : ModeloGrade(parent) {}

ModeloConsulta::~ModeloConsulta() { terminarLeitura(); }

void ModeloConsulta::abrir(fb::Conexao &conexao, const QString &sql, const QVariantHash &parametros)
{
    beginResetModel();
    terminarLeitura();
    m_linhas.limpar();
    m_visiveis = 0;
    m_conexao = &conexao;
    // atualizar passes these very members as the arguments, so clearing them earlier in this
    // method would empty the arguments too.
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
        m_linhas.comecar(*m_comando);
        m_aberto = true;
        // terminarLeitura left this true, and lerBloco reads nothing while it is.
        m_fim = false;
        lerBloco(m_bloco);
        m_visiveis = static_cast<int>(m_linhas.tamanho());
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
    m_linhas.limpar();
    m_visiveis = 0;
    m_aberto = false;
    endResetModel();
}

void ModeloConsulta::buscarTudo()
{
    // Each pass either reads rows or sets m_fim, which requires a block size above zero.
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
        m_linhas.guardar(*m_comando);
    }
}

void ModeloConsulta::terminarLeitura()
{
    m_fim = true;
    // The command was built on the transaction, so it goes first. A failed commit is ignored: the
    // transaction only read, and the destructor also comes through here.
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
    return parent.isValid() ? 0 : m_visiveis;
}

QVariant ModeloConsulta::valor(int linha, int coluna) const
{
    if (linha < 0 || linha >= rowCount() || coluna < 0 || coluna >= columnCount())
        return {};
    return m_linhas.variante(static_cast<std::size_t>(linha), coluna);
}

QVariant ModeloConsulta::valor(int linha, const QString &nome) const { return valor(linha, coluna(nome)); }

bool ModeloConsulta::canFetchMore(const QModelIndex &parent) const { return !parent.isValid() && !m_fim; }

void ModeloConsulta::fetchMore(const QModelIndex &parent)
{
    if (parent.isValid() || m_fim)
        return;
    // Rows are read first, then announced, so the view never sees a half-inserted block.
    lerBloco(m_bloco);
    const int depois = static_cast<int>(m_linhas.tamanho());
    // A block can be empty: with 200 rows in blocks of 200, the end shows only on the second read.
    if (depois > m_visiveis) {
        beginInsertRows({}, m_visiveis, depois - 1);
        m_visiveis = depois;
        endInsertRows();
    }
}
