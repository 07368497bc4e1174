/*
 * Lets the user browse, search, create and edit one product at a time in a tabbed form, and opens
 * the windows that hang on it, such as grid and composition. The constructor builds the widgets
 * and binds them to columns; the first show reads the configuration, which decides the column
 * behind the tax box. Loading a product sets the PROD parameter and reopens the row, after which
 * linhaMostrada refreshes what is not bound. An edit goes through the focus rules in campoDeixado,
 * then criticar, then gravarLinha, which hands the row to Produtos.
 */
#include "masterdata/untCadProdutos.h"

#include "masterdata/BuscasProduto.h"
#include "masterdata/LigacoesCadastro.h"
#include "masterdata/PaginasProduto.h"
#include "masterdata/untCadGrade.h"
#include "masterdata/untComposicao.h"
#include "masterdata/untTributos.h"
#include "platform/ExecutarShell.h"
#include "platform/LeitorSerial.h"
#include "shell/Controles.h"
#include "shell/regras/Usuarios.h"
#include "shell/untAppException.h"
#include "shell/untCodbarra.h"
#include "shell/untDados.h"
#include "shell/untMenu.h"
#include "shell/untPesCST.h"
#include "shell/untPesNCM.h"
#include "shell/untPesProd.h"
#include "shell/untPrincipal.h"
#include "shell/untRotinas.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString ProdutoJaCadastrado = QStringLiteral("Produto ja cadastrado");
// These two lists only fill the drop-down of DBComboBox1. The box is editable, so a value outside
// them can still be typed, up to four characters.
const QStringList SituacoesICMSProduto = {"000", "010", "020", "030", "040", "041", "050", "051", "060", "070", "090"};
const QStringList SituacoesCSOSN = {"0101", "0102", "0103", "0201", "0400", "0500"};

// An invalid variant and a database NULL both become an empty string, so callers need no separate
// null test.
QString textoOuVazio(const QVariant &v) { return v.isValid() && !v.isNull() ? v.toString() : QString(); }

// Reads a number as typed on the form, with comma or point as the decimal mark: " 12,50 " becomes
// "12.50" before conversion. Blank text gives nullopt rather than zero, so the caller decides what
// a blank means. Thousands marks are not removed; the field validators allow only one separator.
std::optional<Decimal> decimalDoTexto(const QString &t)
{
    QString s = t.trimmed();
    s.replace(u',', u'.');
    if (s.isEmpty())
        return std::nullopt;
    return Decimal::deTexto(s);
}

// A column value may arrive as a Decimal or as something else, such as text. A Decimal is returned
// untouched; the rest goes through the text parser, and null or blank ends up as zero.
Decimal decimalDoValor(const QVariant &v)
{
    if (v.metaType() == QMetaType::fromType<Decimal>())
        return v.value<Decimal>();
    return decimalDoTexto(textoOuVazio(v)).value_or(Decimal());
}

// Describes the table to the base form. The filter ties the row set to a single code, so moving to
// another product means changing PROD and reopening, which is what carregar does. The counter name
// and the width of 8 are repeated in criticar when a code has to be drawn again, so change them in
// both places.
TabelaCadastro tabelaProdutos()
{
    TabelaCadastro t;
    t.tabela = QStringLiteral("TBPRODUTOS");
    t.chave = QStringLiteral("COD");
    t.contador = QStringLiteral("produtos");
    t.larguraChave = 8;
    t.colunas = colunasProduto().mid(1);
    t.filtro = QStringLiteral("COD = :PROD");
    t.parametros.insert(QStringLiteral("PROD"), QStringLiteral("00000000"));
    return t;
}

} // namespace

