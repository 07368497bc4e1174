/*
 * Shows the product list from which a purchase order picks an item, searchable by typed
 * description or by a barcode reader. Showing the window loads the list; both searches produce a
 * key and hand it to irPara, which moves to that row and fetches the rows above when needed.
 * done() closes the reader but keeps the model open on acceptance, since the caller reads the
 * chosen row after exec() returns.
 */
#include "stock/untPesProdPed.h"

#include "platform/LeitorSerial.h"
#include "shell/untDados.h"
#include "shell/untPrincipal.h"
#include "shell/untRotinas.h"
#include "stock/regras/Pedidos.h"

#include <QScrollBar>
#include <QTableView>

// TfrmPedidos opens the list through this object, not by calling the function itself.
PontoModal<EscolhaPesquisa()> pontoPesquisarProdutoPedido{"PesquisarProdutoPedido", pesquisarProdutoPedidoJanela};

TfrmPesProdPed::TfrmPesProdPed(fb::Conexao &conexao, bool leitorFixo, QString portaLeitor, QWidget *parent)
    : TfrmPesquisa(QStringLiteral("Pesquisa de produtos - Tabela de Preços"), CorCreme, false, parent),
      m_conexao(conexao), m_leitorFixo(leitorFixo), m_portaLeitor(std::move(portaLeitor)), m_leitor(new LeitorSerial(this))
{
    setObjectName(QStringLiteral("frmPesProdPed"));
    qrPadrao = new ModeloChaveado(this);
    definirModelo(qrPadrao);
    mostrarColunas({{QStringLiteral("COD"), QStringLiteral("CODIGO"), 70},
                    {QStringLiteral("DESCRICAO"), QStringLiteral("DESCRIÇÃO"), 280},
                    {QStringLiteral("REFERENCIA"), QStringLiteral("REF."), 90},
                    {QStringLiteral("ESTOQUE"), QStringLiteral("ESTOQUE"), 70},
                    {QStringLiteral("UNIDADE_C"), QStringLiteral("UNIDADE"), 80},
                    {QStringLiteral("ESTOQUEMIN_C"), QStringLiteral("MINIMO"), 70},
                    {QStringLiteral("SUGESTAO"), QStringLiteral("SUGESTAO"), 70},
                    {QStringLiteral("CUSTO_C"), QStringLiteral("CUSTO"), 80}});
    resize(920, 480);
    // Reaching the top fetches earlier rows, and the bar then moves down by their number so the
    // same rows stay in view: with 40 fetched and the bar at 0, it goes to 40. That move signals a
    // value other than 0, so it does not fetch again.
    connect(DBGrid1->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int v) {
        if (v == 0 && qrPadrao->podeBuscarAcima()) {
            const int n = qrPadrao->buscarAcima();
            DBGrid1->verticalScrollBar()->setValue(DBGrid1->verticalScrollBar()->value() + n);
        }
    });
    connect(m_leitor, &LeitorSerial::codigoLido, this, &TfrmPesProdPed::codigoLido);
}

QVariant TfrmPesProdPed::valorLinha(int linha, const QString &coluna) const { return qrPadrao->valor(linha, coluna); }

void TfrmPesProdPed::abrirLista()
{
    qrPadrao->abrir(m_conexao, consultaProdutosPedido());
    irParaLinha(0);
}

void TfrmPesProdPed::showEvent(QShowEvent *e)
{
    // Clears the result of an earlier showing.
    setResult(0);
    abrirAoMostrar(m_conexao, [this] { abrirLista(); });
    if (m_leitorFixo && !m_leitor->aberto())
        m_leitor->abrir(m_portaLeitor); // a reader that cannot be opened leaves the keyboard
    TfrmPesquisa::showEvent(e);
}

void TfrmPesProdPed::buscar(QChar c)
{
    const QString resposta = PedirTexto(QStringLiteral("Pesquisa de produtos"),
                                        QStringLiteral("Entre com a descrição do produto desejado"), textoInicial(c),
                                        QStringLiteral("Corvantel - Pesquisa"));
    if (resposta.trimmed().isEmpty())
        return;
    protegido([&] { pesquisar(resposta); });
}

// An empty key or one the model cannot find counts as not found. The list then goes back to its
// first row, reopening the same query if rows above are still unfetched, and the message is shown.
void TfrmPesProdPed::irPara(const std::optional<QString> &chave, const QString &mensagem)
{
    const int linha = chave ? qrPadrao->posicionar(*chave) : -1;
    if (linha < 0) {
        if (qrPadrao->podeBuscarAcima())
            qrPadrao->abrir(m_conexao, qrPadrao->consulta());
        irParaLinha(0);
        MostrarMensagem(mensagem);
        return;
    }
    // Rows fetched above shift the indexes: with 30 added, the row found at 0 is now 30. Hence the
    // new lookup by key instead of reusing linha.
    if (linha == 0)
        qrPadrao->buscarAcima();
    irParaLinha(qrPadrao->linhaDaChave(*chave));
}

void TfrmPesProdPed::pesquisar(const QString &resposta)
{
    irPara(localizarNaListaPedido(*qrPadrao, resposta), QStringLiteral("Produto não encontrado"));
}

void TfrmPesProdPed::codigoLido(const QString &codigo)
{
    protegido([&] { irPara(localizarBarrasNaListaPedido(*qrPadrao, codigo), QStringLiteral("Produto não nncontrado!")); });
}

void TfrmPesProdPed::done(int resultado)
{
    m_leitor->fechar();
    // An accepted choice still has to be read from the model, so only the other results close it.
    if (resultado != 1)
        qrPadrao->fechar();
    TfrmPesquisa::done(resultado);
}

EscolhaPesquisa pesquisarProdutoPedidoJanela()
{
    // Without the main window the reader stays off; dmDados, however, must already exist.
    const bool leitor = frmPrincipal && frmPrincipal->LeitorFixo == QLatin1String("S");
    TfrmPesProdPed janela(dmDados->BDCorvantel, leitor, frmPrincipal ? frmPrincipal->PortaLeitor : QString());
    if (janela.exec() != 1)
        return std::nullopt;
    return janela.linhaAtual();
}
