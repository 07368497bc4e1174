/*
 * Checks how XML text turns into values: entity decoding, text search from a position, number
 * parsing, and a reader that isolates groups by tag name and reads typed fields from them. The
 * reader is stateful: it holds a document, a text per nesting level and a current group, so the
 * tests load a document, choose a group and only then read fields. The closing test drives two
 * readers in step, one using the tag index of its loaded document and one searching plain text,
 * and requires the same places and values from both.
 */
#include "nfe/regras/LeitorXML.h"
#include "nfe/regras/TextoNFe.h"
#include "support/BancoTeste.h"
#include "CaminhosTeste.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace nfe;

// Beyond the notes on the rows, the table fixes three rules. Outer blanks are dropped, even those
// inside a CDATA wrapper. Entities inside CDATA stay as written. Names are case-sensitive, down to
// the "x" of a hexadecimal reference, so "&#X41;" is plain text while "&#x41;" is "A".
TEST(DecodeXMLText, DecodificaUmaVezPorValor)
{
    const struct {
        const char *entrada;
        const char *esperado;
    } casos[] = {
        {"a &amp;amp; b", "a &amp; b"},         // decoded once: an escaped entity stays an entity
        {"&amp;lt;total", "&lt;total"},
        {"&lt;total&gt;", "<total>"},
        {"&quot;x&quot; &#39;y&apos;", "\"x\" 'y'"},
        {"&#x41;&#x42;", "AB"},
        {"&#x4G;", "4G"},                       // not hexadecimal: the digits stay
        {"x &#x41", "x A"},                     // no semicolon: runs to the end
        {"caf&#xE9;", "café"},
        {"caf&#x00E9;", "café"},
        {"caf&#233;", "café"},
        {"&#x20AC;", "€"},                      // in Windows-1252
        {"&#x4E2D;", "?"},                      // not in Windows-1252
        {"a&#0;b", "a?b"},                      // no NUL reaches a value
        {"S&atilde;o Jo&atilde;o &Ccedil;", "São João Ç"},
        {"&AMP; &X; &nbsp;", "&AMP; &X; &nbsp;"}, // unknown names stay
        {"&#X41;", "&#X41;"},
        {"  \r\n valor \t ", "valor"},
        {"<![CDATA[ a &amp; b ]]>", "a &amp; b"},
        {"  <![CDATA[x]]> ", "x"},
        {"&#x;", ""},
        {"&&amp; a & b; &eacutex;", "&& a & b; &eacutex;"}, // a stray "&" is text
    };
    // EXPECT lets the remaining rows run after a mismatch, and the streamed input tells which row
    // failed.
    for (const auto &c : casos)
        EXPECT_EQ(DecodeXMLText(QString::fromUtf8(c.entrada)), QString::fromUtf8(c.esperado)) << c.entrada;
}

// Positions count from 1 and 0 means not found, unlike the 0 and -1 of QString::indexOf.
TEST(PosicaoAPartirDe, ProcuraDaPosicaoDada)
{
    EXPECT_EQ(PosicaoAPartirDe(u"ab", u"abab", 1), 1);
    // Starting at 2 skips the match at 1, so the next one is at 3.
    EXPECT_EQ(PosicaoAPartirDe(u"ab", u"abab", 2), 3);
    // Only the final "b" is left from position 4, too short for "ab".
    EXPECT_EQ(PosicaoAPartirDe(u"ab", u"abab", 4), 0);
    // An empty search text is never found here, whereas QString::indexOf would report the starting
    // position.
    EXPECT_EQ(PosicaoAPartirDe(u"", u"abab", 1), 0);
    EXPECT_EQ(PosicaoAPartirDe(u"", u"abab", 2), 0);
}

