/*
 * Prints one customer's account as a page of open instalments, as a narrow coupon of the same
 * rows, or as a history of received ones. The shared base answers to two query names: qrContas for
 * the rows, whose SQL sits in the inherited member qrPadrao, and qrPadrao for the customer block.
 * definirCliente sets the customer for both and must precede opening. The customer is read on
 * first use and kept until the code is set again, and each report then builds its own bands around
 * that block.
 */
#include "credit/untRelContaCli.h"

#include "platform/Ambiente.h"
#include "platform/FormatoBR.h"
#include "platform/relatorio/Formato.h"
#include "shell/untDados.h"

using rel::Alinhamento;
using rel::Banda;
using rel::Contexto;
using rel::Fonte;
using rel::Item;
using rel::TipoBanda;

namespace {

// The left join keeps the row of PCCONTADECLI even when TBCLIENTES has no such code; CLI is then
// filled and the other columns are null.
const QString SqlClienteConta = QStringLiteral(
    "select P.CLI, C.NOME, C.CEL, C.FONE, C.FONE2TIPO, C.ENDERECO, C.BAIRRO from PCCONTADECLI P\n"
    "left join TBCLIENTES C on C.COD = P.CLI\nwhere P.cli = :CL");
// definirCliente binds :cli and :dt. The page and the coupon share this query, so they list the
// same rows in the same order of due date.
const QString SqlAbertas = QStringLiteral("select * from PCCREDIARIO(:cli,:dt)\norder by VCM");
// Needs a third parameter, :data, which definirPeriodo binds. A payment on that very day is
// included, and rows with a null pgmt are left out.
const QString SqlRecebidas = QStringLiteral("select *  from PCHISTCRED(:cli,:dt)\nwhere pgmt >= :data\norder by PGMT");

const QString DinheiroConta = QStringLiteral("#,##0.00");
constexpr double LinhaConta = 4.5;

// A value that valorDecimal cannot turn into a number prints as blank, not as zero. The page of
// open instalments also relies on this text to choose a line's colour.
QString numeroConta(const Contexto &c, const char *coluna, const QString &mascara)
{
    const auto v = rel::valorDecimal(c.valor(QString::fromLatin1(coluna)));
    return v ? rel::formatarNumero(*v, mascara) : QString();
}

QString data(const Contexto &c, const char *coluna) { return rel::formatarValor(c.valor(QString::fromLatin1(coluna)), QStringLiteral("dd/mm/yyyy")); }

// The customer block under the title: code, name, phones and, when asked, the address.
void bandaCliente(rel::Relatorio &r, const ClienteConta &cli, double largura, bool endereco)
{
    // Two lines at 1 and 5.5 mm end at 10, and a third for the address ends at 14.5. Either height
    // leaves 0.5 mm before the rule at the bottom.
    Banda &b = r.adicionarBanda(TipoBanda::Titulo, endereco ? 15 : 10.5);
    const Fonte negrito = Fonte::negritoDe(8), normal = Fonte::de(8);
    b.adicionar(Item::rotulo({0, 1, 10, LinhaConta}, QStringLiteral("COD"), negrito));
    b.adicionar(Item::rotulo({11, 1, 20, LinhaConta}, cli.CLI, normal));
    b.adicionar(Item::rotulo({33, 1, 12, LinhaConta}, QStringLiteral("NOME"), negrito));
    b.adicionar(Item::rotulo({46, 1, largura - 46, LinhaConta}, cli.NOME, normal));
    b.adicionar(Item::rotulo({0, 5.5, 10, LinhaConta}, QStringLiteral("Fones"), negrito));
    b.adicionar(Item::rotulo({11, 5.5, largura - 11, LinhaConta}, cli.fones(), normal));
    if (endereco) {
        // The address gets 62 % of the width and the district the rest less a 2 mm gap. On 190 mm
        // the address ends at 117.8 and the district runs from 119.8 to 190.
        b.adicionar(Item::rotulo({0, 10, largura * 0.62, LinhaConta}, QStringLiteral("Endereço: ") + cli.ENDERECO, normal));
        b.adicionar(Item::rotulo({largura * 0.62 + 2, 10, largura * 0.38 - 2, LinhaConta}, QStringLiteral("Bairro: ") + cli.BAIRRO,
                                 normal));
    }
    b.reguaInferior = true;
}

// "TOTAIS   " with the sums of two columns under them.
void bandaTotais(rel::Relatorio &r, const std::vector<double> &x, const std::vector<ColunaRelatorio> &colunas,
                 double largura, const QString &mascara, int colunaA, int colunaB, const char *somaA,
                 const char *somaB)
{
    Banda &b = r.adicionarBanda(TipoBanda::Sumario, 6.5);
    b.adicionar(Item::regua(0.5, 0, largura, 0.2));
    b.adicionar(Item::rotulo({0, 1.5, 40, LinhaConta}, QStringLiteral("TOTAIS   "), Fonte::negritoDe(8)));
    // Each sum takes the position and width of its column, so it stands right under the figures.
    // The index and the field name are passed separately and must mean the same column; the
    // indexes are not checked, so both vectors must be long enough.
    for (auto [i, campo] : {std::pair{colunaA, somaA}, std::pair{colunaB, somaB}})
        b.adicionar(Item::soma({x[size_t(i)], 1.5, colunas[size_t(i)].largura, LinhaConta}, QString::fromLatin1(campo), mascara, {},
                               Fonte::negritoDe(8), Alinhamento::Direita));
}

} // namespace

