/*
 * Drives the instalment posting window from outside, through its handlers and through real key and
 * mouse events, and checks the grid, buttons, messages and rows that reach TBCREDIARIO. The
 * fixture builds a new window on the test database with the clock fixed; its helpers start a
 * posting and read the results back. A posting runs from Novo through the typed fields to
 * generation, on leaving the period or at Gravar, and ends in a save or a cancel. Modal windows
 * are replaced by scripts that record calls and return prepared answers. Tests that check the
 * focus first wait for the window to be active.
 */
#include "credit/untLancaConta.h"
#include "platform/Ambiente.h"
#include "shell/Controles.h"
#include "shell/untPesCli.h"
#include "shell/untRelatorioBase.h"
#include "shell/untRotinas.h"
#include "support/BancoTeste.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QEventLoop>

namespace {

using Mensagens = RoteiroModal<int(QString, QString, QString, TipoMensagem, BotaoPadrao)>;

// The tuple keeps a message's arguments in order: 0 is the first line, 1 the second, 2 the detail,
// 3 the type and 4 the default button. at() throws when fewer than i + 1 messages were shown, so a
// missing message fails the test instead of reading past the end.
QString linha1(const Mensagens &m, size_t i) { return std::get<0>(m.chamadas().at(i)); }

// Order matters at both ends: rows and clock must be in place before the window is built, and the
// window must go before the database does. Customers 42 and 7 are the ones inserted here, which is
// why the tests can use 123 as an unknown code.
class LancaConta : public BancoTeste {
protected:
    void SetUp() override
    {
        BancoTeste::SetUp();
        // The check for old dates counts back from this day: 25/01/2025 is exactly 365 days
        // earlier and passes unasked, 24/01/2025 is 366 days earlier and brings up the question.
        Ambiente::definirAgora(QDateTime(QDate(2026, 1, 25), QTime(9, 0)));
        executar(QStringLiteral("insert into TBCLIENTES (COD, NOME) values ('00000042', 'MARIA DAS DORES')"));
        executar(QStringLiteral("insert into TBCLIENTES (COD, NOME) values ('00000007', 'JOAO BATISTA')"));
        executar(QStringLiteral("update or insert into TBOPCOES (CAIXA, LOJA, CAB1, CAB2) values ('001', "
                                "'LOJA DO BAIRRO', 'RUA DAS FLORES, 10', 'CENTRO - GOIANIA') matching (CAIXA)"));
        // A static member outlives the window, so a customer posted by one test would otherwise be
        // filled in by the first Novo of the next. All zeros stands for no customer, and Novo then
        // leaves DBEdit1 empty.
        TfrmLancaConta::UltimoClienteLancado = QStringLiteral("00000000");
        janela = std::make_unique<TfrmLancaConta>(*db, QStringLiteral("001"));
    }
    void TearDown() override
    {
        // The window was built on *db, so it is destroyed before the base class takes the database
        // down.
        janela.reset();
        Ambiente::definirAgora({});
        BancoTeste::TearDown();
    }

    // Types as the user would, so the window sees the change.
    static void digitar(QLineEdit *campo, const QString &texto)
    {
        // Selecting everything first lets one Delete clear the field. home() then puts the cursor
        // at the first position, which a masked field needs: in EdData, 20012026 fills 99/99/9999
        // as 20/01/2026, the slashes being skipped. A read-only field ignores these keys, so Novo
        // has to come first.
        campo->selectAll();
        QTest::keyClick(campo, Qt::Key_Delete);
        campo->home(false);
        QTest::keyClicks(campo, texto);
    }

    // Novo and an entry of 100,00 in 3 instalments on 20/01/2026 for customer 42.
    void novaConta(const QString &valor = QStringLiteral("100,00"), const QString &parcelas = QStringLiteral("3"))
    {
        // Novo runs first because it makes the fields writable. DBEdit1Exit is called by hand
        // since the window may be hidden here, with no focus to lose; it completes 42 to 00000042
        // and finds the name. No instalments exist yet when this returns: the caller still has to
        // leave the period or press Gravar.
        janela->btNovoClick();
        digitar(janela->DBEdit1, QStringLiteral("42"));
        janela->DBEdit1Exit();
        digitar(janela->EdData, QStringLiteral("20012026"));
        digitar(janela->DBEdit3, valor);
        digitar(janela->DBEdit6, parcelas);
    }

    // Reads the instalments held by the posting, not the grid, so the tests can compare them with
    // the text the user sees: 00000021 here is 000000-21 in the first column of the grid.
    QStringList codigos() const
    {
        QStringList c;
        for (const ParcelaCrediario &p : janela->lancamento().parcelas())
            c << p.COD;
        return c;
    }
    // Returns the display text of one column from top to bottom: 0 is the document number, 1 the
    // due date, 2 the value. A grid without rows gives an empty list.
    QStringList grade(int coluna) const
    {
        QStringList l;
        auto *m = janela->DBGrid1->model();
        for (int i = 0; i < m->rowCount(); ++i)
            l << m->index(i, coluna).data().toString();
        return l;
    }
    // Counts the whole table whatever the document, so the result adds up over the postings of one
    // test: two saved postings of 3 instalments give 6.
    int gravadas() { return valor(QStringLiteral("select count(*) from TBCREDIARIO")).toInt(); }

