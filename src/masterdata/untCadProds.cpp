/*
 * Shows and edits one product at a time on a tabbed form. Searches, the bar code reader and the
 * previous/next buttons all end in carregar(), which changes the PROD parameter and reopens the
 * one-row query; linhaMostrada() then refreshes stock, price history and buttons. During an edit,
 * eventFilter() lets the base form handle a field that loses focus and then calls campoDeixado(),
 * which derives prices, costs and minimum stocks from the row. mudou() depends on the snapshot
 * taken by iniciarEdicao(), so both edit paths must call it. CriticarCadastro() checks and
 * confirms, and gravarLinha() writes.
 */
#include "masterdata/untCadProds.h"

#include "masterdata/BuscasProduto.h"
#include "masterdata/regras/Grades.h"
#include "masterdata/LigacoesCadastro.h"
#include "masterdata/regras/LinhaConferida.h"
#include "masterdata/untComposicao.h"
#include "masterdata/untGrade.h"
#include "masterdata/untTributos.h"
#include "platform/LeitorSerial.h"
#include "platform/FormatoBR.h"
#include "shell/Controles.h"
#include "shell/GradeSombreada.h"
#include "shell/regras/Usuarios.h"
#include "shell/regras/ValorDigitado.h"
#include "shell/untAppException.h"
#include "shell/untDados.h"
#include "shell/untGradientGauge.h"
#include "shell/untMenu.h"
#include "shell/untPesProd.h"
#include "shell/untPrincipal.h"
#include "shell/untRotinas.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString NaoEncontrado = QStringLiteral("Produto não encontrado");
const QString JaCadastrado = QStringLiteral("Produto ja cadastrado");
// Suggestions only: the unit boxes are editable, so a unit outside this list can be typed, up to
// 20 characters.
const QStringList UnidadesAntigas = {"UNIDADE", "PACOTE", "METRO", "QUILOGRAMA", "CAIXA", "SACA", "FARDO", "LITRO", "POTE"};
const QStringList SituacoesICMS = {"000", "010", "020", "030", "040", "041", "050", "051", "060", "070", "090"};

// Reads a row value whichever way it is held: a Decimal is returned as it is, while other types go
// through their text and valorDigitado(). Text that cannot be read as a number gives a default
// Decimal instead of an error, so callers that divide must still test for zero.
Decimal comoDecimal(const QVariant &v)
{
    if (v.metaType() == QMetaType::fromType<Decimal>())
        return v.value<Decimal>();
    return valorDigitado(v.toString()).value_or(Decimal());
}

TabelaCadastro tabelaProds()
{
    TabelaCadastro t;
    t.tabela = QStringLiteral("TBPRODUTOS");
    t.chave = QStringLiteral("COD");
    t.contador = QStringLiteral("produtos");
    t.larguraChave = 8;
    t.colunas = colunasCadProds().mid(1);
    // The query is tied to a single code, so the form holds one product and not the whole table.
    // PROD starts as eight zeros, the width given in larguraChave, and carregar() replaces it.
    t.filtro = QStringLiteral("COD = :PROD");
    t.parametros.insert(QStringLiteral("PROD"), QStringLiteral("00000000"));
    return t;
}

} // namespace

