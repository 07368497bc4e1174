#pragma once

#include "masterdata/regras/RegrasCadastro.h"

#include <QDialog>
#include <QVariantHash>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStatusBar;
class QToolButton;
class QVBoxLayout;

// One data control bound to one column of the register's row.
class LigacaoCampo {
public:
    LigacaoCampo(QString coluna, QWidget *controle) : m_coluna(std::move(coluna)), m_controle(controle) {}
    virtual ~LigacaoCampo() = default;
    const QString &coluna() const { return m_coluna; }
    QWidget *controle() const { return m_controle; }
    virtual void mostrar(const QVariant &valor) = 0;
    virtual QVariant valor() const = 0;
    virtual void definirSomenteLeitura(bool somenteLeitura) = 0;
    // The column takes at most `caracteres`: a field whose text is the stored value takes no more
    // (a paste is cut to it, visibly). Fields that store something else than their text ignore it.
    virtual void limitarLargura(int caracteres) { Q_UNUSED(caracteres); }
    // Fields outside the toggle (the key, derived labels) stay as they are.
    bool participa = true;

private:
    QString m_coluna;
    QWidget *m_controle;
};

// How an edit takes what is typed.
enum class Caixa { Maiusculas, Minusculas, Livre };

// The register skeleton: the six command buttons and the navigator, browsing and editing as one
// state machine (MaquinaCadastro) behind Controlarbotoes and ControlarCampos, the keys (F2 new,
// F5 edit, F6 delete, F7 cancel, F10 save, Esc close, Enter next field, each only while its button
// is enabled), the focus colour, CriticarCadastro ending with "Confirma as informações?", new codes
// from the counter, and a save or delete committed at once. A failed save is shown, logged, and
// the window stays in editing with what was typed.
//
// A register builds its fields inside `pnCampos` with the ligar* helpers, names its first field,
// and overrides `validar` (its checks) and `valoresPadrao` (new-row defaults) where it needs to.
class TfrmCadastroBase : public QDialog {
    Q_OBJECT
public:
    TfrmCadastroBase(const QString &caption, TabelaCadastro tabela, fb::Conexao &conexao, QWidget *parent = nullptr);
    ~TfrmCadastroBase() override;

    QPushButton *btNovo;
    QPushButton *btAlterar;
    QPushButton *btexcluir;
    QPushButton *btGravar;
    QPushButton *btCancelar;
    QPushButton *btFechar;
    QWidget *btNavegador;
    QToolButton *btPrimeiro, *btAnterior, *btProximo, *btUltimo;
    QWidget *pnCampos;     // the register's fields
    QStatusBar *Ebar;      // first panel: the hint of the focused field
    QLabel *lbDica;
    QStatusBar *sbTeclas;  // the keys

    EstadoCadastro estado() const { return m_maquina.estado(); }
    const TabelaCadastro &tabela() const { return m_tabela; }

    // FormShow: reads the list of rows and shows the first. Showing the window does it once.
    void abrir();
    bool aberto() const { return m_aberto; }
    int linhaAtual() const { return m_indice; }
    int totalLinhas() const { return static_cast<int>(m_chaves.size()); }
    QVariant chaveAtual() const;
    // The row as shown (browsing) or as typed so far (editing).
    QVariantHash linha() const;
    QVariant valor(const QString &coluna) const { return linha().value(coluna.toUpper()); }
    // Sets a column while editing (a pick list's choice, a derived value); a bound field shows it.
    void definirValor(const QString &coluna, const QVariant &valor);
    void irPara(int indice);
    // Shows the row of that key (browsing only); false when it is not in the list.
    bool localizar(const QVariant &chave);
    // A value of the list's filter (a register that holds the one row picked elsewhere); it takes
    // effect at the next read of the list (abrir, a save).
    void definirParametro(const QString &nome, const QVariant &valor) { m_tabela.parametros.insert(nome, valor); }

    void btNovoClick();
    void btAlterarClick();
    void btexcluirClick();
    void btGravarClick();
    void btCancelarClick();
    void btFecharClick();

    // Leaves editing without asking (a register's own abandon paths); Cancel asks first.
    void abandonarEdicao();

    // Buttons and fields follow the state machine.
    void Controlarbotoes();
    void ControlarCampos();
    // The register's checks, then "Confirma as informações?"; true when the row may be saved.
    virtual bool CriticarCadastro();

    // The field bound to a column (none when unbound).
    QWidget *campo(const QString &coluna) const;

