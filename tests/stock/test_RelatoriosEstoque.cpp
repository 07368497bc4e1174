/*
 * Checks the stock reports against a small seeded database: the counting sheet, the restock
 * suggestion, the low-stock choice and the production window. The fixture inserts groups, products
 * and stock movements, and the tests that need sales or production orders add their own. Some
 * checks run a query directly and reduce its rows to short strings; others drive the real windows
 * and read the printed document. In the window tests, RoteiroModal objects supply the answers to
 * prompts and dialogs and record each call, so an answer must be queued before the click or method
 * that asks for it.
 */
#include "support/BancoTeste.h"

#include "stock/ApoioEstoque.h"

#include "platform/relatorio/Pagina.h"
#include "shell/untGradientGauge.h"
#include "shell/untInfData.h"
#include "shell/untMenu.h"
#include "shell/untRelatorioBase.h"
#include "shell/untRotinas.h"
#include "stock/ImprimirEstoqueBaixo.h"
#include "stock/untOpRelatorio.h"
#include "stock/untProducao.h"
#include "stock/untSelGrupo.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

namespace {

// The four products cover the stock cases the filters tell apart: PAO is zero with no movement,
// BOLO negative, AGUA positive, and SUCO zero after moving. Their prices, names and codes sort
// differently, so a wrong ORDER BY shows up in the expected lists.
class RelatoriosEstoque : public BancoTeste {
protected:
    void SetUp() override
    {
        // Must run first: it copies the database and opens db, which executar needs for the
        // inserts below.
        BancoTeste::SetUp();
        executar(QStringLiteral("INSERT INTO TBGRUPO (COD, DESCRICAO) VALUES ('00000001', 'PADARIA')"));
        executar(QStringLiteral("INSERT INTO TBGRUPO (COD, DESCRICAO) VALUES ('00000002', 'BEBIDAS')"));
        // Values in column order: code, description, price, stock, group, unit. The codes differ
        // in their last digit alone, which is what codigos and reposicao keep to identify a
        // product.
        const char *produtos[] = {
            "('00000001', 'PAO', 0.50, 0, '00000001', 'UN')",   "('00000002', 'BOLO', 9.00, -2, '00000001', 'UN')",
            "('00000003', 'AGUA', 1.50, 5, '00000002', 'UN')", "('00000004', 'SUCO', 4.00, 0, '00000002', 'LT')"};
        for (const char *p : produtos)
            executar(QStringLiteral("INSERT INTO TBPRODUTOS (COD, DESCRICAO, PRECO, ESTOQUE, GRUPO, UND) VALUES ")
                     + QString::fromLatin1(p));
        // Only AGUA and SUCO have moved (SUCO ends at 0).
        movimento("00000003", 5, 0);
        movimento("00000004", 2, 0);
        // The exit cancels the entry of 2, so SUCO has a history although its balance is 0; PAO
        // has the same balance and no history.
        movimento("00000004", 0, 2);
    }
    // Writes one movement directly, all on the same fixed date. Pass 0 for the side that does not
    // apply, since both columns are filled.
    void movimento(const char *produto, int entrada, int saida)
    {
        executar(QStringLiteral("INSERT INTO TBESTOQUESDET (PRODUTO, DATA, ENTRADA, SAIDA, HISTORICO) VALUES "
                                "('%1', '2026-03-01', %2, %3, 'TESTE')")
                     .arg(QString::fromLatin1(produto))
                     .arg(entrada)
                     .arg(saida));
    }
    // Runs a query through the report's own data path (qrPadrao, then abrir) rather than a plain
    // statement, and returns the last digit of each COD in row order. Code 00000003 becomes "3".
    QStringList codigos(const QString &sql)
    {
        TfrmRelEstoque r(*db, QStringLiteral("001"));
        r.qrPadrao = sql;
        r.abrir();
        QStringList c;
        for (int i = 0; i < r.dados()->linhas(); ++i)
            c << r.dados()->valor(i, QStringLiteral("COD")).toString().right(1);
        return c;
    }
    // Numbers the sales of one test. GoogleTest builds a new fixture for each test and each gets a
    // fresh database copy, so restarting from 0 causes no key clash.
    int venda = 0;
    // One sale with one item.
    void vender(const char *produto, const char *data, const char *hora, int qnt, const char *itemCancelado = "N",
                const char *vendaCancelada = "N")
    {
        // The same number serves as the item's ID and, padded to eight digits, as the sale's code:
        // the first call gives ID 1 and sale 00000001.
        ++venda;
        executar(QStringLiteral("INSERT INTO TBVENDAS (COD, DATA, HORA, CANCELADA) VALUES ('%1', '%2', '%3', '%4')")
                     .arg(venda, 8, 10, QChar(u'0'))
                     .arg(QString::fromLatin1(data), QString::fromLatin1(hora), QString::fromLatin1(vendaCancelada)));
        // Date and time are repeated on the item, and the item has its own cancelled flag, so a
        // test can cancel either the item or the whole sale.
        executar(QStringLiteral("INSERT INTO TBVENDASDET (ID, VENDA, PRODUTO, DATA, HORA, QUANTIDADE, CANCELADA) "
                                "VALUES (%1, '%2', '%3', '%4', '%5', %6, '%7')")
                     .arg(venda)
                     .arg(venda, 8, 10, QChar(u'0'))
                     .arg(QString::fromLatin1(produto), QString::fromLatin1(data), QString::fromLatin1(hora))
                     .arg(qnt)
                     .arg(QString::fromLatin1(itemCancelado)));
    }
    // Runs the restock query with its own parameters and writes each row as product=sold/stock
    // unit, in query order. A product ending in 3 with 5 sold and a stock of -200 reads
    // "3=5.000/-200.000 UN".
    QStringList reposicao(const ConsultaReposicao &c)
    {
        fb::Transacao t(*db, fb::OpcoesTransacao::leitura());
        fb::Comando q(t, c.sql());
        c.definirParametros(q);
        q.executar();
        QStringList linhas;
        while (q.proximo())
            linhas << q.campo(QStringLiteral("PROD")).texto().right(1) + u'=' + q.campo(QStringLiteral("QNT")).texto() + u'/'
                          + q.campo(QStringLiteral("ESTOQUE")).texto() + u' ' + q.campo(QStringLiteral("UND")).texto();
        t.commit();
        return linhas;
    }
};

// Gathers the texts of all pages into one list, so a check need not know on which page a text was
// placed.
QStringList textosDe(const rel::Documento &d)
{
    QStringList t;
    for (int i = 0; i < d.paginas(); ++i)
        t << d.pagina(i).textos();
    return t;
}

} // namespace