// Builds the whole form in code. Most fields are created on pnCampos and bound to their column at
// once; adding one to the layout of a tab later moves it to that tab, and the binding is not
// affected.
TfrmCadProds::TfrmCadProds(fb::Conexao &conexao, QWidget *parent)
    : TfrmCadastroBase(QStringLiteral("Corvantel - Cadastro de Produtos"), tabelaProds(), conexao, parent),
      m_leitor(new LeitorSerial(this))
{
    setObjectName(QStringLiteral("frmCadProds"));
    // dmDados can be null, in which case caixa keeps the value it already had.
    if (dmDados)
        caixa = dmDados->caixa();
    btNavegador->hide();
    // Cuts the connections these two signals already have to this form before making the new ones.
    // Without this a click could run an earlier handler beside the one here, which calls the base
    // version itself.
    disconnect(btNovo, &QPushButton::clicked, this, nullptr);
    disconnect(btAlterar, &QPushButton::clicked, this, nullptr);
    connect(btNovo, &QPushButton::clicked, this, &TfrmCadProds::btNovoClick);
    connect(btAlterar, &QPushButton::clicked, this, &TfrmCadProds::btAlterarClick);

    auto *v = new QVBoxLayout(pnCampos);
    v->setContentsMargins(6, 2, 6, 4);
    v->setSpacing(6);
    auto *barra = new QHBoxLayout;
    // These buttons take no focus, so clicking one does not make the current field lose it and
    // does not set off the field rules. With autoDefault off, Enter in a field does not press them
    // either.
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
    SpeedButton6 = botao(QStringLiteral("Grade"), "SpeedButton6");
    SpeedButton7 = botao(QStringLiteral("Composição"), "SpeedButton7");
    v->addLayout(barra);

    // Numeric box bound to a column. The validator takes Brazilian typing with dots between
    // thousands and a decimal comma, such as 1.234,56, and also a plain decimal point, such as
    // 1234.56, with up to four decimals after the comma.
    const auto numero = [this](const QString &coluna, int casas) {
        auto *e = new QLineEdit(pnCampos);
        e->setObjectName(QStringLiteral("ed") + coluna);
        e->setAlignment(Qt::AlignRight);
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?[\\d.]{0,17}([,]\\d{0,4})?|-?\\d{0,13}([.]\\d{0,4})?")), e));
        ligar(std::make_unique<LigacaoDecimal>(coluna, e, casas));
        return e;
    };
    // The box must be made editable first, because the completer and the line edit exist only
    // then. Without a completer, typed text is not extended to a unit of the list: UN stays UN and
    // does not become UNIDADE.
    const auto unidade = [this](const QString &coluna, const char *nome) {
        auto *c = new QComboBox(pnCampos);
        c->setObjectName(QString::fromLatin1(nome));
        c->setEditable(true);
        c->setCompleter(nullptr);
        c->addItems(UnidadesAntigas);
        c->lineEdit()->setMaxLength(20);
        ligar(std::make_unique<LigacaoEditavel>(coluna, c));
        return c;
    };
    // Check box bound to a column; sim and nao are the texts that stand for checked and unchecked,
    // because the columns do not all use the same pair.
    const auto marca = [this](const QString &coluna, const QString &texto, const QString &sim, const QString &nao) {
        auto *c = new QCheckBox(texto, pnCampos);
        c->setObjectName(QStringLiteral("ck") + coluna);
        ligar(std::make_unique<LigacaoFlag>(coluna, c, sim, nao));
        return c;
    };

    QGridLayout *g = criarPainel(v, QStringLiteral("Identificação do produto"));
    edCod = ligarChave();
    edBarras = ligarTexto(QStringLiteral("BARRAS"), 13);
    edReferencia = ligarTexto(QStringLiteral("REFERENCIA"), 15);
    edBalanca = ligarTexto(QStringLiteral("CODBALANCA"), 4);
    edDescricao = ligarTexto(QStringLiteral("DESCRICAO"), 200);
    edAplicacao = ligarTexto(QStringLiteral("APLICACAO"), 100);
    edDescAbrev = ligarTexto(QStringLiteral("DESCABREV"), 25);
    edMarca = ligarTexto(QStringLiteral("MARCA"), 20);
    edCurva = ligarTexto(QStringLiteral("CURVA"), 1);
    edLocal = ligarTexto(QStringLiteral("LOCAL"), 6);
    SpeedButton1 = botaoPesquisa(pnCampos, "SpeedButton1");
    SpeedButton2 = botaoPesquisa(pnCampos, "SpeedButton2");
    SpeedButton3 = botaoPesquisa(pnCampos, "SpeedButton3");
    SpeedButton4 = botaoPesquisa(pnCampos, "SpeedButton4");
    cbGrupo = new QComboBox(pnCampos);
    cbGrupo->setObjectName(QStringLiteral("cbGrupo"));
    cbSubgrupo = new QComboBox(pnCampos);
    cbSubgrupo->setObjectName(QStringLiteral("cbSubgrupo"));
    ligar(std::make_unique<LigacaoLista>(QStringLiteral("GRUPO"), cbGrupo, true));
    ligar(std::make_unique<LigacaoLista>(QStringLiteral("SUBGRUPO"), cbSubgrupo, true));
    ckAtivo = marca(QStringLiteral("ATIVO"), QStringLiteral("Produto Ativo"), QStringLiteral("S"), QStringLiteral("N"));
    ckPesavel = marca(QStringLiteral("PESAVEL"), QStringLiteral("Pesar no caixa"), QStringLiteral("S"), QStringLiteral("N"));
    // COMPOSTO uses SIM and NAO where the other flags use S and N. linhaMostrada() compares with
    // SIM to enable the composition button, so the two places must change together.
    ckComposto = marca(QStringLiteral("COMPOSTO"), QStringLiteral("Produto composto"), QStringLiteral("SIM"),
                       QStringLiteral("NAO"));
    rotular(g, 0, 0, QStringLiteral("Código"), comBotao(pnCampos, edCod, SpeedButton1));
    rotular(g, 0, 1, QStringLiteral("Código de barras"), comBotao(pnCampos, edBarras, SpeedButton2));
    rotular(g, 0, 2, QStringLiteral("Referência"), comBotao(pnCampos, edReferencia, SpeedButton3));
    rotular(g, 0, 3, QStringLiteral("Balança"), comBotao(pnCampos, edBalanca, SpeedButton4));
    rotular(g, 0, 4, QStringLiteral("Curva"), edCurva);
    rotular(g, 0, 5, QStringLiteral("Local"), edLocal);
    rotular(g, 1, 0, QStringLiteral("Descrição"), edDescricao, 4);
    rotular(g, 1, 4, QStringLiteral("Marca"), edMarca, 2);
    rotular(g, 2, 0, QStringLiteral("Aplicação"), edAplicacao, 3);
    rotular(g, 2, 3, QStringLiteral("Descrição abreviada"), edDescAbrev, 3);
    rotular(g, 3, 0, QStringLiteral("Grupo"), cbGrupo, 2);
    rotular(g, 3, 2, QStringLiteral("Subgrupo"), cbSubgrupo, 2);
    auto *marcas = new QHBoxLayout;
    for (QCheckBox *c : {ckAtivo, ckPesavel, ckComposto})
        marcas->addWidget(c);
    g->addLayout(marcas, 7, 4, 1, 2);

    paginas = new QTabWidget(pnCampos);
    paginas->setObjectName(QStringLiteral("paginas"));
    v->addWidget(paginas, 1);

    // "Estoque": one column per unit.
    tsEstoque = new QWidget(paginas);
    paginas->addTab(tsEstoque, QStringLiteral("Estoque"));
    auto *he = new QHBoxLayout(tsEstoque);
    cbUnidadeC = unidade(QStringLiteral("UNIDADE_C"), "cbUnidadeC");
    cbUnidade = unidade(QStringLiteral("UNIDADE"), "cbUnidade");
    edUNDC = ligarTexto(QStringLiteral("UNDC"), 2);
    edUND = ligarTexto(QStringLiteral("UND"), 2);
    edRelacao = numero(QStringLiteral("RELACAO"), 3);
    // The stock boxes are bound to no column. mostrarEstoque() fills them, btNovoClick() opens
    // them for typing and gravarLinha() reads their text, so a change to their number format has
    // to suit all three.
    const auto estoque = [this](const char *nome) {
        auto *e = new QLineEdit(pnCampos);
        e->setObjectName(QString::fromLatin1(nome));
        e->setReadOnly(true);
        e->setAlignment(Qt::AlignRight);
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?\\d{0,13}([.,]\\d{0,3})?")), e));
        return e;
    };
    edEstoqueAtacado = estoque("edEstoqueAtacado");
    edEstoqueVarejo = estoque("edEstoqueVarejo");
    edEstoqueMinC = numero(QStringLiteral("ESTOQUEMIN_C"), 2);
    edEstoqueIdealC = numero(QStringLiteral("ESTOQUEIDEAL_C"), 2);
    edCustoC = numero(QStringLiteral("CUSTO_C"), 2);
    edCusComedioC = numero(QStringLiteral("CUSCOMEDIO_C"), 2);
    edMargemC = numero(QStringLiteral("MARGEM_C"), 2);
    edPrecoC = numero(QStringLiteral("PRECO_C"), 2);
    edEstoqueMin = numero(QStringLiteral("ESTOQUEMIN"), 2);
    edEstoqueIdeal = numero(QStringLiteral("ESTOQUEIDEAL"), 2);
    edCusto = numero(QStringLiteral("CUSTO"), 2);
    edCustoMedio = numero(QStringLiteral("CUSTOMEDIO"), 2);
    edMargem = numero(QStringLiteral("MARGEM"), 2);
    edPreco = numero(QStringLiteral("PRECO"), 2);
    // The same six cost and margin boxes that mascararCustos() switches between hidden and
    // readable; the sale prices are in neither list. A new cost field belongs in both.
    for (QLineEdit *e : {edCustoC, edCusComedioC, edMargemC, edCusto, edCustoMedio, edMargem})
        mascararSenha(e);
    // Builds one unit box of the stock tab: unit and abbreviation on top, then one row for each
    // pair in campos, with the stock put first. The unit label is chosen by looking for "atacado"
    // in the title, so rewording a title can change the label. A null relacao leaves out the "X"
    // column, as for the retail box.
    const auto coluna = [this, he](const QString &titulo, QComboBox *und, QLineEdit *abv, QLineEdit *est,
                                   QList<QPair<QString, QLineEdit *>> campos, QLineEdit *relacao) {
        auto *caixaUnd = new QGroupBox(titulo, tsEstoque);
        auto *gc = new QGridLayout(caixaUnd);
        gc->addWidget(new QLabel(titulo.contains(QStringLiteral("atacado")) ? QStringLiteral("Unidade atacado")
                                                                            : QStringLiteral("Unidade varejo"),
                                 caixaUnd),
                      0, 0);
        gc->addWidget(new QLabel(QStringLiteral("Abv"), caixaUnd), 0, 1);
        gc->addWidget(und, 1, 0);
        gc->addWidget(abv, 1, 1);
        if (relacao) {
            gc->addWidget(new QLabel(QStringLiteral("X"), caixaUnd), 0, 2);
            gc->addWidget(relacao, 1, 2);
        }
        campos.prepend({QStringLiteral("Estoque"), est});
        int r = 2;
        for (const auto &[rotulo, e] : campos) {
            gc->addWidget(new QLabel(rotulo, caixaUnd), r, 0);
            gc->addWidget(e, r, 1, 1, 2);
            ++r;
        }
        gc->setRowStretch(r, 1);
        he->addWidget(caixaUnd);
    };
    coluna(QStringLiteral("Est. em und. de atacado"), cbUnidadeC, edUNDC, edEstoqueAtacado,
           {{QStringLiteral("Estoque crítico"), edEstoqueMinC}, {QStringLiteral("Estoque ideal"), edEstoqueIdealC},
            {QStringLiteral("Preço de custo (atacado)"), edCustoC}, {QStringLiteral("Custo Médio"), edCusComedioC},
            {QStringLiteral("Margem %"), edMargemC}, {QStringLiteral("Preço de venda em atacado"), edPrecoC}},
           edRelacao);
    coluna(QStringLiteral("Est. em und. de varejo"), cbUnidade, edUND, edEstoqueVarejo,
           {{QStringLiteral("Estoque crítico"), edEstoqueMin}, {QStringLiteral("Estoque ideal"), edEstoqueIdeal},
            {QStringLiteral("Preço de custo unitário"), edCusto}, {QStringLiteral("Custo Médio"), edCustoMedio},
            {QStringLiteral("Margem %"), edMargem}, {QStringLiteral("Preço de venda"), edPreco}},
           nullptr);

    // "Venda e Tributação".
    tsVenda = new QWidget(paginas);
    paginas->addTab(tsVenda, QStringLiteral("Venda e Tributação"));
    auto *gv = new QGridLayout(tsVenda);
    edICMSRed = numero(QStringLiteral("ICMS_RED"), 2);
    edICMS = numero(QStringLiteral("ICMS"), 2);
    cbSitTributaria = new QComboBox(pnCampos);
    cbSitTributaria->setObjectName(QStringLiteral("cbSitTributaria"));
    // Editable, so a code outside the list can be typed, up to the three characters that the
    // listed codes have. As with the units, editing must be turned on before the completer is
    // removed and the length set.
    cbSitTributaria->setEditable(true);
    cbSitTributaria->setCompleter(nullptr);
    cbSitTributaria->lineEdit()->setMaxLength(3);
    cbSitTributaria->addItems(SituacoesICMS);
    ligar(std::make_unique<LigacaoEditavel>(QStringLiteral("SIT_TRIBUTARIA"), cbSitTributaria));
    SpeedButton5 = botaoPesquisa(pnCampos, "SpeedButton5");
    edICMSSubs = numero(QStringLiteral("ICMS_SUBS"), 2);
    edIPI = numero(QStringLiteral("IPI"), 2);
    edIPICod = ligarTexto(QStringLiteral("IPI_COD"), 10);
    edComissao = numero(QStringLiteral("COMISSAO"), 2);
    edDesconto = numero(QStringLiteral("DESCONTO"), 2);
    rotular(gv, 0, 0, QStringLiteral("Redução ICMS"), edICMSRed);
    rotular(gv, 0, 1, QStringLiteral("ICMS %"), edICMS);
    rotular(gv, 0, 2, QStringLiteral("Sit. Tributária"), comBotao(tsVenda, cbSitTributaria, SpeedButton5));
    rotular(gv, 0, 3, QStringLiteral("ICMS Subst."), edICMSSubs);
    rotular(gv, 1, 0, QStringLiteral("IPI %"), edIPI);
    rotular(gv, 1, 1, QStringLiteral("Cód. IPI"), edIPICod);
    rotular(gv, 1, 2, QStringLiteral("Comissão %"), edComissao);
    rotular(gv, 1, 3, QStringLiteral("Desconto"), edDesconto);
    auto *promocao = new QGroupBox(QStringLiteral("Promoção"), tsVenda);
    auto *gp = new QGridLayout(promocao);
    edPrecoPom = numero(QStringLiteral("PRECOPOM"), 2);
    edQuantPromo = numero(QStringLiteral("QUANTPROMO"), 2);
    edValiProm = new QLineEdit(pnCampos);
    edValiProm->setObjectName(QStringLiteral("edVALIPROM"));
    edValiProm->setInputMask(QStringLiteral("99/99/9999"));
    ligar(std::make_unique<LigacaoData>(QStringLiteral("VALIPROM"), edValiProm));
    ckPromocao = marca(QStringLiteral("PROMOCAO"), QStringLiteral("Produto em promoção "), QStringLiteral("S"),
                       QStringLiteral("N"));
    gp->addWidget(new QLabel(QStringLiteral("Preço de Promoção:"), promocao), 0, 0);
    gp->addWidget(edPrecoPom, 0, 1);
    gp->addWidget(new QLabel(QStringLiteral("Estoque de Promoção:"), promocao), 1, 0);
    gp->addWidget(edQuantPromo, 1, 1);
    gp->addWidget(new QLabel(QStringLiteral("Fim da Promoção:"), promocao), 2, 0);
    gp->addWidget(edValiProm, 2, 1);
    gp->addWidget(ckPromocao, 3, 0, 1, 2);
    gv->addWidget(promocao, 4, 0, 1, 2);
    gv->setRowStretch(5, 1);

    tsComposicao = new QWidget(paginas);
    paginas->addTab(tsComposicao, QStringLiteral("Composição do custo"));
    auto *vc = new QVBoxLayout(tsComposicao);
    vc->addWidget(criarTitulo(tsComposicao, QStringLiteral("Composição do custo"), QColor(0, 0, 255), QColor(0, 0, 128), 22, 13));
    vc->addStretch(1);

    tsHistorico = new QWidget(paginas);
    paginas->addTab(tsHistorico, QStringLiteral("Hist. de custos"));
    auto *vh = new QVBoxLayout(tsHistorico);
    grdHistorico = new QTableView(tsHistorico);
    grdHistorico->setObjectName(QStringLiteral("grdHistorico"));
    grdHistorico->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdHistorico->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdHistorico->verticalHeader()->hide();
    grdHistorico->horizontalHeader()->setStretchLastSection(true);
    // The columns are date, old price and new price; linhaMostrada() adds its rows in this order.
    qrHistorico = new QStandardItemModel(0, 3, this);
    qrHistorico->setHorizontalHeaderLabels({QStringLiteral("DATA"), QStringLiteral("DE"), QStringLiteral("PARA")});
    grdHistorico->setModel(qrHistorico);
    sombrearLinhas(grdHistorico, corDeWindows(12576705));
    vh->addWidget(grdHistorico);

    for (QAbstractButton *b : std::initializer_list<QAbstractButton *>{btPesquisar, SpeedButton1, SpeedButton2,
                                                                       SpeedButton3, SpeedButton4})
        participarDoToggle(b);
    // ICMS under substitution is disabled at design.
    edICMSSubs->setEnabled(false);
    // These are the fields whose loss of focus this form watches. A field given a new rule in
    // campoDeixado() must be in this list too, since eventFilter() is the only caller of that
    // method.
    for (QWidget *w : std::initializer_list<QWidget *>{
             edBarras, edReferencia, edDescricao, cbUnidadeC, cbUnidade, edUNDC, edUND, edRelacao, edEstoqueMinC,
             edEstoqueIdealC, edCustoC, edMargemC, edPrecoC, edMargem, edPreco, edIPI, edIPICod, edBalanca})
        w->installEventFilter(this);

    connect(btPesquisar, &QPushButton::clicked, this, &TfrmCadProds::btPesquisarClick);
    connect(btAnt, &QPushButton::clicked, this, &TfrmCadProds::btAntClick);
    connect(btProx, &QPushButton::clicked, this, &TfrmCadProds::btProxClick);
    connect(SpeedButton1, &QToolButton::clicked, this, &TfrmCadProds::SpeedButton1Click);
    connect(SpeedButton2, &QToolButton::clicked, this, &TfrmCadProds::SpeedButton2Click);
    connect(SpeedButton3, &QToolButton::clicked, this, &TfrmCadProds::SpeedButton3Click);
    connect(SpeedButton4, &QToolButton::clicked, this, &TfrmCadProds::SpeedButton4Click);
    connect(SpeedButton5, &QToolButton::clicked, this, [this] { mostrarTributos(this, false); });
    connect(SpeedButton6, &QPushButton::clicked, this, &TfrmCadProds::SpeedButton6Click);
    connect(SpeedButton7, &QPushButton::clicked, this, &TfrmCadProds::SpeedButton7Click);
    connect(m_leitor, &LeitorSerial::codigoLido, this, &TfrmCadProds::LeitorLeCodigo);

    definirTecla(Qt::Key_F1, [] {});
    // The search keys work only outside an edit, as a search ends by loading another product. F12
    // is the reverse: it recalculates costs in the row being edited and does nothing otherwise.
    definirTecla(Qt::Key_F3, [this] { if (!editando()) btPesquisarClick(); });
    definirTecla(Qt::Key_F7, [] {});
    definirTecla(Qt::Key_F8, [this] { if (!editando()) SpeedButton1Click(); });
    definirTecla(Qt::Key_F9, [this] { if (!editando()) SpeedButton2Click(); });
    definirTecla(Qt::Key_F11, [this] { if (!editando()) SpeedButton3Click(); });
    definirTecla(Qt::Key_F12, [this] { if (editando()) calcularcustos(); });
    // Escape cancels the edit while Cancel is enabled; only when it is not does the key close the
    // form.
    definirTecla(Qt::Key_Escape, [this] {
        if (btCancelar->isEnabled())
            btCancelarClick();
        else if (btFechar->isEnabled())
            btFecharClick();
    });
    definirPrimeiroCampo(edBarras);
    // The masks and the composition button get a starting state here, before a product has been
    // shown; linhaMostrada() sets them again for each row.
    mascararCustos(ocultarCustosProduto(NivelAcesso));
    SpeedButton7->setEnabled(false);
    resize(900, 660);
}

