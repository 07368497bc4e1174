/*
 * Repairs shop data in bulk. The code repairs read a table's codes, work out old and new pairs and
 * pass them to MudancaCodigos, whose verificar, trocar and commit must run in that order because
 * the first fills the sets, the highest code and the auxiliary transaction the others use. The
 * other repairs load their rows, then update them in one transaction. Some of these list a refused
 * row and go on; the rest throw before the commit, so nothing is kept. Progress goes through an
 * optional callback.
 */
#include "dataimport/regras/AjustesCodigos.h"

#include "masterdata/regras/Produtos.h"
#include "shell/regras/Codigos.h"
#include "shell/regras/untStringCollection.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <functional>
#include <vector>

namespace {

// Keys compare as the database compares them: trailing blanks do not count.
QString chave(const QString &cod)
{
    // "12  " and "12" give the same key, while leading blanks stay and make a different one. Sets
    // and maps of codes in this code are filled and searched with this key, so a raw code must not
    // be mixed in.
    qsizetype n = cod.size();
    while (n > 0 && cod.at(n - 1) == u' ')
        --n;
    return cod.left(n);
}

const QString NadaAlterado = QStringLiteral("; nenhum código foi alterado");

// --- code changes with their checks --------------------------------------------------------------

struct Troca {
    // Kept as read from the table, because it goes into the WHERE clause and the messages; chave()
    // is applied only when comparing.
    QString antigo;
    QString novo;
};

struct ColunaCodigo {
    // True when the table lives in the auxiliary database, which needs its own transaction.
    bool auxiliar = false;
    QString tabela;
    QString coluna;
};

// Table and column names come from TBCOLUNAS_CODIGO, never from the user; still, only plain
// identifiers reach the SQL text.
QString identificador(const QString &nome)
{
    // SQL parameters can stand for values but not for table or column names, so these are pasted
    // into the statement. The pattern takes a capital letter followed by at most 30 more
    // characters, which also rules out blanks and quotes.
    static const QRegularExpression valido(QStringLiteral("^[A-Z][A-Z0-9_$]{0,30}$"));
    if (!valido.match(nome).hasMatch())
        throw ErroAjuste(QStringLiteral("Nome de tabela ou coluna inválido na lista de códigos: %1").arg(nome));
    return nome;
}

// The columns of other tables that hold codes of `tipo`, except those a trigger carries along.
std::vector<ColunaCodigo> colunasQueGuardam(fb::Transacao &t, const QString &tipo)
{
    std::vector<ColunaCodigo> r;
    fb::Comando c(t, QStringLiteral("SELECT BANCO, TABELA, COLUNA FROM TBCOLUNAS_CODIGO "
                                    "WHERE TIPO = :TIPO AND SEGUE <> 'S' ORDER BY BANCO DESC, TABELA, COLUNA"));
    c.definir(QStringLiteral("TIPO"), tipo);
    c.executar();
    while (c.proximo())
        r.push_back({c.campo(0).texto() == QLatin1String("AUXILIAR"), identificador(c.campo(1).texto()),
                     identificador(c.campo(2).texto())});
    return r;
}

QString nomeDaTabela(const ColunaCodigo &col)
{
    return col.auxiliar ? col.tabela + QStringLiteral(" do banco auxiliar") : col.tabela;
}

bool colunaExiste(fb::Transacao &t, const QString &tabela, const QString &coluna)
{
    // Firebird keeps unquoted names in capitals in its system tables, which is the form
    // identificador() lets through, so a plain comparison finds them.
    fb::Comando c(t, QStringLiteral("SELECT 1 FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = :T AND RDB$FIELD_NAME = :C"));
    c.definir(QStringLiteral("T"), tabela).definir(QStringLiteral("C"), coluna);
    return c.executarUmaLinha();
}

// The highest numeric code of the table once the changes are made (0 when none is a number).
std::int64_t maiorCodigo(const QStringList &existentes, const std::vector<Troca> &trocas)
{
    // Maps each code to what it will become and takes the maximum of the result. With codes 5,
    // 00000012 and ABC, and 5 changing to 00000005, the answer is 12; ABC is passed over.
    QHash<QString, QString> novos;
    for (const Troca &tr : trocas)
        novos.insert(chave(tr.antigo), tr.novo);
    std::int64_t maior = 0;
    for (const QString &c : existentes) {
        const QString cod = novos.value(chave(c), c).trimmed();
        bool numero = false;
        // Eighteen digits always fit a signed 64-bit integer, nineteen may not, so longer codes
        // are left out of the maximum.
        const std::int64_t n = cod.size() <= 18 ? cod.toLongLong(&numero) : 0;
        if (numero && n > maior)
            maior = n;
    }
    return maior;
}

// A code change of one table with the other columns that keep its codes: checked whole before
// anything is written, then every code carried to those columns in the same transaction (the
// auxiliary database's in a transaction of its own, committed right after the main one). The
// table's counter is left past the highest code.
class MudancaCodigos {
public:
    // The column list is read here, so an invalid name in it throws before any check or update
    // starts.
    MudancaCodigos(fb::Transacao &t, fb::Conexao *auxiliar, const QString &tipo, const QString &tabela,
                   const QString &contador, const QString &nada)
        : m_t(t), m_auxiliar(auxiliar), m_tabela(tabela), m_contador(contador), m_nada(nada),
          m_colunas(colunasQueGuardam(t, tipo))
    {
    }

