#pragma once

#include <QString>

#include <utility>

// What a rule has to tell the user, worded as the message window shows it: the statement, its
// explanation and, often, an error's text. The rule returns it; the window that called it shows it.
struct Aviso {
    Aviso(QString linha1, QString linha2 = {}, QString linha3 = {})
        : linha1(std::move(linha1)), linha2(std::move(linha2)), linha3(std::move(linha3))
    {
    }
    QString linha1, linha2, linha3;
};