TfrmCadProdutos::TfrmCadProdutos(fb::Conexao &conexao, QWidget *parent)
    : TfrmCadastroBase(QStringLiteral("Corvantel - Cadastro de Produtos"), tabelaProdutos(), conexao, parent),
      m_leitor(new LeitorSerial(this))
{
    setObjectName(QStringLiteral("frmCadProdutos"));
    // Without the data module the cash box name stays empty, and the configuration is then looked
    // up with that empty name.
    if (dmDados)
        caixa = dmDados->caixa();
    btNavegador->hide();
    btNovo->setText(QStringLiteral("&Novo [F2]"));
    btAlterar->setText(QStringLiteral("&Alterar [F5]"));
    btexcluir->setText(QStringLiteral("Apaga&r"));
    btGravar->setText(QStringLiteral("&Gravar [F10]"));
    btCancelar->setText(QStringLiteral("&Cancelar [ESC]"));
    btFechar->setText(QStringLiteral("&Fechar [ESC]"));
    // Existing connections from these two buttons to this window are dropped first. btNovoClick
    // and btAlterarClick below call the base versions themselves, so a base handler left connected
    // would run a second time on the same click.
    disconnect(btNovo, &QPushButton::clicked, this, nullptr);
    disconnect(btAlterar, &QPushButton::clicked, this, nullptr);
    connect(btNovo, &QPushButton::clicked, this, &TfrmCadProdutos::btNovoClick);
    connect(btAlterar, &QPushButton::clicked, this, &TfrmCadProdutos::btAlterarClick);

    auto *v = new QVBoxLayout(pnCampos);
    v->setContentsMargins(6, 2, 6, 4);
    v->setSpacing(6);

    // Searches and navigation.
    auto *barra = new QHBoxLayout;
    // Builds a button for the top bar. NoFocus matters here: a click does not take the focus from
    // the current field, so no focus-out rule runs because of it. Turning autoDefault off keeps
    // Enter in a field from pressing the button, as a dialog would otherwise do.
    const auto botao = [this, barra](const QString &texto, const char *nome) {
        auto *b = new QPushButton(texto, pnCampos);
        b->setObjectName(QString::fromLatin1(nome));
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::NoFocus);
        barra->addWidget(b);
        return b;
    };
    btPesquisar = botao(QStringLiteral("Pesquisar [F3]"), "btPesquisar");
    btAnt = botao(QStringLiteral("<< Anterior"), "btAnt");
    btProx = botao(QStringLiteral("Próximo >>"), "btProx");
    barra->addStretch(1);
    btGrade = botao(QStringLiteral("Grade"), "btGrade");
    SpeedButton7 = botao(QStringLiteral("Composição"), "SpeedButton7");
    v->addLayout(barra);

    QGridLayout *g = criarPainel(v, QStringLiteral("Identificação do produto"));
    edCod = ligarChave();
    edBarras = ligarTexto(QStringLiteral("BARRAS"), 14);
    edReferencia = ligarTexto(QStringLiteral("REFERENCIA"), 15);
    edNumFab = ligarTexto(QStringLiteral("NUMFAB"), 15);
    edBalanca = ligarTexto(QStringLiteral("CODBALANCA"), 4);
    edDescricao = ligarTexto(QStringLiteral("DESCRICAO"), 200);
    edAplicacao = ligarTexto(QStringLiteral("APLICACAO"), 100);
    edDescAbrev = ligarTexto(QStringLiteral("DESCABREV"), 50);
    edMarca = ligarTexto(QStringLiteral("MARCA"), 20);
    edLocal = ligarTexto(QStringLiteral("LOCAL"), 6);
    SpeedButton1 = botaoPesquisa(pnCampos, "SpeedButton1");
    SpeedButton2 = botaoPesquisa(pnCampos, "SpeedButton2");
    SpeedButton3 = botaoPesquisa(pnCampos, "SpeedButton3");
    SpeedButton4 = botaoPesquisa(pnCampos, "SpeedButton4");
    ABarra2 = new TCodbarra(pnCampos);
    ABarra2->setObjectName(QStringLiteral("ABarra2"));
    ABarra2->setFixedHeight(34);
    ABarra2->setLargura(1);
    ABarra2->setCodigo(QString());
    ABarra2->hide(); // shown with the code F12 generates
    cbGrupo = new QComboBox(pnCampos);
    cbGrupo->setObjectName(QStringLiteral("cbGrupo"));
    cbSubgrupo = new QComboBox(pnCampos);
    cbSubgrupo->setObjectName(QStringLiteral("cbSubgrupo"));
    ligar(std::make_unique<LigacaoLista>(QStringLiteral("GRUPO"), cbGrupo, true));
    ligar(std::make_unique<LigacaoLista>(QStringLiteral("SUBGRUPO"), cbSubgrupo, true));
    rotular(g, 0, 0, QStringLiteral("Código"), comBotao(pnCampos, edCod, SpeedButton1));
    rotular(g, 0, 1, QStringLiteral("Código de barras"), comBotao(pnCampos, edBarras, SpeedButton2));
    rotular(g, 0, 2, QStringLiteral("Referência"), comBotao(pnCampos, edReferencia, SpeedButton3));
    rotular(g, 0, 3, QStringLiteral("Nº Fabricante"), edNumFab);
    rotular(g, 0, 4, QStringLiteral("Balança"), comBotao(pnCampos, edBalanca, SpeedButton4));
    rotular(g, 0, 5, QString(), ABarra2);
    rotular(g, 1, 0, QStringLiteral("Descrição"), edDescricao, 4);
    rotular(g, 1, 4, QStringLiteral("Marca"), edMarca, 2);
    rotular(g, 2, 0, QStringLiteral("Aplicação"), edAplicacao, 3);
    rotular(g, 2, 3, QStringLiteral("Descrição Fiscal"), edDescAbrev, 2);
    rotular(g, 2, 5, QStringLiteral("Local"), edLocal);
    rotular(g, 3, 0, QStringLiteral("Grupo"), cbGrupo, 3);
    rotular(g, 3, 3, QStringLiteral("Subgrupo"), cbSubgrupo, 3);
    dica(edBarras, QStringLiteral("Código de barras do produto - F12 gera um código interno"));
    dica(edDescAbrev, QStringLiteral("Ctrl+F2 - abrevia a descrição"));
    dica(cbGrupo, QStringLiteral("Grupo do produto"));
    dica(cbSubgrupo, QStringLiteral("Subgrupo do produto"));

    paginas = new QTabWidget(pnCampos);
    paginas->setObjectName(QStringLiteral("paginas"));
    v->addWidget(paginas, 1);

    // Page "Estoque": units, stock, costs and prices, the flags.
    tsEstoque = new QWidget(paginas);
    paginas->addTab(tsEstoque, QStringLiteral("Estoque"));
    auto *ge = new QGridLayout(tsEstoque);
    ge->setHorizontalSpacing(8);
    ge->setVerticalSpacing(2);
    // The three unit lists are filled from the same nomesUnidades() in the same order.
    // unidadeEscolhida relies on that when it copies an index from one box to another.
    const auto lista = [this](const QString &coluna, const char *nome) {
        auto *c = new QComboBox(pnCampos);
        c->setObjectName(QString::fromLatin1(nome));
        c->addItems(nomesUnidades());
        ligar(std::make_unique<LigacaoLista>(coluna, c, false));
        return c;
    };
    // Creates a numeric field named "ed" plus the column and binds it with the given number of
    // places. The validator takes an optional minus, up to 13 digits and up to four decimals after
    // one comma or point: "-12,5" passes, while "1.234,50" is refused at the second separator.
    const auto numero = [this](const QString &coluna, int casas) {
        auto *e = new QLineEdit(pnCampos);
        e->setObjectName(QStringLiteral("ed") + coluna);
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?\\d{0,13}([.,]\\d{0,4})?")), e));
        ligar(std::make_unique<LigacaoDecimal>(coluna, e, casas));
        return e;
    };
    cbUnidadeC = lista(QStringLiteral("UNIDADE_C"), "cbUnidadeC");
    cbUnCompra = lista(QStringLiteral("UNCOMPRA"), "cbUnCompra");
    cbUnidade = lista(QStringLiteral("UNIDADE"), "cbUnidade");
    edUNDC = ligarTexto(QStringLiteral("UNDC"), 2);
    edUND = ligarTexto(QStringLiteral("UND"), 2);
    edRelacao = numero(QStringLiteral("RELACAO"), 3);
    edQEmbalagem = numero(QStringLiteral("QEMBALAGEM"), 2);
    // This field is not bound to a column. While browsing it shows the stock read from the
    // database with its unit, and on a new product it holds the opening stock being typed, so
    // gravarLinha has to read its text directly.
    edEstoque = new QLineEdit(pnCampos);
    edEstoque->setObjectName(QStringLiteral("edEstoque"));
    edEstoque->setReadOnly(true);
    edEstoque->setAlignment(Qt::AlignRight);
    // The validator limits typing to three decimals. It does not restrict setText, which is why
    // mostrarEstoque can put the unit after the number.
    edEstoque->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?\\d{0,13}([.,]\\d{0,3})?")), edEstoque));
    edEstoque->installEventFilter(this);
    edEstoqueIdeal = numero(QStringLiteral("ESTOQUEIDEAL"), 2);
    edEstoqueMin = numero(QStringLiteral("ESTOQUEMIN"), 2);
    edCusto = numero(QStringLiteral("CUSTO"), 2);
    edCustoMedio = numero(QStringLiteral("CUSTOMEDIO"), 2);
    edMargem = numero(QStringLiteral("MARGEM"), 2);
    edPreco = numero(QStringLiteral("PRECO"), 2);
    edComissao = numero(QStringLiteral("COMISSAO"), 2);
    edDesconto = numero(QStringLiteral("DESCONTO"), 2);
    for (QLineEdit *e : {edCusto, edCustoMedio, edMargem})
        mascararSenha(e);
    rotular(ge, 0, 0, QStringLiteral("Unid. de Compra"), cbUnidadeC, 2);
    rotular(ge, 0, 2, QStringLiteral("Abrev."), edUNDC);
    rotular(ge, 0, 3, QStringLiteral("X"), edRelacao);
    rotular(ge, 0, 4, QStringLiteral("Unid. tributada"), cbUnCompra, 2);
    rotular(ge, 0, 6, QStringLiteral("X"), edQEmbalagem);
    rotular(ge, 1, 0, QStringLiteral("Und. Venda "), cbUnidade, 2);
    rotular(ge, 1, 2, QStringLiteral("Abrev."), edUND);
    rotular(ge, 1, 3, QStringLiteral("Estoque"), edEstoque);
    rotular(ge, 1, 4, QStringLiteral("Estoque ideal "), edEstoqueIdeal);
    rotular(ge, 1, 5, QStringLiteral("Estoque crítico"), edEstoqueMin);
    rotular(ge, 2, 0, QStringLiteral("Preço de custo unitário"), edCusto);
    rotular(ge, 2, 1, QStringLiteral("Custo médio"), edCustoMedio);
    rotular(ge, 2, 2, QStringLiteral("Margem %"), edMargem);
    rotular(ge, 2, 3, QStringLiteral("Preço de venda"), edPreco);
    rotular(ge, 2, 4, QStringLiteral("Comissão %"), edComissao);
    rotular(ge, 2, 5, QStringLiteral("Desconto"), edDesconto);
    auto *marcas = new QGridLayout;
    // Order counts in this table: the loop below picks the third entry, SERVICO, as DBCheckBox3.
    // The grid cell also comes from the position, so entry 4 (counting from 0) lands on row 1,
    // column 1. A seventh entry would land on row 2, column 0, which the check box added after the
    // loop already uses.
    const char *flags[][2] = {{"ATIVO", "Item para comercialização"}, {"PESAVEL", "Pesável no caixa"},
                              {"SERVICO", "Serviço"},                  {"MATPRIMA", "Matéria prima"},
                              {"ITEMCONSUMO", "Item para consumo próprio"}, {"IMOBILIZADO", "Imobilizado"}};
    // Ties a check box to a column that stores one text for checked and another for unchecked. "S"
    // and "N" are the defaults; columns with other letters pass their own pair.
    const auto marca = [this](const QString &coluna, const QString &texto, const QString &sim = QStringLiteral("S"),
                              const QString &nao = QStringLiteral("N")) {
        auto *c = new QCheckBox(texto, pnCampos);
        c->setObjectName(QStringLiteral("ck") + coluna);
        ligar(std::make_unique<LigacaoFlag>(coluna, c, sim, nao));
        return c;
    };
    int k = 0;
    for (const auto &f : flags) {
        QCheckBox *c = marca(QString::fromLatin1(f[0]), QString::fromUtf8(f[1]));
        if (k == 2)
            DBCheckBox3 = c;
        marcas->addWidget(c, k / 3, k % 3);
        ++k;
    }
    marcas->addWidget(marca(QStringLiteral("TRUNCA_ARREDONDA"), QStringLiteral("Truncar preços"), QStringLiteral("A"),
                            QStringLiteral("T")),
                      2, 0);
    // The column holds "P" when this is checked and "T" when not. linhaMostrada compares with that
    // same "P" to decide whether the composition button is available.
    DBCheckBox2 = marca(QStringLiteral("PRODUCAO"), QStringLiteral("Item composto"), QStringLiteral("P"),
                        QStringLiteral("T"));
    marcas->addWidget(DBCheckBox2, 2, 1);
    ge->addLayout(marcas, 6, 0, 1, 5);
    ge->addWidget(ligarOpcoes(QStringLiteral("CLASSIFICACAO"), QStringLiteral(" Classificação "),
                              {{QStringLiteral("Mercadoria para revenda"), QStringLiteral("1")},
                               {QStringLiteral("Uso e consumo"), QStringLiteral("2")},
                               {QStringLiteral("Ativo Imobilizado"), QStringLiteral("3")}}),
                  6, 5, 2, 2);
    ge->setRowStretch(8, 1);

    // Page "Tributação".
    pcTributacao = new QTabWidget(paginas);
    paginas->addTab(pcTributacao, QStringLiteral("Tributação"));
    tsICMS = new QWidget(pcTributacao);
    pcTributacao->addTab(tsICMS, QStringLiteral("ICMS"));
    auto *gi = new QGridLayout(tsICMS);
    lbSitTributaria = new QLabel(QStringLiteral("Sit. Tributária:"), tsICMS);
    // Created here but not yet bound: its column depends on the tax regime, which is known only
    // once FormShow has read the configuration.
    DBComboBox1 = new QComboBox(pnCampos);
    DBComboBox1->setObjectName(QStringLiteral("DBComboBox1"));
    // Must come before the next lines, since a combo box has no line edit until it is editable and
    // lineEdit() would return null.
    DBComboBox1->setEditable(true);
    DBComboBox1->lineEdit()->setMaxLength(4);
    // What is typed stays as typed ("02" is not completed to "020").
    DBComboBox1->setCompleter(nullptr);
    SpeedButton5 = botaoPesquisa(pnCampos, "SpeedButton5");
    edICMS = numero(QStringLiteral("ICMS"), 2);
    edICMSRed = numero(QStringLiteral("ICMS_RED"), 2);
    edICMSSubs = numero(QStringLiteral("ICMS_SUBS"), 2);
    edCFOP = ligarTexto(QStringLiteral("CFOP"), 4);
    edIPI = numero(QStringLiteral("IPI"), 2);
    edIPICod = ligarTexto(QStringLiteral("IPI_COD"), 10);
    edNCM = ligarTexto(QStringLiteral("NCM"), 8);
    btpesNCM = botaoPesquisa(pnCampos, "btpesNCM");
    gi->addWidget(lbSitTributaria, 0, 0);
    gi->addWidget(comBotao(tsICMS, DBComboBox1, SpeedButton5), 1, 0);
    rotular(gi, 0, 1, QStringLiteral("ICMS %"), edICMS);
    rotular(gi, 0, 2, QStringLiteral("BC ICMS"), edICMSRed);
    rotular(gi, 0, 3, QStringLiteral("ICMS Subst."), edICMSSubs);
    rotular(gi, 1, 0, QStringLiteral("CFOP na saída"), edCFOP);
    rotular(gi, 1, 1, QStringLiteral("IPI %"), edIPI);
    rotular(gi, 1, 2, QStringLiteral("Cód. IPI"), edIPICod);
    rotular(gi, 1, 3, QStringLiteral("NCM"), comBotao(tsICMS, edNCM, btpesNCM));
    gi->setRowStretch(4, 1);

    auto *tsPis = new QWidget(pcTributacao);
    pcTributacao->addTab(tsPis, QStringLiteral("PIS / COFINS"));
    auto *gp = new QGridLayout(tsPis);
    edCSTPis = ligarTexto(QStringLiteral("CSTPIS"), 2);
    edCSTCofins = ligarTexto(QStringLiteral("CSTCOFINS"), 2);
    edPIS = numero(QStringLiteral("PIS"), 2);
    edCofins = numero(QStringLiteral("CONFINS"), 2);
    edISSQN = numero(QStringLiteral("ISSQN"), 2);
    btCST = botaoPesquisa(pnCampos, "btCST");
    btCSTcof = botaoPesquisa(pnCampos, "btCSTcof");
    rotular(gp, 0, 0, QStringLiteral("CST PIS"), comBotao(tsPis, edCSTPis, btCST));
    rotular(gp, 0, 1, QStringLiteral("PIS %"), edPIS);
    rotular(gp, 1, 0, QStringLiteral("CST Cofins"), comBotao(tsPis, edCSTCofins, btCSTcof));
    rotular(gp, 1, 1, QStringLiteral("Cofins %"), edCofins);
    rotular(gp, 2, 0, QStringLiteral("ISSQN %"), edISSQN);
    gp->setRowStretch(6, 1);
    // Rates kept by the tax tools: shown, never typed here.
    for (QLineEdit *e : {edPIS, edCofins, edISSQN})
        e->setEnabled(false);

    tsTotal = new QWidget(pcTributacao);
    pcTributacao->addTab(tsTotal, QStringLiteral("Total"));
    auto *gt = new QGridLayout(tsTotal);
    edTributos = numero(QStringLiteral("TRIBUTOS"), 2);
    btNCM = new QPushButton(QStringLiteral("Atualizar"), tsTotal);
    btNCM->setObjectName(QStringLiteral("btNCM"));
    btNCM->setFocusPolicy(Qt::NoFocus);
    btNCM->setAutoDefault(false);
    rotular(gt, 0, 0, QStringLiteral("Tributos aproximados"), edTributos);
    gt->addWidget(btNCM, 1, 1);
    gt->setRowStretch(2, 1);
    gt->setColumnStretch(2, 1);

    // Status bars of this window.
    for (const char *t : {"F12 - IMPRIMIR ETQ", "F8 - COD", "F9 - BARRAS", "F11 - REF"}) {
        auto *l = new QLabel(QString::fromLatin1(t), Ebar);
        l->setContentsMargins(4, 0, 8, 0);
        Ebar->addPermanentWidget(l);
    }
    // Removes the labels already in the key bar before this window's own key list goes in.
    // findChildren returns a separate list, so deleting the labels inside the loop does not
    // disturb the iteration.
    for (QLabel *l : sbTeclas->findChildren<QLabel *>(Qt::FindDirectChildrenOnly)) {
        sbTeclas->removeWidget(l);
        delete l;
    }
    for (const char *t : {"F2 - NOVO", "F3 - PESQ", "F5 - ALTERAR", "F6 - EXCLUIR", "F7 - CANCELAR", "F10 - GRAVAR",
                          "ESC - FECHAR"}) {
        auto *l = new QLabel(QString::fromLatin1(t), sbTeclas);
        l->setContentsMargins(4, 0, 8, 0);
        sbTeclas->addWidget(l);
    }

    for (QAbstractButton *b : std::initializer_list<QAbstractButton *>{btPesquisar, btGrade, SpeedButton1, SpeedButton2,
                                                                       SpeedButton3, SpeedButton4})
        participarDoToggle(b);
    participarDaEdicao(btNCM);
    // campoDeixado can act only on widgets whose events reach this filter. A field given a new
    // rule there must be watched as well; edEstoque and DBComboBox1 are registered at other
    // points.
    for (QWidget *w : std::initializer_list<QWidget *>{edBarras, edReferencia, edNumFab, edBalanca, edDescricao,
                                                       cbUnidadeC, cbUnCompra, cbUnidade, edMargem, edPreco, cbGrupo,
                                                       cbSubgrupo})
        w->installEventFilter(this);
    // activated fires for a choice made by the user and not for setCurrentIndex, so filling the
    // form or copying a unit from one list to another does not set off the rule again.
    for (QComboBox *c : {cbUnidadeC, cbUnCompra, cbUnidade})
        connect(c, &QComboBox::activated, this, [this, c] { unidadeEscolhida(c); });

    connect(btPesquisar, &QPushButton::clicked, this, &TfrmCadProdutos::btPesquisarClick);
    connect(btAnt, &QPushButton::clicked, this, &TfrmCadProdutos::btAntClick);
    connect(btProx, &QPushButton::clicked, this, &TfrmCadProdutos::btProxClick);
    connect(SpeedButton1, &QToolButton::clicked, this, &TfrmCadProdutos::SpeedButton1Click);
    connect(SpeedButton2, &QToolButton::clicked, this, &TfrmCadProdutos::SpeedButton2Click);
    connect(SpeedButton3, &QToolButton::clicked, this, &TfrmCadProdutos::SpeedButton3Click);
    connect(SpeedButton4, &QToolButton::clicked, this, &TfrmCadProdutos::SpeedButton4Click);
    connect(btpesNCM, &QToolButton::clicked, this, &TfrmCadProdutos::btpesNCMClick);
    connect(btCST, &QToolButton::clicked, this, &TfrmCadProdutos::btCSTClick);
    connect(btCSTcof, &QToolButton::clicked, this, &TfrmCadProdutos::btCSTcofClick);
    connect(btNCM, &QPushButton::clicked, this, &TfrmCadProdutos::btNCMClick);
    connect(SpeedButton5, &QToolButton::clicked, this, &TfrmCadProdutos::SpeedButton5Click);
    connect(SpeedButton7, &QPushButton::clicked, this, &TfrmCadProdutos::SpeedButton7Click);
    connect(btGrade, &QPushButton::clicked, this, &TfrmCadProdutos::btGradeClick);
    connect(m_leitor, &LeitorSerial::codigoLido, this, &TfrmCadProdutos::LeitorLeCodigo);

    definirTecla(Qt::Key_F1, [] { ExecutarPrograma(QStringLiteral("Entradas.exe"), QStringLiteral("0")); });
    definirTecla(Qt::Key_F3, [this] { if (!editando()) btPesquisarClick(); });
    definirTecla(Qt::Key_F7, [] {});
    // The state is tested here because the handlers for F8, F9 and F11 do not test it themselves.
    // Without the guard the search would open during an edit, and its result would then be dropped
    // by carregar.
    definirTecla(Qt::Key_F8, [this] { if (!editando()) SpeedButton1Click(); });
    definirTecla(Qt::Key_F9, [this] { if (!editando()) SpeedButton2Click(); });
    definirTecla(Qt::Key_F11, [this] { if (!editando()) SpeedButton3Click(); });
    // F12 has two meanings: during an edit it makes an internal barcode for the product, and while
    // browsing it prints labels.
    definirTecla(Qt::Key_F12, [this] {
        if (editando())
            gerarcodbarrasinterno();
        else
            ImprimirEtiquetas();
    });
    // Cancel is tried before close, so Esc pressed in an edit ends the edit and leaves the window
    // open. If neither button is enabled, the key does nothing.
    definirTecla(Qt::Key_Escape, [this] {
        if (btCancelar->isEnabled())
            btCancelarClick();
        else if (btFechar->isEnabled())
            btFecharClick();
    });

    definirPrimeiroCampo(edBarras);
    mascararCustos(ocultarCustosProduto(NivelAcesso));
    // No product is loaded yet. linhaMostrada turns the button on when a composite product is
    // shown.
    SpeedButton7->setEnabled(false);
    resize(900, 640);
}

