/*
 * Checks the search windows and the query helpers under them against a real test database. Tests
 * insert rows, open a list or a window, feed it an answer through a scripted prompt and then look
 * at the rows listed and the row it stands on. Windows with a search timer have it stopped after
 * show(), and the test sends the typed character itself, so the prompt comes at a known moment.
 * Where order or matching is at stake, the expected rows come from a plain SQL query or from data
 * chosen so that each rule picks a different row.
 */
#include "platform/ModeloChaveado.h"
#include "shell/untAguarde.h"
#include "shell/untGradientGauge.h"
#include "shell/untPesCFOP.h"
#include "shell/untPesCST.h"
#include "shell/untPesCidades.h"
#include "shell/untPesCli.h"
#include "shell/untPesGrupo.h"
#include "shell/untPesNCM.h"
#include "shell/untPesProd.h"
#include "shell/untRotinas.h"
#include "support/BancoTeste.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

namespace {

QString texto(const QVariant &v) { return v.toString(); }

} // namespace

// Fixture with helpers that insert customers and products and read back a column of a list. Each
// insert is committed at once, so the connection's later readings find it.
class Pesquisas : public BancoTeste {
protected:
    // An empty CPF, nickname or wholesale mark is stored as NULL, not as an empty text, which is
    // how a customer who never had one looks.
    void cliente(const QString &cod, const QString &nome, const QString &cpf = {}, const QString &apelido = {},
                 const QString &atacado = {})
    {
        fb::Transacao t(*db);
        fb::Comando c(t, QStringLiteral("INSERT INTO TBCLIENTES (COD, NOME, CPF, APELIDO, ATACADO, ENDERECO) "
                                        "VALUES (:COD, :NOME, :CPF, :APELIDO, :ATACADO, 'RUA A')"));
        c.definir(QStringLiteral("COD"), cod)
            .definir(QStringLiteral("NOME"), nome)
            .definir(QStringLiteral("CPF"), cpf.isEmpty() ? QVariant() : QVariant(cpf))
            .definir(QStringLiteral("APELIDO"), apelido.isEmpty() ? QVariant() : QVariant(apelido))
            .definir(QStringLiteral("ATACADO"), atacado.isEmpty() ? QVariant() : QVariant(atacado));
        c.executar();
        t.commit();
    }
    // flags needs three characters, for MATPRIMA, ITEMCONSUMO and IMOBILIZADO in that order; "-"
    // stores NULL, so "S-N" gives 'S', NULL, 'N'. Price 9.9 and brand MARCA X are fixed here, and
    // a test further down relies on them.
    void produto(const QString &cod, const QString &descricao, const char *flags = "NNN", const char *estoque = nullptr,
                 const QString &barras = {}, const QString &referencia = {})
    {
        fb::Transacao t(*db);
        fb::Comando c(t, QStringLiteral("INSERT INTO TBPRODUTOS (COD, DESCRICAO, MATPRIMA, ITEMCONSUMO, IMOBILIZADO, "
                                        "BARRAS, REFERENCIA, PRECO, MARCA) VALUES (:COD, :D, :M, :C, :I, :B, :R, 9.9, 'MARCA X')"));
        const auto flag = [](char f) { return f == '-' ? QVariant() : QVariant(QString(QChar::fromLatin1(f))); };
        c.definir(QStringLiteral("COD"), cod)
            .definir(QStringLiteral("D"), descricao)
            .definir(QStringLiteral("M"), flag(flags[0]))
            .definir(QStringLiteral("C"), flag(flags[1]))
            .definir(QStringLiteral("I"), flag(flags[2]))
            .definir(QStringLiteral("B"), barras.isEmpty() ? QVariant() : QVariant(barras))
            .definir(QStringLiteral("R"), referencia.isEmpty() ? QVariant() : QVariant(referencia));
        c.executar();
        // Stock is given through an opening movement, not by writing it on the product; without
        // estoque the product has no movement at all. The text must be a valid number, as the
        // result of deTexto is used unchecked. Product and movement are committed together.
        if (estoque) {
            fb::Comando m(t, QStringLiteral("INSERT INTO TBESTOQUESDET (LOJA, PRODUTO, MOVIMENTO, DATA, ENTRADA, SAIDA, "
                                            "HISTORICO, MD5) VALUES ('00000000', :P, '00000000', CURRENT_DATE, :E, 0, 'INICIAL', 0)"));
            m.definir(QStringLiteral("P"), cod).definir(QStringLiteral("E"), *Decimal::deTexto(QString::fromLatin1(estoque)));
            m.executar();
        }
        t.commit();
    }
    // Covers only the rows the model has read so far. For a list that reads in blocks, fetch the
    // rest first or the result will be cut short.
    QStringList coluna(const QAbstractItemModel &m, int c)
    {
        QStringList v;
        for (int i = 0; i < m.rowCount(); ++i)
            v << m.data(m.index(i, c), Qt::EditRole).toString();
        return v;
    }
};

// ------------------------------------------------------------------ the list read from any point

TEST_F(Pesquisas, ModeloChaveadoLeNaOrdemDosDoisLados)
{
    // Codes fall from 00000100 to 00000064 while the twelve names repeat, so "CLIENTE 00" occurs
    // four times. Equal names must then be put in order by code, and insertion order cannot pass
    // for the right one.
    for (int i = 0; i < 37; ++i)
        cliente(QString::number(100 - i).rightJustified(8, u'0'), QStringLiteral("CLIENTE %1").arg(i % 12, 2, 10, QLatin1Char('0')));
    cliente(QStringLiteral("00000001"), QString()); // no name: first of the list
    QStringList esperado;
    {
        fb::Transacao t(*db, fb::OpcoesTransacao::leitura());
        // The database's own ordering is the reference: missing names first, then name, with the
        // code to settle equal names.
        fb::Comando c(t, QStringLiteral("SELECT COD FROM TBCLIENTES ORDER BY NOME NULLS FIRST, COD"));
        c.executar();
        while (c.proximo())
            esperado << c.campo(0).texto();
    }
    ModeloChaveado m;
    // With the customer without a name there are 38 rows, so blocks of five force several
    // readings, and runs of equal names fall across the block borders. A row lost or read twice at
    // a border would show in the comparison.
    m.definirTamanhoBloco(5);
    m.abrir(*db, consultaClientes(FiltroClientes::Todos));
    while (m.canFetchMore())
        m.fetchMore();
    EXPECT_EQ(coluna(m, m.coluna(QStringLiteral("COD"))), esperado);

    // Positioned in the middle, it reads upwards and downwards to the same whole list.
    const auto chave = localizarCliente(m, QStringLiteral("CLIENTE 07"));
    ASSERT_TRUE(chave);
    EXPECT_EQ(m.posicionar(*chave), m.linhaDaChave(*chave)); // already read: no new reading
    // Closed and opened again so that the rows read above are dropped. Positioning must then start
    // a new reading at the key itself, which is why it lands on row 0.
    m.fechar();
    m.abrir(*db, consultaClientes(FiltroClientes::Todos));
    EXPECT_EQ(m.posicionar(*chave), 0);
    EXPECT_TRUE(m.podeBuscarAcima());
    // Rows read upwards go in before those already there, so row numbers shift during this loop;
    // only the finished list is compared.
    while (m.podeBuscarAcima())
        m.buscarAcima();
    while (m.canFetchMore())
        m.fetchMore();
    EXPECT_EQ(coluna(m, m.coluna(QStringLiteral("COD"))), esperado);
}

