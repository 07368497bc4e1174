/*
 * Runs the company and accountant registration windows against the test database, with message
 * boxes answered from a script. A test opens a window on the fixture's connection, queues the
 * answer in a RoteiroModal and then fires the click or key that raises the question. The answer
 * has to be queued first, because the question comes up inside that call. Results are checked in
 * the window's state and fields and also in the stored row, read back through SQL. The first two
 * tests call the button handlers directly, while the last one sends key events and follows the
 * focus.
 */
#include "masterdata/untCadContador.h"
#include "masterdata/untCadEmpresa.h"
#include "shell/untRotinas.h"
#include "support/BancoTeste.h"

#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

using CadEmpresaTeste = BancoTeste;

} // namespace

// Takes one company through New, save and a later edit, starting from an empty table. The test
// never types an ID, yet expects the stored row to have ID 1.
TEST_F(CadEmpresaTeste, NovaEmpresaComPadroesEIdDoBanco)
{
    TfrmCadEmpresa janela(*db);
    janela.show();
    EXPECT_EQ(janela.totalLinhas(), 0); // an empty table opens an empty window
    EXPECT_TRUE(janela.btNovo->isEnabled());
    EXPECT_FALSE(janela.btGravar->isEnabled());
    EXPECT_TRUE(janela.edNome->isReadOnly());

    RoteiroModal perguntas(pontoMostrarMensagem);
    janela.btNovoClick();
    EXPECT_EQ(janela.edMunicipio->text(), QStringLiteral("2308708"));
    // No regime button is checked on a new record, although the row saved below holds REGIME 1, so
    // the default is not visible as a choice on screen.
    for (QRadioButton *r : janela.DBRadioGroup1->findChildren<QRadioButton *>())
        EXPECT_FALSE(r->isChecked()) << r->text().toStdString();
    janela.edNome->setText(QStringLiteral("LOJA MODELO LTDA"));
    janela.edEndereco->setText(QStringLiteral("RUA A"));
    janela.edCnpj->setText(QStringLiteral("11222333000181"));
    // The window's own valor() reads the record being edited, which holds the bare digits. The
    // masked form is expected in the field after the save.
    EXPECT_EQ(janela.valor(QStringLiteral("CNPJ")).toString(), QStringLiteral("11222333000181"));
    janela.edIE->setText(QStringLiteral("ISENTO"));
    janela.edFone->setText(QStringLiteral("8532221100"));
    // The screenshot depends on the variable naming a folder; without it the test runs the same
    // and writes no image.
    if (const QString pasta = qEnvironmentVariable("CORVANTEL_CAPTURA_DIR"); !pasta.isEmpty())
        janela.grab().save(pasta + QStringLiteral("/cadempresa.png"));
    perguntas.responder(mrSim);
    janela.btGravarClick();
    EXPECT_EQ(janela.estado(), EstadoCadastro::Navegando);
    // One string covers five columns. In SQL a NULL operand makes the whole concatenation NULL, so
    // a match also proves that none of the five is null.
    EXPECT_EQ(valor(QStringLiteral("SELECT ID || '/' || REGIME || '/' || NFE || '/' || COD_MUNICIPIO || '/' || FONE "
                                   "FROM TB_SPEDF_EMPRESA")),
              QStringLiteral("1/1/1/2308708/8532221100"));
    EXPECT_EQ(janela.edCnpj->text(), QStringLiteral("11.222.333/0001-81"));

    // The regime chosen later is stored by its name.
    janela.btAlterarClick();
    // Index 2 is the third button in the order findChildren returns them, so adding or reordering
    // regime buttons changes which regime is picked here.
    janela.DBRadioGroup1->findChildren<QRadioButton *>().at(2)->setChecked(true);
    perguntas.responder(mrSim);
    janela.btGravarClick();
    EXPECT_EQ(valor(QStringLiteral("SELECT REGIME FROM TB_SPEDF_EMPRESA")), QStringLiteral("crtRegimeNormal"));
}

