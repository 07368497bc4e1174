/*
 * Prints a purchase order as a checking slip, with supplier data on top, the ordered items in the
 * middle and the order's value and a signature line at the bottom. The constructor sets the query
 * and columns for the items and reads the order's header at once into members. montarBandas later
 * settles the page size and lays out the bands from those members, so it prints the header as it
 * stood when the report was created.
 */
#include "stock/untRelCompPedido.h"

#include "platform/relatorio/Formato.h"
#include "platform/relatorio/Pagina.h"
#include "shell/untDados.h"

using rel::Alinhamento;
using rel::Banda;
using rel::Fonte;
using rel::Item;
using rel::TipoBanda;

namespace {

// A till given by the caller wins; an empty one is replaced by that of dmDados, and stays empty
// when dmDados is null. The base class takes the result, so it has to be worked out in the
// initialiser list.
QString caixaDe(const QString &caixa) { return caixa.isEmpty() && dmDados ? dmDados->caixa() : caixa; }

} // namespace

TfrmRelCompPedido::TfrmRelCompPedido(fb::Conexao &conexao, const QString &cod, const QString &caixa)
    : TfrmRelatorioBase(conexao, caixaDe(caixa)), pedido(cod)
{
    titulo = QStringLiteral("PEDIDO - NOTA DE CONFERÊNCIA ");
    legendaPagina = QStringLiteral("PAG.: ");
    legendaTotalPaginas = QStringLiteral("DE ");
    sumarioFlutuante = true;
    // A starting size only: montarBandas replaces it with the one the page rule yields.
    papel.tamanho = QSizeF(210, 140);
    // The left join keeps an item whose product is no longer in TBPRODUTOS; it prints without
    // description and unit. The aliases QNT, UNIDADE and VALOR are the names the columns below
    // refer to, so both must change together.
    qrPadrao = QStringLiteral("SELECT D.PRODUTO, P.DESCRICAO, D.QUANTIDADE AS QNT, P.UND AS UNIDADE, D.PRECO AS VALOR, "
                              "D.TOTAL FROM TBPEDDETALHES D LEFT JOIN TBPRODUTOS P ON P.COD = D.PRODUTO "
                              "WHERE D.PEDIDO = :PEDIDO ORDER BY D.COD");
    definirParametro(QStringLiteral("PEDIDO"), cod);
    colunas = {{QStringLiteral("PRODUTO"), QStringLiteral("PRODUTO"), 20},
               {QStringLiteral("DESCRICAO"), QStringLiteral("DESCRICAO"), 82},
               {QStringLiteral("QNT"), QStringLiteral("QNT"), 18, QStringLiteral("0.00"), Alinhamento::Direita},
               {QStringLiteral("UNIDADE"), QStringLiteral("UNIDADE"), 16},
               {QStringLiteral("VALOR"), QStringLiteral("VALOR"), 22, QStringLiteral("#,##0.00"), Alinhamento::Direita},
               {QStringLiteral("TOTAL"), QStringLiteral("TOTAL"), 24, QStringLiteral("#,##0.00"), Alinhamento::Direita}};

    fb::Transacao t(conexao, fb::OpcoesTransacao::leitura());
    fb::Comando c(t, QStringLiteral("SELECT P.FORNECEDOR, F.NOME, F.ENDERECO, P.DATA, P.VALOR FROM TBPEDIDOS P "
                                    "LEFT JOIN TBFORN F ON F.COD = P.FORNECEDOR WHERE P.COD = :COD"));
    c.definir(QStringLiteral("COD"), cod);
    // When the order does not exist, the members stay as they were constructed and the report can
    // still be laid out.
    if (c.executarUmaLinha()) {
        fornecedor = c.campo(0).texto();
        nomeFornecedor = c.campo(1).texto();
        endereco = c.campo(2).texto();
        data = c.campo(3).dataOpt();
        // A null order value is replaced by a default Decimal, so the summary has a number to
        // format.
        valor = c.campo(4).decimalOpt().value_or(Decimal());
    }
    // The cursor is closed first so that none is still open on the transaction when it commits.
    c.fecharCursor();
    t.commit();
}

