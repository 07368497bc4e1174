#pragma once

#include "masterdata/regras/Grades.h"

#include <QDialog>

class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

// "Mabrelix - Grade para cadastro de produtos": variant lines built from a common description and
// two attribute lists (colours, sizes, free texts) with a barcode each, registered as new products
// copied from the model row (the product the older register showed).
class TfrmGrade : public QDialog {
    Q_OBJECT
public:
    TfrmGrade(fb::Conexao &conexao, Tb006 modelo, QWidget *parent = nullptr);

    QLineEdit *edComum;
    QLineEdit *edTexto1, *edTexto2;
    QListWidget *lista1, *lista2;
    QPushButton *btAdc1, *btAdc2, *btCores1, *btCores2, *btTamanhos1, *btTamanhos2, *btLimpar1, *btLimpar2,
        *btExcluir1, *btExcluir2;
    QRadioButton *rb12, *rb21;
    QLineEdit *edBarras;
    QPushButton *btOK;
    QListWidget *lbResultado;
    QPushButton *btExcluirItem, *btLimparLista, *btCadastrar, *btFechar;

    // "OK": one line from the selected item of each list; false (and the message) without both.
    bool btOKClick();
    // Enter in the barcode field: the line, then the next combination (the second list fastest).
    void edBarrasEnter();
    void btCadastrarClick();
    QStringList linhas() const;

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    fb::Conexao &m_conexao;
    Tb006 m_modelo;
};
