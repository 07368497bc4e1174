/*
 * Reads a customer's instalments from PCCREDIARIO, valued at the date given when the object was
 * built, and adds them up either in the engine or from rows already loaded. The list is opened
 * with SqlLista and parametros; totaisDaLista then works on that same list and falls back on
 * lerTotais when it is not fully loaded. conferirTotal repeats just the total with interest, for
 * comparison with the one shown. The free functions turn list rows and look-up choices into plain
 * structures.
 */
#include "credit/regras/ConsultaCrediario.h"

#include "platform/ModeloConsulta.h"

namespace {

// The four totals over the same rows in one pass; "Total vencido" counts what falls due today.
const QString SqlTotais = QStringLiteral(
    "select sum(valor), sum(iif(vcm <= :data, vcj, null)), sum(juros), sum(vcj)  from PCCREDIARIO(:cli,:dt)");

// The same sum as the fourth column of SqlTotais, so its result can be compared with comJuros.
const QString SqlConfTotal = QStringLiteral("select sum(vcj)  from PCCREDIARIO(:cli,:dt)");

const QString SqlTitular = QStringLiteral("SELECT COD, NOME, ENDERECO FROM TBCLIENTES WHERE COD = :COD");

const QString SqlAdiantamento = QStringLiteral("SELECT FIRST 1 ADIANTAMENTO FROM TBOPCOESGERAIS ORDER BY ID");

// A null or non-decimal cell becomes zero here, unlike in the totals, where it is skipped and may
// leave no total at all.
Decimal decimalDe(const QVariant &v) { return v.canConvert<Decimal>() ? v.value<Decimal>() : Decimal(); }

} // namespace

// The procedure gives the rows by due date off its index: sorting its wide rows again costs more
// than running it.
const QString ConsultaCrediario::SqlLista = QStringLiteral("select *  from PCCREDIARIO(:cli,:dt)");

// The keys must match the names in SqlLista; totaisDaLista also reads "cli" back from the list to
// know whose totals to ask for.
QVariantHash ConsultaCrediario::parametros(const QString &cliente) const
{
    return {{QStringLiteral("cli"), cliente}, {QStringLiteral("dt"), m_hoje}};
}

// The sums come back null when there is nothing to add, and decimalOpt keeps that as no value
// instead of zero.
TotaisCrediario ConsultaCrediario::lerTotais(const QString &cliente) const
{
    TotaisCrediario r;
    fb::Transacao t(m_conexao, fb::OpcoesTransacao::leitura());
    fb::Comando c(t, SqlTotais);
    // dt values the rows and data is the due-date limit; both get the same day, so the overdue sum
    // matches the valuation.
    c.definir(QStringLiteral("cli"), cliente).definir(QStringLiteral("dt"), m_hoje).definir(QStringLiteral("data"), m_hoje);
    if (c.executarUmaLinha()) {
        r.principal = c.campo(0).decimalOpt();
        r.vencido = c.campo(1).decimalOpt();
        r.juros = c.campo(2).decimalOpt();
        r.comJuros = c.campo(3).decimalOpt();
    }
    c.fecharCursor();
    t.commit();
    return r;
}

// Must give what lerTotais would give for the same rows. With VCJ 10 due yesterday, 5 due today
// and 20 due tomorrow, vencido is 15 and comJuros 35. If nothing is due yet, vencido stays without
// a value, as the iif in SqlTotais yields only nulls.
TotaisCrediario ConsultaCrediario::totaisDaLista(const ModeloConsulta &lista) const
{
    // A list longer than its first block: one pass of the engine over the procedure costs less
    // than bringing every row over; the rest of the list comes as it is shown.
    if (lista.canFetchMore())
        return lerTotais(lista.parametros().value(QStringLiteral("cli")).toString());
    const int valor = lista.coluna(QStringLiteral("VALOR")), juros = lista.coluna(QStringLiteral("JUROS")),
              vcj = lista.coluna(QStringLiteral("VCJ")), vcm = lista.coluna(QStringLiteral("VCM"));
    // sum() skips nulls and is null over no value at all.
    const auto somar = [](std::optional<Decimal> &total, const QVariant &v) {
        // The total comes into being with the first decimal found; before that it has no value.
        if (v.canConvert<Decimal>())
            total = total.value_or(Decimal()) + v.value<Decimal>();
    };
    TotaisCrediario r;
    for (int i = 0; i < lista.rowCount(); ++i) {
        somar(r.principal, lista.valor(i, valor));
        somar(r.juros, lista.valor(i, juros));
        const QVariant comJuros = lista.valor(i, vcj);
        somar(r.comJuros, comJuros);
        const QDate vencimento = lista.valor(i, vcm).toDate();
        // A row without a due date is left out of vencido, as a null vcm fails the comparison in
        // SQL, but it still counts in the other three.
        if (vencimento.isValid() && vencimento <= m_hoje)
            somar(r.vencido, comJuros);
    }
    return r;
}

