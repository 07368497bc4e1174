#include "credit/regras/ContextoRecibo.h"
#include "support/BancoTeste.h"

// The credit records: the credit procedure's valuation and the database's receipt bookkeeping.
class Crediario : public BancoTeste {
protected:
    const QDate dt{2024, 3, 15};

    void SetUp() override
    {
        BancoTeste::SetUp();
        executar(QStringLiteral("INSERT INTO TBCLIENTES (COD, NOME) VALUES ('00000001', 'ANA')"));
        executar(QStringLiteral("INSERT INTO TBCLIENTES (COD, NOME) VALUES ('00000002', 'BRUNO')"));
    }
    void taxa(const char *juros)
    {
        executar(QStringLiteral("UPDATE TBOPCOESGERAIS SET JUROSDIARIO = %1").arg(QString::fromLatin1(juros)));
    }
    void parcela(const QString &cod, const QString &cliente, const char *valor, QDate vencimento,
                 const QString &pago = QStringLiteral("N"), const QString &numeroDoc = QStringLiteral("00000100"))
    {
        fb::Transacao t(*db);
        fb::Comando c(t, QStringLiteral(
            "INSERT INTO TBCREDIARIO (COD, CLIENTE, DATA, VALOR, VENCIMENTO, DOCUMENTO, NUMERODOC, HISTORICO, PAGO) "
            "VALUES (:COD, :CLI, :DATA, :VALOR, :VENC, 'CREDIARIO', :DOC, 'VENDA', :PAGO)"));
        c.definir(QStringLiteral("COD"), cod);
        c.definir(QStringLiteral("CLI"), cliente);
        c.definir(QStringLiteral("DATA"), QDate(2024, 1, 2));
        c.definir(QStringLiteral("VALOR"), *Decimal::deTexto(QString::fromLatin1(valor)));
        c.definir(QStringLiteral("VENC"), vencimento);
        c.definir(QStringLiteral("DOC"), numeroDoc);
        c.definir(QStringLiteral("PAGO"), pago);
        c.executar();
        t.commit();
    }

    struct Linha {
        QString cd;
        int ats = -1;
        QString valor, juros, vcj, vo, vp;
        std::optional<QDate> db, vdData;
        QString ndoc, vdValor;
    };
    std::vector<Linha> listar(const QString &cli, QDate data)
    {
        std::vector<Linha> r;
        fb::Transacao t(*db, fb::OpcoesTransacao::leitura());
        fb::Comando c(t, QStringLiteral("select *  from PCCREDIARIO(:cli,:dt) order by VCM"));
        c.definir(QStringLiteral("cli"), cli);
        c.definir(QStringLiteral("dt"), data);
        c.executar();
        while (c.proximo()) {
            Linha l;
            l.cd = c[QStringLiteral("CD")].texto();
            l.ats = int(c[QStringLiteral("ATS")].inteiro());
            l.valor = c[QStringLiteral("VALOR")].texto();
            l.juros = c[QStringLiteral("JUROS")].texto();
            l.vcj = c[QStringLiteral("VCJ")].texto();
            l.vo = c[QStringLiteral("VO")].texto();
            l.vp = c[QStringLiteral("VP")].texto();
            l.db = c[QStringLiteral("DB")].dataOpt();
            l.ndoc = c[QStringLiteral("NDOC")].texto();
            l.vdData = c[QStringLiteral("VD_DATA")].dataOpt();
            l.vdValor = c[QStringLiteral("VD_VALOR")].texto();
            r.push_back(l);
        }
        return r;
    }
    QString total(const QString &sql, const QString &cli, QDate data)
    {
        fb::Transacao t(*db, fb::OpcoesTransacao::leitura());
        fb::Comando c(t, sql);
        c.definir(QStringLiteral("cli"), cli);
        c.definir(QStringLiteral("dt"), data);
        if (c.temParametro(QStringLiteral("data")))
            c.definir(QStringLiteral("data"), data);
        return c.executarUmaLinha() ? c.campo(0).texto() : QString();
    }
};

