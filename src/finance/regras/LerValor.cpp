/*
 * Copies the value out of the row before the cursor closes and the transaction ends, so the caller
 * holds no tie to the connection afterwards.
 */
#include "finance/regras/LerValor.h"

std::optional<QVariant> lerValor(fb::Conexao &conexao, const QString &sql, const QVariantHash &parametros)
{
    fb::Transacao t(conexao, fb::OpcoesTransacao::leitura());
    fb::Comando c(t, sql);
    for (auto it = parametros.cbegin(); it != parametros.cend(); ++it)
        c.definir(it.key(), it.value());
    std::optional<QVariant> valor;
    if (c.executarUmaLinha())
        valor = c.campo(0).nulo() ? QVariant() : c.campo(0).variante();
    c.fecharCursor();
    t.commit();
    return valor;
}
