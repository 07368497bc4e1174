/*
 * Runs PC_LANCA_ENTRADA_ESTOQUE on a test database and reads back the movements, item flags,
 * product balances and prices it leaves. The fixture seeds three products; a test then writes the
 * entry, next its items, either straight into TBENTRADASDET or through the staging table, and
 * posts last. The helpers commit their own transactions, so what one writes is there for the next
 * and for other connections. Rows are compared as text with the columns joined by a bar, so the
 * number of decimal places is part of what is checked.
 */
#include "shell/regras/RegrasMenu.h"
#include "support/BancoTeste.h"
#include "support/Consultas.h"

#include <QDate>

#include <thread>

// Posting a stock entry: PC_LANCA_ENTRADA_ESTOQUE flags the entry's items and the trigger
// TG_ESTOQUE_ENTRADA turns each into a movement of TBESTOQUESDET.
class LancamentoEntrada : public BancoTeste {
protected:
    // No movement is inserted here, so a product's first posting starts from a balance of 0.000
    // unless the test loads one, as the first test does with 3 units.
    void SetUp() override
    {
        BancoTeste::SetUp();
        for (const char *p : {"00000001", "00000002", "00000003"})
            executar(QStringLiteral("INSERT INTO TBPRODUTOS (COD, DESCRICAO, RELACAO) VALUES ('%1', 'PRODUTO %1', 1)")
                         .arg(QLatin1String(p)));
    }

    // The document number is text and keeps its leading zeros, because the movement's HISTORICO
    // repeats it: 000000123 becomes ENTRADA NF 000000123.
    void entrada(const QString &cod, const QString &documento = QStringLiteral("000000123"))
    {
        fb::Transacao t(*db);
        fb::Comando c(t, QStringLiteral("INSERT INTO TBENTRADAS (COD, DATA, DOCUMENTO, FORNECEDOR, MODELO_NF) "
                                        "VALUES (:C, CURRENT_DATE, :D, '00000009', 55)"));
        c.definir(QStringLiteral("C"), cod).definir(QStringLiteral("D"), documento);
        c.executar();
        t.commit();
    }

    // An imported item: QUANT in the entry unit, the sale quantity beside it (null when absent).
    void item(const QString &entrada, const QString &produto, const char *quant, const char *vendas)
    {
        fb::Transacao t(*db);
        // Items made here share COD 000000, so the tests tell them apart by product or by ID. TIPO
        // X separates them from the D that posting gives to items coming from the staging table.
        fb::Comando c(t, QStringLiteral("INSERT INTO TBENTRADASDET (COD, ENTRADA, PRODUTO, QUANT, QNT_UND_VENDA, TIPO) "
                                        "VALUES ('000000', :E, :P, :Q, :V, 'X')"));
        // The text in quant must be a valid decimal because its optional is dereferenced here. The
        // sale quantity is bound as an optional, so a null pointer ends up as a null
        // QNT_UND_VENDA.
        c.definir(QStringLiteral("E"), entrada)
            .definir(QStringLiteral("P"), produto)
            .definir(QStringLiteral("Q"), *Decimal::deTexto(QString::fromLatin1(quant)))
            .definir(QStringLiteral("V"), vendas ? Decimal::deTexto(QString::fromLatin1(vendas)) : std::nullopt);
        c.executar();
        t.commit();
    }

    // Takes the connection as a parameter so that a test chooses who posts. If the procedure
    // raises, the commit is not reached and the error goes up to the caller.
    void lancar(fb::Conexao &c, const QString &entrada)
    {
        fb::Transacao t(c);
        fb::Comando p(t, QStringLiteral("EXECUTE PROCEDURE PC_LANCA_ENTRADA_ESTOQUE(:E)"));
        p.definir(QStringLiteral("E"), entrada);
        p.executar();
        t.commit();
    }

    QStringList linhas(const QString &sql) { return linhasDaConsulta(*db, sql); }
};