TfrmCadProds::~TfrmCadProds() = default;

// The first showing fills the group lists and reads the reader settings before the base form
// handles the event. m_mostrado is set before the attempt, so a failure is reported once and not
// retried on the next showing. The two reads share one try: if the lists fail, the reader settings
// are not read and m_leitorFixo keeps its earlier value.
void TfrmCadProds::showEvent(QShowEvent *e)
{
    if (!m_mostrado) {
        m_mostrado = true;
        try {
            carregarListas();
            const LeitorCaixa l = lerLeitorCaixa(m_conexao, caixa);
            m_leitorFixo = l.fixo;
            m_portaLeitor = l.porta;
        } catch (const std::exception &ex) {
            avisarErro(QStringLiteral("Não foi possível ler os grupos e subgrupos"), ex);
        }
        paginas->setCurrentWidget(tsEstoque);
        if (m_leitorFixo)
            ativarLeitor(true);
    }
    TfrmCadastroBase::showEvent(e);
}

// Errors go through to the caller, and each caller catches them in its own way: the first showing
// reports them, while the reloads after a save and after the grid ignore them.
void TfrmCadProds::carregarListas() { encherGruposSubgrupos(m_conexao, cbGrupo, cbSubgrupo); }

// Opens the reader only if it is not open yet, so repeated calls with true do no harm. The method
// does not look at m_leitorFixo; each caller tests it first, so a station without a fixed reader
// never gets its port opened.
void TfrmCadProds::ativarLeitor(bool ativar)
{
    if (!ativar)
        m_leitor->fechar();
    else if (!m_leitor->aberto())
        m_leitor->abrir(m_portaLeitor); // a reader that cannot be opened is ignored
}

