#pragma once

#include <QDialog>

class QLabel;

// "Sobre": the program's version (put into Label2 by the caller), the database's version and the
// shop's name and first header line from this cash box's options.
class TfrmSobre : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSobre(QWidget *parent = nullptr);
    QLabel *Label2;       // "Versão Instalada"
    QLabel *lbVersaoBanco; // "Banco de Dados"
    QLabel *lbLoja;
    QLabel *lbCab1;

    // Reads CONTROLE_VERSAO_PC and the TBOPCOES row of this cash box.
    void carregar();

protected:
    void showEvent(QShowEvent *e) override;
};
