/*
 * Builds the statement window and runs its buttons. Leaving the customer field leads to Edit1Exit,
 * which settles the code, fills in the name fields and loads the grid through abrirExtrato; the
 * dates, F5 and a finished reversal lead back to that same load. m_cliente is the code the grid,
 * the prints and the receipts work with, and it can differ from the text being typed in Edit1. The
 * receipt buttons start from the selected grid line, look up the receipt behind its document
 * number, then reopen, mail or reverse it. Database work mostly runs inside protegido, which turns
 * an exception into a message.
 */
#include "credit/untExtratoCC.h"

#include "credit/GradeConsulta.h"
#include "credit/ImprimirRecibo.h"
#include "credit/regras/HistoricoCliente.h"
#include "credit/DetalheVenda.h"
#include "credit/regras/RecebimentoParcela.h"
#include "credit/regras/Recibos.h"
#include "credit/regras/RecibosExtrato.h"
#include "credit/untMeioPagamento.h"
#include "credit/untRelRecibo.h"
#include "credit/untRelReciboParcial.h"
#include "platform/FormatoBR.h"
#include "shell/regras/Usuarios.h"
#include "credit/untRelExtratoCC.h"
#include "platform/Ambiente.h"
#include "platform/ExecutarShell.h"
#include "platform/ModeloConsulta.h"
#include "shell/Controles.h"
#include "shell/JanelaSemBorda.h"
#include "shell/untAppException.h"
#include "shell/untAutoriza.h"
#include "shell/untDados.h"
#include "shell/untMenu.h"
#include "shell/untPesCli.h"
#include "shell/untPesquisa.h"
#include "shell/untRotinas.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// A receipt's PDF on the desktop's viewer; with none to start, the user is told where the file is.
void abrirPdf(const QString &arquivo)
{
    // The callback gets the path back only when no viewer could be started, so the user can still
    // open the file by hand.
    ExecutarShell::abrirDocumento(arquivo, [](const QString &caminho) {
        MostrarMensagem(QStringLiteral("Nenhum programa para abrir o PDF pôde ser iniciado"),
                        QStringLiteral("O arquivo está em:"), QDir::toNativeSeparators(caminho));
    });
}

const QString SqlTitular = QStringLiteral("SELECT NOME, APELIDO, ENDERECO FROM TBCLIENTES WHERE COD = :COD");

// The balances in bold; a rest in bold and red.
constexpr ColunaListada ColunasExtrato[] = {
    {"DATA", "DATA", 85},   {"HISTORICO", "HISTORICO", 250}, {"SALDOA", "SALDO ANT.", 90},
    {"VALOR", "VALOR", 90}, {"TIPO", "TIPO", 75},            {"SALDOM", "SALDO DEVEDOR", 100},
};

// Adds the statement's highlighting to the money model. A view asks for font and colour in
// separate calls, so a rest line passes through both branches of data() and comes out bold and
// red, while other highlighted lines are only bold.
class ModeloExtrato : public ModeloDinheiro {
public:
    explicit ModeloExtrato(QObject *parent)
        : ModeloDinheiro({QStringLiteral("SALDOA"), QStringLiteral("VALOR"), QStringLiteral("SALDOM")}, parent)
    {
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (index.isValid() && role == Qt::FontRole) {
            // An empty QVariant leaves the view's own font in place, so ordinary lines follow the
            // window's font.
            if (destaque(index.row()) == DestaqueExtrato::Nenhum)
                return {};
            QFont f;
            f.setBold(true);
            return f;
        }
        if (index.isValid() && role == Qt::ForegroundRole && destaque(index.row()) == DestaqueExtrato::Restante)
            return QColor(Qt::red);
        return ModeloDinheiro::data(index, role);
    }

    // The highlight is decided from the HISTORICO text of the row, not from a flag column.
    // Changing the wording that the statement query puts there can therefore change which lines
    // stand out.
    DestaqueExtrato destaque(int linha) const
    {
        return destaqueExtrato(valor(linha, QStringLiteral("HISTORICO")).toString());
    }
};

