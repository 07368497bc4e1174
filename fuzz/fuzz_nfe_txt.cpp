// The NF-e TXT reader on arbitrary bytes: it may answer "not a TXT note" or refuse with ErroNFe,
// never crash or hang.

#include "nfe/regras/NFeRTXT.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *dados, std::size_t tamanho)
{
    const QByteArrayView bytes(reinterpret_cast<const char *>(dados), qsizetype(tamanho));
    nfe::TNFe nota;
    nfe::TNFeRTXT leitor(nota);
    leitor.CarregarTexto(nfe::TNFeRTXT::DecodificarBytes(bytes));
    try {
        leitor.LerNotaTXT();
    } catch (const nfe::ErroNFe &) {
    }
    return 0;
}
