/*
 * Drives the settings window against a test database: a test puts rows in place, opens the window,
 * works its controls by key, saves or cancels, and reads the columns back. Keys that begin with
 * CAIXA go to the cash box's row in TBOPCOES, those with GERAIS to the general row in
 * TBOPCOESGERAIS. Messages and search windows are answered by a RoteiroModal, whose answers have
 * to be queued before the click that opens them. The tests at the top and the one on the general
 * row's key call the functions behind the window directly.
 */
#include "support/BancoTeste.h"

#include "shell/untAppException.h"
#include "shell/untConfig.h"
#include "shell/untPesCFOP.h"
#include "shell/untPesCST.h"
#include "shell/untPesCidades.h"
#include "shell/untRotinas.h"
#include "shell/untSelecionarCor.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

// No value back means the pair is accepted. The CSOSN is judged first, so an empty pair reports
// the CSOSN and not the CFOP, and only then the combination of the two. Blanks around a code do
// not count (" 0102 " passes), but the leading zero does: "102" is refused.
TEST(CriticarTributacao, OnlyTheSimplesNacionalPairsPass)
{
    const QString csosnInvalido = QStringLiteral("Defina um CSOSN válido para simples nacional");
    const QString cfopInvalido = QStringLiteral("Defina um CFOP válido para simples nacional");
    // This text and the next differ by one comma, and the comparison is exact, so the two cannot
    // be merged into one constant.
    const QString combinacao0102 = QStringLiteral("Combinaçãod de CSOSN e CFOP inválida, para simples nacional");
    const QString combinacao0500 = QStringLiteral("Combinaçãod de CSOSN e CFOP inválida para simples nacional");
    // An empty linha1 marks a pair that must pass, and its linha2 is then not looked at. With a
    // refusal, a null linha2 means that the second line of the message is not compared.
    struct Caso {
        const char *csosn, *cfop;
        QString linha1;
        const char *linha2;
    } casos[] = {
        {"0102", "5102", {}, ""},
        {"0102", "5101", {}, ""},
        {"0101", "5102", {}, ""},
        {"0101", "5101", {}, ""},
        {"0500", "5405", {}, ""},
        {" 0102 ", "5102 ", {}, ""},
        {"0103", "5102", csosnInvalido,
         "Use 0102 para mercadorias tributadas ou 0500 para mercadorias sujeitas ao regime de substituição tributária"},
        {"", "", csosnInvalido, nullptr},
        {"102", "5102", csosnInvalido, nullptr},
        {"0102", "5103", cfopInvalido,
         "Use 5102 para mercadorias tributadas ou 5405 para mercadorias sujeitas ao regime de substituição tributária"},
        {"0500", "", cfopInvalido, nullptr},
        {"0102", "5405", combinacao0102, "Use 0102 e 5102"},
        {"0101", "5405", combinacao0102, "Use 0102 e 5102"},
        {"0500", "5102", combinacao0500, "Use 0500 e 5405"},
        {"0500", "5101", combinacao0500, "Use 0500 e 5405"},
    };
    for (const Caso &c : casos) {
        const auto falha = CriticarTributacao(QString::fromUtf8(c.csosn), QString::fromUtf8(c.cfop));
        const QString nome = QStringLiteral("%1/%2").arg(QString::fromUtf8(c.csosn), QString::fromUtf8(c.cfop));
        if (c.linha1.isEmpty()) {
            EXPECT_FALSE(falha.has_value()) << qPrintable(nome);
            continue;
        }
        ASSERT_TRUE(falha.has_value()) << qPrintable(nome);
        EXPECT_EQ(falha->linha1, c.linha1) << qPrintable(nome);
        if (c.linha2) {
            EXPECT_EQ(falha->linha2, QString::fromUtf8(c.linha2)) << qPrintable(nome);
        }
    }
}

// The colour column is a signed 32-bit integer, while a system colour has its top bits set: the
// pattern 0xFF00000F is stored as -16777201 and has to come back as the same colour. An ordinary
// colour such as 0x00FFFF00 stays positive and passes unchanged, and a NULL column gives the
// fallback passed as second argument.
TEST(CoresDasOpcoes, SystemColoursSurviveTheSignedIntegerColumn)
{
    EXPECT_EQ(corParaColuna(CorPadraoBotao).toInt(), -16777201);
    EXPECT_EQ(corDaColuna(corParaColuna(CorPadraoBotao), 0), CorPadraoBotao);
    EXPECT_EQ(corDaColuna(corParaColuna(0x00FFFF00), 0), 0x00FFFF00);
    EXPECT_EQ(corDaColuna(QVariant(), 0x000000FF), 0x000000FF);
}

namespace {

// The helpers read the database again on each call, so what they return is what was committed, not
// what a window still holds in its controls.
class Configuracoes : public BancoTeste {
protected:
    void SetUp() override
    {
        BancoTeste::SetUp();
        // Makes sure that cash box 001 has its row, whether or not the new database came with one:
        // a save for a cash box without a row fails as a whole.
        executar(QStringLiteral("UPDATE OR INSERT INTO TBOPCOES (CAIXA) VALUES ('001') MATCHING (CAIXA)"));
    }