// Point and comma both serve as the decimal mark, but one number cannot hold both, so a thousands
// separator makes it invalid instead of being skipped.
TEST(NumeroNFe, FormasAceitasEValores)
{
    const struct {
        const char *texto;
        bool valido;
        // The value in ten-thousandths: 10.5 is 105000. Digits past the fourth place are rounded,
        // with exact halves going to the even neighbour: 0.00005 is 0.5 units and gives 0, 0.00015
        // is 1.5 units and gives 2.
        std::int64_t bruto;
    } casos[] = {
        {"10.5", true, 105000},
        {"10,5", true, 105000},
        {"1.000,50", false, 0},
        {"-5", true, -50000},
        {"+5", true, 50000},
        {".5", true, 5000},
        {"5.", true, 50000},
        {"2.50000", true, 25000},
        {"0.00005", true, 0},      // halves to the even one
        {"0.00015", true, 2},
        {"0.000151", true, 2},
        {"1.23456", true, 12346},
        {"1e3", true, 10000000},
        {"1,5E-2", true, 150},
        {"abc", false, 0},
        {"1 000", false, 0},
        {"", false, 0},
        {"12a", false, 0},
        {"1e", false, 0},
    };
    for (const auto &c : casos) {
        const NumeroLido n = lerNumeroDecimal(QString::fromUtf8(c.texto));
        EXPECT_EQ(n.valido, c.valido) << c.texto;
        // The raw value is compared for accepted texts only; the 0 in the rejected rows is a
        // filler.
        if (c.valido) {
            EXPECT_EQ(n.valor.bruto(), c.bruto) << c.texto;
        }
    }
    // Too large is reported through its own flag: 1e30 is 1e34 ten-thousandths, while a signed
    // 64-bit integer ends near 9.2e18.
    EXPECT_TRUE(lerNumeroDecimal(u"1e30").estouro);
    EXPECT_TRUE(lerNumeroDecimal(u"99999999999999999999").estouro);
    // A number too small to show in four places is not an overflow.
    EXPECT_FALSE(lerNumeroDecimal(u"1e-300").estouro);
    // The double reader keeps digits that four decimal places would lose: as a Decimal this would
    // be 1.51.
    EXPECT_DOUBLE_EQ(lerNumeroDouble(u"1.5100000001").value(), 1.5100000001);
    EXPECT_FALSE(lerNumeroDouble(u"1.000,50").has_value());
}

// Google Test builds a new fixture for each test, so no document or group carries over from one
// test to the next.
class LeitorTeste : public ::testing::Test {
protected:
    TLeitor leitor;
    // Loads the text and makes the whole document the current group, so fields can be read without
    // isolating anything. The document has to be set first, because the second call takes its
    // group from it.
    void grupo(const QString &texto)
    {
        leitor.setArquivo(texto);
        leitor.setGrupoDocumento();
    }
};

TEST_F(LeitorTeste, InteiroDescartaOQueNaoEDigito)
{
    // The sign is dropped along with the other characters that are not digits, so -0012 reads as
    // 12 and not -12.
    grupo(QStringLiteral("<ide><cNF>-0012</cNF><cUF>99999999999</cUF></ide>"));
    EXPECT_EQ(leitor.LerValorTipado(tcInt, u"cNF").toInt(), 12);
    // Tag names match whatever their case.
    EXPECT_EQ(leitor.LerValorTipado(tcInt, u"cnf").toInt(), 12);
    EXPECT_EQ(leitor.LerValorTipado(tcInt, u"CNF").toInt(), 12);
    EXPECT_EQ(leitor.lerInteiro(u"cUF"), 0); // beyond 32 bits: the fallback
    // An absent tag gives the same 0 as an overflowing one, so a caller cannot tell the two apart
    // by the value.
    EXPECT_EQ(leitor.lerInteiro(u"nNF"), 0);
}

