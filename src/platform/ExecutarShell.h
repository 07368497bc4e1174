#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// Starting another program of the shop (the fiscal file generator, the stock entries program)
// the way the desktop's shell does: detached, no parent window, the result not waited for.
namespace ExecutarShell {

// Starts `programa` with the parameters (one text, split like a command line). A name without a
// folder is looked for in the working folder first, then on the PATH. Returns whether the
// program started; callers that report nothing simply ignore it.
bool executar(const QString &programa, const QString &parametros = {});

// Tests record the launches instead of starting anything: the function receives the program
// as it would be started and its parameters. An empty function restores the real launch;
// the previous one is returned.
using Lancador = std::function<bool(const QString &programa, const QStringList &parametros)>;
Lancador substituirLancador(Lancador lancador);

// Opens a document (a PDF) with the desktop's program for its kind, as the shell's "open" verb
// does. Returns whether the desktop took it. When no program can show it, `semPrograma` gets the
// file's full path, at once or once the desktop's opener has given up; what the opener says goes
// nowhere else (never to the terminal).
bool abrirDocumento(const QString &arquivo, std::function<void(const QString &caminho)> semPrograma = {});
// Tests record the documents instead of opening them; an empty function restores the desktop.
using Abridor = std::function<bool(const QString &arquivo)>;
Abridor substituirAbridor(Abridor abridor);

} // namespace ExecutarShell
