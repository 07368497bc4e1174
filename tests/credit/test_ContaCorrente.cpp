/*
 * Drives the current-account screens and rules against a test database: posting movements,
 * printing receipts, both kinds of statement, the movement history, the balance summary and the
 * menu rule on a button. Modal windows are not shown; a RoteiroModal placed on a hook answers them
 * from a script and records the calls, so a test can check both the questions asked and the rows
 * left behind. Input goes in through the form's fields and handlers, or straight through
 * gravarMovimentoCC when the screen itself is not the subject. Expected amounts start from Ana's
 * balance of 100.00, and dates are counted from Hoje, which is 15/03/2024. Static hooks such as
 * imprimirRecibo and enviarTexto outlive a test, so a test that replaces one has to put it back.
 */
#include "ApoioRecebimento.h"
#include "credit/regras/ContaCorrente.h"
#include "credit/untCadMovimentoCC.h"
#include "credit/untConsultaCrediario.h"
#include "credit/untExtratoCC.h"
#include "credit/untHistMovimentacao.h"
#include "credit/untRelExtratoCC.h"
#include "credit/untResumoCC.h"
#include "platform/Ambiente.h"
#include "platform/ExecutarShell.h"
#include "platform/ModeloConsulta.h"
#include "platform/relatorio/Exportacao.h"
#include "shell/regras/Usuarios.h"
#include "shell/untMenu.h"
#include "shell/untPesCli.h"
#include "shell/untRelatorioBase.h"
#include "shell/untRotinas.h"
#include "support/BancoTeste.h"
#include "CaminhosTeste.h"
#include "support/Decimais.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

namespace {

using apoio::Hoje;
using apoio::Ana;
using apoio::Bruno;
using Mensagens = RoteiroModal<int(QString, QString, QString, TipoMensagem, BotaoPadrao)>;

// Keeps the first text of each recorded message, in the order shown. The second and third texts
// are dropped, so tests that care about them read the call's tuple directly.
QStringList mensagensDaConta(const Mensagens &r)
{
    QStringList l;
    for (const auto &c : r.chamadas())
        l << std::get<0>(c);
    return l;
}

// A look at a window or a report when CORVANTEL_CAPTURA_DIR names a folder.
using apoio::capturar;
// Overload for reports beside the imported one, so both are called by the same name. An unset or
// empty variable means nothing is written; otherwise the document is exported as a PDF under the
// given name.
void capturar(const rel::Documento &d, const QString &nome)
{
    if (const QString pasta = qEnvironmentVariable("CORVANTEL_CAPTURA_DIR"); !pasta.isEmpty())
        rel::exportar(d, rel::FormatoExportacao::Pdf, pasta + QLatin1Char('/') + nome);
}

} // namespace

// Ana is a current-account customer owing 100.00; Bruno keeps instalments. Operations: 1 a debit
// by cheque that enters the cash box, 2 a credit that does not, 3 a credit in the cash box with no
// payment form.
class ContaCorrente : public apoio::BaseRecebimento {
protected:
    // The base set-up has to run first, since the statements here change and add rows in the
    // database it prepares. Each test then starts with Ana at 100.00 and three operations that
    // between them cover debit and credit, inside and outside the cash box, and a missing payment
    // form.
    void SetUp() override
    {
        apoio::BaseRecebimento::SetUp();
        executar(QStringLiteral("UPDATE TBCLIENTES SET TIPO = 'CONTA CORRENTE', SALDOCC = 100 WHERE COD = '00000001'"));
        executar(QStringLiteral("INSERT INTO TBCCOPERACAO (COD, DESCRICAO, TIPO, CAIXA, FORMA) VALUES "
                                "('00000001', 'COMPRA A PRAZO', 'D', 'S', 'CHEQUE')"));
        executar(QStringLiteral("INSERT INTO TBCCOPERACAO (COD, DESCRICAO, TIPO, CAIXA, FORMA) VALUES "
                                "('00000002', 'PAGAMENTO', 'C', 'N', 'DINHEIRO')"));
        executar(QStringLiteral("INSERT INTO TBCCOPERACAO (COD, DESCRICAO, TIPO, CAIXA, FORMA) VALUES "
                                "('00000003', 'ABATIMENTO', 'C', 'S', NULL)"));
    }
    std::unique_ptr<TfrmCadMovimentoCC> novaPostagem()
    {
        // The new-entry handler is called directly, so the caller gets a form already in entry
        // mode without a window being shown.
        auto j = std::make_unique<TfrmCadMovimentoCC>(*db, QStringLiteral("001"));
        j->btNovoClick();
        return j;
    }
    // Types the entry and leaves each field as the user would.
    static void digitar(TfrmCadMovimentoCC &j, const QString &cliente, const QString &operacao, const QString &valor)
    {
        // Setting text from code moves no focus, so the exit handlers are called by hand. The
        // customer's handler pads the code ("1" becomes 00000001) and brings the name; the
        // operation's fills the history text and the D or C type. The operation must be left
        // before those derived fields can be checked.
        j.CLIENTE->setText(cliente);
        j.CLIENTEExit();
        j.OPERACAO->setText(operacao);
        j.OPERACAOExit();
        j.VALOR->setText(valor);
    }
    // A posting through the gateway, as a second workstation would save it.
    void postar(fb::Conexao &conexao, const QString &cliente, const char *valor, const QString &operacao,
                const QDate &data, Decimal saldoLido = {})
    {
        // The operation is read anew for every posting, so a test may change its type between two
        // calls. ASSERT_TRUE returns from this helper alone: an unknown code skips the posting,
        // marks a failure and lets the calling test go on.
        const auto op = lerOperacaoCC(conexao, operacao);
        ASSERT_TRUE(op);
        MovimentoDigitado m{data, cliente, operacao, op->descricao, dec(valor)};
        // saldoLido is the balance the workstation believes it read. Callers may leave it at zero
        // or pass an old value, because the tests expect the movement to be chained to the stored
        // balance: 30 posted on a stored 100 gives 130 with saldoLido left out.
        gravarMovimentoCC(conexao, m, {}, *op, ClienteCC{cliente, QStringLiteral("X"), saldoLido},
                          QStringLiteral("001"), QStringLiteral("00000007"));
    }
};

