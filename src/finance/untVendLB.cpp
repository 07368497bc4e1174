/*
 * Computes the gross profit of a date range through two database procedures and shows it in a
 * dialog, as a grid of lines above eight read-only totals. calcularLucroBruto does the reading and
 * knows nothing of the window. aplicar checks the typed dates, calls it, keeps the result together
 * with the dates as typed, then refreshes the grid and the totals. imprimir does not recalculate:
 * it hands the kept result to the report. A calculation that fails leaves the earlier result,
 * dates and screen as they were.
 */
#include "finance/untVendLB.h"
#include "platform/TextoUtf8.h"

#include "finance/ControlesFinanceiro.h"
#include "finance/regras/ModeloLinhas.h"
#include "platform/relatorio/Formato.h"
#include "shell/Controles.h"
#include "shell/GradeSombreada.h"
#include "shell/JanelaSemBorda.h"
#include "shell/untAguarde.h"
#include "shell/untAppException.h"
#include "shell/untDados.h"
#include "shell/untRelatorioBase.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The parameters are written :di here and :DI in the next statement, while both are bound as DI
// and DF, so binding relies on names being matched without regard to case.
const QString SqlLinhas = QStringLiteral("select * from pc_Lucro(:di,:df) order by descricao");
const QString SqlAnalitico = QStringLiteral("SELECT * from  PC_LUCRO_ANALITICO(:DI,:DF)");

// The hourglass while a calculation runs, given back however it ends.
struct CursorEspera {
    // Qt keeps override cursors on a stack, so each push here needs exactly one pop in the
    // destructor.
    CursorEspera() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~CursorEspera() { QApplication::restoreOverrideCursor(); }
    // A copy would pop the cursor stack a second time when destroyed, hence no copying.
    CursorEspera(const CursorEspera &) = delete;
    CursorEspera &operator=(const CursorEspera &) = delete;
};

} // namespace

LucroBruto calcularLucroBruto(fb::Conexao &conexao, const QDate &di, const QDate &df)
{
    fb::OpcoesTransacao opcoes;
    // Both procedures must see the same committed data. Under a level that sees later commits, a
    // sale recorded between the two reads could count in the summary and be absent from the lines.
    opcoes.isolamento = fb::Isolamento::Snapshot;
    opcoes.espera = false;
    opcoes.somenteLeitura = true;
    fb::Transacao t(conexao, opcoes);
    LucroBruto r;
    {
        // The inner block ends this command before the second one starts on the same transaction;
        // the table is built while the command is still alive.
        fb::Comando q(t, SqlLinhas);
        q.definir(QStringLiteral("DI"), di);
        q.definir(QStringLiteral("DF"), df);
        r.linhas = std::make_shared<const rel::Tabela>(rel::Tabela::deComando(q));
    }
    fb::Comando q(t, SqlAnalitico);
    q.definir(QStringLiteral("DI"), di);
    q.definir(QStringLiteral("DF"), df);
    // Without a row the summary stays as constructed, and aplicar blanks the field of each figure
    // that has no value.
    if (q.executarUmaLinha()) {
        LucroAnalitico &a = r.analitico;
        // Each pointer travels with its column name, so the order of this list is free. The arrays
        // in the constructor and in aplicar are matched by position instead.
        for (auto [campo, nome] : {std::pair{&a.VENDAS, "VENDAS"}, std::pair{&a.VENDASNFE, "VENDASNFE"},
                                   std::pair{&a.VENDABRUTA, "VENDABRUTA"}, std::pair{&a.VENDASDESC, "VENDASDESC"},
                                   std::pair{&a.TOTALVENDAS, "TOTALVENDAS"}, std::pair{&a.CUSTOMV, "CUSTOMV"},
                                   std::pair{&a.LUCROBRUTO, "LUCROBRUTO"}, std::pair{&a.PERCENTUAL, "PERCENTUAL"}})
            *campo = q.campo(QString::fromLatin1(nome)).decimalOpt();
    }
    q.fecharCursor();
    t.commit();
    return r;
}

