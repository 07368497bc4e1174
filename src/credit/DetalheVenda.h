#pragma once

#include <QString>

#include <functional>

// The sale detail window (it lives above the credit subsystem; the program plugs in the one
// opening function every caller uses). The statement, the history and the credit console call it.
extern std::function<void(const QString &venda)> mostrarDetalheVenda;