    // Refuses a listed column the database lacks, a new code that two rows would share, one that
    // another row keeps, and one that another column already holds for no row of this table.
    void verificar(const QStringList &existentes, const std::vector<Troca> &trocas)
    {
        // Comes first because the queries further down paste these table and column names into
        // their text; a missing column is thus reported by name instead of as an SQL error.
        verificarColunas();
        // Set before the early return, so commit() still raises the counter when no code needs
        // changing.
        m_maiorCodigo = maiorCodigo(existentes, trocas);
        if (trocas.empty())
            return;
        // Splits the table's codes into those that move away and those that stay. A new code may
        // equal one that moves away, but not one that stays: with rows 1 and 00000001, padding the
        // first is refused because the second keeps its code.
        QSet<QString> saindo;
        for (const Troca &tr : trocas)
            saindo.insert(chave(tr.antigo));
        QSet<QString> todos, ficam;
        for (const QString &c : existentes) {
            todos.insert(chave(c));
            if (!saindo.contains(chave(c)))
                ficam.insert(chave(c));
        }
        QSet<QString> novos;
        for (const Troca &tr : trocas) {
            const QString n = chave(tr.novo);
            if (ficam.contains(n))
                throw ErroAjuste(QStringLiteral("O código %1 passaria a %2, que já existe na tabela %3%4")
                                     .arg(tr.antigo, tr.novo, m_tabela, m_nada));
            // Catches two changes that meet: rows 1 and 01 both pad to 00000001, and the second of
            // them is refused here.
            if (novos.contains(n))
                throw ErroAjuste(QStringLiteral("O código %1 seria dado a mais de um registro da tabela %2%3")
                                     .arg(tr.novo, m_tabela, m_nada));
            novos.insert(n);
        }

        // Each column of the main database read once by its index: the codes of this table it
        // keeps (only those are carried) and the codes it keeps of no row of this table.
        m_usados.assign(m_colunas.size(), {});
        m_sondas.resize(m_colunas.size());
        std::vector<QSet<QString>> orfaos(m_colunas.size());
        for (size_t i = 0; i < m_colunas.size(); ++i) {
            const ColunaCodigo &col = m_colunas[i];
            if (col.auxiliar) {
                if (!m_auxiliar)
                    continue;
                // An auxiliary database that was given but is not connected stops the repair, as
                // its rows would keep the old codes. When none was given, its columns are passed
                // over here and again in trocar().
                if (!m_auxiliar->conectada())
                    throw ErroAjuste(QStringLiteral("O banco auxiliar não está conectado; a tabela %1 não pôde ser "
                                                    "verificada%2")
                                         .arg(col.tabela, m_nada));
                // Opened for writing and kept as a member, because trocar() makes its updates in
                // this same transaction and commit() ends it.
                if (!m_tAux)
                    m_tAux = std::make_unique<fb::Transacao>(*m_auxiliar);
                // This statement runs in the auxiliary database while the codes are in a table of
                // the main one, so there is no join to find stray codes. Each new code is looked
                // up on its own instead, through one prepared statement per column.
                m_sondas[i] = std::make_unique<fb::Comando>(
                    *m_tAux, QStringLiteral("SELECT FIRST 1 1 FROM %1 WHERE %2 = :C").arg(col.tabela, col.coluna));
                continue;
            }
            fb::Comando c(m_t, QStringLiteral("SELECT P.COD FROM %1 P WHERE EXISTS (SELECT 1 FROM %2 R WHERE R.%3 = P.COD)")
                                   .arg(m_tabela, col.tabela, col.coluna));
            c.executar();
            while (c.proximo())
                m_usados[i].insert(chave(c.campo(0).texto()));
            // A stray code matters because a row of this table that took it would also take over
            // the rows that hold it. If a column holds 00000012 and no product has that code, no
            // product may be changed to it.
            fb::Comando o(m_t, QStringLiteral("SELECT DISTINCT R.%2 FROM %1 R WHERE R.%2 IS NOT NULL AND NOT EXISTS "
                                              "(SELECT 1 FROM %3 P WHERE P.COD = R.%2)")
                                   .arg(col.tabela, col.coluna, m_tabela));
            o.executar();
            while (o.proximo())
                orfaos[i].insert(chave(o.campo(0).texto()));
        }
        for (const Troca &tr : trocas) {
            const QString n = chave(tr.novo);
            if (todos.contains(n))
                continue; // a code of this table that moves on first, its rows with it
            for (size_t i = 0; i < m_colunas.size(); ++i) {
                bool tomado = orfaos[i].contains(n);
                if (m_sondas[i]) {
                    m_sondas[i]->definir(QStringLiteral("C"), tr.novo);
                    tomado = m_sondas[i]->executarUmaLinha();
                    // Closes the result so that the same statement can run again with the next
                    // code.
                    m_sondas[i]->fecharCursor();
                }
                if (tomado)
                    throw ErroAjuste(QStringLiteral("O código %1 passaria a %2, que já é usado na tabela %3%4")
                                         .arg(tr.antigo, tr.novo, nomeDaTabela(m_colunas[i]), m_nada));
            }
        }
    }

