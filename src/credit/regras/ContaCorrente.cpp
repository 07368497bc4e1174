/*
 * Posts movements to customers' current accounts and reads them back as statements, totals and a
 * summary. For a posting, lerOperacaoCC and lerClienteCC supply the operation and customer,
 * criticarMovimento checks the input, and gravarMovimentoCC writes the movement and, where the
 * operation asks for it, its cash-box entry. For a printed statement, lerExtrato and
 * lerCabecalhoExtrato supply the data that extratoTexto sets out in fixed columns. Each reader
 * uses a read-only transaction of its own; only the posting writes.
 */
#include "credit/regras/ContaCorrente.h"

#include "credit/regras/LancarNoCaixa.h"
#include "platform/FormatoBR.h"
#include "shell/regras/Codigos.h"
#include "shell/regras/untStringCollection.h"

namespace {

const QString SqlOperacao =
    QStringLiteral("SELECT COD, DESCRICAO, TIPO, CAIXA, FORMA FROM TBCCOPERACAO WHERE COD = :COD");
const QString SqlCliente = QStringLiteral("SELECT COD, NOME, SALDOCC FROM TBCLIENTES WHERE COD = :COD");

// Every column of the table; the ones a hand posting does not fill stay empty. The database
// replaces SALDOANTES and fills SALDO.
const QString SqlInserirMovimento = QStringLiteral(
    "INSERT INTO TBCCHISTORICO (COD, CLIENTE, HISTORICO, DATA, VALOR, TIPO, SALDOANTES, SALDO, OPERACAO, "
    "DOCUMENTO, VENDA, VENDEDOR, COMISSAO, PAGA, PARCELAMENTO, NPARCELAMENTO) "
    "VALUES (:COD, :CLIENTE, :HISTORICO, :DATA, :VALOR, :TIPO, :SALDOANTES, NULL, :OPERACAO, "
    "NULL, NULL, NULL, NULL, NULL, NULL, NULL) RETURNING SALDOANTES, SALDO");

// All columns are taken, so a table lacking one of the heading columns does not make the statement
// fail; colunaOpcional looks each one up by name.
const QString SqlOpcoesEstacao = QStringLiteral("SELECT * FROM TBOPCOES WHERE CAIXA = :CAIXA");

// One pass over the customers; the restos from the database's procedure.
const QString SqlResumo = QStringLiteral(
    "SELECT SUM(SALDOCC), SUM(IIF(ULTMOVCRED >= :LIMITE, SALDOCC, NULL)), "
    "SUM(IIF(ULTMOVCRED < :LIMITE, SALDOCC, NULL)) "
    "FROM TBCLIENTES WHERE TIPO = 'CONTA CORRENTE'");
// Bound to the same limit date as SqlResumo and to today, so the two reads speak of the same
// period.
const QString SqlRestos = QStringLiteral("select sum(resto) from pc_Restos(:di,:df)");

// Width of the printed statement in characters; the rulers, the centred lines and
// linhaExtratoTexto all depend on it.
constexpr int ColunasExtrato = 48;

// An absent column and a null one both give no value, while an empty text is kept as a value. The
// index is tested first because a negative one names no field.
std::optional<QString> colunaOpcional(fb::Comando &c, const char *nome)
{
    const int i = c.indice(QString::fromLatin1(nome));
    if (i < 0 || c.campo(i).nulo())
        return std::nullopt;
    return c.campo(i).texto();
}

} // namespace

std::optional<OperacaoCC> lerOperacaoCC(fb::Conexao &conexao, const QString &cod)
{
    fb::Transacao t(conexao, fb::OpcoesTransacao::leitura());
    fb::Comando c(t, SqlOperacao);
    c.definir(QStringLiteral("COD"), cod);
    if (!c.executarUmaLinha())
        return std::nullopt;
    OperacaoCC o;
    o.cod = c[QStringLiteral("COD")].texto();
    o.descricao = c[QStringLiteral("DESCRICAO")].texto();
    // The three codes are trimmed so that padding does not upset later comparisons; the key and
    // description are kept as read.
    o.tipo = c[QStringLiteral("TIPO")].texto().trimmed();
    o.caixa = c[QStringLiteral("CAIXA")].texto().trimmed();
    o.forma = c[QStringLiteral("FORMA")].texto().trimmed();
    t.commit();
    return o;
}