    // Each call builds a new window, which loads its values while it is constructed; rows a test
    // needs must therefore be written before the call. The pointer owns the window, so the end of
    // the block destroys it.
    std::unique_ptr<TfrmConfig> janela(const QString &caixa = QStringLiteral("001"))
    {
        return std::make_unique<TfrmConfig>(*db, caixa);
    }
    // Finds a control by its key and casts it to the type the test expects. An unknown key or a
    // control of another type both end as null and are reported with the key.
    template <typename W>
    W *campo(TfrmConfig &j, const char *chave)
    {
        auto *w = qobject_cast<W *>(j.controle(QString::fromLatin1(chave)));
        EXPECT_NE(w, nullptr) << chave;
        return w;
    }
    // The column name is put into the text because SQL takes no parameter in that place. The value
    // comes back as text with a decimal point, so 140,5 typed in the window is read here as
    // "140.50".
    QString opcao(const char *coluna, const char *caixa = "001")
    {
        return valor(QStringLiteral("SELECT %1 FROM TBOPCOES WHERE CAIXA = '%2'")
                         .arg(QString::fromLatin1(coluna), QString::fromLatin1(caixa)));
    }
    // Ordering by ID before taking the first row keeps the answer on the same row even when the
    // table has a second one.
    QString geral(const char *coluna)
    {
        return valor(QStringLiteral("SELECT FIRST 1 %1 FROM TBOPCOESGERAIS ORDER BY ID").arg(QString::fromLatin1(coluna)));
    }
};

} // namespace

// Goes through each kind of control once. The first window is gone before the second is built, so
// the values checked at the end can come from nothing but the database.
TEST_F(Configuracoes, SaveWritesWhatWasTypedAndANewWindowShowsIt)
{
    {
        auto j = janela();
        campo<QLineEdit>(*j, "CAIXA.LOJA")->setText(QStringLiteral("LOJA DO BAIRRO"));
        campo<QLineEdit>(*j, "CAIXA.CAB2")->setText(QStringLiteral("RUA DAS FLORES, 10"));
        campo<QCheckBox>(*j, "CAIXA.ZEBRADO")->setChecked(false);
        campo<QCheckBox>(*j, "CAIXA.PORTANAOFISCAL")->setChecked(true);
        campo<QComboBox>(*j, "CAIXA.PORTALIETOR")->setCurrentText(QStringLiteral("COM3"));
        // The index counts from zero but the column stores the number that the item's text begins
        // with: index 3 is saved as "4" and shown again as "4 - Dupla ( apx 4x2,5 cm)".
        campo<QComboBox>(*j, "CAIXA.MODELO_COD_BARRAS")->setCurrentIndex(3);
        campo<QLineEdit>(*j, "CAIXA.FOLHA")->setText(QStringLiteral("140,5"));
        campo<QLineEdit>(*j, "GERAIS.JUROSDIARIO")->setText(QStringLiteral("0,33"));
        // The point separates thousands and the comma the decimals, so this is stored as 1250.00.
        campo<QLineEdit>(*j, "GERAIS.DESC_MAX_SUG")->setText(QStringLiteral("1.250,00"));
        campo<QSpinBox>(*j, "GERAIS.INDPT")->setValue(45);
        campo<QCheckBox>(*j, "GERAIS.TIPOETIQUETA")->setChecked(true);
        campo<QComboBox>(*j, "GERAIS.TIPO_ETQ")->setCurrentText(QStringLiteral("ETQZPLII"));
        // The two buttons put back different defaults: this one the colours of the instalment
        // list, the next one the colour of the item list, which is a system colour and is stored
        // as a negative number.
        j->findChild<QPushButton *>(QStringLiteral("btCoresPadrao"))->click();
        j->findChild<QPushButton *>(QStringLiteral("btCorListaPadrao"))->click();
        RoteiroModal mensagens(pontoMostrarMensagem); // none expected
        EXPECT_TRUE(j->Gravar());
    }
    EXPECT_EQ(opcao("LOJA"), QStringLiteral("LOJA DO BAIRRO"));
    EXPECT_EQ(opcao("CAB2"), QStringLiteral("RUA DAS FLORES, 10"));
    EXPECT_EQ(opcao("ZEBRADO"), QStringLiteral("N"));
    // A ticked box does not have one stored form for all columns: this one holds "SIMX" and
    // TIPOETIQUETA below holds "2", while ZEBRADO holds "N" when unticked. The new window must
    // read each of them back as its own tick.
    EXPECT_EQ(opcao("PORTANAOFISCAL"), QStringLiteral("SIMX"));
    EXPECT_EQ(opcao("PORTALIETOR"), QStringLiteral("COM3"));
    EXPECT_EQ(opcao("MODELO_COD_BARRAS"), QStringLiteral("4"));
    EXPECT_EQ(opcao("FOLHA"), QStringLiteral("140.50"));
    EXPECT_EQ(opcao("COR_LISTAITENS"), QStringLiteral("-16777201"));
    EXPECT_EQ(geral("JUROSDIARIO"), QStringLiteral("0.33"));
    EXPECT_EQ(geral("DESC_MAX_SUG"), QStringLiteral("1250.00"));
    EXPECT_EQ(geral("INDPT"), QStringLiteral("45"));
    EXPECT_EQ(geral("TIPOETIQUETA"), QStringLiteral("2"));
    EXPECT_EQ(geral("TIPO_ETQ"), QStringLiteral("ETQZPLII"));
    EXPECT_EQ(geral("COR_NEGATIVADO_S"), QString::number(0x00FFFF00));

    auto j = janela();
    EXPECT_EQ(campo<QLineEdit>(*j, "CAIXA.LOJA")->text(), QStringLiteral("LOJA DO BAIRRO"));
    EXPECT_FALSE(campo<QCheckBox>(*j, "CAIXA.ZEBRADO")->isChecked());
    EXPECT_TRUE(campo<QCheckBox>(*j, "CAIXA.PORTANAOFISCAL")->isChecked());
    EXPECT_EQ(campo<QComboBox>(*j, "CAIXA.PORTALIETOR")->currentText(), QStringLiteral("COM3"));
    EXPECT_EQ(campo<QComboBox>(*j, "CAIXA.MODELO_COD_BARRAS")->currentText(), QStringLiteral("4 - Dupla ( apx 4x2,5 cm)"));
    EXPECT_EQ(campo<QLineEdit>(*j, "GERAIS.JUROSDIARIO")->text(), QStringLiteral("0,33"));
    EXPECT_EQ(campo<QSpinBox>(*j, "GERAIS.INDPT")->value(), 45);
    EXPECT_EQ(j->corCrediario(0), CorPadraoAtrasado);
}

