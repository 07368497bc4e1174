/*
 * Receives one amount against several open instalments of a customer. The instalments are read in
 * due-date order with their value including interest, and the amount is walked over them in
 * memory, paying each in full until the last one reached takes what remains. The confirmation then
 * writes that calculation in one transaction, with the cash entry, the instalments, the receipt's
 * detail and its header, and commits only if the debt really went down. The arithmetic runs in
 * doubles and becomes Decimal when results are shown or saved. Clearing the NEGATIVADO mark is a
 * separate step with its own transaction.
 */
#include "credit/regras/RecebimentoMultiplo.h"

#include "credit/regras/ContextoRecibo.h"
#include "credit/regras/LancarNoCaixa.h"
#include "credit/regras/RecebimentoParcela.h"
#include "platform/Ambiente.h"
#include "shell/regras/Codigos.h"
#include "shell/regras/Rotinas.h"

#include <cmath>
#include <unordered_map>

namespace {

const QString SqlOpcoesGerais = QStringLiteral(
    "SELECT FIRST 1 JUROSDIARIO, SENHA_DISP_JUROS, DESC_MAX_SUG, SUGERIR_DESCONTO, SALVAR_RECIBO, REC_PASTA_PATH "
    "FROM TBOPCOESGERAIS ORDER BY ID");
const QString SqlPerguntarRecibo = QStringLiteral("SELECT PERGUNTARECIBO FROM TBOPCOES WHERE CAIXA = :CAIXA");

// This order decides which instalments the amount reaches first; COD settles ties between equal
// due dates, so the same amount is spread the same way each time.
const QString SqlAbertas = QStringLiteral(
    "select COD, CLIENTE, VENCIMENTO, VALOR, NEGATIVADO from TBCREDIARIO "
    "where CLIENTE = :ND and pago = 'N' order by VENCIMENTO, COD");
const QString SqlVcj = QStringLiteral("select CD, VCJ from PCCREDIARIO(:cli,:dt)");

// Only the walk's columns, and only while the instalment is still open as the walk read it.
const QString SqlPagar = QStringLiteral(
    "UPDATE TBCREDIARIO SET JUROS = :JUROS, DATAPAGAMENTO = :DATAPAGAMENTO, COMISSAO = 0, COMISSAOPAGO = 'S', "
    "ATRAZO = :ATRAZO, ESTORNADA = 'N', PARCIAL = :PARCIAL, PAGO = :PAGO, VALJUROS = :VALJUROS, "
    "DESCONTO = :DESCONTO, VALORPAGO = :VALORPAGO, VALOR = :VALOR "
    "WHERE COD = :COD AND PAGO = 'N' AND VALOR = :VALORLIDO AND VENCIMENTO IS NOT DISTINCT FROM :VENCLIDO");

const QString SqlDetalhe = QStringLiteral(
    "INSERT INTO TBRECIBOSDET (RECIBO, DOC, VENCIMENTO, ATRASO, JUROS, VALORPAGO, RESTANTE, DATA, VALJUROS) "
    "VALUES (:RECIBO, :DOC, :VENCIMENTO, :ATRASO, :JUROS, :VALORPAGO, :RESTANTE, :DATA, :VALJUROS)");

const QString SqlRecibo = QStringLiteral(
    "INSERT INTO TBRECIBOS (COD, DATA, HORA, VALOR, JUROS, DESCONTO, TOTAL, CLIENTE, SALDOANTES, SALDOSDEPOIS, "
    "SALDOANTRESJUROS, MULTIPLO, PDF) "
    "VALUES (:COD, :DATA, :HORA, :VALOR, :JUROS, :DESCONTO, :TOTAL, :CLIENTE, :SALDOANTES, :SALDOSDEPOIS, "
    ":SALDOANTRESJUROS, 'S', :PDF)");

const QString SqlConfere = QStringLiteral("select sum(vcj)  from PCCREDIARIO(:cli,:dt)");

const QString SqlRegularizar = QStringLiteral("UPDATE TBCREDIARIO SET NEGATIVADO = 'N' WHERE COD = :COD");
const QString SqlRegularizada = QStringLiteral(
    "select COD, CLIENTE, VENCIMENTO, DATAPAGAMENTO, VALOR from TBCREDIARIO where COD = :ND");

bool sim(fb::Campo c) { return c.texto().trimmed() == QLatin1String("S"); }

// Keeps three decimals, one more than the cent, for the figures the walk hands to the instalment
// and detail rows.
Decimal dinheiro(double v) { return Decimal::deDouble(v, 3); }

// Positive when overdue, negative when still to fall due: due on the 10th and seen on the 15th
// gives 5, due on the 20th gives -5. A missing or invalid date counts as due today.
int diasDesde(const std::optional<QDate> &vencimento, QDate hoje)
{
    return vencimento && vencimento->isValid() ? int(vencimento->daysTo(hoje)) : 0;
}

// The instalments were changed elsewhere since they were read.
class ContasAlteradas : public std::runtime_error {
public:
    // The text is internal; the handler in confirmarPagamento answers with its own message for the
    // user.
    ContasAlteradas() : std::runtime_error("contas alteradas") {}
};

Aviso avisoErro(const QString &codigo)
{
    return {QStringLiteral("Errro no recebimento da conta: ") + codigo,
            QStringLiteral("Não foi possível confirmar o recebimento"),
            QStringLiteral("Reinicie o Corvantel e tente novamente")};
}

Aviso avisoContasAlteradas()
{
    return {QStringLiteral("As contas deste cliente foram alteradas em outra estação"),
            QStringLiteral("Calcule o pagamento novamente")};
}

} // namespace

