/*
 * Builds the supplier form and adds to the base register what suppliers need: a CNPJ that locks
 * during editing, a pick list, a refresh, a municipality search and copying through the clipboard.
 * The base class owns the browsing, inserting and editing states, and the handlers here check
 * estado() before they act. Values reach the inputs through bindings registered in the
 * constructor. On a save, gravarLinha first undoes differences that come only from input masks and
 * then hands the old and new rows to gravarFornecedor.
 */
#include "masterdata/untCadFornecedores.h"

#include "masterdata/regras/Fornecedores.h"
#include "masterdata/LigacoesCadastro.h"
#include "masterdata/untPesForn.h"
#include "platform/Ambiente.h"
#include "shell/untAppException.h"
#include "shell/untPesCidades.h"
#include "shell/untRotinas.h"

#include <QClipboard>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString Cod = QStringLiteral("COD");
const QString Cnpj = QStringLiteral("CNPJ");

// Columns typed through a mask: their digits are what counts.
const QStringList &colunasComMascara()
{
    // These are the four columns whose inputs carry a mask on this form. A further masked column
    // belongs in this list too, or gravarLinha would take a mere difference in punctuation for a
    // change.
    static const QStringList c{QStringLiteral("CNPJ"), QStringLiteral("CEP"), QStringLiteral("FONE"),
                               QStringLiteral("FONECONTATO")};
    return c;
}

// The CNPJ: typed on a new supplier, locked while an existing one is edited (and then given back
// exactly as it was read).
class LigacaoCnpj : public LigacaoCampo {
public:
    // Holds plain pointers to the input and the form and owns neither. The form is kept so that
    // the lock can be worked out from its state each time it is needed, with no flag that could
    // fall out of step.
    LigacaoCnpj(QLineEdit *e, const TfrmCadastroBase *janela) : LigacaoCampo(Cnpj, e), m_e(e), m_janela(janela)
    {
        m_e->setInputMask(QStringLiteral("99.999.999/9999-99;_"));
    }
    // Keeps the value exactly as read before showing its digits, because valor() may have to
    // return it. A null shows as an empty input but stays null in m_lido.
    void mostrar(const QVariant &v) override
    {
        m_lido = v;
        m_e->setText(v.isValid() && !v.isNull() ? somenteDigitos(v.toString()) : QString());
    }
    // While a stored supplier is being edited the screen is ignored: 11.222.333/0001-81 goes back
    // with its punctuation, and a null goes back as null. In the other states the digits on screen
    // are returned, here 11222333000181. Stripping is needed because QLineEdit::text() includes
    // the separators of the mask.
    QVariant valor() const override
    {
        if (travado())
            return m_lido;
        return somenteDigitos(m_e->text());
    }
    // A request to unlock is overruled during editing. The state is read at the moment of the
    // call, so the form has to enter Alterando before it unlocks its inputs.
    void definirSomenteLeitura(bool s) override { m_e->setReadOnly(s || travado()); }

private:
    bool travado() const { return m_janela->estado() == EstadoCadastro::Alterando; }
    QLineEdit *m_e;
    const TfrmCadastroBase *m_janela;
    QVariant m_lido;
};

} // namespace

TabelaCadastro tabelaFornecedores()
{
    TabelaCadastro t;
    t.tabela = QStringLiteral("TBFORN");
    t.chave = Cod;
    t.contador = ContadorFornecedores;
    t.colunas = colunasEditadasFornecedor();
    // COD settles the order between suppliers with the same name, so the list comes out the same
    // at each reading.
    t.ordem = QStringLiteral("NOME, COD");
    return t;
}

