/*
 * Edits or removes one open instalment and lends a cash advance, keeping the customer's history in
 * step with the debt. An edit starts from the row as it was read: those values travel back with
 * the save and the update matches only while they still hold. Each change of the amount owed adds
 * a history line in the same transaction, with the open balance read after the change. The advance
 * follows the same pattern of instalment, balance, history and commit.
 */
#include "credit/regras/ManutencaoParcela.h"

#include "credit/regras/Recibos.h"
#include "platform/Ambiente.h"
#include "shell/regras/Codigos.h"

namespace {

const QString SqlParcelaEditada = QStringLiteral(
    "SELECT COD, VENCIMENTO, VALOR, DOCUMENTO, PAGO FROM TBCREDIARIO WHERE COD = :COD");
// The row as read and still open: a receipt or another station's edit in between saves nothing.
const QString CondicaoComoLida = QStringLiteral(
    " WHERE COD = :COD AND PAGO = 'N' AND VENCIMENTO IS NOT DISTINCT FROM :VENC0 "
    "AND VALOR IS NOT DISTINCT FROM :VALOR0 AND DOCUMENTO IS NOT DISTINCT FROM :DOC0");
// IS NOT DISTINCT FROM treats two nulls as equal, so a row without a due date or value can still
// be matched; a plain "=" would never find it. The shared condition has to be defined above this
// line, because these strings are joined at start-up in the order they are written.
const QString SqlGravar =
    QStringLiteral("UPDATE TBCREDIARIO SET VENCIMENTO = :VENC, VALOR = :VALOR, DOCUMENTO = :DOC") + CondicaoComoLida;
// A removal keeps the row and only marks it. With PAGO no longer 'N' it drops out of the open
// balance and cannot be edited or removed a second time.
const QString SqlExcluir = QStringLiteral("UPDATE TBCREDIARIO SET PAGO = 'E'") + CondicaoComoLida;

// The :VALOR parameter is used twice, so the advance starts with its principal equal to its open
// value.
const QString SqlInserirAdiantamento = QStringLiteral(
    "INSERT INTO TBCREDIARIO (COD, CLIENTE, DATA, VALOR, VALORPRINCIPAL, VENCIMENTO, DOCUMENTO, HISTORICO, "
    "PARCIAL, PAGO, NEGATIVADO) VALUES (:COD, :CLIENTE, :DATA, :VALOR, :VALOR, :VENCIMENTO, :DOCUMENTO, "
    ":HISTORICO, 'N', 'N', 'N')");
const QString SqlSaldoCliente = QStringLiteral(
    "SELECT SUM(VALOR) FROM TBCREDIARIO WHERE CLIENTE = :CLIENTE AND PAGO = 'N'");
const QString SqlHistorico = QStringLiteral(
    "INSERT INTO TBHISTCLIENTE (DESCRICAO, DATA, VALOR, HORA, CLIENTE, TIPO, SALDO) "
    "VALUES (:DESCRICAO, :DATA, :VALOR, :HORA, :CLIENTE, 'D', :SALDO)");

const QString SqlClienteDaParcela = QStringLiteral(
    "SELECT P.CLIENTE, (SELECT SUM(C.VALOR) FROM TBCREDIARIO C WHERE C.CLIENTE = P.CLIENTE AND C.PAGO = 'N') "
    "FROM TBCREDIARIO P WHERE P.COD = :COD");
const QString SqlAjuste = QStringLiteral(
    "INSERT INTO TBHISTCLIENTE (DESCRICAO, DATA, HORA, VALOR, DOC, CLIENTE, TIPO, SALDO) "
    "VALUES (:DESCRICAO, :DATA, :HORA, :VALOR, :DOC, :CLIENTE, :TIPO, :SALDO)");

// What an edit or a removal changed in what the customer owes, as a line of his history in the
// same transaction: the statement's running balance then ends at what is open. TIPO "A" an edit of
// the value, "E" a removal (its instalment's posting keeps counting in the history, this line
// takes off what was still owed); SALDO what is open after it.
void registrarAjuste(fb::Transacao &t, const QString &cod, const QString &tipo, const QString &texto, Decimal diferenca)
{
    // Must run after the instalment's own update and in the same transaction, since the balance
    // read here has to include the change. With 100 and 50 open, editing the 50 to 30 writes VALOR
    // -20 and SALDO 130; removing it instead writes -50 and 100.
    QString cliente;
    Decimal saldo;
    {
        fb::Comando c(t, SqlClienteDaParcela);
        c.definir(QStringLiteral("COD"), cod);
        if (c.executarUmaLinha()) {
            cliente = c.campo(0).texto();
            saldo = c.campo(1).decimal();
        }
        c.fecharCursor();
    }
    const QDateTime agora = Ambiente::agora();
    fb::Comando c(t, SqlAjuste);
    c.definir(QStringLiteral("DESCRICAO"), texto + u' ' + codigoParcelaMascarado(cod));
    c.definir(QStringLiteral("DATA"), agora.date());
    c.definir(QStringLiteral("HORA"), agora.time());
    c.definir(QStringLiteral("VALOR"), diferenca);
    c.definir(QStringLiteral("DOC"), cod.trimmed());
    c.definir(QStringLiteral("CLIENTE"), cliente);
    c.definir(QStringLiteral("TIPO"), tipo);
    c.definir(QStringLiteral("SALDO"), saldo);
    c.executar();
}

// Binds the old values the condition compares. A null document must go in as NULL, because an
// empty string is distinct from NULL and the update would then match no row.
void definirComoLida(fb::Comando &c, const ParcelaEditavel &lida)
{
    c.definir(QStringLiteral("COD"), lida.cod);
    c.definir(QStringLiteral("VENC0"), lida.vencimento);
    c.definir(QStringLiteral("VALOR0"), lida.valor);
    if (lida.documento.isNull())
        c.definirNulo(QStringLiteral("DOC0"));
    else
        c.definir(QStringLiteral("DOC0"), lida.documento);
}

// Shared by the edit and the removal: `nova` is null for a removal, whose SQL has no parameters
// for new values. The affected-row count tells whether the instalment was still as read; anything
// but one row is rolled back before a history line is written.
bool executarComoLida(fb::Conexao &conexao, const QString &sql, const ParcelaEditavel &lida,
                      const ParcelaEditavel *nova)
{
    fb::Transacao t(conexao);
    fb::Comando c(t, sql);
    definirComoLida(c, lida);
    if (nova) {
        c.definir(QStringLiteral("VENC"), nova->vencimento);
        c.definir(QStringLiteral("VALOR"), nova->valor);
        c.definir(QStringLiteral("DOC"), nova->documento);
    }
    c.executar();
    if (c.linhasAfetadas() != 1) {
        t.rollback();
        return false;
    }
    // A missing value counts as zero on both sides. An edit that touches only the due date or the
    // document gives no difference and leaves no history line; 80 raised to 95 leaves one of +15.
    const Decimal antes = lida.valor.value_or(Decimal());
    if (!nova)
        registrarAjuste(t, lida.cod, QStringLiteral("E"), QStringLiteral("EXCLUSAO DE PARCELA"), -antes);
    else if (const Decimal depois = nova->valor.value_or(Decimal()); depois != antes)
        registrarAjuste(t, lida.cod, QStringLiteral("A"), QStringLiteral("AJUSTE DE PARCELA"), depois - antes);
    t.commit();
    return true;
}

} // namespace

