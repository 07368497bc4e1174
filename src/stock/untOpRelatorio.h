#pragma once

// The stock count sheet: its options window ("Opções para impressão de relatório") and the sheet
// (code, description, price, blank columns for the count and a price, barcode).

#include "platform/Firebird.h"
#include "shell/untRelatorioBase.h"

#include <QDialog>

class QPushButton;
class QRadioButton;

enum class OrdemContagem { Codigo, Descricao, Preco };
enum class TipoContagem { Todos, EstoqueZero, EstoquePositivo };

// The sheet's query for an order and a kind of listing. "Estoque Zero" takes in negative stock,
// "Estoque Positivo" zero; all products by description are those with stock movements.
QString sqlContagemEstoque(OrdemContagem ordem, TipoContagem tipo);

class TfrmRelEstoque : public TfrmRelatorioBase {
public:
    TfrmRelEstoque(fb::Conexao &conexao, QString caixa);

protected:
    void montarBandas(rel::Relatorio &relatorio) override;
};

class TfrmOpRelatorio : public QDialog {
    Q_OBJECT
public:
    TfrmOpRelatorio(fb::Conexao &conexao, QWidget *parent = nullptr);

    QRadioButton *rbCodigo, *rbDescricao, *rbPreco;
    QRadioButton *rbTodos, *rbZero, *rbPositivo;
    QPushButton *btImprimir;
    QPushButton *btFechar;

    OrdemContagem ordem() const;
    TipoContagem tipo() const;
    void btImprimirClick();

private:
    fb::Conexao &m_conexao;
};