TEST_F(Crediario, JurosSimplesPorDiaDeAtraso)
{
    taxa("0.33");
    struct Caso {
        const char *cod;
        int diasAteVencer; // vencimento = dt + this
        int ats;
        const char *juros;
        const char *vcj;
    };
    const Caso casos[] = {
        {"00000011", 5, 0, "0.00", "100.00"},
        {"00000012", 0, 0, "0.00", "100.00"},
        {"00000013", -1, 1, "0.33", "100.33"},
        {"00000014", -10, 10, "3.30", "103.30"},
    };
    for (const Caso &c : casos)
        parcela(QString::fromLatin1(c.cod), QStringLiteral("00000001"), "100.00", dt.addDays(c.diasAteVencer));

    const auto linhas = listar(QStringLiteral("00000001"), dt);
    ASSERT_EQ(linhas.size(), std::size(casos));
    for (const Caso &c : casos) {
        const auto l = std::find_if(linhas.begin(), linhas.end(), [&](const Linha &x) { return x.cd == QLatin1String(c.cod); });
        ASSERT_NE(l, linhas.end()) << c.cod;
        EXPECT_EQ(l->ats, c.ats) << c.cod;
        EXPECT_EQ(l->valor, QStringLiteral("100.00")) << c.cod;
        EXPECT_EQ(l->juros, QString::fromLatin1(c.juros)) << c.cod;
        EXPECT_EQ(l->vcj, QString::fromLatin1(c.vcj)) << c.cod;
    }
    // Ordered by due date: the latest is last.
    EXPECT_EQ(linhas.back().cd, QStringLiteral("00000011"));

    const QString cli = QStringLiteral("00000001");
    EXPECT_EQ(total(QStringLiteral("select sum(valor)  from PCCREDIARIO(:cli,:dt)"), cli, dt), QStringLiteral("400.00"));
    EXPECT_EQ(total(QStringLiteral("select sum(juros)  from PCCREDIARIO(:cli,:dt)"), cli, dt), QStringLiteral("3.63"));
    EXPECT_EQ(total(QStringLiteral("select sum(vcj)  from PCCREDIARIO(:cli,:dt)"), cli, dt), QStringLiteral("403.63"));
    EXPECT_EQ(total(QStringLiteral("select sum(vcj)  from PCCREDIARIO(:cli,:dt) where vcm <= :data"), cli, dt),
              QStringLiteral("303.63"));
}

TEST_F(Crediario, CentavoDaRegraEParcelasQueNaoEntram)
{
    taxa("0.50");
    parcela(QStringLiteral("00000021"), QStringLiteral("00000001"), "1.00", dt.addDays(-1));
    parcela(QStringLiteral("00000022"), QStringLiteral("00000001"), "1.00", dt.addDays(-1), QStringLiteral("S"));
    parcela(QStringLiteral("00000023"), QStringLiteral("00000001"), "1.00", dt.addDays(-1), QStringLiteral("E"));
    parcela(QStringLiteral("00000024"), QStringLiteral("00000001"), "1.00", dt.addDays(-1), QStringLiteral("C"));
    parcela(QStringLiteral("00000025"), QStringLiteral("00000002"), "1.00", dt.addDays(-1));
    // Open amounts with a fraction of a cent are cut to the cent, never rounded up.
    parcela(QStringLiteral("00000026"), QStringLiteral("00000001"), "33.339", dt.addDays(3));

    const auto linhas = listar(QStringLiteral("00000001"), dt);
    ASSERT_EQ(linhas.size(), 2u);
    EXPECT_EQ(linhas[0].cd, QStringLiteral("00000021"));
    // 1.00 x 1 day x 0.50% = 0.005: half a cent goes up.
    EXPECT_EQ(linhas[0].juros, QStringLiteral("0.01"));
    EXPECT_EQ(linhas[0].vcj, QStringLiteral("1.01"));
    EXPECT_EQ(linhas[1].cd, QStringLiteral("00000026"));
    EXPECT_EQ(linhas[1].valor, QStringLiteral("33.33"));
    EXPECT_EQ(linhas[1].vcj, QStringLiteral("33.33"));

    // The overdue report values at the day before: not late yet.
    const auto ontem = listar(QStringLiteral("00000001"), dt.addDays(-1));
    EXPECT_EQ(ontem[0].ats, 0);
    EXPECT_EQ(ontem[0].juros, QStringLiteral("0.00"));
}

