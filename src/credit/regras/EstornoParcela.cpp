/*
 * Gives back money received for an instalment: it undoes the payment in TBCREDIARIO, marks the
 * receipt behind it reversed and posts a cash-box debit, the three in one transaction. The caller
 * first reads the instalment into a ParcelaPaga, and that snapshot later serves as the condition
 * of the updates, so a row that changed between reading and reversing is refused instead of
 * overwritten. Reversal by code handles a paid instalment only; the maintenance reversal chooses
 * between a whole payment and the newest part payment from the PAGO and PARCIAL flags it read.
 * Expected refusals come back as a ResultadoEstornoParcela after a rollback, while other database
 * errors are left to propagate.
 */
#include "credit/regras/EstornoParcela.h"

#include "credit/regras/ContextoRecibo.h"
#include "credit/regras/LancarNoCaixa.h"

namespace {

const QString SqlParcela = QStringLiteral("select * from  TBCREDIARIO where COD = :ND");

ParcelaPaga lerLinha(fb::Comando &c)
{
    return parcelaDaLinha([&c](const QString &coluna) { return c.campo(coluna).variante(); });
}

// An absent value is bound as NULL. The conditions that receive it use IS NOT DISTINCT FROM, under
// which NULL matches NULL; a plain "=" would match no row.
void definirOpt(fb::Comando &c, const QString &nome, const std::optional<Decimal> &v)
{
    if (v)
        c.definir(nome, *v);
    else
        c.definirNulo(nome);
}

void definirOpt(fb::Comando &c, const QString &nome, const std::optional<int> &v)
{
    if (v)
        c.definir(nome, *v);
    else
        c.definirNulo(nome);
}

} // namespace

ParcelaPaga parcelaDaLinha(const std::function<QVariant(const QString &)> &campo)
{
    // Text is trimmed here, so the flags can be compared with a bare "S" and a NULL column reads
    // as empty text.
    auto txt = [&](const char *c) { return campo(QString::fromLatin1(c)).toString().trimmed(); };
    auto dec = [&](const char *c) -> std::optional<Decimal> {
        const QVariant v = campo(QString::fromLatin1(c));
        if (v.isNull())
            return std::nullopt;
        // A value that is not a Decimal is taken as a whole number, so a source must deliver
        // amounts with cents as Decimal.
        return v.userType() == qMetaTypeId<Decimal>() ? v.value<Decimal>() : Decimal::deInteiro(v.toLongLong());
    };
    auto inteiro = [&](const char *c) -> std::optional<int> {
        const QVariant v = campo(QString::fromLatin1(c));
        return v.isNull() ? std::nullopt : std::optional<int>(v.toInt());
    };
    auto data = [&](const char *c) -> std::optional<QDate> {
        const QVariant v = campo(QString::fromLatin1(c));
        return v.isNull() ? std::nullopt : std::optional<QDate>(v.toDate());
    };
    ParcelaPaga p;
    p.cod = txt("COD");
    p.cliente = txt("CLIENTE");
    p.documento = txt("DOCUMENTO");
    p.historico = txt("HISTORICO");
    p.pago = txt("PAGO");
    p.parcial = txt("PARCIAL");
    p.data = data("DATA");
    p.vencimento = data("VENCIMENTO");
    p.dataPagamento = data("DATAPAGAMENTO");
    p.atrazo = inteiro("ATRAZO");
    p.baixas = inteiro("BAIXAS");
    p.juros = dec("JUROS");
    p.valor = dec("VALOR");
    p.valJuros = dec("VALJUROS");
    p.valorPago = dec("VALORPAGO");
    p.valorPrincipal = dec("VALORPRINCIPAL");
    p.desconto = dec("DESCONTO");
    p.valorAntes = dec("VALOR_ANTES");
    return p;
}

QString codigoEstorno(const QString &digitado)
{
    const QString t = digitado.trimmed();
    // Only short codes are padded and longer ones are not cut: "123" becomes "00000123", nine
    // characters stay nine, and a blank entry becomes "00000000".
    return t.size() >= 8 ? t : t.rightJustified(8, QLatin1Char('0'));
}

