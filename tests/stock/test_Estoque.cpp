#include "ApoioEstoque.h"
#include "support/BancoTeste.h"

#include "masterdata/untEtiquetas.h"
#include "masterdata/untPesForn.h"
#include "platform/Ambiente.h"
#include "shell/untRotinas.h"
#include "stock/regras/Estoque.h"
#include "stock/EtiquetasEstoque.h"
#include "stock/untCadEstoque.h"
#include "stock/untConsEntradas.h"
#include "stock/untEstoqueManual.h"
#include "stock/untMovEstoque.h"

#include <QTest>

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include <tuple>
#include <utility>

namespace {

Decimal d(const char *t) { return *Decimal::deTexto(QString::fromLatin1(t)); }

class EstoqueTeste : public BancoTeste {
protected:
    void SetUp() override
    {
        BancoTeste::SetUp();
        Ambiente::definirAgora(QDateTime(QDate(2026, 3, 15), QTime(10, 0)));
        executar("INSERT INTO TBPRODUTOS (COD, DESCRICAO, BARRAS, REFERENCIA, PRECO, CUSTO, RELACAO) VALUES "
                 "('00000001', 'ARROZ 5KG', '7891000000011', 'ARZ5', 10, 6, 1)");
        executar("INSERT INTO TBPRODUTOS (COD, DESCRICAO, BARRAS, PRECO, CUSTO, RELACAO) VALUES "
                 "('00000002', 'FEIJAO', '7891000000028', 4.5, 3, 12)");
        executar("INSERT INTO TBPRODUTOS (COD, DESCRICAO, PRECO, CUSTO, RELACAO) VALUES "
                 "('00000003', 'SEM BARRAS', 2, 1, 1)");
    }
    void TearDown() override
    {
        Ambiente::definirAgora({});
        BancoTeste::TearDown();
    }

    void mover(const char *produto, const char *entrada, const char *saida = "0")
    {
        executar(QStringLiteral("INSERT INTO TBESTOQUESDET (LOJA, PRODUTO, MOVIMENTO, DATA, ENTRADA, SAIDA, HISTORICO) "
                                "VALUES ('00000000', '%1', '00000000', '2026-03-01', %2, %3, 'X')")
                     .arg(QLatin1String(produto), QLatin1String(entrada), QLatin1String(saida)));
    }
    QString atual(const char *produto)
    {
        const auto e = Estoque::estoqueAtual(*db, QString::fromLatin1(produto));
        return e ? e->texto(2) : QStringLiteral("nenhum");
    }
    QStringList movimentos() { return linhasDaConsulta(*db, "SELECT ID, PRODUTO, ENTRADA, SAIDA, SALDOANTES, SALDO, "
                                                            "ESTOQUE, HISTORICO FROM TBESTOQUESDET ORDER BY ID"); }

    // A stock entry of items (product, quantity) posted through PC_LANCA_ENTRADA_ESTOQUE.
    void entrada(const QString &cod, const char *valor, const QList<std::pair<const char *, const char *>> &itens,
                 bool lancar = true)
    {
        executar(QStringLiteral("INSERT INTO TBENTRADAS (COD, DATA, DOCUMENTO, FORNECEDOR, VALOR, VALORLIQUIDO) VALUES "
                                "('%1', '2026-03-10', '123', '00000005', %2, %2)")
                     .arg(cod, QLatin1String(valor)));
        for (const auto &[p, q] : itens)
            executar(QStringLiteral("INSERT INTO TBENTRADASDET (COD, ENTRADA, PRODUTO, QUANT, VALOR, TOTAL) VALUES "
                                    "('000000', '%1', '%2', %3, 1, %3)")
                         .arg(cod, QLatin1String(p), QLatin1String(q)));
        if (lancar)
            executar(QStringLiteral("EXECUTE PROCEDURE PC_LANCA_ENTRADA_ESTOQUE('%1')").arg(cod));
    }
};

} // namespace

TEST_F(EstoqueTeste, ManualPostingChecksAndHistory)
{
    struct Caso {
        const char *entrada, *saida, *mensagem;
        bool nada;
    } casos[] = {
        {"0", "0", "", true},
        {"-1", "0", "Esses valores devem ser maior que zero", false},
        {"0", "-1", "Esses valores devem ser maior que zero", false},
        {"2", "3", "Informe apenas a entrada OU a saída do estoque", false},
        {"5", "0", "", false},
    };
    for (const Caso &c : casos) {
        bool nada = false;
        EXPECT_EQ(Estoque::criticarLancamento(d(c.entrada), d(c.saida), nada), QString::fromUtf8(c.mensagem))
            << c.entrada << "/" << c.saida;
        EXPECT_EQ(nada, c.nada) << c.entrada << "/" << c.saida;
    }
    EXPECT_EQ(Estoque::historicoManual(""), "LANCAMENTO MANUAL");
    EXPECT_EQ(Estoque::historicoManual("   "), "LANCAMENTO MANUAL");
    const QString h = Estoque::historicoManual("12345678901234567890");
    EXPECT_EQ(h, "LANCAMENTO MANUAL - 12345678901234567890");
    EXPECT_EQ(h.size(), 40);
    EXPECT_EQ(Estoque::modoDoPadrao(1), Estoque::ModoBusca::Descricao);
    EXPECT_EQ(Estoque::modoDoPadrao(3), Estoque::ModoBusca::Codigo);
    EXPECT_EQ(Estoque::modoDoPadrao(4), Estoque::ModoBusca::Referencia);
    EXPECT_EQ(Estoque::modoDoPadrao(9), Estoque::ModoBusca::Barras);
    EXPECT_EQ(Estoque::modoDoPadrao(std::nullopt), Estoque::ModoBusca::Barras);

    // No movements: no current stock, counted as 0; +5 gives 5.
    EXPECT_EQ(atual("00000001"), "nenhum");
    Estoque::lancarManual(*db, "00000001", d("5"), d("0"), h);
    EXPECT_EQ(atual("00000001"), "5.00");
    EXPECT_EQ(valor("SELECT HISTORICO FROM TBESTOQUESDET"), h);
}

