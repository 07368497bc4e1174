/*
 * Checks the sales consultation window with what it opens or prints (booklets, sale detail,
 * receipt, conference note), and then the exchange window. The fixture inserts five sales and
 * fixes the clock two days after most of them, so the tests can tell the day of a sale from the
 * current day. Messages, modal windows and report previews are answered by scripts that must be
 * queued before the action that triggers them. Tests of competing workstations open a second
 * connection and check what is stored once both sides are done.
 */
#include "finance/untConsultaVendas.h"
#include "finance/untDetVendas.h"
#include "finance/untRelCompVenda.h"
#include "finance/untTroca.h"
#include "credit/GradeCobranca.h"
#include "platform/Ambiente.h"
#include "platform/relatorio/Relatorio.h"
#include "platform/relatorio/Renderizador.h"
#include "shell/regras/Usuarios.h"
#include "shell/untMenu.h"
#include "shell/untRelatorioBase.h"
#include "support/BancoTeste.h"

#include "ApoioFinance.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QTableView>
#include <QTest>

using namespace apoio;

namespace {

// The day of most sales and of the queried period. The clock stands at 12/03, so a stored
// 2026-03-12 is the current day and not the day of the sale.
const QDate Dia(2026, 3, 10);

// Sales of 10/03/2026: 50 cash (walk-in, 3 items, paid 50 + 20 on 65), 51 credit (JOAO), 52 cash
// (JOAO), 53 cash cancelled; 54 cash on the 11th.
class JanelasVendas : public BancoTeste {
protected:
    void SetUp() override
    {
        BancoTeste::SetUp();
        Ambiente::definirAgora(QDateTime(QDate(2026, 3, 12), QTime(9, 0)));
        // The access level is a global that some tests change, so it is set here and again in
        // TearDown; otherwise one test's level would reach the next.
        NivelAcesso = 0;
        executar("UPDATE TBOPCOES SET LOJA = 'LOJA MODELO', CAB1 = 'RUA DO COMERCIO, 100', RDP1 = 'VOLTE SEMPRE' "
                 "WHERE CAIXA = '001'");
        executar("INSERT INTO TBCLIENTES (COD, NOME, ENDERECO) VALUES ('00000001', 'CONSUMIDOR', 'RUA X')");
        executar("INSERT INTO TBCLIENTES (COD, NOME, ENDERECO, SALDOCC) VALUES ('00000007', 'JOAO BATISTA', 'RUA DAS FLORES, 10', 0)");
        executar("INSERT INTO TBVENDEDORES (COD, NOME) VALUES ('00000003', 'CARLOS')");
        executar("INSERT INTO TBPRODUTOS (COD, DESCRICAO) VALUES ('00000101', 'CAMISA POLO AZUL')");
        executar("INSERT INTO TBPRODUTOS (COD, DESCRICAO) VALUES ('00000102', 'CALCA JEANS')");
        venda("00000050", "00000001", "DINHEIRO", "2026-03-10", "10:00");
        venda("00000051", "00000007", "CREDIARIO", "2026-03-10", "11:00");
        venda("00000052", "00000007", "DINHEIRO", "2026-03-10", "12:00");
        venda("00000053", "00000007", "DINHEIRO", "2026-03-10", "13:00", "S");
        venda("00000054", "00000001", "DINHEIRO", "2026-03-11", "09:00");
        // The items of sale 50 add up to its net amount: 2 x 12.50 + 30 + 10 = 65. Item IDs
        // matter, because the exchange tests look for them in TBVENDASDET and in ID_VENDADET.
        item(1, "00000050", "00000101", "2", "12.5");
        item(2, "00000050", "00000102", "1", "30");
        item(3, "00000050", "00000101", "1", "10");
        item(4, "00000051", "00000102", "1", "40");
        // Two forms of payment on one sale, 50 + 20 = 70 against 65 net, so that the receipt has
        // change of 5 to print.
        executar("INSERT INTO TBVENDASPAG (ID, VENDA, FORMA, VALOR, CANCELADA) VALUES (1, '00000050', 'DINHEIRO', 50, 'N')");
        executar("INSERT INTO TBVENDASPAG (ID, VENDA, FORMA, VALOR, CANCELADA) VALUES (2, '00000050', 'CARTAO', 20, 'N')");
    }
    void TearDown() override
    {
        Ambiente::definirAgora({});
        NivelAcesso = 0;
        BancoTeste::TearDown();
    }
    // Every sale gets the same amounts: 70 gross, 5 discount, 65 net. COO and NUMDOC come from the
    // last three digits of the code, so 00000050 has C050 and N050; the differing letters show
    // which of the two a search or a stored row has used.
    void venda(const char *cod, const char *cliente, const char *tipo, const char *data, const char *hora,
               const char *cancelada = "N")
    {
        executar(QStringLiteral("INSERT INTO TBVENDAS (COD, DATA, HORA, CLIENTE, VENDEDOR, TIPO, VALORBRUTO, DESCONTO, "
                                "ENTRADA, VALORLIQUIDO, CANCELADA, COO, NUMDOC) VALUES ('%1', '%2', '%3', '%4', "
                                "'00000003', '%5', 70, 5, 0, 65, '%6', 'C%7', 'N%7')")
                     .arg(cod, data, hora, cliente, tipo, cancelada, QString(cod).right(3)));
    }
    void item(int id, const char *venda, const char *produto, const char *quantidade, const char *preco)
    {
        // The first arg call fills %1 alone, and the second fills the remaining places in one
        // pass. Quantity and price are used twice because the database works out the total itself:
        // 2 * 12.5 gives 25.
        executar(QStringLiteral("INSERT INTO TBVENDASDET (ID, VENDA, PRODUTO, DATA, QUANTIDADE, PRECO, LIQUIDO, DESCONTO, "
                                "TOTAL, UND, CANCELADA, TROCA) VALUES (%1, '%2', '%3', '2026-03-10', %4, %5, %5, 0, "
                                "%4 * %5, 'UN', 'N', 'N')")
                     .arg(id).arg(venda, produto, quantidade, preco));
    }

