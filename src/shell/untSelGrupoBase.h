#pragma once

// The group picker of the product reports ("Selecionar o Grupo"): a title bar the opener sets,
// "Todos os grupos" or "Selecionar Grupo" with the group drop-down (enabled only then),
// "&Imprimir" and "&Fechar". Each "&Imprimir" prints the window's report and the picker stays
// open for another print until "&Fechar".

#include "platform/Firebird.h"

#include <QDialog>
#include <QString>

#include <optional>

class QComboBox;
class QPushButton;
class QRadioButton;
class TGradientGauge;

struct GrupoEscolhido {
    QString cod;
    QString descricao; // as the drop-down shows it
};

class TfrmSelGrupoBase : public QDialog {
    Q_OBJECT
public:
    TfrmSelGrupoBase(fb::Conexao &conexao, QWidget *parent = nullptr);

    TGradientGauge *GradientGauge1;
    QRadioButton *rbTodos;
    QRadioButton *rbSelecionar;
    QComboBox *cbGrupo;
    QPushButton *btImprimir;
    QPushButton *btFechar;

    // "&Imprimir": all groups, the chosen one, or nothing when "Selecionar Grupo" has none chosen.
    void imprimirEscolha();

protected:
    // Prints for all groups (none) or for one group. A failure is logged and shown.
    virtual void imprimir(const std::optional<GrupoEscolhido> &grupo) = 0;

    fb::Conexao &m_conexao;
};
