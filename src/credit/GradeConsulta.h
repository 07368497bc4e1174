#pragma once

// The read-only lists of the current-account windows: a whole-row grid over a query that shows
// only the columns it is given (the pick lists' ColunaGrade), in their order, with their titles,
// widths and number formats, and dates as "dd/mm/yyyy".

#include "platform/ModeloConsulta.h"
#include "shell/untPesquisa.h"

#include <QColor>
#include <QList>

class QTableView;
class QWidget;

class ModeloColunas : public ModeloConsulta {
public:
    ModeloColunas(QList<ColunaGrade> colunas, QObject *parent);
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    const QList<ColunaGrade> &colunasVisiveis() const { return m_visiveis; }

private:
    const ColunaGrade *colunaGrade(int coluna) const;
    QList<ColunaGrade> m_visiveis;
};

// Even rows shaded in `sombra`; after each (re)opening of the query only the model's columns show
// and the first row is current.
QTableView *criarGradeConsulta(QWidget *pai, ModeloColunas *modelo, const QColor &sombra);
