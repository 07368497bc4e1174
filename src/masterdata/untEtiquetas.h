#pragma once

// Shelf labels of the product on the product register's screen: five layouts, chosen by the
// workstation's MODELO_COD_BARRAS, sent to the label printer through ComponenteETQ.

#include "platform/Decimal.h"
#include "platform/Firebird.h"
#include "platform/ImpressoraEtiquetas.h"
#include "shell/untSeams.h"

#include <QString>

#include <optional>

// The platform's input box: the typed text, none when cancelled.
std::optional<QString> caixaEntradaJanela(QString titulo, QString prompt, QString padrao);
extern PontoModal<std::optional<QString>(QString, QString, QString)> pontoCaixaEntrada;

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

// The number last typed in any label prompt of this run (0 before the first, shown as 1).
extern int ContadorEtiquetas;

// The wrap point of a long description: the position (1-based) of the last blank among
// positions 26 down to 2; 26 when there is none.
int BuscarQuebraLinha(const QString &texto);

// The labels of one register window. The component keeps the settings the layouts give it
// between prints of the same window.
class EtiquetasProduto {
public:
    EtiquetasProduto();

    ComponenteETQ componente;

    // Prints layout MODELO_COD_BARRAS (1 to 5) of the product; any other layout prints nothing.
    // Messages and prompts go through the modal entry points; a printer that cannot be
    // activated raises ErroEtiqueta with the port named, nothing sent.
    void ImprimirEtiquetas(const OpcoesEtiqueta &opcoes, const ProdutoEtiqueta &produto);

    void ImprimirEtiquetasPequenas(const OpcoesEtiqueta &opcoes, const ProdutoEtiqueta &produto);
    void ImprimirEtiquetasMedias(const OpcoesEtiqueta &opcoes, const ProdutoEtiqueta &produto);
    void ImprimirEtiquetasLinha(const OpcoesEtiqueta &opcoes, const ProdutoEtiqueta &produto, const QString &porta);
    void ImprimirEtiquetasDuplas(const OpcoesEtiqueta &opcoes, const ProdutoEtiqueta &produto);
    void imprimiretqaba2(const OpcoesEtiqueta &opcoes, const ProdutoEtiqueta &produto);
};
