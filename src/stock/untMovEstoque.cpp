/*
 * Lets the user pick a product and a period, lists the stock movements between the two dates, and
 * prints them as a report. The four searches all end by writing the code and description fields
 * and calling aplicar(), which takes its input from those fields and from the dates checked by
 * periodo(). The read-only code field is therefore the selected product: the listing and the
 * report both start from it. The report class at the end sets up its own query, parameters and
 * columns for its base class, and does not reuse the grid's rows.
 */
#include "stock/untMovEstoque.h"

#include "platform/Ambiente.h"
#include "platform/relatorio/Formato.h"
#include "shell/untAppException.h"
#include "shell/untDados.h"
#include "shell/untPesProd.h"
#include "shell/untRotinas.h"
#include "stock/GradeLista.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

using rel::Alinhamento;

namespace {

// Qt's date pattern, where MM is the month and mm would be minutes. It both writes and parses the
// period fields, so the input mask must keep the same layout. The report's date column uses the
// report formatter's own pattern instead.
const QString FormatoDataMov = QStringLiteral("dd/MM/yyyy");

// Two places, and the third of a weighed product's grams when there is one.
const QString FormatoQuantidade = QStringLiteral("0.00#");

QString qtd(Decimal d) { return rel::formatarNumero(d, FormatoQuantidade); }

} // namespace

TfrmMovEstoque::TfrmMovEstoque(fb::Conexao &conexao, QWidget *parent) : QDialog(parent), m_conexao(conexao)
{
    setObjectName(QStringLiteral("frmMovEstoque"));
    setWindowTitle(QStringLiteral("Corvantel - Movimentação de estoque"));
    auto *v = new QVBoxLayout(this);
    v->addWidget(barraTitulo(QStringLiteral("Consulta de Movimentação do estoque"), this));
    auto *g = new QGridLayout;
    edCodigo = new QLineEdit(this);
    edDescricao = new QLineEdit(this);
    edCodigo->setReadOnly(true);
    edDescricao->setReadOnly(true);
    edCodigo->setMaximumWidth(90);
    g->addWidget(new QLabel(QStringLiteral("Produto"), this), 0, 0);
    g->addWidget(edCodigo, 0, 1);
    g->addWidget(edDescricao, 0, 2, 1, 3);
    // The period opens on the last 30 days up to today: on 31 March it starts at 1 March.
    dtInicio = new QLineEdit(Ambiente::hoje().addDays(-30).toString(FormatoDataMov), this);
    dtFim = new QLineEdit(Ambiente::hoje().toString(FormatoDataMov), this);
    for (QLineEdit *e : {dtInicio, dtFim}) {
        // In a Qt mask, 0 accepts a digit but does not require one, so a half-filled or impossible
        // date can still be typed; periodo() catches those.
        e->setInputMask(QStringLiteral("00/00/0000"));
        e->setMaximumWidth(100);
    }
    g->addWidget(new QLabel(QStringLiteral("Período entre"), this), 1, 0);
    g->addWidget(dtInicio, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("e"), this), 1, 2, Qt::AlignCenter);
    g->addWidget(dtFim, 1, 3);
    btAplicar = new QPushButton(QStringLiteral("&Aplicar"), this);
    g->addWidget(btAplicar, 1, 4);
    v->addLayout(g);
    auto *bp = new QHBoxLayout;
    btDescricao = new QPushButton(QStringLiteral("Pesq  Descrição [F3]"), this);
    btCodigo = new QPushButton(QStringLiteral("Pesq  Código [F8]"), this);
    btBarras = new QPushButton(QStringLiteral("Pesq. Cód. Barras [F9]"), this);
    btReferencia = new QPushButton(QStringLiteral("Pesq Referência [F11]"), this);
    for (QPushButton *b : {btDescricao, btCodigo, btBarras, btReferencia})
        bp->addWidget(b);
    v->addLayout(bp);
    v->addWidget(barraTitulo(QStringLiteral("Histórico da Movimentação do estoque"), this));
    grade = novaGrade(this, {QStringLiteral("Data"), QStringLiteral("Hora"), QStringLiteral("Histórico"),
                             QStringLiteral("Estq. Anterior"), QStringLiteral("Entrada"), QStringLiteral("Saída"),
                             QStringLiteral("Estoque")});
    grade->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    v->addWidget(grade, 1);
    auto *b = new QHBoxLayout;
    btImprimir = new QPushButton(QStringLiteral("&Imprimir"), this);
    btFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    b->addStretch(1);
    b->addWidget(btImprimir);
    b->addWidget(btFechar);
    v->addLayout(b);
    // Push buttons in a QDialog are auto-default, so Enter in a date field would otherwise click
    // one of them. This has to run after the last button is created, because findChildren sees
    // just the children that exist by then.
    for (QPushButton *p : findChildren<QPushButton *>())
        p->setAutoDefault(false);
    resize(780, 480);

    connect(btAplicar, &QPushButton::clicked, this, &TfrmMovEstoque::aplicar);
    connect(btDescricao, &QPushButton::clicked, this, &TfrmMovEstoque::pesquisarDescricao);
    connect(btCodigo, &QPushButton::clicked, this, &TfrmMovEstoque::pesquisarCodigo);
    connect(btBarras, &QPushButton::clicked, this, &TfrmMovEstoque::pesquisarBarras);
    connect(btReferencia, &QPushButton::clicked, this, &TfrmMovEstoque::pesquisarReferencia);
    connect(btImprimir, &QPushButton::clicked, this, &TfrmMovEstoque::imprimir);
    connect(btFechar, &QPushButton::clicked, this, &QDialog::close);
}

