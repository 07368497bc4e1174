/*
 * Enters a supplier's invoice: the user types the header and then items one at a time, and each
 * confirmed item is staged in the database at once. Novo opens an entry by taking a code and
 * setting m_aberta, the flag that unlocks fields and lets most handlers run. Leaving a field
 * passes through eventFilter to that field's handler, which checks the text, updates m_item or
 * m_cab and rewrites the fields. Gravar compares the header with the staged items and stores the
 * entry; Cancelar drops the copies of reopened entries. Both end in fecharEntrada, which returns
 * the window to its closed state.
 */
#include "stock/untEntradaProdutos.h"

#include "masterdata/regras/Produtos.h"
#include "masterdata/untCadProdutos.h"
#include "masterdata/untPesForn.h"
#include "platform/Ambiente.h"
#include "platform/FormatoBR.h"
#include "platform/LeitorSerial.h"
#include "shell/Controles.h"
#include "shell/JanelaDeItens.h"
#include "shell/regras/ValorDigitado.h"
#include "shell/untAppException.h"
#include "shell/untDados.h"
#include "shell/untInfData.h"
#include "shell/untMenu.h"
#include "shell/untPesProd.h"
#include "shell/untPesquisa.h"
#include "shell/untPrincipal.h"
#include "shell/untRotinas.h"
#include "stock/untAbrirCancelada.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QStatusBar>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace estoque;

namespace {

// Written into the product field when a search by code finds nothing. m_item.PRODUTO is emptied at
// the same time, so the marker is not taken for a product.
const QString SemProduto = QStringLiteral("SEMPROD");
const QString DicaCFOP = QStringLiteral("CFOP presente na nota de entrada");

QString textoValor(const std::optional<Decimal> &v) { return v ? numeroBR(*v) : QString(); }
QString textoDataEntrada(const QDate &d) { return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString(); }
// Text that gives no value counts as zero, so the header's amounts need no separate test for a
// blank field.
Decimal valorDaGrade(const QLineEdit *e) { return valorDigitado(e->text()).value_or(Decimal()); }

void mostrar(const Recusa &r) { MostrarMensagem(r.linha1, r.linha2, r.linha3); }

// Sets the field's text without moving the user's cursor when nothing changed.
void escrever(QLineEdit *e, const QString &texto)
{
    if (e->text() != texto)
        e->setText(texto);
}

} // namespace

TfrmEntradaProdutos::TfrmEntradaProdutos(QWidget *parent) : TfrmEntradaProdutos(dmDados->BDCorvantel, parent) {}

TfrmEntradaProdutos::TfrmEntradaProdutos(fb::Conexao &conexao, QWidget *parent)
    : QDialog(parent), m_conexao(conexao), m_leitor(new LeitorSerial(this))
{
    setObjectName(QStringLiteral("frmEntradaProdutos"));
    setWindowTitle(QStringLiteral("Corvantel - Entrada de produtos"));
    // The widgets are created here, and the two calls that lock buttons and fields use them, so
    // this has to come first. m_aberta is still false, so the window starts locked.
    montarJanela();
    connect(m_leitor, &LeitorSerial::codigoLido, this, &TfrmEntradaProdutos::LeitorLeCodigo);
    TravarBotoes();
    ControlarCampos();
}

TfrmEntradaProdutos::~TfrmEntradaProdutos() = default;

