#pragma once

#include "credit/GradeCobranca.h"
#include "platform/Firebird.h"

#include <QDialog>

class QComboBox;
class QGridLayout;
class QPushButton;
class QTableView;
class QVBoxLayout;

// What the two letter windows share: the letter choice "Selecione a carta desejada" (the
// templates by name, none chosen), the grid of the customers, "Emitir Cobranças" and "&Fechar".
class JanelaEmissaoCartas : public QDialog {
    Q_OBJECT
public:
    QComboBox *cbCartas;
    QTableView *DBGrid1;
    ModeloColunas *qrPadrao;
    QPushButton *btEmitir, *btFechar;

    // The chosen template's code; empty when none was chosen.
    QString cartaEscolhida() const;

    virtual void FormShow() = 0;
    virtual void btEmitirClick() = 0;

protected:
    JanelaEmissaoCartas(fb::Conexao &conexao, QString caixa, const QString &nome, std::vector<ColunaLista> colunas,
                        QWidget *parent);
    void showEvent(QShowEvent *e) override;

    QGridLayout *m_opcoes; // the row above the grid: the letter choice in its column 3
    QVBoxLayout *m_layout;
    fb::Conexao &m_conexao;
    QString m_caixa;

private:
    bool m_mostrada = false;
};

// "Corvantel - Emissão de Cobrança" for the instalment model: the customers of the collection
// list with open instalments (PC_COBRANCA), one letter each.
class TfrmEmCobrancaCred : public JanelaEmissaoCartas {
    Q_OBJECT
public:
    explicit TfrmEmCobrancaCred(QWidget *parent = nullptr);
    TfrmEmCobrancaCred(fb::Conexao &conexao, QString caixa, QWidget *parent = nullptr);

    void FormShow() override;
    void btEmitirClick() override;
};
