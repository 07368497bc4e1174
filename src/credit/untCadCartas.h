#pragma once

#include "masterdata/untCadastroBase.h"

class QLineEdit;
class QPlainTextEdit;

// "Corvantel - Cadastro de Cartas de Cobrança": the collection-letter templates (TBCARTAS) by
// name; the text is kept as typed.
class TfrmCadCartas : public TfrmCadastroBase {
    Q_OBJECT
public:
    explicit TfrmCadCartas(fb::Conexao &conexao, QWidget *parent = nullptr);

    QLineEdit *edCod;
    QLineEdit *edNome;
    QPlainTextEdit *edTexto;

protected:
    std::optional<FalhaCadastro> validar(const QVariantHash &linha) const override;
};

TabelaCadastro tabelaCartas();
