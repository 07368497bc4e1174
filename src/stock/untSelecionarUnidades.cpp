/*
 * Holds three dialogs for units and prices. In the unit dialog, preparar stores an item's data,
 * showEvent puts the stored relation and quantity into the controls, and btOkClick checks the
 * answers before closing, after which the caller reads them through the getters. The relation type
 * lives in m_tipo, which both preparar and the relation list write, and the unit cost is worked
 * out again whenever the type or the quantity changes. The other two are a help text on the
 * relation types and a read-only price window, filled by carregar and read back by caption through
 * valor.
 */
#include "stock/untSelecionarUnidades.h"

#include "masterdata/regras/Produtos.h"
#include "platform/FormatoBR.h"
#include "shell/Controles.h"
#include "shell/untGradientGauge.h"
#include "shell/untMenu.h"
#include "shell/untRotinas.h"
#include "stock/regras/Estoque.h"
#include "stock/regras/PrecoImportacao.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

// These start null. The help button tests frmAjuda1 before using it and makes a temporary window
// when there is none.
TfrmSelecionarUnidades *frmSelecionarUnidades = nullptr;
TfrmAjuda1 *frmAjuda1 = nullptr;
TfrmPesqPreco *frmPesqPreco = nullptr;

namespace {

QString duasCasas(const Decimal &v) { return formatarN(v, 0, 2).trimmed(); }

} // namespace

