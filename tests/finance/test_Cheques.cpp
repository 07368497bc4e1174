/*
 * Runs the received-cheque windows against a test database: one lists, filters and cashes cheques,
 * the other registers and finds them. Cheques a test needs are inserted before its window is
 * built; then handlers are called or keys sent, and both the widgets and the stored rows are
 * checked. Message boxes and the customer pick list are replaced by scripted answers, so an answer
 * has to be queued before the action that asks for it.
 */
#include "finance/regras/ChequesRecebidos.h"
#include "finance/untCadChequesR.h"
#include "finance/untConsCheques.h"
#include "platform/Ambiente.h"
#include "platform/ModeloConsulta.h"
#include "shell/untPesCli.h"
#include "support/BancoTeste.h"

#include "finance/regras/ApoioCheques.h"

#include "ApoioFinance.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

using namespace apoio;

namespace {

// The codes the consultation window lists.
QStringList cheques(const TfrmConsCheques &j)
{
    QStringList l;
    for (int i = 0; i < j.lista()->rowCount(); ++i)
        l << j.lista()->valor(i, "COD").toString();
    return l;
}

} // namespace

TEST_F(Cheques, ConsultationWindow)
{
    // Today is 10/03/2026 in these tests, so the first cheque is overdue and the second is not.
    // Only the overdue one is listed on show, yet the grand total covers both: 10 + 40 = 50.
    cheque("00000001", "00000007", "2026-03-09", "10");
    cheque("00000002", "00000042", "2026-03-11", "40");
    TfrmConsCheques j(*db);
    j.FormShow();
    EXPECT_EQ(j.windowTitle(), QStringLiteral("Corvantel - Consulta de Cheques em mãos"));
    EXPECT_TRUE(j.ckApenasVencidos->isChecked());
    EXPECT_FALSE(j.edInicio->isEnabled());
    // The proposed period runs from 15 days before today to 7 days after it: 10/03 gives 23/02 and
    // 17/03.
    EXPECT_EQ(j.edInicio->text(), QStringLiteral("23/02/2026"));
    EXPECT_EQ(j.edFim->text(), QStringLiteral("17/03/2026"));
    EXPECT_EQ(cheques(j), (QStringList{"00000001"}));
    EXPECT_EQ(j.lbTotalGeral->text(), QStringLiteral("R$ 50,00"));
    EXPECT_EQ(j.lbTotalVencidos->text(), QStringLiteral("R$ 10,00"));
    EXPECT_EQ(j.lbStatus->text(), QStringLiteral("Todas os cheques vencidos"));
    EXPECT_EQ(j.lista()->index(0, j.lista()->coluna("NOME")).data(Qt::ForegroundRole), QVariant(QColor(Qt::red)));

    j.btAplicarClick(); // "Apenas vencidos" is ticked: nothing
    EXPECT_EQ(j.listaAtual(), ListaCheques::Vencidos);
    j.btMostrarTodosClick();
    EXPECT_EQ(cheques(j), (QStringList{"00000001", "00000002"}));
    capturar(j, "conscheques");
    j.ckApenasVencidos->click();
    EXPECT_TRUE(j.edInicio->isEnabled());
    EXPECT_EQ(cheques(j).size(), 2); // unticking only enables the dates
    // The end stays at 17/03, so moving the start to 11/03 drops the cheque due on 09/03 and keeps
    // the other.
    j.edInicio->setText("11/03/2026");
    j.btAplicarClick();
    EXPECT_EQ(cheques(j), (QStringList{"00000002"}));

    // Cashing: asked, committed, the cheque leaves the list; the totals stay as read.
    Mensagens m(pontoMostrarMensagem);
    // Answers are used in order: "no" for the button, which leaves the cheque listed, then "yes"
    // for F5.
    m.responder(mrNao).responder(mrSim);
    j.btDescontarClick();
    EXPECT_EQ(cheques(j).size(), 1);
    QTest::keyClick(&j, Qt::Key_F5);
    EXPECT_EQ(ultima(m), QStringLiteral("Descontar cheque?"));
    EXPECT_TRUE(cheques(j).isEmpty());
    // A second connection sees only committed data, so reading "S" here proves that cashing was
    // committed and not just written in the window's own transaction.
    auto outra = novaConexao();
    fb::Transacao t(*outra, fb::OpcoesTransacao::leitura());
    fb::Comando c(t, "select descontado from TBCHEQUESR where cod = '00000002'");
    ASSERT_TRUE(c.executarUmaLinha());
    EXPECT_EQ(c.campo(0).texto(), QStringLiteral("S"));
    EXPECT_EQ(j.lbTotalGeral->text(), QStringLiteral("R$ 50,00"));
}

