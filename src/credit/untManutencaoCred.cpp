/*
 * Shows one customer's paid instalments within a period and reverses the payment of the selected
 * one. The customer code and the two dates live in m_cliente, m_di and m_df. Whatever changes them
 * goes on to abrirLista, and a new customer also to abrirCliente, so the list follows these
 * members and not the text in the fields. The first show runs FormShow, which asks for a customer
 * before anything is listed. A reversal passes an authorisation and a question, hands the row as
 * it was read to estornarManutencao, and then reads customer and list again.
 */
#include "credit/untManutencaoCred.h"

#include "credit/GradeCobranca.h"
#include "platform/Ambiente.h"
#include "shell/Controles.h"
#include "shell/untGradientGauge.h"
#include "shell/GradeSombreada.h"
#include "shell/regras/Usuarios.h"
#include "shell/untAppException.h"
#include "shell/untAutoriza.h"
#include "shell/untDados.h"
#include "shell/untPesCli.h"
#include "shell/untRotinas.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Read by abrirCliente for a single code; a code without a row leaves the customer fields blank.
const QString SqlCliente = QStringLiteral("SELECT COD, NOME, ENDERECO from tbclientes\nWHERE COD = :CLI\nORDER BY NOME");

// Each entry gives the field, the title, the width and the number format. Field and title differ
// in places: VALORPRINCIPAL appears as "VALOR", while the field VALOR appears as "RESTANTE". Code
// that reads a cell must go by the field name.
std::vector<ColunaLista> colunasManutencao()
{
    return {
        {QStringLiteral("COD"), QStringLiteral("No. DOC"), 75, {}},
        {QStringLiteral("DOCUMENTO"), QStringLiteral("TIPO"), 80, {}},
        {QStringLiteral("DATA"), QStringLiteral("DATA"), 80, {}},
        {QStringLiteral("VENCIMENTO"), QStringLiteral("VENCIMENTO"), 80, {}},
        {QStringLiteral("DATAPAGAMENTO"), QStringLiteral("PAGAMENTO"), 80, {}},
        {QStringLiteral("ATRAZO"), QStringLiteral("ATRASO"), 70, QStringLiteral("000 Dias")},
        {QStringLiteral("VALORPRINCIPAL"), QStringLiteral("VALOR"), 80, QStringLiteral("R$ #,##0.00")},
        {QStringLiteral("VALOR"), QStringLiteral("RESTANTE"), 80, QStringLiteral("#,##0.00")},
        {QStringLiteral("VALJUROS"), QStringLiteral("JUROS"), 70, QStringLiteral("#,##0.00")},
        {QStringLiteral("DESCONTO"), QStringLiteral("DESCONTO"), 70, QStringLiteral("#,##0.00")},
        {QStringLiteral("VALORPAGO"), QStringLiteral("VALOR PAGO"), 80, QStringLiteral("#,##0.00")},
    };
}

// Gives no date for a blank mask, whose text is only "//", or for a day that does not exist, such
// as 31/02. btAplicarClick relies on this to tell a bad entry from a usable one.
std::optional<QDate> lerData(const QLineEdit *e)
{
    const QDate d = QDate::fromString(e->text().trimmed(), QStringLiteral("dd/MM/yyyy"));
    return d.isValid() ? std::optional(d) : std::nullopt;
}

} // namespace

// Takes connection, cash box and user from the application's globals, so dmDados must exist before
// this constructor is used.
TfrmManutencaoCred::TfrmManutencaoCred(QWidget *parent)
    : TfrmManutencaoCred(dmDados->BDCorvantel, dmDados->caixa(), CodUsuario, parent)
{
}

