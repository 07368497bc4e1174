/*
 * Exercises the data module and its helpers: the parsing of Config.dat, the connections opened
 * from it, the code counters, the receipt archive and the option row of a cash box. The ConfigDat
 * tests need no database; the others use a fixture that writes Config.dat first, because the
 * TdmDados constructor reads it and connects at once. A test therefore makes its changes to the
 * configuration or the arguments before it builds the module. Results are checked by what a call
 * returns and, where something is stored, by reading it back.
 */
#include "regras/ContadoresTeste.h"

#include "platform/Ambiente.h"
#include "shell/regras/CriarBanco.h"
#include "shell/untConfig.h"
#include "shell/untDados.h"

#include <QFile>
#include <QTemporaryDir>

#include <thread>

// ------------------------------------------------------------------ Config.dat

TEST(ConfigDat, LinhaEmCampos)
{
    // One input line and the four fields expected from it; nome is printed when a check fails, to
    // tell the rows apart.
    struct Caso {
        const char *nome;
        QString linha;
        RegistroConfig esperado;
    };
    // Longer than a path field may be, so the cut shows: 120 characters come back as 100,
    // 123456789 as 12345678 and NN as N.
    const QString longo = QString(120, u'x');
    // Quotes protect a semicolon inside a field and are themselves removed. Blanks before a field
    // are dropped but those after it stay, so " 002 " gives "002 ". Fields the line does not have
    // come back empty, without an error.
    const Caso casos[] = {
        {"simples", QStringLiteral("srv:/dados/BD.FDB;001;srv:/dados/AUX.FDB;S"),
         {QStringLiteral("srv:/dados/BD.FDB"), QStringLiteral("001"), QStringLiteral("srv:/dados/AUX.FDB"), QStringLiteral("S")}},
        {"aspas com ponto e vírgula", QStringLiteral("\"C:\\Loja;2\\BD.FDB\";001"),
         {QStringLiteral("C:\\Loja;2\\BD.FDB"), QStringLiteral("001"), {}, {}}},
        {"brancos antes do campo", QStringLiteral("  \t/bd.fdb; 002 ;  /aux.fdb"),
         {QStringLiteral("/bd.fdb"), QStringLiteral("002 "), QStringLiteral("/aux.fdb"), {}}},
        {"campos faltando", QStringLiteral("/bd.fdb"), {QStringLiteral("/bd.fdb"), {}, {}, {}}},
        {"larguras cortadas", longo + QStringLiteral(";123456789;") + longo + QStringLiteral(";NN"),
         {longo.left(100), QStringLiteral("12345678"), longo.left(100), QStringLiteral("N")}},
        {"vazia", QString(), {}},
    };
    for (const Caso &c : casos) {
        const RegistroConfig r = analisarLinhaConfig(c.linha);
        EXPECT_EQ(r.CAMINHO, c.esperado.CAMINHO) << c.nome;
        EXPECT_EQ(r.CAIXA, c.esperado.CAIXA) << c.nome;
        EXPECT_EQ(r.CAMINHOIMG, c.esperado.CAMINHOIMG) << c.nome;
        EXPECT_EQ(r.ATUALIZA, c.esperado.ATUALIZA) << c.nome;
    }
}

TEST(ConfigDat, SoAPrimeiraLinhaEArquivoAusenteCriadoVazio)
{
    QTemporaryDir dir;
    const QString arq = dir.filePath(QStringLiteral("Config.dat"));
    // The read itself creates the missing file, which is why its existence is checked after the
    // call; the record that comes back has an empty path.
    const RegistroConfig vazio = lerArquivoConfig(arq);
    EXPECT_TRUE(vazio.CAMINHO.isEmpty());
    EXPECT_TRUE(QFile::exists(arq));
    QFile f(arq);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Two complete lines ending in CR LF: the path and the box must come from the first, and
    // nothing from /outro.fdb may show.
    f.write("/a.fdb;001;/b.fdb;N\r\n/outro.fdb;999\r\n");
    f.close();
    EXPECT_EQ(lerArquivoConfig(arq).CAMINHO, QStringLiteral("/a.fdb"));
    EXPECT_EQ(lerArquivoConfig(arq).CAIXA, QStringLiteral("001"));
}