TEST_F(LeitorTeste, NumerosComPontoOuVirgula)
{
    grupo(QStringLiteral("<prod><vProd>1.000,50</vProd><a>10,5</a><b>10.5</b><c>-5</c><d>2.5000</d><e>1.23455</e></prod>"));
    // Text that is not a valid number reads as zero through both calls, without an exception.
    EXPECT_EQ(leitor.lerDecimal(u"vProd"), Decimal());
    EXPECT_DOUBLE_EQ(leitor.LerValorTipado(tcDe2, u"vProd").toDouble(), 0.0);
    EXPECT_EQ(leitor.lerDecimal(u"a"), Decimal::deBruto(105000));
    EXPECT_EQ(leitor.lerDecimal(u"b"), Decimal::deBruto(105000));
    EXPECT_DOUBLE_EQ(leitor.LerValorTipado(tcDe2, u"b").toDouble(), 10.5);
    EXPECT_EQ(leitor.lerDecimal(u"c"), Decimal::deInteiro(-5));
    EXPECT_EQ(leitor.lerDecimal(u"d"), Decimal::deBruto(25000));
    // 1.23455 is 12345.5 ten-thousandths, an exact half, and goes to the even 12346.
    EXPECT_EQ(leitor.lerDecimal(u"e"), Decimal::deBruto(12346));
}

TEST_F(LeitorTeste, DataHoraIgnoraOFusoEAceitaDiaMesAno)
{
    grupo(QStringLiteral("<ide><dhEmi>2018-08-16T11:55:31-03:00</dhEmi><dhSaiEnt>16/08/2018 11:55:31</dhSaiEnt>"
                         "<dEmi>2010-02-28</dEmi><hSaiEnt>08:09:10</hSaiEnt><d11>20100228</d11><d13>28/02/2010</d13>"
                         "<d14>20100228235958</d14><h12>235958</h12><ruim>2018-02-30</ruim><ruim2>2018-AB-01</ruim2></ide>"));
    // The clock time is kept as written and labelled UTC. Applying the -03:00 offset would give
    // 14:55:31, which this comparison would reject because QDateTime compares instants.
    const QDateTime esperado(QDate(2018, 8, 16), QTime(11, 55, 31), Qt::UTC);
    EXPECT_EQ(leitor.lerDataHora(tcDatHor, u"dhEmi"), esperado);
    EXPECT_EQ(leitor.LerValorTipado(tcDatHor, u"dhEmi").toDateTime(), esperado);
    EXPECT_EQ(leitor.lerDataHora(tcDatHor, u"dhSaiEnt"), esperado);
    EXPECT_EQ(leitor.lerDataHora(tcDat, u"dEmi").date(), QDate(2010, 2, 28));
    EXPECT_EQ(leitor.lerHora(tcHor, u"hSaiEnt"), QTime(8, 9, 10));
    // The compact forms are split by digit position: 20100228235958 is 2010-02-28 at 23:59:58.
    EXPECT_EQ(leitor.lerDataHora(tcDatCFe, u"d11").date(), QDate(2010, 2, 28));
    EXPECT_EQ(leitor.lerDataHora(tcDatVcto, u"d13").date(), QDate(2010, 2, 28));
    EXPECT_EQ(leitor.lerDataHora(tcDatHorCFe, u"d14"), QDateTime(QDate(2010, 2, 28), QTime(23, 59, 58), Qt::UTC));
    EXPECT_EQ(leitor.lerHora(tcHorCFe, u"h12"), QTime(23, 59, 58));
    // A missing tag gives a null date, while a tag that is present with an impossible date throws,
    // as the next checks show.
    EXPECT_TRUE(leitor.lerDataHora(tcDat, u"ausente").isNull());
    try {
        leitor.lerDataHora(tcDat, u"ruim");
        FAIL() << "data impossível aceita";
    } catch (const ErroNFe &e) {
        // The message shows the tag in upper case and the content as it stood in the document.
        EXPECT_EQ(e.mensagem(), QStringLiteral("Tag <RUIM> com conteúdo inválido. 2018-02-30"));
    }
    EXPECT_THROW(leitor.lerDataHora(tcDat, u"ruim2"), ErroNFe);
}