// The connection is kept by reference and must outlive the window.
TfrmManutencaoCred::TfrmManutencaoCred(fb::Conexao &conexao, QString caixa, QString usuario, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint),
      m_conexao(conexao), m_caixa(std::move(caixa)), m_usuario(std::move(usuario))
{
    setObjectName(QStringLiteral("frmManutencaoCred"));
    setWindowTitle(QStringLiteral("Corvantel - Manutenção de Crediário"));
    QFont f(QStringLiteral("Verdana"));
    f.setPixelSize(12);
    setFont(f);
    const QColor azul(0, 0, 255), marinho(0, 0, 128);

    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(8, 8, 8, 8);
    v->addWidget(criarTitulo(this, QStringLiteral("Informações do Cliente"), azul, marinho, 22, 13));
    auto *gc = new QGridLayout;
    edCod = campoDeFormulario(this, false);
    edCod->setFixedWidth(100);
    edNome = campoDeFormulario(this, false);
    edEndereco = campoDeFormulario(this, false);
    btPesquisar = new QPushButton(QStringLiteral("..."), this);
    btPesquisar->setObjectName(QStringLiteral("btPesquisar"));
    // Clicking the button leaves the keyboard focus in the field where it was.
    btPesquisar->setFocusPolicy(Qt::NoFocus);
    auto *lbCliente = new QLabel(QStringLiteral("Cliente - F3"), this);
    lbCliente->setObjectName(QStringLiteral("lbCliente"));
    lbCliente->setCursor(Qt::PointingHandCursor);
    // A QLabel has no clicked signal, so eventFilter picks up the mouse release and treats it as
    // F3.
    lbCliente->installEventFilter(this);
    gc->addWidget(lbCliente, 0, 0);
    gc->addWidget(edCod, 0, 1);
    gc->addWidget(btPesquisar, 0, 2);
    gc->addWidget(edNome, 0, 3);
    gc->addWidget(new QLabel(QStringLiteral("Endereço"), this), 1, 0);
    gc->addWidget(edEndereco, 1, 1, 1, 3);
    gc->setColumnStretch(3, 1);
    v->addLayout(gc);

    v->addWidget(criarTitulo(this, QStringLiteral("Período"), azul, marinho, 22, 13));
    auto *hp = new QHBoxLayout;
    auto data = [this](const char *nome) {
        auto *e = campoDeFormulario(this, true);
        e->setObjectName(QString::fromLatin1(nome));
        e->setInputMask(QStringLiteral("99/99/9999"));
        e->setFixedWidth(100);
        return e;
    };
    Di = data("Di");
    Df = data("Df");
    auto *lDi = new QLabel(QStringLiteral("&De"), this);
    lDi->setBuddy(Di);
    auto *lDf = new QLabel(QStringLiteral("A&té"), this);
    lDf->setBuddy(Df);
    btAplicar = new QPushButton(QStringLiteral("&Aplicar"), this);
    // Keeps QDialog from choosing this button as its automatic default, which Enter in a date
    // field would press.
    btAplicar->setAutoDefault(false);
    hp->addWidget(lDi);
    hp->addWidget(Di);
    hp->addWidget(lDf);
    hp->addWidget(Df);
    hp->addWidget(btAplicar);
    hp->addStretch(1);
    v->addLayout(hp);

    v->addWidget(criarTitulo(this, QStringLiteral("Detalhes da conta"), azul, marinho, 22, 13));
    qrContas = new ModeloColunas(colunasManutencao(), this);
    DBGrid1 = criarGradeColunas(this, qrContas);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    ordenacao = new OrdenacaoPorTitulo(DBGrid1, qrContas);
    v->addWidget(DBGrid1, 1);

    auto *hb = new QHBoxLayout;
    btRecebe = new QPushButton(QStringLiteral("&Estornar [F6]"), this);
    btRecebe->setObjectName(QStringLiteral("btRecebe"));
    btCancela = new QPushButton(QStringLiteral("&Fechar [ESC]"), this);
    btCancela->setObjectName(QStringLiteral("btCancela"));
    // As with btAplicar, neither may become the automatic default: a stray Enter would start a
    // reversal or close the window.
    for (QPushButton *b : {btRecebe, btCancela})
        b->setAutoDefault(false);
    hb->addStretch(1);
    hb->addWidget(btRecebe);
    hb->addWidget(btCancela);
    v->addLayout(hb);

    connect(btPesquisar, &QPushButton::clicked, this, &TfrmManutencaoCred::escolherCliente);
    connect(btAplicar, &QPushButton::clicked, this, &TfrmManutencaoCred::btAplicarClick);
    connect(btRecebe, &QPushButton::clicked, this, &TfrmManutencaoCred::btRecebeClick);
    connect(btCancela, &QPushButton::clicked, this, &QDialog::reject);
    resize(1000, 560);
}

// Qt sends a show event each time the window is shown again, but the pick list may open only once.
// The flag is set before FormShow because the pick list runs its own event loop, during which
// another show event could arrive.
void TfrmManutencaoCred::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    if (!m_mostrada) {
        m_mostrada = true;
        FormShow();
    }
}

// A cancelled pick list leaves m_cliente empty; the window then opens with blank customer fields
// and a closed list, and F3 can still choose somebody.
void TfrmManutencaoCred::FormShow()
{
    if (const EscolhaPesquisa escolha = PesquisarCliente())
        m_cliente = escolha->value(QStringLiteral("COD")).toString().trimmed();
    m_df = Ambiente::hoje();
    // Thirty days back from today: on 31/03 the period starts at 01/03.
    m_di = m_df.addDays(-30);
    Di->setText(m_di.toString(QStringLiteral("dd/MM/yyyy")));
    Df->setText(m_df.toString(QStringLiteral("dd/MM/yyyy")));
    abrirCliente();
    abrirLista();
}

