// The NF-e component's loading on arbitrary bytes: encodings, cutting into documents, TXT notes
// per A record. It may refuse with ErroNFe, never crash or hang.

#include "nfe/regras/NFeComponente.h"
#include "nfe/regras/NFeRTXT.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *dados, std::size_t tamanho)
{
    const QByteArray bytes(reinterpret_cast<const char *>(dados), qsizetype(tamanho));
    nfe::TNFeComponente componente;
    try {
        if (!componente.NotasFiscais.CarregarTXTDeTexto(nfe::TNFeRTXT::DecodificarBytes(bytes))) {
            componente.NotasFiscais.Clear();
            componente.NotasFiscais.CarregarDeTexto(bytes);
        }
    } catch (const nfe::ErroNFe &) {
    }
    for (int i = 0; i < componente.NotasFiscais.Count(); ++i)
        (void)nfe::ChaveDeAcesso(componente.NotasFiscais[i].NFe);
    return 0;
}
