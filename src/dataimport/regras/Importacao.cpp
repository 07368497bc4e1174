/*
 * Copies the rows of a source table into a destination table, fitting each value to its column and
 * committing in batches. The run reads the destination's columns, then hands each source row to
 * the caller's building function, which fills a row object with values taken from the source.
 * Those values go to a generated INSERT or to a writer set by the caller. A bad value costs its
 * column, a refused row is logged and skipped, and other errors end the run with the earlier
 * batches kept. Row objects work on the run's shared state: column list, field positions and drawn
 * codes.
 */
#include "dataimport/regras/Importacao.h"

#include "masterdata/regras/Produtos.h"
#include "shell/regras/Codigos.h"
#include "shell/regras/Rotinas.h"
#include "shell/regras/untStringCollection.h"

#include <QDate>
#include <QFileInfo>
#include <QDateTime>
#include <QTime>

#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <vector>

// ------------------------------------------------------------------ text helpers

QString RemoveAcentos(const QString &texto, TabelaAcentos tabela)
{
    QString r = TirarAcentos(texto, false);
    if (tabela == TabelaAcentos::Ampliada) {
        // The two strings pair up by position and must keep the same length: "ñ" is found at 3 and
        // becomes the "n" at 3.
        static const QString mais = QStringLiteral("ª°Ññº");
        static const QString trocas = QStringLiteral("AONnO");
        for (QChar &c : r)
            if (const qsizetype p = mais.indexOf(c); p >= 0)
                c = trocas.at(p);
    }
    return r;
}

// Up to 28 characters the description stays whole. A longer one is abbreviated first and cut
// afterwards, so the result never exceeds 28 even when the abbreviation is still too long.
QString Abreviar(const QString &descricao)
{
    constexpr int Largura = 28;
    if (descricao.size() <= Largura)
        return descricao;
    return AbreviaNome(descricao).left(Largura);
}

QString chaveImportada(const QString &codigo)
{
    return StringCollection.CompletarTexto(codigo.trimmed(), -8, QLatin1Char('0'));
}

// ------------------------------------------------------------------ columns and values

namespace {

// Text form of a value, for text columns and for error messages. A decimal loses its trailing
// zeros and then a bare point: 12.50 becomes "12.5" and 3.00 becomes "3".
QString textoDe(const QVariant &v)
{
    if (v.metaType() == QMetaType::fromType<Decimal>()) {
        QString t = v.value<Decimal>().texto(Decimal::Casas);
        while (t.endsWith(u'0'))
            t.chop(1);
        if (t.endsWith(u'.'))
            t.chop(1);
        return t;
    }
    switch (v.metaType().id()) {
    case QMetaType::Double: {
        // Fifteen significant digits hide binary noise: 0.1 + 0.2 gives "0.3", not
        // "0.30000000000000004".
        const QString t = QString::number(v.toDouble(), 'g', 15);
        return t;
    }
    case QMetaType::QDate: return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::Bool: return v.toBool() ? QStringLiteral("S") : QStringLiteral("N");
    default: return v.toString();
    }
}

// An empty result means "not a number"; ajustarValor turns it into the error that names the value.
// Booleans are refused on purpose of type, not read as 0 or 1.
std::optional<Decimal> numeroDe(const QVariant &v)
{
    if (v.metaType() == QMetaType::fromType<Decimal>())
        return v.value<Decimal>();
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::Short:
        return Decimal::deInteiro(v.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float: {
        // One source field often fills several columns: its decimal is worked out once.
        thread_local double ultimo = std::numeric_limits<double>::quiet_NaN();
        thread_local std::optional<Decimal> convertido;
        const double d = v.toDouble();
        // The bits are compared because NaN never equals itself. The starting NaN is paired with
        // an empty result, so a source value with those same bits is simply not a number.
        if (std::memcmp(&d, &ultimo, sizeof d) != 0) {
            convertido = ValorDesktop(d).numero();
            ultimo = d;
        }
        return convertido;
    }
    case QMetaType::Bool:
        return std::nullopt;
    default:
        return ValorDesktop(v.toString()).numero();
    }
}

std::optional<QDate> dataDoValor(const QVariant &v)
{
    switch (v.metaType().id()) {
    case QMetaType::QDate: return v.toDate().isValid() ? std::optional(v.toDate()) : std::nullopt;
    // The time of day is dropped. An invalid date-time gives an invalid date here, whose year is
    // 0, and the range check in ajustarValor refuses it.
    case QMetaType::QDateTime: return v.toDateTime().date();
    case QMetaType::QString: return ValorDesktop(v.toString()).data();
    default: return std::nullopt;
    }
}

QString mostrar(const QVariant &v)
{
    return QStringLiteral("\"%1\"").arg(textoDe(v));
}

} // namespace

