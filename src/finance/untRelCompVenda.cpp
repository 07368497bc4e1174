/*
 * Prints the second copy of a sale's conference note. The data arrives by two paths: definirVenda
 * reads the sale, its customer and seller, and the third footer text into members, while the items
 * come from the default query through the same sale code. montarBandas fits the paper first, then
 * places those members around the item lines. ImprimirNotaConferencia runs the steps in the order
 * they need: construct, set the sale, preview.
 */
#include "finance/untRelCompVenda.h"

#include "finance/regras/Vendas.h"
#include "platform/relatorio/Formato.h"
#include "platform/relatorio/Pagina.h"

using rel::Alinhamento;
using rel::Banda;
using rel::Fonte;
using rel::Item;
using rel::TipoBanda;

TfrmRelCompVenda::TfrmRelCompVenda(fb::Conexao &conexao, const QString &caixa) : TfrmRelatorioBase(conexao, caixa)
{
    titulo = QStringLiteral("VENDA AO CLIENTE - 2ª VIA DA NOTA DE CONFERÊNCIA");
    legendaPagina = QStringLiteral("PAG.: ");
    legendaTotalPaginas = QStringLiteral("DE ");
    sumarioFlutuante = true;
    rodapeImpresso = false;
    // The left join keeps an item whose product has no row in TBPRODUTOS; it prints with an empty
    // description instead of vanishing from the note.
    qrPadrao = QStringLiteral("SELECT D.PRODUTO, P.DESCRICAO, D.QUANTIDADE, D.UND, D.PRECO, D.TOTAL\n"
                              "FROM TBVENDASDET D LEFT JOIN TBPRODUTOS P ON P.COD = D.PRODUTO\n"
                              "WHERE D.VENDA = :COD ORDER BY D.ID + 0"); // sorted after the sale's index, not by walking the key
    colunas = {{QStringLiteral("PRODUTO"), QStringLiteral("PRODUTO"), 24},
               {QStringLiteral("DESCRICAO"), QStringLiteral("DESCRICAO"), 80},
               {QStringLiteral("QNT"), QStringLiteral("QUANTIDADE"), 18, QStringLiteral("0.00"), Alinhamento::Direita},
               {QStringLiteral("UNIDADE"), QStringLiteral("UND"), 16},
               {QStringLiteral("VALOR"), QStringLiteral("PRECO"), 22, QStringLiteral("0.00"), Alinhamento::Direita},
               {QStringLiteral("TOTAL"), QStringLiteral("TOTAL"), 24, QStringLiteral("0.00"), Alinhamento::Direita}};
}

// Binds the item query and reads the sale's own data in one read transaction. When no row matches,
// the members stay as they were, so on a new object the note has the code but no customer, date or
// time.
void TfrmRelCompVenda::definirVenda(const QString &cod)
{
    // The trimmed code serves the item query, the sale query and the printed label, so all three
    // refer to the same sale.
    venda = cod.trimmed();
    definirParametro(QStringLiteral("COD"), venda);
    // The two inner blocks destroy each command before the commit below.
    fb::Transacao t(m_conexao, fb::OpcoesTransacao::leitura());
    {
        // The fields are read by position because two columns are called NOME: 2 is the customer's
        // and 4 the seller's. A column added in the middle shifts every index after it. The left
        // joins keep the sale even without a matching customer or seller.
        fb::Comando c(t, QStringLiteral(
            "select V.COD, V.CLIENTE, C.NOME, C.ENDERECO, S.NOME, V.DATA, V.HORA, V.VALORBRUTO, V.ENTRADA,\n"
            "    V.DESCONTO, V.VALORLIQUIDO\n"
            "from TBVENDAS V left join TBCLIENTES C on C.COD = V.CLIENTE\n"
            "left join TBVENDEDORES S on S.COD = V.VENDEDOR\n"
            "where V.cod = :VEND"));
        c.definir(QStringLiteral("VEND"), venda);
        if (c.executarUmaLinha()) {
            cliente = c.campo(1).texto();
            nomeCliente = c.campo(2).texto();
            endereco = c.campo(3).texto();
            vendedor = c.campo(4).texto();
            data = c.campo(5).dataOpt();
            // A null time leaves the optional empty, and the note then prints "HORA: " with
            // nothing after it.
            if (!c.campo(6).nulo())
                hora = c.campo(6).hora();
            valorBruto = c.campo(7).decimal();
            entrada = c.campo(8).decimal();
            desconto = c.campo(9).decimal();
            valorLiquido = c.campo(10).decimal();
        }
    }
    {
        // The third footer line (the frame reads the first two).
        fb::Comando c(t, QStringLiteral("select RDP3 from TBOPCOES where caixa = :caixa"));
        // The options row is chosen by the cash box of this report, not by the sale.
        c.definir(QStringLiteral("caixa"), m_caixa);
        if (c.executarUmaLinha())
            rdp3 = c.campo(0).texto();
    }
    t.commit();
}

QString TfrmRelCompVenda::textoNomeCliente() const
{
    // The same prefix stands on both sides, so this is an exact comparison of the customer code
    // with ClienteAvulso.
    if (QStringLiteral("CLIENTE: ") + cliente == QStringLiteral("CLIENTE: ") + ClienteAvulso)
        return QStringLiteral("CLIENTE AVULSO ") + nomeCliente;
    return nomeCliente;
}

