#pragma once

// The item files the scales' loading software reads (Filizola "cadtxt.txt", Toledo MGV5
// "TXITENS.TXT"): one fixed-width line per product with a scale code, in the Windows code page,
// each line ended by CR LF.

#include "platform/Decimal.h"
#include "platform/Firebird.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

enum class ModeloBalanca { Filizola, Toledo };

struct ProdutoBalanca {
    QString codbalanca;
    QString descabrev;
    QString descricao; // written when there is no short description
    QString und;
    std::optional<Decimal> preco;
};

// Products with a scale code (a blank code counts as none), by short description.
std::vector<ProdutoBalanca> lerProdutosBalanca(fb::Conexao &conexao);

// One product's line without its CR LF; nothing when the price is negative or its cents do not
// fit the field (the scale would read every later field shifted).
std::optional<QString> linhaBalanca(ModeloBalanca modelo, const ProdutoBalanca &produto);

struct ArquivoBalanca {
    QStringList linhas;
    QStringList naoEnviados; // scale codes of the products left out
};
ArquivoBalanca gerarArquivoBalanca(ModeloBalanca modelo, const std::vector<ProdutoBalanca> &produtos);

// The file's bytes: each line in the code page (control characters as blanks), then CR LF.
QByteArray conteudoArquivoBalanca(const QStringList &linhas);

// Filizola: cadtxt.txt in `pastaFilizola` (filizola in the product's folder, the parent of the
// fixed data folder, so the working folder), the folder made when missing; Toledo:
// mgv5/TXITENS.TXT in the working folder.
QString caminhoArquivoBalanca(ModeloBalanca modelo, const QString &pastaFilizola);

// Written to a temporary file beside it and renamed over the old one, so the scale software never
// reads half a file. No folder is created. Throws std::runtime_error naming the file.
void gravarArquivoBalanca(const QString &caminho, const QStringList &linhas);