// Follows two postings on one form, first a debit that enters the cash box and then a credit that
// does not, and afterwards prints the receipt of the second from the figures its saving returned.
TEST_F(ContaCorrente, PostagemGravaMovimentoCaixaERecibo)
{
    // A debit by cheque: 100.00 -> 140.00, the cash entry, no receipt question.
    executar(QStringLiteral("UPDATE TBOPCOES SET PERGUNTARECIBO = 'S' WHERE CAIXA = '001'"));
    auto j = novaPostagem();
    EXPECT_EQ(j->DATA->text(), QStringLiteral("15/03/2024"));
    EXPECT_EQ(j->codigoMovimento(), QStringLiteral("00000001"));
    // While an entry is open the window cannot be closed with its button; saving or cancelling has
    // to come first. The same button is checked again after the save.
    EXPECT_FALSE(j->btFechar->isEnabled());
    digitar(*j, QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("40,00"));
    EXPECT_EQ(j->CLIENTE->text(), Ana);
    EXPECT_EQ(j->edNome->text(), QStringLiteral("ANA MARIA"));
    EXPECT_EQ(j->HISTORICO->text(), QStringLiteral("COMPRA A PRAZO"));
    EXPECT_EQ(j->lbTipo->text(), QStringLiteral("D"));
    capturar(*j, QStringLiteral("movimento_cc.png"));
    Mensagens mensagens(pontoMostrarMensagem);
    // Yes is the standing answer to every message. A receipt question would therefore be accepted
    // and raise the counter below, which is what gives the later zero its meaning.
    mensagens.semprePadrao(mrSim);
    int recibos = 0;
    // The hook is static and this lambda holds a reference to a local counter, so it must be
    // replaced before the test ends. It is swapped for a second lambda further down and then for
    // the real function.
    TfrmCadMovimentoCC::imprimirRecibo = [&](fb::Conexao &, const QString &, const MovimentoDigitado &,
                                             const MovimentoGravado &, const ClienteCC &) { ++recibos; };
    j->btGravarClick();
    // One question in all: PERGUNTARECIBO is on, yet a debit does not lead to the receipt
    // question.
    EXPECT_EQ(mensagensDaConta(mensagens), QStringList{QStringLiteral("Confirma as informações?")});
    EXPECT_TRUE(j->btFechar->isEnabled());
    // COALESCE is needed because joining a NULL with || makes the whole result NULL. The row must
    // show 100 before and 100 + 40 = 140 after, with DOCUMENTO and VENDA really null and not empty
    // text.
    EXPECT_EQ(valor("SELECT TIPO || '|' || SALDOANTES || '|' || SALDO || '|' || OPERACAO || '|' || "
                    "COALESCE(DOCUMENTO, 'nulo') || '|' || COALESCE(VENDA, 'nulo') FROM TBCCHISTORICO"),
              QStringLiteral("DEBITO|100.000|140.000|00000001|nulo|nulo"));
    EXPECT_EQ(valor("SELECT SALDOCC || '|' || ULTMOVDEB FROM TBCLIENTES WHERE COD = '00000001'"),
              QStringLiteral("140.000|2024-03-15"));
    // The cash row takes its payment form from the operation (CHEQUE) and its description from the
    // history text plus the customer's name. It is marked as no sale, with a sale code of zeros.
    EXPECT_EQ(valor("SELECT TIPO || '|' || CONTA || '|' || VALOR || '|' || CODVENDA || '|' || VENDA || '|' || "
                    "DESCRICAO FROM TBCAIXA"),
              QStringLiteral("CHEQUE|DEBITO|40.000|00000000|N|COMPRA A PRAZO - ANA MARIA"));
    EXPECT_EQ(recibos, 0);

    // A credit outside the cash box: asked for the receipt once committed, with the stored balance.
    executar(QStringLiteral("UPDATE TBCLIENTES SET SALDOCC = 150 WHERE COD = '00000001'"));
    // The stored balance was just changed to 150 behind the form, which last saved 140. A result
    // of 100 instead of 90 proves that the figure comes from the database and not from what the
    // form remembered.
    j->btNovoClick();
    digitar(*j, Ana, QStringLiteral("2"), QStringLiteral("50"));
    // Stays empty if the receipt hook is not reached, so the ASSERT further down tells a missing
    // call from wrong figures.
    std::optional<MovimentoGravado> doRecibo;
    TfrmCadMovimentoCC::imprimirRecibo = [&](fb::Conexao &c, const QString &, const MovimentoDigitado &,
                                             const MovimentoGravado &g, const ClienteCC &) {
        doRecibo = g;
        EXPECT_EQ(c.conectada(), true);
        // Committed before the receipt: another workstation already sees it.
        EXPECT_EQ(valor("SELECT COUNT(*) FROM TBCCHISTORICO"), QStringLiteral("2"));
    };
    j->btGravarClick();
    // The lambda refers to locals of this test, so the real function goes back right after the
    // save and before the next ASSERT, which could leave the test early.
    TfrmCadMovimentoCC::imprimirRecibo = imprimirReciboCC;
    // The script has recorded since the first posting; mid(1) drops that posting's single
    // confirmation and leaves the two questions of the credit, in order.
    EXPECT_EQ(mensagensDaConta(mensagens).mid(1),
              (QStringList{QStringLiteral("Confirma as informações?"), QStringLiteral("Imprimir Recibo?")}));
    ASSERT_TRUE(doRecibo);
    EXPECT_EQ(doRecibo->saldoAntes, dec("150"));
    EXPECT_EQ(doRecibo->saldo, dec("100"));
    // Still the one row from the debit: operation 2 has CAIXA = 'N', so the credit changes the
    // balance without touching the cash box.
    EXPECT_EQ(valor("SELECT COUNT(*) FROM TBCAIXA"), QStringLiteral("1"));
    // The date reads 15/03/2024 here, where the column is fetched alone, while ULTMOVDEB above is
    // joined to text inside the query and comes back as 2024-03-15.
    EXPECT_EQ(valor("SELECT ULTMOVCRED FROM TBCLIENTES WHERE COD = '00000001'"), QStringLiteral("15/03/2024"));

    // The receipt itself: 150.00 before, 50.00 paid, 100.00 after, on a 140 mm page by default.
    std::shared_ptr<const rel::Documento> documento;
    RoteiroModal previa(pontoVisualizarRelatorio);
    // The preview is answered without a window. The shared pointer is copied out so that the
    // document is still alive once the print call has returned.
    previa.responderCom([&](const auto &c) {
        documento = std::get<0>(c);
        return 0;
    });
    const MovimentoDigitado m{Hoje, Ana, QStringLiteral("00000002"), QStringLiteral("PAGAMENTO"), dec("50")};
    // The customer is passed with an empty balance, so the 150,00 and 100,00 expected on paper can
    // come only from doRecibo.
    imprimirReciboCC(*db, QStringLiteral("001"), m, *doRecibo, ClienteCC{Ana, QStringLiteral("ANA MARIA"), {}});
    ASSERT_TRUE(documento);
    capturar(*documento, QStringLiteral("recibo_cc.pdf"));
    EXPECT_EQ(documento->tamanhoPagina(), QSizeF(210, 297)); // FOLHA of the cash box
    const QString texto = documento->pagina(0).textos().join(u'\n');
    for (const char *esperado : {"R$ 150,00", "R$ 50,00", "R$ 100,00", "PAGAMENTO", "00000001 - ANA MARIA",
                                 "cinquenta reais", "Saldo devedor Atual"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado;
    executar(QStringLiteral("UPDATE TBOPCOES SET FOLHA = NULL WHERE CAIXA = '001'"));
    // FOLHA has just been cleared and the same receipt is printed again, with a second answer
    // scripted for its preview. The height falls from 297 to 140 mm, which shows that the paper
    // setting is read at each print.
    previa.responderCom([&](const auto &c) {
        documento = std::get<0>(c);
        return 0;
    });
    imprimirReciboCC(*db, QStringLiteral("001"), m, *doRecibo, ClienteCC{Ana, QStringLiteral("ANA MARIA"), {}});
    EXPECT_EQ(documento->tamanhoPagina(), QSizeF(210, 140));
}

TEST_F(ContaCorrente, EntradasRecusadasNaoGravamNada)
{
    Mensagens mensagens(pontoMostrarMensagem);
    mensagens.semprePadrao(mrSim);
    auto j = novaPostagem();
    // The four checks in order, each leaving the entry open.
    j->DATA->setText(QStringLiteral("31/02/2024")); // no such day: empty
    j->btGravarClick();
    // The order of the checks is operation, value, customer, date. The first save stopped at the
    // operation; with operation 2 chosen, the empty, zero and negative values each stop at the
    // value, then 5 gets as far as the customer, and Ana's code as far as the date.
    digitar(*j, QString(), QStringLiteral("2"), QString());
    j->btGravarClick();
    j->VALOR->setText(QStringLiteral("0,00"));
    j->btGravarClick();
    j->VALOR->setText(QStringLiteral("-5"));
    j->btGravarClick();
    j->VALOR->setText(QStringLiteral("5"));
    j->btGravarClick();
    j->CLIENTE->setText(Ana);
    j->btGravarClick();
    // Six saves give six messages and no "Confirma as informações?" among them, so the fields are
    // checked before the user is asked to confirm.
    EXPECT_EQ(mensagensDaConta(mensagens),
              (QStringList{"Informe o tipo Operação financeira", "Informe o valor da operação",
                           "Informe o valor da operação", "Informe o valor da operação",
                           "Informe o código do cliente", "Informe a data da movimentação"}));
    EXPECT_TRUE(j->entrando());

    // "No" to the question keeps the entry; closing is refused while it is open.
    j->DATA->setText(QStringLiteral("15/03/2024"));
    // A script created later takes over the same hook while it lives. Without it the standing Yes
    // of the first script would confirm the save.
    Mensagens nao(pontoMostrarMensagem);
    nao.responder(mrNao);
    j->btGravarClick();
    EXPECT_TRUE(j->entrando());
    // A click on a disabled button does nothing, so this covers the button, while close() covers
    // the window's own way out and returns false when the window refuses.
    j->btFechar->click();
    EXPECT_FALSE(j->close());
    EXPECT_TRUE(j->entrando());

    // The keys: F7 cancels (after its question), F2 opens a new entry, F10 saves.
    {
        Mensagens teclas(pontoMostrarMensagem);
        teclas.semprePadrao(mrSim);
        // The key is sent to a field, not to the form, because that is where the focus is while
        // someone types; the shortcut has to work from there too.
        QTest::keyClick(j->VALOR, Qt::Key_F7);
        EXPECT_FALSE(j->entrando());
        EXPECT_EQ(mensagensDaConta(teclas), QStringList{QStringLiteral("Abandonar alterações?")});
        QTest::keyClick(j.get(), Qt::Key_F2);
        EXPECT_TRUE(j->entrando());
        QTest::keyClick(j->VALOR, Qt::Key_F10);
        EXPECT_EQ(mensagensDaConta(teclas).last(), QStringLiteral("Informe o tipo Operação financeira"));
        // F2 opened a blank entry, as the message about the operation has just shown. It is filled
        // in with valid data here so that the save further down can fail on the customer alone.
        digitar(*j, Ana, QStringLiteral("2"), QStringLiteral("5"));
    }

    // An unknown customer, the pick list cancelled: the padded code stays, the save fails.
    {
        RoteiroModal pesquisa(pontoPesquisarCliente);
        // An empty answer stands for a pick list closed without a choice. Code 12 belongs to no
        // customer, so leaving the field opens the list exactly once.
        pesquisa.responder(std::nullopt);
        j->CLIENTE->setText(QStringLiteral("12"));
        j->CLIENTEExit();
        EXPECT_EQ(pesquisa.chamadas().size(), 1u);
    }
    EXPECT_EQ(j->CLIENTE->text(), QStringLiteral("00000012"));
    Mensagens erro(pontoMostrarMensagem);
    // Two answers in the order they are used: Yes to the confirmation, then Cancel to the error
    // box. The field checks accept an unknown code, since it is not empty, and it is the save that
    // fails.
    erro.responder(mrSim).responder(mrCancelar);
    j->btGravarClick();
    // value(1) picks the second message and gives an empty string if there is none, so a missing
    // error box shows up as a mismatch and not as a crash.
    EXPECT_EQ(mensagensDaConta(erro).value(1), QStringLiteral("Erro ao tentar gravar"));
    EXPECT_EQ(valor("SELECT COUNT(*) FROM TBCCHISTORICO"), QStringLiteral("0"));
    EXPECT_EQ(valor("SELECT SALDOCC FROM TBCLIENTES WHERE COD = '00000001'"), QStringLiteral("100.000"));
}

// Esc leaves an untouched entry and closes; with something typed it asks first and then closes on
// a second Esc. Leaving an unknown customer for "Cancelar" opens no look-up.
TEST_F(ContaCorrente, EscECancelarPeloTeclado)
{
    auto j = std::make_unique<TfrmCadMovimentoCC>(*db, QStringLiteral("001"));
    j->show();
    // Focus moves between fields only inside an active window, and what this test checks depends
    // on which field loses the focus.
    QApplication::setActiveWindow(j.get());
    ASSERT_TRUE(j->entrando());
    {
        // No answer is scripted here, because an entry in which nothing was typed must close
        // without a question.
        Mensagens mensagens(pontoMostrarMensagem);
        QTest::keyClick(j->CLIENTE, Qt::Key_Escape);
        EXPECT_TRUE(mensagens.chamadas().empty());
        EXPECT_FALSE(j->isVisible());
    }
    j->show();
    j->btNovoClick();
    QApplication::setActiveWindow(j.get());
    // Installed to prove that it is not used. Code 12 is unknown, and the previous test shows that
    // leaving such a code normally opens the look-up; going to "Cancelar" or pressing Esc must
    // not.
    RoteiroModal pesquisa(pontoPesquisarCliente);
    pesquisa.responder(std::nullopt);
    Mensagens mensagens(pontoMostrarMensagem);
    // The first answer is for the click on "Cancelar" and the second for the Esc after it. The
    // closing Esc at the end has none left, as by then no entry is open.
    mensagens.responder(mrNao).responder(mrSim);
    j->CLIENTE->setFocus();
    QTest::keyClicks(j->CLIENTE, QStringLiteral("12"));
    // A click on "Cancelar" takes the focus from the customer: "Não" keeps the entry.
    QTest::mouseClick(j->btCancelar, Qt::LeftButton);
    EXPECT_TRUE(pesquisa.chamadas().empty());
    EXPECT_TRUE(j->entrando());
    // The click moved the focus to the button, so it is brought back for the Esc to start from the
    // customer field again.
    j->CLIENTE->setFocus();
    QTest::keyClick(j->CLIENTE, Qt::Key_Escape); // "Sim": the entry is abandoned, the window stays
    EXPECT_EQ(mensagensDaConta(mensagens), QStringList(2, QStringLiteral("Abandonar alterações?")));
    EXPECT_FALSE(j->entrando());
    EXPECT_TRUE(j->isVisible());
    QTest::keyClick(j.get(), Qt::Key_Escape);
    EXPECT_FALSE(j->isVisible());
    EXPECT_TRUE(pesquisa.chamadas().empty());
    EXPECT_EQ(valor("SELECT COUNT(*) FROM TBCCHISTORICO"), QStringLiteral("0"));
}

// A cash credit without a payment form; then a posting that fails on the customer's lock keeps
// neither the movement nor its cash entry, and says so only once the transaction is over.
TEST_F(ContaCorrente, PostagemQueFalhaDesfazTudo)
{
    Mensagens mensagens(pontoMostrarMensagem);
    mensagens.semprePadrao(mrSim);
    auto j = novaPostagem();
    digitar(*j, Ana, QStringLiteral("3"), QStringLiteral("10"));
    j->btGravarClick();
    // Operation 3 has a NULL payment form, which would blank the whole joined text without
    // COALESCE. The row is still written, with nothing before the bar and CREDITO after it.
    EXPECT_EQ(valor("SELECT COALESCE(TIPO, '') || '|' || CONTA FROM TBCAIXA"), QStringLiteral("|CREDITO"));

    auto outra = novaConexao();
    // Writing the name back to itself changes no data but locks the customer's row until this
    // transaction ends, which makes the posting below fail when it updates the balance.
    fb::Transacao trava(*outra);
    trava.executar(QStringLiteral("UPDATE TBCLIENTES SET NOME = NOME WHERE COD = '00000001'"));
    j->btNovoClick();
    digitar(*j, Ana, QStringLiteral("3"), QStringLiteral("20"));
    Mensagens falha(pontoMostrarMensagem);
    falha.responder(mrSim).responder(mrCancelar);
    // The lock is held by this same thread, so the save has to give up with an error; if it waited
    // without limit the test would hang here.
    j->btGravarClick();
    ASSERT_EQ(falha.chamadas().size(), 2u);
    EXPECT_EQ(std::get<0>(falha.ultima()), QStringLiteral("Houve um erro ao gravar!"));
    EXPECT_EQ(std::get<1>(falha.ultima()), QStringLiteral("Confira o extrato do cliente, e, se for necessário"));
    EXPECT_EQ(std::get<2>(falha.ultima()), QStringLiteral("lance novamente este movimento"));
    // The entry is closed even though nothing was saved, which is why the message sends the user
    // to the statement before posting again.
    EXPECT_FALSE(j->entrando());
    trava.rollback();
    EXPECT_EQ(valor("SELECT COUNT(*) FROM TBCCHISTORICO"), QStringLiteral("1"));
    EXPECT_EQ(valor("SELECT COUNT(*) FROM TBCAIXA"), QStringLiteral("1"));
    // 100 - 10 = 90 from the first posting. The failed 20 would have made it 70, and the single
    // row in each table shows that its movement and cash entry went away with it.
    EXPECT_EQ(valor("SELECT SALDOCC FROM TBCLIENTES WHERE COD = '00000001'"), QStringLiteral("90.000"));
}

// Two workstations each read the balance once and post 100 movements for one customer: every
// movement starts from the one before, and the customer's balance is the sum.
TEST_F(ContaCorrente, SaldosEncadeadosEntreEstacoes)
{
    // The stations take turns on separate connections, both handing in the old balance of 100
    // every time. Were that figure used, each movement would start again from 100.
    auto estacaoB = novaConexao();
    for (int i = 0; i < 100; ++i) {
        postar(*db, Ana, "2.50", QStringLiteral("00000001"), Hoje, dec("100"));
        postar(*estacaoB, Ana, "1.00", QStringLiteral("00000002"), Hoje, dec("100"));
    }
    // 200 movements in all: 100 + 100 x 2.50 - 100 x 1.00 = 250. The chain begins 100, 102.50,
    // 101.50, 104.
    EXPECT_EQ(valor("SELECT SALDOCC FROM TBCLIENTES WHERE COD = '00000001'"), QStringLiteral("250.000"));
    // Counts broken links. A row is wrong if its closing balance is not the opening one plus a
    // debit or minus a credit, or if it does not open with the closing balance of the row with the
    // next lower COD; the first row must open at 100. The subquery does not filter by customer, so
    // it works only while Ana is alone in the table.
    EXPECT_EQ(valor("SELECT COUNT(*) FROM TBCCHISTORICO H WHERE H.SALDO <> H.SALDOANTES + "
                    "IIF(H.TIPO = 'DEBITO', H.VALOR, -H.VALOR) OR H.SALDOANTES <> COALESCE((SELECT FIRST 1 P.SALDO "
                    "FROM TBCCHISTORICO P WHERE P.COD < H.COD ORDER BY P.COD DESC), 100)"),
              QStringLiteral("0"));
}

TEST_F(ContaCorrente, ExtratoDaContaCorrente)
{
    // Postings must run from oldest to newest, because each one starts from the balance stored by
    // the one before, whatever its date. The first falls 40 days before the period and so appears
    // only in the opening balance.
    postar(*db, Ana, "30", QStringLiteral("00000001"), Hoje.addDays(-200));   // 100 -> 130, before
    postar(*db, Ana, "20", QStringLiteral("00000002"), Hoje.addDays(-10));    // 130 -> 110
    postar(*db, Ana, "45.5", QStringLiteral("00000001"), Hoje.addDays(-2));   // 110 -> 155.50
    const auto l = lerExtrato(*db, Extrato::SqlRelatorio, Ana, Hoje.addDays(-160), Hoje);
    ASSERT_EQ(l.size(), 4u);
    EXPECT_EQ(l[0].historico, SaldoAnteriorPeriodo);
    EXPECT_EQ(l[0].valor, dec("130"));
    EXPECT_EQ(l[1].historico, QStringLiteral("PAGAMENTO"));
    EXPECT_EQ(l[1].saldoA, dec("130"));
    EXPECT_EQ(l[1].saldoM, dec("110"));
    EXPECT_EQ(l[1].tipo, QStringLiteral("CREDITO"));
    EXPECT_EQ(l[1].documento, QString());
    EXPECT_EQ(l[1].mov, QStringLiteral("00000002"));
    EXPECT_EQ(l[2].saldoA, dec("110"));
    EXPECT_EQ(l[2].saldoM, dec("155.5"));
    EXPECT_EQ(l[3].historico, SaldoDevedorAtual);
    EXPECT_EQ(l[3].valor, dec("155.5"));

    // Nothing before the period: the opening balance is 0 and the window leaves it out.
    const auto janela = lerExtrato(*db, Extrato::SqlJanela, Ana, Hoje.addDays(-500), Hoje);
    // Three movements and the closing line. The first movement still opens at 100, since that
    // amount was written straight to the customer and has no movement behind it.
    ASSERT_EQ(janela.size(), 4u);
    EXPECT_EQ(janela[0].historico, QStringLiteral("COMPRA A PRAZO"));
    EXPECT_EQ(janela[0].saldoA, dec("100"));
}

// Bruno: a sale of 300.00 in three instalments; a receipt of one with 1.30 off; a receipt of
// several that left 50.00 open on one of them; a reversed receipt.
TEST_F(ContaCorrente, ExtratoDoCrediario)
{
    executar(QStringLiteral("INSERT INTO TBVENDAS (COD, DATA, CLIENTE) VALUES ('00000100', '2024-02-01', '00000002')"));
    for (const char *cod : {"00000021", "00000022", "00000023"})
        executar(QStringLiteral("INSERT INTO TBCREDIARIO (COD, CLIENTE, DATA, HORA, VALOR, VALORPRINCIPAL, VENCIMENTO, "
                                "NUMERODOC, PAGO) VALUES ('%1', '00000002', '2024-02-01', '10:00', 100, 100, "
                                "'2024-03-01', '00000100', 'N')")
                     .arg(QString::fromLatin1(cod)));
    // VALOR is what is still open on an instalment, so a paid one drops to 0 while VALORPRINCIPAL
    // keeps the original 100. The third instalment is left with 50 open and marked as partly paid.
    executar(QStringLiteral("UPDATE TBCREDIARIO SET PAGO = 'S', VALOR = 0 WHERE COD IN ('00000021', '00000022')"));
    executar(QStringLiteral("UPDATE TBCREDIARIO SET VALOR = 50, PARCIAL = 'S', DATAPAGAMENTO = '2024-03-10' "
                            "WHERE COD = '00000023'"));
    // Adds one receipt header. The number is filled in first and takes %1; the six texts then go
    // into %2 to %7 in a single call. Which instalments a receipt covers is stored apart, in
    // TBRECIBOSDET.
    auto recibo = [&](int id, const char *cod, const char *data, const char *valor, const char *total,
                      const char *desconto, const char *multiplo) {
        executar(QStringLiteral("INSERT INTO TBRECIBOS (ID, COD, DATA, HORA, VALOR, TOTAL, DESCONTO, CLIENTE, MULTIPLO) "
                                "VALUES (%1, '%2', '%3', '11:00', %4, %5, %6, '00000002', '%7')")
                     .arg(id)
                     .arg(QString::fromLatin1(cod), QString::fromLatin1(data), QString::fromLatin1(valor),
                          QString::fromLatin1(total), QString::fromLatin1(desconto), QString::fromLatin1(multiplo)));
    };
    recibo(7, "00000701", "2024-03-01", "100", "100", "1.30", "N");
    executar(QStringLiteral("INSERT INTO TBRECIBOSDET (RECIBO, DOC, VALORPAGO, RESTANTE) VALUES ('00000701', '00000021', 98.70, 0)"));
    // MULTIPLO = 'S' marks a receipt for several instalments: its 150 is split by the two detail
    // rows into 100 that settles one and 50 that leaves 50 on the other.
    recibo(8, "00000702", "2024-03-10", "150", "150", "0", "S");
    executar(QStringLiteral("INSERT INTO TBRECIBOSDET (RECIBO, DOC, VALORPAGO, RESTANTE) VALUES ('00000702', '00000022', 100, 0)"));
    executar(QStringLiteral("INSERT INTO TBRECIBOSDET (RECIBO, DOC, VALORPAGO, RESTANTE) VALUES ('00000702', '00000023', 50, 50)"));
    recibo(9, "00000703", "2024-03-12", "40", "40", "0", "N");
    // The reversal is recorded in its own table, while the receipt row for 00000703 stays as it
    // was. The statement must leave that receipt out because of this row.
    executar(QStringLiteral("INSERT INTO TBCREDIARIO_EST (COD, RECIBO, CLIENTE, ESTORNADA) VALUES ('00000023', '00000703', '00000002', 'S')"));

    const auto l = lerExtrato(*db, Extrato::SqlRelatorio, Bruno, Hoje.addDays(-160), Hoje);
    QStringList historicos;
    for (const auto &x : l)
        historicos << x.historico;
    // The three instalments appear as one purchase line, the partly paid one adds a rest line
    // after its receipt, and the reversed receipt is absent. With nothing before the period there
    // is no opening line either.
    EXPECT_EQ(historicos, (QStringList{"COMPRA EM CREDIARIO", "RECEBIMENTO 00000701", "RECEBIMENTO 00000702",
                                       LinhaRestante, SaldoDevedorAtual}));
    ASSERT_EQ(l.size(), 5u);
    EXPECT_EQ(l[0].valor, dec("300"));
    EXPECT_EQ(l[0].venda, QStringLiteral("S"));
    EXPECT_EQ(l[0].documento, QStringLiteral("00000100"));
    EXPECT_EQ(l[0].tipo, QStringLiteral("DEBITO"));
    EXPECT_EQ(l[1].valor, dec("98.7"));     // the money taken: 1.30 off
    // The document shown for a receipt is its numeric ID, 7, while the history text carries the
    // code 00000701.
    EXPECT_EQ(l[1].documento, QStringLiteral("7"));
    EXPECT_EQ(l[1].tipo, QStringLiteral("CREDITO"));
    // 300 - 100 = 200: the discount counts as settled, so the balance falls by the full instalment
    // although the line shows 98.70 received.
    EXPECT_EQ(l[1].saldoM, dec("200"));
    EXPECT_EQ(l[2].documento, QStringLiteral("8"));
    EXPECT_EQ(l[3].valor, dec("50"));
    EXPECT_EQ(l[3].documento, QString());
    EXPECT_EQ(l[4].valor, dec("50"));       // what is open

    // The rests of the last 30 days: the instalment paid in part.
    EXPECT_EQ(valor("SELECT NOME || '|' || DATA || '|' || RESTO FROM PC_RESTOS('2024-02-14', '2024-03-15')"),
              QStringLiteral("BRUNO|2024-03-10|50.000"));
}

TEST_F(ContaCorrente, ExtratoEmTexto)
{
    executar(QStringLiteral("UPDATE TBOPCOES SET CAB4 = NULL WHERE CAIXA = '001'"));
    // Written by hand to reach the odd cases of the layout: an opening line, a normal credit, a
    // rest line with a thousands value and no type, and a closing line with neither date nor
    // amount.
    const std::vector<LinhaExtrato> linhas = {
        {Hoje.addDays(-160), SaldoAnteriorPeriodo, dec("0"), dec("130"), dec("130"), {}, {}, {}, {}},
        {Hoje.addDays(-10), QStringLiteral("PAGAMENTO"), dec("130"), dec("20"), dec("110"), QStringLiteral("CREDITO"), {}, {}, {}},
        {Hoje, LinhaRestante, {}, dec("1234.5"), {}, {}, {}, {}, {}},
        {std::nullopt, SaldoDevedorAtual, {}, std::nullopt, {}, {}, {}, {}, {}},
    };
    // The last argument repeats Hoje, a fixed day, so the bytes come out the same on every run and
    // can be compared with a stored file.
    const ImpressoraTexto p = extratoTexto(lerCabecalhoExtrato(*db, QStringLiteral("001")), QStringLiteral("ANA MARIA"),
                                           Hoje.addDays(-160), Hoje, linhas, Hoje);
    QFile golden(QStringLiteral(CORVANTEL_FONTES_DIR "/tests/credit/dados/extrato_cc.prt"));
    // Any value of this variable, even an empty one, rewrites the expected file from the current
    // output. The comparison that follows then passes by construction, so the change in the file
    // has to be read by hand before it is kept.
    if (qEnvironmentVariableIsSet("CORVANTEL_GRAVAR_GOLDEN")) {
        ASSERT_TRUE(golden.open(QIODevice::WriteOnly));
        golden.write(p.bytes());
        golden.close();
    }
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
    EXPECT_EQ(p.bytes(), golden.readAll());
    EXPECT_EQ(linhaExtratoTexto(linhas[1]), QStringLiteral("05/03/2024 PAGAMENTO                     20,00 C"));
    // 0x0C is the form feed: the text must not eject a page by itself.
    EXPECT_EQ(p.bytes().count('\x0c'), 0);
}

TEST_F(ContaCorrente, JanelaDoExtrato)
{
    postar(*db, Ana, "5", QStringLiteral("00000001"), Hoje.addDays(-200));
    postar(*db, Ana, "30", QStringLiteral("00000001"), Hoje.addDays(-10));
    // The entry screen refuses a zero value, so this row can only be made through the gateway. The
    // balance runs 100, 105, 135, 135, 115 over the four postings.
    postar(*db, Ana, "0", QStringLiteral("00000002"), Hoje.addDays(-5));
    postar(*db, Ana, "20", QStringLiteral("00000002"), Hoje.addDays(-2));
    Mensagens mensagens(pontoMostrarMensagem);
    mensagens.semprePadrao(mrCancelar);

    TfrmExtratoCC j(*db, QStringLiteral("001"));
    // The code is given before the window is shown, as showing it loads the statement. The short
    // form also checks that it is padded.
    j.CodCliente = QStringLiteral("1");
    j.show();
    EXPECT_EQ(j.Edit1->text(), Ana);
    EXPECT_EQ(j.edNome->text(), QStringLiteral("ANA MARIA"));
    EXPECT_EQ(j.dtIni->date(), Hoje.addDays(-160));
    // Opening balance, two movements (the 0.00 one hidden), current balance.
    ASSERT_EQ(j.qrExtrato->rowCount(), 4);
    j.RxDBGrid1->resize(800, 300);
    capturar(j, QStringLiteral("extrato_cc.png"));
    // The last row is the current balance, and the model marks it by returning a bold font.
    EXPECT_EQ(j.qrExtrato->index(3, j.qrExtrato->coluna(QStringLiteral("HISTORICO"))).data(Qt::FontRole).value<QFont>().bold(),
              true);

    // "Detalhes..." on a movement that is no sale.
    j.RxDBGrid1->setCurrentIndex(j.qrExtrato->index(1, 0));
    j.BitBtn4->click();
    EXPECT_EQ(mensagensDaConta(mensagens).value(0), QStringLiteral("Não é um movimento de venda"));

    // The page report prints the hidden 0.00 line too.
    std::shared_ptr<const rel::Documento> documento;
    {
        RoteiroModal previa(pontoVisualizarRelatorio);
        previa.responderCom([&](const auto &c) {
            documento = std::get<0>(c);
            return 0;
        });
        j.BitBtn2->click();
    }
    ASSERT_TRUE(documento);
    capturar(*documento, QStringLiteral("extrato_cc.pdf"));
    const QString pagina = documento->pagina(0).textos().join(u'\n');
    EXPECT_TRUE(pagina.contains(QStringLiteral("CLIENTE: 00000001 - ANA MARIA")));
    EXPECT_TRUE(pagina.contains(QStringLiteral("MOVIMENTO ENTRE OS DIAS: 07/10/2023 E 15/03/2024")));
    // One PAGAMENTO of 0,00 and one of 20,00, where the grid shows only the second: the printed
    // statement does not follow the rows on screen.
    EXPECT_EQ(pagina.count(QStringLiteral("PAGAMENTO")), 2);

    // With the coupon option the text statement is sent instead.
    executar(QStringLiteral("UPDATE TBOPCOESGERAIS SET EXTRATOCUPON = 'S'"));
    QByteArray enviado;
    // The hook is shared by all windows of this class and refers to a local here, so it is set
    // back to sending to the printer queue further down, as soon as the last print is done.
    TfrmExtratoCC::enviarTexto = [&](const ImpressoraTexto &p) { enviado = p.bytes(); };
    TfrmExtratoCC cupom(*db, QStringLiteral("001"));
    cupom.CodCliente = Ana;
    cupom.show();
    cupom.BitBtn2->click();
    EXPECT_TRUE(enviado.contains("EXTRATO DE CONTA"));
    EXPECT_TRUE(enviado.contains("ANA MARIA"));

    // A short period: three lines print nothing. F12 starts the older program with the code.
    enviado.clear();
    cupom.dtIni->setDate(Hoje.addDays(-3));
    // setDate does not raise this signal, as it stands for a user finishing the edit, and the
    // window reloads on it. Three days back leaves the opening balance of 135, the credit of 20
    // and the closing line.
    emit cupom.dtIni->editingFinished();
    EXPECT_EQ(cupom.qrExtrato->rowCount(), 3);
    cupom.BitBtn2->click();
    TfrmExtratoCC::enviarTexto = [](const ImpressoraTexto &p) { p.enviarParaFila(); };
    EXPECT_TRUE(enviado.isEmpty());
    EXPECT_EQ(mensagensDaConta(mensagens).last(), QStringLiteral("Não existe informações a serem impressas"));
    QStringList lancado;
    // Keeps the launcher it replaces so that it can be put back. Returning false reports that
    // nothing was started; the test needs only the program and its arguments.
    auto anterior = ExecutarShell::substituirLancador([&](const QString &programa, const QStringList &parametros) {
        lancado = QStringList{programa} + parametros;
        return false;
    });
    QTest::keyClick(&cupom, Qt::Key_F12);
    ExecutarShell::substituirLancador(anterior);
    ASSERT_FALSE(lancado.isEmpty());
    EXPECT_TRUE(lancado[0].endsWith(QStringLiteral("historico.Exe")));
    EXPECT_EQ(lancado.mid(1), QStringList{Ana});
}

// The console's F12: the statement of its customer, then the console reloads him.
TEST_F(ContaCorrente, ConsoleAbreOExtrato)
{
    apoio::inserirParcela(*db, QStringLiteral("00000031"), Bruno, "80.00", Hoje.addDays(5));
    auto console = std::make_unique<TfrmConsultaCrediario>(*db, QStringLiteral("001"), QStringLiteral("00000007"));
    {
        RoteiroModal pesquisa(pontoPesquisarCliente);
        // Opening the console asks for a customer first, so the pick list answers with the fields
        // of a chosen row. The script ends with the block, before the F12 part.
        pesquisa.responder(QVariantHash{{QStringLiteral("COD"), Bruno}, {QStringLiteral("NOME"), QStringLiteral("BRUNO")},
                                        {QStringLiteral("ENDERECO"), QString()}});
        ASSERT_TRUE(console->abrir());
    }
    QString mostrado;
    RoteiroModal janelas(pontoExibirModal);
    // The statement window is seen only during this call, so its customer code is copied out at
    // once. Returning 0 ends the modal call without showing anything.
    janelas.responderCom([&](const auto &c) {
        auto *extrato = qobject_cast<TfrmExtratoCC *>(std::get<0>(c));
        if (extrato)
            mostrado = extrato->CodCliente;
        return 0;
    });
    QTest::keyClick(console.get(), Qt::Key_F12);
    EXPECT_EQ(mostrado, Bruno);
    // The console does not reload within the key press; it starts its timer, and that is what can
    // be checked here.
    EXPECT_TRUE(console->Timer1->isActive());
    EXPECT_EQ(janelaReceber(QStringLiteral("CONTA CORRENTE")), QStringLiteral("TfrmExtratoCC"));
}

TEST_F(ContaCorrente, HistoricoEResumo)
{
    TfrmHistMovimentacao h(*db);
    h.show();
    EXPECT_EQ(h.dtIni->date(), Hoje.addDays(-30));
    EXPECT_EQ(h.qrHistorico->rowCount(), 0);
    EXPECT_EQ(h.edTotal->text(), QString());

    // A credit and a debit of one operation code are summed whatever their type.
    postar(*db, Ana, "12.5", QStringLiteral("00000002"), Hoje.addDays(-3));
    // Turning the operation into a debit between the two postings gives one code a credit of 12.50
    // and a debit of 1000. The total expected is 1,012.50, a plain sum and not a net balance.
    executar(QStringLiteral("UPDATE TBCCOPERACAO SET TIPO = 'D' WHERE COD = '00000002'"));
    postar(*db, Bruno, "1000", QStringLiteral("00000002"), Hoje);
    // Belongs to another operation and must be left out by the filter; with it the total would be
    // 1.111,50.
    postar(*db, Ana, "99", QStringLiteral("00000001"), Hoje);
    h.DBLookupComboBox1->setCurrentIndex(h.DBLookupComboBox1->findData(QStringLiteral("00000002")));
    h.BitBtn3->click();
    EXPECT_EQ(h.operacaoEscolhida(), QStringLiteral("00000002"));
    ASSERT_EQ(h.qrHistorico->rowCount(), 2);
    EXPECT_EQ(h.qrHistorico->valor(1, QStringLiteral("NOME")).toString(), QStringLiteral("BRUNO"));
    EXPECT_EQ(h.edTotal->text(), QStringLiteral("1.012,50"));
    capturar(h, QStringLiteral("hist_movimentacao.png"));

    // Up to date at 30 days, late at 31, in neither without a credit.
    executar(QStringLiteral("INSERT INTO TBCLIENTES (COD, NOME, TIPO, SALDOCC, ULTMOVCRED) VALUES "
                            "('00000003', 'C', 'CONTA CORRENTE', 10, '2024-02-14')"));
    executar(QStringLiteral("INSERT INTO TBCLIENTES (COD, NOME, TIPO, SALDOCC, ULTMOVCRED) VALUES "
                            "('00000004', 'D', 'CONTA CORRENTE', 200, '2024-02-13')"));
    executar(QStringLiteral("INSERT INTO TBCLIENTES (COD, NOME, TIPO, SALDOCC) VALUES ('00000005', 'E', 'CONTA CORRENTE', 3000)"));
    // Takes Ana out of the sums, as her earlier postings would otherwise add to them.
    executar(QStringLiteral("UPDATE TBCLIENTES SET ULTMOVCRED = NULL, SALDOCC = 0 WHERE COD = '00000001'"));
    const ResumoCC r = lerResumoCC(*db, Hoje);
    // 10 + 200 + 3000 = 3210. Bruno's posting of 1000 is not counted, as he is not a
    // current-account customer. The 3000 has no credit date, so it is in this total but in neither
    // of the two below.
    EXPECT_EQ(r.aReceber, dec("3210"));
    EXPECT_EQ(r.semAtraso, dec("10"));
    EXPECT_EQ(r.emAtraso, dec("200"));
    EXPECT_FALSE(r.restos);
    TfrmResumoCC resumo(*db);
    resumo.show();
    EXPECT_EQ(resumo.lbAReceber->text(), QStringLiteral("R$ 3.210,00"));
    capturar(resumo, QStringLiteral("resumo_cc.png"));
}

// The button to the operation-type register applies the register's menu rule (levels below 2):
// a level-3 user is refused as the menu would refuse them, a level-1 user gets the register.
TEST_F(ContaCorrente, BotaoDeOperacoesSegueARegraDoMenu)
{
    auto j = std::make_unique<TfrmCadMovimentoCC>(*db, QStringLiteral("001"));
    // A form that opens with an entry under way is first brought out of it, with Yes ready in case
    // it asks, so that the button is tried from the resting state.
    if (j->entrando()) {
        Mensagens sim(pontoMostrarMensagem);
        sim.responder(mrSim);
        j->btCancelarClick();
    }
    ASSERT_TRUE(j->SpeedButton1->isEnabled());
    QStringList abertas;
    RoteiroModal janelas(pontoExibirModal);
    janelas.semprePadrao(0);
    // Records the class of the window about to be shown and returns at once, so the register
    // itself does not appear.
    janelas.responderCom([&](const auto &c) {
        abertas << QString::fromLatin1(std::get<0>(c)->metaObject()->className());
        return 0;
    });
    Mensagens mensagens(pontoMostrarMensagem);
    mensagens.semprePadrao(mrOk);
    // The access level is global and seen by other tests, so the current value is kept and put
    // back after the two clicks.
    const int nivel = NivelAcesso;
    NivelAcesso = 3;
    j->SpeedButton1Click();
    EXPECT_TRUE(abertas.isEmpty());
    ASSERT_EQ(mensagens.chamadas().size(), 1u);
    EXPECT_EQ(std::get<0>(mensagens.ultima()), QStringLiteral("Acesso não permitido"));
    EXPECT_EQ(std::get<2>(mensagens.ultima()), QStringLiteral("Requer senha ADM"));
    NivelAcesso = 1;
    j->SpeedButton1Click();
    NivelAcesso = nivel;
    // A single name in the list covers both halves: the refused click opened nothing and the
    // permitted one opened the register.
    EXPECT_EQ(abertas, QStringList{QStringLiteral("TfrmCadCCOperacoes")});
}
