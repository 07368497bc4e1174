/*
 * Loads notes through the component's `NotasFiscais` list and checks what comes out: XML or TXT
 * goes in as decoded text, raw bytes or a file path, and the tests read the parsed fields back by
 * index. A load can end in three ways: true with notes in the list, false when the input holds no
 * note, or an exception when the file can't be opened or a reader refuses the content.
 * `MotivoDaFalha()` keeps the reason for the last failure and is emptied by a good load. Tests
 * that reuse a component call `Clear()` before they count notes again. Expected values are written
 * out by hand, except where the same note in XML and in TXT is compared field by field.
 */
#include "ApoioNFe.h"

#include "nfe/regras/NFeComponente.h"
#include "nfe/regras/NFeRTXT.h"
#include "nfe/regras/TextoNFe.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace nfe;

namespace {

// Gives the message of the `ErroNFe` raised while loading a TXT file, or an empty string when the
// load returns. The load's own true or false is dropped, so an empty result means only that
// nothing was refused, not that a note was read. A fresh component per call keeps one file's notes
// and reason away from the next.
QString mensagemTxtArquivo(const QString &nome)
{
    TNFeComponente c;
    try {
        c.NotasFiscais.CarregarTXTDeArquivo(pastaNFeTxt() + u'/' + nome);
    } catch (const ErroNFe &e) {
        return e.mensagem();
    }
    return {};
}

} // namespace

TEST(NFeComponente, NotaNovaTemOsValoresDaConfiguracao)
{
    // The component's configuration is left untouched here, so the first note shows its defaults:
    // model 55, version 4.00 and the homologation environment.
    TNFeComponente c;
    NotaFiscal *n = c.NotasFiscais.Add();
    EXPECT_DOUBLE_EQ(n->NFe.infNFe.versao(), 4.00);
    EXPECT_EQ(n->NFe.Ide.mod, 55);
    EXPECT_EQ(n->NFe.Ide.tpNF, tnf1);
    EXPECT_EQ(n->NFe.Ide.indPag, ipg0);
    EXPECT_EQ(n->NFe.Ide.verProc, QStringLiteral("CorvantelNFe"));
    EXPECT_EQ(n->NFe.Ide.tpAmb, taHomologacao);
    EXPECT_EQ(n->NFe.Ide.tpEmis, teNormal);
    EXPECT_EQ(n->NFe.Emit.enderEmit.nro, QStringLiteral("SEM NUMERO"));
    EXPECT_EQ(n->NFe.Emit.enderEmit.cPais, 1058);
    EXPECT_EQ(n->NFe.Dest.enderDest.xPais, QStringLiteral("BRASIL"));
    // `Add()` takes model and version from the configuration at the moment of the call. After this
    // change on the same component the next note gets 65 and 3.10, where the first got 55 and
    // 4.00.
    c.Configuracoes.Geral.ModeloDF = moNFCe;
    c.Configuracoes.Geral.VersaoDF = ve310;
    NotaFiscal *m = c.NotasFiscais.Add();
    EXPECT_EQ(m->NFe.Ide.mod, 65);
    EXPECT_DOUBLE_EQ(m->NFe.infNFe.versao(), 3.10);
    EXPECT_EQ(c.NotasFiscais.Count(), 2);
    c.NotasFiscais.Clear();
    EXPECT_EQ(c.NotasFiscais.Count(), 0);
    // Asking an emptied list for index 0 raises an exception; a caller can't test the result for
    // null instead.
    EXPECT_THROW(c.NotasFiscais.GetItem(0), ENFeException);
}

TEST(NFeComponente, CortaUmaNotaPorDocumentoComOProprioProtocolo)
{
    // The four keys differ in their last digit, so each expected key tells where it came from: 850
    // is the Id of `a`, 851 the protocol of `a`, 859 the Id of `b` and 852 the protocol of `b`.
    const QString a = notaMinima(QStringLiteral("<emit><CNPJ>111</CNPJ></emit>")).replace(
        QStringLiteral("NFe35180834128745000152550010000476861118934859"), QStringLiteral("NFe35180834128745000152550010000476861118934850"));
    const QString b = notaMinima(QStringLiteral("<emit><CNPJ>222</CNPJ></emit>"));
    const QString protA = QStringLiteral("<protNFe><infProt><chNFe>35180834128745000152550010000476861118934851</chNFe></infProt></protNFe>");
    // This protocol writes its key with the `NFe` prefix, unlike `protA`. The expected key has no
    // prefix, so `ChaveDeAcesso` must give the bare digits whichever way the protocol wrote them.
    const QString protB = QStringLiteral("<protNFe><infProt><chNFe>NFe35180834128745000152550010000476861118934852</chNFe></infProt></protNFe>");
    // A protocol's key wins over the note's Id, but only within its own document. In the second
    // case the first note has no protocol and must keep 850; taking 852 would mean that the cut
    // ran on into the next `nfeProc`. The last case closes with `</x:NFe>`, which gives no note,
    // and its empty lists stand for a load that returns false.
    const struct {
        const char *nome;
        QString texto;
        QStringList cnpjs;
        QStringList chaves;
    } casos[] = {
        {"duas nfeProc", QStringLiteral("<nfeProc>%1%2</nfeProc>\n<nfeProc>%3%4</nfeProc>").arg(a, protA, b, protB),
         {"111", "222"}, {"35180834128745000152550010000476861118934851", "35180834128745000152550010000476861118934852"}},
        {"NFe sem protocolo e depois nfeProc", QStringLiteral("%1<nfeProc>%2%3</nfeProc>").arg(a, b, protB),
         {"111", "222"}, {"35180834128745000152550010000476861118934850", "35180834128745000152550010000476861118934852"}},
        {"duas procNFe", QStringLiteral("<procNFe>%1%2</procNFe><procNFe>%3%4</procNFe>").arg(a, protA, b, protB),
         {"111", "222"}, {"35180834128745000152550010000476861118934851", "35180834128745000152550010000476861118934852"}},
        {"duas NFe", a + b, {"111", "222"}, {"35180834128745000152550010000476861118934850", "35180834128745000152550010000476861118934859"}},
        {"fechamento com prefixo", QStringLiteral("<x:NFe><infNFe Id=\"NFe1\" versao=\"4.00\"></infNFe></x:NFe>"), {}, {}},
    };
    for (const auto &c : casos) {
        TNFeComponente comp;
        const bool lida = comp.NotasFiscais.CarregarDeTexto(c.texto);
        EXPECT_EQ(lida, !c.cnpjs.isEmpty()) << c.nome;
        // The count must match before the loop indexes `cnpjs` and `chaves`, which are as long as
        // the expected number of notes. A mismatch ends the whole test, later cases included.
        ASSERT_EQ(comp.NotasFiscais.Count(), c.cnpjs.size()) << c.nome;
        for (int i = 0; i < comp.NotasFiscais.Count(); ++i) {
            EXPECT_EQ(comp.NotasFiscais[i].NFe.Emit.CNPJCPF, c.cnpjs[i]) << c.nome;
            EXPECT_EQ(ChaveDeAcesso(comp.NotasFiscais[i].NFe), c.chaves[i]) << c.nome;
        }
    }
}

