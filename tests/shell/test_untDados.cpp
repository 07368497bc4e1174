#include "platform/Ambiente.h"
#include "shell/regras/CriarBanco.h"
#include "shell/untConfig.h"
#include "shell/untDados.h"
#include "support/BancoTeste.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSet>

#include <atomic>
#include <functional>
#include <future>
#include <memory>
#include <thread>
#include <tuple>

// ------------------------------------------------------------------ Config.dat

TEST(ConfigDat, LinhaEmCampos)
{
    struct Caso {
        const char *nome;
        QString linha;
        RegistroConfig esperado;
    };
    const QString longo = QString(120, u'x');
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
    const RegistroConfig vazio = lerArquivoConfig(arq);
    EXPECT_TRUE(vazio.CAMINHO.isEmpty());
    EXPECT_TRUE(QFile::exists(arq));
    QFile f(arq);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("/a.fdb;001;/b.fdb;N\r\n/outro.fdb;999\r\n");
    f.close();
    EXPECT_EQ(lerArquivoConfig(arq).CAMINHO, QStringLiteral("/a.fdb"));
    EXPECT_EQ(lerArquivoConfig(arq).CAIXA, QStringLiteral("001"));
}

// ------------------------------------------------------------------ data module

class DadosTeste : public BancoTeste {
protected:
    void SetUp() override
    {
        BancoTeste::SetUp();
        escreverConfig();
    }
    void TearDown() override
    {
        delete dmDados;
        dmDados = nullptr;
        BancoTeste::TearDown();
    }
    void definirCodigo(const QString &chave, const QString &cod)
    {
        executar(QStringLiteral("UPDATE TBCODIGOS2 SET COD = %1 WHERE TABELA = '%2'").arg(cod, chave));
    }
    QString codigoGuardado(const QString &chave)
    {
        return valor(QStringLiteral("SELECT COALESCE(COD, -1) FROM TBCODIGOS2 WHERE TABELA = '%1'").arg(chave));
    }
    // `estacoes` workstations at once, each a thread with its own attachment running `vez(e, c)`;
    // how many of them stopped on a database error.
    int emEstacoes(int estacoes, const std::function<void(int, fb::Conexao &)> &vez)
    {
        std::vector<std::thread> threads;
        std::atomic<int> falhas{0};
        for (int e = 0; e < estacoes; ++e)
            threads.emplace_back([&, e] {
                try {
                    fb::Conexao c(caminhoPrincipal);
                    vez(e, c);
                } catch (const fb::Erro &) {
                    ++falhas;
                }
            });
        for (auto &t : threads)
            t.join();
        return falhas;
    }
};

TEST_F(DadosTeste, ConectaPrincipalEAuxiliarPeloConfig)
{
    dmDados = new TdmDados;
    EXPECT_TRUE(dmDados->BDCorvantel.conectada());
    EXPECT_TRUE(dmDados->BDax.conectada());
    EXPECT_EQ(dmDados->caixa(), QStringLiteral("001"));
    EXPECT_FALSE(dmDados->BDServidor.conectada()); // only on first use
}

TEST_F(DadosTeste, GerarCodigoLarguraChaveMinusculaEVazio)
{
    dmDados = new TdmDados;
    struct Caso { const char *chave; const char *antes; int largura; const char *pedido; const char *resultado; const char *depois; };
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
        EXPECT_EQ(dmDados->GerarCodigo(QString::fromLatin1(c.pedido), c.largura), QString::fromLatin1(c.resultado)) << c.chave;
        EXPECT_EQ(codigoGuardado(QString::fromLatin1(c.chave)), QString::fromLatin1(c.depois)) << c.chave;
    }
}