    // The fixture owns the window, so one that was closed stays alive until TearDown and can still
    // be asked isVisible().
    std::unique_ptr<TfrmLancaConta> janela;
};

} // namespace

// Before the first Novo just Novo and Fechar can be pressed and the customer field is read-only.
// Imprimir starts disabled as well; it becomes available once a document has been saved.
TEST_F(LancaConta, AbreParadaComOsBotoesDoInicio)
{
    EXPECT_EQ(janela->windowTitle(), QStringLiteral("Corvantel - Contas dos Clientes - Crediário"));
    EXPECT_EQ(janela->BtNovo->text(), QStringLiteral("&Novo [F2]"));
    EXPECT_EQ(janela->btGravar->text(), QStringLiteral("&Gravar [F10]"));
    EXPECT_EQ(janela->btCancelar->text(), QStringLiteral("&Cancelar [ESC]"));
    EXPECT_EQ(janela->btFechar->text(), QStringLiteral("&Fechar [ESC]"));
    EXPECT_EQ(janela->btImprimir->text(), QStringLiteral("&Imprimir Carnês"));
    EXPECT_TRUE(janela->BtNovo->isEnabled());
    EXPECT_TRUE(janela->btFechar->isEnabled());
    EXPECT_FALSE(janela->btGravar->isEnabled());
    EXPECT_FALSE(janela->btCancelar->isEnabled());
    EXPECT_FALSE(janela->btImprimir->isEnabled());
    EXPECT_TRUE(janela->DBEdit1->isReadOnly());
    EXPECT_EQ(janela->EdData->inputMask(), QStringLiteral("99/99/9999"));
    EXPECT_EQ(janela->DBComboBox2->count(), 4);
    auto *m = janela->DBGrid1->model();
    EXPECT_EQ(m->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Num. do Documento"));
    EXPECT_EQ(m->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Vencimento"));
    EXPECT_EQ(m->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Valor"));
}

// Document numbers and instalment codes draw on one counter: the first Novo takes 1, generating
// takes 2, and the Novo after the cancel takes 3. Cancelling gives no number back, so gaps in the
// numbering are normal.
TEST_F(LancaConta, NovoTrazOsPadroesEOUltimoCliente)
{
    janela->btNovoClick();
    EXPECT_EQ(TfrmLancaConta::NumeroDocumento, QStringLiteral("00000001"));
    EXPECT_EQ(janela->DBEdit8->text(), QStringLiteral("30"));
    EXPECT_EQ(janela->DBComboBox2->currentText(), QStringLiteral("PROMISSORIA"));
    EXPECT_EQ(janela->DBEdit4->text(), QStringLiteral("COMPRA EM CREDIARIO"));
    EXPECT_EQ(janela->DBEdit6->text(), QStringLiteral("1"));
    EXPECT_EQ(janela->DBEdit1->text(), QString());
    EXPECT_FALSE(janela->BtNovo->isEnabled());
    EXPECT_FALSE(janela->btFechar->isEnabled());
    EXPECT_TRUE(janela->btGravar->isEnabled());
    EXPECT_TRUE(janela->btCancelar->isEnabled());
    EXPECT_FALSE(janela->DBEdit1->isReadOnly());
    EXPECT_FALSE(janela->EdData->isReadOnly());

    // The customer of the last generated posting comes back at the next Novo.
    digitar(janela->DBEdit1, QStringLiteral("42"));
    janela->DBEdit1Exit();
    EXPECT_EQ(janela->DBEdit1->text(), QStringLiteral("00000042"));
    EXPECT_EQ(janela->DBEdit2->text(), QStringLiteral("MARIA DAS DORES"));
    digitar(janela->EdData, QStringLiteral("20012026"));
    digitar(janela->DBEdit3, QStringLiteral("50"));
    // Generating is enough for the customer to be remembered. Nothing has been saved at this
    // point, and the cancel that follows does not undo it.
    janela->DBEdit8Exit();
    EXPECT_EQ(TfrmLancaConta::UltimoClienteLancado, QStringLiteral("00000042"));
    janela->btCancelarClick();
    janela->btNovoClick();
    EXPECT_EQ(TfrmLancaConta::NumeroDocumento, QStringLiteral("00000003")); // 2 was the cancelled base
    EXPECT_EQ(janela->DBEdit1->text(), QStringLiteral("00000042"));
    EXPECT_EQ(janela->DBEdit2->text(), QStringLiteral("MARIA DAS DORES"));
}

// Each generation takes a new base from the counter and puts the instalment number behind it: base
// 2 gives 21, 22 and 23, the next base 31, 32 and 33. Leaving the period again with the same input
// must keep the codes, or each pass through the field would use up another base.
TEST_F(LancaConta, SairDoPeriodoGeraSoQuandoAlgoMudou)
{
    novaConta();
    janela->DBEdit8Exit();
    EXPECT_EQ(codigos(), (QStringList{"00000021", "00000022", "00000023"}));
    EXPECT_EQ(grade(0), (QStringList{"000000-21", "000000-22", "000000-23"}));
    // Due dates are counted in days from 20/01/2026, not by calendar month: 30, 60 and 90 days
    // later are 19/02, 21/03 and 20/04.
    EXPECT_EQ(grade(1), (QStringList{"19/02/2026", "21/03/2026", "20/04/2026"}));
    // 100,00 in 3 parts is 33,33 with 0,01 left over. The first instalment takes the remainder, so
    // the rows add up to the total again.
    EXPECT_EQ(grade(2), (QStringList{"33,34", "33,33", "33,33"}));
    EXPECT_EQ(janela->DBEdit3->text(), QStringLiteral("100,00"));
    // Once the rows match the fields the posting no longer counts as changed, and that is what
    // makes the next exit do nothing.
    EXPECT_FALSE(janela->alterado());

    janela->DBEdit8Exit(); // nothing changed
    EXPECT_EQ(codigos(), (QStringList{"00000021", "00000022", "00000023"}));

    // Only the posting date changes: the rows follow it.
    digitar(janela->EdData, QStringLiteral("01022026"));
    janela->DBEdit8Exit();
    EXPECT_EQ(codigos(), (QStringList{"00000031", "00000032", "00000033"}));
    EXPECT_EQ(grade(1), (QStringList{"03/03/2026", "02/04/2026", "02/05/2026"}));
    EXPECT_EQ(gravadas(), 0);
}

// The total changes after the rows were made, and the period is not left again before the save.
// Gravar has to notice this and generate anew, or rows adding up to 100,00 would be stored for a
// total of 90. The new rows are 30,00 each and use base 3.
TEST_F(LancaConta, GravarGeraDeNovoQuandoOTotalMudou)
{
    novaConta();
    janela->DBEdit8Exit();
    digitar(janela->DBEdit3, QStringLiteral("90"));
    janela->btGravarClick();
    // NUMERODOC holds the number given at Novo, 1, while the rows' own codes come from the later
    // base 3.
    EXPECT_EQ(valor(QStringLiteral("select count(*) from TBCREDIARIO where NUMERODOC = '00000001' and VALOR = 30")),
              QStringLiteral("3"));
    EXPECT_EQ(gravadas(), 3);
    EXPECT_EQ(codigos(), (QStringList{"00000031", "00000032", "00000033"}));
    EXPECT_TRUE(janela->BtNovo->isEnabled());
    EXPECT_TRUE(janela->btFechar->isEnabled());
    EXPECT_FALSE(janela->btGravar->isEnabled());
    EXPECT_TRUE(janela->btImprimir->isEnabled());
    EXPECT_EQ(janela->findChild<QStatusBar *>()->currentMessage(), QStringLiteral("Parcelas gravadas"));
    // Saved rows are no longer edited here, and the fields wait for the next Novo.
    EXPECT_FALSE(janela->DBGrid1->model()->flags(janela->DBGrid1->model()->index(0, 2)) & Qt::ItemIsEditable);
    EXPECT_TRUE(janela->DBEdit3->isReadOnly());
}

// Goes from the fields straight to Gravar, without the exit that otherwise generates. The 4 rows
// must still appear and add up to the total; the sum is compared as text with three decimals,
// hence 100.000.
TEST_F(LancaConta, GravarSemSairDoPeriodoGeraAntes)
{
    novaConta(QStringLiteral("100,00"), QStringLiteral("4"));
    janela->btGravarClick();
    EXPECT_EQ(valor(QStringLiteral("select sum(VALOR) from TBCREDIARIO where NUMERODOC = '00000001'")),
              QStringLiteral("100.000"));
    EXPECT_EQ(gravadas(), 4);
}

// Cancelling drops the instalments held in memory, none of which had reached the table. Esc during
// a posting does two things in one press, cancelling and then closing, whereas close() alone is
// refused.
TEST_F(LancaConta, CancelarNaoGravaNadaEEscCancelaEFecha)
{
    novaConta();
    janela->DBEdit8Exit();
    janela->btCancelarClick();
    EXPECT_EQ(gravadas(), 0);
    EXPECT_TRUE(janela->lancamento().parcelas().empty());
    EXPECT_EQ(janela->DBGrid1->model()->rowCount(), 0);
    EXPECT_EQ(janela->DBEdit1->text(), QString());
    EXPECT_TRUE(janela->BtNovo->isEnabled());

    // The window has to be visible from here on, or the isVisible() checks would say nothing about
    // closing.
    janela->show();
    novaConta();
    janela->DBEdit8Exit();
    janela->close(); // refused while posting
    EXPECT_TRUE(janela->isVisible());
    EXPECT_TRUE(janela->FormKeyDown(Qt::Key_Escape));
    EXPECT_FALSE(janela->isVisible());
    EXPECT_EQ(gravadas(), 0);
}

// The function keys are sent to a field or a button, not to the window, to show that the window
// reacts to them whichever child receives them.
TEST_F(LancaConta, TeclasDaJanelaNosCampos)
{
    janela->show();
    QTest::keyClick(janela->DBEdit3, Qt::Key_F2);
    EXPECT_TRUE(janela->lancando());
    // Typed in full, since this test does not call DBEdit1Exit, which completes a shorter code.
    digitar(janela->DBEdit1, QStringLiteral("00000042"));
    digitar(janela->EdData, QStringLiteral("20012026"));
    digitar(janela->DBEdit3, QStringLiteral("10"));
    QTest::keyClick(janela->DBEdit3, Qt::Key_F10);
    EXPECT_FALSE(janela->lancando());
    // Novo sets the number of instalments to 1 and the test leaves it so, which makes one row.
    EXPECT_EQ(gravadas(), 1);
    QTest::keyClick(janela->BtNovo, Qt::Key_F10); // Gravar disabled: nothing
    EXPECT_EQ(gravadas(), 1);
    QTest::keyClick(janela->BtNovo, Qt::Key_Escape);
    EXPECT_FALSE(janela->isVisible());
}

// Each case spoils one field of an otherwise good posting, so the message and the field that ends
// up with the focus can be traced to that field alone. The cancel at the end of each round makes
// Novo available for the next.
TEST_F(LancaConta, EntradaRuimMostraSuaMensagemENaoGera)
{
    struct Caso {
        const char *nome;
        // Takes the window as an argument, so the lambdas in the table need no capture; they can
        // call digitar because it is static.
        std::function<void(TfrmLancaConta &)> preparar;
        const char *mensagem;
        std::function<QWidget *(TfrmLancaConta &)> campo;
    };
    // The date 3102 fills just the day and month of the mask and leaves the year blank, and 1,2,3
    // cannot be read as one number. Ten instalments is one more than the 9 allowed.
    const Caso casos[] = {
        {"periodo 91", [](TfrmLancaConta &j) { digitar(j.DBEdit8, QStringLiteral("91")); }, "Periodo Inválido",
         [](TfrmLancaConta &j) -> QWidget * { return j.DBEdit8; }},
        {"periodo -1", [](TfrmLancaConta &j) { digitar(j.DBEdit8, QStringLiteral("-1")); }, "Periodo Inválido",
         [](TfrmLancaConta &j) -> QWidget * { return j.DBEdit8; }},
        {"10 parcelas", [](TfrmLancaConta &j) { digitar(j.DBEdit6, QStringLiteral("10")); },
         "O Numero de parcelas deve estar", [](TfrmLancaConta &j) -> QWidget * { return j.DBEdit6; }},
        {"total zero", [](TfrmLancaConta &j) { digitar(j.DBEdit3, QStringLiteral("0")); }, "O Valor informado nao é válido",
         [](TfrmLancaConta &j) -> QWidget * { return j.DBEdit3; }},
        {"total texto", [](TfrmLancaConta &j) { digitar(j.DBEdit3, QStringLiteral("1,2,3")); },
         "O Valor informado nao é válido", [](TfrmLancaConta &j) -> QWidget * { return j.DBEdit3; }},
        {"data", [](TfrmLancaConta &j) { digitar(j.EdData, QStringLiteral("3102")); }, "A data informada não é válida",
         [](TfrmLancaConta &j) -> QWidget * { return j.EdData; }},
    };
    janela->show();
    janela->activateWindow();
    // focusWidget() returns null while the application has no active window, so the focus checks
    // below depend on this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(janela.get()));
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        novaConta();
        c.preparar(*janela);
        // A new script for each case starts with no recorded calls, so the size check counts the
        // messages of this case alone.
        Mensagens mensagens(pontoMostrarMensagem);
        mensagens.semprePadrao(mrCancelar);
        janela->DBEdit8Exit();
        ASSERT_EQ(mensagens.chamadas().size(), 1u);
        EXPECT_EQ(linha1(mensagens, 0), QString::fromUtf8(c.mensagem));
        QApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), c.campo(*janela));
        EXPECT_TRUE(janela->lancamento().parcelas().empty());
        janela->btCancelarClick();
    }
    EXPECT_EQ(gravadas(), 0);
}

