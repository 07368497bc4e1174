#include "stock/regras/ApoioBalanca.h"

#include "stock/ApoioEstoque.h"

#include "platform/Ambiente.h"
#include "shell/untPrincipal.h"
#include "shell/untRotinas.h"
#include "shell/untSeams.h"
#include "stock/untProdutoseCodigos.h"
#include "platform/relatorio/Pagina.h"

#include <QDir>
#include <QLabel>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

// The main window's fixed data folder in the test folder: the product's folder is its parent.
class BalancaTeste : public BalancaBase {
protected:
    void SetUp() override
    {
        // PastaDadosFixa is static and outlives the test, so its value is kept here for TearDown.
        // The replacement is built from pasta only after the base set-up has run.
        pastaDados = TfrmPrincipal::PastaDadosFixa;
        BalancaBase::SetUp();
        TfrmPrincipal::PastaDadosFixa = pasta.filePath(QStringLiteral("Corvantel/Data"));
    }
    void TearDown() override
    {
        TfrmPrincipal::PastaDadosFixa = pastaDados;
        BalancaBase::TearDown();
    }

    QString pastaDados;
};

} // namespace

TEST_F(BalancaTeste, JanelaGeraGravaEAvisa)
{
    // Must exist before the first click, since it takes the place of the modal message and answers
    // it; otherwise the test would stop at a dialog.
    RoteiroModal mensagens(pontoMostrarMensagem);
    mensagens.semprePadrao(mrCancelar);
    TfrmProdutoseCodigos janela(*db);
    janela.btGerar->click();
    ASSERT_EQ(mensagens.chamadas().size(), 1u);
    EXPECT_EQ(std::get<0>(mensagens.chamadas()[0]), QStringLiteral("Informe o modelo do arquivo"));

    const QString filizola = pasta.filePath(QStringLiteral("Corvantel/filizola/cadtxt.txt"));
    // With the folder gone, the later read of the file proves that generating for Filizola creates
    // the folder itself.
    QDir(pasta.filePath(QStringLiteral("Corvantel/filizola"))).removeRecursively(); // a fresh install
    janela.rbFilizola->setChecked(true);
    EXPECT_EQ(janela.lbArquivo->text(), QStringLiteral("Arquivo: ") + QDir::toNativeSeparators(filizola));
    EXPECT_EQ(caminhoArquivoBalanca(ModeloBalanca::Filizola, TfrmPrincipal::pastaDoProduto(QStringLiteral("filizola"))),
              filizola);
    janela.btGerar->click();
    janela.btGerar->click(); // twice: the same file, no line repeated
    EXPECT_EQ(lerArquivo(filizola), kFilizola);
    EXPECT_EQ(janela.Memo1->document()->lineCount(), 4);
    capturarEstoque(janela, QStringLiteral("TfrmProdutoseCodigos"));
    // The file is written all the same; the message only lists the product left out, 0050.
    EXPECT_EQ(std::get<0>(mensagens.chamadas().back()), QStringLiteral("Produtos não enviados à balança:"));
    EXPECT_EQ(std::get<2>(mensagens.chamadas().back()), QStringLiteral("0050"));
    janela.show();
    capturarEstoque(janela, QStringLiteral("produtos_codigos"));

    // The printed list, by full description.
    RoteiroModal previa(pontoVisualizarRelatorio);
    previa.semprePadrao(0);
    janela.btImprimir->click();
    ASSERT_EQ(previa.chamadas().size(), 1u);
    const rel::Documento &d = *std::get<0>(previa.ultima());
    capturarEstoque(d, QStringLiteral("relatorio_balancas"));
    const QStringList textos = d.pagina(0).textos();
    for (const char *s : {"RELATÓRIO DE PRODUTOS E CODIGOS DAS BALANÇAS", "PAG.: 1", "QUEIJO MINAS PADRAO", "UNIDADE"})
        EXPECT_TRUE(textos.contains(QString::fromUtf8(s))) << s << "\n" << textos.join(u'|').toStdString();

    // Toledo without its folder: the error names the file, nothing is created, the lines stay.
    QDir(pasta.filePath(QStringLiteral("mgv5"))).removeRecursively();
    // Unlike the Filizola folder, the Toledo one is not created on demand: its absence is reported
    // as an error.
    janela.rbToledo->setChecked(true);
    janela.btGerar->click();
    EXPECT_EQ(std::get<0>(mensagens.chamadas().back()), QStringLiteral("Não foi possível gravar o arquivo"));
    EXPECT_TRUE(std::get<2>(mensagens.chamadas().back()).contains(QStringLiteral("mgv5/TXITENS.TXT")));
    EXPECT_FALSE(QDir(pasta.filePath(QStringLiteral("mgv5"))).exists());
    // Three lines against Filizola's four show that the preview was refilled for Toledo although
    // the file could not be written.
    EXPECT_EQ(janela.Memo1->document()->lineCount(), 3);

    // A file that cannot be replaced (a folder by that name) is reported and left as it was.
    QFile::remove(filizola);
    // The file is removed first because mkpath cannot create a folder where a file has the same
    // name. The subfolder x keeps the new folder from being empty and serves as proof that it was
    // left untouched.
    QDir().mkpath(filizola + QStringLiteral("/x"));
    janela.rbFilizola->setChecked(true);
    janela.btGerar->click();
    EXPECT_EQ(std::get<0>(mensagens.chamadas().back()), QStringLiteral("Não foi possível gravar o arquivo"));
    EXPECT_TRUE(QDir(filizola + QStringLiteral("/x")).exists());
    EXPECT_EQ(janela.Memo1->document()->lineCount(), 4);
}
