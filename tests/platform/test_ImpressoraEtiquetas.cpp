/*
 * Prints a small label through ComponenteETQ with an ordinary file standing in as the port, then
 * checks the bytes that reached it. Model, port, resolution and temperature are set before Ativar,
 * drawing calls follow, Imprimir gives the number of copies, and Desativar ends the job before the
 * file is read. The remaining checks cover escaping, unit conversion and failures in Ativar.
 */
#include "platform/ImpressoraEtiquetas.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Everything but the parameters is fixed, so the expected strings depend on these numbers: 185 and
// 325 place the text, 15 and 40 the bars, 45 is the bar height and 3 the copies.
QByteArray imprimir(ModeloETQ modelo, const QString &porta, const QString &texto, ExibeCodigoETQ exibe,
                    ResolucaoETQ dpi = ResolucaoETQ::dpi203)
{
    ComponenteETQ c;
    c.Modelo = modelo;
    c.Porta = porta;
    c.DPI = dpi;
    c.Temperatura = 17;
    c.Ativar();
    c.ImprimirTexto(OrientacaoETQ::orNormal, QStringLiteral("2"), 1, 3, 185, 325, texto);
    c.ImprimirBarras(OrientacaoETQ::or90, barEAN13, QStringLiteral("2"), QStringLiteral("2"), 15, 40,
                     QStringLiteral("7891234567895"), 45, exibe);
    c.Imprimir(3);
    c.Desativar();
    QFile f(porta);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

} // namespace

TEST(ImpressoraEtiquetas, BytesDeCadaLinguagem)
{
    // Temperature 17 appears as 17 in PPLA and ZPL II but as 15 in EPL2 and PPLB. PPLA keeps
    // positions as given, zero-padded (0185, 0325), whereas the others carry dots, horizontal
    // first: 260,148. The EPL2 and PPLB bytes differ only in the B or N that follows exibe.
    struct Caso { const char *nome; ModeloETQ modelo; ExibeCodigoETQ exibe; QByteArray esperado; };
    const Caso casos[] = {
        {"PPLA", ModeloETQ::etqPpla, ExibeCodigoETQ::becNAO,
         QByteArray("\x02m\x02L\rD11\rH17\r" "121300001850325PÃO\r" "2f2204500150040" "7891234567895\r" "Q0003\rE\r")},
        {"EPL2", ModeloETQ::etqEpl2, ExibeCodigoETQ::becPadrao,
         QByteArray("N\nD15\nA260,148,0,2,1,3,N,\"PÃO\"\nB32,12,1,E30,2,2,36,B,\"7891234567895\"\nP3\n")},
        {"PPLB", ModeloETQ::etqPplb, ExibeCodigoETQ::becNAO,
         QByteArray("N\nD15\nA260,148,0,2,1,3,N,\"PÃO\"\nB32,12,1,E30,2,2,36,N,\"7891234567895\"\nP3\n")},
        {"ZPL II", ModeloETQ::etqZPLII, ExibeCodigoETQ::becSIM,
         QByteArray("~SD17^XA\n^FO260,148^A2N,3,1^FDPÃO^FS\n^FO32,12^BY2^BER,36,Y,N^FD7891234567895^FS\n^PQ3\n^XZ\n")},
    };
    for (const Caso &c : casos) {
        QTemporaryDir dir;
        const QString porta = dir.filePath(QStringLiteral("porta"));
        QByteArray esperado = c.esperado;
        // The literal holds this letter as two UTF-8 bytes, but the printer data has one.
        esperado.replace("Ã", "\xC3"); // Windows-1252
        EXPECT_EQ(imprimir(c.modelo, porta, QStringLiteral("PÃO"), c.exibe), esperado) << c.nome;
    }
}

TEST(ImpressoraEtiquetas, TextoEscapadoEQuebrasRemovidas)
{
    QTemporaryDir dir;
    const QString porta = dir.filePath(QStringLiteral("p"));
    const QByteArray epl = imprimir(ModeloETQ::etqEpl2, porta, QStringLiteral("TV 32\" \\A\r\nB"), ExibeCodigoETQ::becPadrao);
    // Quote and backslash each gain a backslash, since a bare quote would end the field, and the
    // line break vanishes because it would end the command.
    EXPECT_TRUE(epl.contains("N,\"TV 32\\\" \\\\AB\"\n")) << epl.constData();
    // The path is reused, so the old job must go before the next one is read.
    QFile::remove(porta);
    const QByteArray zpl = imprimir(ModeloETQ::etqZPLII, porta, QStringLiteral("A^B~C_D"), ExibeCodigoETQ::becPadrao);
    // Caret and tilde begin ZPL commands and underscore introduces the hex codes, so all three are
    // written as hex after ^FH.
    EXPECT_TRUE(zpl.contains("^FH^FDA_5EB_7EC_5FD^FS\n")) << zpl.constData();
}

TEST(ImpressoraEtiquetas, PontosPorResolucaoArredondadosParaCima)
{
    QTemporaryDir dir;
    struct Caso { ResolucaoETQ dpi; const char *esperado; };
    // Dots per millimetre are rounded up before scaling: 300 dpi is 11.8, taken as 12, so 325
    // tenths of a millimetre become 390.
    const Caso casos[] = {{ResolucaoETQ::dpi203, "A260,148,"}, {ResolucaoETQ::dpi300, "A390,222,"}, {ResolucaoETQ::dpi600, "A780,444,"}};
    for (const Caso &c : casos) {
        const QString porta = dir.filePath(QStringLiteral("p%1").arg(int(c.dpi)));
        EXPECT_TRUE(imprimir(ModeloETQ::etqEpl2, porta, QStringLiteral("X"), ExibeCodigoETQ::becPadrao, c.dpi).contains(c.esperado));
    }
}

TEST(ImpressoraEtiquetas, SemLinguagemOuPortaRuimNadaEscrito)
{
    QTemporaryDir dir;
    ComponenteETQ c;
    c.Modelo = ConverterETQ(QStringLiteral("etqDesconhecida"));
    EXPECT_EQ(c.Modelo, ModeloETQ::Nenhum);
    c.Porta = dir.filePath(QStringLiteral("p"));
    EXPECT_THROW(c.Ativar(), ErroEtiqueta);
    // An unknown language must be rejected before the port is opened, or an empty file would
    // remain.
    EXPECT_FALSE(QFile::exists(c.Porta));
    EXPECT_EQ(ConverterETQ(QStringLiteral("ETQPPLA")), ModeloETQ::etqPpla);
    EXPECT_EQ(ConverterETQ(QStringLiteral("etqzplii")), ModeloETQ::etqZPLII);

    c.Modelo = ModeloETQ::etqEpl2;
    c.Porta = dir.filePath(QStringLiteral("sem/pasta/p"));
    // A plain EXPECT_THROW could not inspect the message, which has to name the port that failed
    // to open.
    try {
        c.Ativar();
        FAIL();
    } catch (const ErroEtiqueta &e) {
        EXPECT_TRUE(e.mensagem().contains(c.Porta));
    }
}