    // As the launcher leaves it: the period, and the customer form when one was chosen.
    std::unique_ptr<TfrmConsultaVendas> consulta(const QString &cliente = {})
    {
        auto j = std::make_unique<TfrmConsultaVendas>(*db, QStringLiteral("001"));
        if (!cliente.isEmpty()) {
            // The window keeps the statements filtered by customer in the DeleteSQL and InsertSQL
            // slots. They have to replace the default SQL before the parameters are set and the
            // queries opened.
            j->definirSql("qrPadrao", j->textoSlot("SQL", SlotSql::DeleteSQL));
            j->definirSql("qrTotal", j->textoSlot("SQL", SlotSql::InsertSQL));
        }
        for (const char *c : {"qrPadrao", "qrTotal"}) {
            j->definirParametro(c, "CLI", cliente.isEmpty() ? QStringLiteral("00000000") : cliente);
            j->definirParametro(c, "DI", Dia);
            j->definirParametro(c, "DF", Dia);
            j->definirParametro(c, "TP", QStringLiteral("DINHEIRO"));
            j->abrir(c);
        }
        j->show();
        return j;
    }
    // One "code|customer" string per row in list order, so a single comparison covers the rows,
    // their order and the customer names.
    static QStringList vendas(const TfrmConsultaVendas &j)
    {
        QStringList l;
        for (int i = 0; i < j.lista()->rowCount(); ++i)
            l << j.lista()->valor(i, "COD").toString() + u'|' + j.lista()->valor(i, "NOMECLIENTE").toString();
        return l;
    }
    // Makes the sale with this code the current row. If the code is not listed, the current row
    // stays as it was.
    static void selecionar(TfrmConsultaVendas &j, const QString &cod)
    {
        for (int i = 0; i < j.lista()->rowCount(); ++i)
            if (j.lista()->valor(i, "COD").toString() == cod)
                j.grdVendas->setCurrentIndex(j.lista()->index(i, 0));
    }
};

} // namespace

