#pragma once

#include "credit/regras/EstornoParcela.h"

#include <QDialog>

class ModeloColunas;
class OrdenacaoPorTitulo;
class QLineEdit;
class QPushButton;
class QTableView;

// "Corvantel - Manutenção de Crediário": one customer's instalments paid or partly paid within a
// period of payment dates; "&Estornar [F6]" undoes the selected row's whole payment or its newest
// part payment, with the cash-box debit of what is given back.
class TfrmManutencaoCred : public QDialog {
    Q_OBJECT
public:
    explicit TfrmManutencaoCred(QWidget *parent = nullptr);
    TfrmManutencaoCred(fb::Conexao &conexao, QString caixa, QString usuario, QWidget *parent = nullptr);

    QLineEdit *edCod, *edNome, *edEndereco;
    QPushButton *btPesquisar;
    QLineEdit *Di, *Df; // "dd/mm/yyyy"
    QPushButton *btAplicar;
    QTableView *DBGrid1;
    ModeloColunas *qrContas;
    OrdenacaoPorTitulo *ordenacao;
    QPushButton *btRecebe, *btCancela;

    QString cliente() const { return m_cliente; }

    // FormShow: the customer pick list, the last 30 days, the list.
    void FormShow();
    // F3, btPesquisar, the label: another customer.
    void escolherCliente();
    void btAplicarClick();
    void btRecebeClick();

protected:
    void showEvent(QShowEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void abrirCliente();
    void abrirLista();

    fb::Conexao &m_conexao;
    QString m_caixa, m_usuario;
    QString m_cliente;
    QDate m_di, m_df;
    bool m_mostrada = false;
};
