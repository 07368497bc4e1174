/*
 * Runs a register window over one table: a list of keys in the register's order, the one row last
 * read, and a set of bindings that move values between columns and controls. The state machine
 * m_maquina decides which buttons and fields are live, so each change of state is followed by
 * Controlarbotoes and ControlarCampos. A save gathers the row with linha, checks and confirms it,
 * hands it to gravarLinha, and then finds the row's place in the list again. Derived registers
 * bind their fields in the constructor and override the hooks for checking, saving and deleting.
 * The table itself is first read when the window is shown.
 */
#include "masterdata/untCadastroBase.h"

#include "masterdata/regras/LinhaConferida.h"

#include "shell/Controles.h"
#include "shell/untAppException.h"
#include "shell/untDados.h"
#include "shell/untGradientGauge.h"
#include "shell/untRotinas.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Null and invalid values both become an empty string, so the choice bindings below look for an
// empty string among their values when the column is null.
QString textoDe(const QVariant &v) { return v.isValid() && !v.isNull() ? v.toString() : QString(); }

// Binds a text column to a line edit; an empty edit yields an empty string, not a null.
class LigacaoTexto : public LigacaoCampo {
public:
    LigacaoTexto(const QString &coluna, QLineEdit *e, bool digitos) : LigacaoCampo(coluna, e), m_e(e), m_digitos(digitos) {}
    void mostrar(const QVariant &v) override { m_e->setText(textoDe(v)); }
    QVariant valor() const override
    {
        // A masked field goes through somenteDigitos, which keeps the mask's punctuation out of
        // the row; a plain one just loses its outer spaces.
        const QString t = m_digitos ? somenteDigitos(m_e->text()) : m_e->text().trimmed();
        return t;
    }
    void definirSomenteLeitura(bool s) override { m_e->setReadOnly(s); }
    void limitarLargura(int n) override
    {
        // The column's width can narrow the edit but not widen it: an edit set to 25 stays at 25
        // over a column of 40. A masked edit is left alone because the mask fixes its length.
        if (m_e->inputMask().isEmpty() && n > 0 && n < m_e->maxLength())
            m_e->setMaxLength(n);
    }

private:
    QLineEdit *m_e;
    bool m_digitos;
};

// Binds an integer column to a line edit.
class LigacaoInteiro : public LigacaoCampo {
public:
    LigacaoInteiro(const QString &coluna, QLineEdit *e) : LigacaoCampo(coluna, e), m_e(e) {}
    void mostrar(const QVariant &v) override { m_e->setText(textoDe(v)); }
    QVariant valor() const override
    {
        bool ok = false;
        const qlonglong n = m_e->text().trimmed().toLongLong(&ok);
        // Text that is not a number, an empty edit included, gives an invalid variant, so "nothing
        // typed" stays distinct from a typed 0.
        return ok ? QVariant(n) : QVariant();
    }
    void definirSomenteLeitura(bool s) override { m_e->setReadOnly(s); }

private:
    QLineEdit *m_e;
};

// Keeps a memo within its width. The excess is cut from the end of what the last change put in
// (typed or pasted), so the text that was there stays whole; it lives with the editor it watches.
class LimiteMemo : public QObject {
public:
    LimiteMemo(QPlainTextEdit *e, int limite) : QObject(e), m_e(e), m_limite(limite)
    {
        // The document reports the change before the editor emits textChanged, so the end of the
        // inserted text is already known when cortarExcesso runs. Three characters typed at
        // position 10 give 13.
        connect(e->document(), &QTextDocument::contentsChange, this,
                [this](int posicao, int, int incluidos) { m_fimDaMudanca = posicao + incluidos; });
        connect(e, &QPlainTextEdit::textChanged, this, &LimiteMemo::cortarExcesso);
    }
    void limitar(int n)
    {
        // The limit can shrink but not grow; zero or less in m_limite means there is no limit yet.
        if (n > 0 && (m_limite <= 0 || n < m_limite))
            m_limite = n;
        // No change is being tracked here, so the excess comes off the end of the text.
        m_fimDaMudanca = -1;
        cortarExcesso();
    }

private:
    void cortarExcesso()
    {
        if (m_limite <= 0)
            return;
        const QString texto = m_e->toPlainText();
        const qsizetype excesso = texto.size() - m_limite;
        if (excesso <= 0)
            return;
        // With a limit of 10, pasting 5 characters at position 2 into a text of 8 gives 13, an
        // excess of 3 and an end of 7: characters 4 to 6 go, and the first two pasted ones stay.
        // The lower bound of the clamp keeps the start from falling below zero.
        const qsizetype fim = m_fimDaMudanca < 0 ? texto.size() : std::clamp<qsizetype>(m_fimDaMudanca, excesso, texto.size());
        qsizetype inicio = fim - excesso;
        if (inicio > 0 && texto[inicio].isLowSurrogate())
            --inicio; // a character outside the BMP goes whole
        QTextCursor c(m_e->document());
        c.setPosition(int(inicio));
        c.setPosition(int(fim), QTextCursor::KeepAnchor);
        // This removal fires textChanged again; the nested call finds no excess and returns.
        c.removeSelectedText();
    }

    QPlainTextEdit *m_e;
    int m_limite;
    int m_fimDaMudanca = -1;
};