// A null SALDOCC is read as zero, so a customer without a balance can still be posted to. An
// unknown code gives no value.
std::optional<ClienteCC> lerClienteCC(fb::Conexao &conexao, const QString &cod)
{
    fb::Transacao t(conexao, fb::OpcoesTransacao::leitura());
    fb::Comando c(t, SqlCliente);
    c.definir(QStringLiteral("COD"), cod);
    if (!c.executarUmaLinha())
        return std::nullopt;
    ClienteCC r{c[QStringLiteral("COD")].texto(), c[QStringLiteral("NOME")].texto(),
                c[QStringLiteral("SALDOCC")].nulo() ? Decimal() : c[QStringLiteral("SALDOCC")].decimal()};
    t.commit();
    return r;
}

// Reports the first failure only, together with the field it concerns, in the order operation,
// value, customer, date. Zero and negative values are refused, since the direction comes from the
// operation and not from the sign.
std::optional<FalhaMovimento> criticarMovimento(const MovimentoDigitado &m)
{
    if (m.historico.trimmed().isEmpty())
        return FalhaMovimento{QStringLiteral("Informe o tipo Operação financeira"), CampoMovimento::Operacao};
    if (!m.valor || *m.valor <= Decimal())
        return FalhaMovimento{QStringLiteral("Informe o valor da operação"), CampoMovimento::Valor};
    if (m.cliente.trimmed().isEmpty())
        return FalhaMovimento{QStringLiteral("Informe o código do cliente"), CampoMovimento::Cliente};
    if (!m.data)
        return FalhaMovimento{QStringLiteral("Informe a data da movimentação"), CampoMovimento::Data};
    return std::nullopt;
}

// Call only after criticarMovimento has passed: the date is read without a test. An empty `cod`
// asks for a new number, otherwise the given one is used. The result carries the balances the
// database returned, not ones worked out here, and codCaixa is filled only when a cash entry was
// made.
MovimentoGravado gravarMovimentoCC(fb::Conexao &conexao, const MovimentoDigitado &m, const QString &cod,
                                   const OperacaoCC &operacao, const ClienteCC &cliente,
                                   const QString &caixaConfig, const QString &usuario)
{
    MovimentoGravado r;
    // Stays without a value when the caller brought the movement's number; LancarNoCaixa then
    // receives no number for the entry.
    std::optional<QString> codCaixa;
    if (cod.isEmpty() && operacao.lancaNoCaixa()) {
        // The movement's number and its cash entry's in one short draw of the counters.
        const QStringList numeros = gerarCodigosJuntos(conexao, {{ContadorMovimentoCC, 8}, {QStringLiteral("CAIXA"), 8}});
        // The numbers come in the order they were asked for: movement first, cash entry second.
        r.cod = numeros[0];
        codCaixa = numeros[1];
    } else {
        r.cod = cod.isEmpty() ? gerarCodigo(conexao, ContadorMovimentoCC, 8) : cod;
    }
    // The full word is stored in the movement, unlike TBCCOPERACAO, which holds one letter.
    // Whatever is not a debit is posted as a credit.
    r.tipo = operacao.debito() ? QStringLiteral("DEBITO") : QStringLiteral("CREDITO");
    const Decimal valor = m.valor.value_or(Decimal());

    // Opened after the numbers are drawn, so the drawing is not part of this transaction's steps.
    fb::Transacao t(conexao);
    {
        fb::Comando c(t, SqlInserirMovimento);
        c.definir(QStringLiteral("COD"), r.cod);
        c.definir(QStringLiteral("CLIENTE"), m.cliente);
        // Cut to 30 characters for the table; the cash entry below is built from the uncut text.
        c.definir(QStringLiteral("HISTORICO"), m.historico.left(30));
        c.definir(QStringLiteral("DATA"), *m.data);
        c.definir(QStringLiteral("VALOR"), valor);
        c.definir(QStringLiteral("TIPO"), r.tipo);
        c.definir(QStringLiteral("SALDOANTES"), cliente.saldoCC);
        c.definir(QStringLiteral("OPERACAO"), operacao.cod);
        c.executar();
        // The RETURNING row brings the balances before and after as the database set them, which
        // may differ from cliente.saldoCC if the customer was read earlier.
        if (c.proximo()) {
            r.saldoAntes = c.campo(0).decimal();
            r.saldo = c.campo(1).decimal();
        }
    }
    // The entry is written through the same transaction, so movement and cash entry are committed
    // together; an error raised in LancarNoCaixa skips the commit for both.
    if (operacao.lancaNoCaixa()) {
        LancamentoCaixa l;
        l.descricao = m.historico + QStringLiteral(" - ") + cliente.nome;
        // Mind the crossed names: the entry's tipo takes the payment form, such as "DINHEIRO", and
        // its conta takes "CREDITO" or "DEBITO".
        l.tipo = operacao.forma;
        l.conta = r.tipo;
        l.valor = valor;
        l.codVenda = QStringLiteral("00000000");
        l.cod = codCaixa;
        r.codCaixa = LancarNoCaixa(t, l, ConferirCaixa::Nao, caixaConfig, usuario);
    }
    t.commit();
    return r;
}

