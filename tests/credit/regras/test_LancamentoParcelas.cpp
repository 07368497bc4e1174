#include "credit/regras/LancamentoParcelas.h"
#include "platform/Ambiente.h"
#include "support/BancoTeste.h"
#include "support/Decimais.h"

#include <numeric>

namespace {

std::vector<Decimal> decs(std::initializer_list<const char *> textos)
{
    std::vector<Decimal> v;
    for (const char *t : textos)
        v.push_back(dec(t));
    return v;
}

std::vector<Decimal> valores(const std::vector<ParcelaCrediario> &ps)
{
    std::vector<Decimal> v;
    for (const ParcelaCrediario &p : ps)
        v.push_back(p.VALOR);
    return v;
}

Decimal soma(const std::vector<Decimal> &v) { return std::accumulate(v.begin(), v.end(), Decimal()); }

Parcelamento conta(const char *total, int parcelas, int periodo = 30)
{
    Parcelamento p;
    p.cliente = QStringLiteral("00000042");
    p.total = dec(total);
    p.historico = QStringLiteral("COMPRA EM CREDIARIO");
    p.parcelas = parcelas;
    p.tipo = QStringLiteral("PROMISSORIA");
    p.periodo = periodo;
    p.data = QDate(2026, 1, 20);
    return p;
}

} // namespace

TEST(RepartirTotal, CentavosQueSobramVaoParaAPrimeira)
{
    struct Caso {
        const char *nome;
        const char *total;
        int n;
        std::vector<Decimal> esperado;
    };
    const Caso casos[] = {
        {"100 em 3", "100.00", 3, decs({"33.34", "33.33", "33.33"})},
        {"100 em 4", "100.00", 4, decs({"25.00", "25.00", "25.00", "25.00"})},
        {"1 em 9", "1.00", 9, decs({"0.12", "0.11", "0.11", "0.11", "0.11", "0.11", "0.11", "0.11", "0.11"})},
        {"0,05 em 3", "0.05", 3, decs({"0.03", "0.01", "0.01"})},
        {"19,99 em 1", "19.99", 1, decs({"19.99"})},
        {"10 em 3", "10.00", 3, decs({"3.34", "3.33", "3.33"})},
        {"1234,57 em 7", "1234.57", 7, decs({"176.41", "176.36", "176.36", "176.36", "176.36", "176.36", "176.36"})},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        const auto v = repartirTotal(dec(c.total), c.n);
        EXPECT_EQ(v, c.esperado);
        EXPECT_EQ(soma(v), dec(c.total));
    }
}

TEST(RepartirTotal, SempreSomaOTotalEmCentavosInteiros)
{
    // Every total up to 60.00 and a spread of larger ones, in 1 to 9 instalments of at least a cent.
    std::vector<std::int64_t> centavos;
    for (std::int64_t c = 1; c <= 6000; ++c)
        centavos.push_back(c);
    for (std::int64_t c = 6001; c < 100000000; c = c * 7 / 3 + 11)
        centavos.push_back(c);
    for (std::int64_t c : centavos)
        for (int n = 1; n <= 9 && n <= c; ++n) {
            const Decimal total = Decimal::deEscalado(c, 2);
            const auto v = repartirTotal(total, n);
            ASSERT_EQ(soma(v), total) << total.texto().toStdString() << " em " << n;
            for (size_t i = 1; i < v.size(); ++i) {
                ASSERT_EQ(v[i], v[1]);
                ASSERT_EQ(v[i].arredondado(2), v[i]);
            }
            ASSERT_GE(v[0], v.back());
        }
}