// Nulls are kept apart from empty values, and the document stays a null string when the column is
// NULL, because a later save compares these fields with the row exactly as they were read.
std::optional<ParcelaEditavel> lerParcelaEditavel(fb::Conexao &conexao, const QString &cod)
{
    fb::Transacao t(conexao, fb::OpcoesTransacao::leitura());
    fb::Comando c(t, SqlParcelaEditada);
    c.definir(QStringLiteral("COD"), cod);
    std::optional<ParcelaEditavel> p;
    if (c.executarUmaLinha()) {
        p = ParcelaEditavel{};
        p->cod = c[QStringLiteral("COD")].texto();
        p->vencimento = c[QStringLiteral("VENCIMENTO")].dataOpt();
        p->valor = c[QStringLiteral("VALOR")].decimalOpt();
        if (const auto d = c[QStringLiteral("DOCUMENTO")].textoOpt())
            p->documento = *d;
        p->pago = c[QStringLiteral("PAGO")].texto();
    }
    c.fecharCursor();
    t.commit();
    return p;
}

// Stops at the first failure, so a bad date hides a bad value. Zero is refused along with negative
// values; 0.01 passes.
std::optional<FalhaEdicao> criticarEdicao(const std::optional<QDate> &vencimento, const std::optional<Decimal> &valor)
{
    if (!vencimento || !vencimento->isValid())
        return FalhaEdicao{QStringLiteral("Data inválida"), QStringLiteral("informe uma data válida")};
    if (!valor || *valor <= Decimal())
        return FalhaEdicao{QStringLiteral("Valor invalído para este lançamento"), {}};
    return std::nullopt;
}

