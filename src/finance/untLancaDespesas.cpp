/*
 * Takes one bill to be paid and splits it into instalments that are saved in one call. The window
 * is either idle or entering a bill, and alternarBotoes marks which through the buttons.
 * btNovoClick opens the fields, btGerarClick hands their texts to gerarContasPagar and keeps the
 * result in m_parcelas, the grid's model edits that vector in place, and btGravarClick writes it
 * and returns to idle. The watched widgets send their events through eventFilter, which handles
 * the shortcuts and checks a field as it is left; m_ignorarSaidas mutes those checks while the
 * code itself moves the focus.
 */
#include "finance/untLancaDespesas.h"

#include "masterdata/untPesForn.h"
#include "masterdata/untPesSimples.h"
#include "platform/Ambiente.h"
#include "platform/relatorio/Formato.h"
#include "shell/Controles.h"
#include "shell/untGradientGauge.h"
#include "shell/GradeSombreada.h"
#include "shell/regras/ValorDigitado.h"
#include "shell/untAppException.h"
#include "shell/untInfData.h"
#include "shell/untPesquisa.h"
#include "shell/untRotinas.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The order here is the grid's column order, and cTotal, 6, sizes the arrays below; a new column
// needs its place in Titulos, Larguras, the pixel widths in montarJanela, data and setData.
enum Coluna { cHistorico, cDocumento, cTipo, cParcela, cVencimento, cValor, cTotal };

const char *const Titulos[cTotal] = {"Histórico", "Documento", "Tipo", "Parcela", "Vencimento", "Valor"};
// Longest text each column accepts, in characters. The due date and the amount have 0 because
// setData converts them in cases of their own and does not cut them.
constexpr int Larguras[cTotal] = {40, 20, 15, 7, 0, 0};

QLineEdit *campoNome(QWidget *pai, const char *nome)
{
    QLineEdit *e = campoDeFormulario(pai, false);
    e->setObjectName(QString::fromLatin1(nome));
    return e;
}

// An empty field with a date mask still returns its slashes, so isEmpty would not tell that
// nothing was typed.
bool temDigito(const QString &texto)
{
    for (QChar c : texto)
        if (c.isDigit())
            return true;
    return false;
}

} // namespace

// The generated instalments as the grid shows them; every column editable until they are saved.
class TfrmLancaDespesas::ModeloParcelas : public QAbstractTableModel {
public:
    // Keeps no copy of the instalments: it reads and writes the window's m_parcelas directly, so
    // what btGravarClick saves is what the grid shows.
    explicit ModeloParcelas(TfrmLancaDespesas &janela) : QAbstractTableModel(&janela), m_janela(janela) {}

    int rowCount(const QModelIndex &pai = {}) const override
    {
        return pai.isValid() ? 0 : int(m_janela.m_parcelas.size());
    }
    int columnCount(const QModelIndex &pai = {}) const override { return pai.isValid() ? 0 : cTotal; }

    QVariant headerData(int secao, Qt::Orientation o, int papel) const override
    {
        if (o == Qt::Horizontal && papel == Qt::DisplayRole && secao >= 0 && secao < cTotal)
            return QString::fromUtf8(Titulos[secao]);
        return QAbstractTableModel::headerData(secao, o, papel);
    }

    QVariant data(const QModelIndex &i, int papel) const override
    {
        if (!i.isValid() || i.row() >= rowCount())
            return {};
        const ContaPagar &p = m_janela.m_parcelas[size_t(i.row())];
        if (papel == Qt::TextAlignmentRole)
            return i.column() == cValor ? QVariant(Qt::AlignRight | Qt::AlignVCenter) : QVariant();
        // Display and editing get the same formatted text, so an editor opens with what the cell
        // shows and setData converts it back.
        if (papel != Qt::DisplayRole && papel != Qt::EditRole)
            return {};
        switch (i.column()) {
        case cHistorico: return p.HISTORICO;
        case cDocumento: return p.DOCUMENTO;
        case cTipo: return p.TIPO;
        case cParcela: return p.PARCELA;
        case cVencimento: return rel::formatarData(p.VENCIMENTO);
        case cValor: return rel::formatarNumero(p.VALOR, QStringLiteral("#,##0.00"));
        }
        return {};
    }

