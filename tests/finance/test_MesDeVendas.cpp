#include "support/janelas/VendasTeste.h"
#include "support/Decimais.h"

#include "ApoioFinance.h"
#include "finance/regras/Comissoes.h"
#include "finance/regras/Vendas.h"
#include "finance/untConsultaComissoes.h"
#include "finance/untRelVendas.h"
#include "finance/untRelatoriosVendas.h"
#include "finance/untVendLB.h"
#include "finance/untVendPromocao.h"
#include "platform/Ambiente.h"
#include "platform/relatorio/Relatorio.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <map>

// A month of a shop with three cash boxes and three sellers, as the tills record it: sales paid in
// cash, by card, PIX, cheque, on credit and split, some cancelled at the till and some in the
// review, goods given back through an exchange and paid back by voucher in a later sale, DAV
// pre-sale documents beside the sales they became, promotions, discounts, NF-e of sales and one
// return note. Every report reads the same money: each is checked against the month's own ledger
// and against the others.
namespace {

const QDate Inicio(2026, 3, 1), Fim(2026, 3, 31);

Decimal centavos(std::int64_t c) { return Decimal::deEscalado(c, 2); }

struct Produto {
    const char *cod, *descricao, *custo, *preco, *promocao;
};
const Produto Produtos[] = {
    {"00000001", "ARROZ 5KG", "15.20", "24.90", nullptr},  {"00000002", "FEIJAO 1KG", "5.10", "8.49", nullptr},
    {"00000003", "CERVEJA LATA", "2.05", "3.99", "3.49"},  {"00000004", "CAFE 500G", "9.80", "16.90", nullptr},
    {"00000005", "OLEO 900ML", "4.70", "7.99", nullptr},    {"00000006", "ACUCAR 1KG", "3.10", "4.99", "4.59"},
};
const char *const Vendedores[] = {"001", "002", "003"};
const char *const CaixasDoMes[] = {"001", "002", "003"};
const char *const Taxas[] = {"2.50", "3.50", "1.75"}; // each seller's commission on his lines

// What the month must read, kept as the sales are written.
struct Livro {
    Decimal dinheiro, cartao, cheque, crediario; // payment lines that count, vouchers apart
    Decimal liquidoValidas;                      // VALORLIQUIDO of the sales that count
    std::map<QString, Decimal> quantidade, vendido, custo; // per product, items that count as sold
    Decimal promocao;
    std::map<QString, Decimal> vendasVendedor;    // net sales without credit, vouchers apart, per seller
    std::map<QString, Decimal> comissaoVendedor;  // line commissions each to the cent, per seller
    std::map<QString, Decimal> pagamentosVendedor; // payment lines without vouchers, per seller
    Decimal vales, devolvido;                      // vouchers paid, goods given back
    Decimal total() const { return dinheiro + cartao + cheque + crediario; }
};

class MesDeVendas : public VendasTeste {
protected:
    void SetUp() override
    {
        VendasTeste::SetUp();
        Ambiente::definirAgora(QDateTime(QDate(2026, 4, 2), QTime(9, 0)));
        executar("INSERT INTO TBOPCOES (CAIXA) VALUES ('002')");
        executar("INSERT INTO TBOPCOES (CAIXA) VALUES ('003')");
        executar("UPDATE TBOPCOESGERAIS SET COMISSAOAPRAZO = 3");
        cliente("00000001", "CONSUMIDOR");
        for (const Produto &p : Produtos)
            produto(p.cod, p.descricao, p.custo);
    }
    void TearDown() override
    {
        Ambiente::definirAgora({});
        VendasTeste::TearDown();
    }

    struct ItemMes {
        int id;
        QString produto;
        Decimal quantidade, preco, total, custo;
        bool promocao;
    };
    struct VendaMes {
        QString cod, vendedor, caixa;
        QDate data;
        std::vector<ItemMes> itens;
        Decimal bruto, desconto, liquido;
    };

