/*
 * Prints product labels to a file in place of a printer and checks the bytes sent, either against
 * stored golden files or by counting fields. The fixture sets the options and the product; its
 * helper answers the count prompt, prints and reads the port file back. Two kinds of state matter:
 * a global label counter that carries over between windows, and printer settings that stay in one
 * window from job to job. Tests that need defaults therefore create a new window per case.
 */
#include "masterdata/untEtiquetas.h"
#include "shell/untRotinas.h"
#include "CaminhosTeste.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QString golden(const QString &nome) { return QStringLiteral(CORVANTEL_FONTES_DIR "/tests/masterdata/dados/") + nome; }

// A file that cannot be opened and an empty one both give an empty array. That suits the "nothing
// sent" checks, where the port file may never have been created.
QByteArray lerArquivo(const QString &caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Compares what was sent with its golden file (CORVANTEL_GRAVAR_GOLDEN writes it instead).
void conferirGolden(const QByteArray &enviado, const QString &nome)
{
    // Recording falls through to the comparison, which then reads back what was just written. The
    // inner scope matters: g is destroyed, and so flushed and closed, before that read.
    if (qEnvironmentVariableIsSet("CORVANTEL_GRAVAR_GOLDEN")) {
        QFile g(golden(nome));
        ASSERT_TRUE(g.open(QIODevice::WriteOnly));
        g.write(enviado);
    }
    EXPECT_EQ(enviado, lerArquivo(golden(nome))) << qPrintable(nome);
}

class Etiquetas : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The counter is global and supplies the default of the next count prompt, so a value left
        // by another test would change what the prompt shows.
        ContadorEtiquetas = 0;
        porta = pasta.filePath(QStringLiteral("impressora.prn"));
        // The port is an ordinary file path in the temporary folder, which makes the printer's
        // input readable afterwards.
        opcoes.porta = porta;
        opcoes.loja = QStringLiteral("LOJA DA ESQUINA");
        opcoes.cab1 = QStringLiteral("RUA DAS FLORES, 10");
        opcoes.cab2 = QStringLiteral("FONE 3222-1100");
        opcoes.temperatura = 12;
        opcoes.diasCobranca = 5;
        produto.descricao = QStringLiteral("CAMISETA MASCULINA MANGA LONGA AZUL");
        produto.referencia = QStringLiteral("CM-01");
        produto.barras = QStringLiteral("7891234567895");
        produto.preco = *Decimal::deTexto(u"49.9");
    }
    // Prints `modelo` answering the count prompt with `resposta`; the bytes sent.
    QByteArray imprimir(EtiquetasProduto &e, int modelo, const QString &resposta)
    {
        // Removes the previous job's output, so an empty result means that this call sent nothing.
        QFile::remove(porta);
        opcoes.modelo = modelo;
        RoteiroModal numero(pontoCaixaEntrada);
        numero.responder(resposta);
        e.ImprimirEtiquetas(opcoes, produto);
        return lerArquivo(porta);
    }

    QTemporaryDir pasta;
    QString porta;
    OpcoesEtiqueta opcoes;
    ProdutoEtiqueta produto;
};

TEST_F(Etiquetas, Layout1NasQuatroLinguagens)
{
    // The first two cases differ only in letter case and share one golden file, which fixes that
    // the language name is matched without regard to case.
    const struct {
        const char *linguagem, *arquivo;
    } casos[] = {{"etqPpla", "etq1_ppla.prn"},
                 {"ETQPPLA", "etq1_ppla.prn"},
                 {"etqPplb", "etq1_pplb.prn"},
                 {"etqZPLII", "etq1_zpl.prn"},
                 {"etqepl2", "etq1_epl2.prn"}};
    for (const auto &c : casos) {
        EtiquetasProduto e;
        opcoes.tipoEtq = QString::fromLatin1(c.linguagem);
        conferirGolden(imprimir(e, 1, QStringLiteral("2")), QString::fromLatin1(c.arquivo));
    }
}

TEST_F(Etiquetas, LinguagemDesconhecidaFalhaSemEnviar)
{
    EtiquetasProduto e;
    opcoes.tipoEtq = QStringLiteral("ETQXYZ");
    // Prints directly instead of through the helper, because the exception would leave the helper
    // before it read the port. The file is therefore cleared here, and the component must not stay
    // active after the failure.
    QFile::remove(porta);
    opcoes.modelo = 1;
    RoteiroModal numero(pontoCaixaEntrada);
    numero.responder(QStringLiteral("1"));
    EXPECT_THROW(e.ImprimirEtiquetas(opcoes, produto), ErroEtiqueta);
    EXPECT_TRUE(lerArquivo(porta).isEmpty());
    EXPECT_FALSE(e.componente.ativo());
}

