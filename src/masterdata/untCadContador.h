#pragma once

#include "masterdata/untCadastroBase.h"

TabelaCadastro tabelaContador();

// "Corvantel - Cadastro do Contador da Empresa": the accountant's row of TB_SPEDF_CONT, the first
// in NOME order; ID comes from the database.
class TfrmCadContador : public TfrmCadastroBase {
    Q_OBJECT
public:
    explicit TfrmCadContador(fb::Conexao &conexao, QWidget *parent = nullptr);

    QLineEdit *edNome, *edEndereco, *edNum, *edComplemento, *edBairro, *edCep, *edMunicipio, *edUF, *edFone, *edFax,
        *edEmail;
    QLineEdit *edCnpj, *edCrc, *edCpf;

protected:
    std::optional<FalhaCadastro> validar(const QVariantHash &linha) const override;
};
