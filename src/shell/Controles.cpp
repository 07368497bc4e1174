/*
 * Gives Qt fields, buttons and windows common behaviour for keys, focus, dates, amounts, colours
 * and notices. Much of it works through event filters: FiltroCor and FiltroEnter hang on chosen
 * widgets, while instalarNoPrograma puts one filter of a kind on qApp, where it sees events before
 * their target does. The tab order comes from field positions, so ordenarFocoPelaPosicao activates
 * the layouts before it measures. Status bar notices keep their state in dynamic properties of the
 * bar itself, written by avisarNaBarra and undone by retirarAviso.
 */
#include "shell/Controles.h"

#include "platform/FormatoBR.h"
#include "shell/regras/ValorDigitado.h"
#include "shell/untGradientGauge.h"
#include "shell/regras/untStringCollection.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QClipboard>
#include <QGuiApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QProxyStyle>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QToolTip>
#include <QLayout>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QRadioButton>
#include <QScreen>
#include <QTabWidget>
#include <QStackedWidget>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

// Shows '#' for each password character, and with a zero mask delay the typed character is not
// shown first on platforms that would do so. The null base makes the proxy follow the
// application's default style for everything else.
class EstiloSenha : public QProxyStyle {
public:
    EstiloSenha() : QProxyStyle(nullptr) {}
    int styleHint(StyleHint dica, const QStyleOption *opcao, const QWidget *widget,
                  QStyleHintReturn *retorno) const override
    {
        if (dica == SH_LineEdit_PasswordCharacter)
            return '#';
        if (dica == SH_LineEdit_PasswordMaskDelay)
            return 0;
        return QProxyStyle::styleHint(dica, opcao, widget, retorno);
    }
};

// Swaps the field's background with its focus. It is a child of the field, so it lives as long as
// m_campo and the pointer cannot outlast it.
class FiltroCor : public QObject {
public:
    FiltroCor(QWidget *campo, QColor comFoco, QColor semFoco)
        : QObject(campo), m_campo(campo), m_comFoco(comFoco), m_semFoco(semFoco)
    {
        pintar(m_semFoco);
    }
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::FocusIn)
            pintar(m_comFoco);
        else if (e->type() == QEvent::FocusOut)
            pintar(m_semFoco);
        // The event is only watched: the field must still get it to show its cursor and selection.
        return false;
    }

private:
    void pintar(const QColor &cor)
    {
        // Starting from the current palette keeps the other colour roles as they are.
        QPalette p = m_campo->palette();
        p.setColor(QPalette::Base, cor);
        m_campo->setPalette(p);
    }
    QWidget *m_campo;
    QColor m_comFoco;
    QColor m_semFoco;
};

// Makes Enter move on to the next field, or press the button that has the focus. It acts only on
// widgets where enterAvanca installed it.
class FiltroEnter : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject *alvo, QEvent *e) override
    {
        if (e->type() != QEvent::KeyPress)
            return false;
        auto *k = static_cast<QKeyEvent *>(e);
        // The keypad's Enter carries KeypadModifier, so that one is masked out; with Shift, Ctrl
        // or Alt held the key goes through untouched.
        if ((k->key() != Qt::Key_Return && k->key() != Qt::Key_Enter) || k->modifiers() & ~Qt::KeypadModifier)
            return false;
        auto *w = qobject_cast<QWidget *>(alvo);
        if (!w)
            return false;
        // A focused button takes Enter as a click, default button or not.
        if (auto *botao = qobject_cast<QPushButton *>(w)) {
            if (botao->isEnabled())
                botao->click();
            // A disabled button swallows the key too, so Enter does not travel on to a default
            // button of the window.
            return true;
        }
        if (!qobject_cast<QLineEdit *>(w) && !w->inherits("QAbstractSpinBox") && !w->inherits("QComboBox"))
            return false;
        focarProximo(w);
        return true;
    }
};

} // namespace