// Both option rows are read in one read-only transaction. Without a general row the struct keeps
// its defaults, and without a row for this cash box the receipt question is off.
OpcoesPagParcial lerOpcoesPagParcial(fb::Conexao &conexao, const QString &caixaConfig)
{
    OpcoesPagParcial o;
    fb::Transacao t(conexao, fb::OpcoesTransacao::leitura());
    {
        fb::Comando c(t, SqlOpcoesGerais);
        if (c.executarUmaLinha()) {
            o.jurosDiario = c.campo(0).decimal().paraDouble();
            o.senhaDispJuros = sim(c.campo(1));
            o.descontoMaximo = c.campo(2).decimal();
            o.sugerirDesconto = sim(c.campo(3));
            o.salvarRecibo = sim(c.campo(4));
            o.pastaRecibos = c.campo(5).texto().trimmed();
        }
        c.fecharCursor();
    }
    {
        fb::Comando c(t, SqlPerguntarRecibo);
        c.definir(QStringLiteral("CAIXA"), caixaConfig.trimmed());
        o.perguntarRecibo = c.executarUmaLinha() && sim(c.campo(0));
        c.fecharCursor();
    }
    t.commit();
    return o;
}

std::vector<ParcelaAberta> lerParcelasAbertas(fb::Conexao &conexao, const QString &cliente, QDate hoje)
{
    std::vector<ParcelaAberta> r;
    fb::Transacao t(conexao, fb::OpcoesTransacao::leitura());
    // The values with interest are loaded first and looked up by trimmed code, so padding on
    // either side cannot hide a match. The instalment itself keeps COD as read.
    std::unordered_map<QString, Decimal> vcj;
    {
        fb::Comando c(t, SqlVcj);
        c.definir(QStringLiteral("cli"), cliente).definir(QStringLiteral("dt"), hoje);
        c.executar();
        while (c.proximo())
            vcj.emplace(c.campo(0).texto().trimmed(), c.campo(1).decimal());
    }
    {
        fb::Comando c(t, SqlAbertas);
        c.definir(QStringLiteral("ND"), cliente);
        c.executar();
        while (c.proximo()) {
            ParcelaAberta p;
            p.COD = c.campo(0).texto();
            p.CLIENTE = c.campo(1).texto();
            p.VENCIMENTO = c.campo(2).dataOpt();
            p.VALOR = c.campo(3).decimal();
            p.NEGATIVADO = c.campo(4).texto().trimmed();
            const auto i = vcj.find(p.COD.trimmed());
            // A row the procedure does not list is owed as it stands, cut to the cent.
            p.VCJ = i != vcj.end() ? i->second : p.VALOR.arredondado(2, Arredondamento::Truncar);
            r.push_back(std::move(p));
        }
    }
    t.commit();
    return r;
}