QString ClienteConta::fones() const
{
    // The separators are fixed text and are printed even when a phone or the type is empty.
    return comMascara(CEL, TipoDocumento::Fone) + QStringLiteral("  ") + comMascara(FONE, TipoDocumento::Fone)
           + QStringLiteral(" -  ") + FONE2TIPO;
}

// Works inside the caller's transaction and leaves the commit to it. An unknown code returns the
// default object, whose encontrado the caller can test.
ClienteConta lerClienteConta(fb::Transacao &transacao, const QString &cod)
{
    ClienteConta c;
    fb::Comando q(transacao, SqlClienteConta);
    q.definir(QStringLiteral("CL"), cod);
    if (!q.executarUmaLinha())
        return c;
    c.encontrado = true;
    // Taken from the row found, not from the argument, so the report shows the code as the
    // database holds it.
    c.CLI = q[QStringLiteral("CLI")].texto();
    c.NOME = q[QStringLiteral("NOME")].texto();
    c.CEL = q[QStringLiteral("CEL")].texto();
    c.FONE = q[QStringLiteral("FONE")].texto();
    c.FONE2TIPO = q[QStringLiteral("FONE2TIPO")].texto();
    c.ENDERECO = q[QStringLiteral("ENDERECO")].texto();
    c.BAIRRO = q[QStringLiteral("BAIRRO")].texto();
    return c;
}

// ---- the frame of the three ----------------------------------------------------------------

TfrmRelContaClienteBase::TfrmRelContaClienteBase(fb::Conexao &conexao, QString caixa)
    : TfrmRelatorioBase(conexao, std::move(caixa))
{
    legendaPagina = QStringLiteral("PAG.: ");
    legendaTotalPaginas = QStringLiteral("DE     ");
}

// Sets the code in two places, m_cod for the customer block and :cli for the rows, so that both
// speak of the same customer. Dropping the cached customer makes the next cliente() read again.
void TfrmRelContaClienteBase::definirCliente(const QString &cliente, const QDate &dt)
{
    m_cod = cliente;
    m_clienteConta.reset();
    definirParametro(QStringLiteral("cli"), cliente);
    definirParametro(QStringLiteral("dt"), dt);
}

// The name qrContas leads to the member qrPadrao, while SQL given under the name qrPadrao is
// dropped without an error. Other names go on to JanelaLancada.
void TfrmRelContaClienteBase::definirSql(const QString &consulta, const QString &sql)
{
    if (consulta == QLatin1String("qrContas"))
        qrPadrao = sql;
    else if (consulta != QLatin1String("qrPadrao")) // the customer block is always PCCONTADECLI
        JanelaLancada::definirSql(consulta, sql);
}

// Follows the same names as definirSql. Setting CL under qrPadrao changes just the customer block;
// the rows keep the :cli bound earlier, so a caller using this way has to set both. A CL that is
// not a string is passed on to JanelaLancada.
void TfrmRelContaClienteBase::definirParametro(const QString &consulta, const QString &nome, fb::Comando::Valor valor)
{
    if (consulta == QLatin1String("qrContas")) {
        TfrmRelatorioBase::definirParametro(nome, std::move(valor));
    } else if (consulta == QLatin1String("qrPadrao") && nome.compare(QLatin1String("CL"), Qt::CaseInsensitive) == 0
               && std::holds_alternative<QString>(valor)) {
        m_cod = std::get<QString>(valor);
        m_clienteConta.reset();
    } else {
        JanelaLancada::definirParametro(consulta, nome, std::move(valor));
    }
}