// ---- statement --------------------------------------------------------------------------------

const QString Extrato::SqlJanela = QStringLiteral("select * from pcExtrato (:di,:df, :Cliente)\nwhere valor > 0");
// Without the filter of SqlJanela, so rows whose valor is null, zero or negative also reach the
// report.
const QString Extrato::SqlRelatorio = QStringLiteral("select * from pcExtrato (:di,:df, :Cliente)");

// The keys repeat the parameter names of both statement queries, which lerExtrato binds one by
// one; a renamed parameter has to change in all these places.
QVariantHash Extrato::parametros(const QString &cliente, const QDate &di, const QDate &df)
{
    return {{QStringLiteral("di"), di}, {QStringLiteral("df"), df}, {QStringLiteral("Cliente"), cliente}};
}

// `sql` must take di, df and Cliente and return every column read below; both Extrato queries
// share that shape. The rows keep the order in which the procedure gives them.
std::vector<LinhaExtrato> lerExtrato(fb::Conexao &conexao, const QString &sql, const QString &cliente,
                                     const QDate &di, const QDate &df)
{
    std::vector<LinhaExtrato> r;
    fb::Transacao t(conexao, fb::OpcoesTransacao::leitura());
    fb::Comando c(t, sql);
    c.definir(QStringLiteral("di"), di);
    c.definir(QStringLiteral("df"), df);
    c.definir(QStringLiteral("Cliente"), cliente);
    c.executar();
    while (c.proximo()) {
        LinhaExtrato l;
        // Date and amounts may be null, and linhaExtratoTexto tests the date and value before
        // printing them.
        l.data = c[QStringLiteral("DATA")].dataOpt();
        l.historico = c[QStringLiteral("HISTORICO")].texto();
        l.saldoA = c[QStringLiteral("SALDOA")].decimalOpt();
        l.valor = c[QStringLiteral("VALOR")].decimalOpt();
        l.saldoM = c[QStringLiteral("SALDOM")].decimalOpt();
        l.tipo = c[QStringLiteral("TIPO")].texto();
        l.venda = c[QStringLiteral("VENDA")].texto();
        l.documento = c[QStringLiteral("DOCUMENTO")].texto();
        l.mov = c[QStringLiteral("MOV")].texto();
        r.push_back(std::move(l));
    }
    t.commit();
    return r;
}