std::optional<Decimal> ConsultaCrediario::conferirTotal(const QString &cliente) const
{
    fb::Transacao t(m_conexao, fb::OpcoesTransacao::leitura());
    fb::Comando c(t, SqlConfTotal);
    c.definir(QStringLiteral("cli"), cliente).definir(QStringLiteral("dt"), m_hoje);
    std::optional<Decimal> total;
    if (c.executarUmaLinha())
        total = c.campo(0).decimalOpt();
    c.fecharCursor();
    t.commit();
    return total;
}

std::optional<TitularConta> ConsultaCrediario::lerTitular(const QString &cod) const
{
    fb::Transacao t(m_conexao, fb::OpcoesTransacao::leitura());
    fb::Comando c(t, SqlTitular);
    c.definir(QStringLiteral("COD"), cod);
    std::optional<TitularConta> r;
    if (c.executarUmaLinha())
        r = TitularConta{c.campo(0).texto(), c.campo(1).texto(), c.campo(2).texto()};
    c.fecharCursor();
    t.commit();
    return r;
}

// The look-up's values are trimmed here, while lerTitular hands over the column texts as read.
TitularConta titularDaEscolha(const QVariantHash &escolha)
{
    return {escolha.value(QStringLiteral("COD")).toString().trimmed(),
            escolha.value(QStringLiteral("NOME")).toString().trimmed(),
            escolha.value(QStringLiteral("ENDERECO")).toString().trimmed()};
}

// A missing options row or a null counts as no.
bool ConsultaCrediario::adiantamento() const
{
    fb::Transacao t(m_conexao, fb::OpcoesTransacao::leitura());
    fb::Comando c(t, SqlAdiantamento);
    const bool sim = c.executarUmaLinha() && c.campo(0).texto().trimmed() == QLatin1String("S");
    c.fecharCursor();
    t.commit();
    return sim;
}

// The code is trimmed, which is the form linhaDaParcela expects when the same instalment is looked
// for again.
LinhaCrediario linhaDoModelo(const ModeloConsulta &lista, int linha)
{
    LinhaCrediario l;
    l.cd = lista.valor(linha, QStringLiteral("CD")).toString().trimmed();
    l.valor = decimalDe(lista.valor(linha, QStringLiteral("VALOR")));
    l.juros = decimalDe(lista.valor(linha, QStringLiteral("JUROS")));
    l.vcj = decimalDe(lista.valor(linha, QStringLiteral("VCJ")));
    l.ats = lista.valor(linha, QStringLiteral("ATS")).toInt();
    l.ntv = lista.valor(linha, QStringLiteral("NTV")).toString().trimmed();
    return l;
}

// `cd` must come trimmed, since only the list's side is trimmed here. Searching may load further
// blocks into the list.
int linhaDaParcela(ModeloConsulta &lista, const QString &cd)
{
    const int coluna = lista.coluna(QStringLiteral("CD"));
    if (coluna < 0)
        return -1;
    for (int i = 0;; ++i) {
        // Past the last loaded row another block is fetched. If the row count has not grown after
        // that, the search ends, otherwise the loop would read a row that does not exist.
        if (i == lista.rowCount()) {
            if (!lista.canFetchMore())
                return -1;
            lista.fetchMore();
            if (i == lista.rowCount())
                return -1;
        }
        if (lista.valor(i, coluna).toString().trimmed() == cd)
            return i;
    }
}
