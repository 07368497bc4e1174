/*
 * Checks payment receipts from the worked figures to the finished output: fixed-width text files,
 * graphic and matrix layouts, PDFs and mail, plus the SPC form. The first fixture seeds two
 * parcels and points the text receipts at a test folder; its helpers turn those rows into the
 * options and amounts the tests pass on. The second adds mail settings and a test certificate,
 * then runs the choice of output against scripted dialogs. Options are read from the database when
 * asked for, so a test must update the rows before reading them. Names and dates in the expected
 * texts rest on a clock standing at 10:20:30 on 15/03/2024.
 */
#include "ApoioRecebimento.h"
#include "credit/ImprimirRecibo.h"
#include "credit/regras/Recibos.h"
#include "credit/untRelRecibo.h"
#include "credit/untRelReciboMatrix.h"
#include "credit/untRelReciboParcial.h"
#include "credit/untRelReciboParcialMatrix.h"
#include "credit/untRelSPCInclusao.h"
#include "platform/Ambiente.h"
#include "platform/Email.h"
#include "platform/relatorio/Exportacao.h"
#include "platform/relatorio/Relatorio.h"
#include "shell/untAppException.h"
#include "shell/untRelatorioBase.h"
#include "shell/untRotinas.h"
#include "support/BancoTeste.h"
#include "support/Decimais.h"
#include "support/DiscoCheio.h"
#include "support/ServidorSmtp.h"
#include "CaminhosTeste.h"

#include <QDir>

#include <cerrno>
#include <cstring>
#include <QFile>

