#include "support/janelas/DadosTeste.h"

#include "app/Programa.h"
#include "finance/untRelCadastros.h"
#include "finance/untSeletoresRelatorio.h"
#include "platform/Ambiente.h"
#include "platform/relatorio/Formato.h"
#include "platform/relatorio/Relatorio.h"
#include "shell/regras/Usuarios.h"
#include "shell/untGradientGauge.h"
#include "shell/untInfData.h"
#include "shell/untMenu.h"
#include "shell/untPesGrupo.h"
#include "shell/untRotinas.h"
#include "stock/ImprimirEstoqueBaixo.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <span>

// The customer, product and stock report entries of the menu on a real database, each report
// seen as the preview receives it.
namespace {

class RelatoriosCadastro : public DadosTeste {
protected:
    void SetUp() override
    {
        DadosTeste::SetUp();
        m_nivel = NivelAcesso;
        NivelAcesso = 0;
        Ambiente::definirAgora(QDateTime(QDate(2026, 3, 15), QTime(10, 0)));
        registrarJanelasDoMenu();
        TfrmRelProdutosPercet::definirPercentual(Decimal());
        criarPromptsDeData();
        FrmInfData->titulo->setText(kTituloInformeData);
    }
    void TearDown() override
    {
        Ambiente::definirAgora({});
        NivelAcesso = m_nivel;
        DadosTeste::TearDown();
    }

    // A product with its stock movements (quantities in, negative out), dated 01/03/2026.
    void produto(const QString &cod, const QString &descricao, const QString &colunas, const QString &valores,
                 std::initializer_list<int> movimentos = {})
    {
        executar(QStringLiteral("INSERT INTO TBPRODUTOS (COD, DESCRICAO, ATIVO, UND%1) VALUES ('%2', '%3', 'S', 'UN'%4)")
                     .arg(colunas.isEmpty() ? QString() : ", " + colunas, cod, descricao,
                          valores.isEmpty() ? QString() : ", " + valores));
        for (int m : movimentos)
            movimento(cod, QDate(2026, 3, 1), m);
    }
    void movimento(const QString &cod, const QDate &data, int quantidade)
    {
        executar(QStringLiteral("INSERT INTO TBESTOQUESDET (PRODUTO, DATA, ENTRADA, SAIDA) VALUES ('%1', '%2', %3, %4)")
                     .arg(cod, data.toString(Qt::ISODate), QString::number(qMax(quantidade, 0)),
                          QString::number(qMax(-quantidade, 0))));
    }

    // Runs an entry; the document previewed (none when nothing opened).
    std::shared_ptr<const rel::Documento> rodar(const char *entrada)
    {
        std::shared_ptr<const rel::Documento> visto;
        RoteiroModal preview(pontoVisualizarRelatorio);
        preview.semprePadrao(0);
        preview.responderCom([&](const auto &c) {
            visto = std::get<0>(c);
            return 0;
        });
        executarEntrada(QString::fromLatin1(entrada));
        return visto;
    }

    static QStringList textos(const rel::Documento &d)
    {
        QStringList t;
        for (int i = 0; i < d.paginas(); ++i)
            t << d.pagina(i).textos();
        return t;
    }
    static QStringList coluna(const rel::Documento &d, const char *campo)
    {
        QStringList v;
        const rel::Tabela &t = *d.relatorio().dados;
        for (int i = 0; i < t.linhas(); ++i)
        {
            const QVariant x = t.valor(i, QString::fromLatin1(campo));
            v << (x.typeId() == qMetaTypeId<Decimal>() ? x.value<Decimal>().texto(2) : x.toString().trimmed());
        }
        return v;
    }

    int m_nivel = 0;
};

} // namespace

// A product's stock is its newest movement's; the lists pick their rows by it and by ATIVO.
TEST_F(RelatoriosCadastro, StockListsFollowTheNewestMovement)
{
    produto("00000001", "ARROZ", "ESTOQUEMIN, PRECO", "10, 4.5", {5});
    produto("00000002", "BATATA", "ESTOQUEMIN", "10", {3, -3});
    produto("00000003", "CAFE", "ESTOQUEMIN", "10", {-2});
    produto("00000004", "DOCE", "ESTOQUEMIN", "10", {20});
    produto("00000005", "ERVA", "ESTOQUEMIN", "10");
    executar("UPDATE TBPRODUTOS SET ATIVO = 'N' WHERE COD = '00000005'");
    executar("INSERT INTO TBPRODUTOS (COD, DESCRICAO, ESTOQUEMIN) VALUES ('00000006', 'FARINHA', 10)"); // no ATIVO: active

    struct Caso {
        const char *entrada;
        int resposta; // to "Mostrar itens com estoque zerado?" (0: not asked)
        const char *titulo;
        QStringList codigos;
    };
    const Caso casos[] = {
        {"RelProdLista1", 0, "RELATÓRIO GERAL DE PRODUTOS", {"00000001", "00000002", "00000003", "00000004", "00000006"}},
        {"RelProdEmEstoque1", 0, "RELAÇÃO DE PRODTOS EM ESTOQUE", {"00000001", "00000004"}},
        {"RelProdEstoqueBaixo1", mrSim, "RELAÇÃO DE PRODTOS COM ESTOQUE BAIXO", {"00000001", "00000002", "00000003", "00000006"}},
        {"RelProdEstoqueBaixo1", mrNao, "RELAÇÃO DE PRODTOS COM ESTOQUE BAIXO", {"00000001"}},
        {"RelProdEmFalta1", 0, "RELAÇÃO DE PRODTOS EM FALTA", {"00000002", "00000003", "00000006"}},
        {"RelProdInativos1", 0, "RELAÇÃO DE PRODTOS INATIVOS", {"00000005"}},
    };
    for (const Caso &c : casos) {
        RoteiroModal pergunta(pontoMostrarMensagem);
        if (c.resposta)
            pergunta.responder(c.resposta);
        const auto d = rodar(c.entrada);
        ASSERT_TRUE(d) << c.entrada;
        EXPECT_EQ(coluna(*d, "COD"), c.codigos) << c.entrada;
        EXPECT_TRUE(textos(*d).contains(QString::fromUtf8(c.titulo))) << c.entrada;
        EXPECT_EQ(pergunta.chamadas().size(), c.resposta ? 1u : 0u) << c.entrada;
    }

    // Stock, unit and price as printed.
    const auto d = rodar("RelProdLista1");
    const QStringList t = textos(*d);
    for (const char *s : {"ARROZ", "5,00", "UN", "R$ 4,50", "-2,00", "REF.", "PREÇO"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(s))) << s;
}

