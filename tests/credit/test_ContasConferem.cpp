// Figures the credit windows show about the same money agree with each other after part payments,
// discounts, waived interest, reversals and instalment edits: each test follows a customer through
// the functions the windows call, on real receipts, and recomputes what the other side shows.

#include "ApoioRecebimento.h"
#include "credit/regras/ContextoRecibo.h"
#include "credit/regras/EstornoParcela.h"
#include "credit/regras/ManutencaoParcela.h"
#include "credit/regras/RecebimentoMultiplo.h"
#include "credit/regras/RecibosExtrato.h"
#include "credit/untRelReciboParcial.h"
#include "platform/Ambiente.h"
#include "shell/untRotinas.h"
#include "support/BancoTeste.h"
#include "support/Decimais.h"

namespace {

using apoio::Ana;
using apoio::Bruno;
const QString Caixa001 = QStringLiteral("001");
const QString UsuarioConferencia = QStringLiteral("00000007");

using Mensagens = RoteiroModal<int(QString, QString, QString, TipoMensagem, BotaoPadrao)>;


} // namespace

class ContasConferem : public apoio::BaseRecebimento {
protected:
    void dia(const QDate &d) { Ambiente::definirAgora(QDateTime(d, QTime(10, 0))); }
    QDate hoje() const { return Ambiente::hoje(); }

    // The several-instalment payment as the window calculates it today.
    DadosPagParcial calcular(const QString &cliente, double quantia, double desconto = 0, bool cobrar = true)
    {
        return apoio::calcularPagParcial(*db, cliente, cliente == Ana ? QStringLiteral("ANA MARIA") : QStringLiteral("BRUNO"),
                                         quantia, desconto, cobrar, 0.33, hoje());
    }
    ResultadoPagParcial pagar(const QString &cliente, double quantia, double desconto = 0, bool cobrar = true)
    {
        const DadosPagParcial d = calcular(cliente, quantia, desconto, cobrar);
        EXPECT_FALSE(d.calculo.descontoMaiorQueParcela);
        Mensagens mensagens(pontoMostrarMensagem);
        const ResultadoPagParcial r = confirmarPagamento(*db, d, Caixa001, UsuarioConferencia);
        EXPECT_TRUE(r.confirmado());
        return r;
    }
    // One whole instalment received through the single receipt, today.
    void receber(const QString &cliente, const QString &parcela)
    {
        const auto d = apoio::prepararRecebimento(*db, cliente, parcela, hoje());
        ASSERT_TRUE(d);
        Mensagens mensagens(pontoMostrarMensagem);
        ASSERT_TRUE(receberParcela(*db, *d, Caixa001, UsuarioConferencia).recebido);
    }
    ResultadoEstornoParcela estornarNaManutencao(const QString &parcela, const QString &nome)
    {
        const auto p = lerParcelaEstorno(*db, parcela);
        EXPECT_TRUE(p);
        return p ? estornarManutencao(*db, *p, nome, Caixa001, UsuarioConferencia) : ResultadoEstornoParcela::NaoEncontrada;
    }

    // Text for the comparisons, so that a failure prints it.
    std::string v(const QString &sql) { return valor(sql).toStdString(); }

    std::string parcela(const QString &cod)
    {
        return v(QStringLiteral("SELECT PAGO || ' ' || PARCIAL || ' ' || VALOR FROM TBCREDIARIO WHERE COD = '%1'")
                         .arg(cod));
    }
    std::string saldoCaixa()
    {
        return v(QStringLiteral("SELECT COALESCE(SUM(IIF(CONTA = 'CREDITO', VALOR, -VALOR)), 0) FROM TBCAIXA"));
    }
    std::string recebidas(const QDate &de, const QDate &ate)
    {
        return v(QStringLiteral("SELECT COALESCE(LIST(NOME || ' ' || VALOR, '; '), '') FROM PC_CONTASRECEBIDAS('%1', '%2')")
                         .arg(de.toString(Qt::ISODate), ate.toString(Qt::ISODate)));
    }
    // The statement: the running balance of its last movement, and its "SALDO DEVEDOR ATUAL".
    using Saldos = std::pair<std::string, std::string>;
    Saldos extrato(const QString &cliente)
    {
        const QString periodo = QStringLiteral("PCEXTRATO('%1', '%2', '%3')")
                                    .arg(hoje().addDays(-200).toString(Qt::ISODate), hoje().toString(Qt::ISODate), cliente);
        return {v(QStringLiteral("SELECT FIRST 1 SALDOM FROM (SELECT ROW_NUMBER() OVER () AS N, E.* FROM %1 E) "
                                 "WHERE HISTORICO <> 'SALDO DEVEDOR ATUAL' ORDER BY N DESC").arg(periodo)),
                v(QStringLiteral("SELECT VALOR FROM %1 WHERE HISTORICO = 'SALDO DEVEDOR ATUAL'").arg(periodo))};
    }
};

