/*
 * Sets up the card sales report on the common report base: the constructor fixes the query,
 * columns and total, definirRotulos fills the heading lines, and definirConsulta binds the period
 * and the card operator. The two are independent, so the caller must pass the same period to both,
 * and needs both before opening the report.
 */
#include "finance/untRelVendasCartao.h"
#include "platform/TextoUtf8.h"

#include "finance/regras/Caixas.h"
#include "shell/untDados.h"

// Reads the connection and the box from dmDados, which must already exist.
TfrmRelVendasCartao::TfrmRelVendasCartao() : TfrmRelVendasCartao(dmDados->BDCorvantel, dmDados->caixa()) {}

TfrmRelVendasCartao::TfrmRelVendasCartao(fb::Conexao &conexao, QString caixa)
    : TfrmRelatorioBase(conexao, std::move(caixa))
{
    titulo = u("RELATÓRIO DE VENDAS EM CARTÃO");
    legendaPagina = u("PAG.: ");
    legendaTotalPaginas = u("DE     ");
    zebrado = RegraZebrado::Sempre;
    qrPadrao = SqlContasCartao;
    const QString dinheiro = u("R$ #,##0.00");
    colunas = {{u("DOCUMENTO"), u("COD"), 30},
               {u("VENDA"), u("VENDA"), 30},
               {u("DATA"), u("DATA"), 30, u("dd/mm/yyyy")},
               {u("VENCIMENTO"), u("VENCIMENTO"), 30, u("dd/mm/yyyy")},
               {u("VALOR"), u("VALOR"), 40, dinheiro, rel::Alinhamento::Direita}};
    totais = {{u("TOTAL: "), u("VALOR"), dinheiro}};
}

void TfrmRelVendasCartao::definirRotulos(const QString &nomeCartao, const QString &inicio, const QString &fim)
{
    periodo = u("CARTÃO: - ") + nomeCartao;
    linhasExtras = {u("PERÍODO: - ") + inicio + u(" à ") + fim};
}

void TfrmRelVendasCartao::definirConsulta(const QString &cartao, const QDate &inicio, const QDate &fim)
{
    definirParametro(QStringLiteral("DI"), inicio);
    definirParametro(QStringLiteral("DF"), fim);
    definirParametro(QStringLiteral("CARD"), cartao);
}