void focarProximo(QWidget *w)
{
    // Hidden and disabled fields (a layout that switches with the data), the rest of a radio group
    // and the field's own parts (the edit inside an editable list) are skipped.
    const auto *botao = qobject_cast<QAbstractButton *>(w);
    const QButtonGroup *grupo = botao ? botao->group() : nullptr;
    QWidget *proximo = w->nextInFocusChain();
    // The focus chain is a ring: when nothing qualifies, the walk comes back to w, which keeps the
    // focus. The counter bounds the walk at 1000 steps in case it never meets w.
    int guarda = 0;
    const auto mesmoGrupo = [grupo](QWidget *x) {
        const auto *b = qobject_cast<QAbstractButton *>(x);
        return grupo && b && b->group() == grupo;
    };
    while (proximo != w && guarda++ < 1000
           && (mesmoGrupo(proximo) || w->isAncestorOf(proximo)
               || !((proximo->focusPolicy() & Qt::TabFocus) && proximo->isVisible() && proximo->isEnabled())))
        proximo = proximo->nextInFocusChain();
    // The Tab reason makes the target react as if reached by keyboard: a line edit selects its
    // text, and a date field is caught by DatasSelecionadas.
    proximo->setFocus(Qt::TabFocusReason);
}

TGradientGauge *criarTitulo(QWidget *pai, const QString &texto, const QColor &inicio, const QColor &fim, int altura,
                            int pixelsFonte)
{
    auto *g = new TGradientGauge(pai);
    g->setAutoText(false);
    g->setColorStart(inicio);
    g->setColorEnd(fim);
    g->setPosition(100);
    g->setText(texto);
    QFont f(QStringLiteral("Verdana"));
    f.setPixelSize(pixelsFonte);
    f.setBold(true);
    g->setFont(f);
    QPalette p = g->palette();
    p.setColor(QPalette::WindowText, Qt::white);
    g->setPalette(p);
    g->setFixedHeight(altura);
    return g;
}

void digitarMaiusculas(QLineEdit *edit)
{
    // textEdited fires for the user's edits and not for setText, so the correction below does not
    // call this handler again.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString &texto) {
        const QString maiusculo = StringCollection.ConverterMaiusculas(texto);
        if (maiusculo != texto) {
            // setText sends the cursor to the end, so the position is saved first; otherwise a
            // letter typed mid-word would throw the user out of place.
            const int cursor = edit->cursorPosition();
            edit->setText(maiusculo);
            edit->setCursorPosition(cursor);
        }
    });
}

void mascararSenha(QLineEdit *edit)
{
    auto *estilo = new EstiloSenha;
    // setStyle does not take ownership of a style, so the edit is made its parent and deletes it.
    estilo->setParent(edit);
    edit->setStyle(estilo);
    edit->setEchoMode(QLineEdit::Password);
}

void corAoFocar(QWidget *campo, const QColor &comFoco, const QColor &semFoco)
{
    campo->setAutoFillBackground(true);
    campo->installEventFilter(new FiltroCor(campo, comFoco, semFoco));
}

// Returns the marked letters in upper case, in caption order. "&Salvar && Sa&ir" gives S and I:
// the doubled mark is a literal ampersand and adds nothing, and a lone one at the end is never
// reached by the loop.
QList<QChar> mnemonicos(const QString &legenda)
{
    QList<QChar> letras;
    for (qsizetype i = 0; i + 1 < legenda.size(); ++i)
        if (legenda[i] == u'&') {
            if (legenda[i + 1] != u'&')
                letras.append(legenda[i + 1].toUpper());
            // Skips the character after the mark, so the second half of "&&" is not read as a mark
            // of its own.
            ++i;
        }
    return letras;
}

