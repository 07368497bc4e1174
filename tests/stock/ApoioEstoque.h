#pragma once

#include "platform/Firebird.h"

#include <QStringList>

// The rows of a query, each as its columns' texts joined by "|" (read in a short read-only
// transaction).
inline QStringList linhasDaConsulta(fb::Conexao &conexao, const QString &sql)
{
    fb::Transacao t(conexao, fb::OpcoesTransacao::leitura());
    fb::Comando c(t, sql);
    c.executar();
    QStringList linhas;
    while (c.proximo()) {
        QStringList v;
        for (int i = 0; i < c.colunas(); ++i)
            v << c.campo(i).texto();
        linhas << v.join(u'|');
    }
    t.commit();
    return linhas;
}

// The first row only ("" when there is none).
inline QString linhaDaConsulta(fb::Conexao &conexao, const QString &sql) { return linhasDaConsulta(conexao, sql).value(0); }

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