// One column that is edited and one that is not are joined for the general table, and two edited
// ones for the cash box, so a single comparison per table shows that nothing was written.
TEST_F(Configuracoes, CancelLeavesBothTablesUnchanged)
{
    const QString antesCaixa = opcao("LOJA") + opcao("LEITORFIXO");
    const QString antesGeral = geral("JUROSDIARIO") + geral("CFOP_VENDA");
    auto j = janela();
    campo<QLineEdit>(*j, "CAIXA.LOJA")->setText(QStringLiteral("NAO GRAVAR"));
    campo<QCheckBox>(*j, "CAIXA.LEITORFIXO")->setChecked(true);
    campo<QLineEdit>(*j, "GERAIS.JUROSDIARIO")->setText(QStringLiteral("9,99"));
    j->btCancelar->click();
    EXPECT_EQ(j->result(), QDialog::Rejected);
    EXPECT_EQ(opcao("LOJA") + opcao("LEITORFIXO"), antesCaixa);
    EXPECT_EQ(geral("JUROSDIARIO") + geral("CFOP_VENDA"), antesGeral);
}

// The till program advances its counters in the general row while the window is open: the save
// writes only what the window edits and leaves them as the till left them.
TEST_F(Configuracoes, SaveLeavesCountersWrittenMeanwhileByAnotherAttachment)
{
    // Known counters before the window opens. They are the values the window could have read, and
    // writing them back would show below as ULT_DAV falling from 123 to 100.
    executar(QStringLiteral("UPDATE TBOPCOESGERAIS SET ULT_DAV = '0000000100', ULT_PV = '0000000050', "
                            "ULT_PV_DET = 7"));
    // Opened before the other attachment writes, so whatever the window loaded is out of date by
    // the time of the save.
    auto j = janela();
    {
        auto caixaPdv = novaConexao();
        fb::Transacao t(*caixaPdv);
        fb::Comando(t, QStringLiteral("UPDATE TBOPCOESGERAIS SET ULT_DAV = '0000000123', ULT_PV = '0000000051', "
                                      "ULT_PV_DET = 8, ULT_ATLZ = TIMESTAMP '2026-03-01 10:00:00'"))
            .executar();
        // Committed before the save: while this transaction was open, its change to the general
        // row would block another update of that same row.
        t.commit();
    }
    campo<QLineEdit>(*j, "GERAIS.MENSGAEM")->setText(QStringLiteral("PROCURE O CAIXA"));
    RoteiroModal mensagens(pontoMostrarMensagem);
    ASSERT_TRUE(j->Gravar());
    EXPECT_EQ(geral("MENSGAEM"), QStringLiteral("PROCURE O CAIXA"));
    EXPECT_EQ(geral("ULT_DAV"), QStringLiteral("0000000123"));
    EXPECT_EQ(geral("ULT_PV"), QStringLiteral("0000000051"));
    EXPECT_EQ(geral("ULT_PV_DET"), QStringLiteral("8"));
    // A timestamp comes back in the Brazilian form, day first, though it was written year first.
    EXPECT_EQ(geral("ULT_ATLZ"), QStringLiteral("01/03/2026 10:00:00"));
}

