/*
 * Builds the customer window on top of TfrmCadastroBase: three pages of fields bound to columns,
 * extra checks and its own versions of the command buttons. `abrirCliente` sets the CLI parameter
 * and has the base read that customer; `linhaMostrada` then adjusts the labels and the photo. Most
 * button handlers check the state, call the base version and check the state again, because the
 * base reports its outcome only through the state. `m_cli` and the CLI parameter must change
 * together. Checks on leaving a field run through the event queue, so each tests the state anew.
 */
#include "masterdata/untCadClientes.h"

#include "masterdata/LigacoesCadastro.h"
#include "masterdata/untAbrirFoto.h"
#include "masterdata/untFichaClientes.h"
#include "platform/Ambiente.h"
#include "shell/regras/Usuarios.h"
#include "shell/regras/ValorDigitado.h"
#include "shell/untAppException.h"
#include "shell/untDados.h"
#include "shell/untPesCidades.h"
#include "shell/untPesCli.h"
#include "shell/untPrincipal.h"
#include "shell/untRotinas.h"

#include <algorithm>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Turns an invalid or null value into an empty text, so callers need not tell the two apart.
QString texto(const QVariant &v) { return v.isValid() && !v.isNull() ? v.toString() : QString(); }

// A choice of a list. A stored value the list lacks (written by the tills or an import) is shown
// and kept as it is until another choice is made.
class LigacaoComboMantida : public LigacaoCampo {
public:
    LigacaoComboMantida(const QString &coluna, QComboBox *c) : LigacaoCampo(coluna, c), m_c(c) {}
    void mostrar(const QVariant &v) override
    {
        // Holds the stored value until the list proves to contain it. For example, "SUSPENSO" is
        // not in the list of `cbSITUACAO`: the index becomes -1, the text appears as placeholder,
        // and `valor` gives "SUSPENSO" back unchanged.
        m_foraDaLista = texto(v);
        // `findText` compares the whole text and its case by default, so "ativo" does not match
        // "ATIVO" and is kept as an outside value.
        const int i = m_c->findText(m_foraDaLista);
        m_c->setCurrentIndex(i);
        if (i >= 0)
            m_foraDaLista.clear();
        // Also runs for a listed value, where it empties the placeholder; otherwise the previous
        // customer's outside value could reappear whenever nothing is selected.
        m_c->setPlaceholderText(m_foraDaLista);
    }
    // A selected entry wins over the kept value, so the first choice the user makes replaces it.
    QVariant valor() const override { return m_c->currentIndex() >= 0 ? m_c->currentText() : m_foraDaLista; }
    void definirSomenteLeitura(bool s) override { m_c->setEnabled(!s); }

private:
    QComboBox *m_c;
    QString m_foraDaLista;
};

// City and state: filled by the default city or the municipality pick list, never typed.
class LigacaoSomenteLeitura : public LigacaoCampo {
public:
    LigacaoSomenteLeitura(const QString &coluna, QLineEdit *e) : LigacaoCampo(coluna, e), m_e(e) { participa = false; }
    void mostrar(const QVariant &v) override { m_e->setText(texto(v)); }
    QVariant valor() const override { return m_e->text().trimmed(); }
    // Ignores the requested state, so starting an edit does not open these fields for typing.
    void definirSomenteLeitura(bool) override { m_e->setReadOnly(true); }

private:
    QLineEdit *m_e;
};

// Takes eleven digits; the character after the semicolon is what Qt shows in positions not yet
// filled.
const QString MascaraFone = QStringLiteral("(99) 99999-9999;_");

// Each logical row takes two grid rows, the label above its field: row 3 puts the label in grid
// row 6 and the field in row 7. Code that places widgets in the grid directly must count the same
// way. The label is returned so that `trocaTipoCliente` can change its text.
QLabel *rotulo(QGridLayout *g, int linha, int coluna, const QString &texto, QWidget *w, int vao = 1)
{
    auto *l = new QLabel(texto);
    g->addWidget(l, linha * 2, coluna, 1, vao);
    g->addWidget(w, linha * 2 + 1, coluna, 1, vao);
    return l;
}

// The first widget takes the spare width and the second keeps its natural size, so a small button
// can share one grid cell with its field.
QWidget *lado(QWidget *a, QWidget *b)
{
    auto *w = new QWidget;
    auto *h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(2);
    h->addWidget(a, 1);
    h->addWidget(b);
    return w;
}

QComboBox *novoCombo(const QString &coluna, const QStringList &valores)
{
    auto *c = new QComboBox;
    c->setObjectName(QStringLiteral("cb") + coluna);
    c->addItems(valores);
    return c;
}

QPushButton *botaoPequeno(const QString &texto, const char *nome, const QString &dica)
{
    auto *b = new QPushButton(texto);
    b->setObjectName(QString::fromLatin1(nome));
    b->setToolTip(dica);
    b->setAutoDefault(false);
    // Clicking such a button leaves the focus where it is, so it does not set off the checks that
    // run on leaving a field.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

} // namespace

// `btFotoClick` opens the photo window through this object, which starts out holding
// `abrirFotoJanela`.
PontoModal<std::optional<QString>(QString, QString)> pontoAbrirFoto{"AbrirFoto", abrirFotoJanela};

// Gives no value when the window is cancelled. That test comes first because the chosen path is
// shared by all photo windows and may come from an earlier one.
std::optional<QString> abrirFotoJanela(QString baseCaptura, QString pasta)
{
    TfrmAbrirFoto janela(QApplication::activeWindow());
    janela.baseCaptura = baseCaptura;
    janela.definirPasta(pasta);
    if (janela.exec() != QDialog::Accepted)
        return std::nullopt;
    return TfrmAbrirFoto::arquivoEscolhido();
}

// Uses the connection and the till of the global data module, so `dmDados` must exist before the
// window is built this way.
TfrmCadClientes::TfrmCadClientes(QWidget *parent) : TfrmCadClientes(dmDados->BDCorvantel, dmDados->caixa(), parent) {}

