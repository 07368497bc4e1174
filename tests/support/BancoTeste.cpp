/*
 * Gives each test its own pair of databases by copying model files instead of running the creation
 * scripts again. The models are built once, under a lock, and named after a hash of the scripts
 * and cache setting, so a change in either leads to new files. SetUp copies them into a temporary
 * folder, makes that the working folder and opens db; TearDown undoes this. The query helpers use
 * db, so they work between those two calls.
 */
#include "support/BancoTeste.h"

#include "platform/Ambiente.h"
#include "shell/regras/CriarBanco.h"
#include "CaminhosTeste.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLockFile>

namespace {

constexpr int PaginasCacheTeste = 256;

// A non-empty environment variable wins over the folder fixed at build time; unset and empty count
// the same.
QString pastaModelos()
{
    const QByteArray env = qgetenv("CORVANTEL_TESTE_DIR");
    return env.isEmpty() ? QStringLiteral(CORVANTEL_TESTE_DIR) : QString::fromLocal8Bit(env);
}

// The model is rebuilt whenever a script of db/ changes (the upgrade steps included: the model
// records them as applied).
QString assinaturaScripts()
{
    QStringList scripts;
    QDirIterator it(QStringLiteral(":/db"), {QStringLiteral("*.sql")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        scripts << it.next();
    // The directory iterator promises no order, and the hash depends on it: without sorting, equal
    // scripts could give different names.
    scripts.sort();
    QCryptographicHash h(QCryptographicHash::Sha1);
    // How the model is set after its creation counts too: a model of an older set-up is made again.
    h.addData(QByteArrayLiteral("paginas de cache ") + QByteArray::number(PaginasCacheTeste));
    for (const QString &s : std::as_const(scripts)) {
        QFile f(s);
        f.open(QIODevice::ReadOnly);
        // The path is hashed along with the content, so renaming or moving a script also makes a
        // new model.
        h.addData(s.toUtf8());
        h.addData(f.readAll());
    }
    return QString::fromLatin1(h.result().toHex().left(12));
}

// The static initializer runs once per process; later calls just add the suffix. Between
// processes, the lock file makes one build the models while the others wait.
QString modelo(bool auxiliar)
{
    static const QString base = [] {
        QDir().mkpath(pastaModelos());
        const QString prefixo = QDir(pastaModelos()).filePath(QStringLiteral("modelo-") + assinaturaScripts());
        const QString principal = prefixo + QStringLiteral("-main.fdb");
        const QString aux = prefixo + QStringLiteral("-aux.fdb");
        QLockFile trava(prefixo + QStringLiteral(".lock"));
        // Zero turns off expiry by age. With the default of 30 seconds, a slow creation could lose
        // its lock to a waiting program.
        trava.setStaleLockTime(0);
        trava.lock();
        // Tested after taking the lock, so a program that had to wait finds the finished files and
        // skips the creation.
        if (!QFile::exists(principal) || !QFile::exists(aux)) {
            const QString tmpP = prefixo + QStringLiteral("-main.tmp.fdb");
            const QString tmpA = prefixo + QStringLiteral("-aux.tmp.fdb");
            // An interrupted run may have left these behind.
            QFile::remove(tmpP);
            QFile::remove(tmpA);
            OpcoesCriacao o;
            o.principal = tmpP;
            o.auxiliar = tmpA;
            criarBancos(o);
            // Test copies are thrown away: no fsync on every commit. And a small page cache: a case
            // touches a few hundred pages, and the creation command's 64 MB, mapped at every
            // attachment and unmapped at its end, cost a case more than its own work.
            fb::Conexao::definirEscritaForcada(tmpP, false);
            fb::Conexao::definirEscritaForcada(tmpA, false);
            fb::Conexao::definirPaginasCache(tmpP, PaginasCacheTeste);
            fb::Conexao::definirPaginasCache(tmpA, PaginasCacheTeste);
            // The final names appear after creation and tuning are done, so a half-built file is
            // not mistaken for a model.
            QFile::rename(tmpP, principal);
            QFile::rename(tmpA, aux);
        }
        return prefixo;
    }();
    return base + (auxiliar ? QStringLiteral("-aux.fdb") : QStringLiteral("-main.fdb"));
}

} // namespace

QString BancoTeste::modeloPrincipal() { return modelo(false); }
QString BancoTeste::modeloAuxiliar() { return modelo(true); }

QString pastaShared()
{
    const QByteArray env = qgetenv("CORVANTEL_SHARED_DIR");
    return env.isEmpty() ? QStringLiteral(CORVANTEL_SHARED_DIR) : QString::fromLocal8Bit(env);
}

// The order matters: the folder must exist before the copies, and the copies before the
// connection. An ASSERT that fails returns at once, leaving db null.
void BancoTeste::SetUp()
{
    ASSERT_TRUE(pasta.isValid());
    caminhoPrincipal = pasta.filePath(QStringLiteral("BDCORVANTEL.FDB"));
    caminhoAuxiliar = pasta.filePath(QStringLiteral("BDAuxiliar.FDB"));
    ASSERT_TRUE(QFile::copy(modeloPrincipal(), caminhoPrincipal));
    ASSERT_TRUE(QFile::copy(modeloAuxiliar(), caminhoAuxiliar));
    // QFile::copy carries the model's permissions over, so write access is set explicitly.
    QFile::setPermissions(caminhoPrincipal, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QFile::setPermissions(caminhoAuxiliar, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    Ambiente::definirPastaTrabalho(pasta.path());
    db = std::make_unique<fb::Conexao>(caminhoPrincipal);
}

// The connection closes first, while its file still exists; the folder goes later, with the
// fixture. The Ambiente settings are static and would otherwise carry over into the next test of
// the same program.
void BancoTeste::TearDown()
{
    db.reset();
    Ambiente::definirPastaTrabalho({});
    Ambiente::definirAgora({});
    Ambiente::definirArgumentos({});
}

std::unique_ptr<fb::Conexao> BancoTeste::novaConexao() const { return std::make_unique<fb::Conexao>(caminhoPrincipal); }
std::unique_ptr<fb::Conexao> BancoTeste::novaConexaoAux() const { return std::make_unique<fb::Conexao>(caminhoAuxiliar); }

// The commit makes the change visible to other connections, such as those from novaConexao.
void BancoTeste::executar(const QString &sql)
{
    fb::Transacao t(*db);
    fb::Comando c(t, sql);
    c.executar();
    t.commit();
}

QString BancoTeste::valor(const QString &sql)
{
    fb::Transacao t(*db, fb::OpcoesTransacao::leitura());
    fb::Comando c(t, sql);
    return c.executarUmaLinha() ? c.campo(0).texto() : QString();
}

QStringList BancoTeste::linhasDe(const QString &sql, const QVariantHash &parametros)
{
    fb::Transacao t(*db, fb::OpcoesTransacao::leitura());
    fb::Comando c(t, sql);
    for (auto it = parametros.cbegin(); it != parametros.cend(); ++it)
        if (c.temParametro(it.key())) // one set of values serves several statements
            c.definir(it.key(), it.value());
    c.executar();
    QStringList linhas;
    while (c.proximo()) {
        QStringList colunas;
        for (int i = 0; i < c.colunas(); ++i)
            colunas << c.campo(i).texto();
        linhas << colunas.join(u'|');
    }
    return linhas;
}

void BancoTeste::escreverConfig(const QString &caixa)
{
    QFile f(pasta.filePath(QStringLiteral("Config.dat")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // All three values are replaced in one arg call, so a "%1" inside a path is not taken for a
    // placeholder.
    f.write(QStringLiteral("%1;%2;%3;N\r\n").arg(caminhoPrincipal, caixa, caminhoAuxiliar).toUtf8());
}
