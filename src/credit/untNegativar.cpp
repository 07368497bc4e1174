/*
 * Offers two independent repairs of the negative-listing data and shows a count per customer. The
 * constructor reads the counts into m_contagens and fills the grid from them. One button runs
 * preencherNegativados over the instalments with progress in the label, and the other writes the
 * stored counts through gravarContagemNegativados. Failures of either button are shown to the user
 * and leave the window open.
 */
#include "credit/untNegativar.h"

#include "shell/JanelaSemBorda.h"
#include "shell/untAppException.h"
#include "shell/untDados.h"
#include "shell/untRotinas.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

// Needs dmDados to exist, since its connection is used at once.
TfrmNegativar::TfrmNegativar(QWidget *parent) : TfrmNegativar(dmDados->BDCorvantel, parent) {}

TfrmNegativar::TfrmNegativar(fb::Conexao &conexao, QWidget *parent)
    : QDialog(parent ? parent : janelaPrincipal(), Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_conexao(conexao)
{
    setObjectName(QStringLiteral("frmNegativar"));
    setWindowTitle(QStringLiteral("Corvantel - Ajustar Negativados"));
    auto *layout = new QVBoxLayout(this);
    auto *linha = new QHBoxLayout;
    Label1 = new QLabel(this);
    Label1->setMinimumWidth(140);
    btAtualizar = new QPushButton(QStringLiteral("&Atualizar"), this);
    btNegativados = new QPushButton(QStringLiteral("Atualizar Negativados"), this);
    linha->addWidget(Label1, 1);
    linha->addWidget(btAtualizar);
    linha->addWidget(btNegativados);
    layout->addLayout(linha);
    DBGrid1 = new QTableWidget(0, 2, this);
    DBGrid1->setHorizontalHeaderLabels({QStringLiteral("QUANTIDADE"), QStringLiteral("CLIENTE")});
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->verticalHeader()->setDefaultSectionSize(20);
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(DBGrid1, 1);
    resize(420, 360);

    // The grid is read once, when the window is created, and not refreshed by its own actions.
    m_contagens = lerContagemNegativados(m_conexao);
    // Row i of the grid is entry i of m_contagens. The reading above is not caught here: if it
    // throws, the constructor fails and the caller gets the exception.
    DBGrid1->setRowCount(int(m_contagens.size()));
    for (int i = 0; i < int(m_contagens.size()); ++i) {
        auto *qtd = new QTableWidgetItem(QString::number(m_contagens[i].quantidade));
        qtd->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        DBGrid1->setItem(i, 0, qtd);
        DBGrid1->setItem(i, 1, new QTableWidgetItem(m_contagens[i].cliente));
    }

    connect(btAtualizar, &QPushButton::clicked, this, &TfrmNegativar::btAtualizarClick);
    connect(btNegativados, &QPushButton::clicked, this, &TfrmNegativar::btNegativadosClick);
}

void TfrmNegativar::btAtualizarClick()
{
    try {
        AvisosPreenchimento avisos;
        avisos.progresso = [this](int n, int total) {
            Label1->setText(QStringLiteral("%1 de %2").arg(n).arg(total));
            // setText only schedules a repaint, and the event loop does not run while the repair
            // holds this thread. Painting at once is what makes the progress visible.
            Label1->repaint();
        };
        preencherNegativados(m_conexao, avisos);
        MostrarMensagem(QStringLiteral("Concluiu com sucesso"));
    } catch (const std::exception &e) {
        avisarErro(QStringLiteral("Erro ao atualizar as parcelas"), e);
    }
}

// Writes the counts held since the window was created. Running btAtualizarClick in between does
// not change them, so the window has to be opened again before flags it filled can be counted.
void TfrmNegativar::btNegativadosClick()
{
    try {
        gravarContagemNegativados(m_conexao, m_contagens);
    } catch (const std::exception &e) {
        avisarErro(QStringLiteral("Erro ao atualizar os negativados"), e);
    }
}