    // Rewrites the codes in the given order (chosen so that no new code meets one not yet
    // moved), each with the rows that keep it.
    void trocar(const std::vector<Troca> &trocas, const AvisoProgresso &aviso, int intervalo, int total)
    {
        // The statements are prepared once and run again for each change with new values. Their
        // order is the caller's concern: this method follows the list as given.
        fb::Comando up(m_t, QStringLiteral("UPDATE %1 SET COD = :NOVO WHERE COD = :ANTIGO").arg(m_tabela));
        std::vector<std::unique_ptr<fb::Comando>> levar(m_colunas.size());
        // `levar` shares its index with m_colunas. An entry stays null when the column is in the
        // auxiliary database and verificar() opened no transaction there, and the loop below
        // passes over it.
        for (size_t i = 0; i < m_colunas.size(); ++i) {
            const ColunaCodigo &col = m_colunas[i];
            if (col.auxiliar && !m_tAux)
                continue;
            levar[i] = std::make_unique<fb::Comando>(col.auxiliar ? *m_tAux : m_t,
                                                     QStringLiteral("UPDATE %1 SET %2 = :NOVO WHERE %2 = :ANTIGO")
                                                         .arg(col.tabela, col.coluna));
        }
        int feitos = 0;
        for (const Troca &tr : trocas) {
            // Follows the table being written, so that the error message names the one that
            // refused the change.
            QString onde = m_tabela;
            try {
                up.definir(QStringLiteral("NOVO"), tr.novo).definir(QStringLiteral("ANTIGO"), tr.antigo);
                up.executar();
                for (size_t i = 0; i < m_colunas.size(); ++i) {
                    // For a main column, a code verificar() did not find there needs no update.
                    // m_usados is not filled for auxiliary columns, so their update always runs,
                    // even if it touches no row.
                    if (!levar[i] || (!m_colunas[i].auxiliar && !m_usados[i].contains(chave(tr.antigo))))
                        continue;
                    onde = nomeDaTabela(m_colunas[i]);
                    levar[i]->definir(QStringLiteral("NOVO"), tr.novo).definir(QStringLiteral("ANTIGO"), tr.antigo);
                    levar[i]->executar();
                }
            } catch (const fb::Erro &e) {
                throw ErroAjuste(QStringLiteral("Não foi possível alterar o código %1 para %2 na tabela %3: %4%5")
                                     .arg(tr.antigo, tr.novo, onde, e.mensagem(), m_nada),
                                 e.codigo(), e.sqlcode());
            }
            ++feitos;
            // Reports full steps only: with an interval of 100 and 250 changes the callback runs
            // at 100 and 200.
            if (aviso && intervalo > 0 && feitos % intervalo == 0)
                aviso(feitos, total);
        }
    }

    // The counter first (a short transaction of its own): should the codes' commit then fail, the
    // counter is only ahead, which no later code minds.
    void commit()
    {
        // Zero means the table has no numeric code above zero, so there is nothing for the counter
        // to pass.
        if (m_maiorCodigo > 0) {
            try {
                elevarContador(m_t.conexao(), m_contador, m_maiorCodigo);
            } catch (const fb::Erro &e) {
                throw ErroAjuste(QStringLiteral("Não foi possível avançar o contador %1: %2%3")
                                     .arg(m_contador, e.mensagem(), m_nada),
                                 e.codigo(), e.sqlcode());
            }
        }
        // The main database goes first: if this commit throws, the auxiliary changes are never
        // committed either.
        m_t.commit();
        if (m_tAux)
            m_tAux->commit();
    }

private:
    void verificarColunas()
    {
        const bool auxiliar = m_auxiliar && m_auxiliar->conectada();
        // A short read-only transaction just for this check, separate from m_tAux, which
        // verificar() opens only when there are changes to make.
        std::unique_ptr<fb::Transacao> tAux;
        for (const ColunaCodigo &col : m_colunas) {
            if (col.auxiliar && !auxiliar)
                continue;
            if (col.auxiliar && !tAux)
                tAux = std::make_unique<fb::Transacao>(*m_auxiliar, fb::OpcoesTransacao::leitura());
            if (!colunaExiste(col.auxiliar ? *tAux : m_t, col.tabela, col.coluna))
                throw ErroAjuste(QStringLiteral("A coluna %1 da tabela %2, da lista de colunas de códigos, não existe%3")
                                     .arg(col.coluna, nomeDaTabela(col), m_nada));
        }
    }

