#pragma once

#include "platform/Firebird.h"

#include <QDialog>

class ModeloConsulta;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QTableView;

// "Corvantel - Histórico de Movimentalções Financeiras": the movements of one operation type over
// a period (the last 30 days on opening) with the customer's name and their total.
class TfrmHistMovimentacao : public QDialog {
    Q_OBJECT
public:
    explicit TfrmHistMovimentacao(fb::Conexao &conexao, QWidget *parent = nullptr);
    ~TfrmHistMovimentacao() override;

    QComboBox *DBLookupComboBox1;   // the operation types by description, keyed by COD
    QDateEdit *dtIni, *dtFim;
    QPushButton *BitBtn3;           // "&Aplicar"
    QTableView *RxDBGrid1;
    ModeloConsulta *qrHistorico;
    QLineEdit *edTotal;             // "TOTAL:"
    QPushButton *btImprimir, *btFechar;

    // "&Aplicar": the operation types again (the choice kept), the movements and the total.
    void BitBtn3Click();
    // The COD of the operation chosen ("" when none).
    QString operacaoEscolhida() const;

protected:
    void showEvent(QShowEvent *e) override;

private:
    void lerOperacoes();

    fb::Conexao &m_conexao;
    bool m_mostrada = false;
};
