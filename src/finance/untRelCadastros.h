#pragma once

// The customer, product and stock listings of the "Relatórios" menu on the report frame. Each
// report window carries its default query, its alternative SELECT texts (SQL), its title and its
// columns; the launchers and pickers put in the query, parameters and title of each use.

#include "shell/LancadorRelatorio.h"

#include <QDate>

#include <functional>

// The CPF as the customer lists print it: 11 digits masked 999.999.999-99, anything else as typed.
QString mascararCpf(const QString &cpf);

// Customers: "Geral" and "Por Bairro" (slots I and D).
class TfrmRelClientes : public RelatorioLancado {
public:
    TfrmRelClientes();
    TfrmRelClientes(fb::Conexao &conexao, QString caixa);
};

// The birthday list, printed from the birthday window with its month and day range.
class TfrmRelAniversario : public RelatorioLancado {
public:
    TfrmRelAniversario();
    TfrmRelAniversario(fb::Conexao &conexao, QString caixa);
};

// "select * from <stock listing>[(<date>)] [where ...] order by DESCRICAO", for the stock listings
// of the reports (PC_ESTOQUES_GERAL, PC_ESTOQUES_GERAL_INATIVO, PC_EST_GERAL_INVENT and
// PC_ESTOQUES_DATA), as the same rows read off the description index, each product's stock looked
// up as its row is fetched: the first rows come at once instead of after every product's stock and
// a sort. Same columns, types, values and filter; products of the same description come in the
// index's order (the procedure's sort gives them in no set order). Any other text is returned as
// it is. At a date the stock is the current one less the movements after it, or, with
// `somarAteAData` (an early date), the sum of the movements up to it: the same figure.
QString produtosEmOrdem(const QString &sql, bool somarAteAData = false);

// How the stock at a date is read whole: from the side of the date that holds fewer movements, as
// the sum of those dated on or before it, or as the current balance less those dated after it.
enum class LadoDaData { Escolher, AteAData, DepoisDaData };

// The rows of a stock listing at a date (`sql` as produtosEmOrdem takes it, at `data`) read whole:
// the products in one pass off the description index and their movements in one pass over one
// side of the date, put together here. The same rows, columns, values and order as the statement
// of produtosEmOrdem. None for any other text, or a filter other than ESTOQUE compared with a
// number: that one is read as its statement.
std::function<rel::Tabela(fb::Transacao &)> leituraEstoqueNaData(const QString &sql, const QDate &data,
                                                                 LadoDaData lado = LadoDaData::Escolher);

// The five product lists over PC_ESTOQUES_GERAL.
class TfrmRelProdSql : public RelatorioLancado {
public:
    TfrmRelProdSql();
    TfrmRelProdSql(fb::Conexao &conexao, QString caixa);

protected:
    QString consultaDados() const override { return produtosEmOrdem(qrPadrao); }
};

// The product list of a group and the low-stock lists (slots R, M and D).
class TfrmRelProdutos : public RelatorioLancado {
public:
    TfrmRelProdutos();
    TfrmRelProdutos(fb::Conexao &conexao, QString caixa);

protected:
    QString consultaDados() const override { return produtosEmOrdem(qrPadrao); }
};

// Products of a brand (slot M, :marca).
class TfrmRelProdutosMarca : public RelatorioLancado {
public:
    TfrmRelProdutosMarca();
    TfrmRelProdutosMarca(fb::Conexao &conexao, QString caixa);

protected:
    QString consultaDados() const override { return produtosEmOrdem(qrPadrao); }
};

// Products with their tax situation; query and title come from the group picker.
class TfrmRelProdutosCST : public RelatorioLancado {
public:
    TfrmRelProdutosCST();
    TfrmRelProdutosCST(fb::Conexao &conexao, QString caixa);
};

// Stock position with cost and sale value; the summary band ("RLBand6") can be left out.
class TfrmRelInventario : public RelatorioLancado {
public:
    TfrmRelInventario();
    TfrmRelInventario(fb::Conexao &conexao, QString caixa);

protected:
    QString consultaDados() const override { return produtosEmOrdem(qrPadrao); }
    void montarBandas(rel::Relatorio &relatorio) override;
};

// The physical count sheet valued at cost; the footer follows the summary.
class TfrmRelEstoquepreco : public RelatorioLancado {
public:
    TfrmRelEstoquepreco();
    TfrmRelEstoquepreco(fb::Conexao &conexao, QString caixa);

protected:
    QString consultaDados() const override { return produtosEmOrdem(qrPadrao); }
    void montarBandas(rel::Relatorio &relatorio) override;
};

// The stock at a date.
class TfrmRelEstoqueData : public RelatorioLancado {
public:
    TfrmRelEstoqueData();
    TfrmRelEstoqueData(fb::Conexao &conexao, QString caixa);

protected:
    // Each product's movements read on the side of the date that holds fewer: the first page looks
    // them up product by product, the whole document reads them in one pass.
    QString consultaDados() const override;
    LeituraInteira leituraInteira() const override;
};

// Products without a margin.
class TfrmRelMargens : public RelatorioLancado {
public:
    TfrmRelMargens();
    TfrmRelMargens(fb::Conexao &conexao, QString caixa);
};

// Products without a barcode, or without a cost (slot M).
class TfrmRelBarras : public RelatorioLancado {
public:
    TfrmRelBarras();
    TfrmRelBarras(fb::Conexao &conexao, QString caixa);
};

// The suggested price: cost plus the percentage asked when the window is made.
class TfrmRelProdutosPercet : public RelatorioLancado {
public:
    TfrmRelProdutosPercet();
    TfrmRelProdutosPercet(fb::Conexao &conexao, QString caixa);

    // The percentage of this run's suggested-price reports (0 until one is applied).
    static Decimal percentual();
    static void definirPercentual(Decimal p);

    // CUSTO + CUSTO x p / 100; none for a null cost.
    static std::optional<Decimal> precoSugerido(const std::optional<Decimal> &custo, Decimal p);

private:
    Decimal m_percentual;
};