// Reads the column types from Firebird's system tables. The table name is upper-cased because
// unquoted names are stored that way, and the field names are trimmed because the catalogue pads
// them with blanks.
QHash<QString, ColunaDestino> lerColunas(fb::Transacao &t, const QString &tabela)
{
    QHash<QString, ColunaDestino> r;
    fb::Comando c(t, QStringLiteral(
                         "SELECT TRIM(RF.RDB$FIELD_NAME), F.RDB$FIELD_TYPE, COALESCE(F.RDB$FIELD_SCALE, 0), "
                         "COALESCE(F.RDB$CHARACTER_LENGTH, F.RDB$FIELD_LENGTH, 0) "
                         "FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
                         "WHERE RF.RDB$RELATION_NAME = :T"));
    c.definir(QStringLiteral("T"), tabela.toUpper());
    c.executar();
    while (c.proximo()) {
        ColunaDestino col;
        col.nome = c.campo(0).texto();
        const int tipo = int(c.campo(1).inteiro());
        const int escala = int(c.campo(2).inteiro());
        col.largura = int(c.campo(3).inteiro());
        switch (tipo) {
        case 7: case 8: case 16:
            col.tipo = escala < 0 ? ColunaDestino::Tipo::Numero : ColunaDestino::Tipo::Inteiro;
            // Firebird stores the scale as a negative number: a NUMERIC(15,2) column has -2 and
            // gets escala 2, while scale 0 makes the column an integer.
            col.escala = -escala;
            break;
        case 10: case 27: col.tipo = ColunaDestino::Tipo::Real; break;
        case 12: col.tipo = ColunaDestino::Tipo::Data; break;
        case 13: col.tipo = ColunaDestino::Tipo::Hora; break;
        case 35: col.tipo = ColunaDestino::Tipo::DataHora; break;
        case 261: col.tipo = ColunaDestino::Tipo::Blob; break;
        default: col.tipo = ColunaDestino::Tipo::Texto; break;
        }
        r.insert(col.nome, col);
    }
    // The catalogue query does not fail for an unknown table, it just returns no rows.
    if (r.isEmpty())
        throw ErroImportacao(QStringLiteral("A tabela %1 não existe no banco de dados.").arg(tabela));
    return r;
}

