/*
 * Drives the console that lists a customer's open instalments, from the customer look-up to
 * receiving, sorting, colouring and printing. Each console test opens the window through abrir,
 * which answers the look-up, then sends keys or calls handlers and compares the grid, the total
 * labels and the database. Dialogs are replaced by RoteiroModal scripts, which must exist before
 * the action that opens them and record the calls made. Two tests skip the window and compare the
 * list query and its totals with the database's own results. A second connection stands for
 * another workstation where the data changes under an open list.
 */
#include "ApoioRecebimento.h"
#include "credit/regras/HistoricoCliente.h"
#include "credit/DetalheVenda.h"
#include "credit/untConsultaCrediario.h"
#include "credit/untRecebeCred.h"
#include "masterdata/untCadClientes.h"
#include "platform/Ambiente.h"
#include "platform/ModeloConsulta.h"
#include "shell/GradeSombreada.h"
#include "shell/untMenu.h"
#include "shell/untRelatorioBase.h"
#include "shell/untPesCli.h"
#include "shell/untRotinas.h"
#include "support/BancoTeste.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

namespace {

using apoio::Hoje;
using apoio::Ana;
using apoio::Bruno;

EscolhaPesquisa cliente(const QString &cod, const QString &nome, const QString &endereco)
{
    // The keys are the field names under which the console finds the chosen customer's code, name
    // and address.
    return QVariantHash{{QStringLiteral("COD"), cod}, {QStringLiteral("NOME"), nome}, {QStringLiteral("ENDERECO"), endereco}};
}
EscolhaPesquisa ana() { return cliente(Ana, QStringLiteral("ANA MARIA"), QStringLiteral("RUA A, 1")); }
EscolhaPesquisa bruno() { return cliente(Bruno, QStringLiteral("BRUNO"), QStringLiteral("RUA B, 2")); }

QStringList mensagensDe(const RoteiroModal<int(QString, QString, QString, TipoMensagem, BotaoPadrao)> &r)
{
    QStringList l;
    // Keeps the first text of each recorded call, in the order the messages appeared, so a test
    // can compare the whole sequence at once.
    for (const auto &c : r.chamadas())
        l << std::get<0>(c);
    return l;
}

} // namespace

// Ana: 11 (100.00, 10 days late, negative-listed), 13 (80.00, 3 days late), 12 (150.00, due in 20
// days), listed by due date; Bruno has nothing open.
class ConsoleCrediario : public apoio::BaseRecebimento {
protected:
    void SetUp() override
    {
        // The base must run first, since the inserts and updates below use its connection and its
        // folder.
        apoio::BaseRecebimento::SetUp();
        // The codes are posted out of due-date order on purpose: 13 falls due before 12, so a list
        // sorted by code would show.
        apoio::inserirParcela(*db, QStringLiteral("00000011"), Ana, "100.00", Hoje.addDays(-10), QStringLiteral("S"));
        apoio::inserirParcela(*db, QStringLiteral("00000012"), Ana, "150.00", Hoje.addDays(20));
        apoio::inserirParcela(*db, QStringLiteral("00000013"), Ana, "80.00", Hoje.addDays(-3));
        executar(QStringLiteral("UPDATE TBOPCOES SET LOCAL_CARACTER = '%1' WHERE CAIXA = '001'")
                     .arg(pasta.filePath(QStringLiteral("cupons"))));
        executar(QStringLiteral("UPDATE TBOPCOESGERAIS SET EXTRATOCUPON = 'S'")); // receipts as text files
    }
    std::unique_ptr<TfrmConsultaCrediario> abrir(EscolhaPesquisa escolha = ana())
    {
        auto j = std::make_unique<TfrmConsultaCrediario>(*db, QStringLiteral("001"), QStringLiteral("00000007"));
        // The script has to be in place before abrir() is called, because that call opens the
        // look-up. It ends with this method, so a test that searches again needs a script of its
        // own.
        RoteiroModal pesquisa(pontoPesquisarCliente);
        pesquisa.responder(escolha);
        // abrir() tells whether a customer was chosen; an empty choice stands for a cancelled
        // look-up.
        EXPECT_EQ(j->abrir(), escolha.has_value());
        return j;
    }

