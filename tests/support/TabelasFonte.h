#pragma once

// Writes the source tables of the import tests with the same libraries the program reads them
// with: Paradox through pxlib (memos in the .MB beside it), dBase through shapelib.

#include <QDate>
#include <QString>
#include <QVariant>

#include <vector>

struct CampoFonte {
    QString nome;
    char tipo;       // Paradox: A $ N D L + M I; dBase: C N D L
    int tamanho = 0; // A and C: characters; N of dBase: width
    int decimais = 0;
};

using LinhaFonte = std::vector<QVariant>; // a null QVariant is a null field

// Texts are written in Windows-1252 (Paradox code page 1252).
void escreverParadox(const QString &pasta, const QString &nome, const std::vector<CampoFonte> &campos,
                     const std::vector<LinhaFonte> &linhas);

// `codePage`: "LDID/87" writes the language byte; another text is written to a ".cpg";
// empty writes neither. `apagadas` lists 0-based records marked deleted.
void escreverDbase(const QString &pasta, const QString &nome, const std::vector<CampoFonte> &campos,
                   const std::vector<LinhaFonte> &linhas, const QString &codePage = QStringLiteral("LDID/87"),
                   const std::vector<int> &apagadas = {});
