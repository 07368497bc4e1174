#include "HistoricoTeste.h"

TEST_F(HistoricoCredito, HistoricoComSaldosDesdeAntesDoPeriodo)
{
    EXPECT_EQ(linhas(QStringLiteral("select DATA, HISTORICO, SALDOANTES, TOTAL, SALDODEPOIS, DOC, VENDA, DOC_RECIBO, "
                                    "PRINCIPAL, JUROS from pc_historico('00000001', '2023-11-16', '2024-03-15') "
                                    "order by data, hora")),
              "10/01/2024|COMPRA EM CREDIARIO|150.00|300.00|450.00|00000100|S|||\n"
              "01/02/2024|ADIANTAMENTO EM DINHEIRO|450.00|50.00|500.00||N|||\n"
              "13/02/2024|RECEBIMENTO 00000301|500.00|102.00|400.00||N|1|100.00|2.00\n"
              "01/03/2024|RECEBIMENTO 00000302|400.00|155.00|250.00||N|2|150.00|5.00\n"
              "10/03/2024|LANCAMENTO MANUAL|250.00|80.00|330.00||N|||");
    // Nothing in the period: no line, whatever came before.
    EXPECT_EQ(linhas(QStringLiteral("select * from pc_historico('00000474', '2023-11-16', '2024-03-15')")), "");
}

TEST_F(HistoricoCredito, ParcelasRecebidasContaDoClienteEItensDaVenda)
{
    executar(QStringLiteral("INSERT INTO TBPARCIALDETS (CONTA, DATA, VALOR) VALUES ('00000101', '2024-02-05', 10)"));
    const QString sql = QStringLiteral("select CD, CLT, JUROS, VALOR, ATS, DB, VCJ, PGMT from PCHISTCRED('00000001', '%1')");
    EXPECT_EQ(linhas(sql.arg(QStringLiteral("2024-03-15"))),
              "00000101|00000001|2.50|100.00|3|05/02/2024|102.00|13/02/2024");
    EXPECT_EQ(linhas(sql.arg(QStringLiteral("2024-02-12"))), "");

    // Every customer keeps his row; N counts his open instalments.
    EXPECT_EQ(linhas(QStringLiteral("select CLI, N from PCCONTADECLI where cli = '00000002'")), "00000002|0");
    EXPECT_EQ(linhas(QStringLiteral("select CLI, N from PCCONTADECLI where cli = '00000001'")), "00000001|5");

    executar(QStringLiteral("INSERT INTO TBPRODUTOS (COD, DESCRICAO) VALUES ('00000007', 'CAMISA POLO')"));
    item("1, '00000100', '00000007', 2, 100, 200, 'N'");
    item("2, '00000100', '00000008', 1, 50, 50, 'S'");
    item("3, '00000100', '00000009', 1, 100, 100, NULL");
    EXPECT_EQ(linhas(QStringLiteral("select ID, COD, DESCRICAO, QUANTIDADE, TOTAL from pc_produtos_venda('00000100') order by id")),
              "1|00000007|CAMISA POLO|2.000|200.000\n3|00000009||1.000|100.000");
}

TEST(HistoricoClienteTextos, ComposicaoDoPagamentoECores)
{
    auto d = [](const char *t) { return Decimal::deTexto(QString::fromLatin1(t)); };
    EXPECT_EQ(composicaoPagamento(d("100.00"), d("2.50")),
              QStringLiteral("COMPOSIÇÃO DO PAGAMENTO: PRINCIPAL R$  100,00 + JUROS R$    2,50"));
    EXPECT_EQ(composicaoPagamento(std::nullopt, std::nullopt), QString());
    EXPECT_EQ(composicaoPagamento(d("100.00"), std::nullopt), QString());

    struct Caso {
        const char *historico;
        bool destacada;
        std::optional<QColor> cor;
        bool negrito;
    } casos[] = {
        {"COMPRA EM CREDIARIO", false, QColor(Qt::red), false},
        {" ADIANTAMENTO EM DINHEIRO ", false, QColor(Qt::red), false},
        {"LANCAMENTO MANUAL", false, QColor(Qt::red), false},
        {"LANCAMENTO MANUAL", true, QColor(Qt::yellow), true},
        {"RECEBIMENTO 00000301", true, std::nullopt, true},
        {"RECEBIMENTO 00000301", false, std::nullopt, false},
    };
    for (const Caso &c : casos) {
        const EstiloHistorico e = estiloHistorico(QString::fromLatin1(c.historico), c.destacada);
        EXPECT_EQ(e.cor, c.cor) << c.historico << c.destacada;
        EXPECT_EQ(e.negrito, c.negrito) << c.historico << c.destacada;
    }
}
