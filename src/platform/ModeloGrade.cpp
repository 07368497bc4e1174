/*
 * Turns the typed values that a derived model returns from valorCelula into what a view shows, and
 * keeps the header's titles and colours. The derived model fills m_colunas and m_escalas in step,
 * one scale per column. Titles and colours are stored by column position, so they outlast a new
 * query in the same model and then apply to whichever column stands there.
 */
#include "platform/ModeloGrade.h"

#include "platform/Decimal.h"
#include "platform/FormatoBR.h"
#include "platform/Firebird.h"

int ModeloGrade::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_colunas.size());
}

QVariant ModeloGrade::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount())
        return {};
    const QVariant v = valorCelula(index.row(), index.column());
    // These roles give the value itself, so callers can calculate with the Decimal instead of
    // parsing its text.
    if (role == Qt::EditRole || role == Qt::UserRole)
        return v;
    if (role == Qt::TextAlignmentRole) {
        // Alignment follows the cell's value, not its column, so an empty QVariant in a numeric
        // column gets none.
        const int t = v.metaType().id();
        if (v.metaType() == QMetaType::fromType<Decimal>() || t == QMetaType::LongLong || t == QMetaType::Double)
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    }
    if (role != Qt::DisplayRole)
        return {};
    if (v.metaType() == QMetaType::fromType<Decimal>()) {
        // The column's places at most; past the second only the digits that are not zero.
        const int casas = m_escalas[static_cast<std::size_t>(index.column())];
        return numeroBRAte(v.value<Decimal>(), casas > 0 ? casas : 2);
    }
    if (v.metaType().id() == QMetaType::QDate)
        return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    if (v.metaType().id() == QMetaType::QDateTime)
        return v.toDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    return v;
}

QVariant ModeloGrade::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::UserRole && section >= 0 && section < m_colunas.size())
        return m_colunas[section];
    // The base class would answer with the row number here.
    if (orientation == Qt::Vertical && role == Qt::DisplayRole)
        return QString();
    if (orientation == Qt::Horizontal && role == Qt::ForegroundRole && m_coresTitulos.contains(section))
        return m_coresTitulos.value(section);
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= m_colunas.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    return m_titulos.value(section, m_colunas[section]);
}

bool ModeloGrade::setHeaderData(int section, Qt::Orientation orientation, const QVariant &valor, int role)
{
    // Colours are handled first because the test below refuses this role.
    if (orientation == Qt::Horizontal && role == Qt::ForegroundRole && section >= 0 && section < m_colunas.size()) {
        m_coresTitulos.insert(section, valor);
        emit headerDataChanged(Qt::Horizontal, section, section);
        return true;
    }
    if (orientation != Qt::Horizontal || (role != Qt::EditRole && role != Qt::DisplayRole) || section < 0
        || section >= m_colunas.size())
        return false;
    m_titulos.insert(section, valor.toString());
    emit headerDataChanged(Qt::Horizontal, section, section);
    return true;
}

void ModeloGrade::definirTitulo(const QString &coluna, const QString &titulo)
{
    // An unknown name gives -1, which setHeaderData refuses, so the title is dropped without
    // notice. Titles therefore have to be set once the columns are filled in.
    setHeaderData(this->coluna(coluna), Qt::Horizontal, titulo);
}
