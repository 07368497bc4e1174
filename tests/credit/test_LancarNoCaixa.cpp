#include "credit/regras/LancarNoCaixa.h"
#include "platform/Ambiente.h"
#include "shell/untRotinas.h"
#include "support/BancoTeste.h"

class Caixa : public BancoTeste {
protected:
    void SetUp() override
    {
        BancoTeste::SetUp();
        Ambiente::definirAgora(QDateTime(QDate(2024, 3, 15), QTime(10, 20, 30)));
        executar(QStringLiteral("UPDATE OR INSERT INTO TBOPCOES (CAIXA) VALUES ('001') MATCHING (CAIXA)"));
        executar(QStringLiteral("UPDATE OR INSERT INTO TBOPCOES (CAIXA) VALUES ('002') MATCHING (CAIXA)"));
        executar(QStringLiteral("UPDATE OR INSERT INTO TBOPCOES (CAIXA) VALUES ('01') MATCHING (CAIXA)"));
    }

    std::optional<QString> lancar(fb::Conexao &con, const LancamentoCaixa &l, ConferirCaixa conferir,
                                  const QString &caixa, bool confirmar = true)
    {
        fb::Transacao t(con);
        auto cod = LancarNoCaixa(t, l, conferir, caixa, QStringLiteral("00000007"));
        if (confirmar)
            t.commit();
        return cod;
    }
    int linhasCaixa() { return valor(QStringLiteral("SELECT COUNT(*) FROM TBCAIXA")).toInt(); }

    static LancamentoCaixa recebimento()
    {
        LancamentoCaixa l;
        l.descricao = QStringLiteral("REC. CONTA - 00000042 - MARIA APARECIDA DOS SANTOS OLIVEIRA");
        l.tipo = QStringLiteral("DINHEIRO");
        l.conta = QStringLiteral("CREDITO");
        l.valor = *Decimal::deTexto(u"19.99");
        return l;
    }
};

TEST_F(Caixa, UmaLinhaComoOsRecebimentosAGravam)
{
    const LancamentoCaixa l = recebimento();
    ASSERT_GT(l.descricao.size(), 40);
    const auto cod = lancar(*db, l, ConferirCaixa::Sim, QStringLiteral("001"));
    ASSERT_TRUE(cod);
    EXPECT_EQ(*cod, QStringLiteral("00000001"));

    fb::Transacao t(*db, fb::OpcoesTransacao::leitura());
    fb::Comando c(t, QStringLiteral("SELECT * FROM TBCAIXA"));
    ASSERT_TRUE(c.executarUmaLinha());
    EXPECT_EQ(c[QStringLiteral("COD")].texto(), *cod);
    EXPECT_EQ(c[QStringLiteral("CAIXA")].texto(), QStringLiteral("001"));
    EXPECT_EQ(c[QStringLiteral("DESCRICAO")].texto(), l.descricao.left(40));
    EXPECT_EQ(c[QStringLiteral("DATA")].data(), QDate(2024, 3, 15));
    EXPECT_EQ(c[QStringLiteral("HORA")].hora(), QTime(10, 20, 30));
    EXPECT_EQ(c[QStringLiteral("TIPO")].texto(), QStringLiteral("DINHEIRO"));
    EXPECT_EQ(c[QStringLiteral("CONTA")].texto(), QStringLiteral("CREDITO"));
    EXPECT_EQ(c[QStringLiteral("USER")].texto(), QStringLiteral("00000007"));
    EXPECT_EQ(c[QStringLiteral("VALOR")].decimal(), *Decimal::deTexto(u"19.99"));
    EXPECT_EQ(c[QStringLiteral("VALOR")].texto(), QStringLiteral("19.990"));
    EXPECT_EQ(c[QStringLiteral("VENDA")].texto(), QStringLiteral("N"));
    EXPECT_TRUE(c[QStringLiteral("CODVENDA")].nulo());
    EXPECT_TRUE(c[QStringLiteral("CENTRO")].nulo());
    EXPECT_FALSE(c[QStringLiteral("ID")].nulo()); // given by the database
    EXPECT_FALSE(c.proximo());
}

TEST_F(Caixa, ConferenciaDoCodigoDoCaixa)
{
    struct Caso {
        const char *nome;
        const char *caixaConfig;
        ConferirCaixa conferir;
        bool lanca;
        const char *caixaGravado;
    };
    const Caso casos[] = {
        {"caixa de 3 letras conferido", "001", ConferirCaixa::Sim, true, "001"},
        {"caixa de 2 letras conferido", "01", ConferirCaixa::Sim, false, ""},
        {"caixa de 2 letras sem conferir", "01", ConferirCaixa::Nao, true, "01"},
        {"caixa sem linha de opções conferido", "009", ConferirCaixa::Sim, false, ""},
        {"caixa sem linha de opções sem conferir", "009", ConferirCaixa::Nao, true, ""},
    };
    for (const Caso &caso : casos) {
        executar(QStringLiteral("DELETE FROM TBCAIXA"));
        const QString contadorAntes = valor(QStringLiteral("SELECT COD FROM TBCODIGOS2 WHERE TABELA = 'CAIXA'"));
        RoteiroModal mensagens(pontoMostrarMensagem);
        mensagens.semprePadrao(mrCancelar);
        const auto cod = lancar(*db, recebimento(), caso.conferir, QString::fromUtf8(caso.caixaConfig));
        EXPECT_EQ(cod.has_value(), caso.lanca) << caso.nome;
        if (caso.lanca) {
            EXPECT_TRUE(mensagens.chamadas().empty()) << caso.nome;
            EXPECT_EQ(linhasCaixa(), 1) << caso.nome;
            EXPECT_EQ(valor(QStringLiteral("SELECT COALESCE(CAIXA, '') FROM TBCAIXA")), QString::fromUtf8(caso.caixaGravado))
                << caso.nome;
        } else {
            // No message inside the caller's transaction: the caller rolls back, then tells.
            EXPECT_TRUE(mensagens.chamadas().empty()) << caso.nome;
            EXPECT_FALSE(caixaDaEstacaoValido(*db, QString::fromUtf8(caso.caixaConfig))) << caso.nome;
            EXPECT_EQ(linhasCaixa(), 0) << caso.nome;
            // Nothing written: not even a code spent.
            EXPECT_EQ(valor(QStringLiteral("SELECT COD FROM TBCODIGOS2 WHERE TABELA = 'CAIXA'")), contadorAntes) << caso.nome;
        }
    }
}