TfrmSelecionarUnidades::TfrmSelecionarUnidades(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSelecionarUnidades"));
    setWindowTitle(QStringLiteral("Corvantel - Selecionar Unidade"));
    auto *v = new QVBoxLayout(this);
    v->addWidget(criarTitulo(this, QStringLiteral("Entrada no estoque"), QColor(0, 0, 255), QColor(0, 0, 128)));

    auto *info = new QGroupBox(QStringLiteral("Informações do Item"), this);
    auto *il = new QGridLayout(info);
    edDescricao = campoDeFormulario(info, false);
    edQuantidade = campoDeFormulario(info, false);
    edTotal = campoDeFormulario(info, false);
    il->addWidget(new QLabel(QStringLiteral("Descrição"), info), 0, 0);
    il->addWidget(edDescricao, 1, 0, 1, 2);
    il->addWidget(new QLabel(QStringLiteral("Quantidade"), info), 2, 0);
    il->addWidget(edQuantidade, 3, 0);
    il->addWidget(new QLabel(QStringLiteral("Total do Item"), info), 2, 1);
    il->addWidget(edTotal, 3, 1);
    v->addWidget(info);

    auto *g = new QGridLayout;
    auto lista = [this](const QStringList &itens) {
        auto *c = new QComboBox(this);
        c->addItems(itens);
        // Adding items to an empty list selects the first one. Going back to -1 makes the user
        // choose, and btOkClick takes a negative index as "not answered".
        c->setCurrentIndex(-1);
        c->installEventFilter(this);
        // Connected after the items are in and the index is reset: those steps also emit the
        // signal, and sufixo uses cbVenda and edQnt, which do not exist yet while the first lists
        // are being built.
        connect(c, &QComboBox::currentIndexChanged, this, [this] { sufixo(); });
        return c;
    };
    cbEntrada = lista(nomesUnidades());
    cbTributacao = lista(nomesUnidades());
    cbVenda = lista(nomesUnidades());
    cbRelacao = lista({QStringLiteral("1 - 1 PARA 1"), QStringLiteral("2 - 1 PARA N"), QStringLiteral("3 - N PARA 1")});
    connect(cbRelacao, &QComboBox::currentIndexChanged, this, [this](int i) {
        // The type is the first character of the item text, so "2 - 1 PARA N" gives 2 and no
        // selection gives 0. The texts must go on starting with a single digit, in the order 1, 2,
        // 3, because showEvent turns the type back into an index by subtracting one.
        m_tipo = i < 0 ? 0 : cbRelacao->itemText(i).left(1).toInt();
        mostrarCusto();
    });
    edQnt = new QDoubleSpinBox(this);
    // Fixes the comma as decimal separator whatever the system's locale is.
    edQnt->setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
    // Sale units hold a movement's three places (grams of a weighed product).
    edQnt->setDecimals(Estoque::CasasQuantidade);
    // Negative quantities cannot be typed. Zero can, as the "not filled in" state, and btOkClick
    // refuses it.
    edQnt->setRange(0, 99999999.999);
    edQnt->setButtonSymbols(QAbstractSpinBox::NoButtons);
    edQnt->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    edQnt->installEventFilter(this);
    connect(edQnt, &QDoubleSpinBox::valueChanged, this, [this] { mostrarCusto(); });
    lbXmlEntrada = new QLabel(this);
    lbXmlTributacao = new QLabel(this);
    lbCusto = new QLabel(this);
    g->addWidget(new QLabel(QStringLiteral("Unidade de entrada"), this), 0, 0);
    g->addWidget(cbEntrada, 1, 0);
    g->addWidget(lbXmlEntrada, 2, 0);
    g->addWidget(new QLabel(QStringLiteral("Unidade de Tributação"), this), 0, 1);
    g->addWidget(cbTributacao, 1, 1);
    g->addWidget(lbXmlTributacao, 2, 1);
    g->addWidget(new QLabel(QStringLiteral("Tipo de relação"), this), 3, 0);
    g->addWidget(cbRelacao, 4, 0);
    g->addWidget(new QLabel(QStringLiteral("Unidade de venda"), this), 3, 1);
    g->addWidget(cbVenda, 4, 1);
    g->addWidget(new QLabel(QStringLiteral("Quantidade"), this), 5, 0);
    g->addWidget(edQnt, 6, 0);
    g->addWidget(lbCusto, 6, 1);
    v->addLayout(g);

    auto *b = new QHBoxLayout;
    b->addWidget(new QLabel(QStringLiteral("F2 - Quantidade"), this));
    b->addStretch(1);
    btAjuda = new QPushButton(QStringLiteral("?"), this);
    btOk = new QPushButton(QStringLiteral("Ok"), this);
    btCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    for (QPushButton *p : {btAjuda, btOk, btCancelar}) {
        // QDialog makes its buttons auto-default, so an Enter that reaches the dialog could press
        // one of them. Here Enter has to move between the fields instead.
        p->setAutoDefault(false);
        b->addWidget(p);
    }
    btAjuda->setMaximumWidth(30);
    v->addLayout(b);
    // Enter walks the lists in reading order, then the quantity, then "Ok".
    setTabOrder(cbEntrada, cbTributacao);
    setTabOrder(cbTributacao, cbRelacao);
    setTabOrder(cbRelacao, cbVenda);
    setTabOrder(cbVenda, edQnt);
    setTabOrder(edQnt, btOk);
    setTabOrder(btOk, btCancelar);
    setTabOrder(btCancelar, btAjuda);
    connect(btOk, &QPushButton::clicked, this, &TfrmSelecionarUnidades::btOkClick);
    // Cancelar ends with 2, Ok with 1, and closing with Esc gives QDialog's own 0, so a caller
    // testing for acceptance must compare with 1 and not just with non-zero.
    connect(btCancelar, &QPushButton::clicked, this, [this] { done(2); });
    connect(btAjuda, &QPushButton::clicked, this, [this] {
        if (frmAjuda1) {
            ExibirModal(*frmAjuda1);
        } else {
            TfrmAjuda1 ajuda(this);
            ExibirModal(ajuda);
        }
    });
    // These fields only display the item. Without focus they stay out of the Tab and Enter walk.
    for (QLineEdit *e : {edDescricao, edQuantidade, edTotal})
        e->setFocusPolicy(Qt::NoFocus);
    resize(520, 330);
}

