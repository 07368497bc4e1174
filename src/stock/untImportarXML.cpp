/*
 * Lets the user open one NF-e file, check and correct its items, and save them as a stock entry.
 * btAbrirClick() has m_importacao read the file into staged notes, and m_linhas then holds
 * pointers to their items, so grid, panels and edits all work on the same objects until they are
 * saved or cancelled. Shortcut keys reach the actions through FormKeyDown(), which keyPressEvent()
 * and reject() both call. Whether work is pending is read from the caption of the Cancel button,
 * which estadoPendente() sets together with the enabled state of Open and Save.
 */
#include "stock/untImportarXML.h"

#include "platform/Ambiente.h"
#include "platform/FormatoBR.h"
#include "shell/Controles.h"
#include "shell/GradeSombreada.h"
#include "shell/untAppException.h"
#include "shell/untDados.h"
#include "shell/untGradientGauge.h"
#include "shell/untMenu.h"
#include "shell/untPesProd.h"
#include "shell/untPesquisa.h"
#include "shell/untRotinas.h"
#include "stock/ConfiguracaoGravacao.h"
#include "stock/regras/Estoque.h"
#include "stock/regras/GravacaoImportacao.h"
#include "stock/untSelecionarUnidades.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCloseEvent>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QAbstractTableModel>
#include <QItemSelectionModel>

#include <algorithm>
#include <memory>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

using estoque::ErroImportacao;

std::optional<QString> selecionarArquivoNFeJanela(QString titulo, QString extensao, QString filtro)
{
    QFileDialog d(nullptr, titulo);
    // The filter's pairs "text|pattern" become Qt's "text (pattern)" entries.
    QStringList filtros;
    const QStringList partes = filtro.split(QLatin1Char('|'));
    // The text half of each pair already ends in its pattern, so it is used alone: "Arquivos NFE
    // (*.XML)|*.XML" gives "Arquivos NFE (*.XML)". A last text without a partner is dropped by the
    // i + 1 test.
    for (int i = 0; i + 1 < partes.size(); i += 2)
        filtros << partes[i];
    d.setNameFilters(filtros);
    // Only what follows the last dot counts as the suffix: "*-nfe.XML" gives "XML".
    d.setDefaultSuffix(extensao.section(QLatin1Char('.'), -1));
    d.setFileMode(QFileDialog::ExistingFile);
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty())
        return std::nullopt;
    return d.selectedFiles().first();
}

PontoModal<std::optional<QString>(QString, QString, QString)> pontoSelecionarArquivoNFe{"SelecionarArquivoNFe",
                                                                                         selecionarArquivoNFeJanela};

namespace {

// These two captions also carry the window's state, because pendente() compares the button's text
// with TextoCancelar. They must stay different from each other, and the button must take its text
// from nowhere else.
const QString TextoFechar = QStringLiteral("&Fechar [ESC]");
const QString TextoCancelar = QStringLiteral("&Cancelar [ESC]");
// Light red of the margin box when the margin is missing (Windows colour $C6C7FF).
const QColor CorFaltaMargem = corDeWindows(13027327);

QString textoXml(const Decimal &v) { return formatarN(v, 0, 2).trimmed(); }
QString textoXml(const QDate &d) { return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString(); }

// A quantity with two places, or with the ones it has up to `casas` (1,244 kg; 0,3333 of a box).
QString quantidade(const std::optional<Decimal> &v, int casas) { return v ? numeroBRAte(*v, casas) : QString(); }

const QString DicaMargem = QStringLiteral("Digite a margem desejada e pressione <Enter> para calcular o preço de venda");
const QString DicaPreco = QStringLiteral("Digite o preço desejado e pressione <Enter> para calcular a margem de lucro");

} // namespace

// The staged rows as the grid shows them; edits change the rows and only repaint.
class ModeloItensImportacao : public QAbstractTableModel {
public:
    ModeloItensImportacao(const std::vector<estoque::ItemImportado *> &linhas, QObject *pai)
        : QAbstractTableModel(pai), m_linhas(linhas)
    {
    }
    // The table is flat. Qt asks for the children of a cell by passing a valid parent, and the
    // answer must then be 0 rows and 0 columns.
    int rowCount(const QModelIndex &pai = {}) const override { return pai.isValid() ? 0 : int(m_linhas.size()); }
    int columnCount(const QModelIndex &pai = {}) const override { return pai.isValid() ? 0 : 9; }
    QVariant headerData(int secao, Qt::Orientation o, int papel) const override
    {
        static const char *const titulos[] = {"PRODUTO", "BARRAS", "REF.", "DESCRIÇÃO", "CFOP", "QNT", "UND ENT.",
                                              "QNT", "UND VENDA"};
        if (o == Qt::Horizontal && papel == Qt::DisplayRole && secao >= 0 && secao < 9)
            return QString::fromUtf8(titulos[secao]);
        return {};
    }
    // Each cell is read from the staged item when the view asks for it. An edit therefore needs no
    // copying into the model, only a linhaMudou() to have the row drawn again.
    QVariant data(const QModelIndex &i, int papel) const override
    {
        if (!i.isValid() || i.row() >= int(m_linhas.size()))
            return {};
        const estoque::ItemImportado &r = *m_linhas[i.row()];
        // Columns 5 and 7 are the two quantities, in the entry unit and in the sale unit; the
        // other columns keep the default alignment.
        if (papel == Qt::TextAlignmentRole && (i.column() == 5 || i.column() == 7))
            return int(Qt::AlignRight | Qt::AlignVCenter);
        if (papel != Qt::DisplayRole)
            return {};
        switch (i.column()) {
        case 0: return r.CODPRODUTO;
        case 1: return r.BARRAS;
        case 2: return r.REFERENCIA;
        case 3: return r.DESCRICAO;
        case 4: return r.CFOP_ENTRADA;
        case 5: return quantidade(r.QNT_UND_G, 4);
        case 6: return r.UND_G;
        case 7: return quantidade(r.QNT_EST_VENDA, Estoque::CasasQuantidade);
        case 8: return r.UND_EST_VENDA;
        default: return {};
        }
    }
    void recarregar()
    {
        // Nothing happens between the two calls because m_linhas has already changed; the reset
        // makes the view ask for the row count again. It also clears the view's current index, so
        // a caller that wants a certain row must select it afterwards.
        beginResetModel();
        endResetModel();
    }
    void linhaMudou(int linha) { emit dataChanged(index(linha, 0), index(linha, 8)); }

private:
    // A reference to the window's own vector, not a copy. It must outlive the model, and whoever
    // refills it has to call recarregar(), or the view goes on with the old number of rows.
    const std::vector<estoque::ItemImportado *> &m_linhas;
};

