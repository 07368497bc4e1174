/*
 * Attaches a second Firebird database and walks one of its tables from first row to last. A
 * connection must be attached before a table is built on it, because the table's constructor
 * dereferences the connection at once to start its transaction. After that the caller alternates
 * proxima and valor, and destruction closes the cursor and then the transaction, so the connection
 * has to outlive each table that reads from it.
 */
#include "dataimport/regras/FonteShopCash.h"

#include "nfe/regras/TextoNFe.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <stdexcept>

namespace {

// One snapshot for the whole run: the count and the rows read agree, and nothing is ever written.
fb::OpcoesTransacao leituraDoRun()
{
    fb::OpcoesTransacao o = fb::OpcoesTransacao::leitura();
    o.isolamento = fb::Isolamento::Snapshot;
    return o;
}

// "unsupported on-disk structure for file ...; found 11.2, support 12.0": a file of an older server
// (a newer one keeps the server's own message).
bool versaoAnterior(const QString &mensagem)
{
    // Only the major numbers are captured: "found 11.2, support 12.0" compares 11 with 12 and
    // gives true, "found 13.0, support 12.0" gives false.
    static const QRegularExpression versoes(QStringLiteral("found (\\d+)\\.\\d+, support (\\d+)\\."));
    const QRegularExpressionMatch m = versoes.match(mensagem);
    return m.hasMatch() && m.captured(1).toInt() < m.captured(2).toInt();
}

} // namespace

fb::Credenciais FonteShopCash::credenciais()
{
    return {QStringLiteral("SYSDBA"), QStringLiteral("plumbroxi")};
}

QString mensagemVersaoAnterior(const QString &arquivo)
{
    return QStringLiteral("O arquivo ") + arquivo
           + QStringLiteral(" é de uma versão anterior do banco de dados; restaure o seu backup com o gbak "
                            "desta versão e importe o arquivo restaurado.");
}

void FonteShopCash::conectar(const QString &caminho)
{
    auto nova = std::make_unique<fb::Conexao>();
    try {
        nova->conectar(caminho, credenciais());
    } catch (const fb::ErroConexao &e) {
        // The error code alone does not tell older from newer, so the text is checked too; a text
        // that does not match falls through to the plain rethrow.
        if (e.codigo() == fb::codigos::ArquivoDeOutraVersao && versaoAnterior(e.mensagem()))
            throw fb::ErroConexao(mensagemVersaoAnterior(caminho), e.codigo(), e.sqlcode());
        throw;
    }
    // Only a successful attachment replaces the current one.
    m_conexao = std::move(nova);
}

void FonteShopCash::desconectar()
{
    if (m_conexao)
        m_conexao->desconectar();
    m_conexao.reset();
}

TabelaShopCash::TabelaShopCash(FonteShopCash &fonte, const QString &tabela)
    : m_transacao(fonte.conexao(), leituraDoRun())
{
    m_arquivo = fonte.caminho();
    try {
        fb::Comando contar(m_transacao, QStringLiteral("SELECT COUNT(*) FROM ") + tabela);
        if (contar.executarUmaLinha())
            m_linhas = static_cast<int>(contar.campo(0).inteiro());
        // A member rather than a local, because the cursor stays open between calls of proxima.
        m_cursor = std::make_unique<fb::Comando>(m_transacao, QStringLiteral("SELECT * FROM ") + tabela);
        m_cursor->executar();
    } catch (const fb::Erro &e) {
        // The codes of the first error are kept, so a caller can still branch on them.
        throw fb::Erro(QStringLiteral("Não foi possível ler a tabela %1 de %2\n%3").arg(tabela, m_arquivo, e.mensagem()),
                       e.codigo(), e.sqlcode());
    }
    // The list follows the cursor's column order, so a position in it is also the index that valor
    // passes to campo.
    for (int i = 0; i < m_cursor->colunas(); ++i) {
        CampoDesktop c;
        c.nome = m_cursor->nomeColuna(i);
        m_campos.push_back(c);
    }
}

TabelaShopCash::~TabelaShopCash()
{
    // The cursor belongs to the transaction, so it is released before the commit.
    m_cursor.reset();
    if (m_transacao.ativa()) {
        try {
            m_transacao.commit();
        } catch (const fb::Erro &) {
            // A read-only transaction has nothing to lose; its handle rolls back on destruction.
        }
    }
}

bool TabelaShopCash::proxima()
{
    if (!m_cursor->proximo())
        return false;
    // Raised only after a successful fetch: past the end it still holds the number of the last
    // row.
    ++m_linhaAtual;
    return true;
}

ValorDesktop TabelaShopCash::valor(int indice) const
{
    const fb::Campo c = m_cursor->campo(indice);
    if (c.nulo())
        return {};
    if (c.semConjuntoCaracteres())
        return nfe::deWindows1252(c.bytes());
    const QVariant v = c.variante();
    switch (v.metaType().id()) {
    case QMetaType::QString: return v.toString();
    case QMetaType::Double:
    case QMetaType::Float: return v.toDouble();
    case QMetaType::QDate: return v.toDate();
    case QMetaType::QTime: return v.toTime();
    case QMetaType::QDateTime: return v.toDateTime();
    case QMetaType::Bool: return v.toBool();
    case QMetaType::QByteArray: return v.toByteArray();
    case QMetaType::Int:
    case QMetaType::LongLong: return std::int64_t(v.toLongLong());
    default:
        // Decimal is not one of Qt's built-in types and has no constant for a case label, so it is
        // compared here.
        if (v.metaType() == QMetaType::fromType<Decimal>())
            return v.value<Decimal>();
        return v.toString();
    }
}
