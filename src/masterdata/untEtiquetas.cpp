/*
 * Prints a product's labels. The helpers in namespace etiquetas ask for the port and the number,
 * cut and centre the texts and format the price; each layout method then places the results at its
 * own fixed coordinates on the shared printer component. ImprimirEtiquetas picks the layout from
 * the options. A layout first finishes its prompts and the barcode check, then sets up the
 * component, activates it until the method ends, places texts and bars and finishes with Imprimir.
 * Leaving before the activation sends nothing. The last number typed is kept in a global, and
 * component settings last from one print to the next.
 */
#include "masterdata/untEtiquetas.h"

#include "shell/untRotinas.h"
#include "shell/regras/untStringCollection.h"

#include <QInputDialog>

// pedirNumero asks through this object, which starts out with caixaEntradaJanela, and does not
// call the window function itself.
PontoModal<std::optional<QString>(QString, QString, QString)> pontoCaixaEntrada{"CaixaEntrada", caixaEntradaJanela};

std::optional<QString> caixaEntradaJanela(QString titulo, QString prompt, QString padrao)
{
    QInputDialog dialogo;
    dialogo.setWindowTitle(titulo);
    dialogo.setLabelText(prompt);
    dialogo.setTextValue(padrao);
    // Wide enough for the title bar to show the whole caption beside its buttons.
    dialogo.setMinimumWidth(dialogo.fontMetrics().horizontalAdvance(titulo) * 3 / 2 + 160);
    // exec blocks until the box is closed. Cancelling gives no value, while accepting an empty box
    // gives an empty string; pedirNumero ends silently on the first and shows its message on the
    // second.
    if (dialogo.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialogo.textValue();
}

int ContadorEtiquetas = 0;

namespace etiquetas {

QString centralizar(const QString &t, int largura) { return StringCollection.CentralizarTexto(t, largura, u' '); }
QString RemoveAcentos(const QString &t) { return TirarAcentos(t, false); }

// Characters `inicio` (1-based) onwards, at most `quantidade`.
QString copiar(const QString &t, int inicio, int quantidade) { return StringCollection.CopiarTexto(t, inicio, quantidade); }

// The price with two places and the decimal comma, right-aligned in `largura` ("%3.2f").
QString formatarPreco(Decimal preco, int largura) { return preco.texto(2, u',').rightJustified(largura, u' '); }

// Step 1: the port, asked for when it cannot be read.
QString lerPorta(const OpcoesEtiqueta &o)
{
    // Only a missing port leads to the prompt. A port that is present but blank is returned as an
    // empty string without asking.
    if (o.porta)
        return o.porta->trimmed();
    return PedirTexto(QStringLiteral("Porta da impressora"), QStringLiteral("Informe a porta onde a impressora está instalada"),
                      QStringLiteral("LPT1"), QStringLiteral("Corvantel - Pesquisa"));
}

std::optional<int> pedirNumero(const QString &prompt, bool semMinimo)
{
    // The counter starts at 0, which the prompt may not accept, so 1 is offered in its place.
    const auto resposta = pontoCaixaEntrada(TituloEntrada, prompt, QString::number(ContadorEtiquetas == 0 ? 1 : ContadorEtiquetas));
    if (!resposta)
        return std::nullopt;
    bool ok = false;
    const int n = resposta->trimmed().toInt(&ok);
    // toInt clears ok for an empty text, "abc" or "2,5", so these are refused together with 10000.
    // A 0 passes only with semMinimo; the upper limit holds in both cases.
    if (!ok || n > 9999 || (n < 1 && !semMinimo)) {
        MostrarMensagem(QStringLiteral("Não é um numero válido"));
        return std::nullopt;
    }
    // Stored as soon as the number is valid, before the layouts check the barcode, so it is
    // offered again even when that print is abandoned.
    ContadorEtiquetas = n;
    return n;
}

// Description lines of layouts 1 to 3: 25 characters and the next 25.
std::pair<QString, QString> linhas25(const QString &d)
{
    // The cut ignores word limits: 40 characters give 25 and 15, and of 60 characters the last 10
    // are dropped.
    if (d.size() > 25)
        return {copiar(d, 1, 25), copiar(d, 26, 25)};
    return {d, QString()};
}

QString referencia(const ProdutoEtiqueta &p, const QString &prefixo)
{
    // Only a missing reference gives the blank; one that is present but empty still prints the
    // prefix.
    return p.referencia ? prefixo + *p.referencia : QStringLiteral(" ");
}

// Step 6: nothing is printed for a product without barcode.
bool temBarras(const ProdutoEtiqueta &p)
{
    // A barcode made only of blanks counts as none, in step with the layouts, which print it
    // trimmed.
    if (!p.barras.trimmed().isEmpty())
        return true;
    MostrarMensagem(QStringLiteral("Produto sem código de barras"));
    return false;
}

} // namespace etiquetas

using namespace etiquetas;

namespace {

constexpr OrientacaoETQ orNormal = OrientacaoETQ::orNormal;
constexpr OrientacaoETQ or90 = OrientacaoETQ::or90;
constexpr OrientacaoETQ or180 = OrientacaoETQ::or180;
constexpr OrientacaoETQ or270 = OrientacaoETQ::or270;
// Indexes of the three labels that lie side by side in a row; each coordinate array of these
// layouts has one entry per label.
constexpr int Tres[] = {0, 1, 2};

} // namespace

int BuscarQuebraLinha(const QString &texto)
{
    // Searches backwards so that the first line gets as many whole words as fit. In "CAMISETA
    // MANGA LONGA BRANCA GG" the blanks are at 9, 15, 21 and 28; 28 is out of range, so 21 is
    // returned and the first line takes the 20 characters before it. The size test keeps at()
    // within shorter texts.
    for (int p = 26; p >= 2; --p)
        if (p <= texto.size() && texto.at(p - 1) == u' ')
            return p;
    return 26;
}

EtiquetasProduto::EtiquetasProduto()
{
    // As the register creates it: PPLA, temperature 17, 600 dpi, advance 600, inactive.
    componente.Modelo = ModeloETQ::etqPpla;
    // Starting values only: a layout overwrites the settings it names and leaves the others as
    // they are. ImprimirEtiquetasLinha, for one, does not set DPI and so prints with the value the
    // component already holds.
    componente.Temperatura = 17;
    componente.DPI = ResolucaoETQ::dpi600;
    componente.Avanco = 600;
}

void EtiquetasProduto::ImprimirEtiquetas(const OpcoesEtiqueta &opcoes, const ProdutoEtiqueta &produto)
{
    // A missing layout number becomes 0 and falls into the default branch, which prints nothing.
    const int modelo = opcoes.modelo.value_or(0);
    // Used by layout 3 alone, which therefore gets an empty port when none is configured; the
    // other layouts call lerPorta and may ask for it.
    const QString porta = opcoes.porta.value_or(QString()).trimmed();
    switch (modelo) {
    case 1: ImprimirEtiquetasPequenas(opcoes, produto); break;
    case 2: ImprimirEtiquetasMedias(opcoes, produto); break;
    case 3: ImprimirEtiquetasLinha(opcoes, produto, porta); break;
    case 4: ImprimirEtiquetasDuplas(opcoes, produto); break;
    case 5: imprimiretqaba2(opcoes, produto); break;
    default: break;
    }
}

void EtiquetasProduto::ImprimirEtiquetasPequenas(const OpcoesEtiqueta &opcoes, const ProdutoEtiqueta &produto)
{
    const QString porta = lerPorta(opcoes);
    // Handled like the port: the prompt appears only when the option is missing.
    const QString tipo = opcoes.tipoEtq ? opcoes.tipoEtq->trimmed()
                                        : PedirTexto(QStringLiteral("Tipo da impressora"),
                                                     QStringLiteral("Informe o tipo de impressora"),
                                                     QStringLiteral("ETQZPLII"), QStringLiteral("Corvantel - Pesquisa"));
    const QString loja = RemoveAcentos(opcoes.loja.value_or(QString()));
    // All prompts come before the component is touched, so cancelling here leaves its settings
    // unchanged.
    const auto copias = pedirNumero(CopiasTres);
    if (!copias)
        return;
    const auto [d1, d2] = linhas25(produto.descricao);
    const QString ref = referencia(produto, QStringLiteral("REF: "));
    if (!temBarras(produto))
        return;
    // Width 3 never pads, because a price with two places has at least four characters, as in
    // "5,90"; the result is "R$ 5,90".
    const QString preco = QStringLiteral("R$ ") + formatarPreco(produto.preco, 3);

    ComponenteETQ &c = componente;
    c.DPI = ResolucaoETQ::dpi203;
    c.Modelo = ConverterETQ(tipo);
    c.Porta = porta;
    c.Avanco = 600;
    c.LimparMemoria = true;
    // Must come after the settings above and stay in scope until Imprimir. Its destructor
    // deactivates the component on return or exception; if Ativar itself throws, the destructor
    // does not run.
    Ativacao ativa(c);
    const QString nome = centralizar(loja, 32);
    const QString l1 = centralizar(d1, 30), l2 = centralizar(d2, 30);
    // Without a reference, ref is a blank; trimming removes it and the two separating blanks, so
    // the price is centred alone.
    const QString linhaPreco = centralizar((preco + QStringLiteral("  ") + ref).trimmed(), 23);
    const QString barras = produto.barras.trimmed();
    // The two branches differ in font, barcode type and coordinates, so a change of position has
    // to be made in both.
    if (c.Modelo == ModeloETQ::etqPpla || c.Modelo == ModeloETQ::etqPplb) {
        // The labels are 320 apart: 5, 325 and 645. Price and bars start 35 further in, at 40, 360
        // and 680.
        const int h[] = {5, 325, 645}, hp[] = {40, 360, 680};
        for (int i : Tres)
            c.ImprimirTexto(orNormal, QStringLiteral("1"), 1, 3, 185, h[i], nome);
        for (int i : Tres) {
            c.ImprimirTexto(orNormal, QStringLiteral("1"), 1, 1, 110, h[i], l1);
            c.ImprimirTexto(orNormal, QStringLiteral("1"), 1, 1, 90, h[i], l2);
        }
        for (int i : Tres)
            c.ImprimirTexto(orNormal, QStringLiteral("1"), 1, 4, 125, hp[i], linhaPreco);
        for (int i : Tres)
            c.ImprimirBarras(orNormal, QStringLiteral("F"), QStringLiteral("2"), QStringLiteral("2"), 15, hp[i], barras,
                             45, ExibeCodigoETQ::becPadrao);
    } else {
        const int hn[] = {30, 350, 670}, hd[] = {25, 345, 670}, hp[] = {60, 380, 700}, hb[] = {80, 400, 720};
        for (int i : Tres)
            c.ImprimirTexto(orNormal, QStringLiteral("0"), 20, 40, 30, hn[i], nome);
        for (int i : Tres) {
            // The description lines run the other way round from the first branch: l1 has the
            // smaller position here (80 against 102) and the larger one there (110 against 90).
            c.ImprimirTexto(orNormal, QStringLiteral("0"), 20, 20, 102, hd[i], l2);
            c.ImprimirTexto(orNormal, QStringLiteral("0"), 20, 20, 80, hd[i], l1);
        }
        for (int i : Tres)
            c.ImprimirTexto(orNormal, QStringLiteral("0"), 20, 40, 130, hp[i], linhaPreco);
        for (int i : Tres)
            c.ImprimirBarras(orNormal, barEAN13, QStringLiteral("4"), QStringLiteral("4"), 180, hb[i], barras, 60,
                             ExibeCodigoETQ::becPadrao);
    }
    // The number counts rows of three, as the prompt says: 4 copies give 12 labels.
    c.Imprimir(*copias, 0);
}

void EtiquetasProduto::ImprimirEtiquetasMedias(const OpcoesEtiqueta &opcoes, const ProdutoEtiqueta &produto)
{
    const QString porta = lerPorta(opcoes);
    const auto copias = pedirNumero(CopiasTres);
    if (!copias)
        return;
    const auto [d1, d2] = linhas25(produto.descricao);
    if (!temBarras(produto))
        return;
    // Padded twice so that the digits end at the same column: 12,50 becomes "  12,50", then "R$
    // 12,50", then 12 characters with three blanks in front.
    const QString preco = (QStringLiteral("R$") + formatarPreco(produto.preco, 7)).rightJustified(12, u' ');

    ComponenteETQ &c = componente;
    c.DPI = ResolucaoETQ::dpi203;
    c.Modelo = ModeloETQ::etqEpl2;
    c.Porta = porta;
    c.Avanco = 600;
    Ativacao ativa(c);
    const QString cabecalho = centralizar(QStringLiteral("LOJA ARVELO"), 14);
    const QString l1 = centralizar(d1, 30), l2 = centralizar(d2, 30);
    // The texts are turned by 90 degrees, so the lines of a label advance along the same
    // coordinate as the labels do. The first label has its heading at 120, description at 165 and
    // 195 and price at 300; the unturned bars start at 40.
    const int hc[] = {120, 480, 840}, h1[] = {165, 515, 875}, h2[] = {195, 545, 905}, hp[] = {300, 650, 999},
              hb[] = {40, 400, 750};
    for (int i : Tres)
        c.ImprimirTexto(or90, QStringLiteral("2"), 2, 4, 125, hc[i], cabecalho);
    for (int i : Tres) {
        c.ImprimirTexto(or90, QStringLiteral("2"), 1, 1, 110, h1[i], l1);
        c.ImprimirTexto(or90, QStringLiteral("2"), 1, 1, 110, h2[i], l2);
    }
    for (int i : Tres)
        c.ImprimirTexto(or90, QStringLiteral("2"), 2, 4, 140, hp[i], preco);
    for (int i : Tres)
        c.ImprimirBarras(orNormal, QStringLiteral("F"), QStringLiteral("2"), QStringLiteral("2"), 15, hb[i],
                         produto.barras.trimmed(), 95, ExibeCodigoETQ::becPadrao);
    c.Imprimir(*copias, 0);
}

void EtiquetasProduto::ImprimirEtiquetasLinha(const OpcoesEtiqueta &opcoes, const ProdutoEtiqueta &produto,
                                              const QString &porta)
{
    const QString loja = RemoveAcentos(opcoes.loja.value_or(QString()));
    const auto copias = pedirNumero(CopiasTres);
    if (!copias)
        return;
    const auto [d1, d2] = linhas25(produto.descricao);
    const QString ref = referencia(produto, QStringLiteral("REF.: "));
    if (!temBarras(produto))
        return;
    // Width 8 keeps the total at 11 characters up to 99999,99: 12,50 gives "R$ ", three blanks and
    // the number.
    const QString preco = QStringLiteral("R$ ") + formatarPreco(produto.preco, 8);

    ComponenteETQ &c = componente;
    c.Modelo = ModeloETQ::etqEpl2;
    c.Porta = porta;
    c.Avanco = 600;
    Ativacao ativa(c);
    const QString nome = centralizar(loja, 18), l1 = centralizar(d1, 25), l2 = centralizar(d2, 25),
                  r = centralizar(ref, 25);
    const int hn[] = {90, 450, 800}, h1[] = {120, 480, 830}, h2[] = {150, 510, 860}, hr[] = {180, 540, 890},
              hp[] = {300, 660, 999}, hb[] = {30, 390, 750};
    for (int i : Tres) {
        c.ImprimirTexto(or90, QStringLiteral("2"), 1, 2, 80, hn[i], nome);
        c.ImprimirTexto(or90, QStringLiteral("2"), 1, 1, 30, h1[i], l1);
        c.ImprimirTexto(or90, QStringLiteral("2"), 1, 1, 30, h2[i], l2);
        c.ImprimirTexto(or90, QStringLiteral("2"), 1, 1, 30, hr[i], r);
        c.ImprimirTexto(or90, QStringLiteral("2"), 2, 2, 30, hp[i], preco);
        c.ImprimirBarras(orNormal, QStringLiteral("F"), QStringLiteral("2"), QStringLiteral("2"), 480, hb[i],
                         produto.barras.trimmed(), 120, ExibeCodigoETQ::becPadrao);
    }
    c.Imprimir(*copias, 0);
}

void EtiquetasProduto::ImprimirEtiquetasDuplas(const OpcoesEtiqueta &opcoes, const ProdutoEtiqueta &produto)
{
    const QString porta = lerPorta(opcoes);
    // Despite its name, this value is added to the fifth argument of each print call below, moving
    // the whole label along that axis; 0 leaves it in place.
    const int d = opcoes.diasCobranca.value_or(0);
    const QString loja = RemoveAcentos(opcoes.loja.value_or(QString()));
    // With semMinimo a 0 or a negative number comes back without a message and ends the print
    // further down.
    const auto quantas = pedirNumero(QStringLiteral("Quantas etiquedas deseja imprimir?"), true);
    if (!quantas)
        return;
    const QString &desc = produto.descricao;
    QString l1 = desc, l2;
    // A line holds 19 characters, so a text of exactly 20 already puts one character on the second
    // line. Whatever follows the 38th is dropped.
    if (desc.size() >= 20) {
        l1 = copiar(desc, 1, 19);
        l2 = copiar(desc, 20, 19);
    }
    l1 = l1.trimmed().leftJustified(19, u' ');
    l2 = l2.trimmed().leftJustified(19, u' ');
    if (!temBarras(produto))
        return;
    const QString preco = centralizar(QStringLiteral("R$ ") + formatarPreco(produto.preco, 3), 12);
    const int n = *quantas;
    // Leaves before the activation, so the printer is not opened for nothing.
    if (n <= 0)
        return;

    ComponenteETQ &c = componente;
    c.DPI = ResolucaoETQ::dpi203;
    c.Modelo = ModeloETQ::etqEpl2;
    c.Porta = porta;
    c.Avanco = 800;
    c.Temperatura = 10;
    Ativacao ativa(c);
    // Places one label: i is 0 for the left and 1 for the right. The turned price starts 295 after
    // the left edge of its label, 445 against 150 and 875 against 580.
    const auto etiqueta = [&](int i) {
        const int h[] = {150, 580}, hp[] = {445, 875};
        c.ImprimirTexto(orNormal, QStringLiteral("2"), 1, 2, d + 55, h[i], loja);
        c.ImprimirTexto(orNormal, QStringLiteral("2"), 1, 1, d + 100, h[i], l1);
        c.ImprimirTexto(orNormal, QStringLiteral("2"), 1, 1, d + 125, h[i], l2);
        c.ImprimirTexto(or270, QStringLiteral("2"), 3, 1, d + 235, hp[i], preco);
        c.ImprimirBarras(orNormal, QStringLiteral("E30"), QStringLiteral("2"), QStringLiteral("2"), d + 150, h[i],
                         produto.barras.trimmed(), 80, ExibeCodigoETQ::becSIM);
    };
    // n labels: n div 2 rows of two, and the left label alone for an odd one.
    if (n >= 2) {
        etiqueta(0);
        etiqueta(1);
        c.Imprimir(n / 2, 0);
    }
    // For 7 labels the block above prints 3 rows of two and this one the seventh. For 1 label only
    // this block runs.
    if (n % 2 == 1) {
        etiqueta(0);
        c.Imprimir(1, 0);
    }
}

void EtiquetasProduto::imprimiretqaba2(const OpcoesEtiqueta &opcoes, const ProdutoEtiqueta &produto)
{
    const QString porta = lerPorta(opcoes);
    const int temperatura = opcoes.temperatura.value_or(15);
    const QString cab1 = centralizar(RemoveAcentos(opcoes.cab1.value_or(QString())), 25);
    const QString cab2 = centralizar(RemoveAcentos(opcoes.cab2.value_or(QString())), 25);
    const auto linhas = pedirNumero(QStringLiteral("Quantas linhas de etiquedas deseja imprimir? (3x)"));
    if (!linhas)
        return;
    const QString &desc = produto.descricao;
    QString l1 = desc, l2;
    if (desc.size() >= 26) {
        // The second line starts at the blank itself, which the trimming below removes. Without a
        // blank p is 26, so the word is cut after 25 characters.
        const int p = BuscarQuebraLinha(desc);
        l1 = copiar(desc, 1, p - 1);
        l2 = copiar(desc, p, 25);
    }
    l1 = centralizar(l1.trimmed(), 25);
    l2 = centralizar(l2.trimmed(), 25);
    if (!temBarras(produto))
        return;
    // The last blank is added after the centring, so it shifts the price against the centred
    // lines.
    const QString preco =
        centralizar(centralizar(QStringLiteral("R$ ") + formatarPreco(produto.preco, 3), 12), 14) + u' ';

    ComponenteETQ &c = componente;
    c.DPI = ResolucaoETQ::dpi203;
    c.Modelo = ModeloETQ::etqZPLII;
    c.Porta = porta;
    c.LimparMemoria = true;
    c.Velocidade = -1;
    c.Temperatura = temperatura;
    c.Avanco = 0;
    Ativacao ativa(c);
    const int h[] = {5, 365, 725}, hb[] = {35, 395, 755};
    const QString zero = QStringLiteral("0"), um = QStringLiteral("1"), barras = produto.barras.trimmed();
    for (int i : Tres) {
        c.ImprimirTexto(or180, zero, 20, 30, 220, h[i], l1);
        c.ImprimirTexto(or180, zero, 20, 30, 190, h[i], l2);
        c.ImprimirTexto(or180, zero, 40, 60, 120, h[i], preco);
        c.ImprimirBarras(or180, barEAN13, um, um, 55, hb[i], barras, 70, ExibeCodigoETQ::becSIM);
    }
    // Second part of the same label, at positions 310 to 550 beyond the first part's 55 to 220. It
    // repeats description and bars under the heading lines and carries no price.
    for (int i : Tres) {
        c.ImprimirTexto(or180, zero, 40, 60, 550, h[i], QStringLiteral("QUARNIVEL  "));
        c.ImprimirTexto(or180, zero, 20, 30, 520, h[i], cab1);
        c.ImprimirTexto(or180, zero, 20, 30, 490, h[i], cab2);
        c.ImprimirTexto(or180, zero, 20, 30, 430, h[i], l1);
        c.ImprimirTexto(or180, zero, 20, 30, 400, h[i], l2);
        c.ImprimirBarras(or180, barEAN13, um, um, 310, hb[i], barras, 70, ExibeCodigoETQ::becSIM);
    }
    c.Imprimir(*linhas, 0);
}