    // What is done after a successful save: the first row of the list, or the saved row.
    enum class AposGravar { PrimeiraLinha, MesmaLinha };

protected:
    // The register's field checks, in its order; the first failure, or none.
    virtual std::optional<FalhaCadastro> validar(const QVariantHash &linha) const;
    // Defaults of a new row (after the key is set).
    virtual void valoresPadrao(QVariantHash &linha);
    // Called after a row is shown (derived labels).
    virtual void linhaMostrada() {}
    // The question before deleting; true to delete.
    virtual bool confirmarExclusao();
    // The save itself, committed at once: a new row (no `antiga`) or the row read as `antiga`.
    // Returns the row's key. A row changed or removed elsewhere raises ErroRegistroAlterado.
    virtual QVariant gravarLinha(const std::optional<QVariantHash> &antiga, const QVariantHash &nova);
    // Deletes the row read as `antiga`, committed at once.
    virtual void excluirLinha(const QVariantHash &antiga);
    // How a refused save is told (the window stays in editing with what was typed).
    virtual void falhaAoGravar(const std::exception &e);

    void definirPrimeiroCampo(QWidget *campo) { m_primeiro = campo; }
    void definirAposGravar(AposGravar a) { m_aposGravar = a; }
    // An extra button of the register that is enabled while browsing only.
    void participarDoToggle(QAbstractButton *botao) { m_extras.push_back(botao); }
    // An extra button of the register that is enabled while editing only (a municipality search).
    void participarDaEdicao(QAbstractButton *botao) { m_extrasEdicao.push_back(botao); }
    // A key of the register's own (F3 search, F11, ...) or one that replaces the default.
    void definirTecla(int tecla, std::function<void()> acao) { m_teclasProprias[tecla] = std::move(acao); }
    // The title bar at the top of the window.
    void definirTitulo(const QString &texto);

    // Binding helpers: each creates the control, binds it to the column and gives it the focus
    // colour and the hint; the register places it in its layout.
    QLineEdit *ligarTexto(const QString &coluna, int largura, Caixa caixa = Caixa::Maiusculas,
                          const QString &mascara = {});
    QLineEdit *ligarInteiro(const QString &coluna);
    QLineEdit *ligarChave();  // read-only for good
    // A memo that takes at most `largura` characters (and never more than its column): the excess
    // of a paste or of typing is refused, the rest stays as the user sees it.
    QPlainTextEdit *ligarMemo(const QString &coluna, int largura);
    QComboBox *ligarCombo(const QString &coluna, const QStringList &valores);
    QCheckBox *ligarMarca(const QString &coluna, const QString &texto, const QString &sim = QStringLiteral("S"),
                          const QString &nao = QStringLiteral("N"));
    // Radio choices: (caption, stored value); a value matching none leaves all unmarked.
    QGroupBox *ligarOpcoes(const QString &coluna, const QString &titulo,
                           const QList<QPair<QString, QString>> &opcoes);
    void ligar(std::unique_ptr<LigacaoCampo> ligacao);
    // A panel of fields under a gradient title bar, added to `onde`; its grid takes the fields.
    QGridLayout *criarPainel(QVBoxLayout *onde, const QString &titulo);
    // A field with its caption above it, at (linha, coluna) of the panel's grid.
    void rotular(QGridLayout *grade, int linha, int coluna, const QString &rotulo, QWidget *w, int vao = 1);
    void dica(QWidget *campo, const QString &texto);

    bool eventFilter(QObject *objeto, QEvent *evento) override;
    void showEvent(QShowEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    void reject() override;

    fb::Conexao &m_conexao;

private:
    void montarTeclas();
    bool tratarTecla(int tecla);
    void mostrarLinha(const QVariantHash &linha);
    void recarregar(const QVariant &posicionar);
    // After a save that moves the row (or adds one), places it in the keys held without reading
    // the whole list again; false when that can't be trusted, and the list is read again.
    bool reposicionar(const QVariant &chave, int indiceAntigo);
    void focarPrimeiro();
    void prepararControle(QWidget *w);

    TabelaCadastro m_tabela;
    MaquinaCadastro m_maquina;
    std::vector<std::unique_ptr<LigacaoCampo>> m_ligacoes;
    std::vector<QAbstractButton *> m_extras;
    std::vector<QAbstractButton *> m_extrasEdicao;
    QHash<int, std::function<void()>> m_teclasProprias;
    QVariantList m_chaves;
    int m_indice = -1;
    QVariantHash m_lida;    // the row as read
    QVariantHash m_edicao;  // new-row defaults and values set by code while editing
    bool m_aberto = false;
    bool m_teclasMontadas = false;
    bool m_ordemDosCampos = false;
    bool m_largurasAplicadas = false; // every text field limited to its column
    QWidget *m_primeiro = nullptr;
    AposGravar m_aposGravar = AposGravar::PrimeiraLinha;
    QVBoxLayout *m_layout;
};