// The stock listings read off the description index give the procedure's columns, types, rows,
// values and order, whatever filter the launcher's text carries; products of the same description
// may come in another order (the procedure's sort leaves them in none). Any other text runs as it is.
TEST_F(RelatoriosCadastro, ProductListsStreamedInOrderAsTheProcedureGivesThem)
{
    produto("00000001", "ARROZ", "ESTOQUEMIN, PRECO, GRUPO, MARCA, CUSTO, BARRAS, MARGEM",
            "10, 4.5, '00000001', 'ABC', 2, '789', 30", {5});
    produto("00000002", "BATATA", "ESTOQUEMIN, GRUPO", "10, '00000002'", {3, -3});
    produto("00000003", "CAFE", "ESTOQUEMIN, GRUPO, MARCA, CUSTO, PRECO", "10, '00000001', 'ABD', 3, 5", {-2});
    produto("00000004", "DOCE", "ESTOQUEMIN, ESTOQUEIDEAL", "10, 30", {20, 1});
    produto("00000005", "ERVA", "ESTOQUEMIN", "10");
    produto("00000007", "AÇÚCAR", "GRUPO", "'00000001'", {4});
    // Four products of one description: active, inactive, without movements, below zero.
    produto("00000013", "FEIJAO", "GRUPO, CUSTO, PRECO", "'00000001', 4, 6", {7});
    produto("00000011", "FEIJAO", "CUSTO", "4", {2});
    produto("00000012", "FEIJAO", "ESTOQUEMIN", "1");
    produto("00000010", "FEIJAO", "GRUPO, PRECO", "'00000001', 6", {1, -4});
    executar("UPDATE TBPRODUTOS SET ATIVO = 'N' WHERE COD IN ('00000005', '00000011')");
    executar("INSERT INTO TBPRODUTOS (COD, DESCRICAO, ESTOQUEMIN) VALUES ('00000014', 'GOMA', 3)"); // no ATIVO: active
    executar("INSERT INTO TBPRODUTOS (COD, ATIVO) VALUES ('00000015', 'S')");                       // no description
    // A fraction of stock times cost and price: the totals rounded to the procedure's places.
    produto("00000016", "LEITE", "CUSTO, PRECO", "2.555, 3.333");
    executar("INSERT INTO TBESTOQUESDET (PRODUTO, DATA, ENTRADA, SAIDA) VALUES ('00000016', '2026-03-01', 1.25, 0)");
    // Later movements, one of them dated before the one written ahead of it.
    movimento("00000001", QDate(2026, 3, 10), -1);
    movimento("00000004", QDate(2026, 3, 20), -5);
    movimento("00000004", QDate(2026, 3, 8), 2);
    movimento("00000017", QDate(2026, 3, 8), 9); // no product of that code
    produto("00000018", "MEL", "CUSTO", "8");
    movimento("00000018", QDate(2026, 3, 12), 6);

    const auto ler = [&](const QString &sql, const QDate &data) {
        fb::Transacao t(*db, fb::OpcoesTransacao::leitura());
        fb::Comando q(t, sql);
        if (q.temParametro(QStringLiteral("GRP")))
            q.definir(QStringLiteral("GRP"), QStringLiteral("00000001"));
        if (q.temParametro(QStringLiteral("marca")))
            q.definir(QStringLiteral("marca"), QStringLiteral("AB%"));
        if (q.temParametro(QStringLiteral("dt")))
            q.definir(QStringLiteral("dt"), data);
        q.executar();
        QStringList colunas;
        for (int c = 0; c < q.colunas(); ++c)
            colunas << q.nomeColuna(c) + u':' + QString::number(q.escala(c));
        const rel::Tabela tab = rel::Tabela::deComando(q);
        // Each row with its description first, the rows of one description in code order.
        std::vector<std::pair<QString, QString>> linhas;
        for (int l = 0; l < tab.linhas(); ++l) {
            QStringList v;
            for (int c = 0; c < tab.colunas().size(); ++c)
                v << QString::fromLatin1(tab.valor(l, c).typeName()) + u'=' + rel::formatarValor(tab.valor(l, c));
            linhas.emplace_back(rel::formatarValor(tab.valor(l, QStringLiteral("DESCRICAO"))), v.join(u'|'));
        }
        for (auto i = linhas.begin(); i != linhas.end();) {
            const auto fim = std::find_if(i, linhas.end(), [&](const auto &x) { return x.first != i->first; });
            std::sort(i, fim);
            i = fim;
        }
        t.commit();
        QStringList texto{colunas.join(u',')};
        for (const auto &l : linhas)
            texto << l.second;
        return texto;
    };
    struct Caso {
        const char *sql;
        QDate data;
        int linhas;
    };
    const QDate antes(2026, 2, 28), meio(2026, 3, 9), depois(2026, 3, 31);
    const Caso casos[] = {
        {"select * from PC_ESTOQUES_GERAL\nORDER BY DESCRICAO", {}, 12},
        {"select * from PC_ESTOQUES_GERAL WHERE ESTOQUE > 0 ORDER BY DESCRICAO", {}, 6},
        {"select * from PC_ESTOQUES_GERAL WHERE ESTOQUE < ESTOQUEMIN ORDER BY DESCRICAO", {}, 5},
        {"select * from PC_ESTOQUES_GERAL WHERE ESTOQUE < ESTOQUEMIN AND ESTOQUE > 0 ORDER BY DESCRICAO", {}, 1},
        {"select * from PC_ESTOQUES_GERAL WHERE ESTOQUE <= 0 ORDER BY DESCRICAO", {}, 6},
        {"select * from PC_ESTOQUES_GERAL_INATIVO ORDER BY DESCRICAO", {}, 2},
        {"select * from PC_ESTOQUES_GERAL\nwhere (grupo = :GRP)\nOrder By DESCRICAO", {}, 5},
        {"select * from PC_ESTOQUES_GERAL\nWHERE ESTOQUE <= ESTOQUEMIN\nOrder By DESCRICAO", {}, 5},
        {"select * from PC_ESTOQUES_GERAL\nwhere (grupo = :GRP) AND (ESTOQUE <= ESTOQUEMIN)\nOrder By DESCRICAO", {}, 2},
        {"select * from PC_ESTOQUES_GERAL\nwhere marca like :marca\nOrder By DESCRICAO", {}, 2},
        {"select * from PC_ESTOQUES_GERAL WHERE CUSTO_C > 1 OR ESTOQUE <= 0 ORDER BY DESCRICAO", {}, 10},
        {"select * FROM PC_EST_GERAL_INVENT\nwhere estoque >=0\nORDER BY DESCRICAO", {}, 12},
        {"select * FROM PC_EST_GERAL_INVENT WHERE TOTAL > 5 OR C_TOTAL < 0 ORDER BY DESCRICAO", {}, 6},
        {"select * FROM PC_ESTOQUES_DATA(:dt)\nwhere estoque > 0\nORDER BY DESCRICAO", antes, 0},
        {"select * FROM PC_ESTOQUES_DATA(:dt)\nwhere estoque > 0\nORDER BY DESCRICAO", meio, 6},
        {"select * FROM PC_ESTOQUES_DATA(:dt)\nwhere estoque > 0\nORDER BY DESCRICAO", depois, 7},
        {"select * FROM PC_ESTOQUES_DATA(:dt)\nwhere estoque > 0\nORDER BY DESCRICAO", {}, 0},
    };
    // At a date, the current stock less what came after and the sum up to the date alike.
    for (const Caso &c : casos) {
        const QString sql = QString::fromUtf8(c.sql);
        const QStringList esperado = ler(sql, c.data);
        EXPECT_EQ(esperado.size() - 1, c.linhas) << c.sql << " " << c.data.toString().toStdString();
        for (const bool somar : {false, true}) {
            const QString emOrdem = produtosEmOrdem(sql, somar);
            EXPECT_NE(emOrdem, sql) << c.sql;
            EXPECT_EQ(ler(emOrdem, c.data), esperado) << c.sql << " " << c.data.toString().toStdString() << " " << somar;
        }
    }
    for (const char *outro : {"select * from PC_ESTOQUES_GERAL ORDER BY PRECO", "select * from PC_ESTOQUES_VALOR(NULL) ORDER BY DESCRICAO",
                              "select * from PC_ESTOQUES_DATA ORDER BY DESCRICAO", "select * from PC_ESTOQUES_GERAL(:dt) ORDER BY DESCRICAO",
                              "select COD from PC_ESTOQUES_GERAL ORDER BY DESCRICAO"})
        EXPECT_EQ(produtosEmOrdem(QString::fromUtf8(outro)), QString::fromUtf8(outro));
}