TEST_F(LeitorTeste, TextoDecodificadoOuBruto)
{
    grupo(QStringLiteral("<emit><xNome a=\"1\">A &amp; B</xNome><fim>x</fim></emit>"));
    // The attribute in the opening tag does not keep the field from being found. The type code
    // decides between decoded text here and the raw text below.
    EXPECT_EQ(leitor.LerValorTipado(tcStr, u"xNome").toString(), QStringLiteral("A & B"));
    EXPECT_EQ(leitor.LerValorTipado(tcEsp, u"xNome").toString(), QStringLiteral("A &amp; B"));
}

TEST_F(LeitorTeste, CodigoDeTipoAcimaDe14Levanta)
{
    grupo(QStringLiteral("<ide><cUF>35</cUF></ide>"));
    try {
        // The content is a good integer, so the type code alone causes the error, although the
        // message is the one for invalid content.
        leitor.LerValorTipado(15, u"cUF");
        FAIL();
    } catch (const ErroNFe &e) {
        EXPECT_EQ(e.mensagem(), QStringLiteral("Tag <CUF> com conteúdo inválido. 35"));
    }
}

TEST_F(LeitorTeste, CampoSemFechamentoLeVazio)
{
    grupo(QStringLiteral("<prod><cProd>123<xProd>abc</xProd></prod>"));
    // With no closing tag the field reads as empty instead of running on into the next one, and
    // xProd after it still reads normally.
    EXPECT_EQ(leitor.lerTexto(u"cProd"), QString());
    EXPECT_EQ(leitor.lerTexto(u"xProd"), QStringLiteral("abc"));
}

TEST_F(LeitorTeste, TagDeParada)
{
    grupo(QStringLiteral("<g><a>1</a><b>2</b><c>3</c></g>"));
    EXPECT_EQ(leitor.LerValorTipado(tcStr, u"c", u"b").toString(), QString()); // the stop tag comes first
    EXPECT_EQ(leitor.LerValorTipado(tcStr, u"a", u"b").toString(), QStringLiteral("1"));
    // A stop tag that does not occur sets no limit on the search.
    EXPECT_EQ(leitor.LerValorTipado(tcStr, u"a", u"z").toString(), QStringLiteral("1"));
}

TEST_F(LeitorTeste, IsolarGrupoPorNivelEOcorrencia)
{
    leitor.setArquivo(QStringLiteral("<a><detPag><x>1</x></detPag><b><c>1</c></b><b><c>2</c></b></a>"));
    EXPECT_TRUE(leitor.IsolarGrupo(1, u"det").isEmpty()); // only detPag: the opening needs ">", " " or ":"
    // Occurrences count from 1, and the isolated text includes the group's own tags.
    EXPECT_EQ(leitor.IsolarGrupo(1, u"b", 2).toString(), QStringLiteral("<b><c>2</c></b>"));
    EXPECT_EQ(leitor.lerTexto(u"c"), QStringLiteral("2"));
    // Level 2 searches the text held by level 1, here the second b, so it finds 2 and not the 1 of
    // the first b.
    EXPECT_EQ(leitor.IsolarGrupo(2, u"c").toString(), QStringLiteral("<c>2</c>"));
    EXPECT_EQ(leitor.IsolarGrupo(1, u"b", 1).toString(), QStringLiteral("<b><c>1</c></b>"));
    EXPECT_TRUE(leitor.IsolarGrupo(1, u"b", 3).isEmpty());
    // A failed search empties the current group, so a later read cannot pick up fields of the
    // group before it.
    EXPECT_TRUE(leitor.Grupo().isEmpty());
    EXPECT_EQ(leitor.TextoDoNivel(1).toString(), QStringLiteral("<b><c>1</c></b>")); // the level keeps its text
    leitor.setArquivo(QStringLiteral("<a><x:ide>1</x:ide><ide v=\"2\">2</ide></a>"));
    // A prefixed tag does not answer to its bare name, so the search passes x:ide and takes the
    // next ide.
    EXPECT_EQ(leitor.IsolarGrupo(1, u"ide").toString(), QStringLiteral("<ide v=\"2\">2</ide>"));
}