// Uses the application's shared connection, so dmDados must exist before a window is built this
// way. The other constructor takes the connection from its caller.
TfrmImportarXML::TfrmImportarXML(QWidget *parent) : TfrmImportarXML(dmDados->BDCorvantel, parent) {}

TfrmImportarXML::TfrmImportarXML(fb::Conexao &conexao, QWidget *parent)
    : QDialog(parent), m_conexao(conexao), m_importacao(conexao)
{
    setObjectName(QStringLiteral("frmImportarXML"));
    setWindowTitle(QStringLiteral("Corvantel - Entrada de produtos - Importar XML"));
    // The order matters: estadoPendente() works on the buttons that montarJanela() creates.
    montarJanela();
    estadoPendente(false);
}

TfrmImportarXML::~TfrmImportarXML() = default;

void TfrmImportarXML::montarJanela()
{
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(6, 6, 6, 6);
    v->setSpacing(6);
    v->addWidget(criarTitulo(this, QStringLiteral("Entrada no estoque - Importar do XML"), QColor(0, 0, 255),
                             QColor(0, 0, 128)));

    // Header strip: what the note says, read-only.
    auto *faixa = new QGridLayout;
    faixa->setHorizontalSpacing(8);
    faixa->setVerticalSpacing(2);
    // Puts a label in row 0 and its box below it in row 1 of the given column. A width of 0 leaves
    // the box's minimum width alone.
    auto campoFaixa = [this, faixa](int coluna, const QString &rotulo, int largura) {
        QLineEdit *e = campoDeFormulario(this, false);
        if (largura)
            e->setMinimumWidth(largura);
        faixa->addWidget(new QLabel(rotulo, this), 0, coluna);
        faixa->addWidget(e, 1, coluna);
        return e;
    };
    edNumNota = campoFaixa(0, QStringLiteral("Num. da Nota:"), 90);
    edEmissao = campoFaixa(1, QStringLiteral("Emissao:"), 80);
    edSerie = campoFaixa(2, QStringLiteral("Série NF:"), 50);
    edSerie->setMaximumWidth(70);
    edNumNota->setMaximumWidth(110);
    edEmissao->setMaximumWidth(100);
    edChave = campoFaixa(3, QStringLiteral("Cheve da NF-e:"), 380);
    edValorNF = campoFaixa(4, QStringLiteral("Valor Total NF:"), 100);
    edValorNF->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    edValorNF->setMaximumWidth(140);
    btAbrir = new QPushButton(QStringLiteral("Abir XML..."), this);
    btAbrir->setObjectName(QStringLiteral("btAbrir"));
    faixa->addWidget(btAbrir, 1, 5);
    v->addLayout(faixa);

    auto *grupo = new QGroupBox(QStringLiteral(" Destinação dos itens da nota "), this);
    auto *gl = new QHBoxLayout(grupo);
    const char *const destinos[] = {"Revenda", "Materia Prima", "Uso/Consumo", "Imobilizado"};
    for (int i = 0; i < 4; ++i) {
        rgDestinacao[i] = new QRadioButton(QString::fromUtf8(destinos[i]), grupo);
        gl->addWidget(rgDestinacao[i]);
        // The group is bound to the staged headers: a new choice is what the save writes.
        connect(rgDestinacao[i], &QRadioButton::toggled, this, [this, i](bool marcado) {
            // toggled comes both from the button being left and from the one chosen, and only the
            // latter writes. DESTINACAO counts from 1 while the buttons count from 0, so "Revenda"
            // writes 1 and "Imobilizado" writes 4.
            if (marcado)
                for (auto &n : m_importacao.notas())
                    n.cabecalho.DESTINACAO = i + 1;
        });
    }
    gl->addStretch(1);
    v->addWidget(grupo);

    paginas = new QTabWidget(this);
    auto *preco = new QWidget;
    auto *pv = new QVBoxLayout(preco);
    auto *pl = new QHBoxLayout;
    pv->addLayout(pl);
    pv->addStretch(1);
    ceMargem = new QDoubleSpinBox(preco);
    ceMargem->setObjectName(QStringLiteral("ceMargem"));
    ceMargem->setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
    ceMargem->setDecimals(2);
    ceMargem->setRange(0, 99999.99);
    ceMargem->setSuffix(QStringLiteral("%"));
    ceMargem->setButtonSymbols(QAbstractSpinBox::NoButtons);
    ceMargem->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The filter is there for the loss of focus, when eventFilter() takes away the red that
    // btAbrirClick() may have put on this box.
    ceMargem->installEventFilter(this);
    chkMargem = new QCheckBox(QStringLiteral("Margem"), preco);
    chkMargem->setToolTip(QStringLiteral("Aplica a margem informada para todos os itens da nota"));
    xbDesconto = new QCheckBox(QStringLiteral("Ignorar descontos no custo"), preco);
    chk1 = new QCheckBox(QStringLiteral("Apenas em novos itens"), preco);
    pl->addWidget(ceMargem);
    pl->addWidget(chkMargem);
    pl->addWidget(xbDesconto);
    pl->addWidget(chk1);
    pl->addStretch(1);
    paginas->addTab(preco, QStringLiteral("Preço de venda"));

    auto *arredondar = new QWidget;
    auto *av = new QVBoxLayout(arredondar);
    auto *al = new QHBoxLayout;
    av->addLayout(al);
    av->addStretch(1);
    for (int i = 0; i < 7; ++i) {
        // The position of a button is its meaning: opcoesPreco() casts the index to
        // EscolhaArredondamento. The texts must therefore come in the order of that enum.
        rgArredondar[i] = new QRadioButton(estoque::textosArredondamento().value(i), arredondar);
        al->addWidget(rgArredondar[i]);
    }
    rgArredondar[0]->setChecked(true);
    al->addStretch(1);
    paginas->addTab(arredondar, QStringLiteral("Arredondar"));

    auto *detalhes = new QWidget;
    auto *dl = new QGridLayout(detalhes);
    grdItens = new QTableView(detalhes);
    grdItens->setObjectName(QStringLiteral("grdItens"));
    // The grid is the parent and so deletes the model. The model receives m_linhas while it is
    // still empty and sees each later refill through the reference.
    m_modelo = new ModeloItensImportacao(m_linhas, grdItens);
    grdItens->setModel(m_modelo);
    grdItens->horizontalHeader()->setStretchLastSection(true);
    grdItens->verticalHeader()->setDefaultSectionSize(22);
    grdItens->verticalHeader()->hide();
    grdItens->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdItens->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdItens->setSelectionMode(QAbstractItemView::SingleSelection);
    for (const auto &[coluna, largura] : {std::pair{0, 70}, {1, 110}, {2, 70}, {3, 250}, {4, 45}, {5, 75}, {6, 80},
                                          {7, 75}})
        grdItens->setColumnWidth(coluna, largura);
    sombrearLinhas(grdItens, CorCreme);
    // setModel() creates the selection model, so this connection has to come after it.
    connect(grdItens->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { linhaAlterada(); });
    // A double click goes the same way as the F4 key, so the conditions tested in FormKeyDown()
    // hold for it too.
    connect(grdItens, &QTableView::doubleClicked, this, [this] { FormKeyDown(Qt::Key_F4); });
    dl->addWidget(grdItens, 0, 0, 1, 3);
    lbDica = new QLabel(detalhes);
    lbDica->setObjectName(QStringLiteral("lbDica"));
    lbDica->setStyleSheet(QStringLiteral("color: #000080"));
    dl->addWidget(lbDica, 1, 0, 1, 3);

    auto *totais = new QGroupBox(QStringLiteral("Totais do item"), detalhes);
    auto *tl = new QGridLayout(totais);
    tl->setVerticalSpacing(2);
    auto campoTotais = [totais, tl](int linha, const QString &rotulo) {
        QLineEdit *e = campoDeFormulario(totais, false);
        e->setFocusPolicy(Qt::NoFocus);
        tl->addWidget(new QLabel(rotulo, totais), linha, 0);
        tl->addWidget(e, linha, 1);
        return e;
    };
    edUndTributada = campoTotais(0, QStringLiteral("Unidade tributada:"));
    edQXml = campoTotais(1, QStringLiteral("Quantidade:"));
    edValorXml = campoTotais(2, QStringLiteral("Valor da und. tributada:"));
    edDesconto = campoTotais(3, QStringLiteral("Desconto:"));
    edTotalItem = campoTotais(4, QStringLiteral("Total do item:"));
    dl->addWidget(totais, 2, 0);

    auto *precoItem = new QGroupBox(QStringLiteral("Estoque e preço"), detalhes);
    auto *ep = new QGridLayout(precoItem);
    ep->setVerticalSpacing(2);
    lbEntrada = new QLabel(QStringLiteral("Entrada: "), precoItem);
    ep->addWidget(lbEntrada, 0, 0, 1, 2);
    edCusto = campoDeFormulario(precoItem, false);
    edCusto->setFocusPolicy(Qt::NoFocus);
    edMargem = campoDeFormulario(precoItem, true);
    edMargem->setObjectName(QStringLiteral("edMargem"));
    edPreco = campoDeFormulario(precoItem, true);
    edPreco->setObjectName(QStringLiteral("edPreco"));
    const std::pair<const char *, QLineEdit *> campos[] = {
        {"Custo unitário:", edCusto}, {"Margem:", edMargem}, {"Preço de venda:", edPreco}};
    int linha = 1;
    for (const auto &[r, e] : campos) {
        e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        ep->addWidget(new QLabel(QString::fromUtf8(r), precoItem), linha, 0);
        ep->addWidget(e, linha++, 1);
    }
    for (QLineEdit *e : {edMargem, edPreco})
        e->installEventFilter(this);
    dl->addWidget(precoItem, 2, 1);

    auto *acoes = new QVBoxLayout;
    auto botao = [this, detalhes, acoes](const char *legenda, void (TfrmImportarXML::*acao)()) {
        auto *b = new QPushButton(QString::fromUtf8(legenda), detalhes);
        // Without auto-default, Enter elsewhere in the window cannot press one of these buttons;
        // without a focus policy, a click on one leaves the focus in the grid or box where it was.
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::NoFocus);
        b->setMinimumHeight(22);
        connect(b, &QPushButton::clicked, this, acao);
        acoes->addWidget(b);
        return b;
    };
    btLocalizarDescricao = botao("Localizar por descrição...   [ F3 ]", &TfrmImportarXML::LocalizarPorDescricao);
    btAlterarDescricao = botao("Alterar descrição do item    [ F4 ]", &TfrmImportarXML::AlterarDescricao);
    btLocalizarBarras = botao("Localizar por Cod de Barras...   [ F5 ]", &TfrmImportarXML::LocalizarPorBarras);
    btAlterarBarras = botao("Alterar Cod de Barras   [ F6 ]", &TfrmImportarXML::AlterarCodBarras);
    btReferencia = botao("Informar Referência   [ F7 ]", &TfrmImportarXML::InformarReferencia);
    btLocalizarCodigo = botao("Localizar por Código...   [ F8 ]", &TfrmImportarXML::LocalizarPorCodigo);
    btDesvincular = botao("Desvincular produto   [ F11 ]", &TfrmImportarXML::Desvincular);
    acoes->setSpacing(2);
    acoes->addStretch(1);
    dl->addLayout(acoes, 2, 2);
    dl->setRowStretch(0, 3);
    dl->setColumnStretch(0, 1);
    dl->setColumnStretch(1, 1);
    // This is the tab with index 2, which btAbrirClick() selects by number. A tab added before it
    // would shift that number.
    paginas->addTab(detalhes, QStringLiteral("Detalhes"));

    auto *info = new QWidget;
    auto *il = new QGridLayout(info);
    // The labels double as keys: mostrarCabecalho() finds each box by its label and uses the
    // result without a null test. Each label there must match one here letter by letter, so a
    // spelling has to be changed in both places.
    const char *const rotulos[] = {"Num. da Nota:", "Emissao:",       "Entrada:",       "Cheve da NF-e:",
                                   "Série NF:",     "TOTAL produtos:", "Base ICMS:",     "Valor ICMS:",
                                   "Base ICMS ST:", "Valor ICMS ST:", "Valor do IPI:",  "Outras desp.:",
                                   "Descontos:",    "Qtd. Itens:",    "Valor Frete:",   "Valor Total NF:"};
    for (int i = 0; i < 16; ++i) {
        QLineEdit *e = campoDeFormulario(info, false);
        const QString r = QString::fromUtf8(rotulos[i]);
        // Four boxes to a line, each with its label in the grid row above. Entry 5, "TOTAL
        // produtos:", has its label in row 2, column 1, and its box in row 3 of the same column.
        il->addWidget(new QLabel(r, info), (i / 4) * 2, i % 4);
        il->addWidget(e, (i / 4) * 2 + 1, i % 4);
        m_informacoes.append({r, e});
    }
    il->setRowStretch(8, 1);
    paginas->addTab(info, QStringLiteral("Informações da noata"));
    v->addWidget(paginas, 1);

    auto *botoes = new QHBoxLayout;
    auto *status = new QVBoxLayout;
    for (const char *s : {"[ F1 ] - Detahes do item", "[ F4 ] - Alterar Descricção", "[ F9 ] - Alterar Unidades",
                          "PageUp - Item anteior", "PageDown - Próximo item"})
        status->addWidget(new QLabel(QString::fromUtf8(s), this));
    botoes->addLayout(status);
    botoes->addStretch(1);
    btGravar = new QPushButton(QStringLiteral("Gravar [F10]"), this);
    btGravar->setObjectName(QStringLiteral("btGravar"));
    btCancelar = new QPushButton(TextoFechar, this);
    btCancelar->setObjectName(QStringLiteral("btCancelar"));
    for (QPushButton *b : {btGravar, btCancelar}) {
        b->setMinimumSize(130, 32);
        b->setAutoDefault(false);
        botoes->addWidget(b, 0, Qt::AlignBottom);
    }
    btAbrir->setAutoDefault(false);
    v->addLayout(botoes);

    connect(btAbrir, &QPushButton::clicked, this, &TfrmImportarXML::btAbrirClick);
    connect(btCancelar, &QPushButton::clicked, this, &TfrmImportarXML::btCancelarClick);
    connect(btGravar, &QPushButton::clicked, this, &TfrmImportarXML::btGravarClick);
    resize(1000, 720);
}

