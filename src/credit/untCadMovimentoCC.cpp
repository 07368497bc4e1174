/*
 * Posts one current-account movement by hand and offers a receipt after a credit. The window is
 * either idle or has one entry open, a state read back from whether btGravar is enabled:
 * btNovoClick opens the entry, btGravarClick or btCancelarClick ends it. Meanwhile the event
 * filter looks up the customer and the operation type as their fields lose focus. Saving does not
 * rely on those look-ups: it collects the fields through digitado, has them checked, and reads
 * customer and operation again before it writes.
 */
#include "credit/untCadMovimentoCC.h"

#include "credit/regras/Recibos.h"
#include "credit/untCadCCOperacoes.h"
#include "credit/untPesOperacoes.h"
#include "credit/untReciboCC.h"
#include "platform/Ambiente.h"
#include "platform/FormatoBR.h"
#include "platform/relatorio/Formato.h"
#include "shell/Controles.h"
#include "shell/untGradientGauge.h"
#include "shell/JanelaSemBorda.h"
#include "shell/regras/Usuarios.h"
#include "shell/regras/ValorDigitado.h"
#include "shell/untAppException.h"
#include "shell/untDados.h"
#include "shell/untMenu.h"
#include "shell/untPesCli.h"
#include "shell/untPesquisa.h"
#include "shell/untRotinas.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>


std::function<void(fb::Conexao &, const QString &, const MovimentoDigitado &, const MovimentoGravado &,
                   const ClienteCC &)>
    TfrmCadMovimentoCC::imprimirRecibo = imprimirReciboCC;

// The options are read in a short transaction that ends before the preview opens, so this function
// holds none while the user looks at the receipt. The new balance is worked out here, not read
// again: with 150,00 before and 50,00 paid, VLANTES shows 150,00 and VLTT 100,00.
void imprimirReciboCC(fb::Conexao &conexao, const QString &caixa, const MovimentoDigitado &m,
                      const MovimentoGravado &g, const ClienteCC &cliente)
{
    TfrmReciboCC r(conexao, caixa);
    {
        fb::Transacao t(conexao, fb::OpcoesTransacao::leitura());
        r.opcoes = lerOpcoesRecibo(t, caixa);
        t.commit();
    }
    const Decimal valor = m.valor.value_or(Decimal());
    r.COD = g.cod;
    r.CLIENTE = m.cliente;
    r.DATA = Ambiente::hoje();
    r.VALOR = valor;
    r.NUMERODOC = g.cod;
    r.VLANTES = g.saldoAntes;
    r.VLTT = g.saldoAntes - valor;
    r.VALORPAGO = valor;
    r.historico = m.historico;
    r.cliente = ClienteRecibo{m.cliente, cliente.nome};
    r.extenso = valorPorExtenso(valor);
    r.visualizar();
}

TfrmCadMovimentoCC::TfrmCadMovimentoCC(fb::Conexao &conexao, QWidget *parent)
    : TfrmCadMovimentoCC(conexao, dmDados ? dmDados->caixa() : QString(), parent)
{
}

