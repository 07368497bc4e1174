/*
 * Drives the folder import of NF-e files through its window and against the test database, with
 * the folder picker and the message boxes answered by RoteiroModal scripts. The first test fills
 * the notes folder, imports the whole list and then one selected row, and compares the list, the
 * progress texts, the closing message and the tables. The second covers a missing file, a folder
 * that cannot be listed and an empty one. A script is set up before the call that opens its
 * dialog, and its recorded arguments are read afterwards.
 */
#include "stock/untImportacaoXMLs.h"
#include "shell/untRotinas.h"
#include "stock/regras/ImportacaoXMLsTeste.h"
#include "ApoioEstoque.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTableWidget>

namespace {

using Mensagens = RoteiroModal<int(QString, QString, QString, TipoMensagem, BotaoPadrao)>;

// Oats: one item with a real barcode, 72 UN at 4.36. Two items, the first of them unknown here.
const char *const Aveia = "35180834128745000152550010000476781421693968-nfe.xml";
const char *const DoisItens = "35180834128745000152550010000476711079516696-nfe.xml";

// The window's progress reports as they come; the waiting panel is captured at the second.
struct Progresso {
    // Grows by one with each report and is not reset between runs, so a test that starts a second
    // run clears it first.
    QStringList textos;
    explicit Progresso(TfrmImportacaoXMLs &j)
    {
        // The slot holds this object's address, so the connection has to end with the object; a
        // copy would share the connection and cut it when destroyed, hence no copying.
        ligacao = QObject::connect(&j, &TfrmImportacaoXMLs::progresso, [this](const QString &t) {
            textos << t;
            // Equality takes one picture per run: five files reach it at "2 de 5", a run of one
            // file does not. The panel is looked up by object name because the test has no pointer
            // to it.
            if (textos.size() == 2)
                for (QWidget *w : QApplication::topLevelWidgets())
                    if (w->objectName() == u"frmMSGAguarde" && w->isVisible())
                        capturarEstoque(*w, QStringLiteral("importacaoxmls-aguarde"));
        });
    }
    ~Progresso() { QObject::disconnect(ligacao); }
    Progresso(const Progresso &) = delete;
    Progresso &operator=(const Progresso &) = delete;
    QMetaObject::Connection ligacao;
};

// The list as the window shows it: file, outcome, entries.
QStringList lista(const TfrmImportacaoXMLs &j)
{
    QStringList r;
    // Each row needs an item in all three columns, as item() gives null for an unset cell. The
    // third is reduced to "entrada" or nothing, so its exact text does not matter: a file not yet
    // imported reads "a-boa.xml||".
    for (int i = 0; i < j.lstArquivos->rowCount(); ++i)
        r << j.lstArquivos->item(i, 0)->text() + u'|' + j.lstArquivos->item(i, 1)->text() + u'|'
                 + (j.lstArquivos->item(i, 2)->text().isEmpty() ? QString() : QStringLiteral("entrada"));
    return r;
}

} // namespace