// A looks the product up at 10; B (a till) takes 3 out; A's +5 chains from 7, not from 10.
TEST_F(EstoqueTeste, ManualPostingNeverOverwritesAnotherWorkstationsMovement)
{
    mover("00000001", "10");
    const auto visto = Estoque::localizar(*db, Estoque::ModoBusca::Barras, "7891000000011");
    ASSERT_TRUE(visto);
    EXPECT_EQ(*visto->estoqueAtual, d("10"));
    auto b = novaConexao();
    Estoque::lancarManual(*b, "00000001", d("0"), d("3"), "VENDA");
    Estoque::lancarManual(*db, "00000001", d("5"), d("0"), "LANCAMENTO MANUAL");
    EXPECT_EQ(valor("SELECT SALDOANTES || '>' || SALDO FROM TBESTOQUESDET WHERE HISTORICO = 'LANCAMENTO MANUAL'"),
              "7.000>12.000");
    EXPECT_EQ(atual("00000001"), "12.00");
    EXPECT_EQ(valor("SELECT ESTUSO FROM TBPRODUTOS WHERE COD = '00000001'"), "12.000");

    // While B's posting is open, A's is refused at once and writes nothing.
    fb::Transacao tb(*b);
    fb::Comando(tb, "INSERT INTO TBESTOQUESDET (LOJA, PRODUTO, MOVIMENTO, ENTRADA, SAIDA, HISTORICO) VALUES "
                    "('00000000', '00000001', '00000000', 0, 1, 'B')")
        .executar();
    EXPECT_THROW(Estoque::lancarManual(*db, "00000001", d("1"), d("0"), "A"), fb::ErroBloqueio);
    tb.commit();
    EXPECT_EQ(atual("00000001"), "11.00");
}

TEST_F(EstoqueTeste, ThousandMovementsOfAThirdKeepExactBalances)
{
    {
        fb::Transacao t(*db);
        fb::Comando c(t, "INSERT INTO TBESTOQUESDET (LOJA, PRODUTO, MOVIMENTO, ENTRADA, SAIDA, HISTORICO) VALUES "
                         "('00000000', '00000001', '00000000', 0.333, 0, 'X')");
        for (int i = 0; i < 1000; ++i)
            c.executar();
        t.commit();
    }
    EXPECT_EQ(valor("SELECT FIRST 1 SALDO FROM TBESTOQUESDET ORDER BY ID DESC"), "333.000");
    EXPECT_EQ(atual("00000001"), "333.00");
}

