/*
 * Lists the orders of a period in a grid and opens the detail or the printed note of the selected
 * one. SQL text, parameters and displayed dates arrive through the overridden methods and must be
 * in place before abrir, which matches the radio buttons to the status and reads the list. A click
 * on a radio button reads it again with the same period and another status. The grid shows no
 * order code: m_codigos holds the codes in row order, and the buttons get theirs through
 * pedidoSelecionado. The detail window reads its order once, in its constructor, and keeps no
 * reference to the connection.
 */
#include "stock/untConsPedidos.h"

#include "platform/FormatoBR.h"
#include "shell/untAppException.h"
#include "shell/untMenu.h"
#include "stock/GradeLista.h"
#include "stock/regras/Pedidos.h"
#include "stock/untRelCompPedido.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// A null date column gives an empty text, so an order with no forecast date shows a blank cell
// instead of an invalid date.
QString textoData(const fb::Campo &c)
{
    const auto d = c.dataOpt();
    return d ? d->toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

} // namespace

// m_sql starts as the window's own list text. abrirLista compares against that same constant to
// choose its statement, so the joined form is used until definirSql brings a different text.
TfrmConsPedidos::TfrmConsPedidos(fb::Conexao &conexao, QWidget *parent)
    : QDialog(parent), m_conexao(conexao), m_sql(QString::fromLatin1(SqlListaPedidos))
{
    setObjectName(QStringLiteral("frmConsPedidos"));
    setWindowTitle(QStringLiteral("Corvantel - Consulta de Pedidos"));
    auto *v = new QVBoxLayout(this);
    auto *topo = new QHBoxLayout;
    auto *periodo = new QGroupBox(QStringLiteral("Período de pedido"), this);
    auto *hp = new QHBoxLayout(periodo);
    dtI = new QLineEdit(periodo);
    dtF = new QLineEdit(periodo);
    // The period cannot be typed here. These fields just display what definirData writes; the
    // query filters by m_di and m_df, which come through definirParametro, so the two must be
    // given the same dates.
    for (QLineEdit *e : {dtI, dtF}) {
        e->setReadOnly(true);
        e->setMaximumWidth(100);
    }
    dtI->setObjectName(QStringLiteral("dtI"));
    dtF->setObjectName(QStringLiteral("dtF"));
    hp->addWidget(new QLabel(QStringLiteral("De"), periodo));
    hp->addWidget(dtI);
    hp->addWidget(new QLabel(QStringLiteral("à"), periodo));
    hp->addWidget(dtF);
    topo->addWidget(periodo);
    auto *situacao = new QGroupBox(QStringLiteral("Situação dos pedidos"), this);
    auto *hs = new QHBoxLayout(situacao);
    rbAbertos = new QRadioButton(QStringLiteral("Abertos"), situacao);
    rbEntregues = new QRadioButton(QStringLiteral("Entregues"), situacao);
    rbTodos = new QRadioButton(QStringLiteral("Todos"), situacao);
    // Matches the initial "S" of m_status, so the buttons and the filter agree before anything is
    // set from outside.
    rbAbertos->setChecked(true);
    auto *grupo = new QButtonGroup(this);
    for (QRadioButton *r : {rbAbertos, rbEntregues, rbTodos}) {
        grupo->addButton(r);
        hs->addWidget(r);
    }
    topo->addWidget(situacao);
    topo->addStretch(1);
    v->addLayout(topo);

    grade = novaGrade(this, {QStringLiteral("DATA"), QStringLiteral("FORNECEDOR"), QStringLiteral("NOME DO FORNECEDOR"),
                             QStringLiteral("TOTAL"), QStringLiteral("PREVISÃO"), QStringLiteral("ENTREGUE")});
    grade->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    v->addWidget(grade, 1);

    auto *botoes = new QHBoxLayout;
    btDetalhar = new QPushButton(QStringLiteral("&Detalhar"), this);
    btImprimir = new QPushButton(QStringLiteral("&Imprimir"), this);
    btExcluir = new QPushButton(QStringLiteral("&Excluir"), this);
    btExcluir->setEnabled(false); // orders are not deleted here
    btFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    botoes->addStretch(1);
    for (QPushButton *b : {btDetalhar, btImprimir, btExcluir, btFechar})
        botoes->addWidget(b);
    v->addLayout(botoes);
    resize(760, 460);

    // The letter is the ENTREGUE value to leave out, not the one to show, because the list's own
    // query tests ENTREGUE <> :STATUS. "S" therefore leaves the undelivered orders, "N" removes
    // rows marked "N", and "A" equals neither letter, so both kinds appear. The signal is clicked,
    // not toggled, so setChecked in abrir does not start a second read.
    connect(rbAbertos, &QRadioButton::clicked, this, [this] { mudarStatus(QStringLiteral("S")); });
    connect(rbEntregues, &QRadioButton::clicked, this, [this] { mudarStatus(QStringLiteral("N")); });
    connect(rbTodos, &QRadioButton::clicked, this, [this] { mudarStatus(QStringLiteral("A")); });
    connect(btFechar, &QPushButton::clicked, this, &QDialog::close);
    connect(btDetalhar, &QPushButton::clicked, this, [this] {
        const QString p = pedidoSelecionado();
        if (p.isEmpty())
            return;
        // The detail window queries the database in its constructor, so a read error surfaces here
        // before anything is shown. It is caught inside the slot because an exception must not
        // travel through Qt's event loop.
        try {
            TfrmDetPedidos detalhe(m_conexao, p, this);
            ExibirModal(detalhe);
        } catch (const std::exception &e) {
            avisarErro(QStringLiteral("Não foi possível detalhar o pedido"), e);
        }
    });
    connect(btImprimir, &QPushButton::clicked, this, [this] {
        const QString p = pedidoSelecionado();
        if (p.isEmpty())
            return;
        try {
            TfrmRelCompPedido nota(m_conexao, p);
            nota.visualizar();
        } catch (const std::exception &e) {
            avisarErro(QStringLiteral("Não foi possível imprimir o pedido"), e);
        }
    });
}

