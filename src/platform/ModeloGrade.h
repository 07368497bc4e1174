#pragma once

#include <QAbstractTableModel>
#include <QHash>
#include <QStringList>

#include <vector>

// What the grid models share: named columns (upper case, as the database gives them), their
// titles, and how a value is shown: Decimal with its column's decimal places and a comma, dates
// as dd/mm/yyyy, numbers aligned right. The row indicator carries no number.
class ModeloGrade : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    // Horizontal header: the title (DisplayRole) or the column's name (UserRole).
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // A title (DisplayRole/EditRole) or a title colour (ForegroundRole) for a column's header.
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant &valor, int role = Qt::EditRole) override;

    int coluna(const QString &nome) const { return m_colunas.indexOf(nome.toUpper()); }
    const QStringList &colunas() const { return m_colunas; }
    // Captions shown in the header (column name when none).
    void definirTitulo(const QString &coluna, const QString &titulo);

protected:
    // The stored value of one cell (rows and columns in range).
    virtual QVariant valorCelula(int linha, int coluna) const = 0;

    QStringList m_colunas;
    std::vector<int> m_escalas; // decimal places of each column
    QHash<int, QString> m_titulos;
    QHash<int, QVariant> m_coresTitulos;
};
