// Many workstations on one Firebird server, for a fixed time each: the program starts a server of
// its own on a loopback port and folder, builds the database with the creation command's logic
// (forced writes on, its page cache), loads a shop, and then for N = 1, 2, 5, 10, 20 starts N
// workstation processes, each with its own attachment and cash box, doing a shop's mix through
// the same functions the windows call:
//   receipt of one instalment (70 %: the console's list and totals, then the receipt),
//   store credit posted as 3 instalments (10 %), current-account movement (10 %),
//   a 20-item NF-e of known products imported into stock (5 %), cancellation of a sale (5 %).
// Beside it, in the same run, the bare client: the receipt's writes (two counter draws, the
// instalment, the cash entry, the receipt row) as plain statements through the client API, at 1
// and 10 workstations, each run right after the program doing receipts alone at the same N: their
// p99s are printed side by side.
//
// Per operation: count, median and p99 latency, lock conflicts retried, refusals and failures; a
// receipt's writing alone (after the console's reads) is shown apart as "(gravação)". After each
// run the books are checked on the database: every counter number used once, the current-account
// and stock balance chains whole, cash = receipts + cash postings - reversals (and each cash box =
// what its workstation took in), stock = sum of movements, nothing half-written. The sweep runs
// three times, interleaved, and is read by its medians. A last run at 10 workstations kills one of
// them with SIGKILL halfway: the others go on and the books still check. `--contador` adds a run
// of bare counter draws (one counter row, 1 and 10 workstations): the ceiling of a hot counter.
//
// Targets at 10 workstations: receipts per second at least 5x one workstation's, receipt p99 under
// 250 ms, no operation failed by a lock conflict (each is retried, as a user would press again,
// at most 20 times), the books exact.
//
//   ninja -C build bench_carga && build/bench/bench_carga [--segundos 20] [--estacoes 1,2,5,10,20]
//                                         [--repeticoes 3] [--porta 3057] [--sem-api] [--sem-morte] [--contador]
//
// Every loop is bounded in count and time; the server listens on 127.0.0.1 only and is stopped
// (its own process id) at the end.

#include "PelaApi.h"
#include "BancoLoja.h"
#include "support/ServidorProprio.h"
#include "credit/regras/ConsultaCrediario.h"
#include "credit/regras/ContaCorrente.h"
#include "credit/regras/LancamentoParcelas.h"
#include "credit/regras/RecebimentoParcela.h"
#include "finance/regras/Vendas.h"
#include "masterdata/regras/Produtos.h"
#include "platform/Ambiente.h"
#include "platform/ModeloConsulta.h"
#include "shell/regras/CriarBanco.h"
#include "shell/untDados.h"
#include "shell/untRotinas.h"
#include "stock/regras/ImportacaoLote.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QMap>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTextStream>
#include <QThread>

#include <sys/prctl.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <map>
#include <numeric>
#include <random>
#include <set>
#include <tuple>
#include <vector>