// Binds a text column to a memo. Unlike the line edit's binding, it returns the text untrimmed,
// line breaks included.
class LigacaoMemo : public LigacaoCampo {
public:
    LigacaoMemo(const QString &coluna, QPlainTextEdit *e, int largura)
        : LigacaoCampo(coluna, e), m_e(e), m_limite(new LimiteMemo(e, largura))
    {
    }
    void mostrar(const QVariant &v) override { m_e->setPlainText(textoDe(v)); }
    QVariant valor() const override { return m_e->toPlainText(); }
    void definirSomenteLeitura(bool s) override { m_e->setReadOnly(s); }
    void limitarLargura(int n) override { m_limite->limitar(n); }

private:
    QPlainTextEdit *m_e;
    LimiteMemo *m_limite; // owned by the editor
};

class LigacaoCombo : public LigacaoCampo {
public:
    LigacaoCombo(const QString &coluna, QComboBox *c) : LigacaoCampo(coluna, c), m_c(c) {}
    void mostrar(const QVariant &v) override
    {
        // No match gives index -1, which leaves the combo without a selection. With choices A and
        // B, a stored X is shown as blank, and valor still returns X until the user picks
        // something.
        const int i = m_c->findText(textoDe(v));
        m_c->setCurrentIndex(i);
        m_semEscolha = i < 0 ? textoDe(v) : QString();
    }
    QVariant valor() const override { return m_c->currentIndex() >= 0 ? m_c->currentText() : m_semEscolha; }
    void definirSomenteLeitura(bool s) override { m_c->setEnabled(!s); }

private:
    QComboBox *m_c;
    QString m_semEscolha; // a stored value that is none of the choices is kept as it is
};

// Binds a two-valued column to a check box. Whatever differs from m_sim shows unchecked and reads
// back as m_nao, a null column included.
class LigacaoMarca : public LigacaoCampo {
public:
    LigacaoMarca(const QString &coluna, QCheckBox *c, QString sim, QString nao)
        : LigacaoCampo(coluna, c), m_c(c), m_sim(std::move(sim)), m_nao(std::move(nao))
    {
    }
    void mostrar(const QVariant &v) override { m_c->setChecked(textoDe(v) == m_sim); }
    QVariant valor() const override { return m_c->isChecked() ? m_sim : m_nao; }
    void definirSomenteLeitura(bool s) override { m_c->setEnabled(!s); }

private:
    QCheckBox *m_c;
    QString m_sim, m_nao;
};

// Binds a column to a group of radio buttons. A button's id in the group is the index of its value
// in m_valores, and both directions depend on that match.
class LigacaoOpcoes : public LigacaoCampo {
public:
    LigacaoOpcoes(const QString &coluna, QGroupBox *g, QButtonGroup *grupo, QStringList valores)
        : LigacaoCampo(coluna, g), m_g(g), m_grupo(grupo), m_valores(std::move(valores))
    {
    }
    void mostrar(const QVariant &v) override
    {
        const int i = m_valores.indexOf(textoDe(v));
        // With no match every choice is cleared.
        m_grupo->setExclusive(false);
        // An exclusive group refuses to uncheck its checked button, so exclusivity is off while
        // the states are set and comes back right after.
        for (QAbstractButton *b : m_grupo->buttons())
            b->setChecked(m_grupo->id(b) == i);
        m_grupo->setExclusive(true);
        m_semEscolha = i < 0 ? textoDe(v) : QString();
    }
    QVariant valor() const override
    {
        // checkedId is -1 while no button is checked; the stored value then goes back as it came.
        const int i = m_grupo->checkedId();
        return i >= 0 ? m_valores.value(i) : m_semEscolha;
    }
    void definirSomenteLeitura(bool s) override
    {
        for (QAbstractButton *b : m_grupo->buttons())
            b->setEnabled(!s);
    }

private:
    QGroupBox *m_g;
    QButtonGroup *m_grupo;
    QStringList m_valores;
    QString m_semEscolha; // a stored value that matches no choice is kept as it is
};

// Turns typed text into lower case. It listens to textEdited, which setText does not emit, so the
// correction does not call itself and values shown from the table keep their case.
void digitarMinusculas(QLineEdit *edit)
{
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString &texto) {
        const QString minusculo = texto.toLower();
        if (minusculo != texto) {
            // setText moves the cursor to the end, so its place is saved first; otherwise typing
            // in the middle of a word would jump.
            const int cursor = edit->cursorPosition();
            edit->setText(minusculo);
            edit->setCursorPosition(cursor);
        }
    });
}

} // namespace

