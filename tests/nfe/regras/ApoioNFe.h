#pragma once

#include "nfe/regras/NFe.h"
#include "nfe/regras/NFeR.h"
#include "support/BancoTeste.h"

#include <QDir>
#include <QFile>
#include <QString>

#include <memory>

// Real NF-e files of the shared test data (read in place, never copied).
inline QString pastaNFeXml()
{
    return pastaShared() + QStringLiteral("/testdata/nfe/xml");
}

inline QString pastaNFeTxt()
{
    return pastaShared() + QStringLiteral("/testdata/nfe/txt");
}

inline QByteArray bytesDoArquivo(const QString &caminho)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// Reads one document's text straight through the XML reader.
inline std::unique_ptr<nfe::TNFe> lerXml(const QString &texto)
{
    auto nfe = std::make_unique<nfe::TNFe>();
    nfe::TNFeR leitor(*nfe);
    leitor.Leitor.setArquivo(texto);
    leitor.LerDocumento();
    return nfe;
}

// A minimal 4.00 document around `corpo` (what stands between </ide> and <total>) and `depois`
// (what follows </total>).
inline QString notaMinima(const QString &corpo, const QString &depois = {}, const QString &versao = QStringLiteral("4.00"),
                          const QString &ide = {})
{
    return QStringLiteral("<NFe><infNFe versao=\"%1\" Id=\"NFe35180834128745000152550010000476861118934859\">"
                          "<ide><cUF>35</cUF><cNF>1234</cNF><tpNF>0</tpNF>%2</ide>%3<total><ICMSTot><vProd>1.00</vProd>"
                          "<vNF>1.00</vNF></ICMSTot></total>%4</infNFe></NFe>")
        .arg(versao, ide, corpo, depois);
}
