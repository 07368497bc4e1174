/*
 * Overrides two display roles of a query grid, the text of VALOR and the text colour of late rows,
 * and leaves the other roles to ModeloConsulta.
 */
#include "finance/regras/ModeloVencimentos.h"

#include "platform/Ambiente.h"
#include "platform/relatorio/Formato.h"

#include <QColor>

ModeloVencimentos::ModeloVencimentos(QString colunaVencimento, QObject *pai)
    : ModeloConsulta(pai), m_colunaVencimento(std::move(colunaVencimento))
{
}

QVariant ModeloVencimentos::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    if (role == Qt::DisplayRole && colunas().value(index.column()) == QLatin1String("VALOR")) {
        const QVariant v = valor(index.row(), index.column());
        return v.isNull() ? QString() : rel::formatarNumero(v.value<Decimal>(), QStringLiteral("#,##0.00"));
    }
    if (role == Qt::ForegroundRole) {
        if (m_colunaVencimento.isEmpty())
            return {};
        const QDate d = valor(index.row(), m_colunaVencimento).toDate();
        // The comparison is strict, so a row due today keeps the normal colour, as does one with
        // no valid date.
        return d.isValid() && d < Ambiente::hoje() ? QVariant(QColor(Qt::red)) : QVariant();
    }
    return ModeloConsulta::data(index, role);
}
