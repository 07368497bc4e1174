#pragma once

#include <QString>

// What a rule has to tell the user, worded as the message window shows it: the statement, its
// explanation and, often, an error's text. The rule returns it; the window that called it shows it.
struct Aviso {
    QString linha1, linha2, linha3;
};
