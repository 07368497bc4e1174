/*
 * Tests the collection, reversal and letter windows together with the reports they print, checking
 * both what they show and what they leave in the tables. Each database test inserts instalments
 * dated relative to today, scripts the answers for messages, customer picks, supervisor requests
 * and report previews, then drives a window by keys or by calling its handlers. Answers are queued
 * before the action that asks for them. The collection control window fills TBCOBRANCA, and the
 * instalment letter takes its customers from that same table. Report content is checked through
 * the texts of the laid-out pages, so no printer is involved.
 */
#include "ApoioRecebimento.h"
#include "credit/untCadCartas.h"
#include "credit/untContCobranca.h"
#include "credit/untEmCobranca.h"
#include "credit/untEstornaCred.h"
#include "credit/untManutencaoCred.h"
#include "credit/untRelCartaCobranca.h"
#include "credit/untRelTelCobranca.h"
#include "credit/GradeCobranca.h"
#include "platform/relatorio/Exportacao.h"
#include "shell/GradeSombreada.h"
#include "shell/regras/Usuarios.h"
#include "shell/untAutoriza.h"
#include "shell/untMenu.h"
#include "shell/untPesCli.h"
#include "shell/untRelatorioBase.h"
#include "shell/untRotinas.h"
#include "support/BancoTeste.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QStatusBar>
#include <QTest>

namespace {

using apoio::Ana;
using apoio::Bruno;

// Fetches the remaining rows before counting, so the loop covers the whole result. Trimming keeps
// padding in the stored values from breaking the comparisons.
QStringList coluna(ModeloConsulta &m, const char *campo)
{
    m.buscarTudo();
    QStringList r;
    for (int i = 0; i < m.rowCount(); ++i)
        r << m.valor(i, QString::fromLatin1(campo)).toString().trimmed();
    return r;
}

// Every text of every page of a laid-out report; a PDF next to it when CORVANTEL_CAPTURA_DIR is set.
std::vector<QStringList> paginas(TfrmRelatorioBase &r, const QString &nome = {})
{
    auto doc = r.documento();
    if (const QString pasta = qEnvironmentVariable("CORVANTEL_CAPTURA_DIR"); !pasta.isEmpty() && !nome.isEmpty())
        rel::exportar(*doc, rel::FormatoExportacao::Pdf, pasta + QLatin1Char('/') + nome);
    std::vector<QStringList> p;
    for (int i = 0; i < doc->paginas(); ++i)
        p.push_back(doc->pagina(i).textos());
    return p;
}

} // namespace

// Fixture that adds the shared base data to the test database. Due dates are offsets from hoje
// while some statements use CURRENT_DATE, so the machine and the database must agree on the day.
class JanelasCobranca : public BancoTeste {
protected:
    void SetUp() override
    {
        // The base class comes first because prepararBase works on the db it sets up.
        BancoTeste::SetUp();
        apoio::prepararBase(*db);
        hoje = QDate::currentDate(); // the procedures value at the database's date
    }
    QDate hoje;
};