// Builds the window without touching the database. pnCampos is left empty for the derived
// constructor, which adds its layout and bindings there.
TfrmCadastroBase::TfrmCadastroBase(const QString &caption, TabelaCadastro tabela, fb::Conexao &conexao, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), m_conexao(conexao),
      m_tabela(std::move(tabela))
{
    setWindowTitle(caption);
    QFont f(QStringLiteral("Verdana"));
    f.setPixelSize(12);
    setFont(f);
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(4);

    auto *barra = new QHBoxLayout;
    barra->setContentsMargins(8, 6, 8, 2);
    const auto botao = [this, barra](const QString &texto, const char *nome) {
        auto *b = new QPushButton(texto, this);
        b->setObjectName(QString::fromLatin1(nome));
        // Push buttons in a QDialog are auto-default, and Enter in a field would press one of
        // them.
        b->setAutoDefault(false);
        b->setMinimumWidth(84);
        // A click leaves the focus in the field being edited, so its hint and focus colour stay.
        b->setFocusPolicy(Qt::NoFocus);
        barra->addWidget(b);
        return b;
    };
    btNovo = botao(QStringLiteral("&Novo"), "btNovo");
    btAlterar = botao(QStringLiteral("&Alterar"), "btAlterar");
    btexcluir = botao(QStringLiteral("&Excluir"), "btexcluir");
    btGravar = botao(QStringLiteral("&Gravar"), "btGravar");
    btCancelar = botao(QStringLiteral("&Cancelar"), "btCancelar");
    btFechar = botao(QStringLiteral("&Fechar"), "btFechar");
    barra->addStretch(1);

    btNavegador = new QWidget(this);
    btNavegador->setObjectName(QStringLiteral("btNavegador"));
    auto *nav = new QHBoxLayout(btNavegador);
    nav->setContentsMargins(0, 0, 0, 0);
    nav->setSpacing(1);
    const auto botaoNav = [this, nav](const QString &texto, const QString &dicaNav) {
        auto *b = new QToolButton(btNavegador);
        b->setText(texto);
        b->setToolTip(dicaNav);
        b->setFocusPolicy(Qt::NoFocus);
        b->setMinimumWidth(28);
        nav->addWidget(b);
        return b;
    };
    btPrimeiro = botaoNav(QStringLiteral("|◀"), QStringLiteral("Primeiro"));
    btAnterior = botaoNav(QStringLiteral("◀"), QStringLiteral("Anterior"));
    btProximo = botaoNav(QStringLiteral("▶"), QStringLiteral("Próximo"));
    btUltimo = botaoNav(QStringLiteral("▶|"), QStringLiteral("Último"));
    barra->addWidget(btNavegador);
    m_layout->addLayout(barra);

    pnCampos = new QWidget(this);
    pnCampos->setObjectName(QStringLiteral("pnCampos"));
    m_layout->addWidget(pnCampos, 1);

    Ebar = new QStatusBar(this);
    Ebar->setObjectName(QStringLiteral("Ebar"));
    Ebar->setSizeGripEnabled(false);
    lbDica = new QLabel(Ebar);
    Ebar->addWidget(lbDica, 1);
    m_layout->addWidget(Ebar);
    sbTeclas = new QStatusBar(this);
    sbTeclas->setSizeGripEnabled(false);
    for (const char *t : {"F2 - NOVO", "F5 - ALTERAR", "F6 - EXCLUIR", "F7  - CANCELAR", "F10 - GRAVAR", "ESC - FECHAR"}) {
        auto *l = new QLabel(QString::fromLatin1(t), sbTeclas);
        l->setContentsMargins(4, 0, 8, 0);
        sbTeclas->addWidget(l);
    }
    m_layout->addWidget(sbTeclas);

    connect(btNovo, &QPushButton::clicked, this, &TfrmCadastroBase::btNovoClick);
    connect(btAlterar, &QPushButton::clicked, this, &TfrmCadastroBase::btAlterarClick);
    connect(btexcluir, &QPushButton::clicked, this, &TfrmCadastroBase::btexcluirClick);
    connect(btGravar, &QPushButton::clicked, this, &TfrmCadastroBase::btGravarClick);
    connect(btCancelar, &QPushButton::clicked, this, &TfrmCadastroBase::btCancelarClick);
    connect(btFechar, &QPushButton::clicked, this, &TfrmCadastroBase::btFecharClick);
    // The navigation buttons pass indices without checking them; irPara ignores those outside the
    // list.
    connect(btPrimeiro, &QToolButton::clicked, this, [this] { irPara(0); });
    connect(btAnterior, &QToolButton::clicked, this, [this] { irPara(m_indice - 1); });
    connect(btProximo, &QToolButton::clicked, this, [this] { irPara(m_indice + 1); });
    connect(btUltimo, &QToolButton::clicked, this, [this] { irPara(totalLinhas() - 1); });
    // Must come after the buttons and btNavegador exist, since it sets the state of each of them.
    Controlarbotoes();
}

TfrmCadastroBase::~TfrmCadastroBase() = default;

void TfrmCadastroBase::definirTitulo(const QString &texto)
{
    // Goes in at position 0, above the button bar the constructor has already placed.
    m_layout->insertWidget(0, criarTitulo(this, texto, QColor(0, 0, 255), QColor(0, 0, 128)));
}

// ---------------------------------------------------------------------------------------------
// Bindings

void TfrmCadastroBase::ligar(std::unique_ptr<LigacaoCampo> ligacao)
{
    prepararControle(ligacao->controle());
    // participa is read here, so a binding that must stay read-only has to clear it before the
    // call. A field bound while browsing starts out read-only.
    ligacao->definirSomenteLeitura(!m_maquina.camposEditaveis() || !ligacao->participa);
    // The window owns the binding from here on; the order of the calls is the order in which
    // values are shown and gathered.
    m_ligacoes.push_back(std::move(ligacao));
}

void TfrmCadastroBase::prepararControle(QWidget *w)
{
    if (qobject_cast<QLineEdit *>(w) || qobject_cast<QPlainTextEdit *>(w) || qobject_cast<QComboBox *>(w))
        corAoFocar(w, Cores::FocoRegistro, Cores::infoTip());
    // The filter gives the control the register's keys and its hint in the status bar. A composite
    // control needs it on its inner buttons too, as ligarOpcoes does.
    w->installEventFilter(this);
}

QGridLayout *TfrmCadastroBase::criarPainel(QVBoxLayout *onde, const QString &titulo)
{
    auto *quadro = new QWidget(pnCampos);
    auto *v = new QVBoxLayout(quadro);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(4);
    v->addWidget(criarTitulo(quadro, titulo, QColor(0, 0, 255), QColor(0, 0, 128), 22, 13));
    auto *g = new QGridLayout;
    g->setContentsMargins(8, 2, 8, 6);
    g->setHorizontalSpacing(8);
    g->setVerticalSpacing(2);
    v->addLayout(g);
    onde->addWidget(quadro);
    return g;
}