// Opening qrPadrao just makes sure the customer is loaded; if it is already cached, nothing is
// read again.
void TfrmRelContaClienteBase::abrir(const QString &consulta)
{
    if (consulta == QLatin1String("qrPadrao"))
        cliente();
    else if (consulta == QLatin1String("qrContas"))
        TfrmRelatorioBase::abrir();
    else
        JanelaLancada::abrir(consulta);
}

// A code that was not found is cached as well, so it is not looked up twice. The returned
// reference holds until definirCliente or a new CL drops the cache.
const ClienteConta &TfrmRelContaClienteBase::cliente()
{
    if (!m_clienteConta) {
        fb::Transacao t(m_conexao, fb::OpcoesTransacao::leitura());
        m_clienteConta = lerClienteConta(t, m_cod);
        t.commit();
    }
    return *m_clienteConta;
}

// ---- open instalments, page ----------------------------------------------------------------

TfrmRelContaCli::TfrmRelContaCli() : TfrmRelContaCli(dmDados->BDCorvantel, dmDados->caixa()) {}

TfrmRelContaCli::TfrmRelContaCli(fb::Conexao &conexao, QString caixa) : TfrmRelContaClienteBase(conexao, std::move(caixa))
{
    qrPadrao = SqlAbertas;
    titulo = QStringLiteral("RELAÇÃO DE CONTAS ABERTAS DO CLIENTE");
    // The widths add up to 180 mm. No formats are given because montarBandas builds the text of
    // each column itself; the order here must match its list of functions.
    colunas = {
        {QStringLiteral("DOCUMENTO"), QStringLiteral("CD"), 25},
        {QStringLiteral("TIPO"), QStringLiteral("DOCUMENTO"), 38},
        {QStringLiteral("VENCIMENTO"), QStringLiteral("VCM"), 25},
        {QStringLiteral("ATRASO"), QStringLiteral("ATS"), 22, {}, Alinhamento::Direita},
        {QStringLiteral("VALOR"), QStringLiteral("VALOR"), 35, {}, Alinhamento::Direita},
        {QStringLiteral("VALOR CORRIGIDO"), QStringLiteral("VCJ"), 35, {}, Alinhamento::Direita},
    };
}

void TfrmRelContaCli::montarBandas(rel::Relatorio &r)
{
    const double largura = papel.larguraUtil();
    bandaLoja(r);
    bandaTitulo(r);
    bandaCliente(r, cliente(), largura, true);
    bandaTitulosColunas(r);

    // The band is built here instead of through bandaDetalhe because the colour of a line depends
    // on its row.
    Banda &det = r.adicionarBanda(TipoBanda::Detalhe, LinhaConta);
    det.zebrado = linhasZebradas();
    det.corZebra = QColor(230, 230, 230);
    const std::vector<double> x = posicoesColunas();
    // A line whose days late read anything but "00 Dias" prints all its fields in red.
    const auto atraso = [](const Contexto &c) { return numeroConta(c, "ATS", QStringLiteral("00 Dias")); };
    // The comparison is made on the formatted text. A null ATS gives an empty string, which
    // differs from "00 Dias", so that line is red too.
    const auto vermelha = [atraso](const Contexto &c) { return atraso(c) != QLatin1String("00 Dias"); };
    // One function per entry of colunas, in the same order. The loop below runs over colunas and
    // indexes this array, so a column added there without a function here would read past its end.
    const std::function<QString(const Contexto &)> textos[] = {
        [](const Contexto &c) { return c.texto(QStringLiteral("CD")); },
        [](const Contexto &c) { return c.texto(QStringLiteral("DOCUMENTO")); },
        [](const Contexto &c) { return data(c, "VCM"); },
        atraso,
        [](const Contexto &c) { return numeroConta(c, "VALOR", DinheiroConta); },
        [](const Contexto &c) { return numeroConta(c, "VCJ", DinheiroConta); },
    };
    // The colour of an item is fixed when the band is built, so each column gets a black and a red
    // item in the same place. For any row one of them returns the text and the other an empty
    // string; six columns make twelve items.
    for (size_t i = 0; i < colunas.size(); ++i)
        for (const bool emVermelho : {false, true}) {
            // Copied so that the lambda owns its function, since textos is gone once this method
            // returns.
            const auto texto = textos[i];
            Item item = Item::calculado(
                {x[i], 0.2, colunas[i].largura, LinhaConta - 0.4},
                [texto, vermelha, emVermelho](const Contexto &c) { return vermelha(c) == emVermelho ? texto(c) : QString(); },
                Fonte::de(8), colunas[i].alinhamento);
            item.cor = emVermelho ? QColor(Qt::red) : QColor(Qt::black);
            det.adicionar(std::move(item));
        }
    // Columns 4 and 5, counted from zero, are VALOR and VALOR CORRIGIDO; moving them in the
    // constructor means changing these indexes as well.
    bandaTotais(r, x, colunas, largura, DinheiroConta, 4, 5, "VALOR", "VCJ");
    bandaRodape(r);
}

