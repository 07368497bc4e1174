#pragma once

#include "shell/regras/MensagemExcecao.h"

#include <QApplication>
#include <QString>

#include <exception>
#include <functional>

// Appends every error the program does not handle itself to the log file (".\Cvterros.log"),
// then, as a rule, shows it.
class TAppException {
public:
    QString ErrorLog;   // path of the log file
    QString UserName;   // written after "Usuário: "
    QString FormAtual;  // written after "Janela Ativa: "
    bool ShowExcep = true;

    // Appends one record and, when ShowExcep, shows the message in the standard error box.
    // A log that cannot be written never hides the error: it is still shown.
    void TratarExcecao(const QString &mensagem);
    void TratarExcecao(const std::exception &e);

    // One record of the log, lines ending in CR LF.
    QString registro(const QString &mensagem) const;

    // The standard error box (tests replace it).
    static std::function<void(const QString &)> mostrarErro;

private:
    void tratar(const QString &noLog, const QString &naTela);
};


// The application: every exception that escapes an event handler goes to the installed handler
// instead of ending the program.
class TAplicacao : public QApplication {
public:
    TAplicacao(int &argc, char **argv);
    bool notify(QObject *receptor, QEvent *evento) override;

    // The handler of unhandled errors (the main window installs its TratarErros).
    static void instalarTratador(TAppException *tratador);
    static TAppException *tratador();
};

// A window's own handling of a failed action (a save, a delete): the error goes to the log, then
// the user sees `titulo` and the error's message in the program's message box; the window stays
// as it was.
void avisarErro(const QString &titulo, const std::exception &e);
// The error goes to the log only (for a window that shows its own message); its message returned.
// A lost connection to the server is also shown, so the user knows it is being made again.
QString registrarNoLog(const std::exception &e);
void registrarNoLog(const QString &mensagem);
// The same for an error a rule caught and handed back; none logs nothing.
void registrarNoLog(const std::exception_ptr &erro);
