/*
 * These tests run the repair routines for the credit tables against a real Firebird database, some
 * called directly and some through the buttons of their windows. Rows are written through the
 * fixture's own connection, while the trigger scripts and the cut also use a second one,
 * `servidor`. Results are read back in new transactions, often from another connection, so what is
 * checked is committed data. Triggers are database-wide state: a test that switches one off must
 * switch it on again before it relies on the normal behaviour.
 */
#include "ApoioRecebimento.h"
#include "credit/regras/ReparosCrediario.h"
#include "credit/untCcToCrediario.h"
#include "credit/untNegativar.h"
#include "shell/untAppException.h"
#include "shell/untRotinas.h"
#include "support/BancoTeste.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

namespace {

using apoio::Ana;
using apoio::Bruno;

} // namespace

class ReparosCrediario : public BancoTeste {
protected:
    // The base runs first because `prepararBase` and `novaConexao` need the database it sets up.
    void SetUp() override
    {
        BancoTeste::SetUp();
        apoio::prepararBase(*db);
        servidor = novaConexao();
    }
    // The extra connection is dropped before the base does its own teardown.
    void TearDown() override
    {
        servidor.reset();
        BancoTeste::TearDown();
    }

    // The row is inserted first and PAGO is changed afterwards by an update, run just when `pago`
    // is not "N". The same amount ends up in VALOR and VALORPRINCIPAL, so a test that needs them
    // apart must update one itself.
    void parcela(const QString &cod, const char *valor, const char *pago = "N")
    {
        apoio::inserirParcela(*db, cod, Ana, valor, QDate(2024, 3, 1));
        if (QLatin1String(pago) != QLatin1String("N"))
            executar(QStringLiteral("UPDATE TBCREDIARIO SET PAGO = '%1' WHERE COD = '%2'").arg(QLatin1String(pago), cod));
    }
    // Joins both amounts with a space, as in "33.330 33.330", so that one comparison covers them.
    // SQL concatenation gives NULL if either column is NULL.
    QString valores(const QString &cod)
    {
        return valor(QStringLiteral("SELECT VALOR || ' ' || VALORPRINCIPAL FROM TBCREDIARIO WHERE COD = '%1'").arg(cod));
    }
    // The credit triggers that are switched off.
    QStringList triggersInativos()
    {
        QStringList l;
        // A new read transaction on each call lets the query see what `servidor` has committed
        // since the last one.
        fb::Transacao t(*db, fb::OpcoesTransacao::leitura());
        // No table filter is applied: an inactive trigger anywhere in the database is counted, so
        // the expected 8 holds just while nothing else is switched off. TRIM removes the padding
        // of the system table's name column.
        fb::Comando c(t, QStringLiteral("SELECT TRIM(RDB$TRIGGER_NAME) FROM RDB$TRIGGERS WHERE RDB$TRIGGER_INACTIVE = 1"));
        c.executar();
        while (c.proximo())
            l << c.campo(0).texto();
        return l;
    }

    std::unique_ptr<fb::Conexao> servidor;
};

TEST_F(ReparosCrediario, ScriptsNomeiamOsOitoTriggersNaOrdem)
{
    const QString desativar = scriptTriggersCrediario(false);
    EXPECT_TRUE(desativar.startsWith(QStringLiteral("Alter trigger TBCREDIARIO_AIU0 inactive;\n"
                                                    "Alter trigger TB_ATUALIZA_VP_CRED inactive;\n")));
    EXPECT_TRUE(desativar.endsWith(QStringLiteral("Alter trigger TG_PAGPARCIAL_DET inactive;\n")));
    EXPECT_EQ(desativar.count(QStringLiteral("inactive;")), 8);
    // Changing the one word must give the other script, which ties both to the same names in the
    // same order.
    EXPECT_EQ(scriptTriggersCrediario(true), QString(desativar).replace(QStringLiteral("inactive"), QStringLiteral("active")));
    // Every name is a trigger of the database.
    executarScriptTriggers(*servidor, false);
    // Eight lines in the text prove little if a name is wrong; eight inactive triggers in the
    // catalogue show that each statement reached one.
    EXPECT_EQ(triggersInativos().size(), 8);
    executarScriptTriggers(*servidor, true);
    EXPECT_TRUE(triggersInativos().isEmpty());
}

