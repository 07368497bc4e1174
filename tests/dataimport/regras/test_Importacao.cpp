/*
 * Exercises the import from its source files to the database. The first tests write Paradox and
 * dBase files and read them back through abrirTabelaDesktop, or damage them and expect a refusal.
 * The next ones check the functions that shape texts and values for a column. The last group runs
 * ExecucaoImportacao against a test database: configCaixa describes the target, montarCaixa turns
 * a source row into columns, and the tests inspect the result, the table, the key counter and the
 * log after interrupted, refused and incomplete input.
 */
#include "support/TabelasFonte.h"
#include "support/Decimais.h"

#include "dataimport/regras/Importacao.h"
#include "platform/TabelaDesktop.h"
#include "support/BancoTeste.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <functional>

// ------------------------------------------------------------------ sources

TEST(TabelaDesktop, ParadoxTodosOsTiposMemoENulos)
{
    // A full row and a nearly empty one share the same eight fields, so that a null is told from a
    // zero or a false.
    QTemporaryDir dir;
    // The memo is over 300 characters long, and its em dash lies outside Latin-1, so both a
    // shortened memo and a wrong decoding would show.
    const QString longo = QStringLiteral("Cliente antigo, paga em dia. Observação: prefere \"boleto\" — ") + QString(300, u'x');
    escreverParadox(dir.path(), QStringLiteral("Clientes.DB"),
                    {{"COD_CLI", 'A', 6}, {"NOME", 'A', 40}, {"LIM_CREDITO", '$'}, {"LUCRO", 'N'},
                     {"NASCIMENTO", 'D'}, {"PAGO", 'L'}, {"MOV", '+'}, {"OBS", 'M'}},
                    {{"000100", QStringLiteral("Conceição Ñandú"), 19.99, 0.125, QDate(1980, 2, 29), true, QVariant(), longo},
                     {"000101", QVariant(), QVariant(), QVariant(), QVariant(), false, QVariant(), QVariant()}});
    // The name is matched without regard to case.
    auto t = abrirTabelaDesktop(dir.path(), QStringLiteral("clientes.db"));
    EXPECT_EQ(t->linhas(), 2);
    // Field indexes count from 0, so the third field is 2. Asking for an unknown name here gives
    // -1, whereas valor() with the same name throws, as checked at the end.
    EXPECT_EQ(t->indice(QStringLiteral("lim_credito")), 2);
    EXPECT_EQ(t->indice(QStringLiteral("NAOHA")), -1);
    ASSERT_TRUE(t->proxima());
    // Row numbers count from 1, unlike field indexes: they are the ones shown to the user in
    // messages.
    EXPECT_EQ(t->linhaAtual(), 1);
    // The code is text, so its leading zeros have to survive.
    EXPECT_EQ(t->valor(QStringLiteral("COD_CLI")).texto(), QStringLiteral("000100"));
    EXPECT_EQ(t->valor(QStringLiteral("NOME")).texto(), QStringLiteral("Conceição Ñandú"));
    // The source holds 19.99 as a binary floating value; numero() has to give the exact decimal
    // back, not the nearest double's long expansion.
    EXPECT_EQ(t->valor(QStringLiteral("LIM_CREDITO")).numero(), dec("19.99"));
    EXPECT_EQ(t->valor(QStringLiteral("LUCRO")).numero(), dec("0.125"));
    EXPECT_EQ(t->valor(QStringLiteral("NASCIMENTO")).data(), QDate(1980, 2, 29));
    EXPECT_EQ(t->valor(QStringLiteral("PAGO")).logico(), true);
    // Neither row supplies MOV. It is an autoincrement field, so it reads as 1 here and 2 in the
    // next row.
    EXPECT_EQ(t->valor(QStringLiteral("MOV")).numero(), dec("1"));
    EXPECT_EQ(t->valor(QStringLiteral("OBS")).texto(), longo);
    ASSERT_TRUE(t->proxima());
    EXPECT_TRUE(t->valor(QStringLiteral("NOME")).nulo());
    EXPECT_TRUE(t->valor(QStringLiteral("LIM_CREDITO")).nulo());
    EXPECT_TRUE(t->valor(QStringLiteral("NASCIMENTO")).nulo()) << qPrintable(t->valor(QStringLiteral("NASCIMENTO")).texto());
    // A stored false is a value, not a null, although most of this row is empty.
    EXPECT_EQ(t->valor(QStringLiteral("PAGO")).logico(), false);
    EXPECT_EQ(t->valor(QStringLiteral("MOV")).numero(), dec("2"));
    EXPECT_FALSE(t->proxima());
    try {
        t->valor(QStringLiteral("NAOHA"));
        ADD_FAILURE() << "campo ausente aceito";
    } catch (const ErroTabelaDesktop &e) {
        EXPECT_TRUE(e.mensagem().contains(QStringLiteral("NAOHA"))) << qPrintable(e.mensagem());
    }
}