// Moves the focus for real, so the window's own exit checks run without the test calling them. One
// script serves the whole test and its count keeps growing, which is how each step is judged: 1
// after the impossible date, 3 after the question was asked twice, 4 after the instalments.
TEST_F(LancaConta, SaidasDaDataEDasParcelas)
{
    janela->show();
    janela->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(janela.get()));
    novaConta();
    // Runs the event loop after moving the focus, so that the check on the field left behind, and
    // a focus it hands back, are finished before the caller looks.
    auto focar = [](QWidget *campo) {
        campo->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
    };
    focar(janela->EdData);
    Mensagens mensagens(pontoMostrarMensagem);

    digitar(janela->EdData, QStringLiteral("31022026"));
    // The answer is queued before the focus moves, because the message appears while focar() is
    // still running.
    mensagens.responder(mrCancelar);
    focar(janela->DBEdit4);
    ASSERT_EQ(mensagens.chamadas().size(), 1u);
    EXPECT_EQ(linha1(mensagens, 0), QStringLiteral("Data inválida"));
    EXPECT_EQ(std::get<1>(mensagens.ultima()), QStringLiteral("informe uma data válida"));
    EXPECT_EQ(QApplication::focusWidget(), janela->EdData);

    // More than 365 days back: asked, "Não" by default; any answer but "Sim" keeps the field.
    digitar(janela->EdData, QStringLiteral("24012025"));
    mensagens.responder(mrNao);
    focar(janela->DBEdit4);
    ASSERT_EQ(mensagens.chamadas().size(), 2u);
    EXPECT_EQ(linha1(mensagens, 1), QStringLiteral("A data informada é muito antiga"));
    EXPECT_EQ(std::get<1>(mensagens.ultima()), QStringLiteral("Deseja continuar?"));
    EXPECT_EQ(std::get<3>(mensagens.ultima()), TipoMensagem::Pergunta);
    EXPECT_EQ(std::get<4>(mensagens.ultima()), BotaoPadrao::Nao);
    EXPECT_EQ(QApplication::focusWidget(), janela->EdData);
    // The same date is left a second time and the question comes again: the earlier answer was not
    // remembered. This time Sim lets the focus go on.
    mensagens.responder(mrSim);
    focar(janela->DBEdit4);
    EXPECT_EQ(mensagens.chamadas().size(), 3u);
    EXPECT_EQ(QApplication::focusWidget(), janela->DBEdit4);

    focar(janela->EdData);
    digitar(janela->EdData, QStringLiteral("25012025")); // exactly 365 days: no question
    focar(janela->DBEdit4);
    EXPECT_EQ(mensagens.chamadas().size(), 3u);

    focar(janela->DBEdit6);
    digitar(janela->DBEdit6, QStringLiteral("0"));
    mensagens.responder(mrCancelar);
    focar(janela->DBComboBox2);
    ASSERT_EQ(mensagens.chamadas().size(), 4u);
    EXPECT_EQ(linha1(mensagens, 3), QStringLiteral("O Numero de parcelas deve estar"));
    EXPECT_EQ(std::get<1>(mensagens.ultima()), QStringLiteral("entre 1 e 9"));

    // Leaving for Cancelar checks nothing on the way out.
    focar(janela->EdData);
    digitar(janela->EdData, QStringLiteral("31022026"));
    focar(janela->btCancelar);
    // The count stays at 4 although 31/02/2026 drew a message earlier, so a bad date cannot hold
    // back a user who is giving up the posting.
    EXPECT_EQ(mensagens.chamadas().size(), 4u);
    janela->btCancelarClick();
}