// ------------------------------------------------------------------ data module

class ModuloDadosTeste : public Contadores {
protected:
    void SetUp() override
    {
        // The base setup runs first, and Config.dat must be there before a test body builds
        // TdmDados.
        Contadores::SetUp();
        escreverConfig();
    }
    void TearDown() override
    {
        delete dmDados;
        dmDados = nullptr;
        Contadores::TearDown();
    }
};

TEST_F(ModuloDadosTeste, ConectaPrincipalEAuxiliarPeloConfig)
{
    dmDados = new TdmDados;
    EXPECT_TRUE(dmDados->BDCorvantel.conectada());
    EXPECT_TRUE(dmDados->BDax.conectada());
    EXPECT_EQ(dmDados->caixa(), QStringLiteral("001"));
    EXPECT_FALSE(dmDados->BDServidor.conectada()); // only on first use
}

TEST_F(ModuloDadosTeste, GerarCodigoLarguraChaveMinusculaEVazio)
{
    dmDados = new TdmDados;
    // antes is the counter's value before the draw, with NULL for an empty one. pedido is the key
    // as the caller spells it, which may differ in case from the stored chave, and depois is the
    // stored value, without zeros in front.
    struct Caso { const char *chave; const char *antes; int largura; const char *pedido; const char *resultado; const char *depois; };
    // A draw adds one and fills with zeros up to the width: 41 becomes 42 and is returned as
    // 00000042. The width is a minimum, so 999999 at width 6 returns seven digits. A counter at 0
    // and an empty one both store 1, but at width 2 the first returns 01 and the second 001.
    const Caso casos[] = {
        {"CLIENTES", "41", 8, "CLIENTES", "00000042", "42"},
        {"ENTRADA", "999999", 6, "ENTRADA", "1000000", "1000000"}, // never cut
        {"PRODUTOS", "7", 8, "produtos", "00000008", "8"},
        {"GRUPOS", "NULL", 8, "GRUPOS", "00000001", "1"},
        {"CONTASR", "15", 6, "ContasR", "000016", "16"},
        {"TROCAS", "NULL", 2, "TROCAS", "001", "1"}, // an empty counter starts as "001", never cut
        {"PEDIDO", "0", 2, "PEDIDO", "01", "1"},
    };
    for (const Caso &c : casos) {
        definirCodigo(QString::fromLatin1(c.chave), QString::fromLatin1(c.antes));
        // The returned text and the stored number are checked separately, because the zeros belong
        // to the text alone.
        EXPECT_EQ(dmDados->GerarCodigo(QString::fromLatin1(c.pedido), c.largura), QString::fromLatin1(c.resultado)) << c.chave;
        EXPECT_EQ(codigoGuardado(QString::fromLatin1(c.chave)), QString::fromLatin1(c.depois)) << c.chave;
    }
}

TEST_F(ModuloDadosTeste, ChaveSemLinhaGanhaSuaLinha)
{
    dmDados = new TdmDados;
    // No counter was set for this key, so the first draw has to insert its row. The second draw,
    // spelled in upper case, must find that same row and go on to 2 instead of starting another at
    // 1.
    EXPECT_EQ(dmDados->GerarCodigo(QStringLiteral("novachave"), 8), QStringLiteral("00000001"));
    EXPECT_EQ(dmDados->GerarCodigo(QStringLiteral("NOVACHAVE"), 8), QStringLiteral("00000002"));
    EXPECT_EQ(codigoGuardado(QStringLiteral("NOVACHAVE")), QStringLiteral("2"));
}