    // Gives the texts of one field as the grid shows them, top to bottom, for the rows the model
    // has loaded so far.
    static QStringList coluna(const TfrmConsultaCrediario &j, const char *campo)
    {
        QStringList l;
        const int c = j.qrPadrao->coluna(QString::fromLatin1(campo));
        for (int i = 0; i < j.qrPadrao->rowCount(); ++i)
            l << j.qrPadrao->index(i, c).data().toString();
        return l;
    }
    static void selecionar(TfrmConsultaCrediario &j, const QString &cd)
    {
        const int linha = linhaDaParcela(*j.qrPadrao, cd);
        // A failed ASSERT leaves this helper but not the test that called it; the steps after the
        // call still run, with the old row selected.
        ASSERT_GE(linha, 0) << cd.toStdString();
        j.DBGrid1->setCurrentIndex(j.qrPadrao->index(linha, 0));
    }
};

TEST_F(ConsoleCrediario, CancelarAPesquisaNaoAbre)
{
    auto j = abrir(std::nullopt);
    EXPECT_TRUE(j->clienteAtual().isEmpty());
    // A cancelled look-up must not run the query at all, which differs from running it and finding
    // no rows.
    EXPECT_FALSE(j->qrPadrao->aberto());
}

TEST_F(ConsoleCrediario, ListaFormatosETotais)
{
    auto j = abrir();
    EXPECT_EQ(j->windowTitle(), QStringLiteral("Corvantel - Crediário"));
    EXPECT_EQ(j->Edit1->text(), Ana);
    EXPECT_EQ(j->Edit2->text(), QStringLiteral("ANA MARIA"));
    EXPECT_EQ(j->Edit3->text(), QStringLiteral("RUA A, 1"));
    EXPECT_EQ(coluna(*j, "CD"), (QStringList{"00000011", "00000013", "00000012"}));
    EXPECT_EQ(coluna(*j, "ATS"), (QStringList{"0010 Dias", "0003 Dias", "0000 Dias"}));
    // Interest works out at 0.33% a day on the amount: 100.00 for 10 days gives 3.30, and 80.00
    // for 3 days gives 0.792, shown as 0,79. An instalment not yet due bears none.
    EXPECT_EQ(coluna(*j, "JUROS"), (QStringList{"3,30", "0,79", "0,00"}));
    EXPECT_EQ(coluna(*j, "VCJ"), (QStringList{"103,30", "80,79", "150,00"}));
    EXPECT_EQ(coluna(*j, "VCM"), (QStringList{"05/03/2024", "12/03/2024", "04/04/2024"}));
    EXPECT_EQ(j->qrPadrao->headerData(j->qrPadrao->coluna(QStringLiteral("CD")), Qt::Horizontal).toString(),
              QStringLiteral("Num. Doc"));

    // Only the nine columns, in their order.
    QStringList visiveis;
    for (int v = 0; v < j->qrPadrao->columnCount(); ++v) {
        // Walks the columns by their place on screen and maps each back to the model's column, so
        // that both the hidden ones and the order are checked.
        const int logica = j->DBGrid1->horizontalHeader()->logicalIndex(v);
        if (!j->DBGrid1->isColumnHidden(logica))
            visiveis << j->qrPadrao->colunas().at(logica);
    }
    EXPECT_EQ(visiveis, (QStringList{"CD", "DOCUMENTO", "HISTORICO", "DT", "VCM", "ATS", "VALOR", "JUROS", "VCJ"}));

    // The four labels in numbers: 100 + 80 + 150 = 330 without interest, 103.30 + 80.79 = 184.09
    // overdue, 3.30 + 0.79 = 4.09 of interest, and 330 + 4.09 = 334.09 in all.
    EXPECT_EQ(j->lbTotal->text(), QStringLiteral("R$ 330,00"));
    EXPECT_EQ(j->lbVencidas->text(), QStringLiteral("R$ 184,09"));
    EXPECT_EQ(j->lbJuros->text(), QStringLiteral("R$ 4,09"));
    EXPECT_EQ(j->lbTJ->text(), QStringLiteral("R$ 334,09"));
    // Opening the list already selects its first row, so a receipt can start without a click.
    EXPECT_EQ(j->parcelaSelecionada(), QStringLiteral("00000011"));
    j->show();
    apoio::capturar(*j, QStringLiteral("consultacrediario.png"));

    // Without ADIANTAMENTO the cash advance is not offered: F2 does nothing.
    EXPECT_TRUE(j->btLancarConta->isHidden());
    RoteiroModal mensagens(pontoMostrarMensagem);
    QTest::keyClick(j.get(), Qt::Key_F2);
    QTest::keyClick(j.get(), Qt::Key_F7);
    EXPECT_TRUE(mensagens.chamadas().empty());
}