TEST_F(LeitorTeste, ListaPercorreCadaOcorrencia)
{
    leitor.setArquivo(QStringLiteral("<r><dup><n>1</n></dup><dup><n>2</n></dup><dup><n>3</n></dup></r>"));
    QStringList lidos;
    // Each occurrence becomes the current group before the callback runs, which is why a plain
    // field read inside it sees that occurrence.
    leitor.ParaCadaGrupo(1, u"dup", [&] { lidos << leitor.lerTexto(u"n"); });
    EXPECT_EQ(lidos, (QStringList{"1", "2", "3"}));
}

TEST_F(LeitorTeste, AtributoComAspasSimplesOuDuplas)
{
    grupo(QStringLiteral("<nfeProc versao=\"4.00\"><infNFe Id='NFe123' versao=\"3.10\"><a x=\"\"/></infNFe></nfeProc>"));
    // Naming the tag limits the search to that tag, so versao below is 3.10 there. Without a tag
    // the first one in the group wins, 4.00, and the "=" after the name is optional.
    EXPECT_EQ(leitor.LerValorAtributo(u"Id=", u"infNFe"), QStringLiteral("NFe123"));
    EXPECT_EQ(leitor.LerValorAtributo(u"versao=", u"infNFe"), QStringLiteral("3.10"));
    EXPECT_EQ(leitor.LerValorAtributo(u"versao"), QStringLiteral("4.00"));
    // QString() equals any empty string, so these checks do not tell an empty attribute from a
    // missing one.
    EXPECT_EQ(leitor.LerValorAtributo(u"x"), QString());
    EXPECT_EQ(leitor.LerValorAtributo(u"ausente"), QString());
    EXPECT_EQ(leitor.LerValorAtributo(u" "), QString());
}

TEST_F(LeitorTeste, CNPJOuCPF)
{
    // A CNPJ holding only blanks counts as missing, so the CPF is used; when both are filled the
    // CNPJ wins.
    grupo(QStringLiteral("<dest><CNPJ> </CNPJ><CPF>12345678909</CPF></dest>"));
    EXPECT_EQ(leitor.LerCNPJCPF(), QStringLiteral("12345678909"));
    grupo(QStringLiteral("<dest><CNPJ>11222333000181</CNPJ><CPF>12345678909</CPF></dest>"));
    EXPECT_EQ(leitor.LerCNPJCPF(), QStringLiteral("11222333000181"));
}

