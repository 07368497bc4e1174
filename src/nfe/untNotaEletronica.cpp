/*
 * Runs the entry window of an electronic note: header, items typed one at a time, and totals. The
 * header lives in the fields and moves to and from m_nota by lerCabecalho and mostrarCabecalho.
 * The item being typed is m_pendente, fed by each keystroke, and confirmarItem moves it to
 * m_itens. Leaving a field brings eventFilter to the matching handler, which looks up the customer
 * or product or recomputes the item, then refreshes the totals. m_aberta tells whether a note is
 * open; it is set by btNovoClick and cleared by limparNota after saving or cancelling.
 */
#include "nfe/untNotaEletronica.h"

#include "masterdata/untCadFornecedores.h"
#include "masterdata/untCadProdutos.h"
#include "platform/FormatoBR.h"
#include "platform/LeitorSerial.h"
#include "shell/Controles.h"
#include "shell/JanelaDeItens.h"
#include "shell/regras/ValorDigitado.h"
#include "shell/untAppException.h"
#include "shell/untDados.h"
#include "shell/untMenu.h"
#include "shell/untPesCli.h"
#include "shell/untPesProd.h"
#include "shell/untPesquisa.h"
#include "shell/untPrincipal.h"
#include "shell/untRotinas.h"
#include "shell/regras/untStringCollection.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace nfe;

namespace {

const QString MsgInformeQuantidade = QStringLiteral("Informe a quantidade");
const QString MsgCancelar = QStringLiteral("Cancelar a entrada de produtos?");
const QString DicaConfirmar = QStringLiteral("Enter para confirmar o item!");

QString valorTexto(Decimal v, int casas = 2) { return numeroBR(v, casas, false); }
// Text that valorDigitado cannot read counts as zero, so callers never have to deal with a missing
// value.
Decimal valorDe(const QLineEdit *e, int casas)
{
    return valorDigitado(e->text()).value_or(Decimal()).arredondado(casas, Arredondamento::MeioParaCima);
}

// NUMERO shows as 000.000.000 and SERIE as 00000; what is typed back counts by its digits.
QString numeroNota(std::int64_t n) { return agruparMilhares(QStringLiteral("%1").arg(n, 9, 10, QLatin1Char('0'))); }
// Pads to five digits, 1 as "00001"; a longer number is shown whole.
QString serieNota(std::int64_t n) { return QStringLiteral("%1").arg(n, 5, 10, QLatin1Char('0')); }
// The dots of the formatted number are dropped, so "000.000.123" gives 123. A field without digits
// gives 0.
std::int64_t digitosDe(const QLineEdit *e)
{
    return StringCollection.FiltrarCaracteres(e->text(), ConjuntoCaracteres::intervalo('0', '9')).toLongLong();
}

// Main and keypad Enter have different key codes, so both are tested.
bool enter(const QEvent *evento)
{
    if (evento->type() != QEvent::KeyPress)
        return false;
    const int tecla = static_cast<const QKeyEvent *>(evento)->key();
    return tecla == Qt::Key_Return || tecla == Qt::Key_Enter;
}

} // namespace

// Uses the connection of dmDados, which must already exist when the window is created this way.
TfrmNotaEletronica::TfrmNotaEletronica(QWidget *parent) : TfrmNotaEletronica(dmDados->BDCorvantel, parent) {}

// The order counts: montarJanela creates the widgets and the buttons that limparNota and
// ajustarEstado then write to. The window opens with no note.
TfrmNotaEletronica::TfrmNotaEletronica(fb::Conexao &conexao, QWidget *parent)
    : QDialog(parent), m_conexao(conexao), m_leitor(new LeitorSerial(this))
{
    setObjectName(QStringLiteral("frmNotaEletronica"));
    setWindowTitle(QStringLiteral("Corvantel - Emissao de NF-e"));
    montarJanela();
    connect(m_leitor, &LeitorSerial::codigoLido, this, &TfrmNotaEletronica::LeitorLeCodigo);
    limparNota();
    ajustarEstado();
}

TfrmNotaEletronica::~TfrmNotaEletronica() = default;

