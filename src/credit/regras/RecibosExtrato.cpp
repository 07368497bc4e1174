/*
 * Rebuilds receipts already issued so they can be shown or printed again, and reverses a payment.
 * lerReciboExtrato loads the header row; its figures then go through tb010SegundaVia for one
 * instalment or tb009SegundaVia and linhasSegundaVia for several, giving the same buffers a first
 * print uses. reciboArquivado instead fetches the stored PDF, over a separate connection. Only
 * estornarRecebimento writes, and it does so in one transaction; the readers open their own
 * read-only one, except jurosDoPagamento, which joins the caller's.
 */
#include "credit/regras/RecibosExtrato.h"

#include "credit/regras/ContextoRecibo.h"
#include "platform/FormatoBR.h"
#include "platform/relatorio/Formato.h"

namespace {

const QString SqlReciboExtrato = QStringLiteral("select * from TBRECIBOS\nwhere id = :recibo");
// RECIBO is matched here against the PDF file name, not a receipt number. If a name was archived
// more than once, the highest ID wins.
const QString SqlArquivado = QStringLiteral(
    "SELECT FIRST 1 PDF FROM TBRECIBOS WHERE RECIBO = :RECIBO ORDER BY RECIBO DESC, ID DESC");
// At most ten lines come back, those with the lowest ID, which keeps them in the order they were
// inserted.
const QString SqlLinhas = QStringLiteral(
    "SELECT FIRST 10 DOC, VALORPAGO, RESTANTE, VENCIMENTO, ATRASO, JUROS, VALJUROS FROM TBRECIBOSDET "
    "WHERE RECIBO = :RECIBO ORDER BY RECIBO, ID");

} // namespace

std::optional<ReciboExtrato> lerReciboExtrato(fb::Conexao &conexao, const QString &documento)
{
    // Blank text, letters or a number too large for an int all fail the conversion and return none
    // before a transaction is opened. The caller cannot tell this from a receipt that does not
    // exist.
    bool ok = false;
    const int id = documento.trimmed().toInt(&ok);
    if (!ok)
        return std::nullopt;
    fb::Transacao t(conexao, fb::OpcoesTransacao::leitura());
    fb::Comando c(t, SqlReciboExtrato);
    c.definir(QStringLiteral("RECIBO"), id);
    if (!c.executarUmaLinha())
        return std::nullopt;
    ReciboExtrato r;
    r.id = id;
    r.cod = c[QStringLiteral("COD")].texto();
    r.cliente = c[QStringLiteral("CLIENTE")].texto();
    r.documento = c[QStringLiteral("DOCUMENTO")].texto();
    r.tipoDoc = c[QStringLiteral("TIPODOC")].texto();
    // Trimmed because reciboArquivado uses the name as an exact search key and does not trim it
    // itself.
    r.pdf = c[QStringLiteral("PDF")].texto().trimmed();
    r.valor = c[QStringLiteral("VALOR")].decimal();
    r.juros = c[QStringLiteral("JUROS")].decimal();
    r.desconto = c[QStringLiteral("DESCONTO")].decimal();
    r.total = c[QStringLiteral("TOTAL")].decimal();
    r.saldoAntes = c[QStringLiteral("SALDOANTES")].decimal();
    // The spelling of this name and of SALDOANTRESJUROS has to match the table, since the row is
    // read by column name.
    r.saldoDepois = c[QStringLiteral("SALDOSDEPOIS")].decimal();
    r.saldoAntesJuros = c[QStringLiteral("SALDOANTRESJUROS")].decimal();
    r.vencimento = c[QStringLiteral("VENCIMENTO")].dataOpt();
    r.multiplo = c[QStringLiteral("MULTIPLO")].texto() == QLatin1String("S");
    c.fecharCursor();
    t.commit();
    return r;
}

// In TBCREDIARIO, JUROS is the daily rate; the interest amount is VALJUROS. None covers a blank
// document, an instalment no longer there and an empty column, so a rate of zero stays distinct
// from an unknown one.
std::optional<Decimal> jurosDoPagamento(fb::Transacao &t, const ReciboExtrato &r)
{
    if (r.documento.trimmed().isEmpty())
        return std::nullopt;
    fb::Comando c(t, QStringLiteral("SELECT JUROS FROM TBCREDIARIO WHERE COD = :COD"));
    c.definir(QStringLiteral("COD"), r.documento.trimmed());
    std::optional<Decimal> juros;
    if (c.executarUmaLinha())
        juros = c.campo(0).decimalOpt();
    c.fecharCursor();
    return juros;
}

// `auxiliar` must be the connection to the database that holds the archived PDFs. A value in the
// result says that a row was found, not that its PDF has content.
std::optional<QByteArray> reciboArquivado(fb::Conexao &auxiliar, const QString &nomePdf)
{
    if (nomePdf.trimmed().isEmpty())
        return std::nullopt;
    fb::Transacao t(auxiliar, fb::OpcoesTransacao::leitura());
    fb::Comando c(t, SqlArquivado);
    c.definir(QStringLiteral("RECIBO"), nomePdf);
    std::optional<QByteArray> pdf;
    if (c.executarUmaLinha())
        pdf = c.campo(0).bytes();
    c.fecharCursor();
    t.commit();
    return pdf;
}