void TfrmEntradaProdutos::montarJanela()
{
    // Accepts up to 13 digits and, optionally, a comma or point followed by up to 4 more.
    // "12,3456" can be typed, a fifth decimal cannot, and neither can a minus sign or a second
    // separator as in "1.234,50". An empty field is allowed.
    auto *numero = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("^\\d{0,13}([.,]\\d{0,4})?$")), this);
    const auto editavel = [this](QWidget *pai, const char *nome, int largura) {
        return campoDigitado(pai, nome, largura, this);
    };
    const auto valor = [&](QWidget *pai, const char *nome) {
        QLineEdit *e = editavel(pai, nome, 18);
        e->setValidator(numero);
        e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return e;
    };
    // These fields take results from m_item. ControlarCampos does not list them, so opening an
    // entry does not unlock them.
    const auto calculado = [](QWidget *pai, const char *nome) {
        QLineEdit *e = campoDeFormulario(pai, false);
        e->setObjectName(QString::fromLatin1(nome));
        e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return e;
    };

    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(6, 6, 6, 0);
    v->setSpacing(4);

    // The invoice header
    auto *cab = new QGroupBox(QStringLiteral("Nota fiscal"), this);
    auto *g = new QGridLayout(cab);
    g->setVerticalSpacing(1);
    edFornecedor = editavel(cab, "edFornecedor", 8);
    lbNomeFornecedor = new QLabel(cab);
    lbNomeFornecedor->setObjectName(QStringLiteral("lbNomeFornecedor"));
    lbNomeFornecedor->setMinimumWidth(200);
    auto *modelo = new QGroupBox(QStringLiteral("Modelo NF"), cab);
    auto *ml = new QHBoxLayout(modelo);
    ml->setContentsMargins(6, 0, 6, 0);
    rbModelo01 = new QRadioButton(QStringLiteral("1/1&A"), modelo);
    rbModelo55 = new QRadioButton(QStringLiteral("&NF-e"), modelo);
    ml->addWidget(rbModelo01);
    ml->addWidget(rbModelo55);
    edChave = editavel(cab, "edChave", 60);
    edEntrada = campoDeFormulario(cab, false);
    edEntrada->setObjectName(QStringLiteral("edEntrada"));
    edDocumento = editavel(cab, "edDocumento", 10);
    edEmissao = editavel(cab, "edEmissao", 0);
    // With this mask an empty field still returns its two slashes from text(), so isEmpty cannot
    // tell whether a date was typed. The handlers ask converterData instead.
    edEmissao->setInputMask(QStringLiteral("99/99/9999"));
    edSerie = editavel(cab, "edSerie", 10);
    rotuloAcima(g, 0, 0, QStringLiteral("Fornecedor:"), edFornecedor);
    g->addWidget(lbNomeFornecedor, 1, 1, 1, 2);
    g->addWidget(modelo, 0, 3, 2, 1);
    rotuloAcima(g, 0, 4, QStringLiteral("Chave da NF-e:"), edChave, 3);
    rotuloAcima(g, 2, 0, QStringLiteral("Entrada:"), edEntrada);
    rotuloAcima(g, 2, 1, QStringLiteral("Num. da Nota:"), edDocumento);
    rotuloAcima(g, 2, 2, QStringLiteral("Emissao:"), edEmissao);
    rotuloAcima(g, 2, 3, QStringLiteral("Série NF:"), edSerie);
    edValorLiquido = valor(cab, "edValorLiquido");
    edBaseICMS = valor(cab, "edBaseICMS");
    edValorICMS = valor(cab, "edValorICMS");
    rotuloAcima(g, 2, 4, QStringLiteral("Valor TOTAL dos produtos:"), edValorLiquido);
    rotuloAcima(g, 2, 5, QStringLiteral("Base ICMS:"), edBaseICMS);
    rotuloAcima(g, 2, 6, QStringLiteral("Valor ICMS:"), edValorICMS);
    edBaseST = valor(cab, "edBaseST");
    edValorST = valor(cab, "edValorST");
    edIPI = valor(cab, "edIPI");
    edOutras = valor(cab, "edOutras");
    edDescontos = valor(cab, "edDescontos");
    edItens = valor(cab, "edItens");
    edFrete = valor(cab, "edFrete");
    rotuloAcima(g, 4, 0, QStringLiteral("Base ICMS ST:"), edBaseST);
    rotuloAcima(g, 4, 1, QStringLiteral("Valor ICMS ST:"), edValorST);
    rotuloAcima(g, 4, 2, QStringLiteral(" IPI:"), edIPI);
    rotuloAcima(g, 4, 3, QStringLiteral("Outras desp.:"), edOutras);
    rotuloAcima(g, 4, 4, QStringLiteral("Descontos:"), edDescontos);
    rotuloAcima(g, 4, 5, QStringLiteral("Qtd.Itens:"), edItens);
    rotuloAcima(g, 4, 6, QStringLiteral("Valor Frete:"), edFrete);
    auto *destino = new QGroupBox(QStringLiteral(" Destinação "), cab);
    auto *dl = new QHBoxLayout(destino);
    dl->setContentsMargins(6, 0, 6, 0);
    // The order fixes the stored number: lerCabecalho saves the index plus one, so "Uso/Consumo",
    // at index 2, is stored as 3. Moving an entry changes the meaning of the saved values.
    const char *const destinos[] = {"Revenda", "Materia Prima", "Uso/Consumo", "Imobilizado"};
    for (int i = 0; i < 4; ++i) {
        rbDestinacao[i] = new QRadioButton(QString::fromUtf8(destinos[i]), destino);
        dl->addWidget(rbDestinacao[i]);
    }
    g->addWidget(destino, 6, 0, 2, 4);
    edValorNF = valor(cab, "edValorNF");
    rotuloAcima(g, 6, 6, QStringLiteral("Valor Total NF:"), edValorNF);
    v->addWidget(cab);

    // The item being typed
    auto *item = new QGroupBox(QStringLiteral("Produto"), this);
    auto *gi = new QGridLayout(item);
    gi->setVerticalSpacing(1);
    edProduto = editavel(item, "edProduto", 14);
    btCadProdutos = new QPushButton(QStringLiteral("..."), item);
    btCadProdutos->setObjectName(QStringLiteral("btCadProdutos"));
    btCadProdutos->setToolTip(QStringLiteral("Cadastro de produtos"));
    btCadProdutos->setAutoDefault(false);
    // Without focus of its own, the button can be clicked while the cursor stays in the product
    // field, so the click does not set off produtoSaiu.
    btCadProdutos->setFocusPolicy(Qt::NoFocus);
    btCadProdutos->setMaximumWidth(30);
    edReferencia = campoDeFormulario(item, false);
    edReferencia->setObjectName(QStringLiteral("edReferencia"));
    edUnidade = campoDeFormulario(item, false);
    edUnidade->setObjectName(QStringLiteral("edUnidade"));
    edDescricao = editavel(item, "edDescricao", 60);
    edCFOP = editavel(item, "edCFOP", 4);
    edRelacao = valor(item, "edRelacao");
    auto *produto = new QHBoxLayout;
    produto->setSpacing(2);
    produto->addWidget(edProduto);
    produto->addWidget(btCadProdutos);
    gi->addWidget(new QLabel(QStringLiteral("Produto:"), item), 0, 0);
    gi->addLayout(produto, 1, 0);
    rotuloAcima(gi, 0, 1, QStringLiteral("Referência:"), edReferencia);
    rotuloAcima(gi, 0, 2, QStringLiteral("Und.:"), edUnidade);
    rotuloAcima(gi, 0, 3, QStringLiteral("Descrição:"), edDescricao, 3);
    rotuloAcima(gi, 0, 6, QStringLiteral("CFOP:"), edCFOP);
    rotuloAcima(gi, 0, 7, QStringLiteral("Relação:"), edRelacao);
    edQuant = valor(item, "edQuant");
    edValor = valor(item, "edValor");
    edValIPI = valor(item, "edValIPI");
    edAlicIPI = valor(item, "edAlicIPI");
    edTotal = calculado(item, "edTotal");
    edAgregado = valor(item, "edAgregado");
    edDesconto = valor(item, "edDesconto");
    edTotalLiquido = calculado(item, "edTotalLiquido");
    rotuloAcima(gi, 2, 0, QStringLiteral("Quant.:"), edQuant);
    rotuloAcima(gi, 2, 1, QStringLiteral("Custo prod.:"), edValor);
    rotuloAcima(gi, 2, 2, QStringLiteral("Val. IPI:"), edValIPI);
    rotuloAcima(gi, 2, 3, QStringLiteral("Alic. IPI:"), edAlicIPI);
    rotuloAcima(gi, 2, 4, QStringLiteral("Total Bruto: "), edTotal);
    rotuloAcima(gi, 2, 5, QStringLiteral("Agregado:"), edAgregado);
    rotuloAcima(gi, 2, 6, QStringLiteral("Desconto:"), edDesconto);
    rotuloAcima(gi, 2, 7, QStringLiteral("Total líq.: "), edTotalLiquido);
    edCustoTotal = calculado(item, "edCustoTotal");
    edMargemAtac = valor(item, "edMargemAtac");
    edPrecoAtac = valor(item, "edPrecoAtac");
    edCustoVarejo = calculado(item, "edCustoVarejo");
    edMargem = valor(item, "edMargem");
    edPrecoVenda = valor(item, "edPrecoVenda");
    edConfirma = editavel(item, "edConfirma", 1);
    digitarMaiusculas(edConfirma);
    rotuloAcima(gi, 4, 0, QStringLiteral("Custo total:"), edCustoTotal);
    rotuloAcima(gi, 4, 1, QStringLiteral("Margem atac.:"), edMargemAtac);
    rotuloAcima(gi, 4, 2, QStringLiteral("Preço atac.:"), edPrecoAtac);
    rotuloAcima(gi, 4, 3, QStringLiteral("Custo varejo:"), edCustoVarejo);
    rotuloAcima(gi, 4, 4, QStringLiteral("Margem:"), edMargem);
    rotuloAcima(gi, 4, 5, QStringLiteral("Preço Venda:"), edPrecoVenda);
    rotuloAcima(gi, 4, 6, QStringLiteral("Confirma?"), edConfirma);
    v->addWidget(item);

    // Pairs each numeric field with its member of ItemDigitado. The same table serves both
    // directions: typing goes into m_item through the connections below, and mostrarItem copies
    // m_item back. A new numeric field of the item must be added here or it will do neither.
    m_valoresItem = {{edRelacao, &ItemDigitado::RELACAO},      {edQuant, &ItemDigitado::QUANT},
                     {edValor, &ItemDigitado::VALOR},          {edValIPI, &ItemDigitado::IPI},
                     {edAlicIPI, &ItemDigitado::IPIPC},        {edTotal, &ItemDigitado::TOTAL},
                     {edAgregado, &ItemDigitado::AGREGADO},    {edDesconto, &ItemDigitado::DESCONTO},
                     {edTotalLiquido, &ItemDigitado::TOTALLIQUIDO}, {edCustoTotal, &ItemDigitado::CUSTOTOTAL},
                     {edMargemAtac, &ItemDigitado::MARGEM_ATAC}, {edPrecoAtac, &ItemDigitado::PRECO_VENDA_ATC},
                     {edCustoVarejo, &ItemDigitado::CUSTO_VAREJO}, {edMargem, &ItemDigitado::MARGEM},
                     {edPrecoVenda, &ItemDigitado::PRECO_VENDA}};
    // What is typed is the item's value; computed values keep their places until stored.
    for (const auto &[e, membro] : m_valoresItem)
        connect(e, &QLineEdit::textEdited, this, [this, m = membro](const QString &t) { m_item.*m = valorDigitado(t); });
    // textEdited fires for the user's typing and not for setText, so when mostrarItem rewrites a
    // field the displayed text is not parsed back into m_item.
    connect(edDescricao, &QLineEdit::textEdited, this, [this](const QString &t) { m_item.DESCRICAO = t; });
    connect(edCFOP, &QLineEdit::textEdited, this, [this](const QString &t) { m_item.CFOP = t; });
    // Uses textChanged, which also fires when code sets the text, so m_item.CONFIRM follows the
    // field whichever way it changes.
    connect(edConfirma, &QLineEdit::textChanged, this, [this](const QString &t) { m_item.CONFIRM = t; });

    // The staged items
    grdItens = gradeDeItens(this);
    v->addWidget(grdItens, 1);

    auto *sob = new QHBoxLayout;
    btExcluirItem = new QPushButton(QStringLiteral("Excluir Item"), this);
    btExcluirItem->setObjectName(QStringLiteral("btExcluirItem"));
    sob->addWidget(btExcluirItem);
    sob->addStretch(1);
    auto *rotuloTotal = new QLabel(QStringLiteral("Total:"), this);
    lbTotal = new QLabel(this);
    lbTotal->setObjectName(QStringLiteral("lbTotal"));
    lbTotal->setMinimumWidth(120);
    lbTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont negrito = lbTotal->font();
    negrito.setBold(true);
    negrito.setPointSize(negrito.pointSize() + 2);
    lbTotal->setFont(negrito);
    rotuloTotal->setFont(negrito);
    sob->addWidget(rotuloTotal);
    sob->addWidget(lbTotal);
    v->addLayout(sob);

    auto *botoes = new QHBoxLayout;
    criarBotoesLancamento(this, btNovo, btCancelar, btGravar, btFechar);
    botoes->addWidget(new QLabel(QStringLiteral("F12 - Entradas pendentes"), this));
    botoes->addStretch(1);
    for (QPushButton *b : {btNovo, btCancelar, btGravar, btFechar}) {
        // Push buttons in a QDialog are auto-default, and Enter would then press one of them. It
        // is turned off because Enter moves between the fields in this window.
        b->setAutoDefault(false);
        b->setMinimumSize(120, 30);
        botoes->addWidget(b);
    }
    btExcluirItem->setAutoDefault(false);
    v->addLayout(botoes);
    StatusBar1 = new QStatusBar(this);
    v->addWidget(StatusBar1);
    resize(1000, 680);

    connect(btNovo, &QPushButton::clicked, this, &TfrmEntradaProdutos::btNovoClick);
    connect(btCancelar, &QPushButton::clicked, this, &TfrmEntradaProdutos::btCancelarClick);
    connect(btGravar, &QPushButton::clicked, this, &TfrmEntradaProdutos::btGravarClick);
    connect(btFechar, &QPushButton::clicked, this, &QDialog::accept);
    connect(btExcluirItem, &QPushButton::clicked, this, &TfrmEntradaProdutos::btExcluirItemClick);
    connect(btCadProdutos, &QPushButton::clicked, this, [this] { abrirCadastroProdutos(m_conexao, this); });
    enterAvanca(this);
}

