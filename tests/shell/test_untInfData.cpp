/*
 * Tests the small windows of the shell: the prompts for a date, a period and a time, the waiting
 * window, the colour choice and the about box. Some tests answer a prompt through a RoteiroModal,
 * which hands out scripted replies in order without a real window; others show the window and send
 * it key events. The clock and the period prompt are shared between tests, so a test that fixes
 * the date releases it at its end. The about box is the one that needs a database.
 */
#include "platform/Ambiente.h"
#include "shell/regras/AtualizarBanco.h"
#include "shell/untAguarde.h"
#include "shell/untDados.h"
#include "shell/untInfData.h"
#include "shell/untRotinas.h"
#include "shell/untSelecionarCor.h"
#include "shell/untSobre.h"
#include "support/BancoTeste.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

TEST(InfData, DatasDigitadas)
{
    struct Caso { const char *texto; bool valida; };
    // The text must have the full dd/mm/yyyy shape and name a day that exists. 29/02/2024 passes
    // because 2024 is a leap year, 1/2/2024 fails for its missing zeros, and a mask left blank is
    // no date.
    const Caso casos[] = {
        {"29/02/2024", true}, {"31/02/2024", false}, {"99/99/9999", false}, {"  /  /    ", false},
        {"1/2/2024", false}, {"01/02/2024", true},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(converterData(QString::fromLatin1(c.texto)).has_value(), c.valida) << c.texto;
}

TEST(InfData, DataInvalidaDaAMensagemEPedidoCanceladoNada)
{
    RoteiroModal datas(pontoInfData);
    RoteiroModal mensagens(pontoMostrarMensagem);
    // A standing answer for the message box, so that the invalid date does not leave the test
    // waiting for a click.
    mensagens.semprePadrao(mrCancelar);
    // One reply for each of the three PedirData calls: an impossible date, a cancelled prompt and
    // a good date.
    datas.responder(QStringLiteral("31/02/2024")).responder(std::nullopt).responder(QStringLiteral("05/03/2024"));
    EXPECT_FALSE(PedirData());
    ASSERT_EQ(mensagens.chamadas().size(), 1u);
    EXPECT_EQ(std::get<0>(mensagens.ultima()), QStringLiteral("As datas digitadas não são datas válidas"));
    EXPECT_FALSE(PedirData());
    // Still one message: cancelling returns nothing and says nothing.
    EXPECT_EQ(mensagens.chamadas().size(), 1u);
    EXPECT_EQ(PedirData(), QDate(2024, 3, 5));

    RoteiroModal periodos(pontoInfPeriodo);
    // The start is valid in both replies; an invalid end alone is enough to refuse the whole
    // period.
    periodos.responder(TextosPeriodo{QStringLiteral("01/01/2024"), QStringLiteral("99/99/9999")})
        .responder(TextosPeriodo{QStringLiteral("01/01/2024"), QStringLiteral("31/01/2024")});
    EXPECT_FALSE(PedirPeriodo());
    const auto p = PedirPeriodo();
    ASSERT_TRUE(p);
    EXPECT_EQ(p->inicio, QDate(2024, 1, 1));
    EXPECT_EQ(p->fim, QDate(2024, 1, 31));
}

TEST(InfPeriodo, InicioGuardadoFimHojeEFocoAvanca)
{
    Ambiente::definirAgora(QDateTime(QDate(2026, 12, 12), QTime(10, 0)));
    // The same object is hidden and shown again further down, since the test is about what one
    // window keeps: the start date stays, while the end date becomes today's at each show.
    TFrmInfPeriodo janela;
    janela.show();
    janela.activateWindow();
    // hasFocus() is true only in an active window, so the focus check below depends on this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&janela));
    EXPECT_EQ(janela.MaskEdit2->text(), QStringLiteral("12/12/2026"));
    janela.MaskEdit1->setFocus();
    janela.MaskEdit1->setCursorPosition(0);
    // Only the digits are typed, as the mask supplies the slashes. The eighth one completes the
    // date and moves the focus on.
    QTest::keyClicks(janela.MaskEdit1, QStringLiteral("01022024"));
    EXPECT_EQ(janela.MaskEdit1->text(), QStringLiteral("01/02/2024"));
    EXPECT_TRUE(janela.MaskEdit2->hasFocus()); // no Tab needed
    janela.hide();
    Ambiente::definirAgora(QDateTime(QDate(2026, 12, 13), QTime(10, 0)));
    janela.show();
    EXPECT_EQ(janela.MaskEdit1->text(), QStringLiteral("01/02/2024"));
    EXPECT_EQ(janela.MaskEdit2->text(), QStringLiteral("13/12/2026"));
    Ambiente::definirAgora({});
}

namespace {
// Types `teclas` without any delay into whatever field has the focus, as a person typing fast
// does; "\t" is Tab, "\b" Shift+Tab, "\n" Enter.
void digitarNoFoco(const QString &teclas)
{
    for (const QChar c : teclas) {
        // Looked up again for each key, because a key can move the focus: after the eighth digit
        // of the start date the next one belongs to the end date.
        QWidget *foco = QApplication::focusWidget();
        // A fatal assertion leaves only this helper, which has to return void for it; the caller
        // goes on.
        ASSERT_TRUE(foco) << "nothing has the focus";
        if (c == u'\t')
            QTest::keyClick(foco, Qt::Key_Tab);
        else if (c == u'\b')
            QTest::keyClick(foco, Qt::Key_Backtab, Qt::ShiftModifier);
        else if (c == u'\n')
            QTest::keyClick(foco, Qt::Key_Return);
        else
            QTest::keyClick(foco, c.toLatin1());
    }
}

// Opens the real period prompt and types `teclas` as soon as it is up.
std::optional<TextosPeriodo> periodoDigitado(const QString &teclas)
{
    // infPeriodoJanela() does not return until its window closes, so the typing is queued
    // beforehand and runs from the event loop of that call. Every way out of this function has to
    // leave the window closed, or the test would hang.
    QTimer::singleShot(0, [teclas] {
        if (!QTest::qWaitForWindowActive(FrmInfPeriodo)) {
            FrmInfPeriodo->reject();
            return;
        }
        // With CORVANTEL_CAPTURA_DIR set, a picture of the window is saved before any key is
        // typed; its name carries the number of keys.
        if (const QString pasta = qEnvironmentVariable("CORVANTEL_CAPTURA_DIR"); !pasta.isEmpty())
            FrmInfPeriodo->grab().save(pasta + QStringLiteral("/periodo_%1.png").arg(teclas.size()));
        digitarNoFoco(teclas);
        if (FrmInfPeriodo->isVisible()) // the keys left it open: the test fails on what it returns
            FrmInfPeriodo->reject();
    });
    return infPeriodoJanela();
}
} // namespace

// A date typed over the one the prompt shows replaces it, field by field, however fast the keys
// come; a full start date moves on only once the user has typed it whole.
TEST(InfPeriodo, DatasDigitadasPorCimaDasAnteriores)
{
    Ambiente::definirAgora(QDateTime(QDate(2026, 12, 12), QTime(10, 0)));
    // Starts from a prompt without dates from earlier use; the same call at the end leaves none
    // behind.
    liberarPromptsDeData();
    struct Caso { const char *nome; const char *teclas; const char *de; const char *ate; };
    // The order of the rows matters, as the prompt remembers its start date: the 15/03/2024 typed
    // in the second row is what Tab leaves in place in the third. The end date is not remembered,
    // so the fourth row, which tabs past it, gets the fixed today, 12/12/2026.
    const Caso casos[] = {
        {"primeira vez", "01022024" "29022024\n", "01/02/2024", "29/02/2024"},
        {"por cima das duas", "15032024" "20032024\n", "15/03/2024", "20/03/2024"},
        {"Tab deixa o inicio", "\t31122024\n", "15/03/2024", "31/12/2024"},
        {"Shift+Tab volta ao inicio", "\t\b01012025\t\n", "01/01/2025", "12/12/2026"},
        {"meia data nao avanca", "0101\t05012025\n", "01/01/", "05/01/2025"},
    };
    for (const Caso &c : casos) {
        const auto r = periodoDigitado(QString::fromLatin1(c.teclas));
        ASSERT_TRUE(r) << c.nome;
        // The prompt returns the texts as typed, without checking them, so the half date of the
        // last row arrives as 01/01/.
        EXPECT_EQ(r->first, QString::fromLatin1(c.de)) << c.nome;
        EXPECT_EQ(r->second, QString::fromLatin1(c.ate)) << c.nome;
    }
    liberarPromptsDeData();
    Ambiente::definirAgora({});
}

TEST(InfHora, SegundosSempreZero)
{
    TFrmInfHora janela;
    janela.MaskEdit1->setCursorPosition(0);
    // Four digits fill hours and minutes; the seconds are there without being typed.
    QTest::keyClicks(janela.MaskEdit1, QStringLiteral("0930"));
    EXPECT_EQ(janela.MaskEdit1->text(), QStringLiteral("09:30:00"));
    EXPECT_EQ(converterHora(janela.MaskEdit1->text()), QTime(9, 30));
}

TEST(Aguarde, TeclaFechaETimerVoltaA2500)
{
    TfrmAguarde janela;
    janela.show();
    // Started with another interval, so that the return to 2500 on closing can be seen.
    janela.Timer1->start(100);
    QTest::keyClick(&janela, Qt::Key_A);
    EXPECT_FALSE(janela.isVisible());
    EXPECT_EQ(janela.Timer1->interval(), 2500);
    EXPECT_FALSE(janela.Timer1->isActive());
}

TEST(SelecionarCor, PadraoEhAFaceDoBotao)
{
    TfrmSelecionarCor janela;
    janela.selecionar(255);
    EXPECT_EQ(janela.corSelecionada(), 255);
    RoteiroModal cores(pontoSelecionarCor);
    // The scripted reply stands for the user's choice, and SelecionarCor must return it in place
    // of the colour it was given.
    cores.responder(CorPadraoBotao);
    EXPECT_EQ(SelecionarCor(255), CorPadraoBotao);
}

namespace {
class SobreTeste : public BancoTeste {
protected:
    void TearDown() override
    {
        delete dmDados;
        dmDados = nullptr;
        BancoTeste::TearDown();
    }
};
} // namespace

TEST_F(SobreTeste, TextosDaCaixaSobre)
{
    escreverConfig();
    // Must come before carregar(), which fills the labels from this row.
    executar(QStringLiteral("UPDATE TBOPCOES SET LOJA = 'LOJA DO ZE', CAB1 = 'RUA A, 10' WHERE CAIXA = '001'"));
    dmDados = new TdmDados;
    TfrmSobre sobre;
    sobre.Label2->setText(QStringLiteral("1.0.0"));
    sobre.carregar();
    EXPECT_EQ(sobre.windowTitle(), QStringLiteral("Sobre"));
    // A new database is at the version the program needs.
    EXPECT_EQ(sobre.lbVersaoBanco->text(), QStringLiteral("%1.0").arg(planoDoBanco(QStringLiteral("main")).versao()));
    EXPECT_EQ(sobre.lbLoja->text(), QStringLiteral("LOJA DO ZE"));
    EXPECT_EQ(sobre.lbCab1->text(), QStringLiteral("RUA A, 10"));
    // The settings reader stays readable after the box: this cash box is still known.
    EXPECT_EQ(dmDados->caixa(), QStringLiteral("001"));
}