// ------------------------------------------------------------------ customers

TEST_F(Pesquisas, ClienteLocalizaPorNomeCpfApelidoCodigo)
{
    // The data makes "123" fit four customers in four ways: a name, a CPF, a nickname and a code.
    // That lets the test show the order in which the search tries them.
    cliente(QStringLiteral("00000001"), QStringLiteral("ANA PAULA"), QStringLiteral("12399988877"), QStringLiteral("ANINHA"));
    cliente(QStringLiteral("00000002"), QStringLiteral("BRUNO"), QStringLiteral("55566677788"), QStringLiteral("123 DO BAR"));
    cliente(QStringLiteral("00000123"), QStringLiteral("CARLA"), {}, QStringLiteral("CACA"));
    cliente(QStringLiteral("00000004"), QStringLiteral("daniel minusculo"));
    cliente(QStringLiteral("00000005"), QStringLiteral("123 MATERIAIS"));
    ModeloChaveado m;
    m.abrir(*db, consultaClientes(FiltroClientes::Todos));
    struct Caso {
        const char *resposta;
        const char *cod; // "" : not found
    };
    const Caso casos[] = {
        {"123", "00000005"},   // a name that starts with 123 comes first
        {"ANA", "00000001"},
        {"DANIEL", "00000004"}, // letter case of the name is ignored
        {"555", "00000002"},    // CPF
        {"ANINHA", "00000001"}, // nickname
        {"CACA", "00000123"},
        {"2", "00000002"},      // code 00000002
        {"ZZZ", ""},
        {"NOME MAIS LONGO QUE O CPF", ""}, // wider than CPF and COD: not found, no error
        {"UM NOME QUE PASSA DAS SESSENTA LETRAS DA COLUNA NOME DO CLIENTE, SEM ERRO", ""},
    };
    for (const Caso &c : casos) {
        const auto k = localizarCliente(m, QString::fromLatin1(c.resposta));
        // An empty code marks an answer that must find nothing; it must come back as an empty
        // result, without an error.
        if (!*c.cod) {
            EXPECT_FALSE(k.has_value()) << c.resposta;
            continue;
        }
        ASSERT_TRUE(k.has_value()) << c.resposta;
        // The key ends with the customer's code, so its ending is enough to tell which customer
        // was found.
        EXPECT_TRUE(k->endsWith(QString::fromLatin1(c.cod))) << c.resposta;
    }
    // Without the name, 123 goes on to the CPF, then the nickname, then the code.
    executar(QStringLiteral("DELETE FROM TBCLIENTES WHERE COD = '00000005'"));
    EXPECT_TRUE(localizarCliente(m, QStringLiteral("123"))->endsWith(QStringLiteral("00000001")));
    executar(QStringLiteral("UPDATE TBCLIENTES SET CPF = NULL WHERE COD = '00000001'"));
    EXPECT_TRUE(localizarCliente(m, QStringLiteral("123"))->endsWith(QStringLiteral("00000002")));
    executar(QStringLiteral("UPDATE TBCLIENTES SET APELIDO = NULL WHERE COD = '00000002'"));
    EXPECT_TRUE(localizarCliente(m, QStringLiteral("123"))->endsWith(QStringLiteral("00000123")));
}

