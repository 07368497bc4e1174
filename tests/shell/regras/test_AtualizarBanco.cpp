// The upgrade of an installed database to the program's version.

#include "AtualizarBancoTeste.h"

// Steps beyond the program's own: each applied and recorded in order (a comment alone is a step),
// the routines dropped and created again, a backup beside the database that restores the version
// it had; a second run applies nothing.
TEST_F(AtualizarBanco, PassosAplicadosEmOrdemComCopiaDeSeguranca)
{
    const QString passoTabela = QStringLiteral("ALTER TABLE TBCLIENTES ADD TESTE_ATUALIZACAO INTEGER;\n"
                                               "CREATE INDEX IX_TESTE_ATUALIZACAO ON TBCLIENTES (TESTE_ATUALIZACAO);\n"
                                               "UPDATE OR INSERT INTO TBCODIGOS2 (TABELA, COD) VALUES ('TESTE', 0) MATCHING (TABELA);");
    const PlanoBanco plano = planoCom({passoTabela, QStringLiteral("-- Só rotinas mudaram.\n")});
    Conversa conversa;
    ResultadoAtualizacao r;
    {
        fb::Conexao velho(antigoPrincipal);
        r = atualizarBanco(velho, plano, conversa.conversa());
        EXPECT_EQ(versaoGravada(velho), plano.versao());
        QStringList esperadas;
        for (int v = 1; v <= plano.versao(); ++v)
            esperadas << QStringLiteral("%1=%1.0").arg(v);
        EXPECT_EQ(versoes(velho), esperadas);
    }
    EXPECT_EQ(r.de, 1);
    EXPECT_EQ(r.para, plano.versao());
    EXPECT_EQ(r.copia, pasta.filePath(QStringLiteral("BDANTIGO-v1-20260315-143000.fbk")));
    ASSERT_EQ(conversa.avisos.size(), 1);
    EXPECT_TRUE(conversa.avisos[0].contains(QStringLiteral("é de uma versão anterior do programa")));
    EXPECT_TRUE(conversa.avisos[0].contains(QStringLiteral("da versão 1 para a versão %1").arg(plano.versao())));
    EXPECT_TRUE(conversa.avisos[0].contains(r.copia));
    EXPECT_TRUE(conversa.linhas.contains(QStringLiteral("Passo %1: %1_teste.sql").arg(plano.versao(), 4, 10, QLatin1Char('0'))));

    // The database made now, with what the test steps add, has the same metadata.
    rodar(*db, passoTabela);
    db.reset();
    EXPECT_EQ(metadados(antigoPrincipal), metadados(caminhoPrincipal));

    // The backup is the database as it was.
    const QString restaurado = pasta.filePath(QStringLiteral("RESTAURADO.FDB"));
    QString saida;
    ASSERT_TRUE(rodarPrograma(QStringLiteral("gbak"), {QStringLiteral("-c"), QStringLiteral("-user"), QStringLiteral("SYSDBA"),
                                                       QStringLiteral("-password"), fb::Credenciais{}.senha, r.copia, restaurado},
                              &saida))
        << saida.toStdString();
    {
        fb::Conexao c(restaurado);
        EXPECT_EQ(versaoGravada(c), 1);
        EXPECT_FALSE(temColuna(c, QStringLiteral("TBCLIENTES"), QStringLiteral("TESTE_ATUALIZACAO")));
    }

    // Again: nothing to do, nothing said, no backup.
    Ambiente::definirAgora(Momento.addSecs(60));
    Conversa segunda;
    fb::Conexao velho(antigoPrincipal);
    const ResultadoAtualizacao outra = atualizarBanco(velho, plano, segunda.conversa());
    EXPECT_TRUE(outra.copia.isEmpty());
    EXPECT_EQ(outra.de, plano.versao());
    EXPECT_TRUE(segunda.avisos.isEmpty());
    EXPECT_TRUE(segunda.linhas.isEmpty());
    EXPECT_EQ(copias().size(), 1);
}

