/*
 * Drives the NCM window and the tax-rate window through their widgets and methods, then checks the
 * messages, the cursor and the stored products. RoteiroModal answers the modal prompts from a
 * script and records each call, so no dialog stops the run. A second connection plays another
 * workstation, which locks or changes a product while the window is open.
 */
#include "masterdata/regras/AliquotasNCM.h"
#include "masterdata/regras/Produtos.h"
#include "masterdata/untCadAlicotas.h"
#include "masterdata/untEditarNCM.h"
#include "platform/ModeloConsulta.h"
#include "shell/untMenu.h"
#include "shell/untRotinas.h"
#include "support/BancoTeste.h"

#include "masterdata/regras/ApoioAliquotasNCM.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

#include <set>

namespace {

class JanelaNCMTeste : public AliquotasNCMTeste {
protected:
    // Opens the window and filters by the given text. The list must be empty before the filter
    // runs, so the rows seen later come from it alone. EXPECT is used because ASSERT cannot appear
    // in a function that returns a value.
    std::unique_ptr<TfrmEditarNCM> janela(const QString &texto)
    {
        auto j = std::make_unique<TfrmEditarNCM>(*db);
        j->show();
        EXPECT_EQ(j->qrLista->rowCount(), 0);
        j->edDescricao->setText(texto);
        j->btFiltrarClick();
        return j;
    }
};

TEST_F(JanelaNCMTeste, NcmVazioOuDesconhecidoNaoGrava)
{
    auto j = janela(QStringLiteral("CAMISA"));
    // The three rows are products 1, 2 and 3. Product 1 has a null NCM, product 2 has 61051000 and
    // product 3 an empty string.
    ASSERT_EQ(j->qrLista->rowCount(), 3);
    RoteiroModal msg(pontoMostrarMensagem);
    // Answers each message not given a reply of its own, so an unexpected one is recorded instead
    // of blocking the test.
    msg.semprePadrao(mrCancelar);
    j->aplicar(TfrmEditarNCM::Aplicacao::Todos);
    // Eight digits are not enough: the code must also be a known NCM.
    j->edNCM->setText(QStringLiteral("12345678"));
    j->aplicar(TfrmEditarNCM::Aplicacao::SemNcm);
    ASSERT_EQ(msg.chamadas().size(), 2u);
    EXPECT_EQ(std::get<0>(msg.chamadas()[0]), QStringLiteral("O NCM não pode ser vazio"));
    EXPECT_EQ(std::get<0>(msg.chamadas()[1]), QStringLiteral("O NCM não é válido"));
    // ncm shows a null as "<nulo>", so these two lines also prove that null and empty were left as
    // they were and not turned into one another.
    EXPECT_EQ(ncm(1), QStringLiteral("<nulo>"));
    EXPECT_EQ(ncm(3), QString());
}

TEST_F(JanelaNCMTeste, AplicarAosSemNcmDeixaOsOutros)
{
    auto j = janela(QStringLiteral("CAMISA"));
    j->edNCM->setText(QStringLiteral("62052000"));
    j->aplicar(TfrmEditarNCM::Aplicacao::SemNcm);
    // Null and empty both count as having no NCM, so products 1 and 3 are filled and product 2
    // keeps its own.
    EXPECT_EQ(ncm(1), QStringLiteral("62052000"));
    EXPECT_EQ(ncm(2), QStringLiteral("61051000"));
    EXPECT_EQ(ncm(3), QStringLiteral("62052000"));
    // Not listed (no stock): untouched.
    EXPECT_EQ(ncm(4), QStringLiteral("<nulo>"));
    EXPECT_EQ(j->qrLista->rowCount(), 3);
    EXPECT_EQ(j->DBGrid1->currentIndex().row(), 0);
}

TEST_F(JanelaNCMTeste, AplicarAoSelecionadoVoltaAoMesmoProduto)
{
    auto j = janela(QStringLiteral("CAMISA"));
    // PageDown and PageUp move one product at a time.
    j->activateWindow();
    // Key presses and focus depend on the window being active, so the test stops here if it never
    // becomes so.
    ASSERT_TRUE(QTest::qWaitForWindowActive(j.get()));
    j->DBGrid1->setFocus();
    QTest::keyClick(j->DBGrid1, Qt::Key_PageDown);
    QTest::keyClick(j->DBGrid1, Qt::Key_PageDown);
    EXPECT_EQ(j->DBGrid1->currentIndex().row(), 2);
    QTest::keyClick(j->DBGrid1, Qt::Key_PageUp);
    EXPECT_EQ(j->DBGrid1->currentIndex().row(), 1);
    // The code is noted before applying, so that the check afterwards is on the product itself and
    // not just on a row number.
    j->irParaLinha(2);
    const QString cod = j->codigoAtual();
    // A double click copies the row's NCM into the field.
    j->irParaLinha(1);
    const QModelIndex i = j->DBGrid1->currentIndex();
    // The signal is emitted directly, which spares the test from working out the cell's position
    // for a mouse click.
    emit j->DBGrid1->doubleClicked(i);
    const QString copiado = j->edNCM->text();
    EXPECT_EQ(copiado, j->qrLista->valor(i.row(), QStringLiteral("NCM")).toString());
    j->edNCM->setText(QStringLiteral("62052000"));
    j->irParaLinha(2);
    j->aplicar(TfrmEditarNCM::Aplicacao::Selecionado);
    EXPECT_EQ(j->codigoAtual(), cod);
    // The count shows that just one product was written, and the next line that it was the
    // selected one.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM TBPRODUTOS WHERE NCM = '62052000'")), QStringLiteral("1"));
    EXPECT_EQ(valor(QStringLiteral("SELECT NCM FROM TBPRODUTOS WHERE COD = '%1'").arg(cod)), QStringLiteral("62052000"));
}

TEST_F(JanelaNCMTeste, AplicarATodosComUmBloqueadoNaoGravaNada)
{
    auto j = janela(QStringLiteral("CAMISA"));
    auto outra = novaConexao();
    fb::Transacao t(*outra);
    // An uncommitted price change is enough to lock product 3, although the apply writes another
    // column.
    fb::Comando(t, QStringLiteral("UPDATE TBPRODUTOS SET PRECO = 11 WHERE COD = '00000003'")).executar();
    RoteiroModal msg(pontoMostrarMensagem);
    msg.semprePadrao(mrCancelar);
    j->edNCM->setText(QStringLiteral("62052000"));
    j->aplicar(TfrmEditarNCM::Aplicacao::Todos);
    ASSERT_EQ(msg.chamadas().size(), 1u);
    EXPECT_EQ(std::get<0>(msg.chamadas()[0]), QStringLiteral("O NCM não foi aplicado"));
    t.rollback();
    // Products 1 and 2 were not locked, yet they keep their old values: the apply to all succeeds
    // or fails as a whole.
    EXPECT_EQ(ncm(1), QStringLiteral("<nulo>"));
    EXPECT_EQ(ncm(2), QStringLiteral("61051000"));
    // Unlocked now: the same apply goes through, all at once.
    j->aplicar(TfrmEditarNCM::Aplicacao::Todos);
    // Applying to all also replaces the NCM that product 2 already had, which is why the count is
    // 3 and not 2.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM TBPRODUTOS WHERE NCM = '62052000'")), QStringLiteral("3"));
}

TEST_F(JanelaNCMTeste, CincoPalavrasMantemALista)
{
    auto j = janela(QStringLiteral("CAMISA"));
    ASSERT_EQ(j->qrLista->rowCount(), 3);
    RoteiroModal msg(pontoMostrarMensagem);
    msg.semprePadrao(mrCancelar);
    j->rbTodas->setChecked(true);
    j->edDescricao->setText(QStringLiteral("A B C D E"));
    // Enter in the description field runs the filter. With five words it is refused before the
    // list is touched, so the three rows of the earlier search remain.
    QTest::keyClick(j->edDescricao, Qt::Key_Return);
    ASSERT_EQ(msg.chamadas().size(), 1u);
    EXPECT_EQ(std::get<0>(msg.chamadas()[0]), QStringLiteral("Máximo 4 palavras"));
    EXPECT_EQ(j->qrLista->rowCount(), 3);
    // "Começa com" leaves the word choices disabled.
    j->rbComeca->setChecked(true);
    EXPECT_FALSE(j->rbTodas->isEnabled());
}

// The tax-rate window -------------------------------------------------------------------------

class JanelaAlicotasTeste : public AliquotasNCMTeste {
protected:
    // The window must be active because these tests follow the keyboard focus from field to field.
    std::unique_ptr<TfrmCadAlicotas> janela()
    {
        auto j = std::make_unique<TfrmCadAlicotas>(*db);
        j->show();
        j->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(j.get()));
        return j;
    }
    // Reads one column of a product as text straight from the database. The number is filled to
    // eight digits, so 8 looks up 00000008.
    QString coluna(const char *col, int n)
    {
        return valor(QStringLiteral("SELECT %1 FROM TBPRODUTOS WHERE COD = '%2'").arg(QString::fromUtf8(col)).arg(n, 8, 10, QChar(u'0')));
    }
};