// Sets up the action buttons, then three panels, then the wiring. Most inputs come from
// ligarTexto; those that need special handling are created by hand and registered through ligar
// with a binding of their own. Buttons are enrolled for enabling and disabling before
// Controlarbotoes() is called near the end.
TfrmCadFornecedores::TfrmCadFornecedores(fb::Conexao &conexao, QWidget *parent)
    : TfrmCadastroBase(QStringLiteral("Corvantel - Cadastro de Fornecedores"), tabelaFornecedores(), conexao, parent)
{
    setObjectName(QStringLiteral("frmCadFornecedores"));
    definirTitulo(QStringLiteral("Cadastro de Fornecedores"));
    auto *v = new QVBoxLayout(pnCampos);
    v->setContentsMargins(6, 4, 6, 4);
    v->setSpacing(6);

    auto *acoes = new QHBoxLayout;
    btPesquisar = new QPushButton(QStringLiteral("&Pesquisar"), pnCampos);
    btPesquisar->setObjectName(QStringLiteral("btPesquisar"));
    btAtualizar = new QPushButton(QStringLiteral("A&tualizar"), pnCampos);
    btAtualizar->setObjectName(QStringLiteral("btAtualizar"));
    for (QPushButton *b : {btPesquisar, btAtualizar}) {
        // Without this, Enter in an input could press one of these buttons when the form is a
        // dialog. Refusing focus as well keeps the cursor where the user was typing.
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::NoFocus);
        acoes->addWidget(b);
    }
    acoes->addStretch(1);
    v->addLayout(acoes);

    QGridLayout *g = criarPainel(v, QStringLiteral("Dados do Fornecedor"));
    edCod = ligarChave();
    edCadastro = new QLineEdit(pnCampos);
    edCadastro->setObjectName(QStringLiteral("edCADASTRO"));
    ligar(std::make_unique<LigacaoData>(QStringLiteral("CADASTRO"), edCadastro));
    cbPessoa = new QComboBox(pnCampos);
    cbPessoa->setObjectName(QStringLiteral("cbPESSOA"));
    ligar(std::make_unique<LigacaoComboValores>(QStringLiteral("PESSOA"), cbPessoa,
                                                QList<QPair<QString, QString>>{{QStringLiteral("FISICA"), QStringLiteral("FISICA")},
                                                                               {QStringLiteral("JURIDICA"), QStringLiteral("JURIDICA")}}));
    edNome = ligarTexto(QStringLiteral("NOME"), 60);
    edFantasia = ligarTexto(QStringLiteral("FANTASIA"), 60);
    edCnpj = new QLineEdit(pnCampos);
    edCnpj->setObjectName(QStringLiteral("edCNPJ"));
    // The binding receives the form itself, since the lock depends on its state. The base part is
    // already built at this point, so estado() can be called.
    ligar(std::make_unique<LigacaoCnpj>(edCnpj, this));
    edIE = ligarTexto(QStringLiteral("IE"), 15);
    rotular(g, 0, 0, QStringLiteral("Código"), edCod);
    rotular(g, 0, 1, QStringLiteral("Cadastro"), edCadastro);
    rotular(g, 0, 2, QStringLiteral("Pessoa"), cbPessoa);
    rotular(g, 1, 0, QStringLiteral("Nome / Razão Social"), edNome, 4);
    rotular(g, 2, 0, QStringLiteral("Nome Fantasia"), edFantasia, 4);
    // The two captions are built by hand instead of through rotular because their pointers are
    // needed later: eventFilter compares the clicked object with them.
    lbCnpj = new QLabel(QStringLiteral("CNPJ / CPF"), pnCampos);
    lbCnpj->setToolTip(QStringLiteral("Duplo clique: copia o CNPJ"));
    lbIE = new QLabel(QStringLiteral("Inscrição Estadual"), pnCampos);
    lbIE->setToolTip(QStringLiteral("Duplo clique: cola os números copiados"));
    g->addWidget(lbCnpj, 6, 0, 1, 2);
    g->addWidget(edCnpj, 7, 0, 1, 2);
    g->addWidget(lbIE, 6, 2, 1, 2);
    g->addWidget(edIE, 7, 2, 1, 2);
    lbCnpj->installEventFilter(this);
    lbIE->installEventFilter(this);

    QGridLayout *e = criarPainel(v, QStringLiteral("Endereço"));
    edEndereco = ligarTexto(QStringLiteral("ENDERECO"), 60);
    edComplemento = ligarTexto(QStringLiteral("COMPLEMENTO"), 60);
    edBairro = ligarTexto(QStringLiteral("BAIRRO"), 20);
    // City and state come from the default or the municipality search, never typed.
    edCidade = new QLineEdit(pnCampos);
    edCidade->setObjectName(QStringLiteral("edCIDADE"));
    // A read-only binding still shows and returns the column's value; SpeedButton1Click changes it
    // through definirValor.
    ligar(std::make_unique<LigacaoSoLeitura>(QStringLiteral("CIDADE"), edCidade));
    edUF = new QLineEdit(pnCampos);
    edUF->setObjectName(QStringLiteral("edUF"));
    ligar(std::make_unique<LigacaoSoLeitura>(QStringLiteral("UF"), edUF));
    edCep = ligarTexto(QStringLiteral("CEP"), 8, Caixa::Livre, QStringLiteral("99.999-999;_"));
    // In this mask a 0 marks an optional digit and the asterisks are fixed characters. The places
    // add up to 1 + 2 + 4 + 4 = 11, the limit given.
    edFone = ligarTexto(QStringLiteral("FONE"), 11, Caixa::Livre, QStringLiteral("(0**00) 0000-0000;_"));
    edEmail = ligarTexto(QStringLiteral("EMAIL"), 40, Caixa::Minusculas);
    dica(edCidade, QStringLiteral("Pesquisar municipio: F11 ou click no botão ao lado"));
    SpeedButton1 = new QToolButton(pnCampos);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(QStringLiteral("..."));
    SpeedButton1->setToolTip(QStringLiteral("Pesquisar municipio (F11)"));
    SpeedButton1->setFocusPolicy(Qt::NoFocus);
    // The input and its search button share one holder, so that rotular can place them as a single
    // widget; the input takes all the spare width.
    auto *cidade = new QWidget(pnCampos);
    auto *lc = new QHBoxLayout(cidade);
    lc->setContentsMargins(0, 0, 0, 0);
    lc->setSpacing(2);
    lc->addWidget(edCidade, 1);
    lc->addWidget(SpeedButton1);
    rotular(e, 0, 0, QStringLiteral("Endereço"), edEndereco, 4);
    rotular(e, 1, 0, QStringLiteral("Complemento"), edComplemento, 2);
    rotular(e, 1, 2, QStringLiteral("Bairro"), edBairro, 2);
    rotular(e, 2, 0, QStringLiteral("Cidade"), cidade, 2);
    rotular(e, 2, 2, QStringLiteral("UF"), edUF);
    rotular(e, 2, 3, QStringLiteral("CEP"), edCep);
    rotular(e, 3, 0, QStringLiteral("Fone"), edFone);
    rotular(e, 3, 1, QStringLiteral("E-Mail"), edEmail, 3);

    QGridLayout *c = criarPainel(v, QStringLiteral("Contato e Dados Bancários"));
    edContato = ligarTexto(QStringLiteral("CONTATO"), 40);
    edFoneContato = ligarTexto(QStringLiteral("FONECONTATO"), 11, Caixa::Livre, QStringLiteral("(0**00) 0000-0000;_"));
    edBanco = ligarTexto(QStringLiteral("BANCO"), 40);
    edAgencia = ligarTexto(QStringLiteral("AGENCIA"), 10);
    edConta = ligarTexto(QStringLiteral("CONTA"), 10);
    // The input captioned Titular edits the column OBS, with room for 500 characters.
    edTitular = ligarTexto(QStringLiteral("OBS"), 500);
    rotular(c, 0, 0, QStringLiteral("Contato"), edContato, 3);
    rotular(c, 0, 3, QStringLiteral("Fone do Contato"), edFoneContato);
    rotular(c, 1, 0, QStringLiteral("Banco"), edBanco, 2);
    rotular(c, 1, 2, QStringLiteral("Agência"), edAgencia);
    rotular(c, 1, 3, QStringLiteral("Conta"), edConta);
    rotular(c, 2, 0, QStringLiteral("Titular"), edTitular, 4);
    // Equal stretch on the same four columns makes the panels line up under one another, whatever
    // they contain.
    for (QGridLayout *grade : {g, e, c})
        for (int col = 0; col < 4; ++col)
            grade->setColumnStretch(col, 1);
    v->addStretch(1);

    // Pesquisar and Atualizar belong to browsing, the municipality button to inserting and
    // editing. Their handlers test the state again, so a direct call at the wrong time does
    // nothing.
    participarDoToggle(btPesquisar);
    participarDoToggle(btAtualizar);
    participarDaEdicao(SpeedButton1);
    connect(btPesquisar, &QPushButton::clicked, this, &TfrmCadFornecedores::btPesquisarClick);
    connect(btAtualizar, &QPushButton::clicked, this, &TfrmCadFornecedores::btAtualizarClick);
    connect(SpeedButton1, &QToolButton::clicked, this, &TfrmCadFornecedores::SpeedButton1Click);
    // A new supplier starts at its registration date.
    connect(btNovo, &QPushButton::clicked, this, [this] {
        if (estado() == EstadoCadastro::Inserindo)
            edCadastro->setFocus(Qt::OtherFocusReason);
    });
    // The shortcuts press the button instead of calling the handler, so a key obeys the same
    // enabled state as the mouse.
    definirTecla(Qt::Key_F3, [this] {
        if (btPesquisar->isEnabled())
            btPesquisar->click();
    });
    definirTecla(Qt::Key_F5, [this] {
        if (btAtualizar->isEnabled())
            btAtualizar->click();
    });
    definirTecla(Qt::Key_F11, [this] {
        if (SpeedButton1->isEnabled())
            SpeedButton1->click();
    });
    listarTeclas(sbTeclas, {QStringLiteral("F2 - NOVO"), QStringLiteral("F3 - PESQ"), QStringLiteral("F5 - ATUALIZAR"),
                            QStringLiteral("F6 - EXCLUIR"), QStringLiteral("F7  - CANCELAR"), QStringLiteral("F10 - GRAVAR"),
                            QStringLiteral("F11 - MUNICÍPIO"), QStringLiteral("ESC - FECHAR")});
    definirPrimeiroCampo(edNome);
    definirAposGravar(AposGravar::MesmaLinha);
    Controlarbotoes();
    resize(760, 640);
}