double arredondarCentavoPar(double valor) { return std::nearbyint(valor / 0.01) * 0.01; }

// Type 1 is simple interest added on top of a principal: 100 at 0.1% a day for 10 days gives 1.00.
// Type 2 is the interest already contained in an amount paid: 101 on the same terms is 100 of
// principal and 1.00 of interest. Not yet overdue, or another type, gives 0.
double calcularJuros(int tipo, const std::optional<QDate> &vencimento, double valor, double taxa, QDate hoje)
{
    const int dias = diasDesde(vencimento, hoje);
    if (dias < 1)
        return 0;
    if (tipo == 1)
        return dias * valor * taxa / 100;
    if (tipo == 2)
        return arredondarCentavoPar(valor - valor / (1 + dias * taxa / 100));
    return 0;
}

// Interest contained in an amount spread over the instalments in order. At 0.1% a day, with two
// instalments of 100 both 10 days late, 150 covers the first with its interest of 1.00; the 49
// left holds 0.49, so the total is 1.49.
double calcularJurosSobreValor(const std::vector<ParcelaAberta> &parcelas, double valor, double taxa, QDate hoje)
{
    double resto = valor;
    double total = 0;
    for (const ParcelaAberta &p : parcelas) {
        if (!(resto > 0))
            break;
        const double principal = p.VALOR.paraDouble();
        const double cheio = calcularJuros(1, p.VENCIMENTO, principal, taxa, hoje);
        total += resto > principal + cheio ? cheio : calcularJuros(2, p.VENCIMENTO, resto, taxa, hoje);
        resto -= principal + cheio;
    }
    return total;
}

