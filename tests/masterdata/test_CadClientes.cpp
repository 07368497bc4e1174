/*
 * Drives the customer register window against a test database and checks what it shows, asks and
 * stores. The fixture fixes the clock, access level and default options and adds one customer; a
 * test then opens a window on that customer, moves it into inserting or editing through the button
 * handlers or real keys, and reads the row back by SQL. Modal dialogs are answered by RoteiroModal
 * scripts, which must be queued before the action that opens the dialog and which record the texts
 * asked. Several tests change the row behind the window's back, from the fixture or a second
 * connection, to show what a save may overwrite.
 */
#include "masterdata/regras/Clientes.h"
#include "masterdata/untCadClientes.h"
#include "platform/Ambiente.h"
#include "shell/regras/Usuarios.h"
#include "shell/untAppException.h"
#include "shell/untDados.h"
#include "shell/untPesCidades.h"
#include "shell/untPesCli.h"
#include "shell/untRelatorioBase.h"
#include "shell/untRotinas.h"
#include "support/BancoTeste.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace {

// The day that SetUp puts on the clock, in the ISO form SQL takes. The two must stay the same,
// because the statement test posts on this date and also closes the period on it.
const QString Hoje = QStringLiteral("2024-03-15");

// Shared ground for the tests here: customer 00004140 with known values, a counter at 4200 and a
// full set of defaults. The helpers fall back on that customer when no code is given.
class CadClientes : public BancoTeste {
protected:
    void SetUp() override
    {
        // The base goes first because the statements below need its database and its temporary
        // folder.
        BancoTeste::SetUp();
        Ambiente::definirAgora(QDateTime(QDate(2024, 3, 15), QTime(9, 0)));
        // Level 1 leaves income and limits open to editing; the access level test sets other
        // values itself.
        NivelAcesso = 1;
        // New customers take their city, state, postal code and municipality codes from this row,
        // so the values reappear in the expectations, for example 60000000 shown as 60.000-000.
        executar(QStringLiteral("UPDATE TBOPCOESGERAIS SET PADRAO_CIDADE = 'FORTALEZA', PADRAO_UF = 'CE', "
                                "PADRAO_CEP = '60000000', IBGEUF = '23', IBGECIDADE = '2304400', PATBIN = '%1'")
                     .arg(pasta.path()));
        // Income 2000 with limit 1500 and instalment 400 already agrees with the income rule (75%
        // and 20%). The CPF has correct check digits. Birth date and photo are left out, so they
        // start as null.
        executar(QStringLiteral("INSERT INTO TBCLIENTES (COD, NOME, ENDERECO, CPF, PESSOA, RENDA, LIMITE, PRESTACAOMAX, "
                                "VIP, SALDOCC, ULTMOV, DOCNEG, TIPO, SITUACAO) VALUES ('00004140', 'MARIA DA SILVA', "
                                "'RUA A, 1', '12345678909', 'FISICA', 2000, 1500, 400, 'S', 0, '2024-01-10', 7, "
                                "'CONTA CORRENTE', 'ATIVO')"));
        // The next code drawn is therefore 00004201, well clear of the seeded 00004140.
        executar(QStringLiteral("UPDATE TBCODIGOS2 SET COD = 4200 WHERE TABELA = 'CLIENTES'"));
    }
    void TearDown() override
    {
        // Puts back what SetUp changed outside the database, so the level and the fixed date do
        // not carry over into later tests; the base then closes down last.
        NivelAcesso = 0;
        Ambiente::definirAgora({});
        BancoTeste::TearDown();
    }

    // Opens a shown window on a customer, for cash box 001. The caller owns it, and as a local of
    // the test body it is destroyed before TearDown, while the database it was given by reference
    // still exists.
    std::unique_ptr<TfrmCadClientes> janela(const QString &cli = QStringLiteral("00004140"))
    {
        auto j = std::make_unique<TfrmCadClientes>(*db, QStringLiteral("001"));
        // Set before the customer is opened, because opening already looks for the photo and the
        // fallback picture in this folder.
        j->pastaDados = pasta.path();
        j->abrirCliente(cli);
        j->show();
        return j;
    }
    // Reads one value of a customer's row as text. The column may be a whole SQL expression: tests
    // join several with || to compare them in one go. A null operand makes the whole join null,
    // which comes back as <nulo>, so columns that may be null need their own COALESCE inside.
    QString coluna(const QString &col, const QString &cod = QStringLiteral("00004140"))
    {
        // The two-argument form of arg fills both places in one pass, so a percent sign inside the
        // column expression is not taken for a placeholder.
        return valor(QStringLiteral("SELECT COALESCE(%1, '<nulo>') FROM TBCLIENTES WHERE COD = '%2'").arg(col, cod));
    }
    static void capturar(QWidget &w, const QString &nome)
    {
        // Pictures are written just when the variable names a folder; otherwise the call does
        // nothing, and no expectation depends on it.
        if (const QString pastaCaptura = qEnvironmentVariable("CORVANTEL_CAPTURA_DIR"); !pastaCaptura.isEmpty())
            w.grab().save(pastaCaptura + QLatin1Char('/') + nome);
    }
};

} // namespace

// Covers opening with and without a code, plus the two states of the fallback picture.
TEST_F(CadClientes, AbreOClienteDoCodigoOuNenhum)
{
    auto j = janela();
    // The window holds the row of the chosen customer, not the whole table.
    EXPECT_EQ(j->totalLinhas(), 1);
    EXPECT_EQ(j->edNOME->text(), QStringLiteral("MARIA DA SILVA"));
    EXPECT_EQ(j->edRENDA->text(), QStringLiteral("R$ 2.000,00"));
    EXPECT_TRUE(j->ckVIP->isChecked());
    EXPECT_EQ(j->PageControl1->count(), 3);
    // The other pages repeat code and name.
    const auto espelhos = j->PageControl1->widget(2)->findChildren<QLineEdit *>();
    // Searched by content because the repeated fields are not reached through members here; it is
    // enough that some line edit on the third page carries the value.
    EXPECT_TRUE(std::any_of(espelhos.begin(), espelhos.end(), [](QLineEdit *e) { return e->text() == QStringLiteral("00004140"); }));
    EXPECT_TRUE(std::any_of(espelhos.begin(), espelhos.end(), [](QLineEdit *e) { return e->text() == QStringLiteral("RUA A, 1"); }));
    // No photo and no branco.bmp in the data folder.
    EXPECT_EQ(j->lbDica->text(), QStringLiteral("Cliente sem foto. Foto padrão ausente!"));
    EXPECT_TRUE(j->Image1->pixmap().isNull());
    // The fallback picture appears after the window has already looked for it, so the refresh
    // below is what makes the window search again and drop its warning.
    QImage branco(20, 20, QImage::Format_RGB32);
    branco.fill(Qt::white);
    ASSERT_TRUE(branco.save(pasta.filePath(QStringLiteral("branco.bmp"))));
    j->btAtualizarClick();
    EXPECT_TRUE(j->lbDica->text().isEmpty());
    EXPECT_FALSE(j->Image1->pixmap().isNull());
    j->PageControl1->setCurrentIndex(1);
    capturar(*j, QStringLiteral("cadclientes_adicionais.png"));

    // Built without abrirCliente: the code stays at eight zeros and no row is loaded, which is the
    // state a window has before a customer is picked.
    TfrmCadClientes vazia(*db, QStringLiteral("001"));
    vazia.show();
    EXPECT_EQ(vazia.cli(), QStringLiteral("00000000"));
    EXPECT_EQ(vazia.totalLinhas(), 0);
    EXPECT_TRUE(vazia.edNOME->text().isEmpty());
}