// Turns the two text fields into dates, or shows the message itself and returns nothing, so
// callers simply stop. A value such as 31/02 fits the mask but gives an invalid QDate and is
// refused here.
std::optional<std::pair<QDate, QDate>> TfrmMovEstoque::periodo()
{
    const QDate di = QDate::fromString(dtInicio->text(), FormatoDataMov), df = QDate::fromString(dtFim->text(), FormatoDataMov);
    if (!di.isValid() || !df.isValid()) {
        MostrarMensagem(QStringLiteral("As datas digitadas não são datas válidas"));
        return std::nullopt;
    }
    return std::pair{di, df};
}

// Refills the grid for the product in edCodigo and the typed period. It catches its own read
// errors, so the searches that call it need no handling for them.
void TfrmMovEstoque::aplicar()
{
    const auto p = periodo();
    if (!p)
        return;
    try {
        // Runs before the grid is resized, so if it throws the rows already listed stay as they
        // were.
        const auto movs = Estoque::historico(m_conexao, edCodigo->text(), p->first, p->second);
        // Sets the exact row count first: surplus rows from a longer earlier listing are dropped,
        // and an empty result clears the list.
        grade->setRowCount(int(movs.size()));
        for (int r = 0; r < movs.size(); ++r) {
            const Estoque::Movimento &m = movs[r];
            celula(grade, r, 0, m.data.toString(FormatoDataMov));
            celula(grade, r, 1, m.hora.toString(QStringLiteral("HH:mm:ss")));
            celula(grade, r, 2, m.historico);
            celula(grade, r, 3, qtd(m.saldoAntes), true);
            celula(grade, r, 4, qtd(m.entrada), true);
            celula(grade, r, 5, qtd(m.saida), true);
            celula(grade, r, 6, qtd(m.saldo), true);
        }
    } catch (const std::exception &e) {
        avisarErro(QStringLiteral("Não foi possível ler os movimentos"), e);
    }
}

// Common ending of the searches by code, barcode and reference. With no product it shows a message
// and leaves the current selection and grid alone. Otherwise the code field must be filled before
// aplicar(), which reads the product from there.
void TfrmMovEstoque::escolher(const std::optional<Estoque::ProdutoEstoque> &p)
{
    if (!p) {
        MostrarMensagem(QStringLiteral("Produto não econtrado"));
        return;
    }
    edCodigo->setText(p->cod);
    edDescricao->setText(p->descricao);
    aplicar();
}

void TfrmMovEstoque::pesquisarDescricao()
{
    // The returned row already carries both the code and the description, so this search needs no
    // lookup through localizar and skips escolher(). Without a row it ends with no message.
    const auto e = PesquisarProduto();
    if (!e)
        return;
    edCodigo->setText(e->value(QStringLiteral("COD")).toString());
    edDescricao->setText(e->value(QStringLiteral("DESCRICAO")).toString());
    aplicar();
}

void TfrmMovEstoque::pesquisarCodigo()
{
    const QString t = PedirTexto(QStringLiteral("Código do Produto"), QStringLiteral("Código do Produto"), {},
                                 QStringLiteral("Corvantel - Pesquisa"));
    // A blank or spaces-only answer ends the search silently, without the not-found message.
    if (t.trimmed().isEmpty())
        return;
    // Covers the product lookup; a failure while listing the movements is reported inside
    // aplicar() with its own text.
    try {
        escolher(Estoque::localizar(m_conexao, Estoque::ModoBusca::Codigo, t));
    } catch (const std::exception &e) {
        avisarErro(QStringLiteral("Não foi possível ler o produto"), e);
    }
}