TEST_F(Crediario, DadosDaVendaEValorOriginal)
{
    executar(QStringLiteral("INSERT INTO TBVENDAS (COD, DATA, HORA, CLIENTE, VALORBRUTO, DESCONTO, ENTRADA, VALORLIQUIDO) "
                            "VALUES ('00000100', '2024-01-02', '09:30:00', '00000001', 300, 10, 50, 240)"));
    parcela(QStringLiteral("00000031"), QStringLiteral("00000001"), "80.00", dt.addDays(2));
    // A posting whose number is no sale, and a number longer than NDOC.
    parcela(QStringLiteral("00000032"), QStringLiteral("00000001"), "80.00", dt.addDays(3), QStringLiteral("N"),
            QStringLiteral("LANCAMENTO-123456"));
    executar(QStringLiteral("UPDATE TBCREDIARIO SET VALOR = 30 WHERE COD = '00000031'"));

    const auto linhas = listar(QStringLiteral("00000001"), dt);
    ASSERT_EQ(linhas.size(), 2u);
    EXPECT_EQ(linhas[0].ndoc, QStringLiteral("00000100"));
    EXPECT_EQ(linhas[0].vdData, QDate(2024, 1, 2));
    EXPECT_EQ(linhas[0].vdValor, QStringLiteral("300.00"));
    EXPECT_EQ(linhas[0].vo, QStringLiteral("80.00"));
    EXPECT_EQ(linhas[0].vp, QStringLiteral("50.00"));
    EXPECT_EQ(linhas[0].valor, QStringLiteral("30.00"));
    EXPECT_EQ(linhas[1].ndoc, QStringLiteral("LANCAMEN"));
    EXPECT_FALSE(linhas[1].vdData);
    EXPECT_EQ(linhas[1].vp, QStringLiteral("0.00"));
}

// ------------------------------------------------------------------ receipt bookkeeping

class GatilhosCrediario : public Crediario {
protected:
    int copias(const QString &filtro = QStringLiteral("1=1"))
    {
        return valor(QStringLiteral("SELECT COUNT(*) FROM TBCREDIARIO_EST WHERE ") + filtro).toInt();
    }
    QString campo(const QString &coluna, const QString &cod = QStringLiteral("00000041"))
    {
        return valor(QStringLiteral("SELECT %1 FROM TBCREDIARIO WHERE COD = '%2'").arg(coluna, cod));
    }
    void receber(const QString &recibo, const QString &sets, bool confirmar = true)
    {
        fb::Transacao t(*db);
        definirReciboDaTransacao(t, recibo);
        t.executar(QStringLiteral("UPDATE TBCREDIARIO SET ") + sets + QStringLiteral(" WHERE COD = '00000041'"));
        if (confirmar)
            t.commit();
    }
};

TEST_F(GatilhosCrediario, NovaParcelaPadroes)
{
    executar(QStringLiteral("INSERT INTO TBCREDIARIO (COD, CLIENTE, VALOR, VENCIMENTO) VALUES ('00000041', '00000001', 100, '2024-04-01')"));
    EXPECT_EQ(campo(QStringLiteral("NEGATIVADO")), QStringLiteral("N"));
    EXPECT_EQ(campo(QStringLiteral("PAGO")), QStringLiteral("N"));
    EXPECT_EQ(campo(QStringLiteral("BAIXAS")), QStringLiteral("0"));
    EXPECT_EQ(campo(QStringLiteral("VALORPRINCIPAL")), QStringLiteral("100.000"));
    executar(QStringLiteral("UPDATE TBCREDIARIO SET NEGATIVADO = NULL"));
    EXPECT_EQ(campo(QStringLiteral("NEGATIVADO")), QStringLiteral("N"));
    EXPECT_THROW(executar(QStringLiteral("INSERT INTO TBCREDIARIO (COD, CLIENTE, VALOR) VALUES ('00000042', NULL, 1)")), fb::Erro);
}

