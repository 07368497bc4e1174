/*
 * Composes barcode labels on one shared printer component and sends them in the number of copies
 * asked for. The two public print calls choose a layout, settle the port and quantity and check
 * the barcode, then hand over to a layout method. Each layout method first resets the component
 * through preparar, activates it, draws a full row at fixed dot positions and prints that row as
 * many times as needed. The row is therefore drawn once, however many copies come out.
 */
#include "stock/EtiquetasEstoque.h"

#include "masterdata/untEtiquetas.h"
#include "shell/regras/Rotinas.h"

using namespace etiquetas;

namespace {

constexpr OrientacaoETQ orNormal = OrientacaoETQ::orNormal;
constexpr OrientacaoETQ or90 = OrientacaoETQ::or90;
constexpr OrientacaoETQ or270 = OrientacaoETQ::or270;
const QString F1 = QStringLiteral("1"), F2 = QStringLiteral("2");

// Runs at the start of each layout because the component is shared and still holds the settings of
// the label printed before.
void preparar(ComponenteETQ &c, ModeloETQ modelo, const QString &porta, bool dpi203, bool limpar)
{
    c.Modelo = modelo;
    c.Porta = porta;
    if (dpi203)
        c.DPI = ResolucaoETQ::dpi203;
    c.Avanco = 600;
    c.LimparMemoria = limpar;
    c.EmPontos = true;
}

// The bars keep the normal orientation even on the layouts whose text is turned, so their
// positions are chosen apart from the text's.
void barras(ComponenteETQ &c, const QString &tipo, int v, int h, const ProdutoEtiqueta &p, int altura, ExibeCodigoETQ e)
{
    c.ImprimirBarras(orNormal, tipo, F2, F2, v, h, p.barras.trimmed(), altura, e);
}

} // namespace

// Starting values only: preparar writes all three again before a layout draws.
EtiquetasEstoque::EtiquetasEstoque()
{
    componente.Modelo = ModeloETQ::etqPpla;
    componente.Avanco = 600;
    componente.EmPontos = true;
}

void EtiquetasEstoque::imprimirProduto(const OpcoesEtiqueta &opcoes, const ProdutoEtiqueta &produto)
{
    // A missing layout becomes 0 and prints nothing here, while imprimirEntrada falls back to
    // layout 1.
    const int modelo = opcoes.modelo.value_or(0);
    if (modelo < 1 || modelo > 3)
        return;
    // Layout 3 takes the port as configured, only trimmed; the other two go through lerPorta.
    const QString porta = modelo == 3 ? opcoes.porta.value_or(QString()).trimmed() : lerPorta(opcoes);
    const auto copias = pedirNumero(CopiasTres);
    // No number given, or a product without barcode, ends here before the component is touched.
    if (!copias || !temBarras(produto))
        return;
    if (modelo == 1)
        pequena(opcoes, porta, produto, *copias);
    else if (modelo == 2)
        media(opcoes, porta, produto, *copias);
    else
        linha(opcoes, porta, produto, *copias);
}

void EtiquetasEstoque::imprimirEntrada(fb::Conexao &conexao, const OpcoesEtiqueta &opcoes,
                                       const QList<ItemEtiqueta> &itens, bool valorFixo)
{
    const int modelo = opcoes.modelo.value_or(1);
    if (modelo != 1 && modelo != 4)
        return;
    std::optional<int> fixo;
    if (valorFixo) {
        // Asked once, ahead of the loop, so giving no number ends the run before any label is
        // printed.
        fixo = pedirNumero(QStringLiteral("Quantas etiquedas deseja imprimir para cada produto?"));
        if (!fixo)
            return;
    }
    const QString porta = lerPorta(opcoes);
    for (const ItemEtiqueta &item : itens) {
        const auto p = produtoEtiqueta(conexao, item.produto);
        // A product that cannot be read ends the run as well. Labels of the items before it have
        // already been sent.
        if (!p || !temBarras(*p))
            return;
        // The fraction is dropped: 2.7 gives 2 labels, and 0.5 gives 0, which skips the item
        // without ending the run.
        const int n = fixo ? *fixo : int(item.quant.escalado(0, Arredondamento::Truncar));
        if (n <= 0)
            continue;
        // Adding 2 before the division rounds up to whole rows of three: 7 labels give 9 / 3 = 3
        // rows, and 6 give 8 / 3 = 2.
        if (modelo == 1)
            pequena(opcoes, porta, *p, (n + 2) / 3);
        else
            dupla(opcoes, porta, *p, n);
    }
}

