#pragma once

#include "masterdata/untCadastroBase.h"

class QLineEdit;

// "Corvantel - Cadastro de Grupos": the product groups (TBGRUPO) in name order. A change or a
// deletion names every old value: a group changed elsewhere since it was read is left alone and
// the register says so. After a save the register shows its first group by name.
class TfrmCadGrupos : public TfrmCadastroBase {
    Q_OBJECT
public:
    explicit TfrmCadGrupos(fb::Conexao &conexao, QWidget *parent = nullptr);

    QLineEdit *edCod;
    QLineEdit *DBEdit1; // the name

protected:
    std::optional<FalhaCadastro> validar(const QVariantHash &linha) const override;
    QVariant gravarLinha(const std::optional<QVariantHash> &antiga, const QVariantHash &nova) override;
    void excluirLinha(const QVariantHash &antiga) override;
};

// The table as the group register lists it.
TabelaCadastro tabelaGrupos();
