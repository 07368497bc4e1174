#pragma once

// The production orders as they stand, read only: no window of the program writes them.

#include "platform/Firebird.h"
#include "stock/regras/Producao.h"

#include <QDialog>

#include <vector>

class QLineEdit;
class QPushButton;
class QTableWidget;

class TfrmProducao : public QDialog {
    Q_OBJECT
public:
    TfrmProducao(fb::Conexao &conexao, QWidget *parent = nullptr);

    QTableWidget *gradeOrdens;
    QLineEdit *edCodigo, *edData, *edProduto, *edDescricao, *edPrevisao, *edProducao, *edCusto, *edCustoUnitario;
    QTableWidget *gradeCustos;
    // Creating, saving, posting an expense and finishing an order are not done here: disabled.
    QPushButton *btNovo, *btGravar, *btCancelar, *btLancarDespesa, *btFinalizar;
    QPushButton *btFechar;

    // Shows the order of that row of the list and its cost lines.
    void mostrarOrdem(int linha);

private:
    fb::Conexao &m_conexao;
    std::vector<OrdemProducao> m_ordens;
};
