/*
 * Sets up the debtor lists and turns them into report bands. The constructors fill in the titles,
 * columns and totals, and montarBandas later lays the bands out from top to bottom using those
 * settings. The two derived reports add no bands of their own: their constructors run after the
 * base one and overwrite part of its settings, above all m_endereco, which montarBandas reads to
 * decide on the address line.
 */
#include "credit/untRelTelCobranca.h"

using rel::Fonte;
using rel::Item;

namespace {
const QString Numero = QStringLiteral("0.00");
}

void acrescentarLinhaEndereco(rel::Banda &detalhe, const QString &rotulo, const QString &campo)
{
    // The new line starts at the band's present bottom edge, so the row's own fields must be in
    // place first. A band 5 high gets the line at y = 5 and grows to 9.5; another call would stack
    // a further line below it.
    const double y = detalhe.altura;
    detalhe.adicionar(Item::rotulo({2, y, 22, 4}, rotulo, Fonte::negritoDe(8)));
    detalhe.adicionar(Item::campo({24, y, 150, 4}, campo, {}, Fonte::de(8)));
    detalhe.altura = y + 4.5;
}

TfrmRelTelCobranca::TfrmRelTelCobranca() { configurar(); }

TfrmRelTelCobranca::TfrmRelTelCobranca(fb::Conexao &conexao, QString caixa)
    : RelatorioLancado(conexao, std::move(caixa))
{
    configurar();
}

void TfrmRelTelCobranca::configurar()
{
    titulo = QStringLiteral("RELATÓRIO GERAL DE CLIENTES E CONTAS ATRASADAS");
    legendaPagina = QStringLiteral("PAG.: ");
    legendaTotalPaginas = QStringLiteral("DE     ");
    using A = rel::Alinhamento;
    colunas = {
        {QStringLiteral("CLIENTE"), QStringLiteral("CLI"), 18},
        {QString(), QStringLiteral("NOME"), 70},
        {QStringLiteral("TEL"), QStringLiteral("TEL"), 25},
        {QStringLiteral("DEBITO"), QStringLiteral("TOTAL"), 22, Numero, A::Direita},
        {QStringLiteral("ATS"), QStringLiteral("N"), 12, {}, A::Direita},
        {QStringLiteral("VAL. CJ"), QStringLiteral("CORRIGIDO"), 24, Numero, A::Direita},
    };
}

void TfrmRelTelCobranca::montarBandas(rel::Relatorio &r)
{
    bandaLoja(r);
    bandaTitulo(r);
    bandaTitulosColunas(r);
    rel::Banda &det = bandaDetalhe(r);
    det.corZebra = QColor(230, 230, 230); // 15132390
    if (m_endereco)
        acrescentarLinhaEndereco(det, QStringLiteral("ENDEREÇO: "), QStringLiteral("ENDERECO"));
    bandaSumario(r);
    if (rodapeImpresso)
        bandaRodape(r);
}

TfrmRelTelCobrancaEnd::TfrmRelTelCobrancaEnd() { configurarEnd(); }

TfrmRelTelCobrancaEnd::TfrmRelTelCobrancaEnd(fb::Conexao &conexao, QString caixa)
    : TfrmRelTelCobranca(conexao, std::move(caixa))
{
    configurarEnd();
}

void TfrmRelTelCobrancaEnd::configurarEnd()
{
    m_endereco = true;
    totais = {{QStringLiteral("Principal: "), QStringLiteral("TOTAL"), Numero},
              {QStringLiteral("Total: "), QStringLiteral("CORRIGIDO"), Numero}};
}

TfrmRelCobrancaPeriodo::TfrmRelCobrancaPeriodo() { configurarPeriodo(); }

TfrmRelCobrancaPeriodo::TfrmRelCobrancaPeriodo(fb::Conexao &conexao, QString caixa)
    : TfrmRelTelCobranca(conexao, std::move(caixa))
{
    configurarPeriodo();
}

void TfrmRelCobrancaPeriodo::configurarPeriodo()
{
    m_endereco = true;
    titulo = QStringLiteral("RELAÇÃO DE CONTAS VENCIDAS POR PERÍODO");
    // Index 3 is the DEBITO column of the list built in configurar(), so a column inserted before
    // it there shifts this index too. Only the heading changes; the field stays TOTAL.
    colunas[3].titulo = QStringLiteral("VALOR");
}
