#include "app/Programa.h"

#include "shell/untAppException.h"

int main(int argc, char *argv[])
{
    TAplicacao app(argc, argv);
    // A database that cannot be opened ends the program before any window is shown.
    if (!iniciarProgramaOuRelatar())
        return 1;
    return app.exec();
}
