/*
 * Builds the main window and carries the program from start to end: it finds the data folder, logs
 * the user in, reads the options from Firebird and shuts down in a fixed order. Construction
 * creates the widgets and installs the error handler; the first show event then queues the start,
 * which fills the window's public fields and the two global modes. The free functions read the
 * database in transactions of their own, apart from the data module's shared one. A confirmed
 * close, a failed start and a signal all meet in executarFinalizacao, which frees dmDados, so code
 * running after it must not touch the data module.
 */
#include "shell/untPrincipal.h"

#include "platform/Ambiente.h"
#include "platform/ProtecaoTela.h"
#include "shell/FigurasBotoes.h"
#include "shell/untAppException.h"
#include "shell/untDados.h"
#include "shell/untMenu.h"
#include "shell/untRotinas.h"
#include "shell/untSenha.h"

#include <QCloseEvent>
#include <QSocketNotifier>
#include <QImage>
#include <QPixmap>
#include <QTimer>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QMenuBar>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <csignal>
#include <cstdio>
#include <cstdlib>

#include <sys/socket.h>
#include <unistd.h>

// Both modes stay false until aplicarOpcoes has run, so code that runs before the login sees them
// off.
bool ModoPAF = false;
bool UsarCadProdAnt = false;

TfrmPrincipal *frmPrincipal = nullptr;

// Worked out once, while static objects are initialised, so a later change of the working folder
// does not move it.
QString TfrmPrincipal::PastaDadosFixa = QDir::current().filePath(QStringLiteral("Data"));

// Takes the parent of the fixed folder and appends the name: with "/loja/Data" and "filizola" the
// result is "/loja/filizola". cleanPath drops a trailing slash first; otherwise path() of
// "/loja/Data/" would give "/loja/Data" itself. The folder is not checked for existence.
QString TfrmPrincipal::pastaDoProduto(const QString &nome)
{
    return QDir(QFileInfo(QDir::cleanPath(PastaDadosFixa)).path()).filePath(nome);
}

// Replaceable, so a caller must be correct even when this returns: the code here returns straight
// after a shutdown instead of relying on the process being gone.
std::function<void(int)> TfrmPrincipal::encerrarProcesso = [](int codigo) {
    // At once: what is still open is released by the end of the process.
    std::fflush(nullptr);
    // _Exit runs no destructors or atexit functions and need not flush stdio buffers, hence the
    // fflush before it.
    std::_Exit(codigo);
};

QString ObterVersao() { return QStringLiteral(CORVANTEL_VERSAO); }

// The folder beside the program wins when both exist. isDir rejects a plain file of that name, and
// the lower-case "data" differs from the fixed "Data" on a case-sensitive file system.
std::optional<QString> localizarPastaDados(const QString &pastaPrograma, const QString &pastaFixa)
{
    const QString beside = QDir(pastaPrograma).filePath(QStringLiteral("data"));
    if (QFileInfo(beside).isDir())
        return beside;
    if (QFileInfo(pastaFixa).isDir())
        return pastaFixa;
    return std::nullopt;
}

// --- What the start after login reads --------------------------------------------------------------

namespace {

// Needs a command already standing on a row. A column absent from the "select *" result gives none
// instead of an error, while an empty text still counts as a value that was read.
OpcaoLida lerOpcao(fb::Comando &c, const char *coluna)
{
    const int i = c.indice(QString::fromLatin1(coluna));
    if (i < 0 || c.campo(i).nulo())
        return std::nullopt;
    return c.campo(i).texto();
}

// Takes the row with the lowest ID. Without a row the fields of `o` stay none, and the transaction
// is left for the caller to commit.
void lerGerais(fb::Transacao &t, OpcoesInicio &o)
{
    fb::Comando c(t, QStringLiteral("SELECT FIRST 1 * FROM TBOPCOESGERAIS ORDER BY ID"));
    if (c.executarUmaLinha()) {
        o.PAF = lerOpcao(c, "PAF");
        o.CAD_PROD_ANT = lerOpcao(c, "CAD_PROD_ANT");
        o.FORCAR_CFOP = lerOpcao(c, "FORCAR_CFOP");
        o.CFOP_VENDA = lerOpcao(c, "CFOP_VENDA");
        o.CSOSN_VENDA = lerOpcao(c, "CSOSN_VENDA");
        o.CST_PIS_VENDA = lerOpcao(c, "CST_PIS_VENDA");
        o.CST_COFINS_VENDA = lerOpcao(c, "CST_COFINS_VENDA");
    }
    c.fecharCursor();
}

} // namespace

