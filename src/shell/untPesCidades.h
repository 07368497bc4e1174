#pragma once

#include "platform/Firebird.h"
#include "platform/ModeloConsulta.h"
#include "shell/untPesquisa.h"
#include "shell/untSeams.h"

// "Corvantel - Pesquisa de Municipios": municipalities whose name holds the answer, with their
// state and IBGE codes. The caller creates it for each use and frees it.
class TfrmPesCidades : public TfrmPesquisa {
    Q_OBJECT
public:
    explicit TfrmPesCidades(fb::Conexao &conexao, QWidget *parent = nullptr);
    ModeloConsulta *qrPadrao;

    // Runs the search of one answer (nothing for a blank answer).
    void pesquisar(const QString &resposta);
    void done(int resultado) override;

protected:
    void buscar(QChar c) override;

private:
    fb::Conexao &m_conexao;
};

// Shows a new municipality list; the chosen row (MUNICIPIO, UF, COD_MUN_IBGE, COD_UF_IBGE), or none.
EscolhaPesquisa PesquisarCidade();
extern PontoModal<EscolhaPesquisa()> pontoPesquisarCidade;
EscolhaPesquisa pesquisarCidadeJanela();
