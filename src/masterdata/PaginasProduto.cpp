/*
 * Shows what belongs to one product beside its main record: the photo, the cost items and the
 * history of entries. carregarProduto sets m_produto and refreshes everything from it; the photo
 * goes through the auxiliary connection and both lists through the main one. Cost editing is
 * driven by m_modoCusto: a button enters adding or altering, the same button cancels, and saving
 * returns to Consulta and reads the list again. The mode has to change before the fields and
 * buttons are refreshed, because both depend on it. Above the permitted access level costs are
 * masked and the cost handlers do nothing.
 */
#include "masterdata/PaginasProduto.h"

#include "platform/Ambiente.h"
#include "platform/ModeloConsulta.h"
#include "shell/Controles.h"
#include "shell/regras/RegrasMenu.h"
#include "shell/regras/Usuarios.h"
#include "shell/GradeSombreada.h"
#include "shell/untAppException.h"
#include "shell/untPrincipal.h"
#include "shell/untRotinas.h"

#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

std::optional<QString> escolherArquivoFotoJanela()
{
    const QString arquivo = QFileDialog::getOpenFileName(
        nullptr, QStringLiteral("Abrir foto"), QString(),
        QStringLiteral("Imagens (*.bmp *.jpg *.jpeg *.png *.gif);;Todos os arquivos (*)"));
    // The dialog returns an empty name when cancelled, which callers get as no value.
    if (arquivo.isEmpty())
        return std::nullopt;
    return arquivo;
}

// imgDblClick asks for the file through this object and does not call the dialog function
// directly.
PontoModal<std::optional<QString>()> pontoEscolherArquivoFoto{"EscolherArquivoFoto", escolherArquivoFotoJanela};

namespace {

const QColor SombraCusto = corDeWindows(12576705);
const QColor SombraEntradas = corDeWindows(12632256);
const QSize TamanhoFoto(200, 200);

// The blank picture: branco.bmp of the data folder when there is one, else a white square.
QImage imagemEmBranco()
{
    // The main window may not exist yet; the data folder is then searched for from the program's
    // folder.
    QString pasta = frmPrincipal ? frmPrincipal->PastaDados : QString();
    if (pasta.isEmpty())
        pasta = localizarPastaDados(Ambiente::pastaPrograma(), TfrmPrincipal::PastaDadosFixa).value_or(QString());
    QImage branco;
    // A missing or unreadable file makes load fail, and the white square below is used.
    if (!pasta.isEmpty() && branco.load(QDir(pasta).filePath(QStringLiteral("branco.bmp"))))
        return branco;
    branco = QImage(TamanhoFoto, QImage::Format_RGB32);
    branco.fill(Qt::white);
    return branco;
}

// The cost value as typed: digits with up to two places after "," or "."; empty is none.
std::optional<std::optional<Decimal>> valorDoCusto(const QString &texto)
{
    QString t = texto.trimmed();
    // Two levels of optional tell the cases apart: an empty field is a filled outer value with
    // nothing inside (no cost), while text that is no number returns nullopt. "12,5" becomes 12.5.
    if (t.isEmpty())
        return std::optional<Decimal>{};
    t.replace(u',', u'.');
    const auto v = Decimal::deTexto(t);
    if (!v)
        return std::nullopt;
    return std::optional<Decimal>(*v);
}

// Common look of both grids: whole-row single selection, no editing in the cells, and the last
// column stretched until abrirCustos turns that off for the cost grid.
QTableView *novaGrade(QWidget *pai, const char *nome, const QColor &sombra)
{
    auto *g = new QTableView(pai);
    g->setObjectName(QString::fromLatin1(nome));
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->verticalHeader()->setDefaultSectionSize(20);
    g->verticalHeader()->setFixedWidth(14);
    g->horizontalHeader()->setStretchLastSection(true);
    sombrearLinhas(g, sombra);
    return g;
}

} // namespace

