/*
 * Lays out the receipt for several instalments paid together: a table of the instalments, the
 * balances, a note and an optional memo. The table comes from linhas and the balances from tb009,
 * each filled by the caller beforehand, and nothing here checks that the two agree. The table's
 * space is fixed, so what follows it stays in place however few lines there are.
 */
#include "credit/untRelReciboParcial.h"

#include "platform/FormatoBR.h"
#include "platform/relatorio/Formato.h"

using rel::Alinhamento;
using rel::Banda;
using rel::Fonte;
using rel::Item;
using rel::TipoBanda;

// Pairs each label with a field of the record without any arithmetic. The dot-matrix layout prints
// the same list, so a change in it shows on both receipts.
std::vector<std::pair<QString, Decimal>> saldosReciboParcial(const Tb009 &t)
{
    return {
        {QStringLiteral("Saldo devedor anterior"), t.VLANTES},
        {QStringLiteral("Valor Pago"), t.VLPAGO},
        {QStringLiteral("Saldo devedor Atual"), t.VLRESTANTE},
        {QStringLiteral("Saldo devedor com juros"), t.TOTALJUROS},
        {QStringLiteral("Juros cobrado"), t.VALJUROS},
    };
}

void TfrmRelReciboParcial::montarCorpo(rel::Relatorio &r)
{
    const double w = largura();
    Banda &objeto = r.adicionarBanda(TipoBanda::Detalhe, 10);
    objeto.adicionar(Item::rotulo({0, 2, 20, 5}, QStringLiteral("Objeto:"), Fonte::negritoDe(10)));
    objeto.adicionar(Item::rotulo({20, 2, w - 20, 5},
                                  QStringLiteral("Referente ao pagamento de conta, conforme detalhamento abaixo"),
                                  Fonte::de(10)));

    Banda &det = r.adicionarBanda(TipoBanda::Sumario, 0);
    det.adicionar(Item::rotulo({0, 0, w, 6}, QStringLiteral("Detalhes do pagamento"), Fonte::negritoDe(11)));
    det.adicionar(Item::regua(6.5, 0, w, 0.3));
    const QStringList titulos = {QStringLiteral("DOC."), QStringLiteral("VAL. PAGO"), QStringLiteral("REST. PARC"),
                                 QStringLiteral("VENCIMENTO"), QStringLiteral("ATRASO"), QStringLiteral("JUROS")};
    // Six equal columns; each text is 2 narrower than its column, which keeps right-aligned values
    // off the next one.
    const double col = w / 6;
    for (int i = 0; i < titulos.size(); ++i)
        det.adicionar(Item::rotulo({i * col, 8, col - 2, 4.5}, titulos[i], Fonte::negritoDe(8.5),
                                   i == 0 ? Alinhamento::Esquerda : Alinhamento::Direita));
    double y = 13;
    // Stops at ten lines, or sooner if there are fewer; an empty list leaves just the titles.
    const int n = std::min<int>(int(linhas.size()), LinhasReciboParcial);
    for (int k = 0; k < n; ++k) {
        const LinhaReciboParcial &l = linhas[size_t(k)];
        // Must keep the order of titulos. The amounts arrive as text and are trimmed so that
        // padding does not disturb the right alignment.
        const QString valores[] = {l.doc, l.valorPago.trimmed(), l.restante.trimmed(), l.vencimento, l.atraso,
                                   l.juros.trimmed()};
        for (int i = 0; i < 6; ++i)
            det.adicionar(Item::rotulo({i * col, y, col - 2, 4.2}, valores[i], Fonte::de(8.5),
                                       i == 0 ? Alinhamento::Esquerda : Alinhamento::Direita));
        y += 4.4;
    }
    // Goes by the maximum, not by n: 13 + 10 × 4.4 + 2 = 59, even with a single instalment.
    y = 13 + LinhasReciboParcial * 4.4 + 2;
    det.adicionar(Item::regua(y, 0, w, 0.2));
    y += 2;
    for (const auto &[rotulo, valor] : saldosReciboParcial(tb009)) {
        det.adicionar(linhaPontilhada(4, y, w - 4, rotulo, dinheiroRecibo(valor), 25));
        y += 4.6;
    }
    y += 2;
    Item obs = Item::rotulo({0, y, w, 4.5},
                            QStringLiteral("Obs.: - O saldo devedor atual não leva em conta os juros que serão cobrados "
                                           "de parcelas vencidas."),
                            Fonte::de(9));
    obs.multilinha = true;
    det.adicionar(std::move(obs));
    y += 9;
    // The memo alone changes the height: the band ends at 95 without it and at 100 with it.
    if (!memo.isEmpty()) {
        det.adicionar(Item::rotulo({0, y, w, 4.5}, memo, Fonte::de(9)));
        y += 5;
    }
    det.altura = y;
}
