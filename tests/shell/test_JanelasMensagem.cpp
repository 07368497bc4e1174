/*
 * Drives the application's message, question and text prompt windows with simulated keys and
 * mouse, and checks their size, texts and results. Most tests follow one path: preparar fills the
 * window, mostrar shows and activates it without a modal loop, a key goes to the focused widget,
 * and result() is read. The plain message box blocks its caller, so a timer answers it from inside
 * its event loop. RoteiroModal replaces the dialogs altogether, feeding queued answers to the
 * callers and recording their arguments for as long as the script object lives.
 */
#include "shell/untEntreTexto.h"
#include "shell/untGradientGauge.h"
#include "shell/untInfo.h"
#include "shell/untInformacao.h"
#include "shell/untRotinas.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Shows a window without a modal loop, ready for keys.
void mostrar(QWidget &w)
{
    // Keys are sent to the focused widget, which exists only once the window is active, so
    // exposure alone is not enough. The ASSERT macros return without a value, which is why this
    // helper has to be void.
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
}

// Null while no window of the application has the focus, so call it after mostrar.
QWidget *foco() { return QApplication::focusWidget(); }

} // namespace

TEST(JanelasMensagem, HeightsFollowTheThirdLine)
{
    // The expected heights grow by 14 pixels for each full 60 characters in the information window
    // and each full 80 in the question window. For 300 characters, 300 / 60 = 5 gives 5 * 14 + 155
    // = 225, and 300 / 80 = 3 gives 3 * 14 + 159 = 201. The information window still keeps 183 at
    // exactly 180 characters and starts growing at 181.
    struct Caso { int tamanho, informacao, pergunta; } casos[] = {
        {0, 183, 173}, {120, 183, 173}, {121, 183, 159 + 14}, {180, 183, 187},
        {181, 197, 187}, {300, 225, 201}, {1000, 16 * 14 + 155, 12 * 14 + 159},
    };
    for (const auto &c : casos) {
        const QString linha3(c.tamanho, QLatin1Char('x'));
        EXPECT_EQ(alturaInformacao(linha3, 1080), c.informacao) << c.tamanho;
        EXPECT_EQ(alturaInfo(linha3, 1080), c.pergunta) << c.tamanho;
    }
    // Taller than the screen: the screen height less 50.
    EXPECT_EQ(alturaInformacao(QString(3000, QLatin1Char('x')), 600), 550);
    // Uncapped, 3000 / 80 = 37 lines would need 37 * 14 + 159 = 677 pixels, more than the 600 of
    // this screen.
    EXPECT_EQ(alturaInfo(QString(3000, QLatin1Char('x')), 600), 550);
}

TEST(JanelasMensagem, InformationWindowTakesItsLinesAndCloses)
{
    TfrmInformacao janela;
    janela.preparar(QStringLiteral("Registro gravado"), QStringLiteral("explicação"), QString(300, QLatin1Char('e')));
    EXPECT_EQ(janela.size(), QSize(612, 225));
    EXPECT_EQ(janela.Linha1->text(), QStringLiteral("Registro gravado"));
    EXPECT_EQ(janela.Linha3->text().size(), 300);
    EXPECT_EQ(janela.ggTitulo->Text(), QStringLiteral("Corvantel - Atenção "));
    // At 100 the gauge is completely filled, which makes it look like a title bar; the window
    // itself is frameless.
    EXPECT_EQ(janela.ggTitulo->Position(), 100);
    EXPECT_TRUE(janela.windowFlags() & Qt::FramelessWindowHint);

    mostrar(janela);
    QTest::keyClick(foco(), Qt::Key_Escape);
    EXPECT_FALSE(janela.isVisible());
    EXPECT_EQ(janela.result(), mrCancelar);

    // The same object is shown again after closing, so closing must hide the window and not
    // destroy it.
    mostrar(janela);
    janela.btFecharTitulo->click();
    EXPECT_FALSE(janela.isVisible());
    EXPECT_EQ(janela.result(), mrCancelar);

    mostrar(janela);
    QTest::keyClick(foco(), Qt::Key_Return);
    EXPECT_FALSE(janela.isVisible());
}