namespace {

// ---- the shop ---------------------------------------------------------------------------------

constexpr int Clientes = 1200;           // customer i belongs to workstation (i - 1) mod N
constexpr int ParcelasPorCliente = 40;   // open, due in the future (no interest)
// 3000 sales over 1200 customers: customers 1 to 600 get three sales, the others two.
constexpr int Vendas = 3000;             // sale j of customer (j - 1) mod Clientes + 1
constexpr int ParcelasPorVenda = 3;
constexpr int Produtos = 5000;
// A small part of the 5000 loaded products, yet large beside the 20 items of a note: two notes
// written at the same moment share a product now and then, not in all of their items.
constexpr int ProdutosDasNotas = 2000;   // the notes' items are drawn from products 1..2000
constexpr int ItensDaNota = 20;
constexpr int MaxOperacoes = 200000;     // per workstation and run, whatever the time
// Counts the first try too: an operation is tried at most 20 times, with at most 19 waits in
// between.
constexpr int MaxTentativas = 20;
const QString OperacaoDebito = QStringLiteral("00000001");  // a purchase on account, no cash
const QString OperacaoCredito = QStringLiteral("00000002"); // a payment on account, in cash
const QString Usuario = QStringLiteral("ADMIN");

// Workstation 0 has box "001", workstation 9 has "010". The load creates the boxes with this
// function and rodar looks up their totals with it, so the form must be the same everywhere.
QString caixaDa(int estacao) { return QString::number(estacao + 1).rightJustified(3, u'0'); }
// Codes are text in the tables and are compared as text, so 42 must be written "00000042". A
// number of more than eight digits is not cut.
QString cod8(qint64 n) { return QString::number(n).rightJustified(8, u'0'); }

// One transaction for each call: what a call wrote is committed before the next step of the load
// begins.
void executar(fb::Conexao &c, const QString &sql)
{
    fb::Transacao t(c);
    t.executar(sql);
    t.commit();
}

// First column of the first row. No row and NULL both give 0, so a caller can't tell them from a
// stored zero.
std::int64_t umInteiro(fb::Conexao &c, const QString &sql)
{
    fb::Transacao t(c, fb::OpcoesTransacao::leitura());
    fb::Comando q(t, sql);
    const std::int64_t v = q.executarUmaLinha() && !q.campo(0).nulo() ? q.campo(0).inteiro() : 0;
    t.commit();
    return v;
}

// The NF-e of the load: a real supplier note with 20 items, each item's barcode put in at import.
QString g_modeloNota;

// Appends the modulo 11 check digit to the 43 digits of an NF-e key. From the right, the digits
// are multiplied by 2, 3, ... 9, then 2 again, and summed. For the sample note's key the sum is
// 844, 844 mod 11 is 8, and 11 - 8 = 3, the last digit of chaveModelo below.
QString chaveComDigito(const QString &quarentaETres)
{
    int soma = 0, peso = 2;
    for (int i = quarentaETres.size() - 1; i >= 0; --i) {
        soma += quarentaETres[i].digitValue() * peso;
        peso = peso == 9 ? 2 : peso + 1;
    }
    // Remainders 0 and 1 would give 11 and 10, which are not single digits, so both become 0.
    const int resto = soma % 11;
    return quarentaETres + QChar(u'0' + (resto < 2 ? 0 : 11 - resto));
}

// Note `numero` with the given products, written to `caminho`.
void escreverNota(const QString &caminho, int numero, const std::vector<int> &produtos)
{
    // Must be exactly the key inside the sample note: replacing a text that isn't found changes
    // nothing, and all notes would then carry one key.
    static const QString chaveModelo = QStringLiteral("42210775277525000178550030000266631762885493");
    // The pieces must add up to 43 digits: 23 + 2 + 9 + 1 + 8. Note 100003 puts "000100003" in the
    // number's place and "00100003" in the last eight, so two numbers give two keys. A number of
    // more than eight digits would make the key too long.
    const QString chave = chaveComDigito(QStringLiteral("42210775277525000178550") + QStringLiteral("03")
                                         + QString::number(numero).rightJustified(9, u'0') + QStringLiteral("1")
                                         + QString::number(numero).rightJustified(8, u'0'));
    QString xml = g_modeloNota;
    xml.replace(chaveModelo, chave).replace(QStringLiteral("<nNF>26663</nNF>"), QStringLiteral("<nNF>%1</nNF>").arg(numero));
    std::size_t i = 0;
    static const QRegularExpression ean(QStringLiteral("<cEAN>[^<]*</cEAN>"));
    QString saida;
    qsizetype de = 0;
    // Copies the text between the barcode tags as it is and writes a new tag for each match.
    // Product 7 becomes 7890000000007. The modulo starts again at the first product if the note
    // has more tags than there are products; the list must not be empty.
    for (auto m = ean.globalMatch(xml); m.hasNext();) {
        const auto r = m.next();
        saida += xml.mid(de, r.capturedStart() - de);
        saida += QStringLiteral("<cEAN>%1</cEAN>").arg(7890000000000LL + produtos[i++ % produtos.size()]);
        de = r.capturedEnd();
    }
    // What follows the last barcode; without it the XML would end in the middle of an item.
    saida += xml.mid(de);
    QFile f(caminho);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(saida.toUtf8());
}

// The shop, loaded through the server into the database the creation command made.
void carregarLoja(fb::Conexao &c, int maxEstacoes)
{
    // The boxes must exist before any workstation starts, so there must be at least as many as the
    // largest run has workstations.
    for (int e = 0; e < maxEstacoes; ++e)
        criarCaixa(c, caixaDa(e));
    executar(c, QStringLiteral("UPDATE TBOPCOES SET LEITORFIXO = 'N'"));
    // The default sale taxation of new products, as the settings window saves it.
    executar(c, QStringLiteral("UPDATE TBOPCOESGERAIS SET CFOP_VENDA = '5102', CSOSN_VENDA = '102', CST_PIS_VENDA = '49', "
                               "CST_COFINS_VENDA = '49'"));
    // The two operations differ in what the books later rely on: CAIXA = 'N' here means that a
    // debit leaves no cash entry, while the credit below has 'S' and is counted in the cash total.
    executar(c, QStringLiteral("INSERT INTO TBCCOPERACAO (COD, DESCRICAO, TIPO, CAIXA, FORMA) VALUES ('%1', "
                               "'COMPRA NA CONTA', 'D', 'N', 'DINHEIRO')").arg(OperacaoDebito));
    executar(c, QStringLiteral("INSERT INTO TBCCOPERACAO (COD, DESCRICAO, TIPO, CAIXA, FORMA) VALUES ('%1', "
                               "'PAGAMENTO NA CONTA', 'C', 'S', 'DINHEIRO')").arg(OperacaoCredito));
    {
        fb::Transacao t(c);
        bench::carregarClientes(t, Clientes);
        t.commit();
    }
    bench::detalhe::carregarProdutos(c, Produtos);
    // Open instalments 1..Clientes*40, due in the next months.
    executar(c, QStringLiteral(
        "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
        "INSERT INTO TBCREDIARIO (COD, CLIENTE, DATA, VALOR, VENCIMENTO, DOCUMENTO, NUMERODOC, HISTORICO, VENDEDOR, "
        "  COMISSAO, COMISSAOPAGO, PARCIAL, PAGO, NEGATIVADO, ATRAZO, CCUSTO, BAIXAS) "
        "VALUES (LPAD(:I, 8, '0'), LPAD(MOD(:I - 1, %2) + 1, 8, '0'), CURRENT_DATE, 20 + MOD(:I, 80), "
        "  CURRENT_DATE + 30 + MOD(:I, 300), 'PROMISSORIA', LPAD(:I, 8, '0'), 'CARNE ' || :I, '00000000', 0, 'S', "
        "  'N', 'N', 'N', 0, '0', 0); "
        "I = I + 1; END END").arg(Clientes * ParcelasPorCliente).arg(Clientes));
    // Sales on credit to cancel: three open instalments and one current-account posting each.
    const int baseVendas = Clientes * ParcelasPorCliente;
    // Sale J gets the instalments 48000 + (J - 1) * 3 + K: sale 1 has 48001 to 48003, sale 3000
    // ends at 57000. Their NUMERODOC is the sale's code, but the 'CARNE' instalments 1 to 3000
    // carry the same numbers there, so conferirLivros also asks for a HISTORICO that starts with
    // 'VENDA '.
    executar(c, QStringLiteral(
        "EXECUTE BLOCK AS DECLARE J INTEGER = 1; DECLARE K INTEGER; DECLARE CLI VARCHAR(8); BEGIN "
        "WHILE (J <= %1) DO BEGIN CLI = LPAD(MOD(:J - 1, %2) + 1, 8, '0'); "
        "INSERT INTO TBVENDAS (COD, DATA, HORA, CLIENTE, TIPO, VALORBRUTO, DESCONTO, ENTRADA, VALORLIQUIDO, CANCELADA) "
        "VALUES (LPAD(:J, 8, '0'), CURRENT_DATE, TIME '10:00', :CLI, 'CREDIARIO', 90, 0, 0, 90, 'N'); "
        "K = 1; WHILE (K <= %3) DO BEGIN "
        "INSERT INTO TBCREDIARIO (COD, CLIENTE, DATA, VALOR, VENCIMENTO, DOCUMENTO, NUMERODOC, HISTORICO, VENDEDOR, "
        "  COMISSAO, COMISSAOPAGO, PARCIAL, PAGO, NEGATIVADO, ATRAZO, CCUSTO, BAIXAS) "
        "VALUES (LPAD(%4 + (:J - 1) * %3 + :K, 8, '0'), :CLI, CURRENT_DATE, 30, CURRENT_DATE + 30 * :K, 'CREDIARIO', "
        "  LPAD(:J, 8, '0'), 'VENDA ' || :J, '00000000', 0, 'S', 'N', 'N', 'N', 0, '0', 0); "
        "K = K + 1; END "
        "INSERT INTO TBCCHISTORICO (COD, CLIENTE, HISTORICO, DATA, VALOR, TIPO, OPERACAO, DOCUMENTO, VENDA, COMISSAO, "
        "  PAGA, PARCELAMENTO, NPARCELAMENTO) VALUES (LPAD(:J, 8, '0'), :CLI, 'COMPRA', CURRENT_DATE, 25, 'DEBITO', "
        "  '00000000', LPAD(:J, 8, '0'), 'S', 0, 'S', 'N', '000000'); "
        "J = J + 1; END END").arg(Vendas).arg(Clientes).arg(ParcelasPorVenda).arg(baseVendas));
    // The rows above got their codes without drawing from the counters, so each counter is lifted
    // to the loaded codes; otherwise a new row could take a number already in use. For CONTASR
    // this gives (48000 + 9000) / 10 + 1 = 5701, one above 0005700, the first seven digits of the
    // last loaded instalment.
    elevarContador(c, QStringLiteral("MOVCC"), Vendas);
    elevarContador(c, QStringLiteral("CLIENTES"), Clientes);
    elevarContador(c, QStringLiteral("PRODUTOS"), Produtos);
    // Manual postings draw bases of 7 digits: above every loaded instalment's code.
    elevarContador(c, QStringLiteral("CONTASR"), (baseVendas + Vendas * ParcelasPorVenda) / 10 + 1);
    executar(c, QStringLiteral("INSERT INTO TB_SPEDF_EMPRESA (ID, NOME_EMPRESA, COD_MUNICIPIO) VALUES (1, 'LOJA', 2304400)"));
}

// ---- one workstation --------------------------------------------------------------------------

enum Op { Recebimento, Crediario, ContaCorrente, NotaFiscal, Cancelamento, ReciboApi, Contador, GravacaoRecibo, NumOps };
// Indexed by Op, so both lists must keep the same order. The first five are the mix, in the order
// of the weights in executarEstacao. The Op number is also what goes into the result files and the
// --so argument, where NumOps stands for the whole mix.
const char *const NomesOps[NumOps] = {"recebimento", "crediario3x", "contacorrente", "nfe20itens", "cancelamento",
                                      "recibo_api", "contador", " (gravação)"};

// The order is fixed by the letters "ORBF" with which executarEstacao writes the outcome. Of the
// four, Bloqueio alone is tried again; a refusal is an answer of the program and is counted apart
// from failures.
enum class Fim { Ok, Recusa, Bloqueio, Falha };
// A default value means success with no cash moved, which is why several operations end with an
// empty pair of braces.
struct Resultado {
    Fim fim = Fim::Ok;
    QString texto;
    // Signed, and left at zero when the operation moves no cash. rodar adds up these values and
    // compares them with the box in the database, so it must be the exact amount written there.
    Decimal caixa;         // money into this workstation's cash box
    double gravacaoMs = 0; // a receipt: the time of its writing alone, the console's reads left out
};

// What one workstation process keeps between operations. It is filled by position in
// executarEstacao, so a field added or moved here must be moved there too. The customers and sales
// of two workstations never overlap; what they compete for is shared rows, such as the counters.
struct Estacao {
    fb::Conexao &c;
    int indice, estacoes;
    QString caixa;
    QDate hoje;
    std::mt19937 rng;
    QString pasta;
    std::vector<QString> clientes;
    // Moves on at each draw, also when the operation is later refused or tried again, so a retry
    // usually works on another customer.
    std::size_t proximoCliente = 0;
    std::vector<QString> vendas;
    // Moves on only after cancelarVenda has returned, so a cancellation stopped by a lock is tried
    // again on the same sale.
    std::size_t proximaVenda = 0;
    // Notes imported so far. It is part of the next note's number, so a note that didn't enter is
    // written again under the same number.
    int notas = 0;
    // The texts the program would have shown in message boxes, three for each message, added by
    // the hook set in executarEstacao.
    QStringList mensagens;

