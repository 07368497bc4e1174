/*
 * Changes product prices in three ways: cost and price of one product, a percentage over all
 * products or one group, and a rounding run. The windows gather and check the input, hand the
 * connection to functions that do the price work, and turn the exceptions those throw into
 * messages. In the single-product window control goes from localizar to gravar with m_linha as the
 * shared state: while it holds a row the cost and price can be edited, while it is empty they are
 * blank and locked. The other two windows keep no product data between clicks.
 */
#include "stock/untPrecos.h"

#include "masterdata/regras/Produtos.h"
#include "platform/Firebird.h"
#include "platform/FormatoBR.h"
#include "shell/Controles.h"
#include "shell/untGradientGauge.h"
#include "shell/regras/ValorDigitado.h"
#include "shell/untAppException.h"
#include "shell/untRotinas.h"
#include "stock/regras/Precos.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// A variant holding anything but a Decimal, an invalid one included, gives an empty text, so a
// missing figure does not look like a zero.
QString numeroPreco(const QVariant &v, int casas)
{
    if (v.metaType() != QMetaType::fromType<Decimal>())
        return {};
    return formatarN(v.value<Decimal>(), 0, casas).trimmed();
}

// An invalid variant stands for text that cannot be read as a number; gravar tests isValid() and
// so tells it apart from a typed zero.
QVariant decimal(const QLineEdit *e)
{
    const auto v = valorDigitado(e->text());
    return v ? QVariant::fromValue(*v) : QVariant();
}

QPushButton *botao(QWidget *pai, const QString &texto, const char *nome)
{
    auto *b = new QPushButton(texto, pai);
    b->setObjectName(QString::fromLatin1(nome));
    // Push buttons in a QDialog are auto-default, so Enter in a field could press one of them. In
    // the readjustment window, which has no key filter, Enter in edPercentual would otherwise
    // reach btAplicar.
    b->setAutoDefault(false);
    return b;
}

} // namespace

// ---- manual change -----------------------------------------------------------------------------

TfrmCadPrecos::TfrmCadPrecos(fb::Conexao &conexao, QWidget *parent) : QDialog(parent), m_conexao(conexao)
{
    setObjectName(QStringLiteral("frmCadPrecos"));
    setWindowTitle(QStringLiteral("Alterar de Preços"));
    auto *v = new QVBoxLayout(this);
    auto *f = new QFormLayout;
    edCod = new QLineEdit(this);
    edCod->setMaxLength(8);
    edDescricao = new QLineEdit(this);
    edDescricao->setReadOnly(true);
    edDescricao->setFocusPolicy(Qt::NoFocus);
    edCusto = new QLineEdit(this);
    edMargem = new QLineEdit(this);
    edMargem->setReadOnly(true);
    edMargem->setFocusPolicy(Qt::NoFocus);
    edPreco = new QLineEdit(this);
    const char *nomes[] = {"edCod", "edDescricao", "edCusto", "edMargem", "edPreco"};
    QLineEdit *edits[] = {edCod, edDescricao, edCusto, edMargem, edPreco};
    for (int i = 0; i < 5; ++i) {
        edits[i]->setObjectName(QString::fromLatin1(nomes[i]));
        // Only edDescricao and edMargem are read-only at this point. edCusto and edPreco get
        // locked later, by mostrar(), so the loop has to run before that call or they would miss
        // their focus colours.
        if (!edits[i]->isReadOnly())
            corAoFocar(edits[i], Cores::FocoRegistro, Cores::infoTip());
        edits[i]->installEventFilter(this);
    }
    f->addRow(QStringLiteral("Cod"), edCod);
    f->addRow(QStringLiteral("Descrição"), edDescricao);
    f->addRow(QStringLiteral("Custo."), edCusto);
    f->addRow(QStringLiteral("Margem"), edMargem);
    f->addRow(QStringLiteral("Preço"), edPreco);
    v->addLayout(f);
    auto *b = new QHBoxLayout;
    btGravar = botao(this, QStringLiteral("&Gravar"), "btGravar");
    btFechar = botao(this, QStringLiteral("&Fechar"), "btFechar");
    b->addStretch(1);
    b->addWidget(btGravar);
    b->addWidget(btFechar);
    v->addLayout(b);
    lbStatus = barraDeStatus(this, v);
    connect(btGravar, &QPushButton::clicked, this, &TfrmCadPrecos::gravar);
    connect(btFechar, &QPushButton::clicked, this, &QDialog::close);
    mostrar();
    resize(460, 220);
}

// Repaints the fields from m_linha alone, overwriting whatever was typed. edCod is left as it is,
// so a code that was not found stays there to be corrected.
void TfrmCadPrecos::mostrar()
{
    const bool e = editando();
    edDescricao->setText(e ? m_linha->value(QStringLiteral("DESCRICAO")).toString() : QString());
    edCusto->setText(e ? numeroPreco(m_linha->value(QStringLiteral("CUSTO")), 3) : QString());
    edMargem->setText(e ? numeroPreco(m_linha->value(QStringLiteral("MARGEM")), 3) : QString());
    edPreco->setText(e ? numeroPreco(m_linha->value(QStringLiteral("PRECO")), 3) : QString());
    edCusto->setReadOnly(!e);
    edPreco->setReadOnly(!e);
    btGravar->setEnabled(e);
}