TPaginasProduto::TPaginasProduto(fb::Conexao &principal, fb::Conexao &auxiliar, QWidget *parent)
    : QWidget(parent), m_principal(principal), m_auxiliar(auxiliar)
{
    setObjectName(QStringLiteral("PaginasProduto"));
    auto *h = new QHBoxLayout(this);
    h->setContentsMargins(0, 0, 0, 0);

    // Picture: double click to add, right button to clear.
    auto *colFoto = new QVBoxLayout;
    img = new QLabel(this);
    img->setObjectName(QStringLiteral("img"));
    img->setFixedSize(TamanhoFoto);
    img->setFrameShape(QFrame::Box);
    img->setAlignment(Qt::AlignCenter);
    // A QLabel has no click signals, so eventFilter receives its mouse events.
    img->installEventFilter(this);
    imgBranco = new QLabel(this);
    imgBranco->setObjectName(QStringLiteral("imgBranco"));
    // Kept in a hidden label so that mostrarFoto can go back to the blank picture without loading
    // it again.
    imgBranco->setPixmap(QPixmap::fromImage(imagemEmBranco()));
    imgBranco->hide();
    lbDicaAdicionar = new QLabel(QStringLiteral("2 clieques para adicionar a foto"), this);
    lbDicaLimpar = new QLabel(QStringLiteral("ou botão direito para limpar"), this);
    for (QLabel *l : {lbDicaAdicionar, lbDicaLimpar}) {
        l->setAlignment(Qt::AlignCenter);
        // A little smaller than the window's text, whether its font is set in points or pixels.
        QFont f = l->font();
        // A font set in pixels reports a point size of -1, so each unit is scaled on its own: 10
        // points become 9, and 15 pixels become 13 by integer division. The lower bound of 1 keeps
        // the pixel size valid.
        if (f.pointSizeF() > 0)
            f.setPointSizeF(f.pointSizeF() * 0.9);
        else if (f.pixelSize() > 0)
            f.setPixelSize(std::max(1, f.pixelSize() * 9 / 10));
        l->setFont(f);
    }
    colFoto->addWidget(img);
    colFoto->addWidget(lbDicaAdicionar);
    colFoto->addWidget(lbDicaLimpar);
    colFoto->addStretch(1);
    h->addLayout(colFoto);

    paginas = new QTabWidget(this);
    paginas->setObjectName(QStringLiteral("paginas"));
    h->addWidget(paginas, 1);

    // "Composição do custo"
    auto *pgCusto = new QWidget;
    auto *vc = new QVBoxLayout(pgCusto);
    DBGrid1 = novaGrade(pgCusto, "DBGrid1", SombraCusto);
    qrCusto = new ModeloConsulta(this);
    DBGrid1->setModel(qrCusto);
    DBGrid1->installEventFilter(this);
    vc->addWidget(DBGrid1, 1);
    auto *campos = new QGridLayout;
    DBEdit30 = new QLineEdit(pgCusto);
    DBEdit30->setObjectName(QStringLiteral("DBEdit30"));
    DBEdit30->setMaxLength(50);
    DBEdit39 = new QLineEdit(pgCusto);
    DBEdit39->setObjectName(QStringLiteral("DBEdit39"));
    DBEdit39->setAlignment(Qt::AlignRight);
    DBEdit39->setMaximumWidth(120);
    // Accepts "-12,5" and "1234.56" but not "1.234,56", as there is one separator with at most two
    // digits after it. An empty text or a lone "-" also passes, so btCustoGClick still checks the
    // text through valorDoCusto.
    DBEdit39->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("-?\\d{0,15}([.,]\\d{0,2})?")), DBEdit39));
    campos->addWidget(new QLabel(QStringLiteral("Descrição do custo"), pgCusto), 0, 0);
    campos->addWidget(new QLabel(QStringLiteral("Valor unitário"), pgCusto), 0, 1);
    campos->addWidget(DBEdit30, 1, 0);
    campos->addWidget(DBEdit39, 1, 1);
    campos->setColumnStretch(0, 1);
    vc->addLayout(campos);
    auto *botoes = new QHBoxLayout;
    btCustoI = new QPushButton(QStringLiteral("Incluir"), pgCusto);
    btCustoA = new QPushButton(QStringLiteral("Alterar"), pgCusto);
    btCustoE = new QPushButton(QStringLiteral("Excluir"), pgCusto);
    btCustoG = new QPushButton(QStringLiteral("Gravar"), pgCusto);
    btCustoI->setObjectName(QStringLiteral("btCustoI"));
    btCustoA->setObjectName(QStringLiteral("btCustoA"));
    btCustoE->setObjectName(QStringLiteral("btCustoE"));
    btCustoG->setObjectName(QStringLiteral("btCustoG"));
    for (QPushButton *b : {btCustoI, btCustoA, btCustoE, btCustoG}) {
        // Disabled until a product is loaded; from then on aplicarBotoesCusto decides.
        b->setEnabled(false);
        botoes->addWidget(b);
    }
    botoes->addStretch(1);
    vc->addLayout(botoes);
    paginas->addTab(pgCusto, QStringLiteral("Composição do custo"));

    // "Entradas"
    auto *pgEntradas = new QWidget;
    auto *ve = new QVBoxLayout(pgEntradas);
    SpeedButton9 = new QPushButton(QStringLiteral("Listar entradas"), pgEntradas);
    SpeedButton9->setObjectName(QStringLiteral("SpeedButton9"));
    auto *linhaBotao = new QHBoxLayout;
    linhaBotao->addWidget(SpeedButton9);
    linhaBotao->addStretch(1);
    ve->addLayout(linhaBotao);
    DBGrid2 = novaGrade(pgEntradas, "DBGrid2", SombraEntradas);
    qrEntradas = new ModeloConsulta(this);
    DBGrid2->setModel(qrEntradas);
    ve->addWidget(DBGrid2, 1);
    paginas->addTab(pgEntradas, QStringLiteral("Entradas"));

    // The edits show the current cost row; they are written only while a row is added or edited.
    for (QLineEdit *e : {DBEdit30, DBEdit39}) {
        e->setReadOnly(true);
        corAoFocar(e, Cores::FocoRegistro, Cores::infoTip());
    }
    // The focus rule for this field is in eventFilter.
    DBEdit39->installEventFilter(this);

    // setModel gives the view a new selection model, so this must come after it; setting another
    // model later would lose the connection.
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { mostrarLinhaCusto(); });
    connect(btCustoI, &QPushButton::clicked, this, &TPaginasProduto::btCustoIClick);
    connect(btCustoA, &QPushButton::clicked, this, &TPaginasProduto::btCustoAClick);
    connect(btCustoE, &QPushButton::clicked, this, &TPaginasProduto::btCustoEClick);
    connect(btCustoG, &QPushButton::clicked, this, &TPaginasProduto::btCustoGClick);
    connect(SpeedButton9, &QPushButton::clicked, this, &TPaginasProduto::SpeedButton9Click);

    mostrarImagem(imagemEmBranco());
}

