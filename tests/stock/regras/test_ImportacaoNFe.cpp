/*
 * Exercises the import of electronic invoices (XML and TXT) against a real test database. A test
 * first places the shop's company record where it needs it, then opens a file, which stages notes
 * in memory and either reports a refusal in its result or throws ErroImportacao. Saving is a
 * separate step that writes the staged supplier and header inside a transaction the caller owns.
 * Expected values are compared with the staged objects and then with the rows read back from
 * TBFORN and TBENTRADAS. Several tests depend on rows saved earlier in the same test, so their
 * steps can't be reordered.
 */
#include "stock/regras/ImportacaoNFe.h"
#include "support/BancoTeste.h"
#include "support/Consultas.h"
#include "stock/NotasDeTeste.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

using estoque::ImportacaoNFe;
using estoque::ErroImportacao;

namespace {

// The 44 digits in this file name are also the access key the tests expect in CHAVE_NFE. The
// leading 35 is the IBGE code of São Paulo, so with the company in 3550308 the note counts as
// same-state.
const char *const SemProtocoloSP = "NFe35200159594315000157550010000000012062777161.xml";

} // namespace

class ImportacaoNFeTeste : public BancoTeste {
protected:
    // Moves the single company record, ID 1, to another municipality. MATCHING (ID) updates the
    // row if it is there and inserts it otherwise, so a test may call this repeatedly without
    // piling up companies.
    void empresaEm(int municipio)
    {
        executar(QStringLiteral("UPDATE OR INSERT INTO TB_SPEDF_EMPRESA (ID, NOME_EMPRESA, COD_MUNICIPIO) "
                                "VALUES (1, 'LOJA', %1) MATCHING (ID)").arg(municipio));
    }

    // The save's part that is built here: suppliers and headers of every staged note, one transaction.
    void gravar(fb::Conexao &c, ImportacaoNFe &imp)
    {
        // All notes share this transaction, so an exception on a later note skips the commit for
        // the earlier ones too. gravarFornecedorECabecalho leaves commit and rollback to its
        // caller.
        fb::Transacao t(c);
        for (auto &n : imp.notas())
            ImportacaoNFe::gravarFornecedorECabecalho(t, n);
        t.commit();
    }

    // Gives one row as text with its columns joined by "|". An empty column leaves nothing between
    // two bars, as in "Rua Paulo Dias, 586||Alumínio" for a supplier without a district.
    QString linha(const QString &sql) { return linhaDaConsulta(*db, sql); }

    // Turns a thrown ErroImportacao into its message so that it can be compared with EXPECT_EQ.
    QString mensagemDe(const std::function<void()> &f)
    {
        try {
            f();
        } catch (const ErroImportacao &e) {
            return e.mensagem();
        }
        // Reached when f throws nothing. The empty text differs from the messages expected by the
        // callers, so a missing error fails the test. Exceptions of other types are not caught
        // here and reach the test runner.
        return {};
    }
};

TEST_F(ImportacaoNFeTeste, GerarUIDIs32UpperCaseHexDigits)
{
    const QString a = ImportacaoNFe::GerarUID();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9A-F]{32}$")).match(a).hasMatch()) << a.toStdString();
    // A second call must give another value, since the UID tells apart notes staged from the same
    // file.
    EXPECT_NE(a, ImportacaoNFe::GerarUID());
}