void TfrmRelCompPedido::montarBandas(rel::Relatorio &r)
{
    // Page rule B: 210 mm wide, FOLHA mm high, 140 when the option row cannot be read.
    aplicarRegraB(r.papel, cabecalho().encontrado, cabecalho().FOLHA);
    papel = r.papel;
    // Taken after the page rule has been applied, because the positions and widths below are
    // computed from the final paper.
    const double largura = r.papel.larguraUtil();

    Banda &loja = bandaLoja(r);
    Q_UNUSED(loja);

    // The rows are placed by hand as x, y, width and height. The last starts at 19 and is 4 high,
    // so it ends at 23, inside the band's 24; another row would need a taller band.
    Banda &cab = r.adicionarBanda(TipoBanda::Titulo, 24);
    cab.adicionar(Item::rotulo({0, 0.5, largura, 6}, titulo, Fonte::negritoDe(11), Alinhamento::Centro));
    cab.adicionar(Item::rotulo({0, 7, largura, 4}, QStringLiteral("PEDIDO: ") + pedido, Fonte::negritoDe(8)));
    // The supplier as read; the bare caption when the order or its supplier is gone.
    const QString linhaFornecedor = nomeFornecedor.isEmpty()
                                        ? QStringLiteral("Fornecedor: ")
                                        : QStringLiteral("FORNECEDOR: ") + fornecedor + QStringLiteral(" - ") + nomeFornecedor;
    cab.adicionar(Item::rotulo({0, 11, largura, 4}, linhaFornecedor, Fonte::de(8)));
    cab.adicionar(Item::rotulo({0, 15, largura, 4}, QStringLiteral("END.:") + endereco, Fonte::de(8)));
    cab.adicionar(Item::rotulo({0, 19, largura, 4},
                               QStringLiteral("DATA: ") + (data ? data->toString(QStringLiteral("dd/MM/yyyy")) : QString()),
                               Fonte::de(8)));

    bandaTitulosColunas(r);
    bandaDetalhe(r);

    // The amount shown is the order's own VALOR, not a sum of the items' TOTAL. Its three labels
    // sit side by side, from 0 to 40, 40 to 50 and 50 to 85.
    Banda &sumario = r.adicionarBanda(TipoBanda::Sumario, 24);
    sumario.adicionar(Item::regua(0.5, 0, largura, 0.2));
    sumario.adicionar(Item::rotulo({0, 2, 40, 4.5}, QStringLiteral("Valor do pedido:"), Fonte::negritoDe(9)));
    sumario.adicionar(Item::rotulo({40, 2, 10, 4.5}, QStringLiteral("R$"), Fonte::negritoDe(9)));
    sumario.adicionar(Item::rotulo({50, 2, 35, 4.5}, rel::formatarNumero(valor, QStringLiteral("#,##0.00")),
                                   Fonte::negritoDe(9), Alinhamento::Direita));
    sumario.adicionar(Item::rotulo({0, 8, largura, 4.5}, QStringLiteral("NOTA PARA SIMPLES CONFERÊNCIA"),
                                   Fonte::negritoDe(9), Alinhamento::Centro));
    // The signature line covers the last 80 of the width: with 190 usable it runs from 110 to 190.
    // The caption beneath uses the same start and width, so the two must move together; it ends at
    // 23.5, just inside the band.
    sumario.adicionar(Item::regua(19, largura - 80, largura, 0.2));
    sumario.adicionar(Item::rotulo({largura - 80, 19.5, 80, 4}, QStringLiteral("Ass. do vendedor"), Fonte::de(8),
                                   Alinhamento::Centro));

    Banda &fim = r.adicionarBanda(TipoBanda::RodapePagina, 6);
    fim.adicionar(Item::rotulo({0, 1, largura, 4.5}, QStringLiteral("Até aqui, nos ajudou o senhor!"), Fonte::de(8),
                               Alinhamento::Centro));
}