QDateEdit *novaData(QWidget *pai)
{
    auto *d = new QDateEdit(pai);
    d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    d->setCalendarPopup(true);
    return d;
}

} // namespace

// Shared by every window of this class, since it is static. Replacing it redirects the text
// statement without touching imprimirextrato, which is its only caller here.
std::function<void(const ImpressoraTexto &)> TfrmExtratoCC::enviarTexto = [](const ImpressoraTexto &p) {
    p.enviarParaFila();
};

// Without a data module the cash box is an empty string instead of a null dereference; the other
// constructor does the rest.
TfrmExtratoCC::TfrmExtratoCC(fb::Conexao &conexao, QWidget *parent)
    : TfrmExtratoCC(conexao, dmDados ? dmDados->caixa() : QString(), parent)
{
}

TfrmExtratoCC::TfrmExtratoCC(fb::Conexao &conexao, QString caixa, QWidget *parent)
    : QDialog(parent ? parent : janelaPrincipal(),
              Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint),
      m_conexao(conexao), m_caixa(std::move(caixa))
{
    setObjectName(QStringLiteral("frmExtratoCC"));
    setWindowTitle(QStringLiteral("Histórico de Movimentação do Crediário"));
    QFont f(QStringLiteral("Verdana"));
    f.setPixelSize(12);
    setFont(f);
    resize(860, 580);

    auto *layout = new QVBoxLayout(this);
    auto *g = new QGridLayout;
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setMaxLength(8);
    Edit1->setFixedWidth(100);
    auto *lbCliente = new QLabel(QStringLiteral("&Cliente:"), this);
    lbCliente->setBuddy(Edit1);
    dtIni = novaData(this);
    dtFim = novaData(this);
    auto *lbDe = new QLabel(QStringLiteral("&De"), this);
    lbDe->setBuddy(dtIni);
    edNome = campoDeFormulario(this, false);
    edApelido = campoDeFormulario(this, false);
    edEndereco = campoDeFormulario(this, false);
    g->addWidget(lbCliente, 0, 0);
    g->addWidget(Edit1, 0, 1);
    g->addWidget(edNome, 0, 2, 1, 3);
    g->addWidget(lbDe, 1, 0);
    auto *lPeriodo = new QHBoxLayout;
    lPeriodo->addWidget(dtIni);
    lPeriodo->addWidget(new QLabel(QStringLiteral("a"), this));
    lPeriodo->addWidget(dtFim);
    g->addLayout(lPeriodo, 1, 1, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Apelido:"), this), 1, 3);
    g->addWidget(edApelido, 1, 4);
    g->addWidget(new QLabel(QStringLiteral("End.:"), this), 2, 3);
    g->addWidget(edEndereco, 2, 4);
    g->setColumnStretch(4, 1);
    layout->addLayout(g);

    auto *modelo = new ModeloExtrato(this);
    qrExtrato = modelo;
    RxDBGrid1 = criarGradeConsulta(this, modelo, ColunasExtrato, corDeWindows(12576745));
    layout->addWidget(RxDBGrid1, 1);

    // Never shown to the user, yet it still carries state: showEvent sets it from the receipt
    // options of this cash box, and BitBtn2Click reads it to choose between text and page.
    ckCupom = new QCheckBox(QStringLiteral("Usar impressão em cupon"), this);
    ckCupom->setVisible(false);

    auto botao = [this](const char *texto) {
        auto *b = new QPushButton(QString::fromUtf8(texto), this);
        // Push buttons in a QDialog are auto-default unless told otherwise, and Enter in a field
        // would then click one of them.
        b->setAutoDefault(false);
        return b;
    };
    BitBtn4 = botao("Detalhes...");
    BitBtn2 = botao("&Imprimir histórico");
    btReimprimir = botao("Reimpressão de Recibo");
    btEmail = botao("Enviar recibo por e-mail");
    btEstornar = botao("Estornar recebimento");
    btAntigo = botao("Histórico Antigo [F12]");
    btFechar = botao("&Fechar");
    auto *l1 = new QHBoxLayout;
    for (QPushButton *b : {BitBtn4, BitBtn2, btAntigo})
        l1->addWidget(b);
    l1->addStretch(1);
    l1->addWidget(btFechar);
    auto *l2 = new QHBoxLayout;
    for (QPushButton *b : {btReimprimir, btEmail, btEstornar})
        l2->addWidget(b);
    l2->addStretch(1);
    layout->addLayout(l2);
    layout->addLayout(l1);

    connect(BitBtn4, &QPushButton::clicked, this, &TfrmExtratoCC::BitBtn4Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TfrmExtratoCC::BitBtn2Click);
    connect(btAntigo, &QPushButton::clicked, this, &TfrmExtratoCC::ExecutePrograma);
    connect(btFechar, &QPushButton::clicked, this, &QDialog::reject);
    connect(btReimprimir, &QPushButton::clicked, this, &TfrmExtratoCC::BitBtn5Click);
    connect(btEmail, &QPushButton::clicked, this, &TfrmExtratoCC::BitBtn7Click);
    connect(btEstornar, &QPushButton::clicked, this, &TfrmExtratoCC::BitBtn6Click);
    // Copied once at construction. A caller that wants another user on the reversal sets the field
    // after this and before the button is used.
    usuario = CodUsuario;
    // Stays null without a data module; the code that reads the archive checks for that and
    // carries on without it.
    if (dmDados)
        auxiliar = &dmDados->BDax;
    // editingFinished comes on Enter and on loss of focus, even with the date unchanged, so the
    // statement may be read again for the same period. Until a customer is loaded there is nothing
    // to read and the signal is ignored.
    for (QDateEdit *d : {dtIni, dtFim})
        connect(d, &QDateEdit::editingFinished, this, [this] {
            if (!m_cliente.isEmpty())
                protegido(QStringLiteral("Erro ao ler o extrato"), [this] { abrirExtrato(); });
        });
    // The filter is what makes leaving the code field load the statement; without it only F5 and
    // CodCliente would reach Edit1Exit.
    Edit1->installEventFilter(this);
    enterAvanca(this);

    // Sets the opening period, counted back from today: with 160 days, a window opened on 8 June
    // 2024 starts at 31 December 2023. No load follows from this, because setDate does not emit
    // editingFinished and m_cliente is still empty.
    const QDate hoje = Ambiente::hoje();
    dtIni->setDate(hoje.addDays(-Extrato::DiasExtrato));
    dtFim->setDate(hoje);
}

TfrmExtratoCC::~TfrmExtratoCC() = default;

// Runs the action and shows any std::exception under the given title. The exception ends there, so
// the caller continues after the call as if nothing had happened; state that must be restored
// belongs after the call, not inside the action.
void TfrmExtratoCC::protegido(const QString &titulo, const std::function<void()> &acao)
{
    try {
        acao();
    } catch (const std::exception &e) {
        avisarErro(titulo, e);
    }
}

// Qt calls this each time the window is shown, but the options and the initial customer are
// handled only the first time. The flag is set before the read, so a failed read is reported once
// and not repeated on the next show.
void TfrmExtratoCC::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    if (m_mostrada)
        return;
    m_mostrada = true;
    protegido(QStringLiteral("Erro ao abrir o extrato"), [this] {
        fb::Transacao t(m_conexao, fb::OpcoesTransacao::leitura());
        ckCupom->setChecked(lerOpcoesRecibo(t, m_caixa).extratoCupom);
        t.commit();
    });
    // A customer given by the caller takes the same path as a typed one, including the search when
    // the code does not exist. CodCliente must be set before the window is first shown.
    if (!CodCliente.trimmed().isEmpty()) {
        Edit1->setText(CodCliente.trimmed());
        Edit1Exit();
    }
}

