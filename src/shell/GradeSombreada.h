#pragma once

// Grid behaviours the lists share: every second row shaded, and sorting by a clicked column title.

#include <QColor>
#include <QObject>
#include <QString>

#include <span>

class ModeloConsulta;
class QTableView;

// Shades the rows with an even number (2, 4, ...) in `sombra`; odd rows stay white and the
// selected row keeps the selection colour. 12576705 is the registers' shade.
void sombrearLinhas(QTableView *grade, const QColor &sombra);

// A list grid: whole rows, one selected at a time, never edited, rows 20 pixels high, a narrow row
// indicator and titles that do not light up with the selection.
void prepararGradeLista(QTableView *grade);

// One listed column of a grid over a query: the query's column, its title, its width in pixels.
struct ColunaListada {
    const char *campo;
    const char *titulo; // UTF-8
    int largura;
};
// Shows only `colunas` of the query, in their order, titles and widths; the query's other
// columns stay hidden. Called each time the query is read again.
void mostrarColunas(QTableView *grade, ModeloConsulta *modelo, std::span<const ColunaListada> colunas);

// The query's text with its last line (its ORDER BY line) replaced by "ORDER BY " + campo, with
// " DESC" when descendente. A text of one line gets the ORDER BY as a new line.
QString trocarOrdem(const QString &sql, const QString &campo, bool descendente);

// Title-click sorting of a grid over a ModeloConsulta whose query ends with its ORDER BY line:
// the first click on a title sorts ascending and paints that title blue (the others black);
// a click on the blue title sorts descending. The query is read again with its parameters.
class OrdenacaoPorTitulo : public QObject {
    Q_OBJECT
public:
    OrdenacaoPorTitulo(QTableView *grade, ModeloConsulta *modelo);
    // The click on the title of `coluna` (what the header's click does).
    void clicar(int coluna);

private:
    QTableView *m_grade;
    ModeloConsulta *m_modelo;
    int m_azul = -1;
};
