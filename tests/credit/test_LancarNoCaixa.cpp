/*
 * Checks when a receipt may go into TBCAIXA under the station's cashier code and what a refusal
 * leaves behind. With checking on, lancar() returns no code for a cashier that
 * caixaDaEstacaoValido() rejects, and it writes and shows nothing. The notice is built and shown
 * in a separate step, so a caller can end its transaction first.
 */
#include "regras/CaixaTeste.h"
#include "shell/untRotinas.h"

TEST_F(CaixaTeste, ConferenciaDoCodigoDoCaixa)
{
    struct Caso {
        const char *nome;
        const char *caixaConfig;
        ConferirCaixa conferir;
        bool lanca;
        const char *caixaGravado;
    };
    // With checking off the refused codes go through: 01 is stored as given, while 009, which has
    // no options row, leaves CAIXA null or empty.
    const Caso casos[] = {
        {"caixa de 3 letras conferido", "001", ConferirCaixa::Sim, true, "001"},
        {"caixa de 2 letras conferido", "01", ConferirCaixa::Sim, false, ""},
        {"caixa de 2 letras sem conferir", "01", ConferirCaixa::Nao, true, "01"},
        {"caixa sem linha de opções conferido", "009", ConferirCaixa::Sim, false, ""},
        {"caixa sem linha de opções sem conferir", "009", ConferirCaixa::Nao, true, ""},
    };
    for (const Caso &caso : casos) {
        // Removes the row of the previous case, so a count of 1 means this posting. The code
        // counter is not reset, which is why it is read anew before each one.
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

// Spaces around the code do not matter, so ' 002 ' passes, but a code that is too short or has no
// options row fails.
TEST_F(CaixaTeste, CaixaConferidoAntesDaTransacao)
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