    Qt::ItemFlags flags(const QModelIndex &i) const override
    {
        Qt::ItemFlags f = QAbstractTableModel::flags(i);
        if (m_janela.lancando())
            f |= Qt::ItemIsEditable;
        return f;
    }

    bool setData(const QModelIndex &i, const QVariant &valor, int papel) override
    {
        if (papel != Qt::EditRole || !i.isValid() || i.row() >= rowCount())
            return false;
        // A refused date or amount returns false before anything is written, so the instalment
        // keeps its former value.
        ContaPagar &p = m_janela.m_parcelas[size_t(i.row())];
        const QString texto = valor.toString();
        switch (i.column()) {
        case cVencimento: {
            const auto d = converterData(texto);
            if (!d) {
                MostrarMensagem(MensagensDespesa::DataInvalida);
                return false;
            }
            p.VENCIMENTO = *d;
            break;
        }
        case cValor: {
            const auto v = valorDaConta(texto);
            if (!v) {
                MostrarMensagem(MensagensDespesa::Atencao, MensagensDespesa::ValorZero);
                return false;
            }
            // Only this instalment changes; the amounts of the others are not adjusted.
            p.VALOR = *v;
            break;
        }
        default: {
            // Blanks at the ends go first, then the text is cut to the column's limit: in Parcela,
            // with 7, 12/345678 becomes 12/3456.
            const QString t = texto.trimmed().left(Larguras[i.column()]);
            if (i.column() == cHistorico)
                p.HISTORICO = t;
            else if (i.column() == cDocumento)
                p.DOCUMENTO = t;
            else if (i.column() == cTipo)
                p.TIPO = t;
            else
                p.PARCELA = t;
        }
        }
        emit dataChanged(i, i);
        return true;
    }

    void recarregar()
    {
        // Called after m_parcelas was emptied or replaced as a whole; the reset makes the view
        // drop its old indexes and ask for the row count again.
        beginResetModel();
        endResetModel();
    }

private:
    TfrmLancaDespesas &m_janela;
};

TfrmLancaDespesas::TfrmLancaDespesas(fb::Conexao &conexao, QWidget *parent) : QDialog(parent), m_conexao(conexao)
{
    setObjectName(QStringLiteral("frmLancaDespesas"));
    setWindowTitle(QStringLiteral("Corvantel - Lançamento de Contas a pagar"));
    montarJanela();
    voltarAoInicio();
}

TfrmLancaDespesas::~TfrmLancaDespesas()
{
    // The child widgets are destroyed after this body and may still move the focus. Muting the
    // checks and cutting the qApp connection here keeps such a change from running code on a
    // half-destroyed window.
    m_ignorarSaidas = true;
    disconnect(qApp, nullptr, this, nullptr);
}