// The stock at a date read whole (the document, printing, the PDF, the page count, and the preview
// after its first page) from either side of the date gives the rows, values, types and order of
// the statement the first page streams: movements that arrived out of date order, an undated one,
// products without movements, a weighed product's grams, stock 0 at the date left out by the
// filter, an empty period, products of one description; and, past 2,000 products that did not
// move since the date, their balances read in one pass.
TEST_F(RelatoriosCadastro, StockAtADateReadWholeGivesTheStatementsRows)
{
    produto("00000001", "ARROZ", "CUSTO, PRECO", "2, 3");
    movimento("00000001", QDate(2026, 2, 25), 10);
    movimento("00000001", QDate(2026, 3, 10), 5);
    movimento("00000001", QDate(2026, 2, 26), -3); // arrives after the 10/03 entry
    produto("00000002", "FEIJAO", "CUSTO", "1", {4});
    produto("00000003", "FEIJAO", "PRECO", "2");    // no movements
    produto("00000004", "FEIJAO", "CUSTO", "5", {2, -2}); // 0 at every date
    produto("00000005", "QUEIJO", "CUSTO, PRECO", "28.555, 39.9");
    executar("INSERT INTO TBESTOQUESDET (PRODUTO, DATA, ENTRADA, SAIDA) VALUES ('00000005', '2026-02-20', 12.5, 0)");
    executar("INSERT INTO TBESTOQUESDET (PRODUTO, DATA, ENTRADA, SAIDA) VALUES ('00000005', '2026-03-12', 0, 1.235)");
    executar("INSERT INTO TBESTOQUESDET (PRODUTO, DATA, ENTRADA, SAIDA) VALUES ('00000005', NULL, 0.5, 0)"); // undated
    produto("00000006", "SAL", "CUSTO", "1");
    movimento("00000006", QDate(2026, 3, 20), 8);
    movimento("00000006", QDate(2026, 3, 5), -9); // below zero between the two
    movimento("00000099", QDate(2026, 3, 1), 3);  // no product of that code

    // Each row as types and values, in the order given.
    const auto texto = [](const rel::Tabela &tab) {
        QStringList linhas{tab.colunas().join(u',')};
        for (int l = 0; l < tab.linhas(); ++l) {
            QStringList v;
            for (int c = 0; c < tab.colunas().size(); ++c)
                v << QString::fromLatin1(tab.valor(l, c).typeName()) + u'=' + rel::formatarValor(tab.valor(l, c));
            linhas << v.join(u'|');
        }
        return linhas;
    };
    const auto pelaConsulta = [&](const QString &sql, const QDate &data) {
        fb::Transacao t(*db, fb::OpcoesTransacao::leitura());
        fb::Comando q(t, sql);
        if (q.temParametro(QStringLiteral("dt")))
            q.definir(QStringLiteral("dt"), data);
        const QStringList l = texto(rel::Tabela::deComando(q));
        t.commit();
        return l;
    };
    const auto inteira = [&](const QString &sql, const QDate &data, LadoDaData lado) {
        const auto ler = leituraEstoqueNaData(sql, data, lado);
        if (!ler)
            return QStringList{QStringLiteral("sem leitura inteira")};
        fb::Transacao t(*db, fb::OpcoesTransacao::leitura());
        const QStringList l = texto(ler(t));
        t.commit();
        return l;
    };
    const QDate datas[] = {QDate(2026, 2, 1),  QDate(2026, 2, 25), QDate(2026, 2, 26), QDate(2026, 3, 5),
                           QDate(2026, 3, 10), QDate(2026, 3, 12), QDate(2026, 3, 20), QDate(2026, 4, 1), QDate()};
    const char *filtros[] = {"where estoque > 0\n", "", "where estoque <= 0 ", "WHERE (ESTOQUE >= 0.5) "};
    const auto sqlCom = [](const char *filtro) {
        return QStringLiteral("select * FROM PC_ESTOQUES_DATA(:dt)\n%1ORDER BY DESCRICAO").arg(QLatin1String(filtro));
    };
    const auto conferir = [&](int produtos, std::span<const char *const> filtros, std::span<const QDate> datas) {
        for (const char *filtro : filtros)
            for (const QDate &data : datas) {
                const QString sql = sqlCom(filtro);
                const QStringList esperado = pelaConsulta(produtosEmOrdem(sql), data);
                ASSERT_GT(esperado.size(), QString::fromLatin1(filtro).isEmpty() && data.isValid() ? produtos : 0) << filtro;
                // The first page's sum up to the date alike.
                EXPECT_EQ(pelaConsulta(produtosEmOrdem(sql, true), data), esperado) << filtro;
                for (const LadoDaData lado : {LadoDaData::Escolher, LadoDaData::AteAData, LadoDaData::DepoisDaData})
                    EXPECT_EQ(inteira(sql, data, lado), esperado)
                        << filtro << " " << data.toString(Qt::ISODate).toStdString() << " " << int(lado);
            }
    };
    conferir(6, filtros, datas);

    // Written dates and other filters.
    const QString escrita = QStringLiteral("select * FROM PC_ESTOQUES_DATA('2026-03-10') where estoque > 0 ORDER BY DESCRICAO");
    EXPECT_EQ(inteira(escrita, QDate(2026, 3, 10), LadoDaData::Escolher), pelaConsulta(produtosEmOrdem(escrita), {}));
    for (const char *outro : {"select * FROM PC_ESTOQUES_DATA(:dt) where estoque > 0 and custo_c > 1 ORDER BY DESCRICAO",
                              "select * FROM PC_ESTOQUES_DATA(:dt) where (estoque > 0 ORDER BY DESCRICAO",
                              "select * FROM PC_EST_GERAL_INVENT where estoque >= 0 ORDER BY DESCRICAO",
                              "select * FROM PC_ESTOQUES_DATA(:dt) ORDER BY COD"})
        EXPECT_FALSE(leituraEstoqueNaData(QString::fromLatin1(outro), QDate(2026, 3, 10))) << outro;

    // Many products that did not move since the date: one at a time, then all in one pass.
    {
        fb::Transacao t(*db);
        t.executar(QStringLiteral(
            "EXECUTE BLOCK AS DECLARE I INTEGER = 100; BEGIN WHILE (I < 2200) DO BEGIN "
            "INSERT INTO TBPRODUTOS (COD, DESCRICAO, ATIVO, UND, CUSTO) VALUES (LPAD(:I, 8, '0'), 'PRODUTO ' || MOD(:I, 7), 'S', 'UN', 1.5); "
            "INSERT INTO TBESTOQUESDET (PRODUTO, DATA, ENTRADA, SAIDA) VALUES (LPAD(:I, 8, '0'), '2026-02-10', MOD(:I, 3), 0); "
            "I = I + 1; END END"));
        t.commit();
    }
    conferir(2106, std::span(filtros, 2), std::span(datas + 1, 1));
    conferir(2106, std::span(filtros, 2), std::span(datas + 7, 1));

    // The report: the document read whole, and the preview's first page streamed, the rest read whole.
    for (const QDate &data : {QDate(2026, 2, 25), QDate(2026, 3, 12), QDate(2026, 4, 1)}) {
        const QStringList esperado = pelaConsulta(produtosEmOrdem(sqlCom(filtros[0])), data);
        TfrmRelEstoqueData r(*db, QStringLiteral("CAIXA001"));
        r.definirParametro(QStringLiteral("qrPadrao"), QStringLiteral("DT"), data);
        const auto d = r.documento();
        EXPECT_EQ(texto(*d->relatorio().dados), esperado) << data.toString(Qt::ISODate).toStdString();
        TfrmRelEstoqueData v(*db, QStringLiteral("CAIXA001"));
        v.definirParametro(QStringLiteral("qrPadrao"), QStringLiteral("DT"), data);
        const auto emPartes = v.documentoEmPartes();
        EXPECT_EQ(emPartes->paginas(), d->paginas());
        EXPECT_EQ(texto(*emPartes->relatorio().dados), esperado) << data.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(textos(*emPartes), textos(*d));
    }
}

