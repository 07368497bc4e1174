/*
 * Serves seven small code tables with one set of functions, driven by a RegraSimples record for
 * each table. regraSimples picks the record by enum value, and the caller passes it on to the
 * check, the write, the delete and the pick-list query, so most differences between tables are
 * data and not code. The card table is the exception: its pick list has its own statement and
 * parameter. Writing and deleting are left to the helpers of LinhaConferida.h.
 */
#include "masterdata/regras/CadastrosSimples.h"

#include "shell/regras/untStringCollection.h"

namespace {

const QString CodCadastro = QStringLiteral("COD");

QList<RegraSimples> montarRegras()
{
    QList<RegraSimples> m(7);

    RegraSimples &v = m[0];
    v.tabela = QStringLiteral("TBVENDEDORES");
    v.contador = QStringLiteral("VENDEDOR");
    v.ordem = QStringLiteral("NOME");
    v.colunas = {QStringLiteral("NOME"), QStringLiteral("ATIVO")};
    v.colunaNome = QStringLiteral("NOME");
    v.filtro = QStringLiteral("ATIVO = 'S'");
    v.colunaBusca = QStringLiteral("NOME");

    RegraSimples &c = m[1];
    c.tabela = QStringLiteral("TBCARTOES");
    c.contador = QStringLiteral("CARTOES");
    c.ordem = QStringLiteral("DESCRICAO");
    c.colunas = {QStringLiteral("DESCRICAO"), QStringLiteral("PRAZO"), QStringLiteral("COMSSAOV"),
                 QStringLiteral("COMISSAOP"), QStringLiteral("COMISSAOD")};
    c.colunaNome = QStringLiteral("DESCRICAO");
    c.colunaBusca = QStringLiteral("DESCRICAO");

    RegraSimples &cc = m[2];
    cc.tabela = QStringLiteral("TBCENTROCUSTO");
    cc.contador = QStringLiteral("CCUSTO");
    cc.ordem = QStringLiteral("DESCRICAO");
    cc.colunas = {QStringLiteral("DESCRICAO"), QStringLiteral("ATIVO")};
    cc.colunaNome = QStringLiteral("DESCRICAO");
    cc.colunaBusca = QStringLiteral("DESCRICAO");

    RegraSimples &cs = m[3];
    cs.tabela = QStringLiteral("TBCENTROSALDOS");
    cs.contador = QStringLiteral("CSALDO");
    cs.ordem = QStringLiteral("DESCRICAO");
    cs.colunas = {QStringLiteral("DESCRICAO")};
    cs.colunaNome = QStringLiteral("DESCRICAO");
    cs.colunaBusca = QStringLiteral("DESCRICAO");

    RegraSimples &d = m[4];
    d.tabela = QStringLiteral("TBDESPESAS");
    d.contador = QStringLiteral("DESPESA");
    d.ordem = QStringLiteral("DESCRICAO");
    d.colunas = {QStringLiteral("DESCRICAO"), QStringLiteral("CCUSTO")};
    d.colunaNome = QStringLiteral("DESCRICAO");
    d.colunaBusca = QStringLiteral("DESCRICAO");

    RegraSimples &pt = m[5];
    pt.tabela = QStringLiteral("TBPRODUCAOTCT");
    pt.contador = QStringLiteral("DESPRODT");
    pt.ordem = QStringLiteral("DESCRICAO");
    pt.colunas = {QStringLiteral("DESCRICAO")};
    pt.colunaNome = QStringLiteral("DESCRICAO");
    // The other six records keep the default message of RegraSimples.
    pt.mensagemNome = QStringLiteral("Informe a descrição da despesa");

    RegraSimples &cx = m[6];
    cx.tabela = QStringLiteral("TBCAIXAS");
    cx.contador = QStringLiteral("CAIXAS");
    cx.ordem = QStringLiteral("DESCRICAO");
    cx.colunas = {QStringLiteral("DESCRICAO"), QStringLiteral("TERMINAL"), QStringLiteral("ATIVO")};
    cx.colunaNome = QStringLiteral("DESCRICAO");
    return m;
}

} // namespace

