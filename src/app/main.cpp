#include "app/Programa.h"

#include "platform/Ambiente.h"

#include "platform/TraducaoQt.h"
#include "shell/untAppException.h"

int main(int argc, char *argv[])
{
    Ambiente::ignorarLimiteDeArquivo();
    const QByteArray localidade = assumirLocalidadeBR();
    TAplicacao app(argc, argv);
    devolverLocalidade(localidade);
    // A database that cannot be opened ends the program before any window is shown.
    if (!iniciarProgramaOuRelatar())
        return 1;
    return app.exec();
}
