/*
 * Enters a customer's store-credit purchase and splits it into instalments that are saved
 * together. The entry fields are gathered as text, handed to m_lancamento to generate the
 * instalments, and the grid's model reads those straight from m_lancamento, so a change to the
 * list must be followed by a refresh of the grid. The enabled state of the Gravar button marks an
 * open posting, and the field checks, the grid's editing and the ways of closing depend on it.
 * m_alterado decides whether the instalments are generated again, while m_ignorarSaidas keeps
 * focus moves made by the window from setting off field checks. Keys reach the buttons through an
 * event filter, with separate rules inside the grid.
 */
#include "credit/untLancaConta.h"

#include "credit/untRelCarne.h"
#include "masterdata/regras/Clientes.h"
#include "platform/Ambiente.h"
#include "platform/relatorio/Formato.h"
#include "shell/Controles.h"
#include "shell/GradeSombreada.h"
#include "shell/regras/ValorDigitado.h"
#include "shell/untAppException.h"
#include "shell/untDados.h"
#include "shell/untGradientGauge.h"
#include "shell/untInfData.h"
#include "shell/untPesCli.h"
#include "shell/untPesquisa.h"
#include "shell/untRotinas.h"
#include "shell/regras/untStringCollection.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QComboBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

QString TfrmLancaConta::NumeroDocumento;
QString TfrmLancaConta::UltimoClienteLancado = QStringLiteral("00000000");

namespace {

// The model, the delegate and the window's focus and key handling all use this index; it has to
// match the position of "Valor" in headerData's titles.
constexpr int ColunaValor = 2;
// The total and the instalment values: two places, the decimal comma, no thousands dots.
const QString MascaraValor = QStringLiteral("#,##0.00");

// "999999-99" over an eight-character code.
QString codigoMascarado(const QString &cod)
{
    // "00012302" becomes "000123-02"; a code of another length is shown as it is.
    return cod.size() == 8 ? cod.left(6) + QLatin1Char('-') + cod.mid(6) : cod;
}

// A combo box that shows its value and lets nobody change it.
class ComboSomenteLeitura : public QComboBox {
public:
    using QComboBox::QComboBox;

protected:
    // Swallowing the mouse, the wheel and the popup blocks only the user: setCurrentIndex and
    // setCurrentText still work from code.
    void mousePressEvent(QMouseEvent *) override {}
    void wheelEvent(QWheelEvent *) override {}
    void showPopup() override {}
    void keyPressEvent(QKeyEvent *e) override
    {
        switch (e->key()) {
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Escape:
        case Qt::Key_F2:
        case Qt::Key_F10:
            // An ignored key goes on to the parent, so moving through the fields and the window's
            // shortcuts keep working from here.
            e->ignore();
            break;
        default:
            e->accept(); // arrows and letters would choose another item
        }
    }
};

// The grid's value editor: digits with up to two decimals.
class EditorValor : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget *createEditor(QWidget *pai, const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        auto *e = new QLineEdit(pai);
        // "12,5" and "12.50" can be typed, "1.234,50" cannot, because at most two digits may
        // follow the first separator. The empty text passes too, so the value still has to be
        // judged when it is committed.
        e->setValidator(new QRegularExpressionValidator(
            QRegularExpression(QStringLiteral("^\\d{0,12}([.,]\\d{0,2})?$")), e));
        e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return e;
    }
};

} // namespace

// The instalments of the posting as the grid shows them: code and due date read-only, the value
// editable while the posting is open and has more than one instalment.
class TfrmLancaConta::ModeloParcelas : public QAbstractTableModel {
public:
    // The model keeps no copy of the instalments, only the window it belongs to; as the window's
    // child it is destroyed along with it.
    explicit ModeloParcelas(TfrmLancaConta &janela) : QAbstractTableModel(&janela), m_janela(janela) {}

    int rowCount(const QModelIndex &pai = {}) const override
    {
        // A valid parent means a cell, and the cells of a flat table have no children.
        return pai.isValid() ? 0 : int(m_janela.m_lancamento.parcelas().size());
    }
    int columnCount(const QModelIndex &pai = {}) const override { return pai.isValid() ? 0 : 3; }

