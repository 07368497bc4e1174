/*
 * Turns a query into a grid that shows chosen columns, and into a table for reports. The column
 * list lives in the model: data() takes the number masks from it, and the grid's reset handler
 * takes order, titles and widths. Fields are matched by name, so the query may return them in
 * another order or return more of them.
 */
#include "credit/GradeCobranca.h"

#include "platform/Decimal.h"
#include "platform/relatorio/Formato.h"
#include "platform/relatorio/Relatorio.h"
#include "shell/Controles.h"
#include "shell/GradeSombreada.h"

#include <QHeaderView>
#include <QTableView>

ModeloColunas::ModeloColunas(std::vector<ColunaLista> colunas, QObject *parent)
    : ModeloConsulta(parent), m_colunasGrade(std::move(colunas))
{
}

QVariant ModeloColunas::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    if (role == Qt::DisplayRole) {
        const QString campo = colunas().value(index.column());
        for (const ColunaLista &c : m_colunasGrade) {
            if (c.campo.compare(campo, Qt::CaseInsensitive) != 0 || c.formato.isEmpty())
                continue;
            // Null is tested before the mask, so a missing value shows blank instead of as a
            // number. Whatever is not a Decimal is formatted as a whole number.
            const QVariant v = valor(index.row(), index.column());
            if (v.isNull())
                return QString();
            if (v.userType() == qMetaTypeId<Decimal>())
                return rel::formatarNumero(v.value<Decimal>(), c.formato);
            return rel::formatarNumero(Decimal::deInteiro(v.toLongLong()), c.formato);
        }
    }
    // A row for which corDaLinha returns no colour falls through to the base model's answer.
    if (role == Qt::ForegroundRole && corDaLinha) {
        if (auto cor = corDaLinha(index.row()))
            return *cor;
    }
    return ModeloConsulta::data(index, role);
}

QTableView *criarGradeColunas(QWidget *pai, ModeloColunas *modelo)
{
    auto *grade = new QTableView(pai);
    grade->setModel(modelo);
    grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade->setSelectionMode(QAbstractItemView::SingleSelection);
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade->verticalHeader()->setDefaultSectionSize(20);
    grade->verticalHeader()->setFixedWidth(12);
    grade->horizontalHeader()->setHighlightSections(false);
    sombrearLinhas(grade, corDeWindows(12576745));
    // Runs at each reading because the query's columns are known only then: all are hidden first,
    // then the listed ones come back.
    QObject::connect(modelo, &QAbstractItemModel::modelReset, grade, [grade, modelo] {
        QHeaderView *h = grade->horizontalHeader();
        for (int i = 0; i < modelo->columnCount(); ++i)
            grade->setColumnHidden(i, true);
        int posicao = 0;
        for (const ColunaLista &c : modelo->colunasGrade()) {
            const int logica = modelo->coluna(c.campo);
            if (logica < 0)
                continue;
            modelo->definirTitulo(c.campo, c.titulo.isEmpty() ? c.campo.toUpper() : c.titulo);
            grade->setColumnHidden(logica, false);
            // A query returning A, B, C with the list C, A moves C from place 2 to 0, then A to 1,
            // and B stays hidden. The position advances only for fields found, so a missing one
            // leaves no gap.
            h->moveSection(h->visualIndex(logica), posicao++);
            grade->setColumnWidth(logica, c.largura);
        }
        if (modelo->rowCount() > 0 && !modelo->colunasGrade().empty())
            grade->setCurrentIndex(modelo->index(0, std::max(0, modelo->coluna(modelo->colunasGrade().front().campo))));
    });
    return grade;
}

std::shared_ptr<const rel::Tabela> tabelaDoModelo(ModeloConsulta &modelo)
{
    auto t = std::make_shared<rel::Tabela>(modelo.colunas());
    if (!modelo.aberto())
        return t;
    // rowCount() counts only the rows fetched so far, so without this a report could stop at the
    // first block.
    modelo.buscarTudo();
    std::vector<QVariant> linha(size_t(modelo.colunas().size()));
    for (int i = 0; i < modelo.rowCount(); ++i) {
        for (int c = 0; c < int(linha.size()); ++c)
            linha[size_t(c)] = modelo.valor(i, c);
        t->adicionar(linha);
    }
    return t;
}
