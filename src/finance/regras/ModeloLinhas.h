#pragma once

// A grid model over rows already read (a report's table): the columns listed, each with its title
// and its display mask ("R$ 0.00", "0.00", "0.00%"; dates as dd/mm/yyyy). A column may be computed
// from the row (a description looked up by code).

#include "platform/ModeloGrade.h"
#include "platform/relatorio/Relatorio.h"

#include <functional>
#include <memory>
#include <vector>

class ModeloLinhas : public ModeloGrade {
    Q_OBJECT
public:
    struct Coluna {
        QString campo;    // column of the rows (or the name of a computed column)
        QString titulo;
        QString mascara;  // number mask; empty: as the grids show values
        std::function<QVariant(const rel::Tabela &, int linha)> calculo{};
    };

    ModeloLinhas(std::vector<Coluna> colunas, QObject *parent = nullptr);

    void definirLinhas(std::shared_ptr<const rel::Tabela> linhas);
    std::shared_ptr<const rel::Tabela> linhas() const { return m_linhas; }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

protected:
    QVariant valorCelula(int linha, int coluna) const override;

private:
    std::vector<Coluna> m_definicao;
    std::vector<int> m_indices; // column of the rows for each listed column (-1: computed or absent)
    std::shared_ptr<const rel::Tabela> m_linhas;
};
