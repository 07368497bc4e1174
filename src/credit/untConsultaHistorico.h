#pragma once

#include "credit/regras/HistoricoCliente.h"
#include "platform/Firebird.h"

#include <QDialog>

class ModeloConsulta;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;
class QTableView;

// "Corvantel - Histórico do Cliente - Crediário": one customer's credit movements of the last 120
// days with the balance before and after each, his open debt, longest delay and largest
// instalment paid. Everything is read again on each search, in short read-only transactions.
class TfrmConsultaHistorico : public QDialog {
    Q_OBJECT
public:
    // On the data module's main connection and this workstation's cash box.
    explicit TfrmConsultaHistorico(QWidget *parent = nullptr);
    TfrmConsultaHistorico(fb::Conexao &conexao, QString caixa, QWidget *parent = nullptr);
    ~TfrmConsultaHistorico() override;

    QLineEdit *Edit1, *Edit2, *Edit3; // code, name, address
    QPushButton *btPesquisar;
    QTableView *RxDBGrid1;
    ModeloConsulta *qrHistorico;
    QLineEdit *edSaldo, *edAtraso, *edMaiorParcela;
    QPushButton *btDetalhes;  // "Mostrar detalhes"
    QPushButton *btRelatorio; // "Rel. Contas Recebidas"
    QPushButton *btFechar;
    QStatusBar *StatusBar1;
    QLabel *lbStatus;

    // The customer whose history is shown ("" before the first search).
    const QString &clienteAtual() const { return m_cliente; }

    void btPesquisarClick();    // F3: the pick list, then the customer's history
    void sairCodigo();          // leaving the code field
    void mostrarDetalhes();
    void relatorioRecebidas();
    // Loads a customer: the edits, the totals and the history.
    void carregarCliente(const QString &cod, const QString &nome, const QString &endereco);

protected:
    void keyPressEvent(QKeyEvent *e) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void atualizarStatus();
    void protegido(const QString &titulo, const std::function<void()> &acao);

    fb::Conexao &m_conexao;
    QString m_caixa;
    QString m_cliente;
    bool m_conferindoCodigo = false;
};
