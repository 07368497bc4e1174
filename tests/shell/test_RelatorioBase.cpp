/*
 * Checks the base report window from its query to the finished pages, and the row table it reads
 * into. Tests typically fill the counters, configure a report with prepararRelatorio, and ask for
 * its document, whole or laid out in parts while rows arrive, to look at texts and positions in
 * millimetres. Others compare reading rows on a second thread with the plain read, errors
 * included. The fixture fixes the clock, because each page's footer prints the date. Two tests
 * without a database cover the access check and the typed periods.
 */
#include "platform/Ambiente.h"
#include "platform/relatorio/Relatorio.h"
#include "platform/relatorio/Renderizador.h"
#include "shell/untRelatorioBase.h"
#include "shell/untPrincipal.h"
#include "shell/untRotinas.h"
#include "support/BancoTeste.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

namespace {

// Compared exactly with the fill of the shaded rows, so a change of shade in the report must be
// repeated here or linhasCinza counts zero.
const QColor Cinza(230, 230, 230);

// Shading leaves no text behind, so shaded rows are counted by their background rectangles.
// Rectangles of another colour, such as frames, are ignored.
int linhasCinza(const rel::Pagina &p)
{
    int n = 0;
    for (const rel::Elemento &e : p.elementos)
        if (e.tipo == rel::Elemento::Tipo::Retangulo && e.fundo == Cinza)
            ++n;
    return n;
}

class RelatorioBase : public BancoTeste {
protected:
    void SetUp() override
    {
        BancoTeste::SetUp();
        // 12/12/2026 is a Saturday, which gives the footer text "Impresso sábado, 12 de dezembro
        // de 2026" that several tests look for.
        Ambiente::definirAgora(QDateTime(QDate(2026, 12, 12), QTime(10, 30)));
    }
    void TearDown() override
    {
        // An invalid date-time replaces the fixed one, so the December date does not leak into
        // later tests.
        Ambiente::definirAgora({});
        BancoTeste::TearDown();
    }
    void opcoes(const QString &caixa, const QString &zebrado)
    {
        // A null QString for zebrado becomes SQL null without quotes, while an empty but non-null
        // one would be stored as ''. Existing rows of the station are updated, so the helper can
        // be called again.
        executar(QStringLiteral("update or insert into TBOPCOES (CAIXA, LOJA, CAB1, CAB2, CAB3, ZEBRADO) values ('%1', "
                                "'LOJA DO BAIRRO', 'RUA DAS FLORES, 10', 'CENTRO - GOIANIA', 'FONE 3333-4444', %2) "
                                "matching (CAIXA)")
                     .arg(caixa, zebrado.isNull() ? QStringLiteral("null") : QStringLiteral("'%1'").arg(zebrado)));
    }
    // Five counters with their values divided by four as money.
    void contadores()
    {
        executar(QStringLiteral("delete from TBCODIGOS2"));
        int id = 1;
        // The first element spells out std::pair so that the compiler can deduce the type of the
        // braces after it. The names are in alphabetical order, the order of the report's query,
        // so OMEGA comes last. The codes add up to 26.
        for (auto [tabela, cod] : {std::pair{"ALFA", 10}, {"BETA", 3}, {"DELTA", 7}, {"GAMA", 1}, {"OMEGA", 5}})
            executar(QStringLiteral("insert into TBCODIGOS2 (ID, TABELA, COD) values (%1, '%2', %3)")
                         .arg(id++)
                         .arg(QString::fromLatin1(tabela))
                         .arg(cod));
    }
    void prepararRelatorio(TfrmRelatorioBase &r)
    {
        // A quarter of the code serves as money, so 10 becomes 2.50 and the five rows total 6.50.
        // The statement cannot open until MINIMO is given a value; the 0 below lets all rows
        // through.
        r.qrPadrao = QStringLiteral("select TABELA, COD, cast(COD as numeric(18,2)) / 4 as VALOR from TBCODIGOS2 "
                                    "where COD >= :MINIMO order by TABELA");
        r.definirParametro(QStringLiteral("MINIMO"), std::int64_t(0));
        r.titulo = QStringLiteral("RELATÓRIO DE CONTADORES");
        r.periodo = RotuloPeriodo(FormaPeriodo::PeriodoA, QStringLiteral("01/12/2026"), QStringLiteral("12/12/2026"));
        // Widths are in millimetres. The two numeric columns are right aligned, which lets a total
        // be checked against the right edge of its column.
        r.colunas = {{.titulo = QStringLiteral("TABELA"), .campo = QStringLiteral("TABELA"), .largura = 60},
                     {.titulo = QStringLiteral("COD"), .campo = QStringLiteral("COD"), .largura = 20,
                      .formato = QStringLiteral("0000"), .alinhamento = rel::Alinhamento::Direita},
                     {.titulo = QStringLiteral("VALOR"), .campo = QStringLiteral("VALOR"), .largura = 30,
                      .formato = QStringLiteral("R$ #,##0.00"), .alinhamento = rel::Alinhamento::Direita}};
        // The total is tied to its column by the field name VALOR, which is also what places it
        // under that column.
        r.totais = {{.rotulo = QStringLiteral("TOTAL: "), .campo = QStringLiteral("VALOR"),
                     .formato = QStringLiteral("R$ #,##0.00")}};
    }
};

} // namespace

