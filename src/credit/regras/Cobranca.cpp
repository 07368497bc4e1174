/*
 * Keeps the collection list TBCOBRANCA and marks instalments of TBCREDIARIO as negative-listed.
 * Each writer opens its own transaction and commits before returning; negativar rolls back when it
 * changed nothing. Its result goes to mensagemNegativar, where empty text means success.
 */
#include "credit/regras/Cobranca.h"

#include "shell/regras/Codigos.h"

#include <QSet>

void esvaziarListaCobranca(fb::Conexao &conexao)
{
    fb::Transacao t(conexao);
    t.executar(QStringLiteral("delete  from TBCOBRANCA where cod is not null"));
    t.commit();
}

// Blank codes and repeats are skipped: {"1", " 1 ", ""} adds at most one row. An error on the way
// leaves before the commit.
int adicionarACobranca(fb::Conexao &conexao, const QStringList &clientes)
{
    fb::Transacao t(conexao);
    fb::Comando existe(t, QStringLiteral("SELECT 1 FROM TBCOBRANCA WHERE CLIENTE = :CLI"));
    fb::Comando inserir(t, QStringLiteral("INSERT INTO TBCOBRANCA (COD, CLIENTE) VALUES (:COD, :CLI)"));
    QSet<QString> vistos;
    int n = 0;
    for (const QString &c : clientes) {
        const QString cli = c.trimmed();
        if (cli.isEmpty() || vistos.contains(cli))
            continue;
        vistos.insert(cli);
        existe.definir(QStringLiteral("CLI"), cli);
        const bool jaEsta = existe.executarUmaLinha();
        // The same command is run again for the next customer, so its cursor is closed first.
        existe.fecharCursor();
        if (jaEsta)
            continue;
        // The number is drawn only after both checks, so a skipped customer uses none.
        inserir.definir(QStringLiteral("COD"), gerarCodigo(conexao, QStringLiteral("COBRANCA"), 8));
        inserir.definir(QStringLiteral("CLI"), cli);
        inserir.executar();
        ++n;
    }
    t.commit();
    return n;
}

QString mensagemNegativar(ResultadoNegativar r)
{
    switch (r) {
    case ResultadoNegativar::Negativada: return {};
    case ResultadoNegativar::JaNegativada: return QStringLiteral("Esta conta já está negativada");
    case ResultadoNegativar::NaoEmAberto: return QStringLiteral("Esta parcela não está mais em aberto");
    }
    return {};
}

// The conditions sit in the UPDATE itself, so testing and marking are one step. With no row
// changed, the SELECT finds the reason: "S" means already listed, even if also paid; anything
// else, an unknown code included, counts as not open.
ResultadoNegativar negativar(fb::Conexao &conexao, const QString &cd)
{
    fb::Transacao t(conexao);
    fb::Comando u(t, QStringLiteral("UPDATE TBCREDIARIO SET NEGATIVADO = 'S' "
                                    "WHERE COD = :CD AND PAGO = 'N' AND COALESCE(NEGATIVADO, 'N') <> 'S'"));
    u.definir(QStringLiteral("CD"), cd);
    u.executar();
    if (u.linhasAfetadas() == 1) {
        t.commit();
        return ResultadoNegativar::Negativada;
    }
    fb::Comando c(t, QStringLiteral("SELECT NEGATIVADO FROM TBCREDIARIO WHERE COD = :CD"));
    c.definir(QStringLiteral("CD"), cd);
    const bool listada = c.executarUmaLinha() && c.campo(0).texto() == QLatin1String("S");
    c.fecharCursor();
    t.rollback();
    return listada ? ResultadoNegativar::JaNegativada : ResultadoNegativar::NaoEmAberto;
}
