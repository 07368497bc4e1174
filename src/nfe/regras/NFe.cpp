/*
 * Stores an error's message as both std::string and QString, and presets Brazil as the emitter's
 * and recipient's country.
 */
#include "nfe/regras/NFe.h"

namespace nfe {

ErroNFe::ErroNFe(const QString &mensagem)
    : std::runtime_error(mensagem.toStdString())
    , m_mensagem(mensagem)
{
}

TNFe::TNFe()
{
    Emit.enderEmit.xPais = QStringLiteral("BRASIL");
    Emit.enderEmit.cPais = 1058;
    Dest.enderDest.xPais = QStringLiteral("BRASIL");
    Dest.enderDest.cPais = 1058;
}

} // namespace nfe