// Columns the receipt row does not supply, such as CLIENTE, COMISSAO and HISTORICO, keep their
// defaults, so a layout fed from this buffer must take the customer from elsewhere.
Tb010 tb010SegundaVia(const ReciboExtrato &r, const QDate &dataRecibo, Decimal jurosDiario)
{
    Tb010 b;
    b.COD = r.documento;
    b.DATA = dataRecibo;
    b.VALOR = r.valor;
    b.VENCIMENTO = r.vencimento;
    // TOTAL is the amount due with interest, before the discount. With a total of 110.00 and a
    // discount of 5.00, the reprint shows 105.00 paid and 110.00 in VLCORRG.
    b.VALORPAGO = r.total - r.desconto;
    b.JUROS = jurosDiario;
    b.DATAPAGAME = dataRecibo;
    b.DOCUMENTO = r.tipoDoc;
    b.NUMERODOC = r.documento;
    // Days late are counted up to the receipt's date, not today, so a reprint does not grow older.
    // Due on the 10th and paid on the 15th gives 5; paid early, daysTo is negative and becomes 0.
    // Without a due date it stays 0.
    if (r.vencimento && r.vencimento->isValid() && dataRecibo.isValid())
        b.ATRAZO = std::max<qint64>(0, r.vencimento->daysTo(dataRecibo));
    b.VALJUROS = r.juros;
    b.DESCONTO = r.desconto;
    b.VLTT = r.saldoDepois;
    b.VLANTES = r.saldoAntes;
    b.VLCORRG = r.total;
    return b;
}

Tb009 tb009SegundaVia(const ReciboExtrato &r)
{
    Tb009 b;
    b.VLANTES = r.saldoAntes;
    // Here TOTAL is taken as the amount paid with no discount subtracted, unlike in
    // tb010SegundaVia.
    b.VLPAGO = r.total;
    b.VLRESTANTE = r.saldoDepois;
    b.TOTALJUROS = r.saldoAntesJuros;
    b.VALJUROS = r.juros;
    return b;
}

// The figures come from the lines stored with the receipt, not from TBCREDIARIO as in
// linhasReciboParcial, so later changes to an instalment do not alter the reprint. Widths and date
// format match that function, so both feed the same layout.
std::vector<LinhaReciboParcial> linhasSegundaVia(fb::Conexao &conexao, const QString &recibo)
{
    std::vector<LinhaReciboParcial> linhas;
    fb::Transacao t(conexao, fb::OpcoesTransacao::leitura());
    fb::Comando c(t, SqlLinhas);
    c.definir(QStringLiteral("RECIBO"), recibo);
    c.executar();
    while (c.proximo()) {
        LinhaReciboParcial l;
        l.doc = c[QStringLiteral("DOC")].texto();
        l.valorPago = formatarF(c[QStringLiteral("VALORPAGO")].decimal(), 8);
        l.restante = formatarF(c[QStringLiteral("RESTANTE")].decimal(), 8);
        if (const auto v = c[QStringLiteral("VENCIMENTO")].dataOpt())
            l.vencimento = rel::formatarData(*v);
        l.atraso = atrasoEmDias(int(c[QStringLiteral("ATRASO")].inteiro()));
        // The interest the original printed; lines kept before it was stored show the rate.
        const std::optional<Decimal> juros = c[QStringLiteral("VALJUROS")].decimalOpt();
        // A stored interest of zero is printed as zero; only an empty VALJUROS falls back to the
        // JUROS column.
        l.juros = formatarF(juros ? *juros : c[QStringLiteral("JUROS")].decimal(), 8);
        linhas.push_back(l);
    }
    t.commit();
    return linhas;
}

QString descricaoEstorno(const QString &cliente, const QString &nome)
{
    return QStringLiteral("ESTORNO - ") + cliente + u'-' + nome;
}

// Marking the receipt and posting the cash entry stand or fall together: if LancarNoCaixa throws,
// the commit is not reached and the mark is not kept. The mark goes first because its outcome
// decides whether there is anything to post.
ResultadoEstornoRecibo estornarRecebimento(fb::Conexao &conexao, const QString &recibo,
                                           const LancamentoCaixa &debito, const QString &caixaConfig,
                                           const QString &usuario)
{
    fb::Transacao t(conexao);
    int marcadas = 0;
    try {
        marcadas = marcarEstorno(t, recibo).copias;
    } catch (const fb::Erro &e) {
        // Only an error that estornoRecusado recognises becomes an ordinary result. Other database
        // errors go up to the caller, so a lost connection is not reported as a refusal.
        if (!estornoRecusado(e))
            throw;
        t.rollback();
        return ResultadoEstornoRecibo::Recusado;
    }
    // No copy marked means the reversal was made before. Stopping here keeps a second click or a
    // second station from posting the cash entry twice.
    if (marcadas == 0) {
        t.rollback();
        return ResultadoEstornoRecibo::JaEstornado;
    }
    LancarNoCaixa(t, debito, ConferirCaixa::Nao, caixaConfig, usuario);
    t.commit();
    return ResultadoEstornoRecibo::Estornado;
}
