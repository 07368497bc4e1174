#pragma once

#include "finance/regras/Vendas.h"
#include "shell/LancadorRelatorio.h"

#include <QDialog>

#include <functional>

class ModeloColunas;
class QCheckBox;
class QDateEdit;
class QLabel;
class QPushButton;
class QRadioButton;
class QTableView;

// "Corvantel - Consulta de Vendas": the active sales of a period by payment type, of every
// customer or of the one the opener chose; the sale's detail, its cancellation, its second copy
// (the text receipt or the conference note) and, for credit sales, its instalment booklet. The
// launcher sets the list's SQL (the customer form from slot D of "SQL"), :CLI, :DI and :DF.
class TfrmConsultaVendas : public QDialog, public JanelaLancada {
    Q_OBJECT
public:
    TfrmConsultaVendas(fb::Conexao &conexao, QString caixa, QWidget *parent = nullptr);

    // ---- JanelaLancada: "qrPadrao" (the list), "qrTotal" and the store "SQL".
    void definirSql(const QString &consulta, const QString &sql) override;
    QString textoSlot(const QString &armazem, SlotSql slot) const override;
    void definirParametro(const QString &consulta, const QString &nome, fb::Comando::Valor valor) override;
    void abrir(const QString &consulta) override;
    void visualizar() override;

    QDateEdit *edDe;
    QDateEdit *edAte;
    QRadioButton *rbDinheiro, *rbCartao, *rbCheque, *rbConta;
    QTableView *grdVendas;
    QPushButton *btDetalhes;
    QPushButton *btCancelarVenda;
    QPushButton *btSegundaVia;
    QLabel *lbStatus; // the status bar's text
    QCheckBox *ckCupom;
    QPushButton *btCarnes;
    QPushButton *btFechar;

    ModeloColunas *lista() const { return m_lista; }
    ListaVendas::Tipo tipo() const { return m_tipo; }
    // The COD of the current row; empty without rows.
    QString vendaAtual() const;

    // Runs the list with the two dates and the chosen payment type.
    void listar();
    void escolherTipo(ListaVendas::Tipo tipo);
    void DetalhesVenda();
    void CancelarVenda();
    void ImprimirSegundaVia();
    // The 48-column receipt of the current sale, sent to the default printer queue.
    void ImprimirCupom();
    void ImprimirCarnes();

    // Where the receipt goes (tests keep it).
    static std::function<void(const ImpressoraTexto &)> enviarTexto;

protected:
    void showEvent(QShowEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    fb::Conexao &m_conexao;
    QString m_caixa;
    QString m_sql;
    QString m_cliente; // the opener's customer; empty for all
    ModeloColunas *m_lista;
    ListaVendas::Tipo m_tipo = ListaVendas::Tipo::Dinheiro;
    bool m_mostrada = false;
};
