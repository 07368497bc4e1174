/*
 * Lets the user find a customer in a keyed list that need not be loaded whole, and returns the
 * chosen row. showEvent reads the workstation's option and opens the full list; a typed character
 * then leads to buscar, which moves to a match or, in phonetic filter mode, reopens the list with
 * fewer rows. Matches travel as key strings: the localizar functions produce one and irParaChave
 * turns it into a grid row. m_textoBusca carries the last plain search over to F3.
 */
#include "shell/untPesCli.h"

#include "shell/untDados.h"
#include "shell/untRotinas.h"
#include "shell/regras/untStringCollection.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>
#include <QTableView>
#include <QVBoxLayout>

TfrmPesCli *frmPesCli = nullptr;
PontoModal<EscolhaPesquisa()> pontoPesquisarCliente{"PesquisarCliente", pesquisarClienteJanela};

namespace {

const QString ColunasClientes = QStringLiteral("COD, NOME, ENDERECO, TIPO, ATACADO, APELIDO, CPF, FONEMA");
// Orders by name, then by code, so customers with the same name still have different keys.
// COALESCE is needed because joining a null NOME would make the whole key null. Character 1 sorts
// below the space in character-code order, which puts every "ANA" before "ANA MARIA".
const QString ChaveClientes = QStringLiteral("COALESCE(NOME, '') || ASCII_CHAR(1) || COD");

// The typed answer as one width for every column it is compared with: an answer longer than the
// CPF or the code is simply not found there, never a truncation error.
constexpr int LarguraResposta = 250;

// Finds the key of the first row that meets the condition, after the key `depoisDe` when one is
// given. Callers write a plain :VALOR__; the cast is added here, and the value is cut to the same
// 250 characters so that it fits.
std::optional<QString> primeiro(const ModeloChaveado &lista, const QString &condicao, const QString &valor,
                                const std::optional<QString> &depoisDe = std::nullopt)
{
    QString sql = condicao;
    sql.replace(QStringLiteral(":VALOR__"), QStringLiteral("CAST(:VALOR__ AS VARCHAR(%1))").arg(LarguraResposta));
    return lista.localizar(sql, {{QStringLiteral("VALOR__"), valor.left(LarguraResposta)}}, depoisDe);
}

// Whether the customers whose names start with `valor` exactly come before every other spelling of
// it (lower case, mixed case) in the list's order, so the list's own index finds the first of them:
// an upper-case answer within Latin-1, where each lower-case letter sorts after its capital.
bool prefixoNaOrdemDaLista(const QString &valor)
{
    // "MARIA" passes; "Maria" differs from its upper-case form and is left to the UPPER(NOME)
    // search.
    if (valor.isEmpty() || valor.toUpper() != valor)
        return false;
    // Refusing control characters also keeps the key's separator, character 1, out of the prefix.
    for (const QChar c : valor)
        if (c.unicode() < 0x20 || c.unicode() > 0xFF)
            return false;
    return true;
}

// The first customer in the list whose upper-cased name starts with `valor`. Names stored as typed
// (in upper case) are found by walking the list's ordering index from the answer on; only when there
// is none is every spelling of the name looked at.
std::optional<QString> primeiroPorNome(const ModeloChaveado &lista, const QString &valor,
                                       const std::optional<QString> &depoisDe = std::nullopt)
{
    // The key begins with the name, so a prefix of the name is a prefix of the key as well.
    if (prefixoNaOrdemDaLista(valor))
        if (auto k = primeiro(lista, ChaveClientes + QStringLiteral(" STARTING WITH :VALOR__"), valor, depoisDe))
            return k;
    return primeiro(lista, QStringLiteral("UPPER(NOME) STARTING WITH :VALOR__"), valor, depoisDe);
}

} // namespace

