/*
 * Looks up a product by code, lets the user type its opening stock, price and units, and writes
 * them back, then clears the fields for the next code. m_produto is the shared state: while it
 * holds a value the window is editing, and every save goes through it. The path is localizar() to
 * mostrar(), then lerCampos() and gravar(). Focus moves and Enter in the two filtered fields drive
 * those steps as well as the buttons do.
 */
#include "stock/untCadEstoque.h"

#include "masterdata/regras/LinhaConferida.h"
#include "shell/untAppException.h"
#include "shell/untPesProd.h"
#include "shell/untRotinas.h"

#include <QCheckBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// A null or missing value is shown as a default Decimal with the same number of places, so the
// field is not left blank.
QString texto(const QVariant &v, int casas)
{
    return v.isValid() && !v.isNull() ? v.value<Decimal>().texto(casas, u',') : Decimal().texto(casas, u',');
}

// Reads Brazilian notation: "1.234,50" loses its dots and becomes "1234.50". A dot is always taken
// as a thousands mark, so "12.5" is read as 125. An empty field counts as a default Decimal, not
// as an error; text that cannot be parsed gives no value.
std::optional<Decimal> numero(const QLineEdit *e)
{
    QString t = e->text().trimmed();
    if (t.isEmpty())
        return Decimal();
    t.remove(u'.');
    t.replace(u',', u'.');
    return Decimal::deTexto(t);
}

} // namespace

TfrmCadEstoque::TfrmCadEstoque(fb::Conexao &conexao, QWidget *parent) : QDialog(parent), m_conexao(conexao)
{
    setObjectName(QStringLiteral("frmCadEstoque"));
    setWindowTitle(QStringLiteral("Corvantel - Cadastro de Estoque"));
    auto *v = new QVBoxLayout(this);
    auto *f = new QFormLayout;
    edCod = new QLineEdit(this);
    edCod->setMaxLength(8);
    btLocalizar = new QPushButton(QStringLiteral("Localizar Produto"), this);
    auto *hc = new QHBoxLayout;
    hc->addWidget(edCod);
    hc->addWidget(btLocalizar);
    f->addRow(QStringLiteral("Cod"), hc);
    edDescricao = new QLineEdit(this);
    edDescricao->setReadOnly(true);
    f->addRow(QStringLiteral("Descrição"), edDescricao);
    edEstoque = new QLineEdit(this);
    f->addRow(QStringLiteral("Estoque"), edEstoque);
    edPreco = new QLineEdit(this);
    f->addRow(QStringLiteral("Preço"), edPreco);
    edUnd = new QLineEdit(this);
    edUnd->setMaxLength(2);
    f->addRow(QStringLiteral("Abre. da Und"), edUnd);
    edUnidade = new QLineEdit(this);
    edUnidade->setMaxLength(20);
    f->addRow(QStringLiteral("Unidade"), edUnidade);
    v->addLayout(f);
    cbSoQuantidade = new QCheckBox(QStringLiteral("Só quantidade"), this);
    v->addWidget(cbSoQuantidade);
    auto *b = new QHBoxLayout;
    btGravar = new QPushButton(QStringLiteral("&Gravar"), this);
    btFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    b->addStretch(1);
    for (QPushButton *p : {btGravar, btFechar}) {
        // Keeps Enter in a field from pressing Gravar or Fechar as the default button of the
        // dialog.
        p->setAutoDefault(false);
        b->addWidget(p);
    }
    v->addLayout(b);
    resize(460, 280);

    edCod->installEventFilter(this);
    edEstoque->installEventFilter(this);
    connect(btLocalizar, &QPushButton::clicked, this, &TfrmCadEstoque::localizarProduto);
    connect(btGravar, &QPushButton::clicked, this, &TfrmCadEstoque::gravar);
    connect(btFechar, &QPushButton::clicked, this, &QDialog::close);
}