// Walks the instalments in the order given and writes nothing to the database. Callers must look
// at descontoMaiorQueParcela before using the result, since that exit comes before the discount is
// applied and before instalments brought to zero are closed.
ResultadoCalculo calcularPagamento(const std::vector<ParcelaAberta> &parcelas, const EntradaCalculo &e)
{
    ResultadoCalculo r;
    const double valor = e.valor;
    double pago = 0;
    // A real payment stops once less than about a cent is left, so floating-point residue does not
    // open one more instalment with nothing to pay. The simulation goes on while any remainder
    // exists.
    const auto continuar = [&] { return e.simulacao ? pago < valor : pago + 0.009 < valor; };
    for (std::size_t i = 0; i < parcelas.size() && continuar(); ++i) {
        const ParcelaAberta &a = parcelas[i];
        const double vcj = a.VCJ.paraDouble();
        const double principal = a.VALOR.paraDouble();
        const double resto = valor - pago;
        const int dias = diasDesde(a.VENCIMENTO, e.hoje);

        ParcelaCalculada p;
        p.COD = a.COD;
        p.CLIENTE = a.CLIENTE;
        p.NEGATIVADO = a.NEGATIVADO;
        p.VENCIMENTO = a.VENCIMENTO;
        // Kept as the Decimal that was read, because the update compares it with the column; a
        // value passed through double could fail to match.
        p.valorLido = a.VALOR;
        p.JUROS = e.taxa;
        // ATRAZO never goes below zero, while atraso keeps the sign, so the receipt's detail can
        // show an instalment paid early as negative days.
        p.ATRAZO = dias >= 1 ? dias : 0;
        p.atraso = dias;
        // A covered instalment keeps its full principal here, so the paid row still shows its
        // value; a partial payment lowers it below.
        p.VALOR = principal;
        double devido = 0;
        // Waived, an instalment is covered by its principal: its interest is all discount.
        const bool cobre = resto >= (e.cobrarJuros ? vcj : principal);
        // With principal 100 and VCJ 101, charging interest needs 101 to cover it and records 101
        // paid. Waived, 100 is enough: the interest of 1 is recorded and discounted in full, and
        // 100 is recorded as paid.
        if (cobre) {
            p.PARCIAL = QStringLiteral("N");
            p.PAGO = QStringLiteral("S");
            p.VALJUROS = dias >= 1 ? vcj - principal : 0;
            p.DESCONTO = e.cobrarJuros ? 0 : p.VALJUROS;
            p.VALORPAGO = vcj - p.DESCONTO;
            devido = e.cobrarJuros ? vcj : principal;
            pago += p.VALORPAGO;
        } else {
            // The whole remainder goes here, and only the part that is not interest lowers the
            // principal. With 100 due 10 days ago at 0.1% a day and 50.50 left, 0.50 is interest
            // and 50.00 stays open; waived, all 50.50 comes off and 49.50 stays.
            p.PARCIAL = QStringLiteral("S");
            p.PAGO = QStringLiteral("N");
            p.VALJUROS = calcularJuros(2, a.VENCIMENTO, resto, e.taxa, e.hoje);
            p.DESCONTO = e.cobrarJuros ? e.desconto : e.desconto + p.VALJUROS;
            p.VALORPAGO = resto;
            devido = e.cobrarJuros ? principal + p.VALJUROS : principal;
            p.VALOR = ArredondarValor(e.cobrarJuros ? principal - (resto - p.VALJUROS) : principal - resto);
            // The remainder can fall short of VCJ and still exceed the principal plus the interest
            // found inside it. At a zero rate, with principal 100, VCJ 101 and 100.50 left, only
            // 100 is due, so the instalment is closed.
            if (devido - p.VALORPAGO < 0) {
                p.PARCIAL = QStringLiteral("N");
                p.PAGO = QStringLiteral("S");
            }
            // Adding the full amount, and not just the remainder, pushes `pago` to at least
            // `valor`. That ends the loop and also keeps the surplus below from being set.
            pago += valor;
        }
        r.juros += p.VALJUROS;
        // A marked instalment is listed as soon as the walk reaches it, even when it is only
        // partly paid.
        if (p.NEGATIVADO == QLatin1String("S"))
            r.regularizar.push_back({p.COD, p.CLIENTE});
        const double restante = devido - p.VALORPAGO;
        // What stays open is floored at zero, and this line is built before the typed discount
        // comes off. The entries share their index with r.parcelas, which the confirmation relies
        // on.
        r.pagamento.push_back({p.COD, Decimal::deDouble(p.VALORPAGO, 2), Decimal::deDouble(restante < 0 ? 0 : restante, 2)});
        r.ultimaParcela = p.COD;
        r.parcelas.push_back(std::move(p));
    }
    // Still wanting to continue here means the instalments ran out before the money: 250 against a
    // total of 202 leaves 48 over.
    if (continuar())
        r.sobra = valor - pago;
    // With interest charged, only the interest this payment reached is added: 200 without
    // interest, 1 of interest and 101 paid leave 100. Waived, the amount comes straight off
    // saldoDevedor.
    r.restante = e.cobrarJuros ? r.juros + e.saldoSemJuros - valor : e.saldoDevedor - valor;

    if (!r.parcelas.empty()) {
        ParcelaCalculada &ultima = r.parcelas.back();
        // The discount comes off what the walk leaves open on the last instalment reached: one the
        // amount settled has nothing left to forgive, and taking it off there would state more
        // principal than was owed and a balance below zero.
        const double aberto = ultima.PAGO == QLatin1String("S") ? 0 : ultima.VALOR;
        // With 50 left open a discount of 60 is refused, and on a settled last instalment any
        // discount above zero is. The totals so far are returned without it.
        if (aberto < e.desconto) {
            r.descontoMaiorQueParcela = true;
            return r;
        }
        // The same discount leaves three figures together: the interest total, the remaining
        // balance and the last instalment's open value. 50 open with a discount of 5 becomes 45.
        if (e.desconto > 0) {
            r.juros -= e.desconto;
            r.restante -= e.desconto;
            ultima.VALOR = ArredondarValor(ultima.VALOR - e.desconto);
        }
    }
    // Nothing left owed is paid, whatever brought it to zero.
    for (ParcelaCalculada &p : r.parcelas) {
        // Compared at whole cents, so a fraction left by the double arithmetic does not keep an
        // instalment open. This is also what closes one whose discount equals all that was left on
        // it.
        if (Decimal::deDouble(p.VALOR, 2) <= Decimal()) {
            p.PAGO = QStringLiteral("S");
            p.PARCIAL = QStringLiteral("N");
        }
    }
    return r;
}

