#pragma once

// The stock count sheet: its options window ("Opções para impressão de relatório") and the sheet
// (code, description, price, blank columns for the count and a price, barcode).

#include "platform/Firebird.h"
#include "shell/untRelatorioBase.h"
#include "stock/regras/ContagemEstoque.h"

#include <QDialog>

class QPushButton;
class QRadioButton;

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
