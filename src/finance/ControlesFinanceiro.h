#pragma once

// Controls the finance windows share.

class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QWidget;

// The period filter of the sales reports: two dates typed as dd/mm/yyyy.
struct CamposPeriodo {
    QLineEdit *DI = nullptr;
    QLineEdit *DF = nullptr;
};

// The edits "DI" and "DF", holding the period from `diasAtras` days before today to today.
CamposPeriodo criarCamposPeriodo(QWidget *pai, int diasAtras);

// The filter row "Período: DI a DF [aplicar]".
QHBoxLayout *linhaPeriodo(QWidget *pai, const CamposPeriodo &campos, QPushButton *aplicar);

// The read-only total under a search's grid, "edTotal", right-aligned and skipped by the focus.
QLineEdit *campoTotal(QWidget *pai);
