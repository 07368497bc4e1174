#pragma once

// "Corvantel - Telatório de vendas por promoção": the items sold at promotional price in a period
// and their total. No printout.

#include "platform/Firebird.h"

#include <QDate>
#include <QDialog>

#include <memory>

class ModeloLinhas;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace rel {
class Tabela;
}

// The promotional items of a period that count as sold and their total (:DI, :DF).
extern const QString SqlLinhasPromocao;
extern const QString SqlTotalPromocao;

// Those items by product, with each product's description (40 characters), and their total; read
// in one read-only transaction.
struct VendasPromocao {
    std::shared_ptr<const rel::Tabela> linhas; // TBVENDASDET's columns and DESCRICAO
    std::optional<Decimal> total;
};
VendasPromocao lerVendasPromocao(fb::Conexao &conexao, const QDate &di, const QDate &df);

class TfrmVendPromocao : public QDialog {
    Q_OBJECT
public:
    explicit TfrmVendPromocao(fb::Conexao &conexao, QWidget *parent = nullptr);

    QLineEdit *DI, *DF;
    QTableView *grdPromocao;
    ModeloLinhas *modelo;
    QLabel *lbTotal;
    QPushButton *btAplicar, *btFechar;

    bool aplicar();

private:
    fb::Conexao &m_conexao;
};
