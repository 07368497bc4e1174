/*
 * Checks the accounts-payable windows: the open and paid lists, the payment window and the
 * maintenance window reached from the open list. The fixture freezes the clock at 10/03/2026 and
 * inserts five bills placed around that day, so the expected rows, totals and colours follow from
 * those dates. Modal windows do not block: a scripted callback receives the window, works it and
 * returns its result to the list that opened it. Answers and callbacks must therefore be queued
 * before the click or key that needs them, and they are used up in order.
 */
#include "finance/untAlteraContaPagar.h"
#include "finance/untContasAPagar.h"
#include "finance/untContasPagas.h"
#include "finance/untPagar.h"
#include "masterdata/untPesForn.h"
#include "platform/Ambiente.h"
#include "platform/ModeloConsulta.h"
#include "shell/GradeSombreada.h"
#include "shell/untAutoriza.h"
#include "shell/untMenu.h"
#include "support/BancoTeste.h"

#include "ApoioFinance.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

using namespace apoio;

namespace {

// Four open bills add up to 170: 10 due yesterday, 20 today, 40 in ten days and 100 on the 1st.
// The fifth, of 160, is paid. Changing an amount or a date here shifts the expected values in
// several tests.
class JanelasContasPagar : public BancoTeste {
protected:
    void SetUp() override
    {
        BancoTeste::SetUp();
        // The windows work out due dates and default periods from the current day, so the clock is
        // fixed before any window is built.
        Ambiente::definirAgora(QDateTime(QDate(2026, 3, 10), QTime(9, 0)));
        executar("INSERT INTO TBFORN (COD, NOME, FANTASIA) VALUES ('00000015', 'ATACADAO DO NORTE LTDA', 'ATACADAO')");
        conta("00000001", "10", "2026-03-09", "BOLETO", "LUZ");                  // yesterday
        conta("00000002", "20", "2026-03-10", "CHEQUE", "AGUA");                 // today
        conta("00000003", "40", "2026-03-20", "BOLETO", "TELEFONE");             // in ten days
        conta("00000004", "100", "2026-03-01", "BOLETO", "ALUGUEL", "00000015");
        conta("00000005", "160", "2026-03-01", "BOLETO", "PAGA", "00000015", "S");
    }
    void TearDown() override
    {
        // The clock is set through a static function and would outlast this fixture, so it is
        // given an empty value again before the base class tears down.
        Ambiente::definirAgora({});
        BancoTeste::TearDown();
    }

    // The amount goes into the SQL unquoted, as a number, so it needs a decimal point and no
    // comma. The default supplier 00000099 has no row in TBFORN here. PAGAMENTO is filled only
    // when the bill is inserted as paid and is NULL otherwise.
    void conta(const QString &cod, const QString &valor, const QString &vencimento, const QString &tipo,
               const QString &historico, const QString &fornecedor = "00000099", const QString &pago = "N")
    {
        executar(QStringLiteral("INSERT INTO TBCONTASPAGAR (COD, TIPO, HISTORICO, VALOR, VENCIMENTO, FORNECEDOR, PAGO, "
                                "PAGAMENTO) VALUES ('%1', '%2', '%3', %4, '%5', '%6', '%7', %8)")
                     .arg(cod, tipo, historico, valor, vencimento, fornecedor, pago,
                          pago == "S" ? QStringLiteral("'2026-03-02'") : QStringLiteral("NULL")));
    }

    // Reads the display text and not the stored value, so dates come back as the user sees them,
    // for example 02/03/2026.
    static QStringList coluna(const TfrmListaContas &j, const QString &nome)
    {
        QStringList l;
        const int c = j.lista()->coluna(nome);
        for (int i = 0; i < j.lista()->rowCount(); ++i)
            l << j.lista()->index(i, c).data().toString();
        return l;
    }
    // The text colour of one row, taken from its HISTORICO cell. An invalid QVariant means the
    // model sets no colour of its own.
    static QVariant cor(const TfrmListaContas &j, int linha)
    {
        return j.lista()->index(linha, j.lista()->coluna("HISTORICO")).data(Qt::ForegroundRole);
    }
};

} // namespace