    // Writes the month; returns its ledger.
    Livro escreverMes()
    {
        Livro l;
        int n = 0, idItem = 0, idPag = 0;
        Decimal vale;     // a voucher waiting for the customer's next purchase
        std::vector<std::pair<QString, int>> trocar; // sale and item given back, at the end of the day
        for (QDate dia = Inicio; dia <= Fim; dia = dia.addDays(1)) {
            std::vector<VendaMes> doDia;
            std::vector<QString> cancelarNaRevisao;
            fb::Transacao t(*db);
            fb::Comando venda(t, "INSERT INTO TBVENDAS (COD, DATA, HORA, CLIENTE, VENDEDOR, TIPO, VALORBRUTO, "
                                 "DESCONTO, VALORLIQUIDO, CANCELADA, DOC_TIPO, DAV_NUM, DAV_STATUS, CAIXA) VALUES "
                                 "(:COD, :DATA, '10:00', '00000001', :VEND, :TIPO, :BRUTO, :DESC, :LIQ, :CANC, :DOC, "
                                 ":DAV, :DAVST, :CX)");
            fb::Comando item(t, "INSERT INTO TBVENDASDET (ID, VENDA, PRODUTO, DATA, HORA, QUANTIDADE, PRECO, LIQUIDO, "
                                "TOTAL, CUSTO, CANCELADA, PROMOCAO, UND, ITEN, DESCONTO) VALUES (:ID, :VENDA, :PROD, "
                                ":DATA, '10:00', :QNT, :PRECO, :PRECO, :TOTAL, :CUSTO, 'N', :PROMO, 'UN', :ITEN, 0)");
            fb::Comando pag(t, "INSERT INTO TBVENDASPAG (ID, COD, VENDA, DATA, HORA, FORMA, VALOR, VENDEDOR, COMISSAO, "
                               "CANCELADA, CX) VALUES (:ID, :ID, :VENDA, :DATA, '10:00', :FORMA, :VALOR, :VEND, :TAXA, "
                               ":CANC, :CX)");
            const auto pagar = [&](const VendaMes &v, const char *forma, Decimal valor, bool cancelada, int s) {
                pag.definir("ID", ++idPag);
                pag.definir("VENDA", v.cod);
                pag.definir("DATA", v.data);
                pag.definir("FORMA", QString::fromLatin1(forma));
                pag.definir("VALOR", valor);
                pag.definir("VEND", v.vendedor);
                pag.definir("TAXA", dec(Taxas[s]));
                pag.definir("CANC", QString::fromLatin1(cancelada ? "S" : "N"));
                pag.definir("CX", v.caixa);
                pag.executar();
            };
            for (int k = 0; k < 7; ++k) {
                ++n;
                const int s = n % 3;
                VendaMes v{QString::number(n).rightJustified(8, u'0'), QString::fromLatin1(Vendedores[s]),
                           QString::fromLatin1(CaixasDoMes[(n / 3) % 3]), dia, {}, {}, {}, {}};
                for (int j = 0; j <= n % 3; ++j) {
                    const Produto &p = Produtos[(n + 2 * j) % 6];
                    const bool promocao = p.promocao && dia.day() % 2 == 0;
                    const Decimal preco = dec(promocao ? p.promocao : p.preco);
                    const Decimal qnt = Decimal::deInteiro(1 + (n + j) % 4);
                    v.itens.push_back({++idItem, QString::fromLatin1(p.cod), qnt, preco, qnt * preco,
                                       dec(p.custo), promocao});
                    v.bruto += qnt * preco;
                }
                v.desconto = n % 10 == 0 ? dec("1.00") : Decimal();
                v.liquido = v.bruto - v.desconto;

                const bool canceladaNoCaixa = n % 29 == 0;
                const bool canceladaNaRevisao = !canceladaNoCaixa && n % 31 == 5;
                const bool conta = !canceladaNoCaixa && !canceladaNaRevisao;
                const int forma = n % 6;
                const char *tipo[] = {"DINHEIRO", "CARTAO", "PIX", "CHEQUE", "CREDIARIO", "DINHEIRO"};
                venda.definir("COD", v.cod);
                venda.definir("DATA", dia);
                venda.definir("VEND", v.vendedor);
                venda.definir("TIPO", QString::fromLatin1(tipo[forma]));
                venda.definir("BRUTO", v.bruto);
                venda.definir("DESC", v.desconto);
                venda.definir("LIQ", v.liquido);
                venda.definir("CANC", QString::fromLatin1(canceladaNoCaixa ? "S" : "N"));
                venda.definir("DOC", QStringLiteral("V"));
                venda.definirNulo("DAV");
                venda.definirNulo("DAVST");
                venda.definir("CX", v.caixa);
                venda.executar();
                int iten = 0;
                for (const ItemMes &i : v.itens) {
                    item.definir("ID", i.id);
                    item.definir("VENDA", v.cod);
                    item.definir("PROD", i.produto);
                    item.definir("DATA", dia);
                    item.definir("QNT", i.quantidade);
                    item.definir("PRECO", i.preco);
                    item.definir("TOTAL", i.total);
                    item.definir("CUSTO", i.custo);
                    item.definir("PROMO", QString::fromLatin1(i.promocao ? "S" : "N"));
                    item.definir("ITEN", ++iten);
                    item.executar();
                }

                // The payment lines; a waiting voucher pays part of the next sale, the rest in cash.
                Decimal comissao;
                const auto linha = [&](const char *f, Decimal valor) {
                    pagar(v, f, valor, canceladaNoCaixa, s);
                    if (!conta)
                        return;
                    const QString fs = QString::fromLatin1(f);
                    if (fs == "TROCA") {
                        l.vales += valor;
                        l.vendasVendedor[v.vendedor] -= valor; // goods given back, not money
                        return;
                    }
                    (fs == "DINHEIRO"    ? l.dinheiro
                     : fs == "CHEQUE"    ? l.cheque
                     : fs == "CREDIARIO" ? l.crediario
                                         : l.cartao) += valor;
                    l.pagamentosVendedor[v.vendedor] += valor;
                    if (fs != "CREDIARIO") {
                        // VALOR x rate / 100 to the cent, half away from zero, in whole cents.
                        const std::int64_t x = valor.escalado(2) * dec(Taxas[s]).escalado(2);
                        comissao += centavos((x + 5000) / 10000);
                    }
                };
                if (forma != 4 && !vale.zero() && conta && v.liquido > vale) {
                    linha("TROCA", vale);
                    linha("DINHEIRO", v.liquido - vale);
                    vale = Decimal();
                } else if (forma == 5) {
                    const Decimal metade = centavos(v.liquido.escalado(2) / 2);
                    linha("DINHEIRO", metade);
                    linha("MASTERCARD", v.liquido - metade);
                } else {
                    const char *formas[] = {"DINHEIRO", "VISA", "PIX", "CHEQUE", "CREDIARIO"};
                    linha(formas[forma], v.liquido);
                }
                if (canceladaNaRevisao)
                    cancelarNaRevisao.push_back(v.cod);

                // Every fifth day the first sale came from a DAV: the DAV row and its items stay.
                if (k == 0 && dia.day() % 5 == 0) {
                    venda.definir("COD", QStringLiteral("D") + v.cod.mid(1));
                    venda.definir("DOC", QStringLiteral("D"));
                    venda.definir("DAV", QStringLiteral("DAV-%1").arg(n));
                    venda.definir("DAVST", QStringLiteral("F"));
                    venda.executar();
                    for (const ItemMes &i : v.itens) {
                        item.definir("ID", 100000 + i.id);
                        item.definir("VENDA", QStringLiteral("D") + v.cod.mid(1));
                        item.definir("PROD", i.produto);
                        item.definir("QNT", i.quantidade);
                        item.definir("PRECO", i.preco);
                        item.definir("TOTAL", i.total);
                        item.definir("CUSTO", i.custo);
                        item.definir("PROMO", QString::fromLatin1(i.promocao ? "S" : "N"));
                        item.executar();
                    }
                }
                if (conta) {
                    l.liquidoValidas += v.liquido;
                    if (forma != 4)
                        l.vendasVendedor[v.vendedor] += v.liquido;
                    l.comissaoVendedor[v.vendedor] += comissao;
                    // Now and then a customer brings the first item back the same day (never
                    // after the 26th: every voucher is spent within the month).
                    if (n % 37 == 3 && forma != 4 && dia.day() <= 26)
                        trocar.emplace_back(v.cod, v.itens.front().id);
                    for (const ItemMes &i : v.itens) {
                        const bool devolvido = !trocar.empty() && trocar.back().second == i.id;
                        if (devolvido) {
                            l.devolvido += i.total;
                            continue;
                        }
                        l.quantidade[i.produto] += i.quantidade;
                        l.vendido[i.produto] += i.total;
                        l.custo[i.produto] += i.quantidade * i.custo;
                        if (i.promocao)
                            l.promocao += i.total;
                    }
                }
                doDia.push_back(v);
            }
            t.commit();

            for (const QString &cod : cancelarNaRevisao)
                EXPECT_EQ(cancelarVenda(*db, cod, dia), ResultadoCancelamento::Cancelada);
            for (const auto &[cod, id] : trocar) {
                Troca troca(cod, "00000001", "000000", "000000", dia);
                for (const ItemVendaTroca &i : lerItensVendaTroca(*db, cod)) {
                    if (i.id == id) {
                        EXPECT_TRUE(troca.incluir(i));
                    }
                }
                gravarTroca(*db, troca);
                vale += troca.total();
            }
            trocar.clear();
        }
        EXPECT_TRUE(vale.zero()) << "a voucher was left unspent";

        // Instalments of credit sales paid in the month: 3 % to their seller, each to the cent.
        for (int i = 1; i <= 12; ++i) {
            const QString s = QString::fromLatin1(Vendedores[i % 3]);
            const Decimal valor = dec("37.33") + Decimal::deInteiro(i);
            executar(QStringLiteral("INSERT INTO TBCREDIARIO (COD, CLIENTE, VALOR, PAGO, DATAPAGAMENTO, VENDEDOR) "
                                    "VALUES ('P%1', '00000001', %2, 'S', '2026-03-%3', '%4')")
                         .arg(i, 7, 10, QLatin1Char('0'))
                         .arg(valor.texto(2))
                         .arg(i + 10)
                         .arg(s));
            parcelasVendedor[s] += centavos((valor.escalado(2) * 300 + 5000) / 10000);
        }

        // The NF-e of the month: sales paid each way, a cancelled one and a return note.
        nfe(1, QDate(2026, 3, 4), "DINHEIRO", "120.00");
        nfe(2, QDate(2026, 3, 9), "CARTAO", "89.90");
        nfe(3, QDate(2026, 3, 12), "CHEQUE", "250.00");
        nfe(4, QDate(2026, 3, 18), "CREDIARIO", "83.00");
        nfe(5, QDate(2026, 3, 20), "DINHEIRO", "50.00", "NAO", "DEVOLUCAO");
        nfe(6, QDate(2026, 3, 22), "CARTAO", "40.00", "SIM");
        return l;
    }