// The e-mail choice is stored in both tables, the PDF choice in the general one. The two boxes
// pull each other: ticking the e-mail ticks the PDF, because the e-mail needs it, and unticking
// the PDF unticks the e-mail. Unticking the e-mail leaves the PDF alone.
TEST_F(Configuracoes, EmailNeedsThePdfAndDecidesThisCashBoxsEmail)
{
    // A second cash box with the e-mail off, to show that a save changes the row of its own cash
    // box and not the whole table.
    executar(QStringLiteral("UPDATE OR INSERT INTO TBOPCOES (CAIXA, EMAIL_RECIBO) VALUES ('002', 'N') MATCHING (CAIXA)"));
    {
        auto j = janela();
        EXPECT_FALSE(j->chkEnviarEmail->isChecked());
        EXPECT_FALSE(j->chkSalvarPdf->isChecked());
        // click() acts as the user does and emits clicked as well as toggled; setChecked would
        // emit just toggled.
        j->chkEnviarEmail->click();
        EXPECT_TRUE(j->chkSalvarPdf->isChecked());
        RoteiroModal mensagens(pontoMostrarMensagem);
        ASSERT_TRUE(j->Gravar());
    }
    EXPECT_EQ(opcao("EMAIL_RECIBO"), QStringLiteral("S"));
    EXPECT_EQ(opcao("EMAIL_RECIBO", "002"), QStringLiteral("N")); // another cash box keeps its own
    EXPECT_EQ(geral("EMAIL_RECIBO"), QStringLiteral("S"));
    EXPECT_EQ(geral("SALVAR_RECIBO"), QStringLiteral("S"));

    // Unticking the PDF stops the e-mail too.
    {
        auto j = janela();
        EXPECT_TRUE(j->chkEnviarEmail->isChecked());
        j->chkSalvarPdf->click();
        EXPECT_FALSE(j->chkEnviarEmail->isChecked());
        RoteiroModal mensagens(pontoMostrarMensagem);
        ASSERT_TRUE(j->Gravar());
    }
    EXPECT_EQ(opcao("EMAIL_RECIBO"), QStringLiteral("N"));
    EXPECT_EQ(geral("EMAIL_RECIBO"), QStringLiteral("N"));
    EXPECT_EQ(geral("SALVAR_RECIBO"), QStringLiteral("N"));

    // Unticking the e-mail alone keeps the PDF.
    executar(QStringLiteral("UPDATE TBOPCOES SET EMAIL_RECIBO = 'S' WHERE CAIXA = '001'"));
    // The save before left both choices off. Both tables are set on again by SQL, so the next
    // window starts with the two boxes ticked and one click unticks the e-mail.
    executar(QStringLiteral("UPDATE TBOPCOESGERAIS SET EMAIL_RECIBO = 'S', SALVAR_RECIBO = 'S'"));
    {
        auto j = janela();
        j->chkEnviarEmail->click();
        EXPECT_TRUE(j->chkSalvarPdf->isChecked());
        RoteiroModal mensagens(pontoMostrarMensagem);
        ASSERT_TRUE(j->Gravar());
    }
    EXPECT_EQ(opcao("EMAIL_RECIBO"), QStringLiteral("N"));
    EXPECT_EQ(geral("SALVAR_RECIBO"), QStringLiteral("S"));
}

// The pair 0500 and 5102 is made of two valid codes that do not go together, so the refusal comes
// from the combination. The edit of LOJA on another tab is valid by itself and shows that one bad
// pair holds back the whole save.
TEST_F(Configuracoes, RefusedTaxationOpensItsTabAndWritesNothing)
{
    auto j = janela();
    j->show();
    // Qt reports a focus widget just for the active window, so without this the focus check below
    // would find none.
    QApplication::setActiveWindow(j.get());
    campo<QLineEdit>(*j, "CAIXA.LOJA")->setText(QStringLiteral("NAO GRAVAR"));
    j->edCSOSNVenda->setText(QStringLiteral("0500"));
    j->edCFOPVenda->setText(QStringLiteral("5102"));
    RoteiroModal mensagens(pontoMostrarMensagem);
    // The message opens inside click(), so its answer has to be waiting already.
    mensagens.responder(mrCancelar);
    j->btGravar->click();
    ASSERT_EQ(mensagens.chamadas().size(), 1u);
    EXPECT_EQ(std::get<0>(mensagens.ultima()), QStringLiteral("Combinaçãod de CSOSN e CFOP inválida para simples nacional"));
    EXPECT_EQ(std::get<1>(mensagens.ultima()), QStringLiteral("Use 0500 e 5405"));
    EXPECT_EQ(std::get<3>(mensagens.ultima()), TipoMensagem::Informacao);
    // The refusal brings the user to the place to correct: the tab of the bad field is opened, the
    // CSOSN gets the focus and the window stays open with what was typed.
    EXPECT_EQ(j->PageControl1->tabText(j->PageControl1->currentIndex()), QStringLiteral("Tributação"));
    EXPECT_EQ(QApplication::focusWidget(), j->edCSOSNVenda);
    EXPECT_TRUE(j->isVisible());
    EXPECT_NE(opcao("LOJA"), QStringLiteral("NAO GRAVAR"));
    EXPECT_EQ(geral("CSOSN_VENDA"), QStringLiteral("0102"));
}