// A note's items draw their numbers at once: consecutive, one commit, the counter moved by n.
TEST_F(ModuloDadosTeste, GerarCodigosDrawsConsecutiveNumbersAtOnce)
{
    dmDados = new TdmDados;
    definirCodigo(QStringLiteral("IMPORTARXML"), QStringLiteral("98"));
    // From 98, three numbers at width 8 are 99, 100 and 101. The counter is left at the last one
    // drawn, so the single draw that follows gives 102.
    EXPECT_EQ(gerarCodigos(dmDados->BDCorvantel, QStringLiteral("importarxml"), 3, 8),
              (QStringList{"00000099", "00000100", "00000101"}));
    EXPECT_EQ(codigoGuardado(QStringLiteral("IMPORTARXML")), QStringLiteral("101"));
    EXPECT_EQ(dmDados->GerarCodigo(QStringLiteral("IMPORTARXML"), 8), QStringLiteral("00000102"));
    // A counter without a row, and the old "001" of a counter's first number.
    EXPECT_EQ(gerarCodigos(dmDados->BDCorvantel, QStringLiteral("NOVACHAVE"), 2, 2), (QStringList{"001", "02"}));
    // The three digits belong to the first number alone: the second is back to width 2, and the
    // counter holds 2 after both.
    EXPECT_EQ(codigoGuardado(QStringLiteral("NOVACHAVE")), QStringLiteral("2"));
}

// Codes written from another source move the counter up to them, never down; a missing counter
// gets its row, and the next number drawn follows the highest code written.
TEST_F(ModuloDadosTeste, ElevarContadorSobeNuncaDesce)
{
    dmDados = new TdmDados;
    definirCodigo(QStringLiteral("CLIENTES"), QStringLiteral("41"));
    // The return value is the counter after the call: 5000 raises 41 to 5000, while 120 is lower
    // and leaves 5000. The next draw is therefore 5001.
    EXPECT_EQ(elevarContador(dmDados->BDCorvantel, QStringLiteral("Clientes"), 5000), 5000);
    EXPECT_EQ(elevarContador(dmDados->BDCorvantel, QStringLiteral("CLIENTES"), 120), 5000);
    EXPECT_EQ(dmDados->GerarCodigo(QStringLiteral("Clientes"), 8), QStringLiteral("00005001"));
    definirCodigo(QStringLiteral("GRUPOS"), QStringLiteral("NULL"));
    // An empty counter takes the value given, here 3.
    EXPECT_EQ(elevarContador(dmDados->BDCorvantel, QStringLiteral("GRUPOS"), 3), 3);
    // The key has no row yet; the one made for it is found under the upper case spelling.
    EXPECT_EQ(elevarContador(dmDados->BDCorvantel, QStringLiteral("semlinha"), 17), 17);
    EXPECT_EQ(codigoGuardado(QStringLiteral("SEMLINHA")), QStringLiteral("17"));
    EXPECT_EQ(dmDados->GerarCodigo(QStringLiteral("SEMLINHA"), 8), QStringLiteral("00000018"));
}

TEST_F(ModuloDadosTeste, ContadorBloqueadoEsperaEDepoisSegue)
{
    dmDados = new TdmDados;
    auto outra = novaConexao();
    // Another connection updates the same counter row on a thread of its own and keeps it locked
    // for about 300 ms. GerarCodigo has to wait for the lock to go instead of failing.
    std::thread segura = segurarLinhas(*outra, QStringLiteral("UPDATE TBCODIGOS2 SET COD = COD + 1 WHERE TABELA = 'CAIXA'"),
                                       std::chrono::milliseconds(300));
    const QString n = dmDados->GerarCodigo(QStringLiteral("CAIXA"), 8);
    // The thread works on `outra`, so it must end before that connection is destroyed. A
    // std::thread destroyed while still joinable would also end the whole test program.
    segura.join();
    EXPECT_EQ(n, QStringLiteral("00000002"));
}

