/*
 * Makes writes fail on purpose, through a link to /dev/full or a file size limit set in a forked
 * child so the parent keeps its own.
 */
#include "support/DiscoCheio.h"

#include <QFile>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

bool apontarParaDiscoCheio(const QString &caminho)
{
    struct stat dispositivo {};
    if (::stat("/dev/full", &dispositivo) != 0 || !S_ISCHR(dispositivo.st_mode))
        return false;
    return QFile::link(QStringLiteral("/dev/full"), caminho);
}

int rodarComArquivosLimitados(long bytes, const std::function<int()> &corpo, bool ignorarSinal)
{
    const pid_t filho = ::fork();
    if (filho < 0)
        return -1;
    if (filho == 0) {
        // The write fails instead of ending the process.
        std::signal(SIGXFSZ, ignorarSinal ? SIG_IGN : SIG_DFL);
        const rlimit limite{rlim_t(bytes), rlim_t(bytes)};
        ::setrlimit(RLIMIT_FSIZE, &limite);
        // The exit keeps seven bits: an exception leaves -1, which the parent receives as 127, and
        // a result of 200 would arrive as 72.
        int codigo = -1;
        try {
            codigo = corpo();
        } catch (...) {
        }
        ::_exit(codigo & 0x7f);
    }
    int estado = 0;
    if (::waitpid(filho, &estado, 0) != filho || !WIFEXITED(estado))
        return -1;
    return WEXITSTATUS(estado);
}
