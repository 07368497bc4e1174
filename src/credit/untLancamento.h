#pragma once

#include "platform/Decimal.h"

#include <QDialog>

#include <optional>

class QLineEdit;
class QPushButton;
class TGradientGauge;

// "Corvantel - Lancamento na Conta": the history and the amount of a cash advance. "&Ok" answers
// 1, "&Cancelar" 2; the caller reads the fields.
class TfrmLancamento : public QDialog {
    Q_OBJECT
public:
    explicit TfrmLancamento(QWidget *parent = nullptr);

    TGradientGauge *lbTitulo;   // "Digite a informação desejada"
    QLineEdit *edTexto;         // "Histórico do Lancamento", upper case
    QLineEdit *CurrencyEdit1;   // "Valor do Lançamento:"
    QPushButton *btOk, *btCancelar;

    QString texto() const;
    // The amount typed; none when it is no number.
    std::optional<Decimal> valor() const;

public slots:
    void reject() override { done(2); }
};
