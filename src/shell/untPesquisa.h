#pragma once

#include "platform/Firebird.h"

#include <QColor>
#include <QDialog>
#include <QVariantHash>

#include <functional>
#include <optional>

class QAbstractItemModel;
class ModeloConsulta;
class QGroupBox;
class QRadioButton;
namespace fb { class Conexao; }
class QLabel;
class QPushButton;
class QStatusBar;
class QTableView;
class QTimer;

// The chosen row of a pick list: its columns by name (upper case, as in qrPadrao). None when the
// list was closed any other way than "OK".
using EscolhaPesquisa = std::optional<QVariantHash>;

// One shown column of a pick list: its title and width, and for numbers the decimal places
// (casas >= 0) and thousands separator of its display format ("0.00", "#,##0.00").
struct ColunaGrade {
    QString nome;
    QString titulo;
    int largura = 100;
    int casas = -1;
    bool milhar = false;
};

// A decimal as the grids show it: comma for decimals, dots between thousands when asked.
QString formatarNumero(const QVariant &valor, int casas, bool milhar);

// How a typed description is matched: "F5 - Começa com", "F6 - Contém", "F7 - Termina Com".
enum class ModoPesquisa { ComecaCom = 1, Contem = 2, TerminaCom = 3 };

// TBOPCOESGERAIS.PESQUISA_PADRAO as a mode: 1, 2 or 3; anything else (or no row) "Começa com".
ModoPesquisa modoPadrao(fb::Conexao &conexao);
// The LIKE pattern of the answer for the mode.
QString padraoPesquisa(const QString &resposta, ModoPesquisa modo);
// The answer holds at least one letter A to Z or digit.
bool temLetraOuDigito(const QString &resposta);

// The panel "Tipo da Pesquisa" of the product and NCM lists: three choices, F5, F6 and F7.
class PainelTipoPesquisa {
public:
    PainelTipoPesquisa(QWidget *pai, bool horizontal);
    QGroupBox *grupo;
    QRadioButton *rbComecaCom;
    QRadioButton *rbContem;
    QRadioButton *rbTerminaCom;

    ModoPesquisa modo() const;
    void definirModo(ModoPesquisa modo);
    // F5, F6 or F7 ticks its mode; false for any other key.
    bool teclaFuncao(int tecla);
};

// Shading of every second row of the pick lists (Windows colours $00BBGGRR).
inline const QColor CorCreme{0xE9, 0xE7, 0xBF}; // $00BFE7E9: customers, municipalities, groups
inline const QColor CorPrata{0xC0, 0xC0, 0xC0}; // $00C0C0C0: products, NCM, CST, CFOP

// What every pick list shares: the grid DBGrid1 over qrPadrao, "OK" (BitBtn1, result 1, default)
// and "Cancelar" (BitBtn2, result 2), the status bar, and the keys that work anywhere in the
// window: Esc cancels, Enter confirms, a letter or digit (and, where the list says, a blank or
// "%") opens the list's search, F-keys go to the list.
class TfrmPesquisa : public QDialog {
    Q_OBJECT
public:
    TfrmPesquisa(const QString &caption, const QColor &sombra, bool colunaTituloCinza, QWidget *parent = nullptr);

    QTableView *DBGrid1;
    QPushButton *BitBtn1;
    QPushButton *BitBtn2;
    QStatusBar *StatusBar1;
    QLabel *Panels[4];

    // The current row's columns, or none when the list is empty or closed.
    EscolhaPesquisa linhaAtual() const;
    // Index of the current row (-1: none).
    int linhaCorrente() const;
    void irParaLinha(int linha);

    // A character typed anywhere in the window; true when the list used it.
    virtual bool caractereDigitado(QChar c);
    // An F-key; true when the list used it.
    virtual bool teclaFuncao(int tecla);
    // The 50 ms timer that opens the search when the window shows.
    QTimer *timerBusca() const { return m_timerBusca; }

    // Runs a search or a reading: a failure goes to the error log and the window stays open
    // (without an installed handler, as in tests, the error goes on to the caller).
    void protegido(const std::function<void()> &acao);

protected:
    // On show: the main connection is made when it is down, the list opened (a failure goes to
    // the error log) and the grid takes the focus.
    void abrirAoMostrar(fb::Conexao &conexao, const std::function<void()> &abrirLista);
    // The model behind the grid (qrPadrao).
    void definirModelo(QAbstractItemModel *modelo);
    QAbstractItemModel *modelo() const { return m_modelo; }
    // The value of one column in one row of the model (upper-case name).
    virtual QVariant valorLinha(int linha, const QString &coluna) const;
    virtual QStringList nomesColunas() const;
    // Which characters open the search (letters and digits by default).
    virtual bool abreBusca(QChar c) const;
    // The search itself: `inicial` is what the prompt starts with.
    virtual void buscar(QChar c) { Q_UNUSED(c); }
    // A timer of 50 ms started on show sends one blank, so the search prompt opens at once.
    void usarBuscaAoAbrir(bool usar) { m_buscaAoAbrir = usar; }
    // Shows only the given columns, in this order, with their titles.
    void mostrarColunas(const QList<ColunaGrade> &colunas);
    void reaplicarColunas();

    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;
    void keyPressEvent(QKeyEvent *e) override;
    void instalarFiltroTeclas(QWidget *w);

    QTimer *m_timerBusca;

private:
    QAbstractItemModel *m_modelo = nullptr;
    bool m_buscaAoAbrir = false;
    QList<ColunaGrade> m_colunasVisiveis;
};

// The search prompt of the pick lists ("Corvantel - Pesquisa"), started with `inicial`.
QString perguntarBusca(const QString &titulo, const QString &texto, const QString &inicial);
// What a typed character leaves in the prompt: the character, or nothing for a blank.
QString textoInicial(QChar c);
// A code typed to find a record: filled on the left with "0" to 8 characters.
QString codigoOitoDigitos(const QString &texto);

// The first row of a whole list whose `coluna` starts with the answer (any letter case), else
// whose COD starts with the answer filled with "0" to 8; -1 when none.
int localizarPrefixoOuCodigo(const ModeloConsulta &lista, const QString &coluna, const QString &resposta);