TEST_F(RelatorioBase, PaginasDoRelatorioComLojaTituloLinhasSomaERodape)
{
    opcoes(QStringLiteral("001"), QStringLiteral("S"));
    contadores();
    TfrmRelatorioBase r(*db, QStringLiteral("001"));
    prepararRelatorio(r);
    r.papel.tamanho = QSizeF(210, 85); // four rows a page
    auto doc = r.documento();
    // Five rows at four a page make two pages. This is an ASSERT because the pages are taken by
    // index right after it.
    ASSERT_EQ(doc->paginas(), 2);
    const rel::Pagina p1 = doc->pagina(0), p2 = doc->pagina(1);

    // The first six texts fix the drawing order as well: the page number and page count come
    // between the store's name and its address lines.
    EXPECT_EQ(p1.textos().mid(0, 6),
              (QStringList{"LOJA DO BAIRRO", "Pág.: 1", "DE 2", "RUA DAS FLORES, 10", "CENTRO - GOIANIA", "FONE 3333-4444"}));
    EXPECT_TRUE(p2.encontrar(QStringLiteral("Pág.: 2")));
    EXPECT_TRUE(p2.encontrar(QStringLiteral("LOJA DO BAIRRO")));
    for (const rel::Pagina *p : {&p1, &p2}) {
        EXPECT_TRUE(p->encontrar(QStringLiteral("RELATÓRIO DE CONTADORES")));
        EXPECT_TRUE(p->encontrar(QStringLiteral("PERÍODO: 01/12/2026 A 12/12/2026")));
        EXPECT_TRUE(p->encontrar(QStringLiteral("VALOR")));
        const rel::Elemento *rodape = p->encontrar(QStringLiteral("Impresso sábado, 12 de dezembro de 2026"));
        ASSERT_TRUE(rodape);
        // The footer is placed from the foot of the page: 85 - 10 - 5 + 1 = 71 mm from the top. It
        // is the same on the second page, although that holds a single row.
        EXPECT_NEAR(rodape->caixa.top(), 85 - 10 - 5 + 1, 0.01);
    }
    // The logo sits at the left of the store block, the page number at the right.
    const rel::Elemento &logo = p1.elementos.front();
    EXPECT_EQ(logo.tipo, rel::Elemento::Tipo::Imagem);
    EXPECT_NEAR(logo.caixa.left(), 10, 0.01);
    // The logo is 57 pixels wide, taken at 96 to the inch: 57 x 25.4 / 96 is about 15.08 mm.
    EXPECT_NEAR(logo.caixa.width(), 57 * 25.4 / 96, 0.01);
    EXPECT_GT(p1.encontrar(QStringLiteral("Pág.: 1"))->caixa.left(), 150);

    // Rows in the query's order, every other one shaded.
    const QStringList t1 = p1.textos(), t2 = p2.textos();
    EXPECT_TRUE(t1.contains(QStringLiteral("ALFA")) && t1.contains(QStringLiteral("GAMA")));
    EXPECT_FALSE(t1.contains(QStringLiteral("OMEGA")));
    EXPECT_TRUE(t2.contains(QStringLiteral("OMEGA")));
    // The formats of the columns applied to ALFA: code 10 under "0000" prints 0010, and 10 / 4
    // under the money format prints R$ 2,50 with a decimal comma.
    EXPECT_TRUE(t1.contains(QStringLiteral("0010")));
    EXPECT_TRUE(t1.contains(QStringLiteral("R$ 2,50")));
    EXPECT_EQ(linhasCinza(p1), 2); // BETA and GAMA
    EXPECT_EQ(linhasCinza(p2), 0); // OMEGA, the fifth, is white
    EXPECT_LT(p1.encontrar(QStringLiteral("ALFA"))->caixa.top(), p1.encontrar(QStringLiteral("BETA"))->caixa.top());

    // (10 + 3 + 7 + 1 + 5) / 4 = 6.50, on the last page only, ending under the VALOR column.
    EXPECT_FALSE(p1.encontrar(QStringLiteral("TOTAL: R$ 6,50")));
    const rel::Elemento *total = p2.encontrar(QStringLiteral("TOTAL: R$ 6,50"));
    ASSERT_TRUE(total);
    const rel::Elemento *titValor = p2.encontrar(QStringLiteral("VALOR"));
    EXPECT_NEAR(total->caixa.right(), titValor->caixa.right(), 0.01);
}

