/*
 * Builds a small window that imports products from a fixed folder. The constructor creates that
 * folder if needed and shows its path; the button then passes the same folder to
 * ImportarDados::produtosComerciais, with callbacks that write to the memo and the status bar. An
 * incomplete result goes to avisarImportacaoIncompleta, shared with the Paradox import window.
 */
#include "dataimport/untImportarQuirno.h"

#include "dataimport/regras/ImportarDados.h"
#include "dataimport/untImportar.h"
#include "shell/untPrincipal.h"
#include "shell/untRotinas.h"

#include <QApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

// The constructor and the import both ask here, so the path shown and the path read come from one
// rule.
QString pastaComerciais()
{
    return TfrmPrincipal::pastaDoProduto(QStringLiteral("Comerciais"));
}

TfrmImportarQuirno::TfrmImportarQuirno(fb::Conexao &conexao, QWidget *parent) : QDialog(parent), m_conexao(conexao)
{
    setObjectName(QStringLiteral("frmImportarQuirno"));
    setWindowTitle(QStringLiteral("Importação de Dados"));
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(8, 8, 8, 0);
    btProdutos = new QPushButton(QStringLiteral("Importar Produtos"), this);
    btProdutos->setObjectName(QStringLiteral("btProdutos"));
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    btFechar = new QPushButton(QStringLiteral("Fechar"), this);
    btFechar->setObjectName(QStringLiteral("btFechar"));
    for (QPushButton *b : {btProdutos, btFechar}) {
        // Keeps Enter from pressing either button by default, which could start an import unasked.
        b->setAutoDefault(false);
        b->setMinimumHeight(30);
    }
    auto *topo = new QHBoxLayout;
    topo->addWidget(btProdutos);
    topo->addStretch(1);
    v->addLayout(topo);
    // The folder is made here when missing, so the shop sees where to put ESTOQUE.DBF.
    const QString pasta = pastaComerciais();
    // mkpath also creates missing parent folders and succeeds when the folder already exists, so
    // opening the window again does no harm.
    QDir().mkpath(pasta);
    lbPasta = new QLabel(QStringLiteral("Pasta: ") + QDir::toNativeSeparators(pasta), this);
    lbPasta->setObjectName(QStringLiteral("lbPasta"));
    // Lets the user select the path with the mouse and copy it.
    lbPasta->setTextInteractionFlags(Qt::TextSelectableByMouse);
    v->addWidget(lbPasta);
    v->addWidget(Memo1, 1);
    auto *rodape = new QHBoxLayout;
    rodape->addStretch(1);
    rodape->addWidget(btFechar);
    v->addLayout(rodape);
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    v->addWidget(StatusBar1);
    connect(btProdutos, &QPushButton::clicked, this, &TfrmImportarQuirno::btProdutosClick);
    connect(btFechar, &QPushButton::clicked, this, &QDialog::close);
    resize(480, 360);
}

void TfrmImportarQuirno::btProdutosClick()
{
    // Both buttons stay off for the whole run, so the import cannot be started twice or the window
    // closed with "Fechar" while the callbacks still write to it.
    btProdutos->setEnabled(false);
    btFechar->setEnabled(false);
    ResultadoImportacao r;
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // The import runs within this click and returns when it is over; the callbacks may
        // therefore use this window's widgets directly.
        r = ImportarDados::produtosComerciais(
            m_conexao, pastaComerciais(), [this](const QString &l) { Memo1->appendPlainText(l); },
            [this](int n, int) {
                // The total is not used here: this window has no progress bar, so the first row
                // just brings up the waiting text.
                if (n == 1)
                    StatusBar1->showMessage(QStringLiteral("Importando dados. Aguarde..."));
                // Lets the window repaint at rows 500, 1000 and so on, while leaving mouse and
                // keyboard input unhandled.
                if (n % 500 == 0)
                    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            });
        // Restored before the warning below, so the message does not appear under a wait cursor.
        QApplication::restoreOverrideCursor();
    }
    btProdutos->setEnabled(true);
    btFechar->setEnabled(true);
    // r.erro and r.ultimaLinhaGravada supply the reason and the last row kept.
    if (!r.completa)
        avisarImportacaoIncompleta(r);
}