namespace {

// Handles three keys for the whole program: the point in a number box, Enter on a focused button
// and Alt with a letter. Returning true consumes the key; in every other case it goes on to its
// target.
class TecladoDasJanelas : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject *alvo, QEvent *e) override
    {
        if (e->type() != QEvent::KeyPress)
            return false;
        const auto *k = static_cast<QKeyEvent *>(e);
        const Qt::KeyboardModifiers mods = k->modifiers() & ~Qt::KeypadModifier;
        // A point typed into a Brazilian number box (the keypad's, on most keyboards) is its comma.
        if (k->text() == QLatin1String(".") && mods == Qt::NoModifier) {
            auto *caixa = qobject_cast<QDoubleSpinBox *>(alvo);
            if (caixa && caixa->locale().decimalPoint() == QLatin1String(",")) {
                QKeyEvent virgula(QEvent::KeyPress, Qt::Key_Comma, k->modifiers(), QStringLiteral(","));
                // The new event passes through this same filter, but its text is a comma, so it
                // does not match again and reaches the box. The original point is then consumed.
                QCoreApplication::sendEvent(caixa, &virgula);
                return true;
            }
        }
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && mods == Qt::NoModifier) {
            // Qt leaves Enter on a focused button that is not a default one to the window.
            auto *botao = qobject_cast<QPushButton *>(alvo);
            // Auto-default and default buttons are left to Qt's own Enter handling; clicking them
            // here as well is not needed.
            if (!botao || botao->autoDefault() || botao->isDefault() || !botao->isEnabled())
                return false;
            botao->click();
            return true;
        }
        if (mods != Qt::AltModifier || k->key() < Qt::Key_A || k->key() > Qt::Key_Z)
            return false;
        // A key that reached a widget matched no shortcut: Qt marks only the first letter of a caption.
        auto *w = qobject_cast<QWidget *>(alvo);
        QWidget *janela = w ? w->window() : nullptr;
        if (!janela)
            return false;
        // Qt's letter keys run in order from Key_A, so Key_C is two past it and gives 'C', the
        // same upper case that mnemonicos returns.
        const QChar letra(u'A' + (k->key() - Qt::Key_A));
        QAbstractButton *escolhido = nullptr;
        for (QAbstractButton *b : janela->findChildren<QAbstractButton *>()) {
            // Only the second and later letters count here, since the first is Qt's own shortcut.
            // A caption "&Gravar e &Fechar" therefore answers Alt+F at this point. Buttons of
            // child dialogs are found by findChildren too, and the window comparison drops them.
            const QList<QChar> letras = mnemonicos(b->text());
            if (letras.size() < 2 || !letras.mid(1).contains(letra) || !b->isVisible() || !b->isEnabled()
                || b->window() != janela)
                continue;
            if (escolhido)
                return false; // two buttons answer it: none is guessed
            escolhido = b;
        }
        if (!escolhido)
            return false;
        escolhido->click();
        return true;
    }
};

// A date field that takes the focus from the keyboard or the program has its whole text selected,
// so what is typed replaces the date it holds (a masked edit would otherwise put the cursor after
// a full date and drop every digit). A click places the cursor where it falls.
class DatasSelecionadas : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject *alvo, QEvent *e) override
    {
        if (e->type() != QEvent::FocusIn)
            return false;
        auto *edit = qobject_cast<QLineEdit *>(alvo);
        if (!edit || !campoDeData(edit) || edit->isReadOnly())
            return false;
        switch (static_cast<QFocusEvent *>(e)->reason()) {
        case Qt::TabFocusReason:
        case Qt::BacktabFocusReason:
        case Qt::ShortcutFocusReason: {
            // Qt moves a masked edit's cursor to its first blank on these: the field gets the
            // focus as the program gives it instead, and its text selected after.
            QFocusEvent outro(QEvent::FocusIn, Qt::OtherFocusReason);
            // This event comes back through the filter with OtherFocusReason, which selects the
            // text and lets the field take the focus. Selecting again afterwards makes the
            // selection outlast whatever the field did on receiving it, and the original event is
            // dropped.
            QCoreApplication::sendEvent(edit, &outro);
            edit->selectAll();
            return true;
        }
        case Qt::OtherFocusReason:
            edit->selectAll();
            return false;
        default: // a click, a window or a popup coming back: the cursor stays where it was
            return false;
        }
    }
};

// A text field full to its column's width says so where the eye is, at the field, when a key
// or a paste would go past it: nothing is cut or dropped without a word.
class LimiteDosCampos : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject *alvo, QEvent *e) override
    {
        if (e->type() != QEvent::KeyPress)
            return false;
        auto *edit = qobject_cast<QLineEdit *>(alvo);
        // 32767 is QLineEdit's default limit, so such a field counts as having no column width.
        // Masked fields are left out because their mask sets the length.
        if (!edit || edit->isReadOnly() || !edit->inputMask().isEmpty() || edit->maxLength() >= 32767)
            return false;
        const auto *k = static_cast<QKeyEvent *>(e);
        // Selected text will be replaced, so its room counts as free: with a limit of 10, 8
        // characters present and 3 of them selected, 10 - (8 - 3) leaves 5.
        const qsizetype livre = edit->maxLength() - (edit->text().size() - edit->selectedText().size());
        qsizetype chegando = 0;
        if (k->matches(QKeySequence::Paste)) {
            chegando = QGuiApplication::clipboard()->text().section(u'\n', 0, 0).size();
        } else if (!k->text().isEmpty() && k->text().at(0).isPrint()
                   && !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
            chegando = k->text().size();
        }
        if (chegando == 0 || chegando <= livre)
            return false;
        QToolTip::showText(edit->mapToGlobal(QPoint(0, edit->height())),
                           textoLimiteDoCampo(edit->maxLength(), k->matches(QKeySequence::Paste)), edit);
        // The key is never consumed: the hint only explains, and the field applies its own limit.
        return false;
    }
};