TEST_F(JanelasCobranca, ControleListaEsvaziaEAcrescentaSemRepetir)
{
    // A row left over from earlier use, which FormShow has to delete.
    executar(QStringLiteral("INSERT INTO TBCOBRANCA (COD, CLIENTE) VALUES ('00000001', '00000002')"));
    apoio::inserirParcela(*db, QStringLiteral("00000010"), Ana, "100.00", hoje.addDays(-70));
    apoio::inserirParcela(*db, QStringLiteral("00000011"), Ana, "100.00", hoje.addDays(-80));
    apoio::inserirParcela(*db, QStringLiteral("00000012"), Bruno, "40.00", hoje.addDays(-60));
    // This row at 91 days and the next at 59 lie one day outside the limits, so an off-by-one at
    // either end would bring one of them into the list.
    apoio::inserirParcela(*db, QStringLiteral("00000013"), Bruno, "40.00", hoje.addDays(-91));
    apoio::inserirParcela(*db, QStringLiteral("00000014"), Bruno, "40.00", hoje.addDays(-59));

    TfrmContCobranca j(*db, QStringLiteral("001"));
    j.FormShow();
    EXPECT_EQ(valor(QStringLiteral("select count(*) from TBCOBRANCA")), QStringLiteral("0"));
    // 60 to 90 days late, both ends in, by due date.
    EXPECT_EQ(coluna(*j.qrPadrao, "CD"),
              (QStringList{QStringLiteral("00000011"), QStringLiteral("00000010"), QStringLiteral("00000012")}));
    // data() gives the text for display, "80 Dias", where valor() gives the field's value.
    EXPECT_EQ(j.qrPadrao->data(j.qrPadrao->index(0, j.qrPadrao->coluna(QStringLiteral("ATS")))).toString(),
              QStringLiteral("80 Dias"));

    // Row 1 is Ana's 00000010. Adding it twice must leave one entry; a repeat would make LIST
    // return her code twice, joined by a comma.
    j.DBGrid1->setCurrentIndex(j.qrPadrao->index(1, 0));
    j.SpeedButton3Click();
    j.SpeedButton3Click();
    EXPECT_EQ(valor(QStringLiteral("select list(CLIENTE) from TBCOBRANCA")), Ana);
    // F6 adds the customers of all the listed rows. The three rows belong to Ana and Bruno, and
    // Ana is already in, so the total is 2 rather than 4.
    QTest::keyClick(&j, Qt::Key_F6);
    EXPECT_EQ(valor(QStringLiteral("select count(*) from TBCOBRANCA")), QStringLiteral("2"));

    // "Atraso" twice: the most overdue first.
    const int ats = j.qrPadrao->coluna(QStringLiteral("ATS"));
    // The first click sorts ascending and the second turns it to descending, which puts the 80-day
    // row on top.
    j.ordenacao->clicar(ats);
    j.ordenacao->clicar(ats);
    EXPECT_EQ(coluna(*j.qrPadrao, "CD").first(), QStringLiteral("00000011"));
    EXPECT_TRUE(j.qrPadrao->sql().endsWith(QLatin1String("ORDER BY ATS DESC")));

    // A start above the end is not swapped: no delay is both at least 90 and at most 60, so the
    // list is empty.
    j.spI->setValue(90);
    j.spF->setValue(60);
    j.btAplicarClick();
    EXPECT_EQ(j.qrPadrao->rowCount(), 0);

    // One customer.
    j.spI->setValue(1);
    j.spF->setValue(100);
    // With limits 1 to 100 all five instalments qualify, and Bruno owns three of them (60, 91 and
    // 59 days). F3 queries with the new limits without a btAplicarClick in between.
    RoteiroModal<EscolhaPesquisa()> pick(pontoPesquisarCliente);
    pick.responder(QVariantHash{{QStringLiteral("COD"), Bruno}});
    QTest::keyClick(&j, Qt::Key_F3);
    EXPECT_EQ(coluna(*j.qrPadrao, "CLT"), (QStringList{Bruno, Bruno, Bruno}));
    // F2 drops the customer but keeps the limits, so Ana's two rows return and the count is 5.
    QTest::keyClick(&j, Qt::Key_F2);
    EXPECT_EQ(j.qrPadrao->rowCount(), 5);

    // Reopened: the list is empty again.
    TfrmContCobranca outra(*db, QStringLiteral("001"));
    // The first window is still open here. TBCOBRANCA is shared, so showing a second window also
    // discards the two entries the first one added.
    outra.FormShow();
    EXPECT_EQ(valor(QStringLiteral("select count(*) from TBCOBRANCA")), QStringLiteral("0"));
    apoio::capturar(j, QStringLiteral("contcobranca.png"));
}