// The list by payment type ("DINHEIRO" on show), the customer kept for every type and date, the
// booklet button only with "CONTA".
TEST_F(JanelasVendas, ListaPorTipoECliente)
{
    // Of the five sales, 51 is on credit, 53 is cancelled and 54 belongs to the next day, which
    // leaves 50 and 52.
    auto j = consulta();
    EXPECT_EQ(j->windowTitle(), QStringLiteral("Corvantel - Consulta de Vendas"));
    EXPECT_EQ(vendas(*j), (QStringList{"00000050|CONSUMIDOR", "00000052|JOAO BATISTA"}));
    EXPECT_FALSE(j->btCarnes->isEnabled());
    j->rbConta->click();
    EXPECT_EQ(vendas(*j), (QStringList{"00000051|JOAO BATISTA"}));
    EXPECT_TRUE(j->btCarnes->isEnabled());
    // Sale 50 was partly paid by card, but the list goes by the type of the sale and not by its
    // payments, so nothing is found.
    j->rbCartao->click();
    EXPECT_TRUE(vendas(*j).isEmpty());
    EXPECT_FALSE(j->btCarnes->isEnabled());
    j->rbDinheiro->click();
    j->edAte->setDate(Dia.addDays(1));
    // Setting the date from code does not emit editingFinished, and that signal makes the list run
    // again. The longer period adds sale 54 to the two cash sales.
    emit j->edAte->editingFinished();
    EXPECT_EQ(vendas(*j).size(), 3);
    capturar(*j, "ConsultaVendas");

    auto c = consulta("00000007");
    EXPECT_EQ(vendas(*c), (QStringList{"00000052|JOAO BATISTA"}));
    c->rbConta->click();
    EXPECT_EQ(vendas(*c), (QStringList{"00000051|JOAO BATISTA"}));
    // A longer period must keep both the customer and the chosen type; losing either would go
    // unnoticed if only the default period were tried.
    c->edDe->setDate(Dia.addDays(-30));
    emit c->edDe->editingFinished();
    EXPECT_EQ(vendas(*c), (QStringList{"00000051|JOAO BATISTA"}));
}

// "&Imprimir Carnês" with "CONTA": the booklet of the current sale's instalments.
TEST_F(JanelasVendas, CarnesDaVenda)
{
    // Instalments belong to a sale through NUMERODOC. Two point to sale 51, and the third, of 99,
    // points to another document, so its amount must not turn up in the booklet.
    executar("INSERT INTO TBCREDIARIO (COD, CLIENTE, VALOR, VENCIMENTO, NUMERODOC, PAGO) "
             "VALUES ('00000001', '00000007', 32.5, '2026-04-10', '00000051', 'N')");
    executar("INSERT INTO TBCREDIARIO (COD, CLIENTE, VALOR, VENCIMENTO, NUMERODOC, PAGO) "
             "VALUES ('00000002', '00000007', 32.5, '2026-05-10', '00000051', 'N')");
    executar("INSERT INTO TBCREDIARIO (COD, CLIENTE, VALOR, VENCIMENTO, NUMERODOC, PAGO) "
             "VALUES ('00000003', '00000007', 99, '2026-05-10', '00000099', 'N')");
    auto j = consulta();
    RoteiroModal previas(pontoVisualizarRelatorio);
    // The shared pointer keeps the document alive after the preview callback returns, so its pages
    // can be read below.
    std::shared_ptr<const rel::Documento> doc;
    previas.responderCom([&](const auto &c) {
        doc = std::get<0>(c);
        return 0;
    });
    j->rbConta->click();
    j->btCarnes->click();
    ASSERT_TRUE(doc);
    const QString textos = doc->pagina(0).textos().join(u'\n');
    EXPECT_TRUE(textos.contains("32,50")) << textos.toStdString();
    EXPECT_FALSE(textos.contains("99,00"));
}

