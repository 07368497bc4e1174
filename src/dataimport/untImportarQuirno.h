#pragma once

#include "platform/Firebird.h"

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QStatusBar;

// Where the "Comerciais" table lies: the folder Comerciais beside the program's data folder (in
// the working folder).
QString pastaComerciais();

// "Importação de Dados": the products of the "Comerciais" system's dBase stock table
// "ESTOQUE.DBF", kept in the folder Comerciais beside the program's data folder.
class TfrmImportarQuirno : public QDialog {
    Q_OBJECT
public:
    explicit TfrmImportarQuirno(fb::Conexao &conexao, QWidget *parent = nullptr);

    QPushButton *btProdutos;
    QLabel *lbPasta; // where ESTOQUE.DBF is read
    QPlainTextEdit *Memo1;
    QPushButton *btFechar;
    QStatusBar *StatusBar1;

    void btProdutosClick();

private:
    fb::Conexao &m_conexao;
};