// 300.00 due on 01/05/2024, part-paid with 100.00 on 11/05 (ten days late: 3.19 of interest, 203.19
// left) and settled on 13/05 with 211.24 (203.19 + 8.05): reversing it from the maintenance list
// gives back the receipt that settled it, and the part payment stands.
TEST_F(ContasConferem, EstornoDeParcelaQuitadaDepoisDeParcialDevolveSoOUltimoRecibo)
{
    const QString p = QStringLiteral("00000031");
    apoio::inserirParcela(*db, p, Ana, "300.00", QDate(2024, 5, 1));
    dia(QDate(2024, 5, 11));
    pagar(Ana, 100);
    ASSERT_EQ(parcela(p), "N S 203.190");
    dia(QDate(2024, 5, 13));
    ASSERT_EQ(apoio::linhaCrediario(*db, Ana, p, hoje())->vcj, dec("211.24"));
    receber(Ana, p);
    ASSERT_EQ(parcela(p), "S S 203.190");

    dia(QDate(2024, 5, 14));
    EXPECT_EQ(estornarNaManutencao(p, QStringLiteral("ANA MARIA")), ResultadoEstornoParcela::Estornada);
    // Open again at what the settling receipt found, with the part payment's date and amount.
    EXPECT_EQ(parcela(p), "N S 203.190");
    EXPECT_EQ(v(QStringLiteral("SELECT VALORPAGO || ' ' || DATAPAGAMENTO || ' ' || BAIXAS FROM TBCREDIARIO "
                               "WHERE COD = '%1'").arg(p)),
              "100.000 2024-05-11 1");
    EXPECT_EQ(apoio::totalPrincipal(*db, Ana, hoje()), dec("203.19"));
    EXPECT_EQ(v(QStringLiteral("SELECT COUNT(*) FROM TBPARCIALDETS")), "1");
    EXPECT_EQ(v(QStringLiteral("SELECT FIRST 1 CONTA || ' ' || VALOR FROM TBCAIXA ORDER BY COD DESC")),
              "DEBITO 211.240");
    EXPECT_EQ(saldoCaixa(), "100.000");
    EXPECT_EQ(recebidas(QDate(2024, 5, 1), hoje()), "ANA MARIA 100.00");
    EXPECT_EQ(extrato(Ana).first, extrato(Ana).second);

    // Once more: now the part payment goes, and with it the 100.00.
    EXPECT_EQ(estornarNaManutencao(p, QStringLiteral("ANA MARIA")), ResultadoEstornoParcela::Estornada);
    EXPECT_EQ(parcela(p), "N N 300.000");
    EXPECT_EQ(saldoCaixa(), "0.000");
    EXPECT_EQ(recebidas(QDate(2024, 5, 1), hoje()), "");
}

TEST_F(ContasConferem, EstornoRecusadoNaoDeixaNada)
{
    const QString p = QStringLiteral("00000031");
    apoio::inserirParcela(*db, p, Ana, "300.00", QDate(2024, 5, 1));
    dia(QDate(2024, 5, 11));
    pagar(Ana, 100);
    dia(QDate(2024, 5, 13));
    receber(Ana, p);
    const auto lida = lerParcelaEstorno(*db, p);
    ASSERT_TRUE(lida);
    const auto nadaMudou = [this, &p] {
        EXPECT_EQ(parcela(p), "S S 203.190");
        EXPECT_EQ(v(QStringLiteral("SELECT LIST(ESTORNADA, '') FROM TBCREDIARIO_EST")), "NN");
        EXPECT_EQ(v(QStringLiteral("SELECT COUNT(*) FROM TBPARCIALDETS")), "1");
        EXPECT_EQ(saldoCaixa(), "311.240");
    };
    {
        // Another workstation holds the instalment.
        auto outra = novaConexao();
        fb::Transacao t(*outra);
        fb::Comando(t, QStringLiteral("UPDATE TBCREDIARIO SET NEGATIVADO = 'N' WHERE COD = '00000031'")).executar();
        EXPECT_THROW(estornarManutencao(*db, *lida, QStringLiteral("ANA MARIA"), Caixa001, UsuarioConferencia), fb::ErroBloqueio);
        nadaMudou();
    }
    // The cash box refuses the debit.
    executar(QStringLiteral("CREATE EXCEPTION EX_TESTE 'caixa fechado'"));
    executar(QStringLiteral("CREATE TRIGGER TG_TESTE FOR TBCAIXA BEFORE INSERT AS BEGIN "
                            "IF (NEW.CONTA = 'DEBITO') THEN EXCEPTION EX_TESTE; END"));
    EXPECT_THROW(estornarManutencao(*db, *lida, QStringLiteral("ANA MARIA"), Caixa001, UsuarioConferencia), fb::Erro);
    nadaMudou();
}