TEST(GerarParcelas, CadaColunaComoOLancamentoGrava)
{
    const auto linhas = GerarParcelas(conta("100.00", 3), QStringLiteral("0000012"), QStringLiteral("00000011"));
    ASSERT_EQ(linhas.size(), 3u);
    const char *codigos[] = {"00000121", "00000122", "00000123"};
    const char *historicos[] = {"COMPRA EM CREDIARIO 01/03", "COMPRA EM CREDIARIO 02/03", "COMPRA EM CREDIARIO 03/03"};
    const QDate vencimentos[] = {QDate(2026, 2, 19), QDate(2026, 3, 21), QDate(2026, 4, 20)};
    for (size_t k = 0; k < 3; ++k) {
        SCOPED_TRACE(k + 1);
        const ParcelaCrediario &p = linhas[k];
        EXPECT_EQ(p.COD, QString::fromLatin1(codigos[k]));
        EXPECT_EQ(p.CLIENTE, QStringLiteral("00000042"));
        EXPECT_EQ(p.DATA, QDate(2026, 1, 20));
        EXPECT_EQ(p.VENCIMENTO, vencimentos[k]);
        EXPECT_EQ(p.DOCUMENTO, QStringLiteral("PROMISSORIA"));
        EXPECT_EQ(p.NUMERODOC, QStringLiteral("00000011"));
        EXPECT_EQ(p.HISTORICO, QString::fromLatin1(historicos[k]));
        EXPECT_EQ(p.VENDEDOR, QStringLiteral("00000000"));
        EXPECT_EQ(p.COMISSAO, Decimal());
        EXPECT_EQ(p.COMISSAOPAGO, QStringLiteral("S"));
        EXPECT_EQ(p.PARCIAL, QStringLiteral("N"));
        EXPECT_EQ(p.PAGO, QStringLiteral("N"));
        EXPECT_EQ(p.NEGATIVADO, QStringLiteral("N"));
        EXPECT_EQ(p.ATRAZO, 0);
        EXPECT_EQ(p.CCUSTO, QStringLiteral("0"));
        EXPECT_EQ(p.BAIXAS, 0);
        EXPECT_EQ(p.VALORPRINCIPAL, p.VALOR);
    }
    EXPECT_EQ(valores(linhas), decs({"33.34", "33.33", "33.33"}));
}

TEST(GerarParcelas, VencimentosPeloPeriodo)
{
    const auto semPrazo = GerarParcelas(conta("90.00", 3, 0), QStringLiteral("0000001"), QStringLiteral("00000001"));
    for (const ParcelaCrediario &p : semPrazo)
        EXPECT_EQ(p.VENCIMENTO, QDate(2026, 1, 20));
    const auto mensal = GerarParcelas(conta("90.00", 3, 30), QStringLiteral("0000001"), QStringLiteral("00000001"));
    EXPECT_EQ(mensal[0].VENCIMENTO, QDate(2026, 2, 19));
    EXPECT_EQ(mensal[1].VENCIMENTO, QDate(2026, 3, 21));
    EXPECT_EQ(mensal[2].VENCIMENTO, QDate(2026, 4, 20));
}

TEST(GerarParcelas, HistoricoDe40CaracteresPerdeOSufixo)
{
    Parcelamento p = conta("50.00", 2);
    p.historico = QStringLiteral("MOVEIS PLANEJADOS DA COZINHA E DO QUARTO"); // 40
    ASSERT_EQ(p.historico.size(), 40);
    const auto linhas = GerarParcelas(p, QStringLiteral("0000001"), QStringLiteral("00000001"));
    EXPECT_EQ(linhas[0].HISTORICO, p.historico);
    p.historico = QStringLiteral("TV 50 POLEGADAS DA SALA DE ESTAR"); // 32: the suffix fits
    EXPECT_EQ(GerarParcelas(p, QStringLiteral("0000001"), QStringLiteral("00000001"))[1].HISTORICO,
              QStringLiteral("TV 50 POLEGADAS DA SALA DE ESTAR 02/02"));
    p.historico = QStringLiteral("TV 50 POLEGADAS DA SALA DE ESTAR NOVA"); // 37: cut after the number
    EXPECT_EQ(GerarParcelas(p, QStringLiteral("0000001"), QStringLiteral("00000001"))[1].HISTORICO,
              QStringLiteral("TV 50 POLEGADAS DA SALA DE ESTAR NOVA 02"));
}

