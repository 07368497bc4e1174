/*
 * Ties a transaction to a receipt and marks receipts reversed through one-row selects, the
 * database doing the work inside the caller's transaction. Nothing here commits, so the caller's
 * commit or rollback decides whether the marks stand.
 */
#include "credit/regras/ContextoRecibo.h"

void definirReciboDaTransacao(fb::Transacao &transacao, const QString &recibo)
{
    fb::Comando c(transacao, QStringLiteral(
        "SELECT RDB$SET_CONTEXT('USER_TRANSACTION', 'RECIBO', :RECIBO) FROM RDB$DATABASE"));
    c.definir(QStringLiteral("RECIBO"), recibo);
    c.executarUmaLinha();
}

MarcaEstorno marcarEstorno(fb::Transacao &transacao, const QString &recibo, const QString &parcela, bool restaurar)
{
    fb::Comando c(transacao, QStringLiteral(
        "SELECT COPIAS, MARCADO, VALOR FROM PC_MARCAR_ESTORNO(:RECIBO, :PARCELA, :RESTAURAR)"));
    c.definir(QStringLiteral("RESTAURAR"), restaurar ? 1 : 0);
    // A blank code is bound as NULL, not as empty text: a call with only the instalment reaches
    // the procedure with RECIBO null.
    auto texto = [&c](const QString &nome, const QString &valor) {
        if (valor.trimmed().isEmpty())
            c.definirNulo(nome);
        else
            c.definir(nome, valor.trimmed());
    };
    texto(QStringLiteral("RECIBO"), recibo);
    texto(QStringLiteral("PARCELA"), parcela);
    MarcaEstorno m;
    if (c.executarUmaLinha()) {
        m.copias = int(c[QStringLiteral("COPIAS")].inteiro());
        m.recibo = c[QStringLiteral("MARCADO")].texto().trimmed();
        m.valor = c[QStringLiteral("VALOR")].decimalOpt();
    }
    // The transaction goes on in the caller, so the cursor is closed here.
    c.fecharCursor();
    return m;
}

bool estornoRecusado(const fb::Erro &erro)
{
    return erro.mensagem().contains(QLatin1String("EX_ESTORNO_RECUSADO"), Qt::CaseInsensitive);
}
