/*
 * Shows one product at a time and edits its tax situation and two rates. `mostrar` reads the row
 * and remembers the text put in each field; typing calls `iniciarEdicao`, and `gravarPendente`
 * converts and writes the fields whose text differs from what was shown. Saving, searching and
 * closing all go through `gravarPendente`, and a failed save stops whichever of them was under
 * way. `m_editando` says that saving is enabled, while `alterado` says that a text really differs.
 */
#include "masterdata/untCadAlicotas.h"

#include "masterdata/regras/AliquotasNCM.h"
#include "masterdata/regras/Produtos.h"
#include "masterdata/untTributos.h"
#include "platform/Decimal.h"
#include "shell/Controles.h"
#include "shell/regras/ValorDigitado.h"
#include "shell/untAppException.h"
#include "shell/untGradientGauge.h"
#include "shell/untRotinas.h"

#include <QCloseEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// A missing, null or non-decimal value gives an empty text, not zero. The percent sign is added to
// the text here, so `taxaDigitada` has to take it off again.
QString textoTaxa(const QVariant &v)
{
    if (!v.isValid() || v.isNull() || !v.canConvert<Decimal>())
        return {};
    return v.value<Decimal>().texto(2) + u'%';
}

// A rate as typed ("18", "18,00", "18.00%"); none when it is not a number. Empty is no rate.
std::optional<QVariant> taxaDigitada(const QString &texto)
{
    QString t = texto.trimmed();
    if (t.endsWith(u'%'))
        t.chop(1);
    // Three results are kept apart: an empty text, or a lone "%", gives a present but invalid
    // QVariant that clears the rate; a number gives its Decimal; anything else gives `nullopt`,
    // which callers treat as a typing error.
    if (t.trimmed().isEmpty())
        return QVariant();
    const std::optional<Decimal> v = valorDigitado(t);
    if (!v)
        return std::nullopt;
    return QVariant::fromValue(*v);
}

} // namespace

TfrmCadAlicotas::TfrmCadAlicotas(fb::Conexao &conexao, QWidget *parent) : QDialog(parent), m_conexao(conexao)
{
    setObjectName(QStringLiteral("frmCadAlicotas"));
    setWindowTitle(QStringLiteral("Cadastro de Alicotas"));
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 6);
    v->addWidget(criarTitulo(this, QStringLiteral("Cadastro de Alicotas"), QColor(0, 0, 255), QColor(0, 0, 128)));

    edCod = campoDeFormulario(this, false);
    edCod->setObjectName(QStringLiteral("edCod"));
    edDescricao = campoDeFormulario(this, false);
    edDescricao->setObjectName(QStringLiteral("edDescricao"));
    edSitTributaria = campoDeFormulario(this, true);
    edSitTributaria->setObjectName(QStringLiteral("edSitTributaria"));
    edSitTributaria->setMaxLength(3);
    edIcms = campoDeFormulario(this, true);
    edIcms->setObjectName(QStringLiteral("edIcms"));
    edIcmsRed = campoDeFormulario(this, true);
    edIcmsRed->setObjectName(QStringLiteral("edIcmsRed"));
    for (QLineEdit *e : {edIcms, edIcmsRed}) {
        e->setAlignment(Qt::AlignRight);
        e->setMaxLength(12);
    }
    for (QLineEdit *e : {edSitTributaria, edIcms, edIcmsRed}) {
        corAoFocar(e, Cores::FocoRegistro, Cores::infoTip());
        e->installEventFilter(this);
        // `textEdited` is sent for typing but not for `setText`, so showing a product does not
        // start an edit.
        connect(e, &QLineEdit::textEdited, this, [this] { iniciarEdicao(); });
    }

    auto *g = new QGridLayout;
    g->setContentsMargins(10, 6, 10, 6);
    g->addWidget(new QLabel(QStringLiteral("Código"), this), 0, 0);
    g->addWidget(new QLabel(QStringLiteral("Descrição"), this), 0, 1, 1, 3);
    g->addWidget(edCod, 1, 0);
    g->addWidget(edDescricao, 1, 1, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Situação Trib."), this), 2, 0);
    g->addWidget(new QLabel(QStringLiteral("Alicota"), this), 2, 1);
    g->addWidget(new QLabel(QStringLiteral("Base de Cal."), this), 2, 2);
    g->addWidget(edSitTributaria, 3, 0);
    g->addWidget(edIcms, 3, 1);
    g->addWidget(edIcmsRed, 3, 2);
    btSituacao = new QPushButton(QStringLiteral("Situação Tributária"), this);
    btSituacao->setObjectName(QStringLiteral("btSituacao"));
    // Clicking this button leaves the cursor in the field being typed in, so the focus-out
    // formatting does not run.
    btSituacao->setFocusPolicy(Qt::NoFocus);
    g->addWidget(btSituacao, 3, 3);
    g->setColumnStretch(3, 1);
    v->addLayout(g);
    v->addStretch(1);

    auto *h = new QHBoxLayout;
    h->setContentsMargins(10, 0, 10, 0);
    btLocalizar = new QPushButton(QStringLiteral("Localizar Produto"), this);
    btLocalizar->setObjectName(QStringLiteral("btLocalizar"));
    btGravar = new QPushButton(QStringLiteral("&Gravar"), this);
    btGravar->setObjectName(QStringLiteral("btGravar"));
    btFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    btFechar->setObjectName(QStringLiteral("btFechar"));
    for (QPushButton *b : {btLocalizar, btGravar, btFechar})
        b->setAutoDefault(false);
    h->addWidget(btLocalizar);
    h->addStretch(1);
    h->addWidget(btGravar);
    h->addWidget(btFechar);
    v->addLayout(h);

    connect(btSituacao, &QPushButton::clicked, this, &TfrmCadAlicotas::btSituacaoClick);
    connect(btLocalizar, &QPushButton::clicked, this, &TfrmCadAlicotas::btLocalizarClick);
    connect(btGravar, &QPushButton::clicked, this, &TfrmCadAlicotas::btGravarClick);
    connect(btFechar, &QPushButton::clicked, this, &QDialog::close);
    setTabOrder(edSitTributaria, edIcms);
    setTabOrder(edIcms, edIcmsRed);
    setTabOrder(edIcmsRed, btGravar);
    enterAvanca(this);
    btGravar->setEnabled(false);
    resize(620, 190);
}

