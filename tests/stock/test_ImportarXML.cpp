/*
 * Takes one NF-e through the import window, from the destination question and file choice to
 * cancelling or saving with F10, and checks the window, the staged rows and the tables. The
 * fixture gives each test a fixed clock, a company row and a fresh visible window. Dialogs are
 * replaced by scripts that must be in place before the click or key that opens them; their answers
 * are used in the order they were queued, and their recorded arguments show what was asked. Notes
 * stay in the window's staged rows until a save succeeds, so many tests edit those rows directly
 * and then look for them in the database.
 */
#include "stock/untImportarXML.h"
#include "stock/untSelecionarUnidades.h"
#include "platform/Ambiente.h"
#include "shell/Controles.h"
#include "shell/untMenu.h"
#include "shell/untRotinas.h"
#include "support/BancoTeste.h"
#include "ApoioEstoque.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

namespace {

using Mensagens = RoteiroModal<int(QString, QString, QString, TipoMensagem, BotaoPadrao)>;
using Textos = RoteiroModal<QString(QString, QString, QString, QString)>;
using Arquivos = RoteiroModal<std::optional<QString>(QString, QString, QString)>;
using Janelas = RoteiroModal<int(QDialog *)>;

// Joined to pastaShared() by plain concatenation, so the leading slash is needed.
const QString NotaSC = QStringLiteral("/testdata/nfe/xml/42210775277525000178550030000266631762885493-procNFe.xml");

// One text per message shown, its three strings joined by '|', so a message with a first string
// alone ends in "||". The message type and the default button are left out; tests that care read
// them with get<3> and get<4>.
QStringList linhas(const Mensagens &m)
{
    QStringList r;
    for (const auto &c : m.chamadas())
        r << std::get<0>(c) + u'|' + std::get<1>(c) + u'|' + std::get<2>(c);
    return r;
}

// Holds the window under test. The order in both methods matters: the database comes first and
// goes last, because the window is built on a reference to it.
class ImportarXML : public BancoTeste {
protected:
    void SetUp() override
    {
        BancoTeste::SetUp();
        // Fixed before the window exists, so dates taken from the clock are predictable: a note
        // opened here shows 12/12/2026 as its entry date.
        Ambiente::definirAgora(QDateTime(QDate(2026, 12, 12), QTime(10, 0)));
        executar(QStringLiteral("INSERT INTO TB_SPEDF_EMPRESA (ID, NOME_EMPRESA, COD_MUNICIPIO) VALUES (1, 'LOJA', 2304400)"));
        janela = std::make_unique<TfrmImportarXML>(*db);
        janela->show();
    }
    void TearDown() override
    {
        // The window goes while the database it refers to is still there; the base class ends that
        // afterwards.
        janela.reset();
        BancoTeste::TearDown();
    }
    // Opens the Santa Catarina note for destination 1, as the user does with F2.
    void abrirNotaSC()
    {
        // Both answers are queued before the click, because one click asks for the destination and
        // then for the file. The scripts end with this method, so a test can set its own
        // afterwards.
        Textos textos(pontoPedirTexto);
        textos.responder(QStringLiteral("1"));
        Arquivos arquivos(pontoSelecionarArquivoNFe);
        arquivos.responder(pastaShared() + NotaSC);
        janela->btAbrirClick();
    }
    std::unique_ptr<TfrmImportarXML> janela;
};

} // namespace

