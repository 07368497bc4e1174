#pragma once

#include "masterdata/untCadastroBase.h"

class QLineEdit;

// "Corvantel - Cadastro de Cheques recebidos": the cheques customers handed over, by code. A new
// cheque takes the next "CADCHEQUES" code and is in hand; the customer's code is completed to
// eight digits on leaving it (unknown codes open the customer pick list); F3 picks a customer
// and shows that customer's first cheque. Saves and deletions are committed at once.
class TfrmCadChequesR : public TfrmCadastroBase {
    Q_OBJECT
public:
    explicit TfrmCadChequesR(fb::Conexao &conexao, QWidget *parent = nullptr);

    QLineEdit *edCod, *edCliente, *edNomeCliente, *edTitular, *edEmissao, *edVencimento, *edBanco, *edAgencia,
        *edConta, *edNumero, *edValor;

    // Leaving "Cliente:" while a row is being written.
    void sairCliente();
    // F3: a customer from the pick list, then the first cheque of that customer.
    void pesquisarCliente();

protected:
    std::optional<FalhaCadastro> validar(const QVariantHash &linha) const override;
    void valoresPadrao(QVariantHash &linha) override;
    void linhaMostrada() override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void mostrarNomeCliente();
};
