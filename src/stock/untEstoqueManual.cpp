/*
 * Runs one manual stock posting at a time. The novo method opens it, buscar turns the typed search
 * text into m_produto, recalcular previews the resulting balance, and gravar checks the quantities
 * and hands them to Estoque::lancarManual; nothing goes to that call before the user confirms. The
 * flag m_lancando, changed through estado, decides which buttons, fields and keys respond, and
 * blocks closing the window while a posting is open. The product is kept twice: m_produto belongs
 * to the open posting, while m_etiqueta outlives it so that labels can be printed afterwards.
 */
#include "stock/untEstoqueManual.h"

#include "shell/Controles.h"
#include "shell/untAppException.h"
#include "shell/untDados.h"
#include "shell/untPesProd.h"
#include "shell/untRotinas.h"
#include "stock/EtiquetasEstoque.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QVBoxLayout>

using Estoque::ModoBusca;

namespace {

// The zeros that zerar writes into edEntrada and edSaida come from here and are read back by
// quantidade, so this format must stay one that Estoque::lerQuantidade accepts.
QString textoQuantidade(Decimal d) { return d.texto(3, u','); }

} // namespace

// An empty caixa falls back to the data module's, if there is a data module; otherwise m_caixa
// stays empty. It is used when the label options are read.
TfrmEstoqueManual::TfrmEstoqueManual(fb::Conexao &conexao, QWidget *parent, const QString &caixa)
    : QDialog(parent), m_conexao(conexao), m_caixa(caixa.isEmpty() && dmDados ? dmDados->caixa() : caixa)
{
    setObjectName(QStringLiteral("frmEstoqueManual"));
    setWindowTitle(QStringLiteral("Corvantel - Movimentação de estoque"));
    auto *v = new QVBoxLayout(this);

    auto *modos = new QGroupBox(this);
    auto *hm = new QHBoxLayout(modos);
    rbCodigo = new QRadioButton(QStringLiteral("Codigo - F5"), modos);
    rbBarras = new QRadioButton(QStringLiteral("Cod. barras - F6"), modos);
    rbReferencia = new QRadioButton(QStringLiteral("Referencia - F7"), modos);
    rbDescricao = new QRadioButton(QStringLiteral("Descrição - F3"), modos);
    // Hidden, yet still created and put in the group, because mudarModo checks it when the search
    // mode is Descricao; the exclusive group then unchecks the other three.
    rbDescricao->hide();
    auto *grupo = new QButtonGroup(this);
    for (QRadioButton *r : {rbCodigo, rbBarras, rbReferencia, rbDescricao}) {
        grupo->addButton(r);
        hm->addWidget(r);
    }
    v->addWidget(modos);

    auto *g = new QGridLayout;
    edPesquisa = new QLineEdit(this);
    // The limit also cuts text set by code, so it applies to the product code that
    // pesquisarProduto puts here.
    edPesquisa->setMaxLength(13);
    edPesquisa->setObjectName(QStringLiteral("edPesquisa"));
    btPesquisar = new QPushButton(QStringLiteral("Pesquisar produto - F3"), this);
    edCodigo = new QLineEdit(this);
    edDescricao = new QLineEdit(this);
    edHistorico = new QLineEdit(this);
    edHistorico->setMaxLength(20);
    edEntrada = new QLineEdit(this);
    edSaida = new QLineEdit(this);
    edAtual = new QLineEdit(this);
    edNovo = new QLineEdit(this);
    for (QLineEdit *e : {edCodigo, edDescricao, edAtual, edNovo})
        e->setReadOnly(true);
    for (QLineEdit *e : {edEntrada, edSaida, edAtual, edNovo})
        e->setAlignment(Qt::AlignRight);
    g->addWidget(new QLabel(QStringLiteral("Produto :"), this), 0, 0);
    g->addWidget(edPesquisa, 0, 1);
    g->addWidget(btPesquisar, 0, 2);
    g->addWidget(edCodigo, 1, 1);
    g->addWidget(edDescricao, 1, 2, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Histórico: LANCAMENTO MANUAL - "), this), 2, 0, 1, 2, Qt::AlignRight);
    g->addWidget(edHistorico, 2, 2);
    g->addWidget(new QLabel(QStringLiteral("Entrada no estoque :"), this), 3, 0);
    g->addWidget(edEntrada, 3, 1);
    g->addWidget(new QLabel(QStringLiteral("Saída do estoque :"), this), 4, 0);
    g->addWidget(edSaida, 4, 1);
    g->addWidget(new QLabel(QStringLiteral("Estoque atual :"), this), 5, 0);
    g->addWidget(edAtual, 5, 1);
    g->addWidget(new QLabel(QStringLiteral("Novo estoque :"), this), 6, 0);
    g->addWidget(edNovo, 6, 1);
    v->addLayout(g);

    auto *botoes = new QHBoxLayout;
    btNovo = new QPushButton(QStringLiteral("Novo [ F2 ]"), this);
    btGravar = new QPushButton(QStringLiteral("Gravar [ F10 ]"), this);
    btFechar = new QPushButton(QStringLiteral("&Fechar [ ESC ]"), this);
    btCancelar = new QPushButton(QStringLiteral("&Cancelar [ ESC ]"), this);
    botoes->addStretch(1);
    for (QPushButton *b : {btNovo, btGravar, btCancelar, btFechar}) {
        // Push buttons in a QDialog are auto-default, and Enter would press them; here Enter is
        // meant to walk through the fields.
        b->setAutoDefault(false);
        botoes->addWidget(b);
    }
    v->addLayout(botoes);
    barra = new QStatusBar(this);
    barra->showMessage(QStringLiteral("F12 - Imprimir etiquetas"));
    barra->setSizeGripEnabled(false);
    v->addWidget(barra);
    resize(640, 330);

    for (QLineEdit *e : {edPesquisa, edHistorico, edEntrada, edSaida, edAtual, edNovo})
        e->installEventFilter(this);
    // The filter below swallows Enter before the line edit sees it, so editingFinished comes from
    // the loss of focus, which focusNextChild causes.
    for (QLineEdit *e : {edEntrada, edSaida, edAtual})
        connect(e, &QLineEdit::editingFinished, this, &TfrmEstoqueManual::recalcular);
    // The clicked signal answers the user but not setChecked, so the setChecked inside mudarModo
    // does not call mudarModo again.
    connect(rbCodigo, &QRadioButton::clicked, this, [this] { mudarModo(ModoBusca::Codigo); });
    connect(rbBarras, &QRadioButton::clicked, this, [this] { mudarModo(ModoBusca::Barras); });
    connect(rbReferencia, &QRadioButton::clicked, this, [this] { mudarModo(ModoBusca::Referencia); });
    connect(btPesquisar, &QPushButton::clicked, this, &TfrmEstoqueManual::pesquisarProduto);
    connect(btNovo, &QPushButton::clicked, this, &TfrmEstoqueManual::novo);
    connect(btGravar, &QPushButton::clicked, this, &TfrmEstoqueManual::gravar);
    connect(btCancelar, &QPushButton::clicked, this, &TfrmEstoqueManual::cancelar);
    connect(btFechar, &QPushButton::clicked, this, &QDialog::close);
    estado(false);
    zerar();
}

// The stored default mode is read on the first show only; a later show, such as after the window
// was hidden, keeps the mode the user has chosen since.
void TfrmEstoqueManual::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    if (m_mostrada)
        return;
    m_mostrada = true;
    mudarModo(Estoque::modoDoPadrao(Estoque::lerPadraoEE(m_conexao)));
}