// Each search window is replaced by a script that returns the chosen row as a hash of columns. The
// picks are checked partly in the controls and, after the save, in the columns they end in.
TEST_F(Configuracoes, PicksFillTheDefaultsWithoutAccents)
{
    auto j = janela();
    RoteiroModal cidades(pontoPesquisarCidade);
    cidades.responder(QVariantHash{{QStringLiteral("MUNICIPIO"), QStringLiteral("Goiânia")},
                                   {QStringLiteral("UF"), QStringLiteral("GO")},
                                   {QStringLiteral("COD_MUN_IBGE"), QStringLiteral("5208707")},
                                   {QStringLiteral("COD_UF_IBGE"), QStringLiteral("52")}});
    j->findChild<QToolButton *>(QStringLiteral("btPADRAO_CIDADE"))->click();
    // The name found as "Goiânia" enters the field in capitals and without its accent, and is
    // saved that way.
    EXPECT_EQ(j->edCidade->text(), QStringLiteral("GOIANIA"));

    RoteiroModal cfops(pontoPesquisarCFOP);
    // The answers are used in the order they were queued: 5101 goes to the sale button clicked
    // first, 1403 to the entry button clicked second.
    cfops.responder(QVariantHash{{QStringLiteral("CFOP"), QStringLiteral("5101")}});
    cfops.responder(QVariantHash{{QStringLiteral("CFOP"), QStringLiteral("1403")}});
    j->findChild<QToolButton *>(QStringLiteral("btCFOP_VENDA"))->click();
    j->findChild<QToolButton *>(QStringLiteral("btCFOP_EEST"))->click();
    ASSERT_EQ(cfops.chamadas().size(), 2u);
    // The first argument tells the search which side to list, "S" for the sale and "E" for the
    // entry; the second is a piece of text that the entry search gets and the sale search does
    // not. Its spelling is compared as it stands.
    EXPECT_EQ(cfops.chamadas()[0], std::make_tuple(QStringLiteral("S"), QString()));
    EXPECT_EQ(cfops.chamadas()[1], std::make_tuple(QStringLiteral("E"), QStringLiteral(" - Entrdas")));

    RoteiroModal csts(pontoPesquisarCST);
    csts.responder(QVariantHash{{QStringLiteral("ID"), QStringLiteral("06")}});
    csts.responder(std::nullopt); // cancelled: the value stays
    j->findChild<QToolButton *>(QStringLiteral("btCST_PIS_VENDA"))->click();
    j->findChild<QToolButton *>(QStringLiteral("btCST_COFINS_VENDA"))->click();

    RoteiroModal mensagens(pontoMostrarMensagem);
    // The save also judges the sale's taxation. The picked 5101 passes because the CSOSN still has
    // the installation's 0102, which accepts both 5101 and 5102.
    ASSERT_TRUE(j->Gravar());
    EXPECT_EQ(geral("PADRAO_CIDADE"), QStringLiteral("GOIANIA"));
    EXPECT_EQ(geral("PADRAO_UF"), QStringLiteral("GO"));
    EXPECT_EQ(geral("IBGECIDADE"), QStringLiteral("5208707"));
    EXPECT_EQ(geral("IBGEUF"), QStringLiteral("52"));
    EXPECT_EQ(geral("CFOP_VENDA"), QStringLiteral("5101"));
    EXPECT_EQ(geral("CFOP_EEST"), QStringLiteral("1403"));
    EXPECT_EQ(geral("CST_PIS_VENDA"), QStringLiteral("06"));
    // The value from before the cancelled search: an answer without a row must not empty the
    // field.
    EXPECT_EQ(geral("CST_COFINS_VENDA"), QStringLiteral("49"));
}

TEST_F(Configuracoes, CommissionRatesOnlyWhilePayingCommission)
{
    // Set before the window opens, so that the two rate fields start disabled whatever the
    // installation's value is, and the single click below is the one that turns commission on.
    executar(QStringLiteral("UPDATE TBOPCOESGERAIS SET COMISSAO = 'N'"));
    auto j = janela();
    EXPECT_FALSE(j->edComissaoAVista->isEnabled());
    EXPECT_FALSE(j->edComissaoAPrazo->isEnabled());
    j->chkComissao->click();
    EXPECT_TRUE(j->edComissaoAVista->isEnabled());
    EXPECT_TRUE(j->edComissaoAPrazo->isEnabled());
}

// With two commas the text is no number. The fields of both tables are checked before anything is
// written, so the valid LOJA is not saved either, and the tab of the bad field is brought to the
// front.
TEST_F(Configuracoes, InvalidNumberIsRefusedAndNothingIsWritten)
{
    auto j = janela();
    campo<QLineEdit>(*j, "CAIXA.LOJA")->setText(QStringLiteral("NAO GRAVAR"));
    campo<QLineEdit>(*j, "GERAIS.JUROSDIARIO")->setText(QStringLiteral("1,2,3"));
    RoteiroModal mensagens(pontoMostrarMensagem);
    mensagens.responder(mrCancelar);
    EXPECT_FALSE(j->Gravar());
    ASSERT_EQ(mensagens.chamadas().size(), 1u);
    EXPECT_EQ(std::get<0>(mensagens.ultima()), QStringLiteral("Valor inválido"));
    EXPECT_EQ(j->PageControl1->tabText(j->PageControl1->currentIndex()), QStringLiteral("Confg. Gerais"));
    EXPECT_NE(opcao("LOJA"), QStringLiteral("NAO GRAVAR"));
}

