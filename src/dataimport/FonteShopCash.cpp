/*
 * Reads another program's Firebird database table by table for the import. FonteShopCash holds the
 * attachment, and a TabelaShopCash built on it counts the rows, opens a cursor and hands out the
 * fields of the current row after each proxima(). The source must be connected before a table is
 * built and stay so while it is in use, since the table's transaction runs on that attachment.
 * Values come out already converted: text decoded, numbers rounded, nulls as empty optionals.
 */
#include "dataimport/FonteShopCash.h"

#include "nfe/TextoNFe.h"

#include <QFileInfo>
#include <QLocale>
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
    static const QRegularExpression versoes(QStringLiteral("found (\\d+)\\.\\d+, support (\\d+)\\."));
    // Only the major numbers are compared: found 11.2 with support 12.0 gives true, found 12.2
    // with support 12.0 gives false.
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
        // The code alone does not tell an older file from a newer one, so the message text decides
        // whether the restore advice fits.
        if (e.codigo() == isc_wrong_ods && versaoAnterior(e.mensagem()))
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
    : m_tabela(tabela), m_arquivo(fonte.caminho()), m_transacao(fonte.conexao(), leituraDoRun())
{
    try {
        fb::Comando contar(m_transacao, QStringLiteral("SELECT COUNT(*) FROM ") + tabela);
        if (contar.executarUmaLinha())
            m_linhas = static_cast<int>(contar.campo(0).inteiro());
        m_cursor = std::make_unique<fb::Comando>(m_transacao, QStringLiteral("SELECT * FROM ") + tabela);
        m_cursor->executar();
    } catch (const fb::Erro &e) {
        throw fb::Erro(QStringLiteral("Não foi possível ler a tabela %1 de %2\n%3").arg(tabela, m_arquivo, e.mensagem()),
                       e.codigo(), e.sqlcode());
    }
}

TabelaShopCash::~TabelaShopCash()
{
    // The cursor is a statement of this transaction, so it is released before the commit. Errors
    // are swallowed because a destructor must not throw.
    m_cursor.reset();
    if (m_transacao.ativa()) {
        try {
            m_transacao.commit();
        } catch (const fb::Erro &) {
            // A read-only transaction has nothing to lose; its handle rolls back on destruction.
        }
    }
}

bool TabelaShopCash::proxima() { return m_cursor->proximo(); }

int TabelaShopCash::indice(const QString &campo) const
{
    const int i = m_cursor->indice(campo);
    if (i < 0)
        throw std::runtime_error(
            QStringLiteral("Campo %1 não encontrado na tabela %2").arg(campo, m_tabela).toStdString());
    return i;
}

std::optional<QString> TabelaShopCash::texto(const QString &campo)
{
    const fb::Campo c = m_cursor->campo(indice(campo));
    if (c.nulo())
        return std::nullopt;
    if (c.semConjuntoCaracteres())
        return nfe::deWindows1252(c.bytes());
    return c.texto();
}

std::optional<Decimal> TabelaShopCash::numero(const QString &campo, int casas)
{
    const fb::Campo c = m_cursor->campo(indice(campo));
    if (c.nulo())
        return std::nullopt;
    const QVariant v = c.variante();
    // Floating columns carry binary noise in their digits and are rounded from their shortest
    // text; exact columns are rounded directly as decimals.
    if (v.metaType() == QMetaType::fromType<double>() || v.metaType() == QMetaType::fromType<float>())
        return arredondarReal(v.toDouble(), casas);
    return c.decimal().arredondado(casas);
}

std::optional<QDate> TabelaShopCash::data(const QString &campo)
{
    const fb::Campo c = m_cursor->campo(indice(campo));
    return c.dataOpt();
}

// Cuts the text after `casas` places and lets the next digit decide. 9.995 with two places is cut
// to 9.99, the next digit is 5, and one unit of 0.01 makes it 10.00. The sign is taken from
// `valor`, not from the cut text: -0.005 is cut to -0.00, which has lost its sign, yet must become
// -0.01.
Decimal arredondarReal(double valor, int casas)
{
    // The shortest text that reads back as the same double: the digits the other program stored.
    const QString texto = QString::number(valor, 'f', QLocale::FloatingPointShortest);
    const qsizetype ponto = texto.indexOf(u'.');
    // With no more decimals than asked for there is nothing to round, and the text is converted
    // whole.
    if (ponto < 0 || texto.size() - ponto - 1 <= casas) {
        if (auto d = Decimal::deTexto(texto))
            return *d;
        throw ErroForaDoLimite();
    }
    const QString cortado = texto.left(ponto + 1 + casas);
    auto d = Decimal::deTexto(cortado);
    if (!d)
        throw ErroForaDoLimite();
    if (texto.at(ponto + 1 + casas) >= u'5') {
        const Decimal unidade = Decimal::deEscalado(1, casas);
        *d = valor < 0 ? *d - unidade : *d + unidade;
    }
    return *d;
}
