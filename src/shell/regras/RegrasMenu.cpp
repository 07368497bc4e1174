/*
 * Picks window class names from the options and runs the small database actions behind menu
 * entries, each in its own transaction.
 */
#include "shell/regras/RegrasMenu.h"

// modoPAF wins: usarCadProdAnt counts only when modoPAF is false.
QString janelaCadProdutos(bool modoPAF, bool usarCadProdAnt)
{
    return modoPAF || !usarCadProdAnt ? QStringLiteral("TfrmCadProdutos") : QStringLiteral("TfrmCadProds");
}

QString janelaReceber(const QString &tipoCrediario)
{
    // The comparison is exact, so another letter case leads to TfrmConsultaCrediario.
    return tipoCrediario == QLatin1String("CONTA CORRENTE") ? QStringLiteral("TfrmExtratoCC")
                                                             : QStringLiteral("TfrmConsultaCrediario");
}

QString lerTipoCrediario(fb::Conexao &conexao, const QString &caixa)
{
    fb::Transacao t(conexao, fb::OpcoesTransacao::leitura());
    fb::Comando c(t, QStringLiteral("SELECT TIPOCREDIARIO FROM TBOPCOES WHERE CAIXA = :CAIXA"));
    c.definir(QStringLiteral("CAIXA"), caixa);
    QString tipo;
    if (c.executarUmaLinha())
        tipo = c.campo(0).texto();
    c.fecharCursor();
    t.commit();
    return tipo;
}

void executarCarga(fb::Conexao &conexao)
{
    fb::Transacao t(conexao);
    fb::Comando c(t, QStringLiteral("EXECUTE PROCEDURE PC_PRODCARGA(:CAIXA)"));
    c.definir(QStringLiteral("CAIXA"), kCaixaCarga);
    c.executar();
    t.commit();
}

void alternarEntradasEstoque(fb::Conexao &conexao, bool ativar)
{
    // A trigger's state belongs to the database, not to this connection, so once committed the
    // change holds for every workstation.
    fb::Transacao tsEstoque(conexao);
    tsEstoque.executar(ativar ? QStringLiteral("ALTER TRIGGER TG_ESTOQUE_ENTRADA ACTIVE")
                              : QStringLiteral("ALTER TRIGGER TG_ESTOQUE_ENTRADA INACTIVE"));
    tsEstoque.commit();
}