// Product 1 starts at 3 and receives 12 sale units, not 1 box, so its balance goes from 3.000 to
// 15.000. Product 2 has no earlier movement and goes from 0.000 to 5.000. Product 3 falls back to
// its QUANT of 0.5.
TEST_F(LancamentoEntrada, SaleQuantitiesContinueEachBalanceOnce)
{
    // Product 1 already holds 3 units.
    executar(QStringLiteral("INSERT INTO TBESTOQUESDET (LOJA, PRODUTO, MOVIMENTO, ENTRADA, SAIDA, HISTORICO, MD5) "
                            "VALUES ('00000000', '00000001', '00000000', 3, 0, 'CARGA', 0)"));
    entrada(QStringLiteral("000001"));
    item(QStringLiteral("000001"), QStringLiteral("00000001"), "1", "12");  // a box of 12
    item(QStringLiteral("000001"), QStringLiteral("00000002"), "5", "5");
    item(QStringLiteral("000001"), QStringLiteral("00000003"), "0.5", nullptr); // no sale quantity: QUANT
    lancar(*db, QStringLiteral("000001"));
    lancar(*db, QStringLiteral("000001")); // a second call posts nothing

    // The entry is dated CURRENT_DATE and dates are read back as day/month/year text, so today's
    // date in that form fills the %1 of the expected rows.
    const QString hoje = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    EXPECT_EQ(linhas(QStringLiteral("SELECT LOJA, PRODUTO, MOVIMENTO, DATA, ENTRADA, SAIDA, SALDOANTES, SALDO, HISTORICO, MD5 "
                                    "FROM TBESTOQUESDET WHERE MOVIMENTO = '000001' ORDER BY ID")),
              (QStringList{
                  QStringLiteral("00000000|00000001|000001|%1|12.000|0.000|3.000|15.000|ENTRADA NF 000000123|0").arg(hoje),
                  QStringLiteral("00000000|00000002|000001|%1|5.000|0.000|0.000|5.000|ENTRADA NF 000000123|0").arg(hoje),
                  QStringLiteral("00000000|00000003|000001|%1|0.500|0.000|0.000|0.500|ENTRADA NF 000000123|0").arg(hoje),
              }));
    // DISTINCT gives a single row only when the three items all carry S. That flag is what leaves
    // the second call nothing to post.
    EXPECT_EQ(linhas(QStringLiteral("SELECT DISTINCT LANCADO FROM TBENTRADASDET")), QStringList{QStringLiteral("S")});
    // ESTUSO must equal the SALDO of the product's last movement, the 3 units loaded beforehand
    // included.
    EXPECT_EQ(linhas(QStringLiteral("SELECT COD, ESTUSO FROM TBPRODUTOS ORDER BY COD")),
              (QStringList{"00000001|15.000", "00000002|5.000", "00000003|0.500"}));
    // The loaded movement plus one for each of the three items; a repeated posting would show here
    // as more than 4.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM TBESTOQUESDET")), QStringLiteral("4"));
}

// The flag and the movement are separate steps: the procedure sets LANCADO, the trigger writes the
// stock. Switching the trigger off therefore still uses up the item, and the flag keeps it out of
// later calls.
TEST_F(LancamentoEntrada, InactiveTriggerFlagsWithoutStockAndUnknownEntryFails)
{
    entrada(QStringLiteral("000002"));
    item(QStringLiteral("000002"), QStringLiteral("00000001"), "4", "4");
    alternarEntradasEstoque(*db, false); // "Desativar estoque"
    lancar(*db, QStringLiteral("000002"));
    EXPECT_EQ(valor(QStringLiteral("SELECT LANCADO FROM TBENTRADASDET")), QStringLiteral("S"));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM TBESTOQUESDET")), QStringLiteral("0"));
    // The trigger is active again before the next call, so the count of 0 after it can only come
    // from the flag.
    alternarEntradasEstoque(*db, true);
    lancar(*db, QStringLiteral("000002")); // already flagged: switching back on posts nothing late
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM TBESTOQUESDET")), QStringLiteral("0"));

    // The message has to name the missing code. ADD_FAILURE is reached only if the call returns
    // normally, and an exception of another type is not caught here and fails the test.
    try {
        lancar(*db, QStringLiteral("999999"));
        ADD_FAILURE() << "an unknown entry was posted";
    } catch (const fb::Erro &e) {
        EXPECT_TRUE(e.mensagem().contains(QStringLiteral("Entrada não encontrada: 999999"))) << e.mensagem().toStdString();
    }
}