TEST_F(RelatorioBase, ZebradoSoDesligaNosRelatoriosQueOLeem)
{
    // Combines the rule with what the options table says. Sempre ignores an 'N'. ConformeOpcao is
    // switched off by 'N' alone, so a null or an absent row still shades. ConformeOpcaoLida also
    // goes without shading when the station has no row.
    struct Caso {
        RegraZebrado regra;
        bool temLinha;
        const char *zebrado; // nullptr: column null
        bool sombreia;
    } casos[] = {
        {RegraZebrado::Sempre, true, "N", true},
        {RegraZebrado::ConformeOpcao, true, "N", false},
        {RegraZebrado::ConformeOpcao, true, "S", true},
        {RegraZebrado::ConformeOpcao, true, nullptr, true},
        {RegraZebrado::ConformeOpcao, false, nullptr, true},
        {RegraZebrado::ConformeOpcaoLida, true, "N", false},
        {RegraZebrado::ConformeOpcaoLida, true, "S", true},
        {RegraZebrado::ConformeOpcaoLida, false, nullptr, false},
    };
    contadores();
    // The stations are named after the option they hold, so the loop can choose a station directly
    // from the case's value.
    opcoes(QStringLiteral("S"), QStringLiteral("S"));
    opcoes(QStringLiteral("N"), QStringLiteral("N"));
    opcoes(QStringLiteral("NULO"), QString());
    int i = 0;
    for (const Caso &c : casos) {
        // SEMLINHA is never inserted, which gives the cases with no row; NULO has a row whose
        // column is null.
        const QString caixa = !c.temLinha ? QStringLiteral("SEMLINHA")
                              : !c.zebrado ? QStringLiteral("NULO")
                                           : QString::fromLatin1(c.zebrado);
        TfrmRelatorioBase r(*db, caixa);
        prepararRelatorio(r);
        r.zebrado = c.regra;
        const rel::Pagina p = r.documento()->pagina(0);
        // All five rows fit on one page of the default paper, so shading every other row marks the
        // second and fourth.
        EXPECT_EQ(linhasCinza(p), c.sombreia ? 2 : 0) << "caso " << i;
        EXPECT_EQ(r.linhasZebradas(), c.sombreia) << "caso " << i;
        ++i;
    }
}

TEST_F(RelatorioBase, CaixaSemLinhaDeOpcoesImprimeBlocoDaLojaVazio)
{
    contadores();
    TfrmRelatorioBase r(*db, QStringLiteral("999"));
    prepararRelatorio(r);
    auto doc = r.documento();
    // The absent options row is reported through this flag and not as an error. The block then
    // prints no store lines, so the page number becomes the first text.
    EXPECT_FALSE(r.cabecalho().encontrado);
    const rel::Pagina p = doc->pagina(0);
    EXPECT_EQ(p.textos().mid(0, 3), (QStringList{"Pág.: 1", "DE 1", "RELATÓRIO DE CONTADORES"}));
    EXPECT_TRUE(p.encontrar(QStringLiteral("OMEGA")));
    EXPECT_TRUE(p.encontrar(QStringLiteral("TOTAL: R$ 6,50")));
}

TEST_F(RelatorioBase, ResultadoVazioMostraAMolduraETotalZero)
{
    opcoes(QStringLiteral("001"), QStringLiteral("S"));
    TfrmRelatorioBase r(*db, QStringLiteral("001"));
    prepararRelatorio(r);
    // Replaces the 0 set by prepararRelatorio with a minimum above every code, so the query runs
    // normally and returns no rows.
    r.definirParametro(QStringLiteral("MINIMO"), std::int64_t(1000000));
    auto doc = r.documento();
    // Without rows there is still one page with headings, a zero total and a footer, instead of an
    // empty document.
    ASSERT_EQ(doc->paginas(), 1);
    const rel::Pagina p = doc->pagina(0);
    EXPECT_TRUE(p.encontrar(QStringLiteral("LOJA DO BAIRRO")));
    EXPECT_TRUE(p.encontrar(QStringLiteral("TABELA")));
    EXPECT_TRUE(p.encontrar(QStringLiteral("TOTAL: R$ 0,00")));
    EXPECT_TRUE(p.encontrar(QStringLiteral("Impresso sábado, 12 de dezembro de 2026")));
    EXPECT_EQ(linhasCinza(p), 0);
    EXPECT_EQ(r.dados()->linhas(), 0);
}

TEST_F(RelatorioBase, LogoProcuraJpgDepoisBmpDepoisOEmbutido)
{
    QDir(pasta.path()).mkpath(QStringLiteral("bin"));
    const QString jpg = pasta.filePath(QStringLiteral("bin/logobranco.jpg"));
    const QString bmp = pasta.filePath(QStringLiteral("bin/logobranco.bmp"));
    auto imagem = [](QColor cor) {
        QImage i(20, 10, QImage::Format_RGB32);
        i.fill(cor);
        return i;
    };
    // Neither file: the built-in picture.
    EXPECT_EQ(*CarregarLogoRelatorio(), LogoPadraoRelatorio());
    EXPECT_FALSE(LogoPadraoRelatorio().isNull());
    // Only the bitmap.
    ASSERT_TRUE(imagem(Qt::red).save(bmp, "BMP"));
    // The picture is looked up again on each call. This test changes the files between calls, so a
    // result kept from the first call would fail here.
    EXPECT_EQ(CarregarLogoRelatorio()->size(), QSize(20, 10));
    EXPECT_EQ(CarregarLogoRelatorio()->pixelColor(5, 5), QColor(Qt::red));
    // A broken JPEG falls through to the bitmap.
    {
        QFile f(jpg);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The file exists but does not decode, so the fallback has to depend on loading the
        // picture and not on finding the file.
        f.write("nao e uma imagem");
    }
    EXPECT_EQ(CarregarLogoRelatorio()->pixelColor(5, 5), QColor(Qt::red));
    // A good JPEG wins.
    ASSERT_TRUE(imagem(Qt::blue).save(jpg, "JPG", 100));
    // JPEG is lossy even at quality 100, so the colour is checked with limits and not for
    // equality. Strong blue with little red is enough to tell this picture from the red bitmap.
    const QColor c = CarregarLogoRelatorio()->pixelColor(5, 5);
    EXPECT_GT(c.blue(), 200);
    EXPECT_LT(c.red(), 60);
}

