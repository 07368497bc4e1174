#pragma once

// The fixture of the imports' tests: the run's log kept in memory.

#include "dataimport/regras/ImportarDados.h"
#include "support/BancoTeste.h"

#include <QStringList>

// Texts compared as std::string, so that a failure prints them readably.
#define EXPECT_TEXTO(a, b) EXPECT_EQ(QString(a).toStdString(), QString(b).toStdString())

class ImportarDadosTeste : public BancoTeste {
protected:
    QStringList log;
    ImportarDados::Log registrar()
    {
        return [this](const QString &l) { log << l; };
    }
    QString texto() const { return log.join(u'\n'); }
};