// The one way to change the product on show. It refuses silently during an edit, so a search or a
// reading cannot replace the row being typed.
void TfrmCadProds::carregar(const QString &cod)
{
    if (editando())
        return;
    definirParametro(QStringLiteral("PROD"), cod);
    abrir();
}

// Empty when no row is on show. During an edit the row being typed counts as current, so a new
// product already answers with its own code before it is saved.
QString TfrmCadProds::codigoAtual() const
{
    if (!editando() && linhaAtual() < 0)
        return {};
    return valor(QStringLiteral("COD")).toString().trimmed();
}

// Takes the value from the row, not from the text in the box. A field rule therefore sees what was
// just typed only after the base form has dealt with the loss of focus.
Decimal TfrmCadProds::decimalDe(const char *coluna) const { return comoDecimal(valor(QString::fromLatin1(coluna))); }

// Derived values are stored with three decimals, although most boxes are set to show two: a cost
// of 10 divided by 3 is kept as 3,333.
void TfrmCadProds::definirDecimal(const char *coluna, Decimal v)
{
    definirValor(QString::fromLatin1(coluna), QVariant::fromValue(v.arredondado(3)));
}

// Compares with the row as it was when the edit began, not with the last visit to the field. Once
// a value differs, its rule runs again each time the field is left.
bool TfrmCadProds::mudou(const char *coluna) const
{
    const QString c = QString::fromLatin1(coluna);
    return !mesmoValor(m_inicio.value(c), linha().value(c));
}