void TfrmCadastroBase::rotular(QGridLayout *grade, int linha, int coluna, const QString &rotulo, QWidget *w, int vao)
{
    // Each row of the form takes two rows of the grid, the label above its control: row 1 uses
    // grid rows 2 and 3. vao is the number of columns both span.
    grade->addWidget(new QLabel(rotulo, pnCampos), linha * 2, coluna, 1, vao);
    grade->addWidget(w, linha * 2 + 1, coluna, 1, vao);
}

void TfrmCadastroBase::dica(QWidget *c, const QString &texto) { c->setStatusTip(texto); }

QLineEdit *TfrmCadastroBase::ligarTexto(const QString &coluna, int largura, Caixa caixa, const QString &mascara)
{
    auto *e = new QLineEdit(pnCampos);
    e->setObjectName(QStringLiteral("ed") + coluna);
    // With a mask, largura is not used, as the mask sets the length.
    if (!mascara.isEmpty())
        e->setInputMask(mascara);
    else
        e->setMaxLength(largura);
    if (caixa == Caixa::Maiusculas)
        digitarMaiusculas(e);
    else if (caixa == Caixa::Minusculas)
        digitarMinusculas(e);
    // Columns are kept in upper case because campo and definirValor compare names in upper case.
    // The last argument asks for digits alone when there is a mask.
    ligar(std::make_unique<LigacaoTexto>(coluna.toUpper(), e, !mascara.isEmpty()));
    return e;
}

QLineEdit *TfrmCadastroBase::ligarInteiro(const QString &coluna)
{
    auto *e = new QLineEdit(pnCampos);
    e->setObjectName(QStringLiteral("ed") + coluna);
    // Ten characters hold the largest int, 2147483647; the validator, built without bounds, takes
    // the range of an int.
    e->setMaxLength(10);
    e->setValidator(new QIntValidator(e));
    ligar(std::make_unique<LigacaoInteiro>(coluna.toUpper(), e));
    return e;
}

QLineEdit *TfrmCadastroBase::ligarChave()
{
    auto *e = new QLineEdit(pnCampos);
    e->setObjectName(QStringLiteral("ed") + m_tabela.chave);
    auto l = std::make_unique<LigacaoTexto>(m_tabela.chave, e, false);
    // Set before ligar, which reads it. The key then stays read-only in every state, and
    // ControlarCampos passes over it.
    l->participa = false;
    ligar(std::move(l));
    e->setFocusPolicy(Qt::NoFocus);
    return e;
}

QPlainTextEdit *TfrmCadastroBase::ligarMemo(const QString &coluna, int largura)
{
    auto *e = new QPlainTextEdit(pnCampos);
    e->setObjectName(QStringLiteral("ed") + coluna);
    // Tab leaves the memo as it leaves the other fields, instead of inserting a tab.
    e->setTabChangesFocus(true);
    ligar(std::make_unique<LigacaoMemo>(coluna.toUpper(), e, largura));
    return e;
}

QComboBox *TfrmCadastroBase::ligarCombo(const QString &coluna, const QStringList &valores)
{
    auto *c = new QComboBox(pnCampos);
    c->setObjectName(QStringLiteral("cb") + coluna);
    c->addItems(valores);
    ligar(std::make_unique<LigacaoCombo>(coluna.toUpper(), c));
    return c;
}

QCheckBox *TfrmCadastroBase::ligarMarca(const QString &coluna, const QString &texto, const QString &sim, const QString &nao)
{
    auto *c = new QCheckBox(texto, pnCampos);
    c->setObjectName(QStringLiteral("ck") + coluna);
    ligar(std::make_unique<LigacaoMarca>(coluna.toUpper(), c, sim, nao));
    return c;
}

QGroupBox *TfrmCadastroBase::ligarOpcoes(const QString &coluna, const QString &titulo,
                                         const QList<QPair<QString, QString>> &opcoes)
{
    auto *g = new QGroupBox(titulo, pnCampos);
    g->setObjectName(QStringLiteral("rg") + coluna);
    auto *grupo = new QButtonGroup(g);
    auto *l = new QVBoxLayout(g);
    QStringList valores;
    for (int i = 0; i < opcoes.size(); ++i) {
        auto *r = new QRadioButton(opcoes[i].first, g);
        // The id given here is the position of the value in valores, which LigacaoOpcoes uses to
        // translate both ways.
        grupo->addButton(r, i);
        l->addWidget(r);
        // The focus and the keys go to the radio buttons, not to the group box that ligar watches,
        // so each one needs the filter itself.
        r->installEventFilter(this);
        valores << opcoes[i].second;
    }
    ligar(std::make_unique<LigacaoOpcoes>(coluna.toUpper(), g, grupo, valores));
    return g;
}

// Finds the control bound to a column, whatever the case of the name given. A column without a
// binding gives null, which callers must check.
QWidget *TfrmCadastroBase::campo(const QString &coluna) const
{
    for (const auto &l : m_ligacoes)
        if (l->coluna() == coluna.toUpper())
            return l->controle();
    return nullptr;
}

// ---------------------------------------------------------------------------------------------
// Rows

void TfrmCadastroBase::abrir()
{
    // Each preparation has its own flag, so opening again after a failed read does not install the
    // keys twice.
    if (!m_teclasMontadas)
        montarTeclas();
    if (!m_largurasAplicadas) {
        // Whatever width a register gave its fields, none takes more than its column holds.
        const QHash<QString, int> larguras = m_tabela.largurasDeTexto(m_conexao);
        for (const auto &l : m_ligacoes)
            if (const auto it = larguras.constFind(l->coluna()); it != larguras.constEnd())
                l->limitarLargura(*it);
        // Set after the widths are read: if the read throws, the next opening tries again.
        m_largurasAplicadas = true;
    }
    recarregar({});
}

