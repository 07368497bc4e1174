/*
 * Checks the printed instalment booklet, from the choice of paper to the texts on the finished
 * pages. The paper rules are tested without a database; the other cases seed one customer with
 * three instalments under one document number and a fourth under another. They then build the
 * form, choose the document, open the queries and read the rendered pages, in that order, because
 * the document number decides which rows are loaded. The last case goes through ImprimirCarne and
 * catches the document handed to the preview.
 */
#include "credit/untRelCarne.h"
#include "platform/Ambiente.h"
#include "platform/relatorio/Renderizador.h"
#include "support/BancoTeste.h"

namespace {

class RelCarne : public BancoTeste {
protected:
    // The base fixture goes first because executar needs its database.
    void SetUp() override
    {
        BancoTeste::SetUp();
        Ambiente::definirAgora(QDateTime(QDate(2026, 1, 25), QTime(9, 0)));
        executar(QStringLiteral("insert into TBCLIENTES (COD, NOME) values ('00000042', 'MARIA DAS DORES')"));
        executar(QStringLiteral("update or insert into TBOPCOES (CAIXA, LOJA, CAB1, CAB2, CAB3) values ('001', "
                                "'LOJA DO BAIRRO', 'RUA DAS FLORES, 10', 'CENTRO - GOIANIA', 'NAO IMPRESSO') "
                                "matching (CAIXA)"));
        // The values add up to 100.00 with the odd cent in the first instalment, so 33.34 tells
        // that one from the other two when the page texts are counted.
        const char *linhas[][4] = {{"00000121", "33.34", "2026-02-19", "01/03"},
                                   {"00000122", "33.33", "2026-03-21", "02/03"},
                                   {"00000123", "33.33", "2026-04-20", "03/03"}};
        for (const auto &l : linhas)
            executar(QStringLiteral("insert into TBCREDIARIO (COD, CLIENTE, DATA, VALOR, VENCIMENTO, DOCUMENTO, "
                                    "NUMERODOC, HISTORICO, PAGO) values ('%1', '00000042', '2026-01-20', %2, '%3', "
                                    "'PROMISSORIA', '00000011', 'COMPRA EM CREDIARIO %4', 'N')")
                         .arg(QString::fromLatin1(l[0]), QString::fromLatin1(l[1]), QString::fromLatin1(l[2]),
                              QString::fromLatin1(l[3])));
        // Another document of the same customer stays out.
        executar(QStringLiteral("insert into TBCREDIARIO (COD, CLIENTE, VALOR, NUMERODOC, HISTORICO) values "
                                "('00000131', '00000042', 10, '00000012', 'OUTRA COMPRA 01/01')"));
    }
    void TearDown() override
    {
        // The fixed time is shared by the whole process and would carry over into later tests if
        // it were not cleared here.
        Ambiente::definirAgora({});
        BancoTeste::TearDown();
    }
};

} // namespace

TEST(PapelCarne, MargensEAlturaPelasOpcoes)
{
    struct Caso {
        const char *nome;
        bool encontrado;
        std::optional<int> folha;
        std::optional<QString> porta;
        double altura;
        double inferior;
    };
    // The usable height is the page less its top and bottom margins. Without options, 297 - 1 -
    // 140 leaves 156 mm; the 140 sheet leaves 140 - 1 - 10 = 129 mm. With 140 and SIMX the page
    // grows to 290 and the bottom margin to 140, which leaves 149 mm.
    const Caso casos[] = {
        {"folha 297", true, 297, QStringLiteral("NAOX"), 297, 1},
        {"folha vazia", true, std::nullopt, QStringLiteral("SIMX"), 297, 1},
        {"140 SIMX", true, 140, QStringLiteral("SIMX"), 290, 140},
        {"140 SIMX com brancos", true, 140, QStringLiteral(" SIMX"), 290, 140},
        {"140 NAOX", true, 140, QStringLiteral("NAOX"), 140, 10},
        {"140 sem porta", true, 140, std::nullopt, 140, 10},
        {"sem opcoes", false, std::nullopt, std::nullopt, 297, 140},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        CabecalhoRelatorio op;
        op.encontrado = c.encontrado;
        // An absent value leaves FOLHA as the header was constructed, which is how an empty column
        // is represented here.
        if (c.folha)
            op.FOLHA = Decimal::deInteiro(*c.folha);
        op.PORTANAOFISCAL = c.porta;
        const rel::Papel p = papelCarne(op);
        EXPECT_EQ(p.tamanho.width(), 210);
        EXPECT_EQ(p.tamanho.height(), c.altura);
        EXPECT_EQ(p.margemEsquerda, 15);
        EXPECT_EQ(p.margemSuperior, 1);
        EXPECT_EQ(p.margemDireita, 5);
        EXPECT_EQ(p.margemInferior, c.inferior);
        EXPECT_EQ(p.orientacao, rel::Orientacao::Retrato);
    }
}

