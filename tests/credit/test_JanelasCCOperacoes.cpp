/*
 * Exercises the operation type register and its pick list as a user would, with clicks and key
 * presses on real windows over the test database. A RoteiroModal stands in at each dialog point:
 * it hands back scripted answers and records the arguments, which the tests then check. The
 * register test saves two records, reads the table with SQL, then edits and refreshes; the pick
 * list test inserts its rows directly. Both depend on the order of their steps, since each step
 * starts from the state the last one left.
 */
#include "credit/untCadCCOperacoes.h"
#include "credit/untPesOperacoes.h"
#include "masterdata/regras/LinhaConferida.h"
#include "shell/untRotinas.h"
#include "support/BancoTeste.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace {
// Does nothing unless CORVANTEL_CAPTURA_DIR is set and non-empty, so ordinary runs write no
// images.
void capturarPng(QWidget &janela, const char *nome)
{
    if (const QString pasta = qEnvironmentVariable("CORVANTEL_CAPTURA_DIR"); !pasta.isEmpty())
        janela.grab().save(pasta + u'/' + QLatin1String(nome) + QStringLiteral(".png"));
}
} // namespace

using JanelasCCOperacoes = BancoTeste;

// "DEBITO" is stored as "D", "CREDITO" as "C"; the kind, the form and "Lançar no caixa" are
// writable exactly while editing, like the description.
TEST_F(JanelasCCOperacoes, TipoFormaECaixaSoEmEdicao)
{
    RoteiroModal perguntas(pontoMostrarMensagem);
    // The default "yes" also answers the abandon question further down, which is what lets F7
    // leave the edit.
    perguntas.semprePadrao(mrSim);
    TfrmCadCCOperacoes janela(*db);
    janela.show();
    // Captures by reference, so each call reads the controls afresh, in the order description,
    // kind, form, cash box.
    const auto editaveis = [&] {
        return QList<bool>{!janela.edDescricao->isReadOnly(), janela.cbTipo->isEnabled(), janela.cbForma->isEnabled(),
                           janela.ckCaixa->isEnabled()};
    };
    EXPECT_EQ(editaveis(), (QList<bool>{false, false, false, false}));
    janela.btNovo->click();
    EXPECT_EQ(editaveis(), (QList<bool>{true, true, true, true}));
    EXPECT_EQ(janela.edCod->text(), QStringLiteral("00000001"));
    janela.edDescricao->setText(QStringLiteral("PAGAMENTO EM DINHEIRO"));
    janela.cbTipo->setCurrentText(QStringLiteral("DEBITO"));
    janela.cbForma->setCurrentText(QStringLiteral("DINHEIRO"));
    janela.ckCaixa->setChecked(true);
    capturarPng(janela, "cadccoperacoes");
    janela.btGravar->click();
    EXPECT_EQ(editaveis(), (QList<bool>{false, false, false, false}));
    janela.btNovo->click();
    janela.edDescricao->setText(QStringLiteral("COMPRA"));
    janela.cbTipo->setCurrentText(QStringLiteral("CREDITO"));
    janela.cbForma->setCurrentIndex(janela.cbForma->findText(QString()));
    janela.btGravar->click();
    // The inner SELECT sorts so that LIST meets the rows in COD order. COALESCE is needed because
    // a NULL form would make the whole concatenation NULL and LIST would drop that row. The second
    // record expects N although the box is not touched after the first save, so btNovo has to
    // clear it.
    EXPECT_EQ(valor(QStringLiteral("SELECT LIST(DESCRICAO || '=' || TIPO || '/' || CAIXA || '/' || COALESCE(FORMA, ''), ';') "
                                   "FROM (SELECT * FROM TBCCOPERACAO ORDER BY COD)")),
              QStringLiteral("PAGAMENTO EM DINHEIRO=D/S/DINHEIRO;COMPRA=C/N/"));

    // Shown again: "D" as "DEBITO".
    ASSERT_TRUE(janela.localizar(QStringLiteral("00000001")));
    EXPECT_EQ(janela.cbTipo->currentText(), QStringLiteral("DEBITO"));
    EXPECT_TRUE(janela.ckCaixa->isChecked());
    janela.btAlterar->click();
    EXPECT_EQ(editaveis(), (QList<bool>{true, true, true, true}));
    // An empty description refuses the save and takes the focus back. The window stays in edit,
    // which F7 then relies on.
    janela.edDescricao->clear();
    janela.btGravar->click();
    EXPECT_EQ(std::get<0>(perguntas.ultima()), QStringLiteral("Informe o nome do Solicitante"));
    EXPECT_EQ(janela.focusWidget(), janela.edDescricao);

    // Keys: F7 abandons the edit; F6 on a type removed elsewhere says so and reads the list again.
    QTest::keyClick(&janela, Qt::Key_F7);
    EXPECT_EQ(std::get<0>(perguntas.ultima()), QStringLiteral("Abandonar alterações?"));
    EXPECT_EQ(janela.estado(), EstadoCadastro::Navegando);
    executar(QStringLiteral("DELETE FROM TBCCOPERACAO WHERE COD = '00000001'"));
    QTest::keyClick(&janela, Qt::Key_F6);
    EXPECT_EQ(std::get<0>(perguntas.ultima()), MensagemRegistroAlterado);
    // Two records were saved and one was deleted by SQL, so one row remains.
    EXPECT_EQ(janela.totalLinhas(), 1);
}