    QVariant headerData(int secao, Qt::Orientation o, int papel) const override
    {
        if (o != Qt::Horizontal || papel != Qt::DisplayRole)
            return QAbstractTableModel::headerData(secao, o, papel);
        static const char *titulos[] = {"Num. do Documento", "Vencimento", "Valor"};
        return secao >= 0 && secao < 3 ? QString::fromUtf8(titulos[secao]) : QVariant();
    }

    QVariant data(const QModelIndex &i, int papel) const override
    {
        // The row is checked against the current list because the subscript below does no range
        // check of its own.
        if (!i.isValid() || i.row() >= rowCount())
            return {};
        const ParcelaCrediario &p = m_janela.m_lancamento.parcelas()[size_t(i.row())];
        if (papel == Qt::TextAlignmentRole)
            return i.column() == ColunaValor ? QVariant(Qt::AlignRight | Qt::AlignVCenter) : QVariant();
        // The editor opens on the same formatted text that the cell shows, and setData relies on
        // this when it compares the two.
        if (papel != Qt::DisplayRole && papel != Qt::EditRole)
            return {};
        switch (i.column()) {
        case 0: return codigoMascarado(p.COD);
        case 1: return rel::formatarData(p.VENCIMENTO);
        case ColunaValor: return rel::formatarNumero(p.VALOR, MascaraValor);
        }
        return {};
    }

    Qt::ItemFlags flags(const QModelIndex &i) const override
    {
        Qt::ItemFlags f = QAbstractTableModel::flags(i);
        // A lone instalment stays locked because there is no other one to take up the difference.
        if (i.column() == ColunaValor && m_janela.lancando() && rowCount() > 1)
            f |= Qt::ItemIsEditable;
        return f;
    }

    bool setData(const QModelIndex &i, const QVariant &valor, int papel) override
    {
        if (papel != Qt::EditRole || i.column() != ColunaValor)
            return false;
        // The comparison is between texts: opening an editor on "10,00" and leaving it changes
        // nothing, whereas typing "10" counts as a new value and goes through the check.
        if (valor.toString() == data(i, Qt::EditRole).toString())
            return false; // left as it was
        // The window decides and also schedules the refusal's message; false here makes the cell
        // keep its old value.
        if (!m_janela.alterarValorParcela(i.row(), valor.toString()))
            return false;
        // The whole column is announced, since a change in one row also shifts the values of the
        // others.
        emit dataChanged(index(0, ColunaValor), index(rowCount() - 1, ColunaValor));
        return true;
    }

    void recarregar()
    {
        // With no data held here, an empty reset is enough to make the view read everything again.
        // It also drops the grid's current cell, which btImprimirClick allows for.
        beginResetModel();
        endResetModel();
    }

private:
    TfrmLancaConta &m_janela;
};

// This reads dmDados at once, so the data module has to exist before the window is created.
TfrmLancaConta::TfrmLancaConta(QWidget *parent) : TfrmLancaConta(dmDados->BDCorvantel, dmDados->caixa(), parent) {}

// The connection is held by reference and must outlive the window. montarJanela comes first in the
// body because the calls after it use the widgets it creates.
TfrmLancaConta::TfrmLancaConta(fb::Conexao &conexao, const QString &caixa, QWidget *parent)
    : QDialog(parent), m_conexao(conexao), m_caixa(caixa), m_lancamento(conexao)
{
    setObjectName(QStringLiteral("frmLancaConta"));
    setWindowTitle(QStringLiteral("Corvantel - Contas dos Clientes - Crediário"));
    montarJanela();
    alternarBotoes(false);
    btImprimir->setEnabled(false);
    ControlarCampos(false);
}

TfrmLancaConta::~TfrmLancaConta()
{
    // Neither the focus signal nor a field's exit may reach a window being taken apart.
    m_ignorarSaidas = true;
    disconnect(qApp, nullptr, this, nullptr);
}