// A table larger than what the reader takes from the file at once: every row comes back whole,
// the one that straddles two reads too.
TEST(TabelaDesktop, ParadoxMaiorQueUmaLeituraDoArquivo)
{
    QTemporaryDir dir;
    // A record takes 4 + 250 + 8 = 262 bytes, so 1500 of them fill about 393000 bytes, well over
    // the 262144 that the size check below asks for.
    constexpr int Linhas = 1500;
    std::vector<LinhaFonte> linhas;
    // The number of x's runs from 1 to 90 and changes at each row, so bytes taken from a
    // neighbouring row do not compare equal. The quarters are exact in binary and fit two
    // decimals.
    for (int i = 1; i <= Linhas; ++i)
        linhas.push_back({i, QStringLiteral("LINHA %1 ").arg(i) + QString(1 + i % 90, u'x'), i / 4.0});
    escreverParadox(dir.path(), QStringLiteral("Grande.DB"), {{"NUM", 'I'}, {"TEXTO", 'A', 250}, {"VALOR", '$'}}, linhas);
    ASSERT_GT(QFileInfo(dir.filePath(QStringLiteral("Grande.DB"))).size(), 256 * 1024);
    auto t = abrirTabelaDesktop(dir.path(), QStringLiteral("Grande.DB"));
    // Mismatches are counted instead of asserted one by one: a read that slips out of step gives
    // one failure, not a thousand. lidas also serves as the number of the expected row.
    int lidas = 0, erradas = 0;
    while (t->proxima()) {
        ++lidas;
        if (t->valor(0).numero() != Decimal::deInteiro(lidas)
            || t->valor(1).texto() != QStringLiteral("LINHA %1 ").arg(lidas) + QString(1 + lidas % 90, u'x')
            || t->valor(2).numero() != Decimal::deDouble(lidas / 4.0, 2))
            ++erradas;
    }
    EXPECT_EQ(lidas, Linhas);
    EXPECT_EQ(erradas, 0);
}

TEST(TabelaDesktop, DbaseApagadosNumerosExatosECodePage)
{
    struct Caso {
        const char *nome;
        QString codePage;
    };
    // The same rows must read alike whether the code page is marked by the language byte, by a cpg
    // file or not at all.
    const Caso casos[] = {
        {"byte de idioma", QStringLiteral("LDID/87")},
        {"arquivo cpg", QStringLiteral("1252")},
        {"sem indicação: Windows-1252", QString()},
    };
    for (const Caso &c : casos) {
        QTemporaryDir dir;
        // Numbers are passed as text, the way dBase stores them, so 2.675 never goes through a
        // double. The final list marks records as deleted by their zero-based position: 1 is
        // 789101.
        escreverDbase(dir.path(), QStringLiteral("ESTOQUE.DBF"),
                      {{"REFERENCIA", 'C', 14}, {"DESCRICAO", 'C', 45}, {"PRECO", 'N', 12, 3}, {"QTD_ATUAL", 'N', 10, 0}},
                      {{"789100", QStringLiteral("CAFÉ TORRADO"), "2.675", "12"},
                       {"789101", QStringLiteral("APAGADO"), "1", "1"},
                       {"789102", QStringLiteral("AÇÚCAR \"CRISTAL\""), QVariant(), "-3"}},
                      c.codePage, {1});
        auto t = abrirTabelaDesktop(dir.path(), QStringLiteral("estoque.dbf"));
        // Three records were written, but the deleted one is not counted.
        EXPECT_EQ(t->linhas(), 2) << c.nome;
        ASSERT_TRUE(t->proxima());
        EXPECT_EQ(t->valor(QStringLiteral("DESCRICAO")).texto(), QStringLiteral("CAFÉ TORRADO")) << c.nome;
        EXPECT_EQ(t->valor(QStringLiteral("PRECO")).numero(), dec("2.675")) << c.nome;
        EXPECT_EQ(t->valor(QStringLiteral("QTD_ATUAL")).numero(), dec("12")) << c.nome;
        ASSERT_TRUE(t->proxima()); // the deleted record is skipped
        // The position counts delivered rows, so the third record of the file is row 2.
        EXPECT_EQ(t->linhaAtual(), 2);
        EXPECT_EQ(t->valor(QStringLiteral("REFERENCIA")).texto(), QStringLiteral("789102")) << c.nome;
        EXPECT_EQ(t->valor(QStringLiteral("DESCRICAO")).texto(), QStringLiteral("AÇÚCAR \"CRISTAL\"")) << c.nome;
        EXPECT_TRUE(t->valor(QStringLiteral("PRECO")).nulo()) << c.nome;
        EXPECT_EQ(t->valor(QStringLiteral("QTD_ATUAL")).numero(), dec("-3")) << c.nome;
        EXPECT_FALSE(t->proxima());
    }
}

