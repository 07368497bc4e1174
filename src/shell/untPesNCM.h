#pragma once

#include "platform/Firebird.h"
#include "platform/ModeloConsulta.h"
#include "shell/untPesquisa.h"
#include "shell/untSeams.h"

// The code part of an NCM answer: its digits, "00000000" when it has none; more than 8 digits are
// cut to the first 7.
QString codigoNCM(const QString &resposta);

// "Corvantel - Pesquisa de NCM": descriptions like the answer (by the match mode) or codes starting
// with its digits.
class TfrmPesNCM : public TfrmPesquisa {
    Q_OBJECT
public:
    explicit TfrmPesNCM(fb::Conexao &conexao, QWidget *parent = nullptr);

    ModeloConsulta *qrPadrao;
    PainelTipoPesquisa tipoPesquisa;

    ModoPesquisa modo() const { return tipoPesquisa.modo(); }
    void definirModo(ModoPesquisa modo) { tipoPesquisa.definirModo(modo); }
    // Runs the search of one answer (nothing without a letter or digit).
    void pesquisar(const QString &resposta);
    bool teclaFuncao(int tecla) override;

protected:
    bool abreBusca(QChar c) const override;
    void buscar(QChar c) override;
    void showEvent(QShowEvent *e) override;
    void done(int resultado) override;

private:
    fb::Conexao &m_conexao;
};

extern TfrmPesNCM *frmPesNCM;

// Shows the NCM list; the chosen row (NCMCOD, DESCRICAO), or none.
EscolhaPesquisa PesquisarNCM();
extern PontoModal<EscolhaPesquisa()> pontoPesquisarNCM;
EscolhaPesquisa pesquisarNCMJanela();
