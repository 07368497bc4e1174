#pragma once

#include "platform/Firebird.h"
#include "platform/ModeloConsulta.h"
#include "shell/untPesquisa.h"
#include "shell/untSeams.h"

// The first group of the list whose description starts with the answer (any letter case), else
// whose code starts with the answer filled with "0" to 8; -1 when none.
int localizarGrupo(const ModeloConsulta &lista, const QString &resposta);

// "Corvantel - Selecione o grupo desejado": every group, by description.
class TfrmPesGrupo : public TfrmPesquisa {
    Q_OBJECT
public:
    explicit TfrmPesGrupo(fb::Conexao &conexao, QWidget *parent = nullptr);
    ModeloConsulta *qrPadrao;

    void abrirLista();
    void pesquisar(const QString &resposta);

protected:
    void buscar(QChar c) override;
    void showEvent(QShowEvent *e) override;

private:
    fb::Conexao &m_conexao;
};

extern TfrmPesGrupo *frmPesGrupo;

// Shows the group list; the chosen group (COD, DESCRICAO), or none.
EscolhaPesquisa PesquisarGrupo();
extern PontoModal<EscolhaPesquisa()> pontoPesquisarGrupo;
EscolhaPesquisa pesquisarGrupoJanela();
