#pragma once

#include "finance/regras/ChequesRecebidos.h"

#include <QDialog>

class ModeloConsulta;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

// "Corvantel - Consulta de Cheques em mãos": the cheques still in hand (the due ones, those of
// a period, or all), red once due, with the total in hand and the total due; "&Descontar [F5]"
// marks the current cheque cashed, committed at once.
class TfrmConsCheques : public QDialog {
    Q_OBJECT
public:
    explicit TfrmConsCheques(fb::Conexao &conexao, QWidget *parent = nullptr);

    QTableView *grdCheques;
    QCheckBox *ckApenasVencidos;
    QLineEdit *edInicio;
    QLineEdit *edFim;
    QPushButton *btAplicar;
    QPushButton *btMostrarTodos;
    QLabel *lbTotalGeral;
    QLabel *lbTotalVencidos;
    QPushButton *btDescontar;
    QPushButton *btFechar;
    QLabel *lbStatus;
    QLabel *lbStatus2;

    ModeloConsulta *lista() const { return m_lista; }
    ListaCheques listaAtual() const { return m_listaAtual; }

    // What showing the window runs (once): the due cheques and both totals.
    void FormShow();
    void ckApenasVencidosClick();
    void btAplicarClick();
    void btMostrarTodosClick();
    void btDescontarClick();

protected:
    void showEvent(QShowEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    void listar(ListaCheques lista, const QDate &inicio = {}, const QDate &fim = {});

    fb::Conexao &m_conexao;
    ModeloConsulta *m_lista;
    ListaCheques m_listaAtual = ListaCheques::Vencidos;
    bool m_mostrada = false;
};
