#pragma once

#include "finance/regras/ContasPagar.h"

#include <QDialog>

#include <memory>

class ModeloConsulta;
class OrdenacaoPorTitulo;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

// What the open and the paid lists share: the three "Todos" boxes that keep the filter mask
// (1 type, 2 period, 4 supplier), "&Aplicar", the grid ordered by a clicked title, the total,
// and the status panels (what is listed, the mask).
class TfrmListaContas : public QDialog {
    Q_OBJECT
public:
    TfrmListaContas(SituacaoConta situacao, fb::Conexao &conexao, QWidget *parent);
    ~TfrmListaContas() override;

    QCheckBox *ckTodosTipos;
    QComboBox *cbTipo;
    QCheckBox *ckTodosPeriodo;
    QLineEdit *edInicio;
    QLineEdit *edFim;
    QCheckBox *ckTodosFornecedores;
    QLineEdit *edFornecedor; // the chosen supplier's trade name
    QPushButton *btAplicar;
    QTableView *grdContas;
    QLabel *lbTotal;
    QLabel *lbStatus;        // first panel: what the list shows
    QLabel *lbMascara;       // second panel: the mask
    QPushButton *btFechar;

    ModeloConsulta *lista() const { return m_lista; }
    OrdenacaoPorTitulo *ordenacao() const { return m_ordenacao; }
    int mascara() const { return m_filtros.mascara; }
    const FiltrosContas &filtros() const { return m_filtros; }
    // The COD of the current row; empty when the list is empty.
    QString codAtual() const;

    // What showing the window runs (once).
    virtual void FormShow() = 0;
    // Runs the list, its total(s) and the status panels for the current mask.
    void btAplicarClick();
    // The supplier box changed: unticked opens the supplier pick list.
    void ckTodosFornecedoresClick();

protected:
    void showEvent(QShowEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    // Opens the list with a text and parameters, ordered by due date, the titles black again.
    void abrirLista(const QString &sql, const QVariantHash &parametros);
    void mostrarTotal(QLabel *rotulo, const QString &sql, const QVariantHash &parametros);
    // Sets the total texts for the current mask and runs them.
    virtual void aplicarTotais(const QVariantHash &parametros);
    // Runs the totals again as they were last set.
    virtual void atualizarTotais();
    // Reads list and totals again as they were last asked for.
    void atualizar();

    SituacaoConta m_situacao;
    fb::Conexao &m_conexao;
    FiltrosContas m_filtros;
    QWidget *m_rodape = nullptr; // the buttons' row
    QString m_sqlTotal;
    QVariantHash m_parametrosTotal;

private:
    void atualizarMascara();

    ModeloConsulta *m_lista = nullptr;
    OrdenacaoPorTitulo *m_ordenacao = nullptr;
    bool m_mostrada = false;
};

// "Corvantel - Consulta de Contas a vencer": the open instalments, red when overdue, with the
// overdue total; F5 pays the current one, F11 edits it after a supervisor's approval.
class TfrmContasAPagar : public TfrmListaContas {
    Q_OBJECT
public:
    explicit TfrmContasAPagar(fb::Conexao &conexao, QWidget *parent = nullptr);

    QLabel *lbVencidas;
    QPushButton *btPagar;

    void FormShow() override;
    void btPagarClick();
    void editarParcela();

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void aplicarTotais(const QVariantHash &parametros) override;
    void atualizarTotais() override;

private:
    QString m_sqlVencidas;
};