// The pick list moves to the first description that starts with the answer in any letter case;
// an answer that matches nothing leaves it where it was.
TEST_F(JanelasCCOperacoes, PesquisaDeOperacoes)
{
    executar(QStringLiteral("INSERT INTO TBCCOPERACAO VALUES ('00000001', 'PAGAMENTO', 'D', 'S', 'DINHEIRO')"));
    executar(QStringLiteral("INSERT INTO TBCCOPERACAO VALUES ('00000002', 'COMPRA', 'C', 'N', NULL)"));
    executar(QStringLiteral("INSERT INTO TBCCOPERACAO VALUES ('00000003', 'CHEQUE DEVOLVIDO', 'C', 'S', 'CHEQUE')"));
    TfrmPesOperacoes lista(*db);
    lista.show();
    EXPECT_EQ(lista.windowTitle(), QStringLiteral("Corvantel - Pesquisa Operações de "));
    RoteiroModal prompt(pontoPedirTexto);
    prompt.responder(QStringLiteral("cheq"));
    // The typed letter opens the prompt and arrives in it as the initial text, "c".
    QTest::keyClick(lista.DBGrid1, Qt::Key_C);
    EXPECT_EQ(std::get<0>(prompt.ultima()), QStringLiteral("Busca Padrao"));
    EXPECT_EQ(std::get<1>(prompt.ultima()), QStringLiteral("Informe a Descricao"));
    EXPECT_EQ(std::get<2>(prompt.ultima()), QStringLiteral("c"));
    // "cheq" has to reach row 3; the letter "c" alone would also fit COMPRA in row 2.
    EXPECT_EQ(lista.linhaAtual()->value(QStringLiteral("COD")).toString(), QStringLiteral("00000003"));
    prompt.responder(QStringLiteral("xyz"));
    QTest::keyClick(lista.DBGrid1, Qt::Key_X);
    EXPECT_EQ(lista.linhaAtual()->value(QStringLiteral("COD")).toString(), QStringLiteral("00000003"));
    capturarPng(lista, "pesoperacoes");
    QTest::keyClick(lista.DBGrid1, Qt::Key_Return);
    EXPECT_EQ(lista.result(), 1);
    // The chosen row must stay readable after Return has closed the list with result 1.
    EXPECT_EQ(lista.linhaAtual()->value(QStringLiteral("DESCRICAO")).toString(), QStringLiteral("CHEQUE DEVOLVIDO"));
}
