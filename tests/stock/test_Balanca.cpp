#include "support/BancoTeste.h"

#include "stock/ApoioEstoque.h"

#include "platform/Ambiente.h"
#include "shell/untPrincipal.h"
#include "shell/untRotinas.h"
#include "shell/untSeams.h"
#include "stock/Balanca.h"
#include "stock/untProdutoseCodigos.h"
#include "platform/relatorio/Pagina.h"

#include <QDir>
#include <QLabel>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Expected bytes: the text in Latin-1, which the code page matches for these letters.
QByteArray cp(const char *utf8) { return QString::fromUtf8(utf8).toLatin1(); }

class BalancaTeste : public BancoTeste {
protected:
    void SetUp() override
    {
        BancoTeste::SetUp();
        pastaDados = TfrmPrincipal::PastaDadosFixa;
        TfrmPrincipal::PastaDadosFixa = pasta.filePath(QStringLiteral("Corvantel/Data"));
        Ambiente::definirPastaTrabalho(pasta.path());
        QDir(pasta.path()).mkpath(QStringLiteral("Corvantel/filizola"));
        QDir(pasta.path()).mkpath(QStringLiteral("mgv5"));
        // Inserted out of order: the file follows the short description.
        executar(QString::fromUtf8("INSERT INTO TBPRODUTOS (COD, CODBALANCA, UND, DESCABREV, DESCRICAO, PRECO) VALUES "
                                   "('00000003', '0012', 'KG', 'QUEIJO MINAS', 'QUEIJO MINAS PADRAO', 12.349)"));
        executar(QString::fromUtf8("INSERT INTO TBPRODUTOS (COD, CODBALANCA, UND, DESCABREV, PRECO) VALUES "
                                   "('00000001', '0100', 'UN', 'AÇÚCAR', 9999.99)"));
        executar(QString::fromUtf8("INSERT INTO TBPRODUTOS (COD, CODBALANCA, UND, DESCABREV, PRECO) VALUES "
                                   "('00000002', '7', 'kg', 'PAO FRANCES UNIDADE GRANDE 50G', 4.35)"));
        executar(QString::fromUtf8("INSERT INTO TBPRODUTOS (COD, CODBALANCA, UND, DESCABREV, PRECO) VALUES "
                                   "('00000004', '0040', 'UN', 'ZZ CESTA', 10000.00)"));
        executar(QString::fromUtf8("INSERT INTO TBPRODUTOS (COD, CODBALANCA, UND, DESCABREV, PRECO) VALUES "
                                   "('00000005', '0050', 'UN', 'ZZ DEVOLVIDO', -1.00)"));
        executar(QString::fromUtf8("INSERT INTO TBPRODUTOS (COD, CODBALANCA, UND, DESCABREV, PRECO) VALUES "
                                   "('00000006', '', 'UN', 'SEM CODIGO', 1.00)"));
        executar(QString::fromUtf8("INSERT INTO TBPRODUTOS (COD, UND, DESCABREV, PRECO) VALUES ('00000007', 'UN', 'NULO', 1.00)"));
    }
    void TearDown() override
    {
        TfrmPrincipal::PastaDadosFixa = pastaDados;
        BancoTeste::TearDown();
    }
    static QByteArray lerArquivo(const QString &caminho)
    {
        QFile f(caminho);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<ausente>");
    }

    QString pastaDados;
};

const QByteArray kFilizola = cp("000100bAÇÚCAR                0999999000\r\n"
                                               "000007bPAO FRANCES UNIDADE GR0000435000\r\n"
                                               "000012aQUEIJO MINAS          0001234000\r\n"
                                               "000040bZZ CESTA              1000000000\r\n");
const QByteArray kToledo = cp("01001000100999999000AÇÚCAR                \r\n"
                                             "01001000007000435000PAO FRANCES UNIDADE GR\r\n"
                                             "01000000012001234000QUEIJO MINAS          \r\n");

} // namespace