TfrmCadProdutos::~TfrmCadProdutos() = default;

// Turns the same form into the raw-material register. The flag is kept because prepararEdicao has
// to disable the composite box again each time an edit starts.
void TfrmCadProdutos::modoMateriaPrima()
{
    setWindowTitle(QStringLiteral("Corvantel - Cadastro de matéria prima"));
    m_materiaPrima = true;
    DBCheckBox2->setEnabled(false);
    DBCheckBox3->setVisible(true);
}

// ---------------------------------------------------------------------------------------------
// Show and load

void TfrmCadProdutos::showEvent(QShowEvent *e)
{
    // FormShow adds items and bindings, so it may run only once, although a window can receive
    // several show events. The flag is set before the call so that another show event during the
    // call cannot start it again.
    if (!m_mostrado) {
        m_mostrado = true;
        // On failure the dialog is rejected through the event queue. The show event can then
        // finish before the window closes, instead of the window closing in the middle of being
        // shown.
        if (!FormShow())
            QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
    }
    TfrmCadastroBase::showEvent(e);
}

// Completes the setup that depends on the configuration. A false result makes showEvent close the
// window. Failing to read the groups, by contrast, only gives a warning and the form stays open.
bool TfrmCadProdutos::FormShow()
{
    std::optional<ConfiguracaoProdutos> cfg;
    try {
        cfg = lerConfiguracaoProdutos(m_conexao, caixa);
    } catch (const std::exception &) {
        // A read error is treated like a missing configuration: both end in the message below and
        // a false result.
        cfg.reset();
    }
    if (!cfg) {
        MostrarMensagem(QStringLiteral("Atenção:"),
                        QStringLiteral("Defina os valores padrão pra CFOP, CSOSN, CST PIS e CST Confisn nas "
                                       "configurações do sistema"));
        return false;
    }
    m_cfg = *cfg;
    // btNovoClick refuses to start until this is set, because the default values of a new product
    // are taken from m_cfg.
    m_configurado = true;
    // Under Simples Nacional the tax-situation box is the CSOSN box.
    if (m_cfg.simplesNacional) {
        lbSitTributaria->setText(QStringLiteral("CSOSN:"));
        DBComboBox1->addItems(SituacoesCSOSN);
        // The same box writes to CSON here and to SIT_TRIBUTARIA in the other branch, so one
        // session edits only one of the two columns through it. falha relies on this when it sends
        // a CSON error to this box.
        ligar(std::make_unique<LigacaoEditavel>(QStringLiteral("CSON"), DBComboBox1));
    } else {
        DBComboBox1->addItems(SituacoesICMSProduto);
        ligar(std::make_unique<LigacaoEditavel>(QStringLiteral("SIT_TRIBUTARIA"), DBComboBox1));
    }
    // Needed for the rule in campoDeixado that switches the ICMS reduction and substitution fields
    // when this box is left.
    DBComboBox1->installEventFilter(this);
    try {
        carregarListas();
    } catch (const std::exception &e) {
        avisarErro(QStringLiteral("Não foi possível ler os grupos e subgrupos"), e);
    }
    paginas->setCurrentWidget(tsEstoque);
    if (m_cfg.leitorFixo)
        ativarLeitor(true); // a reader that cannot be opened is ignored
    return true;
}

