/*
 * Drives the report preview and the printing of the same kind of document: paging by call and by
 * key, the caption, the notice left by an export, and output to a printer. relatorioVendas makes a
 * report whose length follows its argument; 120 gives three pages, and the page numbers expected
 * below rest on that. The viewer counts pages from 0, while imprimir takes a range that counts
 * from 1 and includes both ends.
 */
#include "platform/relatorio/Relatorio.h"
#include "platform/relatorio/Exportacao.h"
#include "shell/Impressao.h"
#include "shell/Visualizador.h"
#include "support/RelatorioTeste.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace rel;

TEST(VisualizadorRelatorio, DesenhaSoAPaginaPedida)
{
    auto d = std::make_shared<Documento>(relatorioVendas(120));
    // Fatal on purpose: the checks that follow mean nothing with another page count.
    ASSERT_EQ(d->paginas(), 3);
    TVisualizador v(d);
    v.resize(900, 700);
    v.show();
    EXPECT_EQ(v.paginaAtual(), 0);
    const QImage primeira = v.imagemAtual();
    ASSERT_FALSE(primeira.isNull());
    // A page past the end is brought back to the last one: 99 becomes index 2. The image must
    // change too, which shows that the drawing follows the index.
    v.irPara(99);
    EXPECT_EQ(v.paginaAtual(), d->paginas() - 1);
    EXPECT_NE(v.imagemAtual(), primeira);
}

// The caption names the document; one without a name is not left with a dangling colon.
TEST(VisualizadorRelatorio, TituloNomeiaODocumento)
{
    // An empty title and one of three spaces give the same caption, so a blank title counts as
    // none.
    const struct {
        QString titulo, legenda;
    } casos[] = {
        {QStringLiteral("Recibo - 2ª via Nº 00000011"), QStringLiteral("Corvantel - Visualização: Recibo - 2ª via Nº 00000011")},
        {QString(), QStringLiteral("Corvantel - Visualização")},
        {QStringLiteral("   "), QStringLiteral("Corvantel - Visualização")},
    };
    for (const auto &c : casos) {
        auto r = relatorioVendas(1);
        r->titulo = c.titulo;
        TVisualizador v(std::make_shared<Documento>(r));
        EXPECT_EQ(v.windowTitle(), c.legenda) << c.titulo.toStdString();
    }
}

// "Salvar como" says at the foot of the preview where the file was written, or why it was not.
TEST(VisualizadorRelatorio, SalvarComoDizOndeGravou)
{
    auto d = std::make_shared<Documento>(relatorioVendas(30));
    TVisualizador v(d);
    v.show();
    // The notice starts empty, so the text checked later can come from the export alone.
    EXPECT_TRUE(v.aviso().isEmpty());
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("vendas.pdf"));
    ASSERT_TRUE(v.exportarPara(FormatoExportacao::Pdf, pdf));
    EXPECT_TRUE(QFileInfo(pdf).size() > 0);
    EXPECT_EQ(v.aviso(), QStringLiteral("Arquivo gravado em %1").arg(QDir::toNativeSeparators(pdf)));
    // isVisible is true only when the parents are shown as well, hence the v.show() above.
    EXPECT_TRUE(v.findChild<QLabel *>(QStringLiteral("lbAviso"))->isVisible());
    EXPECT_TRUE(v.findChild<QLabel *>(QStringLiteral("lbAviso"))->font().bold()); // read at a glance
    // Saves a picture only when the variable names a folder. It is taken here, before the failing
    // export replaces the success notice.
    if (const QString pastaCaptura = qEnvironmentVariable("CORVANTEL_CAPTURA_DIR"); !pastaCaptura.isEmpty())
        v.grab().save(pastaCaptura + QStringLiteral("/visualizador-salvo.png"));
    // The folders nao/existe are not created, so the file cannot be opened. Just the start of the
    // notice is compared, which leaves the reason after the path free to vary.
    const QString errado = dir.filePath(QStringLiteral("nao/existe/vendas.pdf"));
    EXPECT_FALSE(v.exportarPara(FormatoExportacao::Pdf, errado));
    EXPECT_TRUE(v.aviso().startsWith(QStringLiteral("Não foi possível gravar o arquivo %1").arg(errado))) << qPrintable(v.aviso());
}

TEST(VisualizadorRelatorio, TeclasDePagina)
{
    auto d = std::make_shared<Documento>(relatorioVendas(120));
    TVisualizador v(d);
    v.show();
    // Starting at page 0, the four keys lead to 1, 2, 1 and 0.
    QTest::keyClick(&v, Qt::Key_PageDown);
    EXPECT_EQ(v.paginaAtual(), 1);
    QTest::keyClick(&v, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(v.paginaAtual(), 2);
    QTest::keyClick(&v, Qt::Key_PageUp);
    EXPECT_EQ(v.paginaAtual(), 1);
    QTest::keyClick(&v, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(v.paginaAtual(), 0);
}

TEST(ImpressaoRelatorio, ImprimeNaImpressoraSemDialogo)
{
    // A printer that writes PDF stands for the real one: every page, the chosen range.
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    // The test command installs poppler-utils (scripts/dependencias.sh): without it the PDF is unchecked.
    ASSERT_FALSE(pdftotext.isEmpty()) << "pdftotext ausente: instale poppler-utils (scripts/dependencias.sh)";
    QTemporaryDir dir;
    const QString arquivo = dir.filePath(QStringLiteral("impresso.pdf"));
    QPrinter impressora(QPrinter::HighResolution);
    impressora.setOutputFormat(QPrinter::PdfFormat);
    impressora.setOutputFileName(arquivo);
    // Painting must be finished before pdftotext opens the file, so this call comes before the
    // process starts.
    imprimir(Documento(relatorioVendas(120)), impressora, 2, 3);
    QProcess p;
    // The "-" makes pdftotext write to standard output, which is read below.
    p.start(pdftotext, {arquivo, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(30000));
    const QString texto = QString::fromUtf8(p.readAllStandardOutput());
    // pdftotext ends each page with a form feed, so printing pages 2 to 3 gives two of them.
    EXPECT_EQ(texto.count(QChar(u'\f')), 2);
    EXPECT_FALSE(texto.contains(QStringLiteral("Pág.: 1")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Pág.: 3")));
    // A printer name that is not installed must end in ErroRelatorio, not in output to some other
    // printer.
    EXPECT_THROW(imprimirDireto(Documento(relatorioVendas(1)), {QStringLiteral("IMPRESSORA-QUE-NAO-EXISTE"), 1}),
                 ErroRelatorio);
}