// Converts a value to the type of its column. A null stays null, and a value that does not fit
// throws ErroImportacao, which definir logs against the column.
QVariant ajustarValor(const ColunaDestino &coluna, const QVariant &valor)
{
    if (!valor.isValid() || valor.isNull())
        return {};
    switch (coluna.tipo) {
    case ColunaDestino::Tipo::Texto: {
        const QString t = textoDe(valor);
        // Cut to the column's width so that a long text does not make the INSERT fail; a width of
        // 0 means no cut.
        return coluna.largura > 0 ? t.left(coluna.largura) : t;
    }
    case ColunaDestino::Tipo::Blob:
        // Bytes pass untouched, since textoDe would turn them into a string.
        return valor.metaType().id() == QMetaType::QByteArray ? valor : QVariant(textoDe(valor));
    case ColunaDestino::Tipo::Numero:
    case ColunaDestino::Tipo::Inteiro: {
        // Blank text in a numeric column means no value, so it becomes null and is not reported as
        // a bad number.
        if (valor.metaType().id() == QMetaType::QString && valor.toString().trimmed().isEmpty())
            return {};
        const auto n = numeroDe(valor);
        if (!n)
            throw ErroImportacao(QStringLiteral("o valor %1 não é um número").arg(mostrar(valor)));
        // The raw value is the number times Escala, so the division leaves the whole part: 2.5 is
        // first rounded to 3, stored as 3 * Escala, and comes out as 3. Without the rounding it
        // would be cut to 2.
        if (coluna.tipo == ColunaDestino::Tipo::Inteiro)
            return QVariant(qlonglong(n->arredondado(0, Arredondamento::MeioParaCima).bruto() / Decimal::Escala));
        // A column with more decimals than Decimal holds is rounded to the places Decimal has.
        return QVariant::fromValue(n->arredondado(std::min(coluna.escala, Decimal::Casas), Arredondamento::MeioParaCima));
    }
    case ColunaDestino::Tipo::Real: {
        const auto n = numeroDe(valor);
        if (!n)
            throw ErroImportacao(QStringLiteral("o valor %1 não é um número").arg(mostrar(valor)));
        // A double has to pass the number check but is stored as it came, without the rounding of
        // a trip through Decimal.
        return valor.metaType().id() == QMetaType::Double ? valor : QVariant(n->paraDouble());
    }
    case ColunaDestino::Tipo::Data: {
        if (valor.metaType().id() == QMetaType::QString && valor.toString().trimmed().isEmpty())
            return {};
        const auto d = dataDoValor(valor);
        // Firebird dates run from year 1 to 9999; anything outside is refused here with the
        // column's name, before the INSERT.
        if (!d || d->year() < 1 || d->year() > 9999)
            throw ErroImportacao(QStringLiteral("o valor %1 não é uma data").arg(mostrar(valor)));
        return *d;
    }
    case ColunaDestino::Tipo::Hora: {
        if (valor.metaType().id() == QMetaType::QTime)
            return valor;
        // The text must have all three parts: "12:30:00" is accepted, "12:30" is refused.
        const QTime h = QTime::fromString(valor.toString().trimmed(), QStringLiteral("HH:mm:ss"));
        if (!h.isValid())
            throw ErroImportacao(QStringLiteral("o valor %1 não é uma hora").arg(mostrar(valor)));
        return h;
    }
    case ColunaDestino::Tipo::DataHora: {
        if (valor.metaType().id() == QMetaType::QDateTime)
            return valor;
        const auto d = dataDoValor(valor);
        if (!d)
            throw ErroImportacao(QStringLiteral("o valor %1 não é uma data").arg(mostrar(valor)));
        // A value with a date only is stored as midnight of that day.
        return QDateTime(*d, QTime(0, 0));
    }
    }
    return valor;
}

// An empty source value becomes an invalid QVariant, which ajustarValor treats as null. Decimal
// needs fromValue because QVariant has no constructor for it, and the 64-bit integer is cast to
// the exact type that numeroDe looks for.
QVariant paraVariant(const ValorDesktop &valor)
{
    return std::visit(
        [](const auto &v) -> QVariant {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>)
                return {};
            else if constexpr (std::is_same_v<T, Decimal>)
                return QVariant::fromValue(v);
            else if constexpr (std::is_same_v<T, std::int64_t>)
                return QVariant(qlonglong(v));
            else
                return QVariant(v);
        },
        valor.dado());
}

// ------------------------------------------------------------------ one row

