/*
 * Lists the financial movements of one operation type over a period, with their total below.
 * Showing the window for the first time and pressing the apply button both run BitBtn3Click, which
 * refills the operation list, loads the grid and then reads the total. The grid and the total come
 * from separate queries given the same operation code and dates, so the two calls must keep
 * matching parameters.
 */
#include "credit/untHistMovimentacao.h"

#include "credit/regras/ContaCorrente.h"
#include "credit/GradeConsulta.h"
#include "platform/Ambiente.h"
#include "platform/relatorio/Formato.h"
#include "shell/Controles.h"
#include "shell/JanelaSemBorda.h"
#include "shell/untAppException.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

const QString SqlOperacoes = QStringLiteral("select * from TBCCOPERACAO order by DESCRICAO");

constexpr ColunaListada ColunasMovimentacao[] = {
    {"DATA", "DATA", 85}, {"CLIENTE", "CLIENTE", 80}, {"NOME", "NOME DO CLIENTE", 260},
    {"TIPO", "TIPO", 80}, {"VALOR", "VALOR", 90},
};

} // namespace

// Lays out the window and sets the period without touching the database; the first read waits for
// showEvent, where a failure can be shown over a window that is already open.
TfrmHistMovimentacao::TfrmHistMovimentacao(fb::Conexao &conexao, QWidget *parent)
    : QDialog(parent ? parent : janelaPrincipal(), Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_conexao(conexao)
{
    setObjectName(QStringLiteral("frmHistMovimentacao"));
    setWindowTitle(QStringLiteral("Corvantel - Histórico de Movimentalções Financeiras"));
    QFont f(QStringLiteral("Verdana"));
    f.setPixelSize(12);
    setFont(f);
    resize(720, 520);

    auto *v = new QVBoxLayout(this);
    auto *opcoes = new QGroupBox(QStringLiteral("Opções para consultas"), this);
    auto *lo = new QHBoxLayout(opcoes);
    DBLookupComboBox1 = new QComboBox(opcoes);
    DBLookupComboBox1->setMinimumWidth(220);
    dtIni = new QDateEdit(opcoes);
    dtFim = new QDateEdit(opcoes);
    for (QDateEdit *d : {dtIni, dtFim}) {
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        d->setCalendarPopup(true);
    }
    BitBtn3 = new QPushButton(QStringLiteral("&Aplicar"), opcoes);
    lo->addWidget(DBLookupComboBox1);
    lo->addWidget(new QLabel(QStringLiteral("Entre:"), opcoes));
    lo->addWidget(dtIni);
    lo->addWidget(new QLabel(QStringLiteral("E"), opcoes));
    lo->addWidget(dtFim);
    lo->addWidget(BitBtn3);
    lo->addStretch(1);
    v->addWidget(opcoes);

    auto *grade = new QGroupBox(QStringLiteral("Histórico das Movimentações"), this);
    auto *lg = new QVBoxLayout(grade);
    qrHistorico = new ModeloDinheiro({QStringLiteral("VALOR")}, this);
    RxDBGrid1 = criarGradeConsulta(grade, qrHistorico, ColunasMovimentacao, corDeWindows(12576745));
    lg->addWidget(RxDBGrid1);
    v->addWidget(grade, 1);

    auto *lb = new QHBoxLayout;
    edTotal = campoDeFormulario(this, false);
    edTotal->setAlignment(Qt::AlignRight);
    edTotal->setFixedWidth(130);
    btImprimir = new QPushButton(QStringLiteral("&Imprimir"), this);
    btFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    lb->addWidget(btImprimir);
    lb->addStretch(1);
    lb->addWidget(new QLabel(QStringLiteral("TOTAL:"), this));
    lb->addWidget(edTotal);
    lb->addWidget(btFechar);
    v->addLayout(lb);

    // Keeps Enter in a date field from clicking one of these buttons, as an auto-default button in
    // a QDialog would be.
    for (QPushButton *b : {BitBtn3, btImprimir, btFechar})
        b->setAutoDefault(false);
    connect(BitBtn3, &QPushButton::clicked, this, &TfrmHistMovimentacao::BitBtn3Click);
    connect(btFechar, &QPushButton::clicked, this, &QDialog::reject);

    const QDate hoje = Ambiente::hoje();
    dtIni->setDate(hoje.addDays(-HistMovimentacao::Dias));
    dtFim->setDate(hoje);
}

TfrmHistMovimentacao::~TfrmHistMovimentacao() = default;

// The code stored with the selected entry, not its visible description; an empty string when
// nothing is selected.
QString TfrmHistMovimentacao::operacaoEscolhida() const { return DBLookupComboBox1->currentData().toString(); }

// Fills the list again on each query, so operations added meanwhile appear without reopening the
// window. Exceptions go to the caller.
void TfrmHistMovimentacao::lerOperacoes()
{
    // Must be taken before clear(), which removes the selection along with the entries.
    const QString escolhida = operacaoEscolhida();
    DBLookupComboBox1->clear();
    fb::Transacao t(m_conexao, fb::OpcoesTransacao::leitura());
    fb::Comando c(t, SqlOperacoes);
    c.executar();
    while (c.proximo())
        DBLookupComboBox1->addItem(c[QStringLiteral("DESCRICAO")].texto(), c[QStringLiteral("COD")].texto());
    t.commit();
    // Needed even when nothing was chosen: a combo box selects the first entry by itself when it
    // is filled from empty, and -1 undoes that. If the chosen operation no longer exists, findData
    // also gives -1 and the selection is dropped.
    DBLookupComboBox1->setCurrentIndex(escolhida.isEmpty() ? -1 : DBLookupComboBox1->findData(escolhida));
}

// Queries once, on the first showing. The flag is set beforehand, so if that read fails the user
// repeats it with the apply button.
void TfrmHistMovimentacao::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    if (m_mostrada)
        return;
    m_mostrada = true;
    BitBtn3Click();
}

// Runs the whole query as one unit: the first step that throws skips the ones after it and shows a
// single message.
void TfrmHistMovimentacao::BitBtn3Click()
{
    try {
        lerOperacoes();
        // Read after the list has been refilled, so the code is one the list still holds, or
        // empty.
        const QString cod = operacaoEscolhida();
        qrHistorico->abrir(m_conexao, HistMovimentacao::SqlMovimentos,
                           {{QStringLiteral("COD"), cod}, {QStringLiteral("DI"), dtIni->date()},
                            {QStringLiteral("DF"), dtFim->date()}});
        // Computed by its own query instead of by adding up the grid, so it does not depend on
        // which rows the grid has loaded. With no total the field is left blank, not shown as
        // zero.
        const auto total = totalMovimentacao(m_conexao, cod, dtIni->date(), dtFim->date());
        edTotal->setText(total ? rel::formatarNumero(*total, QStringLiteral("#,###,##0.00")) : QString());
    } catch (const std::exception &e) {
        avisarErro(QStringLiteral("Erro ao ler as movimentações"), e);
    }
}
