/*
 * Sums a period's sales by kind of payment and shows them in a dialog, which can also print a
 * report. Reading stands apart from the window: lerResumoVendas runs its seven sums in one read
 * transaction and returns plain values, and aplicar turns them into label texts. The first show
 * triggers aplicar, later runs come from the button. imprimir does not reuse the figures; it hands
 * the period and the box kept by aplicar to a TfrmRelVendaDiario, which runs its own queries.
 */
#include "finance/untRelVendas.h"
#include "platform/TextoUtf8.h"

#include "finance/ControlesFinanceiro.h"
#include "finance/untRelatoriosVendas.h"
#include "platform/relatorio/Formato.h"
#include "shell/Controles.h"
#include "shell/untAppException.h"
#include "shell/untDados.h"
#include "shell/JanelaSemBorda.h"
#include "shell/untGradientGauge.h"
#include "shell/untRelatorioBase.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Has no CAIXA parameter, so the amount covers every box whatever the window has selected.
const QString SqlRecebidas = QStringLiteral("select sum(valor) from PC_CONTASRECEBIDAS(:DI,:DF)");
// DAV rows are no sales of their own.
const QString SqlCupons = QStringLiteral("Select sum(VALORLIQUIDO) from tbvendas where ((cancelada is null) or "
                                         "(cancelada = 'N')) AND DT = 'S' and data between :di and :df "
                                         "and (DOC_TIPO is null or DOC_TIPO <> 'D')");

std::optional<Decimal> lerSoma(fb::Transacao &t, const QString &sql, const QDate &di, const QDate &df,
                               const QString *caixa = nullptr)
{
    // caixa stays null for statements without a CAIXA parameter; the others need it set before
    // they run. The result is empty when no row comes back or when the sum itself is null, which
    // is what SQL gives for a sum over no rows.
    fb::Comando q(t, sql);
    q.definir(QStringLiteral("DI"), di);
    q.definir(QStringLiteral("DF"), df);
    if (caixa)
        q.definir(QStringLiteral("CAIXA"), *caixa);
    std::optional<Decimal> v;
    if (q.executarUmaLinha())
        v = q.campo(0).decimalOpt();
    q.fecharCursor();
    return v;
}

// The pattern the payment sums compare CX with: CX is CHAR(8), kept blank-padded, and LIKE
// compares the blanks too, so a box's code is padded to the column's width; "%" stays as it is.
QString padraoCaixa(const QString &caixa)
{
    // Code "01" becomes "01" plus six blanks. A code of eight or more characters comes back
    // unchanged, since leftJustified does not cut by default.
    return caixa == QLatin1String("%") ? caixa : caixa.leftJustified(8, u' ');
}

// One money format in the window and its report: with the thousands separator.
QString moeda(const std::optional<Decimal> &v) { return rel::formatarNumero(v.value_or(Decimal()), u("R$ #,##0.00")); }

} // namespace

Decimal ResumoVendas::global() const
{
    // Store credit sales are left out and the instalments received are counted instead, so credit
    // enters when it is paid. With cash 100, card 50, no cheques, credit 200 and instalments 30
    // the result is 180.
    return recebidas.value_or(Decimal()) + cheque.value_or(Decimal()) + cartao.value_or(Decimal()) +
           dinheiro.value_or(Decimal());
}

// The box pattern goes to the five payment sums only; instalments and coupons are read without it.
// A failed read leaves as an exception, with no partly filled result, so the caller has to catch
// it as aplicar does.
ResumoVendas lerResumoVendas(fb::Conexao &conexao, const QDate &di, const QDate &df, const QString &caixa)
{
    ResumoVendas r;
    const QString padrao = padraoCaixa(caixa);
    fb::Transacao t(conexao, fb::OpcoesTransacao::leitura());
    r.total = lerSoma(t, sqlSomaPagamento(SomaPagamento::Total), di, df, &padrao);
    r.dinheiro = lerSoma(t, sqlSomaPagamento(SomaPagamento::Dinheiro), di, df, &padrao);
    r.cartao = lerSoma(t, sqlSomaPagamento(SomaPagamento::Cartao), di, df, &padrao);
    r.cheque = lerSoma(t, sqlSomaPagamento(SomaPagamento::Cheque), di, df, &padrao);
    r.crediario = lerSoma(t, sqlSomaPagamento(SomaPagamento::Crediario), di, df, &padrao);
    r.recebidas = lerSoma(t, SqlRecebidas, di, df);
    r.cupons = lerSoma(t, SqlCupons, di, df);
    t.commit();
    return r;
}