void TfrmNotaEletronica::montarJanela()
{
    // Up to thirteen digits, then an optional "." or "," with decimals. The empty text passes too,
    // and valorDe decides what it is worth.
    auto *numero = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("^\\d{0,13}([.,]\\d*)?$")), this);
    // Dots are allowed because the number is shown with them and may be edited in place.
    auto *digitos = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("^[0-9.]*$")), this);
    const auto texto = [this](QWidget *pai, const char *nome, int largura) {
        return campoDigitado(pai, nome, largura, this);
    };
    const auto valor = [&](QWidget *pai, const char *nome) {
        QLineEdit *e = texto(pai, nome, 20);
        e->setValidator(numero);
        e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return e;
    };
    const auto grade = [](QWidget *pagina) {
        auto *g = new QGridLayout(pagina);
        g->setVerticalSpacing(1);
        return g;
    };

    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(6, 6, 6, 0);
    v->setSpacing(4);

    // The header's tabs
    pcCabecalho = new QTabWidget(this);
    pcCabecalho->setObjectName(QStringLiteral("pcCabecalho"));

    auto *dest = new QWidget;
    auto *gd = grade(dest);
    edCliente = texto(dest, "edCliente", 8);
    edNumero = texto(dest, "edNumero", 11);
    edNumero->setValidator(digitos);
    edSerie = texto(dest, "edSerie", 5);
    edSerie->setValidator(digitos);
    edDataEmissao = texto(dest, "edDataEmissao", 0);
    // With this mask the text of an empty field still has its slashes, so emptiness is not a test
    // here; lerCabecalho relies on the date failing to parse.
    edDataEmissao->setInputMask(QStringLiteral("99/99/9999"));
    cbModelo = new QComboBox(dest);
    cbModelo->setObjectName(QStringLiteral("cbModelo"));
    cbModelo->addItems({QStringLiteral("NF-e"), QStringLiteral("A2"), QStringLiteral("D2")});
    // The choice is locked, and mostrarCabecalho sets it back to the first entry.
    cbModelo->setEnabled(false);
    corAoFocar(cbModelo, Cores::VerdeClaro, Cores::infoTip());
    auto *tipo = new QGroupBox(QStringLiteral("Tipo"), dest);
    auto *tl = new QHBoxLayout(tipo);
    tl->setContentsMargins(6, 0, 6, 0);
    rbEntrada = new QRadioButton(QStringLiteral("0- Entrada"), tipo);
    rbSaida = new QRadioButton(QStringLiteral("1 - Saída"), tipo);
    tl->addWidget(rbEntrada);
    tl->addWidget(rbSaida);
    edNomeCliente = texto(dest, "edNomeCliente", 60);
    btCadFornecedores = new QPushButton(QStringLiteral("..."), dest);
    btCadFornecedores->setObjectName(QStringLiteral("btCadFornecedores"));
    btCadFornecedores->setToolTip(QStringLiteral("Cadastro de fornecedores"));
    // A click does not take the focus from the field being typed, and Tab passes over the button.
    btCadFornecedores->setFocusPolicy(Qt::NoFocus);
    btCadFornecedores->setMaximumWidth(30);
    edCpfCnpj = texto(dest, "edCpfCnpj", 15);
    edIERG = texto(dest, "edIERG", 15);
    edEmail = texto(dest, "edEmail", 50);
    rotuloAcima(gd, 0, 0, QStringLiteral("Cliente:"), edCliente);
    rotuloAcima(gd, 0, 1, QStringLiteral("Número:"), edNumero);
    rotuloAcima(gd, 0, 2, QStringLiteral("Série:"), edSerie);
    rotuloAcima(gd, 0, 3, QStringLiteral("Emissão:"), edDataEmissao);
    rotuloAcima(gd, 0, 4, QStringLiteral("Modelo:"), cbModelo);
    gd->addWidget(tipo, 0, 5, 2, 1);
    auto *nome = new QHBoxLayout;
    nome->setSpacing(2);
    nome->addWidget(edNomeCliente);
    nome->addWidget(btCadFornecedores);
    gd->addWidget(new QLabel(QStringLiteral("Nome:"), dest), 2, 0, 1, 3);
    gd->addLayout(nome, 3, 0, 1, 3);
    rotuloAcima(gd, 2, 3, QStringLiteral("CPF/CNPJ:"), edCpfCnpj);
    rotuloAcima(gd, 2, 4, QStringLiteral("IE/RG:"), edIERG);
    rotuloAcima(gd, 2, 5, QStringLiteral("E-mail:"), edEmail);
    pcCabecalho->addTab(dest, QStringLiteral("Destinatário"));

    auto *ende = new QWidget;
    auto *ge = grade(ende);
    edEndereco = texto(ende, "edEndereco", 100);
    edCidade = texto(ende, "edCidade", 50);
    edUF = texto(ende, "edUF", 2);
    // Not typed here: it changes with the copied customer or through the delivery tab, since
    // setText works on a read-only field.
    edUF->setReadOnly(true);
    edCEP = texto(ende, "edCEP", 8);
    rotuloAcima(ge, 0, 0, QStringLiteral("Endereço:"), edEndereco, 4);
    rotuloAcima(ge, 2, 0, QStringLiteral("Cidade:"), edCidade, 2);
    rotuloAcima(ge, 2, 2, QStringLiteral("UF:"), edUF);
    rotuloAcima(ge, 2, 3, QStringLiteral("CEP:"), edCEP);
    ge->setRowStretch(4, 1);
    pcCabecalho->addTab(ende, QStringLiteral("Endereço"));

    auto *entr = new QWidget;
    auto *gn = grade(entr);
    edEnderecoEntrega = texto(entr, "edEnderecoEntrega", 100);
    edComplementoEntrega = texto(entr, "edComplementoEntrega", 60);
    edCidadeEntrega = texto(entr, "edCidadeEntrega", 50);
    edUFEntrega = texto(entr, "edUFEntrega", 2);
    edCEPEntrega = texto(entr, "edCEPEntrega", 8);
    rotuloAcima(gn, 0, 0, QStringLiteral("Endereço:"), edEnderecoEntrega, 3);
    rotuloAcima(gn, 0, 3, QStringLiteral("Complemento:"), edComplementoEntrega);
    rotuloAcima(gn, 2, 0, QStringLiteral("Cidade:"), edCidadeEntrega, 2);
    rotuloAcima(gn, 2, 2, QStringLiteral("UF:"), edUFEntrega);
    rotuloAcima(gn, 2, 3, QStringLiteral("CEP:"), edCEPEntrega);
    gn->setRowStretch(4, 1);
    pcCabecalho->addTab(entr, QStringLiteral("Endereço Entrega"));
    for (QLineEdit *e : {edCEP, edCEPEntrega})
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("^[0-9]{0,8}$")), e));
    for (QLineEdit *e : {edUF, edUFEntrega})
        digitarMaiusculas(e);
    // Both address tabs edit the same columns.
    for (auto [a, b] : {std::pair{edEndereco, edEnderecoEntrega}, std::pair{edCidade, edCidadeEntrega},
                        std::pair{edUF, edUFEntrega}, std::pair{edCEP, edCEPEntrega}}) {
        // Each field writes to its twin, and the comparison ends the exchange after one step and
        // keeps the cursor still in the field being typed. The pointers are copied into the
        // capture because a and b end with each turn of the loop. As the twins are equal,
        // lerCabecalho reads the first tab alone.
        connect(a, &QLineEdit::textChanged, b, [b = b](const QString &t) { if (b->text() != t) b->setText(t); });
        connect(b, &QLineEdit::textChanged, a, [a = a](const QString &t) { if (a->text() != t) a->setText(t); });
    }

    auto *frete = new QWidget;
    auto *gf = grade(frete);
    auto *porConta = new QGroupBox(QStringLiteral("Frete por conta"), frete);
    auto *pl = new QHBoxLayout(porConta);
    pl->setContentsMargins(6, 0, 6, 0);
    rbFreteComprador = new QRadioButton(QStringLiteral("do comprador"), porConta);
    rbFreteVendedor = new QRadioButton(QStringLiteral("do vendedor"), porConta);
    rbSemFrete = new QRadioButton(QStringLiteral("Sem frete"), porConta);
    for (QRadioButton *r : {rbFreteComprador, rbFreteVendedor, rbSemFrete})
        pl->addWidget(r);
    edCnpjTransp = texto(frete, "edCnpjTransp", 15);
    edNomeTransp = texto(frete, "edNomeTransp", 40);
    edFrete = valor(frete, "edFrete");
    gf->addWidget(porConta, 0, 0, 2, 3);
    rotuloAcima(gf, 2, 0, QStringLiteral("CNPJ transportadora:"), edCnpjTransp);
    rotuloAcima(gf, 2, 1, QStringLiteral("Transportadora:"), edNomeTransp);
    rotuloAcima(gf, 2, 2, QStringLiteral("Valor do frete:"), edFrete);
    gf->setRowStretch(4, 1);
    pcCabecalho->addTab(frete, QStringLiteral("Frete"));

    auto *pag = new QWidget;
    auto *pgl = new QVBoxLayout(pag);
    auto *meio = new QGroupBox(QStringLiteral(" Meio de Pagamento "), pag);
    auto *ml = new QHBoxLayout(meio);
    // Button i stands for meiosPagamento()[i], and mostrarCabecalho and lerCabecalho use the same
    // index. The list therefore needs at least four entries, and its order is the order on screen.
    for (int i = 0; i < 4; ++i) {
        rbPagamento[i] = new QRadioButton(meiosPagamento()[i], meio);
        ml->addWidget(rbPagamento[i]);
    }
    pgl->addWidget(meio);
    pgl->addStretch(1);
    pcCabecalho->addTab(pag, QStringLiteral("Pagamento"));

    auto *outras = new QWidget;
    auto *ol = new QVBoxLayout(outras);
    mmInformacoes = new QPlainTextEdit(outras);
    mmInformacoes->setObjectName(QStringLiteral("mmInformacoes"));
    ol->addWidget(mmInformacoes);
    pcCabecalho->addTab(outras, QStringLiteral("Outras inf"));
    pcCabecalho->setMaximumHeight(150);
    v->addWidget(pcCabecalho);

    // The item being typed
    auto *item = new QGroupBox(QStringLiteral("Produto"), this);
    auto *gi = new QGridLayout(item);
    gi->setVerticalSpacing(1);
    edProduto = texto(item, "edProduto", 14);
    lbDescricao = new QLabel(item);
    lbDescricao->setObjectName(QStringLiteral("lbDescricao"));
    btCadProdutos = new QPushButton(QStringLiteral("..."), item);
    btCadProdutos->setObjectName(QStringLiteral("btCadProdutos"));
    btCadProdutos->setToolTip(QStringLiteral("Cadastro de produtos"));
    btCadProdutos->setFocusPolicy(Qt::NoFocus);
    btCadProdutos->setMaximumWidth(30);
    gi->addWidget(new QLabel(QStringLiteral("Produto:"), item), 0, 0);
    gi->addWidget(edProduto, 1, 0, 1, 2);
    gi->addWidget(new QLabel(QStringLiteral("Descrição:"), item), 0, 2);
    auto *desc = new QHBoxLayout;
    desc->addWidget(lbDescricao, 1);
    desc->addWidget(btCadProdutos);
    gi->addLayout(desc, 1, 2, 1, 8);
    edQnt = valor(item, "edQnt");
    edUnd = texto(item, "edUnd", 10);
    edVlUnt = valor(item, "edVlUnt");
    edCFOP = texto(item, "edCFOP", 4);
    edST = texto(item, "edST", 3);
    edBcIcms = valor(item, "edBcIcms");
    edVlIcms = valor(item, "edVlIcms");
    edVlIssqn = valor(item, "edVlIssqn");
    edVlIpi = valor(item, "edVlIpi");
    edVlTotal = valor(item, "edVlTotal");
    // Read-only but still a stop for the focus: Enter here is what confirms the item.
    edVlTotal->setReadOnly(true);
    digitarMaiusculas(edUnd);
    rotuloAcima(gi, 2, 0, QStringLiteral("Quant.:"), edQnt);
    rotuloAcima(gi, 2, 1, QStringLiteral("Und.:"), edUnd);
    rotuloAcima(gi, 2, 2, QStringLiteral("Valor unit.:"), edVlUnt);
    rotuloAcima(gi, 2, 3, QStringLiteral("CFOP:"), edCFOP);
    rotuloAcima(gi, 2, 4, QStringLiteral("ST:"), edST);
    rotuloAcima(gi, 2, 5, QStringLiteral("% Base ICMS:"), edBcIcms);
    rotuloAcima(gi, 2, 6, QStringLiteral("Valor ICMS:"), edVlIcms);
    rotuloAcima(gi, 2, 7, QStringLiteral("Valor ISSQN:"), edVlIssqn);
    rotuloAcima(gi, 2, 8, QStringLiteral("Valor IPI:"), edVlIpi);
    rotuloAcima(gi, 2, 9, QStringLiteral("Total:"), edVlTotal);
    v->addWidget(item);

    // What is typed is the pending item's value.
    const auto ligarValor = [this](QLineEdit *e, Decimal ItemNota::*membro, int casas) {
        // textEdited comes from typing and not from setText, so mostrarItem can fill the fields
        // without changing the item. With no pending item the typed text goes nowhere.
        connect(e, &QLineEdit::textEdited, this, [this, e, membro, casas] {
            if (m_pendente)
                (*m_pendente).*membro = valorDe(e, casas);
        });
    };
    // The places given here are the ones kept: the unit price and the ICMS base hold four, the
    // others two.
    ligarValor(edQnt, &ItemNota::QNT, 2);
    ligarValor(edVlUnt, &ItemNota::VL_UNT, 4);
    ligarValor(edBcIcms, &ItemNota::BC_ICMS, 4);
    ligarValor(edVlIcms, &ItemNota::VL_ICMS, 2);
    ligarValor(edVlIssqn, &ItemNota::VL_ISSQN, 2);
    ligarValor(edVlIpi, &ItemNota::VL_IPI, 2);
    const auto ligarTexto = [this](QLineEdit *e, QString ItemNota::*membro) {
        connect(e, &QLineEdit::textEdited, this, [this, membro](const QString &t) {
            if (m_pendente)
                (*m_pendente).*membro = t.trimmed();
        });
    };
    ligarTexto(edUnd, &ItemNota::UND);
    // Only quantity, price and base ask for a new computation. Typing over a tax value leaves
    // m_recalcular as it is, so that edit alone does not cause the item to be computed again.
    for (QLineEdit *e : {edQnt, edVlUnt, edBcIcms})
        connect(e, &QLineEdit::textEdited, this, [this] { m_recalcular = true; });
    ligarTexto(edCFOP, &ItemNota::CFOP);
    ligarTexto(edST, &ItemNota::ST);

    // The confirmed items and the totals side by side
    auto *meioJanela = new QHBoxLayout;
    grdItens = gradeDeItens(this);
    meioJanela->addWidget(grdItens, 1);

    auto *imposto = new QGroupBox(QStringLiteral("Cálculo do Imposto"), this);
    auto *gt = new QGridLayout(imposto);
    gt->setVerticalSpacing(1);
    const auto total = [imposto](const char *nome) {
        QLineEdit *e = campoDeFormulario(imposto, false);
        e->setObjectName(QString::fromLatin1(nome));
        e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        e->setMinimumWidth(90);
        return e;
    };
    edTotBcIcms = total("edTotBcIcms");
    edTotVlIcms = total("edTotVlIcms");
    edTotBcIcmsSt = total("edTotBcIcmsSt");
    edTotVlIcmsSt = total("edTotVlIcmsSt");
    edTotProdutos = total("edTotProdutos");
    edTotFrete = total("edTotFrete");
    edTotSeguro = total("edTotSeguro");
    edTotDesconto = total("edTotDesconto");
    edTotDespesas = total("edTotDespesas");
    edTotIpi = total("edTotIpi");
    edTotBcIssqn = total("edTotBcIssqn");
    edTotVlIssqn = total("edTotVlIssqn");
    edTotNota = total("edTotNota");
    QFont negrito = edTotNota->font();
    negrito.setBold(true);
    edTotNota->setFont(negrito);
    rotuloAcima(gt, 0, 0, QStringLiteral("Base ICMS:"), edTotBcIcms);
    rotuloAcima(gt, 0, 1, QStringLiteral("Valor ICMS:"), edTotVlIcms);
    rotuloAcima(gt, 2, 0, QStringLiteral("Base ICMS ST:"), edTotBcIcmsSt);
    rotuloAcima(gt, 2, 1, QStringLiteral("Valor ICMS ST:"), edTotVlIcmsSt);
    rotuloAcima(gt, 4, 0, QStringLiteral("Frete:"), edTotFrete);
    rotuloAcima(gt, 4, 1, QStringLiteral("Seguro:"), edTotSeguro);
    rotuloAcima(gt, 6, 0, QStringLiteral("Desconto:"), edTotDesconto);
    rotuloAcima(gt, 6, 1, QStringLiteral("Outras despesas:"), edTotDespesas);
    rotuloAcima(gt, 8, 0, QStringLiteral("Base ISSQN:"), edTotBcIssqn);
    rotuloAcima(gt, 8, 1, QStringLiteral("Valor ISSQN:"), edTotVlIssqn);
    rotuloAcima(gt, 10, 0, QStringLiteral("Valor IPI:"), edTotIpi);
    rotuloAcima(gt, 10, 1, QStringLiteral("Total produtos:"), edTotProdutos);
    rotuloAcima(gt, 12, 0, QStringLiteral("Total da nota:"), edTotNota, 2);
    gt->setRowStretch(14, 1);
    meioJanela->addWidget(imposto);
    v->addLayout(meioJanela, 1);

    auto *botoes = new QHBoxLayout;
    btExcluirItem = new QPushButton(QStringLiteral("Excluir Item"), this);
    btExcluirItem->setObjectName(QStringLiteral("btExcluirItem"));
    btAbrir = new QPushButton(QStringLiteral("&Abrir para edição"), this);
    btAbrir->setObjectName(QStringLiteral("btAbrir"));
    btExcluir = new QPushButton(QStringLiteral("Excluir"), this);
    btExcluir->setObjectName(QStringLiteral("btExcluir"));
    // Creates the four standard buttons; it must come before the loops below, which use the
    // pointers.
    criarBotoesLancamento(this, btNovo, btCancelar, btGravar, btFechar);
    botoes->addWidget(btExcluirItem);
    botoes->addWidget(btAbrir);
    botoes->addWidget(btExcluir);
    botoes->addStretch(1);
    for (QPushButton *b : {btNovo, btCancelar, btGravar, btFechar})
        botoes->addWidget(b);
    for (QPushButton *b : {btExcluirItem, btAbrir, btExcluir, btNovo, btCancelar, btGravar, btFechar}) {
        // A QDialog would otherwise press an autoDefault button on Enter, while here Enter moves
        // between fields or confirms the item.
        b->setAutoDefault(false);
        b->setMinimumSize(110, 30);
    }
    v->addLayout(botoes);
    StatusBar1 = new QStatusBar(this);
    v->addWidget(StatusBar1);
    resize(1040, 660);

    connect(btNovo, &QPushButton::clicked, this, &TfrmNotaEletronica::btNovoClick);
    connect(btAbrir, &QPushButton::clicked, this, &TfrmNotaEletronica::btNovoClick);
    connect(btCancelar, &QPushButton::clicked, this, &TfrmNotaEletronica::btCancelarClick);
    connect(btGravar, &QPushButton::clicked, this, &TfrmNotaEletronica::btGravarClick);
    connect(btFechar, &QPushButton::clicked, this, &QDialog::accept);
    connect(btExcluir, &QPushButton::clicked, this, &QWidget::close);
    connect(btExcluirItem, &QPushButton::clicked, this, &TfrmNotaEletronica::btExcluirItemClick);
    connect(btCadFornecedores, &QPushButton::clicked, this, [this] {
        // The dialog lives on the stack, which is enough because the call is modal and returns
        // after it closes.
        TfrmCadFornecedores cadastro(m_conexao, this);
        ExibirModal(cadastro);
    });
    connect(btCadProdutos, &QPushButton::clicked, this, [this] { abrirCadastroProdutos(m_conexao, this); });
    enterAvanca(this);
    // Installed after Enter-as-Tab, so Enter in the item total confirms the item first.
    edVlTotal->installEventFilter(this);
}

