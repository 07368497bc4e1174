#pragma once

#include "masterdata/regras/Produtos.h"
#include "masterdata/untCadastroBase.h"
#include "masterdata/untEtiquetas.h"

#include <memory>

class LeitorSerial;
class QCheckBox;
class QComboBox;
class QLabel;
class QTabWidget;
class TCodbarra;

// "Corvantel - Cadastro de Produtos": one product at a time (the one whose code is in PROD),
// brought in by the pick list, by code, barcode, reference or scale code, by the serial barcode
// reader, or by the previous/next buttons; created, edited and deleted on the register skeleton.
// A save writes only what this edit changed; a new product's opening stock becomes its first
// stock movement in the same transaction.
class TPaginasProduto;

class TfrmCadProdutos : public TfrmCadastroBase {
    Q_OBJECT
public:
    explicit TfrmCadProdutos(fb::Conexao &conexao, QWidget *parent = nullptr);
    ~TfrmCadProdutos() override;

    // This workstation's cash box (its TBOPCOES row): the reader and the labels.
    QString caixa;

    // The page area. Other features add their pages here and follow `produtoCarregado`.
    QTabWidget *paginas;
    // The picture, cost items and last entries of the loaded product, on their own page
    // (the picture lives in the auxiliary database).
    void acrescentarPaginasLaterais(fb::Conexao &auxiliar);
    TPaginasProduto *paginasLaterais = nullptr;
    QWidget *tsEstoque;
    QTabWidget *pcTributacao; // the page "Tributação" with its pages "ICMS", "PIS / COFINS", "Total"
    QWidget *tsICMS, *tsTotal;

    QLineEdit *edCod, *edBarras, *edReferencia, *edNumFab, *edBalanca, *edDescricao, *edAplicacao, *edDescAbrev,
        *edMarca, *edLocal;
    QComboBox *cbGrupo, *cbSubgrupo;
    QComboBox *cbUnidadeC, *cbUnCompra, *cbUnidade;
    QLineEdit *edUNDC, *edUND, *edRelacao, *edQEmbalagem;
    QLineEdit *edEstoque; // the current stock; the opening stock of a new product
    QLineEdit *edEstoqueIdeal, *edEstoqueMin, *edCusto, *edCustoMedio, *edMargem, *edPreco, *edComissao, *edDesconto;
    QLabel *lbSitTributaria;
    QComboBox *DBComboBox1; // tax situation, or CSOSN under Simples Nacional
    QLineEdit *edICMS, *edICMSRed, *edICMSSubs, *edCFOP, *edIPI, *edIPICod, *edNCM;
    QLineEdit *edCSTPis, *edCSTCofins, *edPIS, *edCofins, *edISSQN, *edTributos;
    QPushButton *btPesquisar, *btAnt, *btProx, *btGrade, *SpeedButton7, *btNCM;
    QToolButton *SpeedButton1, *SpeedButton2, *SpeedButton3, *SpeedButton4, *SpeedButton5, *btpesNCM, *btCST,
        *btCSTcof;
    TCodbarra *ABarra2;
    QCheckBox *DBCheckBox2; // "Item composto"
    QCheckBox *DBCheckBox3; // "Serviço"

    // "Matéria prima" of the menu: the same register under its own caption, without "Item
    // composto".
    void modoMateriaPrima();

    // FormShow: the settings, the lists and the reader. False (and the window closes) when the
    // default sale taxation is not set.
    bool FormShow();
    const ConfiguracaoProdutos &configuracao() const { return m_cfg; }

    // PROD := cod and the product read again (empty when no product has that code).
    void carregar(const QString &cod);
    QString codigoAtual() const;

    void btNovoClick();
    void btAlterarClick();
    // The checks in their order (units, description, a taken code drawn again, Simples
    // Nacional, a barcode of another product), then "Confirma as informações?".
    bool CriticarCadastro() override;

    void btPesquisarClick();   // F3
    void SpeedButton1Click();  // F8, code
    void SpeedButton2Click();  // F9, barcode
    void SpeedButton3Click();  // F11, reference
    void SpeedButton4Click();  // scale code
    void LeitorLeCodigo(const QString &codigo);
    void btAntClick();
    void btProxClick();
    void btpesNCMClick();
    void btCSTClick();
    void btCSTcofClick();
    void btNCMClick();         // "Atualizar"
    void btGradeClick();       // "Grade": the grid register
    void SpeedButton7Click();  // "Composição"
    void SpeedButton5Click();  // "?" of the tax situation: the tax-table picture
    void gerarcodbarrasinterno();
    void ImprimirEtiquetas();
    static void ExecutarPrograma(const QString &programa, const QString &parametros);

    // The reader of this window (open when LEITORFIXO is "S").
    LeitorSerial *Leitor() const { return m_leitor; }
    EtiquetasProduto &etiquetas() { return m_etiquetas; }

signals:
    // Every product load, a new product included (an empty window: cod is empty).
    void produtoCarregado(const QString &cod);

protected:
    void valoresPadrao(QVariantHash &linha) override;
    void linhaMostrada() override;
    QVariant gravarLinha(const std::optional<QVariantHash> &antiga, const QVariantHash &nova) override;
    void falhaAoGravar(const std::exception &e) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;
    void showEvent(QShowEvent *e) override;

private:
    void prepararEdicao();
    bool barrasDeOutro(const QString &barras);
    void campoDeixado(QWidget *campo);
    void unidadeEscolhida(QComboBox *caixa);
    void mostrarEstoque();
    void mascararCustos(bool mascarar);
    void falha(const FalhaProduto &f);
    bool criticar();
    void carregarListas();
    void ativarLeitor(bool ativar);
    void exibirSemLeitor(QDialog &janela);
    void navegar(QString (*buscar)(fb::Conexao &, const QString &), QPushButton *este, QPushButton *outro);
    Decimal decimalDe(const char *coluna) const;
    bool editando() const { return estado() != EstadoCadastro::Navegando; }

    ConfiguracaoProdutos m_cfg;
    bool m_mostrado = false;
    bool m_configurado = false;
    bool m_navBloqueada = false;
    bool m_materiaPrima = false;
    // The barcode as stored when the edit began: kept as it is even when another product shares it.
    QString m_barrasGravado;
    LeitorSerial *m_leitor;
    EtiquetasProduto m_etiquetas;
};

// The register opened modal over `pai` as the menu opens it: with the side pages while the data
// module is up; the register masks its costs itself above level 1.
void abrirCadastroProdutos(fb::Conexao &conexao, QWidget *pai);
