/*
 * Builds the widgets that finance windows have in common: a pair of masked date edits, the row
 * that lays them out with a button, and a read-only total. criarCamposPeriodo comes first, since
 * linhaPeriodo places the edits it returns.
 */
#include "finance/ControlesFinanceiro.h"

#include "platform/Ambiente.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

CamposPeriodo criarCamposPeriodo(QWidget *pai, int diasAtras)
{
    // Today is read once, so both ends of the period are counted from the same day.
    const QDate hoje = Ambiente::hoje();
    const auto data = [pai](const char *nome, const QDate &dia) {
        auto *e = new QLineEdit(pai);
        e->setObjectName(QString::fromLatin1(nome));
        e->setInputMask(QStringLiteral("99/99/9999"));
        e->setMinimumWidth(90);
        e->setMaximumWidth(100);
        e->setText(dia.toString(QStringLiteral("dd/MM/yyyy")));
        return e;
    };
    return {data("DI", hoje.addDays(-diasAtras)), data("DF", hoje)};
}

// The layout is created without a parent; the caller must add it to a window's layout, which then
// owns it.
QHBoxLayout *linhaPeriodo(QWidget *pai, const CamposPeriodo &campos, QPushButton *aplicar)
{
    auto *filtro = new QHBoxLayout;
    filtro->addWidget(new QLabel(QString::fromUtf8("Período:"), pai));
    filtro->addWidget(campos.DI);
    filtro->addWidget(new QLabel(QStringLiteral("a"), pai));
    filtro->addWidget(campos.DF);
    filtro->addWidget(aplicar);
    filtro->addStretch(1);
    return filtro;
}

QLineEdit *campoTotal(QWidget *pai)
{
    auto *e = new QLineEdit(pai);
    e->setObjectName(QStringLiteral("edTotal"));
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    e->setAlignment(Qt::AlignRight);
    e->setMaximumWidth(140);
    return e;
}