void TfrmRelCompVenda::montarBandas(rel::Relatorio &r)
{
    // The paper must be settled before anything is measured, because the positions below derive
    // from its usable width. A missing PORTANAOFISCAL is passed as empty text.
    aplicarRegraA(r.papel, cabecalho().encontrado, cabecalho().FOLHA,
                  cabecalho().PORTANAOFISCAL.value_or(QString()).trimmed());
    // Copied back to the member so that code reading papel sees the same page as the report being
    // built.
    papel = r.papel;
    const double largura = r.papel.larguraUtil();

    bandaLoja(r);
    // The last row starts at 19 and is 4 high, so it ends at 23 within the band's 24.
    Banda &cab = r.adicionarBanda(TipoBanda::Titulo, 24);
    cab.adicionar(Item::rotulo({0, 0.5, largura, 6}, titulo, Fonte::negritoDe(11), Alinhamento::Centro));
    cab.adicionar(Item::rotulo({0, 7, 60, 4}, QStringLiteral("VENDA: ") + venda, Fonte::negritoDe(8)));
    cab.adicionar(Item::rotulo({0, 11, 40, 4}, QStringLiteral("CLIENTE: ") + cliente, Fonte::de(8)));
    cab.adicionar(Item::rotulo({40, 11, largura - 40, 4}, textoNomeCliente(), Fonte::de(8)));
    cab.adicionar(Item::rotulo({0, 15, largura, 4}, QStringLiteral("END.:") + endereco, Fonte::de(8)));
    cab.adicionar(Item::rotulo({0, 19, 60, 4},
                               QStringLiteral("DATA: ") + (data ? data->toString(QStringLiteral("dd/MM/yyyy")) : QString()),
                               Fonte::de(8)));
    cab.adicionar(Item::rotulo({60, 19, 60, 4},
                               QStringLiteral("HORA: ") + (hora ? hora->toString(QStringLiteral("HH:mm:ss")) : QString()),
                               Fonte::de(8)));

    bandaTitulosColunas(r);
    bandaDetalhe(r);

    // Writes one amount row in three cells: label from 0 to 35, currency sign to 43, number
    // right-aligned to 73. The footer texts begin at 80, which leaves a gap of 7 between the two
    // blocks.
    const auto valorEm = [&](Banda &b, double y, const QString &rotulo, Decimal v) {
        b.adicionar(Item::rotulo({0, y, 35, 4.5}, rotulo, Fonte::negritoDe(9)));
        b.adicionar(Item::rotulo({35, y, 8, 4.5}, QStringLiteral("R$"), Fonte::negritoDe(9)));
        b.adicionar(Item::rotulo({43, y, 30, 4.5}, rel::formatarNumero(v, QStringLiteral("#,##0.00")), Fonte::negritoDe(9),
                                 Alinhamento::Direita));
    };
    Banda &sumario = r.adicionarBanda(TipoBanda::Sumario, 30);
    sumario.adicionar(Item::regua(0.5, 0, largura, 0.2));
    valorEm(sumario, 2, QStringLiteral("Valor Bruto:"), valorBruto);
    valorEm(sumario, 7, QStringLiteral("Entrada"), entrada);
    valorEm(sumario, 12, QStringLiteral("Descontos"), desconto);
    valorEm(sumario, 17, QStringLiteral("Valor Liquido"), valorLiquido);
    double y = 2;
    // The three texts start at 2, 6.5 and 11, the last ending at 15, above the fixed notice at 17.
    // An empty text still takes its step, so the others do not move up.
    for (const QString &l : {cabecalho().RDP1, cabecalho().RDP2, rdp3}) {
        sumario.adicionar(Item::rotulo({80, y, largura - 80, 4}, l, Fonte::de(8), Alinhamento::Centro));
        y += 4.5;
    }
    sumario.adicionar(Item::rotulo({80, 17, largura - 80, 4.5}, QStringLiteral("S E M   V A L O R  F I S C A L "),
                                   Fonte::negritoDe(9), Alinhamento::Centro));

    // The second line ends at 5.5 + 4.5 = 10, exactly the band's height, so any further line needs
    // a taller band.
    Banda &fim = r.adicionarBanda(TipoBanda::RodapePagina, 10);
    fim.adicionar(Item::rotulo({0, 1, largura, 4.5}, QStringLiteral("Até aqui, nos ajudou o senhor!"), Fonte::de(8),
                               Alinhamento::Centro));
    fim.adicionar(Item::rotulo({0, 5.5, largura, 4.5}, QStringLiteral("VENDEDOR: ") + vendedor, Fonte::de(8)));
}

void ImprimirNotaConferencia(fb::Conexao &conexao, const QString &caixa, const QString &venda)
{
    // The note is a local object, so its data lasts only until this function returns.
    TfrmRelCompVenda nota(conexao, caixa);
    // Must come before the preview: the constructor leaves :COD unbound and the sale's fields
    // unread.
    nota.definirVenda(venda);
    nota.visualizar();
}