TEST_F(ReparosCrediario, CorteEmCentavosIgualAoArredondarValor)
{
    // Open positive amounts lose their third decimal and are not rounded: 10.995 becomes 10.990,
    // not 11.000. The negative amount stays whole. 0.29 guards against cutting through binary
    // floating point, where 0.29 * 100 falls just below 29 and would end as 0.28.
    struct Caso {
        const char *cod, *valor, *pago, *esperado;
    } casos[] = {
        {"00000001", "33.339", "N", "33.330 33.330"},
        {"00000002", "10.995", "N", "10.990 10.990"},
        {"00000003", "-1.239", "N", "-1.239 -1.239"},
        {"00000004", "0.29", "N", "0.290 0.290"},
        {"00000005", "19.99", "N", "19.990 19.990"},
        {"00000006", "7.777", "S", "7.777 7.777"}, // paid: not touched
    };
    for (const Caso &c : casos)
        parcela(QString::fromLatin1(c.cod), c.valor, c.pago);
    // A value at posting apart from the value still owed is cut on its own.
    executar(QStringLiteral("UPDATE TBCREDIARIO SET VALORPRINCIPAL = 50.005 WHERE COD = '00000004'"));

    // The three rows are 00000001, 00000002 and 00000004. The last counts because of its
    // VALORPRINCIPAL alone, 50.005 to 50.000, while its VALOR of 0.29 needs no cut. The negative
    // row, the one already in whole cents and the paid one are left out.
    EXPECT_EQ(truncarParcelasAbertas(*db, *servidor), 3);
    for (const Caso &c : casos) {
        const QString esperado = QString::fromLatin1(c.cod) == QLatin1String("00000004") ? QStringLiteral("0.290 50.000")
                                                                                      : QString::fromLatin1(c.esperado);
        EXPECT_EQ(valores(QString::fromLatin1(c.cod)), esperado) << c.cod;
        const double antes = Decimal::deTexto(QString::fromLatin1(c.valor))->paraDouble();
        // For open rows the part before the space, VALOR, must also equal what `ArredondarValor`
        // gives for the original amount, so the database cut and the program's own rounding cannot
        // drift apart.
        if (QLatin1String(c.pago) == QLatin1String("N")) {
            EXPECT_EQ(Decimal::deTexto(esperado.section(u' ', 0, 0))->paraDouble(), ArredondarValor(antes)) << c.cod;
        }
    }
    EXPECT_TRUE(triggersInativos().isEmpty());
}

TEST_F(ReparosCrediario, CorteQueEncontraLinhaBloqueadaNaoMudaNadaELigaOsTriggers)
{
    parcela(QStringLiteral("00000001"), "33.339");
    parcela(QStringLiteral("00000002"), "10.995");
    auto outra = novaConexao();
    // This transaction stays open during the click, so its uncommitted update keeps row 00000002
    // locked against the cut.
    fb::Transacao t(*outra);
    t.executar(QStringLiteral("UPDATE TBCREDIARIO SET HISTORICO = 'EM EDICAO' WHERE COD = '00000002'"));

    RoteiroModal mensagens(pontoMostrarMensagem);
    mensagens.semprePadrao(mrCancelar);
    TAppException log;
    log.ErrorLog = pasta.filePath(QStringLiteral("Cvterros.log"));
    TAplicacao::instalarTratador(&log);
    // The window receives a function that hands out the connection, not the connection itself; the
    // fixture goes on owning `servidor`.
    TfrmCcToCrediario janela(*db, [this]() -> fb::Conexao & { return *servidor; });
    janela.BtNovo->click();
    // The handler points to the local `log`, so it is removed straight after the click, before an
    // ASSERT can leave the test early. The rollback that follows frees the row for the second
    // window.
    TAplicacao::instalarTratador(nullptr);
    t.rollback();

    EXPECT_FALSE(janela.BtNovo->isEnabled());
    ASSERT_EQ(apoio::mensagensPedidas(mensagens), QStringList{QStringLiteral("Erro ao converter as contas")});
    // The server's own message: the rows were reached and one of them was taken.
    EXPECT_TRUE(std::get<2>(mensagens.ultima()).contains(QStringLiteral("concurrent"))) << std::get<2>(mensagens.ultima()).toStdString();
    QFile arquivoLog(log.ErrorLog);
    EXPECT_TRUE(arquivoLog.open(QIODevice::ReadOnly) && arquivoLog.size() > 0);
    // Row 00000001 was not locked, yet it keeps 33.339 too: a failure on one row leaves none of
    // the cut behind. The triggers must be active again even on this path.
    EXPECT_EQ(valores(QStringLiteral("00000001")), QStringLiteral("33.339 33.339"));
    EXPECT_EQ(valores(QStringLiteral("00000002")), QStringLiteral("10.995 10.995"));
    EXPECT_TRUE(triggersInativos().isEmpty());

    // A fresh window does the work and says so; its button is then off for good.
    TfrmCcToCrediario outraJanela(*db, [this]() -> fb::Conexao & { return *servidor; });
    outraJanela.BtNovo->click();
    EXPECT_EQ(apoio::mensagensPedidas(mensagens).last(), QStringLiteral("Concluido"));
    EXPECT_EQ(valores(QStringLiteral("00000002")), QStringLiteral("10.990 10.990"));
    EXPECT_FALSE(outraJanela.BtNovo->isEnabled());
}