    // Goes round the shuffled list without end. The list is not empty, as there are far more
    // customers than the 20 workstations allowed.
    QString cliente() { return clientes[proximoCliente++ % clientes.size()]; }
};

// Some conflicts arrive as text and not as fb::ErroBloqueio: in a message box, in the result of a
// note's import or in a general error. They must be told apart here, or they would count as
// refusals or failures instead of being tried again. "bloquead" covers both "bloqueado" and
// "bloqueada".
bool ehBloqueio(const QString &texto)
{
    return texto.contains(QLatin1String("lock conflict"), Qt::CaseInsensitive)
           || texto.contains(QLatin1String("deadlock"), Qt::CaseInsensitive)
           || texto.contains(QLatin1String("update conflicts"), Qt::CaseInsensitive)
           || texto.contains(QLatin1String("bloquead"), Qt::CaseInsensitive);
}

// Does the console's reads first (list, totals, options, the instalment) and then the receipt, and
// times the last step apart. receberParcela reports trouble through message boxes, so the reason
// of a refusal is taken from the messages gathered meanwhile.
Resultado receber(Estacao &e)
{
    Resultado r;
    // At most one round over the customers, so the search ends even when all the instalments have
    // been paid.
    for (std::size_t tentados = 0; tentados < e.clientes.size(); ++tentados) {
        const QString cli = e.cliente();
        ConsultaCrediario consulta(e.c, e.hoje);
        ModeloConsulta lista;
        lista.abrir(e.c, ConsultaCrediario::SqlLista, consulta.parametros(cli));
        if (lista.rowCount() == 0)
            continue;
        const TotaisCrediario totais = consulta.lerTotais(cli);
        const LinhaCrediario linha = linhaDoModelo(lista, 0);
        OpcoesRecebimento opcoes;
        {
            fb::Transacao t(e.c, fb::OpcoesTransacao::leitura());
            opcoes = lerOpcoesRecebimento(t);
            t.commit();
        }
        // The list's code is padded back to the eight digits under which the table holds it.
        auto parcela = lerParcela(e.c, linha.cd.rightJustified(8, u'0'));
        if (!parcela)
            return {Fim::Recusa, QStringLiteral("parcela sumiu"), {}};
        // Must come before the copy into d.parcela: the copy, and the amount reported as taken in,
        // both have to come from the prepared instalment.
        prepararPagamento(*parcela, linha, opcoes.jurosDiario, e.hoje);
        DadosRecebimento d;
        d.parcela = *parcela;
        d.nomeCliente = QStringLiteral("CLIENTE ") + QString::number(cli.toInt());
        d.formaPagamento = QStringLiteral("DINHEIRO");
        d.saldoAnterior = totais.principal.value_or(Decimal());
        // Clears what earlier operations left, so that the messages read below belong to this
        // receipt.
        e.mensagens.clear();
        QElapsedTimer gravacao;
        gravacao.start();
        const ResultadoRecebimento rr = receberParcela(e.c, d, e.caixa, Usuario);
        r.gravacaoMs = double(gravacao.nsecsElapsed()) / 1e6;
        if (rr.recebido) {
            // The amount that conferirLivros and rodar expect to find in the cash box for this
            // instalment.
            r.caixa = parcela->VALORPAGO;
            return r;
        }
        // Entries 0 and 2 are the first and third text of the first message. value() gives an
        // empty string for a missing entry, so a receipt that failed without a message counts as
        // refused, not as locked.
        const QString m = e.mensagens.join(QLatin1Char('|'));
        // The window's lock message names the instalment as taken; the log holds the server's text.
        const bool bloqueio = e.mensagens.value(0) == QLatin1String("Erro ao receber a conta")
                              && (e.mensagens.value(2) == QLatin1String("Esta parcela não está mais em aberto")
                                  || ehBloqueio(m));
        return {bloqueio ? Fim::Bloqueio : Fim::Recusa, m, {}};
    }
    return {Fim::Recusa, QStringLiteral("sem parcelas em aberto"), {}};
}

// The calls go in the order novo, gerar, gravar; a refusal by gerar ends the operation before
// anything is saved. Errors other than a lock pass on to the loop in executarEstacao.
Resultado lancarCrediario(Estacao &e)
{
    LancamentoConta l(e.c);
    try {
        l.novo();
        ContaDigitada conta;
        conta.CLIENTE = e.cliente();
        conta.VALOR = QStringLiteral("90,00");
        // The mark by which conferirLivros finds these postings among the loaded instalments. The
        // value of 3 for PARCELAS below is checked there as well, so the two places must change
        // together.
        conta.HISTORICO = QStringLiteral("COMPRA CARGA");
        conta.PARCELAS = QStringLiteral("3");
        conta.TIPO = QStringLiteral("PROMISSORIA");
        conta.PERIODO = QStringLiteral("30");
        conta.data = e.hoje.toString(QStringLiteral("dd/MM/yyyy"));
        if (const auto falha = l.gerar(conta))
            return {Fim::Recusa, falha->linha1, {}};
        l.gravar();
    } catch (const fb::ErroBloqueio &x) {
        return {Fim::Bloqueio, x.mensagem(), {}};
    }
    return {};
}

// One movement in two is a credit. The operation and the customer are read again for each
// movement, and the input is checked by criticarMovimento before it is saved.
Resultado movimentarConta(Estacao &e)
{
    const bool credito = std::uniform_int_distribution<int>(0, 1)(e.rng) == 1;
    const QString cli = e.cliente();
    const auto operacao = lerOperacaoCC(e.c, credito ? OperacaoCredito : OperacaoDebito);
    const auto cliente = lerClienteCC(e.c, cli);
    if (!operacao || !cliente)
        return {Fim::Recusa, QStringLiteral("sem operacao ou cliente"), {}};
    MovimentoDigitado m;
    m.data = e.hoje;
    m.cliente = cli;
    m.operacao = operacao->cod;
    m.historico = operacao->descricao;
    // An integer with two decimals: 1000 + 100 * 7 = 1700 is 17.00. The values go from 10.00 to
    // 60.00 in steps of 1.00.
    m.valor = Decimal::deEscalado(1000 + 100 * std::uniform_int_distribution<int>(0, 50)(e.rng), 2);
    if (const auto falha = criticarMovimento(m))
        return {Fim::Recusa, falha->mensagem, {}};
    try {
        gravarMovimentoCC(e.c, m, {}, *operacao, *cliente, e.caixa, Usuario);
    } catch (const fb::ErroBloqueio &x) {
        return {Fim::Bloqueio, x.mensagem(), {}};
    }
    // Reports cash only for an operation that goes through the cash box, negative for a debit.
    // With the two operations of the load, a credit of 17.00 gives 17.00 and a debit gives zero.
    return {Fim::Ok, {}, operacao->lancaNoCaixa() ? (operacao->debito() ? -*m.valor : *m.valor) : Decimal()};
}

// Writes a note and imports it. The caller draws the products before its retry loop, and the
// note's number stays the same until an import succeeds, so a retry repeats the same note.
Resultado importarNota(Estacao &e, std::vector<int> &produtos)
{
    const QString arquivo = QDir(e.pasta).filePath(QStringLiteral("nota-procNFe.xml"));
    // Workstation 0 numbers its notes from 100000, workstation 1 from 200000, so the numbers stay
    // apart as long as one workstation imports fewer than 100,000. They are also clear of note 1,
    // which is imported while the database is prepared.
    const int numero = 100000 * (e.indice + 1) + e.notas;
    escreverNota(arquivo, numero, produtos);
    const auto cfg = lerConfiguracaoProdutos(e.c, e.caixa);
    if (!cfg)
        return {Fim::Recusa, QStringLiteral("sem a tributação padrão"), {}};
    const ResultadoArquivoNFe r = importarArquivoNFe(e.c, arquivo, *cfg);
    if (r.situacao == ResultadoArquivoNFe::Situacao::Importada) {
        // Counted only after the import, so a failed try leaves no gap and doesn't use up the
        // number.
        ++e.notas;
        return {};
    }
    // importarArquivoNFe returns its errors as text, so a lock is recognised by its words; any
    // other outcome is a refusal and isn't tried again.
    return {r.situacao == ResultadoArquivoNFe::Situacao::Erro && ehBloqueio(r.texto) ? Fim::Bloqueio : Fim::Recusa, r.texto,
            {}};
}

Resultado cancelar(Estacao &e)
{
    // In a long run a workstation can use up its sales. That is a refusal, so it doesn't count as
    // a failure.
    if (e.proximaVenda >= e.vendas.size())
        return {Fim::Recusa, QStringLiteral("sem vendas a cancelar"), {}};
    const QString venda = e.vendas[e.proximaVenda];
    try {
        const ResultadoCancelamento r = cancelarVenda(e.c, venda, e.hoje);
        // Skipped when a lock throws above. It also moves past a sale found already cancelled,
        // which would be refused again each time.
        ++e.proximaVenda;
        if (r != ResultadoCancelamento::Cancelada)
            return {Fim::Recusa, MensagemJaCancelada, {}};
    } catch (const fb::ErroBloqueio &x) {
        return {Fim::Bloqueio, x.mensagem(), {}};
    }
    return {};
}

// The bare client's receipt: the same writes as plain statements, counters in their own
// transactions as the program draws them.
Resultado reciboPelaApi(Estacao &e)
{
    // As in receber, at most one round over the customers until one with an open instalment is
    // found.
    for (std::size_t tentados = 0; tentados < e.clientes.size(); ++tentados) {
        const QString cli = e.cliente();
        QByteArray parcela, valor;
        {
            fb::Transacao t(e.c, fb::OpcoesTransacao::leitura());
            // Takes the open instalment that falls due first.
            fb::Comando q(t, QStringLiteral("SELECT FIRST 1 COD, VALOR FROM TBCREDIARIO WHERE CLIENTE = :C AND PAGO = 'N' "
                                            "ORDER BY VENCIMENTO"));
            q.definir(QStringLiteral("C"), cli);
            if (!q.executarUmaLinha())
                continue;
            parcela = q.campo(0).texto().toLatin1();
            valor = q.campo(1).decimal().texto().toLatin1();
            t.commit();
        }
        // A counter's draw waits for its row and, when the holder commits first, tries again a
        // moment later, as the program's does.
        auto contador = [&](const char *nome) {
            // Each number is drawn and committed in a transaction of its own, so the counter's row
            // is locked for a moment and not for the whole receipt. The price is that a number is
            // lost when the receipt fails afterwards; the books check for repeated numbers, not
            // for gaps.
            for (int i = 0;; ++i) {
                try {
                    fb::OpcoesTransacao o;
                    o.espera = true;
                    o.tempoEspera = 5;
                    fb::Transacao t(e.c, o);
                    // Adds and reads in one statement. A separate SELECT would let two
                    // workstations read the same number.
                    fb::Comando u(t, QStringLiteral("UPDATE TBCODIGOS2 SET COD = COD + 1 WHERE TABELA = :T RETURNING COD"));
                    u.definir(QStringLiteral("T"), QString::fromLatin1(nome));
                    u.executarUmaLinha();
                    const QByteArray n = cod8(u.campo(0).inteiro()).toLatin1();
                    t.commit();
                    return n;
                } catch (const fb::ErroBloqueio &) {
                    // Gives up after 1001 tries and passes the lock on to the handler around the
                    // receipt.
                    if (i >= 1000)
                        throw;
                    // Waits 0.2 to 2.2 ms, chosen at random, so that workstations stopped at the
                    // same moment don't all come back together.
                    QThread::usleep(200 + std::uniform_int_distribution<int>(0, 2000)(e.rng));
                }
            }
        };
        try {
            // Both numbers are drawn before the receipt's transaction opens, so no counter row
            // stays locked while the three writes are made.
            const QByteArray recibo = contador("RECIBOS");
            const QByteArray lancamento = contador("CAIXA");
            fb::Transacao t(e.c);
            bench::consultaPelaApi(e.c, t, "UPDATE TBCREDIARIO SET PAGO = 'S', VALORPAGO = VALOR, DATAPAGAMENTO = CURRENT_DATE "
                                           "WHERE COD = ? AND PAGO = 'N'", {parcela});
            // The description must start with 'REC. ', because conferirLivros counts the receipts'
            // cash entries by it. The box is this workstation's, so that rodar can compare its
            // total.
            bench::consultaPelaApi(e.c, t, "INSERT INTO TBCAIXA (COD, CAIXA, DESCRICAO, DATA, HORA, TIPO, CONTA, VALOR, VENDA) "
                                           "VALUES (?, ?, 'REC. API', CURRENT_DATE, CURRENT_TIME, 'DINHEIRO', 'CREDITO', ?, 'N')",
                                   {lancamento, e.caixa.toLatin1(), valor});
            // DOCUMENTO holds the instalment's code, by which conferirLivros ties the receipt to a
            // paid instalment. With a discount of 0, TOTAL equals the cash entry.
            bench::consultaPelaApi(e.c, t, "INSERT INTO TBRECIBOS (COD, DATA, HORA, VALOR, JUROS, DESCONTO, TOTAL, CLIENTE, "
                                           "DOCUMENTO) VALUES (?, CURRENT_DATE, CURRENT_TIME, ?, 0, 0, ?, ?, ?)",
                                   {recibo, valor, valor, cli.toLatin1(), parcela});
            // The paid instalment, the cash entry and the receipt are committed together: a
            // workstation killed before this point leaves none of the three.
            t.commit();
        } catch (const std::runtime_error &x) {
            return {ehBloqueio(QString::fromUtf8(x.what())) ? Fim::Bloqueio : Fim::Falha, QString::fromUtf8(x.what()), {}};
        }
        return {Fim::Ok, {}, Decimal::deTexto(QString::fromLatin1(valor)).value_or(Decimal())};
    }
    return {Fim::Recusa, QStringLiteral("sem parcelas em aberto"), {}};
}

// Runs until `segundos` pass or MaxOperacoes are done; one line per finished operation into
// `saida` ("op ms retries end value"), flushed at once so that a killed workstation leaves what
// it finished.
int executarEstacao(const QString &banco, int indice, int estacoes, int segundos, Op so, const QString &saida)
{
    // A folder for each process: all workstations write their note under the same file name and
    // would otherwise overwrite one another's.
    QTemporaryDir pasta;
    Ambiente::definirPastaTrabalho(pasta.path());
    fb::Conexao c(banco);
    // The values follow the order of the fields in Estacao. The seed depends on the workstation
    // alone, so workstation 3 starts with the same draws in each run; later ones can differ,
    // because retries draw from the same generator.
    Estacao e{c, indice, estacoes, caixaDa(indice), Ambiente::hoje(), std::mt19937(std::uint32_t(1000 + indice)),
              pasta.path(), {}, 0, {}, 0, 0, {}};
    // Workstation 2 of 10 gets customers 3, 13, 23 and so on, 120 in all.
    for (int i = 1 + indice; i <= Clientes; i += estacoes)
        e.clientes.push_back(cod8(i));
    // A sale goes to the workstation that owns its customer. With 10 workstations, sale 1203 has
    // (1203 - 1) mod 1200 = 2, so it belongs to customer 3 and to workstation 2.
    for (int j = 1; j <= Vendas; ++j)
        if ((((j - 1) % Clientes)) % estacoes == indice)
            e.vendas.push_back(cod8(j));
    std::shuffle(e.clientes.begin(), e.clientes.end(), e.rng);
    // Nobody is there to press a button, so the message box is replaced by a function that keeps
    // the texts and returns 1. It holds a reference to e, which is why the former function is put
    // back before this one returns.
    auto anterior = pontoMostrarMensagem.substituir(
        std::make_unique<std::function<int(QString, QString, QString, TipoMensagem, BotaoPadrao)>>(
            [&e](QString a, QString b, QString c3, TipoMensagem, BotaoPadrao) {
                e.mensagens << a << b << c3;
                return 1;
            }));
    QFile f(saida);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 2;
    QElapsedTimer relogio;
    relogio.start();
    // The weights follow the order of Op: of 100 operations, about 70 receipts, 10 credit
    // postings, 10 account movements, 5 notes and 5 cancellations.
    std::discrete_distribution<int> mistura({70, 10, 10, 5, 5});
    std::vector<int> produtos(ItensDaNota);
    // The time is looked at between operations: one begun just before the end is still finished
    // and written down.
    for (int n = 0; n < MaxOperacoes && relogio.elapsed() < qint64(segundos) * 1000; ++n) {
        const Op op = so != NumOps ? so : Op(mistura(e.rng));
        // Drawn outside the retry loop, so a note stopped by a lock is tried again with the same
        // items. std::sample gives 20 different numbers and keeps their ascending order.
        if (op == NotaFiscal) {
            std::vector<int> todos(ProdutosDasNotas);
            std::iota(todos.begin(), todos.end(), 1);
            std::sample(todos.begin(), todos.end(), produtos.begin(), ItensDaNota, e.rng);
        }
        // Started once for the operation, so its latency includes the failed tries and the waits
        // between them, as a user would feel it.
        QElapsedTimer t;
        t.start();
        Resultado r;
        int tentativas = 0;
        for (;;) {
            try {
                switch (op) {
                case Recebimento: r = receber(e); break;
                case Crediario: r = lancarCrediario(e); break;
                case ContaCorrente: r = movimentarConta(e); break;
                case NotaFiscal: r = importarNota(e, produtos); break;
                case Cancelamento: r = cancelar(e); break;
                case Contador: gerarCodigo(e.c, QStringLiteral("RECIBOS"), 8); break;
                default: r = reciboPelaApi(e); break;
                }
            } catch (const fb::ErroBloqueio &x) {
                r = {Fim::Bloqueio, x.mensagem(), {}};
            } catch (const fb::Erro &x) {
                // A conflict can also come as a general database error; its text decides whether
                // it is tried again.
                r = {ehBloqueio(x.mensagem()) ? Fim::Bloqueio : Fim::Falha, x.mensagem(), {}};
            }
            // Leaves the loop unless a lock stopped the operation. tentativas counts the tries
            // lost to locks: 2 for a success at the third try, 20 when it gives up. The wait below
            // is 1 to 5 ms after the first, and up to 15 ms after the third.
            if (r.fim != Fim::Bloqueio || ++tentativas >= MaxTentativas)
                break;
            // As a user pressing again: a moment later, a little longer each time.
            QThread::usleep(1000 * std::uniform_int_distribution<int>(1, 5 * tentativas)(e.rng));
        }
        const char fim = "ORBF"[int(r.fim)];
        // Six fields separated by spaces: operation, milliseconds, tries lost to locks, outcome
        // letter, cash, and milliseconds of a receipt's writing. rodar reads them by position.
        f.write(QStringLiteral("%1 %2 %3 %4 %5 %6\n")
                    .arg(int(op))
                    .arg(double(t.nsecsElapsed()) / 1e6, 0, 'f', 3)
                    .arg(tentativas)
                    .arg(QChar::fromLatin1(fim))
                    .arg(r.caixa.texto())
                    .arg(r.gravacaoMs, 0, 'f', 3)
                    .toUtf8());
        f.flush();
        if (r.fim == Fim::Falha || r.fim == Fim::Bloqueio)
            std::fprintf(stderr, "estacao %d %s: %s\n", indice, NomesOps[op], qPrintable(r.texto));
    }
    pontoMostrarMensagem.substituir(std::move(anterior));
    return 0;
}

// ---- the server -------------------------------------------------------------------------------

// A Firebird server of our own on 127.0.0.1:porta (tests/support).
using Servidor = ServidorProprio;

// ---- the books --------------------------------------------------------------------------------

struct Livros {
    // An empty list means that the books are right. Broken rules are gathered instead of ending
    // the check at the first, so one run shows them all.
    QStringList falhas;
    void exigir(bool ok, const QString &o_que)
    {
        if (!ok)
            falhas << o_que;
    }
};

// Runs after the workstations have ended, so nothing changes between one query and the next. It
// reads the tables directly and does not use the program's functions for balances, so an error
// there isn't repeated here.
Livros conferirLivros(fb::Conexao &c)
{
    Livros l;
    fb::Transacao t(c, fb::OpcoesTransacao::leitura());
    // No row or NULL counts as 0, as a sum over an empty table must; the comparisons below then
    // also hold in a run without that kind of operation.
    auto inteiro = [&](const QString &sql) {
        fb::Comando q(t, sql);
        return q.executarUmaLinha() && !q.campo(0).nulo() ? q.campo(0).inteiro() : std::int64_t(0);
    };
    auto decimal = [&](const QString &sql) {
        fb::Comando q(t, sql);
        return q.executarUmaLinha() && !q.campo(0).nulo() ? q.campo(0).decimal() : Decimal();
    };
    // Every number of a counter used once, and none above the counter.
    const std::pair<const char *, const char *> numerados[] = {
        {"TBCAIXA", "CAIXA"}, {"TBRECIBOS", "RECIBOS"}, {"TBCCHISTORICO", "MOVCC"}, {"TBENTRADAS", "ENTRADA"}};
    for (const auto &[tabela, contador] : numerados) {
        const QString tb = QLatin1String(tabela);
        // Two workstations that drew the same number would show up here as one code on two rows.
        l.exigir(inteiro(QStringLiteral("SELECT COUNT(*) FROM (SELECT COD FROM %1 GROUP BY COD HAVING COUNT(*) > 1)").arg(tb)) == 0,
                 tb + QStringLiteral(": número repetido"));
        // A highest code above the counter means that a number was used without being drawn, and
        // that a later draw would repeat it.
        l.exigir(inteiro(QStringLiteral("SELECT MAX(CAST(COD AS BIGINT)) FROM %1").arg(tb))
                     <= inteiro(QStringLiteral("SELECT COD FROM TBCODIGOS2 WHERE TABELA = '%1'").arg(QLatin1String(contador))),
                 tb + QStringLiteral(": número acima do contador"));
    }
    // CONTASR: a posting's document number and its instalments' base are two draws, never shared.
    l.exigir(inteiro(QStringLiteral(
                 "SELECT COUNT(*) FROM (SELECT N FROM (SELECT DISTINCT CAST(NUMERODOC AS BIGINT) N, NUMERODOC D FROM TBCREDIARIO "
                 "WHERE HISTORICO STARTING 'COMPRA CARGA' UNION ALL SELECT DISTINCT CAST(SUBSTRING(COD FROM 1 FOR 7) AS BIGINT), "
                 "NUMERODOC FROM TBCREDIARIO WHERE HISTORICO STARTING 'COMPRA CARGA') GROUP BY N HAVING COUNT(*) > 1)")) == 0,
             QStringLiteral("CONTASR: número usado duas vezes"));
    // The three instalments of a posting share its document number, so a group of one or two is a
    // posting saved in part, and a larger one is a number used twice.
    l.exigir(inteiro(QStringLiteral("SELECT COUNT(*) FROM (SELECT NUMERODOC FROM TBCREDIARIO WHERE HISTORICO STARTING "
                                    "'COMPRA CARGA' GROUP BY NUMERODOC HAVING COUNT(*) <> 3)")) == 0,
             QStringLiteral("lançamento de crediário sem as 3 parcelas"));
    // Receipts: each paid instalment has one receipt and one cash entry; nothing half-written.
    const auto recibos = inteiro(QStringLiteral("SELECT COUNT(*) FROM TBRECIBOS"));
    l.exigir(recibos == inteiro(QStringLiteral("SELECT COUNT(*) FROM TBCREDIARIO WHERE PAGO = 'S'")),
             QStringLiteral("parcelas pagas <> recibos"));
    // The equal counts above could hide one receipt too many and another missing, so each receipt
    // is also matched with its own paid instalment.
    l.exigir(inteiro(QStringLiteral("SELECT COUNT(*) FROM TBRECIBOS R WHERE NOT EXISTS (SELECT 1 FROM TBCREDIARIO C "
                                    "WHERE C.COD = R.DOCUMENTO AND C.PAGO = 'S')")) == 0,
             QStringLiteral("recibo de parcela não paga"));
    l.exigir(recibos == inteiro(QStringLiteral("SELECT COUNT(*) FROM TBCAIXA WHERE DESCRICAO STARTING 'REC. '")),
             QStringLiteral("recibos <> lançamentos de recebimento no caixa"));
    // Cash = receipts + cash postings on account - reversals (none in the mix).
    const Decimal caixa = decimal(QStringLiteral("SELECT SUM(IIF(CONTA = 'CREDITO', VALOR, -VALOR)) FROM TBCAIXA"));
    const Decimal recebido = decimal(QStringLiteral("SELECT SUM(TOTAL - DESCONTO) FROM TBRECIBOS"));
    const Decimal pagoNasParcelas = decimal(QStringLiteral("SELECT SUM(C.VALORPAGO) FROM TBCREDIARIO C WHERE C.PAGO = 'S'"));
    // The join keeps the movements of operations that go through the cash box. The postings that
    // came with the loaded sales have operation 00000000 and are not among the two that the load
    // creates.
    const Decimal naConta = decimal(QStringLiteral(
        "SELECT SUM(IIF(H.TIPO = 'DEBITO', -H.VALOR, H.VALOR)) FROM TBCCHISTORICO H JOIN TBCCOPERACAO O ON O.COD = H.OPERACAO "
        "WHERE O.CAIXA = 'S'"));
    const Decimal estornos = decimal(QStringLiteral("SELECT SUM(VALOR) FROM TBCAIXA WHERE DESCRICAO STARTING 'ESTORNO'"));
    // The values are exact decimals, so they are compared for equality, without a tolerance.
    l.exigir(caixa == recebido + naConta - estornos,
             QStringLiteral("caixa %1 <> recibos %2 + conta corrente %3 - estornos %4")
                 .arg(caixa.texto(), recebido.texto(), naConta.texto(), estornos.texto()));
    l.exigir(recebido == pagoNasParcelas, QStringLiteral("recibos %1 <> pago nas parcelas %2").arg(recebido.texto(), pagoNasParcelas.texto()));
    l.exigir(inteiro(QStringLiteral("SELECT COUNT(*) FROM TBCCHISTORICO H JOIN TBCCOPERACAO O ON O.COD = H.OPERACAO "
                                    "WHERE O.CAIXA = 'S'"))
                 == inteiro(QStringLiteral("SELECT COUNT(*) FROM TBCAIXA WHERE CODVENDA = '00000000'")),
             QStringLiteral("movimento de conta sem o seu lançamento no caixa"));
    // Cancelled sales: no open instalment left, one "COMPRA CANCELADA" credit per posting.
    l.exigir(inteiro(QStringLiteral("SELECT COUNT(*) FROM TBVENDAS V JOIN TBCREDIARIO C ON C.NUMERODOC = V.COD "
                                    "WHERE V.CANCELADA = 'S' AND C.PAGO = 'N' AND C.HISTORICO STARTING 'VENDA '")) == 0,
             QStringLiteral("venda cancelada com parcela em aberto"));
    // The load gives each sale exactly one account posting, so a cancelled sale must show exactly
    // one such credit.
    l.exigir(inteiro(QStringLiteral("SELECT COUNT(*) FROM TBVENDAS WHERE CANCELADA = 'S'"))
                 == inteiro(QStringLiteral("SELECT COUNT(*) FROM TBCCHISTORICO WHERE HISTORICO = 'COMPRA CANCELADA'")),
             QStringLiteral("venda cancelada sem o crédito na conta"));
    // Imported notes whole: 20 items, 20 movements.
    l.exigir(inteiro(QStringLiteral("SELECT COUNT(*) FROM TBENTRADAS E WHERE (SELECT COUNT(*) FROM TBENTRADASDET D "
                                    "WHERE D.ENTRADA = E.COD) <> %1 OR (SELECT COUNT(*) FROM TBESTOQUESDET M "
                                    "WHERE M.MOVIMENTO = E.COD) <> %1").arg(ItensDaNota)) == 0,
             QStringLiteral("nota importada pela metade"));
    // Current-account chains: each movement's balance follows from the one before, the customer's
    // balance is the last, and the movements' starts are exactly 0 and the other movements' ends.
    {
        // The rows come by customer but in no known order within one, so the chain can't be
        // followed step by step; starts and ends are compared as sets with repetition.
        fb::Comando q(t, QStringLiteral("SELECT H.CLIENTE, H.TIPO, H.VALOR, H.SALDOANTES, H.SALDO, C.SALDOCC FROM TBCCHISTORICO H "
                                        "JOIN TBCLIENTES C ON C.COD = H.CLIENTE ORDER BY H.CLIENTE"));
        q.executar();
        struct Cadeia { std::multiset<std::int64_t> antes, depois; std::int64_t soma = 0, saldo = 0; bool conta = true; };
        std::map<QString, Cadeia> cadeias;
        while (q.proximo()) {
            Cadeia &k = cadeias[q.campo(0).texto()];
            // Scaled to whole thousandths, so 25.00 becomes 25000 and sums and comparisons are
            // exact.
            const std::int64_t v = q.campo(2).decimal().escalado(3), a = q.campo(3).decimal().escalado(3),
                               d = q.campo(4).decimal().escalado(3);
            // A debit raises the balance, which is what the customer owes; a credit lowers it.
            const std::int64_t sinal = q.campo(1).texto() == QLatin1String("DEBITO") ? 1 : -1;
            k.conta = k.conta && d == a + sinal * v;
            k.soma += sinal * v;
            k.antes.insert(a);
            k.depois.insert(d);
            k.saldo = q.campo(5).decimal().escalado(3);
        }
        int quebradas = 0;
        for (auto &[cli, k] : cadeias) {
            // Each balance reached is the start of another movement, except the last, and one
            // movement starts from 0. With movements 0 to 25 and 25 to 10 and a balance of 10, the
            // ends {25, 10} lose 10 and gain 0, which gives the starts {0, 25}. Two movements that
            // both read the same old balance would break this equality.
            std::multiset<std::int64_t> esperado = k.depois;
            // One occurrence is looked up and erased by its position: erasing by value would
            // remove all movements that ended on the same balance.
            const auto ultimo = esperado.find(k.saldo);
            const bool terminaNoSaldo = ultimo != esperado.end();
            if (terminaNoSaldo)
                esperado.erase(ultimo);
            esperado.insert(0);
            if (!k.conta || k.soma != k.saldo || !terminaNoSaldo || esperado != k.antes)
                ++quebradas;
        }
        l.exigir(quebradas == 0, QStringLiteral("%1 contas correntes com a cadeia de saldos quebrada").arg(quebradas));
    }
    // Stock chains by movement order; the product's stock = its last balance = the sum of its movements.
    {
        // Here the movements do have an order, by ID, so one pass with the last balance in hand is
        // enough. Products without movements don't come up in this query.
        fb::Comando q(t, QStringLiteral("SELECT M.PRODUTO, M.ENTRADA, M.SAIDA, M.SALDOANTES, M.SALDO, P.ESTUSO FROM TBESTOQUESDET M "
                                        "JOIN TBPRODUTOS P ON P.COD = M.PRODUTO ORDER BY M.PRODUTO, M.ID"));
        q.executar();
        QString atual;
        std::int64_t soma = 0, ultimo = 0, estoque = 0;
        int quebrados = 0;
        bool ok = true;
        // Judges the product just read. The empty name covers the first row, when there is none
        // before it.
        auto fechar = [&] {
            if (!atual.isEmpty() && (!ok || soma != ultimo || estoque != ultimo))
                ++quebrados;
        };
        while (q.proximo()) {
            const QString p = q.campo(0).texto();
            if (p != atual) {
                fechar();
                atual = p;
                // Setting ultimo to zero also demands that a product's first movement starts from
                // 0.
                soma = ultimo = 0;
                ok = true;
            }
            const std::int64_t en = q.campo(1).decimal().escalado(3), sa = q.campo(2).decimal().escalado(3);
            const std::int64_t a = q.campo(3).decimal().escalado(3), d = q.campo(4).decimal().escalado(3);
            // A first movement of 5 in and 2 out must go from 0 to 3, and the next one must then
            // start at 3. Once false, ok stays false until the next product.
            ok = ok && a == ultimo && d == a + en - sa;
            soma += en - sa;
            ultimo = d;
            estoque = q.campo(5).decimal().escalado(3);
        }
        // The last product is followed by no other, so the loop doesn't judge it.
        fechar();
        l.exigir(quebrados == 0, QStringLiteral("%1 produtos com o estoque fora da soma dos movimentos").arg(quebrados));
    }
    t.commit();
    return l;
}

// ---- the runs ---------------------------------------------------------------------------------

struct Linha {
    // One line of a workstation's result file; op is the number under which NomesOps names the
    // operation.
    int op;
    double ms;
    int tentativas;
    // O, R, B or F, the letters for success, refusal, lock and failure.
    char fim;
    Decimal caixa;
};

struct Rodada {
    int estacoes = 0;
    double segundos = 0;
    std::vector<Linha> linhas;
    Livros livros;
};

// Takes a copy, since it sorts, and gives the value of the nearest rank without interpolation. For
// 200 values and p = 0.99: 0.99 * 199 + 0.5 = 197.51, so index 197. An empty list gives 0.
double percentil(std::vector<double> v, double p)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const std::size_t i = std::min(v.size() - 1, std::size_t(p * double(v.size() - 1) + 0.5));
    return v[i];
}