// Each kind of file: supplier, header and key as the save writes them. The company is in SP.
TEST_F(ImportacaoNFeTeste, OpeningStagesSupplierAndHeaderOfEachKindOfFile)
{
    empresaEm(3550308);
    // The protocol of an NFC-e of layout 3.00 writes "NFe" in front of its key.
    QTemporaryDir pasta;
    // This third sample is derived from the ProcSC file at run time, so that only the protocol's
    // key carries the prefix while the note itself stays ordinary.
    const QString protocoloComNFe = pasta.filePath(QStringLiteral("protocolo-com-NFe.xml"));
    {
        // Both files live in this inner block so that their destructors close them, and flush the
        // written one, before abrir reads the path.
        QFile origem(arquivoXml(ProcSC)), destino(protocoloComNFe);
        ASSERT_TRUE(origem.open(QIODevice::ReadOnly));
        ASSERT_TRUE(destino.open(QIODevice::WriteOnly));
        QByteArray texto = origem.readAll();
        // Guards the edits below: replace does nothing when its text is absent, and the test would
        // then open an unchanged copy of the first note.
        ASSERT_TRUE(texto.contains("<chNFe>42210775277525000178550030000266631762885493</chNFe>"));
        // Another note of the same supplier: its own number and key.
        texto.replace("42210775277525000178550030000266631762885493", "42210775277525000178550030000266641762885490")
            .replace("<nNF>26663</nNF>", "<nNF>26664</nNF>");
        // Runs after the key was replaced and touches just the chNFe element, so the key in the
        // note's own Id keeps its usual form.
        destino.write(texto.replace("<chNFe>4221", "<chNFe>NFe4221"));
    }
    // fornecedor must equal the whole supplier row, while cabecalho is only the start of the entry
    // row, because the supplier code and UID that follow are not known beforehand. The NFe.txt
    // case stops after DESTINACAO and leaves its two amounts unchecked.
    struct Caso {
        QString arquivo;
        const char *fornecedor, *cabecalho;
    };
    // The order matters for the counts below. With the company in São Paulo, notes from SC and GO
    // must give CFOP 2102 and those from SP 1102.
    const Caso casos[] = {
        {arquivoXml(ProcSC),
         "75277525000178|250745615|Fornos LTDA|Fornos|89031001|Rua Bahia, 3465|Salto|Blumenau|SC|4202404|42|55473327000", // FONE is 11 wide
         "55|3|000026663|22/07/2021|42210775277525000178550030000266631762885493|2102|1|95700.680|84471.400"},
        {arquivoXml(SemProtocoloSP),
         "59594315000157|755338250133|TESTE - Simples Nacional|TESTE - Simples Nacional|18125000|Rua Paulo Dias, 586|"
         "|Alumínio|SP|3501152|35|2130109965",
         "55|1|000000001|01/01/2020|35200159594315000157550010000000012062777161|1102|1|14.000|14.000"},
        {protocoloComNFe,
         "75277525000178|250745615|Fornos LTDA|Fornos|89031001|Rua Bahia, 3465|Salto|Blumenau|SC|4202404|42|55473327000",
         "55|3|000026664|22/07/2021|42210775277525000178550030000266641762885490|2102|1|95700.680|84471.400"},
        {pastaShared() + QStringLiteral("/testdata/nfe/txt-atual/000071619_37870375000112_001_03_08_2026-nfe-orig.txt"),
         "37870375000112|ISENTO|EMPRESA EMITENTE TESTE|EMITENTE TESTE|74000000|AVENIDA EXEMPLO, 100|CENTRO|GOIANIA|GO|5208707|52|"
         "6200000000",
         "55|1|000071619|03/08/2026|52260837870375000112550010000716191002379715|2102|1|178.870|167.720"},
        {arquivoTxt("NFe.txt"),
         "58716523000119|112006603110|FIMATEC TEXTIL LTDA|FIMATEC|04207040|RUA DOS PATRIOTAS, 897|IPIRANGA|Sao Paulo|SP|"
         "3550308|35|",
         "55|1|000000001|17/12/2015|35151258716523000119550010000000011001800826|1102|1|"},
    };
    int gravadas = 0;
    // Holds CNPJs, so a repeated supplier counts once. Before the five openings TBENTRADAS must
    // hold 0, 1, 2, 3 and 4 rows, and TBFORN 0, 1, 2, 2 and 3.
    QSet<QString> fornecedores; // the second SC note is of a supplier already written
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.arquivo.toStdString());
        ImportacaoNFe imp(*db);
        // The second argument ends up in DESTINACAO and the date in DATA, the last column compared
        // below.
        const auto r = imp.abrir(c.arquivo, 1, QDate(2026, 12, 12));
        EXPECT_FALSE(r.recusada);
        // Must be an ASSERT: it leaves the test before notas()[0] is read from an empty list.
        ASSERT_EQ(imp.notas().size(), 1u);
        const auto &n = imp.notas()[0];
        EXPECT_EQ(n.uid.size(), 32);
        EXPECT_EQ(n.cabecalho.UID, n.uid);
        EXPECT_EQ(imp.codigoEntrada(), n.cabecalho.COD);
        // Nothing is written by the opening.
        EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM TBENTRADAS")), QString::number(gravadas));
        EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM TBFORN")), QString::number(fornecedores.size()));

        gravar(*db, imp);
        ++gravadas;
        // Section 0 of the expected row is the CNPJ, the first column of the SELECT.
        fornecedores.insert(QString::fromUtf8(c.fornecedor).section(u'|', 0, 0));
        EXPECT_EQ(linha(QStringLiteral("SELECT CNPJ, IE, NOME, FANTASIA, CEP, ENDERECO, BAIRRO, CIDADE, UF, IBGECIDADE, IBGEUF, "
                                       "FONE FROM TBFORN WHERE COD = '%1'").arg(n.fornecedor.COD)).toStdString(),
                  c.fornecedor);
        const QString cab = linha(QStringLiteral("SELECT MODELO_NF, SERIE, DOCUMENTO, DATA_EMISSAO, CHAVE_NFE, CFOP, DESTINACAO, "
                                                 "VALOR, VALORLIQUIDO, FORNECEDOR, UID, DATA FROM TBENTRADAS WHERE COD = '%1'")
                                  .arg(n.cabecalho.COD));
        EXPECT_TRUE(cab.startsWith(QString::fromUtf8(c.cabecalho))) << cab.toStdString();
        // The tail ties the saved row to this staged note: its supplier code, its UID and the date
        // given to abrir.
        EXPECT_TRUE(cab.endsWith(QStringLiteral("|%1|%2|12/12/2026").arg(n.fornecedor.COD, n.uid))) << cab.toStdString();
    }
}