// Loads the grid for m_cliente and the dates now in the two fields. It lets database errors
// through, so callers wrap it in protegido.
void TfrmExtratoCC::abrirExtrato()
{
    qrExtrato->abrir(m_conexao, Extrato::SqlJanela, Extrato::parametros(m_cliente, dtIni->date(), dtFim->date()));
}

// Turns the typed code into the current customer and loads the statement. An empty field changes
// nothing: the customer already loaded stays.
void TfrmExtratoCC::Edit1Exit()
{
    // The search window and error messages take the focus while this method is still running,
    // which can bring another FocusOut from Edit1. The flag stops that second entry from starting
    // a nested lookup.
    if (m_conferindo)
        return;
    const QString texto = Edit1->text().trimmed();
    if (texto.isEmpty())
        return;
    m_conferindo = true;
    protegido(QStringLiteral("Erro ao ler o extrato"), [&] {
        const QString cod = codigoOitoDigitos(texto);
        Edit1->setText(cod);
        // Empty means no such customer, which is kept apart from a customer whose name fields are
        // blank.
        std::optional<std::array<QString, 3>> titular;
        {
            // The block ends the read transaction before the search window may open, so no
            // transaction stays open while the user is choosing.
            fb::Transacao t(m_conexao, fb::OpcoesTransacao::leitura());
            fb::Comando c(t, SqlTitular);
            c.definir(QStringLiteral("COD"), cod);
            if (c.executarUmaLinha())
                titular = std::array<QString, 3>{c.campo(0).texto(), c.campo(1).texto(), c.campo(2).texto()};
            t.commit();
        }
        // For an unknown code the user is offered the search. A choice replaces the code and stops
        // here; a cancelled search falls through, and the unknown code becomes the current
        // customer with blank name fields.
        if (!titular) {
            if (const EscolhaPesquisa escolha = PesquisarCliente()) {
                // The statement loads when the user leaves the code again.
                Edit1->setText(escolha->value(QStringLiteral("COD")).toString().trimmed());
                // Edit1 is in the middle of losing the focus at this point, so taking it back is
                // put off until the event loop runs again. With Edit1 as the context object, the
                // call is dropped if the field is destroyed first.
                QTimer::singleShot(0, Edit1, [this] {
                    Edit1->setFocus(Qt::OtherFocusReason);
                    Edit1->selectAll();
                });
                // Leaves only the lambda, so m_conferindo is still cleared below. m_cliente and
                // the grid keep what they held before.
                return;
            }
        }
        // Set before the load: if reading the statement fails, the customer is already current,
        // and changing a date tries again.
        m_cliente = cod;
        m_nome = titular ? (*titular)[0] : QString();
        edNome->setText(m_nome);
        edApelido->setText(titular ? (*titular)[1] : QString());
        edEndereco->setText(titular ? (*titular)[2] : QString());
        abrirExtrato();
    });
    // Has to stay outside the protected action. After an exception inside it, the field would
    // otherwise ignore every later exit.
    m_conferindo = false;
}

