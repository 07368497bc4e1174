#include "support/janelas/VendasTeste.h"

#include "ApoioFinance.h"
#include "finance/regras/Caixas.h"
#include "finance/regras/Vendas.h"
#include "finance/untConsultaComissoes.h"
#include "finance/untRelVendas.h"
#include "finance/untRelatoriosVendas.h"
#include "finance/regras/Comissoes.h"
#include "finance/untTroca.h"
#include "finance/untVendLB.h"
#include "platform/Ambiente.h"
#include "platform/relatorio/Formato.h"
#include "platform/relatorio/Relatorio.h"
#include "shell/regras/AtualizarBanco.h"
#include "support/BancoVersao1.h"
#include "support/Decimais.h"

#include <QLabel>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <map>

// Change handed back, vouchers and DAVs, as the tills record them: what the readers count as a
// sale's money, and that every report counts it the same way.
namespace {

class TrocoEVales : public VendasTeste {
protected:
    void SetUp() override
    {
        VendasTeste::SetUp();
        Ambiente::definirAgora(QDateTime(QDate(2026, 4, 10), QTime(9, 0)));
        cliente("00000001", "CONSUMIDOR");
    }
    void TearDown() override
    {
        Ambiente::definirAgora({});
        VendasTeste::TearDown();
    }

    // One payment line as the till writes it, with the cash-box entry it makes of it: a credit of
    // its form, none for a voucher (no money comes in).
    void pagar(int id, const char *venda, const QDate &dia, const char *forma, const char *valor, const char *vendedor,
               const char *comissao = "0")
    {
        pagamento(id, venda, dia, forma, valor, "'N'", "001", vendedor);
        executar(QStringLiteral("UPDATE TBVENDASPAG SET COMISSAO = %1 WHERE ID = %2").arg(comissao).arg(id));
        if (QByteArray(forma) != "TROCA")
            caixa(dia, forma, "CREDITO", valor, venda, "VENDA");
    }
    // The change the till handed back, out of the drawer.
    void troco(const QDate &dia, const char *valor, const char *venda)
    {
        caixa(dia, "DINHEIRO", "DEBITO", valor, venda, "TROCO DO CLIENTE");
    }
    void caixa(const QDate &dia, const char *tipo, const char *conta, const char *valor, const char *venda,
               const char *descricao)
    {
        ++m_caixa;
        executar(QStringLiteral("INSERT INTO TBCAIXA (COD, ID, CAIXA, DESCRICAO, DATA, HORA, TIPO, CONTA, VALOR, VENDA, "
                                "CODVENDA) VALUES ('%1', %2, '001', '%3 %4', '%5', '10:00', '%6', '%7', %8, 'S', '%4')")
                     .arg(QString::number(m_caixa).rightJustified(8, u'0'))
                     .arg(m_caixa)
                     .arg(QString::fromLatin1(descricao), QString::fromLatin1(venda), dia.toString(Qt::ISODate),
                          QString::fromLatin1(tipo), QString::fromLatin1(conta), QString::fromLatin1(valor)));
    }

    // Exchanges every item of the sale on the day.
    Decimal trocar(const char *venda, const QDate &dia)
    {
        Troca troca(venda, "00000001", "000000", "000000", dia);
        for (const ItemVendaTroca &i : lerItensVendaTroca(*db, venda))
            EXPECT_TRUE(troca.incluir(i));
        gravarTroca(*db, troca);
        return troca.total();
    }

    Decimal soma(const QString &sql, const QVariantHash &p = {})
    {
        const QStringList r = linhasDe(sql, p);
        return r.isEmpty() || r.first().isEmpty() ? Decimal() : dec(r.first().toLatin1().constData());
    }

    int m_caixa = 0;
};

const QDate Marco(2026, 3, 1), FimMarco(2026, 3, 31), Abril(2026, 4, 1), FimAbril(2026, 4, 30);

} // namespace

