#include "support/BancoTeste.h"
#include "support/Consultas.h"

#include <QDate>
#include <QTime>

#include <ibase.h> // the server's PLAN text, asked through the client API

// The movements of TBESTOQUESDET are the truth: the database balances each one from the item's
// previous movement and keeps the product's stock columns current.
class EstoquesDet : public BancoTeste {
protected:
    void lancar(fb::Conexao &c, fb::Transacao &t, const QString &produto, const char *entrada, const char *saida)
    {
        fb::Comando ins(t, QStringLiteral(
            "INSERT INTO TBESTOQUESDET (LOJA, PRODUTO, MOVIMENTO, DATA, HORA, ENTRADA, SAIDA, SALDOANTES, SALDO, HISTORICO, MD5) "
            "VALUES ('00000000', :P, '00000000', :D, :H, :E, :S, 999, 999, 'LANCAMENTO MANUAL', 0)"));
        ins.definir(QStringLiteral("P"), produto)
            .definir(QStringLiteral("D"), QDate(2026, 12, 12))
            .definir(QStringLiteral("H"), QTime(10, 0))
            .definir(QStringLiteral("E"), *Decimal::deTexto(QString::fromLatin1(entrada)))
            .definir(QStringLiteral("S"), *Decimal::deTexto(QString::fromLatin1(saida)));
        ins.executar();
    }
    void lancar(const QString &produto, const char *entrada, const char *saida)
    {
        fb::Transacao t(*db);
        lancar(*db, t, produto, entrada, saida);
        t.commit();
    }
    QString linha(const QString &sql) { return linhaDaConsulta(*db, sql); }
};

TEST_F(EstoquesDet, CadaMovimentoPartedoAnterior)
{
    executar(QStringLiteral("INSERT INTO TBPRODUTOS (COD, DESCRICAO, RELACAO) VALUES ('00000001', 'CAIXA DE LEITE', 12)"));
    executar(QStringLiteral("INSERT INTO TBPRODUTOS (COD, DESCRICAO, RELACAO) VALUES ('00000002', 'SEM RELACAO', 0)"));
    lancar(QStringLiteral("00000001"), "24", "0");
    lancar(QStringLiteral("00000002"), "5", "0");
    lancar(QStringLiteral("00000001"), "0", "6.5");
    lancar(QStringLiteral("00000001"), "1.25", "0");
    lancar(QStringLiteral("00000002"), "0", "7");

    struct Esperado {
        const char *produto, *antes, *saldo, *estoque;
    };
    const Esperado esperados[] = {
        {"00000001", "0.000", "24.000", "24.00"},  {"00000002", "0.000", "5.000", "5.00"},
        {"00000001", "24.000", "17.500", "17.50"}, {"00000001", "17.500", "18.750", "18.75"},
        {"00000002", "5.000", "-2.000", "-2.00"},
    };
    fb::Transacao t(*db, fb::OpcoesTransacao::leitura());
    fb::Comando c(t, QStringLiteral("SELECT PRODUTO, SALDOANTES, SALDO, ESTOQUE FROM TBESTOQUESDET ORDER BY ID"));
    c.executar();
    for (const Esperado &e : esperados) {
        ASSERT_TRUE(c.proximo());
        EXPECT_EQ(c.campo(0).texto(), QString::fromLatin1(e.produto));
        EXPECT_EQ(c.campo(1).decimal(), *Decimal::deTexto(QString::fromLatin1(e.antes))) << e.produto;
        EXPECT_EQ(c.campo(2).decimal(), *Decimal::deTexto(QString::fromLatin1(e.saldo))) << e.produto;
        EXPECT_EQ(c.campo(3).decimal(), *Decimal::deTexto(QString::fromLatin1(e.estoque))) << e.produto;
    }
    EXPECT_FALSE(c.proximo());
    t.commit();

    // The product's columns follow the newest balance; RELACAO 0 counts as 1.
    EXPECT_EQ(linha(QStringLiteral("SELECT ESTUSO, ESTOQUE FROM TBPRODUTOS WHERE COD = '00000001'")),
              QStringLiteral("18.750|1.563"));
    EXPECT_EQ(linha(QStringLiteral("SELECT ESTUSO, ESTOQUE FROM TBPRODUTOS WHERE COD = '00000002'")),
              QStringLiteral("-2.000|-2.000"));
    // An item of a size/colour grid has no product row and is balanced all the same.
    lancar(QStringLiteral("G0000001"), "3", "0");
    lancar(QStringLiteral("G0000001"), "2", "0");
    EXPECT_EQ(linha(QStringLiteral("SELECT FIRST 1 ESTOQUE FROM TBESTOQUESDET WHERE PRODUTO = 'G0000001' ORDER BY ID DESC")),
              QStringLiteral("5.00"));
}