// Must run before the dialog is shown. The relation list and the quantity box are not touched
// here: the type and the starting quantity wait in m_tipo and m_quantidadeInicial until showEvent
// applies them. With tipoDoItem 2 and a quantity of 12, the dialog opens on "2 - 1 PARA N" with
// 12; with tipoDoItem 0 it opens on the previous type with a quantity of zero.
void TfrmSelecionarUnidades::preparar(const QString &descricao, Decimal quantidade, const QString &unidadeTributadaXml,
                                      const QString &unidadeEntradaXml, Decimal total, const QString &entrada,
                                      const QString &tributacao, const QString &venda, int tipoDoItem,
                                      std::optional<Decimal> quantidadeDoItem)
{
    // An item answered before opens as it was answered; any other keeps the last relation type.
    m_quantidadeInicial = Decimal();
    if (tipoDoItem >= 1 && tipoDoItem <= 3) {
        m_tipo = tipoDoItem;
        m_quantidadeInicial = quantidadeDoItem.value_or(Decimal());
    }
    edDescricao->setText(descricao);
    edDescricao->setCursorPosition(0);
    edQuantidade->setText(numeroBRAte(quantidade, 4) + u' ' + unidadeTributadaXml); // 1,244 kg as the note has it
    m_total = total;
    edTotal->setText(duasCasas(total));
    // An empty row value keeps the list's last choice; one not in the list clears it.
    for (const auto &[lista, valor] : {std::pair{cbEntrada, &entrada}, {cbTributacao, &tributacao}, {cbVenda, &venda}})
        if (!valor->trimmed().isEmpty())
            lista->setCurrentIndex(lista->findText(valor->trimmed()));
    lbXmlEntrada->setText(QStringLiteral("No XML: ") + unidadeEntradaXml);
    lbXmlTributacao->setText(QStringLiteral("No XML: ") + unidadeTributadaXml);
    // Called directly because a list whose index does not change emits no signal.
    sufixo();
}

// The box holds a double. Converting it back with the same number of places as the box lets the
// checks and the cost work on the decimal number the user sees.
Decimal TfrmSelecionarUnidades::quantidade() const { return Decimal::deDouble(edQnt->value(), Estoque::CasasQuantidade); }

// The suffix shows which unit is being counted: with UN chosen for sale, 12 reads "12,000 UN".
void TfrmSelecionarUnidades::sufixo() { edQnt->setSuffix(u' ' + cbVenda->currentText()); }

// Unit cost is the item's total divided by the quantity of sale units; the relation type does not
// enter the sum, it only has to be chosen. A total of 100,00 over 12 units gives 8,3333. The early
// return also avoids a division by zero, and it leaves m_ultimoCusto as it was.
void TfrmSelecionarUnidades::mostrarCusto()
{
    const Decimal q = quantidade();
    if (m_tipo == 0 || q.zero()) {
        lbCusto->clear();
        return;
    }
    // The cost as it is written: four places, a cost below a cent shown whole.
    const estoque::Razao custo = estoque::Razao(m_total) / estoque::Razao(q);
    // The quotient is rounded once, here, with ties going to the even digit: 1,00 over 800 is
    // 0,00125 and becomes 0,0012, while 3,00 over 800 is 0,00375 and becomes 0,0038.
    m_ultimoCusto = numeroBRAte(custo.arredondado(4, Arredondamento::MeioParaPar), 4);
    lbCusto->setText(QStringLiteral("Custo unitário: ") + m_ultimoCusto);
}

void TfrmSelecionarUnidades::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // Selecting the index runs the list's handler, which writes m_tipo. The copy makes sure the
    // prepared type is what remains. Type 0 gives index -1, that is, no selection.
    const int tipo = m_tipo;
    cbRelacao->setCurrentIndex(tipo - 1);
    m_tipo = tipo;
    edQnt->setValue(m_quantidadeInicial.paraDouble());
    // Needed even though setValue can trigger the same calculation: when the new quantity equals
    // the old one no signal comes, and the label would still show the cost from the previous
    // item's total.
    mostrarCusto();
    cbEntrada->setFocus();
}

void TfrmSelecionarUnidades::btOkClick()
{
    // The rows follow the order in which Enter walks the fields, so the first message concerns the
    // earliest gap. All conditions are worked out before any message appears. The relation is
    // judged by m_tipo and not by the list's index, and the quantity must be above zero, so 0,001
    // is the smallest accepted.
    struct Verificacao {
        bool falhou;
        QWidget *campo;
        QString linha1, linha2;
    } verificacoes[] = {
        {cbEntrada->currentIndex() < 0, cbEntrada, QStringLiteral("Escolha a unidade de entrada"), {}},
        {cbTributacao->currentIndex() < 0, cbTributacao, QStringLiteral("Escolha a unidade de tributação"), {}},
        {m_tipo == 0, cbRelacao, QStringLiteral("Escolha o tipo de relação entre as unidades de tributação e venda"), {}},
        {cbVenda->currentIndex() < 0, cbVenda, QStringLiteral("Escolha a unidade de venda"), {}},
        {!(quantidade() > Decimal()), edQnt, QString(),
         QStringLiteral("Informe a quantidade na unidade tributária que forma a unidde de venda")},
    };
    for (const Verificacao &v : verificacoes)
        if (v.falhou) {
            MostrarMensagem(v.linha1, v.linha2, {}, TipoMensagem::Informacao);
            // Focus goes to the field at fault once the message has been shown.
            v.campo->setFocus();
            return;
        }
    done(1);
}

