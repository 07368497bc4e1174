/*
 * Exercises the base register window against a scratch table: first the state machine on its own,
 * then real windows whose keys, buttons, status bar and stored rows are checked, and the grid
 * helpers that reorder a query and shade its rows. The fixture creates the table, two rows and a
 * code counter, and the windows work through its connection; two tests read through a second
 * connection to prove that a save or a deletion was committed. A RoteiroModal set on the message
 * hook supplies the answers and records what was asked, so it has to exist before the click or key
 * that raises a question.
 */
#include "masterdata/untCadastroBase.h"
#include "platform/ModeloConsulta.h"
#include "shell/Controles.h"
#include "shell/GradeSombreada.h"
#include "shell/untRotinas.h"
#include "support/BancoTeste.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QToolButton>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QStatusBar>
#include <QTest>

namespace {

// A small register over a table of its own: NOME is edited and required, OBS is never edited.
class CadTeste : public TfrmCadastroBase {
public:
    explicit CadTeste(fb::Conexao &c)
        : TfrmCadastroBase(QStringLiteral("Corvantel - Teste"), tabelaTeste(), c)
    {
        definirTitulo(QStringLiteral("Cadastro de Teste"));
        // Passing pnCampos installs the layout on that panel, and addRow reparents the fields
        // under it, so Qt deletes them and the class needs no destructor.
        auto *form = new QFormLayout(pnCampos);
        edCod = ligarChave();
        // The limit of 30 matches the width of NOME in the table the fixture creates.
        edNome = ligarTexto(QStringLiteral("NOME"), 30);
        dica(edNome, QStringLiteral("Nome do registro"));
        form->addRow(QStringLiteral("Código"), edCod);
        form->addRow(QStringLiteral("Nome"), edNome);
        definirPrimeiroCampo(edNome);
    }
    // Static because the constructor calls it to build the base class argument, when no CadTeste
    // object exists yet. CadComLista starts from the same description.
    static TabelaCadastro tabelaTeste()
    {
        TabelaCadastro t;
        t.tabela = QStringLiteral("TBTESTE");
        t.chave = QStringLiteral("COD");
        // This is the TABELA value of the counter row the fixture inserts into TBCODIGOS2, not the
        // name of the table itself.
        t.contador = QStringLiteral("TESTE");
        // OBS is left out on purpose: an insert leaves it null and an update leaves it as stored,
        // and two tests below depend on that.
        t.colunas = {QStringLiteral("NOME")};
        // Name order puts ALFA, code 00000002, ahead of BETA, code 00000001, so ALFA is the row a
        // freshly opened window shows.
        t.ordem = QStringLiteral("NOME");
        return t;
    }
    // Returning a failure names the field and the message to show, and the save stops before the
    // confirmation question. Returning nullopt lets the save go on to ask.
    std::optional<FalhaCadastro> validar(const QVariantHash &l) const override
    {
        if (vazio(l.value(QStringLiteral("NOME"))))
            return FalhaCadastro{QStringLiteral("NOME"), QStringLiteral("Informe o nome"), {}};
        return std::nullopt;
    }
    QLineEdit *edCod;
    QLineEdit *edNome;
};

class CadastroBaseTeste : public BancoTeste {
protected:
    // The base SetUp has to run first, since the statements below need the database it prepares.
    void SetUp() override
    {
        BancoTeste::SetUp();
        executar(QStringLiteral("CREATE TABLE TBTESTE (COD VARCHAR(8) NOT NULL PRIMARY KEY, NOME VARCHAR(30), "
                                "OBS VARCHAR(20))"));
        // Codes and names run in opposite orders, so a test can tell name order from code order by
        // the first row alone.
        executar(QStringLiteral("INSERT INTO TBTESTE VALUES ('00000001', 'BETA', 'B')"));
        executar(QStringLiteral("INSERT INTO TBTESTE VALUES ('00000002', 'ALFA', 'A')"));
        // The counter holds the last code used, 2 for the two rows above, so the next new record
        // gets 00000003.
        executar(QStringLiteral("INSERT INTO TBCODIGOS2 (TABELA, COD) VALUES ('TESTE', 2)"));
    }
};

// Gives states as words so that a failed comparison prints a readable name. The empty return is
// reached only by a value outside the three states.
QString nomeEstado(EstadoCadastro e)
{
    switch (e) {
    case EstadoCadastro::Navegando: return QStringLiteral("Navegando");
    case EstadoCadastro::Inserindo: return QStringLiteral("Inserindo");
    case EstadoCadastro::Alterando: return QStringLiteral("Alterando");
    }
    return {};
}

} // namespace