ValorDesktop LinhaImportacao::origem(const QString &campo)
{
    // The field's position, looked up once a run for each name the rows ask for.
    auto pos = m_execucao.m_indicesOrigem.constFind(campo);
    if (pos == m_execucao.m_indicesOrigem.cend())
        pos = m_execucao.m_indicesOrigem.insert(campo, m_tabela.indice(campo));
    const int i = *pos;
    // The negative position of a missing field is cached as well. The set of absent names lives in
    // the run and is kept in upper case, so two spellings of one name are logged once, not once a
    // row.
    if (i < 0) {
        const QString chave = campo.toUpper();
        if (!m_execucao.m_camposAusentes.contains(chave)) {
            m_execucao.m_camposAusentes.insert(chave);
            m_execucao.log(QStringLiteral("O campo %1 não existe na tabela %2: a coluna fica vazia.")
                               .arg(campo, QFileInfo(m_tabela.arquivo()).fileName()));
        }
        return {};
    }
    return m_tabela.valor(i);
}

void LinhaImportacao::registrarErro(const QString &coluna, const QString &mensagem)
{
    m_execucao.log(PrefixoErroInclusao
                   + QStringLiteral("linha %1, código \"%2\", coluna %3: %4").arg(m_numero).arg(m_codigo, coluna, mensagem));
}

// Runs one step and stores its result. A failure costs only this column: any value set earlier is
// removed, the error is logged with the row's number and code, and the row goes on, so the default
// INSERT writes null there. The particular error classes come first because they carry a QString
// message; the last handler has only the 8-bit what().
void LinhaImportacao::definir(const QString &coluna, const std::function<QVariant()> &passo)
{
    try {
        fixar(coluna, passo());
    } catch (const ErroImportacao &e) {
        m_valores.remove(coluna);
        registrarErro(coluna, e.mensagem());
    } catch (const ErroTabelaDesktop &e) {
        m_valores.remove(coluna);
        registrarErro(coluna, e.mensagem());
    } catch (const fb::Erro &e) {
        m_valores.remove(coluna);
        registrarErro(coluna, e.mensagem());
    } catch (const std::exception &e) {
        m_valores.remove(coluna);
        registrarErro(coluna, QString::fromLocal8Bit(e.what()));
    }
}

// Like definir, but a failure is not logged and the fallback takes the value's place. The fallback
// is fitted to the column too, and an error from it leaves this method.
void LinhaImportacao::definirOu(const QString &coluna, const std::function<QVariant()> &passo, const QVariant &seErro)
{
    try {
        fixar(coluna, passo());
    } catch (const std::exception &) {
        fixar(coluna, seErro);
    }
}

void LinhaImportacao::fixar(const QString &coluna, const QVariant &valor)
{
    // The name is checked against the table, not against the configured list: a column that exists
    // but is not configured is accepted here and left out by gravarPadrao.
    const auto it = m_execucao.m_colunas.constFind(coluna);
    if (it == m_execucao.m_colunas.cend())
        throw ErroImportacao(QStringLiteral("a coluna %1 não existe na tabela %2").arg(coluna, m_execucao.m_cfg.tabela));
    m_valores.insert(coluna, ajustarValor(*it, valor));
}

// The number of rows still to come, this one included, sizes the block of codes to draw.
QString LinhaImportacao::proximoCodigo()
{
    return m_execucao.proximoCodigo(m_execucao.m_restantes);
}

// ------------------------------------------------------------------ the run

ExecucaoImportacao::ExecucaoImportacao(fb::Conexao &conexao, ConfiguracaoImportacao configuracao, Log log)
    : m_conexao(conexao), m_cfg(std::move(configuracao)), m_log(std::move(log))
{
    // With a batch size of 0 the test in executar would hold after each row and commit every time.
    m_cfg.lote = std::max(m_cfg.lote, 1);
}

