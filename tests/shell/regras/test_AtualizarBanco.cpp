// The upgrade of an installed database to the program's version.

#include "AtualizarBancoTeste.h"

#include "platform/CopiaSeguranca.h"
#include "shell/regras/CriarBanco.h"
#include "support/ServidorTeste.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <csignal>
#include <pwd.h>
#include <sys/stat.h>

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

namespace {

// Runs one test of this program in a new process (as another program on the machine would be),
// with CORVANTEL_FILHO_BANCO = `banco`; its exit code, or -1 when it was killed.
int rodarFilho(const QString &teste, const QString &banco)
{
    QProcess p;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("CORVANTEL_FILHO_BANCO"), banco);
    p.setProcessEnvironment(ambiente);
    p.start(QCoreApplication::applicationFilePath(),
            {QStringLiteral("--gtest_filter=") + teste, QStringLiteral("--gtest_also_run_disabled_tests")});
    if (!p.waitForFinished(180000))
        return -2;
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

// Procedures, triggers and views of a database, by kind and name.
QStringList rotinasDoBanco(fb::Conexao &c)
{
    fb::Transacao t(c, fb::OpcoesTransacao::leitura());
    fb::Comando q(t, QStringLiteral(
                         "SELECT 'P ' || TRIM(RDB$PROCEDURE_NAME) FROM RDB$PROCEDURES WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 "
                         "UNION ALL SELECT 'T ' || TRIM(RDB$TRIGGER_NAME) FROM RDB$TRIGGERS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 "
                         "UNION ALL SELECT 'V ' || TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS WHERE RDB$VIEW_BLR IS NOT NULL "
                         "AND COALESCE(RDB$SYSTEM_FLAG, 0) = 0 ORDER BY 1"));
    q.executar();
    QStringList nomes;
    while (q.proximo())
        nomes << q.campo(0).texto();
    return nomes;
}

// The routines a database keeps when the routines stage does not finish: all it had, less those a
// step drops for a column it changes (they come back with the routines; the database stays held
// until then when the upgrade is killed).
QStringList rotinasForaDosPassos(const QStringList &antes, const PlanoBanco &plano)
{
    static const QRegularExpression descarte(QStringLiteral("DROP\\s+(TRIGGER|PROCEDURE|VIEW)\\s+([A-Z0-9_$]+)"),
                                             QRegularExpression::CaseInsensitiveOption);
    QStringList rotinas = antes;
    for (const PassoBanco &passo : plano.passos)
        for (auto it = descarte.globalMatch(passo.sql); it.hasNext();) {
            const auto m = it.next();
            rotinas.removeAll(m.captured(1).left(1).toUpper() + u' ' + m.captured(2).toUpper());
        }
    return rotinas;
}

int modoDesligamento(fb::Conexao &c)
{
    fb::Transacao t(c, fb::OpcoesTransacao::leitura());
    fb::Comando q(t, QStringLiteral("SELECT MON$SHUTDOWN_MODE FROM MON$DATABASE"));
    return q.executarUmaLinha() ? static_cast<int>(q.campo(0).inteiro()) : -1;
}

mode_t modoArquivo(const QString &caminho)
{
    struct stat s {};
    return ::stat(QFile::encodeName(caminho).constData(), &s) == 0 ? (s.st_mode & 07777) : 0;
}

// Tries to open a second attachment while the upgrade runs, at each step and routine stage:
// every try is refused. Returns the stages seen.
struct Intrusa {
    explicit Intrusa(const QString &c) : caminho(c) {}
    QString caminho;
    QStringList vistas;
    int recusadas = 0;
    std::function<void(const QString &)> aoProgresso()
    {
        return [this](const QString &linha) {
            if (!linha.startsWith(QStringLiteral("Passo")) && !linha.startsWith(QStringLiteral("Rotinas"))
                && !linha.startsWith(QStringLiteral("Retirando")))
                return;
            vistas << linha;
            try {
                fb::Conexao estacao(caminho);
            } catch (const fb::ErroConexao &e) {
                ++recusadas;
                EXPECT_TRUE(e.mensagem().contains(QStringLiteral("atualização"))) << e.mensagem().toStdString();
            }
        };
    }
};

} // namespace

