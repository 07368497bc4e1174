#pragma once

// What every import window shares: the run that copies a source table into a table of the
// database, and the text helpers of the imports.
//
// A run works in a transaction of its own (never the shared BDTrans), commits every batch of
// rows and at the end, and writes each row inside a savepoint: a row the database refuses is
// rolled back whole, logged and counted, and the run goes on. A run cut short keeps its committed
// batches and its log names the last source row committed.

#include "platform/Decimal.h"
#include "platform/Firebird.h"
#include "platform/TabelaDesktop.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

// ------------------------------------------------------------------ text helpers

enum class TabelaAcentos {
    Basica,   // the accented letters of TirarAcentos
    Ampliada, // those and "ª°Ññº" → "AONnO"
};
// Each accented character replaced by its plain letter; every other character stays.
QString RemoveAcentos(const QString &texto, TabelaAcentos tabela = TabelaAcentos::Basica);

// The short description of an imported product: up to 28 characters the description itself,
// longer its AbreviaNome cut to 28.
QString Abreviar(const QString &descricao);

// A source code as a key: left-filled with "0" to 8 characters, never cut.
QString chaveImportada(const QString &codigo);

// ------------------------------------------------------------------ the run

// A value that cannot go into its column; the message names the value and the column.
class ErroImportacao : public std::runtime_error {
public:
    explicit ErroImportacao(const QString &mensagem)
        : std::runtime_error(mensagem.toStdString()), m_mensagem(mensagem) {}
    const QString &mensagem() const { return m_mensagem; }

private:
    QString m_mensagem;
};

// One column of the target table as the database declares it.
struct ColunaDestino {
    QString nome;
    enum class Tipo { Texto, Inteiro, Numero, Real, Data, Hora, DataHora, Blob } tipo = Tipo::Texto;
    int largura = 0; // characters of a text column
    int escala = 0;  // decimal places of a NUMERIC/DECIMAL column
};

// The columns of a table, read from the database's catalogue. Throws ErroImportacao when the
// table does not exist.
QHash<QString, ColunaDestino> lerColunas(fb::Transacao &t, const QString &tabela);

// A value made fit for its column: a text cut to the column's width; a number rounded half away
// from zero to the column's scale (a floating value through its shortest decimal text); dates
// and times checked. Throws ErroImportacao for a value that does not convert.
QVariant ajustarValor(const ColunaDestino &coluna, const QVariant &valor);

// A source value as a QVariant the run can fit: texts, integers, Decimal, double, dates, bool.
QVariant paraVariant(const ValorDesktop &valor);

struct ConfiguracaoImportacao {
    QString tabela;           // target table
    QString linhaInicio;      // the log's first line
    QString linhaFim;         // the log's line when every row was read
    QStringList colunas;      // the columns the run writes; the others keep the database's default
    int lote = 1000;          // rows per commit
    int primeiroLote = 0;     // rows of the first commit when it differs from lote (0: lote)
    QString colunaChave = QStringLiteral("COD");
    // Counter raised at each batch to the highest numeric key written, never lower ("CLIENTES").
    QString contadorChave;
    // Counter that gives fresh keys (proximoCodigo), drawn a block per batch ("produtos").
    QString contadorNovos;
    // Runs just before the row is written; undone with the row when its writing fails.
    std::function<void(fb::Transacao &, const QVariantHash &)> antesDeGravar;
};

class ExecucaoImportacao;

// The row being built from one source row. Each column is set in its own guarded step: an error
// of that step is logged and the column left empty (or given its fallback), and the row goes on.
class LinhaImportacao {
public:
    // The source row's value of a field. A field the source lacks is logged once per run and
    // reads as null.
    ValorDesktop origem(const QString &campo);
    // Names the row in the log lines (the source code as read).
    void definirCodigoOrigem(const QString &codigo) { m_codigo = codigo; }
    const QString &codigoOrigem() const { return m_codigo; }
    int numero() const { return m_numero; }

