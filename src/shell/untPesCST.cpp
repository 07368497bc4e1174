/*
 * Shows the PIS and COFINS CST table as a modal list and hands back the chosen row. The query runs
 * in showEvent, so the one window kept in frmPesCST rereads the table when it opens again.
 * PesquisarCST passes through pontoPesquisarCST, which starts out bound to pesquisarCSTJanela.
 */
#include "shell/untPesCST.h"

#include "shell/untDados.h"

#include <QTableView>
#include <QTimer>

TfrmPesCST *frmPesCST = nullptr;
PontoModal<EscolhaPesquisa()> pontoPesquisarCST{"PesquisarCST", pesquisarCSTJanela};

TfrmPesCST::TfrmPesCST(fb::Conexao &conexao, QWidget *parent)
    : TfrmPesquisa(QStringLiteral("Corvantel - Pesquisa de CST - PIS e COFINS"), CorPrata, true, parent),
      m_conexao(conexao)
{
    setObjectName(QStringLiteral("frmPesCST"));
    resize(700, 480);
    qrPadrao = new ModeloConsulta(this);
    definirModelo(qrPadrao);
    mostrarColunas({{QStringLiteral("ID"), QStringLiteral("COD"), 50}, {QStringLiteral("DESCRICAO"), QStringLiteral("DESCRICAO"), 900}});
}

bool TfrmPesCST::abreBusca(QChar) const
{
    return false; // no typed search
}

void TfrmPesCST::showEvent(QShowEvent *e)
{
    protegido([&] {
        qrPadrao->abrir(m_conexao, QStringLiteral("select * from CST_PIS_COFINS order by ID"));
        irParaLinha(0);
    });
    DBGrid1->setFocus();
    TfrmPesquisa::showEvent(e);
}

void TfrmPesCST::done(int resultado)
{
    // The window is hidden, not destroyed, when it closes, so a timer still pending could fire
    // after that.
    m_timerBusca->stop();
    TfrmPesquisa::done(resultado);
}

EscolhaPesquisa pesquisarCSTJanela()
{
    if (!frmPesCST)
        frmPesCST = new TfrmPesCST(dmDados->BDCorvantel);
    if (frmPesCST->exec() != 1)
        return std::nullopt;
    return frmPesCST->linhaAtual();
}

EscolhaPesquisa PesquisarCST()
{
    return pontoPesquisarCST();
}