    // Borrowed from the caller and must outlive this object; if an error is thrown before
    // commit(), the caller's transaction ends without its changes.
    fb::Transacao &m_t;
    fb::Conexao *m_auxiliar;
    QString m_tabela;
    QString m_contador;
    // The tail of each refusal message, telling the user what was left unchanged.
    QString m_nada;
    std::int64_t m_maiorCodigo = 0;
    std::vector<ColunaCodigo> m_colunas;
    // One set per entry of m_colunas, holding the codes of this table found in that column; empty
    // for auxiliary columns.
    std::vector<QSet<QString>> m_usados;
    // Declared before m_sondas on purpose: members are destroyed in reverse order, so the prepared
    // lookups go before the transaction they belong to.
    std::unique_ptr<fb::Transacao> m_tAux;
    std::vector<std::unique_ptr<fb::Comando>> m_sondas;
};

QStringList lerCodigos(fb::Transacao &t, const QString &sql)
{
    QStringList r;
    fb::Comando c(t, sql);
    c.executar();
    while (c.proximo())
        r << c.campo(0).texto();
    return r;
}

std::vector<Troca> trocasDeCompletar(const QStringList &codigos)
{
    std::vector<Troca> r;
    for (const QString &cod : codigos) {
        // The comparison ignores trailing blanks of the stored code, so a code that differs from
        // its padded form only by those is not listed as a change.
        const QString novo = completarCodigo(cod);
        if (novo != chave(cod))
            r.push_back({cod, novo});
    }
    return r;
}

// One repair that pads the codes of a table, checked first, in a transaction of its own.
int completarCodigosDaTabela(BancosAjuste bancos, const QString &tipo, const QString &tabela, const QString &contador,
                             const QString &sqlOrdem, const QString &nada, const AvisoProgresso &aviso)
{
    // Reading, checking and writing share this transaction. An exception from any step leaves the
    // function before m.commit(), and the changes are dropped with it.
    fb::Transacao t(bancos.principal);
    const QStringList codigos = lerCodigos(t, sqlOrdem);
    const std::vector<Troca> trocas = trocasDeCompletar(codigos);
    MudancaCodigos m(t, bancos.auxiliar, tipo, tabela, contador, nada);
    m.verificar(codigos, trocas);
    m.trocar(trocas, aviso, 100, int(trocas.size()));
    m.commit();
    return int(trocas.size());
}

bool soDigitos(const QString &s)
{
    if (s.isEmpty())
        return false;
    // Accepts the ASCII digits alone; QChar's own digit test would also take digits of other
    // scripts. An empty text is refused above, so a true result means at least one digit.
    for (QChar ch : s)
        if (ch < u'0' || ch > u'9')
            return false;
    return true;
}

// --- row repairs that drop a failing product and go on --------------------------------------------

// Runs one UPDATE of a product; a failing statement is undone by the database on its own (its
// statement savepoint), so the product is listed and the run goes on.
bool salvarOuListar(fb::Comando &up, const QString &cod, ResultadoAjuste &r)
{
    try {
        up.executar();
        // Counted only after the statement has succeeded, so a refused row shows up in `recusados`
        // and not in this number.
        ++r.alterados;
        return true;
    } catch (const fb::Erro &e) {
        r.recusados.append({cod, e.mensagem()});
        return false;
    }
}

// --- repairs that stop whole at the first refusal ---------------------------------------------------

// Runs one UPDATE; a refusal stops the repair and nothing is kept (its transaction is never
// committed). `mensagem` names the row (%1) and the database's reason (%2).
void salvarOuParar(fb::Comando &up, const QString &cod, const QString &mensagem, ResultadoAjuste &r)
{
    try {
        up.executar();
    } catch (const fb::Erro &e) {
        // The two-argument form of arg() fills both places in one pass, so a percent sign inside
        // the code or the database's message is not taken for a placeholder.
        throw ErroAjuste(mensagem.arg(cod, e.mensagem()), e.codigo(), e.sqlcode());
    }
    ++r.alterados;
}

} // namespace

// --- rules on plain values ---------------------------------------------------------------------

QString completarCodigo(const QString &cod)
{
    return StringCollection.CompletarTexto(cod.trimmed(), -8, u'0');
}

// A filled `und` is kept and cut to two characters; otherwise the capital consonants of the unit's
// name are used. CAIXA gives CX. UNIDADE gives NDD, cut to ND, which becomes UN; QUILO gives QL
// and KILO gives KL, and both become KG. A name without capital consonants, such as one in lower
// case, ends as UN.
QString abreviarUnidade(const QString &unidade, const QString &und)
{
    static const QString consoantes = QStringLiteral("BCDFGHJKLMNPQRSTVWXYZ");
    QString a = und;
    if (a.trimmed().isEmpty()) {
        const QString u = unidade.trimmed().isEmpty() ? QStringLiteral("UNIDADE") : unidade;
        a.clear();
        for (QChar ch : u)
            if (consoantes.contains(ch))
                a += ch;
    }
    if (a.trimmed().isEmpty())
        a = QStringLiteral("UN");
    a = a.left(2);
    if (a == QLatin1String("ND"))
        a = QStringLiteral("UN");
    else if (a == QLatin1String("QL") || a == QLatin1String("KL"))
        a = QStringLiteral("KG");
    return a.trimmed();
}