void TfrmCadastroBase::recarregar(const QVariant &posicionar)
{
    // The list is read before anything else changes, so a failure here leaves the old list and
    // position in place.
    m_chaves = m_tabela.chaves(m_conexao);
    m_aberto = true;
    // The first row is the fallback, used both when no key is asked for and when the key is no
    // longer in the list; -1 stands for an empty list.
    int i = m_chaves.isEmpty() ? -1 : 0;
    if (posicionar.isValid())
        for (int k = 0; k < m_chaves.size(); ++k)
            if (m_chaves[k] == posicionar)
                i = k;
    m_indice = -1;
    // irPara does nothing during an edit, so the state machine must be back to browsing before a
    // reload.
    if (i >= 0)
        irPara(i);
    else
        mostrarLinha({});
    Controlarbotoes();
}

QVariant TfrmCadastroBase::chaveAtual() const
{
    // A new row is not in the list yet; its generated code is in m_edicao.
    if (m_maquina.estado() == EstadoCadastro::Inserindo)
        return m_edicao.value(m_tabela.chave);
    return m_indice >= 0 && m_indice < m_chaves.size() ? m_chaves[m_indice] : QVariant();
}

void TfrmCadastroBase::irPara(int indice)
{
    // Refuses to leave a row being edited and ignores indices outside the list: "previous" on row
    // 0 asks for -1 and nothing happens.
    if (m_maquina.editando() || indice < 0 || indice >= m_chaves.size())
        return;
    m_indice = indice;
    // The list holds keys alone, so the row is read from the database at each move. This copy is
    // also the old row handed to gravarLinha and excluirLinha.
    m_lida = m_tabela.ler(m_conexao, m_chaves[indice]);
    mostrarLinha(m_lida);
}

bool TfrmCadastroBase::localizar(const QVariant &chave)
{
    for (int k = 0; k < m_chaves.size(); ++k)
        if (m_chaves[k] == chave) {
            irPara(k);
            // irPara refuses to move during an edit, so a key that was found still returns false
            // then.
            return !m_maquina.editando();
        }
    return false;
}

void TfrmCadastroBase::mostrarLinha(const QVariantHash &l)
{
    // A column absent from the row gives an invalid value and shows as empty, so an empty hash
    // clears the form. linhaMostrada comes last and finds the fields already filled.
    for (const auto &lig : m_ligacoes)
        lig->mostrar(l.value(lig->coluna()));
    linhaMostrada();
}

QVariantHash TfrmCadastroBase::linha() const
{
    // Builds the row in layers: the row as read (nothing for a new one), then the values set by
    // code in m_edicao, then what the controls hold. Columns without a control thus keep their
    // stored value, and for a bound column the control wins.
    QVariantHash l = m_maquina.estado() == EstadoCadastro::Inserindo ? QVariantHash() : m_lida;
    for (auto it = m_edicao.cbegin(); it != m_edicao.cend(); ++it)
        l.insert(it.key(), it.value());
    for (const auto &lig : m_ligacoes)
        if (lig->coluna() != m_tabela.chave)
            l.insert(lig->coluna(), lig->valor());
    // The key is not taken from its control: a new row gets the one in m_edicao, while a changed
    // row keeps the one in m_lida.
    if (m_maquina.estado() == EstadoCadastro::Inserindo)
        l.insert(m_tabela.chave, m_edicao.value(m_tabela.chave));
    return l;
}

void TfrmCadastroBase::definirValor(const QString &coluna, const QVariant &v)
{
    const QString c = coluna.toUpper();
    // A column without a control reaches linha through m_edicao; a bound one is also shown,
    // because linha takes the control's value in the end.
    m_edicao.insert(c, v);
    for (const auto &lig : m_ligacoes)
        if (lig->coluna() == c)
            lig->mostrar(v);
}

// ---------------------------------------------------------------------------------------------
// State

void TfrmCadastroBase::Controlarbotoes()
{
    const BotoesCadastro b = m_maquina.botoes();
    btNovo->setEnabled(b.novo);
    btAlterar->setEnabled(b.alterar);
    btexcluir->setEnabled(b.excluir);
    btGravar->setEnabled(b.gravar);
    btCancelar->setEnabled(b.cancelar);
    btFechar->setEnabled(b.fechar);
    btNavegador->setEnabled(b.navegador);
    // Extra buttons follow the navigator and those in m_extrasEdicao follow "Gravar", so the two
    // groups need no rules of their own.
    for (QAbstractButton *extra : m_extras)
        extra->setEnabled(b.navegador);
    for (QAbstractButton *extra : m_extrasEdicao)
        extra->setEnabled(b.gravar);
}

void TfrmCadastroBase::ControlarCampos()
{
    const bool editavel = m_maquina.camposEditaveis();
    // Bindings with participa false keep the read-only state that ligar gave them.
    for (const auto &l : m_ligacoes)
        if (l->participa)
            l->definirSomenteLeitura(!editavel);
}

void TfrmCadastroBase::focarPrimeiro()
{
    if (m_primeiro)
        m_primeiro->setFocus(Qt::OtherFocusReason);
}

// Hook to fill a new row. It runs after the code is generated and before the row is shown; the
// base adds nothing.
void TfrmCadastroBase::valoresPadrao(QVariantHash &) {}

// The base accepts any row. An override returns the message and the column at fault, which
// CriticarCadastro uses to place the focus.
std::optional<FalhaCadastro> TfrmCadastroBase::validar(const QVariantHash &) const { return std::nullopt; }