TfrmCadMovimentoCC::TfrmCadMovimentoCC(fb::Conexao &conexao, QString caixa, QWidget *parent)
    : QDialog(parent ? parent : janelaPrincipal(), Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_conexao(conexao), m_caixa(std::move(caixa))
{
    setObjectName(QStringLiteral("frmCadMovimentoCC"));
    setWindowTitle(QStringLiteral("Corvantel - Movimentar Conta-Corrente"));
    QFont f(QStringLiteral("Verdana"));
    f.setPixelSize(12);
    setFont(f);

    auto *v = new QVBoxLayout(this);
    v->addWidget(criarTitulo(this, QStringLiteral("Movimentação de conta-corrente"), QColor(0, 0, 128),
                             QColor(90, 140, 220), 24, 13));
    auto *g = new QGridLayout;
    auto novoCampo = [this](const char *nome, int largura = 0) {
        QLineEdit *e = campoDeFormulario(this, true);
        e->setObjectName(QString::fromLatin1(nome));
        if (largura > 0)
            e->setMaxLength(largura);
        return e;
    };
    DATA = novoCampo("DATA");
    DATA->setInputMask(QStringLiteral("99/99/9999"));
    DATA->setMaximumWidth(100);
    CLIENTE = novoCampo("CLIENTE", 8);
    CLIENTE->setMaximumWidth(100);
    edNome = campoDeFormulario(this, false);
    OPERACAO = novoCampo("OPERACAO", 8);
    OPERACAO->setMaximumWidth(100);
    HISTORICO = campoDeFormulario(this, false);
    VALOR = novoCampo("VALOR");
    dinheiroAoSair(VALOR);
    VALOR->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    VALOR->setMaximumWidth(130);
    lbTipo = new QLabel(this);
    QFont negrito = lbTipo->font();
    negrito.setBold(true);
    negrito.setPixelSize(16);
    lbTipo->setFont(negrito);
    edSaldo = campoDeFormulario(this, false);
    edSaldo->setVisible(false);

    g->addWidget(new QLabel(QStringLiteral("Data"), this), 0, 0);
    g->addWidget(DATA, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Cliente"), this), 1, 0);
    g->addWidget(CLIENTE, 1, 1);
    g->addWidget(edNome, 1, 2, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Operação"), this), 2, 0);
    g->addWidget(OPERACAO, 2, 1);
    g->addWidget(HISTORICO, 2, 2, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Valor"), this), 3, 0);
    g->addWidget(VALOR, 3, 1);
    g->addWidget(lbTipo, 3, 2);
    g->addWidget(new QLabel(QStringLiteral("Saldo devedor"), this), 4, 0);
    // No pointer is kept to this caption, so it is reached through its grid cell and hidden
    // together with edSaldo.
    g->itemAtPosition(4, 0)->widget()->setVisible(false);
    g->addWidget(edSaldo, 4, 1);
    g->setColumnStretch(3, 1);
    v->addLayout(g);

    SpeedButton1 = new QPushButton(QStringLiteral("Cadastrar &Operações"), this);
    auto *lOp = new QHBoxLayout;
    lOp->addStretch(1);
    lOp->addWidget(SpeedButton1);
    v->addLayout(lOp);
    v->addStretch(1);

    auto *lb = new QHBoxLayout;
    btNovo = new QPushButton(QStringLiteral("&Novo"), this);
    btGravar = new QPushButton(QStringLiteral("&Gravar"), this);
    btCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    btFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter in a field would
    // then press one of them.
    for (QPushButton *b : {btNovo, btGravar, btCancelar, btFechar}) {
        b->setAutoDefault(false);
        lb->addWidget(b);
    }
    SpeedButton1->setAutoDefault(false);
    v->addLayout(lb);
    lbStatus = barraDeStatus(this, v);

    setTabOrder(DATA, CLIENTE);
    setTabOrder(CLIENTE, OPERACAO);
    setTabOrder(OPERACAO, VALOR);

    connect(btNovo, &QPushButton::clicked, this, &TfrmCadMovimentoCC::btNovoClick);
    connect(btGravar, &QPushButton::clicked, this, &TfrmCadMovimentoCC::btGravarClick);
    connect(btCancelar, &QPushButton::clicked, this, &TfrmCadMovimentoCC::btCancelarClick);
    connect(btFechar, &QPushButton::clicked, this, &QDialog::reject);
    connect(SpeedButton1, &QPushButton::clicked, this, &TfrmCadMovimentoCC::SpeedButton1Click);
    // textEdited fires for typing but not for setText, so the look-up can put the code into
    // CLIENTE without wiping the name it is about to show.
    connect(CLIENTE, &QLineEdit::textEdited, this, [this] { edNome->clear(); });
    connect(OPERACAO, &QLineEdit::textEdited, this, [this] {
        HISTORICO->clear();
        lbTipo->clear();
        m_operacao.reset();
    });
    for (QWidget *w : std::initializer_list<QWidget *>{DATA, CLIENTE, OPERACAO, VALOR})
        corAoFocar(w, Cores::VerdeClaro, Cores::infoTip());
    CLIENTE->installEventFilter(this);
    OPERACAO->installEventFilter(this);
    enterAvanca(this);

    Controlarbotoes(false);
    ControlarCampos(false);
    resize(560, 260);
}

TfrmCadMovimentoCC::~TfrmCadMovimentoCC() = default;

bool TfrmCadMovimentoCC::entrando() const { return btGravar->isEnabled(); }

// entrando and the closing checks read the window's state from these buttons. Call this together
// with ControlarCampos, or an idle window could keep editable fields.
void TfrmCadMovimentoCC::Controlarbotoes(bool entrando)
{
    btGravar->setEnabled(entrando);
    btCancelar->setEnabled(entrando);
    btNovo->setEnabled(!entrando);
    SpeedButton1->setEnabled(!entrando);
    btFechar->setEnabled(!entrando);
}

void TfrmCadMovimentoCC::ControlarCampos(bool editaveis)
{
    for (QLineEdit *e : {DATA, CLIENTE, OPERACAO, VALOR})
        e->setReadOnly(!editaveis);
}

// clear does not emit textEdited, so the type label and m_operacao have to be emptied here by
// hand.
void TfrmCadMovimentoCC::limpar()
{
    for (QLineEdit *e : {DATA, CLIENTE, edNome, OPERACAO, HISTORICO, VALOR, edSaldo})
        e->clear();
    lbTipo->clear();
    m_operacao.reset();
    m_cod.clear();
}

// Sets the focus at once and again from the event loop, because a focus change already under way
// would otherwise have the last word. With the field as context object, the timer does nothing if
// it is destroyed first.
void TfrmCadMovimentoCC::focar(QWidget *campo)
{
    campo->setFocus(Qt::OtherFocusReason);
    QTimer::singleShot(0, campo, [campo] { campo->setFocus(Qt::OtherFocusReason); });
}

// Only reads the fields; criticarMovimento does the judging. The mask leaves its separators in the
// text of an empty date ("//"), which does not parse, so m.data stays unset, as it does for 31/02.
MovimentoDigitado TfrmCadMovimentoCC::digitado() const
{
    MovimentoDigitado m;
    const QDate d = QDate::fromString(DATA->text(), QStringLiteral("dd/MM/yyyy"));
    if (d.isValid())
        m.data = d;
    m.cliente = CLIENTE->text().trimmed();
    m.operacao = OPERACAO->text().trimmed();
    m.historico = HISTORICO->text();
    m.valor = valorDigitado(VALOR->text());
    return m;
}

// m_mostrada limits this to the first showing: a window hidden and shown again after a save would
// otherwise wipe the movement still displayed and take a new code.
void TfrmCadMovimentoCC::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    if (!m_mostrada) {
        m_mostrada = true;
        btNovoClick();
    }
}

// The window changes state only after the code has been obtained: if gerarCodigo fails, the
// buttons still say idle and Novo can be tried again.
void TfrmCadMovimentoCC::btNovoClick()
{
    if (!btNovo->isEnabled())
        return;
    try {
        limpar();
        m_cod = gerarCodigo(m_conexao, ContadorMovimentoCC, 8);
    } catch (const std::exception &e) {
        avisarErro(QStringLiteral("Erro ao iniciar o movimento"), e);
        return;
    }
    Controlarbotoes(true);
    ControlarCampos(true);
    DATA->setText(Ambiente::hoje().toString(QStringLiteral("dd/MM/yyyy")));
    focar(CLIENTE);
}

// Looks up the typed code when CLIENTE is left; an empty field passes without a message. A code
// not found opens the customer search, and if that is cancelled the typed code stays. m_conferindo
// blocks a second run, since the search window and the error message take the focus while this one
// is still going.
void TfrmCadMovimentoCC::CLIENTEExit()
{
    if (!entrando() || m_conferindo)
        return;
    const QString texto = CLIENTE->text().trimmed();
    if (texto.isEmpty())
        return;
    m_conferindo = true;
    try {
        const QString cod = codigoOitoDigitos(texto);
        CLIENTE->setText(cod);
        if (const auto c = lerClienteCC(m_conexao, cod)) {
            edNome->setText(c->nome);
            edSaldo->setText(rel::formatarNumero(c->saldoCC, QStringLiteral("#,##0.00")));
        } else if (const EscolhaPesquisa escolha = PesquisarCliente()) {
            const QString escolhido = escolha->value(QStringLiteral("COD")).toString().trimmed();
            CLIENTE->setText(escolhido);
            if (const auto c2 = lerClienteCC(m_conexao, escolhido)) {
                edNome->setText(c2->nome);
                edSaldo->setText(rel::formatarNumero(c2->saldoCC, QStringLiteral("#,##0.00")));
            }
            focar(CLIENTE);
        }
    } catch (const std::exception &e) {
        avisarErro(QStringLiteral("Erro ao localizar o cliente"), e);
    }
    // Reached after a caught error too; left at true, it would switch off both look-ups.
    m_conferindo = false;
}

// Works as CLIENTEExit does and shares its flag, but keeps the record in m_operacao. With nothing
// found or chosen, the description and the C or D are blanked, so neither can belong to an earlier
// code.
void TfrmCadMovimentoCC::OPERACAOExit()
{
    if (!entrando() || m_conferindo)
        return;
    const QString texto = OPERACAO->text().trimmed();
    if (texto.isEmpty())
        return;
    m_conferindo = true;
    try {
        const QString cod = codigoOitoDigitos(texto);
        OPERACAO->setText(cod);
        m_operacao = lerOperacaoCC(m_conexao, cod);
        if (!m_operacao) {
            if (const EscolhaPesquisa escolha = PesquisarOperacao()) {
                OPERACAO->setText(escolha->value(QStringLiteral("COD")).toString().trimmed());
                m_operacao = lerOperacaoCC(m_conexao, OPERACAO->text());
                focar(OPERACAO);
            }
        }
        HISTORICO->setText(m_operacao ? m_operacao->descricao : QString());
        lbTipo->setText(m_operacao ? (m_operacao->debito() ? QStringLiteral("D") : QStringLiteral("C")) : QString());
    } catch (const std::exception &e) {
        avisarErro(QStringLiteral("Erro ao localizar a operação"), e);
    }
    m_conferindo = false;
}

// Checks the fields, asks for confirmation, reads what the movement needs, writes, closes the
// entry and then offers the receipt. Up to the writing, each way out leaves the entry open with
// its code, so the user can correct it and press Gravar again.
void TfrmCadMovimentoCC::btGravarClick()
{
    if (!entrando())
        return;
    retirarAviso(lbStatus);
    const MovimentoDigitado m = digitado();
    if (const auto falha = criticarMovimento(m)) {
        MostrarMensagem(falha->mensagem);
        // Fields not named in this chain fall to VALOR, so a new CampoMovimento needs its own
        // branch here.
        QWidget *campo = falha->campo == CampoMovimento::Data      ? DATA
                         : falha->campo == CampoMovimento::Cliente ? CLIENTE
                         : falha->campo == CampoMovimento::Operacao ? OPERACAO
                                                                    : VALOR;
        focar(campo);
        return;
    }
    if (MostrarMensagem(QStringLiteral("Confirma as informações?"), {}, {}, TipoMensagem::Pergunta) != mrSim) {
        focar(DATA);
        return;
    }

    std::optional<ClienteCC> cliente;
    std::optional<OperacaoCC> operacao;
    bool perguntaRecibo = false;
    // Read afresh because the balance may have moved since the field was left, and m_operacao may
    // be empty. The receipt option is read now too, so that a failure to read it cannot come after
    // the save.
    try {
        cliente = lerClienteCC(m_conexao, m.cliente);
        operacao = lerOperacaoCC(m_conexao, m.operacao);
        fb::Transacao t(m_conexao, fb::OpcoesTransacao::leitura());
        perguntaRecibo = lerOpcoesRecibo(t, m_caixa).perguntaRecibo;
        t.commit();
    } catch (const std::exception &e) {
        avisarErro(QStringLiteral("Erro ao tentar gravar"), e);
        return;
    }
    if (!cliente) {
        MostrarMensagem(QStringLiteral("Erro ao tentar gravar"));
        focar(CLIENTE);
        return;
    }
    if (!operacao) {
        MostrarMensagem(QStringLiteral("Informe o tipo Operação financeira"));
        focar(OPERACAO);
        return;
    }
    edSaldo->setText(rel::formatarNumero(cliente->saldoCC, QStringLiteral("#,##0.00")));

    // The transaction has ended (committed or rolled back) before any message is shown.
    std::optional<MovimentoGravado> gravado;
    try {
        gravado = gravarMovimentoCC(m_conexao, m, m_cod, *operacao, *cliente, m_caixa, CodUsuario);
    } catch (const std::exception &e) {
        registrarNoLog(e);
        MostrarMensagem(QStringLiteral("Houve um erro ao gravar!"), QStringLiteral("Confira o extrato do cliente, e, se for necessário"),
                        QStringLiteral("lance novamente este movimento"));
    }
    // The entry is closed after a failure as well, and its code dropped: the message sends the
    // user to the statement first, and posting again has to start with Novo. The fields keep their
    // text until then.
    Controlarbotoes(false);
    ControlarCampos(false);
    m_cod.clear();
    if (!gravado)
        return;
    avisarNaBarra(lbStatus, QStringLiteral("Movimento gravado"));
    if (!operacao->debito() && perguntaRecibo &&
        MostrarMensagem(QStringLiteral("Imprimir Recibo?"), {}, {}, TipoMensagem::Pergunta) == mrSim) {
        // Has its own handler because the movement is already saved: a printing error must not
        // read as a failed save.
        try {
            imprimirRecibo(m_conexao, m_caixa, m, *gravado, *cliente);
        } catch (const std::exception &e) {
            avisarErro(QStringLiteral("Erro ao imprimir o recibo"), e);
        }
    }
}

// An answer other than yes keeps the entry as it was. After a yes, the code taken by Novo is
// simply dropped, not handed back.
void TfrmCadMovimentoCC::btCancelarClick()
{
    if (!entrando())
        return;
    if (MostrarMensagem(QStringLiteral("Abandonar alterações?"), {}, {}, TipoMensagem::Pergunta) != mrSim)
        return;
    limpar();
    Controlarbotoes(false);
    ControlarCampos(false);
    focar(DATA);
}

void TfrmCadMovimentoCC::SpeedButton1Click()
{
    if (!SpeedButton1->isEnabled())
        return;
    // The operation types are a register of the menu's level rule: the button does not go around it.
    if (!verificarRegraDaJanela(QStringLiteral("TfrmCadCCOperacoes")))
        return;
    TfrmCadCCOperacoes janela(m_conexao, this);
    ExibirModal(janela);
}

// Returns true for each key it knows, even when the button is disabled and nothing happens, so
// keyPressEvent does not pass it on. That matters for Esc, which QDialog would otherwise take as a
// reject.
bool TfrmCadMovimentoCC::FormKeyDown(int tecla)
{
    QPushButton *b = nullptr;
    switch (tecla) {
    case Qt::Key_F2: b = btNovo; break;
    case Qt::Key_F7: b = btCancelar; break;
    case Qt::Key_F10: b = btGravar; break;
    case Qt::Key_Escape:
        // An entry with nothing typed is left without a question; a typed one asks first.
        if (entrando() && CLIENTE->text().trimmed().isEmpty() && OPERACAO->text().trimmed().isEmpty()
            && VALOR->text().trimmed().isEmpty()) {
            // DATA is not tested because Novo fills it in. Once this has made the window idle, the
            // choice below falls on btFechar, so a single Esc abandons the blank entry and closes
            // the window.
            limpar();
            Controlarbotoes(false);
            ControlarCampos(false);
        }
        b = entrando() ? btCancelar : btFechar;
        break;
    default: return false;
    }
    if (b->isEnabled())
        b->click();
    return true;
}

void TfrmCadMovimentoCC::keyPressEvent(QKeyEvent *e)
{
    if (FormKeyDown(e->key()))
        return;
    QDialog::keyPressEvent(e);
}

// Covers the title-bar button, while reject covers btFechar. QDialog::closeEvent itself goes on to
// reject, so the conditions in the two methods must stay the same.
void TfrmCadMovimentoCC::closeEvent(QCloseEvent *e)
{
    if (!btFechar->isEnabled()) {
        e->ignore(); // an entry is open: Gravar or Cancelar first
        avisarNaBarra(lbStatus, TextoFecharEditando);
        focar(DATA);
        return;
    }
    QDialog::closeEvent(e);
}

void TfrmCadMovimentoCC::reject()
{
    if (btFechar->isEnabled()) {
        QDialog::reject();
        return;
    }
    avisarNaBarra(lbStatus, TextoFecharEditando);
    focar(DATA);
}

// The event is passed on in either case, so the line edit still handles its own loss of focus. The
// visibility test skips focus changes that come with closing the window.
bool TfrmCadMovimentoCC::eventFilter(QObject *objeto, QEvent *evento)
{
    // Leaving for "Cancelar" forgets what was typed: no look-up first.
    if (saiuDoCampo(evento, btCancelar) && isVisible()) {
        if (objeto == CLIENTE)
            CLIENTEExit();
        else if (objeto == OPERACAO)
            OPERACAOExit();
    }
    return QDialog::eventFilter(objeto, evento);
}
