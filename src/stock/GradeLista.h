/*
 * Small builders that give the lists and title bars a common look.
 */
#pragma once

// Pieces of the stock windows: read-only lists (whole rows selected, every other row shaded) and
// their title bars.

#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>

// The titles fix the number of columns and the grid starts with no rows, so a caller has to set
// the row count before filling cells. The parent owns the grid.
inline QTableWidget *novaGrade(QWidget *pai, const QStringList &titulos)
{
    auto *g = new QTableWidget(0, int(titulos.size()), pai);
    g->setObjectName(QStringLiteral("grade"));
    g->setHorizontalHeaderLabels(titulos);
    g->setAlternatingRowColors(true);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->verticalHeader()->hide();
    g->horizontalHeader()->setStretchLastSection(true);
    return g;
}

// The table takes ownership of the new item and deletes the one it replaces. Row and column must
// already exist.
inline void celula(QTableWidget *g, int r, int c, const QString &t, bool direita = false)
{
    auto *i = new QTableWidgetItem(t);
    if (direita)
        i->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    g->setItem(r, c, i);
}

inline QLabel *barraTitulo(const QString &texto, QWidget *pai)
{
    auto *l = new QLabel(texto, pai);
    l->setStyleSheet(QStringLiteral("background:#1F3C88;color:white;font-weight:bold;padding:4px"));
    return l;
}
