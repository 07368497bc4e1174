#pragma once

// The store-credit reports of the "Relatórios" menu on the report frame: current-account customer
// lists, limits, defaulters, overdue accounts, debtors, open accounts, accounts due by period
// (with or without the seller), interest received and accounts received. Each window carries its
// default query, its alternative SELECT texts, its title and columns; the launchers put in the
// query, parameters and texts of each use.

#include "shell/LancadorRelatorio.h"

// The seven current-account customer lists: the date column (RLLabel12 its title, RLDBText4 its
// field) and the total of SALDOCC (RLDBResult1, left out for the non-debtors).
class TfrmRelClientesMovCC : public RelatorioLancado {
public:
    TfrmRelClientesMovCC();
    TfrmRelClientesMovCC(fb::Conexao &conexao, QString caixa);

protected:
    void montarBandas(rel::Relatorio &relatorio) override;
};

// The rests of part payments in a period.
class TfrmRelCliRestante : public RelatorioLancado {
public:
    TfrmRelCliRestante();
    TfrmRelCliRestante(fb::Conexao &conexao, QString caixa);
};

// Every customer's limit, balance and what is left of the limit (negative when over it).
class TfrmRelLimites : public RelatorioLancado {
public:
    TfrmRelLimites();
    TfrmRelLimites(fb::Conexao &conexao, QString caixa);
};

// Defaulting customers; slot RefreshSQL lists the negative-listed ones.
class TfrmRelCliIndp : public RelatorioLancado {
public:
    TfrmRelCliIndp();
    TfrmRelCliIndp(fb::Conexao &conexao, QString caixa);
};

// Overdue accounts per debtor: "qrPadrao" the debtors (all, one by :CLI in slot DeleteSQL of
// "sqlPadrao", or those of a period in slot RefreshSQL of "SQL"), "qrContas" the late instalments
// of each debtor at :DT (in a period: slot DeleteSQL of "SQL"). Each debtor prints as a block with
// his data from TBCLIENTES and the totals of VALOR and VCJ; a debtor with no line prints nothing.
class TfrmRelAtrasados : public RelatorioLancado {
public:
    TfrmRelAtrasados();
    TfrmRelAtrasados(fb::Conexao &conexao, QString caixa);

    void definirSql(const QString &consulta, const QString &sql) override;
    void definirParametro(const QString &consulta, const QString &nome, fb::Comando::Valor valor) override;
    void abrir(const QString &consulta) override;

protected:
    void montarBandas(rel::Relatorio &relatorio) override;

private:
    QString m_sqlContas;
    std::map<QString, fb::Comando::Valor> m_parametrosContas;
};

// The instalments late at a date, with or without the address line and totals.
class TfrmRelAtrasadoData : public RelatorioLancado {
public:
    TfrmRelAtrasadoData();
    TfrmRelAtrasadoData(fb::Conexao &conexao, QString caixa);

protected:
    void montarBandas(rel::Relatorio &relatorio) override;
    bool m_endereco = false;
};

class TfrmRelAtrasadoDataEndereco : public TfrmRelAtrasadoData {
public:
    TfrmRelAtrasadoDataEndereco();
    TfrmRelAtrasadoDataEndereco(fb::Conexao &conexao, QString caixa);
};

// Debtors with the date of their last payment; the address variant prints no logo.
class TfrmRelDevedores : public RelatorioLancado {
public:
    TfrmRelDevedores();
    TfrmRelDevedores(fb::Conexao &conexao, QString caixa);

protected:
    void montarBandas(rel::Relatorio &relatorio) override;
    bool m_endereco = false;
};

class TfrmRelDevedoresEndereco : public TfrmRelDevedores {
public:
    TfrmRelDevedoresEndereco();
    TfrmRelDevedoresEndereco(fb::Conexao &conexao, QString caixa);
};

// Open accounts per customer; "rlblTotal" is the whole credit line under them.
class TfrmRelContasAbertas : public RelatorioLancado {
public:
    TfrmRelContasAbertas();
    TfrmRelContasAbertas(fb::Conexao &conexao, QString caixa);

protected:
    void montarBandas(rel::Relatorio &relatorio) override;
};

// Accounts due in a period; the seller variants add his column (landscape) or his name
// ("rlbVdd") under the title.
class TfrmRelContasPeriodo : public RelatorioLancado {
public:
    TfrmRelContasPeriodo();
    TfrmRelContasPeriodo(fb::Conexao &conexao, QString caixa);
};

class TfrmRelContasPeriodoVendedor : public RelatorioLancado {
public:
    TfrmRelContasPeriodoVendedor();
    TfrmRelContasPeriodoVendedor(fb::Conexao &conexao, QString caixa);
};

class TfrmRelContasPorVddor : public RelatorioLancado {
public:
    TfrmRelContasPorVddor();
    TfrmRelContasPorVddor(fb::Conexao &conexao, QString caixa);

protected:
    void montarBandas(rel::Relatorio &relatorio) override;
};

// Interest received in a period.
class TfrmReljurosPeriodo : public RelatorioLancado {
public:
    TfrmReljurosPeriodo();
    TfrmReljurosPeriodo(fb::Conexao &conexao, QString caixa);
};

// Receipts of a period; its data query is "Query1". Lines shaded unless ZEBRADO is "N".
class TfrmRelContasRecebidas : public RelatorioLancado {
public:
    TfrmRelContasRecebidas();
    TfrmRelContasRecebidas(fb::Conexao &conexao, QString caixa);

    void abrir(const QString &consulta) override;
};
