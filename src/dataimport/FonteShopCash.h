#pragma once

// The other vendor's retail database (a Firebird/InterBase file) as an import source: a second
// attachment beside the shop's own, read on a read-only transaction that lasts one run.

#include "platform/Firebird.h"

#include <QDate>
#include <QString>

#include <memory>
#include <optional>

class FonteShopCash {
public:
    // The vendor installs its database with the server's default administrator and password.
    static fb::Credenciais credenciais();

    // Attaches `caminho` (a file opened in-process, or "host:path" on a server). A file of an
    // older on-disk version raises fb::ErroConexao with the restore advice; any other failure
    // the server's message with the file's name. Nothing is changed when it fails.
    void conectar(const QString &caminho);
    void desconectar();
    bool conectada() const { return m_conexao && m_conexao->conectada(); }
    QString caminho() const { return m_conexao ? m_conexao->caminho() : QString(); }
    fb::Conexao &conexao() { return *m_conexao; }

private:
    std::unique_ptr<fb::Conexao> m_conexao;
};

// The message for a file Firebird 3 cannot open because an older server wrote it.
QString mensagemVersaoAnterior(const QString &arquivo);

// One source table read from the first row to the last ("select * from PRODUTOS"), forward-only,
// fields by name, on a read-only transaction of its own that ends with the object.
class TabelaShopCash {
public:
    // Counts the rows, then opens the cursor. A missing table raises fb::Erro naming the file.
    TabelaShopCash(FonteShopCash &fonte, const QString &tabela);
    ~TabelaShopCash();

    int linhas() const { return m_linhas; }
    bool proxima();

    // Null reads as no value. A field the table lacks raises std::runtime_error naming it.
    // Text of a column without a declared character set is read as Windows-1252.
    std::optional<QString> texto(const QString &campo);
    // Floating and exact numbers alike, rounded half away from zero to `casas` places.
    std::optional<Decimal> numero(const QString &campo, int casas);
    // The date part of a date or timestamp.
    std::optional<QDate> data(const QString &campo);

private:
    int indice(const QString &campo) const;

    QString m_tabela;
    QString m_arquivo;
    fb::Transacao m_transacao;
    std::unique_ptr<fb::Comando> m_cursor;
    int m_linhas = 0;
};

// A floating value rounded half away from zero to `casas` places, decided on its shortest decimal
// form (9.995 stored as 9.99499999... still rounds to 10.00, as the shop typed it).
Decimal arredondarReal(double valor, int casas);