TEST_F(ConsoleCrediario, ClienteSemContasListaVazia)
{
    auto j = abrir(bruno());
    EXPECT_EQ(j->qrPadrao->rowCount(), 0);
    // With no instalments the labels stay blank; they do not show a zero amount.
    for (QLabel *l : {j->lbTotal, j->lbVencidas, j->lbJuros, j->lbTJ})
        EXPECT_TRUE(l->text().isEmpty());
    RoteiroModal mensagens(pontoMostrarMensagem);
    mensagens.semprePadrao(mrCancelar);
    RoteiroModal janelas(pontoExibirModal);
    // F5 on an empty list ends in a single message and never reaches the receiving window.
    QTest::keyClick(j.get(), Qt::Key_F5);
    EXPECT_EQ(mensagensDe(mensagens), QStringList{"Não existe conta a ser recebida deste cliente"});
    EXPECT_TRUE(janelas.chamadas().empty());
}

// The console's totals are the procedure's own sums, whether taken from the rows of a list its
// first block held whole or summed by the engine for a longer one: an instalment due today, one
// without a due date, one of fractions of a cent, none at all, and any order a title click chose.
// An instalment past the first block is found all the same, the list read on up to it.
TEST_F(ConsoleCrediario, TotaisDaListaSaoOsDoProcedimento)
{
    const QString carla = QStringLiteral("00000003");
    executar(QStringLiteral("UPDATE TBOPCOESGERAIS SET JUROSDIARIO = 0.33"));
    // Codes 200 to 206 fall due from 15 days ahead down to 15 days ago in steps of five, so 203 is
    // due today and 200 comes last in the list.
    for (int i = 0; i < 7; ++i)
        apoio::inserirParcela(*db, QStringLiteral("000002%1").arg(i, 2, 10, QLatin1Char('0')), carla,
                              i % 2 ? "12.345" : "99.999", Hoje.addDays(15 - 5 * i));
    apoio::inserirParcela(*db, QStringLiteral("00000290"), carla, "40.00", Hoje);
    apoio::inserirParcela(*db, QStringLiteral("00000291"), carla, "33.33", Hoje);
    executar(QStringLiteral("UPDATE TBCREDIARIO SET VENCIMENTO = NULL WHERE COD = '00000291'"));

    const ConsultaCrediario consulta(*db, Hoje);
    // Blocks of 2 leave the lists of Ana and carla partly read after opening, while 200 holds each
    // list whole, so both ways of summing are compared with lerTotais.
    for (const int bloco : {2, 200})
        for (const QString &cli : {Ana, Bruno, carla}) {
            // The second statement differs in letter case and spacing as well as in its order, so
            // the totals cannot hang on the exact text of SqlLista.
            for (const QString &sql : {ConsultaCrediario::SqlLista, QStringLiteral("select *  from PCCREDIARIO(:cli,:dt)\norder by VCJ desc")}) {
                ModeloConsulta lista;
                // The block size is set before opening, because opening reads the first block.
                lista.definirTamanhoBloco(bloco);
                lista.abrir(*db, sql, consulta.parametros(cli));
                EXPECT_EQ(consulta.totaisDaLista(lista), consulta.lerTotais(cli))
                    << bloco << " " << cli.toStdString() << " " << sql.toStdString();
            }
        }
    ModeloConsulta lista;
    lista.abrir(*db, ConsultaCrediario::SqlLista, consulta.parametros(carla));
    const TotaisCrediario t = consulta.totaisDaLista(lista);
    EXPECT_EQ(lista.rowCount(), 9);
    // Both sums are optional; the check stops the test before an empty one is dereferenced below.
    ASSERT_TRUE(t.vencido && t.comJuros);
    EXPECT_LT(*t.vencido, *t.comJuros); // the row without a due date is not overdue

    lista.definirTamanhoBloco(2);
    lista.abrir(*db, ConsultaCrediario::SqlLista, consulta.parametros(carla));
    // Two rows are loaded although nine exist, so rowCount tells what has been read so far and not
    // the length of the list.
    EXPECT_EQ(lista.rowCount(), 2);
    EXPECT_EQ(linhaDaParcela(lista, QStringLiteral("00000200")), 8); // due last
    EXPECT_EQ(linhaDaParcela(lista, QStringLiteral("00000999")), -1);
    // Finding the last row made the model read all nine rows, and they stay loaded.
    EXPECT_EQ(lista.rowCount(), 9);
}

