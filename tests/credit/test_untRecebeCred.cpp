/*
 * These tests drive the window that receives payment of one credit instalment, from the discount
 * field to the confirmed payment. The path is the same in each: `abrir` loads the instalment,
 * leaving the discount field checks the discount and opens the confirm button, and confirming
 * writes the payment and deals with the receipt. Modal messages and previews are answered by
 * `RoteiroModal` scripts, which must exist before the action that raises them. Results are checked
 * both on the screen and in TBCREDIARIO and TBCAIXA.
 */
#include "ApoioRecebimento.h"
#include "credit/untRecebeCred.h"
#include "platform/Ambiente.h"
#include "shell/untRelatorioBase.h"
#include "shell/untRotinas.h"
#include "support/BancoTeste.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {
using apoio::Hoje;
using apoio::Ana;
} // namespace

// Gives each test a customer with two instalments. The overdue one, 00000011, is the one received:
// 100.00 plus 3.30 of interest makes 103.30, and the discounts in the tests are chosen around that
// 3.30. Tests that change options do so before calling `abrir`.
class JanelaRecebeCred : public apoio::BaseRecebimento {
protected:
    void SetUp() override
    {
        apoio::BaseRecebimento::SetUp();
        apoio::inserirParcela(*db, QStringLiteral("00000011"), Ana, "100.00", Hoje.addDays(-10), QStringLiteral("S"));
        apoio::inserirParcela(*db, QStringLiteral("00000012"), Ana, "150.00", Hoje.addDays(20));
        // Both output folders are placed under the test's own folder, so text receipts and PDFs
        // can be looked for there.
        executar(QStringLiteral("UPDATE TBOPCOES SET LOCAL_CARACTER = '%1' WHERE CAIXA = '001'")
                     .arg(pasta.filePath(QStringLiteral("cupons"))));
        executar(QStringLiteral("UPDATE TBOPCOESGERAIS SET REC_PASTA_PATH = '%1'").arg(pasta.filePath(QStringLiteral("pdf"))));
    }
    // Fills in by hand the previous balance and the customer fields, then loads instalment
    // 00000011. The row is tested before it is dereferenced. A failed load is recorded as a test
    // failure, but the window is still returned.
    std::unique_ptr<TfrmRecebCred> abrir()
    {
        auto j = std::make_unique<TfrmRecebCred>(*db, QStringLiteral("001"), QStringLiteral("00000007"));
        j->SaldoAnterior = apoio::totalPrincipal(*db, Ana, Hoje);
        j->Edit1->setText(Ana);
        j->Edit2->setText(QStringLiteral("ANA MARIA"));
        j->Edit3->setText(QStringLiteral("RUA A, 1"));
        const auto linha = apoio::linhaCrediario(*db, Ana, QStringLiteral("00000011"), Hoje);
        EXPECT_TRUE(linha && j->abrirParcela(QStringLiteral("00000011"), *linha));
        return j;
    }
};