TEST_F(DadosTeste, ChaveSemLinhaGanhaSuaLinha)
{
    dmDados = new TdmDados;
    EXPECT_EQ(dmDados->GerarCodigo(QStringLiteral("novachave"), 8), QStringLiteral("00000001"));
    EXPECT_EQ(dmDados->GerarCodigo(QStringLiteral("NOVACHAVE"), 8), QStringLiteral("00000002"));
    EXPECT_EQ(codigoGuardado(QStringLiteral("NOVACHAVE")), QStringLiteral("2"));
}

// A note's items draw their numbers at once: consecutive, one commit, the counter moved by n.
TEST_F(DadosTeste, GerarCodigosDrawsConsecutiveNumbersAtOnce)
{
    dmDados = new TdmDados;
    definirCodigo(QStringLiteral("IMPORTARXML"), QStringLiteral("98"));
    EXPECT_EQ(dmDados->GerarCodigos(QStringLiteral("importarxml"), 3, 8),
              (QStringList{"00000099", "00000100", "00000101"}));
    EXPECT_EQ(codigoGuardado(QStringLiteral("IMPORTARXML")), QStringLiteral("101"));
    EXPECT_EQ(dmDados->GerarCodigo(QStringLiteral("IMPORTARXML"), 8), QStringLiteral("00000102"));
    // A counter without a row, and the old "001" of a counter's first number.
    EXPECT_EQ(dmDados->GerarCodigos(QStringLiteral("NOVACHAVE"), 2, 2), (QStringList{"001", "02"}));
    EXPECT_EQ(codigoGuardado(QStringLiteral("NOVACHAVE")), QStringLiteral("2"));
}

// Codes written from another source move the counter up to them, never down; a missing counter
// gets its row, and the next number drawn follows the highest code written.
TEST_F(DadosTeste, ElevarContadorSobeNuncaDesce)
{
    dmDados = new TdmDados;
    definirCodigo(QStringLiteral("CLIENTES"), QStringLiteral("41"));
    EXPECT_EQ(elevarContador(dmDados->BDCorvantel, QStringLiteral("Clientes"), 5000), 5000);
    EXPECT_EQ(elevarContador(dmDados->BDCorvantel, QStringLiteral("CLIENTES"), 120), 5000);
    EXPECT_EQ(dmDados->GerarCodigo(QStringLiteral("Clientes"), 8), QStringLiteral("00005001"));
    definirCodigo(QStringLiteral("GRUPOS"), QStringLiteral("NULL"));
    EXPECT_EQ(elevarContador(dmDados->BDCorvantel, QStringLiteral("GRUPOS"), 3), 3);
    EXPECT_EQ(elevarContador(dmDados->BDCorvantel, QStringLiteral("semlinha"), 17), 17);
    EXPECT_EQ(codigoGuardado(QStringLiteral("SEMLINHA")), QStringLiteral("17"));
    EXPECT_EQ(dmDados->GerarCodigo(QStringLiteral("SEMLINHA"), 8), QStringLiteral("00000018"));
}

TEST_F(DadosTeste, CounterNeverRepeatsAcrossWorkstations)
{
    constexpr int Estacoes = 8;
    constexpr int Numeros = 200;
    std::vector<std::vector<QString>> sorteados(Estacoes);
    ASSERT_EQ(emEstacoes(Estacoes, [&](int e, fb::Conexao &c) {
                  for (int i = 0; i < Numeros; ++i)
                      sorteados[e].push_back(gerarCodigo(c, QStringLiteral("VENDEDOR"), 8));
              }),
              0);
    QSet<int> todos;
    for (const auto &lista : sorteados)
        for (const QString &n : lista)
            todos.insert(n.toInt());
    EXPECT_EQ(todos.size(), Estacoes * Numeros); // all distinct
    for (int n = 1; n <= Estacoes * Numeros; ++n)
        EXPECT_TRUE(todos.contains(n)) << n; // and consecutive
    EXPECT_EQ(codigoGuardado(QStringLiteral("VENDEDOR")), QString::number(Estacoes * Numeros));
}