// The list comes in the procedure's own order, which is what sorting it by due date and then code
// gives, row for row and column for column: instalments due long ago, yesterday, today and next
// year, several on one day posted out of code order, one without a due date first; a paid one and
// another customer's stay out; a customer with nothing open lists nothing.
TEST_F(ConsoleCrediario, ListaVemPorVencimentoSemOrdenar)
{
    const QString carla = QStringLiteral("00000003");
    executar(QStringLiteral("UPDATE TBOPCOESGERAIS SET JUROSDIARIO = 0.33"));
    // The days count from today. Three instalments fall due yesterday and four today before the
    // two updates below, and their codes are not posted in rising order.
    const struct {
        const char *cod, *valor;
        int dias;
    } parcelas[] = {{"00000309", "10.00", 365}, {"00000301", "20.00", 0},  {"00000305", "30.00", -1},
                    {"00000303", "40.00", 0},   {"00000302", "50.00", -1}, {"00000308", "60.00", 0},
                    {"00000304", "70.00", 365}, {"00000307", "80.00", -400}, {"00000306", "90.00", 0},
                    {"00000300", "99.00", -1}};
    for (const auto &p : parcelas)
        apoio::inserirParcela(*db, QString::fromLatin1(p.cod), carla, p.valor, Hoje.addDays(p.dias));
    executar(QStringLiteral("UPDATE TBCREDIARIO SET VENCIMENTO = NULL WHERE COD = '00000306'"));
    executar(QStringLiteral("UPDATE TBCREDIARIO SET PAGO = 'S' WHERE COD = '00000300'"));

    const ConsultaCrediario consulta(*db, Hoje);
    // Reads a whole result as text, row by row, in the order the engine returns it, with no model
    // in between that could change it.
    const auto linhas = [&](const QString &sql, const QString &cli) {
        QList<QStringList> r;
        fb::Transacao t(*db, fb::OpcoesTransacao::leitura());
        fb::Comando c(t, sql);
        c.definir(QStringLiteral("cli"), cli).definir(QStringLiteral("dt"), Hoje);
        c.executar();
        while (c.proximo()) {
            QStringList l;
            // A null gets a mark of its own, so that it cannot be taken for an empty text when two
            // results are compared.
            for (int i = 0; i < c.colunas(); ++i)
                l << (c.campo(i).nulo() ? QStringLiteral("<nulo>") : c.campo(i).texto());
            r << l;
        }
        t.commit();
        return r;
    };
    for (const QString &cli : {Ana, Bruno, carla}) {
        const auto semOrdenar = linhas(ConsultaCrediario::SqlLista, cli);
        // Firebird puts nulls first in an ascending order, which is where the instalment without a
        // due date has to stand in the unsorted list too.
        EXPECT_EQ(semOrdenar, linhas(ConsultaCrediario::SqlLista + QStringLiteral("\norder by VCM, CD"), cli))
            << cli.toStdString();
        // Keeps the comparison above from passing on two empty lists: Bruno's is the one that may
        // be empty.
        EXPECT_EQ(semOrdenar.isEmpty(), cli == Bruno);
    }
    ModeloConsulta lista;
    lista.abrir(*db, ConsultaCrediario::SqlLista, consulta.parametros(carla));
    EXPECT_EQ(consulta.totaisDaLista(lista), consulta.lerTotais(carla));
    QStringList cds;
    for (int i = 0; i < lista.rowCount(); ++i)
        cds << lista.valor(i, QStringLiteral("CD")).toString();
    // Read by groups: 306 has no due date, 307 is 400 days late, 302 and 305 were due yesterday,
    // 301, 303 and 308 are due today, and 304 and 309 next year. Inside a group the code decides.
    EXPECT_EQ(cds, (QStringList{"00000306", "00000307", "00000302", "00000305", "00000301", "00000303", "00000308",
                                "00000304", "00000309"}));
}