// A receipt never states more principal than was owed nor a balance below zero: a discount comes
// off what the amount leaves open on the last instalment reached, and with nothing left open it is
// refused. Ana owes 100.00 ten days late (103.30) and 50.00 not yet due.
TEST_F(ContasConferem, DescontoNuncaDeixaSaldoNegativo)
{
    struct Caso {
        const char *nome;
        double quantia, desconto;
        bool recusado;
    };
    const Caso casos[] = {
        {"parte com desconto", 50, 0.50, false},
        {"quase tudo com desconto", 152.30, 0.50, false},
        {"tudo sem desconto", 153.30, 0, false},
        {"tudo com desconto", 153.30, 0.06, true},
        {"tudo com desconto igual aos juros", 153.30, 3.30, true},
        {"tudo com desconto acima dos juros", 153.30, 5, true},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        for (const char *tabela : {"TBCAIXA", "TBRECIBOS", "TBRECIBOSDET", "TBCREDIARIO_EST", "TBPARCIALDETS", "TBCREDIARIO"})
            executar(QStringLiteral("DELETE FROM %1").arg(QLatin1String(tabela)));
        apoio::inserirParcela(*db, QStringLiteral("00000011"), Ana, "100.00", apoio::Hoje.addDays(-10));
        apoio::inserirParcela(*db, QStringLiteral("00000012"), Ana, "50.00", apoio::Hoje.addDays(5));
        ASSERT_EQ(v(QStringLiteral("SELECT SUM(VCJ) FROM PCCREDIARIO('%1', '2024-03-15')").arg(Ana)),
                  "153.30");

        const DadosPagParcial d = calcular(Ana, c.quantia, c.desconto);
        EXPECT_EQ(d.calculo.descontoMaiorQueParcela, c.recusado);
        if (d.calculo.descontoMaiorQueParcela)
            continue;
        Mensagens mensagens(pontoMostrarMensagem);
        ASSERT_TRUE(confirmarPagamento(*db, d, Caixa001, UsuarioConferencia).confirmado());
        const Decimal antes = *Decimal::deTexto(valor(QStringLiteral("SELECT SALDOANTES FROM TBRECIBOS")));
        const Decimal principal = *Decimal::deTexto(valor(QStringLiteral("SELECT VALOR FROM TBRECIBOS")));
        const Decimal depois = *Decimal::deTexto(valor(QStringLiteral("SELECT SALDOSDEPOIS FROM TBRECIBOS")));
        EXPECT_LE(principal, antes);
        EXPECT_GE(depois, Decimal());
        EXPECT_EQ(antes - principal, depois);
        EXPECT_EQ(apoio::totalPrincipal(*db, Ana, apoio::Hoje), depois);
    }
}