// Writes a row with a statement built on the first call: columns A and B give ("A", "B") VALUES
// (:P0, :P1). The parameter positions are kept beside it, so later rows bind without a search by
// name. They belong to that one statement and are refilled whenever it is built anew.
void ExecucaoImportacao::gravarPadrao(std::unique_ptr<fb::Comando> &insert, fb::Transacao &t, const QVariantHash &valores)
{
    if (!insert) {
        QStringList nomes, params;
        for (int i = 0; i < m_cfg.colunas.size(); ++i) {
            nomes << QLatin1Char('"') + m_cfg.colunas[i] + QLatin1Char('"');
            params << QStringLiteral(":P%1").arg(i);
        }
        insert = std::make_unique<fb::Comando>(
            t, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                   .arg(m_cfg.tabela, nomes.join(QStringLiteral(", ")), params.join(QStringLiteral(", "))));
        m_parametrosPadrao.clear();
        for (int i = 0; i < m_cfg.colunas.size(); ++i)
            m_parametrosPadrao.push_back(insert->parametro(QStringLiteral("P%1").arg(i)));
    }
    // A column the row never set yields an invalid QVariant and is bound as null, so no value is
    // left over from the row before.
    for (int i = 0; i < m_cfg.colunas.size(); ++i)
        insert->definir(m_parametrosPadrao[std::size_t(i)], valores.value(m_cfg.colunas[i]));
    insert->executar();
}

// Hands out codes from a block and draws the next block when it is used up. With a batch size of
// 100, 40 rows left draw 40 codes and 5000 left draw 1000. Draws stand outside the run's
// transaction, so a rolled-back or refused row leaves a gap in the numbers.
QString ExecucaoImportacao::proximoCodigo(int restantes)
{
    if (m_cfg.contadorNovos.isEmpty())
        throw ErroImportacao(QStringLiteral("a importação não tem contador de códigos"));
    // A block of at least a thousand codes per draw: each draw is a transaction of its own, and
    // small batches would pay a synchronous write per hundred rows for it.
    if (m_codigos.isEmpty())
        m_codigos = gerarCodigos(m_conexao, m_cfg.contadorNovos, std::clamp(restantes, 1, std::max(m_cfg.lote, 1000)), 8);
    return m_codigos.takeFirst();
}

// Ends the transaction; the caller must start it again before it writes more. While no numeric key
// above 0 has been seen, the counter is left alone.
void ExecucaoImportacao::fecharLote(fb::Transacao &t, int)
{
    // The counter with the batch, in one commit: a key typed after the import is never one
    // already written.
    if (!m_cfg.contadorChave.isEmpty() && m_maiorChave > 0)
        elevarContador(t, m_cfg.contadorChave, m_maiorChave);
    t.commit();
}

ExecucaoImportacao::Gravar ExecucaoImportacao::gravarProdutos(const QStringList &colunas)
{
    // Prepared on the first row and kept while the run's transaction is the same one.
    struct Preparada {
        fb::Transacao *transacao = nullptr;
        std::unique_ptr<Produtos::Insercao> insercao;
    };
    // Shared, because a std::function must be copyable and the unique_ptr inside is not; all
    // copies of the writer use the same prepared insertion.
    auto p = std::make_shared<Preparada>();
    return [p, colunas](fb::Transacao &t, const QVariantHash &valores) {
        // The transaction is recognised by its address, so a commit and restart on the same object
        // keeps the prepared insertion.
        if (p->transacao != &t) {
            p->insercao = std::make_unique<Produtos::Insercao>(t, colunas);
            p->transacao = &t;
        }
        p->insercao->inserir(valores);
    };
}

