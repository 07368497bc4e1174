#include "stock/regras/ImportacaoXMLsTeste.h"

#include "stock/regras/ImportacaoLote.h"
#include "support/Consultas.h"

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
              QStringLiteral("6.0000|UN|72.000|12.0000|2.00|6.0000"));
    EXPECT_EQ(valor(QStringLiteral("SELECT ESTOQUE FROM TBESTOQUESDET")), QStringLiteral("72.00"));
}

// A save the database refuses writes nothing: the file's line names the error, which comes back
// for the window's log; a file refused before the save hands nothing back.
TEST_F(ImportacaoXMLs, AFailedSaveHandsItsErrorBackForTheLog)
{
    executar(QStringLiteral("CREATE EXCEPTION EX_FALHA_TESTE 'Falha provocada pelo teste'"));
    executar(QStringLiteral("CREATE TRIGGER TG_FALHA_TESTE FOR TBENTRADASDET BEFORE INSERT AS BEGIN "
                            "EXCEPTION EX_FALHA_TESTE; END"));
    copiar(Cookies, QStringLiteral("cookies.xml"));
    const auto r = importarArquivoNFe(*db, QDir(pastaNotas()).filePath(QStringLiteral("cookies.xml")), {});
    EXPECT_EQ(r.situacao, ResultadoArquivoNFe::Situacao::Erro);
    EXPECT_TRUE(r.texto.startsWith(QStringLiteral("Erro: "))) << r.texto.toStdString();
    EXPECT_TRUE(r.texto.contains(QStringLiteral("Falha provocada pelo teste"))) << r.texto.toStdString();
    ASSERT_TRUE(r.erro);
    try {
        std::rethrow_exception(r.erro);
    } catch (const std::exception &e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("Falha provocada pelo teste"))) << e.what();
    }
    EXPECT_EQ(valor(QStringLiteral("SELECT (SELECT COUNT(*) FROM TBENTRADAS) + (SELECT COUNT(*) FROM TBFORN) FROM RDB$DATABASE")),
              QStringLiteral("0"));

    EXPECT_FALSE(importarArquivoNFe(*db, QDir(pastaNotas()).filePath(QStringLiteral("sumiu.xml")), {}).erro);
}
