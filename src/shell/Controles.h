#pragma once

// Small behaviours the program's windows share: the dialogs' title gauge, edits that type in upper
// case, passwords shown as "#", the focus colour, Enter to the next field, and the Windows colour
// integers kept in the option tables.

#include <QColor>
#include <QList>
#include <QString>

class QBoxLayout;
class QEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QRect;
class QStatusBar;
class QWidget;
class TGradientGauge;

// The coloured title bar of the dialogs: a gauge at position 100 with white bold Verdana text.
TGradientGauge *criarTitulo(QWidget *pai, const QString &texto, const QColor &inicio, const QColor &fim,
                            int altura = 28, int pixelsFonte = 15);

// What is typed becomes upper case (by the shop's code page rules).
void digitarMaiusculas(QLineEdit *edit);

// Shows every typed character of a password as "#".
void mascararSenha(QLineEdit *edit);

// The field takes `comFoco` while it has the focus and `semFoco` otherwise.
void corAoFocar(QWidget *campo, const QColor &comFoco, const QColor &semFoco);

// A line edit of a window's form. One that is not typed in is read-only, skipped by the focus and
// painted in the info-tip colour.
QLineEdit *campoDeFormulario(QWidget *pai, bool editavel);
// A line edit named `nome`, holding at most `largura` characters when one is given.
QLineEdit *campoNomeado(QWidget *pai, const char *nome, int largura = 0);
// A button named `nome` that Enter on another field does not press (no auto-default).
QPushButton *botaoNomeado(QWidget *pai, const QString &texto, const char *nome);
// A status bar without size grip added to the window's `layout`, with one label across it showing
// `texto`; gives back the label.
QLabel *barraDeStatus(QWidget *janela, QBoxLayout *layout, const QString &texto = QString());
// Tells in `barra` what a save, a refusal or a reversal did: `texto` shows in the window's own type,
// in bold, over what the bar shows, until the user's next key or click in that window; what the bar
// showed comes back then. retirarAviso takes it off at once (a new entry, a save that is tried
// again), so a failure never leaves it standing.
void avisarNaBarra(QStatusBar *barra, const QString &texto);
void retirarAviso(QStatusBar *barra);
// The same through the label of a bar made by barraDeStatus.
void avisarNaBarra(QLabel *rotuloDaBarra, const QString &texto);
void retirarAviso(QLabel *rotuloDaBarra);
// An amount field that, once left, shows what was typed as the program shows money ("1.234,50",
// after `prefixo` when given: "R$ 1.234,50"); a text that is no amount is left as typed, for the
// window's own check to refuse, and one with more places than cents for the window's rule.
void dinheiroAoSair(QLineEdit *campo, const QString &prefixo = QString());
// Why a window being edited does not close (its close box, Esc or "Fechar"), said in its bar.
inline const QString TextoFecharEditando = QStringLiteral("Grave ou cancele a alteração antes de fechar");

// A focus loss that is the user leaving the field: not the window giving the focus to a popup, a
// menu or another window, and not a move to `abandonar` (a Cancel that forgets what was typed).
bool saiuDoCampo(const QEvent *evento, const QWidget *abandonar = nullptr);

// Enter in any edit of the window moves to the next field; on a focused button it clicks it.
void enterAvanca(QWidget *janela);
// For every window of the program: Enter on a focused button clicks it (default button or not),
// Alt with a letter marked in a caption after its first mark ("&Confirmar &Recebimento") clicks
// that button too, as the first mark already does, and a point typed into a number box that
// writes decimals with a comma is that comma.
// A date field (a line edit with the mask 99/99/9999) that takes the focus from the keyboard or
// the program has its text selected, so typing replaces the date it holds. A text field full to its
// width says so at the field when a key or a paste would go past it.
void instalarTecladoDasJanelas();
// Whether `edit` is a date field: a line edit with the date mask.
bool campoDeData(const QLineEdit *edit);
// A text field full to its width says so at the field (a tip) when a key or a paste would go past
// it; this is what it says.
QString textoLimiteDoCampo(int caracteres, bool colado);
// For every window of the program: one opening larger than the screen's free area (a small screen,
// a task bar) is shrunk and moved to fit whole, title bar included. Maximised windows stay as they are.
void instalarJanelasNaTela();
// Shrinks and moves one window into `area` (its frame included).
void caberNaArea(QWidget *janela, const QRect &area);
// The letters a caption marks with "&" ("&&" is a plain "&"), in order, in upper case.
QList<QChar> mnemonicos(const QString &legenda);
// The focus to the next control that takes it from the keyboard (hidden and disabled ones
// skipped; from a radio choice, past the other choices of its group).
void focarProximo(QWidget *campo);

// Orders the focus chain of a window's fields as a person reads them: page by page (the pages of
// its tab controls in order), then top to bottom, then left to right. Fields on one line (their
// centres within half a field's height) go left to right. Buttons and lists keep their places.
void ordenarFocoPelaPosicao(QWidget *janela);
// Where a field stands in that reading order: the page indexes from the outermost tab control, then
// its top and left edge in the window's coordinates.
struct PosicaoLeitura {
    QList<int> paginas;
    int centroY = 0;
    int altura = 0;
    int x = 0;
};
PosicaoLeitura posicaoLeitura(const QWidget *janela, const QWidget *campo);
// Whether `depois` comes after `antes` in the reading order.
bool vemDepoisNaLeitura(const PosicaoLeitura &antes, const PosicaoLeitura &depois);

// Windows colour integers: 0x00BBGGRR, and the system colours 0xFF000000 + index ($FF00000F is the
// button face; 0x80000000 + index is read the same way).
QColor corDeWindows(qint64 valor);
// The integer of a colour (always a plain 0x00BBGGRR value).
qint64 corParaWindows(const QColor &cor);

// Colours the windows use by name.
namespace Cores {
inline const QColor FocoRegistro = corDeWindows(12576705); // focused edit of the registers
inline const QColor VerdeClaro = corDeWindows(0x00BFE7C1);  // focused edit of the login windows
QColor infoTip();                                          // the system's info-tip colour
} // namespace Cores