// Drops the rows and the current customer before looking the code up again, so a lookup that fails
// or is replaced by a search choice does not leave the old statement on display. With m_cliente
// empty, the date fields load nothing either.
void TfrmExtratoCC::Atualizar()
{
    if (Edit1->text().trimmed().isEmpty())
        return;
    qrExtrato->fechar();
    m_cliente.clear();
    Edit1Exit();
}

void TfrmExtratoCC::pesquisarCliente()
{
    const EscolhaPesquisa escolha = PesquisarCliente();
    if (!escolha)
        return;
    Edit1->setText(escolha->value(QStringLiteral("COD")).toString().trimmed());
    // Only the code is filled in here. The focus must be in Edit1, because it is leaving the field
    // that loads the statement.
    Edit1->setFocus(Qt::OtherFocusReason);
}

// Opens the sale behind the selected line. Only a line whose VENDA column is S, spaces aside, has
// one; its DOCUMENTO is the sale's key.
void TfrmExtratoCC::BitBtn4Click()
{
    const QModelIndex atual = RxDBGrid1->currentIndex();
    if (!atual.isValid() ||
        qrExtrato->valor(atual.row(), QStringLiteral("VENDA")).toString().trimmed() != QLatin1String("S")) {
        MostrarMensagem(QStringLiteral("Não é um movimento de venda"));
        return;
    }
    mostrarDetalheVenda(qrExtrato->valor(atual.row(), QStringLiteral("DOCUMENTO")).toString().trimmed());
}