TEST(MaquinaCadastro, BotoesSeguemOEstado)
{
    const BotoesCadastro nav = MaquinaCadastro::botoes(EstadoCadastro::Navegando);
    EXPECT_TRUE(nav.novo && nav.alterar && nav.excluir && nav.fechar && nav.navegador);
    EXPECT_FALSE(nav.gravar || nav.cancelar);
    for (EstadoCadastro e : {EstadoCadastro::Inserindo, EstadoCadastro::Alterando}) {
        const BotoesCadastro b = MaquinaCadastro::botoes(e);
        EXPECT_TRUE(b.gravar && b.cancelar) << nomeEstado(e).toStdString();
        EXPECT_FALSE(b.novo || b.alterar || b.excluir || b.fechar || b.navegador) << nomeEstado(e).toStdString();
    }
    MaquinaCadastro m;
    // A new machine starts out browsing, so the first request to insert is accepted.
    EXPECT_TRUE(m.novo());
    EXPECT_FALSE(m.novo()); // a second F2 does nothing
    EXPECT_FALSE(m.alterar());
    EXPECT_TRUE(m.cancelou());
    // The cancel just above already went back to browsing, where there is nothing to save, so this
    // is refused.
    EXPECT_FALSE(m.gravou());
}

// State x key -> state, pressing the keys on the focused field of a real window. Questions are
// answered "Sim", so F10 saves (with a name typed), and F7 or Esc abandon an edit.
TEST_F(CadastroBaseTeste, TeclasPorEstado)
{
    struct Caso {
        EstadoCadastro inicio;
        Qt::Key tecla;
        EstadoCadastro fim;
        bool fechada;
        const char *pergunta; // the question the key asked, if any
    };
    // The cases run in order on the same table, so saved changes carry over. Inserindo + F10 adds
    // a GAMA row, Alterando + F10 renames the row shown from ALFA to GAMA, and the closing F6 then
    // deletes BETA, by that time first in name order.
    const Caso casos[] = {
        {EstadoCadastro::Navegando, Qt::Key_F2, EstadoCadastro::Inserindo, false, nullptr},
        {EstadoCadastro::Navegando, Qt::Key_F5, EstadoCadastro::Alterando, false, nullptr},
        {EstadoCadastro::Navegando, Qt::Key_F7, EstadoCadastro::Navegando, false, nullptr},
        {EstadoCadastro::Navegando, Qt::Key_F10, EstadoCadastro::Navegando, false, nullptr},
        {EstadoCadastro::Navegando, Qt::Key_Escape, EstadoCadastro::Navegando, true, nullptr},
        {EstadoCadastro::Inserindo, Qt::Key_F2, EstadoCadastro::Inserindo, false, nullptr},
        {EstadoCadastro::Inserindo, Qt::Key_F5, EstadoCadastro::Inserindo, false, nullptr},
        {EstadoCadastro::Inserindo, Qt::Key_F6, EstadoCadastro::Inserindo, false, nullptr},
        {EstadoCadastro::Inserindo, Qt::Key_Escape, EstadoCadastro::Navegando, false, "Abandonar alterações?"},
        {EstadoCadastro::Inserindo, Qt::Key_F7, EstadoCadastro::Navegando, false, "Abandonar alterações?"},
        {EstadoCadastro::Inserindo, Qt::Key_F10, EstadoCadastro::Navegando, false, "Confirma as informações?"},
        {EstadoCadastro::Alterando, Qt::Key_F2, EstadoCadastro::Alterando, false, nullptr},
        {EstadoCadastro::Alterando, Qt::Key_F5, EstadoCadastro::Alterando, false, nullptr},
        {EstadoCadastro::Alterando, Qt::Key_F6, EstadoCadastro::Alterando, false, nullptr},
        {EstadoCadastro::Alterando, Qt::Key_Escape, EstadoCadastro::Navegando, false, "Abandonar alterações?"},
        {EstadoCadastro::Alterando, Qt::Key_F7, EstadoCadastro::Navegando, false, "Abandonar alterações?"},
        {EstadoCadastro::Alterando, Qt::Key_F10, EstadoCadastro::Navegando, false, "Confirma as informações?"},
        // Last: it deletes the row shown.
        {EstadoCadastro::Navegando, Qt::Key_F6, EstadoCadastro::Navegando, false, "Excluir registro?"},
    };
    for (const Caso &c : casos) {
        const std::string nome = nomeEstado(c.inicio).toStdString() + " + " + QTest::toString(c.tecla);
        CadTeste janela(*db);
        janela.show();
        // Nothing calls abrir() here: show() alone must have opened the register. The assert stops
        // the test, since no later check means anything on an unopened window.
        ASSERT_TRUE(janela.aberto()) << nome;
        RoteiroModal perguntas(pontoMostrarMensagem);
        perguntas.semprePadrao(mrSim);
        // The starting state is reached through the click handlers, so the only key pressed in a
        // case is the one being tested.
        if (c.inicio == EstadoCadastro::Inserindo)
            janela.btNovoClick();
        else if (c.inicio == EstadoCadastro::Alterando)
            janela.btAlterarClick();
        // setText works on a read-only field too, so this also runs while browsing, where the text
        // is never saved. When inserting, it supplies the name that validation demands before F10
        // can save.
        janela.edNome->setText(QStringLiteral("GAMA"));
        janela.edNome->setFocus();
        // The key goes to the edit field and not to the window, which shows that the shortcuts
        // still work while the user is typing.
        QTest::keyClick(janela.edNome, c.tecla);
        EXPECT_EQ(nomeEstado(janela.estado()), nomeEstado(c.fim)) << nome;
        EXPECT_EQ(janela.isVisible(), !c.fechada) << nome;
        // The expected buttons come from the state the window really reached, so this checks that
        // the widgets follow the machine even when the state check above has failed.
        const BotoesCadastro b = MaquinaCadastro::botoes(janela.estado());
        EXPECT_EQ(janela.btNovo->isEnabled(), b.novo) << nome;
        EXPECT_EQ(janela.btGravar->isEnabled(), b.gravar) << nome;
        EXPECT_EQ(janela.btFechar->isEnabled(), b.fechar) << nome;
        EXPECT_EQ(janela.btNavegador->isEnabled(), b.navegador) << nome;
        EXPECT_EQ(janela.edNome->isReadOnly(), janela.estado() == EstadoCadastro::Navegando) << nome;
        // The code stays read-only in every state, even when inserting, because it comes from the
        // counter.
        EXPECT_TRUE(janela.edCod->isReadOnly()) << nome;
        if (c.pergunta)
            EXPECT_EQ(std::get<0>(perguntas.ultima()), QString::fromUtf8(c.pergunta)) << nome;
        else
            EXPECT_TRUE(perguntas.chamadas().empty()) << nome;
    }
    // 2 rows at the start, plus 1 from Inserindo + F10, minus 1 from F6, gives 2. Alterando + F10
    // changes a row without altering the count.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM TBTESTE")), QStringLiteral("2")); // one added, one deleted
}

