/*
 * Lets the user edit one cash box's row of TBOPCOES and the general row of TBOPCOESGERAIS, and
 * saves both together. abrirConfiguracoes names the cash box and shows TfrmConfig, whose
 * constructor builds the tabs, reads both rows into m_opcoes and fills the controls. A bound
 * control is a Ligacao: a key such as CAIXA.LOJA, a function that shows a value and one that reads
 * it back. Gravar checks the sale taxation, collects those values over a copy of m_opcoes, adds
 * the colours and writes the copy. The tabs must exist before limitarAsColunas and carregar run,
 * as both walk m_ligacoes.
 */
#include "shell/untConfig.h"

#include "platform/Decimal.h"
#include "platform/FormatoBR.h"
#include "shell/Controles.h"
#include "shell/regras/LargurasColunas.h"
#include "shell/regras/ValorDigitado.h"
#include "shell/untAppException.h"
#include "shell/untDados.h"
#include "shell/untGradientGauge.h"
#include "shell/untMenu.h"
#include "shell/untPesCFOP.h"
#include "shell/untPesCST.h"
#include "shell/untPesCidades.h"
#include "shell/untRotinas.h"
#include "shell/untSelecionarCor.h"
#include "shell/regras/untStringCollection.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

// --- The option rows ---------------------------------------------------------------------------

const QStringList &colunasEditadasCaixa()
{
    // This list drives both the SELECT and the UPDATE of TBOPCOES, so a control bound to a CAIXA.
    // key needs its column here: one left out would load as null and its value would be dropped at
    // saving, since ligarColunas walks this list and not the hash. A name the table does not have
    // makes the whole statement fail. CAIXA stays out because it selects the row.
    static const QStringList c = {
        "LOJA", "CAB1", "CAB2", "CAB3", "CAB4", "RDP1", "RDP2", "RDP3", "RDP4",
        "LEITORFIXO", "PORTALIETOR", "BALANCA", "MODELO", "PORTA", "PESAR_AUTOMATICO", "SIMILTANEA",
        "IMPGRAFICA", "IMPRIMEVENDA", "LINHAS", "FLUTUANTE", "FOLHA", "NAOFISCAL", "MODO_CARACTER",
        "LOCAL_CARACTER", "PORTANAOFISCAL", "ZEBRADO", "LERORC_CONF_QTD", "CLIENTE_AVULSO_ORCAMENTO",
        "EXCUIR_ORCAMENTO", "PADRAO_ORCAMENTO", "TRUCAR", "ORCAMENTO", "EXCLUIRITEN", "PERGUNTARECIBO",
        "MODELO_COD_BARRAS", "PORTA_IMP_BARRAS", "TEMPERATURA", "COR_LISTAITENS", "EMAIL_RECIBO", "SALVAR_RECIBO",
    };
    return c;
}

const QStringList &colunasEditadasGerais()
{
    // The same contract for TBOPCOESGERAIS. The four COR_ columns, IBGECIDADE and IBGEUF have no
    // bound control, yet must be listed to be read and written back: the colours come from m_cores
    // and the two codes from PesquisarCidadePadrao. ID stays out because it selects the row.
    static const QStringList c = {
        "DESCONTOMAXIMO", "INDPT", "PERIODOPARCELA", "VINCULADO", "COPIAS_VINCULADO", "USADESCABREV", "RESMO",
        "MSG_TROCO", "COMISSAO", "COMISSAOAVISTA", "COMISSAOAPRAZO", "JUROSDIARIO", "DESLIGAR", "MENSGAEM",
        "PATBIN", "PARCELAUNICA", "TIPOETIQUETA", "ADIANTAMENTO", "PARCELAMENTO_CARNE", "EXTRATOCUPON",
        "ALTERAR_VAL_LIQUIDO", "USAR_COD_VENDA", "SENHA_DISP_JUROS", "JUROS_NA_COBRANCA", "VISUALIZARIMPRESAO",
        "PARCELAMENTO", "APELIDO_COMP_VENDA", "TIPO_ETQ", "DIASCOBRANCA", "COR_ATRASADO", "COR_ATRASADO_S",
        "COR_NEGATIVADO", "COR_NEGATIVADO_S", "SUGERIR_DESCONTO", "DESC_MAX_SUG", "PADRAO_CIDADE", "PADRAO_UF",
        "PADRAO_CEP", "IBGECIDADE", "IBGEUF", "PADRAO_EE", "REC_MAIL_SMTP", "REC_MAIL_PORTA", "REC_MAIL_USER",
        "REC_MAIL_PASS", "REC_MAIL_SSL", "REC_MAIL_ASSUNTO", "REC_MAIL_MENSAGEM", "EMAIL_RECIBO", "SALVAR_RECIBO",
        "REC_PASTA_PATH", "CFOP_VENDA", "CSOSN_VENDA", "CST_PIS_VENDA", "CST_COFINS_VENDA", "FORCAR_CFOP",
        "CFOP_EEN", "CFOP_EFN", "CFOP_EEST", "CFOP_EFST",
    };
    return c;
}

namespace {

// The prefix tells the two tables apart, which matters because EMAIL_RECIBO and SALVAR_RECIBO are
// in both lists. CAIXA.LOJA loses 6 characters and becomes LOJA; GERAIS.INDPT loses 7 and becomes
// INDPT.
const QString kCaixa = QStringLiteral("CAIXA.");
const QString kGerais = QStringLiteral("GERAIS.");

// Needs the command to stand on a row. A null column is kept as an invalid QVariant, so it stays
// distinct from zero and from an empty text, and the controls can test it with isNull().
QVariantHash lerColunas(fb::Comando &c, const QStringList &colunas)
{
    QVariantHash linha;
    for (const QString &coluna : colunas) {
        fb::Campo campo = c.campo(coluna);
        linha.insert(coluna, campo.nulo() ? QVariant() : campo.variante());
    }
    return linha;
}

// Builds the SET part with one named parameter per column: LOJA and CAB1 give "LOJA = :LOJA, CAB1
// = :CAB1". The names go straight into the SQL text, so they must come from the fixed column
// lists; the values travel as parameters. An empty list would leave SET with nothing after it.
QString atribuicoes(const QStringList &colunas)
{
    QStringList partes;
    for (const QString &c : colunas)
        partes << c + QStringLiteral(" = :") + c;
    return partes.join(QStringLiteral(", "));
}

// Gives values to the parameters that atribuicoes() named, so both must receive the same list. A
// column absent from the hash is not skipped: it is bound to an invalid QVariant.
void ligarColunas(fb::Comando &c, const QStringList &colunas, const QVariantHash &valores)
{
    for (const QString &coluna : colunas)
        c.definir(coluna, valores.value(coluna));
}

} // namespace

// Reads both rows in one transaction. A missing row is no error here: temCaixa or idGerais keeps
// its initial state, the matching hash stays empty and the controls load nulls. It is
// gravarOpcoesSistema that refuses to save in that case.
OpcoesSistema lerOpcoesSistema(fb::Conexao &conexao, const QString &caixa)
{
    OpcoesSistema o;
    o.caixa = caixa;
    fb::Transacao t(conexao, fb::OpcoesTransacao::leitura());
    {
        // FISCAL is read beside the edited columns but is not one of them, so the UPDATE leaves it
        // alone.
        fb::Comando c(t, QStringLiteral("SELECT FISCAL, %1 FROM TBOPCOES WHERE CAIXA = :CAIXA")
                             .arg(colunasEditadasCaixa().join(QStringLiteral(", "))));
        c.definir(QStringLiteral("CAIXA"), caixa);
        if (c.executarUmaLinha()) {
            o.temCaixa = true;
            o.opcoesCaixa = lerColunas(c, colunasEditadasCaixa());
            o.impressoraFiscal = c.campo(QStringLiteral("FISCAL")).texto() == QLatin1String("S");
        }
        c.fecharCursor();
    }
    {
        // Should the table hold several rows, the lowest ID wins. The ID is kept so that saving
        // updates the very row that was read.
        fb::Comando c(t, QStringLiteral("SELECT FIRST 1 ID, %1 FROM TBOPCOESGERAIS ORDER BY ID")
                             .arg(colunasEditadasGerais().join(QStringLiteral(", "))));
        if (c.executarUmaLinha()) {
            o.idGerais = c.campo(QStringLiteral("ID")).inteiro();
            o.opcoesGerais = lerColunas(c, colunasEditadasGerais());
        }
        c.fecharCursor();
    }
    t.commit();
    return o;
}