std::optional<ParcelaPaga> lerParcelaEstorno(fb::Conexao &conexao, const QString &cod)
{
    fb::Transacao t(conexao, fb::OpcoesTransacao::leitura());
    fb::Comando c(t, SqlParcela);
    c.definir(QStringLiteral("ND"), cod);
    if (!c.executarUmaLinha())
        return std::nullopt;
    ParcelaPaga p = lerLinha(c);
    t.commit();
    return p;
}

std::optional<ParcelaPaga> buscarParcelaPaga(fb::Conexao &conexao, const QString &cod)
{
    std::optional<ParcelaPaga> p = lerParcelaEstorno(conexao, cod);
    // An instalment that exists but is not paid gives the same empty answer as an unknown code.
    if (p && p->pago != QLatin1String("S"))
        return std::nullopt;
    return p;
}

QString mensagemEstorno(ResultadoEstornoParcela r)
{
    switch (r) {
    case ResultadoEstornoParcela::Estornada: return {};
    case ResultadoEstornoParcela::NaoEncontrada: return QStringLiteral("Conta não encontrada");
    case ResultadoEstornoParcela::Alterada: return QStringLiteral("O registro foi alterado ou excluído em outra estação.");
    case ResultadoEstornoParcela::SemParcial: return QStringLiteral("Não há pagamento parcial a estornar");
    }
    return {};
}

ResultadoEstornoParcela estornarPorCodigo(fb::Conexao &conexao, const ParcelaPaga &lida,
                                          const QString &caixaConfig, const QString &usuario)
{
    fb::Transacao t(conexao);
    // The WHERE repeats the state that was read. If two stations both read the instalment as paid
    // with 50.00, the first update sets PAGO to 'N' and the second then matches no row, so the
    // money is debited once.
    fb::Comando u(t, QStringLiteral("UPDATE TBCREDIARIO SET VALORPAGO = 0, PAGO = 'N' "
                                    "WHERE COD = :COD AND PAGO = 'S' AND VALORPAGO IS NOT DISTINCT FROM :VP"));
    u.definir(QStringLiteral("COD"), lida.cod);
    definirOpt(u, QStringLiteral("VP"), lida.valorPago);
    u.executar();
    // Leaving before the mark and the debit are made keeps the cash box untouched when the
    // instalment was not reopened.
    if (u.linhasAfetadas() != 1) {
        t.rollback();
        return ResultadoEstornoParcela::NaoEncontrada;
    }
    // The instalment is already open again, so `restaurar` stays false and the copy is only
    // marked. The returned value is not used: this path debits the amount the user was shown.
    marcarEstorno(t, {}, lida.cod);
    LancamentoCaixa l;
    l.descricao = QStringLiteral("ESTORNO CNT - ") + lida.cod;
    l.tipo = QStringLiteral("DINHEIRO");
    l.conta = QStringLiteral("DEBITO");
    l.venda = QStringLiteral("N");
    l.valor = lida.valorPago.value_or(Decimal());
    LancarNoCaixa(t, l, ConferirCaixa::Nao, caixaConfig, usuario);
    t.commit();
    return ResultadoEstornoParcela::Estornada;
}

namespace {

// The money the receipt behind what was undone took for the instalment leaves the cash box (the
// instalment's VALORPAGO when no receipt of the program is behind it).
void debitarManutencao(fb::Transacao &t, const ParcelaPaga &lida, const MarcaEstorno &marca,
                       const QString &nomeCliente, const QString &caixaConfig, const QString &usuario)
{
    LancamentoCaixa l;
    l.descricao = QStringLiteral("ESTORNO CNT - ") + nomeCliente;
    l.tipo = QStringLiteral("DINHEIRO");
    l.conta = QStringLiteral("DEBITO");
    l.venda = QStringLiteral("N");
    // The receipt's own amount wins over the instalment's: with 30.00 on the mark and 50.00 in
    // VALORPAGO, 30.00 is debited. With neither present the debit is zero.
    l.valor = marca.valor.value_or(lida.valorPago.value_or(Decimal()));
    LancarNoCaixa(t, l, ConferirCaixa::Nao, caixaConfig, usuario);
}

} // namespace