TEST_F(ConsoleCrediario, F5EntregaALinhaSelecionadaAoRecebimento)
{
    auto j = abrir();
    selecionar(*j, QStringLiteral("00000011"));
    RoteiroModal mensagens(pontoMostrarMensagem);
    mensagens.semprePadrao(mrNao); // "Imprimir Regularização?" and the receipt's questions
    RoteiroModal previas(pontoVisualizarRelatorio);
    previas.semprePadrao(1);
    RoteiroModal janelas(pontoExibirModal);
    QStringList visto;
    // The callback runs in place of the modal window and acts as the user would: it notes what was
    // handed over, types the discount and receives.
    janelas.responderCom([&](const auto &chamada) {
        auto *r = qobject_cast<TfrmRecebCred *>(std::get<0>(chamada));
        // A window of another kind is closed with 0 and leaves visto empty, which the comparison
        // below would show.
        if (!r)
            return 0;
        visto << r->Edit1->text() << r->Edit2->text() << r->Edit3->text() << r->edCod->text() << r->ceVC->text()
              << r->SaldoAnterior.texto();
        r->edDesconto->setText(QStringLiteral("1,30"));
        // The discount is confirmed first, as on leaving its field, and the receipt goes on only
        // if it is accepted.
        if (r->sairDesconto())
            r->btRecebeClick();
        return r->result();
    });
    // Return pressed in the grid hands over the selected row.
    QTest::keyClick(j->DBGrid1, Qt::Key_Return);
    ASSERT_EQ(janelas.chamadas().size(), 1u);
    // Code 00000011 is shown as 000000-11. The amount due carries the interest, 103.30, while the
    // previous balance is the plain sum of 330.00.
    EXPECT_EQ(visto, (QStringList{Ana, "ANA MARIA", "RUA A, 1", "000000-11", "R$ 103,30", "330.00"}));
    // The amount paid is 103.30 less the discount of 1.30, which is 102.00.
    EXPECT_EQ(valor(QStringLiteral("SELECT PAGO || ' ' || VALORPAGO FROM TBCREDIARIO WHERE COD = '00000011'")),
              QStringLiteral("S 102.000"));
    // Brought up to date afterwards: the paid instalment is gone and the totals are read again.
    EXPECT_EQ(coluna(*j, "CD"), (QStringList{"00000013", "00000012"}));
    EXPECT_EQ(j->lbTotal->text(), QStringLiteral("R$ 230,00"));
    EXPECT_EQ(j->lbTJ->text(), QStringLiteral("R$ 230,79"));
    EXPECT_EQ(j->lbVencidas->text(), QStringLiteral("R$ 80,79"));
}

TEST_F(ConsoleCrediario, TotalMudadoEmOutraEstacaoAtualizaAntes)
{
    auto j = abrir();
    // Instalment 12 is the third row now and will be the second once 13 is gone, so keeping the
    // row number would not find it again.
    selecionar(*j, QStringLiteral("00000012"));
    // Another workstation receives instalment 13 meanwhile.
    auto outra = novaConexao();
    {
        fb::Transacao t(*outra);
        t.executar(QStringLiteral("UPDATE TBCREDIARIO SET PAGO = 'S' WHERE COD = '00000013'"));
        t.commit();
    }
    RoteiroModal mensagens(pontoMostrarMensagem);
    mensagens.semprePadrao(mrSim);
    RoteiroModal janelas(pontoExibirModal);
    QString totalNaEntrega, parcelaEntregue;
    Decimal saldoEntregue;
    janelas.responderCom([&](const auto &chamada) {
        auto *r = qobject_cast<TfrmRecebCred *>(std::get<0>(chamada));
        // The label is read inside the callback, at the moment the window would open, to show that
        // the list was refreshed before the handover and not after it.
        totalNaEntrega = j->lbTJ->text();
        parcelaEntregue = r ? r->edCod->text() : QString();
        saldoEntregue = r ? r->SaldoAnterior : Decimal();
        return 0; // closed without receiving
    });
    QTest::keyClick(j.get(), Qt::Key_F5);
    ASSERT_EQ(janelas.chamadas().size(), 1u);
    // Without instalment 13 there remain 103.30 + 150.00 = 253.30 with interest, and 100.00 +
    // 150.00 = 250.00 as the balance handed over.
    EXPECT_EQ(totalNaEntrega, QStringLiteral("R$ 253,30"));
    EXPECT_EQ(parcelaEntregue, QStringLiteral("000000-12")) << "the same instalment, found again by its code";
    EXPECT_EQ(saldoEntregue.texto(), QStringLiteral("250.00"));
    EXPECT_EQ(j->parcelaSelecionada(), QStringLiteral("00000012"));
}

