#pragma once

#include "shell/untSeams.h"
#include "stock/regras/ImportacaoNFe.h"

#include <QDialog>

#include <optional>

class QCheckBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableView;
class ModeloItensImportacao;

// The file dialog of the import: title, default extension, filter; the chosen file or nothing.
std::optional<QString> selecionarArquivoNFeJanela(QString titulo, QString extensao, QString filtro);
extern PontoModal<std::optional<QString>(QString, QString, QString)> pontoSelecionarArquivoNFe;

// "Entrada no estoque - Importar do XML": brings one supplier NF-e file into stock. Opening a
// file reads its notes and stages each note's supplier and entry header in ImportacaoNFe; the
// window shows the header and keeps the import pending until it is saved or cancelled.
class TfrmImportarXML : public QDialog {
    Q_OBJECT
public:
    // On the data module's main connection.
    explicit TfrmImportarXML(QWidget *parent = nullptr);
    explicit TfrmImportarXML(fb::Conexao &conexao, QWidget *parent = nullptr);
    ~TfrmImportarXML() override;

    // Header strip.
    QLineEdit *edNumNota;   // "Num. da Nota:"
    QLineEdit *edEmissao;   // "Emissao:"
    QLineEdit *edSerie;     // "Série NF:"
    QLineEdit *edChave;     // "Cheve da NF-e:"
    QLineEdit *edValorNF;   // "Valor Total NF:"
    QPushButton *btAbrir;   // "Abir XML..."
    QRadioButton *rgDestinacao[4]; // Revenda, Materia Prima, Uso/Consumo, Imobilizado ("1" to "4")

    QTabWidget *paginas;
    // "Preço de venda"
    QDoubleSpinBox *ceMargem;
    QCheckBox *chkMargem;
    QCheckBox *xbDesconto;
    QCheckBox *chk1;
    // "Arredondar": the seven rounding choices, "Não Arredondar" first.
    QRadioButton *rgArredondar[7];
    // "Detalhes": the staging list, the item panels and the hint line.
    QTableView *grdItens;
    QLabel *lbDica;
    QLineEdit *edUndTributada, *edQXml, *edValorXml, *edDesconto, *edTotalItem; // "Totais do item"
    QLabel *lbEntrada;      // "Entrada: " quantity and sale unit
    QLineEdit *edCusto;     // "Custo unitário:"
    QLineEdit *edMargem;    // "Margem:"
    QLineEdit *edPreco;     // "Preço de venda:"
    QPushButton *btLocalizarDescricao, *btAlterarDescricao, *btLocalizarBarras, *btAlterarBarras, *btReferencia,
        *btLocalizarCodigo, *btDesvincular;
    // "Informações da noata": the whole header, label text → field.
    QLineEdit *campoInformacao(const QString &rotulo) const;

    QPushButton *btGravar;   // "Gravar [F10]"
    QPushButton *btCancelar; // "&Fechar [ESC]" / "&Cancelar [ESC]"

    estoque::ImportacaoNFe &importacao() { return m_importacao; }
    // A note is pending: the close button reads "&Cancelar [ESC]".
    bool pendente() const;

    // "Abir XML..." and F2 while Gravar is disabled.
    void btAbrirClick();
    // "Gravar [F10]" and F10: asks, checks the rows, saves the note whole and posts it into stock.
    // A failed save writes nothing and leaves the rows staged, ready to save again.
    void btGravarClick();
    // The close button: closes, or asks to cancel the pending import.
    void btCancelarClick();
    // The keys of the window; true when the key was used.
    bool FormKeyDown(int tecla);

    // The staged rows of every note, in the grid's order, and the current one (none: -1).
    const std::vector<estoque::ItemImportado *> &linhas() const { return m_linhas; }
    int linhaAtual() const;
    void irParaLinha(int linha);
    // F10: asks before saving items whose sale price is below their new cost.
    bool aceitarPrecosAbaixoDoCusto();
    estoque::ItemImportado *itemAtual() const;
    // The options of the pages "Preço de venda" and "Arredondar".
    estoque::OpcoesPreco opcoesPreco() const;

    // Item edits of the current row (keys and buttons).
    void LocalizarPorDescricao(); // F3
    void AlterarDescricao();      // F4, double click
    void LocalizarPorBarras();    // F5
    void AlterarCodBarras();      // "Alterar Cod de Barras   [ F6 ]"
    void InformarReferencia();    // F7
    void LocalizarPorCodigo();    // F8
    void AlterarUnidades();       // F9
    void Desvincular();           // F11
    void DetalhesDoItem();        // F1
    // Enter in the margin or price box.
    void margemEnter();
    void precoEnter();

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    void reject() override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void montarJanela();
    void mostrarCabecalho();
    void estadoPendente(bool pendente);
    void carregarLinhas();
    void mostrarItem();
    void linhaAlterada();
    bool temLinhas() const { return !m_linhas.empty(); }
    bool editando() const;
    void confirmarValor(QLineEdit *campo, QLineEdit *outro);
    void linhaEditada();
    // A prompt's non-blank answer, trimmed and cut to `largura`, into a text column of the row.
    void definirTexto(const QString &titulo, const QString &pergunta, QString estoque::ItemImportado::*coluna, int largura);
    void vincular(estoque::ItemImportado &r, const QString &cod, const QString &barras, Decimal preco);

    fb::Conexao &m_conexao;
    estoque::ImportacaoNFe m_importacao;
    QList<QPair<QString, QLineEdit *>> m_informacoes;
    std::vector<estoque::ItemImportado *> m_linhas;
    ModeloItensImportacao *m_modelo = nullptr;
    bool m_fechando = false;
};


