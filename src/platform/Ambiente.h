#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

// "Today", the program folder and the working folder come from here, so tests can set them.
namespace Ambiente {

QDate hoje();
QDateTime agora();
// Folder of the executable (the Windows program folder).
QString pastaPrograma();
// Current working folder at start-up: Config.dat, Cvterros.log and bin/ live here.
QString pastaTrabalho();
// File name inside the working folder (".\Config.dat" becomes pastaTrabalho()/Config.dat).
QString arquivoTrabalho(const QString &nome);
// The program's command-line arguments after the program name.
QStringList argumentos();

// A file-size limit (ulimit -f) makes a write past it fail, reported like a full disk, instead of
// ending the program by SIGXFSZ with a file half written. Called first thing by main().
void ignorarLimiteDeArquivo();

// Test hooks: a fixed clock and folders. An invalid date/time or an empty text restores the default.
void definirAgora(const QDateTime &momento);
void definirPastaPrograma(const QString &pasta);
void definirPastaTrabalho(const QString &pasta);
void definirArgumentos(const QStringList &args);

} // namespace Ambiente
