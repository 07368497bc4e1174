#pragma once

#include "platform/ModeloConsulta.h"

// The grid of a list of bills or cheques: VALOR as money ("#,##0.00") and, when a date column is
// named, the rows whose date is before today in red.
class ModeloVencimentos : public ModeloConsulta {
    Q_OBJECT
public:
    explicit ModeloVencimentos(QString colunaVencimento, QObject *pai = nullptr);

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    QString m_colunaVencimento;
};
