/*
 * Common base of the search windows: a grid, OK and Cancelar buttons, a status bar and the
 * keyboard rules that join them. Keys typed on the grid, the buttons or other registered widgets
 * reach keyPressEvent, which confirms, cancels, passes function keys to teclaFuncao or hands a
 * character to abreBusca and buscar, the two points where derived windows put their own search. A
 * derived window gives its model to definirModelo and its columns to mostrarColunas; the layout is
 * applied again at each model reset. The free functions prepare answers, LIKE patterns and numbers
 * for those windows.
 */
#include "shell/untPesquisa.h"

#include "shell/GradeSombreada.h"

#include "platform/Decimal.h"
#include "platform/Firebird.h"
#include "platform/FormatoBR.h"
#include "platform/ModeloConsulta.h"
#include "shell/JanelaSemBorda.h"
#include "shell/untAppException.h"
#include "shell/untDados.h"
#include "shell/untRotinas.h"
#include "shell/regras/untStringCollection.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QStatusBar>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

QString perguntarBusca(const QString &titulo, const QString &texto, const QString &inicial)
{
    return PedirTexto(titulo, texto, inicial, QStringLiteral("Corvantel - Pesquisa"));
}

// A space only asks for the prompt to open, so it is not carried into the text; any other
// character becomes the first one of the answer.
QString textoInicial(QChar c)
{
    return c == u' ' ? QString() : QString(c);
}

QString codigoOitoDigitos(const QString &texto)
{
    return StringCollection.CompletarTexto(texto, -8, u'0');
}

// Reads the option in a read transaction of its own. 2 gives Contem and 3 gives TerminaCom; any
// other number, a null, an empty table or a database error gives ComecaCom, so a window can open
// its search even when the option can't be read.
ModoPesquisa modoPadrao(fb::Conexao &conexao)
{
    try {
        fb::Transacao t(conexao, fb::OpcoesTransacao::leitura());
        fb::Comando c(t, QStringLiteral("SELECT FIRST 1 PESQUISA_PADRAO FROM TBOPCOESGERAIS ORDER BY ID"));
        int valor = 1;
        if (c.executarUmaLinha() && !c.campo(0).nulo())
            valor = static_cast<int>(c.campo(0).inteiro());
        t.commit();
        if (valor == 2)
            return ModoPesquisa::Contem;
        if (valor == 3)
            return ModoPesquisa::TerminaCom;
    } catch (const fb::Erro &) {
        // An unreadable option starts with "Começa com".
    }
    return ModoPesquisa::ComecaCom;
}

// "ABC" becomes "ABC%", "%ABC%" or "%ABC", in the order of the cases. A "%" typed in the answer
// stays and acts as a wildcard too.
QString padraoPesquisa(const QString &resposta, ModoPesquisa modo)
{
    switch (modo) {
    case ModoPesquisa::ComecaCom: return resposta + u'%';
    case ModoPesquisa::Contem: return u'%' + resposta + u'%';
    case ModoPesquisa::TerminaCom: return u'%' + resposta;
    }
    return resposta;
}

