/*
 * Walks a form by simulated Enter presses and compares the order of focus with the reading order.
 * percorrerComEnter gathers the fields reached, and enterSegueALeitura checks each neighbouring
 * pair of them through posicaoLeitura and vemDepoisNaLeitura.
 */
#include "support/janelas/OrdemEnter.h"

#include "shell/Controles.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QWidget>

namespace {

bool ehCampo(const QWidget *w)
{
    // Null is no field, which ends the walk when nothing has the focus.
    return w && (qobject_cast<const QLineEdit *>(w) || w->inherits("QAbstractSpinBox") || w->inherits("QComboBox")
                 || qobject_cast<const QCheckBox *>(w) || qobject_cast<const QRadioButton *>(w)
                 || w->inherits("QTextEdit") || w->inherits("QPlainTextEdit"));
}

// The edit inside an editable list stands for its list.
QWidget *campoDe(QWidget *w)
{
    for (QWidget *p = w; p; p = p->parentWidget())
        if (p->inherits("QComboBox") || p->inherits("QAbstractSpinBox"))
            return p;
    return w;
}

} // namespace

QString nomeCampo(const QWidget *w)
{
    if (!w)
        return QStringLiteral("(nenhum)");
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

QList<QWidget *> percorrerComEnter(QWidget *janela, QWidget *primeiro, int maximo)
{
    // QApplication reports a focus widget only while one of its windows is active.
    QApplication::setActiveWindow(janela->window());
    primeiro->setFocus(Qt::OtherFocusReason);
    QList<QWidget *> vistos{primeiro};
    for (int i = 0; i < maximo; ++i) {
        QWidget *atual = QApplication::focusWidget();
        if (!atual)
            break;
        // The key goes to the widget that really has the focus, perhaps the edit inside a list,
        // not to the list that stands for it.
        QTest::keyClick(atual, Qt::Key_Return);
        QWidget *proximo = QApplication::focusWidget() ? campoDe(QApplication::focusWidget()) : nullptr;
        // Enter that leaves the focus where it was also stops here, since that field is already in
        // vistos.
        if (!ehCampo(proximo) || vistos.contains(proximo) || !janela->isAncestorOf(proximo))
            break;
        // Past the last field the chain starts over at the top of the page: the walk ends there.
        if (!vemDepoisNaLeitura(posicaoLeitura(janela, primeiro), posicaoLeitura(janela, proximo)))
            break;
        vistos << proximo;
    }
    return vistos;
}

::testing::AssertionResult enterSegueALeitura(QWidget *janela, QWidget *primeiro, int minimo)
{
    const QList<QWidget *> ordem = percorrerComEnter(janela, primeiro);
    QStringList nomes;
    for (QWidget *w : ordem)
        nomes << nomeCampo(w);
    // For a walk A, C, B the pair C, B fails, and the message shows the whole path.
    for (int i = 1; i < ordem.size(); ++i) {
        if (!vemDepoisNaLeitura(posicaoLeitura(janela, ordem[i - 1]), posicaoLeitura(janela, ordem[i])))
            return ::testing::AssertionFailure()
                   << nomeCampo(ordem[i]).toStdString() << " comes before " << nomeCampo(ordem[i - 1]).toStdString()
                   << " on the screen; Enter went " << nomes.join(QStringLiteral(" → ")).toStdString();
    }
    // The starting field counts, so a minimum of 2 asks for one successful step.
    if (ordem.size() < minimo)
        return ::testing::AssertionFailure() << "Enter reached only " << nomes.join(QStringLiteral(" → ")).toStdString();
    return ::testing::AssertionSuccess() << nomes.join(QStringLiteral(" → ")).toStdString();
}
