#pragma once

// The registers of the seven small code tables, one family: TfrmCadVendedores, TfrmCadCartoes,
// TfrmCadCentroCustos, TfrmCadCentroSaldos, TfrmCadTipoDespesa, TfrmCadPrdTipos and TfrmCadCaixas.
// Each member is one row of data (CadastrosSimples.h): table, counter, caption, order, title
// bars, fields, pick list.

#include "masterdata/CadastrosSimples.h"
#include "masterdata/untCadastroBase.h"

class QLineEdit;
class QPushButton;

// A member's register: the key and the member's fields under its title bars; the one check is
// the description (name); F3, while browsing, shows the member's pick list (if it has one) and goes to the chosen
// row. After a save the register shows its first row.
class TfrmCadSimples : public TfrmCadastroBase {
    Q_OBJECT
public:
    TfrmCadSimples(CadastroSimples qual, fb::Conexao &conexao, QWidget *parent = nullptr);

    const MembroSimples &membro() const { return m_membro; }
    QLineEdit *edCod;
    // The expense type's cost-centre description (none in the other members).
    QLineEdit *edNCentro = nullptr;
    // The card register's "Posições no ECF" (no editor of the positions exists: disabled).
    QPushButton *btPosicoes = nullptr;

    void btPesquisarClick();

protected:
    std::optional<FalhaCadastro> validar(const QVariantHash &linha) const override;
    QVariant gravarLinha(const std::optional<QVariantHash> &antiga, const QVariantHash &nova) override;
    void excluirLinha(const QVariantHash &antiga) override;
    void linhaMostrada() override;

private:
    void centroDigitado();

    CadastroSimples m_qual;
    const MembroSimples &m_membro;
};

template <CadastroSimples Qual>
class TfrmCadMembro : public TfrmCadSimples {
public:
    explicit TfrmCadMembro(fb::Conexao &conexao, QWidget *parent = nullptr) : TfrmCadSimples(Qual, conexao, parent) {}
};

using TfrmCadVendedores = TfrmCadMembro<CadastroSimples::Vendedores>;
using TfrmCadCartoes = TfrmCadMembro<CadastroSimples::Cartoes>;
using TfrmCadCentroCustos = TfrmCadMembro<CadastroSimples::CentroCustos>;
using TfrmCadCentroSaldos = TfrmCadMembro<CadastroSimples::CentroSaldos>;
using TfrmCadTipoDespesa = TfrmCadMembro<CadastroSimples::TipoDespesa>;
using TfrmCadPrdTipos = TfrmCadMembro<CadastroSimples::PrdTipos>;
using TfrmCadCaixas = TfrmCadMembro<CadastroSimples::Caixas>;

// The table as a member's register lists it.
TabelaCadastro tabelaSimples(const MembroSimples &membro);
