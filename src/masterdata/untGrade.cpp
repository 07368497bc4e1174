/*
 * Builds product variants by combining two lists of words, such as colours and sizes, with a
 * common description and an optional barcode. OK, or Enter in the barcode field, turns the current
 * pair into one line of the result list; Enter also moves on to the next pair, so barcodes can be
 * entered one after the other. Registering sends all result lines with the model product to
 * cadastrarVariantes in one call. The list widgets themselves hold the state: nothing is written
 * to the database until the user confirms.
 */
#include "masterdata/untGrade.h"

#include "shell/Controles.h"
#include "shell/regras/Usuarios.h"
#include "shell/untAppException.h"
#include "shell/untGradientGauge.h"
#include "shell/untRotinas.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

const QStringList CoresGrade = {"BRANCO", "PRETO", "VERDE", "AZUL", "AMARELO", "VERMELHO", "LARANJA", "ROSA", "MARRON"};

// Gives the thirty sizes from "21" to "50", both ends included.
QStringList tamanhos()
{
    QStringList t;
    for (int i = 21; i <= 50; ++i)
        t << QString::number(i);
    return t;
}

QPushButton *botaoGrade(QWidget *pai, const QString &texto, const QString &nome)
{
    auto *b = new QPushButton(texto, pai);
    b->setObjectName(nome);
    // Push buttons in a QDialog are auto-default otherwise, and Enter in a text field would then
    // also click one of them.
    b->setAutoDefault(false);
    return b;
}

} // namespace