TEST_F(RelCarne, UmaFaixaPorParcelaComOsCamposDasDuasPartes)
{
    TfrmRelCarne carne(*db, QStringLiteral("001"));
    carne.definirDocumento(QStringLiteral("00000011"));
    carne.abrirConsultas();
    EXPECT_EQ(carne.dados()->linhas(), 3);
    EXPECT_EQ(carne.clientes().value(QStringLiteral("00000042")), QStringLiteral("MARIA DAS DORES"));
    // SetUp inserts no sheet height, so this is the empty-height case of the paper table.
    EXPECT_EQ(carne.papel.margemInferior, 1);

    const auto doc = carne.documento();
    EXPECT_EQ(doc->titulo(), QStringLiteral("Corvantel - Impressão de Carnês"));
    ASSERT_EQ(doc->paginas(), 1);
    const rel::Pagina p = doc->pagina(0);
    const QStringList t = p.textos();
    // Every band repeats the fixed captions equally often, so three bands give multiples of three.
    // Texts are compared whole, which keeps "VALOR:" and "VALOR" apart.
    for (const char *fixo : {"LOJA DO BAIRRO", "RUA DAS FLORES, 10", "CENTRO - GOIANIA", "VALOR:", "CLIENTE",
                             "DATA DA COMPRA", "Juros Diário", "Data do pagamento", "Valor pago", "PARCELA",
                             "CLIENTE:", "VALOR"})
        EXPECT_EQ(t.count(QString::fromUtf8(fixo)) % 3, 0) << fixo;
    EXPECT_EQ(t.count(QStringLiteral("LOJA DO BAIRRO")), 3);
    EXPECT_EQ(t.count(QStringLiteral("NAO IMPRESSO")), 0); // CAB3 is not in the booklet
    // Once in the customer's part and once in the shop's, over three bands.
    EXPECT_EQ(t.count(QStringLiteral("00000042 - MARIA DAS DORES")), 6);
    // The code 00000121 prints with its last digit after a dash, once in each part of its band.
    EXPECT_EQ(t.count(QStringLiteral("0000012-1")), 2);
    EXPECT_EQ(t.count(QStringLiteral("0000012-3")), 2);
    EXPECT_EQ(t.count(QStringLiteral("R$ 33,34")), 2);
    // Two instalments share this value and each prints it in both parts: 2 x 2 = 4.
    EXPECT_EQ(t.count(QStringLiteral("R$ 33,33")), 4);
    EXPECT_EQ(t.count(QStringLiteral("20/01/2026")), 3);
    EXPECT_EQ(t.count(QStringLiteral("19/02/2026")), 2);
    EXPECT_EQ(t.count(QStringLiteral("COMPRA EM CREDIARIO 02/03")), 2);
    EXPECT_EQ(t.count(QStringLiteral("OUTRA COMPRA 01/01")), 0);
    EXPECT_EQ(t.count(QStringLiteral("Data do pagamento")), 3);
    EXPECT_EQ(t.count(QStringLiteral("Juros")), 9); // two empty boxes and the shop's field caption

    // The bands follow one another from the top margin, the customer's part at the left margin.
    std::vector<double> topos;
    for (const rel::Elemento &e : p.elementos)
        if (e.tipo == rel::Elemento::Tipo::Texto && e.texto == QStringLiteral("LOJA DO BAIRRO"))
            topos.push_back(e.caixa.top());
    ASSERT_EQ(topos.size(), 3u);
    // The top margin of 1 mm plus 2 mm from the top of the band to its first text.
    EXPECT_NEAR(topos[0], 1 + 2, 0.01);
    EXPECT_NEAR(topos[1] - topos[0], topos[2] - topos[1], 0.01);
    const rel::Elemento *valor = p.encontrar(QStringLiteral("VALOR:"));
    ASSERT_TRUE(valor);
    EXPECT_GT(valor->caixa.left(), 15);
    // The customer's part ends 127 mm from the left margin, at 142 mm; the shop's captions must
    // lie beyond that and inside the right margin of 5.
    EXPECT_LT(valor->caixa.right(), 15 + 127);
    const rel::Elemento *parcela = p.encontrar(QStringLiteral("PARCELA"));
    ASSERT_TRUE(parcela);
    EXPECT_GT(parcela->caixa.left(), 15 + 127);
    EXPECT_LT(parcela->caixa.right(), 210 - 5 + 0.01);

    const QString pdf = qEnvironmentVariable("CORVANTEL_PDF");
    if (!pdf.isEmpty())
        rel::exportarPdf(*doc, pdf);
}