// States ------------------------------------------------------------------------------------------

void TfrmNotaEletronica::ajustarEstado()
{
    // To be called after each change of m_aberta: limparNota clears the flag but does not refresh
    // the buttons itself.
    travarBotoesLancamento(botoes(), m_aberta, {btExcluirItem});
    // These fields become read-only, not disabled, so they can still take the focus and have their
    // text selected while no note is open.
    for (QLineEdit *e : {edCliente, edNumero, edSerie, edDataEmissao, edQnt, edCFOP})
        e->setReadOnly(!m_aberta);
}

// Puts the window back to "no note": first the state, then the fields drawn from it. The sequence
// matters, as the show functions read m_nota, m_itens and m_pendente. Forgetting m_clienteCopiado
// lets the same customer be copied again into the next note.
void TfrmNotaEletronica::limparNota()
{
    m_aberta = false;
    m_nota = NotaEletronica();
    m_nota.DATAEMISSAO = QDate();
    m_itens.clear();
    m_pendente.reset();
    m_clienteCopiado.clear();
    mostrarCabecalho();
    // mostrarCabecalho has just written the zeros of an empty note, 000.000.000 and 00000; they
    // are wiped so that no number seems assigned.
    for (QLineEdit *e : {edNumero, edSerie})
        e->clear();
    for (QRadioButton *r : {rbEntrada, rbSaida, rbFreteComprador, rbFreteVendedor, rbSemFrete, rbPagamento[0],
                            rbPagamento[1], rbPagamento[2], rbPagamento[3]}) {
        // Qt does not let the checked button of an exclusive group be unchecked, so the
        // exclusivity is lifted for a moment. This undoes the choices mostrarCabecalho made for
        // the empty note.
        r->setAutoExclusive(false);
        r->setChecked(false);
        r->setAutoExclusive(true);
    }
    // Not covered by mostrarCabecalho, so it is cleared by hand.
    edComplementoEntrega->clear();
    edProduto->clear();
    mostrarItem();
    mostrarItens();
    for (QLineEdit *e : {edTotBcIcms, edTotVlIcms, edTotBcIcmsSt, edTotVlIcmsSt, edTotProdutos, edTotFrete, edTotSeguro,
                         edTotDesconto, edTotDespesas, edTotIpi, edTotNota, edTotBcIssqn, edTotVlIssqn})
        e->clear();
}