void TfrmCadProdutos::carregarListas() { encherGruposSubgrupos(m_conexao, cbGrupo, cbSubgrupo); }

// Opens or closes the serial reader. Asking for an open reader twice is harmless, since the port
// is opened only if it is closed. The callers in this class ask for opening only when the
// configuration has a fixed reader.
void TfrmCadProdutos::ativarLeitor(bool ativar)
{
    if (!ativar) {
        m_leitor->fechar();
        return;
    }
    if (!m_leitor->aberto())
        m_leitor->abrir(m_cfg.portaLeitor);
}

void TfrmCadProdutos::carregar(const QString &cod)
{
    // Loading during an edit would replace the row being edited, so the request is ignored.
    // Searches and the reader can therefore call this without losing typed data.
    if (editando())
        return;
    definirParametro(QStringLiteral("PROD"), cod);
    abrir();
}

QString TfrmCadProdutos::codigoAtual() const
{
    // Browsing with no product shown (a code that no product has) is an empty window.
    if (!editando() && linhaAtual() < 0)
        return {};
    // During an insert this is the code of the row being created, even though that row is not in
    // the database yet. The duplicate checks depend on that.
    return valor(QStringLiteral("COD")).toString().trimmed();
}

Decimal TfrmCadProdutos::decimalDe(const char *coluna) const { return decimalDoValor(valor(QString::fromLatin1(coluna))); }

