/*
 * Looks up products and their balances, posts manual and initial stock movements, and reads
 * histories, inventory totals and lists of entries. The functions that take a connection work in a
 * transaction of their own and commit it, so two calls never share one; the lookup helpers with a
 * `Transacao` parameter join the caller's instead. Text typed by the user goes through the pure
 * functions first (`lerQuantidade`, `criticarLancamento`, `valorConfirmado`), and the posting
 * functions take values already converted. For the initial stock, `lerProdutoInicial` supplies the
 * pair of column sets that `gravarInicial` compares and writes. For the entries list,
 * `listarEntradas` packs each fetched row into `LinhasEntradas`, which rebuilds it on access.
 */
#include "stock/regras/Estoque.h"

#include "masterdata/regras/LinhaConferida.h"
#include "masterdata/regras/Produtos.h"
#include "platform/Ambiente.h"

#include <algorithm>

namespace Estoque {

namespace {

// Ordered by the product too, so the descending (PRODUTO, ID) index serves it. The balance with
// its three places (SALDO): ESTOQUE keeps two, and a weighed product's grams would be lost.
const QString SqlEstoqueAtual = QStringLiteral("select first 1 coalesce(SALDO, ESTOQUE) from  tbestoquesdet E  "
                                               "where e.produto = :COD  ORDER by e.produto desc, e.id desc");

// A NULL column counts as 0, which also covers a SUM over no rows.
Decimal dec(fb::Campo c) { return c.decimalOpt().value_or(Decimal()); }

// Tells two empty cases apart: no movement at all gives none, while a newest movement whose SALDO
// and ESTOQUE are both NULL gives 0. It runs in the caller's transaction, so `lerProduto` can read
// product and balance together.
std::optional<Decimal> lerEstoqueAtual(fb::Transacao &t, const QString &cod)
{
    fb::Comando c(t, SqlEstoqueAtual);
    c.definir(QStringLiteral("COD"), cod);
    if (!c.executarUmaLinha())
        return std::nullopt;
    const auto v = c.campo(0).decimalOpt();
    c.fecharCursor();
    return v.value_or(Decimal());
}

// `onde` is a fixed WHERE clause with the single parameter `:valor`; the searched text is bound to
// it and never joined into the SQL. With several matches the first row returned is taken, as no
// order is asked for.
std::optional<ProdutoEstoque> lerProduto(fb::Conexao &conexao, const QString &onde, const QString &valor)
{
    fb::Transacao t(conexao, fb::OpcoesTransacao::leitura());
    fb::Comando c(t, QStringLiteral("select first 1 COD, DESCRICAO, BARRAS, REFERENCIA, PRECO from tbprodutos ") + onde);
    c.definir(QStringLiteral("VALOR"), valor);
    if (!c.executarUmaLinha())
        return std::nullopt;
    ProdutoEstoque p;
    p.cod = c.campo(0).texto();
    p.descricao = c.campo(1).texto();
    p.barras = c.campo(2).texto();
    // Keeps a NULL reference distinct from one stored as empty text, which the string alone may
    // not show.
    p.temReferencia = !c.campo(3).nulo();
    p.referencia = c.campo(3).texto();
    p.preco = dec(c.campo(4));
    c.fecharCursor();
    // Uses the COD just read, not the searched text, which may be a barcode or a reference.
    p.estoqueAtual = lerEstoqueAtual(t, p.cod);
    t.commit();
    return p;
}

// The order matters: `lerProdutoInicial` joins these names into its SELECT and then reads column i
// under name i.
const QStringList ColunasIniciais = {QStringLiteral("COD"),    QStringLiteral("DESCRICAO"), QStringLiteral("ESTUSO"),
                                     QStringLiteral("PRECO"),  QStringLiteral("UND"),       QStringLiteral("UNIDADE"),
                                     QStringLiteral("UNDC"),   QStringLiteral("UNIDADE_C"), QStringLiteral("RELACAO"),
                                     QStringLiteral("ESTOQUE")};

// A key missing from the hash gives an invalid QVariant, so an absent column and a NULL one both
// count as 0.
Decimal decVar(const QVariant &v) { return v.isValid() && !v.isNull() ? v.value<Decimal>() : Decimal(); }

} // namespace

ModoBusca modoDoPadrao(std::optional<int> padraoEE)
{
    switch (padraoEE.value_or(0)) {
    case 1: return ModoBusca::Descricao;
    case 3: return ModoBusca::Codigo;
    case 4: return ModoBusca::Referencia;
    default: return ModoBusca::Barras;
    }
}

std::optional<int> lerPadraoEE(fb::Conexao &conexao)
{
    // A database error ends as none, just like a missing row or a NULL. `modoDoPadrao` turns none
    // into the barcode mode, so the option being unreadable does not stop the search.
    try {
        fb::Transacao t(conexao, fb::OpcoesTransacao::leitura());
        fb::Comando c(t, QStringLiteral("SELECT FIRST 1 PADRAO_EE FROM TBOPCOESGERAIS ORDER BY ID"));
        std::optional<int> r;
        if (c.executarUmaLinha() && !c.campo(0).nulo())
            r = int(c.campo(0).inteiro());
        c.fecharCursor();
        t.commit();
        return r;
    } catch (const fb::Erro &) {
        return std::nullopt;
    }
}

std::optional<Decimal> estoqueAtual(fb::Conexao &conexao, const QString &cod)
{
    fb::Transacao t(conexao, fb::OpcoesTransacao::leitura());
    const auto r = lerEstoqueAtual(t, cod);
    t.commit();
    return r;
}

std::optional<ProdutoEstoque> localizar(fb::Conexao &conexao, ModoBusca modo, const QString &texto)
{
    switch (modo) {
    case ModoBusca::Codigo: return porCodigo(conexao, texto);
    case ModoBusca::Barras: return lerProduto(conexao, QStringLiteral("where barras = :valor"), texto);
    case ModoBusca::Referencia: return lerProduto(conexao, QStringLiteral("where REFERENCIA = :valor"), texto);
    case ModoBusca::Descricao: break;
    }
    return std::nullopt;
}

std::optional<ProdutoEstoque> porCodigo(fb::Conexao &conexao, const QString &cod)
{
    // Only the code is trimmed and zero-filled; `localizar` passes barcodes and references on
    // exactly as typed.
    return lerProduto(conexao, QStringLiteral("where cod = :valor"), completarZeros(cod.trimmed(), 8));
}

QuantidadeDigitada lerQuantidade(const QString &texto)
{
    QString t = texto.trimmed();
    if (t.isEmpty())
        return {Decimal(), false};
    // Points are thousands separators here and go first; only then does the comma become the
    // decimal point. "1.234,567" turns into "1234,567" and then "1234.567", whereas "1.5" reads as
    // 15. Swapping the two steps would delete the decimal separator as well.
    t.remove(u'.');
    t.replace(u',', u'.');
    const qsizetype ponto = t.indexOf(u'.');
    // Counts the characters after the point: "0,0005" has 6 - 1 - 1 = 4, more than 3, and is
    // refused. Trailing zeros count too, so "1,2500" is refused although its value would fit.
    if (ponto >= 0 && t.size() - ponto - 1 > CasasQuantidade)
        return {std::nullopt, true};
    return {Decimal::deTexto(t), false};
}

QString msgCasasDemais(const QString &campo)
{
    // The one number fills both `%2` marks, so the message follows `CasasQuantidade`.
    return QStringLiteral("%1 tem mais de %2 casas decimais: o estoque guarda até %2").arg(campo).arg(CasasQuantidade);
}

Decimal novoEstoque(Decimal entrada, Decimal saida, std::optional<Decimal> atual)
{
    return entrada - saida + atual.value_or(Decimal());
}

QString criticarLancamento(Decimal entrada, Decimal saida, bool &nada)
{
    // An empty result has two meanings, so the caller must look at `nada` before taking it as
    // leave to post. Zero is tested first, then the sign, then both quantities being filled: -1
    // and 2 gives the message about the sign.
    nada = entrada.zero() && saida.zero();
    if (nada)
        return {};
    if (entrada.negativo() || saida.negativo())
        return QStringLiteral("Esses valores devem ser maior que zero");
    if (!entrada.zero() && !saida.zero())
        return QStringLiteral("Informe apenas a entrada OU a saída do estoque");
    return {};
}

QString historicoManual(const QString &texto)
{
    // The cut comes before the blank test, so text that starts with 20 blanks counts as empty. The
    // prefix has 20 characters, which limits the result to 40.
    const QString t = texto.left(20);
    if (t.trimmed().isEmpty())
        return QStringLiteral("LANCAMENTO MANUAL");
    return QStringLiteral("LANCAMENTO MANUAL - ") + t;
}

void lancarManual(fb::Conexao &conexao, const QString &cod, Decimal entrada, Decimal saida, const QString &historico)
{
    // The balances are left to the database: it chains them from the newest movement when the
    // row goes in, so a till's sale since the look-up is never overwritten.
    fb::Transacao t(conexao);
    // Quantities and code go in as given: the checks of `criticarLancamento` are not repeated
    // here, and the code is neither trimmed nor zero-filled.
    fb::Comando c(t, QStringLiteral("INSERT INTO TBESTOQUESDET (LOJA, PRODUTO, MOVIMENTO, DATA, HORA,  ENTRADA, SAIDA, "
                                    "HISTORICO) VALUES ('00000000', :PDT, '00000000', :dt, :hr, :ENT , :SAI, :HIST)"));
    // The clock is read once, so that date and time belong to the same instant even around
    // midnight.
    const QDateTime agora = Ambiente::agora();
    c.definir(QStringLiteral("PDT"), cod)
        .definir(QStringLiteral("dt"), agora.date())
        .definir(QStringLiteral("hr"), agora.time())
        .definir(QStringLiteral("ENT"), entrada)
        .definir(QStringLiteral("SAI"), saida)
        .definir(QStringLiteral("HIST"), historico);
    c.executar();
    t.commit();
}

std::optional<ProdutoInicial> lerProdutoInicial(fb::Conexao &conexao, const QString &cod)
{
    fb::Transacao t(conexao, fb::OpcoesTransacao::leitura());
    fb::Comando c(t, QStringLiteral("SELECT %1 FROM TBPRODUTOS WHERE COD = :COD").arg(ColunasIniciais.join(u',')));
    c.definir(QStringLiteral("COD"), completarZeros(cod.trimmed(), 8));
    if (!c.executarUmaLinha())
        return std::nullopt;
    ProdutoInicial p;
    for (int i = 0; i < ColunasIniciais.size(); ++i)
        p.antiga.insert(ColunasIniciais[i], c.campo(i).variante());
    c.fecharCursor();
    t.commit();
    // The defaults go into `nova` only. `antiga` keeps the blank unit as it was read, so the
    // filled-in "UN" shows up as a change when `gravarInicial` compares the two.
    p.nova = p.antiga;
    if (p.nova.value(QStringLiteral("UND")).toString().trimmed().isEmpty())
        p.nova.insert(QStringLiteral("UND"), QStringLiteral("UN"));
    if (p.nova.value(QStringLiteral("UNIDADE")).toString().trimmed().isEmpty())
        p.nova.insert(QStringLiteral("UNIDADE"), QStringLiteral("UNIDADE"));
    return p;
}

QString criticarInicial(const ProdutoInicial &p)
{
    // A missing or NULL RELACAO counts as 0 here and is refused too.
    if (decVar(p.nova.value(QStringLiteral("RELACAO"))).zero())
        return QStringLiteral("A relação de unidades do produto é zero: informe-a no cadastro do produto antes de "
                              "lançar o estoque.");
    return {};
}

void gravarInicial(fb::Conexao &conexao, ProdutoInicial &p)
{
    // The check is repeated here because the division below needs a RELACAO other than 0. It
    // throws before `p` is altered or a transaction is opened.
    const QString motivo = criticarInicial(p);
    if (!motivo.isEmpty())
        throw std::invalid_argument(motivo.toStdString());
    // A reference, so the derived columns are set in the caller's `p.nova` and stay there even if
    // the write then fails.
    QVariantHash &n = p.nova;
    const Decimal estuso = decVar(n.value(QStringLiteral("ESTUSO")));
    n.insert(QStringLiteral("UNDC"), n.value(QStringLiteral("UND")));
    n.insert(QStringLiteral("UNIDADE_C"), n.value(QStringLiteral("UNIDADE")));
    // ESTOQUE is ESTUSO expressed in the purchase unit: 24 with a RELACAO of 12 gives 2.
    n.insert(QStringLiteral("ESTOQUE"), QVariant::fromValue(estuso / decVar(n.value(QStringLiteral("RELACAO")))));

    fb::Transacao t(conexao);
    const QStringList escritas = {QStringLiteral("ESTUSO"), QStringLiteral("PRECO"),   QStringLiteral("UND"),
                                  QStringLiteral("UNIDADE"), QStringLiteral("UNDC"), QStringLiteral("UNIDADE_C"),
                                  QStringLiteral("ESTOQUE")};
    // Only the columns in `escritas` are candidates for writing; a change to DESCRICAO or RELACAO
    // in `nova` is not stored by this posting.
    alterarMudadas(t, QStringLiteral("TBPRODUTOS"), QStringLiteral("COD"), escritas, p.antiga, n);
    // The movement follows the product's row: the trigger then sets ESTUSO and ESTOQUE from the
    // balance.
    if (!estuso.zero())
        Produtos::lancarMovimento(t, n.value(QStringLiteral("COD")).toString(), estuso, HistoricoEstoqueInicial);
    t.commit();
    // Done only after the commit: if the write fails, `antiga` still holds the values first read,
    // and a retry compares against those.
    p.antiga = n;
}

QList<Movimento> historico(fb::Conexao &conexao, const QString &cod, const QDate &di, const QDate &df)
{
    QList<Movimento> r;
    fb::Transacao t(conexao, fb::OpcoesTransacao::leitura());
    fb::Comando c(t, QString::fromLatin1(SqlHistorico));
    c.definir(QStringLiteral("COD"), cod).definir(QStringLiteral("di"), di).definir(QStringLiteral("df"), df);
    c.executar();
    // The query is a `select *`, so columns are found by name and not by position; looking them up
    // once spares a search by name on each row.
    const int iData = c.indice(QStringLiteral("DATA")), iHora = c.indice(QStringLiteral("HORA")),
              iHist = c.indice(QStringLiteral("HISTORICO")), iAntes = c.indice(QStringLiteral("SALDOANTES")),
              iEnt = c.indice(QStringLiteral("ENTRADA")), iSai = c.indice(QStringLiteral("SAIDA")),
              iSaldo = c.indice(QStringLiteral("SALDO"));
    while (c.proximo())
        r.append({c.campo(iData).data(), c.campo(iHora).hora(), c.campo(iHist).texto(), dec(c.campo(iAntes)),
                  dec(c.campo(iEnt)), dec(c.campo(iSai)), dec(c.campo(iSaldo))});
    t.commit();
    return r;
}

Inventario inventario(fb::Conexao &conexao)
{
    Inventario r;
    fb::Transacao t(conexao, fb::OpcoesTransacao::leitura());
    fb::Comando c(t, QStringLiteral("select * from pc_inventario"));
    // Without a row the result keeps its defaults, all zeros.
    if (c.executarUmaLinha()) {
        r.total = dec(c[QStringLiteral("TOTAL")]);
        r.totalC = dec(c[QStringLiteral("TOTALC")]);
        r.prods = c[QStringLiteral("PRODS")].inteiro();
        r.estoque = dec(c[QStringLiteral("ESTOQUE")]);
    }
    c.fecharCursor();
    t.commit();
    return r;
}

namespace {
// Counted in UTF-16 units, not bytes: 16384 units take 32 KiB.
constexpr std::size_t LetrasPorBlocoEntradas = 16384;
} // namespace

// Appends the current row: its four texts go end to end into a block, and the `Linha` keeps the
// block's index, the start and the four lengths. The columns are read by position, so the SELECT
// must keep the order that `listarEntradas` uses.
void LinhasEntradas::guardar(fb::Comando &c)
{
    const QString textos[4] = {c.campo(0).texto(), c.campo(1).texto(), c.campo(2).texto(), c.campo(3).texto()};
    Linha l{};
    std::size_t total = 0;
    for (int i = 0; i < 4; ++i) {
        l.tamanhos[i] = std::uint32_t(textos[i].size());
        total += l.tamanhos[i];
    }
    // A row's texts lie together in one block.
    if (m_blocos.empty() || m_usado + total > LetrasPorBlocoEntradas) {
        m_blocos.push_back(std::make_unique_for_overwrite<char16_t[]>(std::max(total, LetrasPorBlocoEntradas)));
        m_usado = 0;
    }
    l.bloco = std::uint32_t(m_blocos.size() - 1);
    l.inicio = std::uint32_t(m_usado);
    for (int i = 0; i < 4; ++i) {
        std::copy_n(reinterpret_cast<const char16_t *>(textos[i].utf16()), l.tamanhos[i], m_blocos.back().get() + m_usado);
        m_usado += l.tamanhos[i];
    }
    // An invalid date becomes Qt's null Julian day, which `fromJulianDay` turns back into an
    // invalid date.
    l.dia = c.campo(4).data().toJulianDay();
    l.valor = c.campo(5).decimal();
    m_linhas.push_back(l);
}

// Rebuilds the row by walking the four lengths from its start: with lengths 8, 5, 8 and 12 the
// third text begins 13 units in. The texts are copied, so the result may outlive the list. `i` is
// not checked and must be below `size()`.
EntradaLista LinhasEntradas::operator[](qsizetype i) const
{
    const Linha &l = m_linhas[std::size_t(i)];
    const QChar *p = reinterpret_cast<const QChar *>(m_blocos[l.bloco].get() + l.inicio);
    QString textos[4];
    for (int k = 0; k < 4; ++k) {
        textos[k] = QString(p, qsizetype(l.tamanhos[k]));
        p += l.tamanhos[k];
    }
    return {textos[0], textos[1], textos[2], textos[3], QDate::fromJulianDay(l.dia), l.valor};
}

ListaEntradas listarEntradas(fb::Conexao &conexao, const QString &sqlLista, const QString &sqlTotal, const QDate &di,
                             const QDate &df, const QString &fornecedor)
{
    ListaEntradas r;
    Decimal soma;
    fb::Transacao t(conexao, fb::OpcoesTransacao::leitura());
    // Serves both the list and the total statement. VEND is bound only where the statement has it,
    // as the texts for all suppliers do not.
    const auto ligar = [&](fb::Comando &c) {
        c.definir(QStringLiteral("DI"), di).definir(QStringLiteral("DF"), df);
        if (c.temParametro(QStringLiteral("VEND")))
            c.definir(QStringLiteral("VEND"), fornecedor);
    };
    {
        // The supplier's name beside each entry, in the list's own order. The two lists of the
        // window join it in their own statement, so the rows come off the date index already in
        // order; any other text is wrapped and ordered again.
        QString sql;
        if (sqlLista == QLatin1String(SqlEntradasTodos) || sqlLista == QLatin1String(SqlEntradasFornecedor))
            sql = QStringLiteral("SELECT Q.COD, Q.DOCUMENTO, Q.FORNECEDOR, F.NOME, Q.DATA, Q.VALOR FROM TBENTRADAS Q "
                                 "LEFT JOIN TBFORN F ON F.COD = Q.FORNECEDOR WHERE (Q.DATA BETWEEN :DI AND :DF)%1 "
                                 "ORDER BY Q.DATA DESC, Q.COD DESC")
                      .arg(sqlLista == QLatin1String(SqlEntradasFornecedor) ? QStringLiteral(" AND (Q.FORNECEDOR = :VEND)")
                                                                            : QString());
        else
            sql = QStringLiteral("SELECT Q.COD, Q.DOCUMENTO, Q.FORNECEDOR, F.NOME, Q.DATA, Q.VALOR FROM (%1) Q "
                                 "LEFT JOIN TBFORN F ON F.COD = Q.FORNECEDOR ORDER BY Q.DATA DESC, Q.COD DESC")
                      .arg(sqlLista);
        fb::Comando c(t, sql);
        ligar(c);
        c.executar();
        // Taken once before the first fetch; the loop relies on it to read whichever row the
        // cursor is on.
        const fb::Campo valor = c.campo(5);
        while (c.proximo()) {
            r.linhas.guardar(c);
            soma += dec(valor);
        }
    }
    // The list's own total is the sum of the rows just read: no second pass over the period.
    if ((sqlLista == QLatin1String(SqlEntradasTodos) && sqlTotal == QLatin1String(SqlTotalTodos))
        || (sqlLista == QLatin1String(SqlEntradasFornecedor) && sqlTotal == QLatin1String(SqlTotalFornecedor))) {
        r.total = soma;
    } else {
        fb::Comando c(t, sqlTotal);
        ligar(c);
        if (c.executarUmaLinha())
            r.total = dec(c.campo(0));
        c.fecharCursor();
    }
    t.commit();
    return r;
}

// Unlike `lerQuantidade`, a single point is a decimal separator here, so "1.5" is 1.5. "R$
// 1234,50" gives 1234.50, but "1.234,50" has two separators and gives none. A minus sign is
// dropped with the other characters, so "-5" reads as 5.
std::optional<Decimal> valorConfirmado(const QString &digitado)
{
    QString s;
    for (QChar ch : digitado)
        if (ch.isDigit() || ch == u',' || ch == u'.')
            s += ch;
    int separadores = 0;
    for (QChar ch : s)
        if (ch == u',' || ch == u'.')
            ++separadores;
    if (s.isEmpty() || separadores > 1)
        return std::nullopt;
    s.replace(u',', u'.');
    // Completes a bare separator at either end before converting: ",5" becomes "0.5" and "5,"
    // becomes "5". A lone comma passes through both steps and ends as "0".
    if (s.startsWith(u'.'))
        s.prepend(u'0');
    if (s.endsWith(u'.'))
        s.chop(1);
    return Decimal::deTexto(s);
}

// The code is bound as given, without trimming or zero-filling, so the caller passes COD as it is
// stored. An error in the procedure leaves before the commit is reached.
void removerEntrada(fb::Conexao &conexao, const QString &cod)
{
    fb::Transacao t(conexao);
    fb::Comando c(t, QStringLiteral("EXECUTE PROCEDURE PC_REMOVE_ESTOQUE_NOTA(:COD)"));
    c.definir(QStringLiteral("COD"), cod);
    c.executar();
    t.commit();
}

} // namespace Estoque