// The stock at a date is the newest movement dated on or before it; nothing stock-less is listed.
TEST_F(RelatoriosCadastro, StockAtADate)
{
    produto("00000001", "ARROZ", "CUSTO", "2.5");
    movimento("00000001", QDate(2026, 3, 1), 10);
    movimento("00000001", QDate(2026, 3, 10), -4);

    struct Caso {
        const char *data;
        QStringList estoque;
    };
    for (const Caso &c : {Caso{"28/02/2026", {}}, Caso{"05/03/2026", {"10.00"}}, Caso{"31/03/2026", {"6.00"}}}) {
        RoteiroModal data(pontoInfData);
        data.responder(QString::fromLatin1(c.data));
        const auto d = rodar("RelEstoqueData1");
        ASSERT_TRUE(d) << c.data;
        EXPECT_EQ(coluna(*d, "ESTOQUE"), c.estoque) << c.data;
        const QStringList t = textos(*d);
        EXPECT_TRUE(t.contains(QStringLiteral("RELATÓRIO DE ESTOQUE EM  ") + c.data)) << c.data;
        if (!c.estoque.isEmpty()) {
            EXPECT_TRUE(t.contains(c.estoque[0] == "10.00" ? "TOTAL: 25,00" : "TOTAL: 15,00")) << t.join('|').toStdString();
        }
    }

    // An impossible date opens nothing.
    RoteiroModal data(pontoInfData);
    data.responder(QStringLiteral("31/02/2026"));
    RoteiroModal mensagens(pontoMostrarMensagem);
    mensagens.semprePadrao(mrOk);
    EXPECT_FALSE(rodar("RelEstoqueData1"));
    EXPECT_EQ(std::get<0>(mensagens.ultima()), "A data digitada não é válida");
}

// The stock at a date is what the movements dated on or before it add up to, whatever order they
// arrived in (a till's sale carries the till's own day): the procedure and the report alike.
TEST_F(RelatoriosCadastro, StockAtADateAddsItsMovementsWhateverOrderTheyArrived)
{
    produto("00000001", "ARROZ", "CUSTO", "2");
    movimento("00000001", QDate(2026, 2, 25), 10);
    movimento("00000001", QDate(2026, 2, 26), 5);
    movimento("00000001", QDate(2026, 2, 25), -3); // arrives last, dated the day before
    // A sale of yesterday that comes in after today's entry: today's stock is the current one.
    produto("00000002", "FEIJAO", "CUSTO", "1");
    movimento("00000002", QDate(2026, 3, 15), 50);
    movimento("00000002", QDate(2026, 3, 14), -4);

    struct Caso {
        QDate data;
        const char *arroz, *feijao;
    };
    const Caso casos[] = {
        {QDate(2026, 2, 24), "0", "0"},          {QDate(2026, 2, 25), "7", "0"},
        {QDate(2026, 2, 26), "12", "0"},         {QDate(2026, 3, 14), "12", "-4"},
        {QDate(2026, 3, 15), "12", "46"},
    };
    for (const Caso &c : casos) {
        const QString dia = c.data.toString(u"dd/MM/yyyy");
        QStringList listados;
        for (const auto &[cod, estoque] : {std::pair{"00000001", c.arroz}, {"00000002", c.feijao}}) {
            const Decimal e = *Decimal::deTexto(QString::fromLatin1(estoque));
            EXPECT_EQ(valor(QStringLiteral("SELECT ESTOQUE FROM PC_ESTOQUES_DATA('%1') WHERE COD = '%2'")
                                .arg(c.data.toString(Qt::ISODate), QLatin1String(cod))),
                      e.texto(3))
                << dia.toStdString() << " " << cod;
            if (e > Decimal())
                listados << e.texto(2);
        }
        RoteiroModal data(pontoInfData);
        data.responder(dia);
        const auto d = rodar("RelEstoqueData1");
        ASSERT_TRUE(d) << dia.toStdString();
        EXPECT_EQ(coluna(*d, "ESTOQUE"), listados) << dia.toStdString();
    }
}