QLineEdit *TfrmImportarXML::campoInformacao(const QString &rotulo) const
{
    // A plain search over sixteen entries; a label that the tab does not have gives nullptr.
    for (const auto &[r, e] : m_informacoes)
        if (r == rotulo)
            return e;
    return nullptr;
}

// True from the moment a file is chosen until its notes are saved or cancelled, or the file turns
// out to leave no notes.
bool TfrmImportarXML::pendente() const { return btCancelar->text() == TextoCancelar; }

void TfrmImportarXML::estadoPendente(bool sim)
{
    // Open and Save are enabled in turn, so that a file is not opened over items still to be
    // saved. btAbrirClick() makes one exception, enabling Open again after a refusal.
    btGravar->setEnabled(sim);
    btAbrir->setEnabled(!sim);
    btCancelar->setText(sim ? TextoCancelar : TextoFechar);
}

void TfrmImportarXML::mostrarCabecalho()
{
    // When several notes are staged, the header shows the last one. With none, c stays as built by
    // default and its empty COD makes tem false, so the amounts appear blank and not as zero.
    estoque::CabecalhoEntrada c;
    if (!m_importacao.notas().empty())
        c = m_importacao.notas().back().cabecalho;
    const bool tem = !c.COD.isEmpty();
    auto valor = [tem](const Decimal &d) { return tem ? textoXml(d) : QString(); };
    edNumNota->setText(c.DOCUMENTO);
    edEmissao->setText(textoXml(c.DATA_EMISSAO));
    edSerie->setText(c.SERIE);
    edChave->setText(c.CHAVE_NFE);
    // setText() leaves the cursor at the end, and a long key would then show its last digits;
    // moving it to 0 shows the beginning.
    edChave->setCursorPosition(0);
    edValorNF->setText(valor(c.VALOR));
    const std::pair<const char *, QString> valores[] = {
        {"Num. da Nota:", c.DOCUMENTO},          {"Emissao:", textoXml(c.DATA_EMISSAO)},
        {"Entrada:", textoXml(c.DATA)},             {"Cheve da NF-e:", c.CHAVE_NFE},
        {"Série NF:", c.SERIE},                  {"TOTAL produtos:", valor(c.VALORLIQUIDO)},
        {"Base ICMS:", valor(c.BASE_ICMS)},      {"Valor ICMS:", valor(c.VALOR_ICMS)},
        {"Base ICMS ST:", valor(c.BASECALCULO)}, {"Valor ICMS ST:", valor(c.VALOR_ICMS_ST)},
        {"Valor do IPI:", valor(c.VALOR_IPI)},   {"Outras desp.:", valor(c.OUTRAS_DESP)},
        {"Descontos:", valor(c.DESCONTO)},
        {"Qtd. Itens:", tem ? QString::number(m_importacao.notas().back().itens.size()) : QString()},
        {"Valor Frete:", valor(c.VALOR_FRETE)},  {"Valor Total NF:", valor(c.VALOR)},
    };
    for (const auto &[r, v] : valores) {
        campoInformacao(QString::fromUtf8(r))->setText(v);
        campoInformacao(QString::fromUtf8(r))->setCursorPosition(0);
    }
    for (int i = 0; i < 4; ++i)
        rgDestinacao[i]->setChecked(tem && c.DESTINACAO == i + 1);
}