void TfrmLancaDespesas::montarJanela()
{
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(6, 6, 6, 6);
    v->setSpacing(6);
    const QColor azul(0, 0, 255), marinho(0, 0, 128);
    v->addWidget(criarTitulo(this, QStringLiteral("Dados da conta"), azul, marinho, 22, 13));

    auto *g = new QGridLayout;
    g->setContentsMargins(8, 2, 8, 6);
    g->setHorizontalSpacing(8);
    g->setVerticalSpacing(2);
    v->addLayout(g);

    edFornecedor = campoNomeado(this, "edFornecedor", 8);
    edNomeFornecedor = campoNome(this, "edNomeFornecedor");
    edTipo = campoNomeado(this, "edTipo", 8);
    edNomeTipo = campoNome(this, "edNomeTipo");
    edCCusto = campoNomeado(this, "edCCusto", 8);
    edNomeCCusto = campoNome(this, "edNomeCCusto");
    edCSaldo = campoNomeado(this, "edCSaldo", 8);
    edNomeCSaldo = campoNome(this, "edNomeCSaldo");
    for (QLineEdit *e : {edFornecedor, edTipo, edCCusto, edCSaldo})
        e->setMaximumWidth(90);
    cbTipoDoc = new QComboBox(this);
    cbTipoDoc->setObjectName(QStringLiteral("cbTipoDoc"));
    cbTipoDoc->addItems(tiposDocumento());
    edHistorico = campoNomeado(this, "edHistorico", 30);
    digitarMaiusculas(edHistorico);
    // Lets through an empty text, a minus sign and up to four digits, so -5 can be typed;
    // sairParcelas and sairPeriodo are what turn away anything below 1.
    const auto *inteiro = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("^-?\\d{0,4}$")), this);
    edParcelas = campoNomeado(this, "edParcelas");
    edParcelas->setValidator(inteiro);
    edPeriodo = campoNomeado(this, "edPeriodo");
    edPeriodo->setValidator(inteiro);
    edValor = campoNomeado(this, "edValor", 18);
    dinheiroAoSair(edValor);
    edValor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    edValor->setMaximumWidth(130);
    edParcelas->setMaximumWidth(70);
    edPeriodo->setMaximumWidth(70);
    edEmissao = campoNomeado(this, "edEmissao");
    edVencimento = campoNomeado(this, "edVencimento");
    for (QLineEdit *e : {edEmissao, edVencimento}) {
        e->setInputMask(QStringLiteral("99/99/9999"));
        e->setMaximumWidth(100);
    }
    ckManterDia = new QCheckBox(QStringLiteral("Manter dia do mês"), this);
    ckManterDia->setObjectName(QStringLiteral("ckManterDia"));
    btGerar = botaoNomeado(this, QStringLiteral("Ge&rar"), "btGerar");

    auto rotulo = [this, g](int linha, int coluna, const QString &texto, QWidget *w, int vao = 1) {
        if (!texto.isEmpty())
            g->addWidget(new QLabel(texto, this), linha * 2, coluna, 1, vao);
        g->addWidget(w, linha * 2 + 1, coluna, 1, vao);
    };
    rotulo(0, 0, QStringLiteral("Fornecedor:"), edFornecedor);
    rotulo(0, 1, QString(), edNomeFornecedor, 3);
    rotulo(1, 0, QStringLiteral("Tipo de conta:"), edTipo);
    rotulo(1, 1, QString(), edNomeTipo, 3);
    rotulo(2, 0, QStringLiteral("Centro de Custo:"), edCCusto);
    rotulo(2, 1, QString(), edNomeCCusto, 3);
    rotulo(3, 0, QStringLiteral("Centro de Saldo:"), edCSaldo);
    rotulo(3, 1, QString(), edNomeCSaldo, 3);
    rotulo(4, 0, QStringLiteral("Tipo de Doc.:"), cbTipoDoc);
    rotulo(4, 1, QStringLiteral("Histórico:"), edHistorico, 3);
    rotulo(5, 0, QStringLiteral("Emissão"), edEmissao);
    rotulo(5, 1, QStringLiteral("Valor"), edValor);
    rotulo(5, 2, QStringLiteral("Parcelas"), edParcelas);
    rotulo(5, 3, QStringLiteral("Periodo"), edPeriodo);
    rotulo(6, 0, QStringLiteral("1° Vencimento"), edVencimento);
    rotulo(6, 1, QString(), ckManterDia, 2);
    rotulo(6, 3, QString(), btGerar);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(2, 1);
    g->setColumnStretch(3, 1);

    v->addWidget(criarTitulo(this, QStringLiteral("Parcelas"), azul, marinho, 22, 13));
    grdParcelas = new QTableView(this);
    grdParcelas->setObjectName(QStringLiteral("grdParcelas"));
    m_modelo = new ModeloParcelas(*this);
    grdParcelas->setModel(m_modelo);
    grdParcelas->setSelectionMode(QAbstractItemView::SingleSelection);
    grdParcelas->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked
                                 | QAbstractItemView::EditKeyPressed);
    grdParcelas->verticalHeader()->setDefaultSectionSize(22);
    grdParcelas->verticalHeader()->setFixedWidth(14);
    grdParcelas->horizontalHeader()->setStretchLastSection(true);
    const int larguras[cTotal] = {200, 120, 100, 70, 90, 90};
    for (int c = 0; c < cTotal; ++c)
        grdParcelas->setColumnWidth(c, larguras[c]);
    sombrearLinhas(grdParcelas, CorCreme);
    v->addWidget(grdParcelas, 1);

    auto *botoes = new QHBoxLayout;
    btNovo = botaoNomeado(this, QStringLiteral("&Novo [F2]"), "btNovo");
    btGravar = botaoNomeado(this, QStringLiteral("&Gravar [F10]"), "btGravar");
    btCancelar = botaoNomeado(this, QStringLiteral("&Cancelar [ESC]"), "btCancelar");
    btFechar = botaoNomeado(this, QStringLiteral("&Fechar [ESC]"), "btFechar");
    for (QPushButton *b : {btNovo, btGravar, btCancelar, btFechar}) {
        b->setMinimumHeight(30);
        botoes->addWidget(b);
    }
    v->addLayout(botoes);
    lbStatus = barraDeStatus(this, v);

    connect(btNovo, &QPushButton::clicked, this, &TfrmLancaDespesas::btNovoClick);
    connect(btGerar, &QPushButton::clicked, this, &TfrmLancaDespesas::btGerarClick);
    connect(btGravar, &QPushButton::clicked, this, &TfrmLancaDespesas::btGravarClick);
    connect(btCancelar, &QPushButton::clicked, this, &TfrmLancaDespesas::btCancelarClick);
    connect(btFechar, &QPushButton::clicked, this, &TfrmLancaDespesas::btFecharClick);
    // Ticking the box puts the period at 30; unticking leaves whatever is there.
    connect(ckManterDia, &QCheckBox::toggled, this, [this](bool marcado) {
        if (marcado)
            edPeriodo->setText(QStringLiteral("30"));
    });
    for (QLineEdit *e : {edFornecedor, edTipo, edCCusto, edCSaldo}) {
        QLineEdit *nome = e == edFornecedor ? edNomeFornecedor
                          : e == edTipo     ? edNomeTipo
                          : e == edCCusto   ? edNomeCCusto
                                            : edNomeCSaldo;
        // textEdited fires for typing but not for setText, so the name goes as soon as the user
        // changes the code, while the one that sairCodigo fills in stays.
        connect(e, &QLineEdit::textEdited, nome, &QLineEdit::clear);
    }

    const QList<QWidget *> ordem{edFornecedor, edTipo,   edCCusto,     edCSaldo,    cbTipoDoc, edHistorico,
                                 edEmissao,    edValor,  edParcelas,   edPeriodo,   edVencimento, ckManterDia,
                                 btGerar,      grdParcelas, btNovo,    btGravar,    btCancelar, btFechar};
    // Creation order would put the instalment count and the period ahead of the amount and the
    // issue date; Tab follows the form's layout instead.
    for (int i = 1; i < ordem.size(); ++i)
        setTabOrder(ordem[i - 1], ordem[i]);

    for (QWidget *w : std::initializer_list<QWidget *>{edFornecedor, edTipo, edCCusto, edCSaldo, cbTipoDoc,
                                                        edHistorico, edParcelas, edPeriodo, edValor, edEmissao,
                                                        edVencimento})
        corAoFocar(w, Cores::VerdeClaro, Cores::infoTip());
    enterAvanca(this);
    // Watching each widget lets the window see F2, F10 and Esc before the focused widget uses
    // them, and see the focus leave a field.
    for (QWidget *w : std::initializer_list<QWidget *>{edFornecedor, edTipo, edCCusto, edCSaldo, cbTipoDoc,
                                                        edHistorico, edParcelas, edPeriodo, edValor, edEmissao,
                                                        edVencimento, ckManterDia, btGerar, btNovo, btGravar,
                                                        btCancelar, btFechar, grdParcelas})
        w->installEventFilter(this);

    // In the grid its own keys rule (an open editor takes Enter and Esc); leaving gives them back.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *agora) {
        // An open cell editor is a child of the grid, hence the ancestor test. The flag is false
        // while the focus is in there, and the shortcuts outside the grid's own branch of
        // eventFilter are then held back.
        m_previsaoTeclas = !(agora && (agora == grdParcelas || grdParcelas->isAncestorOf(agora)));
    });
    resize(720, 600);
}