TEST_F(ImportarXML, StartsIdleWithItsOptions)
{
    EXPECT_EQ(janela->windowTitle(), QStringLiteral("Corvantel - Entrada de produtos - Importar XML"));
    // The idle state: saving off, opening on, and the third button reads "Fechar". A pending note
    // turns all three around, and a successful save brings them back.
    EXPECT_FALSE(janela->btGravar->isEnabled());
    EXPECT_TRUE(janela->btAbrir->isEnabled());
    EXPECT_EQ(janela->btCancelar->text(), QStringLiteral("&Fechar [ESC]"));
    EXPECT_EQ(janela->ceMargem->text(), QStringLiteral("0,00%"));
    for (QCheckBox *c : {janela->chkMargem, janela->xbDesconto, janela->chk1})
        EXPECT_FALSE(c->isChecked()) << c->text().toStdString();
    EXPECT_TRUE(janela->rgArredondar[0]->isChecked());
    EXPECT_EQ(janela->rgArredondar[0]->text(), QStringLiteral("Não Arredondar"));
    // The order counts as well as the names, since a tab is also chosen by its index.
    QStringList abas;
    for (int i = 0; i < janela->paginas->count(); ++i)
        abas << janela->paginas->tabText(i);
    EXPECT_EQ(abas, (QStringList{"Preço de venda", "Arredondar", "Detalhes", "Informações da noata"}));
}

// Bad answers stop before the file is asked for; nothing changes.
TEST_F(ImportarXML, DestinationOutsideOneToFourIsRefused)
{
    // Covers an empty answer, one above the range, one that is not a number and one below the
    // range.
    for (const char *resposta : {"", "5", "x", "0"}) {
        Mensagens mensagens(pontoMostrarMensagem);
        mensagens.semprePadrao(mrCancelar);
        Textos textos(pontoPedirTexto);
        textos.responder(QString::fromLatin1(resposta));
        Arquivos arquivos(pontoSelecionarArquivoNFe);
        QTest::keyClick(janela.get(), Qt::Key_F2);
        EXPECT_EQ(linhas(mensagens), QStringList{QStringLiteral("Escolha uma opção válida||")}) << resposta;
        // The file script has no answer queued; it is there to record, and an empty record shows
        // that the file was not asked for.
        EXPECT_TRUE(arquivos.chamadas().empty());
        EXPECT_FALSE(janela->pendente());
    }
    Textos textos(pontoPedirTexto);
    textos.responder(QString());
    Mensagens mensagens(pontoMostrarMensagem);
    mensagens.semprePadrao(mrCancelar);
    janela->btAbrirClick();
    // This pass is about the question itself, whose four strings are read back from the script.
    EXPECT_EQ(std::get<0>(textos.ultima()), QStringLiteral("Informe a destinação da mercadoria"));
    EXPECT_EQ(std::get<1>(textos.ultima()),
              QStringLiteral("Destinação: 1 - Revenda, 2-Materia Prima, 3 - Uso e Consumo, 4 - Imobilizado"));
    EXPECT_EQ(std::get<2>(textos.ultima()), QStringLiteral("1"));
    EXPECT_EQ(std::get<3>(textos.ultima()), QStringLiteral("Corvantel - Pesquisa"));

    // The file dialog cancelled: nothing changes.
    Textos valido(pontoPedirTexto);
    // The earlier script for the same question is still alive; the newer one answers, which is why
    // this click gets as far as the file dialog.
    valido.responder(QStringLiteral("1"));
    Arquivos arquivos(pontoSelecionarArquivoNFe);
    // An empty optional stands for a cancelled file dialog.
    arquivos.responder(std::nullopt);
    janela->btAbrirClick();
    EXPECT_EQ(arquivos.chamadas().size(), 1u);
    EXPECT_FALSE(janela->pendente());
    EXPECT_FALSE(janela->btGravar->isEnabled());
}

