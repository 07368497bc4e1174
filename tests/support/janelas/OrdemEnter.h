#pragma once

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

class QWidget;

// Presses Enter from `primeiro` (given the focus) and follows the focus while it stays on the
// window's fields: it stops on a button or list, on a field already seen, on a field above the
// first one (the chain starting over), or after `maximo` presses. Returns the fields in the order they got the focus.
QList<QWidget *> percorrerComEnter(QWidget *janela, QWidget *primeiro, int maximo = 120);

// Enter walks the window's fields as a person reads them (page by page, top to bottom, left to
// right) and reaches at least `minimo` fields; a failure names the two fields out of order.
::testing::AssertionResult enterSegueALeitura(QWidget *janela, QWidget *primeiro, int minimo = 2);

// A field's name for messages: its object name, else its class.
QString nomeCampo(const QWidget *w);