TEST_F(EstoqueTeste, InitialPostingWritesChangedColumnsAndOneMovement)
{
    // RELACAO 12: 12 units are one purchase unit; a later exit of 6 leaves half.
    auto p = Estoque::lerProdutoInicial(*db, "2");
    ASSERT_TRUE(p);
    EXPECT_EQ(p->nova.value("UND").toString(), "UN");
    EXPECT_EQ(p->nova.value("UNIDADE").toString(), "UNIDADE");
    // B changes the cost meanwhile: the posting keeps it.
    executar("UPDATE TBPRODUTOS SET CUSTO = 3.5 WHERE COD = '00000002'");
    p->nova.insert("ESTUSO", QVariant::fromValue(d("12")));
    Estoque::gravarInicial(*db, *p);
    EXPECT_EQ(linhaDaConsulta(*db, "SELECT ESTUSO, ESTOQUE, CUSTO, UNDC, UNIDADE_C FROM TBPRODUTOS WHERE COD = '00000002'"),
              "12.000|1.000|3.500|UN|UNIDADE");
    EXPECT_EQ(linhaDaConsulta(*db, "SELECT ENTRADA, SAIDA, HISTORICO, MD5 FROM TBESTOQUESDET"),
              "12.000|0.000|LANCAMENTO ESTOQUE - GRADE|0");
    Estoque::lancarManual(*db, "00000002", d("0"), d("6"), "LANCAMENTO MANUAL");
    EXPECT_EQ(linhaDaConsulta(*db, "SELECT ESTUSO, ESTOQUE FROM TBPRODUTOS WHERE COD = '00000002'"), "6.000|0.500");

    // A negative opening stock leaves by its absolute value; 0 writes no movement.
    p = Estoque::lerProdutoInicial(*db, "00000001");
    p->nova.insert("ESTUSO", QVariant::fromValue(d("-4")));
    Estoque::gravarInicial(*db, *p);
    EXPECT_EQ(valor("SELECT SAIDA FROM TBESTOQUESDET WHERE PRODUTO = '00000001'"), "4.000");
    p = Estoque::lerProdutoInicial(*db, "00000003");
    p->nova.insert("ESTUSO", QVariant::fromValue(d("0")));
    Estoque::gravarInicial(*db, *p);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM TBESTOQUESDET WHERE PRODUTO = '00000003'"), "0");
    EXPECT_EQ(valor("SELECT UND FROM TBPRODUTOS WHERE COD = '00000003'"), "UN");

    // RELACAO 0: refused with a message, nothing written.
    executar("UPDATE TBPRODUTOS SET RELACAO = 0 WHERE COD = '00000003'");
    RoteiroModal mensagens(pontoMostrarMensagem);
    mensagens.semprePadrao(mrOk);
    TfrmCadEstoque janela(*db);
    janela.edCod->setText("3");
    janela.localizar();
    ASSERT_TRUE(janela.editando());
    janela.edEstoque->setText("5");
    EXPECT_FALSE(janela.gravar());
    EXPECT_EQ(std::get<0>(mensagens.ultima()), "O estoque não foi lançado");
    EXPECT_EQ(valor("SELECT COUNT(*) FROM TBESTOQUESDET WHERE PRODUTO = '00000003'"), "0");
}

TEST_F(EstoqueTeste, HistoryAndStockValue)
{
    mover("00000001", "10");
    mover("00000001", "0", "4");
    mover("00000002", "3");
    mover("00000003", "0", "2"); // below 0: left out
    const auto h = Estoque::historico(*db, "00000001", QDate(2026, 2, 1), QDate(2026, 3, 31));
    ASSERT_EQ(h.size(), 2);
    EXPECT_EQ(h[1].saldoAntes, d("10"));
    EXPECT_EQ(h[1].saldo, d("6"));
    EXPECT_TRUE(Estoque::historico(*db, "00000001", QDate(2026, 3, 2), QDate(2026, 3, 31)).isEmpty());
    const Estoque::Inventario i = Estoque::inventario(*db);
    EXPECT_EQ(i.total, d("73.5"));  // 6 × 10 + 3 × 4.5
    EXPECT_EQ(i.totalC, d("45"));   // 6 × 6 + 3 × 3
    EXPECT_EQ(i.prods, 2);
    EXPECT_EQ(i.estoque, d("9"));
}

TEST_F(EstoqueTeste, EntryDeletionTakesItsStockBackOnce)
{
    mover("00000001", "2");
    entrada("000010", "100", {{"00000001", "3"}, {"00000002", "5"}, {"00000001", "1"}});
    EXPECT_EQ(atual("00000001"), "6.00");
    Estoque::lancarManual(*db, "00000002", d("1"), d("0"), "LANCAMENTO MANUAL");
    const QStringList antes = movimentos();

    Estoque::removerEntrada(*db, "000010");
    EXPECT_EQ(atual("00000001"), "2.00");
    EXPECT_EQ(atual("00000002"), "1.00");
    EXPECT_EQ(valor("SELECT COUNT(*) FROM TBENTRADAS"), "0");
    EXPECT_EQ(valor("SELECT COUNT(*) FROM TBENTRADASDET"), "0");
    const QStringList depois = movimentos();
    ASSERT_EQ(depois.size(), antes.size() + 3);
    EXPECT_EQ(depois.mid(0, antes.size()), antes); // earlier movements unchanged
    EXPECT_TRUE(depois.last().endsWith("|EXCLUSAO DA ENTRADA 000010"));

    // The code is free again; deleting the new entry takes back only its own movements.
    entrada("000010", "7", {{"00000001", "7"}});
    Estoque::removerEntrada(*db, "000010");
    EXPECT_EQ(atual("00000001"), "2.00");

    // Posted with the entry trigger off: no movement, nothing taken back.
    executar("ALTER TRIGGER TG_ESTOQUE_ENTRADA INACTIVE");
    entrada("000011", "5", {{"00000001", "5"}});
    executar("ALTER TRIGGER TG_ESTOQUE_ENTRADA ACTIVE");
    Estoque::removerEntrada(*db, "000011");
    EXPECT_EQ(atual("00000001"), "2.00");

    try {
        Estoque::removerEntrada(*db, "000099");
        ADD_FAILURE() << "an unknown entry was deleted";
    } catch (const fb::Erro &e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains("000099"));
    }
}