TfrmCadClientes::TfrmCadClientes(fb::Conexao &conexao, const QString &caixa, QWidget *parent)
    : TfrmCadastroBase(QStringLiteral("Corvantel - Cadastro de Clientes"), tabelaClientes(), conexao, parent),
      m_caixa(caixa)
{
    setObjectName(QStringLiteral("frmCadClientes"));
    // The main window may not exist; the fixed data folder is used then.
    pastaDados = frmPrincipal ? frmPrincipal->PastaDados : TfrmPrincipal::PastaDadosFixa;
    btNavegador->hide(); // one customer at a time
    definirAposGravar(AposGravar::MesmaLinha);

    auto *v = new QVBoxLayout(pnCampos);
    v->setContentsMargins(6, 2, 6, 2);
    v->setSpacing(4);
    auto *topo = new QHBoxLayout;
    btAtualizar = botaoPequeno(QStringLiteral("A&tualizar"), "btAtualizar", QStringLiteral("F5 - Atualizar"));
    btImprimir = botaoPequeno(QStringLiteral("&Imprimir Ficha"), "btImprimir", QStringLiteral("Ficha do cliente"));
    topo->addWidget(btAtualizar);
    topo->addWidget(btImprimir);
    topo->addStretch(1);
    ckATACADO = ligarMarca(QStringLiteral("ATACADO"), QStringLiteral("Cliente de Atacado"));
    topo->addWidget(ckATACADO);
    v->addLayout(topo);

    PageControl1 = new QTabWidget(pnCampos);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->setFocusPolicy(Qt::NoFocus);
    v->addWidget(PageControl1, 1);
    auto *p1 = new QWidget;
    auto *p2 = new QWidget;
    auto *p3 = new QWidget;
    PageControl1->addTab(p1, QStringLiteral("Inf. Pessoais"));
    PageControl1->addTab(p2, QStringLiteral("Inf. Adcionais"));
    PageControl1->addTab(p3, QStringLiteral("Observações e Crediário"));
    // This page comes first: `montarCrediario` connects its address and district to fields created
    // here. The order also has to match the tabs, since `focarPelaPagina` chooses a field by page
    // index.
    montarPessoais(p1);
    montarAdicionais(p2);
    montarCrediario(p3);

    // Runs after the pages are built, because the building methods create these four buttons.
    for (QPushButton *b : {btPesquisar, btPesquisar2, btPesquisar3, btAtualizar})
        participarDoToggle(b);
    religar(btNovo, &TfrmCadClientes::btNovoClick);
    religar(btAlterar, &TfrmCadClientes::btAlterarClick);
    religar(btexcluir, &TfrmCadClientes::btexcluirClick);
    religar(btGravar, &TfrmCadClientes::btGravarClick);
    religar(btCancelar, &TfrmCadClientes::btCancelarClick);
    for (QPushButton *b : {btPesquisar, btPesquisar2, btPesquisar3})
        connect(b, &QPushButton::clicked, this, &TfrmCadClientes::btPesquisarClick);
    connect(btAtualizar, &QPushButton::clicked, this, &TfrmCadClientes::btAtualizarClick);
    connect(btImprimir, &QPushButton::clicked, this, &TfrmCadClientes::btImprimirClick);
    connect(btCidade, &QPushButton::clicked, this, &TfrmCadClientes::btCidadeClick);
    connect(btFoto, &QPushButton::clicked, this, &TfrmCadClientes::btFotoClick);
    // Changes the labels as soon as another kind of person is chosen, without waiting for the
    // focus to leave the list.
    connect(cbPESSOA, &QComboBox::currentTextChanged, this, &TfrmCadClientes::trocaTipoCliente);

    // F3 searches and F5 refreshes, while browsing (their buttons are disabled while editing).
    definirTecla(Qt::Key_F3, [this] {
        if (btPesquisar->isEnabled())
            btPesquisar->click();
    });
    // In the shared key table F5 presses "Alterar"; in this window it refreshes the customer
    // instead.
    definirTecla(Qt::Key_F5, [this] {
        if (btAtualizar->isEnabled())
            btAtualizar->click();
    });
    // Makes the key hint agree with the new meaning of F5. The label is found by its exact text,
    // so the two wordings must stay the same.
    for (QLabel *l : sbTeclas->findChildren<QLabel *>())
        if (l->text() == QStringLiteral("F5 - ALTERAR"))
            l->setText(QStringLiteral("F5 - ATUALIZAR"));
    auto *f3 = new QLabel(QStringLiteral("F3 - PESQUISAR"), sbTeclas);
    f3->setContentsMargins(4, 0, 8, 0);
    sbTeclas->insertWidget(0, f3);

    definirPrimeiroCampo(edNOME);
    botoesDeEdicao();
    // No customer is shown yet, so this sets the starting layout; without it the RG and CNPJ
    // fields would both be visible in the same cell.
    trocaTipoCliente(QStringLiteral("FISICA"));
    resize(900, 640);
}

// Creates the list and binds it to its column in one step. The caller still has to place it in a
// layout.
QComboBox *TfrmCadClientes::combo(const QString &coluna, const QStringList &valores)
{
    QComboBox *c = novoCombo(coluna, valores);
    ligar(std::make_unique<LigacaoComboMantida>(coluna, c));
    return c;
}

// The register's own handlers take the skeleton's place on the button (and so on its key).
void TfrmCadClientes::religar(QPushButton *botao, void (TfrmCadClientes::*acao)())
{
    // Removes every connection from this button's click to this window, so it must run before any
    // other handler of the window is connected to that button.
    disconnect(botao, &QPushButton::clicked, this, nullptr);
    connect(botao, &QPushButton::clicked, this, acao);
}

// Builds the read-only code and name shown at the top of the second and third pages. The search
// button goes back through the reference parameter, since each page keeps its own.
QWidget *TfrmCadClientes::cabecalhoRepetido(QWidget *pagina, QPushButton *&pesquisar, const char *nomeBotao)
{
    auto *w = new QWidget(pagina);
    auto *g = new QGridLayout(w);
    g->setContentsMargins(8, 4, 8, 4);
    g->setHorizontalSpacing(8);
    g->setVerticalSpacing(2);
    auto *cod = new QLineEdit(w);
    auto *nome = new QLineEdit(w);
    for (QLineEdit *e : {cod, nome}) {
        e->setReadOnly(true);
        e->installEventFilter(this); // the hint in the status bar
    }
    cod->setStatusTip(QStringLiteral("Código do cliente"));
    nome->setStatusTip(QStringLiteral("Nome do cliente"));
    cod->setMaximumWidth(110);
    pesquisar = botaoPequeno(QStringLiteral("Pesquisar"), nomeBotao, QStringLiteral("F3 - Pesquisar"));
    rotulo(g, 0, 0, QStringLiteral("Código"), lado(cod, pesquisar));
    rotulo(g, 0, 1, QStringLiteral("Nome"), nome);
    g->setColumnStretch(1, 1);
    // Joining these lists is what keeps the copies filled: the connections made in
    // `montarPessoais` go through the lists at each change, so pages built later are included.
    m_codigos << cod;
    m_nomes << nome;
    return w;
}