TEST(NFeComponente, FechamentoAntesDaAberturaNaoPrendeOCorte)
{
    TNFeComponente c;
    // The only `</NFe>` stands before the only `<NFe>`, which is itself left open. The cut must
    // still come to an end, and what follows the opening tag reaches the reader, which refuses it.
    EXPECT_THROW(c.NotasFiscais.CarregarDeTexto(QStringLiteral("</NFe><NFe><infNFe Id=\"NFe1\" versao=\"4.00\"></infNFe>")),
                 ErroNFe);
    // The note stays in the list although reading it raised. A refused TXT differs: it leaves no
    // note behind, as `CargaSemNotaDizPorQue` checks.
    EXPECT_EQ(c.NotasFiscais.Count(), 1);
    // Many documents in one file are cut in one pass.
    QString muitas;
    for (int i = 0; i < 500; ++i)
        muitas += notaMinima({});
    TNFeComponente m;
    ASSERT_TRUE(m.NotasFiscais.CarregarDeTexto(muitas));
    EXPECT_EQ(m.NotasFiscais.Count(), 500);
}

TEST(NFeComponente, CodificacaoPorBOMDeclaracaoOuConteudo)
{
    // The two bodies differ only in how the ã is written: bytes C3 A3 in UTF-8, the single byte E3
    // in Latin-1. E3 followed by the letter o is not valid UTF-8, and that lets the content
    // overrule a declaration that doesn't match it.
    const QByteArray corpo = "<NFe><infNFe Id=\"NFe1\" versao=\"4.00\"><emit><xNome>Jo\xC3\xA3o &amp; Cia</xNome></emit></infNFe></NFe>";
    const QByteArray latin = "<NFe><infNFe Id=\"NFe1\" versao=\"4.00\"><emit><xNome>Jo\xE3o &amp; Cia</xNome></emit></infNFe></NFe>";
    const QString esperado = QStringLiteral("João & Cia");
    // Each row must end in the same `esperado`. The second puts 80 filler characters in a comment
    // ahead of the declaration, so the declaration can't be assumed to open the text. The fifth
    // declares UTF-8 over Latin-1 bytes, and there the bytes decide. The last has neither
    // declaration nor valid UTF-8 and is read as Windows-1252.
    const struct {
        const char *nome;
        QByteArray bytes;
    } casos[] = {
        {"UTF-8 declarado", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + corpo},
        {"declaração depois de um comentário longo",
         "<!-- " + QByteArray(80, 'x') + " --><?xml version=\"1.0\" encoding=\"utf-8\"?>" + corpo},
        {"sem declaração, UTF-8 válido", corpo},
        {"BOM UTF-8", "\xEF\xBB\xBF" + corpo},
        {"UTF-8 declarado com bytes Latin-1", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + latin},
        {"ISO-8859-1 declarado", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" + latin},
        {"sem declaração, Windows-1252", latin},
    };
    for (const auto &c : casos) {
        TNFeComponente comp;
        // These are raw bytes, so the load has to choose the encoding itself. Most other tests
        // pass a `QString`, where that choice is already made.
        ASSERT_TRUE(comp.NotasFiscais.CarregarDeTexto(c.bytes)) << c.nome;
        EXPECT_EQ(comp.NotasFiscais[0].NFe.Emit.xNome, esperado) << c.nome;
    }
    // The euro sign exists in Windows-1252 and survives; the Chinese character has no place there
    // and becomes a question mark. Valid UTF-8 is thus still narrowed to what Windows-1252 can
    // hold.
    EXPECT_EQ(DecodificarXML(QByteArray("<a>\xE2\x82\xAC \xE4\xB8\xAD</a>")), QStringLiteral("<a>€ ?</a>"));
}

TEST(NFeComponente, TextoRecebidoEAssinado)
{
    TNFeComponente c;
    const QString assinada = QStringLiteral("<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infNFe Id=\"NFe1\" versao=\"4.00\">"
                                            "<ide><cUF>35</cUF></ide></infNFe><Signature></Signature></NFe>");
    // `mid(5)` drops the five characters of `<NFe>` from the helper's text and the literal before
    // it puts them back, so the helper must go on starting with exactly that tag. The result is
    // one signed and one unsigned note in a single text.
    ASSERT_TRUE(c.NotasFiscais.CarregarDeTexto(QStringLiteral("<?xml version=\"1.0\"?>") + assinada + QStringLiteral("<NFe>") +
                                               notaMinima({}).mid(5)));
    ASSERT_EQ(c.NotasFiscais.Count(), 2);
    const NotaFiscal &n = c.NotasFiscais[0];
    // The input's declaration names no encoding, yet the kept text opens with one that names
    // UTF-8. The header is therefore written by the load, not carried over from the input, while
    // the `xmlns` of the note follows it unchanged.
    EXPECT_TRUE(n.TextoRecebido.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?><NFe xmlns="));
    // For the note with a `<Signature>`, even an empty one, the signed text is the received text,
    // header included. The second note has no signed text at all, so an empty `TextoAssinado`
    // marks a note that came unsigned.
    EXPECT_EQ(n.TextoAssinado, n.TextoRecebido);
    EXPECT_EQ(n.NFe.Ide.cUF, 35);
    EXPECT_TRUE(c.NotasFiscais[1].TextoAssinado.isEmpty());
}

TEST(NFeComponente, ArquivoInexistenteLevantaENaoAcrescenta)
{
    TNFeComponente c;
    // A missing file is reported in two ways: the XML load raises, the TXT load returns false.
    // Text that holds no note also returns false without raising, so a caller of the XML load has
    // to handle both outcomes.
    EXPECT_THROW(c.NotasFiscais.CarregarDeArquivo(QStringLiteral("/nao/existe.xml")), ENFeException);
    EXPECT_EQ(c.NotasFiscais.Count(), 0);
    EXPECT_FALSE(c.NotasFiscais.CarregarTXTDeArquivo(QStringLiteral("/nao/existe.txt")));
    EXPECT_FALSE(c.NotasFiscais.CarregarDeTexto(QStringLiteral("<nada/>")));
}

TEST(NFeComponente, ArquivosXmlReaisPeloComponente)
{
    // Sorting by name keeps the order of the files, and so of the failures, the same from run to
    // run. The check below stops the test when the folder is empty, since the loop would otherwise
    // pass without reading anything.
    const QStringList arquivos = QDir(pastaNFeXml()).entryList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name);
    ASSERT_FALSE(arquivos.isEmpty());
    for (const QString &nome : arquivos) {
        // A new component per file lets the count below be exactly one, whatever the files before
        // it did.
        TNFeComponente c;
        const QString caminho = pastaNFeXml() + u'/' + nome;
        // The import tries TXT first.
        EXPECT_FALSE(c.NotasFiscais.CarregarTXTDeArquivo(caminho)) << nome.toStdString();
        // Runs on the component that has just turned the same file down as TXT. The count of one
        // that follows thus also shows that the failed TXT attempt left no note behind.
        ASSERT_NO_THROW(c.NotasFiscais.CarregarDeArquivo(caminho)) << nome.toStdString();
        ASSERT_EQ(c.NotasFiscais.Count(), 1) << nome.toStdString();
        const TNFe &n = c.NotasFiscais[0].NFe;
        EXPECT_EQ(c.NotasFiscais[0].ArquivoDeOrigem, caminho);
        EXPECT_GT(n.Det.Count(), 0) << nome.toStdString();
        // Every real file is named after its key.
        const QString chave = ChaveDeAcesso(n);
        // Files named in some other way skip the key check. The length is checked too because
        // `contains` is true for an empty string, so a note without a key would pass the first
        // check alone.
        if (nome.front().isDigit() || nome.startsWith(u"NFe")) {
            EXPECT_TRUE(nome.contains(chave)) << nome.toStdString();
            EXPECT_EQ(chave.size(), 44) << nome.toStdString();
        }
    }
    // One file is read again for a value with an accent, which shows that the decoding also holds
    // when the bytes come from disk.
    TNFeComponente c;
    c.NotasFiscais.CarregarDeArquivo(pastaNFeXml() + QStringLiteral("/26180875335849000115550010000016871192213331-nfe.xml"));
    EXPECT_EQ(c.NotasFiscais[0].NFe.Emit.xNome, QStringLiteral("Teste Produtos Médicos Ltda - ME"));
}

TEST(NFeComponente, TxtReaisLidos)
{
    TNFeComponente c;
    ASSERT_TRUE(c.NotasFiscais.CarregarTXTDeArquivo(pastaNFeTxt() + QStringLiteral("/nota_4.00_sebrae.txt")));
    ASSERT_EQ(c.NotasFiscais.Count(), 1);
    const TNFe &s = c.NotasFiscais[0].NFe;
    // The Id keeps its `NFe` prefix in the model; the key is the same text without those three
    // letters.
    EXPECT_EQ(s.infNFe.Id, QStringLiteral("NFe52180824915365000376550550000001221000001224"));
    EXPECT_EQ(ChaveDeAcesso(s), QStringLiteral("52180824915365000376550550000001221000001224"));
    EXPECT_EQ(s.Emit.CNPJCPF, QStringLiteral("24915365000376"));
    EXPECT_EQ(s.Emit.xNome, QStringLiteral("MYSTIC PERFUMARIA LTDA ME."));
    EXPECT_EQ(s.Dest.CNPJCPF, QStringLiteral("06147451002003"));
    EXPECT_EQ(s.Ide.nNF, 122);
    EXPECT_EQ(s.Ide.serie, 55);
    EXPECT_EQ(s.Ide.dEmi, dataHoraSemFuso(QDate(2018, 8, 10), QTime(11, 27)));
    ASSERT_EQ(s.Ide.NFref.Count(), 1);
    EXPECT_EQ(s.Ide.NFref[0].refNFe, QStringLiteral("52180706147451002003550010000580821325441420"));
    ASSERT_EQ(s.Det.Count(), 1);
    const auto &p = s.Det[0].Prod;
    EXPECT_EQ(p.cProd, QStringLiteral("71288"));
    EXPECT_EQ(p.cEAN, QString());
    EXPECT_EQ(p.xProd, QStringLiteral("MY LILY EAU DE PARFUM SPRAY 10ml"));
    EXPECT_EQ(p.NCM, QStringLiteral("33030020"));
    EXPECT_EQ(p.CFOP, QStringLiteral("5411"));
    EXPECT_EQ(p.CEST, QStringLiteral("2000800"));
    EXPECT_EQ(p.qCom, Decimal::deInteiro(1));
    EXPECT_DOUBLE_EQ(p.vUnCom, 18.08);
    // `deBruto` takes the amount in ten-thousandths: one unit at 18.08 gives 180800. In the same
    // way the ICMS below is 3.07 as 30700, and the PIS is 0.11 as 1100.
    EXPECT_EQ(p.vProd, Decimal::deBruto(180800));
    EXPECT_EQ(s.Det[0].Imposto.ICMS.CST, cst00);
    EXPECT_EQ(s.Det[0].Imposto.ICMS.vICMS, Decimal::deBruto(30700));
    EXPECT_EQ(s.Det[0].Imposto.IPI.CST, ipi53);
    EXPECT_EQ(s.Det[0].Imposto.PIS.vPIS, Decimal::deBruto(1100));
    EXPECT_EQ(s.Total.ICMSTot.vProd, Decimal::deBruto(180800));
    EXPECT_EQ(s.Total.ICMSTot.vNF, Decimal::deBruto(180800));
    ASSERT_EQ(s.pag.Count(), 1);
    EXPECT_EQ(s.pag[0].tPag, tpg90);
    // A new note's values stay where the file does not write them.
    EXPECT_EQ(s.Ide.tpAmb, taHomologacao);
    // This field is written in the file, so the file's text replaces the value that a new note
    // starts with.
    EXPECT_EQ(s.Ide.verProc, QStringLiteral("4.01_b018"));

    // Both files carry the same note, once in the first and twice in the second, so one set of
    // expectations serves them both.
    for (const char *nome : {"NFe.txt", "Multinota.txt"}) {
        TNFeComponente m;
        ASSERT_TRUE(m.NotasFiscais.CarregarTXTDeArquivo(pastaNFeTxt() + u'/' + QString::fromUtf8(nome))) << nome;
        // `nome` is a C string, and comparing it with a literal by `==` would compare addresses.
        // Wrapping it in `QByteArray` compares the text.
        const int esperadas = QByteArray(nome) == "Multinota.txt" ? 2 : 1;
        ASSERT_EQ(m.NotasFiscais.Count(), esperadas) << nome;
        for (int i = 0; i < esperadas; ++i) {
            const TNFe &n = m.NotasFiscais[i].NFe;
            EXPECT_DOUBLE_EQ(n.infNFe.versao(), 3.10);
            // In the file of two notes both have this same key, and both must be in the list: the
            // load itself drops no duplicates.
            EXPECT_EQ(ChaveDeAcesso(n), QStringLiteral("35151258716523000119550010000000011001800826"));
            EXPECT_EQ(n.Emit.CNPJCPF, QStringLiteral("58716523000119"));
            EXPECT_EQ(n.Emit.xNome, QStringLiteral("FIMATEC TEXTIL LTDA"));
            EXPECT_EQ(n.Emit.enderEmit.nro, QStringLiteral("897"));
            // One field holds either kind of taxpayer number: eleven digits here, fourteen for the
            // issuer above.
            EXPECT_EQ(n.Dest.CNPJCPF, QStringLiteral("02456422287"));
            EXPECT_EQ(n.Ide.dEmi, dataHoraSemFuso(QDate(2015, 12, 17), QTime(11, 39)));
            ASSERT_EQ(n.Det.Count(), 1) << nome; // one note per A record, never merged
            const auto &p = n.Det[0].Prod;
            EXPECT_EQ(p.cProd, QStringLiteral("1"));
            EXPECT_EQ(p.xProd, QStringLiteral("Produto 1"));
            EXPECT_EQ(p.NCM, QStringLiteral("39209910"));
            EXPECT_EQ(p.CFOP, QStringLiteral("6101"));
            EXPECT_EQ(p.qCom, Decimal::deInteiro(100));
            EXPECT_DOUBLE_EQ(p.vUnCom, 10.0);
            // The figures agree with each other: 100 units at 10.0 make 1000, which is also the
            // total of the products and of the note.
            EXPECT_EQ(p.vProd, Decimal::deInteiro(1000));
            EXPECT_EQ(n.Det[0].Imposto.ICMS.CST, cst00);
            EXPECT_EQ(n.Det[0].Imposto.IPI.CST, ipi52);
            EXPECT_EQ(n.Det[0].Imposto.ICMSUFDest.vICMSUFRemet, Decimal::deInteiro(60));
            EXPECT_EQ(n.Total.ICMSTot.vProd, Decimal::deInteiro(1000));
            EXPECT_EQ(n.Total.ICMSTot.vNF, Decimal::deInteiro(1000));
            EXPECT_EQ(n.Transp.modFrete, mf9);
            EXPECT_EQ(n.Transp.Transporta.xNome, QStringLiteral("retira"));
        }
    }
}

TEST(NFeComponente, TxtDaRevisaoPosteriorEMalformadoSaoRecusados)
{
    // Another program's dialect: B of the 2020 revision reads, but I carries fields between NCM
    // and CFOP that neither the layout's table nor today's has: caught by the fields' types.
    EXPECT_EQ(mensagemTxtArquivo(QStringLiteral("nfe_4.00_local_01.txt")), QStringLiteral("Erro ao ler o campo qCom. Conteúdo inválido = CX"));
    // The shifted fields leave the text of the unit where the quantity is read. `UN` is no number,
    // so the load stops there, and the message names both the field and the text found.
    EXPECT_EQ(mensagemTxtArquivo(QStringLiteral("nfe_4.00_local_v12_completa.txt")),
              QStringLiteral("Erro ao ler o campo qCom. Conteúdo inválido = UN"));
    EXPECT_EQ(mensagemTxtArquivo(QStringLiteral("nfe_errado.txt")), QStringLiteral("Erro ao ler o campo qCom. Conteúdo inválido = CX"));
}

TEST(NFeComponente, TxtUtf8ComAcentosESemChave)
{
    // The lines end in CR LF, where the other TXT texts in these tests use a bare LF, so both
    // endings must be read. The A record holds `NFe` with no digits after it, `H` opens item 1 and
    // `I` fills in its product. There is no BOM, so the accents depend on the bytes being
    // recognised as UTF-8.
    const QByteArray utf8 = "NOTAFISCAL|1\r\nA|4.00|NFe|\r\nC|Padaria S\xC3\xA3o Jo\xC3\xA3o|||||||\r\nH|1||\r\n"
                            "I|1||P\xC3\xA3o|||5102|||||||||||||||||\r\n";
    // Removes the folder and the file in it when the test ends, also when an `ASSERT` leaves
    // early.
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("nota.txt"));
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(utf8);
    // Closing flushes the bytes to disk; the component opens the file by its path and could
    // otherwise find it empty.
    f.close();
    TNFeComponente c;
    ASSERT_TRUE(c.NotasFiscais.CarregarTXTDeArquivo(arquivo));
    const TNFe &n = c.NotasFiscais[0].NFe;
    EXPECT_EQ(n.Emit.xNome, QStringLiteral("Padaria São João"));
    EXPECT_EQ(n.Det[0].Prod.xProd, QStringLiteral("Pão"));
    EXPECT_EQ(ChaveDeAcesso(n), QString()); // no key: the import skips its duplicate check
    // What the file does not write keeps a new note's values.
    EXPECT_EQ(n.Emit.enderEmit.nro, QStringLiteral("SEM NUMERO"));
    EXPECT_EQ(n.Emit.enderEmit.cPais, 1058);
    EXPECT_EQ(n.Ide.verProc, QStringLiteral("CorvantelNFe"));
    EXPECT_EQ(n.Ide.mod, 55);
    EXPECT_EQ(n.Ide.tpAmb, taHomologacao);
    EXPECT_EQ(n.Ide.indPag, ipg0);
    // A BOM, else valid UTF-8, else Windows-1252 byte for byte.
    EXPECT_EQ(TNFeRTXT::DecodificarBytes(QByteArray("P\xE3o")), QStringLiteral("Pão"));
    // The three bytes of the BOM choose the encoding and don't show up in the text.
    EXPECT_EQ(TNFeRTXT::DecodificarBytes(QByteArray("\xEF\xBB\xBFP\xC3\xA3o")), QStringLiteral("Pão"));
    // Alone, these bytes are not valid UTF-8. Windows-1252 has the euro sign at 80 and the curly
    // quotes at 93 and 94, where ISO-8859-1 has only control codes, so the two encodings can't be
    // swapped here.
    EXPECT_EQ(TNFeRTXT::DecodificarBytes(QByteArray("\x80 \x93x\x94")), QStringLiteral("€ “x”"));
}

