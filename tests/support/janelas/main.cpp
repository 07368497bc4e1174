#include "shell/Controles.h"
#include "shell/untAppException.h"

#include "support/Fatias.h"

#include <gtest/gtest.h>

// Every test program runs with the program's own application class (offscreen under ctest), so windows can be created.
int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TAplicacao app(argc, argv);
    instalarTecladoDasJanelas(); // the keys every window of the program answers
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new FatiasSoNestePrograma);
    return RUN_ALL_TESTS();
}