// Runs the import and reports the outcome in the result; the errors caught below do not reach the
// caller. The transaction lives inside the try block, so on an error it is destroyed, and the open
// batch rolled back, before the closing log lines are written.
ResultadoImportacao ExecucaoImportacao::executar(TabelaDesktop &origem, const Montar &montar)
{
    ResultadoImportacao r;
    if (!m_cfg.linhaInicio.isEmpty())
        log(m_cfg.linhaInicio);
    // Counted apart from the result and added to it only after a commit, so the totals never
    // include rows that were undone.
    int importadosNoLote = 0, rejeitadosNoLote = 0;
    // Every row writes with the same statements (a product's opening movement too): each is
    // prepared once for the run, not once a row or a batch.
    const fb::ReusoComandos reuso(m_conexao);
    try {
        fb::Transacao t(m_conexao);
        m_colunas = lerColunas(t, m_cfg.tabela);
        // Positions belong to one source table and would point to wrong fields in another.
        m_indicesOrigem.clear();
        for (const QString &c : m_cfg.colunas)
            if (!m_colunas.contains(c))
                throw ErroImportacao(QStringLiteral("A coluna %1 não existe na tabela %2.").arg(c, m_cfg.tabela));
        std::unique_ptr<fb::Comando> insert; // prepared once, on the run's transaction
        // Rows go in without a savepoint of their own. When one fails, it is refused, and the batch
        // so far is undone and written again with a savepoint per row, which the rest of that batch
        // keeps: only a batch with a bad row pays for them. A writing that depends on more than the
        // row's values cannot be written again: its rows keep a savepoint each.
        fb::Comando savepoint(t, QStringLiteral("SAVEPOINT IMPORTACAO_LINHA"));
        fb::Comando desfazer(t, QStringLiteral("ROLLBACK TO SAVEPOINT IMPORTACAO_LINHA"));
        const Gravar gravar = m_gravar ? m_gravar : Gravar([this, &insert](fb::Transacao &tr, const QVariantHash &v) {
            gravarPadrao(insert, tr, v);
        });
        struct Escrita {
            QVariantHash valores;
            int numero;
            QString codigo, chave;
        };
        std::vector<Escrita> escritas; // the batch's rows written so far
        bool comSavepoints = !m_gravacaoRepetivel;
        // The row written; the engine's message when it failed (its writes undone).
        const auto escrever = [&](const Escrita &e) -> std::optional<QString> {
            // Setting a savepoint again under the same name replaces the previous one, so they do
            // not pile up over a batch.
            if (comSavepoints)
                savepoint.executar();
            try {
                // Runs after the savepoint, so its writes are undone with the row's, and it runs
                // again when a batch is rewritten.
                if (m_cfg.antesDeGravar)
                    m_cfg.antesDeGravar(t, e.valores);
                gravar(t, e.valores);
                return std::nullopt;
            } catch (const fb::Erro &erro) {
                // Without a savepoint nothing is undone here: the caller below rolls back the
                // whole batch.
                if (comSavepoints)
                    desfazer.executar();
                return erro.mensagem().simplified();
            }
        };
        const auto rejeitar = [&](const Escrita &e, const QString &mensagem) {
            ++rejeitadosNoLote;
            log(QStringLiteral("Registro não importado (linha %1, código \"%2\"): %3").arg(e.numero).arg(e.codigo, mensagem));
        };
        const auto fecharLoteEscrito = [&](int linhaOrigem) {
            // Only rows that were really written raise the highest key. "00000123" counts as 123,
            // and a key such as "A12" is passed over.
            for (const Escrita &e : escritas) {
                bool numerica = false;
                const qint64 n = e.chave.toLongLong(&numerica);
                if (numerica && n > m_maiorChave)
                    m_maiorChave = n;
            }
            fecharLote(t, linhaOrigem);
            escritas.clear();
            comSavepoints = !m_gravacaoRepetivel;
        };
        const int total = origem.linhas();
        int lidas = 0, noLote = 0;
        bool primeiro = true;
        while (origem.proxima()) {
            ++lidas;
            // The current row is included: on the first of 10 rows this is 10.
            m_restantes = total - lidas + 1;
            LinhaImportacao linha(*this, origem, origem.linhaAtual());
            linha.m_valores.reserve(m_cfg.colunas.size());
            bool usar = false;
            try {
                // A false result skips the row without counting it as rejected or towards the
                // batch. ErroImportacao refuses just this row; other exceptions go to the outer
                // handlers and end the run.
                usar = montar(origem, linha);
            } catch (const ErroImportacao &e) {
                // Refused rows fill the batch too, so its size is measured in rows handled, not in
                // rows written.
                ++noLote;
                ++rejeitadosNoLote;
                log(QStringLiteral("Registro não importado (linha %1, código \"%2\"): %3")
                        .arg(linha.numero()).arg(linha.codigoOrigem(), e.mensagem()));
            }
            if (usar) {
                ++noLote;
                Escrita escrita{linha.valores(), linha.numero(), linha.codigoOrigem(),
                                linha.valor(m_cfg.colunaChave).toString().trimmed()};
                // A row without its key is refused before any write; with no key column configured
                // the check is off.
                if (!m_cfg.colunaChave.isEmpty() && escrita.chave.isEmpty()) {
                    ++rejeitadosNoLote;
                    log(QStringLiteral("Registro não importado (linha %1, código \"%2\"): o código ficou vazio.")
                            .arg(linha.numero()).arg(linha.codigoOrigem()));
                } else {
                    const std::optional<QString> erro = escrever(escrita);
                    // Say rows 1 and 2 are written and row 3 fails. The rollback removes all
                    // three, rows 1 and 2 are written again with a savepoint each, and row 3 is
                    // refused without a second try.
                    if (erro && !comSavepoints) {
                        // What the failed row wrote before its error goes with the batch so far.
                        t.rollback();
                        // The same transaction object is restarted, because the prepared
                        // statements are bound to it.
                        t.iniciar();
                        comSavepoints = true;
                        std::vector<Escrita> deNovo;
                        for (Escrita &e : escritas) {
                            if (const auto outro = escrever(e)) {
                                // This row was counted as imported when first written, so that
                                // count is taken back before it is counted as rejected.
                                --importadosNoLote;
                                rejeitar(e, *outro);
                            } else {
                                deNovo.push_back(std::move(e));
                            }
                        }
                        escritas = std::move(deNovo);
                    }
                    if (erro) {
                        rejeitar(escrita, *erro);
                    } else {
                        ++importadosNoLote;
                        escritas.push_back(std::move(escrita));
                    }
                }
            }
            // A first batch of 10 and a normal size of 500 commit after 10, 510 and 1010 handled
            // rows; a first size of 0 uses the normal one from the start.
            if (noLote >= (primeiro && m_cfg.primeiroLote > 0 ? m_cfg.primeiroLote : m_cfg.lote)) {
                primeiro = false;
                fecharLoteEscrito(origem.linhaAtual());
                r.importados += importadosNoLote;
                r.rejeitados += rejeitadosNoLote;
                importadosNoLote = rejeitadosNoLote = noLote = 0;
                r.ultimaLinhaGravada = origem.linhaAtual();
                // The commit ended the transaction, and the next row needs an active one.
                t.iniciar();
            }
            if (aoAvancar)
                aoAvancar(lidas, total);
        }
        // Commits the last, partly filled batch. It also runs when nothing is pending, which ends
        // the transaction opened after the previous commit.
        fecharLoteEscrito(origem.linhaAtual());
        r.importados += importadosNoLote;
        r.rejeitados += rejeitadosNoLote;
        r.ultimaLinhaGravada = origem.linhaAtual();
        r.completa = true;
        if (!m_cfg.linhaFim.isEmpty())
            log(m_cfg.linhaFim);
        log(QStringLiteral("%1 registros importados, %2 rejeitados").arg(r.importados).arg(r.rejeitados));
        return r;
    } catch (const ErroTabelaDesktop &e) {
        r.erro = e.mensagem();
    } catch (const ErroImportacao &e) {
        r.erro = e.mensagem();
    } catch (const fb::Erro &e) {
        r.erro = e.mensagem();
    } catch (const std::exception &e) {
        r.erro = QString::fromLocal8Bit(e.what());
    }
    log(QStringLiteral("Importação interrompida: %1").arg(r.erro));
    // Set only after a commit, so 0 means no batch was completed. With batches of 500 and no
    // skipped rows, an error at row 1200 reports row 1000.
    if (r.ultimaLinhaGravada > 0)
        log(QStringLiteral("Gravados os registros até a linha %1 da origem (%2 importados, %3 rejeitados).")
                .arg(r.ultimaLinhaGravada).arg(r.importados).arg(r.rejeitados));
    else
        log(QStringLiteral("Nenhum registro foi gravado."));
    return r;
}