// Code 123 matches neither inserted customer, so leaving the field opens the search, and both code
// and name are then taken from the record picked there.
TEST_F(LancaConta, ClienteDesconhecidoAbreAPesquisa)
{
    janela->btNovoClick();
    RoteiroModal pesquisa(pontoPesquisarCliente);
    QVariantHash joao{{QStringLiteral("COD"), QStringLiteral("00000007")}, {QStringLiteral("NOME"), QStringLiteral("JOAO BATISTA")}};
    pesquisa.responder(joao);
    digitar(janela->DBEdit1, QStringLiteral("123"));
    janela->DBEdit1Exit();
    EXPECT_EQ(pesquisa.chamadas().size(), 1u);
    EXPECT_EQ(janela->DBEdit1->text(), QStringLiteral("00000007"));
    EXPECT_EQ(janela->DBEdit2->text(), QStringLiteral("JOAO BATISTA"));

    // A cancelled pick keeps the typed code, left-padded, and the posting cannot be generated.
    pesquisa.responder(std::nullopt);
    digitar(janela->DBEdit1, QStringLiteral("123"));
    janela->DBEdit1Exit();
    EXPECT_EQ(janela->DBEdit1->text(), QStringLiteral("00000123"));
    EXPECT_EQ(janela->DBEdit2->text(), QString());
    digitar(janela->EdData, QStringLiteral("20012026"));
    digitar(janela->DBEdit3, QStringLiteral("100"));
    Mensagens mensagens(pontoMostrarMensagem);
    mensagens.responder(mrCancelar);
    // Gravar has to generate first, and that stops at the customer, so no row is written and the
    // posting stays open for another code.
    janela->btGravarClick();
    EXPECT_EQ(linha1(mensagens, 0), QStringLiteral("Cliente não cadastrado"));
    EXPECT_TRUE(janela->lancando());
    EXPECT_EQ(gravadas(), 0);
}

