/*
 * Registers the cheques received from customers on top of the shared TfrmCadastroBase form, to
 * which the constructor binds one edit per column. The customer's name is not part of the cheque's
 * row, so it is looked up from the code when a row is shown and when the customer field is left
 * during an edit. The form's state decides what the customer search is for: during an edit it
 * fills in the cheque's customer, while browsing F3 uses it to go to a cheque of the chosen
 * customer. Validation looks at the types of the row's values, not at the text in the fields.
 */
#include "finance/untCadChequesR.h"

#include "finance/regras/ChequesRecebidos.h"
#include "credit/regras/LancamentoParcelas.h"
#include "masterdata/LigacoesCadastro.h"
#include "shell/Controles.h"
#include "shell/untAppException.h"
#include "shell/untPesCli.h"
#include "shell/untPesquisa.h"
#include "shell/untRotinas.h"

#include <QFocusEvent>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QString Cliente = QStringLiteral("CLIENTE");

// Accepts a missing date or a real QDate. A value of another type, such as a string, is no date.
bool eData(const QVariant &v) { return v.isNull() || !v.isValid() || v.typeId() == QMetaType::QDate; }

} // namespace

TfrmCadChequesR::TfrmCadChequesR(fb::Conexao &conexao, QWidget *parent)
    : TfrmCadastroBase(QStringLiteral("Corvantel - Cadastro de Cheques recebidos"), tabelaChequesRecebidos(), conexao,
                       parent)
{
    setObjectName(QStringLiteral("frmCadChequesR"));
    definirTitulo(QStringLiteral("Cadastro de Cheques recebidos"));
    auto *v = new QVBoxLayout(pnCampos);
    v->setContentsMargins(6, 4, 6, 4);
    QGridLayout *g = criarPainel(v, QStringLiteral("Dados do Cheque"));

    edCod = ligarChave();
    edCliente = ligarTexto(Cliente, 8);
    // Not bound to a column, so it takes no part in the row; mostrarNomeCliente and sairCliente
    // fill it.
    edNomeCliente = campoDeFormulario(pnCampos, false);
    edNomeCliente->setObjectName(QStringLiteral("edNomeCliente"));
    // The account holder's name is kept in the column CONTROLE.
    edTitular = ligarTexto(QStringLiteral("CONTROLE"), 20);
    // Makes a date edit bound to the given column and named after it, so edVencimento has the
    // object name "edBOMPARA".
    auto data = [this](const QString &coluna) {
        auto *e = new QLineEdit(pnCampos);
        e->setObjectName(QStringLiteral("ed") + coluna);
        ligar(std::make_unique<LigacaoData>(coluna, e));
        // In a Qt mask 9 requires a digit and 0 merely permits one, so day and month need both
        // digits while the year may be shorter. Blanks show as underscores.
        e->setInputMask(QStringLiteral("!99/99/0000;_"));
        return e;
    };
    edEmissao = data(QStringLiteral("DATA"));
    edVencimento = data(QStringLiteral("BOMPARA"));
    edBanco = ligarTexto(QStringLiteral("BANCO"), 8);
    edAgencia = ligarTexto(QStringLiteral("AGENCIA"), 10);
    edConta = ligarTexto(QStringLiteral("CONTA"), 10);
    edNumero = ligarTexto(QStringLiteral("CHEQUE"), 10);
    edValor = new QLineEdit(pnCampos);
    edValor->setObjectName(QStringLiteral("edVALOR"));
    ligar(std::make_unique<LigacaoDecimal>(QStringLiteral("VALOR"), edValor, 2));

    rotular(g, 0, 0, QStringLiteral("Cod:"), edCod);
    rotular(g, 0, 1, QStringLiteral("Cliente:"), edCliente);
    rotular(g, 0, 2, QString(), edNomeCliente, 2);
    rotular(g, 1, 0, QStringLiteral("Titular:"), edTitular, 2);
    rotular(g, 1, 2, QStringLiteral("Emissão:"), edEmissao);
    rotular(g, 1, 3, QStringLiteral("Vencimento:"), edVencimento);
    rotular(g, 2, 0, QStringLiteral("Banco:"), edBanco);
    rotular(g, 2, 1, QStringLiteral("Agência:"), edAgencia);
    rotular(g, 2, 2, QStringLiteral("Conta:"), edConta);
    rotular(g, 2, 3, QStringLiteral("Número:"), edNumero);
    rotular(g, 3, 0, QStringLiteral("Valor:"), edValor);
    for (int c = 0; c < 4; ++c)
        g->setColumnStretch(c, 1);
    v->addStretch(1);

    dica(edCliente, QStringLiteral("Código do cliente de quem foi recebido o cheque"));
    dica(edTitular, QStringLiteral("Nome do titular da conta"));
    dica(edEmissao, QStringLiteral("Data de emissão do cheque"));
    dica(edVencimento, QStringLiteral("Data de vencimento do cheque"));
    dica(edBanco, QStringLiteral("Número do banco"));
    dica(edAgencia, QStringLiteral("Número da agência"));
    dica(edConta, QStringLiteral("Número da conta"));
    dica(edNumero, QStringLiteral("Número do cheque"));
    dica(edValor, QStringLiteral("Valor do cheque"));

    definirPrimeiroCampo(edCliente);
    listarTeclas(sbTeclas, {QStringLiteral("F2 - NOVO"), QStringLiteral("F3 - PESQ"), QStringLiteral("F5 - ALTERAR"),
                            QStringLiteral("F6 - EXCLUIR"), QStringLiteral("F10 - GRAVAR"),
                            QStringLiteral("ESC - FECHAR / CANCELAR")});
    // Novo and Alterar begin at the cheque's number.
    for (QPushButton *b : {btNovo, btAlterar})
        connect(b, &QPushButton::clicked, this, [this] {
            // The state is tested because a click need not have led into an edit. The zero timer
            // sets the focus once the click has been fully handled, so that it prevails over a
            // focus set meanwhile, and it is dropped if the field is destroyed first.
            if (estado() != EstadoCadastro::Navegando)
                QTimer::singleShot(0, edNumero, [this] { edNumero->setFocus(Qt::OtherFocusReason); });
        });
    connect(btCancelar, &QPushButton::clicked, this, [this] {
        // The focus moves only if the form is back to browsing; an edit still under way keeps its
        // field.
        if (estado() == EstadoCadastro::Navegando)
            edCliente->setFocus(Qt::OtherFocusReason);
    });
    // One key for two buttons: it cancels when there is something to cancel, otherwise it closes,
    // and it does nothing if both are disabled.
    definirTecla(Qt::Key_Escape, [this] {
        if (btCancelar->isEnabled())
            btCancelar->click();
        else if (btFechar->isEnabled())
            btFechar->click();
    });
    definirTecla(Qt::Key_F3, [this] {
        // Ignored during an edit, since the search moves the form to another cheque.
        if (estado() == EstadoCadastro::Navegando)
            pesquisarCliente();
    });
    edCliente->installEventFilter(this);
}

