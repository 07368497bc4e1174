/*
 * Supplies the content of the instalment letter from the rows of PC_COBRANCA. The page itself
 * comes from RelatorioCarta, which calls figuras for the framed lines and observacao for the note
 * below them while a row is printed.
 */
#include "credit/untRelCartaCobranca.h"

#include "platform/relatorio/Formato.h"

namespace {
QString dinheiro(const QVariant &v)
{
    // A null amount gives an empty string, so it can be told apart from a real zero.
    return v.isNull() ? QString() : rel::formatarNumero(v.value<Decimal>(), QStringLiteral("R$ 0.00"));
}
} // namespace

TfrmRelCartaCobranca::TfrmRelCartaCobranca(fb::Conexao &conexao, QString caixa)
    : RelatorioCarta(conexao, std::move(caixa))
{
    qrPadrao = QStringLiteral("select * from PC_COBRANCA");
}

QString TfrmRelCartaCobranca::nota(const QVariant &comJuros, const QVariant &txJuros)
{
    // Only a Decimal is formatted; a null or a value of another type reads "0.00%".
    const QString taxa = txJuros.isNull() || txJuros.userType() != qMetaTypeId<Decimal>()
                             ? QStringLiteral("0.00%")
                             : rel::formatarNumero(txJuros.value<Decimal>(), QStringLiteral("0.00%"));
    // Just "S" after trimming selects the text for amounts already adjusted. Null, empty or
    // lower-case "s" gives the text for amounts without interest.
    if (comJuros.toString().trimmed() == QLatin1String("S"))
        return QStringLiteral("Obs.: Os valores são reajustados a uma taxa de ") + taxa + QStringLiteral(" ao dia.");
    return QStringLiteral("Obs.: Valores sem os juros. Serão cobrados juros de ") + taxa + QStringLiteral(" ao dia.");
}

QStringList TfrmRelCartaCobranca::figuras(const rel::Contexto &ctx) const
{
    // One sentence runs from the first string into the second, so the two must stay together and
    // in this order.
    return {
        QStringLiteral("O valor total do seu débito, hoje, é de: ") + dinheiro(ctx.valor(QStringLiteral("TOTAL")))
            + QStringLiteral(" em ") + ctx.texto(QStringLiteral("ABERTAS")) + QStringLiteral(" parcelas, das quais ")
            + ctx.texto(QStringLiteral("VENCIDAS")),
        QStringLiteral("já estão vencidas e somam o valor de ") + dinheiro(ctx.valor(QStringLiteral("ATRASADO")))
            + QStringLiteral("."),
        QStringLiteral("A parcela com o menor atraso, venceu-se em ")
            + rel::formatarData(ctx.valor(QStringLiteral("MVENC")).toDate()),
    };
}

QString TfrmRelCartaCobranca::observacao(const rel::Contexto &ctx) const
{
    return nota(ctx.valor(QStringLiteral("COMJUROS")), ctx.valor(QStringLiteral("TXJUROS")));
}