// The entry CFOP follows the shop's own state, read from the company record.
TEST_F(ImportacaoNFeTeste, SameStateComesFromTheCompanyRecord)
{
    struct Caso { int municipio; const char *cfop; bool mesmo; };
    // The first two digits of an IBGE municipality code are the state: 35 matches the note's São
    // Paulo supplier and gives 1102, 23 does not and gives 2102. Nothing is saved here, so the
    // same note can be opened again without being refused.
    for (const Caso &c : {Caso{3550308, "1102", true}, Caso{2304400, "2102", false}}) {
        empresaEm(c.municipio);
        ImportacaoNFe imp(*db);
        imp.abrir(arquivoXml(SemProtocoloSP), 1, QDate(2026, 12, 12));
        ASSERT_EQ(imp.notas().size(), 1u);
        EXPECT_EQ(imp.notas()[0].cabecalho.CFOP, QLatin1String(c.cfop)) << c.municipio;
        EXPECT_EQ(imp.notas()[0].mesmoEstado, c.mesmo) << c.municipio;
    }
    // Without a municipality the own state is unknown, and the opening must stop with an error
    // instead of choosing one of the two CFOPs.
    executar(QStringLiteral("UPDATE TB_SPEDF_EMPRESA SET COD_MUNICIPIO = NULL"));
    ImportacaoNFe imp(*db);
    EXPECT_EQ(mensagemDe([&] { imp.abrir(arquivoXml(SemProtocoloSP), 1, QDate(2026, 12, 12)); }),
              QStringLiteral("Informe o município no cadastro da empresa"));
    EXPECT_FALSE(imp.pendente());
}