// Both updates share one transaction and commit() comes last, so a failure in either one leaves by
// exception before anything is committed. Gravar catches it and turns it into a message.
void gravarOpcoesSistema(fb::Conexao &conexao, const OpcoesSistema &opcoes)
{
    // Checked before the transaction opens; it also guards the dereference of idGerais in the
    // second UPDATE.
    if (!opcoes.idGerais)
        throw fb::Erro(QStringLiteral("Não foi possível localizar as opções gerais (TBOPCOESGERAIS)."));
    fb::Transacao t(conexao);
    {
        fb::Comando c(t, QStringLiteral("UPDATE TBOPCOES SET %1 WHERE CAIXA = :CAIXA")
                             .arg(atribuicoes(colunasEditadasCaixa())));
        ligarColunas(c, colunasEditadasCaixa(), opcoes.opcoesCaixa);
        // Bound apart from the list. As CAIXA is not an edited column, this parameter cannot clash
        // with one of the SET part.
        c.definir(QStringLiteral("CAIXA"), opcoes.caixa);
        c.executar();
        // An UPDATE that matches no row is not a database error, so only the count reveals a cash
        // box without a row in TBOPCOES. Without this test the general options would be saved and
        // those of the cash box lost in silence.
        if (c.linhasAfetadas() != 1)
            throw fb::Erro(QStringLiteral("Não foi possível localizar as opções do caixa %1 (TBOPCOES).")
                               .arg(opcoes.caixa));
    }
    {
        fb::Comando c(t, QStringLiteral("UPDATE TBOPCOESGERAIS SET %1 WHERE ID = :ID")
                             .arg(atribuicoes(colunasEditadasGerais())));
        ligarColunas(c, colunasEditadasGerais(), opcoes.opcoesGerais);
        c.definir(QStringLiteral("ID"), static_cast<long long>(*opcoes.idGerais));
        c.executar();
        if (c.linhasAfetadas() != 1)
            throw fb::Erro(QStringLiteral("Não foi possível localizar as opções gerais (TBOPCOESGERAIS)."));
    }
    t.commit();
}

// Returns the first rule broken, as two message lines, or nullopt when the pair is accepted. The
// order counts: each code is first checked alone, so the last two tests judge only how known codes
// combine. 0102 with 5102 passes; 0102 with 5405 gets through the first two tests and fails the
// third; 0500 with 5101 fails the fourth. An empty code fails its own test.
std::optional<FalhaTributacao> CriticarTributacao(const QString &csosnDigitado, const QString &cfopDigitado)
{
    const QString csosn = csosnDigitado.trimmed();
    const QString cfop = cfopDigitado.trimmed();
    // Compares whole codes exactly: 102 does not count as 0102.
    const auto em = [](const QString &v, std::initializer_list<const char *> lista) {
        for (const char *x : lista) {
            if (v == QLatin1String(x))
                return true;
        }
        return false;
    };
    if (!em(csosn, {"0101", "0102", "0500"}))
        return FalhaTributacao{QStringLiteral("Defina um CSOSN válido para simples nacional"),
                               QStringLiteral("Use 0102 para mercadorias tributadas ou 0500 para mercadorias sujeitas "
                                              "ao regime de substituição tributária")};
    if (!em(cfop, {"5101", "5102", "5405"}))
        return FalhaTributacao{QStringLiteral("Defina um CFOP válido para simples nacional"),
                               QStringLiteral("Use 5102 para mercadorias tributadas ou 5405 para mercadorias sujeitas "
                                              "ao regime de substituição tributária")};
    if (em(csosn, {"0102", "0101"}) && !em(cfop, {"5102", "5101", "5103"}))
        return FalhaTributacao{QStringLiteral("Combinaçãod de CSOSN e CFOP inválida, para simples nacional"),
                               QStringLiteral("Use 0102 e 5102")};
    if (csosn == QLatin1String("0500") && !em(cfop, {"5405", "5403"}))
        return FalhaTributacao{QStringLiteral("Combinaçãod de CSOSN e CFOP inválida para simples nacional"),
                               QStringLiteral("Use 0500 e 5405")};
    return std::nullopt;
}

// Keeps the low 32 bits of the stored number and reads them as unsigned, giving 0 to 4294967295. A
// colour whose top bit is set is stored as a negative integer: -2147483633 comes back as
// 2147483663, while 255 stays 255. Null or text that is no number gives padrao.
qint64 corDaColuna(const QVariant &valor, qint64 padrao)
{
    bool ok = false;
    const qint64 v = valor.toLongLong(&ok);
    if (valor.isNull() || !ok)
        return padrao;
    return static_cast<qint64>(static_cast<quint32>(v));
}

// The inverse of corDaColuna: the bits stay and only the sign reading changes. 2147483663 does not
// fit a signed 32-bit integer, so it goes back to -2147483633.
QVariant corParaColuna(qint64 cor)
{
    return QVariant(static_cast<int>(static_cast<qint32>(static_cast<quint32>(cor))));
}

// --- The window --------------------------------------------------------------------------------

namespace {

// These three arrays run in parallel and share their index, 0 to 3, with m_cores and m_amostras.
// Changing the order in one of them alone would show or save a colour under another column.
const char *const kColunasCores[4] = {"COR_ATRASADO", "COR_ATRASADO_S", "COR_NEGATIVADO", "COR_NEGATIVADO_S"};
const char *const kAmostras[4] = {"ATRASADA", "ATRASADA SELECIONDA", "NEGATIVADA", "NEGATIVADA SELECIONADA"};
const qint64 kCoresPadrao[4] = {CorPadraoAtrasado, CorPadraoAtrasadoSel, CorPadraoNegativado, CorPadraoNegativadoSel};

QString textoDe(const QVariant &v) { return v.isNull() ? QString() : v.toString(); }

// Blank text becomes null and not an empty string, so clearing a field clears its column. Blanks
// at both ends go: " 5102 " gives "5102".
QVariant textoOuNulo(const QString &t)
{
    const QString s = t.trimmed();
    return s.isEmpty() ? QVariant() : QVariant(s);
}

// A printed line keeps the blanks that centre it; only those at its end go.
QVariant linhaOuNula(const QString &t)
{
    // "   ABC  " comes out as "   ABC"; a line made only of blanks is worn down to nothing and
    // becomes null.
    QString s = t;
    while (!s.isEmpty() && s.back().isSpace())
        s.chop(1);
    return s.isEmpty() ? QVariant() : QVariant(s);
}

QList<QPair<QString, QVariant>> portas()
{
    // Caption and stored value are the same text, so a port saved as COM2 is found again when
    // lista() compares its item data.
    QList<QPair<QString, QVariant>> l;
    for (const char *p : {"COM1", "COM2", "COM3", "COM4", "LPT1", "LPT2", "LPT3", "LPT4", "USB"})
        l.append({QString::fromLatin1(p), QString::fromLatin1(p)});
    return l;
}

QGroupBox *grupo(const QString &titulo, QWidget *pai)
{
    auto *g = new QGroupBox(titulo, pai);
    return g;
}

// Fields keep their own size hint in forms made here; abaRecibos changes that afterwards for its
// two forms.
QFormLayout *formulario(QWidget *w)
{
    auto *f = new QFormLayout(w);
    f->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    f->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    f->setHorizontalSpacing(8);
    f->setVerticalSpacing(5);
    return f;
}

// A number with its unit beside it ("R$", "%", "mm").
QWidget *comUnidade(QLineEdit *campo, const QString &antes, const QString &depois)
{
    // The wrapper starts in the field's present parent, then the layout moves the field into the
    // wrapper. What goes into the form is therefore the returned widget and not the field, which
    // the caller still holds for its binding.
    auto *w = new QWidget(campo->parentWidget());
    auto *h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(4);
    if (!antes.isEmpty())
        h->addWidget(new QLabel(antes, w));
    h->addWidget(campo);
    if (!depois.isEmpty())
        h->addWidget(new QLabel(depois, w));
    // The stretch takes the spare width, so the unit stays right beside the number.
    h->addStretch(1);
    return w;
}

// A plain label does not fill its own background, so without autoFillBackground the new palette
// colour would not be seen. The colour is the number kept for the column, which corDeWindows turns
// into a QColor.
void pintarAmostra(QWidget *w, qint64 cor)
{
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, corDeWindows(cor));
    w->setPalette(p);
}

} // namespace