// The same note written in XML and in TXT reads alike, field by field, on what both carry.
TEST(NFeComponente, XmlETxtConcordam)
{
    // The escapes in `natOp` and `infCpl` are also written in the TXT below, so both readers have
    // to decode them. A field added to one text needs its counterpart in the other, or the
    // comparison breaks.
    const QString xml = QStringLiteral(
        "<NFe><infNFe versao=\"4.00\" Id=\"NFe35190111222333000181550010000001231000001234\">"
        "<ide><cUF>35</cUF><cNF>00000123</cNF><natOp>Venda &amp; troca</natOp><mod>55</mod><serie>1</serie><nNF>123</nNF>"
        "<dhEmi>2019-01-02T10:20:30-02:00</dhEmi><tpNF>1</tpNF><idDest>1</idDest><cMunFG>3550308</cMunFG><tpImp>1</tpImp>"
        "<tpEmis>1</tpEmis><cDV>4</cDV><tpAmb>1</tpAmb><finNFe>1</finNFe><indFinal>0</indFinal><indPres>1</indPres>"
        "<procEmi>0</procEmi><verProc>1.0</verProc></ide>"
        "<emit><CNPJ>11222333000181</CNPJ><xNome>Fornecedor São Jorge</xNome><enderEmit><xLgr>Rua A</xLgr><nro>10</nro>"
        "<cMun>3550308</cMun><xMun>São Paulo</xMun><UF>SP</UF><CEP>01001000</CEP></enderEmit><IE>123</IE><CRT>3</CRT></emit>"
        "<dest><CNPJ>44555666000199</CNPJ><xNome>Loja</xNome><indIEDest>1</indIEDest><IE>456</IE></dest>"
        "<det nItem=\"1\"><prod><cProd>P1</cProd><cEAN>7891234567895</cEAN><xProd>Café 500g</xProd><NCM>09012100</NCM>"
        "<CEST>1709600</CEST><indEscala>S</indEscala><CFOP>5102</CFOP><uCom>PCT</uCom><qCom>12.0000</qCom>"
        "<vUnCom>15.9900000000</vUnCom><vProd>191.88</vProd><cEANTrib>7891234567895</cEANTrib><uTrib>PCT</uTrib>"
        "<qTrib>12.0000</qTrib><vUnTrib>15.9900000000</vUnTrib><indTot>1</indTot></prod>"
        "<imposto><ICMS><ICMS00><orig>0</orig><CST>00</CST><modBC>3</modBC><vBC>191.88</vBC><pICMS>18.00</pICMS>"
        "<vICMS>34.54</vICMS></ICMS00></ICMS><PIS><PISAliq><CST>01</CST><vBC>191.88</vBC><pPIS>1.65</pPIS><vPIS>3.17</vPIS>"
        "</PISAliq></PIS><COFINS><COFINSAliq><CST>01</CST><vBC>191.88</vBC><pCOFINS>7.60</pCOFINS><vCOFINS>14.58</vCOFINS>"
        "</COFINSAliq></COFINS></imposto></det>"
        "<total><ICMSTot><vBC>191.88</vBC><vICMS>34.54</vICMS><vProd>191.88</vProd><vPIS>3.17</vPIS><vCOFINS>14.58</vCOFINS>"
        "<vNF>191.88</vNF></ICMSTot></total><transp><modFrete>1</modFrete></transp>"
        "<cobr><dup><nDup>001</nDup><dVenc>2019-02-01</dVenc><vDup>191.88</vDup></dup></cobr>"
        "<infAdic><infCpl>Obs &lt;1&gt;</infCpl></infAdic></infNFe></NFe>");
    // Fields go by position, so an empty place between bars must stay even when there is no value.
    // What the XML nests comes here as records in order: `H` gives the item number that the XML
    // has in `nItem`, `I05c` brings the CEST apart from the product's `I`, and `M`, `N`, `Q` and
    // `S` precede the records with their figures.
    const QString txt = QStringLiteral(
        "NOTAFISCAL|1\n"
        "A|4.00|NFe35190111222333000181550010000001231000001234|\n"
        "B|35|00000123|Venda &amp; troca|55|1|123|2019-01-02T10:20:30-02:00||1|1|3550308|1|1|4|1|1|0|1|0|1.0|||\n"
        "C|Fornecedor São Jorge||123||||3|\nC02|11222333000181|\n"
        "C05|Rua A|10|||3550308|São Paulo|SP|01001000||||\n"
        "E|Loja|1|456||||\nE02|44555666000199|\n"
        "H|1||\n"
        "I|P1|7891234567895|Café 500g|09012100||5102|PCT|12.0000|15.9900000000|191.88|7891234567895|PCT|12.0000|"
        "15.9900000000|||||1||||S|||\n"
        "I05c|1709600|\nM||\nN|\nN02|0|00|3|191.88|18.00|34.54|||\nQ|\nQ02|01|191.88|1.65|3.17|\nS|\n"
        "S02|01|191.88|7.60|14.58|\nW|\n"
        "W02|191.88|34.54|||||||191.88|||||||3.17|14.58||191.88||\n"
        "X|1|\nY|\nY07|001|2019-02-01|191.88|\nZ||Obs &lt;1&gt;|\n");
    // One component for each form, so that each note is at index 0 of its own list.
    TNFeComponente cx, ct;
    ASSERT_TRUE(cx.NotasFiscais.CarregarDeTexto(xml));
    ASSERT_TRUE(ct.NotasFiscais.CarregarTXTDeTexto(txt));
    const TNFe &x = cx.NotasFiscais[0].NFe;
    const TNFe &t = ct.NotasFiscais[0].NFe;
    // Neither text has a protocol, so both keys come from the note's Id.
    EXPECT_EQ(ChaveDeAcesso(x), ChaveDeAcesso(t));
    EXPECT_DOUBLE_EQ(x.infNFe.versao(), t.infNFe.versao());
    EXPECT_EQ(x.Ide.cUF, t.Ide.cUF);
    EXPECT_EQ(x.Ide.cNF, t.Ide.cNF);
    EXPECT_EQ(x.Ide.natOp, t.Ide.natOp);
    EXPECT_EQ(x.Ide.mod, t.Ide.mod);
    EXPECT_EQ(x.Ide.serie, t.Ide.serie);
    EXPECT_EQ(x.Ide.nNF, t.Ide.nNF);
    EXPECT_EQ(x.Ide.dEmi, t.Ide.dEmi);
    EXPECT_EQ(x.Ide.tpNF, t.Ide.tpNF);
    EXPECT_EQ(x.Ide.idDest, t.Ide.idDest);
    EXPECT_EQ(x.Ide.cMunFG, t.Ide.cMunFG);
    EXPECT_EQ(x.Ide.cDV, t.Ide.cDV);
    EXPECT_EQ(x.Ide.indPres, t.Ide.indPres);
    EXPECT_EQ(x.Emit.CNPJCPF, t.Emit.CNPJCPF);
    EXPECT_EQ(x.Emit.xNome, t.Emit.xNome);
    EXPECT_EQ(x.Emit.IE, t.Emit.IE);
    EXPECT_EQ(x.Emit.CRT, t.Emit.CRT);
    EXPECT_EQ(x.Emit.enderEmit.xLgr, t.Emit.enderEmit.xLgr);
    EXPECT_EQ(x.Emit.enderEmit.nro, t.Emit.enderEmit.nro);
    EXPECT_EQ(x.Emit.enderEmit.xMun, t.Emit.enderEmit.xMun);
    EXPECT_EQ(x.Emit.enderEmit.CEP, t.Emit.enderEmit.CEP);
    // The XML leaves out the country and the TXT has only empty places after the CEP. Agreement
    // here means that an empty TXT field leaves a new note's value alone, just as an absent
    // element does.
    EXPECT_EQ(x.Emit.enderEmit.cPais, t.Emit.enderEmit.cPais);
    EXPECT_EQ(x.Emit.enderEmit.xPais, t.Emit.enderEmit.xPais);
    EXPECT_EQ(x.Dest.CNPJCPF, t.Dest.CNPJCPF);
    EXPECT_EQ(x.Dest.indIEDest, t.Dest.indIEDest);
    // Both counts are checked before index 0 is used, as an item missing on one side would make
    // the access fail instead of giving a readable result.
    ASSERT_EQ(x.Det.Count(), 1);
    ASSERT_EQ(t.Det.Count(), 1);
    const auto &px = x.Det[0].Prod, &pt = t.Det[0].Prod;
    EXPECT_EQ(px.nItem, pt.nItem);
    EXPECT_EQ(px.cProd, pt.cProd);
    EXPECT_EQ(px.cEAN, pt.cEAN);
    EXPECT_EQ(px.xProd, pt.xProd);
    EXPECT_EQ(px.NCM, pt.NCM);
    EXPECT_EQ(px.CEST, pt.CEST);
    EXPECT_EQ(px.indEscala, pt.indEscala);
    EXPECT_EQ(px.CFOP, pt.CFOP);
    EXPECT_EQ(px.uCom, pt.uCom);
    EXPECT_EQ(px.qCom, pt.qCom);
    // The unit price is a double and is compared with a tolerance; quantities and amounts are
    // `Decimal` and must match exactly.
    EXPECT_DOUBLE_EQ(px.vUnCom, pt.vUnCom);
    EXPECT_EQ(px.vProd, pt.vProd);
    EXPECT_EQ(px.qTrib, pt.qTrib);
    EXPECT_EQ(px.indTot, pt.indTot);
    const auto &ix = x.Det[0].Imposto, &it = t.Det[0].Imposto;
    EXPECT_EQ(ix.ICMS.orig, it.ICMS.orig);
    EXPECT_EQ(ix.ICMS.CST, it.ICMS.CST);
    // Neither text writes this field, so the comparison is between the values that both readers
    // left in place.
    EXPECT_EQ(ix.ICMS.CSOSN, it.ICMS.CSOSN);
    EXPECT_EQ(ix.ICMS.modBC, it.ICMS.modBC);
    EXPECT_EQ(ix.ICMS.vBC, it.ICMS.vBC);
    EXPECT_EQ(ix.ICMS.pICMS, it.ICMS.pICMS);
    EXPECT_EQ(ix.ICMS.vICMS, it.ICMS.vICMS);
    EXPECT_EQ(ix.PIS.CST, it.PIS.CST);
    EXPECT_EQ(ix.PIS.vPIS, it.PIS.vPIS);
    EXPECT_EQ(ix.COFINS.CST, it.COFINS.CST);
    EXPECT_EQ(ix.COFINS.vCOFINS, it.COFINS.vCOFINS);
    EXPECT_EQ(x.Total.ICMSTot.vBC, t.Total.ICMSTot.vBC);
    EXPECT_EQ(x.Total.ICMSTot.vICMS, t.Total.ICMSTot.vICMS);
    EXPECT_EQ(x.Total.ICMSTot.vProd, t.Total.ICMSTot.vProd);
    EXPECT_EQ(x.Total.ICMSTot.vPIS, t.Total.ICMSTot.vPIS);
    EXPECT_EQ(x.Total.ICMSTot.vCOFINS, t.Total.ICMSTot.vCOFINS);
    EXPECT_EQ(x.Total.ICMSTot.vNF, t.Total.ICMSTot.vNF);
    EXPECT_EQ(x.Transp.modFrete, t.Transp.modFrete);
    ASSERT_EQ(x.Cobr.Dup.Count(), 1);
    ASSERT_EQ(t.Cobr.Dup.Count(), 1);
    EXPECT_EQ(x.Cobr.Dup[0].nDup, t.Cobr.Dup[0].nDup);
    EXPECT_EQ(x.Cobr.Dup[0].dVenc, t.Cobr.Dup[0].dVenc);
    EXPECT_EQ(x.Cobr.Dup[0].vDup, t.Cobr.Dup[0].vDup);
    EXPECT_EQ(x.InfAdic.infCpl, t.InfAdic.infCpl);
    // The line above would also pass if both readers left the escapes as they were. This one fixes
    // the decoded text itself.
    EXPECT_EQ(x.InfAdic.infCpl, QStringLiteral("Obs <1>"));
}

