#pragma once

// The sales reports of the "Relatórios › Vendas" menu on the report frame. Each window carries its
// default query, title and columns; the launchers, the sales summary and the gross-profit window
// put in the parameters and labels of each use.

#include "shell/LancadorRelatorio.h"

#include <QDate>

#include <map>

// The payment sums of the sales summary and of its report ("SELECT sum(VALOR) from TBVENDASPAG"
// with :DI, :DF and :CAIXA, lines not cancelled), in the report's block order.
enum class SomaPagamento { Dinheiro, Crediario, Cartao, Cheque, Total };
QString sqlSomaPagamento(SomaPagamento soma);
// The same sums over the sale NF-e of the period not cancelled (:DI, :DF): a note paid neither in
// cash, on credit nor by cheque counts as card, so the four lines add up to the total.
QString sqlSomaNFe(SomaPagamento soma);

// The quantity sold of each product in a period (:DI, :DF), most sold first: the items that count
// as sold.
QString sqlVendasProdutos();

// Sales by period, printed from the sales summary: the totals of the point-of-sale and of the
// NF-e sales, and the period's credit sales. Its queries: qrPadrao (the credit sales, :TP
// "CREDIARIO"), the five payment sums qrDinheiro, qrCrediario, qrCartao, qrCheque and qrTotal
// (:DI, :DF, :CAIXA) and the five NF-e sums qrNFeDinheiro, qrNFeCrediario, qrNFeCartao, qrNFeCheque
// and qrNFeTotal (:DI, :DF). Every printed total is the sum of the lines of its block.
class TfrmRelVendaDiario : public RelatorioLancado {
public:
    TfrmRelVendaDiario();
    TfrmRelVendaDiario(fb::Conexao &conexao, QString caixa);

    static const QStringList &consultasPdv();  // the five payment sums, in the block's order
    static const QStringList &consultasNFe();  // the five NF-e sums, in the same order

    // The first column of a sum query once opened; none when empty.
    std::optional<Decimal> soma(const QString &consulta);
    // Fills the "TOTAL DAS VENDAS" block, each line the point of sale's plus the NF-e's (a missing
    // sum counts as 0).
    void calcularTotalGeral();

    void abrir(const QString &consulta) override;

protected:
    void montarBandas(rel::Relatorio &relatorio) override;

private:
    // Customer names of the credit sales listed; shared with the columns, which outlive the window
    // in the preview's pages.
    std::shared_ptr<std::map<QString, QString>> m_nomes = std::make_shared<std::map<QString, QString>>();
};

// "Resumo - Apuração mensal das vendas": the payments month by month.
class TfrmRelCaixaPorMes : public RelatorioLancado {
public:
    TfrmRelCaixaPorMes();
    TfrmRelCaixaPorMes(fb::Conexao &conexao, QString caixa);
};

// "Por produto(s)": quantity sold per product, most sold first.
class TfrmRelVendasProd : public RelatorioLancado {
public:
    TfrmRelVendasProd();
    TfrmRelVendasProd(fb::Conexao &conexao, QString caixa);
    void abrir(const QString &consulta) override;

private:
    // Description and unit by code, shared with the columns.
    std::shared_ptr<std::map<QString, std::pair<QString, QString>>> m_produtos =
        std::make_shared<std::map<QString, std::pair<QString, QString>>>();
};

// "Por Cliente": a customer's sales of a period ("lbCliente" is the customer line).
class TfrmRelVendasCliente : public RelatorioLancado {
public:
    TfrmRelVendasCliente();
    TfrmRelVendasCliente(fb::Conexao &conexao, QString caixa);
    void definirTexto(const QString &componente, const QString &texto) override;
};

// "Detalhadas por perído e cliente": the checking note of a customer's purchases (qrClientes,
// qrDetalhes).
class TfrmRelFatura : public RelatorioLancado {
public:
    TfrmRelFatura();
    TfrmRelFatura(fb::Conexao &conexao, QString caixa);
    void abrir(const QString &consulta) override;

protected:
    void montarBandas(rel::Relatorio &relatorio) override;

private:
    QString m_nomeCliente;
};

// "Comissões por produto": a seller's products with their commission ("lbNome", "lbPeriodo").
class TfrmRelComissaoProdutos : public RelatorioLancado {
public:
    TfrmRelComissaoProdutos();
    TfrmRelComissaoProdutos(fb::Conexao &conexao, QString caixa);
    void definirTexto(const QString &componente, const QString &texto) override;
    void abrir(const QString &consulta) override;

private:
    std::shared_ptr<std::map<QString, QString>> m_descricoes = std::make_shared<std::map<QString, QString>>();
    QString m_nome, m_datas;
};

// "Vendas por vendedor e período": each active seller (qrPadrao) with the sum of each payment
// form (qrContas, :COD the seller).
class TfrmRelVendasVendedor : public RelatorioLancado {
public:
    TfrmRelVendasVendedor();
    TfrmRelVendasVendedor(fb::Conexao &conexao, QString caixa);
    void definirSql(const QString &consulta, const QString &sql) override;
    void definirParametro(const QString &consulta, const QString &nome, fb::Comando::Valor valor) override;
    void abrir(const QString &consulta) override;

    // One row per seller and form (a seller without sales: one row without a form), seller order;
    // then the sales of the period whose seller code the list does not hold, under that code, by
    // code (the name of a seller out of the register reads NomeNaoCadastrado).
    std::shared_ptr<const rel::Tabela> linhas() const { return m_linhas; }
    static const QString NomeNaoCadastrado;

protected:
    void montarBandas(rel::Relatorio &relatorio) override;

private:
    QString m_sqlContas;
    std::map<QString, fb::Comando::Valor> m_parametrosContas;
    std::shared_ptr<const rel::Tabela> m_linhas;
};

// "Relação de CFe por período".
class TfrmRelVendasMFE : public RelatorioLancado {
public:
    TfrmRelVendasMFE();
    TfrmRelVendasMFE(fb::Conexao &conexao, QString caixa);
};

// "Vendas de produtos monofásicos": what was sold per NCM of the products of PIS CST 04.
class TfrmRelVendasMonofasico : public RelatorioLancado {
public:
    TfrmRelVendasMonofasico();
    TfrmRelVendasMonofasico(fb::Conexao &conexao, QString caixa);
};

// The eight figures of the analytic gross profit (PC_LUCRO_ANALITICO).
struct LucroAnalitico {
    std::optional<Decimal> VENDAS, VENDASNFE, VENDABRUTA, VENDASDESC, TOTALVENDAS, CUSTOMV, LUCROBRUTO,
        PERCENTUAL;
};

// Gross profit on sales, printed from the gross-profit window over its results.
class TfrmRelLB : public RelatorioLancado {
public:
    TfrmRelLB();
    TfrmRelLB(fb::Conexao &conexao, QString caixa);

    LucroAnalitico analitico;

protected:
    void montarBandas(rel::Relatorio &relatorio) override;
};