    std::map<QString, Decimal> parcelasVendedor;

    Decimal soma(const QString &sql, const QVariantHash &p = {})
    {
        const QStringList r = linhasDe(sql, p);
        return r.isEmpty() || r.first().isEmpty() ? Decimal() : dec(r.first().toLatin1().constData());
    }
};

const QVariantHash Mes{{"DI", Inicio}, {"DF", Fim}};

// The three blocks of the printed sales report, line by line: each block's caption and value.
struct BlocosImpressos {
    std::vector<std::pair<QString, Decimal>> pdv, nfe, geral;
};
BlocosImpressos blocosImpressos(const rel::Documento &d)
{
    const QStringList t = d.pagina(0).textos();
    const int i = t.indexOf("Dinheiro : ");
    BlocosImpressos b;
    // The blocks stand side by side: each printed row holds a line of each.
    for (int r = 0; r < 5 && i >= 0; ++r) {
        const QStringList linha = t.mid(i + 6 * r, 6);
        if (linha.size() < 6)
            break;
        b.pdv.emplace_back(linha[0], apoio::lidoEmReais(linha[1]));
        b.nfe.emplace_back(linha[2], apoio::lidoEmReais(linha[3]));
        b.geral.emplace_back(linha[4], apoio::lidoEmReais(linha[5]));
    }
    return b;
}

} // namespace