// Loads the product for the typed code and moves on to the price. The code is padded before the
// search and written back to the field, so "12" is shown and looked up as "00000012". An empty
// field changes nothing.
void TfrmCadPrecos::localizar()
{
    const QString texto = edCod->text().trimmed();
    if (texto.isEmpty())
        return;
    const QString cod = completarZeros(texto, 8);
    edCod->setText(cod);
    try {
        m_linha = lerProdutoPreco(m_conexao, cod);
    } catch (const std::exception &e) {
        avisarErro(QStringLiteral("Não foi possível ler o produto"), e);
        return;
    }
    // Comes before the test for a missing product: m_linha is already empty then, and this call
    // blanks and locks the fields of the previous product before the message appears.
    mostrar();
    if (!m_linha) {
        MostrarMensagem(QStringLiteral("produto não encontrado"));
        edCod->setFocus();
        return;
    }
    // Kept apart from m_linha because custoSaiu may pad it, while m_linha must stay as read:
    // gravar passes it on as the old row.
    m_sitTributaria = m_linha->value(QStringLiteral("SIT_TRIBUTARIA")).toString();
    edPreco->setFocus();
    edPreco->selectAll();
}

// Pads the tax situation to three characters when the cost field is left, so "20" becomes "020". A
// blank one stays blank instead of turning into zeros. The change lives in memory until gravar
// puts it in the new row.
void TfrmCadPrecos::custoSaiu()
{
    if (editando() && !m_sitTributaria.trimmed().isEmpty())
        m_sitTributaria = completarZeros(m_sitTributaria.trimmed(), 3);
}

void TfrmCadPrecos::gravar()
{
    // btGravar is disabled without a product, but Enter in edPreco also leads here, so the check
    // is needed.
    if (!editando())
        return;
    retirarAviso(lbStatus);
    const QVariant custo = decimal(edCusto), preco = decimal(edPreco);
    // Both values must be readable before anything is written. The focus goes to the field at
    // fault, to the cost first when both are.
    if (!custo.isValid() || !preco.isValid()) {
        MostrarMensagem(QStringLiteral("Valor inválido"));
        (custo.isValid() ? edPreco : edCusto)->setFocus();
        return;
    }
    // Starts from a copy of the whole row, so the columns not edited here go along unchanged. The
    // function receives the old and the new row side by side.
    QVariantHash nova = *m_linha;
    nova.insert(QStringLiteral("CUSTO"), custo);
    nova.insert(QStringLiteral("PRECO"), preco);
    nova.insert(QStringLiteral("SIT_TRIBUTARIA"), m_sitTributaria);
    try {
        gravarProdutoPreco(m_conexao, *m_linha, nova);
    } catch (const std::exception &e) {
        avisarErro(QStringLiteral("Não foi possível gravar o preço"), e);
        // m_linha and the typed values are still in place, so the user can try again without
        // searching for the product anew.
        return;
    }
    // Emptying the row before mostrar() is what blanks and locks the fields; edCod needs its own
    // clear because mostrar() does not touch it.
    m_linha.reset();
    mostrar();
    edCod->clear();
    edCod->setFocus();
    avisarNaBarra(lbStatus, QStringLiteral("Preço gravado"));
}

// Sees the events of the five fields before they do. Enter searches from edCod, saves from edPreco
// and moves on from edCusto; that move raises the FocusOut handled below, so custoSaiu runs on
// this path as well.
bool TfrmCadPrecos::eventFilter(QObject *objeto, QEvent *evento)
{
    if (evento->type() == QEvent::KeyPress) {
        const auto *k = static_cast<QKeyEvent *>(evento);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            if (objeto == edCod)
                localizar();
            else if (objeto == edPreco)
                gravar();
            else if (objeto == edCusto)
                edPreco->setFocus();
            // Enter is swallowed for the other fields too, so it does not travel on to the dialog.
            return true;
        }
    } else if (evento->type() == QEvent::FocusOut && objeto == edCusto) {
        custoSaiu();
    }
    return QDialog::eventFilter(objeto, evento);
}

// ---- readjustment ------------------------------------------------------------------------------