// States ------------------------------------------------------------------------------------------

void TfrmEntradaProdutos::TravarBotoes()
{
    travarBotoesLancamento(botoes(), m_aberta, {btExcluirItem});
}

void TfrmEntradaProdutos::ControlarCampos()
{
    // The fields become read-only instead of disabled, so they can still take focus while no entry
    // is open. This is why the exit handlers test m_aberta themselves.
    for (QLineEdit *e : {edFornecedor, edEmissao, edDocumento, edValorNF, edDescontos, edValorLiquido, edChave,
                         edBaseICMS, edValorICMS, edBaseST, edValorST, edIPI, edFrete, edItens, edSerie, edOutras})
        e->setReadOnly(!m_aberta);
    for (QRadioButton *r : {rbModelo01, rbModelo55, rbDestinacao[0], rbDestinacao[1], rbDestinacao[2], rbDestinacao[3]})
        r->setEnabled(m_aberta);
    // Items are typed only into an open entry.
    for (QLineEdit *e : {edProduto, edDescricao, edCFOP, edRelacao, edQuant, edValor, edValIPI, edAlicIPI, edAgregado,
                         edDesconto, edMargemAtac, edPrecoAtac, edMargem, edPrecoVenda, edConfirma})
        e->setReadOnly(!m_aberta);
    btCadProdutos->setEnabled(m_aberta);
}

