/*
 * Checks purchase orders in three places: the form that types them, the listing by period and the
 * printed checking note. The form tests call its handlers in the order a user would leave the
 * fields; the order stays in memory, in pedido(), until "&Gravar" writes header and items
 * together. The listing and note tests insert their rows directly and read back the grid or the
 * laid-out page. Messages and the supplier search are answered by scripts on their hook points.
 */
#include "stock/regras/PedidosTeste.h"

#include "masterdata/untPesForn.h"
#include "platform/Ambiente.h"
#include "platform/relatorio/Pagina.h"
#include "shell/regras/Usuarios.h"
#include "shell/untInfData.h"
#include "shell/untMenu.h"
#include "shell/untRotinas.h"
#include "stock/regras/Pedidos.h"
#include "stock/untConsPedidos.h"
#include "stock/untPedidos.h"
#include "stock/untRelCompPedido.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

// The window: an order typed header first, item by item, written whole by "&Gravar".
TEST_F(PedidosTeste, OrderTypedAndSavedWhole)
{
    TfrmPedidos j(*db);
    j.show();
    RoteiroModal mensagens(pontoMostrarMensagem);
    // Any message without a queued answer gets "Sim"; a test queues only the replies that differ.
    mensagens.semprePadrao(mrSim);
    j.btNovoClick();
    ASSERT_TRUE(j.editando());
    EXPECT_FALSE(j.btNovo->isEnabled());
    EXPECT_TRUE(j.btGravar->isEnabled());
    EXPECT_EQ(j.edData->text(), "15/03/2026");
    j.edFornecedor->setText("5");
    // Setting the text does not move the focus, so the handler for leaving the field is called by
    // hand. It pads 5 to eight digits and looks up the name.
    j.fornecedorSaiu();
    EXPECT_EQ(j.edFornecedor->text(), "00000005");
    EXPECT_EQ(j.lbNomeFornecedor->text(), "DISTRIBUIDORA SOL");
    j.edPrevisao->setText("20/03/2026");
    j.edValor->setText("100,00");

    j.edProduto->setText("7891000000011");
    j.produtoSaiu();
    // The barcode typed above is replaced by the product's code, and the same lookup fills in the
    // cost and the unit.
    EXPECT_EQ(j.edProduto->text(), "00000001");
    EXPECT_EQ(j.edValorItem->text(), "1,24");
    EXPECT_EQ(j.edUnidade->text(), "FARDO");
    j.edQuant->setText("0");
    j.incluirSaiu();
    EXPECT_EQ(std::get<0>(mensagens.ultima()), "A quantidade tem que ser maior que zero");
    // A refused item leaves the product and cost in their boxes, so only the quantity has to be
    // typed again.
    EXPECT_TRUE(j.pedido()->itens.empty());
    j.edQuant->setText("2,5");
    j.incluirSaiu();
    ASSERT_EQ(j.pedido()->itens.size(), 1u);
    // 2.5 x 1.24 = 3.10. The product box is emptied only once the item is accepted.
    EXPECT_EQ(j.lbTotal->text(), "3,10");
    EXPECT_TRUE(j.edProduto->text().isEmpty());

    // A zero cost asks; "Não" goes back to the cost and adds nothing.
    mensagens.responder(mrNao);
    j.edProduto->setText("2");
    j.produtoSaiu();
    j.edQuant->setText("-2");
    j.incluirSaiu();
    EXPECT_EQ(std::get<0>(mensagens.ultima()), "Tem certeza que o preço de custo deste produto é zero");
    EXPECT_EQ(j.pedido()->itens.size(), 1u);
    j.incluirSaiu(); // "Sim": a negative quantity goes in
    EXPECT_EQ(j.pedido()->itens.size(), 2u);

    // Taken while the order is still being edited, since saving ends that state and the queries
    // below need the code.
    const QString cod = j.pedido()->cod;
    j.btGravarClick();
    EXPECT_FALSE(j.editando());
    // VALOR is the 100,00 typed in the header, not the item total of 3.10. Joining with || also
    // guards against gaps: one null column would make the whole result null.
    EXPECT_EQ(valor("SELECT FORNECEDOR || '|' || DATA || '|' || PREVISAO || '|' || VALOR || '|' || ENTREGUE FROM "
                    "TBPEDIDOS WHERE COD = '" + cod + "'"),
              "00000005|2026-03-15|2026-03-20|100.00|N");
    // The inner query sorts by COD so that LIST joins the items in the order they were added. Each
    // item also carries the header's supplier and expected date.
    EXPECT_EQ(valor("SELECT LIST(PRODUTO || ':' || QUANTIDADE || ':' || PRECO || ':' || TOTAL || ':' || FORNECEOR || "
                    "':' || PREVISAO, ' ') FROM (SELECT * FROM TBPEDDETALHES WHERE PEDIDO = '" + cod + "' ORDER BY COD)"),
              "00000001:2.50:1.24:3.10:00000005:2026-03-20 00000002:-2.00:0.00:0.00:00000005:2026-03-20");
}