TEST_F(JanelaRecebeCred, ConfirmaComDescontoEReciboEmTexto)
{
    executar(QStringLiteral("UPDATE TBOPCOESGERAIS SET EXTRATOCUPON = 'S'"));
    auto j = abrir();
    EXPECT_EQ(j->windowTitle(), QStringLiteral("Corvantel - Recebimento de Conta"));
    EXPECT_EQ(j->ceVC->text(), QStringLiteral("R$ 103,30"));
    EXPECT_EQ(j->edCod->text(), QStringLiteral("000000-11"));
    EXPECT_EQ(j->ComboBox1->currentText(), QStringLiteral("DINHEIRO"));
    EXPECT_FALSE(j->btRecebe->isEnabled()) << "closed until the discount field is left";
    EXPECT_TRUE(j->edValor->isReadOnly());
    EXPECT_FALSE(j->edDesconto->isReadOnly());

    j->edDesconto->setText(QStringLiteral("1,30"));
    // Called directly, this stands for leaving the field, with no need for focus or a visible
    // window. Interest of 3,30 less 1,30 leaves 2,00, so 102,00 is to be paid.
    ASSERT_TRUE(j->sairDesconto());
    EXPECT_TRUE(j->btRecebe->isEnabled());
    EXPECT_EQ(j->edValorPago->text(), QStringLiteral("R$ 102,00"));
    j->ComboBox1->setCurrentText(QStringLiteral("PIX"));

    RoteiroModal mensagens(pontoMostrarMensagem);
    mensagens.responder(mrNao); // "Imprimir Regularização?"
    j->btRecebeClick();
    ASSERT_TRUE(j->resultado().recebido);
    EXPECT_EQ(std::get<0>(mensagens.ultima()), QStringLiteral("Imprimir Regularização?"));
    // PAGO and NEGATIVADO are joined as "SS": the instalment is paid, but with the regularisation
    // form refused the customer's listing flag stays 'S'. The next test accepts the form and gets
    // "SN".
    EXPECT_EQ(valor(QStringLiteral("SELECT PAGO || NEGATIVADO || ' ' || VALORPAGO FROM TBCREDIARIO WHERE COD = '00000011'")),
              QStringLiteral("SS 102.000"));
    EXPECT_EQ(valor(QStringLiteral("SELECT TIPO FROM TBCAIXA")), QStringLiteral("PIX"));
    EXPECT_EQ(j->saida().tipo, SaidaRecibo::Tipo::Texto);
    EXPECT_TRUE(QFile::exists(j->saida().arquivoTexto));
    EXPECT_FALSE(j->regularizacaoVisualizada());
}

TEST_F(JanelaRecebeCred, RegularizacaoDepoisDoCommitEPdfArquivado)
{
    executar(QStringLiteral("UPDATE TBOPCOESGERAIS SET SALVAR_RECIBO = 'S'"));
    executar(QStringLiteral("UPDATE TBOPCOES SET IMPGRAFICA = 'S'"));
    auto j = abrir();
    QStringList arquivados;
    // Replaces the archiving step with one that records its arguments and reports success, so the
    // test can check the name, path, customer and amount handed over.
    j->arquivarRecibo = [&](const QString &r, const QString &a, const QString &c, Decimal v) {
        arquivados << r << a << c << v.texto();
        return true;
    };
    // Even a zero discount has to pass through `sairDesconto`, as the confirm button is closed
    // until then.
    j->edDesconto->setText(QStringLiteral("0"));
    ASSERT_TRUE(j->sairDesconto());

    RoteiroModal mensagens(pontoMostrarMensagem);
    mensagens.responder(mrSim);
    RoteiroModal previa(pontoVisualizarRelatorio);
    // The form previews once the payment is in the database.
    QString pagoNaFicha;
    // This answer runs while the first preview is being requested, so the query sees the database
    // as it is at that moment. Reading it after the click could not tell whether the commit came
    // before or after the preview.
    previa.responderCom([&](const auto &) {
        pagoNaFicha = valor(QStringLiteral("SELECT PAGO || NEGATIVADO FROM TBCREDIARIO WHERE COD = '00000011'"));
        return 1;
    });
    // Confirming asks for a second preview too, and each needs an answer of its own.
    previa.responder(1);
    j->btRecebeClick();
    ASSERT_TRUE(j->resultado().recebido);
    EXPECT_EQ(pagoNaFicha, QStringLiteral("SN"));
    EXPECT_TRUE(j->regularizacaoVisualizada());
    EXPECT_EQ(previa.chamadas().size(), 2u);
    // The expected name is a literal, so the part before the instalment code must come out the
    // same on each run.
    const QString nome = QStringLiteral("20240315102030_00000011.pdf");
    EXPECT_EQ(arquivados, (QStringList{nome, pasta.filePath(QStringLiteral("pdf/")) + nome, Ana, QStringLiteral("103.30")}));
    EXPECT_TRUE(QFile::exists(pasta.filePath(QStringLiteral("pdf/")) + nome));
}

