#include "ApoioRecebimento.h"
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

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace {

using apoio::Hoje;
const QString Ana = QStringLiteral("00000001");
const QString Bruno = QStringLiteral("00000002");
const QString Carlos = QStringLiteral("00000474");

QStringList textos(const rel::Documento &d)
{
    QStringList r;
    for (int i = 0; i < d.paginas(); ++i)
        r += d.pagina(i).textos();
    return r;
}

QString golden(const char *nome) { return QStringLiteral(CORVANTEL_FONTES_DIR "/tests/credit/dados/") + QString::fromLatin1(nome); }

EscolhaPesquisa escolha(const QString &cod, const QString &nome)
{
    return QVariantHash{{QStringLiteral("COD"), cod}, {QStringLiteral("NOME"), nome}, {QStringLiteral("ENDERECO"), QString()}};
}

void capturar(QWidget &w, const QString &nome)
{
    if (const QString pasta = qEnvironmentVariable("CORVANTEL_CAPTURA_DIR"); !pasta.isEmpty())
        w.grab().save(pasta + QLatin1Char('/') + nome);
}

} // namespace

// Ana's account: a sale before the 120 days (150.00), a sale of 300.00 in 3, an advance of 50.00,
// a receipt of 100.00 + 2.50 - 0.50, a several-instalment receipt of 155.00 with 5.00 off, a
// reversed receipt, a manual posting of 80.00 and a removed instalment. Carlos owes 300.00 from
// long ago.
class HistoricoCredito : public apoio::BaseRecebimento {
protected:
    void SetUp() override
    {
        apoio::BaseRecebimento::SetUp();
        executar(QStringLiteral("UPDATE TBCLIENTES SET CEL = '11999990000', FONE = '1133330000', FONE2TIPO = 'RECADO', "
                                "BAIRRO = 'CENTRO' WHERE COD = '00000001'"));
        executar(QStringLiteral("INSERT INTO TBCLIENTES (COD, NOME, ENDERECO) VALUES ('00000474', 'CARLOS', 'RUA C, 3')"));
        venda(QStringLiteral("00000090"), QDate(2023, 10, 1), "150.00");
        parcela(QStringLiteral("00000901"), Ana, "150.00", QDate(2023, 10, 1), QDate(2023, 11, 1), QStringLiteral("00000090"));
        venda(QStringLiteral("00000100"), QDate(2024, 1, 10), "300.00");
        for (int i = 1; i <= 3; ++i)
            parcela(QStringLiteral("0000010%1").arg(i), Ana, "100.00", QDate(2024, 1, 10), QDate(2024, 1, 10).addMonths(i),
                    QStringLiteral("00000100"));
        parcela(QStringLiteral("00000201"), Ana, "50.00", QDate(2024, 2, 1), QDate(2024, 3, 1), QString());
        executar(QStringLiteral("INSERT INTO TBHISTCLIENTE (DESCRICAO, DATA, HORA, VALOR, CLIENTE, TIPO, SALDO) VALUES "
                                "('ADIANTAMENTO EM DINHEIRO', '2024-02-01', '09:00', 50, '00000001', 'D', 550)"));
        executar(QStringLiteral("UPDATE TBCREDIARIO SET PAGO = 'S', VALORPAGO = 102, VALJUROS = 2.5, ATRAZO = 3, "
                                "DATAPAGAMENTO = '2024-02-13' WHERE COD = '00000101'"));
        recibo("00000301", "2024-02-13", "100.00", "2.50", "0.50", "102.50", "N");
        recibo("00000302", "2024-03-01", "150.00", "5.00", "5.00", "155.00", "S");
        recibo("00000303", "2024-03-05", "20.00", "0", "0", "20.00", "N");
        executar(QStringLiteral("INSERT INTO TBCREDIARIO_EST (COD, RECIBO, CLIENTE, ESTORNADA) VALUES "
                                "('00000102', '00000303', '00000001', 'S')"));
        parcela(QStringLiteral("00000401"), Ana, "80.00", QDate(2024, 3, 10), QDate(2024, 4, 10), QStringLiteral("00000400"));
        parcela(QStringLiteral("00000501"), Ana, "70.00", QDate(2024, 3, 11), QDate(2024, 4, 11), QStringLiteral("00000500"));
        executar(QStringLiteral("UPDATE TBCREDIARIO SET PAGO = 'E' WHERE COD = '00000501'"));
        parcela(QStringLiteral("00000601"), Carlos, "300.00", QDate(2023, 6, 1), QDate(2023, 7, 1), QStringLiteral("00000600"));
    }
    void venda(const QString &cod, const QDate &data, const char *valor)
    {
        fb::Transacao t(*db);
        fb::Comando c(t, QStringLiteral("INSERT INTO TBVENDAS (COD, DATA, HORA, CLIENTE, VALORBRUTO, DESCONTO) "
                                        "VALUES (:COD, :DATA, '10:00', '00000001', :VALOR, 0)"));
        c.definir(QStringLiteral("COD"), cod).definir(QStringLiteral("DATA"), data);
        c.definir(QStringLiteral("VALOR"), *Decimal::deTexto(QString::fromLatin1(valor)));
        c.executar();
        t.commit();
    }
    void parcela(const QString &cod, const QString &cliente, const char *valor, const QDate &data, const QDate &vencimento,
                 const QString &numerodoc)
    {
        fb::Transacao t(*db);
        fb::Comando c(t, QStringLiteral("INSERT INTO TBCREDIARIO (COD, CLIENTE, DATA, HORA, VALOR, VENCIMENTO, DOCUMENTO, "
                                        "NUMERODOC, PAGO) VALUES (:COD, :CLI, :DATA, '10:00', :VALOR, :VENC, 'CREDIARIO', :ND, 'N')"));
        c.definir(QStringLiteral("COD"), cod).definir(QStringLiteral("CLI"), cliente).definir(QStringLiteral("DATA"), data);
        c.definir(QStringLiteral("VALOR"), *Decimal::deTexto(QString::fromLatin1(valor)));
        c.definir(QStringLiteral("VENC"), vencimento);
        if (numerodoc.isEmpty())
            c.definirNulo(QStringLiteral("ND"));
        else
            c.definir(QStringLiteral("ND"), numerodoc);
        c.executar();
        t.commit();
    }
    void recibo(const char *cod, const char *data, const char *valor, const char *juros, const char *desconto,
                const char *total, const char *multiplo)
    {
        executar(QStringLiteral("INSERT INTO TBRECIBOS (COD, DATA, HORA, VALOR, JUROS, DESCONTO, TOTAL, CLIENTE, MULTIPLO) "
                                "VALUES ('%1', '%2', '11:00', %3, %4, %5, %6, '00000001', '%7')")
                     .arg(QLatin1String(cod), QLatin1String(data), QLatin1String(valor), QLatin1String(juros),
                          QLatin1String(desconto), QLatin1String(total), QLatin1String(multiplo)));
    }
    void item(const char *valores)
    {
        executar(QStringLiteral("INSERT INTO TBVENDASDET (ID, VENDA, PRODUTO, QUANTIDADE, PRECO, TOTAL, CANCELADA) VALUES (%1)")
                     .arg(QLatin1String(valores)));
    }
    // The rows of a statement, columns joined by "|", one row a line.
    std::string linhas(const QString &sql)
    {
        QStringList r;
        fb::Transacao t(*db, fb::OpcoesTransacao::leitura());
        fb::Comando c(t, sql);
        c.executar();
        while (c.proximo()) {
            QStringList campos;
            for (int i = 0; i < c.colunas(); ++i)
                campos << c.campo(i).texto();
            r << campos.join(u'|');
        }
        return r.join(u'\n').toStdString();
    }
};