void TfrmEntradaProdutos::limparCabecalho()
{
    // The result depends on m_aberta, so the flag must be changed before this is called. Opening
    // gives "0,00" in the amounts, NF-e as the model and the first destination; closing leaves the
    // texts blank.
    for (QLineEdit *e : {edFornecedor, edChave, edEntrada, edDocumento, edEmissao, edSerie})
        e->clear();
    for (QLineEdit *e : {edValorLiquido, edBaseICMS, edValorICMS, edBaseST, edValorST, edIPI, edOutras, edDescontos,
                         edItens, edFrete, edValorNF})
        e->setText(m_aberta ? QStringLiteral("0,00") : QString());
    lbNomeFornecedor->clear();
    rbModelo55->setChecked(m_aberta);
    rbModelo01->setChecked(false);
    rbDestinacao[0]->setChecked(m_aberta);
}

// Copies the fields into m_cab and leaves COD and DATA alone, since btNovoClick set them. m_cab
// does not follow the typing, so this has to run before anything that uses the header: saving, the
// freight calculation and staging an item.
void TfrmEntradaProdutos::lerCabecalho()
{
    m_cab.FORNECEDOR = edFornecedor->text().trimmed();
    m_cab.MODELO_NF = rbModelo01->isChecked() ? 1 : 55;
    m_cab.CHAVE_NFE = edChave->text().trimmed();
    m_cab.DOCUMENTO = edDocumento->text().trimmed();
    m_cab.SERIE = edSerie->text().trimmed();
    // Stays empty when the text is not a date; conferirNaGravacao refuses the entry in that case.
    m_cab.DATA_EMISSAO = converterData(edEmissao->text());
    for (int i = 0; i < 4; ++i)
        if (rbDestinacao[i]->isChecked())
            m_cab.DESTINACAO = i + 1;
    m_cab.VALORLIQUIDO = valorDaGrade(edValorLiquido);
    m_cab.BASE_ICMS = valorDaGrade(edBaseICMS);
    m_cab.VALOR_ICMS = valorDaGrade(edValorICMS);
    // The field labelled "Base ICMS ST:" goes into BASECALCULO, while the ordinary ICMS base has
    // its own BASE_ICMS. The names are easy to swap.
    m_cab.BASECALCULO = valorDaGrade(edBaseST);
    m_cab.VALOR_ICMS_ST = valorDaGrade(edValorST);
    m_cab.VALOR_IPI = valorDaGrade(edIPI);
    m_cab.OUTRAS_DESP = valorDaGrade(edOutras);
    m_cab.DESCONTO = valorDaGrade(edDescontos);
    m_cab.ITENS = valorDaGrade(edItens);
    m_cab.VALOR_FRETE = valorDaGrade(edFrete);
    m_cab.VALOR = valorDaGrade(edValorNF);
}

void TfrmEntradaProdutos::novoItem()
{
    // The numeric members start without a value and show as blank, except AGREGADO, which starts
    // at zero. The product field is not touched here, so callers that want it blank clear it
    // themselves.
    m_item = ItemDigitado{};
    m_item.AGREGADO = Decimal();
    mostrarItem();
}

void TfrmEntradaProdutos::mostrarItem()
{
    // Redraws the item from m_item, including values the user has just typed. escrever skips equal
    // texts, so fields that did not change keep their cursor. The product field is missing from
    // the list because its handlers write it.
    for (const auto &[e, membro] : m_valoresItem)
        escrever(e, textoValor(m_item.*membro));
    escrever(edDescricao, m_item.DESCRICAO);
    escrever(edCFOP, m_item.CFOP);
    escrever(edConfirma, m_item.CONFIRM);
    escrever(edReferencia, m_item.REFERENCIA);
    escrever(edUnidade, m_item.UNDC);
}

void TfrmEntradaProdutos::mostrarItens()
{
    // Read before anything is cleared: if the query throws, the grid and m_idsGrade keep their
    // previous, matching contents. With no open entry the list is simply empty and the database is
    // not asked.
    const auto itens = m_aberta ? itensEstagiados(m_conexao, m_cab.COD) : std::vector<ItemEstagiado>{};
    m_idsGrade.clear();
    std::vector<std::array<QString, 5>> linhas;
    linhas.reserve(itens.size());
    Decimal total;
    for (const ItemEstagiado &i : itens) {
        // Holds the id for each grid row in the same order; btExcluirItemClick uses the row number
        // as an index into it.
        m_idsGrade.push_back(i.id);
        // The label adds up the net totals, while the grid's last column shows the gross TOTAL.
        // The two need not agree when items have a discount or added costs.
        total += i.TOTALLIQUIDO;
        // The quantity with the places it has (1,235 kg).
        linhas.push_back({i.PRODUTO, i.DESCRICAO, numeroBRAte(i.QUANT, 4),
                          formatarN(Decimal::deDouble(i.VALOR, 2), 0, 2).trimmed(),
                          formatarN(Decimal::deDouble(i.TOTAL, 2), 0, 2).trimmed()});
    }
    mostrarNaGradeDeItens(grdItens, linhas);
    lbTotal->setText(m_aberta ? formatarN(total, 0, 2).trimmed() : QString());
}

void TfrmEntradaProdutos::fecharEntrada()
{
    // Cleared first because limparCabecalho, mostrarItens, TravarBotoes and ControlarCampos all
    // read it. With the flag still set, they would refill the window for an entry that is over.
    m_aberta = false;
    m_reabertas.clear();
    m_copias.clear();
    m_cnpjValidado.clear();
    m_cab = CabecalhoDigitado{};
    limparCabecalho();
    edProduto->clear();
    novoItem();
    mostrarItens();
    TravarBotoes();
    ControlarCampos();
    btNovo->setFocus();
}

// Novo, Cancelar, Gravar ---------------------------------------------------------------------------