// Two workstations post entries of the same product at once: the second waits for the first
// and continues its balance.
TEST_F(LancamentoEntrada, TwoAttachmentsPostingOneProductGetConsecutiveBalances)
{
    entrada(QStringLiteral("000003"));
    entrada(QStringLiteral("000004"));
    item(QStringLiteral("000003"), QStringLiteral("00000002"), "2", "2");
    item(QStringLiteral("000004"), QStringLiteral("00000002"), "3", "3");
    // Each posting needs an attachment of its own, since the point is how two concurrent
    // transactions meet on one product.
    auto a = novaConexao();
    auto b = novaConexao();
    fb::Transacao ta(*a);
    fb::Comando pa(ta, QStringLiteral("EXECUTE PROCEDURE PC_LANCA_ENTRADA_ESTOQUE('000003')"));
    // Executed but not yet committed: the changes of entry 000003 are still pending when the
    // thread starts.
    pa.executar();
    std::thread outra([&] {
        fb::OpcoesTransacao espera;
        // With waiting on, a conflict with the first posting blocks until that one ends instead of
        // raising. An exception leaving the thread's function would terminate the whole test
        // program.
        espera.espera = true;
        fb::Transacao tb(*b, espera);
        fb::Comando pb(tb, QStringLiteral("EXECUTE PROCEDURE PC_LANCA_ENTRADA_ESTOQUE('000004')"));
        pb.executar();
        tb.commit();
    });
    // The commit has to come before the join; the other way round, this thread would wait for one
    // that is itself waiting for ta. If the thread starts late it simply posts after the commit,
    // and the expected rows are the same: 0 to 2, then 2 to 5.
    ta.commit();
    outra.join();
    EXPECT_EQ(linhas(QStringLiteral("SELECT MOVIMENTO, SALDOANTES, SALDO FROM TBESTOQUESDET ORDER BY ID")),
              (QStringList{"000003|0.000|2.000", "000004|2.000|5.000"}));
}

// A typed item keeps its quantity's four places; the stock it makes in sale units is rounded once,
// half up, to a movement's three: 1,2345 kg is 1,235; 0,3333 of a box of 12 is 4 units. An
// imported item without its sale quantity posts its quantity the same way.
TEST_F(LancamentoEntrada, QuantitiesOfFourPlacesPostStockOfThree)
{
    entrada(QStringLiteral("000007"));
    // Stock is QUANT times RELACAO, rounded after the multiplication: 0.3333 x 12 = 3.9996 gives
    // 4.000. Rounding the quantity to three places first would give 0.333 x 12 = 3.996.
    executar(QStringLiteral("INSERT INTO TBENTRADAS_TEMP (COD, ENTRADA, PRODUTO, QUANT, RELACAO) VALUES "
                            "('000020', '000007', '00000001', 1.2345, 1)"));
    executar(QStringLiteral("INSERT INTO TBENTRADAS_TEMP (COD, ENTRADA, PRODUTO, QUANT, RELACAO) VALUES "
                            "('000021', '000007', '00000002', 0.3333, 12)"));
    item(QStringLiteral("000007"), QStringLiteral("00000003"), "2.0005", nullptr);
    lancar(*db, QStringLiteral("000007"));
    // TIPO D selects the two rows that posting made from the staging table. QUANT and
    // QNT_UND_TRIBUTACAO keep four places; only the sale quantity is cut to three.
    EXPECT_EQ(linhas(QStringLiteral("SELECT PRODUTO, QUANT, QNT_UND_VENDA, QNT_UND_TRIBUTACAO FROM TBENTRADASDET "
                                    "WHERE TIPO = 'D' ORDER BY ID")),
              (QStringList{"00000001|1.2345|1.235|1.2345", "00000002|0.3333|4.000|0.3333"}));
    // The imported item has no sale quantity, so its 2.0005 is rounded on its own and the tie goes
    // up to 2.001.
    EXPECT_EQ(linhas(QStringLiteral("SELECT PRODUTO, ENTRADA, SALDO FROM TBESTOQUESDET ORDER BY PRODUTO")),
              (QStringList{"00000001|1.235|1.235", "00000002|4.000|4.000", "00000003|2.001|2.001"}));
}

