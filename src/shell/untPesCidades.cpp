/*
 * Finds municipalities by part of their name and returns the chosen row. buscar asks for the text
 * and passes it to pesquisar, which fills the grid. done closes the query unless the result is 1,
 * because pesquisarCidadeJanela still reads linhaAtual after exec returns. The window is local to
 * that function, so nothing carries over from one call to the next.
 */
#include "shell/untPesCidades.h"

#include "shell/untDados.h"
#include "shell/regras/untStringCollection.h"

#include <QTableView>

PontoModal<EscolhaPesquisa()> pontoPesquisarCidade{"PesquisarCidade", pesquisarCidadeJanela};

TfrmPesCidades::TfrmPesCidades(fb::Conexao &conexao, QWidget *parent)
    : TfrmPesquisa(QStringLiteral("Corvantel - Pesquisa de Municipios"), CorCreme, false, parent), m_conexao(conexao)
{
    setObjectName(QStringLiteral("frmPesCidades"));
    resize(640, 460);
    qrPadrao = new ModeloConsulta(this);
    definirModelo(qrPadrao);
    mostrarColunas({{QStringLiteral("UF"), QStringLiteral("UF"), 40},
                    {QStringLiteral("MUNICIPIO"), QStringLiteral("MUNICIPIO"), 300},
                    {QStringLiteral("COD_MUN_IBGE"), QStringLiteral("COD MUNICIPIO"), 120},
                    {QStringLiteral("COD_UF_IBGE"), QStringLiteral("COD UF"), 70}});
}

void TfrmPesCidades::buscar(QChar c)
{
    const QString resposta = perguntarBusca(QStringLiteral("Busca de Municipios"), QStringLiteral("Informe Parte do Nome"),
                                            textoInicial(c));
    protegido([&] { pesquisar(resposta); });
}

void TfrmPesCidades::pesquisar(const QString &resposta)
{
    const QString texto = resposta.trimmed();
    // A blank answer leaves the rows already listed as they are.
    if (texto.isEmpty())
        return;
    // The name may hold the text anywhere: " campinas " is trimmed and searched as "%CAMPINAS%",
    // in capitals to agree with upper(m.municipio). Cutting the text to 58 characters keeps the
    // pattern, with its two % signs, within 60.
    qrPadrao->abrir(m_conexao,
                    QStringLiteral("select e.uf, upper(m.municipio) as Municipio, m.cod_mun_ibge , M.cod_uf_ibge "
                                   "from  ibge_municipios m inner join ibge_uf_estado e on (e.codigo_uf_ibge = m.cod_uf_ibge) "
                                   "where upper(m.municipio) like :mun order by e.uf, m.municipio"),
                    {{QStringLiteral("mun"), u'%' + StringCollection.ConverterMaiusculas(texto).left(58) + u'%'}});
    qrPadrao->buscarTudo();
    irParaLinha(0);
}

void TfrmPesCidades::done(int resultado)
{
    if (resultado != 1)
        qrPadrao->fechar();
    TfrmPesquisa::done(resultado);
}

EscolhaPesquisa pesquisarCidadeJanela()
{
    TfrmPesCidades janela(dmDados->BDCorvantel);
    if (janela.exec() != 1)
        return std::nullopt;
    return janela.linhaAtual();
}

EscolhaPesquisa PesquisarCidade()
{
    return pontoPesquisarCidade();
}