void TfrmEntradaProdutos::btNovoClick()
{
    if (m_aberta)
        return;
    QString cod;
    try {
        // The code is taken before any state changes, so a failure leaves the window closed as it
        // was.
        cod = gerarCodigo(m_conexao, QStringLiteral("entrada"), 6);
    } catch (const std::exception &e) {
        avisarErro(QStringLiteral("Erro ao iniciar a entrada"), e);
        return;
    }
    m_cab = CabecalhoDigitado{};
    m_cab.COD = cod;
    m_cab.DATA = Ambiente::hoje();
    // No item of this entry has been staged yet. confirmaSaiu passes the opposite of this flag to
    // estagiarItem, so the first item is treated differently from the rest.
    m_pendenteGravado = false;
    m_fretePorItem = Decimal();
    // A neutral ratio of 1 that holds until produtoEscolhido replaces it with the product's own.
    m_relacaoItem = Decimal::deInteiro(1);
    m_reabertas.clear();
    m_copias.clear();
    m_cnpjValidado.clear();
    // Must precede the four calls below that draw the window, since they take the open state from
    // this flag.
    m_aberta = true;
    TravarBotoes();
    ControlarCampos();
    limparCabecalho();
    edEntrada->setText(textoDataEntrada(m_cab.DATA));
    edProduto->clear();
    novoItem();
    mostrarItens();
    edFornecedor->setFocus();
}

void TfrmEntradaProdutos::btCancelarClick()
{
    if (!m_aberta)
        return;
    if (MostrarMensagem(QStringLiteral("Cancelar a entrada de produtos?"), {}, {}, TipoMensagem::Pergunta,
                        BotaoPadrao::Sim)
        != mrSim)
        return;
    // The items typed here stay pending; the copies of reopened entries go, their originals stay.
    try {
        // If the removal fails the entry stays open, so the user can try again and closeEvent sees
        // that it was not cancelled.
        excluirItensEstagiados(m_conexao, m_copias);
    } catch (const std::exception &e) {
        avisarErro(QStringLiteral("Erro ao cancelar a entrada"), e);
        return;
    }
    fecharEntrada();
}

bool TfrmEntradaProdutos::conferirNaGravacao()
{
    // Runs the checks in a fixed order and stops at the first that fails, after showing its
    // message and moving the focus to the field concerned. The database reads may throw;
    // btGravarClick catches that apart from an ordinary refusal.
    lerCabecalho();
    // The sum comes from the staged rows in the database, not from the grid or its label.
    const Decimal soma = totalEstagiado(m_conexao, m_cab.COD);
    if (!totaisConferem(soma, m_cab.VALORLIQUIDO, m_cab.DESCONTO)) {
        MostrarMensagem(QStringLiteral("Valor total dos produtos está diferente da soma dos itens!\n"
                                       "verifique a existencia de erros na entrada dos produtos"));
        edValorNF->setFocus();
        return false;
    }
    const QString chave = chaveSemEspacos(m_cab.CHAVE_NFE);
    if (m_cab.MODELO_NF == 55 && chave.isEmpty()) {
        MostrarMensagem(QStringLiteral("Informe a Chave na NFe"));
        edChave->setFocus();
        return false;
    }
    // For model 55 the key must pass full validation. For the paper model an empty key is accepted
    // and a filled one is limited to 44 characters, so one of 45 is refused under both.
    if ((m_cab.MODELO_NF == 55 && !ValidarChaveNFe(chave)) || chave.size() > 44) {
        MostrarMensagem(QStringLiteral("A Chave da NFe informada não é válida!"),
                        QStringLiteral("Verifique se foi digitada corretamente"));
        edChave->setFocus();
        return false;
    }
    const auto f = fornecedorEntrada(m_conexao, m_cab.FORNECEDOR);
    if (!f) {
        MostrarMensagem(QStringLiteral("Não foi informado o fornecedor ou o Fornecedor informado está incorreto"));
        edFornecedor->setFocus();
        return false;
    }
    const auto recusa = criticarFornecedor(*f);
    // The supplier's refusal is split in two. An invalid CNPJ is reported now, since comparing it
    // with the key would be pointless. Other refusals wait until after the issuer check below, so
    // a key from another supplier is reported first.
    if (recusa && !ValidarCNPJ(f->CNPJ.trimmed())) {
        mostrar(*recusa);
        edFornecedor->setFocus();
        return false;
    }
    if (m_cab.MODELO_NF == 55) {
        const QString cnpjChave = lerChave(chave).cnpj;
        // The CNPJ inside the key must be the supplier's or the shop's own, because the shop also
        // issues notes that it enters here.
        if (cnpjChave != f->CNPJ.trimmed() && cnpjChave != cnpjDaLoja(m_conexao)) {
            mostrar(recusaEmitente());
            edFornecedor->setFocus();
            return false;
        }
    }
    if (recusa) {
        mostrar(*recusa);
        edFornecedor->setFocus();
        return false;
    }
    if (!m_cab.DATA_EMISSAO) {
        MostrarMensagem(QStringLiteral("informe uma data válida"));
        edEmissao->setFocus();
        return false;
    }
    return true;
}

void TfrmEntradaProdutos::btGravarClick()
{
    if (!m_aberta)
        return;
    // The checks have their own try block, so an error while reading is reported as a failed check
    // and the user is not asked to confirm.
    try {
        if (!conferirNaGravacao())
            return;
    } catch (const std::exception &e) {
        avisarErro(QStringLiteral("Erro ao conferir a entrada"), e);
        return;
    }
    if (MostrarMensagem(QStringLiteral("Confirma o lançamento desta nota?"), {}, {}, TipoMensagem::Pergunta,
                        BotaoPadrao::Sim)
        != mrSim) {
        edEmissao->setFocus();
        return;
    }
    // Takes away the notice of the previous entry, so it cannot be read as the result of this
    // attempt.
    retirarAviso(StatusBar1);
    try {
        // The codes of the reopened entries go along with the header; the items are not passed
        // because they are already staged under m_cab.COD.
        gravarEntradaDigitada(m_conexao, m_cab, m_reabertas);
    } catch (const ErroGravacaoEntrada &e) {
        // Nothing was written: the entry stays open as it was typed.
        registrarNoLog(e);
        // The stage carried by the error selects the message. A repeated key is the one case that
        // moves the focus, since the user can correct it in a field.
        switch (e.etapa()) {
        case ErroGravacaoEntrada::Etapa::ChaveRepetida:
            MostrarMensagem(e.mensagem(), QStringLiteral("Verifique se foi digitada corretamente"));
            edChave->setFocus();
            break;
        case ErroGravacaoEntrada::Etapa::Notas:
            MostrarMensagem(QStringLiteral("Erro ao Lancar Notas"), {}, e.mensagem());
            break;
        case ErroGravacaoEntrada::Etapa::Produtos:
            MostrarMensagem(QStringLiteral("Erro ao Lancar Produtos"), {}, e.mensagem());
            break;
        }
        return;
    } catch (const std::exception &e) {
        avisarErro(QStringLiteral("Erro ao Lancar Notas"), e);
        return;
    }
    // Reached after a successful save. Any error has returned above, with the typed header and the
    // staged items still in place.
    fecharEntrada();
    avisarNaBarra(StatusBar1, QStringLiteral("Nota lançada no estoque"));
}

