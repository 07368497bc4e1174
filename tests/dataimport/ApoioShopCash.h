#pragma once

// A source database of the other vendor for the tests and the benchmark, created from
// tests/dataimport/dados/fonte_shopcash.sql.

#include "dataimport/regras/FonteShopCash.h"
#include "platform/Firebird.h"
#include "platform/ScriptSql.h"
#include "CaminhosTeste.h"

#include <QFile>
#include <QString>

#include <ibase.h> // a database without a default character set, through the client API alone

#include <stdexcept>

inline QString scriptFonteShopCash()
{
    QFile f(QStringLiteral(CORVANTEL_FONTES_DIR "/tests/dataimport/dados/fonte_shopcash.sql"));
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("fonte_shopcash.sql não encontrado");
    return QString::fromUtf8(f.readAll());
}

// `semConjunto`: created without a default character set, as the vendor's own files are; its text
// columns then hold Windows-1252 bytes.
inline void criarFonteShopCash(const QString &arquivo, bool semConjunto = true)
{
    QFile::remove(arquivo);
    const fb::Credenciais cred = FonteShopCash::credenciais();
    if (semConjunto) {
        const QByteArray sql = QStringLiteral("CREATE DATABASE '%1' USER '%2' PASSWORD '%3' PAGE_SIZE 8192")
                                   .arg(arquivo, cred.usuario, cred.senha)
                                   .toUtf8();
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
    executarScript(c, scriptFonteShopCash(), QStringLiteral("fonte_shopcash.sql"));
}

// Makes a database file claim an older on-disk version (the header's ODS major), as a file
// written by an older server reads to Firebird 3.
inline void marcarVersaoAnterior(const QString &arquivo)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadWrite))
        throw std::runtime_error("arquivo não encontrado");
    // Header page: the page header (16 bytes), the page size, then the ODS version word; the high
    // bit marks a Firebird file, 11 is the on-disk version of Firebird 2.x.
    f.seek(18);
    const unsigned short ods = 0x8000 | 11;
    f.write(reinterpret_cast<const char *>(&ods), sizeof ods);
}