// A folder of good, repeated, invalid and unpriced files: each gets its outcome, only the good
// notes reach stock, and a bad file never stops the run.
TEST_F(ImportacaoXMLs, EachFileOfTheFolderGetsItsOutcome)
{
    // The prefixes a to e fix the row order the expectations rely on, and put the first copy of
    // this note ahead of its repeat, so that the repeat is the one refused.
    copiar(Cookies, QStringLiteral("a-boa.xml"));
    copiar(Cookies, QStringLiteral("b-repetida.xml"));
    escrever(QStringLiteral("c-texto.xml"), "isto nao e uma nota");
    copiar(DoisItens, QStringLiteral("d-sem-preco.xml"));
    // The upper-case extension must be listed too, while the .txt below stays out.
    copiar(Aveia, QStringLiteral("e-maiuscula.XML"));
    escrever(QStringLiteral("f-outra.txt"), "nao listado");

    TfrmImportacaoXMLs j(*db);
    j.show();
    EXPECT_EQ(QDir::fromNativeSeparators(j.edPasta->text()), QCoreApplication::applicationDirPath());
    {
        RoteiroModal pastas(pontoSelecionarPasta);
        pastas.responder(pastaNotas());
        j.escolherPasta();
    }
    EXPECT_EQ(lista(j), (QStringList{"a-boa.xml||", "b-repetida.xml||", "c-texto.xml||", "d-sem-preco.xml||",
                                     "e-maiuscula.XML||"}));
    j.lstArquivos->setCurrentCell(3, 0);
    EXPECT_EQ(QDir::fromNativeSeparators(j.edArquivo->text()), QDir(pastaNotas()).filePath(QStringLiteral("d-sem-preco.xml")));

    Progresso progresso(j);
    Mensagens mensagens(pontoMostrarMensagem);
    mensagens.semprePadrao(mrOk);
    j.ImportarTodas();
    EXPECT_EQ(lista(j), (QStringList{"a-boa.xml|Importada|entrada", "b-repetida.xml|Já importada|",
                                     "c-texto.xml|Arquivo NFe Inválido|", "d-sem-preco.xml|Item 1 sem preço de venda|",
                                     "e-maiuscula.XML|Importada|entrada"}));
    EXPECT_EQ(progresso.textos, (QStringList{"Importando notas: 1 de 5", "Importando notas: 2 de 5", "Importando notas: 3 de 5",
                                      "Importando notas: 4 de 5", "Importando notas: 5 de 5"}));
    EXPECT_EQ(std::get<0>(mensagens.ultima()), QStringLiteral("Importação concluída: 5 arquivo(s)"));
    // The totals must agree with the list: 2 imported and 3 refused make 5, and the 3 refused
    // split into 1 + 1 + 1 in the next text.
    EXPECT_EQ(std::get<1>(mensagens.ultima()), QStringLiteral("2 nota(s) importada(s), 3 recusada(s)"));
    EXPECT_EQ(std::get<2>(mensagens.ultima()), QStringLiteral("1 já importadas, 1 inválidas, 1 com itens sem preço ou CFOP"));
    capturarEstoque(j, QStringLiteral("importacaoxmls"));

    // Only the good notes: two entries, their items posted; the skipped files left nothing.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM TBENTRADAS")), QStringLiteral("2"));
    // Posting the repeated note a second time would show 12.00 for product 00000001 instead of
    // 6.00.
    EXPECT_EQ(linhasDaConsulta(*db, QStringLiteral("SELECT PRODUTO, ESTOQUE FROM TBESTOQUESDET ORDER BY PRODUTO")),
              (QStringList{"00000001|6.00", "00000002|72.00"}));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM TBENTRADASDET WHERE LANCADO = 'S'")), QStringLiteral("2"));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM TBPRODUTOS")), QStringLiteral("3"));
    // The batch header: the emission date, no UID, no destination.
    EXPECT_EQ(linhaDaConsulta(*db, QStringLiteral("SELECT IIF(DATA = DATA_EMISSAO, 'emissao', 'outra'), COALESCE(UID, 'nulo'), "
                                                  "COALESCE(DESTINACAO, 0) FROM TBENTRADAS ROWS 1")),
              QStringLiteral("emissao|nulo|0"));

    // "Importar selecionada": the same file again is already there.
    j.lstArquivos->setCurrentCell(4, 0);
    // Without this the five earlier texts would still be there, and the single report could not be
    // compared alone.
    progresso.textos.clear();
    j.ImportarSelecionada();
    EXPECT_EQ(lista(j).value(4), QStringLiteral("e-maiuscula.XML|Já importada|"));
    EXPECT_EQ(progresso.textos, QStringList{QStringLiteral("Importando notas: 1 de 1")});
}

// A file that vanished, a folder that cannot be listed, an empty folder.
TEST_F(ImportacaoXMLs, MissingFileAndFolders)
{
    EXPECT_EQ(importarArquivoNFe(*db, QDir(pastaNotas()).filePath(QStringLiteral("sumiu.xml")), {}).texto,
              QStringLiteral("Arquivo não encontrado"));
    // A folder that cannot be listed converts to false, which keeps it apart from an existing
    // folder with no files, listed below as zero rows.
    EXPECT_FALSE(arquivosXmlDaPasta(pasta.filePath(QStringLiteral("nao-existe"))));

    TfrmImportacaoXMLs j(*db);
    {
        Mensagens mensagens(pontoMostrarMensagem);
        mensagens.semprePadrao(mrOk);
        j.listarPasta(pasta.filePath(QStringLiteral("nao-existe")));
        EXPECT_EQ(std::get<0>(mensagens.ultima()), QStringLiteral("Não foi possível listar a pasta"));
        EXPECT_EQ(std::get<1>(mensagens.ultima()), pasta.filePath(QStringLiteral("nao-existe")));
    }
    j.listarPasta(pastaNotas());
    EXPECT_EQ(j.lstArquivos->rowCount(), 0);
    Progresso progresso(j);
    Mensagens mensagens(pontoMostrarMensagem);
    mensagens.semprePadrao(mrOk);
    j.ImportarTodas();
    // With no rows the run still reports once and still closes with its summary, instead of
    // returning silently.
    EXPECT_EQ(progresso.textos, QStringList{QStringLiteral("Importando notas: 0 de 0")});
    EXPECT_EQ(std::get<0>(mensagens.ultima()), QStringLiteral("Importação concluída: 0 arquivo(s)"));
    EXPECT_EQ(std::get<1>(mensagens.ultima()), QStringLiteral("0 nota(s) importada(s), 0 recusada(s)"));
}