TEST_F(JanelasCobranca, NegativarRecusaListadaEImprimeDepoisDoCommit)
{
    // The final "S" marks this instalment as already listed, which gives the red row and the
    // refusal below. At 70 days late it sorts ahead of the 65-day one.
    apoio::inserirParcela(*db, QStringLiteral("00000010"), Ana, "100.00", hoje.addDays(-70), QStringLiteral("S"));
    apoio::inserirParcela(*db, QStringLiteral("00000011"), Ana, "123.45", hoje.addDays(-65));
    TfrmContCobranca j(*db, QStringLiteral("001"));
    j.FormShow();
    ASSERT_EQ(coluna(*j.qrPadrao, "CD"), (QStringList{QStringLiteral("00000010"), QStringLiteral("00000011")}));
    EXPECT_EQ(j.qrPadrao->data(j.qrPadrao->index(0, 0), Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));

    RoteiroModal mensagens(pontoMostrarMensagem);
    // Only one answer is queued and one call is expected: a listed instalment gets the notice and
    // no confirmation question.
    mensagens.responder(mrOk);
    j.DBGrid1->setCurrentIndex(j.qrPadrao->index(0, 0));
    j.SpeedButton2Click();
    ASSERT_EQ(mensagens.chamadas().size(), 1u);
    EXPECT_EQ(std::get<0>(mensagens.ultima()), QStringLiteral("Esta conta já está negativada"));

    mensagens.responder(mrSim);
    RoteiroModal previa(pontoVisualizarRelatorio);
    QString naFicha;
    QStringList textos;
    // Runs while the preview is up, so naFicha holds what the table said at that moment. "S" there
    // shows that the listing was stored before the slip was shown; reading after the click could
    // not tell the two orders apart.
    previa.responderCom([&](const auto &c) {
        naFicha = valor(QStringLiteral("select NEGATIVADO from TBCREDIARIO where COD = '00000011'"));
        textos = std::get<0>(c)->pagina(0).textos();
        return 1;
    });
    j.DBGrid1->setCurrentIndex(j.qrPadrao->index(1, 0));
    j.SpeedButton2Click();
    EXPECT_EQ(std::get<0>(mensagens.ultima()), QStringLiteral("Negativar esta conta?"));
    EXPECT_EQ(naFicha, QStringLiteral("S"));
    EXPECT_TRUE(textos.contains(QStringLiteral("CONTRATO: 00000011")));
    EXPECT_TRUE(textos.contains(QStringLiteral("VENC.: ") + hoje.addDays(-65).toString(QStringLiteral("dd/MM/yyyy"))));
    // The amount 123.45 is printed with a decimal comma and with padding before it, and contains()
    // on a string list needs the exact text, spaces included.
    EXPECT_TRUE(textos.contains(QStringLiteral("VALOR:   123,45")));
    // The list shows it listed now.
    EXPECT_EQ(j.qrPadrao->valor(1, QStringLiteral("STATUS")).toString(), QStringLiteral("S"));

    // F5's button has no action.
    QTest::keyClick(&j, Qt::Key_F5);
    EXPECT_FALSE(j.btNegativarTodos->isEnabled());
}