TEST_F(CadClientes, NovoSemCidadePadraoNaoCriaNada)
{
    // Two spaces rather than null: a code made of blanks must count as no default city.
    executar(QStringLiteral("UPDATE TBOPCOESGERAIS SET IBGECIDADE = '  '"));
    auto j = janela();
    RoteiroModal mensagens(pontoMostrarMensagem);
    mensagens.semprePadrao(mrCancelar);
    j->btNovoClick();
    ASSERT_EQ(mensagens.chamadas().size(), 1u);
    EXPECT_EQ(std::get<0>(mensagens.ultima()), QStringLiteral("Defina a CIDADE PADRAO nas configurações do sistema"));
    EXPECT_EQ(std::get<3>(mensagens.ultima()), TipoMensagem::Informacao);
    EXPECT_EQ(j->estado(), EstadoCadastro::Navegando);
    // The counter still stands at 4200, so a refused New uses up no customer code.
    EXPECT_EQ(valor(QStringLiteral("SELECT COD FROM TBCODIGOS2 WHERE TABELA = 'CLIENTES'")), QStringLiteral("4200"));
}

// Follows a new customer from the defaults through the income rule to the stored row.
TEST_F(CadClientes, NovoComOsPadroesEARendaQueDaOsLimites)
{
    auto j = janela();
    RoteiroModal mensagens(pontoMostrarMensagem);
    j->btNovoClick();
    ASSERT_EQ(j->estado(), EstadoCadastro::Inserindo);
    // Counter 4200 plus one, padded with zeros to eight digits.
    EXPECT_EQ(j->edCOD->text(), QStringLiteral("00004201"));
    EXPECT_EQ(j->edDATA_CAD->text(), QStringLiteral("15/03/2024"));
    EXPECT_EQ(j->cbPESSOA->currentText(), QStringLiteral("FISICA"));
    EXPECT_EQ(j->cbSITUACAO->currentText(), QStringLiteral("ATIVO"));
    EXPECT_EQ(j->edCIDADE->text(), QStringLiteral("FORTALEZA"));
    EXPECT_EQ(j->edUF->text(), QStringLiteral("CE"));
    EXPECT_EQ(j->edCEP->text(), QStringLiteral("60.000-000"));
    // The fixed defaults, not what the income rule gives for 1000.
    EXPECT_EQ(j->edRENDA->text(), QStringLiteral("R$ 1.000,00"));
    EXPECT_EQ(j->edLIMITE->text(), QStringLiteral("R$ 500,00"));
    EXPECT_EQ(j->edPRESTACAOMAX->text(), QStringLiteral("R$ 220,00"));
    EXPECT_EQ(j->edDIABASE->text(), QStringLiteral("10"));
    // The city comes from the municipality search, so it stays closed to typing even while
    // inserting. The photo button opens with the edit, and the search button closes.
    EXPECT_TRUE(j->edCIDADE->isReadOnly());
    EXPECT_TRUE(j->btFoto->isEnabled());
    EXPECT_FALSE(j->btPesquisar->isEnabled());
    capturar(*j, QStringLiteral("cadclientes_novo.png"));

    // The apostrophe would end a quoted SQL literal early; reading the name back after the save
    // shows that it is stored as typed.
    j->edNOME->setText(QStringLiteral("JOANA D'ARC 100%"));
    j->edRENDA->setText(QStringLiteral("1234,56"));
    // setText does not move the focus, so the exit handler is called by hand. Limit is 75% of
    // income and instalment 20%: 1234.56 gives 925.92 and 246.912, shown as 246,91.
    j->DBEdit42Exit();
    EXPECT_EQ(j->edLIMITE->text(), QStringLiteral("R$ 925,92"));
    EXPECT_EQ(j->edPRESTACAOMAX->text(), QStringLiteral("R$ 246,91"));
    j->edRENDA->setText(QStringLiteral("1000"));
    // The same 1000 that New proposed now gives 750 and 200 instead of 500 and 220: the rule runs
    // on leaving the field, not when the defaults are filled in.
    j->DBEdit42Exit();
    EXPECT_EQ(j->edLIMITE->text(), QStringLiteral("R$ 750,00"));
    EXPECT_EQ(j->edPRESTACAOMAX->text(), QStringLiteral("R$ 200,00"));

    mensagens.responder(mrSim); // "Confirma as informações?"
    j->btGravarClick();
    ASSERT_EQ(j->estado(), EstadoCadastro::Navegando);
    EXPECT_EQ(std::get<0>(mensagens.ultima()), QStringLiteral("Confirma as informações?"));
    // The window shows the new customer.
    EXPECT_EQ(j->cli(), QStringLiteral("00004201"));
    EXPECT_EQ(j->edNOME->text(), QStringLiteral("JOANA D'ARC 100%"));
    // Joined with ||, so a null in one of these columns would make the whole text null and fail
    // the comparison. Amounts come back with three decimals, and the municipality code is stored
    // although the checks above look just at the city name.
    EXPECT_EQ(valor(QStringLiteral("SELECT NOME || '|' || TIPO || '|' || SALDOCC || '|' || RENDA || '|' || LIMITE || '|' || "
                                   "PRESTACAOMAX || '|' || DATA_CAD || '|' || IBGECIDADE || '|' || CEP || '|' || DIABASE || '|' "
                                   "|| SITUACAO || '|' || VIP || '|' || ATACADO FROM TBCLIENTES WHERE COD = '00004201'")),
              QStringLiteral("JOANA D'ARC 100%|CREDIARIO|0.000|1000.000|750.000|200.000|2024-03-15|2304400|60000000|10|ATIVO|N|N"));
    // The phonetic form is compared with the same function applied to the full name, so it must be
    // built from the name as saved, not from the empty one New starts with.
    EXPECT_EQ(coluna(QStringLiteral("FONEMA"), QStringLiteral("00004201")), GerarFonemaTexto(QStringLiteral("JOANA D'ARC 100%")));
}

// Bad input must stop the save before its question, name the offending text and leave the edit
// open so that it can be corrected.
TEST_F(CadClientes, NomeObrigatorioEEntradaRuimNaoGrava)
{
    auto j = janela();
    RoteiroModal mensagens(pontoMostrarMensagem);
    mensagens.semprePadrao(mrCancelar);
    j->btAlterarClick();
    // One bad entry per case. The field pointers belong to the window above, so the table must not
    // outlive it.
    struct Caso {
        const char *nome;
        QLineEdit *campo;
        const char *texto;
        const char *mensagem;
    } casos[] = {
        {"nome vazio", j->edNOME, "  ", "Informe o nome do Cliente"},
        {"data impossível", j->edNASCIMENTO, "31/02/1990", "Data inválida: 31/02/1990"},
        {"renda em letras", j->edRENDA, "mil reais", "Valor inválido: mil reais"},
    };
    for (const Caso &c : casos) {
        // The old text is kept and put back after the attempt, so the next case fails for its own
        // field and not for one left over.
        const QString antes = c.campo->text();
        c.campo->setText(QString::fromUtf8(c.texto));
        // No exit handler runs here: the save itself has to parse the texts and refuse them.
        j->btGravarClick();
        EXPECT_EQ(std::get<0>(mensagens.ultima()), QString::fromUtf8(c.mensagem)) << c.nome;
        EXPECT_EQ(j->estado(), EstadoCadastro::Alterando) << c.nome;
        c.campo->setText(antes);
    }
    // The seed gave no birth date, so null shows that the impossible date did not reach the row.
    EXPECT_EQ(coluna(QStringLiteral("NASCIMENTO")), QStringLiteral("<nulo>"));
}

