/*
 * Describes the received-cheque table for the register and handles the cheques still in hand,
 * which are the rows with DESCONTADO 'N'. A list needs both sqlListaCheques and parametrosCheques,
 * called with the same ListaCheques value. Cashing a cheque flips that flag, which takes the row
 * out of the lists and the totals alike.
 */
#include "finance/regras/ChequesRecebidos.h"

#include "finance/regras/LerValor.h"

TabelaCadastro tabelaChequesRecebidos()
{
    TabelaCadastro t;
    t.tabela = QStringLiteral("TBCHEQUESR");
    t.chave = QStringLiteral("COD");
    t.contador = QStringLiteral("CADCHEQUES");
    t.colunas = QStringList{QStringLiteral("DATA"),    QStringLiteral("CLIENTE"), QStringLiteral("BOMPARA"),
                            QStringLiteral("BANCO"),   QStringLiteral("AGENCIA"), QStringLiteral("CONTA"),
                            QStringLiteral("CHEQUE"),  QStringLiteral("CONTROLE"), QStringLiteral("VALOR")};
    // DESCONTADO is kept apart from the editable columns above; descontarCheque is what moves it
    // to 'S'.
    t.colunasNovas = QStringList{QStringLiteral("DESCONTADO")};
    t.ordem = QStringLiteral("COD");
    return t;
}

QString sqlListaCheques(ListaCheques lista)
{
    // The left join keeps a cheque whose customer no longer exists, with a null NOME. The WHERE is
    // already open here, so the conditions added below can start with AND.
    QString sql = QStringLiteral(
        "SELECT C.COD, C.CLIENTE, L.NOME, C.CONTROLE, C.BANCO, C.AGENCIA, C.CONTA, C.CHEQUE, C.BOMPARA, C.VALOR "
        "FROM TBCHEQUESR C LEFT JOIN TBCLIENTES L ON L.COD = C.CLIENTE WHERE C.DESCONTADO = 'N'");
    if (lista == ListaCheques::Vencidos)
        sql += QStringLiteral(" AND C.BOMPARA <= :DT");
    else if (lista == ListaCheques::Periodo)
        sql += QStringLiteral(" AND C.BOMPARA BETWEEN :DT AND :DF");
    return sql + QStringLiteral("\nORDER BY C.BOMPARA");
}

QVariantHash parametrosCheques(ListaCheques lista, const QDate &hoje, const QDate &inicio, const QDate &fim)
{
    QVariantHash p;
    if (lista == ListaCheques::Vencidos)
        p.insert(QStringLiteral("DT"), hoje);
    else if (lista == ListaCheques::Periodo) {
        p.insert(QStringLiteral("DT"), inicio);
        p.insert(QStringLiteral("DF"), fim);
    }
    return p;
}

TotaisCheques totaisCheques(fb::Conexao &conexao, const QDate &hoje)
{
    // SUM over no cheques returns a row with NULL, so both a missing row and a null value become
    // an empty total.
    auto soma = [&](const QString &sql, const QVariantHash &p) {
        const auto v = lerValor(conexao, sql, p);
        return v && !v->isNull() ? std::optional<Decimal>(v->value<Decimal>()) : std::nullopt;
    };
    TotaisCheques r;
    r.geral = soma(QStringLiteral("SELECT SUM(VALOR) FROM TBCHEQUESR WHERE DESCONTADO = 'N'"), {});
    r.vencidos = soma(QStringLiteral("SELECT SUM(VALOR) FROM TBCHEQUESR WHERE DESCONTADO = 'N' AND BOMPARA <= :DATA"),
                      {{QStringLiteral("DATA"), hoje}});
    return r;
}

bool descontarCheque(fb::Conexao &conexao, const QString &cod)
{
    fb::Transacao t(conexao);
    // The test on DESCONTADO inside the UPDATE makes check and change one step. A second call for
    // the same cheque matches no row, so the count is 0 and the result false.
    fb::Comando c(t, QStringLiteral("UPDATE TBCHEQUESR SET DESCONTADO = 'S' WHERE COD = :COD AND DESCONTADO = 'N'"));
    c.definir(QStringLiteral("COD"), cod);
    c.executar();
    const bool feito = c.linhasAfetadas() == 1;
    t.commit();
    return feito;
}

std::optional<QString> primeiroChequeDoCliente(fb::Conexao &conexao, const QString &cliente)
{
    const auto cod = lerValor(conexao, QStringLiteral("SELECT FIRST 1 COD FROM TBCHEQUESR WHERE CLIENTE = :CLIENTE ORDER BY COD"),
                              {{QStringLiteral("CLIENTE"), cliente}});
    return cod ? std::optional<QString>(cod->toString().trimmed()) : std::nullopt;
}