TEST_F(JanelasCobranca, ListaDeClientesEListasDoMenu)
{
    executar(QStringLiteral("UPDATE TBCLIENTES SET FONE = '1133334444', BAIRRO = 'CENTRO' WHERE COD = '00000001'"));
    // Delays of 70 and 61 days both fall within the window's starting limits, so both customers
    // reach the printed list.
    apoio::inserirParcela(*db, QStringLiteral("00000010"), Ana, "100.00", hoje.addDays(-70));
    apoio::inserirParcela(*db, QStringLiteral("00000011"), Bruno, "50.00", hoje.addDays(-61));
    TfrmContCobranca j(*db, QStringLiteral("001"));
    j.FormShow();
    RoteiroModal mensagens(pontoMostrarMensagem);
    // "Yes" answers the question about addresses, which is why the address label is expected on
    // the page.
    mensagens.responder(mrSim);
    RoteiroModal previa(pontoVisualizarRelatorio);
    QStringList textos;
    previa.responderCom([&](const auto &c) {
        textos = std::get<0>(c)->pagina(0).textos();
        return 1;
    });
    j.btImprimirListaClick();
    EXPECT_EQ(std::get<0>(mensagens.ultima()), QStringLiteral("Imprimir endereços?"));
    EXPECT_TRUE(textos.contains(QStringLiteral("RELATÓRIO DE CLIENTES PARA COBRANÇA")));
    EXPECT_TRUE(textos.contains(QStringLiteral("Endereço: ")));
    EXPECT_LT(textos.indexOf(QStringLiteral("ANA MARIA")), textos.indexOf(QStringLiteral("BRUNO")));

    TfrmRelTelCobrancaEnd tel(*db, QStringLiteral("001"));
    // The report gets its query by name from the caller and runs it at abrir, so the SQL has to be
    // set first.
    tel.definirSql(QStringLiteral("qrPadrao"), QStringLiteral("select * from PCDEVEDORESTOTAL\norder by BAIRRO, ENDERECO"));
    tel.abrir(QStringLiteral("qrPadrao"));
    const auto p = paginas(tel, QStringLiteral("reltelcobrancaend.pdf"));
    ASSERT_EQ(p.size(), 1u);
    // The principal is the sum of both instalments, 100.00 + 50.00. The page number and the page
    // total are separate texts, hence two entries.
    for (const char *t : {"RELATÓRIO GERAL DE CLIENTES E CONTAS ATRASADAS", "PAG.: 1", "DE     1", "1133334444",
                          "ENDEREÇO: ", "Principal: 150,00"})
        EXPECT_TRUE(p[0].contains(QString::fromUtf8(t))) << t << "\n" << p[0].join(u'|').toStdString();

    TfrmRelCobrancaPeriodo per(*db, QStringLiteral("001"));
    per.definirSql(QStringLiteral("qrPadrao"), QStringLiteral("select * from PCDEVEDORESPERIODO(:DI,:DF)\norder by BAIRRO, ENDERECO"));
    // Starting 65 days back leaves out Ana's instalment, due 70 days ago, and keeps Bruno's, due
    // 61 days ago. Both parameters must be set before abrir.
    per.definirParametro(QStringLiteral("qrPadrao"), QStringLiteral("DI"), hoje.addDays(-65));
    per.definirParametro(QStringLiteral("qrPadrao"), QStringLiteral("DF"), hoje);
    // The placeholder shows that the label is printed as given and is not worked out from DI and
    // DF.
    per.definirTexto(QStringLiteral("lbPeriodo"), QStringLiteral("PERÍODO: x - y"));
    per.abrir(QStringLiteral("qrPadrao"));
    const auto pp = paginas(per, QStringLiteral("relcobrancaperiodo.pdf"));
    ASSERT_EQ(pp.size(), 1u);
    EXPECT_TRUE(pp[0].contains(QStringLiteral("RELAÇÃO DE CONTAS VENCIDAS POR PERÍODO")));
    EXPECT_TRUE(pp[0].contains(QStringLiteral("PERÍODO: x - y")));
    EXPECT_TRUE(pp[0].contains(QStringLiteral("BRUNO")));
    EXPECT_FALSE(pp[0].contains(QStringLiteral("ANA MARIA")));
}