// The creation command registers the walk-in customer; the counter starts after it and the
// register neither deletes nor renames it.
TEST_F(CadClientes, ClienteAvulsoCriadoEProtegido)
{
    // With the counter at zero, the walk-in customer gets code 00000001 and the counter moves on
    // to 1.
    executar(QStringLiteral("UPDATE TBCODIGOS2 SET COD = 0 WHERE TABELA = 'CLIENTES'"));
    criarClienteAvulso(*db);
    criarClienteAvulso(*db); // run again: nothing changes
    // LIST joins the names of the rows found, so a second row with this code would show up as a
    // repeated name.
    EXPECT_EQ(valor(QStringLiteral("SELECT LIST(NOME) FROM TBCLIENTES WHERE COD = '00000001'")), QStringLiteral("CLIENTE AVULSO"));
    EXPECT_EQ(gerarCodigo(*db, QStringLiteral("clientes"), 8), QStringLiteral("00000002"));
    // The rule refuses on its own, whoever calls it; the window check below is a separate one that
    // comes earlier.
    EXPECT_THROW(excluirCliente(*db, QStringLiteral("00000001")), fb::Erro);

    auto j = janela(QStringLiteral("00000001"));
    RoteiroModal texto(pontoPedirTexto);
    RoteiroModal mensagens(pontoMostrarMensagem);
    mensagens.semprePadrao(mrCancelar);
    j->btexcluirClick();
    // The refusal comes before the code is asked for, so the text prompt must not have opened.
    EXPECT_EQ(texto.chamadas().size(), 0u);
    EXPECT_EQ(std::get<1>(mensagens.ultima()), QStringLiteral("O cliente avulso não pode ser excluído"));
    j->btAlterarClick();
    j->edNOME->setText(QStringLiteral("JOAO"));
    j->btGravarClick();
    // The answer set for message boxes is cancel, yet the last message is the refusal: the name
    // check stands before the confirmation of the save.
    EXPECT_EQ(std::get<0>(mensagens.ultima()), QStringLiteral("O nome do cliente avulso não pode ser alterado"));
    EXPECT_EQ(j->estado(), EstadoCadastro::Alterando);
    // Its other fields are still kept up.
    j->edNOME->setText(QStringLiteral("CLIENTE AVULSO"));
    j->edENDERECO->setText(QStringLiteral("BALCAO"));
    // From here the save is expected to reach its question, so the standing answer changes from
    // cancel to yes.
    mensagens.semprePadrao(mrSim);
    j->btGravarClick();
    EXPECT_EQ(j->estado(), EstadoCadastro::Navegando);
    EXPECT_EQ(coluna(QStringLiteral("NOME || '/' || ENDERECO"), QStringLiteral("00000001")), QStringLiteral("CLIENTE AVULSO/BALCAO"));
}

// A known CPF abandons a new customer at once; editing a customer it only checks the digits.
TEST_F(CadClientes, CpfConhecidoNovoEAlterando)
{
    // Someone else's row with this CPF, there to be found by the first case and ignored by the
    // fourth. It also makes the row count checked below 2.
    executar(QStringLiteral("INSERT INTO TBCLIENTES (COD, NOME, CPF) VALUES ('00000009', 'OUTRO', '52998224725')"));
    // A null message means that this kind of box must not open at all. The two kinds are scripted
    // apart because a known CPF is reported through one and wrong digits through the other.
    struct Caso {
        const char *nome;
        bool novo;
        const char *cpf;
        const char *mensagem;  // MostrarMensagem
        const char *atencao;   // MostrarAtencao
        EstadoCadastro depois;
    } casos[] = {
        {"novo com CPF conhecido", true, "52998224725", "Cliente já cadastrado", nullptr, EstadoCadastro::Navegando},
        {"novo com CPF livre e inválido", true, "12345678900", nullptr, "CPF Inválido", EstadoCadastro::Inserindo},
        {"novo com CPF livre e válido", true, "11144477735", nullptr, nullptr, EstadoCadastro::Inserindo},
        {"alterando para CPF de outro", false, "52998224725", nullptr, nullptr, EstadoCadastro::Alterando},
        {"alterando com CPF inválido", false, "12345678900", nullptr, "CPF Inválido", EstadoCadastro::Alterando},
    };
    for (const Caso &c : casos) {
        auto j = janela();
        j->PageControl1->setCurrentIndex(2);
        RoteiroModal mensagens(pontoMostrarMensagem);
        mensagens.semprePadrao(mrCancelar);
        RoteiroModal atencao(pontoMostrarAtencao);
        atencao.semprePadrao(mrOk);
        if (c.novo)
            j->btNovoClick();
        else
            j->btAlterarClick();
        // Chosen again after the button, so the check runs with the third page in front whatever
        // page New or Edit leaves shown.
        j->PageControl1->setCurrentIndex(2);
        j->edCPF->setText(QString::fromLatin1(c.cpf));
        // Called directly because setText triggers no focus change; another test reaches the same
        // check through the focus.
        j->DBEdit21Exit();
        EXPECT_EQ(j->estado(), c.depois) << c.nome;
        EXPECT_EQ(mensagens.chamadas().size(), c.mensagem ? 1u : 0u) << c.nome;
        if (c.mensagem) {
            EXPECT_EQ(std::get<0>(mensagens.ultima()), QString::fromUtf8(c.mensagem)) << c.nome;
        }
        EXPECT_EQ(atencao.chamadas().size(), c.atencao ? 1u : 0u) << c.nome;
        if (c.atencao) {
            EXPECT_EQ(std::get<0>(atencao.ultima()), QString::fromUtf8(c.atencao)) << c.nome;
        }
        if (c.depois == EstadoCadastro::Navegando) {
            // Abandoned without a question: the window is back on the customer shown before.
            EXPECT_EQ(j->edNOME->text(), QStringLiteral("MARIA DA SILVA")) << c.nome;
            EXPECT_TRUE(j->btNovo->isEnabled()) << c.nome;
            EXPECT_FALSE(j->btFoto->isEnabled()) << c.nome;
            // The seeded customer and the one added above: the abandoned insert has left no third
            // row.
            EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM TBCLIENTES")), QStringLiteral("2")) << c.nome;
        }
    }
}

// A new customer with a name already on file is allowed, but the user is first asked, with the
// other's address as a clue.
TEST_F(CadClientes, HomonimoPerguntaComOEndereco)
{
    auto j = janela();
    RoteiroModal mensagens(pontoMostrarMensagem);
    j->btNovoClick();
    j->edNOME->setText(QStringLiteral("MARIA DA SILVA"));
    // No means a different person, so the insert simply goes on.
    mensagens.responder(mrNao);
    j->DBEdit2Exit();
    ASSERT_EQ(mensagens.chamadas().size(), 1u);
    EXPECT_EQ(std::get<0>(mensagens.ultima()), QStringLiteral("Já exixte um cliente cadastrado com o mesno nome"));
    EXPECT_EQ(std::get<1>(mensagens.ultima()), QStringLiteral("Endereço: RUA A, 1"));
    EXPECT_EQ(std::get<2>(mensagens.ultima()), QStringLiteral("É o mesmo cliente?"));
    EXPECT_EQ(j->estado(), EstadoCadastro::Inserindo);

    // "Sim" presses Cancel, which still asks before abandoning.
    mensagens.responder(mrSim).responder(mrSim);
    j->DBEdit2Exit();
    EXPECT_EQ(std::get<0>(mensagens.ultima()), QStringLiteral("Abandonar alterações?"));
    EXPECT_EQ(j->estado(), EstadoCadastro::Navegando);

    // Only a new customer is checked.
    j->btAlterarClick();
    j->DBEdit2Exit();
    // One message from the first exit and two from the second make 3; the exit while editing adds
    // none.
    EXPECT_EQ(mensagens.chamadas().size(), 3u);
}

