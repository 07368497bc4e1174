#pragma once

#include "platform/Firebird.h"

#include <QDate>
#include <QDialog>

#include <array>
#include <optional>

class QLabel;
class QPushButton;

// The sums of VALOR of the open instalments by due date, in the window's order: all, late, to
// come; late up to 30, 31-60, 61-90 and over 90 days; due in the next 30, 31-60 and over 60 days.
// A sum with no instalment is empty.
using SomasCrediario = std::array<std::optional<Decimal>, 10>;
SomasCrediario lerSomasCrediario(fb::Conexao &conexao, const QDate &hoje);

// "Corvantel - Totalização de crediário": the ten sums in three panels, read on showing.
class TfrmRelTotCrediario : public QDialog {
    Q_OBJECT
public:
    explicit TfrmRelTotCrediario(fb::Conexao &conexao, QWidget *parent = nullptr);

    std::array<QLabel *, 10> valores{}; // "R$ #,##0.00"
    QPushButton *btFechar;

    void lerTotais();

protected:
    void showEvent(QShowEvent *e) override;

private:
    fb::Conexao &m_conexao;
    bool m_mostrada = false;
};
