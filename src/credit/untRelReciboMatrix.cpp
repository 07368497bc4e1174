/*
 * Lays out the single-instalment receipt for the low dot-matrix page, using the pairs of
 * detalhesPagamento with their matrix labels. To save height the details stand in two columns, and
 * the note follows below them. tb010 must be filled before the body is built.
 */
#include "credit/untRelReciboMatrix.h"

#include "credit/untRelRecibo.h"

using rel::Banda;
using rel::Fonte;
using rel::Item;
using rel::TipoBanda;

void TfrmRelReciboMatrix::ajustarPapel(rel::Papel &p)
{
    // Size and margins are set first, so that aplicarRegraB receives the paper with them in place.
    p.tamanho = QSizeF(210, 140);
    p.margemInferior = 5;
    p.margemSuperior = 5;
    aplicarRegraB(p, opcoes);
}

void TfrmRelReciboMatrix::montarCorpo(rel::Relatorio &r)
{
    const double w = largura();
    Banda &ref = r.adicionarBanda(TipoBanda::Detalhe, 9);
    ref.adicionar(tracejado(0));
    ref.adicionar(Item::rotulo({0, 3.5, 22, 5}, QStringLiteral("Referente:"), Fonte::negritoDe(10)));
    ref.adicionar(Item::rotulo({22, 3.5, w - 22, 5}, QStringLiteral("Ao pagamento de conta, conforme detalhamento abaixo"),
                               Fonte::de(10)));

    // Footer band: the details in two columns, then the note.
    const auto linhas = detalhesPagamento(tb010, true);
    Banda &det = r.adicionarBanda(TipoBanda::Sumario, 0);
    det.adicionar(tracejado(0));
    det.adicionar(Item::rotulo({0, 3.5, w, 5}, QStringLiteral("Detalhes do pagamento"), Fonte::negritoDe(10)));
    const double meio = w / 2;
    double y = 9;
    // The left column takes the first six pairs, so the list must never have fewer than six.
    for (size_t i = 0; i < 6; ++i) {
        det.adicionar(linhaPontilhada(0, y, meio - 2, linhas[i].first, linhas[i].second, 12));
        y += 4.3;
    }
    y = 9;
    // The remaining five start again at the top of the right half.
    for (size_t i = 6; i < linhas.size(); ++i) {
        det.adicionar(linhaPontilhada(meio, y, meio, linhas[i].first, linhas[i].second, 26));
        y += 4.3;
    }
    // Measured from the longer left column: 9 + 25.8 + 1 = 35.8, which gives a band of 47.8.
    y = 9 + 6 * 4.3 + 1;
    det.adicionar(tracejado(y));
    det.adicionar(Item::rotulo({0, y + 3.5, 25, 4.5}, QStringLiteral("Observações"), Fonte::negritoDe(9)));
    Item obs = Item::rotulo({25, y + 3.5, w - 25, 4.5},
                            QStringLiteral("OBS: O saldo devedor atual não leva em conta os juros que serão cobrados de "
                                           "parcelas vencidas"),
                            Fonte::de(8));
    obs.multilinha = true;
    det.adicionar(std::move(obs));
    det.altura = y + 12;
}
