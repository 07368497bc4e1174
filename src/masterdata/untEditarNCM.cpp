/*
 * Filters products by description into a grid that fetches its rows as needed, and writes one NCM
 * to the selected product, to all those listed or to those listed without one. btFiltrarClick
 * turns the filter controls into a query, opens it in qrLista and has mostrarLista set up the
 * grid. aplicar checks the typed NCM, gathers product codes from that same list, applies the
 * change, then refreshes the list and calls mostrarLista again. The list is thus both what the
 * user sees and the scope of a change: until a filter has been run there is nothing to apply to.
 */
#include "masterdata/untEditarNCM.h"

#include "masterdata/regras/AliquotasNCM.h"
#include "platform/ModeloConsulta.h"
#include "shell/Controles.h"
#include "shell/GradeSombreada.h"
#include "shell/untAppException.h"
#include "shell/untRotinas.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QTableView>
#include <QVBoxLayout>

TfrmEditarNCM::TfrmEditarNCM(fb::Conexao &conexao, QWidget *parent) : QDialog(parent), m_conexao(conexao)
{
    setObjectName(QStringLiteral("frmEditarNCM"));
    setWindowTitle(QStringLiteral("Corvantel - Edição de NCM"));
    auto *v = new QVBoxLayout(this);

    auto *filtro = new QGroupBox(QStringLiteral("Descrição"), this);
    auto *gf = new QGridLayout(filtro);
    edDescricao = new QLineEdit(filtro);
    edDescricao->setObjectName(QStringLiteral("edDescricao"));
    edDescricao->setMaxLength(60);
    digitarMaiusculas(edDescricao);
    btFiltrar = new QPushButton(QStringLiteral("Filtrar"), filtro);
    btFiltrar->setObjectName(QStringLiteral("btFiltrar"));
    cbSemNcm = new QCheckBox(QStringLiteral("Apenas produtos sem NCM"), filtro);
    cbSemNcm->setObjectName(QStringLiteral("cbSemNcm"));
    rbContem = new QRadioButton(QStringLiteral("Contém"), filtro);
    rbContem->setObjectName(QStringLiteral("rbContem"));
    rbComeca = new QRadioButton(QStringLiteral("Começa com"), filtro);
    rbComeca->setObjectName(QStringLiteral("rbComeca"));
    // There are two independent choices here. This group holds how the text matches; the word
    // options sit in their own group box, where radio buttons with the same parent exclude each
    // other without a QButtonGroup.
    auto *modo = new QButtonGroup(this);
    modo->addButton(rbContem);
    modo->addButton(rbComeca);
    auto *palavras = new QGroupBox(filtro);
    auto *hp = new QHBoxLayout(palavras);
    rbExpressao = new QRadioButton(QStringLiteral("Expressão "), palavras);
    rbExpressao->setObjectName(QStringLiteral("rbExpressao"));
    rbTodas = new QRadioButton(QStringLiteral("Todas as palavras"), palavras);
    rbTodas->setObjectName(QStringLiteral("rbTodas"));
    hp->addWidget(rbExpressao);
    hp->addWidget(rbTodas);
    gf->addWidget(edDescricao, 0, 0, 1, 3);
    gf->addWidget(btFiltrar, 0, 3);
    gf->addWidget(rbContem, 1, 0);
    gf->addWidget(rbComeca, 1, 1);
    gf->addWidget(cbSemNcm, 1, 2, 1, 2);
    gf->addWidget(palavras, 2, 0, 1, 2);
    gf->setColumnStretch(2, 1);
    v->addWidget(filtro);

    qrLista = new ModeloConsulta(this);
    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setModel(qrLista);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->verticalHeader()->setDefaultSectionSize(20);
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    sombrearLinhas(DBGrid1, Cores::FocoRegistro);
    v->addWidget(DBGrid1, 1);

    auto *hn = new QHBoxLayout;
    hn->addWidget(new QLabel(QStringLiteral("NCM"), this));
    edNCM = new QLineEdit(this);
    edNCM->setObjectName(QStringLiteral("edNCM"));
    edNCM->setMaxLength(8);
    edNCM->setFixedWidth(90);
    hn->addWidget(edNCM);
    btSelecionado = new QPushButton(QStringLiteral("Aplicar ao selecionado"), this);
    btSelecionado->setObjectName(QStringLiteral("btSelecionado"));
    btTodos = new QPushButton(QStringLiteral("Aplicar à todos"), this);
    btTodos->setObjectName(QStringLiteral("btTodos"));
    btSemNcm = new QPushButton(QStringLiteral("Aplicar aos sem NCM"), this);
    btSemNcm->setObjectName(QStringLiteral("btSemNcm"));
    btFechar = new QPushButton(QStringLiteral("Fechar"), this);
    btFechar->setObjectName(QStringLiteral("btFechar"));
    // In a QDialog, Enter presses an auto-default button. With that off, Enter in the description
    // only runs the filter through returnPressed, and Enter in the NCM field can't start an apply.
    for (QPushButton *b : {btFiltrar, btSelecionado, btTodos, btSemNcm, btFechar})
        b->setAutoDefault(false);
    hn->addWidget(btSelecionado);
    hn->addWidget(btTodos);
    hn->addWidget(btSemNcm);
    hn->addStretch(1);
    hn->addWidget(btFechar);
    v->addLayout(hn);

    // Checked before the connection below is made, so no signal reaches `palavras`; it starts
    // enabled, which already fits "Contém".
    rbContem->setChecked(true);
    rbExpressao->setChecked(true);
    connect(rbContem, &QRadioButton::toggled, palavras, &QWidget::setEnabled);
    connect(btFiltrar, &QPushButton::clicked, this, &TfrmEditarNCM::btFiltrarClick);
    connect(edDescricao, &QLineEdit::returnPressed, this, &TfrmEditarNCM::btFiltrarClick);
    connect(btSelecionado, &QPushButton::clicked, this, [this] { aplicar(Aplicacao::Selecionado); });
    connect(btTodos, &QPushButton::clicked, this, [this] { aplicar(Aplicacao::Todos); });
    connect(btSemNcm, &QPushButton::clicked, this, [this] { aplicar(Aplicacao::SemNcm); });
    connect(btFechar, &QPushButton::clicked, this, &QDialog::close);
    // A double click only copies the row's NCM into the edit, ready to be applied to other
    // products; nothing is written.
    connect(DBGrid1, &QTableView::doubleClicked, this, [this](const QModelIndex &i) {
        edNCM->setText(qrLista->valor(i.row(), QStringLiteral("NCM")).toString());
    });
    // These keys move one row, not one page, and work wherever the focus is in the window. With no
    // current row, row() is -1: PageDown then asks for row 0, the first, and PageUp for -2, which
    // irParaLinha ignores.
    auto *acima = new QShortcut(QKeySequence(Qt::Key_PageUp), this);
    connect(acima, &QShortcut::activated, this, [this] { irParaLinha(DBGrid1->currentIndex().row() - 1); });
    auto *abaixo = new QShortcut(QKeySequence(Qt::Key_PageDown), this);
    connect(abaixo, &QShortcut::activated, this, [this] { irParaLinha(DBGrid1->currentIndex().row() + 1); });
    resize(720, 480);
}