// ---- state ---------------------------------------------------------------------------------------

DespesaDigitada TfrmLancaDespesas::despesaDigitada() const
{
    // The texts go over as typed, without conversion; gerarContasPagar judges them and names the
    // field at fault.
    DespesaDigitada d;
    d.FORNECEDOR = edFornecedor->text();
    d.TIPO = edTipo->text();
    d.CCUSTO = edCCusto->text();
    d.CSALDO = edCSaldo->text();
    d.TIPODOC = cbTipoDoc->currentText();
    d.HISTORICO = edHistorico->text();
    d.NPARCELAS = edParcelas->text();
    d.PERIODO = edPeriodo->text();
    d.VALOR = edValor->text();
    d.emissao = edEmissao->text();
    d.vencimento = edVencimento->text();
    d.manterDia = ckManterDia->isChecked();
    return d;
}

void TfrmLancaDespesas::alternarBotoes(bool lancando)
{
    // Novo and Fechar are enabled when idle, Gravar and Cancelar while entering. closeEvent,
    // reject and FormKeyDown read the state from these buttons, so switching one of them elsewhere
    // would change what those methods allow.
    btNovo->setEnabled(!lancando);
    btFechar->setEnabled(!lancando);
    btGravar->setEnabled(lancando);
    btCancelar->setEnabled(lancando);
}

