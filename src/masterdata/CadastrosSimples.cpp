#include "masterdata/CadastrosSimples.h"

#include "shell/untPesquisa.h"
#include "shell/regras/untStringCollection.h"

namespace {

const QString Cod = QStringLiteral("COD");

QList<MembroSimples> montarMembros()
{
    using T = TipoCampoSimples;
    QList<MembroSimples> m(7);

    MembroSimples &v = m[0];
    v.classe = QStringLiteral("TfrmCadVendedores");
    v.tabela = QStringLiteral("TBVENDEDORES");
    v.contador = QStringLiteral("VENDEDOR");
    v.caption = QStringLiteral("Corvantel - Cadastro de Vendedores");
    v.ordem = QStringLiteral("NOME");
    v.titulos = {QStringLiteral("Cadastro de Vendedores")};
    v.campos = {{QStringLiteral("NOME"), QStringLiteral("Nome"), T::Texto, 30, QStringLiteral("Nome do vendedor")},
                {QStringLiteral("ATIVO"), QStringLiteral("Vendedor Ativo"), T::Marca, 1,
                 QStringLiteral("Só os vendedores ativos aparecem na pesquisa")}};
    v.colunaNome = QStringLiteral("NOME");
    v.classePesquisa = QStringLiteral("TfrmPesVendedor");
    v.captionPesquisa = QStringLiteral("Corvantel - Selecione o Vendedor");
    v.filtro = QStringLiteral("ATIVO = 'S'");
    v.colunasGrade = {{QStringLiteral("COD"), QStringLiteral("COD")}, {QStringLiteral("NOME"), QStringLiteral("NOME")}};
    v.colunaBusca = QStringLiteral("NOME");

    MembroSimples &c = m[1];
    c.classe = QStringLiteral("TfrmCadCartoes");
    c.tabela = QStringLiteral("TBCARTOES");
    c.contador = QStringLiteral("CARTOES");
    c.caption = QStringLiteral("Corvantel - Cadastro de Cartões");
    c.ordem = QStringLiteral("DESCRICAO");
    c.titulos = {QStringLiteral("Dados da Operadora"), QStringLiteral("Comissões da operadora"),
                 QStringLiteral("Posição na ECF")};
    c.campos = {{QStringLiteral("DESCRICAO"), QStringLiteral("Descrição"), T::Texto, 20, QStringLiteral("Nome da operadora"), 0},
                {QStringLiteral("PRAZO"), QStringLiteral("Prazo"), T::Inteiro, 4,
                 QStringLiteral("Dias até a operadora pagar"), 0},
                {QStringLiteral("COMSSAOV"), QStringLiteral("A vista:"), T::Percentual, 8,
                 QStringLiteral("Comissão nas vendas à vista"), 1},
                {QStringLiteral("COMISSAOP"), QStringLiteral("A Prazo:"), T::Percentual, 8,
                 QStringLiteral("Comissão nas vendas a prazo"), 1},
                {QStringLiteral("COMISSAOD"), QStringLiteral("Débito:"), T::Percentual, 8,
                 QStringLiteral("Comissão nas vendas no débito"), 1}};
    c.colunaNome = QStringLiteral("DESCRICAO");
    c.classePesquisa = QStringLiteral("TfrmPesCartao");
    c.captionPesquisa = QStringLiteral("Corvantel - Selecione o cartão do cliente");
    c.colunasGrade = {{QStringLiteral("COD"), QStringLiteral("COD")},
                      {QStringLiteral("DESCRICAO"), QStringLiteral("DESCRICAO")},
                      {QStringLiteral("POS"), QStringLiteral("POS")}};
    c.colunaBusca = QStringLiteral("DESCRICAO");

    MembroSimples &cc = m[2];
    cc.classe = QStringLiteral("TfrmCadCentroCustos");
    cc.tabela = QStringLiteral("TBCENTROCUSTO");
    cc.contador = QStringLiteral("CCUSTO");
    cc.caption = QStringLiteral("Corvantel - Cadatro de Centros de Custos");
    cc.ordem = QStringLiteral("DESCRICAO");
    cc.titulos = {QStringLiteral("Info. do Centro de Custos")};
    cc.campos = {{QStringLiteral("DESCRICAO"), QStringLiteral("Descrição"), T::Texto, 40,
                  QStringLiteral("Descrição do centro de custos")},
                 {QStringLiteral("ATIVO"), QStringLiteral("Ativo:"), T::Marca, 1, QStringLiteral("Centro de custos em uso")}};
    cc.colunaNome = QStringLiteral("DESCRICAO");
    cc.classePesquisa = QStringLiteral("TfrmPesCCusto");
    cc.captionPesquisa = QStringLiteral("Corvantel - Selecione o centro de custo");
    cc.colunasGrade = {{QStringLiteral("COD"), QStringLiteral("COD")}, {QStringLiteral("DESCRICAO"), QStringLiteral("DESCRICAO")}};
    cc.colunaBusca = QStringLiteral("DESCRICAO");

    MembroSimples &cs = m[3];
    cs.classe = QStringLiteral("TfrmCadCentroSaldos");
    cs.tabela = QStringLiteral("TBCENTROSALDOS");
    cs.contador = QStringLiteral("CSALDO");
    cs.caption = QStringLiteral("Corvantel - Cadastro de Centros de Saldos");
    cs.ordem = QStringLiteral("DESCRICAO");
    cs.titulos = {QStringLiteral("Info. do Centro de Saldos")};
    cs.campos = {{QStringLiteral("DESCRICAO"), QStringLiteral("Descrição"), T::Texto, 20,
                  QStringLiteral("Descrição do centro de saldos")}};
    cs.colunaNome = QStringLiteral("DESCRICAO");
    cs.classePesquisa = QStringLiteral("TfrmPesCsaldos");
    cs.captionPesquisa = QStringLiteral("Corvantel - Selecione o centro de saldos");
    cs.colunasGrade = cc.colunasGrade;
    cs.colunaBusca = QStringLiteral("DESCRICAO");

    MembroSimples &d = m[4];
    d.classe = QStringLiteral("TfrmCadTipoDespesa");
    d.tabela = QStringLiteral("TBDESPESAS");
    d.contador = QStringLiteral("DESPESA");
    d.caption = QStringLiteral("Corvantel - Cadatro de Centros tipos de despesas");
    d.ordem = QStringLiteral("DESCRICAO");
    d.titulos = {QStringLiteral("Tipos de Despesas")};
    d.campos = {{QStringLiteral("DESCRICAO"), QStringLiteral("Descrição"), T::Texto, 30,
                 QStringLiteral("Descrição do tipo de despesa")},
                {QStringLiteral("CCUSTO"), QStringLiteral("Centro:"), T::Texto, 8,
                 QStringLiteral("Código do centro de custos")}};
    d.colunaNome = QStringLiteral("DESCRICAO");
    d.classePesquisa = QStringLiteral("TfrmPesTDespesa");
    d.captionPesquisa = QStringLiteral("Corvantel - Selecione o tipo de despesa");
    d.colunasGrade = cc.colunasGrade;
    d.colunaBusca = QStringLiteral("DESCRICAO");

    MembroSimples &pt = m[5];
    pt.classe = QStringLiteral("TfrmCadPrdTipos");
    pt.tabela = QStringLiteral("TBPRODUCAOTCT");
    pt.contador = QStringLiteral("DESPRODT");
    pt.caption = QStringLiteral("Corvantel - Cadastro Despesas produção");
    pt.ordem = QStringLiteral("DESCRICAO");
    pt.titulos = {QStringLiteral("Tipos de despesas com produção")};
    pt.campos = {{QStringLiteral("DESCRICAO"), QStringLiteral("Descrição"), T::Texto, 40,
                  QStringLiteral("Descrição da despesa de produção")}};
    pt.colunaNome = QStringLiteral("DESCRICAO");
    pt.mensagemNome = QStringLiteral("Informe a descrição da despesa");

    MembroSimples &cx = m[6];
    cx.classe = QStringLiteral("TfrmCadCaixas");
    cx.tabela = QStringLiteral("TBCAIXAS");
    cx.contador = QStringLiteral("CAIXAS");
    cx.caption = QStringLiteral("Corvantel - Cadastro de Caixas");
    cx.ordem = QStringLiteral("DESCRICAO");
    cx.titulos = {QStringLiteral("Cadastro de Caixas")};
    cx.campos = {{QStringLiteral("DESCRICAO"), QStringLiteral("Descrição"), T::Texto, 25, QStringLiteral("Descrição do caixa")},
                 {QStringLiteral("TERMINAL"), QStringLiteral("Terminal"), T::Texto, 8, QStringLiteral("Terminal do caixa")},
                 {QStringLiteral("ATIVO"), QStringLiteral("Ativo"), T::Texto, 3, QStringLiteral("Caixa ativo")}};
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

const MembroSimples &membroSimples(CadastroSimples qual)
{
    static const QList<MembroSimples> membros = montarMembros();
    return membros[static_cast<int>(qual)];
}

QStringList colunasGravadas(const MembroSimples &m)
{
    QStringList c;
    for (const CampoSimples &campo : m.campos)
        c << campo.coluna;
    return c;
}

std::optional<FalhaCadastro> criticarSimples(const MembroSimples &m, const QVariantHash &linha)
{
    if (linha.value(m.colunaNome).toString().trimmed().isEmpty())
        return FalhaCadastro{m.colunaNome, m.mensagemNome, {}};
    return std::nullopt;
}

void gravarSimples(fb::Conexao &conexao, const MembroSimples &m, const std::optional<QVariantHash> &antiga,
                   const QVariantHash &nova)
{
    if (!antiga)
        inserirLinha(conexao, m.tabela, QStringList{Cod} + colunasGravadas(m), nova);
    else
        alterarConferindo(conexao, m.tabela, Cod, colunasGravadas(m), {}, *antiga, nova);
}

void excluirSimples(fb::Conexao &conexao, const MembroSimples &m, const QString &cod)
{
    excluirConferindo(conexao, m.tabela, Cod, {}, {{Cod, cod}});
}

QString completarCentro(const QString &codigo)
{
    const QString c = codigo.trimmed();
    return c.isEmpty() ? c : StringCollection.CompletarTexto(c, -8, u'0');
}

QString descricaoCentro(fb::Conexao &conexao, const QString &codigo)
{
    if (codigo.trimmed().isEmpty())
        return {};
    fb::Transacao t(conexao, fb::OpcoesTransacao::leitura());
    fb::Comando c(t, QStringLiteral("SELECT DESCRICAO FROM TBCENTROCUSTO WHERE COD = :COD"));
    c.definir(QStringLiteral("COD"), codigo.trimmed());
    const QString d = c.executarUmaLinha() ? c.campo(0).texto() : QString();
    t.commit();
    return d;
}

QString sqlPesquisaSimples(const MembroSimples &m)
{
    if (m.tabela == QLatin1String("TBCARTOES"))
        // One position per operator: this cash box's, empty when it has none.
        return QStringLiteral("select c.*, (select first 1 d.POSICAO from TBCARTAODETS d "
                              "where d.CARTAO = c.COD and d.CAIXA = :CAIXA order by d.COD) as POS "
                              "from TBCARTOES c order by c.DESCRICAO, c.COD");
    QString sql = QStringLiteral("select * from ") + m.tabela;
    if (!m.filtro.isEmpty())
        sql += QStringLiteral(" where ") + m.filtro;
    return sql + QStringLiteral(" order by ") + m.colunaBusca + QStringLiteral(", COD");
}

QVariantHash parametrosPesquisaSimples(const MembroSimples &m, const QString &caixa)
{
    if (m.tabela == QLatin1String("TBCARTOES"))
        return {{QStringLiteral("CAIXA"), caixa}};
    return {};
}