TEST_F(Etiquetas, Layouts2a5Golden)
{
    // Layout 4 is asked for five labels, an odd number, so its golden file holds full rows as well
    // as a half-filled one.
    const struct {
        int modelo;
        const char *resposta, *arquivo;
    } casos[] = {{2, "1", "etq2.prn"}, {3, "3", "etq3.prn"}, {4, "5", "etq4_5.prn"}, {5, "2", "etq5.prn"}};
    for (const auto &c : casos) {
        EtiquetasProduto e;
        conferirGolden(imprimir(e, c.modelo, QString::fromLatin1(c.resposta)), QString::fromLatin1(c.arquivo));
    }
}

TEST_F(Etiquetas, DuplasPorQuantidade)
{
    EtiquetasProduto e;
    // 0: nothing; 1: one row with the left label; 4: two rows of two; 5: two rows and one left label.
    EXPECT_TRUE(imprimir(e, 4, QStringLiteral("0")).isEmpty());
    const QByteArray um = imprimir(e, 4, QStringLiteral("1"));
    EXPECT_EQ(um.count("\nP1\n"), 1);
    EXPECT_EQ(um.count("B150,"), 0); // 150 tenths at 203 dpi are 120 dots; the right label is at 464
    EXPECT_EQ(um.count(",\"7891234567895\""), 1);
    const QByteArray quatro = imprimir(e, 4, QStringLiteral("4"));
    // Four labels are one two-label row printed twice: P2 repeats the row, so the barcode appears
    // only twice in the bytes.
    EXPECT_EQ(quatro.count("\nP2\n"), 1);
    EXPECT_EQ(quatro.count(",\"7891234567895\""), 2);
    EXPECT_EQ(quatro.count("P1\n"), 0);
    const QByteArray cinco = imprimir(e, 4, QStringLiteral("5"));
    EXPECT_EQ(cinco.count("\nP2\n"), 1);
    EXPECT_EQ(cinco.count("\nP1\n"), 1);
    // Five labels give two barcodes in the repeated row and one in the single left label, hence
    // three.
    EXPECT_EQ(cinco.count(",\"7891234567895\""), 3);
    // Each row starts its own label: the vertical offset DIASCOBRANCA moves every element.
    EXPECT_TRUE(cinco.contains("B120,124,0,E30,2,2,64,B,\"7891234567895\"\n")) << cinco.toStdString();
}