void TfrmImportarXML::btAbrirClick()
{
    // The F2 key calls this method directly, which a disabled button does not prevent, so the
    // state is tested here.
    if (!btAbrir->isEnabled())
        return;
    // A margin that is to be applied but stands at 0 is stopped before any file is read, since
    // opcoesPreco() would hand that 0 on to the price calculation. The red stays until the box
    // loses the focus.
    if (chkMargem->isChecked() && ceMargem->value() == 0) {
        MostrarMensagem(QStringLiteral("Defina a margem de lucro a ser aplicada nos produtos"));
        ceMargem->setFocus();
        QPalette p = ceMargem->palette();
        p.setColor(QPalette::Base, CorFaltaMargem);
        ceMargem->setPalette(p);
        return;
    }
    const QString resposta = PedirTexto(QStringLiteral("Informe a destinação da mercadoria"),
                                        QStringLiteral("Destinação: 1 - Revenda, 2-Materia Prima, 3 - Uso e Consumo, 4 - Imobilizado"),
                                        QStringLiteral("1"), QStringLiteral("Corvantel - Pesquisa"));
    bool numero = false;
    const int destinacao = resposta.trimmed().toInt(&numero);
    // Text that is not a whole number fails through numero. The range 1 to 4 also guarantees that
    // destinacao - 1 is a valid index into the four buttons below.
    if (!numero || destinacao < 1 || destinacao > 4) {
        MostrarMensagem(QStringLiteral("Escolha uma opção válida"));
        return;
    }
    const std::optional<QString> arquivo = pontoSelecionarArquivoNFe(
        QStringLiteral("Selecione a NFE"), QStringLiteral("*-nfe.XML"),
        QStringLiteral("Arquivos NFE (*.XML)|*.XML|Arquivos TXT (*.TXT)|*.TXT|Todos os Arquivos (*.*)|*.*"));
    if (!arquivo || arquivo->isEmpty())
        return;

    estadoPendente(true);
    rgDestinacao[destinacao - 1]->setChecked(true);
    try {
        const auto r = m_importacao.abrir(*arquivo, destinacao, Ambiente::hoje(), opcoesPreco());
        // abrir() may have replaced the staged items, so the pointers in m_linhas are rebuilt at
        // once, before anything is drawn from them. Both handlers below do the same, because a
        // failed reading can also change what is staged.
        carregarLinhas();
        mostrarCabecalho();
        if (temLinhas())
            paginas->setCurrentIndex(2); // the items to check
        if (r.recusada) {
            MostrarMensagem(r.mensagem);
            // estadoPendente(true) had disabled Open. It comes back here so that another file can
            // be tried even if notes are still staged; if none are, the test at the end resets all
            // three buttons.
            btAbrir->setEnabled(true);
        }
    } catch (const ErroImportacao &e) {
        carregarLinhas();
        mostrarCabecalho();
        // An unreadable file is shown as a warning. Of the other messages, MsgSemMunicipio is
        // shown without a log entry, and the rest are both logged and shown.
        if (e.mensagem() == estoque::MsgArquivoInvalido) {
            MostrarAtencao(e.mensagem());
        } else {
            if (e.mensagem() != estoque::MsgSemMunicipio)
                registrarNoLog(e); // the TXT reader's own message
            MostrarMensagem(e.mensagem());
        }
    } catch (const std::exception &e) {
        // A database error: logged and shown; nothing was written.
        m_importacao.cancelar();
        carregarLinhas();
        mostrarCabecalho();
        avisarErro(windowTitle(), e);
    }
    // A refused or unread file leaves nothing to save: the window is as before any file.
    if (m_importacao.notas().empty())
        estadoPendente(false);
}

