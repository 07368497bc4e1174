#pragma once

// The other vendor's retail database (a Firebird/InterBase file) as an import source: a second
// attachment beside the shop's own, read on a read-only transaction that lasts one run.

#include "platform/Firebird.h"
#include "platform/TabelaDesktop.h"

#include <QString>

#include <memory>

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
// fields by name, on a read-only transaction of its own that ends with the object. Text of a
// column without a declared character set is read as Windows-1252; dates and timestamps keep their
// type, floating values stay floating (the run rounds them to the target column's scale).
class TabelaShopCash : public TabelaDesktop {
public:
    // Counts the rows, then opens the cursor. A missing table raises fb::Erro naming the file.
    TabelaShopCash(FonteShopCash &fonte, const QString &tabela);
    ~TabelaShopCash() override;

    int linhas() const override { return m_linhas; }
    bool proxima() override;
    ValorDesktop valor(int indice) const override;
    using TabelaDesktop::valor;

private:
    fb::Transacao m_transacao;
    std::unique_ptr<fb::Comando> m_cursor;
    int m_linhas = 0;
};