// A long message (a save refused while the server is down) is read whole: every line is inside
// the window, at least as tall as its wrapped text, the first one below the title bar, and the
// window still fits the screen.
TEST(JanelasMensagem, LongTextIsShownWhole)
{
    // Words separated by spaces let the labels wrap. Forty copies of 49 characters make 1960,
    // enough for the longest cut of 900.
    QString palavras;
    for (int i = 0; i < 40; ++i)
        palavras += QStringLiteral("conexão perdida com o servidor de banco de dados ");
    const struct {
        const char *nome;
        QString linha1, linha2, linha3;
    } casos[] = {
        {"long third line", QStringLiteral("Não foi possível gravar o registro"),
         QStringLiteral("O servidor do banco de dados não respondeu; o que foi digitado continua na janela."),
         palavras.left(900)},
        {"long second line", QStringLiteral("Não foi possível gravar o registro"), palavras.left(700), QString()},
        {"long first line", palavras.left(200), QString(), QString()},
    };
    for (const auto &c : casos) {
        for (int pergunta = 0; pergunta < 2; ++pergunta) {
            // The two preparar methods take different arguments, so each window is filled through
            // its concrete type and then handed to the base pointer, which owns it and deletes it
            // at the end of the pass.
            std::unique_ptr<TJanelaMensagem> janela;
            if (pergunta) {
                auto *j = new TfrmInfo;
                j->preparar(c.linha1, c.linha2, c.linha3, QStringLiteral("1"));
                janela.reset(j);
            } else {
                auto *j = new TfrmInformacao;
                j->preparar(c.linha1, c.linha2, c.linha3);
                janela.reset(j);
            }
            // Geometry is measured only after the window is exposed, when its final size and label
            // positions are in place.
            mostrar(*janela);
            const int alturaTela = janela->screen()->geometry().height();
            EXPECT_LE(janela->height(), alturaTela - 50) << c.nome;
            EXPECT_GE(janela->Linha1->y(), janela->ggTitulo->geometry().bottom()) << c.nome;
            for (QLabel *l : {janela->Linha1, janela->Linha2, janela->Linha3}) {
                // An empty line has no text to cut off, so its geometry does not matter.
                if (l->text().isEmpty())
                    continue;
                // heightForWidth gives the height the wrapped text needs at the label's present
                // width; a smaller label would cut off its last lines.
                EXPECT_GE(l->height(), l->heightForWidth(l->width())) << c.nome << " " << pergunta;
                EXPECT_LE(l->geometry().bottom(), janela->height()) << c.nome << " " << pergunta;
                EXPECT_LE(l->geometry().right(), janela->width()) << c.nome << " " << pergunta;
            }
            // Pictures are saved only when the variable names a folder, and save does not create
            // that folder. The first case writes "mensagem_long third line_0.png", where 0 is the
            // information window and 1 the question.
            if (const QString pasta = qEnvironmentVariable("CORVANTEL_CAPTURA_DIR"); !pasta.isEmpty())
                janela->grab().save(QStringLiteral("%1/mensagem_%2_%3.png").arg(pasta, QString::fromLatin1(c.nome)).arg(pergunta));
            janela->hide();
        }
    }
}

TEST(JanelasMensagem, QuestionWindowDefaultButtonDecidesEnter)
{
    // An empty button code behaves like "2": Enter answers no unless yes was requested with "1".
    struct Caso { const char *botao; int enter; } casos[] = {{"1", mrSim}, {"2", mrNao}, {"", mrNao}};
    for (const auto &c : casos) {
        TfrmInfo janela;
        janela.preparar(QStringLiteral("Excluir?"), QString(), QString(300, QLatin1Char('e')), QString::fromUtf8(c.botao));
        EXPECT_EQ(janela.size(), QSize(614, 201));
        mostrar(janela);
        EXPECT_EQ(janela.ggTitulo->Text(), QApplication::applicationDisplayName() + QStringLiteral(" - Atenção"));
        QTest::keyClick(foco(), Qt::Key_Return);
        EXPECT_FALSE(janela.isVisible()) << c.botao;
        EXPECT_EQ(janela.result(), c.enter) << c.botao;
    }
    TfrmInfo janela;
    janela.preparar(QStringLiteral("Excluir?"), QString(), QString(), QStringLiteral("1"));
    mostrar(janela);
    // Sim is the default button here, so this shows that Escape answers no regardless of the
    // default.
    QTest::keyClick(foco(), Qt::Key_Escape);
    EXPECT_EQ(janela.result(), mrNao);
}

