#include "credit/untEmCobranca.h"

#include "credit/GradeCobranca.h"
#include "credit/untEmCobrancaCred.h"
#include "credit/untRelCarta.h"
#include "platform/Ambiente.h"
#include "shell/untAppException.h"
#include "shell/untDados.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QTableView>
#include <QVBoxLayout>

TfrmEmCobranca::TfrmEmCobranca(QWidget *parent) : TfrmEmCobranca(dmDados->BDCorvantel, dmDados->caixa(), parent) {}

TfrmEmCobranca::TfrmEmCobranca(fb::Conexao &conexao, QString caixa, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), m_conexao(conexao),
      m_caixa(std::move(caixa))
{
    setObjectName(QStringLiteral("frmEmCobranca"));
    setWindowTitle(QStringLiteral("Corvantel - Emissão de Cobrança"));
    QFont f(QStringLiteral("Verdana"));
    f.setPixelSize(12);
    setFont(f);
    auto *v = new QVBoxLayout(this);
    auto *g = new QGridLayout;
    auto data = [this](const char *nome) {
        auto *d = new QDateEdit(this);
        d->setObjectName(QString::fromLatin1(nome));
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        return d;
    };
    dtInicial = data("dtInicial");
    dtFinal = data("dtFinal");
    cbCartas = criarEscolhaCarta(this, conexao);
    btAplicar = new QPushButton(QStringLiteral("Aplicar"), this);
    g->addWidget(new QLabel(QStringLiteral("Data Inicial"), this), 0, 0);
    g->addWidget(new QLabel(QStringLiteral("Data Final"), this), 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Selecione a carta desejada"), this), 0, 3);
    g->addWidget(dtInicial, 1, 0);
    g->addWidget(dtFinal, 1, 1);
    g->addWidget(btAplicar, 1, 2);
    g->addWidget(cbCartas, 1, 3);
    g->setColumnStretch(4, 1);
    v->addLayout(g);
    qrPadrao = new ModeloColunas({{QStringLiteral("NOME"), QStringLiteral("NOME"), 260, {}},
                                  {QStringLiteral("ENDERECO"), QStringLiteral("ENDEREÇO"), 260, {}},
                                  {QStringLiteral("ULTMOV"), QStringLiteral("ULT. MOV"), 90, {}},
                                  {QStringLiteral("ULTMOVCRED"), QStringLiteral("ULT. CREDITO"), 90, {}},
                                  {QStringLiteral("SALDOCC"), QStringLiteral("DÉBITO"), 90, QStringLiteral("0.00")}},
                                 this);
    DBGrid1 = criarGradeColunas(this, qrPadrao);
    v->addWidget(DBGrid1, 1);
    auto *hb = new QHBoxLayout;
    btEmitir = new QPushButton(QStringLiteral("Emitir Cobranças"), this);
    btFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    hb->addStretch(1);
    hb->addWidget(btEmitir);
    hb->addWidget(btFechar);
    v->addLayout(hb);
    auto *barra = new QStatusBar(this);
    barra->setSizeGripEnabled(false);
    barra->showMessage(QStringLiteral(
        "Emite carta de cobrança ao cliente devedor cujo último pagamento ocorreu no período informado acima..."));
    v->addWidget(barra);

    connect(btAplicar, &QPushButton::clicked, this, &TfrmEmCobranca::btAplicarClick);
    connect(btEmitir, &QPushButton::clicked, this, &TfrmEmCobranca::btEmitirClick);
    connect(btFechar, &QPushButton::clicked, this, &QDialog::reject);
    resize(900, 520);
}

void TfrmEmCobranca::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    if (!m_mostrada) {
        m_mostrada = true;
        FormShow();
    }
}

void TfrmEmCobranca::FormShow()
{
    const QDate hoje = Ambiente::hoje();
    dtInicial->setDate(hoje.addDays(-120));
    dtFinal->setDate(hoje);
    abrirLista(hoje.addDays(-120), hoje);
    // Picking a date reopens the list with it at once.
    connect(dtInicial, &QDateEdit::dateChanged, this, [this](const QDate &d) { abrirLista(d, m_df); });
    connect(dtFinal, &QDateEdit::dateChanged, this, [this](const QDate &d) { abrirLista(m_data, d); });
}

void TfrmEmCobranca::abrirLista(const QDate &data, const QDate &df)
{
    m_data = data;
    m_df = df;
    qrPadrao->abrir(m_conexao, QString::fromLatin1(kSqlEmCobranca),
                    {{QStringLiteral("data"), m_data}, {QStringLiteral("df"), m_df}});
}

void TfrmEmCobranca::btAplicarClick()
{
    abrirLista(dtInicial->date(), dtFinal->date());
}

void TfrmEmCobranca::btEmitirClick()
{
    try {
        TfrmRelCarta carta(m_conexao, m_caixa);
        carta.definirPeriodo(m_data, m_df);
        carta.escolherCarta(cartaEscolhida(cbCartas));
        carta.visualizar();
    } catch (const std::exception &e) {
        avisarErro(QStringLiteral("Não foi possível emitir as cobranças"), e);
    }
}