// Overwrites the fields with m_nota. Call lerCabecalho first if the user may have typed since, as
// clienteSaiu does. The delivery address follows through the linked fields.
void TfrmNotaEletronica::mostrarCabecalho()
{
    const NotaEletronica &n = m_nota;
    edCliente->setText(n.CLIENTE);
    edNumero->setText(numeroNota(n.NUMERO));
    edSerie->setText(serieNota(n.SERIE));
    edDataEmissao->setText(n.DATAEMISSAO.isValid() ? n.DATAEMISSAO.toString(QStringLiteral("dd/MM/yyyy")) : QString());
    (n.TIPOMOV == 0 ? rbEntrada : rbSaida)->setChecked(true);
    cbModelo->setCurrentIndex(0);
    edNomeCliente->setText(n.NOME_CLIENTE);
    edCpfCnpj->setText(n.CPFCNPJ);
    edIERG->setText(n.IERG);
    edEmail->setText(n.EMAIL_CLIENTE);
    edEndereco->setText(n.ENDERECO);
    edCidade->setText(n.CIDADE);
    edUF->setText(n.UF);
    edCEP->setText(n.CEP);
    edCnpjTransp->setText(n.CNPJ_TRANSP);
    edNomeTransp->setText(n.NOME_TRANSP);
    edFrete->setText(valorTexto(n.VL_FRETE));
    // A payment text that is not in the list gives -1, which becomes the first option.
    const int meio = std::max<qsizetype>(0, meiosPagamento().indexOf(n.PAGAMENTO));
    rbPagamento[meio]->setChecked(true);
    mmInformacoes->setPlainText(n.INFORMACOES);
}