TEST_F(ModuloDadosTeste, GravarReciboArquivaOPdf)
{
    dmDados = new TdmDados;
    // 100000 bytes that are not text, between a PDF header and its end mark: the content must come
    // back byte for byte, neither cut nor converted.
    const QByteArray pdf = QByteArray("%PDF-1.4\n") + QByteArray(100000, '\x07') + QByteArray("\n%%EOF");
    const QString arquivo = pasta.filePath(QStringLiteral("recibo.pdf"));
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(pdf);
    f.close();
    // GravarRecibo is given no date; the one it stores comes from this clock, so the clock is
    // fixed before the call.
    Ambiente::definirAgora(QDateTime(QDate(2026, 12, 12), QTime(10, 0)));
    ASSERT_TRUE(dmDados->GravarRecibo(QStringLiteral("00000042-0001"), arquivo, QStringLiteral("00000007"),
                                      *Decimal::deTexto(QStringLiteral("19.99"))));
    // Reads through a separate connection to the auxiliary database, which sees the receipt only
    // if GravarRecibo has committed it.
    auto aux = novaConexaoAux();
    fb::Transacao t(*aux, fb::OpcoesTransacao::leitura());
    fb::Comando c(t, QStringLiteral("SELECT RECIBO, PDF, CLIENTE, DATA, VALOR FROM TBRECIBOS"));
    ASSERT_TRUE(c.executarUmaLinha());
    EXPECT_EQ(c.campo(0).texto(), QStringLiteral("00000042-0001"));
    EXPECT_EQ(c.campo(1).bytes(), pdf);
    EXPECT_EQ(c.campo(2).texto(), QStringLiteral("00000007"));
    EXPECT_EQ(c.campo(3).data(), QDate(2026, 12, 12));
    EXPECT_EQ(c.campo(4).decimal().texto(2), QStringLiteral("19.99"));
}

TEST_F(ModuloDadosTeste, GravarReciboSemArquivoAvisaESegue)
{
    dmDados = new TdmDados;
    QString aviso;
    // Takes the place of the error display and keeps the text, which must name the file that could
    // not be archived.
    dmDados->mostrarErro = [&](const QString &t) { aviso = t; };
    EXPECT_FALSE(dmDados->GravarRecibo(QStringLiteral("R"), pasta.filePath(QStringLiteral("falta.pdf")),
                                       QStringLiteral("1"), Decimal::deInteiro(1)));
    EXPECT_TRUE(aviso.contains(QStringLiteral("falta.pdf")));
}