// Level 2 and above cannot change income, limit, largest instalment or VIP of an existing
// customer; a new customer is open to them.
TEST_F(CadClientes, NivelDoisTravaARendaSoNaAlteracao)
{
    // A higher number means fewer rights here. The lock depends on both the level and the kind of
    // edit, so the cases vary one of them at a time.
    struct Caso {
        const char *nome;
        int nivel;
        bool novo;
        bool travado;
    } casos[] = {
        {"nível 2 alterando", 2, false, true},
        {"nível 3 alterando", 3, false, true},
        {"nível 2 novo", 2, true, false},
        {"nível 1 alterando", 1, false, false},
    };
    for (const Caso &c : casos) {
        // Set before the window is created and before the edit begins, so both see the level of
        // this case.
        NivelAcesso = c.nivel;
        auto j = janela();
        RoteiroModal mensagens(pontoMostrarMensagem);
        mensagens.semprePadrao(mrSim);
        // The standing yes also answers the question that the cancel at the end of the unlocked
        // cases asks.
        c.novo ? j->btNovoClick() : j->btAlterarClick();
        for (QWidget *w : std::initializer_list<QWidget *>{j->edRENDA, j->edLIMITE, j->edPRESTACAOMAX, j->ckVIP})
            EXPECT_EQ(w->isEnabled(), !c.travado) << c.nome << " " << w->objectName().toStdString();
        EXPECT_TRUE(j->edNOME->isEnabled() && !j->edNOME->isReadOnly()) << c.nome;
        if (c.travado) {
            // The name changes so that there is something to save; the locked values must come
            // through that save as the seed set them.
            j->edNOME->setText(QStringLiteral("MARIA DA SILVA SOUZA"));
            j->btGravarClick();
            EXPECT_EQ(coluna(QStringLiteral("RENDA || '/' || LIMITE || '/' || VIP")), QStringLiteral("2000.000/1500.000/S"))
                << c.nome;
        } else {
            j->btCancelarClick();
        }
        // Browsing again: the four are enabled, read-only like every field.
        EXPECT_EQ(j->estado(), EstadoCadastro::Navegando) << c.nome;
        // Disabling belongs to the locked edit alone: once browsing, the field is enabled again
        // and merely read-only.
        EXPECT_TRUE(j->edRENDA->isEnabled() && j->edRENDA->isReadOnly()) << c.nome;
        // A QCheckBox has no read-only state, so the VIP box is disabled while browsing instead.
        EXPECT_FALSE(j->ckVIP->isEnabled()) << c.nome;
    }
}

// Deleting asks for the customer's code to be typed. A wrong or empty answer ends it quietly,
// while a right one can still be refused because of open instalments.
TEST_F(CadClientes, ExcluirPeloCodigoDigitado)
{
    // The order matters: the case that succeeds comes last, because it removes the customer the
    // others need.
    struct Caso {
        const char *nome;
        const char *resposta;
        bool comParcela;
        bool excluido;
    } casos[] = {
        {"outro código", "4141", false, false},
        {"resposta vazia", "", false, false},
        {"cliente devedor", "00004140", true, false},
        {"código sem os zeros", "4140", false, true},
    };
    for (const Caso &c : casos) {
        // Cleared in each round; otherwise the unpaid instalment of the debtor case would still
        // block the deletion in the last one.
        executar(QStringLiteral("DELETE FROM TBCREDIARIO"));
        if (c.comParcela)
            executar(QStringLiteral("INSERT INTO TBCREDIARIO (COD, CLIENTE, VALOR, PAGO) VALUES ('00000001', '00004140', 10, 'N')"));
        auto j = janela();
        RoteiroModal texto(pontoPedirTexto);
        texto.responder(QString::fromLatin1(c.resposta));
        RoteiroModal mensagens(pontoMostrarMensagem);
        mensagens.semprePadrao(mrCancelar);
        j->btexcluirClick();
        // The prompt opens once in every case, the debtor's included: the debt is reported after
        // the code has been typed.
        ASSERT_EQ(texto.chamadas().size(), 1u) << c.nome;
        EXPECT_EQ(std::get<0>(texto.ultima()), QStringLiteral("Excluir registro")) << c.nome;
        EXPECT_EQ(std::get<1>(texto.ultima()), QStringLiteral("Você vai excluir um cliente. Para confirmar, digite o código do cliente"))
            << c.nome;
        EXPECT_EQ(std::get<3>(texto.ultima()), QStringLiteral("Corvantel - Pesquisa")) << c.nome;
        EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM TBCLIENTES WHERE COD = '00004140'")),
                  c.excluido ? QStringLiteral("0") : QStringLiteral("1"))
            << c.nome;
        // Deleted: the window shows no customer.
        EXPECT_EQ(j->totalLinhas(), c.excluido ? 0 : 1) << c.nome;
        if (c.comParcela) {
            ASSERT_EQ(mensagens.chamadas().size(), 1u) << c.nome;
            EXPECT_EQ(std::get<0>(mensagens.ultima()), QStringLiteral("Atenção")) << c.nome;
            EXPECT_EQ(std::get<1>(mensagens.ultima()), QStringLiteral("Este cliente não pôde ser excluído")) << c.nome;
        } else {
            // A mistyped code gives no message, and neither does a successful deletion.
            EXPECT_TRUE(mensagens.chamadas().empty()) << c.nome;
        }
    }
}

// Another workstation posts to the current account while the customer is open: the save keeps
// the balance, the last movements and the negative listing the database holds.
TEST_F(CadClientes, GravarNaoDesfazSaldoMovidoEmOutraEstacao)
{
    // The window now holds the old figures: balance 0, last movement 2024-01-10 and document 7. A
    // save that wrote back each column it had read would restore them.
    auto j = janela();
    RoteiroModal mensagens(pontoMostrarMensagem);
    j->btAlterarClick();
    j->edNOME->setText(QStringLiteral("MARIA DA SILVA SANTOS"));
    // A second connection plays the other workstation. It has to commit before the save, or its
    // lock on the row would make the save fail, as the next test does on purpose.
    auto outra = novaConexao();
    {
        fb::Transacao t(*outra);
        t.executar(QStringLiteral("UPDATE TBCLIENTES SET SALDOCC = 150.5, ULTMOV = '2024-03-14', ULTMOVCRED = '2024-03-14', "
                                  "DOCNEG = 99, TOTAL = 10 WHERE COD = '00004140'"));
        t.commit();
    }
    mensagens.responder(mrSim);
    j->btGravarClick();
    ASSERT_EQ(j->estado(), EstadoCadastro::Navegando);
    // The name comes from the window and the rest from the other connection, TOTAL included; 150.5
    // reads back as 150.500.
    EXPECT_EQ(coluna(QStringLiteral("NOME || '|' || SALDOCC || '|' || ULTMOV || '|' || ULTMOVCRED || '|' || DOCNEG || '|' || TIPO "
                                    "|| '|' || TOTAL")),
              QStringLiteral("MARIA DA SILVA SANTOS|150.500|2024-03-14|2024-03-14|99|CONTA CORRENTE|10.000"));
}

