/*
 * Window with the maintenance repairs of the database, in three tabs: code and text repairs, the
 * duplicate finder and the approximate taxes. The repairs themselves are functions of the regras
 * units; each button hands one to executar, which locks the window, runs it on the calling thread
 * and reports success or failure. Progress comes back through callbacks that repaint the widgets
 * directly, because no events are processed meanwhile. The duplicates found are kept in a file
 * located from the data folder, and the table only shows what mostrarDuplos reads from it.
 */
#include "dataimport/untAjustarCodigos.h"

#include "dataimport/regras/AjustesCodigos.h"
#include "dataimport/regras/ContadoresAntigos.h"
#include "dataimport/regras/DuplosProdutos.h"
#include "shell/Controles.h"
#include "shell/JanelaSemBorda.h"
#include "shell/untGradientGauge.h"
#include "shell/untAppException.h"
#include "shell/untDados.h"
#include "shell/untPrincipal.h"
#include "shell/untRotinas.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

const QString Aguarde = QStringLiteral("Aguarde...");
const QString Concluido = QStringLiteral("Concluído com sucesso");

} // namespace

// Opens the window on the application's own connections. dmDados must already exist, since it is
// dereferenced here; without a main window the data folder is simply empty.
TfrmAjustarCodigos::TfrmAjustarCodigos(QWidget *parent)
    : TfrmAjustarCodigos(dmDados->BDCorvantel, &dmDados->BDax, frmPrincipal ? frmPrincipal->PastaDados : QString(),
                         parent)
{
}