// Appends two check digits to a non-negative number of at least six places. Weights start at 2 on
// the right and grow by one per place. For 123 the text is 000123: 3*2 + 2*3 + 1*4 = 16, remainder
// 5, digit 6. The second pass includes that digit: 6*2 + 3*3 + 2*4 + 1*5 = 34, remainder 1, which
// would give 10 and so becomes 0. The result is 00012360.
QString comDigitos(std::int64_t n)
{
    QString s = QString::number(n).rightJustified(6, u'0');
    for (int vez = 0; vez < 2; ++vez) {
        std::int64_t soma = 0;
        int peso = 2;
        for (qsizetype i = s.size() - 1; i >= 0; --i, ++peso)
            soma += std::int64_t(s.at(i).digitValue()) * peso;
        int d = 11 - int(soma % 11);
        // Remainders 1 and 0 give 10 and 11, which do not fit in one place; both are written as 0.
        if (d >= 10)
            d = 0;
        s += QChar(u'0' + d);
    }
    return s;
}

// Recomputes the digits from the first six places and compares the whole code. 00012360 passes and
// gives 00000123; 00012350 does not and gives no value. The two zeros put in front keep the width
// at eight.
std::optional<QString> semDigitos(const QString &cod)
{
    const QString c = cod.trimmed();
    if (c.size() != 8 || !soDigitos(c))
        return std::nullopt;
    if (comDigitos(c.left(6).toLongLong()) != c)
        return std::nullopt;
    return QStringLiteral("00") + c.left(6);
}

// The rate is a percentage. 17.4 on a price of 10.00 is 174000 * 100000 = 17400000000 in raw
// units, which over 10^8 is 174 cents, or 1.74. The hundred that turns a percentage into a
// fraction and the hundred that turns the price into cents cancel out. The product is formed in
// 128 bits because it can exceed 64.
Decimal tributoAproximado(Decimal aliquota, Decimal preco)
{
    // Both carry four places: the product has eight, the cents are the product over 10^8.
    const __int128 x = __int128(aliquota.bruto()) * preco.bruto();
    const __int128 d = 100000000;
    const __int128 ax = x < 0 ? -x : x;
    // Adding half the divisor to the absolute value rounds halves away from zero; the sign is put
    // back afterwards, so positive and negative amounts round alike.
    __int128 centavos = (ax + d / 2) / d;
    if (x < 0)
        centavos = -centavos;
    return Decimal::deEscalado(std::int64_t(centavos), 2);
}

// --- the repairs ---------------------------------------------------------------------------------

ResultadoAjuste ajustarCodigosProdutos(BancosAjuste bancos, const AvisoProgresso &aviso)
{
    // Products and customers are separate runs: a refusal of one leaves the other done.
    ResultadoAjuste r;
    // Refusals are gathered instead of thrown at once, so the customers still get their run after
    // the products were refused.
    QStringList recusas;
    const struct {
        const char *tipo, *tabela, *contador, *sql, *nada, *feito;
    } corridas[] = {
        {"PRODUTO", "TBPRODUTOS", "produtos", "SELECT COD FROM TBPRODUTOS ORDER BY COD DESC",
         "; nenhum código de produto foi alterado", "Os códigos dos produtos foram ajustados."},
        {"CLIENTE", "TBCLIENTES", "Clientes", "SELECT COD FROM TBCLIENTES ORDER BY NOME, COD",
         "; nenhum código de cliente foi alterado", "Os códigos dos clientes foram ajustados."},
    };
    QStringList feitas;
    for (const auto &c : corridas) {
        try {
            r.alterados += completarCodigosDaTabela(bancos, QLatin1String(c.tipo), QLatin1String(c.tabela),
                                                    QLatin1String(c.contador), QLatin1String(c.sql),
                                                    QString::fromUtf8(c.nada), aviso);
            feitas << QString::fromUtf8(c.feito);
        } catch (const ErroAjuste &e) {
            recusas << e.mensagem();
        }
    }
    // An exception carries no result, so its text also lists the run that did succeed. Only
    // ErroAjuste is gathered above; another kind of error leaves the function straight away.
    if (!recusas.isEmpty())
        throw ErroAjuste((recusas + feitas).join(u'\n'));
    return r;
}

ResultadoAjuste ajustarCodigosCrediario(BancosAjuste bancos, const AvisoProgresso &aviso)
{
    ResultadoAjuste r;
    r.alterados = completarCodigosDaTabela(bancos, QStringLiteral("PARCELA"), QStringLiteral("TBCREDIARIO"),
                                           QStringLiteral("CONTASR"),
                                           QStringLiteral("SELECT COD FROM TBCREDIARIO ORDER BY COD DESC"), NadaAlterado,
                                           aviso);
    return r;
}