// ---- open instalments, coupon --------------------------------------------------------------

namespace {
// Six lines to the inch, about 4.23 mm each. All heights of the coupon are multiples of this.
constexpr double LinhaCupom = 25.4 / 6; // one line of the printer
// 46 characters is also where the last column of the coupon ends, 29 + 17, so the dashes span the
// same grid as the figures.
const QString Tracos(46, u'-');
} // namespace

TfrmRelContaCliCupom::TfrmRelContaCliCupom() : TfrmRelContaCliCupom(dmDados->BDCorvantel, dmDados->caixa()) {}

TfrmRelContaCliCupom::TfrmRelContaCliCupom(fb::Conexao &conexao, QString caixa)
    : TfrmRelContaClienteBase(conexao, std::move(caixa))
{
    qrPadrao = SqlAbertas;
    titulo = QStringLiteral("CONTAS ABERTAS");
    // The strip is 76 mm wide, which leaves 72 mm between the side margins. Its height starts as
    // the one alturaPagina gives for no rows.
    papel.tamanho = QSizeF(76, alturaPagina(0));
    papel.margemEsquerda = 2;
    papel.margemDireita = 2;
    papel.margemSuperior = 0;
    papel.margemInferior = 0;
}

void TfrmRelContaCliCupom::montarBandas(rel::Relatorio &r)
{
    r.dialogoImpressao = dialogoImpressao;
    const double largura = papel.larguraUtil();
    // A monospaced face, because the columns below are measured in characters.
    Fonte f;
    f.familia = QStringLiteral("DejaVu Sans Mono");
    f.pontos = 7;
    Fonte fn = f;
    fn.negrito = true;
    const double h = LinhaCupom;

    const CabecalhoRelatorio &cab = cabecalho();
    const ClienteConta &cli = cliente();
    // Starts with no height; the real one is set after the last line has been placed and y is
    // known.
    Banda &topo = r.adicionarBanda(TipoBanda::Titulo, 0);
    double y = 0;
    // Prints at the current y and moves it down one line, so the order of the calls is the order
    // on paper. An empty store line still takes its space.
    auto linha = [&](const QString &texto, bool negrito = false, Alinhamento a = Alinhamento::Esquerda) {
        topo.adicionar(Item::rotulo({0, y, largura, h}, texto, negrito ? fn : f, a));
        y += h;
    };
    linha(cab.LOJA, true);
    linha(cab.CAB1);
    linha(cab.CAB2);
    linha(cab.CAB3);
    linha(Tracos);
    linha(titulo, true, Alinhamento::Centro);
    linha(Tracos);
    linha(QStringLiteral("CLIENTE: ") + cli.CLI + QStringLiteral(" - ") + cli.NOME);
    linha(Tracos);
    // DOC 10, VENC 10, ATRASO 6, VALOR 12 characters of 1.494 mm.
    const double c = 25.4 / 17;
    // At about 1.494 mm a character the columns cover 0 to 10, 11 to 21, 22 to 28 and 29 to 46,
    // with one free character between them. The last ends at about 68.7 mm, inside the 72
    // available.
    const double xDoc = 0, xVenc = 11 * c, xAtraso = 22 * c, xValor = 29 * c, lValor = 17 * c;
    // The four headings share one line, so they are placed directly and y moves on once after
    // them; linha would put each on its own line.
    topo.adicionar(Item::rotulo({xDoc, y, 10 * c, h}, QStringLiteral("DOC"), fn));
    topo.adicionar(Item::rotulo({xVenc, y, 10 * c, h}, QStringLiteral("VENC"), fn));
    topo.adicionar(Item::rotulo({xAtraso, y, 6 * c, h}, QStringLiteral("ATRASO"), fn, Alinhamento::Direita));
    topo.adicionar(Item::rotulo({xValor, y, lValor, h}, QStringLiteral("VALOR"), fn, Alinhamento::Direita));
    y += h;
    linha(Tracos);
    // Eleven lines by now, headings and dashes included, which makes about 46.6 mm.
    topo.altura = y;

    Banda &det = r.adicionarBanda(TipoBanda::Detalhe, h);
    det.adicionar(Item::campo({xDoc, 0, 10 * c, h}, QStringLiteral("CD"), {}, f));
    det.adicionar(Item::campo({xVenc, 0, 10 * c, h}, QStringLiteral("VCM"), QStringLiteral("dd/mm/yyyy"), f));
    det.adicionar(Item::campo({xAtraso, 0, 6 * c, h}, QStringLiteral("ATS"), QStringLiteral("0"), f, Alinhamento::Direita));
    // The column headed VALOR shows VCJ, and the total below sums the same field, so the two
    // agree.
    det.adicionar(Item::campo({xValor, 0, lValor, h}, QStringLiteral("VCJ"), DinheiroConta, f, Alinhamento::Direita));

    // Four lines: dashes, total, dashes and the date. A line added here needs the height raised to
    // match.
    Banda &fim = r.adicionarBanda(TipoBanda::Sumario, 4 * h);
    fim.adicionar(Item::rotulo({0, 0, largura, h}, Tracos, f));
    fim.adicionar(Item::soma({0, h, xValor + lValor, h}, QStringLiteral("VCJ"), DinheiroConta, QStringLiteral("TOTAL "), fn,
                             Alinhamento::Direita));
    fim.adicionar(Item::rotulo({0, 2 * h, largura, h}, Tracos, f));
    // The date is taken when the bands are built, not when the page is printed.
    fim.adicionar(Item::rotulo({0, 3 * h, largura, h}, QStringLiteral("Impresso ") + rel::dataPorExtenso(Ambiente::hoje()), f));
}