// Brings the fields back into m_nota, which does not follow the typing by itself. The totals are
// not touched; totalizar supplies those.
void TfrmNotaEletronica::lerCabecalho()
{
    NotaEletronica &n = m_nota;
    n.CLIENTE = edCliente->text().trimmed();
    n.NUMERO = digitosDe(edNumero);
    n.SERIE = digitosDe(edSerie);
    // An incomplete or impossible date becomes an invalid QDate, which btGravarClick refuses.
    n.DATAEMISSAO = QDate::fromString(edDataEmissao->text(), QStringLiteral("dd/MM/yyyy"));
    n.TIPOMOV = rbEntrada->isChecked() ? 0 : 1;
    n.NOME_CLIENTE = edNomeCliente->text().trimmed();
    n.CPFCNPJ = edCpfCnpj->text().trimmed();
    n.IERG = edIERG->text().trimmed();
    n.EMAIL_CLIENTE = edEmail->text().trimmed();
    n.ENDERECO = edEndereco->text().trimmed();
    n.CIDADE = edCidade->text().trimmed();
    n.UF = edUF->text().trimmed();
    n.CEP = edCEP->text().trimmed();
    n.CNPJ_TRANSP = edCnpjTransp->text().trimmed();
    n.NOME_TRANSP = edNomeTransp->text().trimmed();
    n.VL_FRETE = valorDe(edFrete, 2);
    // With no option checked, PAGAMENTO keeps what it had.
    for (int i = 0; i < 4; ++i)
        if (rbPagamento[i]->isChecked())
            n.PAGAMENTO = meiosPagamento()[i];
    n.INFORMACOES = mmInformacoes->toPlainText();
}