namespace {

// Gives every product the code `novoCodigo` makes of its own (which throws ErroAjuste for a code
// it cannot take), reading the codes in `sqlOrdem`'s order; all checked before anything moves.
ResultadoAjuste mudarCodigosProdutos(BancosAjuste bancos, const QString &sqlOrdem,
                                     const std::function<QString(const QString &)> &novoCodigo,
                                     const AvisoProgresso &aviso)
{
    ResultadoAjuste r;
    fb::Transacao t(bancos.principal);
    const QStringList codigos = lerCodigos(t, sqlOrdem);
    std::vector<Troca> trocas;
    trocas.reserve(codigos.size());
    for (const QString &cod : codigos) {
        // Each code is converted before the first check or update, so one code that `novoCodigo`
        // refuses stops the repair with the table untouched.
        const QString novo = novoCodigo(cod);
        if (novo != chave(cod))
            trocas.push_back({cod, novo});
    }
    MudancaCodigos m(t, bancos.auxiliar, QStringLiteral("PRODUTO"), QStringLiteral("TBPRODUTOS"),
                     QStringLiteral("produtos"), NadaAlterado);
    m.verificar(codigos, trocas);
    m.trocar(trocas, aviso, 300, int(codigos.size()));
    m.commit();
    // trocar() counts changes against a total of all products and reports only at every 300th, so
    // this last call brings the progress to its end.
    if (aviso)
        aviso(int(codigos.size()), int(codigos.size()));
    r.alterados = int(trocas.size());
    return r;
}

} // namespace

// Take codes 00000001 and 00000191. The first becomes 00000191 and the second 00019100, so the
// second has to move away before the first can take its place.
ResultadoAjuste aplicarDigitosProdutos(BancosAjuste bancos, const AvisoProgresso &aviso)
{
    // Highest code first: a new code is always higher than its old one, so it never meets a
    // code that has yet to move.
    return mudarCodigosProdutos(bancos, QStringLiteral("SELECT COD FROM TBPRODUTOS ORDER BY COD DESC"),
                                [](const QString &cod) {
        const QString c = cod.trimmed();
        if (!soDigitos(c))
            throw ErroAjuste(QStringLiteral("O código %1 do produto não é um número%2").arg(cod, NadaAlterado));
        const std::int64_t n = c.toLongLong();
        // 999999 is the highest number that fits, as six places and two check digits make eight.
        if (n >= 1000000)
            throw ErroAjuste(QStringLiteral("O código %1 do produto teria nove dígitos com os dígitos verificadores%2")
                                 .arg(cod, NadaAlterado));
        return comDigitos(n);
    }, aviso);
}

// Here 00000191 becomes 00000001 first, which frees its code for 00019100, the next to move. A
// single code whose check digits do not match stops the whole repair, as no product can be
// shortened without them.
ResultadoAjuste removerDigitosProdutos(BancosAjuste bancos, const AvisoProgresso &aviso)
{
    // Lowest code first: a code without its digits is lower than the code it came from.
    return mudarCodigosProdutos(bancos, QStringLiteral("SELECT COD FROM TBPRODUTOS ORDER BY COD"),
                                [](const QString &cod) {
        const std::optional<QString> novo = semDigitos(cod);
        if (!novo)
            throw ErroAjuste(QStringLiteral("O código %1 do produto não termina com dígitos verificadores válidos%2")
                                 .arg(cod, NadaAlterado));
        return *novo;
    }, aviso);
}

ResultadoAjuste ajustarUnidades(fb::Conexao &conexao, const AvisoProgresso &aviso)
{
    struct Linha {
        QString cod, unidade, unidadeC, und, undc;
    };
    ResultadoAjuste r;
    fb::Transacao t(conexao);
    // The rows are loaded in full and the cursor is closed with its block, so the updates below do
    // not run against a table that is still being read.
    std::vector<Linha> linhas;
    {
        fb::Comando c(t, QStringLiteral("SELECT COD, UNIDADE, UNIDADE_C, UND, UNDC FROM TBPRODUTOS ORDER BY COD DESC"));
        c.executar();
        while (c.proximo())
            linhas.push_back({c.campo(0).texto(), c.campo(1).texto(), c.campo(2).texto(), c.campo(3).texto(),
                              c.campo(4).texto()});
    }
    fb::Comando up(t, QStringLiteral("UPDATE TBPRODUTOS SET UND = :UND, UNDC = :UND, UNIDADE = :U, UNIDADE_C = :UC "
                                     "WHERE COD = :COD"));
    const int total = int(linhas.size());
    int n = 0;
    for (const Linha &l : linhas) {
        const QString u = l.unidade.trimmed().isEmpty() ? QStringLiteral("UNIDADE") : l.unidade;
        const QString uc = l.unidadeC.trimmed().isEmpty() ? QStringLiteral("UNIDADE") : l.unidadeC;
        // Both UND and UNDC receive this one abbreviation, worked out from UND and the sales unit.
        // A blank unit has already been replaced by UNIDADE, so with a blank UND the result is UN.
        const QString a = abreviarUnidade(u, l.und);
        // A product is written only if one of its four fields would change, which keeps
        // `alterados` to real changes.
        if (a != l.und || a != l.undc || u != l.unidade || uc != l.unidadeC) {
            up.definir(QStringLiteral("UND"), a)
                .definir(QStringLiteral("U"), u)
                .definir(QStringLiteral("UC"), uc)
                .definir(QStringLiteral("COD"), l.cod);
            // The return value is not needed: a refused product is already recorded in `r`, and
            // the loop goes on to the next.
            salvarOuListar(up, l.cod, r);
        }
        if (aviso && ++n % 100 == 0)
            aviso(n, total);
    }
    t.commit();
    return r;
}