void TfrmLancaDespesas::ControlarCampos(bool editaveis)
{
    // Read-only text fields can still be focused and copied from; the combo and the check box have
    // no such mode and are disabled.
    for (QLineEdit *e : {edFornecedor, edTipo, edCCusto, edCSaldo, edHistorico, edParcelas, edPeriodo, edValor,
                         edEmissao, edVencimento})
        e->setReadOnly(!editaveis);
    cbTipoDoc->setEnabled(editaveis);
    ckManterDia->setEnabled(editaveis);
}

void TfrmLancaDespesas::limparCampos()
{
    for (QLineEdit *e : {edFornecedor, edNomeFornecedor, edTipo, edNomeTipo, edCCusto, edNomeCCusto, edCSaldo,
                         edNomeCSaldo, edHistorico, edParcelas, edPeriodo, edValor, edEmissao, edVencimento})
        e->clear();
    cbTipoDoc->setCurrentIndex(0);
    ckManterDia->setChecked(false);
}

// Idle state, reached from the constructor, after saving and after cancelling. The dates and the
// instalments are emptied, but the other fields keep their texts, read-only, until btNovoClick
// clears them.
void TfrmLancaDespesas::voltarAoInicio()
{
    m_parcelas.clear();
    m_modelo->recarregar();
    // Disabling the focused button and setting the focus both make some widget lose it; the checks
    // stay muted until that is over.
    m_ignorarSaidas = true;
    alternarBotoes(false);
    btGerar->setEnabled(false);
    ControlarCampos(false);
    edEmissao->clear();
    edVencimento->clear();
    edFornecedor->setFocus(Qt::OtherFocusReason);
    m_ignorarSaidas = false;
}

void TfrmLancaDespesas::focarDepois(QWidget *campo)
{
    // Waits for the event loop, because a focus set while Qt is still moving it away from the
    // field could be undone by that move. With campo as context the call is dropped if the widget
    // is gone.
    QTimer::singleShot(0, campo, [this, campo] {
        // Otherwise the field that received the focus in the meantime would be checked on losing
        // it and could raise a second message.
        m_ignorarSaidas = true;
        campo->setFocus(Qt::OtherFocusReason);
        m_ignorarSaidas = false;
        if (auto *e = qobject_cast<QLineEdit *>(campo))
            e->selectAll();
    });
}