// Keeps a reference to the connection and uses it again at saving, so the connection must outlive
// the window. The options are read in here and nothing catches a database error, which therefore
// reaches whoever creates the window.
TfrmConfig::TfrmConfig(fb::Conexao &conexao, const QString &caixa, QWidget *parent)
    : QDialog(parent), m_conexao(conexao)
{
    setObjectName(QStringLiteral("frmConfig"));
    setWindowTitle(QStringLiteral("Corvantel - Configurações do sistema"));
    QFont f(QStringLiteral("Verdana"));
    f.setPixelSize(11);
    setFont(f);
    // The order of these calls is fixed. montar() creates the controls and their Ligacao entries,
    // limitarAsColunas() adjusts the lengths of those entries, and carregar() shows what was just
    // read; it also uses the colour samples, m_fiscal and chkComissao, which exist only once the
    // tabs are built.
    montar();
    limitarAsColunas();
    m_opcoes = lerOpcoesSistema(m_conexao, caixa);
    carregar();
    PageControl1->setCurrentIndex(0);
}

// Gives null for a key without a control. The search methods cast the result to QLineEdit and use
// it at once, so their keys must come from texto() or escolha().
QWidget *TfrmConfig::controle(const QString &tabelaColuna) const { return m_controles.value(tabelaColuna); }

