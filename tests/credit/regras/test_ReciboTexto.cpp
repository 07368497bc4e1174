/*
 * Checks how caminhoPrt builds a receipt's file path from the configured folder, a default folder,
 * a prefix and a moment, and when it adds a notice that the default was used.
 */
#include "credit/regras/Recibos.h"

#include <gtest/gtest.h>

// The text receipt's path, and the message of a cash box with no folder, without any window.
TEST(ReciboTexto, CaminhoEAvisoDaPasta)
{
    // The name carries the time and then the date: 10:20:30 on 15/03/2024 becomes 10203015032024
    // after the prefix.
    const QDateTime agora(QDate(2024, 3, 15), QTime(10, 20, 30));
    const QString padrao = QStringLiteral("/opt/corvantel");
    struct Caso {
        const char *pasta;
        const char *caminho;
        bool avisa;
    } casos[] = {
        {"", "/opt/corvantel/rec10203015032024.prt", true},
        {"   ", "/opt/corvantel/rec10203015032024.prt", true},
        {"/srv/cupons/", "/srv/cupons/rec10203015032024.prt", false},
        {" /srv/cupons ", "/srv/cupons/rec10203015032024.prt", false},
        {"C:\\cupons\\", "C:\\cupons\\rec10203015032024.prt", false},
    };
    // Spaces around the folder are dropped before it is judged empty, and a closing slash or
    // backslash is not doubled.
    for (const Caso &c : casos) {
        const CaminhoPrt r = caminhoPrt(QString::fromLatin1(c.pasta), padrao, QStringLiteral("rec"), agora);
        EXPECT_EQ(r.caminho, QString::fromLatin1(c.caminho)) << c.pasta;
        ASSERT_EQ(r.aviso.has_value(), c.avisa) << c.pasta;
        if (r.aviso) {
            EXPECT_EQ(r.aviso->linha1, QStringLiteral("Salvo em /opt/corvantel"));
            EXPECT_EQ(r.aviso->linha2, QStringLiteral("configure a pasta compartilhada"));
            EXPECT_TRUE(r.aviso->linha3.isEmpty());
        }
    }
}
