/*
 * Checks reports from the number masks to the files and printer bytes they end in. Most tests
 * build a Relatorio (bands, items and a table of rows), hand it to a Documento that lays it out
 * into pages, and look at the page elements or at an export read back with outside tools. Layout
 * is compared between memory and a temporary file, and between one go and batches. Some tests
 * change state shared by the whole process, such as the memory limit, the port table, PATH and
 * TMPDIR, and put it back before they end.
 */
#include "platform/ImpressoraTexto.h"
#include "platform/Portas.h"
#include "platform/SemAcentos.h"
#include "platform/relatorio/Exportacao.h"
#include "platform/relatorio/Formato.h"
#include "platform/relatorio/Relatorio.h"
#include "platform/relatorio/Renderizador.h"
#include "support/Decimais.h"
#include "support/DiscoCheio.h"
#include "support/RelatorioTeste.h"
#include "CaminhosTeste.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

using namespace rel;

namespace {

// The colour has to match exactly, alpha included, so an opaque grey picks out the shaded rows and
// leaves the other rectangles of the page uncounted.
int contarRetangulos(const Pagina &p, QColor cor)
{
    int n = 0;
    for (const Elemento &e : p.elementos)
        if (e.tipo == Elemento::Tipo::Retangulo && e.fundo == cor)
            ++n;
    return n;
}

} // namespace

