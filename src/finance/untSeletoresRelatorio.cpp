/*
 * Collects the choices that certain reports need and hands them over: a percentage, a birthday
 * range, a neighbourhood, or a product group. A choice ends up as a query parameter, a query text,
 * a title or a column formula of a report object. Where a report is printed here, its query and
 * parameters are set first, then it is opened, then previewed. The dialogs answer through numeric
 * modal results, which the helper functions turn into an optional value, empty when the user backs
 * out.
 */
#include "finance/untSeletoresRelatorio.h"

#include "finance/untRelCadastros.h"
#include "platform/ModeloConsulta.h"
#include "platform/relatorio/Formato.h"
#include "shell/Controles.h"
#include "shell/GradeSombreada.h"
#include "shell/regras/ValorDigitado.h"
#include "shell/untAppException.h"
#include "shell/untDados.h"
#include "shell/untGradientGauge.h"
#include "shell/untMenu.h"
#include "shell/untRotinas.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// A view does not take ownership of its model, so the caller must give the model a parent that
// lives as long as the grid.
QTableView *novaGrade(QWidget *pai, ModeloConsulta *modelo)
{
    auto *g = new QTableView(pai);
    g->setModel(modelo);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->verticalHeader()->setDefaultSectionSize(20);
    return g;
}

// One visible grid column: the query field it shows, its caption, and its width in pixels.
struct ColunaGrade {
    QString campo, titulo;
    int largura;
};

// Only the columns listed show, in their order, under their captions.
void mostrarSomente(QTableView *grade, ModeloConsulta *modelo, const QList<ColunaGrade> &colunas)
{
    QStringList nomes;
    for (const ColunaGrade &c : colunas) {
        modelo->definirTitulo(c.campo, c.titulo);
        nomes << c.campo;
    }
    // Goes over every column of the query and sets both states, so a column hidden by an earlier
    // call is shown again if it is now listed.
    for (int i = 0; i < modelo->colunas().size(); ++i)
        grade->setColumnHidden(i, !nomes.contains(modelo->colunas().at(i)));
    QHeaderView *titulos = grade->horizontalHeader();
    for (int k = 0; k < colunas.size(); ++k) {
        // A listed field that the query does not return is skipped instead of moving an invalid
        // section.
        const int logica = modelo->coluna(colunas[k].campo);
        if (logica < 0)
            continue;
        // moveSection works on visual positions, setColumnWidth on logical ones, so the current
        // visual place is looked up each time. For query columns A B C D and a wanted order C, A,
        // the first pass moves C from 2 to 0, giving C A B D, and the second finds A already at 1.
        // Working left to right leaves the places already filled undisturbed.
        titulos->moveSection(titulos->visualIndex(logica), k);
        grade->setColumnWidth(logica, colunas[k].largura);
    }
}

} // namespace

// ---- percentage --------------------------------------------------------------------------------

TfrmDesconto::TfrmDesconto(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Corvantel - Desconto"));
    auto *layout = new QVBoxLayout(this);
    GradientGauge1 = criarTitulo(this, QStringLiteral("Desconto"), QColor(0, 0, 255), QColor(0, 0, 128));
    layout->addWidget(GradientGauge1);
    lbPrompt = new QLabel(this);
    layout->addWidget(lbPrompt);
    edValor = new QLineEdit(QStringLiteral("0.00"), this);
    edValor->setAlignment(Qt::AlignRight);
    // Digits and one decimal separator: the minus sign is refused.
    edValor->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,12}([.,]\\d{0,4})?")), edValor));
    layout->addWidget(edValor);
    auto *botoes = new QHBoxLayout;
    btAplicar = new QPushButton(QStringLiteral("&Aplicar "), this);
    btCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    btAplicar->setDefault(true);
    botoes->addStretch();
    botoes->addWidget(btAplicar);
    botoes->addWidget(btCancelar);
    layout->addLayout(botoes);
    connect(btAplicar, &QPushButton::clicked, this, &TfrmDesconto::aplicar);
    // Only result 6 counts as accepted; 2, or the 0 that Qt gives for Esc, reads as cancelled.
    connect(btCancelar, &QPushButton::clicked, this, [this] { done(2); });
}

