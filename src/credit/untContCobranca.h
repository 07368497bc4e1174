#pragma once

#include "platform/Firebird.h"

#include <QDate>
#include <QDialog>

class ModeloColunas;
class OrdenacaoPorTitulo;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTableView;

// "Corvantel - Controle de Cobrança e Negativação": the open instalments whose days late fall in a
// range, for every customer or one; negative listing of one instalment with the credit-bureau
// form; the collection list TBCOBRANCA (emptied on opening) and its letters.
class TfrmContCobranca : public QDialog {
    Q_OBJECT
public:
    explicit TfrmContCobranca(QWidget *parent = nullptr);
    TfrmContCobranca(fb::Conexao &conexao, QString caixa, QWidget *parent = nullptr);

    QSpinBox *spI, *spF;
    QPushButton *btAplicar, *btImprimirLista;
    QRadioButton *rbTodos, *rbEscolher;
    QTableView *DBGrid1;
    ModeloColunas *qrPadrao;
    OrdenacaoPorTitulo *ordenacao;
    QPushButton *btFechar, *SpeedButton2, *SpeedButton3, *btParcial, *btImprimirCobrancas, *btNegativarTodos;


    void FormShow();
    void btAplicarClick();
    void todosClientes();
    void escolhercliente();
    void SpeedButton2Click(); // "&Negativar"
    void SpeedButton3Click(); // "Add. a Lista de Cobrança"
    void btParcialClick();    // "Adc. Todos a Lista de Cobrança [F6]"
    void btImprimirCobrancasClick();
    void btImprimirListaClick();

protected:
    void showEvent(QShowEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    void abrir(const QString &sql);
    int linhaAtual() const;

    fb::Conexao &m_conexao;
    QString m_caixa;
    QString m_cliente;
    bool m_mostrada = false;
};
