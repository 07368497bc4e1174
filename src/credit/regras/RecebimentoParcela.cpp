/*
 * Takes full payment of one open instalment, with an optional discount. The instalment is read in
 * a read-only transaction, given its payment figures from the listed line, and checked against any
 * discount typed. Those steps change only values in memory; the database is written in a single
 * later transaction that closes the instalment, posts the cash entry and stores the receipt, so
 * the three stand or fall together. The same instalment record travels through all the steps, and
 * its amount as first read guards the update. The figures for the printed receipt are built from
 * that record too.
 */
#include "credit/regras/RecebimentoParcela.h"

#include "credit/regras/ContextoRecibo.h"
#include "credit/regras/LancarNoCaixa.h"
#include "platform/Ambiente.h"
#include "platform/FormatoBR.h"
#include "shell/regras/MensagemExcecao.h"
#include "shell/regras/Codigos.h"
#include "shell/regras/Rotinas.h"
#include "shell/regras/ValorDigitado.h"

#include <QDir>

namespace {

// With several option rows, the one with the lowest ID counts.
const QString SqlOpcoes = QStringLiteral(
    "SELECT FIRST 1 JUROSDIARIO, DESCONTO_RECEBIMENTP, SENHA_DISP_JUROS, DESC_MAX_SUG, SALVAR_RECIBO, "
    "REC_PASTA_PATH FROM TBOPCOESGERAIS ORDER BY ID");

const QString SqlParcelaRecebida = QStringLiteral("select * from  TBCREDIARIO\nwhere COD = :ND");

// Only the payment's columns: the row's other columns stay as the database keeps them. The
// instalment must still be open with the value shown, so a second receipt changes nothing.
const QString SqlPagarParcela = QStringLiteral(
    "UPDATE TBCREDIARIO SET PAGO = 'S', VALORPAGO = :VALORPAGO, JUROS = :JUROS, "
    "DATAPAGAMENTO = :DATAPAGAMENTO, VALJUROS = :VALJUROS, DESCONTO = :DESCONTO, "
    "NEGATIVADO = :NEGATIVADO, ATRAZO = :ATRAZO, ESTORNADA = 'N' "
    "WHERE COD = :COD AND PAGO = 'N' AND VALOR = :VALOR");

// MULTIPLO is fixed at 'N' because this receipt covers a single instalment.
const QString SqlReciboParcela = QStringLiteral(
    "INSERT INTO TBRECIBOS (COD, DATA, HORA, VALOR, JUROS, DESCONTO, TOTAL, CLIENTE, SALDOANTES, "
    "SALDOSDEPOIS, DOCUMENTO, TIPODOC, VENCIMENTO, ATRASO, MULTIPLO, PDF) "
    "VALUES (:COD, :DATA, :HORA, :VALOR, :JUROS, :DESCONTO, :TOTAL, :CLIENTE, :SALDOANTES, "
    ":SALDOSDEPOIS, :DOCUMENTO, :TIPODOC, :VENCIMENTO, :ATRASO, 'N', :PDF)");

// Surrounding blanks are ignored, but a lower-case "s" counts as no.
bool simNaColuna(fb::Comando &c, const char *coluna)
{
    return c[QString::fromLatin1(coluna)].texto().trimmed() == QLatin1String("S");
}

// The instalment is no longer open as shown: paid, changed or taken by another workstation.
class ParcelaFechada : public std::runtime_error {
public:
    // The text is never shown: receberParcela catches this type and returns its own message.
    ParcelaFechada() : std::runtime_error("parcela fechada") {}
};

} // namespace

OpcoesRecebimento lerOpcoesRecebimento(fb::Transacao &transacao)
{
    OpcoesRecebimento o;
    fb::Comando c(transacao, SqlOpcoes);
    // Without an option row, the caller gets the struct's default values, not an error.
    if (!c.executarUmaLinha())
        return o;
    o.jurosDiario = c[QStringLiteral("JUROSDIARIO")].decimal();
    o.descontoLivre = simNaColuna(c, "DESCONTO_RECEBIMENTP");
    o.senhaDesconto = simNaColuna(c, "SENHA_DISP_JUROS");
    o.descontoMaximo = c[QStringLiteral("DESC_MAX_SUG")].decimal();
    o.salvarRecibo = simNaColuna(c, "SALVAR_RECIBO");
    o.pastaRecibos = c[QStringLiteral("REC_PASTA_PATH")].texto().trimmed();
    c.fecharCursor();
    return o;
}

