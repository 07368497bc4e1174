#include "shell/Controles.h"

#include <QRect>
#include <QWidget>

#include <gtest/gtest.h>

TEST(Mnemonicos, LetrasMarcadasNaLegenda)
{
    const struct {
        const char *legenda;
        const char *letras;
    } casos[] = {{"&Confirmar &Recebimento", "CR"}, {"&Cancelar [ESC]", "C"}, {"Ok", ""},
                 {"Preço && &Margem", "M"},         {"Fim&", ""},              {"cadastrar &operações", "O"}};
    for (const auto &c : casos) {
        QString letras;
        for (const QChar l : mnemonicos(QString::fromUtf8(c.legenda)))
            letras += l;
        EXPECT_EQ(letras, QString::fromLatin1(c.letras)) << c.legenda;
    }
}

// A window larger than the free area of a 1366x768 screen (a 40-pixel task bar at the bottom)
// is shrunk and moved so its frame fits; one that fits keeps its size and place.
TEST(JanelasNaTela, CabeNaAreaLivre)
{
    const QRect area(0, 0, 1366, 728);
    const struct {
        QRect antes;
        QRect depois;
    } casos[] = {
        {{100, 100, 600, 400}, {100, 100, 600, 400}},
        {{183, 0, 1000, 800}, {183, 30, 1000, 694}},
        {{900, 500, 600, 300}, {762, 424, 600, 300}},
        {{0, 0, 1600, 900}, {4, 30, 1358, 694}},
    };
    for (const auto &c : casos) {
        QWidget janela;
        janela.setGeometry(c.antes);
        caberNaArea(&janela, area);
        EXPECT_EQ(janela.geometry(), c.depois) << c.antes.x() << "," << c.antes.y();
    }
}