// A weighed product keeps its grams: 12,5 kg less a sale of 1,235 kg reads 11,265 kg in every
// stock report, and its value at cost is 11,265 x 28,00 = 315,42 (not 11,27 x 28,00 = 315,56).
TEST_F(RelatoriosCadastro, WeighedStockReadsItsThreePlacesInEveryReport)
{
    produto("00000001", "QUEIJO", "CUSTO, PRECO, ESTOQUEMIN", "28, 40, 20");
    executar("INSERT INTO TBESTOQUESDET (PRODUTO, DATA, ENTRADA, SAIDA) VALUES ('00000001', '2026-03-01', 12.5, 0)");
    executar("INSERT INTO TBVENDAS (COD, DATA, CANCELADA, DOC_TIPO) VALUES ('00000001', '2026-03-02', 'N', 'V')");
    executar("INSERT INTO TBVENDASDET (ID, VENDA, PRODUTO, DATA, HORA, QUANTIDADE, CANCELADA) VALUES "
             "(1, '00000001', '00000001', '2026-03-02', '10:00:00', 1.235, 'N')");
    EXPECT_EQ(valor("SELECT ESTUSO FROM TBPRODUTOS"), "11.265");

    for (const char *sql : {"SELECT ESTOQUE || '|' || TOTAL FROM PC_EST_GERAL_INVENT",
                            "SELECT ESTOQUE || '|' || TOTAL FROM PC_ESTOQUES_DATA('2026-03-15')",
                            "SELECT ESTOQUE || '|' || TOTAL FROM PC_ESTOQUES_VALOR(NULL)"})
        EXPECT_EQ(valor(QString::fromLatin1(sql)), "11.265|315.4200") << sql;
    for (const char *sql : {"SELECT ESTOQUE FROM PC_ESTOQUES_GERAL", "SELECT VAREJO FROM PC_PEGA_ESTOQUE('00000001')",
                            "SELECT ESTOQUE FROM PC_VENDAS_PRODUTOS('2026-03-01', '00:00')",
                            "SELECT ESTOQUE FROM PC_INVENTARIO"})
        EXPECT_EQ(valor(QString::fromLatin1(sql)), "11.265") << sql;
    EXPECT_EQ(valor("SELECT TOTALC FROM PC_INVENTARIO"), "315.42");

    // As printed: the stock with its grams, the totals from them.
    struct Caso {
        const char *entrada;
        QStringList textos;
    };
    const Caso casos[] = {
        {"RelProdLista1", {"11,265"}},
        {"RelPosicaoEstoque1", {"11,265", "315,42", "R$ 315,42"}},
        {"RelInventarioFisico1", {"11,265", "315,42"}},
    };
    for (const Caso &c : casos) {
        RoteiroModal perguntas(pontoMostrarMensagem);
        perguntas.semprePadrao(mrSim);
        const auto d = rodar(c.entrada);
        ASSERT_TRUE(d) << c.entrada;
        const QStringList t = textos(*d);
        for (const QString &x : c.textos)
            EXPECT_TRUE(t.contains(x) || t.filter(x).size() > 0) << c.entrada << " " << x.toStdString() << " in "
                                                                  << t.join('|').toStdString();
        EXPECT_TRUE(t.filter(QStringLiteral("315,56")).isEmpty()) << c.entrada;
    }
    RoteiroModal data(pontoInfData);
    data.responder(QStringLiteral("15/03/2026"));
    const auto d = rodar("RelEstoqueData1");
    ASSERT_TRUE(d);
    EXPECT_TRUE(textos(*d).contains(QStringLiteral("11,265")));
    EXPECT_TRUE(textos(*d).contains(QStringLiteral("TOTAL: 315,42")));
}

// Two weighed products: at sale price their values have a fourth place (11,265 x 39,90 = 449,4735;
// 2,345 x 12,90 = 30,2505), at cost a sixth (11,265 x 1,026 = 11,55789; 2,345 x 0,293 = 0,687085).
// Each report total is the exact sum rounded once, 479,72 and 12,24, as the stock value window
// reads them; never the lines cut to their places and added (479,725 and 12,2450, printed ,73 and ,25).
TEST_F(RelatoriosCadastro, InventoryTotalIsTheStockValueWindowsTotal)
{
    produto("00000001", "QUEIJO", "CUSTO, PRECO", "1.026, 39.9");
    produto("00000002", "PRESUNTO", "CUSTO, PRECO", "0.293, 12.9");
    executar("INSERT INTO TBESTOQUESDET (PRODUTO, DATA, ENTRADA, SAIDA) VALUES ('00000001', '2026-03-01', 11.265, 0)");
    executar("INSERT INTO TBESTOQUESDET (PRODUTO, DATA, ENTRADA, SAIDA) VALUES ('00000002', '2026-03-01', 2.345, 0)");
    EXPECT_EQ(valor("SELECT TOTAL || '|' || TOTALC FROM PC_INVENTARIO"), "479.72|12.24");
    EXPECT_EQ(valor("SELECT LIST(C_TOTAL, ' ') FROM (SELECT C_TOTAL FROM PC_EST_GERAL_INVENT ORDER BY COD)"),
              "449.4735 30.2505");
    RoteiroModal perguntas(pontoMostrarMensagem);
    perguntas.semprePadrao(mrSim);
    auto d = rodar("RelPosicaoEstoque1");
    ASSERT_TRUE(d);
    QStringList t = textos(*d);
    EXPECT_TRUE(t.contains("Valor total: R$ 479,72")) << t.join('|').toStdString();
    EXPECT_TRUE(t.contains("Custo total: R$ 12,24")) << t.join('|').toStdString();
    d = rodar("RelInventarioFisico1");
    ASSERT_TRUE(d);
    t = textos(*d);
    EXPECT_TRUE(t.contains("TOTAL: R$ 12,24")) << t.join('|').toStdString();
}