// Empty when no list is open or no row is current; aplicar then has no code for the selected
// product and says so.
QString TfrmEditarNCM::codigoAtual() const
{
    const QModelIndex i = DBGrid1->currentIndex();
    if (!qrLista->aberto() || !i.isValid())
        return {};
    return qrLista->valor(i.row(), QStringLiteral("COD")).toString();
}

void TfrmEditarNCM::irParaLinha(int linha)
{
    if (linha < 0)
        return;
    // rowCount() covers only the rows fetched so far, so more are fetched until the target is
    // loaded or the query ends. A target past the end leaves the current row where it is.
    while (linha >= qrLista->rowCount() && qrLista->canFetchMore())
        qrLista->fetchMore();
    if (linha >= qrLista->rowCount())
        return;
    DBGrid1->setCurrentIndex(qrLista->index(linha, 0));
    DBGrid1->scrollTo(DBGrid1->currentIndex());
}

void TfrmEditarNCM::btFiltrarClick()
{
    // The values are positional: text, starts with, all words, only without NCM. rbTodas stays
    // checked while its group is disabled, so it counts only together with rbContem.
    const ConsultaNCM consulta = montarConsultaNCM(
        {edDescricao->text(), rbComeca->isChecked(), rbContem->isChecked() && rbTodas->isChecked(), cbSemNcm->isChecked()});
    // Without words to search, the list on screen is left as it is, with no message.
    if (consulta.estado == ConsultaNCM::SemPalavras)
        return;
    if (consulta.estado == ConsultaNCM::PalavrasDemais) {
        MostrarMensagem(QStringLiteral("Máximo 4 palavras"));
        return;
    }
    try {
        qrLista->abrir(m_conexao, consulta.sql, consulta.parametros);
    } catch (const std::exception &e) {
        avisarErro(QStringLiteral("Não foi possível filtrar os produtos"), e);
        return;
    }
    mostrarLista({});
}