TEST_F(Caixa, CaixaConferidoAntesDaTransacao)
{
    EXPECT_TRUE(caixaDaEstacaoValido(*db, QStringLiteral("001")));
    EXPECT_TRUE(caixaDaEstacaoValido(*db, QStringLiteral(" 002 ")));
    EXPECT_FALSE(caixaDaEstacaoValido(*db, QStringLiteral("01")));
    EXPECT_FALSE(caixaDaEstacaoValido(*db, QStringLiteral("009")));
    RoteiroModal mensagens(pontoMostrarMensagem);
    mensagens.semprePadrao(mrCancelar);
    MostrarAviso(avisoCaixaInvalido());
    ASSERT_EQ(mensagens.chamadas().size(), 1u);
    EXPECT_EQ(std::get<0>(mensagens.ultima()), QStringLiteral("Erro ao lancar no caixa"));
    EXPECT_EQ(std::get<1>(mensagens.ultima()), QStringLiteral("o recebimento será cancelado"));
    EXPECT_EQ(std::get<3>(mensagens.ultima()), TipoMensagem::Informacao);
}

TEST_F(Caixa, DoisCaixasTiramCodigosDistintosDoMesmoContador)
{
    auto outra = novaConexao();
    fb::Transacao t1(*db);
    fb::Transacao t2(*outra);
    const auto a = LancarNoCaixa(t1, recebimento(), ConferirCaixa::Sim, QStringLiteral("001"), QStringLiteral("00000001"));
    const auto b = LancarNoCaixa(t2, recebimento(), ConferirCaixa::Sim, QStringLiteral("002"), QStringLiteral("00000002"));
    const auto c = LancarNoCaixa(t1, recebimento(), ConferirCaixa::Sim, QStringLiteral("001"), QStringLiteral("00000001"));
    t1.commit();
    t2.commit();
    ASSERT_TRUE(a && b && c);
    EXPECT_NE(*a, *b);
    EXPECT_NE(*a, *c);
    EXPECT_NE(*b, *c);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(DISTINCT CAIXA) FROM TBCAIXA")), QStringLiteral("2"));
    EXPECT_EQ(valor(QStringLiteral("SELECT CAIXA FROM TBCAIXA WHERE COD = '%1'").arg(*b)), QStringLiteral("002"));
}

TEST_F(Caixa, DesfeitoComATransacaoDoChamador)
{
    lancar(*db, recebimento(), ConferirCaixa::Sim, QStringLiteral("001"), false);
    EXPECT_EQ(linhasCaixa(), 0);
}

TEST_F(Caixa, LancamentoDeContaCorrenteEAspasComoDado)
{
    LancamentoCaixa l;
    l.descricao = QStringLiteral("D'AVILA 100% - JOÃO \"ZÉ\"");
    l.tipo = QStringLiteral("PIX");
    l.conta = QStringLiteral("DEBITO");
    l.valor = *Decimal::deTexto(u"0.005");
    l.codVenda = QStringLiteral("00000000");
    ASSERT_TRUE(lancar(*db, l, ConferirCaixa::Nao, QStringLiteral("002")));
    EXPECT_EQ(valor(QStringLiteral("SELECT DESCRICAO FROM TBCAIXA")), l.descricao);
    EXPECT_EQ(valor(QStringLiteral("SELECT CODVENDA FROM TBCAIXA")), QStringLiteral("00000000"));
    EXPECT_EQ(valor(QStringLiteral("SELECT VALOR FROM TBCAIXA")), QStringLiteral("0.005"));
    EXPECT_EQ(valor(QStringLiteral("SELECT CONTA FROM TBCAIXA")), QStringLiteral("DEBITO"));
}

TEST_F(Caixa, NomeDoAprovadorNoLugarDoUsuarioCabeNaColuna)
{
    fb::Transacao t(*db);
    ASSERT_TRUE(LancarNoCaixa(t, recebimento(), ConferirCaixa::Sim, QStringLiteral("001"),
                              QStringLiteral("SUPERVISORA MARIA")));
    t.commit();
    EXPECT_EQ(valor(QStringLiteral("SELECT \"USER\" FROM TBCAIXA")), QStringLiteral("SUPERVIS"));
}