void TfrmExtratoCC::BitBtn2Click()
{
    // Comes before the test below, which depends on how many rows the statement has.
    qrExtrato->buscarTudo();
    // A statement of up to three rows counts as having nothing to print; the fourth row is the
    // first that lets printing go on.
    if (m_cliente.isEmpty() || qrExtrato->rowCount() <= 3) {
        MostrarMensagem(QStringLiteral("Não existe informações a serem impressas"));
        return;
    }
    if (ckCupom->isChecked()) {
        imprimirextrato();
        return;
    }
    protegido(QStringLiteral("Erro ao imprimir o extrato"), [this] {
        // The report gets the customer and the period, not the grid's rows, so a date just changed
        // in the fields is the one printed.
        TfrmRelExtratoCC relatorio(m_conexao, m_caixa);
        relatorio.definirExtrato(m_cliente, m_nome, dtIni->date(), dtFim->date());
        relatorio.visualizar();
    });
}

// Reads the lines again with the same query as the grid and hands the finished text to
// enviarTexto. Sending is inside the protected action too, so a printer failure that throws is
// shown like a failed read.
void TfrmExtratoCC::imprimirextrato()
{
    protegido(QStringLiteral("Erro ao imprimir o extrato"), [this] {
        const CabecalhoExtrato cab = lerCabecalhoExtrato(m_conexao, m_caixa);
        const auto linhas = lerExtrato(m_conexao, Extrato::SqlJanela, m_cliente, dtIni->date(), dtFim->date());
        enviarTexto(extratoTexto(cab, m_nome, dtIni->date(), dtFim->date(), linhas, Ambiente::hoje()));
    });
}

// Passes the text of Edit1 as typed, not m_cliente, so it also works before a statement has been
// loaded.
void TfrmExtratoCC::ExecutePrograma()
{
    // An outside program: a missing one starts nothing and says nothing.
    ExecutarShell::executar(QStringLiteral("historico.Exe"), Edit1->text());
}

// Returns the selected line as a copy, or shows the caller's message and returns nothing when no
// line is selected or the line is a sale. The copy matters because the callers open other windows
// before using it. Passing this test does not prove a receipt exists; lerReciboExtrato settles
// that from the document number.
std::optional<TfrmExtratoCC::LinhaRecibo> TfrmExtratoCC::linhaDeRecibo(const QString &naoRecibo)
{
    const QModelIndex atual = RxDBGrid1->currentIndex();
    if (!atual.isValid() ||
        qrExtrato->valor(atual.row(), QStringLiteral("VENDA")).toString().trimmed() == QLatin1String("S")) {
        MostrarMensagem(naoRecibo);
        return std::nullopt;
    }
    LinhaRecibo l;
    l.data = qrExtrato->valor(atual.row(), QStringLiteral("DATA")).toDate();
    l.valor = qrExtrato->valor(atual.row(), QStringLiteral("VALOR")).value<Decimal>();
    l.documento = qrExtrato->valor(atual.row(), QStringLiteral("DOCUMENTO")).toString().trimmed();
    return l;
}