TEST_F(JanelasCobranca, EstornoPorCodigo)
{
    apoio::inserirParcela(*db, QStringLiteral("00002202"), Ana, "120.00", hoje.addDays(-5));
    // Turns the open instalment into a paid one, the state a reversal starts from. The delay and
    // rate are stored values: the window must show 3 days although the due date is 5 days back.
    executar(QStringLiteral("UPDATE TBCREDIARIO SET PAGO = 'S', VALORPAGO = 120, ATRAZO = 3, JUROS = 0.33 WHERE COD = '00002202'"));
    TfrmEstornaCred j(*db, QStringLiteral("001"), QStringLiteral("00000007"));
    EXPECT_FALSE(j.btRecebe->isEnabled());
    // The code may be typed short: Return pads it to eight digits, searches, and enables the
    // reversal button once the instalment is found.
    j.Edit4->setText(QStringLiteral("2202"));
    QTest::keyClick(j.Edit4, Qt::Key_Return);
    EXPECT_EQ(j.Edit4->text(), QStringLiteral("00002202"));
    EXPECT_TRUE(j.btRecebe->isEnabled());
    EXPECT_EQ(j.edValorPago->text(), QStringLiteral("R$ 120,00"));
    // The delay is padded to four digits, so 3 becomes "0003 Dias".
    EXPECT_EQ(j.edAtrazo->text(), QStringLiteral("0003 Dias"));
    EXPECT_EQ(j.edJuros->text(), QStringLiteral("0,33%"));
    apoio::capturar(j, QStringLiteral("estornacred.png"));

    // A failed search leaves nothing to reverse.
    RoteiroModal mensagens(pontoMostrarMensagem);
    mensagens.responder(mrOk);
    // Code 9 does not exist. The earlier result has to be cleared as well, or the button would
    // still act on 00002202.
    j.Edit4->setText(QStringLiteral("9"));
    j.SpeedButton1Click();
    EXPECT_EQ(std::get<0>(mensagens.ultima()), QStringLiteral("Conta não encontrada"));
    EXPECT_FALSE(j.btRecebe->isEnabled());
    EXPECT_TRUE(j.edValorPago->text().isEmpty());

    // The failed search dropped the instalment, so it is looked up again before reversing.
    j.Edit4->setText(QStringLiteral("2202"));
    j.SpeedButton1Click();
    // Shown here so that the isVisible checks below can tell an open window from one closed by
    // Esc.
    j.show();
    mensagens.responder(mrSim);
    j.btRecebeClick();
    EXPECT_EQ(std::get<0>(mensagens.ultima()), QStringLiteral("Confirma o estorno da conta?"));
    // The reversal is entered in the cash table as a DEBITO for the amount paid. VALOR comes back
    // with three decimals, hence 120.000.
    EXPECT_EQ(valor(QStringLiteral("select DESCRICAO || ' ' || CONTA || ' ' || VALOR from TBCAIXA")),
              QStringLiteral("ESTORNO CNT - 00002202 DEBITO 120.000"));
    // The window says what it reversed and what left the cash box, and takes the next code.
    EXPECT_TRUE(j.isVisible());
    EXPECT_EQ(j.StatusBar1->currentMessage(), QStringLiteral("Conta 00002202 estornada: R$ 120,00 saíram do caixa em dinheiro"));
    EXPECT_TRUE(j.Edit4->text().isEmpty());
    EXPECT_FALSE(j.btRecebe->isEnabled());
    apoio::capturar(j, QStringLiteral("estornacred-estornada.png"));
    // Esc then closes without a question: nothing is left to give up.
    const size_t perguntas = mensagens.chamadas().size();
    // The count taken just before lets the last check show that Esc raised no further message.
    QTest::keyClick(j.Edit4, Qt::Key_Escape);
    EXPECT_FALSE(j.isVisible());
    EXPECT_EQ(mensagens.chamadas().size(), perguntas);
}