// Gives nullopt when no row has this code. An instalment already paid is still returned, since the
// query does not filter on PAGO; the update in receberParcela is what refuses it. The figures of
// the new payment are not set here but in prepararPagamento.
std::optional<ParcelaAReceber> lerParcela(fb::Conexao &conexao, const QString &cod)
{
    fb::Transacao t(conexao, fb::OpcoesTransacao::leitura());
    fb::Comando c(t, SqlParcelaRecebida);
    c.definir(QStringLiteral("ND"), cod);
    if (!c.executarUmaLinha())
        return std::nullopt;
    ParcelaAReceber p;
    p.COD = c[QStringLiteral("COD")].texto();
    p.CLIENTE = c[QStringLiteral("CLIENTE")].texto();
    p.DATA = c[QStringLiteral("DATA")].dataOpt();
    p.VENCIMENTO = c[QStringLiteral("VENCIMENTO")].dataOpt();
    p.VALOR = c[QStringLiteral("VALOR")].decimal();
    p.DOCUMENTO = c[QStringLiteral("DOCUMENTO")].texto();
    p.NUMERODOC = c[QStringLiteral("NUMERODOC")].texto();
    p.CCUSTO = c[QStringLiteral("CCUSTO")].texto();
    p.HISTORICO = c[QStringLiteral("HISTORICO")].texto();
    p.VENDEDOR = c[QStringLiteral("VENDEDOR")].texto();
    // Kept optional so that a null commission stays distinct from zero here; tb010DaParcela turns
    // the null into zero.
    p.COMISSAO = c[QStringLiteral("COMISSAO")].decimalOpt();
    p.COMISSAOPAGO = c[QStringLiteral("COMISSAOPAGO")].texto();
    p.PARCIAL = c[QStringLiteral("PARCIAL")].texto();
    p.PAGO = c[QStringLiteral("PAGO")].texto();
    p.NEGATIVADO = c[QStringLiteral("NEGATIVADO")].texto();
    p.VALJUROS = c[QStringLiteral("VALJUROS")].decimal();
    p.JUROS = c[QStringLiteral("JUROS")].decimal();
    p.DESCONTO = c[QStringLiteral("DESCONTO")].decimal();
    p.VALORPAGO = c[QStringLiteral("VALORPAGO")].decimal();
    p.ATRAZO = int(c[QStringLiteral("ATRAZO")].inteiro());
    c.fecharCursor();
    t.commit();
    return p;
}

// Sets the instalment up as paid in full today, without discount. It resets DESCONTO and
// VALORPAGO, so an accepted discount has to be put in after this call, or it is lost. JUROS takes
// the daily rate, while VALJUROS takes the interest as an amount.
void prepararPagamento(ParcelaAReceber &p, const LinhaCrediario &linha, Decimal jurosDiario, QDate hoje)
{
    p.VALJUROS = linha.juros;
    p.PAGO = QStringLiteral("S");
    p.valorCorrigido = linha.vcj;
    p.valorLista = linha.valor;
    p.ATRAZO = linha.ats;
    p.JUROS = jurosDiario;
    p.DATAPAGAMENTO = hoje;
    p.DESCONTO = Decimal();
    p.VALORPAGO = linha.vcj;
}

// Accepts the amount with or without the currency sign: "R$ 12,50" and "12,50" both reach
// valorDigitado as "12,50". The second trim removes the blank left after the sign.
std::optional<Decimal> lerValorDigitado(const QString &texto)
{
    QString t = texto.trimmed();
    if (t.startsWith(QLatin1String("R$")))
        t = t.mid(2).trimmed();
    return valorDigitado(t);
}

// Checks the discount from the strictest rule to the one that can be waived: first the range, then
// the interest, then the shop's maximum. The instalment itself is not changed; the result carries
// the discount and the amount to pay. valorPago is set only on acceptance, so conferencia must be
// looked at first.
ResultadoDesconto conferirDesconto(const QString &texto, Decimal valJuros, Decimal valorCorrigido,
                                   const OpcoesRecebimento &opcoes,
                                   const std::function<bool(const QString &acao)> &autorizar)
{
    ResultadoDesconto r;
    const std::optional<Decimal> desconto = lerValorDigitado(texto);
    // Even where the shop lets any discount through, it is never below zero nor above what is
    // due: that would pay the customer and post a negative cash entry.
    if (!desconto || desconto->negativo() || *desconto > valorCorrigido) {
        r.aviso = Aviso{QStringLiteral("O valor do desconto é inválido")};
        return r;
    }
    // Set before the remaining checks, so a discount refused by one of them is still reported in
    // the result.
    r.desconto = *desconto;
    if (!opcoes.descontoLivre) {
        // A discount equal to the interest passes. With interest of 12.50, 12.50 is accepted here
        // and 12.51 is refused.
        if (*desconto > valJuros) {
            r.aviso = Aviso{QStringLiteral("Não pode dar um desconto maior que os Juros")};
            r.conferencia = ConferenciaDesconto::MaiorQueJuros;
            return r;
        }
        // Approval is asked for only above the maximum, and only once the interest limit is met.
        // With a maximum of 10.00 and interest of 12.50, 10.00 passes unasked, 11.00 calls
        // autorizar, and 13.00 was already refused above.
        if (opcoes.senhaDesconto && *desconto > opcoes.descontoMaximo) {
            if (!autorizar(QStringLiteral("Autorizar desconto"))) {
                r.aviso = Aviso{QStringLiteral("Desconto não autorizado"), {},
                                QStringLiteral("Desconto máximo autorizado é de: R$ ") +
                                    formatarF(opcoes.descontoMaximo, 8)};
                r.conferencia = ConferenciaDesconto::NaoAutorizado;
                return r;
            }
        }
    }
    r.conferencia = ConferenciaDesconto::Aceito;
    // With 112.50 due and a discount of 5.00, the customer pays 107.50.
    r.valorPago = valorCorrigido - *desconto;
    return r;
}