// One filter of each kind for the whole program, however often it is asked for.
template<typename Filtro>
void instalarNoPrograma()
{
    static Filtro *filtro = nullptr;
    // Without an application object nothing is recorded, so a later call can still install the
    // filter. Each filter type has its own static pointer, as the template is instantiated once
    // per type.
    if (filtro || !qApp)
        return;
    filtro = new Filtro(qApp);
    qApp->installEventFilter(filtro);
}

} // namespace

// Qt runs the filter installed last first, so LimiteDosCampos sees a key before TecladoDasJanelas.
// It passes every event on, so the others still get theirs.
void instalarTecladoDasJanelas()
{
    instalarNoPrograma<TecladoDasJanelas>();
    instalarNoPrograma<DatasSelecionadas>();
    instalarNoPrograma<LimiteDosCampos>();
}

QString textoLimiteDoCampo(int caracteres, bool colado)
{
    return colado ? QStringLiteral("O texto colado foi cortado: este campo aceita no máximo %1 caracteres.").arg(caracteres)
                  : QStringLiteral("Este campo aceita no máximo %1 caracteres.").arg(caracteres);
}

// Only the start of the mask is compared, so a blank character after ";" or a time after the date
// still counts as a date field. DatasSelecionadas depends on this test.
bool campoDeData(const QLineEdit *edit)
{
    const QString mascara = edit->inputMask();
    return mascara.startsWith(QLatin1String("99/99/9999")) || mascara.startsWith(QLatin1String("00/00/0000"));
}

// Shrinks and moves a window so that it fits, frame included, in the given screen area. Maximized
// and full-screen windows are left alone, as is everything when the area is empty.
void caberNaArea(QWidget *janela, const QRect &area)
{
    if (janela->isMaximized() || janela->isFullScreen() || area.isEmpty())
        return;
    // Before the window manager has framed it, a title bar is reckoned.
    QMargins moldura(janela->geometry().left() - janela->frameGeometry().left(),
                     janela->geometry().top() - janela->frameGeometry().top(),
                     janela->frameGeometry().right() - janela->geometry().right(),
                     janela->frameGeometry().bottom() - janela->geometry().bottom());
    // With an area of 1366x728 at the origin, these margins leave 1358x694 starting at (4, 30) for
    // the window's contents.
    if (moldura.isNull())
        moldura = QMargins(4, 30, 4, 4);
    const QRect livre = area.marginsRemoved(moldura);
    QRect g = janela->geometry();
    // A window that fits is left where it was put (or where the window manager will put it).
    if (g.width() <= livre.width() && g.height() <= livre.height() && g.right() <= livre.right()
        && g.bottom() <= livre.bottom())
        return;
    // The minimum size hint is itself cut to the free area, so a window whose contents ask for
    // more than the screen still ends up no larger than the screen allows.
    g.setSize(g.size().boundedTo(livre.size()).expandedTo(janela->minimumSizeHint().boundedTo(livre.size())));
    if (g.right() > livre.right())
        g.moveRight(livre.right());
    if (g.bottom() > livre.bottom())
        g.moveBottom(livre.bottom());
    // Left and top are corrected after right and bottom, so they win if the edges conflict and the
    // title bar stays within reach.
    if (g.left() < livre.left())
        g.moveLeft(livre.left());
    if (g.top() < livre.top())
        g.moveTop(livre.top());
    // Setting the geometry only when it changed avoids needless move and resize events.
    if (g != janela->geometry())
        janela->setGeometry(g);
}