// What the window cannot show is kept: a stored choice that is none of the list's, a "Botão padrão"
// that is neither Sim nor Não, the blanks that centre a receipt's header line.
TEST_F(Configuracoes, SaveKeepsWhatTheControlsCannotShow)
{
    // COM9 is in no item of its list, and CAB1 starts with five blanks that centre it on the
    // receipt. Neither is touched in the window, so both must come through the save as they are.
    executar(QStringLiteral("UPDATE TBOPCOES SET PORTALIETOR = 'COM9', MODELO = 'PRIX', "
                            "CAB1 = '     RUA DAS FLORES, 10' WHERE CAIXA = '001'"));
    executar(QStringLiteral("UPDATE TBOPCOESGERAIS SET DESLIGAR = '0', TIPO_ETQ = 'ETQXYZ'"));
    {
        auto j = janela();
        // No item is selected for a value outside the list. The save has to read -1 as "nothing
        // chosen" and keep COM9; writing the empty text of the box would lose the shop's port.
        EXPECT_EQ(campo<QComboBox>(*j, "CAIXA.PORTALIETOR")->currentIndex(), -1);
        campo<QLineEdit>(*j, "CAIXA.RDP1")->setText(QStringLiteral("   VOLTE SEMPRE   "));
        campo<QComboBox>(*j, "CAIXA.MODELO")->setCurrentText(QStringLiteral("TOLEDO"));
        RoteiroModal mensagens(pontoMostrarMensagem);
        ASSERT_TRUE(j->Gravar());
    }
    EXPECT_EQ(opcao("PORTALIETOR"), QStringLiteral("COM9"));
    EXPECT_EQ(opcao("MODELO"), QStringLiteral("TOLEDO")); // a choice made replaces it
    EXPECT_EQ(opcao("CAB1"), QStringLiteral("     RUA DAS FLORES, 10"));
    // The three blanks in front are kept, since they place the text on the paper; those typed
    // after it do not come back.
    EXPECT_EQ(opcao("RDP1"), QStringLiteral("   VOLTE SEMPRE"));
    EXPECT_EQ(geral("DESLIGAR"), QStringLiteral("0"));
    EXPECT_EQ(geral("TIPO_ETQ"), QStringLiteral("ETQXYZ"));
}

// Rates and amounts below zero are refused like any other bad number.
TEST_F(Configuracoes, NegativeRateIsRefused)
{
    const QString antes = geral("JUROSDIARIO");
    auto j = janela();
    // This reads as a proper number, so it is the sign that gets it refused, with a message that
    // asks for a non-negative one.
    campo<QLineEdit>(*j, "GERAIS.JUROSDIARIO")->setText(QStringLiteral("-0,50"));
    RoteiroModal mensagens(pontoMostrarMensagem);
    mensagens.responder(mrCancelar);
    EXPECT_FALSE(j->Gravar());
    EXPECT_EQ(std::get<0>(mensagens.ultima()), QStringLiteral("Valor inválido"));
    EXPECT_EQ(std::get<1>(mensagens.ultima()), QStringLiteral("Informe um número não negativo, por exemplo 12,50"));
    EXPECT_EQ(geral("JUROSDIARIO"), antes);
}