// The two balance texts must match exactly, while "RESTANTE" is recognised with spaces around it.
DestaqueExtrato destaqueExtrato(const QString &historico)
{
    if (historico == SaldoAnteriorPeriodo || historico == SaldoDevedorAtual)
        return DestaqueExtrato::Saldo;
    if (historico.trimmed() == QLatin1String("RESTANTE"))
        return DestaqueExtrato::Restante;
    return DestaqueExtrato::Nenhum;
}

// A station without an options row gets an empty store name and no heading lines, so the statement
// can still be printed.
CabecalhoExtrato lerCabecalhoExtrato(fb::Conexao &conexao, const QString &caixaConfig)
{
    CabecalhoExtrato r;
    fb::Transacao t(conexao, fb::OpcoesTransacao::leitura());
    fb::Comando c(t, SqlOpcoesEstacao);
    c.definir(QStringLiteral("CAIXA"), caixaConfig.trimmed());
    if (c.executarUmaLinha()) {
        r.loja = colunaOpcional(c, "LOJA").value_or(QString());
        r.cab1 = colunaOpcional(c, "CAB1");
        r.cab2 = colunaOpcional(c, "CAB2");
        r.cab3 = colunaOpcional(c, "CAB3");
        r.cab4 = colunaOpcional(c, "CAB4");
    }
    t.commit();
    return r;
}

// Builds one line of 48 characters: date at column 0, history at 11, value at 36, first letter of
// the kind at 47. Later fields overwrite earlier ones: a 30-character history fills columns 11 to
// 40, and the value then covers it from 36 on.
QString linhaExtratoTexto(const LinhaExtrato &l)
{
    QString linha(ColunasExtrato, u' ');
    // Text running past the last column is cut off, which also keeps the index inside the string.
    auto colocar = [&linha](int coluna, const QString &texto) {
        for (int i = 0; i < texto.size() && coluna + i < ColunasExtrato; ++i)
            linha[coluna + i] = texto[i];
    };
    colocar(0, l.data ? l.data->toString(QStringLiteral("dd/MM/yyyy")) : QStringLiteral("  "));
    colocar(11, l.historico);
    // A row without a value leaves its columns to the history, which can then show in full.
    if (l.valor)
        colocar(36, formatarN(*l.valor, 10));
    if (!l.tipo.isEmpty())
        colocar(47, l.tipo.left(1));
    return linha;
}

// Only builds the text and returns it; sending it to a printer is up to the caller. Heading lines
// without a value are skipped, but one that is present and empty is still written.
ImpressoraTexto extratoTexto(const CabecalhoExtrato &cab, const QString &nomeCliente, const QDate &di,
                             const QDate &df, const std::vector<LinhaExtrato> &linhas, const QDate &hoje)
{
    using Tipo = ImpressoraTexto::Tipo;
    using Estilo = ImpressoraTexto::Estilo;
    ImpressoraTexto p(ColunasExtrato, ImpressoraTexto::Linguagem::EscP);
    const QString regua(ColunasExtrato, u'-');
    p.escrever(cab.loja, Tipo::Grande);
    for (const auto &cabecalho : {cab.cab1, cab.cab2, cab.cab3, cab.cab4})
        if (cabecalho)
            p.escrever(*cabecalho, Tipo::Elite);
    p.escrever(regua, Tipo::Elite);
    p.escrever(QStringLiteral("EXTRATO DE CONTA"), Tipo::Grande);
    p.escrever(regua, Tipo::Elite);
    const QString periodo = QStringLiteral("PERIODO: ") + di.toString(QStringLiteral("dd/MM/yyyy")) +
                            QStringLiteral(" A ") + df.toString(QStringLiteral("dd/MM/yyyy"));
    p.escrever(StringCollection.CentralizarTexto(QStringLiteral("CLIENTE: ") + nomeCliente, ColunasExtrato, u' '),
               Tipo::Elite);
    p.escrever(StringCollection.CentralizarTexto(periodo, ColunasExtrato, u' '), Tipo::Elite);
    p.escrever(regua, Tipo::Elite);
    // The titles follow the columns of linhaExtratoTexto, HISTORICO standing at column 11 like the
    // text below it; change both together.
    p.escrever(QStringLiteral("DATA       HISTORICO                       VALOR"), Tipo::Elite);
    p.escrever(regua, Tipo::Elite);
    for (const LinhaExtrato &l : linhas) {
        const DestaqueExtrato d = destaqueExtrato(l.historico);
        // The first style flag is set for balance and "RESTANTE" rows alike, the second for
        // "RESTANTE" alone.
        p.escrever(linhaExtratoTexto(l), Tipo::Elite,
                   Estilo{d != DestaqueExtrato::Nenhum, d == DestaqueExtrato::Restante});
    }
    p.escrever(regua, Tipo::Elite, Estilo{});
    p.escrever(dataLongaBR(hoje), Tipo::Elite);
    // The paper moves on to (lines + 30) lines; the form is never fed.
    p.avancar(int(linhas.size()) + 30 - int(p.linhas().size()));
    return p;
}

