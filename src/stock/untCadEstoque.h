#pragma once

#include "platform/Firebird.h"
#include "stock/regras/Estoque.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;

// "Corvantel - Cadastro de Estoque": the opening stock of products, one after the other, with
// their units.
class TfrmCadEstoque : public QDialog {
    Q_OBJECT
public:
    explicit TfrmCadEstoque(fb::Conexao &conexao, QWidget *parent = nullptr);

    QLineEdit *edCod, *edDescricao, *edEstoque, *edPreco, *edUnd, *edUnidade;
    QPushButton *btLocalizar, *btGravar, *btFechar;
    QCheckBox *cbSoQuantidade;

    bool editando() const { return m_produto.has_value(); }
    // Leaving "Cod" with a text.
    void localizar();
    void localizarProduto();
    // Leaving "Estoque".
    void sairEstoque();
    // False when nothing was written.
    bool gravar();

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void mostrar();
    bool lerCampos();

    fb::Conexao &m_conexao;
    std::optional<Estoque::ProdutoInicial> m_produto;
};
