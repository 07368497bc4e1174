// The NF-e XML reader on arbitrary text: it may refuse with ErroNFe, never crash or hang.

#include "nfe/regras/NFeR.h"

#include <QString>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *dados, std::size_t tamanho)
{
    const QString texto = QString::fromUtf8(reinterpret_cast<const char *>(dados), qsizetype(tamanho));
    nfe::TNFe nota;
    nfe::TNFeR leitor(nota);
    leitor.Leitor.setArquivo(texto);
    try {
        leitor.LerDocumento();
    } catch (const nfe::ErroNFe &) {
    }
    return 0;
}