void EtiquetasEstoque::pequena(const OpcoesEtiqueta &opcoes, const QString &porta, const ProdutoEtiqueta &p, int copias)
{
    ComponenteETQ &c = componente;
    preparar(c, ModeloETQ::etqPpla, porta, true, true);
    // Lives until the end of the method, so it spans the drawing calls and Imprimir alike; the
    // other layouts do the same.
    Ativacao ativa(c);
    const auto [d1, d2] = linhas25(p.descricao);
    const QString nome = centralizar(RemoveAcentos(opcoes.loja.value_or(QString())), 32);
    const QString l1 = centralizar(d1, 30), l2 = centralizar(d2, 30);
    const QString preco =
        centralizar((QStringLiteral("R$ ") + formatarPreco(p.preco, 3) + QStringLiteral("  ") +
                     referencia(p, QStringLiteral("REF: ")))
                        .trimmed(),
                    23);
    // Left edges of the three labels, 320 dots apart. Price and bars start 35 dots further in than
    // the text (5 and 40, 325 and 360, 645 and 680).
    const int h[] = {5, 325, 645}, hp[] = {40, 360, 680};
    for (int i = 0; i < 3; ++i) {
        c.ImprimirTexto(orNormal, F1, 1, 3, 185, h[i], nome);
        c.ImprimirTexto(orNormal, F1, 1, 1, 110, h[i], l1);
        c.ImprimirTexto(orNormal, F1, 1, 1, 90, h[i], l2);
        c.ImprimirTexto(orNormal, F1, 1, 4, 125, hp[i], preco);
        barras(c, QStringLiteral("F"), 15, hp[i], p, 45, ExibeCodigoETQ::becPadrao);
    }
    c.Imprimir(copias, 0);
}

void EtiquetasEstoque::media(const OpcoesEtiqueta &opcoes, const QString &porta, const ProdutoEtiqueta &p, int copias)
{
    ComponenteETQ &c = componente;
    preparar(c, ModeloETQ::etqPpla, porta, false, false);
    Ativacao ativa(c);
    const auto [d1, d2] = linhas25(p.descricao);
    // The shop's own name, as on the other layouts.
    const QString cabecalho = centralizar(RemoveAcentos(opcoes.loja.value_or(QString())), 14);
    const QString l1 = centralizar(d1, 30), l2 = centralizar(d2, 30);
    // Padded on the left to 12 characters so that prices of different lengths end at the same
    // place; a longer text is not cut.
    const QString preco = (QStringLiteral("R$") + formatarPreco(p.preco, 7)).rightJustified(12, u' ');
    // The text is turned by 90 degrees, so the lines of one label follow each other along the
    // horizontal position: header 120, description 165 and 195, price 300 for the first label.
    const int hc[] = {120, 480, 840}, h1[] = {165, 515, 875}, h2[] = {195, 545, 905}, hp[] = {300, 650, 999},
              hb[] = {40, 400, 750};
    for (int i = 0; i < 3; ++i) {
        c.ImprimirTexto(or90, F2, 2, 4, 125, hc[i], cabecalho);
        c.ImprimirTexto(or90, F2, 1, 1, 110, h1[i], l1);
        c.ImprimirTexto(or90, F2, 1, 1, 110, h2[i], l2);
        c.ImprimirTexto(or90, F2, 2, 4, 140, hp[i], preco);
        barras(c, QStringLiteral("F"), 15, hb[i], p, 95, ExibeCodigoETQ::becPadrao);
    }
    c.Imprimir(copias, 0);
}

