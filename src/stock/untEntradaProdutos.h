#pragma once

#include "platform/Firebird.h"
#include "shell/JanelaDeItens.h"
#include "stock/regras/EntradaProdutos.h"

#include <QDialog>

#include <vector>

class LeitorSerial;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStatusBar;
class QTableWidget;

// "Corvantel - Entrada de produtos": a supplier invoice typed in by hand. The header waits in the
// window until "&Gravar [F10]"; each confirmed item is staged at once, so that a cancelled or
// abandoned entry can be reopened later (F12). Saving writes the header and posts the staged
// items into stock in one transaction.
class TfrmEntradaProdutos : public QDialog {
    Q_OBJECT
public:
    // On the data module's main connection.
    explicit TfrmEntradaProdutos(QWidget *parent = nullptr);
    explicit TfrmEntradaProdutos(fb::Conexao &conexao, QWidget *parent = nullptr);
    ~TfrmEntradaProdutos() override;

    // Header
    QLineEdit *edFornecedor;
    QLabel *lbNomeFornecedor;
    QRadioButton *rbModelo01, *rbModelo55; // "1/1&A", "&NF-e"
    QLineEdit *edChave, *edEntrada, *edDocumento, *edEmissao, *edSerie;
    QLineEdit *edValorLiquido, *edBaseICMS, *edValorICMS, *edBaseST, *edValorST, *edIPI, *edOutras, *edDescontos,
        *edItens, *edFrete, *edValorNF;
    QRadioButton *rbDestinacao[4]; // Revenda, Materia Prima, Uso/Consumo, Imobilizado ("1" to "4")

    // The item being typed
    QLineEdit *edProduto, *edReferencia, *edUnidade, *edDescricao, *edCFOP, *edRelacao, *edQuant, *edValor, *edValIPI,
        *edAlicIPI, *edTotal, *edAgregado, *edDesconto, *edTotalLiquido, *edCustoTotal, *edMargemAtac, *edPrecoAtac,
        *edCustoVarejo, *edMargem, *edPrecoVenda, *edConfirma;
    QPushButton *btCadProdutos;

    QTableWidget *grdItens; // Produto, Descrição, QNT, Valor, Total
    QLabel *lbTotal;        // the value of "Total:"
    QPushButton *btExcluirItem, *btNovo, *btCancelar, *btGravar, *btFechar;
    QStatusBar *StatusBar1;

    // An entry is open (between "&Novo [F2]" and its save or cancel).
    bool aberta() const { return m_aberta; }
    const estoque::CabecalhoDigitado &cabecalho() const { return m_cab; }
    const estoque::ItemDigitado &item() const { return m_item; }
    Decimal FretePorItem() const { return m_fretePorItem; }
    Decimal RelacaoItem() const { return m_relacaoItem; }
    QString CFOPAnterior() const { return m_cfopAnterior; }
    bool PendenteGravado() const { return m_pendenteGravado; }
    QString CNPJFornecedorValidado() const { return m_cnpjValidado; }

    void btNovoClick();
    void btCancelarClick();
    void btGravarClick();
    void btExcluirItemClick();
    // F12: the pending entries picker; the chosen entry's items are copied into this one.
    void abrirPendentes();
    // A code from the barcode reader.
    void LeitorLeCodigo(const QString &codigo);

    // The field exits.
    void fornecedorSaiu();
    void chaveSaiu();
    void emissaoSaiu();
    void documentoSaiu();
    void freteSaiu();
    void produtoSaiu();
    void cfopEntrou();
    void cfopSaiu();
    void alicIPISaiu();
    void descontoSaiu();
    void margemAtacSaiu();
    void precoAtacSaiu();
    void margemSaiu();
    void precoVendaSaiu();
    void confirmaSaiu();

    // F2, Esc, F10, F12; true when the key was used.
    bool FormKeyDown(int tecla);
    BotoesLancamento botoes() const { return {btNovo, btCancelar, btGravar, btFechar}; }

protected:
    void showEvent(QShowEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    void reject() override;
    void done(int resultado) override;
    void keyPressEvent(QKeyEvent *e) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void montarJanela();
    void TravarBotoes();
    void ControlarCampos();
    void limparCabecalho();
    void lerCabecalho();
    void novoItem();
    void mostrarItem();
    void mostrarItens();
    void fecharEntrada();
    bool verificarFornecedor(const estoque::FornecedorEntrada &f);
    bool conferirNaGravacao();
    void ligarLeitor();
    void produtoEscolhido(const QString &cod);

    fb::Conexao &m_conexao;
    LeitorSerial *m_leitor;
    bool m_aberta = false;
    bool m_verificando = false; // a field exit is running: the focus moves it makes are not exits
    estoque::CabecalhoDigitado m_cab;
    estoque::ItemDigitado m_item;
    Decimal m_fretePorItem;
    Decimal m_relacaoItem;
    QString m_cfopAnterior;
    bool m_pendenteGravado = false;
    QString m_cnpjValidado;
    QStringList m_reabertas;               // pending entries whose items were copied in
    std::vector<std::int64_t> m_copias;    // the copies, dropped again when the entry is cancelled
    std::vector<std::int64_t> m_idsGrade;  // the staged item of each grid row
    std::vector<std::pair<QLineEdit *, std::optional<Decimal> estoque::ItemDigitado::*>> m_valoresItem;
};