ResultadoEstornoParcela estornarManutencao(fb::Conexao &conexao, const ParcelaPaga &lida,
                                           const QString &nomeCliente, const QString &caixaConfig,
                                           const QString &usuario)
{
    // Every changed column is matched against the value read: a row another station changed
    // in the meantime is left alone.
    const QString condicao = QStringLiteral(
        " WHERE COD = :COD AND COALESCE(PAGO, '') = :O_PAGO AND COALESCE(PARCIAL, '') = :O_PARCIAL"
        " AND VALOR IS NOT DISTINCT FROM :O_VALOR AND VALORPAGO IS NOT DISTINCT FROM :O_VALORPAGO"
        " AND VALOR_ANTES IS NOT DISTINCT FROM :O_VALOR_ANTES AND BAIXAS IS NOT DISTINCT FROM :O_BAIXAS");
    // Both branches bind the same snapshot, so a column added to `condicao` must be bound here
    // too. A NULL flag was read as empty text, which is why the SQL coalesces PAGO and PARCIAL
    // before comparing.
    auto condicoes = [&](fb::Comando &c) {
        c.definir(QStringLiteral("COD"), lida.cod);
        c.definir(QStringLiteral("O_PAGO"), lida.pago);
        c.definir(QStringLiteral("O_PARCIAL"), lida.parcial);
        definirOpt(c, QStringLiteral("O_VALOR"), lida.valor);
        definirOpt(c, QStringLiteral("O_VALORPAGO"), lida.valorPago);
        definirOpt(c, QStringLiteral("O_VALOR_ANTES"), lida.valorAntes);
        definirOpt(c, QStringLiteral("O_BAIXAS"), lida.baixas);
    };

    fb::Transacao t(conexao);
    // A settled instalment is a whole payment, whatever part payments came before it: it is the
    // receipt that settled it that is given back, and the part payments stand.
    if (lida.pago == QLatin1String("S") || lida.parcial != QLatin1String("S")) {
        // The row as read, held for this transaction.
        fb::Comando trava(t, QStringLiteral("UPDATE TBCREDIARIO SET PAGO = PAGO") + condicao);
        condicoes(trava);
        trava.executar();
        if (trava.linhasAfetadas() != 1) {
            t.rollback();
            return ResultadoEstornoParcela::Alterada;
        }
        // The receipt that settled it: the instalment goes back as it stood before that receipt.
        MarcaEstorno marca;
        try {
            // With `restaurar` true the database itself rewrites the instalment from its copy, so
            // no UPDATE follows when a copy was found.
            marca = marcarEstorno(t, {}, lida.cod, true);
        } catch (const fb::Erro &e) {
            // Only the refusal caused by a later change becomes a result; any other error goes on
            // to the caller.
            if (!estornoRecusado(e))
                throw;
            t.rollback();
            return ResultadoEstornoParcela::Alterada;
        }
        // No copy was marked, so nothing was restored and the instalment must be reopened by hand.
        // COD alone is enough in the WHERE because the row is already held and checked.
        if (marca.copias == 0) {
            // No receipt of the program behind it: open again; when a part payment preceded it,
            // what it paid counts as paid.
            fb::Comando u(t, lida.valorAntes
                                 ? QStringLiteral("UPDATE TBCREDIARIO SET PAGO = 'N', PARCIAL = 'S', VALORPAGO = :VALORPAGO WHERE COD = :COD")
                                 : QStringLiteral("UPDATE TBCREDIARIO SET PAGO = 'N', VALORPAGO = :VALORPAGO WHERE COD = :COD"));
            u.definir(QStringLiteral("COD"), lida.cod);
            // VALOR_ANTES less the settling payment is what the earlier part payments had covered:
            // 100.00 before and 60.00 paid on settling leave 40.00 as paid. Without VALOR_ANTES
            // there was no part payment and the paid amount returns to zero.
            u.definir(QStringLiteral("VALORPAGO"), lida.valorAntes ? *lida.valorAntes - lida.valorPago.value_or(Decimal())
                                                                   : Decimal());
            u.executar();
        }
        debitarManutencao(t, lida, marca, nomeCliente, caixaConfig, usuario);
        t.commit();
        return ResultadoEstornoParcela::Estornada;
    }

    // The newest part payment.
    fb::Comando d(t, QStringLiteral("select * from TBPARCIALDETS where conta = :cod ORDER BY COD DESC"));
    // The descending order puts the highest COD first and only that row is read, so one call
    // undoes one part payment.
    d.definir(QStringLiteral("cod"), lida.cod);
    if (!d.executarUmaLinha()) {
        t.rollback();
        return ResultadoEstornoParcela::SemParcial;
    }
    // The row's code and saved amounts are copied out before the cursor closes; they drive both
    // the update and the delete below.
    const std::int64_t det = d[QStringLiteral("COD")].inteiro();
    const std::optional<Decimal> valorAntes = d[QStringLiteral("VALORANTES")].decimalOpt();
    const std::optional<Decimal> valValAntes = d[QStringLiteral("VAL_VAL_ANTES")].decimalOpt();
    d.fecharCursor();

    const int baixas = lida.baixas.value_or(0);
    // The single :VALOR parameter feeds both VALOR and VALORPAGO with the VALORANTES saved by the
    // part payment. The O_ parameters in the condition keep the old values apart from the new
    // ones.
    fb::Comando u(t, QStringLiteral("UPDATE TBCREDIARIO SET PARCIAL = :PARCIAL, VALOR = :VALOR, VALORPAGO = :VALOR, "
                                    "VALOR_ANTES = :VALOR_ANTES, BAIXAS = :BAIXAS") + condicao);
    condicoes(u);
    // BAIXAS decides whether part payments remain: from 2 it drops to 1 and PARCIAL stays "S";
    // from 1 it drops to 0 and PARCIAL becomes "N". A null or zero count stays at 0.
    u.definir(QStringLiteral("PARCIAL"), baixas > 1 ? QStringLiteral("S") : QStringLiteral("N"));
    definirOpt(u, QStringLiteral("VALOR"), valorAntes);
    definirOpt(u, QStringLiteral("VALOR_ANTES"), valValAntes);
    u.definir(QStringLiteral("BAIXAS"), baixas > 0 ? baixas - 1 : 0);
    u.executar();

    // The saved amounts are matched as well as the code, so the row is deleted only if it still
    // holds the values just restored.
    fb::Comando x(t, QStringLiteral("DELETE FROM TBPARCIALDETS WHERE COD = :DET AND CONTA = :CONTA "
                                    "AND VALORANTES IS NOT DISTINCT FROM :VA AND VAL_VAL_ANTES IS NOT DISTINCT FROM :VVA"));
    x.definir(QStringLiteral("DET"), det);
    x.definir(QStringLiteral("CONTA"), lida.cod);
    definirOpt(x, QStringLiteral("VA"), valorAntes);
    definirOpt(x, QStringLiteral("VVA"), valValAntes);
    x.executar();
    // Both statements must have hit exactly one row. If either missed, the rollback undoes the
    // other, so the instalment and its part-payment rows cannot drift apart.
    if (u.linhasAfetadas() != 1 || x.linhasAfetadas() != 1) {
        t.rollback();
        return ResultadoEstornoParcela::Alterada;
    }
    // The mark is made while the arguments are evaluated, before the debit is posted, because the
    // debit needs the amount the mark returns.
    debitarManutencao(t, lida, marcarEstorno(t, {}, lida.cod), nomeCliente, caixaConfig, usuario);
    t.commit();
    return ResultadoEstornoParcela::Estornada;
}