// Names and descriptions in every spelling give the same rows, in the same order, as the plain
// test of the upper-cased text would: "%" and "_" are text, accents and letter case count as typed.
TEST_F(Pesquisas, PrefixoEncontraOMesmoQueOTesteSimples)
{
    const QStringList textos = {QStringLiteral("MARTELO"), QStringLiteral("Martelo leve"), QStringLiteral("martelo pequeno"),
                                QStringLiteral("MAR"), QStringLiteral("MARÇO"), QStringLiteral("março fim"),
                                QStringLiteral("MÁRIO"), QStringLiteral("mário"), QStringLiteral("ÁGUA SANITÁRIA"),
                                QStringLiteral("água de coco"), QStringLiteral("50% OFF"), QStringLiteral("50 PEÇAS"),
                                QStringLiteral("A_B"), QStringLiteral("AXB"), QStringLiteral("ÿOGA"), QStringLiteral("ŸOGA"),
                                QStringLiteral("ZEBRA"), QStringLiteral("MARTELO DE BORRACHA")};
    // Every text becomes both a customer and a product with the same code, so one set of spellings
    // serves both searches.
    for (int i = 0; i < textos.size(); ++i) {
        const QString cod = QString::number(i + 1).rightJustified(8, u'0');
        cliente(cod, textos[i]);
        produto(cod, textos[i]);
    }
    // "Mar" is not put in capitals here: the reference query compares it as typed with the
    // capitalised name, and the search must agree with that result.
    const QStringList prefixos = {QStringLiteral("MAR"), QStringLiteral("MART"), QStringLiteral("Mar"), QStringLiteral("MARÇ"),
                                  QStringLiteral("MÁR"), QStringLiteral("ÁGU"), QStringLiteral("50%"), QStringLiteral("A_B"),
                                  QStringLiteral("A"), QStringLiteral("ŸO"), QStringLiteral("ZZZ"), QString()};
    // Runs a reference query with its single parameter V and returns the first column in the
    // query's order.
    auto consulta = [this](const QString &sql, const QString &valor) {
        QStringList r;
        fb::Transacao t(*db, fb::OpcoesTransacao::leitura());
        fb::Comando c(t, sql);
        c.definir(QStringLiteral("V"), valor);
        c.executar();
        while (c.proximo())
            r << c.campo(0).texto();
        return r;
    };
    ModeloChaveado clientes;
    clientes.abrir(*db, consultaClientes(FiltroClientes::Todos));
    for (const QString &p : prefixos) {
        // Customers: the first match and each next one (F3), in the list's order.
        const QStringList esperado = consulta(QStringLiteral("SELECT COALESCE(NOME, '') || ASCII_CHAR(1) || COD FROM TBCLIENTES "
                                                             "WHERE UPPER(NOME) STARTING WITH :V ORDER BY 1"), p);
        QStringList achados;
        // The size test keeps a search that goes round in circles from running for ever. With 18
        // texts the loop stops at 19 keys at the latest, more than the reference can hold, so the
        // comparison then fails.
        for (auto k = localizarCliente(clientes, p); k && achados.size() <= textos.size();
             k = localizarProximoCliente(clientes, p, *k))
            achados << *k;
        EXPECT_EQ(achados, esperado) << qPrintable(p);

        // Products, "Começa com".
        ModeloConsulta m;
        // The products were inserted without stock and the test is about text only, so all three
        // weights are added together and the minimum is the one that lets products without stock
        // through.
        m.abrir(*db, sqlListaProdutos(PesoMateriaPrima | PesoConsumo | PesoImobilizado),
                {{QStringLiteral("DSC"), padraoPesquisa(p, ModoPesquisa::ComecaCom)},
                 {QStringLiteral("EST"), QVariant::fromValue(estoqueMinimo(true))}});
        m.buscarTudo();
        EXPECT_EQ(coluna(m, m.coluna(QStringLiteral("COD"))),
                  consulta(QStringLiteral("SELECT COD FROM TBPRODUTOS WHERE UPPER(DESCRICAO) LIKE :V ORDER BY DESCRICAO"),
                           padraoPesquisa(p, ModoPesquisa::ComecaCom)))
            << qPrintable(p);
    }
}

// Follows one window through its whole life: opening, search, next match, a typed letter, OK,
// opening again and cancelling. Each step starts from the row and state left by the one before, so
// their order matters.
TEST_F(Pesquisas, JanelaClientesAbrePerguntandoEProcura)
{
    cliente(QStringLiteral("00000001"), QStringLiteral("ANA"));
    cliente(QStringLiteral("00000002"), QStringLiteral("JOAO A"));
    cliente(QStringLiteral("00000003"), QStringLiteral("JOAO B"));
    cliente(QStringLiteral("00000004"), QStringLiteral("JOAO C"));
    // This customer can be found under "joao" only by nickname, which makes it the last hit of the
    // F3 chain below.
    cliente(QStringLiteral("00000005"), QStringLiteral("MARIA"), {}, QStringLiteral("JOAOZINHA"));
    RoteiroModal prompt(pontoPedirTexto);
    RoteiroModal mensagens(pontoMostrarMensagem);
    mensagens.semprePadrao(mrCancelar);

    TfrmPesCli janela(*db, QStringLiteral("001"));
    EXPECT_EQ(janela.windowTitle(), QStringLiteral("Corvantel - Pesquisa de Clientes"));
    janela.show();
    EXPECT_TRUE(janela.timerBusca()->isActive()); // the prompt opens at once...
    // Stopped so that the timer cannot open the prompt by itself in the middle of the test; the
    // next step sends the same blank by hand.
    janela.timerBusca()->stop();
    EXPECT_EQ(janela.Panels[3]->text(), QStringLiteral("TODOS OS CLIENTES"));
    EXPECT_EQ(janela.qrPadrao->rowCount(), 5);

    prompt.responder(QStringLiteral("joao"));
    janela.caractereDigitado(u' '); // ...as the blank the timer sends: empty
    ASSERT_EQ(prompt.chamadas().size(), 1u);
    EXPECT_EQ(std::get<0>(prompt.ultima()), QStringLiteral("Localizar Cliente"));
    EXPECT_EQ(std::get<1>(prompt.ultima()), QStringLiteral("Informe o Nome / Apelido / CPF"));
    EXPECT_EQ(std::get<2>(prompt.ultima()), QString());
    EXPECT_EQ(std::get<3>(prompt.ultima()), QStringLiteral("Corvantel - Pesquisa"));
    // The answer was typed in small letters and the name is stored in capitals, so the window must
    // convert it before searching.
    EXPECT_EQ(texto(janela.linhaAtual()->value(QStringLiteral("COD"))), QStringLiteral("00000002"));
    EXPECT_EQ(janela.Panels[3]->text(), QStringLiteral("F3 - Localizar próximo"));

    // F3 starts at the very next row, then goes on to the nickname.
    QTest::keyClick(janela.DBGrid1, Qt::Key_F3);
    EXPECT_EQ(texto(janela.linhaAtual()->value(QStringLiteral("COD"))), QStringLiteral("00000003"));
    QTest::keyClick(janela.DBGrid1, Qt::Key_F3);
    EXPECT_EQ(texto(janela.linhaAtual()->value(QStringLiteral("COD"))), QStringLiteral("00000004"));
    QTest::keyClick(janela.DBGrid1, Qt::Key_F3);
    EXPECT_EQ(texto(janela.linhaAtual()->value(QStringLiteral("COD"))), QStringLiteral("00000005"));
    // No match is left after the nickname: the message appears, the F3 hint goes away and the list
    // returns to its first row.
    QTest::keyClick(janela.DBGrid1, Qt::Key_F3);
    ASSERT_EQ(mensagens.chamadas().size(), 1u);
    EXPECT_EQ(std::get<0>(mensagens.ultima()), QStringLiteral("Cliente Não Encontrado"));
    EXPECT_EQ(janela.Panels[3]->text(), QString());
    EXPECT_EQ(janela.linhaCorrente(), 0);

    // A letter typed on the grid opens the prompt with that letter.
    prompt.responder(QStringLiteral("MAR"));
    QTest::keyClick(janela.DBGrid1, Qt::Key_M);
    EXPECT_EQ(std::get<2>(prompt.ultima()), QStringLiteral("m"));
    EXPECT_EQ(texto(janela.linhaAtual()->value(QStringLiteral("NOME"))), QStringLiteral("MARIA"));

    // "OK" leaves the list for the caller; "Cancelar" closes it.
    QTest::keyClick(janela.DBGrid1, Qt::Key_Return);
    EXPECT_EQ(janela.result(), 1);
    EXPECT_EQ(texto(janela.linhaAtual()->value(QStringLiteral("COD"))), QStringLiteral("00000005"));
    janela.show();
    janela.timerBusca()->stop();
    QTest::keyClick(janela.DBGrid1, Qt::Key_Escape);
    EXPECT_EQ(janela.result(), 2);
    EXPECT_FALSE(janela.qrPadrao->aberto());
    EXPECT_FALSE(janela.linhaAtual().has_value());
}

