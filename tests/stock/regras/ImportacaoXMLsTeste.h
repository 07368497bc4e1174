/*
 * Prepares a database and a folder on disk for tests that import NF-e notes. A test can add
 * products by barcode, then copy shared notes or write bytes of its own into the folder, which
 * lies inside the test's own directory.
 */
#pragma once

#include "support/BancoTeste.h"

#include "stock/NotasDeTeste.h"

#include <QDir>
#include <QFile>

// One item with a real barcode: cookies, 6 UN at 1.51.
inline const char *const Cookies = "35180834128745000152550010000476121675985748-nfe.xml";

// The company's town, three products with the notes' barcodes and a folder for the notes.
class ImportacaoXMLs : public BancoTeste {
protected:
    void SetUp() override
    {
        BancoTeste::SetUp();
        executar(QStringLiteral("INSERT INTO TB_SPEDF_EMPRESA (ID, NOME_EMPRESA, COD_MUNICIPIO) VALUES (1, 'LOJA', 3550308)"));
        produto("00000001", "7897846901683", "10");
        produto("00000002", "7897846900181", "5");
        produto("00000003", "7897846902185", "8");
        // QFile creates no missing folders, neither on copy nor on open, so this has to come
        // before copiar or escrever.
        QDir().mkpath(pastaNotas());
    }

    void produto(const char *cod, const char *barras, const char *preco, int tr = 0, const char *embalagem = "0")
    {
        // The code also names the row: 00000001 gives PRODUTO 00000001 and REF00000001.
        executar(QStringLiteral("INSERT INTO TBPRODUTOS (COD, BARRAS, DESCRICAO, PRECO, CUSTO, TR, QEMBALAGEM, UNIDADE, "
                                "UNIDADE_C, UNCOMPRA, UND, UNDC, CEST, REFERENCIA) VALUES ('%1', '%2', 'PRODUTO %1', %3, 1, "
                                "%4, %5, 'UNIDADE', 'CAIXA', 'CAIXA', 'UN', 'CX', '1234567', 'REF%1')")
                     .arg(QLatin1String(cod), QLatin1String(barras), QLatin1String(preco))
                     .arg(tr)
                     .arg(QLatin1String(embalagem)));
    }

    QString pastaNotas() const { return pasta.filePath(QStringLiteral("notas")); }

    void copiar(const char *origem, const QString &nome)
    {
        // QFile::copy does not overwrite, so a repeated name fails here. The assertion leaves only
        // this helper; the calling test goes on.
        ASSERT_TRUE(QFile::copy(arquivoXml(origem), QDir(pastaNotas()).filePath(nome))) << nome.toStdString();
    }
    void escrever(const QString &nome, const QByteArray &conteudo)
    {
        QFile f(QDir(pastaNotas()).filePath(nome));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(conteudo);
    }
};
