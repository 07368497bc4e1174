/*
 * Lays out the several-instalment receipt for the dot-matrix page, with the instalments on the
 * left and the balances beside them on the right. Both blocks start at the same height and advance
 * separately, and the note goes below the space of a full table. The balance list and the limit of
 * ten lines are shared with the graphic receipt.
 */
#include "credit/untRelReciboParcialMatrix.h"

using rel::Alinhamento;
using rel::Banda;
using rel::Fonte;
using rel::Item;
using rel::TipoBanda;

void TfrmRelReciboParcialMatrix::montarCorpo(rel::Relatorio &r)
{
    const double w = largura();
    Banda &ref = r.adicionarBanda(TipoBanda::Detalhe, 9);
    ref.adicionar(tracejado(0));
    ref.adicionar(Item::rotulo({0, 3.5, 27, 5}, QStringLiteral("Referente a:"), Fonte::negritoDe(10)));
    ref.adicionar(Item::rotulo({28, 3.5, w - 28, 5},
                               QStringLiteral("Referente ao pagamento de conta, conforme detalhamento abaixo"),
                               Fonte::de(10)));

    Banda &det = r.adicionarBanda(TipoBanda::Sumario, 0);
    det.adicionar(tracejado(0));
    det.adicionar(Item::rotulo({0, 3.5, w, 5}, QStringLiteral("Detalhes do pagamento"), Fonte::negritoDe(10)));
    // Three columns of 30 fill the left 90, and the balances begin at 3 × 30 + 5 = 95, taking the
    // rest of the width.
    const double col = 30;
    const QStringList titulos = {QStringLiteral("N° DO DOC"), QStringLiteral("VALOR PAGO"), QStringLiteral("RESTANTE")};
    for (int i = 0; i < 3; ++i)
        det.adicionar(Item::rotulo({i * col, 9, col - 2, 4}, titulos[i], Fonte::negritoDe(8),
                                   i == 0 ? Alinhamento::Esquerda : Alinhamento::Direita));
    double y = 13;
    // Lines beyond the tenth are left out, since they would run into the separator and the note.
    const int n = std::min<int>(int(linhas.size()), LinhasReciboParcial);
    for (int k = 0; k < n; ++k) {
        const LinhaReciboParcial &l = linhas[size_t(k)];
        const QString valores[] = {l.doc, l.valorPago.trimmed(), l.restante.trimmed()};
        for (int i = 0; i < 3; ++i)
            det.adicionar(Item::rotulo({i * col, y, col - 2, 3.8}, valores[i], Fonte::de(8),
                                       i == 0 ? Alinhamento::Esquerda : Alinhamento::Direita));
        y += 3.9;
    }
    // The balances beside the lines.
    double yt = 13;
    // Five balances of 4.3 end at 34.5, well above the 52 that ten instalment lines reach, so the
    // table sets the height.
    for (const auto &[rotulo, valor] : saldosReciboParcial(tb009)) {
        det.adicionar(linhaPontilhada(3 * col + 5, yt, w - 3 * col - 5, rotulo, dinheiroRecibo(valor), 24));
        yt += 4.3;
    }
    // Replaces the y left by the loop with a fixed 13 + 39 + 1 = 53, so the note does not move
    // with the number of lines; the band is then 63 high.
    y = 13 + LinhasReciboParcial * 3.9 + 1;
    det.adicionar(tracejado(y));
    Item obs = Item::rotulo({0, y + 3.5, w, 4.5},
                            QStringLiteral("Obs.: OBS: O saldo devedor atual não leva em conta os juros que serão "
                                           "cobrados de parcelas vencidas"),
                            Fonte::de(8));
    obs.multilinha = true;
    det.adicionar(std::move(obs));
    det.altura = y + 10;
}
