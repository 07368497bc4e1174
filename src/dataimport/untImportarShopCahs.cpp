/*
 * Imports products and customers from two kinds of source, one per tab, and lets an import start
 * only after its source has been opened once. On "Shop", btConectarClick attaches m_shop and
 * habilitarShop unlocks the imports; on "SIC", btTestarClick opens both tables and stores the
 * folder in m_pastaSic for later runs. The four import buttons all go through executar, which
 * locks the window, feeds the tab's log and bar and reports exceptions.
 */
#include "dataimport/untImportarShopCahs.h"

#include "platform/TabelaDesktop.h"
#include "shell/untAppException.h"
#include "shell/JanelaSemBorda.h"
#include "shell/untRotinas.h"

#include <QApplication>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <optional>

namespace {

// These captions also carry state: btConectarClick compares the button's text with Desconectar to
// choose between attaching and detaching. Setting another text on the button would break that
// choice.
const QString Conectar = QStringLiteral("Conectar");
const QString Desconectar = QStringLiteral("Desconectar");

QPlainTextEdit *criarLog(QWidget *pai)
{
    auto *m = new QPlainTextEdit(pai);
    m->setReadOnly(true);
    // Each message stays on one line, with a horizontal scroll bar for long ones.
    m->setLineWrapMode(QPlainTextEdit::NoWrap);
    return m;
}

QWidget *linhaBotoes(QWidget *pai, std::initializer_list<QPushButton *> botoes)
{
    auto *w = new QWidget(pai);
    auto *l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    for (QPushButton *b : botoes)
        l->addWidget(b);
    // The stretch takes the spare width, so the buttons stay together on the left.
    l->addStretch();
    return w;
}

} // namespace

QString TfrmImportarShopCahs::filtroArquivos()
{
    // Qt splits the filters at ";;" and takes the patterns from the last parentheses of each, so
    // the third entry matches every file through "(*)". The first entry is the one selected when
    // the prompt opens.
    return QStringLiteral("InterBase Files (*.gdb);;FireBird Files (*.fdb);;All Files ( *.*) (*)");
}