bool TfrmCadastroBase::confirmarExclusao()
{
    return MostrarMensagem(QStringLiteral("Excluir registro?"), {}, {}, TipoMensagem::Pergunta, BotaoPadrao::Sim) == mrSim;
}

// Saves with the table's generic statements and returns the key of the saved row. Here antiga just
// tells a change from an insert; an override can compare it with the stored row and throw
// ErroRegistroAlterado.
QVariant TfrmCadastroBase::gravarLinha(const std::optional<QVariantHash> &antiga, const QVariantHash &nova)
{
    if (!antiga)
        return m_tabela.inserir(m_conexao, nova);
    // A change relies on m_indice pointing at the edited row; btAlterarClick refuses to start
    // without one, and irPara does not move it during the edit.
    const QVariant chave = m_chaves[m_indice];
    m_tabela.alterar(m_conexao, chave, nova);
    return chave;
}

void TfrmCadastroBase::excluirLinha(const QVariantHash &) { m_tabela.excluir(m_conexao, m_chaves[m_indice]); }

void TfrmCadastroBase::falhaAoGravar(const std::exception &e)
{
    avisarErro(QStringLiteral("Não foi possível gravar o registro"), e);
}

bool TfrmCadastroBase::CriticarCadastro()
{
    // The check comes before the question, so the user is not asked to confirm a row that will be
    // refused.
    if (const auto falha = validar(linha())) {
        MostrarMensagem(falha->linha1, falha->linha2, {}, TipoMensagem::Informacao, BotaoPadrao::Sim);
        // A failure may name a column that has no control; the message is then shown without
        // moving the focus.
        if (QWidget *c = campo(falha->coluna))
            c->setFocus(Qt::OtherFocusReason);
        return false;
    }
    if (MostrarMensagem(QStringLiteral("Confirma as informações?"), {}, {}, TipoMensagem::Pergunta, BotaoPadrao::Sim)
        == mrNao) {
        focarPrimeiro();
        return false;
    }
    return true;
}

void TfrmCadastroBase::btNovoClick()
{
    if (!m_aberto || m_maquina.editando())
        return;
    QVariantHash nova;
    // A table without a counter starts a new row with no key.
    if (!m_tabela.contador.isEmpty()) {
        try {
            // The code is spent even when the row is abandoned.
            nova.insert(m_tabela.chave, gerarCodigo(m_conexao, m_tabela.contador, m_tabela.larguraChave));
        } catch (const std::exception &e) {
            avisarErro(QStringLiteral("Não foi possível gerar o código do novo registro"), e);
            // Nothing has changed up to here, so the window goes on browsing the same row.
            return;
        }
    }
    valoresPadrao(nova);
    // The new row is in m_edicao before the state changes, because chaveAtual and linha look for
    // the key there once the state is inserting. It is shown after the change, so linhaMostrada
    // already sees that state.
    m_edicao = nova;
    m_maquina.novo();
    mostrarLinha(nova);
    Controlarbotoes();
    ControlarCampos();
    focarPrimeiro();
}

void TfrmCadastroBase::btAlterarClick()
{
    if (!m_aberto || m_maquina.editando() || m_indice < 0)
        return;
    // Starts with no values set by code; the controls already show m_lida, the row being changed.
    m_edicao.clear();
    m_maquina.alterar();
    Controlarbotoes();
    ControlarCampos();
    focarPrimeiro();
}

void TfrmCadastroBase::btexcluirClick()
{
    if (!m_aberto || m_maquina.editando() || m_indice < 0)
        return;
    if (!confirmarExclusao())
        return;
    try {
        excluirLinha(m_lida);
    } catch (const ErroRegistroAlterado &) {
        MostrarMensagem(MensagemRegistroAlterado, {}, {}, TipoMensagem::Informacao, BotaoPadrao::Sim);
        // A copy is needed: recarregar replaces m_chaves, and a reference into the old list would
        // not outlive that.
        const QVariant chave = m_chaves[m_indice];
        recarregar(chave);
        return;
    } catch (const std::exception &e) {
        avisarErro(QStringLiteral("Não foi possível excluir o registro"), e);
        return;
    }
    const int antes = m_indice;
    recarregar({});
    // Lands on the row that took the deleted one's place. Deleting index 4 of 10 leaves 9 rows and
    // goes to 4, the former 5; deleting index 9 goes to 8. An emptied list gives -1, which irPara
    // ignores.
    irPara(std::min(antes, totalLinhas() - 1));
}