// Counts only unaccented capitals and digits, so callers convert the answer to capitals first;
// "abc" or "É" alone would give false.
bool temLetraOuDigito(const QString &resposta)
{
    for (const QChar c : resposta)
        if ((c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9'))
            return true;
    return false;
}

PainelTipoPesquisa::PainelTipoPesquisa(QWidget *pai, bool horizontal)
{
    grupo = new QGroupBox(QStringLiteral("Tipo da Pesquisa"), pai);
    QBoxLayout *l = horizontal ? static_cast<QBoxLayout *>(new QHBoxLayout(grupo)) : new QVBoxLayout(grupo);
    rbComecaCom = new QRadioButton(QStringLiteral("F5 - Começa com"), grupo);
    rbContem = new QRadioButton(QStringLiteral("F6 - Contém"), grupo);
    rbTerminaCom = new QRadioButton(QStringLiteral("F7 - Termina Com"), grupo);
    rbComecaCom->setChecked(true);
    l->addWidget(rbComecaCom);
    l->addWidget(rbContem);
    l->addWidget(rbTerminaCom);
    if (horizontal)
        l->addStretch(1);
}

// The buttons themselves hold the mode. They share one parent, which makes them exclusive, so
// ComecaCom is what remains when neither of the other two is checked.
ModoPesquisa PainelTipoPesquisa::modo() const
{
    if (rbContem->isChecked())
        return ModoPesquisa::Contem;
    if (rbTerminaCom->isChecked())
        return ModoPesquisa::TerminaCom;
    return ModoPesquisa::ComecaCom;
}

void PainelTipoPesquisa::definirModo(ModoPesquisa m)
{
    (m == ModoPesquisa::Contem ? rbContem : m == ModoPesquisa::TerminaCom ? rbTerminaCom : rbComecaCom)->setChecked(true);
}

// The return value tells keyPressEvent whether the key was used; the new mode applies to the next
// search and does not rerun the current one.
bool PainelTipoPesquisa::teclaFuncao(int tecla)
{
    if (tecla == Qt::Key_F5)
        definirModo(ModoPesquisa::ComecaCom);
    else if (tecla == Qt::Key_F6)
        definirModo(ModoPesquisa::Contem);
    else if (tecla == Qt::Key_F7)
        definirModo(ModoPesquisa::TerminaCom);
    else
        return false;
    return true;
}

QString formatarNumero(const QVariant &valor, int casas, bool milhar)
{
    // A null stays blank instead of showing as zero.
    if (!valor.isValid() || valor.isNull())
        return {};
    // A Decimal is formatted from its own value; other types pass through double first.
    const Decimal d = valor.metaType() == QMetaType::fromType<Decimal>() ? valor.value<Decimal>()
                                                                         : Decimal::deDouble(valor.toDouble());
    return numeroBR(d, casas, milhar);
}

namespace {

// Draws a numeric column with its display format.
class FormatoNumero : public QStyledItemDelegate {
public:
    FormatoNumero(int casas, bool milhar, QObject *parent) : QStyledItemDelegate(parent), m_casas(casas), m_milhar(milhar) {}

protected:
    void initStyleOption(QStyleOptionViewItem *opcao, const QModelIndex &indice) const override
    {
        // The base fills the option from the model first, and the text is replaced afterwards.
        // Only the drawing changes: valorLinha and linhaAtual still read the unformatted value.
        QStyledItemDelegate::initStyleOption(opcao, indice);
        opcao->text = formatarNumero(indice.data(Qt::EditRole), m_casas, m_milhar);
        opcao->displayAlignment = Qt::AlignRight | Qt::AlignVCenter;
    }

private:
    int m_casas;
    bool m_milhar;
};

} // namespace

TfrmPesquisa::TfrmPesquisa(const QString &caption, const QColor &sombra, bool colunaTituloCinza, QWidget *parent)
    : QDialog(parent ? parent : janelaPrincipal(),
              Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setWindowTitle(caption);
    QFont f(QStringLiteral("Verdana"));
    f.setPixelSize(12);
    setFont(f);
    resize(760, 480);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 0);
    layout->setSpacing(6);

    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    DBGrid1->setWordWrap(false);
    DBGrid1->verticalHeader()->setDefaultSectionSize(20);
    DBGrid1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    DBGrid1->verticalHeader()->setFixedWidth(12);
    DBGrid1->verticalHeader()->setTextElideMode(Qt::ElideNone);
    DBGrid1->horizontalHeader()->setHighlightSections(false);
    sombrearLinhas(DBGrid1, sombra);
    if (colunaTituloCinza)
        DBGrid1->verticalHeader()->setStyleSheet(QStringLiteral("QHeaderView::section { background: #808080; border: 0; }"));
    layout->addWidget(DBGrid1, 1);

    auto *botoes = new QHBoxLayout;
    botoes->addStretch(1);
    BitBtn1 = new QPushButton(QStringLiteral("OK"), this);
    BitBtn1->setDefault(true);
    BitBtn1->setAutoDefault(true);
    BitBtn1->setMinimumWidth(100);
    BitBtn2 = new QPushButton(QStringLiteral("Cancelar"), this);
    BitBtn2->setMinimumWidth(100);
    // 1 is the result that the opening functions take as a choice. Cancelar gives 2, and closing
    // from the title bar gives QDialog's 0, so callers must compare with 1 and not test for
    // nonzero.
    connect(BitBtn1, &QPushButton::clicked, this, [this] { done(1); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { done(2); });
    botoes->addWidget(BitBtn1);
    botoes->addWidget(BitBtn2);
    layout->addLayout(botoes);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setSizeGripEnabled(false);
    const QString textos[4] = {QStringLiteral("Digite a informação desejada para pesquisar"),
                               QStringLiteral("ENTER - CONFIRMAR"), QStringLiteral("ESC - CANCELAR"), QString()};
    for (int i = 0; i < 4; ++i) {
        Panels[i] = new QLabel(textos[i], StatusBar1);
        Panels[i]->setContentsMargins(4, 0, 8, 0);
        StatusBar1->addWidget(Panels[i], i == 3 ? 1 : 0);
    }
    layout->addWidget(StatusBar1);

    m_timerBusca = new QTimer(this);
    m_timerBusca->setSingleShot(true);
    m_timerBusca->setInterval(50);
    // The timer acts as if a space had been typed. The base abreBusca refuses a space, so a window
    // that searches on opening must override it to accept one, or no prompt appears.
    connect(m_timerBusca, &QTimer::timeout, this, [this] { caractereDigitado(u' '); });

    instalarFiltroTeclas(DBGrid1);
    instalarFiltroTeclas(BitBtn1);
    instalarFiltroTeclas(BitBtn2);
}

// Runs an action called from an event or timer, where an exception must not escape into Qt. The
// application's handler reports it and the window stays open; without a handler the same exception
// is thrown on.
void TfrmPesquisa::protegido(const std::function<void()> &acao)
{
    try {
        acao();
    } catch (const std::exception &ex) {
        TAppException *tratador = TAplicacao::tratador();
        if (!tratador)
            throw;
        tratador->TratarExcecao(ex);
    }
}

void TfrmPesquisa::abrirAoMostrar(fb::Conexao &conexao, const std::function<void()> &abrirLista)
{
    // Connecting is part of the protected action, so a failed connection is reported like a failed
    // query. The grid gets the focus in both cases.
    protegido([&] {
        if (!conexao.conectada() && dmDados)
            dmDados->conectarPrincipal();
        abrirLista();
    });
    DBGrid1->setFocus();
}

void TfrmPesquisa::instalarFiltroTeclas(QWidget *w)
{
    w->installEventFilter(this);
}

void TfrmPesquisa::definirModelo(QAbstractItemModel *modelo)
{
    m_modelo = modelo;
    DBGrid1->setModel(modelo);
    connect(modelo, &QAbstractItemModel::modelReset, this, &TfrmPesquisa::reaplicarColunas);
    reaplicarColunas();
}

void TfrmPesquisa::mostrarColunas(const QList<ColunaGrade> &colunas)
{
    m_colunasVisiveis = colunas;
    reaplicarColunas();
}

void TfrmPesquisa::reaplicarColunas()
{
    // definirModelo and mostrarColunas both call this, in either order, and nothing is done until
    // the model and the column list are both present.
    if (!m_modelo || m_colunasVisiveis.isEmpty())
        return;
    const QStringList nomes = nomesColunas();
    QHeaderView *h = DBGrid1->horizontalHeader();
    for (int i = 0; i < nomes.size(); ++i)
        DBGrid1->setColumnHidden(i, true);
    int posicao = 0;
    // Listed columns are shown in list order, whatever their order in the query. From COD, NOME,
    // DESCRICAO, a list of COD and DESCRICAO moves the latter from position 2 to 1. A name absent
    // from the model is skipped and uses no position.
    for (const ColunaGrade &c : m_colunasVisiveis) {
        const int i = static_cast<int>(nomes.indexOf(c.nome.toUpper()));
        if (i < 0)
            continue;
        DBGrid1->setColumnHidden(i, false);
        m_modelo->setHeaderData(i, Qt::Horizontal, c.titulo);
        h->moveSection(h->visualIndex(i), posicao++);
        DBGrid1->setColumnWidth(i, c.largura);
        if (c.casas >= 0) {
            // The view does not own its column delegates, so the one from the previous pass is
            // deleted here, after its replacement is in place; otherwise one would pile up at each
            // reset.
            QAbstractItemDelegate *anterior = DBGrid1->itemDelegateForColumn(i);
            DBGrid1->setItemDelegateForColumn(i, new FormatoNumero(c.casas, c.milhar, DBGrid1));
            delete anterior;
        } else {
            DBGrid1->setItemDelegateForColumn(i, nullptr);
        }
    }
}

QStringList TfrmPesquisa::nomesColunas() const
{
    QStringList nomes;
    if (m_modelo)
        for (int i = 0; i < m_modelo->columnCount(); ++i)
            nomes << m_modelo->headerData(i, Qt::Horizontal, Qt::UserRole).toString();
    return nomes;
}

QVariant TfrmPesquisa::valorLinha(int linha, const QString &coluna) const
{
    // The name is looked up in capitals, as the model gives its column names. An unknown column or
    // a line outside the rows loaded so far gives an invalid value.
    const int c = static_cast<int>(nomesColunas().indexOf(coluna.toUpper()));
    if (!m_modelo || c < 0 || linha < 0 || linha >= m_modelo->rowCount())
        return {};
    return m_modelo->data(m_modelo->index(linha, c), Qt::EditRole);
}

int TfrmPesquisa::linhaCorrente() const
{
    const QModelIndex i = DBGrid1->currentIndex();
    return i.isValid() ? i.row() : -1;
}

void TfrmPesquisa::irParaLinha(int linha)
{
    if (!m_modelo || m_modelo->rowCount() == 0)
        return;
    // Out-of-range lines go to the nearest end: with 10 rows, -1 selects row 0 and 50 selects row
    // 9.
    linha = std::clamp(linha, 0, m_modelo->rowCount() - 1);
    int coluna = 0;
    // The current cell is put in the first column not hidden; the loop stops at the last column
    // even if all are hidden, which keeps the index valid.
    while (coluna < m_modelo->columnCount() - 1 && DBGrid1->isColumnHidden(coluna))
        ++coluna;
    const QModelIndex i = m_modelo->index(linha, coluna);
    DBGrid1->setCurrentIndex(i);
    DBGrid1->selectRow(linha);
    DBGrid1->scrollTo(i, QAbstractItemView::PositionAtCenter);
}

EscolhaPesquisa TfrmPesquisa::linhaAtual() const
{
    const int linha = linhaCorrente();
    if (!m_modelo || linha < 0)
        return std::nullopt;
    // Hidden columns are included, so callers can use fields that the grid does not show. The
    // values are copied out under the model's column names.
    QVariantHash campos;
    const QStringList nomes = nomesColunas();
    for (int c = 0; c < nomes.size(); ++c)
        campos.insert(nomes[c], m_modelo->data(m_modelo->index(linha, c), Qt::EditRole));
    return campos;
}

bool TfrmPesquisa::abreBusca(QChar c) const
{
    return c.isLetterOrNumber();
}

// Returns true once the search has run, even if it found nothing, so that the key goes no further.
bool TfrmPesquisa::caractereDigitado(QChar c)
{
    if (!abreBusca(c))
        return false;
    buscar(c);
    return true;
}

bool TfrmPesquisa::teclaFuncao(int tecla)
{
    Q_UNUSED(tecla);
    return false;
}

void TfrmPesquisa::showEvent(QShowEvent *e)
{
    // The timer starts only after the base has handled the event, so the prompt comes up from the
    // event loop with the window already showing.
    QDialog::showEvent(e);
    if (m_buscaAoAbrir)
        m_timerBusca->start();
}

void TfrmPesquisa::keyPressEvent(QKeyEvent *e)
{
    // Enter confirms even when Cancelar has the focus, because that button's keys come here
    // through the event filter.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        BitBtn1->click();
        return;
    }
    if (e->key() == Qt::Key_Escape) {
        BitBtn2->click();
        return;
    }
    if (e->key() >= Qt::Key_F1 && e->key() <= Qt::Key_F12 && teclaFuncao(e->key()))
        return;
    const QString texto = e->text();
    // Keys without text and Ctrl or Alt combinations are left to QDialog, so shortcuts do not
    // start a search.
    if (texto.size() == 1 && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) && caractereDigitado(texto[0]))
        return;
    QDialog::keyPressEvent(e);
}