void TfrmCadProds::linhaMostrada()
{
    // Undoes what New and Change set up: costs are masked again by access level, the stock boxes
    // go back to read-only and both navigation buttons are enabled.
    if (!editando()) {
        mascararCustos(ocultarCustosProduto(NivelAcesso));
        edEstoqueAtacado->setReadOnly(true);
        edEstoqueVarejo->setReadOnly(true);
        btAnt->setEnabled(true);
        btProx->setEnabled(true);
    }
    // Composition needs a product that is on show, not in edit and marked as composite.
    SpeedButton7->setEnabled(!editando() && !codigoAtual().isEmpty()
                             && valor(QStringLiteral("COMPOSTO")).toString().trimmed() == QLatin1String("SIM"));
    // While a product is being inserted these boxes hold the opening stock typed by the user, and
    // reading the stock again would overwrite it.
    if (estado() != EstadoCadastro::Inserindo)
        mostrarEstoque();
    // The old history is removed before the early return, so a new or empty row does not show the
    // prices of the previous product.
    qrHistorico->removeRows(0, qrHistorico->rowCount());
    const QString cod = codigoAtual();
    if (cod.isEmpty() || estado() == EstadoCadastro::Inserindo)
        return;
    // The history is extra information: if it cannot be read, the grid stays empty and the product
    // is still shown.
    try {
        for (const HistoricoPreco &h : Produtos::historicoPrecos(m_conexao, cod)) {
            auto *de = new QStandardItem(numeroBR(h.anterior));
            auto *para = new QStandardItem(numeroBR(h.atual));
            de->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            para->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            qrHistorico->appendRow({new QStandardItem(h.data.toString(QStringLiteral("dd/MM/yyyy"))), de, para});
        }
    } catch (const std::exception &) {
    }
}

void TfrmCadProds::mostrarEstoque()
{
    const QString cod = codigoAtual();
    // With no product there is no stock to read, so the boxes are blanked and do not show a zero.
    if (cod.isEmpty()) {
        edEstoqueAtacado->clear();
        edEstoqueVarejo->clear();
        return;
    }
    EstoqueProduto e;
    try {
        e = Produtos::estoque(m_conexao, cod);
    } catch (const std::exception &) {
    }
    edEstoqueAtacado->setText(e.atacado.texto(2, u','));
    edEstoqueVarejo->setText(e.varejo.texto(2, u','));
}

// Only the display changes. The boxes keep their real text, so the binding and the calculations
// work the same with the costs hidden.
void TfrmCadProds::mascararCustos(bool mascarar)
{
    for (QLineEdit *e : {edMargemC, edCusComedioC, edCustoC, edCusto, edCustoMedio, edMargem})
        e->setEchoMode(mascarar ? QLineEdit::Password : QLineEdit::Normal);
}

// ---------------------------------------------------------------------------------------------
// New, edit, save

void TfrmCadProds::valoresPadrao(QVariantHash &l)
{
    // A relation of 1 means one purchase unit equals one sale unit, and it gives the rules that
    // divide by RELACAO a usable value from the start.
    l.insert(QStringLiteral("RELACAO"), QVariant::fromValue(Decimal::deInteiro(1)));
    l.insert(QStringLiteral("ATIVO"), QStringLiteral("S"));
    CadastrarZeros(l);
}

// Second step of New and Change, run after the base form has entered edit state, so that linha()
// already holds the row being edited, defaults included. Skipping the snapshot would leave mudou()
// comparing with an earlier edit.
void TfrmCadProds::iniciarEdicao()
{
    m_inicio = linha();
    paginas->setCurrentWidget(tsEstoque);
    // Both stay off until linhaMostrada() runs outside an edit.
    btAnt->setEnabled(false);
    btProx->setEnabled(false);
    edBarras->setFocus(Qt::OtherFocusReason);
}

