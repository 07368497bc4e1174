#pragma once

// The production orders as they stand: each order (product, planned and produced quantity,
// costs) and its cost lines. Orders are read only: no window of the program writes them.

#include "platform/Decimal.h"
#include "platform/Firebird.h"

#include <QDate>
#include <QDialog>

#include <optional>
#include <vector>

class QLineEdit;
class QPushButton;
class QTableWidget;

struct OrdemProducao {
    QString cod, produto, descricaoProduto;
    std::optional<QDate> data;
    std::optional<Decimal> previsao, producao, custo, custoUnitario;
    bool finalizada = false;
};

struct CustoProducao {
    QString tipo; // the expense type's description
    std::optional<Decimal> valor, quant, total;
};

std::vector<OrdemProducao> lerOrdensProducao(fb::Conexao &conexao);
std::vector<CustoProducao> lerCustosProducao(fb::Conexao &conexao, const QString &ordem);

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