// The brand is upper-cased and matched at the start; a quote is plain text.
TEST_F(RelatoriosCadastro, BrandStartsWithTheAnswer)
{
    produto("00000001", "A", "MARCA, ESTOQUEIDEAL, CUSTO", "'ABC', 7, 3.25");
    produto("00000002", "B", "MARCA", "'ABCD'");
    produto("00000003", "C", "MARCA", "'XABC'");
    produto("00000004", "D", "MARCA", "'D''AGUA'");
    RoteiroModal texto(pontoPedirTexto);
    texto.responder("abc").responder("d'a").responder("");
    auto d = rodar("RelProdMarca1");
    ASSERT_TRUE(d);
    EXPECT_EQ(coluna(*d, "COD"), (QStringList{"00000001", "00000002"}));
    const QStringList t = textos(*d);
    for (const char *s : {"RELATÓRIO GERAL DE PRODUTOS POR MARCA", "IDEAL", "7,00", "R$ 3,25"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(s))) << s;
    EXPECT_EQ(std::get<0>(texto.ultima()), "Busca Padrao");
    EXPECT_EQ(std::get<3>(texto.ultima()), "Corvantel - Pesquisa");

    d = rodar("RelProdMarca1");
    ASSERT_TRUE(d);
    EXPECT_EQ(coluna(*d, "COD"), QStringList{"00000004"});
    EXPECT_FALSE(rodar("RelProdMarca1")); // an empty answer stops
}

// The neighbourhood picker lists the most populous first, the customers without one together;
// each choice prints its own list, and a quote in a name is plain text.
TEST_F(RelatoriosCadastro, NeighbourhoodPickerAndItsLists)
{
    executar("INSERT INTO TBCLIENTES (COD, NOME, CPF) VALUES ('00000001', 'ANA', '12345678901')");
    executar("INSERT INTO TBCLIENTES (COD, NOME) VALUES ('00000002', 'BIA')");
    for (const char *c : {"00000003", "00000004", "00000005"})
        executar(QStringLiteral("INSERT INTO TBCLIENTES (COD, NOME, BAIRRO) VALUES ('%1', 'C%1', 'CENTRO')").arg(c));
    executar("INSERT INTO TBCLIENTES (COD, NOME, BAIRRO) VALUES ('00000006', 'DAVI', 'OLHO D''AGUA')");

    struct Caso {
        int linha;
        const char *titulo;
        QStringList codigos;
    };
    const Caso casos[] = {
        {0, "RELATÓRIO CLIENTES - BAIRRO: CENTRO", {"00000003", "00000004", "00000005"}},
        {1, "RELATÓRIO CLIENTES: BAIRRO NÃO INFORMADO", {"00000001", "00000002"}},
        {2, "RELATÓRIO CLIENTES - BAIRRO: OLHO D'AGUA", {"00000006"}},
    };
    for (const Caso &c : casos) {
        QStringList bairros;
        RoteiroModal exibir(pontoExibirModal);
        exibir.responderCom([&](const auto &ch) {
            auto *j = qobject_cast<TfrmBairros *>(std::get<0>(ch));
            EXPECT_TRUE(j);
            if (!j)
                return 2;
            EXPECT_EQ(j->windowTitle(), "Corvantel - Informe o bairro desejado");
            for (int i = 0; i < j->qrPadrao->rowCount(); ++i)
                bairros << j->qrPadrao->valor(i, 0).toString() + "=" + j->qrPadrao->valor(i, 1).toString();
            j->grade->setCurrentIndex(j->qrPadrao->index(c.linha, 0));
            return 1;
        });
        const auto d = rodar("RelCliBairro1");
        ASSERT_TRUE(d) << c.titulo;
        EXPECT_EQ(bairros, (QStringList{"CENTRO=3", "=2", "OLHO D'AGUA=1"}));
        EXPECT_EQ(coluna(*d, "COD"), c.codigos) << c.titulo;
        EXPECT_TRUE(textos(*d).contains(QString::fromUtf8(c.titulo))) << c.titulo;
    }

    RoteiroModal exibir(pontoExibirModal);
    exibir.responder(2);
    EXPECT_FALSE(rodar("RelCliBairro1")); // Cancelar prints nothing

    // "Geral": everyone by name, the CPF masked.
    const auto d = rodar("RelCliGeral1");
    ASSERT_TRUE(d);
    EXPECT_EQ(coluna(*d, "COD").size(), 6);
    const QStringList t = textos(*d);
    EXPECT_TRUE(t.contains(QString::fromUtf8("RELATÓRIO GERAL DE CLIENTES")));
    EXPECT_TRUE(t.contains("123.456.789-01"));
}

// "Posição de estoque - Totalizado" sums cost and sale value; "Relatório de preços" prints no
// summary; the count sheet prints its footer right after its total.
TEST_F(RelatoriosCadastro, InventoryTotalsAndThePriceList)
{
    produto("00000001", "ARROZ", "CUSTO, PRECO, MARGEM, BARRAS", "10, 15, 50, '789'", {5});
    produto("00000002", "FEIJAO", "CUSTO, PRECO", "3.5, 5", {2});
    produto("00000003", "SAL", "CUSTO, PRECO", "1, 2", {-1}); // negative stock is left out

    auto d = rodar("RelPosicaoEstoque1");
    ASSERT_TRUE(d);
    EXPECT_EQ(coluna(*d, "COD"), (QStringList{"00000001", "00000002"}));
    QStringList t = textos(*d);
    EXPECT_TRUE(t.contains(QString::fromUtf8("RELATÓRIO GERAL DE PRODUTOS COM PREÇO DE CUSTO")));
    EXPECT_TRUE(t.contains("Valor total: R$ 85,00")) << t.join('|').toStdString();
    EXPECT_TRUE(t.contains("Custo total: R$ 57,00")) << t.join('|').toStdString();

    d = rodar("RelPrecos1");
    ASSERT_TRUE(d);
    t = textos(*d);
    EXPECT_TRUE(t.contains(QString::fromUtf8("RELATÓRIO GERAL DE PRODUTOS COM PREÇO DE CUSTO")));
    EXPECT_FALSE(t.join('|').contains("total: "));

    // Both need a level below 2.
    NivelAcesso = 2;
    RoteiroModal mensagens(pontoMostrarMensagem);
    mensagens.semprePadrao(mrOk);
    EXPECT_FALSE(rodar("RelPosicaoEstoque1"));
    EXPECT_FALSE(rodar("RelPrecos1"));
    EXPECT_EQ(std::get<2>(mensagens.ultima()), "Requer senha ADM");
    NivelAcesso = 0;

    d = rodar("RelInventarioFisico1");
    ASSERT_TRUE(d);
    t = textos(*d);
    EXPECT_TRUE(t.contains(QString::fromUtf8("RELAÇÃO DE PRODUTOS - PREÇO DE CUSTO")));
    EXPECT_TRUE(t.contains("789"));
    const qsizetype total = t.indexOf("TOTAL: R$ 57,00");
    ASSERT_GE(total, 0) << t.join('|').toStdString();
    ASSERT_FALSE(t.filter("Impresso ").isEmpty());
    EXPECT_GT(t.indexOf(t.filter("Impresso ").first()), total);
}