// The mends of value decoding, through the component as the import loads a file: values are
// decoded once by the reader, so escaped markup in free text never cuts the items short.
TEST(NFeComponente, ValoresDecodificadosUmaVezPeloLeitor)
{
    // Mixes hexadecimal, decimal and named character references with a raw UTF-8 letter, and
    // writes the second `nItem` in single quotes. The escaped `<total>` in the first item stands
    // before the second item and before the real total, where decoding the whole text up front
    // would turn it into a tag.
    const QByteArray xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
        "<nfeProc xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\">"
        "<infNFe versao=\"4.00\" Id=\"NFe35180834128745000152550010000476861118934859\">"
        "<emit><CNPJ>11222333000181</CNPJ><xNome>Caf&#x00E9; S&atilde;o Jo&#227;o &amp;amp; Cia</xNome></emit>"
        "<det nItem=\"1\"><prod><cProd>A</cProd><qCom>1.0000</qCom></prod><infAdProd>ver &lt;total&gt;</infAdProd></det>"
        "<det nItem='2'><prod><cProd>B</cProd><qCom>2.0000</qCom></prod></det>"
        "<total><ICMSTot><vProd>3.00</vProd><vNF>3.00</vNF></ICMSTot></total>"
        "<infAdic><infCpl>&lt;total&gt;9,99&lt;/total&gt; d&apos;\xC3\xA1gua</infCpl></infAdic></infNFe></NFe>"
        "<protNFe><infProt><chNFe>35180834128745000152550010000476861118934859</chNFe></infProt></protNFe></nfeProc>";
    TNFeComponente c;
    ASSERT_TRUE(c.NotasFiscais.CarregarDeTexto(xml));
    ASSERT_EQ(c.NotasFiscais.Count(), 1);
    const TNFe &n = c.NotasFiscais[0].NFe;
    // `&amp;amp;` loses one level and becomes `&amp;`. A second decoding would leave a bare `&`
    // here.
    EXPECT_EQ(n.Emit.xNome, QStringLiteral("Café São João &amp; Cia"));
    // Two items show that the `<total>` in the first item's free text was not taken for the end of
    // the item list.
    ASSERT_EQ(n.Det.Count(), 2);
    EXPECT_EQ(n.Det[0].infAdProd, QStringLiteral("ver <total>"));
    EXPECT_EQ(n.Det[1].Prod.cProd, QStringLiteral("B"));
    EXPECT_EQ(n.Det[1].Prod.qCom, Decimal::deInteiro(2));
    // The value comes from the real total, 3.00, and not from the 9,99 that `infCpl` quotes
    // between escaped tags.
    EXPECT_EQ(n.Total.ICMSTot.vNF, Decimal::deInteiro(3));
    EXPECT_EQ(n.InfAdic.infCpl, QStringLiteral("<total>9,99</total> d'água"));
    EXPECT_EQ(ChaveDeAcesso(n), QStringLiteral("35180834128745000152550010000476861118934859"));
}

