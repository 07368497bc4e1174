/*
 * Lays out the body of the receipt for one paid instalment: a line stating the purpose, then the
 * payment's details, a note and the labels of a reprint. detalhesPagamento turns the record into
 * label and text pairs, and montarCorpo prints them one below the other. The record and the
 * reprint fields must be filled before the body is built, as their values are copied into the
 * items.
 */
#include "credit/untRelRecibo.h"

#include "platform/relatorio/Formato.h"

using rel::Banda;
using rel::Fonte;
using rel::Item;
using rel::TipoBanda;

// The flag changes only the wording of some labels, never a value. The order of the eleven pairs
// matters: the dot-matrix receipt puts the first six on the left and the rest on the right, so an
// inserted pair shifts its columns.
std::vector<std::pair<QString, QString>> detalhesPagamento(const Tb010 &r, bool matricial)
{
    // A missing date gives an empty text, and the line still prints with its label.
    auto data = [](const std::optional<QDate> &d) { return d ? rel::formatarData(*d) : QString(); };
    return {
        {matricial ? QStringLiteral("N° DO DOC") : QStringLiteral("N° DO DOC."), codigoParcelaMascarado(r.COD)},
        {matricial ? QStringLiteral("TIPO DE DOC") : QStringLiteral("TIPO DE DOCUMENTO"), r.DOCUMENTO},
        {QStringLiteral("Vencimento"), data(r.VENCIMENTO)},
        {QStringLiteral("Atraso"), rel::formatarNumero(Decimal::deInteiro(r.ATRAZO), QStringLiteral("0000 Dias"))},
        {matricial ? QStringLiteral("Juos Diário") : QStringLiteral("Juros Diário"),
         rel::formatarNumero(r.JUROS, QStringLiteral("0.00%"))},
        {matricial ? QStringLiteral("Valor Juros") : QStringLiteral("Valor dos juros"), dinheiroRecibo(r.VALJUROS)},
        {QStringLiteral("Saldo devedor anterior"), dinheiroRecibo(r.VLANTES)},
        {QStringLiteral("Valor da parcela com Juros"), dinheiroRecibo(r.VLCORRG)},
        {QStringLiteral("Desconto"), dinheiroRecibo(r.DESCONTO)},
        {QStringLiteral("Valor Pago"), dinheiroRecibo(r.VALORPAGO)},
        {QStringLiteral("Saldo devedor Atual"), dinheiroRecibo(r.VLTT)},
    };
}

void TfrmRelRecibo::montarCorpo(rel::Relatorio &r)
{
    const double w = largura();
    Banda &objeto = r.adicionarBanda(TipoBanda::Detalhe, 10);
    objeto.adicionar(Item::rotulo({0, 2, 20, 5}, QStringLiteral("Objeto:"), Fonte::negritoDe(10)));
    objeto.adicionar(Item::rotulo({20, 2, w - 20, 5},
                                  QStringLiteral("Referente ao pagamento de conta, conforme detalhamento abaixo"),
                                  Fonte::de(10)));

    // At the foot of the page: the payment's details, the note and the reprint's labels.
    const auto linhas = detalhesPagamento(tb010, false);
    // Starts with height 0 and gets its real height at the end, once y has passed all the lines.
    Banda &det = r.adicionarBanda(TipoBanda::Sumario, 0);
    det.adicionar(Item::rotulo({0, 0, w, 6}, QStringLiteral("Detalhes do pagamento"), Fonte::negritoDe(11)));
    det.adicionar(Item::regua(6.5, 0, w, 0.3));
    double y = 8;
    for (const auto &[rotulo, valor] : linhas) {
        det.adicionar(linhaPontilhada(4, y, w - 4, rotulo, valor, 28));
        y += 4.6;
    }
    y += 2;
    det.adicionar(Item::rotulo({0, y, w, 5}, QStringLiteral("Observações"), Fonte::negritoDe(10)));
    det.adicionar(Item::rotulo({4, y + 5, w - 4, 4},
                               QStringLiteral(" - O saldo devedor atual não leva em conta os juros que"), Fonte::de(9)));
    det.adicionar(Item::rotulo({4, y + 9, w - 4, 4}, QStringLiteral("serão cobrados de parcelas vencidas"), Fonte::de(9)));
    y += 14;
    Item segunda = Item::rotulo({0, y, w / 2, 4.5}, QStringLiteral("Segunda via do recibo."), Fonte::negritoDe(9));
    // The label is added on first issues too, just hidden, so the layout has the same height
    // either way.
    segunda.visivel = segundaVia;
    det.adicionar(std::move(segunda));
    Item original = Item::rotulo({w / 2, y, w / 2, 4.5}, QStringLiteral("Recibo original emitido em: ") + emitidoEm,
                                 Fonte::de(9), rel::Alinhamento::Direita);
    // Depends on the text alone, not on segundaVia; an empty emitidoEm hides the whole label,
    // prefix included.
    original.visivel = !emitidoEm.isEmpty();
    det.adicionar(std::move(original));
    // With eleven lines y runs 8 + 11 × 4.6 = 58.6, then + 2 and + 14 to 74.6, which makes the
    // band 79.6 high.
    det.altura = y + 5;
}
