// The desktop table reader on arbitrary bytes: the first byte chooses Paradox (even) or dBase
// (odd), the rest is the file. Opening may refuse with ErroTabelaDesktop; what opens gives every
// value of every row, or refuses a row; never a crash, an overrun or a hang.

#include "platform/TabelaDesktop.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *dados, std::size_t tamanho)
{
    static QTemporaryDir pasta;
    if (tamanho < 1 || !pasta.isValid())
        return 0;
    const bool dbase = dados[0] & 1;
    const QString nome = dbase ? QStringLiteral("TABELA.DBF") : QStringLiteral("TABELA.DB");
    {
        QFile f(QDir(pasta.path()).filePath(nome));
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        f.write(reinterpret_cast<const char *>(dados + 1), qint64(tamanho - 1));
    }
    try {
        auto tabela = abrirTabelaDesktop(pasta.path(), nome);
        const int campos = int(tabela->campos().size());
        while (tabela->proxima())
            for (int i = 0; i < campos; ++i)
                tabela->valor(i).texto();
    } catch (const ErroTabelaDesktop &) {
    }
    return 0;
}