TEST_F(ImportacaoNFeTeste, UnreadableFilesStageNothing)
{
    empresaEm(3550308);
    QFile lixo(pasta.filePath(QStringLiteral("lixo.xml")));
    ASSERT_TRUE(lixo.open(QIODevice::WriteOnly));
    lixo.write("isto nao e uma nota");
    // Closing flushes the text to disk; abrir reads the file by its name through a handle of its
    // own.
    lixo.close();
    ImportacaoNFe imp(*db);
    EXPECT_EQ(mensagemDe([&] { imp.abrir(lixo.fileName(), 1, QDate(2026, 12, 12)); }), QStringLiteral("Arquivo NFe Inválido"));
    EXPECT_FALSE(imp.pendente());
    // The same object is used again after a failure: a failed opening must leave it fit for the
    // next one. A missing file gives the same message as an unreadable one.
    EXPECT_EQ(mensagemDe([&] { imp.abrir(pasta.filePath(QStringLiteral("nao-existe.xml")), 1, QDate(2026, 12, 12)); }),
              QStringLiteral("Arquivo NFe Inválido"));
    // A note the XML reader refuses says why: here an Id that is no access key.
    QFile teste(pasta.filePath(QStringLiteral("teste.xml")));
    ASSERT_TRUE(teste.open(QIODevice::WriteOnly));
    teste.write("<?xml version=\"1.0\"?><NFe><infNFe versao=\"4.00\" Id=\"NFeTest\"><ide><nNF>1</nNF></ide></infNFe></NFe>");
    teste.close();
    EXPECT_EQ(mensagemDe([&] { imp.abrir(teste.fileName(), 1, QDate(2026, 12, 12)); }),
              QStringLiteral("O atributo Id da nota (\"NFeTest\") não é uma chave de acesso"));
    EXPECT_FALSE(imp.pendente());
    const QString txt = mensagemDe([&] { imp.abrir(arquivoTxt("nfe_errado.txt"), 1, QDate(2026, 12, 12)); });
    EXPECT_TRUE(txt.startsWith(QStringLiteral("Erro ao ler o "))) << txt.toStdString(); // the reader's own message
    EXPECT_FALSE(imp.pendente());
    // The reader's own list must be empty as well as the staged notes, or the next opening could
    // find leftovers of the failed file.
    EXPECT_EQ(imp.NFe.NotasFiscais.Count(), 0);
}