// Level 2: no question, nothing changes. Level 0: the question; "Não" changes nothing; "Sim"
// cancels and the sale leaves the list; a stale list cancelling again is told and writes nothing.
TEST_F(JanelasVendas, CancelarVenda)
{
    auto j = consulta();
    Mensagens mensagens(pontoMostrarMensagem);
    // No answer is queued for this level: the button has to give up before any message is shown.
    NivelAcesso = 2;
    selecionar(*j, "00000052");
    j->btCancelarVenda->click();
    EXPECT_TRUE(mensagens.chamadas().empty());
    // With level 1 the question is asked. The "no" is message 0 and the "yes" message 1, which is
    // why the second one is examined below.
    NivelAcesso = 1;
    mensagens.responder(mrNao);
    j->btCancelarVenda->click();
    EXPECT_EQ(valor("SELECT CANCELADA FROM TBVENDAS WHERE COD = '00000052'"), "N");
    mensagens.responder(mrSim);
    j->btCancelarVenda->click();
    EXPECT_EQ(linha1(mensagens, 1), QStringLiteral("Tem certeza que deseja cancelar esta venda?"));
    EXPECT_EQ(std::get<3>(mensagens.chamadas().at(1)), TipoMensagem::Pergunta);
    EXPECT_EQ(valor("SELECT CANCELADA FROM TBVENDAS WHERE COD = '00000052'"), "S");
    EXPECT_EQ(vendas(*j), (QStringList{"00000050|CONSUMIDOR"}));
    EXPECT_EQ(j->findChild<QStatusBar *>()->currentMessage(), QStringLiteral("Venda cancelada"));

    auto velha = consulta();
    selecionar(*velha, "00000050");
    // The sale is cancelled directly in the database after the list was read, so the window still
    // shows it as valid.
    executar("UPDATE TBVENDAS SET CANCELADA = 'S' WHERE COD = '00000050'");
    // The first answer confirms the cancellation and the second closes the notice that it was
    // already done. The list is then read again and is empty, since both cash sales of the day are
    // now cancelled.
    mensagens.responder(mrSim).responder(mrCancelar);
    velha->btCancelarVenda->click();
    EXPECT_EQ(ultima(mensagens), MensagemJaCancelada);
    EXPECT_EQ(velha->findChild<QStatusBar *>()->currentMessage(), QString());
    EXPECT_TRUE(vendas(*velha).isEmpty());
}

// Two workstations cancelling the same sale: the one that finds it held by the other reads why in
// Portuguese and nothing is written.
TEST_F(JanelasVendas, SaleHeldByAnotherWorkstationSaysSo)
{
    auto j = consulta();
    NivelAcesso = 1;
    selecionar(*j, "00000052");
    auto outra = novaConexao();
    // The update stays uncommitted while the button is clicked, so the row is held by the other
    // connection and the window's own update runs into it.
    fb::Transacao cancelando(*outra);
    fb::Comando c(cancelando, "UPDATE TBVENDAS SET CANCELADA = 'S' WHERE COD = '00000052'");
    c.executar();
    Mensagens mensagens(pontoMostrarMensagem);
    mensagens.responder(mrSim).responder(mrOk);
    j->btCancelarVenda->click();
    ASSERT_EQ(mensagens.chamadas().size(), 2u);
    EXPECT_EQ(linha1(mensagens, 1), QStringLiteral("Erro ao cancelar a venda"));
    EXPECT_EQ(std::get<2>(mensagens.chamadas()[1]),
              QStringLiteral("Esta venda está sendo alterada em outra estação. Tente novamente."));
    // The other side's change is undone before reading, so "N" shows that the window wrote nothing
    // either.
    cancelando.rollback();
    EXPECT_EQ(valor("SELECT CANCELADA FROM TBVENDAS WHERE COD = '00000052'"), "N");
}

// The detail: customer, moment, total, the items and the payment totals; every caller the same.
TEST_F(JanelasVendas, DetalheDaVenda)
{
    auto j = consulta();
    selecionar(*j, "00000050");
    RoteiroModal janelas(pontoExibirModal);
    QStringList visto;
    janelas.responderCom([&](const auto &c) {
        auto *d = qobject_cast<TfrmDetVendas *>(std::get<0>(c));
        // The scripted callback replaces the modal run, so the window has to be shown here before
        // its contents are read.
        d->show();
        visto << d->windowTitle() << d->lbCliente->text() << d->lbData->text() << d->lbHora->text() << d->lbTotal->text();
        for (ModeloColunas *m : {d->itens(), d->pagamentos()})
            for (int i = 0; i < m->rowCount(); ++i) {
                QStringList l;
                // Only the items grid hides columns. Its hidden flags say nothing about the
                // payments model, for which every column is taken.
                for (int col = 0; col < m->columnCount(); ++col)
                    if (!d->grdItens->isColumnHidden(col) || m == d->pagamentos())
                        l << m->index(i, col).data().toString();
                visto << l.join(u'|');
            }
        capturar(*d, "DetalheVenda");
        return 1;
    });
    j->btDetalhes->click();
    ASSERT_EQ(janelas.chamadas().size(), 1u);
    EXPECT_EQ(visto.mid(0, 5), (QStringList{"Corvantel - Detalhe das vendas", "00000001 - CONSUMIDOR", "10/03/2026",
                                            "10:00:00", "R$ 65,00"}));
    // Five header texts, three item rows and two payment rows.
    EXPECT_EQ(visto.size(), 5 + 3 + 2);
    EXPECT_TRUE(visto.contains("DINHEIRO|R$ 50,00")) << visto.join(u'\n').toStdString();
    EXPECT_TRUE(visto.contains("CARTAO|R$ 20,00")) << visto.join(u'\n').toStdString();
    // Cash comes before card, so the payment totals are not in alphabetical order.
    EXPECT_LT(visto.indexOf("DINHEIRO|R$ 50,00"), visto.indexOf("CARTAO|R$ 20,00"));
}