TEST_F(EstoqueTeste, EntryDeletionRefusedWhileAnotherWorkstationHoldsItChangesNothing)
{
    entrada("000010", "100", {{"00000001", "3"}, {"00000002", "5"}});
    const QStringList antes = movimentos();
    auto b = novaConexao();
    {
        // B posts product 2 and has not committed yet.
        fb::Transacao tb(*b);
        fb::Comando(tb, "INSERT INTO TBESTOQUESDET (LOJA, PRODUTO, MOVIMENTO, ENTRADA, SAIDA, HISTORICO) VALUES "
                        "('00000000', '00000002', '00000000', 0, 1, 'B')")
            .executar();
        EXPECT_THROW(Estoque::removerEntrada(*db, "000010"), fb::Erro);
        tb.rollback();
    }
    EXPECT_EQ(movimentos(), antes);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM TBENTRADASDET"), "2");
    {
        // B deletes the same entry at once: the header lock lets one through.
        fb::Transacao tb(*b);
        fb::Comando(tb, "EXECUTE PROCEDURE PC_REMOVE_ESTOQUE_NOTA('000010')").executar();
        EXPECT_THROW(Estoque::removerEntrada(*db, "000010"), fb::Erro);
        tb.commit();
    }
    EXPECT_THROW(Estoque::removerEntrada(*db, "000010"), fb::Erro);
    EXPECT_EQ(atual("00000001"), "0.00");
    EXPECT_EQ(atual("00000002"), "0.00");
}

TEST_F(EstoqueTeste, ConfirmedValues)
{
    struct Caso {
        const char *digitado;
        const char *valor; // nullptr: not valid
    } casos[] = {{"100", "100"}, {"99,99", "99.99"}, {"R$ 99.99", "99.99"}, {"1.234,56", nullptr},
                 {"", nullptr},  {"abc", nullptr},   {"1.234", "1.234"},    {",5", "0.5"}};
    for (const Caso &c : casos) {
        const auto v = Estoque::valorConfirmado(QString::fromUtf8(c.digitado));
        if (c.valor)
            EXPECT_EQ(v, d(c.valor)) << c.digitado;
        else
            EXPECT_FALSE(v) << c.digitado;
    }
}

// The entries list in date and code order, newest first, with each supplier's name (none for an
// unknown supplier), from the window's two texts and from any other text a launcher gives.
TEST_F(EstoqueTeste, EntriesListOrderAndSupplierNames)
{
    executar("INSERT INTO TBFORN (COD, NOME) VALUES ('00000005', 'DISTRIBUIDORA SOL')");
    executar("INSERT INTO TBFORN (COD, NOME) VALUES ('00000006', 'ATACADO LUA')");
    struct Linha {
        const char *cod, *data, *fornecedor, *valor;
    };
    for (const Linha &l : {Linha{"000001", "2026-03-10", "00000005", "10"}, Linha{"000002", "2026-03-12", "00000006", "20"},
                           Linha{"000003", "2026-03-10", "00000006", "30"}, Linha{"000004", "2026-03-11", "00000009", "40"},
                           Linha{"000005", "2026-04-01", "00000005", "50"}})
        executar(QStringLiteral("INSERT INTO TBENTRADAS (COD, DATA, DOCUMENTO, FORNECEDOR, VALOR) VALUES ('%1', '%2', "
                                "'D%1', '%3', %4)")
                     .arg(QLatin1String(l.cod), QLatin1String(l.data), QLatin1String(l.fornecedor), QLatin1String(l.valor)));
    const QString outro = QStringLiteral("select * from TBENTRADAS where data between :DI and :DF and valor > 0");
    struct Caso {
        QString sql, total, fornecedor;
        QStringList esperado;
        const char *soma;
    } casos[] = {
        {QString::fromLatin1(Estoque::SqlEntradasTodos), QString::fromLatin1(Estoque::SqlTotalTodos), {},
         {"000002 ATACADO LUA", "000004 ", "000003 ATACADO LUA", "000001 DISTRIBUIDORA SOL"}, "100"},
        {QString::fromLatin1(Estoque::SqlEntradasFornecedor), QString::fromLatin1(Estoque::SqlTotalFornecedor),
         QStringLiteral("00000006"), {"000002 ATACADO LUA", "000003 ATACADO LUA"}, "50"},
        {outro, QString::fromLatin1(Estoque::SqlTotalTodos), {},
         {"000002 ATACADO LUA", "000004 ", "000003 ATACADO LUA", "000001 DISTRIBUIDORA SOL"}, "100"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.sql.toStdString());
        const auto lista = Estoque::listarEntradas(*db, c.sql, c.total, QDate(2026, 3, 1), QDate(2026, 3, 31), c.fornecedor);
        QStringList obtido;
        for (const auto &e : lista.linhas)
            obtido << e.cod + u' ' + e.nomeFornecedor;
        EXPECT_EQ(obtido, c.esperado);
        EXPECT_EQ(lista.total, d(c.soma));
        ASSERT_FALSE(lista.linhas.isEmpty());
        EXPECT_EQ(lista.linhas.front().documento, QStringLiteral("D000002"));
        EXPECT_EQ(lista.linhas.front().data, QDate(2026, 3, 12));
        EXPECT_EQ(lista.linhas.front().valor, d("20"));
    }
}