// Makes one measurement: copies the model database, starts this same program once for each
// workstation, waits for all of them, checks the books, and then reads the result files. An Op in
// `so` limits the load to that operation; NumOps asks for the mix. With `matar`, workstation 0 is
// killed halfway.
Rodada rodar(Servidor &srv, const QString &modelo, int estacoes, int segundos, Op so, bool matar, const QString &pasta)
{
    const QString nome = QStringLiteral("carga-%1-%2%3.fdb").arg(estacoes).arg(int(so)).arg(matar ? "-morte" : "");
    // Repeated runs use the same file name and QFile::copy doesn't overwrite, so the former copy
    // must go first, or the run would continue on used data.
    QFile::remove(srv.arquivo(nome));
    QFile::copy(srv.arquivo(modelo), srv.arquivo(nome));
    QFile::setPermissions(srv.arquivo(nome), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    Rodada r;
    r.estacoes = estacoes;
    std::vector<std::unique_ptr<QProcess>> processos;
    QStringList saidas;
    QElapsedTimer relogio;
    relogio.start();
    for (int e = 0; e < estacoes; ++e) {
        // The names are used again by the next run, so the files have to be read before this
        // function returns.
        saidas << QDir(pasta).filePath(QStringLiteral("estacao-%1.txt").arg(e));
        auto p = std::make_unique<QProcess>();
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // Runs in the child before the program starts and asks Linux to kill it when its parent
        // dies, so that a stopped benchmark leaves no workstations behind.
        p->setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGKILL); });
        // The --estacao argument makes main act as a workstation. The numbers passed here are what
        // executarEstacao uses to pick its share of the customers and sales.
        p->start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--estacao"), QString::number(e), QStringLiteral("--de"), QString::number(estacoes),
                  QStringLiteral("--banco"), srv.banco(nome), QStringLiteral("--segundos"), QString::number(segundos),
                  QStringLiteral("--saida"), saidas.back(), QStringLiteral("--so"), QString::number(int(so))});
        processos.push_back(std::move(p));
    }
    if (matar) {
        // 500 ms for each second of the run, which is half of it: 10 s of a 20 s run.
        QThread::msleep(quint64(segundos) * 500);
        processos[0]->kill(); // SIGKILL, mid-operation
    }
    // Leaves 120 s beyond the run for the start and for operations still under way, then kills the
    // process, so a workstation that hangs can't hold up the benchmark for good.
    for (auto &p : processos)
        if (!p->waitForFinished((segundos + 120) * 1000)) {
            p->kill();
            p->waitForFinished(5000);
        }
    r.segundos = double(relogio.elapsed()) / 1000.0;
    // Each workstation's own wall time is its time bound; the start-up of the processes is not load.
    r.segundos = segundos;
    fb::Conexao c(srv.banco(nome));
    r.livros = conferirLivros(c);
    // Each workstation's cash box holds exactly what it reported taking in; the killed one may
    // have committed the operation it was in without reporting it.
    QHash<QString, Decimal> noBanco;
    {
        fb::Transacao t(c, fb::OpcoesTransacao::leitura());
        // The signed total of each box, in the same sense as the value a workstation reports:
        // credits add, debits subtract. trimmed() lets the key match the text of caixaDa.
        fb::Comando q(t, QStringLiteral("SELECT CAIXA, SUM(IIF(CONTA = 'CREDITO', VALOR, -VALOR)) FROM TBCAIXA GROUP BY CAIXA"));
        q.executar();
        while (q.proximo())
            noBanco.insert(q.campo(0).texto().trimmed(), q.campo(1).decimal());
        t.commit();
    }
    for (int e = 0; e < saidas.size(); ++e) {
        QFile f(saidas[e]);
        f.open(QIODevice::ReadOnly);
        Decimal relatado;
        int feitas = 0;
        for (const QByteArray &l : f.readAll().split('\n')) {
            const QList<QByteArray> campos = l.split(' ');
            // Drops the empty piece after the last line break, and a line that a killed
            // workstation left too short.
            if (campos.size() < 5)
                continue;
            const Decimal valor = Decimal::deTexto(QString::fromLatin1(campos[4])).value_or(Decimal());
            r.linhas.push_back({campos[0].toInt(), campos[1].toDouble(), campos[2].toInt(),
                                campos[3].isEmpty() ? 'F' : campos[3][0], valor});
            // A finished receipt gives a second line with the time of its writing alone, under an
            // operation of its own, so the same functions can work out its percentiles.
            if (campos.size() >= 6 && campos[0].toInt() == Recebimento && r.linhas.back().fim == 'O')
                r.linhas.push_back({GravacaoRecibo, campos[5].toDouble(), 0, 'O', {}});
            // The last line is either the operation itself or the extra one of a finished receipt;
            // both say 'O', and the value is added once.
            if (r.linhas.back().fim == 'O') {
                relatado += valor;
                ++feitas;
            }
        }
        // The killed workstation's box is printed but not compared, since its last operation may
        // be in the database and not in its file. The others must match exactly; a box without
        // entries counts as zero.
        if (matar && e == 0)
            std::printf("estação 1 morta depois de %d operações: caixa %s no banco, %s relatado\n", feitas,
                        qPrintable(noBanco.value(caixaDa(e)).texto()), qPrintable(relatado.texto()));
        else
            r.livros.exigir(noBanco.value(caixaDa(e)) == relatado,
                            QStringLiteral("caixa %1: %2 no banco, %3 recebido pela estação")
                                .arg(caixaDa(e), noBanco.value(caixaDa(e)).texto(), relatado.texto()));
    }
    return r;
}