TfrmRelVendas::TfrmRelVendas(fb::Conexao &conexao, QWidget *parent)
    : QDialog(parent ? parent : janelaPrincipal(), Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_conexao(conexao)
{
    setObjectName(QStringLiteral("frmRelVendas"));
    setWindowTitle(u("Corvantel - Relatório de Vendas"));
    QFont f(QStringLiteral("Verdana"));
    f.setPixelSize(12);
    setFont(f);

    auto *v = new QVBoxLayout(this);
    v->addWidget(criarTitulo(this, u("Relatório de Vendas"), QColor(0, 0, 128), QColor(90, 120, 200), 24, 14));

    // Period and cash box.
    auto *filtro = new QHBoxLayout;
    const CamposPeriodo periodo = criarCamposPeriodo(this, 30);
    DI = periodo.DI;
    DF = periodo.DF;
    edCaixa = new QComboBox(this);
    edCaixa->setObjectName(QStringLiteral("edCaixa"));
    // As the first item of an empty list it becomes the current one, so the first calculation runs
    // with "%" unless another box is chosen.
    edCaixa->addItem(u("TODOS"), u("%"));
    btAplicar = botaoNomeado(this, u("Aplicar"), "btAplicar");
    filtro->addWidget(new QLabel(u("Entre os dias:"), this));
    filtro->addWidget(DI);
    filtro->addWidget(new QLabel(u("e"), this));
    filtro->addWidget(DF);
    filtro->addSpacing(12);
    filtro->addWidget(new QLabel(u("Selecione o caixa"), this));
    filtro->addWidget(edCaixa);
    filtro->addStretch(1);
    filtro->addWidget(btAplicar);
    v->addLayout(filtro);

    // The amounts.
    auto *quadro = new QFrame(this);
    quadro->setFrameShape(QFrame::StyledPanel);
    auto *g = new QGridLayout(quadro);
    const auto valor = [&](const char *nome) {
        auto *l = new QLabel(quadro);
        l->setObjectName(QString::fromLatin1(nome));
        QFont b = l->font();
        b.setBold(true);
        l->setFont(b);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setMinimumWidth(130);
        l->setFrameShape(QFrame::StyledPanel);
        return l;
    };
    edValorVendas = valor("edValorVendas");
    edDinheiro = valor("edDinheiro");
    edCartao = valor("edCartao");
    edCheque = valor("edCheque");
    edCrediario = valor("edCrediario");
    edRecebidas = valor("edRecebidas");
    edCupons = valor("edCupons");
    // Kept out of the grid as well as hidden; aplicar still fills its text.
    edCupons->hide();
    ceTotal = valor("ceTotal");
    int linha = 0;
    for (const auto &[rotulo, campo] : {std::pair{"Valor das vendas", edValorVendas},
                                        std::pair{"Vendas em Dinheiro:", edDinheiro},
                                        std::pair{"Vendas em Cartão:", edCartao},
                                        std::pair{"Vendas em Cheque:", edCheque},
                                        std::pair{"Vendas no Crediário:", edCrediario},
                                        std::pair{"Contas recebidas:", edRecebidas}}) {
        g->addWidget(new QLabel(u(rotulo), quadro), linha, 0);
        g->addWidget(campo, linha, 1);
        ++linha;
    }
    // After the six rows linha is 6, so linha - 1 puts this remark in row 5, beside the
    // instalments, whose amount ignores the chosen box.
    g->addWidget(new QLabel(u("(em todos os caixas)"), quadro), linha - 1, 2);
    auto *regua = new QFrame(quadro);
    regua->setFrameShape(QFrame::HLine);
    g->addWidget(regua, linha++, 0, 1, 3);
    g->addWidget(new QLabel(u("Valor global:"), quadro), linha, 0);
    g->addWidget(ceTotal, linha, 1);
    ++linha;
    auto *nota = new QLabel(u("( Vendas a vista + cheques + cartão + cont. recebidas)"), quadro);
    g->addWidget(nota, linha, 0, 1, 3);
    v->addWidget(quadro);

    auto *botoes = new QHBoxLayout;
    btImprimir = botaoNomeado(this, u("&Imprimir"), "btImprimir");
    btFechar = botaoNomeado(this, u("Fechar"), "btFechar");
    botoes->addStretch(1);
    botoes->addWidget(btImprimir);
    botoes->addWidget(btFechar);
    v->addLayout(botoes);

    connect(btAplicar, &QPushButton::clicked, this, &TfrmRelVendas::aplicar);
    connect(btImprimir, &QPushButton::clicked, this, &TfrmRelVendas::imprimir);
    connect(btFechar, &QPushButton::clicked, this, &QDialog::close);

    try {
        fb::Transacao t(m_conexao, fb::OpcoesTransacao::leitura());
        fb::Comando q(t, u("select * from tbopcoes"));
        q.executar();
        const int i = q.indice(u("CAIXA"));
        while (q.proximo())
            edCaixa->addItem(q.campo(i).texto(), q.campo(i).texto());
        q.fecharCursor();
        t.commit();
    } catch (const std::exception &e) {
        avisarErro(u("Erro ao ler os caixas"), e);
    }
}

// Calculates on the first show only, so showing the window again keeps its figures. The flag is
// set before aplicar, which means a failed first reading is not repeated on the next show; the
// button does that.
void TfrmRelVendas::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    if (m_mostrada)
        return;
    m_mostrada = true;
    aplicar();
}