void TfrmCadastroBase::btGravarClick()
{
    if (!m_maquina.editando())
        return;
    if (!CriticarCadastro())
        return;
    // The row is gathered once, and the same copy is used for the comparison below and for the
    // save.
    const QVariantHash l = linha();
    // A change that leaves the row where it stands in the register's order keeps the list: only
    // the saved row is read again (a large table's list is not read whole after each save).
    bool mesmaPosicao = m_aposGravar == AposGravar::MesmaLinha && m_maquina.estado() == EstadoCadastro::Alterando;
    // Each term of the order must be a plain column with an unchanged value. A term such as "NOME
    // DESC" does not match the pattern and counts as moved; the key is skipped in the comparison.
    // The test comes before the save, while m_lida still holds the old values.
    for (const QString &parte : m_tabela.ordem.split(u',', Qt::SkipEmptyParts)) {
        const QString coluna = parte.trimmed().toUpper();
        static const QRegularExpression nomeDeColuna(QStringLiteral("^[A-Z_][A-Z0-9_]*$"));
        if (!nomeDeColuna.match(coluna).hasMatch()
            || (coluna != m_tabela.chave && !mesmoValor(m_lida.value(coluna), l.value(coluna))))
            mesmaPosicao = false;
    }
    QVariant chave;
    retirarAviso(Ebar);
    try {
        if (m_maquina.estado() == EstadoCadastro::Inserindo)
            chave = gravarLinha(std::nullopt, l);
        else
            chave = gravarLinha(m_lida, l);
    } catch (const ErroRegistroAlterado &) {
        // Changed or removed on another workstation: nothing was written, the typing stays.
        MostrarMensagem(MensagemRegistroAlterado, {}, {}, TipoMensagem::Informacao, BotaoPadrao::Sim);
        return;
    } catch (const std::exception &e) {
        // Nothing is lost: the window stays in editing with what was typed.
        falhaAoGravar(e);
        return;
    }
    // Read before gravou ends the edit and the state is lost. An insert gives -1, as it has no old
    // place in the list.
    const int indiceAntigo = m_maquina.estado() == EstadoCadastro::Alterando ? m_indice : -1;
    // Must come before the moves below, since irPara ignores calls made while editing.
    m_maquina.gravou();
    m_edicao.clear();
    Controlarbotoes();
    ControlarCampos();
    // Three ways to show the result, cheapest first: read the row again in its place, move its key
    // within the list, or read the whole list. Registers that do not stay on the saved row go
    // straight to the last, with no key, and show the first row.
    if (mesmaPosicao && chave == m_chaves.value(m_indice))
        irPara(m_indice);
    else if (m_aposGravar != AposGravar::MesmaLinha || !reposicionar(chave, indiceAntigo))
        recarregar(m_aposGravar == AposGravar::MesmaLinha ? chave : QVariant());
    avisarNaBarra(Ebar, QStringLiteral("Registro gravado"));
}

// Finds the saved row's new place without reading the whole list. Returning false means "read it
// all", and the list, index and row are then untouched.
bool TfrmCadastroBase::reposicionar(const QVariant &chave, int indiceAntigo)
{
    // A filtered list may lose the row; an order that is not plain columns can't be compared.
    if (!m_tabela.filtro.isEmpty() || m_tabela.ordem.isEmpty())
        return false;
    static const QRegularExpression nomeDeColuna(QStringLiteral("^[A-Z_][A-Z0-9_]*$"));
    QStringList colunas;
    for (const QString &parte : m_tabela.ordem.split(u',', Qt::SkipEmptyParts)) {
        const QString coluna = parte.trimmed().toUpper();
        if (!nomeDeColuna.match(coluna).hasMatch())
            return false;
        colunas << coluna;
    }
    try {
        // The row is read back, so the comparison uses the values as the database stored them.
        const QVariantHash gravada = m_tabela.ler(m_conexao, chave);
        if (gravada.isEmpty())
            return false;
        // "The row at :K__ comes before the saved one" in the database's own order (its
        // collation, nulls first), one column after the other.
        QString antes;
        // Goes from the last column to the first, wrapping each step around the previous one. For
        // "DESCRICAO, COD" the result is ((DESCRICAO IS NULL OR DESCRICAO < :V0) OR (DESCRICAO =
        // :V0 AND (COD IS NULL OR COD < :V1))).
        for (int i = colunas.size() - 1; i >= 0; --i) {
            const QVariant v = colunas[i] == m_tabela.chave ? chave : gravada.value(colunas[i]);
            // A comparison with null is neither true nor false in SQL, so a null in an order
            // column is left to the full read.
            if (!v.isValid() || v.isNull())
                return false;
            const QString menor = QStringLiteral("(%1 IS NULL OR %1 < :V%2)").arg(colunas[i]).arg(i);
            antes = antes.isEmpty() ? menor : QStringLiteral("(%1 OR (%2 = :V%3 AND %4))").arg(menor, colunas[i]).arg(i).arg(antes);
        }
        // Works on a copy without the row's old place; an insert has none to remove.
        QVariantList chaves = m_chaves;
        if (indiceAntigo >= 0 && indiceAntigo < chaves.size() && chaves[indiceAntigo] == chave)
            chaves.removeAt(indiceAntigo);
        fb::Transacao t(m_conexao, fb::OpcoesTransacao::leitura());
        // Rows added or removed elsewhere since the list was read: read it again.
        {
            // The saved row is in the table but not in the copy, hence the one extra. Changing a
            // row in a list of 100 leaves 99 keys against a count of 100; inserting one gives 100
            // against 101.
            fb::Comando total(t, QStringLiteral("SELECT COUNT(*) FROM %1").arg(m_tabela.tabela));
            if (!total.executarUmaLinha() || total.campo(0).inteiro() != chaves.size() + 1)
                return false;
        }
        fb::Comando c(t, QStringLiteral("SELECT CASE WHEN %1 THEN 1 ELSE 0 END FROM %2 WHERE %3 = :K__")
                             .arg(antes, m_tabela.tabela, m_tabela.chave));
        // The saved row's values are set once; the loop changes K__ alone.
        for (int i = 0; i < colunas.size(); ++i)
            c.definir(QStringLiteral("V%1").arg(i), colunas[i] == m_tabela.chave ? chave : gravada.value(colunas[i]));
        // Binary search over the keys held: the first one that does not come before the row.
        qsizetype de = 0, ate = chaves.size();
        // Keys before de come before the saved row and keys from ate on do not, so de is the place
        // to insert when they meet. A list of 1000 keys takes about ten of these reads.
        while (de < ate) {
            const qsizetype meio = de + (ate - de) / 2;
            c.definir(QStringLiteral("K__"), chaves[meio]);
            // A key removed elsewhere: the list is stale, read it again.
            if (!c.executarUmaLinha())
                return false;
            const bool vemAntes = c.campo(0).inteiro() == 1;
            // The same command runs again with the next key, so its cursor is closed first.
            c.fecharCursor();
            if (vemAntes)
                de = meio + 1;
            else
                ate = meio;
        }
        t.commit();
        chaves.insert(de, chave);
        // The members change after the last database call, so a failure before this point leaves
        // the window as it was.
        m_chaves = std::move(chaves);
        m_indice = static_cast<int>(de);
        m_lida = gravada;
        mostrarLinha(m_lida);
        Controlarbotoes();
        return true;
    } catch (const std::exception &) {
        // The full read that follows tells the shop whatever is wrong with the database.
        return false;
    }
}