// The interest report of a period is the interest of its receipts, part payments included and
// reversed receipts left out.
TEST_F(ContasConferem, JurosDoPeriodoSaoOsDosRecibos)
{
    const QString p = QStringLiteral("00000031");
    apoio::inserirParcela(*db, p, Ana, "300.00", QDate(2024, 5, 1));
    apoio::inserirParcela(*db, QStringLiteral("00000041"), Bruno, "100.00", QDate(2024, 5, 1));
    dia(QDate(2024, 5, 11));
    pagar(Ana, 100);               // 3.19 of interest in a part payment
    dia(QDate(2024, 5, 13));
    receber(Ana, p);               // 8.05
    receber(Bruno, QStringLiteral("00000041")); // 3.96, then reversed
    dia(QDate(2024, 5, 14));
    EXPECT_EQ(estornarNaManutencao(QStringLiteral("00000041"), QStringLiteral("BRUNO")),
              ResultadoEstornoParcela::Estornada);

    const auto relatorio = [this](const QDate &de, const QDate &ate) {
        return v(QStringLiteral("SELECT COALESCE(LIST(CODCLI || ' ' || DT || ' ' || VAL, '; '), '') FROM "
                                "(SELECT * FROM PC_REL_JUROS_PERIODO('%1', '%2') ORDER BY DT, VAL)")
                         .arg(de.toString(Qt::ISODate), ate.toString(Qt::ISODate)));
    };
    EXPECT_EQ(relatorio(QDate(2024, 5, 1), QDate(2024, 5, 31)),
              "00000001 2024-05-11 3.19; 00000001 2024-05-13 8.05");
    EXPECT_EQ(relatorio(QDate(2024, 5, 11), QDate(2024, 5, 11)), "00000001 2024-05-11 3.19");
    // The same as the receipts of the period that stand.
    EXPECT_EQ(v(QStringLiteral("SELECT SUM(VAL) FROM PC_REL_JUROS_PERIODO('2024-05-01', '2024-05-31')")),
              v(QStringLiteral("SELECT SUM(IIF(MULTIPLO = 'S', JUROS, JUROS - DESCONTO)) FROM TBRECIBOS R "
                               "WHERE NOT EXISTS(SELECT 1 FROM TBCREDIARIO_EST E WHERE E.RECIBO = R.COD "
                               "AND E.ESTORNADA = 'S')")));
}

// Edits and removals write what they changed into the history, so the statement's running
// balance ends at its own current balance: an edit, the removal of a part-paid instalment, and an
// advance lent and then removed.
TEST_F(ContasConferem, ExtratoTerminaNoSaldoAtualDepoisDeEdicoes)
{
    const QString p11 = QStringLiteral("00000011"), p12 = QStringLiteral("00000012"), p13 = QStringLiteral("00000013");
    apoio::inserirParcela(*db, p11, Ana, "42.45", apoio::Hoje.addDays(10));
    apoio::inserirParcela(*db, p12, Ana, "100.00", apoio::Hoje.addDays(20));
    apoio::inserirParcela(*db, p13, Ana, "80.00", apoio::Hoje.addDays(30));
    pagar(Ana, 60);
    ASSERT_EQ(parcela(p12), "N S 82.450");
    ASSERT_EQ(extrato(Ana), Saldos("162.450", "162.450"));

    const auto editar = [this](const QString &cod, const char *novo) {
        const auto lida = lerParcelaEditavel(*db, cod);
        ASSERT_TRUE(lida);
        ParcelaEditavel nova = *lida;
        nova.valor = dec(novo);
        ASSERT_TRUE(gravarParcelaEditada(*db, *lida, nova));
    };
    editar(p13, "79.56");
    EXPECT_EQ(extrato(Ana), Saldos("162.010", "162.010"));
    // The line of the edit, a credit on the statement.
    EXPECT_EQ(v(QStringLiteral("SELECT TRIM(HISTORICO) || ' ' || VALOR || ' ' || TIPO FROM PCEXTRATO('2024-01-01', "
                               "'2024-03-15', '%1') WHERE HISTORICO STARTING 'AJUSTE'").arg(Ana)),
              "AJUSTE DE PARCELA 000000-13 0.440 CREDITO");

    ASSERT_TRUE(excluirParcela(*db, *lerParcelaEditavel(*db, p12)));
    EXPECT_EQ(extrato(Ana), Saldos("79.560", "79.560"));

    const AdiantamentoGravado a =
        lancarAdiantamento(*db, Ana, QStringLiteral("ADIANTAMENTO EM DINHEIRO"), dec("50"), hoje(), QTime(11, 0));
    EXPECT_EQ(extrato(Ana), Saldos("129.560", "129.560"));
    ASSERT_TRUE(excluirParcela(*db, *lerParcelaEditavel(*db, a.cod)));
    EXPECT_EQ(extrato(Ana), Saldos("79.560", "79.560"));
    // The history window ends at the same balance.
    EXPECT_EQ(v(QStringLiteral("SELECT FIRST 1 SALDODEPOIS FROM (SELECT ROW_NUMBER() OVER () AS N, H.* FROM "
                               "PC_HISTORICO('%1', '2024-01-01', '2024-03-15') H) ORDER BY N DESC").arg(Ana)),
              "79.56");
    EXPECT_EQ(v(QStringLiteral("SELECT LIST(TIPO || ' ' || VALOR || ' ' || SALDO, '; ') FROM "
                               "(SELECT * FROM TBHISTCLIENTE ORDER BY COD)")),
              "A -0.44 162.010; E -82.45 79.560; D 50.00 129.560; E -50.00 79.560");
}