// An empty box means zero, while nullopt means text that cannot be read as a number.
std::optional<Decimal> TfrmDesconto::valor() const
{
    if (edValor->text().trimmed().isEmpty())
        return Decimal();
    return valorDigitado(edValor->text());
}

// The validator also lets through a lone separator, so the text is parsed again here. When that
// fails the dialog stays open with the focus back in the box.
void TfrmDesconto::aplicar()
{
    if (!valor()) {
        MostrarMensagem(QStringLiteral("Informe um percentual válido"), {}, {}, TipoMensagem::Informacao);
        edValor->setFocus();
        return;
    }
    done(6);
}

// Reuses the discount dialog under other captions. Since aplicar closes with 6 only after valor()
// has succeeded, nullopt tells the caller that the user cancelled.
std::optional<Decimal> pedirPercentual()
{
    TfrmDesconto janela(janelaPrincipal());
    janela.setWindowTitle(QStringLiteral("Percentual..."));
    janela.GradientGauge1->setText(QStringLiteral("Percentual..."));
    janela.lbPrompt->setText(QStringLiteral("Percentual a ser aplicado no produto"));
    if (ExibirModal(janela) != 6)
        return std::nullopt;
    return janela.valor();
}

// Reads dmDados without testing it, so the data module must exist before this constructor is used.
TfrmRelProdutosPercet::TfrmRelProdutosPercet() : TfrmRelProdutosPercet(dmDados->BDCorvantel, dmDados->caixa()) {}

// Constructing the report opens the modal percentage prompt, so the call blocks until the user
// answers.
TfrmRelProdutosPercet::TfrmRelProdutosPercet(fb::Conexao &conexao, QString caixa)
    : RelatorioLancado(conexao, std::move(caixa))
{
    // Cancelled: the percentage of the previous suggested-price report of this run stays.
    if (const std::optional<Decimal> p = pedirPercentual())
        definirPercentual(*p);
    // Read back whether or not the prompt was answered, so both cases take the percentage from one
    // place.
    m_percentual = percentual();

    titulo = QStringLiteral("RELATÓRIO GERAL DE PRODUTOS");
    qrPadrao = QStringLiteral("select * from TBPRODUTOS\nOrder By DESCRICAO");
    auto coluna = [](const char *t, const char *c, double l) { return ColunaRelatorio{QString::fromUtf8(t), QString::fromUtf8(c), l}; };
    ColunaRelatorio estoque = coluna("ESTOQUE", "ESTOQUE", 20);
    estoque.formato = QStringLiteral("0.00#"); // a weighed product keeps its grams
    estoque.alinhamento = rel::Alinhamento::Direita;
    ColunaRelatorio preco = coluna("PREÇO", "CUSTO", 24);
    preco.alinhamento = rel::Alinhamento::Direita;
    // The column functions capture this copy instead of the report object, so they do not depend
    // on how long the report lives.
    const Decimal p = m_percentual;
    // The column reads CUSTO but yields the suggested price: valor gives the number and calculo
    // the printed text. calculo calls the same function, so the two cannot differ, and a row
    // without a price prints blank.
    preco.valor = [p](const rel::Contexto &c) { return precoSugerido(rel::valorDecimal(c.valor(QStringLiteral("CUSTO"))), p); };
    preco.calculo = [fn = preco.valor](const rel::Contexto &c) {
        const std::optional<Decimal> v = fn(c);
        return v ? rel::formatarNumero(*v, QStringLiteral("R$ 0.00")) : QString();
    };
    colunas = {coluna("COD", "COD", 18), coluna("DESCRICAO", "DESCRICAO", 82), coluna("REF.", "REFERENCIA", 22), estoque,
               coluna("UNIDADE", "UNIDADE", 18), preco};
}

// ---- birthdays ---------------------------------------------------------------------------------

