#include "shell/untPrincipal.h"

#include "platform/Ambiente.h"
#include "platform/ProtecaoTela.h"
#include "shell/FigurasBotoes.h"
#include "shell/untDados.h"
#include "shell/untMenu.h"
#include "shell/untRotinas.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QMenuBar>
#include <QMouseEvent>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <cstdio>
#include <cstdlib>

bool ModoPAF = false;
bool UsarCadProdAnt = false;

TfrmPrincipal *frmPrincipal = nullptr;

QString TfrmPrincipal::PastaDadosFixa = QStringLiteral("/opt/Corvantel/Data");

std::function<void(int)> TfrmPrincipal::encerrarProcesso = [](int codigo) {
    // At once: what is still open is released by the end of the process.
    std::fflush(nullptr);
    std::_Exit(codigo);
};

QString ObterVersao() { return QStringLiteral(CORVANTEL_VERSAO); }

std::optional<QString> localizarPastaDados(const QString &pastaPrograma, const QString &pastaFixa)
{
    const QString beside = QDir(pastaPrograma).filePath(QStringLiteral("data"));
    if (QFileInfo(beside).isDir())
        return beside;
    if (QFileInfo(pastaFixa).isDir())
        return pastaFixa;
    return std::nullopt;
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

struct Botao {
    QToolButton *TfrmPrincipal::*membro;
    const char *nome;
    const char *legenda;
    FiguraBotao figura;
};

constexpr int kLargurasPaineis[7] = {500, 115, 115, 115, 115, 150, 50};

} // namespace

TfrmPrincipal::TfrmPrincipal(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmPrincipal"));
    setWindowTitle(QStringLiteral("Corvantel"));
    criarComponentes();
    FormCreate();
}

TfrmPrincipal::~TfrmPrincipal()
{
    if (TAplicacao::tratador() == &TratarErros)
        TAplicacao::instalarTratador(nullptr);
    if (frmPrincipal == this) {
        frmPrincipal = nullptr;
        escreverStatus = nullptr;
    }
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
    SpeedBar1->setContextMenuPolicy(Qt::PreventContextMenu);
    SpeedBar1->setIconSize(QSize(40, 40));
    SpeedBar1->setStyleSheet(QStringLiteral("QToolButton { padding: 0px; margin: 0px; }"));
    QFont fonteBotoes = SpeedBar1->font();
    fonteBotoes.setPixelSize(11);
    fonteBotoes.setStretch(QFont::SemiCondensed);
    addToolBar(Qt::TopToolBarArea, SpeedBar1);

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
        bt->setFocusPolicy(Qt::NoFocus);
        bt->setFont(fonteBotoes);
        SpeedBar1->addWidget(bt);
        this->*b.membro = bt;
    }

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
    Image1->installEventFilter(this);
    lp->addWidget(Image1);
    setCentralWidget(Panel1);

    StatusBar1 = statusBar();
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    // The panels are one permanent strip, so passing tips never hide them.
    auto *faixa = new QWidget(StatusBar1);
    auto *lf = new QHBoxLayout(faixa);
    lf->setContentsMargins(0, 0, 0, 0);
    lf->setSpacing(2);
    for (int i = 0; i < 7; ++i) {
        auto *l = new QLabel(faixa);
        l->setObjectName(QStringLiteral("Painel%1").arg(i));
        l->setFixedWidth(kLargurasPaineis[i]);
        l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        l->setAlignment(i < 5 ? Qt::AlignCenter : (Qt::AlignLeft | Qt::AlignVCenter));
        lf->addWidget(l);
        m_paineis[static_cast<std::size_t>(i)] = l;
    }
    lf->addStretch(1);
    StatusBar1->addPermanentWidget(faixa, 1);
    // The login writes its panels through this hook.
    escreverStatus = [this](int indice, const QString &texto) { definirPainel(indice, texto); };

    // The menu tree and what every menu item and tool button does.
    montarMenu(*this);
}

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

void TfrmPrincipal::definirPainel(int indice, const QString &texto) { painel(indice)->setText(texto); }

QString TfrmPrincipal::textoPainel(int indice) const { return painel(indice)->text(); }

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

void TfrmPrincipal::executarFinalizacao()
{
    // Each step on its own: a failure never keeps the next one from running.
    const auto passo = [](const std::function<void()> &f) {
        try {
            f();
        } catch (...) {
        }
    };
    passo([] {
        if (dmDados)
            dmDados->BDTrans.commit();
    });
    passo([] {
        if (dmDados)
            dmDados->BDCorvantel.desconectar();
    });
    std::vector<std::function<void()>> liberar;
    liberar.swap(m_liberar);
    for (const auto &f : liberar)
        passo(f);
    passo([] {
        delete dmDados;
        dmDados = nullptr;
    });
    encerrarProcesso(0);
}