TEST_F(CadastroBaseTeste, NovoCanceladoGastaOCodigoEVoltaANavegar)
{
    CadTeste janela(*db);
    janela.abrir();
    EXPECT_EQ(janela.edNome->text(), QStringLiteral("ALFA")); // first in name order
    RoteiroModal perguntas(pontoMostrarMensagem);
    janela.btNovoClick();
    // The code is taken as soon as the insert starts, not when it is saved: 2 + 1, padded with
    // zeros to eight digits.
    EXPECT_EQ(janela.edCod->text(), QStringLiteral("00000003"));
    EXPECT_TRUE(janela.edNome->text().isEmpty());

    perguntas.responder(mrNao); // "Abandonar alterações?" answered Não: still editing
    janela.btCancelarClick();
    EXPECT_EQ(janela.estado(), EstadoCadastro::Inserindo);
    perguntas.responder(mrSim);
    janela.btCancelarClick();
    EXPECT_EQ(std::get<0>(perguntas.ultima()), QStringLiteral("Abandonar alterações?"));
    EXPECT_EQ(janela.estado(), EstadoCadastro::Navegando);
    EXPECT_EQ(janela.edNome->text(), QStringLiteral("ALFA"));
    EXPECT_TRUE(janela.btNovo->isEnabled());
    EXPECT_FALSE(janela.btGravar->isEnabled());
    // Cancelling does not hand the code back: the counter stays at 3 although no row uses it, so
    // gaps in the codes are normal.
    EXPECT_EQ(valor(QStringLiteral("SELECT COD FROM TBCODIGOS2 WHERE TABELA = 'TESTE'")), QStringLiteral("3"));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM TBTESTE")), QStringLiteral("2"));
}

