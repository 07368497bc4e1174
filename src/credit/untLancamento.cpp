/*
 * Asks for a description and an amount to be posted to an account, and leaves the posting itself
 * to the caller. The dialog ends with 1 on Ok and with a rejection on Cancelar; the caller then
 * reads texto() and valor(). Ok checks nothing, so an unusable amount shows up only in what
 * valor() returns.
 */
#include "credit/untLancamento.h"

#include "platform/FormatoBR.h"
#include "shell/Controles.h"
#include "shell/JanelaSemBorda.h"
#include "shell/regras/ValorDigitado.h"
#include "shell/untGradientGauge.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// Without a parent given, the main window takes its place.
TfrmLancamento::TfrmLancamento(QWidget *parent)
    : QDialog(parent ? parent : janelaPrincipal(),
              Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmLancamento"));
    setWindowTitle(QStringLiteral("Corvantel - Lancamento na Conta"));
    QFont f(QStringLiteral("Verdana"));
    f.setPixelSize(12);
    setFont(f);
    setFixedSize(430, 200);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    lbTitulo = criarTitulo(this, QStringLiteral("Digite a informação desejada"), QColor(0, 0, 255), QColor(0, 0, 128));
    layout->addWidget(lbTitulo);
    auto *campos = new QFormLayout;
    campos->setContentsMargins(16, 8, 16, 8);
    edTexto = new QLineEdit(QStringLiteral("ADIANTAMENTO EM DINHEIRO"), this);
    edTexto->setMaxLength(50); // the history line's width
    digitarMaiusculas(edTexto);
    CurrencyEdit1 = new QLineEdit(this);
    CurrencyEdit1->setAlignment(Qt::AlignRight);
    CurrencyEdit1->setPlaceholderText(QStringLiteral("R$ 0,00"));
    campos->addRow(QStringLiteral("Histórico do Lancamento"), edTexto);
    campos->addRow(QStringLiteral("Valor do Lançamento:"), CurrencyEdit1);
    layout->addLayout(campos, 1);

    auto *botoes = new QHBoxLayout;
    botoes->setContentsMargins(16, 0, 16, 12);
    botoes->addStretch(1);
    btOk = new QPushButton(QStringLiteral("&Ok"), this);
    // Enter in either field presses Ok.
    btOk->setDefault(true);
    btCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    for (QPushButton *b : {btOk, btCancelar}) {
        b->setMinimumWidth(100);
        botoes->addWidget(b);
    }
    layout->addLayout(botoes);
    // The value 1 equals QDialog::Accepted, so callers may compare with either.
    connect(btOk, &QPushButton::clicked, this, [this] { done(1); });
    connect(btCancelar, &QPushButton::clicked, this, &TfrmLancamento::reject);
    // "R$ 1.234,50" once the amount is left.
    dinheiroAoSair(CurrencyEdit1, QStringLiteral("R$ "));
}

QString TfrmLancamento::texto() const { return edTexto->text().trimmed(); }

std::optional<Decimal> TfrmLancamento::valor() const
{
    // "R$ 1.234,50" loses its first two characters and " 1.234,50" goes on to be converted.
    QString t = CurrencyEdit1->text().trimmed();
    if (t.startsWith(QLatin1String("R$")))
        t = t.mid(2);
    // A blank field, or "R$" alone, counts as a default Decimal and not as a failed reading, so
    // callers have to tell a missing amount by its value.
    if (t.trimmed().isEmpty())
        return Decimal();
    return valorDigitado(t);
}
