/*
 * Answers questions about the clock, folders and arguments from file-wide overrides when these are
 * set, and otherwise asks Qt afresh on each call.
 */
#include "platform/Ambiente.h"

#include <QCoreApplication>
#include <QDir>

#include <csignal>
#include <optional>

namespace {
QDateTime g_agora;
QString g_pastaPrograma;
QString g_pastaTrabalho;
// Optional, so an overriding empty list still counts as set; the other overrides use an invalid or
// empty value to mean unset.
std::optional<QStringList> g_argumentos;
} // namespace

namespace Ambiente {

QDate hoje() { return agora().date(); }

QDateTime agora() { return g_agora.isValid() ? g_agora : QDateTime::currentDateTime(); }

QString pastaPrograma()
{
    if (!g_pastaPrograma.isEmpty())
        return g_pastaPrograma;
    // Qt can only tell the executable's folder once the application object exists; earlier calls
    // get the current directory.
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QDir::currentPath();
}

QString pastaTrabalho() { return g_pastaTrabalho.isEmpty() ? QDir::currentPath() : g_pastaTrabalho; }

// An absolute nome comes back unchanged, because QDir::filePath ignores the folder then.
QString arquivoTrabalho(const QString &nome) { return QDir(pastaTrabalho()).filePath(nome); }

QStringList argumentos()
{
    if (g_argumentos)
        return *g_argumentos;
    if (!QCoreApplication::instance())
        return {};
    QStringList a = QCoreApplication::arguments();
    // removeFirst must not run on an empty list.
    if (!a.isEmpty())
        a.removeFirst();
    return a;
}

void ignorarLimiteDeArquivo() { std::signal(SIGXFSZ, SIG_IGN); }

void definirAgora(const QDateTime &momento) { g_agora = momento; }
void definirPastaPrograma(const QString &pasta) { g_pastaPrograma = pasta; }
void definirPastaTrabalho(const QString &pasta) { g_pastaTrabalho = pasta; }
void definirArgumentos(const QStringList &args) { g_argumentos = args; }

} // namespace Ambiente
