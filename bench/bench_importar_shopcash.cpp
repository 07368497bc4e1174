// The other vendor's database imported into a new shop: 100,000 products and 50,000 customers
// (each with its opening debt posting), read from a source file without a character set, as the
// vendor writes it; and the same numbers from the SIC Paradox tables, every product with its
// opening stock movement. Names follow the shared shop generator's (product i "PRODUTO DE TESTE i",
// customer i "CLIENTE i"). The baseline, in the same run, copies the same rows with one prepared
// INSERT per table and one commit: the cost of the database work alone. Every database has forced
// writes on; the SIC products (committed every 100 rows, as that import does) within 60 s.

#include "ApoioBench.h"
#include "dataimport/ApoioShopCash.h"
#include "dataimport/regras/ImportarShopCash.h"
#include "platform/TextoWindows.h"
#include "support/TabelasFonte.h"

#include <QDir>

#include <functional>

#include <benchmark/benchmark.h>

namespace {

// The loaders loop from 1 to these counts and medirImportacao demands exactly the same numbers
// back, so a change here moves both sides together. The generated values leave room for growth:
// the eight-digit codes of the baselines hold 100000 as 00100000.
constexpr int Produtos = 100000;
constexpr int Clientes = 50000;

// Both paths are filled in by preparar before a benchmark uses them. The benchmarks share only the
// paths, and each round opens its own connection or table.
QString g_fonte;
QString g_pastaSic;

// Builds all rows in memory and hands them to escreverParadox with the column list. Values are
// matched to columns by position alone, so the order inside each push_back must follow the order
// of the list below it.
void escreverSic()
{
    g_pastaSic = bench::pasta().filePath(QStringLiteral("winsic"));
    QDir().mkpath(g_pastaSic);
    std::vector<LinhaFonte> produtos;
    produtos.reserve(Produtos);
    // The remainders vary the figures in short cycles: product 120 costs 1.0 + 20 = 21.0, sells
    // for 1.99 + 20 = 21.99 and has quantity 1 + 0 = 1. The quantity runs from 1 to 20 and is
    // never zero, so every product has stock to open with.
    for (int i = 1; i <= Produtos; ++i)
        produtos.push_back({QString::number(7890000000000LL + i), QStringLiteral("PRODUTO DE TESTE %1").arg(i),
                            QStringLiteral("UN"), 1.99 + i % 100, 1.0 + i % 50, 17.0, QStringLiteral("060"),
                            double(1 + i % 20)});
    // The widths must hold the longest generated value: a bar code such as 7890000100000 has 13
    // characters for a column of 14.
    escreverParadox(g_pastaSic, TabelaProdutosSic,
                    {{"cEAN", 'A', 14}, {"Produto", 'A', 50}, {"Unidade", 'A', 3}, {"PrecoVenda", '$'},
                     {"PrecoCusto", '$'}, {"ICMS", 'N'}, {"CST", 'A', 3}, {"Quantidade", 'N'}},
                    produtos);
    std::vector<LinhaFonte> clientes;
    clientes.reserve(Clientes);
    // The multiplier gives each customer a different number, padded to 11 digits: customer 1 gets
    // 00000007919 and customer 50000 gets 00395950000.
    for (int i = 1; i <= Clientes; ++i)
        clientes.push_back({QString::number(i), QStringLiteral("CLIENTE %1").arg(i), QStringLiteral("RUA DA CONCEIÇÃO"),
                            QString::number(i % 900), QStringLiteral("CENTRO"), QStringLiteral("FORTALEZA"),
                            QStringLiteral("CE"), QStringLiteral("60000-000"),
                            QString::number(i * 7919LL).rightJustified(11, u'0'), true, QString::number(i),
                            QStringLiteral("(85) 3333-4444"), QStringLiteral("MARIA"), QDate(1980, 1, 1) , 500.0});
    escreverParadox(g_pastaSic, TabelaClientesSic,
                    {{"Codigo", 'A', 8}, {"Nome", 'A', 50}, {"Endereco", 'A', 40}, {"EndNumero", 'A', 10},
                     {"Bairro", 'A', 30}, {"Cidade", 'A', 30}, {"Estado", 'A', 2}, {"Cep", 'A', 9},
                     {"CGC", 'A', 18}, {"TagFisica", 'L'}, {"Identidade", 'A', 20}, {"Telefone", 'A', 30},
                     {"Filiacao", 'A', 60}, {"Nascimento", 'D'}, {"LimiteCred", '$'}},
                    clientes);
}

// Fills the source database through one connection and one transaction. Each INSERT is prepared
// once and only its parameters change from row to row, which keeps the set-up short.
void carregarFonte()
{
    fb::Conexao c(g_fonte, FonteShopCash::credenciais());
    fb::Transacao t(c);
    fb::Comando p(t, QStringLiteral("INSERT INTO PRODUTOS (ACODBARRAS, ADESCRICAO, AREFERENCIA, AUNIDADE, NPRECOVENDA, "
                                    "ALEGENDAALIQUOTA) VALUES (:B, :D, :R, 'UN', :P, :L)"));
    for (int i = 1; i <= Produtos; ++i) {
        // Every tenth product gets an accented name, so 10,000 rows exercise the decoding of
        // non-ASCII bytes: product 10 is "CAFÉ MOÍDO DE TESTE 10", product 11 is "PRODUTO DE TESTE
        // 11".
        const QString descricao = (i % 10 == 0 ? QStringLiteral("CAFÉ MOÍDO DE TESTE ") : QStringLiteral("PRODUTO DE TESTE "))
                                  + QString::number(i);
        // Text that may hold accents is bound as Windows-1252 bytes, since the source has no
        // character set to convert it. Every third product carries the legend "I" and the others
        // "T".
        p.definir(QStringLiteral("B"), QString::number(7890000000000LL + i))
            .definir(QStringLiteral("D"), codificarWindows1252(descricao))
            .definir(QStringLiteral("R"), codificarWindows1252(QStringLiteral("R") + QString::number(i)))
            .definir(QStringLiteral("P"), 1.99 + i % 100)
            .definir(QStringLiteral("L"), QByteArray(i % 3 == 0 ? "I" : "T"));
        p.executar();
    }
    fb::Comando k(t, QStringLiteral("INSERT INTO CLIENTE (ANOME, AENDERECO, ACIDADE, ABAIRRO, ACEP, AUF, ACPF, ACELULAR, "
                                    "DNASCIMENTO, DCADASTRO, NSALDO) VALUES (:N, :E, 'FORTALEZA', 'CENTRO', '60000000', "
                                    "'CE', :CPF, :CEL, TIMESTAMP '1980-05-10 00:00:00', TIMESTAMP '2019-01-02 "
                                    "10:00:00', :S)"));
    // The balance cycles through seven values: customer 1 owes 10.5, customer 6 owes 63 and
    // customer 7 owes 0. Zero balances are therefore part of the data.
    for (int i = 1; i <= Clientes; ++i) {
        k.definir(QStringLiteral("N"), codificarWindows1252(QStringLiteral("CLIENTE ") + QString::number(i)))
            .definir(QStringLiteral("E"), codificarWindows1252(QStringLiteral("RUA DA CONCEIÇÃO, ") + QString::number(i)))
            .definir(QStringLiteral("CPF"), QString::number(i * 7919LL).rightJustified(11, u'0').toLatin1())
            .definir(QStringLiteral("CEL"), QStringLiteral("(85) 9%1").arg(i, 8, 10, QChar(u'0')).toLatin1())
            .definir(QStringLiteral("S"), (i % 7) * 10.5);
        k.executar();
    }
    // The benchmarks read through connections of their own, which see only committed rows.
    t.commit();
}

// The order matters: the path is set first, criarFonteShopCash creates the database there, and
// only then can carregarFonte connect to it.
void preparar()
{
    g_fonte = bench::pasta().filePath(QStringLiteral("BORVIQUE.GDB"));
    criarFonteShopCash(g_fonte);
    carregarFonte();
    escreverSic();
}

// Owns the connection to the copy. It is declared inside the timing loop, so the connection is
// released at the end of each round, before the next one replaces the file, and that release is
// part of the measured time.
struct Destino {
    QString arquivo;
    std::unique_ptr<fb::Conexao> bd;
};

// Makes the copy and opens it with the timer paused, then leaves the timer running for the caller.
// It has to be called from inside the benchmark loop, where pausing is allowed.
Destino novoDestino(benchmark::State &state)
{
    state.PauseTiming();
    // All benchmarks here use this one file name, so the copy left by the previous one is removed
    // first.
    QFile::remove(bench::pasta().filePath(QStringLiteral("destino.fdb")));
    Destino d;
    d.arquivo = bench::copiaDoBanco(QStringLiteral("destino.fdb"));
    // Set through the file path before the connection opens, so all the measured work runs with
    // synchronous page writes.
    fb::Conexao::definirEscritaForcada(d.arquivo, true);
    d.bd = std::make_unique<fb::Conexao>(d.arquivo);
    state.ResumeTiming();
    return d;
}

// Each round imports into a fresh copy of the installed database; every row must come in.
void medirImportacao(benchmark::State &state, int linhas,
                     const std::function<ResultadoImportacao(fb::Conexao &)> &importar)
{
    for (auto _ : state) {
        Destino d = novoDestino(state);
        const ResultadoImportacao r = importar(*d.bd);
        // A run counts only if the import says it finished and the number of rows is exact; a
        // partial import would otherwise look like a fast one.
        if (!r.completa || r.importados != linhas)
            state.SkipWithError(qPrintable(r.erro));
    }
    // A plain count, not a rate: it puts the number of rows beside the time in the report.
    state.counters["linhas"] = linhas;
}

// The connection to the source is opened inside the measured function, as the baseline also does,
// so both times include it. The lambda needs no captures because the path is global.
void ImportarProdutos(benchmark::State &state)
{
    medirImportacao(state, Produtos, [](fb::Conexao &bd) {
        FonteShopCash fonte;
        fonte.conectar(g_fonte);
        return importarProdutosShopCash(bd, fonte, {});
    });
}

void ImportarClientes(benchmark::State &state)
{
    medirImportacao(state, Clientes, [](fb::Conexao &bd) {
        FonteShopCash fonte;
        fonte.conectar(g_fonte);
        return importarClientesShopCash(bd, fonte, {});
    });
}

// The table is opened within the measured time, and the local variable keeps it alive until the
// import returns.
void ImportarProdutosSic(benchmark::State &state)
{
    medirImportacao(state, Produtos, [](fb::Conexao &bd) {
        auto tabela = abrirParadox(g_pastaSic, TabelaProdutosSic);
        return importarProdutosSic(bd, *tabela, {});
    });
}

void ImportarClientesSic(benchmark::State &state)
{
    medirImportacao(state, Clientes, [](fb::Conexao &bd) {
        auto tabela = abrirParadox(g_pastaSic, TabelaClientesSic);
        return importarClientesSic(bd, *tabela, {});
    });
}

// The same rows read and written with one prepared statement per table and nothing else.
void BaseProdutos(benchmark::State &state)
{
    for (auto _ : state) {
        Destino d = novoDestino(state);
        fb::Conexao fonte(g_fonte, FonteShopCash::credenciais());
        // Source and destination are separate databases, so each has its own transaction, and rows
        // are written while the source cursor is still open.
        fb::Transacao tf(fonte, fb::OpcoesTransacao::leitura());
        fb::Comando sel(tf, QStringLiteral("SELECT * FROM PRODUTOS"));
        fb::Transacao t(*d.bd);
        fb::Comando ins(t, QStringLiteral("INSERT INTO TBPRODUTOS (COD, BARRAS, DESCRICAO, DESCABREV, UNIDADE, PRECO, "
                                          "SIT_TRIBUTARIA) VALUES (:C, :B, :D, :R, :U, :P, :S)"));
        sel.executar();
        int i = 0;
        while (sel.proximo()) {
            // Codes are given in reading order: the first row becomes 00000001. Decoding the names
            // as Latin-1 is enough here, because the accented letters in the generated names have
            // the same bytes in Windows-1252.
            ins.definir(QStringLiteral("C"), QString::number(++i).rightJustified(8, u'0'))
                .definir(QStringLiteral("B"), sel[QStringLiteral("ACODBARRAS")].texto())
                .definir(QStringLiteral("D"), QString::fromLatin1(sel[QStringLiteral("ADESCRICAO")].bytes()))
                .definir(QStringLiteral("R"), QString::fromLatin1(sel[QStringLiteral("AREFERENCIA")].bytes()))
                .definir(QStringLiteral("U"), sel[QStringLiteral("AUNIDADE")].texto())
                .definir(QStringLiteral("P"), Decimal::deDouble(sel[QStringLiteral("NPRECOVENDA")].real(), 3))
                .definir(QStringLiteral("S"), QStringLiteral("060"));
            ins.executar();
        }
        // A single commit after all the rows, so the baseline pays for commit work once.
        t.commit();
        tf.commit();
    }
}

void BaseClientes(benchmark::State &state)
{
    for (auto _ : state) {
        Destino d = novoDestino(state);
        fb::Conexao fonte(g_fonte, FonteShopCash::credenciais());
        fb::Transacao tf(fonte, fb::OpcoesTransacao::leitura());
        fb::Comando sel(tf, QStringLiteral("SELECT * FROM CLIENTE"));
        fb::Transacao t(*d.bd);
        fb::Comando ins(t, QStringLiteral("INSERT INTO TBCLIENTES (COD, NOME, ENDERECO, CIDADE, CPF, CEL, NASCIMENTO, "
                                          "SALDOCC, TIPO) VALUES (:C, :N, :E, :CI, :CPF, :CEL, :NA, 0, 'CONTA CORRENTE')"));
        // The balance goes in as a debit posting, while the customer row itself starts with
        // SALDOCC 0. A posting is written for every customer, including those whose balance is
        // zero.
        fb::Comando mov(t, QStringLiteral("INSERT INTO TBCCHISTORICO (COD, CLIENTE, HISTORICO, DATA, VALOR, TIPO) "
                                          "VALUES (:C, :CLI, 'SALDO DEVEDOR - IMPORTADO', CURRENT_DATE, :V, 'DEBITO')"));
        sel.executar();
        int i = 0;
        while (sel.proximo()) {
            // One code serves as the customer's key, the posting's key and the link between them,
            // which works because each customer has exactly one posting.
            const QString cod = QString::number(++i).rightJustified(8, u'0');
            // The mobile number is cut to 11 characters: "(85) 900000001" is stored as "(85)
            // 900000".
            ins.definir(QStringLiteral("C"), cod)
                .definir(QStringLiteral("N"), QString::fromLatin1(sel[QStringLiteral("ANOME")].bytes()))
                .definir(QStringLiteral("E"), QString::fromLatin1(sel[QStringLiteral("AENDERECO")].bytes()))
                .definir(QStringLiteral("CI"), sel[QStringLiteral("ACIDADE")].texto())
                .definir(QStringLiteral("CPF"), sel[QStringLiteral("ACPF")].texto())
                .definir(QStringLiteral("CEL"), sel[QStringLiteral("ACELULAR")].texto().left(11))
                .definir(QStringLiteral("NA"), sel[QStringLiteral("DNASCIMENTO")].dataHora().date());
            // The customer goes in before the posting that refers to it.
            ins.executar();
            mov.definir(QStringLiteral("C"), cod)
                .definir(QStringLiteral("CLI"), cod)
                .definir(QStringLiteral("V"), Decimal::deDouble(sel[QStringLiteral("NSALDO")].real(), 3));
            mov.executar();
        }
        t.commit();
        tf.commit();
    }
}

} // namespace

// One iteration each, since a round handles the whole data set. Real time is used because waiting
// for the disk would not show in CPU time. Each ShopCash import is followed by its baseline, so
// the two figures stand together.
BENCHMARK(ImportarProdutos)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
BENCHMARK(BaseProdutos)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
BENCHMARK(ImportarClientes)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
BENCHMARK(BaseClientes)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
BENCHMARK(ImportarProdutosSic)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
BENCHMARK(ImportarClientesSic)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

CORVANTEL_BENCHMARK_MAIN(preparar)