TFrmAniversario::TFrmAniversario(fb::Conexao &conexao, QWidget *parent) : QDialog(parent), m_conexao(conexao)
{
    setWindowTitle(QStringLiteral("Relação de Aniversáriantes"));
    resize(720, 460);
    auto *layout = new QVBoxLayout(this);
    auto *filtros = new QGridLayout;
    cbMes = new QComboBox(this);
    cbMes->addItems({QStringLiteral("JANEIRO"), QStringLiteral("FEVEREIRO"), QStringLiteral("MARÇO"),
                     QStringLiteral("ABRIL"), QStringLiteral("MAIO"), QStringLiteral("JUNHO"), QStringLiteral("JULHO"),
                     QStringLiteral("AGOSTO"), QStringLiteral("SETEMBRO"), QStringLiteral("OUTUBRO"),
                     QStringLiteral("NOVEMBRO"), QStringLiteral("DEZEMBRO")});
    cbDiaI = new QComboBox(this);
    cbDiaF = new QComboBox(this);
    // Item index d - 1 holds day d as two digits, so index 30 is day 31.
    for (int d = 1; d <= 31; ++d) {
        cbDiaI->addItem(QStringLiteral("%1").arg(d, 2, 10, QLatin1Char('0')));
        cbDiaF->addItem(QStringLiteral("%1").arg(d, 2, 10, QLatin1Char('0')));
    }
    filtros->addWidget(new QLabel(QStringLiteral("Informe o mês desejado"), this), 0, 0);
    filtros->addWidget(new QLabel(QStringLiteral("Do dia"), this), 0, 1);
    filtros->addWidget(new QLabel(QStringLiteral("ao dia"), this), 0, 2);
    filtros->addWidget(cbMes, 1, 0);
    filtros->addWidget(cbDiaI, 1, 1);
    filtros->addWidget(cbDiaF, 1, 2);
    filtros->setColumnStretch(3, 1);
    layout->addLayout(filtros);

    qrPadrao = new ModeloConsulta(this);
    grade = novaGrade(this, qrPadrao);
    layout->addWidget(grade, 1);

    auto *botoes = new QHBoxLayout;
    btImprimir = new QPushButton(QStringLiteral("&Imprimir"), this);
    botoes->addStretch();
    botoes->addWidget(btImprimir);
    layout->addLayout(botoes);

    cbMes->setCurrentIndex(0);
    cbDiaI->setCurrentIndex(0);
    cbDiaF->setCurrentIndex(30);
    // Connected after the initial indexes are set, so building the dialog does not run the query
    // three times.
    for (QComboBox *c : {cbMes, cbDiaI, cbDiaF})
        connect(c, &QComboBox::currentIndexChanged, this, &TFrmAniversario::atualizar);
    // Exceptions are caught here because they must not escape from a slot into Qt's event loop.
    connect(btImprimir, &QPushButton::clicked, this, [this] {
        try {
            imprimir();
        } catch (const std::exception &e) {
            avisarErro(QStringLiteral("Não foi possível abrir o relatório"), e);
        }
    });
}

// The month comes from the list position, JANEIRO at 0 giving 1, so the items must stay in
// calendar order. The two day methods parse the item text instead, "07" giving 7.
int TFrmAniversario::mes() const { return cbMes->currentIndex() + 1; }
int TFrmAniversario::diaInicial() const { return cbDiaI->currentText().toInt(); }
int TFrmAniversario::diaFinal() const { return cbDiaF->currentText().toInt(); }

// Every showing goes back to January, days 1 to 31. The combo boxes signal only when their index
// changes, so on the first showing nothing fires and the final call is what loads the grid.
void TFrmAniversario::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    cbMes->setCurrentIndex(0);
    cbDiaI->setCurrentIndex(0);
    cbDiaF->setCurrentIndex(30);
    atualizar();
}

