/*
 * Holds two barcode windows. The first lists products by the view chosen in its radio buttons and
 * generates codes for that same view, then reads the list again to show the result. The second
 * takes one typed code at a time, checks that no product has it, lets the user pick a product and
 * stores the code there, then waits for the next one. Both leave the rules and the writing to
 * functions outside the windows and turn their exceptions into messages.
 */
#include "stock/untBarras.h"

#include "shell/Controles.h"
#include "shell/untGradientGauge.h"
#include "shell/untAguarde.h"
#include "shell/untAppException.h"
#include "shell/untPesProd.h"
#include "shell/untRotinas.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

// The grid starts empty: `setChecked` does not emit `clicked`, so no query runs until the user
// clicks a view or generates codes.
TfrmImprimirBarras::TfrmImprimirBarras(fb::Conexao &conexao, QWidget *parent) : QDialog(parent), m_conexao(conexao)
{
    setObjectName(QStringLiteral("frmImprimirBarras"));
    setWindowTitle(QStringLiteral("Corvantel - Imprimir Cod. Barras"));
    auto *v = new QVBoxLayout(this);
    auto *visoes = new QHBoxLayout;
    rbTodos = new QRadioButton(QStringLiteral("T  O  D  O  S"), this);
    rbSemCodigo = new QRadioButton(QStringLiteral("Sem Cod. Barras"), this);
    rbGerados = new QRadioButton(QStringLiteral("Gerados pelo Corvantel"), this);
    rbTodos->setChecked(true);
    auto *grupo = new QButtonGroup(this);
    for (QRadioButton *r : {rbTodos, rbSemCodigo, rbGerados}) {
        grupo->addButton(r);
        visoes->addWidget(r);
        // `clicked` comes only from the button pressed, whereas `toggled` would also fire for the
        // one being switched off and read the list twice. Clicking the view already chosen reads
        // it again.
        connect(r, &QRadioButton::clicked, this, [this] {
            try {
                abrirLista();
            } catch (const std::exception &e) {
                avisarErro(QStringLiteral("Não foi possível ler os produtos"), e);
            }
        });
    }
    visoes->addStretch(1);
    v->addLayout(visoes);
    grade = new QTableWidget(0, 3, this);
    grade->setObjectName(QStringLiteral("grade"));
    // These three columns match, in order, the fields abrirLista selects.
    grade->setHorizontalHeaderLabels({QStringLiteral("CODIGO"), QStringLiteral("DESCRICAO"), QStringLiteral("COD. BARRAS")});
    grade->setAlternatingRowColors(true);
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade->verticalHeader()->hide();
    grade->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    v->addWidget(grade, 1);
    auto *linha = new QHBoxLayout;
    btGerar = new QPushButton(QStringLiteral("Gerar Cod. de Barras"), this);
    btGerar->setObjectName(QStringLiteral("btGerar"));
    lbGerando = new QLabel(this);
    lbGerando->setObjectName(QStringLiteral("lbGerando"));
    linha->addWidget(btGerar);
    linha->addWidget(lbGerando, 1);
    v->addLayout(linha);

    // Printing labels from here is not part of the program: the section is shown, disabled.
    auto *impressao = new QGroupBox(QStringLiteral("Impressão"), this);
    auto *gi = new QGridLayout(impressao);
    int col = 0;
    for (const char *t : {"Todos", "Gerados pelo Corvantel", "Seleção Manual"})
        gi->addWidget(new QRadioButton(QString::fromUtf8(t), impressao), 0, col++);
    gi->addWidget(new QRadioButton(QStringLiteral("De acordo com o estoque"), impressao), 1, 0);
    gi->addWidget(new QRadioButton(QStringLiteral("Def. Quant. p/ Item"), impressao), 1, 1);
    const char *medidas[] = {"Desl. horizontal (mm)", "Desl. vertical (mm)", "Linha", "Coluna"};
    for (int i = 0; i < 4; ++i) {
        gi->addWidget(new QLabel(QString::fromUtf8(medidas[i]), impressao), 2, i);
        gi->addWidget(new QSpinBox(impressao), 3, i);
    }
    btImprimir = new QPushButton(QStringLiteral("Imprimir Cod. de Barras"), impressao);
    gi->addWidget(btImprimir, 4, 0, 1, 2);
    impressao->setEnabled(false);
    v->addWidget(impressao);
    resize(720, 520);

    connect(btGerar, &QPushButton::clicked, this, &TfrmImprimirBarras::gerar);
}

VisaoBarras TfrmImprimirBarras::visao() const
{
    if (rbSemCodigo->isChecked())
        return VisaoBarras::SemCodigo;
    if (rbGerados->isChecked())
        return VisaoBarras::Gerados;
    return VisaoBarras::Todos;
}

void TfrmImprimirBarras::abrirLista()
{
    fb::Transacao t(m_conexao, fb::OpcoesTransacao::leitura());
    QString sql = sqlVisaoBarras(visao());
    // The three named columns fix the field positions 0 to 2 that the loop copies into the grid.
    // This relies on the view's text containing exactly "select *"; without it the replacement
    // changes nothing.
    sql.replace(QStringLiteral("select *"), QStringLiteral("select COD, DESCRICAO, BARRAS"));
    fb::Comando c(t, sql);
    c.executar();
    // Cleared only after the query has run, so an error in running it leaves the old rows on
    // screen.
    grade->setRowCount(0);
    while (c.proximo()) {
        const int r = grade->rowCount();
        grade->insertRow(r);
        for (int i = 0; i < 3; ++i)
            grade->setItem(r, i, new QTableWidgetItem(c.campo(i).texto()));
    }
    t.commit();
}