void AtualizarBanco::atualizarComUmaIntrusa(const QString &banco, unsigned modoDaCopia)
{
    const PlanoBanco plano = planoCom({QStringLiteral("ALTER TABLE TBCLIENTES ADD TESTE_A INTEGER;")});
    Intrusa intrusa(banco);
    Conversa conversa;
    ConversaAtualizacao c = conversa.conversa();
    c.progresso = intrusa.aoProgresso();
    fb::Conexao velho(banco);
    const ResultadoAtualizacao r = atualizarBanco(velho, plano, c);
    EXPECT_GE(intrusa.vistas.size(), 3);
    EXPECT_EQ(intrusa.recusadas, intrusa.vistas.size()) << intrusa.vistas.join(u'\n').toStdString();
    EXPECT_EQ(modoDesligamento(velho), 0);
    EXPECT_EQ(versaoGravada(velho), plano.versao());
    fb::Conexao depois(banco); // open to all again
    EXPECT_EQ(modoArquivo(r.copia), modoDaCopia);
}

// While the upgrade runs, the database is held for it alone: a till connecting at any stage is
// refused with a Portuguese reason. At the end it is open to all again, and the backup has the
// database's permissions, never more.
TEST_F(AtualizarBanco, NenhumaEstacaoEntraDuranteAAtualizacao)
{
    ASSERT_EQ(::chmod(QFile::encodeName(antigoPrincipal).constData(), 0640), 0);
    atualizarComUmaIntrusa(antigoPrincipal, 0640);
}

// The same through a Firebird server, whose user writes the backup.
TEST_F(AtualizarBanco, NoServidorNenhumaEstacaoEntraECopiaFicaPrivada)
{
    EXIGIR_SERVIDOR_TESTE(host);
    QTemporaryDir dir(QDir::temp().filePath(QStringLiteral("corvantel-srv-XXXXXX")));
    ::chmod(QFile::encodeName(dir.path()).constData(), 0777);
    const QString arquivo = dir.filePath(QStringLiteral("BDCORVANTEL.FDB"));
    ASSERT_TRUE(QFile::copy(antigoPrincipal, arquivo));
    // The server's own files: its user and group, 0660. Without the right to give the file away
    // (not root), it stays ours and open to the server's user.
    mode_t modo = 0666;
    if (const passwd *fb = ::getpwnam("firebird"); fb && ::chown(QFile::encodeName(arquivo).constData(), fb->pw_uid, fb->pw_gid) == 0)
        modo = 0660;
    ASSERT_EQ(::chmod(QFile::encodeName(arquivo).constData(), modo), 0);
    const QString remoto = QString::fromLocal8Bit(host) + u':' + arquivo;

    atualizarComUmaIntrusa(remoto, modo);
}

// The routines are dropped and made again in one transaction: a failure among them, or a kill of
// the program there, leaves every old procedure, trigger and view in place. The next start ends
// the upgrade and opens the database to all.
TEST_F(AtualizarBanco, RotinasInterrompidasDeixamAsAntigas)
{
    QStringList antes;
    {
        fb::Conexao velho(antigoPrincipal);
        antes = rotinasDoBanco(velho);
    }
    ASSERT_FALSE(antes.isEmpty());
    const PlanoBanco plano = planoCom({QStringLiteral("-- Só rotinas mudaram.\n")});

    // A routine the server refuses, after the program's own.
    const QString ruim = pasta.filePath(QStringLiteral("9_ruim.sql"));
    {
        QFile f(ruim);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("SET TERM ^ ;\nCREATE OR ALTER PROCEDURE PC_TESTE_BOA AS BEGIN END^\n"
                "CREATE OR ALTER PROCEDURE PC_TESTE_RUIM AS BEGIN X = 1; END^\nSET TERM ; ^\n");
    }
    PlanoBanco comRuim = plano;
    comRuim.rotinas << ruim;
    {
        fb::Conexao velho(antigoPrincipal);
        Conversa conversa;
        EXPECT_THROW(atualizarBanco(velho, comRuim, conversa.conversa()), fb::Erro);
        EXPECT_EQ(rotinasDoBanco(velho), rotinasForaDosPassos(antes, plano));
        EXPECT_EQ(modoDesligamento(velho), 0); // open again after the failure
        EXPECT_TRUE(versoes(velho).join(u' ').contains(QStringLiteral("<nulo>"))); // the routines still to do
    }

    // A kill in the middle of the routines: the program dies with the transaction open.
    const int fim = rodarFilho(QStringLiteral("AtualizarBanco.DISABLED_MorreNasRotinas"), antigoPrincipal);
    EXPECT_EQ(fim, -1); // killed
    {
        fb::Conexao velho(antigoPrincipal); // the one attachment allowed while it is held
        EXPECT_EQ(rotinasDoBanco(velho), rotinasForaDosPassos(antes, plano));
        EXPECT_EQ(modoDesligamento(velho), 2);
        Conversa conversa;
        Ambiente::definirAgora(Momento.addSecs(5));
        atualizarBanco(velho, plano, conversa.conversa());
        EXPECT_EQ(modoDesligamento(velho), 0);
        EXPECT_FALSE(versoes(velho).join(u' ').contains(QStringLiteral("<nulo>")));
    }
    fb::Conexao outra(antigoPrincipal);
    outra.desconectar();
    db.reset();
    EXPECT_EQ(metadados(antigoPrincipal), metadados(caminhoPrincipal));
}