// Starts a new product on top of the base version. The state is tested again after the base call,
// because the base form may not have entered the edit; in that case the screen must stay as it
// was.
void TfrmCadProds::btNovoClick()
{
    if (!aberto() || editando())
        return;
    TfrmCadastroBase::btNovoClick();
    if (!editando())
        return;
    // A new product has its costs typed in, so they are readable whatever the access level. The
    // mask returns when a row is shown outside an edit.
    mascararCustos(false);
    // The opening stock is typed in both units, whatever the fiscal mode says.
    edEstoqueAtacado->setReadOnly(false);
    edEstoqueVarejo->setReadOnly(false);
    // linhaMostrada() leaves the stock boxes alone during an insert, so without this reset they
    // would still hold the stock of the product shown before, and gravarLinha() would take it as
    // the opening stock.
    edEstoqueAtacado->setText(QStringLiteral("0,00"));
    edEstoqueVarejo->setText(QStringLiteral("0,00"));
    iniciarEdicao();
}

// Access levels above 1 get no edit and no message. Unlike New, this path leaves the cost mask and
// the read-only stock boxes as they are.
void TfrmCadProds::btAlterarClick()
{
    if (NivelAcesso > 1 || !aberto() || editando() || codigoAtual().isEmpty())
        return;
    TfrmCadastroBase::btAlterarClick();
    if (editando())
        iniciarEdicao();
}

// Last gate before saving; returning false keeps the edit open. The order matters: field rules
// first, then the code of a new product, and the question to the user only when nothing else
// stands in the way.
bool TfrmCadProds::CriticarCadastro()
{
    if (const auto f = criticarCadProds(linha())) {
        MostrarMensagem(f->linha1);
        // The failing column may have no field on the form; then only the message is shown.
        if (QWidget *c = campo(f->coluna))
            c->setFocus(Qt::OtherFocusReason);
        return false;
    }
    if (estado() == EstadoCadastro::Inserindo) {
        try {
            // When recodificarNovos() is on and the code of the new product is already in the
            // table, a fresh one is drawn from the counter. It is placed in both the row and the
            // box. This happens before the confirmation, so the new code remains even if the user
            // answers no.
            if (recodificarNovos(m_conexao) && Produtos::existe(m_conexao, codigoAtual())) {
                const QString novo = gerarCodigo(m_conexao, QStringLiteral("produtos"), 8);
                definirValor(QStringLiteral("COD"), novo);
                edCod->setText(novo);
            }
        } catch (const std::exception &e) {
            avisarErro(QStringLiteral("Não foi possível conferir o código do produto"), e);
            return false;
        }
    }
    // Only an explicit no stops the save; it sends the user back to the bar code field.
    if (MostrarMensagem(QStringLiteral("Confirma as informações?"), {}, {}, TipoMensagem::Pergunta, BotaoPadrao::Sim)
        == mrNao) {
        edBarras->setFocus(Qt::OtherFocusReason);
        return false;
    }
    return true;
}

// An empty antiga means an insert, otherwise it is a change of that row. Only an insert writes the
// typed stock and the user; a change takes nothing from the two stock boxes.
QVariant TfrmCadProds::gravarLinha(const std::optional<QVariantHash> &antiga, const QVariantHash &nova)
{
    QVariantHash l;
    // Copies just the product columns, so anything else in nova is left behind. A column missing
    // from nova still gets an entry, with an invalid value.
    for (const QString &c : colunasCadProds())
        l.insert(c, nova.value(c));
    if (!antiga) {
        l.insert(QStringLiteral("USUARIO"), CodUsuario);
        // The opening stock in sale units; typed only in purchase units, it is converted.
        Decimal varejo = valorDigitado(edEstoqueVarejo->text()).value_or(Decimal());
        const Decimal atacado = valorDigitado(edEstoqueAtacado->text()).value_or(Decimal());
        Decimal relacao = comoDecimal(l.value(QStringLiteral("RELACAO")));
        // The replacement by 1 serves the stock calculation below and protects its division; the
        // RELACAO saved with the product is not touched.
        if (relacao.zero())
            relacao = Decimal::deInteiro(1);
        // Retail stock wins when both are typed. With wholesale 10, retail 0 and relation 12,
        // ESTUSO becomes 120 and ESTOQUE 120 / 12 = 10. With retail 30 typed, ESTUSO is 30 and
        // ESTOQUE 2,5, whatever the wholesale box says.
        if (varejo.zero() && !atacado.zero())
            varejo = (atacado * relacao).arredondado(3);
        l.insert(QStringLiteral("ESTUSO"), QVariant::fromValue(varejo));
        l.insert(QStringLiteral("ESTOQUE"), QVariant::fromValue((varejo / relacao).arredondado(3)));
        Produtos::inserir(m_conexao, l);
        // The window goes back to the product it showed before New.
        return tabela().parametros.value(QStringLiteral("PROD"));
    }
    Produtos::alterar(m_conexao, *antiga, l);
    // The change is already written at this point. An error in refreshing the lists is dropped,
    // because letting it out would make a finished save look like a failed one.
    try {
        carregarListas();
    } catch (const std::exception &) {
    }
    return antiga->value(QStringLiteral("COD")).toString().trimmed();
}

void TfrmCadProds::falhaAoGravar(const std::exception &e)
{
    avisarFalhaProduto(e);
    // Focus goes to the description whatever the cause of the failure, so the user is back in an
    // editable field.
    edDescricao->setFocus(Qt::OtherFocusReason);
}

// ---------------------------------------------------------------------------------------------
// Field rules and costs