TEST_F(GatilhosCrediario, ParcelaAntigaSemValorPrincipalGuardaOValorDeAntesDoPagamento)
{
    parcela(QStringLiteral("00000041"), QStringLiteral("00000001"), "100.00", dt);
    // A row of an older writer: its value at posting was never filled.
    executar(QStringLiteral("ALTER TRIGGER TG_CHK_VALOR_CREDIARIO INACTIVE"));
    executar(QStringLiteral("UPDATE TBCREDIARIO SET VALORPRINCIPAL = NULL WHERE COD = '00000041'"));
    executar(QStringLiteral("ALTER TRIGGER TG_CHK_VALOR_CREDIARIO ACTIVE"));
    ASSERT_EQ(campo(QStringLiteral("VALORPRINCIPAL")), QString());

    receber(QStringLiteral("00000012"), QStringLiteral("VALOR = 60, VALORPAGO = 40, PARCIAL = 'S'"));
    EXPECT_EQ(campo(QStringLiteral("VALORPRINCIPAL")), QStringLiteral("100.000"));
    const auto linhas = listar(QStringLiteral("00000001"), dt);
    ASSERT_EQ(linhas.size(), 1u);
    EXPECT_EQ(linhas[0].vo, QStringLiteral("100.00"));
    EXPECT_EQ(linhas[0].vp, QStringLiteral("40.00"));
}

TEST_F(GatilhosCrediario, CopiaSoDentroDeUmRecibo)
{
    parcela(QStringLiteral("00000041"), QStringLiteral("00000001"), "100.00", dt);
    // An edit outside a receipt copies nothing.
    executar(QStringLiteral("UPDATE TBCREDIARIO SET HISTORICO = 'CORRIGIDO' WHERE COD = '00000041'"));
    EXPECT_EQ(copias(), 0);

    // A receipt rolled back leaves nothing.
    receber(QStringLiteral("00000007"), QStringLiteral("PAGO = 'S', VALORPAGO = 100"), false);
    EXPECT_EQ(copias(), 0);
    EXPECT_EQ(campo(QStringLiteral("PAGO")), QStringLiteral("N"));

    // A receipt that updates the row twice keeps one copy: the row as it was before the receipt.
    {
        fb::Transacao t(*db);
        definirReciboDaTransacao(t, QStringLiteral("00000008"));
        t.executar(QStringLiteral("UPDATE TBCREDIARIO SET PAGO = 'S', VALORPAGO = 100, DATAPAGAMENTO = '2024-03-15' WHERE COD = '00000041'"));
        t.executar(QStringLiteral("UPDATE TBCREDIARIO SET ESTORNADA = 'N' WHERE COD = '00000041'"));
        t.commit();
    }
    EXPECT_EQ(copias(), 1);
    EXPECT_EQ(copias(QStringLiteral("RECIBO = '00000008' AND COD = '00000041' AND ESTORNADA = 'N' AND PAGO = 'N' "
                                    "AND VALORPAGO IS NULL AND CLIENTE = '00000001' AND HISTORICO = 'CORRIGIDO'")), 1);
    EXPECT_EQ(campo(QStringLiteral("BAIXAS")), QStringLiteral("0")); // paid whole: no part payment
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM TBPARCIALDETS")), QStringLiteral("0"));

    // The reversal by code, outside a receipt, copies nothing.
    executar(QStringLiteral("UPDATE TBCREDIARIO SET PAGO = 'N', VALORPAGO = 0 WHERE COD = '00000041'"));
    EXPECT_EQ(copias(), 1);
}