// Covers each pairing of the three orders with the three stock filters, then follows one pairing
// through the window to the printed sheet.
TEST_F(RelatoriosEstoque, FolhaDeContagemNasNoveConsultas)
{
    using O = OrdemContagem;
    using T = TipoContagem;
    const struct {
        O ordem;
        T tipo;
        QStringList esperados;
    } casos[] = {
        {O::Codigo, T::Todos, {"1", "2", "3", "4"}},     {O::Codigo, T::EstoqueZero, {"1", "2", "4"}},
        {O::Codigo, T::EstoquePositivo, {"1", "3", "4"}}, {O::Descricao, T::Todos, {"3", "4"}},
        {O::Descricao, T::EstoqueZero, {"2", "1", "4"}}, {O::Descricao, T::EstoquePositivo, {"3", "1", "4"}},
        {O::Preco, T::Todos, {"1", "3", "4", "2"}},      {O::Preco, T::EstoqueZero, {"1", "4", "2"}},
        {O::Preco, T::EstoquePositivo, {"1", "3", "4"}},
    };
    for (const auto &c : casos) {
        // Puts the SQL text in the failure message, since the loop's checks share one source
        // position.
        SCOPED_TRACE(sqlContagemEstoque(c.ordem, c.tipo).toStdString());
        EXPECT_EQ(codigos(sqlContagemEstoque(c.ordem, c.tipo)), c.esperados);
    }

    // The window prints the chosen query; the sheet leaves its count and price columns blank.
    RoteiroModal previa(pontoVisualizarRelatorio);
    // Answers the preview with 0 whenever it opens, so the click below returns without waiting for
    // a user.
    previa.semprePadrao(0);
    TfrmOpRelatorio janela(*db);
    janela.rbPreco->setChecked(true);
    janela.rbZero->setChecked(true);
    janela.btImprimir->click();
    // ASSERT rather than EXPECT: the document is taken from the last recorded call, so there must
    // be one.
    ASSERT_EQ(previa.chamadas().size(), 1u);
    const rel::Documento &d = *std::get<0>(previa.ultima());
    EXPECT_EQ(d.titulo(), QStringLiteral("Relatório de Produtos - Contagem de Estoque"));
    const QStringList t = textosDe(d);
    for (const char *s : {"RELATÓRIO DE PRODUTOS - CONFERENCIA DE ESTOQUE", "CONTAGEM", "COD. BARRAS", "BOLO", "SUCO"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(s))) << s;
    EXPECT_FALSE(t.contains(QStringLiteral("AGUA")));
    // Price order with the zero filter gives PAO, SUCO and BOLO, the same three rows as the {"1",
    // "4", "2"} case above. AGUA has 5 in stock and is left out.
    EXPECT_EQ(d.relatorio().dados->linhas(), 3);
    capturarEstoque(janela, QStringLiteral("opcoes_contagem"));
    capturarEstoque(d, QStringLiteral("folha_contagem"));
}

