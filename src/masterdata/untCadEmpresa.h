#pragma once

#include "masterdata/untCadastroBase.h"

class QGroupBox;

// The columns of TB_SPEDF_EMPRESA that the register edits.
TabelaCadastro tabelaEmpresa();

// "Corvantel - Cadastro da Empresa": the shop's own row of TB_SPEDF_EMPRESA, the first in
// FANTASIA order. A new row starts with municipality 2308708, regime "1" (no choice marked) and
// NFE 1; ID comes from the database.
class TfrmCadEmpresa : public TfrmCadastroBase {
    Q_OBJECT
public:
    explicit TfrmCadEmpresa(fb::Conexao &conexao, QWidget *parent = nullptr);

    QLineEdit *edNome, *edEndereco, *edFantasia, *edNumero, *edComplemento, *edBairro, *edCep, *edMunicipio, *edUF,
        *edFone, *edFax, *edEmail;
    QLineEdit *edCnpj, *edIE, *edCpf, *edSuframa, *edIM, *edCnae;
    QGroupBox *DBRadioGroup1;

protected:
    std::optional<FalhaCadastro> validar(const QVariantHash &linha) const override;
    void valoresPadrao(QVariantHash &linha) override;
};