namespace {

// Fits each window into its screen's available area when it is shown. Only plain windows and
// dialogs are touched; popups, menus and tooltips have other window types and keep the place they
// were given.
class JanelasNaTela : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject *alvo, QEvent *e) override
    {
        if (e->type() != QEvent::Show || !alvo->isWidgetType())
            return false;
        auto *w = static_cast<QWidget *>(alvo);
        const Qt::WindowType tipo = w->windowType();
        if (!w->isWindow() || (tipo != Qt::Window && tipo != Qt::Dialog) || !w->screen())
            return false;
        caberNaArea(w, w->screen()->availableGeometry());
        return false;
    }
};

} // namespace

void instalarJanelasNaTela() { instalarNoPrograma<JanelasNaTela>(); }

// Covers the widgets that exist at the time of the call, so it belongs after the window has been
// built; fields added later do not get the filter. One filter owned by the window serves them all.
void enterAvanca(QWidget *janela)
{
    auto *filtro = new FiltroEnter(janela);
    const auto campos = janela->findChildren<QWidget *>();
    for (QWidget *w : campos)
        if (qobject_cast<QLineEdit *>(w) || qobject_cast<QPushButton *>(w) || w->inherits("QAbstractSpinBox")
            || w->inherits("QComboBox"))
            w->installEventFilter(filtro);
}

namespace {

bool ehCampo(const QWidget *w)
{
    return qobject_cast<const QLineEdit *>(w) || w->inherits("QAbstractSpinBox") || w->inherits("QComboBox")
           || qobject_cast<const QCheckBox *>(w) || qobject_cast<const QRadioButton *>(w)
           || w->inherits("QTextEdit") || w->inherits("QPlainTextEdit");
}

// The field's own parts (the edit inside an editable list or a spin box) are not fields.
bool parteDeOutroCampo(const QWidget *w, const QWidget *janela)
{
    // Climbs the parents up to the window, so a field nested several levels inside another one is
    // recognised as well.
    for (const QWidget *p = w->parentWidget(); p && p != janela; p = p->parentWidget())
        if (ehCampo(p))
            return true;
    return false;
}

} // namespace

// Describes where a field stands for reading order: the tab pages that hold it, its vertical
// centre, its height and its left edge. The window must be an ancestor of the field, as mapTo
// requires.
PosicaoLeitura posicaoLeitura(const QWidget *janela, const QWidget *campo)
{
    PosicaoLeitura pos;
    for (const QWidget *w = campo; w && w != janela; w = w->parentWidget()) {
        const QWidget *pai = w->parentWidget();
        // A QTabWidget keeps its pages in an internal stacked widget, which is how a page is
        // recognised on the way up. Prepending puts the outermost page first: the second inner
        // page inside the first outer one gives {0, 1}. Stacked widgets outside a tab widget add
        // nothing.
        if (const auto *pilha = pai ? qobject_cast<const QStackedWidget *>(pai) : nullptr;
            pilha && qobject_cast<const QTabWidget *>(pilha->parentWidget()))
            pos.paginas.prepend(pilha->indexOf(const_cast<QWidget *>(w)));
    }
    const QPoint p = campo->mapTo(janela, QPoint(0, 0));
    pos.altura = campo->height();
    pos.centroY = p.y() + campo->height() / 2;
    pos.x = p.x();
    return pos;
}

bool vemDepoisNaLeitura(const PosicaoLeitura &antes, const PosicaoLeitura &depois)
{
    if (antes.paginas != depois.paginas) {
        // The first level where the pages differ decides, so {0, 2} comes after {0, 1}. If one
        // path is the start of the other, the longer one comes after.
        for (int i = 0; i < std::min(antes.paginas.size(), depois.paginas.size()); ++i)
            if (antes.paginas[i] != depois.paginas[i])
                return depois.paginas[i] > antes.paginas[i];
        return depois.paginas.size() > antes.paginas.size();
    }
    // Fields count as being on one line when their centres differ by less than half the smaller
    // height. With heights of 24 the tolerance is 12: centres 100 and 108 share a line and x
    // decides, while 100 and 112 do not. The minimum of 1 lets equal centres match even at zero
    // height.
    const int tolerancia = std::max(1, std::min(antes.altura, depois.altura) / 2);
    if (std::abs(depois.centroY - antes.centroY) < tolerancia)
        return depois.x > antes.x;
    return depois.centroY > antes.centroY;
}

