/*
 * Exercises the photo window and the printed customer card through their public slots and fields,
 * with modal dialogs answered by scripted replies. The photo tests share two pieces of global
 * state, the chosen file name and the camera factory, which the fixture resets around each test.
 * The card test inserts its rows, fixes the clock, builds the report and then checks the texts
 * laid out on its single page.
 */
#include "masterdata/regras/Clientes.h"
#include "masterdata/untAbrirFoto.h"
#include "masterdata/untFichaClientes.h"
#include "platform/Ambiente.h"
#include "platform/relatorio/Exportacao.h"
#include "shell/CapturaFoto.h"
#include "shell/untRelatorioBase.h"
#include "shell/untRotinas.h"
#include "support/BancoTeste.h"

#include <QDir>
#include <QImage>
#include <QListView>
#include <QTabWidget>
#include <QTemporaryDir>

// ------------------------------------------------------------------ photo window

namespace {

// A camera that returns the same 64x48 green image whatever source is asked for. Only disponivel()
// varies, so a test selects the "no camera" path through the constructor flag alone.
class FonteFalsa : public FonteCaptura {
public:
    explicit FonteFalsa(bool ha) : m_ha(ha) {}
    bool disponivel() const override { return m_ha; }
    QStringList fontes() const override { return {QStringLiteral("Câmera de teste")}; }
    std::optional<QImage> capturar(const QString &) override
    {
        QImage img(64, 48, QImage::Format_RGB32);
        img.fill(Qt::darkGreen);
        return img;
    }

private:
    bool m_ha;
};

} // namespace

class AbrirFoto : public ::testing::Test {
protected:
    // The chosen file is static and outlives each window, so without this reset a file chosen in
    // one test would still be set when the next expects "semfoto".
    void SetUp() override { TfrmAbrirFoto::reiniciarEscolha(); }
    void TearDown() override { definirFabricaFonteCaptura({}); }
    QTemporaryDir pasta;
};

TEST_F(AbrirFoto, ArquivoEscolhidoESalvar)
{
    TfrmAbrirFoto f;
    RoteiroModal mensagens(pontoMostrarMensagem);
    mensagens.semprePadrao(mrCancelar);
    f.btSalvarClick();
    ASSERT_EQ(mensagens.chamadas().size(), 1u);
    EXPECT_EQ(std::get<0>(mensagens.ultima()), QStringLiteral("Selecione uma foto"));
    EXPECT_NE(f.result(), QDialog::Accepted);

    // The name ends in .jpg but the bytes are text. The refusal therefore rests on the content,
    // and the earlier choice, "semfoto", must survive it.
    const QString texto = pasta.filePath(QStringLiteral("nao.jpg"));
    QFile arq(texto);
    ASSERT_TRUE(arq.open(QIODevice::WriteOnly));
    arq.write("isto não é uma imagem");
    arq.close();
    EXPECT_FALSE(f.escolherArquivo(texto));
    EXPECT_EQ(TfrmAbrirFoto::arquivoEscolhido(), QStringLiteral("semfoto"));

    const QString imagem = pasta.filePath(QStringLiteral("f.bmp"));
    QImage img(10, 10, QImage::Format_RGB32);
    img.fill(Qt::red);
    ASSERT_TRUE(img.save(imagem));
    EXPECT_TRUE(f.escolherArquivo(imagem));
    f.btSalvarClick();
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_EQ(TfrmAbrirFoto::arquivoEscolhido(), imagem);
}

TEST_F(AbrirFoto, CapturaDaCameraEmBmp)
{
    definirFabricaFonteCaptura([] { return std::make_unique<FonteFalsa>(true); });
    TfrmAbrirFoto f;
    f.baseCaptura = pasta.filePath(QStringLiteral("F00000042"));
    RoteiroModal fonte(pontoEscolherFonte);
    fonte.responder(QStringLiteral("Câmera de teste"));
    // Switching to the second tab is what starts the capture; no button is clicked. While that tab
    // is current the file list is disabled, and it comes back with the first tab.
    f.paginas->setCurrentIndex(1);
    EXPECT_FALSE(f.Files->isEnabled());
    // The window adds the extension itself, so baseCaptura must be given without one.
    const QString esperado = f.baseCaptura + QStringLiteral(".bmp");
    EXPECT_EQ(TfrmAbrirFoto::arquivoEscolhido(), esperado);
    QImage lida;
    ASSERT_TRUE(lida.load(esperado, "BMP"));
    EXPECT_EQ(lida.size(), QSize(64, 48));
    f.paginas->setCurrentIndex(0);
    EXPECT_TRUE(f.Files->isEnabled());
}