std::optional<FalhaCadastro> TfrmCadFornecedores::validar(const QVariantHash &linha) const
{
    return criticarFornecedor(linha);
}

// The date is passed in, so valoresNovoFornecedor gets today from Ambiente. Its values are copied
// over the row one by one, replacing entries with the same key and keeping the others.
void TfrmCadFornecedores::valoresPadrao(QVariantHash &linha)
{
    const QVariantHash padroes = valoresNovoFornecedor(Ambiente::hoje());
    for (auto it = padroes.cbegin(); it != padroes.cend(); ++it)
        linha.insert(it.key(), it.value());
}

// Works on a copy of the new row. With no old row it is saved as typed. Otherwise a masked column
// whose digits are unchanged gets its stored form back: an old CEP of 12.345-678 against a typed
// 12345678 becomes 12.345-678 again, so comparing the rows finds no change. A null against an
// empty input likewise returns to null. The result is the COD by which the base can find the saved
// supplier.
QVariant TfrmCadFornecedores::gravarLinha(const std::optional<QVariantHash> &antiga, const QVariantHash &nova)
{
    QVariantHash l = nova;
    if (antiga) {
        // A masked field shows a stored value's digits: the same digits are no change.
        for (const QString &c : colunasComMascara())
            if (somenteDigitos(antiga->value(c).toString()) == l.value(c).toString())
                l.insert(c, antiga->value(c));
    }
    gravarFornecedor(m_conexao, antiga, l);
    return l.value(Cod);
}