bool TfrmSelecionarUnidades::eventFilter(QObject *objeto, QEvent *evento)
{
    if (evento->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(evento);
        // Enter on the numeric keypad carries KeypadModifier, so that one is tolerated; with
        // Shift, Ctrl or Alt the key goes on to the normal handling.
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && !(k->modifiers() & ~Qt::KeypadModifier)) {
            focarProximo(static_cast<QWidget *>(objeto));
            // Returning true consumes the key, so neither the field nor the dialog acts on it
            // after the focus has moved. The cast above holds because the filter is installed on
            // widgets alone: the four lists and the quantity box.
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

// Help -------------------------------------------------------------------------------------------

QString TfrmAjuda1::textoAjuda()
{
    // Each row is a title and up to four text lines; a shorter row is filled with nullptr, which
    // ends the inner loop. A longer explanation needs both the array width and the loop limit
    // raised.
    const char *const blocos[][5] = {
        {"1 PARA 1", "As unidades são iguais ou cada unidade de tributação ", "contém uma unidade de comercialização.",
         nullptr, nullptr},
        {"1 PARA N", "A unidade tributada contém várias unidads de venda.",
         "Exemplo: Uma mercadoria que é tributada na caixa ", "com 12 unidades, porém e vendida no varejo por ",
         "unidade."},
        {"N PARA 1", "São necessárias várias unidade tributadas para formar ", "uma unidade de venda.",
         "Exemplo: Uma mercadoria que é tributada por KG e ", "comercializada em pacotes de 5kg."},
    };
    QStringList linhas;
    for (const auto &bloco : blocos) {
        // Two blank lines, the title and another blank line open each block, so the three blocks
        // give 6, 8 and 8 lines, 22 in all.
        linhas << QString() << QString() << QString::fromUtf8(bloco[0]) << QString();
        for (int i = 1; i < 5 && bloco[i]; ++i)
            linhas << QString::fromUtf8(bloco[i]);
    }
    return linhas.join(u'\n');
}

TfrmAjuda1::TfrmAjuda1(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAjuda1"));
    setWindowTitle(QStringLiteral("Corvantel - Ajuda"));
    auto *v = new QVBoxLayout(this);
    auto *topo = new QHBoxLayout;
    auto *figura = new QLabel(this);
    figura->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(48, 48));
    topo->addWidget(figura);
    auto *titulos = new QVBoxLayout;
    for (const char *t : {"Relação entre as unidades de tributação ", "e a unidade de comercialização "}) {
        auto *l = new QLabel(QString::fromUtf8(t), this);
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        titulos->addWidget(l);
    }
    topo->addLayout(titulos, 1);
    v->addLayout(topo);
    auto *texto = new QPlainTextEdit(textoAjuda(), this);
    texto->setObjectName(QStringLiteral("mmAjuda"));
    texto->setReadOnly(true);
    // The palette is changed on a copy and has to be set back to take effect.
    QPalette p = texto->palette();
    p.setColor(QPalette::Base, Cores::infoTip());
    texto->setPalette(p);
    v->addWidget(texto, 1);
    auto *fechar = new QPushButton(QStringLiteral("Fechar"), this);
    fechar->setDefault(true);
    connect(fechar, &QPushButton::clicked, this, &QDialog::reject);
    v->addWidget(fechar, 0, Qt::AlignRight);
    resize(420, 420);
}

// Price look-up ----------------------------------------------------------------------------------

TfrmPesqPreco::TfrmPesqPreco(fb::Conexao &conexao, QWidget *parent) : QDialog(parent), m_conexao(conexao)
{
    setObjectName(QStringLiteral("frmPesqPreco"));
    setWindowTitle(QStringLiteral("Tarqo - Consulta de Preços"));
    auto *v = new QVBoxLayout(this);
    v->addWidget(criarTitulo(this, QStringLiteral("Detalhes do produto"), QColor(0, 0, 255), QColor(0, 0, 128)));
    auto *g = new QGridLayout;
    // The order is a contract with carregar, which fills the fields by position: each caption
    // needs its entry in valores at the same place, or the loop there would read the wrong text or
    // run past the array. "Estoque" must stay last because the stock is written to the last field.
    // The captions are also the keys that valor searches for.
    const char *const rotulos[] = {"Descrição",          "CUSTO: R$",        "MARGEM:",
                                   "PREÇO DE VENDA: R$", "Unidade de Entrada", "Relação",
                                   "Unidade de Venda",   "Código de Barras", "Estoque"};
    int linha = 0;
    for (const char *r : rotulos) {
        QLineEdit *e = campoDeFormulario(this, false);
        e->setFocusPolicy(Qt::NoFocus);
        g->addWidget(new QLabel(QString::fromUtf8(r), this), linha, 0);
        g->addWidget(e, linha++, 1);
        m_campos.append({QString::fromUtf8(r), e});
    }
    v->addLayout(g);
    // Esc needs no code of its own: QDialog answers it with reject, the same slot this button
    // calls.
    auto *fechar = new QPushButton(QStringLiteral("Fechar [ESC]"), this);
    fechar->setAutoDefault(false);
    connect(fechar, &QPushButton::clicked, this, &QDialog::reject);
    v->addWidget(fechar, 0, Qt::AlignRight);
    resize(460, 330);
}

bool TfrmPesqPreco::carregar(const QString &cod)
{
    fb::Transacao t(m_conexao, fb::OpcoesTransacao::leitura());
    fb::Comando q(t, QStringLiteral("SELECT COD, DESCRICAO, CUSTO, MARGEM, PRECO, UNIDADE_C, QEMBALAGEM, UNIDADE, BARRAS "
                                    "FROM TBPRODUTOS WHERE COD = :VALOR"));
    q.definir(QStringLiteral("VALOR"), cod);
    // When no product has this code, the fields keep what they showed before, so the caller must
    // look at the result before trusting them.
    if (!q.executarUmaLinha()) {
        t.commit();
        return false;
    }
    // The code as stored, without padding, is what the stock look-up below uses, not the text the
    // caller passed.
    const QString codigo = q.campo(0).texto().trimmed();
    const QString unidade = q.campo(7).texto();
    // Everything is copied out of the row before the cursor is closed and the transaction ends.
    // The positions match the captions set up in the constructor, and the empty last entry holds
    // the place of the stock.
    const QString valores[] = {q.campo(1).texto(),
                               duasCasas(q.campo(2).decimal()),
                               duasCasas(q.campo(3).decimal()) + u'%',
                               duasCasas(q.campo(4).decimal()),
                               q.campo(5).texto(),
                               numeroBRAte(q.campo(6).decimal(), 3),
                               unidade,
                               q.campo(8).texto(),
                               QString()};
    q.fecharCursor();
    t.commit();
    for (int i = 0; i < m_campos.size(); ++i)
        m_campos[i].second->setText(valores[i]);
    // Read after the product's transaction has ended, so price and stock may come from slightly
    // different moments. Should this call throw, the stock field is already blank and does not
    // show the previous product's figure.
    const EstoqueProduto estoque = Produtos::estoque(m_conexao, codigo);
    m_campos.back().second->setText(numeroBRAte(estoque.varejo, 3) + u' ' + unidade);
    // Moves each cursor to the start so that a text longer than its field shows its beginning.
    for (const auto &c : m_campos)
        c.second->setCursorPosition(0);
    return true;
}

// The caption must match exactly, including accents and the colon. An unknown caption gives an
// empty string, the same as a field with no text.
QString TfrmPesqPreco::valor(const QString &rotulo) const
{
    for (const auto &[r, e] : m_campos)
        if (r == rotulo)
            return e->text();
    return {};
}