// A value typed in one row is kept and the rest of the total is shared by the others: 100,00 less
// 40,00 leaves 60,00, which is 30,00 for each of the other two.
TEST_F(LancaConta, ValorMudadoNaGradeRepartidoNasOutras)
{
    novaConta();
    janela->DBEdit8Exit();
    auto *m = janela->DBGrid1->model();
    EXPECT_TRUE(m->flags(m->index(1, 2)) & Qt::ItemIsEditable);
    EXPECT_FALSE(m->flags(m->index(1, 0)) & Qt::ItemIsEditable);
    EXPECT_FALSE(m->flags(m->index(1, 1)) & Qt::ItemIsEditable);
    EXPECT_TRUE(m->setData(m->index(1, 2), QStringLiteral("40,00")));
    EXPECT_EQ(grade(2), (QStringList{"30,00", "40,00", "30,00"}));

    Mensagens mensagens(pontoMostrarMensagem);
    mensagens.responder(mrCancelar);
    // 100 would use up the whole total and leave nothing for the other two rows, so setData()
    // returns false and the values stay as they were.
    EXPECT_FALSE(m->setData(m->index(0, 2), QStringLiteral("100")));
    QApplication::processEvents(); // the message waits for the editor to close
    EXPECT_EQ(linha1(mensagens, 0), QStringLiteral("Valor da parcela inválido"));
    EXPECT_EQ(grade(2), (QStringList{"30,00", "40,00", "30,00"}));

    janela->btGravarClick();
    // The posting uses base 2, so 00000022 is the edited second row. Its new value goes into VALOR
    // and VALORPRINCIPAL alike.
    EXPECT_EQ(valor(QStringLiteral("select VALOR || '/' || VALORPRINCIPAL from TBCREDIARIO where COD = '00000022'")),
              QStringLiteral("40.000/40.000"));

    // One instalment: its value is the total and cannot be edited.
    janela->btNovoClick();
    digitar(janela->EdData, QStringLiteral("20012026"));
    digitar(janela->DBEdit3, QStringLiteral("80"));
    janela->DBEdit8Exit();
    // m was fetched during the first posting and is read again here, so the grid has to keep the
    // same model object from one posting to the next.
    ASSERT_EQ(m->rowCount(), 1);
    EXPECT_FALSE(m->flags(m->index(0, 2)) & Qt::ItemIsEditable);
}