// The list's total summed from its rows is the total statement's own: a supplier of many entries,
// values of three places and none, other suppliers, an empty period.
TEST_F(EstoqueTeste, EntriesListTotalIsTheTotalStatements)
{
    executar("INSERT INTO TBFORN (COD, NOME) VALUES ('00000005', 'DISTRIBUIDORA SOL')");
    {
        // A block of rows written inside the database (its variables are no parameters).
        fb::Transacao t(*db);
        t.executar("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 300) DO BEGIN "
                   "INSERT INTO TBENTRADAS (COD, DATA, DOCUMENTO, FORNECEDOR, VALOR) VALUES (LPAD(:I, 6, '0'), "
                   "DATEADD(MOD(:I, 90) DAY TO DATE '2026-01-01'), :I, IIF(MOD(:I, 4) = 0, '00000006', '00000005'), "
                   "IIF(MOD(:I, 17) = 0, NULL, :I * 1.125)); I = I + 1; END END");
        t.commit();
    }
    for (const auto &[lista, total, fornecedor] :
         {std::tuple{Estoque::SqlEntradasTodos, Estoque::SqlTotalTodos, ""},
          std::tuple{Estoque::SqlEntradasFornecedor, Estoque::SqlTotalFornecedor, "00000005"},
          std::tuple{Estoque::SqlEntradasFornecedor, Estoque::SqlTotalFornecedor, "00000009"}}) {
        for (const auto &[di, df] : {std::pair{QDate(2026, 1, 1), QDate(2026, 3, 31)}, std::pair{QDate(2026, 2, 1), QDate(2026, 2, 28)},
                                     std::pair{QDate(2025, 1, 1), QDate(2025, 12, 31)}}) {
            SCOPED_TRACE(std::string(lista) + " " + fornecedor + " " + di.toString(Qt::ISODate).toStdString());
            // A total text other than the list's own is run as it stands.
            const auto soma = Estoque::listarEntradas(*db, QString::fromLatin1(lista), QString::fromLatin1(total), di, df,
                                                      QString::fromLatin1(fornecedor));
            const auto consulta = Estoque::listarEntradas(*db, QString::fromLatin1(lista), QString::fromLatin1(total) + u' ',
                                                          di, df, QString::fromLatin1(fornecedor));
            EXPECT_EQ(soma.total, consulta.total);
            ASSERT_EQ(soma.linhas.size(), consulta.linhas.size());
            for (qsizetype i = 0; i < soma.linhas.size(); ++i)
                EXPECT_EQ(soma.linhas[i].cod, consulta.linhas[i].cod);
        }
    }
}

// The list window: all suppliers with the search button off; the deletion with its two
// confirmations; a wrong value deletes nothing.
TEST_F(EstoqueTeste, EntriesListDeletesWithBothConfirmations)
{
    executar("INSERT INTO TBFORN (COD, NOME) VALUES ('00000005', 'DISTRIBUIDORA SOL')");
    entrada("000010", "100", {{"00000001", "3"}});
    entrada("000011", "99.99", {{"00000002", "2"}});
    TfrmConsEntradas janela(*db);
    // As the launcher opens it for all suppliers.
    JanelaLancada &j = janela;
    j.definirSql("qrPadrao", j.textoSlot("SQL2", SlotSql::InsertSQL));
    j.definirSql("qrTotal", j.textoSlot("SQL2", SlotSql::ModifySQL));
    for (const char *q : {"qrPadrao", "qrTotal"}) {
        j.definirParametro(q, "DI", QDate(2026, 3, 1));
        j.definirParametro(q, "DF", QDate(2026, 3, 31));
    }
    j.abrir("qrPadrao");
    j.abrir("qrTotal");
    j.definirTexto("Edit1", "TODOS");
    j.definirData("DateEdit1", QDate(2026, 3, 1));
    j.definirData("DateEdit2", QDate(2026, 3, 31));
    ASSERT_EQ(janela.lista().linhas.size(), 2);
    EXPECT_EQ(janela.lista().total, d("199.99"));
    janela.aplicar();
    EXPECT_FALSE(janela.btFornecedor->isEnabled());
    ASSERT_EQ(janela.grade->rowCount(), 2);
    EXPECT_EQ(janela.grade->item(0, 1)->text(), "DISTRIBUIDORA SOL");
    EXPECT_EQ(janela.lbTotal->text(), "R$ 199,99");

    RoteiroModal mensagens(pontoMostrarMensagem);
    RoteiroModal valores(pontoCaixaEntrada);
    janela.grade->selectRow(0); // 000011, 99.99
    mensagens.responder(mrSim).responder(mrOk);
    valores.responder(QString("99,9"));
    EXPECT_FALSE(janela.excluir());
    EXPECT_EQ(std::get<0>(mensagens.ultima()), "O valor informado é diferente do valor da nota selecionada");
    EXPECT_EQ(std::get<1>(mensagens.ultima()), "A nota não foi excluída");
    mensagens.responder(mrSim).responder(mrOk);
    valores.responder(QString("1.234,56"));
    EXPECT_FALSE(janela.excluir());
    EXPECT_EQ(std::get<0>(mensagens.ultima()), "o valor informado não é válido");
    mensagens.responder(mrNao);
    EXPECT_FALSE(janela.excluir());
    EXPECT_EQ(std::get<4>(mensagens.ultima()), BotaoPadrao::Nao);

    mensagens.responder(mrSim).responder(mrOk);
    valores.responder(QString("99,99"));
    EXPECT_TRUE(janela.excluir());
    EXPECT_EQ(std::get<0>(mensagens.ultima()), "Entrada excluída");
    EXPECT_EQ(janela.grade->rowCount(), 1);
    EXPECT_EQ(janela.lbTotal->text(), "R$ 100,00");
    EXPECT_EQ(atual("00000002"), "0.00");

    // B is posting product 1: the deletion fails whole and says so with the server's text.
    auto b = novaConexao();
    {
        fb::Transacao tb(*b);
        fb::Comando(tb, "INSERT INTO TBESTOQUESDET (LOJA, PRODUTO, MOVIMENTO, ENTRADA, SAIDA, HISTORICO) VALUES "
                        "('00000000', '00000001', '00000000', 0, 1, 'B')")
            .executar();
        janela.grade->selectRow(0);
        mensagens.responder(mrSim).responder(mrOk);
        valores.responder(QString("100"));
        EXPECT_FALSE(janela.excluir());
        EXPECT_EQ(std::get<0>(mensagens.ultima()), "A nota não foi excluída");
        EXPECT_FALSE(std::get<2>(mensagens.ultima()).isEmpty());
        tb.rollback();
    }
    EXPECT_EQ(valor("SELECT COUNT(*) FROM TBENTRADASDET WHERE ENTRADA = '000010'"), "1");
    EXPECT_EQ(atual("00000001"), "3.00");

    // One supplier.
    janela.definirTexto("Edit1", "00000009");
    janela.aplicar();
    EXPECT_TRUE(janela.btFornecedor->isEnabled());
    EXPECT_EQ(janela.grade->rowCount(), 0);
}