void EtiquetasEstoque::linha(const OpcoesEtiqueta &opcoes, const QString &porta, const ProdutoEtiqueta &p, int copias)
{
    ComponenteETQ &c = componente;
    preparar(c, ModeloETQ::etqPpla, porta, false, false);
    Ativacao ativa(c);
    const auto [d1, d2] = linhas25(p.descricao);
    const QString nome = centralizar(RemoveAcentos(opcoes.loja.value_or(QString())), 18);
    const QString l1 = centralizar(d1, 25), l2 = centralizar(d2, 25),
                  r = centralizar(referencia(p, QStringLiteral("REF.: ")), 25);
    const QString preco = QStringLiteral("R$ ") + formatarPreco(p.preco, 8);
    // One line more than the medium layout: the reference sits between description and price,
    // which gives 90, 120, 150, 180 and 300 for the first label.
    const int hn[] = {90, 450, 800}, h1[] = {120, 480, 830}, h2[] = {150, 510, 860}, hr[] = {180, 540, 890},
              hp[] = {300, 660, 999}, hb[] = {30, 390, 750};
    for (int i = 0; i < 3; ++i) {
        c.ImprimirTexto(or90, F2, 1, 2, 80, hn[i], nome);
        c.ImprimirTexto(or90, F2, 1, 1, 30, h1[i], l1);
        c.ImprimirTexto(or90, F2, 1, 1, 30, h2[i], l2);
        c.ImprimirTexto(or90, F2, 1, 1, 30, hr[i], r);
        c.ImprimirTexto(or90, F2, 2, 2, 30, hp[i], preco);
        barras(c, QStringLiteral("F"), 480, hb[i], p, 120, ExibeCodigoETQ::becPadrao);
    }
    c.Imprimir(copias, 0);
}

void EtiquetasEstoque::dupla(const OpcoesEtiqueta &opcoes, const QString &porta, const ProdutoEtiqueta &p, int n)
{
    // The method is public, so it guards itself, although imprimirEntrada already skips such
    // items.
    if (n <= 0)
        return;
    ComponenteETQ &c = componente;
    preparar(c, ModeloETQ::etqEpl2, porta, true, false);
    Ativacao ativa(c);
    const auto [l1, l2] = linhas19(p.descricao);
    const QString loja = RemoveAcentos(opcoes.loja.value_or(QString()));
    const QString preco = centralizar(QStringLiteral("R$ ") + formatarPreco(p.preco, 3), 12);
    // Draws one label of the pair: 0 at the left position, 1 at the right.
    const auto etiqueta = [&](int i) {
        const int h[] = {150, 580}, hp[] = {445, 875};
        c.ImprimirTexto(orNormal, F2, 1, 2, 55, h[i], loja);
        c.ImprimirTexto(orNormal, F2, 1, 1, 100, h[i], l1);
        c.ImprimirTexto(orNormal, F2, 1, 1, 125, h[i], l2);
        c.ImprimirTexto(or270, F2, 3, 1, 235, hp[i], preco);
        barras(c, QStringLiteral("E30"), 150, h[i], p, 80, ExibeCodigoETQ::becSIM);
    };
    // For n = 5 the pair is printed 5 / 2 = 2 times and the odd label follows alone at the left.
    // For n = 1 the pair is skipped, as it would be printed zero times.
    if (n / 2 > 0) {
        etiqueta(0);
        etiqueta(1);
        c.Imprimir(n / 2, 0);
    }
    if (n % 2 == 1) {
        etiqueta(0);
        c.Imprimir(1, 0);
    }
}