// The start is one moment made of a date and a time, not two separate filters. Comparing the hour
// on its own would lose the 08:00 sale of the following day, and comparing the date on its own
// would let in the 09:59:59 sale.
TEST_F(RelatoriosEstoque, VendasDesdeUmMomento)
{
    vender("00000003", "2026-03-09", "23:59:59", 100); // before
    vender("00000003", "2026-03-10", "09:59:59", 100); // same day, earlier
    vender("00000003", "2026-03-10", "10:00:00", 2);   // at the moment
    vender("00000003", "2026-03-11", "08:00:00", 3);   // a later day, earlier hour
    vender("00000001", "2026-03-12", "12:00:00", 7);
    vender("00000004", "2026-03-12", "12:00:00", 1);
    // Both cancelled sales fall after the start and are large, so counting either one would turn
    // PAO's 7 into 57.
    vender("00000001", "2026-03-12", "13:00:00", 50, "S");      // item cancelled
    vender("00000001", "2026-03-12", "14:00:00", 50, "N", "S"); // sale cancelled

    // From this moment AGUA sold 2 + 3 = 5, but its stock reflects all its sales: 5 - (100 + 100 +
    // 2 + 3) = -200. PAO goes from 0 to -7 and SUCO from 0 to -1. Rows come with the largest
    // quantity first: 7, 5, 1.
    const QDate dia(2026, 3, 10);
    const QTime hora(10, 0);
    // The stock after every sale's exit (the database posts one per item sold).
    EXPECT_EQ(reposicao({dia, hora, std::nullopt}),
              (QStringList{"1=7.000/-7.000 UN", "3=5.000/-200.000 UN", "4=1.000/-1.000 LT"}));
    EXPECT_EQ(reposicao({dia, hora, GrupoEscolhido{QStringLiteral("00000002"), QStringLiteral("BEBIDAS")}}),
              (QStringList{"3=5.000/-200.000 UN", "4=1.000/-1.000 LT"}));
    // One second after the last sale, so nothing is left to list.
    EXPECT_TRUE(reposicao({QDate(2026, 3, 12), QTime(14, 0, 1), std::nullopt}).isEmpty());
    EXPECT_TRUE(reposicao({QDate(2027, 1, 1), QTime(0, 0), std::nullopt}).isEmpty());
}

