/*
 * Checks how a program name and a parameter string become a launch, using a temporary working
 * folder. The folder and the launcher are static settings shared by the tests, so they are put
 * back after use.
 */
#include "platform/Ambiente.h"
#include "platform/ExecutarShell.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(ExecutarShell, MissingProgramIsNotStartedAndRaisesNothing)
{
    QTemporaryDir pasta;
    Ambiente::definirPastaTrabalho(pasta.path());
    EXPECT_FALSE(ExecutarShell::executar(QStringLiteral("ProgramaQueNaoExiste.exe")));
    EXPECT_FALSE(ExecutarShell::executar(QString()));
    Ambiente::definirPastaTrabalho({});
}

TEST(ExecutarShell, BareNameIsFoundInTheWorkingFolderAndParametersAreSplit)
{
    QTemporaryDir pasta;
    Ambiente::definirPastaTrabalho(pasta.path());
    QFile f(pasta.filePath(QStringLiteral("Entradas.exe")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();

    QStringList lancados;
    // The lambda writes to the local lancados by reference, so the earlier launcher must return
    // before this test ends.
    const auto anterior = ExecutarShell::substituirLancador([&](const QString &p, const QStringList &a) {
        lancados << p + QLatin1Char('|') + a.join(QLatin1Char(','));
        return true;
    });
    EXPECT_TRUE(ExecutarShell::executar(QStringLiteral("Entradas.exe"), QStringLiteral("0")));
    // This name is not in the folder and goes on unchanged. The quotes keep A B together as one
    // argument.
    EXPECT_TRUE(ExecutarShell::executar(QStringLiteral("historico.Exe"), QStringLiteral("00000012 \"A B\"")));
    ExecutarShell::substituirLancador(anterior);
    Ambiente::definirPastaTrabalho({});

    EXPECT_EQ(lancados, (QStringList{QDir(pasta.path()).filePath(QStringLiteral("Entradas.exe")) + QStringLiteral("|0"),
                                     QStringLiteral("historico.Exe|00000012,A B")}));
}
