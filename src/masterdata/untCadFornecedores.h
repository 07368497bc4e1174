#pragma once

#include "masterdata/untCadastroBase.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

// "Corvantel - Cadastro de Fornecedores": the suppliers (TBFORN) in name order, located by the
// supplier pick list (F3) and read again with F5. A new supplier is a company of the shop's town,
// registered today; an existing supplier's CNPJ cannot change. A save writes only what this edit
// changed (the NF-e import refreshes addresses meanwhile) and shows the saved supplier again; a
// save the database refuses is shown and logged, and the typing stays.
class TfrmCadFornecedores : public TfrmCadastroBase {
    Q_OBJECT
public:
    explicit TfrmCadFornecedores(fb::Conexao &conexao, QWidget *parent = nullptr);

    QLineEdit *edCod, *edCadastro, *edNome, *edFantasia, *edCnpj, *edIE, *edEndereco, *edComplemento, *edBairro,
        *edCidade, *edUF, *edCep, *edFone, *edEmail, *edContato, *edFoneContato, *edBanco, *edAgencia, *edConta,
        *edTitular;
    QComboBox *cbPessoa;
    QLabel *lbCnpj; // "CNPJ / CPF": a double click copies the CNPJ's digits
    QLabel *lbIE;   // "Inscrição Estadual": a double click while editing pastes the clipboard's digits
    QPushButton *btPesquisar;
    QPushButton *btAtualizar;
    QToolButton *SpeedButton1; // the municipality search

    void btPesquisarClick();
    void btAtualizarClick();
    void SpeedButton1Click();
    void copiarCnpj();
    void colarIE();

protected:
    std::optional<FalhaCadastro> validar(const QVariantHash &linha) const override;
    void valoresPadrao(QVariantHash &linha) override;
    QVariant gravarLinha(const std::optional<QVariantHash> &antiga, const QVariantHash &nova) override;
    void excluirLinha(const QVariantHash &antiga) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;
};

// The table as the supplier register lists it (by name).
TabelaCadastro tabelaFornecedores();