// A save that fails (the row held by another workstation) shows the error and keeps the edit.
TEST_F(CadClientes, FalhaAoGravarMostraEContinuaEditando)
{
    auto j = janela();
    RoteiroModal mensagens(pontoMostrarMensagem);
    j->btAlterarClick();
    j->edNOME->setText(QStringLiteral("MARIA DAS DORES"));
    auto outra = novaConexao();
    // This transaction is left open, so its uncommitted update keeps the row locked and the save
    // cannot go through.
    auto presa = std::make_unique<fb::Transacao>(*outra);
    presa->executar(QStringLiteral("UPDATE TBCLIENTES SET SALDOCC = 1 WHERE COD = '00004140'"));
    // Two boxes are expected: the yes confirms the save, the cancel closes the error message that
    // follows.
    mensagens.responder(mrSim).responder(mrCancelar);
    TAppException log;
    log.ErrorLog = pasta.filePath(QStringLiteral("Cvterros.log"));
    // The handler receives the address of a local, so it is installed around the save and taken
    // off again before that local goes away.
    TAplicacao::instalarTratador(&log);
    j->btGravarClick();
    TAplicacao::instalarTratador(nullptr);
    QFile arquivoLog(log.ErrorLog);
    ASSERT_TRUE(arquivoLog.open(QIODevice::ReadOnly));
    // The error must go to the log as well as to the screen; its wording is left open because it
    // comes from the database.
    EXPECT_FALSE(arquivoLog.readAll().isEmpty());
    ASSERT_EQ(mensagens.chamadas().size(), 2u);
    EXPECT_EQ(std::get<0>(mensagens.ultima()), QStringLiteral("Não foi possível gravar o registro"));
    EXPECT_FALSE(std::get<2>(mensagens.ultima()).isEmpty());
    EXPECT_EQ(j->estado(), EstadoCadastro::Alterando);
    // The typed name is still there after the failure, so the user can try again without entering
    // it a second time.
    EXPECT_EQ(j->edNOME->text(), QStringLiteral("MARIA DAS DORES"));
    EXPECT_TRUE(j->btGravar->isEnabled());

    // Releases the row. The same window then saves without being reopened, and the balance of 1
    // set by the other connection survives beside the new name.
    presa->commit();
    mensagens.responder(mrSim);
    j->btGravarClick();
    EXPECT_EQ(j->estado(), EstadoCadastro::Navegando);
    EXPECT_EQ(coluna(QStringLiteral("NOME || '|' || SALDOCC")), QStringLiteral("MARIA DAS DORES|1.000"));
}

// An erased income is stored as null rather than zero, and the rule then leaves limit and
// instalment alone instead of bringing them down to nothing.
TEST_F(CadClientes, RendaApagadaMantemOsLimites)
{
    auto j = janela();
    RoteiroModal mensagens(pontoMostrarMensagem);
    j->btAlterarClick();
    j->edRENDA->clear();
    j->DBEdit42Exit();
    EXPECT_TRUE(mensagens.chamadas().empty());
    EXPECT_EQ(j->edLIMITE->text(), QStringLiteral("R$ 1.500,00"));
    mensagens.responder(mrSim);
    j->btGravarClick();
    // The -1 stands for null: without the inner COALESCE the missing income would turn the whole
    // joined text into null.
    EXPECT_EQ(coluna(QStringLiteral("COALESCE(RENDA, -1) || '/' || LIMITE || '/' || PRESTACAOMAX")),
              QStringLiteral("-1.000/1500.000/400.000"));
}

// Leaving the income field for real (focus moved in the window) runs the rule; a value read with
// more places than shown is written back unchanged.
TEST_F(CadClientes, SairDaRendaPeloFoco)
{
    // Three decimals, more than the field shows. The value read must be kept as such, because
    // saving the displayed text would lose the last place.
    executar(QStringLiteral("UPDATE TBCLIENTES SET DESCONTO = 2.125 WHERE COD = '00004140'"));
    auto j = janela();
    j->activateWindow();
    // Qt delivers focus changes just within an active window, so the test waits for that before
    // relying on them.
    ASSERT_TRUE(QTest::qWaitForWindowActive(j.get()));
    j->btAlterarClick();
    // The page comes to the front before setFocus, since a widget on a hidden page does not take
    // the focus at once.
    j->PageControl1->setCurrentIndex(2);
    j->edRENDA->setFocus();
    // With the old amount selected, the first key replaces it instead of adding digits to it.
    j->edRENDA->selectAll();
    QTest::keyClicks(j->edRENDA, QStringLiteral("3000"));
    QTest::keyClick(j->edRENDA, Qt::Key_Return); // Enter goes to the next field
    // Lets pending events run before the results are read. Income 3000 then gives 3000 x 0.75 =
    // 2250 and 3000 x 0.20 = 600.
    QApplication::processEvents();
    EXPECT_NE(QApplication::focusWidget(), j->edRENDA);
    EXPECT_EQ(j->edLIMITE->text(), QStringLiteral("R$ 2.250,00"));
    EXPECT_EQ(j->edPRESTACAOMAX->text(), QStringLiteral("R$ 600,00"));
    capturar(*j, QStringLiteral("cadclientes_crediario.png"));
    RoteiroModal mensagens(pontoMostrarMensagem);
    mensagens.responder(mrSim);
    // F10 saves, so the whole path from typing to the stored row runs without a direct call to a
    // handler.
    QTest::keyClick(j.get(), Qt::Key_F10);
    EXPECT_EQ(j->estado(), EstadoCadastro::Navegando);
    EXPECT_EQ(coluna(QStringLiteral("RENDA || '/' || LIMITE || '/' || PRESTACAOMAX || '/' || DESCONTO")),
              QStringLiteral("3000.000/2250.000/600.000/2.125"));
}

TEST_F(CadClientes, PessoaJuridicaTrocaOsCampos)
{
    auto j = janela();
    j->btAlterarClick();
    // Changing the kind of person relabels the fields and swaps the personal documents for the
    // company ones at once, with no save needed.
    j->cbPESSOA->setCurrentText(QStringLiteral("JURIDICA"));
    EXPECT_EQ(j->lbRG->text(), QStringLiteral("CNPJ"));
    EXPECT_EQ(j->lbDataRG->text(), QStringLiteral("IE"));
    EXPECT_EQ(j->lbNome->text(), QStringLiteral("Razão social"));
    EXPECT_EQ(j->lbApelido->text(), QStringLiteral("Nome fantasia"));
    EXPECT_EQ(j->lbNascimento->text(), QStringLiteral("Data de abertura"));
    for (QWidget *w : std::initializer_list<QWidget *>{j->edRG, j->edDATA_RG, j->edORGAO_RG, j->edCPF, j->lbOrgaoRG, j->lbCPF})
        EXPECT_TRUE(w->isHidden()) << w->objectName().toStdString();
    EXPECT_FALSE(j->edCNPJ->isHidden());
    EXPECT_FALSE(j->edIE->isHidden());
    EXPECT_FALSE(j->edMAE->isEnabled());
    capturar(*j, QStringLiteral("cadclientes_juridica.png"));
    // Going back must undo the whole swap, including the mother's name, which was disabled rather
    // than hidden.
    j->cbPESSOA->setCurrentText(QStringLiteral("FISICA"));
    EXPECT_EQ(j->lbRG->text(), QStringLiteral("RG"));
    EXPECT_FALSE(j->edCPF->isHidden());
    EXPECT_TRUE(j->edCNPJ->isHidden());
    EXPECT_TRUE(j->edMAE->isEnabled());
}