TEST_F(MesDeVendas, EveryReportReadsTheSameMoney)
{
    const Livro l = escreverMes();
    const Decimal nfeVendas = dec("542.90"); // 120.00 + 89.90 + 250.00 + 83.00
    ASSERT_FALSE(l.vales.zero());
    ASSERT_EQ(l.vales, l.devolvido);

    // The sales summary: its amounts are the ledger's, and the parts add up to the whole.
    const ResumoVendas r = lerResumoVendas(dmDados->BDCorvantel, Inicio, Fim, "%");
    EXPECT_EQ(r.total, l.total());
    EXPECT_EQ(r.dinheiro, l.dinheiro);
    EXPECT_EQ(r.cartao, l.cartao);
    EXPECT_EQ(r.cheque, l.cheque);
    EXPECT_EQ(r.crediario, l.crediario);
    Decimal porCaixa;
    for (const char *cx : CaixasDoMes)
        porCaixa += lerResumoVendas(dmDados->BDCorvantel, Inicio, Fim, QString::fromLatin1(cx)).total.value_or(Decimal());
    EXPECT_EQ(porCaixa, l.total());

    // The monthly summary's March.
    TfrmRelCaixaPorMes porMes(dmDados->BDCorvantel, "001");
    EXPECT_EQ(linhasDe(porMes.qrPadrao), QStringList{"3|2026|" + l.total().texto(2)});

    // Gross profit: goods given back count neither in sales nor in cost, so the till's net sales
    // are the summary's; the lines add up to the analytic row, the products' lines to what was sold.
    const LucroBruto lb = calcularLucroBruto(dmDados->BDCorvantel, Inicio, Fim);
    const LucroAnalitico &a = lb.analitico;
    Decimal vv, vc, todas;
    std::map<QString, Decimal> qntLucro;
    for (int i = 0; i < lb.linhas->linhas(); ++i) {
        const auto v = [&](const char *c) { return lb.linhas->valor(i, lb.linhas->coluna(c)).value<Decimal>(); };
        todas += v("VV");
        const QString prod = lb.linhas->valor(i, lb.linhas->coluna("PROD")).toString().trimmed();
        if (prod.isEmpty())
            continue;
        vv += v("VV");
        vc += v("VC");
        qntLucro[prod] = v("QNT");
    }
    EXPECT_EQ(*a.VENDAS - *a.VENDASDESC, l.total());
    EXPECT_EQ(todas, *a.TOTALVENDAS);
    EXPECT_EQ(*a.CUSTOMV, vc);
    EXPECT_EQ(*a.VENDASNFE, nfeVendas);
    EXPECT_EQ(*a.TOTALVENDAS, l.total() + nfeVendas);
    Decimal custo, vendido;
    for (const auto &[p, c] : l.custo)
        custo += c;
    for (const auto &[p, v] : l.vendido)
        vendido += v;
    EXPECT_EQ(vv, vendido);
    EXPECT_EQ(vc, custo);

    // Products sold, the restock suggestion and gross profit count the same quantities.
    std::map<QString, Decimal> qntVendida, qntSugestao;
    for (const QString &linha : linhasDe(sqlVendasProdutos(), Mes))
        qntVendida[linha.section(u'|', 0, 0)] = dec(linha.section(u'|', 1).toLatin1().constData());
    for (const QString &linha : linhasDe("SELECT PROD, QNT FROM PC_VENDAS_PRODUTOS(:DI, '00:00') WHERE PROD IS NOT NULL",
                                       {{"DI", Inicio}}))
        qntSugestao[linha.section(u'|', 0, 0)] = dec(linha.section(u'|', 1).toLatin1().constData());
    EXPECT_EQ(qntVendida, l.quantidade);
    EXPECT_EQ(qntLucro, l.quantidade);
    EXPECT_EQ(qntSugestao, l.quantidade);

    // Promotions.
    const VendasPromocao promocao = lerVendasPromocao(dmDados->BDCorvantel, Inicio, Fim);
    EXPECT_EQ(promocao.total, l.promocao);

    // The printed sales report: every total is the sum of the lines printed with it, the point of
    // sale's are the summary's, and the whole is the gross profit's net sales.
    TfrmRelVendas w(dmDados->BDCorvantel);
    w.show();
    w.DI->setText("01/03/2026");
    w.DF->setText("31/03/2026");
    ASSERT_TRUE(w.aplicar());
    EXPECT_EQ(apoio::lidoEmReais(w.edValorVendas->text()), l.total());
    const auto doc = apoio::documentoImpresso([&] { w.imprimir(); }, "MesRelVendaDiario");
    ASSERT_TRUE(doc);
    const BlocosImpressos b = blocosImpressos(*doc);
    ASSERT_EQ(b.pdv.size(), 5u) << doc->pagina(0).textos().join('|').toStdString();
    const auto somaLinhas = [](const std::vector<std::pair<QString, Decimal>> &bloco, size_t de, size_t ate) {
        Decimal s;
        for (size_t i = de; i < ate; ++i)
            s += bloco[i].second;
        return s;
    };
    EXPECT_EQ(b.pdv[4].first, "Total :");
    EXPECT_EQ(b.pdv[4].second, l.total());
    EXPECT_EQ(somaLinhas(b.pdv, 0, 4), b.pdv[4].second);
    EXPECT_EQ(b.nfe[4].second, nfeVendas);
    EXPECT_EQ(somaLinhas(b.nfe, 0, 4), b.nfe[4].second);
    EXPECT_EQ(b.nfe[0].second, dec("120.00")); // the return note is not a sale
    EXPECT_EQ(b.geral[0].first, "TOTAL:");
    EXPECT_EQ(somaLinhas(b.geral, 1, 5), b.geral[0].second);
    EXPECT_EQ(b.geral[0].second, *a.TOTALVENDAS);
    for (size_t i = 0; i < 4; ++i) // the right-hand block adds the other two line by line
        EXPECT_EQ(b.pdv[i].second + b.nfe[i].second,
                  b.geral[i == 0 ? 1 : i == 1 ? 3 : i == 2 ? 2 : 4].second)
            << b.pdv[i].first.toStdString();

    // Per seller: the by-seller report, the commission window and the commission per product.
    Decimal vendasPorVendedor, vendasPorProduto;
    for (const char *sv : Vendedores) {
        const QString s = QString::fromLatin1(sv);
        SCOPED_TRACE(sv);
        QVariantHash p = Mes;
        p.insert("VEND", s);
        const Decimal porVendedor =
            soma("SELECT SUM(VALOR) FROM VW_REL_VENDAS_VP WHERE DATA BETWEEN :DI AND :DF AND VENDEDOR = :VEND "
                 "AND FORMA <> 'TROCA'",
                 p);
        EXPECT_EQ(porVendedor, l.pagamentosVendedor.at(s));
        vendasPorVendedor += porVendedor;
        vendasPorProduto += soma("SELECT SUM(TOTAL) FROM VW_COMISSAO WHERE DATA BETWEEN :DI AND :DF AND VENDEDOR = "
                                 ":VEND",
                                 p);

        TfrmConsultaComissoes c(dmDados->BDCorvantel);
        c.definirTexto("Edit1", s);
        c.definirData("DateEdit1", Inicio);
        c.definirData("DateEdit2", Fim);
        c.show();
        Decimal mostradas, parcelas;
        for (const QString &t : apoio::coluna(c.qrPadrao(), "VALCOMISSAO"))
            mostradas += apoio::lidoEmReais(t);
        for (const QString &t : apoio::coluna(c.qrParcelas(), "COMISS"))
            parcelas += apoio::lidoEmReais(t);
        EXPECT_EQ(apoio::lidoEmReais(c.edComissoesVendas->text()), mostradas);
        EXPECT_EQ(apoio::lidoEmReais(c.edComissoesParcelas->text()), parcelas);
        EXPECT_EQ(apoio::lidoEmReais(c.edTotalComissoes->text()), mostradas + parcelas);
        EXPECT_EQ(mostradas, l.comissaoVendedor.at(s));
        EXPECT_EQ(parcelas, parcelasVendedor.at(s));
        EXPECT_EQ(apoio::lidoEmReais(c.lbTotalVendas->text()), l.vendasVendedor.at(s));
    }
    EXPECT_EQ(vendasPorVendedor, l.total());
    EXPECT_EQ(vendasPorProduto, vendido);

    // The review list: the sales that count, DAV rows apart.
    EXPECT_EQ(soma(ListaVendas::SqlTotal, {{"DI", Inicio}, {"DF", Fim}, {"TP", "%"}}), l.liquidoValidas);
}