TEST_F(ModuloDadosTeste, ConfiguracaoRuimDaMensagemClara)
{
    struct Caso { const char *nome; QByteArray conteudo; QString trecho; };
    const QString inexistente = pasta.filePath(QStringLiteral("sumiu.fdb"));
    // Each row must make the constructor throw, and trecho is the part of the message that tells
    // the user where to look: the configuration file, the path that does not open, the missing
    // table or the missing column.
    const Caso casos[] = {
        {"vazio", QByteArray(), QStringLiteral("Config.dat")},
        {"caminho que não abre", (inexistente + QStringLiteral(";001;") + caminhoAuxiliar).toUtf8(), inexistente},
        {"banco sem as tabelas", (caminhoAuxiliar + QStringLiteral(";001;") + caminhoAuxiliar).toUtf8(),
         QStringLiteral("TBCODIGOS2")},
        // Both have a TBRECIBOS; only the archive's has the column RECIBO.
        {"auxiliar que é o principal", (caminhoPrincipal + QStringLiteral(";001;") + caminhoPrincipal).toUtf8(),
         QStringLiteral("O banco de dados %1 não tem a coluna RECIBO da tabela TBRECIBOS.").arg(caminhoPrincipal)},
    };
    for (const Caso &c : casos) {
        // Overwrites the good configuration from SetUp, or the bad one of the row before.
        QFile f(pasta.filePath(QStringLiteral("Config.dat")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.conteudo);
        f.close();
        try {
            // A local object rather than dmDados, since the constructor is expected to throw.
            // Getting past this line means that a bad configuration was accepted.
            TdmDados d;
            ADD_FAILURE() << c.nome;
        } catch (const fb::Erro &e) {
            EXPECT_TRUE(e.mensagem().contains(c.trecho)) << c.nome << ": " << qPrintable(e.mensagem());
        }
    }
}

TEST_F(ModuloDadosTeste, ServidorPeloArgumentoECaixaDoConfig)
{
    QFile f(pasta.filePath(QStringLiteral("LOJA2.dat")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Box 999 is there to be ignored: this file gives the path of the server connection, while
    // caixa() must still answer 001 from Config.dat.
    f.write((caminhoPrincipal + QStringLiteral(";999;x")).toUtf8());
    f.close();
    // The argument names the .dat file without its extension.
    Ambiente::definirArgumentos({QStringLiteral("LOJA2")});
    dmDados = new TdmDados;
    fb::Conexao &s = dmDados->servidor();
    EXPECT_EQ(s.caminho(), caminhoPrincipal);
    EXPECT_EQ(dmDados->caixa(), QStringLiteral("001"));
}

TEST_F(ModuloDadosTeste, ServidorSemSeuArquivoUsaOConfig)
{
    // There is no LOJA3.dat in the folder, so the server connection falls back to the main path of
    // Config.dat.
    Ambiente::definirArgumentos({QStringLiteral("LOJA3")});
    dmDados = new TdmDados;
    EXPECT_EQ(dmDados->servidor().caminho(), caminhoPrincipal);
}

// ------------------------------------------------------------------ database creation

// A workstation on a cash box the database has no option row for gets one at start, with the
// defaults the creation command gives, and can then save its settings; starting again, or two
// workstations starting at once, never make a second row nor an error.
TEST_F(ModuloDadosTeste, NewCashBoxGetsItsOptionRowAtStart)
{
    // Replaces the configuration from SetUp. It has to come before the module is built, because
    // the constructor is what adds the option row.
    escreverConfig(QStringLiteral("CAIXA002"));
    dmDados = new TdmDados;
    OpcoesSistema o = lerOpcoesSistema(dmDados->BDCorvantel, dmDados->caixa());
    ASSERT_TRUE(o.temCaixa);
    // IS NOT DISTINCT FROM takes two NULLs as equal, where = would drop the pair. The count is 1
    // only if the new row has the same ZEBRADO and LOJA as the row of box 001.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM TBOPCOES A JOIN TBOPCOES B ON B.CAIXA = '001' "
                                   "WHERE A.CAIXA = 'CAIXA002' AND A.ZEBRADO IS NOT DISTINCT FROM B.ZEBRADO "
                                   "AND A.LOJA IS NOT DISTINCT FROM B.LOJA")),
              QStringLiteral("1"));
    o.opcoesCaixa.insert(QStringLiteral("LOJA"), QStringLiteral("LOJA DO FUNDO"));
    EXPECT_NO_THROW(gravarOpcoesSistema(dmDados->BDCorvantel, o));
    // Stands for a restart of the program: the second start must leave the existing row alone, so
    // the count stays 1 and the saved LOJA is still there.
    delete dmDados;
    dmDados = new TdmDados;
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) || ' ' || MAX(LOJA) FROM TBOPCOES WHERE CAIXA = 'CAIXA002'")),
              QStringLiteral("1 LOJA DO FUNDO"));

    auto outra = novaConexao();
    // Plays the other workstation: its row for CAIXA003 is inserted but not yet committed, so
    // criarCaixa cannot see it and must still end without an error.
    fb::Transacao primeira(*outra);
    fb::Comando c(primeira, QStringLiteral("INSERT INTO TBOPCOES (CAIXA) VALUES ('CAIXA003')"));
    c.executar();
    EXPECT_NO_THROW(criarCaixa(dmDados->BDCorvantel, QStringLiteral("CAIXA003")));
    primeira.commit();
    // Now the row is committed and visible, and one more call must not add a second one.
    EXPECT_NO_THROW(criarCaixa(dmDados->BDCorvantel, QStringLiteral("CAIXA003")));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM TBOPCOES WHERE CAIXA = 'CAIXA003'")), QStringLiteral("1"));
}

