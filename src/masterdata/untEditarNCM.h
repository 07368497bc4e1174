#pragma once

#include "platform/Firebird.h"

#include <QDialog>

class ModeloConsulta;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;

// "Corvantel - Edição de NCM": lists the products with stock whose description matches a filter
// and writes a checked NCM code into the selected one, every listed one, or the listed ones
// without NCM.
class TfrmEditarNCM : public QDialog {
    Q_OBJECT
public:
    explicit TfrmEditarNCM(fb::Conexao &conexao, QWidget *parent = nullptr);

    QLineEdit *edDescricao;
    QCheckBox *cbSemNcm;
    QRadioButton *rbContem;
    QRadioButton *rbComeca;
    QRadioButton *rbExpressao;
    QRadioButton *rbTodas;
    QPushButton *btFiltrar;
    QTableView *DBGrid1;
    ModeloConsulta *qrLista;
    QLineEdit *edNCM;
    QPushButton *btSelecionado;
    QPushButton *btTodos;
    QPushButton *btSemNcm;
    QPushButton *btFechar;

    enum class Aplicacao { Selecionado, Todos, SemNcm };
    void btFiltrarClick();
    void aplicar(Aplicacao qual);
    // The code of the current row; empty when the list has none.
    QString codigoAtual() const;
    void irParaLinha(int linha);

private:
    void mostrarLista(const QString &localizar);

    fb::Conexao &m_conexao;
};
