#pragma once

// "Corvantel - Relatório de lucro bruto sobre vendas": the gross profit per product sold in a
// period with its analytic summary, shown before it is printed (TfrmRelLB).

#include "finance/untRelatoriosVendas.h"
#include "platform/Firebird.h"

#include <QDate>
#include <QDialog>

#include <array>
#include <memory>

class ModeloLinhas;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

// The lines of pc_Lucro (by description) and the row of PC_LUCRO_ANALITICO for a period, both read
// as of one moment: one read-only snapshot transaction with nowait, ended when they are read.
struct LucroBruto {
    std::shared_ptr<const rel::Tabela> linhas;
    LucroAnalitico analitico;
};
LucroBruto calcularLucroBruto(fb::Conexao &conexao, const QDate &di, const QDate &df);

class TfrmVendLB : public QDialog {
    Q_OBJECT
public:
    explicit TfrmVendLB(fb::Conexao &conexao, QWidget *parent = nullptr);

    QLineEdit *DI, *DF;
    QTableView *grdLucro;
    ModeloLinhas *modelo;
    // "Vendas no MFE / CFE / CF:" ... "Percentual do Lucro:", in the analytic row's order.
    std::array<QLineEdit *, 8> edAnalitico{};
    QPushButton *btAplicar, *btImprimir, *btFechar;

    // "&Aplicar": computes the typed period. False when the dates are no dates or reading failed.
    bool aplicar();
    // "&Imprimir": the last computed figures under the period they were computed for.
    void imprimir();

private:
    fb::Conexao &m_conexao;
    LucroBruto m_resultado;
    QString m_inicioAplicado, m_fimAplicado; // as typed when last applied
};
