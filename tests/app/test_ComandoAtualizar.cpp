// The technician's command: corvantel-criarbanco --atualizar, on databases no workstation has open.

#include "support/BancoTeste.h"
#include "support/BancoVersao1.h"
#include "support/ServidorTeste.h"

#include "platform/ScriptSql.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

namespace {

const QString Comando = QStringLiteral(CORVANTEL_CRIARBANCO);

// An upgrade cut short before its routines were back: what this build's command finishes.
void deixarInacabado(fb::Conexao &c)
{
    executarScript(c, QStringLiteral("UPDATE CONTROLE_VERSAO_PC SET VERSAO = NULL WHERE ID = (SELECT MAX(ID) FROM CONTROLE_VERSAO_PC);"),
                   QStringLiteral("teste"));
}

QStringList versoes(fb::Conexao &c)
{
    fb::Transacao t(c, fb::OpcoesTransacao::leitura());
    fb::Comando q(t, QStringLiteral("SELECT ID, COALESCE(VERSAO, '<nulo>') FROM CONTROLE_VERSAO_PC ORDER BY ID"));
    q.executar();
    QStringList linhas;
    while (q.proximo())
        linhas << q.campo(0).texto() + u'=' + q.campo(1).texto();
    return linhas;
}

// A product photo of 8 MB in the auxiliary database: more than a full disk lets its backup hold.
void gravarFotoDe8MB(fb::Conexao &aux)
{
    fb::Transacao t(aux);
    fb::Comando c(t, QStringLiteral("INSERT INTO TBPRODUTOS (ID, PRODUTO, IMG1) VALUES (1, '00000001', :IMG)"));
    c.definir(QStringLiteral("IMG"), QByteArray(8 << 20, 'x'));
    c.executar();
    t.commit();
}

} // namespace

class ComandoAtualizar : public BancoTeste {
protected:
    QStringList copias() const { return QDir(pasta.path()).entryList({QStringLiteral("*.fbk")}, QDir::Files); }
    // The command run on a full disk: files of its process cannot pass 3 MB, so the databases
    // are read but a backup cannot grow.
    bool atualizarComDiscoCheio(QString *saida) const
    {
        return rodarPrograma(QStringLiteral("bash"),
                             {QStringLiteral("-c"), QStringLiteral("trap '' XFSZ; ulimit -f 6144; exec \"$@\""),
                              QStringLiteral("bash"), Comando, QStringLiteral("--atualizar"), caminhoPrincipal, caminhoAuxiliar},
                             saida);
    }
};

TEST_F(ComandoAtualizar, AtualizaComCopiaEDizOQueFez)
{
    deixarInacabado(*db);
    const QStringList esperadas = [this] {
        QStringList v = versoes(*db);
        v.last().replace(QStringLiteral("<nulo>"), v.last().section(u'=', 0, 0) + QStringLiteral(".0"));
        return v;
    }();
    db.reset();
    QString saida;
    ASSERT_TRUE(rodarPrograma(Comando, {QStringLiteral("--atualizar"), caminhoPrincipal, caminhoAuxiliar}, &saida))
        << saida.toStdString();
    ASSERT_EQ(copias().size(), 1) << saida.toStdString();
    const QString copia = pasta.filePath(copias().first());
    EXPECT_TRUE(copia.startsWith(pasta.filePath(QStringLiteral("BDCORVANTEL-v"))));
    EXPECT_TRUE(saida.contains(QStringLiteral("A última atualização do banco de dados principal não terminou.")))
        << saida.toStdString();
    EXPECT_TRUE(saida.contains(QStringLiteral("Banco: %1").arg(caminhoPrincipal))) << saida.toStdString();
    EXPECT_TRUE(saida.contains(QStringLiteral("uma cópia de segurança do banco será gravada em %1").arg(copia)));
    EXPECT_TRUE(saida.contains(QStringLiteral("Cópia de segurança: %1").arg(copia)));
    EXPECT_TRUE(saida.contains(QStringLiteral("O banco de dados %1 já está na versão").arg(caminhoAuxiliar)));
    db = novaConexao();
    EXPECT_EQ(versoes(*db), esperadas);
    db.reset();

    // Again: nothing to do.
    ASSERT_TRUE(rodarPrograma(Comando, {QStringLiteral("--atualizar"), caminhoPrincipal}, &saida)) << saida.toStdString();
    EXPECT_TRUE(saida.contains(QStringLiteral("O banco de dados %1 já está na versão").arg(caminhoPrincipal))) << saida.toStdString();
    EXPECT_EQ(copias().size(), 1);
}