// Compares month and day only, so the year of birth plays no part, and customers without a birth
// date drop out. Both day limits are included: March with 10 and 15 finds birthdays from the 10th
// through the 15th. Day 31 in a shorter month just matches nothing more.
void TFrmAniversario::atualizar()
{
    qrPadrao->abrir(m_conexao,
                    QStringLiteral("select * from TBCLIENTES WHERE EXTRACT(MONTH FROM NASCIMENTO) = :Mes AND "
                                   "EXTRACT(DAY FROM NASCIMENTO) >= :DiaI AND EXTRACT(DAY FROM NASCIMENTO) <= :DiaF "
                                   "ORDER BY NOME"),
                    {{QStringLiteral("Mes"), mes()}, {QStringLiteral("DiaI"), diaInicial()},
                     {QStringLiteral("DiaF"), diaFinal()}});
    // Runs after each opening, because the captions and the hidden columns are worked out from the
    // columns of the query just loaded.
    mostrarSomente(grade, qrPadrao,
                   {{QStringLiteral("NOME"), QStringLiteral("NOME"), 230},
                    {QStringLiteral("ENDERECO"), QStringLiteral("ENDEREÇO"), 250},
                    {QStringLiteral("NASCIMENTO"), QStringLiteral("NASC."), 90},
                    {QStringLiteral("FONE"), QStringLiteral("FONE"), 100}});
}

// The report runs its own query with the values now in the combo boxes; the rows in the grid are
// not passed on. Without a data module the cash box is an empty string.
void TFrmAniversario::imprimir()
{
    TfrmRelAniversario relatorio(m_conexao, dmDados ? dmDados->caixa() : QString());
    relatorio.definirParametro(QStringLiteral("qrPadrao"), QStringLiteral("Mes"), std::int64_t(mes()));
    relatorio.definirParametro(QStringLiteral("qrPadrao"), QStringLiteral("DiaI"), std::int64_t(diaInicial()));
    relatorio.definirParametro(QStringLiteral("qrPadrao"), QStringLiteral("DiaF"), std::int64_t(diaFinal()));
    relatorio.abrir(QStringLiteral("qrPadrao"));
    relatorio.visualizar();
}

// ---- neighbourhoods ----------------------------------------------------------------------------

TfrmBairros::TfrmBairros(fb::Conexao &conexao, QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Corvantel - Informe o bairro desejado"));
    resize(420, 420);
    auto *layout = new QVBoxLayout(this);
    qrPadrao = new ModeloConsulta(this);
    // The query runs while the dialog is being built, so a database error reaches whoever
    // constructs it. Ordering by the second column, the count, puts the neighbourhood with most
    // customers first, and customers with no neighbourhood form one group of their own.
    qrPadrao->abrir(conexao, QStringLiteral("select bairro, count(*) from tbclientes group by BAIRRO order by 2 desc"));
    qrPadrao->definirTitulo(QStringLiteral("BAIRRO"), QStringLiteral("BAIRRO"));
    // The count has no alias in the query, so its caption is set by position instead of by a field
    // name.
    if (qrPadrao->colunas().size() > 1)
        qrPadrao->definirTitulo(qrPadrao->colunas().at(1), QStringLiteral("CLIENTES NO BAIRRO"));
    grade = novaGrade(this, qrPadrao);
    grade->setColumnWidth(0, 220);
    grade->setColumnWidth(1, 160);
    sombrearLinhas(grade, QColor(233, 231, 191));
    layout->addWidget(grade, 1);
    // With the first row current, pressing OK straight away picks the neighbourhood with most
    // customers.
    if (qrPadrao->rowCount() > 0)
        grade->setCurrentIndex(qrPadrao->index(0, 0));

    auto *botoes = new QHBoxLayout;
    btOk = new QPushButton(QStringLiteral("OK"), this);
    btCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    btOk->setDefault(true);
    botoes->addStretch();
    botoes->addWidget(btOk);
    botoes->addWidget(btCancelar);
    layout->addLayout(botoes);
    connect(btOk, &QPushButton::clicked, this, [this] { done(1); });
    connect(btCancelar, &QPushButton::clicked, this, [this] { done(2); });
    // A double click gives the same result as OK, 1, which escolherBairro tests for.
    connect(grade, &QTableView::doubleClicked, this, [this] { done(1); });
}

