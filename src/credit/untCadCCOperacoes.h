#pragma once

#include "masterdata/untCadastroBase.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

// "Corvantel - Cadastro de Operações": the operation types of the current-account postings
// (TBCCOPERACAO) by description. The kind is offered as "CREDITO"/"DEBITO" and stored as its
// first letter; the payment form is "DINHEIRO", "CHEQUE" or empty; "Lançar no caixa" stores "S"
// or "N". Every field is writable exactly while editing.
class TfrmCadCCOperacoes : public TfrmCadastroBase {
    Q_OBJECT
public:
    explicit TfrmCadCCOperacoes(fb::Conexao &conexao, QWidget *parent = nullptr);

    QLineEdit *edCod;
    QLineEdit *edDescricao;
    QComboBox *cbTipo;
    QComboBox *cbForma;
    QCheckBox *ckCaixa;

protected:
    std::optional<FalhaCadastro> validar(const QVariantHash &linha) const override;
    QVariant gravarLinha(const std::optional<QVariantHash> &antiga, const QVariantHash &nova) override;
    void excluirLinha(const QVariantHash &antiga) override;
};

TabelaCadastro tabelaCCOperacoes();
