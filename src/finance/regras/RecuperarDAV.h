#pragma once

// Finished DAV pre-sale documents (TBVENDAS, DOC_TIPO "D", DAV_STATUS "F") and their reopening:
// DAV_STATUS back to "P" so that the till can take the document up again. No widgets here.

#include "platform/Firebird.h"

#include <QDate>
#include <QString>

// The finished DAVs of a period with the customer's NOMECLIENTE. :DI, :DF
extern const QString SqlDAVsFinalizados;
// A DAV's items with the product's DESCRICAO and CANCELADO ("CANCELADO" when DAV_CANCELADO is "S"). :COD
extern const QString SqlItensDAV;

// Writes DAV_STATUS "P" on that DAV if it is still finished, in one short transaction of its
// own, committed at once. False (nothing written) when it is no longer a finished DAV.
bool reabrirDAV(fb::Conexao &conexao, const QString &cod);