TEST(JanelasMensagem, BorderlessWindowIsDraggedByAnyPoint)
{
    TfrmInformacao janela;
    janela.preparar(QStringLiteral("Arraste"), QString(), QString());
    mostrar(janela);
    const QPoint antes = janela.pos();
    // The press lands on a label and not on the window, so the window has to react to mouse events
    // of its children too.
    QTest::mousePress(janela.Linha1, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseMove(janela.Linha1, QPoint(45, 25));
    QTest::mouseRelease(janela.Linha1, Qt::LeftButton, {}, QPoint(45, 25));
    // The pointer went from (5, 5) to (45, 25), a shift of (40, 20). The release point is taken
    // relative to the label after it has moved, so a window that also followed the release would
    // end up further away.
    EXPECT_EQ(janela.pos() - antes, QPoint(40, 20));
}

TEST(JanelasMensagem, TextPromptBarcodeLimitAndUpperCase)
{
    // In these cases the 13-character limit applies when the title ends in "barras", in upper or
    // lower case. With the word elsewhere or followed by a digit, the edit keeps 32767, the
    // QLineEdit default.
    struct Caso { const char *titulo; int limite; } casos[] = {
        {"Código de barras", 13}, {"CODIGO DE BARRAS", 13}, {"BARRAS2", 32767}, {"BARRAS, CODIGO", 32767},
    };
    for (const auto &c : casos) {
        // A new window for each title keeps the limit set by one case from leaking into the next.
        TFrmEntreTexto janela;
        janela.preparar(QString::fromUtf8(c.titulo), QStringLiteral("Código:"), QString(), QStringLiteral("Produto"));
        EXPECT_EQ(janela.edTexto->maxLength(), c.limite) << c.titulo;
    }

    TFrmEntreTexto janela;
    EXPECT_EQ(janela.lbTitulo->Text(), QStringLiteral("Digite a informação desejada"));
    janela.preparar(QStringLiteral("Nome do cliente"), QStringLiteral("Parte do nome:"), QStringLiteral("JOS"),
                    QStringLiteral("Pesquisa"));
    EXPECT_EQ(janela.lbTitulo->Text(), QStringLiteral("Nome do cliente"));
    EXPECT_EQ(janela.windowTitle(), QStringLiteral("Pesquisa"));
    EXPECT_EQ(janela.lbTexto->text(), QStringLiteral("Parte do nome:"));
    // The cursor sits after the preset "JOS", so what is typed next continues it instead of being
    // inserted before it.
    EXPECT_EQ(janela.edTexto->cursorPosition(), 3);
    mostrar(janela);
    // The accented letter goes in as a hand-made key event carrying its own text, since the edit
    // inserts the event's text. sendEvent delivers it at once and does not take ownership, so it
    // can live on the stack.
    QKeyEvent acento(QEvent::KeyPress, Qt::Key_Eacute, Qt::NoModifier, QStringLiteral("é"));
    QApplication::sendEvent(janela.edTexto, &acento);
    QTest::keyClicks(janela.edTexto, QStringLiteral(" maria"));
    EXPECT_EQ(janela.edTexto->text(), QStringLiteral("JOSÉ MARIA"));
    QTest::keyClick(janela.edTexto, Qt::Key_Return);
    EXPECT_EQ(janela.result(), mrOk);

    mostrar(janela);
    QTest::keyClick(foco(), Qt::Key_Escape);
    EXPECT_EQ(janela.result(), mrCancelar);

    // A prompt longer than the window widens it: the last choice is read whole.
    janela.preparar(QStringLiteral("Informe a destinação da mercadoria"),
                    QStringLiteral("Destinação: 1 - Revenda, 2-Materia Prima, 3 - Uso e Consumo, 4 - Imobilizado"),
                    QStringLiteral("1"), QStringLiteral("Corvantel - Pesquisa"));
    mostrar(janela);
    // A label narrower than its size hint would cut off the end of the prompt, where the last
    // choice stands.
    EXPECT_GE(janela.lbTexto->width(), janela.lbTexto->sizeHint().width());
    EXPECT_LE(janela.width(), 1366);
    if (const QString pasta = qEnvironmentVariable("CORVANTEL_CAPTURA_DIR"); !pasta.isEmpty())
        janela.grab().save(pasta + QStringLiteral("/entretexto.png"));
    janela.reject();
}

// The plain message box: caption "Atenção"; a question answers Sim or Não (Esc), a notice OK.
TEST(JanelasMensagem, PlainBoxAnswers)
{
    struct Caso { TipoMensagem tipo; Qt::Key tecla; int resposta; } casos[] = {
        {TipoMensagem::Pergunta, Qt::Key_Escape, mrNao},
        {TipoMensagem::Pergunta, Qt::Key_S, mrSim},
        {TipoMensagem::Informacao, Qt::Key_Return, mrOk},
    };
    for (const auto &c : casos) {
        // Filled by the timer while the box is open, because the box is out of reach once the call
        // below returns.
        QString titulo, texto;
        QTimer vigia;
        vigia.setInterval(10);
        // The call that opens the box does not return until it is answered, so this runs from the
        // box's own event loop. Ticks that come before the box is visible do nothing.
        QObject::connect(&vigia, &QTimer::timeout, [&] {
            auto *caixa = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!caixa || !caixa->isVisible())
                return;
            // Pressed again at the next tick while the box stays up: a key sent before the box
            // is active is lost under a loaded machine, and the box would wait for ever.
            titulo = caixa->windowTitle();
            texto = caixa->text();
            // S needs Alt because it is pressed as the button's mnemonic, while Escape and Return
            // work without a modifier.
            QTest::keyClick(caixa, c.tecla, c.tecla == Qt::Key_S ? Qt::AltModifier : Qt::NoModifier);
        });
        vigia.start();
        EXPECT_EQ(mostrarAtencaoJanela(QStringLiteral("CPF inválido"), c.tipo), c.resposta);
        vigia.stop();
        EXPECT_EQ(titulo, QStringLiteral("Atenção"));
        EXPECT_EQ(texto, QStringLiteral("CPF inválido"));
    }
}