// Walks one selector window through both of its outcomes: with CheckBox1 off it asks for a date
// and time and opens the restock window, with it on it goes to the low-stock list.
TEST_F(RelatoriosEstoque, SeletorDeGrupoReposicaoEEstoqueBaixo)
{
    vender("00000003", "2026-03-10", "10:00:00", 2);
    vender("00000004", "2026-03-10", "11:00:00", 6);
    // Creates the date and time prompts whose titles are read below through FrmInfData and
    // FrmInfHora; paired with liberarPromptsDeData at the end.
    criarPromptsDeData();
    RoteiroModal mensagens(pontoMostrarMensagem);
    mensagens.semprePadrao(mrCancelar);
    RoteiroModal datas(pontoInfData);
    RoteiroModal horas(pontoInfHora);
    RoteiroModal modal(pontoExibirModal);
    RoteiroModal previa(pontoVisualizarRelatorio);
    previa.semprePadrao(0);

    TfrmSelGrupo seletor(*db);
    seletor.marcar(QStringLiteral("CheckBox1"), false);
    seletor.definirTexto(QStringLiteral("GradientGauge1"), QStringLiteral("Sugestão de reposição"));
    EXPECT_EQ(seletor.GradientGauge1->Text(), QStringLiteral("Sugestão de reposição"));
    EXPECT_EQ(seletor.cbGrupo->count(), 2);
    // The groups are already loaded, but the combo stays disabled here because rbSelecionar has
    // not been chosen yet.
    EXPECT_FALSE(seletor.cbGrupo->isEnabled());

    // Bad date, bad time, cancel: nothing opens.
    datas.responder(QStringLiteral("31/02/2026"));
    // No time answer is queued for this call: the rejected date must end the flow before the time
    // prompt.
    seletor.imprimirEscolha();
    EXPECT_EQ(std::get<0>(mensagens.ultima()), QStringLiteral("A data digitada não é uma data válida"));
    EXPECT_EQ(FrmInfData->titulo->Text(), QStringLiteral("Data inicial das vendas"));
    datas.responder(QStringLiteral("10/03/2026"));
    horas.responder(QStringLiteral("25:00:00"));
    seletor.imprimirEscolha();
    EXPECT_EQ(std::get<0>(mensagens.ultima()), QStringLiteral("A Hora digitada não é válida"));
    EXPECT_EQ(FrmInfHora->titulo->Text(), QStringLiteral("Data inicial das vendas"));
    // An empty answer stands for cancelling the prompt. It must end quietly, which is why the
    // message count below stays at 2, one for the bad date and one for the bad time.
    datas.responder(std::nullopt);
    seletor.imprimirEscolha();
    EXPECT_TRUE(modal.chamadas().empty());
    EXPECT_EQ(mensagens.chamadas().size(), 2u);

    // One group: the restock window lists it, most sold first, and prints it.
    seletor.rbSelecionar->setChecked(true);
    seletor.cbGrupo->setCurrentIndex(seletor.cbGrupo->findText(QStringLiteral("BEBIDAS")));
    datas.responder(QStringLiteral("10/03/2026"));
    horas.responder(QStringLiteral("10:00:00"));
    QStringList grade;
    // The callback runs while the window is open, the one moment its grid can be read and its
    // print button clicked. It fills grade by reference for the check after imprimirEscolha
    // returns.
    modal.responderCom([&](const auto &chamada) {
        auto *janela = qobject_cast<TfrmSugReposicao *>(std::get<0>(chamada));
        // If some other window opens, grade stays empty and the comparison below fails, instead of
        // a null pointer being used.
        if (!janela)
            return 0;
        EXPECT_EQ(janela->windowTitle(), QStringLiteral("Corvantel - Sujestão de Reposição de Estoque"));
        EXPECT_TRUE(janela->btOutro->isHidden());
        for (int r = 0; r < janela->grade->rowCount(); ++r)
            grade << janela->grade->item(r, 0)->text() + u' ' + janela->grade->item(r, 2)->text();
        janela->show();
        capturarEstoque(*janela, QStringLiteral("sugestao_reposicao"));
        janela->btImprimir->click();
        return 0;
    });
    seletor.imprimirEscolha();
    // SUCO sold 6 and AGUA 2, so the higher code comes first: the order follows the quantity sold.
    EXPECT_EQ(grade, (QStringList{"00000004 6,00", "00000003 2,00"}));
    ASSERT_EQ(previa.chamadas().size(), 1u);
    capturarEstoque(seletor, QStringLiteral("seletor_grupo"));
    capturarEstoque(*std::get<0>(previa.ultima()), QStringLiteral("relatorio_reposicao"));
    // The sheet shows what was sold beside what is left: SUCO 0 - 6 = -6,00 LT and AGUA 5 - 2 =
    // 3,00 UN.
    const QStringList t = textosDe(*std::get<0>(previa.ultima()));
    for (const char *s : {"REPOSIÇÃO BASEADA NAS VENDAS DESDE O DIA: 10/03/2026", "GRUPO:  BEBIDAS", "SUGESTÃO",
                          "6,00 LT", "-6,00 LT", "2,00 UN", "3,00 UN"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(s))) << s << "\n" << t.join(u'|').toStdString();

    // Low stock: the reports' list, for the group chosen or all.
    std::vector<std::optional<GrupoEscolhido>> baixos;
    // imprimirEstoqueBaixo is a replaceable function shared by the whole program, so the current
    // one is kept to be put back.
    const auto anterior = imprimirEstoqueBaixo;
    imprimirEstoqueBaixo = [&](const std::optional<GrupoEscolhido> &g) { baixos.push_back(g); };
    seletor.marcar(QStringLiteral("CheckBox1"), true);
    // BEBIDAS is still selected from the restock part, so this call must pass that group; the next
    // one, after rbTodos, must pass none.
    seletor.imprimirEscolha();
    seletor.rbTodos->setChecked(true);
    seletor.imprimirEscolha();
    // Restored before the ASSERT below, which could leave the test early. The replacement refers
    // to the local baixos and must not outlive it.
    imprimirEstoqueBaixo = anterior;
    ASSERT_EQ(baixos.size(), 2u);
    EXPECT_EQ(baixos[0]->cod, QStringLiteral("00000002"));
    EXPECT_FALSE(baixos[1]);
    // Each queued answer was used, and the low-stock calls asked for no date or time.
    EXPECT_EQ(datas.pendentes() + horas.pendentes(), 0u);
    liberarPromptsDeData();
}

