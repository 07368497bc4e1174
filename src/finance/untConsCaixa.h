#pragma once

#include "finance/regras/Caixas.h"

#include <QDialog>

class ModeloColunas;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QTableView;

// "Corvantel - Consulta de Caixa": the cash entries of a period whose description holds the
// words typed (any position, any letter case), and their sum.
class TfrmConsCaixa : public QDialog {
    Q_OBJECT
public:
    explicit TfrmConsCaixa(fb::Conexao &conexao, QWidget *parent = nullptr);

    QLineEdit *edDescricao;
    QDateEdit *dtDe;
    QDateEdit *dtA;
    QTableView *grdCaixa;
    QLineEdit *edTotal;
    QPushButton *btImprimir;
    QPushButton *btFechar;

    ModeloColunas *qrCaixa() const { return m_lista; }

    // Runs the search when the trimmed text is not empty.
    void pesquisar();

protected:
    void keyPressEvent(QKeyEvent *e) override;

private:
    fb::Conexao &m_conexao;
    ModeloColunas *m_lista;
};