// Covers the three states of the wholesale mark: 'S', 'N' and never set.
TEST_F(Pesquisas, ClientesDeAtacadoSoComOpcaoDoCaixa)
{
    cliente(QStringLiteral("00000001"), QStringLiteral("ATACADISTA"), {}, {}, QStringLiteral("S"));
    cliente(QStringLiteral("00000002"), QStringLiteral("VAREJO SEM MARCA"));
    cliente(QStringLiteral("00000003"), QStringLiteral("VAREJO N"), {}, {}, QStringLiteral("N"));
    TfrmPesCli janela(*db, QStringLiteral("001"));
    janela.show();
    janela.timerBusca()->stop();
    // A false answer means the key was not used; the list must keep all three customers.
    EXPECT_FALSE(janela.teclaFuncao(Qt::Key_F7)); // this cash box has ATACADO "N"
    EXPECT_EQ(janela.qrPadrao->rowCount(), 3);
    janela.reject();

    // The option is changed while the window is closed, and the next show() must already follow
    // it; the same window object is used on purpose.
    executar(QStringLiteral("UPDATE TBOPCOES SET ATACADO = 'S' WHERE CAIXA = '001'"));
    janela.show();
    janela.timerBusca()->stop();
    EXPECT_TRUE(janela.teclaFuncao(Qt::Key_F7));
    EXPECT_EQ(coluna(*janela.qrPadrao, janela.qrPadrao->coluna(QStringLiteral("COD"))), QStringList{QStringLiteral("00000001")});
    EXPECT_EQ(janela.Panels[3]->text(), QStringLiteral("CLIENTES DE ATACADO"));
    EXPECT_TRUE(janela.teclaFuncao(Qt::Key_F6));
    // A customer whose mark was never set counts as retail, so both 00000003 and 00000002 appear,
    // in order of name.
    EXPECT_EQ(coluna(*janela.qrPadrao, janela.qrPadrao->coluna(QStringLiteral("COD"))),
              (QStringList{QStringLiteral("00000003"), QStringLiteral("00000002")}));
    EXPECT_EQ(janela.Panels[3]->text(), QStringLiteral("CLIENTES DE VAREJO"));
    EXPECT_TRUE(janela.teclaFuncao(Qt::Key_F5));
    EXPECT_EQ(janela.qrPadrao->rowCount(), 3);
    EXPECT_EQ(janela.Panels[3]->text(), QStringLiteral("TODOS OS CLIENTES"));
    janela.reject();
}

// The two options answer differently. The search moves to a row and keeps the list, while the
// filter narrows the list itself.
TEST_F(Pesquisas, ClienteFonetico)
{
    cliente(QStringLiteral("00000001"), QStringLiteral("ANTONIO"));
    cliente(QStringLiteral("00000002"), QStringLiteral("MANOEL DA SILVA"));
    cliente(QStringLiteral("00000003"), QStringLiteral("MANUEL"));
    cliente(QStringLiteral("00000004"), QStringLiteral("ZACARIAS MANOEL"));
    RoteiroModal prompt(pontoPedirTexto);
    TfrmPesCli janela(*db, QStringLiteral("001"));
    janela.show();
    janela.timerBusca()->stop();
    janela.cbFonetica->setChecked(true);

    // "Pesquisar Foneticamente": positioned on the first key that starts like MANUEL's.
    janela.rbPesquisarFonetica->setChecked(true);
    prompt.responder(QStringLiteral("MANUEL"));
    janela.caractereDigitado(u' ');
    EXPECT_EQ(std::get<0>(prompt.ultima()), QStringLiteral("Busca Fonética"));
    EXPECT_EQ(std::get<2>(prompt.ultima()), QStringLiteral(" ")); // the blank is kept here
    EXPECT_EQ(texto(janela.linhaAtual()->value(QStringLiteral("COD"))), QStringLiteral("00000003"));

    // "Filtro fonétco": the list keeps the keys that end like MANOEL's.
    janela.rbFiltroFonetico->setChecked(true);
    // MANOEL must leave just the customer written MANUEL: the comparison is made on the sound key,
    // not on the letters.
    prompt.responder(QStringLiteral("MANOEL"));
    janela.caractereDigitado(u'M');
    EXPECT_EQ(std::get<1>(prompt.ultima()), QStringLiteral("Informe o nome desejado"));
    EXPECT_EQ(janela.filtro(), FiltroClientes::Fonetico);
    // The "%" at the front makes this a match on the end of the key, and the blanks at the end
    // belong to the pattern.
    EXPECT_EQ(janela.qrPadrao->consulta().parametros.value(QStringLiteral("SOM")).toString(), QStringLiteral("%623     "));
    EXPECT_EQ(coluna(*janela.qrPadrao, janela.qrPadrao->coluna(QStringLiteral("COD"))),
              QStringList{QStringLiteral("00000003")});
    janela.reject();
}

// ------------------------------------------------------------------ products