ConsultaChaveada consultaClientes(FiltroClientes filtro, const QString &som)
{
    ConsultaChaveada c;
    c.colunas = ColunasClientes;
    c.tabela = QStringLiteral("TBCLIENTES");
    c.chave = ChaveClientes;
    switch (filtro) {
    case FiltroClientes::Todos:
        break;
    case FiltroClientes::Varejo:
        // Customers with a null ATACADO count as retail. Without COALESCE the comparison would be
        // unknown for them and they would appear in neither the retail nor the wholesale list.
        c.filtro = QStringLiteral("COALESCE(ATACADO, '') <> 'S'");
        break;
    case FiltroClientes::Atacado:
        c.filtro = QStringLiteral("ATACADO = 'S'");
        break;
    case FiltroClientes::Fonetico:
        c.filtro = QStringLiteral("FONEMA LIKE :SOM");
        c.parametros.insert(QStringLiteral("SOM"), som);
        break;
    }
    return c;
}

QString somFonetico(const QString &resposta)
{
    return QStringLiteral("%") + StringCollection.ConverterMaiusculas(GerarFonemaTexto(StringCollection.ConverterMaiusculas(resposta)));
}

// Tries name, CPF, nickname and code in that order; the first field with a match decides, even if
// a later field would match a row nearer the top. The answer must already be in capitals, since it
// is compared unchanged with UPPER(NOME) and UPPER(APELIDO); buscar sees to that.
std::optional<QString> localizarCliente(const ModeloChaveado &lista, const QString &resposta)
{
    if (auto k = primeiroPorNome(lista, resposta))
        return k;
    if (auto k = primeiro(lista, QStringLiteral("CPF STARTING WITH :VALOR__"), resposta))
        return k;
    if (auto k = primeiro(lista, QStringLiteral("UPPER(APELIDO) STARTING WITH :VALOR__"), resposta))
        return k;
    return primeiro(lista, QStringLiteral("COD STARTING WITH :VALOR__"), codigoOitoDigitos(resposta));
}

// Repeats only the name and nickname searches, from the row after `atual`. A later name match wins
// over a nickname match that comes sooner.
std::optional<QString> localizarProximoCliente(const ModeloChaveado &lista, const QString &texto, const QString &atual)
{
    if (auto k = primeiroPorNome(lista, texto, atual))
        return k;
    return primeiro(lista, QStringLiteral("UPPER(APELIDO) STARTING WITH :VALOR__"), texto, atual);
}

std::optional<QString> localizarFonema(const ModeloChaveado &lista, const QString &resposta)
{
    return primeiro(lista, QStringLiteral("FONEMA STARTING WITH :VALOR__"), GerarFonemaTexto(resposta));
}

TfrmPesCli::TfrmPesCli(fb::Conexao &conexao, const QString &caixa, QWidget *parent)
    : TfrmPesquisa(QStringLiteral("Corvantel - Pesquisa de Clientes"), CorCreme, false, parent),
      m_conexao(conexao), m_caixa(caixa)
{
    setObjectName(QStringLiteral("frmPesCli"));
    qrPadrao = new ModeloChaveado(this);
    definirModelo(qrPadrao);
    mostrarColunas({{QStringLiteral("NOME"), QStringLiteral("NOME"), 250},
                    {QStringLiteral("ENDERECO"), QStringLiteral("ENDEREÇO"), 220},
                    {QStringLiteral("CPF"), QStringLiteral("CPF"), 110},
                    {QStringLiteral("APELIDO"), QStringLiteral("APELIDO"), 140}});
    usarBuscaAoAbrir(true);

    gbFonetica = new QGroupBox(QStringLiteral("Opções para busca fonética"), this);
    auto *lf = new QHBoxLayout(gbFonetica);
    cbFonetica = new QCheckBox(QStringLiteral("Usar Busca Fonética"), gbFonetica);
    rbPesquisarFonetica = new QRadioButton(QStringLiteral("Pesquisar Foneticamente"), gbFonetica);
    rbFiltroFonetico = new QRadioButton(QStringLiteral("Filtro fonétco"), gbFonetica);
    // Chosen in advance so that ticking cbFonetica selects a phonetic mode at once; buscar ignores
    // both radio buttons while the box is not ticked.
    rbPesquisarFonetica->setChecked(true);
    rbPesquisarFonetica->setEnabled(false);
    rbFiltroFonetico->setEnabled(false);
    connect(cbFonetica, &QCheckBox::toggled, this, [this](bool ligado) {
        rbPesquisarFonetica->setEnabled(ligado);
        rbFiltroFonetico->setEnabled(ligado);
    });
    lf->addWidget(cbFonetica);
    lf->addWidget(rbPesquisarFonetica);
    lf->addWidget(rbFiltroFonetico);
    lf->addStretch(1);
    // The base window's layout has to be a QVBoxLayout, because static_cast does not check it.
    static_cast<QVBoxLayout *>(layout())->insertWidget(1, gbFonetica);
    for (QWidget *w : {static_cast<QWidget *>(cbFonetica), static_cast<QWidget *>(rbPesquisarFonetica),
                       static_cast<QWidget *>(rbFiltroFonetico)})
        instalarFiltroTeclas(w);

    // Rows above the first one read come in as the list is scrolled to its top.
    connect(DBGrid1->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int v) {
        if (v == 0)
            buscarAcimaSePreciso();
    });
    // The current row can become row 0 without the scroll bar moving, when the top is already in
    // view, so the selection is watched too.
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex &atual) {
        if (atual.isValid() && atual.row() == 0)
            buscarAcimaSePreciso();
    });
}