// An edit or removal refused half-way leaves neither the change nor its history line.
TEST_F(ContasConferem, EdicaoRecusadaNaoDeixaNada)
{
    const QString p = QStringLiteral("00000011");
    apoio::inserirParcela(*db, p, Ana, "42.45", apoio::Hoje.addDays(10));
    executar(QStringLiteral("CREATE EXCEPTION EX_TESTE 'historico recusado'"));
    executar(QStringLiteral("CREATE TRIGGER TG_TESTE FOR TBHISTCLIENTE BEFORE INSERT AS BEGIN EXCEPTION EX_TESTE; END"));
    const auto lida = lerParcelaEditavel(*db, p);
    ASSERT_TRUE(lida);
    ParcelaEditavel nova = *lida;
    nova.valor = dec("42.01");
    EXPECT_THROW(gravarParcelaEditada(*db, *lida, nova), fb::Erro);
    EXPECT_THROW(excluirParcela(*db, *lida), fb::Erro);
    EXPECT_EQ(parcela(p), "N N 42.450");
    EXPECT_EQ(v(QStringLiteral("SELECT COUNT(*) FROM TBHISTCLIENTE")), "0");
}

// A second copy of a several-instalment receipt prints what the original printed, interest waived
// or charged: the five totals and each line's interest.
TEST_F(ContasConferem, SegundaViaImprimeOQueOOriginalImprimiu)
{
    for (const bool cobrar : {false, true}) {
        SCOPED_TRACE(cobrar ? "juros cobrados" : "juros dispensados");
        for (const char *tabela : {"TBCAIXA", "TBRECIBOS", "TBRECIBOSDET", "TBCREDIARIO_EST", "TBPARCIALDETS", "TBCREDIARIO"})
            executar(QStringLiteral("DELETE FROM %1").arg(QLatin1String(tabela)));
        apoio::inserirParcela(*db, QStringLiteral("00000011"), Ana, "100.00", apoio::Hoje.addDays(-10));
        apoio::inserirParcela(*db, QStringLiteral("00000012"), Ana, "53.08", apoio::Hoje.addDays(-5));
        const DadosPagParcial d = calcular(Ana, 120, 0, cobrar);
        Mensagens mensagens(pontoMostrarMensagem);
        const ResultadoPagParcial r = confirmarPagamento(*db, d, Caixa001, UsuarioConferencia);
        ASSERT_TRUE(r.confirmado());
        // What the window prints.
        const Tb009 original = tb009DoPagamento(cobrar, d.valorPago, d.juros, d.restante, d.saldoDevedor, d.saldoSemJuros);
        EXPECT_EQ(original.TOTALJUROS, dec("157.26"));
        const std::vector<LinhaReciboParcial> linhas = linhasReciboParcial(*db, d.calculo.pagamento);

        const auto recibo = lerReciboExtrato(*db, valor(QStringLiteral("SELECT ID FROM TBRECIBOS")));
        ASSERT_TRUE(recibo);
        const Tb009 copia = tb009SegundaVia(*recibo);
        for (const auto &[o, c] : {std::pair{original.VLANTES, copia.VLANTES}, {original.VLPAGO, copia.VLPAGO},
                                   {original.VLRESTANTE, copia.VLRESTANTE}, {original.TOTALJUROS, copia.TOTALJUROS},
                                   {original.VALJUROS, copia.VALJUROS}})
            EXPECT_EQ(o.texto(), c.texto());
        const std::vector<LinhaReciboParcial> linhasCopia = linhasSegundaVia(*db, recibo->cod);
        ASSERT_EQ(linhasCopia.size(), linhas.size());
        for (std::size_t i = 0; i < linhas.size(); ++i) {
            const LinhaReciboParcial &a = linhas[i], &b = linhasCopia[i];
            EXPECT_EQ(QStringList({a.doc, a.valorPago, a.restante, a.vencimento, a.atraso, a.juros}),
                      QStringList({b.doc, b.valorPago, b.restante, b.vencimento, b.atraso, b.juros}));
        }
    }
}