// Both tables are read in one transaction. The inner block ends the first command before the
// second starts, and a cash box without a row leaves just its two reader options at none.
OpcoesInicio lerOpcoesInicio(fb::Conexao &conexao, const QString &caixa)
{
    OpcoesInicio o;
    fb::Transacao t(conexao, fb::OpcoesTransacao::leitura());
    {
        fb::Comando c(t, QStringLiteral("select * from TBOPCOES where caixa = :caixa"));
        c.definir(QStringLiteral("caixa"), caixa);
        if (c.executarUmaLinha()) {
            o.LEITORFIXO = lerOpcao(c, "LEITORFIXO");
            o.PORTALIETOR = lerOpcao(c, "PORTALIETOR");
        }
        c.fecharCursor();
    }
    lerGerais(t, o);
    t.commit();
    return o;
}

// LEITORFIXO and PORTALIETOR stay none here, so hand the result to aplicarTributacao and not to
// aplicarOpcoes, which would take them as missing and set LeitorFixo to "N".
OpcoesInicio lerOpcoesGerais(fb::Conexao &conexao)
{
    OpcoesInicio o;
    fb::Transacao t(conexao, fb::OpcoesTransacao::leitura());
    lerGerais(t, o);
    t.commit();
    return o;
}

// The descending order makes the row with the highest ID the company in use, unlike the general
// options, where the lowest ID counts.
std::optional<QString> lerEmpresa(fb::Conexao &conexao)
{
    fb::Transacao t(conexao, fb::OpcoesTransacao::leitura());
    fb::Comando c(t, QStringLiteral("SELECT FIRST 1 CNPJ, NOME_EMPRESA FROM TB_SPEDF_EMPRESA ORDER BY ID DESC"));
    std::optional<QString> empresa;
    if (c.executarUmaLinha())
        empresa = c.campo(0).texto() + QStringLiteral(" - ") + c.campo(1).texto();
    c.fecharCursor();
    t.commit();
    return empresa;
}

// The local BDTrans is a separate read-write transaction, not the data module's member of the same
// name, so this commit leaves the user's pending work alone.
void executarCredIndpt(fb::Conexao &conexao)
{
    fb::Transacao BDTrans(conexao);
    fb::Comando c(BDTrans, QStringLiteral("select * from PCCREDINDPT"));
    c.executar();
    // Firebird runs a selectable procedure only as far as its rows are fetched. The empty loop
    // fetches them all for the procedure's effects; stopping early would leave the rest undone.
    while (c.proximo()) {
    }
    c.fecharCursor();
    BDTrans.commit();
}

// A bill due today already counts, because the comparison is <=. A null in pago or vencimento
// makes the condition unknown, so such a row is left out.
int contarContasVencidas(fb::Conexao &conexao, const QDate &hoje)
{
    fb::Transacao t(conexao, fb::OpcoesTransacao::leitura());
    fb::Comando c(t, QStringLiteral("select count(*) from TBCONTASPAGAR where pago = 'N' and vencimento <= :dt"));
    c.definir(QStringLiteral("dt"), hoje);
    const int n = c.executarUmaLinha() ? static_cast<int>(c.campo(0).inteiro()) : 0;
    c.fecharCursor();
    t.commit();
    return n;
}

// The empty text is the sign for AtualizaNotificacaoContas to keep the badge hidden. 99 gives "99"
// and 100 gives "99+"; a negative count is treated as zero.
QString textoAvisoContas(int contas)
{
    if (contas <= 0)
        return {};
    return contas < 100 ? QString::number(contas) : QStringLiteral("99+");
}