TEST_F(JanelaRecebeCred, DesistirPerguntaENaoGrava)
{
    auto j = abrir();
    // The window must be shown first; otherwise `isVisible` would be false from the start and the
    // check after the first answer would fail.
    j->show();
    RoteiroModal mensagens(pontoMostrarMensagem);
    // Answers are used in order: the first refuses to give up and keeps the window open, the
    // second closes it. Neither path may write to the cash table or mark the instalment paid.
    mensagens.responder(mrNao).responder(mrSim);
    j->reject();
    EXPECT_TRUE(j->isVisible());
    j->reject();
    EXPECT_FALSE(j->isVisible());
    EXPECT_EQ(std::get<0>(mensagens.ultima()), QStringLiteral("Desistiu do recebimento?"));
    EXPECT_EQ(std::get<3>(mensagens.ultima()), TipoMensagem::Pergunta);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM TBCAIXA")), QStringLiteral("0"));
    EXPECT_EQ(valor(QStringLiteral("SELECT PAGO FROM TBCREDIARIO WHERE COD = '00000011'")), QStringLiteral("N"));
}

TEST_F(JanelaRecebeCred, DescontoInvalidoMantemBotaoFechado)
{
    auto j = abrir();
    RoteiroModal mensagens(pontoMostrarMensagem);
    mensagens.semprePadrao(mrCancelar);
    // One cent above the 3,30 of interest, the smallest discount that must be refused.
    j->edDesconto->setText(QStringLiteral("3,31"));
    EXPECT_FALSE(j->sairDesconto());
    EXPECT_FALSE(j->btRecebe->isEnabled());
    EXPECT_EQ(std::get<0>(mensagens.ultima()), QStringLiteral("Não pode dar um desconto maior que os Juros"));
}

// The window driven by its keys: Enter leaves the discount (checked, the confirm button opens)
// and moves on; a bad discount keeps the focus; Esc asks before giving up.
TEST_F(JanelaRecebeCred, TeclasEnterEEsc)
{
    auto j = abrir();
    j->show();
    // Keyboard focus needs an active window, and the events must be processed before `hasFocus`
    // can be relied on. The ASSERT stops the test here, since the keys below would prove nothing
    // without it.
    QApplication::setActiveWindow(j.get());
    j->edDesconto->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(j->edDesconto->hasFocus());

    RoteiroModal mensagens(pontoMostrarMensagem);
    mensagens.semprePadrao(mrOk);
    // Selecting the text makes the typed keys replace what is in the field instead of being added
    // to it.
    j->edDesconto->selectAll();
    QTest::keyClicks(j->edDesconto, QStringLiteral("abc"));
    QTest::keyClick(j->edDesconto, Qt::Key_Return);
    QApplication::processEvents();
    ASSERT_FALSE(mensagens.chamadas().empty());
    EXPECT_EQ(std::get<0>(mensagens.ultima()), QStringLiteral("O valor do desconto é inválido"));
    EXPECT_TRUE(j->edDesconto->hasFocus());
    EXPECT_FALSE(j->btRecebe->isEnabled());
    EXPECT_TRUE(j->isVisible()) << "Enter never confirms nor closes";

    j->edDesconto->selectAll();
    QTest::keyClicks(j->edDesconto, QStringLiteral("1,30"));
    QTest::keyClick(j->edDesconto, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_TRUE(j->btRecebe->isEnabled());
    EXPECT_EQ(j->edValorPago->text(), QStringLiteral("R$ 102,00"));
    EXPECT_FALSE(j->edDesconto->hasFocus());
    EXPECT_TRUE(j->isVisible());
    EXPECT_EQ(valor(QStringLiteral("SELECT PAGO FROM TBCREDIARIO WHERE COD = '00000011'")), QStringLiteral("N"));
    // A picture is saved just when the variable names a folder; ordinary runs skip this.
    if (const QString captura = qEnvironmentVariable("CORVANTEL_CAPTURA_DIR"); !captura.isEmpty())
        j->grab().save(captura + QStringLiteral("/recebecred.png"));

    // The newer script takes over the message point from `mensagens`, whose fixed mrOk is neither
    // of the two answers this question needs.
    RoteiroModal pergunta(pontoMostrarMensagem);
    pergunta.responder(mrNao).responder(mrSim);
    // Esc is sent to the window itself, so the result does not depend on which field has the
    // focus.
    QTest::keyClick(j.get(), Qt::Key_Escape);
    EXPECT_TRUE(j->isVisible());
    EXPECT_EQ(std::get<0>(pergunta.ultima()), QStringLiteral("Desistiu do recebimento?"));
    QTest::keyClick(j.get(), Qt::Key_Escape);
    EXPECT_FALSE(j->isVisible());
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM TBCAIXA")), QStringLiteral("0"));
}

// After the discount, one Enter checks it, shows what is received and reaches "Confirmar
// Recebimento"; the next one confirms.
TEST_F(JanelaRecebeCred, DuasTeclasEnterDoDescontoAoRecebimento)
{
    executar(QStringLiteral("UPDATE TBOPCOESGERAIS SET EXTRATOCUPON = 'S'"));
    auto j = abrir();
    j->show();
    QApplication::setActiveWindow(j.get());
    j->edDesconto->setFocus();
    QApplication::processEvents();
    RoteiroModal mensagens(pontoMostrarMensagem);
    mensagens.semprePadrao(mrNao); // "Imprimir Regularização?"

    j->edDesconto->selectAll();
    // Typed with one decimal on purpose: leaving the field rewrites it as "1,30".
    QTest::keyClicks(j->edDesconto, QStringLiteral("1,3"));
    QTest::keyClick(j->edDesconto, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), j->btRecebe);
    EXPECT_EQ(j->edDesconto->text(), QStringLiteral("1,30"));
    EXPECT_EQ(j->edValorPago->text(), QStringLiteral("R$ 102,00"));
    EXPECT_FALSE(j->resultado().recebido);
    if (const QString captura = qEnvironmentVariable("CORVANTEL_CAPTURA_DIR"); !captura.isEmpty())
        j->grab().save(captura + QStringLiteral("/recebecred-enter.png"));

    // The key goes to whatever holds the focus, as it would for a user, so this step works just
    // because the first Enter moved it to the confirm button.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_TRUE(j->resultado().recebido);
    EXPECT_EQ(valor(QStringLiteral("SELECT PAGO || ' ' || VALORPAGO FROM TBCREDIARIO WHERE COD = '00000011'")),
              QStringLiteral("S 102.000"));
    // A single message shows that an accepted discount raises none; the only question comes after
    // the payment.
    ASSERT_EQ(mensagens.chamadas().size(), 1u);
    EXPECT_EQ(std::get<0>(mensagens.ultima()), QStringLiteral("Imprimir Regularização?"));
}