// Creates and binds the fields first, then places them, and finally connects the copies on the
// other pages. The window's other methods use these fields, so it must run before them.
void TfrmCadClientes::montarPessoais(QWidget *pagina)
{
    auto *h = new QHBoxLayout(pagina);
    h->setContentsMargins(2, 4, 2, 2);
    auto *esquerda = new QVBoxLayout;
    h->addLayout(esquerda, 1);

    QGridLayout *g = criarPainel(esquerda, QStringLiteral("Dados Pessoais"));
    edCOD = ligarChave();
    edCOD->setMaximumWidth(110);
    btPesquisar = botaoPequeno(QStringLiteral("Pesquisar"), "btPesquisar", QStringLiteral("F3 - Pesquisar"));
    edDATA_CAD = new QLineEdit;
    edDATA_CAD->setObjectName(QStringLiteral("edDATA_CAD"));
    edDATA_CAD->setInputMask(QStringLiteral("99/99/9999;_"));
    edDATA_CAD->setMaximumWidth(110);
    // The binding is handed over with its ownership; the line edit gets its parent when it is
    // placed in the layout.
    ligar(std::make_unique<LigacaoData>(QStringLiteral("DATA_CAD"), edDATA_CAD));
    cbPESSOA = combo(QStringLiteral("PESSOA"), {QStringLiteral("FISICA"), QStringLiteral("JURIDICA")});
    cbSITUACAO = combo(QStringLiteral("SITUACAO"), {QStringLiteral("ATIVO"), QStringLiteral("INATIVO"),
                                                         QStringLiteral("INADIMPLENTE"), QStringLiteral("NEGATIVADO"),
                                                         QStringLiteral("FALECIDO")});
    edNOME = ligarTexto(QStringLiteral("NOME"), 60);
    edAPELIDO = ligarTexto(QStringLiteral("APELIDO"), 60);
    edNASCIMENTO = new QLineEdit;
    edNASCIMENTO->setObjectName(QStringLiteral("edNASCIMENTO"));
    edNASCIMENTO->setInputMask(QStringLiteral("99/99/9999;_"));
    edNASCIMENTO->setMaximumWidth(110);
    ligar(std::make_unique<LigacaoData>(QStringLiteral("NASCIMENTO"), edNASCIMENTO));
    edENDERECO = ligarTexto(QStringLiteral("ENDERECO"), 60);
    edBAIRRO = ligarTexto(QStringLiteral("BAIRRO"), 20);
    edCIDADE = new QLineEdit;
    edCIDADE->setObjectName(QStringLiteral("edCIDADE"));
    ligar(std::make_unique<LigacaoSomenteLeitura>(QStringLiteral("CIDADE"), edCIDADE));
    edUF = new QLineEdit;
    edUF->setObjectName(QStringLiteral("edUF"));
    edUF->setMaximumWidth(50);
    ligar(std::make_unique<LigacaoSomenteLeitura>(QStringLiteral("UF"), edUF));
    btCidade = botaoPequeno(QStringLiteral("..."), "btCidade", QStringLiteral("Pesquisar o município"));
    // The 8 is the number of digits in the mask, not the ten characters displayed with the dot and
    // the hyphen.
    edCEP = ligarTexto(QStringLiteral("CEP"), 8, Caixa::Livre, QStringLiteral("99.999-999;_"));
    edCOMPLEMENTO = ligarTexto(QStringLiteral("COMPLEMENTO"), 60);
    edNATURALIDADE = ligarTexto(QStringLiteral("NATURALIDADE"), 20);
    edMAE = ligarTexto(QStringLiteral("MAE"), 60);
    edPAI = ligarTexto(QStringLiteral("PAI"), 60);

    rotulo(g, 0, 0, QStringLiteral("Código"), lado(edCOD, btPesquisar));
    rotulo(g, 0, 1, QStringLiteral("Data Cadastro"), edDATA_CAD);
    rotulo(g, 0, 2, QStringLiteral("Pessoa"), cbPESSOA);
    rotulo(g, 0, 3, QStringLiteral("Situação"), cbSITUACAO);
    lbNome = rotulo(g, 1, 0, QStringLiteral("Nome"), edNOME, 2);
    lbApelido = rotulo(g, 1, 2, QStringLiteral("Apelido"), edAPELIDO, 2);
    lbNascimento = rotulo(g, 2, 0, QStringLiteral("Nascimento"), edNASCIMENTO);
    rotulo(g, 2, 1, QStringLiteral("Endereço"), edENDERECO, 2);
    rotulo(g, 2, 3, QStringLiteral("Bairro"), edBAIRRO);
    rotulo(g, 3, 0, QStringLiteral("Cidade"), lado(edCIDADE, btCidade), 2);
    rotulo(g, 3, 2, QStringLiteral("UF"), edUF);
    rotulo(g, 3, 3, QStringLiteral("CEP"), edCEP);
    rotulo(g, 4, 0, QStringLiteral("Complemento"), edCOMPLEMENTO, 2);
    rotulo(g, 4, 2, QStringLiteral("Naturalidade"), edNATURALIDADE, 2);
    rotulo(g, 5, 0, QStringLiteral("Mãe"), edMAE, 2);
    rotulo(g, 5, 2, QStringLiteral("Pai"), edPAI, 2);
    for (int c = 0; c < 4; ++c)
        g->setColumnStretch(c, 1);

    QGridLayout *c = criarPainel(esquerda, QStringLiteral("Contato"));
    edCEL = ligarTexto(QStringLiteral("CEL"), 11, Caixa::Livre, MascaraFone);
    edFONE = ligarTexto(QStringLiteral("FONE"), 11, Caixa::Livre, QStringLiteral("(99) 9.9999-9999;_"));
    cbFONE2TIPO = combo(QStringLiteral("FONE2TIPO"),
                        {QString(), QStringLiteral("PROPRIO"), QStringLiteral("PUBLICO"), QStringLiteral("RECADOS")});
    edEMAIL = ligarTexto(QStringLiteral("EMAIL"), 40, Caixa::Minusculas);
    edCEL->setMinimumWidth(125);
    edFONE->setMinimumWidth(125);
    rotulo(c, 0, 0, QStringLiteral("Celular"), edCEL);
    rotulo(c, 0, 1, QStringLiteral("Telefone Fixo"), edFONE);
    rotulo(c, 0, 2, QStringLiteral("Tipo"), cbFONE2TIPO);
    rotulo(c, 0, 3, QStringLiteral("E-mail"), edEMAIL, 2);
    // The e-mail spans columns 3 and 4, which each stretch twice as much as the others, so it gets
    // the most room.
    for (int k = 0; k < 5; ++k)
        c->setColumnStretch(k, k >= 3 ? 2 : 1);

    QGridLayout *d = criarPainel(esquerda, QStringLiteral("Identificação"));
    edRG = ligarTexto(QStringLiteral("RG"), 15);
    edDATA_RG = new QLineEdit;
    edDATA_RG->setObjectName(QStringLiteral("edDATA_RG"));
    edDATA_RG->setInputMask(QStringLiteral("99/99/9999;_"));
    edDATA_RG->setMaximumWidth(110);
    ligar(std::make_unique<LigacaoData>(QStringLiteral("DATA_RG"), edDATA_RG));
    edORGAO_RG = ligarTexto(QStringLiteral("ORGAO_RG"), 20);
    edCPF = ligarTexto(QStringLiteral("CPF"), 11, Caixa::Livre, QStringLiteral("999.999.999-99;_"));
    edCNPJ = ligarTexto(QStringLiteral("CNPJ"), 14, Caixa::Livre, QStringLiteral("99.999.999/9999-99;_"));
    edIE = ligarTexto(QStringLiteral("IE"), 14);
    lbRG = rotulo(d, 0, 0, QStringLiteral("RG"), edRG);
    // Shares grid row 1, column 0 with `edRG`, as `edIE` shares its cell with `edDATA_RG`.
    // `trocaTipoCliente` must keep just one field of each pair visible.
    d->addWidget(edCNPJ, 1, 0);
    lbDataRG = rotulo(d, 0, 1, QStringLiteral("Data Emissão"), edDATA_RG);
    d->addWidget(edIE, 1, 1);
    lbOrgaoRG = rotulo(d, 0, 2, QStringLiteral("Órgão Emissor"), edORGAO_RG);
    lbCPF = rotulo(d, 0, 3, QStringLiteral("CPF"), edCPF);
    for (int k = 0; k < 4; ++k)
        d->setColumnStretch(k, 1);
    esquerda->addStretch(1);

    auto *direita = new QVBoxLayout;
    h->addLayout(direita);
    QGridLayout *f = criarPainel(direita, QStringLiteral("Foto"));
    Image1 = new QLabel;
    Image1->setObjectName(QStringLiteral("Image1"));
    // `carregarFoto` scales the picture to this size, so the label must not grow or shrink with
    // its content.
    Image1->setFixedSize(150, 180);
    Image1->setFrameShape(QFrame::Box);
    Image1->setAlignment(Qt::AlignCenter);
    btFoto = botaoPequeno(QStringLiteral("Foto"), "btFoto", QStringLiteral("Abrir ou capturar a foto do cliente"));
    f->addWidget(Image1, 0, 0);
    f->addWidget(btFoto, 1, 0);
    direita->addStretch(1);

    // Mirrors of the other pages.
    for (auto [campo, espelhos] : {std::pair{edCOD, &m_codigos}, std::pair{edNOME, &m_nomes},
                                   std::pair{edENDERECO, &m_enderecos}, std::pair{edBAIRRO, &m_bairros},
                                   std::pair{edCIDADE, &m_cidades}})
        // The text as it is now: a signal may carry a text the upper-casing has already replaced.
        connect(campo, &QLineEdit::textChanged, this, [campo = campo, espelhos = espelhos] {
            // Copies to each field in the list. The list is reached by pointer because it is still
            // empty when this connection is made.
            for (QLineEdit *e : *espelhos)
                if (e->text() != campo->text()) // the cursor of the one being typed in stays put
                    e->setText(campo->text());
        });
}