// A TXT item without an ICMS group stages no ICMS CST; a file from which no note comes stages
// nothing and says why.
TEST_F(ImportacaoNFeTeste, TxtItemWithoutIcmsGroupAndFilesWithoutNotes)
{
    empresaEm(3550308);
    // Writes a file into the test folder and returns its path; f is closed on leaving the lambda,
    // before the caller opens the path. EXPECT is used because ASSERT only compiles in functions
    // that return void.
    auto escrever = [&](const char *nome, const QByteArray &bytes) {
        QFile f(pasta.filePath(QString::fromUtf8(nome)));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    };
    // Both items have an N record, but only the second is followed by an ICMS group, N02 with CST
    // 00. The totals agree: 30.00 plus 20.00 gives the 50.00 of W02.
    const QString nota = escrever(
        "servico-e-peca.txt",
        "\nNOTAFISCAL|1\nA|4.00|NFe35260811222333000181550010000000091000000095|\n"
        "B|35|1|Venda|55|1|9|2026-08-01T10:00:00-03:00||1|1|3550308|1|1|5|2|1|0|1|0|1.0|||\n"
        "C|Fornecedor||ISENTO||||3|\nC02|11222333000181|\nC05|Rua|1||Centro|3550308|Sao Paulo|SP|01001000|1058|BRASIL||\n"
        "H|1||\nI|S1||Servico|00000000||5933|UN|1|30|30.00||UN|1|30|||||1||||||\nN|\n"
        "H|2||\nI|P2||Peca|39209910||5102|UN|1|20|20.00||UN|1|20|||||1||||||\nN|\nN02|0|00|3|20.00|18.00|3.60|\n"
        "W02|0|0|0|0|0|0|0|0|50.00|0|0|0|0|0|0|0|0|0|50.00|\n\n");
    ImportacaoNFe imp(*db);
    ASSERT_FALSE(imp.abrir(nota, 1, QDate(2026, 12, 12)).recusada);
    ASSERT_EQ(imp.notas().size(), 1u);
    const auto &itens = imp.notas()[0].itens;
    ASSERT_EQ(itens.size(), 2u);
    EXPECT_TRUE(itens[0].ICM_CST.isEmpty());
    // The column value must be null rather than a default such as "00", which is itself a valid
    // CST, as the second item shows.
    EXPECT_TRUE(itens[0].colunas().value(QStringLiteral("ICM_CST")).isNull());
    EXPECT_EQ(itens[1].ICM_CST, QStringLiteral("00"));

    const struct {
        const char *nome;
        QByteArray bytes;
        QString mensagem;
    } semNota[] = {
        {"vazio.txt", QByteArray(), QStringLiteral("Arquivo NFe Inválido")},
        {"acaso.txt", QByteArray("\x01\xFE\x7F|\x00\x93", 6), QStringLiteral("Arquivo NFe Inválido")},
        {"cabecalho.txt", QByteArray("NOTA FISCAL|1|\r\n\r\n"),
         QStringLiteral("O arquivo %1 não traz nenhuma nota: falta a linha A depois do cabeçalho.").arg(pasta.filePath(QStringLiteral("cabecalho.txt")))},
        {"sem-itens.txt", QByteArray("NOTAFISCAL|1\nA|4.00||\nB|35|\n"),
         QStringLiteral("O arquivo %1 não traz nenhuma nota: falta o primeiro item (registro H).").arg(pasta.filePath(QStringLiteral("sem-itens.txt")))},
    };
    for (const auto &c : semNota) {
        SCOPED_TRACE(c.nome);
        ImportacaoNFe vazia(*db);
        EXPECT_EQ(mensagemDe([&] { vazia.abrir(escrever(c.nome, c.bytes), 1, QDate(2026, 12, 12)); }), c.mensagem);
        EXPECT_FALSE(vazia.pendente());
        EXPECT_EQ(vazia.NFe.NotasFiscais.Count(), 0);
        EXPECT_TRUE(vazia.notas().empty());
    }
}