// Brings the unbound parts of the form into line with the row and state now shown. Outside an edit
// it also undoes what New and Edit changed: the blocked navigation buttons, the unmasked costs,
// the writable stock field and the generated barcode drawing.
void TfrmCadProdutos::linhaMostrada()
{
    if (!editando()) {
        // The buttons are re-enabled only after an edit blocked them. While browsing,
        // navegarProduto is given both buttons, so switching them on at every load would override
        // any state it had set.
        if (m_navBloqueada) {
            btAnt->setEnabled(true);
            btProx->setEnabled(true);
            m_navBloqueada = false;
        }
        mascararCustos(ocultarCustosProduto(NivelAcesso));
        edEstoque->setReadOnly(true);
        ABarra2->hide();
    }
    // Composition needs a saved, composite product: not in an edit, with a code, and with PRODUCAO
    // equal to "P".
    SpeedButton7->setEnabled(!editando() && !codigoAtual().isEmpty()
                             && valor(QStringLiteral("PRODUCAO")).toString() == QLatin1String("P"));
    mostrarEstoque();
    // A new product is the loaded product too: its picture and cost items go under its code.
    if (estado() != EstadoCadastro::Alterando)
        emit produtoCarregado(codigoAtual());
}

// Adds the side pages, which work with the main connection and a second one. They follow the form
// through produtoCarregado.
void TfrmCadProdutos::acrescentarPaginasLaterais(fb::Conexao &auxiliar)
{
    paginasLaterais = new TPaginasProduto(m_conexao, auxiliar, paginas);
    paginas->addTab(paginasLaterais, QStringLiteral("Foto, custos e entradas"));
    connect(this, &TfrmCadProdutos::produtoCarregado, paginasLaterais, &TPaginasProduto::carregarProduto);
    // The signal for a product already shown was emitted before the connection existed, so that
    // product is handed over directly once.
    if (estado() != EstadoCadastro::Alterando)
        paginasLaterais->carregarProduto(codigoAtual());
}

// Fills the unbound stock field. During an insert it shows ESTUSO as a bare number, because the
// user types over it and gravarLinha parses the text. Otherwise it shows the retail stock from
// Produtos followed by the unit, for example "12,50 UN", and with no product it is cleared.
void TfrmCadProdutos::mostrarEstoque()
{
    const QString und = valor(QStringLiteral("UND")).toString().trimmed();
    if (estado() == EstadoCadastro::Inserindo) {
        edEstoque->setText(decimalDe("ESTUSO").texto(2, u','));
        return;
    }
    const QString cod = codigoAtual();
    Decimal varejo;
    if (!cod.isEmpty()) {
        try {
            varejo = Produtos::estoque(m_conexao, cod).varejo;
        } catch (const std::exception &) {
        }
        edEstoque->setText(varejo.texto(2, u',') + u' ' + und);
    } else {
        edEstoque->clear();
    }
}

// Changes only how the three fields are drawn. Their text is unaffected, so bindings and the price
// rules work the same while the costs are masked.
void TfrmCadProdutos::mascararCustos(bool mascarar)
{
    for (QLineEdit *e : {edCusto, edCustoMedio, edMargem})
        e->setEchoMode(mascarar ? QLineEdit::Password : QLineEdit::Normal);
}

// ---------------------------------------------------------------------------------------------
// New, edit, checks, save

void TfrmCadProdutos::valoresPadrao(QVariantHash &linha)
{
    // The configured defaults replace whatever the row already has under the same column names;
    // other columns keep their values.
    const QVariantHash p = padroesNovoProduto(m_cfg);
    for (auto it = p.cbegin(); it != p.cend(); ++it)
        linha.insert(it.key(), it.value());
}

// Starts a new product. It needs an open row set, no edit in progress and a configuration that was
// read, since the base call leads to valoresPadrao.
void TfrmCadProdutos::btNovoClick()
{
    if (!aberto() || editando() || !m_configurado)
        return;
    TfrmCadastroBase::btNovoClick();
    // The base call may leave the form browsing. The steps below must then be skipped, or the
    // costs would be unmasked and navigation blocked with no edit to undo it.
    if (!editando())
        return;
    // The person entering a new product has to see the costs being typed. Editing an existing one
    // leaves the mask as it was; linhaMostrada puts it back after the edit.
    mascararCustos(false);
    // With paf set, the opening stock cannot be typed, and gravarLinha also stores zero in that
    // case whatever the field contains.
    edEstoque->setReadOnly(m_cfg.paf);
    prepararEdicao();
}

