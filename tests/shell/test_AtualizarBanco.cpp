// The upgrade of an installed database to the program's version.
//
// tests/dados/versao1-main.fbk and versao1-aux.fbk are the databases of version 1, the schema the
// first installations got: made by the creation command of that build (commit 3dfeac3) with
//     corvantel-criarbanco --sem-refdata versao1-main.fdb versao1-aux.fdb
//     gbak -b -user SYSDBA -password plumbroxi versao1-main.fdb versao1-main.fbk   (and aux)
// They stay as they are: every later step must bring them to what the creation command makes now.

#include "support/BancoTeste.h"
#include "support/BancoVersao1.h"

#include "platform/Ambiente.h"
#include "platform/ScriptSql.h"
#include "shell/regras/AtualizarBanco.h"
#include "shell/untDados.h"
#include "shell/untRotinas.h"

#include <QDir>
#include <QFile>

namespace {

const QDateTime Momento(QDate(2026, 3, 15), QTime(14, 30, 0));

int versaoGravada(fb::Conexao &c)
{
    fb::Transacao t(c, fb::OpcoesTransacao::leitura());
    fb::Comando q(t, QStringLiteral("SELECT MAX(ID) FROM CONTROLE_VERSAO_PC"));
    return q.executarUmaLinha() ? static_cast<int>(q.campo(0).inteiro()) : 0;
}

// ID and VERSAO of every row (the dates differ from one database to another).
QStringList versoes(fb::Conexao &c)
{
    fb::Transacao t(c, fb::OpcoesTransacao::leitura());
    fb::Comando q(t, QStringLiteral("SELECT ID, VERSAO, DATA FROM CONTROLE_VERSAO_PC ORDER BY ID"));
    q.executar();
    QStringList linhas;
    while (q.proximo()) {
        EXPECT_FALSE(q.campo(2).nulo()) << "passo " << q.campo(0).inteiro() << " sem data";
        linhas << q.campo(0).texto() + u'=' + (q.campo(1).nulo() ? QStringLiteral("<nulo>") : q.campo(1).texto());
    }
    return linhas;
}

bool temColuna(fb::Conexao &c, const QString &tabela, const QString &coluna)
{
    fb::Transacao t(c, fb::OpcoesTransacao::leitura());
    fb::Comando q(t, QStringLiteral("SELECT 1 FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = :T AND RDB$FIELD_NAME = :C"));
    q.definir(QStringLiteral("T"), tabela).definir(QStringLiteral("C"), coluna);
    return q.executarUmaLinha();
}

void rodar(fb::Conexao &c, const QString &sql) { executarScript(c, sql, QStringLiteral("teste")); }

} // namespace

class AtualizarBanco : public BancoTeste {
protected:
    void SetUp() override
    {
        BancoTeste::SetUp(); // caminhoPrincipal and caminhoAuxiliar: what the creation command makes now
        antigoPrincipal = pasta.filePath(QStringLiteral("BDANTIGO.FDB"));
        antigoAuxiliar = pasta.filePath(QStringLiteral("BDANTIGOAUX.FDB"));
        for (const auto &[modelo, copia] : {std::pair{modeloVersao1(false), antigoPrincipal}, {modeloVersao1(true), antigoAuxiliar}}) {
            ASSERT_TRUE(QFile::copy(modelo, copia));
            QFile::setPermissions(copia, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        }
        Ambiente::definirAgora(Momento);
    }

    // The program's own steps followed by test steps.
    static PlanoBanco planoCom(const QStringList &sqls)
    {
        PlanoBanco plano = planoDoBanco(QStringLiteral("main"));
        for (const QString &sql : sqls) {
            const int n = plano.versao() + 1;
            plano.passos.append({n, QStringLiteral("%1_teste.sql").arg(n, 4, 10, QLatin1Char('0')), sql});
        }
        return plano;
    }

    QStringList copias() const { return QDir(pasta.path()).entryList({QStringLiteral("*.fbk")}, QDir::Files); }

    // What the console gets told; no workstation is waited for.
    struct Conversa {
        QStringList avisos;
        QStringList linhas;
        ConversaAtualizacao conversa()
        {
            ConversaAtualizacao c;
            c.avisar = [this](const QString &titulo, const QString &texto) { avisos << titulo + u'\n' + texto; };
            c.progresso = [this](const QString &linha) { linhas << linha; };
            return c;
        }
    };

    QString antigoPrincipal;
    QString antigoAuxiliar;
};

// The strong test: a shop's database of version 1, with its rows, started on by this program,
// comes to the metadata the creation command gives now and keeps every row it had.
TEST_F(AtualizarBanco, VersaoUmChegaAoBancoNovoEGuardaTodasAsLinhas)
{
    QMap<QString, QStringList> antesPrincipal, antesAuxiliar, colunasPrincipal, colunasAuxiliar;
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
    // One message per database that had steps to take, naming its backup, which is there.
    int atualizados = 0;
    for (const QString &banco : {QStringLiteral("main"), QStringLiteral("aux")})
        atualizados += planoDoBanco(banco).versao() > 1;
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
    const std::string modelo = metadados(BancoTeste::modeloPrincipal());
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