TEST(TabelaDesktop, ArquivoAusenteOuIlegivelDizQual)
{
    QTemporaryDir dir;
    try {
        abrirTabelaDesktop(dir.path(), QStringLiteral("Produtos.DB"));
        ADD_FAILURE() << "arquivo ausente aberto";
    } catch (const ErroArquivoNaoEncontrado &e) {
        // The message names both the file asked for and the folder searched, so the user can see
        // which of the two is wrong.
        EXPECT_TRUE(e.mensagem().startsWith(QStringLiteral("Arquivo não encontrado: Produtos.DB"))) << qPrintable(e.mensagem());
        EXPECT_TRUE(e.mensagem().contains(dir.path())) << qPrintable(e.mensagem());
    }
    // A folder that does not exist is reported with the same type of error as a missing file.
    EXPECT_THROW(abrirTabelaDesktop(dir.filePath(QStringLiteral("naoha")), QStringLiteral("ESTOQUE.DBF")),
                 ErroArquivoNaoEncontrado);
    QFile lixo(dir.filePath(QStringLiteral("Caixa.DB")));
    ASSERT_TRUE(lixo.open(QIODevice::WriteOnly));
    lixo.write("isto não é uma tabela");
    // Closing flushes the text to disk; the reader opens the file separately and could otherwise
    // find it empty.
    lixo.close();
    try {
        abrirTabelaDesktop(dir.path(), QStringLiteral("Caixa.DB"));
        ADD_FAILURE() << "arquivo ilegível aberto";
    } catch (const ErroTabelaDesktop &e) {
        EXPECT_TRUE(e.mensagem().contains(QStringLiteral("Caixa.DB"))) << qPrintable(e.mensagem());
    }
}