void TfrmImportarXML::btCancelarClick()
{
    if (!pendente()) {
        m_fechando = true;
        accept();
        return;
    }
    if (MostrarMensagem(QStringLiteral("Cancelar o cancelamento?"), {}, {}, TipoMensagem::Pergunta, BotaoPadrao::Sim) != mrSim)
        return;
    // Only what this import staged is dropped; no other window's work is touched.
    m_importacao.cancelar();
    // Must follow cancelar() directly: until it runs, m_linhas still points to items that have
    // been dropped.
    carregarLinhas();
    mostrarCabecalho();
    estadoPendente(false);
    m_fechando = true;
    accept();
}

// A save passes three gates in order: the checks of criticarImportacao(), the user's confirmation,
// and the prices below cost. Each one returns with the notes still staged and pending. Only after
// them do the buttons leave the pending state, and a failed save puts it back.
void TfrmImportarXML::btGravarClick()
{
    if (!btGravar->isEnabled() || m_importacao.notas().empty())
        return;
    // What would refuse the note is said before the user is asked to confirm it.
    if (const auto falha = estoque::criticarImportacao(m_importacao.notas(), estoque::ModoGravacao::Janela)) {
        // The position reported is used as a grid row, so it has to count items across all notes
        // in the order in which carregarLinhas() lists them.
        irParaLinha(falha->linha);
        MostrarMensagem(falha->mensagem, {}, falha->linha3);
        return;
    }
    if (MostrarMensagem(QStringLiteral("Confirma o lançamento desta nota?"), {}, {}, TipoMensagem::Pergunta,
                        BotaoPadrao::Sim) != mrSim)
        return;
    if (!aceitarPrecosAbaixoDoCusto())
        return;
    // Not estadoPendente(false), because that would also enable Open; during the save no other
    // file may replace the staged notes.
    btCancelar->setText(TextoFechar);
    btGravar->setEnabled(false);
    try {
        m_importacao.GravarImportacao(estoque::configuracaoGravacao(m_conexao), estoque::ModoGravacao::Janela);
    } catch (const std::exception &e) {
        // Nothing was written: the rows stay as the user left them, to be saved again.
        estadoPendente(true);
        // Three kinds of failure are told apart here. ErroGravacaoImportacao is logged, and its
        // text goes under a general heading when lancamento() is true; ErroImportacao is only
        // shown; anything else goes to avisarErro().
        const auto *gravacao = dynamic_cast<const estoque::ErroGravacaoImportacao *>(&e);
        const auto *importacao = dynamic_cast<const ErroImportacao *>(&e);
        if (gravacao) {
            registrarNoLog(e);
            if (gravacao->lancamento())
                MostrarMensagem(estoque::MsgErroLancarProdutos, {}, gravacao->mensagem());
            else
                MostrarMensagem(gravacao->mensagem());
        } else if (importacao) {
            MostrarMensagem(importacao->mensagem());
        } else {
            avisarErro(windowTitle(), e);
        }
        return;
    }
    // The rows now carry the codes of the products created.
    m_modelo->recarregar();
    // The reset has cleared the grid's current row, so linhaAtual() falls back to row 0 and the
    // panels show the first item.
    mostrarItem();
    // The notes are not dropped after the save, so the window goes on showing them; since nothing
    // is pending any more, it closes without a question and Open is available again.
    estadoPendente(false);
    MostrarMensagem(QStringLiteral("Nota importada com sucesso"));
}

bool TfrmImportarXML::aceitarPrecosAbaixoDoCusto()
{
    // A sale price below the new cost (a relation typed wrong in F9 makes one) is saved only
    // when the user says so; the first such item is named and shown.
    int primeira = -1, quantas = 0, linha = 0;
    const estoque::ItemImportado *item = nullptr;
    for (const auto &n : m_importacao.notas())
        for (const auto &r : n.itens) {
            // Only a price strictly below the cost counts; one equal to it passes.
            if (r.PRECO_DE_VENDA < r.VALORUND) {
                if (!item) {
                    item = &r;
                    primeira = linha;
                }
                ++quantas;
            }
            // Counts on from one note to the next, as carregarLinhas() does, so that primeira is a
            // grid row. If the first note has 3 items, the first item of the second note is row 3.
            ++linha;
        }
    if (!item)
        return true;
    irParaLinha(primeira);
    const QString linha1 = QStringLiteral("O preço de venda de %1 (R$ %2) fica abaixo do novo custo (R$ %3).")
                               .arg(item->DESCRICAO.trimmed(), numeroBR(item->PRECO_DE_VENDA),
                                    numeroBRAte(item->VALORUND, 4));
    // quantas includes the item already named in the first line: with 3 in all, this says "Outros
    // 2 itens". With only one, the line stays empty.
    const QString linha2 = quantas > 1 ? QStringLiteral("Outros %1 itens também estão abaixo do custo.").arg(quantas - 1)
                                       : QString();
    // The preselected answer is No, so a hasty Enter does not save a price below cost.
    return MostrarMensagem(linha1, linha2, QStringLiteral("Gravar a nota assim mesmo?"), TipoMensagem::Pergunta,
                           BotaoPadrao::Nao) == mrSim;
}

