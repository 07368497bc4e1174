/*
 * Shows cash credits, debits and balance by day for a date range, with their sums in the footer.
 * The first show fills in a default range and runs the query, and the Aplicar button runs it again
 * with whatever dates are set. Both paths go through one handler, which loads the model behind the
 * grid and then works out the footer from that same model, so rows and sums come from one reading.
 */
#include "finance/untResumoDeCaixa.h"
#include "platform/TextoUtf8.h"

#include "credit/GradeCobranca.h"
#include "platform/Ambiente.h"
#include "platform/relatorio/Formato.h"
#include "shell/Controles.h"
#include "shell/untAppException.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

const QString MascaraResumo = QStringLiteral("R$ #,##0.00");

// A missing sum is formatted as zero, so a footer label never stays blank after a successful
// query.
QString reaisDoResumo(const std::optional<Decimal> &v) { return rel::formatarNumero(v.value_or(Decimal()), MascaraResumo); }

} // namespace

// Only builds and wires the widgets; no query runs until the window is shown. The connection is
// held by reference and has to outlive the dialog.
TfrmResumoDeCaixa::TfrmResumoDeCaixa(fb::Conexao &conexao, QWidget *parent) : QDialog(parent), m_conexao(conexao)
{
    setObjectName(QStringLiteral("frmResumoDeCaixa"));
    setWindowTitle(u("Corvantel - Resumo de Caixas"));
    auto *v = new QVBoxLayout(this);

    auto *filtro = new QHBoxLayout;
    dtInicial = new QDateEdit(this);
    dtInicial->setObjectName(QStringLiteral("dtInicial"));
    dtFinal = new QDateEdit(this);
    dtFinal->setObjectName(QStringLiteral("dtFinal"));
    for (QDateEdit *d : {dtInicial, dtFinal}) {
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        d->setCalendarPopup(true);
    }
    btAplicar = botaoNomeado(this, u("&Aplicar"), "btAplicar");
    filtro->addWidget(new QLabel(u("Data Inicial:"), this));
    filtro->addWidget(dtInicial);
    filtro->addWidget(new QLabel(u("Data Final:"), this));
    filtro->addWidget(dtFinal);
    filtro->addWidget(btAplicar);
    filtro->addStretch(1);
    v->addLayout(filtro);

    m_resumo = new ModeloColunas({{u("DT"), u("DT"), 90, {}},
                                  {u("CD"), u("CD"), 120, MascaraResumo},
                                  {u("DB"), u("DB"), 120, MascaraResumo},
                                  {u("SALDO"), u("SALDO"), 120, MascaraResumo}},
                                 this);
    grdResumo = criarGradeColunas(this, m_resumo);
    grdResumo->setObjectName(QStringLiteral("grdResumo"));
    v->addWidget(grdResumo, 1);

    auto *rodape = new QHBoxLayout;
    lbCreditos = new QLabel(this);
    lbCreditos->setObjectName(QStringLiteral("lbCreditos"));
    lbDebitos = new QLabel(this);
    lbDebitos->setObjectName(QStringLiteral("lbDebitos"));
    lbSaldo = new QLabel(this);
    lbSaldo->setObjectName(QStringLiteral("lbSaldo"));
    // Each caption travels with its value label, so a further total needs one more pair here
    // rather than another layout block.
    for (auto [rotulo, campo] : {std::pair{"Créditos:", lbCreditos}, std::pair{"Débitos:", lbDebitos},
                                 std::pair{"Saldo total:", lbSaldo}}) {
        rodape->addWidget(new QLabel(u(rotulo), this));
        campo->setMinimumWidth(100);
        rodape->addWidget(campo);
        rodape->addSpacing(10);
    }
    rodape->addStretch(1);
    btImprimir = botaoNomeado(this, u("&Imprimir"), "btImprimir");
    btImprimir->setEnabled(false);
    btFechar = botaoNomeado(this, u("&Fechar"), "btFechar");
    rodape->addWidget(btImprimir);
    rodape->addWidget(btFechar);
    v->addLayout(rodape);

    connect(btAplicar, &QPushButton::clicked, this, &TfrmResumoDeCaixa::btAplicarClick);
    connect(btFechar, &QPushButton::clicked, this, &QDialog::close);
    resize(640, 520);
}

// Setting the dates triggers nothing by itself, hence the explicit call at the end. With today at
// 1 March 2023 the range starts on 31 December 2022.
void TfrmResumoDeCaixa::FormShow()
{
    const QDate hoje = Ambiente::hoje();
    dtInicial->setDate(hoje.addDays(-60));
    dtFinal->setDate(hoje);
    btAplicarClick();
}

void TfrmResumoDeCaixa::btAplicarClick()
{
    const QDate inicio = dtInicial->date();
    const QDate fim = dtFinal->date();
    try {
        // The model must be loaded before the totals are taken from it. If either step throws, the
        // labels keep their earlier text and the error is reported.
        m_resumo->abrir(m_conexao, SqlResumoSaldos, {{QStringLiteral("DI"), inicio}, {QStringLiteral("DF"), fim}});
        const TotaisResumo t = totaisResumo(*m_resumo);
        lbCreditos->setText(reaisDoResumo(t.CD));
        lbDebitos->setText(reaisDoResumo(t.DB));
        lbSaldo->setText(reaisDoResumo(t.SALDO));
    } catch (const std::exception &e) {
        avisarErro(u("Erro ao consultar o resumo dos caixas"), e);
    }
}

void TfrmResumoDeCaixa::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    if (!m_mostrada) {
        // Qt sends a show event on every showing, so the flag keeps dates chosen by the user from
        // being reset. It is set before FormShow so that a show event arriving during the query
        // cannot start a second load.
        m_mostrada = true;
        FormShow();
    }
}
