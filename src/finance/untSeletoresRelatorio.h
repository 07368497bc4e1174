#pragma once

// The small windows that ask what a customer or product report covers before it prints: the
// birthday list, the neighbourhood picker, the group picker of the tax-situation report and the
// percentage dialog of the suggested price.

#include "platform/Decimal.h"
#include "platform/Firebird.h"
#include "shell/untSelGrupoBase.h"

#include <QDialog>
#include <QVariantHash>

#include <optional>

class ModeloConsulta;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class TGradientGauge;

// "Corvantel - Desconto": an amount that cannot be negative; "&Aplicar " (result 6) or
// "&Cancelar" (result 2).
class TfrmDesconto : public QDialog {
    Q_OBJECT
public:
    explicit TfrmDesconto(QWidget *parent = nullptr);

    TGradientGauge *GradientGauge1;
    QLabel *lbPrompt;
    QLineEdit *edValor;
    QPushButton *btAplicar;
    QPushButton *btCancelar;

    // The amount typed; none when it is not a number.
    std::optional<Decimal> valor() const;

private:
    void aplicar();
};

// The suggested price's percentage: the dialog retitled "Percentual..."; the amount applied, or
// none when cancelled.
std::optional<Decimal> pedirPercentual();

// "Relação de Aniversáriantes": the customers born in a month between two days, re-read on any
// change of the lists; "&Imprimir" prints them.
class TFrmAniversario : public QDialog {
    Q_OBJECT
public:
    TFrmAniversario(fb::Conexao &conexao, QWidget *parent = nullptr);

    QComboBox *cbMes;
    QComboBox *cbDiaI;
    QComboBox *cbDiaF;
    QTableView *grade;
    ModeloConsulta *qrPadrao;
    QPushButton *btImprimir;

    int mes() const;
    int diaInicial() const;
    int diaFinal() const;

    void atualizar();
    void imprimir();

protected:
    void showEvent(QShowEvent *e) override;

private:
    fb::Conexao &m_conexao;
};

// "Corvantel - Informe o bairro desejado": neighbourhoods by number of customers, most first;
// "OK" (result 1) or "Cancelar" (2).
class TfrmBairros : public QDialog {
    Q_OBJECT
public:
    TfrmBairros(fb::Conexao &conexao, QWidget *parent = nullptr);

    QTableView *grade;
    ModeloConsulta *qrPadrao;
    QPushButton *btOk;
    QPushButton *btCancelar;

    // BAIRRO of the current row (null for the customers without one).
    QVariantHash escolha() const;
};

// Shows the neighbourhood picker on the main connection; its choice on "OK".
std::optional<QVariantHash> escolherBairro();

// The low-stock product list of all groups (none) or of one group, previewed.
void imprimirRelEstoqueBaixo(const std::optional<GrupoEscolhido> &grupo);

// The group picker of the tax-situation report.
class TfrmSelGrupoCST : public TfrmSelGrupoBase {
    Q_OBJECT
public:
    TfrmSelGrupoCST(fb::Conexao &conexao, QWidget *parent = nullptr);

protected:
    void imprimir(const std::optional<GrupoEscolhido> &grupo) override;
};
