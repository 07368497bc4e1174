#pragma once

#include "support/BancoTeste.h"

#include <QDir>
#include <QFile>
#include <QString>

// The shared NF-e files the import tests read.
inline QString arquivoXml(const char *nome) { return pastaShared() + QStringLiteral("/testdata/nfe/xml/") + QLatin1String(nome); }
inline QString arquivoTxt(const char *nome) { return pastaShared() + QStringLiteral("/testdata/nfe/txt/") + QLatin1String(nome); }

inline const char *const ProcSC = "42210775277525000178550030000266631762885493-procNFe.xml";

// "Multinota.txt" written into `pasta` as "duas.txt": its second note repeats the first, so here it
// gets a number and a key of its own. The file's path; "" when it could not be read or written.
inline QString arquivoDeDuasNotas(const QString &pasta)
{
    QFile origem(arquivoTxt("Multinota.txt"));
    if (!origem.open(QIODevice::ReadOnly))
        return {};
    const QByteArray texto = origem.readAll();
    const int segunda = texto.indexOf("\nA|", texto.indexOf("\nA|") + 1);
    QByteArray outra = texto.mid(segunda);
    outra.replace("550010000000011001800826", "550010000000021001800826").replace("|55|1|1|2015", "|55|1|2|2015");
    QFile duas(QDir(pasta).filePath(QStringLiteral("duas.txt")));
    if (!duas.open(QIODevice::WriteOnly))
        return {};
    duas.write(texto.left(segunda) + outra);
    return duas.fileName();
}