TEST_F(Pesquisas, ProdutoModosEPadrao)
{
    // The mode only decides where "%" goes: after the text for a beginning, on both sides for any
    // place, before it for an ending.
    EXPECT_EQ(padraoPesquisa(QStringLiteral("ABC"), ModoPesquisa::ComecaCom), QStringLiteral("ABC%"));
    EXPECT_EQ(padraoPesquisa(QStringLiteral("ABC"), ModoPesquisa::Contem), QStringLiteral("%ABC%"));
    EXPECT_EQ(padraoPesquisa(QStringLiteral("ABC"), ModoPesquisa::TerminaCom), QStringLiteral("%ABC"));
    // One letter or digit is enough: "-9-" counts because of the 9, while signs, blanks and an
    // empty text do not. The product window uses this difference to choose between a new search
    // and a move within the list.
    EXPECT_TRUE(temLetraOuDigito(QStringLiteral("-9-")));
    EXPECT_FALSE(temLetraOuDigito(QStringLiteral("-/ ")));
    EXPECT_FALSE(temLetraOuDigito(QString()));

    EXPECT_EQ(modoPadrao(*db), ModoPesquisa::ComecaCom);
    // 2 and 3 select their own modes; 9 stands for a stored value that is not known and must fall
    // back to the beginning of the text.
    for (const auto &[valor, modo] : {std::pair{2, ModoPesquisa::Contem}, std::pair{3, ModoPesquisa::TerminaCom},
                                      std::pair{9, ModoPesquisa::ComecaCom}}) {
        executar(QStringLiteral("UPDATE TBOPCOESGERAIS SET PESQUISA_PADRAO = %1").arg(valor));
        EXPECT_EQ(modoPadrao(*db), modo) << valor;
    }
}

// The weights add up: 1 brings in raw materials, 2 consumption items and 4 fixed assets, so 5
// gives the first and the last. Products without any mark are listed for every weight.
TEST_F(Pesquisas, ProdutoTiposPorPeso)
{
    produto(QStringLiteral("00000001"), QStringLiteral("ARROZ COMUM"), "NNN", "5");
    produto(QStringLiteral("00000002"), QStringLiteral("ARROZ MATERIA"), "SNN", "5");
    produto(QStringLiteral("00000003"), QStringLiteral("ARROZ CONSUMO"), "NSN", "5");
    produto(QStringLiteral("00000004"), QStringLiteral("ARROZ IMOBILIZADO"), "NNS", "5");
    produto(QStringLiteral("00000005"), QStringLiteral("ARROZ SEM MARCAS"), "---", "5"); // flags never set
    // Flags that are NULL must count as not set. A plain comparison with NULL in SQL is neither
    // true nor false, and could drop this product from the list.
    produto(QStringLiteral("00000006"), QStringLiteral("ARROZ EM FALTA"), "NNN");
    // Has no stock, and the minimum used below asks for some, so it is missing from every expected
    // list, even for weight 7.
    const QStringList base = {QStringLiteral("00000001"), QStringLiteral("00000005")};
    const QList<QPair<int, QStringList>> casos = {
        {0, base},
        {1, base + QStringList{QStringLiteral("00000002")}},
        {2, base + QStringList{QStringLiteral("00000003")}},
        {3, base + QStringList{QStringLiteral("00000002"), QStringLiteral("00000003")}},
        {4, base + QStringList{QStringLiteral("00000004")}},
        {5, base + QStringList{QStringLiteral("00000002"), QStringLiteral("00000004")}},
        {6, base + QStringList{QStringLiteral("00000003"), QStringLiteral("00000004")}},
        {7, base + QStringList{QStringLiteral("00000002"), QStringLiteral("00000003"), QStringLiteral("00000004")}},
    };
    for (const auto &[peso, esperado] : casos) {
        ModeloConsulta m;
        m.abrir(*db, sqlListaProdutos(peso),
                {{QStringLiteral("DSC"), QStringLiteral("ARROZ%")}, {QStringLiteral("EST"), QVariant::fromValue(estoqueMinimo(false))}});
        m.buscarTudo();
        QStringList cods = coluna(m, m.coluna(QStringLiteral("COD")));
        // Order is not what is tested here, so both sides are sorted before the comparison.
        cods.sort();
        QStringList e = esperado;
        e.sort();
        EXPECT_EQ(cods, e) << peso;
    }
}