void TfrmEntradaProdutos::btExcluirItemClick()
{
    if (!m_aberta)
        return;
    const int linha = grdItens->currentRow();
    // currentRow is -1 when nothing is selected, and the upper bound protects the index into
    // m_idsGrade.
    if (linha < 0 || linha >= int(m_idsGrade.size()))
        return;
    if (MostrarMensagem(QStringLiteral("Excluir o item selecionado?"), {}, {}, TipoMensagem::Pergunta, BotaoPadrao::Sim)
        != mrSim)
        return;
    try {
        // Deletes by the staged row's id, since the same product may appear on several rows.
        // Reading the list again then renews the ids and the total together.
        excluirItemEstagiado(m_conexao, m_idsGrade[size_t(linha)]);
        mostrarItens();
    } catch (const std::exception &e) {
        avisarErro(QStringLiteral("Erro ao excluir o item"), e);
    }
}

void TfrmEntradaProdutos::abrirPendentes()
{
    // The save button's enabled state decides whether a pending entry may be brought in, since the
    // items need an open entry to be copied to.
    if (!btGravar->isEnabled())
        return;
    // Leaves out the current entry and those already reopened, so the same pending items are not
    // offered again and counted twice.
    QStringList exceto = m_reabertas;
    exceto << m_cab.COD;
    const std::optional<QString> pendente = pontoAbrirCancelada(&m_conexao, exceto);
    if (!pendente || pendente->isEmpty())
        return;
    try {
        const auto copias = LancarItens(m_conexao, m_cab.COD, *pendente);
        // Two records are kept for different ends: m_copias lists the copied rows that Cancelar
        // deletes, and m_reabertas the source codes handed over when the entry is saved. Both
        // change after LancarItens succeeds, so a failure there leaves them as they were.
        m_copias.insert(m_copias.end(), copias.begin(), copias.end());
        m_reabertas << *pendente;
        mostrarItens();
    } catch (const std::exception &e) {
        avisarErro(QStringLiteral("Erro ao abrir a entrada pendente"), e);
    }
}

// The header's fields ---------------------------------------------------------------------------

bool TfrmEntradaProdutos::verificarFornecedor(const FornecedorEntrada &f)
{
    // The dereference below relies on criticarFornecedor giving a refusal for every CNPJ that
    // ValidarCNPJ rejects. If one of the two rules changes, the other must follow.
    if (!ValidarCNPJ(f.CNPJ.trimmed())) {
        mostrar(*criticarFornecedor(f));
        edFornecedor->setFocus();
        return false;
    }
    // Stored as soon as the number itself is valid, before the supplier's other conditions are
    // examined. chaveSaiu later compares it with the issuer in the key.
    m_cnpjValidado = f.CNPJ.trimmed();
    if (const auto recusa = criticarFornecedor(f)) {
        mostrar(*recusa);
        edFornecedor->setFocus();
        return false;
    }
    return true;
}

void TfrmEntradaProdutos::fornecedorSaiu()
{
    if (!m_aberta)
        return;
    const QString texto = edFornecedor->text().trimmed();
    if (texto.isEmpty()) {
        lbNomeFornecedor->clear();
        return;
    }
    const QString cod = completarZeros(texto, 8);
    edFornecedor->setText(cod);
    const auto f = fornecedorEntrada(m_conexao, cod);
    if (!f) {
        lbNomeFornecedor->clear();
        // A code that is not found opens the supplier search. The choice is written and the focus
        // returns to the field, so leaving it again runs this handler on the chosen code and fills
        // in the name.
        if (const auto escolha = pontoPesquisarFornecedor()) {
            edFornecedor->setText(escolha->value(QStringLiteral("COD")).toString().trimmed());
            edFornecedor->setFocus();
        }
        return;
    }
    lbNomeFornecedor->setText(f->NOME.left(25));
    verificarFornecedor(*f);
}

void TfrmEntradaProdutos::documentoSaiu()
{
    if (!m_aberta)
        return;
    const QString texto = edDocumento->text().trimmed();
    if (!texto.isEmpty())
        edDocumento->setText(completarZeros(texto, 10));
}

void TfrmEntradaProdutos::chaveSaiu()
{
    if (!m_aberta)
        return;
    // Works from the key to the rest of the header: checks its form, refuses one already entered,
    // finds the supplier by the CNPJ inside it, then fills in supplier, number and series. An
    // empty key ends it quietly, and conferirNaGravacao decides later whether one was required.
    const QString chave = chaveSemEspacos(edChave->text().trimmed());
    if (chave.isEmpty())
        return;
    const bool nfe = rbModelo55->isChecked();
    // A key longer than 44 digits cannot be stored, whatever the model.
    if ((nfe && !ValidarChaveNFe(chave)) || chave.size() > 44) {
        MostrarMensagem(QStringLiteral("A Chave da NFe informada não é válida!"),
                        QStringLiteral("Verifique se foi digitada corretamente"));
        edChave->setFocus();
        return;
    }
    if (chaveJaLancada(m_conexao, chave)) {
        MostrarMensagem(QStringLiteral("Já foi dada entrada nesta NFE!"),
                        QStringLiteral("Verifique se foi digitada corretamente"));
        edChave->setFocus();
        return;
    }
    const DadosChave dados = lerChave(chave);
    // The shop's own notes (returns, transfers) come from no registered supplier.
    if (!dados.cnpj.isEmpty() && dados.cnpj == cnpjDaLoja(m_conexao))
        return;
    const auto f = fornecedorPorCnpj(m_conexao, dados.cnpj);
    if (!f) {
        MostrarMensagem(QStringLiteral("O fornecedor desta nota ainda não está cadastrado!"), {},
                        QStringLiteral("Cadastre o fornecedor antes de continumar"));
        edChave->setFocus();
        return;
    }
    // The key's data replaces what was typed in these fields. It is written before the supplier is
    // checked, so after a refusal the user still sees which supplier the key pointed to.
    edFornecedor->setText(f->COD);
    lbNomeFornecedor->setText(f->NOME.left(25));
    edDocumento->setText(dados.numero);
    edSerie->setText(dados.serie);
    if (!verificarFornecedor(*f))
        return;
    // Applies to NF-e alone and runs after verificarFornecedor has accepted the supplier, because
    // that call is what sets m_cnpjValidado.
    if (nfe && m_cnpjValidado != dados.cnpj) {
        mostrar(recusaEmitente());
        edChave->setFocus();
    }
}