// Adds the workplace and personal references to the second page, below a header that repeats the
// code and name from the first.
void TfrmCadClientes::montarAdicionais(QWidget *pagina)
{
    auto *v = new QVBoxLayout(pagina);
    v->setContentsMargins(2, 4, 2, 2);
    v->addWidget(cabecalhoRepetido(pagina, btPesquisar2, "btPesquisar2"));

    QGridLayout *t = criarPainel(v, QStringLiteral("Local de Trabalho"));
    edEMPRESA = ligarTexto(QStringLiteral("EMPRESA"), 60);
    edPROFISSAO = ligarTexto(QStringLiteral("PROFISSAO"), 30);
    edENDTRAB = ligarTexto(QStringLiteral("ENDTRAB"), 50);
    edBAIRROTRAB = ligarTexto(QStringLiteral("BAIRROTRAB"), 30);
    edCIDADETRAB = ligarTexto(QStringLiteral("CIDADETRAB"), 30);
    edFONETRAB = ligarTexto(QStringLiteral("FONETRAB"), 11, Caixa::Livre, MascaraFone);
    edTEMPOSERV = new QLineEdit;
    edTEMPOSERV->setObjectName(QStringLiteral("edTEMPOSERV"));
    edTEMPOSERV->setInputMask(QStringLiteral("99/99/9999;_"));
    edTEMPOSERV->setMaximumWidth(110);
    ligar(std::make_unique<LigacaoData>(QStringLiteral("TEMPOSERV"), edTEMPOSERV));
    rotulo(t, 0, 0, QStringLiteral("Empresa"), edEMPRESA, 2);
    rotulo(t, 0, 2, QStringLiteral("Profissão"), edPROFISSAO);
    rotulo(t, 1, 0, QStringLiteral("Endereço"), edENDTRAB, 2);
    rotulo(t, 1, 2, QStringLiteral("Bairro"), edBAIRROTRAB);
    rotulo(t, 2, 0, QStringLiteral("Cidade"), edCIDADETRAB);
    rotulo(t, 2, 1, QStringLiteral("Telefone"), edFONETRAB);
    rotulo(t, 2, 2, QStringLiteral("Admissão"), edTEMPOSERV);
    for (int c = 0; c < 3; ++c)
        t->setColumnStretch(c, 1);

    QGridLayout *r = criarPainel(v, QStringLiteral("Referências Pessoais"));
    // The labels, not the column names, tell what is stored: REFCOMERCIAL2 takes the relative's
    // address and REFC3CONTADO the acquaintance's address.
    edREFCOMERCIAL1 = ligarTexto(QStringLiteral("REFCOMERCIAL1"), 60);
    edREFC1FONE = ligarTexto(QStringLiteral("REFC1FONE"), 11, Caixa::Livre, MascaraFone);
    edREFC1CONTADO = ligarTexto(QStringLiteral("REFC1CONTADO"), 25);
    edREFCOMERCIAL2 = ligarTexto(QStringLiteral("REFCOMERCIAL2"), 60);
    edREFCOMERICAL3 = ligarTexto(QStringLiteral("REFCOMERICAL3"), 60);
    edREFC3FONE = ligarTexto(QStringLiteral("REFC3FONE"), 11, Caixa::Livre, MascaraFone);
    edREFC3CONTADO = ligarTexto(QStringLiteral("REFC3CONTADO"), 25);
    rotulo(r, 0, 0, QStringLiteral("Nome de um parente"), edREFCOMERCIAL1, 2);
    rotulo(r, 0, 2, QStringLiteral("Telefone"), edREFC1FONE);
    rotulo(r, 0, 3, QStringLiteral("Parentesco"), edREFC1CONTADO);
    rotulo(r, 1, 0, QStringLiteral("Endereço do parente"), edREFCOMERCIAL2, 4);
    rotulo(r, 2, 0, QStringLiteral("Nome de um conhecido"), edREFCOMERICAL3, 2);
    rotulo(r, 2, 2, QStringLiteral("Telefone"), edREFC3FONE);
    rotulo(r, 2, 3, QStringLiteral("Endereço"), edREFC3CONTADO);
    for (int c = 0; c < 4; ++c)
        r->setColumnStretch(c, 1);
    v->addStretch(1);
}