void TfrmNotaEletronica::mostrarItem()
{
    // Without a pending item the fields are emptied. edProduto is left alone here, so each caller
    // decides what it shows.
    if (!m_pendente) {
        for (QLineEdit *e : {edQnt, edUnd, edVlUnt, edCFOP, edST, edBcIcms, edVlIcms, edVlIssqn, edVlIpi, edVlTotal})
            e->clear();
        lbDescricao->clear();
        return;
    }
    const ItemNota &i = *m_pendente;
    lbDescricao->setText(i.DESCRICAO);
    edQnt->setText(valorTexto(i.QNT));
    edUnd->setText(i.UND);
    edVlUnt->setText(valorTexto(i.VL_UNT, 4));
    edCFOP->setText(i.CFOP);
    edST->setText(i.ST);
    // Shown with two places though four are kept. The rounding stays on screen, because a
    // programmatic change does not write back to the item.
    edBcIcms->setText(valorTexto(i.BC_ICMS));
    edVlIcms->setText(valorTexto(i.VL_ICMS));
    edVlIssqn->setText(valorTexto(i.VL_ISSQN));
    edVlIpi->setText(valorTexto(i.VL_IPI));
    edVlTotal->setText(valorTexto(i.VL_TOTAL, 4));
}

void TfrmNotaEletronica::mostrarItens()
{
    std::vector<std::array<QString, 5>> linhas;
    // Rows follow the order of m_itens; btExcluirItemClick uses the selected row as an index into
    // it.
    linhas.reserve(m_itens.size());
    for (const ItemNota &i : m_itens)
        linhas.push_back({i.PRODUTO, i.DESCRICAO, valorTexto(i.QNT), valorTexto(i.VL_UNT, 4), valorTexto(i.VL_TOTAL, 4)});
    mostrarNaGradeDeItens(grdItens, linhas);
}

void TfrmNotaEletronica::mostrarTotais()
{
    const TotaisNota &t = m_nota.totais;
    edTotBcIcms->setText(numeroBR(t.BC_ICMS));
    edTotVlIcms->setText(numeroBR(t.VL_ICMS));
    edTotIpi->setText(numeroBR(t.VL_IPI));
    edTotBcIssqn->setText(numeroBR(t.BC_ISSQN));
    edTotVlIssqn->setText(numeroBR(t.VL_ISSQN));
    edTotProdutos->setText(numeroBR(t.VL_TOTAL_PRODUTOS));
    edTotNota->setText(numeroBR(t.VL_TOTAL_NOTA));
    // Read from the field, because m_nota.VL_FRETE takes the typed value only in lerCabecalho.
    edTotFrete->setText(numeroBR(valorDe(edFrete, 2)));
    // TotaisNota supplies none of these here, so they show a fixed zero.
    for (QLineEdit *e : {edTotBcIcmsSt, edTotVlIcmsSt, edTotDesconto, edTotDespesas})
        e->setText(numeroBR(Decimal()));
    edTotSeguro->clear();
}

void TfrmNotaEletronica::recalcularTotais()
{
    // The pending item counts in the totals on screen, so they change before it is confirmed.
    // btGravarClick totals without it.
    m_nota.totais = totalizar(m_itens, m_pendente ? &*m_pendente : nullptr);
    mostrarTotais();
}

// Starting, saving, cancelling ---------------------------------------------------------------------

void TfrmNotaEletronica::btNovoClick()
{
    // "&Abrir para edição" too: only when no note is open.
    if (m_aberta)
        return;
    // The new note is built apart, so when iniciarNota throws, the window stays as it was.
    NotaEletronica nota;
    try {
        nota = iniciarNota(m_conexao);
    } catch (const std::exception &e) {
        avisarErro(windowTitle(), e);
        return;
    }
    // limparNota resets m_nota and m_aberta, so it has to run before both are set. The fields are
    // unlocked and filled after that.
    limparNota();
    m_nota = nota;
    m_aberta = true;
    ajustarEstado();
    mostrarCabecalho();
    recalcularTotais();
    pcCabecalho->setCurrentIndex(0);
    edCliente->setFocus();
}

void TfrmNotaEletronica::btCancelarClick()
{
    if (!m_aberta)
        return;
    // Any answer other than yes leaves the note open; closeEvent finds out the answer by looking
    // at m_aberta afterwards.
    if (MostrarMensagem(MsgCancelar, {}, {}, TipoMensagem::Pergunta, BotaoPadrao::Sim) != mrSim)
        return;
    // Nothing was written; the numbers drawn are not given back.
    limparNota();
    ajustarEstado();
    btNovo->setFocus();
}

