#pragma once

#include "credit/regras/ReparosCrediario.h"
#include "platform/Firebird.h"

#include <QDialog>

#include <vector>

class QLabel;
class QPushButton;
class QTableWidget;

// The negative-listing repairs: fills the flag of the instalments that have none, and writes into
// each customer the count of his open negative-listed instalments as the grid showed it when the
// window was created.
class TfrmNegativar : public QDialog {
    Q_OBJECT
public:
    explicit TfrmNegativar(QWidget *parent = nullptr);
    TfrmNegativar(fb::Conexao &conexao, QWidget *parent = nullptr);

    QLabel *Label1;             // "n de N"
    QPushButton *btAtualizar;   // "&Atualizar"
    QPushButton *btNegativados; // "Atualizar Negativados"
    QTableWidget *DBGrid1;      // QUANTIDADE, CLIENTE

    void btAtualizarClick();
    void btNegativadosClick();
    const std::vector<ContagemNegativados> &contagens() const { return m_contagens; }

private:
    fb::Conexao &m_conexao;
    std::vector<ContagemNegativados> m_contagens;
};
