/*
 * Drives the accounts-payable entry window through its public widgets and handlers, against a test
 * database and a fixed clock. An entry goes from Novo, through the filled fields and Gerar, which
 * builds the instalments in memory, to Gravar, which writes them to TBCONTASPAGAR, or to Cancelar,
 * which drops them. The tests read results back from the widgets, the grid model and the table.
 * Dialogs never wait for a user: each test queues its answers before the step that asks, and they
 * are consumed in order.
 */
#include "finance/untLancaDespesas.h"
#include "masterdata/untPesForn.h"
#include "masterdata/untPesSimples.h"
#include "platform/Ambiente.h"
#include "support/BancoTeste.h"

#include "ApoioFinance.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTableView>

using namespace apoio;

namespace {

class LancaDespesas : public BancoTeste {
protected:
    void SetUp() override
    {
        // The base comes first because the inserts and the window below both need its db.
        BancoTeste::SetUp();
        // Novo takes the issue date from this clock, so the tests can expect 05/01/2026 whatever
        // day they run.
        Ambiente::definirAgora(QDateTime(QDate(2026, 1, 5), QTime(9, 0)));
        // Codes are stored with eight digits, so a typed 15 finds this supplier only after it is
        // completed to 00000015.
        executar(QStringLiteral("INSERT INTO TBFORN (COD, NOME, FANTASIA) VALUES ('00000015', 'ATACADAO DO NORTE LTDA', 'ATACADAO')"));
        executar(QStringLiteral("INSERT INTO TBDESPESAS (COD, DESCRICAO) VALUES ('00000002', 'ALUGUEL')"));
        janela = std::make_unique<TfrmLancaDespesas>(*db);
    }
    void TearDown() override
    {
        // The window was built on *db, so it must be gone before the base tears the database down.
        janela.reset();
        Ambiente::definirAgora({});
        BancoTeste::TearDown();
    }

    // Novo and a bill of 100,00 in 3 instalments every 30 days, the first due 10/01/2026.
    void novaConta(const QString &valor = QStringLiteral("100,00"))
    {
        // Novo has to come before the fields, since it writes its own defaults into them. The
        // period is not set here: the 30 days are Novo's default.
        janela->btNovoClick();
        janela->edFornecedor->setText(QStringLiteral("00000015"));
        janela->edHistorico->setText(QStringLiteral("ALUGUEL DA LOJA"));
        janela->edValor->setText(valor);
        janela->edParcelas->setText(QStringLiteral("3"));
        janela->edVencimento->setText(QStringLiteral("10/01/2026"));
    }
    // Counts every row of the table, including one a test inserted itself.
    int gravadas() { return valor(QStringLiteral("select count(*) from TBCONTASPAGAR")).toInt(); }
    // Text as the grid displays it, both indexes from 0. The columns used here are 1 document, 3
    // instalment number, 4 due date and 5 amount.
    QString celula(int linha, int coluna) const
    {
        return janela->grdParcelas->model()->index(linha, coluna).data().toString();
    }

    std::unique_ptr<TfrmLancaDespesas> janela;
};

} // namespace

