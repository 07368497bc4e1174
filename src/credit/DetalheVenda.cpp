/*
 * Default that shows a notice until the program assigns the real window.
 */
#include "credit/DetalheVenda.h"

#include "shell/untRotinas.h"

std::function<void(const QString &)> mostrarDetalheVenda = [](const QString &) {
    MostrarMensagem(QStringLiteral("Em construção"));
};