TEST_F(RelatorioBase, AlternativaDeSqlEParametros)
{
    contadores();
    TfrmRelatorioBase r(*db, QStringLiteral("001"));
    prepararRelatorio(r);
    r.SQL[size_t(SlotSql::DeleteSQL)] =
        QStringLiteral("select TABELA, COD, cast(COD as numeric(18,2)) as VALOR from TBCODIGOS2 where TABELA = :TAB");
    // The statement in the slot takes the place of qrPadrao. MINIMO was already set but does not
    // occur in it, and that must not stop the report from opening.
    r.usarAlternativa(SlotSql::DeleteSQL);
    // Given in lower case for :TAB in the statement, so parameter names must match without regard
    // to case.
    r.definirParametro(QStringLiteral("tab"), QStringLiteral("DELTA"));
    // Reads the rows without laying out pages, which is all that is needed to check the chosen
    // statement.
    r.abrir();
    ASSERT_EQ(r.dados()->linhas(), 1);
    EXPECT_EQ(r.dados()->valor(0, QStringLiteral("COD")).toLongLong(), 7);
}

TEST_F(RelatorioBase, VisualizacaoRecebeODocumentoEErroDeBancoNaoAbreRelatorio)
{
    contadores();
    RoteiroModal roteiro(pontoVisualizarRelatorio);
    int paginas = 0;
    // The page count is taken during the call, while the viewer has the document; only the number
    // is kept for later.
    roteiro.responderCom([&](const auto &chamada) {
        paginas = std::get<0>(chamada)->paginas();
        return 1;
    });
    TfrmRelatorioBase r(*db, QStringLiteral("001"));
    prepararRelatorio(r);
    r.visualizar();
    ASSERT_EQ(roteiro.chamadas().size(), 1u);
    EXPECT_EQ(paginas, 1);

    TfrmRelatorioBase ruim(*db, QStringLiteral("001"));
    ruim.qrPadrao = QStringLiteral("select * from TABELA_QUE_NAO_EXISTE");
    // The database error reaches the caller before the viewer is called, which is why the number
    // of recorded calls stays at one.
    EXPECT_THROW(ruim.visualizar(), fb::Erro);
    EXPECT_EQ(roteiro.chamadas().size(), 1u);
}

namespace {
// A report whose title counts its rows: its bands are made from the rows.
class RelatorioQueContaLinhas : public TfrmRelatorioBase {
public:
    using TfrmRelatorioBase::TfrmRelatorioBase;

protected:
    void montarBandas(rel::Relatorio &r) override
    {
        // The title must be set before the base class builds the bands, because they are made from
        // it. The count is right only if every row has been read by then.
        titulo = QStringLiteral("%1 LINHAS").arg(dados()->linhas());
        TfrmRelatorioBase::montarBandas(r);
    }
};

int transacoesAtivas(fb::Conexao &c)
{
    // Firebird keeps one picture of the MON$ tables for a whole transaction, so each count opens a
    // new one. That transaction is itself in the count, so callers compare two results and do not
    // rely on the number alone.
    fb::Transacao t(c, fb::OpcoesTransacao::leitura());
    fb::Comando q(t, QStringLiteral("select count(*) from MON$TRANSACTIONS where MON$ATTACHMENT_ID = "
                                    "CURRENT_CONNECTION and MON$STATE = 1"));
    q.executarUmaLinha();
    const int n = int(q.campo(0).inteiro());
    // The cursor is closed before the commit, so the count leaves nothing open that the next one
    // would find.
    q.fecharCursor();
    t.commit();
    return n;
}
} // namespace