TfrmReajuste::TfrmReajuste(fb::Conexao &conexao, QWidget *parent) : QDialog(parent), m_conexao(conexao)
{
    setObjectName(QStringLiteral("frmReajuste"));
    setWindowTitle(QStringLiteral("Corvantel - Manutenção de Preços"));
    auto *v = new QVBoxLayout(this);
    v->addWidget(criarTitulo(this, QStringLiteral("Anterar preço dos produtos"), QColor(0, 0, 255), QColor(0, 0, 128)));
    auto *f = new QFormLayout;
    edPercentual = new QLineEdit(this);
    edPercentual->setObjectName(QStringLiteral("edPercentual"));
    f->addRow(QStringLiteral("Percentual do reajuste:"), edPercentual);
    v->addLayout(f);
    rbTodos = new QRadioButton(QStringLiteral("Todos os produtos"), this);
    rbGrupo = new QRadioButton(QStringLiteral("Escolher um grupo"), this);
    rbTodos->setChecked(true);
    auto *grupo = new QButtonGroup(this);
    grupo->addButton(rbTodos);
    grupo->addButton(rbGrupo);
    v->addWidget(rbTodos);
    v->addWidget(rbGrupo);
    cbGrupo = new QComboBox(this);
    cbGrupo->setObjectName(QStringLiteral("cbGrupo"));
    // The blank first entry carries an invalid variant, which aplicar recognises as no group
    // chosen.
    cbGrupo->addItem(QString(), QVariant());
    try {
        fb::Transacao t(m_conexao, fb::OpcoesTransacao::leitura());
        // The description becomes the visible text and the code the item's data, which aplicar
        // later passes on as the group.
        fb::Comando c(t, QStringLiteral("select COD, DESCRICAO from TBGRUPO order by descricao"));
        c.executar();
        while (c.proximo())
            cbGrupo->addItem(c.campo(1).texto(), c.campo(0).texto());
        t.commit();
    } catch (const std::exception &e) {
        // A failed read is only logged: the window still opens with the blank entry alone, and the
        // readjustment of all products remains available.
        registrarNoLog(e);
    }
    v->addWidget(cbGrupo);
    auto *b = new QHBoxLayout;
    btAplicar = botao(this, QStringLiteral("Aplicar reajuste"), "btAplicar");
    btFechar = botao(this, QStringLiteral("Fechar"), "btFechar");
    b->addStretch(1);
    b->addWidget(btAplicar);
    b->addWidget(btFechar);
    v->addLayout(b);
    connect(btAplicar, &QPushButton::clicked, this, &TfrmReajuste::aplicar);
    connect(btFechar, &QPushButton::clicked, this, &QDialog::close);
    resize(420, 240);
}

// Checks the percentage, then the group, then asks for confirmation; any answer but mrSim leaves
// the prices alone. cbGrupo counts only while rbGrupo is checked.
void TfrmReajuste::aplicar()
{
    const std::optional<Decimal> p = percentualReajuste(edPercentual->text());
    if (!p) {
        MostrarMensagem(QStringLiteral("Percentual inválido"));
        edPercentual->setFocus();
        return;
    }
    // Left empty it means all products; a value limits the readjustment to that group's code.
    std::optional<QString> grupo;
    if (rbGrupo->isChecked()) {
        if (!cbGrupo->currentData().isValid()) {
            MostrarMensagem(QStringLiteral("Não foi informado o grupo"));
            return;
        }
        grupo = cbGrupo->currentData().toString();
        if (MostrarMensagem(QStringLiteral("Aplicar o reajuste ao gurpo selecionado?"), {}, {}, TipoMensagem::Pergunta)
            != mrSim)
            return;
    } else if (MostrarMensagem(QStringLiteral("Aplicar o reajuste aos produtos?"), {}, {}, TipoMensagem::Pergunta) != mrSim) {
        return;
    }
    try {
        reajustarPrecos(m_conexao, *p, grupo, esperaSegundos);
    } catch (const std::exception &e) {
        // Nothing was changed: the transaction is rolled back whole.
        avisarErro(QStringLiteral("O reajuste não foi aplicado"), e);
    }
}

// ---- rounding ----------------------------------------------------------------------------------

TfrmArredonda::TfrmArredonda(fb::Conexao &conexao, QWidget *parent) : QDialog(parent), m_conexao(conexao)
{
    setObjectName(QStringLiteral("frmArredonda"));
    setWindowTitle(QStringLiteral("Corvantel - Implantação"));
    auto *v = new QVBoxLayout(this);
    btArredondar = botao(this, QStringLiteral("Arredondar preços dos produtos"), "btArredondar");
    barra = new QProgressBar(this);
    barra->setValue(0);
    v->addWidget(btArredondar);
    v->addWidget(barra);
    connect(btArredondar, &QPushButton::clicked, this, &TfrmArredonda::arredondar);
    resize(380, 110);
}

void TfrmArredonda::arredondar()
{
    btArredondar->setEnabled(false);
    try {
        // The callback reports progress as done and total. The maximum is set first because
        // QProgressBar ignores a value outside its range: 150 of 400 would be dropped while the
        // maximum is still the default 100.
        arredondarPrecos(m_conexao, [this](int feitos, int total) {
            barra->setMaximum(total);
            barra->setValue(feitos);
            // The rounding runs inside this click, so the bar is repainted only if events are
            // processed here. User input is held back, so clicks cannot close the window halfway
            // through.
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        });
    } catch (const std::exception &e) {
        // No product keeps a rounded value: the whole rounding is one transaction.
        avisarErro(QStringLiteral("Os preços não foram arredondados"), e);
    }
    // Reached after success and after a reported failure alike, so the rounding can be started
    // again.
    btArredondar->setEnabled(true);
}