// Works on the connections and folder it is given, independent of the application's globals except
// for the fallback parent. All widgets are built before the signals are connected, and the stored
// duplicates are loaded last, when the table exists.
TfrmAjustarCodigos::TfrmAjustarCodigos(fb::Conexao &principal, fb::Conexao *auxiliar, const QString &pastaDados,
                                       QWidget *parent)
    : QDialog(parent ? parent : janelaPrincipal(), Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_principal(principal), m_auxiliar(auxiliar), m_pastaDados(pastaDados)
{
    setObjectName(QStringLiteral("frmAjustarCodigos"));
    setWindowTitle(QStringLiteral("Corvantel - Ajuste de Códigos"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(criarTitulo(this, QStringLiteral("Ajuste de Códigos"), QColor(0, 0, 128), QColor(90, 140, 220)));

    pcPaginas = new QTabWidget(this);
    layout->addWidget(pcPaginas, 1);

    // --- the repairs ---
    auto *pgAjustes = new QWidget;
    auto *ajustes = new QVBoxLayout(pgAjustes);
    pnStatus = new QLabel(pgAjustes);
    pnStatus->setObjectName(QStringLiteral("pnStatus"));
    pnStatus->setFrameShape(QFrame::Panel);
    pnStatus->setFrameShadow(QFrame::Sunken);
    pnStatus->setAlignment(Qt::AlignCenter);
    pnStatus->setMinimumHeight(28);
    ajustes->addWidget(pnStatus);
    pbProdutos = new QProgressBar(pgAjustes);
    pbProdutos->setTextVisible(false);
    pbProdutos->setValue(0);
    ajustes->addWidget(pbProdutos);

    auto *botoes = new QGridLayout;
    // Creates a button of the repairs tab and places it in the two-column grid; row and column
    // count from zero. It captures local variables by reference, so it is usable only inside this
    // constructor.
    auto botao = [&](const QString &texto, int linha, int coluna) {
        auto *b = new QPushButton(texto, pgAjustes);
        botoes->addWidget(b, linha, coluna);
        return b;
    };
    btCodigos = botao(QStringLiteral("Ajustar códigos do produtos"), 0, 0);
    btUnidades = botao(QStringLiteral("Ajustar unidade Abreviada dos produtos"), 0, 1);
    btDescAbrev = botao(QStringLiteral("Ajustar DESC Abreviada dos produtos"), 1, 0);
    btBarras = botao(QStringLiteral("Cod. Barras - REMOVER LETRAS"), 1, 1);
    btDV = botao(QStringLiteral("Produtos - DV"), 2, 0);
    btRemoverDV = botao(QStringLiteral("Produtos - Remover DV"), 2, 1);
    btIdCaixa = botao(QStringLiteral("ID Caixa"), 3, 0);
    btImportarCodigos = botao(QStringLiteral("Importar Codigos"), 3, 1);
    btDuplosCrediario = botao(QStringLiteral("Resolcer duplos crediario"), 4, 0);
    ajustes->addLayout(botoes);

    auto *linhaTipo = new QHBoxLayout;
    auto *lbTipo = new QLabel(QStringLiteral("Tipo de Crediário"), pgAjustes);
    edTipo = new QLineEdit(pgAjustes);
    edTipo->setObjectName(QStringLiteral("edTipo"));
    // Limits what can be typed; the text then goes to the repair exactly as entered.
    edTipo->setMaxLength(20);
    lbTipo->setBuddy(edTipo);
    btCrediario = new QPushButton(QStringLiteral("Ajustar Crediário"), pgAjustes);
    linhaTipo->addWidget(lbTipo);
    linhaTipo->addWidget(edTipo, 1);
    linhaTipo->addWidget(btCrediario);
    ajustes->addLayout(linhaTipo);

    ajustes->addWidget(new QLabel(QStringLiteral("Produtos não alterados"), pgAjustes));
    // Receives the refused products of the unit and short-description repairs, one line each.
    // Lines are appended, so the results of successive runs stay listed together.
    mmErros = new QPlainTextEdit(pgAjustes);
    mmErros->setObjectName(QStringLiteral("mmErros"));
    mmErros->setReadOnly(true);
    ajustes->addWidget(mmErros, 1);
    pcPaginas->addTab(pgAjustes, QStringLiteral("Ajustes"));

    // --- the duplicate finder ---
    auto *pgDuplos = new QWidget;
    auto *duplos = new QVBoxLayout(pgDuplos);
    auto *linhaDuplos = new QHBoxLayout;
    // The radio buttons get this box as parent, which is what makes them mutually exclusive.
    auto *grupo = new QGroupBox(pgDuplos);
    auto *radios = new QHBoxLayout(grupo);
    rbProdutos = new QRadioButton(QStringLiteral("Produtos"), grupo);
    rbVendas = new QRadioButton(QStringLiteral("Vendas"), grupo);
    rbContaCorrente = new QRadioButton(QStringLiteral("Conta Corrente"), grupo);
    // One option is checked from the start, so the search always has a type to work with.
    rbProdutos->setChecked(true);
    radios->addWidget(rbProdutos);
    radios->addWidget(rbVendas);
    radios->addWidget(rbContaCorrente);
    linhaDuplos->addWidget(grupo, 1);
    btPegarDuplos = new QPushButton(QStringLiteral("Pegar Duplos"), pgDuplos);
    btLimparTabela = new QPushButton(QStringLiteral("Limpar TaBela"), pgDuplos);
    ckTomada = new QCheckBox(QStringLiteral("Tomada"), pgDuplos);
    linhaDuplos->addWidget(btPegarDuplos);
    linhaDuplos->addWidget(btLimparTabela);
    linhaDuplos->addWidget(ckTomada);
    duplos->addLayout(linhaDuplos);
    // The order of these three columns is the one mostrarDuplos fills by index: 0, 1 and 2.
    grDuplos = new QTableWidget(0, 3, pgDuplos);
    grDuplos->setHorizontalHeaderLabels({QStringLiteral("COD"), QStringLiteral("CDOPROD"), QStringLiteral("DESCRICAO")});
    grDuplos->horizontalHeader()->setStretchLastSection(true);
    grDuplos->verticalHeader()->hide();
    grDuplos->setAlternatingRowColors(true);
    grDuplos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Matches the unchecked ckTomada: the table is enabled and disabled by that box alone, through
    // the connection made below.
    grDuplos->setEnabled(false);
    duplos->addWidget(grDuplos, 1);
    pcPaginas->addTab(pgDuplos, QStringLiteral("Duplos"));

    // --- approximate taxes ---
    auto *pgTributos = new QWidget;
    auto *tributos = new QVBoxLayout(pgTributos);
    btTributos = new QPushButton(QStringLiteral("Ajustar Tributos por NCM"), pgTributos);
    pbTributos = new QProgressBar(pgTributos);
    // Stays hidden until the tax repair first runs, and remains visible afterwards with its last
    // value.
    pbTributos->setVisible(false);
    tributos->addWidget(btTributos);
    tributos->addWidget(pbTributos);
    tributos->addStretch(1);
    pcPaginas->addTab(pgTributos, QStringLiteral("Tributos"));

    auto *rodape = new QHBoxLayout;
    rodape->setContentsMargins(8, 4, 8, 8);
    rodape->addStretch(1);
    btFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    rodape->addWidget(btFechar);
    layout->addLayout(rodape);
    resize(640, 480);

    connect(btCodigos, &QPushButton::clicked, this, &TfrmAjustarCodigos::btCodigosClick);
    connect(btUnidades, &QPushButton::clicked, this, &TfrmAjustarCodigos::btUnidadesClick);
    connect(btCrediario, &QPushButton::clicked, this, &TfrmAjustarCodigos::btCrediarioClick);
    connect(btDescAbrev, &QPushButton::clicked, this, &TfrmAjustarCodigos::btDescAbrevClick);
    connect(btBarras, &QPushButton::clicked, this, &TfrmAjustarCodigos::btBarrasClick);
    connect(btIdCaixa, &QPushButton::clicked, this, &TfrmAjustarCodigos::btIdCaixaClick);
    connect(btDV, &QPushButton::clicked, this, &TfrmAjustarCodigos::btDVClick);
    connect(btRemoverDV, &QPushButton::clicked, this, &TfrmAjustarCodigos::btRemoverDVClick);
    connect(btImportarCodigos, &QPushButton::clicked, this, &TfrmAjustarCodigos::btImportarCodigosClick);
    connect(btDuplosCrediario, &QPushButton::clicked, this, &TfrmAjustarCodigos::btDuplosCrediarioClick);
    connect(btPegarDuplos, &QPushButton::clicked, this, &TfrmAjustarCodigos::btPegarDuplosClick);
    connect(btLimparTabela, &QPushButton::clicked, this, &TfrmAjustarCodigos::btLimparTabelaClick);
    connect(btTributos, &QPushButton::clicked, this, &TfrmAjustarCodigos::btTributosClick);
    connect(ckTomada, &QCheckBox::toggled, grDuplos, &QWidget::setEnabled);
    // Closing goes through reject; there is nothing to confirm, since each repair does its work
    // when its button is pressed.
    connect(btFechar, &QPushButton::clicked, this, &QDialog::reject);

    // A duplicates file that cannot be read must not keep the window from opening. The error goes
    // to the log only, and the table stays without rows.
    try {
        mostrarDuplos();
    } catch (const std::exception &e) {
        registrarNoLog(e);
    }
}

QString TfrmAjustarCodigos::arquivoDuplos() const
{
    // The leading :: selects the free function; without it the name would find this member, which
    // takes no argument.
    return ::arquivoDuplos(m_pastaDados);
}

// Common frame of all repairs. It blocks until `reparo` returns, turns a std::exception into a
// message and does not pass it on, so the code after a call to executar also runs when the repair
// failed.
void TfrmAjustarCodigos::executar(const std::function<void()> &reparo)
{
    // The tabs and the close button are locked for the duration, so the controls show that no
    // second repair can be started.
    pcPaginas->setEnabled(false);
    btFechar->setEnabled(false);
    pnStatus->setText(Aguarde);
    // Paints at once: a normal update would wait for the event loop, which does not run again
    // until the repair is over.
    pnStatus->repaint();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Holds the error text until cursor and controls are restored; shown from inside the catch,
    // the message would appear over a locked window with the wait cursor.
    std::optional<QString> erro;
    try {
        reparo();
    } catch (const std::exception &e) {
        erro = registrarNoLog(e);
    }
    // Qt stacks override cursors, so each set needs exactly one restore. Both outcomes pass here
    // because the catch above lets the function continue.
    QApplication::restoreOverrideCursor();
    pcPaginas->setEnabled(true);
    btFechar->setEnabled(true);
    if (erro) {
        pnStatus->setText(QStringLiteral("Ajuste não realizado"));
        MostrarMensagem(QStringLiteral("O ajuste não foi realizado"), QString(), *erro);
    } else {
        pnStatus->setText(Concluido);
    }
}

void TfrmAjustarCodigos::listarRecusados(const ResultadoAjuste &r)
{
    for (const ProdutoRecusado &p : r.recusados)
        mmErros->appendPlainText(p.cod + QStringLiteral(" - ") + p.motivo);
}

// Moves the bar of the repairs tab, repainting it directly because the repair is holding the event
// loop.
void TfrmAjustarCodigos::avisarProdutos(int feitos, int total)
{
    // The maximum is kept at 1 or more: with 0 as both minimum and maximum, QProgressBar shows a
    // busy animation. For 0 of 0 products the bar is just empty.
    pbProdutos->setMaximum(std::max(total, 1));
    pbProdutos->setValue(feitos);
    pbProdutos->repaint();
}

void TfrmAjustarCodigos::btCodigosClick()
{
    // The braces pass both connections as one argument, for a repair that concerns the auxiliary
    // database as well as the main one.
    executar([this] { ajustarCodigosProdutos({m_principal, m_auxiliar}); });
}

void TfrmAjustarCodigos::btUnidadesClick()
{
    executar([this] {
        // Clears what the previous repair left on the bar, which the products repairs share; the
        // first callback may come only after some work.
        pbProdutos->setValue(0);
        const ResultadoAjuste r = ajustarUnidades(m_principal, [this](int feitos, int total) {
            avisarProdutos(feitos, total);
            // Replaces the waiting text with the count, for instance "3 de 120 Concluído.
            // Aguarde...". When the repair ends, executar overwrites it with the result.
            pnStatus->setText(QString::number(feitos) + QStringLiteral(" de ") + QString::number(total)
                              + QStringLiteral(" Concluído. Aguarde..."));
            pnStatus->repaint();
        });
        // Refused products do not make the repair fail: they are listed and the status still
        // reports success. If the repair throws, this line is not reached and nothing is listed.
        listarRecusados(r);
    });
}

void TfrmAjustarCodigos::btCrediarioClick()
{
    executar([this] { ajustarTipoCrediario(m_principal, edTipo->text()); });
}

void TfrmAjustarCodigos::btDescAbrevClick()
{
    executar([this] {
        pbProdutos->setValue(0);
        // The inner call finishes before the listing starts, so the refused products appear
        // together at the end and not while the bar advances.
        listarRecusados(ajustarDescricoesAbreviadas(m_principal, [this](int f, int t) { avisarProdutos(f, t); }));
    });
}

void TfrmAjustarCodigos::btBarrasClick()
{
    executar([this] { removerLetrasBarras(m_principal); });
}

void TfrmAjustarCodigos::btIdCaixaClick()
{
    executar([this] { numerarCaixa(m_principal); });
}

void TfrmAjustarCodigos::btDVClick()
{
    executar([this] {
        pbProdutos->setValue(0);
        // Refused products are not listed for this repair; only its progress reaches the window.
        aplicarDigitosProdutos({m_principal, m_auxiliar}, [this](int f, int t) { avisarProdutos(f, t); });
    });
}

void TfrmAjustarCodigos::btRemoverDVClick()
{
    executar([this] {
        pbProdutos->setValue(0);
        removerDigitosProdutos({m_principal, m_auxiliar}, [this](int f, int t) { avisarProdutos(f, t); });
    });
}

void TfrmAjustarCodigos::btImportarCodigosClick()
{
    executar([this] { migrarContadores(m_principal); });
}

void TfrmAjustarCodigos::btDuplosCrediarioClick()
{
    executar([this] { ajustarCodigosCrediario({m_principal, m_auxiliar}); });
}

void TfrmAjustarCodigos::btPegarDuplosClick()
{
    // Products are the fallback when neither of the other two is checked. The choice is read
    // before the repair starts and captured by value.
    const TipoDuplo tipo = rbVendas->isChecked()          ? TipoDuplo::Vendas
                           : rbContaCorrente->isChecked() ? TipoDuplo::ContaCorrente
                                                          : TipoDuplo::Produtos;
    executar([this, tipo] {
        // The search stores its result in the file, and the table is then filled from that file,
        // so the two calls must stay in this order.
        pegarDuplos(m_principal, tipo, arquivoDuplos());
        mostrarDuplos();
    });
}

void TfrmAjustarCodigos::btLimparTabelaClick()
{
    executar([this] {
        // Empties the stored list first; reading it back afterwards makes the table follow the
        // file.
        limparDuplos(arquivoDuplos());
        mostrarDuplos();
    });
}

void TfrmAjustarCodigos::btTributosClick()
{
    // This repair has its own button and bar on another tab, so it prepares them itself and does
    // not use avisarProdutos.
    btTributos->setEnabled(false);
    pbTributos->setValue(0);
    pbTributos->setVisible(true);
    executar([this] {
        ajustarTributos(m_principal, [this](int feitos, int total) {
            // Same lower bound as in avisarProdutos, so that an empty table does not start the
            // busy animation.
            pbTributos->setMaximum(std::max(total, 1));
            pbTributos->setValue(feitos);
            pbTributos->repaint();
        });
    });
    // Reached after a failure too, since executar keeps the exception to itself; otherwise the
    // button would stay disabled.
    btTributos->setEnabled(true);
}

// Reads the whole list before touching the table, so a failed read leaves the rows already shown.
void TfrmAjustarCodigos::mostrarDuplos()
{
    const QList<LinhaDupla> linhas = lerDuplos(arquivoDuplos());
    // Resizing first gives every setItem below a row to land in, and drops rows left over from a
    // longer list.
    grDuplos->setRowCount(int(linhas.size()));
    for (int i = 0; i < linhas.size(); ++i) {
        // The table takes ownership of each item and deletes the one it replaces, so refilling
        // leaks nothing.
        grDuplos->setItem(i, 0, new QTableWidgetItem(linhas[i].cod));
        grDuplos->setItem(i, 1, new QTableWidgetItem(linhas[i].cdoprod));
        grDuplos->setItem(i, 2, new QTableWidgetItem(linhas[i].descricao));
    }
}