// A refused save must leave the window editing with its data intact: after the refusal just the
// CRC is added, and the second save stores the name and CPF typed before it.
TEST_F(CadEmpresaTeste, ContadorSemCrcRecusado)
{
    TfrmCadContador janela(*db);
    janela.show();
    RoteiroModal perguntas(pontoMostrarMensagem);
    janela.btNovoClick();
    janela.edNome->setText(QStringLiteral("JOSE"));
    janela.edCpf->setText(QStringLiteral("12345678909"));
    // This answer dismisses the warning. The confirmation is not reached until the CRC is filled,
    // which is why mrSim is queued separately for the second save.
    perguntas.responder(mrCancelar);
    janela.btGravarClick();
    EXPECT_EQ(std::get<0>(perguntas.ultima()), QStringLiteral("Informe o CRC do contador"));
    janela.edCrc->setText(QStringLiteral("CE1234"));
    perguntas.responder(mrSim);
    janela.btGravarClick();
    if (const QString pasta = qEnvironmentVariable("CORVANTEL_CAPTURA_DIR"); !pasta.isEmpty())
        janela.grab().save(pasta + QStringLiteral("/cadcontador.png"));
    EXPECT_EQ(valor(QStringLiteral("SELECT ID || '/' || NOME || '/' || CPF || '/' || CRC FROM TB_SPEDF_CONT")),
              QStringLiteral("1/JOSE/12345678909/CE1234"));
}