// Confirming while a new discount is still in the field (not yet left): the new discount is
// checked first, and a refused one confirms nothing.
TEST_F(JanelaRecebeCred, ConfirmarConfereODescontoDigitado)
{
    executar(QStringLiteral("UPDATE TBOPCOESGERAIS SET EXTRATOCUPON = 'S'"));
    auto j = abrir();
    // A valid discount opens the confirm button first. The next value is then typed without
    // leaving the field, so an earlier approval is in force when the confirmation starts.
    j->edDesconto->setText(QStringLiteral("0"));
    ASSERT_TRUE(j->sairDesconto());

    RoteiroModal mensagens(pontoMostrarMensagem);
    mensagens.semprePadrao(mrNao);
    j->edDesconto->setText(QStringLiteral("9,00"));
    j->btRecebeClick();
    EXPECT_EQ(std::get<0>(mensagens.ultima()), QStringLiteral("Não pode dar um desconto maior que os Juros"));
    EXPECT_FALSE(j->resultado().recebido);
    EXPECT_EQ(valor(QStringLiteral("SELECT PAGO FROM TBCREDIARIO WHERE COD = '00000011'")), QStringLiteral("N"));

    // The same window can confirm after a refusal. `sairDesconto` is not called here, so the
    // stored 2.300 and 101.000 (103.30 - 2.30) show that the confirmation itself took up the new
    // discount.
    j->edDesconto->setText(QStringLiteral("2,30"));
    j->btRecebeClick();
    ASSERT_TRUE(j->resultado().recebido);
    EXPECT_EQ(valor(QStringLiteral("SELECT DESCONTO || ' ' || VALORPAGO FROM TBCREDIARIO WHERE COD = '00000011'")),
              QStringLiteral("2.300 101.000"));
}
