#pragma once

#include "platform/Firebird.h"
#include "shell/LancadorRelatorio.h"

#include <QDate>
#include <QDialog>

class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

// "Corvantel - Consulta de Pedidos": the orders of a period by delivery status, their detail and
// checking note. Opened by the "Relatório de Pedidos" launcher, which sets the period.
class TfrmConsPedidos : public QDialog, public JanelaLancada {
    Q_OBJECT
public:
    explicit TfrmConsPedidos(fb::Conexao &conexao, QWidget *parent = nullptr);

    QLineEdit *dtI, *dtF;
    QRadioButton *rbAbertos, *rbEntregues, *rbTodos;
    QTableWidget *grade;
    QPushButton *btDetalhar, *btImprimir, *btExcluir, *btFechar;

    // Reads the list again with the period and the status of the radio buttons.
    void abrirLista();
    // The code of the selected order; empty when none.
    QString pedidoSelecionado() const;
    QString status() const { return m_status; }

    // What the launcher sets.
    void definirSql(const QString &consulta, const QString &sql) override;
    void definirParametro(const QString &consulta, const QString &nome, fb::Comando::Valor valor) override;
    void definirData(const QString &componente, const QDate &data) override;
    void abrir(const QString &consulta) override;
    void visualizar() override;

private:
    void mudarStatus(const QString &status);

    fb::Conexao &m_conexao;
    QString m_sql;
    QDate m_di, m_df;
    QString m_status = QStringLiteral("S");
    QStringList m_codigos;
};

// "Corvantel - Detalhes do pedido": supplier, dates, items and the order's value.
class TfrmDetPedidos : public QDialog {
    Q_OBJECT
public:
    TfrmDetPedidos(fb::Conexao &conexao, const QString &pedido, QWidget *parent = nullptr);
    QTableWidget *grade;
    QString fornecedor, nomeFornecedor, data, previsao, total;
};