// Walks a whole posting by keyboard, without calling a handler. Enter moves on from customer to
// text, date, document type, total, instalments, period, grid and Gravar, and leaving a field
// triggers its lookup or the generation on the way.
TEST_F(LancaConta, SoComOTecladoDoNovoAoCarne)
{
    janela->show();
    janela->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(janela.get()));
    // The key goes to whatever has the focus at that moment, as it would for a user. The ASSERTs
    // on the focus between steps stop the test before text lands in the wrong field.
    auto tecla = [](Qt::Key k) {
        QTest::keyClick(QApplication::focusWidget(), k);
        QApplication::processEvents();
    };
    auto digitarNoFoco = [](const QString &texto) { QTest::keyClicks(QApplication::focusWidget(), texto); };

    tecla(Qt::Key_F2);
    ASSERT_EQ(QApplication::focusWidget(), janela->DBEdit1);
    digitarNoFoco(QStringLiteral("42"));
    tecla(Qt::Key_Return); // customer -> text, the code completed and named
    EXPECT_EQ(janela->DBEdit1->text(), QStringLiteral("00000042"));
    EXPECT_EQ(janela->DBEdit2->text(), QStringLiteral("MARIA DAS DORES"));
    ASSERT_EQ(QApplication::focusWidget(), janela->DBEdit4);
    tecla(Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), janela->EdData);
    // A masked field fills from the cursor, so the cursor must stand at the first position before
    // the digits are typed.
    janela->EdData->home(false);
    digitarNoFoco(QStringLiteral("20012026"));
    tecla(Qt::Key_Return);
    tecla(Qt::Key_Return); // the document type is fixed
    ASSERT_EQ(QApplication::focusWidget(), janela->DBEdit3);
    digitarNoFoco(QStringLiteral("100"));
    tecla(Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), janela->DBEdit6);
    // The field already holds the 1 set by Novo; without the selection the 3 would be added to it
    // instead of replacing it.
    janela->DBEdit6->selectAll();
    digitarNoFoco(QStringLiteral("3"));
    tecla(Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), janela->DBEdit8);
    EXPECT_TRUE(janela->lancamento().parcelas().empty());
    tecla(Qt::Key_Return); // leaving the period generates; the grid takes the focus on its first value
    EXPECT_EQ(grade(2), (QStringList{"33,34", "33,33", "33,33"}));
    EXPECT_EQ(QApplication::focusWidget(), janela->DBGrid1);
    EXPECT_EQ(janela->DBGrid1->currentIndex(), janela->DBGrid1->model()->index(0, 2));
    tecla(Qt::Key_Return); // nothing edited: on to Gravar
    ASSERT_EQ(QApplication::focusWidget(), janela->btGravar);
    tecla(Qt::Key_F10);
    EXPECT_EQ(gravadas(), 3);
    EXPECT_EQ(QApplication::focusWidget(), janela->BtNovo);
    EXPECT_TRUE(janela->btImprimir->isEnabled());

    // Esc in a field of the next posting cancels it, then closes the window.
    tecla(Qt::Key_F2);
    ASSERT_TRUE(janela->lancando());
    EXPECT_EQ(janela->DBEdit1->text(), QStringLiteral("00000042")); // the last customer
    janela->DBEdit3->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    digitarNoFoco(QStringLiteral("50"));
    tecla(Qt::Key_Escape);
    EXPECT_FALSE(janela->isVisible());
    EXPECT_EQ(gravadas(), 3);
}