// Never twice in stock: the same key, the same supplier, model, series and number of an entry
// typed without key, and one note saved from two workstations.
TEST_F(ImportacaoNFeTeste, ANoteAlreadyInStockIsRefused)
{
    empresaEm(3550308);
    {
        ImportacaoNFe imp(*db);
        imp.abrir(arquivoXml(ProcSC), 1, QDate(2026, 12, 12));
        gravar(*db, imp);
        // The object still holds the note it has just saved. A duplicate found while opening comes
        // back as recusada with a message, not as an exception, and also leaves nothing pending.
        const auto r = imp.abrir(arquivoXml(ProcSC), 1, QDate(2026, 12, 12));
        EXPECT_TRUE(r.recusada);
        EXPECT_EQ(r.mensagem, QStringLiteral("Essa NFe já foi importada para o sistema"));
        EXPECT_FALSE(imp.pendente());
    }
    {
        // A typed entry of the TXT note's supplier, number padded to 10, no key.
        executar(QStringLiteral("INSERT INTO TBFORN (COD, NOME, CNPJ) VALUES ('00000077', 'FIMATEC', '58716523000119')"));
        executar(QStringLiteral("INSERT INTO TBENTRADAS (COD, FORNECEDOR, DOCUMENTO, SERIE, MODELO_NF) "
                                "VALUES ('000900', '00000077', '0000000001', '001', 55)"));
        ImportacaoNFe imp(*db);
        // The entry has no key, so only supplier, model, series and number can match. Leading
        // zeros don't count: '0000000001' equals 000000001 and series '001' equals 1.
        EXPECT_TRUE(imp.abrir(arquivoTxt("NFe.txt"), 1, QDate(2026, 12, 12)).recusada);
        // With series 2 the entry is a different document, so the same file must now be accepted.
        // That proves the series takes part in the comparison.
        executar(QStringLiteral("UPDATE TBENTRADAS SET SERIE = '2' WHERE COD = '000900'"));
        EXPECT_FALSE(imp.abrir(arquivoTxt("NFe.txt"), 1, QDate(2026, 12, 12)).recusada);
    }
    {
        // Two workstations open the same note; the second to save is refused and writes nothing.
        auto outra = novaConexao();
        ImportacaoNFe a(*db), b(*outra);
        // Both openings come before either save, so neither can find the note in stock. The
        // duplicate has to be caught again when saving.
        a.abrir(arquivoXml(SemProtocoloSP), 1, QDate(2026, 12, 12));
        b.abrir(arquivoXml(SemProtocoloSP), 1, QDate(2026, 12, 12));
        fb::Transacao ta(*db);
        ImportacaoNFe::gravarFornecedorECabecalho(ta, a.notas()[0]);
        fb::Transacao tb(*outra);
        // Pending at the first: the unique key index stops the second at once.
        EXPECT_EQ(mensagemDe([&] { ImportacaoNFe::gravarFornecedorECabecalho(tb, b.notas()[0]); }),
                  QStringLiteral("Essa NFe já foi importada para o sistema"));
        // The rollback is the caller's task and drops whatever tb wrote before it was refused,
        // which the supplier count below confirms.
        tb.rollback();
        ta.commit();
        // A new transaction is needed to meet the other case: the first note is now committed, and
        // the refusal must carry the same message as when it was still pending.
        fb::Transacao tb2(*outra);
        EXPECT_EQ(mensagemDe([&] { ImportacaoNFe::gravarFornecedorECabecalho(tb2, b.notas()[0]); }),
                  QStringLiteral("Essa NFe já foi importada para o sistema"));
        tb2.rollback();
        EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM TBENTRADAS WHERE CHAVE_NFE = "
                                       "'35200159594315000157550010000000012062777161'")),
                  QStringLiteral("1"));
        EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM TBFORN WHERE CNPJ = '59594315000157'")), QStringLiteral("1"));
    }
}