bool TfrmPesquisa::eventFilter(QObject *objeto, QEvent *evento)
{
    if (evento->type() == QEvent::KeyPress) {
        auto *e = static_cast<QKeyEvent *>(evento);
        const bool navegacao = e->key() == Qt::Key_Up || e->key() == Qt::Key_Down || e->key() == Qt::Key_PageUp
                               || e->key() == Qt::Key_PageDown || e->key() == Qt::Key_Home || e->key() == Qt::Key_End
                               || e->key() == Qt::Key_Left || e->key() == Qt::Key_Right || e->key() == Qt::Key_Tab
                               || e->key() == Qt::Key_Backtab;
        // Movement keys stay with the focused widget. The others are consumed here even when the
        // window has no use for them, so the grid never starts its own search by typed letters and
        // the space bar does not press a button.
        if (!navegacao) {
            keyPressEvent(e);
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

// Searches only the rows already loaded, so the caller must fetch the whole list first. Two passes
// give the text priority: for "12", a description starting with "12" on row 9 wins over a matching
// code on row 0. Only the text comparison ignores letter case.
int localizarPrefixoOuCodigo(const ModeloConsulta &lista, const QString &coluna, const QString &resposta)
{
    const QString procurado = StringCollection.ConverterMaiusculas(resposta);
    const int n = lista.rowCount();
    for (int i = 0; i < n; ++i)
        if (StringCollection.ConverterMaiusculas(lista.valor(i, coluna).toString()).startsWith(procurado))
            return i;
    const QString codigo = codigoOitoDigitos(resposta);
    for (int i = 0; i < n; ++i)
        if (lista.valor(i, QStringLiteral("COD")).toString().startsWith(codigo))
            return i;
    return -1;
}