// A till writes the amount the customer handed over; the change comes out of the cash line. The
// cases of the rule, sale by sale: what each line counts as money.
TEST_F(TrocoEVales, ChangeComesOutOfTheCashLine)
{
    const QDate d(2026, 3, 3);
    const struct {
        const char *caso;
        const char *liquido;
        std::vector<std::pair<const char *, const char *>> linhas; // form, value as written
        const char *tipoVenda = "V";
        const char *esperado; // form|counted value of the lines that count, by ID
    } casos[] = {
        {"change on the cash line", "100", {{"DINHEIRO", "50"}, {"MASTER", "30"}, {"PIX", "30"}}, "V",
         "DINHEIRO|40.00;MASTER|30.00;PIX|30.00"},
        {"change larger than the cash line", "100", {{"DINHEIRO", "5"}, {"VISA", "110"}}, "V",
         "DINHEIRO|-10.00;VISA|110.00"},
        {"no cash line: out of the first line", "100", {{"VISA", "60"}, {"PIX", "50"}}, "V", "VISA|50.00;PIX|50.00"},
        {"a voucher larger than the purchase", "20", {{"TROCA", "30"}}, "V", "TROCA|20.00"},
        {"two cash lines: the first one gives it", "60", {{"DINHEIRO", "20"}, {"DINHEIRO", "50"}}, "V",
         "DINHEIRO|10.00;DINHEIRO|50.00"},
        {"lines short of the sale: as written", "50", {{"DINHEIRO", "30"}}, "V", "DINHEIRO|30.00"},
        {"a voucher with no exchange behind it pays", "25", {{"TROCA", "10"}, {"DINHEIRO", "15"}}, "V",
         "TROCA|10.00;DINHEIRO|15.00"},
        {"a net value left at 0: lines as written", "0", {{"DINHEIRO", "30"}, {"PIX", "5"}}, "V",
         "DINHEIRO|30.00;PIX|5.00"},
        {"a DAV's lines count nowhere", "100", {{"DINHEIRO", "150"}}, "D", ""},
    };
    int n = 0, id = 0;
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        const QByteArray cod = QByteArray::number(++n).rightJustified(8, '0');
        venda({cod.constData(), d, "00000001", "001", "DINHEIRO", c.liquido, "0", c.liquido, "N", c.tipoVenda});
        for (const auto &[forma, valor] : c.linhas)
            pagamento(++id, cod.constData(), d, forma, valor);
        QStringList contadas;
        for (const QString &l : linhasDe(QStringLiteral("SELECT TRIM(FORMA), VALOR FROM ") + PagamentosContados +
                                             " WHERE VENDA = :V ORDER BY ID",
                                         {{"V", QString::fromLatin1(cod)}}))
            contadas << l;
        EXPECT_EQ(contadas.join(u';'), QString::fromLatin1(c.esperado));
    }
    // A line the till marked cancelled takes no part, neither as money nor in the change.
    venda({"00000099", d, "00000001", "001", "DINHEIRO", "40", "0", "40"});
    pagamento(++id, "00000099", d, "DINHEIRO", "50", "'S'");
    pagamento(++id, "00000099", d, "DINHEIRO", "40", "null");
    EXPECT_EQ(linhasDe(QStringLiteral("SELECT VALOR FROM ") + PagamentosContados + " WHERE VENDA = '00000099'"),
              QStringList{"40.00"});
    // A line whose sale is not in the database counts as written.
    pagamento(++id, "00000098", d, "DINHEIRO", "12.5");
    EXPECT_EQ(linhasDe(QStringLiteral("SELECT VALOR FROM ") + PagamentosContados + " WHERE VENDA = '00000098'"),
              QStringList{"12.50"});
}

// The change follows the lines and the sale whoever writes them and in whatever order: lines before
// their sale, a net value corrected later, a line cancelled or taken away by the till.
TEST_F(TrocoEVales, ChangeFollowsTheTillsWrites)
{
    const QDate d(2026, 3, 4);
    const auto contadas = [&] {
        return linhasDe(QStringLiteral("SELECT TRIM(FORMA), VALOR FROM ") + PagamentosContados +
                        " WHERE VENDA = '00000001' ORDER BY ID")
            .join(u';');
    };
    pagamento(1, "00000001", d, "PIX", "60");
    pagamento(2, "00000001", d, "DINHEIRO", "50");
    EXPECT_EQ(contadas(), "PIX|60.00;DINHEIRO|50.00"); // no sale yet: as written
    venda({"00000001", d, "00000001", "001", "DINHEIRO", "100", "0", "100"});
    EXPECT_EQ(contadas(), "PIX|60.00;DINHEIRO|40.00");
    executar("UPDATE TBVENDAS SET VALORLIQUIDO = 105 WHERE COD = '00000001'");
    EXPECT_EQ(contadas(), "PIX|60.00;DINHEIRO|45.00");
    executar("UPDATE TBVENDASPAG SET CANCELADA = 'S' WHERE ID = 1");
    EXPECT_EQ(contadas(), "DINHEIRO|50.00");
    executar("UPDATE TBVENDASPAG SET CANCELADA = 'N', VALOR = 70 WHERE ID = 1");
    EXPECT_EQ(contadas(), "PIX|70.00;DINHEIRO|35.00");
    executar("DELETE FROM TBVENDASPAG WHERE ID = 2");
    EXPECT_EQ(contadas(), "PIX|70.00");
    pagamento(3, "00000001", d, "DINHEIRO", "100");
    EXPECT_EQ(contadas(), "PIX|70.00;DINHEIRO|35.00");
    ASSERT_EQ(cancelarVenda(*db, "00000001", d), ResultadoCancelamento::Cancelada);
    EXPECT_EQ(contadas(), "");
}