// ---- received instalments ------------------------------------------------------------------

TfrmRelContaCliRecebidas::TfrmRelContaCliRecebidas() : TfrmRelContaCliRecebidas(dmDados->BDCorvantel, dmDados->caixa()) {}

TfrmRelContaCliRecebidas::TfrmRelContaCliRecebidas(fb::Conexao &conexao, QString caixa)
    : TfrmRelContaClienteBase(conexao, std::move(caixa))
{
    qrPadrao = SqlRecebidas;
    titulo = QStringLiteral("HISTÓRICO DE CONTAS PAGAS");
    // These columns carry their formats, so bandaDetalhe can print them without functions of their
    // own. The widths add up to 182 mm, and VALOR PAGO is read from VCJ.
    colunas = {
        {QStringLiteral("DOCUMENTO"), QStringLiteral("CD"), 28},
        {QStringLiteral("VENCIMENTO"), QStringLiteral("VCM"), 28, QStringLiteral("dd/mm/yyyy")},
        {QStringLiteral("PAGAMENTO"), QStringLiteral("PGMT"), 28, QStringLiteral("dd/mm/yyyy")},
        {QStringLiteral("ATRASO"), QStringLiteral("ATS"), 22, QStringLiteral("000"), Alinhamento::Direita},
        {QStringLiteral("VALOR"), QStringLiteral("VALOR"), 38, QStringLiteral("0.00"), Alinhamento::Direita},
        {QStringLiteral("VALOR PAGO"), QStringLiteral("VCJ"), 38, QStringLiteral("0.00"), Alinhamento::Direita},
    };
}

// Binds all three parameters of SqlRecebidas, so it is the call to use before opening this report;
// definirCliente alone would leave :data unset.
void TfrmRelContaCliRecebidas::definirPeriodo(const QString &cliente, const QDate &dt, const QDate &data)
{
    definirCliente(cliente, dt);
    definirParametro(QStringLiteral("data"), data);
}

void TfrmRelContaCliRecebidas::montarBandas(rel::Relatorio &r)
{
    bandaLoja(r);
    bandaTitulo(r);
    // Without the address the block takes its lower height of 10.5 mm.
    bandaCliente(r, cliente(), papel.larguraUtil(), false);
    bandaTitulosColunas(r);
    bandaDetalhe(r);
    // Here too the indexes 4 and 5 must keep pointing at the columns read from VALOR and VCJ.
    bandaTotais(r, posicoesColunas(), colunas, papel.larguraUtil(), QStringLiteral("0.00"), 4, 5, "VALOR", "VCJ");
    bandaRodape(r);
}