// A new cheque takes the next code and is in hand; the customer is completed to eight digits,
// an unknown one opens the pick list; without customer the save is refused and the typing stays.
TEST_F(Cheques, RegisterSavesANewChequeInHand)
{
    TfrmCadChequesR j(*db);
    j.abrir();
    Mensagens m(pontoMostrarMensagem);
    RoteiroModal clientes(pontoPesquisarCliente);
    j.btNovo->click();
    EXPECT_EQ(j.edCod->text(), QStringLiteral("00000001"));
    EXPECT_FALSE(j.edNumero->isReadOnly());
    j.edNumero->setText("000123");
    j.edVencimento->setText("11/03/2026");
    j.edValor->setText("150,00");
    m.responder(mrCancelar);
    j.btGravarClick();
    EXPECT_EQ(linha1(m, 0), QStringLiteral("Informe o nome do Solicitante"));
    EXPECT_EQ(j.estado(), EstadoCadastro::Inserindo);
    EXPECT_EQ(j.edNumero->text(), QStringLiteral("000123"));

    j.edCliente->setText("7");
    // Setting the text does not move the focus, so the handler for leaving the field is called
    // directly.
    j.sairCliente();
    EXPECT_EQ(j.edCliente->text(), QStringLiteral("00000007"));
    EXPECT_EQ(j.edNomeCliente->text(), QStringLiteral("JOAO BATISTA"));
    // Queued before the field is left, because code 99 matches no customer and the pick list opens
    // inside sairCliente.
    clientes.responder(QVariantHash{{"COD", "00000042"}, {"NOME", "MARIA DAS DORES"}});
    j.edCliente->setText("99");
    j.sairCliente();
    EXPECT_EQ(j.edCliente->text(), QStringLiteral("00000042"));
    EXPECT_EQ(j.edNomeCliente->text(), QStringLiteral("MARIA DAS DORES"));
    capturar(j, "cadchequesr");

    m.responder(mrSim);
    j.btGravarClick();
    EXPECT_EQ(linha1(m, 1), QStringLiteral("Confirma as informações?"));
    EXPECT_EQ(j.estado(), EstadoCadastro::Navegando);
    EXPECT_EQ(valor("select cliente || ' ' || trim(cheque) || ' ' || bompara || ' ' || valor || ' ' || descontado "
                    "from TBCHEQUESR"),
              QStringLiteral("00000042 000123 2026-03-11 150.00 N"));

    // A cheque due tomorrow is in the total in hand but not due yet.
    const TotaisCheques t = totaisCheques(*db, Ambiente::hoje());
    // The cheque saved above is due on 11/03 for 150,00, so it counts in the total in hand while
    // nothing is due on 10/03.
    EXPECT_EQ(t.geral, Decimal::deInteiro(150));
    EXPECT_FALSE(t.vencidos);
}

// F3 picks a customer and shows that customer's first cheque; Esc while writing cancels.
TEST_F(Cheques, RegisterSearchAndKeys)
{
    cheque("00000001", "00000007", "2026-03-09", "10");
    cheque("00000002", "00000042", "2026-03-11", "40");
    cheque("00000003", "00000042", "2026-03-12", "50");
    TfrmCadChequesR j(*db);
    j.abrir();
    RoteiroModal clientes(pontoPesquisarCliente);
    // The pick answers with a code only, so the name checked below has to be looked up by the
    // window. Cheque 00000001 belongs to another customer, which makes 00000002 the first match.
    clientes.responder(QVariantHash{{"COD", "00000042"}});
    QTest::keyClick(&j, Qt::Key_F3);
    EXPECT_EQ(j.edCod->text(), QStringLiteral("00000002"));
    EXPECT_EQ(j.edNomeCliente->text(), QStringLiteral("MARIA DAS DORES"));

    Mensagens m(pontoMostrarMensagem);
    QTest::keyClick(&j, Qt::Key_F5);
    EXPECT_EQ(j.estado(), EstadoCadastro::Alterando);
    m.responder(mrSim);
    QTest::keyClick(&j, Qt::Key_Escape);
    EXPECT_EQ(ultima(m), QStringLiteral("Abandonar alterações?"));
    EXPECT_EQ(j.estado(), EstadoCadastro::Navegando);
}
