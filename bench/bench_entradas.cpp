// Stock entries on a shop's years of data (100,000 products, 20,000 suppliers, 50,000 entries):
// opening a 990-item NF-e up to staging, the duplicate checks, and posting a 990-item entry at
// 10,000 and at 1,000,000 stock movements. Each beside its baseline: the same database work
// through the bare client API (the loop of bench_firebird).

#include "ApoioBench.h"
#include "BancoLoja.h"
#include "stock/ImportacaoNFe.h"

#include <QRegularExpression>

#include <benchmark/benchmark.h>

#include <QFile>

#include <cstring>

namespace {

constexpr int ItensDaNota = 990;

QString g_banco10mil;
QString g_banco1milhao;
QString g_nota990;

// A real supplier note with its items repeated up to 990, numbered in order.
QString criarNota990()
{
    QFile f(pastaShared() + QStringLiteral("/testdata/nfe/xml/42210775277525000178550030000266631762885493-procNFe.xml"));
    f.open(QIODevice::ReadOnly);
    QString xml = QString::fromUtf8(f.readAll());
    const int ini = xml.indexOf(QStringLiteral("<det nItem="));
    const int fim = xml.lastIndexOf(QStringLiteral("</det>")) + 6;
    static const QRegularExpression umDet(QStringLiteral("<det nItem=\"\\d+\">.*?</det>"),
                                          QRegularExpression::DotMatchesEverythingOption);
    QStringList modelos;
    for (auto m = umDet.globalMatch(xml.mid(ini, fim - ini)); m.hasNext();)
        modelos << m.next().captured(0);
    QString dets;
    for (int i = 0; i < ItensDaNota; ++i) {
        QString d = modelos[i % modelos.size()];
        d.replace(QRegularExpression(QStringLiteral("^<det nItem=\"\\d+\">")), QStringLiteral("<det nItem=\"%1\">").arg(i + 1));
        dets += d;
    }
    xml.replace(ini, fim - ini, dets);
    const QString caminho = bench::pasta().filePath(QStringLiteral("nota990-procNFe.xml"));
    QFile o(caminho);
    o.open(QIODevice::WriteOnly);
    o.write(xml.toUtf8());
    return caminho;
}

void preparar()
{
    bench::TamanhoLoja pequeno;
    pequeno.movimentos = 10000;
    g_banco10mil = bench::bancoLoja(QStringLiteral("entradas-10mil.fdb"), pequeno);
    g_banco1milhao = bench::bancoLoja(QStringLiteral("entradas-1milhao.fdb"));
    g_nota990 = criarNota990();
    fb::Conexao c(g_banco1milhao);
    fb::Transacao t(c);
    t.executar(QStringLiteral("INSERT INTO TB_SPEDF_EMPRESA (ID, NOME_EMPRESA, COD_MUNICIPIO) VALUES (1, 'LOJA', 2304400)"));
    t.commit();
}

// One statement through the client API alone: text parameters, the first row fetched (SELECT)
// or returned (RETURNING); true when a row came back.
bool consultaPelaApi(fb::Conexao &c, fb::Transacao &t, const char *sql, const std::vector<QByteArray> &parametros)
{
    ISC_STATUS_ARRAY st;
    isc_stmt_handle stmt = 0;
    isc_dsql_allocate_statement(st, c.handle(), &stmt);
    XSQLDA *saida = static_cast<XSQLDA *>(std::calloc(1, XSQLDA_LENGTH(8)));
    saida->version = SQLDA_VERSION1;
    saida->sqln = 8;
    if (isc_dsql_prepare(st, t.handle(), &stmt, 0, sql, SQL_DIALECT_V6, saida))
        throw std::runtime_error(sql);
    std::vector<std::vector<char>> buf(static_cast<std::size_t>(saida->sqld));
    std::vector<short> ind(static_cast<std::size_t>(saida->sqld));
    for (int i = 0; i < saida->sqld; ++i) {
        buf[std::size_t(i)].resize(std::size_t(saida->sqlvar[i].sqllen) + 2);
        saida->sqlvar[i].sqldata = buf[std::size_t(i)].data();
        saida->sqlvar[i].sqlind = &ind[std::size_t(i)];
    }
    XSQLDA *entrada = static_cast<XSQLDA *>(std::calloc(1, XSQLDA_LENGTH(std::max<std::size_t>(1, parametros.size()))));
    entrada->version = SQLDA_VERSION1;
    entrada->sqln = short(std::max<std::size_t>(1, parametros.size()));
    entrada->sqld = short(parametros.size());
    short zero = 0;
    for (std::size_t i = 0; i < parametros.size(); ++i) {
        XSQLVAR &v = entrada->sqlvar[i];
        v.sqltype = SQL_TEXT + 1;
        v.sqllen = short(parametros[i].size());
        v.sqldata = const_cast<char *>(parametros[i].constData());
        v.sqlind = &zero;
    }
    char tipoInfo[] = {isc_info_sql_stmt_type};
    char resposta[16];
    isc_dsql_sql_info(st, &stmt, sizeof tipoInfo, tipoInfo, sizeof resposta, resposta);
    const int tipo = isc_vax_integer(resposta + 3, short(isc_vax_integer(resposta + 1, 2)));
    bool linha = false;
    if (tipo == isc_info_sql_stmt_select) {
        if (isc_dsql_execute(st, t.handle(), &stmt, SQL_DIALECT_V6, parametros.empty() ? nullptr : entrada))
            throw std::runtime_error(sql);
        linha = isc_dsql_fetch(st, &stmt, SQL_DIALECT_V6, saida) == 0;
    } else {
        if (isc_dsql_execute2(st, t.handle(), &stmt, SQL_DIALECT_V6, parametros.empty() ? nullptr : entrada,
                              saida->sqld ? saida : nullptr))
            throw std::runtime_error(sql);
        linha = saida->sqld > 0;
    }
    isc_dsql_free_statement(st, &stmt, DSQL_drop);
    std::free(entrada);
    std::free(saida);
    return linha;
}

const char *const SqlChave = "SELECT FIRST 1 1 FROM TBENTRADAS WHERE NULLIF(TRIM(CHAVE_NFE), '') = ?";
const char *const SqlNumero = "SELECT FIRST 1 1 FROM TBENTRADAS WHERE FORNECEDOR = ? AND MODELO_NF = ? "
                              "AND TRIM(LEADING '0' FROM TRIM(DOCUMENTO)) = ? "
                              "AND TRIM(LEADING '0' FROM TRIM(COALESCE(SERIE, ''))) = ?";

int g_entrada = 0;

// Both checks of one entry of the database (found) or of a note never imported (not found).
void ChecagemDuplicidade(benchmark::State &state)
{
    fb::Conexao c(g_banco1milhao);
    const bool existente = state.range(0) == 1;
    for (auto _ : state) {
        const int i = 1 + (g_entrada++ * 7919) % 50000;
        estoque::CabecalhoEntrada cab;
        cab.CHAVE_NFE = existente ? bench::chaveEntrada(i, 20000) : bench::chaveEntrada(i, 20000).replace(0, 2, QStringLiteral("29"));
        cab.FORNECEDOR = bench::codigoFornecedor(bench::fornecedorDaEntrada(i, 20000));
        cab.MODELO_NF = 55;
        cab.SERIE = existente ? QStringLiteral("1") : QStringLiteral("7");
        cab.DOCUMENTO = QString::number(i).rightJustified(9, u'0');
        fb::Transacao t(c, fb::OpcoesTransacao::leitura());
        if (estoque::ImportacaoNFe::notaJaImportada(t, cab) != existente)
            state.SkipWithError("resultado errado");
        t.commit();
    }
    state.SetLabel(existente ? "nota ja importada (pela chave)" : "nota nova (as duas consultas)");
}

void ChecagemDuplicidadeApi(benchmark::State &state)
{
    fb::Conexao c(g_banco1milhao);
    for (auto _ : state) {
        const int i = 1 + (g_entrada++ * 7919) % 50000;
        fb::Transacao t(c, fb::OpcoesTransacao::leitura());
        const QByteArray chave = bench::chaveEntrada(i, 20000).replace(0, 2, QStringLiteral("29")).toLatin1();
        const QByteArray forn = bench::codigoFornecedor(bench::fornecedorDaEntrada(i, 20000)).toLatin1();
        if (consultaPelaApi(c, t, SqlChave, {chave}) || consultaPelaApi(c, t, SqlNumero, {forn, "55", QByteArray::number(i), "7"}))
            state.SkipWithError("resultado errado");
        t.commit();
    }
    state.SetLabel("nota nova (as duas consultas)");
}

// Opening the 990-item note up to staging: the file read, the company, the supplier (new: its
// code drawn), the duplicate checks and the entry code drawn.
void AbrirNota990(benchmark::State &state)
{
    fb::Conexao c(g_banco1milhao);
    estoque::ImportacaoNFe imp(c);
    for (auto _ : state) {
        const auto r = imp.abrir(g_nota990, 1, QDate(2026, 12, 12));
        if (r.recusada || imp.notas().size() != 1 || imp.NFe.NotasFiscais[0].NFe.Det.Count() != ItensDaNota)
            state.SkipWithError("nota nao aberta");
    }
}

// The same: the file read by the component, the same statements through the client API alone.
void AbrirNota990Api(benchmark::State &state)
{
    fb::Conexao c(g_banco1milhao);
    nfe::TNFeComponente componente;
    for (auto _ : state) {
        componente.NotasFiscais.Clear();
        componente.NotasFiscais.CarregarTXTDeArquivo(g_nota990);
        componente.NotasFiscais.Clear();
        componente.NotasFiscais.CarregarDeArquivo(g_nota990);
        const nfe::TNFe &n = componente.NotasFiscais[0].NFe;
        const QByteArray cnpj = n.Emit.CNPJCPF.toLatin1();
        const QByteArray chave = nfe::ChaveDeAcesso(n).toLatin1();
        {
            fb::Transacao t(c, fb::OpcoesTransacao::leitura());
            consultaPelaApi(c, t, "SELECT FIRST 1 COD_MUNICIPIO FROM TB_SPEDF_EMPRESA ORDER BY ID", {});
            consultaPelaApi(c, t, "SELECT COD, IE, IBGECIDADE FROM TBFORN WHERE CNPJ = ? ORDER BY COD", {cnpj});
            consultaPelaApi(c, t, SqlChave, {chave});
            t.commit();
        }
        for (const char *contador : {"FORNECEDORES", "ENTRADA"}) {
            fb::Transacao t(c);
            consultaPelaApi(c, t, "UPDATE TBCODIGOS2 SET COD = COALESCE(COD, 0) + 1 WHERE TABELA = ? RETURNING NEW.COD",
                            {QByteArray(contador)});
            t.commit();
        }
    }
}

// A committed entry of 990 items not yet in stock, on products spread over the register.
QString novaEntrada(fb::Conexao &c)
{
    static int n = 900000;
    const QString cod = QString::number(++n).right(6);
    fb::Transacao t(c);
    fb::Comando cab(t, QStringLiteral("INSERT INTO TBENTRADAS (COD, DATA, DOCUMENTO, FORNECEDOR, MODELO_NF, SERIE) "
                                      "VALUES (:C, CURRENT_DATE, :C, '00000001', 55, '1')"));
    cab.definir(QStringLiteral("C"), cod);
    cab.executar();
    fb::Comando it(t, QStringLiteral("INSERT INTO TBENTRADASDET (COD, ENTRADA, PRODUTO, QUANT, QNT_UND_VENDA, TIPO) "
                                     "VALUES ('000000', :E, :P, 2, 2, 'X')"));
    for (int i = 0; i < ItensDaNota; ++i) {
        it.definir(QStringLiteral("E"), cod).definir(QStringLiteral("P"), bench::codigoProduto(1 + (n * 37 + i * 101) % 100000));
        it.executar();
    }
    t.commit();
    return cod;
}

void postarPeloProcedimento(fb::Conexao &c, const QString &entrada)
{
    fb::Transacao t(c);
    fb::Comando p(t, QStringLiteral("EXECUTE PROCEDURE PC_LANCA_ENTRADA_ESTOQUE(:E)"));
    p.definir(QStringLiteral("E"), entrada);
    p.executar();
    t.commit();
}

// The baseline: the client flags the items one by one through the client API alone, each
// update firing the same movement.
void postarPelaApi(fb::Conexao &c, const QString &entrada)
{
    std::vector<int> ids;
    {
        fb::Transacao t(c, fb::OpcoesTransacao::leitura());
        fb::Comando q(t, QStringLiteral("SELECT ID FROM TBENTRADASDET WHERE ENTRADA = :E"));
        q.definir(QStringLiteral("E"), entrada);
        q.executar();
        while (q.proximo())
            ids.push_back(int(q.campo(0).inteiro()));
        t.commit();
    }
    ISC_STATUS_ARRAY st;
    fb::Transacao t(c);
    isc_stmt_handle stmt = 0;
    isc_dsql_allocate_statement(st, c.handle(), &stmt);
    const char *sql = "UPDATE TBENTRADASDET SET LANCADO = 'S' WHERE ID = ?";
    isc_dsql_prepare(st, t.handle(), &stmt, 0, sql, SQL_DIALECT_V6, nullptr);
    XSQLDA *entradaDa = static_cast<XSQLDA *>(std::calloc(1, XSQLDA_LENGTH(1)));
    entradaDa->version = SQLDA_VERSION1;
    entradaDa->sqln = 1;
    isc_dsql_describe_bind(st, &stmt, SQL_DIALECT_V6, entradaDa);
    int valor = 0;
    short ind = 0;
    entradaDa->sqlvar[0].sqltype = SQL_LONG + 1;
    entradaDa->sqlvar[0].sqllen = sizeof(int);
    entradaDa->sqlvar[0].sqldata = reinterpret_cast<char *>(&valor);
    entradaDa->sqlvar[0].sqlind = &ind;
    for (int id : ids) {
        valor = id;
        if (isc_dsql_execute(st, t.handle(), &stmt, SQL_DIALECT_V6, entradaDa))
            throw std::runtime_error("falhou o lançamento pela API");
    }
    isc_dsql_free_statement(st, &stmt, DSQL_drop);
    std::free(entradaDa);
    t.commit();
}

// The database back to its size: the entry's movements and rows go again.
void desfazer(fb::Conexao &c, const QString &entrada)
{
    fb::Transacao t(c);
    for (const char *sql : {"DELETE FROM TBESTOQUESDET WHERE MOVIMENTO = :E", "DELETE FROM TBENTRADASDET WHERE ENTRADA = :E",
                            "DELETE FROM TBENTRADAS WHERE COD = :E"}) {
        fb::Comando d(t, QString::fromLatin1(sql));
        d.definir(QStringLiteral("E"), entrada);
        d.executar();
    }
    t.commit();
}

template <void (*postar)(fb::Conexao &, const QString &)>
void Lancar(benchmark::State &state)
{
    fb::Conexao c(state.range(0) == 0 ? g_banco10mil : g_banco1milhao);
    double pico = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString entrada = novaEntrada(c);
        bench::zerarPicoMemoria();
        state.ResumeTiming();
        postar(c, entrada);
        state.PauseTiming();
        pico = std::max(pico, bench::picoMemoriaMB());
        desfazer(c, entrada);
        state.ResumeTiming();
    }
    state.counters["pico_MB"] = pico;
    state.SetLabel(state.range(0) == 0 ? "10 mil movimentos" : "1 milhao de movimentos");
}

} // namespace

BENCHMARK(AbrirNota990)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(AbrirNota990Api)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(ChecagemDuplicidade)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(ChecagemDuplicidadeApi)->Unit(benchmark::kMillisecond);
BENCHMARK(Lancar<postarPeloProcedimento>)->Name("LancarEntrada990")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(Lancar<postarPelaApi>)->Name("LancarEntrada990_ApiDireta")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(20);

CORVANTEL_BENCHMARK_MAIN(preparar)