void ordenarFocoPelaPosicao(QWidget *janela)
{
    // Lay every page out, the hidden ones at the size of the page shown, so positions are real.
    for (QTabWidget *abas : janela->findChildren<QTabWidget *>()) {
        const QRect area = abas->currentWidget() ? abas->currentWidget()->geometry() : QRect();
        for (int i = 0; i < abas->count(); ++i) {
            QWidget *pagina = abas->widget(i);
            if (pagina != abas->currentWidget() && area.isValid())
                pagina->setGeometry(area);
            // setGeometry alone does not place the children of a hidden page; activating the
            // layout does so now instead of at the first show.
            if (pagina->layout())
                pagina->layout()->activate();
        }
    }
    if (janela->layout())
        janela->layout()->activate();

    struct Campo {
        QWidget *w;
        PosicaoLeitura pos;
    };
    std::vector<Campo> campos;
    for (QWidget *w : janela->findChildren<QWidget *>())
        if (ehCampo(w) && (w->focusPolicy() & Qt::TabFocus) && !parteDeOutroCampo(w, janela))
            campos.push_back({w, posicaoLeitura(janela, w)});
    if (campos.size() < 2)
        return;
    // Pages, then lines (by centre), then left to right within a line.
    std::stable_sort(campos.begin(), campos.end(), [](const Campo &a, const Campo &b) {
        if (a.pos.paginas != b.pos.paginas)
            return vemDepoisNaLeitura(b.pos, a.pos);
        // Centres are compared exactly here. A tolerance would break the sort's ordering rule:
        // with 12, centres 100, 108 and 116 would match pairwise but not end to end. Lines are
        // therefore grouped afterwards.
        return a.pos.centroY < b.pos.centroY;
    });
    std::vector<Campo> ordenados;
    for (size_t i = 0; i < campos.size();) {
        // Each candidate is measured against the first field of the line, not its neighbour, so a
        // line cannot drift downwards. With heights of 24, centres 100 and 108 form one line and
        // 114 starts the next.
        size_t j = i + 1;
        while (j < campos.size() && campos[j].pos.paginas == campos[i].pos.paginas
               && std::abs(campos[j].pos.centroY - campos[i].pos.centroY)
                      < std::max(1, std::min(campos[i].pos.altura, campos[j].pos.altura) / 2))
            ++j;
        std::stable_sort(campos.begin() + long(i), campos.begin() + long(j),
                         [](const Campo &a, const Campo &b) { return a.pos.x < b.pos.x; });
        ordenados.insert(ordenados.end(), campos.begin() + long(i), campos.begin() + long(j));
        i = j;
    }
    // setTabOrder links just one pair, so the order is built by chaining each field to the one
    // before it.
    for (size_t i = 1; i < ordenados.size(); ++i)
        QWidget::setTabOrder(ordenados[i - 1].w, ordenados[i].w);
}

// Reads a Windows colour number, whose lowest byte is red: 0x00FF8000 gives red 0, green 128 and
// blue 255. When the top byte is not zero the low byte is a system colour index, answered from the
// application's palette.
QColor corDeWindows(qint64 valor)
{
    const quint32 v = static_cast<quint32>(valor);
    if (v & 0xFF000000u) {
        // System colours by index ($FF00000F is the button face), the ones the options use.
        const QPalette p = QApplication::palette();
        switch (v & 0xFF) {
        case 15: // clBtnFace
            return p.color(QPalette::Button);
        case 24: // clInfoBk
            return p.color(QPalette::ToolTipBase);
        case 5: // clWindow
            return p.color(QPalette::Base);
        case 8: // clWindowText
            return p.color(QPalette::Text);
        case 13: // clHighlight
            return p.color(QPalette::Highlight);
        case 14: // clHighlightText
            return p.color(QPalette::HighlightedText);
        default:
            return p.color(QPalette::Window);
        }
    }
    return QColor(v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF);
}

// Packs red into the lowest byte, the reverse of corDeWindows for plain colours. Alpha is dropped,
// and a system colour read earlier comes back as a fixed RGB value, no longer as an index.
qint64 corParaWindows(const QColor &cor)
{
    return static_cast<qint64>(cor.red()) | (static_cast<qint64>(cor.green()) << 8)
           | (static_cast<qint64>(cor.blue()) << 16);
}