void imprimir(const Rodada &r, const QString &titulo)
{
    std::printf("\n== %s: %d estação(ões), %.0f s\n", qPrintable(titulo), r.estacoes, r.segundos);
    std::printf("%-14s %8s %8s %10s %10s %10s %9s %8s %8s\n", "operacao", "feitas", "por_s", "mediana_ms", "p99_ms",
                "max_ms", "repetidas", "recusas", "falhas");
    for (int op = 0; op < NumOps; ++op) {
        std::vector<double> ms;
        int feitas = 0, repetidas = 0, recusas = 0, falhas = 0;
        for (const Linha &l : r.linhas) {
            if (l.op != op)
                continue;
            // The try with which an operation gives up is not followed by another, so 20 lost
            // tries are 19 repetitions. After a success, each lost try was followed by one.
            repetidas += l.tentativas - (l.fim == 'B' ? 1 : 0);
            // Only finished operations enter the latencies; refusals would pull the median down
            // with quick answers.
            if (l.fim == 'O') {
                ++feitas;
                ms.push_back(l.ms);
            } else if (l.fim == 'R') {
                ++recusas;
            } else {
                ++falhas;
            }
        }
        if (feitas + recusas + falhas == 0)
            continue;
        std::printf("%-14s %8d %8.1f %10.1f %10.1f %10.1f %9d %8d %8d\n", NomesOps[op], feitas, feitas / r.segundos,
                    percentil(ms, 0.5), percentil(ms, 0.99), percentil(ms, 1.0), repetidas, recusas, falhas);
    }
    std::printf("livros: %s\n", r.livros.falhas.isEmpty() ? "conferem" : qPrintable(r.livros.falhas.join(QStringLiteral("; "))));
    // Shows the table at once, also when the output goes to a file: a sweep can last many minutes.
    std::fflush(stdout);
}