// A typed entry leaves its items staged: posting makes them entry items, stock and prices, and
// empties the staging.
TEST_F(LancamentoEntrada, StagedTypedItemsBecomeItemsStockAndPrices)
{
    executar(QStringLiteral("UPDATE TBPRODUTOS SET RELACAO = 12 WHERE COD = '00000001'"));
    entrada(QStringLiteral("000005"), QStringLiteral("0000004711"));
    // Two boxes of 12 bought at 24.00: 24 sale units costing 2.00 each, sold at 3.50 by the unit
    // (margin 75) and at 36.00 by the box (margin 50).
    executar(QStringLiteral(
        "INSERT INTO TBENTRADAS_TEMP (COD, ENTRADA, DATA, PRODUTO, QUANT, VALOR, TOTAL, FORNECEDOR, PRECO_VENDA_ATACADO, "
        "PRECO_VENDA_VAREJO, CUSTO_UNT_VAREJO, MARGEM_VAREJO, MARGEM_ATACADO, RELACAO, CFOP, CUSTO_TOTAL_VR, "
        "CUSTO_TOTAL_ATC, TOTALLIQUIDO) VALUES ('000010', '000005', DATE '2026-12-01', '00000001', 2, 24, 48, "
        "'00000009', 36, 3.5, 2, 75, 50, 12, '1102', 2, 24, 48)"));
    // With RELACAO 1 the unit and the box are the same thing, so both sets of cost, price and
    // margin agree.
    executar(QStringLiteral(
        "INSERT INTO TBENTRADAS_TEMP (COD, ENTRADA, DATA, PRODUTO, QUANT, VALOR, TOTAL, FORNECEDOR, PRECO_VENDA_ATACADO, "
        "PRECO_VENDA_VAREJO, CUSTO_UNT_VAREJO, MARGEM_VAREJO, MARGEM_ATACADO, RELACAO, CFOP, CUSTO_TOTAL_VR, "
        "CUSTO_TOTAL_ATC, TOTALLIQUIDO) VALUES ('000011', '000005', DATE '2026-12-01', '00000002', 3, 10, 30, "
        "'00000009', 15, 15, 10, 50, 50, 1, '1102', 10, 10, 30)"));
    executar(QStringLiteral("INSERT INTO TBENTRADAS_TEMP_CAB (COD, DATA, FORNECEDOR) VALUES ('000005', CURRENT_DATE, '00000009')"));
    // Another entry's staged item stays staged.
    executar(QStringLiteral("INSERT INTO TBENTRADAS_TEMP (COD, ENTRADA, PRODUTO, QUANT, RELACAO) "
                            "VALUES ('000012', '000006', '00000003', 1, 1)"));
    lancar(*db, QStringLiteral("000005"));
    // By now the staging rows are gone and the items are flagged, so this call must not double the
    // stock or the items.
    lancar(*db, QStringLiteral("000005"));

    // The items keep their staging COD. PRECO_VENDA takes the retail price, 3.500, and not the 36
    // of the wholesale one.
    EXPECT_EQ(linhas(QStringLiteral("SELECT COD, PRODUTO, QUANT, QNT_UND_VENDA, TIPO, LANCADO, PRECO_VENDA, CUSTO_UND_VENDA "
                                    "FROM TBENTRADASDET WHERE ENTRADA = '000005' ORDER BY ID")),
              (QStringList{"000010|00000001|2.0000|24.000|D|S|3.500|2.00", "000011|00000002|3.0000|3.000|D|S|15.000|10.00"}));
    EXPECT_EQ(linhas(QStringLiteral("SELECT PRODUTO, ENTRADA, HISTORICO FROM TBESTOQUESDET ORDER BY ID")),
              (QStringList{"00000001|24.000|ENTRADA NF 0000004711", "00000002|3.000|ENTRADA NF 0000004711"}));
    // CUSTO, PRECO and MARGEM receive the retail figures, and the columns ending in _C the
    // wholesale ones. For product 1 ESTUSO counts 24 sale units while ESTOQUE counts the 2 boxes.
    EXPECT_EQ(linhas(QStringLiteral("SELECT COD, CUSTO, PRECO, MARGEM, CUSTO_C, PRECO_C, MARGEM_C, ULTFORN, ESTUSO, ESTOQUE "
                                    "FROM TBPRODUTOS WHERE COD IN ('00000001', '00000002') ORDER BY COD")),
              (QStringList{"00000001|2.000|3.500|75.000|24.000|36.000|50.000|00000009|24.000|2.000",
                           "00000002|10.000|15.000|50.000|10.000|15.000|50.000|00000009|3.000|3.000"}));
    EXPECT_EQ(linhas(QStringLiteral("SELECT ENTRADA FROM TBENTRADAS_TEMP")), QStringList{QStringLiteral("000006")});
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM TBENTRADAS_TEMP_CAB")), QStringLiteral("0"));
}
