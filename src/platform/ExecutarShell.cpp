#include "platform/ExecutarShell.h"

#include "platform/Ambiente.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>
#include <QProcess>

#include <utility>

namespace {

ExecutarShell::Lancador &lancadorAtual()
{
    static ExecutarShell::Lancador lancador;
    return lancador;
}

ExecutarShell::Abridor &abridorAtual()
{
    static ExecutarShell::Abridor abridor;
    return abridor;
}

// A bare name may be a file beside the working folder (where the shop keeps its tools).
QString localizar(const QString &programa)
{
    const QFileInfo info(programa);
    if (info.isAbsolute() || programa.contains(QLatin1Char('/')))
        return programa;
    const QFileInfo aoLado(Ambiente::arquivoTrabalho(programa));
    if (aoLado.isFile())
        return aoLado.absoluteFilePath();
    return programa;
}

} // namespace

namespace ExecutarShell {

bool executar(const QString &programa, const QString &parametros)
{
    if (programa.trimmed().isEmpty())
        return false;
    const QString caminho = localizar(programa);
    const QStringList args = QProcess::splitCommand(parametros);
    if (const Lancador &l = lancadorAtual())
        return l(caminho, args);
    return QProcess::startDetached(caminho, args);
}

Lancador substituirLancador(Lancador lancador)
{
    std::swap(lancador, lancadorAtual());
    return lancador;
}

bool abrirDocumento(const QString &arquivo)
{
    if (arquivo.trimmed().isEmpty())
        return false;
    const QString caminho = QFileInfo(arquivo).absoluteFilePath();
    if (const Abridor &a = abridorAtual())
        return a(caminho);
    return QDesktopServices::openUrl(QUrl::fromLocalFile(caminho));
}

Abridor substituirAbridor(Abridor abridor)
{
    std::swap(abridor, abridorAtual());
    return abridor;
}

} // namespace ExecutarShell