QWidget *TfrmLancaDespesas::campoDe(CampoDespesa campo) const
{
    switch (campo) {
    case CampoDespesa::Emissao: return edEmissao;
    case CampoDespesa::Vencimento: return edVencimento;
    case CampoDespesa::Parcelas: return edParcelas;
    case CampoDespesa::Periodo: return edPeriodo;
    case CampoDespesa::Valor: return edValor;
    case CampoDespesa::Grade: return grdParcelas;
    }
    // Any other value of CampoDespesa leads to the first field.
    return edFornecedor;
}

void TfrmLancaDespesas::atencao(QWidget *campo, const QString &texto)
{
    MostrarMensagem(MensagensDespesa::Atencao, texto);
    focarDepois(campo);
}

// ---- buttons -------------------------------------------------------------------------------------

void TfrmLancaDespesas::btNovoClick()
{
    if (!btNovo->isEnabled())
        return;
    m_parcelas.clear();
    m_modelo->recarregar();
    limparCampos();
    alternarBotoes(true);
    ControlarCampos(true);
    // Defaults go in after limparCampos, which would wipe them: one instalment, 30 days, issued
    // today. The first due date stays blank until it is typed or sairEmissao works it out.
    edParcelas->setText(QStringLiteral("1"));
    edPeriodo->setText(QStringLiteral("30"));
    edEmissao->setText(Ambiente::hoje().toString(QStringLiteral("dd/MM/yyyy")));
    btGerar->setEnabled(true);
    m_ignorarSaidas = true;
    edFornecedor->setFocus(Qt::OtherFocusReason);
    m_ignorarSaidas = false;
}

void TfrmLancaDespesas::btGerarClick()
{
    if (!btGerar->isEnabled() || !lancando())
        return;
    auto r = gerarContasPagar(despesaDigitada());
    // On a failure the instalments and the button stay as they were, so the user can correct the
    // field shown and generate again. The atencao flag only picks the kind of message.
    if (auto *f = std::get_if<FalhaDespesa>(&r)) {
        if (f->atencao)
            MostrarAtencao(f->linha1);
        else
            MostrarMensagem(f->linha1, f->linha2);
        focarDepois(campoDe(f->campo));
        return;
    }
    m_parcelas = std::move(std::get<std::vector<ContaPagar>>(r));
    m_modelo->recarregar();
    // One generation per bill: the button comes back only with the next btNovoClick, so edits made
    // in the grid cannot be overwritten by a second run.
    btGerar->setEnabled(false);
    grdParcelas->setCurrentIndex(m_modelo->index(0, cHistorico));
    focarDepois(grdParcelas);
}

void TfrmLancaDespesas::btGravarClick()
{
    if (!lancando())
        return;
    if (MostrarMensagem(QStringLiteral("Confirma esses lançamentos?"), {}, {}, TipoMensagem::Pergunta,
                        BotaoPadrao::Sim)
        != mrSim)
        return;
    retirarAviso(lbStatus);
    // An edit still open in the grid counts.
    if (QWidget *editor = QApplication::focusWidget(); editor && grdParcelas->isAncestorOf(editor))
        grdParcelas->setFocus(Qt::OtherFocusReason);
    // Taken after the open edit has been closed and before voltarAoInicio empties the vector,
    // because it also decides on the notice at the end. With no instalments nothing is written and
    // no notice appears.
    const bool haParcelas = !m_parcelas.empty();
    try {
        if (haParcelas)
            gravarContasPagar(m_conexao, m_parcelas);
    } catch (const std::exception &e) {
        avisarErro(MensagensDespesa::ErroParcelas, e);
        // The bill stays on screen, still being entered, so saving can be tried again.
        return;
    }
    voltarAoInicio();
    if (haParcelas)
        avisarNaBarra(lbStatus, QStringLiteral("Contas a pagar gravadas"));
}