void TfrmNotaEletronica::btGravarClick()
{
    if (!m_aberta)
        return;
    // The fields are read before anything is checked or stored, as m_nota may still hold older
    // values.
    lerCabecalho();
    if (!m_nota.DATAEMISSAO.isValid()) {
        MostrarMensagem(QStringLiteral("Informe a data de emissão"), QStringLiteral("A data deve ser dd/mm/aaaa."));
        pcCabecalho->setCurrentIndex(0);
        edDataEmissao->setFocus();
        return;
    }
    // Only confirmed items are saved, and the header's totals are theirs.
    m_nota.totais = totalizar(m_itens);
    try {
        // m_pendente is not passed, so an item typed but not confirmed is not stored with the
        // note.
        gravarNota(m_conexao, m_nota, m_itens);
    } catch (const std::exception &e) {
        // Nothing was stored: the note stays on screen for another try.
        registrarNoLog(e);
        MostrarMensagem(QStringLiteral("Erro ao Gravar a nota"), {}, QString::fromUtf8(e.what()));
        // The totals were just replaced by those of the confirmed items; this counts the pending
        // one again, as the screen did before the attempt.
        recalcularTotais();
        return;
    }
    limparNota();
    ajustarEstado();
    btNovo->setFocus();
}

// The customer -------------------------------------------------------------------------------------

void TfrmNotaEletronica::clienteSaiu()
{
    if (!m_aberta)
        return;
    const QString digitado = edCliente->text().trimmed();
    if (digitado.isEmpty())
        return;
    // The completed code is the one shown, compared with m_clienteCopiado and looked up, so a
    // short form of the same code does not copy the data again.
    const QString cod = StringCollection.CompletarTexto(digitado, -8, QLatin1Char('0'));
    edCliente->setText(cod);
    // The data are copied when the customer changes; what was typed over them is kept.
    if (cod == m_clienteCopiado)
        return;
    if (const auto cliente = lerCliente(m_conexao, cod)) {
        // mostrarCabecalho rewrites the whole header from m_nota. Without this reading, a number,
        // date or note text typed before the customer would be lost.
        lerCabecalho();
        copiarCliente(m_nota, *cliente);
        m_clienteCopiado = cod;
        mostrarCabecalho();
        return;
    }
    // The chosen code only goes into the field, with the focus; its data are copied when the field
    // is left again. If nothing is chosen, the typed code stays.
    if (const EscolhaPesquisa escolha = PesquisarCliente()) {
        edCliente->setText(escolha->value(QStringLiteral("COD")).toString().trimmed());
        edCliente->setFocus();
    }
}

// The product and the pending item -----------------------------------------------------------------

void TfrmNotaEletronica::criarPendente(const QString &cod)
{
    // The result is tested before m_pendente is replaced, so a code that gives no item leaves the
    // previous pending item in place.
    auto item = novoItem(m_conexao, cod);
    if (!item) {
        edProduto->setText(SemProduto);
        return;
    }
    // A pending item not confirmed gives way to the new one.
    m_pendente = std::move(item);
    // Marks the new item as not yet computed, so confirmarItem computes it if no field handler did
    // so before.
    m_recalcular = true;
    edProduto->setText(m_pendente->PRODUTO);
    mostrarItem();
    recalcularTotais();
}

// Leads from the typed or scanned text to a pending item: an exact find creates it at once,
// otherwise the search window opens. An empty field means there are no more items, and the focus
// goes to saving, or to a new note when saving is disabled.
void TfrmNotaEletronica::produtoSaiu()
{
    const QString texto = edProduto->text().trimmed();
    if (texto.isEmpty()) {
        (btGravar->isEnabled() ? btGravar : btNovo)->setFocus();
        return;
    }
    if (!m_aberta)
        return;
    // Passing through the field again without changing the product must not start the item over,
    // which would lose its quantity and price.
    if (m_pendente && texto == m_pendente->PRODUTO)
        return;
    const QString cod = localizarProduto(m_conexao, texto);
    edProduto->setText(cod.isEmpty() ? SemProduto : cod);
    if (!cod.isEmpty()) {
        criarPendente(cod);
        return;
    }
    // The reader is closed while the search window is open and turned on again after it, whether
    // or not a product was chosen.
    m_leitor->fechar();
    if (const EscolhaPesquisa escolha = PesquisarProduto())
        criarPendente(escolha->value(QStringLiteral("COD")).toString().trimmed());
    ligarLeitor();
}

void TfrmNotaEletronica::quantidadeSaiu()
{
    // With no pending item there is nothing to compute.
    if (!m_aberta || !m_pendente)
        return;
    // Zero also covers a field left empty or unreadable, by way of valorDe.
    if (m_pendente->QNT.zero()) {
        MostrarMensagem(MsgInformeQuantidade);
        edQnt->setFocus();
        return;
    }
    // Computed at each exit from the quantity, even if it was not changed, unlike the price and
    // base in valorDoItemSaiu. The new values are then shown and totalled, in that order.
    calcularItem(*m_pendente);
    m_recalcular = false;
    mostrarItem();
    recalcularTotais();
}

// Serves the price and the base, and acts only when something changed since the last computation.
// After the quantity is computed the flag is false, so tabbing through the price does nothing;
// typing 3,50 there sets it and leaving computes again. A zero quantity is passed over silently,
// as quantidadeSaiu and confirmarItem ask for it.
void TfrmNotaEletronica::valorDoItemSaiu()
{
    if (!m_aberta || !m_pendente || !m_recalcular || m_pendente->QNT.zero())
        return;
    calcularItem(*m_pendente);
    m_recalcular = false;
    mostrarItem();
    recalcularTotais();
}

// Called by Enter in the item total. With nothing pending, the focus goes to the close button if
// it is enabled, otherwise to the product for the next item.
void TfrmNotaEletronica::confirmarItem()
{
    if (!m_pendente) {
        (btFechar->isEnabled() ? static_cast<QWidget *>(btFechar) : edProduto)->setFocus();
        return;
    }
    if (m_pendente->QNT.zero()) {
        MostrarMensagem(MsgInformeQuantidade);
        edQnt->setFocus();
        return;
    }
    // A price or base corrected after the quantity counts: the item is computed from its fields.
    if (m_recalcular)
        calcularItem(*m_pendente);
    m_recalcular = false;
    // The item is copied to the list before the pending one is dropped. The grid, the emptied
    // fields and the totals are refreshed after both steps, so it is counted once.
    m_itens.push_back(*m_pendente);
    m_pendente.reset();
    mostrarItens();
    mostrarItem();
    recalcularTotais();
    edProduto->clear();
    edProduto->setFocus();
}

