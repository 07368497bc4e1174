#pragma once

#include "finance/regras/Comissoes.h"
#include "shell/LancadorRelatorio.h"

#include <QDialog>

#include <functional>

class ModeloColunas;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;
class QTabWidget;
class QTableView;

// "Corvantel - Consulta de Vendas": what one seller earned in a period, on the payment lines of
// his sales ("Comissão na venda") and on the instalments of his sales paid in the period
// ("Comissão no recebimento"). Writes nothing. The launcher of "Comissões por venda e
// recebimentos" sets the seller and period (queries "qrPadrao", "qrParcelas", "qrTotal"; fields
// "Edit1", "Edit2", "DateEdit1", "DateEdit2") and calls `calcaulartotal` before showing it.
class TfrmConsultaComissoes : public QDialog, public JanelaLancada {
    Q_OBJECT
public:
    explicit TfrmConsultaComissoes(fb::Conexao &conexao, QWidget *parent = nullptr);

    QLineEdit *edVendedor;
    QLineEdit *edNome;
    QPushButton *btPesquisar;
    QDateEdit *dtDe;
    QDateEdit *dtA;
    QPushButton *btAplicar;
    QTabWidget *pcComissoes;
    QTableView *grdVendas;
    QLabel *lbTotalVendas;
    QTableView *grdParcelas;
    QLineEdit *edComissoesVendas;
    QLineEdit *edComissoesParcelas;
    QLineEdit *edTotalComissoes;
    QPushButton *btDetalhes;
    QPushButton *btFechar;

    ModeloColunas *qrPadrao() const { return m_vendas; }
    ModeloColunas *qrParcelas() const { return m_parcelas; }

    // Sums VALCOMISSAO of the sale lines into "Total das Comissões:".
    void calcaulartotal();
    // Sums COMISS into "Comissões das parcelas:", VALCOMISSAO into "Comissões das vendas:", and
    // both into "Total das Comissões:".
    void calculartotal();
    Decimal comissoesVendas() const { return m_comissoesVendas; }
    Decimal comissoesParcelas() const { return m_comissoesParcelas; }
    Decimal totalComissoes() const { return m_totalComissoes; }

    void FormShow();
    void btAplicarClick();
    void btPesquisarClick();
    void btDetalhesClick();
    // Opens the detail of a sale (the sale-detail window; tests put their own).
    std::function<void(const QString &)> abrirDetalhe;

    // The launcher's view of the window.
    void definirParametro(const QString &consulta, const QString &nome, fb::Comando::Valor valor) override;
    void definirTexto(const QString &componente, const QString &texto) override;
    QString texto(const QString &componente) const override;
    void definirData(const QString &componente, const QDate &data) override;
    void abrir(const QString &consulta) override;
    void chamar(const QString &rotina) override;
    void visualizar() override;

protected:
    void showEvent(QShowEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    void abrirVendas();
    void abrirParcelas();
    void abrirTotal();
    QString vendedor() const;

    fb::Conexao &m_conexao;
    ModeloColunas *m_vendas;
    ModeloColunas *m_parcelas;
    // The parameters the queries run with: :DI, :DF and the seller.
    QDate m_inicio, m_fim;
    QString m_vendedor;
    Decimal m_taxaAPrazo;
    Decimal m_comissoesVendas, m_comissoesParcelas, m_totalComissoes;
    bool m_mostrada = false;
};