// The key table on the real company window: each key acts only while its button is enabled, Enter
// moves to the next field (also from the regime's choices), and the window cannot be closed while
// editing.
TEST_F(CadEmpresaTeste, TeclasDaJanela)
{
    TfrmCadEmpresa janela(*db);
    janela.show();
    // QApplication::focusWidget() is null while no window of the application is active, and the
    // key helper below depends on it.
    QApplication::setActiveWindow(&janela);
    RoteiroModal perguntas(pontoMostrarMensagem);
    // Looks up the focused widget at every press, so consecutive keys follow the focus as it
    // moves. With nothing focused the key goes to edNome.
    const auto tecla = [&janela](Qt::Key k) {
        QWidget *alvo = QApplication::focusWidget() ? QApplication::focusWidget() : janela.edNome;
        QTest::keyClick(alvo, k);
    };

    // Empty table: F5 and F6 find no row and ask nothing.
    tecla(Qt::Key_F5);
    tecla(Qt::Key_F6);
    EXPECT_EQ(janela.estado(), EstadoCadastro::Navegando);
    EXPECT_TRUE(perguntas.chamadas().empty());

    tecla(Qt::Key_F2);
    ASSERT_EQ(janela.estado(), EstadoCadastro::Inserindo);
    EXPECT_EQ(QApplication::focusWidget(), janela.edNome);
    // The key handling is tied to these buttons: the four disabled here stand for actions that
    // must not start during an insertion.
    for (QPushButton *b : {janela.btNovo, janela.btAlterar, janela.btexcluir, janela.btFechar})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    EXPECT_TRUE(janela.btGravar->isEnabled() && janela.btCancelar->isEnabled());
    // The text is typed in lower case to show that the field turns typed letters into capitals.
    QTest::keyClicks(janela.edNome, QStringLiteral("loja modelo ltda"));
    EXPECT_EQ(janela.edNome->text(), QStringLiteral("LOJA MODELO LTDA"));
    tecla(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), janela.edEndereco);
    QTest::keyClicks(janela.edEndereco, QStringLiteral("rua a"));

    // Enter on the regime's choice moves past the group.
    auto *simples = janela.DBRadioGroup1->findChildren<QRadioButton *>().at(0);
    // Starts on the first choice, so that a plain step to the next widget in the group would land
    // on another radio button and fail the check below.
    simples->setFocus();
    tecla(Qt::Key_Return);
    EXPECT_FALSE(qobject_cast<QRadioButton *>(QApplication::focusWidget()));

    // Keys whose buttons are disabled do nothing; the close box is refused.
    janela.edEndereco->setFocus();
    tecla(Qt::Key_F2);
    tecla(Qt::Key_F5);
    tecla(Qt::Key_F6);
    janela.close();
    EXPECT_EQ(janela.estado(), EstadoCadastro::Inserindo);
    EXPECT_TRUE(janela.isVisible());
    // The focus was put on edEndereco before these keys, so the refused actions are expected to
    // bring it back to edNome.
    EXPECT_EQ(QApplication::focusWidget(), janela.edNome);
    EXPECT_TRUE(perguntas.chamadas().empty());

    // Esc and F7 offer to abandon the edit; answered Não, the typing stays.
    perguntas.responder(mrNao).responder(mrNao);
    tecla(Qt::Key_Escape);
    tecla(Qt::Key_F7);
    // The script had recorded no call up to here, so two calls mean exactly one question for Esc
    // and one for F7.
    ASSERT_EQ(perguntas.chamadas().size(), 2u);
    for (const auto &pergunta : perguntas.chamadas())
        EXPECT_EQ(std::get<0>(pergunta), QStringLiteral("Abandonar alterações?"));
    EXPECT_EQ(janela.estado(), EstadoCadastro::Inserindo);
    EXPECT_EQ(janela.edEndereco->text(), QStringLiteral("RUA A"));

    // F10: the checks first (no CNPJ), then saved.
    perguntas.responder(mrCancelar);
    tecla(Qt::Key_F10);
    EXPECT_EQ(std::get<0>(perguntas.ultima()), QStringLiteral("Informe o CPF ou o CNPJ da empresa"));
    // The failed check also moves the focus to the field that has to be filled.
    EXPECT_EQ(QApplication::focusWidget(), janela.edCnpj);
    janela.edCnpj->setText(QStringLiteral("11222333000181"));
    janela.edIE->setText(QStringLiteral("ISENTO"));
    perguntas.responder(mrSim);
    tecla(Qt::Key_F10);
    EXPECT_EQ(std::get<0>(perguntas.ultima()), QStringLiteral("Confirma as informações?"));
    ASSERT_EQ(janela.estado(), EstadoCadastro::Navegando);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM TB_SPEDF_EMPRESA WHERE NOME_EMPRESA = 'LOJA MODELO LTDA'")),
              QStringLiteral("1"));

    // F5 edits, F7 with Sim abandons.
    tecla(Qt::Key_F5);
    EXPECT_EQ(janela.estado(), EstadoCadastro::Alterando);
    janela.edNome->setText(QStringLiteral("OUTRO NOME"));
    perguntas.responder(mrSim);
    tecla(Qt::Key_F7);
    EXPECT_EQ(janela.estado(), EstadoCadastro::Navegando);
    // Abandoning the edit shows the stored name again, not the one typed over it.
    EXPECT_EQ(janela.edNome->text(), QStringLiteral("LOJA MODELO LTDA"));

    // The underlined letters are the buttons' shortcuts.
    const std::pair<QPushButton *, const char *> letras[] = {{janela.btNovo, "Alt+N"},     {janela.btAlterar, "Alt+A"},
                                                            {janela.btexcluir, "Alt+E"},  {janela.btGravar, "Alt+G"},
                                                            {janela.btCancelar, "Alt+C"}, {janela.btFechar, "Alt+F"}};
    // Qt derives a button's shortcut from the letter marked with an ampersand in its text, so this
    // table fails if a caption loses or changes its mark.
    for (const auto &[botao, atalho] : letras)
        EXPECT_EQ(botao->shortcut(), QKeySequence(QString::fromLatin1(atalho))) << atalho;

    // F6 asks; Não keeps the row, Sim deletes it at once.
    perguntas.responder(mrNao);
    tecla(Qt::Key_F6);
    EXPECT_EQ(std::get<0>(perguntas.ultima()), QStringLiteral("Excluir registro?"));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM TB_SPEDF_EMPRESA")), QStringLiteral("1"));
    perguntas.responder(mrSim);
    tecla(Qt::Key_F6);
    // The row is already gone without any F10: deletion does not wait for a save.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM TB_SPEDF_EMPRESA")), QStringLiteral("0"));

    // Esc while browsing closes.
    tecla(Qt::Key_Escape);
    EXPECT_FALSE(janela.isVisible());
}
