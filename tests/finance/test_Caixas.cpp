#include "finance/regras/Caixas.h"
#include "finance/untCaixaGeral.h"
#include "finance/untConsCaixa.h"
#include "finance/untConsContCartoes.h"
#include "finance/untRelCaixa.h"
#include "finance/untRelCaixaDiario.h"
#include "finance/untRelVendasCartao.h"
#include "finance/untResumoDeCaixa.h"
#include "credit/GradeCobranca.h"
#include "credit/regras/LancarNoCaixa.h"
#include "masterdata/untCadSimples.h"
#include "masterdata/untPesSimples.h"
#include "platform/Ambiente.h"
#include "platform/relatorio/Exportacao.h"
#include "platform/relatorio/Renderizador.h"
#include "shell/untRelatorioBase.h"
#include "support/BancoTeste.h"

#include "finance/regras/ApoioCaixas.h"

#include "ApoioFinance.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

using namespace apoio;

namespace {

using apoio::coluna;

// The reports' pages as text lines, and a PDF of them in CORVANTEL_CAPTURA_DIR when set.
QStringList textoDoRelatorio(const rel::Documento &d, const char *nome)
{
    if (const QString pasta = qEnvironmentVariable("CORVANTEL_CAPTURA_DIR"); !pasta.isEmpty())
        rel::exportarPdf(d, pasta + u'/' + QLatin1String(nome) + QStringLiteral(".pdf"));
    QStringList linhas;
    for (const QStringList &p : rel::paginasTexto(d))
        linhas << p;
    if (qEnvironmentVariableIsSet("DEPURAR_REL"))
        qWarning().noquote() << linhas.join(u'\n');
    return linhas;
}

// The text lines carry no accents (what a dot-matrix printer receives).
bool contem(const QStringList &linhas, const QString &texto)
{
    const QString procurado = TirarAcentos(texto, false);
    for (const QString &l : linhas)
        if (l.contains(procurado))
            return true;
    return false;
}

} // namespace