// Closing a register while a row is being edited is refused, and its status bar says why;
// browsing, it closes.
TEST_F(CadastroBaseTeste, FecharEditandoDizPorQueNaBarra)
{
    CadTeste janela(*db);
    janela.abrir();
    janela.show();
    RoteiroModal perguntas(pontoMostrarMensagem);
    janela.btAlterarClick();
    // close() returns false when the window ignores the close event, and the window then stays
    // visible.
    EXPECT_FALSE(janela.close());
    EXPECT_TRUE(janela.isVisible());
    EXPECT_EQ(janela.Ebar->currentMessage(), QStringLiteral("Grave ou cancele a alteração antes de fechar"));
    EXPECT_EQ(janela.estado(), EstadoCadastro::Alterando);
    // The refusal appears only in the status bar; no question is raised, so no answer had to be
    // queued before close().
    EXPECT_TRUE(perguntas.chamadas().empty());
    perguntas.responder(mrSim);
    janela.btCancelarClick();
    EXPECT_TRUE(janela.close());
}

TEST_F(CadastroBaseTeste, CriticaEConfirmacaoAntesDeGravar)
{
    CadTeste janela(*db);
    janela.show();
    RoteiroModal perguntas(pontoMostrarMensagem);
    janela.btNovoClick();
    // The validation notice passes through the same hook as the questions, so it needs a queued
    // answer as well.
    perguntas.responder(mrCancelar);
    janela.btGravarClick();
    EXPECT_EQ(std::get<0>(perguntas.ultima()), QStringLiteral("Informe o nome"));
    // In the recorded call, item 0 is the text, item 2 the detail and item 3 the kind of message.
    EXPECT_EQ(std::get<3>(perguntas.ultima()), TipoMensagem::Informacao);
    EXPECT_EQ(janela.estado(), EstadoCadastro::Inserindo);

    janela.edNome->setText(QStringLiteral("  "));
    perguntas.responder(mrCancelar);
    janela.btGravarClick(); // blanks only count as empty
    // Two saves, two messages: each attempt stopped at the validation notice and the confirmation
    // was never asked.
    EXPECT_EQ(perguntas.chamadas().size(), 2u);

    janela.edNome->setText(QStringLiteral("GAMA"));
    perguntas.responder(mrNao);
    janela.btGravarClick();
    EXPECT_EQ(std::get<0>(perguntas.ultima()), QStringLiteral("Confirma as informações?"));
    EXPECT_EQ(std::get<3>(perguntas.ultima()), TipoMensagem::Pergunta);
    EXPECT_EQ(janela.estado(), EstadoCadastro::Inserindo);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM TBTESTE")), QStringLiteral("2"));
    // Answering Não writes nothing, so the bar must not report a save.
    EXPECT_TRUE(janela.Ebar->currentMessage().isEmpty());

    perguntas.responder(mrSim);
    janela.btGravarClick();
    EXPECT_EQ(janela.estado(), EstadoCadastro::Navegando);
    EXPECT_EQ(janela.Ebar->currentMessage(), QStringLiteral("Registro gravado"));
    // Committed at once: another workstation sees it.
    auto outra = novaConexao();
    fb::Transacao t(*outra, fb::OpcoesTransacao::leitura());
    // Code 00000003 was assigned by btNovoClick at the start and survived the three attempts that
    // did not save.
    fb::Comando c(t, QStringLiteral("SELECT NOME, OBS FROM TBTESTE WHERE COD = '00000003'"));
    ASSERT_TRUE(c.executarUmaLinha());
    EXPECT_EQ(c.campo(0).texto(), QStringLiteral("GAMA"));
    // OBS is null because the insert names only the columns of the table description, and the
    // fixture's table gives OBS no default.
    EXPECT_TRUE(c.campo(1).nulo());
}