// The preview's document is laid out as the rows arrive: the same pages and total as the report
// read whole, its first page before the last row; given up, its cursor and transaction end at
// once. A report that makes its bands from its rows reads them all first.
TEST_F(RelatorioBase, EmPartesAsMesmasPaginasEOCursorTerminaAoCancelar)
{
    opcoes(QStringLiteral("001"), QStringLiteral("S"));
    executar(QStringLiteral("delete from TBCODIGOS2"));
    {
        fb::Transacao t(*db);
        // Rows 1 to 1500 are made inside the database in one statement. The names are padded with
        // zeros to five digits, so ordering by text gives the numeric order.
        t.executar(QStringLiteral("execute block as declare i integer = 1; begin while (i <= 1500) do begin "
                                  "insert into TBCODIGOS2 (ID, TABELA, COD) values (:i, 'T' || lpad(:i, 5, '0'), :i); "
                                  "i = i + 1; end end"));
        t.commit();
    }
    const auto textos = [](const rel::Documento &d) {
        QStringList t;
        // The number of pages is asked again on every turn, because a document laid out in parts
        // can gain pages while earlier ones are being read.
        for (int i = 0; i < d.paginas(); ++i)
            t << d.pagina(i).textos();
        return t;
    };
    TfrmRelatorioBase inteiro(*db, QStringLiteral("001"));
    prepararRelatorio(inteiro);
    const QStringList esperado = textos(*inteiro.documento());
    // 1 + 2 + ... + 1500 = 1,125,750, and a quarter of that is 281,437.50. It also makes sure that
    // the comparison below is not between two empty lists.
    ASSERT_TRUE(esperado.contains(QStringLiteral("TOTAL: R$ 281.437,50")));

    TfrmRelatorioBase r(*db, QStringLiteral("001"));
    prepararRelatorio(r);
    const int antes = transacoesAtivas(*db);
    auto doc = r.documentoEmPartes();
    // Right after opening, the document is unfinished and has fewer than 1500 rows, so the first
    // page did not wait for the whole query.
    EXPECT_FALSE(doc->concluido());
    EXPECT_LT(r.dados()->linhas(), 1500);
    EXPECT_EQ(transacoesAtivas(*db), antes + 1); // the report's cursor
    EXPECT_EQ(textos(*doc), esperado);
    // Walking through the pages fetched the last row, and that alone must end the transaction,
    // with no call to close anything.
    EXPECT_EQ(transacoesAtivas(*db), antes);

    TfrmRelatorioBase cancelado(*db, QStringLiteral("001"));
    prepararRelatorio(cancelado);
    auto doc2 = cancelado.documentoEmPartes();
    ASSERT_EQ(transacoesAtivas(*db), antes + 1);
    doc2->cancelar();
    // Checked while the document and the report still exist, so it is cancelar() that ends the
    // transaction and not their destructors.
    EXPECT_EQ(transacoesAtivas(*db), antes);

    RelatorioQueContaLinhas conta(*db, QStringLiteral("001"));
    prepararRelatorio(conta);
    auto doc3 = conta.documentoEmPartes();
    // The overridden montarBandas needs the row count, so this report cannot be laid out in parts:
    // it comes back complete, with the full 1500 in its title.
    EXPECT_TRUE(doc3->concluido());
    EXPECT_TRUE(doc3->pagina(0).encontrar(QStringLiteral("1500 LINHAS")));
}

// Rows fetched on a thread of their own come back as the plain read gives them, in order; an error
// met half way through the cursor goes up (nothing hangs), and a report built on it does not open.
TEST_F(RelatorioBase, LinhasLidasEmParaleloComoAsLidasDeUmaVez)
{
    // Each column tries a different kind of value: an integer, a padded text, a quotient with
    // decimals, a date, and a name that is null in every fifth row.
    const QString sql = QStringLiteral(
        "select i, lpad(i, 6, '0') as cod, cast(i as numeric(18,2)) / 7 as valor, dateadd(i day to date '2020-01-01') as "
        "dia, iif(mod(i, 5) = 0, null, 'nome ' || i) as nome from (select row_number() over () as i from rdb$types a, "
        "rdb$types b rows 5000)");
    const auto ler = [&](bool paralelo) {
        fb::Transacao t(*db, fb::OpcoesTransacao::leitura());
        fb::Comando q(t, sql);
        rel::Tabela tab = paralelo ? rel::Tabela::deComandoEmParalelo(q) : rel::Tabela::deComando(q);
        // The transaction ends before the table is returned, so the table has to hold the values
        // itself and not read them from the cursor.
        t.commit();
        return tab;
    };
    const rel::Tabela um = ler(false), outro = ler(true);
    // The row and column counts are asserted first, so the loops below never index past the end of
    // the parallel table.
    ASSERT_EQ(outro.linhas(), 5000);
    ASSERT_EQ(outro.colunas(), um.colunas());
    for (int l = 0; l < um.linhas(); ++l)
        for (int c = 0; c < um.colunas().size(); ++c)
            ASSERT_EQ(outro.valor(l, c), um.valor(l, c)) << l << " " << c;

    fb::Transacao t(*db, fb::OpcoesTransacao::leitura());
    // Row 3000 divides by zero, so the first 2999 rows arrive before the error. The fetching
    // thread meets it in mid-read and the caller must still receive it.
    fb::Comando q(t, QStringLiteral("select 100 / (i - 3000) from (select row_number() over () as i from rdb$types a, "
                                    "rdb$types b rows 5000)"));
    EXPECT_THROW(rel::Tabela::deComandoEmParalelo(q), fb::Erro);
    t.rollback();

    TfrmRelatorioBase r(*db, QStringLiteral("001"));
    prepararRelatorio(r);
    r.qrPadrao = QStringLiteral("select 100 / (i - 3000) as VALOR from (select row_number() over () as i from "
                                "rdb$types a, rdb$types b rows 5000)");
    // The same failure through a whole report: it must surface from documento() instead of giving
    // a report with the rows read so far.
    EXPECT_THROW(r.documento(), fb::Erro);
}