TEST_F(JanelasContasPagar, OpenListOnShowAndOverdueRule)
{
    TfrmContasAPagar j(*db);
    j.FormShow();
    EXPECT_EQ(j.windowTitle(), QStringLiteral("Corvantel - Consulta de Contas a vencer"));
    EXPECT_EQ(coluna(j, "HISTORICO"), (QStringList{"ALUGUEL", "LUZ", "AGUA"})); // due up to today
    EXPECT_EQ(j.lbStatus->text(), QStringLiteral("Todas as contas vecidas"));
    // The mask tells which filter is applied: 0 for none here, 1 for the type below, and 2 for the
    // period and 4 for the supplier in the next test.
    EXPECT_EQ(j.lbMascara->text(), QStringLiteral("0"));
    // The total on show covers every open bill, including TELEFONE, which is not listed yet: 10 +
    // 20 + 40 + 100 = 170. The overdue sum takes only the bills due before today: 10 + 100 = 110.
    EXPECT_EQ(j.lbTotal->text(), QStringLiteral("R$ 170,00"));
    EXPECT_EQ(j.lbVencidas->text(), QStringLiteral("R$ 110,00")); // today's bill is not overdue
    // Row 1 is LUZ, due yesterday; row 2 is AGUA, due today and therefore left in the default
    // colour.
    EXPECT_EQ(cor(j, 1), QVariant(QColor(Qt::red)));
    EXPECT_FALSE(cor(j, 2).isValid());
    EXPECT_TRUE(j.grdContas->isColumnHidden(j.lista()->coluna("COD")));
    capturar(j, "contasapagar");

    // A filtered view counts today's bill as overdue no more than the unfiltered one.
    j.ckTodosTipos->setChecked(false);
    j.cbTipo->setCurrentText(QStringLiteral("CHEQUE"));
    j.btAplicarClick();
    EXPECT_EQ(coluna(j, "HISTORICO"), (QStringList{"AGUA"}));
    EXPECT_EQ(j.lbVencidas->text(), QStringLiteral("R$ 0,00"));
    EXPECT_EQ(j.lbStatus->text(), QStringLiteral("Documentos tipo CHEQUE"));
    EXPECT_EQ(j.lbMascara->text(), QStringLiteral("1"));
}

// Unticking the supplier opens the pick list: OK filters by its code and shows its trade name;
// Cancel ticks the box again.
TEST_F(JanelasContasPagar, SupplierFilterAndPeriod)
{
    TfrmContasAPagar j(*db);
    j.FormShow();
    RoteiroModal pesquisa(pontoPesquisarFornecedor);
    // An empty answer stands for a cancelled pick list. The box must end up ticked again, or the
    // window would claim a supplier filter without a supplier.
    pesquisa.responder(std::nullopt);
    j.ckTodosFornecedores->click();
    EXPECT_TRUE(j.ckTodosFornecedores->isChecked());
    EXPECT_EQ(j.mascara(), 0);

    pesquisa.responder(QVariantHash{{"COD", "00000015"}, {"FANTASIA", "ATACADAO"}});
    j.ckTodosFornecedores->click();
    EXPECT_FALSE(j.ckTodosFornecedores->isChecked());
    EXPECT_EQ(j.edFornecedor->text(), QStringLiteral("ATACADAO"));
    // mascara() already follows the boxes before Aplicar runs; the label is checked after the
    // query has been applied.
    EXPECT_EQ(j.mascara(), 4);
    j.btAplicarClick();
    EXPECT_EQ(coluna(j, "HISTORICO"), (QStringList{"ALUGUEL"}));
    EXPECT_EQ(j.lbStatus->text(), QStringLiteral("Fornecedor ATACADAO"));
    EXPECT_EQ(j.lbMascara->text(), QStringLiteral("4"));

    // This click ticks the supplier box again, which leaves the period as the only filter and
    // gives mask 2.
    j.ckTodosFornecedores->click();
    j.ckTodosPeriodo->setChecked(false);
    EXPECT_EQ(j.edInicio->text(), QStringLiteral("23/02/2026"));
    EXPECT_EQ(j.edFim->text(), QStringLiteral("17/03/2026"));
    j.btAplicarClick();
    EXPECT_EQ(coluna(j, "HISTORICO"), (QStringList{"ALUGUEL", "LUZ", "AGUA"}));
    // With a period the total covers just the bills inside it: 100 + 10 + 20 = 130. TELEFONE, due
    // on 20/03, lies after the end of 17/03.
    EXPECT_EQ(j.lbTotal->text(), QStringLiteral("R$ 130,00"));
    EXPECT_EQ(j.lbMascara->text(), QStringLiteral("2"));

    Mensagens m(pontoMostrarMensagem);
    m.semprePadrao(mrCancelar);
    j.edFim->setText(QStringLiteral("31/02/2026"));
    j.btAplicarClick();
    EXPECT_EQ(ultima(m), QStringLiteral("Não é uma data válida"));
    EXPECT_EQ(j.lbMascara->text(), QStringLiteral("2"));
}