// The register writes only what it edits: a column changed meanwhile by another workstation stays.
TEST_F(CadastroBaseTeste, GravacaoNaoDevolveColunasQueNaoEdita)
{
    CadTeste janela(*db);
    janela.abrir();
    RoteiroModal perguntas(pontoMostrarMensagem);
    perguntas.semprePadrao(mrSim);
    janela.btAlterarClick();
    // The change falls between the start of the edit and the save. Had the save written back the
    // whole row as loaded, OBS would return to 'A'.
    executar(QStringLiteral("UPDATE TBTESTE SET OBS = 'OUTRA ESTACAO' WHERE COD = '00000002'"));
    janela.edNome->setText(QStringLiteral("ALFA 2"));
    janela.btGravarClick();
    EXPECT_EQ(valor(QStringLiteral("SELECT NOME || '/' || OBS FROM TBTESTE WHERE COD = '00000002'")),
              QStringLiteral("ALFA 2/OUTRA ESTACAO"));
}

TEST_F(CadastroBaseTeste, FalhaAoGravarMostraERegistraEFicaEditando)
{
    CadTeste janela(*db);
    janela.abrir();
    RoteiroModal perguntas(pontoMostrarMensagem);
    perguntas.semprePadrao(mrSim);
    janela.btAlterarClick();
    // Another workstation removes the row meanwhile: nothing is written, the typed name stays.
    executar(QStringLiteral("DELETE FROM TBTESTE WHERE COD = '00000002'"));
    janela.edNome->setText(QStringLiteral("ALFA 2"));
    // Sim is the standing answer, so it serves both the confirmation and the failure message that
    // follows; ultima() is therefore the failure.
    janela.btGravarClick();
    EXPECT_EQ(std::get<0>(perguntas.ultima()), QStringLiteral("Não foi possível gravar o registro"));
    EXPECT_TRUE(std::get<2>(perguntas.ultima()).contains(QStringLiteral("excluído em outra estação")));
    // Staying in edit state keeps what the user typed on screen instead of reloading over it.
    EXPECT_EQ(janela.estado(), EstadoCadastro::Alterando);
    EXPECT_EQ(janela.edNome->text(), QStringLiteral("ALFA 2"));
    EXPECT_TRUE(janela.Ebar->currentMessage().isEmpty()); // nothing claims a save
}

TEST_F(CadastroBaseTeste, ExclusaoPerguntaEGravaNaHora)
{
    CadTeste janela(*db);
    janela.abrir();
    RoteiroModal perguntas(pontoMostrarMensagem);
    perguntas.responder(mrNao);
    janela.btexcluirClick();
    EXPECT_EQ(std::get<0>(perguntas.ultima()), QStringLiteral("Excluir registro?"));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM TBTESTE")), QStringLiteral("2"));
    perguntas.responder(mrSim);
    // This removes ALFA, the row on show, and the window moves on to BETA, the only one left.
    janela.btexcluirClick();
    auto outra = novaConexao();
    // The count is read through a second connection, which would still see 2 rows if the deletion
    // were not committed.
    fb::Transacao t(*outra, fb::OpcoesTransacao::leitura());
    fb::Comando c(t, QStringLiteral("SELECT COUNT(*) FROM TBTESTE"));
    ASSERT_TRUE(c.executarUmaLinha());
    EXPECT_EQ(c.campo(0).inteiro(), 1);
    EXPECT_EQ(janela.edNome->text(), QStringLiteral("BETA"));
}

TEST_F(CadastroBaseTeste, NavegadorECorDoFoco)
{
    CadTeste janela(*db);
    janela.show();
    QApplication::setActiveWindow(&janela);
    EXPECT_EQ(janela.totalLinhas(), 2);
    // click() has no effect on a disabled button, so this also relies on the navigator being
    // enabled while browsing.
    janela.btUltimo->click();
    EXPECT_EQ(janela.edNome->text(), QStringLiteral("BETA"));
    janela.btPrimeiro->click();
    EXPECT_EQ(janela.edNome->text(), QStringLiteral("ALFA"));

    // Entering and leaving a field twice leaves it in the info-tip colour.
    for (int i = 0; i < 2; ++i) {
        // Focus events are sent straight to the field, so the outcome does not depend on the
        // desktop granting focus to the window.
        QFocusEvent entra(QEvent::FocusIn);
        QApplication::sendEvent(janela.edNome, &entra);
        EXPECT_EQ(janela.edNome->palette().color(QPalette::Base), Cores::FocoRegistro);
        EXPECT_EQ(janela.lbDica->text(), QStringLiteral("Nome do registro"));
        QFocusEvent sai(QEvent::FocusOut);
        QApplication::sendEvent(janela.edNome, &sai);
        EXPECT_EQ(janela.edNome->palette().color(QPalette::Base), Cores::infoTip());
        EXPECT_TRUE(janela.lbDica->text().isEmpty());
    }
}

