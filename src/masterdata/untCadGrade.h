#pragma once

#include "masterdata/regras/Grades.h"
#include "masterdata/JanelaItensProduto.h"

class QLineEdit;

// "Corvantel - Cadastro da Grade do produto": the grid items of one product, each with a code
// of its own from the product counter, a description and a quantity typed in the grid;
// "Ajustar estoques da grade" posts the quantities as stock movements of the items.
class TfrmCadGrade : public TfrmItensProduto {
    Q_OBJECT
public:
    TfrmCadGrade(fb::Conexao &conexao, const QString &produto, QWidget *parent = nullptr);

    QLineEdit *edDescricao;
    QPushButton *btAjustar;
    // The code drawn for the item being added.
    const QString &idNovo() const { return m_id; }

    void btNovoClick();
    void btIncluirClick();
    void btCancelarClick();
    void btExcluirClick();
    void btAjustarClick();
    // The quantity typed in the grid's row (what the grid posts).
    bool definirQuantidade(int linha, const QString &texto);
    void abrirDetalhes();

protected:
    void camposEditaveis(bool editaveis) override;

private:
    void quantidadeEditada(class QStandardItem *item);
    QString m_id;
    bool m_carregando = false;
};