void TfrmLancaConta::montarJanela()
{
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(6, 6, 6, 6);
    v->setSpacing(6);

    const QColor azul(0, 0, 255), marinho(0, 0, 128);
    v->addWidget(criarTitulo(this, QStringLiteral("Informações da Conta"), azul, marinho, 22, 13));
    auto *g = new QGridLayout;
    g->setContentsMargins(8, 2, 8, 6);
    g->setHorizontalSpacing(8);
    g->setVerticalSpacing(2);
    v->addLayout(g);

    DBEdit1 = campoNomeado(this, "DBEdit1", 8);
    DBEdit1->setMaximumWidth(90);
    DBEdit2 = campoNomeado(this, "DBEdit2");
    DBEdit2->setReadOnly(true);
    DBEdit2->setFocusPolicy(Qt::NoFocus);
    DBEdit4 = campoNomeado(this, "DBEdit4", 40);
    digitarMaiusculas(DBEdit4);
    EdData = campoNomeado(this, "EdData");
    // With this mask the text of a blank field is "//", so isEmpty() cannot tell whether a date
    // was entered.
    EdData->setInputMask(QStringLiteral("99/99/9999"));
    EdData->setMaximumWidth(100);
    DBComboBox2 = new ComboSomenteLeitura(this);
    DBComboBox2->setObjectName(QStringLiteral("DBComboBox2"));
    // The blank fourth item is the state of a cleared form, which limparCampos selects by its
    // index 3. setCurrentText in btNovoClick needs one of these exact texts; with another the
    // selection would not move.
    DBComboBox2->addItems({QStringLiteral("CARNE"), QStringLiteral("CREDIARIO"), QStringLiteral("PROMISSORIA"), QString()});
    DBComboBox2->setCurrentIndex(3);
    DBEdit3 = campoNomeado(this, "DBEdit3", 18);
    DBEdit3->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    DBEdit3->setMaximumWidth(120);
    // This limits only what can be typed: "-5" and the empty text still pass, so the range is
    // checked later, as DBEdit6Exit does for the number of instalments.
    const auto *inteiro = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("^-?\\d{0,4}$")), this);
    DBEdit6 = campoNomeado(this, "DBEdit6");
    DBEdit6->setValidator(inteiro);
    DBEdit6->setMaximumWidth(70);
    DBEdit8 = campoNomeado(this, "DBEdit8");
    DBEdit8->setValidator(inteiro);
    DBEdit8->setMaximumWidth(70);

    // Each logical row takes two grid rows, the label above its field: linha 2 puts the label in
    // row 4 and the field in row 5.
    auto rotulo = [this, g](int linha, int coluna, const QString &texto, QWidget *w, int vao = 1) {
        g->addWidget(new QLabel(texto, this), linha * 2, coluna, 1, vao);
        g->addWidget(w, linha * 2 + 1, coluna, 1, vao);
    };
    rotulo(0, 0, QStringLiteral("Cliente"), DBEdit1);
    rotulo(0, 1, QStringLiteral("Nome do cliente"), DBEdit2, 3);
    rotulo(1, 0, QStringLiteral("Histórico"), DBEdit4, 4);
    rotulo(2, 0, QStringLiteral("Data da conta"), EdData);
    rotulo(2, 1, QStringLiteral("Documento"), DBComboBox2);
    rotulo(2, 2, QStringLiteral("Valor"), DBEdit3);
    rotulo(3, 0, QStringLiteral("N° Parcelas"), DBEdit6);
    rotulo(3, 1, QStringLiteral("Período"), DBEdit8);
    g->setColumnStretch(3, 1);

    v->addWidget(criarTitulo(this, QStringLiteral("Detalhes do parcelamento"), azul, marinho, 22, 13));
    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    m_modelo = new ModeloParcelas(*this);
    DBGrid1->setModel(m_modelo);
    // The view does not take ownership of a delegate, so the grid is given as its parent to have
    // it destroyed.
    DBGrid1->setItemDelegateForColumn(ColunaValor, new EditorValor(DBGrid1));
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectItems);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    // AnyKeyPressed is what lets eventFilter start an edit just by moving to the value column and
    // passing the digit on.
    DBGrid1->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked
                             | QAbstractItemView::EditKeyPressed);
    DBGrid1->verticalHeader()->setDefaultSectionSize(22);
    DBGrid1->verticalHeader()->setFixedWidth(14);
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    DBGrid1->setColumnWidth(0, 150);
    DBGrid1->setColumnWidth(1, 110);
    sombrearLinhas(DBGrid1, CorCreme);
    v->addWidget(DBGrid1, 1);

    auto *botoes = new QHBoxLayout;
    BtNovo = new QPushButton(QStringLiteral("&Novo [F2]"), this);
    btGravar = new QPushButton(QStringLiteral("&Gravar [F10]"), this);
    btCancelar = new QPushButton(QStringLiteral("&Cancelar [ESC]"), this);
    btFechar = new QPushButton(QStringLiteral("&Fechar [ESC]"), this);
    btImprimir = new QPushButton(QStringLiteral("&Imprimir Carnês"), this);
    BtNovo->setObjectName(QStringLiteral("BtNovo"));
    btGravar->setObjectName(QStringLiteral("btGravar"));
    btCancelar->setObjectName(QStringLiteral("btCancelar"));
    btFechar->setObjectName(QStringLiteral("btFechar"));
    btImprimir->setObjectName(QStringLiteral("btImprimir"));
    for (QPushButton *b : {BtNovo, btGravar, btCancelar, btImprimir, btFechar}) {
        b->setMinimumHeight(30);
        botoes->addWidget(b);
    }
    v->addLayout(botoes);
    lbStatus = barraDeStatus(this, v);

    connect(BtNovo, &QPushButton::clicked, this, &TfrmLancaConta::btNovoClick);
    connect(btGravar, &QPushButton::clicked, this, &TfrmLancaConta::btGravarClick);
    connect(btCancelar, &QPushButton::clicked, this, &TfrmLancaConta::btCancelarClick);
    connect(btFechar, &QPushButton::clicked, this, &TfrmLancaConta::btFecharClick);
    connect(btImprimir, &QPushButton::clicked, this, &TfrmLancaConta::btImprimirClick);

    // Tab order: customer, text, date, document, value, number of instalments, period.
    setTabOrder(DBEdit1, DBEdit4);
    // Each call places its second widget right after the first, so the chain has to be built from
    // front to back.
    setTabOrder(DBEdit4, EdData);
    setTabOrder(EdData, DBComboBox2);
    setTabOrder(DBComboBox2, DBEdit3);
    setTabOrder(DBEdit3, DBEdit6);
    setTabOrder(DBEdit6, DBEdit8);
    setTabOrder(DBEdit8, DBGrid1);
    setTabOrder(DBGrid1, BtNovo);

    // What changes the entry since the last generation.
    for (QLineEdit *e : {DBEdit1, DBEdit3, DBEdit4, EdData, DBEdit6, DBEdit8})
        connect(e, &QLineEdit::textEdited, this, [this] { m_alterado = true; });
    // A name on screen belongs to the code it was looked up for, so typing clears it. textEdited
    // does not fire on setText, which lets the lookups fill in the code and the name without
    // wiping the name again.
    connect(DBEdit1, &QLineEdit::textEdited, this, [this] { DBEdit2->clear(); });

    // ControlarCor: the focused entry field turns light green, the others info-tip yellow.
    for (QWidget *w : std::initializer_list<QWidget *>{DBEdit1, DBEdit2, DBEdit3, DBEdit4, EdData, DBComboBox2,
                                                        DBEdit6, DBEdit8})
        corAoFocar(w, Cores::VerdeClaro, Cores::infoTip());
    enterAvanca(this);

    // The window sees F2, F10 and Esc before the focused control (except in the grid).
    for (QWidget *w : std::initializer_list<QWidget *>{DBEdit1, DBEdit3, DBEdit4, EdData, DBComboBox2, DBEdit6,
                                                        DBEdit8, BtNovo, btGravar, btCancelar, btFechar, btImprimir})
        w->installEventFilter(this);
    DBGrid1->installEventFilter(this);

    // Entering the grid: first row, the value column, the keys to the grid; leaving gives them back.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *antes, QWidget *agora) {
        // An open cell editor is a descendant of the grid, so moving between a cell and its editor
        // counts neither as entering nor as leaving.
        const bool estava = antes && (antes == DBGrid1 || DBGrid1->isAncestorOf(antes));
        const bool esta = agora && (agora == DBGrid1 || DBGrid1->isAncestorOf(agora));
        if (esta && !estava) {
            // While this is off, keyPressEvent does not pass the keys that the grid leaves unused
            // to the buttons.
            m_previsaoTeclas = false;
            // Without instalments there is no cell to select.
            if (m_modelo->rowCount() > 0)
                DBGrid1->setCurrentIndex(m_modelo->index(0, ColunaValor));
        } else if (estava && !esta) {
            m_previsaoTeclas = true;
        }
    });

    resize(640, 540);
}