// Each product is reached in its own way: 1 has stock and begins with CAFE, 2 has none, and 3 has
// the word only at its end. The steps share one window, so the mode and the tick carry over from
// one to the next.
TEST_F(Pesquisas, ProdutoEmFaltaNaPesquisaENoFiltro)
{
    produto(QStringLiteral("00000001"), QStringLiteral("CAFE COM ESTOQUE"), "NNN", "3", QStringLiteral("7891000000001"));
    produto(QStringLiteral("00000002"), QStringLiteral("CAFE ZERADO"), "NNN", nullptr, QStringLiteral("7891000000002"),
            QStringLiteral("REF-2"));
    produto(QStringLiteral("00000003"), QStringLiteral("XICARA DE CAFE"), "NNN", "1", {}, QStringLiteral("--X"));
    // Gives this product a bar code that begins with a sign, for the search by "/" further down.
    executar(QStringLiteral("UPDATE TBPRODUTOS SET BARRAS = '/7' WHERE COD = '00000002'"));
    RoteiroModal prompt(pontoPedirTexto);
    TfrmPesProd janela(*db);
    EXPECT_EQ(janela.windowTitle(), QStringLiteral("Tarqo - Pesquisa de produtos"));
    janela.show();
    janela.timerBusca()->stop();
    EXPECT_FALSE(janela.qrPadrao->aberto()); // not opened before the first search

    prompt.responder(QStringLiteral("cafe"));
    janela.caractereDigitado(u' ');
    EXPECT_EQ(std::get<0>(prompt.ultima()), QStringLiteral("Pesquisa de produtos"));
    EXPECT_EQ(janela.parametros().value(QStringLiteral("DSC")).toString(), QStringLiteral("CAFE%"));
    // Only 00000001 is left: 00000002 has no stock and 00000003 does not begin with the word.
    EXPECT_EQ(coluna(*janela.qrPadrao, janela.qrPadrao->coluna(QStringLiteral("COD"))), QStringList{QStringLiteral("00000001")});

    // Ticking "em falta" lists the products without stock at once and on every new search.
    janela.cbEmFalta->click();
    // Products out of stock are let in by lowering the minimum to -10000, not by removing the
    // condition. The query keeps its shape and only the parameter changes.
    EXPECT_EQ(janela.parametros().value(QStringLiteral("EST")).value<Decimal>(), Decimal::deInteiro(-10000));
    EXPECT_EQ(janela.qrPadrao->rowCount(), 2);
    janela.definirModo(ModoPesquisa::TerminaCom);
    prompt.responder(QStringLiteral("CAFE"));
    QTest::keyClick(janela.DBGrid1, Qt::Key_C);
    EXPECT_EQ(janela.parametros().value(QStringLiteral("DSC")).toString(), QStringLiteral("%CAFE"));
    EXPECT_EQ(janela.parametros().value(QStringLiteral("EST")).value<Decimal>(), Decimal::deInteiro(-10000));
    EXPECT_EQ(coluna(*janela.qrPadrao, janela.qrPadrao->coluna(QStringLiteral("COD"))), QStringList{QStringLiteral("00000003")});

    // F6 "Contém"; an answer without letters or digits only moves within the list.
    QTest::keyClick(janela.DBGrid1, Qt::Key_F6);
    EXPECT_TRUE(janela.tipoPesquisa.rbContem->isChecked());
    janela.pesquisar(QStringLiteral("CAFE"));
    ASSERT_EQ(janela.qrPadrao->rowCount(), 3);
    // Product 00000002 has the reference REF-2, yet nothing is listed: a new search looks at
    // descriptions, not at references.
    janela.pesquisar(QStringLiteral("REF-")); // has letters: a new search
    EXPECT_EQ(janela.qrPadrao->rowCount(), 0);
    janela.pesquisar(QStringLiteral("CAFE"));
    janela.pesquisar(QStringLiteral("-"));
    EXPECT_EQ(janela.qrPadrao->rowCount(), 3);
    // Back to the first row, so that the move made by the next answer can be seen.
    janela.irParaLinha(0);
    janela.pesquisar(QStringLiteral("--"));
    // "--" has no letter or digit, so the list stays and the window goes to the product whose
    // reference is --X. In the same way, "/" below goes to the bar code /7.
    EXPECT_EQ(janela.linhaAtual()->value(QStringLiteral("COD")).toString(), QStringLiteral("00000003"));
    janela.irParaLinha(0);
    janela.pesquisar(QStringLiteral("/"));
    EXPECT_EQ(janela.linhaAtual()->value(QStringLiteral("COD")).toString(), QStringLiteral("00000002"));

    // Unticked, the filter is reopened with 0.01; a closed list stays closed.
    janela.reject();
    EXPECT_FALSE(janela.qrPadrao->aberto());
    // Unticking with the list closed must change the parameter only. deEscalado(1, 2) is 1 with
    // two decimals, that is 0.01, the least stock a product needs to be listed.
    janela.cbEmFalta->click();
    EXPECT_FALSE(janela.qrPadrao->aberto());
    EXPECT_EQ(janela.parametros().value(QStringLiteral("EST")).value<Decimal>(), Decimal::deEscalado(1, 2));
}

// The labels must follow the current row as soon as the search ends, with no further click.
TEST_F(Pesquisas, ProdutoInformacoesEEscolha)
{
    produto(QStringLiteral("00000001"), QStringLiteral("PARAFUSO"), "NNN", "12.5");
    RoteiroModal prompt(pontoPedirTexto);
    TfrmPesProd janela(*db);
    janela.show();
    janela.timerBusca()->stop();
    prompt.responder(QStringLiteral("PARA"));
    janela.caractereDigitado(u'P');
    EXPECT_EQ(janela.lbMarca->text(), QStringLiteral("MARCA X"));
    // The stock 12.5 is shown with a decimal comma and filled up to two places.
    EXPECT_EQ(janela.lbEstoque->text(), QStringLiteral("12,50"));
    janela.BitBtn1->click();
    // Read after the button has accepted the window: the chosen row must still be available, with
    // the price as an exact decimal and not as text.
    const auto escolha = janela.linhaAtual();
    ASSERT_TRUE(escolha);
    EXPECT_EQ(escolha->value(QStringLiteral("COD")).toString(), QStringLiteral("00000001"));
    EXPECT_EQ(escolha->value(QStringLiteral("PRECO")).value<Decimal>(), *Decimal::deTexto(u"9.9"));
}

// The wait window shows the product search and gets its earlier text back afterwards.
TEST_F(Pesquisas, ProdutoPesquisaMostraOAguarde)
{
    produto(QStringLiteral("00000001"), QStringLiteral("PARAFUSO"), "NNN", "1");
    frmAguarde = new TfrmAguarde;
    // Another task may be using the wait window's text, so the search must put it back; this value
    // stands for such a text.
    frmAguarde->GradientGauge2->setText(QStringLiteral("Texto anterior"));
    TfrmPesProd janela(*db);
    bool visivel = false;
    QString durante;
    // The search runs from start to end inside one call, so the wait window can only be observed
    // from within it. The model's reset signal comes while the rows are being replaced, and the
    // lambda notes the state at that moment.
    QObject::connect(janela.qrPadrao, &QAbstractItemModel::modelAboutToBeReset, &janela, [&] {
        visivel = frmAguarde->isVisible();
        durante = frmAguarde->GradientGauge2->Text();
    });
    janela.pesquisar(QStringLiteral("PARA"));
    EXPECT_TRUE(visivel);
    EXPECT_EQ(durante, QStringLiteral("Encontrando produtos. Aguarde..."));
    EXPECT_FALSE(frmAguarde->isVisible());
    EXPECT_EQ(frmAguarde->GradientGauge2->Text(), QStringLiteral("Texto anterior"));
    EXPECT_EQ(janela.qrPadrao->rowCount(), 1);
    // Created by this test without a parent, so it is deleted here and the global pointer is
    // cleared for the tests that follow.
    delete frmAguarde;
    frmAguarde = nullptr;
}

// ------------------------------------------------------------------ NCM, CST, CFOP, groups, municipalities

