#pragma once

// The read-only lists of the current-account windows: a query model that shows its money columns
// as "0.00" and its dates as "dd/mm/yyyy", and a list grid over it that shows only the columns
// given, each time the query is read.

#include "platform/ModeloConsulta.h"
#include "shell/GradeSombreada.h"

#include <QColor>
#include <QStringList>

#include <span>

class QTableView;
class QWidget;

class ModeloDinheiro : public ModeloConsulta {
public:
    ModeloDinheiro(QStringList colunasDinheiro, QObject *parent);
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    QStringList m_dinheiro;
};

// Even rows shaded in `sombra`; after each reading only `colunas` show (they must outlive the
// grid) and the first row is current.
QTableView *criarGradeConsulta(QWidget *pai, ModeloConsulta *modelo, std::span<const ColunaListada> colunas,
                               const QColor &sombra);