// The suggested price: cost plus the percentage applied; a null cost prints none; a cancelled
// dialog keeps the run's percentage, 0 at first; the amount takes no minus sign.
TEST_F(RelatoriosCadastro, SuggestedPriceUsesTheRunsPercentage)
{
    produto("00000001", "ARROZ", "CUSTO", "10");
    produto("00000002", "FEIJAO", "", "");

    auto precos = [&](int resposta, const QString &digitar) {
        RoteiroModal exibir(pontoExibirModal);
        exibir.responderCom([&](const auto &ch) {
            auto *j = qobject_cast<TfrmDesconto *>(std::get<0>(ch));
            EXPECT_TRUE(j);
            if (!j)
                return 2;
            EXPECT_EQ(j->windowTitle(), "Percentual...");
            EXPECT_EQ(j->GradientGauge1->Text(), "Percentual...");
            EXPECT_EQ(j->lbPrompt->text(), "Percentual a ser aplicado no produto");
            if (!digitar.isNull()) {
                j->edValor->selectAll();
                QTest::keyClick(j->edValor, Qt::Key_Delete);
                QTest::keyClicks(j->edValor, digitar);
            }
            if (resposta == 6)
                j->btAplicar->click();
            else
                j->btCancelar->click();
            return j->result();
        });
        const auto d = rodar("RelPrecoSugerido1");
        QStringList v;
        if (!d)
            return v;
        const rel::Pagina p = d->pagina(0);
        for (const char *desc : {"ARROZ", "FEIJAO"}) {
            const rel::Elemento *e = p.encontrar(QString::fromLatin1(desc));
            QString preco;
            if (e)
                for (const rel::Elemento *x : p.linhaEm(e->caixa.top()))
                    if (x->texto.startsWith("R$") || x->texto.isEmpty())
                        preco = x->texto;
            v << preco;
        }
        return v;
    };
    EXPECT_EQ(precos(2, QString()), (QStringList{"R$ 10,00", ""})); // first dialog cancelled
    EXPECT_EQ(precos(6, "-30"), (QStringList{"R$ 13,00", ""}));     // the minus is refused
    EXPECT_EQ(TfrmRelProdutosPercet::percentual(), Decimal::deInteiro(30));
    EXPECT_EQ(precos(2, "50"), (QStringList{"R$ 13,00", ""}));      // cancelled: 30 stays
    EXPECT_EQ(precos(6, "12,5"), (QStringList{"R$ 11,25", ""}));
}

// The birthday window: January 1 to 31 on show, re-read on every change, never the customers
// without a birth date; "&Imprimir" prints what it shows.
TEST_F(RelatoriosCadastro, BirthdayWindow)
{
    executar("INSERT INTO TBCLIENTES (COD, NOME, NASCIMENTO, FONE) VALUES ('00000001', 'ANA', '1990-01-31', '3232')");
    executar("INSERT INTO TBCLIENTES (COD, NOME, NASCIMENTO) VALUES ('00000002', 'BIA', '1985-02-05')");
    executar("INSERT INTO TBCLIENTES (COD, NOME, NASCIMENTO) VALUES ('00000003', 'CAIO', '1970-02-10')");
    executar("INSERT INTO TBCLIENTES (COD, NOME) VALUES ('00000004', 'DANI')");

    std::shared_ptr<const rel::Documento> impresso;
    RoteiroModal preview(pontoVisualizarRelatorio);
    preview.responderCom([&](const auto &c) {
        impresso = std::get<0>(c);
        return 0;
    });
    RoteiroModal exibir(pontoExibirModal);
    exibir.responderCom([&](const auto &ch) {
        auto *j = qobject_cast<TFrmAniversario *>(std::get<0>(ch));
        EXPECT_TRUE(j);
        if (!j)
            return 0;
        auto nomes = [j] {
            QStringList n;
            for (int i = 0; i < j->qrPadrao->rowCount(); ++i)
                n << j->qrPadrao->valor(i, "NOME").toString();
            return n;
        };
        j->show();
        EXPECT_EQ(j->windowTitle(), "Relação de Aniversáriantes");
        EXPECT_EQ(j->cbMes->currentText(), "JANEIRO");
        EXPECT_EQ(j->cbDiaF->currentText(), "31");
        EXPECT_EQ(nomes(), QStringList{"ANA"});
        j->cbMes->setCurrentText("FEVEREIRO");
        EXPECT_EQ(nomes(), (QStringList{"BIA", "CAIO"}));
        j->cbDiaI->setCurrentText("10");
        j->cbDiaF->setCurrentText("05");
        EXPECT_EQ(nomes(), QStringList{});
        j->cbDiaI->setCurrentText("01");
        EXPECT_EQ(nomes(), QStringList{"BIA"});
        j->btImprimir->click();
        j->hide();
        return 0;
    });
    executarEntrada("RelAniversariantes1");
    ASSERT_TRUE(impresso);
    EXPECT_EQ(coluna(*impresso, "NOME"), QStringList{"BIA"});
    const QStringList t = textos(*impresso);
    for (const char *s : {"Relação de Aniversariantes", "15/03/2026", "05/02/1985", "Pag.: 1"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(s))) << s << t.join('|').toStdString();
    EXPECT_TRUE(t.filter("Impresso").isEmpty());
}