TEST(RoteiroModal, AnswersInOrderAndRecordsTheQuestions)
{
    {
        // The script stands in for the real dialog from here to the end of the block. Answers are
        // used in the order they were queued.
        RoteiroModal roteiro(pontoMostrarMensagem);
        roteiro.responder(mrNao).responder(mrSim);
        EXPECT_EQ(MostrarMensagem(QStringLiteral("Excluir?"), {}, {}, TipoMensagem::Pergunta, BotaoPadrao::Nao), mrNao);
        EXPECT_EQ(MostrarMensagem(QStringLiteral("Confirma?"), {}, {}, TipoMensagem::Pergunta), mrSim);
        ASSERT_EQ(roteiro.chamadas().size(), 2u);
        EXPECT_EQ(std::get<0>(roteiro.chamadas()[0]), QStringLiteral("Excluir?"));
        EXPECT_EQ(std::get<4>(roteiro.chamadas()[0]), BotaoPadrao::Nao);
        EXPECT_EQ(std::get<3>(roteiro.ultima()), TipoMensagem::Pergunta);
        // Both queued answers are spent by now. A further question throws instead of opening a
        // real window, which would block the test run.
        EXPECT_THROW(MostrarMensagem(QStringLiteral("sem resposta")), ErroRoteiroModal);

        {
            // A script nested on the same point takes over while it lives and gives the point back
            // to the outer one when destroyed. semprePadrao answers every call alike, without a
            // queue.
            RoteiroModal interno(pontoMostrarMensagem);
            interno.semprePadrao(mrSim);
            EXPECT_EQ(MostrarMensagem(QStringLiteral("a")), mrSim);
            EXPECT_EQ(MostrarMensagem(QStringLiteral("b")), mrSim);
        }
        // The outer queue was empty, so it needs a fresh answer before the next call.
        roteiro.responder(mrSim);
        MostrarMensagem(QStringLiteral("volta ao de fora"));
        EXPECT_EQ(std::get<0>(roteiro.ultima()), QStringLiteral("volta ao de fora"));
    }
    EXPECT_FALSE(pontoMostrarMensagem.substituido());

    RoteiroModal atencao(pontoMostrarAtencao);
    atencao.responder(mrOk);
    EXPECT_EQ(MostrarAtencao(QStringLiteral("CPF inválido")), mrOk);
    // Called with the text alone, MostrarAtencao passes Informacao as the kind.
    EXPECT_EQ(atencao.ultima(), std::make_tuple(QStringLiteral("CPF inválido"), TipoMensagem::Informacao));

    RoteiroModal texto(pontoPedirTexto);
    // The answer is computed from the call's own arguments: element 2 is the initial text, so "78"
    // comes back as "789".
    texto.responderCom([](const auto &c) { return std::get<2>(c) + QStringLiteral("9"); });
    EXPECT_EQ(PedirTexto(QStringLiteral("Código"), QStringLiteral("Código:"), QStringLiteral("78"), QString()),
              QStringLiteral("789"));
    // A leftover answer would mean that an expected question was never asked.
    EXPECT_EQ(texto.pendentes(), 0u);
}

TEST(JanelasMensagem, CaixaNuncaSaiDaTela)
{
    // A short main window at the top of the screen: the box centred on it would start above the
    // screen's top, hiding its title bar.
    QMainWindow principal;
    // Centring a box 183 pixels high on a window 130 high would put its top near (130 - 183) / 2,
    // about 26 pixels above the screen.
    principal.setGeometry(0, 0, 800, 130);
    principal.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&principal));
    TfrmInformacao caixa(&principal);
    caixa.preparar(QStringLiteral("Linha 1"), QStringLiteral("Linha 2"), QString());
    caixa.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&caixa));
    const QRect tela = caixa.screen()->availableGeometry();
    EXPECT_GE(caixa.geometry().top(), tela.top());
    EXPECT_TRUE(tela.contains(caixa.geometry())) << caixa.geometry().x() << "," << caixa.geometry().y();
    // Only the vertical position needs correcting, so the box must stay centred horizontally; 2
    // pixels allow for rounding.
    EXPECT_NEAR(caixa.geometry().center().x(), principal.geometry().center().x(), 2);
}