TEST_F(ImportarXML, MarginTickedWithoutMarginIsAskedFor)
{
    // The margin box is left at its initial 0,00%, so the option is on with nothing to apply.
    janela->chkMargem->setChecked(true);
    // Neither the destination nor the file is scripted, since the missing margin alone must end
    // the click with its one message.
    Mensagens mensagens(pontoMostrarMensagem);
    mensagens.semprePadrao(mrCancelar);
    janela->btAbrirClick();
    EXPECT_EQ(linhas(mensagens), QStringList{QStringLiteral("Defina a margem de lucro a ser aplicada nos produtos||")});
    EXPECT_EQ(janela->ceMargem->palette().color(QPalette::Base), corDeWindows(13027327));
    // Leaving the box paints it again.
    janela->chk1->setFocus();
    // Sent by hand because Qt delivers focus events only to an active window, which a test run
    // cannot count on.
    QFocusEvent saida(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(janela->ceMargem, &saida);
    EXPECT_EQ(janela->ceMargem->palette().color(QPalette::Base), Cores::infoTip());
}

// A note opened, shown, then cancelled: nothing is written and other work on the same
// connection stays pending for its owner.
TEST_F(ImportarXML, OpenShowsTheNoteAndCancelKeepsOtherWork)
{
    // Stands in for another window with unsaved work on the same connection. It stays open while
    // the note is opened and cancelled, and commits at the end; a cancel that rolled back more
    // than its own work would lose the BEBIDAS row.
    fb::Transacao outraJanela(*db);
    outraJanela.executar(QStringLiteral("INSERT INTO TBGRUPO (COD, DESCRICAO) VALUES ('00000001', 'BEBIDAS')"));
    {
        Textos textos(pontoPedirTexto);
        textos.responder(QStringLiteral("2"));
        Arquivos arquivos(pontoSelecionarArquivoNFe);
        arquivos.responder(pastaShared() + NotaSC);
        QTest::keyClick(janela.get(), Qt::Key_F2);
        EXPECT_EQ(std::get<0>(arquivos.ultima()), QStringLiteral("Selecione a NFE"));
        EXPECT_EQ(std::get<1>(arquivos.ultima()), QStringLiteral("*-nfe.XML"));
    }
    EXPECT_TRUE(janela->pendente());
    EXPECT_TRUE(janela->btGravar->isEnabled());
    EXPECT_FALSE(janela->btAbrir->isEnabled());
    EXPECT_EQ(janela->btCancelar->text(), QStringLiteral("&Cancelar [ESC]"));
    // Number and series can be checked against the access key below, where model 55 is followed by
    // series 003 and number 000026663. The window shows the number with its nine digits and the
    // series without leading zeros.
    EXPECT_EQ(janela->edNumNota->text(), QStringLiteral("000026663"));
    EXPECT_EQ(janela->edEmissao->text(), QStringLiteral("22/07/2021"));
    EXPECT_EQ(janela->edSerie->text(), QStringLiteral("3"));
    EXPECT_EQ(janela->edChave->text(), QStringLiteral("42210775277525000178550030000266631762885493"));
    EXPECT_EQ(janela->edValorNF->text(), QStringLiteral("95.700,68"));
    // The entry date comes from the fixed clock, not from the note, which was issued on
    // 22/07/2021.
    EXPECT_EQ(janela->campoInformacao(QStringLiteral("Entrada:"))->text(), QStringLiteral("12/12/2026"));
    EXPECT_EQ(janela->campoInformacao(QStringLiteral("TOTAL produtos:"))->text(), QStringLiteral("84.471,40"));
    // The buttons count from 0 and the destinations from 1: answer 2 ticks button 1, and clicking
    // button 3 below stores 4.
    EXPECT_TRUE(janela->rgDestinacao[1]->isChecked());
    EXPECT_EQ(janela->importacao().notas().at(0).cabecalho.CFOP, QStringLiteral("2102"));
    EXPECT_EQ(janela->importacao().notas().at(0).cabecalho.DESTINACAO, 2);
    janela->rgDestinacao[3]->click(); // the group is bound to the header
    EXPECT_EQ(janela->importacao().notas().at(0).cabecalho.DESTINACAO, 4);
    // Pictures are taken only when the variable names a folder to put them in; the checks do not
    // depend on them.
    if (qEnvironmentVariableIsSet("CORVANTEL_CAPTURAS")) {
        janela->grab().save(qEnvironmentVariable("CORVANTEL_CAPTURAS") + QStringLiteral("/importarxml.png"));
        janela->paginas->setCurrentIndex(3);
        janela->grab().save(qEnvironmentVariable("CORVANTEL_CAPTURAS") + QStringLiteral("/importarxml-info.png"));
    }

    {
        // Closing another way is refused while the note is pending; "Não" keeps it open.
        Mensagens mensagens(pontoMostrarMensagem);
        // Two answers in order: the first closes the warning raised by close(), the second says no
        // to the question raised by Esc. Swapped, the question would get the wrong reply.
        mensagens.responder(mrCancelar).responder(mrNao);
        janela->close();
        EXPECT_TRUE(janela->isVisible());
        QTest::keyClick(janela.get(), Qt::Key_Escape);
        EXPECT_TRUE(janela->isVisible());
        EXPECT_EQ(linhas(mensagens), (QStringList{"ATENÇÃO|Grave ou cancela a entrada antes de fechar a janela|",
                                                  "Cancelar o cancelamento?||"}));
        EXPECT_EQ(std::get<3>(mensagens.chamadas()[1]), TipoMensagem::Pergunta);
    }
    {
        Mensagens mensagens(pontoMostrarMensagem);
        // With "Sim" the same button drops the note and closes the window in one step.
        mensagens.responder(mrSim);
        janela->btCancelarClick();
        EXPECT_FALSE(janela->isVisible());
        EXPECT_FALSE(janela->pendente());
    }
    // Commits after the cancel on purpose: the row is found below only if this transaction
    // outlived it.
    outraJanela.commit();
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM TBENTRADAS")), QStringLiteral("0"));
    // The supplier counts too, since a note brings its own and cancelling must not leave it
    // behind.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM TBFORN")), QStringLiteral("0"));
    EXPECT_EQ(valor(QStringLiteral("SELECT DESCRICAO FROM TBGRUPO")), QStringLiteral("BEBIDAS"));
}

TEST_F(ImportarXML, RefusalsOfTheFile)
{
    // Already imported: told, and another file may be opened.
    executar(QStringLiteral("INSERT INTO TBENTRADAS (COD, CHAVE_NFE) VALUES ('000001', "
                            "'42210775277525000178550030000266631762885493')"));
    {
        Textos textos(pontoPedirTexto);
        textos.responder(QStringLiteral("1"));
        Arquivos arquivos(pontoSelecionarArquivoNFe);
        // The row inserted above carries this note's access key and nothing else of it, so the key
        // alone is what marks the file as imported.
        arquivos.responder(pastaShared() + NotaSC);
        Mensagens mensagens(pontoMostrarMensagem);
        mensagens.semprePadrao(mrCancelar);
        janela->btAbrirClick();
        EXPECT_EQ(linhas(mensagens), QStringList{QStringLiteral("Essa NFe já foi importada para o sistema||")});
        EXPECT_TRUE(janela->btAbrir->isEnabled());
        EXPECT_TRUE(janela->importacao().notas().empty());
        // Nothing to save: F10 and "Gravar" do nothing, as with no file.
        EXPECT_FALSE(janela->btGravar->isEnabled());
        EXPECT_FALSE(janela->pendente());
        // The shortcut and the button are tried separately. The message count stays at 1, the
        // refusal already shown, so neither of them asked or reported anything.
        QTest::keyClick(janela.get(), Qt::Key_F10);
        janela->btGravarClick();
        EXPECT_EQ(mensagens.chamadas().size(), 1u);
        EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM TBENTRADAS")), QStringLiteral("1"));
    }
    {
        // An unreadable file: the plain box.
        Textos textos(pontoPedirTexto);
        textos.responder(QStringLiteral("1"));
        Arquivos arquivos(pontoSelecionarArquivoNFe);
        arquivos.responder(pastaShared() + QStringLiteral("/testdata/README.md"));
        // This refusal goes through a different box, with one text and a type, so it needs its own
        // script; the message script of the other blocks would not see it.
        RoteiroModal<int(QString, TipoMensagem)> atencao(pontoMostrarAtencao);
        atencao.semprePadrao(mrOk);
        janela->btAbrirClick();
        ASSERT_EQ(atencao.chamadas().size(), 1u);
        EXPECT_EQ(std::get<0>(atencao.ultima()), QStringLiteral("Arquivo NFe Inválido"));
        EXPECT_TRUE(janela->importacao().notas().empty());
        EXPECT_EQ(janela->edNumNota->text(), QString());
    }
    {
        // A bad TXT note: the reader's own message.
        janela->btAbrir->setEnabled(true);
        Textos textos(pontoPedirTexto);
        textos.responder(QStringLiteral("1"));
        Arquivos arquivos(pontoSelecionarArquivoNFe);
        arquivos.responder(pastaShared() + QStringLiteral("/testdata/nfe/txt/nfe_errado.txt"));
        Mensagens mensagens(pontoMostrarMensagem);
        mensagens.semprePadrao(mrCancelar);
        janela->btAbrirClick();
        ASSERT_EQ(mensagens.chamadas().size(), 1u);
        // Only the start of the text is compared; what follows it is left open.
        EXPECT_TRUE(std::get<0>(mensagens.ultima()).startsWith(QStringLiteral("Erro ao ler o ")));
        EXPECT_TRUE(janela->importacao().notas().empty());
    }
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM TBFORN")), QStringLiteral("0"));
}

// F10: checked, asked, saved whole. A failed check or posting writes nothing and leaves the
// rows staged with the user's edits; the next save goes through and F2 opens the next file.
TEST_F(ImportarXML, F10SavesWholeOrLeavesTheNoteStaged)
{
    abrirNotaSC();
    ASSERT_TRUE(janela->pendente());
    // Adds up five tables, so one "0" proves that all of them are empty, as counts cannot be
    // negative. RDB$DATABASE is Firebird's one-row system table, used here because a SELECT needs
    // a FROM.
    const auto contar = [this] {
        return valor(QStringLiteral("SELECT (SELECT COUNT(*) FROM TBENTRADAS) + (SELECT COUNT(*) FROM TBPRODUTOS) + "
                                    "(SELECT COUNT(*) FROM TBENTRADASDET) + (SELECT COUNT(*) FROM TBFORN) + "
                                    "(SELECT COUNT(*) FROM TBPRODUTO_IMPXML) FROM RDB$DATABASE"));
    };
    {
        // New items have no units yet: the note is refused before anything is asked.
        Mensagens mensagens(pontoMostrarMensagem);
        // "Sim" is ready for any further question, so a confirmation asked too early would be
        // accepted and show up as an extra line. The single line proves that the units are checked
        // first.
        mensagens.semprePadrao(mrSim);
        QTest::keyClick(janela.get(), Qt::Key_F10);
        EXPECT_EQ(linhas(mensagens),
                  QStringList{QStringLiteral("Alguns pordutos estão sem A UNIDADE DE ENTRADA||Use o atalho F9 para alterar as unidade")});
        EXPECT_TRUE(janela->pendente());
        EXPECT_EQ(contar(), QStringLiteral("0"));
    }
    // These are pointers to the staged rows themselves, so the changes count as the user's edits
    // and the next F10 reads them.
    for (estoque::ItemImportado *r : janela->linhas()) {
        r->PRECO_DE_VENDA = r->VALORUND + Decimal::deInteiro(20); // above the cost: nothing to ask
        // Both unit fields are filled for every row; with them the note passes the check that has
        // just refused it.
        r->UND_EST_VENDA = QStringLiteral("UNIDADE");
        r->UND_G = QStringLiteral("CAIXA");
    }
    {
        // "No": nothing happens.
        Mensagens mensagens(pontoMostrarMensagem);
        mensagens.responder(mrNao);
        QTest::keyClick(janela.get(), Qt::Key_F10);
        EXPECT_EQ(linhas(mensagens), QStringList{QStringLiteral("Confirma o lançamento desta nota?||")});
        EXPECT_EQ(std::get<3>(mensagens.ultima()), TipoMensagem::Pergunta);
        EXPECT_TRUE(janela->btGravar->isEnabled());
        EXPECT_EQ(contar(), QStringLiteral("0"));
    }
    // An edit made before the failing save, to see that it survives the failure and reaches the
    // product in the later one.
    janela->linhas()[1]->DESCRICAO = QStringLiteral("DESCRICAO EDITADA");
    executar(QStringLiteral("CREATE EXCEPTION EX_TESTE 'Estoque fechado pelo teste'"));
    // Fires on UPDATE, not on INSERT. The table was empty, so an update can only hit rows the same
    // save has just inserted: the failure comes midway, with work already done that has to be
    // undone.
    executar(QStringLiteral("CREATE TRIGGER TG_TESTE FOR TBENTRADASDET BEFORE UPDATE AS BEGIN EXCEPTION EX_TESTE; END"));
    {
        Mensagens mensagens(pontoMostrarMensagem);
        // "Sim" answers the confirmation and the default closes the error box, which makes the two
        // messages counted below.
        mensagens.responder(mrSim).semprePadrao(mrOk);
        janela->btGravarClick();
        ASSERT_EQ(mensagens.chamadas().size(), 2u);
        EXPECT_EQ(std::get<0>(mensagens.ultima()), QStringLiteral("Erro ao Lancar Produtos"));
        EXPECT_TRUE(std::get<2>(mensagens.ultima()).contains(QStringLiteral("Estoque fechado pelo teste")));
        EXPECT_TRUE(janela->pendente());
        EXPECT_TRUE(janela->btGravar->isEnabled());
        // The rows inserted before the trigger fired are gone again, in all five tables.
        EXPECT_EQ(contar(), QStringLiteral("0"));
        EXPECT_EQ(janela->linhas()[1]->DESCRICAO, QStringLiteral("DESCRICAO EDITADA"));
        // A code kept from the failed save would point to a product that was rolled back, so the
        // staged row must be without one again.
        EXPECT_TRUE(janela->linhas()[1]->CODPRODUTO.isEmpty());
    }
    // Removes the cause and nothing else: the same staged note is then saved without being opened
    // again.
    executar(QStringLiteral("DROP TRIGGER TG_TESTE"));
    {
        Mensagens mensagens(pontoMostrarMensagem);
        mensagens.responder(mrSim).semprePadrao(mrOk);
        QTest::keyClick(janela.get(), Qt::Key_F10);
        EXPECT_EQ(linhas(mensagens), (QStringList{"Confirma o lançamento desta nota?||", "Nota importada com sucesso||"}));
    }
    EXPECT_FALSE(janela->pendente());
    EXPECT_FALSE(janela->btGravar->isEnabled());
    EXPECT_TRUE(janela->btAbrir->isEnabled());
    EXPECT_EQ(janela->btCancelar->text(), QStringLiteral("&Fechar [ESC]"));
    // The rows stay in the window after the save and now carry their product codes, which is how
    // the next query finds the edited item.
    EXPECT_FALSE(janela->linhas()[1]->CODPRODUTO.isEmpty());
    EXPECT_EQ(valor(QStringLiteral("SELECT DESCRICAO FROM TBPRODUTOS WHERE COD = '%1'").arg(janela->linhas()[1]->CODPRODUTO)),
              QStringLiteral("DESCRICAO EDITADA"));
    // One posted line per staged row, so no item was left out or posted twice.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM TBENTRADASDET WHERE LANCADO = 'S'")),
              QString::number(janela->linhas().size()));
    capturarEstoque(*janela, QStringLiteral("importarxml-gravada"));
    {
        // F2 now opens the next file.
        Textos textos(pontoPedirTexto);
        // A null answer ends the click early; reaching the question once is enough to show that
        // opening works again.
        textos.responder(QString());
        Mensagens mensagens(pontoMostrarMensagem);
        mensagens.semprePadrao(mrOk);
        QTest::keyClick(janela.get(), Qt::Key_F2);
        EXPECT_EQ(textos.chamadas().size(), 1u);
    }
}