QVariant TfrmPesCli::valorLinha(int linha, const QString &coluna) const
{
    return qrPadrao->valor(linha, coluna);
}

void TfrmPesCli::showEvent(QShowEvent *e)
{
    setResult(0);
    // The window is reused, so F3 must not repeat a search from its previous showing.
    m_textoBusca.clear();
    protegido([this] {
        if (!m_conexao.conectada() && dmDados)
            dmDados->conectarPrincipal();
        // The workstation's options: only with ATACADO "S" do F5, F6 and F7 choose the kind.
        fb::Transacao t(m_conexao, fb::OpcoesTransacao::leitura());
        fb::Comando c(t, QStringLiteral("SELECT ATACADO FROM TBOPCOES WHERE CAIXA = :CAIXA"));
        c.definir(QStringLiteral("CAIXA"), m_caixa);
        // A workstation without a row in TBOPCOES gets false, which leaves F5, F6 and F7 without
        // effect.
        m_atacado = c.executarUmaLinha() && c.campo(0).texto() == QLatin1String("S");
        t.commit();
        abrirLista();
    });
    DBGrid1->setFocus();
    TfrmPesquisa::showEvent(e);
}

void TfrmPesCli::abrirLista()
{
    listar(FiltroClientes::Todos);
}

void TfrmPesCli::listar(FiltroClientes filtro, const QString &som)
{
    m_filtro = filtro;
    qrPadrao->abrir(m_conexao, consultaClientes(filtro, som));
    switch (filtro) {
    case FiltroClientes::Todos: Panels[3]->setText(QStringLiteral("TODOS OS CLIENTES")); break;
    case FiltroClientes::Varejo: Panels[3]->setText(QStringLiteral("CLIENTES DE VAREJO")); break;
    case FiltroClientes::Atacado: Panels[3]->setText(QStringLiteral("CLIENTES DE ATACADO")); break;
    case FiltroClientes::Fonetico: break;
    }
    irParaLinha(0);
}

bool TfrmPesCli::abreBusca(QChar c) const
{
    return c == u' ' || c.isLetterOrNumber();
}

