/*
 * Shows query results as read-only lists with formatted money and dates. The model formats values
 * as the view asks for them and leaves the other roles to its base; the grid listens for the
 * model's reset and then arranges the columns again.
 */
#include "credit/GradeConsulta.h"

#include "platform/relatorio/Formato.h"

#include <QHeaderView>
#include <QTableView>

#include <limits>

ModeloDinheiro::ModeloDinheiro(QStringList colunasDinheiro, QObject *parent)
    : ModeloConsulta(parent), m_dinheiro(std::move(colunasDinheiro))
{
    // Makes one block big enough for the whole result, so the rows are not fetched in slices.
    definirTamanhoBloco(std::numeric_limits<int>::max());
}

QVariant ModeloDinheiro::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const bool dinheiro = m_dinheiro.contains(colunas().value(index.column()));
    if (role == Qt::DisplayRole) {
        const QVariant v = valor(index.row(), index.column());
        // Tested before the conversion to Decimal, so a null amount shows blank and not as a
        // number.
        if (v.isNull())
            return QString();
        if (dinheiro)
            return rel::formatarNumero(v.value<Decimal>(), QStringLiteral("#,##0.00"));
        if (v.typeId() == QMetaType::QDate)
            return rel::formatarValor(v, QStringLiteral("dd/mm/yyyy"));
    }
    if (role == Qt::TextAlignmentRole && dinheiro)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    return ModeloConsulta::data(index, role);
}

QTableView *criarGradeConsulta(QWidget *pai, ModeloConsulta *modelo, std::span<const ColunaListada> colunas,
                               const QColor &sombra)
{
    auto *grade = new QTableView(pai);
    grade->setModel(modelo);
    prepararGradeLista(grade);
    grade->horizontalHeader()->setSectionsClickable(false);
    grade->horizontalHeader()->setStretchLastSection(true);
    sombrearLinhas(grade, sombra);
    QObject::connect(modelo, &QAbstractItemModel::modelReset, grade, [grade, modelo, colunas] {
        // Must come before the current cell is set: logicalIndex(0) asks which query column now
        // stands leftmost.
        mostrarColunas(grade, modelo, colunas);
        if (modelo->rowCount() > 0)
            grade->setCurrentIndex(modelo->index(0, grade->horizontalHeader()->logicalIndex(0)));
    });
    return grade;
}
