#pragma once

#include <QString>

#include <exception>

// The message of any exception, in the program's own words when it is ours.
QString mensagemDaExcecao(const std::exception &e);
