/*
 * Repairs TBCREDIARIO in bulk and carries a count from it into TBCLIENTES. The cut of open amounts
 * runs between two trigger scripts on a separate server connection, each committed by itself, so
 * the switch is already in force when the row transaction starts. The flag filling reads its codes
 * first and then writes them in short batches. The negative-listing count is split in two: the
 * list returned by the reading step is what the writing step takes.
 */
#include "credit/regras/ReparosCrediario.h"

#include "platform/ScriptSql.h"
#include "shell/regras/Rotinas.h"

#include <memory>
#include <optional>

namespace {

const QString SqlAbertasReparo = QStringLiteral("select COD, VALOR, VALORPRINCIPAL from TBCREDIARIO\nwhere PAGO = 'N'");
const QString SqlCortar =
    QStringLiteral("UPDATE TBCREDIARIO SET VALOR = :VALOR, VALORPRINCIPAL = :VALORPRINCIPAL WHERE COD = :COD");
const QString SqlSemFlag = QStringLiteral("select COD from TBCREDIARIO\nwhere negativado is null");
// The null test is repeated in the update, so a flag set after the codes were read is kept instead
// of being overwritten with "N".
const QString SqlPreencher =
    QStringLiteral("UPDATE TBCREDIARIO SET NEGATIVADO = 'N' WHERE COD = :COD AND NEGATIVADO IS NULL");
const QString SqlContagem = QStringLiteral(
    "select count(negativado), cliente from TBCREDIARIO\nwhere negativado = 'S' and pago = 'N'\ngroup by cliente");
const QString SqlDocneg = QStringLiteral("UPDATE TBCLIENTES SET DOCNEG = :DOCNEG WHERE COD = :COD");

constexpr int RegistrosPorCommit = 50;

// The amount as ArredondarValor leaves it; none when it stays as it is (negative, null or
// already in cents).
std::optional<Decimal> cortado(const std::optional<Decimal> &valor)
{
    if (!valor)
        return std::nullopt;
    const double antes = valor->paraDouble();
    const double depois = ArredondarValor(antes);
    // An exact comparison is enough: an amount that comes back unchanged needs no write, and its
    // row can be left alone.
    if (depois == antes)
        return std::nullopt;
    return Decimal::deDouble(depois, 2);
}

} // namespace

const QStringList &TriggersCrediario()
{
    static const QStringList nomes{
        QStringLiteral("TBCREDIARIO_AIU0"),      QStringLiteral("TB_ATUALIZA_VP_CRED"),
        QStringLiteral("NEGAT_BIU0"),            QStringLiteral("TBCREDIARIO_AU0"),
        QStringLiteral("TG_ATUALIZA_CREDIARIO"), QStringLiteral("TG_CHK_VALOR_CREDIARIO"),
        QStringLiteral("T_H_PAGCONTA_BU0"),      QStringLiteral("TG_PAGPARCIAL_DET"),
    };
    return nomes;
}

QString scriptTriggersCrediario(bool ativar)
{
    QString script;
    // One command per line, each closed by a semicolon so that dividirScript can separate them;
    // the first is "Alter trigger TBCREDIARIO_AIU0 inactive;" when switching off.
    for (const QString &nome : TriggersCrediario())
        script += QStringLiteral("Alter trigger %1 %2;\n").arg(nome, ativar ? QStringLiteral("active")
                                                                             : QStringLiteral("inactive"));
    return script;
}

void executarScriptTriggers(fb::Conexao &servidor, bool ativar)
{
    fb::Transacao t(servidor);
    for (const QString &comando : dividirScript(scriptTriggersCrediario(ativar)))
        t.executar(comando);
    t.commit();
}