// Must run after `montarPessoais`, whose address and district fields it connects to its own.
void TfrmCadClientes::montarCrediario(QWidget *pagina)
{
    auto *v = new QVBoxLayout(pagina);
    v->setContentsMargins(2, 4, 2, 2);
    v->addWidget(cabecalhoRepetido(pagina, btPesquisar3, "btPesquisar3"));

    // Address and district are typed here too, kept equal to the first page's; the city is not.
    QGridLayout *e = criarPainel(v, QStringLiteral("Endereço"));
    // The address and the district each have two bound fields now, so both must hold the same text
    // whenever the row is collected from the fields.
    auto *endereco = ligarTexto(QStringLiteral("ENDERECO"), 60);
    auto *bairro = ligarTexto(QStringLiteral("BAIRRO"), 20);
    // Own object names tell these two from the fields of the first page that are bound to the same
    // columns.
    endereco->setObjectName(QStringLiteral("edENDERECO3"));
    bairro->setObjectName(QStringLiteral("edBAIRRO3"));
    for (auto [espelho, original] : {std::pair{endereco, edENDERECO}, std::pair{bairro, edBAIRRO}})
        connect(espelho, &QLineEdit::textChanged, original, [espelho = espelho, original = original] {
            // Carries the text back to the first page; `montarPessoais` connected the other
            // direction. The comparison ends the round trip: once both texts are equal, neither
            // side sets the other again.
            if (original->text() != espelho->text())
                original->setText(espelho->text());
        });
    auto *cidade = new QLineEdit;
    // Not bound to a column: it just repeats `edCIDADE` through the `m_cidades` list.
    cidade->setReadOnly(true);
    m_enderecos << endereco;
    m_bairros << bairro;
    m_cidades << cidade;
    rotulo(e, 0, 0, QStringLiteral("Endereço"), endereco, 2);
    rotulo(e, 0, 2, QStringLiteral("Bairro"), bairro);
    rotulo(e, 0, 3, QStringLiteral("Cidade"), cidade);
    for (int c = 0; c < 4; ++c)
        e->setColumnStretch(c, 1);

    QGridLayout *c = criarPainel(v, QStringLiteral("Crediário"));
    cbTIPO_IMOVEL = combo(QStringLiteral("TIPO_IMOVEL"), {QString(), QStringLiteral("PROPIA QUITADA"),
                                                               QStringLiteral("PROPIA FINANCIADA"), QStringLiteral("ALUGADA")});
    // Builds a right-aligned number field whose text before and after the number is decoration.
    // RENDA, for example, gets "R$ " in front and two decimals, while TEMPORESIDENCIA gets " ANOS"
    // behind and one decimal.
    const auto numero = [this](const char *coluna, const QString &prefixo, const QString &sufixo, int casas) {
        auto *x = new QLineEdit;
        x->setObjectName(QStringLiteral("ed") + QString::fromLatin1(coluna));
        x->setAlignment(Qt::AlignRight);
        ligar(std::make_unique<LigacaoDecimal>(QString::fromLatin1(coluna), x, casas, prefixo, sufixo));
        return x;
    };
    edTEMPORESIDENCIA = numero("TEMPORESIDENCIA", {}, QStringLiteral(" ANOS"), 1);
    edRENDA = numero("RENDA", QStringLiteral("R$ "), {}, 2);
    edLIMITE = numero("LIMITE", QStringLiteral("R$ "), {}, 2);
    edDESCONTO = numero("DESCONTO", {}, QStringLiteral("%"), 2);
    edPRESTACAOMAX = numero("PRESTACAOMAX", QStringLiteral("R$ "), {}, 2);
    edDIABASE = ligarTexto(QStringLiteral("DIABASE"), 2, Caixa::Livre);
    // Accepts up to two digits and nothing else; no digits at all is also allowed, so the field
    // can be cleared.
    edDIABASE->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,2}")), edDIABASE));
    ckVIP = ligarMarca(QStringLiteral("VIP"), QStringLiteral("Cliente VIP"));
    rotulo(c, 0, 0, QStringLiteral("Imóvel"), cbTIPO_IMOVEL);
    rotulo(c, 0, 1, QStringLiteral("Tempo de residência"), edTEMPORESIDENCIA);
    rotulo(c, 0, 2, QStringLiteral("Renda"), edRENDA);
    rotulo(c, 0, 3, QStringLiteral("Limite"), edLIMITE);
    rotulo(c, 1, 0, QStringLiteral("Desconto"), edDESCONTO);
    rotulo(c, 1, 1, QStringLiteral("Prestação máxima"), edPRESTACAOMAX);
    rotulo(c, 1, 2, QStringLiteral("Dia base"), edDIABASE);
    // Grid row 3 is the field line of logical row 1, so the check box lines up with the fields and
    // not with their labels.
    c->addWidget(ckVIP, 3, 3);
    for (int k = 0; k < 4; ++k)
        c->setColumnStretch(k, 1);

    QGridLayout *o = criarPainel(v, QStringLiteral("Observações"));
    edOBS = ligarMemo(QStringLiteral("OBS"), 500);
    o->addWidget(edOBS, 0, 0);
    v->addStretch(1);
}

