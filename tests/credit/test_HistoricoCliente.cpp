/*
 * Tests the credit history window, the open-accounts report and its coupon, and the detailed sales
 * report, on the movements the fixture stores for each customer. A window test scripts the answer
 * of each dialog first, then presses the key or button that opens it, and checks the fields
 * afterwards. A report test gives the report its customer and date, builds the document and
 * searches its printed texts. The coupon is also compared byte for byte with a stored text file.
 */
#include "ApoioRecebimento.h"
#include "regras/HistoricoTeste.h"
#include "credit/regras/HistoricoCliente.h"
#include "credit/DetalheVenda.h"
#include "credit/untConsultaHistorico.h"
#include "credit/untRelContaCli.h"
#include "credit/untRelDetVendasCred.h"
#include "platform/Ambiente.h"
#include "platform/ModeloConsulta.h"
#include "platform/relatorio/Exportacao.h"
#include "shell/untPesCli.h"
#include "shell/untRelatorioBase.h"
#include "shell/untRotinas.h"
#include "support/BancoTeste.h"
#include "CaminhosTeste.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace {

// Joins the texts of all pages in page order, so a test can look for a text without knowing on
// which page it fell.
QStringList textos(const rel::Documento &d)
{
    QStringList r;
    for (int i = 0; i < d.paginas(); ++i)
        r += d.pagina(i).textos();
    return r;
}

// The path is built on a source directory fixed at compile time, so a run that rewrites the
// expected file changes the copy in the sources.
QString golden(const char *nome) { return QStringLiteral(CORVANTEL_FONTES_DIR "/tests/credit/dados/") + QString::fromLatin1(nome); }

// The record a scripted customer search hands back, under the column names COD, NOME and ENDERECO;
// the address is left empty.
EscolhaPesquisa escolha(const QString &cod, const QString &nome)
{
    return QVariantHash{{QStringLiteral("COD"), cod}, {QStringLiteral("NOME"), nome}, {QStringLiteral("ENDERECO"), QString()}};
}

using apoio::capturar;

} // namespace