// An adjusted parallel read: the table's own columns (one the statement lacks, filled per row), rows
// left out and another statement run on the fetching thread; an error of the adjustment on either
// thread goes up with nothing hanging.
TEST_F(RelatorioBase, LinhasLidasEmParaleloAjustadas)
{
    fb::Transacao t(*db, fb::OpcoesTransacao::leitura());
    const QString sql = QStringLiteral("select i as N, 'item ' || i as NOME from (select row_number() over () as i "
                                       "from rdb$types a, rdb$types b rows 3000)");
    // Empty until the first kept row, so the second statement is created from inside the selection
    // step and then reused for the following rows.
    std::optional<fb::Comando> dobro;
    rel::Tabela::AjusteLinha ajuste;
    // The table takes these columns in this order, not the statement's: N moves from first to
    // last, and DOBRO, which the query lacks, arrives empty for the adjustment to fill.
    ajuste.colunas = {QStringLiteral("NOME"), QStringLiteral("DOBRO"), QStringLiteral("N")};
    ajuste.escolher = [&](fb::Comando &c) -> std::optional<QVariant> {
        const std::int64_t n = c.campo(0).inteiro();
        // An empty optional drops the row before it is stored. Of 3000 rows the 1000 multiples of
        // three go, leaving 2000.
        if (n % 3 == 0)
            return std::nullopt;
        if (!dobro)
            dobro.emplace(t, QStringLiteral("select cast(:N as integer) * 2 from rdb$database"));
        dobro->definir(QStringLiteral("N"), static_cast<long long>(n));
        const std::int64_t d = dobro->executarUmaLinha() ? dobro->campo(0).inteiro() : -1;
        // The cursor is closed after each lookup so that the statement can run again with the next
        // number.
        dobro->fecharCursor();
        return QVariant::fromValue<qlonglong>(d);
    };
    ajuste.ajustar = [](std::vector<QVariant> &linha, const QVariant &d) {
        EXPECT_FALSE(linha[1].isValid()); // nothing left over from the row before
        linha[1] = d;
        // The indexes follow ajuste.colunas, so 1 is DOBRO and 2 is N. Returning false drops the
        // row at this later stage, which removes 2999 and leaves 1999 rows.
        return linha[2].toLongLong() != 2999;
    };
    {
        fb::Comando q(t, sql);
        const rel::Tabela tab = rel::Tabela::deComandoEmParalelo(q, ajuste);
        ASSERT_EQ(tab.colunas(), ajuste.colunas);
        ASSERT_EQ(tab.linhas(), 1999); // 2999 left out as it is stored
        for (int l = 0; l < tab.linhas(); ++l) {
            // Rebuilds N from the row's position when multiples of three are skipped: l = 2 gives
            // 2 / 2 x 3 + 0 + 1 = 4, and l = 3 gives 3 + 1 + 1 = 5. The row dropped later, 2999,
            // would have been the last, so it shifts no other.
            const qlonglong n = l / 2 * 3 + l % 2 + 1; // 1, 2, 4, 5, 7...
            ASSERT_EQ(tab.valor(l, QStringLiteral("N")).toLongLong(), n) << l;
            ASSERT_EQ(tab.valor(l, QStringLiteral("NOME")).toString(), QStringLiteral("item %1").arg(n));
            ASSERT_EQ(tab.valor(l, QStringLiteral("DOBRO")).toLongLong(), 2 * n);
        }
    }
    // Turn 0 fails while choosing row 2500, and turn 1 while storing row 1000, which the selection
    // step keeps because it is not a multiple of three. Different exception types show that the
    // original error arrives and is not replaced by a general one.
    for (int lado = 0; lado < 2; ++lado) {
        rel::Tabela::AjusteLinha falha = ajuste;
        if (lado == 0)
            falha.escolher = [](fb::Comando &c) -> std::optional<QVariant> {
                if (c.campo(0).inteiro() == 2500)
                    throw fb::Erro(QStringLiteral("falhou na leitura"));
                return QVariant();
            };
        else
            falha.ajustar = [](std::vector<QVariant> &linha, const QVariant &) {
                if (linha[2].toLongLong() == 1000)
                    throw rel::ErroRelatorio(QStringLiteral("falhou ao guardar"));
                return true;
            };
        fb::Comando q(t, sql);
        if (lado == 0)
            EXPECT_THROW(rel::Tabela::deComandoEmParalelo(q, falha), fb::Erro);
        else
            EXPECT_THROW(rel::Tabela::deComandoEmParalelo(q, falha), rel::ErroRelatorio);
    }
    // The second statement belongs to this transaction, so it is released before the rollback.
    dobro.reset();
    t.rollback();
}