bool gravarParcelaEditada(fb::Conexao &conexao, const ParcelaEditavel &lida, const ParcelaEditavel &nova)
{
    return executarComoLida(conexao, SqlGravar, lida, &nova);
}

bool excluirParcela(fb::Conexao &conexao, const ParcelaEditavel &lida)
{
    return executarComoLida(conexao, SqlExcluir, lida, nullptr);
}

AdiantamentoGravado lancarAdiantamento(fb::Conexao &conexao, const QString &cliente, const QString &texto,
                                       Decimal valor, const QDate &hoje, const QTime &agora)
{
    AdiantamentoGravado r;
    // One digit, a counter of width 6 and a final digit make 8 characters. The number is drawn
    // before the transaction opens, so a failure further down leaves a gap in the counter.
    r.cod = QStringLiteral("9") + gerarCodigo(conexao, ContadorAdiantamento, 6) + QStringLiteral("1");
    fb::Transacao t(conexao);
    {
        fb::Comando c(t, SqlInserirAdiantamento);
        c.definir(QStringLiteral("COD"), r.cod);
        c.definir(QStringLiteral("CLIENTE"), cliente);
        c.definir(QStringLiteral("DATA"), hoje);
        c.definir(QStringLiteral("VALOR"), valor);
        c.definir(QStringLiteral("VENCIMENTO"), hoje.addDays(PrazoAdiantamento));
        c.definir(QStringLiteral("DOCUMENTO"), DocumentoAdiantamento);
        c.definir(QStringLiteral("HISTORICO"), texto.left(40));
        c.executar();
    }
    {
        // Read after the insert and inside the same transaction, so the sum already holds the
        // advance: 200 open plus an advance of 100 gives 300, which goes both to the history line
        // and to the caller.
        fb::Comando c(t, SqlSaldoCliente);
        c.definir(QStringLiteral("CLIENTE"), cliente);
        if (c.executarUmaLinha())
            r.saldo = c.campo(0).decimal();
        c.fecharCursor();
    }
    {
        fb::Comando c(t, SqlHistorico);
        c.definir(QStringLiteral("DESCRICAO"), texto);
        c.definir(QStringLiteral("DATA"), hoje);
        c.definir(QStringLiteral("VALOR"), valor);
        c.definir(QStringLiteral("HORA"), agora);
        c.definir(QStringLiteral("CLIENTE"), cliente);
        c.definir(QStringLiteral("SALDO"), r.saldo);
        c.executar();
    }
    t.commit();
    return r;
}
