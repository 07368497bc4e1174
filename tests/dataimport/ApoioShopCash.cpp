/*
 * Builds the Firebird source databases that the import tests read, and can make one look like a
 * file of an older on-disk version. Both ways of creating a database end in the same SQL script,
 * so they differ in how the file is created and not in its contents.
 */
#include "ApoioShopCash.h"

#include "dataimport/FonteShopCash.h"
#include "platform/ScriptSql.h"

#include <QFile>

#include <cstring>
#include <stdexcept>

namespace {

QString scriptFonte()
{
    QFile f(QStringLiteral(CORVANTEL_FONTES_DIR "/tests/dataimport/dados/fonte_shopcash.sql"));
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("fonte_shopcash.sql não encontrado");
    return QString::fromUtf8(f.readAll());
}

} // namespace

void criarFonteShopCash(const QString &arquivo, bool semConjunto)
{
    QFile::remove(arquivo);
    const fb::Credenciais cred = FonteShopCash::credenciais();
    if (semConjunto) {
        const QByteArray sql = QStringLiteral("CREATE DATABASE '%1' USER '%2' PASSWORD '%3' PAGE_SIZE 8192")
                                   .arg(arquivo, cred.usuario, cred.senha)
                                   .toUtf8();
        // The raw call sends a CREATE DATABASE with no character set clause. Both handles start at
        // zero and the statement fills in `db`; length 0 means zero-terminated text and 3 is the
        // SQL dialect.
        ISC_STATUS_ARRAY st{};
        isc_db_handle db = 0;
        isc_tr_handle tr = 0;
        if (isc_dsql_execute_immediate(st, &db, &tr, 0, sql.constData(), 3, nullptr))
            throw std::runtime_error("não foi possível criar a fonte de teste");
        isc_detach_database(st, &db);
    } else {
        fb::Conexao c;
        c.criarBanco(arquivo, cred);
    }
    fb::Conexao c(arquivo, cred);
    executarScript(c, scriptFonte(), QStringLiteral("fonte_shopcash.sql"));
}

void marcarVersaoAnterior(const QString &arquivo)
{
    QFile f(arquivo);
    // ReadWrite keeps the rest of the file, whereas WriteOnly alone would empty it.
    if (!f.open(QIODevice::ReadWrite))
        throw std::runtime_error("arquivo não encontrado");
    // Header page: the page header (16 bytes), the page size, then the ODS version word; the high
    // bit marks a Firebird file, 11 is the on-disk version of Firebird 2.x.
    f.seek(18);
    const unsigned short ods = 0x8000 | 11;
    f.write(reinterpret_cast<const char *>(&ods), sizeof ods);
}
