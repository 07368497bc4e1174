/*
 * Supplies the paper and the body of a current-account receipt on top of the shared layout. The
 * body is a band with the movement's description followed by a summary band with the balance
 * before, the amount paid and the balance after. The values are printed as they stand in the
 * public fields, so the caller fills those before the report is built.
 */
#include "credit/untReciboCC.h"

using rel::Banda;
using rel::Fonte;
using rel::Item;
using rel::TipoBanda;

void TfrmReciboCC::ajustarPapel(rel::Papel &p)
{
    p.tamanho = QSizeF(210, 140);
    p.margemSuperior = 5;
    p.margemInferior = 5;
    // Comes last, so the 140 set above is a starting height that the rule can still replace.
    aplicarRegraB(p, opcoes);
}

void TfrmReciboCC::montarCorpo(rel::Relatorio &r)
{
    const double w = largura();
    Banda &ref = r.adicionarBanda(TipoBanda::Detalhe, 8);
    ref.adicionar(Item::rotulo({0, 2, 38, 5}, QStringLiteral("Referente a:"), Fonte::negritoDe(10)));
    ref.adicionar(Item::rotulo({38, 2, w - 38, 5}, historico, Fonte::de(10)));
    ref.reguaInferior = true;

    Banda &det = r.adicionarBanda(TipoBanda::Sumario, 0);
    det.adicionar(Item::rotulo({0, 1.5, w, 5}, QStringLiteral("Detalhes do pagamento"), Fonte::negritoDe(10)));
    const std::pair<QString, Decimal> linhas[] = {
        {QStringLiteral("Saldo devedor anterior...........................:"), VLANTES},
        {QStringLiteral("Valor Pago.............................................:"), VALORPAGO},
        {QStringLiteral("Saldo devedor Atual...............................:"), VLTT},
    };
    double y = 7;
    for (const auto &[rotulo, valor] : linhas) {
        det.adicionar(Item::rotulo({0, y, 95, 4.5}, rotulo, Fonte::de(9)));
        det.adicionar(Item::rotulo({95, y, 35, 4.5}, dinheiroRecibo(valor), Fonte::negritoDe(9), rel::Alinhamento::Direita));
        y += 4.8;
    }
    y += 1;
    det.adicionar(Item::rotulo({0, y, 25, 4.5}, QStringLiteral("Observações"), Fonte::negritoDe(9)));
    Item obs = Item::rotulo({25, y, w - 25, 4.5},
                            QStringLiteral("OBS: O saldo devedor atual não leva em conta os juros que serão cobrados em "
                                           "contas atrazadas"),
                            Fonte::de(8));
    obs.multilinha = true;
    det.adicionar(std::move(obs));
    // The band was created with height 0 and is sized from its content: three lines of 4.8
    // starting at 7 reach 21.4, the gap makes 22.4, and 10 for the wrapping note gives 32.4.
    det.altura = y + 10;
}