TEST_F(ConsoleCrediario, ParcelaQueSaiuDaListaNaoAbreNada)
{
    auto j = abrir();
    selecionar(*j, QStringLiteral("00000013"));
    auto outra = novaConexao();
    {
        fb::Transacao t(*outra);
        t.executar(QStringLiteral("UPDATE TBCREDIARIO SET PAGO = 'S' WHERE COD = '00000013'"));
        t.commit();
    }
    RoteiroModal mensagens(pontoMostrarMensagem);
    mensagens.semprePadrao(mrCancelar);
    RoteiroModal janelas(pontoExibirModal);
    QTest::keyClick(j.get(), Qt::Key_F5);
    EXPECT_TRUE(janelas.chamadas().empty()) << "no other row is taken in its place";
    EXPECT_EQ(mensagensDe(mensagens), QStringList{"Esta parcela não está mais em aberto"});
    // The list is refreshed even though nothing was received, so the paid instalment no longer
    // shows.
    EXPECT_EQ(coluna(*j, "CD"), (QStringList{"00000011", "00000012"}));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM TBCAIXA")), QStringLiteral("0"));
}

TEST_F(ConsoleCrediario, CodigoDigitadoCarregaOCliente)
{
    auto j = abrir();
    RoteiroModal pesquisa(pontoPesquisarCliente);
    // An existing code, typed short: padded, and its list replaces the old one at once.
    j->Edit1->setText(QStringLiteral("2"));
    // The handler for leaving the field is called directly, so the test does not depend on the
    // window having focus.
    j->sairCodigo();
    EXPECT_EQ(j->Edit1->text(), Bruno);
    EXPECT_EQ(j->clienteAtual(), Bruno);
    EXPECT_EQ(j->Edit2->text(), QStringLiteral("BRUNO"));
    EXPECT_EQ(j->qrPadrao->rowCount(), 0);
    // A code that exists once padded must not open the look-up, even though it was typed as a
    // single digit.
    EXPECT_TRUE(pesquisa.chamadas().empty());

    // An unknown code opens the look-up; cancelled, the field shows the listed customer again.
    pesquisa.responder(std::nullopt);
    j->Edit1->setText(QStringLiteral("99"));
    j->sairCodigo();
    // The script counts calls from its creation, so one call here means that this unknown code
    // caused it.
    EXPECT_EQ(pesquisa.chamadas().size(), 1u);
    EXPECT_EQ(j->Edit1->text(), Bruno);
    EXPECT_EQ(j->clienteAtual(), Bruno);

    // Chosen in the look-up, that customer is listed.
    pesquisa.responder(ana());
    j->Edit1->setText(QStringLiteral("99"));
    j->sairCodigo();
    EXPECT_EQ(j->Edit1->text(), Ana);
    EXPECT_EQ(j->qrPadrao->rowCount(), 3);
    EXPECT_EQ(j->lbTotal->text(), QStringLiteral("R$ 330,00"));

    // A code typed and F5 pressed before leaving the field lists that customer and receives nothing.
    RoteiroModal janelas(pontoExibirModal);
    j->Edit1->setText(QStringLiteral("2"));
    QTest::keyClick(j.get(), Qt::Key_F5);
    // F5 first settles the typed code. The row on screen belonged to Ana, and receiving it under
    // Bruno's code would mix two customers.
    EXPECT_EQ(j->clienteAtual(), Bruno);
    EXPECT_TRUE(janelas.chamadas().empty());
}

TEST_F(ConsoleCrediario, F3TrocaOClienteQuandoOTimerDispara)
{
    auto j = abrir();
    RoteiroModal pesquisa(pontoPesquisarCliente);
    pesquisa.responder(bruno());
    QTest::keyClick(j.get(), Qt::Key_F3);
    // The name changes at once while the rows are still Ana's; the two agree again once the timer
    // has fired.
    EXPECT_EQ(j->Edit2->text(), QStringLiteral("BRUNO"));
    EXPECT_TRUE(j->Timer1->isActive());
    EXPECT_EQ(j->Timer1->interval(), 250);
    EXPECT_EQ(j->qrPadrao->rowCount(), 3) << "the list waits for the timer";
    // Calling the handler directly spares the wait of 250 ms. The handler also stops the timer, so
    // the list is read once for each choice.
    j->Timer1Timer();
    EXPECT_FALSE(j->Timer1->isActive());
    EXPECT_EQ(j->Edit1->text(), Bruno);
    EXPECT_EQ(j->qrPadrao->rowCount(), 0);
    EXPECT_TRUE(j->lbTJ->text().isEmpty());
}