void TfrmEntradaProdutos::emissaoSaiu()
{
    if (!m_aberta)
        return;
    const auto data = converterData(edEmissao->text());
    if (!data) {
        MostrarMensagem(QStringLiteral("informe uma data válida"));
        edEmissao->setFocus();
        return;
    }
    const QString chave = chaveSemEspacos(edChave->text().trimmed());
    if (chave.isEmpty())
        return;
    // The key carries the month of issue, so the typed date must fall inside it. Both ends count:
    // a key from a 30-day month accepts the 1st and the 30th and refuses the 1st of the next.
    // Without a key any valid date passes.
    const auto mes = mesDaChave(chave);
    if (!mes) {
        MostrarMensagem(QStringLiteral("A Chave da NFe informada não é válida!"),
                        QStringLiteral("Verifique se foi digitada corretamente"));
        edEmissao->setFocus();
        return;
    }
    if (*data < mes->primeiro || *data > mes->ultimo) {
        MostrarMensagem(QStringLiteral("A data de emissão da nota está errada"), {},
                        QStringLiteral("Deve estar entre: ") + textoDataEntrada(mes->primeiro) + QStringLiteral(" e ")
                            + textoDataEntrada(mes->ultimo));
        edEmissao->setFocus();
    }
}

void TfrmEntradaProdutos::freteSaiu()
{
    if (!m_aberta)
        return;
    // valorTotal and fretePorItem work on m_cab, so the fields are read first. The computed total
    // replaces whatever was in the invoice total, and the freight share is kept for items
    // calculated or staged from now on; rows staged earlier are not changed here.
    lerCabecalho();
    edValorNF->setText(textoValor(m_cab.valorTotal()));
    m_fretePorItem = m_cab.fretePorItem();
}

// The item's fields -----------------------------------------------------------------------------

void TfrmEntradaProdutos::produtoEscolhido(const QString &cod)
{
    // The lookup fills a copy, so when it fails m_item keeps what it had. On success RELACAO must
    // hold a value, because it is dereferenced to become m_relacaoItem, the product's own ratio
    // that calcularItem receives beside the item.
    ItemDigitado item = m_item;
    if (PegarDadosDoProduto(m_conexao, cod, item)) {
        m_item = item;
        m_relacaoItem = *m_item.RELACAO;
        edProduto->setText(m_item.PRODUTO);
    }
    mostrarItem();
}

void TfrmEntradaProdutos::produtoSaiu()
{
    if (!m_aberta)
        return;
    const QString texto = edProduto->text().trimmed();
    if (texto.isEmpty())
        return;
    // Passing through the field again with the same product does nothing. Loading it once more
    // would overwrite the values already typed for the item.
    if (!m_item.PRODUTO.isEmpty() && texto == m_item.PRODUTO)
        return;
    const QString cod = Produtos::localizar(m_conexao, texto);
    edProduto->setText(cod.isEmpty() ? SemProduto : cod);
    // The CFOP of the previous item is proposed for the next one. It goes in before
    // produtoEscolhido, which copies m_item and so carries it along.
    m_item.CFOP = m_cfopAnterior;
    if (!cod.isEmpty()) {
        produtoEscolhido(cod);
        return;
    }
    // With no product in m_item, confirmaSaiu will not stage anything, and leaving this field
    // again starts a new search.
    m_item.PRODUTO.clear();
    mostrarItem();
    // The reader is closed while the search window is open and started again afterwards, whether
    // or not a product was chosen.
    m_leitor->fechar();
    const auto escolha = PesquisarProduto();
    if (escolha)
        produtoEscolhido(escolha->value(QStringLiteral("COD")).toString().trimmed());
    ligarLeitor();
}

void TfrmEntradaProdutos::cfopEntrou() { StatusBar1->showMessage(DicaCFOP); }

void TfrmEntradaProdutos::cfopSaiu()
{
    const QString cfop = edCFOP->text().trimmed();
    // Remembered for produtoSaiu, which gives it to the next product.
    m_cfopAnterior = cfop;
    if (!m_aberta)
        return;
    if (!cfopDeEntrada(m_conexao, cfop)) {
        MostrarMensagem(cfop, {}, QStringLiteral("Não é um CFOP válido"));
        edCFOP->setFocus();
    }
}

void TfrmEntradaProdutos::alicIPISaiu()
{
    if (!m_aberta)
        return;
    // Recalculates the gross total on m_item, which already holds the typed numbers; mostrarItem
    // then brings the result to the fields.
    calcularTotalBruto(m_item);
    mostrarItem();
}

void TfrmEntradaProdutos::descontoSaiu()
{
    if (!m_aberta)
        return;
    // Uses the freight share from freteSaiu and the product's ratio from produtoEscolhido. The
    // results are shown before the warning, and the warning does not undo them or hold the focus.
    const auto aviso = calcularItem(m_item, m_fretePorItem, m_relacaoItem);
    mostrarItem();
    if (aviso)
        MostrarMensagem(*aviso);
}

void TfrmEntradaProdutos::margemAtacSaiu()
{
    // This handler and the three after it share one pattern: the pricing rule receives m_item, not
    // the fields, so mostrarItem is needed for its result to be seen.
    margemAtacadoSaiu(m_item);
    mostrarItem();
}

void TfrmEntradaProdutos::precoAtacSaiu()
{
    precoAtacadoSaiu(m_item);
    mostrarItem();
}

void TfrmEntradaProdutos::margemSaiu()
{
    margemVarejoSaiu(m_item);
    mostrarItem();
}

void TfrmEntradaProdutos::precoVendaSaiu()
{
    precoVarejoSaiu(m_item);
    mostrarItem();
}