TEST_F(CadClientes, PesquisaAtualizaECidade)
{
    executar(QStringLiteral("INSERT INTO TBCLIENTES (COD, NOME) VALUES ('00000009', 'JOSE')"));
    auto j = janela();
    RoteiroModal pesquisa(pontoPesquisarCliente);
    // Two answers for two searches: a picked row, of which the code is what matters, and then
    // nullopt for a search that was closed without a choice.
    pesquisa.responder(QVariantHash{{QStringLiteral("COD"), QStringLiteral("00000009")}}).responder(std::nullopt);
    QTest::keyClick(j.get(), Qt::Key_F3);
    EXPECT_EQ(j->edNOME->text(), QStringLiteral("JOSE"));
    QTest::keyClick(j.get(), Qt::Key_F3); // cancelled: stays
    EXPECT_EQ(j->edNOME->text(), QStringLiteral("JOSE"));

    // F5 refreshes what another workstation wrote, and starts no edit.
    executar(QStringLiteral("UPDATE TBCLIENTES SET NOME = 'JOSE FILHO' WHERE COD = '00000009'"));
    QTest::keyClick(j.get(), Qt::Key_F5);
    EXPECT_EQ(j->estado(), EstadoCadastro::Navegando);
    EXPECT_EQ(j->edNOME->text(), QStringLiteral("JOSE FILHO"));

    // In editing the search does nothing; the municipality pick fills the four columns.
    RoteiroModal mensagens(pontoMostrarMensagem);
    j->btAlterarClick();
    QTest::keyClick(j.get(), Qt::Key_F3);
    // Still the two calls made while browsing: F3 during the edit opened no search, which would
    // have replaced the customer being edited.
    EXPECT_EQ(pesquisa.chamadas().size(), 2u);
    RoteiroModal cidade(pontoPesquisarCidade);
    // The name arrives in mixed case with accents and must end up in capitals without them, like
    // the other names in the register.
    cidade.responder(QVariantHash{{QStringLiteral("MUNICIPIO"), QStringLiteral("São João do Piauí")},
                                  {QStringLiteral("UF"), QStringLiteral("PI")},
                                  {QStringLiteral("COD_MUN_IBGE"), QStringLiteral("2210409")},
                                  {QStringLiteral("COD_UF_IBGE"), QStringLiteral("22")}});
    j->btCidade->click();
    EXPECT_EQ(j->edCIDADE->text(), QStringLiteral("SAO JOAO DO PIAUI"));
    mensagens.responder(mrSim);
    j->btGravarClick();
    // The two municipality codes have to follow the city. If they kept their old values, the row
    // would hold one town's name with another town's code.
    EXPECT_EQ(coluna(QStringLiteral("CIDADE || '/' || UF || '/' || IBGEUF || '/' || IBGECIDADE"), QStringLiteral("00000009")),
              QStringLiteral("SAO JOAO DO PIAUI/PI/22/2210409"));
}

// The photo is stored as the path of a file, and a file is accepted by whether it can be read as
// an image, not by its extension.
TEST_F(CadClientes, FotoEscolhidaCanceladaOuInvalida)
{
    const QString imagem = pasta.filePath(QStringLiteral("F00004140.bmp"));
    QImage img(30, 40, QImage::Format_RGB32);
    img.fill(Qt::blue);
    ASSERT_TRUE(img.save(imagem));
    const QString texto = pasta.filePath(QStringLiteral("nao.jpg"));
    QFile arq(texto);
    ASSERT_TRUE(arq.open(QIODevice::WriteOnly));
    // Plain text under a .jpg name: it looks right in the dialog but cannot be loaded.
    arq.write("texto");
    arq.close();

    auto j = janela();
    EXPECT_FALSE(j->btFoto->isEnabled());
    RoteiroModal mensagens(pontoMostrarMensagem);
    RoteiroModal foto(pontoAbrirFoto);
    j->btAlterarClick();
    // nullopt is a dialog closed without a choice; the edit goes on and nothing is reported.
    foto.responder(std::nullopt);
    j->btFotoClick();
    // The dialog is offered the letter F followed by the customer's code, without an extension,
    // and starts in the data folder.
    EXPECT_EQ(std::get<0>(foto.ultima()), pasta.filePath(QStringLiteral("F00004140")));
    EXPECT_EQ(std::get<1>(foto.ultima()), pasta.path());
    foto.responder(texto);
    mensagens.responder(mrCancelar);
    j->btFotoClick();
    EXPECT_EQ(std::get<0>(mensagens.ultima()), QStringLiteral("O Arvivo não é uma imagem válida."));
    // Looked up in the window's record, not in the database: the rejected file must not wait there
    // for the next save.
    EXPECT_TRUE(j->valor(QStringLiteral("FOTO")).isNull());
    foto.responder(imagem);
    j->btFotoClick();
    EXPECT_FALSE(j->Image1->pixmap().isNull());
    EXPECT_TRUE(j->lbDica->text().isEmpty());
    mensagens.responder(mrSim);
    j->btGravarClick();
    // The column holds the full path, so the picture itself stays outside the database.
    EXPECT_EQ(coluna(QStringLiteral("FOTO")), imagem);
    capturar(*j, QStringLiteral("cadclientes.png"));
}

TEST_F(CadClientes, FichaDoClienteNaTela)
{
    // The MATCHING clause updates the row of cash box 001 if there is one and inserts it
    // otherwise, so the store name is there either way.
    executar(QStringLiteral("UPDATE OR INSERT INTO TBOPCOES (CAIXA, LOJA) VALUES ('001', 'LOJA TESTE') MATCHING (CAIXA)"));
    auto j = janela();
    RoteiroModal previa(pontoVisualizarRelatorio);
    previa.responder(0);
    j->btImprimir->click();
    // One preview opened is what is checked; the contents of the sheet are not looked at here.
    ASSERT_EQ(previa.chamadas().size(), 1u);
}

// The checks of a new customer run when the focus really leaves the name and the CPF.
TEST_F(CadClientes, SaidasPeloFocoNoNovoCliente)
{
    auto j = janela();
    j->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(j.get()));
    RoteiroModal mensagens(pontoMostrarMensagem);
    RoteiroModal atencao(pontoMostrarAtencao);
    j->btNovoClick();
    // Handles pending events so that the focus has settled on the registration date before it is
    // read.
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), j->edDATA_CAD);

    j->edNOME->setFocus();
    // Typed in lower case on purpose: the field turns it into capitals, and the namesake check on
    // leaving must still find the seeded customer.
    QTest::keyClicks(j->edNOME, QStringLiteral("maria da silva"));
    EXPECT_EQ(j->edNOME->text(), QStringLiteral("MARIA DA SILVA")); // typed in upper case
    // Queued before Enter, because the question opens as soon as the focus leaves the name.
    mensagens.responder(mrNao);
    QTest::keyClick(j->edNOME, Qt::Key_Return);
    QApplication::processEvents();
    ASSERT_EQ(mensagens.chamadas().size(), 1u);
    EXPECT_EQ(std::get<1>(mensagens.ultima()), QStringLiteral("Endereço: RUA A, 1"));

    j->edCPF->setFocus();
    // Keys go in at the cursor, so it is moved to the start for the eleven digits to fill the
    // field from its first place.
    j->edCPF->home(false);
    QTest::keyClicks(j->edCPF, QStringLiteral("12345678900"));
    // The warning is answered with OK, after which the focus must return to the CPF with the
    // insert still open.
    atencao.responder(mrOk);
    QTest::keyClick(j->edCPF, Qt::Key_Return);
    QApplication::processEvents();
    // Enter left the field although the next ones in the chain (CNPJ, IE) are hidden.
    ASSERT_EQ(atencao.chamadas().size(), 1u);
    EXPECT_EQ(std::get<0>(atencao.ultima()), QStringLiteral("CPF Inválido"));
    EXPECT_EQ(QApplication::focusWidget(), j->edCPF); // back to the field
    EXPECT_EQ(j->estado(), EstadoCadastro::Inserindo);
}