// The look-up by supplier and number answers as the reading of every entry of the supplier did:
// a supplier of many entries, numbers padded to 9 and 10 digits, series with and without zeros
// or none, another supplier and another model with the same numbers.
TEST_F(ImportacaoNFeTeste, NumberLookUpAnswersAsTheSupplierScanDid)
{
    {
        // A block of rows written inside the database (its variables are no parameters).
        fb::Transacao t(*db);
        // I / 2 is an integer division, so neighbours share a number with different padding: I = 6
        // gives '000000003' with series NULL and model 55, I = 7 gives '0000000003' with an empty
        // series and model 65. Every fifth row belongs to supplier 00000078. For I = 121 the row
        // is supplier 00000077, number 60, series '1', model 55.
        t.executar(QStringLiteral(
            "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 400) DO BEGIN "
            "INSERT INTO TBENTRADAS (COD, FORNECEDOR, DOCUMENTO, SERIE, MODELO_NF) VALUES (LPAD(:I, 6, '0'), "
            "IIF(MOD(:I, 5) = 0, '00000078', '00000077'), LPAD(:I / 2, IIF(MOD(:I, 2) = 0, 9, 10), '0'), "
            "DECODE(MOD(:I, 4), 0, '001', 1, '1', 2, NULL, ''), IIF(MOD(:I, 7) = 0, 65, 55)); "
            "I = I + 1; END END"));
        t.commit();
    }
    // Number and series made only of zeros become empty once stripped, so this row must be found
    // by "000" and by "" alike, with series "0" or "".
    executar(QStringLiteral("INSERT INTO TBENTRADAS (COD, FORNECEDOR, DOCUMENTO, SERIE, MODELO_NF) "
                            "VALUES ('000990', '00000077', '0000000000', '0', 55)"));
    // The reference answer, with both columns stripped inside the query. COALESCE is needed
    // because a NULL series never equals anything in SQL, not even the empty text that a blank
    // series is reduced to.
    const QString antiga = QStringLiteral(
        "SELECT FIRST 1 1 FROM TBENTRADAS WHERE FORNECEDOR = :F AND MODELO_NF = :M "
        "AND TRIM(LEADING '0' FROM TRIM(DOCUMENTO)) = :N AND TRIM(LEADING '0' FROM TRIM(COALESCE(SERIE, ''))) = :S");
    // Strips the parameters the same way as the query strips the columns: "0000000004" becomes "4"
    // and "000" becomes empty.
    const auto semZeros = [](QString t) {
        t = t.trimmed();
        while (t.startsWith(u'0'))
            t.remove(0, 1);
        return t;
    };
    int achadas = 0, casos = 0;
    // "77" checks that supplier codes are compared as they stand: unlike numbers and series, they
    // must not match after losing their zeros. 00000079 has no entries.
    for (const QString forn : {"00000077", "00000078", "00000079", "77"}) {
        for (const int modelo : {55, 65}) {
            for (const QString doc : {"3", "000000003", "0000000004", "60", "199", "200", "000", ""}) {
                for (const QString serie : {"1", "001", "", "0", "2"}) {
                    // Only the four fields of the look-up are filled; no access key is set, so it
                    // can't be what finds the entry.
                    estoque::CabecalhoEntrada cab;
                    cab.FORNECEDOR = forn;
                    cab.MODELO_NF = modelo;
                    cab.DOCUMENTO = doc;
                    cab.SERIE = serie;
                    fb::Transacao t(*db, fb::OpcoesTransacao::leitura());
                    fb::Comando q(t, antiga);
                    q.definir(QStringLiteral("F"), forn).definir(QStringLiteral("M"), modelo)
                        .definir(QStringLiteral("N"), semZeros(doc)).definir(QStringLiteral("S"), semZeros(serie));
                    const bool esperado = q.executarUmaLinha();
                    // The cursor is closed before notaJaImportada and the commit use the same
                    // transaction.
                    q.fecharCursor();
                    EXPECT_EQ(ImportacaoNFe::notaJaImportada(t, cab), esperado)
                        << forn.toStdString() << " " << modelo << " " << doc.toStdString() << " " << serie.toStdString();
                    t.commit();
                    achadas += esperado;
                    ++casos;
                }
            }
        }
    }
    // Guards against a comparison that agrees only because every answer is the same. Of the 320
    // combinations, the rows above give 28 matches, between the two limits.
    EXPECT_GT(achadas, 20); // the table holds both answers
    EXPECT_LT(achadas, casos - 20);
}