// ---------------------------------------------------------------------------------------------

void TfrmCadClientes::showEvent(QShowEvent *e)
{
    // The base goes first, then the window returns to its first page. A failure to read the
    // options is reported but does not close the window.
    TfrmCadastroBase::showEvent(e);
    PageControl1->setCurrentIndex(0);
    try {
        lerOpcoes();
    } catch (const std::exception &erro) {
        avisarErro(QStringLiteral("Não foi possível ler as configurações"), erro);
    }
}

// The assignment happens after a successful read, so a failure keeps the options that were there
// before.
void TfrmCadClientes::lerOpcoes() { m_opcoes = lerOpcoesCliente(m_conexao, m_caixa); }

// Refused during an edit, whose typed values a new read would replace. `m_cli` is kept so that
// `btAtualizarClick` can open the same customer again, and the parameter must be set before
// `abrir` runs the query with it.
void TfrmCadClientes::abrirCliente(const QString &cod)
{
    if (estado() != EstadoCadastro::Navegando)
        return;
    m_cli = cod;
    definirParametro(QStringLiteral("CLI"), cod);
    try {
        abrir();
    } catch (const std::exception &e) {
        avisarErro(QStringLiteral("Não foi possível abrir o cliente"), e);
    }
}

void TfrmCadClientes::linhaMostrada()
{
    // Uses the row's value instead of relying on the list's signal, which is not sent when two
    // customers in a row have the same kind, and whose text is empty for a value outside the list.
    trocaTipoCliente(texto(valor(QStringLiteral("PESSOA"))));
    carregarFoto();
}