TEST_F(JanelaAlicotasTeste, GravarGravaSoOsCamposDaEdicaoEPassaAoProximo)
{
    auto j = janela();
    // The window opens on the first product with its rates formatted for display, and saving stays
    // disabled until an edit begins.
    EXPECT_EQ(j->edCod->text(), QStringLiteral("00000001"));
    EXPECT_EQ(j->edIcms->text(), QStringLiteral("18.00%"));
    EXPECT_FALSE(j->btGravar->isEnabled());
    // Another workstation changes the price meanwhile.
    auto outra = novaConexao();
    {
        fb::Transacao t(*outra);
        // The window has already read the old price, so a save that wrote the whole product back
        // would undo this 12.5.
        fb::Comando(t, QStringLiteral("UPDATE TBPRODUTOS SET PRECO = 12.5 WHERE COD = '00000001'")).executar();
        t.commit();
    }
    j->edSitTributaria->setFocus();
    // Selecting the text first makes the typed characters replace it; otherwise they would be
    // added to the old value.
    j->edSitTributaria->selectAll();
    QTest::keyClicks(j->edSitTributaria, QStringLiteral("40"));
    EXPECT_TRUE(j->editando());
    QTest::keyClick(j->edSitTributaria, Qt::Key_Return); // Enter moves on, leaving the field
    // Leaving the field fills the code to three digits, so 40 becomes 040.
    EXPECT_EQ(j->edSitTributaria->text(), QStringLiteral("040"));
    EXPECT_TRUE(j->edIcms->hasFocus());
    j->edIcms->selectAll();
    // The comma is taken as the decimal separator and the rate is stored as 12.500. The save is
    // called while this field still has the focus, so it must take the text as typed.
    QTest::keyClicks(j->edIcms, QStringLiteral("12,5"));
    j->btGravarClick();
    // Seen at once by the other workstation, its price kept.
    fb::Transacao t(*outra, fb::OpcoesTransacao::leitura());
    fb::Comando c(t, QStringLiteral("SELECT SIT_TRIBUTARIA, ICMS, PRECO, ICMS_RED FROM TBPRODUTOS WHERE COD = '00000001'"));
    ASSERT_TRUE(c.executarUmaLinha());
    EXPECT_EQ(c.campo(0).texto(), QStringLiteral("040"));
    EXPECT_EQ(c.campo(1).decimal().texto(3), QStringLiteral("12.500"));
    EXPECT_EQ(c.campo(2).decimal().texto(2), QStringLiteral("12.50"));
    EXPECT_EQ(c.campo(3).decimal().texto(2), QStringLiteral("0.00"));
    t.commit();
    // On the next product, already editing, the focus on its tax situation.
    EXPECT_EQ(j->edCod->text(), QStringLiteral("00000002"));
    EXPECT_TRUE(j->editando());
    EXPECT_TRUE(j->edSitTributaria->hasFocus());
}