// ---- movement history and summary ------------------------------------------------------------

const QString HistMovimentacao::SqlMovimentos = QStringLiteral(
    "select h.*, c.NOME from TBCCHISTORICO h left join TBCLIENTES c on c.COD = h.CLIENTE\n"
    "where h.operacao = :COD and\n"
    "h.data between :DI and :DF\n"
    "order by h.data, h.cod");
// Keeps the same conditions as SqlMovimentos so that the total agrees with the rows listed. Both
// end dates are included.
const QString HistMovimentacao::SqlTotal = QStringLiteral(
    "select sum(valor) from TBCCHISTORICO\n"
    "where operacao = :COD and\n"
    "data between :DI and :DF");

// With no movement in the period the sum is null and the result has no value, which differs from a
// total of zero.
std::optional<Decimal> totalMovimentacao(fb::Conexao &conexao, const QString &operacao, const QDate &di,
                                         const QDate &df)
{
    fb::Transacao t(conexao, fb::OpcoesTransacao::leitura());
    fb::Comando c(t, HistMovimentacao::SqlTotal);
    c.definir(QStringLiteral("COD"), operacao);
    c.definir(QStringLiteral("DI"), di);
    c.definir(QStringLiteral("DF"), df);
    std::optional<Decimal> r;
    if (c.executarUmaLinha())
        r = c.campo(0).decimalOpt();
    t.commit();
    return r;
}

// Splits the balances by the last credit movement: on the limit date or later is not in arrears,
// before it is. If DiasAtraso were 30, 31 March would give 1 March as the limit, and a credit of 1
// March would still be in time. A customer with a null ULTMOVCRED counts in aReceber but in
// neither part, so the two parts need not add up to it.
ResumoCC lerResumoCC(fb::Conexao &conexao, const QDate &hoje)
{
    ResumoCC r;
    const QDate limite = hoje.addDays(-ResumoCC::DiasAtraso);
    fb::Transacao t(conexao, fb::OpcoesTransacao::leitura());
    {
        fb::Comando c(t, SqlResumo);
        // LIMITE stands twice in the statement and is bound once by name, so both parts split at
        // the same day.
        c.definir(QStringLiteral("LIMITE"), limite);
        if (c.executarUmaLinha()) {
            r.aReceber = c.campo(0).decimalOpt();
            r.semAtraso = c.campo(1).decimalOpt();
            r.emAtraso = c.campo(2).decimalOpt();
        }
    }
    fb::Comando restos(t, SqlRestos);
    restos.definir(QStringLiteral("di"), limite);
    restos.definir(QStringLiteral("df"), hoje);
    if (restos.executarUmaLinha())
        r.restos = restos.campo(0).decimalOpt();
    t.commit();
    return r;
}
