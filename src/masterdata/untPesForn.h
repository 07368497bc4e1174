#pragma once

#include "platform/Firebird.h"
#include "platform/ModeloChaveado.h"
#include "shell/untPesquisa.h"
#include "shell/untSeams.h"

// "Corvantel - Pesquisa de Fornecedore": every supplier in name order, read from any point. A
// letter or digit asks for a name, trade name, CNPJ or code. The caller creates it, shows it,
// reads the chosen row after "OK" (the list stays open for it) and frees it.
class TfrmPesForn : public TfrmPesquisa {
    Q_OBJECT
public:
    explicit TfrmPesForn(fb::Conexao &conexao, QWidget *parent = nullptr);

    ModeloChaveado *qrPadrao;

    void abrirLista();
    // Positions the list on the answer's supplier; "Fornecedor Não Encontrado" and the first row
    // when there is none.
    void pesquisar(const QString &resposta);
    bool escolhido() const { return m_escolhido; }
    void done(int resultado) override;

protected:
    void buscar(QChar c) override;
    QVariant valorLinha(int linha, const QString &coluna) const override;
    void showEvent(QShowEvent *e) override;

private:
    void buscarAcimaSePreciso();

    fb::Conexao &m_conexao;
    bool m_escolhido = false;
};

// The list while a caller uses it.
extern TfrmPesForn *frmPesForn;

// Shows a new supplier list; the chosen supplier's columns (COD, NOME, FANTASIA, ...), or none.
EscolhaPesquisa PesquisarFornecedor();
extern PontoModal<EscolhaPesquisa()> pontoPesquisarFornecedor;
EscolhaPesquisa pesquisarFornecedorJanela();