namespace {

// A group's place as offset and length in its document; (-1, 0) when empty.
std::pair<qsizetype, qsizetype> lugar(QStringView grupo, const QString &documento)
{
    // The subtraction has meaning only for a view into that same document's buffer, so each
    // reader's groups are measured against its own text. Empty views share one value because their
    // pointers say nothing.
    return grupo.isEmpty() ? std::pair<qsizetype, qsizetype>{-1, 0}
                           : std::pair<qsizetype, qsizetype>{grupo.data() - documento.constData(), grupo.size()};
}

// Reads `texto` through the document's tag index and, from a copy given as base (not the
// document), through the plain text search, group by group and field by field: the same groups
// at the same places and the same values, for every tag name of the text, in its own case, in
// other cases and cut short by a letter.
void mesmaLeitura(const QString &texto, const QString &origem)
{
    TLeitor indexado, busca;
    indexado.setArquivo(texto);
    // Building from pointer and length makes a deep copy, so the second reader works on a buffer
    // of its own. A plain assignment would share the first one's data.
    const QString copia(texto.constData(), texto.size());
    busca.definirBase(copia);
    QStringList nomes;
    // A name ends at a blank, ">", ":" or "/", so <x:ide> contributes "x" and not "ide".
    static const QRegularExpression nomeDeTag(QStringLiteral("</?([^\\s>:</]+)"));
    // The cap bounds the work: 60 names give 60 + 4 * 60 + 3 = 303 search names, and campos
    // repeats them for each name that isolates a group.
    for (auto it = nomeDeTag.globalMatch(texto); it.hasNext() && nomes.size() < 60;) {
        const QString n = it.next().captured(1);
        if (!nomes.contains(n))
            nomes << n;
    }
    QStringList procurados = nomes;
    for (const QString &n : nomes)
        procurados << n.toLower() << n.toUpper() << n.chopped(1) << n + u':';
    procurados << QStringLiteral("det") << QStringLiteral("ns:ide") << QStringLiteral(" ide ");

    // Reads the fields in whatever group both readers hold at that moment, so the two must have
    // been moved to the same group first. An ASSERT in here leaves only the lambda, but the fatal
    // failure stays recorded for the calling test.
    const auto campos = [&](const char *onde) {
        for (const QString &m : procurados)
            ASSERT_EQ(indexado.valorBruto(m), busca.valorBruto(m)) << origem.toStdString() << " " << onde << " " << m.toStdString();
        for (const QString &m : nomes)
            ASSERT_EQ(indexado.valorBruto(m, u"cProd"), busca.valorBruto(m, u"cProd")) << origem.toStdString() << " " << m.toStdString();
    };
    indexado.setGrupoDocumento();
    busca.setGrupo(copia);
    campos("documento");
    for (const QString &n : procurados) {
        for (int k = 1; k <= 3; ++k) {
            const QStringView a = indexado.IsolarGrupo(1, n, k), b = busca.IsolarGrupo(1, n, k);
            ASSERT_EQ(lugar(a, indexado.Arquivo()), lugar(b, copia)) << origem.toStdString() << " " << n.toStdString() << " " << k;
            // Only the first occurrence of a name as written in the text is explored further. The
            // field reads must come before the level 2 searches, which change the current group.
            if (k == 1 && !a.isEmpty() && nomes.contains(n)) {
                campos(qPrintable(n));
                for (const QString &m : nomes) {
                    const QStringView a2 = indexado.IsolarGrupo(2, m), b2 = busca.IsolarGrupo(2, m);
                    ASSERT_EQ(lugar(a2, indexado.Arquivo()), lugar(b2, copia)) << origem.toStdString() << " " << m.toStdString();
                }
            }
        }
        std::vector<std::pair<qsizetype, qsizetype>> lista, listaBusca;
        indexado.ParaCadaGrupo(1, n, [&] { lista.push_back(lugar(indexado.Grupo(), indexado.Arquivo())); });
        busca.ParaCadaGrupo(1, n, [&] { listaBusca.push_back(lugar(busca.Grupo(), copia)); });
        ASSERT_EQ(lista, listaBusca) << origem.toStdString() << " " << n.toStdString();
    }
}

} // namespace

// The real notes and the fuzz corpus, plus tags the index must leave to the text search.
TEST(LeitorIndexado, LeOMesmoQueABuscaNoTexto)
{
    QStringList arquivos;
    for (const QString &pasta : {pastaShared() + QStringLiteral("/testdata/nfe/xml"),
                                 QStringLiteral(CORVANTEL_FONTES_DIR "/fuzz/corpus/fuzz_nfe_xml")})
        for (const QFileInfo &f : QDir(pasta).entryInfoList(QDir::Files))
            arquivos << f.absoluteFilePath();
    // A missing folder lists as empty, so without this check the test could pass having compared
    // next to nothing.
    ASSERT_GT(arquivos.size(), 100);
    for (const QString &a : arquivos) {
        QFile f(a);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << a.toStdString();
        mesmaLeitura(QString::fromUtf8(f.readAll()), a);
        // An ASSERT in mesmaLeitura returns from that function alone; this stops the test at the
        // first file that differs.
        if (HasFatalFailure())
            return;
    }
    // Malformed tags on purpose: open and close in different case, a prefix, a blank or tab beside
    // the name, and an opening cut off at the end of the text.
    mesmaLeitura(QStringLiteral("<a><IDE>1</ide><ide:x>2</ide:x><ide>3</ide ><ide\t>4</ide>< ide>5</ide><ide"), QStringLiteral("casos"));
    mesmaLeitura(QStringLiteral("<<ide>>x</</ide>></ide><det><detPag>1</detPag></det><det >2</det:><det:a>3</det:a>"), QStringLiteral("casos2"));
}