TEST_F(PedidosTeste, FailedSaveWritesNothingAndKeepsTheOrder)
{
    TfrmPedidos j(*db);
    RoteiroModal mensagens(pontoMostrarMensagem);
    mensagens.semprePadrao(mrSim);
    j.btNovoClick();
    // Unknown supplier: told, focus there, nothing written.
    j.edFornecedor->setText("00000077");
    RoteiroModal fornecedores(pontoPesquisarFornecedor);
    // The search is closed without a choice, so the unknown supplier stays unresolved and the save
    // must stop.
    fornecedores.semprePadrao(std::nullopt);
    j.btGravarClick();
    EXPECT_EQ(std::get<0>(mensagens.ultima()), "Fornecedor não cadastrado");
    EXPECT_TRUE(j.editando());

    j.edFornecedor->setText("00000005");
    j.edProduto->setText("1");
    j.produtoSaiu();
    j.edQuant->setText("1");
    j.incluirSaiu();
    // Another order already holds this order's code: the write fails whole.
    executar("INSERT INTO TBPEDIDOS (COD) VALUES ('" + j.pedido()->cod + "')");
    // The order got its code at btNovoClick, so the row just inserted can take that code before
    // the save.
    j.btGravarClick();
    EXPECT_EQ(std::get<0>(mensagens.ultima()), "Erro ao gravar o pedido");
    EXPECT_TRUE(j.editando());
    EXPECT_EQ(j.pedido()->itens.size(), 1u);
    // No item may be left behind when the header fails: both belong to one write.
    EXPECT_EQ(valor("SELECT COUNT(*) FROM TBPEDDETALHES"), "0");

    // Closing during an order asks as "&Cancelar" does.
    mensagens.responder(mrNao);
    // close() returns false when the window refuses to close, which is what "Não" must cause here.
    EXPECT_FALSE(j.close());
    EXPECT_EQ(std::get<0>(mensagens.ultima()), "Cancelar o pedido?");
    EXPECT_TRUE(j.editando());
}

// "Abertos" hides delivered orders, "Entregues" hides open ones, "Todos" hides those marked "A".
TEST_F(PedidosTeste, ListByPeriodAndStatus)
{
    // Each order has its own VALOR, which identifies it in the results: 10 is open, 20 delivered,
    // 30 marked "A", and 40 falls in April, outside the period.
    executar("INSERT INTO TBPEDIDOS (COD, FORNECEDOR, DATA, VALOR, ENTREGUE) VALUES ('00000001', '00000005', "
             "'2026-03-01', 10, 'N')");
    executar("INSERT INTO TBPEDIDOS (COD, FORNECEDOR, DATA, VALOR, ENTREGUE) VALUES ('00000002', '00000005', "
             "'2026-03-02', 20, 'S')");
    executar("INSERT INTO TBPEDIDOS (COD, FORNECEDOR, DATA, VALOR, ENTREGUE) VALUES ('00000003', '00000005', "
             "'2026-03-03', 30, 'A')");
    executar("INSERT INTO TBPEDIDOS (COD, FORNECEDOR, DATA, VALOR, ENTREGUE) VALUES ('00000004', '00000005', "
             "'2026-04-03', 40, 'N')");
    // As the "Relatório de Pedidos" launcher sets it up.
    TfrmConsPedidos j(*db);
    JanelaLancada &lancada = j;
    lancada.definirSql("qrPadrao", "select * from TBPEDIDOS\nwhere data between :DI and :DF\nand entregue <> :STATUS");
    lancada.definirParametro("qrPadrao", "DI", QDate(2026, 3, 1));
    lancada.definirParametro("qrPadrao", "DF", QDate(2026, 3, 31));
    // STATUS names the status to leave out, since the query uses <>. "S" therefore gives the open
    // view, and the row marked "A" still appears in it.
    lancada.definirParametro("qrPadrao", "STATUS", QString("S"));
    lancada.definirData("dtI", QDate(2026, 3, 1));
    lancada.definirData("dtF", QDate(2026, 3, 31));
    // Comes last, as the query needs its text and all three parameters before it opens.
    lancada.abrir("qrPadrao");
    const auto linhas = [&j] {
        QStringList l;
        for (int r = 0; r < j.grade->rowCount(); ++r)
            l << j.grade->item(r, 3)->text();
        return l.join(' ');
    };
    QStringList vistos;
    vistos << j.dtI->text() + "-" + j.dtF->text() << linhas();
    j.rbEntregues->click();
    vistos << linhas();
    j.rbTodos->click();
    vistos << linhas();
    EXPECT_EQ(j.grade->item(0, 2)->text(), "DISTRIBUIDORA SOL");
    EXPECT_FALSE(j.btExcluir->isEnabled());
    // A name the window does not take must raise an error rather than be ignored, so a wrong name
    // in a launcher shows at once.
    EXPECT_THROW(lancada.definirTexto("lbPeriodo", "x"), std::logic_error);
    // After the period come the three views: without "S" 10 and 30, without "N" 20 and 30, without
    // "A" 10 and 20.
    EXPECT_EQ(vistos, (QStringList{"01/03/2026-31/03/2026", "10,00 30,00", "20,00 30,00", "10,00 20,00"}));
}