void TfrmLancaDespesas::btCancelarClick()
{
    if (!lancando())
        return;
    if (MostrarMensagem(QStringLiteral("Cancelar lançamento?"), {}, {}, TipoMensagem::Pergunta, BotaoPadrao::Sim)
        != mrSim)
        return;
    voltarAoInicio();
}

void TfrmLancaDespesas::btFecharClick() { close(); }

// ---- field exits ---------------------------------------------------------------------------------

void TfrmLancaDespesas::sairCodigo(QLineEdit *campo)
{
    if (!lancando() || campo->text().trimmed().isEmpty())
        return;
    // Starts with the supplier's settings; the branches below change them for the other three
    // fields. The supplier's pick list carries the name in NOME, the simple lists in DESCRICAO.
    RegistroCodigo registro = RegistroCodigo::Fornecedor;
    QLineEdit *nome = edNomeFornecedor;
    QString colunaNome = QStringLiteral("DESCRICAO");
    if (campo == edTipo) {
        registro = RegistroCodigo::TipoDespesa;
        nome = edNomeTipo;
    } else if (campo == edCCusto) {
        registro = RegistroCodigo::CentroCusto;
        nome = edNomeCCusto;
    } else if (campo == edCSaldo) {
        registro = RegistroCodigo::CentroSaldo;
        nome = edNomeCSaldo;
    } else {
        colunaNome = QStringLiteral("NOME");
    }
    try {
        const QString codigo = codigoOitoDigitos(campo->text().trimmed());
        campo->setText(codigo);
        if (const auto achado = nomeDoCodigo(m_conexao, registro, codigo)) {
            nome->setText(*achado);
            return;
        }
        // An unknown code opens the pick list of its own register. If nothing is picked the typed
        // code stays with an empty name beside it, and the user may go on.
        nome->clear();
        EscolhaPesquisa escolha;
        switch (registro) {
        case RegistroCodigo::Fornecedor: escolha = PesquisarFornecedor(); break;
        case RegistroCodigo::TipoDespesa: escolha = PesquisarSimples(CadastroSimples::TipoDespesa); break;
        case RegistroCodigo::CentroCusto: escolha = PesquisarSimples(CadastroSimples::CentroCustos); break;
        case RegistroCodigo::CentroSaldo: escolha = PesquisarSimples(CadastroSimples::CentroSaldos); break;
        }
        if (!escolha)
            return; // the typed code stays
        campo->setText(escolha->value(QStringLiteral("COD")).toString().trimmed());
        nome->setText(escolha->value(colunaNome).toString().trimmed());
        focarDepois(campo);
    } catch (const std::exception &e) {
        avisarErro(QStringLiteral("Erro ao localizar o código"), e);
    }
}

void TfrmLancaDespesas::sairParcelas()
{
    bool ok = false;
    // toInt sets ok before the right side of the "or" reads it. Empty text, a lone minus, 0 and
    // negative numbers are all refused.
    if (lancando() && (edParcelas->text().trimmed().toInt(&ok) < 1 || !ok))
        atencao(edParcelas, MensagensDespesa::ParcelasZero);
}

void TfrmLancaDespesas::sairPeriodo()
{
    bool ok = false;
    if (lancando() && (edPeriodo->text().trimmed().toInt(&ok) < 1 || !ok))
        atencao(edPeriodo, MensagensDespesa::PeriodoZero);
}

void TfrmLancaDespesas::sairValor()
{
    if (!lancando())
        return;
    // valorDaConta gives no value for an amount it does not accept, the same test the grid applies
    // to an edited instalment.
    if (!valorDaConta(edValor->text()))
        atencao(edValor, MensagensDespesa::ValorZero);
}

void TfrmLancaDespesas::sairEmissao()
{
    // A date not yet typed passes here and is not reported on leaving the field.
    if (!lancando() || !temDigito(edEmissao->text()))
        return;
    const auto data = converterData(edEmissao->text());
    if (!data) {
        MostrarMensagem(MensagensDespesa::DataInvalida);
        focarDepois(edEmissao);
        return;
    }
    bool ok = false;
    const int periodo = edPeriodo->text().trimmed().toInt(&ok);
    // With a positive period, a valid issue date rewrites the first due date, even one typed by
    // hand: 10/03 plus 30 days gives 09/04.
    if (ok && periodo > 0)
        edVencimento->setText(data->addDays(periodo).toString(QStringLiteral("dd/MM/yyyy")));
}