const QList<CadastroSimples> &todosSimples()
{
    static const QList<CadastroSimples> t{CadastroSimples::Vendedores, CadastroSimples::Cartoes,
                                          CadastroSimples::CentroCustos, CadastroSimples::CentroSaldos,
                                          CadastroSimples::TipoDespesa, CadastroSimples::PrdTipos,
                                          CadastroSimples::Caixas};
    return t;
}

const RegraSimples &regraSimples(CadastroSimples qual)
{
    // Built once, on the first call, and never changed, so callers may keep the returned
    // reference.
    static const QList<RegraSimples> regras = montarRegras();
    return regras[static_cast<int>(qual)];
}

QStringList colunasGravadas(const RegraSimples &m) { return m.colunas; }

std::optional<FalhaCadastro> criticarSimples(const RegraSimples &m, const QVariantHash &linha)
{
    // A name of blanks only, or a row without that column, fails as well.
    if (linha.value(m.colunaNome).toString().trimmed().isEmpty())
        return FalhaCadastro{m.colunaNome, m.mensagemNome, {}};
    return std::nullopt;
}

void gravarSimples(fb::Conexao &conexao, const RegraSimples &m, const std::optional<QVariantHash> &antiga,
                   const QVariantHash &nova)
{
    // Without an old row this is an insert, and the key is added to the columns because m.colunas
    // does not hold it; nova must therefore carry COD. On a change the key is not among the
    // written columns.
    if (!antiga)
        inserirLinha(conexao, m.tabela, QStringList{CodCadastro} + colunasGravadas(m), nova);
    else
        alterarConferindo(conexao, m.tabela, CodCadastro, colunasGravadas(m), {}, *antiga, nova);
}

void excluirSimples(fb::Conexao &conexao, const RegraSimples &m, const QString &cod)
{
    // No columns are listed for comparison, so the old row passed on needs nothing but its key.
    excluirConferindo(conexao, m.tabela, CodCadastro, {}, {{CodCadastro, cod}});
}

QString completarCentro(const QString &codigo)
{
    const QString c = codigo.trimmed();
    // "12" becomes "00000012". The empty case is kept apart so that "no cost centre" does not turn
    // into a code of eight zeros.
    return c.isEmpty() ? c : StringCollection.CompletarTexto(c, -8, u'0');
}

QString descricaoCentro(fb::Conexao &conexao, const QString &codigo)
{
    // A blank code is answered without a query.
    if (codigo.trimmed().isEmpty())
        return {};
    fb::Transacao t(conexao, fb::OpcoesTransacao::leitura());
    fb::Comando c(t, QStringLiteral("SELECT DESCRICAO FROM TBCENTROCUSTO WHERE COD = :COD"));
    // The code is trimmed but not padded here, so a short code should go through completarCentro
    // first.
    c.definir(QStringLiteral("COD"), codigo.trimmed());
    const QString d = c.executarUmaLinha() ? c.campo(0).texto() : QString();
    t.commit();
    return d;
}

QString sqlPesquisaSimples(const RegraSimples &m)
{
    // The sub-select keeps a card operator in the list even when this cash box has no position for
    // it; a plain join would drop it. If there are several, the one with the lowest COD counts.
    if (m.tabela == QLatin1String("TBCARTOES"))
        // One position per operator: this cash box's, empty when it has none.
        return QStringLiteral("select c.*, (select first 1 d.POSICAO from TBCARTAODETS d "
                              "where d.CARTAO = c.COD and d.CAIXA = :CAIXA order by d.COD) as POS "
                              "from TBCARTOES c order by c.DESCRICAO, c.COD");
    // This branch needs a record with colunaBusca set, since the sort begins with it. COD at the
    // end gives rows with equal names a fixed order.
    QString sql = QStringLiteral("select * from ") + m.tabela;
    if (!m.filtro.isEmpty())
        sql += QStringLiteral(" where ") + m.filtro;
    return sql + QStringLiteral(" order by ") + m.colunaBusca + QStringLiteral(", COD");
}

QVariantHash parametrosPesquisaSimples(const RegraSimples &m, const QString &caixa)
{
    // This must test the same table as sqlPesquisaSimples, because :CAIXA occurs only in the card
    // statement.
    if (m.tabela == QLatin1String("TBCARTOES"))
        return {{QStringLiteral("CAIXA"), caixa}};
    return {};
}
