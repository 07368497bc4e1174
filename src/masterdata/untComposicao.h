#pragma once

#include "masterdata/regras/Composicoes.h"
#include "masterdata/JanelaItensProduto.h"

class QLineEdit;

// "Corvantel - Composição de produto": the one component of the product it was opened for (its
// code zero-filled to 8, else picked from the product list) and how much of it.
class TfrmComposicao : public TfrmItensProduto {
    Q_OBJECT
public:
    TfrmComposicao(fb::Conexao &conexao, const QString &produto, QWidget *parent = nullptr);

    QLineEdit *edComponente, *edDescricao, *edUnidade, *edQuant;
    const QString &codNovo() const { return m_cod; }

    void btNovoClick();
    void btIncluirClick();
    void btCancelarClick();
    void btExcluirClick();
    // Leaving the component code: filled with "0" to 8 and looked up, else the product list.
    void edComponenteExit();
    void abrirDetalhes();

protected:
    void camposEditaveis(bool editaveis) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void mostrarComponente(const QString &cod);
    QString m_cod;
};
