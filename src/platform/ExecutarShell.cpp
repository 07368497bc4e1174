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

bool abrirDocumento(const QString &arquivo, std::function<void(const QString &caminho)> semPrograma)
{
    if (arquivo.trimmed().isEmpty())
        return false;
    const QString caminho = QFileInfo(arquivo).absoluteFilePath();
    const auto falhou = [semPrograma, caminho] {
        if (semPrograma)
            semPrograma(caminho);
    };
    if (const Abridor &a = abridorAtual()) {
        const bool aberto = a(caminho);
        if (!aberto)
            falhou();
        return aberto;
    }
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    // The desktop's opener runs on its own; its exit says whether a program took the file. It may
    // wait for the viewer to close, so nothing waits for it. Never parented: the program may end
    // while a viewer is still open.
    auto *abridor = new QProcess;
    abridor->setProgram(QStringLiteral("xdg-open"));
    abridor->setArguments({caminho});
    abridor->setProcessChannelMode(QProcess::MergedChannels);
    abridor->setStandardOutputFile(QProcess::nullDevice());
    QObject::connect(abridor, &QProcess::finished, abridor, [abridor, falhou](int codigo, QProcess::ExitStatus saida) {
        if (saida != QProcess::NormalExit || codigo != 0)
            falhou();
        abridor->deleteLater();
    });
    QObject::connect(abridor, &QProcess::errorOccurred, abridor, [abridor, falhou](QProcess::ProcessError erro) {
        if (erro != QProcess::FailedToStart)
            return;
        falhou();
        abridor->deleteLater();
    });
    abridor->start();
    return true;
#else
    if (QDesktopServices::openUrl(QUrl::fromLocalFile(caminho)))
        return true;
    falhou();
    return false;
#endif
}

Abridor substituirAbridor(Abridor abridor)
{
    std::swap(abridor, abridorAtual());
    return abridor;
}

} // namespace ExecutarShell
