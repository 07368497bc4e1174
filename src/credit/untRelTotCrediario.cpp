/*
 * Adds up the open instalments by due date in one query and shows the ten sums in a dialog of
 * three panels. The query's column order, the SomasCrediario array and the labels in `valores`
 * share one index, so a change of order in one has to be made in the others. The constructor
 * builds empty labels; the first showing runs lerTotais, which fills them.
 */
#include "credit/untRelTotCrediario.h"

#include "platform/Ambiente.h"
#include "platform/relatorio/Formato.h"
#include "shell/Controles.h"
#include "shell/JanelaSemBorda.h"
#include "shell/untAppException.h"
#include "shell/untGradientGauge.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// The day `hoje` itself counts as still to come. With hoje = 31 March, an instalment due on 30
// March or back to 1 March falls in the sum of up to 30 days late, and one due on 31 March in the
// next 30 days. The ranges meet without overlap, so the four late sums add up to the second column
// and the last three to the third. The iif yields null rather than 0 so that a range without
// instalments stays null.
SomasCrediario lerSomasCrediario(fb::Conexao &conexao, const QDate &hoje)
{
    // All ten in one pass over the open instalments.
    static const QString Sql = QStringLiteral(
        "select sum(VALOR),\n"
        " sum(iif(VENCIMENTO < :H, VALOR, null)),\n"
        " sum(iif(VENCIMENTO >= :H, VALOR, null)),\n"
        " sum(iif(VENCIMENTO between :H - 30 and :H - 1, VALOR, null)),\n"
        " sum(iif(VENCIMENTO between :H - 60 and :H - 31, VALOR, null)),\n"
        " sum(iif(VENCIMENTO between :H - 90 and :H - 61, VALOR, null)),\n"
        " sum(iif(VENCIMENTO <= :H - 91, VALOR, null)),\n"
        " sum(iif(VENCIMENTO between :H and :H + 30, VALOR, null)),\n"
        " sum(iif(VENCIMENTO between :H + 31 and :H + 60, VALOR, null)),\n"
        " sum(iif(VENCIMENTO >= :H + 61, VALOR, null))\n"
        "from TBCREDIARIO where PAGO = 'N'");
    SomasCrediario t;
    fb::Transacao tr(conexao, fb::OpcoesTransacao::leitura());
    fb::Comando q(tr, Sql);
    q.definir(QStringLiteral("H"), hoje);
    if (q.executarUmaLinha())
        for (int i = 0; i < 10; ++i)
            t[size_t(i)] = q.campo(i).decimalOpt();
    q.fecharCursor();
    tr.commit();
    return t;
}

TfrmRelTotCrediario::TfrmRelTotCrediario(fb::Conexao &conexao, QWidget *parent)
    : QDialog(parent ? parent : janelaPrincipal(), Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_conexao(conexao)
{
    setObjectName(QStringLiteral("frmRelTotCrediario"));
    setWindowTitle(QStringLiteral("Corvantel - Totalização de crediário"));
    QFont f(QStringLiteral("Verdana"));
    f.setPixelSize(12);
    setFont(f);

    struct Painel {
        const char *titulo;
        std::initializer_list<const char *> rotulos;
    };
    const Painel paineis[] = {
        {"Resumo do crediário", {"Total das contas a receber:", "Total das contas Atrasadas:", "Total das contas a vencer:"}},
        {"Resumo das contas vencidas",
         {"Atrasada em até 30 dias:", "Atrasadas entre 31 e 60 dias:", "Atrasadas entre 61 e 90 dias:",
          "Atrasadas mais de 90 dias:"}},
        {"Resumo das contas a vencer", {"Próximos 30 dias:", "De 31 e 60 dias:", "Mais de 60 dias:"}},
    };
    auto *v = new QVBoxLayout(this);
    // Runs on across the three panels, while `linha` restarts in each one. It ties each label to
    // the sum with the same index.
    size_t n = 0;
    for (const Painel &p : paineis) {
        auto *quadro = new QFrame(this);
        quadro->setFrameShape(QFrame::StyledPanel);
        auto *pv = new QVBoxLayout(quadro);
        pv->setContentsMargins(0, 0, 0, 4);
        pv->addWidget(criarTitulo(quadro, QString::fromUtf8(p.titulo), QColor(0, 0, 128), QColor(90, 120, 200), 20, 12));
        auto *g = new QGridLayout;
        g->setContentsMargins(8, 2, 8, 2);
        int linha = 0;
        for (const char *r : p.rotulos) {
            QLabel *valor = new QLabel(quadro);
            valor->setObjectName(QStringLiteral("lbValor%1").arg(n + 1));
            QFont b = valor->font();
            b.setBold(true);
            valor->setFont(b);
            valor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            valor->setMinimumWidth(140);
            g->addWidget(new QLabel(QString::fromUtf8(r), quadro), linha, 0);
            g->addWidget(valor, linha, 1);
            valores[n++] = valor;
            ++linha;
        }
        pv->addLayout(g);
        v->addWidget(quadro);
    }
    auto *lb = new QHBoxLayout;
    btFechar = new QPushButton(QStringLiteral("&Fechar [ESC]"), this);
    lb->addStretch(1);
    lb->addWidget(btFechar);
    v->addLayout(lb);
    connect(btFechar, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmRelTotCrediario::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // Qt sends a show event each time the dialog is shown again; the flag keeps the totals from
    // being read more than once this way.
    if (m_mostrada)
        return;
    m_mostrada = true;
    lerTotais();
}

void TfrmRelTotCrediario::lerTotais()
{
    try {
        // All sums are read before the first label is touched, so a failed read leaves the labels
        // as they were. An empty sum shows as a blank, not as a zero amount.
        const SomasCrediario t = lerSomasCrediario(m_conexao, Ambiente::hoje());
        for (size_t i = 0; i < t.size(); ++i)
            valores[i]->setText(t[i] ? rel::formatarNumero(*t[i], QStringLiteral("R$ #,##0.00")) : QString());
    } catch (const std::exception &e) {
        avisarErro(QStringLiteral("Erro ao ler os totais do crediário"), e);
    }
}
