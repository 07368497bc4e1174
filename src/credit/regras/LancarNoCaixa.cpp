/*
 * Writes a cash-box row inside a transaction the caller owns, so the entry stands or falls with
 * the receipt or reversal that caused it. The workstation's configured cash box is looked up
 * first, and that same lookup also serves the check made ahead of a receipt. Nothing here commits
 * the inserted row.
 */
#include "credit/regras/LancarNoCaixa.h"

#include "platform/Ambiente.h"
#include "shell/regras/Codigos.h"
#include "shell/regras/Rotinas.h"

namespace {

const QString SqlOpcaoCaixa = QStringLiteral("SELECT CAIXA FROM TBOPCOES WHERE CAIXA = :CAIXA");

// USER is a reserved word in Firebird, so the column name needs its quotes; the parameter is
// called USUARIO instead.
const QString SqlInserirCaixa = QStringLiteral(
    "INSERT INTO TBCAIXA (COD, CAIXA, DESCRICAO, DATA, HORA, TIPO, \"USER\", CONTA, VALOR, VENDA, CODVENDA) "
    "VALUES (:COD, :CAIXA, :DESCRICAO, :DATA, :HORA, :TIPO, :USUARIO, :CONTA, :VALOR, :VENDA, :CODVENDA)");

} // namespace

QString caixaDaEstacao(fb::Transacao &transacao, const QString &caixaConfig)
{
    fb::Comando c(transacao, SqlOpcaoCaixa);
    c.definir(QStringLiteral("CAIXA"), caixaConfig.trimmed());
    return c.executarUmaLinha() ? c.campo(0).texto().trimmed() : QString();
}

std::optional<QString> LancarNoCaixa(fb::Transacao &transacao, const LancamentoCaixa &l, ConferirCaixa conferir,
                                     const QString &caixaConfig, const QString &usuario)
{
    // The check comes before a number is drawn, so a refused entry uses none. With
    // ConferirCaixa::Nao the code goes into the row as found, even empty.
    const QString caixa = caixaDaEstacao(transacao, caixaConfig);
    if (conferir == ConferirCaixa::Sim && caixa.size() < 3)
        return std::nullopt;

    const QString cod = l.cod ? *l.cod : gerarCodigo(transacao.conexao(), QStringLiteral("CAIXA"), 8);
    // One clock reading feeds both DATA and HORA, so an entry made around midnight cannot pair one
    // day's date with the other day's time.
    const QDateTime agora = Ambiente::agora();
    fb::Comando c(transacao, SqlInserirCaixa);
    c.definir(QStringLiteral("COD"), cod);
    c.definir(QStringLiteral("CAIXA"), caixa);
    c.definir(QStringLiteral("DESCRICAO"), l.descricao.left(40));
    c.definir(QStringLiteral("DATA"), agora.date());
    c.definir(QStringLiteral("HORA"), agora.time());
    c.definir(QStringLiteral("TIPO"), l.tipo.left(15));
    // The supervisor's approval may have put a name here: the column keeps its first 8 letters.
    c.definir(QStringLiteral("USUARIO"), usuario.left(8));
    c.definir(QStringLiteral("CONTA"), l.conta.left(10));
    c.definir(QStringLiteral("VALOR"), l.valor);
    c.definir(QStringLiteral("VENDA"), l.venda.left(1));
    c.definir(QStringLiteral("CODVENDA"), l.codVenda);
    c.executar();
    return cod;
}

bool caixaDaEstacaoValido(fb::Conexao &conexao, const QString &caixaConfig)
{
    fb::Transacao t(conexao, fb::OpcoesTransacao::leitura());
    const bool valido = caixaDaEstacao(t, caixaConfig).size() >= 3;
    t.commit();
    return valido;
}

Aviso avisoCaixaInvalido()
{
    return {QStringLiteral("Erro ao lancar no caixa"), QStringLiteral("o recebimento será cancelado")};
}