TEST_F(RelatorioBase, FlutuantePoeSumarioERodapeLogoAposAsLinhas)
{
    contadores();
    for (const char *flutuante : {"S", "N"}) {
        executar(QStringLiteral("update or insert into TBOPCOES (CAIXA, FLUTUANTE) values ('001', '%1') matching (CAIXA)")
                     .arg(QString::fromLatin1(flutuante)));
        TfrmRelatorioBase r(*db, QStringLiteral("001"));
        prepararRelatorio(r);
        // Set in both turns, so the report allows floating each time and the FLUTUANTE option of
        // the station decides whether it happens.
        r.sumarioFlutuante = true;
        const rel::Pagina p = r.documento()->pagina(0);
        const rel::Elemento *ultimaLinha = p.encontrar(QStringLiteral("OMEGA"));
        const rel::Elemento *total = p.encontrar(QStringLiteral("TOTAL: R$ 6,50"));
        const rel::Elemento *rodape = p.encontrar(QStringLiteral("Impresso sábado, 12 de dezembro de 2026"));
        ASSERT_TRUE(ultimaLinha && total && rodape);
        if (QString::fromLatin1(flutuante) == u"S") {
            // Floating, the total follows the last row and the footer follows the total, each less
            // than 3 mm away.
            EXPECT_LT(total->caixa.top() - ultimaLinha->caixa.bottom(), 3.0);
            EXPECT_LT(rodape->caixa.top() - total->caixa.bottom(), 3.0);
        } else {
            EXPECT_GT(total->caixa.top(), 250.0); // at the foot of the A4 page
            // Not floating, the footer is at 297 - 10 - 5 + 1 = 283 mm, as far from the foot of an
            // A4 page as in the short-page test, with the total just above it.
            EXPECT_NEAR(rodape->caixa.top(), 297 - 10 - 5 + 1, 0.01);
            EXPECT_LT(rodape->caixa.top() - total->caixa.bottom(), 3.0);
        }
    }
}

TEST(RelatorioBaseSemBanco, AcessoRestritoPedeSenhaAdm)
{
    RoteiroModal roteiro(pontoMostrarMensagem);
    roteiro.semprePadrao(mrCancelar);
    // Levels 0 and 1 pass without a message. Level 2 is refused here and level 3 further down,
    // with one message for each refusal.
    EXPECT_TRUE(PermitirRelatorioRestrito(0));
    EXPECT_TRUE(PermitirRelatorioRestrito(1));
    EXPECT_TRUE(roteiro.chamadas().empty());
    EXPECT_FALSE(PermitirRelatorioRestrito(2));
    ASSERT_EQ(roteiro.chamadas().size(), 1u);
    EXPECT_EQ(std::get<0>(roteiro.ultima()), QStringLiteral("Acesso não permitido"));
    EXPECT_EQ(std::get<2>(roteiro.ultima()), QStringLiteral("Requer senha ADM"));
    EXPECT_EQ(std::get<3>(roteiro.ultima()), TipoMensagem::Informacao);

    const int antes = NivelAcesso;
    NivelAcesso = 3;
    // Called without an argument, the check takes the level from the global NivelAcesso, which is
    // why the global is saved and restored around it.
    EXPECT_FALSE(PermitirRelatorioRestrito());
    NivelAcesso = 1;
    EXPECT_TRUE(PermitirRelatorioRestrito());
    NivelAcesso = antes;
    EXPECT_EQ(roteiro.chamadas().size(), 2u);
}

TEST(RelatorioBaseSemBanco, DatasDigitadasEPeriodos)
{
    RoteiroModal roteiro(pontoMostrarMensagem);
    roteiro.semprePadrao(mrCancelar);
    const auto p = ConverterPeriodoRelatorio(QStringLiteral("01/02/2026"), QStringLiteral("28/02/2026"));
    ASSERT_TRUE(p);
    EXPECT_EQ(p->first, QDate(2026, 2, 1));
    EXPECT_EQ(p->second, QDate(2026, 2, 28));
    EXPECT_TRUE(roteiro.chamadas().empty());

    // 31 February has the right shape but is not a day, so the conversion must check the calendar
    // as well. One bad date is enough to reject the pair.
    EXPECT_FALSE(ConverterPeriodoRelatorio(QStringLiteral("01/02/2026"), QStringLiteral("31/02/2026")));
    EXPECT_EQ(std::get<0>(roteiro.ultima()), QStringLiteral("As datas digitadas não são datas válidas"));
    // The text of a date mask left blank. It is refused like a wrong date and does not count as an
    // open-ended period.
    EXPECT_FALSE(ConverterPeriodoRelatorio(QStringLiteral("  /  /    "), QStringLiteral("01/02/2026")));
    EXPECT_EQ(roteiro.chamadas().size(), 2u);

    EXPECT_EQ(RotuloPeriodo(FormaPeriodo::PeriodoA, "01/02/2026", "28/02/2026"), QStringLiteral("PERÍODO: 01/02/2026 A 28/02/2026"));
    // The dates go into the label exactly as typed, with no conversion. This form has no accent in
    // PERIODO, unlike the other two, and the comparison is exact.
    EXPECT_EQ(RotuloPeriodo(FormaPeriodo::PeriodoTraco, "1/2/26", "2/2/26"), QStringLiteral("PERIODO: 1/2/26 - 2/2/26"));
    EXPECT_EQ(RotuloPeriodo(FormaPeriodo::PeriodoMinusculo, "a", "b"), QStringLiteral("Período: a - b"));
}

