/*
 * Builds and drives the parts shared by windows that enter a note with items: fields, item grid,
 * buttons, keys and barcode input. The buttons' enabled state is what ties them together:
 * travarBotoesLancamento sets it when an entry opens or ends, and teclaDeLancamento reads it to
 * decide what a key may do. Field exits run through executarSaida, which marks the window as busy
 * meanwhile and shows errors.
 */
#include "shell/JanelaDeItens.h"

#include "platform/LeitorSerial.h"
#include "shell/Controles.h"
#include "shell/GradeSombreada.h"
#include "shell/untAppException.h"
#include "shell/untPesquisa.h"
#include "shell/untPrincipal.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

QLineEdit *campoDigitado(QWidget *pai, const char *nome, int largura, QObject *filtro)
{
    QLineEdit *e = campoNomeado(pai, nome, largura);
    corAoFocar(e, Cores::VerdeClaro, Cores::infoTip());
    e->installEventFilter(filtro);
    return e;
}

// Uses two grid rows, the label in `linha` and the field below it, so the next pair starts at
// linha + 2. The field must already have its parent, which the label takes too.
void rotuloAcima(QGridLayout *grade, int linha, int coluna, const QString &rotulo, QWidget *campo, int largura)
{
    grade->addWidget(new QLabel(rotulo, campo->parentWidget()), linha, coluna, 1, largura);
    grade->addWidget(campo, linha + 1, coluna, 1, largura);
}

QTableWidget *gradeDeItens(QWidget *pai)
{
    auto *g = new QTableWidget(0, 5, pai);
    g->setObjectName(QStringLiteral("grdItens"));
    g->setHorizontalHeaderLabels({QStringLiteral("Produto"), QStringLiteral("Descrição"), QStringLiteral("QNT"),
                                  QStringLiteral("Valor"), QStringLiteral("Total")});
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    // A click on the grid does not take the focus from the field being typed in, so it causes no
    // field exit.
    g->setFocusPolicy(Qt::NoFocus);
    g->verticalHeader()->hide();
    g->verticalHeader()->setDefaultSectionSize(20);
    g->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    sombrearLinhas(g, CorCreme);
    return g;
}

void mostrarNaGradeDeItens(QTableWidget *grade, const std::vector<std::array<QString, 5>> &linhas)
{
    grade->setRowCount(static_cast<int>(linhas.size()));
    for (int r = 0; r < grade->rowCount(); ++r)
        for (int c = 0; c < 5; ++c) {
            // The grid owns the cells it is given and deletes the one each replaces, so filling it
            // again leaks nothing.
            auto *celula = new QTableWidgetItem(linhas[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]);
            if (c >= 2)
                celula->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            grade->setItem(r, c, celula);
        }
    // Selecting the last row also scrolls it into view in a long list.
    if (!linhas.empty())
        grade->selectRow(grade->rowCount() - 1);
}

// The pointers are the caller's own and are overwritten; the buttons belong to `janela`.
void criarBotoesLancamento(QWidget *janela, QPushButton *&novo, QPushButton *&cancelar, QPushButton *&gravar,
                           QPushButton *&fechar)
{
    const auto botao = [janela](const char *texto, const char *nome) {
        auto *b = new QPushButton(QString::fromUtf8(texto), janela);
        b->setObjectName(QString::fromLatin1(nome));
        return b;
    };
    novo = botao("&Novo [F2]", "btNovo");
    cancelar = botao("&Cancelar [ESC]", "btCancelar");
    gravar = botao("&Gravar [F10]", "btGravar");
    fechar = botao("&Fechar [ESC]", "btFechar");
}

void travarBotoesLancamento(const BotoesLancamento &b, bool aberto, std::initializer_list<QPushButton *> comLancamento)
{
    b.novo->setEnabled(!aberto);
    b.fechar->setEnabled(!aberto);
    b.cancelar->setEnabled(aberto);
    b.gravar->setEnabled(aberto);
    for (QPushButton *outro : comLancamento)
        outro->setEnabled(aberto);
}

// Keys go through click(), so they do the same as the mouse. The answer is true even when the
// button is disabled: the key counts as handled and does nothing.
bool teclaDeLancamento(const BotoesLancamento &b, int tecla)
{
    switch (tecla) {
    case Qt::Key_F2:
        if (b.novo->isEnabled())
            b.novo->click();
        return true;
    case Qt::Key_Escape:
        // Esc serves two buttons, and travarBotoesLancamento never enables both. With an entry
        // open Esc cancels it; pressed again once the buttons are back, it closes the window.
        if (b.fechar->isEnabled())
            b.fechar->click();
        else if (b.cancelar->isEnabled())
            b.cancelar->click();
        return true;
    case Qt::Key_F10:
        if (b.gravar->isEnabled())
            b.gravar->click();
        return true;
    default:
        return false;
    }
}

bool enterNaEscolha(QWidget *janela, const QKeyEvent *e)
{
    if ((e->key() != Qt::Key_Return && e->key() != Qt::Key_Enter) || !qobject_cast<QRadioButton *>(janela->focusWidget()))
        return false;
    focarProximo(janela->focusWidget());
    return true;
}

bool ligarLeitorFixo(LeitorSerial *leitor)
{
    // True also means there was nothing to do: no main window, a station without the fixed reader,
    // or a port already open.
    if (!frmPrincipal || frmPrincipal->LeitorFixo != QLatin1String("S") || leitor->aberto())
        return true;
    return leitor->abrir(frmPrincipal->PortaLeitor);
}

void codigoLidoNoCampo(QLineEdit *campo, const QString &codigo)
{
    QString digitos;
    // Compares with '0' to '9' rather than isDigit, which also accepts the digits of other
    // scripts. "789-12" followed by a line end becomes "78912".
    for (QChar c : codigo)
        if (c >= u'0' && c <= u'9')
            digitos += c;
    campo->setText(digitos);
    campo->setFocus();
}

void executarSaida(QWidget *janela, bool &verificando, const std::function<void()> &saida)
{
    // Set before the exit runs, and kept until its error message has been dealt with, because both
    // can move the focus and would otherwise look like new exits.
    verificando = true;
    try {
        saida();
    } catch (const std::exception &e) {
        avisarErro(janela->windowTitle(), e);
    }
    verificando = false;
}