TEST_F(ReparosCrediario, PreenchimentoDaFlagComCommitACada50)
{
    // Rows written while the flag's trigger was off, as older writers left them.
    executar(QStringLiteral("ALTER TRIGGER NEGAT_BIU0 INACTIVE"));
    {
        fb::Transacao t(*db);
        fb::Comando c(t, QStringLiteral("INSERT INTO TBCREDIARIO (COD, CLIENTE, VALOR, PAGO, NEGATIVADO) "
                                        "VALUES (:COD, '00000001', 10, 'N', NULL)"));
        // 120 rows do not divide evenly by 50, so the run has two full batches and a last one of
        // 20. Codes are padded to eight digits, "00000001" to "00000120".
        for (int i = 1; i <= 120; ++i) {
            c.definir(QStringLiteral("COD"), QStringLiteral("%1").arg(i, 8, 10, QLatin1Char('0')));
            c.executar();
        }
        t.commit();
    }
    executar(QStringLiteral("ALTER TRIGGER NEGAT_BIU0 ACTIVE"));
    // This row already carries 'S'. It must keep it, and it stays out of both the returned total
    // and the counts of 'N' below.
    parcela(QStringLiteral("00000500"), "5.00");
    executar(QStringLiteral("UPDATE TBCREDIARIO SET NEGATIVADO = 'S' WHERE COD = '00000500'"));

    std::vector<int> commits;
    std::vector<int> vistosNosCommits;
    auto leitor = novaConexao();
    AvisosPreenchimento avisos;
    // Runs after each commit with the running total. The reader opens a new transaction each time,
    // since an older snapshot could miss the batch just committed.
    avisos.aposCommit = [&](int n) {
        commits.push_back(n);
        // What was committed is seen by another workstation at once.
        fb::Transacao t(*leitor, fb::OpcoesTransacao::leitura());
        fb::Comando c(t, QStringLiteral("SELECT COUNT(*) FROM TBCREDIARIO WHERE NEGATIVADO = 'N'"));
        c.executarUmaLinha();
        vistosNosCommits.push_back(int(c.campo(0).inteiro()));
    };

    TfrmNegativar janela(*db);
    RoteiroModal mensagens(pontoMostrarMensagem);
    mensagens.semprePadrao(mrCancelar);
    // The window's own run, with the commits watched through the same routine.
    EXPECT_EQ(preencherNegativados(*db, avisos), 120);
    // The totals are cumulative, and the short last batch is committed and reported as well. Equal
    // numbers in both lists mean that nothing was announced before other connections could see it.
    EXPECT_EQ(commits, (std::vector<int>{50, 100, 120}));
    EXPECT_EQ(vistosNosCommits, (std::vector<int>{50, 100, 120}));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM TBCREDIARIO WHERE NEGATIVADO IS NULL")), QStringLiteral("0"));
    EXPECT_EQ(valor(QStringLiteral("SELECT NEGATIVADO FROM TBCREDIARIO WHERE COD = '00000500'")), QStringLiteral("S"));

    // The window's label counts the rows; nothing left: "0 de 0" is never written.
    executar(QStringLiteral("ALTER TRIGGER NEGAT_BIU0 INACTIVE"));
    // The text comparison selects the right rows because the codes have a fixed width; 00000500
    // sorts after 00000120 and keeps its 'S'.
    executar(QStringLiteral("UPDATE TBCREDIARIO SET NEGATIVADO = NULL WHERE COD <= '00000120'"));
    executar(QStringLiteral("ALTER TRIGGER NEGAT_BIU0 ACTIVE"));
    janela.btAtualizar->click();
    EXPECT_EQ(janela.Label1->text(), QStringLiteral("120 de 120"));
    // One message in the whole test: the direct call to the routine shows none, the button shows
    // one at the end.
    EXPECT_EQ(apoio::mensagensPedidas(mensagens), QStringList{QStringLiteral("Concluiu com sucesso")});
}