// Returns the bare file name. The receipt row stores this name without its folder, which
// caminhoPdfRecibo adds.
QString nomePdfRecibo(const QDateTime &agora, const QString &parcela)
{
    return FormatarDataNumerica(agora.date()) + FormatarHoraNumerica(agora.time()) + u'_' + parcela +
           QStringLiteral(".pdf");
}

QString caminhoPdfRecibo(const QString &pastaRecibos, const QString &nomeArquivo)
{
    QString pasta = pastaRecibos.trimmed();
    if (pasta.isEmpty())
        return Ambiente::arquivoTrabalho(QStringLiteral("recibos/") + nomeArquivo);
    // Either slash counts as an ending, so "D:/rec" and "D:/rec/" both give "D:/rec/x.pdf" for the
    // file x.pdf.
    if (!pasta.endsWith(u'/') && !pasta.endsWith(u'\\'))
        pasta += u'/';
    return pasta + nomeArquivo;
}

ResultadoRecebimento receberParcela(fb::Conexao &conexao, const DadosRecebimento &d, const QString &caixaConfig,
                                    const QString &usuario)
{
    ResultadoRecebimento r;
    const ParcelaAReceber &p = d.parcela;
    // Every message below is returned with no transaction open: a message left on screen never
    // keeps the instalment locked against the till or another workstation.
    auto cancelarPeloCaixa = [&r] {
        r.avisos = {avisoCaixaInvalido(),
                    {QStringLiteral("Erro ao receber a conta"), QStringLiteral("O Recebimento foi cancelado")}};
    };
    try {
        // Checked before any number is drawn, so an invalid cash box uses up neither a receipt nor
        // a cash number.
        if (!caixaDaEstacaoValido(conexao, caixaConfig)) {
            cancelarPeloCaixa();
            return r;
        }
        // Read once, so the PDF name and the receipt's date and hour agree even if the clock moves
        // on meanwhile.
        const QDateTime agora = Ambiente::agora();
        // Both numbers in one short draw: under load each commit of the counters is a wait for
        // every other workstation's receipt.
        const QStringList numeros =
            gerarCodigosJuntos(conexao, {{QStringLiteral("RECIBOS"), 8}, {QStringLiteral("CAIXA"), 8}});
        // The numbers are used in the order requested: receipt first, cash entry second.
        const QString recibo = numeros[0];
        const QString pdf = nomePdfRecibo(agora, p.COD);

        fb::Transacao t(conexao);
        definirReciboDaTransacao(t, recibo);
        {
            fb::Comando c(t, SqlPagarParcela);
            c.definir(QStringLiteral("VALORPAGO"), p.VALORPAGO)
                .definir(QStringLiteral("JUROS"), p.JUROS)
                .definir(QStringLiteral("DATAPAGAMENTO"), p.DATAPAGAMENTO)
                .definir(QStringLiteral("VALJUROS"), p.VALJUROS)
                .definir(QStringLiteral("DESCONTO"), p.DESCONTO)
                .definir(QStringLiteral("NEGATIVADO"), p.NEGATIVADO.isEmpty() ? QStringLiteral("N") : p.NEGATIVADO)
                .definir(QStringLiteral("ATRAZO"), p.ATRAZO)
                .definir(QStringLiteral("COD"), p.COD)
                .definir(QStringLiteral("VALOR"), p.VALOR);
            c.executar();
            // No row matches if the instalment was paid or its amount changed since it was read:
            // shown as 100.00 and now 60.00, it is left alone. Throwing here leaves before the
            // cash entry and the receipt are written.
            if (c.linhasAfetadas() != 1)
                throw ParcelaFechada();
        }

        LancamentoCaixa l;
        l.descricao = QStringLiteral("REC. CONTA - ") + p.CLIENTE + QStringLiteral(" - ") + d.nomeCliente;
        l.tipo = d.formaPagamento;
        l.conta = QStringLiteral("CREDITO");
        // The cash entry takes what is really paid, after the discount, not the amount due.
        l.valor = p.VALORPAGO;
        l.cod = numeros[1];
        // Runs in the same transaction as the update, so a refusal here also undoes the payment
        // through the rollback below.
        const std::optional<QString> caixa = LancarNoCaixa(t, l, ConferirCaixa::Sim, caixaConfig, usuario);
        if (!caixa) {
            // The option row changed since the check above.
            t.rollback();
            cancelarPeloCaixa();
            return r;
        }

        fb::Comando c(t, SqlReciboParcela);
        // JUROS here is an amount, unlike the rate stored in TBCREDIARIO. For a listed 100.00,
        // corrected to 112.50 with a discount of 5.00, the row holds VALOR 100.00, JUROS 12.50,
        // DESCONTO 5.00 and TOTAL 112.50, so TOTAL is before the discount. A balance of 300.00
        // becomes 200.00, because only the listed amount comes off it.
        c.definir(QStringLiteral("COD"), recibo)
            .definir(QStringLiteral("DATA"), agora.date())
            .definir(QStringLiteral("HORA"), agora.time())
            .definir(QStringLiteral("VALOR"), p.valorLista)
            .definir(QStringLiteral("JUROS"), p.valorCorrigido - p.valorLista)
            .definir(QStringLiteral("DESCONTO"), p.DESCONTO)
            .definir(QStringLiteral("TOTAL"), p.valorCorrigido)
            .definir(QStringLiteral("CLIENTE"), p.CLIENTE)
            .definir(QStringLiteral("SALDOANTES"), d.saldoAnterior)
            .definir(QStringLiteral("SALDOSDEPOIS"), d.saldoAnterior - p.valorLista)
            .definir(QStringLiteral("DOCUMENTO"), p.COD)
            .definir(QStringLiteral("TIPODOC"), p.DOCUMENTO.left(15))
            .definir(QStringLiteral("VENCIMENTO"), p.VENCIMENTO)
            .definir(QStringLiteral("ATRASO"), p.ATRAZO)
            .definir(QStringLiteral("PDF"), pdf);
        c.executar();
        t.commit();

        // Filled in only after the commit, so recebido is true only for a stored payment.
        r.recebido = true;
        r.recibo = recibo;
        r.arquivoPdf = pdf;
        r.lancamentoCaixa = *caixa;
    } catch (const ParcelaFechada &) {
        // An expected outcome rather than a database failure, so erro stays empty and there is
        // nothing to log.
        r.avisos = {{QStringLiteral("Esta parcela não está mais em aberto"), QStringLiteral("O Recebimento foi cancelado")}};
    } catch (const fb::ErroBloqueio &) {
        // Another workstation is receiving or changing it right now.
        r.erro = std::current_exception();
        r.avisos = {{QStringLiteral("Erro ao receber a conta"), QStringLiteral("O Recebimento foi cancelado"),
                     QStringLiteral("Esta parcela não está mais em aberto")}};
    } catch (const fb::Erro &e) {
        r.erro = std::current_exception();
        r.avisos = {{QStringLiteral("Erro ao receber a conta"), QStringLiteral("O Recebimento foi cancelado"),
                     mensagemDaExcecao(e)}};
    }
    return r;
}