QColor Cores::infoTip() { return QToolTip::palette().color(QPalette::ToolTipBase); }

QLineEdit *campoNomeado(QWidget *pai, const char *nome, int largura)
{
    auto *e = new QLineEdit(pai);
    e->setObjectName(QString::fromLatin1(nome));
    // largura is a count of characters, not pixels. Zero or less keeps Qt's default limit, which
    // LimiteDosCampos treats as no limit.
    if (largura > 0)
        e->setMaxLength(largura);
    return e;
}

QPushButton *botaoNomeado(QWidget *pai, const QString &texto, const char *nome)
{
    auto *b = new QPushButton(texto, pai);
    b->setObjectName(QString::fromLatin1(nome));
    // In a dialog, push buttons are auto-default unless told otherwise, and Enter in a field could
    // press one. With this off, TecladoDasJanelas handles Enter when the button itself has the
    // focus.
    b->setAutoDefault(false);
    return b;
}

QLabel *barraDeStatus(QWidget *janela, QBoxLayout *layout, const QString &texto)
{
    auto *barra = new QStatusBar(janela);
    barra->setSizeGripEnabled(false);
    // The label stays a child of the bar, and barraDoRotulo relies on that to get from the
    // returned label back to its bar.
    auto *rotulo = new QLabel(texto, barra);
    barra->addWidget(rotulo, 1);
    layout->addWidget(barra);
    return rotulo;
}

namespace {
// Names of dynamic properties on the status bar. A valid value means a notice is pending or a font
// is saved; setting an invalid QVariant removes the property again.
constexpr const char *AvisoMostrado = "corvantelAviso";
constexpr const char *AvisoAnterior = "corvantelAvisoAnterior";
constexpr const char *FonteAnterior = "corvantelFonteAnterior";

QStatusBar *barraDoRotulo(QLabel *rotulo)
{
    return rotulo ? qobject_cast<QStatusBar *>(rotulo->parentWidget()) : nullptr;
}

// The notice stands until the user's next key or click in the bar's window.
class AvisoAteAProximaAcao : public QObject {
public:
    static constexpr const char *Nome = "avisoAteAProximaAcao";
    // The one a bar holds (a plain object: found by its name).
    static QObject *daBarra(QStatusBar *barra)
    {
        return barra->findChild<QObject *>(QLatin1String(Nome), Qt::FindDirectChildrenOnly);
    }
    explicit AvisoAteAProximaAcao(QStatusBar *barra) : QObject(barra), m_barra(barra)
    {
        setObjectName(QLatin1String(Nome));
        // Filtering the whole application is needed because the next key or click may land on any
        // widget of the window, not on the bar.
        qApp->installEventFilter(this);
    }
    bool eventFilter(QObject *alvo, QEvent *e) override
    {
        if (e->type() == QEvent::KeyPress) {
            const int tecla = static_cast<QKeyEvent *>(e)->key();
            // A modifier alone is not yet an action: pressing Shift before a capital letter leaves
            // the notice standing.
            if (tecla == Qt::Key_Shift || tecla == Qt::Key_Control || tecla == Qt::Key_Alt || tecla == Qt::Key_Meta)
                return false;
        } else if (e->type() != QEvent::MouseButtonPress) {
            return false;
        }
        // An input event also passes the filter on its way through objects that are not widgets,
        // and those are ignored. So are widgets of other windows.
        auto *w = qobject_cast<QWidget *>(alvo);
        if (w && w->window() == m_barra->window())
            retirarAviso(m_barra); // deletes this filter later
        return false;
    }

private:
    QStatusBar *m_barra;
};
} // namespace

// Shows a notice in bold and arranges its removal at the user's next action. What the bar showed
// and its font are saved first, so that retirarAviso can put both back.
void avisarNaBarra(QStatusBar *barra, const QString &texto)
{
    if (!barra)
        return;
    // A second save keeps what the bar showed before the first one.
    if (!barra->property(AvisoMostrado).isValid() || barra->currentMessage() != barra->property(AvisoMostrado).toString())
        barra->setProperty(AvisoAnterior, barra->currentMessage());
    barra->setProperty(AvisoMostrado, texto);
    // Said in the window's own type, in bold, so it is seen.
    if (!barra->property(FonteAnterior).isValid())
        barra->setProperty(FonteAnterior, barra->font());
    QFont fonte = barra->window()->font();
    fonte.setBold(true);
    barra->setFont(fonte);
    barra->showMessage(texto);
    // A filter still in place from an earlier notice serves the new one too, so a bar holds at
    // most one.
    if (!AvisoAteAProximaAcao::daBarra(barra))
        new AvisoAteAProximaAcao(barra);
}

