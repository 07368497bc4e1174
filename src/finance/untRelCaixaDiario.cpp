/*
 * Prints one day's cash entries for one cash box or for all of them, with the day's balance in the
 * summary. abrirCaixa must run before the report is shown, since it builds the query, binds its
 * parameters, loads the rows and fetches the balance. montarBandas then only formats what
 * abrirCaixa left in m_saldo and reads no totals itself.
 */
#include "finance/untRelCaixaDiario.h"
#include "platform/TextoUtf8.h"

#include "platform/relatorio/Formato.h"
#include "shell/untDados.h"

using namespace rel;

TfrmRelCaixaDiario::TfrmRelCaixaDiario() : TfrmRelCaixaDiario(dmDados->BDCorvantel, dmDados->caixa()) {}

TfrmRelCaixaDiario::TfrmRelCaixaDiario(fb::Conexao &conexao, QString caixaEstacao)
    : TfrmRelatorioBase(conexao, std::move(caixaEstacao))
{
    zebrado = RegraZebrado::ConformeOpcao;
    colunas = {{u("DATA"), u("DATA"), 22, u("dd/mm/yyyy")},
               {u("HORA"), u("HORA"), 18},
               {u("DESCRICAO"), u("DESCRICAO"), 70},
               {u("TIPO"), u("TIPO"), 28},
               {u("CONTA"), u("CONTA"), 22},
               {u("VALOR"), u("VALOR"), 23, u("R$ #,##0.00"), Alinhamento::Direita}};
}

void TfrmRelCaixaDiario::abrirCaixa(const QString &caixa, const QDate &dia)
{
    // The day shown, not the day of printing: a past day's cash keeps its own date.
    titulo = u("CAIXA DIÁRIO - ") + dia.toString(QStringLiteral("dd/MM/yyyy"));
    // The query text depends on the box, so it is rebuilt on each call, before the parameters are
    // bound and the rows opened.
    qrPadrao = sqlEntradasDoDia(caixa, OrdemEntradas::PorCod);
    definirParametro(QStringLiteral("DATA"), dia);
    // CAIXA is bound only for a named box. This test and the text from sqlEntradasDoDia must agree
    // on whether the query has that parameter.
    if (caixa != CaixaTodos)
        definirParametro(QStringLiteral("CAIXA"), caixa);
    abrir();
    // The balance comes from its own read for the same box and day, not from adding up the printed
    // rows.
    m_saldo = saldoDoDia(m_conexao, caixa, dia);
}

void TfrmRelCaixaDiario::montarBandas(rel::Relatorio &r)
{
    bandaLoja(r);
    bandaTitulo(r);
    bandaTitulosColunas(r);
    bandaDetalhe(r);
    const double largura = papel.larguraUtil();
    const QString mascara = u("R$ #,##0.00");
    Banda &s = r.adicionarBanda(TipoBanda::Sumario, 16);
    s.adicionar(Item::regua(0.5, 0, largura, 0.2));
    const std::pair<const char *, Decimal> linhas[] = {
        {"Saldo Total: ", m_saldo.SALDO}, {"Débitos: ", m_saldo.DB}, {"Creditos: ", m_saldo.CD}};
    // The three lines start at 1.5, 6 and 10.5, and the last ends at 15 within the band's 16. A
    // fourth line would need a taller band.
    double y = 1.5;
    for (const auto &[rotulo, valor] : linhas) {
        s.adicionar(Item::rotulo({largura - 80, y, 80, 4.5}, u(rotulo) + formatarNumero(valor, mascara),
                                 Fonte::negritoDe(8), Alinhamento::Direita));
        y += 4.5;
    }
    bandaRodape(r);
}
