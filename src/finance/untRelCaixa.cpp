/*
 * Lays out the cash movement report, one line per entry, closing with the debit and credit totals.
 * The constructor sets the fixed texts and columns, and montarBandas adds the bands from top to
 * bottom. The period text and both totals are looked up by name while the bands are built, so they
 * must be supplied before that.
 */
#include "finance/untRelCaixa.h"
#include "platform/TextoUtf8.h"

#include "platform/relatorio/Formato.h"
#include "shell/untDados.h"

using namespace rel;

TfrmRelCaixa::TfrmRelCaixa() : TfrmRelCaixa(dmDados->BDCorvantel, dmDados->caixa()) {}

TfrmRelCaixa::TfrmRelCaixa(fb::Conexao &conexao, QString caixa) : RelatorioLancado(conexao, std::move(caixa))
{
    titulo = u("RELATÓRIO MOVIMENTAÇÃO DE CAIXA");
    legendaPagina = u("PAG.: ");
    legendaTotalPaginas = u("DE     ");
    zebrado = RegraZebrado::ConformeOpcao;
    colunas = {{u("DATA"), u("DATA"), 22, u("dd/mm/yyyy")},
               {u("DESCRICAO"), u("DESCRICAO"), 85},
               {u("TIPO"), u("TIPO"), 32},
               {u("VALOR"), u("VALOR"), 25, u("R$ #,##0.00"), Alinhamento::Direita},
               {QString(), u("CONTA"), 20}};
}

void TfrmRelCaixa::montarBandas(rel::Relatorio &r)
{
    // Taken before the first band is added, so the period is already set for whichever band prints
    // it.
    periodo = textos.value(u("RLLabel1"));
    bandaLoja(r);
    bandaTitulo(r);
    bandaTitulosColunas(r);
    bandaDetalhe(r);
    const double largura = papel.larguraUtil();
    const QString mascara = u("R$ #,##0.00");
    // Reads the SUM column of the named query's first row. SQL gives a null SUM when no row
    // matches, so a period without debits prints a zero amount.
    auto soma = [this, &mascara](const char *consulta) {
        const QVariant v = valorPrimeiraLinha(u(consulta), u("SUM"));
        return formatarNumero(v.isNull() ? Decimal() : v.value<Decimal>(), mascara);
    };
    // The height follows the labels: the second starts at 6 and is 4.5 high, ending at 10.5 within
    // 11.
    Banda &s = r.adicionarBanda(TipoBanda::Sumario, 11);
    s.adicionar(Item::regua(0.5, 0, largura, 0.2));
    s.adicionar(Item::rotulo({largura - 80, 1.5, 80, 4.5}, u("Débitos: ") + soma("qrDebito"), Fonte::negritoDe(8),
                             Alinhamento::Direita));
    s.adicionar(Item::rotulo({largura - 80, 6, 80, 4.5}, u("Créditos: ") + soma("qrCredito"), Fonte::negritoDe(8),
                             Alinhamento::Direita));
    bandaRodape(r);
}