// Only builds the window; nothing is read until aplicar runs. Without a parent the dialog is
// attached to janelaPrincipal().
TfrmVendLB::TfrmVendLB(fb::Conexao &conexao, QWidget *parent)
    : QDialog(parent ? parent : janelaPrincipal(), Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_conexao(conexao)
{
    setObjectName(QStringLiteral("frmVendLB"));
    setWindowTitle(u("Corvantel - Relatório de lucro bruto sobre vendas"));
    auto *v = new QVBoxLayout(this);

    const CamposPeriodo periodo = criarCamposPeriodo(this, 60);
    DI = periodo.DI;
    DF = periodo.DF;
    btAplicar = botaoNomeado(this, u("&Aplicar"), "btAplicar");
    v->addLayout(linhaPeriodo(this, periodo, btAplicar));

    // Each entry gives the column name in the result, the heading and the number format. The
    // widths below go by position, so reordering entries means adjusting them too.
    modelo = new ModeloLinhas({{u("DESCRICAO"), u("DESCRIÇAO"), {}},
                               {u("QNT"), u("QNT"), u("0.00")},
                               {u("PC"), u("CUSTO"), u("R$ #,##0.00")},
                               {u("PV"), u("PREÇO"), u("R$ #,##0.00")},
                               {u("VV"), u("VOLUME DE VENDAS"), u("R$ #,##0.00")},
                               {u("LB"), u("LUCRO BRUTO"), u("R$ #,##0.00")},
                               {u("PL"), u("PERCENTUAL"), u("0.00%")}},
                              this);
    grdLucro = new QTableView(this);
    grdLucro->setObjectName(QStringLiteral("grdLucro"));
    grdLucro->setModel(modelo);
    prepararGradeLista(grdLucro);
    sombrearLinhas(grdLucro, QColor(233, 231, 191));
    grdLucro->setColumnWidth(0, 300);
    // Column 0 already has 300. Of columns 1 to 6, only index 4, the sales volume with its longer
    // heading, gets 130; the others get 100.
    for (int c = 1; c < 7; ++c)
        grdLucro->setColumnWidth(c, c == 4 ? 130 : 100);
    v->addWidget(grdLucro, 1);

    auto *resumo = new QGroupBox(u("Rel. Analítico Lucro Bruto"), this);
    auto *g = new QGridLayout(resumo);
    const char *rotulos[] = {"Vendas no MFE / CFE / CF:", "Vendas em NFE:",  "Venda Bruta:",
                             "Descontos:",                 "Venda Líquida:", "Custdo da mercadoria vendida:",
                             "Lucro bruto:",               "Percentual do Lucro:"};
    // Fills two blocks of four rows, label and field side by side. For i = 5 the row is 5 % 4 = 1,
    // the label goes in column (5 / 4) * 2 = 2 and the field in column 3.
    for (int i = 0; i < 8; ++i) {
        auto *e = new QLineEdit(resumo);
        e->setObjectName(QStringLiteral("edAnalitico%1").arg(i + 1));
        e->setReadOnly(true);
        e->setAlignment(Qt::AlignRight);
        edAnalitico[size_t(i)] = e;
        g->addWidget(new QLabel(u(rotulos[i]), resumo), i % 4, (i / 4) * 2);
        g->addWidget(e, i % 4, (i / 4) * 2 + 1);
    }
    v->addWidget(resumo);

    auto *botoes = new QHBoxLayout;
    btImprimir = botaoNomeado(this, u("&Imprimir"), "btImprimir");
    btFechar = botaoNomeado(this, u("&Fechar"), "btFechar");
    botoes->addStretch(1);
    botoes->addWidget(btImprimir);
    botoes->addWidget(btFechar);
    v->addLayout(botoes);
    connect(btAplicar, &QPushButton::clicked, this, &TfrmVendLB::aplicar);
    connect(btImprimir, &QPushButton::clicked, this, &TfrmVendLB::imprimir);
    connect(btFechar, &QPushButton::clicked, this, &QDialog::close);
    resize(980, 600);
}

bool TfrmVendLB::aplicar()
{
    const auto periodo = ConverterPeriodoRelatorio(DI->text(), DF->text());
    if (!periodo)
        return false;
    try {
        // Destruction runs in reverse order, so the notice goes before the cursor is restored.
        // Both live inside the try, so on an error they are gone before the handler shows its
        // message.
        CursorEspera cursor;
        AguardeAberto aguarde(u("Por favor aguarde! Calculando..."));
        m_resultado = calcularLucroBruto(m_conexao, periodo->first, periodo->second);
    } catch (const std::exception &e) {
        avisarErro(u("Erro ao calcular o lucro bruto"), e);
        return false;
    }
    // Stored only after a successful calculation, which keeps the printed period matched to the
    // printed figures.
    m_inicioAplicado = DI->text();
    m_fimAplicado = DF->text();
    modelo->definirLinhas(m_resultado.linhas);
    const LucroAnalitico &a = m_resultado.analitico;
    // Same order as the labels and edAnalitico; a figure moved in one must move in all three.
    const std::optional<Decimal> *valores[] = {&a.VENDAS,      &a.VENDASNFE, &a.VENDABRUTA, &a.VENDASDESC,
                                               &a.TOTALVENDAS, &a.CUSTOMV,   &a.LUCROBRUTO, &a.PERCENTUAL};
    // *valores[i] is the optional and **valores[i] its number. Index 7 is the percentage and the
    // rest are money. A missing figure clears its field, so no number from an earlier period stays
    // behind.
    for (size_t i = 0; i < 8; ++i)
        edAnalitico[i]->setText(*valores[i] ? rel::formatarNumero(**valores[i], i == 7 ? u("0.00%") : u("R$ #,##0.00"))
                                            : QString());
    return true;
}

void TfrmVendLB::imprimir()
{
    try {
        // dmDados may be null, in which case the report gets an empty string for the caixa.
        TfrmRelLB r(m_conexao, dmDados ? dmDados->caixa() : QString());
        // The figures carry the period they were computed for; nothing computed yet: the typed one.
        const bool aplicado = !m_inicioAplicado.isEmpty();
        // If 01/03 to 31/03 was applied and the start was then retyped as 10/03 without applying,
        // the heading still says 01/03.
        r.periodo = u("PERÍODO: ") + (aplicado ? m_inicioAplicado : DI->text()) + u(" - ") +
                    (aplicado ? m_fimAplicado : DF->text());
        r.definirDados(m_resultado.linhas);
        r.analitico = m_resultado.analitico;
        r.visualizar();
    } catch (const std::exception &e) {
        avisarErro(u("Não foi possível abrir o relatório"), e);
    }
}