// "Formato Cupom": the receipt goes to the printer queue with the payments and the change; a
// printer that fails is told. Without the box: the conference note.
TEST_F(JanelasVendas, SegundaVia)
{
    auto j = consulta();
    selecionar(*j, "00000050");
    std::vector<QStringList> enviados;
    // The print function is a static member shared by every consultation window, so it is kept
    // here and put back once the receipt checks are done.
    const auto antes = TfrmConsultaVendas::enviarTexto;
    TfrmConsultaVendas::enviarTexto = [&](const ImpressoraTexto &p) { enviados.push_back(p.linhas()); };
    j->ckCupom->setChecked(true);
    j->btSegundaVia->click();
    ASSERT_EQ(enviados.size(), 1u);
    const QStringList &l = enviados[0];
    // Amounts are aligned to the right in lines of 48 characters: 29 spaces, 8 for DINHEIRO, 6
    // spaces and 5 for 50,00. The shorter CARTAO takes 31 spaces in front and also ends at 48.
    EXPECT_TRUE(l.contains(QString(29, u' ') + "DINHEIRO      50,00"));
    EXPECT_TRUE(l.contains(QString(31, u' ') + "CARTAO      20,00"));
    // The change is what was paid beyond the net amount: 50 + 20 - 65 = 5.
    EXPECT_TRUE(l.contains(QString(31, u' ') + "TROCO -      5,00"));
    EXPECT_TRUE(l.contains(QString(28, u' ') + "DESCONTO -      5,00"));
    EXPECT_FALSE(l.join(u'\n').contains("Cliente:")) << "walk-in: no customer block";

    Mensagens mensagens(pontoMostrarMensagem);
    mensagens.semprePadrao(mrCancelar);
    // The printer error is thrown inside the click. The handler must catch it and turn it into a
    // message; otherwise it would escape from the test.
    TfrmConsultaVendas::enviarTexto = [](const ImpressoraTexto &) { throw ErroImpressoraTexto("Impressora desligada"); };
    j->btSegundaVia->click();
    TfrmConsultaVendas::enviarTexto = antes;
    ASSERT_FALSE(mensagens.chamadas().empty());
    EXPECT_EQ(ultima(mensagens), QStringLiteral("Erro ao imprimir o cupom"));

    RoteiroModal previas(pontoVisualizarRelatorio);
    std::shared_ptr<const rel::Documento> doc;
    previas.responderCom([&](const auto &c) {
        doc = std::get<0>(c);
        return 0;
    });
    j->ckCupom->setChecked(false);
    j->btSegundaVia->click();
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->titulo(), QStringLiteral("VENDA AO CLIENTE - 2ª VIA DA NOTA DE CONFERÊNCIA"));
    const QString textos = doc->pagina(0).textos().join(u'\n');
    for (const char *t : {"VENDA: 00000050", "CLIENTE AVULSO CONSUMIDOR", "CAMISA POLO AZUL", "Valor Liquido",
                          "VOLTE SEMPRE", "Até aqui, nos ajudou o senhor!", "VENDEDOR: CARLOS"})
        EXPECT_TRUE(textos.contains(QString::fromUtf8(t))) << t;
    // The PDF is written only when the environment variable names a file, so that the note can be
    // looked at by hand. No check depends on it.
    if (const QString pdf = qEnvironmentVariable("CORVANTEL_PDF"); !pdf.isEmpty())
        rel::exportarPdf(*doc, pdf);
}

