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
