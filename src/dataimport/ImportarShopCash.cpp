/*
 * Turns single source values into the text the imports store, each result depending on the
 * arguments alone; a product without a legend gets "060", like any legend other than "I".
 */
#include "dataimport/ImportarShopCash.h"

#include "masterdata/RegrasCadastro.h"

QString situacaoTributariaShopCash(const std::optional<QString> &legenda)
{
    return legenda && *legenda == QStringLiteral("I") ? QStringLiteral("040") : QStringLiteral("060");
}

QString digitosAte(const QString &texto, int largura) { return somenteDigitos(texto).left(largura); }

QString enderecoSic(const QString &endereco, const QString &numero)
{
    return endereco + QStringLiteral(", ") + numero;
}

QString pessoaSic(bool fisica) { return fisica ? QStringLiteral("FISICA") : QStringLiteral("JURIDICA"); }