TEST_F(HistoricoCredito, HistoricoComSaldosDesdeAntesDoPeriodo)
{
    EXPECT_EQ(linhas(QStringLiteral("select DATA, HISTORICO, SALDOANTES, TOTAL, SALDODEPOIS, DOC, VENDA, DOC_RECIBO, "
                                    "PRINCIPAL, JUROS from pc_historico('00000001', '2023-11-16', '2024-03-15') "
                                    "order by data, hora")),
              "10/01/2024|COMPRA EM CREDIARIO|150.00|300.00|450.00|00000100|S|||\n"
              "01/02/2024|ADIANTAMENTO EM DINHEIRO|450.00|50.00|500.00||N|||\n"
              "13/02/2024|RECEBIMENTO 00000301|500.00|102.00|400.00||N|1|100.00|2.00\n"
              "01/03/2024|RECEBIMENTO 00000302|400.00|155.00|250.00||N|2|150.00|5.00\n"
              "10/03/2024|LANCAMENTO MANUAL|250.00|80.00|330.00||N|||");
    // Nothing in the period: no line, whatever came before.
    EXPECT_EQ(linhas(QStringLiteral("select * from pc_historico('00000474', '2023-11-16', '2024-03-15')")), "");
}

TEST_F(HistoricoCredito, ParcelasRecebidasContaDoClienteEItensDaVenda)
{
    executar(QStringLiteral("INSERT INTO TBPARCIALDETS (CONTA, DATA, VALOR) VALUES ('00000101', '2024-02-05', 10)"));
    const QString sql = QStringLiteral("select CD, CLT, JUROS, VALOR, ATS, DB, VCJ, PGMT from PCHISTCRED('00000001', '%1')");
    EXPECT_EQ(linhas(sql.arg(QStringLiteral("2024-03-15"))),
              "00000101|00000001|2.50|100.00|3|05/02/2024|102.00|13/02/2024");
    EXPECT_EQ(linhas(sql.arg(QStringLiteral("2024-02-12"))), "");

    // Every customer keeps his row; N counts his open instalments.
    EXPECT_EQ(linhas(QStringLiteral("select CLI, N from PCCONTADECLI where cli = '00000002'")), "00000002|0");
    EXPECT_EQ(linhas(QStringLiteral("select CLI, N from PCCONTADECLI where cli = '00000001'")), "00000001|5");

    executar(QStringLiteral("INSERT INTO TBPRODUTOS (COD, DESCRICAO) VALUES ('00000007', 'CAMISA POLO')"));
    item("1, '00000100', '00000007', 2, 100, 200, 'N'");
    item("2, '00000100', '00000008', 1, 50, 50, 'S'");
    item("3, '00000100', '00000009', 1, 100, 100, NULL");
    EXPECT_EQ(linhas(QStringLiteral("select ID, COD, DESCRICAO, QUANTIDADE, TOTAL from pc_produtos_venda('00000100') order by id")),
              "1|00000007|CAMISA POLO|2.000|200.000\n3|00000009||1.000|100.000");
}

