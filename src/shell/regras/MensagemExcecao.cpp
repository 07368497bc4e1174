/*
 * Turns a caught exception into text, using a runtime type test to reach the message and server
 * detail that fb::Erro carries.
 */
#include "shell/regras/MensagemExcecao.h"

#include "platform/Firebird.h"

QString mensagemDaExcecao(const std::exception &e)
{
    if (const auto *erro = dynamic_cast<const fb::Erro *>(&e))
        return erro->mensagem();
    return QString::fromUtf8(e.what());
}

QString textoDoLog(const std::exception &e)
{
    const auto *erro = dynamic_cast<const fb::Erro *>(&e);
    if (!erro || erro->detalhe().isEmpty())
        return mensagemDaExcecao(e);
    return erro->mensagem() + QStringLiteral("\nServidor: ") + erro->detalhe();
}