// Two workstations never balance from the same stock: while one posting of an item is open the
// other one fails at once (nowait) and posts nothing; posted again after the commit it starts
// from the first one's balance. Other items are not held up.
TEST_F(EstoquesDet, DuasEstacoesNuncaPartemDoMesmoSaldo)
{
    executar(QStringLiteral("INSERT INTO TBPRODUTOS (COD, DESCRICAO, RELACAO) VALUES ('00000001', 'ARROZ', 1)"));
    lancar(QStringLiteral("00000001"), "10", "0");
    auto outra = novaConexao();

    fb::Transacao t1(*db);
    lancar(*db, t1, QStringLiteral("00000001"), "0", "4");
    {
        fb::Transacao t2(*outra);
        EXPECT_THROW(lancar(*outra, t2, QStringLiteral("00000001"), "0", "3"), fb::ErroBloqueio);
        lancar(*outra, t2, QStringLiteral("00000099"), "1", "0"); // another item goes through
        t2.commit();
    }
    t1.commit();
    {
        fb::Transacao t2(*outra);
        lancar(*outra, t2, QStringLiteral("00000001"), "0", "3");
        t2.commit();
    }
    EXPECT_EQ(linha(QStringLiteral("SELECT FIRST 1 SALDOANTES || '|' || SALDO FROM TBESTOQUESDET "
                                   "WHERE PRODUTO = '00000001' ORDER BY ID DESC")),
              QStringLiteral("6.000|3.000"));
    EXPECT_EQ(linha(QStringLiteral("SELECT COUNT(*) FROM TBESTOQUESDET WHERE PRODUTO = '00000001'")), QStringLiteral("3"));
    EXPECT_EQ(linha(QStringLiteral("SELECT ESTUSO FROM TBPRODUTOS WHERE COD = '00000001'")), QStringLiteral("3.000"));
}

// A posting rolled back leaves neither a movement nor a changed product.
TEST_F(EstoquesDet, DesfeitoNaoDeixaRastro)
{
    executar(QStringLiteral("INSERT INTO TBPRODUTOS (COD, DESCRICAO) VALUES ('00000001', 'FEIJAO')"));
    lancar(QStringLiteral("00000001"), "8", "0");
    {
        fb::Transacao t(*db);
        lancar(*db, t, QStringLiteral("00000001"), "0", "8");
        t.rollback();
    }
    lancar(QStringLiteral("00000001"), "0", "1");
    EXPECT_EQ(linha(QStringLiteral("SELECT FIRST 1 SALDOANTES || '|' || SALDO FROM TBESTOQUESDET "
                                   "WHERE PRODUTO = '00000001' ORDER BY ID DESC")),
              QStringLiteral("8.000|7.000"));
    EXPECT_EQ(linha(QStringLiteral("SELECT ESTUSO, ESTOQUE FROM TBPRODUTOS WHERE COD = '00000001'")),
              QStringLiteral("7.000|7.000"));
}

namespace {

// The access path the server picks for a statement (its PLAN text).
QString plano(fb::Conexao &c, const QString &sql)
{
    fb::Transacao t(c, fb::OpcoesTransacao::leitura());
    ISC_STATUS_ARRAY st;
    isc_stmt_handle h = 0;
    isc_dsql_allocate_statement(st, c.handle(), &h);
    const QByteArray u = sql.toUtf8();
    QString r = QStringLiteral("(recusado)");
    if (!isc_dsql_prepare(st, t.handle(), &h, 0, u.constData(), SQL_DIALECT_V6, nullptr)) {
        const char pedido[] = {isc_info_sql_get_plan};
        char resposta[2048] = {};
        if (!isc_dsql_sql_info(st, &h, sizeof pedido, pedido, sizeof resposta, resposta)
            && resposta[0] == isc_info_sql_get_plan)
            r = QString::fromUtf8(resposta + 3, int(isc_vax_integer(resposta + 1, 2))).simplified();
    }
    isc_dsql_free_statement(st, &h, DSQL_drop);
    return r;
}

} // namespace

// Every read of a product's movements walks one of its indexes: the current stock and the stock
// at a date in index order with no sort, the other look-ups by the product, never the whole table.
TEST_F(EstoquesDet, LeiturasPorProdutoUsamIndice)
{
    const struct {
        const char *sql, *caminho;
    } casos[] = {
        {"SELECT FIRST 1 E.ESTOQUE FROM TBESTOQUESDET E WHERE E.PRODUTO = ? ORDER BY E.PRODUTO DESC, E.ID DESC",
         "ORDER IX_TBESTOQUESDET_PRODUTO_D"},
        {"SELECT FIRST 1 ESTOQUE FROM TBESTOQUESDET E WHERE E.PRODUTO = ? ORDER BY E.ID DESC",
         "ORDER IX_TBESTOQUESDET_PRODUTO_D"},
        {"SELECT FIRST 1 E.ESTOQUE FROM TBESTOQUESDET E WHERE E.PRODUTO = ? AND E.DATA <= ? "
         "ORDER BY E.PRODUTO DESC, E.DATA DESC, E.ID DESC",
         "ORDER IX_TBESTOQUESDET_PRODUTO_DATA"},
        {"SELECT P.COD FROM TBPRODUTOS P WHERE EXISTS (SELECT 1 FROM TBESTOQUESDET E WHERE E.PRODUTO = P.COD)",
         "(E INDEX (IX_TBESTOQUESDET_PRODUTO"},
        {"SELECT COUNT(*) FROM TBESTOQUESDET E WHERE E.PRODUTO = ?", "(E INDEX (IX_TBESTOQUESDET_PRODUTO"},
        {"SELECT E.ID FROM TBESTOQUESDET E WHERE E.PRODUTO = ? ORDER BY E.ID", "INDEX (IX_TBESTOQUESDET_PRODUTO"},
        {"select * from tbEstoquesDet where produto = ? and data between ? and ? "
         "plan sort (tbEstoquesDet index (IX_TBESTOQUESDET_PRODUTO_DATA)) order by id",
         "INDEX (IX_TBESTOQUESDET_PRODUTO_DATA)"},
    };
    for (const auto &c : casos) {
        const QString p = plano(*db, QString::fromLatin1(c.sql));
        EXPECT_TRUE(p.contains(QLatin1String(c.caminho))) << c.sql << "\n" << qPrintable(p);
        EXPECT_FALSE(p.contains(QStringLiteral("E NATURAL")) || p.contains(QStringLiteral("TBESTOQUESDET NATURAL")))
            << c.sql << "\n" << qPrintable(p);
    }
}