TfrmGrade::TfrmGrade(fb::Conexao &conexao, Tb006 modelo, QWidget *parent)
    : QDialog(parent), m_conexao(conexao), m_modelo(std::move(modelo))
{
    setObjectName(QStringLiteral("frmGrade"));
    setWindowTitle(QStringLiteral("Mabrelix - Grade para cadastro de produtos"));
    auto *v = new QVBoxLayout(this);
    v->addWidget(criarTitulo(this, QStringLiteral("Grade para cadastro de produtos"), QColor(0, 0, 255), QColor(0, 0, 128)));
    v->addWidget(new QLabel(QStringLiteral("Parte comum da descrição"), this));
    edComum = new QLineEdit(this);
    edComum->setObjectName(QStringLiteral("edComum"));
    digitarMaiusculas(edComum);
    v->addWidget(edComum);

    auto *listas = new QHBoxLayout;
    // Builds one of the two list boxes. The widget parameters are references to the members, so
    // each call fills the set of pointers passed to it; n only goes into the title and the object
    // names.
    const auto montarLista = [this, listas](int n, QLineEdit *&texto, QPushButton *&adc, QListWidget *&lista,
                                            QPushButton *&cores, QPushButton *&tam, QPushButton *&limpar,
                                            QPushButton *&excluir) {
        auto *caixa = new QGroupBox(QStringLiteral("Lista %1").arg(n), this);
        auto *g = new QGridLayout(caixa);
        const QString s = QString::number(n);
        texto = new QLineEdit(caixa);
        texto->setObjectName(QStringLiteral("edTexto") + s);
        digitarMaiusculas(texto);
        adc = botaoGrade(caixa, QStringLiteral("Adc"), QStringLiteral("btAdc") + s);
        lista = new QListWidget(caixa);
        lista->setObjectName(QStringLiteral("lista") + s);
        cores = botaoGrade(caixa, QStringLiteral("Adc. Cores"), QStringLiteral("btCores") + s);
        tam = botaoGrade(caixa, QStringLiteral("Adc. Tamanhos"), QStringLiteral("btTamanhos") + s);
        limpar = botaoGrade(caixa, QStringLiteral("Limpar"), QStringLiteral("btLimpar") + s);
        excluir = botaoGrade(caixa, QStringLiteral("Excluir"), QStringLiteral("btExcluir") + s);
        g->addWidget(texto, 0, 0);
        g->addWidget(adc, 0, 1);
        g->addWidget(lista, 1, 0, 4, 1);
        g->addWidget(cores, 1, 1);
        g->addWidget(tam, 2, 1);
        g->addWidget(limpar, 3, 1);
        g->addWidget(excluir, 4, 1);
        listas->addWidget(caixa);
        // The handlers below run long after this call has ended, so they capture copies of the
        // pointers and not the reference parameters.
        QListWidget *l = lista;
        QLineEdit *t = texto;
        // Shared by the button and Enter. Blank text is ignored, repeated entries are accepted,
        // and the focus returns to the field for the next word.
        const auto acrescentar = [l, t] {
            if (t->text().trimmed().isEmpty())
                return;
            l->addItem(t->text().trimmed());
            t->clear();
            t->setFocus(Qt::OtherFocusReason);
        };
        connect(adc, &QPushButton::clicked, this, acrescentar);
        connect(texto, &QLineEdit::returnPressed, this, acrescentar);
        // Colours and sizes are appended to what the list already holds, so a second click adds
        // them again.
        connect(cores, &QPushButton::clicked, this, [l] { l->addItems(CoresGrade); });
        connect(tam, &QPushButton::clicked, this, [l] { l->addItems(tamanhos()); });
        connect(limpar, &QPushButton::clicked, l, &QListWidget::clear);
        // Deleting a QListWidgetItem also takes it out of its list; without a current item this
        // deletes null, which does nothing.
        connect(excluir, &QPushButton::clicked, this, [l] { delete l->currentItem(); });
    };
    montarLista(1, edTexto1, btAdc1, lista1, btCores1, btTamanhos1, btLimpar1, btExcluir1);
    montarLista(2, edTexto2, btAdc2, lista2, btCores2, btTamanhos2, btLimpar2, btExcluir2);
    v->addLayout(listas);
    // The filter gives this list the Delete key; in the first list entries are removed with its
    // button.
    lista2->installEventFilter(this);

    auto *linhaOK = new QHBoxLayout;
    rb12 = new QRadioButton(QStringLiteral("1 2"), this);
    rb12->setObjectName(QStringLiteral("rb12"));
    rb21 = new QRadioButton(QStringLiteral("2 1"), this);
    rb21->setObjectName(QStringLiteral("rb21"));
    // Both radio buttons have the dialog as parent, so Qt keeps them exclusive; btOKClick
    // therefore needs to look at rb21 only.
    rb12->setChecked(true);
    edBarras = new QLineEdit(this);
    edBarras->setObjectName(QStringLiteral("edBarras"));
    edBarras->setMaxLength(14);
    edBarras->installEventFilter(this);
    btOK = botaoGrade(this, QStringLiteral("OK"), QStringLiteral("btOK"));
    linhaOK->addWidget(new QLabel(QStringLiteral("Ordem"), this));
    linhaOK->addWidget(rb12);
    linhaOK->addWidget(rb21);
    linhaOK->addSpacing(16);
    linhaOK->addWidget(new QLabel(QStringLiteral("Código de barras"), this));
    linhaOK->addWidget(edBarras, 1);
    linhaOK->addWidget(btOK);
    v->addLayout(linhaOK);

    lbResultado = new QListWidget(this);
    lbResultado->setObjectName(QStringLiteral("lbResultado"));
    v->addWidget(lbResultado, 1);
    auto *fim = new QHBoxLayout;
    btExcluirItem = botaoGrade(this, QStringLiteral("Excluir Item"), QStringLiteral("btExcluirItem"));
    btLimparLista = botaoGrade(this, QStringLiteral("Limpar Lista"), QStringLiteral("btLimparLista"));
    btCadastrar = botaoGrade(this, QStringLiteral("Cadastrar Itens"), QStringLiteral("btCadastrar"));
    btFechar = botaoGrade(this, QStringLiteral("&Fechar"), QStringLiteral("btFechar"));
    for (QPushButton *b : {btExcluirItem, btLimparLista})
        fim->addWidget(b);
    fim->addStretch(1);
    fim->addWidget(btCadastrar);
    fim->addWidget(btFechar);
    v->addLayout(fim);

    connect(btOK, &QPushButton::clicked, this, [this] { btOKClick(); });
    connect(btExcluirItem, &QPushButton::clicked, this, [this] { delete lbResultado->currentItem(); });
    connect(btLimparLista, &QPushButton::clicked, lbResultado, &QListWidget::clear);
    connect(btCadastrar, &QPushButton::clicked, this, &TfrmGrade::btCadastrarClick);
    connect(btFechar, &QPushButton::clicked, this, &QDialog::close);

    // Starts from the model's description for the user to shorten to the common part; a missing
    // column leaves the field empty.
    edComum->setText(m_modelo.colunas.value(QStringLiteral("DESCRICAO")).toString().trimmed());
    edTexto1->setFocus(Qt::OtherFocusReason);
    resize(620, 560);
}