TEST_F(ConsoleCrediario, TitulosOrdenamAscDepoisDescQueFica)
{
    auto j = abrir();
    // This local hides the fixture's valor() query helper for the rest of the test.
    const int valor = j->qrPadrao->coluna(QStringLiteral("VALOR"));
    const struct {
        const char *ordem;
        QStringList cds;
    } cliques[] = {
        {"ORDER BY VALOR", {"00000013", "00000011", "00000012"}},
        {"ORDER BY VALOR DESC", {"00000012", "00000011", "00000013"}},
        {"ORDER BY VALOR DESC", {"00000012", "00000011", "00000013"}},
    };
    // The first click sorts upwards, the second downwards, and the third changes nothing: it does
    // not go back to ascending.
    for (const auto &c : cliques) {
        // Emits the header's signal as a click on the title would, without needing a shown window
        // or a mouse position.
        j->DBGrid1->horizontalHeader()->sectionClicked(valor);
        EXPECT_TRUE(j->qrPadrao->sql().endsWith(QString::fromLatin1(c.ordem))) << c.ordem;
        EXPECT_EQ(coluna(*j, "CD"), c.cds) << c.ordem;
        EXPECT_EQ(j->parcelaSelecionada(), c.cds.first()) << "F5 still has a row to take";
        // Blue marks the title of the sorted column, and the other column checked stays black.
        EXPECT_EQ(j->qrPadrao->headerData(valor, Qt::Horizontal, Qt::ForegroundRole).value<QColor>(), QColor(Qt::blue));
        EXPECT_EQ(j->qrPadrao->headerData(j->qrPadrao->coluna(QStringLiteral("CD")), Qt::Horizontal, Qt::ForegroundRole)
                      .value<QColor>(),
                  QColor(Qt::black));
    }
    // The order stays for later readings, also for another customer.
    j->atualizar();
    EXPECT_EQ(coluna(*j, "CD"), (QStringList{"00000012", "00000011", "00000013"}));
    // An empty list still shows which statement was run, so Bruno serves to check that the order
    // carried over.
    j->Edit1->setText(Bruno);
    j->sairCodigo();
    EXPECT_TRUE(j->qrPadrao->sql().endsWith(QStringLiteral("ORDER BY VALOR DESC")));
}

TEST_F(ConsoleCrediario, CoresDasLinhas)
{
    const QColor vermelho(255, 0, 0), fucsia(255, 0, 255), amarelo(255, 255, 0), agua(0, 255, 255);
    // Being negative-listed takes precedence over being late: 5 days late with S gives fuchsia,
    // not red. Highlighting turns red into yellow and fuchsia into aqua, and a row that is neither
    // keeps no colour even when highlighted.
    const struct {
        int ats;
        const char *ntv;
        bool destacada;
        std::optional<QColor> cor;
    } casos[] = {
        {0, "N", false, std::nullopt}, {0, "N", true, std::nullopt}, {5, "N", false, vermelho},
        {5, "N", true, amarelo},       {0, "S", false, fucsia},      {0, "S", true, agua},
        {5, "S", false, fucsia},       {5, "S", true, agua},
    };
    for (const auto &c : casos)
        EXPECT_EQ(corDaParcela(c.ats, QString::fromLatin1(c.ntv), c.destacada), c.cor)
            << "ATS " << c.ats << " NTV " << c.ntv << (c.destacada ? " destacada" : "");

    // The grid's rows: 11 negative-listed and late, 13 late, 12 neither.
    auto j = abrir();
    const auto cor = [&](int linha) { return j->qrPadrao->index(linha, 0).data(Qt::ForegroundRole); };
    EXPECT_EQ(cor(0).value<QColor>(), fucsia);
    EXPECT_EQ(cor(1).value<QColor>(), vermelho);
    // An invalid value leaves the view to use its normal text colour.
    EXPECT_FALSE(cor(2).isValid());
}