// ---------------------------------------------------------------------------------------------

TBadge::TBadge(QWidget *parent) : QLabel(parent)
{
    setFixedSize(24, 13);
    setAlignment(Qt::AlignCenter);
    QFont f = font();
    f.setBold(true);
    f.setPixelSize(10);
    setFont(f);
    // Colour 1052849: red 177, green 16, blue 16.
    setStyleSheet(QStringLiteral("background-color: rgb(177, 16, 16); color: white; padding: 0px;"));
    setCursor(Qt::PointingHandCursor);
}

// Reacts to the press, not the release. Accepting the event keeps it from passing on to the tool
// button underneath, so that button reacts only if something is connected to clicked().
void TBadge::mousePressEvent(QMouseEvent *e)
{
    if (e->button() == Qt::LeftButton) {
        e->accept();
        emit clicked();
        return;
    }
    QLabel::mousePressEvent(e);
}

// ---------------------------------------------------------------------------------------------

namespace {

// One row of the tool bar table. The pointer to member lets a single loop both create a button and
// store it in its own field of the window.
struct Botao {
    QToolButton *TfrmPrincipal::*membro;
    const char *nome;
    const char *legenda;
    FiguraBotao figura;
};

constexpr int kLargurasPaineis[7] = {500, 115, 115, 115, 115, 150, 50};

// The status panels side by side at their fixed widths: a window narrower than the strip cuts the
// last panels off at the right instead of piling them over one another.
class FaixaPaineis : public QWidget {
public:
    using QWidget::QWidget;
    // Left to right. The labels are owned by the strip as their Qt parent, not by this vector, and
    // need their fixed width before they are laid out.
    std::vector<QLabel *> paineis;

    // A minimum width of 0 lets the window become narrower than the panels; the sum of their
    // widths here would stop it from shrinking.
    QSize minimumSizeHint() const override { return {0, paineis.empty() ? 0 : paineis.front()->sizeHint().height()}; }
    // The seven widths add up to 1160, and 2 pixels of gap after each panel make 1174.
    QSize sizeHint() const override
    {
        int largura = 0;
        for (const QLabel *l : paineis)
            largura += l->width() + Espaco;
        return {largura, minimumSizeHint().height()};
    }

protected:
    // Places the panels by hand, as the strip has no layout: they start at x = 0, 502, 619, 736,
    // 853, 970 and 1122 whatever the window's width, and only their height follows the strip.
    void resizeEvent(QResizeEvent *e) override
    {
        QWidget::resizeEvent(e);
        int x = 0;
        for (QLabel *l : paineis) {
            l->setGeometry(x, 0, l->width(), height());
            x += l->width() + Espaco;
        }
    }

private:
    static constexpr int Espaco = 2;
};

} // namespace

// frmPrincipal is not set here, so code called during construction must use the window it is
// given, as montarMenu does, and not the global pointer.
TfrmPrincipal::TfrmPrincipal(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmPrincipal"));
    setWindowTitle(QStringLiteral("Corvantel"));
    criarComponentes();
    FormCreate();
}

TfrmPrincipal::~TfrmPrincipal()
{
    // The handler is a member of this window and would dangle once the window is gone. One
    // installed by somebody else is left in place.
    if (TAplicacao::tratador() == &TratarErros)
        TAplicacao::instalarTratador(nullptr);
    if (frmPrincipal == this) {
        frmPrincipal = nullptr;
        escreverStatus = nullptr;
    }
    aoFecharContasAPagar = nullptr;
}

