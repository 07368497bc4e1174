/*
 * Lets the user pick a supplier in a modal window and hands back the chosen row.
 * PesquisarFornecedor calls through pontoPesquisarFornecedor, which starts out bound to
 * pesquisarFornecedorJanela; that one builds the window, runs it and reads the current row. The
 * list can start midway through the suppliers and grow upward on demand, both when a search lands
 * on its first row and when the user scrolls to the top.
 */
#include "masterdata/untPesForn.h"

#include "masterdata/regras/Fornecedores.h"
#include "shell/untDados.h"
#include "shell/untRotinas.h"

#include <QScrollBar>
#include <QTableView>

TfrmPesForn *frmPesForn = nullptr;
PontoModal<EscolhaPesquisa()> pontoPesquisarFornecedor{"PesquisarFornecedor", pesquisarFornecedorJanela};

TfrmPesForn::TfrmPesForn(fb::Conexao &conexao, QWidget *parent)
    : TfrmPesquisa(QStringLiteral("Corvantel - Pesquisa de Fornecedore"), CorCreme, false, parent), m_conexao(conexao)
{
    setObjectName(QStringLiteral("frmPesForn"));
    qrPadrao = new ModeloChaveado(this);
    definirModelo(qrPadrao);
    mostrarColunas({{QStringLiteral("FANTASIA"), QStringLiteral("FANTASIA"), 220},
                    {QStringLiteral("NOME"), QStringLiteral("NOME"), 250},
                    {QStringLiteral("ENDERECO"), QStringLiteral("ENDEREÇO"), 220},
                    {QStringLiteral("CNPJ"), QStringLiteral("CNPJ"), 130}});
    resize(880, 480);
    // Rows above the first one read come in as the list is scrolled to its top.
    connect(DBGrid1->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int v) {
        if (v == 0)
            buscarAcimaSePreciso();
    });
}

QVariant TfrmPesForn::valorLinha(int linha, const QString &coluna) const { return qrPadrao->valor(linha, coluna); }

void TfrmPesForn::abrirLista()
{
    qrPadrao->abrir(m_conexao, consultaFornecedores());
    irParaLinha(0);
}

void TfrmPesForn::showEvent(QShowEvent *e)
{
    // A new showing must not inherit the choice or result of the one before, so both are cleared
    // before the list opens.
    m_escolhido = false;
    setResult(0);
    abrirAoMostrar(m_conexao, [this] { abrirLista(); });
    TfrmPesquisa::showEvent(e);
}

void TfrmPesForn::buscar(QChar c)
{
    const QString resposta = perguntarBusca(QStringLiteral("Busca de Fornecedor"), QStringLiteral("Informe a Nome / Fantazia / CNPJ"),
                                            textoInicial(c));
    protegido([&] { pesquisar(resposta); });
}

void TfrmPesForn::pesquisar(const QString &resposta)
{
    const std::optional<QString> chave = localizarFornecedor(*qrPadrao, resposta);
    const int linha = chave ? qrPadrao->posicionar(*chave) : -1;
    if (linha < 0) {
        MostrarMensagem(QStringLiteral("Fornecedor Não Encontrado"));
        // The list may start midway after an earlier search; opening its query again makes row 0
        // the first supplier.
        if (qrPadrao->podeBuscarAcima())
            qrPadrao->abrir(m_conexao, qrPadrao->consulta());
        irParaLinha(0);
        return;
    }
    // A few rows above the one found, so the list reads naturally around it.
    if (linha == 0)
        qrPadrao->buscarAcima();
    // Rows fetched above push the found one down, so its index is looked up again by key instead
    // of reusing linha.
    irParaLinha(qrPadrao->linhaDaChave(*chave));
}

void TfrmPesForn::buscarAcimaSePreciso()
{
    if (!qrPadrao->podeBuscarAcima())
        return;
    const int n = qrPadrao->buscarAcima();
    // With 40 rows added at value 0 the bar moves to 40, which, not being 0, does not start
    // another fetch.
    if (n > 0)
        DBGrid1->verticalScrollBar()->setValue(DBGrid1->verticalScrollBar()->value() + n);
}

void TfrmPesForn::done(int resultado)
{
    m_escolhido = resultado == 1;
    // Closed without "OK" the list is closed; after "OK" the caller reads the chosen row.
    if (!m_escolhido)
        qrPadrao->fechar();
    TfrmPesquisa::done(resultado);
}

EscolhaPesquisa pesquisarFornecedorJanela()
{
    TfrmPesForn janela(dmDados->BDCorvantel);
    frmPesForn = &janela;
    const int resultado = janela.exec();
    // Cleared while janela still exists, so the global does not point at a destroyed window.
    frmPesForn = nullptr;
    if (resultado != 1)
        return std::nullopt;
    return janela.linhaAtual();
}

EscolhaPesquisa PesquisarFornecedor() { return pontoPesquisarFornecedor(); }
