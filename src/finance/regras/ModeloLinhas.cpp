/*
 * Shows a shared, read-only table in a grid. The constructor fixes the columns, definirLinhas
 * swaps the rows and looks up each field's position once, and cell reads then go through those
 * stored positions or the column's own calculation.
 */
#include "finance/regras/ModeloLinhas.h"

#include "platform/relatorio/Formato.h"

ModeloLinhas::ModeloLinhas(std::vector<Coluna> colunas, QObject *parent)
    : ModeloGrade(parent), m_definicao(std::move(colunas)), m_linhas(std::make_shared<const rel::Tabela>())
{
    for (size_t i = 0; i < m_definicao.size(); ++i) {
        m_colunas << m_definicao[i].campo.toUpper();
        m_escalas.push_back(2);
        m_titulos.insert(int(i), m_definicao[i].titulo);
    }
    // No field has a position until definirLinhas runs; valorCelula answers -1 with an empty
    // value.
    m_indices.assign(m_definicao.size(), -1);
}

void ModeloLinhas::definirLinhas(std::shared_ptr<const rel::Tabela> linhas)
{
    beginResetModel();
    // A null pointer becomes an empty table, so the other methods can use m_linhas without a
    // check.
    m_linhas = linhas ? std::move(linhas) : std::make_shared<const rel::Tabela>();
    for (size_t i = 0; i < m_definicao.size(); ++i)
        m_indices[i] = m_definicao[i].calculo ? -1 : m_linhas->coluna(m_definicao[i].campo);
    endResetModel();
}

int ModeloLinhas::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : m_linhas->linhas(); }

QVariant ModeloLinhas::valorCelula(int linha, int coluna) const
{
    const Coluna &c = m_definicao[size_t(coluna)];
    if (c.calculo)
        return c.calculo(*m_linhas, linha);
    const int i = m_indices[size_t(coluna)];
    return i < 0 ? QVariant() : m_linhas->valor(linha, i);
}

QVariant ModeloLinhas::data(const QModelIndex &index, int role) const
{
    if (role == Qt::DisplayRole && index.isValid() && index.row() < rowCount()) {
        const QString &mascara = m_definicao[size_t(index.column())].mascara;
        // A value that yields no decimal falls through to the base class's display.
        if (!mascara.isEmpty())
            if (const auto v = rel::valorDecimal(valorCelula(index.row(), index.column())))
                return rel::formatarNumero(*v, mascara);
    }
    return ModeloGrade::data(index, role);
}