void TfrmCadAlicotas::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // Show events come again when a hidden window reappears; a second load would discard what is
    // being edited.
    if (m_aberta)
        return;
    m_aberta = true;
    try {
        mostrar(Aliquotas::primeiro(m_conexao));
    } catch (const std::exception &erro) {
        avisarErro(QStringLiteral("Não foi possível ler os produtos"), erro);
    }
}

// An empty code shows a blank, read-only window. The row is read before any field or flag changes,
// so when the read throws, the product on screen and its edit stay as they were.
void TfrmCadAlicotas::mostrar(const QString &cod)
{
    m_linha = cod.isEmpty() ? QVariantHash() : Aliquotas::ler(m_conexao, cod);
    m_editando = false;
    btGravar->setEnabled(false);
    edCod->setText(m_linha.value(QStringLiteral("COD")).toString());
    edDescricao->setText(m_linha.value(QStringLiteral("DESCRICAO")).toString());
    edSitTributaria->setText(m_linha.value(QStringLiteral("SIT_TRIBUTARIA")).toString());
    edIcms->setText(textoTaxa(m_linha.value(QStringLiteral("ICMS"))));
    edIcmsRed->setText(textoTaxa(m_linha.value(QStringLiteral("ICMS_RED"))));
    m_exibido.clear();
    // Taken from the fields after they are filled, so later comparisons are between texts
    // formatted the same way.
    for (QLineEdit *e : {edSitTributaria, edIcms, edIcmsRed})
        m_exibido.insert(e, e->text());
    // Without a product there is nothing to type into.
    for (QLineEdit *e : {edSitTributaria, edIcms, edIcmsRed})
        e->setReadOnly(m_linha.isEmpty());
}

void TfrmCadAlicotas::iniciarEdicao()
{
    if (m_linha.isEmpty() || m_editando)
        return;
    m_editando = true;
    btGravar->setEnabled(true);
}

// Returns true when there is nothing to save, so callers can go straight on. The new row starts as
// a copy of the one read and takes in just the changed fields; a rate with more decimals than the
// two shown therefore keeps its full value there unless its text is changed.
bool TfrmCadAlicotas::gravarPendente()
{
    if (!m_editando)
        return true;
    // A field that still has the focus has not been through the focus-out step in `eventFilter`,
    // so its text is completed here.
    if (edSitTributaria->hasFocus()) // saving leaves the field
        edSitTributaria->setText(completarSituacao(edSitTributaria->text()));
    QVariantHash nova = m_linha;
    if (edSitTributaria->text() != m_exibido.value(edSitTributaria))
        nova.insert(QStringLiteral("SIT_TRIBUTARIA"), edSitTributaria->text());
    const QList<QPair<QLineEdit *, QString>> taxas{{edIcms, QStringLiteral("ICMS")}, {edIcmsRed, QStringLiteral("ICMS_RED")}};
    for (const auto &[campo, coluna] : taxas) {
        if (campo->text() == m_exibido.value(campo))
            continue;
        const std::optional<QVariant> v = taxaDigitada(campo->text());
        // Nothing has been written at this point, so one invalid rate stops the whole save and the
        // edit goes on in that field.
        if (!v) {
            MostrarMensagem(QStringLiteral("Valor inválido"), QStringLiteral("Digite a porcentagem em números"));
            campo->setFocus(Qt::OtherFocusReason);
            return false;
        }
        nova.insert(coluna, *v);
    }
    try {
        Aliquotas::gravar(m_conexao, m_linha, nova);
    } catch (const std::exception &e) {
        avisarErro(QStringLiteral("Não foi possível gravar o produto"), e);
        return false;
    }
    // Reached after a successful write; on an error the edit stays open and can be saved again.
    m_editando = false;
    btGravar->setEnabled(false);
    return true;
}