// The disk fills while the backup is written: the command says so, the database is not touched
// and no cut copy stays beside it.
TEST_F(ComandoAtualizar, DiscoCheioNaCopiaNadaMuda)
{
    auto aux = novaConexaoAux();
    gravarFotoDe8MB(*aux);
    deixarInacabado(*aux);
    const QStringList antes = versoes(*aux);
    aux.reset();
    db.reset();
    QString saida;
    EXPECT_FALSE(atualizarComDiscoCheio(&saida));
    EXPECT_TRUE(saida.contains(QStringLiteral("Não foi possível gravar a cópia de segurança do banco de dados auxiliar (%1)")
                                   .arg(caminhoAuxiliar)))
        << saida.toStdString();
    EXPECT_TRUE(saida.contains(QStringLiteral("nada foi alterado")));
    EXPECT_TRUE(copias().isEmpty());
    aux = novaConexaoAux();
    EXPECT_EQ(versoes(*aux), antes);
}

// The first installations' auxiliary database (no version table) on a full disk: the backup
// fails before anything is made, so no broken table stays for the next run, which ends it with
// room again and says what it did.
TEST_F(ComandoAtualizar, AuxiliarSemVersaoComDiscoCheioNadaCria)
{
    auto aux = novaConexaoAux();
    gravarFotoDe8MB(*aux);
    executarScript(*aux, QStringLiteral("DROP TABLE CONTROLE_VERSAO_PC;"), QStringLiteral("teste"));
    aux.reset();
    db.reset();
    QString saida;
    EXPECT_FALSE(atualizarComDiscoCheio(&saida));
    EXPECT_TRUE(saida.contains(QStringLiteral("nada foi alterado"))) << saida.toStdString();
    EXPECT_TRUE(copias().isEmpty());
    {
        fb::Conexao c(caminhoAuxiliar);
        fb::Transacao t(c, fb::OpcoesTransacao::leitura());
        fb::Comando q(t, QStringLiteral("SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'CONTROLE_VERSAO_PC'"));
        EXPECT_FALSE(q.executarUmaLinha());
    }

    ASSERT_TRUE(rodarPrograma(Comando, {QStringLiteral("--atualizar"), caminhoPrincipal, caminhoAuxiliar}, &saida))
        << saida.toStdString();
    EXPECT_TRUE(saida.contains(QStringLiteral("passará a registrar a sua versão"))) << saida.toStdString();
    EXPECT_FALSE(saida.contains(QStringLiteral("O banco de dados %1 já está na versão").arg(caminhoAuxiliar))) << saida.toStdString();
    EXPECT_EQ(copias().size(), 1);
    aux = novaConexaoAux();
    EXPECT_EQ(versoes(*aux), QStringList{QStringLiteral("1=1.0")});
}

// The SYSDBA password of a server comes from the environment or standard input, never only from
// the command line that ps shows; a wrong one is refused by the server.
TEST_F(ComandoAtualizar, SenhaDoAmbienteOuDaEntrada)
{
    EXIGIR_SERVIDOR_TESTE(host);
    db.reset();
    QTemporaryDir dir(QDir::temp().filePath(QStringLiteral("corvantel-srv-XXXXXX")));
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                          | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther);
    const QString arquivo = dir.filePath(QStringLiteral("BDCORVANTEL.FDB"));
    ASSERT_TRUE(QFile::copy(caminhoPrincipal, arquivo));
    QFile::setPermissions(arquivo, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther
                                       | QFileDevice::WriteOther);
    const QString remoto = QString::fromLocal8Bit(host) + u':' + arquivo;
    struct Caso {
        const char *nome;
        QStringList argumentos;
        QString ambiente;
        QByteArray entrada;
        bool aceito;
    };
    const QString certa = fb::Credenciais{}.senha;
    const Caso casos[] = {
        {"ambiente", {}, certa, {}, true},
        {"entrada padrão", {QStringLiteral("--senha"), QStringLiteral("-")}, QStringLiteral("errada"), certa.toUtf8() + '\n', true},
        {"ambiente errado", {}, QStringLiteral("errada"), {}, false},
    };
    for (const Caso &c : casos) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("CORVANTEL_SENHA_SYSDBA"), c.ambiente);
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(Comando, c.argumentos + QStringList{QStringLiteral("--atualizar"), remoto});
        ASSERT_TRUE(p.waitForStarted());
        p.write(c.entrada);
        p.closeWriteChannel();
        ASSERT_TRUE(p.waitForFinished(120000));
        const QString saida = QString::fromUtf8(p.readAll());
        EXPECT_EQ(p.exitCode() == 0, c.aceito) << c.nome << ": " << saida.toStdString();
        if (c.aceito) {
            EXPECT_TRUE(saida.contains(QStringLiteral("já está na versão"))) << c.nome << ": " << saida.toStdString();
        }
    }
}