TEST(RedistribuirParcelas, OsOutrosDividemORestoSemFracaoDeCentavo)
{
    struct Caso {
        const char *nome;
        const char *total;
        int n;
        int indice;
        const char *valor;
        bool aceito;
        std::vector<Decimal> esperado;
    };
    const Caso casos[] = {
        {"2a de 100/3 para 40", "100.00", 3, 1, "40.00", true, decs({"30.00", "40.00", "30.00"})},
        {"4a de 100/4 para 50", "100.00", 4, 3, "50.00", true, decs({"16.68", "16.66", "16.66", "50.00"})},
        {"1a de 100/4 para 10", "100.00", 4, 0, "10.00", true, decs({"10.00", "30.00", "30.00", "30.00"})},
        {"igual ao total", "100.00", 3, 1, "100.00", false, decs({"33.34", "33.33", "33.33"})},
        {"acima do total", "100.00", 3, 1, "150.00", false, decs({"33.34", "33.33", "33.33"})},
        {"zero", "100.00", 3, 1, "0", false, decs({"33.34", "33.33", "33.33"})},
        {"negativo", "100.00", 3, 1, "-5", false, decs({"33.34", "33.33", "33.33"})},
        {"sem centavo para as outras", "1.00", 3, 0, "0.99", false, decs({"0.34", "0.33", "0.33"})},
        {"um centavo para cada outra", "1.00", 3, 0, "0.98", true, decs({"0.98", "0.01", "0.01"})},
        {"parcela unica", "100.00", 1, 0, "40.00", false, decs({"100.00"})},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        auto linhas = GerarParcelas(conta(c.total, c.n), QStringLiteral("0000001"), QStringLiteral("00000001"));
        EXPECT_EQ(redistribuirParcelas(linhas, c.indice, dec(c.valor), dec(c.total)), c.aceito);
        EXPECT_EQ(valores(linhas), c.esperado);
        EXPECT_EQ(soma(valores(linhas)), dec(c.total));
        for (const ParcelaCrediario &p : linhas)
            EXPECT_EQ(p.VALORPRINCIPAL, p.VALOR);
    }
}

// ---- with the database ---------------------------------------------------------------------------

class Lancamento : public BancoTeste {
protected:
    void SetUp() override
    {
        BancoTeste::SetUp();
        Ambiente::definirAgora(QDateTime(QDate(2026, 1, 25), QTime(9, 0)));
        executar(QStringLiteral("insert into TBCLIENTES (COD, NOME) values ('00000042', 'MARIA DAS DORES')"));
    }
    void TearDown() override
    {
        Ambiente::definirAgora({});
        BancoTeste::TearDown();
    }
    static ContaDigitada digitada()
    {
        ContaDigitada c;
        c.CLIENTE = QStringLiteral("00000042");
        c.VALOR = QStringLiteral("100,00");
        c.HISTORICO = QStringLiteral("COMPRA EM CREDIARIO");
        c.PARCELAS = QStringLiteral("3");
        c.TIPO = QStringLiteral("PROMISSORIA");
        c.PERIODO = QStringLiteral("30");
        c.data = QStringLiteral("20/01/2026");
        return c;
    }
    int linhasDoDocumento(const QString &doc)
    {
        return valor(QStringLiteral("select count(*) from TBCREDIARIO where NUMERODOC = '%1'").arg(doc)).toInt();
    }
};

TEST_F(Lancamento, NomeDoClientePeloCodigo)
{
    EXPECT_EQ(nomeCliente(*db, QStringLiteral("00000042")), QStringLiteral("MARIA DAS DORES"));
    EXPECT_EQ(nomeCliente(*db, QStringLiteral("00000043")), std::nullopt);
}