TEST_F(Pesquisas, CodigoDoNCM)
{
    // Signs and blanks are dropped. Up to eight digits stay as they are, more are cut to the first
    // seven, and an answer without digits gives eight zeros. So "6109 10 00 1" has nine digits and
    // becomes 6109100.
    const QPair<const char *, const char *> casos[] = {
        {"6109.10.00", "61091000"}, {"123456789", "1234567"}, {"CAMISETA", "00000000"},
        {"61", "61"}, {"6109 10 00 1", "6109100"}, {"%", "00000000"},
    };
    for (const auto &[resposta, codigo] : casos)
        EXPECT_EQ(codigoNCM(QString::fromLatin1(resposta)), QString::fromLatin1(codigo)) << resposta;
}

// An answer made of digits searches by code, any other by description in the chosen mode. The
// descriptions share words at different places, so the three modes give different rows for the
// same answer.
TEST_F(Pesquisas, PesquisaDeNCM)
{
    executar(QStringLiteral("INSERT INTO NCM (NCMCOD, DESCRICAO) VALUES ('61091000', 'Camisetas de malha - De algodão')"));
    executar(QStringLiteral("INSERT INTO NCM (NCMCOD, DESCRICAO) VALUES ('61099000', 'Camisetas de malha - De outras matérias')"));
    executar(QStringLiteral("INSERT INTO NCM (NCMCOD, DESCRICAO) VALUES ('12345678', 'Parafusos de algodão imaginário')"));
    executar(QStringLiteral("INSERT INTO NCM (NCMCOD, DESCRICAO) VALUES ('12345679', 'Parafusos outros')"));
    RoteiroModal prompt(pontoPedirTexto);
    TfrmPesNCM janela(*db);
    EXPECT_EQ(janela.windowTitle(), QStringLiteral("Corvantel - Pesquisa de NCM"));
    janela.show();
    janela.timerBusca()->stop();

    struct Caso {
        const char *resposta;
        ModoPesquisa modo;
        QStringList codigos;
    };
    // The second case shows the cut at work: nine digits become 1234567, which is the beginning of
    // both 12345678 and 12345679.
    const Caso casos[] = {
        {"6109.10.00", ModoPesquisa::ComecaCom, {QStringLiteral("61091000")}},
        {"123456789", ModoPesquisa::ComecaCom, {QStringLiteral("12345678"), QStringLiteral("12345679")}}, // cut to 7
        {"camisetas", ModoPesquisa::ComecaCom, {QStringLiteral("61091000"), QStringLiteral("61099000")}},
        {"ALGODÃO", ModoPesquisa::TerminaCom, {QStringLiteral("61091000")}},
        {"ALGODAO", ModoPesquisa::TerminaCom, {QStringLiteral("61091000")}}, // accents need not be typed
        {"ALGODÃO", ModoPesquisa::Contem, {QStringLiteral("61091000"), QStringLiteral("12345678")}},
        {"%MALHA%OUTRAS", ModoPesquisa::ComecaCom, {QStringLiteral("61099000")}}, // "%" keeps its meaning
    };
    for (const Caso &c : casos) {
        // Has to come before the search, which builds its pattern from the mode in force at that
        // moment.
        janela.definirModo(c.modo);
        janela.pesquisar(QString::fromUtf8(c.resposta));
        QStringList cods = coluna(*janela.qrPadrao, janela.qrPadrao->coluna(QStringLiteral("NCMCOD")));
        cods.sort();
        QStringList e = c.codigos;
        e.sort();
        EXPECT_EQ(cods, e) << c.resposta;
    }
    // "%" opens the prompt; an answer of signs only does nothing.
    prompt.responder(QStringLiteral("--"));
    QTest::keyClick(janela.DBGrid1, Qt::Key_Percent);
    ASSERT_EQ(prompt.chamadas().size(), 1u);
    EXPECT_EQ(std::get<0>(prompt.ultima()), QStringLiteral("Pesquisa de NCM"));
    EXPECT_EQ(std::get<2>(prompt.ultima()), QStringLiteral("%"));
    EXPECT_EQ(janela.qrPadrao->rowCount(), 1);
    janela.reject();
}

// Two plain lists. The codes are inserted out of order, so the sorted result has to come from the
// query.
TEST_F(Pesquisas, ListasDeCSTECFOP)
{
    executar(QStringLiteral("INSERT INTO CST_PIS_COFINS (ID, DESCRICAO) VALUES ('50', 'Entrada')"));
    executar(QStringLiteral("INSERT INTO CST_PIS_COFINS (ID, DESCRICAO) VALUES ('01', 'Saída')"));
    executar(QStringLiteral("INSERT INTO CFOP (CFOP, DESCRICAO, ESTORNO) VALUES ('5102', 'Venda', 'S')"));
    executar(QStringLiteral("INSERT INTO CFOP (CFOP, DESCRICAO, ESTORNO) VALUES ('1102', 'Compra', 'E')"));
    executar(QStringLiteral("INSERT INTO CFOP (CFOP, DESCRICAO, ESTORNO) VALUES ('5101', 'Venda de produção', 'S')"));
    {
        TfrmPesCST cst(*db);
        cst.show();
        EXPECT_EQ(coluna(*cst.qrPadrao, cst.qrPadrao->coluna(QStringLiteral("ID"))),
                  (QStringList{QStringLiteral("01"), QStringLiteral("50")}));
        EXPECT_FALSE(cst.caractereDigitado(u'A')); // no typed search
        cst.BitBtn1->click();
        EXPECT_EQ(cst.linhaAtual()->value(QStringLiteral("ID")).toString(), QStringLiteral("01"));
    }
    TfrmPesCFOP cfop(*db);
    // TIPO must be set before show(), which is when the list is read; it selects the rows by their
    // ESTORNO column. To change it, the window is closed and shown again.
    cfop.TIPO = QStringLiteral("S");
    cfop.show();
    EXPECT_EQ(coluna(*cfop.qrPadrao, cfop.qrPadrao->coluna(QStringLiteral("CFOP"))),
              (QStringList{QStringLiteral("5101"), QStringLiteral("5102")}));
    cfop.reject();
    cfop.TIPO = QStringLiteral("E");
    cfop.show();
    EXPECT_EQ(coluna(*cfop.qrPadrao, cfop.qrPadrao->coluna(QStringLiteral("CFOP"))), QStringList{QStringLiteral("1102")});
    cfop.reject();
}