// Only edCod and edEstoque have this filter, so the else under Enter means edEstoque. The
// !editando() test matters because a successful localizar() moves the focus itself: edCod then
// loses focus with m_produto already set, and the product is not read twice. Enter has no such
// test and reads the code again.
bool TfrmCadEstoque::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::FocusOut) {
        if (o == edCod && !edCod->text().trimmed().isEmpty() && !editando())
            localizar();
        else if (o == edEstoque)
            sairEstoque();
    } else if (e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent *>(e)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            if (o == edCod)
                localizar();
            else
                sairEstoque();
            // The key is consumed here, so the dialog never sees Enter and cannot press a button
            // with it.
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

void TfrmCadEstoque::localizar()
{
    const QString cod = edCod->text().trimmed();
    if (cod.isEmpty())
        return;
    try {
        // If the read throws, the assignment does not happen and m_produto keeps what it had; if
        // the code is unknown, it becomes empty and editing ends.
        m_produto = Estoque::lerProdutoInicial(m_conexao, cod);
    } catch (const std::exception &e) {
        avisarErro(QStringLiteral("Não foi possível ler o produto"), e);
        return;
    }
    if (!m_produto) {
        MostrarMensagem(QStringLiteral("Produto não Encontrado"));
        return;
    }
    mostrar();
    edEstoque->setFocus();
}

void TfrmCadEstoque::localizarProduto()
{
    const auto escolha = PesquisarProduto();
    if (!escolha)
        return;
    // Dropped before the new code is shown, so a failed read cannot leave the previous product
    // open for saving under the chosen code.
    m_produto.reset();
    edCod->setText(escolha->value(QStringLiteral("COD")).toString());
    localizar();
}

// Needs m_produto to be set; localizar() checks that before calling.
void TfrmCadEstoque::mostrar()
{
    const QVariantHash &n = m_produto->nova;
    edCod->setText(n.value(QStringLiteral("COD")).toString());
    edDescricao->setText(n.value(QStringLiteral("DESCRICAO")).toString());
    edEstoque->setText(texto(n.value(QStringLiteral("ESTUSO")), 3));
    edPreco->setText(texto(n.value(QStringLiteral("PRECO")), 2));
    edUnd->setText(n.value(QStringLiteral("UND")).toString());
    edUnidade->setText(n.value(QStringLiteral("UNIDADE")).toString());
}

bool TfrmCadEstoque::lerCampos()
{
    // Both numbers are parsed before nova is touched, so a bad price does not leave a new stock
    // behind.
    const auto estoque = numero(edEstoque), preco = numero(edPreco);
    if (!estoque || !preco) {
        MostrarMensagem(QStringLiteral("Valor inválido"), {}, QStringLiteral("Informe o estoque e o preço com números."));
        return false;
    }
    QVariantHash &n = m_produto->nova;
    n.insert(QStringLiteral("ESTUSO"), QVariant::fromValue(*estoque));
    n.insert(QStringLiteral("PRECO"), QVariant::fromValue(*preco));
    n.insert(QStringLiteral("UND"), edUnd->text().trimmed());
    n.insert(QStringLiteral("UNIDADE"), edUnidade->text().trimmed());
    return true;
}

// With the box ticked, leaving the stock field or pressing Enter there saves at once, without
// visiting price and units.
void TfrmCadEstoque::sairEstoque()
{
    if (editando() && cbSoQuantidade->isChecked())
        gravar();
}

bool TfrmCadEstoque::gravar()
{
    if (!editando() || !lerCampos())
        return false;
    const QString motivo = Estoque::criticarInicial(*m_produto);
    if (!motivo.isEmpty()) {
        MostrarMensagem(QStringLiteral("O estoque não foi lançado"), {}, motivo);
        return false;
    }
    try {
        Estoque::gravarInicial(m_conexao, *m_produto);
    } catch (const ErroRegistroAlterado &e) {
        MostrarMensagem(QStringLiteral("O estoque não foi lançado"), {}, e.what());
        return false;
    } catch (const std::exception &e) {
        avisarErro(QStringLiteral("O estoque não foi lançado"), e);
        return false;
    }
    // Reset before the focus moves: setFocus() makes edEstoque lose focus, which calls
    // sairEstoque() again, and only the empty m_produto stops a second save. The failure paths
    // above return earlier, so the typed values stay for another try.
    m_produto.reset();
    for (QLineEdit *e : {edCod, edDescricao, edEstoque, edPreco, edUnd, edUnidade})
        e->clear();
    edCod->setFocus();
    return true;
}