// The phonetic search only moves within the list, while the phonetic filter replaces the list's
// query. Neither changes m_textoBusca, so F3 goes on repeating the last plain search.
void TfrmPesCli::buscar(QChar c)
{
    protegido([&] {
        if (cbFonetica->isChecked() && rbPesquisarFonetica->isChecked()) {
            const QString resposta = perguntarBusca(QStringLiteral("Busca Fonética"), QStringLiteral("Informe o nome"), QString(c));
            irParaChave(localizarFonema(*qrPadrao, resposta));
            return;
        }
        if (cbFonetica->isChecked() && rbFiltroFonetico->isChecked()) {
            const QString resposta = perguntarBusca(QStringLiteral("Busca Fonética"), QStringLiteral("Informe o nome desejado"),
                                                    textoInicial(c));
            listar(FiltroClientes::Fonetico, somFonetico(resposta));
            return;
        }
        const QString resposta = perguntarBusca(QStringLiteral("Localizar Cliente"),
                                                QStringLiteral("Informe o Nome / Apelido / CPF"), textoInicial(c));
        m_textoBusca = StringCollection.ConverterMaiusculas(resposta);
        // Set before the search because naoEncontrado clears this panel; in the other order the F3
        // hint would remain after a miss.
        Panels[3]->setText(QStringLiteral("F3 - Localizar próximo"));
        irParaChave(localizarCliente(*qrPadrao, m_textoBusca));
    });
}

void TfrmPesCli::irParaChave(const std::optional<QString> &chave)
{
    const int linha = chave ? qrPadrao->posicionar(*chave) : -1;
    if (linha < 0) {
        naoEncontrado();
        return;
    }
    // A few rows above the one found, so the list reads naturally around it.
    const QString achada = *chave;
    if (linha == 0)
        qrPadrao->buscarAcima();
    // Rows read in above shift the one found, so its row is looked up again by key: if 20 rows
    // come in above row 0, the customer is now at row 20.
    irParaLinha(qrPadrao->linhaDaChave(achada));
}

void TfrmPesCli::naoEncontrado()
{
    Panels[3]->clear();
    MostrarMensagem(QStringLiteral("Cliente Não Encontrado"));
    // With rows still unread above, row 0 is not the first customer; running the same query again
    // brings the list back to its start.
    if (qrPadrao->podeBuscarAcima())
        qrPadrao->abrir(m_conexao, qrPadrao->consulta());
    irParaLinha(0);
}

void TfrmPesCli::buscarAcimaSePreciso()
{
    if (!qrPadrao->podeBuscarAcima())
        return;
    const int n = qrPadrao->buscarAcima();
    // New rows push the visible ones down, so the scroll value grows by the same number to keep
    // them in view: at 0 with 30 rows added it becomes 30.
    if (n > 0)
        DBGrid1->verticalScrollBar()->setValue(DBGrid1->verticalScrollBar()->value() + n);
}

// Returns true when the key has been dealt with. F3 counts as handled even when there is no text
// to repeat or no current row; F5, F6 and F7 do so only while m_atacado is set.
bool TfrmPesCli::teclaFuncao(int tecla)
{
    if (tecla == Qt::Key_F3) {
        if (!m_textoBusca.isEmpty() && linhaCorrente() >= 0)
            protegido([this] {
                // After the last match irParaChave reports a miss and returns to row 0, so the
                // next F3 searches on from the top.
                irParaChave(localizarProximoCliente(*qrPadrao, m_textoBusca, qrPadrao->chave(linhaCorrente())));
            });
        return true;
    }
    if (!m_atacado)
        return false;
    FiltroClientes filtro;
    if (tecla == Qt::Key_F5)
        filtro = FiltroClientes::Todos;
    else if (tecla == Qt::Key_F6)
        filtro = FiltroClientes::Varejo;
    else if (tecla == Qt::Key_F7)
        filtro = FiltroClientes::Atacado;
    else
        return false;
    protegido([&] { listar(filtro); });
    return true;
}

void TfrmPesCli::done(int resultado)
{
    m_timerBusca->stop();
    // Closed without "OK" the list is closed; after "OK" the caller reads the chosen row.
    if (resultado != 1)
        qrPadrao->fechar();
    TfrmPesquisa::done(resultado);
}

EscolhaPesquisa pesquisarClienteJanela()
{
    // The connection and the workstation are fixed when the window is first created; later calls
    // reuse both.
    if (!frmPesCli)
        frmPesCli = new TfrmPesCli(dmDados->BDCorvantel, dmDados->caixa());
    if (frmPesCli->exec() != 1)
        return std::nullopt;
    return frmPesCli->linhaAtual();
}

EscolhaPesquisa PesquisarCliente()
{
    return pontoPesquisarCliente();
}