// Returns true when the key has been dealt with, and keyPressEvent() then keeps it from QDialog.
// That includes keys whose action is barred at the moment. F2 is the exception: while Save is
// enabled it returns false and the key goes on to the dialog.
bool TfrmImportarXML::FormKeyDown(int tecla)
{
    const bool gravavel = btGravar->isEnabled();
    switch (tecla) {
    case Qt::Key_F2:
        if (!gravavel) {
            btAbrirClick();
            return true;
        }
        return false;
    case Qt::Key_F10:
        if (gravavel)
            btGravarClick();
        return true;
    case Qt::Key_Escape:
        if (btCancelar->isEnabled())
            btCancelarClick();
        return true;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        // clamp keeps the move inside the list: PageUp on row 0 gives -1, which becomes 0. Moving
        // is barred while a margin or price is typed but not confirmed, because a change of row
        // would discard it.
        if (temLinhas() && !editando())
            irParaLinha(std::clamp(linhaAtual() + (tecla == Qt::Key_PageUp ? -1 : 1), 0, int(m_linhas.size()) - 1));
        return true;
    case Qt::Key_F1:
        if (gravavel && itemAtual() && !itemAtual()->CODPRODUTO.isEmpty())
            DetalhesDoItem();
        return true;
    case Qt::Key_F3:
    case Qt::Key_F5:
        // These two link a product, which sets the price and refills both boxes, so they wait
        // until a typed value is confirmed or dropped.
        if (gravavel && !editando())
            tecla == Qt::Key_F3 ? LocalizarPorDescricao() : LocalizarPorBarras();
        return true;
    case Qt::Key_F4:
    case Qt::Key_F7:
    case Qt::Key_F8:
    case Qt::Key_F9:
    case Qt::Key_F11:
        if (gravavel && temLinhas()) {
            switch (tecla) {
            case Qt::Key_F4: AlterarDescricao(); break;
            case Qt::Key_F7: InformarReferencia(); break;
            case Qt::Key_F8: LocalizarPorCodigo(); break;
            case Qt::Key_F9: AlterarUnidades(); break;
            default: Desvincular(); break;
            }
        }
        return true;
    default:
        return false;
    }
}

// Rows and panels ---------------------------------------------------------------------------------

void TfrmImportarXML::carregarLinhas()
{
    // The pointers lead into the notes' own item lists and hold only as long as those lists are
    // neither resized nor replaced. Whatever stages or drops notes must be followed by a call to
    // this method.
    m_linhas.clear();
    for (auto &n : m_importacao.notas())
        for (auto &item : n.itens)
            m_linhas.push_back(&item);
    m_modelo->recarregar();
    // irParaLinha() ends in mostrarItem(). It does nothing for an empty list, so in that case
    // mostrarItem() is called directly to clear the boxes.
    if (temLinhas())
        irParaLinha(0);
    else
        mostrarItem();
}

int TfrmImportarXML::linhaAtual() const
{
    // row() is -1 when the grid has no current cell, as after a model reset. The first row then
    // stands in for it; an empty list gives -1, which itemAtual() turns into nullptr.
    const int l = grdItens->currentIndex().row();
    return l >= 0 && l < int(m_linhas.size()) ? l : (temLinhas() ? 0 : -1);
}

void TfrmImportarXML::irParaLinha(int linha)
{
    if (linha < 0 || linha >= int(m_linhas.size()))
        return;
    grdItens->setCurrentIndex(m_modelo->index(linha, 0));
    grdItens->selectRow(linha);
    // The selection signal comes only when the current row really changes, so the panels are
    // refilled here for the case where the row was already current.
    mostrarItem();
}

estoque::ItemImportado *TfrmImportarXML::itemAtual() const
{
    const int l = linhaAtual();
    return l < 0 ? nullptr : m_linhas[l];
}

estoque::OpcoesPreco TfrmImportarXML::opcoesPreco() const
{
    // The options are read from the tabs at each call, not stored with the note. A change of
    // rounding after the file was opened therefore applies to the next confirmed margin or change
    // of units, and leaves the prices already worked out alone.
    estoque::OpcoesPreco o;
    o.margem = chkMargem->isChecked();
    o.valorMargem = Decimal::deDouble(ceMargem->value(), 2);
    o.apenasNovos = chk1->isChecked();
    o.ignorarDesconto = xbDesconto->isChecked();
    for (int i = 0; i < 7; ++i)
        if (rgArredondar[i]->isChecked())
            o.arredondar = static_cast<estoque::EscolhaArredondamento>(i);
    return o;
}

// isModified() is raised by the user's typing and not by setText(), so this tells typed values
// apart from displayed ones.
bool TfrmImportarXML::editando() const { return edMargem->isModified() || edPreco->isModified(); }

void TfrmImportarXML::linhaAlterada()
{
    // Moving off a row drops what was typed and not confirmed with Enter.
    mostrarItem();
    // PageUp and PageDown also work from inside these boxes; with the new item's value selected,
    // the next typing replaces it.
    for (QLineEdit *e : {edMargem, edPreco})
        if (e->hasFocus())
            e->selectAll();
}

void TfrmImportarXML::mostrarItem()
{
    const estoque::ItemImportado *r = itemAtual();
    // Without an item every box is emptied, so nothing of a cancelled note stays on view.
    if (!r) {
        for (QLineEdit *e : {edUndTributada, edQXml, edValorXml, edDesconto, edTotalItem, edCusto, edMargem, edPreco})
            e->clear();
        lbEntrada->setText(QStringLiteral("Entrada: "));
        return;
    }
    edUndTributada->setText(r->UND_XML_TRIBUTADA);
    edQXml->setText(quantidade(r->QXML, 4));
    edValorXml->setText(textoXml(r->VALORXML));
    edDesconto->setText(textoXml(r->XML_DESCONTO_ITEM));
    edTotalItem->setText(textoXml(r->XML_ITEM_VPROD));
    lbEntrada->setText(QStringLiteral("Entrada: ") + quantidade(r->QNT_EST_VENDA, Estoque::CasasQuantidade) + u' ' + r->UND_EST_VENDA);
    edCusto->setText(formatarN(r->VALORUND, 0, 4).trimmed());
    edMargem->setText(textoXml(r->MARGEM));
    edPreco->setText(textoXml(r->PRECO_DE_VENDA));
    // Showing an item ends any edit: editando() reads these flags, and PageUp, PageDown, F3 and F5
    // are held back while one is set.
    edMargem->setModified(false);
    edPreco->setModified(false);
}

namespace {

// A typed amount: "25", "25,5", "1.234,56" or "10.25".
std::optional<Decimal> valorDoCampo(QString t)
{
    t = t.trimmed().remove(u'%').remove(u' ');
    // A comma marks the Brazilian form, in which dots only group thousands: "1.234,56" becomes
    // "1234.56". Without a comma a dot is taken as the decimal point, so "10.25" stays as it is.
    if (t.contains(u','))
        t = t.remove(u'.').replace(u',', u'.');
    return Decimal::deTexto(t);
}

} // namespace

// The first argument is the box being confirmed, the second the one that receives the focus when
// nothing was typed.
void TfrmImportarXML::margemEnter() { confirmarValor(edMargem, edPreco); }

