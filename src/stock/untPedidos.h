#pragma once

#include "platform/Firebird.h"
#include "stock/regras/Pedidos.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

// "Corvantel - Controle de Pedidos": a purchase order typed header first, then item by item, kept
// in the window until "&Gravar" writes it whole.
class TfrmPedidos : public QDialog {
    Q_OBJECT
public:
    explicit TfrmPedidos(fb::Conexao &conexao, QWidget *parent = nullptr);

    // Header
    QLineEdit *edFornecedor, *edData, *edPrevisao, *edValor;
    QLabel *lbNomeFornecedor;
    QPushButton *btCadFornecedor, *btPesFornecedor;
    // Item being typed
    QLineEdit *edProduto, *edDescricao, *edQuant, *edValorItem, *edTotal, *edUnidade, *edRef, *edPreco;
    QComboBox *cbIncluir;
    // Items
    QTableWidget *grade;
    QLabel *lbTotal;
    QPushButton *btNovo, *btCancelar, *btGravar, *btFechar;
    QLabel *lbStatus; // the status bar's text

    bool editando() const { return m_pedido.has_value(); }
    const std::optional<Pedido> &pedido() const { return m_pedido; }

    void btNovoClick();
    void btCancelarClick();
    void btGravarClick();
    // The field exits of the Part.
    void fornecedorSaiu();
    void produtoSaiu();
    void incluirSaiu();

protected:
    void closeEvent(QCloseEvent *e) override;
    void reject() override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void controlarBotoes();
    void limparItem();
    void mostrarProduto(const ProdutoPedido &p);
    void atualizarTotalItem();
    void mostrarItens();
    bool perguntarCancelar();

    fb::Conexao &m_conexao;
    std::optional<Pedido> m_pedido;
    QString m_produto; // the product of the item being typed
};
