#pragma once

// The products with a scale code: the scale item file (Filizola or Toledo) and the printed list.

#include "platform/Firebird.h"
#include "shell/untRelatorioBase.h"
#include "stock/regras/Balanca.h"

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

class TfrmProdutoseCodigos : public QDialog {
    Q_OBJECT
public:
    TfrmProdutoseCodigos(fb::Conexao &conexao, QWidget *parent = nullptr);

    QTableWidget *grade;
    QRadioButton *rbFilizola;
    QRadioButton *rbToledo;
    QLabel *lbArquivo; // the chosen model's file
    QPlainTextEdit *Memo1; // the lines generated
    QPushButton *btGerar;
    QPushButton *btImprimir;
    QPushButton *btFechar;

    // "&Gerar Arquivo": the chosen model's lines into the memo, then the file.
    void btGerarClick();
    void btImprimirClick();

private:
    void listar();

    fb::Conexao &m_conexao;
};

// "RELATÓRIO DE PRODUTOS E CODIGOS DAS BALANÇAS", by description.
class TfrmRelProdutoseCodigos : public TfrmRelatorioBase {
public:
    TfrmRelProdutoseCodigos(fb::Conexao &conexao, QString caixa);
};