TEST_F(HistoricoCredito, JanelaPesquisaTotaisStatusEDetalhes)
{
    TfrmConsultaHistorico j(*db, QStringLiteral("001"));
    // Before the first search nothing is shown nor can be asked for.
    EXPECT_TRUE(j.Edit1->text().isEmpty());
    EXPECT_TRUE(j.Edit2->text().isEmpty());
    EXPECT_FALSE(j.btDetalhes->isEnabled());
    EXPECT_FALSE(j.btRelatorio->isEnabled());
    EXPECT_FALSE(j.qrHistorico->aberto());

    // The answer has to be queued before F3, because the key press is handled, search included,
    // before keyClick returns.
    RoteiroModal pesquisa(pontoPesquisarCliente);
    pesquisa.responder(escolha(Ana, QStringLiteral("ANA MARIA")));
    QTest::keyClick(&j, Qt::Key_F3);
    EXPECT_EQ(j.clienteAtual(), Ana);
    EXPECT_EQ(j.Edit2->text(), QStringLiteral("ANA MARIA"));
    // An ASSERT, since the lines below read rows 0 and 2 by position.
    ASSERT_EQ(j.qrHistorico->rowCount(), 5);
    EXPECT_EQ(j.edSaldo->text(), QStringLiteral("R$ 480,00"));
    EXPECT_EQ(j.edAtraso->text(), QStringLiteral("3 Dias"));
    EXPECT_EQ(j.edMaiorParcela->text(), QStringLiteral("R$ 102,00"));
    const int colTotal = j.qrHistorico->coluna(QStringLiteral("TOTAL"));
    EXPECT_EQ(j.qrHistorico->data(j.qrHistorico->index(2, colTotal), Qt::DisplayRole).toString(), QStringLiteral("R$ 102,00"));
    EXPECT_EQ(j.qrHistorico->data(j.qrHistorico->index(0, colTotal), Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
    // No colour at all, rather than black: the view then uses its own text colour.
    EXPECT_FALSE(j.qrHistorico->data(j.qrHistorico->index(2, colTotal), Qt::ForegroundRole).isValid());
    j.show();
    capturar(j, QStringLiteral("historico.png"));

    // The status line follows the row.
    EXPECT_TRUE(j.lbStatus->text().isEmpty());
    // Row 2 is the payment whose TOTAL is 102,00, split here into 100,00 + 2,00. Both amounts are
    // padded to eight characters, so the spaces are part of the expected text.
    j.RxDBGrid1->setCurrentIndex(j.qrHistorico->index(2, colTotal));
    EXPECT_EQ(j.lbStatus->text(), QStringLiteral("COMPOSIÇÃO DO PAGAMENTO: PRINCIPAL R$  100,00 + JUROS R$    2,00"));

    RoteiroModal mensagens(pontoMostrarMensagem);
    mensagens.semprePadrao(mrCancelar);
    // The current row is still the payment, so the button answers with a message instead of
    // opening a sale.
    j.btDetalhes->click();
    EXPECT_EQ(apoio::mensagensPedidas(mensagens), QStringList{QStringLiteral("Não é uma venda")});
    QString venda;
    // The hook is global and the replacement captures a local by reference, so it must be put back
    // before the test ends. Only EXPECT is used until then: a failing ASSERT would return early
    // and leave the hook pointing at a dead variable.
    const auto anterior = mostrarDetalheVenda;
    mostrarDetalheVenda = [&](const QString &v) { venda = v; };
    j.RxDBGrid1->setCurrentIndex(j.qrHistorico->index(0, colTotal));
    EXPECT_TRUE(j.lbStatus->text().isEmpty());
    j.btDetalhes->click();
    mostrarDetalheVenda = anterior;
    EXPECT_EQ(venda, QStringLiteral("00000100"));

    // The received instalments of the customer shown, over the same 120 days.
    RoteiroModal previa(pontoVisualizarRelatorio);
    std::shared_ptr<const rel::Documento> documento;
    // Keeping the shared pointer lets the document be read after the preview has returned.
    previa.responderCom([&](const auto &c) {
        documento = std::get<0>(c);
        return 0;
    });
    j.btRelatorio->click();
    ASSERT_TRUE(documento);
    const QStringList t = textos(*documento);
    EXPECT_TRUE(t.contains(QStringLiteral("HISTÓRICO DE CONTAS PAGAS")));
    EXPECT_TRUE(t.contains(QStringLiteral("00000101")));
    EXPECT_TRUE(t.contains(QStringLiteral("ANA MARIA")));
    EXPECT_TRUE(t.contains(QStringLiteral("102,00")));
}

TEST_F(HistoricoCredito, CodigoDigitadoCarregaOClienteOuAbreAPesquisa)
{
    TfrmConsultaHistorico j(*db, QStringLiteral("001"));
    RoteiroModal pesquisa(pontoPesquisarCliente);
    // "474" is Carlos: no movement in 120 days, but he still owes 300.00.
    j.Edit1->setText(QStringLiteral("474"));
    j.sairCodigo();
    // No answer was queued: a code that is found must not open the pick list.
    EXPECT_TRUE(pesquisa.chamadas().empty());
    EXPECT_EQ(j.Edit1->text(), Carlos);
    EXPECT_EQ(j.clienteAtual(), Carlos);
    EXPECT_EQ(j.Edit2->text(), QStringLiteral("CARLOS"));
    EXPECT_EQ(j.Edit3->text(), QStringLiteral("RUA C, 3"));
    // Open with no rows, unlike the closed query before a first search; the balance and the report
    // button do not depend on there being movements.
    EXPECT_TRUE(j.qrHistorico->aberto());
    EXPECT_EQ(j.qrHistorico->rowCount(), 0);
    EXPECT_EQ(j.edSaldo->text(), QStringLiteral("R$ 300,00"));
    EXPECT_TRUE(j.edAtraso->text().isEmpty());
    EXPECT_TRUE(j.btRelatorio->isEnabled());

    // An unknown code opens the pick list, whose customer is then shown.
    pesquisa.responder(escolha(Bruno, QStringLiteral("BRUNO")));
    j.Edit1->setText(QStringLiteral("999"));
    j.sairCodigo();
    EXPECT_EQ(pesquisa.chamadas().size(), 1u);
    EXPECT_EQ(j.Edit1->text(), Bruno);
    EXPECT_EQ(j.Edit2->text(), QStringLiteral("BRUNO"));
    // The 300,00 of Carlos must not stay on screen under Bruno's name.
    EXPECT_TRUE(j.edSaldo->text().isEmpty());
    // Cancelled: the customer shown stays.
    pesquisa.responder(std::nullopt);
    j.Edit1->setText(QStringLiteral("998"));
    j.sairCodigo();
    // The rejected 998 is replaced by Bruno's code, so the field and clienteAtual still name the
    // same customer.
    EXPECT_EQ(j.Edit1->text(), Bruno);
    EXPECT_EQ(j.clienteAtual(), Bruno);
}

TEST_F(HistoricoCredito, RelatorioDeContasAbertasVermelhoQuandoAtrasadoETotais)
{
    // Bruno: one instalment not yet due, one 3 days late.
    parcela(QStringLiteral("00000701"), Bruno, "100.00", Hoje.addDays(-20), Hoje.addDays(10), QStringLiteral("00000700"));
    parcela(QStringLiteral("00000702"), Bruno, "50.00", Hoje.addDays(-20), Hoje.addDays(-3), QStringLiteral("00000700"));
    TfrmRelContaCli r(*db, QStringLiteral("001"));
    r.definirCliente(Bruno, Hoje);
    const auto doc = r.documento();
    ASSERT_EQ(doc->paginas(), 1);
    const rel::Pagina p = doc->pagina(0);
    // The instalment due in ten days shows 00 Dias, not a negative count; the one due three days
    // ago shows 03 Dias.
    for (const auto &[texto, cor] : {std::pair{"00 Dias", QColor(Qt::black)}, std::pair{"03 Dias", QColor(Qt::red)}}) {
        const rel::Elemento *e = p.encontrar(QString::fromLatin1(texto));
        ASSERT_TRUE(e) << texto;
        // Every field of the line in the same colour.
        for (const rel::Elemento *campo : p.linhaEm(e->caixa.top()))
            EXPECT_EQ(campo->cor, cor) << texto << campo->texto.toStdString();
        // Guards the loop above, which would also pass on a line with fields missing.
        EXPECT_EQ(p.linhaEm(e->caixa.top()).size(), 6u) << texto;
    }
    // The list is searched for whole texts, so the trailing spaces of "TOTAIS   " count. 150,00 is
    // the principal, 100,00 + 50,00, and 150,50 is the total with interest.
    const QStringList t = p.textos();
    for (const char *esperado : {"RELAÇÃO DE CONTAS ABERTAS DO CLIENTE", "PAG.: 1", "DE     1", "TOTAIS   ", "150,00", "150,50",
                                 "BRUNO", "LOJA MODELO"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(esperado))) << esperado;
    // Only the beginning is compared, so the test does not depend on what is printed after it.
    EXPECT_TRUE(t.last().startsWith(QStringLiteral("Impresso ")));
}

TEST_F(HistoricoCredito, CupomDeContasAbertasAlturaETextoGolden)
{
    // Codes 00000701 to 00000710, due every three days from Hoje - 7 to Hoje + 20: the first three
    // (-7, -4, -1) are late and the other seven, from +2 on, are not.
    for (int i = 1; i <= 10; ++i)
        parcela(QStringLiteral("%1").arg(700 + i, 8, 10, QLatin1Char('0')), Bruno, "25.00", Hoje.addDays(-40),
                Hoje.addDays(-10 + 3 * i), QStringLiteral("00000700"));
    TfrmRelContaCliCupom r(*db, QStringLiteral("001"));
    r.definirCliente(Bruno, Hoje);
    r.dialogoImpressao = false;
    // The height follows from the number of instalments, here ten, and must be set before
    // documento() builds the pages; the coupon has to come out as a single page.
    r.definirAlturaPagina(TfrmRelContaCliCupom::alturaPagina(10));
    const auto doc = r.documento();
    EXPECT_DOUBLE_EQ(doc->tamanhoPagina().height(), 208.0);
    EXPECT_FALSE(doc->relatorio().dialogoImpressao);
    EXPECT_EQ(TfrmRelContaCliCupom::FiltroSaida, rel::FormatoExportacao::TextoLX300);
    ASSERT_EQ(doc->paginas(), 1);
    const QByteArray bytes = rel::documentoTexto(*doc);
    // With the variable set, the expected file is rewritten and the comparison below reads back
    // the same bytes, so only a run without it checks anything against the stored text. The inner
    // QFile closes at the end of this block, before the file is opened again for reading.
    if (qEnvironmentVariableIsSet("CORVANTEL_GRAVAR_GOLDEN")) {
        QFile g(golden("contas_abertas_cupom.txt"));
        ASSERT_TRUE(g.open(QIODevice::WriteOnly));
        g.write(bytes);
    }
    QFile g(golden("contas_abertas_cupom.txt"));
    ASSERT_TRUE(g.open(QIODevice::ReadOnly));
    EXPECT_EQ(bytes, g.readAll());
    // These two hold whatever the stored file says, so they still check a run that has just
    // rewritten it.
    EXPECT_TRUE(bytes.contains(QByteArray(46, '-')));
    EXPECT_TRUE(bytes.contains("TOTAL "));
}

TEST_F(HistoricoCredito, RelatorioDetalhadoUmBlocoPorVenda)
{
    executar(QStringLiteral("INSERT INTO TBPRODUTOS (COD, DESCRICAO) VALUES ('00000007', 'CAMISA POLO')"));
    executar(QStringLiteral("INSERT INTO TBPRODUTOS (COD, DESCRICAO) VALUES ('00000008', 'BERMUDA')"));
    // Sale 00000100 gets two items, the second marked 'S' as cancelled; sale 00000090 gets one, of
    // the same product as the cancelled item.
    item("1, '00000100', '00000007', 2, 100, 200, 'N'");
    item("2, '00000100', '00000008', 1, 50, 50, 'S'");
    item("3, '00000090', '00000008', 3, 50, 150, 'N'");
    TfrmRelDetVendasCred r(*db, QStringLiteral("001"));
    r.definirCliente(Ana, Hoje);
    // The heading figures are handed to the report and expected back formatted: 1480.00 + 12.34 =
    // 1492.34.
    TotaisCrediario totais;
    totais.principal = Decimal::deTexto(QStringLiteral("1480.00"));
    totais.juros = Decimal::deTexto(QStringLiteral("12.34"));
    totais.comJuros = Decimal::deTexto(QStringLiteral("1492.34"));
    r.definirLegendas(Ana, QStringLiteral("ANA MARIA"), totais);
    const auto blocos = r.lerBlocos();
    QStringList tipos;
    for (int i = 0; i < blocos->linhas(); ++i)
        tipos << blocos->valor(i, QStringLiteral("TIPO")).toString();
    // By first due date: the sale before the period, the advance (no sale), the sale of three, the manual posting.
    EXPECT_EQ(tipos.join(u' '), QStringLiteral("V TI I TP P V TP P V TI I TP P P V TP P"));

    const QStringList t = textos(*r.documento());
    for (const char *esperado :
         {"DETALHES DAS VENDAS EM CREDIÁRIO - PARCELAS ABERTAS", "CLIENTE: 00000001 - ANA MARIA", "VALOR PRINCIPAL: R$ 1.480,00",
          "VALOR DOS JUROS: R$ 12,34", "VALOR CORRIGIDO: R$ 1.492,34", "00000090", "00000100", "00000400", "CAMISA POLO",
          "R$ 300,00", "00000102", "00000401", "VAL. DA PARCELA"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(esperado))) << esperado;
    // One heading for each of the four blocks, those without a sale included; count compares whole
    // texts, so the VENDAS in the title is not counted.
    EXPECT_EQ(t.count(QStringLiteral("VENDA")), 4);
    EXPECT_EQ(t.count(QStringLiteral("BERMUDA")), 1); // the cancelled item of the second sale is left out
}
