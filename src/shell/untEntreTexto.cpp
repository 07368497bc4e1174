/*
 * Asks for one line of text and turns what is typed into capitals. The constructor builds the
 * gauge title, prompt, edit and buttons; preparar then fills them and sizes the window, so it has
 * to run before the dialog is shown. The closing code, mrOk or mrCancelar, says whether the answer
 * counts, and the answer itself stays in edTexto. The starting text is not converted, because the
 * conversion hangs on user edits.
 */
#include "shell/untEntreTexto.h"

#include "shell/Controles.h"
#include "shell/JanelaSemBorda.h"
#include "shell/untGradientGauge.h"
#include "shell/untRotinas.h"
#include "shell/regras/untStringCollection.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

TFrmEntreTexto *FrmEntreTexto = nullptr;

namespace {

// The prompt's one edit: entering it leaves the caret after the text, nothing selected, so a
// typed letter adds to the text given instead of replacing it.
class EditTexto : public QLineEdit {
public:
    using QLineEdit::QLineEdit;

protected:
    void focusInEvent(QFocusEvent *e) override
    {
        // The base handler can select the whole text, as it does when Tab brings the focus, so it
        // runs first and the selection is dropped afterwards.
        QLineEdit::focusInEvent(e);
        deselect();
        setCursorPosition(static_cast<int>(text().size()));
    }
};

} // namespace

TFrmEntreTexto::TFrmEntreTexto(QWidget *parent)
    : QDialog(parent ? parent : janelaPrincipal(),
              Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("FrmEntreTexto"));
    QFont f(QStringLiteral("Verdana"));
    f.setPixelSize(12);
    setFont(f);
    setFixedSize(483, 177);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    lbTitulo = criarTitulo(this, QStringLiteral("Digite a informação desejada"), QColor(0, 0, 255), QColor(0, 0, 128));
    layout->addWidget(lbTitulo);

    auto *corpo = new QVBoxLayout;
    corpo->setContentsMargins(16, 12, 16, 8);
    corpo->setSpacing(6);
    lbTexto = new QLabel(this);
    lbTexto->setTextFormat(Qt::PlainText);
    corpo->addWidget(lbTexto);
    edTexto = new EditTexto(this);
    edTexto->setFrame(false);
    edTexto->setAutoFillBackground(true);
    QPalette pe = edTexto->palette();
    pe.setColor(QPalette::Base, pe.color(QPalette::ToolTipBase));
    pe.setColor(QPalette::Text, pe.color(QPalette::ToolTipText));
    edTexto->setPalette(pe);
    edTexto->setMinimumHeight(24);
    // textEdited fires for user edits but not for setText, so writing the capitals back does not
    // call this again. setText sends the caret to the end, so its place is kept: "a" typed after
    // the C of "CSA" leaves it at 2, not 4.
    connect(edTexto, &QLineEdit::textEdited, this, [this](const QString &texto) {
        const QString maiusculo = StringCollection.ConverterMaiusculas(texto);
        if (maiusculo != texto) {
            const int cursor = edTexto->cursorPosition();
            edTexto->setText(maiusculo);
            edTexto->setCursorPosition(cursor);
        }
    });
    corpo->addWidget(edTexto);
    corpo->addStretch(1);
    layout->addLayout(corpo, 1);

    auto *botoes = new QHBoxLayout;
    botoes->setContentsMargins(16, 0, 16, 12);
    botoes->addStretch(1);
    btOk = new QPushButton(QStringLiteral("&Ok"), this);
    btOk->setDefault(true);
    btOk->setMinimumWidth(90);
    btCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    btCancelar->setMinimumWidth(90);
    connect(btOk, &QPushButton::clicked, this, [this] { done(mrOk); });
    connect(btCancelar, &QPushButton::clicked, this, &TFrmEntreTexto::reject);
    botoes->addWidget(btOk);
    botoes->addWidget(btCancelar);
    layout->addLayout(botoes);
    edTexto->setFocus();
}

void TFrmEntreTexto::preparar(const QString &titulo, const QString &texto, const QString &padrao,
                              const QString &caption)
{
    // The limit goes in before the starting text, so padrao is cut to 13 characters too. The title
    // is converted first so that "Barras" matches as well.
    if (StringCollection.ContemPalavra(QStringLiteral("BARRAS"), StringCollection.ConverterMaiusculas(titulo)))
        edTexto->setMaxLength(13);
    lbTitulo->setText(titulo);
    setWindowTitle(caption);
    lbTexto->setText(texto);
    // A long prompt widens the window so it is read whole, within the screen.
    const int margens = 2 * 16 + 8;
    // A prompt 600 pixels wide gives 600 + 40 = 640; one of 300 gives 340 and keeps the minimum of
    // 483. The screen limit is applied last, so it wins over both.
    int largura = std::max(483, lbTexto->fontMetrics().horizontalAdvance(texto) + margens);
    if (const QScreen *tela = screen())
        largura = std::min(largura, tela->availableGeometry().width());
    setFixedSize(largura, 177);
    edTexto->setText(padrao);
    edTexto->setCursorPosition(static_cast<int>(edTexto->text().size()));
}

// Esc and the title bar's close button also end here, so they give mrCancelar instead of QDialog's
// own 0.
void TFrmEntreTexto::reject()
{
    done(mrCancelar);
}

