/*
 * Turns exceptions into a log record and a message for the user. Those that escape an event
 * handler are caught in `TAplicacao::notify` and passed to the installed handler, which writes
 * first and shows afterwards. Windows that catch their own errors use the free functions, which
 * reach the same log through that handler. The log text and the screen text travel separately.
 */
#include "shell/untAppException.h"

#include "platform/Ambiente.h"
#include "platform/Firebird.h"
#include "shell/untRotinas.h"

#include <QFile>
#include <QMessageBox>

#include <cstdio>

namespace {
TAppException *g_tratador = nullptr;
} // namespace

// A message box needs a QApplication; with a plain QCoreApplication, or none at all, the message
// goes to stderr.
std::function<void(const QString &)> TAppException::mostrarErro = [](const QString &mensagem) {
    if (qobject_cast<QApplication *>(QCoreApplication::instance()))
        QMessageBox::critical(nullptr, QCoreApplication::applicationName(), mensagem);
    else
        std::fprintf(stderr, "%s\n", qPrintable(mensagem));
};

// Window and user lines are left out when empty; time and message are written always. A row of 32
// asterisks and an empty line end the record.
QString TAppException::registro(const QString &mensagem) const
{
    const QString fimDeLinha = QStringLiteral("\r\n");
    QString r;
    if (!FormAtual.isEmpty())
        r += QStringLiteral("Janela Ativa: ") + FormAtual + fimDeLinha;
    if (!UserName.isEmpty())
        r += QStringLiteral("Usuário: ") + UserName + fimDeLinha;
    r += QStringLiteral("Data e Hora: ") + Ambiente::agora().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")) + fimDeLinha;
    r += QStringLiteral("Mensagem: ") + mensagem + fimDeLinha;
    r += QString(32, u'*') + fimDeLinha;
    r += fimDeLinha;
    return r;
}

void TAppException::TratarExcecao(const QString &mensagem) { tratar(mensagem, mensagem); }

// The log gets the server's own text too; the user reads the program's sentence.
void TAppException::TratarExcecao(const std::exception &e) { tratar(textoDoLog(e), mensagemDaExcecao(e)); }

void TAppException::tratar(const QString &noLog, const QString &naTela)
{
    QFile log(ErrorLog);
    // The file is opened for each record and appended to. On failure the log text goes to stderr,
    // and the flow continues to the message below.
    if (!log.open(QIODevice::WriteOnly | QIODevice::Append) || log.write(registro(noLog).toUtf8()) < 0) {
        std::fprintf(stderr, "Não foi possível gravar o log de erros %s: %s\n%s\n", qPrintable(ErrorLog),
                     qPrintable(log.errorString()), qPrintable(noLog));
    }
    // Closed before the box appears, so the file is not held open while the user reads.
    log.close();
    if (ShowExcep && mostrarErro)
        mostrarErro(naTela);
}

TAplicacao::TAplicacao(int &argc, char **argv) : QApplication(argc, argv) {}

bool TAplicacao::notify(QObject *receptor, QEvent *evento)
{
    // Qt does not support exceptions passing through its event loop, so they must stop here. The
    // event then counts as not handled.
    try {
        return QApplication::notify(receptor, evento);
    } catch (const std::exception &e) {
        if (g_tratador)
            g_tratador->TratarExcecao(e);
        else
            TAppException::mostrarErro(mensagemDaExcecao(e));
    } catch (...) {
        const QString m = QStringLiteral("Erro desconhecido.");
        if (g_tratador)
            g_tratador->TratarExcecao(m);
        else
            TAppException::mostrarErro(m);
    }
    return false;
}

// Keeps only the pointer and takes no ownership: the handler must outlive its use or be replaced
// with null first.
void TAplicacao::instalarTratador(TAppException *tratador) { g_tratador = tratador; }
TAppException *TAplicacao::tratador() { return g_tratador; }

void registrarNoLog(const QString &mensagem)
{
    if (TAppException *log = TAplicacao::tratador()) {
        // Showing is switched off for this one call and then put back as it was, not simply set to
        // true. Without an installed handler nothing is logged.
        const bool mostrar = log->ShowExcep;
        log->ShowExcep = false;
        log->TratarExcecao(mensagem);
        log->ShowExcep = mostrar;
    }
}

QString registrarNoLog(const std::exception &e)
{
    const QString mensagem = mensagemDaExcecao(e);
    registrarNoLog(textoDoLog(e));
    // A window that shows only its own words still lets the user know the server went away.
    if (dynamic_cast<const fb::ErroConexaoPerdida *>(&e))
        MostrarMensagem(QStringLiteral("Atenção"), QString(), mensagem);
    return mensagem;
}

void registrarNoLog(const std::exception_ptr &erro)
{
    if (!erro)
        return;
    // Rethrowing is how the exception held by the pointer is reached, and it keeps its real type,
    // so a lost connection is still recognised.
    try {
        std::rethrow_exception(erro);
    } catch (const std::exception &e) {
        registrarNoLog(e);
    }
}

void avisarErro(const QString &titulo, const std::exception &e)
{
    const QString mensagem = mensagemDaExcecao(e);
    // Logs the text instead of passing `e`, since that overload would show a lost connection in a
    // box of its own before this one.
    registrarNoLog(textoDoLog(e));
    MostrarMensagem(titulo, QString(), mensagem);
}