struct Resumo {
    double porSegundo = 0, p99 = 0;
    int falhasBloqueio = 0;
};
Resumo resumo(const Rodada &r, int op)
{
    Resumo s;
    std::vector<double> ms;
    for (const Linha &l : r.linhas) {
        if (l.op != op)
            continue;
        if (l.fim == 'O')
            ms.push_back(l.ms);
        // Counts the operations that gave up on a lock together with those that failed for another
        // reason.
        if (l.fim == 'B' || l.fim == 'F')
            ++s.falhasBloqueio;
    }
    s.porSegundo = double(ms.size()) / r.segundos;
    s.p99 = percentil(ms, 0.99);
    return s;
}

// The item after the given name. The default is used when the name is missing or is the last item.
QString argumento(const QStringList &args, const QString &nome, const QString &padrao = {})
{
    const int i = args.indexOf(nome);
    return i >= 0 && i + 1 < args.size() ? args[i + 1] : padrao;
}

int principal(const QStringList &args)
{
    // A text that isn't a number becomes 0 and is then raised to 1, so the run stays bounded
    // whatever is typed.
    const int segundos = std::clamp(argumento(args, QStringLiteral("--segundos"), QStringLiteral("20")).toInt(), 1, 600);
    const int porta = argumento(args, QStringLiteral("--porta"), QStringLiteral("3057")).toInt();
    // For example, "5,x,50" gives 5, 1 and 20: what isn't a number becomes 1, and larger values
    // stop at 20.
    QList<int> ns;
    for (const QString &n : argumento(args, QStringLiteral("--estacoes"), QStringLiteral("1,2,5,10,20")).split(u','))
        ns << std::clamp(n.toInt(), 1, 20);
    const int maxN = *std::max_element(ns.begin(), ns.end());
    const int repeticoes = std::clamp(argumento(args, QStringLiteral("--repeticoes"), QStringLiteral("3")).toInt(), 1, 10);

    // Declared before the server, so it is destroyed after it: the server is gone by the time its
    // folder is removed.
    QTemporaryDir raiz(QDir::temp().filePath(QStringLiteral("corvantel-carga-XXXXXX")));
    Servidor srv(raiz.path(), porta);
    std::printf("servidor Firebird próprio em 127.0.0.1:%d, pasta %s\n", porta, qPrintable(raiz.path()));
    {
        // This block also limits the life of the connection to the model: it is closed before
        // rodar copies the file, which must not be copied while in use.
        QElapsedTimer t;
        t.start();
        OpcoesCriacao o;
        o.principal = srv.banco(QStringLiteral("modelo.fdb"));
        o.auxiliar = srv.banco(QStringLiteral("auxiliar.fdb"));
        criarBancos(o);
        fb::Conexao c(o.principal);
        // At least 10 boxes, even with a smaller --estacoes, because the runs of receipts alone
        // use 10 workstations in any case.
        carregarLoja(c, std::max(maxN, 10));
        // The supplier, its products' links and the NF-e's first import: the load imports known products.
        std::vector<int> produtos(ItensDaNota);
        std::iota(produtos.begin(), produtos.end(), 1);
        const QString nota = raiz.filePath(QStringLiteral("primeira-procNFe.xml"));
        // Number 1 stays clear of the workstations' notes, which start at 100000.
        escreverNota(nota, 1, produtos);
        const auto cfg = lerConfiguracaoProdutos(c, caixaDa(0));
        if (!cfg)
            throw std::runtime_error("a tributação padrão não foi gravada");
        const ResultadoArquivoNFe r = importarArquivoNFe(c, nota, *cfg);
        if (r.situacao != ResultadoArquivoNFe::Situacao::Importada)
            throw std::runtime_error(("a primeira nota não entrou: " + r.texto).toStdString());
        std::printf("banco criado e carregado em %.1f s (escrita forçada: %s)\n", double(t.elapsed()) / 1000.0,
                    umInteiro(c, QStringLiteral("SELECT MON$FORCED_WRITES FROM MON$DATABASE")) ? "sim" : "não");
    }
    const QString pasta = raiz.filePath(QStringLiteral("saidas"));
    QDir().mkpath(pasta);
    // The sweep is repeated, interleaved, and read by its medians: the machine is shared.
    std::map<int, std::vector<Rodada>> rodadas;
    // The repetitions are the outer loop, so a slow spell of the machine touches one round of
    // several sizes and not all the rounds of one size.
    for (int rep = 0; rep < repeticoes; ++rep)
        for (int n : ns) {
            rodadas[n].push_back(rodar(srv, QStringLiteral("modelo.fdb"), n, segundos, NumOps, false, pasta));
            imprimir(rodadas[n].back(), QStringLiteral("mistura, rodada %1").arg(rep + 1));
        }
    // Receipts alone, the program's and the bare client's doing the same writes, in turn within
    // each round: the program's p99 is read beside the bare client's of the same moment.
    std::map<int, std::vector<Rodada>> api, soRecibos;
    // These runs use 1 and 10 workstations whatever --estacoes says, and last at most 10 s each.
    if (!args.contains(QStringLiteral("--sem-api")))
        for (int rep = 0; rep < repeticoes; ++rep)
            for (int n : {1, 10}) {
                soRecibos[n].push_back(rodar(srv, QStringLiteral("modelo.fdb"), n, std::min(segundos, 10), Recebimento, false, pasta));
                imprimir(soRecibos[n].back(), QStringLiteral("programa, só recibos, rodada %1").arg(rep + 1));
                api[n].push_back(rodar(srv, QStringLiteral("modelo.fdb"), n, std::min(segundos, 10), ReciboApi, false, pasta));
                imprimir(api[n].back(), QStringLiteral("cliente puro, só recibos, rodada %1").arg(rep + 1));
            }
    std::map<int, std::vector<Rodada>> contador;
    if (args.contains(QStringLiteral("--contador")))
        for (int rep = 0; rep < repeticoes; ++rep)
            for (int n : {1, 10}) {
                contador[n].push_back(rodar(srv, QStringLiteral("modelo.fdb"), n, std::min(segundos, 10), Contador, false, pasta));
                imprimir(contador[n].back(), QStringLiteral("só o contador RECIBOS, rodada %1").arg(rep + 1));
            }
    bool livrosOk = true;
    // Needs at least two workstations, so that one is left to go on after the other is killed.
    if (!args.contains(QStringLiteral("--sem-morte")) && maxN >= 2) {
        const Rodada r = rodar(srv, QStringLiteral("modelo.fdb"), std::min(maxN, 10), segundos, NumOps, true, pasta);
        imprimir(r, QStringLiteral("mistura, estação 1 morta (SIGKILL) na metade"));
        livrosOk = r.livros.falhas.isEmpty();
    }
    // Takes each figure run by run and then the median over the runs; failures are added up. It
    // also clears `livros` if any of the runs had wrong books, which is how the result of the
    // sweep gets into livrosOk. A second look at the same runs passes a variable that is then
    // ignored.
    auto medianas = [&](const std::vector<Rodada> &rs, int op, bool &livros) {
        std::vector<double> porS, p99;
        int falhas = 0;
        for (const Rodada &r : rs) {
            const Resumo s = resumo(r, op);
            porS.push_back(s.porSegundo);
            p99.push_back(s.p99);
            falhas += s.falhasBloqueio;
            livros = livros && r.livros.falhas.isEmpty();
        }
        return std::tuple{bench::mediana(porS), bench::mediana(p99), falhas};
    };
    std::printf("\nrecebimentos (medianas de %d rodadas): por segundo, razão sobre 1 estação, p99\n", repeticoes);
    // The map goes through N in ascending order, so the rate of one workstation is known before
    // the others need it. Without 1 in --estacoes the ratio is printed as 0.
    double um = 0;
    for (const auto &[n, rs] : rodadas) {
        const auto [porS, p99, falhas] = medianas(rs, Recebimento, livrosOk);
        if (n == 1)
            um = porS;
        bool ignorado = true;
        const auto gravacao = std::get<1>(medianas(rs, GravacaoRecibo, ignorado));
        QStringList cada;
        for (const Rodada &r : rs)
            cada << QString::number(resumo(r, Recebimento).porSegundo, 'f', 1);
        std::printf("  N=%-2d %7.1f/s  %5.2fx  p99 %6.1f ms (gravação %6.1f)  falhas por bloqueio %d  rodadas: %s\n", n, porS,
                    um > 0 ? porS / um : 0.0, p99, gravacao, falhas, qPrintable(cada.join(QStringLiteral(" "))));
    }
    double umApi = 0;
    for (const auto &[n, rs] : api) {
        const auto [porS, p99, falhas] = medianas(rs, ReciboApi, livrosOk);
        if (n == 1)
            umApi = porS;
        std::printf("  cliente puro N=%-2d %7.1f/s  %5.2fx  p99 %6.1f ms\n", n, porS, umApi > 0 ? porS / umApi : 0.0, p99);
    }
    if (!soRecibos.empty())
        std::printf("\nsó recibos, programa e cliente puro nas mesmas rodadas (medianas de %d): p99 e razão\n", repeticoes);
    for (const auto &[n, rs] : soRecibos) {
        bool ignorado = true;
        const auto [porS, p99, falhas] = medianas(rs, Recebimento, livrosOk);
        const double gravacao = std::get<1>(medianas(rs, GravacaoRecibo, ignorado));
        // Both maps were filled in the same loop, so the runs at the same position were made one
        // right after the other and can be compared in pairs.
        const auto [porSApi, p99Api, falhasApi] = medianas(api[n], ReciboApi, livrosOk);
        QStringList cada;
        for (std::size_t i = 0; i < rs.size() && i < api[n].size(); ++i)
            cada << QStringLiteral("%1/%2").arg(resumo(rs[i], Recebimento).p99, 0, 'f', 0).arg(resumo(api[n][i], ReciboApi).p99, 0, 'f', 0);
        std::printf("  N=%-2d programa %7.1f/s p99 %6.1f ms (gravação %6.1f)  cliente puro %7.1f/s p99 %6.1f ms  "
                    "razão %4.2fx  falhas %d/%d  rodadas (ms): %s\n",
                    n, porS, p99, gravacao, porSApi, p99Api, p99Api > 0 ? p99 / p99Api : 0.0, falhas, falhasApi,
                    qPrintable(cada.join(QStringLiteral(" "))));
    }
    for (const auto &[n, rs] : contador) {
        const auto [porS, p99, falhas] = medianas(rs, Contador, livrosOk);
        std::printf("  contador RECIBOS N=%-2d %7.1f números/s  p99 %6.1f ms  falhas %d\n", n, porS, p99, falhas);
    }
    std::printf("livros: %s\n", livrosOk ? "conferem em todas as rodadas" : "ERRADOS (veja acima)");
    // livrosOk is complete only here, after the summaries above have gone through all the runs.
    // The exit code speaks for the books alone, 0 when right and 3 when wrong; rates and latencies
    // are printed, not judged.
    return livrosOk ? 0 : 3;
}

} // namespace

