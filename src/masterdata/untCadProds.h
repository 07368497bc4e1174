#pragma once

#include "masterdata/regras/Produtos.h"
#include "masterdata/untCadastroBase.h"

class LeitorSerial;
class QCheckBox;
class QComboBox;
class QStandardItemModel;
class QTabWidget;
class QTableView;

// "Corvantel - Cadastro de Produtos", the older form of the product register: prices, costs,
// margins and stock limits per purchase ("atacado") and per sale ("varejo") unit, with rules that
// carry values from one to the other, F12 working the costs back from the prices, the price
// history, and the grid generator. It knows 59 product columns and saves only those this edit
// changed; a new product's opening stock becomes its first stock movement.
class TfrmCadProds : public TfrmCadastroBase {
    Q_OBJECT
public:
    explicit TfrmCadProds(fb::Conexao &conexao, QWidget *parent = nullptr);
    ~TfrmCadProds() override;

    QString caixa; // this workstation's cash box (the reader)

    QTabWidget *paginas;
    QWidget *tsEstoque, *tsVenda, *tsComposicao, *tsHistorico;
    QLineEdit *edCod, *edBarras, *edReferencia, *edBalanca, *edDescricao, *edAplicacao, *edDescAbrev, *edMarca,
        *edCurva, *edLocal;
    QComboBox *cbGrupo, *cbSubgrupo, *cbUnidadeC, *cbUnidade, *cbSitTributaria;
    QLineEdit *edUNDC, *edUND, *edRelacao;
    QLineEdit *edEstoqueAtacado, *edEstoqueVarejo; // ATACADO and VAREJO; the opening stock on New
    QLineEdit *edEstoqueMinC, *edEstoqueIdealC, *edCustoC, *edCusComedioC, *edMargemC, *edPrecoC;
    QLineEdit *edEstoqueMin, *edEstoqueIdeal, *edCusto, *edCustoMedio, *edMargem, *edPreco;
    QLineEdit *edICMS, *edICMSRed, *edICMSSubs, *edIPI, *edIPICod, *edComissao, *edDesconto;
    QLineEdit *edPrecoPom, *edQuantPromo, *edValiProm;
    QCheckBox *ckPromocao, *ckAtivo, *ckPesavel, *ckComposto;
    QPushButton *btPesquisar, *btAnt, *btProx, *SpeedButton6, *SpeedButton7;
    QToolButton *SpeedButton1, *SpeedButton2, *SpeedButton3, *SpeedButton4, *SpeedButton5;
    QTableView *grdHistorico;
    QStandardItemModel *qrHistorico;

    void carregar(const QString &cod);
    QString codigoAtual() const;

    void btNovoClick();
    void btAlterarClick();
    bool CriticarCadastro() override;
    void calcularcustos();      // F12 while editing
    void btPesquisarClick();    // F3
    void SpeedButton1Click();   // F8, code
    void SpeedButton2Click();   // F9, barcode
    void SpeedButton3Click();   // F11, reference
    void SpeedButton4Click();   // scale code
    void LeitorLeCodigo(const QString &codigo);
    void SpeedButton6Click();   // "Grade": the grid generator
    void SpeedButton7Click();   // "Composição"
    void btAntClick();
    void btProxClick();
    // A field left while editing: its rule, when the field changed in this edit.
    void campoDeixado(QWidget *campo);

protected:
    void valoresPadrao(QVariantHash &linha) override;
    void linhaMostrada() override;
    QVariant gravarLinha(const std::optional<QVariantHash> &antiga, const QVariantHash &nova) override;
    void falhaAoGravar(const std::exception &e) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;
    void showEvent(QShowEvent *e) override;

private:
    bool editando() const { return estado() != EstadoCadastro::Navegando; }
    bool mudou(const char *coluna) const;
    Decimal decimalDe(const char *coluna) const;
    void definirDecimal(const char *coluna, Decimal valor);
    void mostrarEstoque();
    void mascararCustos(bool mascarar);
    void carregarListas();
    void ativarLeitor(bool ativar);
    void iniciarEdicao();
    void navegar(QString (*buscar)(fb::Conexao &, const QString &), QPushButton *este, QPushButton *outro);

    LeitorSerial *m_leitor;
    bool m_leitorFixo = false;
    QString m_portaLeitor;
    bool m_mostrado = false;
    QVariantHash m_inicio; // the row when this edit began
};
