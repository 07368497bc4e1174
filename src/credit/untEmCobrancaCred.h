#pragma once

#include "platform/Firebird.h"

#include <QDialog>

class ModeloColunas;
class QComboBox;
class QPushButton;
class QTableView;

// "Corvantel - Emissão de Cobrança" for the instalment model: the customers of the collection
// list with open instalments (PC_COBRANCA), one letter each.
class TfrmEmCobrancaCred : public QDialog {
    Q_OBJECT
public:
    explicit TfrmEmCobrancaCred(QWidget *parent = nullptr);
    TfrmEmCobrancaCred(fb::Conexao &conexao, QString caixa, QWidget *parent = nullptr);

    QComboBox *cbCartas;  // "Selecione a carta desejada"
    QTableView *DBGrid1;
    ModeloColunas *qrPadrao;
    QPushButton *btEmitir, *btFechar;

    void FormShow();
    void btEmitirClick();

protected:
    void showEvent(QShowEvent *e) override;

private:
    fb::Conexao &m_conexao;
    QString m_caixa;
    bool m_mostrada = false;
};

// The letter choice: the templates by name, none chosen; the chosen template's code.
QComboBox *criarEscolhaCarta(QWidget *pai, fb::Conexao &conexao);
QString cartaEscolhida(const QComboBox *combo);
