#pragma once

// Thin RAII layer over the Firebird client library. A path without a host opens the database file
// in-process (embedded engine); "host:path" goes to a Firebird server. The library's own header
// (ibase.h) is read by Firebird.cpp alone: its types stay behind the private members here.

#include "platform/Decimal.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QTime>
#include <QVariant>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <variant>
#include <vector>

namespace fb {

// The client library's handle (FB_API_HANDLE), checked against it in Firebird.cpp: a handle() is
// what the library's own calls take, for the bare-client baselines of the benchmarks.
#if defined(_LP64) || defined(__LP64__) || defined(__arch64__) || defined(_WIN64)
using HandleCliente = unsigned int;
#else
using HandleCliente = void *;
#endif

namespace detalhe {
struct Preparados;
// The client library's description of a statement's columns or parameters (an XSQLDA).
struct Descricao;
using DescricaoPtr = std::unique_ptr<Descricao, void (*)(void *)>;
}

// The GDS codes a caller tells apart by Erro::codigo() (checked against the library's names in
// Firebird.cpp).
namespace codigos {
constexpr long ArquivoDeOutraVersao = 335544379; // isc_wrong_ods: the file's structure is of another version
}

// Every database error carries the server's own message (in its language) and its codes. Where
// the message is the program's own sentence (a lost connection, a database another program holds),
// the server's text is kept apart in `detalhe`, for the error log.
class Erro : public std::runtime_error {
public:
    explicit Erro(const QString &mensagem, long codigo = 0, int sqlcode = 0, const QString &detalhe = {});
    const QString &mensagem() const { return m_mensagem; }
    const QString &detalhe() const { return m_detalhe; }
    long codigo() const { return m_codigo; } // the first GDS code of the status vector
    int sqlcode() const { return m_sqlcode; }

private:
    QString m_mensagem;
    QString m_detalhe;
    long m_codigo;
    int m_sqlcode;
};

// Another attachment changed (or is changing) the same row: lock conflict, update conflict, deadlock.
class ErroBloqueio : public Erro { using Erro::Erro; };
// A unique or primary key would repeat.
class ErroChaveDuplicada : public Erro { using Erro::Erro; };
// A foreign key refuses the change.
class ErroChaveEstrangeira : public Erro { using Erro::Erro; };
// A text longer than its column, or longer than any non-BLOB parameter can carry; never cut.
class ErroTextoLongo : public Erro { using Erro::Erro; };
// The database could not be opened or created.
class ErroConexao : public Erro { using Erro::Erro; };
// The attachment to the server broke (the server stopped, restarted or the network failed): the
// operation in flight was given up whole, and the connection is opened again before its next one.
class ErroConexaoPerdida : public ErroConexao { using ErroConexao::ErroConexao; };

// What the user reads when the connection to the server was lost.
QString textoConexaoPerdida();

struct Credenciais {
    QString usuario = QStringLiteral("SYSDBA");
    QString senha = QStringLiteral("plumbroxi");
};

class Conexao {
public:
    Conexao();
    explicit Conexao(const QString &caminho, const Credenciais &cred = {});
    ~Conexao();
    Conexao(const Conexao &) = delete;
    Conexao &operator=(const Conexao &) = delete;

    // Attaches with character set UTF8 and dialect 3. Throws ErroConexao with the path in its text.
    void conectar(const QString &caminho, const Credenciais &cred = {});
    void desconectar();
    bool conectada() const { return m_handle != 0; }
    // The server broke the attachment; the next transaction opens it again first.
    bool perdida() const { return m_perdida; }
    // Opens the attachment again (kept statements dropped with the old one). A server that still
    // does not answer raises ErroConexaoPerdida and leaves the connection lost.
    void reconectar();
    // Grows with every attachment opened: a transaction of an older one is gone with it.
    unsigned anexo() const { return m_anexo; }
    const QString &caminho() const { return m_caminho; }
    HandleCliente *handle() { return &m_handle; }

    // Creates a new database file (UTF8, page size 8192) and leaves this object attached to it.
    void criarBanco(const QString &caminho, const Credenciais &cred = {});
    // Drops the attached database file.
    void apagarBanco();