    // Guarded step: the value the step gives, fitted to the column.
    void definir(const QString &coluna, const std::function<QVariant()> &passo);
    // Guarded step whose error writes `seErro` instead of a log line.
    void definirOu(const QString &coluna, const std::function<QVariant()> &passo, const QVariant &seErro);
    // A value outside the guarded steps: an error here rejects the row.
    void fixar(const QString &coluna, const QVariant &valor);
    // The next fresh key of the run's counter (ConfiguracaoImportacao::contadorNovos).
    QString proximoCodigo();

    const QVariantHash &valores() const { return m_valores; }
    QVariant valor(const QString &coluna) const { return m_valores.value(coluna); }

private:
    friend class ExecucaoImportacao;
    LinhaImportacao(ExecucaoImportacao &execucao, const TabelaDesktop &tabela, int numero)
        : m_execucao(execucao), m_tabela(tabela), m_numero(numero) {}
    void registrarErro(const QString &coluna, const QString &mensagem);

    ExecucaoImportacao &m_execucao;
    const TabelaDesktop &m_tabela;
    int m_numero;
    QString m_codigo;
    QVariantHash m_valores;
};

struct ResultadoImportacao {
    int importados = 0;
    int rejeitados = 0;
    int ultimaLinhaGravada = 0; // source row of the last commit
    bool completa = false;      // every source row was read
    QString erro;               // why the run stopped early
};

class ExecucaoImportacao {
public:
    using Log = std::function<void(const QString &)>;
    // Builds the row from the current source row; false leaves the row out (not counted).
    using Montar = std::function<bool(const TabelaDesktop &, LinhaImportacao &)>;
    // Writes a row on the run's transaction; a failure leaves nothing of the row.
    using Gravar = std::function<void(fb::Transacao &, const QVariantHash &)>;

    ExecucaoImportacao(fb::Conexao &conexao, ConfiguracaoImportacao configuracao, Log log);

    // In place of the INSERT of the configured columns (products go through their register).
    // `repetivel`: the writing depends on the row's values alone, so a batch can be written again
    // after a failed row (see executar); otherwise every row keeps a savepoint of its own.
    void definirGravacao(Gravar gravar, bool repetivel = false)
    {
        m_gravar = std::move(gravar);
        m_gravacaoRepetivel = repetivel;
    }
    // Called after each source row with the rows read so far and the table's row count.
    std::function<void(int, int)> aoAvancar;

    // Reads every row of the source. Never throws for a source or database failure: the result
    // says how far it went, and the log has the reason.
    ResultadoImportacao executar(TabelaDesktop &origem, const Montar &montar);


    // Products through the product register's insert, prepared once for the run: a product with
    // an opening stock (ESTUSO) gets its first movement with the row.
    static Gravar gravarProdutos(const QStringList &colunas);

private:
    friend class LinhaImportacao;
    void log(const QString &linha) { if (m_log) m_log(linha); }
    void gravarPadrao(std::unique_ptr<fb::Comando> &insert, fb::Transacao &t, const QVariantHash &valores);
    void fecharLote(fb::Transacao &t, int linhaOrigem);
    QString proximoCodigo(int restantes);

    fb::Conexao &m_conexao;
    ConfiguracaoImportacao m_cfg;
    Log m_log;
    Gravar m_gravar;
    bool m_gravacaoRepetivel = true;
    QHash<QString, ColunaDestino> m_colunas;
    QSet<QString> m_camposAusentes;
    QHash<QString, int> m_indicesOrigem; // source field positions by the names the rows use
    std::vector<fb::Comando::Parametro> m_parametrosPadrao; // of the INSERT's columns, in order
    std::int64_t m_maiorChave = 0;
    QStringList m_codigos;
    int m_restantes = 0;
};

// The log line of an error in a guarded step.
inline const QString PrefixoErroInclusao = QStringLiteral("Ocorreu um erro na tentativa de inclusão do registro: ");
