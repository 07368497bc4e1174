/*
 * Asks for a date, a period or a time and hands back a converted value, or nothing. PedirData,
 * PedirPeriodo and PedirHora call a PontoModal, which leads to the matching window function; that
 * one shows the window and returns the raw text, and the Pedir function converts it and reports
 * text that does not convert. The three windows are created at first need and reused, so what was
 * typed earlier stays in them unless it is reset on show. Each mask fixes the shape of the text,
 * and the conversion decides whether it is valid.
 */
#include "shell/untInfData.h"

#include "platform/Ambiente.h"
#include "shell/Controles.h"
#include "shell/JanelaSemBorda.h"
#include "shell/untGradientGauge.h"
#include "shell/untRotinas.h"

#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

TFrmInfData *FrmInfData = nullptr;
TFrmInfPeriodo *FrmInfPeriodo = nullptr;
TFrmInfHora *FrmInfHora = nullptr;

// The Pedir functions go through these points instead of calling the windows directly, so the
// typed text can come from elsewhere while conversion and messages still run.
PontoModal<std::optional<QString>()> pontoInfData{"PedirData", infDataJanela};
PontoModal<std::optional<TextosPeriodo>()> pontoInfPeriodo{"PedirPeriodo", infPeriodoJanela};
PontoModal<std::optional<QString>()> pontoInfHora{"PedirHora", infHoraJanela};

namespace {
const QString MensagemDataInvalida = QStringLiteral("As datas digitadas não são datas válidas");
} // namespace

// Builds what the three prompts share and leaves the form layout empty; each derived constructor
// adds its own rows. The window has no frame, so the gauge stands in for the title bar.
TJanelaPrompt::TJanelaPrompt(const QString &textoTitulo, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    QFont f(QStringLiteral("Verdana"));
    f.setPixelSize(12);
    setFont(f);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 10);
    titulo = criarTitulo(this, textoTitulo, QColor(0, 0, 255), QColor(0, 0, 128));
    layout->addWidget(titulo);
    auto *campos = new QFormLayout;
    // The derived constructors find the layout by this name. If it changed here alone, findChild
    // would give them null and addRow would be called on it.
    campos->setObjectName(QStringLiteral("campos"));
    campos->setContentsMargins(20, 10, 20, 6);
    layout->addLayout(campos);
    auto *botoes = new QHBoxLayout;
    botoes->setContentsMargins(20, 0, 20, 0);
    botoes->addStretch(1);
    btOk = new QPushButton(QStringLiteral("&OK"), this);
    btOk->setDefault(true);
    btCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    botoes->addWidget(btOk);
    botoes->addWidget(btCancelar);
    layout->addLayout(botoes);
    connect(btOk, &QPushButton::clicked, this, [this] { done(mrOk); });
    connect(btCancelar, &QPushButton::clicked, this, [this] { done(mrCancelar); });
    setFixedWidth(300);
}

QLineEdit *TJanelaPrompt::novoCampoMascara(const QString &mascara)
{
    auto *e = new QLineEdit(this);
    e->setInputMask(mascara);
    return e;
}

TFrmInfData::TFrmInfData(QWidget *parent) : TJanelaPrompt(QStringLiteral("Informe a data"), parent)
{
    setObjectName(QStringLiteral("FrmInfData"));
    // Each 9 demands a digit, and the space after ";" is the blank shown for one not yet typed.
    // text() leaves blanks out, so a date is 10 characters long only when complete.
    MaskEdit1 = novoCampoMascara(QStringLiteral("99/99/9999; "));
    findChild<QFormLayout *>(QStringLiteral("campos"))->addRow(QStringLiteral("Data:"), MaskEdit1);
}

TFrmInfPeriodo::TFrmInfPeriodo(QWidget *parent) : TJanelaPrompt(QStringLiteral("Informe o período"), parent)
{
    setObjectName(QStringLiteral("FrmInfPeriodo"));
    MaskEdit1 = novoCampoMascara(QStringLiteral("99/99/9999; "));
    MaskEdit2 = novoCampoMascara(QStringLiteral("99/99/9999; "));
    auto *campos = findChild<QFormLayout *>(QStringLiteral("campos"));
    campos->addRow(QStringLiteral("De:"), MaskEdit1);
    campos->addRow(QStringLiteral("Até:"), MaskEdit2);
    // A start date typed whole, up to its last digit, moves on to the end date by itself; a
    // date already there, or a digit changed in it, never does.
    MaskEdit1->installEventFilter(this);
    connect(MaskEdit1, &QLineEdit::textEdited, this, [this] {
        ++m_digitados;
        // Typing 01022024 makes eight edits, since the mask supplies the slashes, and the eighth
        // leaves the caret at 10, the end of the text. Correcting the last digit of an existing
        // date is one edit, so the focus stays.
        if (m_digitados >= 8 && MaskEdit1->cursorPosition() == MaskEdit1->text().size()
            && MaskEdit1->text().trimmed().size() == 10 && MaskEdit1->hasAcceptableInput())
            MaskEdit2->setFocus();
    });
}

