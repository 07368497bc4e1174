/*
 * Shows four totals of the customers' current accounts in a small dialog. The constructor builds
 * the labels empty, and the first show event calls lerTotais, which gets all four values from
 * lerResumoCC for today's date and formats them. A failed read is reported to the user and the
 * window stays open.
 */
#include "credit/untResumoCC.h"

#include "platform/Ambiente.h"
#include "platform/relatorio/Formato.h"
#include "shell/JanelaSemBorda.h"
#include "shell/untAppException.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TfrmResumoCC::TfrmResumoCC(fb::Conexao &conexao, QWidget *parent)
    : QDialog(parent ? parent : janelaPrincipal(), Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_conexao(conexao)
{
    setObjectName(QStringLiteral("frmResumoCC"));
    setWindowTitle(QStringLiteral("Corvantel - Resumo das contas dos clientes"));
    QFont f(QStringLiteral("Verdana"));
    f.setPixelSize(12);
    setFont(f);

    auto *v = new QVBoxLayout(this);
    auto *g = new QGridLayout;
    // Holds the addresses of the member pointers so that the loop below can create each label and
    // store it in its member. Captions are matched by position, so both arrays must keep the same
    // order.
    QLabel **valores[] = {&lbAReceber, &lbRestos, &lbSemAtraso, &lbEmAtraso};
    const char *rotulos[] = {
        "Total de contas a receber.........:", "Total dos restantes dos clientes......:",
        "Total em clientes sem atraso..........:", "Total em atraso.............................:"};
    for (int i = 0; i < 4; ++i) {
        *valores[i] = new QLabel(this);
        QFont n = (*valores[i])->font();
        n.setBold(true);
        (*valores[i])->setFont(n);
        (*valores[i])->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        (*valores[i])->setMinimumWidth(140);
        g->addWidget(new QLabel(QString::fromUtf8(rotulos[i]), this), i, 0);
        g->addWidget(*valores[i], i, 1);
    }
    v->addLayout(g);
    auto *lb = new QHBoxLayout;
    btImprimir = new QPushButton(QStringLiteral("&Imprimir"), this);
    btFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    lb->addStretch(1);
    lb->addWidget(btImprimir);
    lb->addWidget(btFechar);
    v->addLayout(lb);
    // Closed from the title bar, as the shop knows it; neither button acts.
    for (QPushButton *b : {btImprimir, btFechar})
        b->setAutoDefault(false);
}

void TfrmResumoCC::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // Showing the window again does not read the totals again; that takes a direct call to
    // lerTotais.
    if (m_mostrada)
        return;
    m_mostrada = true;
    lerTotais();
}

void TfrmResumoCC::lerTotais()
{
    try {
        // The whole summary is read before any label changes, so an error leaves the earlier texts
        // in place instead of a mix of old and new.
        const ResumoCC r = lerResumoCC(m_conexao, Ambiente::hoje());
        // A total without a value becomes a blank label, which keeps it apart from a total of
        // zero.
        auto texto = [](const std::optional<Decimal> &v) {
            return v ? rel::formatarNumero(*v, QStringLiteral("R$ #,##0.00")) : QString();
        };
        lbAReceber->setText(texto(r.aReceber));
        lbRestos->setText(texto(r.restos));
        lbSemAtraso->setText(texto(r.semAtraso));
        lbEmAtraso->setText(texto(r.emAtraso));
    } catch (const std::exception &e) {
        avisarErro(QStringLiteral("Erro ao ler o resumo das contas"), e);
    }
}