void TfrmCadClientes::carregarFoto()
{
    // Clears the hint left by a previous customer without a photo.
    lbDica->clear();
    QImage img;
    const QString foto = texto(valor(QStringLiteral("FOTO")));
    // The customer's own picture is tried first, and the default one is loaded when the path is
    // empty or unreadable. If both fail, the old picture is removed so that it is not taken for
    // this customer's.
    if ((foto.isEmpty() || !img.load(foto)) && !img.load(fotoPadrao(pastaDados))) {
        Image1->clear();
        lbDica->setText(QStringLiteral("Cliente sem foto. Foto padrão ausente!"));
        return;
    }
    Image1->setPixmap(QPixmap::fromImage(img.scaled(Image1->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

// Only "JURIDICA", ignoring case and outer blanks, counts as a company; any other text, including
// an empty one, gets the layout for a person. Just the labels and the fields' visibility or
// enabling change; the values stay.
void TfrmCadClientes::trocaTipoCliente(const QString &pessoa)
{
    const bool juridica = pessoa.trimmed().toUpper() == QStringLiteral("JURIDICA");
    lbRG->setText(juridica ? QStringLiteral("CNPJ") : QStringLiteral("RG"));
    lbDataRG->setText(juridica ? QStringLiteral("IE") : QStringLiteral("Data Emissão"));
    lbNome->setText(juridica ? QStringLiteral("Razão social") : QStringLiteral("Nome"));
    lbApelido->setText(juridica ? QStringLiteral("Nome fantasia") : QStringLiteral("Apelido"));
    lbNascimento->setText(juridica ? QStringLiteral("Data de abertura") : QStringLiteral("Nascimento"));
    // The explicit list type is needed because line edits and labels have different pointer types.
    for (QWidget *w : std::initializer_list<QWidget *>{edRG, edDATA_RG, edORGAO_RG, edCPF, lbOrgaoRG, lbCPF})
        w->setVisible(!juridica);
    edCNPJ->setVisible(juridica);
    edIE->setVisible(juridica);
    // These keep their place and are only disabled, because no company field takes over their
    // cells.
    for (QWidget *w : std::initializer_list<QWidget *>{edNATURALIDADE, edMAE, edPAI})
        w->setEnabled(!juridica);
}

// The walk-in rule relies on `m_nomeGravado`, which `btAlterarClick` fills before the user can
// type. The state test comes first because during an insert that member may still hold another
// customer's name.
std::optional<FalhaCadastro> TfrmCadClientes::validar(const QVariantHash &linha) const
{
    // The walk-in customer keeps its name (a shop's own customer under that code may be renamed).
    if (estado() == EstadoCadastro::Alterando && texto(chaveAtual()).trimmed() == ClienteAvulso
        && m_nomeGravado == NomeClienteAvulso && texto(linha.value(QStringLiteral("NOME"))).trimmed() != NomeClienteAvulso)
        return FalhaCadastro{QStringLiteral("NOME"), QStringLiteral("O nome do cliente avulso não pode ser alterado"), {}};
    // Reached when the walk-in rule does not apply, so its message comes before those of the
    // general checks.
    return criticarCliente(linha);
}

// Defaults replace values already in the row under the same column. They come from `m_opcoes`,
// which `btNovoClick` reads again before the insert begins.
void TfrmCadClientes::valoresPadrao(QVariantHash &linha)
{
    const QVariantHash padrao = novoCliente(m_opcoes, Ambiente::hoje());
    for (auto it = padrao.cbegin(); it != padrao.cend(); ++it)
        linha.insert(it.key(), it.value());
}

void TfrmCadClientes::bloquearRenda(bool bloquear)
{
    // The flag is also tested by `DBEdit42Exit`, so a locked income does not recalculate the
    // limits.
    m_rendaBloqueada = bloquear;
    for (QWidget *w : std::initializer_list<QWidget *>{edRENDA, edLIMITE, edPRESTACAOMAX})
        w->setEnabled(!bloquear);
    // A check box has no read-only mode, so it must also be disabled while browsing, even when the
    // income is not locked.
    ckVIP->setEnabled(!bloquear && estado() != EstadoCadastro::Navegando);
}

// The photo and city buttons work only during an edit, so this must be called after each change of
// state.
void TfrmCadClientes::botoesDeEdicao()
{
    const bool editando = estado() != EstadoCadastro::Navegando;
    btFoto->setEnabled(editando);
    btCidade->setEnabled(editando);
}

// Lifts the income lock so that it does not carry over to the next customer. It also serves a new
// insert, which starts without the lock.
void TfrmCadClientes::aposSairDaEdicao()
{
    bloquearRenda(false);
    botoesDeEdicao();
}

void TfrmCadClientes::focarPelaPagina()
{
    QWidget *const campos[] = {edNOME, edREFCOMERCIAL1, edOBS};
    // The order follows the tabs. The clamp keeps the index inside the array even when the tab
    // widget reports -1 for no page.
    campos[std::clamp(PageControl1->currentIndex(), 0, 2)]->setFocus(Qt::OtherFocusReason);
}

// ---------------------------------------------------------------------------------------------
// Buttons

void TfrmCadClientes::btNovoClick()
{
    if (!aberto() || estado() != EstadoCadastro::Navegando)
        return;
    try {
        // Read again for each new customer, so that settings changed since the window opened take
        // effect. The defaults depend on them, so a failure stops before the insert starts.
        lerOpcoes();
    } catch (const std::exception &e) {
        avisarErro(QStringLiteral("Não foi possível ler as configurações"), e);
        return;
    }
    if (!m_opcoes.temCidadePadrao()) {
        MostrarMensagem(QStringLiteral("Defina a CIDADE PADRAO nas configurações do sistema"));
        return;
    }
    TfrmCadastroBase::btNovoClick();
    // The base may not have started the insert; the steps below apply only to an open one.
    if (estado() != EstadoCadastro::Inserindo)
        return;
    PageControl1->setCurrentIndex(0);
    aposSairDaEdicao(); // a new customer's fields are open to every user
    // Moves the focus to the registration date; the first field given to the base is the name.
    edDATA_CAD->setFocus(Qt::OtherFocusReason);
}

void TfrmCadClientes::btAlterarClick()
{
    if (estado() != EstadoCadastro::Navegando)
        return;
    TfrmCadastroBase::btAlterarClick();
    if (estado() != EstadoCadastro::Alterando)
        return;
    // Must be taken before the user can type, as `validar` compares the new name with the recorded
    // one.
    m_nomeGravado = texto(valor(QStringLiteral("NOME"))).trimmed();
    PageControl1->setCurrentIndex(0);
    edNOME->setFocus(Qt::OtherFocusReason);
    botoesDeEdicao();
    // Access levels of 2 and above may not change the income and the values that go with it. It
    // follows the base call because the VIP box depends on the new state.
    bloquearRenda(NivelAcesso >= 2);
}

void TfrmCadClientes::btGravarClick()
{
    if (estado() == EstadoCadastro::Navegando)
        return;
    const bool inserindo = estado() == EstadoCadastro::Inserindo;
    // Worked out from the current name just before each save, so the two columns are stored
    // together.
    definirValor(QStringLiteral("FONEMA"), fonemaCliente(texto(valor(QStringLiteral("NOME")))));
    const QString antes = m_cli;
    if (inserindo) {
        // The reopened window shows the new customer.
        m_cli = chaveAtual().toString();
        definirParametro(QStringLiteral("CLI"), m_cli);
    }
    TfrmCadastroBase::btGravarClick();
    // The state is the only sign of success: still editing means the save was refused or failed.
    if (estado() == EstadoCadastro::Navegando) {
        aposSairDaEdicao();
    } else if (inserindo) {
        // The insert is still open and its code is not stored, so the previous customer becomes
        // the one to reopen again.
        m_cli = antes;
        definirParametro(QStringLiteral("CLI"), antes);
    }
}

void TfrmCadClientes::btCancelarClick()
{
    if (estado() == EstadoCadastro::Navegando)
        return;
    TfrmCadastroBase::btCancelarClick();
    // If the base is still editing, the edit goes on and its locks and focus must stay.
    if (estado() != EstadoCadastro::Navegando)
        return;
    aposSairDaEdicao();
    focarPelaPagina();
}

void TfrmCadClientes::btexcluirClick()
{
    if (!aberto() || estado() != EstadoCadastro::Navegando || linhaAtual() < 0)
        return;
    // Copied before the question, so the code that is confirmed is the same one that is deleted.
    const QString cod = chaveAtual().toString();
    if (cod.trimmed() == ClienteAvulso) {
        MostrarMensagem(QStringLiteral("Atenção"), QStringLiteral("O cliente avulso não pode ser excluído"));
        return;
    }
    const QString resposta = PedirTexto(QStringLiteral("Excluir registro"),
                                        QStringLiteral("Você vai excluir um cliente. Para confirmar, digite o código do cliente"),
                                        QString(), QStringLiteral("Corvantel - Pesquisa"));
    // A cancelled or wrong answer ends here without a message, and nothing is deleted.
    if (!codigoConfirmaExclusao(resposta, cod))
        return;
    try {
        excluirCliente(m_conexao, cod);
    } catch (const std::exception &e) {
        // The error is logged while the message is put together, and the result of that call
        // becomes its last line.
        MostrarMensagem(QStringLiteral("Atenção"), QStringLiteral("Este cliente não pôde ser excluído"), registrarNoLog(e));
        return;
    }
    // Leaves no customer open and also replaces `m_cli`, so a later refresh does not look for the
    // deleted code.
    abrirCliente(SemCliente);
}

void TfrmCadClientes::btPesquisarClick()
{
    if (estado() != EstadoCadastro::Navegando)
        return;
    // A cancelled search gives no choice, and the customer on screen stays.
    if (const EscolhaPesquisa escolha = PesquisarCliente())
        abrirCliente(texto(escolha->value(QStringLiteral("COD"))));
}

void TfrmCadClientes::btAtualizarClick()
{
    if (estado() != EstadoCadastro::Navegando)
        return;
    // Reads the row again from the database, which brings in changes made at other workstations.
    abrirCliente(m_cli);
}

void TfrmCadClientes::btCidadeClick()
{
    if (estado() == EstadoCadastro::Navegando)
        return;
    const EscolhaPesquisa escolha = PesquisarCidade();
    if (!escolha)
        return;
    // City, state and both IBGE codes are set together because they must describe the same
    // municipality. The name is written in upper case after passing through `TirarAcentos`.
    definirValor(QStringLiteral("CIDADE"), TirarAcentos(texto(escolha->value(QStringLiteral("MUNICIPIO"))), true).toUpper());
    definirValor(QStringLiteral("UF"), texto(escolha->value(QStringLiteral("UF"))));
    definirValor(QStringLiteral("IBGEUF"), texto(escolha->value(QStringLiteral("COD_UF_IBGE"))));
    definirValor(QStringLiteral("IBGECIDADE"), texto(escolha->value(QStringLiteral("COD_MUN_IBGE"))));
}

void TfrmCadClientes::btFotoClick()
{
    if (estado() == EstadoCadastro::Navegando)
        return;
    const QString antes = texto(valor(QStringLiteral("FOTO")));
    // The capture name is made from the photo folder and the customer's code, so pictures of
    // different customers do not overwrite each other.
    const auto escolha = pontoAbrirFoto(baseCapturaFoto(m_opcoes.pastaFotos, chaveAtual().toString()), m_opcoes.pastaFotos);
    // Nothing is set when the window was cancelled or the path is the one already in the row.
    if (!escolha || *escolha == antes)
        return;
    // Tested before the row changes, so a refused file leaves the earlier photo in place.
    if (!fotoAceita(*escolha)) {
        MostrarMensagem(QStringLiteral("O Arvivo não é uma imagem válida."));
        return;
    }
    definirValor(QStringLiteral("FOTO"), *escolha);
    carregarFoto();
}

void TfrmCadClientes::btImprimirClick()
{
    // The card is looked up by code, and a customer still being inserted has no stored row to
    // print.
    if (estado() == EstadoCadastro::Inserindo || linhaAtual() < 0)
        return;
    // The card is a courtesy print: a failure leaves the register as it was.
    try {
        TfrmFichaClientes ficha(m_conexao, m_caixa, chaveAtual().toString());
        ficha.visualizar();
    } catch (const std::exception &) {
    }
}

// ---------------------------------------------------------------------------------------------
// Leaving fields

bool TfrmCadClientes::eventFilter(QObject *objeto, QEvent *evento)
{
    // The three checks that may show messages are queued; changing the labels asks nothing, so it
    // runs at once.
    if (evento->type() == QEvent::FocusOut) {
        // A message box taking the focus is not leaving the field.
        const Qt::FocusReason motivo = static_cast<QFocusEvent *>(evento)->reason();
        if (motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason) {
            // After the focus has moved: the checks may ask questions and move it again.
            if (objeto == edRENDA)
                QMetaObject::invokeMethod(this, &TfrmCadClientes::DBEdit42Exit, Qt::QueuedConnection);
            else if (objeto == edNOME)
                QMetaObject::invokeMethod(this, &TfrmCadClientes::DBEdit2Exit, Qt::QueuedConnection);
            else if (objeto == edCPF)
                QMetaObject::invokeMethod(this, &TfrmCadClientes::DBEdit21Exit, Qt::QueuedConnection);
            else if (objeto == cbPESSOA)
                trocaTipoCliente(cbPESSOA->currentText());
        }
    }
    // The base must see the event too, since the filter also serves the status bar hints.
    return TfrmCadastroBase::eventFilter(objeto, evento);
}

void TfrmCadClientes::DBEdit42Exit()
{
    // The call was queued, so the edit may have been saved or cancelled in the meantime.
    if (estado() == EstadoCadastro::Navegando || m_rendaBloqueada)
        return;
    const QVariant renda = valor(QStringLiteral("RENDA"));
    std::optional<Decimal> r;
    // The row may hold something other than a Decimal here, for instance when the field is empty;
    // `r` then stays without a value.
    if (renda.metaType() == QMetaType::fromType<Decimal>())
        r = renda.value<Decimal>();
    // An emptied income leaves the limits as they were.
    if (const auto limites = limitesDaRenda(r)) {
        // Both values are set again each time the income field is left with a usable amount, so
        // limits typed by hand before that are replaced.
        definirValor(QStringLiteral("LIMITE"), QVariant::fromValue(limites->limite));
        definirValor(QStringLiteral("PRESTACAOMAX"), QVariant::fromValue(limites->prestacaoMax));
    }
}

void TfrmCadClientes::DBEdit2Exit()
{
    // An existing customer would find its own name, so the question makes sense only for a new
    // one.
    if (estado() != EstadoCadastro::Inserindo)
        return;
    const QString nome = texto(valor(QStringLiteral("NOME")));
    if (nome.isEmpty())
        return;
    std::optional<QString> endereco;
    try {
        // Gives an address when another customer has this name, and no value when there is none. A
        // failed search is reported and the insert goes on.
        endereco = enderecoDoHomonimo(m_conexao, nome);
    } catch (const std::exception &e) {
        avisarErro(QStringLiteral("Não foi possível procurar clientes com o mesmo nome"), e);
        return;
    }
    if (!endereco)
        return;
    if (MostrarMensagem(QStringLiteral("Já exixte um cliente cadastrado com o mesno nome"),
                        QStringLiteral("Endereço: ") + *endereco, QStringLiteral("É o mesmo cliente?"),
                        TipoMensagem::Pergunta, BotaoPadrao::Sim)
        == mrSim)
        btCancelarClick();
}

void TfrmCadClientes::DBEdit21Exit()
{
    if (estado() == EstadoCadastro::Navegando)
        return;
    const QString cpf = texto(valor(QStringLiteral("CPF")));
    // An empty CPF is accepted here, so the user can leave the field by clearing it.
    if (cpf.isEmpty())
        return;
    // Asked only for a new customer: the search takes no code to leave out, so during a change it
    // would find the customer's own CPF.
    if (estado() == EstadoCadastro::Inserindo) {
        bool cadastrado = false;
        try {
            cadastrado = cpfCadastrado(m_conexao, cpf);
        } catch (const std::exception &e) {
            avisarErro(QStringLiteral("Não foi possível procurar o CPF"), e);
            return;
        }
        if (cadastrado) {
            MostrarMensagem(QStringLiteral("Cliente já cadastrado"));
            // The edit is dropped without going through `btCancelarClick`, so the steps that
            // handler runs afterwards are repeated here.
            abandonarEdicao();
            aposSairDaEdicao();
            focarPelaPagina();
            return;
        }
    }
    if (!CPF(cpf)) {
        MostrarAtencao(QStringLiteral("CPF Inválido"));
        // Brings the user back to the field. The check runs again on each exit, until the number
        // is valid, the field is empty or the edit ends.
        edCPF->setFocus(Qt::OtherFocusReason);
    }
}
