/*
 * Reads a customer's credit history figures and decides how history lines are worded and coloured.
 * The totals come from three queries in one read-only transaction, while the text and style
 * functions work only on the values passed in.
 */
#include "credit/regras/HistoricoCliente.h"

#include "platform/FormatoBR.h"

namespace {

const QString SqlSaldo = QStringLiteral("select sum(valor) from TBCREDIARIO\nwhere cliente = :CLI and pago = 'N'");
const QString SqlMaiorAtraso = QStringLiteral("select max(ats)  from PCHISTCRED(:cli,:dt)\ngroup by clt");
const QString SqlMaiorParcela = QStringLiteral("select max(vcj)  from PCHISTCRED(:cli,:dt)\ngroup by clt");

} // namespace

const QString HistoricoCliente::SqlHistorico = QStringLiteral("select * from pc_historico(:CLI,:DI,:DF)\norder by data, hora");

QVariantHash HistoricoCliente::parametros(const QString &cliente, const QDate &hoje)
{
    return {{QStringLiteral("CLI"), cliente},
            {QStringLiteral("DI"), hoje.addDays(-DiasHistorico)},
            {QStringLiteral("DF"), hoje}};
}

TotaisHistorico lerTotaisHistorico(fb::Conexao &conexao, const QString &cliente, const QDate &hoje)
{
    TotaisHistorico r;
    fb::Transacao t(conexao, fb::OpcoesTransacao::leitura());
    {
        fb::Comando c(t, SqlSaldo);
        c.definir(QStringLiteral("CLI"), cliente);
        // A sum without a GROUP BY yields one row even when nothing is owed; its NULL then becomes
        // an empty total, not zero.
        if (c.executarUmaLinha())
            r.saldoDevedor = c.campo(0).decimalOpt();
    }
    {
        fb::Comando c(t, SqlMaiorAtraso);
        c.definir(QStringLiteral("cli"), cliente).definir(QStringLiteral("dt"), hoje);
        // Grouping by `clt` yields no row when the procedure returns none, and a group may still
        // hold a NULL maximum; both leave the total empty.
        if (c.executarUmaLinha() && !c.campo(0).nulo())
            r.maiorAtraso = int(c.campo(0).inteiro());
    }
    {
        fb::Comando c(t, SqlMaiorParcela);
        c.definir(QStringLiteral("cli"), cliente).definir(QStringLiteral("dt"), hoje);
        if (c.executarUmaLinha())
            r.maiorParcela = c.campo(0).decimalOpt();
    }
    t.commit();
    return r;
}

QString composicaoPagamento(const std::optional<Decimal> &principal, const std::optional<Decimal> &juros)
{
    // Only missing interest suppresses the text. Interest of zero still prints, and a missing
    // principal is shown as 0.00.
    if (!juros)
        return {};
    return QStringLiteral("COMPOSIÇÃO DO PAGAMENTO: PRINCIPAL R$") + formatarF(principal.value_or(Decimal()), 8) +
           QStringLiteral(" + JUROS R$") + formatarF(*juros, 8);
}

bool historicoDeCredito(const QString &historico)
{
    // Trailing blanks are ignored, but otherwise the text must match exactly, letter case
    // included.
    const QString h = historico.trimmed();
    return h == QLatin1String("COMPRA EM CREDIARIO") || h == QLatin1String("ADIANTAMENTO EM DINHEIRO") ||
           h == QLatin1String("LANCAMENTO MANUAL");
}

EstiloHistorico estiloHistorico(const QString &historico, bool destacada)
{
    const bool credito = historicoDeCredito(historico);
    // Highlighting swaps red for yellow on a credit line; other lines keep the grid's colour and
    // only turn bold.
    if (destacada)
        return {credito ? std::optional<QColor>(Qt::yellow) : std::nullopt, true};
    return {credito ? std::optional<QColor>(Qt::red) : std::nullopt, false};
}