TEST_F(AbrirFoto, SemCameraOuSemEscolha)
{
    RoteiroModal avisos(pontoMostrarAtencao);
    avisos.semprePadrao(mrOk);
    definirFabricaFonteCaptura([] { return std::make_unique<FonteFalsa>(false); });
    {
        TfrmAbrirFoto f;
        f.capturar();
        EXPECT_EQ(std::get<0>(avisos.ultima()), QStringLiteral("Twain not installed"));
    }
    definirFabricaFonteCaptura([] { return std::make_unique<FonteFalsa>(true); });
    {
        TfrmAbrirFoto f;
        RoteiroModal fonte(pontoEscolherFonte);
        // An empty reply stands for closing the source list without choosing. The camera is
        // available here, yet nothing is captured and the choice stays at "semfoto".
        fonte.responder(std::nullopt);
        f.capturar();
        EXPECT_EQ(std::get<0>(avisos.ultima()), QStringLiteral("Foto  não capturada"));
        EXPECT_EQ(TfrmAbrirFoto::arquivoEscolhido(), QStringLiteral("semfoto"));
    }
}

// ------------------------------------------------------------------ customer card

class ClientesBanco : public BancoTeste {};

TEST_F(ClientesBanco, FichaDoCliente)
{
    // MATCHING (CAIXA) updates the row of register 001 if it exists and inserts it otherwise, so
    // the test does not depend on what the table already holds.
    executar(QStringLiteral("UPDATE OR INSERT INTO TBOPCOES (CAIXA, LOJA, CAB1) VALUES ('001', 'LOJA TESTE', 'RUA DO COMERCIO, 10') MATCHING (CAIXA)"));
    executar(QStringLiteral("INSERT INTO TBCLIENTES (COD, NOME, ENDERECO, CPF, FONE, FONE2, FONE2TIPO, PAI, MAE, EMPRESA) "
                            "VALUES ('00000007', 'MARIA DA SILVA', 'RUA A, 1', '12345678909', '85999990000', '8532320000', "
                            "'RECADOS', 'JOSE', 'ANA', 'PADARIA')"));
    // Must come before the card is built, since the page prints the current date. 15 March 2024
    // was a Friday, hence "sexta-feira" below.
    Ambiente::definirAgora(QDateTime(QDate(2024, 3, 15), QTime(9, 0)));
    TfrmFichaClientes ficha(*db, QStringLiteral("001"), QStringLiteral("00000007"));
    ASSERT_EQ(ficha.relatorio()->dados->linhas(), 1);
    auto doc = std::make_shared<rel::Documento>(ficha.relatorio());
    ASSERT_EQ(doc->paginas(), 1);
    QStringList textos;
    // The check further down looks for whole elements: a label merged with its value into one text
    // would no longer match.
    for (const auto &e : doc->pagina(0).elementos)
        textos << e.texto;
    for (const char *t : {"FICHA DO CLIENTE", "LOJA TESTE", "RUA DO COMERCIO, 10", "MARIA DA SILVA", "DADOS PESSOAIS",
                          "Contato:", "FONE MÓVEL:", "FONE FIXO:", "RECADOS", "EMPREGO E OCUPAÇÃO", "PADARIA",
                          "sexta-feira, 15 de março de 2024"})
        EXPECT_TRUE(textos.contains(QString::fromUtf8(t))) << t;
    if (const QString captura = qEnvironmentVariable("CORVANTEL_CAPTURA_DIR"); !captura.isEmpty())
        rel::exportar(*doc, rel::FormatoExportacao::Pdf, captura + QStringLiteral("/ficha_cliente.pdf"));

    // Answers the preview hook, so visualizar() returns at once and the test can count exactly one
    // preview request.
    RoteiroModal previa(pontoVisualizarRelatorio);
    previa.responder(0);
    ficha.visualizar();
    EXPECT_EQ(previa.chamadas().size(), 1u);
}