// Adds one line to the result and returns false if no pair is selected, which edBarrasEnter uses
// to keep the selection where it is.
bool TfrmGrade::btOKClick()
{
    // A list can have a current row that is not selected, so both are tested. The row tests come
    // first because currentItem is null without a current row.
    if (lista1->currentRow() < 0 || lista2->currentRow() < 0 || !lista1->currentItem()->isSelected()
        || !lista2->currentItem()->isSelected()) {
        MostrarMensagem(QStringLiteral("Selecione as informações iniciais"));
        return false;
    }
    lbResultado->addItem(linhaVariante(edComum->text().trimmed(), lista1->currentItem()->text(),
                                       lista2->currentItem()->text(), rb21->isChecked(), edBarras->text().trimmed()));
    // Emptied and focused so that the next barcode does not run into this one.
    edBarras->clear();
    edBarras->setFocus(Qt::OtherFocusReason);
    return true;
}

void TfrmGrade::edBarrasEnter()
{
    if (!btOKClick())
        return;
    // avancarSelecao receives both rows and both counts and returns the next pair; this method
    // only applies it to the lists.
    const SelecaoGrade s = avancarSelecao({lista1->currentRow(), lista2->currentRow()}, lista1->count(), lista2->count());
    // A negative first row means no further pair in the first list. Clearing the selection makes
    // the next btOKClick ask for a choice and add nothing.
    if (s.primeira < 0) {
        lista1->setCurrentRow(-1);
        lista1->clearSelection();
    } else {
        lista1->setCurrentRow(s.primeira);
    }
    lista2->setCurrentRow(s.segunda);
}

QStringList TfrmGrade::linhas() const
{
    QStringList r;
    for (int i = 0; i < lbResultado->count(); ++i)
        r << lbResultado->item(i)->text();
    return r;
}

void TfrmGrade::btCadastrarClick()
{
    // An empty result list ends here, before the question is asked.
    if (lbResultado->count() == 0)
        return;
    if (MostrarMensagem(QStringLiteral("Tem certeza?"), {}, {}, TipoMensagem::Pergunta) != mrSim)
        return;
    try {
        cadastrarVariantes(m_conexao, m_modelo, linhas(), CodUsuario);
    } catch (const ErroVariante &e) {
        // Nothing was created; the list stays for the line to be mended.
        MostrarMensagem(e.mensagem(), e.linha());
        return;
    } catch (const std::exception &e) {
        avisarErro(QStringLiteral("Não foi possível cadastrar os itens"), e);
        return;
    }
    lbResultado->clear();
    // Reached only after success. The button goes off together with the emptied list, and no
    // method here turns it on again, so another batch needs a new window.
    btCadastrar->setEnabled(false);
    MostrarMensagem(QStringLiteral("Itens Cadastrados com sucesso"));
}

bool TfrmGrade::eventFilter(QObject *objeto, QEvent *evento)
{
    if (evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent *>(evento)->key();
        if (objeto == edBarras && (tecla == Qt::Key_Return || tecla == Qt::Key_Enter)) {
            edBarrasEnter();
            // Returning true consumes the key, so Enter goes no further than this field.
            return true;
        }
        if (objeto == lista2 && tecla == Qt::Key_Delete) {
            const int r = lista2->currentRow();
            if (r >= 0) {
                // takeItem only detaches the item and passes ownership to the caller, hence the
                // delete.
                delete lista2->takeItem(r);
                // Keeps the same row number, which now holds the following entry. Removing row 2
                // of 3 leaves two entries and selects row 1; removing the only entry gives -1, no
                // current row.
                lista2->setCurrentRow(qMin(r, lista2->count() - 1));
            }
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}