// The order expected puts capitals before small letters, so "bebidas" comes last, although the
// search itself ignores letter case.
TEST_F(Pesquisas, GrupoPorDescricaoOuCodigo)
{
    executar(QStringLiteral("INSERT INTO TBGRUPO (COD, DESCRICAO) VALUES ('00000001', 'FERRAGENS')"));
    executar(QStringLiteral("INSERT INTO TBGRUPO (COD, DESCRICAO) VALUES ('00000002', 'bebidas')"));
    executar(QStringLiteral("INSERT INTO TBGRUPO (COD, DESCRICAO) VALUES ('00000013', 'ALIMENTOS')"));
    RoteiroModal mensagens(pontoMostrarMensagem);
    mensagens.semprePadrao(mrCancelar);
    TfrmPesGrupo janela(*db);
    janela.show();
    EXPECT_EQ(coluna(*janela.qrPadrao, janela.qrPadrao->coluna(QStringLiteral("DESCRICAO"))),
              (QStringList{QStringLiteral("ALIMENTOS"), QStringLiteral("FERRAGENS"), QStringLiteral("bebidas")}));
    janela.pesquisar(QStringLiteral("BEB"));
    EXPECT_EQ(janela.linhaAtual()->value(QStringLiteral("COD")).toString(), QStringLiteral("00000002"));
    // No description begins with 13, so the search goes on to the code, where 13 stands for
    // 00000013.
    janela.pesquisar(QStringLiteral("13"));
    EXPECT_EQ(janela.linhaAtual()->value(QStringLiteral("COD")).toString(), QStringLiteral("00000013"));
    // Moves to row 1 first, so that the return to row 0 after the failed search below is a real
    // move.
    janela.pesquisar(QStringLiteral("FER"));
    EXPECT_EQ(janela.linhaCorrente(), 1);
    EXPECT_TRUE(mensagens.chamadas().empty());
    janela.pesquisar(QStringLiteral("ZZ"));
    ASSERT_EQ(mensagens.chamadas().size(), 1u);
    EXPECT_EQ(janela.linhaCorrente(), 0);
    janela.reject();
}

// The search takes any part of the name and ignores accents and letter case. The names are stored
// in mixed case but listed in capitals, so the expected texts differ from the inserted ones.
TEST_F(Pesquisas, MunicipiosPorParteDoNome)
{
    executar(QStringLiteral("INSERT INTO IBGE_UF_ESTADO (CODIGO_UF_IBGE, UF, ESTADO) VALUES ('52', 'GO', 'Goiás')"));
    executar(QStringLiteral("INSERT INTO IBGE_UF_ESTADO (CODIGO_UF_IBGE, UF, ESTADO) VALUES ('35', 'SP', 'São Paulo')"));
    executar(QStringLiteral("INSERT INTO IBGE_MUNICIPIOS (COD_MUN_IBGE, MUNICIPIO, COD_UF_IBGE) VALUES ('5208707', 'Goiânia', '52')"));
    executar(QStringLiteral("INSERT INTO IBGE_MUNICIPIOS (COD_MUN_IBGE, MUNICIPIO, COD_UF_IBGE) VALUES ('5201405', 'Aparecida de Goiânia', '52')"));
    executar(QStringLiteral("INSERT INTO IBGE_MUNICIPIOS (COD_MUN_IBGE, MUNICIPIO, COD_UF_IBGE) VALUES ('3550308', 'São Paulo', '35')"));
    RoteiroModal prompt(pontoPedirTexto);
    TfrmPesCidades janela(*db);
    janela.show();
    EXPECT_EQ(janela.qrPadrao->rowCount(), 0); // starts empty
    // A blank does not open the prompt in this window; it needs a character that can begin a name.
    EXPECT_FALSE(janela.caractereDigitado(u' '));
    // The blanks around the answer must be removed; if they were kept as part of the text, neither
    // name would match.
    prompt.responder(QStringLiteral("  goiân "));
    QTest::keyClick(janela.DBGrid1, Qt::Key_G);
    EXPECT_EQ(std::get<0>(prompt.ultima()), QStringLiteral("Busca de Municipios"));
    EXPECT_EQ(coluna(*janela.qrPadrao, janela.qrPadrao->coluna(QStringLiteral("MUNICIPIO"))),
              (QStringList{QStringLiteral("APARECIDA DE GOIÂNIA"), QStringLiteral("GOIÂNIA")}));
    janela.pesquisar(QStringLiteral("SAO PAULO")); // accents need not be typed
    EXPECT_EQ(coluna(*janela.qrPadrao, janela.qrPadrao->coluna(QStringLiteral("COD_MUN_IBGE"))),
              QStringList{QStringLiteral("3550308")});
    janela.pesquisar(QStringLiteral("GOIANIA"));
    // Row 0 is APARECIDA DE GOIÂNIA, which also contains the text, so the second row is chosen to
    // reach the city itself.
    janela.irParaLinha(1);
    janela.BitBtn1->click();
    const auto escolha = janela.linhaAtual();
    ASSERT_TRUE(escolha);
    // UF is not a column of the municipality rows inserted above; it has to come from the state
    // with the same code, 52.
    EXPECT_EQ(escolha->value(QStringLiteral("UF")).toString(), QStringLiteral("GO"));
    EXPECT_EQ(escolha->value(QStringLiteral("COD_MUN_IBGE")).toString(), QStringLiteral("5208707"));
    EXPECT_EQ(escolha->value(QStringLiteral("COD_UF_IBGE")).toString(), QStringLiteral("52"));
}

// The callers' entry points answer from a script in tests.
TEST_F(Pesquisas, PontosDeEntradaRespondidosPorRoteiro)
{
    RoteiroModal cli(pontoPesquisarCliente);
    // The script stands in for the whole window: the caller receives this row as if the user had
    // chosen it.
    cli.responder(QVariantHash{{QStringLiteral("COD"), QStringLiteral("00000007")}});
    EXPECT_EQ(PesquisarCliente()->value(QStringLiteral("COD")).toString(), QStringLiteral("00000007"));
    RoteiroModal prod(pontoPesquisarProduto);
    // No value stands for a cancelled search and must reach the caller unchanged.
    prod.responder(std::nullopt);
    EXPECT_FALSE(PesquisarProduto(true).has_value());
    // The argument given to PesquisarProduto must arrive at the window's side as it was passed.
    EXPECT_EQ(std::get<0>(prod.ultima()), std::optional<bool>(true));
}
