/*
 * Builds the part that the receipt layouts share and exports the result as PDF. montarBandas
 * settles the paper, supplies a single data row, adds the heading, store and payer bands, and
 * leaves the rest to montarCorpo. The dot-matrix variant uses the same positions but draws dashes
 * where the graphic one has ruled lines and shading.
 */
#include "credit/LayoutRecibo.h"

#include "platform/Ambiente.h"
#include "platform/relatorio/Exportacao.h"
#include "platform/relatorio/Formato.h"

#include <QDir>
#include <QFileInfo>

using rel::Alinhamento;
using rel::Banda;
using rel::Fonte;
using rel::Item;
using rel::TipoBanda;

namespace {

// Characters of equal width let the dashes be counted from the width of one and make the dotted
// labels line up.
Fonte mono(double pontos, bool negrito = false)
{
    Fonte f;
    f.familia = QStringLiteral("DejaVu Sans Mono");
    f.pontos = pontos;
    f.negrito = negrito;
    return f;
}

} // namespace

void aplicarRegraA(rel::Papel &papel, const OpcoesRecibo &o)
{
    ::aplicarRegraA(papel, o.opcoesLidas, o.folha, o.portaNaoFiscal);
}

void aplicarRegraB(rel::Papel &papel, const OpcoesRecibo &o) { ::aplicarRegraB(papel, o.opcoesLidas, o.folha); }

QString dinheiroRecibo(Decimal valor) { return rel::formatarNumero(valor, QStringLiteral("R$ 0.00")); }

Item TLayoutRecibo::tracejado(double y) const
{
    const Fonte f = mono(8);
    // One dash fewer than would fit, so the line does not overrun, and at least one. A width of
    // 190 with dashes of 1.7 gives 111, then 110.
    const int n = std::max(1, int(largura() / rel::larguraTexto(QStringLiteral("-"), f)) - 1);
    return Item::rotulo({0, y, largura(), 3.5}, QString(n, u'-'), f);
}

Item TLayoutRecibo::linhaPontilhada(double x, double y, double larguraItem, const QString &rotulo, const QString &valor,
                                    int colunas) const
{
    QString r = rotulo;
    // Pads the label so the colons line up: "Valor" with 10 columns becomes "Valor....." before
    // the colon. A longer label is not cut and pushes its colon to the right.
    while (r.size() < colunas)
        r += u'.';
    return Item::rotulo({x, y, larguraItem, 4.2}, r + QStringLiteral(": ") + valor, mono(8.5));
}

void TLayoutRecibo::montarBandas(rel::Relatorio &r)
{
    // Must run before papel is copied into the report, or the adjustment would not reach it.
    ajustarPapel(papel);
    r.papel = papel;
    r.posicaoSumario = rel::PosicaoSumario::PeDaPagina;
    // One buffer row: the detail band prints once.
    auto linha = std::make_shared<rel::Tabela>(QStringList{QStringLiteral("RECIBO")});
    linha->adicionar({QVariant(1)});
    r.dados = linha;
    // The preview's caption and the PDF's name: "Recibo - 2ª via Nº 00000012".
    if (r.titulo.trimmed().isEmpty()) {
        // Without a number the title stands alone; a title the report already has is kept.
        const QString n = numeroRecibo().trimmed();
        r.titulo = n.isEmpty() ? tituloRecibo : QStringLiteral("%1 Nº %2").arg(tituloRecibo, n);
    }

    const double w = largura();
    const bool matriz = matricial();

    // Band 1: title, number and amount.
    Banda &b1 = r.adicionarBanda(TipoBanda::CabecalhoPagina, 12);
    b1.adicionar(Item::rotulo({0, 1, w / 2, 9}, tituloRecibo, Fonte::negritoDe(matriz ? 16 : 20)));
    const QString numero = numeroRecibo();
    if (!numero.isEmpty())
        b1.adicionar(Item::rotulo({w / 2, 1, w / 4 - 2, 8}, QStringLiteral("N° ") + numero, Fonte::negritoDe(11),
                                  Alinhamento::Direita));
    // The three items share the line without overlapping: at a width of 190 the title takes 0 to
    // 95, the number 95 to 140.5 and the amount 142.5 to 190.
    Item valor = Item::rotulo({w * 3 / 4, 0.5, w / 4, 9}, QStringLiteral("Valor ") + dinheiroRecibo(valorRecibo()),
                              Fonte::negritoDe(12), Alinhamento::Direita);
    // A default QColor is invalid, which leaves the dot-matrix amount without a background.
    valor.fundo = matriz ? QColor() : QColor(235, 235, 235);
    b1.adicionar(std::move(valor));
    if (matriz)
        b1.adicionar(tracejado(9.5));
    else
        b1.reguaInferior = true;

    // Band 2: store picture, store name, two header lines and the date.
    const double alturaLogo = 17;
    Banda &b2 = r.adicionarBanda(TipoBanda::CabecalhoPagina, alturaLogo + 3);
    b2.adicionar(Item::figura({0, 1, 15, alturaLogo}, figuraLoja()));
    const double x = 18;
    // The 45 taken off keeps the right-hand strip free for the date: at a width of 190 the name
    // runs from 18 to 145, where the date begins.
    b2.adicionar(Item::linhaInteira({x, 1.5, w - x - 45, 6}, cabecalho().LOJA, Fonte::negritoDe(13)));
    b2.adicionar(Item::linhaInteira({x, 8, w - x - 45, 4}, cabecalho().CAB1, Fonte::de(9)));
    b2.adicionar(Item::linhaInteira({x, 12, w - x - 45, 4}, cabecalho().CAB2, Fonte::de(9)));
    b2.adicionar(Item::rotulo({w - 45, 1.5, 45, 5}, QStringLiteral("DATA: ") + rel::formatarData(Ambiente::hoje()),
                              Fonte::de(9), Alinhamento::Direita));
    if (matriz)
        b2.adicionar(tracejado(alturaLogo + 0.5));
    else
        b2.reguaInferior = true;

    // Payer and amount in words.
    Banda &b3 = r.adicionarBanda(TipoBanda::CabecalhoPagina, 14);
    b3.adicionar(Item::rotulo({0, 2, 38, 5}, QStringLiteral("Recebemos de:"), Fonte::negritoDe(10)));
    b3.adicionar(Item::rotulo({38, 2, w - 38, 5}, cliente.codigo + QStringLiteral(" - ") + cliente.nome, Fonte::de(10)));
    b3.adicionar(Item::rotulo({0, 8, 38, 5}, QStringLiteral("A Importancia de:"), Fonte::negritoDe(10)));
    Item porExtenso = Item::rotulo({38, 8, w - 38, 5}, extenso, Fonte::de(10));
    // Lets a long amount in words wrap instead of staying on one line.
    porExtenso.multilinha = true;
    b3.adicionar(std::move(porExtenso));

    // Called last, so the body's bands follow the shared ones.
    montarCorpo(r);
}

void TLayoutRecibo::SalvarPdf(const QString &caminho)
{
    const QString pasta = QFileInfo(caminho).absolutePath();
    // mkpath also succeeds when the folder already exists, so only a real failure throws;
    // visualizarESalvar turns that into a message.
    if (!QDir().mkpath(pasta))
        throw rel::ErroRelatorio(QStringLiteral("Não foi possível criar a pasta %1").arg(pasta));
    rel::exportar(*documento(), rel::FormatoExportacao::Pdf, caminho);
}