// The page of the note after the option row.
TEST_F(JanelasVendas, PaginaDaNotaDeConferencia)
{
    // Only sheet 140 on port COM1 makes a short page of 140. With SIMX the page stays 297 high and
    // the bottom margin grows to 167, which leaves the same depth: 297 - 167 = 140 - 10 = 130.
    // Without an options row the result is that of the first case.
    struct Caso {
        const char *folha, *porta;
        double margem, altura;
    } casos[] = {{"140", "SIMX", 167, 297}, {"140", "COM1", 10, 140}, {"297", "SIMX", 10, 297}, {nullptr, nullptr, 167, 297}};
    // The case without options must come last. It deletes the rows of TBOPCOES, and the UPDATE of
    // any later case would then change nothing.
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.folha ? c.folha : "sem opções");
        if (c.folha)
            executar(QStringLiteral("UPDATE TBOPCOES SET FOLHA = %1, PORTANAOFISCAL = '%2'").arg(c.folha, c.porta));
        else
            executar("DELETE FROM TBOPCOES");
        // A new window is built for each case, after the options were changed, so no earlier
        // settings can carry over.
        TfrmRelCompVenda nota(*db, QStringLiteral("001"));
        nota.definirVenda("00000052");
        auto r = nota.montar();
        EXPECT_EQ(r->papel.margemInferior, c.margem);
        EXPECT_EQ(r->papel.tamanho.height(), c.altura);
        EXPECT_EQ(nota.textoNomeCliente(), QStringLiteral("JOAO BATISTA"));
    }
}

// ---- exchange ---------------------------------------------------------------------------------

namespace {

// The stored exchange items as one string per row, fields joined by "|" and sorted by ID. The
// query runs in its own transaction and so sees what the window has committed.
QStringList itensTroca(fb::Conexao &c)
{
    fb::Transacao t(c);
    fb::Comando q(t, "SELECT ID, VENDA, COO, PRODUTO, QUANTIDADE, VALOR, TOTAL, PENDENTE, NFE, ID_VENDADET, ID_TROCA "
                     "FROM TBTROCASDET ORDER BY ID");
    q.executar();
    QStringList r;
    while (q.proximo()) {
        QStringList l;
        for (int i = 0; i < q.colunas(); ++i)
            l << q.campo(i).texto();
        r << l.join(u'|');
    }
    return r;
}

} // namespace