void TfrmImportarXML::precoEnter() { confirmarValor(edPreco, edMargem); }

// Enter in the margin or price box: with nothing typed it only moves to the other box; else the
// typed margin gives the price (then the rounding choice), or the typed price gives the margin.
void TfrmImportarXML::confirmarValor(QLineEdit *campo, QLineEdit *outro)
{
    estoque::ItemImportado *r = itemAtual();
    if (!r)
        return;
    if (!campo->isModified()) {
        outro->setFocus();
        return;
    }
    const std::optional<Decimal> valor = valorDoCampo(campo->text());
    try {
        // A text that is no number and a cost of zero both end in the handler below, together with
        // any error of the calculation itself. The cost is the divisor when a price is turned into
        // a margin. The text of this exception is not shown.
        if (!valor || r->VALORUND.zero())
            throw std::domain_error("custo zero");
        const estoque::Razao custo(r->VALORUND);
        Decimal preco, margem;
        if (campo == edMargem) {
            // The margin is a percentage on top of the cost: a cost of 10,00 and a margin of 25
            // give 10 + 10 * 25 / 100 = 12,50.
            preco = estoque::truncar(custo + custo * estoque::Razao(*valor) / estoque::Razao::inteiro(100));
            margem = valor->arredondado(2);
            const estoque::PrecoArredondado a = estoque::ArredondarPreco(preco, r->VALORUND, opcoesPreco().arredondar);
            preco = a.preco;
            // Rounding can move the price away from the typed margin. When ArredondarPreco()
            // returns a margin of its own, that one is kept, so that the two boxes agree.
            if (a.margem)
                margem = *a.margem;
        } else {
            preco = estoque::truncar(*valor);
            // The reverse calculation: a price of 12,50 on a cost of 10,00 gives 2,50 * 100 / 10 =
            // 25,00. The rounding choice is not applied to a typed price.
            margem = ((estoque::Razao(preco) - custo) * estoque::Razao::inteiro(100) / custo).arredondado(2);
        }
        // The item is written only after both figures are known, so an exception above leaves its
        // old price and margin in place.
        r->PRECO_DE_VENDA = preco;
        r->MARGEM = margem;
        r->USARBARRAS = QStringLiteral("S");
        // Tells a price typed by hand from one derived from a margin; confirming a margin later
        // clears the mark again.
        r->precoDigitado = campo == edPreco;
    } catch (const std::exception &) {
        // Puts the stored values back into the boxes in place of the text that could not be used.
        mostrarItem();
        MostrarMensagem(QStringLiteral("Erro ao calcular o preço!"),
                        QStringLiteral("Verifique se a margem e o preço de custo estão corretos"));
        campo->setFocus();
        return;
    }
    m_modelo->linhaMudou(linhaAtual());
    mostrarItem();
    // The focus stays in the same box with its value selected and no longer marked as modified, so
    // a second Enter moves on to the other box.
    campo->setFocus();
    campo->selectAll();
}

// Item edits --------------------------------------------------------------------------------------

namespace {

// The answer, trimmed, to a prompt of the look-ups ("Corvantel - Pesquisa").
QString pesquisa(const QString &titulo, const QString &textoXml)
{
    return PedirTexto(titulo, textoXml, QString(), QStringLiteral("Corvantel - Pesquisa")).trimmed();
}

} // namespace

void TfrmImportarXML::linhaEditada()
{
    // Redraws the current row, so this may be called only after a change to the item that
    // itemAtual() returned.
    m_modelo->linhaMudou(linhaAtual());
    mostrarItem();
}

void TfrmImportarXML::vincular(estoque::ItemImportado &r, const QString &cod, const QString &barras, Decimal preco)
{
    // The code is cut to 8 characters and the barcode to 14. An empty barcode leaves the item's
    // own in place, which LocalizarPorDescricao() relies on, as it passes none.
    r.CODPRODUTO = cod.trimmed().left(8);
    if (!barras.isEmpty())
        r.BARRAS = barras.left(14);
    r.PRECO_DE_VENDA = preco.arredondado(2);
    r.precoDigitado = false;
    // The code and this mark change together: a linked item has a code and "N", while
    // Desvincular() clears the code and sets "S".
    r.CADASTAR = QStringLiteral("N");
    linhaEditada();
}

void TfrmImportarXML::LocalizarPorDescricao()
{
    estoque::ItemImportado *r = itemAtual();
    if (!r)
        return;
    const EscolhaPesquisa escolha = PesquisarProduto();
    if (!escolha)
        return;
    const QVariant preco = escolha->value(QStringLiteral("PRECO"));
    // A row whose PRECO is missing or cannot be read as a Decimal passes on a default Decimal in
    // its place.
    vincular(*r, escolha->value(QStringLiteral("COD")).toString(), QString(),
             preco.canConvert<Decimal>() ? preco.value<Decimal>() : Decimal());
}

void TfrmImportarXML::AlterarDescricao()
{
    estoque::ItemImportado *r = itemAtual();
    // The button on the tab calls this method without going through FormKeyDown(), so the test for
    // a note that can be saved is repeated here.
    if (!r || !btGravar->isEnabled())
        return;
    const QString resposta = PedirTexto(QStringLiteral("Descricão do produto"), QStringLiteral("Informe a descrição do produto"),
                                        r->DESCRICAO, QStringLiteral("Corvantel - Alterar descrição"));
    // A blank answer changes nothing. Any other is stored as typed, spaces included, up to 60
    // characters.
    if (resposta.trimmed().isEmpty())
        return;
    r->DESCRICAO = resposta.left(60);
    r->USARBARRAS = QStringLiteral("S");
    r->ALTUALIZAR_DESCRICAO = QStringLiteral("S");
    linhaEditada();
}

void TfrmImportarXML::LocalizarPorBarras()
{
    estoque::ItemImportado *r = itemAtual();
    if (!r)
        return;
    const QString barras = pesquisa(QStringLiteral("Localizar produto"), QStringLiteral("Informe o código de barras"));
    if (barras.isEmpty())
        return;
    // A barcode that finds no product leaves the item untouched, without a message. When one is
    // found, the item takes the barcode as typed.
    if (const std::optional<estoque::ProdutoVinculado> p = m_importacao.produtoPorBarras(barras))
        vincular(*r, p->COD, barras, p->PRECO);
}

// The pointer to member lets one routine fill different text fields, each with its own length
// limit. An empty answer leaves the field alone, so a field cannot be cleared this way.
void TfrmImportarXML::definirTexto(const QString &titulo, const QString &pergunta, QString estoque::ItemImportado::*coluna,
                                   int largura)
{
    estoque::ItemImportado *r = itemAtual();
    if (!r)
        return;
    const QString resposta = pesquisa(titulo, pergunta);
    if (resposta.isEmpty())
        return;
    r->*coluna = resposta.left(largura);
    linhaEditada();
}