// A receipt draws its number and its cash entry's together while other workstations draw the
// same counters in the other order, or one alone: no number twice, none skipped, nobody stuck.
TEST_F(DadosTeste, JointDrawsNeverRepeatAcrossWorkstations)
{
    constexpr int Estacoes = 6;
    constexpr int Rodadas = 100;
    std::vector<QStringList> recibos(Estacoes), caixas(Estacoes);
    ASSERT_EQ(emEstacoes(Estacoes, [&](int e, fb::Conexao &c) {
                  for (int i = 0; i < Rodadas; ++i) {
                      if (e % 3 == 2) {
                          caixas[e] << gerarCodigo(c, QStringLiteral("CAIXA"), 6);
                          continue;
                      }
                      const bool invertido = e % 3 == 1;
                      QList<QPair<QString, int>> pedido{{QStringLiteral("recibos"), 8}, {QStringLiteral("CAIXA"), 6}};
                      if (invertido)
                          std::swap(pedido[0], pedido[1]);
                      const QStringList n = gerarCodigosJuntos(c, pedido);
                      recibos[e] << n[invertido ? 1 : 0];
                      caixas[e] << n[invertido ? 0 : 1];
                  }
              }),
              0);
    for (const auto &[chave, listas, largura, total] :
         {std::tuple{"RECIBOS", &recibos, 8, Estacoes * Rodadas * 2 / 3}, std::tuple{"CAIXA", &caixas, 6, Estacoes * Rodadas}}) {
        QSet<int> todos;
        for (const QStringList &lista : *listas)
            for (const QString &n : lista) {
                EXPECT_EQ(n.size(), largura) << chave << " " << qPrintable(n);
                todos.insert(n.toInt());
            }
        EXPECT_EQ(todos.size(), total) << chave;
        EXPECT_EQ(todos.isEmpty() ? 0 : *std::max_element(todos.begin(), todos.end()), total) << chave;
        EXPECT_EQ(codigoGuardado(QString::fromLatin1(chave)), QString::number(total)) << chave;
    }
}

// Folder runs draw entry codes and staged rows' IDs from blocks drawn ahead while other
// workstations draw the same counters one note at a time: no number is handed out twice, each
// keeps its width, and none is above what the counter keeps.
TEST_F(DadosTeste, ReservedBlocksNeverRepeatAcrossWorkstations)
{
    constexpr int Estacoes = 6;
    constexpr int Notas = 60;
    std::vector<QStringList> entradas(Estacoes), ids(Estacoes);
    ASSERT_EQ(emEstacoes(Estacoes, [&](int e, fb::Conexao &c) {
                  // Blocks of 7 and 20: an odd block, and notes of 1 to 5 items that run past it.
                  std::unique_ptr<ReservaCodigos> reserva;
                  if (e % 2 == 0)
                      reserva = std::make_unique<ReservaCodigos>(
                          c, QList<QPair<QString, int>>{{QStringLiteral("entrada"), 7}, {QStringLiteral("IMPORTARXML"), 20}});
                  for (int i = 0; i < Notas; ++i) {
                      const int itens = 1 + (i + e) % 5;
                      const QList<QStringList> n = gerarBlocosJuntos(
                          c, {{QStringLiteral("ENTRADA"), 1, 6}, {QStringLiteral("IMPORTARXML"), itens, 8}});
                      entradas[e] << n[0];
                      ids[e] << n[1];
                      // A note's rows get consecutive IDs, from a block or not.
                      EXPECT_EQ(n[1].size(), itens);
                      EXPECT_EQ(n[1].back().toLongLong() - n[1].front().toLongLong(), itens - 1) << n[1].join(u',').toStdString();
                  }
              }),
              0);
    for (const auto &[chave, listas, largura] : {std::tuple{"ENTRADA", &entradas, 6}, std::tuple{"IMPORTARXML", &ids, 8}}) {
        QSet<qint64> todos;
        qsizetype dados = 0;
        for (const QStringList &lista : *listas)
            for (const QString &n : lista) {
                EXPECT_EQ(n.size(), largura) << chave << " " << qPrintable(n);
                todos.insert(n.toLongLong());
                ++dados;
            }
        EXPECT_EQ(todos.size(), dados) << chave; // never twice
        EXPECT_LE(*std::max_element(todos.begin(), todos.end()), codigoGuardado(QString::fromLatin1(chave)).toLongLong()) << chave;
    }
    // Without a reservation the counter moves one number at a time again.
    fb::Conexao c(caminhoPrincipal);
    const qint64 antes = codigoGuardado(QStringLiteral("ENTRADA")).toLongLong();
    EXPECT_EQ(gerarCodigo(c, QStringLiteral("ENTRADA"), 6).toLongLong(), antes + 1);
    EXPECT_EQ(codigoGuardado(QStringLiteral("ENTRADA")).toLongLong(), antes + 1);
}