// Without a parent the main window is used, so the dialog still belongs to a window. The flags ask
// for a title bar with just a close button.
TfrmImportarShopCahs::TfrmImportarShopCahs(fb::Conexao &bd, QWidget *parent)
    : QDialog(parent ? parent : janelaPrincipal(), Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_bd(bd)
{
    setObjectName(QStringLiteral("frmImportarShopCahs"));
    setWindowTitle(QStringLiteral("Importação de Dados - ShopCash"));
    auto *layout = new QVBoxLayout(this);
    PageControl1 = new QTabWidget(this);
    layout->addWidget(PageControl1);

    // Tab "Shop"
    auto *shop = new QWidget(PageControl1);
    auto *ls = new QVBoxLayout(shop);
    auto *barraShop = new QGroupBox(QStringLiteral("Base de Dados Local"), shop);
    auto *lb = new QHBoxLayout(barraShop);
    Caminho = new QLineEdit(QStringLiteral("c:\\Borvique.gdb"), barraShop);
    Caminho->setObjectName(QStringLiteral("Caminho"));
    btProcurar = new QPushButton(QStringLiteral("..."), barraShop);
    btProcurar->setFixedWidth(32);
    btConectar = new QPushButton(Conectar, barraShop);
    lb->addWidget(Caminho, 1);
    lb->addWidget(btProcurar);
    lb->addWidget(btConectar);
    ls->addWidget(barraShop);
    btShopProdutos = new QPushButton(QStringLiteral("Importar Produtos"), shop);
    btShopClientes = new QPushButton(QStringLiteral("Importar Clientes"), shop);
    btShopCrediario = new QPushButton(QStringLiteral("Importar Crediario"), shop);
    // Disabled here and not touched by habilitarShop, so connecting does not enable it; it has no
    // click handler either.
    btShopCrediario->setEnabled(false);
    ls->addWidget(linhaBotoes(shop, {btShopProdutos, btShopClientes, btShopCrediario}));
    mmShop = criarLog(shop);
    ls->addWidget(mmShop, 1);
    pbShop = new QProgressBar(shop);
    ls->addWidget(pbShop);
    PageControl1->addTab(shop, QStringLiteral("Shop"));

    // Tab "SIC"
    auto *sic = new QWidget(PageControl1);
    auto *lc = new QVBoxLayout(sic);
    auto *barraSic = new QGroupBox(QStringLiteral("Pasta SIC"), sic);
    auto *lp = new QHBoxLayout(barraSic);
    edSic = new QLineEdit(QStringLiteral("c:\\winsic"), barraSic);
    edSic->setObjectName(QStringLiteral("edSic"));
    btTestar = new QPushButton(QStringLiteral("Testar"), barraSic);
    lp->addWidget(edSic, 1);
    lp->addWidget(btTestar);
    lc->addWidget(barraSic);
    btSicProdutos = new QPushButton(QStringLiteral("Importar Produtos"), sic);
    btSicClientes = new QPushButton(QStringLiteral("Importar Clientes"), sic);
    lc->addWidget(linhaBotoes(sic, {btSicProdutos, btSicClientes}));
    mmSic = criarLog(sic);
    lc->addWidget(mmSic, 1);
    pbSic = new QProgressBar(sic);
    lc->addWidget(pbSic);
    PageControl1->addTab(sic, QStringLiteral("SIC"));

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setSizeGripEnabled(false);
    layout->addWidget(StatusBar1);
    resize(620, 460);

    // Nothing is attached or tested yet, so the four import buttons start disabled.
    habilitarShop(false);
    habilitarSic(false);
    pbShop->setValue(0);
    pbSic->setValue(0);

    connect(btProcurar, &QPushButton::clicked, this, &TfrmImportarShopCahs::btProcurarClick);
    connect(btConectar, &QPushButton::clicked, this, &TfrmImportarShopCahs::btConectarClick);
    connect(btShopProdutos, &QPushButton::clicked, this, &TfrmImportarShopCahs::btShopProdutosClick);
    connect(btShopClientes, &QPushButton::clicked, this, &TfrmImportarShopCahs::btShopClientesClick);
    connect(btTestar, &QPushButton::clicked, this, &TfrmImportarShopCahs::btTestarClick);
    connect(btSicProdutos, &QPushButton::clicked, this, &TfrmImportarShopCahs::btSicProdutosClick);
    connect(btSicClientes, &QPushButton::clicked, this, &TfrmImportarShopCahs::btSicClientesClick);
}

TfrmImportarShopCahs::~TfrmImportarShopCahs() = default;

// Keeps the tab in one of two states. While attached, the path and its browse button are locked,
// so the path on screen remains that of the open database; the imports are enabled in that state
// alone.
void TfrmImportarShopCahs::habilitarShop(bool conectado)
{
    btConectar->setText(conectado ? Desconectar : Conectar);
    Caminho->setEnabled(!conectado);
    btProcurar->setEnabled(!conectado);
    btShopProdutos->setEnabled(conectado);
    btShopClientes->setEnabled(conectado);
}

void TfrmImportarShopCahs::btProcurarClick()
{
    const QString arquivo = QFileDialog::getOpenFileName(this, QString(), Caminho->text(), filtroArquivos());
    // A cancelled prompt returns an empty string and leaves the path as it was.
    if (!arquivo.isEmpty())
        Caminho->setText(arquivo);
}

void TfrmImportarShopCahs::btConectarClick()
{
    if (btConectar->text() == Desconectar) {
        // A failure to detach is logged but does not stop the change of state: the tab goes back
        // to "Conectar" either way, and the user can choose another path.
        try {
            m_shop.desconectar();
        } catch (const std::exception &e) {
            registrarNoLog(e);
        }
        habilitarShop(false);
        return;
    }
    // The window says "Desconectar" only once the attachment stands.
    try {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        m_shop.conectar(Caminho->text().trimmed());
        QApplication::restoreOverrideCursor();
    } catch (const std::exception &e) {
        // The cursor is restored on both paths, and here before the error message opens.
        QApplication::restoreOverrideCursor();
        habilitarShop(false);
        avisarErro(QStringLiteral("Não foi possível conectar à base de dados"), e);
        return;
    }
    habilitarShop(true);
}

void TfrmImportarShopCahs::habilitarSic(bool testado)
{
    btSicProdutos->setEnabled(testado);
    btSicClientes->setEnabled(testado);
}

// Tries both tables before enabling either import, so one unreadable table keeps the whole tab
// locked.
void TfrmImportarShopCahs::btTestarClick()
{
    // The earlier approval is withdrawn first; if this test fails, no import can run on the folder
    // that passed before.
    habilitarSic(false);
    m_pastaSic.clear();
    const QString pasta = edSic->text().trimmed();
    // Pairs each table with the line logged when it does not open.
    const std::pair<QString, QString> tabelas[] = {
        {TabelaProdutosSic, QStringLiteral("Erro ao abrir a tabela de produtos")},
        {TabelaClientesSic, QStringLiteral("Erro ao abrir a tabela de clientes")},
    };
    for (const auto &[tabela, erro] : tabelas) {
        try {
            // The opened table is not kept; what counts is that no exception was thrown. Each
            // import opens its table again.
            abrirParadox(pasta, tabela);
        } catch (const std::exception &e) {
            mmSic->appendPlainText(erro);
            mmSic->appendPlainText(mensagemDaExcecao(e));
            // Stops at the first failure: if the products table does not open, the customers table
            // is not tried.
            return;
        }
    }
    // The imports read this member and not the field, so a folder typed afterwards has no effect
    // until it is tested.
    m_pastaSic = pasta;
    habilitarSic(true);
}

void TfrmImportarShopCahs::executar(
    QPlainTextEdit *log, QProgressBar *barra,
    const std::function<ResultadoImportacao(const ExecucaoImportacao::Log &, const ProgressoImportacao &)> &importar)
{
    // Disabling the window disables its child widgets as well, so events processed during the run
    // cannot start a second import.
    setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    barra->setValue(0);
    StatusBar1->showMessage(QStringLiteral("Importando dados. Aguarde..."));
    const auto escrever = [log](const QString &linha) {
        log->appendPlainText(linha);
        // Events are processed after every line, so log lines appear as they are written and not
        // at the end.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    const auto avancar = [barra](int feitas, int total) {
        // Keeps the range from becoming 0 to 0 when there are no rows, which Qt would draw as a
        // busy indicator. With 120 rows the bar's value changes at each row, but events are
        // processed at 50, 100 and 120.
        barra->setMaximum(std::max(total, 1));
        barra->setValue(feitas);
        // Repainting every row would cost more than the import itself.
        if (feitas % 50 == 0 || feitas == total)
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    // The text is held until the cursor and the window are restored; a message shown from inside
    // the catch would open over a disabled window.
    std::optional<QString> erro;
    try {
        importar(escrever, avancar);
    } catch (const std::exception &e) {
        // The same text goes to the program's log, to the tab's log and then to the message.
        erro = registrarNoLog(e);
        log->appendPlainText(*erro);
    }
    QApplication::restoreOverrideCursor();
    setEnabled(true);
    if (erro)
        MostrarMensagem(QStringLiteral("Não foi possível abrir a origem dos dados"), QString(), *erro);
}

void TfrmImportarShopCahs::btShopProdutosClick()
{
    // Relies on m_shop being attached, which holds because habilitarShop enables this button only
    // after a successful connection.
    executar(mmShop, pbShop, [this](const auto &log, const auto &progresso) {
        return importarProdutosShopCash(m_bd, m_shop, log, progresso);
    });
}

void TfrmImportarShopCahs::btShopClientesClick()
{
    executar(mmShop, pbShop, [this](const auto &log, const auto &progresso) {
        return importarClientesShopCash(m_bd, m_shop, log, progresso);
    });
}

void TfrmImportarShopCahs::btSicProdutosClick()
{
    executar(mmSic, pbSic, [this](const auto &log, const auto &progresso) {
        // Opened inside the function given to executar, so a table that has gone missing since the
        // test is caught and reported there. The local variable keeps the table alive until the
        // import returns.
        const auto tabela = abrirParadox(m_pastaSic, TabelaProdutosSic);
        return importarProdutosSic(m_bd, *tabela, log, progresso);
    });
}

void TfrmImportarShopCahs::btSicClientesClick()
{
    executar(mmSic, pbSic, [this](const auto &log, const auto &progresso) {
        // Opens its own table for each run, as the products import does, from the folder that
        // passed the test.
        const auto tabela = abrirParadox(m_pastaSic, TabelaClientesSic);
        return importarClientesSic(m_bd, *tabela, log, progresso);
    });
}