// A store line too wide for the store block at its type (a half-width page: the block keeps its
// logo and page number beside the lines) prints whole in smaller type, on screen, on paper and in
// the PDF, where it was cut at the edge of its box before; a line that fits keeps its type.
TEST_F(RelatorioBase, LinhaDaLojaInteiraNaTelaNoPapelENoPdf)
{
    const QString loja = QStringLiteral("LOJA MODELO MAGAZINE CENTRAL");
    const QString cab1 = QStringLiteral("RUA DAS FLORES, 1234 - SALA 5 - CENTRO - GOIANIA");
    const QString cab2 = QStringLiteral("FONE 3333-4444");
    // The texts have 28 and 48 characters. The guards keep a later edit from lengthening them past
    // 30 and 48 to force the overflow.
    ASSERT_LE(loja.size(), 30);
    ASSERT_LE(cab1.size(), 48);
    executar(QStringLiteral("update or insert into TBOPCOES (CAIXA, LOJA, CAB1, CAB2, CAB3) values ('001', '%1', '%2', "
                            "'%3', null) matching (CAIXA)")
                 .arg(loja, cab1, cab2));
    contadores();
    TfrmRelatorioBase r(*db, QStringLiteral("001"));
    prepararRelatorio(r);
    r.papel.tamanho = QSizeF(148, 210);
    // Keeps TABELA and COD only. The total belongs to the VALOR column that is dropped here, so it
    // is cleared too.
    r.colunas.resize(2);
    r.totais.clear();
    const auto doc = r.documento();
    const rel::Pagina p = doc->pagina(0);
    // Gives the normal type size of each store line and whether the line fits its box at that
    // size. The first two must shrink, and the last shows that a line that fits is left alone.
    struct Caso {
        QString texto;
        double pontos; // its type when it fits
        bool cabe;
    } casos[] = {{loja, 14.25, false}, {cab1, 8, false}, {cab2, 8, true}};
    for (const Caso &c : casos) {
        const rel::Elemento *e = p.encontrar(c.texto);
        ASSERT_NE(e, nullptr) << qPrintable(c.texto) << "\n" << qPrintable(p.textos().join(u'|'));
        // The fixture's line does not fit its box at the block's own type...
        EXPECT_EQ(rel::larguraTexto(c.texto, e->fonte.negrito ? rel::Fonte::negritoDe(c.pontos)
                                                               : rel::Fonte::de(c.pontos)) <= e->caixa.width(),
                  c.cabe)
            << qPrintable(c.texto);
        // ...and prints whole inside it, smaller only when it must.
        EXPECT_LE(rel::larguraTexto(c.texto, e->fonte), e->caixa.width() + 0.01) << qPrintable(c.texto);
        // Equality on a floating-point size works here because a line that fits must keep its size
        // untouched, not one computed again.
        if (c.cabe)
            EXPECT_EQ(e->fonte.pontos, c.pontos) << qPrintable(c.texto);
        else
            EXPECT_LT(e->fonte.pontos, c.pontos) << qPrintable(c.texto);
    }

    // The picture of the page (the preview's and the printer's drawing) and the PDF's text.
    const QImage imagem = rel::imagemDaPagina(p, 150);
    EXPECT_FALSE(imagem.isNull());
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    // The PDF check needs an outside tool. The skip leaves the function here, after the layout
    // checks above have already run.
    if (pdftotext.isEmpty())
        GTEST_SKIP() << "pdftotext ausente";
    const QString pdf = pasta.filePath(QStringLiteral("cabecalho.pdf"));
    rel::exportarPdf(*doc, pdf);
    // Keeps the picture and the PDF for looking at by eye when the variable names a folder.
    // QFile::copy does not overwrite, so a PDF left from an earlier run stays as it was.
    if (qEnvironmentVariableIsSet("CORVANTEL_CAPTURA_DIR")) {
        imagem.save(QDir(qEnvironmentVariable("CORVANTEL_CAPTURA_DIR")).filePath(QStringLiteral("cabecalho.png")));
        QFile::copy(pdf, QDir(qEnvironmentVariable("CORVANTEL_CAPTURA_DIR")).filePath(QStringLiteral("cabecalho.pdf")));
    }
    QProcess t;
    // The -raw option keeps the text in the order in which it was drawn, and "-" sends it to
    // standard output, where it is read back.
    t.start(pdftotext, {QStringLiteral("-raw"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(t.waitForFinished(30000));
    const QStringList linhas = QString::fromUtf8(t.readAllStandardOutput()).split(u'\n');
    // A line passes if it stands alone or if exactly one output line contains it, since the tool
    // may join texts that lie side by side. A line cut at its box would match neither way.
    for (const QString &linha : {loja, cab1, cab2})
        EXPECT_TRUE(linhas.contains(linha) || linhas.filter(linha).size() == 1) << qPrintable(linha) << "\n"
                                                                                   << qPrintable(linhas.join(u'\n'));
}