// The captions as the shop knows them, odd spellings included, each on its tab.
TEST_F(Configuracoes, CaptionsOfTheControlsOnTheirTabs)
{
    auto j = janela();
    // The caption of a control: a check box's own text, else the label of its form row (the
    // control may sit inside a row of its own with a unit or a search button).
    const auto legenda = [](QWidget *w) -> QString {
        // A tick box without a text of its own falls through to the search for a label below.
        if (auto *c = qobject_cast<QCheckBox *>(w); c && !c->text().isEmpty())
            return c->text();
        // A form layout knows the label of the widget placed directly in its row. A control inside
        // a container is not that widget, so the search climbs one parent at a time until some
        // ancestor is a row's field. It ends with an empty caption at the window itself.
        for (QWidget *x = w; x && x->parentWidget(); x = x->parentWidget()) {
            if (auto *f = qobject_cast<QFormLayout *>(x->parentWidget()->layout()))
                if (auto *l = qobject_cast<QLabel *>(f->labelForField(x)))
                    return l->text();
        }
        return {};
    };
    // A page counts as the control's tab at any depth of nesting. A control on no page gives an
    // empty name, which matches none of the cases.
    const auto aba = [&j](QWidget *w) {
        for (int i = 0; i < j->PageControl1->count(); ++i)
            if (j->PageControl1->widget(i)->isAncestorOf(w))
                return j->PageControl1->tabText(i);
        return QString();
    };
    // The texts are compared exactly, blanks at either end included, as in "Permitir orçamento "
    // and " Depois da leitura  ". Trimming a caption in the window makes its case fail.
    struct Caso {
        const char *chave, *legenda, *aba;
    } casos[] = {
        {"CAIXA.LEITORFIXO", "Leitor Fixo:", "Confg. de PDV"},
        {"CAIXA.PORTALIETOR", "Porta do leitor Fixo:", "Confg. de PDV"},
        {"CAIXA.BALANCA", "Usar balança no PDV", "Confg. de PDV"},
        {"CAIXA.MODELO", "Modelo da Balança:", "Confg. de PDV"},
        {"CAIXA.PORTA", "Porta da Balança:", "Confg. de PDV"},
        {"CAIXA.SIMILTANEA", "Formato cupom", "Confg. de PDV"},
        {"CAIXA.LINHAS", "Linhas entre cupons:", "Confg. de PDV"},
        {"CAIXA.FOLHA", "Tamanho da Folha", "Confg. de PDV"},
        {"CAIXA.LOCAL_CARACTER", "Pasta compartilhada:", "Confg. de PDV"},
        {"CAIXA.PORTANAOFISCAL", "Ajustar para impressoras HP", "Confg. de PDV"},
        {"CAIXA.TRUCAR", "Tuncar preços", "Confg. de PDV"},
        {"CAIXA.ORCAMENTO", "Permitir orçamento ", "Confg. de PDV"},
        {"GERAIS.VISUALIZARIMPRESAO", "Visualizar Impressão", "Confg. de PDV"},
        {"CAIXA.EXCUIR_ORCAMENTO", " Depois da leitura  ", "Confg. Gerais"},
        {"CAIXA.LERORC_CONF_QTD", "Confirmar quantidade na leitura", "Confg. Gerais"},
        {"CAIXA.PERGUNTARECIBO", "Pedir confirmação?", "Confg. Gerais"},
        {"GERAIS.DESCONTOMAXIMO", "Desconto máximo", "Confg. Gerais"},
        {"GERAIS.INDPT", "Inadimplente após atraso de", "Confg. Gerais"},
        {"GERAIS.MSG_TROCO", "Exibir mensagem de troco ", "Confg. Gerais"},
        {"GERAIS.DESLIGAR", "Botão padrão", "Confg. Gerais"},
        {"GERAIS.TIPOETIQUETA", "Qnt na etiqueta da balança", "Confg. Gerais"},
        {"GERAIS.ALTERAR_VAL_LIQUIDO", "Desconto alterando valor líquido ", "Confg. Gerais"},
        {"GERAIS.SUGERIR_DESCONTO", "Sugerir desconto ", "Confg. Gerais"},
        {"GERAIS.DESC_MAX_SUG", "Desconto Máximo:", "Confg. Gerais"},
        {"CAIXA.MODELO_COD_BARRAS", "Modelo da etiqueta ", "Cores, padrões e etiquetas"},
        {"GERAIS.TIPO_ETQ", "Tipo da Impressora", "Cores, padrões e etiquetas"},
        {"CAIXA.TEMPERATURA", "Temperatura:", "Cores, padrões e etiquetas"},
        {"GERAIS.DIASCOBRANCA", "Micro Ajuste vertical:", "Cores, padrões e etiquetas"},
        {"GERAIS.PADRAO_CIDADE", "Cidade", "Cores, padrões e etiquetas"},
        {"GERAIS.PADRAO_UF", "UF:", "Cores, padrões e etiquetas"},
        {"GERAIS.PADRAO_CEP", "CEP:", "Cores, padrões e etiquetas"},
        {"GERAIS.REC_MAIL_SMTP", "Servidor SMPT", "Recibos"},
        {"GERAIS.REC_MAIL_SSL", "SMTP Exigue conexão segura", "Recibos"},
        {"GERAIS.EMAIL_RECIBO", "Enviar recibo por e-mail", "Recibos"},
        {"GERAIS.SALVAR_RECIBO", "Salvar recibos em pdf", "Recibos"},
        {"GERAIS.REC_PASTA_PATH", "Repositório de recibos", "Recibos"},
        {"GERAIS.CFOP_VENDA", "CFOP:", "Tributação"},
        {"GERAIS.CSOSN_VENDA", "CSOSN:", "Tributação"},
        {"GERAIS.CST_PIS_VENDA", "CST PIS:", "Tributação"},
        {"GERAIS.CST_COFINS_VENDA", "CST COFINS:", "Tributação"},
        {"GERAIS.FORCAR_CFOP", "Forçar o CFOP para todos os itens na venda", "Tributação"},
        {"GERAIS.CFOP_EEN", "Do estaco ICMS normal", "Tributação"},
        {"GERAIS.CFOP_EFST", "De fora do estado ICMS ST", "Tributação"},
    };
    for (const Caso &c : casos) {
        QWidget *w = j->controle(QString::fromLatin1(c.chave));
        ASSERT_NE(w, nullptr) << c.chave;
        EXPECT_EQ(legenda(w), QString::fromUtf8(c.legenda)) << c.chave;
        EXPECT_EQ(aba(w), QString::fromUtf8(c.aba)) << c.chave;
    }
    // Group titles are gathered from the whole window, so this part checks that each title exists
    // and not which tab it is on.
    QStringList grupos;
    for (const QGroupBox *g : j->findChildren<QGroupBox *>())
        grupos << g->title();
    for (const char *titulo : {"Cabeçalho para impressão NÃO fiscal", "Mensagem para o fim dos Cupons",
                               "Configurar Pré-venda", "Receber conta", "Cores no Crediário", "Cad. Clientes - Padrões",
                               "Alteração de Estoqe - Pes. Padrão", "Tributação Padrão para vendas",
                               "CFOP na entrada de Mercadoria"})
        EXPECT_TRUE(grupos.contains(QString::fromUtf8(titulo))) << titulo;
}

// A workstation whose cash box has no options row: the save says so and the general row is not
// written either (one transaction).
TEST_F(Configuracoes, CashBoxWithoutRowSavesNothing)
{
    // No row is created for cash box 999, unlike 001 in the set-up. The window still opens, with
    // the cash box's fields empty, and the lack is reported at the save.
    auto j = janela(QStringLiteral("999"));
    EXPECT_TRUE(campo<QLineEdit>(*j, "CAIXA.LOJA")->text().isEmpty());
    // The one edit belongs to the general row, which does exist. If each table were saved in a
    // transaction of its own, this text would stay in the database.
    campo<QLineEdit>(*j, "GERAIS.MENSGAEM")->setText(QStringLiteral("NAO GRAVAR"));
    RoteiroModal mensagens(pontoMostrarMensagem);
    mensagens.responder(mrCancelar);
    EXPECT_FALSE(j->Gravar());
    ASSERT_EQ(mensagens.chamadas().size(), 1u);
    EXPECT_EQ(std::get<0>(mensagens.ultima()), QStringLiteral("Não foi possível gravar as configurações"));
    // The third line of the message names the cash box, so the user can tell which row is absent.
    EXPECT_TRUE(std::get<2>(mensagens.ultima()).contains(QStringLiteral("999")));
    EXPECT_NE(geral("MENSGAEM"), QStringLiteral("NAO GRAVAR"));
}

