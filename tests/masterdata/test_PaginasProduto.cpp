/*
 * Runs the product pages against a test database and checks three areas: the picture, the cost
 * items and the entry history. A fixture test builds TPaginasProduto on two connections, loads a
 * product, fires handlers or real input events and then reads the tables back to see what was
 * stored. File choices and messages go through RoteiroModal scripts, so an answer has to be queued
 * before the action that asks for it. Where commits or row locks matter, one more connection plays
 * another workstation. The button rules are also checked alone, without window or database.
 */
#include "masterdata/PaginasProduto.h"
#include "platform/ModeloConsulta.h"
#include "shell/regras/Usuarios.h"
#include "shell/untAppException.h"
#include "shell/untRotinas.h"
#include "support/BancoTeste.h"

#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <functional>

namespace {

// Adds to the base fixture a second connection and an error log of the test's own. Both are made
// anew for each test, so no test sees the messages of another.
class PaginasProdutoTeste : public BancoTeste {
protected:
    void SetUp() override
    {
        // The base is set up first here and torn down last below, so aux is opened and closed
        // while the base's own set-up still stands.
        BancoTeste::SetUp();
        aux = novaConexaoAux();
        // Sending the log to the test's folder lets textoLog() read only what this test caused.
        log.ErrorLog = pasta.filePath(QStringLiteral("Cvterros.log"));
        // The handler in force is remembered before it is replaced, because log is a member and
        // dies with the fixture.
        anterior = TAplicacao::tratador();
        TAplicacao::instalarTratador(&log);
    }
    void TearDown() override
    {
        // Must happen before the fixture is destroyed; otherwise the application would keep a
        // pointer to a log that no longer exists.
        TAplicacao::instalarTratador(anterior);
        aux.reset();
        BancoTeste::TearDown();
    }