ResultadoAjuste ajustarDescricoesAbreviadas(fb::Conexao &conexao, const AvisoProgresso &aviso)
{
    struct Linha {
        QString cod, descricao;
        std::optional<QString> abreviada;
    };
    ResultadoAjuste r;
    fb::Transacao t(conexao);
    std::vector<Linha> linhas;
    {
        fb::Comando c(t, QStringLiteral("SELECT COD, DESCRICAO, DESCABREV FROM TBPRODUTOS ORDER BY COD DESC"));
        c.executar();
        while (c.proximo())
            linhas.push_back({c.campo(0).texto(), c.campo(1).texto(), c.campo(2).textoOpt()});
    }
    fb::Comando up(t, QStringLiteral("UPDATE TBPRODUTOS SET DESCABREV = :D WHERE COD = :COD"));
    const int total = int(linhas.size());
    int n = 0;
    for (const Linha &l : linhas) {
        const QString abreviada = AbreviaNome(l.descricao);
        // A null DESCABREV differs from any text, even an empty one, so such a product is always
        // written.
        if (abreviada != l.abreviada) {
            up.definir(QStringLiteral("D"), abreviada).definir(QStringLiteral("COD"), l.cod);
            salvarOuListar(up, l.cod, r);
        }
        if (aviso && ++n % 100 == 0)
            aviso(n, total);
    }
    t.commit();
    return r;
}

ResultadoAjuste ajustarTipoCrediario(fb::Conexao &conexao, const QString &tipo)
{
    ResultadoAjuste r;
    fb::Transacao t(conexao);
    const QStringList codigos = lerCodigos(t, QStringLiteral("SELECT COD FROM TBCLIENTES ORDER BY NOME, COD"));
    fb::Comando up(t, QStringLiteral("UPDATE TBCLIENTES SET TIPO = :TIPO WHERE COD = :COD"));
    // The customers are updated one at a time so that a refusal can name its customer. Those who
    // already have this type are written and counted as well.
    for (const QString &cod : codigos) {
        up.definir(QStringLiteral("TIPO"), tipo).definir(QStringLiteral("COD"), cod);
        salvarOuParar(up, cod, QStringLiteral("Não foi possível alterar o tipo de crediário do cliente %1: %2; nenhum "
                                              "cliente foi alterado"), r);
    }
    t.commit();
    return r;
}

ResultadoAjuste removerLetrasBarras(fb::Conexao &conexao)
{
    static const QRegularExpression maiuscula(QStringLiteral("[A-Z]"));
    ResultadoAjuste r;
    fb::Transacao t(conexao);
    std::vector<std::pair<QString, QString>> trocas; // COD, new BARRAS
    {
        fb::Comando c(t, QStringLiteral("SELECT COD, BARRAS FROM TBPRODUTOS WHERE BARRAS IS NOT NULL ORDER BY COD DESC"));
        c.executar();
        while (c.proximo()) {
            const QString barras = c.campo(1).texto();
            // Only a capital letter marks a barcode for change, but then everything except digits
            // goes: AB-789 becomes 789, while 78-9 stays as it is. A barcode without any digit
            // becomes an empty text.
            if (!barras.contains(maiuscula))
                continue;
            QString digitos;
            for (QChar ch : barras)
                if (ch >= u'0' && ch <= u'9')
                    digitos += ch;
            trocas.emplace_back(c.campo(0).texto(), digitos);
        }
    }
    fb::Comando up(t, QStringLiteral("UPDATE TBPRODUTOS SET BARRAS = :B WHERE COD = :COD"));
    for (const auto &[cod, barras] : trocas) {
        up.definir(QStringLiteral("B"), barras).definir(QStringLiteral("COD"), cod);
        salvarOuParar(up, cod, QStringLiteral("Não foi possível alterar o código de barras do produto %1: %2; nenhum "
                                              "código de barras foi alterado"), r);
    }
    t.commit();
    return r;
}