// The buttons and the read-only state follow whether an entry is open, and the shortcut keys obey
// the same state.
TEST_F(LancaDespesas, IdleUntilNovoThenTheEntryDefaults)
{
    EXPECT_EQ(janela->windowTitle(), QStringLiteral("Corvantel - Lançamento de Contas a pagar"));
    EXPECT_TRUE(janela->btNovo->isEnabled());
    EXPECT_TRUE(janela->btFechar->isEnabled());
    EXPECT_FALSE(janela->btGravar->isEnabled());
    EXPECT_FALSE(janela->btCancelar->isEnabled());
    EXPECT_FALSE(janela->btGerar->isEnabled());
    EXPECT_TRUE(janela->edFornecedor->isReadOnly());
    EXPECT_EQ(janela->cbTipoDoc->count(), 6);
    EXPECT_FALSE(janela->FormKeyDown(Qt::Key_F10)); // Gravar is disabled

    EXPECT_TRUE(janela->FormKeyDown(Qt::Key_F2));
    EXPECT_EQ(janela->edParcelas->text(), QStringLiteral("1"));
    EXPECT_EQ(janela->edPeriodo->text(), QStringLiteral("30"));
    EXPECT_EQ(janela->edEmissao->text(), QStringLiteral("05/01/2026"));
    EXPECT_TRUE(janela->btGerar->isEnabled());
    EXPECT_FALSE(janela->btNovo->isEnabled());
    EXPECT_FALSE(janela->btFechar->isEnabled());
    EXPECT_FALSE(janela->edFornecedor->isReadOnly());
    janela->edPeriodo->setText(QStringLiteral("10"));
    // Keeping the day of the month puts the period back to 30, replacing the 10 just typed.
    janela->ckManterDia->setChecked(true);
    EXPECT_EQ(janela->edPeriodo->text(), QStringLiteral("30"));
    capturar(*janela, "lancadespesas");

    // Esc while entering asks to cancel; the window does not close meanwhile.
    Mensagens m(pontoMostrarMensagem);
    m.responder(mrNao);
    // The key counts as handled even though the answer is No, and the entry stays open.
    EXPECT_TRUE(janela->FormKeyDown(Qt::Key_Escape));
    EXPECT_EQ(ultima(m), QStringLiteral("Cancelar lançamento?"));
    EXPECT_TRUE(janela->lancando());
    EXPECT_FALSE(janela->close());
}

// Codes are completed to eight digits; an unknown one opens its register's pick list (OK takes
// its code, Cancel keeps the typed one); leaving the issue date sets the first due date.
TEST_F(LancaDespesas, FieldExits)
{
    janela->btNovoClick();
    janela->edFornecedor->setText(QStringLiteral("15"));
    // setText moves no focus, so the exit handlers are called by hand.
    janela->sairCodigo(janela->edFornecedor);
    EXPECT_EQ(janela->edFornecedor->text(), QStringLiteral("00000015"));
    EXPECT_EQ(janela->edNomeFornecedor->text(), QStringLiteral("ATACADAO DO NORTE LTDA"));

    RoteiroModal fornecedores(pontoPesquisarFornecedor);
    fornecedores.responder(QVariantHash{{QStringLiteral("COD"), QStringLiteral("00000015")},
                                        {QStringLiteral("NOME"), QStringLiteral("ATACADAO DO NORTE LTDA")}});
    // An empty answer stands for Cancel: the first 77 is replaced by the picked supplier, the
    // second stays, completed to 00000077 with a blank name.
    fornecedores.responder(std::nullopt);
    janela->edFornecedor->setText(QStringLiteral("77"));
    janela->sairCodigo(janela->edFornecedor);
    EXPECT_EQ(janela->edFornecedor->text(), QStringLiteral("00000015"));
    EXPECT_EQ(janela->edNomeFornecedor->text(), QStringLiteral("ATACADAO DO NORTE LTDA"));
    janela->edFornecedor->setText(QStringLiteral("77"));
    janela->sairCodigo(janela->edFornecedor);
    EXPECT_EQ(janela->edFornecedor->text(), QStringLiteral("00000077"));
    EXPECT_EQ(janela->edNomeFornecedor->text(), QString());

    RoteiroModal simples(pontoPesquisarSimples);
    simples.responder(QVariantHash{{QStringLiteral("COD"), QStringLiteral("00000002")},
                                   {QStringLiteral("DESCRICAO"), QStringLiteral("ALUGUEL")}});
    janela->edTipo->setText(QStringLiteral("9"));
    janela->sairCodigo(janela->edTipo);
    ASSERT_EQ(simples.chamadas().size(), 1u);
    EXPECT_EQ(std::get<0>(simples.ultima()), CadastroSimples::TipoDespesa);
    EXPECT_EQ(janela->edTipo->text(), QStringLiteral("00000002"));
    EXPECT_EQ(janela->edNomeTipo->text(), QStringLiteral("ALUGUEL"));

    janela->edEmissao->setText(QStringLiteral("05/03/2026"));
    janela->sairEmissao();
    // 05/03 plus the default 30 days: March has 31, so 35 - 31 gives 04/04.
    EXPECT_EQ(janela->edVencimento->text(), QStringLiteral("04/04/2026"));

    Mensagens m(pontoMostrarMensagem);
    m.semprePadrao(mrCancelar);
    janela->edEmissao->setText(QStringLiteral("31/02/2026"));
    janela->sairEmissao();
    janela->edValor->setText(QStringLiteral("0,00"));
    janela->sairValor();
    janela->edParcelas->setText(QStringLiteral("0"));
    janela->sairParcelas();
    // One message for each refused field, in the order the fields were left.
    ASSERT_EQ(m.chamadas().size(), 3u);
    EXPECT_EQ(linha1(m, 0), QStringLiteral("Não é uma data válida"));
    EXPECT_EQ(linha2(m, 1), QStringLiteral("O valor deve ser maior que zero"));
    EXPECT_EQ(linha2(m, 2), QStringLiteral("O número de parcelas deve ser maior que zero"));
    EXPECT_EQ(janela->edVencimento->text(), QStringLiteral("04/04/2026")); // the typing stays
}

