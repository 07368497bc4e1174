/*
 * Gives the list grids their look, picks the query columns they show and sorts them by a clicked
 * title. Sorting is done by the database: a click rewrites the last line of the model's SQL, opens
 * the query again on the same connection with the same parameters, and then recolours the titles.
 */
#include "shell/GradeSombreada.h"

#include "platform/ModeloConsulta.h"

#include <QHeaderView>
#include <QTableView>

void sombrearLinhas(QTableView *grade, const QColor &sombra)
{
    // Qt's alternate rows are the second, fourth, ...: the even row numbers counted from 1.
    grade->setAlternatingRowColors(true);
    // Changing a copy of the grid's palette keeps its other colours, the selection's among them.
    QPalette p = grade->palette();
    p.setColor(QPalette::Base, Qt::white);
    p.setColor(QPalette::AlternateBase, sombra);
    grade->setPalette(p);
}

void prepararGradeLista(QTableView *grade)
{
    grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade->setSelectionMode(QAbstractItemView::SingleSelection);
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade->verticalHeader()->setDefaultSectionSize(20);
    grade->verticalHeader()->setFixedWidth(12);
    grade->horizontalHeader()->setHighlightSections(false);
}

void mostrarColunas(QTableView *grade, ModeloConsulta *modelo, std::span<const ColunaListada> colunas)
{
    QHeaderView *h = grade->horizontalHeader();
    for (int i = 0; i < modelo->columnCount(); ++i)
        grade->setColumnHidden(i, true);
    int posicao = 0;
    for (const ColunaListada &c : colunas) {
        const int logica = modelo->coluna(QString::fromLatin1(c.campo));
        if (logica < 0)
            continue;
        modelo->definirTitulo(QString::fromLatin1(c.campo), QString::fromUtf8(c.titulo));
        grade->setColumnHidden(logica, false);
        // moveSection works with places on screen, not column numbers. `posicao` advances only for
        // columns the query has, so a missing one leaves no hole: if the second of three is
        // absent, the third goes to place 1.
        h->moveSection(h->visualIndex(logica), posicao++);
        grade->setColumnWidth(logica, c.largura);
    }
}

QString trocarOrdem(const QString &sql, const QString &campo, bool descendente)
{
    QStringList linhas = sql.split(u'\n');
    // Blank lines at the end go first; otherwise the new ORDER BY would replace a blank line and
    // the old one would stay above it.
    while (linhas.size() > 1 && linhas.last().trimmed().isEmpty())
        linhas.removeLast();
    const QString ordem = QStringLiteral("ORDER BY ") + campo + (descendente ? QStringLiteral(" DESC") : QString());
    if (linhas.size() > 1)
        linhas.last() = ordem;
    else
        linhas << ordem;
    return linhas.join(u'\n');
}

// The grid is the parent, so this object is destroyed with it.
OrdenacaoPorTitulo::OrdenacaoPorTitulo(QTableView *grade, ModeloConsulta *modelo)
    : QObject(grade), m_grade(grade), m_modelo(modelo)
{
    grade->horizontalHeader()->setSectionsClickable(true);
    connect(grade->horizontalHeader(), &QHeaderView::sectionClicked, this, &OrdenacaoPorTitulo::clicar);
}

void OrdenacaoPorTitulo::clicar(int coluna)
{
    if (!m_modelo->aberto() || !m_modelo->conexao() || coluna < 0 || coluna >= m_modelo->columnCount())
        return;
    // Further clicks on the blue title stay descending; ascending comes back after another title
    // has been clicked.
    const bool descendente = coluna == m_azul;
    const QString campo = m_modelo->colunas().at(coluna);
    m_modelo->abrir(*m_modelo->conexao(), trocarOrdem(m_modelo->sql(), campo, descendente), m_modelo->parametros());
    for (int i = 0; i < m_modelo->columnCount(); ++i)
        m_modelo->setHeaderData(i, Qt::Horizontal, i == coluna ? QColor(Qt::blue) : QColor(Qt::black),
                                Qt::ForegroundRole);
    m_azul = coluna;
}