// ---- state ---------------------------------------------------------------------------------------

bool TfrmLancaConta::lancando() const { return btGravar->isEnabled(); }

ContaDigitada TfrmLancaConta::contaDigitada() const
{
    // The fields go over as text, with only the customer trimmed; m_lancamento.gerar receives them
    // in this form and reports the field it refuses.
    ContaDigitada c;
    c.CLIENTE = DBEdit1->text().trimmed();
    c.VALOR = DBEdit3->text();
    c.HISTORICO = DBEdit4->text();
    c.PARCELAS = DBEdit6->text();
    c.TIPO = DBComboBox2->currentText();
    c.PERIODO = DBEdit8->text();
    c.data = EdData->text();
    return c;
}

void TfrmLancaConta::alternarBotoes(bool lancando)
{
    // The two pairs have to switch together: lancando() reads Gravar, while closing the window
    // depends on Fechar.
    BtNovo->setEnabled(!lancando);
    btFechar->setEnabled(!lancando);
    btGravar->setEnabled(lancando);
    btCancelar->setEnabled(lancando);
}

void TfrmLancaConta::ControlarCampos(bool editaveis)
{
    // DBEdit2 is left out because it is read-only at all times, and the combo box blocks the user
    // by itself.
    for (QLineEdit *e : {DBEdit1, DBEdit3, DBEdit4, DBEdit6, DBEdit8, EdData})
        e->setReadOnly(!editaveis);
}