TEST_F(DadosTeste, ContadorBloqueadoEsperaEDepoisSegue)
{
    dmDados = new TdmDados;
    auto outra = novaConexao();
    // The counter is asked for only once the other workstation holds its row: on a loaded machine
    // the thread may start late, and its update would then meet ours instead.
    std::promise<void> segurando;
    std::thread segura([&] {
        fb::Transacao t(*outra);
        fb::Comando c(t, QStringLiteral("UPDATE TBCODIGOS2 SET COD = COD + 1 WHERE TABELA = 'CAIXA'"));
        c.executar();
        segurando.set_value();
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        t.commit();
    });
    segurando.get_future().wait();
    const QString n = dmDados->GerarCodigo(QStringLiteral("CAIXA"), 8);
    segura.join();
    EXPECT_EQ(n, QStringLiteral("00000002"));
}

TEST_F(DadosTeste, CounterHeldByAnotherWorkstationIsReportedNotSwallowed)
{
    auto outra = novaConexao();
    fb::Transacao segura(*outra);
    fb::Comando c(segura, QStringLiteral("UPDATE TBCODIGOS2 SET COD = COD + 1 WHERE TABELA = 'TROCAS'"));
    c.executar();
    fb::Conexao estacao(caminhoPrincipal);
    try {
        gerarCodigo(estacao, QStringLiteral("trocas"), 8, 1);
        ADD_FAILURE() << "o contador bloqueado devolveu um número";
    } catch (const fb::ErroBloqueio &e) {
        EXPECT_TRUE(e.mensagem().contains(QStringLiteral("TROCAS"))) << qPrintable(e.mensagem());
    }
    segura.rollback();
    EXPECT_EQ(gerarCodigo(estacao, QStringLiteral("TROCAS"), 8), QStringLiteral("00000001"));
}