    // Turns the database's forced (synchronous) writes on or off; test copies run without them.
    static void definirEscritaForcada(const QString &caminho, bool forcada, const Credenciais &cred = {});
    // Keeps the database's page cache size in its header (pages of its page size): the server and
    // every embedded attachment use it unless their configuration says otherwise.
    static void definirPaginasCache(const QString &caminho, int paginas, const Credenciais &cred = {});

private:
    friend class Comando;
    friend class ReusoComandos;
    friend class Transacao;
    void liberarPreparados();
    // Raises the error of `status` (the library's status vector); a broken attachment marks this
    // connection lost first.
    [[noreturn]] void falhar(const std::intptr_t *status, const QString &contexto = {});
    // Lets go of a broken attachment without asking the server.
    void largarAnexo();

    HandleCliente m_handle = 0;
    QString m_caminho;
    Credenciais m_credenciais;
    bool m_perdida = false;
    unsigned m_anexo = 0;
    std::unique_ptr<detalhe::Preparados> m_preparados; // while a ReusoComandos lives
};

// While one lives, a statement of this connection stays prepared when its Comando ends, and the
// next Comando of the same SQL text takes it again, in any transaction (a statement belongs to
// the attachment): a run of many like saves prepares each statement once, on its first use.
// Two Comandos of the same text alive at once each have their own. The kept statements are
// freed when the last ReusoComandos of the connection ends (they hold their tables' metadata).
class ReusoComandos {
public:
    explicit ReusoComandos(Conexao &conexao);
    ~ReusoComandos();
    ReusoComandos(const ReusoComandos &) = delete;
    ReusoComandos &operator=(const ReusoComandos &) = delete;

private:
    Conexao &m_conexao;
};

enum class Isolamento { ReadCommitted, Snapshot, Consistencia };

struct OpcoesTransacao {
    Isolamento isolamento = Isolamento::ReadCommitted;
    bool recVersion = true;
    bool espera = false;     // false: nowait, a locked row fails at once
    int tempoEspera = 0;     // seconds to wait for a lock when espera (0: forever)
    bool somenteLeitura = false;

    // The parameters of the program's shared transactions: read_committed, rec_version, nowait.
    static OpcoesTransacao padrao() { return {}; }
    // Lists, look-ups and reports: read-only read_committed, ended as soon as the rows are read.
    static OpcoesTransacao leitura()
    {
        OpcoesTransacao o;
        o.somenteLeitura = true;
        return o;
    }
};

// A transaction that is neither committed nor rolled back rolls back when it is destroyed.
class Transacao {
public:
    explicit Transacao(Conexao &conexao, OpcoesTransacao opcoes = {}, bool iniciar = true);
    ~Transacao();
    Transacao(const Transacao &) = delete;
    Transacao &operator=(const Transacao &) = delete;

    void iniciar();
    void commit();
    void rollback();
    bool ativa() const { return m_handle != 0; }
    Conexao &conexao() { return m_conexao; }
    HandleCliente *handle() { return &m_handle; }
    const OpcoesTransacao &opcoes() const { return m_opcoes; }

    // One statement with neither parameters nor result (DDL, ALTER TRIGGER, ...).
    void executar(const QString &sql);

private:
    // A handle of an attachment that was lost (or opened again since) is gone: let go of it.
    bool largarSeAnexoPerdido();

    Conexao &m_conexao;
    OpcoesTransacao m_opcoes;
    HandleCliente m_handle = 0;
    unsigned m_anexo = 0; // of the connection when it started
};

class Comando;

// One column of the current row. Null reads as the empty value of the asked type. The column is
// looked up once, when the Campo is made; every read decodes straight from the fetch buffer.
class Campo {
public:
    Campo(Comando &comando, int indice);
    bool nulo() const { return m_nulo && *m_nulo == -1; }
    QString texto() const;           // CHAR trimmed on the right; numbers and dates as text
    std::int64_t inteiro() const;    // NUMERIC/DECIMAL cut to the unit; text converted
    Decimal decimal() const;         // exact for NUMERIC/DECIMAL and integers
    double real() const;
    QDate data() const;
    QTime hora() const;
    QDateTime dataHora() const;
    QByteArray bytes() const;        // whole BLOB, or the raw bytes of a text column
    // A text column's bytes where they were fetched (CHAR without its trailing blanks), valid until
    // the next fetch: read without a copy. Empty for other columns and null.
    QByteArrayView vista() const;
    QVariant variante() const;       // Decimal is stored as a QVariant of Decimal
    // A CHAR/VARCHAR column declared without a character set (NONE): the server hands its bytes
    // over untranslated, in the code page of the program that wrote them (read them with bytes()).
    bool semConjuntoCaracteres() const;