TEST_F(JanelasCobranca, ManutencaoEstornaALinhaSelecionada)
{
    {
        // The pick list cancelled: an empty list, F6 does nothing.
        RoteiroModal<EscolhaPesquisa()> pick(pontoPesquisarCliente);
        // nullopt stands for a cancelled pick. The enclosing block ends this script and its window
        // before the next pair is made for the same dialog point.
        pick.responder(std::nullopt);
        TfrmManutencaoCred j(*db, QStringLiteral("001"), QStringLiteral("00000007"));
        j.FormShow();
        EXPECT_EQ(j.qrContas->rowCount(), 0);
        QTest::keyClick(&j, Qt::Key_F6);
    }
    // Creates 00000011 to 00000013 with due dates 39, 38 and 37 days back and payments 1, 2 and 3
    // days back. Due dates and payment dates run in opposite directions, so a sort by payment
    // visibly reverses the rows.
    for (int i = 1; i <= 3; ++i) {
        const QString cod = QStringLiteral("0000001%1").arg(i);
        apoio::inserirParcela(*db, cod, Ana, "50.00", hoje.addDays(-40 + i));
        executar(QStringLiteral("UPDATE TBCREDIARIO SET PAGO = 'S', VALORPAGO = 50, DATAPAGAMENTO = CURRENT_DATE - %1 "
                                "WHERE COD = '%2'").arg(i).arg(cod));
    }
    RoteiroModal<EscolhaPesquisa()> pick(pontoPesquisarCliente);
    pick.responder(QVariantHash{{QStringLiteral("COD"), Ana}});
    TfrmManutencaoCred j(*db, QStringLiteral("001"), QStringLiteral("00000007"));
    j.FormShow();
    EXPECT_EQ(j.edNome->text(), QStringLiteral("ANA MARIA"));
    ASSERT_EQ(coluna(*j.qrContas, "COD"),
              (QStringList{QStringLiteral("00000011"), QStringLiteral("00000012"), QStringLiteral("00000013")}));
    apoio::capturar(j, QStringLiteral("manutencaocred.png"));

    RoteiroModal mensagens(pontoMostrarMensagem);
    mensagens.responder(mrSim);
    // Row 0 is 00000011, and the query below confirms that it is the one instalment set back to
    // unpaid.
    j.DBGrid1->setCurrentIndex(j.qrContas->index(0, 0));
    QTest::keyClick(&j, Qt::Key_F6);
    EXPECT_EQ(std::get<0>(mensagens.ultima()), QStringLiteral("Confirma o estorno da conta?"));
    EXPECT_EQ(valor(QStringLiteral("select list(COD) from TBCREDIARIO where PAGO = 'N'")), QStringLiteral("00000011"));
    // What was given back leaves this workstation's cash box, stamped with its user.
    EXPECT_EQ(valor(QStringLiteral("select list(CONTA || ' ' || VALOR || ' ' || \"USER\" || ' ' || DESCRICAO) from TBCAIXA")),
              QStringLiteral("DEBITO 50.000 00000007 ESTORNO CNT - ANA MARIA"));
    // A reversed instalment is no longer paid, so it leaves the list without the window being
    // reopened.
    EXPECT_EQ(coluna(*j.qrContas, "COD"), (QStringList{QStringLiteral("00000012"), QStringLiteral("00000013")}));
    // A title click sorts by its field, the plan line kept.
    j.ordenacao->clicar(j.qrContas->coluna(QStringLiteral("DATAPAGAMENTO")));
    EXPECT_EQ(coluna(*j.qrContas, "COD"), (QStringList{QStringLiteral("00000013"), QStringLiteral("00000012")}));
    // Firebird expects ORDER BY after the PLAN clause, so the sort has to be added at the very end
    // of the statement.
    EXPECT_TRUE(j.qrContas->sql().endsWith(QLatin1String("PLAN (TBCREDIARIO INDEX (IX_TBCREDIARIO_CLIENTE_PAG))\nORDER BY DATAPAGAMENTO")));

    // A period that is no date.
    mensagens.responder(mrOk);
    // February has no 31st. Besides the message, the old query must be closed so that rows from
    // the previous period do not stay on screen.
    j.Di->setText(QStringLiteral("31/02/2024"));
    j.btAplicarClick();
    EXPECT_EQ(std::get<2>(mensagens.ultima()), QStringLiteral("Datas Inválidas"));
    EXPECT_EQ(std::get<0>(mensagens.ultima()), QStringLiteral("Atenção"));
    EXPECT_FALSE(j.qrContas->aberto());
}

// From level 2 on, the reversal windows ask the supervisor first: refused, nothing is asked further
// and nothing leaves the cash box.
TEST_F(JanelasCobranca, EstornoAbaixoDoNivelPedeSupervisor)
{
    apoio::inserirParcela(*db, QStringLiteral("00002202"), Ana, "120.00", hoje.addDays(-5));
    executar(QStringLiteral("UPDATE TBCREDIARIO SET PAGO = 'S', VALORPAGO = 120, DATAPAGAMENTO = CURRENT_DATE - 1 "
                            "WHERE COD = '00002202'"));
    // NivelAcesso is a global that outlives the test, so it is put back to 0 below; otherwise
    // later tests would be asked for a supervisor too.
    NivelAcesso = 2;
    RoteiroModal supervisor(pontoPedirAutorizacao);
    RoteiroModal mensagens(pontoMostrarMensagem); // no answers: any question fails the test
    {
        TfrmEstornaCred j(*db, QStringLiteral("001"), QStringLiteral("00000007"));
        j.Edit4->setText(QStringLiteral("2202"));
        j.SpeedButton1Click();
        // One refusal is queued for each window, which gives the two supervisor calls counted at
        // the end.
        supervisor.responder(Autorizacao{2, std::nullopt});
        j.btRecebeClick();
    }
    {
        RoteiroModal<EscolhaPesquisa()> pick(pontoPesquisarCliente);
        pick.responder(QVariantHash{{QStringLiteral("COD"), Ana}});
        TfrmManutencaoCred j(*db, QStringLiteral("001"), QStringLiteral("00000007"));
        j.FormShow();
        ASSERT_EQ(j.qrContas->rowCount(), 1);
        j.DBGrid1->setCurrentIndex(j.qrContas->index(0, 0));
        supervisor.responder(Autorizacao{2, std::nullopt});
        j.btRecebeClick();
    }
    NivelAcesso = 0;
    EXPECT_EQ(supervisor.chamadas().size(), 2u);
    // No message at all means the authorization comes before "Confirma o estorno da conta?", not
    // after it.
    EXPECT_TRUE(mensagens.chamadas().empty());
    EXPECT_EQ(valor(QStringLiteral("select count(*) from TBCAIXA")), QStringLiteral("0"));
    EXPECT_EQ(valor(QStringLiteral("select PAGO from TBCREDIARIO where COD = '00002202'")), QStringLiteral("S"));
}

