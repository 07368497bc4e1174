#include <QGuiApplication>

#include "support/Fatias.h"

#include <gtest/gtest.h>

// A test program of rules: no widget, but fonts and pictures for the reports' pages (offscreen
// under ctest).
int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new FatiasSoNestePrograma);
    return RUN_ALL_TESTS();
}