// F10 on a note with an item whose sale price lies below its new cost (a relation answered wrong
// in F9: 1 sale unit for an item of 6) asks first, naming the item and showing it; "Não" saves
// nothing, "Sim" saves the note as it stands.
TEST_F(ImportarXML, F10PerguntaAntesDeGravarPrecoAbaixoDoCusto)
{
    abrirNotaSC();
    ASSERT_GE(janela->linhas().size(), 2u);
    for (estoque::ItemImportado *r : janela->linhas()) {
        r->UND_EST_VENDA = QStringLiteral("UNIDADE");
        r->UND_G = QStringLiteral("CAIXA");
        // Twice the cost plus 1 lies above the cost even when that is zero: a cost of 10 gives 21.
        // So the one item changed below is the only one that can raise the question.
        r->PRECO_DE_VENDA = r->VALORUND * Decimal::deInteiro(2) + Decimal::deInteiro(1);
    }
    estoque::ItemImportado &abaixo = *janela->linhas()[1];
    // 42.93 / 6 = 7.155, rounded to 7.16: the price of one unit set against the cost of the whole
    // six.
    abaixo.VALORUND = *Decimal::deTexto(QStringLiteral("42.93"));
    abaixo.PRECO_DE_VENDA = *Decimal::deTexto(QStringLiteral("7.16"));
    // Starts on another row, so finding row 1 current later shows that the question itself moved
    // the window there.
    janela->irParaLinha(0);
    {
        Mensagens mensagens(pontoMostrarMensagem);
        // The first answer confirms the entry, the second refuses the low price, so the price
        // question comes after the confirmation.
        mensagens.responder(mrSim).responder(mrNao);
        QTest::keyClick(janela.get(), Qt::Key_F10);
        ASSERT_EQ(mensagens.chamadas().size(), 2u);
        EXPECT_EQ(linhas(mensagens).value(1),
                  QStringLiteral("O preço de venda de %1 (R$ 7,16) fica abaixo do novo custo (R$ 42,93).||"
                                 "Gravar a nota assim mesmo?")
                      .arg(abaixo.DESCRICAO.trimmed()));
        EXPECT_EQ(std::get<3>(mensagens.ultima()), TipoMensagem::Pergunta);
        // "Não" is the preset button, so saving below cost takes a deliberate choice.
        EXPECT_EQ(std::get<4>(mensagens.ultima()), BotaoPadrao::Nao);
        EXPECT_EQ(janela->linhaAtual(), 1);
        EXPECT_TRUE(janela->pendente());
        EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM TBENTRADAS")), QStringLiteral("0"));
    }
    {
        Mensagens mensagens(pontoMostrarMensagem);
        // A refusal is not remembered as an answer: the second F10 asks both questions again, and
        // the default closes the success message.
        mensagens.responder(mrSim).responder(mrSim).semprePadrao(mrOk);
        QTest::keyClick(janela.get(), Qt::Key_F10);
        EXPECT_EQ(std::get<0>(mensagens.ultima()), QStringLiteral("Nota importada com sucesso"));
        EXPECT_FALSE(janela->pendente());
        EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM TBENTRADAS")), QStringLiteral("1"));
    }
}