void TfrmConsPedidos::mudarStatus(const QString &status)
{
    // The status is stored first because abrirLista takes its filter from m_status, not from the
    // buttons.
    m_status = status;
    try {
        abrirLista();
    } catch (const std::exception &e) {
        avisarErro(QStringLiteral("Não foi possível ler os pedidos"), e);
    }
}

// Runs the query in a read transaction and rebuilds the grid and m_codigos together. Errors go to
// the caller: mudarStatus turns them into a message, while abrir lets them pass on.
void TfrmConsPedidos::abrirLista()
{
    fb::Transacao t(m_conexao, fb::OpcoesTransacao::leitura());
    // The list's own text, with the supplier's name beside each order: the window's own list joins
    // it in one statement; any other text is wrapped.
    const QString colunas = QStringLiteral("SELECT Q.COD, Q.DATA, Q.FORNECEDOR, F.NOME, Q.VALOR, Q.PREVISAO, Q.ENTREGUE FROM ");
    // A replaced text becomes the derived table Q, so it has to expose COD, DATA, FORNECEDOR,
    // VALOR, PREVISAO and ENTREGUE under those names. The LEFT JOIN keeps orders whose supplier is
    // not in TBFORN; their name stays blank. Both forms return the same seven columns in the same
    // order, which the loop below reads by position.
    fb::Comando c(t, m_sql == QLatin1String(SqlListaPedidos)
                         ? colunas + QStringLiteral("TBPEDIDOS Q LEFT JOIN TBFORN F ON F.COD = Q.FORNECEDOR WHERE Q.DATA "
                                                    "BETWEEN :DI AND :DF AND Q.ENTREGUE <> :STATUS ORDER BY Q.DATA, Q.COD")
                         : colunas + QStringLiteral("(%1) Q LEFT JOIN TBFORN F ON F.COD = Q.FORNECEDOR ORDER BY Q.DATA, Q.COD")
                                         .arg(m_sql));
    c.definir(QStringLiteral("DI"), m_di);
    c.definir(QStringLiteral("DF"), m_df);
    c.definir(QStringLiteral("STATUS"), m_status);
    c.executar();
    // Emptied after the query has run, so if executar throws, the previous rows and their codes
    // remain and still match each other.
    grade->setRowCount(0);
    m_codigos.clear();
    while (c.proximo()) {
        const int r = grade->rowCount();
        grade->insertRow(r);
        // One code is added for each inserted row, so m_codigos[r] belongs to grid row r. Sorting
        // or removing rows in the grid alone would make the buttons act on the wrong order.
        m_codigos << c.campo(0).texto();
        celula(grade, r, 0, textoData(c.campo(1)));
        celula(grade, r, 1, c.campo(2).texto());
        celula(grade, r, 2, c.campo(3).texto());
        celula(grade, r, 3, c.campo(4).decimalOpt().value_or(Decimal()).texto(2, u','), true);
        celula(grade, r, 4, textoData(c.campo(5)));
        celula(grade, r, 5, c.campo(6).texto());
    }
    t.commit();
    // Selects the first order so that Detalhar and Imprimir have something to work on right after
    // a read.
    if (grade->rowCount() > 0)
        grade->selectRow(0);
}