// Read from the database on each call, so a changed folder applies without reopening the window.
// Errors pass to the caller, and both callers are inside protegido.
QString TfrmExtratoCC::pastaRecibos()
{
    fb::Transacao t(m_conexao, fb::OpcoesTransacao::leitura());
    const QString pasta = lerOpcoesRecebimento(t).pastaRecibos;
    t.commit();
    return pasta;
}

// Any failure gives false, not only a missing copy: no archive connection, a file that cannot be
// written in full, or an exception, which goes to the log without a message. BitBtn5Click then
// tries its next source. True means the viewer has already been asked to open the file.
bool TfrmExtratoCC::RecuperarRecibo(const QString &nomePdf)
{
    try {
        if (!auxiliar)
            return false;
        const std::optional<QByteArray> pdf = reciboArquivado(*auxiliar, nomePdf);
        if (!pdf)
            return false;
        const QString arquivo = Ambiente::arquivoTrabalho(QStringLiteral("tpm_recibo.pdf"));
        // The working file has a fixed name and is overwritten each time. If it cannot be opened
        // for writing, for example because another program has it locked, the result is false.
        QFile f(arquivo);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(*pdf) != pdf->size())
            return false;
        // Closing flushes the buffered bytes, so the viewer finds the whole PDF.
        f.close();
        abrirPdf(arquivo);
        return true;
    } catch (const std::exception &e) {
        // The copy rebuilt from the receipt row serves instead.
        registrarNoLog(e);
        return false;
    }
}

// Rebuilds the receipt of a single instalment from its stored row and shows it as a second copy,
// dated with the day of the original line.
void TfrmExtratoCC::reciboSimples(const ReciboExtrato &r, const QDate &data)
{
    TfrmRelRecibo relatorio(m_conexao, m_caixa);
    {
        fb::Transacao t(m_conexao, fb::OpcoesTransacao::leitura());
        relatorio.opcoes = lerOpcoesRecibo(t, m_caixa);
        // The rate the instalment was paid with, not today's.
        const std::optional<Decimal> doPagamento = jurosDoPagamento(t, r);
        // Today's configured rate is used only when no rate is found for the payment itself.
        const Decimal jurosDiario = doPagamento ? *doPagamento : lerOpcoesRecebimento(t).jurosDiario;
        t.commit();
        relatorio.tb010 = tb010SegundaVia(r, data, jurosDiario);
    }
    // Follows tb010SegundaVia because that assignment replaces the whole record. The amount in
    // words is then taken from the same record, so the words and the figure agree.
    relatorio.tb010.CLIENTE = m_cliente;
    relatorio.extenso = valorPorExtenso(relatorio.tb010.VALORPAGO);
    relatorio.cliente = {m_cliente, m_nome};
    relatorio.segundaVia = true;
    relatorio.emitidoEm = data.toString(QStringLiteral("dd/MM/yyyy"));
    relatorio.tituloRecibo = QStringLiteral("Recibo - 2ª via");
    relatorio.visualizar();
}

// Counterpart of reciboSimples for a receipt marked multiplo. Its lines are read by the receipt's
// code, and the original date goes in the memo.
void TfrmExtratoCC::ReciboMultiplo(const ReciboExtrato &r, const QDate &data)
{
    TfrmRelReciboParcial relatorio(m_conexao, m_caixa);
    {
        fb::Transacao t(m_conexao, fb::OpcoesTransacao::leitura());
        relatorio.opcoes = lerOpcoesRecibo(t, m_caixa);
        t.commit();
    }
    relatorio.tb009 = tb009SegundaVia(r);
    relatorio.extenso = valorPorExtenso(relatorio.tb009.VLPAGO);
    relatorio.cliente = {m_cliente, m_nome};
    relatorio.linhas = linhasSegundaVia(m_conexao, r.cod);
    relatorio.tituloRecibo = QStringLiteral("Recibo - 2ª via");
    relatorio.memo = QStringLiteral("- Recibo original emitido em: ") + data.toString(QStringLiteral("dd/MM/yyyy"));
    relatorio.visualizar();
}