TEST_F(LancaDespesas, GenerateEditAndSaveTogether)
{
    novaConta();
    janela->btGerarClick();
    ASSERT_EQ(janela->parcelas().size(), 3u);
    EXPECT_FALSE(janela->btGerar->isEnabled());
    EXPECT_EQ(celula(0, 3), QStringLiteral("000/003"));
    // 100,00 in three is 33,33 with one cent over, which the first instalment takes, so the sum
    // stays exact.
    EXPECT_EQ(celula(0, 5), QStringLiteral("33,34"));
    // Two steps of 30 days from 10/01: 09/02, then 11/03, as February 2026 has 28 days.
    EXPECT_EQ(celula(2, 4), QStringLiteral("11/03/2026"));
    auto *modelo = janela->grdParcelas->model();
    EXPECT_TRUE(modelo->setData(modelo->index(1, 1), QStringLiteral("NF 4455"), Qt::EditRole));
    {
        // The block limits this default answer to the two refused edits; the save below scripts
        // its own answers and counts its messages from 0.
        Mensagens m(pontoMostrarMensagem);
        m.semprePadrao(mrCancelar);
        EXPECT_FALSE(modelo->setData(modelo->index(1, 4), QStringLiteral("31/02/2026"), Qt::EditRole));
        EXPECT_FALSE(modelo->setData(modelo->index(1, 5), QStringLiteral("0"), Qt::EditRole));
        EXPECT_EQ(m.chamadas().size(), 2u);
    }
    EXPECT_TRUE(modelo->setData(modelo->index(2, 4), QStringLiteral("20/03/2026"), Qt::EditRole));
    capturar(*janela, "lancadespesas_parcelas");
    EXPECT_EQ(gravadas(), 0); // nothing is written before Gravar

    Mensagens m(pontoMostrarMensagem);
    // The first Gravar is declined and must write nothing; the second is confirmed.
    m.responder(mrNao).responder(mrSim);
    janela->btGravarClick();
    EXPECT_EQ(gravadas(), 0);
    janela->btGravarClick();
    EXPECT_EQ(linha1(m, 1), QStringLiteral("Confirma esses lançamentos?"));
    // LIST skips nulls, so a single value without commas shows that the two untouched instalments
    // have no document.
    EXPECT_EQ(valor("select list(trim(documento), ',') from TBCONTASPAGAR"), QStringLiteral("NF 4455"));
    // Ordering by code also checks that codes follow the instalment order; the last date is the
    // one edited in the grid.
    EXPECT_EQ(valor("select list(vencimento, ',') from (select vencimento from TBCONTASPAGAR order by cod)"),
              QStringLiteral("2026-01-10,2026-02-09,2026-03-20"));
    EXPECT_EQ(valor("select sum(valor) from TBCONTASPAGAR where fornecedor = '00000015'"), QStringLiteral("100.000"));
    EXPECT_FALSE(janela->lancando());
    EXPECT_EQ(janela->findChild<QStatusBar *>()->currentMessage(), QStringLiteral("Contas a pagar gravadas"));
    EXPECT_TRUE(janela->edFornecedor->isReadOnly());
    // An empty date field still shows its separators.
    EXPECT_EQ(janela->edVencimento->text(), QStringLiteral("//"));
    EXPECT_EQ(janela->grdParcelas->model()->rowCount(), 0);
}