QString TfrmConsPedidos::pedidoSelecionado() const
{
    // currentRow is -1 when there is no current cell. Both bounds are tested, and the empty result
    // makes the button handlers return without doing anything.
    const int r = grade->currentRow();
    return r >= 0 && r < m_codigos.size() ? m_codigos[r] : QString();
}

void TfrmConsPedidos::definirSql(const QString &consulta, const QString &sql)
{
    if (consulta != QLatin1String("qrPadrao"))
        JanelaLancada::definirSql(consulta, sql);
    m_sql = sql;
}

void TfrmConsPedidos::definirParametro(const QString &consulta, const QString &nome, fb::Comando::Valor valor)
{
    if (consulta != QLatin1String("qrPadrao"))
        JanelaLancada::definirParametro(consulta, nome, valor);
    // The name is compared in upper case, so "di" and "DI" are the same parameter. A value counts
    // only when it holds the expected type: DI given as a text instead of a QDate changes nothing,
    // and the previous date stays.
    const QString n = nome.toUpper();
    if (n == QLatin1String("DI") && std::holds_alternative<QDate>(valor))
        m_di = std::get<QDate>(valor);
    else if (n == QLatin1String("DF") && std::holds_alternative<QDate>(valor))
        m_df = std::get<QDate>(valor);
    else if (n == QLatin1String("STATUS") && std::holds_alternative<QString>(valor))
        m_status = std::get<QString>(valor);
}

void TfrmConsPedidos::definirData(const QString &componente, const QDate &d)
{
    QLineEdit *e = componente == QLatin1String("dtI") ? dtI : componente == QLatin1String("dtF") ? dtF : nullptr;
    if (!e)
        JanelaLancada::definirData(componente, d);
    e->setText(d.toString(QStringLiteral("dd/MM/yyyy")));
}

void TfrmConsPedidos::abrir(const QString &consulta)
{
    if (consulta != QLatin1String("qrPadrao"))
        JanelaLancada::abrir(consulta);
    // Qt ignores unchecking the checked button of an exclusive group, so the button set to true is
    // what moves the mark. With "N", the first call has no effect and the second one clears
    // Abertos. A status other than the three letters leaves the mark where it was, yet still goes
    // to the query.
    rbAbertos->setChecked(m_status == QLatin1String("S"));
    rbEntregues->setChecked(m_status == QLatin1String("N"));
    rbTodos->setChecked(m_status == QLatin1String("A"));
    abrirLista();
}

void TfrmConsPedidos::visualizar() { ExibirModal(*this); }

// ---- detail ------------------------------------------------------------------------------------

