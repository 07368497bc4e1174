// Counters drawn by several workstations at once, in threads and in processes.

#include "ContadoresTeste.h"

#include "shell/regras/Codigos.h"
#include "CaminhosTeste.h"
#include "support/ServidorTeste.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSet>

#include <memory>
#include <tuple>

TEST_F(Contadores, CounterNeverRepeatsAcrossWorkstations)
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
TEST_F(Contadores, JointDrawsNeverRepeatAcrossWorkstations)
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
TEST_F(Contadores, ReservedBlocksNeverRepeatAcrossWorkstations)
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

TEST_F(Contadores, CounterHeldByAnotherWorkstationIsReportedNotSwallowed)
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

// Raised on the caller's transaction, the counter commits or rolls back with the caller's rows; a
// row another workstation holds is waited for, and the raise never lowers what that one wrote.
TEST_F(Contadores, CounterRaisedWithTheCallersTransaction)
{
    definirCodigo(QStringLiteral("CLIENTES"), QStringLiteral("41"));
    fb::Conexao estacao(caminhoPrincipal);
    {
        fb::Transacao t(estacao);
        EXPECT_EQ(elevarContador(t, QStringLiteral("clientes"), 5000), 5000);
        EXPECT_EQ(codigoGuardado(QStringLiteral("CLIENTES")), QStringLiteral("41")); // not before the commit
        t.rollback();
    }
    EXPECT_EQ(codigoGuardado(QStringLiteral("CLIENTES")), QStringLiteral("41"));

    auto outra = novaConexao();
    std::thread segura = segurarLinhas(*outra, QStringLiteral("UPDATE TBCODIGOS2 SET COD = 6000 WHERE TABELA = 'CLIENTES'"),
                                       std::chrono::milliseconds(300));
    fb::Transacao t(estacao);
    const std::int64_t elevado = elevarContador(t, QStringLiteral("CLIENTES"), 5000);
    t.commit();
    segura.join();
    EXPECT_EQ(elevado, 6000);
    EXPECT_EQ(codigoGuardado(QStringLiteral("CLIENTES")), QStringLiteral("6000"));
}

TEST(ServidorFirebird, DuasEstacoesEmProcessosNuncaRepetemNumero)
{
    EXIGIR_SERVIDOR_TESTE(host);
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