void TfrmImprimirBarras::gerar()
{
    // Declared outside the block because the report at the end needs it after the waiting notice
    // has been closed.
    ResultadoGeracao r;
    {
        AguardeAberto aguarde(QStringLiteral("Gerando códigos de barras..."));
        QApplication::setOverrideCursor(Qt::WaitCursor);
        try {
            // The callback puts each code it is given in the label beside the button, as a sign of
            // progress.
            r = gerarCodigosBarras(m_conexao, visao(), [this](const QString &codigo) { lbGerando->setText(codigo); });
        } catch (const std::exception &e) {
            // Qt stacks override cursors, so the one set above has to be removed on the failing
            // path as well as the normal one. Here it goes before the message, which then shows
            // the usual cursor.
            QApplication::restoreOverrideCursor();
            avisarErro(QStringLiteral("Os códigos de barras não foram gerados"), e);
            return;
        }
        QApplication::restoreOverrideCursor();
    }
    try {
        abrirLista();
    } catch (const std::exception &e) {
        // The generation has already returned by now, so a failed refresh is only logged and the
        // report below still appears.
        registrarNoLog(e);
    }
    // Shown only when the result lists products; they are joined in one text, separated by "; ".
    if (!r.listados.isEmpty())
        MostrarMensagem(QStringLiteral("Produtos sem código gerado:"), {},
                        r.listados.join(QStringLiteral("; ")));
}

// ---- assignment --------------------------------------------------------------------------------

TfrmCadBarras::TfrmCadBarras(fb::Conexao &conexao, QWidget *parent) : QDialog(parent), m_conexao(conexao)
{
    setObjectName(QStringLiteral("frmCadBarras"));
    setWindowTitle(QStringLiteral("Importação de Dados"));
    auto *v = new QVBoxLayout(this);
    v->addWidget(criarTitulo(this, QStringLiteral("Importar Dados"), QColor(0, 0, 255), QColor(0, 0, 128)));
    v->addWidget(new QLabel(QStringLiteral("Informe o Cod. de Barras"), this));
    edBarras = new QLineEdit(this);
    edBarras->setObjectName(QStringLiteral("edBarras"));
    edBarras->setMaxLength(13);
    // Sends the field's key presses to eventFilter, where Enter starts informado.
    edBarras->installEventFilter(this);
    corAoFocar(edBarras, Cores::FocoRegistro, Cores::infoTip());
    v->addWidget(edBarras);
    lbUltimoCodigo = new QLabel(this);
    lbUltimaDescricao = new QLabel(this);
    lbUltimoCodigo->setObjectName(QStringLiteral("lbUltimoCodigo"));
    lbUltimaDescricao->setObjectName(QStringLiteral("lbUltimaDescricao"));
    v->addWidget(lbUltimoCodigo);
    v->addWidget(lbUltimaDescricao);
    btFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    // Keeps Qt from making this the dialog's default button, which Enter would press.
    btFechar->setAutoDefault(false);
    connect(btFechar, &QPushButton::clicked, this, &QDialog::close);
    v->addWidget(btFechar, 0, Qt::AlignRight);
    resize(420, 200);
}

// Handles one typed code: look for an owner, pick the product, write, show what was written. Apart
// from a blank text, each outcome ends with the field cleared and focused, ready for the next
// code.
void TfrmCadBarras::informado()
{
    const QString barras = edBarras->text();
    if (barras.trimmed().isEmpty())
        return;
    const auto limpar = [this] {
        edBarras->clear();
        edBarras->setFocus();
    };
    try {
        // Asked before the search window opens, so the user does not pick a product for a code
        // already taken. An empty description means no owner was found. The code can still be
        // taken while the user is searching, which is why the write may raise ErroBarras.
        if (const QString dono = descricaoDoDono(m_conexao, barras); !dono.isEmpty()) {
            MostrarMensagem(QStringLiteral("Cod de Barras ja Cadastrado"), {}, dono);
            limpar();
            return;
        }
        const auto escolha = PesquisarProduto();
        // Leaving the search without a product drops the typed code; nothing is written and the
        // labels keep the previous assignment.
        if (!escolha) {
            limpar();
            return;
        }
        const QString cod = escolha->value(QStringLiteral("COD")).toString().trimmed();
        atribuirCodigoBarras(m_conexao, cod, barras);
        // Reached only when the write did not throw, so the labels show the last code assigned and
        // its product.
        lbUltimoCodigo->setText(barras);
        lbUltimaDescricao->setText(escolha->value(QStringLiteral("DESCRICAO")).toString().trimmed());
    } catch (const ErroBarras &e) {
        // Another workstation gave the code to a product meanwhile.
        MostrarMensagem(QStringLiteral("Cod de Barras ja Cadastrado"), {}, e.descricaoDono);
    } catch (const std::exception &e) {
        // Other failures are reported here, and the field is still cleared below, so the code has
        // to be entered again.
        avisarErro(QStringLiteral("O código de barras não foi gravado"), e);
    }
    limpar();
}

bool TfrmCadBarras::eventFilter(QObject *objeto, QEvent *evento)
{
    if (objeto == edBarras && evento->type() == QEvent::KeyPress) {
        const auto *k = static_cast<QKeyEvent *>(evento);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            informado();
            // Consumes Enter so that the dialog does not act on it as well; other keys reach the
            // field as usual.
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}
