#pragma once

// In-store barcodes: the generation window and the assignment of a scanned code.

#include "platform/Firebird.h"
#include "stock/regras/Barras.h"

#include <QDialog>

class QButtonGroup;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;
class TCodbarra;

// "Corvantel - Imprimir Cod. Barras": products in three views and the generation of "2220" codes.
// Its print section prints nothing and stays disabled.
class TfrmImprimirBarras : public QDialog {
    Q_OBJECT
public:
    explicit TfrmImprimirBarras(fb::Conexao &conexao, QWidget *parent = nullptr);
    QRadioButton *rbTodos, *rbSemCodigo, *rbGerados;
    QTableWidget *grade;
    QPushButton *btGerar, *btImprimir;
    QLabel *lbGerando;

    VisaoBarras visao() const;
    void abrirLista();
    void gerar();

private:
    fb::Conexao &m_conexao;
};

// "Importação de Dados": a scanned or typed barcode given to a product chosen in the product list.
class TfrmCadBarras : public QDialog {
    Q_OBJECT
public:
    explicit TfrmCadBarras(fb::Conexao &conexao, QWidget *parent = nullptr);
    QLineEdit *edBarras;
    QLabel *lbUltimoCodigo, *lbUltimaDescricao;
    QPushButton *btFechar;

    // Enter in the field.
    void informado();

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    fb::Conexao &m_conexao;
};