// Values the lists lack, written by the tills or an import, survive a save of other fields.
TEST_F(CadClientes, ValorForaDaListaFicaComoEsta)
{
    // The first two texts are values that the lists do not offer, and the status is null. A combo
    // box that cannot show a value must not blank it, nor fill in a null, when the row is saved.
    executar(QStringLiteral("UPDATE TBCLIENTES SET TIPO_IMOVEL = 'CEDIDA', FONE2TIPO = 'CELULAR', SITUACAO = NULL, "
                            "TEMPORESIDENCIA = 2.55 WHERE COD = '00004140'"));
    auto j = janela();
    RoteiroModal mensagens(pontoMostrarMensagem);
    j->btAlterarClick();
    j->edAPELIDO->setText(QStringLiteral("MARIAZINHA"));
    mensagens.responder(mrSim);
    j->btGravarClick();
    // The dash marks a status that is still null; 2.55 reads back as 2.550, with its second
    // decimal intact.
    EXPECT_EQ(coluna(QStringLiteral("APELIDO || '|' || TIPO_IMOVEL || '|' || FONE2TIPO || '|' || COALESCE(SITUACAO, '-') || '|' "
                                    "|| TEMPORESIDENCIA")),
              QStringLiteral("MARIAZINHA|CEDIDA|CELULAR|-|2.550"));
    // A choice made replaces it.
    j->btAlterarClick();
    j->cbTIPO_IMOVEL->setCurrentText(QStringLiteral("ALUGADA"));
    mensagens.responder(mrSim);
    j->btGravarClick();
    EXPECT_EQ(coluna(QStringLiteral("TIPO_IMOVEL")), QStringLiteral("ALUGADA"));
}

// The register driven by its keys on the real window: F2 New (the register's defaults, the
// focus on the registration date), Esc refused while editing, F7 Cancel after its question, F6
// Delete through the typed code, F5 Refresh while browsing, Esc closing.
TEST_F(CadClientes, TeclasDoCadastro)
{
    // No handler is called directly in this test; whatever happens comes from a key sent to the
    // window.
    auto j = janela();
    j->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(j.get()));
    RoteiroModal mensagens(pontoMostrarMensagem);
    // A question that no queued answer covers is refused, so an unexpected one cannot let a step
    // go through.
    mensagens.semprePadrao(mrNao);

    QTest::keyClick(j.get(), Qt::Key_F2);
    ASSERT_EQ(j->estado(), EstadoCadastro::Inserindo);
    EXPECT_EQ(j->edCOD->text(), QStringLiteral("00004201"));
    EXPECT_EQ(j->edRENDA->text(), QStringLiteral("R$ 1.000,00"));
    EXPECT_EQ(j->edLIMITE->text(), QStringLiteral("R$ 500,00"));
    EXPECT_EQ(j->edPRESTACAOMAX->text(), QStringLiteral("R$ 220,00"));
    EXPECT_EQ(QApplication::focusWidget(), j->edDATA_CAD);
    EXPECT_EQ(j->PageControl1->currentIndex(), 0);

    // The same key closes the window at the end of this test; the difference is the state,
    // inserting here and browsing there.
    QTest::keyClick(j.get(), Qt::Key_Escape);
    EXPECT_TRUE(j->isVisible()) << "no closing while editing";
    EXPECT_EQ(j->estado(), EstadoCadastro::Inserindo);
    QTest::keyClick(j.get(), Qt::Key_F5); // refresh is for browsing only
    EXPECT_EQ(j->estado(), EstadoCadastro::Inserindo);

    mensagens.responder(mrNao); // "Abandonar alterações?": no
    QTest::keyClick(j.get(), Qt::Key_F7);
    EXPECT_EQ(j->estado(), EstadoCadastro::Inserindo);
    EXPECT_EQ(std::get<0>(mensagens.ultima()), QStringLiteral("Abandonar alterações?"));
    mensagens.responder(mrSim);
    QTest::keyClick(j.get(), Qt::Key_F7);
    EXPECT_EQ(j->estado(), EstadoCadastro::Navegando);
    // Cancelling goes back to the customer shown before New, and the count of 1 confirms that
    // nothing was inserted.
    EXPECT_EQ(j->edCOD->text(), QStringLiteral("00004140"));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM TBCLIENTES")), QStringLiteral("1"));

    RoteiroModal texto(pontoPedirTexto);
    // A wrong code, so the key is shown to reach the prompt while the customer stays for the steps
    // below.
    texto.responder(QStringLiteral("4141"));
    QTest::keyClick(j.get(), Qt::Key_F6);
    ASSERT_EQ(texto.chamadas().size(), 1u);
    EXPECT_EQ(std::get<0>(texto.ultima()), QStringLiteral("Excluir registro"));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM TBCLIENTES")), QStringLiteral("1"));

    executar(QStringLiteral("UPDATE TBCLIENTES SET NOME = 'MARIA DA SILVA SANTOS' WHERE COD = '00004140'"));
    QTest::keyClick(j.get(), Qt::Key_F5);
    EXPECT_EQ(j->edNOME->text(), QStringLiteral("MARIA DA SILVA SANTOS"));

    QTest::keyClick(j.get(), Qt::Key_Escape);
    EXPECT_FALSE(j->isVisible());
}

// The code and name repeated on the second and third pages show their hints in the status bar
// while focused; the other fields show none.
TEST_F(CadClientes, DicasDoCabecalhoRepetido)
{
    executar(QStringLiteral("UPDATE TBCLIENTES SET FOTO = NULL"));
    // The hint label also carries the missing photo warning. With the fallback picture in place
    // before the window opens, the label starts empty and whatever it shows comes from the focus.
    QImage(4, 4, QImage::Format_RGB32).save(pasta.filePath(QStringLiteral("branco.bmp")));
    auto j = janela();
    j->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(j.get()));
    for (int pagina : {1, 2}) {
        j->PageControl1->setCurrentIndex(pagina);
        QWidget *aba = j->PageControl1->widget(pagina);
        QStringList dicas;
        for (QLineEdit *e : aba->findChildren<QLineEdit *>()) {
            // A status tip is what marks the repeated code and name; fields without one are passed
            // over.
            if (e->statusTip().isEmpty())
                continue;
            e->setFocus(Qt::MouseFocusReason);
            QApplication::processEvents();
            dicas << j->lbDica->text();
        }
        // Sorted because the order in which the fields are found is of no interest; what counts is
        // that each page gives exactly these two hints.
        dicas.sort();
        EXPECT_EQ(dicas, (QStringList{QStringLiteral("Código do cliente"), QStringLiteral("Nome do cliente")})) << pagina;
    }
    j->PageControl1->setCurrentIndex(1);
    // This field has no hint, so the label must be emptied rather than keep the one from the last
    // field visited.
    j->edEMPRESA->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    EXPECT_TRUE(j->lbDica->text().isEmpty());
}

// The third page's address and district are typed there as on the first page (read-only while
// browsing); its city, like every city field, is never typed.
TEST_F(CadClientes, EnderecoNaTerceiraPagina)
{
    auto j = janela();
    // Found by object name. Each is a second view of a column that the first page also edits, so
    // the two must follow each other in both directions.
    auto *endereco = j->findChild<QLineEdit *>(QStringLiteral("edENDERECO3"));
    auto *bairro = j->findChild<QLineEdit *>(QStringLiteral("edBAIRRO3"));
    ASSERT_TRUE(endereco && bairro);
    EXPECT_EQ(endereco->text(), QStringLiteral("RUA A, 1"));
    EXPECT_TRUE(endereco->isReadOnly());
    j->btAlterarClick();
    EXPECT_FALSE(endereco->isReadOnly());
    EXPECT_FALSE(bairro->isReadOnly());
    EXPECT_TRUE(j->edCIDADE->isReadOnly());
    j->PageControl1->setCurrentIndex(2);
    endereco->setFocus();
    endereco->selectAll();
    QTest::keyClicks(endereco, QStringLiteral("rua b, 22"));
    // QTest sends the keys straight to the widget given, so the district takes them although the
    // address has the focus.
    QTest::keyClicks(bairro, QStringLiteral("centro"));
    EXPECT_EQ(j->edENDERECO->text(), QStringLiteral("RUA B, 22"));
    EXPECT_EQ(j->edBAIRRO->text(), QStringLiteral("CENTRO"));
    // The opposite direction: a change on the first page shows on the third, and being the later
    // one it is the district that gets saved.
    j->edBAIRRO->setText(QStringLiteral("ALDEOTA"));
    EXPECT_EQ(bairro->text(), QStringLiteral("ALDEOTA"));
    // The repeated name shows the name as typed, in upper case.
    j->edNOME->setFocus();
    // The cursor goes to the end so that the typed text is added to the name instead of landing
    // inside it.
    j->edNOME->end(false);
    QTest::keyClicks(j->edNOME, QStringLiteral(" x"));
    for (QLineEdit *e : j->PageControl1->widget(2)->findChildren<QLineEdit *>()) {
        if (e->statusTip() == QStringLiteral("Nome do cliente")) {
            EXPECT_EQ(e->text(), QStringLiteral("MARIA DA SILVA X"));
        }
    }
    RoteiroModal mensagens(pontoMostrarMensagem);
    mensagens.responder(mrSim);
    j->btGravarClick();
    EXPECT_EQ(j->estado(), EstadoCadastro::Navegando);
    EXPECT_EQ(coluna(QStringLiteral("ENDERECO || '|' || BAIRRO")), QStringLiteral("RUA B, 22|ALDEOTA"));
    EXPECT_TRUE(endereco->isReadOnly());
}