// 50,00 typed in the last of four rows leaves 50,00 for the other three: 16,66 each makes 49,98,
// and the first row takes the 0,02 left over, giving 16,68.
TEST_F(LancaConta, GradeDaJanelaEditadaComTeclado)
{
    janela->show();
    janela->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(janela.get()));
    novaConta(QStringLiteral("100"), QStringLiteral("4"));
    janela->DBEdit8Exit();
    janela->DBGrid1->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    // Taking the focus puts the current cell on the first value, so three Downs reach the fourth
    // row.
    EXPECT_EQ(janela->DBGrid1->currentIndex().row(), 0);
    EXPECT_EQ(janela->DBGrid1->currentIndex().column(), 2);
    QTest::keyClick(janela->DBGrid1, Qt::Key_Down);
    QTest::keyClick(janela->DBGrid1, Qt::Key_Down);
    QTest::keyClick(janela->DBGrid1, Qt::Key_Down);
    QTest::keyClick(janela->DBGrid1, Qt::Key_5);
    ASSERT_TRUE(qobject_cast<QLineEdit *>(QApplication::focusWidget())); // the value's editor
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_0);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QApplication::processEvents(); // the editor commits and closes from the event loop
    EXPECT_EQ(grade(2), (QStringList{"16,68", "16,66", "16,66", "50,00"}));
    EXPECT_EQ(janela->DBGrid1->currentIndex().row(), 3);
    QTest::keyClick(janela->DBGrid1, Qt::Key_Return); // not editing: on to Gravar
    EXPECT_EQ(QApplication::focusWidget(), janela->btGravar);

    // With CORVANTEL_CAPTURA set, a picture of the window is saved to the path it holds; unset or
    // empty, no picture is written.
    const QString captura = qEnvironmentVariable("CORVANTEL_CAPTURA");
    if (!captura.isEmpty())
        janela->grab().save(captura);
}

// The grid by keyboard alone: a digit on a value opens its editor with that digit, and F10 saves
// from the grid, the value being typed included; a refused one saves nothing.
TEST_F(LancaConta, DigitoEditaNaGradeEF10Grava)
{
    janela->show();
    janela->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(janela.get()));
    QTableView *g = janela->DBGrid1;
    // processEvents() does not deliver deferred deletions here, so they are sent by hand;
    // otherwise a closed editor would linger. It takes several rounds because handling one event
    // can post another.
    auto processar = [] {
        for (int i = 0; i < 3; ++i) {
            QApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    };
    // Sends the first character to the grid, which should open an editor and give it the focus,
    // and the remaining ones to that editor. Returns null when no editor opened, so callers assert
    // on the result before using it.
    auto digitarNaGrade = [&](const QString &texto) -> QLineEdit * {
        QTest::keyClick(g, texto.at(0).toLatin1());
        auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        if (editor) {
            EXPECT_EQ(editor->text(), texto.left(1)); // the digit replaced the value
            QTest::keyClicks(editor, texto.mid(1));
        }
        return editor;
    };
    Mensagens mensagens(pontoMostrarMensagem);
    mensagens.semprePadrao(mrOk);

    novaConta();
    janela->DBEdit8Exit();
    g->setFocus(Qt::TabFocusReason);
    processar();
    QLineEdit *editor = digitarNaGrade(QStringLiteral("150"));
    ASSERT_TRUE(editor);
    // F10 commits the value being typed before it saves. 150 is more than the total of 100,00, so
    // the commit is refused and the save does not go ahead.
    QTest::keyClick(editor, Qt::Key_F10);
    processar();
    ASSERT_EQ(mensagens.chamadas().size(), 1u);
    EXPECT_EQ(linha1(mensagens, 0), QStringLiteral("Valor da parcela inválido"));
    EXPECT_TRUE(janela->lancando());
    EXPECT_EQ(gravadas(), 0);

    ASSERT_EQ(QApplication::focusWidget(), g); // back on the refused value
    editor = digitarNaGrade(QStringLiteral("40"));
    ASSERT_TRUE(editor);
    QTest::keyClick(editor, Qt::Key_F10);
    processar();
    EXPECT_FALSE(janela->lancando());
    // The inner select sorts by COD, so the list follows the order of the instalments: 40, then
    // the remaining 60 as 30 and 30.
    EXPECT_EQ(valor(QStringLiteral("select list(VALOR, '/') from (select VALOR from TBCREDIARIO order by COD)")),
              QStringLiteral("40.000/30.000/30.000"));

    // F10 with the grid focused and no value being typed.
    novaConta();
    janela->DBEdit8Exit();
    g->setFocus(Qt::TabFocusReason);
    processar();
    // A digit on the second row's due date edits that row's value.
    g->setCurrentIndex(g->model()->index(1, 1));
    editor = digitarNaGrade(QStringLiteral("5"));
    ASSERT_TRUE(editor);
    EXPECT_EQ(g->currentIndex(), g->model()->index(1, 2));
    // Esc goes to the editor and drops just the 5. The posting must survive it, or the F10 that
    // follows would have nothing to save.
    QTest::keyClick(editor, Qt::Key_Escape);
    processar();
    QTest::keyClick(g, Qt::Key_F10);
    EXPECT_FALSE(janela->lancando());
    EXPECT_EQ(gravadas(), 6);
    EXPECT_EQ(mensagens.chamadas().size(), 1u);
}

