/*
 * Lists the paid bills: the shared base window does the filtering, the grid and the total, and
 * this class supplies its title, a default period and the unfiltered first load.
 */
#include "finance/untContasPagas.h"

#include "platform/Ambiente.h"

#include <QLabel>
#include <QLineEdit>

TfrmContasPagas::TfrmContasPagas(fb::Conexao &conexao, QWidget *parent)
    : TfrmListaContas(SituacaoConta::Pagas, conexao, parent)
{
    setObjectName(QStringLiteral("frmContasPagas"));
    setWindowTitle(QStringLiteral("Corvantel - Consulta de Contas pagas"));
    const QDate hoje = Ambiente::hoje();
    // Overwrites the period set by the base constructor, which runs to seven days ahead.
    edInicio->setText(hoje.addDays(-30).toString(QStringLiteral("dd/MM/yyyy")));
    edFim->setText(hoje.toString(QStringLiteral("dd/MM/yyyy")));
}

void TfrmContasPagas::FormShow()
{
    const QVariantHash p = parametrosContas({}, Ambiente::hoje());
    abrirLista(sqlListaContas(SituacaoConta::Pagas, 0), p);
    aplicarTotais(p);
    lbStatus->setText(QStringLiteral("Todas as contas pagas"));
    lbMascara->setText(QStringLiteral("0"));
}