void TfrmPrincipal::criarComponentes()
{
    // Menus: the four top entries; their items belong to the main menu.
    QFont fonteMenu(QStringLiteral("Segoe UI"));
    fonteMenu.setPixelSize(12);
    menuBar()->setFont(fonteMenu);
    Principal1 = menuBar()->addMenu(QStringLiteral("Principal"));
    Relatorios1 = menuBar()->addMenu(QStringLiteral("Relatórios"));
    Ferramentas1 = menuBar()->addMenu(QStringLiteral("Ferramentas"));
    Sobre1 = menuBar()->addAction(QStringLiteral("Sobre"));
    for (QMenu *m : {Principal1, Relatorios1, Ferramentas1}) {
        m->setFont(fonteMenu);
        m->setStyleSheet(QStringLiteral("QMenu::icon { width: 24px; }"));
    }

    SpeedBar1 = new QToolBar(this);
    SpeedBar1->setObjectName(QStringLiteral("SpeedBar1"));
    SpeedBar1->setMovable(false);
    SpeedBar1->setFloatable(false);
    SpeedBar1->setFixedHeight(81);
    // Without this a right click would bring up QMainWindow's own menu, where the user could hide
    // the tool bar.
    SpeedBar1->setContextMenuPolicy(Qt::PreventContextMenu);
    SpeedBar1->setIconSize(QSize(40, 40));
    SpeedBar1->setStyleSheet(QStringLiteral("QToolButton { padding: 0px; margin: 0px; }"));
    QFont fonteBotoes = SpeedBar1->font();
    fonteBotoes.setPixelSize(11);
    fonteBotoes.setStretch(QFont::SemiCondensed);
    addToolBar(Qt::TopToolBarArea, SpeedBar1);

    // The order of the rows is the order of the buttons on the bar.
    static const Botao botoes[] = {
        {&TfrmPrincipal::btClientes, "btClientes", "Cad. Clientes", FiguraBotao::Clientes},
        {&TfrmPrincipal::btProdutos, "btProdutos", "Cad. produtos", FiguraBotao::Produtos},
        {&TfrmPrincipal::btVendas, "btVendas", "Vendas", FiguraBotao::Vendas},
        {&TfrmPrincipal::btCaixa, "btCaixa", "Caixa", FiguraBotao::Caixa},
        {&TfrmPrincipal::btReceber, "btReceber", "Receber", FiguraBotao::Receber},
        {&TfrmPrincipal::btPagar, "btPagar", "Pagar", FiguraBotao::Pagar},
        {&TfrmPrincipal::btFornecedores, "btFornecedores", "Fornecedores", FiguraBotao::Fornecedores},
        {&TfrmPrincipal::btUsuarios, "btUsuarios", "Usuários", FiguraBotao::Usuarios},
        {&TfrmPrincipal::btConfigurar, "btConfigurar", "Configurar", FiguraBotao::Configurar},
        {&TfrmPrincipal::btMensagens, "btMensagens", "Mensagens", FiguraBotao::Mensagens},
        {&TfrmPrincipal::btFechar, "btFechar", "Fechar", FiguraBotao::Fechar},
    };
    for (const Botao &b : botoes) {
        auto *bt = new QToolButton(SpeedBar1);
        bt->setObjectName(QString::fromLatin1(b.nome));
        bt->setText(QString::fromUtf8(b.legenda));
        bt->setIcon(QIcon(desenharFigura(b.figura, 48)));
        bt->setIconSize(QSize(40, 40));
        bt->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        bt->setAutoRaise(true);
        bt->setFixedSize(74, 76);
        // A click leaves the keyboard focus where it was.
        bt->setFocusPolicy(Qt::NoFocus);
        bt->setFont(fonteBotoes);
        SpeedBar1->addWidget(bt);
        this->*b.membro = bt;
    }

    // The badges are children of their buttons, so this must follow the loop that creates them.
    // Each sits at the top right: a 74 pixel button less a 24 pixel badge gives x = 50.
    lbContas = new TBadge(btPagar);
    lbContas->setObjectName(QStringLiteral("lbContas"));
    lbContas->move(btPagar->width() - lbContas->width(), 0);
    lbContas->hide();
    lbmsg = new TBadge(btMensagens);
    lbmsg->setObjectName(QStringLiteral("lbmsg"));
    lbmsg->move(btMensagens->width() - lbmsg->width(), 0);
    lbmsg->hide();
    connect(lbmsg, &TBadge::clicked, btMensagens, &QToolButton::click);

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    // The grey palette colour set below is painted only because the panel fills its own
    // background.
    Panel1->setAutoFillBackground(true);
    QPalette pp = Panel1->palette();
    pp.setColor(QPalette::Window, QColor(128, 128, 128));
    Panel1->setPalette(pp);
    auto *lp = new QVBoxLayout(Panel1);
    lp->setContentsMargins(0, 0, 0, 0);
    Image1 = new QLabel(Panel1);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setScaledContents(false);
    // QLabel has no double-click signal, so the event is caught in eventFilter.
    Image1->installEventFilter(this);
    lp->addWidget(Image1);
    setCentralWidget(Panel1);

    StatusBar1 = statusBar();
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    // The panels are one permanent strip, so passing tips never hide them.
    auto *faixa = new FaixaPaineis(StatusBar1);
    // kLargurasPaineis, the strip and m_paineis share this index, and definirPainel uses it too.
    // Panels 0 to 4 are centred, the last two left-aligned.
    for (int i = 0; i < 7; ++i) {
        auto *l = new QLabel(faixa);
        l->setObjectName(QStringLiteral("Painel%1").arg(i));
        l->setFixedWidth(kLargurasPaineis[i]);
        l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        l->setAlignment(i < 5 ? Qt::AlignCenter : (Qt::AlignLeft | Qt::AlignVCenter));
        faixa->paineis.push_back(l);
        m_paineis[static_cast<std::size_t>(i)] = l;
    }
    StatusBar1->addPermanentWidget(faixa, 1);
    // The login writes its panels through this hook.
    escreverStatus = [this](int indice, const QString &texto) { definirPainel(indice, texto); };

    tmContasP = new QTimer(this);
    tmContasP->setObjectName(QStringLiteral("tmContasP"));
    tmContasP->setInterval(400);
    connect(tmContasP, &QTimer::timeout, this, &TfrmPrincipal::tmContasPTimer);
    tmHora = new QTimer(this);
    tmHora->setObjectName(QStringLiteral("tmHora"));
    tmHora->setInterval(1000);
    connect(tmHora, &QTimer::timeout, this, &TfrmPrincipal::tmHoraTimer);
    tmHora->start();
    // Called once by hand so that the clock does not stay blank for its first second; panel 5 must
    // exist by now.
    tmHoraTimer();

    // The menu tree and what every menu item and tool button does.
    montarMenu(*this);
    // Lets code that does not know this window have the badge counted again. It captures the
    // window, so the destructor clears it.
    aoFecharContasAPagar = [this] { AtualizaNotificacaoContas(); };
}