// Reports the first failure, in the order customer, issue date, due date, value. Only the customer
// is required: a row with a customer but no dates and no value passes.
std::optional<FalhaCadastro> TfrmCadChequesR::validar(const QVariantHash &linha) const
{
    if (vazio(linha.value(Cliente)))
        return FalhaCadastro{Cliente, QStringLiteral("Informe o nome do Solicitante"), {}};
    for (const QString &coluna : {QStringLiteral("DATA"), QStringLiteral("BOMPARA")})
        if (!eData(linha.value(coluna)))
            return FalhaCadastro{coluna, QStringLiteral("Não é uma data válida"), {}};
    const QVariant valor = linha.value(QStringLiteral("VALOR"));
    // A value that is present must be a Decimal; the amount itself is not judged, so zero passes.
    if (!valor.isNull() && valor.isValid() && valor.metaType() != QMetaType::fromType<Decimal>())
        return FalhaCadastro{QStringLiteral("VALOR"), QStringLiteral("Valor inválido"),
                             QStringLiteral("Informe o valor do cheque")};
    return std::nullopt;
}

void TfrmCadChequesR::valoresPadrao(QVariantHash &linha)
{
    linha.insert(QStringLiteral("DESCONTADO"), QStringLiteral("N")); // a new cheque is in hand
}

// The name has to follow the row, or the previous cheque's customer would stay on screen.
void TfrmCadChequesR::linhaMostrada() { mostrarNomeCliente(); }

void TfrmCadChequesR::mostrarNomeCliente()
{
    const QString cod = edCliente->text().trimmed();
    try {
        // An empty code skips the query, and a code without a customer shows a blank name.
        edNomeCliente->setText(cod.isEmpty() ? QString() : nomeCliente(m_conexao, cod).value_or(QString()));
    } catch (const std::exception &e) {
        // A failed lookup is only logged and the name left blank, so browsing is not interrupted
        // by a message over a display field.
        registrarNoLog(e);
        edNomeCliente->clear();
    }
}

// Completes the customer when the field is left during an edit: a known code gets its name, an
// unknown one opens the search.
void TfrmCadChequesR::sairCliente()
{
    if (estado() == EstadoCadastro::Navegando)
        return;
    const QString digitado = edCliente->text().trimmed();
    if (digitado.isEmpty()) {
        edNomeCliente->clear();
        return;
    }
    try {
        const QString cod = codigoOitoDigitos(digitado);
        // The converted code is stored before the lookup, so it remains, with a blank name, if the
        // search that follows is closed without a choice.
        definirValor(Cliente, cod);
        if (const auto nome = nomeCliente(m_conexao, cod)) {
            edNomeCliente->setText(*nome);
            return;
        }
        edNomeCliente->clear();
        const EscolhaPesquisa escolha = PesquisarCliente();
        if (!escolha)
            return;
        definirValor(Cliente, escolha->value(QStringLiteral("COD")).toString().trimmed());
        edNomeCliente->setText(escolha->value(QStringLiteral("NOME")).toString().trimmed());
        // After a choice the focus returns to the customer field. This is deferred because the
        // focus is still moving away from the field while this code runs.
        QTimer::singleShot(0, edCliente, [this] { edCliente->setFocus(Qt::OtherFocusReason); });
    } catch (const std::exception &e) {
        avisarErro(QStringLiteral("Erro ao localizar o cliente"), e);
    }
}

void TfrmCadChequesR::pesquisarCliente()
{
    try {
        const EscolhaPesquisa escolha = PesquisarCliente();
        if (!escolha)
            return;
        const auto cod = primeiroChequeDoCliente(m_conexao, escolha->value(QStringLiteral("COD")).toString().trimmed());
        // A customer without cheques and a cheque the form cannot go to give the same message. The
        // test of cod comes first because an empty optional must not be dereferenced.
        if (!cod || !localizar(*cod))
            MostrarMensagem(QStringLiteral("Nenhum cheque deste cliente"));
    } catch (const std::exception &e) {
        avisarErro(QStringLiteral("Erro ao pesquisar o cliente"), e);
    }
}

bool TfrmCadChequesR::eventFilter(QObject *objeto, QEvent *evento)
{
    // The event is still passed on afterwards, so the lookup does not stop the focus change
    // itself. This is reached for edCliente because the constructor installed the filter on it.
    if (objeto == edCliente && saiuDoCampo(evento, btCancelar))
        sairCliente();
    return TfrmCadastroBase::eventFilter(objeto, evento);
}