// What New and Edit share once the row is in editing: the forced CFOP, the raw-material flag,
// the stock page, no previous/next while editing, the barcode first.
void TfrmCadProdutos::prepararEdicao()
{
    if (m_cfg.forcarCfop) {
        DBComboBox1->setEnabled(false);
        edCFOP->setReadOnly(true);
    }
    if (m_materiaPrima)
        DBCheckBox2->setEnabled(false);
    // The page is chosen after the base has put the row into editing, and the focus goes to the
    // barcode last, so the user starts at the top of the form.
    paginas->setCurrentWidget(tsEstoque);
    btAnt->setEnabled(false);
    btProx->setEnabled(false);
    // Tells linhaMostrada that it was the edit that disabled the two buttons, so that it
    // re-enables them afterwards.
    m_navBloqueada = true;
    // Keeps the barcode the product had when the edit began, which barrasDeOutro exempts from the
    // check. It is empty for a new product, so there any barcode entered is checked.
    m_barrasGravado = estado() == EstadoCadastro::Alterando ? valor(QStringLiteral("BARRAS")).toString().trimmed() : QString();
    edBarras->setFocus(Qt::OtherFocusReason);
}

// A barcode is checked against the other products only when typed or changed in this edit: an
// imported one another product shares stays as it is.
bool TfrmCadProdutos::barrasDeOutro(const QString &barras)
{
    // The two cheap tests come first, so a blank or unchanged barcode costs no query. The current
    // code goes along with the search. The query can throw, and both callers catch it.
    return !barras.isEmpty() && barras != m_barrasGravado && !Produtos::porBarras(m_conexao, barras, codigoAtual()).isEmpty();
}

void TfrmCadProdutos::btAlterarClick()
{
    // Above level 1 a product is not edited.
    if (NivelAcesso > 1 || !aberto() || editando() || codigoAtual().isEmpty())
        return;
    // The base may decline to start the edit, hence the second state test before the form is
    // prepared.
    TfrmCadastroBase::btAlterarClick();
    if (!editando())
        return;
    prepararEdicao();
}

// Reports a failed check and takes the user to the field at fault. For a tax error the right tabs
// are brought forward first, because a field on a hidden page cannot take the focus.
void TfrmCadProdutos::falha(const FalhaProduto &f)
{
    MostrarMensagem(f.linha1, QString(), f.linha3);
    if (f.tributacao) {
        paginas->setCurrentWidget(pcTributacao);
        pcTributacao->setCurrentWidget(tsICMS);
    }
    // Only CSON is mapped to its box by hand; other columns are looked up through campo(). When
    // that gives no widget, the message alone is shown.
    QWidget *c = f.coluna == QLatin1String("CSON") ? DBComboBox1 : campo(f.coluna);
    if (c)
        c->setFocus(Qt::OtherFocusReason);
}

// Runs the checks in a fixed order and stops at the first failure: units, then the code of a new
// product, then taxation, then the barcode. A database error during a check also counts as a
// failure, so nothing is saved on an unverified code or barcode.
bool TfrmCadProdutos::criticar()
{
    if (const auto f = criticarUnidades(linha())) {
        falha(*f);
        return false;
    }
    // The abbreviations are taken again from the chosen units just before saving, so anything
    // typed by hand in the two abbreviation fields is replaced.
    definirValor(QStringLiteral("UNDC"), BuscarAbreviacao(cbUnidadeC->currentText().trimmed()));
    definirValor(QStringLiteral("UND"), BuscarAbreviacao(cbUnidade->currentText().trimmed()));
    if (estado() == EstadoCadastro::Inserindo) {
        try {
            // A code taken meanwhile (typed in by an import, another program) is drawn again.
            if (recodificarNovos(m_conexao) && Produtos::existe(m_conexao, codigoAtual())) {
                // Uses the same counter and width as tabelaProdutos. Both the row and the visible
                // field are set, so the checks that follow and the user see the new code.
                const QString novo = gerarCodigo(m_conexao, QStringLiteral("produtos"), 8);
                definirValor(QStringLiteral("COD"), novo);
                edCod->setText(novo);
                criticarUnidades(linha());
            }
        } catch (const std::exception &e) {
            avisarErro(QStringLiteral("Não foi possível conferir o código do produto"), e);
            return false;
        }
    }
    if (const auto f = criticarTributacao(linha(), m_cfg.simplesNacional)) {
        falha(*f);
        return false;
    }
    // A barcode belongs to one product only (also when an existing product's barcode changes).
    const QString barras = edBarras->text().trimmed();
    if (!barras.isEmpty()) {
        try {
            // Repeats the test made on leaving the field, because a save can be requested while
            // the cursor is still in the barcode and that rule has not run yet.
            if (barrasDeOutro(barras)) {
                falha(FalhaProduto{QStringLiteral("BARRAS"), ProdutoJaCadastrado, {}});
                return false;
            }
        } catch (const std::exception &e) {
            avisarErro(QStringLiteral("Não foi possível conferir o código de barras"), e);
            return false;
        }
    }
    return true;
}

// The question is asked only once all checks have passed. Answering no keeps the edit open and
// returns to the barcode with the typed data intact.
bool TfrmCadProdutos::CriticarCadastro()
{
    if (!criticar())
        return false;
    if (MostrarMensagem(QStringLiteral("Confirma as informações?"), {}, {}, TipoMensagem::Pergunta, BotaoPadrao::Sim)
        == mrNao) {
        edBarras->setFocus(Qt::OtherFocusReason);
        return false;
    }
    return true;
}

// Writes the row and returns its code. An empty antiga means an insert; otherwise
// Produtos::alterar receives both the row as it was and the new one. It works on a copy, so the
// values added here do not touch the caller's row.
QVariant TfrmCadProdutos::gravarLinha(const std::optional<QVariantHash> &antiga, const QVariantHash &nova)
{
    QVariantHash l = nova;
    l.insert(QStringLiteral("TRIBUTOS"), QVariant::fromValue(Decimal()));
    QString cod;
    if (!antiga) {
        l.insert(QStringLiteral("USUARIO"), CodUsuario);
        // The opening stock comes from the field's text, so "12,5" gives 12.5 and a blank gives
        // zero. This works because mostrarEstoque leaves out the unit during an insert.
        const Decimal inicial = m_cfg.paf ? Decimal() : decimalDoTexto(edEstoque->text()).value_or(Decimal());
        l.insert(QStringLiteral("ESTUSO"), QVariant::fromValue(inicial));
        // The stock in purchase units follows the opening stock (the movement trigger keeps it).
        Produtos::inserir(m_conexao, l);
        cod = l.value(QStringLiteral("COD")).toString();
    } else {
        Produtos::alterar(m_conexao, *antiga, l);
        // For an existing product the code comes from the old row, which is the one that
        // identifies it in the table.
        cod = antiga->value(QStringLiteral("COD")).toString().trimmed();
    }
    // Points the filter at the product just written, so that reopening the row set shows it and
    // not the one loaded before.
    definirParametro(QStringLiteral("PROD"), cod);
    // Groups and subgroups registered meanwhile come into the lists.
    try {
        // The product has already been written at this point. An error in refreshing the lists is
        // swallowed, since letting it out would make a completed write look like a failed save.
        carregarListas();
    } catch (const std::exception &) {
    }
    return cod;
}

void TfrmCadProdutos::falhaAoGravar(const std::exception &e)
{
    avisarFalhaProduto(e);
    edDescricao->setFocus(Qt::OtherFocusReason);
}

// ---------------------------------------------------------------------------------------------
// Field rules