ResultadoAjuste numerarCaixa(fb::Conexao &conexao)
{
    ResultadoAjuste r;
    fb::Transacao t(conexao);
    std::vector<std::pair<QString, std::optional<std::int64_t>>> linhas;
    {
        fb::Comando c(t, QStringLiteral("SELECT COD, ID FROM TBCAIXA ORDER BY ID NULLS LAST, COD"));
        c.executar();
        while (c.proximo())
            linhas.emplace_back(c.campo(0).texto(),
                                c.campo(1).nulo() ? std::nullopt : std::optional(c.campo(1).inteiro()));
    }
    // Each moving entry first takes its number negated and then all turn positive at once, so no
    // two entries ever hold the same number on the way.
    fb::Comando up(t, QStringLiteral("UPDATE TBCAIXA SET ID = :ID WHERE COD = :COD"));
    std::int64_t numero = 0;
    // Numbers follow the old ID order, with entries without an ID last. IDs 2, 2, 5 and null first
    // become -1, 2, -3 and -4, since the second already has its number, and after the sign change
    // they read 1, 2, 3 and 4.
    for (const auto &[cod, id] : linhas) {
        ++numero;
        if (id == numero)
            continue;
        up.definir(QStringLiteral("ID"), -numero).definir(QStringLiteral("COD"), cod);
        salvarOuParar(up, cod, QStringLiteral("Não foi possível numerar o lançamento de caixa %1: %2; nenhum lançamento "
                                              "foi alterado"), r);
    }
    {
        fb::Comando virar(t, QStringLiteral("UPDATE TBCAIXA SET ID = -ID WHERE ID < 0"));
        virar.executar();
    }
    // The next entry gets the number after the last one.
    fb::Comando atual(t, QStringLiteral("SELECT GEN_ID(GEN_TBCAIXA_ID, 0) FROM RDB$DATABASE"));
    atual.executarUmaLinha();
    // GEN_ID with a step of 0 reads the generator without moving it.
    const std::int64_t gerador = atual.campo(0).inteiro();
    atual.fecharCursor();
    // The generator is only ever raised, by the difference: at 7 with 10 entries it moves by 3.
    // Firebird generators stand outside transactions, so this step remains even if the commit
    // below fails, which costs no more than a gap in the numbers.
    if (gerador < numero) {
        fb::Comando subir(t, QStringLiteral("SELECT GEN_ID(GEN_TBCAIXA_ID, CAST(:N AS BIGINT)) FROM RDB$DATABASE"));
        subir.definir(QStringLiteral("N"), static_cast<long long>(numero - gerador));
        subir.executarUmaLinha();
    }
    t.commit();
    return r;
}

ResultadoAjuste ajustarTributos(fb::Conexao &conexao, const AvisoProgresso &aviso)
{
    ResultadoAjuste r;
    fb::Transacao t(conexao);
    // The rates are read once: the last row of each NCM by ID.
    QHash<QString, Decimal> aliquotas;
    {
        fb::Comando c(t, QStringLiteral("SELECT CODIGO, ALICNAC FROM IMPOSTOS WHERE CODIGO IS NOT NULL ORDER BY ID"));
        c.executar();
        while (c.proximo())
            aliquotas.insert(chave(c.campo(0).texto()), c.campo(1).decimal());
    }
    // The percentage used for a product without an NCM or with one that is not among the rates
    // read above.
    const Decimal padrao = *Decimal::deTexto(u"17.4");
    struct Linha {
        QString cod;
        std::optional<QString> ncm;
        Decimal preco;
        std::optional<Decimal> tributos;
    };
    std::vector<Linha> linhas;
    {
        fb::Comando c(t, QStringLiteral("SELECT COD, NCM, PRECO, TRIBUTOS FROM TBPRODUTOS ORDER BY COD DESC"));
        c.executar();
        while (c.proximo())
            linhas.push_back({c.campo(0).texto(), c.campo(1).textoOpt(), c.campo(2).decimal(), c.campo(3).decimalOpt()});
    }
    fb::Comando up(t, QStringLiteral("UPDATE TBPRODUTOS SET TRIBUTOS = :T WHERE COD = :COD"));
    const int total = int(linhas.size());
    int n = 0;
    for (const Linha &l : linhas) {
        // Looked up with the same key the rates were stored under, so trailing blanks in either
        // table do not prevent a match.
        const auto achada = l.ncm ? aliquotas.constFind(chave(*l.ncm)) : aliquotas.constEnd();
        const Decimal aliquota = achada != aliquotas.constEnd() ? *achada : padrao;
        const Decimal tributos = tributoAproximado(aliquota, l.preco);
        // A product whose TRIBUTOS is null counts as different and is written even when the amount
        // comes to zero.
        if (l.tributos != tributos) {
            up.definir(QStringLiteral("T"), tributos).definir(QStringLiteral("COD"), l.cod);
            salvarOuParar(up, l.cod, QStringLiteral("Não foi possível gravar os tributos do produto %1: %2; nenhum produto "
                                                    "foi alterado"), r);
        }
        if (aviso && ++n % 50 == 0)
            aviso(n, total);
    }
    t.commit();
    // Completes the progress when the number of products is not a multiple of 50.
    if (aviso)
        aviso(total, total);
    return r;
}