// The program of the test above: upgrades the database it is given and is killed at its third
// routine script.
TEST_F(AtualizarBanco, DISABLED_MorreNasRotinas)
{
    const QString banco = qEnvironmentVariable("CORVANTEL_FILHO_BANCO");
    if (banco.isEmpty())
        GTEST_SKIP();
    fb::Conexao velho(banco);
    ConversaAtualizacao c;
    int scripts = 0;
    c.progresso = [&](const QString &linha) {
        if (linha.startsWith(QStringLiteral("Rotinas")) && ++scripts == 3)
            ::raise(SIGKILL);
    };
    atualizarBanco(velho, planoCom({QStringLiteral("-- Só rotinas mudaram.\n")}), c);
}

// The first installations' auxiliary database has no version table: it is made after the backup
// (which restores without it), and the technician is told so. A table left empty, or broken, by a
// start cut short is made again.
TEST_F(AtualizarBanco, AuxiliarSemTabelaDeVersaoSoMudaDepoisDaCopia)
{
    const PlanoBanco plano = planoDoBanco(QStringLiteral("aux"));
    for (const bool tabelaVazia : {false, true}) {
        SCOPED_TRACE(tabelaVazia ? "tabela vazia" : "sem tabela");
        {
            fb::Conexao aux(antigoAuxiliar);
            rodar(aux, temColuna(aux, QStringLiteral("CONTROLE_VERSAO_PC"), QStringLiteral("ID"))
                           ? QStringLiteral("DROP TABLE CONTROLE_VERSAO_PC;")
                           : QStringLiteral("-- nada"));
            if (tabelaVazia)
                rodar(aux, lerScript(QStringLiteral(":/db/aux/1-tabelas/0_versao.sql")));
        }
        for (const QString &c : copias())
            QFile::remove(pasta.filePath(c));

        fb::Conexao aux(antigoAuxiliar);
        Conversa conversa;
        const ResultadoAtualizacao r = atualizarBanco(aux, plano, conversa.conversa());
        EXPECT_FALSE(r.copia.isEmpty());
        ASSERT_EQ(conversa.avisos.size(), 1);
        EXPECT_TRUE(conversa.avisos[0].contains(QStringLiteral("passará a registrar a sua versão"))) << conversa.avisos[0].toStdString();
        const auto copia = conversa.linhas.indexOf(QStringLiteral("Gravando a cópia de segurança em %1").arg(r.copia));
        const auto tabela = conversa.linhas.indexOf(QStringLiteral("Criando a tabela de versões"));
        EXPECT_GE(copia, 0);
        EXPECT_GT(tabela, copia);
        EXPECT_EQ(versoes(aux), QStringList{QStringLiteral("1=1.0")});
        aux.desconectar();

        const QString restaurado = pasta.filePath(QStringLiteral("RESTAURADO-%1.FDB").arg(tabelaVazia));
        QString saida;
        ASSERT_TRUE(rodarPrograma(QStringLiteral("gbak"), {QStringLiteral("-c"), QStringLiteral("-user"), QStringLiteral("SYSDBA"),
                                                           QStringLiteral("-password"), fb::Credenciais{}.senha, r.copia, restaurado},
                                  &saida))
            << saida.toStdString();
        fb::Conexao c(restaurado);
        EXPECT_EQ(temColuna(c, QStringLiteral("CONTROLE_VERSAO_PC"), QStringLiteral("ID")), tabelaVazia);
    }
}
