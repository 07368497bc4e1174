#include "stock/untImportacaoXMLs.h"
#include "shell/untRotinas.h"
#include "support/BancoTeste.h"
#include "ApoioEstoque.h"
#include "NotasDeTeste.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTableWidget>

namespace {

using Mensagens = RoteiroModal<int(QString, QString, QString, TipoMensagem, BotaoPadrao)>;

// One item each, with a real barcode: cookies (6 UN at 1.51), oats (72 UN at 4.36); two items,
// the first of them unknown here.
const char *const Cookies = "35180834128745000152550010000476121675985748-nfe.xml";
const char *const Aveia = "35180834128745000152550010000476781421693968-nfe.xml";
const char *const DoisItens = "35180834128745000152550010000476711079516696-nfe.xml";

// The window's progress reports as they come; the waiting panel is captured at the second.
struct Progresso {
    QStringList textos;
    explicit Progresso(TfrmImportacaoXMLs &j)
    {
        ligacao = QObject::connect(&j, &TfrmImportacaoXMLs::progresso, [this](const QString &t) {
            textos << t;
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

} // namespace

class ImportacaoXMLs : public BancoTeste {
protected:
    void SetUp() override
    {
        BancoTeste::SetUp();
        executar(QStringLiteral("INSERT INTO TB_SPEDF_EMPRESA (ID, NOME_EMPRESA, COD_MUNICIPIO) VALUES (1, 'LOJA', 3550308)"));
        produto("00000001", "7897846901683", "10");
        produto("00000002", "7897846900181", "5");
        produto("00000003", "7897846902185", "8");
        QDir().mkpath(pastaNotas());
    }

    void produto(const char *cod, const char *barras, const char *preco, int tr = 0, const char *embalagem = "0")
    {
        executar(QStringLiteral("INSERT INTO TBPRODUTOS (COD, BARRAS, DESCRICAO, PRECO, CUSTO, TR, QEMBALAGEM, UNIDADE, "
                                "UNIDADE_C, UNCOMPRA, UND, UNDC, CEST, REFERENCIA) VALUES ('%1', '%2', 'PRODUTO %1', %3, 1, "
                                "%4, %5, 'UNIDADE', 'CAIXA', 'CAIXA', 'UN', 'CX', '1234567', 'REF%1')")
                     .arg(QLatin1String(cod), QLatin1String(barras), QLatin1String(preco))
                     .arg(tr)
                     .arg(QLatin1String(embalagem)));
    }

    QString pastaNotas() const { return pasta.filePath(QStringLiteral("notas")); }

    void copiar(const char *origem, const QString &nome)
    {
        ASSERT_TRUE(QFile::copy(arquivoXml(origem), QDir(pastaNotas()).filePath(nome))) << nome.toStdString();
    }
    void escrever(const QString &nome, const QByteArray &conteudo)
    {
        QFile f(QDir(pastaNotas()).filePath(nome));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(conteudo);
    }

    // The list as the window shows it: file, outcome, entries.
    static QStringList lista(const TfrmImportacaoXMLs &j)
    {
        QStringList r;
        for (int i = 0; i < j.lstArquivos->rowCount(); ++i)
            r << j.lstArquivos->item(i, 0)->text() + u'|' + j.lstArquivos->item(i, 1)->text() + u'|'
                     + (j.lstArquivos->item(i, 2)->text().isEmpty() ? QString() : QStringLiteral("entrada"));
        return r;
    }
};

// A folder of good, repeated, invalid and unpriced files: each gets its outcome, only the good
// notes reach stock, and a bad file never stops the run.
TEST_F(ImportacaoXMLs, EachFileOfTheFolderGetsItsOutcome)
{
    copiar(Cookies, QStringLiteral("a-boa.xml"));
    copiar(Cookies, QStringLiteral("b-repetida.xml"));
    escrever(QStringLiteral("c-texto.xml"), "isto nao e uma nota");
    copiar(DoisItens, QStringLiteral("d-sem-preco.xml"));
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
    EXPECT_EQ(std::get<1>(mensagens.ultima()), QStringLiteral("2 nota(s) importada(s), 3 recusada(s)"));
    EXPECT_EQ(std::get<2>(mensagens.ultima()), QStringLiteral("1 já importadas, 1 inválidas, 1 com itens sem preço ou CFOP"));
    capturarEstoque(j, QStringLiteral("importacaoxmls"));

    // Only the good notes: two entries, their items posted; the skipped files left nothing.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM TBENTRADAS")), QStringLiteral("2"));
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
    progresso.textos.clear();
    j.ImportarSelecionada();
    EXPECT_EQ(lista(j).value(4), QStringLiteral("e-maiuscula.XML|Já importada|"));
    EXPECT_EQ(progresso.textos, QStringList{QStringLiteral("Importando notas: 1 de 1")});
}

// The batch on a TXT note whose totals do not match its items and on a protocol key written with
// "NFe" in front: the first is named and refused with nothing written, the second goes into stock.
TEST_F(ImportacaoXMLs, TxtRefusedByItsTotalsAndProtocolKeyWithNFe)
{
    escrever(QStringLiteral("soma.xml"),
             "NOTAFISCAL|1\nA|4.00|NFe35180834128745000152550010000476861118934859|\n"
             "B|35|1|Venda|55|1|7|2019-02-10T10:11:12-03:00||0|1|3550308|1|1|5|2|1|0|1|0|1.0\nC02|34128745000152|\n"
             "H|1||\nI|P1|7897846901683|Prod|39209910||5102|UN|1|100|100.00||UN|1|100|||||1|\n"
             "W02|0|0|0|0|0|0|0|0|90.00|0|0|0|0|0|0|0|0|0|90.00|\n");
    QFile origem(arquivoXml(Cookies));
    ASSERT_TRUE(origem.open(QIODevice::ReadOnly));
    QByteArray xml = origem.readAll();
    ASSERT_TRUE(xml.contains("<chNFe>3518"));
    escrever(QStringLiteral("protocolo.xml"), xml.replace("<chNFe>3518", "<chNFe>NFe3518"));

    const auto soma = importarArquivoNFe(*db, QDir(pastaNotas()).filePath(QStringLiteral("soma.xml")), {});
    EXPECT_EQ(soma.situacao, ResultadoArquivoNFe::Situacao::Invalido);
    EXPECT_EQ(soma.texto, QStringLiteral("Arquivo NFe Inválido: Os totais do registro W02 não conferem com os itens da nota"));
    EXPECT_EQ(valor(QStringLiteral("SELECT (SELECT COUNT(*) FROM TBENTRADAS) + (SELECT COUNT(*) FROM TBFORN) FROM RDB$DATABASE")),
              QStringLiteral("0"));

    const auto protocolo = importarArquivoNFe(*db, QDir(pastaNotas()).filePath(QStringLiteral("protocolo.xml")), {});
    EXPECT_EQ(protocolo.texto, QStringLiteral("Importada"));
    EXPECT_EQ(valor(QStringLiteral("SELECT CHAVE_NFE FROM TBENTRADAS")), QStringLiteral("35180834128745000152550010000476121675985748"));
}

// A linked product sold by the unit and bought by the box of 12: the box at 24.00 costs 2.00
// per unit; the product's units, package, relation type, CEST and reference stay.
TEST_F(ImportacaoXMLs, BatchKeepsTheLinkedProductWhole)
{
    executar(QStringLiteral("UPDATE TBPRODUTOS SET TR = 2, QEMBALAGEM = 12 WHERE COD = '00000001'"));
    QFile origem(arquivoXml(Cookies));
    ASSERT_TRUE(origem.open(QIODevice::ReadOnly));
    QByteArray xml = origem.readAll();
    xml.replace("<vUnTrib>1.5100000</vUnTrib>", "<vUnTrib>24.0000000</vUnTrib>");
    escrever(QStringLiteral("caixa.xml"), xml);

    const ResultadoArquivoNFe r =
        importarArquivoNFe(*db, QDir(pastaNotas()).filePath(QStringLiteral("caixa.xml")), ConfiguracaoProdutos{});
    ASSERT_EQ(r.situacao, ResultadoArquivoNFe::Situacao::Importada) << r.texto.toStdString();
    EXPECT_EQ(linhaDaConsulta(*db, QStringLiteral("SELECT CUSTO, PRECO, MARGEM, UNIDADE, UNIDADE_C, UNCOMPRA, UND, UNDC, "
                                                  "QEMBALAGEM, TR, CEST, REFERENCIA, NCM, CFOP FROM TBPRODUTOS "
                                                  "WHERE COD = '00000001'")),
              QStringLiteral("2.000|10.000|400.000|UNIDADE|CAIXA|CAIXA|UN|CX|12.0000|2|1234567|REF00000001|19059020|5405"));
    EXPECT_EQ(linhaDaConsulta(*db, QStringLiteral("SELECT QUANT, UND, QNT_UND_VENDA, QEMBALAGEM, CUSTO_UND_VENDA, "
                                                  "QNT_UND_TRIBUTACAO FROM TBENTRADASDET")),
              QStringLiteral("6.000|UN|72.00|12.0000|2.00|6.00"));
    EXPECT_EQ(valor(QStringLiteral("SELECT ESTOQUE FROM TBESTOQUESDET")), QStringLiteral("72.00"));
}

// A file that vanished, a folder that cannot be listed, an empty folder.
TEST_F(ImportacaoXMLs, MissingFileAndFolders)
{
    EXPECT_EQ(importarArquivoNFe(*db, QDir(pastaNotas()).filePath(QStringLiteral("sumiu.xml")), {}).texto,
              QStringLiteral("Arquivo não encontrado"));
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
    EXPECT_EQ(progresso.textos, QStringList{QStringLiteral("Importando notas: 0 de 0")});
    EXPECT_EQ(std::get<0>(mensagens.ultima()), QStringLiteral("Importação concluída: 0 arquivo(s)"));
    EXPECT_EQ(std::get<1>(mensagens.ultima()), QStringLiteral("0 nota(s) importada(s), 0 recusada(s)"));
}