void TfrmCadProdutos::unidadeEscolhida(QComboBox *c)
{
    // Reached both when a unit is picked and when the box is left, so everything below must
    // tolerate being run twice with the same value.
    if (!editando())
        return;
    const QString t = c->currentText().trimmed();
    if (c == cbUnidadeC) {
        definirValor(QStringLiteral("UNDC"), BuscarAbreviacao(t));
    } else if (c == cbUnCompra) {
        if (estado() == EstadoCadastro::Inserindo) {
            // On a new product the sale unit follows the taxed unit. Copying the index does not
            // raise activated on cbUnidade, so its abbreviation has to be set here as well.
            cbUnidade->setCurrentIndex(cbUnCompra->currentIndex());
            definirValor(QStringLiteral("UND"), BuscarAbreviacao(t));
        }
    } else if (c == cbUnidade) {
        definirValor(QStringLiteral("UND"), BuscarAbreviacao(t));
        // On a new product the field holds the opening stock being typed: it stays.
        if (estado() != EstadoCadastro::Inserindo)
            mostrarEstoque();
    }
}

// Applies the rule of the field just left; eventFilter calls it. The first two cases also run
// while browsing, the others only during an edit. Exceptions from the queries end in a warning
// here, so they never escape into Qt's event handling.
void TfrmCadProdutos::campoDeixado(QWidget *w)
{
    if (w == DBComboBox1) {
        // Only the exact text "02" counts. It opens the substitution rate and closes the reduced
        // base; any other value, including blank, does the opposite.
        const bool subst = DBComboBox1->currentText().trimmed() == QLatin1String("02");
        edICMSRed->setEnabled(!subst);
        edICMSSubs->setEnabled(subst);
        lbDica->clear();
        return;
    }
    if (w == cbGrupo || w == cbSubgrupo) {
        lbDica->clear();
        // The group boxes are the last fields above the tabs, so leaving them brings forward the
        // page where entry continues.
        paginas->setCurrentWidget(tsEstoque);
        return;
    }
    if (!editando())
        return;
    const bool novo = estado() == EstadoCadastro::Inserindo;
    try {
        if (w == edBarras) {
            const QString barras = edBarras->text().trimmed();
            if (barrasDeOutro(barras)) {
                MostrarMensagem(ProdutoJaCadastrado);
                // A refused barcode is cleared before the focus returns. The field is then empty,
                // and leaving it again does not repeat the message.
                edBarras->clear();
                edBarras->setFocus(Qt::OtherFocusReason);
            }
        } else if (w == edReferencia || w == edNumFab) {
            const QString ref = edReferencia->text().trimmed();
            // Unlike the barcode, the reference is checked only on a new product, so editing an
            // existing one that shares a reference raises no message. The typed text is kept for
            // correction.
            if (novo && !ref.isEmpty() && !Produtos::porReferenciaExata(m_conexao, ref, codigoAtual()).isEmpty()) {
                MostrarMensagem(ProdutoJaCadastrado);
                edReferencia->setFocus(Qt::OtherFocusReason);
            }
        } else if (w == edBalanca) {
            const QString b = edBalanca->text().trimmed();
            // A blank scale code is not passed to completarZeros, so a product without one stays
            // without one.
            if (!b.isEmpty())
                edBalanca->setText(completarZeros(b, 4));
        } else if (w == edDescricao) {
            // Only a new product gets its short description this way, and it is rebuilt each time
            // the description is left. For an existing product the user asks for it with Ctrl+F2.
            // The cut at 50 matches the limit of the target field.
            if (novo)
                edDescAbrev->setText(AbreviaNome(edDescricao->text()).left(50));
        } else if (w == cbUnidadeC || w == cbUnCompra || w == cbUnidade) {
            unidadeEscolhida(static_cast<QComboBox *>(w));
        } else if (w == edMargem) {
            const Decimal custo = decimalDe("CUSTO");
            // With no cost there is nothing to apply the margin to, so the price stays as typed.
            if (!custo.zero())
                definirValor(QStringLiteral("PRECO"), QVariant::fromValue(precoDaMargem(custo, decimalDe("MARGEM"))));
        } else if (w == edPreco) {
            const Decimal custo = decimalDe("CUSTO");
            if (!custo.zero()) {
                // margemDoPreco returns a price along with the margin, and both are written back
                // so that the two fields agree with each other. With a zero cost neither is
                // touched.
                const PrecoMargem pm = margemDoPreco(custo, decimalDe("PRECO"));
                definirValor(QStringLiteral("PRECO"), QVariant::fromValue(pm.preco));
                definirValor(QStringLiteral("MARGEM"), QVariant::fromValue(pm.margem));
            }
            // Price is the last step on the stock page, so entry moves on to taxation. The tabs
            // are switched before the focus is set, because the box has to be visible to receive
            // it.
            paginas->setCurrentWidget(pcTributacao);
            pcTributacao->setCurrentWidget(tsICMS);
            DBComboBox1->setFocus(Qt::OtherFocusReason);
        }
    } catch (const std::exception &e) {
        avisarErro(QStringLiteral("Não foi possível conferir o produto"), e);
    }
}

bool TfrmCadProdutos::eventFilter(QObject *objeto, QEvent *evento)
{
    if (evento->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(evento);
        // Ctrl+F2 works from any watched field. The key is consumed even while browsing, when it
        // changes nothing.
        if (k->key() == Qt::Key_F2 && k->modifiers() == Qt::ControlModifier) {
            if (editando()) {
                const QString abreviado = AbreviaNome(edDescricao->text());
                // If the abbreviation comes back empty, the description itself is used. Either way
                // the result is cut to the field's limit, so a 60-character text keeps its first
                // 50.
                edDescAbrev->setText((abreviado.isEmpty() ? edDescricao->text() : abreviado).left(50));
            }
            return true;
        }
    } else if (evento->type() == QEvent::FocusOut) {
        // A field is left when the focus moves inside this window; a message box or a list's
        // pop-up taking the focus for a moment leaves nothing (a scanned barcode already
        // refused is not checked a second time under its own message).
        const auto razao = static_cast<QFocusEvent *>(evento)->reason();
        auto *w = qobject_cast<QWidget *>(objeto);
        if (w && w != this && razao != Qt::ActiveWindowFocusReason && razao != Qt::PopupFocusReason) {
            // The base filter handles the event before the field's rule runs, and its answer is
            // the one returned. Returning here also keeps the event from reaching the base a
            // second time below.
            const bool r = TfrmCadastroBase::eventFilter(objeto, evento);
            campoDeixado(w);
            return r;
        }
    } else if (evento->type() == QEvent::FocusIn && (objeto == cbGrupo || objeto == cbSubgrupo)) {
        // Shows the hint for the group boxes while they have the focus; campoDeixado clears it
        // when they are left.
        lbDica->setText(static_cast<QWidget *>(objeto)->statusTip());
    }
    return TfrmCadastroBase::eventFilter(objeto, evento);
}

// ---------------------------------------------------------------------------------------------
// Searches

void TfrmCadProdutos::btPesquisarClick()
{
    if (editando())
        return;
    // A fixed reader is closed while the search window is open, so a code scanned meanwhile does
    // not load a product in this form behind it. It is reopened after the choice has been loaded.
    const bool leitor = m_cfg.leitorFixo;
    if (leitor)
        ativarLeitor(false);
    const EscolhaPesquisa escolha = PesquisarProduto(true);
    // An empty choice means the search ended without a product, and the one on screen stays.
    if (escolha)
        carregar(escolha->value(QStringLiteral("COD")).toString().trimmed());
    if (leitor)
        ativarLeitor(true);
}

void TfrmCadProdutos::SpeedButton1Click()
{
    const QString cod = pedirCodigoProduto();
    if (!cod.isEmpty())
        carregar(cod);
}