void TfrmCadastroBase::btCancelarClick()
{
    if (!m_maquina.editando())
        return;
    // Whatever answer is not a yes keeps the edit going.
    if (MostrarMensagem(QStringLiteral("Abandonar alterações?"), {}, {}, TipoMensagem::Pergunta, BotaoPadrao::Sim) != mrSim)
        return;
    abandonarEdicao();
}

void TfrmCadastroBase::abandonarEdicao()
{
    if (!m_maquina.cancelou())
        return;
    m_edicao.clear();
    // Starting a new row leaves m_indice and m_lida alone, so giving it up returns to the row that
    // was on screen before. With no row, the form is cleared.
    mostrarLinha(m_indice >= 0 ? m_lida : QVariantHash());
    Controlarbotoes();
    focarPrimeiro();
    ControlarCampos();
}

void TfrmCadastroBase::btFecharClick() { close(); }

// Closing during an edit is refused with a notice in the bar, and the focus goes back to the first
// field.
void TfrmCadastroBase::closeEvent(QCloseEvent *e)
{
    if (m_maquina.editando()) {
        e->ignore();
        avisarNaBarra(Ebar, TextoFecharEditando);
        focarPrimeiro();
        return;
    }
    // QDialog::closeEvent calls reject on a visible dialog, so an accepted close also passes the
    // test there.
    QDialog::closeEvent(e);
}

void TfrmCadastroBase::reject()
{
    // Esc and the close box act only while "Fechar" is enabled.
    if (btFechar->isEnabled()) {
        QDialog::reject();
        return;
    }
    avisarNaBarra(Ebar, TextoFecharEditando);
    focarPrimeiro();
}

// ---------------------------------------------------------------------------------------------
// Keys and focus

void TfrmCadastroBase::montarTeclas()
{
    m_teclasMontadas = true;
    enterAvanca(this);
    // The form filters its own events too, which catches keys that reach it when no bound control
    // handles them.
    installEventFilter(this);
}

void TfrmCadastroBase::showEvent(QShowEvent *e)
{
    // Comes first, before the fields are ordered by their positions and the table is read.
    QDialog::showEvent(e);
    if (!m_ordemDosCampos) {
        // Enter and Tab follow the eye once the fields have their places.
        m_ordemDosCampos = true;
        ordenarFocoPelaPosicao(this);
    }
    // Opens once. After a failure m_aberto stays false, so the next show tries again, and until
    // then "Novo", "Alterar" and "Excluir" do nothing.
    if (!m_aberto) {
        try {
            abrir();
        } catch (const std::exception &erro) {
            avisarErro(QStringLiteral("Não foi possível abrir o cadastro"), erro);
        }
    }
}

bool TfrmCadastroBase::tratarTecla(int tecla)
{
    // A register's own keys come first, so they can replace a standard one.
    if (const auto it = m_teclasProprias.constFind(tecla); it != m_teclasProprias.cend()) {
        (*it)();
        return true;
    }
    const auto b = MaquinaCadastro::botaoDaTecla(tecla);
    if (!b)
        return false;
    // The array is indexed by the value botaoDaTecla returns, so its order must match that
    // enumeration; a button added to one must be added to the other.
    QPushButton *botoes[] = {btNovo, btAlterar, btexcluir, btGravar, btCancelar, btFechar};
    QPushButton *alvo = botoes[static_cast<int>(*b)];
    // Esc during an edit offers to abandon it ("Cancelar" asks first); otherwise it closes.
    if (tecla == Qt::Key_Escape && !alvo->isEnabled())
        alvo = btCancelar;
    // The key is consumed even when its button is disabled, so it does not go on to the control or
    // the dialog. Going through click keeps a key and its button doing the same thing.
    if (alvo->isEnabled())
        alvo->click();
    return true;
}

bool TfrmCadastroBase::eventFilter(QObject *objeto, QEvent *evento)
{
    if (evento->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(evento);
        // Enter on a check box or a radio choice moves on too (the edits do it through enterAvanca).
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && !(k->modifiers() & ~Qt::KeypadModifier)
            && (qobject_cast<QCheckBox *>(objeto) || qobject_cast<QRadioButton *>(objeto))) {
            focarProximo(static_cast<QWidget *>(objeto));
            return true;
        }
        // Keys with Shift, Ctrl or Alt stay with the control. Esc is taken here, before QDialog
        // would turn it into reject.
        if (k->modifiers() == Qt::NoModifier && tratarTecla(k->key()))
            return true;
    } else if (evento->type() == QEvent::FocusIn) {
        // The hint is the control's status tip, as set by dica; controls without one leave the
        // label alone both on entry and on exit.
        if (auto *w = qobject_cast<QWidget *>(objeto); w && !w->statusTip().isEmpty())
            lbDica->setText(w->statusTip());
    } else if (evento->type() == QEvent::FocusOut) {
        if (auto *w = qobject_cast<QWidget *>(objeto); w && !w->statusTip().isEmpty())
            lbDica->clear();
    }
    return QDialog::eventFilter(objeto, evento);
}