// The error handler goes in first, so that it already covers the rest of the start. A missing data
// folder is reported and ends the process with code 0.
void TfrmPrincipal::FormCreate()
{
    // The error log: every error that escapes a handler is appended to .\Cvterros.log.
    TratarErros.ErrorLog = Ambiente::arquivoTrabalho(QStringLiteral("Cvterros.log"));
    TratarErros.FormAtual = QStringLiteral("Form Principal");
    TratarErros.UserName = QStringLiteral("Corvantel");
    TAplicacao::instalarTratador(&TratarErros);

    // The screen saver stays off while the program is in front.
    m_inibidor = new InibidorProtecaoTela(this);
    m_inibidor->acompanharAplicacao();

    if (const auto pasta = localizarPastaDados(Ambiente::pastaPrograma(), PastaDadosFixa)) {
        PastaDados = *pasta;
        return;
    }
    PastaDados = PastaDadosFixa;
    MostrarMensagem(QStringLiteral("Não foi possível localizar a PASTA DATA"));
    encerrarProcesso(0);
}

// Show events come again when a hidden window reappears, so m_mostrada lets the start be queued
// just once.
void TfrmPrincipal::showEvent(QShowEvent *e)
{
    QMainWindow::showEvent(e);
    if (m_mostrada)
        return;
    m_mostrada = true;
    // After the window is on the screen; the start needs the data module, which the program
    // creates before showing the window.
    QTimer::singleShot(0, this, [this] {
        // Without a data module the start is skipped, and it is not tried again later because
        // m_mostrada is already set.
        if (dmDados)
            FormShow();
    });
}