void TfrmCadProdutos::SpeedButton2Click()
{
    if (const QString cod = buscarProdutoPorBarras(m_conexao); !cod.isEmpty())
        carregar(cod);
}

void TfrmCadProdutos::SpeedButton3Click()
{
    if (const QString cod = buscarProdutoPorReferencia(m_conexao, true, true); !cod.isEmpty())
        carregar(cod);
}

void TfrmCadProdutos::SpeedButton4Click()
{
    if (const QString cod = buscarProdutoPorBalanca(m_conexao); !cod.isEmpty())
        carregar(cod);
}

// A scanned code means different things by state. While browsing it looks up a product and loads
// it, and an unknown code leaves the screen alone. During an edit it is meant for the barcode
// field, with the same 14-character limit that field has.
void TfrmCadProdutos::LeitorLeCodigo(const QString &lido)
{
    if (!editando()) {
        if (const QString cod = buscarProdutoLido(m_conexao, lido); !cod.isEmpty())
            carregar(cod);
        return;
    }
    barrasLidoNaEdicao(m_conexao, lido, edBarras, 14, codigoAtual(), true);
}

// The function to search with is passed along with the pressed button and the opposite one, so
// navegar can serve both directions.
void TfrmCadProdutos::btAntClick() { navegar(Produtos::anterior, btAnt, btProx); }

void TfrmCadProdutos::btProxClick() { navegar(Produtos::proximo, btProx, btAnt); }

void TfrmCadProdutos::navegar(QString (*buscar)(fb::Conexao &, const QString &), QPushButton *este,
                              QPushButton *outro)
{
    if (editando())
        return;
    // With no product on screen, the search starts from the code last asked for. For example,
    // after asking for 00000123 when no product has it, Próximo continues from 00000123.
    const QString atual = codigoAtual().isEmpty() ? tabela().parametros.value(QStringLiteral("PROD")).toString()
                                                  : codigoAtual();
    if (const QString cod = navegarProduto(m_conexao, buscar, atual, este, outro); !cod.isEmpty())
        carregar(cod);
}

// ---------------------------------------------------------------------------------------------
// Tax look-ups, barcode, labels, other programs

void TfrmCadProdutos::btpesNCMClick()
{
    // The look-up can be opened while browsing just to consult it; the choice is written to the
    // product only during an edit. The two CST look-ups below follow the same rule.
    const EscolhaPesquisa e = PesquisarNCM();
    if (e && editando())
        definirValor(QStringLiteral("NCM"), e->value(QStringLiteral("NCMCOD")).toString().trimmed());
}

void TfrmCadProdutos::btCSTClick()
{
    const EscolhaPesquisa e = PesquisarCST();
    if (e && editando())
        definirValor(QStringLiteral("CSTPIS"), e->value(QStringLiteral("ID")).toString().trimmed());
}

void TfrmCadProdutos::btCSTcofClick()
{
    const EscolhaPesquisa e = PesquisarCST();
    if (e && editando())
        definirValor(QStringLiteral("CSTCOFINS"), e->value(QStringLiteral("ID")).toString().trimmed());
}

// Works out the approximate taxes from the NCM and price now on the form, so unsaved changes to
// either are taken into account. With no rate for the NCM, a message is shown and the field keeps
// its value.
void TfrmCadProdutos::btNCMClick()
{
    if (!editando())
        return;
    try {
        const auto aliquota = Produtos::aliquotaNacional(m_conexao, edNCM->text().trimmed());
        if (!aliquota) {
            MostrarMensagem(QStringLiteral("NCM Não econtrado na tabela de tributos"));
            return;
        }
        // The rate is a percentage: 31.45 on a price of 19.90 gives 6.25855, shown as 6.26.
        const Decimal tributos = (*aliquota * decimalDe("PRECO") / Decimal::deInteiro(100)).arredondado(2);
        definirValor(QStringLiteral("TRIBUTOS"), QVariant::fromValue(tributos));
    } catch (const std::exception &e) {
        avisarErro(QStringLiteral("Não foi possível ler a tabela de tributos"), e);
    }
}

// "Grade" and "Composição" open their windows on the product shown, with the reader off meanwhile.
void TfrmCadProdutos::exibirSemLeitor(QDialog &janela)
{
    // The same precaution as in the product search: the reader stays closed until the other window
    // ends. The callers pass a local object, which lives only until ExibirModal and this method
    // have returned.
    const bool leitor = m_cfg.leitorFixo;
    if (leitor)
        ativarLeitor(false);
    ExibirModal(janela);
    if (leitor)
        ativarLeitor(true);
}

void TfrmCadProdutos::btGradeClick()
{
    const QString cod = edCod->text().trimmed();
    // The grid works from a product's code, so it needs one on screen and no edit in progress.
    if (cod.isEmpty() || editando())
        return;
    TfrmCadGrade grade(m_conexao, cod, this);
    exibirSemLeitor(grade);
}

void TfrmCadProdutos::SpeedButton7Click()
{
    const QString cod = codigoAtual();
    // The button is normally disabled in these cases by linhaMostrada; the test keeps the method
    // correct when it is called directly.
    if (cod.isEmpty() || editando())
        return;
    TfrmComposicao composicao(m_conexao, cod, this);
    exibirSemLeitor(composicao);
}

void TfrmCadProdutos::SpeedButton5Click() { mostrarTributos(this, m_cfg.simplesNacional); }

// Derives a barcode from the product's own code and draws it. The field is filled only if blank,
// so an existing barcode is never replaced. A code filled in here still goes through the duplicate
// check in criticar.
void TfrmCadProdutos::gerarcodbarrasinterno()
{
    if (!editando())
        return;
    const QString codigo = codigoBarrasInterno(codigoAtual());
    ABarra2->setCodigo(codigo.left(12));
    ABarra2->show();
    ABarra2->update();
    if (edBarras->text().trimmed().isEmpty())
        edBarras->setText(codigo);
}

void TfrmCadProdutos::ImprimirEtiquetas()
{
    if (editando())
        return;
    try {
        // The label options are read again on each print, so a change in the configuration applies
        // without reopening this window.
        const OpcoesEtiqueta opcoes = lerOpcoesEtiqueta(m_conexao, caixa);
        ProdutoEtiqueta p;
        // The row's values are read only when a product is on screen. Otherwise the label data
        // stays at its defaults and printing goes ahead with those.
        if (!codigoAtual().isEmpty()) {
        p.descricao = valor(QStringLiteral("DESCRICAO")).toString();
        p.referencia = valor(QStringLiteral("REFERENCIA")).toString();
        p.barras = valor(QStringLiteral("BARRAS")).toString();
        p.preco = decimalDe("PRECO");
        }
        m_etiquetas.ImprimirEtiquetas(opcoes, p);
    } catch (const std::exception &e) {
        avisarErro(QStringLiteral("Não foi possível imprimir as etiquetas"), e);
    }
}

void TfrmCadProdutos::ExecutarPrograma(const QString &programa, const QString &parametros)
{
    ExecutarShell::executar(programa, parametros);
}

// Opens the register as a modal window that lives on this function's stack, so it is destroyed
// when the call returns.
void abrirCadastroProdutos(fb::Conexao &conexao, QWidget *pai)
{
    TfrmCadProdutos cadastro(conexao, pai);
    // The side pages need the data module's second connection and are left out without it. They
    // are added before the window is shown, so they are in place when the first product loads.
    if (dmDados)
        cadastro.acrescentarPaginasLaterais(dmDados->BDax);
    ExibirModal(cadastro);
}
