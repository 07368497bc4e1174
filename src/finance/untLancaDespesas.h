#pragma once

#include "finance/regras/ContasPagar.h"

#include <QDialog>
#include <QPushButton>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QTableView;

// "Corvantel - Lançamento de Contas a pagar": a bill from a supplier typed once, split into
// instalments in memory by "Ge&rar", completed in the grid (document numbers, texts, dates,
// values) and saved together by "&Gravar [F10]" in one transaction, or discarded by
// "&Cancelar [ESC]".
class TfrmLancaDespesas : public QDialog {
    Q_OBJECT
public:
    explicit TfrmLancaDespesas(fb::Conexao &conexao, QWidget *parent = nullptr);
    ~TfrmLancaDespesas() override;

    // The entry row: codes with their names beside them, the bill's data and both dates.
    QLineEdit *edFornecedor, *edNomeFornecedor;
    QLineEdit *edTipo, *edNomeTipo;
    QLineEdit *edCCusto, *edNomeCCusto;
    QLineEdit *edCSaldo, *edNomeCSaldo;
    QComboBox *cbTipoDoc;
    QLineEdit *edHistorico;
    QLineEdit *edParcelas;
    QLineEdit *edPeriodo;
    QLineEdit *edValor;
    QLineEdit *edEmissao;
    QLineEdit *edVencimento;
    QCheckBox *ckManterDia;
    QPushButton *btGerar;
    QTableView *grdParcelas;
    QPushButton *btNovo;
    QPushButton *btGravar;
    QPushButton *btCancelar;
    QPushButton *btFechar;
    QLabel *lbStatus; // the status bar's text

    const std::vector<ContaPagar> &parcelas() const { return m_parcelas; }
    DespesaDigitada despesaDigitada() const;
    // A bill is being entered (between "&Novo [F2]" and saving or cancelling).
    bool lancando() const { return btGravar->isEnabled(); }

    void btNovoClick();
    void btGerarClick();
    void btGravarClick();
    void btCancelarClick();
    void btFecharClick();

    // The field exits.
    void sairCodigo(QLineEdit *campo);
    void sairParcelas();
    void sairPeriodo();
    void sairValor();
    void sairEmissao();
    void sairVencimento();

    // F2, F10 and Esc, each while its button is enabled; true when the key was used.
    bool FormKeyDown(int tecla);

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    void reject() override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    class ModeloParcelas;

    void montarJanela();
    void alternarBotoes(bool lancando);
    void ControlarCampos(bool editaveis);
    void limparCampos();
    void voltarAoInicio();
    void focarDepois(QWidget *campo);
    QWidget *campoDe(CampoDespesa campo) const;
    void atencao(QWidget *campo, const QString &texto);

    fb::Conexao &m_conexao;
    std::vector<ContaPagar> m_parcelas;
    ModeloParcelas *m_modelo = nullptr;
    bool m_previsaoTeclas = true; // off while the grid has the focus
    bool m_ignorarSaidas = false; // focus moved by the window itself
};