// One program in two roles: with --estacao it is a single workstation, otherwise it runs the whole
// benchmark and starts the workstations itself.
int main(int argc, char **argv)
{
    // Has to be set before QApplication is built, which reads it. The workstation processes
    // inherit it, so none of them needs a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    try {
        // Read in both roles, because each workstation is a new process and writes its own notes
        // from this text.
        QFile nota(bench::notaDeItens(ItensDaNota));
        nota.open(QIODevice::ReadOnly);
        g_modeloNota = QString::fromUtf8(nota.readAll());
        if (args.contains(QStringLiteral("--estacao"))) {
            return executarEstacao(argumento(args, QStringLiteral("--banco")), argumento(args, QStringLiteral("--estacao")).toInt(),
                                   argumento(args, QStringLiteral("--de")).toInt(),
                                   argumento(args, QStringLiteral("--segundos")).toInt(),
                                   Op(std::clamp(argumento(args, QStringLiteral("--so")).toInt(), 0, int(NumOps))),
                                   argumento(args, QStringLiteral("--saida")));
        }
        return principal(args);
    } catch (const std::exception &e) {
        // Anything that stops the preparation, such as the first note being refused, ends here
        // with exit code 1, distinct from the 3 of wrong books.
        std::fprintf(stderr, "bench_carga: %s\n", e.what());
        return 1;
    }
}