void TfrmMovEstoque::pesquisarBarras()
{
    const QString t = PedirTexto(QStringLiteral("Código de Barras do Produto"), QStringLiteral("Código de Barras"), {},
                                 QStringLiteral("Corvantel - Pesquisa"));
    if (t.trimmed().isEmpty())
        return;
    try {
        // Spaces around the typed barcode are dropped before the lookup, so " 789 " searches for
        // "789".
        escolher(Estoque::localizar(m_conexao, Estoque::ModoBusca::Barras, t.trimmed()));
    } catch (const std::exception &e) {
        avisarErro(QStringLiteral("Não foi possível ler o produto"), e);
    }
}

void TfrmMovEstoque::pesquisarReferencia()
{
    const QString t = PedirTexto(QStringLiteral("Referência do Produto"), QStringLiteral("Referência do produto"), {},
                                 QStringLiteral("Corvantel - Pesquisa"));
    if (t.trimmed().isEmpty())
        return;
    try {
        escolher(Estoque::localizar(m_conexao, Estoque::ModoBusca::Referencia, t.trimmed()));
    } catch (const std::exception &e) {
        avisarErro(QStringLiteral("Não foi possível ler o produto"), e);
    }
}

// Prints from the fields as they stand now, not from the grid: dates edited since the last Aplicar
// go into the report even though the list still shows the earlier period.
void TfrmMovEstoque::imprimir()
{
    const auto p = periodo();
    if (!p)
        return;
    try {
        TfrmRelMovEstoque r(m_conexao, edCodigo->text(), edDescricao->text(), p->first, p->second);
        r.visualizar();
    } catch (const std::exception &e) {
        avisarErro(QStringLiteral("Não foi possível imprimir os movimentos"), e);
    }
}

// Function keys are not consumed by the line edits, so they reach the dialog whichever field has
// the focus. Escape goes through close(), the same path as the Fechar button, and the remaining
// keys keep QDialog's handling.
void TfrmMovEstoque::keyPressEvent(QKeyEvent *e)
{
    switch (e->key()) {
    case Qt::Key_F3: pesquisarDescricao(); return;
    case Qt::Key_F8: pesquisarCodigo(); return;
    case Qt::Key_F9: pesquisarBarras(); return;
    case Qt::Key_F11: pesquisarReferencia(); return;
    case Qt::Key_Escape: close(); return;
    default: QDialog::keyPressEvent(e);
    }
}

TfrmRelMovEstoque::TfrmRelMovEstoque(fb::Conexao &conexao, const QString &cod, const QString &descricao,
                                     const QDate &di, const QDate &df, const QString &caixa)
    : TfrmRelatorioBase(conexao, caixa.isEmpty() && dmDados ? dmDados->caixa() : caixa)
{
    titulo = QStringLiteral("REL. MOVIMENTAÇÃO DO ESTOQUE");
    legendaPagina = QStringLiteral("PAG.: ");
    legendaTotalPaginas = QStringLiteral("DE     ");
    linhasExtras = {QStringLiteral("PRODUTO: ") + cod + QStringLiteral(" - ") + descricao,
                    QStringLiteral("PERÍDO:  DE ") + di.toString(FormatoDataMov) + QStringLiteral(" A ") +
                        df.toString(FormatoDataMov)};
    qrPadrao = QString::fromLatin1(Estoque::SqlHistorico);
    // The names have to match the parameters in SqlHistorico. The limits are passed as dates, not
    // text, so the display format has no effect on the query.
    definirParametro(QStringLiteral("COD"), cod);
    definirParametro(QStringLiteral("di"), di);
    definirParametro(QStringLiteral("df"), df);
    // Each entry gives heading, result field, width, then optional format and alignment, so the
    // second value must name a column that SqlHistorico returns. Quantities share the grid's
    // format and show the same decimals on paper. Here HISTÓRICO comes before HORA, the reverse of
    // the grid.
    colunas = {{QStringLiteral("DATA"), QStringLiteral("DATA"), 22, QStringLiteral("dd/mm/yyyy")},
               {QStringLiteral("HISTÓRICO"), QStringLiteral("HISTORICO"), 60},
               {QStringLiteral("HORA"), QStringLiteral("HORA"), 18},
               {QStringLiteral("EST. ANTERIOR"), QStringLiteral("SALDOANTES"), 26, FormatoQuantidade, Alinhamento::Direita},
               {QStringLiteral("ENTRADA"), QStringLiteral("ENTRADA"), 18, FormatoQuantidade, Alinhamento::Direita},
               {QStringLiteral("SAÍDA"), QStringLiteral("SAIDA"), 18, FormatoQuantidade, Alinhamento::Direita},
               {QStringLiteral("ESTOQUE"), QStringLiteral("SALDO"), 20, FormatoQuantidade, Alinhamento::Direita}};
}