// Suggests forgiving what the amount would leave open on the last instalment reached. Paying 98 on
// a single instalment of 100 without interest suggests 2.00 if the limit allows it; above the
// limit the suggestion is 0, not the limit itself.
SugestaoDesconto CalcularValorDesconto(const std::vector<ParcelaAberta> &parcelas, EntradaCalculo e,
                                       Decimal descontoMaximo)
{
    SugestaoDesconto s;
    if (!(e.valor > 0))
        return s;
    // `e` is the function's own copy, so the simulation flag does not reach the caller's entry.
    e.simulacao = true;
    const ResultadoCalculo r = calcularPagamento(parcelas, e);
    if (r.descontoMaiorQueParcela) {
        s.descontoMaiorQueParcela = true;
        return s;
    }
    s.juros = r.juros;
    s.descontoAplicado = e.desconto > 0 && !r.parcelas.empty();
    if (!r.pagamento.empty())
        s.desconto = r.pagamento.back().RESTANTE.paraDouble();
    if (Decimal::deDouble(s.desconto, 2) > descontoMaximo)
        s.desconto = 0;
    return s;
}

Tb009 tb009DoPagamento(bool cobrarJuros, double valorPago, double juros, double restante, double saldoDevedor,
                       double saldoSemJuros)
{
    // Waived, the two balances are shown swapped: the summary keeps each in its place.
    Tb009 t;
    // With 200 owed without interest and 202 with it, both modes give VLANTES 200 and TOTALJUROS
    // 202, because a waived payment arrives with the two arguments exchanged.
    t.VLANTES = Decimal::deDouble(cobrarJuros ? saldoSemJuros : saldoDevedor, 2);
    t.VLPAGO = Decimal::deDouble(valorPago, 2);
    t.VLRESTANTE = Decimal::deDouble(restante, 2);
    t.TOTALJUROS = Decimal::deDouble(cobrarJuros ? saldoDevedor : saldoSemJuros, 2);
    t.VALJUROS = Decimal::deDouble(cobrarJuros ? juros : 0, 2);
    return t;
}

