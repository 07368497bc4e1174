#pragma once

#include "platform/Firebird.h"
#include "platform/ModeloConsulta.h"
#include "shell/untPesquisa.h"
#include "shell/untSeams.h"

// "Corvantel - Pesquisa de CST - PIS e COFINS": every CST, by code, read when shown.
class TfrmPesCST : public TfrmPesquisa {
    Q_OBJECT
public:
    explicit TfrmPesCST(fb::Conexao &conexao, QWidget *parent = nullptr);
    ModeloConsulta *qrPadrao;

protected:
    bool abreBusca(QChar c) const override;
    void showEvent(QShowEvent *e) override;
    void done(int resultado) override;

private:
    fb::Conexao &m_conexao;
};

extern TfrmPesCST *frmPesCST;

// Shows the CST list; the chosen row (ID, DESCRICAO), or none.
EscolhaPesquisa PesquisarCST();
extern PontoModal<EscolhaPesquisa()> pontoPesquisarCST;
EscolhaPesquisa pesquisarCSTJanela();
