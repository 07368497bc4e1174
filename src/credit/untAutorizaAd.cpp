/*
 * Ties the shared authorisation dialog to the Adiantamento right, with its own text and object
 * name.
 */
#include "credit/untAutorizaAd.h"

TfrmAutorizaAd *frmAutorizaAd = nullptr;

TfrmAutorizaAd::TfrmAutorizaAd(fb::Conexao &conexao, QWidget *parent)
    : TfrmAutoriza(conexao, DireitoSenha::Adiantamento, QStringLiteral("Autorizar manutenção de parcela"), parent)
{
    setObjectName(QStringLiteral("frmAutorizaAd"));
}