TEST_F(Lancamento, EntradaRecusadaComSuaMensagemESeuCampo)
{
    struct Caso {
        const char *nome;
        std::function<void(ContaDigitada &)> mudar;
        CampoConta campo;
        const char *linha1;
        const char *linha2;
    };
    const Caso casos[] = {
        {"data vazia", [](ContaDigitada &c) { c.data = QStringLiteral("  /  /    "); }, CampoConta::Data,
         "A data informada não é válida", ""},
        {"31 de fevereiro", [](ContaDigitada &c) { c.data = QStringLiteral("31/02/2026"); }, CampoConta::Data,
         "A data informada não é válida", ""},
        {"valor texto", [](ContaDigitada &c) { c.VALOR = QStringLiteral("cem"); }, CampoConta::Valor,
         "O Valor informado nao é válido", ""},
        {"valor zero", [](ContaDigitada &c) { c.VALOR = QStringLiteral("0"); }, CampoConta::Valor,
         "O Valor informado nao é válido", ""},
        {"valor negativo", [](ContaDigitada &c) { c.VALOR = QStringLiteral("-5"); }, CampoConta::Valor,
         "O Valor informado nao é válido", ""},
        {"periodo 91", [](ContaDigitada &c) { c.PERIODO = QStringLiteral("91"); }, CampoConta::Periodo,
         "Periodo Inválido", ""},
        {"periodo -1", [](ContaDigitada &c) { c.PERIODO = QStringLiteral("-1"); }, CampoConta::Periodo,
         "Periodo Inválido", ""},
        {"periodo vazio", [](ContaDigitada &c) { c.PERIODO.clear(); }, CampoConta::Periodo, "Periodo Inválido", ""},
        {"0 parcelas", [](ContaDigitada &c) { c.PARCELAS = QStringLiteral("0"); }, CampoConta::Parcelas,
         "O Numero de parcelas deve estar", "entre 1 e 9"},
        {"10 parcelas", [](ContaDigitada &c) { c.PARCELAS = QStringLiteral("10"); }, CampoConta::Parcelas,
         "O Numero de parcelas deve estar", "entre 1 e 9"},
        {"menos de um centavo por parcela",
         [](ContaDigitada &c) {
             c.VALOR = QStringLiteral("0,05");
             c.PARCELAS = QStringLiteral("9");
         },
         CampoConta::Valor, "O Valor informado nao é válido", "cada parcela deve ter ao menos R$ 0,01"},
        {"cliente desconhecido", [](ContaDigitada &c) { c.CLIENTE = QStringLiteral("00000099"); }, CampoConta::Cliente,
         "Cliente não cadastrado", ""},
        {"cliente vazio", [](ContaDigitada &c) { c.CLIENTE.clear(); }, CampoConta::Cliente, "Cliente não cadastrado", ""},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        ContaDigitada d = digitada();
        c.mudar(d);
        const auto r = conferirConta(*db, d);
        ASSERT_TRUE(std::holds_alternative<FalhaConta>(r));
        const FalhaConta &f = std::get<FalhaConta>(r);
        EXPECT_EQ(f.campo, c.campo);
        EXPECT_EQ(f.linha1, QString::fromUtf8(c.linha1));
        EXPECT_EQ(f.linha2, QString::fromUtf8(c.linha2));

        LancamentoConta l(*db);
        l.novo();
        EXPECT_TRUE(l.gerar(d).has_value());
        EXPECT_TRUE(l.parcelas().empty());
    }
}

TEST_F(Lancamento, ValorDigitadoEmCentavos)
{
    const char *textos[] = {"100", "100.00", "100,00", "1.234,56", " 99,5 "};
    const char *totais[] = {"100.00", "100.00", "100.00", "1234.56", "99.50"};
    for (size_t i = 0; i < std::size(textos); ++i) {
        ContaDigitada d = digitada();
        d.VALOR = QString::fromLatin1(textos[i]);
        const auto r = conferirConta(*db, d);
        ASSERT_TRUE(std::holds_alternative<Parcelamento>(r)) << textos[i];
        EXPECT_EQ(std::get<Parcelamento>(r).total, dec(totais[i])) << textos[i];
    }
}

