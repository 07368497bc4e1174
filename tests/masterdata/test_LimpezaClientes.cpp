/*
 * Drives the customer clean-up window on a seeded test database and reads the outcome back with
 * SQL. SetUp inserts five customers whose names and CPFs cover accents, punctuation, NULL, letters
 * and a negative number. One test runs both passes with no other writer, the other while a second
 * connection holds one customer locked. The passes meet that lock differently: the accent pass
 * skips the row and names it, the CPF pass gives up as a whole.
 */
#include "masterdata/regras/LimpezaClientes.h"
#include "masterdata/untCPF.h"
#include "shell/untRotinas.h"
#include "support/BancoTeste.h"

#include <QPushButton>
#include <QStatusBar>

namespace {

class LimpezaClientesTeste : public BancoTeste {
protected:
    void SetUp() override
    {
        BancoTeste::SetUp();
        cliente(1, "JOÃO DA CONCEIÇÃO", "'123.456.789-09'");
        cliente(2, "José", "'98765432100'");
        cliente(3, "MARIA SILVA", "NULL");
        cliente(4, "ANTÔNIO", "'ABC'");
        cliente(5, "PEDRO", "'-5'");
    }
    void cliente(int n, const char *nome, const char *cpf)
    {
        // The name is quoted here but the CPF goes in as raw SQL, so callers bring their own
        // quotes or pass NULL. The first arg call pads the code, 1 becoming 00000001; name and CPF
        // are then filled in together, so a "%1" inside a name would not be taken for a
        // placeholder.
        executar(QStringLiteral("INSERT INTO TBCLIENTES (COD, NOME, CPF) VALUES ('%1', '%2', %3)")
                     .arg(n, 8, 10, QChar(u'0'))
                     .arg(QString::fromUtf8(nome), QString::fromUtf8(cpf)));
    }
    QString coluna(const char *col, int n)
    {
        return valor(QStringLiteral("SELECT %1 FROM TBCLIENTES WHERE COD = '%2'").arg(QString::fromUtf8(col)).arg(n, 8, 10, QChar(u'0')));
    }
};

TEST_F(LimpezaClientesTeste, JanelaAjustaCpfsEAcentosUmaVezCada)
{
    TfrmCPF j(*db);
    j.show();
    RoteiroModal msg(pontoMostrarMensagem);
    msg.semprePadrao(mrCancelar);
    j.btAjustarCpfClick();
    EXPECT_EQ(coluna("CPF", 1), QStringLiteral("12345678909"));
    EXPECT_EQ(coluna("CPF", 2), QStringLiteral("98765432100"));
    EXPECT_EQ(coluna("CPF", 3), QStringLiteral("00000000000"));
    EXPECT_EQ(coluna("CPF", 4), QStringLiteral("00000000000"));
    // Unlike NULL and 'ABC', which end as eleven zeros, '-5' stays as stored, with its sign and
    // without padding.
    EXPECT_EQ(coluna("CPF", 5), QStringLiteral("-5"));
    EXPECT_FALSE(j.btAjustarCpf->isEnabled());
    EXPECT_EQ(j.StatusBar1->currentMessage(), QStringLiteral("Concluído com exito"));

    j.btRemoverAcentosClick();
    EXPECT_EQ(coluna("NOME", 1), QStringLiteral("JOAO DA CONCEICAO"));
    EXPECT_EQ(coluna("NOME", 2), QStringLiteral("Jose")); // not upper-cased
    EXPECT_EQ(coluna("NOME", 3), QStringLiteral("MARIA SILVA"));
    EXPECT_EQ(coluna("NOME", 4), QStringLiteral("ANTONIO"));
    EXPECT_FALSE(j.btRemoverAcentos->isEnabled());
    EXPECT_EQ(j.StatusBar1->currentMessage(), QStringLiteral("Concluído!"));
    // One message per pass, in the order they ran; the two texts differ by an accent.
    ASSERT_EQ(msg.chamadas().size(), 2u);
    EXPECT_EQ(std::get<0>(msg.chamadas()[0]), QStringLiteral("Concluído com exito"));
    EXPECT_EQ(std::get<0>(msg.chamadas()[1]), QStringLiteral("Concluído com êxito"));
}

TEST_F(LimpezaClientesTeste, ClienteBloqueadoNomeadoEOsOutrosAlterados)
{
    auto outra = novaConexao();
    fb::Transacao t(*outra);
    // Left uncommitted, so the open transaction keeps customer 4 locked until the rollback at the
    // end.
    fb::Comando(t, QStringLiteral("UPDATE TBCLIENTES SET APELIDO = 'X' WHERE COD = '00000004'")).executar();
    TfrmCPF j(*db);
    RoteiroModal msg(pontoMostrarMensagem);
    msg.semprePadrao(mrCancelar);
    j.btRemoverAcentosClick();
    EXPECT_EQ(coluna("NOME", 1), QStringLiteral("JOAO DA CONCEICAO"));
    ASSERT_EQ(msg.chamadas().size(), 1u);
    EXPECT_NE(std::get<0>(msg.chamadas()[0]), QStringLiteral("Concluído com êxito"));
    EXPECT_TRUE(std::get<1>(msg.chamadas()[0]).contains(QStringLiteral("00000004 - ANTÔNIO")));

    // The CPF pass is all or nothing: the locked customer stops it and nothing is written.
    j.btAjustarCpfClick();
    ASSERT_EQ(msg.chamadas().size(), 2u);
    EXPECT_EQ(std::get<0>(msg.chamadas()[1]), QStringLiteral("Não foi possível ajustar o CPF do cliente 00000004 - ANTÔNIO"));
    EXPECT_EQ(coluna("CPF", 1), QStringLiteral("123.456.789-09"));
    t.rollback();
    // With the lock gone the name still has its accent: the skipped row was not written later.
    EXPECT_EQ(coluna("NOME", 4), QStringLiteral("ANTÔNIO"));
}

} // namespace