// A shop's database of the first version, with a sale whose cash line holds the amount handed
// over, comes up to date with the change taken out.
TEST_F(TrocoEVales, UpgradeTakesOutTheChangeOfSalesAlreadyRecorded)
{
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    const QString caminho = pasta.filePath("BDANTIGO.FDB");
    ASSERT_TRUE(QFile::copy(modeloVersao1(false), caminho));
    QFile::setPermissions(caminho, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    fb::Conexao velho(caminho);
    {
        fb::Transacao t(velho);
        t.executar("INSERT INTO TBVENDAS (COD, DATA, VALORLIQUIDO, CANCELADA) VALUES ('00000001', '2026-03-03', 100, 'N')");
        t.executar("INSERT INTO TBVENDAS (COD, DATA, VALORLIQUIDO, CANCELADA) VALUES ('00000002', '2026-03-03', 30, 'N')");
        t.executar("INSERT INTO TBVENDASPAG (ID, VENDA, DATA, FORMA, VALOR, CANCELADA) VALUES "
                   "(1, '00000001', '2026-03-03', 'MASTER', 30, 'N')");
        t.executar("INSERT INTO TBVENDASPAG (ID, VENDA, DATA, FORMA, VALOR, CANCELADA) VALUES "
                   "(2, '00000001', '2026-03-03', 'DINHEIRO', 50, 'N')");
        t.executar("INSERT INTO TBVENDASPAG (ID, VENDA, DATA, FORMA, VALOR, CANCELADA) VALUES "
                   "(3, '00000001', '2026-03-03', 'PIX', 30, 'N')");
        t.executar("INSERT INTO TBVENDASPAG (ID, VENDA, DATA, FORMA, VALOR, CANCELADA) VALUES "
                   "(4, '00000002', '2026-03-03', 'DINHEIRO', 30, NULL)");
        t.commit();
    }
    ConversaAtualizacao conversa;
    conversa.avisar = [](const QString &, const QString &) {};
    conversa.aguardarEstacoes = [](const QStringList &) { return false; };
    conversa.progresso = [](const QString &) {};
    atualizarBanco(velho, planoDoBanco("main"), conversa);
    fb::Transacao t(velho, fb::OpcoesTransacao::leitura());
    fb::Comando c(t, QStringLiteral("SELECT ID, VALOR FROM ") + PagamentosContados + " ORDER BY ID");
    c.executar();
    QStringList lidas;
    while (c.proximo())
        lidas << c.campo(0).texto() + "|" + c.campo(1).texto();
    t.commit();
    EXPECT_EQ(lidas, (QStringList{"1|30.00", "2|40.00", "3|30.00", "4|30.00"}));
}

// An exchange on a DAV: the DAV is not offered, and recording one is refused with nothing written.
TEST_F(TrocoEVales, ExchangeRefusesDAVs)
{
    const QDate d(2026, 3, 15);
    produto("00000001", "ARROZ 5KG", "15.20");
    venda({"D0000006", d, "00000001", "001", "DINHEIRO", "25.90", "0", "25.90", "N", "D"});
    item({1, "D0000006", "00000001", d, "1", "25.90", "25.90"});
    venda({"00000006", d, "00000001", "001", "DINHEIRO", "25.90", "0", "25.90"});
    item({2, "00000006", "00000001", d, "1", "25.90", "25.90"});

    EXPECT_EQ(linhasDe(TfrmVendasNaData::Sql, {{"DI", d}}).size(), 1);
    EXPECT_EQ(linhasDe("SELECT COD FROM (" + TfrmVendasNaData::Sql + ")", {{"DI", d}}), QStringList{"00000006"});
    EXPECT_TRUE(pesquisarVendasTroca(*db, d, "D0000006", false).empty());
    executar("UPDATE TBVENDAS SET COO = '000123' WHERE COD = 'D0000006'");
    EXPECT_TRUE(pesquisarVendasTroca(*db, d, "000123", true).empty());

    // Recorded anyway (a DAV's own exchange, or a DAV item slipped into the sale's): refused whole.
    Troca doDav("D0000006", "00000001", "000000", "000000", d);
    for (const ItemVendaTroca &i : lerItensVendaTroca(*db, "D0000006"))
        ASSERT_TRUE(doDav.incluir(i));
    EXPECT_THROW(gravarTroca(*db, doDav), ErroTrocaDeDAV);
    Troca misturada("00000006", "00000001", "000000", "000000", d);
    for (const char *v : {"00000006", "D0000006"})
        for (const ItemVendaTroca &i : lerItensVendaTroca(*db, v))
            ASSERT_TRUE(misturada.incluir(i));
    EXPECT_THROW(gravarTroca(*db, misturada), ErroTrocaDeDAV);
    EXPECT_EQ(linhasDe("SELECT COUNT(*) FROM TBTROCAS"), QStringList{"0"});
    EXPECT_EQ(linhasDe("SELECT COUNT(*) FROM TBTROCASDET"), QStringList{"0"});
    EXPECT_EQ(linhasDe("SELECT ID, COALESCE(TROCA, 'N') FROM TBVENDASDET ORDER BY ID"), (QStringList{"1|N", "2|N"}));
}

// A month with change handed back, a voucher spent in part, one spent the next month, a DAV beside
// its sale and a seller out of the register: the sales summary, gross profit (its row and its
// lines), the sales by seller, the commission window's "Total das Vendas:" and the daily cash read
// the same money, in March and in April.
TEST_F(TrocoEVales, EveryReaderCountsTheSameMoney)
{
    produto("00000001", "ARROZ 5KG", "15.20");
    produto("00000002", "CAFE 500G", "9.80");
    produto("00000003", "FEIJAO 1KG", "5.10");
    executar("INSERT INTO TBVENDEDORES (COD, NOME, ATIVO) VALUES ('001', 'JOAO', 'S')");
    executar("INSERT INTO TBVENDEDORES (COD, NOME, ATIVO) VALUES ('002', 'MARIA', 'S')");
    const auto dia = [](int d, int m = 3) { return QDate(2026, m, d); };

    // 02/03 two bags of rice, in cash; they come back on 06/03 (73.82 in vouchers).
    venda({"00000001", dia(2), "00000001", "001", "DINHEIRO", "73.82", "0", "73.82"});
    item({1, "00000001", "00000001", dia(2), "2", "36.91", "73.82", "15.20"});
    pagar(1, "00000001", dia(2), "DINHEIRO", "73.82", "001");
    // 03/03 100.00 paid 50.00 cash, 30.00 card, 30.00 PIX: 10.00 handed back.
    venda({"00000002", dia(3), "00000001", "002", "DINHEIRO", "100", "0", "100"});
    item({2, "00000002", "00000002", dia(3), "5", "20", "100", "9.80"});
    pagar(2, "00000002", dia(3), "DINHEIRO", "50", "002", "2.5");
    pagar(3, "00000002", dia(3), "MASTER", "30", "002");
    pagar(4, "00000002", dia(3), "PIX", "30", "002");
    troco(dia(3), "10", "00000002");
    EXPECT_EQ(trocar("00000001", dia(6)), dec("73.82"));
    // 10/03 beans paid by voucher alone: 36.47 of the 73.82 (the rest in April).
    venda({"00000003", dia(10), "00000001", "002", "DINHEIRO", "36.47", "0", "36.47"});
    item({3, "00000003", "00000003", dia(10), "1", "36.47", "36.47", "5.10"});
    pagar(5, "00000003", dia(10), "TROCA", "36.47", "002");
    // 12/03 a seller code the register does not hold; a discount of 1.10.
    venda({"00000004", dia(12), "00000001", "009", "CARTAO", "27.00", "1.10", "25.90"});
    item({4, "00000004", "00000002", dia(12), "1", "27", "27", "9.80"});
    pagar(6, "00000004", dia(12), "CARTAO", "25.90", "009");
    // 15/03 a DAV with its payment line, and the sale the till made of it.
    venda({"D0000005", dia(15), "00000001", "001", "DINHEIRO", "25.90", "0", "25.90", "N", "D"});
    item({5, "D0000005", "00000001", dia(15), "1", "25.90", "25.90", "15.20"});
    pagamento(7, "D0000005", dia(15), "DINHEIRO", "25.90", "'N'", "001", "001");
    venda({"00000005", dia(15), "00000001", "001", "DINHEIRO", "25.90", "0", "25.90"});
    item({6, "00000005", "00000001", dia(15), "1", "25.90", "25.90", "15.20"});
    pagar(8, "00000005", dia(15), "DINHEIRO", "25.90", "001");
    // 20/03 coffee in cash, back on 25/03: its voucher is spent in April.
    venda({"00000006", dia(20), "00000001", "001", "DINHEIRO", "40", "0", "40"});
    item({7, "00000006", "00000002", dia(20), "2", "20", "40", "9.80"});
    pagar(9, "00000006", dia(20), "DINHEIRO", "40", "001");
    EXPECT_EQ(trocar("00000006", dia(25)), dec("40"));
    // 28/03 a large sale by cheque.
    venda({"00000007", dia(28), "00000001", "002", "CHEQUE", "1200", "0", "1200"});
    item({8, "00000007", "00000002", dia(28), "60", "20", "1200", "9.80"});
    pagar(10, "00000007", dia(28), "CHEQUE", "1200", "002");
    // 03/04 rice paid by both vouchers' rest (37.35 + 40.00) and 2.65 in cash.
    venda({"00000008", dia(3, 4), "00000001", "001", "DINHEIRO", "80", "0", "80"});
    item({9, "00000008", "00000001", dia(3, 4), "2", "40", "80", "15.20"});
    pagar(11, "00000008", dia(3, 4), "TROCA", "77.35", "001");
    pagar(12, "00000008", dia(3, 4), "DINHEIRO", "2.65", "001");
    // An exchange attempted on the DAV is refused and marks nothing.
    Troca dav("D0000005", "00000001", "000000", "000000", dia(16));
    for (const ItemVendaTroca &i : lerItensVendaTroca(*db, "D0000005"))
        ASSERT_TRUE(dav.incluir(i));
    EXPECT_THROW(gravarTroca(*db, dav), ErroTrocaDeDAV);

    const struct {
        const char *mes;
        QDate di, df;
        Decimal dinheiro;
        std::map<QString, Decimal> porVendedor;
    } meses[] = {
        {"March", Marco, FimMarco, dec("179.72"), {{"001", dec("139.72")}, {"002", dec("1300")}, {"009", dec("25.90")}}},
        {"April", Abril, FimAbril, dec("2.65"), {{"001", dec("2.65")}}},
    };
    for (const auto &m : meses) {
        SCOPED_TRACE(m.mes);
        Decimal dinheiro;
        for (const auto &[s, v] : m.porVendedor)
            dinheiro += v;

        // The sales summary, as the window shows it.
        TfrmRelVendas resumo(dmDados->BDCorvantel);
        resumo.show();
        resumo.DI->setText(m.di.toString("dd/MM/yyyy"));
        resumo.DF->setText(m.df.toString("dd/MM/yyyy"));
        ASSERT_TRUE(resumo.aplicar());
        EXPECT_EQ(apoio::lidoEmReais(resumo.edValorVendas->text()), dinheiro);
        EXPECT_EQ(apoio::lidoEmReais(resumo.edDinheiro->text()), m.dinheiro);

        // The daily cash, day by day: what the drawers kept, and the cash form.
        Decimal saldo, especie;
        for (QDate d = m.di; d <= m.df; d = d.addDays(1)) {
            saldo += saldoDoDia(dmDados->BDCorvantel, CaixaTodos, d).SALDO;
            especie += soma("SELECT SUM(D_VALOR) FROM PC_CAIXADIARIO('TODOS', :D) WHERE V_TIPO = 'DINHEIRO'",
                            {{"D", d}});
        }
        EXPECT_EQ(saldo, dinheiro);
        EXPECT_EQ(especie, m.dinheiro);

        // Gross profit: the till's net sales are the money, and the lines add up to the row.
        const LucroBruto lb = calcularLucroBruto(dmDados->BDCorvantel, m.di, m.df);
        const LucroAnalitico &a = lb.analitico;
        EXPECT_EQ(*a.TOTALVENDAS, dinheiro);
        Decimal vv, vc, lucro;
        for (int i = 0; i < lb.linhas->linhas(); ++i) {
            const auto v = [&](const char *c) { return lb.linhas->valor(i, lb.linhas->coluna(c)).value<Decimal>(); };
            vv += v("VV");
            vc += v("VC");
            lucro += v("LB");
        }
        EXPECT_EQ(vv, *a.TOTALVENDAS);
        EXPECT_EQ(vc, *a.CUSTOMV);
        EXPECT_EQ(lucro, *a.LUCROBRUTO);

        // Sales by seller: the voucher is no form, the seller out of the register is listed.
        TfrmRelVendasVendedor porVendedor(dmDados->BDCorvantel, "001");
        porVendedor.definirParametro("qrContas", "DI", m.di);
        porVendedor.definirParametro("qrContas", "DF", m.df);
        porVendedor.abrir("qrPadrao");
        porVendedor.abrir("qrContas");
        std::map<QString, Decimal> lidoPorVendedor;
        const rel::Tabela &t = *porVendedor.linhas();
        for (int i = 0; i < t.linhas(); ++i) {
            EXPECT_NE(t.valor(i, t.coluna("FORMA")).toString().trimmed(), "TROCA");
            if (const auto v = rel::valorDecimal(t.valor(i, t.coluna("VALOR"))))
                lidoPorVendedor[t.valor(i, t.coluna("VCOD")).toString()] += *v;
        }
        EXPECT_EQ(lidoPorVendedor, m.porVendedor);
        if (m.di == Marco) {
            // Printed: the seller out of the register under his code, each total the seller's money.
            const auto doc = apoio::documentoImpresso([&] { porVendedor.visualizar(); }, "RelVendasVendedor");
            ASSERT_TRUE(doc);
            QStringList impresso;
            for (int i = 0; i < doc->paginas(); ++i)
                impresso << doc->pagina(i).textos();
            for (const char *texto : {"VENDEDOR 009", "NOME (VENDEDOR NÃO CADASTRADO)", "TOTAL:  R$ 25,90",
                                      "TOTAL:  R$ 1.300,00", "TOTAL:  R$ 139,72"})
                EXPECT_TRUE(impresso.contains(QString::fromUtf8(texto))) << texto << "\n"
                                                                         << impresso.join(u'|').toStdString();
            EXPECT_FALSE(impresso.join(u'|').contains("TROCA"));
            // One money format in the summary window and its report.
            EXPECT_EQ(resumo.edValorVendas->text(), "R$ 1.465,62");
            apoio::capturar(resumo, "frmRelVendasMarco");
            const auto diario = apoio::documentoImpresso([&] { resumo.imprimir(); }, "RelVendaDiarioMarco");
            ASSERT_TRUE(diario);
            const QStringList t = diario->pagina(0).textos();
            EXPECT_TRUE(t.contains("R$ 1.465,62")) << t.join(u'|').toStdString();
            for (const QString &x : t)
                EXPECT_FALSE(x.contains(QRegularExpression("R\\$ \\d{4}"))) << x.toStdString();
        }

        // The commission window's "Total das Vendas:", seller by seller (no credit sales here).
        for (const auto &[s, v] : m.porVendedor) {
            TfrmConsultaComissoes c(dmDados->BDCorvantel);
            c.definirTexto("Edit1", s);
            c.definirData("DateEdit1", m.di);
            c.definirData("DateEdit2", m.df);
            c.show();
            EXPECT_EQ(apoio::lidoEmReais(c.lbTotalVendas->text()), v) << s.toStdString();
        }
    }

    // Rice sold in March: the DAV's bag not twice, the two bags that came back not at all.
    EXPECT_EQ(linhasDe(sqlVendasProdutos(), {{"DI", Marco}, {"DF", FimMarco}}).filter("00000001|"),
              QStringList{"00000001|1.000"});
    // The commission is on the money: 2.5 % of the 40.00 the drawer kept of the 50.00 line.
    EXPECT_EQ(linhasDe("SELECT VALOR, VALCOMISSAO FROM (" + SqlComissoesVenda + ") WHERE FORMA = 'DINHEIRO'",
                       {{"DI", Marco}, {"DF", FimMarco}, {"VEND", "002"}}),
              QStringList{"40.00|1.00"});
}