void TfrmNotaEletronica::btExcluirItemClick()
{
    if (!m_aberta)
        return;
    // The question comes first and is the same for both cases; what goes depends on whether an
    // item is being typed.
    if (MostrarMensagem(QStringLiteral("Excluir o item selecionado?"), {}, {}, TipoMensagem::Pergunta,
                        BotaoPadrao::Sim) != mrSim)
        return;
    if (m_pendente) {
        // The item being typed goes; the confirmed ones stay.
        m_pendente.reset();
        // mostrarItem does not clear the product field. Left filled, it would name an item that is
        // gone.
        edProduto->clear();
        mostrarItem();
    } else {
        const int linha = grdItens->currentRow();
        // currentRow is -1 when no row is selected, and then nothing is removed.
        if (linha < 0 || linha >= static_cast<int>(m_itens.size()))
            return;
        m_itens.erase(m_itens.begin() + linha);
        mostrarItens();
    }
    recalcularTotais();
}

// Reader, keys, closing ----------------------------------------------------------------------------

void TfrmNotaEletronica::ligarLeitor()
{
    // A failure is only reported: the window stays usable with typed codes. This runs when the
    // window is shown and after the product search.
    if (!ligarLeitorFixo(m_leitor))
        MostrarMensagem(QStringLiteral("Não foi possível abrir o leitor na porta %1").arg(frmPrincipal->PortaLeitor),
                        QStringLiteral("Feche outra aplicação que estiver usando-o"), m_leitor->erro());
}

void TfrmNotaEletronica::LeitorLeCodigo(const QString &codigo)
{
    // A code read while no note is open is dropped, so it does not end up in the next note's
    // product field.
    if (!m_aberta)
        return;
    codigoLidoNoCampo(edProduto, codigo);
}

void TfrmNotaEletronica::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    ligarLeitor();
}

bool TfrmNotaEletronica::FormKeyDown(int tecla)
{
    // The keys act through the same buttons as the mouse; the result tells keyPressEvent whether
    // the key was used up.
    return teclaDeLancamento(botoes(), tecla);
}

void TfrmNotaEletronica::keyPressEvent(QKeyEvent *e)
{
    // While the item total has the focus only Enter (confirming the item) acts.
    if (focusWidget() == edVlTotal
        && (e->key() == Qt::Key_F2 || e->key() == Qt::Key_Escape || e->key() == Qt::Key_F10))
        return;
    // Shortcuts count without modifiers, so a combination such as Ctrl+F2 goes on to the next
    // handlers. A key not used here is offered to enterNaEscolha and then to QDialog.
    if (e->modifiers() == Qt::NoModifier && FormKeyDown(e->key()))
        return;
    if (enterNaEscolha(this, e))
        return;
    QDialog::keyPressEvent(e);
}

// Replaces QDialog's closing: Escape is treated as the window's own Escape shortcut, and ignored
// while the item total has the focus. Real closing goes through closeEvent or done.
void TfrmNotaEletronica::reject()
{
    if (focusWidget() != edVlTotal)
        FormKeyDown(Qt::Key_Escape);
}

void TfrmNotaEletronica::closeEvent(QCloseEvent *e)
{
    // A note being entered is cancelled first, with the same question; "no" keeps it.
    if (m_aberta) {
        btCancelarClick();
        // btCancelarClick returns nothing, so a flag that is still true means the user chose to
        // keep the note, and the close is refused.
        if (m_aberta) {
            e->ignore();
            return;
        }
    }
    m_leitor->fechar();
    e->accept();
    // Ends a modal run with Rejected. The base version is named because the port has already been
    // closed above and reject() would not close the window.
    QDialog::done(QDialog::Rejected);
}

// accept() from the close button arrives here, so the reader's port is released on this path as
// well.
void TfrmNotaEletronica::done(int resultado)
{
    m_leitor->fechar();
    QDialog::done(resultado);
}

// Watches the fields for two things: Enter and the hint in the item total, and the exit from a
// field that has a handler.
bool TfrmNotaEletronica::eventFilter(QObject *objeto, QEvent *evento)
{
    if (objeto == edVlTotal) {
        if (enter(evento)) {
            confirmarItem();
            // Returning true swallows the key; otherwise Enter-as-Tab would also move the focus
            // that confirmarItem has just placed.
            return true;
        }
        if (evento->type() == QEvent::FocusIn)
            StatusBar1->showMessage(DicaConfirmar);
        else if (evento->type() == QEvent::FocusOut)
            StatusBar1->clearMessage();
    }
    // The handlers open messages and move the focus, which causes further exits. m_verificando
    // keeps those from starting a second check inside the first.
    if (!m_verificando && saiuDoCampo(evento, btCancelar)) {
        saidaDoCampo(this, objeto, m_verificando,
                     {{edCliente, &TfrmNotaEletronica::clienteSaiu},
                      {edProduto, &TfrmNotaEletronica::produtoSaiu},
                      {edQnt, &TfrmNotaEletronica::quantidadeSaiu},
                      {edVlUnt, &TfrmNotaEletronica::valorDoItemSaiu},
                      {edBcIcms, &TfrmNotaEletronica::valorDoItemSaiu}});
        // A price typed with more places shows as kept (four places).
        if (objeto == edVlUnt && m_pendente)
            edVlUnt->setText(valorTexto(m_pendente->VL_UNT, 4));
    }
    // The exit itself is not consumed, so the field still handles its own focus change.
    return QDialog::eventFilter(objeto, evento);
}
