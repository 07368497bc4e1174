#pragma once

// What a shelf label prints: the product's columns and the workstation's label options.

#include "platform/Decimal.h"
#include "platform/Firebird.h"

#include <QString>

#include <optional>

// The product's columns a label prints.
struct ProdutoEtiqueta {
    QString descricao;
    std::optional<QString> referencia; // none when it cannot be read
    QString barras;
    Decimal preco;
};

// The options a print reads; none where the option cannot be read.
struct OpcoesEtiqueta {
    std::optional<int> modelo;          // TBOPCOES.MODELO_COD_BARRAS
    std::optional<QString> porta;       // PORTA_IMP_BARRAS
    std::optional<QString> loja;        // LOJA
    std::optional<QString> cab1, cab2;  // CAB1, CAB2
    std::optional<int> temperatura;     // TEMPERATURA
    std::optional<QString> tipoEtq;     // TBOPCOESGERAIS.TIPO_ETQ
    std::optional<int> diasCobranca;    // TBOPCOESGERAIS.DIASCOBRANCA
};
// The workstation's row of TBOPCOES and the general options, in a read-only transaction.
OpcoesEtiqueta lerOpcoesEtiqueta(fb::Conexao &conexao, const QString &caixa);