TEST_F(BalancaTeste, ArquivosDasDuasBalancas)
{
    const auto produtos = lerProdutosBalanca(*db);
    ASSERT_EQ(produtos.size(), 5u); // blank and null codes are left out

    const ArquivoBalanca f = gerarArquivoBalanca(ModeloBalanca::Filizola, produtos);
    EXPECT_EQ(conteudoArquivoBalanca(f.linhas), kFilizola);
    EXPECT_EQ(f.naoEnviados, QStringList{QStringLiteral("0050")});
    const ArquivoBalanca t = gerarArquivoBalanca(ModeloBalanca::Toledo, produtos);
    EXPECT_EQ(conteudoArquivoBalanca(t.linhas), kToledo);
    EXPECT_EQ(t.naoEnviados, (QStringList{QStringLiteral("0040"), QStringLiteral("0050")}));

    // Widths kept whatever the text: no short description, a character outside the code page,
    // a control character, a long code.
    ProdutoBalanca p{QStringLiteral("1234567"), {}, QStringLiteral("CAFÉ\tMOÍDO ☕ 500G EXTRA FORTE"), QStringLiteral("UN"),
                     Decimal::deInteiro(1)};
    EXPECT_EQ(conteudoArquivoBalanca({*linhaBalanca(ModeloBalanca::Toledo, p)}),
              cp("010011234567000100000CAFÉ MOÍDO ? 500G EXTR\r\n"));
    p.preco.reset();
    EXPECT_TRUE(linhaBalanca(ModeloBalanca::Filizola, p)->endsWith(QStringLiteral("0000000000")));
}

TEST_F(BalancaTeste, JanelaGeraGravaEAvisa)
{
    RoteiroModal mensagens(pontoMostrarMensagem);
    mensagens.semprePadrao(mrCancelar);
    TfrmProdutoseCodigos janela(*db);
    janela.btGerar->click();
    ASSERT_EQ(mensagens.chamadas().size(), 1u);
    EXPECT_EQ(std::get<0>(mensagens.chamadas()[0]), QStringLiteral("Informe o modelo do arquivo"));

    const QString filizola = pasta.filePath(QStringLiteral("Corvantel/filizola/cadtxt.txt"));
    QDir(pasta.filePath(QStringLiteral("Corvantel/filizola"))).removeRecursively(); // a fresh install
    janela.rbFilizola->setChecked(true);
    EXPECT_EQ(janela.lbArquivo->text(), QStringLiteral("Arquivo: ") + QDir::toNativeSeparators(filizola));
    EXPECT_EQ(caminhoArquivoBalanca(ModeloBalanca::Filizola), filizola);
    janela.btGerar->click();
    janela.btGerar->click(); // twice: the same file, no line repeated
    EXPECT_EQ(lerArquivo(filizola), kFilizola);
    EXPECT_EQ(janela.Memo1->document()->lineCount(), 4);
    capturarEstoque(janela, QStringLiteral("TfrmProdutoseCodigos"));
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
    janela.rbToledo->setChecked(true);
    janela.btGerar->click();
    EXPECT_EQ(std::get<0>(mensagens.chamadas().back()), QStringLiteral("Não foi possível gravar o arquivo"));
    EXPECT_TRUE(std::get<2>(mensagens.chamadas().back()).contains(QStringLiteral("mgv5/TXITENS.TXT")));
    EXPECT_FALSE(QDir(pasta.filePath(QStringLiteral("mgv5"))).exists());
    EXPECT_EQ(janela.Memo1->document()->lineCount(), 3);

    // A file that cannot be replaced (a folder by that name) is reported and left as it was.
    QFile::remove(filizola);
    QDir().mkpath(filizola + QStringLiteral("/x"));
    janela.rbFilizola->setChecked(true);
    janela.btGerar->click();
    EXPECT_EQ(std::get<0>(mensagens.chamadas().back()), QStringLiteral("Não foi possível gravar o arquivo"));
    EXPECT_TRUE(QDir(filizola + QStringLiteral("/x")).exists());
    EXPECT_EQ(janela.Memo1->document()->lineCount(), 4);
}