// A title click keeps the filter and orders by that column; a second click descends; Aplicar
// puts back the order by due date.
TEST_F(JanelasContasPagar, TitleClickOrdering)
{
    TfrmContasAPagar j(*db);
    j.FormShow();
    j.ckTodosTipos->setChecked(false);
    j.cbTipo->setCurrentText(QStringLiteral("BOLETO"));
    j.btAplicarClick();
    const int historico = j.lista()->coluna("HISTORICO");
    j.ordenacao()->clicar(historico);
    // The type filter is not limited to bills due by today, so TELEFONE appears. PAGA is a BOLETO
    // too but stays out because it is paid.
    EXPECT_EQ(coluna(j, "HISTORICO"), (QStringList{"ALUGUEL", "LUZ", "TELEFONE"}));
    // By due date these three bills come in the same order as by name, so the rows alone would not
    // show that the click had any effect. The end of the SQL and the blue title do.
    EXPECT_TRUE(j.lista()->sql().endsWith("ORDER BY HISTORICO"));
    EXPECT_EQ(j.lista()->headerData(historico, Qt::Horizontal, Qt::ForegroundRole), QVariant(QColor(Qt::blue)));
    j.ordenacao()->clicar(historico);
    EXPECT_EQ(coluna(j, "HISTORICO"), (QStringList{"TELEFONE", "LUZ", "ALUGUEL"}));
    j.btAplicarClick();
    EXPECT_TRUE(j.lista()->sql().endsWith("ORDER BY VENCIMENTO"));
    EXPECT_EQ(j.lista()->headerData(historico, Qt::Horizontal, Qt::ForegroundRole), QVariant(QColor(Qt::black)));
}

TEST_F(JanelasContasPagar, PaidListOnShow)
{
    TfrmContasPagas j(*db);
    j.FormShow();
    EXPECT_EQ(j.windowTitle(), QStringLiteral("Corvantel - Consulta de Contas pagas"));
    EXPECT_EQ(coluna(j, "HISTORICO"), (QStringList{"PAGA"}));
    EXPECT_EQ(coluna(j, "PAGAMENTO"), (QStringList{"02/03/2026"}));
    EXPECT_EQ(j.lbTotal->text(), QStringLiteral("R$ 160,00"));
    EXPECT_EQ(j.lbStatus->text(), QStringLiteral("Todas as contas pagas"));
    // This window proposes the 30 days up to today: 10/03 minus 30 days is 08/02.
    EXPECT_EQ(j.edInicio->text(), QStringLiteral("08/02/2026"));
    EXPECT_EQ(j.edFim->text(), QStringLiteral("10/03/2026"));
    // The bill was due on 01/03, before today, but it is paid and so is not marked as overdue.
    EXPECT_FALSE(cor(j, 0).isValid());
    j.btAplicarClick();
    EXPECT_EQ(j.lbStatus->text(), QStringLiteral("Todas as contas pagas"));
}