// Gerar refuses with the field's message and stays enabled; Cancelar discards what was generated.
TEST_F(LancaDespesas, RefusalsAndCancel)
{
    novaConta();
    janela->edEmissao->clear();
    RoteiroModal atencao(pontoMostrarAtencao);
    atencao.responder(mrCancelar);
    janela->btGerarClick();
    EXPECT_EQ(std::get<0>(atencao.ultima()), QStringLiteral("Informe a data de emissão das parcelas"));

    janela->edEmissao->setText(QStringLiteral("05/01/2026"));
    // With the day kept, the second instalment would fall on 31/02. The date is not moved to the
    // month's end: the whole generation is refused, the valid first instalment included.
    janela->edVencimento->setText(QStringLiteral("31/01/2026"));
    janela->edParcelas->setText(QStringLiteral("2"));
    janela->ckManterDia->setChecked(true);
    Mensagens m(pontoMostrarMensagem);
    m.responder(mrCancelar);
    janela->btGerarClick();
    EXPECT_EQ(linha1(m, 0), QStringLiteral("Erros durante a gravação das parcelas"));
    EXPECT_TRUE(janela->parcelas().empty());
    EXPECT_TRUE(janela->btGerar->isEnabled());

    janela->edVencimento->setText(QStringLiteral("15/11/2026"));
    janela->edParcelas->setText(QStringLiteral("4"));
    janela->btGerarClick();
    ASSERT_EQ(janela->parcelas().size(), 4u);
    // Keeping day 15 gives 15/12, 15/01 and 15/02; steps of 30 days would have ended on 13/02.
    EXPECT_EQ(janela->parcelas()[3].VENCIMENTO, QDate(2027, 2, 15));
    m.responder(mrSim);
    // Sent to the grid itself, not to FormKeyDown, to check that the grid lets the key reach the
    // cancel question.
    QTest::keyClick(janela->grdParcelas, Qt::Key_Escape); // outside an edit, Esc in the grid cancels too
    EXPECT_EQ(linha1(m, 1), QStringLiteral("Cancelar lançamento?"));
    EXPECT_FALSE(janela->lancando());
    EXPECT_EQ(gravadas(), 0);
}

// A save that fails part-way leaves nothing and keeps the instalments on screen for another try.
TEST_F(LancaDespesas, FailedSaveLeavesNothing)
{
    // This row occupies a code that the save will try to use, which makes it fail after it has
    // begun.
    executar(QStringLiteral("INSERT INTO TBCONTASPAGAR (COD, PAGO) VALUES ('00000003', 'S')"));
    novaConta();
    janela->btGerarClick();
    Mensagens m(pontoMostrarMensagem);
    // Yes confirms the save; the default then answers the error message.
    m.responder(mrSim).semprePadrao(mrCancelar);
    janela->btGravarClick();
    EXPECT_EQ(linha1(m, 1), QStringLiteral("Erros durante a gravação das parcelas"));
    // The one row left is the one inserted above, so the instalments already written were rolled
    // back.
    EXPECT_EQ(gravadas(), 1);
    EXPECT_TRUE(janela->lancando());
    EXPECT_EQ(janela->parcelas().size(), 3u);
    EXPECT_EQ(janela->findChild<QStatusBar *>()->currentMessage(), QString());
}