void TfrmCadAlicotas::btGravarClick()
{
    if (!m_editando)
        return;
    // Taken before the save because the next product is searched for from this code.
    const QString cod = codigoAtual();
    if (!gravarPendente())
        return;
    try {
        // On the last product the window stays on it.
        const QString proximo = Produtos::proximo(m_conexao, cod);
        mostrar(proximo.isEmpty() ? cod : proximo);
    } catch (const std::exception &e) {
        avisarErro(QStringLiteral("Não foi possível ler o próximo produto"), e);
        return;
    }
    // Opens the next product for editing with nothing typed yet, so repeated saves walk through
    // the table. It does nothing when no product is shown.
    iniciarEdicao();
    edSitTributaria->setFocus(Qt::OtherFocusReason);
}

void TfrmCadAlicotas::btLocalizarClick()
{
    const QString resposta = PedirTexto(QStringLiteral("Código do Produto"), QStringLiteral("Código do Produto"), QString(),
                                        QStringLiteral("Corvantel - Pesquisa"));
    if (resposta.trimmed().isEmpty())
        return;
    // The pending edit is saved before another product replaces it; if that fails, the search is
    // dropped and the typed texts remain.
    if (!gravarPendente())
        return;
    const QString cod = completarZeros(resposta.trimmed(), 8);
    try {
        // Checked first because `mostrar` would blank the window for a code without a row.
        if (!Produtos::existe(m_conexao, cod)) {
            MostrarMensagem(QStringLiteral("Produto não encontrado"));
            return;
        }
        mostrar(cod);
    } catch (const std::exception &e) {
        avisarErro(QStringLiteral("Não foi possível ler o produto"), e);
    }
}

void TfrmCadAlicotas::btSituacaoClick() { mostrarTributos(this, false); }

void TfrmCadAlicotas::keyPressEvent(QKeyEvent *e)
{
    // Esc closes, as "Fechar" does.
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        e->accept();
        // QDialog's own Esc handling hides the window without a close event, which would skip the
        // question in `closeEvent`.
        btFechar->click();
        return;
    }
    QDialog::keyPressEvent(e);
}

bool TfrmCadAlicotas::alterado() const
{
    if (!m_editando)
        return false;
    // Compares texts, since `m_editando` is already on for a product reached by saving the
    // previous one. Typing "18" over "18.00%" counts as no change once the field is left and
    // formatted again.
    for (auto it = m_exibido.cbegin(); it != m_exibido.cend(); ++it)
        if (it.key()->text() != it.value())
            return true;
    return false;
}

void TfrmCadAlicotas::closeEvent(QCloseEvent *e)
{
    // What was typed for the product is never dropped without asking.
    if (alterado()) {
        const int r = MostrarMensagem(QStringLiteral("Gravar as alterações do produto %1?").arg(codigoAtual()), {}, {},
                                      TipoMensagem::Pergunta, BotaoPadrao::Sim);
        // Answering no closes without saving; answering yes closes only if the save succeeds.
        if (r == mrSim && !gravarPendente()) {
            e->ignore();
            return;
        }
    }
    QDialog::closeEvent(e);
}

bool TfrmCadAlicotas::eventFilter(QObject *objeto, QEvent *evento)
{
    if (evento->type() == QEvent::FocusOut && m_editando) {
        if (objeto == edSitTributaria) {
            edSitTributaria->setText(completarSituacao(edSitTributaria->text()));
        } else if (objeto == edIcms || objeto == edIcmsRed) {
            // A valid rate is shown again as "0.00%"; an invalid one waits for the save's message.
            auto *campo = static_cast<QLineEdit *>(objeto);
            // Untouched fields are skipped. An emptied field gives an invalid value, which
            // `textoTaxa` shows as empty again.
            if (campo->text() != m_exibido.value(campo))
                if (const std::optional<QVariant> v = taxaDigitada(campo->text()))
                    campo->setText(textoTaxa(*v));
        }
    }
    // The focus event is passed on so that the field still does its own focus-out work.
    return QDialog::eventFilter(objeto, evento);
}