// Works from the calculation already made and does not redo it, so the database has to prove it
// still matches: each update checks the values read, and the final sum checks the debt. Failures
// the code expects come back as a situation and not as an exception, with the database error kept
// in r.erro.
ResultadoPagParcial confirmarPagamento(fb::Conexao &conexao, const DadosPagParcial &d, const QString &caixaConfig,
                                       const QString &usuario)
{
    ResultadoPagParcial r;
    const auto falhar = [&](SituacaoConfirmacao s, std::optional<Aviso> aviso = {}) {
        r.situacao = s;
        r.aviso = std::move(aviso);
        return r;
    };
    try {
        {
            // Checked in a short transaction of its own, so an invalid cash box is refused before
            // a receipt number is drawn and before anything is written.
            fb::Transacao t(conexao, fb::OpcoesTransacao::leitura());
            const bool caixaValido = caixaDaEstacao(t, caixaConfig).size() >= 3;
            t.commit();
            if (!caixaValido)
                return falhar(SituacaoConfirmacao::CaixaInvalido, avisoCaixaInvalido());
        }
        // The receipt, its PDF name and the dates of its rows share this one clock reading. The
        // number is drawn before the writing transaction opens, so a confirmation that fails
        // afterwards leaves a gap in the receipt numbers.
        const QDateTime agora = Ambiente::agora();
        const QDate hoje = agora.date();
        const QString recibo = gerarCodigo(conexao, QStringLiteral("RECIBOS"), 8);
        const QString pdf = nomePdfRecibo(agora, recibo + u'M');

        fb::Transacao t(conexao);
        definirReciboDaTransacao(t, recibo);

        // The cash entry first: should the cash box have changed meanwhile, its message shows
        // before any instalment is locked.
        LancamentoCaixa l;
        l.descricao = QStringLiteral("REC. PARCIAL - ") + d.cliente + QStringLiteral(" - ") + d.nomeCliente;
        l.tipo = d.formaPagamento;
        l.conta = QStringLiteral("CREDITO");
        l.valor = Decimal::deDouble(d.valorPago, 2);
        const std::optional<QString> caixa = LancarNoCaixa(t, l, ConferirCaixa::Sim, caixaConfig, usuario);
        if (!caixa)
            return falhar(SituacaoConfirmacao::CaixaInvalido);

        {
            fb::Comando c(t, SqlPagar);
            for (const ParcelaCalculada &p : d.calculo.parcelas) {
                c.definir(QStringLiteral("JUROS"), dinheiro(p.JUROS))
                    .definir(QStringLiteral("DATAPAGAMENTO"), hoje)
                    .definir(QStringLiteral("ATRAZO"), p.ATRAZO)
                    .definir(QStringLiteral("PARCIAL"), p.PARCIAL)
                    .definir(QStringLiteral("PAGO"), p.PAGO)
                    .definir(QStringLiteral("VALJUROS"), dinheiro(p.VALJUROS))
                    .definir(QStringLiteral("DESCONTO"), dinheiro(p.DESCONTO))
                    .definir(QStringLiteral("VALORPAGO"), dinheiro(p.VALORPAGO))
                    .definir(QStringLiteral("VALOR"), dinheiro(p.VALOR))
                    .definir(QStringLiteral("COD"), p.COD)
                    .definir(QStringLiteral("VALORLIDO"), p.valorLido)
                    .definir(QStringLiteral("VENCLIDO"), p.VENCIMENTO);
                c.executar();
                // Zero rows means the instalment was paid or changed since it was read. Throwing
                // abandons the whole receipt, with the cash entry and the instalments already
                // updated, and not just this row.
                if (c.linhasAfetadas() != 1)
                    throw ContasAlteradas();
            }
        }
        {
            fb::Comando c(t, SqlDetalhe);
            // The two lists are filled in the same turn of the walk, so one index gives an
            // instalment and its receipt line. Paid and remaining amounts come from the line,
            // already at whole cents.
            for (std::size_t i = 0; i < d.calculo.parcelas.size() && i < d.calculo.pagamento.size(); ++i) {
                const ParcelaCalculada &p = d.calculo.parcelas[i];
                const Tb008 &linha = d.calculo.pagamento[i];
                c.definir(QStringLiteral("RECIBO"), recibo)
                    .definir(QStringLiteral("DOC"), p.COD)
                    .definir(QStringLiteral("VENCIMENTO"), p.VENCIMENTO)
                    .definir(QStringLiteral("ATRASO"), p.atraso)
                    .definir(QStringLiteral("JUROS"), dinheiro(p.JUROS))
                    .definir(QStringLiteral("VALORPAGO"), linha.VALOR)
                    .definir(QStringLiteral("RESTANTE"), linha.RESTANTE)
                    .definir(QStringLiteral("DATA"), hoje)
                    .definir(QStringLiteral("VALJUROS"), dinheiro(p.VALJUROS));
                c.executar();
            }
        }
        // What the original receipt prints is what the header keeps, so that a second copy
        // prints the same figures (waived, the window shows the two balances swapped).
        const Tb009 totais =
            tb009DoPagamento(d.cobrarJuros, d.valorPago, d.juros, d.restante, d.saldoDevedor, d.saldoSemJuros);
        {
            // The sign is tested after rounding to cents. The discount is recorded when interest
            // is above zero and is 0 when interest is exactly zero; below zero, which a discount
            // larger than the interest can cause, it stays without a value.
            const Decimal juros = Decimal::deDouble(d.juros, 2);
            std::optional<Decimal> desconto;
            if (juros > Decimal())
                desconto = Decimal::deDouble(d.desconto, 2);
            else if (juros.zero())
                desconto = Decimal();
            // With interest charged, VALOR and JUROS add up to TOTAL: 101 paid with 1 of interest
            // is stored as 100, 1 and 101. Waived, VALOR equals TOTAL and JUROS is 0.
            fb::Comando c(t, SqlRecibo);
            c.definir(QStringLiteral("COD"), recibo)
                .definir(QStringLiteral("DATA"), hoje)
                .definir(QStringLiteral("HORA"), agora.time())
                .definir(QStringLiteral("VALOR"), Decimal::deDouble(d.cobrarJuros ? d.valorPago - d.juros : d.valorPago, 2))
                .definir(QStringLiteral("JUROS"), d.cobrarJuros ? juros : Decimal())
                .definir(QStringLiteral("DESCONTO"), desconto)
                .definir(QStringLiteral("TOTAL"), Decimal::deDouble(d.valorPago, 2))
                .definir(QStringLiteral("CLIENTE"), d.cliente)
                .definir(QStringLiteral("SALDOANTES"), Decimal::deDouble(d.saldoAnteriorAbertura, 2))
                .definir(QStringLiteral("SALDOSDEPOIS"), Decimal::deDouble(d.restante, 2))
                .definir(QStringLiteral("SALDOANTRESJUROS"), totais.TOTALJUROS)
                .definir(QStringLiteral("PDF"), pdf);
            c.executar();
        }
        {
            // The customer's debt must have gone down since the window opened: a receipt made
            // meanwhile elsewhere, or a new instalment, leaves it where it was.
            fb::Comando c(t, SqlConfere);
            // Read inside the writing transaction and after the updates, so the sum already
            // reflects this payment. Opened at 202 with 101 paid it gives 101 and passes; another
            // 101 posted meanwhile brings it back to 202 and the receipt is rolled back.
            c.definir(QStringLiteral("cli"), d.cliente).definir(QStringLiteral("dt"), hoje);
            const Decimal soma = c.executarUmaLinha() ? c.campo(0).decimal() : Decimal();
            c.fecharCursor();
            if (soma >= Decimal::deDouble(d.saldoAbertura, 2)) {
                t.rollback();
                return falhar(SituacaoConfirmacao::SaldoNaoBaixou, avisoErro(QStringLiteral("Erro 727")));
            }
        }
        // The commit has its own handler because the transaction object is still in scope here: a
        // failed commit may leave it active, and then it must be rolled back explicitly.
        try {
            t.commit();
        } catch (const fb::Erro &) {
            r.erro = std::current_exception();
            if (t.ativa())
                t.rollback();
            return falhar(SituacaoConfirmacao::Falhou, avisoErro(QStringLiteral("Erro 714")));
        }
        // The success fields are filled only after the commit, so a failed result does not carry a
        // receipt number or file name that was never saved.
        r.situacao = SituacaoConfirmacao::Confirmado;
        r.totais = totais;
        r.recibo = recibo;
        r.arquivoPdf = pdf;
        r.lancamentoCaixa = *caixa;
    } catch (const ContasAlteradas &) {
        // The transaction has rolled back as it ended.
        return falhar(SituacaoConfirmacao::ContasAlteradas, avisoContasAlteradas());
    } catch (const fb::ErroBloqueio &) {
        // A lock conflict is reported like accounts changed elsewhere, since another transaction
        // holds the rows and the remedy is the same new calculation. The original exception is
        // kept for the caller.
        r.erro = std::current_exception();
        return falhar(SituacaoConfirmacao::ContasAlteradas, avisoContasAlteradas());
    } catch (const fb::Erro &) {
        r.erro = std::current_exception();
        return falhar(SituacaoConfirmacao::Falhou, avisoErro(QStringLiteral("Erro 714")));
    }
    return r;
}

// Clears the mark on the whole list in one transaction, then reads the rows back in a second one,
// so the caller gets them as committed. An instalment no longer found is left out of the result,
// which may therefore be shorter than the list; an empty list gives an empty result.
std::vector<ParcelaRegularizada> regularizarParcelas(fb::Conexao &conexao, const std::vector<Tb007> &parcelas)
{
    {
        fb::Transacao t(conexao);
        fb::Comando c(t, SqlRegularizar);
        for (const Tb007 &p : parcelas) {
            c.definir(QStringLiteral("COD"), p.COD);
            c.executar();
        }
        t.commit();
    }
    std::vector<ParcelaRegularizada> r;
    fb::Transacao t(conexao, fb::OpcoesTransacao::leitura());
    fb::Comando c(t, SqlRegularizada);
    for (const Tb007 &p : parcelas) {
        c.definir(QStringLiteral("ND"), p.COD);
        if (c.executarUmaLinha())
            r.push_back({c.campo(0).texto(), c.campo(1).texto(), c.campo(2).dataOpt(), c.campo(3).dataOpt(),
                         c.campo(4).decimal()});
        // The same command runs again for the next code, so its cursor is closed on each turn,
        // found or not.
        c.fecharCursor();
    }
    t.commit();
    return r;
}
