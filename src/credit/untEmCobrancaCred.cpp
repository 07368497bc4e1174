/*
 * Builds the window shared by the letter emitters and its version for instalment customers. The
 * base creates the letter choice, grid and buttons, while derived classes supply the columns, the
 * loading in FormShow and the report in btEmitirClick. The list is loaded on first showing, not
 * during construction.
 */
#include "credit/untEmCobrancaCred.h"

#include "credit/untRelCartaCobranca.h"
#include "shell/untAppException.h"
#include "shell/untDados.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

JanelaEmissaoCartas::JanelaEmissaoCartas(fb::Conexao &conexao, QString caixa, const QString &nome,
                                         std::vector<ColunaLista> colunas, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), m_conexao(conexao),
      m_caixa(std::move(caixa))
{
    setObjectName(nome);
    setWindowTitle(QStringLiteral("Corvantel - Emissão de Cobrança"));
    QFont f(QStringLiteral("Verdana"));
    f.setPixelSize(12);
    setFont(f);
    m_layout = new QVBoxLayout(this);
    m_opcoes = new QGridLayout;
    cbCartas = new QComboBox(this);
    cbCartas->setObjectName(QStringLiteral("cbCartas"));
    cbCartas->setMinimumWidth(200);
    // The name is what the user sees; the code travels as item data and is what cartaEscolhida
    // returns.
    for (const auto &[nomeCarta, cod] : cartasPorNome(conexao))
        cbCartas->addItem(nomeCarta, cod);
    // QComboBox selects the first item added to an empty box, so the selection is cleared after
    // filling; otherwise a letter would seem chosen without the user's act.
    cbCartas->setCurrentIndex(-1);
    m_opcoes->addWidget(new QLabel(QStringLiteral("Selecione a carta desejada"), this), 0, 3);
    m_opcoes->addWidget(cbCartas, 1, 3);
    m_opcoes->setColumnStretch(4, 1);
    m_layout->addLayout(m_opcoes);
    qrPadrao = new ModeloColunas(std::move(colunas), this);
    DBGrid1 = criarGradeColunas(this, qrPadrao);
    m_layout->addWidget(DBGrid1, 1);
    auto *hb = new QHBoxLayout;
    btEmitir = new QPushButton(QStringLiteral("Emitir Cobranças"), this);
    btFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    hb->addStretch(1);
    hb->addWidget(btEmitir);
    hb->addWidget(btFechar);
    m_layout->addLayout(hb);
    // btEmitirClick is pure virtual here, so the call waits for the click, when the derived object
    // is complete.
    connect(btEmitir, &QPushButton::clicked, this, [this] { btEmitirClick(); });
    connect(btFechar, &QPushButton::clicked, this, &QDialog::reject);
    resize(900, 520);
}

QString JanelaEmissaoCartas::cartaEscolhida() const
{
    return cbCartas->currentIndex() < 0 ? QString() : cbCartas->currentData().toString();
}

// FormShow can't be called from the constructor, where a virtual call wouldn't reach the derived
// class. The flag keeps later show events from reloading the list.
void JanelaEmissaoCartas::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    if (!m_mostrada) {
        m_mostrada = true;
        FormShow();
    }
}

TfrmEmCobrancaCred::TfrmEmCobrancaCred(QWidget *parent)
    : TfrmEmCobrancaCred(dmDados->BDCorvantel, dmDados->caixa(), parent)
{
}

TfrmEmCobrancaCred::TfrmEmCobrancaCred(fb::Conexao &conexao, QString caixa, QWidget *parent)
    : JanelaEmissaoCartas(conexao, std::move(caixa), QStringLiteral("frmEmCobrancaCred"),
                          {{QStringLiteral("NOME"), QStringLiteral("NOME"), 260, {}},
                           {QStringLiteral("ENDERECO"), QStringLiteral("ENDEREÇO"), 260, {}},
                           {QStringLiteral("MVENC"), QStringLiteral("VENCIMENTO"), 90, {}},
                           {QStringLiteral("ATRASADO"), QStringLiteral("ATRASADO"), 90, QStringLiteral("#,##0.00")},
                           {QStringLiteral("TOTAL"), QStringLiteral("TOTAL"), 90, QStringLiteral("#,##0.00")}},
                          parent)
{
}

// Takes no parameters: which customers appear depends on the collection list filled beforehand.
void TfrmEmCobrancaCred::FormShow()
{
    qrPadrao->abrir(m_conexao, QStringLiteral("select * from pc_cobranca\norder by nome"));
}

// Only the letter's code is passed, not the grid's rows or selection, so selecting a customer
// doesn't narrow the letters.
void TfrmEmCobrancaCred::btEmitirClick()
{
    try {
        TfrmRelCartaCobranca carta(m_conexao, m_caixa);
        carta.escolherCarta(cartaEscolhida());
        carta.visualizar();
    } catch (const std::exception &e) {
        avisarErro(QStringLiteral("Não foi possível emitir as cobranças"), e);
    }
}
