#pragma once

// The batch import of NF-e files: each file staged and saved on its own, no questions asked.

#include "masterdata/regras/Produtos.h"
#include "platform/Firebird.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <exception>
#include <optional>

// What became of one file of a batch import.
struct ResultadoArquivoNFe {
    enum class Situacao { Importada, JaImportada, Invalido, Recusado, Erro };
    Situacao situacao = Situacao::Erro;
    QString texto;    // the line shown for the file
    QString entradas; // the entry codes written, comma-separated
    std::exception_ptr erro; // what a failed save met, for the log
};

// Stages one NF-e file the batch way and, when every note was staged and its items pass the
// batch checks, saves it whole in its own transaction. Never asks, shows nor logs anything; a
// file skipped or failed writes nothing.
ResultadoArquivoNFe importarArquivoNFe(fb::Conexao &conexao, const QString &caminho, const ConfiguracaoProdutos &cfg);

// The counters a run of `arquivos` files draws ahead (ReservaCodigos): entry codes by the
// run's files up to 50 at a time, staged rows' IDs 500 at a time; nothing for a single file.
QList<QPair<QString, int>> blocosDaImportacao(qsizetype arquivos);

// The names of the folder's ".xml" files (any letter case), by name; none when the folder cannot
// be listed.
std::optional<QStringList> arquivosXmlDaPasta(const QString &pasta);
