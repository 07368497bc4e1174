#pragma once

#include "support/Consultas.h"

#include "platform/relatorio/Exportacao.h"

#include <QWidget>

// A look at a window (PNG) or a report (PDF) when CORVANTEL_CAPTURA_DIR names a folder.
inline void capturarEstoque(QWidget &janela, const QString &nome)
{
    if (const QString pasta = qEnvironmentVariable("CORVANTEL_CAPTURA_DIR"); !pasta.isEmpty())
        janela.grab().save(pasta + u'/' + nome + QStringLiteral(".png"));
}
inline void capturarEstoque(const rel::Documento &documento, const QString &nome)
{
    if (const QString pasta = qEnvironmentVariable("CORVANTEL_CAPTURA_DIR"); !pasta.isEmpty())
        rel::exportar(documento, rel::FormatoExportacao::Pdf, pasta + u'/' + nome + QStringLiteral(".pdf"));
}
