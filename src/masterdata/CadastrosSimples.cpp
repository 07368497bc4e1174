#include "masterdata/CadastrosSimples.h"

namespace {

QList<MembroSimples> montarMembros()
{
    using T = TipoCampoSimples;
    QList<MembroSimples> m;
    for (CadastroSimples q : todosSimples()) {
        MembroSimples membro;
        // The cast limits the assignment to the RegraSimples part; the window data keeps its
        // defaults until it is filled in below.
        static_cast<RegraSimples &>(membro) = regraSimples(q);
        m << membro;
    }

    // The references taken from here on point into the list, so nothing may be appended to m after
    // the loop: growing could move the elements and leave them dangling.
    MembroSimples &v = m[0];
    v.classe = QStringLiteral("TfrmCadVendedores");
    v.caption = QStringLiteral("Corvantel - Cadastro de Vendedores");
    v.titulos = {QStringLiteral("Cadastro de Vendedores")};
    // Values go in the order of CampoSimples: column, caption, type, width, hint, panel. Leaving
    // out the panel means 0, the first title. A field added here needs its column in the rule as
    // well.
    v.campos = {{QStringLiteral("NOME"), QStringLiteral("Nome"), T::Texto, 30, QStringLiteral("Nome do vendedor")},
                {QStringLiteral("ATIVO"), QStringLiteral("Vendedor Ativo"), T::Marca, 1,
                 QStringLiteral("Só os vendedores ativos aparecem na pesquisa")}};
    v.classePesquisa = QStringLiteral("TfrmPesVendedor");
    v.captionPesquisa = QStringLiteral("Corvantel - Selecione o Vendedor");
    // Each pair is the column and then its title; here both have the same text.
    v.colunasGrade = {{QStringLiteral("COD"), QStringLiteral("COD")}, {QStringLiteral("NOME"), QStringLiteral("NOME")}};

    MembroSimples &c = m[1];
    c.classe = QStringLiteral("TfrmCadCartoes");
    c.caption = QStringLiteral("Corvantel - Cadastro de Cartões");
    c.titulos = {QStringLiteral("Dados da Operadora"), QStringLiteral("Comissões da operadora"),
                 QStringLiteral("Posição na ECF")};
    // The last number picks the title bar from titulos: description and term stand under 0, the
    // three commissions under 1. No field in this list points at title 2.
    c.campos = {{QStringLiteral("DESCRICAO"), QStringLiteral("Descrição"), T::Texto, 20, QStringLiteral("Nome da operadora"), 0},
                {QStringLiteral("PRAZO"), QStringLiteral("Prazo"), T::Inteiro, 4,
                 QStringLiteral("Dias até a operadora pagar"), 0},
                {QStringLiteral("COMSSAOV"), QStringLiteral("A vista:"), T::Percentual, 8,
                 QStringLiteral("Comissão nas vendas à vista"), 1},
                {QStringLiteral("COMISSAOP"), QStringLiteral("A Prazo:"), T::Percentual, 8,
                 QStringLiteral("Comissão nas vendas a prazo"), 1},
                {QStringLiteral("COMISSAOD"), QStringLiteral("Débito:"), T::Percentual, 8,
                 QStringLiteral("Comissão nas vendas no débito"), 1}};
    c.classePesquisa = QStringLiteral("TfrmPesCartao");
    c.captionPesquisa = QStringLiteral("Corvantel - Selecione o cartão do cliente");
    // POS is shown in the pick list although it is not among the fields above.
    c.colunasGrade = {{QStringLiteral("COD"), QStringLiteral("COD")},
                      {QStringLiteral("DESCRICAO"), QStringLiteral("DESCRICAO")},
                      {QStringLiteral("POS"), QStringLiteral("POS")}};

    MembroSimples &cc = m[2];
    cc.classe = QStringLiteral("TfrmCadCentroCustos");
    cc.caption = QStringLiteral("Corvantel - Cadatro de Centros de Custos");
    cc.titulos = {QStringLiteral("Info. do Centro de Custos")};
    // ATIVO is a Marca, so it holds S when ticked and N when clear.
    cc.campos = {{QStringLiteral("DESCRICAO"), QStringLiteral("Descrição"), T::Texto, 40,
                  QStringLiteral("Descrição do centro de custos")},
                 {QStringLiteral("ATIVO"), QStringLiteral("Ativo:"), T::Marca, 1, QStringLiteral("Centro de custos em uso")}};
    cc.classePesquisa = QStringLiteral("TfrmPesCCusto");
    cc.captionPesquisa = QStringLiteral("Corvantel - Selecione o centro de custo");
    cc.colunasGrade = {{QStringLiteral("COD"), QStringLiteral("COD")}, {QStringLiteral("DESCRICAO"), QStringLiteral("DESCRICAO")}};

    MembroSimples &cs = m[3];
    cs.classe = QStringLiteral("TfrmCadCentroSaldos");
    cs.caption = QStringLiteral("Corvantel - Cadastro de Centros de Saldos");
    cs.titulos = {QStringLiteral("Info. do Centro de Saldos")};
    cs.campos = {{QStringLiteral("DESCRICAO"), QStringLiteral("Descrição"), T::Texto, 20,
                  QStringLiteral("Descrição do centro de saldos")}};
    cs.classePesquisa = QStringLiteral("TfrmPesCsaldos");
    cs.captionPesquisa = QStringLiteral("Corvantel - Selecione o centro de saldos");
    // Takes the COD and DESCRICAO columns from the cost centres, as the expense types do below. It
    // is a copy by value: a change to the cost centre columns above reaches all three, while a
    // later change to this one stays here.
    cs.colunasGrade = cc.colunasGrade;

    MembroSimples &d = m[4];
    d.classe = QStringLiteral("TfrmCadTipoDespesa");
    d.caption = QStringLiteral("Corvantel - Cadatro de Centros tipos de despesas");
    d.titulos = {QStringLiteral("Tipos de Despesas")};
    // CCUSTO is entered as plain text of 8 characters; the cost centre's description is not part
    // of this register.
    d.campos = {{QStringLiteral("DESCRICAO"), QStringLiteral("Descrição"), T::Texto, 30,
                 QStringLiteral("Descrição do tipo de despesa")},
                {QStringLiteral("CCUSTO"), QStringLiteral("Centro:"), T::Texto, 8,
                 QStringLiteral("Código do centro de custos")}};
    d.classePesquisa = QStringLiteral("TfrmPesTDespesa");
    d.captionPesquisa = QStringLiteral("Corvantel - Selecione o tipo de despesa");
    d.colunasGrade = cc.colunasGrade;

    // classePesquisa, captionPesquisa and colunasGrade are left empty, which marks a register
    // without a pick list. The cash registers below do the same.
    MembroSimples &pt = m[5];
    pt.classe = QStringLiteral("TfrmCadPrdTipos");
    pt.caption = QStringLiteral("Corvantel - Cadastro Despesas produção");
    pt.titulos = {QStringLiteral("Tipos de despesas com produção")};
    pt.campos = {{QStringLiteral("DESCRICAO"), QStringLiteral("Descrição"), T::Texto, 40,
                  QStringLiteral("Descrição da despesa de produção")}};

    MembroSimples &cx = m[6];
    cx.classe = QStringLiteral("TfrmCadCaixas");
    cx.caption = QStringLiteral("Corvantel - Cadastro de Caixas");
    cx.titulos = {QStringLiteral("Cadastro de Caixas")};
    // ATIVO is Texto of 3 characters here, not Marca as in the sellers and cost centres, so the S
    // and N of the check box do not apply to it.
    cx.campos = {{QStringLiteral("DESCRICAO"), QStringLiteral("Descrição"), T::Texto, 25, QStringLiteral("Descrição do caixa")},
                 {QStringLiteral("TERMINAL"), QStringLiteral("Terminal"), T::Texto, 8, QStringLiteral("Terminal do caixa")},
                 {QStringLiteral("ATIVO"), QStringLiteral("Ativo"), T::Texto, 3, QStringLiteral("Caixa ativo")}};
    return m;
}

} // namespace

const MembroSimples &membroSimples(CadastroSimples qual)
{
    // Built on the first call and kept until the program ends. The list is const and never
    // changes, so callers may hold on to the returned reference.
    static const QList<MembroSimples> membros = montarMembros();
    // The enum value is the position: 2 gives the cost centres. qual must lie between 0 and 6.
    return membros[static_cast<int>(qual)];
}