TEST_F(DadosTeste, GravarReciboArquivaOPdf)
{
    dmDados = new TdmDados;
    const QByteArray pdf = QByteArray("%PDF-1.4\n") + QByteArray(100000, '\x07') + QByteArray("\n%%EOF");
    const QString arquivo = pasta.filePath(QStringLiteral("recibo.pdf"));
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(pdf);
    f.close();
    Ambiente::definirAgora(QDateTime(QDate(2026, 12, 12), QTime(10, 0)));
    ASSERT_TRUE(dmDados->GravarRecibo(QStringLiteral("00000042-0001"), arquivo, QStringLiteral("00000007"),
                                      *Decimal::deTexto(QStringLiteral("19.99"))));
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

TEST_F(DadosTeste, GravarReciboSemArquivoAvisaESegue)
{
    dmDados = new TdmDados;
    QString aviso;
    dmDados->mostrarErro = [&](const QString &t) { aviso = t; };
    EXPECT_FALSE(dmDados->GravarRecibo(QStringLiteral("R"), pasta.filePath(QStringLiteral("falta.pdf")),
                                       QStringLiteral("1"), Decimal::deInteiro(1)));
    EXPECT_TRUE(aviso.contains(QStringLiteral("falta.pdf")));
}

TEST_F(DadosTeste, ConfiguracaoRuimDaMensagemClara)
{
    struct Caso { const char *nome; QByteArray conteudo; QString trecho; };
    const QString inexistente = pasta.filePath(QStringLiteral("sumiu.fdb"));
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
        QFile f(pasta.filePath(QStringLiteral("Config.dat")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.conteudo);
        f.close();
        try {
            TdmDados d;
            ADD_FAILURE() << c.nome;
        } catch (const fb::Erro &e) {
            EXPECT_TRUE(e.mensagem().contains(c.trecho)) << c.nome << ": " << qPrintable(e.mensagem());
        }
    }
}

TEST_F(DadosTeste, ServidorPeloArgumentoECaixaDoConfig)
{
    QFile f(pasta.filePath(QStringLiteral("LOJA2.dat")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write((caminhoPrincipal + QStringLiteral(";999;x")).toUtf8());
    f.close();
    Ambiente::definirArgumentos({QStringLiteral("LOJA2")});
    dmDados = new TdmDados;
    fb::Conexao &s = dmDados->servidor();
    EXPECT_EQ(s.caminho(), caminhoPrincipal);
    EXPECT_EQ(dmDados->caixa(), QStringLiteral("001"));
}

TEST_F(DadosTeste, ServidorSemSeuArquivoUsaOConfig)
{
    Ambiente::definirArgumentos({QStringLiteral("LOJA3")});
    dmDados = new TdmDados;
    EXPECT_EQ(dmDados->servidor().caminho(), caminhoPrincipal);
}

// ------------------------------------------------------------------ database creation

// A workstation on a cash box the database has no option row for gets one at start, with the
// defaults the creation command gives, and can then save its settings; starting again, or two
// workstations starting at once, never make a second row nor an error.
TEST_F(DadosTeste, NewCashBoxGetsItsOptionRowAtStart)
{
    escreverConfig(QStringLiteral("CAIXA002"));
    dmDados = new TdmDados;
    OpcoesSistema o = lerOpcoesSistema(dmDados->BDCorvantel, dmDados->caixa());
    ASSERT_TRUE(o.temCaixa);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM TBOPCOES A JOIN TBOPCOES B ON B.CAIXA = '001' "
                                   "WHERE A.CAIXA = 'CAIXA002' AND A.ZEBRADO IS NOT DISTINCT FROM B.ZEBRADO "
                                   "AND A.LOJA IS NOT DISTINCT FROM B.LOJA")),
              QStringLiteral("1"));
    o.opcoesCaixa.insert(QStringLiteral("LOJA"), QStringLiteral("LOJA DO FUNDO"));
    EXPECT_NO_THROW(gravarOpcoesSistema(dmDados->BDCorvantel, o));
    delete dmDados;
    dmDados = new TdmDados;
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) || ' ' || MAX(LOJA) FROM TBOPCOES WHERE CAIXA = 'CAIXA002'")),
              QStringLiteral("1 LOJA DO FUNDO"));

    auto outra = novaConexao();
    fb::Transacao primeira(*outra);
    fb::Comando c(primeira, QStringLiteral("INSERT INTO TBOPCOES (CAIXA) VALUES ('CAIXA003')"));
    c.executar();
    EXPECT_NO_THROW(criarCaixa(dmDados->BDCorvantel, QStringLiteral("CAIXA003")));
    primeira.commit();
    EXPECT_NO_THROW(criarCaixa(dmDados->BDCorvantel, QStringLiteral("CAIXA003")));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM TBOPCOES WHERE CAIXA = 'CAIXA003'")), QStringLiteral("1"));
}