TEST_F(Etiquetas, QuebraDaDescricao)
{
    // Positions count from 1. The blanks fall at 9, 19, 25 and 31, and 25 is the last one not
    // beyond 26. A text with no blank breaks at 26.
    EXPECT_EQ(BuscarQuebraLinha(QStringLiteral("CAMISETA MASCULINA MANGA LONGA AZUL")), 25);
    EXPECT_EQ(BuscarQuebraLinha(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZABCD")), 26);
    // Layout 1 ignores words and cuts after 25 characters: 25 letters leave the second line empty,
    // and the 26th moves down alone.
    const struct {
        const char *descricao, *linha1, *linha2;
    } casos[] = {
        {"ABCDEFGHIJKLMNOPQRSTUVWXY", "ABCDEFGHIJKLMNOPQRSTUVWXY", ""},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", "ABCDEFGHIJKLMNOPQRSTUVWXY", "Z"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ1234", "ABCDEFGHIJKLMNOPQRSTUVWXY", "Z1234"},
    };
    // Layout 1 in ZPL: each description line centred in 30 on its own field.
    opcoes.tipoEtq = QStringLiteral("etqZPLII");
    for (const auto &c : casos) {
        EtiquetasProduto e;
        produto.descricao = QString::fromLatin1(c.descricao);
        const QByteArray b = imprimir(e, 1, QStringLiteral("1"));
        const QString l1 = QString::fromLatin1(c.linha1), l2 = QString::fromLatin1(c.linha2);
        // Pads on the left by 15 minus half the length, then fills to 30. For 25 characters that
        // is 3 blanks, the text and 2 blanks. An empty line becomes 30 blanks, and the test
        // expects that field to be sent too.
        const auto centrado = [](const QString &t) {
            return (QString(15 - t.size() / 2, u' ') + t).leftJustified(30, u' ').toLatin1();
        };
        EXPECT_EQ(b.count("^FD" + centrado(l1) + "^FS"), 3) << c.descricao;
        EXPECT_EQ(b.count("^FD" + centrado(l2) + "^FS"), 3) << c.descricao;
    }
    // Layout 5 breaks at the last blank up to position 26.
    EtiquetasProduto e;
    produto.descricao = QStringLiteral("CAMISETA MASCULINA MANGA LONGA AZUL");
    const QByteArray b = imprimir(e, 5, QStringLiteral("1"));
    // The first part keeps its closing blank and so fills 25 columns. The second is centred in the
    // same width: 7 blanks, 10 characters, 8 blanks.
    EXPECT_EQ(b.count("^FDCAMISETA MASCULINA MANGA ^FS"), 6) << b.toStdString();
    EXPECT_EQ(b.count("^FD       LONGA AZUL        ^FS"), 6);
}

TEST_F(Etiquetas, ContadorPassaDeUmaImpressaoParaOutra)
{
    EtiquetasProduto e;
    opcoes.tipoEtq = QStringLiteral("etqPpla");
    opcoes.modelo = 1;
    RoteiroModal numero(pontoCaixaEntrada);
    numero.responder(QStringLiteral("7"));
    e.ImprimirEtiquetas(opcoes, produto);
    EXPECT_EQ(std::get<2>(numero.ultima()), QStringLiteral("1")); // shown as 1 before the first
    EXPECT_EQ(std::get<0>(numero.ultima()), QStringLiteral("Impressão de Etiquetas "));
    EXPECT_EQ(std::get<1>(numero.ultima()), QStringLiteral("Número de Cópias (3x)"));
    EtiquetasProduto outra; // another window, the same run
    // The first job left 7 in the counter, which the second window offers as its default although
    // it is a different object. The answer 2 then replaces it.
    numero.responder(QStringLiteral("2"));
    opcoes.modelo = 5;
    outra.ImprimirEtiquetas(opcoes, produto);
    EXPECT_EQ(std::get<2>(numero.ultima()), QStringLiteral("7"));
    EXPECT_EQ(std::get<1>(numero.ultima()), QStringLiteral("Quantas linhas de etiquedas deseja imprimir? (3x)"));
    EXPECT_EQ(ContadorEtiquetas, 2);
}

TEST_F(Etiquetas, NumeroInvalidoESemBarrasNadaEnviam)
{
    // Text, zero, a number that is too large and a fraction all end in the same message with
    // nothing sent.
    for (const char *r : {"abc", "0", "10000", "2,5"}) {
        EtiquetasProduto e;
        RoteiroModal msg(pontoMostrarMensagem);
        msg.responder(mrCancelar);
        EXPECT_TRUE(imprimir(e, 2, QString::fromLatin1(r)).isEmpty()) << r;
        EXPECT_EQ(std::get<0>(msg.ultima()), QStringLiteral("Não é um numero válido")) << r;
    }
    EtiquetasProduto e;
    // A barcode made only of blanks counts as missing.
    produto.barras = QStringLiteral("  ");
    RoteiroModal msg(pontoMostrarMensagem);
    msg.responder(mrCancelar);
    EXPECT_TRUE(imprimir(e, 3, QStringLiteral("1")).isEmpty());
    EXPECT_EQ(std::get<0>(msg.ultima()), QStringLiteral("Produto sem código de barras"));
    // Cancel ends without a message.
    RoteiroModal numero(pontoCaixaEntrada);
    numero.responder(std::nullopt);
    opcoes.modelo = 2;
    e.ImprimirEtiquetas(opcoes, produto);
    // The single message is the one about the barcode. The barcode is still blank here, yet
    // cancelling the count adds no second message.
    EXPECT_EQ(msg.chamadas().size(), 1u);
}

TEST_F(Etiquetas, AspasECircunflexoEscapados)
{
    // Each language escapes its own special character. EPL2 delimits texts with quotes, so those
    // gain a backslash and the caret passes unchanged. In ZPL the caret starts a command, so it is
    // sent as _5E, its hexadecimal code, in a field marked with ^FH, and the quotes stay as they
    // are.
    produto.descricao = QStringLiteral("CABO \"HDMI\" 2^M");
    EtiquetasProduto e;
    const QByteArray epl = imprimir(e, 2, QStringLiteral("1"));
    EXPECT_TRUE(epl.contains("CABO \\\"HDMI\\\" 2^M")) << epl.toStdString();
    const QByteArray zpl = imprimir(e, 5, QStringLiteral("1"));
    EXPECT_TRUE(zpl.contains("^FH^FD     CABO \"HDMI\" 2_5EM")) << zpl.toStdString();
    EXPECT_FALSE(zpl.contains("2^M"));
}

TEST_F(Etiquetas, AjustesFicamNaJanela)
{
    // Layout 3 takes the resolution and temperature the component has: a fresh window's are
    // 600 dpi and 17 (15 in EPL2); after layout 4 they are 203 dpi and 10.
    EtiquetasProduto e;
    const QByteArray antes = imprimir(e, 3, QStringLiteral("1"));
    EXPECT_TRUE(antes.startsWith("N\nD15\n")) << antes.toStdString();
    EXPECT_TRUE(antes.contains("B72,1152,0,F,2,2,288,B,")) << antes.toStdString();
    // Printed only for the settings it leaves behind in the window; its bytes are not checked.
    imprimir(e, 4, QStringLiteral("2"));
    const QByteArray depois = imprimir(e, 3, QStringLiteral("1"));
    EXPECT_TRUE(depois.startsWith("N\nD10\n"));
    // The same barcode at a third of the earlier values: 72 to 24, 1152 to 384 and 288 to 96. The
    // temperature of 12 in the options shows up in neither job of layout 3.
    EXPECT_TRUE(depois.contains("B24,384,0,F,2,2,96,B,"));
}

} // namespace
