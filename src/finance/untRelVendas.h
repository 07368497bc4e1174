#pragma once

// "Corvantel - Relatório de Vendas": how much was sold in a period and by which kind of payment,
// in one cash box or all, the store credit received, and a global value; prints the sales by
// period (TfrmRelVendaDiario).

#include "platform/Firebird.h"

#include <QDate>
#include <QDialog>

#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The amounts of the summary for a period and a cash-box pattern ("%" every box). A sum over no
// row is empty.
struct ResumoVendas {
    std::optional<Decimal> total, dinheiro, cartao, cheque, crediario; // payment lines of the box
    std::optional<Decimal> recebidas;                                  // instalments received, every box
    std::optional<Decimal> cupons;                                     // coupon sales, shown nowhere
    // Contas recebidas + cheque + cartão + dinheiro, an empty sum as 0.
    Decimal global() const;
};
ResumoVendas lerResumoVendas(fb::Conexao &conexao, const QDate &di, const QDate &df, const QString &caixa);

class TfrmRelVendas : public QDialog {
    Q_OBJECT
public:
    explicit TfrmRelVendas(fb::Conexao &conexao, QWidget *parent = nullptr);

    QLineEdit *DI, *DF;
    QComboBox *edCaixa;  // "TODOS" (value "%") and every cash box of TBOPCOES
    QLabel *edValorVendas, *edDinheiro, *edCartao, *edCheque, *edCrediario, *edRecebidas, *edCupons;
    QLabel *ceTotal;
    QPushButton *btAplicar, *btImprimir, *btFechar;

    // The cash-box value the amounts were last computed with ("%" for every box).
    QString caixaAplicado() const { return m_caixaAplicado; }

    // "Aplicar": every amount for the typed period and the chosen box. False when the dates are
    // no dates (the message was shown) or reading failed.
    bool aplicar();
    // "&Imprimir": the sales by period with the typed dates and the box last applied.
    void imprimir();

protected:
    void showEvent(QShowEvent *e) override;

private:
    fb::Conexao &m_conexao;
    QString m_caixaAplicado = QStringLiteral("%");
    bool m_mostrada = false;
};