TEST(HistoricoClienteTextos, ComposicaoDoPagamentoECores)
{
    auto d = [](const char *t) { return Decimal::deTexto(QString::fromLatin1(t)); };
    EXPECT_EQ(composicaoPagamento(d("100.00"), d("2.50")),
              QStringLiteral("COMPOSIÇÃO DO PAGAMENTO: PRINCIPAL R$  100,00 + JUROS R$    2,50"));
    EXPECT_EQ(composicaoPagamento(std::nullopt, std::nullopt), QString());
    EXPECT_EQ(composicaoPagamento(d("100.00"), std::nullopt), QString());

    struct Caso {
        const char *historico;
        bool destacada;
        std::optional<QColor> cor;
        bool negrito;
    } casos[] = {
        {"COMPRA EM CREDIARIO", false, QColor(Qt::red), false},
        {" ADIANTAMENTO EM DINHEIRO ", false, QColor(Qt::red), false},
        {"LANCAMENTO MANUAL", false, QColor(Qt::red), false},
        {"LANCAMENTO MANUAL", true, QColor(Qt::yellow), true},
        {"RECEBIMENTO 00000301", true, std::nullopt, true},
        {"RECEBIMENTO 00000301", false, std::nullopt, false},
    };
    for (const Caso &c : casos) {
        const EstiloHistorico e = estiloHistorico(QString::fromLatin1(c.historico), c.destacada);
        EXPECT_EQ(e.cor, c.cor) << c.historico << c.destacada;
        EXPECT_EQ(e.negrito, c.negrito) << c.historico << c.destacada;
    }
}

