/*
 * Checks the serial code reader: how one line becomes a code, how bytes from a terminal are split
 * into codes, and how a port that cannot be opened is reported. The terminal test writes to the
 * master side while the reader holds the slave side, and the codes come back through a signal.
 */
#include "platform/LeitorSerial.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

TEST(LeitorSerial, CodigoPorLinhaSemOF)
{
    EXPECT_EQ(LeitorSerial::codigoDaLinha("F7891234567895"), QStringLiteral("7891234567895"));
    EXPECT_EQ(LeitorSerial::codigoDaLinha("7891234567895\n"), QStringLiteral("7891234567895"));
    EXPECT_EQ(LeitorSerial::codigoDaLinha(""), QString());
}

TEST(LeitorSerial, LeCodigosDeUmPseudoTerminal)
{
    const int mestre = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(mestre, 0);
    // The slave side can be opened by name after grantpt and unlockpt have both succeeded.
    ASSERT_EQ(grantpt(mestre), 0);
    ASSERT_EQ(unlockpt(mestre), 0);
    const QString escravo = QString::fromLocal8Bit(ptsname(mestre));

    LeitorSerial leitor;
    ASSERT_TRUE(leitor.abrir(escravo)) << qPrintable(leitor.erro());
    QSignalSpy lidos(&leitor, &LeitorSerial::codigoLido);
    // A code may arrive in pieces; two codes may arrive together.
    const char parte1[] = "F78912345";
    const char parte2[] = "67895\rF0001\r";
    // The size minus one leaves out the string's closing NUL, which is not part of the code.
    ASSERT_EQ(write(mestre, parte1, sizeof parte1 - 1), ssize_t(sizeof parte1 - 1));
    ASSERT_EQ(write(mestre, parte2, sizeof parte2 - 1), ssize_t(sizeof parte2 - 1));
    EXPECT_TRUE(QTest::qWaitFor([&] { return lidos.size() >= 2; }, 5000));
    ASSERT_EQ(lidos.size(), 2);
    EXPECT_EQ(lidos.at(0).at(0).toString(), QStringLiteral("7891234567895"));
    EXPECT_EQ(lidos.at(1).at(0).toString(), QStringLiteral("0001"));
    leitor.fechar();
    close(mestre);
}

TEST(LeitorSerial, PortaQueNaoAbreENomeada)
{
    LeitorSerial leitor;
    EXPECT_FALSE(leitor.abrir(QStringLiteral("/dev/nao-existe-tty")));
    EXPECT_TRUE(leitor.erro().contains(QStringLiteral("/dev/nao-existe-tty")));
}