// The order matters: the login comes before anything is read, and Config.dat is opened again
// before caixa() picks the options row. An exception skips the remaining steps, except in
// PCCREDINDPT, whose database errors are caught on the spot.
void TfrmPrincipal::FormShow()
{
    try {
        // 1. Login; giving up ends the program through the shutdown steps, so nothing pending
        // in the main transaction is lost.
        if (!ExecutarLogin()) {
            // The shutdown deletes dmDados, so the return below must stay even though the process
            // normally ends here.
            FinalizarSistema();
            return;
        }
        // 2. Version.
        setWindowTitle(QStringLiteral(".:: Corvantel + :: [ ") + ObterVersao() + QStringLiteral(" ]"));
        definirPainel(4, ObterVersao());
        // 3. Company.
        if (!exigirEmpresa())
            return;
        // 4. Logo.
        carregarLogo();
        // 5. to 7. Config.dat read again (the cash box may have changed), the defaulting customers.
        dmDados->abrirConfig();
        // A connection that is already up is kept; connecting happens only when it is down.
        if (!dmDados->BDCorvantel.conectada())
            dmDados->conectarPrincipal();
        try {
            executarCredIndpt(dmDados->BDCorvantel);
        } catch (const fb::Erro &e) {
            // A customer held by another workstation: logged, and the start goes on.
            const bool mostrar = TratarErros.ShowExcep;
            // Lowered for this one error; afterwards the earlier value is put back, not simply
            // true.
            TratarErros.ShowExcep = false;
            TratarErros.TratarExcecao(e);
            TratarErros.ShowExcep = mostrar;
        }
        // 6., 8. to 12. The options kept for the run.
        aplicarOpcoes(lerOpcoesInicio(dmDados->BDCorvantel, dmDados->caixa()));
        // 13. Due payables.
        AtualizaNotificacaoContas();
    } catch (const std::exception &e) {
        // The error goes to the log; the program stays usable with what was read.
        TratarErros.TratarExcecao(e);
    }
}

// Gives the user one chance to register the company: the table is read again after the action
// returns, and a second miss shuts the program down. On false the caller must stop, as dmDados is
// gone.
bool TfrmPrincipal::exigirEmpresa()
{
    const QString naoLocalizada = QStringLiteral("Não foi possível localizar o cadastro da empresa");
    auto empresa = lerEmpresa(dmDados->BDCorvantel);
    if (!empresa) {
        MostrarMensagem(naoLocalizada, QStringLiteral("Será necessário realizar esse cadastro para continuar"));
        executarAcao(QStringLiteral("TfrmCadEmpresa"));
        empresa = lerEmpresa(dmDados->BDCorvantel);
        if (!empresa) {
            MostrarMensagem(naoLocalizada, QStringLiteral("O sistema será finalizado"));
            FinalizarSistema();
            return false;
        }
    }
    definirPainel(0, *empresa);
    return true;
}

// The first picture that loads wins, the JPG before the BMP. A missing or unreadable file just
// moves on to the next, and with neither the label stays empty without a message.
void TfrmPrincipal::carregarLogo()
{
    for (const char *nome : {"bin/logo.jpg", "bin/logo.bmp"}) {
        QImage imagem;
        if (imagem.load(Ambiente::arquivoTrabalho(QString::fromLatin1(nome)))) {
            Image1->setPixmap(QPixmap::fromImage(imagem));
            // Paints at once, because the database steps that follow keep the event loop from
            // running.
            Image1->repaint();
            return;
        }
    }
}