TfrmDetPedidos::TfrmDetPedidos(fb::Conexao &conexao, const QString &pedido, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmDetPedidos"));
    setWindowTitle(QStringLiteral("Corvantel - Detalhes do pedido"));
    // One read transaction serves both the order and its items. Each command lives in an inner
    // block, so it is destroyed before the commit.
    fb::Transacao t(conexao, fb::OpcoesTransacao::leitura());
    {
        fb::Comando c(t, QStringLiteral("SELECT P.FORNECEDOR, F.NOME, P.DATA, P.PREVISAO, P.VALOR FROM TBPEDIDOS P "
                                        "LEFT JOIN TBFORN F ON F.COD = P.FORNECEDOR WHERE P.COD = :COD"));
        c.definir(QStringLiteral("COD"), pedido);
        // When the code matches no order the strings stay empty and the window still opens, with
        // blank labels and whatever items the second query finds.
        if (c.executarUmaLinha()) {
            fornecedor = c.campo(0).texto();
            nomeFornecedor = c.campo(1).texto();
            data = textoData(c.campo(2));
            previsao = textoData(c.campo(3));
            total = formatarN(c.campo(4).decimalOpt().value_or(Decimal()), 0, 2).trimmed();
        }
        c.fecharCursor();
    }
    auto *v = new QVBoxLayout(this);
    auto *g = new QGridLayout;
    // Builds the value labels, whose text can be selected with the mouse for copying. Inside it, t
    // is the label's text and hides the transaction of the same name.
    const auto rotulo = [this](const QString &t) {
        auto *l = new QLabel(t, this);
        l->setTextInteractionFlags(Qt::TextSelectableByMouse);
        return l;
    };
    g->addWidget(new QLabel(QStringLiteral("Fornecedor:"), this), 0, 0);
    g->addWidget(rotulo(fornecedor + QStringLiteral(" - ") + nomeFornecedor), 0, 1, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Data:"), this), 1, 0);
    g->addWidget(rotulo(data), 1, 1);
    g->addWidget(new QLabel(QStringLiteral("Previsão:"), this), 1, 2);
    g->addWidget(rotulo(previsao), 1, 3);
    v->addLayout(g);
    grade = novaGrade(this, {QStringLiteral("PRODUTO"), QStringLiteral("DESCRIÇÃO"), QStringLiteral("PREÇO"),
                             QStringLiteral("QNT"), QStringLiteral("TOTAL")});
    grade->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    {
        // The LEFT JOIN keeps items whose product no longer has a row in TBPRODUTOS; they appear
        // with the code and an empty description.
        fb::Comando c(t, QStringLiteral("SELECT D.PRODUTO, P.DESCRICAO, D.PRECO, D.QUANTIDADE, D.TOTAL FROM "
                                        "TBPEDDETALHES D LEFT JOIN TBPRODUTOS P ON P.COD = D.PRODUTO WHERE D.PEDIDO = "
                                        ":PEDIDO ORDER BY D.COD"));
        c.definir(QStringLiteral("PEDIDO"), pedido);
        c.executar();
        while (c.proximo()) {
            const int r = grade->rowCount();
            grade->insertRow(r);
            celula(grade, r, 0, c.campo(0).texto());
            celula(grade, r, 1, c.campo(1).texto());
            // Columns 2 to 4 are price, quantity and total. They share one format, and a null
            // counts as zero.
            for (int i = 2; i < 5; ++i)
                celula(grade, r, i, formatarN(c.campo(i).decimalOpt().value_or(Decimal()), 0, 2).trimmed(), true);
        }
    }
    t.commit();
    v->addWidget(grade, 1);
    auto *rodape = new QHBoxLayout;
    rodape->addStretch(1);
    rodape->addWidget(new QLabel(QStringLiteral("Total:"), this));
    // This is the VALOR stored in the order itself, not a sum of the grid, so it can differ from
    // the items' totals.
    auto *lbTotal = rotulo(total);
    lbTotal->setObjectName(QStringLiteral("lbTotal"));
    rodape->addWidget(lbTotal);
    auto *fechar = new QPushButton(QStringLiteral("&Fechar"), this);
    connect(fechar, &QPushButton::clicked, this, &QDialog::accept);
    rodape->addWidget(fechar);
    v->addLayout(rodape);
    resize(640, 400);
}
