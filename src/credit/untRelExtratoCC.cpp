/*
 * Prints a customer's account statement between two dates, with its own page header, footer and
 * detail row but the base's title and column title bands. The constructor sets the query and the
 * columns, and definirExtrato supplies the parameters and captions, so it must run before the
 * report is built. The text of a row decides its font: a styled cell is added once per style in
 * the same place, and at print time only the copy that matches the row gives text.
 */
#include "credit/untRelExtratoCC.h"

#include "credit/regras/ContaCorrente.h"
#include "platform/Ambiente.h"
#include "platform/relatorio/Formato.h"
#include "shell/Controles.h"

using rel::Alinhamento;
using rel::Banda;
using rel::Contexto;
using rel::Fonte;
using rel::Item;
using rel::TipoBanda;

TfrmRelExtratoCC::TfrmRelExtratoCC(fb::Conexao &conexao, QString caixa)
    : TfrmRelatorioBase(conexao, std::move(caixa))
{
    qrPadrao = Extrato::SqlRelatorio;
    titulo = QStringLiteral("HISTÓRICO DA CONTA DO CLIENTE");
    // The field names also steer the styling, as montarBandas looks for SALDOA and SALDOM by name.
    // The widths add up to 186, and the TIPO column has no title.
    colunas = {
        {QStringLiteral("Data"), QStringLiteral("DATA"), 22, QStringLiteral("dd/mm/yyyy")},
        {QStringLiteral("Histórico"), QStringLiteral("HISTORICO"), 62},
        {QString(), QStringLiteral("TIPO"), 18},
        {QStringLiteral("Saldo anterior"), QStringLiteral("SALDOA"), 28, QStringLiteral("0.00"), Alinhamento::Direita},
        {QStringLiteral("Valor"), QStringLiteral("VALOR"), 28, QStringLiteral("0.00"), Alinhamento::Direita},
        {QStringLiteral("Saldo devedor"), QStringLiteral("SALDOM"), 28, QStringLiteral("0.00"), Alinhamento::Direita},
    };
}

void TfrmRelExtratoCC::definirExtrato(const QString &cliente, const QString &nome, const QDate &di, const QDate &df)
{
    lbCliente = QStringLiteral("CLIENTE: ") + cliente + QStringLiteral(" - ") + nome;
    lbPeriodo = QStringLiteral("MOVIMENTO ENTRE OS DIAS: ") + rel::formatarData(di) + QStringLiteral(" E ") +
                rel::formatarData(df);
    // The customer takes the base's periodo text, and the dates go into the extra lines.
    periodo = lbCliente;
    linhasExtras = {lbPeriodo};
    // The names di, df and Cliente must match the parameters of Extrato::SqlRelatorio.
    definirParametro(QStringLiteral("di"), di);
    definirParametro(QStringLiteral("df"), df);
    definirParametro(QStringLiteral("Cliente"), cliente);
}

void TfrmRelExtratoCC::montarBandas(rel::Relatorio &r)
{
    // The logo beside the store's name and three header lines; the page number is at the foot.
    const double w = papel.larguraUtil();
    // The height of 22 covers the logo, which ends at 19, and the three lines at 7.5, 11.5 and
    // 15.5, the last ending at 19.5.
    Banda &loja = r.adicionarBanda(TipoBanda::CabecalhoPagina, 22);
    loja.adicionar(Item::figura({0, 1, 18, 18}, CarregarLogoRelatorio()));
    const CabecalhoRelatorio &cab = cabecalho();
    loja.adicionar(Item::linhaInteira({21, 1, w - 21, 6}, cab.LOJA, Fonte::negritoDe(13)));
    double y = 7.5;
    for (const QString &linha : {cab.CAB1, cab.CAB2, cab.CAB3}) {
        loja.adicionar(Item::linhaInteira({21, y, w - 21, 4}, linha, Fonte::de(8)));
        y += 4;
    }
    loja.reguaInferior = true;
    bandaTitulo(r);
    bandaTitulosColunas(r);
    Banda &det = r.adicionarBanda(TipoBanda::Detalhe, 5);
    det.zebrado = true;
    det.corZebra = corDeWindows(16119285);
    // Positions go with colunas by index, so x[i] is the left edge of colunas[i].
    const std::vector<double> x = posicoesColunas();
    // DATA, HISTORICO, TIPO and VALOR: credits in italic; otherwise the balances bold and the
    // rests bold italic.
    enum class Estilo { Simples, Credito, Saldo, Restante };
    // TIPO is tested first, so a credit stays in italic whatever its HISTORICO says. The other
    // styles need HISTORICO to equal one of the constants exactly; a differing text prints plain.
    const auto estilo = [](const Contexto &c) {
        if (c.texto(QStringLiteral("TIPO")) == QLatin1String("CREDITO"))
            return Estilo::Credito;
        const QString h = c.texto(QStringLiteral("HISTORICO"));
        if (h == SaldoAnteriorPeriodo || h == SaldoDevedorAtual)
            return Estilo::Saldo;
        if (h == LinhaRestante)
            return Estilo::Restante;
        return Estilo::Simples;
    };
    for (size_t i = 0; i < colunas.size(); ++i) {
        const ColunaRelatorio col = colunas[i];
        // The two balance columns keep the plain font on every row, so they need a single item
        // each.
        const bool comEstilo = col.campo != QLatin1String("SALDOA") && col.campo != QLatin1String("SALDOM");
        const auto texto = [col](const Contexto &c) {
            const QVariant v = c.valor(col.campo);
            // A null field prints blank and does not reach the formatter.
            if (v.isNull())
                return QString();
            return rel::formatarValor(v, col.formato);
        };
        // Four styled columns with four items and two balance columns with one make 18 items in
        // the band.
        for (const Estilo e : {Estilo::Simples, Estilo::Credito, Estilo::Saldo, Estilo::Restante}) {
            if (!comEstilo && e != Estilo::Simples)
                continue;
            Fonte f = Fonte::de(8);
            // Restante sets both flags and so becomes bold italic; Simples sets neither.
            f.italico = e == Estilo::Credito || e == Estilo::Restante;
            f.negrito = e == Estilo::Saldo || e == Estilo::Restante;
            det.adicionar(Item::calculado(
                {x[i], 0.2, col.largura, 4.6},
                [texto, estilo, e, comEstilo](const Contexto &c) {
                    // estilo returns exactly one value per row, so one of the four overlapping
                    // copies prints and the texts never overlap.
                    return !comEstilo || estilo(c) == e ? texto(c) : QString();
                },
                f, col.alinhamento));
        }
    }
    Banda &rod = r.adicionarBanda(TipoBanda::RodapePagina, 6);
    // The date is read while the bands are built, so every page carries the same one.
    rod.adicionar(Item::rotulo({0, 1, w / 2, 4}, QStringLiteral("Emitido em: ") + rel::dataPorExtenso(Ambiente::hoje()),
                               Fonte::de(7)));
    // Page number and page total sit in adjoining boxes and read as one text, such as "Pag.:  1de
    // 3" before any spacing from the alignment.
    rod.adicionar(Item::pagina({w - 40, 1, 20, 4}, QStringLiteral("Pag.:  "), Fonte::de(7), Alinhamento::Direita));
    rod.adicionar(Item::totalPaginas({w - 20, 1, 20, 4}, QStringLiteral("de  "), Fonte::de(7), Alinhamento::Direita));
}
