/*
 * Fills the database's tables from an older program's files, with one function per import:
 * products from two different sources, customers, instalments, current-account postings, product
 * groups and cash movements. A function describes its run in a ConfiguracaoImportacao and supplies
 * a lambda that turns one source row into target columns; the helpers open the source and hand
 * both to ExecucaoImportacao, which fits, writes and commits. Groups are first gathered in memory
 * from the products file. Customer codes are zero-filled the same way in the customer table and in
 * the tables that point to it, so references match. Customers must be in before the current
 * account, whose rows update their balance.
 */
#include "dataimport/regras/ImportarDados.h"

#include "masterdata/regras/Clientes.h"
#include "masterdata/regras/Produtos.h"

#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QTime>

#include <initializer_list>
#include <map>
#include <memory>
#include <utility>

namespace ImportarDados {

namespace {

// Eight zeros stand for "no reference" in the code columns the sources have no value for. Real
// keys never fall back to it: chaveDe gives null for an empty code.
const QString Zeros8 = QStringLiteral("00000000");

// Amounts travel as Decimal inside the QVariant, not as double, so no binary rounding enters
// before the run fits them to the column's scale.
QVariant zero() { return QVariant::fromValue(Decimal()); }
QVariant um() { return QVariant::fromValue(Decimal::deInteiro(1)); }

// A key from a source code; an empty code stays empty (the row is then refused, never stored
// under "00000000").
QVariant chaveDe(const ValorDesktop &v)
{
    // Blanks are trimmed before the empty test and the filling: " 123 " becomes "00000123", and a
    // code of blanks alone counts as empty. A code longer than 8 characters passes whole, since
    // chaveImportada only fills.
    const QString t = v.texto().trimmed();
    return t.isEmpty() ? QVariant() : QVariant(chaveImportada(t));
}

// Opens the table; a missing or unreadable one is logged and nothing is written.
std::unique_ptr<TabelaDesktop> abrirTabela(const QString &pasta, const QString &nome, const QString &inicio, const Log &log,
                                     ResultadoImportacao &r)
{
    // Only ErroTabelaDesktop is turned into a result here; any other exception goes on to the
    // caller. On failure the pointer is null and r.erro holds the reason, so callers test the
    // pointer and return r as it is, with completa still false.
    try {
        return abrirTabelaDesktop(pasta, nome);
    } catch (const ErroTabelaDesktop &e) {
        // The run that would log its own first line is not going to start, so the line is written
        // here and the error still appears under its import's heading. An empty text, as grupos
        // passes, leaves the heading out.
        if (log && !inicio.isEmpty())
            log(inicio);
        if (log)
            log(e.mensagem());
        r.erro = e.mensagem();
        return nullptr;
    }
}

// Chooses how rows are written: Padrao keeps the run's own INSERT of the configured columns,
// Produtos goes through the product register, which also records the first movement of an opening
// stock.
enum class Gravacao { Padrao, Produtos };

// One run over a source table already open.
ResultadoImportacao executar(fb::Conexao &conexao, const ConfiguracaoImportacao &cfg, TabelaDesktop &tabela,
                             const Log &log, const Progresso &progresso, const ExecucaoImportacao::Montar &montar,
                             Gravacao gravacao = Gravacao::Padrao)
{
    // The run lives only for this call and holds the connection by reference. The writer and the
    // progress callback have to be set before run.executar, which reads the whole source before it
    // returns; that is also why the lambdas may capture the caller's parameters by reference.
    ExecucaoImportacao run(conexao, cfg, log);
    // The product writer is given the same column list as the configuration, so the two cannot
    // drift apart. The true says its writing depends on the row's values alone, which lets the run
    // write a batch again after a failed row instead of keeping a savepoint for each row.
    if (gravacao == Gravacao::Produtos)
        run.definirGravacao(ExecucaoImportacao::gravarProdutos(cfg.colunas), true);
    run.aoAvancar = progresso;
    return run.executar(tabela, montar);
}

// Opens the source file and runs the import over it.
ResultadoImportacao importar(fb::Conexao &conexao, const ConfiguracaoImportacao &cfg, const QString &pasta,
                             const QString &arquivo, const Log &log, const Progresso &progresso,
                             const ExecucaoImportacao::Montar &montar, Gravacao gravacao = Gravacao::Padrao)
{
    // This result is returned only when the source does not open; otherwise the run builds its
    // own. The table stays owned here until the run is over.
    ResultadoImportacao r;
    auto tabela = abrirTabela(pasta, arquivo, cfg.linhaInicio, log, r);
    if (!tabela)
        return r;
    return executar(conexao, cfg, *tabela, log, progresso, montar, gravacao);
}

// Columns of the product imports, the fixed ones of both sources included.
const QStringList ColunasProdutoParadox = QStringLiteral(
    "COD BARRAS REFERENCIA NUMFAB DESCRICAO APLICACAO DESCABREV UNIDADE UNIDADE_C CUSTO CUSTO_C PRECO PRECOPOM "
    "PRECO_C ESTOQUE ESTUSO ESTOQUEMIN MARGEM MARGEM_C CUSTOMEDIO ESTOQUEIDEAL COMISSAO QUANTPROMO DESCONTO ICMS IPI "
    "CUSCOMEDIO_C ESTOQUEMIN_C ESTOQUEIDEAL_C ICMS_SUBS ICMS_RED IMPOSTOFIXO PESOLIQUIDO PESOBRUTO RELACAO PROMOCAO "
    "ULTFORN SIT_TRIBUTARIA USUARIO COMPOSTO UND UNDC ATIVO").split(u' ');

// The values every imported product gets.
void fixosProduto(LinhaImportacao &l, const QStringList &zeros)
{
    // The zero columns come from the caller because the two sources differ: the Paradox import
    // zeroes ICMS but reads MARGEM from the file, while the other zeroes MARGEM and does not write
    // ICMS at all. A name added to a caller's list has to be in its cfg.colunas too, or the column
    // is not among those the run writes.
    for (const QString &c : zeros)
        l.definir(c, [] { return zero(); });
    l.definir(QStringLiteral("RELACAO"), [] { return um(); });
    l.definir(QStringLiteral("PROMOCAO"), [] { return QStringLiteral("N"); });
    l.definir(QStringLiteral("ULTFORN"), [] { return Zeros8; });
    l.definir(QStringLiteral("SIT_TRIBUTARIA"), [] { return QStringLiteral("000"); });
    l.definir(QStringLiteral("USUARIO"), [] { return QStringLiteral("00000001"); });
    l.definir(QStringLiteral("COMPOSTO"), [] { return QStringLiteral("NAO"); });
    l.definir(QStringLiteral("UND"), [] { return QStringLiteral("UN"); });
    l.definir(QStringLiteral("UNDC"), [] { return QStringLiteral("UN"); });
    l.definir(QStringLiteral("ATIVO"), [] { return QStringLiteral("S"); });
}

// REFERENCIA, NUMFAB, APLICACAO and ICMS are in the Paradox list but not here, so products from
// this source keep the database's defaults in those four columns.
const QStringList ColunasProdutoComerciais = QStringLiteral(
    "COD BARRAS DESCRICAO DESCABREV UNIDADE UNIDADE_C CUSTO CUSTO_C PRECO PRECOPOM PRECO_C ESTOQUE ESTUSO ESTOQUEMIN "
    "CUSTOMEDIO ESTOQUEIDEAL COMISSAO QUANTPROMO DESCONTO IPI CUSCOMEDIO_C MARGEM_C MARGEM ESTOQUEMIN_C ESTOQUEIDEAL_C "
    "ICMS_SUBS ICMS_RED IMPOSTOFIXO PESOLIQUIDO PESOBRUTO RELACAO PROMOCAO ULTFORN SIT_TRIBUTARIA USUARIO COMPOSTO UND "
    "UNDC ATIVO").split(u' ');

// Rows held in memory (the distinct groups of the products).
class TabelaMemoria final : public TabelaDesktop {
public:
    // Each row must have as many cells as there are names in campos, in the same order: valor
    // checks the index against the fields, not against the row's own length. The rows are moved
    // in, so the caller's vector is not to be used afterwards.
    TabelaMemoria(const QString &arquivo, const QStringList &campos, std::vector<std::vector<ValorDesktop>> linhas)
        : m_linhas(std::move(linhas))
    {
        m_arquivo = arquivo;
        for (const QString &c : campos)
            m_campos.push_back({c, TipoCampoDesktop::Texto, 'A', 0, 0});
    }
    int linhas() const override { return int(m_linhas.size()); }
    bool proxima() override
    {
        // m_linhaAtual counts from 1, with 0 meaning "before the first row". At the end it is not
        // advanced, so a further call gives false again and valor keeps reading the last row.
        if (m_linhaAtual >= int(m_linhas.size()))
            return false;
        ++m_linhaAtual;
        return true;
    }
    ValorDesktop valor(int i) const override
    {
        // Before the first proxima, or for an index outside the fields, the value is an empty one.
        // Otherwise row n is element n - 1 of the vector: after the first proxima, m_linhaAtual is
        // 1 and element 0 is read.
        if (m_linhaAtual == 0 || i < 0 || i >= int(m_campos.size()))
            return {};
        return m_linhas[size_t(m_linhaAtual - 1)][size_t(i)];
    }

private:
    std::vector<std::vector<ValorDesktop>> m_linhas;
};

// Joins reading and converting in one call, so that inside a guarded step both are covered by that
// step's guard.
QVariant origem(LinhaImportacao &l, const char *campo) { return paraVariant(l.origem(QString::fromLatin1(campo))); }

// One source field copied into each of the columns.
void copiar(LinhaImportacao &l, std::initializer_list<const char *> colunas, const char *campo)
{
    // The field is read again inside each column's own step, so a value that does not fit one
    // column leaves only that one empty and the others still get it.
    for (const char *c : colunas)
        l.definir(QString::fromLatin1(c), [&] { return origem(l, campo); });
}

// Each column from its source field, {column, field}.
void copiar(LinhaImportacao &l, std::initializer_list<std::pair<const char *, const char *>> pares)
{
    // The target column comes first and the source field second. The order matters where both
    // sides use the same name for different things, as TIPO does in clientes.
    for (const auto &[destino, campo] : pares)
        l.definir(QString::fromLatin1(destino), [&] { return origem(l, campo); });
}

} // namespace

// Takes up to 8 characters after the first 5: "0000012345678" gives "12345678". Unlike chaveDe it
// does not fill with zeros, so "00000123" gives "123", and a code of 5 characters or fewer gives
// an empty text.
QString codigoProduto(const QString &codProd)
{
    return codProd.mid(5, 8);
}

// Keeps the products' own codes, cut by codigoProduto, and raises the "produtos" counter to the
// highest one written. produtosComerciais draws its fresh codes from that same counter, so
// products added after this import are numbered above these.
ResultadoImportacao produtos(fb::Conexao &conexao, const QString &pasta, const Log &log, const Progresso &progresso)
{
    ConfiguracaoImportacao cfg;
    cfg.tabela = QStringLiteral("TBPRODUTOS");
    cfg.linhaInicio = QStringLiteral("Inicio de Importação de produtos");
    cfg.linhaFim = QStringLiteral("Importação de produtos completada");
    cfg.colunas = ColunasProdutoParadox;
    cfg.contadorChave = QStringLiteral("produtos");
    return importar(conexao, cfg, pasta, QStringLiteral("Produtos.DB"), log, progresso, [](const TabelaDesktop &, LinhaImportacao &l) {
        const QString cod = l.origem(QStringLiteral("COD_PROD")).texto();
        l.definirCodigoOrigem(cod);
        l.definir(QStringLiteral("COD"), [&] { return codigoProduto(cod); });
        l.definir(QStringLiteral("BARRAS"), [&] { return origem(l, "BARCODE"); });
        l.definir(QStringLiteral("REFERENCIA"), [&] { return origem(l, "REFERENCIA"); });
        l.definir(QStringLiteral("NUMFAB"), [&] { return origem(l, "NFAB"); });
        l.definir(QStringLiteral("DESCRICAO"), [&] { return origem(l, "DESCRICAO"); });
        // The source's own short description goes to APLICACAO. DESCABREV is made anew from the
        // full description, which Abreviar leaves as it is up to 28 characters.
        l.definir(QStringLiteral("APLICACAO"), [&] { return origem(l, "DESC_ABREV"); });
        l.definir(QStringLiteral("DESCABREV"), [&] { return Abreviar(l.origem(QStringLiteral("DESCRICAO")).texto()); });
        copiar(l, {"UNIDADE", "UNIDADE_C"}, "UND_VEND");
        copiar(l, {"CUSTO", "CUSTO_C"}, "PRECO_COMP");
        copiar(l, {"PRECO", "PRECOPOM", "PRECO_C"}, "PRECO_VENDA");
        // The stock on hand fills both columns: ESTOQUE is the balance, and ESTUSO is what makes
        // the product register write the opening movement along with the row.
        copiar(l, {"ESTOQUE", "ESTUSO"}, "EST_UND_VEND");
        l.definir(QStringLiteral("ESTOQUEMIN"), [&] { return origem(l, "EST_BAIXO"); });
        copiar(l, {"MARGEM", "MARGEM_C"}, "LUCRO");
        // Split once, on the first row, and kept for the rows and runs that follow.
        static const QStringList zeros = QStringLiteral("CUSTOMEDIO ESTOQUEIDEAL COMISSAO QUANTPROMO DESCONTO ICMS IPI "
                                                        "CUSCOMEDIO_C ESTOQUEMIN_C ESTOQUEIDEAL_C ICMS_SUBS ICMS_RED "
                                                        "IMPOSTOFIXO PESOLIQUIDO PESOBRUTO")
                                             .split(u' ');
        fixosProduto(l, zeros);
        return true;
    }, Gravacao::Produtos);
}

// Imports the customers whose code falls in the range from de, included, to ate, excluded. The
// codes are compared as text and as read, before zero-filling, so the bounds must be written the
// way the source writes its codes: as text, "10" comes before "9".
ResultadoImportacao clientes(fb::Conexao &conexao, const QString &pasta, const QString &de, const QString &ate,
                             const Log &log, const Progresso &progresso)
{
    ConfiguracaoImportacao cfg;
    cfg.tabela = QStringLiteral("TBCLIENTES");
    cfg.linhaInicio = QStringLiteral("Inicio de Importação de Clientes");
    cfg.linhaFim = QStringLiteral("Importação de Clientes completada");
    cfg.colunas = QStringLiteral("COD NOME APELIDO ENDERECO BAIRRO UF CIDADE CEP RG NASCIMENTO OBS PROFISSAO SITUACAO "
                                 "FONE CEL FONE2 DATA_RG ORGAO_RG CPF MAE NATURALIDADE REFERENCIA DATA_CAD TIPO PESSOA "
                                 "LIMITE EMPRESA RENDA ATIVO DESCONTO")
                      .split(u' ');
    // Customers are committed every 200 rows instead of the default 1000, so a run cut short loses
    // at most the rows of a smaller batch.
    cfg.lote = 200;
    cfg.contadorChave = QStringLiteral("CLIENTES");
    // The older program's customer 1 takes the place of the walk-in row a new database starts with.
    cfg.antesDeGravar = [](fb::Transacao &t, const QVariantHash &v) {
        // v holds the key already filled, so source code "1" is compared in its 8-character form.
        // The freeing runs on the row's own transaction and is undone with it, so if the imported
        // customer is refused the walk-in row stays.
        if (v.value(QStringLiteral("COD")).toString().trimmed() == ClienteAvulso)
            liberarClienteAvulso(t);
    };
    return importar(conexao, cfg, pasta, QStringLiteral("Clientes.DB"), log, progresso, [&de, &ate](const TabelaDesktop &, LinhaImportacao &l) {
        const QString cod = l.origem(QStringLiteral("COD_CLI")).texto();
        // The range as the older program filtered it: from the first code, up to the second.
        if (!(cod >= de && cod < ate))
            return false;
        l.definirCodigoOrigem(cod);
        // The same filling is applied to the customer code in crediario and contaCorrente: "57" is
        // "00000057" in all three, which is what ties their rows to this one.
        l.definir(QStringLiteral("COD"), [&] { return chaveDe(cod); });
        for (const char *c : {"NOME", "APELIDO", "ENDERECO", "BAIRRO", "UF", "CIDADE", "CEP", "RG", "NASCIMENTO", "OBS", "PROFISSAO"})
            l.definir(QString::fromLatin1(c), [&] { return origem(l, c); });
        // The names cross over here: the source's TIPO goes to PESSOA, while the target's TIPO is
        // filled from CREDIARIO.
        copiar(l, {{"FONE", "FONE_RES"}, {"CEL", "FONE_CEL"}, {"FONE2", "FONE_TRAB"}, {"DATA_RG", "DATA_EMIS"},
                   {"ORGAO_RG", "ORG_EMIS"}, {"CPF", "CPF_CGC"}, {"MAE", "FILIACAO"}, {"NATURALIDADE", "NAURALIDADE"},
                   {"REFERENCIA", "REF_PES"}, {"DATA_CAD", "D_CADASTRO"}, {"TIPO", "CREDIARIO"}, {"PESSOA", "TIPO"},
                   {"LIMITE", "LIM_CREDITO"}, {"EMPRESA", "LOCAL_TRAB"}});
        l.definir(QStringLiteral("RENDA"), [] { return QVariant::fromValue(Decimal::deInteiro(380)); });
        // ATIVO is the number 1 for a customer, where the product imports write the text "S" in
        // their column of that name.
        l.definir(QStringLiteral("ATIVO"), [] { return QVariant(1); });
        // Outside the guarded steps: a situation that cannot be written refuses the customer.
        l.fixar(QStringLiteral("DESCONTO"), zero());
        l.fixar(QStringLiteral("SITUACAO"), origem(l, "SITUACAO"));
        return true;
    });
}

// Each source movement becomes one instalment row, keyed by MOV. Columns the source has nothing
// for get fixed values, the same in every row.
ResultadoImportacao crediario(fb::Conexao &conexao, const QString &pasta, const Log &log, const Progresso &progresso)
{
    ConfiguracaoImportacao cfg;
    cfg.tabela = QStringLiteral("TBCREDIARIO");
    cfg.linhaInicio = QStringLiteral("Inicio de Importação de Crediários");
    cfg.linhaFim = QStringLiteral("Importação de Crediário completada");
    cfg.colunas = QStringLiteral("COD CLIENTE DATA VALOR VENCIMENTO VALORPAGO JUROS DATAPAGAMENTO DOCUMENTO ATRAZO "
                                 "COMISSAO NUMERODOC CCUSTO VENDEDOR HISTORICO COMISSAOPAGO PARCIAL PAGO NEGATIVADO")
                      .split(u' ');
    cfg.contadorChave = QStringLiteral("CONTASR");
    return importar(conexao, cfg, pasta, QStringLiteral("ContR.DB"), log, progresso, [](const TabelaDesktop &, LinhaImportacao &l) {
        const QString mov = l.origem(QStringLiteral("MOV")).texto();
        l.definirCodigoOrigem(mov);
        l.definir(QStringLiteral("COD"), [&] { return chaveDe(mov); });
        // Goes through chaveDe like the key in clientes, so an instalment finds its customer. An
        // empty customer code gives null, not eight zeros.
        l.definir(QStringLiteral("CLIENTE"), [&] { return chaveDe(l.origem(QStringLiteral("COD_CLIENTE"))); });
        copiar(l, {{"DATA", "DATA_MOV"}, {"VALOR", "VALOR"}, {"VENCIMENTO", "VENCIMENTO"}, {"VALORPAGO", "Vpago"},
                   {"JUROS", "VJuros"}, {"DATAPAGAMENTO", "PAGAMENTO"}, {"DOCUMENTO", "TIPO_PROM"}});
        for (const char *c : {"ATRAZO", "COMISSAO"})
            l.definir(QString::fromLatin1(c), [] { return zero(); });
        for (const char *c : {"NUMERODOC", "CCUSTO", "VENDEDOR"})
            l.definir(QString::fromLatin1(c), [] { return Zeros8; });
        l.definir(QStringLiteral("HISTORICO"), [] { return QStringLiteral("COMPRA PARCELADA"); });
        l.definir(QStringLiteral("COMISSAOPAGO"), [] { return QStringLiteral("S"); });
        l.definir(QStringLiteral("PARCIAL"), [] { return QStringLiteral("N"); });
        // A field with no logical value, such as an empty one, counts as false and gives "N"; only
        // a definite true gives "S". NEGATIVADO follows the same rule with SPF.
        l.definir(QStringLiteral("PAGO"), [&] {
            return l.origem(QStringLiteral("PAGO")).logico().value_or(false) ? QStringLiteral("S") : QStringLiteral("N");
        });
        l.definir(QStringLiteral("NEGATIVADO"), [&] {
            return l.origem(QStringLiteral("SPF")).logico().value_or(false) ? QStringLiteral("S") : QStringLiteral("N");
        });
        return true;
    });
}

// Imports the postings in the order the source gives them. For each one the hook first sets the
// customer's balance and only then is the posting inserted, both in the row's own savepoint, so a
// refused posting also takes back its balance change.
ResultadoImportacao contaCorrente(fb::Conexao &conexao, const QString &pasta, const Log &log, const Progresso &progresso)
{
    ConfiguracaoImportacao cfg;
    cfg.tabela = QStringLiteral("TBCCHISTORICO");
    cfg.linhaInicio = QStringLiteral("Inicio de Importação de conta corrente");
    cfg.linhaFim = QStringLiteral("Importação de Conta Corrente completada");
    // SALDO is the database's: each posting is chained from the customer's balance, which is first
    // brought to the posting's SaldoAnterior. So every posting keeps the old system's balance
    // before it, and the customer ends on the old system's last balance.
    cfg.colunas = QStringLiteral("COD CLIENTE HISTORICO DATA VALOR TIPO SALDOANTES OPERACAO DOCUMENTO COMISSAO PAGA "
                                 "VENDA VENDEDOR NPARCELAMENTO PARCELAMENTO")
                      .split(u' ');
    cfg.contadorChave = QStringLiteral("MOVCC");
    cfg.antesDeGravar = [](fb::Transacao &t, const QVariantHash &v) {
        const QVariant saldo = v.value(QStringLiteral("SALDOANTES"));
        const QVariant cliente = v.value(QStringLiteral("CLIENTE"));
        // Without a balance before or a customer there is nothing to set, and the posting is
        // chained from whatever balance the customer has at that moment.
        if (saldo.isNull() || cliente.isNull())
            return;
        // IS DISTINCT FROM treats null as a value: a customer with no balance yet is updated,
        // while one already at the right balance is left untouched, as happens when consecutive
        // postings follow on from each other. A customer not in the table matches no row, which is
        // why clientes has to run first.
        fb::Comando c(t, QStringLiteral("UPDATE TBCLIENTES SET SALDOCC = :SALDO "
                                        "WHERE COD = :COD AND SALDOCC IS DISTINCT FROM :SALDO"));
        c.definir(QStringLiteral("SALDO"), saldo).definir(QStringLiteral("COD"), cliente);
        c.executar();
    };
    return importar(conexao, cfg, pasta, QStringLiteral("CCCClienteHist.DB"), log, progresso, [](const TabelaDesktop &, LinhaImportacao &l) {
        const QString mov = l.origem(QStringLiteral("Mov")).texto();
        l.definirCodigoOrigem(mov);
        // The amounts and the balance before are not guarded: a posting any of them cannot be
        // read of is refused whole, named by its field.
        const auto valorDe = [&l](const char *campo) -> std::optional<Decimal> {
            // Three outcomes are kept apart: null or blank gives nullopt, a readable number gives
            // its value, and other text throws. This runs outside the guarded steps, so the
            // exception refuses the posting instead of leaving an empty amount in the chain of
            // balances.
            const ValorDesktop v = l.origem(QString::fromLatin1(campo));
            if (v.nulo() || v.texto().trimmed().isEmpty())
                return std::nullopt;
            const auto n = v.numero();
            if (!n)
                throw ErroImportacao(QStringLiteral("o valor \"%1\" de %2 não é um número").arg(v.texto(), QString::fromLatin1(campo)));
            return *n;
        };
        // An empty balance before leaves the posting on the customer's balance as it stands.
        const std::optional<Decimal> saldoAnterior = valorDe("SaldoAnterior");
        // A credit other than zero wins, and Debito is then not read. Otherwise the row is a
        // debit: Credito empty and Debito 25.50 give VALOR 25.50 with TIPO "DEBITO". With both
        // empty the posting is a debit of zero.
        Decimal v = valorDe("Credito").value_or(Decimal());
        QString tipo = QStringLiteral("CREDITO");
        if (v.zero()) {
            v = valorDe("Debito").value_or(Decimal());
            tipo = QStringLiteral("DEBITO");
        }
        // When the source has no balance before, the column is not set at all; the hook then sees
        // null and leaves the customer's balance alone.
        if (saldoAnterior)
            l.fixar(QStringLiteral("SALDOANTES"), QVariant::fromValue(*saldoAnterior));
        l.definir(QStringLiteral("COD"), [&] { return chaveDe(mov); });
        l.definir(QStringLiteral("CLIENTE"), [&] { return chaveDe(l.origem(QStringLiteral("Cliente"))); });
        l.definir(QStringLiteral("HISTORICO"), [&] { return origem(l, "Descricao"); });
        l.definir(QStringLiteral("DATA"), [&] { return origem(l, "Data"); });
        // VALOR and TIPO are fixed outside the guarded steps because one is meaningless without
        // the other: a failure in either must refuse the row, not leave one of them empty.
        l.fixar(QStringLiteral("VALOR"), QVariant::fromValue(v));
        l.fixar(QStringLiteral("TIPO"), tipo);
        l.definir(QStringLiteral("OPERACAO"), [&] { return chaveDe(l.origem(QStringLiteral("Operacao"))); });
        // chaveDe gives null for an empty document, and a null would be written as such. Throwing
        // turns it into an error of the step, which makes definirOu write the eight zeros without
        // a log line.
        l.definirOu(QStringLiteral("DOCUMENTO"), [&] {
            const QVariant d = chaveDe(l.origem(QStringLiteral("Doc")));
            if (d.isNull())
                throw ErroImportacao(QStringLiteral("sem documento"));
            return d;
        }, Zeros8);
        l.definir(QStringLiteral("COMISSAO"), [] { return zero(); });
        l.definir(QStringLiteral("PAGA"), [] { return QStringLiteral("S"); });
        l.definir(QStringLiteral("VENDA"), [] { return QStringLiteral("F"); });
        l.definir(QStringLiteral("VENDEDOR"), [] { return Zeros8; });
        l.definir(QStringLiteral("NPARCELAMENTO"), [] { return Zeros8; }); // the column keeps 7
        l.definir(QStringLiteral("PARCELAMENTO"), [] { return QStringLiteral("N"); });
        return true;
    });
}

// Builds the group table from the GRUPO field of the products file in two passes: the first reads
// the whole file and collects the distinct names, the second runs the usual import over those
// names held in memory. Nothing is written before the first pass ends, so a read error there
// leaves the table as it was.
ResultadoImportacao grupos(fb::Conexao &conexao, const QString &pasta, const Log &log, const Progresso &progresso)
{
    ConfiguracaoImportacao cfg;
    cfg.tabela = QStringLiteral("TBGRUPO");
    cfg.colunas = QStringList{QStringLiteral("COD"), QStringLiteral("DESCRICAO")};
    cfg.contadorChave = QStringLiteral("GRUPOS");
    ResultadoImportacao r;
    auto produtos = abrirTabela(pasta, QStringLiteral("Produtos.DB"), {}, log, r);
    if (!produtos)
        return r;
    // One row per distinct GRUPO, ascending; products without a group come first.
    std::vector<std::vector<ValorDesktop>> linhas;
    try {
        const int campo = produtos->indice(QStringLiteral("GRUPO"));
        // Raised as the reader's own error type so that the catch below deals with a missing field
        // and a failed read alike: both are logged and returned in r.erro.
        if (campo < 0)
            throw ErroTabelaDesktop(QStringLiteral("O campo GRUPO não existe na tabela Produtos.DB."));
        // The map drops the repeats and also gives the ascending order; its bool carries no
        // meaning.
        std::map<QString, bool> distintos;
        bool semGrupo = false;
        while (produtos->proxima()) {
            const ValorDesktop v = produtos->valor(campo);
            if (v.nulo() || v.texto().trimmed().isEmpty())
                semGrupo = true;
            else
                distintos[v.texto()] = true;
        }
        if (semGrupo)
            linhas.push_back({QString(), QStringLiteral("SEMGRUPO")});
        for (const auto &[g, _] : distintos)
            linhas.push_back({QString(), g.trimmed()});
        // Numbers are given only once the list is complete, starting at 1. With products in "B",
        // in "A" and in no group, SEMGRUPO gets 1, "A" 2 and "B" 3, and the lambda below turns
        // them into "00000001" to "00000003".
        for (size_t k = 0; k < linhas.size(); ++k)
            linhas[k][0] = QString::number(k + 1);
    } catch (const ErroTabelaDesktop &e) {
        if (log)
            log(e.mensagem());
        r.erro = e.mensagem();
        return r;
    }
    TabelaMemoria tabela(produtos->arquivo(), {QStringLiteral("COD"), QStringLiteral("GRUPO")}, std::move(linhas));
    return executar(conexao, cfg, tabela, log, progresso, [](const TabelaDesktop &, LinhaImportacao &l) {
        const QString k = l.origem(QStringLiteral("COD")).texto();
        l.definirCodigoOrigem(k);
        l.definir(QStringLiteral("COD"), [&] { return chaveImportada(k); });
        l.definir(QStringLiteral("DESCRICAO"), [&] { return origem(l, "GRUPO"); });
        return true;
    });
}

// Each source movement becomes one cash row keyed by MOVIMENTO. The rows all go to the cash
// register "A0000000" at midnight, as neither the register nor the hour is read from the source.
ResultadoImportacao caixa(fb::Conexao &conexao, const QString &pasta, const Log &log, const Progresso &progresso)
{
    ConfiguracaoImportacao cfg;
    cfg.tabela = QStringLiteral("TBCAIXA");
    cfg.linhaInicio = QStringLiteral("Inicio de Importação de caixa");
    cfg.linhaFim = QStringLiteral("Importação de caixa concluída");
    cfg.colunas = QStringLiteral("COD CAIXA DESCRICAO DATA HORA TIPO CONTA CODVENDA CENTRO VALOR VENDA").split(u' ');
    cfg.contadorChave = QStringLiteral("CAIXA");
    return importar(conexao, cfg, pasta, QStringLiteral("Caixa.DB"), log, progresso, [](const TabelaDesktop &, LinhaImportacao &l) {
        const QString mov = l.origem(QStringLiteral("MOVIMENTO")).texto();
        l.definirCodigoOrigem(mov);
        l.definir(QStringLiteral("COD"), [&] { return chaveDe(mov); });
        l.definir(QStringLiteral("CAIXA"), [] { return QStringLiteral("A0000000"); });
        l.definir(QStringLiteral("DESCRICAO"), [&] { return origem(l, "DESCRICAO"); });
        l.definir(QStringLiteral("DATA"), [&] { return origem(l, "DATA"); });
        l.definir(QStringLiteral("HORA"), [] { return QTime(0, 0); });
        l.definir(QStringLiteral("TIPO"), [&] { return origem(l, "TIPO"); });
        l.definir(QStringLiteral("CONTA"), [&] {
            const ValorDesktop c = l.origem(QStringLiteral("CONTA"));
            // Only the capital É is replaced, so "CRÉDITO" becomes "CREDITO"; other accented
            // letters stay. A null account stays null and does not become an empty text.
            return c.nulo() ? QVariant() : QVariant(c.texto().replace(u'É', u'E'));
        });
        for (const char *c : {"CODVENDA", "CENTRO"})
            l.definir(QString::fromLatin1(c), [] { return Zeros8; });
        l.definir(QStringLiteral("VALOR"), [&] { return origem(l, "VALOR"); });
        l.definir(QStringLiteral("VENDA"), [] { return QStringLiteral("N"); });
        return true;
    });
}

// Unlike produtos, this import gives every product a fresh code from the "produtos" counter and
// keeps the source's REFERENCIA as the bar code. Since the code does not come from the source,
// importing the same file again draws new codes for the same products.
ResultadoImportacao produtosComerciais(fb::Conexao &conexao, const QString &pasta, const Log &log, const Progresso &progresso)
{
    ConfiguracaoImportacao cfg;
    cfg.tabela = QStringLiteral("TBPRODUTOS");
    cfg.linhaInicio = QStringLiteral("Inicio de Importação de produtos");
    cfg.linhaFim = QStringLiteral("Importação de produtos completada");
    cfg.contadorNovos = QStringLiteral("produtos");
    cfg.colunas = ColunasProdutoComerciais;
    return importar(conexao, cfg, pasta, QStringLiteral("ESTOQUE.DBF"), log, progresso, [](const TabelaDesktop &, LinhaImportacao &l) {
        // The code is drawn first: a row refused later has still used its number.
        const QString cod = l.proximoCodigo();
        // The log names the row by REFERENCIA, the code a user can look up in the source file; the
        // drawn code means nothing there.
        l.definirCodigoOrigem(l.origem(QStringLiteral("REFERENCIA")).texto());
        // Set outside the guarded steps, so a code that cannot be written refuses the product and
        // never leaves it without a key.
        l.fixar(QStringLiteral("COD"), cod);
        l.definir(QStringLiteral("BARRAS"), [&] { return origem(l, "REFERENCIA"); });
        const QString descricao = RemoveAcentos(l.origem(QStringLiteral("DESCRICAO")).texto());
        l.definir(QStringLiteral("DESCRICAO"), [&] { return descricao; });
        // The full description is given and the fitting cuts it to the column's width; Abreviar is
        // not used for this source.
        l.definir(QStringLiteral("DESCABREV"), [&] { return descricao; });
        for (const char *c : {"UNIDADE", "UNIDADE_C"})
            l.definir(QString::fromLatin1(c), [] { return QStringLiteral("UNIDADE"); });
        copiar(l, {"CUSTO", "CUSTO_C"}, "CUSTOCOMPR");
        copiar(l, {"PRECO", "PRECOPOM", "PRECO_C"}, "PRECO");
        copiar(l, {"ESTOQUE", "ESTUSO"}, "QTD_ATUAL");
        l.definir(QStringLiteral("ESTOQUEMIN"), [&] { return origem(l, "QTD_MINIM"); });
        static const QStringList zeros = QStringLiteral("CUSTOMEDIO ESTOQUEIDEAL COMISSAO QUANTPROMO DESCONTO IPI "
                                                        "CUSCOMEDIO_C MARGEM_C MARGEM ESTOQUEMIN_C ESTOQUEIDEAL_C ICMS_SUBS "
                                                        "ICMS_RED IMPOSTOFIXO PESOLIQUIDO PESOBRUTO")
                                             .split(u' ');
        fixosProduto(l, zeros);
        return true;
    }, Gravacao::Produtos);
}

} // namespace ImportarDados