TEST_F(ReparosCrediario, ContagemDosNegativadosNoCliente)
{
    apoio::inserirParcela(*db, QStringLiteral("00000001"), Ana, "10.00", QDate(2024, 1, 1), QStringLiteral("S"));
    apoio::inserirParcela(*db, QStringLiteral("00000002"), Ana, "10.00", QDate(2024, 2, 1), QStringLiteral("S"));
    apoio::inserirParcela(*db, QStringLiteral("00000003"), Ana, "10.00", QDate(2024, 3, 1), QStringLiteral("N"));
    // A customer code with no customer row.
    apoio::inserirParcela(*db, QStringLiteral("00000004"), QStringLiteral("00000099"), "10.00", QDate(2024, 1, 1),
                          QStringLiteral("S"));
    // Bruno's listed instalment was paid: he keeps the count written before.
    apoio::inserirParcela(*db, QStringLiteral("00000005"), Bruno, "10.00", QDate(2024, 1, 1), QStringLiteral("S"));
    executar(QStringLiteral("UPDATE TBCREDIARIO SET PAGO = 'S' WHERE COD = '00000005'"));
    executar(QStringLiteral("UPDATE TBCLIENTES SET DOCNEG = 4 WHERE COD = '00000002'"));

    TfrmNegativar janela(*db);
    // One grid row per customer code with open listed instalments. Ana's third, marked 'N', is not
    // counted, and Bruno has no row because his was paid. Column 0 holds the count, column 1 the
    // code.
    ASSERT_EQ(janela.DBGrid1->rowCount(), 2);
    EXPECT_EQ(janela.DBGrid1->item(0, 0)->text(), QStringLiteral("2"));
    EXPECT_EQ(janela.DBGrid1->item(0, 1)->text(), Ana);
    EXPECT_EQ(janela.DBGrid1->item(1, 1)->text(), QStringLiteral("00000099"));

    RoteiroModal mensagens(pontoMostrarMensagem);
    mensagens.semprePadrao(mrCancelar);
    janela.btNegativados->click();
    EXPECT_TRUE(mensagens.chamadas().empty());
    // Written and committed at once: another workstation reads it.
    auto outra = novaConexao();
    fb::Transacao t(*outra, fb::OpcoesTransacao::leitura());
    fb::Comando c(t, QStringLiteral("SELECT COD, DOCNEG FROM TBCLIENTES ORDER BY COD"));
    c.executar();
    QStringList lido;
    while (c.proximo())
        lido << c.campo(0).texto() + QLatin1Char('=') + c.campo(1).texto();
    // Ana gets 2. Bruno keeps his 4, as a customer absent from the grid is not reset to zero, and
    // no customer row is created for 00000099.
    EXPECT_EQ(lido, (QStringList{"00000001=2", "00000002=4"}));
    // Of the two listed codes just Ana's has a customer row, so the result is 1. It counts rows
    // written, not values changed: her DOCNEG was 2 already.
    EXPECT_EQ(gravarContagemNegativados(*db, janela.contagens()), 1);
}