// Fiscal mode: a number that matches NUMDOC finds the sale; including an item twice is refused;
// including and excluding brings the total back; saving writes header, items and TROCA.
TEST_F(JanelasVendas, TrocaFiscal)
{
    // The mode is read from the options, so the option is set before the window is built.
    executar("UPDATE TBOPCOESGERAIS SET PAF = 'S'");
    TfrmTroca j(*db);
    j.show();
    EXPECT_TRUE(j.fiscal());
    EXPECT_EQ(j.lbNumero->text(), QStringLiteral("COO/ CFe"));
    EXPECT_FALSE(j.btPesquisar->isEnabled());
    QTest::keyClick(&j, Qt::Key_F2);
    EXPECT_TRUE(j.btPesquisar->isEnabled());
    EXPECT_FALSE(j.edNumero->isReadOnly());
    j.edData->setDate(Dia);
    j.edNumero->setText("N999");
    j.btPesquisar->click();
    EXPECT_EQ(j.lbResultado->text(), QStringLiteral("Não foram encontrdas vendas com esses dados"));
    EXPECT_FALSE(j.btIncluir->isEnabled());
    // N050 is the NUMDOC of sale 50, whose COO is C050, so finding the sale proves that the search
    // also looks at NUMDOC. Return in the field does the same as the search button.
    j.edNumero->setText("N050");
    QTest::keyClick(j.edNumero, Qt::Key_Return);
    EXPECT_EQ(j.lbResultado->text(), QStringLiteral("Foi encontrada uma venda com esses dados"));
    ASSERT_TRUE(j.troca());
    EXPECT_EQ(j.troca()->venda(), QStringLiteral("00000050"));
    EXPECT_EQ(j.itensVenda().size(), 3u);

    Mensagens mensagens(pontoMostrarMensagem);
    j.grdItensVenda->setCurrentIndex(j.grdItensVenda->model()->index(0, 0));
    QTest::keyClick(j.grdItensVenda, Qt::Key_Space);
    EXPECT_EQ(j.lbTotal->text(), QStringLiteral("R$ 25,00"));
    mensagens.responder(mrCancelar);
    // The current row is still the item just included, so this second attempt must be refused and
    // the total must stay at 25.
    j.btIncluir->click();
    EXPECT_EQ(ultima(mensagens), MensagemItemJaTrocado);
    j.grdItensVenda->setCurrentIndex(j.grdItensVenda->model()->index(1, 0));
    j.btIncluir->click();
    // 2 x 12.50 for the first item plus 30 for the second.
    EXPECT_EQ(j.lbTotal->text(), QStringLiteral("R$ 55,00"));
    // Excluding the second again: its TROCA back to "N" and the total back.
    j.grdItensTroca->setCurrentIndex(j.grdItensTroca->model()->index(1, 0));
    mensagens.responder(mrSim);
    QTest::keyClick(j.grdItensTroca, Qt::Key_Delete);
    EXPECT_EQ(linha1(mensagens, 1), QStringLiteral("Deseja excluir da troca o item selecionado?"));
    EXPECT_EQ(j.lbTotal->text(), QStringLiteral("R$ 25,00"));
    EXPECT_EQ(j.itensVenda()[1].troca, QStringLiteral("N"));
    // Until it is saved the exchange lives only in the window's memory, including the TROCA mark
    // of each item; excluding an item therefore has nothing to undo in the database.
    EXPECT_EQ(valor("SELECT COUNT(*) FROM TBTROCAS"), "0") << "nothing written before saving";
    capturar(j, "Troca");

    mensagens.responder(mrSim);
    QTest::keyClick(&j, Qt::Key_F10);
    EXPECT_EQ(linha1(mensagens, 2), QStringLiteral("Confirmar a troca de produtos?"));
    EXPECT_EQ(j.estado(), TfrmTroca::Estado::Parado);
    // The form is cleared and its foot says what was saved, until the next key.
    auto *barra = j.findChild<QStatusBar *>();
    EXPECT_EQ(barra->currentMessage(), QStringLiteral("Troca gravada: 1 item da venda 00000050, total de R$ 25,00"));
    EXPECT_TRUE(barra->font().bold());
    QTest::keyClick(j.edData, Qt::Key_Right);
    EXPECT_EQ(barra->currentMessage(), QString());
    // The header keeps the number as typed, filled with zeros to six characters: N050 becomes
    // 00N050. Its date is the current day, 12/03, and not that of the sale.
    EXPECT_EQ(valor("SELECT ID || '|' || VENDA || '|' || CLIENTE || '|' || TRIM(COO) || '|' || DATA || '|' || TOTAL || '|' || "
                    "PENDENTE || '|' || COALESCE(NFE, '-') FROM TBTROCAS"),
              "1|00000050|00000001|00N050|2026-03-12|25.00|S|-");
    // The item takes ID 2, right after header 1, and points back to it through ID_TROCA. Unlike
    // the header, it carries the COO of the sale, C050.
    EXPECT_EQ(itensTroca(*db), (QStringList{"2|00000050|C050|00000101|2.00|12.50|25.00|S|N|1|1"}));
    // Only the item that was still in the exchange when it was saved is marked; item 2, included
    // and then excluded, keeps "N".
    EXPECT_EQ(valor("SELECT LIST(ID || TROCA, ',') FROM (SELECT ID, TROCA FROM TBVENDASDET ORDER BY ID)"), "1S,2N,3N,4N");
}