// Copies the record in memory without reading the database again, so it needs the instalment as it
// was paid and the same earlier balance that receberParcela was given.
Tb010 tb010DaParcela(const ParcelaAReceber &p, Decimal saldoAnterior)
{
    Tb010 r;
    r.COD = p.COD;
    r.CLIENTE = p.CLIENTE;
    r.DATA = p.DATA;
    r.VALOR = p.VALOR;
    r.VENCIMENTO = p.VENCIMENTO;
    r.VALORPAGO = p.VALORPAGO;
    r.JUROS = p.JUROS;
    r.DATAPAGAME = p.DATAPAGAMENTO;
    r.DOCUMENTO = p.DOCUMENTO;
    r.NUMERODOC = p.NUMERODOC;
    r.CCUSTO = p.CCUSTO;
    r.HISTORICO = p.HISTORICO;
    r.VENDEDOR = p.VENDEDOR;
    r.COMISSAO = p.COMISSAO.value_or(Decimal());
    r.COMISSAOPA = p.COMISSAOPAGO;
    r.PARCIAL = p.PARCIAL;
    r.PAGO = p.PAGO;
    r.VALJUROS = p.VALJUROS;
    r.DESCONTO = p.DESCONTO;
    r.NEGATIVADO = p.NEGATIVADO;
    r.ATRAZO = p.ATRAZO;
    r.VLANTES = saldoAnterior;
    // Must follow the same sum as SALDOSDEPOIS in receberParcela, or the printed balance and the
    // stored one would differ.
    r.VLTT = saldoAnterior - p.valorLista;
    r.VLCORRG = p.valorCorrigido;
    return r;
}