void TfrmCadProds::campoDeixado(QWidget *w)
{
    // The rules below form one chain, so leaving a field runs at most one of them. They change the
    // row only during an edit.
    if (!editando())
        return;
    const bool novo = estado() == EstadoCadastro::Inserindo;
    // Read once for all the rules. When the field just left is the relation itself, this is
    // already the new number, since the base form has handled the event by now.
    const Decimal relacao = decimalDe("RELACAO");
    try {
        if (w == edBarras && novo) {
            const QString barras = edBarras->text().trimmed();
            // Bar code and reference are checked for duplicates only on a new product. A repeated
            // bar code is erased, while a repeated reference keeps its text for correction; both
            // get the focus back.
            if (!barras.isEmpty() && !Produtos::porBarras(m_conexao, barras, codigoAtual()).isEmpty()) {
                MostrarMensagem(JaCadastrado);
                edBarras->clear();
                edBarras->setFocus(Qt::OtherFocusReason);
            }
        } else if (w == edReferencia && novo) {
            const QString ref = edReferencia->text().trimmed();
            if (!ref.isEmpty() && !Produtos::porReferenciaExata(m_conexao, ref, codigoAtual()).isEmpty()) {
                MostrarMensagem(JaCadastrado);
                edReferencia->setFocus(Qt::OtherFocusReason);
            }
        } else if (w == edBalanca) {
            const QString b = edBalanca->text().trimmed();
            if (!b.isEmpty())
                edBalanca->setText(completarZeros(b, 4));
        } else if (w == edDescricao && novo) {
            // The cut at 25 matches the length set for the abbreviated description in the
            // constructor.
            edDescAbrev->setText(AbreviaNome(edDescricao->text()).left(25));
        } else if ((w == edRelacao && mudou("RELACAO")) || (w == edUNDC && mudou("UNDC")) || (w == edUND && mudou("UND"))) {
            // The stock in sale units follows only while it is the opening stock being typed.
            if (novo) {
                // Keeps the retail box in step with the wholesale one: 10 typed in wholesale with
                // a relation of 12 gives 120,00.
                const Decimal atacado = valorDigitado(edEstoqueAtacado->text()).value_or(Decimal());
                edEstoqueVarejo->setText((atacado * relacao).arredondado(3).texto(2, u','));
            }
            // With a relation of 1 both units are the same thing, so the wholesale unit and its
            // abbreviation are copied to the retail side.
            if (relacao == Decimal::deInteiro(1)) {
                definirValor(QStringLiteral("UNIDADE"), cbUnidadeC->currentText().trimmed());
                definirValor(QStringLiteral("UND"), edUNDC->text().trimmed());
            }
        } else if (w == edEstoqueMinC && mudou("ESTOQUEMIN_C")) {
            // Wholesale levels are turned into sale units by multiplying: a critical stock of 5
            // with a relation of 12 gives 60. The ideal stock follows the same rule.
            definirDecimal("ESTOQUEMIN", decimalDe("ESTOQUEMIN_C") * relacao);
        } else if (w == edEstoqueIdealC && mudou("ESTOQUEIDEAL_C")) {
            definirDecimal("ESTOQUEIDEAL", decimalDe("ESTOQUEIDEAL_C") * relacao);
        } else if (w == edCustoC && mudou("CUSTO_C")) {
            // Cost goes the other way and is divided: 24,00 for a wholesale unit of 12 gives 2,00
            // each. With a relation of zero the retail cost is left as it was.
            if (!relacao.zero())
                definirDecimal("CUSTO", decimalDe("CUSTO_C") / relacao);
        } else if (w == edMargemC && mudou("MARGEM_C")) {
            // The wholesale price comes from the wholesale cost: without it there is nothing to compute.
            const Decimal custoC = decimalDe("CUSTO_C");
            if (!custoC.zero())
                definirDecimal("PRECO_C", precoDaMargem(custoC, decimalDe("MARGEM_C")));
        } else if (w == edPrecoC && mudou("PRECO_C")) {
            // With a relation of 1 the typed wholesale price is also the retail price. The copy is
            // made before margemDoPreco() runs, so it takes the price as typed.
            if (relacao == Decimal::deInteiro(1))
                definirDecimal("PRECO", decimalDe("PRECO_C"));
            const Decimal custoC = decimalDe("CUSTO_C");
            // Both costs must be filled in before the wholesale margin is worked out; otherwise
            // the typed price stands and the margin keeps its value.
            if (!decimalDe("CUSTO").zero() && !custoC.zero()) {
                const PrecoMargem pm = margemDoPreco(custoC, decimalDe("PRECO_C"));
                definirDecimal("PRECO_C", pm.preco);
                definirDecimal("MARGEM_C", pm.margem);
            }
        } else if (w == edMargem && mudou("MARGEM")) {
            // Without a retail cost there is no base for the margin, so the price is left alone.
            const Decimal custo = decimalDe("CUSTO");
            if (!custo.zero())
                definirDecimal("PRECO", precoDaMargem(custo, decimalDe("MARGEM")));
        } else if (w == edPreco) {
            const Decimal custo = decimalDe("CUSTO");
            // margemDoPreco() returns a price along with the margin, and both are stored so that
            // the pair on show agrees.
            if (mudou("PRECO") && !custo.zero()) {
                const PrecoMargem pm = margemDoPreco(custo, decimalDe("PRECO"));
                definirDecimal("PRECO", pm.preco);
                definirDecimal("MARGEM", pm.margem);
            }
            // Leaving the price leads on to the discount on the other tab, whether or not the
            // price changed. The tab must come to the front first, because a field on a hidden
            // page cannot take the focus at once.
            paginas->setCurrentWidget(tsVenda);
            edDesconto->setFocus(Qt::OtherFocusReason);
        } else if (w == edIPI || w == edIPICod) {
            // Closes the circle: leaving either IPI field brings the user back to the stock tab
            // and the description.
            paginas->setCurrentWidget(tsEstoque);
            edDescricao->setFocus(Qt::OtherFocusReason);
        }
    } catch (const std::domain_error &) {
        // A division by zero changes nothing.
    } catch (const std::exception &e) {
        avisarErro(QStringLiteral("Não foi possível conferir o produto"), e);
    }
}