// The key is taken from the row as it was read, not from the screen.
void TfrmCadFornecedores::excluirLinha(const QVariantHash &antiga)
{
    excluirFornecedor(m_conexao, antiga.value(Cod).toString());
}

void TfrmCadFornecedores::btPesquisarClick()
{
    if (estado() != EstadoCadastro::Navegando)
        return;
    // An empty choice means the pick list was left without a supplier, and the current one stays
    // in view.
    if (const EscolhaPesquisa escolha = PesquisarFornecedor())
        localizar(escolha->value(Cod));
}

void TfrmCadFornecedores::btAtualizarClick()
{
    if (estado() != EstadoCadastro::Navegando)
        return;
    // Taken before abrir(), which reads the list anew and may lose the position. The key is
    // invalid when there is no current supplier, and then nothing is searched for.
    const QVariant chave = chaveAtual();
    try {
        abrir();
        if (chave.isValid())
            localizar(chave);
    } catch (const std::exception &e) {
        avisarErro(QStringLiteral("Não foi possível atualizar a lista de fornecedores"), e);
    }
}

void TfrmCadFornecedores::SpeedButton1Click()
{
    if (estado() == EstadoCadastro::Navegando)
        return;
    const EscolhaPesquisa municipio = PesquisarCidade();
    if (!municipio)
        return;
    // A scratch row collects just the columns that aplicarMunicipio sets. Passing these to
    // definirValor changes the municipality data on the form and leaves the rest of the typing as
    // it is; nothing is written to the database here.
    QVariantHash l;
    aplicarMunicipio(l, *municipio);
    for (auto it = l.cbegin(); it != l.cend(); ++it)
        definirValor(it.key(), it.value());
}

// Has no state check, since it only reads the input; the punctuation of the mask is dropped, so
// the clipboard receives bare digits.
void TfrmCadFornecedores::copiarCnpj()
{
    QGuiApplication::clipboard()->setText(somenteDigitos(edCnpj->text()));
}

// Goes through definirValor so the binding of IE takes the value as if it were loaded. A copied
// 12.345.678-9 arrives as 123456789; a clipboard without digits empties the input.
void TfrmCadFornecedores::colarIE()
{
    if (estado() == EstadoCadastro::Navegando)
        return;
    definirValor(QStringLiteral("IE"), somenteDigitos(QGuiApplication::clipboard()->text()));
}

bool TfrmCadFornecedores::eventFilter(QObject *objeto, QEvent *evento)
{
    if (evento->type() == QEvent::MouseButtonDblClick) {
        if (objeto == lbCnpj) {
            copiarCnpj();
            // Returning true ends the event here. Other events and other objects go on to the base
            // filter, which must still see them.
            return true;
        }
        if (objeto == lbIE) {
            colarIE();
            return true;
        }
    }
    return TfrmCadastroBase::eventFilter(objeto, evento);
}