void TfrmLancaConta::limparCampos()
{
    for (QLineEdit *e : {DBEdit1, DBEdit2, DBEdit3, DBEdit4, DBEdit6, DBEdit8, EdData})
        e->clear();
    DBComboBox2->setCurrentIndex(3);
}

void TfrmLancaConta::focarDepois(QWidget *campo)
{
    // The request often comes while a focus change is still under way, and that change would
    // override a setFocus made now; the zero timer waits for the event loop. With the field as
    // context, the call is dropped if the field is destroyed first. The flag keeps the control
    // that loses the focus from running its own exit check and raising another message.
    QTimer::singleShot(0, campo, [this, campo] {
        m_ignorarSaidas = true;
        campo->setFocus(Qt::OtherFocusReason);
        m_ignorarSaidas = false;
        if (auto *e = qobject_cast<QLineEdit *>(campo))
            e->selectAll();
    });
}

void TfrmLancaConta::atualizarGrade() { m_modelo->recarregar(); }

void TfrmLancaConta::mostrarNome(const QString &codigo)
{
    // A code that is not found leaves the name blank instead of showing the previous customer's.
    DBEdit2->setText(nomeCliente(m_conexao, codigo).value_or(QString()));
}

QWidget *TfrmLancaConta::campoDe(CampoConta campo) const
{
    switch (campo) {
    case CampoConta::Cliente: return DBEdit1;
    case CampoConta::Valor: return DBEdit3;
    case CampoConta::Data: return EdData;
    case CampoConta::Parcelas: return DBEdit6;
    case CampoConta::Periodo: return DBEdit8;
    }
    return DBEdit1;
}

void TfrmLancaConta::protegido(const QString &titulo, const std::function<void()> &acao)
{
    // An exception must not escape from a slot into Qt's event loop. After a failure this returns
    // normally and the caller is not told, so steps that depend on success belong inside acao.
    try {
        acao();
    } catch (const std::exception &e) {
        avisarErro(titulo, e);
    }
}

// ---- buttons -------------------------------------------------------------------------------------

