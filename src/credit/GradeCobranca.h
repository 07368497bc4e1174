#pragma once

// The grids of the collection and reversal windows: a query whose listed columns show, in their
// order, with their titles and masks; every second row shaded; a colour per row when asked.

#include "platform/ModeloConsulta.h"

#include <QColor>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QTableView;
class QWidget;

struct ColunaLista {
    QString campo;
    QString titulo;   // empty: the field's name
    int largura = 80;
    QString formato;  // number mask ("0.00", "00 Dias", "R$ 0.00"); empty: the grid's own
};

class ModeloColunas : public ModeloConsulta {
    Q_OBJECT
public:
    ModeloColunas(std::vector<ColunaLista> colunas, QObject *parent = nullptr);

    const std::vector<ColunaLista> &colunasGrade() const { return m_colunasGrade; }
    // The text colour of a row (none: the grid's).
    std::function<std::optional<QColor>(int linha)> corDaLinha;

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    std::vector<ColunaLista> m_colunasGrade;
};

// A read-only grid over the model: whole-row selection, rows shaded 12576745, only the listed
// columns shown, in their order, each time the query is read.
QTableView *criarGradeColunas(QWidget *pai, ModeloColunas *modelo);

namespace rel {
class Tabela;
}
// The rows the model holds (all of them read first), in its order, for a report.
std::shared_ptr<const rel::Tabela> tabelaDoModelo(ModeloConsulta &modelo);