// The fields are cleared first, so no path leaves the former customer's name beside another code.
// The reading has its own read transaction, whose cursor is closed before the commit.
void TfrmManutencaoCred::abrirCliente()
{
    edCod->clear();
    edNome->clear();
    edEndereco->clear();
    if (m_cliente.isEmpty())
        return;
    fb::Transacao t(m_conexao, fb::OpcoesTransacao::leitura());
    fb::Comando c(t, SqlCliente);
    c.definir(QStringLiteral("CLI"), m_cliente);
    if (c.executarUmaLinha()) {
        edCod->setText(c[QStringLiteral("COD")].texto());
        edNome->setText(c[QStringLiteral("NOME")].texto());
        edEndereco->setText(c[QStringLiteral("ENDERECO")].texto());
    }
    c.fecharCursor();
    t.commit();
}

// Without a customer the list is closed, which btRecebeClick takes as nothing to reverse. Errors
// of the query are left to the caller; btAplicarClick catches them.
void TfrmManutencaoCred::abrirLista()
{
    if (m_cliente.isEmpty()) {
        qrContas->fechar();
        return;
    }
    // The sort chosen by a title stays.
    const QString sql = qrContas->aberto() ? qrContas->sql() : QString::fromLatin1(kSqlManutencao);
    qrContas->abrir(m_conexao, sql,
                    {{QStringLiteral("COD"), m_cliente}, {QStringLiteral("DI"), m_di}, {QStringLiteral("DF"), m_df}});
    qrContas->buscarTudo();
}

// Cancelling the pick list keeps the present customer and list. The new customer is listed for the
// last applied period, even when other dates have been typed since without "&Aplicar".
void TfrmManutencaoCred::escolherCliente()
{
    const EscolhaPesquisa escolha = PesquisarCliente();
    if (!escolha)
        return;
    m_cliente = escolha->value(QStringLiteral("COD")).toString().trimmed();
    abrirCliente();
    abrirLista();
}

void TfrmManutencaoCred::btAplicarClick()
{
    // Closed before the dates are checked, so a refused date does not leave rows of the former
    // period under it.
    qrContas->fechar();
    const auto di = lerData(Di), df = lerData(Df);
    if (!di || !df) {
        MostrarMensagem(QStringLiteral("Atenção"), {}, QStringLiteral("Datas Inválidas"));
        Di->setFocus();
        return;
    }
    // Both members change only after both dates have parsed; a bad entry leaves the former period
    // whole for later reloads.
    m_di = *di;
    m_df = *df;
    try {
        abrirLista();
    } catch (const std::exception &e) {
        // The cause goes to the log, the list is closed and the user is sent back to the first
        // date.
        registrarNoLog(e);
        qrContas->fechar();
        MostrarMensagem(QStringLiteral("Atenção"), {}, QStringLiteral("Datas Inválidas"));
        Di->setFocus();
    }
}

void TfrmManutencaoCred::btRecebeClick()
{
    if (!qrContas->aberto() || qrContas->rowCount() == 0)
        return;
    const QModelIndex atual = DBGrid1->currentIndex();
    // With no current cell the first row is taken.
    const int linha = atual.isValid() ? atual.row() : 0;
    // The authorisation comes before the question, and a refusal at either step ends here with
    // nothing written.
    if (!autorizarEstorno(QStringLiteral("Estornar conta recebida")))
        return;
    if (MostrarMensagem(QStringLiteral("Confirma o estorno da conta?"), {}, {}, TipoMensagem::Pergunta, BotaoPadrao::Sim)
        != mrSim)
        return;
    // The row as the list read it: the reversal writes only when the database still holds it.
    const ParcelaPaga lida = parcelaDaLinha([this, linha](const QString &c) { return qrContas->valor(linha, c); });
    ResultadoEstornoParcela r;
    try {
        r = estornarManutencao(m_conexao, lida, edNome->text().trimmed(), m_caixa, m_usuario);
    } catch (const std::exception &e) {
        avisarErro(QStringLiteral("Não foi possível estornar a conta"), e);
        // After an exception the list stays as it was, with the same row available for another
        // try.
        return;
    }
    // A result other than Estornada is explained to the user. The reload below runs in both cases,
    // so a row changed elsewhere is shown as it is now.
    if (r != ResultadoEstornoParcela::Estornada)
        MostrarMensagem(mensagemEstorno(r), {}, {}, TipoMensagem::Informacao);
    abrirCliente();
    abrirLista();
}

void TfrmManutencaoCred::keyPressEvent(QKeyEvent *e)
{
    switch (e->key()) {
    case Qt::Key_F3: escolherCliente(); return;
    // Goes through the button, so F6 does nothing while btRecebe is disabled.
    case Qt::Key_F6: btRecebe->click(); return;
    default: break;
    }
    // Other keys go to QDialog, whose Esc rejects the window as btCancela does.
    QDialog::keyPressEvent(e);
}

bool TfrmManutencaoCred::eventFilter(QObject *objeto, QEvent *evento)
{
    if (objeto->objectName() == QLatin1String("lbCliente") && evento->type() == QEvent::MouseButtonRelease) {
        escolherCliente();
        // The release is consumed here; other events and objects take the normal path.
        return true;
    }
    return QDialog::eventFilter(objeto, evento);
}