// F5: the payment window on the current bill. Without date or amount nothing is written; paying
// 105.00 on 100.00 stores VARIACAO 5.00; the list runs again without the bill.
TEST_F(JanelasContasPagar, PayTheCurrentBill)
{
    TfrmContasAPagar j(*db);
    j.FormShow();
    // The payment test relies on the first row being current, and ALUGUEL comes first because it
    // has the earliest due date.
    ASSERT_EQ(j.codAtual(), QStringLiteral("00000004"));
    Mensagens m(pontoMostrarMensagem);
    RoteiroModal exibir(pontoExibirModal);
    // The callback runs inside the key press that opens the window. An ASSERT cannot be used in a
    // lambda that returns a value, so a failed cast is reported by EXPECT_TRUE and followed by an
    // early return.
    exibir.responderCom([&](const auto &c) {
        auto *p = qobject_cast<TfrmPagar *>(std::get<0>(c));
        EXPECT_TRUE(p);
        if (!p)
            return 0;
        EXPECT_EQ(p->windowTitle(), QStringLiteral("Corvantel - Pagamento de Conta"));
        EXPECT_EQ(p->edNomeFornecedor->text(), QStringLiteral("ATACADAO DO NORTE LTDA"));
        EXPECT_EQ(p->edValor->text(), QStringLiteral("100,00"));
        m.responder(mrCancelar);
        p->btPagarClick(); // nothing typed
        EXPECT_EQ(ultima(m), QStringLiteral("Informe a data e o valor do pagamento"));
        p->edPagamento->setText(QStringLiteral("10/03/2026"));
        p->edValorPago->setText(QStringLiteral("105,00"));
        // Setting the text does not leave the field, so the handler that works out the difference
        // is called by hand: 105,00 - 100,00 = 5,00.
        p->sairValorPago();
        EXPECT_EQ(p->edVariacao->text(), QStringLiteral("5,00"));
        capturar(*p, "pagar");
        m.responder(mrSim);
        p->btPagarClick();
        EXPECT_EQ(ultima(m), QStringLiteral("Confirma o pagamento?"));
        EXPECT_EQ(p->result(), int(QDialog::Accepted));
        // The window's own result is passed back, so the list sees the same Accepted as after a
        // real modal run.
        return p->result();
    });
    QTest::keyClick(&j, Qt::Key_F5);
    EXPECT_EQ(valor("select trim(pago) || ' ' || pagamento || ' ' || valorpago || ' ' || variacao from TBCONTASPAGAR "
                    "where cod = '00000004'"),
              QStringLiteral("S 2026-03-10 105.000 5.000"));
    EXPECT_EQ(coluna(j, "HISTORICO"), (QStringList{"LUZ", "AGUA"}));
    EXPECT_EQ(j.lbTotal->text(), QStringLiteral("R$ 70,00"));

    // A bill paid meanwhile elsewhere does not open for payment.
    executar("UPDATE TBCONTASPAGAR SET PAGO = 'S' WHERE COD = '00000001'");
    // LUZ was paid behind the list's back and is still its first row. The window count stays at 1,
    // which shows that the state is read again before the payment window opens.
    m.responder(mrCancelar);
    j.btPagarClick();
    EXPECT_EQ(ultima(m), QStringLiteral("Esta conta não está mais em aberto"));
    EXPECT_EQ(exibir.chamadas().size(), 1u);
}