// Non-fiscal mode: the sale picked from the day's list; "Gravar" without items is refused; "Não"
// to the cancel question closes and keeps the exchange; two windows on one item: one wins.
TEST_F(JanelasVendas, TrocaPelaListaDoDia)
{
    TfrmTroca j(*db);
    j.show();
    EXPECT_FALSE(j.fiscal());
    EXPECT_EQ(j.lbNumero->text(), QStringLiteral("Num da venda"));
    RoteiroModal janelas(pontoExibirModal);
    QStringList listadas;
    // Queues a callback for the next modal window; it notes the listed codes, selects the wanted
    // sale and accepts. The code is captured by value because the callback runs after this lambda
    // has returned, while the list is captured by reference so that the test can read it.
    const auto escolher = [&](const char *cod) {
        janelas.responderCom([&listadas, cod](const auto &c) {
            auto *l = qobject_cast<TfrmVendasNaData *>(std::get<0>(c));
            listadas.clear();
            for (int i = 0; i < l->lista()->rowCount(); ++i) {
                listadas << l->lista()->valor(i, "COD").toString();
                if (l->lista()->valor(i, "COD").toString() == QLatin1String(cod))
                    l->grdVendas->setCurrentIndex(l->lista()->index(i, 0));
            }
            return int(QDialog::Accepted);
        });
    };
    j.btNovoClick();
    EXPECT_TRUE(j.edNumero->isReadOnly());
    j.edData->setDate(Dia);
    escolher("00000050");
    j.btPesquisarClick();
    // The sales were made at 12:00, 11:00 and 10:00. Sale 53 is missing because it is cancelled,
    // and 54 because it belongs to the next day.
    EXPECT_EQ(listadas, (QStringList{"00000052", "00000051", "00000050"})) << "newest first, no cancelled sale";
    EXPECT_EQ(j.edNumero->text(), QStringLiteral("00000050"));
    Mensagens mensagens(pontoMostrarMensagem);
    mensagens.responder(mrCancelar);
    j.btGravarClick();
    EXPECT_EQ(linha1(mensagens, 0), QStringLiteral("Erro ao gravar"));
    EXPECT_EQ(std::get<2>(mensagens.chamadas().at(0)), QStringLiteral("Não existem itens na troca"));

    // A second workstation takes the same item and records first.
    auto estacao = novaConexao();
    TfrmTroca outra(*estacao);
    outra.show();
    outra.btNovoClick();
    outra.edData->setDate(Dia);
    escolher("00000050");
    outra.btPesquisarClick();
    outra.grdItensVenda->setCurrentIndex(outra.grdItensVenda->model()->index(2, 0));
    outra.btIncluirClick();
    // Both windows now hold item 3, and neither was refused: including an item does not reserve it
    // in the database. The conflict comes to light only when the second window saves.
    j.grdItensVenda->setCurrentIndex(j.grdItensVenda->model()->index(2, 0));
    j.btIncluirClick();
    mensagens.responder(mrSim);
    outra.btGravarClick();
    EXPECT_EQ(valor("SELECT TROCA FROM TBVENDASDET WHERE ID = 3"), "S");
    // The first answer confirms the saving and the second closes the refusal. The count below
    // stays at 1, so the header of the refused exchange was not left behind without its item.
    mensagens.responder(mrSim).responder(mrCancelar);
    j.btGravarClick();
    EXPECT_EQ(ultima(mensagens), MensagemItemJaTrocado);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM TBTROCAS"), "1");
    EXPECT_EQ(j.itensVenda()[2].troca, QStringLiteral("S")) << "the items read again";

    // "Não" to "Cancelar a troca de produtos?": the window closes and the exchange is kept.
    mensagens.responder(mrSim);
    // The item lost to the other window has to come out first, and another that is still free goes
    // in, so that the exchange can be saved when the window closes.
    j.grdItensTroca->setCurrentIndex(j.grdItensTroca->model()->index(0, 0));
    j.btExcluirClick();
    EXPECT_TRUE(j.troca()->vazia());
    j.grdItensVenda->setCurrentIndex(j.grdItensVenda->model()->index(0, 0));
    j.btIncluirClick();
    // "No" means not to cancel, so closing with Esc stores the exchange; the count of two headers
    // below confirms it.
    mensagens.responder(mrNao);
    QTest::keyClick(&j, Qt::Key_Escape);
    EXPECT_EQ(linha1(mensagens, mensagens.chamadas().size() - 1), QStringLiteral("Cancelar a troca de produtos?"));
    EXPECT_FALSE(j.isVisible());
    EXPECT_EQ(valor("SELECT COUNT(*) FROM TBTROCAS"), "2");
    // The first exchange took 1 and 2 and the last took 5 and 6. The refused one used up 3 and 4,
    // because a Firebird generator is not turned back by a rollback, so gaps in the numbering are
    // normal.
    EXPECT_EQ(valor("SELECT LIST(ID, ',') FROM (SELECT ID FROM TBTROCAS UNION ALL SELECT ID FROM TBTROCASDET ORDER BY 1)"),
              "1,2,5,6") << "one counter, header then items";
}
