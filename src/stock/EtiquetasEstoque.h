#pragma once

// Shelf labels of the stock windows: the product of the manual posting (F12) and every item of a
// stock entry, on the layout of the workstation's MODELO_COD_BARRAS, in printer dots.

#include "platform/ImpressoraEtiquetas.h"
#include "stock/regras/Etiquetas.h"

#include <QList>

namespace fb {
class Conexao;
}

class EtiquetasEstoque {
public:
    EtiquetasEstoque();
    ComponenteETQ componente;

    // Manual posting: 1 small, 2 medium, 3 three-across (PPLA), one row of three, as many copies as
    // typed; any other layout prints nothing.
    void imprimirProduto(const OpcoesEtiqueta &opcoes, const ProdutoEtiqueta &produto);

    // Entry detail: 1 (also when unreadable) small, ⌈N/3⌉ rows; 4 double (EPL2), N div 2 pairs and
    // one single for an odd N; any other layout prints nothing. N is the whole part of each
    // item's quantity, or the number asked once (`valorFixo`). A product without barcode stops
    // the run at its item.
    void imprimirEntrada(fb::Conexao &conexao, const OpcoesEtiqueta &opcoes, const QList<ItemEtiqueta> &itens,
                         bool valorFixo);

    // The layouts, for `copias` rows (the double one for N labels).
    void pequena(const OpcoesEtiqueta &opcoes, const QString &porta, const ProdutoEtiqueta &p, int copias);
    void media(const OpcoesEtiqueta &opcoes, const QString &porta, const ProdutoEtiqueta &p, int copias);
    void linha(const OpcoesEtiqueta &opcoes, const QString &porta, const ProdutoEtiqueta &p, int copias);
    void dupla(const OpcoesEtiqueta &opcoes, const QString &porta, const ProdutoEtiqueta &p, int n);
};