void TfrmPrincipal::aplicarOpcoes(const OpcoesInicio &o)
{
    // A fixed reader needs both its switch and its port; without them the port keeps what it had.
    if (o.LEITORFIXO && o.PORTALIETOR) {
        LeitorFixo = *o.LEITORFIXO;
        PortaLeitor = *o.PORTALIETOR;
    } else {
        LeitorFixo = QStringLiteral("N");
    }
    // Only the exact text "S" switches a mode on; a null, a missing column or a lower-case "s"
    // leaves it off.
    ModoPAF = o.PAF.value_or(QString()) == QLatin1String("S");
    UsarCadProdAnt = o.CAD_PROD_ANT.value_or(QString()) == QLatin1String("S");
    aplicarTributacao(o, true);
}

// Fields read before the gap keep their new values. With FORCAR_CFOP "S", CFOP_VENDA "5102" and
// CSOSN_VENDA null, CFOPVenda becomes "5102", CSOSNVenda keeps its old value and ForcarCFOP ends
// as "N".
void TfrmPrincipal::aplicarTributacao(const OpcoesInicio &o, bool avisar)
{
    // Read in order; the first that cannot be read stops the others and the CFOP is not forced.
    bool lidas = false;
    if (o.FORCAR_CFOP) {
        ForcarCFOP = *o.FORCAR_CFOP;
        if (o.CFOP_VENDA) {
            CFOPVenda = *o.CFOP_VENDA;
            if (o.CSOSN_VENDA) {
                CSOSNVenda = *o.CSOSN_VENDA;
                lidas = true;
            }
        }
    }
    if (!lidas) {
        ForcarCFOP = QStringLiteral("N");
        if (avisar)
            MostrarMensagem(QStringLiteral("ATENÇÃO"),
                            QStringLiteral("Cadastre as opções padrão de tributação nas configurações do sistema"));
    }
    // These two do not depend on the chain above. "49" replaces a null or missing value, but an
    // empty text is kept as it is.
    CSTPisVenda = o.CST_PIS_VENDA.value_or(QStringLiteral("49"));
    CSTCofinsVenda = o.CST_COFINS_VENDA.value_or(QStringLiteral("49"));
}

// Leaves the reader fields and the two global modes as the start set them. Database errors go on
// to the caller.
void TfrmPrincipal::RecarregarTributacao()
{
    if (!dmDados)
        return;
    aplicarTributacao(lerOpcoesGerais(dmDados->BDCorvantel), false);
}

// Stops the timer and hides the badge before counting, so no pending tick can show an old number
// and a failed count leaves no badge at all.
void TfrmPrincipal::AtualizaNotificacaoContas()
{
    tmContasP->stop();
    lbContas->hide();
    if (!dmDados)
        return;
    const QString texto = textoAvisoContas(contarContasVencidas(dmDados->BDCorvantel, Ambiente::hoje()));
    if (texto.isEmpty())
        return;
    lbContas->setText(texto);
    lbContas->repaint();
    tmContasP->start();
}

// The timer is not single-shot: it keeps ticking until AtualizaNotificacaoContas stops it, and
// showing a visible badge again changes nothing.
void TfrmPrincipal::tmContasPTimer() { lbContas->show(); }