// Tries three sources in order: the archived PDF, the file in the receipts folder, and last a copy
// rebuilt from the row. The first two reproduce the stored document, so the rebuilt one serves
// only when neither can be opened or no PDF was ever named.
void TfrmExtratoCC::BitBtn5Click()
{
    const auto linha = linhaDeRecibo(QStringLiteral("Não é um recebimento"));
    if (!linha)
        return;
    protegido(QStringLiteral("Erro ao reimprimir o recibo"), [&] {
        const std::optional<ReciboExtrato> r = lerReciboExtrato(m_conexao, linha->documento);
        if (!r) {
            MostrarMensagem(QStringLiteral("Não é um recebimento"));
            return;
        }
        if (!r->pdf.isEmpty() && RecuperarRecibo(r->pdf))
            return;
        // A file named but neither archived nor on disk gets the copy rebuilt from the row.
        const QString caminho = r->pdf.isEmpty() ? QString() : caminhoPdfRecibo(pastaRecibos(), r->pdf);
        if (!caminho.isEmpty() && QFileInfo(caminho).isFile()) {
            abrirPdf(caminho);
            return;
        }
        if (r->multiplo)
            ReciboMultiplo(*r, linha->data);
        else
            reciboSimples(*r, linha->data);
    });
}

// Mails the stored PDF and looks first in the receipts folder, then in the archive. Unlike the
// reprint it has no rebuilt copy to fall back on, so a receipt without a PDF name stops here.
void TfrmExtratoCC::BitBtn7Click()
{
    const auto linha = linhaDeRecibo(QStringLiteral("Não é um recebimento"));
    if (!linha)
        return;
    std::optional<ReciboExtrato> r;
    protegido(QStringLiteral("Erro ao enviar o recibo"), [&] { r = lerReciboExtrato(m_conexao, linha->documento); });
    if (!r) {
        MostrarMensagem(QStringLiteral("Não é um recebimento"));
        return;
    }
    if (r->pdf.isEmpty()) {
        MostrarMensagem(QStringLiteral("Não foi possível localizar o recibo"));
        return;
    }
    // Blocks a second click while the mail is being sent. It is enabled again after protegido
    // returns, which covers the early return and exceptions as well.
    btEmail->setEnabled(false);
    protegido(QStringLiteral("Erro ao enviar o recibo"), [&] {
        QString arquivo = caminhoPdfRecibo(pastaRecibos(), r->pdf);
        // Deletes its folder when the lambda ends, so it must be declared outside the block below
        // and outlive the sending.
        QTemporaryDir copia;
        if (!QFileInfo(arquivo).isFile()) {
            // The archive's copy, under the receipt's own name.
            const std::optional<QByteArray> pdf = auxiliar ? reciboArquivado(*auxiliar, r->pdf) : std::nullopt;
            // Only the file name is kept from the stored path, so the copy lands directly in the
            // temporary folder.
            arquivo = copia.filePath(QFileInfo(r->pdf).fileName());
            QFile f(arquivo);
            // The test for a missing copy comes first, because the later ones dereference it. The
            // file is flushed and closed when f goes out of scope, before the mail is built.
            if (!pdf || !f.open(QIODevice::WriteOnly) || f.write(*pdf) != pdf->size()) {
                MostrarMensagem(QStringLiteral("Não foi possível localizar o recibo"));
                return;
            }
        }
        fb::Transacao t(m_conexao, fb::OpcoesTransacao::leitura());
        const OpcoesRecibo opcoes = lerOpcoesRecibo(t, m_caixa);
        t.commit();
        if (!enviarReciboPorEmail(m_conexao, opcoes, m_cliente, arquivo))
            MostrarMensagem(QStringLiteral("O Cliente não possui e-mail cadastrado"));
    });
    btEmail->setEnabled(true);
}