// A known supplier from another municipality: the address follows the note, the name is kept.
TEST_F(ImportacaoNFeTeste, KnownSupplierGetsTheNewAddressAndKeepsItsName)
{
    empresaEm(3550308);
    // Another code of the same CNPJ, registered first: the lowest code is the supplier.
    executar(QStringLiteral("INSERT INTO TBFORN (COD, NOME, CNPJ) VALUES ('00000077', 'OUTRO CADASTRO', '58716523000119')"));
    // Differs from the note in each column compared below, so the final row shows which ones the
    // save replaces. 'XX' is no real state, so finding it again means that UF was left alone.
    executar(QStringLiteral("INSERT INTO TBFORN (COD, NOME, FANTASIA, CNPJ, IE, ENDERECO, CIDADE, IBGECIDADE, UF, FONE) "
                            "VALUES ('00000042', 'NOSSO FORNECEDOR', 'NOSSO', '58716523000119', '1', 'RUA VELHA', 'CAMPINAS', "
                            "'3509502', 'XX', '1199999999')"));
    ImportacaoNFe imp(*db);
    imp.abrir(arquivoTxt("NFe.txt"), 3, QDate(2026, 12, 12));
    ASSERT_EQ(imp.notas().size(), 1u);
    // The supplier is already settled when the file is opened, before any write, and the header
    // must point to the same code.
    EXPECT_EQ(imp.notas()[0].fornecedor.COD, QStringLiteral("00000042"));
    EXPECT_EQ(imp.notas()[0].cabecalho.FORNECEDOR, QStringLiteral("00000042"));
    gravar(*db, imp);
    // NOME, FANTASIA, UF and FONE keep the registered values; IE, the address columns, the IBGE
    // codes and CEP come from the note.
    EXPECT_EQ(linha(QStringLiteral("SELECT NOME, FANTASIA, UF, FONE, IE, ENDERECO, COMPLEMENTO, BAIRRO, CIDADE, IBGECIDADE, "
                                   "IBGEUF, CEP FROM TBFORN WHERE COD = '00000042'")),
              QStringLiteral("NOSSO FORNECEDOR|NOSSO|XX|1199999999|112006603110|RUA DOS PATRIOTAS, 897|ARMAZEM 42|IPIRANGA|"
                             "Sao Paulo|3550308|35|04207040"));
    // The 3 given to abrir, where the other tests give 1, shows that the argument is stored and
    // not a fixed value.
    EXPECT_EQ(valor(QStringLiteral("SELECT DESTINACAO FROM TBENTRADAS")), QStringLiteral("3"));
}

// Several notes in one file: each its own entry code, UID and header; a note repeated inside
// the file stops the file there.
TEST_F(ImportacaoNFeTeste, EachNoteOfAFileIsItsOwnEntry)
{
    empresaEm(3550308);
    const QString duas = arquivoDeDuasNotas(pasta.path());
    ASSERT_FALSE(duas.isEmpty());

    ImportacaoNFe imp(*db);
    EXPECT_FALSE(imp.abrir(duas, 1, QDate(2026, 12, 12)).recusada);
    ASSERT_EQ(imp.notas().size(), 2u);
    // Codes must already differ here, with nothing saved yet, so the second note can't be given
    // the number of the first.
    EXPECT_NE(imp.notas()[0].cabecalho.COD, imp.notas()[1].cabecalho.COD);
    EXPECT_NE(imp.notas()[0].uid, imp.notas()[1].uid);
    EXPECT_EQ(imp.notas()[1].cabecalho.DOCUMENTO, QStringLiteral("000000002"));
    // The supplier is not in TBFORN yet, so the second note has to share the code staged for the
    // first; otherwise the save would create the supplier twice.
    EXPECT_EQ(imp.notas()[0].fornecedor.COD, imp.notas()[1].fornecedor.COD);
    gravar(*db, imp);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM TBENTRADAS")), QStringLiteral("2"));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM TBFORN")), QStringLiteral("1"));

    // The file as it comes: its second note repeats the first.
    ImportacaoNFe repetida(*db);
    // Empties the stock so that the refusal below can only come from the repetition inside the
    // file.
    executar(QStringLiteral("DELETE FROM TBENTRADAS"));
    const auto r = repetida.abrir(arquivoTxt("Multinota.txt"), 1, QDate(2026, 12, 12));
    EXPECT_TRUE(r.recusada);
    // The note before the repeated one stays staged. recusada therefore doesn't imply an empty
    // list, and a caller has to look at both.
    EXPECT_EQ(repetida.notas().size(), 1u);
}