// A load that gives no note keeps why, for the import windows to show.
TEST(NFeComponente, CargaSemNotaDizPorQue)
{
    // The same component serves the whole test on purpose: each load has to replace or empty the
    // reason left by the one before.
    TNFeComponente c;
    const QString inteira = notaMinima(QStringLiteral("<emit><CNPJ>111</CNPJ></emit>"));
    // A note cut in half, an event that mentions a note's key without containing the note, and no
    // text at all. The three return false without raising and give the same reason.
    const struct {
        const char *caso;
        QString texto;
    } semNota[] = {
        {"XML truncado", inteira.left(inteira.size() / 2)},
        {"evento", QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><procEventoNFe versao=\"1.00\"><evento><infEvento>"
                                  "<chNFe>35180834128745000152550010000476861118934859</chNFe><tpEvento>210200</tpEvento>"
                                  "</infEvento></evento></procEventoNFe>")},
        {"vazio", QString()},
    };
    for (const auto &s : semNota) {
        c.NotasFiscais.Clear();
        EXPECT_FALSE(c.NotasFiscais.CarregarDeTexto(s.texto)) << s.caso;
        EXPECT_EQ(c.NotasFiscais.MotivoDaFalha(), QStringLiteral("Arquivo NFe Inválido")) << s.caso;
    }
    ASSERT_TRUE(c.NotasFiscais.CarregarDeTexto(inteira));
    // The loop above left a reason behind; a load that succeeds must empty it, or a window would
    // show an old failure.
    EXPECT_TRUE(c.NotasFiscais.MotivoDaFalha().isEmpty());

    // The XML reader's refusal: raised as before, and kept.
    c.NotasFiscais.Clear();
    // Here a whole `<NFe>` is found, so the load gets as far as the reader, and the missing `Id`
    // raises instead of returning false. The kept reason is the text that names the attribute.
    EXPECT_THROW(c.NotasFiscais.CarregarDeTexto(QStringLiteral("<NFe><infNFe versao=\"4.00\"></infNFe></NFe>")), ErroNFe);
    EXPECT_EQ(c.NotasFiscais.MotivoDaFalha(), QStringLiteral("Não encontrei o atributo: Id"));

    // A refused TXT keeps no note of it, and its reason.
    c.NotasFiscais.Clear();
    EXPECT_THROW(c.NotasFiscais.CarregarTXTDeTexto(QStringLiteral("NOTAFISCAL|1\nA|5.00|NFe1|\n")), ErroNFe);
    EXPECT_EQ(c.NotasFiscais.Count(), 0);
    EXPECT_EQ(c.NotasFiscais.MotivoDaFalha(), QStringLiteral("Versão do leiaute TXT não suportada: 5.00"));
    // The same rule through a file: the reason kept is the message that the exception carries for
    // this file in the test of refused TXT files.
    EXPECT_THROW(c.NotasFiscais.CarregarTXTDeArquivo(pastaNFeTxt() + QStringLiteral("/nfe_errado.txt")), ErroNFe);
    EXPECT_EQ(c.NotasFiscais.Count(), 0);
    EXPECT_EQ(c.NotasFiscais.MotivoDaFalha(), QStringLiteral("Erro ao ler o campo qCom. Conteúdo inválido = CX"));
    // In a file of two notes, the first stays when the second is refused.
    const QString duas = QStringLiteral("NOTAFISCAL|2\nA|4.00|NFe35180834128745000152550010000476861118934859|\nH|1||\n"
                                        "A|4.00|NFe35180834128745000152550010000476871118934850|\nH|1||\nI|1||x|||51|\n");
    // In the second note the `I` record has `51` in the place of the CFOP, two digits instead of
    // four. The first note was already complete by then, so it stays although the call raises:
    // after an exception a caller may still find notes in the list.
    EXPECT_THROW(c.NotasFiscais.CarregarTXTDeTexto(duas), ErroNFe);
    ASSERT_EQ(c.NotasFiscais.Count(), 1);
    EXPECT_EQ(c.NotasFiscais[0].NFe.infNFe.Id, QStringLiteral("NFe35180834128745000152550010000476861118934859"));
    // The item number in the message is the one given by the `H` record, and the offending text is
    // quoted.
    EXPECT_EQ(c.NotasFiscais.MotivoDaFalha(), QStringLiteral("O CFOP do item 1 no registro I não tem quatro dígitos: \"51\""));

    // Not a TXT note: false, and the XML load that follows gives the reason the window shows.
    c.NotasFiscais.Clear();
    // Leads out of the XML folder to a name that doesn't exist, so the load below fails on opening
    // the file, before there is any content to judge.
    const QString evento = pastaNFeXml() + QStringLiteral("/../nao-existe.xml");
    EXPECT_FALSE(c.NotasFiscais.CarregarTXTDeTexto(QStringLiteral("<procEventoNFe/>")));
    EXPECT_EQ(c.NotasFiscais.MotivoDaFalha(), QStringLiteral("Arquivo NFe Inválido"));
    EXPECT_THROW(c.NotasFiscais.CarregarDeArquivo(evento), ENFeException);
    // The failure to open replaces the reason left by the TXT attempt. Only its start is compared.
    EXPECT_TRUE(c.NotasFiscais.MotivoDaFalha().startsWith(QStringLiteral("Não consegui abrir o arquivo ")));
    ASSERT_TRUE(c.NotasFiscais.CarregarTXTDeArquivo(pastaNFeTxt() + QStringLiteral("/NFe.txt")));
    EXPECT_TRUE(c.NotasFiscais.MotivoDaFalha().isEmpty());
}