// The view's entries and the daily report leave the change out whatever its letter case; the
// period report prints it. The daily report of "TODOS" prints every box, titled with the day shown.
TEST_F(Caixas, ChangeHiddenInDailyListsShownInPeriodReport)
{
    TfrmCaixaGeral j(*db);
    j.show();
    EXPECT_EQ(j.cbCaixa->currentText(), "CAIXA001");
    EXPECT_EQ(j.dtData->date(), HojeCaixas);
    EXPECT_EQ(coluna(j.qrCaixa(), "DESCRICAO"), (QStringList{"Venda 12", "PAGAMENTO LUZ", "RECEBIMENTO CREDIARIO"}));
    EXPECT_EQ(j.lbCreditos->text(), "R$ 140,00");
    EXPECT_EQ(j.lbDebitos->text(), "R$ 27,00");
    EXPECT_EQ(j.lbSaldo->text(), "R$ 113,00");
    EXPECT_EQ(coluna(j.qrTipos(), "SUM").size(), 2);
    // Debits red; the selected row bold.
    const int desc = j.qrCaixa()->coluna("DESCRICAO");
    EXPECT_EQ(j.qrCaixa()->index(1, desc).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
    EXPECT_FALSE(j.qrCaixa()->index(0, desc).data(Qt::ForegroundRole).isValid());
    j.grdCaixa->setCurrentIndex(j.qrCaixa()->index(2, desc));
    EXPECT_TRUE(j.qrCaixa()->index(2, desc).data(Qt::FontRole).value<QFont>().bold());
    EXPECT_FALSE(j.qrCaixa()->index(0, desc).data(Qt::FontRole).value<QFont>().bold());
    capturar(j, "TfrmCaixaGeral");

    j.cbCaixa->setCurrentText("TODOS");
    j.btAplicar->click();
    EXPECT_EQ(coluna(j.qrCaixa(), "DESCRICAO"),
              (QStringList{"Venda 12", "PAGAMENTO LUZ", "RECEBIMENTO CREDIARIO", "REVENDA DE SUCATA"}));
    EXPECT_EQ(j.lbSaldo->text(), "R$ 128,00");

    RoteiroModal previas(pontoVisualizarRelatorio);
    QStringList diario;
    previas.responderCom([&](const auto &chamada) {
        diario = textoDoRelatorio(*std::get<0>(chamada), "TfrmRelCaixaDiario");
        return 1;
    });
    j.dtData->setDate(Ontem);
    j.btAplicar->click();
    j.btImprimir->click();
    ASSERT_EQ(previas.chamadas().size(), 1u);
    EXPECT_TRUE(contem(diario, "CAIXA DIÁRIO - 19/05/2026"));
    EXPECT_TRUE(contem(diario, "VENDA 10"));
    EXPECT_TRUE(contem(diario, "VENDA 11"));
    EXPECT_TRUE(contem(diario, "Saldo Total: R$ 80,00"));

    TfrmRelCaixaDiario hoje(*db, "001");
    hoje.abrirCaixa("CAIXA001", HojeCaixas);
    const QStringList linhas = textoDoRelatorio(*hoje.documento(), "TfrmRelCaixaDiario-CAIXA001");
    EXPECT_FALSE(contem(linhas, "troco"));
    EXPECT_TRUE(contem(linhas, "PAGAMENTO LUZ"));
    EXPECT_TRUE(contem(linhas, "Débitos: R$ 27,00"));
    EXPECT_TRUE(contem(linhas, "Creditos: R$ 140,00"));

    // The period report as its launcher sets it up.
    TfrmRelCaixa periodo(*db, "001");
    periodo.definirTexto("RLLabel1", "PERIODO: 19/05/2026 a 20/05/2026");
    periodo.definirSql("qrPadrao", "select * from TBCAIXA\nwhere data between :di and :df\nORDER BY DATA");
    periodo.definirSql("qrCredito", "select sum(valor) from TBCAIXA\nwhere data between :di and :df and conta = 'CREDITO'");
    periodo.definirSql("qrDebito", "select sum(valor) from TBCAIXA\nwhere data between :di and :df and conta = 'DEBITO'");
    for (const char *c : {"qrPadrao", "qrCredito", "qrDebito"}) {
        periodo.definirParametro(c, "DI", Ontem);
        periodo.definirParametro(c, "DF", HojeCaixas);
        periodo.abrir(c);
    }
    const QStringList todas = textoDoRelatorio(*periodo.documento(), "TfrmRelCaixa");
    EXPECT_TRUE(contem(todas, "RELATÓRIO MOVIMENTAÇÃO DE CAIXA"));
    EXPECT_TRUE(contem(todas, "PERIODO: 19/05/2026 a 20/05/2026"));
    EXPECT_TRUE(contem(todas, "troco do cliente"));
    EXPECT_TRUE(contem(todas, "Débitos: R$ 27,00"));
    EXPECT_TRUE(contem(todas, "Créditos: R$ 235,00"));
    EXPECT_TRUE(contem(todas, "PAG.: 1"));
}

// A receipt writes the workstation's own box ("001" on an older set-up) into TBCAIXA: the list
// offers it, and every other code with entries, once each after the fixed codes; choosing it shows
// the entry and its balance.
TEST_F(Caixas, BoxListReachesEveryEntry)
{
    executar("UPDATE OR INSERT INTO TBCODIGOS2 (TABELA, COD) VALUES ('CAIXA', 100) MATCHING (TABELA)");
    {
        fb::Transacao t(*db);
        LancamentoCaixa l;
        l.descricao = QStringLiteral("RECEBIMENTO PARCELA 00000001");
        l.tipo = QStringLiteral("DINHEIRO");
        l.conta = QStringLiteral("CREDITO");
        l.valor = Decimal::deInteiro(50);
        ASSERT_TRUE(LancarNoCaixa(t, l, ConferirCaixa::Sim, QStringLiteral("001"), QStringLiteral("ADMIN")));
        t.commit();
    }
    entrada("00000008", 8, "LOJA2", "VENDA 13", Ontem, "DINHEIRO", "CREDITO", "5.00", "N", "");
    const QStringList fixa{"TODOS",    "CAIXA001", "CAIXA002", "CAIXA003", "CAIXA004", "CAIXA005",
                           "CAIXA006", "CAIXA007", "CAIXA008", "CAIXA009", "CAIXA000"};
    const struct {
        const char *estacao;
        QStringList depois; // after the fixed codes
    } casos[] = {
        {"001", {"001", "LOJA2"}},
        {"CAIXA002", {"001", "LOJA2"}},
        {"007", {"007", "001", "LOJA2"}}, // a box with no entries yet
        {"", {"001", "LOJA2"}},
    };
    for (const auto &c : casos)
        EXPECT_EQ(caixasDoCaixaDiario(*db, QString::fromLatin1(c.estacao)), fixa + c.depois) << c.estacao;

    TfrmCaixaGeral j(*db);
    j.show();
    EXPECT_EQ(j.cbCaixa->currentText(), "CAIXA001");
    EXPECT_EQ(j.cbCaixa->findText("001"), fixa.size());
    j.cbCaixa->setCurrentText("001");
    j.btAplicar->click();
    EXPECT_EQ(coluna(j.qrCaixa(), "DESCRICAO"), QStringList{"RECEBIMENTO PARCELA 00000001"});
    EXPECT_EQ(j.lbSaldo->text(), "R$ 50,00");
    capturar(j, "TfrmCaixaGeral-001");
}

// "&Detalhes da venda": an entry of no sale says so; a sale's entry opens its detail.
TEST_F(Caixas, SaleDetailOnlyForSaleEntries)
{
    RoteiroModal mensagens(pontoMostrarMensagem);
    mensagens.semprePadrao(mrOk);
    TfrmCaixaGeral j(*db);
    QStringList abertas;
    j.abrirDetalhe = [&](const QString &venda) { abertas << venda; };
    j.show();
    const int desc = j.qrCaixa()->coluna("DESCRICAO");
    j.grdCaixa->setCurrentIndex(j.qrCaixa()->index(1, desc));
    j.btDetalhes->click();
    EXPECT_EQ(ultima(mensagens), u"Não é uma venda");
    EXPECT_TRUE(abertas.isEmpty());
    j.grdCaixa->setCurrentIndex(j.qrCaixa()->index(0, desc));
    j.btDetalhes->click();
    EXPECT_EQ(abertas, QStringList{"00000012"});
    EXPECT_EQ(mensagens.chamadas().size(), 1u);
}

// 61 days: one row per day with the sums of the period; "Saldo total:" the sum of the balances.
TEST_F(Caixas, SummaryOfSixtyOneDays)
{
    executar("DELETE FROM TBCAIXA");
    for (int d = 0; d <= 61; ++d) // the day before the period too, which must not count
        entrada(QStringLiteral("%1").arg(100 + d, 8, 10, QLatin1Char('0')).toLatin1().constData(), 100 + d, "CAIXA001",
                "VENDA", HojeCaixas.addDays(-d), "DINHEIRO", "CREDITO", "10.00", "N", "");
    entrada("00000900", 900, "CAIXA002", "SANGRIA", HojeCaixas, "DINHEIRO", "DEBITO", "3.00", "N", "");
    TfrmResumoDeCaixa j(*db);
    j.show();
    EXPECT_EQ(j.dtInicial->date(), HojeCaixas.addDays(-60));
    EXPECT_FALSE(j.btImprimir->isEnabled());
    EXPECT_EQ(coluna(j.qrResumo(), "DT").size(), 61);
    EXPECT_EQ(j.lbCreditos->text(), "R$ 610,00");
    EXPECT_EQ(j.lbDebitos->text(), "R$ 3,00");
    EXPECT_EQ(j.lbSaldo->text(), "R$ 607,00");
    capturar(j, "TfrmResumoDeCaixa");
    j.dtInicial->setDate(HojeCaixas);
    j.btAplicar->click();
    EXPECT_EQ(coluna(j.qrResumo(), "SALDO"), QStringList{"R$ 7,00"});
}

// Words anywhere in the description, any letter case; an empty text does nothing.
TEST_F(Caixas, SearchFindsWordsInAnyCase)
{
    TfrmConsCaixa j(*db);
    j.show();
    EXPECT_EQ(j.dtDe->date(), HojeCaixas.addDays(-30));
    digitar(j.edDescricao, "   ");
    QTest::keyClick(j.edDescricao, Qt::Key_Return);
    EXPECT_FALSE(j.qrCaixa()->aberto());
    digitar(j.edDescricao, "venda");
    QTest::keyClick(j.edDescricao, Qt::Key_Return);
    EXPECT_EQ(coluna(j.qrCaixa(), "DESCRICAO"), (QStringList{"Venda 12", "REVENDA DE SUCATA", "VENDA 10", "VENDA 11"}));
    EXPECT_EQ(j.edTotal->text(), "R$ 195,00");
    EXPECT_FALSE(j.btImprimir->isEnabled());
    capturar(j, "TfrmConsCaixa");
    // A word that reads like SQL is only a word.
    digitar(j.edDescricao, "' or 1=1 --");
    QTest::keyClick(j.edDescricao, Qt::Key_Return);
    EXPECT_EQ(j.qrCaixa()->rowCount(), 0);
    EXPECT_EQ(j.edTotal->text(), "R$ 0,00");
}

// A new cash box takes the next "CAIXAS" code; a deletion is seen by another workstation at once.
TEST_F(Caixas, CashBoxRegisterCommitsAtOnce)
{
    RoteiroModal mensagens(pontoMostrarMensagem);
    mensagens.semprePadrao(mrSim);
    executar("UPDATE TBCODIGOS2 SET COD = 41 WHERE TABELA = 'CAIXAS'");
    TfrmCadCaixas j(*db);
    j.show();
    EXPECT_EQ(j.windowTitle(), "Corvantel - Cadastro de Caixas");
    j.btNovo->click();
    EXPECT_EQ(j.edCod->text(), "00000042");
    auto *descricao = qobject_cast<QLineEdit *>(j.campo("DESCRICAO"));
    auto *terminal = qobject_cast<QLineEdit *>(j.campo("TERMINAL"));
    auto *ativo = qobject_cast<QLineEdit *>(j.campo("ATIVO"));
    ASSERT_TRUE(descricao && terminal && ativo);
    // Closing while writing is refused.
    j.close();
    EXPECT_TRUE(j.isVisible());
    j.btGravar->click();
    EXPECT_EQ(ultima(mensagens), "Informe o nome do Solicitante");
    EXPECT_EQ(valor("SELECT COUNT(*) FROM TBCAIXAS"), "0");
    digitar(descricao, "caixa da frente");
    digitar(terminal, "pdv01");
    digitar(ativo, "sim");
    j.btGravar->click();
    auto outra = novaConexao();
    auto lerOutra = [&] {
        fb::Transacao t(*outra, fb::OpcoesTransacao::leitura());
        fb::Comando c(t, "SELECT LIST(TRIM(COD) || '/' || TRIM(DESCRICAO) || '/' || TRIM(TERMINAL) || '/' || TRIM(ATIVO)) "
                         "FROM TBCAIXAS");
        c.executarUmaLinha();
        return c.campo(0).texto();
    };
    EXPECT_EQ(lerOutra(), "00000042/CAIXA DA FRENTE/PDV01/SIM");
    capturar(j, "TfrmCadCaixas");
    j.btexcluir->click();
    EXPECT_EQ(lerOutra(), "");
}

// The operator is asked for when the window shows; cancelled, the window closes. Receivables of
// cancelled sales never show; a date change reads the list again with what was last applied.
TEST_F(Caixas, CardReceivablesOfOneOperator)
{
    auto conta = [this](const char *cod, const char *cartao, const QDate &venc, const char *valor, const char *pago) {
        executar(QStringLiteral("INSERT INTO TBCARTOESCONTAS (COD, VENDA, CARTAO, DATA, VENCIMENTO, VALBRUTO, VALOR, PAGO) "
                                "VALUES ('%1', 'V%1', '%2', '2026-05-20', '%3', %4, %4, '%5')")
                     .arg(QLatin1String(cod), QLatin1String(cartao), venc.toString(Qt::ISODate), QLatin1String(valor),
                          QLatin1String(pago)));
    };
    conta("0000001", "00000001", HojeCaixas, "100.00", "N");
    conta("0000002", "00000001", HojeCaixas.addDays(30), "50.00", "N");
    conta("0000003", "00000001", HojeCaixas.addDays(10), "70.00", "C"); // its sale was cancelled
    conta("0000004", "00000002", HojeCaixas.addDays(5), "20.00", "N");  // another operator
    conta("0000005", "00000001", HojeCaixas.addDays(31), "9.00", "N");  // after the period
    {
        RoteiroModal pesquisa(pontoPesquisarSimples);
        pesquisa.responder(std::nullopt);
        TfrmConsContCartoes j(*db);
        j.show();
        QCoreApplication::processEvents();
        EXPECT_FALSE(j.isVisible());
        EXPECT_EQ(std::get<0>(pesquisa.ultima()), CadastroSimples::Cartoes);
    }
    RoteiroModal pesquisa(pontoPesquisarSimples);
    pesquisa.responder(QVariantHash{{"COD", "00000001"}, {"DESCRICAO", "VISA"}});
    TfrmConsContCartoes j(*db);
    j.show();
    QCoreApplication::processEvents();
    ASSERT_TRUE(j.isVisible());
    EXPECT_EQ(j.edNome->text(), "VISA");
    EXPECT_EQ(coluna(j.qrContas(), "COD"), (QStringList{"0000001", "0000002"}));
    EXPECT_EQ(j.edTotal->text(), "R$ 150,00");
    capturar(j, "TfrmConsContCartoes");
    // Esc does nothing here.
    QTest::keyClick(&j, Qt::Key_Escape);
    EXPECT_TRUE(j.isVisible());
    // A date accepted: the last applied period still holds; "&Aplicar" takes the new one.
    j.dtA->setDate(HojeCaixas.addDays(40));
    j.dataAceita();
    EXPECT_EQ(j.qrContas()->rowCount(), 2);
    j.btAplicar->click();
    EXPECT_EQ(coluna(j.qrContas(), "COD"), (QStringList{"0000001", "0000002", "0000005"}));
    EXPECT_EQ(j.edTotal->text(), "R$ 159,00");

    RoteiroModal previas(pontoVisualizarRelatorio);
    QStringList linhas;
    previas.responderCom([&](const auto &chamada) {
        linhas = textoDoRelatorio(*std::get<0>(chamada), "TfrmRelVendasCartao");
        return 1;
    });
    j.btImprimir->click();
    EXPECT_TRUE(contem(linhas, "RELATÓRIO DE VENDAS EM CARTÃO"));
    EXPECT_TRUE(contem(linhas, "CARTÃO: - VISA"));
    EXPECT_TRUE(contem(linhas, "PERÍODO: - 20/05/2026 à 29/06/2026"));
    EXPECT_TRUE(contem(linhas, "TOTAL: R$ 159,00"));
    EXPECT_FALSE(contem(linhas, "0000003"));
    j.btFechar->click();
    EXPECT_FALSE(j.isVisible());
}