// The checking note: page height from FOLHA (140 when unreadable), the supplier or its bare caption,
// and the closing line after the summary or as the page footer.
TEST_F(PedidosTeste, CheckingNotePageAndPlacement)
{
    executar("INSERT INTO TBPEDIDOS (COD, FORNECEDOR, DATA, VALOR, ENTREGUE) VALUES ('00000001', '00000005', "
             "'2026-03-01', 12.5, 'N')");
    executar("INSERT INTO TBPEDDETALHES (COD, PEDIDO, PRODUTO, PRECO, QUANTIDADE, TOTAL) VALUES ('00000001', "
             "'00000001', '00000001', 1.24, 2.5, 3.10)");
    // The second order has no items and a supplier for which the note prints only the bare
    // caption.
    executar("INSERT INTO TBPEDIDOS (COD, FORNECEDOR, DATA, VALOR, ENTREGUE) VALUES ('00000002', '00000099', "
             "'2026-03-01', 1, 'N')");
    // The note reads the options of the CAIXA given to its constructor. FLUTUANTE "S" puts the
    // closing line after the summary, "N" at the foot of the page.
    executar("UPDATE TBOPCOES SET FOLHA = 200, FLUTUANTE = 'S' WHERE CAIXA = '001'");
    {
        TfrmRelCompPedido nota(*db, "00000001", "001");
        const auto doc = nota.documento();
        const rel::Pagina p = doc->pagina(0);
        EXPECT_EQ(p.tamanho, QSizeF(210, 200));
        ASSERT_TRUE(p.encontrar("FORNECEDOR: 00000005 - DISTRIBUIDORA SOL"));
        const auto *fim = p.encontrar("Até aqui, nos ajudou o senhor!");
        const auto *soma = p.encontrar("NOTA PARA SIMPLES CONFERÊNCIA");
        // Stops here if either text is missing, because fim is dereferenced next.
        ASSERT_TRUE(fim && soma);
        EXPECT_LT(fim->caixa.top(), 120); // right after the summary
        EXPECT_TRUE(p.encontrar("3,10"));
    }
    executar("UPDATE TBOPCOES SET FOLHA = NULL, FLUTUANTE = 'N' WHERE CAIXA = '001'");
    {
        TfrmRelCompPedido nota(*db, "00000002", "001");
        const rel::Pagina p = nota.documento()->pagina(0);
        EXPECT_EQ(p.tamanho, QSizeF(210, 140));
        EXPECT_TRUE(p.encontrar("Fornecedor: "));
        const auto *fim = p.encontrar("Até aqui, nos ajudou o senhor!");
        ASSERT_TRUE(fim);
        // On a page 140 high, a top beyond 120 can only be near the foot; the same limit on the
        // 200 page above showed the line following the text.
        EXPECT_GT(fim->caixa.top(), 120); // the page footer
    }
}