void TfrmImportarXML::AlterarCodBarras()
{
    definirTexto(QStringLiteral("Localizar produto"), QStringLiteral("Informe o código de barras"),
                 &estoque::ItemImportado::BARRAS, 14);
}

void TfrmImportarXML::InformarReferencia()
{
    definirTexto(QStringLiteral("Informar Referência"), QStringLiteral("Informe a referencia do produto"),
                 &estoque::ItemImportado::REFERENCIA, 15);
}

void TfrmImportarXML::LocalizarPorCodigo()
{
    estoque::ItemImportado *r = itemAtual();
    if (!r)
        return;
    const QString cod = pesquisa(QStringLiteral("Localizar produto"), QStringLiteral("Informe o código do produto"));
    if (cod.isEmpty())
        return;
    // Tested before the padding below, because rightJustified() does not shorten a longer text and
    // would let it through to the search.
    if (cod.size() >= 9) {
        MostrarMensagem(QStringLiteral("Não é um código válido"), {},
                        QStringLiteral("O Código do produto tem no máximo 8 caracteres"));
        return;
    }
    // Codes are searched at their full width of 8, so "123" becomes "00000123". The padded code is
    // also the one stored in the item.
    const QString codigo = cod.rightJustified(8, u'0');
    const std::optional<estoque::ProdutoVinculado> p = m_importacao.produtoPorCodigo(codigo);
    if (!p) {
        MostrarMensagem(QStringLiteral("Produto não encontrado"));
        return;
    }
    // The user sees the description of the product found before anything changes; any answer but
    // Yes leaves the item as it was.
    if (MostrarMensagem(QStringLiteral("Confirma a assossiação do produto:"), {}, p->DESCRICAO, TipoMensagem::Pergunta,
                        BotaoPadrao::Sim)
        == mrSim)
        vincular(*r, codigo, p->BARRAS, p->PRECO);
}

void TfrmImportarXML::Desvincular()
{
    estoque::ItemImportado *r = itemAtual();
    if (!r)
        return;
    // Only the code and its mark are reset. Description, barcode and price keep the values they
    // had while the item was linked.
    r->CODPRODUTO.clear();
    r->CADASTAR = QStringLiteral("S");
    linhaEditada();
}

void TfrmImportarXML::AlterarUnidades()
{
    estoque::ItemImportado *r = itemAtual();
    if (!r)
        return;
    std::unique_ptr<TfrmSelecionarUnidades> proprio;
    TfrmSelecionarUnidades *d = frmSelecionarUnidades;
    if (!d) {
        proprio = std::make_unique<TfrmSelecionarUnidades>(this);
        d = proprio.get();
    }
    // Must run before the dialog is shown: a shared dialog may still hold the units of the item it
    // was last used for.
    d->preparar(r->DESCRICAO, r->QUANTIDADE, r->UND_XML_TRIBUTADA, r->UND_XML_ENTRADA,
                estoque::ImportacaoNFe::totalDoItem(*r, opcoesPreco()), r->UND_G, r->UND, r->UND_EST_VENDA,
                r->TR.value_or(0), r->QNT_EST_VENDA);
    // Any result other than 1 leaves the item's units and quantities unchanged.
    if (ExibirModal(*d) != 1)
        return;
    estoque::EscolhaUnidades e;
    e.tipo = d->tipoRelacao();
    e.entrada = d->cbEntrada->currentText();
    e.tributacao = d->cbTributacao->currentText();
    e.venda = d->cbVenda->currentText();
    e.quantidade = d->quantidade();
    // Works directly on the staged item with the price options now set in the tabs, so only the
    // redrawing is left to do.
    estoque::ImportacaoNFe::aplicarUnidades(*r, e, opcoesPreco());
    m_modelo->linhaMudou(linhaAtual());
    mostrarItem();
}

void TfrmImportarXML::DetalhesDoItem()
{
    const estoque::ItemImportado *r = itemAtual();
    if (!r || r->CODPRODUTO.isEmpty())
        return;
    // The start-up window when it reads this window's database; else one of its own.
    std::unique_ptr<TfrmPesqPreco> propria;
    TfrmPesqPreco *janela = frmPesqPreco;
    // The connections are compared by address, so two separate connections to the same database
    // still count as different.
    if (!janela || &janela->conexao() != &m_conexao) {
        propria = std::make_unique<TfrmPesqPreco>(m_conexao, this);
        janela = propria.get();
    }
    // The window opens only if the product could be loaded.
    if (janela->carregar(r->CODPRODUTO))
        ExibirModal(*janela);
}

void TfrmImportarXML::keyPressEvent(QKeyEvent *e)
{
    // Combinations are left to QDialog, so Alt+F4 is not mistaken for F4 and does not open the
    // description prompt.
    if (e->modifiers() == Qt::NoModifier && FormKeyDown(e->key()))
        return;
    QDialog::keyPressEvent(e);
}

void TfrmImportarXML::reject()
{
    // QDialog rejects on its own for Esc and for closing. Sending that through FormKeyDown() makes
    // it act like the Cancel button, with the same question while a note is pending.
    FormKeyDown(Qt::Key_Escape);
}

void TfrmImportarXML::closeEvent(QCloseEvent *e)
{
    // Closing by the title bar is refused while a note is pending. m_fechando lets through a close
    // that btCancelarClick() has already decided.
    if (pendente() && !m_fechando) {
        MostrarMensagem(QStringLiteral("ATENÇÃO"), QStringLiteral("Grave ou cancela a entrada antes de fechar a janela"));
        e->ignore();
        return;
    }
    QDialog::closeEvent(e);
}

bool TfrmImportarXML::eventFilter(QObject *objeto, QEvent *evento)
{
    if (objeto == ceMargem && evento->type() == QEvent::FocusOut) {
        QPalette p = ceMargem->palette();
        // Losing the focus restores the normal background, whether or not the box had been
        // coloured for a missing margin.
        p.setColor(QPalette::Base, Cores::infoTip());
        ceMargem->setPalette(p);
    }
    if (objeto == edMargem || objeto == edPreco) {
        if (evento->type() == QEvent::FocusIn)
            lbDica->setText(objeto == edMargem ? DicaMargem : DicaPreco);
        else if (evento->type() == QEvent::FocusOut)
            lbDica->clear();
        else if (evento->type() == QEvent::KeyPress) {
            auto *k = static_cast<QKeyEvent *>(evento);
            // The main keyboard sends Key_Return and the numeric keypad Key_Enter. Returning true
            // stops the key here, so neither the box nor the dialog acts on it a second time.
            if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
                objeto == edMargem ? margemEnter() : precoEnter();
                return true;
            }
        }
    }
    return QDialog::eventFilter(objeto, evento);
}
