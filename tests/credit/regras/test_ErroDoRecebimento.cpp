#include "BaseRecebimento.h"
#include "credit/regras/RecebimentoMultiplo.h"
#include "credit/regras/RecebimentoParcela.h"
#include "shell/regras/MensagemExcecao.h"
#include "support/BancoTeste.h"

#include <functional>

namespace {

using apoio::Ana;
const QString Usuario = QStringLiteral("00000007");

// The message of the error a receipt handed back; empty when it handed none.
QString mensagemDoErro(const std::exception_ptr &erro)
{
    if (!erro)
        return {};
    try {
        std::rethrow_exception(erro);
    } catch (const std::exception &e) {
        return mensagemDaExcecao(e);
    }
}

} // namespace

// A failed receipt hands its database error back for the window to log; the rule itself writes no
// log and shows nothing, so it runs the same without any window.
class ErroDoRecebimento : public apoio::BaseRecebimento {
protected:
    void SetUp() override
    {
        BaseRecebimento::SetUp();
        apoio::inserirParcela(*db, QStringLiteral("00000011"), Ana, "100.00", apoio::Hoje.addDays(-10));
    }
};

TEST_F(ErroDoRecebimento, UmaParcela)
{
    struct Caso {
        const char *nome;
        std::function<void()> preparar;
        QString caixa;
        bool comErro;            // a database error comes back
        QString terceiraLinha;   // of the last aviso
    };
    std::unique_ptr<fb::Conexao> outra;
    std::unique_ptr<fb::Transacao> presa;
    const Caso casos[] = {
        {"caixa de duas letras", [] {}, QStringLiteral("01"), false, QString()},
        {"parcela presa em outra estação",
         [&] {
             outra = novaConexao();
             presa = std::make_unique<fb::Transacao>(*outra);
             presa->executar(QStringLiteral("UPDATE TBCREDIARIO SET HISTORICO = 'EM EDICAO' WHERE COD = '00000011'"));
         },
         QStringLiteral("001"), true, QStringLiteral("Esta parcela não está mais em aberto")},
        {"recibo recusado pelo banco",
         [&] {
             presa->rollback();
             executar(QStringLiteral("CREATE EXCEPTION EX_TESTE_RECIBO 'recibo recusado'"));
             executar(QStringLiteral("CREATE TRIGGER TG_TESTE_RECIBO FOR TBRECIBOS BEFORE INSERT AS BEGIN "
                                     "EXCEPTION EX_TESTE_RECIBO; END"));
         },
         QStringLiteral("001"), true, QStringLiteral("recibo recusado")},
    };
    for (const Caso &caso : casos) {
        caso.preparar();
        const auto d = apoio::prepararRecebimento(*db, Ana, QStringLiteral("00000011"), apoio::Hoje);
        ASSERT_TRUE(d) << caso.nome;
        const ResultadoRecebimento r = receberParcela(*db, *d, caso.caixa, Usuario);
        EXPECT_FALSE(r.recebido) << caso.nome;
        EXPECT_EQ(bool(r.erro), caso.comErro) << caso.nome;
        ASSERT_FALSE(r.avisos.empty()) << caso.nome;
        EXPECT_EQ(r.avisos.back().linha1, QStringLiteral("Erro ao receber a conta")) << caso.nome;
        if (caso.comErro) {
            EXPECT_TRUE(r.avisos.back().linha3.contains(caso.terceiraLinha)) << caso.nome;
            EXPECT_FALSE(mensagemDoErro(r.erro).isEmpty()) << caso.nome;
        }
        EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM TBRECIBOS")), QStringLiteral("0")) << caso.nome;
    }
}

TEST_F(ErroDoRecebimento, VariasParcelas)
{
    const DadosPagParcial d =
        apoio::calcularPagParcial(*db, Ana, QStringLiteral("ANA MARIA"), 50, 0, true, 0.33, apoio::Hoje);
    auto outra = novaConexao();
    fb::Transacao presa(*outra);
    presa.executar(QStringLiteral("UPDATE TBCREDIARIO SET HISTORICO = 'EM EDICAO' WHERE COD = '00000011'"));
    const ResultadoPagParcial r = confirmarPagamento(*db, d, QStringLiteral("001"), Usuario);
    presa.rollback();
    EXPECT_EQ(r.situacao, SituacaoConfirmacao::ContasAlteradas);
    EXPECT_TRUE(r.erro);
    ASSERT_TRUE(r.aviso);
    EXPECT_EQ(r.aviso->linha1, QStringLiteral("As contas deste cliente foram alteradas em outra estação"));

    // Confirmed: no error comes back.
    const ResultadoPagParcial ok = confirmarPagamento(*db, d, QStringLiteral("001"), Usuario);
    EXPECT_TRUE(ok.confirmado());
    EXPECT_FALSE(ok.erro);
    EXPECT_FALSE(ok.aviso);
}