// Clears the search text, so a caller that wants to fill edPesquisa must do it after this call. A
// mode without its own test in the chain falls to rbBarras.
void TfrmEstoqueManual::mudarModo(ModoBusca modo)
{
    m_modo = modo;
    QRadioButton *r = modo == ModoBusca::Codigo ? rbCodigo
                      : modo == ModoBusca::Referencia ? rbReferencia
                      : modo == ModoBusca::Descricao ? rbDescricao
                                                      : rbBarras;
    r->setChecked(true);
    edPesquisa->clear();
    edPesquisa->setFocus();
}

// Fechar and Cancelar share the ESC label and trade places, one visible at a time. The enabled
// states matter beyond the looks: keyPressEvent tests them to decide what F2, F10 and Esc do.
void TfrmEstoqueManual::estado(bool lancando)
{
    m_lancando = lancando;
    btNovo->setEnabled(!lancando);
    btFechar->setEnabled(!lancando);
    btGravar->setEnabled(lancando);
    btCancelar->setEnabled(lancando);
    btFechar->setVisible(!lancando);
    btCancelar->setVisible(lancando);
    btPesquisar->setEnabled(lancando);
    for (QLineEdit *e : {edPesquisa, edEntrada, edSaida, edHistorico})
        e->setReadOnly(!lancando);
}

