#pragma once

#include "platform/Firebird.h"

#include <QDialog>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariantHash>

#include <array>
#include <functional>
#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QWidget;

// --- The option rows ---------------------------------------------------------------------------

// The columns of this cash box's TBOPCOES row and of the general TBOPCOESGERAIS row that the
// settings window edits. A save writes these and nothing else: the counters and dates the till
// program keeps in the same rows (ULT_DAV, ULT_PV, ...) are never written back.
const QStringList &colunasEditadasCaixa();
const QStringList &colunasEditadasGerais();

// The two rows as the settings window edits them: column -> value (a null QVariant for null).
struct OpcoesSistema {
    QString caixa;                 // the cash box of Config.dat
    bool temCaixa = false;         // TBOPCOES has a row for it
    QVariantHash opcoesCaixa;      // its edited columns
    bool impressoraFiscal = false; // FISCAL, shown only
    std::optional<qint64> idGerais; // key of the general row (none when the table is empty)
    QVariantHash opcoesGerais;     // its edited columns
};

// Reads both rows in a read-only transaction of its own, ended before returning.
OpcoesSistema lerOpcoesSistema(fb::Conexao &conexao, const QString &caixa);

// Writes the edited columns of both rows in one short transaction of its own, committed at once.
// Each row must be found exactly once, else nothing is written and fb::Erro says which row.
void gravarOpcoesSistema(fb::Conexao &conexao, const OpcoesSistema &opcoes);

// The refusal of the default sale taxation: the two lines of the message.
struct FalhaTributacao {
    QString linha1;
    QString linha2;
};

// The company is taken as Simples Nacional: the accepted pairs are CSOSN 0101 or 0102 with CFOP
// 5101 or 5102, and CSOSN 0500 with CFOP 5405. The first rule broken, or none.
std::optional<FalhaTributacao> CriticarTributacao(const QString &csosn, const QString &cfop);

// The colours of the option tables are Windows colour integers kept in 32-bit INTEGER columns:
// the system colours ($FF00000F) read back negative.
qint64 corDaColuna(const QVariant &valor, qint64 padrao);
QVariant corParaColuna(qint64 cor);

// "Padrão" of the credit colours: red, yellow, fuchsia, aqua.
inline constexpr qint64 CorPadraoAtrasado = 0x000000FF;
inline constexpr qint64 CorPadraoAtrasadoSel = 0x0000FFFF;
inline constexpr qint64 CorPadraoNegativado = 0x00FF00FF;
inline constexpr qint64 CorPadraoNegativadoSel = 0x00FFFF00;

// --- The window --------------------------------------------------------------------------------

// "Corvantel - Configurações do sistema": this workstation's TBOPCOES row and the general row on
// seven tabs. It reads both rows when created and writes them only on "&Gravar", in a
// transaction of its own; it never touches the connection or another window's work.
class TfrmConfig : public QDialog {
    Q_OBJECT
public:
    explicit TfrmConfig(fb::Conexao &conexao, const QString &caixa, QWidget *parent = nullptr);

    QTabWidget *PageControl1;
    QPushButton *btGravar;
    QPushButton *btCancelar;

    // The control of a column (nullptr when the window has none): "CAIXA.LOJA" or "GERAIS.CFOP_VENDA".
    QWidget *controle(const QString &tabelaColuna) const;

    // Check boxes with rules of their own.
    QCheckBox *chkComissao, *chkEnviarEmail, *chkSalvarPdf;
    QLineEdit *edComissaoAVista, *edComissaoAPrazo;
    QLineEdit *edCFOPVenda, *edCSOSNVenda, *edCidade;
    QWidget *pnListaItens; // preview of the item-list colour

    // The values as they stand in the controls.
    const OpcoesSistema &opcoes() const { return m_opcoes; }

    // "&Gravar": checks the taxation and the typed numbers, then saves; false when refused or failed
    // (the window stays open with what was typed).
    bool Gravar();
    // The municipality search of "Cad. Clientes - Padrões".
    void PesquisarCidadePadrao();
    // The colour boxes of the credit colours, in the order of their columns.
    qint64 corCrediario(int indice) const { return m_cores[static_cast<std::size_t>(indice)]; }
    void definirCorCrediario(int indice, qint64 cor);
    void definirCorListaItens(qint64 cor);

private:
    struct Ligacao {
        QString chave; // "CAIXA.COLUNA" or "GERAIS.COLUNA"
        QWidget *widget;
        std::function<void(const QVariant &)> carregar;
        // The value to save; none when what was typed cannot be saved (a number that is not one).
        std::function<std::optional<QVariant>()> valor;
    };

    void montar();
    QWidget *abaCabecalho();
    QWidget *abaPDV();
    QWidget *abaGerais();
    QWidget *abaCores();
    QWidget *abaPersonalizar();
    QWidget *abaRecibos();
    QWidget *abaTributacao();

    QCheckBox *marca(const QString &chave, const QString &legenda, const QString &sim = QStringLiteral("S"),
                     const QString &nao = QStringLiteral("N"));
    // linhaImpressa: a header or footer line of the prints, whose leading blanks centre it.
    QLineEdit *texto(const QString &chave, int largura, bool linhaImpressa = false);
    QSpinBox *inteiro(const QString &chave, int minimo, int maximo, const QString &sufixo = {});
    QLineEdit *decimal(const QString &chave);
    QComboBox *lista(const QString &chave, const QList<QPair<QString, QVariant>> &itens);
    QLineEdit *escolha(const QString &chave, int largura, std::function<void()> pesquisar, QWidget **linha);

    // Each text field takes at most what its column holds.
    void limitarAsColunas();
    void carregar();
    QVariant valorLido(const QString &chave) const;
    void definirValor(const QString &chave, const QVariant &valor);
    void escolherCFOP(const QString &chave, const QString &tipo, const QString &complemento);
    void escolherCST(const QString &chave);
    void atualizarComissao();
    void EnviarEmailClick(bool marcado);
    void SalvarPdfClick(bool marcado);

    fb::Conexao &m_conexao;
    OpcoesSistema m_opcoes;
    std::vector<Ligacao> m_ligacoes;
    QHash<QString, QWidget *> m_controles;
    std::array<qint64, 4> m_cores{};
    std::array<QLabel *, 4> m_amostras{};
    qint64 m_corListaItens = 0;
    QCheckBox *m_fiscal = nullptr;
};

// Shows the settings window of this workstation modally (the main menu's "Configurações do sistema").
void abrirConfiguracoes();