// A step that fails is not recorded and leaves nothing of itself; the steps before it stay; the
// message has the server's reason and the backup. The mended step then finishes the upgrade.
TEST_F(AtualizarBanco, PassoQueFalhaDeixaAVersaoOndeEstava)
{
    const QString primeiro = QStringLiteral("ALTER TABLE TBCLIENTES ADD TESTE_A INTEGER;");
    const PlanoBanco plano = planoCom({primeiro, QStringLiteral("ALTER TABLE TBCLIENTES ADD TESTE_B INTEGER;\n"
                                                                "ALTER TABLE TABELA_QUE_NAO_EXISTE ADD X INTEGER;")});
    const int antes = plano.versao() - 2;
    fb::Conexao velho(antigoPrincipal);
    Conversa conversa;
    try {
        atualizarBanco(velho, plano, conversa.conversa());
        FAIL() << "o passo que falha passou";
    } catch (const fb::Erro &e) {
        const QString texto = e.mensagem();
        EXPECT_TRUE(texto.contains(QStringLiteral("parou na versão %1").arg(antes + 1))) << texto.toStdString();
        EXPECT_TRUE(texto.contains(plano.passos.last().nome)) << texto.toStdString();
        EXPECT_TRUE(texto.contains(QStringLiteral("TABELA_QUE_NAO_EXISTE"))) << texto.toStdString();
        EXPECT_TRUE(texto.contains(pasta.filePath(QStringLiteral("BDANTIGO-v1-20260315-143000.fbk"))))
            << texto.toStdString();
    }
    EXPECT_EQ(versaoGravada(velho), antes + 1);
    EXPECT_TRUE(temColuna(velho, QStringLiteral("TBCLIENTES"), QStringLiteral("TESTE_A")));
    EXPECT_FALSE(temColuna(velho, QStringLiteral("TBCLIENTES"), QStringLiteral("TESTE_B")));
    EXPECT_EQ(copias().size(), 1);

    // Mended, the next start takes it from there.
    const QString mendado = QStringLiteral("ALTER TABLE TBCLIENTES ADD TESTE_B INTEGER;");
    const PlanoBanco corrigido = planoCom({primeiro, mendado});
    Ambiente::definirAgora(Momento.addSecs(1));
    const ResultadoAtualizacao r = atualizarBanco(velho, corrigido, conversa.conversa());
    EXPECT_EQ(r.de, antes + 1);
    EXPECT_EQ(versaoGravada(velho), corrigido.versao());
    EXPECT_EQ(copias().size(), 2);
    velho.desconectar();
    rodar(*db, primeiro + mendado);
    db.reset();
    EXPECT_EQ(metadados(antigoPrincipal), metadados(caminhoPrincipal));
}

// A database that is not the program's is told apart and left untouched.
TEST_F(AtualizarBanco, BancoQueNaoEDoProgramaNaoEAlterado)
{
    for (const QString &banco : {QStringLiteral("main"), QStringLiteral("aux")}) {
        SCOPED_TRACE(banco.toStdString());
        const QString caminho = pasta.filePath(QStringLiteral("OUTRO-%1.FDB").arg(banco));
        fb::Conexao outro;
        outro.criarBanco(caminho);
        rodar(outro, QStringLiteral("CREATE TABLE TBRECIBOS (ID INTEGER);"));
        Conversa conversa;
        try {
            atualizarBanco(outro, planoDoBanco(banco), conversa.conversa());
            FAIL() << "um banco alheio foi aceito";
        } catch (const ErroVersaoBanco &e) {
            EXPECT_TRUE(e.mensagem().contains(QStringLiteral("não é um banco de dados"))) << e.mensagem().toStdString();
            EXPECT_TRUE(e.mensagem().contains(QStringLiteral("CONTROLE_VERSAO_PC")));
        }
        EXPECT_FALSE(temColuna(outro, QStringLiteral("CONTROLE_VERSAO_PC"), QStringLiteral("ID")));
        EXPECT_TRUE(conversa.avisos.isEmpty());
        outro.apagarBanco();
    }
    EXPECT_TRUE(copias().isEmpty());
}