namespace {

using apoio::Hoje;
using apoio::Ana;
// A file that cannot be opened reads as an empty array, so a missing golden shows up as a mismatch
// against the receipt's bytes.
QByteArray lerArquivo(const QString &caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The path points into the source tree, so regenerating a golden changes the file kept with the
// tests, not a copy in the build folder.
QString goldenRecibo(const char *nome)
{
    return QStringLiteral(CORVANTEL_FONTES_DIR "/tests/credit/dados/") + QString::fromLatin1(nome);
}

// Every text of every page of the document.
QStringList textosRecibo(const rel::Documento &d)
{
    QStringList r;
    for (int i = 0; i < d.paginas(); ++i)
        r += d.pagina(i).textos();
    return r;
}

} // namespace

// Both parcels belong to Ana and together form the 250.00 balance used by the worked case.
// Changing an amount or a due date here shifts the golden file and many expected texts below.
class Recibos : public apoio::BaseRecebimento {
protected:
    void SetUp() override
    {
        // The base goes first because the lines below already use its database and its folder.
        apoio::BaseRecebimento::SetUp();
        // Due 05/03/2024, ten days before Hoje, so this parcel carries interest.
        apoio::inserirParcela(*db, QStringLiteral("00000011"), Ana, "100.00", Hoje.addDays(-10));
        // Due 04/04/2024, twenty days after Hoje, so this parcel is not late and adds 150.00 to
        // the balance without interest.
        apoio::inserirParcela(*db, QStringLiteral("00000012"), Ana, "150.00", Hoje.addDays(20));
        // Text receipts land under the test's own folder; tests that save with opcoes() rely on
        // this path.
        executar(QStringLiteral("UPDATE TBOPCOES SET LOCAL_CARACTER = '%1' WHERE CAIXA = '001'")
                     .arg(pasta.filePath(QStringLiteral("cupons"))));
    }
    // Reads cash box 001 anew on each call, in a read transaction that ends with the call. An
    // UPDATE made before the call is seen; an OpcoesRecibo already held does not change.
    OpcoesRecibo opcoes()
    {
        fb::Transacao t(*db, fb::OpcoesTransacao::leitura());
        return lerOpcoesRecibo(t, QStringLiteral("001"));
    }
    // The worked case: 100.00 ten days late at 0.33%, discount 1.30, balance 250.00.
    Tb010 casoTrabalhado()
    {
        auto d = apoio::prepararRecebimento(*db, Ana, QStringLiteral("00000011"), Hoje);
        EXPECT_TRUE(d);
        d->parcela.DESCONTO = dec("1.30");
        // Interest is 100.00 x 0.33% x 10 = 3.30, so the corrected value is 103.30 and the payment
        // 103.30 - 1.30 = 102.00. Both fields must be set before tb010DaParcela builds the receipt
        // from the parcel.
        d->parcela.VALORPAGO = d->parcela.valorCorrigido - d->parcela.DESCONTO;
        return tb010DaParcela(d->parcela, d->saldoAnterior);
    }
    const ClienteRecibo cliente{Ana, QStringLiteral("ANA MARIA")};
};

TEST_F(Recibos, TextoDeUmaParcelaGolden)
{
    const Tb010 r = casoTrabalhado();
    EXPECT_EQ(r.VLANTES, dec("250.00"));
    // The balance falls by the parcel's face value, 250.00 - 100.00 = 150.00; interest and
    // discount do not touch it.
    EXPECT_EQ(r.VLTT, dec("150.00"));
    const QString arquivo = SalvarReciboTexto(opcoes(), cliente, r, Ambiente::agora());
    // The name is the prefix, the time as 102030 and the date as 15032024, with nothing between
    // them.
    EXPECT_EQ(arquivo, pasta.filePath(QStringLiteral("cupons/rec10203015032024.prt")));
    const QByteArray bytes = lerArquivo(arquivo);
    // With the variable set, the golden is rewritten from the current output before the
    // comparison, which then passes. Leave it unset for a run that is meant to detect changes. The
    // block's end closes the file, so the bytes are on disk when they are read back below.
    if (qEnvironmentVariableIsSet("CORVANTEL_GRAVAR_GOLDEN")) {
        QFile g(goldenRecibo("recibo_parcela.prt"));
        ASSERT_TRUE(g.open(QIODevice::WriteOnly));
        g.write(bytes);
    }
    EXPECT_EQ(bytes, lerArquivo(goldenRecibo("recibo_parcela.prt")));
    // Windows-1252 and CR LF: "é" is one byte, every line ends in CR LF.
    EXPECT_TRUE(bytes.contains("Juros Diario\r\n"));
    // The words spell the amount paid, 102.00, not the parcel's 100.00.
    EXPECT_TRUE(bytes.contains("cento e dois reais"));
    // In Windows-1252 the cedilla is the single byte E7. The letter after it is no hex digit, so
    // the escape ends where it should.
    EXPECT_TRUE(bytes.contains(QByteArray("sexta-feira, 15 de mar\xE7o de 2024\r\n")));
}

TEST_F(Recibos, TextoDeVariasParcelasGolden)
{
    Tb009 t;
    // The figures are set by hand, with no parcels behind them: 1250.00 owed plus 10.00 interest
    // minus 300.00 paid leaves the 960.00 remaining.
    t.VLANTES = dec("1250.00");
    t.VLPAGO = dec("300.00");
    t.VLRESTANTE = dec("960.00");
    t.TOTALJUROS = dec("1271.40");
    t.VALJUROS = dec("10.00");
    const QString arquivo = SalvarReciboTexto(opcoes(), cliente, t, Ambiente::agora());
    const QByteArray bytes = lerArquivo(arquivo);
    if (qEnvironmentVariableIsSet("CORVANTEL_GRAVAR_GOLDEN")) {
        QFile g(goldenRecibo("recibo_multiplo.prt"));
        ASSERT_TRUE(g.open(QIODevice::WriteOnly));
        g.write(bytes);
    }
    EXPECT_EQ(bytes, lerArquivo(goldenRecibo("recibo_multiplo.prt")));
}

// An empty header line of the cash box prints blank, keeping the receipt's lines in place; a cash
// box without its row prints four blank lines.
TEST_F(Recibos, CabecalhoVazioImprimeLinhaEmBranco)
{
    const Tb010 r = casoTrabalhado();
    executar(QStringLiteral("UPDATE TBOPCOES SET CAB3 = NULL WHERE CAIXA = '001'"));
    QStringList linhas = linhasReciboTexto(opcoes(), cliente, r, QStringLiteral("cento e dois reais"), Hoje);
    // The size is asserted before any indexing, and it stays at 43 with or without header text.
    // Dropping an empty header line would move the title away from index 5.
    ASSERT_EQ(linhas.size(), 43);
    // A blank line is still 48 columns wide; it is padded, not empty.
    EXPECT_EQ(linhas[3], QString(48, u' '));
    // The title has 24 characters, centred by 12 spaces on each side to fill the 48 columns.
    EXPECT_EQ(linhas[5], QStringLiteral("            COMPROVANTE DE PAGAMENTO            "));

    OpcoesRecibo semCaixa;
    {
        fb::Transacao t(*db, fb::OpcoesTransacao::leitura());
        // No row is expected for cash box 099, so the options come back without header text and
        // the receipt must still keep its 43 lines.
        semCaixa = lerOpcoesRecibo(t, QStringLiteral("099"));
    }
    linhas = linhasReciboTexto(semCaixa, cliente, r, QStringLiteral("cento e dois reais"), Hoje);
    ASSERT_EQ(linhas.size(), 43);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(linhas[i], QString(48, u' ')) << i;
}

TEST_F(Recibos, DoisRecibosNoMesmoSegundoNaoSeSobrepoem)
{
    // The clock does not move between the three saves, so they ask for the same name. The first
    // keeps it, and the later ones get -2 and -3 before the extension.
    const Tb010 r = casoTrabalhado();
    const QString a = SalvarReciboTexto(opcoes(), cliente, r, Ambiente::agora());
    const QString b = SalvarReciboTexto(opcoes(), cliente, r, Ambiente::agora());
    const QString c = SalvarReciboTexto(opcoes(), cliente, r, Ambiente::agora());
    EXPECT_TRUE(a.endsWith(QLatin1String("rec10203015032024.prt")));
    EXPECT_TRUE(b.endsWith(QLatin1String("rec10203015032024-2.prt")));
    EXPECT_TRUE(c.endsWith(QLatin1String("rec10203015032024-3.prt")));
    // The suffix belongs to the file name alone; the receipt's content is the same.
    EXPECT_EQ(lerArquivo(a), lerArquivo(c));
}

// A disk that refuses the receipt's bytes leaves no empty ".prt" behind to be printed.
TEST_F(Recibos, ReciboTextoNaoGravadoNaoDeixaArquivo)
{
    const QString caminho = pasta.filePath(QStringLiteral("cupons/rec_cheio.prt"));
    // The lines are built before the size limit applies, so the limited part does nothing but
    // write the file.
    const QStringList linhas = linhasReciboTexto(opcoes(), cliente, casoTrabalhado(), QStringLiteral("cem reais"), Hoje);
    // The outcome travels back as a number: 0 means that the write was refused, the error named
    // the file and nothing was left on disk. The other codes are spelled out in the message of the
    // check below.
    const int codigo = rodarComArquivosLimitados(0, [&] {
        try {
            gravarReciboTexto(caminho, linhas);
            return 1; // reported success
        } catch (const rel::ErroRelatorio &e) {
            // The error has to name the file, since its text is how the user learns which receipt
            // failed.
            if (!QString::fromUtf8(e.what()).contains(QStringLiteral("rec_cheio.prt")))
                return 2;
            return QFile::exists(caminho) ? 3 : 0;
        }
    });
    EXPECT_EQ(codigo, 0) << "1: sucesso relatado, 2: mensagem sem o arquivo, 3: arquivo vazio ficou";
    EXPECT_FALSE(QFile::exists(caminho));
}

TEST_F(Recibos, PastaDosCuponsVaziaUsaAPastaDoProduto)
{
    RoteiroModal mensagens(pontoMostrarMensagem);
    // The fallback folder brings up a message; the scripted answer closes it so that the test does
    // not wait for a user.
    mensagens.semprePadrao(mrCancelar);
    const QString caminho = MontarCaminhoPrt(QString(), QStringLiteral("rec"), Ambiente::agora());
    EXPECT_EQ(caminho, pastaPadraoRecibosTexto() + QStringLiteral("/rec10203015032024.prt"));
    // Exactly one message is expected: its title tells where the receipt went, and its text asks
    // for the shared folder to be configured.
    ASSERT_EQ(mensagens.chamadas().size(), 1u);
    EXPECT_EQ(std::get<0>(mensagens.ultima()), QStringLiteral("Salvo em ") + pastaPadraoRecibosTexto());
    EXPECT_EQ(std::get<1>(mensagens.ultima()), QStringLiteral("configure a pasta compartilhada"));
    // A configured folder that already ends in a slash must not produce a double one.
    EXPECT_EQ(MontarCaminhoPrt(QStringLiteral("/srv/cupons/"), QStringLiteral("rec"), Ambiente::agora()),
              QStringLiteral("/srv/cupons/rec10203015032024.prt"));
}

// Rule A sets the sheet height and the bottom margin, while rule B is checked for height alone.
// For a 140 sheet with SIMX, rule A keeps the full 297 page and blocks its lower part with a 167
// margin, leaving 130 above it; rule B simply uses 140.
TEST_F(Recibos, RegrasDaPagina)
{
    struct Caso {
        const char *nome;
        bool lidas;
        // Without a value the sheet size stays as OpcoesRecibo was constructed, which is how an
        // unfilled option is tried.
        std::optional<int> folha;
        const char *porta;
        double margemA, alturaA, alturaB;
    };
    const Caso casos[] = {
        {"A4", true, 297, "NAOX", 10, 297, 297},
        {"140 sem SIMX", true, 140, "NAOX", 10, 140, 140},
        {"140 com SIMX", true, 140, "SIMX", 167, 297, 140},
        {"sem opções", false, {}, "", 167, 297, 140},
        {"folha vazia", true, {}, "NAOX", 10, 297, 140},
    };
    for (const Caso &c : casos) {
        OpcoesRecibo o;
        o.opcoesLidas = c.lidas;
        if (c.folha)
            o.folha = Decimal::deInteiro(*c.folha);
        o.portaNaoFiscal = QString::fromLatin1(c.porta);
        // Each rule gets a fresh Papel, so nothing set by rule A can hide what rule B does.
        rel::Papel a;
        aplicarRegraA(a, o);
        EXPECT_EQ(a.margemInferior, c.margemA) << c.nome;
        EXPECT_EQ(a.tamanho.height(), c.alturaA) << c.nome;
        rel::Papel b;
        aplicarRegraB(b, o);
        EXPECT_EQ(b.tamanho.height(), c.alturaB) << c.nome;
    }
}

TEST_F(Recibos, LayoutsTrazemOsCamposDoRecibo)
{
    const Tb010 r = casoTrabalhado();
    TfrmRelRecibo grafico(*db, QStringLiteral("001"));
    grafico.opcoes = opcoes();
    grafico.cliente = cliente;
    // The layout prints the amount in words as given, so it must be set together with tb010 and
    // agree with the amount paid.
    grafico.extenso = QStringLiteral("cento e dois reais");
    grafico.tb010 = r;
    const auto doc = grafico.documento();
    ASSERT_EQ(doc->paginas(), 1);
    const QStringList t = textosRecibo(*doc);
    // The list lookup compares whole texts, so each entry must match a complete text on the page,
    // not a part of one.
    for (const char *esperado : {"Recibo", "N° 00000011", "Valor R$ 102,00", "LOJA MODELO", "DATA: 15/03/2024",
                                 "Recebemos de:", "00000001 - ANA MARIA", "A Importancia de:", "cento e dois reais",
                                 "Detalhes do pagamento", "Observações"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(esperado))) << esperado;
    // Finds the first text that starts with the label, so the checks do not depend on the filler
    // between label and value. A missing label gives an empty string, which fails the endsWith
    // check.
    auto linha = [&](const char *inicio) {
        for (const QString &s : t)
            if (s.startsWith(QString::fromUtf8(inicio)))
                return s;
        return QString();
    };
    // The mask puts a dash before the last two digits: 00000011 becomes 000000-11.
    EXPECT_TRUE(linha("N° DO DOC.").endsWith(QLatin1String(": 000000-11")));
    EXPECT_TRUE(linha("Atraso").endsWith(QLatin1String(": 0010 Dias")));
    EXPECT_TRUE(linha("Juros Diário").endsWith(QLatin1String(": 0,33%")));
    EXPECT_TRUE(linha("Saldo devedor anterior").endsWith(QLatin1String(": R$ 250,00")));
    // 100.00 plus 3.30 interest. The 1.30 discount is not taken off in this line.
    EXPECT_TRUE(linha("Valor da parcela com Juros").endsWith(QLatin1String(": R$ 103,30")));
    EXPECT_TRUE(linha("Saldo devedor Atual").endsWith(QLatin1String(": R$ 150,00")));
    // The second-copy note must stay out of a receipt that did not ask for it.
    EXPECT_FALSE(t.contains(QStringLiteral("Segunda via do recibo.")));

    TfrmRelReciboMatrix matriz(*db, QStringLiteral("001"));
    matriz.opcoes = opcoes();
    matriz.tb010 = r;
    const auto docm = matriz.documento();
    EXPECT_EQ(docm->tamanhoPagina().height(), 297); // FOLHA of the cash box
    EXPECT_TRUE(textosRecibo(*docm).contains(QStringLiteral("RECIBO")));

    // Eleven lines: ten printed, the totals still whole.
    std::vector<Tb008> tb008;
    // Documents run from 00000001 to 00000011 at 10.00 each, so the last two rows fall on either
    // side of the ten-line limit.
    for (int i = 1; i <= 11; ++i)
        tb008.push_back({QStringLiteral("000000%1").arg(i, 2, 10, QLatin1Char('0')), dec("10.00"), dec("0")});
    // The first row is switched to a parcel that SetUp inserted, so its due date can be looked up:
    // 15/03/2024 plus 20 days is 04/04/2024, with no delay.
    tb008[0].DOC = QStringLiteral("00000012");
    TfrmRelReciboParcial parcial(*db, QStringLiteral("001"));
    parcial.opcoes = opcoes();
    parcial.linhas = linhasReciboParcial(*db, tb008);
    ASSERT_EQ(parcial.linhas.size(), 11u);
    EXPECT_EQ(parcial.linhas[0].vencimento, QStringLiteral("04/04/2024"));
    EXPECT_EQ(parcial.linhas[0].atraso, QStringLiteral("000 Dias"));
    // Padded on the left to eight characters, so that amounts line up in the column.
    EXPECT_EQ(parcial.linhas[0].valorPago, QStringLiteral("   10,00"));
    // The total is handed over as 11 x 10.00 and still counts the row that does not fit on the
    // page.
    parcial.tb009.VLPAGO = dec("110.00");
    const QStringList tp = textosRecibo(*parcial.documento());
    EXPECT_TRUE(tp.contains(QStringLiteral("00000010")));
    EXPECT_FALSE(tp.contains(QStringLiteral("00000011"))) << "the eleventh line is not printed";
    EXPECT_TRUE(tp.contains(QStringLiteral("Valor R$ 110,00")));

    // A look at the PDFs when CORVANTEL_CAPTURA_DIR names a folder.
    if (const QString captura = qEnvironmentVariable("CORVANTEL_CAPTURA_DIR"); !captura.isEmpty()) {
        // The matrix checks above did not need the client or the amount in words; they are filled
        // in here so that the captured PDFs are complete.
        matriz.cliente = cliente;
        matriz.extenso = grafico.extenso;
        TfrmRelReciboParcialMatrix parcialMatriz(*db, QStringLiteral("001"));
        parcialMatriz.opcoes = opcoes();
        parcialMatriz.cliente = parcial.cliente = cliente;
        parcialMatriz.extenso = parcial.extenso = QStringLiteral("cento e dez reais");
        parcialMatriz.linhas = parcial.linhas;
        parcialMatriz.tb009 = parcial.tb009;
        grafico.SalvarPdf(captura + QStringLiteral("/recibo.pdf"));
        matriz.SalvarPdf(captura + QStringLiteral("/recibo_matricial.pdf"));
        parcial.SalvarPdf(captura + QStringLiteral("/recibo_parcial.pdf"));
        parcialMatriz.SalvarPdf(captura + QStringLiteral("/recibo_parcial_matricial.pdf"));
    }
}

// A parcel not yet due has a negative count, which prints as zero days. This form pads to three
// digits, while the full receipt above prints four, as in 0010 Dias.
TEST_F(Recibos, DiasDeAtraso)
{
    EXPECT_EQ(atrasoEmDias(-2), QStringLiteral("000 Dias"));
    EXPECT_EQ(atrasoEmDias(0), QStringLiteral("000 Dias"));
    EXPECT_EQ(atrasoEmDias(7), QStringLiteral("007 Dias"));
    EXPECT_EQ(codigoParcelaMascarado(QStringLiteral("00000123")), QStringLiteral("000001-23"));
}

TEST_F(Recibos, FichaDoSPCNasDuasFormas)
{
    // The form takes the client's data from the database by code, so the row has to be changed
    // before definirCliente.
    executar(QStringLiteral("UPDATE TBCLIENTES SET CPF = '12345678909', MAE = 'JOANA' WHERE COD = '00000001'"));
    TfrmRelSPCInclusao inclusao(*db, QStringLiteral("001"));
    inclusao.definirCliente(Ana);
    const QStringList ti = textosRecibo(*inclusao.documento());
    EXPECT_TRUE(ti.contains(QStringLiteral("FICHA DE CLIENTE PARA INCLUSÃO NO SPC")));
    EXPECT_TRUE(ti.contains(QStringLiteral("ANA MARIA")));
    EXPECT_TRUE(ti.contains(QStringLiteral("JOANA")));
    // With no purchase given, the label still prints with nothing after it.
    EXPECT_TRUE(ti.contains(QStringLiteral("DATA DA COMPRA: ")));

    TfrmRelSPCInclusao reg(*db, QStringLiteral("001"));
    reg.definirCliente(Ana);
    // The same class serves both forms: this call, made after definirCliente, switches the title
    // and adds due date, contract, amount and payment date. It also leaves the paper with a bottom
    // margin of 165.
    reg.regularizacao(QDate(2024, 3, 5), QStringLiteral("00000011"), dec("100"), Hoje);
    EXPECT_EQ(reg.papel.margemInferior, 165);
    const QStringList tr = textosRecibo(*reg.documento());
    for (const char *esperado : {"FICHA DE CLIENTE PARA REGULARIZAÇÃO NO SPC", "VENC: 05/03/2024",
                                 "CONTRATO: 00000011", "VALOR:   100,00", "PAGMT.: 15/03/2024"})
        EXPECT_TRUE(tr.contains(QString::fromUtf8(esperado))) << esperado;
    if (const QString captura = qEnvironmentVariable("CORVANTEL_CAPTURA_DIR"); !captura.isEmpty())
        rel::exportar(*reg.documento(), rel::FormatoExportacao::Pdf, captura + QStringLiteral("/spc_regularizacao.pdf"));
}

// ------------------------------------------------------------------ choosing the output

class SaidaDoRecibo : public Recibos {
protected:
    static void SetUpTestSuite()
    {
        // The folder must outlive the tests that use the certificate and key inside it; deleting
        // the object at the end of the suite removes the files too.
        pastaCert = std::make_unique<QTemporaryDir>();
        ASSERT_TRUE(criarCertificado(pastaCert->path(), certificado, chave));
    }
    static void TearDownTestSuite() { pastaCert.reset(); }
    void SetUp() override
    {
        Recibos::SetUp();
        // The loopback server presents this test certificate, so the mail client must accept it as
        // an authority for the TLS connection to succeed.
        email::definirAutoridades(certificado);
        executar(QStringLiteral("UPDATE TBCLIENTES SET EMAIL = 'ana@exemplo.com.br' WHERE COD = '00000001'"));
        executar(QStringLiteral("UPDATE TBOPCOESGERAIS SET REC_MAIL_SMTP = '127.0.0.1', REC_MAIL_USER = 'loja', "
                                "REC_MAIL_PASS = 'segredo', REMETENTE = 'loja@exemplo.com.br', "
                                "REC_MAIL_ASSUNTO = 'Seu recibo', REC_MAIL_MENSAGEM = 'Obrigado pelo pagamento.'"));
    }
    void TearDown() override
    {
        // The authority setting is not part of the fixture object, so it is replaced here rather
        // than carried over into later tests.
        email::definirAutoridades(QString());
        Recibos::TearDown();
    }
    // Writes the port to the options table; call it before opcoes(), or the options keep the
    // earlier port.
    void porta(quint16 p)
    {
        executar(QStringLiteral("UPDATE TBOPCOESGERAIS SET REC_MAIL_PORTA = '%1'").arg(p));
    }
    static inline std::unique_ptr<QTemporaryDir> pastaCert;
    static inline QString certificado, chave;
};

// The text option is looked at first, and the question belongs to it: refusing ends with no output
// even when graphic printing is on. Without text, IMPGRAFICA picks graphic or matrix. A PDF comes
// only from the graphic receipt with saving on, and mail needs that PDF, so the rows that ask for
// mail must send nothing.
TEST_F(SaidaDoRecibo, TabelaDasOpcoes)
{
    struct Caso {
        const char *nome;
        const char *extrato, *pergunta, *grafica, *salvar, *email;
        // Zero means that no question is expected, and the message count at the end of the loop
        // holds the case to that.
        int resposta; // to "Imprimir Recibo?"
        SaidaRecibo::Tipo tipo;
        bool texto, pdf;
    };
    const Caso casos[] = {
        {"texto sem pergunta", "S", "N", "S", "S", "S", 0, SaidaRecibo::Tipo::Texto, true, false},
        {"texto recusado", "S", "S", "S", "S", "S", mrNao, SaidaRecibo::Tipo::Nenhum, false, false},
        {"texto aceito", "S", "S", "N", "N", "N", mrSim, SaidaRecibo::Tipo::Texto, true, false},
        {"gráfico com PDF", "N", "S", "S", "S", "N", 0, SaidaRecibo::Tipo::Grafico, false, true},
        {"gráfico sem PDF, e-mail pedido", "N", "N", "S", "N", "S", 0, SaidaRecibo::Tipo::Grafico, false, false},
        {"matricial", "N", "N", "N", "S", "S", 0, SaidaRecibo::Tipo::Matricial, false, false},
    };
    const Tb010 r = casoTrabalhado();
    int n = 0;
    for (const Caso &c : casos) {
        executar(QStringLiteral("UPDATE TBOPCOESGERAIS SET EXTRATOCUPON = '%1', SALVAR_RECIBO = '%2'")
                     .arg(QLatin1String(c.extrato), QLatin1String(c.salvar)));
        executar(QStringLiteral("UPDATE TBOPCOES SET PERGUNTARECIBO = '%1', IMPGRAFICA = '%2', EMAIL_RECIBO = '%3'")
                     .arg(QLatin1String(c.pergunta), QLatin1String(c.grafica), QLatin1String(c.email)));
        porta(1); // nothing listens: a mail attempt would fail and show
        RoteiroModal mensagens(pontoMostrarMensagem);
        if (c.resposta)
            mensagens.responder(c.resposta);
        RoteiroModal previa(pontoVisualizarRelatorio);
        previa.semprePadrao(1);
        // Each case has its own file, so a PDF saved by an earlier one cannot pass for this one's.
        const QString pdf = pasta.filePath(QStringLiteral("recibos/%1.pdf").arg(++n));
        const SaidaRecibo s = ImprimirRecibo(*db, QStringLiteral("001"), opcoes(), cliente, r, pdf);
        EXPECT_EQ(s.tipo, c.tipo) << c.nome;
        EXPECT_EQ(!s.arquivoTexto.isEmpty(), c.texto) << c.nome;
        EXPECT_EQ(s.pdfSalvo, c.pdf) << c.nome;
        EXPECT_EQ(QFile::exists(pdf), c.pdf) << c.nome;
        EXPECT_FALSE(s.emailEnviado) << c.nome;
        // Graphic and matrix receipts open the preview once; text and refused receipts never do.
        EXPECT_EQ(previa.chamadas().size(),
                  c.tipo == SaidaRecibo::Tipo::Grafico || c.tipo == SaidaRecibo::Tipo::Matricial ? 1u : 0u)
            << c.nome;
        // Also catches a mail attempt: on the dead port it would add a message to the count.
        EXPECT_EQ(mensagens.chamadas().size(), c.resposta ? 1u : 0u) << c.nome;
    }
}

TEST_F(SaidaDoRecibo, PdfEnviadoAoCliente)
{
    executar(QStringLiteral("UPDATE TBOPCOESGERAIS SET SALVAR_RECIBO = 'S'"));
    executar(QStringLiteral("UPDATE TBOPCOES SET IMPGRAFICA = 'S', EMAIL_RECIBO = 'S'"));
    ServidorSmtp servidor({}, certificado, chave);
    OpcoesRecibo o = opcoes();
    // The loopback server's port has five digits; the option column holds four.
    o.porta = QString::number(servidor.porta());
    RoteiroModal previa(pontoVisualizarRelatorio);
    previa.semprePadrao(1);
    // The test does not create these two folders, so saving the PDF has to make them.
    const QString pdf = pasta.filePath(QStringLiteral("nova/pasta/20240315102030_00000011.pdf"));
    const SaidaRecibo s = ImprimirRecibo(*db, QStringLiteral("001"), o, cliente, casoTrabalhado(), pdf);
    EXPECT_TRUE(s.pdfSalvo);
    EXPECT_TRUE(s.emailEnviado);
    const RegistroSmtp &reg = servidor.registro();
    // The recipient is the address SetUp put on the client's row, in the angle brackets of the
    // SMTP command.
    EXPECT_EQ(reg.rcpts, QStringList{QStringLiteral("<ana@exemplo.com.br>")});
    // The PDF's file name must appear in the message data, as the attachment's name.
    EXPECT_TRUE(reg.dados.contains("20240315102030_00000011.pdf"));
    EXPECT_TRUE(reg.dados.contains("Subject: Seu recibo"));
    EXPECT_TRUE(lerArquivo(pdf).startsWith("%PDF"));
}

// Mail comes after saving, so its failure costs the user one message and leaves the PDF in place.
TEST_F(SaidaDoRecibo, ServidorForaDoArMantemOPdf)
{
    executar(QStringLiteral("UPDATE TBOPCOESGERAIS SET SALVAR_RECIBO = 'S'"));
    executar(QStringLiteral("UPDATE TBOPCOES SET IMPGRAFICA = 'S', EMAIL_RECIBO = 'S'"));
    porta(1);
    RoteiroModal previa(pontoVisualizarRelatorio);
    previa.semprePadrao(1);
    RoteiroModal mensagens(pontoMostrarMensagem);
    mensagens.semprePadrao(mrCancelar);
    const QString pdf = pasta.filePath(QStringLiteral("r.pdf"));
    const SaidaRecibo s = ImprimirRecibo(*db, QStringLiteral("001"), opcoes(), cliente, casoTrabalhado(), pdf);
    EXPECT_TRUE(s.pdfSalvo);
    EXPECT_FALSE(s.emailEnviado);
    ASSERT_EQ(mensagens.chamadas().size(), 1u);
    EXPECT_EQ(std::get<0>(mensagens.ultima()), QStringLiteral("Não foi possível enviar o recibo por e-mail"));
}

// A receipt whose PDF could not be written (a full disk) is neither kept, nor archived, nor mailed:
// the user reads why, and the log has it.
TEST_F(SaidaDoRecibo, PdfNaoGravadoNaoEhArquivadoNemEnviado)
{
    const QString pdf = pasta.filePath(QStringLiteral("disco_cheio.pdf"));
    // The path becomes a link to a device that refuses writes as a full disk would. Where that
    // device does not exist the test is skipped.
    if (!apontarParaDiscoCheio(pdf))
        GTEST_SKIP() << "sem /dev/full";
    executar(QStringLiteral("UPDATE TBOPCOESGERAIS SET SALVAR_RECIBO = 'S'"));
    executar(QStringLiteral("UPDATE TBOPCOES SET IMPGRAFICA = 'S', EMAIL_RECIBO = 'S'"));
    porta(1); // a mail attempt would fail and show a second message
    RoteiroModal previa(pontoVisualizarRelatorio);
    previa.semprePadrao(1);
    RoteiroModal mensagens(pontoMostrarMensagem);
    mensagens.semprePadrao(mrCancelar);
    TAppException log;
    log.ErrorLog = pasta.filePath(QStringLiteral("Cvterros.log"));
    // The handler keeps a pointer to a local object, so it must be removed before the test ends.
    // It is removed right after the call, ahead of the ASSERT that could return early.
    TAplicacao::instalarTratador(&log);
    const SaidaRecibo s = ImprimirRecibo(*db, QStringLiteral("001"), opcoes(), cliente, casoTrabalhado(), pdf);
    TAplicacao::instalarTratador(nullptr);
    EXPECT_FALSE(s.pdfSalvo);
    EXPECT_FALSE(s.emailEnviado);
    ASSERT_EQ(mensagens.chamadas().size(), 1u);
    EXPECT_EQ(std::get<0>(mensagens.ultima()), QStringLiteral("Não foi possível salvar o recibo em PDF"));
    // The reason is asked of the system rather than written out, because its wording changes with
    // platform and language.
    const QString motivo = QString::fromLocal8Bit(std::strerror(ENOSPC));
    EXPECT_TRUE(std::get<2>(mensagens.ultima()).contains(motivo)) << qPrintable(std::get<2>(mensagens.ultima()));
    EXPECT_TRUE(QString::fromUtf8(lerArquivo(log.ErrorLog)).contains(motivo));
    // Both checks are needed: exists follows a link to its target, while isSymLink sees the link
    // itself, even a dangling one. Nothing may remain under the receipt's name.
    EXPECT_FALSE(QFileInfo(pdf).isSymLink() || QFile::exists(pdf));
}
