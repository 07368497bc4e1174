// The upgrade at the program's start, through the data module.

#include "regras/AtualizarBancoTeste.h"

#include "shell/untDados.h"
#include "shell/untRotinas.h"

// The strong test: a shop's database of version 1, with its rows, started on by this program,
// comes to the metadata the creation command gives now and keeps every row it had.
TEST_F(AtualizarBanco, VersaoUmChegaAoBancoNovoEGuardaTodasAsLinhas)
{
    QMap<QString, QStringList> antesPrincipal, antesAuxiliar, colunasPrincipal, colunasAuxiliar;
    bool auxTinhaVersao = true;
    {
        fb::Conexao velho(antigoPrincipal);
        rodar(velho, QStringLiteral(
                         "INSERT INTO TBCLIENTES (COD, NOME, CPF) VALUES ('00000042', 'MARIA DAS DORES', '52998224725');\n"
                         "INSERT INTO TBCONTASPAGAR (COD, HISTORICO, VALOR, VENCIMENTO) VALUES ('00000002', 'LUZ', 310.45, '2026-03-20');\n"
                         "INSERT INTO TBCONTASPAGAR (COD, HISTORICO, VALOR, VENCIMENTO) VALUES ('00000001', 'ALUGUEL', 1500.00, '2026-03-10');\n"
                         "UPDATE TBOPCOESGERAIS SET JUROSDIARIO = 0.25;"));
        colunasPrincipal = colunasDasTabelas(velho);
        antesPrincipal = linhasDasTabelas(velho, colunasPrincipal);
        fb::Conexao aux(antigoAuxiliar);
        auxTinhaVersao = temColuna(aux, QStringLiteral("CONTROLE_VERSAO_PC"), QStringLiteral("ID"));
        rodar(aux, QStringLiteral("INSERT INTO TBRECIBOS (ID, RECIBO, CLIENTE, DATA, VALOR) "
                                  "VALUES (1, 'REC0001', '00000042', '2026-03-01', 120.50);"));
        colunasAuxiliar = colunasDasTabelas(aux);
        antesAuxiliar = linhasDasTabelas(aux, colunasAuxiliar);
    }

    // The start, before the login.
    QFile config(pasta.filePath(QStringLiteral("Config.dat")));
    ASSERT_TRUE(config.open(QIODevice::WriteOnly));
    config.write(QStringLiteral("%1;001;%2;N\r\n").arg(antigoPrincipal, antigoAuxiliar).toUtf8());
    config.close();
    RoteiroModal mensagens(pontoMostrarMensagem);
    mensagens.semprePadrao(mrCancelar);
    {
        TdmDados dm;
        EXPECT_EQ(versaoGravada(dm.BDCorvantel), planoDoBanco(QStringLiteral("main")).versao());
        EXPECT_EQ(versoes(dm.BDCorvantel), versoes(*db));
        auto novoAux = novaConexaoAux();
        EXPECT_EQ(versoes(dm.BDax), versoes(*novoAux));
    }
    // One message per database that had steps to take, naming its backup, which is there. The first
    // installations' auxiliary database has no version table: it gets one, after its backup, too.
    int atualizados = planoDoBanco(QStringLiteral("main")).versao() > 1;
    atualizados += planoDoBanco(QStringLiteral("aux")).versao() > 1 || !auxTinhaVersao;
    ASSERT_EQ(mensagens.chamadas().size(), static_cast<size_t>(atualizados));
    for (const auto &chamada : mensagens.chamadas())
        EXPECT_TRUE(std::get<1>(chamada).contains(QStringLiteral("-v1-20260315-143000.fbk"))) << std::get<1>(chamada).toStdString();
    EXPECT_EQ(copias().size(), atualizados);

    db.reset();
    EXPECT_EQ(metadados(antigoPrincipal), metadados(caminhoPrincipal));
    EXPECT_EQ(metadados(antigoAuxiliar), metadados(caminhoAuxiliar));

    // Every row it had is kept, in the columns it had (the version rows grow by the steps taken).
    for (const auto &[caminho, antes, colunas] : {std::tuple{antigoPrincipal, antesPrincipal, colunasPrincipal},
                                                  {antigoAuxiliar, antesAuxiliar, colunasAuxiliar}}) {
        fb::Conexao c(caminho);
        const QMap<QString, QStringList> depois = linhasDasTabelas(c, colunas);
        for (auto it = antes.begin(); it != antes.end(); ++it) {
            const QStringList &agora = depois.value(it.key());
            EXPECT_GE(agora.size(), it.value().size()) << it.key().toStdString();
            for (const QString &linha : it.value())
                EXPECT_TRUE(agora.contains(linha)) << caminho.toStdString() << ": " << linha.toStdString();
        }
    }

    // A second start applies nothing and asks nothing.
    {
        TdmDados dm;
    }
    EXPECT_EQ(mensagens.chamadas().size(), static_cast<size_t>(atualizados));
    EXPECT_EQ(copias().size(), atualizados);
}