TEST_F(RelCarne, FolhaDeCentoEQuarentaUmaParcelaPorPagina)
{
    // This is the 129 mm case of the paper table. It holds one band, so three instalments need
    // three pages.
    executar(QStringLiteral("update TBOPCOES set FOLHA = 140, PORTANAOFISCAL = 'NAOX' where CAIXA = '001'"));
    TfrmRelCarne carne(*db, QStringLiteral("001"));
    carne.definirDocumento(QStringLiteral("00000011"));
    carne.abrirConsultas();
    const auto doc = carne.documento();
    EXPECT_EQ(doc->tamanhoPagina(), QSizeF(210, 140));
    ASSERT_EQ(doc->paginas(), 3);
    EXPECT_TRUE(doc->pagina(2).textos().contains(QStringLiteral("COMPRA EM CREDIARIO 03/03")));
}

TEST_F(RelCarne, SemLinhaDeOpcoesMargemDeCentoEQuarenta)
{
    // No options row exists for cash box 999, so the paper falls back to the case without options
    // while the instalments are still found.
    TfrmRelCarne carne(*db, QStringLiteral("999"));
    carne.definirDocumento(QStringLiteral("00000011"));
    carne.abrirConsultas();
    EXPECT_EQ(carne.papel.margemInferior, 140);
    EXPECT_EQ(carne.documento()->paginas(), 3); // 156 mm a page: one band each
}

TEST_F(RelCarne, AbreAPreviaDoDocumentoPedido)
{
    // The script has to be in place before ImprimirCarne runs, since it answers instead of the
    // preview window. Keeping the shared pointer holds the document alive after the call returns.
    RoteiroModal previa(pontoVisualizarRelatorio);
    std::shared_ptr<const rel::Documento> doc;
    previa.responderCom([&](const auto &chamada) {
        doc = std::get<0>(chamada);
        return 0;
    });
    ImprimirCarne(*db, QStringLiteral("001"), QStringLiteral("00000012"));
    ASSERT_TRUE(doc);
    EXPECT_TRUE(doc->pagina(0).textos().contains(QStringLiteral("OUTRA COMPRA 01/01")));
    EXPECT_FALSE(doc->pagina(0).textos().contains(QStringLiteral("COMPRA EM CREDIARIO 01/03")));
}
