#include "finance/regras/Comissoes.h"
#include "finance/regras/RecuperarDAV.h"
#include "finance/untConsultaComissoes.h"
#include "finance/untRecuperarDAV.h"
#include "credit/GradeCobranca.h"
#include "masterdata/untPesSimples.h"
#include "platform/Ambiente.h"
#include "support/BancoTeste.h"

#include "finance/regras/ApoioComissoesDAV.h"

#include "ApoioFinance.h"

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include <cmath>

using namespace apoio;

namespace {

using apoio::coluna;

// The window as its launcher opens it: parameters of the three queries, the seller's fields, the
// period, "calcaulartotal", then shown.
std::unique_ptr<TfrmConsultaComissoes> abrirComoOLancador(fb::Conexao &db, const QDate &di, const QDate &df)
{
    auto j = std::make_unique<TfrmConsultaComissoes>(db);
    for (const char *c : {"qrPadrao", "qrParcelas", "qrTotal"}) {
        j->definirParametro(c, "DI", di);
        j->definirParametro(c, "DF", df);
        j->definirParametro(c, "VEND", QStringLiteral("00000003"));
    }
    j->abrir("qrPadrao");
    j->abrir("qrTotal");
    j->definirTexto("Edit1", "00000003");
    j->definirTexto("Edit2", "JOANA");
    j->definirData("DateEdit1", di);
    j->definirData("DateEdit2", df);
    j->chamar("calcaulartotal");
    return j;
}

} // namespace

// Lines of credit, exchange and cancelled lines earn nothing; an empty rate counts 0 and never
// stops the sum; the total shown once the window is up is lines + instalments.
TEST_F(ComissoesDAV, TotalsOfLinesAndInstalments)
{
    executar("UPDATE TBOPCOESGERAIS SET COMISSAOAPRAZO = 3");
    linha(1, "DINHEIRO", "200.00", "2.5");
    linha(2, "CREDIARIO", "300.00", "2.5");
    linha(3, "TROCA", "40.00", "2.5");
    linha(4, "CARTAO", "90.00", "2.5", "S");
    linha(5, "CHEQUE", "50.00", "NULL");
    linha(6, "DINHEIRO", "100.00", "10", "N", "00000009");                  // another seller
    linha(7, "DINHEIRO", "100.00", "10", "N", "00000003", QDate(2026, 4, 30)); // before the period
    parcela("00000001", "80.00", "S", QDate(2026, 5, 12));
    parcela("00000002", "80.00", "N", QDate(2026, 5, 12)); // not paid
    parcela("00000003", "80.00", "S", QDate(2026, 6, 2));  // paid after the period
    executar("INSERT INTO TBVENDAS (COD, DATA, VENDEDOR, TIPO, VALORLIQUIDO, CANCELADA) VALUES "
             "('00000100', '2026-05-10', '00000003', 'DINHEIRO', 250, 'N')");
    executar("INSERT INTO TBVENDAS (COD, DATA, VENDEDOR, TIPO, VALORLIQUIDO, CANCELADA) VALUES "
             "('00000101', '2026-05-10', '00000003', 'CREDIARIO', 400, 'N')");

    auto j = abrirComoOLancador(*db, QDate(2026, 5, 1), QDate(2026, 5, 31));
    EXPECT_EQ(j->totalComissoes(), Decimal::deInteiro(5)); // calcaulartotal: the sale lines only
    j->show();
    // The line without a rate shows no commission and counts 0.
    EXPECT_EQ(coluna(j->qrPadrao(), "VALCOMISSAO"), (QStringList{"", "R$ 5,00"}));
    EXPECT_EQ(coluna(j->qrPadrao(), "ID").size(), 2);
    EXPECT_EQ(coluna(j->qrParcelas(), "NOME"), QStringList{"MARIA DAS DORES"});
    EXPECT_EQ(coluna(j->qrParcelas(), "COMISS"), QStringList{"2,40"});
    EXPECT_EQ(j->comissoesVendas(), Decimal::deInteiro(5));
    EXPECT_EQ(j->comissoesParcelas(), Decimal::deEscalado(240, 2));
    EXPECT_EQ(j->totalComissoes(), Decimal::deEscalado(740, 2));
    EXPECT_EQ(j->edTotalComissoes->text(), "R$ 7,40");
    EXPECT_EQ(j->edComissoesParcelas->text(), "R$ 2,40");
    EXPECT_EQ(j->lbTotalVendas->text(), "R$ 250,00");
    capturar(*j, "TfrmConsultaComissoes");

    // F3: another seller, "&Aplicar" runs with him.
    RoteiroModal pesquisa(pontoPesquisarSimples);
    pesquisa.responder(QVariantHash{{"COD", "00000009"}, {"NOME", "PEDRO"}});
    QTest::keyClick(j.get(), Qt::Key_F3);
    EXPECT_EQ(std::get<0>(pesquisa.ultima()), CadastroSimples::Vendedores);
    EXPECT_EQ(j->edNome->text(), "PEDRO");
    EXPECT_EQ(j->totalComissoes(), Decimal::deInteiro(10));
    // A cancelled pick changes nothing.
    pesquisa.responder(std::nullopt);
    j->btPesquisarClick();
    EXPECT_EQ(j->edVendedor->text(), "00000009");

    // "Detalhes &Venda" opens the sale of the current line.
    QStringList vendas;
    j->abrirDetalhe = [&](const QString &v) { vendas << v; };
    j->grdVendas->setCurrentIndex(j->qrPadrao()->index(0, 0));
    j->btDetalhes->click();
    EXPECT_EQ(vendas, QStringList{"V6"});
}