TEST_F(JanelasCobranca, CartasUmaPaginaPorClienteComOModeloComoGravado)
{
    // Braces, a blank line, leading spaces and quotes are what formatting or trimming would alter;
    // the letter must carry them unchanged.
    const QString modelo = QStringLiteral("Linha {um}\n\n  recuo e \"aspas\"");
    fb::Transacao t(*db);
    fb::Comando c(t, QStringLiteral("INSERT INTO TBCARTAS (COD, NOME, TEXTO) VALUES (:COD, :NOME, :TEXTO)"));
    for (const auto &[cod, nome, texto] : {std::tuple{"00000001", "ZETA", QStringLiteral("outra")},
                                           std::tuple{"00000002", "AVISO", modelo}}) {
        // One prepared statement serves both rows, so all three parameters are set again on each
        // turn. The text goes in as UTF-8 bytes.
        c.definir(QStringLiteral("COD"), QString::fromLatin1(cod));
        c.definir(QStringLiteral("NOME"), QString::fromLatin1(nome));
        c.definir(QStringLiteral("TEXTO"), texto.toUtf8());
        c.executar();
    }
    // Firebird hides uncommitted rows from other transactions, so the templates are committed
    // before the windows look for them.
    t.commit();
    // Instalment letters: the customers of the collection list with open instalments.
    apoio::inserirParcela(*db, QStringLiteral("00000010"), Ana, "100.00", hoje.addDays(-70));
    executar(QStringLiteral("INSERT INTO TBCOBRANCA (COD, CLIENTE) VALUES ('00000001', '00000001')"));
    TfrmRelCartaCobranca carta(*db, QStringLiteral("001"));
    // With no letter named, the first by name is taken: AVISO, although its code 00000002 comes
    // after ZETA's.
    carta.escolherCarta({});
    EXPECT_EQ(carta.textoCarta(), modelo);
    const auto p = paginas(carta, QStringLiteral("cartacobranca.pdf"));
    // Only Ana is in TBCOBRANCA, so one page is expected.
    ASSERT_EQ(p.size(), 1u);
    for (const QString &t : {QStringLiteral("Prezado Cliente, ANA MARIA"), modelo,
                             QStringLiteral("Obs.: Valores sem os juros. Serão cobrados juros de 0,33% ao dia."),
                             QStringLiteral("LOJA MODELO"), QStringLiteral("Dobre Aqui")})
        EXPECT_TRUE(p[0].contains(t)) << t.toStdString();

    // Current-account letters: balance owed and last credit in the period.
    executar(QStringLiteral("UPDATE TBCLIENTES SET SALDOCC = 10, ULTMOVCRED = CURRENT_DATE - 10"));
    // Carla owes nothing, so she stays out whatever the period. Dario owes 5 but his last credit
    // is 200 days old, so he appears only once the period reaches back that far.
    executar(QStringLiteral("INSERT INTO TBCLIENTES (COD, NOME, SALDOCC, ULTMOVCRED) VALUES ('00000003', 'CARLA', 0, CURRENT_DATE)"));
    executar(QStringLiteral("INSERT INTO TBCLIENTES (COD, NOME, SALDOCC, ULTMOVCRED) VALUES ('00000004', 'DARIO', 5, CURRENT_DATE - 200)"));
    TfrmEmCobranca janela(*db, QStringLiteral("001"));
    janela.FormShow();
    EXPECT_EQ(coluna(*janela.qrPadrao, "NOME"), (QStringList{QStringLiteral("ANA MARIA"), QStringLiteral("BRUNO")}));
    EXPECT_EQ(janela.cbCartas->itemText(0), QStringLiteral("AVISO"));
    // Changing the date queries again by itself. A start 5 days back excludes the credits of Ana
    // and Bruno, which are 10 days old.
    janela.dtInicial->setDate(hoje.addDays(-5));
    EXPECT_EQ(janela.qrPadrao->rowCount(), 0);
    // Going back 300 days brings Dario in beside Ana and Bruno, making three.
    janela.dtInicial->setDate(hoje.addDays(-300));
    EXPECT_EQ(janela.qrPadrao->rowCount(), 3);
    apoio::capturar(janela, QStringLiteral("emcobranca.png"));
    // Entry 1 is ZETA, whose text "outra" must turn up on the first page; three customers give
    // three pages.
    janela.cbCartas->setCurrentIndex(1);
    RoteiroModal previa(pontoVisualizarRelatorio);
    int paginasCarta = 0;
    QStringList primeira;
    previa.responderCom([&](const auto &c) {
        paginasCarta = std::get<0>(c)->paginas();
        primeira = std::get<0>(c)->pagina(0).textos();
        return 1;
    });
    janela.btEmitirClick();
    EXPECT_EQ(paginasCarta, 3);
    EXPECT_TRUE(primeira.contains(QStringLiteral("outra")));
}