// A paste far beyond "Observações" (VARCHAR(500)) is cut to the column in the field, where the user
// sees it before saving; what was typed before stays whole and the save keeps exactly what is shown.
// No bound line edit takes more than its column either.
TEST_F(CadClientes, TextoColadoCabeNaColuna)
{
    // The pastes range from far too long to a single character over. The cedillas show that the
    // limit counts characters: 494 of them take 988 bytes in UTF-8 and must still be stored whole.
    struct Caso {
        const char *nome;
        QString colado;
    };
    const Caso casos[] = {
        {"32768 letras", QString(32768, u'a')},
        {"65536 letras", QString(65536, u'b')},
        {"16384 cedilhas", QStringLiteral("ç").repeated(16384)},
        {"uma a mais", QString(495, u'd')},
    };
    for (const Caso &caso : casos) {
        auto j = janela();
        RoteiroModal mensagens(pontoMostrarMensagem);
        j->btAlterarClick();
        j->edOBS->setPlainText(QStringLiteral("ANTES "));
        // A paste goes in at the cursor, and setPlainText leaves that at the start.
        j->edOBS->moveCursor(QTextCursor::End);
        QApplication::clipboard()->setText(caso.colado);
        j->edOBS->paste();
        const QString visto = j->edOBS->toPlainText();
        EXPECT_EQ(visto.size(), 500) << caso.nome;
        // The six characters of "ANTES " leave room for 494 of the 500. In the smallest case 6 +
        // 495 = 501, so exactly one letter is dropped.
        EXPECT_EQ(visto, QStringLiteral("ANTES ") + caso.colado.left(494)) << caso.nome;
        mensagens.responder(mrSim);
        j->btGravarClick();
        EXPECT_EQ(j->estado(), EstadoCadastro::Navegando) << caso.nome;
        EXPECT_EQ(coluna(QStringLiteral("OBS")), visto) << caso.nome;
    }

    auto j = janela();
    {
        // Pasted in the middle: the text around it stays, the paste gives up its excess.
        RoteiroModal mensagens(pontoMostrarMensagem);
        j->btAlterarClick();
        j->edOBS->setPlainText(QStringLiteral("INICIO FIM"));
        QTextCursor c = j->edOBS->textCursor();
        // Position 7 lies just after "INICIO ". The text around it takes 7 + 3 characters, which
        // leaves 490 for the paste.
        c.setPosition(7);
        j->edOBS->setTextCursor(c);
        QApplication::clipboard()->setText(QString(1000, u'x'));
        j->edOBS->paste();
        EXPECT_EQ(j->edOBS->toPlainText(), QStringLiteral("INICIO ") + QString(490, u'x') + QStringLiteral("FIM"));
        // Ends the edit without going through the Cancel button, so no answer has to be queued.
        j->abandonarEdicao();
    }
    // Column widths are asked of the database, so the loop follows the schema and needs no list of
    // numbers kept here.
    const QHash<QString, int> larguras = j->tabela().largurasDeTexto(*db);
    int conferidos = 0;
    j->btAlterarClick();
    for (auto it = larguras.begin(); it != larguras.end(); ++it) {
        // Columns edited by something other than a line edit give a null cast. Fields with an
        // input mask are passed over too, as the mask already sets their length.
        auto *e = qobject_cast<QLineEdit *>(j->campo(it.key()));
        if (!e || !e->inputMask().isEmpty() || e->isReadOnly())
            continue; // the city and state come from the search only
        ++conferidos;
        // A field may be narrower than its column but not wider, hence the comparison with less or
        // equal.
        EXPECT_LE(e->maxLength(), it.value()) << qPrintable(it.key());
        e->selectAll();
        QApplication::clipboard()->setText(QString(40000, u'X'));
        e->paste();
        EXPECT_LE(e->text().size(), it.value()) << qPrintable(it.key());
    }
    j->abandonarEdicao();
    // Guards the loop itself: if the lookup found no fields, the checks above would be passed over
    // and the test would still succeed.
    EXPECT_GT(conferidos, 10); // the register's text fields were looked at
}

// The cash box's credit model decides the type of a new customer, and the type decides whether a
// current-account debit counts in the statement's closing balance.
TEST_F(CadClientes, NovoClienteTemOModeloDeCrediarioDoCaixa)
{
    struct Caso {
        const char *nome;
        const char *opcoes; // TBOPCOES of cash box 001; nullptr: no row
        const char *tipo;
        const char *saldoNoExtrato; // after a 150.00 current-account debit
    };
    const Caso casos[] = {
        {"caixa de conta corrente", "CONTA CORRENTE", "CONTA CORRENTE", "150.000"},
        {"caixa de parcelas", "PARCELAS", "CREDIARIO", "0.000"},
        {"caixa sem opcoes", nullptr, "CREDIARIO", "0.000"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // Starts each round without options, so the last case really has no row and falls back to
        // CREDIARIO.
        executar(QStringLiteral("DELETE FROM TBOPCOES"));
        if (c.opcoes)
            executar(QStringLiteral("INSERT INTO TBOPCOES (CAIXA, TIPOCREDIARIO) VALUES ('001', '%1')")
                         .arg(QLatin1String(c.opcoes)));
        auto j = janela();
        RoteiroModal mensagens(pontoMostrarMensagem);
        j->btNovoClick();
        // Kept before the save because the row and the posting are looked up by it. The counter
        // moves on with each round, so the three customers have different codes.
        const QString cod = j->edCOD->text();
        j->edNOME->setText(QStringLiteral("CLIENTE NOVO"));
        mensagens.responder(mrSim);
        j->btGravarClick();
        ASSERT_EQ(j->estado(), EstadoCadastro::Navegando);
        EXPECT_EQ(coluna(QStringLiteral("TIPO"), cod), QLatin1String(c.tipo));
        // A posting as the current-account window writes it, then the statement's closing balance.
        executar(QStringLiteral("INSERT INTO TBCCHISTORICO (COD, CLIENTE, HISTORICO, DATA, VALOR, TIPO, SALDOANTES, OPERACAO) "
                                "VALUES ('%1', '%2', 'COMPRA', '%3', 150, 'DEBITO', 0, '00000001')")
                     .arg(QStringLiteral("M") + cod.right(7), cod, Hoje));
        // The period ends on the day of the posting, so the debit falls inside it. The closing
        // line shows 150 for a current-account customer and 0 for an instalment one.
        EXPECT_EQ(valor(QStringLiteral("SELECT VALOR FROM PCEXTRATO('2024-01-01', '%1', '%2') "
                                       "WHERE HISTORICO = 'SALDO DEVEDOR ATUAL'").arg(Hoje, cod)),
                  QLatin1String(c.saldoNoExtrato));
    }
}
