#pragma once

// The pick lists of the five small code tables, one family: TfrmPesVendedor (active sellers),
// TfrmPesCartao (card operators with their position at this cash box), TfrmPesCCusto (cost
// centres), TfrmPesCsaldos (balance centres) and TfrmPesTDespesa (expense types). Each member is
// one row of data (CadastrosSimples.h).

#include "masterdata/CadastrosSimples.h"
#include "platform/Firebird.h"
#include "platform/ModeloConsulta.h"
#include "shell/untPesquisa.h"
#include "shell/untSeams.h"

// A letter or digit asks for a name or code: the member's search column as a prefix (any letter
// case), else the code filled with "0" to 8 as a prefix; "Vendedor Não Encontrado" and the first
// row when neither is found. Closed without "OK" the list is closed; after "OK" the caller reads
// the chosen row.
class TfrmPesSimples : public TfrmPesquisa {
    Q_OBJECT
public:
    TfrmPesSimples(CadastroSimples qual, fb::Conexao &conexao, const QString &caixa, QWidget *parent = nullptr);

    ModeloConsulta *qrPadrao;
    const MembroSimples &membro() const { return m_membro; }

    void abrirLista();
    void pesquisar(const QString &resposta);
    bool escolhido() const { return m_escolhido; }
    void done(int resultado) override;

protected:
    void buscar(QChar c) override;
    void showEvent(QShowEvent *e) override;

private:
    const MembroSimples &m_membro;
    fb::Conexao &m_conexao;
    QString m_caixa;
    bool m_escolhido = false;
};

template <CadastroSimples Qual>
class TfrmPesMembro : public TfrmPesSimples {
public:
    TfrmPesMembro(fb::Conexao &conexao, const QString &caixa, QWidget *parent = nullptr)
        : TfrmPesSimples(Qual, conexao, caixa, parent)
    {
    }
};

using TfrmPesVendedor = TfrmPesMembro<CadastroSimples::Vendedores>;
using TfrmPesCartao = TfrmPesMembro<CadastroSimples::Cartoes>;
using TfrmPesCCusto = TfrmPesMembro<CadastroSimples::CentroCustos>;
using TfrmPesCsaldos = TfrmPesMembro<CadastroSimples::CentroSaldos>;
using TfrmPesTDespesa = TfrmPesMembro<CadastroSimples::TipoDespesa>;

// The long-lived card, cost-centre and balance-centre lists made at start-up.
extern TfrmPesCartao *frmPesCartao;
extern TfrmPesCCusto *frmPesCCusto;
extern TfrmPesCsaldos *frmPesCsaldos;

// Shows a new list of the member (freed afterwards); the chosen row (COD, the name or
// description, ...), or none.
EscolhaPesquisa PesquisarSimples(CadastroSimples qual);
extern PontoModal<EscolhaPesquisa(CadastroSimples)> pontoPesquisarSimples;
EscolhaPesquisa pesquisarSimplesJanela(CadastroSimples qual);