// Two workstations paying the same bill: the one that finds it held by the other reads why in
// Portuguese, nothing is written, and the window stays open to try again.
TEST_F(JanelasContasPagar, BillHeldByAnotherWorkstationSaysSo)
{
    auto outra = novaConexao();
    // This update is left uncommitted, so the other connection holds the row for as long as the
    // transaction lives.
    fb::Transacao pagando(*outra);
    fb::Comando c(pagando, "UPDATE TBCONTASPAGAR SET PAGO = 'S' WHERE COD = '00000004'");
    c.executar();
    // The read still succeeds and sees the last committed version, in which the bill is open. The
    // conflict appears only when the payment is written.
    const auto conta = lerContaPagar(*db, "00000004");
    ASSERT_TRUE(conta);
    TfrmPagar p(*db, *conta);
    p.edPagamento->setText(QStringLiteral("10/03/2026"));
    p.edValorPago->setText(QStringLiteral("100,00"));
    Mensagens m(pontoMostrarMensagem);
    m.responder(mrSim).responder(mrOk);
    p.btPagarClick();
    ASSERT_EQ(m.chamadas().size(), 2u);
    EXPECT_EQ(linha1(m, 1), QStringLiteral("Não foi possível gravar o pagamento"));
    EXPECT_EQ(std::get<2>(m.chamadas()[1]), QStringLiteral("Esta conta está sendo alterada em outra estação. Tente novamente."));
    EXPECT_NE(p.result(), int(QDialog::Accepted));
    // With the other update undone, only a write by the payment window could have left "S" in the
    // row.
    pagando.rollback();
    EXPECT_EQ(valor("SELECT PAGO FROM TBCONTASPAGAR WHERE COD = '00000004'"), QStringLiteral("N"));
}

// F11 asks a supervisor; refused, nothing opens. Approved, the maintenance window edits and
// removes; the removed bill leaves the list.
TEST_F(JanelasContasPagar, EditAfterApproval)
{
    TfrmContasAPagar j(*db);
    j.FormShow();
    RoteiroModal aprovacao(pontoPedirAutorizacao);
    RoteiroModal exibir(pontoExibirModal);
    // A first value of 2 is the refusal, and 1 with a user code is the approval used further down.
    aprovacao.responder(Autorizacao{2, std::nullopt});
    QTest::keyClick(&j, Qt::Key_F11);
    EXPECT_EQ(exibir.chamadas().size(), 0u);

    Mensagens m(pontoMostrarMensagem);
    aprovacao.responder(Autorizacao{1, QStringLiteral("00000001")});
    exibir.responderCom([&](const auto &c) {
        auto *a = qobject_cast<TfrmAlteraContaPagar *>(std::get<0>(c));
        EXPECT_TRUE(a);
        if (!a)
            return 0;
        EXPECT_EQ(a->edCodigo->text(), QStringLiteral("00000004"));
        EXPECT_TRUE(a->edValor->isReadOnly());
        // No answer is queued for this call: outside editing it must return without asking
        // anything.
        a->btGravarClick(); // disabled while browsing
        a->btAlterarClick();
        EXPECT_FALSE(a->edValor->isReadOnly());
        EXPECT_FALSE(a->btExcluir->isEnabled());
        EXPECT_FALSE(a->close()); // no closing while editing
        a->edValor->setText(QStringLiteral("90,50"));
        a->edDocumento->setText(QStringLiteral("DOC 1"));
        m.responder(mrSim);
        a->btGravarClick();
        EXPECT_EQ(ultima(m), QStringLiteral("Gravar Alterações?"));
        EXPECT_FALSE(a->editando());
        capturar(*a, "alteracontapagar");
        m.responder(mrSim);
        a->btExcluirClick();
        EXPECT_EQ(ultima(m), QStringLiteral("Excluir esta parcela?"));
        EXPECT_EQ(a->edCodigo->text(), QString());
        EXPECT_FALSE(a->btAlterar->isEnabled());
        // The callback returns 0 and not Accepted, yet the removed bill is gone from the list
        // afterwards, so the list is refreshed whatever the maintenance window returns.
        return 0;
    });
    QTest::keyClick(&j, Qt::Key_F11);
    EXPECT_EQ(std::get<0>(aprovacao.ultima()), QStringLiteral("Alterar parcela"));
    // Removing does not delete the row. PAGO becomes "E", and the amount and document saved just
    // before are still there.
    EXPECT_EQ(valor("select trim(pago) || ' ' || valor || ' ' || trim(documento) from TBCONTASPAGAR where cod = '00000004'"),
              QStringLiteral("E 90.500 DOC 1"));
    EXPECT_EQ(coluna(j, "HISTORICO"), (QStringList{"LUZ", "AGUA"}));
}