TEST_F(EstoqueTeste, ManualPostingWindowPostsAndAsksFirst)
{
    mover("00000001", "10");
    RoteiroModal mensagens(pontoMostrarMensagem);
    TfrmEstoqueManual janela(*db, nullptr, "001");
    janela.mudarModo(Estoque::ModoBusca::Codigo);
    janela.novo();
    janela.edPesquisa->setText("9");
    mensagens.responder(mrOk);
    janela.buscar();
    EXPECT_EQ(std::get<0>(mensagens.ultima()), "Produto não encontrado");
    janela.edPesquisa->setText("1");
    janela.buscar();
    ASSERT_TRUE(janela.produto());
    EXPECT_EQ(janela.edAtual->text(), "10,000");
    janela.edSaida->setText("3");
    janela.recalcular();
    EXPECT_EQ(janela.edNovo->text(), "7,000");
    janela.edHistorico->setText("QUEBRA");
    mensagens.responder(mrSim);
    janela.gravar();
    EXPECT_EQ(std::get<1>(mensagens.ultima()), "Lançar Movimento no estoque?");
    EXPECT_FALSE(janela.lancando());
    EXPECT_EQ(valor("SELECT FIRST 1 HISTORICO || '|' || SALDO FROM TBESTOQUESDET ORDER BY ID DESC"),
              "LANCAMENTO MANUAL - QUEBRA|7.000");
}

// A weighed product: "Estoque atual" keeps the grams of a sale (12,5 kg less 1,235 kg is 11,265,
// not 11,27), and a weight with more places than a movement holds is refused by its field, never
// posted as 0 or 0,001.
TEST_F(EstoqueTeste, ManualPostingOfAWeighedProductKeepsItsGrams)
{
    mover("00000001", "12.5");
    mover("00000001", "0", "1.235");
    EXPECT_EQ(Estoque::estoqueAtual(*db, "00000001"), d("11.265"));

    struct Caso {
        const char *texto, *valor; // valor "" none
        bool casasDemais;
    } casos[] = {
        {"", "0", false},          {"1,235", "1.235", false}, {"1.234,5", "1234.5", false},
        {"0,0005", "", true},      {"1,2345", "", true},      {"0,00001", "", true},
        {"abc", "", false},
    };
    for (const Caso &c : casos) {
        const Estoque::QuantidadeDigitada q = Estoque::lerQuantidade(QString::fromLatin1(c.texto));
        EXPECT_EQ(q.casasDemais, c.casasDemais) << c.texto;
        EXPECT_EQ(q.valor, *c.valor ? std::optional(d(c.valor)) : std::nullopt) << c.texto;
    }

    RoteiroModal mensagens(pontoMostrarMensagem);
    TfrmEstoqueManual janela(*db, nullptr, "001");
    janela.mudarModo(Estoque::ModoBusca::Codigo);
    janela.novo();
    janela.edPesquisa->setText("1");
    janela.buscar();
    ASSERT_TRUE(janela.produto());
    EXPECT_EQ(janela.edAtual->text(), "11,265");
    const QString antes = valor("SELECT COUNT(*) FROM TBESTOQUESDET");
    for (QLineEdit *campo : {janela.edSaida, janela.edEntrada}) {
        janela.edEntrada->setText("0");
        janela.edSaida->setText("0");
        campo->setText("0,0005");
        mensagens.responder(mrOk);
        janela.gravar();
        const QString esperado = campo == janela.edSaida ? "A saída tem mais de 3 casas decimais: o estoque guarda até 3"
                                                         : "A entrada tem mais de 3 casas decimais: o estoque guarda até 3";
        EXPECT_EQ(std::get<2>(mensagens.ultima()), esperado);
        EXPECT_TRUE(janela.lancando());
    }
    EXPECT_EQ(valor("SELECT COUNT(*) FROM TBESTOQUESDET"), antes);
    janela.edEntrada->setText("0");
    janela.edSaida->setText("0,265");
    janela.recalcular();
    EXPECT_EQ(janela.edNovo->text(), "11,000");
    mensagens.responder(mrSim);
    janela.gravar();
    EXPECT_EQ(Estoque::estoqueAtual(*db, "00000001"), d("11"));
}

