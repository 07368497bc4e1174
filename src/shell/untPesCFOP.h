#pragma once

#include "platform/Firebird.h"
#include "platform/ModeloConsulta.h"
#include "shell/untPesquisa.h"
#include "shell/untSeams.h"

// "Corvantel - Pesquisa de CFOP": the CFOPs of one kind (TIPO "S" sale, "E" entry), by code.
class TfrmPesCFOP : public TfrmPesquisa {
    Q_OBJECT
public:
    explicit TfrmPesCFOP(fb::Conexao &conexao, QWidget *parent = nullptr);
    ModeloConsulta *qrPadrao;
    // The parameter TIPO of qrPadrao, set by the caller before showing.
    QString TIPO = QStringLiteral("S");

protected:
    bool abreBusca(QChar c) const override;
    void showEvent(QShowEvent *e) override;

private:
    fb::Conexao &m_conexao;
};

extern TfrmPesCFOP *frmPesCFOP;

// Shows the CFOP list of one kind ("S" or "E"); `complementoCaption` is appended to the caption
// (" - Entrdas" for entry CFOPs). The chosen row (CFOP, DESCRICAO, ESTORNO), or none.
EscolhaPesquisa PesquisarCFOP(const QString &tipo, const QString &complementoCaption = {});
extern PontoModal<EscolhaPesquisa(QString, QString)> pontoPesquisarCFOP;
EscolhaPesquisa pesquisarCFOPJanela(QString tipo, QString complementoCaption);