TEST(GradeSombreada, TrocarOrdem)
{
    // An existing order clause is replaced whatever its letter case, and one is appended if there
    // is none. In the second case the where clause and its :a parameter stay, the trailing newline
    // goes, and the descending flag adds DESC.
    struct Caso {
        const char *sql, *campo;
        bool desc;
        const char *esperado;
    } casos[] = {
        {"select * from T\norder by NOME", "COD", false, "select * from T\nORDER BY COD"},
        {"select * from T\nwhere A = :a\norder by NOME\n", "VALOR", true, "select * from T\nwhere A = :a\nORDER BY VALOR DESC"},
        {"select * from T", "COD", false, "select * from T\nORDER BY COD"},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(trocarOrdem(QString::fromUtf8(c.sql), QString::fromUtf8(c.campo), c.desc), QString::fromUtf8(c.esperado))
            << c.sql;
}

TEST_F(CadastroBaseTeste, OrdenacaoPorTituloAlternaESombreiaLinhasPares)
{
    // With a third row the first name tells the orders apart: ALFA when names ascend, CAPA when
    // they descend, BETA in code order.
    executar(QStringLiteral("INSERT INTO TBTESTE VALUES ('00000003', 'CAPA', 'C')"));
    QTableView grade;
    ModeloConsulta modelo;
    modelo.abrir(*db, QStringLiteral("select COD, NOME from TBTESTE\norder by COD"));
    grade.setModel(&modelo);
    sombrearLinhas(&grade, corDeWindows(12576705));
    EXPECT_TRUE(grade.alternatingRowColors());
    // 12576705 is 0xBFE7C1, and corDeWindows takes red from the lowest byte: red C1, green E7,
    // blue BF.
    EXPECT_EQ(grade.palette().color(QPalette::AlternateBase), QColor(0xC1, 0xE7, 0xBF));
    OrdenacaoPorTitulo ordem(&grade, &modelo);
    // Captures the model by reference, so each call reads the first row as it stands after the
    // latest reordering.
    const auto primeiro = [&] { return modelo.valor(0, QStringLiteral("NOME")).toString(); };

    ordem.clicar(1); // NOME ascending
    EXPECT_EQ(primeiro(), QStringLiteral("ALFA"));
    // The title of the sorted column turns blue while the others stay black.
    EXPECT_EQ(modelo.headerData(1, Qt::Horizontal, Qt::ForegroundRole).value<QColor>(), QColor(Qt::blue));
    EXPECT_EQ(modelo.headerData(0, Qt::Horizontal, Qt::ForegroundRole).value<QColor>(), QColor(Qt::black));
    ordem.clicar(1); // again: descending
    EXPECT_EQ(primeiro(), QStringLiteral("CAPA"));
    EXPECT_TRUE(modelo.sql().endsWith(QStringLiteral("ORDER BY NOME DESC")));
    ordem.clicar(0); // another column, ascending
    EXPECT_EQ(modelo.valor(0, QStringLiteral("COD")).toString(), QStringLiteral("00000001"));
    // NOME was last sorted descending, yet it comes back ascending: only a repeated click on the
    // same column flips the direction.
    ordem.clicar(1); // back: ascending again
    EXPECT_EQ(primeiro(), QStringLiteral("ALFA"));
}

// Drawn as the user sees it: of five rows only the 2nd and the 4th are shaded, and a selected even
// row shows the selection instead of the shade.
TEST_F(CadastroBaseTeste, CincoLinhasSombreiamASegundaEAQuarta)
{
    for (const char *v : {"('00000003', 'CAPA', 'C')", "('00000004', 'DELTA', 'D')", "('00000005', 'ECO', 'E')"})
        executar(QStringLiteral("INSERT INTO TBTESTE VALUES ") + QString::fromLatin1(v));
    QTableView grade;
    ModeloConsulta modelo;
    modelo.abrir(*db, QStringLiteral("select COD, NOME from TBTESTE\norder by COD"));
    grade.setModel(&modelo);
    grade.setSelectionBehavior(QAbstractItemView::SelectRows);
    const QColor sombra = corDeWindows(12576705);
    sombrearLinhas(&grade, sombra);
    // The viewport has to be large enough for five rows and part of the second column, because the
    // colours are read from pixels actually drawn.
    grade.resize(300, 250);
    grade.show();
    // Grabs the viewport so that the view's row and column positions can be used directly as image
    // coordinates. Sampling 3 pixels below the top of the row aims at the background above the
    // text.
    const auto corDaLinha = [&grade](int linha) {
        const QImage img = grade.viewport()->grab().toImage();
        return QColor(img.pixel(grade.columnViewportPosition(1) + 40, grade.rowViewportPosition(linha) + 3));
    };
    ASSERT_EQ(modelo.rowCount(), 5);
    // Rows count from 0 here, so the odd indexes 1 and 3 are the 2nd and 4th rows on screen.
    for (int linha = 0; linha < 5; ++linha)
        EXPECT_EQ(corDaLinha(linha), linha % 2 == 1 ? sombra : QColor(Qt::white)) << "linha " << linha + 1;
    // Index 3 is a shaded row, so the selection colour has to win over the shade; row 1 is then
    // checked to show that the other shaded row is untouched.
    grade.selectRow(3);
    EXPECT_NE(corDaLinha(3), sombra);
    EXPECT_EQ(corDaLinha(1), sombra);
}

namespace {

// The test register with OBS picked from a list.
class CadComLista : public TfrmCadastroBase {
public:
    explicit CadComLista(fb::Conexao &c) : TfrmCadastroBase(QStringLiteral("Corvantel - Teste"), tabela(), c)
    {
        auto *form = new QFormLayout(pnCampos);
        edNome = ligarTexto(QStringLiteral("NOME"), 30);
        // The choices take indexes 0 and 1, so index 1 in the test below stands for B.
        cbObs = ligarCombo(QStringLiteral("OBS"), {QStringLiteral("A"), QStringLiteral("B")});
        form->addRow(QStringLiteral("Nome"), edNome);
        form->addRow(QStringLiteral("Obs"), cbObs);
        definirPrimeiroCampo(edNome);
    }
    static TabelaCadastro tabela()
    {
        // Works on a copy of the description and adds OBS, so this register, unlike CadTeste, also
        // writes that column when it saves.
        TabelaCadastro t = CadTeste::tabelaTeste();
        t.colunas << QStringLiteral("OBS");
        return t;
    }
    QLineEdit *edNome;
    QComboBox *cbObs;
};

} // namespace

// A stored value that is none of the list's choices is not wiped by a save of another field.
TEST_F(CadastroBaseTeste, ListaGuardaValorForaDasEscolhas)
{
    // Done before the window opens, so Z is what it loads for the first row.
    executar(QStringLiteral("UPDATE TBTESTE SET OBS = 'Z' WHERE COD = '00000002'"));
    CadComLista janela(*db);
    janela.abrir();
    ASSERT_EQ(janela.edNome->text(), QStringLiteral("ALFA"));
    // An index of -1 means nothing is selected: Z is neither added to the list nor replaced by one
    // of its choices.
    EXPECT_EQ(janela.cbObs->currentIndex(), -1);
    RoteiroModal perguntas(pontoMostrarMensagem);
    perguntas.semprePadrao(mrSim);
    janela.btAlterarClick();
    janela.edNome->setText(QStringLiteral("ALFA 2"));
    janela.btGravarClick();
    // OBS is among the saved columns here, so writing the empty selection as it stands would lose
    // Z; the loaded value has to be kept while the user picks nothing.
    EXPECT_EQ(valor(QStringLiteral("SELECT NOME || '/' || OBS FROM TBTESTE WHERE COD = '00000002'")),
              QStringLiteral("ALFA 2/Z"));
    janela.btAlterarClick();
    // Once the user does pick a choice, it replaces the kept value.
    janela.cbObs->setCurrentIndex(1);
    janela.btGravarClick();
    EXPECT_EQ(valor(QStringLiteral("SELECT OBS FROM TBTESTE WHERE COD = '00000002'")), QStringLiteral("B"));
}