// What is paid to the seller is what he reads: each line's commission to the cent, and every total
// the sum of the amounts shown. Three lines of 0.335 show R$ 0,34 each and add up to R$ 1,02 (not
// the R$ 1,01 of their unrounded sum); two instalments of 0.3345 show 0,33 each.
TEST_F(ComissoesDAV, TotalsAreTheSumOfTheAmountsShown)
{
    executar("UPDATE TBOPCOESGERAIS SET COMISSAOAPRAZO = 3");
    for (int id = 1; id <= 3; ++id)
        linha(id, "DINHEIRO", "33.50", "1");
    parcela("00000001", "11.15", "S", QDate(2026, 5, 12));
    parcela("00000002", "11.15", "S", QDate(2026, 5, 13));

    auto j = abrirComoOLancador(*db, QDate(2026, 5, 1), QDate(2026, 5, 31));
    EXPECT_EQ(j->edTotalComissoes->text(), "R$ 1,02"); // calcaulartotal: the sale lines only
    j->show();
    EXPECT_EQ(coluna(j->qrPadrao(), "VALCOMISSAO"), (QStringList{"R$ 0,34", "R$ 0,34", "R$ 0,34"}));
    EXPECT_EQ(coluna(j->qrParcelas(), "COMISS"), (QStringList{"0,33", "0,33"}));
    EXPECT_EQ(j->edComissoesVendas->text(), "R$ 1,02");
    EXPECT_EQ(j->edComissoesParcelas->text(), "R$ 0,66");
    EXPECT_EQ(j->edTotalComissoes->text(), "R$ 1,68");
}

// A period without rows: empty grids, totals of 0.
TEST_F(ComissoesDAV, EmptyPeriodShowsZero)
{
    auto j = abrirComoOLancador(*db, QDate(2026, 1, 1), QDate(2026, 1, 31));
    j->show();
    EXPECT_EQ(j->qrPadrao()->rowCount(), 0);
    EXPECT_EQ(j->edTotalComissoes->text(), "R$ 0,00");
    EXPECT_EQ(j->lbTotalVendas->text(), "R$ 0,00");
}

