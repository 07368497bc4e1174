/*
 * Lets the user pick one current-account operation type in a modal window. Showing the window
 * opens the query, a typed character becomes a description search that moves the current row, and
 * closing with result 1 hands that row to the caller. Callers enter through PesquisarOperacao,
 * which goes through pontoPesquisarOperacao, set up here with pesquisarOperacaoJanela.
 */
#include "credit/untPesOperacoes.h"

#include "credit/regras/CCOperacoes.h"
#include "shell/untDados.h"

#include <QTableView>

PontoModal<EscolhaPesquisa()> pontoPesquisarOperacao{"PesquisarOperacao", pesquisarOperacaoJanela};

TfrmPesOperacoes::TfrmPesOperacoes(fb::Conexao &conexao, QWidget *parent)
    : TfrmPesquisa(QStringLiteral("Corvantel - Pesquisa Operações de "), CorCreme, false, parent), m_conexao(conexao)
{
    setObjectName(QStringLiteral("frmPesOperacoes"));
    resize(620, 440);
    qrPadrao = new ModeloConsulta(this);
    definirModelo(qrPadrao);
    mostrarColunas({{QStringLiteral("COD"), QStringLiteral("COD"), 80},
                    {QStringLiteral("DESCRICAO"), QStringLiteral("DESCRICAO"), 260},
                    {QStringLiteral("FORMA"), QStringLiteral("ESPECIE"), 110},
                    {QStringLiteral("TIPO"), QStringLiteral("TIPO"), 60}});
}

void TfrmPesOperacoes::abrirLista()
{
    qrPadrao->abrir(m_conexao, sqlPesquisaOperacoes());
    qrPadrao->buscarTudo();
    irParaLinha(0);
}

void TfrmPesOperacoes::showEvent(QShowEvent *e)
{
    // Clears the result of an earlier showing, so the window never starts out carrying an old 1.
    setResult(0);
    abrirAoMostrar(m_conexao, [this] { abrirLista(); });
    TfrmPesquisa::showEvent(e);
}

void TfrmPesOperacoes::buscar(QChar c)
{
    pesquisar(perguntarBusca(QStringLiteral("Busca Padrao"), QStringLiteral("Informe a Descricao"), textoInicial(c)));
}

void TfrmPesOperacoes::pesquisar(const QString &resposta)
{
    // No match leaves the list where it was.
    const int linha = localizarOperacao(*qrPadrao, resposta);
    if (linha >= 0)
        irParaLinha(linha);
}

void TfrmPesOperacoes::done(int resultado)
{
    // With result 1 the query must stay open, because pesquisarOperacaoJanela reads the current
    // row after exec() has returned.
    if (resultado != 1)
        qrPadrao->fechar();
    TfrmPesquisa::done(resultado);
}

EscolhaPesquisa pesquisarOperacaoJanela()
{
    TfrmPesOperacoes janela(dmDados->BDCorvantel);
    if (janela.exec() != 1)
        return std::nullopt;
    return janela.linhaAtual();
}

EscolhaPesquisa PesquisarOperacao() { return pontoPesquisarOperacao(); }
