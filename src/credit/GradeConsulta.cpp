#include "credit/GradeConsulta.h"

#include "platform/relatorio/Formato.h"
#include "shell/GradeSombreada.h"

#include <QHeaderView>
#include <QTableView>

#include <limits>

ModeloColunas::ModeloColunas(QList<ColunaGrade> colunas, QObject *parent)
    : ModeloConsulta(parent), m_visiveis(std::move(colunas))
{
    definirTamanhoBloco(std::numeric_limits<int>::max());
}

const ColunaGrade *ModeloColunas::colunaGrade(int coluna) const
{
    const QString nome = colunas().value(coluna);
    for (const ColunaGrade &c : m_visiveis)
        if (c.nome == nome)
            return &c;
    return nullptr;
}

QVariant ModeloColunas::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const ColunaGrade *c = colunaGrade(index.column());
    const bool numero = c && c->casas >= 0;
    if (role == Qt::DisplayRole) {
        const QVariant v = valor(index.row(), index.column());
        if (v.isNull())
            return QString();
        if (numero)
            return formatarNumero(v, c->casas, c->milhar);
        if (v.typeId() == QMetaType::QDate)
            return rel::formatarValor(v, QStringLiteral("dd/mm/yyyy"));
    }
    if (role == Qt::TextAlignmentRole && numero)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    return ModeloConsulta::data(index, role);
}

QTableView *criarGradeConsulta(QWidget *pai, ModeloColunas *modelo, const QColor &sombra)
{
    auto *grade = new QTableView(pai);
    grade->setModel(modelo);
    grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade->setSelectionMode(QAbstractItemView::SingleSelection);
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade->verticalHeader()->setDefaultSectionSize(20);
    grade->verticalHeader()->setFixedWidth(12);
    grade->horizontalHeader()->setSectionsClickable(false);
    grade->horizontalHeader()->setStretchLastSection(true);
    sombrearLinhas(grade, sombra);
    QObject::connect(modelo, &QAbstractItemModel::modelReset, grade, [grade, modelo] {
        QHeaderView *h = grade->horizontalHeader();
        for (int i = 0; i < modelo->columnCount(); ++i)
            grade->setColumnHidden(i, true);
        int posicao = 0;
        for (const ColunaGrade &c : modelo->colunasVisiveis()) {
            const int logica = modelo->coluna(c.nome);
            if (logica < 0)
                continue;
            modelo->definirTitulo(c.nome, c.titulo);
            grade->setColumnHidden(logica, false);
            h->moveSection(h->visualIndex(logica), posicao++);
            grade->setColumnWidth(logica, c.largura);
        }
        if (modelo->rowCount() > 0)
            grade->setCurrentIndex(modelo->index(0, h->logicalIndex(0)));
    });
    return grade;
}