// The tax-situation picker prints all groups or one, nothing with no group chosen, and stays
// open for another print.
TEST_F(RelatoriosCadastro, TaxSituationGroupPicker)
{
    executar("INSERT INTO TBGRUPO (COD, DESCRICAO) VALUES ('00000001', 'BEBIDAS')");
    executar("INSERT INTO TBGRUPO (COD, DESCRICAO) VALUES ('00000002', 'A''GUA')");
    produto("00000001", "CERVEJA", "GRUPO, SIT_TRIBUTARIA, CSON, ICMS", "'00000001', '060', '500', 18");
    produto("00000002", "PAO", "GRUPO", "'00000002'");

    std::vector<std::shared_ptr<const rel::Documento>> impressos;
    RoteiroModal preview(pontoVisualizarRelatorio);
    preview.semprePadrao(0);
    for (int i = 0; i < 3; ++i)
        preview.responderCom([&](const auto &c) {
            impressos.push_back(std::get<0>(c));
            return 0;
        });
    RoteiroModal exibir(pontoExibirModal);
    exibir.responderCom([&](const auto &ch) {
        auto *j = qobject_cast<TfrmSelGrupoCST *>(std::get<0>(ch));
        EXPECT_TRUE(j);
        if (!j)
            return 0;
        EXPECT_EQ(j->windowTitle(), "Selecionar o Grupo");
        EXPECT_EQ(j->GradientGauge1->Text(), "Produtos com Cod. de Sit. Tributária");
        EXPECT_TRUE(j->rbTodos->isChecked());
        EXPECT_FALSE(j->cbGrupo->isEnabled());
        j->btImprimir->click();
        j->rbSelecionar->setChecked(true);
        EXPECT_TRUE(j->cbGrupo->isEnabled());
        j->btImprimir->click(); // no group chosen: nothing
        j->cbGrupo->setCurrentText("BEBIDAS");
        j->btImprimir->click();
        j->cbGrupo->setCurrentText("A'GUA");
        j->btImprimir->click();
        return 0;
    });
    executarEntrada("RelSituacaoTributaria1");
    ASSERT_EQ(impressos.size(), 3u);
    EXPECT_EQ(coluna(*impressos[0], "COD"), (QStringList{"00000001", "00000002"}));
    EXPECT_TRUE(textos(*impressos[0]).contains(QString::fromUtf8("RELAÇÃO DE PRODUTOS - C.S.T - GRUPO: TODOS")));
    EXPECT_EQ(coluna(*impressos[1], "COD"), QStringList{"00000001"});
    const QStringList t = textos(*impressos[1]);
    for (const char *s : {"RELAÇÃO DE PRODUTOS - C.S.T - GRUPO: BEBIDAS", "060", "500", "18,00", "C.S.T", "Redução"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(s))) << s;
    EXPECT_EQ(coluna(*impressos[2], "COD"), QStringList{"00000002"});
}

// The product lists of a group, without margin, without barcode and without cost.
TEST_F(RelatoriosCadastro, GroupMarginBarcodeAndCostLists)
{
    executar("INSERT INTO TBGRUPO (COD, DESCRICAO) VALUES ('00000001', 'BEBIDAS')");
    produto("00000001", "CERVEJA", "GRUPO, MARGEM, BARRAS, CUSTO", "'00000001', 30, '7891', 2");
    produto("00000002", "PAO", "MARGEM, BARRAS, CUSTO, PRECO", "0, ' ', 0, 1.5");
    produto("00000003", "SAL", "", "");

    RoteiroModal grupo(pontoPesquisarGrupo);
    grupo.responder(QVariantHash{{"COD", "00000001"}, {"DESCRICAO", "BEBIDAS"}});
    auto d = rodar("RelSelecionarGrupo1");
    ASSERT_TRUE(d);
    EXPECT_EQ(coluna(*d, "COD"), QStringList{"00000001"});
    EXPECT_TRUE(textos(*d).contains(QString::fromUtf8("RELATÓRIO DE PRODUTOS - GRUPO BEBIDAS")));

    d = rodar("RelSemMargem1");
    ASSERT_TRUE(d);
    EXPECT_EQ(coluna(*d, "COD"), (QStringList{"00000002", "00000003"}));
    EXPECT_TRUE(textos(*d).contains(QString::fromUtf8("RELATÓRIO GERAL DE PRODUTOS SEM MARGEM DE LUCRO")));
    EXPECT_TRUE(textos(*d).contains("R$ 1,50"));

    d = rodar("RelSemBarras1");
    ASSERT_TRUE(d);
    EXPECT_EQ(coluna(*d, "COD"), (QStringList{"00000002", "00000003"}));
    EXPECT_TRUE(textos(*d).contains(QString::fromUtf8("RELAÇÃO DE PRODUTOS SEM  COD DE BARRAS")));

    d = rodar("RelSemCusto1");
    ASSERT_TRUE(d);
    EXPECT_EQ(coluna(*d, "COD"), (QStringList{"00000002", "00000003"}));
    EXPECT_TRUE(textos(*d).contains(QString::fromUtf8("RELAÇÃO DE PRODUTOS SEM PREÇO DE CUSTO")));
}

// The low-stock list of the stock reports' group picker: at or under the minimum, all groups or
// one group.
TEST_F(RelatoriosCadastro, LowStockOfAllGroupsOrOne)
{
    produto("00000001", "ARROZ", "GRUPO, ESTOQUEMIN", "'00000001', 5", {5});
    produto("00000002", "FEIJAO", "GRUPO, ESTOQUEMIN", "'00000002', 5", {2});
    produto("00000003", "SAL", "GRUPO, ESTOQUEMIN", "'00000001', 5", {9});

    std::vector<std::shared_ptr<const rel::Documento>> vistos;
    RoteiroModal preview(pontoVisualizarRelatorio);
    preview.semprePadrao(0);
    for (int i = 0; i < 2; ++i)
        preview.responderCom([&](const auto &c) {
            vistos.push_back(std::get<0>(c));
            return 0;
        });
    ASSERT_TRUE(imprimirEstoqueBaixo);
    imprimirEstoqueBaixo(std::nullopt);
    imprimirEstoqueBaixo(GrupoEscolhido{"00000001", "GRAOS"});
    ASSERT_EQ(vistos.size(), 2u);
    EXPECT_EQ(coluna(*vistos[0], "COD"), (QStringList{"00000001", "00000002"}));
    EXPECT_TRUE(textos(*vistos[0]).contains(QString::fromUtf8("RELATÓRIO GERAL DE PRODUTOS COM ESTOQUE BAIXO")));
    EXPECT_EQ(coluna(*vistos[1], "COD"), QStringList{"00000001"});
    EXPECT_TRUE(textos(*vistos[1]).contains("PRODUTOS COM ESTOQUE BAIXO - GRUPO: GRAOS"));
}