// Keys of the manual posting: F2 opens, Esc asks to cancel, the window stays open while posting.
TEST_F(EstoqueTeste, ManualPostingKeysAndNoClosingWhilePosting)
{
    RoteiroModal mensagens(pontoMostrarMensagem);
    TfrmEstoqueManual janela(*db, nullptr, "001");
    janela.show();
    QTest::keyClick(&janela, Qt::Key_F2);
    EXPECT_TRUE(janela.lancando());
    QTest::keyClick(&janela, Qt::Key_F5);
    EXPECT_EQ(janela.modo(), Estoque::ModoBusca::Codigo);
    EXPECT_FALSE(janela.close());
    EXPECT_TRUE(janela.isVisible());
    mensagens.responder(mrNao);
    QTest::keyClick(&janela, Qt::Key_Escape);
    EXPECT_EQ(std::get<0>(mensagens.ultima()), "Desistiu do lançamento?");
    EXPECT_TRUE(janela.lancando());
    mensagens.responder(mrSim);
    QTest::keyClick(&janela, Qt::Key_Escape);
    EXPECT_FALSE(janela.lancando());
    QTest::keyClick(&janela, Qt::Key_Escape);
    EXPECT_FALSE(janela.isVisible());
}

TEST_F(EstoqueTeste, HistorySearchesByBarcodeAndReference)
{
    mover("00000001", "4");
    RoteiroModal textos(pontoPedirTexto);
    RoteiroModal mensagens(pontoMostrarMensagem);
    TfrmMovEstoque janela(*db);
    janela.dtInicio->setText("01/02/2026");
    textos.responder("ARZ5");
    janela.pesquisarReferencia();
    EXPECT_EQ(janela.edCodigo->text(), "00000001");
    EXPECT_EQ(janela.grade->rowCount(), 1);
    textos.responder("999");
    mensagens.responder(mrOk);
    janela.pesquisarBarras();
    EXPECT_EQ(std::get<0>(textos.ultima()), "Código de Barras do Produto");
    EXPECT_EQ(std::get<0>(mensagens.ultima()), "Produto não econtrado");
}

namespace {

class EtiquetasTeste : public EstoqueTeste {
protected:
    void SetUp() override
    {
        EstoqueTeste::SetUp();
        porta = pasta.filePath("etiquetas.prn");
        opcoes.porta = porta;
        opcoes.loja = QString("Loja São João");
        ContadorEtiquetas = 0;
    }
    QByteArray enviado()
    {
        QFile f(porta);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return f.readAll();
    }
    QString porta;
    OpcoesEtiqueta opcoes;
};

} // namespace

TEST_F(EtiquetasTeste, DescriptionSplits)
{
    const QString d25(25, u'A'), d26 = d25 + u'B';
    EXPECT_EQ(etiquetas::linhas25(d25), std::pair(d25, QString()));
    EXPECT_EQ(etiquetas::linhas25(d26), std::pair(d25, QString("B")));
    const QString d19(19, u'C'), d20 = d19 + u'D';
    EXPECT_EQ(linhas19(d19), std::pair(d19, QString()));
    EXPECT_EQ(linhas19(d20), std::pair(d19, QString("D").leftJustified(19)));
}