QVariantHash TfrmBairros::escolha() const
{
    // Falls back to the first row when no cell is current. With an empty list the row test below
    // fails and BAIRRO goes out as an invalid variant.
    const int linha = grade->currentIndex().isValid() ? grade->currentIndex().row() : 0;
    QVariant bairro;
    if (linha < qrPadrao->rowCount())
        bairro = qrPadrao->valor(linha, QStringLiteral("BAIRRO"));
    // Only a real value becomes text; a null one stays null, so the caller can tell "no
    // neighbourhood" from an empty name.
    if (bairro.isValid() && !bairro.isNull())
        bairro = bairro.toString();
    return {{QStringLiteral("BAIRRO"), bairro}};
}

// An empty list counts as no choice even after OK. The choice is returned by value, so it outlives
// the local dialog.
std::optional<QVariantHash> escolherBairro()
{
    TfrmBairros janela(dmDados->BDCorvantel, janelaPrincipal());
    if (ExibirModal(janela) != 1 || janela.qrPadrao->rowCount() == 0)
        return std::nullopt;
    return janela.escolha();
}

// ---- low stock ---------------------------------------------------------------------------------

void imprimirRelEstoqueBaixo(const std::optional<GrupoEscolhido> &grupo)
{
    TfrmRelProdutos relatorio;
    const QString padrao = QStringLiteral("qrPadrao");
    if (grupo) {
        // The slot name does not describe its use here: DeleteSQL is picked for the listing of one
        // group, which gets GRP, and ModifySQL for all groups. The slot is chosen before the
        // parameter is set and the query opened.
        relatorio.usarAlternativa(SlotSql::DeleteSQL);
        relatorio.definirParametro(padrao, QStringLiteral("GRP"), grupo->cod);
        relatorio.titulo = QStringLiteral("PRODUTOS COM ESTOQUE BAIXO - GRUPO: ") + grupo->descricao;
    } else {
        relatorio.usarAlternativa(SlotSql::ModifySQL);
        relatorio.titulo = QStringLiteral("RELATÓRIO GERAL DE PRODUTOS COM ESTOQUE BAIXO");
    }
    relatorio.abrir(padrao);
    relatorio.visualizar();
}

// ---- tax situation -----------------------------------------------------------------------------

TfrmSelGrupoCST::TfrmSelGrupoCST(fb::Conexao &conexao, QWidget *parent) : TfrmSelGrupoBase(conexao, parent)
{
    // Only the heading is set here; the rest of the window comes from the base class.
    GradientGauge1->setText(QStringLiteral("Produtos com Cod. de Sit. Tributária"));
}

// No group means all products. The two query texts differ in the GRP filter, so the parameter is
// set only in the branch whose text contains it; the group's description goes only into the title.
void TfrmSelGrupoCST::imprimir(const std::optional<GrupoEscolhido> &grupo)
{
    TfrmRelProdutosCST relatorio(m_conexao, dmDados ? dmDados->caixa() : QString());
    if (grupo) {
        relatorio.qrPadrao = QStringLiteral("select * from TBPRODUTOS where (grupo = :GRP) Order By DESCRICAO");
        relatorio.definirParametro(QStringLiteral("qrPadrao"), QStringLiteral("GRP"), grupo->cod);
        relatorio.titulo = QStringLiteral("RELAÇÃO DE PRODUTOS - C.S.T - GRUPO: ") + grupo->descricao;
    } else {
        relatorio.qrPadrao = QStringLiteral("select * from TBPRODUTOS Order By DESCRICAO");
        relatorio.titulo = QStringLiteral("RELAÇÃO DE PRODUTOS - C.S.T - GRUPO: TODOS");
    }
    relatorio.abrir(QStringLiteral("qrPadrao"));
    relatorio.visualizar();
}