// Finished DAVs of the last five days; one without items cannot be reopened; a DAV reopened
// elsewhere meanwhile is refused; once reopened it leaves the list.
TEST_F(ComissoesDAV, ReopeningFinishedDAVs)
{
    dav("00000001", "DAV-1", Hoje.addDays(-5));
    dav("00000002", "DAV-2", Hoje);
    dav("00000003", "DAV-3", Hoje.addDays(-6)); // six days old
    dav("00000004", "DAV-4", Hoje, "P");        // still open at the till
    dav("00000005", "DAV-5", Hoje);
    item(1, "00000001");
    item(2, "00000001", "S");
    item(3, "00000005");
    executar("INSERT INTO TBPRODUTOS (COD, DESCRICAO) VALUES ('00000077', 'ARROZ 5KG')");

    RoteiroModal mensagens(pontoMostrarMensagem);
    mensagens.semprePadrao(mrOk);
    TfrmRecuperarDAV j(*db);
    j.show();
    EXPECT_EQ(j.windowTitle(), "Tarqo - Abrir DAV");
    EXPECT_EQ(j.dtInicio->date(), Hoje.addDays(-5));
    EXPECT_EQ(coluna(j.qrDAV(), "DAV_NUM"), (QStringList{"DAV-1", "DAV-2", "DAV-5"}));
    EXPECT_EQ(coluna(j.qrDAV(), "NOMECLIENTE").first(), "MARIA DAS DORES");
    EXPECT_EQ(coluna(j.qrItens(), "CANCELADO"), (QStringList{"", "CANCELADO"}));
    EXPECT_EQ(coluna(j.qrItens(), "DESCRICAO").first(), "ARROZ 5KG");
    EXPECT_EQ(coluna(j.qrItens(), "QUANTIDADE").first(), "1,50");
    EXPECT_TRUE(j.btRecuperar->isEnabled());
    QFocusEvent foco(QEvent::FocusIn);
    QCoreApplication::sendEvent(j.grdDAV, &foco);
    EXPECT_EQ(j.lbStatus->text(), "Selecione o Orçamento desejado e pressione ENTER...");
    j.grdDAV->setCurrentIndex(j.qrDAV()->index(1, 0));
    EXPECT_FALSE(j.btRecuperar->isEnabled()); // DAV-2 has no items
    capturar(j, "TfrmRecuperarDAV");

    // Older DAVs once the start moves back; "O&k" goes to the last row.
    j.dtInicio->setDate(Hoje.addDays(-6));
    j.btOk->click();
    EXPECT_EQ(coluna(j.qrDAV(), "DAV_NUM"), (QStringList{"DAV-3", "DAV-1", "DAV-2", "DAV-5"}));
    EXPECT_EQ(j.grdDAV->currentIndex().row(), 3);
    EXPECT_TRUE(j.btRecuperar->isEnabled());

    // Taken up at the till meanwhile: refused, nothing written, the window stays.
    executar("UPDATE TBVENDAS SET DAV_STATUS = 'P' WHERE COD = '00000005'");
    QTest::keyClick(j.grdDAV, Qt::Key_Return);
    EXPECT_EQ(ultima(mensagens), "Erro ao recuperar o DAV");
    EXPECT_EQ(j.result(), 0);

    j.grdDAV->setCurrentIndex(j.qrDAV()->index(1, 0));
    j.btRecuperar->click();
    EXPECT_EQ(ultima(mensagens), "DAV recuperado com sucesso");
    EXPECT_EQ(j.result(), QDialog::Accepted);
    auto outra = novaConexao();
    {
        fb::Transacao t(*outra, fb::OpcoesTransacao::leitura());
        fb::Comando c(t, "SELECT DAV_STATUS FROM TBVENDAS WHERE COD = '00000001'");
        ASSERT_TRUE(c.executarUmaLinha());
        EXPECT_EQ(c.campo(0).texto(), "P");
    }
    TfrmRecuperarDAV de_novo(*db);
    de_novo.show();
    EXPECT_EQ(coluna(de_novo.qrDAV(), "DAV_NUM"), QStringList{"DAV-2"});
    EXPECT_FALSE(reabrirDAV(*db, "00000001"));
}