void TfrmEntradaProdutos::confirmaSaiu()
{
    // This is the last field of the item, so leaving it decides where to go next. With no open
    // entry the focus goes to Fechar, and with no product typed to Gravar, which lets the user
    // finish by passing through an empty item.
    if (!m_aberta) {
        btFechar->setFocus();
        return;
    }
    if (m_item.PRODUTO.isEmpty()) {
        btGravar->setFocus();
        return;
    }
    if (const auto recusa = criticarItemDigitado(m_item)) {
        MostrarMensagem(*recusa);
        // The message itself tells which field to return to: the cost message leads to edValor,
        // the two quantity messages to edQuant and any other to edRelacao. A new refusal therefore
        // lands on edRelacao unless it is added here.
        const bool quantidade = *recusa == MsgInformeQuantidade || *recusa == MsgQuantidadeCasas;
        (*recusa == MsgInformeCusto ? edValor : quantidade ? edQuant : edRelacao)->setFocus();
        return;
    }
    // Any other answer leaves the item typed and unstaged, without a message. Lower case and
    // surrounding spaces are accepted, so " s" also confirms.
    if (m_item.CONFIRM.trimmed().toUpper() != QLatin1String("S"))
        return;
    lerCabecalho();
    try {
        // The last argument is true until one item has been staged, which makes the first call
        // different from those that follow.
        estagiarItem(m_conexao, m_cab, m_item, m_fretePorItem, !m_pendenteGravado);
    } catch (const std::exception &e) {
        // Nothing was staged: the item stays typed.
        avisarErro(QStringLiteral("Erro ao gravar o item"), e);
        return;
    }
    // Set after estagiarItem returns, so if the first item fails, the next attempt is still
    // treated as the first.
    m_pendenteGravado = true;
    // Kept apart from the staging above: the item is already stored, so a failure to reread the
    // list must not leave it typed, where confirming again would stage it twice.
    try {
        mostrarItens();
    } catch (const std::exception &e) {
        avisarErro(QStringLiteral("Erro ao ler os itens"), e);
    }
    novoItem();
    // novoItem cleared the confirmation, so "S" is proposed again and the next item can be
    // confirmed by just passing through the field.
    m_item.CONFIRM = QStringLiteral("S");
    mostrarItem();
    edProduto->clear();
    edProduto->setFocus();
}

// Reader, keys, closing -------------------------------------------------------------------------

void TfrmEntradaProdutos::ligarLeitor()
{
    // A reader that cannot be started is reported and nothing more; products can still be typed.
    if (!ligarLeitorFixo(m_leitor))
        MostrarMensagem(QStringLiteral("Não foi possível iniciar o leitor fixo"),
                        QStringLiteral("Feche outra aplicação que estiver usando-o"));
}

void TfrmEntradaProdutos::LeitorLeCodigo(const QString &codigo)
{
    // Codes read while no entry is open are dropped, since the product field is locked then.
    if (!m_aberta)
        return;
    codigoLidoNoCampo(edProduto, codigo);
}

void TfrmEntradaProdutos::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // Started when the window is shown and closed in done, so the reader is not held by a window
    // that was created but not displayed.
    ligarLeitor();
}

bool TfrmEntradaProdutos::FormKeyDown(int tecla)
{
    // F12 counts as handled even when abrirPendentes finds nothing to open. The return value tells
    // keyPressEvent whether to stop there.
    if (tecla == Qt::Key_F12) {
        abrirPendentes();
        return true;
    }
    return teclaDeLancamento(botoes(), tecla);
}

void TfrmEntradaProdutos::keyPressEvent(QKeyEvent *e)
{
    // Handled keys do not reach QDialog, which would act on Esc and Enter by itself. Combinations
    // with a modifier such as Ctrl skip the shortcuts.
    if (e->modifiers() == Qt::NoModifier && FormKeyDown(e->key()))
        return;
    // Enter on a choice (model, destination) goes on to the next field too.
    if (enterNaEscolha(this, e))
        return;
    QDialog::keyPressEvent(e);
}

// QDialog calls this to dismiss the window. It is turned into the Escape shortcut, so dismissal
// follows the entry's own key rules instead of closing at once.
void TfrmEntradaProdutos::reject() { FormKeyDown(Qt::Key_Escape); }

void TfrmEntradaProdutos::closeEvent(QCloseEvent *e)
{
    // An open entry is cancelled first, with the same question.
    if (m_aberta) {
        btCancelarClick();
        // Tested again because btCancelarClick leaves the flag set when the user answers no or the
        // removal fails; the window then stays open.
        if (m_aberta) {
            e->ignore();
            return;
        }
    }
    // For a visible dialog Qt's version calls reject and ignores the event if the window is still
    // showing, so this path also runs through the Escape rule above.
    QDialog::closeEvent(e);
}

void TfrmEntradaProdutos::done(int resultado)
{
    // accept ends in done, so leaving through Fechar releases the reader as well.
    m_leitor->fechar();
    QDialog::done(resultado);
}

bool TfrmEntradaProdutos::eventFilter(QObject *objeto, QEvent *evento)
{
    if (objeto == edCFOP && evento->type() == QEvent::FocusIn)
        cfopEntrou();
    // Exit handlers open message boxes and move the focus, which causes further focus events.
    // m_verificando is passed to saidaDoCampo and tested here so that those events do not start
    // another check inside the first.
    if (!m_verificando && saiuDoCampo(evento, btCancelar)) {
        using J = TfrmEntradaProdutos;
        // Connects each field to the handler for leaving it. Fields not listed, such as edQuant
        // and edValor, have no check of their own on leaving; confirmaSaiu examines the item as a
        // whole.
        saidaDoCampo(this, objeto, m_verificando,
                     {{edFornecedor, &J::fornecedorSaiu}, {edChave, &J::chaveSaiu},
                      {edDocumento, &J::documentoSaiu},   {edEmissao, &J::emissaoSaiu},
                      {edFrete, &J::freteSaiu},           {edProduto, &J::produtoSaiu},
                      {edCFOP, &J::cfopSaiu},             {edAlicIPI, &J::alicIPISaiu},
                      {edDesconto, &J::descontoSaiu},     {edMargemAtac, &J::margemAtacSaiu},
                      {edPrecoAtac, &J::precoAtacSaiu},   {edMargem, &J::margemSaiu},
                      {edPrecoVenda, &J::precoVendaSaiu}, {edConfirma, &J::confirmaSaiu}});
        if (objeto == edCFOP)
            StatusBar1->clearMessage();
    }
    // The event goes on to the field in every case, so the line edit still does its own focus
    // handling.
    return QDialog::eventFilter(objeto, evento);
}
