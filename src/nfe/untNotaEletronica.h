#pragma once

#include "nfe/regras/NotaEletronica.h"
#include "platform/Firebird.h"
#include "shell/JanelaDeItens.h"

#include <QDialog>

#include <optional>
#include <vector>

class LeitorSerial;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QStatusBar;
class QTabWidget;
class QTableWidget;

// "Corvantel - Emissao de NF-e": the office keys in an NF-e, its header and items, and the window
// works out each item's taxes and the note's totals. Header and items stay in the window until
// "&Gravar [F10]" writes them in one transaction; cancelling forgets them. It makes no NF-e file
// and sends nothing.
class TfrmNotaEletronica : public QDialog {
    Q_OBJECT
public:
    // On the data module's main connection.
    explicit TfrmNotaEletronica(QWidget *parent = nullptr);
    explicit TfrmNotaEletronica(fb::Conexao &conexao, QWidget *parent = nullptr);
    ~TfrmNotaEletronica() override;

    QTabWidget *pcCabecalho;
    // "Destinatário"
    QLineEdit *edCliente, *edNumero, *edSerie, *edDataEmissao, *edNomeCliente, *edCpfCnpj, *edIERG, *edEmail;
    QPushButton *btCadFornecedores;
    QComboBox *cbModelo;
    QRadioButton *rbEntrada, *rbSaida;
    // "Endereço" and "Endereço Entrega" (the same columns)
    QLineEdit *edEndereco, *edCidade, *edUF, *edCEP;
    QLineEdit *edEnderecoEntrega, *edComplementoEntrega, *edCidadeEntrega, *edUFEntrega, *edCEPEntrega;
    // "Frete"
    QRadioButton *rbFreteComprador, *rbFreteVendedor, *rbSemFrete;
    QLineEdit *edCnpjTransp, *edNomeTransp, *edFrete;
    // "Pagamento"
    QRadioButton *rbPagamento[4]; // DINHEIRO, CHEQUE, CARTAO, CREDIARIO
    // "Outras inf"
    QPlainTextEdit *mmInformacoes;

    // The item being typed, in its tab order.
    QLineEdit *edProduto;
    QLabel *lbDescricao;
    QPushButton *btCadProdutos;
    QLineEdit *edQnt, *edUnd, *edVlUnt, *edCFOP, *edST, *edBcIcms, *edVlIcms, *edVlIssqn, *edVlIpi, *edVlTotal;

    QTableWidget *grdItens; // Produto, Descrição, QNT, Valor, Total

    // "Cálculo do Imposto"
    QLineEdit *edTotBcIcms, *edTotVlIcms, *edTotBcIcmsSt, *edTotVlIcmsSt, *edTotProdutos, *edTotFrete, *edTotSeguro,
        *edTotDesconto, *edTotDespesas, *edTotIpi, *edTotNota, *edTotBcIssqn, *edTotVlIssqn;

    QPushButton *btNovo, *btCancelar, *btGravar, *btFechar, *btAbrir, *btExcluir, *btExcluirItem;
    QStatusBar *StatusBar1;

    // A note is being entered (from "&Novo [F2]" until it is saved or cancelled).
    bool aberta() const { return m_aberta; }
    const nfe::NotaEletronica &nota() const { return m_nota; }
    const std::vector<nfe::ItemNota> &itens() const { return m_itens; }
    const std::optional<nfe::ItemNota> &pendente() const { return m_pendente; }

    void btNovoClick();
    void btCancelarClick();
    void btGravarClick();
    void btExcluirItemClick();
    // A code from the barcode reader.
    void LeitorLeCodigo(const QString &codigo);

    // The field exits and the confirmation of the pending item (Enter in the item total).
    void clienteSaiu();
    void produtoSaiu();
    void quantidadeSaiu();
    void valorDoItemSaiu(); // the price or the ICMS base left: the item computed again
    void confirmarItem();

    // F2, Esc, F10; true when the key was used.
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
    void ajustarEstado();
    void mostrarCabecalho();
    void lerCabecalho();
    void mostrarItem();
    void mostrarItens();
    void mostrarTotais();
    void recalcularTotais();
    void limparNota();
    void criarPendente(const QString &cod);
    void ligarLeitor();

    fb::Conexao &m_conexao;
    LeitorSerial *m_leitor;
    bool m_aberta = false;
    bool m_recalcular = false;  // quantity, price or ICMS base typed since the item was computed
    bool m_verificando = false; // a field exit is running: the focus moves it makes are not exits
    nfe::NotaEletronica m_nota;
    QString m_clienteCopiado; // the customer whose data are in the header
    std::vector<nfe::ItemNota> m_itens;
    std::optional<nfe::ItemNota> m_pendente;
};