// The small layout of the manual posting: PPLA, positions as given, the store name unaccented.
TEST_F(EtiquetasTeste, ManualPostingLabelsAndCopiesOfferedAgain)
{
    opcoes.modelo = 1;
    RoteiroModal copias(pontoCaixaEntrada);
    copias.responder(QString("2"));
    EtiquetasEstoque e;
    e.imprimirProduto(opcoes, *produtoEtiqueta(*db, "00000001"));
    const QByteArray b = enviado();
    EXPECT_TRUE(b.contains("1113000" "0185" "0005" "          Loja Sao Joao         \r")) << b.toStdString();
    EXPECT_TRUE(b.contains("1F22045" "0015" "0680" "7891000000011\r"));
    EXPECT_TRUE(b.contains("1114000" "0125" "0360" "  R$ 10,00  REF: ARZ5  \r"));
    EXPECT_TRUE(b.endsWith("Q0002\rE\r"));
    // Offered again; 0 and text refused, nothing sent.
    for (const char *t : {"0", "x", "10000"}) {
        QFile::remove(porta);
        copias.responderCom([t](const auto &c) {
            EXPECT_EQ(std::get<2>(c), "2");
            return std::optional<QString>(QString::fromLatin1(t));
        });
        RoteiroModal mensagens(pontoMostrarMensagem);
        mensagens.responder(mrOk);
        e.imprimirProduto(opcoes, *produtoEtiqueta(*db, "00000001"));
        EXPECT_EQ(std::get<0>(mensagens.ultima()), "Não é um numero válido") << t;
        EXPECT_TRUE(enviado().isEmpty());
    }
    // A port that cannot be opened is named; nothing is sent.
    opcoes.porta = QString("/sem/pasta/porta");
    copias.responder(QString("1"));
    try {
        e.imprimirProduto(opcoes, *produtoEtiqueta(*db, "00000001"));
        ADD_FAILURE() << "printed to a missing port";
    } catch (const ErroEtiqueta &erro) {
        EXPECT_TRUE(erro.mensagem().contains("/sem/pasta/porta"));
    }
    opcoes.porta = porta;
    // Layouts 4 and 5 print nothing here.
    opcoes.modelo = 4;
    e.imprimirProduto(opcoes, *produtoEtiqueta(*db, "00000001"));
    EXPECT_TRUE(enviado().isEmpty());
}

// The medium and three-across layouts: PPLA records with the positions of their tables.
TEST_F(EtiquetasTeste, MediumAndThreeAcrossLayouts)
{
    struct Caso {
        int modelo;
        std::vector<const char *> registros;
    } casos[] = {
        {2, {"2224000" "0125" "0840" " Loja Sao Joao\r", "2211000" "0110" "0545" "                              \r",
             "2224000" "0140" "0999" "   R$  10,00\r", "1F22095" "0015" "0750" "7891000000011\r"}},
        {3, {"2212000" "0080" "0800", "2211000" "0030" "0890", "REF.: ARZ5",
             "2222000" "0030" "0999" "R$    10,00\r", "1F22120" "0480" "0390" "7891000000011\r"}},
    };
    for (const Caso &c : casos) {
        QFile::remove(porta);
        opcoes.modelo = c.modelo;
        RoteiroModal copias(pontoCaixaEntrada);
        copias.responder(QString("1"));
        EtiquetasEstoque e;
        e.imprimirProduto(opcoes, *produtoEtiqueta(*db, "00000001"));
        const QByteArray b = enviado();
        for (const char *r : c.registros)
            EXPECT_TRUE(b.contains(r)) << c.modelo << ": " << r << "\n" << b.toStdString();
        EXPECT_TRUE(b.endsWith("Q0001\rE\r")) << c.modelo;
    }
}

TEST_F(EtiquetasTeste, EntryLabelsRowsPairsAndStopAtMissingBarcode)
{
    EtiquetasEstoque e;
    RoteiroModal mensagens(pontoMostrarMensagem);
    mensagens.semprePadrao(mrOk);
    // Small entry labels: 7 → 3 rows.
    opcoes.modelo = 1;
    e.imprimirEntrada(*db, opcoes, {{"00000001", d("7.9")}}, false);
    EXPECT_TRUE(enviado().endsWith("Q0003\rE\r"));
    // Double: 7 → 3 pairs and one single, EPL2 in dots unconverted.
    QFile::remove(porta);
    opcoes.modelo = 4;
    e.imprimirEntrada(*db, opcoes, {{"00000001", d("7")}}, false);
    QByteArray b = enviado();
    EXPECT_TRUE(b.contains("A150,55,0,2,1,2,N,\"Loja Sao Joao\"\n")) << b.toStdString();
    EXPECT_TRUE(b.contains("B580,150,0,E30,2,2,80,B,\"7891000000011\"\n"));
    EXPECT_TRUE(b.contains("P3\n"));
    EXPECT_TRUE(b.endsWith("P1\n"));
    EXPECT_EQ(b.count("B150,150"), 2);
    // N 0 nothing; N 1 one single; no barcode at item 2 of 3: item 1 printed, then the message.
    for (const char *n : {"0", "1"}) {
        QFile::remove(porta);
        e.imprimirEntrada(*db, opcoes, {{"00000001", d(n)}}, false);
        EXPECT_EQ(enviado().count("P1\n"), QString(n) == "1" ? 1 : 0) << n;
    }
    QFile::remove(porta);
    e.imprimirEntrada(*db, opcoes, {{"00000002", d("2")}, {"00000003", d("2")}, {"00000001", d("2")}}, false);
    b = enviado();
    EXPECT_TRUE(b.contains("7891000000028"));
    EXPECT_FALSE(b.contains("7891000000011"));
    EXPECT_EQ(std::get<0>(mensagens.ultima()), "Produto sem código de barras");
    // Layout 2 in the detail prints nothing.
    QFile::remove(porta);
    opcoes.modelo = 2;
    e.imprimirEntrada(*db, opcoes, {{"00000001", d("3")}}, false);
    EXPECT_TRUE(enviado().isEmpty());
}