// Leaves m_etiqueta alone, so F12 still has a product after a save or a cancel. The history text
// also stays; novo clears it.
void TfrmEstoqueManual::zerar()
{
    for (QLineEdit *e : {edEntrada, edSaida, edAtual, edNovo})
        e->setText(textoQuantidade(Decimal()));
    m_produto.reset();
    edCodigo->clear();
    edDescricao->clear();
}

void TfrmEstoqueManual::novo()
{
    estado(true);
    zerar();
    edHistorico->clear();
    edPesquisa->setFocus();
}

// Reached by Enter in edPesquisa. Blank text does nothing, and a product that is not found leaves
// m_produto and the typed text as they were, ready to be corrected.
void TfrmEstoqueManual::buscar()
{
    const QString texto = edPesquisa->text().trimmed();
    if (!m_lancando || texto.isEmpty())
        return;
    // The typed text is not passed to the picker; it merely triggers it.
    if (m_modo == ModoBusca::Descricao) {
        pesquisarProduto();
        return;
    }
    try {
        const auto p = Estoque::localizar(m_conexao, m_modo, texto);
        if (!p) {
            MostrarMensagem(QStringLiteral("Produto não encontrado"));
            return;
        }
        // Must be set before recalcular below, which takes the current stock from m_produto and
        // not from the edAtual text.
        m_produto = p;
        m_etiqueta = p;
        edPesquisa->clear();
        edCodigo->setText(p->cod);
        edDescricao->setText(p->descricao);
        // A product with no stock value is shown as zero, though recalcular still passes the
        // missing value on as nullopt.
        edAtual->setText(textoQuantidade(p->estoqueAtual.value_or(Decimal())));
        recalcular();
        edHistorico->setFocus();
    } catch (const std::exception &e) {
        avisarErro(QStringLiteral("Não foi possível ler o produto"), e);
    }
}

void TfrmEstoqueManual::pesquisarProduto()
{
    if (!m_lancando)
        return;
    const auto escolha = PesquisarProduto();
    if (!escolha)
        return;
    // Switching first matters twice: the picker returns a COD, which has to be looked up as a
    // code, and mudarModo would erase text set earlier. The focus is left in edPesquisa, so the
    // user's next Enter runs buscar.
    mudarModo(ModoBusca::Codigo);
    edPesquisa->setText(escolha->value(QStringLiteral("COD")).toString());
}

std::optional<Decimal> TfrmEstoqueManual::quantidade(QLineEdit *campo) const
{
    return Estoque::lerQuantidade(campo->text()).valor;
}

// When either quantity cannot be read, edNovo keeps its last value, and no message interrupts the
// typing; gravar is where the user is told.
void TfrmEstoqueManual::recalcular()
{
    const auto e = quantidade(edEntrada), s = quantidade(edSaida);
    if (!e || !s)
        return;
    const std::optional<Decimal> atual = m_produto ? m_produto->estoqueAtual : std::nullopt;
    edNovo->setText(textoQuantidade(Estoque::novoEstoque(*e, *s, atual)));
}

void TfrmEstoqueManual::gravar()
{
    if (!m_lancando || !m_produto)
        return;
    // Excess decimals are checked on the raw text because quantidade drops that flag. This names
    // the field at fault and returns the focus to it, ahead of the general message about numbers.
    for (const auto &[campo, nome] : {std::pair{edEntrada, QStringLiteral("A entrada")}, {edSaida, QStringLiteral("A saída")}})
        if (Estoque::lerQuantidade(campo->text()).casasDemais) {
            MostrarMensagem(QStringLiteral("Atenção"), {}, Estoque::msgCasasDemais(nome));
            campo->setFocus();
            return;
        }
    const auto e = quantidade(edEntrada), s = quantidade(edSaida);
    if (!e || !s) {
        MostrarMensagem(QStringLiteral("Atenção"), {}, QStringLiteral("Informe as quantidades com números"));
        return;
    }
    bool nada = false;
    const QString problema = Estoque::criticarLancamento(*e, *s, nada);
    // This flag ends the save without a message, so it is tested before problema.
    if (nada)
        return;
    if (!problema.isEmpty()) {
        MostrarMensagem(QStringLiteral("Atenção"), {}, problema);
        return;
    }
    // F10 clicks the button without moving the focus, so a quantity just typed may not have fired
    // editingFinished; this brings edNovo up to date before the question is asked.
    recalcular();
    if (MostrarMensagem(QStringLiteral("Atenção !"), QStringLiteral("Lançar Movimento no estoque?"), {},
                        TipoMensagem::Pergunta) != mrSim)
        return;
    retirarAviso(barra);
    try {
        // Handlers are tried in order, so the lock conflict stays above the general one. Both
        // return with the posting still open and the fields untouched, so the user can press F10
        // again without retyping.
        Estoque::lancarManual(m_conexao, m_produto->cod, *e, *s, Estoque::historicoManual(edHistorico->text()));
    } catch (const fb::ErroBloqueio &erro) {
        MostrarMensagem(QStringLiteral("O estoque deste produto está sendo lançado em outra estação."),
                        QStringLiteral("Nada foi gravado: tente de novo em instantes."), erro.what());
        return;
    } catch (const std::exception &erro) {
        avisarErro(QStringLiteral("O movimento não foi lançado"), erro);
        return;
    }
    estado(false);
    zerar();
    avisarNaBarra(barra, QStringLiteral("Movimento lançado no estoque"));
}

