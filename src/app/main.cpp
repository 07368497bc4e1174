#include "app/Programa.h"

#include "platform/Firebird.h"
#include "shell/untAppException.h"

#include <QMessageBox>

int main(int argc, char *argv[])
{
    TAplicacao app(argc, argv);
    try {
        iniciarPrograma();
    } catch (const std::exception &e) {
        // The database could not be opened: nothing has been shown yet, the program ends. The
        // main window, created first, has installed the error log: the failure is kept there.
        if (TAppException *log = TAplicacao::tratador())
            log->TratarExcecao(e);
        else
            QMessageBox::critical(nullptr, QStringLiteral("Corvantel"), mensagemDaExcecao(e));
        return 1;
    }
    return app.exec();
}