void TfrmLancaConta::btNovoClick()
{
    protegido(QStringLiteral("Erro ao iniciar o lançamento"), [this] {
        // Asking for the number comes first: if it throws, the buttons and the fields are still as
        // they were.
        NumeroDocumento = m_lancamento.novo();
        alternarBotoes(true);
        atualizarGrade();
        limparCampos();
        DBEdit8->setText(QStringLiteral("30"));
        DBComboBox2->setCurrentText(QStringLiteral("PROMISSORIA"));
        DBEdit4->setText(QStringLiteral("COMPRA EM CREDIARIO"));
        DBEdit6->setText(QStringLiteral("1"));
        // Until a posting has been generated in this run there is no customer to suggest, and the
        // field stays blank.
        if (UltimoClienteLancado != SemCliente) {
            DBEdit1->setText(UltimoClienteLancado);
            mostrarNome(UltimoClienteLancado);
        }
        // The defaults above were set by code, which does not raise textEdited. Without this line,
        // leaving the period untouched would generate nothing.
        m_alterado = true;
        ControlarCampos(true);
        // Printing comes back only in btGravarClick, so a posting that is still open or was
        // cancelled cannot be printed from the button.
        btImprimir->setEnabled(false);
        m_ignorarSaidas = true;
        DBEdit1->setFocus(Qt::OtherFocusReason);
        m_ignorarSaidas = false;
    });
}

bool TfrmLancaConta::gerarParcelas()
{
    // An empty result means success; otherwise it carries the two message lines and the field to
    // return to.
    const std::optional<FalhaConta> falha = m_lancamento.gerar(contaDigitada());
    if (falha) {
        MostrarMensagem(falha->linha1, falha->linha2);
        focarDepois(campoDe(falha->campo));
        return false;
    }
    // Stored only after success, so a refused entry does not become the next suggestion. front()
    // relies on a successful generation leaving at least one instalment.
    UltimoClienteLancado = m_lancamento.parcelas().front().CLIENTE;
    m_alterado = false;
    // Rewriting the amount in its formatted form does not mark the entry as changed, because
    // setText raises no textEdited.
    DBEdit3->setText(rel::formatarNumero(m_lancamento.total(), MascaraValor));
    atualizarGrade();
    return true;
}

void TfrmLancaConta::btGravarClick()
{
    // The method is public and can be called without the button, so it tests the state itself.
    if (!lancando())
        return;
    retirarAviso(lbStatus);
    protegido(QStringLiteral("Erro ao gravar as parcelas"), [this] {
        // What is saved is what the fields say: a change since the last generation generates again.
        if ((m_alterado || m_lancamento.parcelas().empty()) && !gerarParcelas())
            return;
        // If this throws, the lines below are skipped: the posting stays open with its fields
        // editable, and Gravar can be pressed again.
        m_lancamento.gravar();
        avisarNaBarra(lbStatus, QStringLiteral("Parcelas gravadas"));
        atualizarGrade();
        alternarBotoes(false);
        ControlarCampos(false);
        btImprimir->setEnabled(!m_lancamento.parcelas().empty());
        m_ignorarSaidas = true;
        BtNovo->setFocus(Qt::OtherFocusReason);
        m_ignorarSaidas = false;
    });
}

void TfrmLancaConta::btCancelarClick()
{
    if (!lancando())
        return;
    limparCampos();
    // The model reads this list directly, so the grid is refreshed only after it has been dropped.
    m_lancamento.cancelar();
    m_alterado = false;
    atualizarGrade();
    alternarBotoes(false);
    ControlarCampos(false);
    m_ignorarSaidas = true;
    BtNovo->setFocus(Qt::OtherFocusReason);
    m_ignorarSaidas = false;
}

void TfrmLancaConta::btFecharClick() { close(); }

void TfrmLancaConta::btImprimirClick()
{
    if (m_lancamento.parcelas().empty())
        return;
    const QModelIndex atual = DBGrid1->currentIndex();
    // After a refresh the grid may have no current cell; the first instalment then supplies the
    // document number.
    const size_t linha = atual.isValid() ? size_t(atual.row()) : 0;
    const QString documento = m_lancamento.parcelas().at(linha).NUMERODOC;
    protegido(QStringLiteral("Erro ao imprimir os carnês"), [&] { ImprimirCarne(m_conexao, m_caixa, documento); });
}

// ---- field exits ---------------------------------------------------------------------------------