// A database newer than the program is not used: the start stops with the reason, nothing is
// changed and no backup is made.
TEST_F(AtualizarBanco, BancoMaisNovoRecusado)
{
    for (const QString &banco : {QStringLiteral("main"), QStringLiteral("aux")}) {
        SCOPED_TRACE(banco.toStdString());
        const bool aux = banco == QLatin1String("aux");
        auto c = aux ? novaConexaoAux() : novaConexao();
        rodar(*c, QStringLiteral("INSERT INTO CONTROLE_VERSAO_PC (ID, VERSAO, DATA) VALUES (%1, '%1.0', CURRENT_TIMESTAMP);")
                      .arg(planoDoBanco(banco).versao() + 1));
        c.reset();
        escreverConfig();
        RoteiroModal mensagens(pontoMostrarMensagem);
        try {
            db.reset();
            TdmDados dm;
            FAIL() << "o banco mais novo foi aberto";
        } catch (const ErroVersaoBanco &e) {
            EXPECT_TRUE(e.mensagem().startsWith(TextoBancoMaisNovo)) << e.mensagem().toStdString();
            EXPECT_TRUE(e.mensagem().contains(aux ? caminhoAuxiliar : caminhoPrincipal));
        }
        EXPECT_TRUE(mensagens.chamadas().empty());
        EXPECT_TRUE(copias().isEmpty());
        c = aux ? novaConexaoAux() : novaConexao();
        rodar(*c, QStringLiteral("DELETE FROM CONTROLE_VERSAO_PC WHERE ID = %1;").arg(planoDoBanco(banco).versao() + 1));
    }
}

// Other workstations attached: the start names them and waits; "Não" ends with nothing changed,
// "Sim" after they closed goes on. An upgrade cut short while creating the routines again (its
// steps recorded, some routines gone) is finished then.
TEST_F(AtualizarBanco, OutrasEstacoesFecham_RotinasInterrompidasSaoTerminadas)
{
    // The state a kill leaves between the steps and the end of the routines.
    rodar(*db, QStringLiteral("UPDATE CONTROLE_VERSAO_PC SET VERSAO = NULL WHERE ID = (SELECT MAX(ID) FROM CONTROLE_VERSAO_PC);\n"
                              "DROP TRIGGER TG_TBCLIENTES_FONEMA;\n"
                              "DROP PROCEDURE PC_SENHA_DIA;"));
    db.reset();
    // The model's metadata read from a copy: the shared model is never attached while other test
    // programs copy it.
    const QString copiaModelo = pasta.filePath(QStringLiteral("MODELO.FDB"));
    ASSERT_TRUE(QFile::copy(BancoTeste::modeloPrincipal(), copiaModelo));
    QFile::setPermissions(copiaModelo, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const std::string modelo = metadados(copiaModelo);
    ASSERT_NE(metadados(caminhoPrincipal), modelo);

    db = novaConexao();
    auto outra = novaConexao();
    RoteiroModal mensagens(pontoMostrarMensagem);
    mensagens.responder(mrNao);
    EXPECT_THROW(atualizarNaPartida(*db, QStringLiteral("main")), ErroVersaoBanco);
    ASSERT_EQ(mensagens.chamadas().size(), 1u);
    EXPECT_EQ(std::get<0>(mensagens.ultima()),
              QStringLiteral("O banco de dados principal precisa ser atualizado, mas está aberto em outras estações."));
    EXPECT_EQ(std::get<1>(mensagens.ultima()), QStringLiteral("Feche o Corvantel em: este computador. Tentar de novo?"));
    EXPECT_EQ(std::get<3>(mensagens.ultima()), TipoMensagem::Pergunta);
    EXPECT_TRUE(copias().isEmpty());

    mensagens.responderCom([&](const auto &) {
        outra.reset();
        return mrSim;
    });
    mensagens.responder(mrCancelar); // what will be done
    const ResultadoAtualizacao r = atualizarNaPartida(*db, QStringLiteral("main"));
    ASSERT_EQ(mensagens.chamadas().size(), 3u);
    EXPECT_TRUE(std::get<0>(mensagens.ultima()).contains(QStringLiteral("não terminou")));
    EXPECT_TRUE(std::get<1>(mensagens.ultima()).contains(QStringLiteral("\nAs rotinas da versão ")));
    EXPECT_TRUE(std::get<1>(mensagens.ultima()).contains(r.copia));
    EXPECT_EQ(copias().size(), 1);
    EXPECT_FALSE(versoes(*db).join(u' ').contains(QStringLiteral("<nulo>")));
    db.reset();
    EXPECT_EQ(metadados(caminhoPrincipal), modelo);
}