// The window displays production orders and their costs, but leaves every action except closing
// disabled.
TEST_F(RelatoriosEstoque, ControleDeProducaoSoMostra)
{
    // The cost entry below refers to this type by its code, and the grid must show the description
    // GAS in its place.
    executar(QStringLiteral("INSERT INTO TBPRODUCAOTCT (COD, DESCRICAO) VALUES ('00000001', 'GAS')"));
    executar(QStringLiteral("INSERT INTO TBPRODUCAO (COD, PRODUTO, DATA, PREVISAO, PRODUCAO, CUSTO, CUSTOUNITARIO, "
                            "FINALIZADA) VALUES ('0000000001', '00000002', '2026-03-01', 10, 8, 40, 5, 'N')"));
    executar(QStringLiteral("INSERT INTO TBPRODUCAOCT (COD, PRODUCAO, TIPO, VALOR, QUANT, TOTAL) VALUES "
                            "('00000001', '0000000001', '00000001', 2.5, 4, 10)"));
    // A finished order with no costs and no dates or amounts given, to check that moving to it
    // clears what the first order displayed.
    executar(QStringLiteral("INSERT INTO TBPRODUCAO (COD, PRODUTO, FINALIZADA) VALUES ('0000000002', '00000001', 'S')"));
    TfrmProducao janela(*db);
    EXPECT_EQ(janela.gradeOrdens->rowCount(), 2);
    EXPECT_EQ(janela.edDescricao->text(), QStringLiteral("BOLO"));
    EXPECT_EQ(janela.edCustoUnitario->text(), QStringLiteral("5,00"));
    ASSERT_EQ(janela.gradeCustos->rowCount(), 1);
    EXPECT_EQ(janela.gradeCustos->item(0, 0)->text(), QStringLiteral("GAS"));
    EXPECT_EQ(janela.gradeCustos->item(0, 3)->text(), QStringLiteral("10,00"));
    // Selecting another row must reload the fields and the cost grid; the single cost belongs to
    // the first order, so the grid goes down to 0 rows.
    janela.gradeOrdens->setCurrentCell(1, 0);
    EXPECT_EQ(janela.edProduto->text(), QStringLiteral("00000001"));
    EXPECT_EQ(janela.gradeCustos->rowCount(), 0);
    for (QPushButton *b : {janela.btNovo, janela.btGravar, janela.btCancelar, janela.btLancarDespesa, janela.btFinalizar})
        EXPECT_FALSE(b->isEnabled());
    EXPECT_TRUE(janela.btFechar->isEnabled());
    janela.show();
    capturarEstoque(janela, QStringLiteral("controle_producao"));
}