    std::optional<QString> textoOpt() const { return nulo() ? std::nullopt : std::optional(texto()); }
    std::optional<Decimal> decimalOpt() const { return nulo() ? std::nullopt : std::optional(decimal()); }
    std::optional<QDate> dataOpt() const { return nulo() ? std::nullopt : std::optional(data()); }

private:
    QString textoNaoNulo() const;
    Decimal decimalNaoNulo() const;
    double realNaoNulo() const;
    QDate dataNaoNula() const;
    QTime horaNaoNula() const;

    friend class LinhasGuardadas;
    // `var` is the column's XSQLVAR; a kept row's cell has no Comando (and no BLOB).
    Campo(Comando *comando, const void *var, int indice);

    Comando *m_comando;
    const void *m_var;     // the column's XSQLVAR, the client library's type
    const short *m_nulo;   // its null flag, when the column can be null
    int m_indice;
};

// A prepared statement with named parameters (":NOME", case-insensitive). Values are always bound,
// never glued into the SQL text. A parameter that appears twice takes the same value.
class Comando {
public:
    Comando(Transacao &transacao, const QString &sql);
    ~Comando();
    Comando(const Comando &) = delete;
    Comando &operator=(const Comando &) = delete;

    using Valor = std::variant<std::monostate, QString, std::int64_t, Decimal, double, QDate, QTime,
                               QDateTime, QByteArray>;

    Comando &definirValor(const QString &nome, Valor valor);
    Comando &definir(const QString &nome, const QString &v) { return definirValor(nome, v); }
    Comando &definir(const QString &nome, const char *texto) { return definirValor(nome, QString::fromUtf8(texto)); }
    Comando &definir(const QString &nome, int v) { return definirValor(nome, static_cast<std::int64_t>(v)); }
    Comando &definir(const QString &nome, long v) { return definirValor(nome, static_cast<std::int64_t>(v)); }
    Comando &definir(const QString &nome, long long v) { return definirValor(nome, static_cast<std::int64_t>(v)); }
    Comando &definir(const QString &nome, Decimal v) { return definirValor(nome, v); }
    Comando &definir(const QString &nome, double v) { return definirValor(nome, v); }
    Comando &definir(const QString &nome, const QDate &v) { return definirValor(nome, v); }
    Comando &definir(const QString &nome, const QTime &v) { return definirValor(nome, v); }
    Comando &definir(const QString &nome, const QDateTime &v) { return definirValor(nome, v); }
    Comando &definir(const QString &nome, const QByteArray &v) { return definirValor(nome, v); }
    Comando &definir(const QString &nome, const QVariant &valor);
    template<typename T>
    Comando &definir(const QString &nome, const std::optional<T> &valor)
    {
        return valor ? definir(nome, *valor) : definirNulo(nome);
    }
    Comando &definirNulo(const QString &nome) { return definirValor(nome, Valor{}); }
    bool temParametro(const QString &nome) const;

    // A parameter looked up once, for a statement run for many rows: binding it by its handle
    // skips the name. Invalid when the statement has no such parameter (binding it does nothing).
    struct Parametro {
        int indice = -1;
        bool valido() const { return indice >= 0; }
    };
    Parametro parametro(const QString &nome) const;
    Comando &definir(Parametro p, const QVariant &valor);
    Comando &definirNulo(Parametro p);

    // Runs the statement. A SELECT opens its cursor; EXECUTE PROCEDURE and RETURNING give one row.
    void executar();
    // Moves to the next row; false at the end.
    bool proximo();
    // executar() and the first row; false when there is none.
    bool executarUmaLinha()
    {
        executar();
        return proximo();
    }
    void fecharCursor();

    int colunas() const;
    QString nomeColuna(int indice) const;   // alias, upper case as the database gives it
    int indice(const QString &nomeColuna) const; // -1 when absent
    int escala(int indice) const;            // decimal places of a NUMERIC column, else 0
    Campo campo(int indice) { return Campo(*this, indice); }
    Campo campo(const QString &nomeColuna);
    Campo operator[](const QString &nomeColuna) { return campo(nomeColuna); }

    // Rows inserted, updated or deleted by the last execution.
    int linhasAfetadas();
    Transacao &transacao() { return m_transacao; }

private:
    friend class Campo;
    friend class LinhasGuardadas;
    void prepararSaida();
    void ligarParametros();
    // A BLOB's id is the 8 bytes its column holds.
    QByteArray lerBlob(const char *id) const;
    void gravarBlob(const QByteArray &dados, char *id);