void TfrmLancaConta::DBEdit1Exit()
{
    if (!lancando())
        return;
    protegido(QStringLiteral("Erro ao localizar o cliente"), [this] {
        // The code is completed before the lookup, and the field is rewritten only if that changed
        // it.
        const QString codigo = StringCollection.CompletarTexto(DBEdit1->text().trimmed(), -8, QLatin1Char('0'));
        if (codigo != DBEdit1->text())
            DBEdit1->setText(codigo);
        if (const auto nome = nomeCliente(m_conexao, codigo)) {
            DBEdit2->setText(*nome);
            return;
        }
        DBEdit2->clear();
        const EscolhaPesquisa escolha = PesquisarCliente();
        // Closing the search without a choice leaves the typed code in place with a blank name.
        if (!escolha)
            return;
        DBEdit1->setText(escolha->value(QStringLiteral("COD")).toString().trimmed());
        DBEdit2->setText(escolha->value(QStringLiteral("NOME")).toString().trimmed());
        // The chosen code came in through setText, which the textEdited connection does not see,
        // so the change is marked by hand.
        m_alterado = true;
        focarDepois(DBEdit1);
    });
}

void TfrmLancaConta::EdDataExit()
{
    if (!lancando())
        return;
    const auto data = converterData(EdData->text());
    if (!data) {
        MostrarMensagem(QStringLiteral("Data inválida"), QStringLiteral("informe uma data válida"));
        focarDepois(EdData);
        return;
    }
    // daysTo is positive for a past date: 365 days ago passes without a question, 366 days ago
    // asks, and a future date gives a negative number and passes. Any answer but yes returns to
    // the field.
    if (data->daysTo(Ambiente::hoje()) > 365
        && MostrarMensagem(QStringLiteral("A data informada é muito antiga"), QStringLiteral("Deseja continuar?"), {},
                           TipoMensagem::Pergunta, BotaoPadrao::Nao)
               != mrSim)
        focarDepois(EdData);
}

void TfrmLancaConta::DBEdit6Exit()
{
    if (!lancando())
        return;
    bool ok = false;
    const int n = DBEdit6->text().trimmed().toInt(&ok);
    // Empty text fails the conversion and gets the same message. This exit only informs and does
    // not take the focus back. The 9 in the message is plain text, so a change to MaximoParcelas
    // has to be made there as well.
    if (!ok || n < 1 || n > MaximoParcelas)
        MostrarMensagem(QStringLiteral("O Numero de parcelas deve estar"), QStringLiteral("entre 1 e 9"));
}

void TfrmLancaConta::DBEdit8Exit()
{
    // Without the m_alterado test, merely tabbing through this field would generate again and
    // replace values changed by hand in the grid.
    if (!lancando() || !m_alterado)
        return; // nothing changed since the last generation
    protegido(QStringLiteral("Erro ao gerar as parcelas"), [this] { gerarParcelas(); });
}

bool TfrmLancaConta::alterarValorParcela(int linha, const QString &texto)
{
    const auto valor = valorDigitado(texto);
    // Text that gives no value is refused before the instalments are touched. An accepted change
    // does not set m_alterado, so Gravar saves the adjusted values instead of generating new ones.
    if (valor && m_lancamento.alterarValor(linha, *valor))
        return true;
    // The refusal comes from inside the editor's commit: a message there would run its own event
    // loop while the grid still uses the editor. It is shown once the editor has closed, then the
    // grid waits on the refused row for another value.
    if (!m_avisoValorPendente) {
        // One message is enough for repeated refusals, and gravarDaGrade reads this flag to learn
        // that the commit failed.
        m_avisoValorPendente = true;
        QTimer::singleShot(0, this, [this, linha] {
            // Cleared before the message, which runs its own event loop, so that a later refusal
            // can schedule a message again.
            m_avisoValorPendente = false;
            MostrarMensagem(QStringLiteral("Valor da parcela inválido"),
                            QStringLiteral("informe um valor maior que zero que deixe ao menos"),
                            QStringLiteral("R$ 0,01 para cada uma das outras parcelas"));
            // The list may have become shorter by the time the message is closed.
            if (linha < m_modelo->rowCount()) {
                DBGrid1->setFocus(Qt::OtherFocusReason);
                DBGrid1->setCurrentIndex(m_modelo->index(linha, ColunaValor));
            }
        });
    }
    return false;
}

// ---- keys and closing ----------------------------------------------------------------------------