TEST_F(GatilhosCrediario, PagamentoParcialDentroDoRecibo)
{
    parcela(QStringLiteral("00000041"), QStringLiteral("00000001"), "100.00", dt);
    // An edit that lowers the value outside a receipt is no part payment.
    executar(QStringLiteral("UPDATE TBCREDIARIO SET VALOR = 90 WHERE COD = '00000041'"));
    EXPECT_EQ(campo(QStringLiteral("BAIXAS")), QStringLiteral("0"));
    EXPECT_EQ(campo(QStringLiteral("VALOR_ANTES")), QString());

    receber(QStringLiteral("00000009"),
            QStringLiteral("VALOR = 60, VALORPAGO = 30, PARCIAL = 'S', DATAPAGAMENTO = '2024-03-15'"));
    EXPECT_EQ(campo(QStringLiteral("BAIXAS")), QStringLiteral("1"));
    EXPECT_EQ(campo(QStringLiteral("VALOR_ANTES")), QStringLiteral("90.000"));
    EXPECT_EQ(valor(QStringLiteral("SELECT CONTA || ' ' || DATA || ' ' || VALOR || ' ' || VALORANTES || ' ' || RESTANTE "
                                   "|| ' ' || BAIXAS || ' ' || COALESCE(VAL_VAL_ANTES, -1) FROM TBPARCIALDETS")),
              QStringLiteral("00000041 2024-03-15 30.000 90.000 60.000 1 -1.000"));

    // A second receipt that takes its discount off the same instalment: one payment, not two.
    {
        fb::Transacao t(*db);
        definirReciboDaTransacao(t, QStringLiteral("00000010"));
        t.executar(QStringLiteral("UPDATE TBCREDIARIO SET VALOR = 40, PARCIAL = 'S' WHERE COD = '00000041'"));
        t.executar(QStringLiteral("UPDATE TBCREDIARIO SET VALOR = 35 WHERE COD = '00000041'"));
        t.commit();
    }
    EXPECT_EQ(campo(QStringLiteral("BAIXAS")), QStringLiteral("2"));
    EXPECT_EQ(campo(QStringLiteral("VALOR_ANTES")), QStringLiteral("60.000"));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM TBPARCIALDETS")), QStringLiteral("2"));
    EXPECT_EQ(valor(QStringLiteral("SELECT VALOR || ' ' || RESTANTE || ' ' || VAL_VAL_ANTES FROM TBPARCIALDETS "
                                   "ORDER BY COD DESC ROWS 1")),
              QStringLiteral("25.000 35.000 90.000"));
    EXPECT_EQ(copias(QStringLiteral("RECIBO = '00000010' AND VALOR = 60 AND BAIXAS = 1")), 1);

    // The last part payment's date shows in the credit procedure.
    const auto linhas = listar(QStringLiteral("00000001"), dt);
    ASSERT_EQ(linhas.size(), 1u);
    EXPECT_EQ(linhas[0].db, QDate(2024, 3, 15));
}

TEST_F(GatilhosCrediario, OsOitoGatilhosDesligamPeloNome)
{
    const char *nomes[] = {"TBCREDIARIO_AIU0", "TB_ATUALIZA_VP_CRED", "NEGAT_BIU0", "TBCREDIARIO_AU0",
                           "TG_ATUALIZA_CREDIARIO", "TG_CHK_VALOR_CREDIARIO", "T_H_PAGCONTA_BU0", "TG_PAGPARCIAL_DET"};
    for (const char *n : nomes)
        executar(QStringLiteral("Alter trigger %1 inactive").arg(QString::fromLatin1(n)));
    parcela(QStringLiteral("00000041"), QStringLiteral("00000001"), "100.00", dt);
    receber(QStringLiteral("00000011"), QStringLiteral("VALOR = 33.33, VALORPRINCIPAL = 33.33"));
    EXPECT_EQ(copias(), 0);
    EXPECT_EQ(campo(QStringLiteral("BAIXAS")), QString());
    for (const char *n : nomes)
        executar(QStringLiteral("Alter trigger %1 active").arg(QString::fromLatin1(n)));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM RDB$TRIGGERS WHERE RDB$RELATION_NAME = 'TBCREDIARIO' "
                                   "AND RDB$TRIGGER_INACTIVE = 0")),
              QStringLiteral("8"));
}

TEST_F(GatilhosCrediario, ClienteComParcelaEmAbertoNaoSaiDoCadastro)
{
    parcela(QStringLiteral("00000041"), QStringLiteral("00000001"), "100.00", dt);
    parcela(QStringLiteral("00000042"), QStringLiteral("00000002"), "100.00", dt, QStringLiteral("S"));
    EXPECT_THROW(executar(QStringLiteral("DELETE FROM TBCLIENTES WHERE COD = '00000001'")), fb::Erro);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM TBCLIENTES WHERE COD = '00000001'")), QStringLiteral("1"));
    executar(QStringLiteral("DELETE FROM TBCLIENTES WHERE COD = '00000002'"));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM TBCLIENTES WHERE COD = '00000002'")), QStringLiteral("0"));
}