void TfrmConfig::montar()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 10);
    layout->addWidget(criarTitulo(this, QStringLiteral("Configurações do sistema"), QColor(0, 0, 255), QColor(0, 0, 128)));
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->addTab(abaCabecalho(), QStringLiteral("Cabeçalho e Rodapé"));
    PageControl1->addTab(abaPDV(), QStringLiteral("Confg. de PDV"));
    PageControl1->addTab(abaGerais(), QStringLiteral("Confg. Gerais"));
    PageControl1->addTab(abaCores(), QStringLiteral("Cores, padrões e etiquetas"));
    PageControl1->addTab(abaPersonalizar(), QStringLiteral("Personalizar"));
    PageControl1->addTab(abaRecibos(), QStringLiteral("Recibos"));
    // Gravar reaches this tab as count() - 1, so it must remain the last one added.
    PageControl1->addTab(abaTributacao(), QStringLiteral("Tributação"));
    auto *corpo = new QVBoxLayout;
    corpo->setContentsMargins(10, 8, 10, 0);
    corpo->addWidget(PageControl1);
    layout->addLayout(corpo, 1);

    auto *botoes = new QHBoxLayout;
    botoes->setContentsMargins(10, 0, 10, 0);
    botoes->addStretch(1);
    btGravar = new QPushButton(QStringLiteral("&Gravar"), this);
    btGravar->setObjectName(QStringLiteral("btGravar"));
    btCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    btCancelar->setObjectName(QStringLiteral("btCancelar"));
    for (QPushButton *b : {btGravar, btCancelar}) {
        b->setMinimumWidth(110);
        // Push buttons in a QDialog are auto-default otherwise, and Enter typed in a field could
        // press one of these two.
        b->setAutoDefault(false);
        botoes->addWidget(b);
    }
    layout->addLayout(botoes);
    // Only a successful save closes the window. When Gravar returns false it has already shown its
    // message, and what was typed stays on screen.
    connect(btGravar, &QPushButton::clicked, this, [this] {
        if (!Gravar())
            return;
        MostrarMensagem(QStringLiteral("Configurações gravadas."));
        accept();
    });
    // Cancelling drops the window's copy of the options. Nothing reaches the database before
    // Gravar, so there is nothing to undo.
    connect(btCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

// --- Controls bound to columns ------------------------------------------------------------------

QCheckBox *TfrmConfig::marca(const QString &chave, const QString &legenda, const QString &sim, const QString &nao)
{
    // The binding helpers share one pattern: create the control, push a Ligacao with its show and
    // read functions, and enter the control in m_controles under the same key. The functions hold
    // the bare pointer, so a bound control must not be deleted while the window is in use.
    auto *c = new QCheckBox(legenda, this);
    // Only the text sim checks the box; null, nao or anything else shows it unchecked and is saved
    // as nao. With the pair 2 and 1, as TIPOETIQUETA uses, a stored 2 checks the box and clearing
    // it saves 1.
    m_ligacoes.push_back({chave, c, [c, sim](const QVariant &v) { c->setChecked(textoDe(v).trimmed() == sim); },
                          [c, sim, nao]() -> std::optional<QVariant> { return QVariant(c->isChecked() ? sim : nao); }});
    m_controles.insert(chave, c);
    return c;
}

// largura counts characters, not pixels, and limitarAsColunas may lower it later. The two branches
// differ in what they read back: ordinary text is trimmed at both ends, a printed line only at its
// right end.
QLineEdit *TfrmConfig::texto(const QString &chave, int largura, bool linhaImpressa)
{
    auto *e = new QLineEdit(this);
    if (!linhaImpressa) {
        e->setMaxLength(largura);
        m_ligacoes.push_back({chave, e, [e](const QVariant &v) { e->setText(textoDe(v)); },
                              [e]() -> std::optional<QVariant> { return textoOuNulo(e->text()); }});
        m_controles.insert(chave, e);
        return e;
    }
    // A printed line takes what its column holds as it is typed; its leading blanks are kept.
    e->setMaxLength(largura);
    m_ligacoes.push_back({chave, e, [e](const QVariant &v) { e->setText(textoDe(v)); },
                          [e]() -> std::optional<QVariant> { return linhaOuNula(e->text()); }});
    m_controles.insert(chave, e);
    return e;
}

// The control has no empty state: a null column shows as 0, and 0 is what the next save writes.
// QSpinBox pulls a number outside its range to the nearest limit, so the range must cover whatever
// the column may hold.
QSpinBox *TfrmConfig::inteiro(const QString &chave, int minimo, int maximo, const QString &sufixo)
{
    auto *s = new QSpinBox(this);
    s->setRange(minimo, maximo);
    s->setSuffix(sufixo);
    s->setMinimumWidth(90);
    m_ligacoes.push_back({chave, s, [s](const QVariant &v) { s->setValue(v.isNull() ? 0 : v.toInt()); },
                          [s]() -> std::optional<QVariant> { return QVariant(s->value()); }});
    m_controles.insert(chave, s);
    return s;
}

// The only binding whose reader can refuse. It answers nullopt for a bad number, and Gravar then
// stops, shows the field and saves nothing. A null column is shown as the default Decimal.
QLineEdit *TfrmConfig::decimal(const QString &chave)
{
    auto *e = new QLineEdit(this);
    e->setMaxLength(18);
    e->setFixedWidth(110);
    e->setAlignment(Qt::AlignRight);
    e->setPlaceholderText(QStringLiteral("0,00"));
    m_ligacoes.push_back(
        {chave, e,
         [e](const QVariant &v) {
             const Decimal d = v.isNull() ? Decimal() : v.value<Decimal>();
             e->setText(numeroBR(d));
         },
         [e]() -> std::optional<QVariant> {
             // An emptied field counts as zero, neither as null nor as an error.
             if (e->text().trimmed().isEmpty())
                 return QVariant::fromValue(Decimal());
             // Rates, amounts and the page height: never below zero.
             const auto d = valorDigitado(e->text());
             // Text that gives no number and a number below zero take the same way out; zero
             // itself is accepted.
             if (!d || *d < Decimal())
                 return std::nullopt;
             // Rounded here, before saving, so no more than two decimals go on however many were
             // typed.
             return QVariant::fromValue(d->arredondado(2));
         }});
    m_controles.insert(chave, e);
    return e;
}

// Each item pairs the caption the user sees with the value that goes to the column. The value may
// be a number or a text.
QComboBox *TfrmConfig::lista(const QString &chave, const QList<QPair<QString, QVariant>> &itens)
{
    auto *c = new QComboBox(this);
    for (const auto &[legenda, valor] : itens)
        c->addItem(legenda, valor);
    // A stored value that is none of the choices shows no choice and is kept as it is until one
    // is picked (the till program may know values this list does not).
    auto semEscolha = std::make_shared<QVariant>();
    // semEscolha is shared because showing and reading are two separate lambdas: the first writes
    // it and the second returns it. Captured as a plain QVariant, each would hold a copy of its
    // own and the stored value would be lost.
    m_ligacoes.push_back({chave, c,
                          [c, semEscolha](const QVariant &v) {
                              int i = -1;
                              for (int k = 0; k < c->count() && !v.isNull(); ++k) {
                                  // Both sides are compared as text, so an item holding the number
                                  // 2 matches a column that gives 2 as a number or as text, with
                                  // or without blanks around it. A null never enters the loop and
                                  // leaves no choice.
                                  if (c->itemData(k).toString() == v.toString().trimmed())
                                      i = k;
                              }
                              c->setCurrentIndex(i);
                              *semEscolha = i < 0 ? v : QVariant();
                          },
                          [c, semEscolha]() -> std::optional<QVariant> {
                              // With XYZ in a column that offers only TOLEDO, URANO and FILIZOLA,
                              // the index is -1 and XYZ goes back as it was. Once an item is
                              // picked, its own value takes over.
                              if (c->currentIndex() < 0)
                                  return *semEscolha;
                              return c->currentData();
                          }});
    m_controles.insert(chave, c);
    return c;
}

// Makes a field that cannot be typed in, with a button that runs pesquisar. The field sits inside
// the widget handed back through linha, so the caller must put *linha in its form and use the
// returned field only for sizing or setting text. linha must not be null.
QLineEdit *TfrmConfig::escolha(const QString &chave, int largura, std::function<void()> pesquisar, QWidget **linha)
{
    QLineEdit *e = texto(chave, largura);
    e->setReadOnly(true);
    auto *w = new QWidget(this);
    auto *h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(2);
    h->addWidget(e);
    auto *b = new QToolButton(w);
    b->setText(QStringLiteral("..."));
    // section() takes what follows the dot: GERAIS.CFOP_VENDA names the button btCFOP_VENDA.
    b->setObjectName(QStringLiteral("bt") + chave.section(QLatin1Char('.'), 1));
    b->setToolTip(QStringLiteral("Pesquisar"));
    h->addWidget(b);
    // The function is moved into the connection and runs at each click, long after escolha() has
    // returned. Whatever it captures must therefore last as long as the window; the callers
    // capture this and copies of keys.
    connect(b, &QToolButton::clicked, this, [pesquisar = std::move(pesquisar)] { pesquisar(); });
    *linha = w;
    return e;
}

// A key that lacks the CAIXA. prefix is taken as a GERAIS. one without another test, so keys
// should be built from the two constants. A column that was not read gives an invalid QVariant.
QVariant TfrmConfig::valorLido(const QString &chave) const
{
    if (chave.startsWith(kCaixa))
        return m_opcoes.opcoesCaixa.value(chave.mid(kCaixa.size()));
    return m_opcoes.opcoesGerais.value(chave.mid(kGerais.size()));
}

// Changes the window's copy only. It serves columns that have no control: Gravar starts from
// m_opcoes, so a value put here is saved, unless a Ligacao with the same key overwrites it with
// what its control holds.
void TfrmConfig::definirValor(const QString &chave, const QVariant &valor)
{
    if (chave.startsWith(kCaixa))
        m_opcoes.opcoesCaixa.insert(chave.mid(kCaixa.size()), valor);
    else
        m_opcoes.opcoesGerais.insert(chave.mid(kGerais.size()), valor);
}

void TfrmConfig::limitarAsColunas()
{
    // Whatever width a field was given, none takes more than its column holds.
    const QHash<QString, int> caixa = largurasDeTexto(m_conexao, QStringLiteral("TBOPCOES"));
    const QHash<QString, int> gerais = largurasDeTexto(m_conexao, QStringLiteral("TBOPCOESGERAIS"));
    // Every tab must be built by now; a control bound after this loop would keep the length it was
    // given.
    for (const Ligacao &l : m_ligacoes) {
        auto *e = qobject_cast<QLineEdit *>(l.widget);
        // Other kinds of control drop out at the cast. Fields with an input mask are passed over
        // because QLineEdit takes their length from the mask.
        if (!e || !e->inputMask().isEmpty())
            continue;
        const bool doCaixa = l.chave.startsWith(kCaixa);
        const QString coluna = l.chave.mid(doCaixa ? kCaixa.size() : kGerais.size());
        const QHash<QString, int> &larguras = doCaixa ? caixa : gerais;
        // The limit is only ever lowered: a field of 50 over a column of 40 ends at 40, over a
        // column of 60 it stays at 50. A column that is absent from the hash or has width 0
        // changes nothing.
        if (const auto it = larguras.constFind(coluna); it != larguras.constEnd() && *it > 0 && *it < e->maxLength())
            e->setMaxLength(*it);
    }
}

void TfrmConfig::carregar()
{
    // Setting a check box from code emits no clicked signal, so the click handlers stay quiet
    // while values load. That is why atualizarComissao() is called by hand at the end, once
    // COMISSAO has been shown.
    for (const Ligacao &l : m_ligacoes)
        l.carregar(valorLido(l.chave));
    // Colours have no Ligacao; they live as numbers in m_cores. A null column takes its default
    // here, and that default is then written by the next save.
    for (int i = 0; i < 4; ++i)
        definirCorCrediario(i, corDaColuna(m_opcoes.opcoesGerais.value(QString::fromLatin1(kColunasCores[i])),
                                           kCoresPadrao[i]));
    // Goes one way only: Gravar does not read this box.
    m_fiscal->setChecked(m_opcoes.impressoraFiscal);
    definirCorListaItens(corDaColuna(m_opcoes.opcoesCaixa.value(QStringLiteral("COR_LISTAITENS")), CorPadraoBotao));
    atualizarComissao();
}

// --- Tabs ---------------------------------------------------------------------------------------

QWidget *TfrmConfig::abaCabecalho()
{
    // The controls are created as children of the window and move into their group when a layout
    // takes them. Gravar relies on this when it looks for the tab that contains a field.
    auto *aba = new QWidget(this);
    auto *v = new QVBoxLayout(aba);
    auto *cab = grupo(QStringLiteral("Cabeçalho para impressão NÃO fiscal"), aba);
    auto *fc = new QVBoxLayout(cab);
    // The last argument asks for a printed line, so the blanks that centre it survive loading and
    // saving.
    fc->addWidget(texto(kCaixa + "LOJA", 30, true));
    for (const char *c : {"CAB1", "CAB2", "CAB3", "CAB4"})
        fc->addWidget(texto(kCaixa + c, 48, true));
    v->addWidget(cab);
    auto *rdp = grupo(QStringLiteral("Mensagem para o fim dos Cupons"), aba);
    auto *fr = new QVBoxLayout(rdp);
    for (const char *c : {"RDP1", "RDP2", "RDP3", "RDP4"})
        fr->addWidget(texto(kCaixa + c, 48, true));
    v->addWidget(rdp);
    v->addStretch(1);
    return aba;
}

QWidget *TfrmConfig::abaPDV()
{
    auto *aba = new QWidget(this);
    auto *g = new QGridLayout(aba);

    auto *leitor = grupo(QStringLiteral("Leitor de código de barras"), aba);
    auto *fl = formulario(leitor);
    fl->addRow(QStringLiteral("Leitor Fixo:"), marca(kCaixa + "LEITORFIXO", QString()));
    fl->addRow(QStringLiteral("Porta do leitor Fixo:"), lista(kCaixa + "PORTALIETOR", portas()));
    g->addWidget(leitor, 0, 0);

    auto *balanca = grupo(QStringLiteral("Balança"), aba);
    // Within this method fb is the form of this group, whereas elsewhere in the file it names the
    // database namespace.
    auto *fb = formulario(balanca);
    fb->addRow(marca(kCaixa + "BALANCA", QStringLiteral("Usar balança no PDV")));
    fb->addRow(QStringLiteral("Modelo da Balança:"),
               lista(kCaixa + "MODELO", {{"FILIZOLA", "FILIZOLA"}, {"TOLEDO", "TOLEDO"}, {"URANO", "URANO"}}));
    fb->addRow(QStringLiteral("Porta da Balança:"), lista(kCaixa + "PORTA", portas()));
    QCheckBox *pesar = marca(kCaixa + "PESAR_AUTOMATICO", QStringLiteral("Pesar automaticamente"));
    // The handler looks at chkComissao, which abaGerais creates after this tab. That is no problem
    // for a click, which can only come once montar() has finished.
    connect(pesar, &QCheckBox::clicked, this, &TfrmConfig::atualizarComissao);
    fb->addRow(pesar);
    g->addWidget(balanca, 1, 0);

    auto *venda = grupo(QStringLiteral("Tela de venda"), aba);
    auto *vv = new QVBoxLayout(venda);
    vv->addWidget(marca(kCaixa + "ORCAMENTO", QStringLiteral("Permitir orçamento ")));
    vv->addWidget(marca(kCaixa + "EXCLUIRITEN", QStringLiteral("Permitir excluir itens da venda")));
    vv->addWidget(marca(kCaixa + "TRUCAR", QStringLiteral("Tuncar preços")));
    vv->addWidget(marca(kCaixa + "NAOFISCAL", QStringLiteral("Arredondar por quantidade")));
    // A general option among options of the cash box: only the prefix in the key sends it to
    // TBOPCOESGERAIS.
    vv->addWidget(marca(kGerais + "VISUALIZARIMPRESAO", QStringLiteral("Visualizar Impressão")));
    g->addWidget(venda, 2, 0);

    auto *impressao = grupo(QStringLiteral("Impressão"), aba);
    auto *fi = formulario(impressao);
    // Made by hand instead of with marca(), so it gets no Ligacao and is not collected at saving.
    // carregar() fills it through m_fiscal.
    QCheckBox *fiscal = new QCheckBox(this);
    fiscal->setObjectName(QStringLiteral("chkFiscal"));
    fiscal->setEnabled(false); // shown only: the fiscal printer belongs to the till program
    m_fiscal = fiscal;
    fi->addRow(QStringLiteral("Impressora Fiscal:"), fiscal);
    fi->addRow(marca(kCaixa + "SIMILTANEA", QStringLiteral("Formato cupom")));
    fi->addRow(marca(kCaixa + "IMPGRAFICA", QStringLiteral("Impressora Gráfica")));
    fi->addRow(marca(kCaixa + "IMPRIMEVENDA", QStringLiteral("Imprimir Venda")));
    fi->addRow(QStringLiteral("Linhas entre cupons:"), inteiro(kCaixa + "LINHAS", 0, 999));
    fi->addRow(marca(kCaixa + "FLUTUANTE", QStringLiteral("Rodapé Flutuante")));
    fi->addRow(QStringLiteral("Tamanho da Folha"), comUnidade(decimal(kCaixa + "FOLHA"), {}, QStringLiteral("mm")));
    fi->addRow(marca(kCaixa + "MODO_CARACTER", QStringLiteral("Modo caracter")));
    QLineEdit *pasta = texto(kCaixa + "LOCAL_CARACTER", 30);
    pasta->setToolTip(QStringLiteral("Se não for em rede, pode usar LPT1"));
    pasta->setMinimumWidth(200);
    fi->addRow(QStringLiteral("Pasta compartilhada:"), pasta);
    // The pair given here replaces the default of marca(): checked saves SIMX, unchecked saves
    // NAOX, and a stored value must be exactly SIMX to check the box.
    fi->addRow(marca(kCaixa + "PORTANAOFISCAL", QStringLiteral("Ajustar para impressoras HP"), QStringLiteral("SIMX"),
                     QStringLiteral("NAOX")));
    fi->addRow(marca(kCaixa + "ZEBRADO", QStringLiteral("Usar relatórios zebrados")));
    // Spans rows 0 to 2 so that it stands beside the three groups on the left. Row 3 is empty and
    // takes the spare height, which keeps the groups at the top.
    g->addWidget(impressao, 0, 1, 3, 1);
    g->setRowStretch(3, 1);
    return aba;
}

QWidget *TfrmConfig::abaGerais()
{
    auto *aba = new QWidget(this);
    auto *g = new QGridLayout(aba);

    auto *cred = grupo(QStringLiteral("Crediário"), aba);
    auto *fc = formulario(cred);
    fc->addRow(QStringLiteral("Desconto máximo"), comUnidade(decimal(kGerais + "DESCONTOMAXIMO"), {}, QStringLiteral("%")));
    fc->addRow(QStringLiteral("Inadimplente após atraso de"), inteiro(kGerais + "INDPT", 0, 9999, QStringLiteral(" Dias")));
    fc->addRow(QStringLiteral("Período de parcelamento"),
               inteiro(kGerais + "PERIODOPARCELA", 0, 9999, QStringLiteral(" Dias")));
    fc->addRow(QStringLiteral("Juros diário"), comUnidade(decimal(kGerais + "JUROSDIARIO"), {}, QStringLiteral("%")));
    fc->addRow(QStringLiteral("Mensagem para cliente inadimplente"), texto(kGerais + "MENSGAEM", 25));
    QLineEdit *fotos = texto(kGerais + "PATBIN", 80);
    fotos->setMinimumWidth(220);
    fc->addRow(QStringLiteral("Pasta das fotos dos clientes"), fotos);
    fc->addRow(marca(kGerais + "PARCELAUNICA", QStringLiteral("Parcela única no crediário")));
    fc->addRow(marca(kGerais + "ADIANTAMENTO", QStringLiteral("Adiantamento em Dinheiro")));
    fc->addRow(marca(kGerais + "PARCELAMENTO_CARNE", QStringLiteral("Imprimir parcelamento e carnê")));
    fc->addRow(marca(kGerais + "EXTRATOCUPON", QStringLiteral("Recibos em formato cupom")));
    fc->addRow(marca(kGerais + "JUROS_NA_COBRANCA", QStringLiteral("Incluir juros na cobrança")));
    fc->addRow(marca(kGerais + "SENHA_DISP_JUROS", QStringLiteral("Pedir senha ao dispensar juros")));
    g->addWidget(cred, 0, 0, 2, 1);

    auto *vendas = grupo(QStringLiteral("Vendas"), aba);
    auto *fv = formulario(vendas);
    QCheckBox *vinculado = marca(kGerais + "VINCULADO", QStringLiteral("Comp. de Parcelamento"));
    // A form row holds one field, so the check box and its number of copies go into a widget of
    // their own. Each is still bound to its own column.
    auto *linhaVinc = new QWidget(this);
    auto *hv = new QHBoxLayout(linhaVinc);
    hv->setContentsMargins(0, 0, 0, 0);
    hv->addWidget(vinculado);
    hv->addSpacing(12);
    hv->addWidget(new QLabel(QStringLiteral("Cópias"), linhaVinc));
    hv->addWidget(inteiro(kGerais + "COPIAS_VINCULADO", 0, 99));
    hv->addStretch(1);
    fv->addRow(linhaVinc);
    QCheckBox *abreviada = marca(kGerais + "USADESCABREV", QStringLiteral("Usar descrição abreviada"));
    QCheckBox *resumo = marca(kGerais + "RESMO", QStringLiteral("Mostrar resumo da conta"));
    QCheckBox *troco = marca(kGerais + "MSG_TROCO", QStringLiteral("Exibir mensagem de troco "));
    fv->addRow(abreviada);
    fv->addRow(resumo);
    fv->addRow(troco);
    chkComissao = marca(kGerais + "COMISSAO", QStringLiteral("Pagar comissão"));
    fv->addRow(chkComissao);
    edComissaoAVista = decimal(kGerais + "COMISSAOAVISTA");
    edComissaoAPrazo = decimal(kGerais + "COMISSAOAPRAZO");
    fv->addRow(QStringLiteral("Comissão à vista"), comUnidade(edComissaoAVista, {}, QStringLiteral("%")));
    fv->addRow(QStringLiteral("Comissão a prazo"), comUnidade(edComissaoAPrazo, {}, QStringLiteral("%")));
    // All five clicks run the same update, which looks at chkComissao alone. It only sets the
    // state of two fields, so running it more often than needed changes nothing.
    for (QCheckBox *c : {chkComissao, vinculado, abreviada, resumo, troco})
        connect(c, &QCheckBox::clicked, this, &TfrmConfig::atualizarComissao);
    auto *botao = new QWidget(this);
    auto *hb = new QHBoxLayout(botao);
    hb->setContentsMargins(0, 0, 0, 0);
    auto *sim = new QRadioButton(QStringLiteral("Sim"), botao);
    auto *nao = new QRadioButton(QStringLiteral("Não"), botao);
    // The group makes the two buttons exclusive. Its ids are not read back: the Ligacao below asks
    // each button directly and stores "1" for Sim and "2" for Não.
    auto *grupoDesligar = new QButtonGroup(botao);
    grupoDesligar->addButton(sim, 1);
    grupoDesligar->addButton(nao, 2);
    hb->addWidget(sim);
    hb->addWidget(nao);
    hb->addStretch(1);
    auto desligarLido = std::make_shared<QVariant>();
    // Bound by hand because the value is spread over two buttons. The Ligacao carries their
    // container as its widget, so that the tab search and controle() have a single widget to work
    // with. A stored 1 or 2 selects its button; null or another value selects neither.
    m_ligacoes.push_back({kGerais + "DESLIGAR", botao,
                          [sim, nao, desligarLido](const QVariant &v) {
                              const QString t = textoDe(v).trimmed();
                              *desligarLido = v;
                              sim->setChecked(t == QLatin1String("1"));
                              nao->setChecked(t == QLatin1String("2"));
                          },
                          [sim, nao, desligarLido]() -> std::optional<QVariant> {
                              if (sim->isChecked())
                                  return QVariant(QStringLiteral("1"));
                              if (nao->isChecked())
                                  return QVariant(QStringLiteral("2"));
                              return *desligarLido; // neither chosen: what was read stays
                          }});
    m_controles.insert(kGerais + "DESLIGAR", botao);
    fv->addRow(QStringLiteral("Botão padrão"), botao);
    fv->addRow(marca(kGerais + "TIPOETIQUETA", QStringLiteral("Qnt na etiqueta da balança"), QStringLiteral("2"),
                     QStringLiteral("1")));
    fv->addRow(marca(kGerais + "ALTERAR_VAL_LIQUIDO", QStringLiteral("Desconto alterando valor líquido ")));
    fv->addRow(marca(kGerais + "USAR_COD_VENDA", QStringLiteral("Usar COD sequencial na venda")));
    fv->addRow(marca(kGerais + "PARCELAMENTO", QStringLiteral("Comprovante de Parcelamento")));
    fv->addRow(marca(kGerais + "APELIDO_COMP_VENDA", QStringLiteral("Incluir o apelido no comprovante de venda")));
    g->addWidget(vendas, 0, 1, 2, 1);

    auto *prevenda = grupo(QStringLiteral("Configurar Pré-venda"), aba);
    auto *fp = formulario(prevenda);
    fp->addRow(marca(kCaixa + "LERORC_CONF_QTD", QStringLiteral("Confirmar quantidade na leitura")));
    fp->addRow(marca(kCaixa + "CLIENTE_AVULSO_ORCAMENTO", QStringLiteral("Permitir para cliente avulso")));
    fp->addRow(marca(kCaixa + "PADRAO_ORCAMENTO", QStringLiteral("Pré-venda automática")));
    // The values here are numbers, so picking the second caption saves 2, and the digit in the
    // caption is only text for the user.
    fp->addRow(QStringLiteral(" Depois da leitura  "),
               lista(kCaixa + "EXCUIR_ORCAMENTO",
                     {{"1 - Excluir, sempre", 1}, {"2 - Nunca excluir", 2}, {"3 - Pedir confirmação", 3}}));
    g->addWidget(prevenda, 0, 2);

    auto *receber = grupo(QStringLiteral("Receber conta"), aba);
    auto *fr = formulario(receber);
    fr->addRow(marca(kGerais + "SUGERIR_DESCONTO", QStringLiteral("Sugerir desconto ")));
    fr->addRow(QStringLiteral("Desconto Máximo:"), comUnidade(decimal(kGerais + "DESC_MAX_SUG"), QStringLiteral("R$"), {}));
    fr->addRow(marca(kCaixa + "PERGUNTARECIBO", QStringLiteral("Pedir confirmação?")));
    g->addWidget(receber, 1, 2);
    g->setRowStretch(2, 1);
    return aba;
}

QWidget *TfrmConfig::abaCores()
{
    auto *aba = new QWidget(this);
    auto *g = new QGridLayout(aba);

    auto *cores = grupo(QStringLiteral("Cores no Crediário"), aba);
    auto *gc = new QGridLayout(cores);
    for (int i = 0; i < 4; ++i) {
        auto *b = new QToolButton(cores);
        b->setObjectName(QStringLiteral("btCor%1").arg(i + 1));
        b->setText(QStringLiteral("Cor..."));
        auto *amostra = new QLabel(QString::fromLatin1(kAmostras[i]), cores);
        amostra->setObjectName(QStringLiteral("lbCor%1").arg(i + 1));
        amostra->setMinimumWidth(220);
        amostra->setMargin(3);
        // Filled while the tab is built, since carregar() paints these labels through
        // definirCorCrediario.
        m_amostras[static_cast<std::size_t>(i)] = amostra;
        gc->addWidget(amostra, i, 0);
        gc->addWidget(b, i, 1);
        // i is captured by value, so each button keeps its own index after the loop has ended.
        // When SelecionarCor gives no colour, the present one stays.
        connect(b, &QToolButton::clicked, this, [this, i] {
            if (const auto cor = SelecionarCor(corCrediario(i)))
                definirCorCrediario(i, *cor);
        });
    }
    auto *padrao = new QPushButton(QStringLiteral("Padrão"), cores);
    padrao->setObjectName(QStringLiteral("btCoresPadrao"));
    // Restores the four colours in the window only; the columns change when Gravar runs.
    connect(padrao, &QPushButton::clicked, this, [this] {
        for (int i = 0; i < 4; ++i)
            definirCorCrediario(i, kCoresPadrao[i]);
    });
    gc->addWidget(padrao, 4, 0, 1, 2, Qt::AlignLeft);
    g->addWidget(cores, 0, 0);

    auto *etiquetas = grupo(QStringLiteral("Etiquetas"), aba);
    auto *fe = formulario(etiquetas);
    fe->addRow(QStringLiteral("Modelo da etiqueta "),
               lista(kCaixa + "MODELO_COD_BARRAS", {{"1 - Pequena ( apx 3x2 cm) ", 1},
                                                     {"2 - Média ( apx 5x3 cm) ", 2},
                                                     {"3 - Grande ( apx 4x12 cm)", 3},
                                                     {"4 - Dupla ( apx 4x2,5 cm)", 4},
                                                     {"5 - Com aba", 5}}));
    fe->addRow(QStringLiteral("Tipo da Impressora"),
               lista(kGerais + "TIPO_ETQ", {{"ETQPPLA", "ETQPPLA"}, {"ETQEPL2", "ETQEPL2"}, {"ETQZPLII", "ETQZPLII"}}));
    QLineEdit *porta = texto(kCaixa + "PORTA_IMP_BARRAS", 40);
    porta->setMinimumWidth(200);
    fe->addRow(QStringLiteral("Porta da Impressora"), porta);
    fe->addRow(QStringLiteral("Temperatura:"), inteiro(kCaixa + "TEMPERATURA", 0, 99));
    // The vertical adjustment of the label, in millimetres, is what this screen keeps in
    // DIASCOBRANCA. It can go either way, hence the negative lower limit.
    fe->addRow(QStringLiteral("Micro Ajuste vertical:"), inteiro(kGerais + "DIASCOBRANCA", -999, 999, QStringLiteral(" mm")));
    g->addWidget(etiquetas, 0, 1);

    auto *clientes = grupo(QStringLiteral("Cad. Clientes - Padrões"), aba);
    auto *fcl = formulario(clientes);
    QWidget *linhaCidade = nullptr;
    edCidade = escolha(kGerais + "PADRAO_CIDADE", 50, [this] { PesquisarCidadePadrao(); }, &linhaCidade);
    edCidade->setMinimumWidth(220);
    fcl->addRow(QStringLiteral("Cidade"), linhaCidade);
    QLineEdit *uf = texto(kGerais + "PADRAO_UF", 2);
    // Not typed by hand: PesquisarCidadePadrao fills it together with the city, so the two come
    // from the same row.
    uf->setReadOnly(true);
    uf->setFixedWidth(40);
    fcl->addRow(QStringLiteral("UF:"), uf);
    QLineEdit *cep = texto(kGerais + "PADRAO_CEP", 8);
    // The mask admits only digits. Places not yet filled show as _ but are not part of text(), so
    // an untouched field reads as empty and is saved as null.
    cep->setInputMask(QStringLiteral("99999999;_"));
    cep->setFixedWidth(90);
    fcl->addRow(QStringLiteral("CEP:"), cep);
    g->addWidget(clientes, 1, 0);

    auto *estoque = grupo(QStringLiteral("Alteração de Estoqe - Pes. Padrão"), aba);
    auto *fs = formulario(estoque);
    fs->addRow(lista(kGerais + "PADRAO_EE", {{"1 - Descrição do produto", 1},
                                              {"2 - Código de Barras", 2},
                                              {"3 - Código do produto", 3},
                                              {"4 - Referência", 4}}));
    g->addWidget(estoque, 1, 1);
    g->setRowStretch(2, 1);
    return aba;
}

QWidget *TfrmConfig::abaPersonalizar()
{
    auto *aba = new QWidget(this);
    auto *v = new QVBoxLayout(aba);
    auto *g = grupo(QStringLiteral("Lista de itens da tela de venda"), aba);
    auto *gv = new QVBoxLayout(g);
    pnListaItens = new QLabel(QStringLiteral("Item 001  -  PRODUTO DE EXEMPLO        1 x 10,00"), g);
    pnListaItens->setObjectName(QStringLiteral("pnListaItens"));
    pnListaItens->setMinimumHeight(120);
    // The cast is valid because the object was created as a QLabel just above; whoever changes its
    // type must change both casts.
    static_cast<QLabel *>(pnListaItens)->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    static_cast<QLabel *>(pnListaItens)->setMargin(8);
    gv->addWidget(pnListaItens);
    auto *h = new QHBoxLayout;
    auto *escolher = new QPushButton(QStringLiteral("Escolhar cor da Lista de Itens..."), g);
    escolher->setObjectName(QStringLiteral("btCorListaItens"));
    auto *padrao = new QPushButton(QStringLiteral("Padrão"), g);
    padrao->setObjectName(QStringLiteral("btCorListaPadrao"));
    h->addWidget(escolher);
    h->addWidget(padrao);
    h->addStretch(1);
    gv->addLayout(h);
    // Without a choice the list keeps its colour. A new one is painted on the sample at once but
    // waits in m_corListaItens until Gravar runs.
    connect(escolher, &QPushButton::clicked, this, [this] {
        if (const auto cor = SelecionarCor(m_corListaItens))
            definirCorListaItens(*cor);
    });
    connect(padrao, &QPushButton::clicked, this, [this] { definirCorListaItens(CorPadraoBotao); });
    v->addWidget(g);
    v->addStretch(1);
    return aba;
}

QWidget *TfrmConfig::abaRecibos()
{
    auto *aba = new QWidget(this);
    auto *v = new QVBoxLayout(aba);
    auto *email = grupo(QStringLiteral("E-mail dos recibos"), aba);
    auto *fe = formulario(email);
    // Overrides the size rule set by formulario(), so the long texts of this form use the width of
    // the window.
    fe->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
    fe->addRow(QStringLiteral("Servidor SMPT"), texto(kGerais + "REC_MAIL_SMTP", 80));
    QLineEdit *porta = texto(kGerais + "REC_MAIL_PORTA", 4);
    porta->setFixedWidth(60);
    fe->addRow(QStringLiteral("Porta"), porta);
    fe->addRow(QStringLiteral("Usuário"), texto(kGerais + "REC_MAIL_USER", 80));
    QLineEdit *senha = texto(kGerais + "REC_MAIL_PASS", 80);
    // Only the display is masked. text() still gives the real characters, so the ordinary binding
    // of texto() works unchanged.
    senha->setEchoMode(QLineEdit::Password);
    fe->addRow(QStringLiteral("Senha"), senha);
    fe->addRow(marca(kGerais + "REC_MAIL_SSL", QStringLiteral("SMTP Exigue conexão segura")));
    fe->addRow(QStringLiteral("Assunto do e-mail"), texto(kGerais + "REC_MAIL_ASSUNTO", 80));
    auto *mensagem = new QPlainTextEdit(this);
    mensagem->setFixedHeight(90);
    m_ligacoes.push_back({kGerais + "REC_MAIL_MENSAGEM", mensagem,
                          [mensagem](const QVariant &v) { mensagem->setPlainText(textoDe(v)); },
                          [mensagem]() -> std::optional<QVariant> {
                              // The trimmed copy only decides whether the message is blank. What
                              // is stored is the full text, with its line breaks and outer blanks.
                              const QString t = mensagem->toPlainText();
                              return t.trimmed().isEmpty() ? QVariant() : QVariant(t);
                          }});
    m_controles.insert(kGerais + "REC_MAIL_MENSAGEM", mensagem);
    fe->addRow(QStringLiteral("Mensagem do e-mail"), mensagem);
    v->addWidget(email);

    auto *arquivo = grupo(QStringLiteral("Recibos"), aba);
    auto *fa = formulario(arquivo);
    fa->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
    chkEnviarEmail = marca(kGerais + "EMAIL_RECIBO", QStringLiteral("Enviar recibo por e-mail"));
    chkSalvarPdf = marca(kGerais + "SALVAR_RECIBO", QStringLiteral("Salvar recibos em pdf"));
    fa->addRow(chkEnviarEmail);
    fa->addRow(chkSalvarPdf);
    fa->addRow(QStringLiteral("Repositório de recibos"), texto(kGerais + "REC_PASTA_PATH", 100));
    // Connected to clicked and not to toggled: each handler changes the other box with setChecked,
    // which emits toggled but not clicked, so the two cannot set each other off.
    connect(chkEnviarEmail, &QCheckBox::clicked, this, &TfrmConfig::EnviarEmailClick);
    connect(chkSalvarPdf, &QCheckBox::clicked, this, &TfrmConfig::SalvarPdfClick);
    v->addWidget(arquivo);
    v->addStretch(1);
    return aba;
}

QWidget *TfrmConfig::abaTributacao()
{
    auto *aba = new QWidget(this);
    auto *v = new QVBoxLayout(aba);
    auto *venda = grupo(QStringLiteral("Tributação Padrão para vendas"), aba);
    auto *fv = formulario(venda);
    QWidget *linha = nullptr;
    // The same variable receives the row of each escolha() call in this method, so it has to be
    // added to the form before the next call overwrites it.
    edCFOPVenda = escolha(kGerais + "CFOP_VENDA", 4, [this] { escolherCFOP(kGerais + "CFOP_VENDA", "S", {}); }, &linha);
    edCFOPVenda->setFixedWidth(60);
    fv->addRow(QStringLiteral("CFOP:"), linha);
    edCSOSNVenda = texto(kGerais + "CSOSN_VENDA", 4);
    edCSOSNVenda->setFixedWidth(60);
    // Typed and not searched for, with the mask keeping it to digits. An incomplete code is still
    // possible here and is stopped by CriticarTributacao when Gravar runs.
    edCSOSNVenda->setInputMask(QStringLiteral("9999;_"));
    fv->addRow(QStringLiteral("CSOSN:"), edCSOSNVenda);
    for (const auto &[coluna, legenda] : {std::pair{"CST_PIS_VENDA", "CST PIS:"}, std::pair{"CST_COFINS_VENDA", "CST COFINS:"}}) {
        // A key of its own for each turn of the loop, which the lambda copies. The button uses it
        // at click time to find the right field again through controle().
        const QString chave = kGerais + coluna;
        QLineEdit *e = escolha(chave, 2, [this, chave] { escolherCST(chave); }, &linha);
        e->setFixedWidth(40);
        fv->addRow(QString::fromUtf8(legenda), linha);
    }
    fv->addRow(marca(kGerais + "FORCAR_CFOP", QStringLiteral("Forçar o CFOP para todos os itens na venda")));
    v->addWidget(venda);

    auto *entrada = grupo(QStringLiteral("CFOP na entrada de Mercadoria"), aba);
    auto *fe = formulario(entrada);
    for (const auto &[coluna, legenda] : {std::pair{"CFOP_EEN", "Do estaco ICMS normal"},
                                          std::pair{"CFOP_EFN", "De fora do estado ICMS normal"},
                                          std::pair{"CFOP_EEST", "Do estado ICMS ST"},
                                          std::pair{"CFOP_EFST", "De fora do estado ICMS ST"}}) {
        const QString chave = kGerais + coluna;
        // Entries search with type E, whereas the sale field above searches with S. The third
        // argument is passed on to the search as its complement.
        QLineEdit *e = escolha(chave, 4, [this, chave] { escolherCFOP(chave, "E", QStringLiteral(" - Entrdas")); }, &linha);
        e->setFixedWidth(60);
        fe->addRow(QString::fromUtf8(legenda), linha);
    }
    v->addWidget(entrada);
    v->addStretch(1);
    return aba;
}

// --- Behaviour ----------------------------------------------------------------------------------

void TfrmConfig::atualizarComissao()
{
    // Disabled fields keep their text and their Ligacao, so both rates are still checked and saved
    // while commission is switched off.
    const bool pagar = chkComissao->isChecked();
    edComissaoAVista->setEnabled(pagar);
    edComissaoAPrazo->setEnabled(pagar);
}

void TfrmConfig::EnviarEmailClick(bool marcado)
{
    // The e-mail carries the receipt's PDF: sending needs saving.
    if (marcado) {
        // SalvarPdfClick does not run from this line, as setChecked emits no clicked. The visible
        // boxes are bound to the general row; the cash box has columns of the same names without a
        // control, so they are set in m_opcoes, from which Gravar starts.
        chkSalvarPdf->setChecked(true);
        m_opcoes.opcoesCaixa.insert(QStringLiteral("EMAIL_RECIBO"), QStringLiteral("S"));
        m_opcoes.opcoesCaixa.insert(QStringLiteral("SALVAR_RECIBO"), QStringLiteral("S"));
    } else {
        m_opcoes.opcoesCaixa.insert(QStringLiteral("EMAIL_RECIBO"), QStringLiteral("N"));
    }
}

void TfrmConfig::SalvarPdfClick(bool marcado)
{
    if (!marcado) {
        // The other half of the rule: without a saved PDF there is nothing to send, so clearing
        // this box clears sending too, on screen and in the cash box's copy. Checking it leaves
        // sending as it is.
        chkEnviarEmail->setChecked(false);
        m_opcoes.opcoesCaixa.insert(QStringLiteral("EMAIL_RECIBO"), QStringLiteral("N"));
    }
}

// The number to be saved and the painted sample change together here, so a colour should not be
// put into m_cores directly. indice must be 0 to 3; it is not tested.
void TfrmConfig::definirCorCrediario(int indice, qint64 cor)
{
    m_cores[static_cast<std::size_t>(indice)] = cor;
    pintarAmostra(m_amostras[static_cast<std::size_t>(indice)], cor);
}

// Keeps m_corListaItens, which Gravar saves in COR_LISTAITENS, in step with the sample on the
// screen.
void TfrmConfig::definirCorListaItens(qint64 cor)
{
    m_corListaItens = cor;
    pintarAmostra(pnListaItens, cor);
}

// Puts the chosen code into the field of chave, which must belong to a QLineEdit. With nothing
// chosen the field keeps its text. The field is read-only for typing only, so setText still works,
// and Gravar later collects it like any other.
void TfrmConfig::escolherCFOP(const QString &chave, const QString &tipo, const QString &complemento)
{
    if (const auto linha = PesquisarCFOP(tipo, complemento))
        static_cast<QLineEdit *>(controle(chave))->setText(linha->value(QStringLiteral("CFOP")).toString().trimmed());
}

// Works as escolherCFOP does, but the code is taken from the ID column of the chosen row.
void TfrmConfig::escolherCST(const QString &chave)
{
    if (const auto linha = PesquisarCST())
        static_cast<QLineEdit *>(controle(chave))->setText(linha->value(QStringLiteral("ID")).toString().trimmed());
}

// One choice sets four columns: city and UF through their fields, the two IBGE codes directly in
// m_opcoes. They are set together so that they describe the same municipality; leaving the search
// without a row changes none of them.
void TfrmConfig::PesquisarCidadePadrao()
{
    const auto linha = PesquisarCidade();
    if (!linha)
        return;
    // TirarAcentos works on the name first and ConverterMaiusculas on its result.
    const QString municipio =
        StringCollection.ConverterMaiusculas(TirarAcentos(linha->value(QStringLiteral("MUNICIPIO")).toString(), false));
    // Cut to 50 characters, the same limit the field was created with.
    edCidade->setText(municipio.trimmed().left(50));
    static_cast<QLineEdit *>(controle(kGerais + "PADRAO_UF"))
        ->setText(linha->value(QStringLiteral("UF")).toString().trimmed());
    // These codes have no control, so they wait in m_opcoes for Gravar. A blank code is kept as
    // null.
    definirValor(kGerais + "IBGEUF", textoOuNulo(linha->value(QStringLiteral("COD_UF_IBGE")).toString()));
    definirValor(kGerais + "IBGECIDADE", textoOuNulo(linha->value(QStringLiteral("COD_MUN_IBGE")).toString()));
}

// Returns true only when both rows have been committed. All the work is done on novas, so a
// refused field or a database error leaves m_opcoes as it was, and the user can correct the value
// and try again.
bool TfrmConfig::Gravar()
{
    // The default sale taxation first: a refusal opens its tab with the focus on "CSOSN:".
    if (const auto falha = CriticarTributacao(edCSOSNVenda->text(), edCFOPVenda->text())) {
        MostrarMensagem(falha->linha1, falha->linha2);
        PageControl1->setCurrentIndex(PageControl1->count() - 1);
        edCSOSNVenda->setFocus();
        return false;
    }
    // Starting from a full copy carries along the columns without a control, such as IBGECIDADE,
    // which would otherwise be written as null.
    OpcoesSistema novas = m_opcoes;
    for (const Ligacao &l : m_ligacoes) {
        const auto v = l.valor();
        if (!v) {
            // A Ligacao does not know its tab, so the tab is found as the page that contains the
            // widget. It is brought to the front before setFocus(), so that the cursor appears
            // where the user can see it.
            for (int i = 0; i < PageControl1->count(); ++i) {
                if (PageControl1->widget(i)->isAncestorOf(l.widget))
                    PageControl1->setCurrentIndex(i);
            }
            l.widget->setFocus();
            MostrarMensagem(QStringLiteral("Valor inválido"),
                            QStringLiteral("Informe um número não negativo, por exemplo 12,50"));
            return false;
        }
        // The same split as in definirValor, but applied to novas, since m_opcoes must not change
        // yet.
        if (l.chave.startsWith(kCaixa))
            novas.opcoesCaixa.insert(l.chave.mid(kCaixa.size()), *v);
        else
            novas.opcoesGerais.insert(l.chave.mid(kGerais.size()), *v);
    }
    // The colours are added by hand as they have no Ligacao. Each goes through corParaColuna, so
    // that 2147483663 is written as -2147483633 and reads back as the same colour.
    for (int i = 0; i < 4; ++i)
        novas.opcoesGerais.insert(QString::fromLatin1(kColunasCores[i]), corParaColuna(corCrediario(i)));
    novas.opcoesCaixa.insert(QStringLiteral("COR_LISTAITENS"), corParaColuna(m_corListaItens));
    // gravarOpcoesSistema reports a missing row by exception, just as for other errors it raises.
    // Caught here, it becomes a message and the window stays open with its values.
    try {
        gravarOpcoesSistema(m_conexao, novas);
    } catch (const std::exception &e) {
        avisarErro(QStringLiteral("Não foi possível gravar as configurações"), e);
        return false;
    }
    // Reached only after the commit, so the window's copy again matches what was written.
    m_opcoes = novas;
    return true;
}

void abrirConfiguracoes()
{
    // Without the data module there is no connection to take, so this ends by exception before any
    // window is made.
    if (!dmDados)
        throw fb::ErroConexao(QStringLiteral("Banco de dados principal não aberto"));
    // Connects on demand, because the window's constructor already queries the database.
    if (!dmDados->BDCorvantel.conectada())
        dmDados->conectarPrincipal();
    // The cash box as Config.dat names it now.
    const QString caixa = dmDados->abrirConfig().CAIXA;
    // The window is a local object and is destroyed when this function ends, so ExibirModal has to
    // return only after it has been closed.
    TfrmConfig janela(dmDados->BDCorvantel, caixa, janelaPrincipal());
    ExibirModal(janela);
}