TEST_F(Lancamento, UmNumeroDeDocumentoECodigosDeSeteDigitosMaisAParcela)
{
    executar(QStringLiteral("update TBCODIGOS2 set COD = 40 where TABELA = 'CONTASR'"));
    LancamentoConta l(*db);
    EXPECT_EQ(l.novo(), QStringLiteral("00000041"));
    ASSERT_FALSE(l.gerar(digitada()));
    ASSERT_EQ(l.parcelas().size(), 3u);
    EXPECT_EQ(l.parcelas()[0].COD, QStringLiteral("00000421"));
    EXPECT_EQ(l.parcelas()[2].COD, QStringLiteral("00000423"));
    for (const ParcelaCrediario &p : l.parcelas())
        EXPECT_EQ(p.NUMERODOC, QStringLiteral("00000041"));

    // A new generation takes a new base and keeps the document.
    ASSERT_FALSE(l.gerar(digitada()));
    EXPECT_EQ(l.parcelas()[0].COD, QStringLiteral("00000431"));
    EXPECT_EQ(l.parcelas()[0].NUMERODOC, QStringLiteral("00000041"));
    EXPECT_EQ(linhasDoDocumento(QStringLiteral("00000041")), 0); // nothing written before Gravar
}

TEST_F(Lancamento, GravarEscreveAsLinhasEReleODocumento)
{
    LancamentoConta l(*db);
    const QString doc = l.novo();
    ASSERT_FALSE(l.gerar(digitada()));
    ASSERT_TRUE(l.alterarValor(1, dec("40.00")));
    const auto emMemoria = l.parcelas();
    l.gravar();
    EXPECT_EQ(l.parcelas(), emMemoria);
    EXPECT_EQ(lerDocumento(*db, doc), emMemoria);

    // The columns a posting leaves empty.
    fb::Transacao t(*db, fb::OpcoesTransacao::leitura());
    fb::Comando q(t, QStringLiteral("select * from TBCREDIARIO where NUMERODOC = :DOC order by COD"));
    q.definir(QStringLiteral("DOC"), doc);
    q.executar();
    int n = 0;
    while (q.proximo()) {
        ++n;
        for (const char *coluna : {"VALORPAGO", "JUROS", "DATAPAGAMENTO", "VALJUROS", "DESCONTO", "VALOR_ANTES"})
            EXPECT_TRUE(q[QString::fromLatin1(coluna)].nulo()) << coluna;
        EXPECT_EQ(q[QStringLiteral("CCUSTO")].texto(), QStringLiteral("0"));
    }
    EXPECT_EQ(n, 3);
}

TEST_F(Lancamento, InsercaoQueFalhaNaTerceiraNaoGravaNenhuma)
{
    LancamentoConta l(*db);
    const QString doc = l.novo();
    ASSERT_FALSE(l.gerar(digitada()));
    // Another program already used the third code.
    executar(QStringLiteral("insert into TBCREDIARIO (COD, CLIENTE, VALOR, NUMERODOC) values ('%1', '00000042', 1, 'X')")
                 .arg(l.parcelas()[2].COD));
    const auto antes = l.parcelas();
    EXPECT_THROW(l.gravar(), fb::ErroChaveDuplicada);
    EXPECT_EQ(linhasDoDocumento(doc), 0);
    EXPECT_EQ(l.parcelas(), antes); // still on screen
}

TEST_F(Lancamento, DuasEstacoesNuncaRepetemODocumento)
{
    auto outra = novaConexao();
    LancamentoConta a(*db), b(*outra);
    const QString da = a.novo(), db2 = b.novo();
    EXPECT_NE(da, db2);
    ASSERT_FALSE(a.gerar(digitada()));
    ASSERT_FALSE(b.gerar(digitada()));
    EXPECT_NE(a.parcelas()[0].COD, b.parcelas()[0].COD);
    a.gravar();
    b.gravar();
    EXPECT_EQ(linhasDoDocumento(da), 3);
    EXPECT_EQ(linhasDoDocumento(db2), 3);
}