TEST_F(HistoricoCredito, JanelaPesquisaTotaisStatusEDetalhes)
{
    TfrmConsultaHistorico j(*db, QStringLiteral("001"));
    // Before the first search nothing is shown nor can be asked for.
    EXPECT_TRUE(j.Edit1->text().isEmpty());
    EXPECT_TRUE(j.Edit2->text().isEmpty());
    EXPECT_FALSE(j.btDetalhes->isEnabled());
    EXPECT_FALSE(j.btRelatorio->isEnabled());
    EXPECT_FALSE(j.qrHistorico->aberto());

    RoteiroModal pesquisa(pontoPesquisarCliente);
    pesquisa.responder(escolha(Ana, QStringLiteral("ANA MARIA")));
    QTest::keyClick(&j, Qt::Key_F3);
    EXPECT_EQ(j.clienteAtual(), Ana);
    EXPECT_EQ(j.Edit2->text(), QStringLiteral("ANA MARIA"));
    ASSERT_EQ(j.qrHistorico->rowCount(), 5);
    EXPECT_EQ(j.edSaldo->text(), QStringLiteral("R$ 480,00"));
    EXPECT_EQ(j.edAtraso->text(), QStringLiteral("3 Dias"));
    EXPECT_EQ(j.edMaiorParcela->text(), QStringLiteral("R$ 102,00"));
    const int colTotal = j.qrHistorico->coluna(QStringLiteral("TOTAL"));
    EXPECT_EQ(j.qrHistorico->data(j.qrHistorico->index(2, colTotal), Qt::DisplayRole).toString(), QStringLiteral("R$ 102,00"));
    EXPECT_EQ(j.qrHistorico->data(j.qrHistorico->index(0, colTotal), Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
    EXPECT_FALSE(j.qrHistorico->data(j.qrHistorico->index(2, colTotal), Qt::ForegroundRole).isValid());
    j.show();
    capturar(j, QStringLiteral("historico.png"));

    // The status line follows the row.
    EXPECT_TRUE(j.lbStatus->text().isEmpty());
    j.RxDBGrid1->setCurrentIndex(j.qrHistorico->index(2, colTotal));
    EXPECT_EQ(j.lbStatus->text(), QStringLiteral("COMPOSIÇÃO DO PAGAMENTO: PRINCIPAL R$  100,00 + JUROS R$    2,00"));

    RoteiroModal mensagens(pontoMostrarMensagem);
    mensagens.semprePadrao(mrCancelar);
    j.btDetalhes->click();
    EXPECT_EQ(apoio::mensagensPedidas(mensagens), QStringList{QStringLiteral("Não é uma venda")});
    QString venda;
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
    EXPECT_TRUE(pesquisa.chamadas().empty());
    EXPECT_EQ(j.Edit1->text(), Carlos);
    EXPECT_EQ(j.clienteAtual(), Carlos);
    EXPECT_EQ(j.Edit2->text(), QStringLiteral("CARLOS"));
    EXPECT_EQ(j.Edit3->text(), QStringLiteral("RUA C, 3"));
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
    EXPECT_TRUE(j.edSaldo->text().isEmpty());
    // Cancelled: the customer shown stays.
    pesquisa.responder(std::nullopt);
    j.Edit1->setText(QStringLiteral("998"));
    j.sairCodigo();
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
    for (const auto &[texto, cor] : {std::pair{"00 Dias", QColor(Qt::black)}, std::pair{"03 Dias", QColor(Qt::red)}}) {
        const rel::Elemento *e = p.encontrar(QString::fromLatin1(texto));
        ASSERT_TRUE(e) << texto;
        // Every field of the line in the same colour.
        for (const rel::Elemento *campo : p.linhaEm(e->caixa.top()))
            EXPECT_EQ(campo->cor, cor) << texto << campo->texto.toStdString();
        EXPECT_EQ(p.linhaEm(e->caixa.top()).size(), 6u) << texto;
    }
    const QStringList t = p.textos();
    for (const char *esperado : {"RELAÇÃO DE CONTAS ABERTAS DO CLIENTE", "PAG.: 1", "DE     1", "TOTAIS   ", "150,00", "150,50",
                                 "BRUNO", "LOJA MODELO"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(esperado))) << esperado;
    EXPECT_TRUE(t.last().startsWith(QStringLiteral("Impresso ")));
}

TEST_F(HistoricoCredito, CupomDeContasAbertasAlturaETextoGolden)
{
    for (int i = 1; i <= 10; ++i)
        parcela(QStringLiteral("%1").arg(700 + i, 8, 10, QLatin1Char('0')), Bruno, "25.00", Hoje.addDays(-40),
                Hoje.addDays(-10 + 3 * i), QStringLiteral("00000700"));
    TfrmRelContaCliCupom r(*db, QStringLiteral("001"));
    r.definirCliente(Bruno, Hoje);
    r.dialogoImpressao = false;
    r.definirAlturaPagina(TfrmRelContaCliCupom::alturaPagina(10));
    const auto doc = r.documento();
    EXPECT_DOUBLE_EQ(doc->tamanhoPagina().height(), 208.0);
    EXPECT_FALSE(doc->relatorio().dialogoImpressao);
    EXPECT_EQ(TfrmRelContaCliCupom::FiltroSaida, rel::FormatoExportacao::TextoLX300);
    ASSERT_EQ(doc->paginas(), 1);
    const QByteArray bytes = rel::documentoTexto(*doc);
    if (qEnvironmentVariableIsSet("CORVANTEL_GRAVAR_GOLDEN")) {
        QFile g(golden("contas_abertas_cupom.txt"));
        ASSERT_TRUE(g.open(QIODevice::WriteOnly));
        g.write(bytes);
    }
    QFile g(golden("contas_abertas_cupom.txt"));
    ASSERT_TRUE(g.open(QIODevice::ReadOnly));
    EXPECT_EQ(bytes, g.readAll());
    EXPECT_TRUE(bytes.contains(QByteArray(46, '-')));
    EXPECT_TRUE(bytes.contains("TOTAL "));
}

TEST_F(HistoricoCredito, RelatorioDetalhadoUmBlocoPorVenda)
{
    executar(QStringLiteral("INSERT INTO TBPRODUTOS (COD, DESCRICAO) VALUES ('00000007', 'CAMISA POLO')"));
    executar(QStringLiteral("INSERT INTO TBPRODUTOS (COD, DESCRICAO) VALUES ('00000008', 'BERMUDA')"));
    item("1, '00000100', '00000007', 2, 100, 200, 'N'");
    item("2, '00000100', '00000008', 1, 50, 50, 'S'");
    item("3, '00000090', '00000008', 3, 50, 150, 'N'");
    TfrmRelDetVendasCred r(*db, QStringLiteral("001"));
    r.definirCliente(Ana, Hoje);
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
    EXPECT_EQ(t.count(QStringLiteral("VENDA")), 4);
    EXPECT_EQ(t.count(QStringLiteral("BERMUDA")), 1); // the cancelled item of the second sale is left out
}
