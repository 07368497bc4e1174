/*
 * Runs one pick list for several small code tables, taking what differs from the MembroSimples
 * row: caption, columns, query and search column. PesquisarSimples goes through
 * pontoPesquisarSimples to a window that lives for one call. Showing it opens the list, a typed
 * search moves the current row, and done decides whether the rows stay readable for the caller.
 */
#include "masterdata/untPesSimples.h"

#include "shell/untDados.h"
#include "shell/untRotinas.h"

#include <QTableView>

TfrmPesCartao *frmPesCartao = nullptr;
TfrmPesCCusto *frmPesCCusto = nullptr;
TfrmPesCsaldos *frmPesCsaldos = nullptr;
PontoModal<EscolhaPesquisa(CadastroSimples)> pontoPesquisarSimples{"PesquisarSimples", pesquisarSimplesJanela};

TfrmPesSimples::TfrmPesSimples(CadastroSimples qual, fb::Conexao &conexao, const QString &caixa, QWidget *parent)
    : TfrmPesquisa(membroSimples(qual).captionPesquisa, CorCreme, false, parent), m_membro(membroSimples(qual)),
      m_conexao(conexao), m_caixa(caixa)
{
    // Drops the first four characters of the class name, so TfrmPesCartao gives frmPesCartao.
    setObjectName(QStringLiteral("frm") + m_membro.classePesquisa.mid(4));
    resize(560, 440);
    qrPadrao = new ModeloConsulta(this);
    definirModelo(qrPadrao);
    QList<ColunaGrade> colunas;
    for (const auto &[coluna, titulo] : m_membro.colunasGrade)
        colunas.append({coluna, titulo, coluna == QLatin1String("COD") || coluna == QLatin1String("POS") ? 80 : 320});
    mostrarColunas(colunas);
}

void TfrmPesSimples::abrirLista()
{
    qrPadrao->abrir(m_conexao, sqlPesquisaSimples(m_membro), parametrosPesquisaSimples(m_membro, m_caixa));
    // Small tables: the whole list is read and its transaction ends.
    qrPadrao->buscarTudo();
    irParaLinha(0);
}

void TfrmPesSimples::showEvent(QShowEvent *e)
{
    m_escolhido = false;
    setResult(0);
    abrirAoMostrar(m_conexao, [this] { abrirLista(); });
    TfrmPesquisa::showEvent(e);
}

void TfrmPesSimples::buscar(QChar c)
{
    const QString resposta = perguntarBusca(QStringLiteral("Busca de Vendedor"), QStringLiteral("Informe o Nome / Codigo"),
                                            textoInicial(c));
    pesquisar(resposta);
}

void TfrmPesSimples::pesquisar(const QString &resposta)
{
    // abrirLista has read the whole list, so the index found here can be used as it is, with no
    // rows to fetch first.
    const int linha = localizarPrefixoOuCodigo(*qrPadrao, m_membro.colunaBusca, resposta);
    if (linha < 0) {
        MostrarMensagem(QStringLiteral("Vendedor Não Encontrado"));
        irParaLinha(0);
        return;
    }
    irParaLinha(linha);
}

void TfrmPesSimples::done(int resultado)
{
    m_escolhido = resultado == 1;
    if (!m_escolhido)
        qrPadrao->fechar();
    TfrmPesquisa::done(resultado);
}

EscolhaPesquisa pesquisarSimplesJanela(CadastroSimples qual)
{
    TfrmPesSimples janela(qual, dmDados->BDCorvantel, dmDados->caixa());
    // On 1 the row is taken while janela, and with it the model it owns, still exists.
    if (janela.exec() != 1)
        return std::nullopt;
    return janela.linhaAtual();
}

EscolhaPesquisa PesquisarSimples(CadastroSimples qual) { return pontoPesquisarSimples(qual); }