// A period without sales, a day without sales and a cash box without entries: every window and
// report opens and every total reads 0.
TEST_F(MesDeVendas, EmptyPeriodReadsZeroEverywhere)
{
    TfrmRelVendas w(dmDados->BDCorvantel);
    w.show();
    for (const char *caixa : {"TODOS", "003"}) {
        SCOPED_TRACE(caixa);
        w.edCaixa->setCurrentText(QString::fromLatin1(caixa));
        w.DI->setText("10/03/2026");
        w.DF->setText("10/03/2026");
        ASSERT_TRUE(w.aplicar());
        for (QLabel *e : {w.edValorVendas, w.edDinheiro, w.edCartao, w.edCheque, w.edCrediario, w.edRecebidas, w.ceTotal})
            EXPECT_EQ(e->text(), "R$ 0,00") << e->objectName().toStdString();
        const auto doc = apoio::documentoImpresso([&] { w.imprimir(); });
        ASSERT_TRUE(doc);
        const BlocosImpressos b = blocosImpressos(*doc);
        ASSERT_EQ(b.pdv.size(), 5u) << doc->pagina(0).textos().join('|').toStdString();
        for (const auto *bloco : {&b.pdv, &b.nfe, &b.geral})
            for (const auto &[rotulo, v] : *bloco)
                EXPECT_TRUE(v.zero()) << rotulo.toStdString();
    }

    const LucroBruto lb = calcularLucroBruto(dmDados->BDCorvantel, Inicio, Fim);
    EXPECT_EQ(lb.linhas->linhas(), 0);
    EXPECT_EQ(lb.analitico.TOTALVENDAS, Decimal());
    EXPECT_EQ(lb.analitico.LUCROBRUTO, Decimal());

    TfrmVendPromocao promocao(dmDados->BDCorvantel);
    promocao.show();
    ASSERT_TRUE(promocao.aplicar());
    EXPECT_EQ(promocao.lbTotal->text(), "R$ 0,00");

    TfrmConsultaComissoes c(dmDados->BDCorvantel);
    c.definirTexto("Edit1", "001");
    c.definirData("DateEdit1", Inicio);
    c.definirData("DateEdit2", Fim);
    c.show();
    for (QLineEdit *e : {c.edComissoesVendas, c.edComissoesParcelas, c.edTotalComissoes})
        EXPECT_EQ(e->text(), "R$ 0,00");
    EXPECT_EQ(c.lbTotalVendas->text(), "R$ 0,00");
}