// A fresh shop's note with the margin option at 40 %: F9 makes item 1 (1 UN of 2.490,00) into 5
// units, the user types the price 400 over the 697,20 the margin gave, F10 is refused for the
// items still without units, F9 gives them theirs and item 1 its own again. The typed price stays,
// F10 names item 1 as below its cost of 498,00 before saving, and the stock and the product
// hold 5 units at 498,00.
TEST_F(ImportarXML, TypedPriceSurvivesTheUnitsDialogAndIsAskedAboutBeforeSaving)
{
    // Option and margin are set before the note is opened; ticked with a margin of zero, the click
    // would be refused.
    janela->chkMargem->setChecked(true);
    janela->ceMargem->setValue(40);
    {
        Textos textos(pontoPedirTexto);
        textos.responder(QStringLiteral("1"));
        Arquivos arquivos(pontoSelecionarArquivoNFe);
        arquivos.responder(pastaShared() + QStringLiteral("/testdata/nfe/xml/26180875335849000115550010000016871192213331-nfe.xml"));
        janela->btAbrirClick();
    }
    ASSERT_EQ(janela->linhas().size(), 3u);
    TfrmSelecionarUnidades dialogo;
    // F9 reaches the dialog through this global pointer, so the test puts its own dialog there and
    // clears the pointer at the end, before the local object goes away.
    frmSelecionarUnidades = &dialogo;
    Janelas janelas(pontoExibirModal);
    // Queues the reply, moves to the row and presses F9. The reply runs when the dialog would
    // open: it fills the fields as a user would, presses OK and returns the dialog's own result.
    // The reply has to be queued first, because the key press does not return until the dialog is
    // over.
    const auto f9 = [&](int linha, double quantidade) {
        janelas.responderCom([&dialogo, quantidade](const auto &) {
            dialogo.show();
            for (QComboBox *c : {dialogo.cbEntrada, dialogo.cbTributacao, dialogo.cbVenda})
                c->setCurrentText(QStringLiteral("UNIDADE"));
            dialogo.cbRelacao->setCurrentIndex(0);
            dialogo.edQnt->setValue(quantidade);
            dialogo.btOkClick();
            return dialogo.result();
        });
        janela->irParaLinha(linha);
        QTest::keyClick(janela.get(), Qt::Key_F9);
    };
    estoque::ItemImportado &primeiro = *janela->linhas()[0];
    f9(0, 5);
    // 2.490,00 / 5 = 498,00 is the new unit cost, and 498,00 x 1,40 = 697,20 the price with the 40
    // % margin.
    EXPECT_EQ(primeiro.VALORUND.texto(2), QStringLiteral("498.00"));
    EXPECT_EQ(primeiro.PRECO_DE_VENDA.texto(2), QStringLiteral("697.20"));
    // The price box edits the current row, so item 1 has to be selected first. selectAll makes the
    // typed text replace the old price instead of adding to it, and Return hands it to the row.
    janela->irParaLinha(0);
    janela->edPreco->setFocus();
    janela->edPreco->selectAll();
    QTest::keyClicks(janela->edPreco, QStringLiteral("400,00"));
    QTest::keyClick(janela->edPreco, Qt::Key_Return);
    EXPECT_EQ(primeiro.PRECO_DE_VENDA.texto(2), QStringLiteral("400.00"));
    {
        Mensagens mensagens(pontoMostrarMensagem);
        mensagens.responder(mrSim).semprePadrao(mrOk);
        QTest::keyClick(janela.get(), Qt::Key_F10);
        // Items 2 and 3 still have no units, so the refusal is the last message and the note stays
        // staged.
        EXPECT_EQ(std::get<0>(mensagens.ultima()), QStringLiteral("Alguns pordutos estão sem A UNIDADE DE ENTRADA"));
    }
    f9(1, 1);
    f9(2, 4);
    // Must start again from the note's 1 UN at 2.490,00. Dividing the values already divided would
    // give 25 units at 99,60, and applying the margin again would put 697,20 over the typed
    // 400,00.
    f9(0, 5);
    EXPECT_EQ(primeiro.PRECO_DE_VENDA.texto(2), QStringLiteral("400.00"));
    {
        Mensagens mensagens(pontoMostrarMensagem);
        mensagens.responder(mrSim).responder(mrSim).semprePadrao(mrOk);
        QTest::keyClick(janela.get(), Qt::Key_F10);
        // Confirmation, one price question and the success message: items 2 and 3 raise no
        // question of their own.
        ASSERT_EQ(mensagens.chamadas().size(), 3u);
        EXPECT_EQ(linhas(mensagens).value(1),
                  QStringLiteral("O preço de venda de %1 (R$ 400,00) fica abaixo do novo custo (R$ 498,00).||"
                                 "Gravar a nota assim mesmo?")
                      .arg(primeiro.DESCRICAO.trimmed()));
        EXPECT_EQ(std::get<0>(mensagens.ultima()), QStringLiteral("Nota importada com sucesso"));
    }
    frmSelecionarUnidades = nullptr;
    // Joins the four values into one text with three decimals. The cost is the divided 498, not
    // the note's 2.490, and the price is the typed 400, not the 697,20 from the margin.
    EXPECT_EQ(valor(QStringLiteral("SELECT ESTOQUE || '|' || ESTUSO || '|' || CUSTO || '|' || PRECO FROM TBPRODUTOS "
                                   "WHERE COD = '%1'")
                        .arg(primeiro.CODPRODUTO)),
              QStringLiteral("5.000|5.000|498.000|400.000"));
}