    // A picture file of `formato` ("PNG", "BMP", "JPG") in the test's folder, one colour.
    QString arquivoImagem(const QString &nome, const char *formato, QColor cor = Qt::red)
    {
        QImage i(40, 30, QImage::Format_RGB32);
        i.fill(cor);
        const QString caminho = pasta.filePath(nome);
        EXPECT_TRUE(i.save(caminho, formato));
        return caminho;
    }
    // Gives the file's raw bytes, undecoded, so a comparison with the stored picture also detects
    // a conversion to another format.
    QByteArray bytesArquivo(const QString &caminho)
    {
        QFile f(caminho);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }
    // Returns the first column of the first row as text, or an empty string when there is no row.
    // Each call opens its own read transaction, so it sees what was committed before that call and
    // not an older view of the data.
    QString valorAux(const QString &sql)
    {
        fb::Transacao t(*aux, fb::OpcoesTransacao::leitura());
        fb::Comando c(t, sql);
        return c.executarUmaLinha() ? c.campo(0).texto() : QString();
    }
    // A product without a picture gives an empty array, so callers can compare bytes without
    // testing for a missing row first.
    QByteArray imagemGravada(const QString &produto)
    {
        const auto f = lerFotoProduto(*aux, produto);
        return f ? f->img1 : QByteArray();
    }
    // The file is opened again on each call, so text logged since the last call is included. A log
    // not yet written reads as empty, which makes a contains() check fail plainly.
    QString textoLog()
    {
        QFile f(log.ErrorLog);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    // Saves a picture of the widget only when the environment variable names a folder, so an
    // ordinary run writes no screenshots.
    void captura(QWidget &w, const QString &nome)
    {
        if (const QString dir = qEnvironmentVariable("CORVANTEL_CAPTURA_DIR"); !dir.isEmpty())
            w.grab().save(dir + u'/' + nome);
    }
    // The amount goes into the SQL without quotes, so it must be written as an SQL number with a
    // point: "1.50" works, while "1,50" would count as two values.
    void novoCusto(const QString &produto, const QString &descricao, const char *valor)
    {
        executar(QStringLiteral("INSERT INTO TBPRODCUSTO (PRODUTO, DESCRICAO, VALOR) VALUES ('%1', '%2', %3)")
                     .arg(produto, descricao, QString::fromLatin1(valor)));
    }

    // The page's second connection, the one the picture functions are called with here. TearDown
    // releases it explicitly rather than leaving it to the destructor, which would run only after
    // the base's TearDown.
    std::unique_ptr<fb::Conexao> aux;
    TAppException log;
    TAppException *anterior = nullptr;
};

} // namespace

// ---- Picture -------------------------------------------------------------------------------

TEST_F(PaginasProdutoTeste, FotoIncluidaSubstituidaERemovidaSoDoProduto)
{
    // Another product's picture, which nothing here may touch.
    const QByteArray outra = bytesArquivo(arquivoImagem(QStringLiteral("outra.png"), "PNG", Qt::blue));
    // This row also serves as the baseline for the counts below: a total of 1 in TBPRODUTOS means
    // that only this picture is there.
    gravarFotoProduto(*aux, QStringLiteral("00000002"), outra);

    TPaginasProduto paginas(*db, *aux);
    paginas.show();
    // From here on the file choice is answered by the script. Nothing is queued yet, so chamadas()
    // can prove that no file was asked for.
    RoteiroModal dialogo(pontoEscolherArquivoFoto);

    // No product loaded: the double click asks for no file, the right button removes nothing.
    paginas.imgDblClick();
    paginas.imgMouseDown(Qt::RightButton);
    EXPECT_TRUE(dialogo.chamadas().empty());

    // A product that exists only by its code is enough here: loading it succeeds and shows no
    // picture.
    paginas.carregarProduto(QStringLiteral("00000001"));
    EXPECT_FALSE(paginas.mostraFoto());

    // Cancelling the dialog changes nothing.
    dialogo.responder(std::nullopt);
    paginas.imgDblClick();
    // The one row is the picture of product 00000002, so the cancelled dialog has not left an
    // empty row for product 00000001.
    EXPECT_EQ(valorAux(QStringLiteral("SELECT COUNT(*) FROM TBPRODUTOS")), QStringLiteral("1"));

    const QString png = arquivoImagem(QStringLiteral("foto.png"), "PNG");
    dialogo.responder(png);
    paginas.imgDblClick();
    EXPECT_TRUE(paginas.mostraFoto());
    EXPECT_EQ(imagemGravada(QStringLiteral("00000001")), bytesArquivo(png)); // the file as it is
    // The row's ID is kept so that the next step can tell an update in place from a delete
    // followed by an insert.
    const QString id = valorAux(QStringLiteral("SELECT ID FROM TBPRODUTOS WHERE PRODUTO = '00000001'"));
    captura(paginas, QStringLiteral("paginasproduto-foto.png"));

    // A second picture replaces the bytes in the same row.
    const QString bmp = arquivoImagem(QStringLiteral("foto.bmp"), "BMP", Qt::green);
    dialogo.responder(bmp);
    // A real double click also delivers left button presses to the label, so this shows in passing
    // that such a press does not remove the picture. The earlier steps called the handler
    // directly.
    QTest::mouseDClick(paginas.img, Qt::LeftButton);
    EXPECT_EQ(imagemGravada(QStringLiteral("00000001")), bytesArquivo(bmp));
    // Row count and ID are checked in one text: with ID 5 the result must be "1/5". A second row
    // for the product would make it start with "2/", and a row that was replaced would end in its
    // new ID.
    EXPECT_EQ(valorAux(QStringLiteral("SELECT COUNT(*) || '/' || MIN(ID) FROM TBPRODUTOS WHERE PRODUTO = '00000001'")),
              QStringLiteral("1/") + id);

    // Loading it again shows it (a bitmap stored earlier shows as well).
    paginas.carregarProduto(QString());
    // An empty code unloads the product, and its picture must leave the screen with it.
    EXPECT_FALSE(paginas.mostraFoto());
    paginas.carregarProduto(QStringLiteral("00000001"));
    EXPECT_TRUE(paginas.mostraFoto());

    // A single left click is harmless; the right button alone removes, and it does so without any
    // message being scripted for it.
    QTest::mouseClick(paginas.img, Qt::LeftButton);
    EXPECT_TRUE(paginas.mostraFoto());
    QTest::mouseClick(paginas.img, Qt::RightButton);
    EXPECT_FALSE(paginas.mostraFoto());
    EXPECT_EQ(valorAux(QStringLiteral("SELECT COUNT(*) FROM TBPRODUTOS WHERE PRODUTO = '00000001'")),
              QStringLiteral("0"));

    // Right button on a product without picture: nothing removed, anywhere.
    paginas.imgMouseDown(Qt::RightButton);
    paginas.carregarProduto(QStringLiteral("00000003"));
    paginas.imgMouseDown(Qt::RightButton);
    EXPECT_EQ(imagemGravada(QStringLiteral("00000002")), outra);
    // The removed picture's row is gone, product 00000003 never had one, and so the only row left
    // is that of product 00000002.
    EXPECT_EQ(valorAux(QStringLiteral("SELECT COUNT(*) FROM TBPRODUTOS")), QStringLiteral("1"));
    // Every queued answer was used: the cancel, the PNG and the BMP. A leftover would mean that
    // one of the double clicks never opened the dialog.
    EXPECT_EQ(dialogo.pendentes(), 0u);
}

// A good picture is stored and loaded first, so that a refused file can be seen to leave both the
// screen and the row as they were.
TEST_F(PaginasProdutoTeste, ArquivoQueNaoEImagemNadaGravaEMantemAFoto)
{
    const QString png = arquivoImagem(QStringLiteral("foto.png"), "PNG");
    gravarFotoProduto(*aux, QStringLiteral("00000001"), bytesArquivo(png));
    QFile texto(pasta.filePath(QStringLiteral("notas.txt")));
    ASSERT_TRUE(texto.open(QIODevice::WriteOnly));
    texto.write("isto nao e uma foto\n");
    texto.close();

    TPaginasProduto paginas(*db, *aux);
    paginas.carregarProduto(QStringLiteral("00000001"));
    RoteiroModal dialogo(pontoEscolherArquivoFoto);
    RoteiroModal mensagens(pontoMostrarMensagem);
    // Two ways to fail: a file that exists but holds plain text, and a path at which no file was
    // ever created. Both must end in the same message.
    for (const QString &arquivo : {texto.fileName(), pasta.filePath(QStringLiteral("sumiu.jpg"))}) {
        dialogo.responder(arquivo);
        // Each turn shows one message, and each message uses up one answer, so the answer is
        // queued inside the loop.
        mensagens.responder(mrCancelar);
        paginas.imgDblClick();
        EXPECT_EQ(std::get<0>(mensagens.ultima()), QStringLiteral("O arquivo não é uma imagem válida."));
        EXPECT_EQ(std::get<1>(mensagens.ultima()), arquivo);
        // The log grows over both turns, but the two paths differ, so each turn still checks its
        // own entry.
        EXPECT_TRUE(textoLog().contains(arquivo));
        EXPECT_TRUE(paginas.mostraFoto());
        EXPECT_EQ(imagemGravada(QStringLiteral("00000001")), bytesArquivo(png));
    }

    // A product without picture gets no row from a bad file.
    paginas.carregarProduto(QStringLiteral("00000009"));
    dialogo.responder(texto.fileName());
    mensagens.responder(mrCancelar);
    paginas.imgDblClick();
    // Still only the row of product 00000001, stored at the start of the test.
    EXPECT_EQ(valorAux(QStringLiteral("SELECT COUNT(*) FROM TBPRODUTOS")), QStringLiteral("1"));
}

// A removal that the database refuses must change nothing on the screen, and the same page must be
// able to repeat it later without being loaded again.
TEST_F(PaginasProdutoTeste, RemocaoBloqueadaPorOutraEstacaoMantemAFotoEAvisa)
{
    gravarFotoProduto(*aux, QStringLiteral("00000001"),
                      bytesArquivo(arquivoImagem(QStringLiteral("foto.png"), "PNG")));
    TPaginasProduto paginas(*db, *aux);
    paginas.carregarProduto(QStringLiteral("00000001"));
    ASSERT_TRUE(paginas.mostraFoto());

    auto outraEstacao = novaConexaoAux();
    fb::Transacao trava(*outraEstacao);
    // Setting the column to itself changes no data, but the uncommitted update holds the row until
    // its transaction ends, so the page's delete runs into a conflict.
    fb::Comando c(trava, QStringLiteral("UPDATE TBPRODUTOS SET PRODUTO = PRODUTO WHERE PRODUTO = '00000001'"));
    c.executar();

    RoteiroModal mensagens(pontoMostrarMensagem);
    mensagens.responder(mrCancelar);
    paginas.imgMouseDown(Qt::RightButton);
    // This has to be an ASSERT: the lines below read the last message, which exists only if one
    // was shown.
    ASSERT_EQ(mensagens.chamadas().size(), 1u);
    EXPECT_EQ(std::get<0>(mensagens.ultima()), QStringLiteral("Não foi possível remover a foto do produto."));
    EXPECT_FALSE(std::get<2>(mensagens.ultima()).isEmpty()); // the database's own message
    EXPECT_TRUE(textoLog().contains(std::get<2>(mensagens.ultima())));
    EXPECT_TRUE(paginas.mostraFoto());
    // The lock must be released before the second attempt further down, which has no answer queued
    // for another message.
    trava.rollback();
    EXPECT_EQ(valorAux(QStringLiteral("SELECT COUNT(*) FROM TBPRODUTOS WHERE PRODUTO = '00000001'")),
              QStringLiteral("1"));

    // Once the other workstation lets go, the removal goes through.
    paginas.imgMouseDown(Qt::RightButton);
    EXPECT_FALSE(paginas.mostraFoto());
}

// ---- Cost items ----------------------------------------------------------------------------

TEST(BotoesCusto, EstadoDaPagina)
{
    // Short names for the captions keep the table below readable. A caption changes to "Cancelar"
    // while its own button's action is under way.
    const QString I = QStringLiteral("Incluir"), A = QStringLiteral("Alterar"), C = QStringLiteral("Cancelar");
    struct Caso {
        const char *nome;
        bool produto, itens;
        ModoCusto modo;
        // The four flags follow the order of btCustoI, btCustoA, btCustoE and btCustoG, and then
        // come the captions of the first two. While adding, {true, false, false, true, C, A}
        // leaves just the cancelling and the saving button enabled.
        BotoesCusto esperado;
    } casos[] = {
        {"sem produto", false, false, ModoCusto::Consulta, {false, false, false, false, I, A}},
        {"produto sem itens", true, false, ModoCusto::Consulta, {true, false, false, false, I, A}},
        {"produto com itens", true, true, ModoCusto::Consulta, {true, true, true, false, I, A}},
        {"incluindo", true, false, ModoCusto::Incluindo, {true, false, false, true, C, A}},
        {"alterando", true, true, ModoCusto::Alterando, {false, true, false, true, I, C}},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(botoesCusto(c.produto, c.itens, c.modo), c.esperado) << c.nome;
}

// The page itself, step by step: what each button shows after each action.
TEST_F(PaginasProdutoTeste, BotoesCustoSeguemAPagina)
{
    // Only product 00000002 has an item, so switching between the two products takes the page
    // through both the empty and the filled list.
    novoCusto(QStringLiteral("00000002"), QStringLiteral("FRETE"), "1.50");
    TPaginasProduto paginas(*db, *aux);
    paginas.show();
    // The steps build on each other: each one starts from the state the previous one left, so a
    // step added or moved in the middle changes what the later ones must expect. For example,
    // btCustoIClick starts an insert at one step and cancels it at the next.
    struct Passo {
        const char *nome;
        std::function<void()> acao;
        bool i, a, e, g;
        const char *legI, *legA;
    } passos[] = {
        {"vazia", [] {}, false, false, false, false, "Incluir", "Alterar"},
        {"produto sem itens", [&] { paginas.carregarProduto(QStringLiteral("00000001")); }, true, false, false, false,
         "Incluir", "Alterar"},
        {"incluindo", [&] { paginas.btCustoIClick(); }, true, false, false, true, "Cancelar", "Alterar"},
        {"cancelar a inclusao", [&] { paginas.btCustoIClick(); }, true, false, false, false, "Incluir", "Alterar"},
        {"produto com itens", [&] { paginas.carregarProduto(QStringLiteral("00000002")); }, true, true, true, false,
         "Incluir", "Alterar"},
        {"alterando", [&] { paginas.btCustoAClick(); }, false, true, false, true, "Incluir", "Cancelar"},
        {"cancelar a alteracao", [&] { paginas.btCustoAClick(); }, true, true, true, false, "Incluir", "Alterar"},
        {"incluindo com itens", [&] { paginas.btCustoIClick(); }, true, false, false, true, "Cancelar", "Alterar"},
        {"outro produto durante a inclusao", [&] { paginas.carregarProduto(QStringLiteral("00000001")); }, true,
         false, false, false, "Incluir", "Alterar"},
        {"produto descarregado", [&] { paginas.carregarProduto(QString()); }, false, false, false, false, "Incluir",
         "Alterar"},
    };
    for (const Passo &p : passos) {
        p.acao();
        EXPECT_EQ(paginas.btCustoI->isEnabled(), p.i) << p.nome;
        EXPECT_EQ(paginas.btCustoA->isEnabled(), p.a) << p.nome;
        EXPECT_EQ(paginas.btCustoE->isEnabled(), p.e) << p.nome;
        EXPECT_EQ(paginas.btCustoG->isEnabled(), p.g) << p.nome;
        EXPECT_EQ(paginas.btCustoI->text(), QString::fromLatin1(p.legI)) << p.nome;
        EXPECT_EQ(paginas.btCustoA->text(), QString::fromLatin1(p.legA)) << p.nome;
        // Editing and browsing exclude each other: the fields are writable only in an edit, and
        // the grid is locked during it so that the current row cannot change underneath.
        const bool editando = paginas.modoCusto() != ModoCusto::Consulta;
        EXPECT_EQ(paginas.DBEdit30->isReadOnly(), !editando) << p.nome;
        EXPECT_EQ(paginas.DBGrid1->isEnabled(), !editando) << p.nome;
    }
    // This also covers the insert that was dropped by loading another product halfway, without a
    // question and without a save.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM TBPRODCUSTO")), QStringLiteral("1")); // cancelled: none added
}

// Above level 1 the register masks the costs: the cost page shows no value and adds, edits,
// deletes or saves nothing, whatever is clicked; level 1 works it as usual.
TEST_F(PaginasProdutoTeste, CustosSeguemONivelDoCadastro)
{
    novoCusto(QStringLiteral("00000001"), QStringLiteral("FRETE"), "1.50");
    struct Caso {
        int nivel;
        bool edita;
    };
    // Level 1 comes last on purpose. It is the only case that adds a row, and the refusing levels
    // must still find the single row inserted above.
    for (const Caso c : {Caso{2, false}, Caso{3, false}, Caso{1, true}}) {
        // The level is a global, set before the page is built so that both construction and
        // loading work with it.
        NivelAcesso = c.nivel;
        TPaginasProduto paginas(*db, *aux);
        paginas.show();
        paginas.carregarProduto(QStringLiteral("00000001"));
        const int colunaValor = paginas.qrCusto->coluna(QStringLiteral("VALOR"));
        EXPECT_EQ(paginas.DBGrid1->isColumnHidden(colunaValor), !c.edita) << c.nivel;
        // Any echo mode other than Normal keeps the amount from being read on the screen, even
        // though the field itself remains in place.
        EXPECT_EQ(paginas.DBEdit39->echoMode() == QLineEdit::Normal, c.edita) << c.nivel;
        // btCustoG is not in the list because it is disabled while browsing at any level, so it
        // would tell nothing here.
        for (QPushButton *b : {paginas.btCustoI, paginas.btCustoA, paginas.btCustoE})
            EXPECT_EQ(b->isEnabled(), c.edita) << c.nivel << " " << b->text().toStdString();
        captura(paginas, QStringLiteral("paginasproduto-custo-nivel%1.png").arg(c.nivel));
        // Calling the handlers directly goes past the disabled buttons, so the refusal has to come
        // from the handlers themselves and not just from the look of the page.
        paginas.btCustoIClick();
        paginas.DBEdit30->setText(QStringLiteral("EMBALAGEM"));
        paginas.DBEdit39->setText(QStringLiteral("0,10"));
        paginas.btCustoGClick();
        // At level 1 the item EMBALAGEM joins FRETE and makes 2; at levels 2 and 3 FRETE stays
        // alone.
        EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM TBPRODCUSTO")), c.edita ? QStringLiteral("2") : QStringLiteral("1"))
            << c.nivel;
        if (!c.edita) {
            paginas.btCustoEClick();
            EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM TBPRODCUSTO")), QStringLiteral("1")) << c.nivel;
        }
    }
    // The global outlives this test, so it is put back to keep the last level from reaching the
    // tests that follow.
    NivelAcesso = 0;
}

TEST_F(PaginasProdutoTeste, CustoIncluidoAlteradoEExcluidoCommitadosNaHora)
{
    // Another connection sees only committed data, so whatever it reads proves that the page did
    // not leave its change in an open transaction.
    auto outraEstacao = novaConexao();
    auto lerOutra = [&](const QString &sql) {
        // A new transaction for each query lets it see commits made since the previous one.
        fb::Transacao t(*outraEstacao, fb::OpcoesTransacao::leitura());
        fb::Comando c(t, sql);
        return c.executarUmaLinha() ? c.campo(0).texto() : QString();
    };
    TPaginasProduto paginas(*db, *aux);
    paginas.show();
    paginas.paginas->setCurrentIndex(0);
    paginas.carregarProduto(QStringLiteral("00000001"));
    RoteiroModal mensagens(pontoMostrarMensagem); // no answers: any question fails the test

    paginas.btCustoIClick();
    paginas.DBEdit30->setText(QStringLiteral("EMBALAGEM"));
    // The amount is typed with a decimal comma; the database gives the same value back with a
    // point, as the next check shows.
    paginas.DBEdit39->setText(QStringLiteral("0,10"));
    paginas.btCustoGClick();
    EXPECT_EQ(lerOutra(QStringLiteral("SELECT DESCRICAO || '=' || VALOR FROM TBPRODCUSTO WHERE PRODUTO = '00000001'")),
              QStringLiteral("EMBALAGEM=0.10"));
    const auto itens = listarCustos(*db, QStringLiteral("00000001"));
    ASSERT_EQ(itens.size(), 1u);
    // Built from the integer 10 with 2 decimal places, which is 10 / 100. A binary floating point
    // number could not hold 0.10 exactly.
    EXPECT_EQ(itens[0].valor, Decimal::deEscalado(10, 2)); // 0.10 exactly
    EXPECT_EQ(paginas.qrCusto->rowCount(), 1);
    EXPECT_EQ(paginas.DBEdit39->text(), QStringLiteral("0,10"));

    paginas.btCustoIClick();
    paginas.DBEdit30->setText(QStringLiteral("FRETE"));
    // A decimal point is accepted as well as a comma.
    paginas.DBEdit39->setText(QStringLiteral("12.5"));
    paginas.btCustoGClick();
    ASSERT_EQ(paginas.qrCusto->rowCount(), 2);
    EXPECT_EQ(paginas.DBEdit30->text(), QStringLiteral("FRETE")); // the saved row is current

    // No row is selected first: the edit applies to the row that the last save left current, which
    // is FRETE.
    paginas.btCustoAClick();
    EXPECT_EQ(paginas.DBEdit30->text(), QStringLiteral("FRETE"));
    paginas.DBEdit39->setText(QStringLiteral("13,75"));
    paginas.btCustoGClick();
    EXPECT_EQ(lerOutra(QStringLiteral("SELECT VALOR FROM TBPRODCUSTO WHERE DESCRICAO = 'FRETE'")),
              QStringLiteral("13.75"));

    // "Excluir" asks nothing and is committed at once.
    paginas.btCustoEClick();
    EXPECT_TRUE(mensagens.chamadas().empty());
    // LIST joins the remaining descriptions, so this one text shows both that FRETE is gone and
    // that EMBALAGEM survived.
    EXPECT_EQ(lerOutra(QStringLiteral("SELECT LIST(DESCRICAO) FROM TBPRODCUSTO")), QStringLiteral("EMBALAGEM"));
    EXPECT_EQ(paginas.qrCusto->rowCount(), 1);
    captura(paginas, QStringLiteral("paginasproduto-custo.png"));
    // The delete above left the remaining row current, so a second click removes it without a new
    // selection.
    paginas.btCustoEClick();
    EXPECT_EQ(lerOutra(QStringLiteral("SELECT COUNT(*) FROM TBPRODCUSTO")), QStringLiteral("0"));
    // With the list empty there is nothing to alter or delete, so both buttons go off again.
    EXPECT_FALSE(paginas.btCustoA->isEnabled());
    EXPECT_FALSE(paginas.btCustoE->isEnabled());
}

// A failed save must not cost the user what was typed: the page stays in edit and the same save
// can be tried again.
TEST_F(PaginasProdutoTeste, GravacaoQueFalhaMantemALinhaEmEdicao)
{
    novoCusto(QStringLiteral("00000001"), QStringLiteral("FRETE"), "1.00");
    TPaginasProduto paginas(*db, *aux);
    paginas.carregarProduto(QStringLiteral("00000001"));

    auto outraEstacao = novaConexao();
    fb::Transacao trava(*outraEstacao);
    fb::Comando c(trava, QStringLiteral("UPDATE TBPRODCUSTO SET VALOR = 2 WHERE PRODUTO = '00000001'"));
    // The update is left uncommitted, so it holds the row and makes the page's own save fail. The
    // page was loaded before this and still shows 1.00.
    c.executar();

    RoteiroModal mensagens(pontoMostrarMensagem);
    mensagens.responder(mrCancelar);
    paginas.btCustoAClick();
    paginas.DBEdit39->setText(QStringLiteral("3,00"));
    paginas.btCustoGClick();
    ASSERT_EQ(mensagens.chamadas().size(), 1u);
    EXPECT_FALSE(std::get<2>(mensagens.ultima()).isEmpty());
    EXPECT_EQ(paginas.modoCusto(), ModoCusto::Alterando);
    EXPECT_EQ(paginas.DBEdit39->text(), QStringLiteral("3,00"));
    EXPECT_TRUE(paginas.btCustoG->isEnabled());

    trava.rollback();
    // Nothing is typed again: the text kept from the failed attempt is what gets saved.
    paginas.btCustoGClick();
    EXPECT_EQ(paginas.modoCusto(), ModoCusto::Consulta);
    // 3.00 is the page's value. The 2 written by the other workstation went away with its
    // rollback.
    EXPECT_EQ(valor(QStringLiteral("SELECT VALOR FROM TBPRODCUSTO")), QStringLiteral("3.00"));
}

TEST_F(PaginasProdutoTeste, AlterarCustoExcluidoPorOutraEstacaoAvisa)
{
    novoCusto(QStringLiteral("00000001"), QStringLiteral("FRETE"), "1.00");
    TPaginasProduto paginas(*db, *aux);
    paginas.carregarProduto(QStringLiteral("00000001"));
    paginas.btCustoAClick();
    // The row disappears after the edit has begun, so the page still holds an item that the table
    // no longer has.
    executar(QStringLiteral("DELETE FROM TBPRODCUSTO"));

    RoteiroModal mensagens(pontoMostrarMensagem);
    mensagens.responder(mrCancelar);
    paginas.DBEdit39->setText(QStringLiteral("3,00"));
    paginas.btCustoGClick();
    // An UPDATE that finds no row is not an SQL error, so this case needs a warning even when the
    // database reports no failure.
    ASSERT_EQ(mensagens.chamadas().size(), 1u);
    EXPECT_EQ(std::get<0>(mensagens.ultima()), QStringLiteral("Erro ao gravar o custo."));
    EXPECT_EQ(paginas.modoCusto(), ModoCusto::Alterando);
    // The failed save must not bring the deleted item back as a new row.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM TBPRODCUSTO")), QStringLiteral("0"));
}

TEST_F(PaginasProdutoTeste, SetaEsquerdaIgnoradaEValorVoltaParaADescricao)
{
    novoCusto(QStringLiteral("00000001"), QStringLiteral("FRETE"), "1.00");
    TPaginasProduto paginas(*db, *aux);
    paginas.show();
    paginas.carregarProduto(QStringLiteral("00000001"));

    // The value edit refuses what is not a number.
    paginas.btCustoAClick();
    paginas.DBEdit39->clear();
    // The characters are typed one at a time, so each is accepted or refused by itself: "a" and
    // "x" drop out of "1a2,5x" and leave "12,5".
    QTest::keyClicks(paginas.DBEdit39, QStringLiteral("1a2,5x"));
    EXPECT_EQ(paginas.DBEdit39->text(), QStringLiteral("12,5"));

    const QModelIndex antes = paginas.DBGrid1->currentIndex();
    QKeyEvent esquerda(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
    // sendEvent delivers at once and does not take ownership, so the event can live on the stack
    // and its accepted flag can be read afterwards.
    QCoreApplication::sendEvent(paginas.DBGrid1, &esquerda);
    EXPECT_TRUE(esquerda.isAccepted());
    EXPECT_EQ(paginas.DBGrid1->currentIndex(), antes);

    paginas.DBEdit39->setFocus();
    // The focus loss is made by hand with Tab as its reason, so the test does not depend on which
    // window the desktop has active. focusWidget() likewise tells which child last asked for the
    // focus within the window.
    QFocusEvent saida(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(paginas.DBEdit39, &saida);
    EXPECT_EQ(paginas.focusWidget(), paginas.DBEdit30);
}

// ---- Entry history -------------------------------------------------------------------------

TEST_F(PaginasProdutoTeste, EntradasListaAsDezMaisNovasComOFornecedor)
{
    executar(QStringLiteral("INSERT INTO TBFORN (COD, NOME) VALUES ('00000007', 'DISTRIBUIDORA NORTE')"));
    executar(QStringLiteral("INSERT INTO TBENTRADAS (COD, DATA, FORNECEDOR) VALUES ('000001', '2026-01-05', '00000007')"));
    executar(QStringLiteral("INSERT INTO TBENTRADAS (COD, DATA, FORNECEDOR) VALUES ('000002', '2026-02-05', '00000099')"));
    fb::Transacao t(*db);
    // Fifteen items, one a day from 1 to 15 January, are five more than the list may show.
    for (int i = 1; i <= 15; ++i) {
        fb::Comando c(t, QStringLiteral("INSERT INTO TBENTRADASDET (COD, ENTRADA, DATA, PRODUTO) "
                                        "VALUES ('000000', '000001', :DATA, '00000001')"));
        c.definir(QStringLiteral("DATA"), QDate(2026, 1, i));
        c.executar();
    }
    // Newer items of an entry whose supplier is not registered, and another product's item.
    for (const char *produto : {"00000001", "00000001", "00000002"}) {
        fb::Comando c(t, QStringLiteral("INSERT INTO TBENTRADASDET (COD, ENTRADA, DATA, PRODUTO) "
                                        "VALUES ('000000', '000002', '2026-02-05', :P)"));
        c.definir(QStringLiteral("P"), QString::fromLatin1(produto));
        c.executar();
    }
    // The reads below are given the connection and not this transaction, so the rows have to be
    // committed before they can be seen.
    t.commit();

    const auto linhas = listarEntradas(*db, QStringLiteral("00000001"));
    // The two items of February are newer, yet they take none of the ten places: rows without a
    // registered supplier are dropped before the limit is applied, not after it.
    ASSERT_EQ(linhas.size(), 10u);
    for (int i = 0; i < 10; ++i) {
        // Row 0 is 15 January and row 9 is 6 January, so the items of 1 to 5 January are the ones
        // left out.
        EXPECT_EQ(linhas[i].data, QDate(2026, 1, 15 - i)) << i; // highest ID first
        EXPECT_EQ(linhas[i].fornecedor, QStringLiteral("00000007"));
        EXPECT_EQ(linhas[i].nome, QStringLiteral("DISTRIBUIDORA NORTE"));
    }

    TPaginasProduto paginas(*db, *aux);
    paginas.show();
    paginas.paginas->setCurrentIndex(1);
    paginas.SpeedButton9Click(); // no product: nothing listed
    EXPECT_FALSE(paginas.qrEntradas->aberto());
    paginas.carregarProduto(QStringLiteral("00000001"));
    // Loading a product does not fetch its history; that waits for the button.
    EXPECT_EQ(paginas.qrEntradas->rowCount(), 0);
    // click() goes through the button's signal, so it also proves that the handler is connected,
    // unlike the direct call above.
    paginas.SpeedButton9->click();
    ASSERT_EQ(paginas.qrEntradas->rowCount(), 10);
    EXPECT_EQ(paginas.qrEntradas->headerData(paginas.qrEntradas->coluna(QStringLiteral("FORNECEDOR")), Qt::Horizontal)
                  .toString(),
              QStringLiteral("COD"));
    EXPECT_EQ(paginas.qrEntradas->headerData(paginas.qrEntradas->coluna(QStringLiteral("NOME")), Qt::Horizontal)
                  .toString(),
              QStringLiteral("NOME DO FORNECEDOR"));
    EXPECT_EQ(paginas.qrEntradas->valor(0, QStringLiteral("DATA")).toDate(), QDate(2026, 1, 15));
    captura(paginas, QStringLiteral("paginasproduto-entradas.png"));

    // Changing the product empties the list at once, so the entries of the previous product are
    // never shown under the new one.
    paginas.carregarProduto(QStringLiteral("00000002"));
    EXPECT_EQ(paginas.qrEntradas->rowCount(), 0);
    paginas.SpeedButton9Click();
    EXPECT_EQ(paginas.qrEntradas->rowCount(), 0); // its only entry has no registered supplier
}