TEST_F(JanelaAlicotasTeste, UltimoProdutoFicaETaxaInvalidaRecusada)
{
    auto j = janela();
    RoteiroModal texto(pontoPedirTexto);
    // One answer for each of the three searches in this test, used in order: a known code, an
    // unknown one and an empty one.
    texto.responder(QStringLiteral("8")).responder(QStringLiteral("99")).responder(QString());
    RoteiroModal msg(pontoMostrarMensagem);
    msg.semprePadrao(mrCancelar);
    j->btLocalizarClick();
    ASSERT_EQ(j->edCod->text(), QStringLiteral("00000008"));
    EXPECT_EQ(std::get<3>(texto.chamadas()[0]), QStringLiteral("Corvantel - Pesquisa"));
    // A rate that is not a number: refused, nothing written.
    j->edIcmsRed->setFocus();
    j->edIcmsRed->selectAll();
    // The text is not checked while typing; the refusal comes at the save, and the edit stays open
    // to be mended.
    QTest::keyClicks(j->edIcmsRed, QStringLiteral("ABC"));
    j->btGravarClick();
    ASSERT_EQ(msg.chamadas().size(), 1u);
    EXPECT_EQ(std::get<0>(msg.chamadas()[0]), QStringLiteral("Valor inválido"));
    EXPECT_EQ(coluna("ICMS_RED", 8), QStringLiteral("0.00"));
    // Mended, the last product saves and stays.
    j->edIcmsRed->selectAll();
    QTest::keyClicks(j->edIcmsRed, QStringLiteral("33,33"));
    j->btGravarClick();
    EXPECT_EQ(coluna("ICMS_RED", 8), QStringLiteral("33.33"));
    // There is no product after 00000008, so the save has nowhere to move on to.
    EXPECT_EQ(j->edCod->text(), QStringLiteral("00000008"));
    // A pending edit is saved before looking for another code; an unknown code stays put.
    j->edSitTributaria->selectAll();
    QTest::keyClicks(j->edSitTributaria, QStringLiteral("060"));
    // This search gets the answer 99. The typed 060 must be in the database even though no product
    // is found.
    j->btLocalizarClick();
    EXPECT_EQ(coluna("SIT_TRIBUTARIA", 8), QStringLiteral("060"));
    EXPECT_EQ(j->edCod->text(), QStringLiteral("00000008"));
    EXPECT_FALSE(j->editando());
    // An empty answer does nothing.
    j->btLocalizarClick();
    EXPECT_EQ(texto.chamadas().size(), 3u);
    // Esc closes the window as "Fechar" does; a rate typed and not saved is asked about first,
    // and "Sim" saves it.
    j->edIcms->setFocus();
    j->edIcms->selectAll();
    QTest::keyClicks(j->edIcms, QStringLiteral("7"));
    {
        // Within this block the question gets "Sim"; the outer script would have answered with
        // cancel.
        RoteiroModal gravar(pontoMostrarMensagem);
        gravar.responder(mrSim);
        QTest::keyClick(j->edIcms, Qt::Key_Escape);
        ASSERT_EQ(gravar.chamadas().size(), 1u);
        EXPECT_EQ(std::get<0>(gravar.ultima()), QStringLiteral("Gravar as alterações do produto 00000008?"));
    }
    EXPECT_FALSE(j->isVisible());
    EXPECT_EQ(coluna("ICMS", 8), QStringLiteral("7.000"));
    // Nothing typed: Esc closes at once.
    j->show();
    // The number of messages before Esc is kept, to prove that closing without an edit asks
    // nothing.
    const size_t antes = msg.chamadas().size();
    QTest::keyClick(j.get(), Qt::Key_Escape);
    EXPECT_FALSE(j->isVisible());
    EXPECT_EQ(msg.chamadas().size(), antes);
}

TEST_F(JanelaAlicotasTeste, SituacaoTributariaAbreAFiguraAoLado)
{
    auto j = janela();
    RoteiroModal exibir(pontoExibirModal);
    QPoint onde;
    // Runs in place of showing the dialog. The position is copied inside the call, while the
    // dialog certainly exists.
    exibir.responderCom([&](const auto &c) {
        onde = std::get<0>(c)->pos();
        return 0;
    });
    j->btSituacaoClick();
    ASSERT_EQ(exibir.chamadas().size(), 1u);
    // The figure opens 100 pixels right of and 55 below the corner of the window's frame, title
    // bar included.
    EXPECT_EQ(onde, j->frameGeometry().topLeft() + QPoint(100, 55));
}

} // namespace
