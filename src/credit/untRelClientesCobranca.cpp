/*
 * Lays out the list of customers for collection. The constructor sets the captions and columns
 * that the inherited band helpers print, and montarBandas adds the bands from the store heading
 * down to the footer; the derived variant differs just by a flag that adds the address line.
 */
#include "credit/untRelClientesCobranca.h"

#include "credit/untRelTelCobranca.h"

TfrmRelClientesCobranca::TfrmRelClientesCobranca(fb::Conexao &conexao, QString caixa)
    : TfrmRelatorioBase(conexao, std::move(caixa))
{
    titulo = QStringLiteral("RELATÓRIO DE CLIENTES PARA COBRANÇA");
    legendaPagina = QStringLiteral("PAG.: ");
    legendaTotalPaginas = QStringLiteral("DE     ");
    using A = rel::Alinhamento;
    const QString numero = QStringLiteral("0.00");
    // Caption, source column and width in millimetres, then the optional format and alignment. The
    // widths add up to 176 mm, which has to fit the usable page width.
    colunas = {
        {QStringLiteral("COD"), QStringLiteral("CLT"), 18},
        {QStringLiteral("NOME"), QStringLiteral("NOME"), 62},
        {QStringLiteral("Vencimento"), QStringLiteral("VCM"), 20},
        {QStringLiteral("Atraso"), QStringLiteral("ATS"), 14, {}, A::Direita},
        {QStringLiteral("Valor"), QStringLiteral("VALOR"), 20, numero, A::Direita},
        {QStringLiteral("Juros"), QStringLiteral("JUROS"), 18, numero, A::Direita},
        {QStringLiteral("Val. Corrigido"), QStringLiteral("VCJ"), 24, numero, A::Direita},
    };
}

void TfrmRelClientesCobranca::montarBandas(rel::Relatorio &r)
{
    bandaLoja(r);
    bandaTitulo(r);
    bandaTitulosColunas(r);
    rel::Banda &det = bandaDetalhe(r);
    det.corZebra = QColor(230, 230, 230); // 15132390
    // The flag is read when the bands are built, so setting it in the derived constructor, after
    // the base one has run, is early enough.
    if (m_endereco)
        acrescentarLinhaEndereco(det, QStringLiteral("Endereço: "), QStringLiteral("ENDERECO"));
    bandaRodape(r);
}

TfrmRelClientesCobrancaEnd::TfrmRelClientesCobrancaEnd(fb::Conexao &conexao, QString caixa)
    : TfrmRelClientesCobranca(conexao, std::move(caixa))
{
    m_endereco = true;
}
