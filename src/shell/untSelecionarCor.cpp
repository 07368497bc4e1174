/*
 * Shows a colour picker and returns the choice as a Windows colour integer. SelecionarCor goes
 * through its entry point to selecionarCorJanela, which gives the window the current colour, runs
 * it and reads the result back only when it was applied. The palette, the default button and the
 * colour dialog all end in selecionar, which keeps the stored colour and the sample strip in step.
 */
#include "shell/untSelecionarCor.h"

#include "shell/Controles.h"
#include "shell/untGradientGauge.h"
#include "shell/untRotinas.h"

#include <QColorDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

PontoModal<std::optional<qint64>(qint64)> pontoSelecionarCor{"SelecionarCor", selecionarCorJanela};

std::optional<qint64> SelecionarCor(qint64 atual) { return pontoSelecionarCor(atual); }

std::optional<qint64> selecionarCorJanela(qint64 atual)
{
    TfrmSelecionarCor janela;
    // Needed before exec: the constructor sets m_cor but does not paint the sample, which
    // selecionar does.
    janela.selecionar(atual);
    // Closing the window ends it with QDialog's rejected code, 0, so whatever was clicked before
    // is dropped.
    if (janela.exec() != mrOk)
        return std::nullopt;
    return janela.corSelecionada();
}

namespace {
// The office palette: five rows of eight.
const char *const Paleta[] = {
    "#000000", "#993300", "#333300", "#003300", "#003366", "#000080", "#333399", "#333333",
    "#800000", "#FF6600", "#808000", "#008000", "#008080", "#0000FF", "#666699", "#808080",
    "#FF0000", "#FF9900", "#99CC00", "#339966", "#33CCCC", "#3366FF", "#800080", "#969696",
    "#FF00FF", "#FFCC00", "#FFFF00", "#00FF00", "#00FFFF", "#00CCFF", "#993366", "#C0C0C0",
    "#FF99CC", "#FFCC99", "#FFFF99", "#CCFFCC", "#CCFFFF", "#99CCFF", "#CC99FF", "#FFFFFF",
};
} // namespace

// The colour is held in 64 bits because the default, 0xFF00000F, is 4278190095 and would not fit a
// signed 32-bit integer as a positive number.
TfrmSelecionarCor::TfrmSelecionarCor(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint), m_cor(CorPadraoBotao)
{
    setObjectName(QStringLiteral("frmSelecionarCor"));
    setWindowTitle(QStringLiteral("Corvantel - Cores personalizadas"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 10);
    layout->addWidget(criarTitulo(this, QStringLiteral("Escolha a cor"), Qt::black, Qt::white));
    auto *painel = new QVBoxLayout;
    painel->setContentsMargins(12, 8, 12, 4);
    auto *padrao = new QPushButton(QStringLiteral("Padrão"), this);
    // selecionar uses m_amostra, which is created further down; that works because these handlers
    // run on a click, after the constructor has ended.
    connect(padrao, &QPushButton::clicked, this, [this] { selecionar(CorPadraoBotao); });
    painel->addWidget(padrao);
    auto *grade = new QGridLayout;
    grade->setSpacing(3);
    // The bound must match the number of entries in Paleta. Entry 19, "#339966", lands in row 19 /
    // 8 = 2 and column 19 % 8 = 3.
    for (int i = 0; i < 40; ++i) {
        const QColor cor(QString::fromLatin1(Paleta[i]));
        auto *b = new QToolButton(this);
        b->setFixedSize(20, 20);
        b->setToolTip(cor.name());
        b->setStyleSheet(QStringLiteral("background-color: %1; border: 1px solid #808080;").arg(cor.name()));
        connect(b, &QToolButton::clicked, this, [this, cor] { selecionar(corParaWindows(cor)); });
        grade->addWidget(b, i / 8, i % 8);
    }
    painel->addLayout(grade);
    auto *outras = new QPushButton(QStringLiteral("Outras cores..."), this);
    connect(outras, &QPushButton::clicked, this, [this] {
        // Opens on the current choice; cancelling returns an invalid colour, which leaves that
        // choice as it was.
        const QColor c = QColorDialog::getColor(corDeWindows(m_cor), this);
        if (c.isValid())
            selecionar(corParaWindows(c));
    });
    painel->addWidget(outras);
    m_amostra = new QLabel(this);
    m_amostra->setFixedHeight(22);
    // Without this the label would not fill itself with the palette's Window colour, the one
    // selecionar changes.
    m_amostra->setAutoFillBackground(true);
    painel->addWidget(m_amostra);
    layout->addLayout(painel);
    auto *aplicar = new QPushButton(QStringLiteral("Aplicar"), this);
    connect(aplicar, &QPushButton::clicked, this, [this] { done(mrOk); });
    layout->addWidget(aplicar, 0, Qt::AlignHCenter);
}

void TfrmSelecionarCor::selecionar(qint64 cor)
{
    // Keeps the integer exactly as given and converts it only for the sample, so a system colour
    // such as CorPadraoBotao is returned as itself and not as the RGB value shown.
    m_cor = cor;
    QPalette p = m_amostra->palette();
    p.setColor(QPalette::Window, corDeWindows(cor));
    m_amostra->setPalette(p);
}