    void preparar(const QString &sql);
    void indexarParametros();
    static Valor valorDe(const QVariant &valor);
    void lerLimitesCaracteres(const detalhe::Descricao &entrada);

    Transacao &m_transacao;
    Conexao &m_conexao;
    QString m_sql;
    HandleCliente m_stmt = 0;
    int m_tipo = 0;
    bool m_cursorAberto = false;
    bool m_linhaUnicaPendente = false;
    bool m_temLinha = false;
    detalhe::DescricaoPtr m_saida{nullptr, std::free};
    detalhe::DescricaoPtr m_entrada{nullptr, std::free};
    detalhe::DescricaoPtr m_entradaDescrita{nullptr, std::free}; // before any value, to reuse
    unsigned m_geracao = 0; // of the connection's kept statements when this one was made
    std::vector<char> m_bufferSaida;
    std::vector<short> m_indSaida;
    std::vector<QString> m_nomesParametros;            // one per '?' in order
    std::vector<int> m_limiteCaracteres;               // per '?': a UTF8 text's width in characters, or -1
    QHash<QString, int> m_indicePorNome;               // upper-case name: its place in m_valores
    std::vector<int> m_valorDoParametro;               // per '?': its place in m_valores
    std::vector<std::optional<Valor>> m_valores;       // one per distinct name; none until bound
    std::vector<std::vector<char>> m_bufferEntrada;    // storage of bound values
    std::vector<short> m_indEntrada;
    QHash<QString, int> m_indiceColunas;
};

// Rows of one statement kept as the bytes they were fetched in, a cell decoded only when it is read:
// a list read far ahead (for its totals, say) pays nothing for the cells nobody looks at. BLOB
// columns are read as the row is fetched (their ids mean nothing once the cursor is gone).
class LinhasGuardadas {
public:
    // The columns of `comando`, already run; any kept rows are dropped.
    void comecar(const Comando &comando);
    // The current row of that statement.
    void guardar(Comando &comando);
    void limpar();
    std::size_t tamanho() const { return m_linhas; }
    // As Campo::variante() would have read it when fetched.
    QVariant variante(std::size_t linha, int coluna) const;
    // As Campo::vista(), pointing into the kept row.
    QByteArrayView vista(std::size_t linha, int coluna) const;

private:
    // Fills `var` (the client library's column description) with the kept cell's.
    void descreverCelula(std::size_t linha, std::size_t coluna, void *var) const;
    detalhe::DescricaoPtr m_colunas{nullptr, std::free}; // the statement's column descriptions
    std::vector<std::size_t> m_posicoes; // of each column's data in a row's bytes
    std::vector<int> m_indiceBlob;    // per column: its place among a row's BLOBs, or -1
    std::size_t m_dadosLinha = 0;     // the fetch buffer's size, where the null flags start
    std::size_t m_passo = 0;          // bytes per row
    std::size_t m_blobsLinha = 0;
    std::size_t m_linhasBloco = 1;    // rows per block of storage
    std::size_t m_linhas = 0;
    // Blocks of a fixed size, small enough for the heap to reuse: growing copies nothing and a
    // list read again touches no fresh pages.
    std::vector<std::unique_ptr<char[]>> m_blocos;
    std::vector<QVariant> m_blobs;
};

// A batch of rows read by lerEmParalelo, and what `escolher` gave for each (empty without it).
struct LoteLido {
    LinhasGuardadas linhas;
    std::vector<QVariant> escolhas;
};

// Reads `comando` (already run) to its end on a thread of its own that only copies the rows as they
// come, while `porLote` takes them here a batch at a time: the engine's work overlaps the caller's.
// `escolher`, when given, sees each row on the fetching thread (the only one using the connection
// meanwhile, so it may run other statements): nullopt leaves the row out, a value goes with it. An
// error on either side goes up here once the other side has stopped.
void lerEmParalelo(Comando &comando, const std::function<void(const LoteLido &)> &porLote,
                   const std::function<std::optional<QVariant>(Comando &)> &escolher = {});

// Firebird's SQL text with ":NOME" parameters becomes '?' placeholders plus the ordered names.
// Quotes, comments and "::" stay untouched.
struct SqlPosicional {
    QString sql;
    std::vector<QString> nomes;
};
SqlPosicional converterParametros(const QString &sql);

} // namespace fb