void TfrmEstoqueManual::cancelar()
{
    if (!m_lancando)
        return;
    if (MostrarMensagem(QStringLiteral("Desistiu do lançamento?"), {}, {}, TipoMensagem::Pergunta) != mrSim)
        return;
    estado(false);
    zerar();
}

// Works between postings, on the last product buscar found, even if that posting was cancelled.
// The label data is read again by code, and a product no longer found ends this silently.
void TfrmEstoqueManual::imprimirEtiquetas()
{
    if (m_lancando || !m_etiqueta)
        return;
    try {
        const auto p = produtoEtiqueta(m_conexao, m_etiqueta->cod);
        if (!p)
            return;
        EtiquetasEstoque etiquetas;
        etiquetas.imprimirProduto(lerOpcoesEtiqueta(m_conexao, m_caixa), *p);
    } catch (const ErroEtiqueta &erro) {
        MostrarMensagem(QStringLiteral("Não foi possível imprimir as etiquetas"), {}, erro.mensagem());
    } catch (const std::exception &erro) {
        avisarErro(QStringLiteral("Não foi possível imprimir as etiquetas"), erro);
    }
}

void TfrmEstoqueManual::keyPressEvent(QKeyEvent *e)
{
    switch (e->key()) {
    case Qt::Key_F2:
        if (btNovo->isEnabled())
            btNovo->click();
        return;
    case Qt::Key_F10:
        if (btGravar->isEnabled())
            btGravar->click();
        return;
    case Qt::Key_Escape:
        // An enabled Gravar means a posting is open, so Esc offers to cancel it; otherwise it
        // closes the window. Esc never reaches QDialog::keyPressEvent, which would call reject
        // directly.
        if (btGravar->isEnabled())
            btCancelar->click();
        else if (btNovo->isEnabled())
            btFechar->click();
        return;
    case Qt::Key_F3:
        if (m_lancando)
            pesquisarProduto();
        return;
    case Qt::Key_F5:
        if (m_lancando)
            mudarModo(ModoBusca::Codigo);
        return;
    case Qt::Key_F6:
        if (m_lancando)
            mudarModo(ModoBusca::Barras);
        return;
    case Qt::Key_F7:
        if (m_lancando)
            mudarModo(ModoBusca::Referencia);
        return;
    case Qt::Key_F12:
        imprimirEtiquetas();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        focusNextChild();
        return;
    default:
        QDialog::keyPressEvent(e);
    }
}

bool TfrmEstoqueManual::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(e);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            if (o == edPesquisa)
                buscar();
            else
                focusNextChild();
            // Consuming the key matters: a line edit passes Enter on to its parent, and
            // keyPressEvent would then move the focus a second time.
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

// QDialog::closeEvent calls this for a visible dialog, so a normal close passes both guards; this
// one also covers a reject that did not start from a close event.
void TfrmEstoqueManual::reject()
{
    if (!m_lancando)
        QDialog::reject();
    else
        avisarNaBarra(barra, TextoFecharEditando);
}

void TfrmEstoqueManual::closeEvent(QCloseEvent *e)
{
    // A posting open is finished or cancelled first.
    if (m_lancando) {
        e->ignore();
        avisarNaBarra(barra, TextoFecharEditando);
        return;
    }
    QDialog::closeEvent(e);
}
