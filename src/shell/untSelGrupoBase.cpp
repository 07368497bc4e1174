/*
 * Lets the user print a report for all product groups or for one picked from TBGRUPO. The
 * constructor builds the controls and fills the drop-down once, so a group added later appears
 * only in a new window. A click on the print button turns the state of the radio buttons and the
 * drop-down into an optional group and passes it to the imprimir that a derived window supplies.
 */
#include "shell/untSelGrupoBase.h"

#include "shell/Controles.h"
#include "shell/untAppException.h"
#include "shell/untGradientGauge.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TfrmSelGrupoBase::TfrmSelGrupoBase(fb::Conexao &conexao, QWidget *parent) : QDialog(parent), m_conexao(conexao)
{
    setWindowTitle(QStringLiteral("Selecionar o Grupo"));
    setMinimumWidth(400);
    auto *layout = new QVBoxLayout(this);
    GradientGauge1 = criarTitulo(this, QString(), QColor(0, 0, 255), QColor(0, 0, 128));
    layout->addWidget(GradientGauge1);

    rbTodos = new QRadioButton(QStringLiteral("Todos os grupos"), this);
    rbSelecionar = new QRadioButton(QStringLiteral("Selecionar Grupo"), this);
    rbTodos->setChecked(true);
    cbGrupo = new QComboBox(this);
    // Set by hand to match rbTodos being checked: the toggled signal connected below reports
    // changes only, not the starting state.
    cbGrupo->setEnabled(false);
    cbGrupo->setMinimumWidth(280);
    layout->addWidget(rbTodos);
    layout->addWidget(rbSelecionar);
    layout->addWidget(cbGrupo);
    // Radio buttons with the same parent exclude each other, so going back to rbTodos unchecks
    // this one and disables the drop-down again.
    connect(rbSelecionar, &QRadioButton::toggled, cbGrupo, &QComboBox::setEnabled);

    auto *botoes = new QHBoxLayout;
    btImprimir = new QPushButton(QStringLiteral("&Imprimir"), this);
    btFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    botoes->addStretch();
    botoes->addWidget(btImprimir);
    botoes->addWidget(btFechar);
    layout->addLayout(botoes);
    connect(btImprimir, &QPushButton::clicked, this, &TfrmSelGrupoBase::imprimirEscolha);
    connect(btFechar, &QPushButton::clicked, this, &QDialog::reject);

    // Every group by description, keyed by its code; none chosen at first.
    fb::Transacao t(conexao, fb::OpcoesTransacao::leitura());
    fb::Comando c(t, QStringLiteral("select * from TBGRUPO order by descricao"));
    c.executar();
    while (c.proximo())
        cbGrupo->addItem(c.campo(QStringLiteral("DESCRICAO")).texto(), c.campo(QStringLiteral("COD")).texto());
    t.commit();
    // Qt selects the first item added to an empty drop-down, so this must follow the loop;
    // imprimirEscolha reads a negative index as no choice.
    cbGrupo->setCurrentIndex(-1);
}

void TfrmSelGrupoBase::imprimirEscolha()
{
    std::optional<GrupoEscolhido> grupo;
    if (rbSelecionar->isChecked()) {
        // Stops here because an empty grupo means all groups: going on would print everything when
        // the user asked for one.
        if (cbGrupo->currentIndex() < 0)
            return;
        grupo = GrupoEscolhido{cbGrupo->currentData().toString(), cbGrupo->currentText()};
    }
    // Catches the failure inside the slot, so it does not travel into Qt's event loop and the
    // picker stays open for another try.
    try {
        imprimir(grupo);
    } catch (const std::exception &e) {
        avisarErro(QStringLiteral("Não foi possível abrir o relatório"), e);
    }
}