TPaginasProduto::~TPaginasProduto() = default;

// Switches everything to another product. An empty code means no product: blank picture, cost list
// closed, cost fields cleared.
void TPaginasProduto::carregarProduto(const QString &cod)
{
    m_produto = cod.trimmed();
    mostrarFoto();
    // A row being added or edited is dropped with the list, as closing the query cancels it.
    if (m_modoCusto != ModoCusto::Consulta)
        sairEdicaoCusto();
    abrirCustos();
    // Closed so that the previous product's entries do not stay on screen; they are read again
    // only when the button is clicked.
    qrEntradas->fechar();
}

// ---- Picture -------------------------------------------------------------------------------

void TPaginasProduto::mostrarImagem(const QImage &imagem)
{
    // Scaled to the area inside the frame with its proportions kept: a 400 by 200 picture fills
    // the width and half the height.
    img->setPixmap(QPixmap::fromImage(
        imagem.scaled(img->contentsRect().size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

void TPaginasProduto::mostrarFoto()
{
    // Cleared first, so a missing photo, a failed read or bytes that are no readable image all end
    // in the blank picture.
    m_temFoto = false;
    QImage imagem;
    if (!m_produto.isEmpty()) {
        try {
            if (const auto foto = lerFotoProduto(m_auxiliar, m_produto))
                m_temFoto = imagem.loadFromData(foto->img1);
        } catch (const std::exception &e) {
            // The picture is a side part: a failed read goes to the log and shows the blank picture.
            registrarNoLog(QStringLiteral("Foto do produto %1: %2").arg(m_produto, mensagemDaExcecao(e)));
        }
    }
    mostrarImagem(m_temFoto ? imagem : imgBranco->pixmap().toImage());
}

void TPaginasProduto::imgDblClick()
{
    // The photo is stored under the product code, so without a product there is nothing to attach
    // it to.
    if (m_produto.isEmpty())
        return;
    const auto arquivo = pontoEscolherArquivoFoto();
    if (!arquivo)
        return;
    try {
        // lerArquivoFoto runs first, as an argument of the write, so a file it rejects never
        // reaches the database.
        gravarFotoProduto(m_auxiliar, m_produto, lerArquivoFoto(*arquivo));
    } catch (const ErroImagemInvalida &e) {
        registrarNoLog(QString::fromStdString(e.what()));
        MostrarMensagem(MensagemImagemInvalida, e.arquivo());
        return;
    } catch (const std::exception &e) {
        avisarErro(QStringLiteral("Não foi possível gravar a foto do produto."), e);
    }
    // Also reached after a failed write: the photo is read again, so the label shows what is
    // stored and not the chosen file.
    mostrarFoto();
}

void TPaginasProduto::imgMouseDown(Qt::MouseButton botao)
{
    if (botao != Qt::RightButton || m_produto.isEmpty())
        return;
    try {
        // The picture is refreshed only when the call reports a removal.
        if (removerFotoProduto(m_auxiliar, m_produto))
            mostrarFoto();
    } catch (const std::exception &e) {
        // Nothing was removed: the picture stays on screen.
        avisarErro(QStringLiteral("Não foi possível remover a foto do produto."), e);
    }
}

// ---- Cost items ----------------------------------------------------------------------------

void TPaginasProduto::abrirCustos(std::optional<std::int64_t> posicionarEm)
{
    // The after-open step still runs here, to clear the fields and set the buttons for a closed
    // list.
    if (m_produto.isEmpty()) {
        qrCusto->fechar();
        qrCustoAfterOpen();
        return;
    }
    try {
        qrCusto->abrir(m_principal, SqlCustos, {{QStringLiteral("COD"), m_produto}});
        // The search for posicionarEm below goes through rowCount() rows, so all rows must be in
        // the model by then.
        qrCusto->buscarTudo();
    } catch (const std::exception &e) {
        avisarErro(QStringLiteral("Não foi possível ler a composição do custo."), e);
    }
    // A failed open may leave no columns, so titles and widths are set only when the four expected
    // ones are there.
    if (qrCusto->aberto() && qrCusto->columnCount() == 4) {
        qrCusto->definirTitulo(QStringLiteral("DESCRICAO"), QStringLiteral("Descrição do custo"));
        qrCusto->definirTitulo(QStringLiteral("VALOR"), QStringLiteral("Valor unitário"));
        DBGrid1->hideColumn(qrCusto->coluna(QStringLiteral("ID")));
        DBGrid1->hideColumn(qrCusto->coluna(QStringLiteral("PRODUTO")));
        // The description takes the room left by the value.
        DBGrid1->horizontalHeader()->setStretchLastSection(false);
        DBGrid1->horizontalHeader()->setSectionResizeMode(qrCusto->coluna(QStringLiteral("DESCRICAO")),
                                                          QHeaderView::Stretch);
        DBGrid1->setColumnWidth(qrCusto->coluna(QStringLiteral("VALOR")), 100);
    }
    // The first row is the fallback, both when no ID is asked for and when the ID is not in the
    // list.
    int linha = 0;
    if (posicionarEm)
        for (int i = 0; i < qrCusto->rowCount(); ++i)
            if (qrCusto->valor(i, QStringLiteral("ID")).toLongLong() == *posicionarEm)
                linha = i;
    // The current cell goes in a visible column, since ID and PRODUTO are hidden.
    if (qrCusto->rowCount() > 0)
        DBGrid1->setCurrentIndex(qrCusto->index(linha, qrCusto->coluna(QStringLiteral("DESCRICAO"))));
    // Called directly because an empty list may not fire currentRowChanged, and the buttons depend
    // on the row count as well.
    qrCustoAfterOpen();
}

void TPaginasProduto::qrCustoAfterOpen()
{
    mostrarLinhaCusto();
    aplicarBotoesCusto();
}

// The register's cost rule: above level 1 the costs are masked and nobody edits them.
bool TPaginasProduto::custosOcultos() const { return ocultarCustosProduto(NivelAcesso); }

void TPaginasProduto::aplicarBotoesCusto()
{
    // botoesCusto decides from three facts: whether there is a product, whether there are rows,
    // and the mode. Hidden costs then override it and disable all four buttons.
    const BotoesCusto b = botoesCusto(!m_produto.isEmpty(), qrCusto->rowCount() > 0, m_modoCusto);
    const bool oculto = custosOcultos();
    btCustoI->setEnabled(b.incluir && !oculto);
    btCustoA->setEnabled(b.alterar && !oculto);
    btCustoE->setEnabled(b.excluir && !oculto);
    btCustoG->setEnabled(b.gravar && !oculto);
    // The value is hidden in both places where it appears, the field here and the grid column
    // below.
    DBEdit39->setEchoMode(oculto ? QLineEdit::Password : QLineEdit::Normal);
    if (qrCusto->aberto() && qrCusto->columnCount() == 4)
        DBGrid1->setColumnHidden(qrCusto->coluna(QStringLiteral("VALOR")), oculto);
    // The captions follow the mode because the button that started an edit is also the one that
    // cancels it.
    btCustoI->setText(b.legendaIncluir);
    btCustoA->setText(b.legendaAlterar);
}

std::optional<std::int64_t> TPaginasProduto::idCustoAtual() const
{
    const QModelIndex atual = DBGrid1->currentIndex();
    // No current row, or one beyond the rows now in the model, gives no ID, and callers then do
    // nothing.
    if (!atual.isValid() || atual.row() >= qrCusto->rowCount())
        return std::nullopt;
    return qrCusto->valor(atual.row(), QStringLiteral("ID")).toLongLong();
}

void TPaginasProduto::mostrarLinhaCusto()
{
    // While a row is being added or altered the fields hold typed text, which a selection change
    // or refresh must not overwrite. Callers that want the stored row shown set Consulta first.
    if (m_modoCusto != ModoCusto::Consulta)
        return;
    const QModelIndex atual = DBGrid1->currentIndex();
    if (!atual.isValid() || atual.row() >= qrCusto->rowCount()) {
        DBEdit30->clear();
        DBEdit39->clear();
        return;
    }
    DBEdit30->setText(qrCusto->valor(atual.row(), QStringLiteral("DESCRICAO")).toString());
    const QVariant valor = qrCusto->valor(atual.row(), QStringLiteral("VALOR"));
    // A NULL value shows as an empty field, not as zero; 12.5 shows as "12,50".
    DBEdit39->setText(valor.isNull() ? QString() : valor.value<Decimal>().texto(2, u','));
}

void TPaginasProduto::entrarEdicaoCusto(ModoCusto modo)
{
    m_modoCusto = modo;
    // Adding starts with empty fields; altering keeps the current row's text, already put there by
    // mostrarLinhaCusto.
    if (modo == ModoCusto::Incluindo) {
        DBEdit30->clear();
        DBEdit39->clear();
    }
    // Locks the selection during the edit: btCustoGClick takes the ID to alter from the grid's
    // current row, so moving to another row would save over the wrong cost.
    DBGrid1->setEnabled(false);
    DBEdit30->setReadOnly(false);
    DBEdit39->setReadOnly(false);
    aplicarBotoesCusto();
    DBEdit30->setFocus();
}

void TPaginasProduto::sairEdicaoCusto()
{
    // Set before the calls below: mostrarLinhaCusto returns at once in any other mode, and the
    // cancelled text would remain.
    m_modoCusto = ModoCusto::Consulta;
    DBEdit30->setReadOnly(true);
    DBEdit39->setReadOnly(true);
    DBGrid1->setEnabled(true);
    mostrarLinhaCusto();
    aplicarBotoesCusto();
}

void TPaginasProduto::btCustoIClick()
{
    // Checked here as well as in the button's state, so a direct call changes nothing either; the
    // other cost handlers do the same.
    if (custosOcultos())
        return;
    if (m_modoCusto == ModoCusto::Incluindo) {
        sairEdicaoCusto(); // "Cancelar": the new row is dropped
        return;
    }
    if (m_modoCusto != ModoCusto::Consulta || m_produto.isEmpty())
        return;
    entrarEdicaoCusto(ModoCusto::Incluindo);
}

void TPaginasProduto::btCustoAClick()
{
    if (custosOcultos())
        return;
    // A second click on the same button cancels, and the stored values of the row come back.
    if (m_modoCusto == ModoCusto::Alterando) {
        sairEdicaoCusto();
        return;
    }
    // Altering needs a current row, and cannot start while another row is being added.
    if (m_modoCusto != ModoCusto::Consulta || !idCustoAtual())
        return;
    entrarEdicaoCusto(ModoCusto::Alterando);
}

void TPaginasProduto::btCustoEClick()
{
    if (custosOcultos())
        return;
    // The ID is taken before anything changes, and deleting is refused while a row is being added
    // or altered.
    const auto id = idCustoAtual();
    if (m_modoCusto != ModoCusto::Consulta || !id)
        return;
    try {
        excluirCusto(m_principal, *id);
    } catch (const std::exception &e) {
        avisarErro(QStringLiteral("Não foi possível excluir o custo."), e);
    }
    // Read again after a failure too, so the grid shows what the database holds. No ID is passed,
    // so the first row becomes current.
    abrirCustos();
}

void TPaginasProduto::btCustoGClick()
{
    if (custosOcultos())
        return;
    if (m_modoCusto == ModoCusto::Consulta)
        return;
    // Checked before any write. On invalid text the mode does not change, and the cursor returns
    // to the value so it can be corrected.
    const auto valor = valorDoCusto(DBEdit39->text());
    if (!valor) {
        MostrarMensagem(QStringLiteral("Valor unitário inválido."), DBEdit39->text());
        DBEdit39->setFocus();
        return;
    }
    std::optional<std::int64_t> id;
    try {
        if (m_modoCusto == ModoCusto::Incluindo) {
            // The new row's ID is kept so that the reopened list can select it. An empty value
            // field is passed as no value, not as zero.
            id = incluirCusto(m_principal, m_produto, DBEdit30->text().trimmed(), *valor);
        } else {
            // The current row is still the one being altered, because the grid has been disabled
            // since the edit began.
            id = idCustoAtual();
            if (!id)
                return;
            alterarCusto(m_principal, *id, DBEdit30->text().trimmed(), *valor);
        }
    } catch (const std::exception &e) {
        // The row stays as typed, still being added or edited.
        avisarErro(QStringLiteral("Erro ao gravar o custo."), e);
        return;
    }
    // The same unlocking as sairEdicaoCusto, without its refresh, which would briefly show the old
    // values. The mode must be Consulta before abrirCustos, whose last step fills the fields and
    // sets the buttons by it.
    m_modoCusto = ModoCusto::Consulta;
    DBEdit30->setReadOnly(true);
    DBEdit39->setReadOnly(true);
    DBGrid1->setEnabled(true);
    // Selects the saved row again, wherever the new reading places it.
    abrirCustos(id);
}

// ---- Entry history -------------------------------------------------------------------------

void TPaginasProduto::SpeedButton9Click()
{
    if (m_produto.isEmpty())
        return;
    try {
        qrEntradas->abrir(m_principal, SqlEntradas, {{QStringLiteral("PROD"), m_produto}});
        qrEntradas->buscarTudo();
    } catch (const std::exception &e) {
        avisarErro(QStringLiteral("Não foi possível listar as entradas."), e);
        // Without a result there are no columns to title or size.
        return;
    }
    // The supplier column holds a code, so it is titled "COD" and the name gets its own title.
    qrEntradas->definirTitulo(QStringLiteral("FORNECEDOR"), QStringLiteral("COD"));
    qrEntradas->definirTitulo(QStringLiteral("NOME"), QStringLiteral("NOME DO FORNECEDOR"));
    DBGrid2->hideColumn(qrEntradas->coluna(QStringLiteral("PRODUTO")));
    DBGrid2->setColumnWidth(qrEntradas->coluna(QStringLiteral("DATA")), 90);
    DBGrid2->setColumnWidth(qrEntradas->coluna(QStringLiteral("FORNECEDOR")), 80);
}

// ---- Keys and mouse ------------------------------------------------------------------------

bool TPaginasProduto::eventFilter(QObject *objeto, QEvent *evento)
{
    if (objeto == img) {
        if (evento->type() == QEvent::MouseButtonDblClick) {
            // Only the left button opens the file choice; a double click with another button goes
            // on to the default handling.
            if (static_cast<QMouseEvent *>(evento)->button() == Qt::LeftButton) {
                imgDblClick();
                return true;
            }
        } else if (evento->type() == QEvent::MouseButtonPress) {
            // Any press on the picture is consumed here, though imgMouseDown acts only on the
            // right button. Qt sends a press before a double click, so a left press passes through
            // here first and changes nothing.
            imgMouseDown(static_cast<QMouseEvent *>(evento)->button());
            return true;
        }
    } else if (objeto == DBGrid1 && evento->type() == QEvent::KeyPress) {
        // Swallows the Left key in the grid while a row is being added or altered; in Consulta it
        // moves as usual.
        if (static_cast<QKeyEvent *>(evento)->key() == Qt::Key_Left && m_modoCusto != ModoCusto::Consulta)
            return true;
    } else if (objeto == DBEdit39 && evento->type() == QEvent::FocusOut) {
        // Leaving the value goes back to the description while a row is typed.
        const auto razao = static_cast<QFocusEvent *>(evento)->reason();
        // DBEdit30 is writable only during an edit, so its read-only flag serves as the test. Tab
        // from the value therefore lands on the description. Switching windows or opening a popup
        // such as the context menu is exempt, so the cursor is still in the value afterwards.
        if (!DBEdit30->isReadOnly() && razao != Qt::ActiveWindowFocusReason && razao != Qt::PopupFocusReason)
            DBEdit30->setFocus();
    }
    // The focus event is not consumed, so the edit still does its own work on losing focus.
    return QWidget::eventFilter(objeto, evento);
}