namespace {

// Bytes of a file rewritten in place: `bytes` at `onde`, or the file cut to `onde` when empty.
void remendar(const QString &caminho, qint64 onde, const QByteArray &bytes = {})
{
    // ReadWrite keeps the existing contents. WriteOnly alone would truncate the file and leave
    // nothing to patch.
    QFile f(caminho);
    // ASSERT_TRUE returns from this function only: the test is marked as failed, but its caller
    // goes on.
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    if (bytes.isEmpty()) {
        ASSERT_TRUE(f.resize(onde));
        return;
    }
    ASSERT_TRUE(f.seek(onde));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// Gives the low byte first, as both formats keep their header numbers: 40 becomes 28 00. The mask
// keeps each part within one byte.
QByteArray le16(int v)
{
    QByteArray b;
    b.append(char(v & 0xFF)).append(char((v >> 8) & 0xFF));
    return b;
}
// The low half goes first: 100000 is 0x000186A0 and becomes A0 86 01 00.
QByteArray le32(qint64 v) { return le16(int(v & 0xFFFF)) + le16(int((v >> 16) & 0xFFFF)); }

} // namespace

// A damaged source is refused when opened, naming the file and what is wrong, before any row is
// read: field widths against their types, the record against the fields, the file against what
// its header declares.
TEST(TabelaDesktop, FonteDanificadaRecusadaAoAbrir)
{
    // The rows have to fill several data blocks, so that cutting the file in half or breaking the
    // block chain really loses data.
    std::vector<LinhaFonte> linhas;
    for (int i = 0; i < 2000; ++i)
        linhas.push_back({QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0')), 1.5 * i, 2.25, QDate(2020, 1, 1)});
    const std::vector<CampoFonte> px = {{"COD", 'A', 6}, {"PRECO", 'N'}, {"CUSTO", '$'}, {"DATA", 'D'}};
    // A record takes 1 deletion byte + 14 + 12 + 8 = 35 bytes, the sum quoted by the message of
    // the case that declares 40.
    const std::vector<CampoFonte> dbf = {{"REFERENCIA", 'C', 14}, {"PRECO", 'N', 12, 2}, {"DATA", 'D'}};
    const std::vector<LinhaFonte> linhasDbf = {{"789100", "2.50", QDate(2020, 1, 1)}, {"789101", "1", QVariant()}};
    // The field descriptors of the Paradox header: type and width of each field.
    const QByteArray descritores = QByteArray::fromHex("0106060805080204");

    // danificar receives the path of a sound file and changes it in place; motivo is a piece of
    // text the error must then contain.
    struct Caso {
        const char *nome;
        bool dbase;
        std::function<void(const QString &)> danificar;
        const char *motivo;
    };
    // Each case breaks one thing in a file that was just read without error. In dBase, offset 4
    // holds the record count, 8 the header size and 10 the record size. The field descriptors
    // follow the 32-byte header, 32 bytes each, with the width at byte 16: for DATA, the third
    // field, that is 32 + 2 * 32 + 16 = 112.
    const Caso casos[] = {
        {"número de 16 bytes", false, [&](const QString &c) {
             QFile f(c); ASSERT_TRUE(f.open(QIODevice::ReadOnly));
             // The descriptors are searched for instead of being addressed by a fixed offset, and
             // the file is closed before remendar opens it again.
             const qsizetype p = f.read(4096).indexOf(descritores); f.close();
             // indexOf gives -1 when the bytes are not found, and p + 3 would then patch an
             // unrelated byte of the header.
             ASSERT_GT(p, 0);
             // Each field takes two bytes, type then width, so p + 3 is the width of the second
             // field, PRECO.
             remendar(c, p + 3, QByteArray(1, char(16)));
         }, "o campo PRECO declara 16 bytes, que o seu tipo não admite"},
        {"data e hora de 12 bytes", false, [&](const QString &c) {
             QFile f(c); ASSERT_TRUE(f.open(QIODevice::ReadOnly));
             const qsizetype p = f.read(4096).indexOf(descritores); f.close();
             // Here both bytes of the third field, CUSTO, are replaced: 0C is the 12 bytes named
             // in the message.
             remendar(c, p + 4, QByteArray::fromHex("150C"));
         }, "o campo CUSTO declara 12 bytes, que o seu tipo não admite"},
        {"Paradox cortado ao meio", false, [](const QString &c) { remendar(c, QFileInfo(c).size() / 2); },
         "menos que os"},
        {"blocos Paradox em ciclo", false, [](const QString &c) {
             QFile f(c); ASSERT_TRUE(f.open(QIODevice::ReadOnly));
             // Bytes 2 and 3 give the header size, low byte first, which is also where block 1
             // starts. The casts to quint8 keep a byte of 80 or more from turning negative when
             // the two are joined.
             const QByteArray cab = f.read(4); f.close();
             // The first data block (right after the header) names itself as the next one.
             remendar(c, quint8(cab[2]) | (quint8(cab[3]) << 8), le16(1));
         }, "a cadeia de blocos de dados está danificada"},
        {"Paradox protegido por senha", false, [](const QString &c) { remendar(c, 0x5C, le32(0x00DD0000)); },
         "a tabela é protegida por senha"},
        {"Paradox com mais linhas que blocos", false, [](const QString &c) { remendar(c, 6, le32(100000)); },
         "o cabeçalho declara 100000 linhas, mas os blocos de dados guardam 2000"},
        {"dBase com um bilhão de registros", true, [](const QString &c) { remendar(c, 4, le32(1000000000)); },
         "menos que os"},
        {"cabeçalho dBase de 65535 bytes", true, [](const QString &c) { remendar(c, 8, le16(65535)); },
         "o cabeçalho declara 65535 bytes"},
        {"registro dBase maior que os campos", true, [](const QString &c) { remendar(c, 10, le16(40)); },
         "o registro declara 40 bytes, mas os campos somam 35"},
        {"data dBase de 9 bytes", true, [](const QString &c) { remendar(c, 32 + 2 * 32 + 16, QByteArray(1, char(9))); },
         "o campo DATA declara 9 bytes, que o seu tipo não admite"},
        {"bytes ao acaso", true, [](const QString &c) {
             QByteArray lixo(1 << 20, '\0');
             // The seed is fixed, so every run gets the same megabyte. The product wraps at 32
             // bits, and the top byte is taken because the low bits of such a generator repeat
             // after a short cycle.
             quint32 x = 12345;
             for (char &b : lixo)
                 b = char((x = x * 1103515245u + 12345u) >> 24);
             QFile f(c); ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)); f.write(lixo);
         }, ""},
    };
    for (const Caso &c : casos) {
        // A new folder for each case keeps the damage of one from reaching the next.
        QTemporaryDir dir;
        const QString nome = c.dbase ? QStringLiteral("ESTOQUE.DBF") : QStringLiteral("Produtos.DB");
        if (c.dbase)
            escreverDbase(dir.path(), nome, dbf, linhasDbf);
        else
            escreverParadox(dir.path(), nome, px, linhas);
        // Sound as written.
        EXPECT_EQ(abrirTabelaDesktop(dir.path(), nome)->linhas(), c.dbase ? 2 : 2000) << c.nome;
        // The error quotes the path of the file as found on disk, so that path is looked up
        // instead of being put together here.
        const QString arquivo = localizarArquivo(dir.path(), nome);
        c.danificar(arquivo);
        try {
            abrirTabelaDesktop(dir.path(), nome);
            ADD_FAILURE() << c.nome << ": aberto";
        } catch (const ErroTabelaDesktop &e) {
            // The start of the message is the same for all damage; only the reason after the colon
            // depends on the case.
            EXPECT_TRUE(e.mensagem().startsWith(QStringLiteral("Não foi possível ler o arquivo %1: ")
                                                     .arg(QDir::toNativeSeparators(arquivo))))
                << c.nome << ": " << qPrintable(e.mensagem());
            EXPECT_TRUE(e.mensagem().contains(QString::fromUtf8(c.motivo))) << c.nome << ": " << qPrintable(e.mensagem());
        }
    }
}

// ------------------------------------------------------------------ text helpers

TEST(TextosImportacao, RemoveAcentosEAbreviar)
{
    // The default table turns ç, ã and ú into plain letters but leaves a capital Ñ alone; the
    // extended one converts it too.
    EXPECT_EQ(RemoveAcentos(QStringLiteral("Conceição Ñandú")), QStringLiteral("Conceicao Ñandu"));
    EXPECT_EQ(RemoveAcentos(QStringLiteral("Conceição Ñandú"), TabelaAcentos::Ampliada), QStringLiteral("Conceicao Nandu"));
    // The extended table also replaces the ordinal signs and the degree sign, with capital
    // letters: 1ª gives 1A, and both 2º and 30° end in O.
    EXPECT_EQ(RemoveAcentos(QStringLiteral("1ª RUA 2º ANDAR 30° ñ"), TabelaAcentos::Ampliada),
              QStringLiteral("1A RUA 2O ANDAR 30O n"));
    EXPECT_EQ(RemoveAcentos(QStringLiteral("CAFÉ TORRADO")), QStringLiteral("CAFE TORRADO"));

    struct Caso {
        QString entrada, esperado;
    };
    // Texts of up to 28 characters stay as they are. In a longer one the first word is cut to 4
    // letters and the middle ones to 3, while the last is kept: 31 characters become 24 in the
    // MARINHO case. If that is still too long, the end is cut: with PACOTE whole the result would
    // have 29, so it ends in PACOT. A single long word is just cut at 28.
    const Caso casos[] = {
        {QStringLiteral("CAMISA AZUL"), QStringLiteral("CAMISA AZUL")},
        {QString(28, u'A'), QString(28, u'A')},
        {QStringLiteral("CAMISA MANGA LONGA AZUL MARINHO"), QStringLiteral("CAMI MAN LON AZU MARINHO")},
        {QStringLiteral("CHOCOLATE EM PO SOLUVEL 400 GRAMAS PACOTE"), QStringLiteral("CHOC EM PO SOL 400 GRA PACOT")},
        {QString(40, u'B'), QString(28, u'B')},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(Abreviar(c.entrada), c.esperado) << qPrintable(c.entrada);
    // Keys are padded with zeros to 8 digits; a longer one is left whole, since cutting it could
    // make two keys equal.
    EXPECT_EQ(chaveImportada(QStringLiteral("123")), QStringLiteral("00000123"));
    EXPECT_EQ(chaveImportada(QStringLiteral("123456789")), QStringLiteral("123456789"));
}

// Values fitted to their columns: numbers rounded half away from zero to the column's scale (a
// floating value through its shortest decimal text), texts cut to the width, dates checked.
TEST(TextosImportacao, AjustarValorAColuna)
{
    using T = ColunaDestino::Tipo;
    // The two numbers are the width, used by text columns, and the scale, used by numeric ones.
    const ColunaDestino n2{QStringLiteral("PRECO"), T::Numero, 0, 2};
    const ColunaDestino n3{QStringLiteral("VALOR"), T::Numero, 0, 3};
    const ColunaDestino texto5{QStringLiteral("UF"), T::Texto, 5, 0};
    const ColunaDestino inteiro{QStringLiteral("ATIVO"), T::Inteiro, 0, 0};
    const ColunaDestino data{QStringLiteral("DATA"), T::Data, 0, 0};
    struct Caso {
        const char *nome;
        ColunaDestino coluna;
        QVariant entrada;
        QVariant esperado; // invalid: refused
    };
    const auto d = [](const char *t) { return QVariant::fromValue(*Decimal::deTexto(QString::fromLatin1(t))); };
    // As a double, 2.675 is slightly below that value, and rounding it directly would give 2.67.
    // Going through the text "2.675" gives 2.68, and the negative mirrors it. A text that is not a
    // number and a date that does not exist are refused instead of being stored as something else.
    const Caso casos[] = {
        {"double meio centavo sobe", n2, 2.675, d("2.68")},
        {"double negativo se afasta do zero", n2, -2.675, d("-2.68")},
        {"double 19.99 fica", n2, 19.99, d("19.99")},
        {"decimal exato do dBase", n3, d("8.1255"), d("8.126")},
        {"texto com vírgula", n3, QStringLiteral("12,5"), d("12.5")},
        {"texto não numérico", n3, QStringLiteral("doze"), QVariant()},
        {"texto cortado", texto5, QStringLiteral("SERGIPE"), QStringLiteral("SERGI")},
        {"número em texto", texto5, d("12.50"), QStringLiteral("12.5")},
        {"inteiro arredondado", inteiro, 1.5, QVariant(qlonglong(2))},
        {"data em texto", data, QStringLiteral("17/05/1980"), QDate(1980, 5, 17)},
        {"data impossível", data, QStringLiteral("31/02/1980"), QVariant()},
    };
    for (const Caso &c : casos) {
        // An invalid expected value means that the function has to throw, so there is no result to
        // compare.
        if (!c.esperado.isValid()) {
            EXPECT_THROW(ajustarValor(c.coluna, c.entrada), ErroImportacao) << c.nome;
            continue;
        }
        const QVariant r = ajustarValor(c.coluna, c.entrada);
        if (c.esperado.metaType() == QMetaType::fromType<Decimal>())
            EXPECT_EQ(r.value<Decimal>(), c.esperado.value<Decimal>()) << c.nome << " " << qPrintable(r.value<Decimal>().texto(4));
        else
            EXPECT_EQ(r, c.esperado) << c.nome << " " << qPrintable(r.toString());
    }
    // Null and blank input are not errors: they give an invalid variant, unlike "doze", which is
    // refused.
    EXPECT_FALSE(ajustarValor(n2, QVariant()).isValid());
    EXPECT_FALSE(ajustarValor(n2, QStringLiteral("  ")).isValid());
}

// ------------------------------------------------------------------ the run

namespace {

// A source that stops as a killed program would, after `limite` rows.
class OrigemInterrompida : public TabelaDesktop {
public:
    // Takes ownership of the wrapped table. File name and fields are copied to the inherited
    // members because only linhas, proxima and valor are forwarded to it.
    OrigemInterrompida(std::unique_ptr<TabelaDesktop> t, int limite) : m_t(std::move(t)), m_limite(limite)
    {
        m_arquivo = m_t->arquivo();
        m_campos = m_t->campos();
    }
    int linhas() const override { return m_t->linhas(); }
    bool proxima() override
    {
        // The check comes before the advance: with a limit of 2100, rows 1 to 2100 are delivered
        // and the next call throws.
        if (m_t->linhaAtual() >= m_limite)
            throw ErroTabelaDesktop(QStringLiteral("Leitura interrompida"));
        const bool ok = m_t->proxima();
        // Copied after the advance, so that this object and the wrapped table report the same row
        // number.
        m_linhaAtual = m_t->linhaAtual();
        return ok;
    }
    // Only the overload by index is replaced; callers holding a TabelaDesktop reference still
    // reach the one by field name.
    ValorDesktop valor(int i) const override { return m_t->valor(i); }

private:
    std::unique_ptr<TabelaDesktop> m_t;
    int m_limite;
};

} // namespace

class ExecucaoTeste : public BancoTeste {
protected:
    QStringList log;
    ExecucaoImportacao::Log registrar()
    {
        // The closure keeps a pointer to the fixture, which outlives the run because the run is a
        // local of the test body.
        return [this](const QString &l) { log << l; };
    }
    // The batch size is a parameter so that a test can place a bad row at the start, in the middle
    // or after a batch boundary with few rows.
    ConfiguracaoImportacao configCaixa(int lote = 1000)
    {
        ConfiguracaoImportacao c;
        c.tabela = QStringLiteral("TBCAIXA");
        c.linhaInicio = QStringLiteral("Inicio de Importação de caixa");
        c.linhaFim = QStringLiteral("Importação de caixa concluída");
        c.colunas = QStringList{"COD", "DESCRICAO", "VALOR", "DATA"};
        c.lote = lote;
        // Names the row of TBCODIGOS2 that the tests read back as the key counter.
        c.contadorChave = QStringLiteral("CAIXA");
        return c;
    }
    static bool montarCaixa(const TabelaDesktop &, LinhaImportacao &l)
    {
        const QString mov = l.origem(QStringLiteral("MOVIMENTO")).texto();
        // The code is set before any column, as it is what identifies the row in the log. It is
        // the source value, "3", and not the padded key.
        l.definirCodigoOrigem(mov);
        // Values are handed over as lambdas, one per column, so that a failure can be tied to its
        // column and leave the others intact. They use mov by reference, which lives until the end
        // of this function.
        l.definir(QStringLiteral("COD"), [&] { return chaveImportada(mov); });
        l.definir(QStringLiteral("DESCRICAO"), [&] { return paraVariant(l.origem(QStringLiteral("DESCRICAO"))); });
        l.definir(QStringLiteral("VALOR"), [&] { return paraVariant(l.origem(QStringLiteral("VALOR"))); });
        l.definir(QStringLiteral("DATA"), [&] { return paraVariant(l.origem(QStringLiteral("DATA"))); });
        return true;
    }
};

// Batches commit as they go: a run killed in its third batch keeps the first two and says so.
TEST_F(ExecucaoTeste, LotesConfirmadosSobrevivemAInterrupcao)
{
    std::vector<LinhaFonte> linhas;
    for (int i = 1; i <= 2500; ++i)
        linhas.push_back({i, QStringLiteral("ENTRADA %1").arg(i), 1.5, QDate(2020, 1, 1)});
    escreverParadox(pasta.path(), QStringLiteral("Caixa.DB"),
                    {{"MOVIMENTO", 'I'}, {"DESCRICAO", 'A', 40}, {"VALOR", '$'}, {"DATA", 'D'}}, linhas);
    // Stopping after 2100 rows falls inside the third batch of 1000: rows 1 to 2000 are already
    // committed, and 2001 to 2100 have been read but must not stay.
    OrigemInterrompida origem(abrirTabelaDesktop(pasta.path(), QStringLiteral("Caixa.DB")), 2100);
    ExecucaoImportacao run(*db, configCaixa(), registrar());
    const ResultadoImportacao r = run.executar(origem, montarCaixa);
    EXPECT_FALSE(r.completa);
    EXPECT_EQ(r.ultimaLinhaGravada, 2000);
    EXPECT_EQ(r.importados, 2000);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM TBCAIXA")), QStringLiteral("2000"));
    // MAX compares text here, which works because the keys are padded to the same length.
    EXPECT_EQ(valor(QStringLiteral("SELECT MAX(COD) FROM TBCAIXA")), QStringLiteral("00002000"));
    EXPECT_TRUE(log.join(u'\n').contains(QStringLiteral("até a linha 2000"))) << qPrintable(log.join(u'\n'));
    EXPECT_FALSE(log.contains(QStringLiteral("Importação de caixa concluída")));
    // The counter follows the committed keys.
    EXPECT_EQ(valor(QStringLiteral("SELECT COD FROM TBCODIGOS2 WHERE TABELA = 'CAIXA'")), QStringLiteral("2000"));
}

// A refused row is rolled back whole and named; the rows around it go in.
TEST_F(ExecucaoTeste, LinhaRecusadaSaiInteiraEORestoEntra)
{
    std::vector<LinhaFonte> linhas;
    // Row 7 repeats key 3, and row 9 has no value. With batches of 4, row 3 is in the first batch
    // and row 7 in the second, so the repeated key meets a row that is already committed.
    for (int i = 1; i <= 10; ++i)
        linhas.push_back({i == 7 ? 3 : i, QStringLiteral("ENTRADA %1 ").arg(i) + QString(40, u'x'),
                          i == 9 ? QVariant() : QVariant(2.675), QDate(2020, 1, i)});
    escreverParadox(pasta.path(), QStringLiteral("Caixa.DB"),
                    {{"MOVIMENTO", 'I'}, {"DESCRICAO", 'A', 60}, {"VALOR", '$'}, {"DATA", 'D'}}, linhas);
    auto origem = abrirTabelaDesktop(pasta.path(), QStringLiteral("caixa.db"));
    ExecucaoImportacao run(*db, configCaixa(4), registrar());
    const ResultadoImportacao r = run.executar(*origem, montarCaixa);
    EXPECT_TRUE(r.completa);
    EXPECT_EQ(r.importados, 9);
    EXPECT_EQ(r.rejeitados, 1);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM TBCAIXA")), QStringLiteral("9"));
    // "ENTRADA 3 " takes 10 characters, leaving 30 of the 40 x's. The text also shows that row 7
    // did not overwrite the row that had the key first.
    EXPECT_EQ(valor(QStringLiteral("SELECT DESCRICAO FROM TBCAIXA WHERE COD = '00000003'")),
              QStringLiteral("ENTRADA 3 ") + QString(30, u'x')); // cut to the column's 40
    EXPECT_EQ(valor(QStringLiteral("SELECT VALOR FROM TBCAIXA WHERE COD = '00000001'")), QStringLiteral("2.675"));
    // Row 9 goes in with a null value: missing data is not a reason to refuse a row.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM TBCAIXA WHERE VALOR IS NULL")), QStringLiteral("1"));
    const QString texto = log.join(u'\n');
    EXPECT_TRUE(texto.contains(QStringLiteral("linha 7, código \"3\""))) << qPrintable(texto);
    EXPECT_EQ(log.first(), QStringLiteral("Inicio de Importação de caixa"));
    EXPECT_TRUE(log.contains(QStringLiteral("Importação de caixa concluída")));
    EXPECT_EQ(log.last(), QStringLiteral("9 registros importados, 1 rejeitados"));
    // The counter holds the highest key, 10, and not the number of rows imported, 9.
    EXPECT_EQ(valor(QStringLiteral("SELECT COD FROM TBCODIGOS2 WHERE TABELA = 'CAIXA'")), QStringLiteral("10"));
}

// Rows with more than one write: a refused row leaves nothing of what it wrote before its error,
// the rows before it in its batch are written once, and two refusals in one batch or one at the
// start of a batch are each named in source order.
TEST_F(ExecucaoTeste, LinhaDeVariasEscritasRecusadaNaoDeixaRastro)
{
    // This row counts the extra writes. It starts at 0 and is raised by the hook below.
    executar(QStringLiteral("INSERT INTO TBCODIGOS2 (ID, TABELA, COD) VALUES (9001, 'ESCRITAS', 0)"));
    // Rows 4 and 5 repeat keys of their batch, row 11 (first of the third batch) one of the second.
    const std::vector<int> chaves{1, 2, 3, 2, 1, 6, 7, 8, 9, 10, 6, 12};
    std::vector<LinhaFonte> linhas;
    for (int i = 0; i < int(chaves.size()); ++i)
        linhas.push_back({chaves[size_t(i)], QStringLiteral("ENTRADA %1").arg(i + 1), 1.5, QDate(2020, 1, 1)});
    escreverParadox(pasta.path(), QStringLiteral("Caixa.DB"),
                    {{"MOVIMENTO", 'I'}, {"DESCRICAO", 'A', 40}, {"VALOR", '$'}, {"DATA", 'D'}}, linhas);
    auto origem = abrirTabelaDesktop(pasta.path(), QStringLiteral("Caixa.DB"));
    ConfiguracaoImportacao cfg = configCaixa(5);
    // The hook writes in the transaction it is given, before the row itself is inserted. When the
    // insert then fails on a repeated key, this update has to be undone with it.
    cfg.antesDeGravar = [](fb::Transacao &t, const QVariantHash &) {
        t.executar(QStringLiteral("UPDATE TBCODIGOS2 SET COD = COD + 1 WHERE TABELA = 'ESCRITAS'"));
    };
    ExecucaoImportacao run(*db, cfg, registrar());
    const ResultadoImportacao r = run.executar(*origem, montarCaixa);
    EXPECT_TRUE(r.completa);
    EXPECT_EQ(r.importados, 9);
    EXPECT_EQ(r.rejeitados, 3);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM TBCAIXA")), QStringLiteral("9"));
    EXPECT_EQ(valor(QStringLiteral("SELECT LIST(TRIM(DESCRICAO), ',') FROM (SELECT DESCRICAO FROM TBCAIXA ORDER BY COD)")),
              QStringLiteral("ENTRADA 1,ENTRADA 2,ENTRADA 3,ENTRADA 6,ENTRADA 7,ENTRADA 8,ENTRADA 9,ENTRADA 10,ENTRADA 12"));
    // One increment for each of the 9 accepted rows: 12 would mean that refused rows left their
    // update behind, and another excess that rows of a batch were written again after a refusal.
    EXPECT_EQ(valor(QStringLiteral("SELECT COD FROM TBCODIGOS2 WHERE TABELA = 'ESCRITAS'")), QStringLiteral("9"));
    QStringList recusadas;
    for (const QString &l : log)
        if (l.startsWith(QStringLiteral("Registro não importado")))
            recusadas << l.section(u',', 0, 0);
    EXPECT_EQ(recusadas, (QStringList{"Registro não importado (linha 4", "Registro não importado (linha 5",
                                      "Registro não importado (linha 11"}));
    EXPECT_EQ(valor(QStringLiteral("SELECT COD FROM TBCODIGOS2 WHERE TABELA = 'CAIXA'")), QStringLiteral("12"));
}

// A guarded step that fails logs the row, the code and the column and leaves the column empty;
// a field the source lacks is logged once.
TEST_F(ExecucaoTeste, PassoProtegidoECampoAusente)
{
    // VALOR is a text field here and there is no DATA, although configCaixa still lists that
    // column.
    escreverParadox(pasta.path(), QStringLiteral("Caixa.DB"),
                    {{"MOVIMENTO", 'I'}, {"DESCRICAO", 'A', 40}, {"VALOR", 'A', 10}},
                    {{1, "A", "12,50"}, {2, "B", "doze"}, {3, "C", QVariant()}});
    auto origem = abrirTabelaDesktop(pasta.path(), QStringLiteral("Caixa.DB"));
    ExecucaoImportacao run(*db, configCaixa(), registrar());
    const ResultadoImportacao r = run.executar(*origem, montarCaixa);
    // All three rows go in: a bad value or a missing field costs the column, not the row.
    EXPECT_EQ(r.importados, 3);
    EXPECT_EQ(valor(QStringLiteral("SELECT VALOR FROM TBCAIXA WHERE COD = '00000001'")), QStringLiteral("12.500"));
    // COALESCE turns the null into -1, so an empty column can be told from a stored 0; the three
    // decimals are the column's scale.
    EXPECT_EQ(valor(QStringLiteral("SELECT COALESCE(VALOR, -1) FROM TBCAIXA WHERE COD = '00000002'")), QStringLiteral("-1.000"));
    const QString texto = log.join(u'\n');
    // Three rows lack the field, but the message may appear only once, so that a large table does
    // not flood the log.
    EXPECT_EQ(texto.count(QStringLiteral("O campo DATA não existe na tabela Caixa.DB")), 1) << qPrintable(texto);
    EXPECT_TRUE(texto.contains(PrefixoErroInclusao + QStringLiteral("linha 2, código \"2\", coluna VALOR: o valor \"doze\" não é um número")))
        << qPrintable(texto);
}
