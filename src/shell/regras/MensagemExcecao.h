#pragma once

#include <QString>

#include <exception>

// The message of any exception, in the program's own words when it is ours.
QString mensagemDaExcecao(const std::exception &e);

// What the error log keeps of it: the message, then the server's own text when the message is the
// program's sentence (a lost connection, a database another program holds).
QString textoDoLog(const std::exception &e);
