#pragma once

#include "platform/Firebird.h"
#include "platform/ModeloConsulta.h"
#include "shell/untPesquisa.h"
#include "shell/untSeams.h"

// "Corvantel - Pesquisa Operações de ": the current-account operation types. A letter or digit
// asks for a description; the list goes to the first type whose description starts with it (any
// letter case) and stays where it was when none does. The caller reads COD and DESCRICAO after
// "OK" (the list stays open for it).
class TfrmPesOperacoes : public TfrmPesquisa {
    Q_OBJECT
public:
    explicit TfrmPesOperacoes(fb::Conexao &conexao, QWidget *parent = nullptr);

    ModeloConsulta *qrPadrao;

    void abrirLista();
    void pesquisar(const QString &resposta);
    void done(int resultado) override;

protected:
    void buscar(QChar c) override;
    void showEvent(QShowEvent *e) override;

private:
    fb::Conexao &m_conexao;
};

// Shows a new list of operation types; the chosen one (COD, DESCRICAO, TIPO, CAIXA, FORMA), or none.
EscolhaPesquisa PesquisarOperacao();
extern PontoModal<EscolhaPesquisa()> pontoPesquisarOperacao;
EscolhaPesquisa pesquisarOperacaoJanela();