void TfrmPrincipal::tmHoraTimer()
{
    definirPainel(5, Ambiente::agora().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")));
}

// An index outside 0 to 6, negative ones included, makes the array's at() throw std::out_of_range.
void TfrmPrincipal::definirPainel(int indice, const QString &texto) { painel(indice)->setText(texto); }

QString TfrmPrincipal::textoPainel(int indice) const { return painel(indice)->text(); }

// The functions run during the shutdown only; destroying the window does not call them.
void TfrmPrincipal::liberarAoFinalizar(std::function<void()> liberar) { m_liberar.push_back(std::move(liberar)); }

bool TfrmPrincipal::eventFilter(QObject *objeto, QEvent *evento)
{
    if (objeto == Image1 && evento->type() == QEvent::MouseButtonDblClick) {
        Image1DblClick();
        return true;
    }
    return QMainWindow::eventFilter(objeto, evento);
}

void TfrmPrincipal::Image1DblClick()
{
    MostrarMensagem(QStringLiteral("Usuário logado: ") + CodUsuario);
}

// Any answer but mrSim, including closing the question, keeps the window open. After a yes,
// pending work in the shared transaction is committed, not rolled back.
void TfrmPrincipal::closeEvent(QCloseEvent *e)
{
    if (MostrarMensagem(QStringLiteral("Finalizando Corvantel+"), QStringLiteral("Confirma?"), QStringLiteral(" "),
                        TipoMensagem::Pergunta, BotaoPadrao::Sim) != mrSim) {
        e->ignore();
        return;
    }
    e->accept();
    executarFinalizacao();
}

void TfrmPrincipal::FinalizarSistema() { executarFinalizacao(); }

namespace {

// The handler only writes the signal's number to a socket; the main loop reads it and ends the
// program there (nothing else is safe inside a signal handler).
int g_sinais[2] = {-1, -1};

// Runs in signal context, where write() is allowed but Qt calls and memory allocation are not. The
// socket is non-blocking, so a full buffer cannot hang the program here. SIGINT (2) and SIGTERM
// (15) fit in one char.
void aoReceberSinal(int sinal)
{
    const char c = static_cast<char>(sinal);
    [[maybe_unused]] const ssize_t escrito = ::write(g_sinais[1], &c, 1);
}

} // namespace

void TfrmPrincipal::encerrarAoReceberSinal()
{
    // The pair is created once per process and kept for later calls. On failure the signal
    // handling stays as it was.
    if (g_sinais[0] < 0 && ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, g_sinais) != 0) {
        registrarNoLog(QStringLiteral("Não foi possível tratar os sinais de término do sistema."));
        return;
    }
    auto *aviso = new QSocketNotifier(g_sinais[0], QSocketNotifier::Read, this);
    connect(aviso, &QSocketNotifier::activated, this, [this] {
        char c = 0;
        int sinal = 0;
        // Empties the socket, which ends the loop because a non-blocking read fails when nothing
        // is left. If SIGINT and then SIGTERM arrived together, the last one is reported.
        while (::read(g_sinais[0], &c, 1) == 1)
            sinal = c;
        if (sinal)
            finalizarPorSinal(sinal);
    });
    // Installed last, once the socket and its reader exist, so the handler never writes to
    // descriptor -1.
    struct sigaction sa = {};
    sa.sa_handler = aoReceberSinal;
    sigemptyset(&sa.sa_mask);
    // Lets restartable system calls resume after the signal instead of failing with EINTR.
    sa.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGINT, &sa, nullptr);
}

// The log line is written first, because the shutdown does not come back.
void TfrmPrincipal::finalizarPorSinal(int sinal)
{
    registrarNoLog(QStringLiteral("Corvantel finalizado pelo sistema (sinal %1); o trabalho não confirmado foi desfeito.")
                       .arg(sinal == SIGTERM ? QStringLiteral("SIGTERM") : sinal == SIGINT ? QStringLiteral("SIGINT")
                                                                                          : QString::number(sinal)));
    executarFinalizacao(true);
}

// The order is fixed: the transaction is settled while the connection is still up, the registered
// windows are freed while the data module still exists, and the process ends last. Exceptions are
// swallowed without a log entry.
void TfrmPrincipal::executarFinalizacao(bool desfazer)
{
    // Each step on its own: a failure never keeps the next one from running.
    const auto passo = [](const std::function<void()> &f) {
        try {
            f();
        } catch (...) {
        }
    };
    passo([desfazer] {
        if (!dmDados)
            return;
        if (desfazer)
            dmDados->BDTrans.rollback();
        else
            dmDados->BDTrans.commit();
    });
    passo([] {
        if (dmDados)
            dmDados->BDCorvantel.desconectar();
    });
    std::vector<std::function<void()>> liberar;
    // The swap empties the member before the calls, so a function runs at most once and one
    // registered meanwhile cannot disturb the loop.
    liberar.swap(m_liberar);
    for (const auto &f : liberar)
        passo(f);
    passo([] {
        delete dmDados;
        // The null pointer is what the other methods test before they use the data module.
        dmDados = nullptr;
    });
    encerrarProcesso(0);
}