TEST_F(ConsoleCrediario, DetalhesDaVendaEImprimir)
{
    // Set before the console opens, so that the cash advance button is offered.
    executar(QStringLiteral("UPDATE TBOPCOESGERAIS SET ADIANTAMENTO = 'S'"));
    auto j = abrir();
    // isHidden tells what was set on the button itself; isVisible would be false here anyway,
    // because the window has not been shown.
    EXPECT_FALSE(j->btLancarConta->isHidden());
    RoteiroModal mensagens(pontoMostrarMensagem);
    mensagens.semprePadrao(mrCancelar);
    // F8 and "&Detalhes da venda [F8]" open the detail of the current instalment's sale (NDOC)
    // through the program's hook.
    executar(QStringLiteral("UPDATE TBCREDIARIO SET NUMERODOC = '00000777' WHERE COD = '00000013'"));
    // The sale number was written after the list was read, so the rows must be read again before
    // F8 can pass it on.
    j->atualizar();
    selecionar(*j, QStringLiteral("00000013"));
    QStringList vendas;
    // The hook is shared by the whole program. It is put back right after use, because the
    // replacement refers to the local list vendas and would outlive it.
    const auto ganchoAntes = mostrarDetalheVenda;
    mostrarDetalheVenda = [&](const QString &venda) { vendas << venda; };
    QTest::keyClick(j.get(), Qt::Key_F8);
    j->btDetalhes->click();
    mostrarDetalheVenda = ganchoAntes;
    EXPECT_EQ(vendas, (QStringList{"00000777", "00000777"}));

    // F9 opens the customer register on the console's customer.
    QString mostrado;
    RoteiroModal janelas(pontoExibirModal);
    const auto guardarCliente = [&](const auto &chamada) {
        if (auto *cadastro = qobject_cast<TfrmCadClientes *>(std::get<0>(chamada)))
            mostrado = cadastro->cli();
        return 0;
    };
    // Two answers are queued, one for each F9 below.
    janelas.responderCom(guardarCliente).responderCom(guardarCliente);
    QTest::keyClick(j.get(), Qt::Key_F9);
    ASSERT_EQ(janelas.chamadas().size(), 1u);
    EXPECT_FALSE(mostrado.isEmpty());
    EXPECT_EQ(mostrado, j->Edit1->text());
    // A code typed without its zeros names the same customer.
    j->Edit1->setText(QStringLiteral("1"));
    QTest::keyClick(j.get(), Qt::Key_F9);
    ASSERT_EQ(janelas.chamadas().size(), 2u);
    EXPECT_EQ(mostrado, Ana);
    // Puts the full code back in the field before the reports are asked for.
    j->Edit1->setText(Ana);

    RoteiroModal texto(pontoPedirTexto);
    // One answer for each click on print: 3 is not an option and gives the message, 2 asks for the
    // detail, and 1 is given twice, the second time with the coupon box ticked.
    texto.responder(QStringLiteral("3")).responder(QStringLiteral("2")).responder(QStringLiteral("1")).responder(QStringLiteral("1"));
    RoteiroModal previas(pontoVisualizarRelatorio);
    std::vector<std::shared_ptr<const rel::Documento>> documentos;
    previas.semprePadrao(0);
    // Three callbacks are enough for four clicks, since the refused answer opens no preview. Each
    // keeps a shared pointer, so the document can be examined after the preview has closed.
    for (int i = 0; i < 3; ++i)
        previas.responderCom([&](const auto &c) {
            documentos.push_back(std::get<0>(c));
            return 0;
        });
    j->btImprimir->click();
    j->btImprimir->click();
    j->btImprimir->click();
    j->cbCupom->setChecked(true);
    j->btImprimir->click();
    ASSERT_EQ(texto.chamadas().size(), 4u);
    EXPECT_EQ(texto.ultima(), std::make_tuple(QStringLiteral("Tipo de relatório"), QStringLiteral("1 - Simples       2 - Detalhado"),
                                              QStringLiteral("1"), QStringLiteral("Corvantel - Pesquisa")));
    EXPECT_EQ(mensagensDe(mensagens), (QStringList{"Informe uma opção válida"}));
    // "2" the sales in detail with the console's totals, "1" the page, "1" ticked the coupon.
    ASSERT_EQ(documentos.size(), 3u);
    EXPECT_EQ(documentos[0]->titulo(), QStringLiteral("DETALHES DAS VENDAS EM CREDIÁRIO - PARCELAS ABERTAS"));
    // mid(3) drops the currency sign and its space from the label, leaving 334,09 to be looked for
    // on the first page.
    EXPECT_TRUE(documentos[0]->pagina(0).encontrar(QStringLiteral("VALOR CORRIGIDO: R$ ") +
                                                   j->lbTJ->text().mid(3)));
    EXPECT_EQ(documentos[1]->titulo(), QStringLiteral("RELAÇÃO DE CONTAS ABERTAS DO CLIENTE"));
    EXPECT_EQ(documentos[2]->titulo(), QStringLiteral("CONTAS ABERTAS"));
    EXPECT_DOUBLE_EQ(documentos[2]->tamanhoPagina().height(), (3 + 30) * 5.2);
    EXPECT_FALSE(documentos[2]->relatorio().dialogoImpressao);

    // Esc closes.
    j->show();
    QTest::keyClick(j.get(), Qt::Key_Escape);
    // The window was not shown before this last step, so without the show above this check would
    // pass even if Esc did nothing.
    EXPECT_FALSE(j->isVisible());
}
