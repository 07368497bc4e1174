#include "credit/untEmCobrancaCred.h"

#include "credit/GradeCobranca.h"
#include "credit/untRelCartaCobranca.h"
#include "shell/untAppException.h"
#include "shell/untDados.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

QComboBox *criarEscolhaCarta(QWidget *pai, fb::Conexao &conexao)
{
    auto *c = new QComboBox(pai);
    c->setObjectName(QStringLiteral("cbCartas"));
    c->setMinimumWidth(200);
    for (const auto &[nome, cod] : cartasPorNome(conexao))
        c->addItem(nome, cod);
    c->setCurrentIndex(-1);
    return c;
}

QString cartaEscolhida(const QComboBox *combo)
{
    return combo->currentIndex() < 0 ? QString() : combo->currentData().toString();
}

TfrmEmCobrancaCred::TfrmEmCobrancaCred(QWidget *parent)
    : TfrmEmCobrancaCred(dmDados->BDCorvantel, dmDados->caixa(), parent)
{
}

TfrmEmCobrancaCred::TfrmEmCobrancaCred(fb::Conexao &conexao, QString caixa, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), m_conexao(conexao),
      m_caixa(std::move(caixa))
{
    setObjectName(QStringLiteral("frmEmCobrancaCred"));
    setWindowTitle(QStringLiteral("Corvantel - Emissão de Cobrança"));
    QFont f(QStringLiteral("Verdana"));
    f.setPixelSize(12);
    setFont(f);
    auto *v = new QVBoxLayout(this);
    auto *h = new QHBoxLayout;
    cbCartas = criarEscolhaCarta(this, conexao);
    h->addWidget(new QLabel(QStringLiteral("Selecione a carta desejada"), this));
    h->addWidget(cbCartas);
    h->addStretch(1);
    v->addLayout(h);
    qrPadrao = new ModeloColunas({{QStringLiteral("NOME"), QStringLiteral("NOME"), 260, {}},
                                  {QStringLiteral("ENDERECO"), QStringLiteral("ENDEREÇO"), 260, {}},
                                  {QStringLiteral("MVENC"), QStringLiteral("VENCIMENTO"), 90, {}},
                                  {QStringLiteral("ATRASADO"), QStringLiteral("ATRASADO"), 90, QStringLiteral("0.00")},
                                  {QStringLiteral("TOTAL"), QStringLiteral("TOTAL"), 90, QStringLiteral("0.00")}},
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
    connect(btEmitir, &QPushButton::clicked, this, &TfrmEmCobrancaCred::btEmitirClick);
    connect(btFechar, &QPushButton::clicked, this, &QDialog::reject);
    resize(900, 500);
}

void TfrmEmCobrancaCred::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    if (!m_mostrada) {
        m_mostrada = true;
        FormShow();
    }
}

void TfrmEmCobrancaCred::FormShow()
{
    qrPadrao->abrir(m_conexao, QStringLiteral("select * from pc_cobranca\norder by nome"));
}

void TfrmEmCobrancaCred::btEmitirClick()
{
    try {
        TfrmRelCartaCobranca carta(m_conexao, m_caixa);
        carta.escolherCarta(cartaEscolhida(cbCartas));
        carta.visualizar();
    } catch (const std::exception &e) {
        avisarErro(QStringLiteral("Não foi possível emitir as cobranças"), e);
    }
}
