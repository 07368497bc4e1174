#include "platform/Ambiente.h"
#include "shell/Usuarios.h"
#include "shell/untAutoriza.h"
#include "shell/untRotinas.h"
#include "shell/untGradientGauge.h"
#include "support/BancoTeste.h"

#include <QLineEdit>
#include <QSet>

class Autoriza : public BancoTeste {
protected:
    void SetUp() override
    {
        BancoTeste::SetUp();
        // ADMIN / ADMIN with LIMITE "S" comes with every installation.
        executar(QStringLiteral("INSERT INTO TBUSER (COD, NOME, ACESSO, SENHA, LIMITE) VALUES ('00000002', 'ANA', 1, 'abc', 'S')"));
        executar(QStringLiteral("INSERT INTO TBUSER (COD, NOME, ACESSO, SENHA, LIMITE) VALUES ('00000003', 'BIA', 2, 'XYZ', 'N')"));
        executar(QStringLiteral("INSERT INTO TBUSER (COD, NOME, ACESSO, SENHA, LIMITE) VALUES ('00000004', 'CAIO', 2, 'DUP', 'N')"));
        executar(QStringLiteral("INSERT INTO TBUSER (COD, NOME, ACESSO, SENHA, LIMITE) VALUES ('00000005', 'DITO', 1, 'DUP', 'S')"));
        executar(QStringLiteral("INSERT INTO TBUSER (COD, NOME, ACESSO, SENHA, LIMITE) VALUES ('00000006', 'EVA', 1, 'Mista', 'S')"));
    }
    const QDate hoje{2026, 12, 12};
};

TEST_F(Autoriza, TabelaDeSenhas)
{
    struct Caso {
        const char *nome;
        QString senha;
        int resultado;
        std::optional<QString> aprovador;
    };
    const Caso casos[] = {
        {"senha do ADMIN digitada em minúsculas", QStringLiteral("admin"), 1, QStringLiteral("00000001")},
        {"senha guardada em minúsculas: a busca exata acha", QStringLiteral("abc"), 1, QStringLiteral("00000002")},
        {"minúscula guardada não casa com maiúsculas digitadas", QStringLiteral("ABC"), 2, std::nullopt},
        {"usuário sem LIMITE", QStringLiteral("xyz"), 2, std::nullopt},
        {"senha repetida: o primeiro decide", QStringLiteral("DUP"), 2, std::nullopt},
        {"senha mista só exata", QStringLiteral("Mista"), 1, QStringLiteral("00000006")},
        {"senha mista com outra caixa", QStringLiteral("mista"), 2, std::nullopt},
        {"vazia", QString(), 2, std::nullopt},
        {"desconhecida", QStringLiteral("NADA"), 2, std::nullopt},
        {"mais longa que a coluna SENHA", QStringLiteral("ADMINADMINADMIN"), 2, std::nullopt},
    };
    for (const Caso &c : casos) {
        const Autorizacao a = verificarAutorizacao(*db, c.senha, hoje);
        EXPECT_EQ(a.resultado, c.resultado) << c.nome;
        EXPECT_EQ(a.aprovador, c.aprovador) << c.nome;
    }
    // An empty password approves only when some user with LIMITE "S" has one.
    executar(QStringLiteral("INSERT INTO TBUSER (COD, NOME, ACESSO, SENHA, LIMITE) VALUES ('00000007', 'FABIO', 1, '', 'S')"));
    EXPECT_EQ(verificarAutorizacao(*db, QString(), hoje).aprovador, QStringLiteral("00000007"));
}

TEST_F(Autoriza, CodigoDoDia)
{
    const auto codigo = senhaDoDia(*db, hoje);
    ASSERT_TRUE(codigo.has_value());
    ASSERT_EQ(codigo->size(), 4);
    for (const QChar c : *codigo)
        EXPECT_TRUE(c.isDigit());
    EXPECT_EQ(senhaDoDia(*db, hoje), codigo); // the same all day

    const Autorizacao a = verificarAutorizacao(*db, *codigo, hoje);
    EXPECT_TRUE(a.aprovada());
    EXPECT_FALSE(a.aprovador.has_value()); // no user is named

    // A new code every day: yesterday's no longer opens.
    QSet<QString> codigos;
    for (int d = 0; d < 60; ++d)
        codigos.insert(*senhaDoDia(*db, hoje.addDays(-d)));
    EXPECT_GT(codigos.size(), 55);
    const QString ontem = *senhaDoDia(*db, hoje.addDays(-1));
    if (ontem != *codigo) {
        EXPECT_FALSE(verificarAutorizacao(*db, ontem, hoje).aprovada());
    }

    // Each installation has its own secret, so its own codes.
    executar(QStringLiteral("UPDATE TBINSTALACAO SET SEGREDO = '00112233445566778899AABBCCDDEEFF'"));
    const auto outro = senhaDoDia(*db, hoje);
    executar(QStringLiteral("UPDATE TBINSTALACAO SET SEGREDO = '00112233445566778899AABBCCDDEEF0'"));
    EXPECT_NE(senhaDoDia(*db, hoje), outro);

    // Without a secret there is no code at all.
    executar(QStringLiteral("DELETE FROM TBINSTALACAO"));
    EXPECT_FALSE(senhaDoDia(*db, hoje).has_value());
    EXPECT_FALSE(verificarAutorizacao(*db, QString(), hoje).aprovada());
}

TEST_F(Autoriza, JanelaRecusaEFicaAberta)
{
    Ambiente::definirAgora(QDateTime(hoje, QTime(9, 0)));
    RoteiroModal mensagens(pontoMostrarMensagem);
    mensagens.semprePadrao(mrCancelar);
    TfrmAutoriza janela(*db);
    EXPECT_EQ(janela.windowTitle(), QStringLiteral("Tarqo - Autenticação"));
    EXPECT_EQ(janela.GradientGauge1->Text(), QStringLiteral("Autorizar venda sem limite"));

    janela.edSenha->setText(QStringLiteral("xyz"));
    janela.btAutorizarClick();
    ASSERT_EQ(mensagens.chamadas().size(), 1u);
    EXPECT_EQ(std::get<0>(mensagens.ultima()), QStringLiteral("Não autorizado"));
    EXPECT_EQ(std::get<3>(mensagens.ultima()), TipoMensagem::Informacao);
    EXPECT_EQ(janela.result(), 0); // still open

    // The approver is kept for the caller; the logged-in user stays the one stamped everywhere.
    CodUsuario = QStringLiteral("00000001");
    janela.edSenha->setText(QStringLiteral("abc"));
    janela.btAutorizarClick();
    EXPECT_EQ(janela.result(), 1);
    EXPECT_EQ(janela.aprovador(), QStringLiteral("00000002"));
    EXPECT_EQ(CodUsuario, QStringLiteral("00000001"));
    CodUsuario.clear();
    EXPECT_EQ(mensagens.chamadas().size(), 1u);

    janela.show();
    EXPECT_TRUE(janela.edSenha->text().isEmpty()); // emptied on show
    janela.reject();
    EXPECT_EQ(janela.result(), 2);
}

TEST_F(Autoriza, PontoDeEntradaRespondidoPorRoteiro)
{
    RoteiroModal roteiro(pontoPedirAutorizacao);
    roteiro.responder(Autorizacao{1, QStringLiteral("00000002")});
    const Autorizacao a = PedirAutorizacao(QStringLiteral("Autorizar desconto"));
    EXPECT_TRUE(a.aprovada());
    EXPECT_EQ(std::get<0>(roteiro.ultima()), QStringLiteral("Autorizar desconto"));
}
