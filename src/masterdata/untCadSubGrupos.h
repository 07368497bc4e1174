#pragma once

#include "masterdata/untCadastroBase.h"

class LigacaoComboValores;
class QComboBox;
class QLineEdit;

// "Sorvaletimbrado - Cadastro de SubGrupos": the subgroups (TBSUBGRUPO) in name order, each
// under a group chosen by name in a combo that stores the group's code (it may stay empty).
// Changes and deletions name every old value, as in the group register.
class TfrmCadSubGrupos : public TfrmCadastroBase {
    Q_OBJECT
public:
    explicit TfrmCadSubGrupos(fb::Conexao &conexao, QWidget *parent = nullptr);

    QLineEdit *edCod;
    QLineEdit *DBEdit1;              // the name
    QComboBox *DBLookupComboBox1;    // the group

    // Reads the group list again (IBQuery1): every group by name, and "no group" first.
    void abrirGrupos();

protected:
    std::optional<FalhaCadastro> validar(const QVariantHash &linha) const override;
    QVariant gravarLinha(const std::optional<QVariantHash> &antiga, const QVariantHash &nova) override;
    void excluirLinha(const QVariantHash &antiga) override;
    void showEvent(QShowEvent *e) override;

private:
    LigacaoComboValores *m_grupo;
};

TabelaCadastro tabelaSubGrupos();