// Works out missing costs and margins from the prices and margins now in the row, on request with
// F12. It reads all five inputs before it writes, so no result feeds into another.
void TfrmCadProds::calcularcustos()
{
    if (!editando())
        return;
    // The leading :: is needed: without it the name would mean this method, which hides the free
    // function of the same name.
    const CustosCalculados c = ::calcularcustos(decimalDe("MARGEM_C").paraDouble(), decimalDe("PRECO_C").paraDouble(),
                                                decimalDe("MARGEM").paraDouble(), decimalDe("PRECO").paraDouble(),
                                                decimalDe("RELACAO").paraDouble());
    // Each result is optional. One that is absent leaves its column as it was, and any messages
    // come after the available results are stored.
    if (c.margem)
        definirDecimal("MARGEM", *c.margem);
    if (c.custoC)
        definirDecimal("CUSTO_C", *c.custoC);
    if (c.margemC)
        definirDecimal("MARGEM_C", *c.margemC);
    if (c.custo)
        definirDecimal("CUSTO", *c.custo);
    for (const QString &erro : c.erros)
        MostrarMensagem(erro);
}

// Turns loss of focus into a call to campoDeixado(). The base form goes first, so that the rules
// find the typed value in the row, and its answer is the one returned.
bool TfrmCadProds::eventFilter(QObject *objeto, QEvent *evento)
{
    if (evento->type() == QEvent::FocusOut) {
        const auto razao = static_cast<QFocusEvent *>(evento)->reason();
        auto *w = qobject_cast<QWidget *>(objeto);
        // Switching to another window or opening a popup, such as a combo list or a context menu,
        // also sends a focus-out, but the user has not really left the field. Running the rules
        // then could show messages or move the focus in the middle of typing.
        if (w && w != this && razao != Qt::ActiveWindowFocusReason && razao != Qt::PopupFocusReason) {
            const bool r = TfrmCadastroBase::eventFilter(objeto, evento);
            campoDeixado(w);
            return r;
        }
    }
    return TfrmCadastroBase::eventFilter(objeto, evento);
}

// ---------------------------------------------------------------------------------------------
// Searches, navigation, grid and composition

void TfrmCadProds::btPesquisarClick()
{
    if (editando())
        return;
    // The fixed reader is closed while the search window is open, so a reading does not change the
    // product behind it. It is opened again after the choice is loaded, or when nothing was
    // chosen.
    if (m_leitorFixo)
        ativarLeitor(false);
    // The list as it was left ("Listar produtos em falta" untouched).
    const EscolhaPesquisa escolha = PesquisarProduto(std::nullopt);
    if (escolha)
        carregar(escolha->value(QStringLiteral("COD")).toString().trimmed());
    if (m_leitorFixo)
        ativarLeitor(true);
}

void TfrmCadProds::SpeedButton1Click()
{
    // An empty code means there is nothing to load, and the product on show stays. The other
    // search buttons follow the same rule.
    const QString cod = pedirCodigoProduto();
    if (!cod.isEmpty())
        carregar(cod);
}

void TfrmCadProds::SpeedButton2Click()
{
    if (const QString cod = buscarProdutoPorBarras(m_conexao); !cod.isEmpty())
        carregar(cod);
}

// The reference only; every failed search says "Produto não encontrado".
void TfrmCadProds::SpeedButton3Click()
{
    if (const QString cod = buscarProdutoPorReferencia(m_conexao, false, false); !cod.isEmpty())
        carregar(cod);
}

void TfrmCadProds::SpeedButton4Click()
{
    if (const QString cod = buscarProdutoPorBalanca(m_conexao); !cod.isEmpty())
        carregar(cod);
}

void TfrmCadProds::LeitorLeCodigo(const QString &lido)
{
    // Outside an edit a reading is a search and loads the product found. During an edit it goes to
    // the bar code field instead, with the same 13-character limit as that box, and the product on
    // show does not change.
    if (!editando()) {
        if (const QString cod = buscarProdutoLido(m_conexao, lido); !cod.isEmpty())
            carregar(cod);
        return;
    }
    barrasLidoNaEdicao(m_conexao, lido, edBarras, 13, codigoAtual(), estado() == EstadoCadastro::Inserindo);
}

// Both directions share navegar(): each passes its own search function, then the button pressed,
// then the opposite one. The order of the two buttons is what tells navegarProduto() which is
// which.
void TfrmCadProds::btAntClick() { navegar(Produtos::anterior, btAnt, btProx); }

void TfrmCadProds::btProxClick() { navegar(Produtos::proximo, btProx, btAnt); }

void TfrmCadProds::navegar(QString (*buscar)(fb::Conexao &, const QString &), QPushButton *este, QPushButton *outro)
{
    if (editando())
        return;
    // With no product on show, the search starts from the code last asked for, which is the eight
    // zeros of tabelaProds() until carregar() has run.
    const QString atual = codigoAtual().isEmpty() ? tabela().parametros.value(QStringLiteral("PROD")).toString()
                                                  : codigoAtual();
    if (const QString cod = navegarProduto(m_conexao, buscar, atual, este, outro); !cod.isEmpty())
        carregar(cod);
}

// The grid can be opened even during an edit, unlike the composition. An error in reading or
// showing it is reported and does not leave the method, so the reader is still switched back on at
// the end.
void TfrmCadProds::SpeedButton6Click()
{
    const QString cod = codigoAtual();
    if (cod.isEmpty())
        return;
    if (m_leitorFixo)
        ativarLeitor(false);
    try {
        Tb006 modelo = lerTb006(m_conexao, cod);
        // A model without columns has nothing to show, so the user gets the not-found message and
        // no window opens.
        if (modelo.colunas.isEmpty()) {
            MostrarMensagem(NaoEncontrado);
        } else {
            TfrmGrade grade(m_conexao, std::move(modelo), this);
            ExibirModal(grade);
        }
    } catch (const std::exception &e) {
        avisarErro(QStringLiteral("Não foi possível abrir a grade"), e);
    }
    // The products the generator created are in the lists now; the edit in progress stays.
    if (!editando()) {
        // A failure to refresh the lists must not prevent the reload of the product that follows.
        try {
            carregarListas();
        } catch (const std::exception &) {
        }
        carregar(cod);
    }
    if (m_leitorFixo)
        ativarLeitor(true);
}

void TfrmCadProds::SpeedButton7Click()
{
    const QString cod = codigoAtual();
    // Composition opens only for a product on show outside an edit. The button is disabled in the
    // other cases, and this test covers calls that do not come through it.
    if (cod.isEmpty() || editando())
        return;
    if (m_leitorFixo)
        ativarLeitor(false);
    TfrmComposicao composicao(m_conexao, cod, this);
    ExibirModal(composicao);
    if (m_leitorFixo)
        ativarLeitor(true);
}