int truncarParcelasAbertas(fb::Conexao &principal, fb::Conexao &servidor)
{
    // Stands before the try: if switching off fails, its transaction was not committed and there
    // is nothing to switch back on.
    executarScriptTriggers(servidor, false);
    int alteradas = 0;
    try {
        // Declared inside the try so that it has ended, committed or rolled back, before either
        // path switches the triggers on again.
        fb::Transacao t(principal);
        struct Corte {
            QString cod;
            std::optional<Decimal> valor, principal;
        };
        // The rows to change are gathered first and the query closed before the first update, so
        // the cursor does not walk over a table being modified.
        std::vector<Corte> cortes;
        {
            fb::Comando q(t, SqlAbertasReparo);
            q.executar();
            while (q.proximo()) {
                const std::optional<Decimal> valor = q.campo(1).decimalOpt();
                const std::optional<Decimal> vp = q.campo(2).decimalOpt();
                const auto novoValor = cortado(valor), novoPrincipal = cortado(vp);
                // SqlCortar sets both columns, so the one that needs no cut is written back as
                // read: with VALOR already at 10.00 and only VALORPRINCIPAL to cut, VALOR gets
                // 10.00 again. A null stays null the same way.
                if (novoValor || novoPrincipal)
                    cortes.push_back({q.campo(0).texto(), novoValor ? novoValor : valor,
                                      novoPrincipal ? novoPrincipal : vp});
            }
        }
        fb::Comando u(t, SqlCortar);
        for (const Corte &c : cortes) {
            u.definir(QStringLiteral("VALOR"), c.valor)
                .definir(QStringLiteral("VALORPRINCIPAL"), c.principal)
                .definir(QStringLiteral("COD"), c.cod);
            u.executar();
            alteradas += u.linhasAfetadas();
        }
        t.commit();
    } catch (...) {
        // The triggers come back on for every workstation whatever happened to the rows.
        executarScriptTriggers(servidor, true);
        throw;
    }
    executarScriptTriggers(servidor, true);
    return alteradas;
}

int preencherNegativados(fb::Conexao &conexao, const AvisosPreenchimento &avisos)
{
    QStringList codigos;
    {
        fb::Transacao t(conexao, fb::OpcoesTransacao::leitura());
        fb::Comando q(t, SqlSemFlag);
        q.executar();
        while (q.proximo())
            codigos << q.campo(0).texto();
        t.commit();
    }
    const int total = int(codigos.size());
    // Held by pointer because both are replaced after each batch. The command works on the
    // transaction, so it is released before the commit and made anew on the next one.
    auto t = std::make_unique<fb::Transacao>(conexao);
    auto u = std::make_unique<fb::Comando>(*t, SqlPreencher);
    for (int n = 1; n <= total; ++n) {
        if (avisos.progresso)
            avisos.progresso(n, total);
        u->definir(QStringLiteral("COD"), codigos[n - 1]);
        u->executar();
        // With 120 codes the commits come at 50, 100 and, after the loop, 120. With 100 codes the
        // last commit has no rows left and aposCommit hears 100 twice; with none it hears 0 once.
        if (n % RegistrosPorCommit == 0) {
            // Short transactions: what is done stays done, and nothing holds the database back.
            u.reset();
            t->commit();
            if (avisos.aposCommit)
                avisos.aposCommit(n);
            t = std::make_unique<fb::Transacao>(conexao);
            u = std::make_unique<fb::Comando>(*t, SqlPreencher);
        }
    }
    u.reset();
    t->commit();
    if (avisos.aposCommit)
        avisos.aposCommit(total);
    return total;
}

std::vector<ContagemNegativados> lerContagemNegativados(fb::Conexao &conexao)
{
    std::vector<ContagemNegativados> linhas;
    fb::Transacao t(conexao, fb::OpcoesTransacao::leitura());
    // The grouping gives a row only to customers with at least one matching instalment, so
    // quantidade starts at 1 here.
    fb::Comando q(t, SqlContagem);
    q.executar();
    while (q.proximo())
        linhas.push_back({int(q.campo(0).inteiro()), q.campo(1).texto()});
    t.commit();
    return linhas;
}

int gravarContagemNegativados(fb::Conexao &conexao, const std::vector<ContagemNegativados> &contagens)
{
    int gravados = 0;
    fb::Transacao t(conexao);
    fb::Comando u(t, SqlDocneg);
    for (const ContagemNegativados &c : contagens) {
        u.definir(QStringLiteral("DOCNEG"), c.quantidade).definir(QStringLiteral("COD"), c.cliente);
        u.executar();
        gravados += u.linhasAfetadas();
    }
    t.commit();
    return gravados;
}