void TfrmLancaConta::gravarDaGrade()
{
    if (!btGravar->isEnabled())
        return;
    // A value being typed is part of what is saved: the editor commits and closes when the grid
    // takes the focus back, and a refused value (its message on the way) saves nothing.
    QWidget *foco = QApplication::focusWidget();
    // A focused widget inside the grid other than the grid itself is taken to be an open editor.
    if (foco && foco != DBGrid1 && DBGrid1->isAncestorOf(foco)) {
        DBGrid1->setFocus(Qt::OtherFocusReason);
        // setFocus delivers the editor's commit before it returns, so the flag already shows
        // whether the value was refused.
        if (m_avisoValorPendente)
            return;
    }
    btGravar->click();
}

bool TfrmLancaConta::FormKeyDown(int tecla)
{
    bool usada = false;
    // Testing the button's state gives each shortcut the same conditions as a click.
    if (tecla == Qt::Key_F2 && BtNovo->isEnabled()) {
        BtNovo->click();
        usada = true;
    }
    if (tecla == Qt::Key_Escape && btCancelar->isEnabled()) {
        btCancelar->click();
        usada = true;
    }
    if (tecla == Qt::Key_F10 && btGravar->isEnabled()) {
        btGravar->click();
        usada = true;
    }
    if (tecla == Qt::Key_Escape && btFechar->isEnabled()) {
        btFechar->click();
        usada = true;
    }
    return usada;
}

bool TfrmLancaConta::eventFilter(QObject *objeto, QEvent *evento)
{
    if (evento->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(evento);
        if (objeto == DBGrid1) {
            // F10 saves from the grid too (its own key or its open editor's).
            if (k->key() == Qt::Key_F10 && k->modifiers() == Qt::NoModifier) {
                gravarDaGrade();
                return true;
            }
            // A digit on a row's code or due date types its value: the only column that is edited.
            const QModelIndex atual = DBGrid1->currentIndex();
            if (atual.isValid() && atual.column() != ColunaValor && k->text().size() == 1 && k->text()[0].isDigit())
                DBGrid1->setCurrentIndex(m_modelo->index(atual.row(), ColunaValor));
            // Enter in the grid outside an edit goes on to Gravar. An open editor's Enter reaches
            // the grid too: its commit is already on the way, and moving the focus now would
            // commit it a second time on an editor about to close.
            if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
                if (QApplication::focusWidget() == DBGrid1)
                    btGravar->setFocus(Qt::TabFocusReason);
                return true;
            }
            // Other keys stay with the grid and do not reach FormKeyDown, so F2 there means
            // editing the cell, not Novo.
            return false;
        }
        // Combinations such as Ctrl+F10 are left alone, and a key that no enabled button uses
        // continues to the focused control.
        if (m_previsaoTeclas && k->modifiers() == Qt::NoModifier && FormKeyDown(k->key()))
            return true;
        return false;
    }
    // Leaving for Cancelar abandons the posting: no field is checked on the way out.
    if (!m_ignorarSaidas && lancando() && saiuDoCampo(evento, btCancelar)) {
        // The check runs while the focus is still moving, which is why the handlers return to a
        // field through focarDepois. The other filtered controls have no exit check.
        if (objeto == DBEdit1)
            DBEdit1Exit();
        else if (objeto == EdData)
            EdDataExit();
        else if (objeto == DBEdit6)
            DBEdit6Exit();
        else if (objeto == DBEdit8)
            DBEdit8Exit();
    }
    return QDialog::eventFilter(objeto, evento);
}

void TfrmLancaConta::keyPressEvent(QKeyEvent *e)
{
    if (m_previsaoTeclas && e->modifiers() == Qt::NoModifier && FormKeyDown(e->key()))
        return;
    // QDialog would answer Esc with reject(), closing the window without the Fechar button.
    if (e->key() == Qt::Key_Escape)
        return; // Esc only through its buttons
    QDialog::keyPressEvent(e);
}

void TfrmLancaConta::closeEvent(QCloseEvent *e)
{
    if (!btFechar->isEnabled()) {
        e->ignore(); // a posting is open: Gravar or Cancelar first
        avisarNaBarra(lbStatus, TextoFecharEditando);
        return;
    }
    QDialog::closeEvent(e);
}

void TfrmLancaConta::reject()
{
    // The same condition as in closeEvent, for a dismissal that calls reject() directly.
    if (btFechar->isEnabled())
        QDialog::reject();
    else
        avisarNaBarra(lbStatus, TextoFecharEditando);
}
