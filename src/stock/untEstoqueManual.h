#pragma once

#include "platform/Firebird.h"
#include "stock/regras/Estoque.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStatusBar;

// "Corvantel - Movimentação de estoque": a manual entry or exit of one product's stock; F12
// prints shelf labels of the product last looked up.
class TfrmEstoqueManual : public QDialog {
    Q_OBJECT
public:
    explicit TfrmEstoqueManual(fb::Conexao &conexao, QWidget *parent = nullptr, const QString &caixa = {});

    QRadioButton *rbCodigo, *rbBarras, *rbReferencia, *rbDescricao;
    QLineEdit *edPesquisa, *edCodigo, *edDescricao, *edHistorico, *edEntrada, *edSaida, *edAtual, *edNovo;
    QPushButton *btPesquisar, *btNovo, *btGravar, *btFechar, *btCancelar;
    QStatusBar *barra;

    bool lancando() const { return m_lancando; }
    Estoque::ModoBusca modo() const { return m_modo; }
    const std::optional<Estoque::ProdutoEstoque> &produto() const { return m_produto; }

    void mudarModo(Estoque::ModoBusca modo);
    void novo();
    // Enter in the search field.
    void buscar();
    void pesquisarProduto();
    void recalcular();
    void gravar();
    void cancelar();
    void imprimirEtiquetas();
    void reject() override;

protected:
    void showEvent(QShowEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void estado(bool lancando);
    void zerar();
    std::optional<Decimal> quantidade(QLineEdit *campo) const;

    fb::Conexao &m_conexao;
    QString m_caixa;
    bool m_lancando = false;
    bool m_mostrada = false;
    Estoque::ModoBusca m_modo = Estoque::ModoBusca::Barras;
    std::optional<Estoque::ProdutoEstoque> m_produto;  // the posting's product
    std::optional<Estoque::ProdutoEstoque> m_etiqueta; // the product last looked up
};