// The general row is found by its key: two rows with the same DESCONTOMAXIMO never both change.
TEST_F(Configuracoes, GeneralRowIsFoundByItsKey)
{
    // A second general row, told apart by its message. The counts at the end look at the whole
    // table, because geral() would show one row and miss a change to the other.
    executar(QStringLiteral("INSERT INTO TBOPCOESGERAIS (DESCONTOMAXIMO, MENSGAEM) VALUES (0, 'SEGUNDA')"));
    auto o = lerOpcoesSistema(*db, QStringLiteral("001"));
    ASSERT_TRUE(o.idGerais.has_value());
    // This changes the copy in memory; the row to write is chosen by the idGerais that came with
    // the reading.
    o.opcoesGerais.insert(QStringLiteral("MENSGAEM"), QStringLiteral("PRIMEIRA"));
    gravarOpcoesSistema(*db, o);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM TBOPCOESGERAIS WHERE MENSGAEM = 'PRIMEIRA'")), QStringLiteral("1"));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM TBOPCOESGERAIS WHERE MENSGAEM = 'SEGUNDA'")), QStringLiteral("1"));

    // A key that no row has. An UPDATE that matches nothing is no error for the database, so the
    // save itself has to notice it and throw, or the user would believe that the settings were
    // stored.
    o.idGerais = 987654;
    EXPECT_THROW(gravarOpcoesSistema(*db, o), fb::Erro);
}


// The store line and the other printed lines take what their column holds as they are typed:
// the key past the last place does nothing, and what the field shows is what is saved, never
// refused afterwards; leading blanks (a centred line) are kept; an empty line saves as none. A
// save that goes through says so.
TEST_F(Configuracoes, LinhaImpressaParaNaLarguraDaColunaEGravarAvisa)
{
    // The expected text is the typed one cut at the column's width: 30 places for LOJA, which ends
    // the address at "RUA DAS F", and 48 of the 60 letters for CAB1. The last case fits and keeps
    // its three leading blanks.
    const struct {
        const char *chave;
        QString digitado;
        QString gravado;
    } casos[] = {
        {"CAIXA.LOJA", QStringLiteral("LOJA MODELO CENTRO - RUA DAS FLORES 123"), QStringLiteral("LOJA MODELO CENTRO - RUA DAS F")},
        {"CAIXA.CAB1", QString(60, u'X'), QString(48, u'X')},
        {"CAIXA.RDP4", QStringLiteral("   VOLTE SEMPRE!"), QStringLiteral("   VOLTE SEMPRE!")},
    };
    for (const auto &c : casos) {
        auto j = janela();
        j->show();
        QApplication::setActiveWindow(j.get());
        auto *campoLinha = campo<QLineEdit>(*j, c.chave);
        // Emptied first, because text already in the field would use up places and the typed line
        // would be cut too early.
        campoLinha->clear();
        // Sent key by key, as from the keyboard, so the limit is met while typing and the field
        // already shows the text that will be saved.
        QTest::keyClicks(campoLinha, c.digitado);
        EXPECT_EQ(campoLinha->text(), c.gravado) << c.chave;
        RoteiroModal mensagens(pontoMostrarMensagem);
        mensagens.responder(mrOk);
        // The notice comes with the button. The tests that call Gravar() directly and succeed
        // queue no answer for it.
        j->btGravar->click();
        ASSERT_EQ(mensagens.chamadas().size(), 1u) << c.chave;
        EXPECT_EQ(std::get<0>(mensagens.ultima()), QStringLiteral("Configurações gravadas.")) << c.chave;
        // mid(6) drops the six characters of "CAIXA.", so "CAIXA.LOJA" becomes the column LOJA.
        // The temporary byte array lives until the end of the whole expression, long enough for
        // the pointer passed on.
        EXPECT_EQ(opcao(QString::fromLatin1(c.chave).mid(6).toLatin1().constData()), c.gravado) << c.chave;
    }
    // Now several lines in one save. CAB1 still holds the 48 letters from the loop, so a shorter
    // text must replace them completely.
    auto j = janela();
    campo<QLineEdit>(*j, "CAIXA.LOJA")->setText(QStringLiteral("LOJA MODELO"));
    campo<QLineEdit>(*j, "CAIXA.CAB1")->setText(QStringLiteral("RUA DAS FLORES, 123 - CENTRO"));
    campo<QLineEdit>(*j, "CAIXA.CAB2")->setText(QString());
    RoteiroModal mensagens(pontoMostrarMensagem);
    mensagens.responder(mrOk);
    j->btGravar->click();
    ASSERT_EQ(mensagens.chamadas().size(), 1u);
    EXPECT_EQ(std::get<0>(mensagens.ultima()), QStringLiteral("Configurações gravadas."));
    EXPECT_EQ(opcao("LOJA"), QStringLiteral("LOJA MODELO"));
    EXPECT_EQ(opcao("CAB1"), QStringLiteral("RUA DAS FLORES, 123 - CENTRO"));
    // Qt compares a null string and an empty one as equal, so this holds for a NULL column and for
    // an empty text alike.
    EXPECT_EQ(opcao("CAB2"), QString());
    // A save that goes through closes the window as accepted, where a refused one leaves it open.
    EXPECT_EQ(j->result(), QDialog::Accepted);
}