void retirarAviso(QStatusBar *barra)
{
    if (!barra)
        return;
    if (QObject *filtro = AvisoAteAProximaAcao::daBarra(barra)) {
        qApp->removeEventFilter(filtro);
        // retirarAviso can be called from inside this filter's own eventFilter, so deletion waits
        // for the event loop. Taking it off the bar at once keeps daBarra from finding it if a new
        // notice comes before then.
        filtro->setParent(nullptr);
        filtro->deleteLater();
    }
    if (barra->property(FonteAnterior).isValid()) {
        barra->setFont(barra->property(FonteAnterior).value<QFont>());
        barra->setProperty(FonteAnterior, QVariant());
    }
    if (!barra->property(AvisoMostrado).isValid())
        return;
    const QString aviso = barra->property(AvisoMostrado).toString();
    const QString anterior = barra->property(AvisoAnterior).toString();
    // Both properties are cleared before the message is compared, so the notice is forgotten even
    // when another text has replaced it.
    barra->setProperty(AvisoMostrado, QVariant());
    barra->setProperty(AvisoAnterior, QVariant());
    // A hint shown since then stays.
    if (barra->currentMessage() != aviso)
        return;
    if (anterior.isEmpty())
        barra->clearMessage();
    else
        barra->showMessage(anterior);
}

void avisarNaBarra(QLabel *rotuloDaBarra, const QString &texto) { avisarNaBarra(barraDoRotulo(rotuloDaBarra), texto); }

void retirarAviso(QLabel *rotuloDaBarra) { retirarAviso(barraDoRotulo(rotuloDaBarra)); }

// Rewrites an amount in the Brazilian format with its prefix when editing ends. An empty field, or
// one with only the prefix, stays as it is, and so does text that valorDigitado cannot read.
void dinheiroAoSair(QLineEdit *campo, const QString &prefixo)
{
    QObject::connect(campo, &QLineEdit::editingFinished, campo, [campo, prefixo] {
        QString t = campo->text().trimmed();
        // The prefix is compared and removed without its outer spaces, so "R$ " is recognised
        // whether or not the user left the space.
        if (!prefixo.trimmed().isEmpty() && t.startsWith(prefixo.trimmed()))
            t = t.mid(prefixo.trimmed().size());
        if (t.trimmed().isEmpty())
            return;
        // An amount with more places than cents is left as typed: the window's rule cuts it.
        if (const auto v = valorDigitado(t); v && *v == v->arredondado(2))
            campo->setText(prefixo + numeroBR(*v));
    });
}

// Tells a real departure from a field apart from a passing loss of focus. Switching windows, or
// opening a popup or menu, does not count, since the focus is expected back.
bool saiuDoCampo(const QEvent *evento, const QWidget *abandonar)
{
    if (evento->type() != QEvent::FocusOut)
        return false;
    const auto razao = static_cast<const QFocusEvent *>(evento)->reason();
    if (razao == Qt::ActiveWindowFocusReason || razao == Qt::PopupFocusReason || razao == Qt::MenuBarFocusReason)
        return false;
    // The application already names the new focus widget when FocusOut arrives, so going to
    // abandonar, if one is given, is not taken as leaving.
    return !abandonar || QApplication::focusWidget() != abandonar;
}

QLineEdit *campoDeFormulario(QWidget *pai, bool editavel)
{
    auto *e = new QLineEdit(pai);
    e->setReadOnly(!editavel);
    if (!editavel) {
        // Neither Tab nor a click reaches a read-only field, and the tooltip background sets it
        // apart from the editable ones.
        e->setFocusPolicy(Qt::NoFocus);
        QPalette p = e->palette();
        p.setColor(QPalette::Base, Cores::infoTip());
        e->setPalette(p);
    }
    return e;
}