TEST(NotaDaCarta, TaxaComoGravada)
{
    // Calls nota directly, without a database. The flag picks the wording, "N" for amounts without
    // interest and "S" for adjusted ones. A stored 0.33 is printed with a comma, while a null rate
    // gives "0.00" with a point.
    const struct {
        const char *comJuros;
        QVariant taxa;
        const char *nota;
    } casos[] = {
        {"N", QVariant::fromValue(*Decimal::deTexto(u"0.33")), "Obs.: Valores sem os juros. Serão cobrados juros de 0,33% ao dia."},
        {"S", QVariant::fromValue(*Decimal::deTexto(u"0.33")), "Obs.: Os valores são reajustados a uma taxa de 0,33% ao dia."},
        {"N", QVariant(), "Obs.: Valores sem os juros. Serão cobrados juros de 0.00% ao dia."},
    };
    for (const auto &c : casos)
        EXPECT_EQ(TfrmRelCartaCobranca::nota(QString::fromLatin1(c.comJuros), c.taxa), QString::fromUtf8(c.nota));
}

TEST_F(JanelasCobranca, CadastroDeCartasPedeONome)
{
    TfrmCadCartas j(*db);
    j.abrir();
    j.btNovoClick();
    j.edTexto->setPlainText(QStringLiteral("Texto {a}\nlinha 2"));
    RoteiroModal mensagens(pontoMostrarMensagem);
    mensagens.responder(mrOk);
    // Saving without a name stores nothing and keeps the typed text, so the second save needs only
    // the name.
    j.btGravarClick();
    EXPECT_EQ(std::get<0>(mensagens.ultima()), QStringLiteral("Informe o nome do Solicitante"));
    EXPECT_EQ(valor(QStringLiteral("select count(*) from TBCARTAS")), QStringLiteral("0"));
    // The quotes here and the braces in the text must reach the table unchanged, so neither value
    // may be pasted into SQL or treated as a format string.
    j.edNome->setText(QStringLiteral("Aviso 'um'"));
    mensagens.responder(mrSim);
    j.btGravarClick();
    EXPECT_EQ(valor(QStringLiteral("select COD || ' ' || NOME from TBCARTAS")), QStringLiteral("00000001 Aviso 'um'"));
    EXPECT_EQ(valor(QStringLiteral("select TEXTO from TBCARTAS")), QStringLiteral("Texto {a}\nlinha 2"));
    apoio::capturar(j, QStringLiteral("cadcartas.png"));
}