TEST(CriarBanco, CaixaEAdministrador)
{
    QTemporaryDir dir;
    OpcoesCriacao o;
    o.principal = dir.filePath(QStringLiteral("m.fdb"));
    o.auxiliar = dir.filePath(QStringLiteral("a.fdb"));
    o.caixa = QStringLiteral("002");
    criarBancos(o);
    {
        fb::Conexao c(o.principal);
        fb::Transacao t(c, fb::OpcoesTransacao::leitura());
        fb::Comando q(t, QStringLiteral("SELECT CAIXA FROM TBOPCOES"));
        ASSERT_TRUE(q.executarUmaLinha());
        EXPECT_EQ(q.campo(0).texto(), QStringLiteral("002"));
        fb::Comando u(t, QStringLiteral("SELECT NOME, SENHA, ACESSO FROM TBUSER"));
        ASSERT_TRUE(u.executarUmaLinha());
        EXPECT_EQ(u.campo(0).texto(), QStringLiteral("ADMIN"));
        // The main database keeps a larger page cache in its header.
        fb::Comando m(t, QStringLiteral("SELECT MON$PAGE_BUFFERS FROM MON$DATABASE"));
        ASSERT_TRUE(m.executarUmaLinha());
        EXPECT_EQ(m.campo(0).texto(), QStringLiteral("8192"));
    }
    // A second creation over existing files changes nothing.
    EXPECT_THROW(criarBancos(o), fb::Erro);
}

TEST(CriarBanco, CsvRfc4180)
{
    const auto linhas = lerCsv(QStringLiteral("A,B\r\n\"x, \"\"y\"\"\",01\n\"multi\nlinha\",2\n"));
    ASSERT_EQ(linhas.size(), 3);
    EXPECT_EQ(linhas[1], (QStringList{QStringLiteral("x, \"y\""), QStringLiteral("01")}));
    EXPECT_EQ(linhas[2][0], QStringLiteral("multi\nlinha"));
}

// ------------------------------------------------------------------ through a Firebird server

TEST(ServidorFirebird, DuasEstacoesEmProcessosNuncaRepetemNumero)
{
    const QByteArray host = qgetenv("CORVANTEL_SERVIDOR_TESTE");
    if (host.isEmpty()) {
        if (qgetenv("CI") == "true")
            FAIL() << "CI precisa de um servidor Firebird (CORVANTEL_SERVIDOR_TESTE)";
        GTEST_SKIP() << "sem servidor Firebird (CORVANTEL_SERVIDOR_TESTE)";
    }
    // The server runs as its own user: the file lives where it can reach it.
    QTemporaryDir dir(QDir::temp().filePath(QStringLiteral("corvantel-srv-XXXXXX")));
    const auto todos = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                       | QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther;
    QFile::setPermissions(dir.path(), todos | QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther);
    const QString arquivo = dir.filePath(QStringLiteral("BDCORVANTEL.FDB"));
    ASSERT_TRUE(QFile::copy(BancoTeste::modeloPrincipal(), arquivo));
    QFile::setPermissions(arquivo, todos);
    const QString remoto = QString::fromLocal8Bit(host) + u':' + arquivo;

    constexpr int Numeros = 200;
    QProcess a, b;
    for (QProcess *p : {&a, &b})
        p->start(QStringLiteral(CORVANTEL_SORTEAR), {remoto, QStringLiteral("cadcheques"), QString::number(Numeros)});
    QSet<int> sorteados;
    for (QProcess *p : {&a, &b}) {
        ASSERT_TRUE(p->waitForFinished(120000));
        ASSERT_EQ(p->exitCode(), 0) << p->readAllStandardError().constData();
        for (const QByteArray &linha : p->readAllStandardOutput().split('\n'))
            if (!linha.isEmpty())
                sorteados.insert(linha.toInt());
    }
    EXPECT_EQ(sorteados.size(), 2 * Numeros);
    EXPECT_EQ(*std::max_element(sorteados.begin(), sorteados.end()), 2 * Numeros);
    fb::Conexao c(remoto);
    c.apagarBanco();
}