bool TfrmRelVendas::aplicar()
{
    const auto periodo = ConverterPeriodoRelatorio(DI->text(), DF->text());
    if (!periodo)
        return false;
    const QString caixa = edCaixa->currentData().toString();
    ResumoVendas r;
    try {
        r = lerResumoVendas(m_conexao, periodo->first, periodo->second, caixa);
    } catch (const std::exception &e) {
        avisarErro(u("Erro ao calcular as vendas"), e);
        return false;
    }
    // Set only after the reading succeeded. On bad dates or an error both the labels and this box
    // keep their last good values, so they go on belonging together.
    m_caixaAplicado = caixa;
    edValorVendas->setText(moeda(r.total));
    edDinheiro->setText(moeda(r.dinheiro));
    edCartao->setText(moeda(r.cartao));
    edCheque->setText(moeda(r.cheque));
    edCrediario->setText(moeda(r.crediario));
    edRecebidas->setText(moeda(r.recebidas));
    edCupons->setText(moeda(r.cupons));
    ceTotal->setText(moeda(r.global()));
    return true;
}

// The order matters: parameters go in before abrir, the queries must be open before
// calcularTotalGeral reads their sums, and the grand totals must exist before visualizar prints
// them.
void TfrmRelVendas::imprimir()
{
    const auto periodo = ConverterPeriodoRelatorio(DI->text(), DF->text());
    if (!periodo)
        return;
    try {
        TfrmRelVendaDiario r(m_conexao, dmDados ? dmDados->caixa() : QString());
        r.definirTexto(u("lbPeriodo"), RotuloPeriodo(FormaPeriodo::PeriodoMinusculo, DI->text(), DF->text()));
        QStringList consultas{u("qrPadrao")};
        consultas << TfrmRelVendaDiario::consultasPdv();
        // The joined list holds qrPadrao, the five till queries and the five NF-e queries, eleven
        // in all, each taking DI and DF. CAIXA follows for the till queries alone, because the
        // note sums have no such parameter.
        for (const QString &c : consultas + TfrmRelVendaDiario::consultasNFe()) {
            r.definirParametro(c, u("DI"), periodo->first);
            r.definirParametro(c, u("DF"), periodo->second);
        }
        // The box the shown amounts were computed with, not the one chosen since.
        for (const QString &c : TfrmRelVendaDiario::consultasPdv())
            r.definirParametro(c, u("CAIXA"), padraoCaixa(m_caixaAplicado));
        for (const QString &c : consultas + TfrmRelVendaDiario::consultasNFe())
            r.abrir(c);
        r.calcularTotalGeral();
        r.visualizar();
    } catch (const std::exception &e) {
        avisarErro(u("Não foi possível abrir o relatório"), e);
    }
}