// Runs after every opening or refresh of the list. `localizar` is the product code to return to;
// when empty, or when no row has it, the first row becomes current.
void TfrmEditarNCM::mostrarLista(const QString &localizar)
{
    qrLista->definirTitulo(QStringLiteral("DESCRICAO"), QStringLiteral("DESCRIÇÃO"));
    qrLista->definirTitulo(QStringLiteral("REFERENCIA"), QStringLiteral("REFERÊNCIA"));
    // The grid shows the reference before the NCM.
    QHeaderView *h = DBGrid1->horizontalHeader();
    const int ref = qrLista->coluna(QStringLiteral("REFERENCIA"));
    const int ncm = qrLista->coluna(QStringLiteral("NCM"));
    // The section is moved only while the reference is still to the right of the NCM, so repeated
    // calls don't swap them back. With the NCM at position 2 and the reference at 3, the reference
    // goes to 2 and the NCM to 3; the next call finds 2 > 3 false.
    if (ref >= 0 && ncm >= 0 && h->visualIndex(ref) > h->visualIndex(ncm))
        h->moveSection(h->visualIndex(ref), h->visualIndex(ncm));
    DBGrid1->setColumnWidth(qrLista->coluna(QStringLiteral("COD")), 80);
    DBGrid1->setColumnWidth(qrLista->coluna(QStringLiteral("DESCRICAO")), 360);
    DBGrid1->setColumnWidth(ref, 120);
    // Fetches as it searches, since the product may lie beyond the rows loaded so far. It may also
    // be missing: under "Apenas produtos sem NCM", a product that has just received one can drop
    // out of the refreshed list.
    if (!localizar.isEmpty())
        for (int i = 0;; ++i) {
            while (i >= qrLista->rowCount() && qrLista->canFetchMore())
                qrLista->fetchMore();
            if (i >= qrLista->rowCount())
                break;
            if (qrLista->valor(i, QStringLiteral("COD")).toString() == localizar) {
                irParaLinha(i);
                return;
            }
        }
    irParaLinha(0);
}

// The NCM is checked before any code is gathered, and a refusal or a failed check changes nothing.
// `lembrado` is filled only for the selected product, so after the other two choices the list goes
// back to its first row.
void TfrmEditarNCM::aplicar(Aplicacao qual)
{
    const QString ncm = edNCM->text().trimmed();
    try {
        const QString falta = conferirNCM(m_conexao, ncm);
        if (!falta.isEmpty()) {
            MostrarMensagem(falta);
            edNCM->setFocus(Qt::OtherFocusReason);
            return;
        }
    } catch (const std::exception &e) {
        avisarErro(QStringLiteral("Não foi possível conferir o NCM"), e);
        return;
    }
    QStringList codigos;
    QString lembrado;
    if (qual == Aplicacao::Selecionado) {
        lembrado = codigoAtual();
        if (!lembrado.isEmpty())
            codigos << lembrado;
    } else if (qrLista->aberto()) {
        qrLista->buscarTudo();
        for (int i = 0; i < qrLista->rowCount(); ++i)
            if (qual == Aplicacao::Todos || qrLista->valor(i, QStringLiteral("NCM")).toString().trimmed().isEmpty())
                codigos << qrLista->valor(i, QStringLiteral("COD")).toString();
    }
    if (codigos.isEmpty()) {
        MostrarMensagem(QStringLiteral("Nenhum produto a alterar na lista"));
        return;
    }
    try {
        aplicarNCM(m_conexao, ncm, codigos, qual == Aplicacao::SemNcm);
    } catch (const std::exception &e) {
        avisarErro(QStringLiteral("O NCM não foi aplicado"), e);
        return;
    }
    // Kept apart from the apply because the NCM has already been applied here: a failure now
    // concerns only reading the list again, and its message must not suggest that the change was
    // refused.
    try {
        qrLista->atualizar();
    } catch (const std::exception &e) {
        avisarErro(QStringLiteral("Não foi possível ler os produtos"), e);
        return;
    }
    mostrarLista(lembrado);
}