// Each show puts today in the end date and keeps the start date from last time. The counter is
// cleared too, because the window is reused and edits from an earlier showing must not count.
void TFrmInfPeriodo::showEvent(QShowEvent *e)
{
    MaskEdit2->setText(Ambiente::hoje().toString(QStringLiteral("dd/MM/yyyy")));
    // The start date is selected: what is typed replaces it (the end date is when it takes the focus).
    MaskEdit2->deselect();
    MaskEdit1->selectAll();
    MaskEdit1->setFocus();
    m_digitados = 0;
    QDialog::showEvent(e);
}

// The filter just watches: the event goes on to the base class, so the edit still gets its focus
// handling. Clearing here makes the eight edits belong to one stay in the field.
bool TFrmInfPeriodo::eventFilter(QObject *objeto, QEvent *evento)
{
    if (objeto == MaskEdit1 && evento->type() == QEvent::FocusIn)
        m_digitados = 0;
    return TJanelaPrompt::eventFilter(objeto, evento);
}

TFrmInfHora::TFrmInfHora(QWidget *parent) : TJanelaPrompt(QStringLiteral("Informe a Hora"), parent)
{
    setObjectName(QStringLiteral("FrmInfHora"));
    // An unescaped 0 in a mask means an optional digit; the backslashes make both zeros fixed
    // text. Typing 0830 therefore gives "08:30:00".
    MaskEdit1 = novoCampoMascara(QStringLiteral("99:99:\\0\\0; "));
    findChild<QFormLayout *>(QStringLiteral("campos"))->addRow(QStringLiteral("Hora Inicial:"), MaskEdit1);
}

// Creates just the windows that are missing, so repeated calls are harmless and each window
// function can call it first.
void criarPromptsDeData()
{
    if (!FrmInfData)
        FrmInfData = new TFrmInfData;
    if (!FrmInfPeriodo)
        FrmInfPeriodo = new TFrmInfPeriodo;
    if (!FrmInfHora)
        FrmInfHora = new TFrmInfHora;
}

// The windows have no parent, so they are deleted here. Clearing the pointers lets
// criarPromptsDeData build them again instead of using deleted ones.
void liberarPromptsDeData()
{
    delete FrmInfData;
    delete FrmInfPeriodo;
    delete FrmInfHora;
    FrmInfData = nullptr;
    FrmInfPeriodo = nullptr;
    FrmInfHora = nullptr;
}

namespace {
// The available area leaves out the taskbar. Subtracting the window's own centre turns the middle
// of the screen into its top left corner.
void centralizarNaTela(QWidget *w)
{
    if (QScreen *tela = w->screen())
        w->move(tela->availableGeometry().center() - w->rect().center());
}
} // namespace

std::optional<QString> infDataJanela()
{
    criarPromptsDeData();
    centralizarNaTela(FrmInfData);
    // The date from the last call is still in the edit; selecting it lets typing replace it.
    FrmInfData->MaskEdit1->selectAll();
    FrmInfData->MaskEdit1->setFocus();
    // Esc closes with QDialog's 0 and Cancel with mrCancelar, so testing for mrOk covers both. The
    // window is hidden, not destroyed, and its text can still be read.
    if (FrmInfData->exec() != mrOk)
        return std::nullopt;
    return FrmInfData->MaskEdit1->text();
}

std::optional<TextosPeriodo> infPeriodoJanela()
{
    criarPromptsDeData();
    centralizarNaTela(FrmInfPeriodo);
    // No focus is set here because the window's showEvent does it.
    if (FrmInfPeriodo->exec() != mrOk)
        return std::nullopt;
    return TextosPeriodo{FrmInfPeriodo->MaskEdit1->text(), FrmInfPeriodo->MaskEdit2->text()};
}

std::optional<QString> infHoraJanela()
{
    criarPromptsDeData();
    centralizarNaTela(FrmInfHora);
    FrmInfHora->MaskEdit1->setFocus();
    if (FrmInfHora->exec() != mrOk)
        return std::nullopt;
    return FrmInfHora->MaskEdit1->text();
}

// Cancel returns before the conversion and so shows no message. The caller gets nothing in both
// cases and cannot tell a cancel from a bad date.
std::optional<QDate> PedirData()
{
    const auto texto = pontoInfData();
    if (!texto)
        return std::nullopt;
    const auto d = converterData(*texto);
    if (!d)
        MostrarMensagem(MensagemDataInvalida);
    return d;
}

std::optional<Periodo> PedirPeriodo()
{
    const auto textos = pontoInfPeriodo();
    if (!textos)
        return std::nullopt;
    const auto inicio = converterData(textos->first);
    const auto fim = converterData(textos->second);
    // One bad date rejects the whole period, and a single message covers both fields.
    if (!inicio || !fim) {
        MostrarMensagem(MensagemDataInvalida);
        return std::nullopt;
    }
    return Periodo{*inicio, *fim};
}

std::optional<QTime> PedirHora()
{
    const auto texto = pontoInfHora();
    if (!texto)
        return std::nullopt;
    const auto h = converterHora(*texto);
    if (!h)
        MostrarMensagem(QStringLiteral("A hora digitada não é uma hora válida"));
    return h;
}
