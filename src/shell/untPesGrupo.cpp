/*
 * Lets the user pick one row of TBGRUPO from a modal list. Each showing reads the table again and
 * loads it whole, so the prompt's answer is looked up in memory, without another query.
 * PesquisarGrupo goes through pontoPesquisarGrupo, set up here with pesquisarGrupoJanela; that
 * function creates the window once, keeps it in frmPesGrupo and returns the current row only when
 * exec gives 1.
 */
#include "shell/untPesGrupo.h"

#include "shell/untDados.h"
#include "shell/untRotinas.h"
#include "shell/regras/untStringCollection.h"

#include <QTableView>

TfrmPesGrupo *frmPesGrupo = nullptr;
PontoModal<EscolhaPesquisa()> pontoPesquisarGrupo{"PesquisarGrupo", pesquisarGrupoJanela};

int localizarGrupo(const ModeloConsulta &lista, const QString &resposta)
{
    return localizarPrefixoOuCodigo(lista, QStringLiteral("DESCRICAO"), resposta);
}

TfrmPesGrupo::TfrmPesGrupo(fb::Conexao &conexao, QWidget *parent)
    : TfrmPesquisa(QStringLiteral("Corvantel - Selecione o grupo desejado"), CorCreme, false, parent),
      m_conexao(conexao)
{
    setObjectName(QStringLiteral("frmPesGrupo"));
    resize(520, 460);
    qrPadrao = new ModeloConsulta(this);
    definirModelo(qrPadrao);
    mostrarColunas({{QStringLiteral("COD"), QStringLiteral("COD"), 80}, {QStringLiteral("DESCRICAO"), QStringLiteral("DESCRICAO"), 300}});
}

void TfrmPesGrupo::abrirLista()
{
    qrPadrao->abrir(m_conexao, QStringLiteral("select * from TBGRUPO order by DESCRICAO"));
    // Groups are few: the whole list is read, and its transaction ends.
    qrPadrao->buscarTudo();
    irParaLinha(0);
}

void TfrmPesGrupo::showEvent(QShowEvent *e)
{
    abrirAoMostrar(m_conexao, [this] { abrirLista(); });
    TfrmPesquisa::showEvent(e);
}

void TfrmPesGrupo::buscar(QChar c)
{
    pesquisar(perguntarBusca(QStringLiteral("Localizar Grupo"), QStringLiteral("Informe o Nome / Codigo"), textoInicial(c)));
}

void TfrmPesGrupo::pesquisar(const QString &resposta)
{
    const int linha = localizarGrupo(*qrPadrao, resposta);
    // A negative line means an empty list or an answer that starts neither a description nor a
    // code; the user is told and the selection goes back to the first row.
    if (linha < 0) {
        MostrarMensagem(QStringLiteral("Grupo Não Encontrado"));
        irParaLinha(0);
        return;
    }
    irParaLinha(linha);
}

EscolhaPesquisa pesquisarGrupoJanela()
{
    if (!frmPesGrupo)
        frmPesGrupo = new TfrmPesGrupo(dmDados->BDCorvantel);
    if (frmPesGrupo->exec() != 1)
        return std::nullopt;
    return frmPesGrupo->linhaAtual();
}

EscolhaPesquisa PesquisarGrupo()
{
    return pontoPesquisarGrupo();
}