TEST(FormatoRelatorio, MascarasDeNumero)
{
    // The masks are written with a comma for thousands and a point for decimals, and the result
    // swaps the two. Halves round away from zero (0.005 gives 0,01 and -0.005 gives -0,01), the
    // minus goes before the prefix, and the percent sign is plain text: 0.5 stays 0,50%. Without a
    // comma in the mask nothing is grouped, so 999.999 rounds up to 1000,00.
    struct Caso {
        const char *valor;
        const char *mascara;
        const char *esperado;
    } casos[] = {
        {"1234.5", "R$ #,##0.00", "R$ 1.234,50"},
        {"1234.5", "R$ 0.00", "R$ 1234,50"},
        {"1234567.891", "#,##0.00", "1.234.567,89"},
        {"0.5", "0.00%", "0,50%"},
        {"7", "000 dias", "007 dias"},
        {"12", "00 Dias", "12 Dias"},
        {"0.005", "0.00", "0,01"},
        {"-0.005", "0.00", "-0,01"},
        {"-5", "R$ 0.00", "-R$ 5,00"},
        {"0", "R$ #,##0.00", "R$ 0,00"},
        {"999.999", "0.00", "1000,00"},
        {"3.25", "", "3,25"},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(formatarNumero(dec(c.valor), QString::fromUtf8(c.mascara)), QString::fromUtf8(c.esperado))
            << c.valor << " com " << c.mascara;
}

TEST(FormatoRelatorio, DatasHorasENulos)
{
    EXPECT_EQ(formatarValor(QDate(2026, 2, 3)), QStringLiteral("03/02/2026"));
    EXPECT_EQ(formatarValor(QTime(9, 5, 7)), QStringLiteral("09:05:07"));
    EXPECT_EQ(formatarValor(QDateTime(QDate(2026, 2, 3), QTime(9, 5, 7))), QStringLiteral("03/02/2026 09:05:07"));
    EXPECT_EQ(formatarValor(QVariant()), QString());
    // A mask works on whole numbers too: 42 is filled with zeros to the four places of the mask.
    EXPECT_EQ(formatarValor(QVariant::fromValue(qlonglong(42)), QStringLiteral("0000")), QStringLiteral("0042"));
    EXPECT_EQ(dataPorExtenso(QDate(2026, 12, 12)), QStringLiteral("sábado, 12 de dezembro de 2026"));
}

TEST(LayoutRelatorio, PaginasComCabecalhoZebraSomaERodape)
{
    // 100 mm of paper: 80 mm of room, 12 + 6 of headers and 5 of footer leave 57 mm: 11 rows a page.
    auto r = relatorioVendas(15, 100);
    Documento d(r);
    // Fifteen rows at eleven a page leave rows 12 to 15 for the second page.
    ASSERT_EQ(d.paginas(), 2);

    const Pagina p1 = d.pagina(0);
    const Pagina p2 = d.pagina(1);
    for (const Pagina *p : {&p1, &p2}) {
        EXPECT_TRUE(p->encontrar(QStringLiteral("LOJA TESTE")));
        EXPECT_TRUE(p->encontrar(QStringLiteral("DE 2")));
        EXPECT_TRUE(p->encontrar(QStringLiteral("COD")));
        const Elemento *rodape = p->encontrar(QStringLiteral("Impresso sábado, 12 de dezembro de 2026"));
        ASSERT_TRUE(rodape);
        EXPECT_DOUBLE_EQ(rodape->caixa.top(), 85.0); // at the foot: 100 - 10 - 5
    }
    EXPECT_TRUE(p1.encontrar(QStringLiteral("Pág.: 1")));
    EXPECT_TRUE(p2.encontrar(QStringLiteral("Pág.: 2")));

    // Rows follow the headers, 5 mm apart; the first row is white, the second grey.
    const Elemento *linha1 = p1.encontrar(QStringLiteral("CLIENTE 1"));
    const Elemento *linha2 = p1.encontrar(QStringLiteral("CLIENTE 2"));
    ASSERT_TRUE(linha1 && linha2);
    // 28 mm is the 10 mm margin plus the 12 and 6 mm of headers; the second row is one 5 mm band
    // lower. The name starts at 32 mm, 22 mm inside the left margin.
    EXPECT_DOUBLE_EQ(linha1->caixa.top(), 28.0);
    EXPECT_DOUBLE_EQ(linha2->caixa.top(), 33.0);
    EXPECT_DOUBLE_EQ(linha1->caixa.left(), 32.0);
    EXPECT_TRUE(p1.encontrar(QStringLiteral("CLIENTE 11")));
    EXPECT_FALSE(p1.encontrar(QStringLiteral("CLIENTE 12")));
    EXPECT_TRUE(p2.encontrar(QStringLiteral("CLIENTE 12")));
    // The headers repeat on page 2, so its first row starts at the same height as the first row of
    // page 1.
    EXPECT_EQ(p2.encontrar(QStringLiteral("CLIENTE 12"))->caixa.top(), 28.0);
    EXPECT_EQ(contarRetangulos(p1, QColor(230, 230, 230)), 5); // rows 2, 4, ... 10
    EXPECT_EQ(contarRetangulos(p2, QColor(230, 230, 230)), 2); // rows 12 and 14: shading runs on
    bool cinzaNaLinha2 = false;
    for (const Elemento &e : p1.elementos)
        if (e.tipo == Elemento::Tipo::Retangulo && e.caixa.top() == 33.0)
            cinzaNaLinha2 = true;
    EXPECT_TRUE(cinzaNaLinha2);

    // 1.5 + 2.5 + ... + 15.5 = 127.5; only on the last page, after the rows.
    EXPECT_FALSE(p1.encontrar(QStringLiteral("TOTAL: R$ 127,50")));
    const Elemento *total = p2.encontrar(QStringLiteral("TOTAL: R$ 127,50"));
    ASSERT_TRUE(total);
    // Rows 12 to 15 fill four bands of 5 mm on this page, so the total starts at 28 + 20 = 48 mm,
    // straight after the last row.
    EXPECT_DOUBLE_EQ(total->caixa.top(), 28.0 + 4 * 5);
    // numero keeps the decimal value behind the printed text, so the sum can be compared as a
    // number, without its currency sign and comma.
    EXPECT_EQ(*total->numero, dec("127.5"));
    EXPECT_EQ(*p1.encontrar(QStringLiteral("R$ 1,50"))->numero, dec("1.5"));
}

TEST(LayoutRelatorio, RelatorioVazioMostraAMolduraESomaZero)
{
    Documento d(relatorioVendas(0));
    // Without rows there is still one page, with the headers, the page count and a sum of zero.
    ASSERT_EQ(d.paginas(), 1);
    const Pagina p = d.pagina(0);
    EXPECT_TRUE(p.encontrar(QStringLiteral("LOJA TESTE")));
    EXPECT_TRUE(p.encontrar(QStringLiteral("DE 1")));
    EXPECT_TRUE(p.encontrar(QStringLiteral("TOTAL: R$ 0,00")));
    EXPECT_EQ(contarRetangulos(p, QColor(230, 230, 230)), 0);
}

TEST(LayoutRelatorio, SumarioNoPeDaPaginaERodapeFlutuante)
{
    auto r = relatorioVendas(3);
    r->posicaoSumario = PosicaoSumario::PeDaPagina;
    {
        Documento d(r);
        const Pagina p = d.pagina(0);
        // Counting up from the foot of a 297 mm page: 10 mm of margin, 5 of footer and 6 of
        // summary put the total at 276 mm. The footer keeps its own place at 282 mm.
        EXPECT_DOUBLE_EQ(p.encontrar(QStringLiteral("TOTAL: R$ 7,50"))->caixa.top(), 297.0 - 10 - 5 - 6);
        EXPECT_DOUBLE_EQ(p.encontrar(QStringLiteral("Impresso sábado, 12 de dezembro de 2026"))->caixa.top(), 282.0);
    }
    r->posicaoSumario = PosicaoSumario::AposLinhas;
    r->rodapeFlutuante = true;
    Documento d(r);
    const Pagina p = d.pagina(0);
    // Three rows of 5 mm after the 28 mm of margin and headers end at 43 mm. The summary takes the
    // next 6 mm, and the floating footer follows it at 49 mm instead of staying at the foot of the
    // page.
    const double fimLinhas = 28.0 + 3 * 5;
    EXPECT_DOUBLE_EQ(p.encontrar(QStringLiteral("TOTAL: R$ 7,50"))->caixa.top(), fimLinhas);
    EXPECT_DOUBLE_EQ(p.encontrar(QStringLiteral("Impresso sábado, 12 de dezembro de 2026"))->caixa.top(), fimLinhas + 6);
}

TEST(LayoutRelatorio, GruposSomamSuasLinhas)
{
    auto r = std::make_shared<Relatorio>();
    auto t = std::make_shared<Tabela>(QStringList{QStringLiteral("CLI"), QStringLiteral("VALOR")});
    // Rows of the same customer stand together, and the group breaks where CLI changes. The sums
    // expected below are 10 + 5.25 = 15.25 for A, 1 for B, 2 + 3 = 5 for C and 21.25 over the
    // whole table.
    for (auto [cli, v] : {std::pair{"A", "10"}, {"A", "5.25"}, {"B", "1"}, {"C", "2"}, {"C", "3"}})
        t->adicionar({QString::fromLatin1(cli), QVariant::fromValue(dec(v))});
    r->dados = t;
    r->grupos.push_back({QStringLiteral("CLI"), {}});
    Banda &cab = r->adicionarBanda(TipoBanda::CabecalhoGrupo, 5);
    cab.grupo = 0;
    cab.adicionar(Item::campo({0, 0, 50, 5}, QStringLiteral("CLI"), {}, {}, Alinhamento::Esquerda));
    // On a field, texto is printed before the value: customer A comes out as "CLIENTE A".
    cab.itens.back().texto = QStringLiteral("CLIENTE ");
    r->adicionarBanda(TipoBanda::Detalhe, 5).adicionar(Item::campo({10, 0, 40, 5}, QStringLiteral("VALOR"), QStringLiteral("0.00")));
    Banda &rod = r->adicionarBanda(TipoBanda::RodapeGrupo, 5);
    rod.grupo = 0;
    rod.adicionar(Item::soma({0, 0, 80, 5}, QStringLiteral("VALOR"), QStringLiteral("0.00"), QStringLiteral("TOTAIS   ")));
    r->adicionarBanda(TipoBanda::Sumario, 5).adicionar(Item::soma({0, 0, 80, 5}, QStringLiteral("VALOR"), QStringLiteral("0.00"), QStringLiteral("GERAL ")));
    Documento d(r);
    // The list fixes the order of printing as well as the texts: header, rows and footer of one
    // group before the next group starts. The group sum starts again at each break, while the same
    // kind of item in the summary band runs over the whole report.
    EXPECT_EQ(d.pagina(0).textos(),
              (QStringList{"CLIENTE A", "10,00", "5,25", "TOTAIS   15,25", "CLIENTE B", "1,00", "TOTAIS   1,00",
                           "CLIENTE C", "2,00", "3,00", "TOTAIS   5,00", "GERAL 21,25"}));
}

TEST(LayoutRelatorio, TextoMultilinhaFazABandaCrescer)
{
    auto r = std::make_shared<Relatorio>();
    Banda &b = r->adicionarBanda(TipoBanda::Sumario, 5);
    // Each of the 40 letters becomes a word, which gives 320 characters for a box 40 mm wide. They
    // need many lines, so a band declared 5 mm high has to grow.
    Item texto = Item::rotulo({0, 0, 40, 5}, QString(40, u'x').replace(u'x', QStringLiteral("palavra ")), {}, Alinhamento::Justificado);
    texto.multilinha = true;
    b.adicionar(texto);
    r->adicionarBanda(TipoBanda::Sumario, 5).adicionar(Item::rotulo({0, 0, 40, 5}, QStringLiteral("depois")));
    Documento d(r);
    const Pagina p = d.pagina(0);
    const Elemento *longo = &p.elementos.front();
    EXPECT_GT(longo->caixa.height(), 20.0);
    // The next band starts below the grown height, not below the 5 mm declared. 10 is the top
    // margin, and the 0.01 allows for rounding.
    EXPECT_GE(p.encontrar(QStringLiteral("depois"))->caixa.top(), 10.0 + longo->caixa.height() - 0.01);
}

TEST(LayoutRelatorio, PaisagemEPapelSobMedida)
{
    auto r = relatorioVendas(1);
    r->papel.orientacao = Orientacao::Paisagem;
    EXPECT_EQ(Documento(r).tamanhoPagina(), QSizeF(297, 210));
    r->papel.orientacao = Orientacao::Retrato;
    r->papel.tamanho = QSizeF(210, 140);
    Documento d(r);
    EXPECT_EQ(d.pagina(0).tamanho, QSizeF(210, 140));
    // On paper 140 mm high the footer moves up with the edge: 140 - 10 - 5 = 125 mm.
    EXPECT_DOUBLE_EQ(d.pagina(0).encontrar(QStringLiteral("Impresso sábado, 12 de dezembro de 2026"))->caixa.top(), 125.0);
}

TEST(LayoutRelatorio, CampoLargoDemaisECortadoNaSuaCaixa)
{
    auto r = relatorioVendas(1);
    auto t = std::make_shared<Tabela>(QStringList{QStringLiteral("COD"), QStringLiteral("NOME"), QStringLiteral("VALOR")});
    // Thirty digits do not fit the 20 mm box of the code. The null in the last column lets the row
    // be laid out without a value.
    t->adicionar({QStringLiteral("123456789012345678901234567890"), QStringLiteral("X"), QVariant()});
    r->dados = t;
    const Pagina p = Documento(r).pagina(0);
    const auto linha = p.linhaEm(28.0);
    ASSERT_FALSE(linha.empty());
    // What is left must be the beginning of the code, with no mark put in place of the part cut
    // off, and its measured width must stay within the box.
    EXPECT_TRUE(QStringLiteral("123456789012345678901234567890").startsWith(linha.front()->texto));
    EXPECT_LT(linha.front()->texto.size(), 30);
    EXPECT_LE(larguraTexto(linha.front()->texto, linha.front()->fonte), 20.0);
}

namespace {

// Sales of three customers over several pages: group headers and footers with sums, shaded rows,
// a name too wide for its box, centred and right-aligned texts, a wrapped note, "DE n".
std::shared_ptr<Relatorio> relatorioAgrupado(int linhas)
{
    // The sales report lends its bands and 120 mm paper. Its empty table is replaced below by one
    // with two more columns, CLI to group by and DATA for the extra date field.
    auto r = relatorioVendas(0, 120);
    auto t = std::make_shared<Tabela>(QStringList{QStringLiteral("COD"), QStringLiteral("NOME"), QStringLiteral("VALOR"),
                                                  QStringLiteral("CLI"), QStringLiteral("DATA")});
    // Each group takes nine rows: (i - 1) / 9 + 1 gives 1 for rows 1 to 9 and 2 for row 10, so 60
    // rows make seven groups, the last with six. Every 7th row has a name too long for its box,
    // and every 11th has a null value, which the sums must pass over.
    for (int i = 1; i <= linhas; ++i)
        t->adicionar({QStringLiteral("%1").arg(i, 8, 10, QChar(u'0')),
                      i % 7 == 0 ? QStringLiteral("NOME MUITO COMPRIDO DE UM CLIENTE QUE NÃO CABE NA SUA CAIXA %1").arg(i)
                                 : QStringLiteral("CLIENTE Ç %1").arg(i),
                      i % 11 == 0 ? QVariant() : QVariant::fromValue(Decimal::deInteiro(i) + dec("0.25")),
                      QStringLiteral("GRUPO %1").arg((i - 1) / 9 + 1), QDate(2026, 1, 1).addDays(i)});
    r->dados = t;
    r->grupos.push_back({QStringLiteral("CLI"), {}});
    Banda &cg = r->adicionarBanda(TipoBanda::CabecalhoGrupo, 6);
    cg.grupo = 0;
    cg.adicionar(Item::campo({0, 0, 190, 6}, QStringLiteral("CLI"), {}, Fonte::negritoDe(9), Alinhamento::Centro));
    Banda &det = *r->banda(TipoBanda::Detalhe);
    det.adicionar(Item::campo({125, 0, 22, 5}, QStringLiteral("DATA"), QStringLiteral("dd/mm/yyyy"), {}, Alinhamento::Centro));
    Banda &rg = r->adicionarBanda(TipoBanda::RodapeGrupo, 5);
    rg.grupo = 0;
    rg.adicionar(Item::soma({100, 0, 90, 5}, QStringLiteral("VALOR"), QStringLiteral("#,##0.00"), QStringLiteral("SUBTOTAL ")));
    // inicio counts from zero and fim is one past the last row, so just the first needs the + 1:
    // the first group has inicio 0 and fim 9 and reads "Linhas de 1 a 9".
    Item nota = Item::calculado({0, 0, 60, 5}, [](const Contexto &c) {
        return QStringLiteral("Linhas de %1 a %2 do grupo, conferidas uma a uma pelo caixa").arg(c.inicio + 1).arg(c.fim);
    });
    nota.multilinha = true;
    rg.adicionar(nota);
    return r;
}

// Every element of every page as one line of text, and the PDF's text.
QString descricaoDoDocumento(const Documento &d)
{
    // One line per element, in the order the page holds them: page, kind, box, text, font size,
    // bold, alignment, wrapping and number. Boxes are written with two decimals so that tiny
    // floating-point differences do not show, and an element without a number gets a dash.
    QString s;
    for (int i = 0; i < d.paginas(); ++i) {
        const Pagina p = d.pagina(i);
        for (const Elemento &e : p.elementos)
            s += QStringLiteral("%1|%2|%3 %4 %5 %6|%7|%8 %9 %10|%11|%12\n")
                     .arg(p.numero).arg(int(e.tipo))
                     .arg(e.caixa.left(), 0, 'f', 2).arg(e.caixa.top(), 0, 'f', 2)
                     .arg(e.caixa.width(), 0, 'f', 2).arg(e.caixa.height(), 0, 'f', 2)
                     .arg(e.texto).arg(e.fonte.pontos).arg(e.fonte.negrito).arg(int(e.alinhamento))
                     .arg(e.multilinha).arg(e.numero ? e.numero->texto(2) : QStringLiteral("-"));
    }
    return s;
}

} // namespace

// Rows and pages kept in a temporary file from the first byte on, for the length of a test.
struct TudoEmArquivo {
    // The limit belongs to the class Deposito, not to one object, so it holds for whatever is
    // stored while this object lives. It must be made before the report is built, or the first
    // rows would be kept under the old limit.
    TudoEmArquivo() { Deposito::definirLimiteMemoria(0); }
    // Sets 4 MiB (4 << 20 = 4,194,304 bytes), whatever the limit was before.
    ~TudoEmArquivo() { Deposito::definirLimiteMemoria(4 << 20); }
};

// The page model and the PDF's text of a report across page and group breaks are the ones this
// program has always printed, whether its rows and pages are kept in memory or in a file.
class ModeloDePagina : public testing::TestWithParam<bool> {};

TEST_P(ModeloDePagina, EPdfComoSempre)
{
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    // The test command installs poppler-utils (scripts/dependencias.sh): without it the PDF is unchecked.
    ASSERT_FALSE(pdftotext.isEmpty()) << "pdftotext ausente: instale poppler-utils (scripts/dependencias.sh)";
    // Declared before the document, so the limit is in force while rows and pages are stored, and
    // it is put back after the document is gone. With the parameter false the optional stays empty
    // and the limit is left alone.
    std::optional<TudoEmArquivo> arquivo;
    if (GetParam())
        arquivo.emplace();
    const Documento d(relatorioAgrupado(60));
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("agrupado.pdf"));
    exportarPdf(d, pdf);
    QProcess p;
    p.start(pdftotext, {QStringLiteral("-raw"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(30000));
    const QString obtido = descricaoDoDocumento(d) + QStringLiteral("--- PDF ---\n") + QString::fromUtf8(p.readAllStandardOutput());
    QFile ref(QStringLiteral(CORVANTEL_FONTES_DIR "/tests/platform/dados/relatorio_agrupado.txt"));
    // Without the reference text the test fails, but first leaves what it obtained in /tmp, where
    // it can be read and compared. QFile::copy does not overwrite, so an older file of that name
    // stays as it was.
    if (!ref.open(QIODevice::ReadOnly)) {
        QFile novo(dir.filePath(QStringLiteral("obtido.txt")));
        ASSERT_TRUE(novo.open(QIODevice::WriteOnly));
        novo.write(obtido.toUtf8());
        novo.close();
        QFile::copy(novo.fileName(), QStringLiteral("/tmp/relatorio_agrupado.txt"));
        FAIL() << qPrintable(ref.fileName());
    }
    const QStringList esperado = QString::fromUtf8(ref.readAll()).split(u'\n');
    const QStringList linhas = obtido.split(u'\n');
    // The loop runs to the longer of the two lists, and value() gives an empty string past the
    // end, so text missing from either side shows up as a difference. The first line that differs
    // ends the test and is named in the message.
    for (qsizetype i = 0; i < std::max(esperado.size(), linhas.size()); ++i)
        ASSERT_EQ(linhas.value(i).toStdString(), esperado.value(i).toStdString()) << "linha " << i + 1;
}

// false keeps rows and pages in memory, true in the temporary file; both runs are compared with
// the same reference text.
INSTANTIATE_TEST_SUITE_P(LayoutRelatorio, ModeloDePagina, testing::Values(false, true));

namespace {

// A report laid out as its rows arrive, `lote` rows at a time from the rows of `inteiro`; `lidas`
// counts the rows handed over and `vivo` lives as long as the reader (its cursor).
struct EmPartes {
    std::shared_ptr<Documento> documento;
    std::shared_ptr<int> lidas = std::make_shared<int>(0);
    std::weak_ptr<int> vivo;
};

// Gives the document an empty table and a reader that fills it from the rows of inteiro. The
// reader holds the source table itself, so it goes on working after a temporary report passed in
// here is gone.
EmPartes emPartes(const std::shared_ptr<Relatorio> &inteiro, int lote)
{
    EmPartes e;
    auto origem = inteiro->dados;
    auto tabela = std::make_shared<Tabela>(origem->colunas());
    // A copy, so that pointing dados at the empty table leaves the caller's report with its rows.
    auto r = std::make_shared<Relatorio>(*inteiro);
    r->dados = tabela;
    auto cursor = std::make_shared<int>(0);
    // Once this function returns, the reader holds the cursor and vivo merely watches it. vivo
    // therefore expires when the document lets go of the reader, which is how the tests see that
    // reading has ended.
    e.vivo = cursor;
    e.documento = std::make_shared<Documento>(r, tabela, [origem, cursor, lote, lidas = e.lidas](Tabela &t, int maximo) {
        // A call hands over at most lote rows, even if the document asks for more, and stops at
        // the end of the source. With 230 rows in batches of 7, 32 calls give 224 rows and the
        // next gives the last 6.
        for (int n = 0; n < std::min(maximo, lote) && *cursor < origem->linhas(); ++n, ++*cursor, ++*lidas) {
            std::vector<QVariant> linha;
            for (int c = 0; c < origem->colunas().size(); ++c)
                linha.push_back(origem->valor(*cursor, c));
            t.adicionar(linha);
        }
        // True while rows remain. The call that delivers the last row already answers false, so no
        // extra empty call is needed to learn that the source has ended.
        return *cursor < origem->linhas();
    });
    return e;
}

} // namespace

// A report laid out as its rows arrive has the pages, sums and group breaks of the same report
// laid out at once, whatever the size of the batches; its first page is there before the last row.
TEST(LayoutRelatorio, EmPartesAsMesmasPaginasQueDeUmaVez)
{
    const auto pePagina = [] {
        auto r = relatorioVendas(230);
        r->posicaoSumario = PosicaoSumario::PeDaPagina;
        return r;
    };
    const auto flutuante = [] {
        auto r = relatorioAgrupado(95);
        r->rodapeFlutuante = true;
        return r;
    };
    // The reports are made by functions so that the document laid out at once and the ones laid
    // out in batches each start from a report of their own.
    const std::vector<std::pair<const char *, std::function<std::shared_ptr<Relatorio>()>>> casos = {
        {"vendas", [] { return relatorioVendas(230); }},
        {"agrupado", [] { return relatorioAgrupado(95); }},
        {"sumario no pe da pagina", pePagina},
        {"rodape flutuante", flutuante},
        {"vazio", [] { return relatorioVendas(0); }},
    };
    for (const auto &[nome, fazer] : casos) {
        const auto inteiro = fazer();
        const QString esperado = descricaoDoDocumento(Documento(inteiro));
        // One row at a time, a batch of 7 that does not divide the row counts evenly, and a batch
        // bigger than the whole report.
        for (int lote : {1, 7, 1000}) {
            SCOPED_TRACE(std::string(nome) + " em lotes de " + std::to_string(lote));
            EmPartes e = emPartes(fazer(), lote);
            const int total = inteiro->dados->linhas();
            // Applies to the reports of 230 rows in batches of 1 and 7. There the first page must
            // be ready with rows still unread; a batch of 1000 takes in the whole table at once,
            // and the shorter reports are left out.
            if (total > 100 && lote < 100) {
                EXPECT_LT(*e.lidas, total);
                EXPECT_FALSE(e.documento->concluido());
                // Page 1 before the count is known, then again once it is.
                EXPECT_TRUE(e.documento->pagina(0).textos().contains(QStringLiteral("DE ...")));
            }
            // Describing the document takes it to its last page. Page 1, already shown with "DE
            // ...", must then carry the real count, or its text would differ from the report laid
            // out at once.
            EXPECT_EQ(descricaoDoDocumento(*e.documento), esperado);
            EXPECT_TRUE(e.documento->concluido());
            EXPECT_TRUE(e.vivo.expired()); // the cursor ends with the last row
        }
    }
}

// Given up half way: nothing more is read, the cursor ends at once, the pages ready stay and no
// page claims a count it does not know.
TEST(LayoutRelatorio, EmPartesCanceladoParaDeLer)
{
    EmPartes e = emPartes(relatorioVendas(500), 10);
    // A copy of the count as it stands now, compared below to show that neither cancelling nor the
    // later call to avancar reads another row.
    const int lidas = *e.lidas;
    ASSERT_GT(e.documento->paginasProntas(), 0);
    ASSERT_FALSE(e.vivo.expired());
    e.documento->cancelar();
    EXPECT_TRUE(e.vivo.expired());
    EXPECT_TRUE(e.documento->cancelado());
    EXPECT_FALSE(e.documento->concluido());
    EXPECT_FALSE(e.documento->avancar(100));
    // Once cancelled, the page count is the number of pages already laid out, so a caller going
    // through the pages asks for none that does not exist.
    EXPECT_EQ(e.documento->paginas(), e.documento->paginasProntas());
    EXPECT_EQ(*e.lidas, lidas);
    EXPECT_TRUE(e.documento->pagina(0).textos().contains(QStringLiteral("DE ...")));
}

// A page header or footer with a sum of every row (or a computed text) needs the last row for its
// first page: such a report reads every row before it is handed over.
TEST(LayoutRelatorio, EmPartesLeTudoQuandoACabecaSomaTodasAsLinhas)
{
    const auto somaNoRodape = [] {
        auto r = relatorioVendas(300);
        r->banda(TipoBanda::RodapePagina)->adicionar(Item::soma({130, 0, 60, 5}, QStringLiteral("VALOR"), QStringLiteral("#,##0.00")));
        return r;
    };
    const auto inteiro = somaNoRodape();
    ASSERT_TRUE(Documento::precisaDasUltimasLinhas(*inteiro));
    // This report prints the page count as "DE n" too, and has sums in its group footers. Neither
    // makes it wait for the last row: the count has its placeholder, and a group sum needs just
    // the rows of its group.
    ASSERT_FALSE(Documento::precisaDasUltimasLinhas(*relatorioAgrupado(10)));
    EmPartes e = emPartes(somaNoRodape(), 10);
    // The 300 rows have been read by the time the constructor returns, though they came ten at a
    // time.
    EXPECT_EQ(*e.lidas, 300);
    EXPECT_TRUE(e.documento->concluido());
    // The values run from 1.5 to 300.5: 300 * 301 / 2 = 45,150, plus 300 halves, makes 45,300, and
    // the first page already shows it.
    EXPECT_TRUE(e.documento->pagina(0).textos().contains(QStringLiteral("45.300,00")));
    EXPECT_EQ(descricaoDoDocumento(*e.documento), descricaoDoDocumento(Documento(inteiro)));
}

// Every kind of value a query or a report gives comes back from the compact rows as it went in,
// read in any order, from memory or from the temporary file; and a long report lays out the same
// pages from either.
TEST(LayoutRelatorio, LinhasGuardadasVoltamIguais)
{
    // The row is worked out from i alone, so the expected values can be made again when they are
    // compared, with no second copy of the table kept. The columns mix null and empty values, a
    // number beyond 32 bits, a negative decimal with three places, and a QSizeF as a type of
    // another kind.
    const auto linha = [](int i) -> std::vector<QVariant> {
        return {QStringLiteral("Ação %1 ✓").arg(i), QString(), QVariant(), QVariant::fromValue<qlonglong>(-5000000000LL * i),
                i, QVariant::fromValue(Decimal::deEscalado(-i * 12345, 3)), 0.1 * i, QDate(1900, 1, 1).addDays(i * 37),
                QDate(), QTime(23, 59, 59, 999).addSecs(-i), QDateTime(QDate(2026, 12, 12), QTime(8, i % 60)),
                QDateTime(), bool(i % 2), QByteArray("\\0\\xff", 2).repeated(i % 5), QVariant::fromValue(QSizeF(i, 2))};
    };
    for (bool emArquivo : {false, true}) {
        std::optional<TudoEmArquivo> arquivo;
        if (emArquivo)
            arquivo.emplace();
        Tabela t(QStringList{"TEXTO", "NULO", "NADA", "GRANDE", "INT", "DEC", "REAL", "DATA", "SEMDATA", "HORA",
                             "MOMENTO", "SEMMOMENTO", "LOGICO", "BYTES", "OUTRO"});
        const int n = 700;
        for (int i = 0; i < n; ++i)
            t.adicionar(linha(i));
        ASSERT_EQ(t.linhas(), n);
        // The order jumps back and forth, touches the first and last rows twice, and falls on both
        // sides of 256 and 512.
        for (int i : {0, 699, 255, 256, 1, 600, 257, 511, 512, 0, 699}) {
            const std::vector<QVariant> esperado = linha(i);
            for (int c = 0; c < int(esperado.size()); ++c) {
                const QVariant v = t.valor(i, c);
                // The type is checked apart from the value because QVariant can find two numbers
                // of different types equal: an int that came back as a qlonglong would pass the
                // comparison below.
                EXPECT_EQ(v.metaType(), esperado[c].metaType()) << i << " " << c;
                EXPECT_EQ(v, esperado[c]) << i << " " << c;
            }
        }
        // One past the last row, and then a column the table does not have: both give an empty
        // value instead of failing.
        EXPECT_EQ(t.valor(n, 0), QVariant());
        EXPECT_EQ(t.valor(0, 99), QVariant());
    }
    QString naMemoria, noArquivo;
    naMemoria = descricaoDoDocumento(Documento(relatorioAgrupado(1000)));
    {
        TudoEmArquivo arquivo;
        noArquivo = descricaoDoDocumento(Documento(relatorioAgrupado(1000)));
    }
    // Makes sure the reports are long enough for the comparison to mean something: two empty texts
    // would be equal as well.
    EXPECT_GT(naMemoria.count(u'\n'), 5000);
    EXPECT_TRUE(naMemoria == noArquivo);
}

// A temporary folder that cannot be written stops the report with a message before anything is drawn.
TEST(LayoutRelatorio, ArquivoTemporarioQueNaoPodeSerGravado)
{
    TudoEmArquivo arquivo;
    // Kept so that the variable can be put back as it was; a null value means it was not set,
    // which is different from set to an empty text.
    const QByteArray antes = qgetenv("TMPDIR");
    QTemporaryDir dir;
    QFile naoEPasta(dir.filePath(QStringLiteral("arquivo")));
    ASSERT_TRUE(naoEPasta.open(QIODevice::WriteOnly));
    naoEPasta.close();
    // Two ways for the folder to be unusable: it does not exist, or the path names an ordinary
    // file.
    for (const QString &pasta : {QStringLiteral("/nao/existe/esta/pasta"), naoEPasta.fileName()}) {
        qputenv("TMPDIR", pasta.toLocal8Bit());
        try {
            // With the limit at zero the rows go to the file as they are added, so building the
            // report is enough to raise the error, before there is a document.
            relatorioAgrupado(300);
            ADD_FAILURE() << "sem erro " << qPrintable(pasta);
        } catch (const ErroRelatorio &e) {
            // Just the beginning is compared, with the folder in it; what follows the colon is the
            // reason the failure had.
            EXPECT_TRUE(e.mensagem().startsWith(QStringLiteral("Não foi possível gravar o arquivo temporário do relatório em %1: ")
                                                    .arg(pasta)))
                << qPrintable(e.mensagem());
        }
    }
    if (antes.isNull())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", antes);
}

// A line's width is measured once when the page is laid out, and is the width the text is shaped to.
TEST(LayoutRelatorio, LarguraMedidaUmaVezEAMesmaDoTextoDesenhado)
{
    auto r = std::make_shared<Relatorio>();
    Banda &b = r->adicionarBanda(TipoBanda::Sumario, 5);
    // Texts where the sum of single letters can differ from the shaped line: ligatures, accents,
    // signs, curly quotes and a run of W's too long for the box.
    const QStringList textos = {QStringLiteral("fi fl ffi office affluent"), QStringLiteral("ÁÉÍÓÚ çãõ ÿ ß ªº°"),
                                QStringLiteral("R$ 1.234.567,89"), QStringLiteral("MARIA DA CONCEIÇÃO"),
                                QStringLiteral("€ 10 — “aspas”"), QStringLiteral("WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW")};
    double y = 0;
    // Six texts in two fonts make twelve labels, placed 5 mm apart so that they do not overlap.
    for (const QString &t : textos)
        for (Fonte f : {Fonte::de(8), Fonte::negritoDe(11)}) {
            b.adicionar(Item::rotulo({0, y, 60, 5}, t, f));
            y += 5;
        }
    const Pagina p = Documento(r).pagina(0);
    int medidos = 0;
    for (const Elemento &e : p.elementos) {
        ASSERT_GE(e.avanco, 0) << qPrintable(e.texto);
        // Measuring the text again must give the stored width almost to the last digit, so a width
        // taken before the text was cut would be noticed.
        EXPECT_NEAR(e.avanco, larguraTexto(e.texto, e.fonte), 1e-9) << qPrintable(e.texto);
        EXPECT_LE(e.avanco, 60.0 + 1e-3);
        ++medidos;
    }
    EXPECT_EQ(medidos, 12);
}

TEST(ExportacaoRelatorio, FiltrosComAsLegendasDoPrograma)
{
    QStringList nomes;
    for (const FiltroExportacao &f : filtrosExportacao())
        nomes << f.nome;
    // Comparing whole lists fixes the order of the filters as well as their names.
    EXPECT_EQ(nomes, (QStringList{"Documento do Word", "Epson LX300", "Planilha Excel", "Página da Web", "Documento PDF"}));
}

TEST(ExportacaoRelatorio, PdfDevolveOTextoDasLinhas)
{
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    // The test command installs poppler-utils (scripts/dependencias.sh): without it the PDF is unchecked.
    ASSERT_FALSE(pdftotext.isEmpty()) << "pdftotext ausente: instale poppler-utils (scripts/dependencias.sh)";
    QTemporaryDir dir;
    const QString arquivo = dir.filePath(QStringLiteral("vendas.pdf"));
    exportarPdf(Documento(relatorioVendas(15, 100)), arquivo);
    QProcess p;
    // -layout keeps the columns of a row on one line, which the pattern for row 3 below relies on.
    p.start(pdftotext, {QStringLiteral("-layout"), arquivo, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(30000));
    const QString texto = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_TRUE(texto.contains(QStringLiteral("LOJA TESTE")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Pág.: 1")));
    EXPECT_TRUE(texto.contains(QStringLiteral("DE 2")));
    EXPECT_TRUE(texto.contains(QRegularExpression(QStringLiteral("00000003\\s+CLIENTE 3\\s+R\\$ 3,50"))));
    EXPECT_TRUE(texto.contains(QStringLiteral("TOTAL: R$ 127,50")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Impresso sábado, 12 de dezembro de 2026")));
    EXPECT_EQ(texto.count(QChar(u'\f')), 2); // two pages
}

namespace {

// A landscape report with a bit of everything a PDF must carry: rows on shaded lines, bold and
// italic, a justified paragraph, a coloured band, rules, a picture with transparency, accents, a
// ligature ("fi") and characters beyond Latin-1.
std::shared_ptr<Relatorio> relatorioCompleto()
{
    auto r = std::make_shared<Relatorio>();
    r->titulo = QStringLiteral("Conferência de preços");
    r->papel.orientacao = Orientacao::Paisagem;
    auto t = std::make_shared<Tabela>(QStringList{QStringLiteral("COD"), QStringLiteral("NOME"), QStringLiteral("CIDADE"),
                                                  QStringLiteral("VALOR")});
    // The values are 7i + 0.25, from 7.25 on. Forty rows sum to 7 * 820 + 10 = 5,750, the total
    // looked for in the PDF. Rows whose number divides by 3 are named "Cliente fiel", which brings
    // the "fi" ligature into the text.
    for (int i = 1; i <= 40; ++i)
        t->adicionar({QStringLiteral("%1").arg(i, 8, 10, QChar(u'0')),
                      i % 3 ? QStringLiteral("CLIENTE %1").arg(i) : QStringLiteral("Cliente fiel %1").arg(i),
                      i % 2 ? QStringLiteral("São João") : QStringLiteral("Três Corações"),
                      QVariant::fromValue(Decimal::deInteiro(i * 7) + dec("0.25"))});
    r->dados = t;
    Banda &cab = r->adicionarBanda(TipoBanda::CabecalhoPagina, 14);
    auto logo = std::make_shared<QImage>(40, 40, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, so it is cleared first; what is outside the circle
    // stays transparent.
    logo->fill(Qt::transparent);
    {
        // The block ends the painter before the picture is handed to the report, so no painter is
        // still active on it.
        QPainter p(logo.get());
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(QColor(200, 0, 0));
        p.setPen(Qt::NoPen);
        p.drawEllipse(QRectF(2, 2, 36, 36));
    }
    cab.adicionar(Item::figura({0, 0, 12, 12}, logo));
    cab.adicionar(Item::rotulo({14, 0, 120, 7}, QStringLiteral("LOJA TESTE"), Fonte::negritoDe(14)));
    Fonte italico = Fonte::de(9);
    italico.italico = true;
    cab.adicionar(Item::rotulo({14, 7, 120, 5}, QStringLiteral("Preços em € — tolerância Ω"), italico));
    cab.adicionar(Item::pagina({230, 0, 47, 5}, QStringLiteral("Pág.: ")));
    cab.adicionar(Item::totalPaginas({230, 5, 47, 5}, QStringLiteral("DE ")));
    cab.reguaInferior = true;
    Banda &tit = r->adicionarBanda(TipoBanda::Titulo, 8);
    tit.fundo = QColor(20, 60, 140);
    tit.adicionar(Item::rotulo({2, 1, 150, 6}, QStringLiteral("RELAÇÃO DE CLIENTES"), Fonte::negritoDe(11)));
    // itens.back() is the label just added; white makes it readable on the dark blue of the band.
    tit.itens.back().cor = Qt::white;
    tit.adicionar(Item::retangulo({200, 1, 60, 6}, QColor(250, 220, 0), QColor(200, 0, 0)));
    Item paragrafo = Item::rotulo({0, 0, 277, 5},
                                  QStringLiteral("Os valores abaixo são os da tabela vigente, conferidos no balcão e no "
                                                 "depósito; diferenças devem ser lançadas até o fim do mês, com a nota "
                                                 "fiscal de entrada e a assinatura do gerente responsável pela loja."),
                                  Fonte::de(10), Alinhamento::Justificado);
    // The paragraph is far longer than one line, so it has to wrap, and the 5 mm band below grows
    // to hold it.
    paragrafo.multilinha = true;
    Banda &texto = r->adicionarBanda(TipoBanda::Titulo, 5);
    texto.somentePrimeiraPagina = true;
    texto.adicionar(paragrafo);
    Banda &col = r->adicionarBanda(TipoBanda::TitulosColunas, 6);
    col.adicionar(Item::rotulo({0, 0, 20, 6}, QStringLiteral("COD"), Fonte::negritoDe(8)));
    col.adicionar(Item::rotulo({22, 0, 90, 6}, QStringLiteral("NOME"), Fonte::negritoDe(8)));
    col.adicionar(Item::rotulo({115, 0, 60, 6}, QStringLiteral("CIDADE"), Fonte::negritoDe(8)));
    col.adicionar(Item::rotulo({200, 0, 60, 6}, QStringLiteral("VALOR"), Fonte::negritoDe(8), Alinhamento::Direita));
    Banda &det = r->adicionarBanda(TipoBanda::Detalhe, 5);
    det.zebrado = true;
    det.adicionar(Item::campo({0, 0, 20, 5}, QStringLiteral("COD")));
    det.adicionar(Item::campo({22, 0, 90, 5}, QStringLiteral("NOME")));
    det.adicionar(Item::campo({115, 0, 60, 5}, QStringLiteral("CIDADE")));
    det.adicionar(Item::campo({200, 0, 60, 5}, QStringLiteral("VALOR"), QStringLiteral("R$ #,##0.00"), {}, Alinhamento::Direita));
    Banda &sum = r->adicionarBanda(TipoBanda::Sumario, 6);
    sum.adicionar(Item::regua(0, 150, 260, 0.4));
    sum.adicionar(Item::soma({150, 0.5, 110, 5.5}, QStringLiteral("VALOR"), QStringLiteral("R$ #,##0.00"),
                             QStringLiteral("TOTAL: "), Fonte::negritoDe(9)));
    Banda &rod = r->adicionarBanda(TipoBanda::RodapePagina, 5);
    rod.adicionar(Item::rotulo({0, 0, 120, 5}, QStringLiteral("Emitido em São João del-Rei")));
    return r;
}

// Pixels of `a` and `b` that differ by more than a quarter of the grey scale from every pixel of
// the other picture around them: two rasterisers place a glyph's edge a pixel apart, never more.
int pixelsDiferentes(const QImage &a, const QImage &b)
{
    // True when pixel (i, j) of x finds no pixel within 64 grey levels in the 3 by 3 square around
    // the same place in y. The square is clipped at the edges of y, so border pixels are compared
    // with fewer neighbours.
    auto longe = [](const QImage &x, const QImage &y, int i, int j) {
        const int v = x.constScanLine(j)[i];
        for (int dj = std::max(0, j - 1); dj <= std::min(y.height() - 1, j + 1); ++dj)
            for (int di = std::max(0, i - 1); di <= std::min(y.width() - 1, i + 1); ++di)
                if (std::abs(y.constScanLine(dj)[di] - v) <= 64)
                    return false;
        return true;
    };
    int n = 0;
    for (int j = 0; j < std::min(a.height(), b.height()); ++j)
        for (int i = 0; i < std::min(a.width(), b.width()); ++i)
            n += longe(a, b, i, j) || longe(b, a, i, j);
    return n;
}

// Counts the pixels darker than mid-grey in an 8-bit grey picture. The comparison of pages uses it
// to make sure there is something drawn, as two blank pages would match perfectly.
int escuros(const QImage &cinza)
{
    int n = 0;
    for (int j = 0; j < cinza.height(); ++j)
        for (int i = 0; i < cinza.width(); ++i)
            n += cinza.constScanLine(j)[i] < 128;
    return n;
}

// Returns what the program wrote, normal output first and error output after it. A program that
// does not start, takes more than a minute or ends with a code other than zero gives a text
// beginning with "<falhou>", which callers can test for.
QString saidaDe(const QString &programa, const QStringList &argumentos)
{
    QProcess p;
    p.start(programa, argumentos);
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QStringLiteral("<falhou> ") + QString::fromUtf8(p.readAllStandardError());
    return QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
}

} // namespace

// The PDF's pages look like the preview's (pixel by pixel at 96 dpi, grey), carry their fonts
// embedded and cut down to the glyphs printed, and give back their texts, accents and symbols too.
TEST(ExportacaoRelatorio, PdfIgualAoQueSeVeComFontesEmbutidasETexto)
{
    const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    const QString pdffonts = QStandardPaths::findExecutable(QStringLiteral("pdffonts"));
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    ASSERT_FALSE(pdftoppm.isEmpty() || pdffonts.isEmpty() || pdftotext.isEmpty())
        << "poppler-utils ausente: instale-o com scripts/dependencias.sh";
    QTemporaryDir dir;
    const QString arquivo = dir.filePath(QStringLiteral("completo.pdf"));
    const Documento d(relatorioCompleto());
    // Two pages are also what the picture names below count on: with fewer than ten pages,
    // pdftoppm numbers them with a single digit, as in pag-1.pgm.
    ASSERT_EQ(d.paginas(), 2);
    exportarPdf(d, arquivo);
    // The 96 dpi here must match the resolution given to imagemDaPagina below, or the two pictures
    // would differ in size.
    ASSERT_FALSE(saidaDe(pdftoppm, {QStringLiteral("-r"), QStringLiteral("96"), QStringLiteral("-gray"), arquivo,
                                  dir.filePath(QStringLiteral("pag"))})
                     .startsWith(QStringLiteral("<falhou>")));
    for (int i = 0; i < d.paginas(); ++i) {
        const QImage pdf(dir.filePath(QStringLiteral("pag-%1.pgm").arg(i + 1)));
        const QImage tela = imagemDaPagina(d.pagina(i), 96).convertToFormat(QImage::Format_Grayscale8);
        ASSERT_FALSE(pdf.isNull());
        const QImage cinza = pdf.convertToFormat(QImage::Format_Grayscale8);
        EXPECT_GT(cinza.width(), cinza.height()); // landscape
        // 297 mm at 96 dpi is 1122.5 pixels, so one program may round up and the other down.
        ASSERT_LE(std::abs(cinza.width() - tela.width()), 1);
        ASSERT_LE(std::abs(cinza.height() - tela.height()), 1);
        EXPECT_GT(escuros(tela), 5000);
        EXPECT_LT(pixelsDiferentes(cinza, tela), 100) << "página " << i + 1;
    }

    // pdffonts prints two heading lines before the fonts; mid(2) drops them.
    const QStringList fontes = saidaDe(pdffonts, {arquivo}).split(u'\n', Qt::SkipEmptyParts).mid(2);
    EXPECT_GE(fontes.size(), 3) << fontes.join(u'\n').toStdString(); // regular, bold, italic
    for (const QString &f : fontes) {
        // The three "yes" stand for embedded, subset and with a map back to Unicode; the last is
        // what lets the text be searched and copied.
        EXPECT_TRUE(f.contains(QRegularExpression(QStringLiteral("CID TrueType\\s+Identity-H\\s+yes\\s+yes\\s+yes"))))
            << f.toStdString();
    }

    const QString texto = saidaDe(pdftotext, {QStringLiteral("-layout"), arquivo, QStringLiteral("-")});
    for (const char *esperado : {"LOJA TESTE", "Pág.: 1", "DE 2", "Preços em € — tolerância Ω", "RELAÇÃO DE CLIENTES",
                                 "Cliente fiel 3", "São João", "Três Corações", "R$ 7,25", "assinatura do gerente",
                                 "Emitido em São João del-Rei", "TOTAL: R$ 5.750,00"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado;
}

// A full disk or a file-size limit makes the export fail with the system's reason, and what was
// written in part does not stay behind as if it were the PDF.
TEST(ExportacaoRelatorio, PdfNaoGravadoNaoPassaPorSalvo)
{
    QTemporaryDir dir;
    const Documento documento(relatorioVendas(60));
    const QString inteiro = dir.filePath(QStringLiteral("inteiro.pdf"));
    exportarPdf(documento, inteiro);
    ASSERT_GT(QFileInfo(inteiro).size(), 8192); // bigger than the limit below

    // Every write fails: a disk with no room at all.
    const QString semEspaco = dir.filePath(QStringLiteral("sem_espaco.pdf"));
    // Where the full disk cannot be set up this part is passed over, and the size limit further
    // down still tests a failed write.
    if (apontarParaDiscoCheio(semEspaco)) {
        try {
            exportarPdf(documento, semEspaco);
            ADD_FAILURE() << "um PDF que não foi gravado passou por salvo";
        } catch (const ErroRelatorio &e) {
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QString::fromLocal8Bit(std::strerror(ENOSPC))))
                << e.what();
        }
        // exists() follows a link and says no when its target is missing, so a link left behind
        // has to be asked for separately.
        EXPECT_FALSE(QFileInfo(semEspaco).isSymLink() || QFileInfo::exists(semEspaco));
    }

    // The first 8 KB go in, the rest is refused (a disk that fills up half way).
    const QString parcial = dir.filePath(QStringLiteral("parcial.pdf"));
    // The function's return value comes back as codigo, so each outcome has its own number,
    // explained in the message of the final check.
    const int codigo = rodarComArquivosLimitados(8192, [&] {
        try {
            exportarPdf(documento, parcial);
            return 1; // reported success
        } catch (const ErroRelatorio &e) {
            if (!QString::fromUtf8(e.what()).contains(QString::fromLocal8Bit(std::strerror(EFBIG))))
                return 2;
            return QFileInfo::exists(parcial) ? 3 : 0;
        }
    });
    EXPECT_EQ(codigo, 0) << "1: sucesso relatado, 2: sem o motivo, 3: arquivo parcial ficou";

    // A folder that does not exist: the open fails.
    EXPECT_THROW(exportarPdf(documento, dir.filePath(QStringLiteral("nao/existe.pdf"))), ErroRelatorio);
}

TEST(ExportacaoRelatorio, ModoTextoSemAcentosEm17Cpi)
{
    const std::vector<QStringList> paginas = paginasTexto(Documento(relatorioVendas(15, 100)));
    ASSERT_EQ(paginas.size(), 2u);
    for (const QStringList &p : paginas) {
        // 100 mm is 3.94 inches, which at 6 lines each gives 23.6: 23 whole lines.
        EXPECT_LE(p.size(), 23); // 100 mm at 6 lines per inch
        for (const QString &l : p)
            EXPECT_LE(l.size(), 140) << l.toStdString(); // 210 mm at 17 characters per inch
    }
    const QString tudo = paginas[0].join(u'\n');
    EXPECT_TRUE(tudo.contains(QStringLiteral("Pag.: 1")));
    EXPECT_FALSE(tudo.contains(QStringLiteral("Pág")));
    EXPECT_TRUE(tudo.contains(QStringLiteral("Impresso sabado, 12 de dezembro de 2026")));
    // 10 mm margin = column 7 at 17 cpi; the name at 32 mm = column 21.
    const QStringList &p1 = paginas[0];
    // The space after the 1 keeps the search from stopping at CLIENTE 10 to 15.
    const auto it = std::find_if(p1.begin(), p1.end(), [](const QString &l) { return l.contains(QStringLiteral("CLIENTE 1 ")); });
    ASSERT_NE(it, p1.end());
    // Millimetres become columns at 17 / 25.4 each, rounded: 10 mm gives 6.7, column 7; 32 mm
    // gives 21.4, column 21; and 200 mm gives 133.9, column 134.
    EXPECT_EQ(it->indexOf(QStringLiteral("00000001")), 7);
    EXPECT_EQ(it->indexOf(QStringLiteral("CLIENTE 1")), 21);
    EXPECT_TRUE(it->endsWith(QStringLiteral("R$ 1,50")));
    EXPECT_EQ(it->size(), 134); // the value ends at 200 mm: column 134

    const QByteArray bytes = documentoTexto(Documento(relatorioVendas(15, 100)));
    // Reset, character table, line spacing, page length and condensed type, in that order. The
    // page length is 0x17 = 23 lines, the same 23 that fit in 100 mm. The literal is split before
    // the 2 and the C because both are hexadecimal digits, which the compiler would otherwise read
    // as part of the escape \x1b.
    EXPECT_TRUE(bytes.startsWith(QByteArray("\x1b@\x1bt\x01\x1b" "2\x1b" "C\x17\x0f")));
    EXPECT_EQ(bytes.count('\x0c'), 2);
    EXPECT_TRUE(bytes.contains(char(0xC4))); // rules from the graphic table
    // Apart from the rule character the bytes stay within ASCII, so the accents were removed
    // before printing.
    for (char c : bytes)
        EXPECT_TRUE(uchar(c) < 128 || uchar(c) == 0xC4);

    // Saved as a file, or typed as a port: the printer on that port gets the same bytes.
    QTemporaryDir dir;
    const QString impressora = dir.filePath(QStringLiteral("lx300.dev"));
    // An ordinary file plays the printer device for LPT2.
    Portas::definir(QStringLiteral("LPT2"), impressora);
    // The last part of the path is a port name, so the bytes go to that port's device and no file
    // called LPT2 appears in the folder, as is checked below.
    exportar(Documento(relatorioVendas(15, 100)), FormatoExportacao::TextoLX300, dir.filePath(QStringLiteral("LPT2")));
    exportar(Documento(relatorioVendas(15, 100)), FormatoExportacao::TextoLX300, dir.filePath(QStringLiteral("r.txt")));
    // The port table is shared by the whole program, so the entry is removed before other tests
    // look up ports.
    Portas::definir(QStringLiteral("LPT2"), {});
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("LPT2"))));
    for (const QString &arquivo : {impressora, dir.filePath(QStringLiteral("r.txt"))}) {
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << arquivo.toStdString();
        EXPECT_EQ(f.readAll(), bytes);
    }
}

TEST(ExportacaoRelatorio, RtfHtmlEXlsx)
{
    QTemporaryDir dir;
    const Documento d(relatorioVendas(15, 100));
    const QByteArray rtf = documentoRtf(d);
    EXPECT_TRUE(rtf.startsWith("{\\rtf1"));
    EXPECT_TRUE(rtf.contains("CLIENTE 15"));
    // RTF writes á as its Unicode number, 225, followed by a question mark for readers that do not
    // know the escape.
    EXPECT_TRUE(rtf.contains("P\\u225?g.: 1"));
    // One break for two pages: it stands between them and not after the last.
    EXPECT_EQ(rtf.count("\\page"), 1);
    EXPECT_EQ(rtf.count("\\pngblip"), 2); // the logo, in a frame fixed on each page
    // RTF measures in twentieths of a point, 1440 to the inch, so the 10 mm margin is 566.9,
    // rounded to 567.
    EXPECT_TRUE(rtf.contains("\\posx567\\posy567"));
    const QByteArray html = documentoHtml(d);
    EXPECT_TRUE(html.contains("TOTAL: R$ 127,50"));
    EXPECT_TRUE(html.contains("Pág.: 2"));
    EXPECT_EQ(html.count("class=\"pg\""), 2);

    const QString xlsx = dir.filePath(QStringLiteral("v.xlsx"));
    exportar(d, FormatoExportacao::Xlsx, xlsx);
    QFile f(xlsx);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // An xlsx file is a ZIP archive, and those begin with the letters PK.
    EXPECT_TRUE(f.read(2) == "PK");
    const QString unzip = QStandardPaths::findExecutable(QStringLiteral("unzip"));
    // unzip is optional here: without it the sheet's contents are left unchecked and the test goes
    // on.
    if (!unzip.isEmpty()) {
        QProcess p;
        p.start(unzip, {QStringLiteral("-p"), xlsx, QStringLiteral("xl/worksheets/sheet1.xml")});
        ASSERT_TRUE(p.waitForFinished(30000));
        const QByteArray folha = p.readAllStandardOutput();
        EXPECT_TRUE(folha.contains("<v>127.5</v>")); // the total stays a number
        EXPECT_TRUE(folha.contains("CLIENTE 15"));
    }
    EXPECT_THROW(exportar(d, FormatoExportacao::Html, dir.filePath(QStringLiteral("nao/existe/x.html"))), ErroRelatorio);
}

TEST(TextoSemAcentos, LetrasSemMarcas)
{
    EXPECT_EQ(textoSemAcentos(QStringLiteral("AÇÃO é Pág. nº 1 ª ÀÉÎÕÜ")), QStringLiteral("ACAO e Pag. no 1 a AEIOU"));
    // A character with no plain letter to stand for it becomes a question mark.
    EXPECT_EQ(textoSemAcentos(QStringLiteral("R$ 5€")), QStringLiteral("R$ 5?"));
}

TEST(PortasImpressora, TabelaDePortasEArquivos)
{
    // Names are matched without regard to case, to spaces around them or to a colon at the end.
    // Ports count from 1 and devices from 0, so LPT1 is lp0 and COM4 is ttyS3. A path goes through
    // unchanged.
    struct Caso {
        const char *porta;
        const char *dispositivo;
    } casos[] = {{"LPT1", "/dev/lp0"},   {"lpt2", "/dev/lp1"},     {"COM1", "/dev/ttyS0"}, {"COM4:", "/dev/ttyS3"},
                 {"USB", "/dev/usb/lp0"}, {"/tmp/a.prt", "/tmp/a.prt"}, {" LPT1 ", "/dev/lp0"}};
    for (const Caso &c : casos)
        EXPECT_EQ(Portas::dispositivo(QString::fromLatin1(c.porta)), QString::fromLatin1(c.dispositivo)) << c.porta;
    // A definition takes the place of the built-in device and is found in either case; defining
    // the port with an empty device removes it and brings /dev/lp0 back.
    Portas::definir(QStringLiteral("LPT1"), QStringLiteral("/tmp/lpt1.txt"));
    EXPECT_EQ(Portas::dispositivo(QStringLiteral("lpt1")), QStringLiteral("/tmp/lpt1.txt"));
    Portas::definir(QStringLiteral("LPT1"), {});
    EXPECT_EQ(Portas::dispositivo(QStringLiteral("LPT1")), QStringLiteral("/dev/lp0"));
}

TEST(ImpressoraTextoRecibo, MontaExatamenteOsBytes)
{
    ImpressoraTexto imp(48);
    imp.escrever(QStringLiteral("LOJA"), ImpressoraTexto::Tipo::Grande);
    imp.regua();
    imp.escrever(QStringLiteral("Descrição"), ImpressoraTexto::Tipo::Condensado);
    imp.saltarPagina();
    // Pieces with control codes are given with their length because one of them holds a zero byte,
    // which would end an ordinary string. Each line starts with its type byte: 0x30 for Grande,
    // 0x00 for the rule and 0x01 for Condensado. The rule fills the 48 columns given to the
    // constructor.
    const QByteArray esperado = QByteArray("\x1b@", 2) + QByteArray("\x1b!\x30", 3) + "LOJA\r\n" +
                                QByteArray("\x1b!\x00", 3) + QByteArray(48, '-') + "\r\n" +
                                QByteArray("\x1b!\x01", 3) + "Descricao\r\n\x0c";
    EXPECT_EQ(imp.bytes(), esperado);
    // The page feed adds its byte but does not count as a line.
    EXPECT_EQ(imp.linhas().size(), 3);
}

TEST(ImpressoraTextoRecibo, FilaDaImpressoraRecebeOsBytesEmModoBruto)
{
    // A stand-in for the print service's lp: it keeps its arguments and what it received.
    QTemporaryDir dir;
    const QString lp = dir.filePath(QStringLiteral("lp"));
    {
        QFile f(lp);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("#!/bin/sh\necho \"$@\" > '%1/args'\ncat > '%1/dados'\n").arg(dir.path()).toUtf8());
    }
    // Made executable after the block above has closed the file; Linux refuses to run a program
    // that is still open for writing.
    QFile::setPermissions(lp, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QByteArray path = qgetenv("PATH");
    // The folder goes in front of PATH so that this lp is found before a real one. The old value
    // is put back right after the job is sent, before the checks, so a failed check cannot leave
    // it changed.
    qputenv("PATH", QFile::encodeName(dir.path()) + ':' + path);
    ImpressoraTexto imp(48);
    imp.escrever(QStringLiteral("CUPOM"));
    imp.saltarPagina();
    imp.enviarParaFila(QStringLiteral("balcao"));
    qputenv("PATH", path);
    QFile args(dir.filePath(QStringLiteral("args"))), dados(dir.filePath(QStringLiteral("dados")));
    ASSERT_TRUE(args.open(QIODevice::ReadOnly) && dados.open(QIODevice::ReadOnly));
    // trimmed() takes off the line break that echo adds. "-o raw" asks the print service to pass
    // the bytes on unchanged, and -d names the queue.
    EXPECT_EQ(args.readAll().trimmed(), QByteArray("-o raw -s -d balcao"));
    EXPECT_EQ(dados.readAll(), imp.bytes());
}

TEST(ImpressoraTextoRecibo, MatricialComTamanhoDePaginaELinhaLongaInteira)
{
    ImpressoraTexto imp(80, ImpressoraTexto::Linguagem::EscP);
    imp.definirLinhasPorPagina(45);
    // 100 characters on a printer of 80 columns: the line must go out in one piece, neither cut
    // nor broken, as the last check shows.
    const QString longa(100, u'x');
    imp.escrever(longa);
    const QByteArray b = imp.bytes();
    EXPECT_TRUE(b.startsWith(QByteArray("\x1b@\x1bx\x00\x1b" "2\x1b" "C\x2d", 9)));
    EXPECT_TRUE(b.contains(longa.toLatin1() + "\r\n"));
}