// Reverses the receipt behind the selected line. Authorisation, confirmation and the choice of
// payment means come first, and giving up at any of them leaves the database unchanged; the single
// write is estornarRecebimento.
void TfrmExtratoCC::BitBtn6Click()
{
    const auto linha = linhaDeRecibo(QStringLiteral("Não é um recebimento!"));
    if (!linha)
        return;
    if (!autorizarEstorno(QStringLiteral("Estornar recebimento")))
        return;
    if (MostrarMensagem(QStringLiteral("Confirma o estorno desta conta?"), {}, {}, TipoMensagem::Pergunta) != mrSim)
        return;
    TfrmMeioPagamento meio(this);
    // Only a result of 1 goes on, and the means of payment is read after that.
    if (ExibirModal(meio) != 1)
        return;
    const QString forma = meio.forma();
    std::optional<ReciboExtrato> r;
    protegido(QStringLiteral("Erro ao estornar contas!"), [&] { r = lerReciboExtrato(m_conexao, linha->documento); });
    if (!r) {
        MostrarMensagem(QStringLiteral("Não é um recebimento"));
        return;
    }
    // The cash entry that takes the money out: the amount is that of the selected line and the
    // type is the means just chosen, which need not be the one originally received.
    LancamentoCaixa debito;
    debito.descricao = descricaoEstorno(m_cliente, m_nome);
    debito.tipo = forma;
    debito.conta = QStringLiteral("DEBITO");
    debito.valor = linha->valor;
    ResultadoEstornoRecibo resultado;
    // Caught here instead of through protegido because a failure must end the method; resultado
    // would otherwise be read without having been set.
    try {
        // Rolled back whole before any message is shown.
        resultado = estornarRecebimento(m_conexao, r->cod, debito, m_caixa, usuario);
    } catch (const std::exception &e) {
        MostrarMensagem(QStringLiteral("Erro ao estornar contas!"), registrarNoLog(e));
        return;
    }
    switch (resultado) {
    case ResultadoEstornoRecibo::JaEstornado:
        MostrarMensagem(QStringLiteral("Impossível estornar"), QStringLiteral("Não é um recebimento ou"),
                        QStringLiteral("este recebimento já foi estornado"));
        return;
    case ResultadoEstornoRecibo::Recusado:
        MostrarMensagem(QStringLiteral("Impossível estornar"), QStringLiteral("a conta foi alterada ou estornada"),
                        QStringLiteral("depois deste recebimento"));
        return;
    case ResultadoEstornoRecibo::Estornado:
        MostrarMensagem(QStringLiteral("Recebimento estornado com sucesso!"));
        // The reload has its own protection, so a failed read after a completed reversal is
        // reported as a reading error and not as a failed reversal.
        protegido(QStringLiteral("Erro ao ler o extrato"), [this] { abrirExtrato(); });
        return;
    }
}

// Handled keys return without reaching QDialog; the rest, such as Escape, keep the dialog's usual
// behaviour. F12 goes through the button, so it does nothing while the button is disabled.
void TfrmExtratoCC::keyPressEvent(QKeyEvent *e)
{
    switch (e->key()) {
    case Qt::Key_F3: pesquisarCliente(); return;
    case Qt::Key_F5: protegido(QStringLiteral("Erro ao ler o extrato"), [this] { Atualizar(); }); return;
    case Qt::Key_F12: btAntigo->click(); return;
    default: break;
    }
    QDialog::keyPressEvent(e);
}

// Focus lost while the window is hidden starts no lookup. Switching to another program also takes
// the focus from Edit1, so that too reads the statement again. The event is passed on, since the
// field needs it for its own handling.
bool TfrmExtratoCC::eventFilter(QObject *objeto, QEvent *evento)
{
    if (objeto == Edit1 && evento->type() == QEvent::FocusOut && isVisible())
        Edit1Exit();
    return QDialog::eventFilter(objeto, evento);
}