// Double-click a value, type 150 (more than 100,00 allows), Enter, OK on the message: the value is
// refused and restored, and the window lives on. The message answers as a real one does: with its
// own event loop running while it is open.
TEST_F(LancaConta, ValorRecusadoNaGradeNaoDerrubaAJanela)
{
    janela->show();
    janela->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(janela.get()));
    novaConta();
    janela->DBEdit8Exit();
    ASSERT_EQ(grade(2), (QStringList{"33,34", "33,33", "33,33"}));

    Mensagens mensagens(pontoMostrarMensagem);
    // Gets one entry per message: true if the first value's editor was still in the grid when the
    // message came up. A single false therefore proves both the timing and that there was one
    // message.
    std::vector<bool> editorAbertoNaMensagem;
    mensagens.semprePadrao(mrOk);
    // Four answers are queued though one message is expected, so a repeated message would run its
    // own nested loop too and show up in the checks.
    for (int i = 0; i < 4; ++i)
        mensagens.responderCom([&](const auto &) {
            editorAbertoNaMensagem.push_back(janela->DBGrid1->indexWidget(janela->DBGrid1->model()->index(0, 2)));
            QEventLoop laco; // what a modal box runs while it waits for OK
            QTimer::singleShot(0, &laco, &QEventLoop::quit);
            laco.exec();
            // Carries out pending deletions while the message is still open, so an editor due to
            // be deleted is gone by the time control returns to the window. Code that went on
            // using it would break here.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return int(mrOk);
        });

    QTableView *g = janela->DBGrid1;
    const QModelIndex primeira = g->model()->index(0, 2);
    // visualRect() is in viewport coordinates, so the clicks are sent to the viewport and not to
    // the table.
    const QPoint ponto = g->visualRect(primeira).center();
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, ponto);
    QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, ponto);
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    ASSERT_TRUE(editor); // the value's editor
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("150"));
    QTest::keyClick(editor, Qt::Key_Return);
    for (int i = 0; i < 3; ++i) {
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    ASSERT_EQ(mensagens.chamadas().size(), 1u);
    EXPECT_EQ(linha1(mensagens, 0), QStringLiteral("Valor da parcela inválido"));
    EXPECT_EQ(editorAbertoNaMensagem, std::vector<bool>{false}); // shown once the editor had closed
    EXPECT_EQ(grade(2), (QStringList{"33,34", "33,33", "33,33"}));
    EXPECT_FALSE(g->indexWidget(primeira)); // no editor left open
    // The refused row waits for another value, and the grid still edits.
    EXPECT_EQ(QApplication::focusWidget(), g);
    EXPECT_EQ(g->currentIndex(), primeira);
    QTest::keyClick(g, Qt::Key_4);
    ASSERT_TRUE(qobject_cast<QLineEdit *>(QApplication::focusWidget()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_0);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(grade(2), (QStringList{"40,00", "30,00", "30,00"}));
    EXPECT_EQ(mensagens.chamadas().size(), 1u);
}

// Gravar must write all the instalments or none. The posting holds codes 21, 22 and 23, and 23 is
// given to another document beforehand, so the save fails and no row of document 1 may remain.
TEST_F(LancaConta, FalhaAoGravarMostraEMantemOLancamento)
{
    novaConta();
    janela->DBEdit8Exit();
    executar(QStringLiteral("insert into TBCREDIARIO (COD, CLIENTE, VALOR, NUMERODOC) values ('00000023', '00000042', 1, 'X')"));
    Mensagens mensagens(pontoMostrarMensagem);
    mensagens.responder(mrCancelar);
    janela->btGravarClick();
    ASSERT_EQ(mensagens.chamadas().size(), 1u);
    EXPECT_EQ(linha1(mensagens, 0), QStringLiteral("Erro ao gravar as parcelas"));
    EXPECT_FALSE(std::get<2>(mensagens.ultima()).isEmpty());
    EXPECT_TRUE(janela->lancando());
    // The posting stays open with its 3 instalments, so the user can try again or cancel, and the
    // status bar reports no save.
    EXPECT_EQ(janela->lancamento().parcelas().size(), 3u);
    EXPECT_EQ(valor(QStringLiteral("select count(*) from TBCREDIARIO where NUMERODOC = '00000001'")), QStringLiteral("0"));
    EXPECT_EQ(janela->findChild<QStatusBar *>()->currentMessage(), QString());
}

// The script receives the report in place of the preview window. The shared pointer keeps the
// report alive after that call returns, so its text can be read afterwards.
TEST_F(LancaConta, CarneDoDocumentoGravado)
{
    novaConta();
    janela->btGravarClick();
    RoteiroModal previa(pontoVisualizarRelatorio);
    std::shared_ptr<const rel::Documento> documento;
    previa.responderCom([&](const auto &chamada) {
        documento = std::get<0>(chamada);
        return 0;
    });
    janela->btImprimirClick();
    ASSERT_TRUE(documento);
    ASSERT_EQ(documento->paginas(), 1);
    const QStringList textos = documento->pagina(0).textos();
    // All three instalments are on one page; 6 exact matches work out at two per instalment.
    EXPECT_EQ(textos.count(QStringLiteral("00000042 - MARIA DAS DORES")), 6);
    EXPECT_TRUE(textos.contains(QStringLiteral("COMPRA EM CREDIARIO 03/03")));
}

TEST_F(LancaConta, CorDoCampoComFoco)
{
    janela->show();
    janela->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(janela.get()));
    janela->btNovoClick();
    QApplication::processEvents();
    EXPECT_EQ(janela->DBEdit1->palette().color(QPalette::Base), Cores::VerdeClaro);
    // 42 is an inserted customer, so leaving the field does not open the search, for which this
    // test has no script.
    digitar(janela->DBEdit1, QStringLiteral("42"));
    janela->DBEdit4->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(janela->DBEdit1->palette().color(QPalette::Base), Cores::infoTip());
    EXPECT_EQ(janela->DBEdit4->palette().color(QPalette::Base), Cores::VerdeClaro);
}
