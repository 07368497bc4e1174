#pragma once

#include "finance/regras/Vendas.h"

#include <QDialog>

#include <memory>
#include <optional>

class ModeloColunas;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QStandardItemModel;
class QTableView;

// "Corvantel - Consulta de vendas na data": the active sales of one day, newest first, to choose
// the sale of an exchange.
class TfrmVendasNaData : public QDialog {
    Q_OBJECT
public:
    TfrmVendasNaData(fb::Conexao &conexao, QWidget *parent = nullptr);

    static const QString Sql;
    // :DI, and the list read.
    void definirData(const QDate &data);
    // COD of the current row; empty without rows.
    QString vendaAtual() const;

    QTableView *grdVendas;
    QPushButton *btDetalhes;
    QPushButton *btRealizar;
    QPushButton *btCancelar;
    ModeloColunas *lista() const { return m_lista; }

private:
    fb::Conexao &m_conexao;
    ModeloColunas *m_lista;
};

// "Corvantel - Troca de Mercadorias": finds a sale by its date and number (the fiscal receipt's
// number when the general option PAF is "S", else a sale picked from the day's list), takes the
// items that come back into an exchange kept in memory, and records it pending for the till:
// header, items and the TROCA flag of each sale item in one short transaction. No stock, no cash.
class TfrmTroca : public QDialog {
    Q_OBJECT
public:
    TfrmTroca(fb::Conexao &conexao, QWidget *parent = nullptr);

    enum class Estado { Parado, Digitando, Aberta };
    Estado estado() const { return m_estado; }
    bool fiscal() const { return m_fiscal; }
    const Troca *troca() const { return m_troca.get(); }
    const std::vector<ItemVendaTroca> &itensVenda() const { return m_itensVenda; }

    QDateEdit *edData;
    QLabel *lbNumero;
    QLineEdit *edNumero;
    QPushButton *btPesquisar;
    QLabel *lbResultado;
    QTableView *grdItensVenda;
    QPushButton *btIncluir;
    QTableView *grdItensTroca;
    QPushButton *btExcluir;
    QLabel *lbTotal;
    QPushButton *btNovo, *btGravar, *btCancelar, *btFechar;
    QLabel *lbStatus;

    void btNovoClick();
    void btPesquisarClick();
    void btIncluirClick();
    void btExcluirClick();
    void btGravarClick();
    void btCancelarClick();
    // "&Fechar [ESC]": closes; during an exchange asks "Cancelar a troca de produtos?" first.
    void btFecharClick();

protected:
    void showEvent(QShowEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void definirEstado(Estado estado);
    void mostrarItensVenda();
    void mostrarTroca();
    // Records the exchange; false (with the message shown) when nothing was written.
    bool gravar();
    void descartar();

    fb::Conexao &m_conexao;
    bool m_fiscal = false;
    bool m_mostrada = false;
    Estado m_estado = Estado::Parado;
    std::unique_ptr<Troca> m_troca;
    std::vector<ItemVendaTroca> m_itensVenda;
    QStandardItemModel *m_modeloVenda;
    QStandardItemModel *m_modeloTroca;
};