void TfrmLancaDespesas::sairVencimento()
{
    if (!lancando() || !temDigito(edVencimento->text()))
        return;
    if (!converterData(edVencimento->text())) {
        MostrarMensagem(MensagensDespesa::DataInvalida);
        focarDepois(edVencimento);
    }
}

// ---- keys and closing ----------------------------------------------------------------------------

bool TfrmLancaDespesas::FormKeyDown(int tecla)
{
    // Returns true when the key was used up, so the callers stop passing it on. Going through
    // click() keeps to the same slots as the mouse.
    if (tecla == Qt::Key_F2 && btNovo->isEnabled()) {
        btNovo->click();
        return true;
    }
    if (tecla == Qt::Key_F10 && btGravar->isEnabled()) {
        btGravar->click();
        return true;
    }
    // Esc closes when idle and cancels while entering. It counts as used even if neither button is
    // enabled, so it does not go on to QDialog, which would reject the window.
    if (tecla == Qt::Key_Escape) {
        if (btFechar->isEnabled())
            btFechar->click();
        else if (btCancelar->isEnabled())
            btCancelar->click();
        return true;
    }
    return false;
}

bool TfrmLancaDespesas::eventFilter(QObject *objeto, QEvent *evento)
{
    if (evento->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(evento);
        if (objeto == grdParcelas) {
            // Enter outside an open edit goes on to Gravar; F10 saves from the grid too.
            if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
                btGravar->setFocus(Qt::TabFocusReason);
                return true;
            }
            if ((k->key() == Qt::Key_F10 || k->key() == Qt::Key_Escape) && k->modifiers() == Qt::NoModifier)
                return FormKeyDown(k->key());
            // Other keys, F2 among them, stay with the grid, where typing opens a cell.
            return false;
        }
        if (m_previsaoTeclas && k->modifiers() == Qt::NoModifier && FormKeyDown(k->key()))
            return true;
        return false;
    }
    // Leaving for Cancelar abandons the bill: no field is checked on the way out.
    if (!m_ignorarSaidas && lancando() && saiuDoCampo(evento, btCancelar)) {
        if (objeto == edFornecedor || objeto == edTipo || objeto == edCCusto || objeto == edCSaldo)
            sairCodigo(static_cast<QLineEdit *>(objeto));
        else if (objeto == edParcelas)
            sairParcelas();
        else if (objeto == edPeriodo)
            sairPeriodo();
        else if (objeto == edValor)
            sairValor();
        else if (objeto == edEmissao)
            sairEmissao();
        else if (objeto == edVencimento)
            sairVencimento();
    }
    return QDialog::eventFilter(objeto, evento);
}

void TfrmLancaDespesas::keyPressEvent(QKeyEvent *e)
{
    if (m_previsaoTeclas && e->modifiers() == Qt::NoModifier && FormKeyDown(e->key()))
        return;
    // Esc is swallowed even when the shortcuts are held back, as QDialog would otherwise reject
    // the window on it.
    if (e->key() == Qt::Key_Escape)
        return;
    QDialog::keyPressEvent(e);
}

void TfrmLancaDespesas::closeEvent(QCloseEvent *e)
{
    // alternarBotoes disables Fechar while a bill is being entered, so this also stops the title
    // bar's close button.
    if (!btFechar->isEnabled()) {
        e->ignore(); // a bill is being entered: Gravar or Cancelar first
        avisarNaBarra(lbStatus, TextoFecharEditando);
        return;
    }
    QDialog::closeEvent(e);
}

void TfrmLancaDespesas::reject()
{
    // QDialog::reject hides the window without passing through closeEvent, so the same condition
    // is needed here.
    if (btFechar->isEnabled())
        QDialog::reject();
    else
        avisarNaBarra(lbStatus, TextoFecharEditando);
}
