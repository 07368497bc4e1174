/*
 * Builds a source database for each test, fills it row by row and runs the import from it into the
 * test's main database. Rows go in through one connection kept open for the test, and each insert
 * commits on its own, so the import, which connects to the same file by itself, can read them. The
 * import's log lines gather in the fixture, and the results are read back as hashes of column name
 * to text.
 */
#pragma once

// A ShopCash source database made for each test, filled as the vendor's program would.

#include "dataimport/ApoioShopCash.h"
#include "dataimport/regras/FonteShopCash.h"
#include "dataimport/regras/ImportarShopCash.h"
#include "platform/Ambiente.h"
#include "platform/TextoWindows.h"
#include "support/BancoTeste.h"

#include <QDir>

#include <memory>

const QDate HojeShopCash(2026, 3, 14);

class ImportarShopCashTeste : public BancoTeste {
protected:
    void SetUp() override
    {
        BancoTeste::SetUp();
        // The clock is set outside the fixture and would outlast it, so TearDown replaces this
        // time with an empty one.
        Ambiente::definirAgora(QDateTime(HojeShopCash, QTime(9, 0)));
        arquivoFonte = QDir(pasta.path()).filePath(QStringLiteral("BORVIQUE.GDB"));
        criarFonteShopCash(arquivoFonte);
        // Opens only after the file has been created and its script run; SetUp must keep this
        // order.
        fonteDb = std::make_unique<fb::Conexao>(arquivoFonte, FonteShopCash::credenciais());
    }
    void TearDown() override
    {
        // The source file lies in the fixture's folder, so its connection is closed before the
        // base class tears down.
        fonteDb.reset();
        Ambiente::definirAgora({});
        BancoTeste::TearDown();
    }

    // Inserts into the source; texts go in as Windows-1252 bytes, as the vendor's program wrote them.
    void naFonte(const QString &sql, const QVariantHash &valores)
    {
        fb::Transacao t(*fonteDb);
        fb::Comando c(t, sql);
        // Only values typed as QString are encoded; numbers, dates and an empty QVariant, which
        // stands for NULL, are passed on as they are.
        for (auto it = valores.cbegin(); it != valores.cend(); ++it) {
            if (it.value().metaType().id() == QMetaType::QString)
                c.definir(it.key(), codificarWindows1252(it.value().toString()));
            else
                c.definir(it.key(), it.value());
        }
        c.executar();
        t.commit();
    }
    void produto(const QString &barras, const QString &descricao, const QVariant &preco, const QVariant &legenda,
                 const QString &unidade = QStringLiteral("UN"), const QString &referencia = QString())
    {
        // An empty `referencia` is stored as NULL, not as an empty text.
        naFonte(QStringLiteral("INSERT INTO PRODUTOS (ACODBARRAS, ADESCRICAO, AREFERENCIA, AUNIDADE, NPRECOVENDA, "
                               "ALEGENDAALIQUOTA) VALUES (:B, :D, :R, :U, :P, :L)"),
                {{QStringLiteral("B"), barras},
                 {QStringLiteral("D"), descricao},
                 {QStringLiteral("R"), referencia.isEmpty() ? QVariant() : QVariant(referencia)},
                 {QStringLiteral("U"), unidade},
                 {QStringLiteral("P"), preco},
                 {QStringLiteral("L"), legenda}});
    }
    void cliente(const QString &nome, const QVariant &saldo, const QVariantHash &outros = {})
    {
        // The name and balance are inserted last, so they replace entries of the same key in
        // `outros`.
        QVariantHash v = outros;
        v.insert(QStringLiteral("ANOME"), nome);
        v.insert(QStringLiteral("NSALDO"), saldo);
        QStringList cols, params;
        // The hash has no fixed order, but both lists are built in the same pass, so each column
        // still meets its own parameter.
        for (auto it = v.cbegin(); it != v.cend(); ++it) {
            cols << it.key();
            params << QLatin1Char(':') + it.key();
        }
        naFonte(QStringLiteral("INSERT INTO CLIENTE (%1) VALUES (%2)").arg(cols.join(u','), params.join(u',')), v);
    }

    ResultadoImportacao importar(bool clientes)
    {
        FonteShopCash fonte;
        fonte.conectar(arquivoFonte);
        const auto registrar = [this](const QString &l) { log << l; };
        return clientes ? importarClientesShopCash(*db, fonte, registrar) : importarProdutosShopCash(*db, fonte, registrar);
    }

    // The statement must name its parameter :K. No row gives an empty hash; a NULL column gives an
    // empty QVariant, so a test that must tell the two apart checks for the key.
    QVariantHash linha(const QString &sql, const QString &chave)
    {
        fb::Transacao t(*db, fb::OpcoesTransacao::leitura());
        fb::Comando c(t, sql);
        c.definir(QStringLiteral("K"), chave);
        QVariantHash r;
        if (c.executarUmaLinha())
            for (int i = 0; i < c.colunas(); ++i)
                r.insert(c.nomeColuna(i), c.campo(i).nulo() ? QVariant() : QVariant(c.campo(i).texto()));
        return r;
    }
    QVariantHash produtoPorBarras(const QString &barras)
    {
        return linha(QStringLiteral("SELECT * FROM TBPRODUTOS WHERE BARRAS = :K"), barras);
    }
    QVariantHash clientePorNome(const QString &nome)
    {
        return linha(QStringLiteral("SELECT * FROM TBCLIENTES WHERE NOME = :K"), nome);
    }
    QVariantHash postagemDe(const QString &cliente)
    {
        return linha(QStringLiteral("SELECT * FROM TBCCHISTORICO WHERE CLIENTE = :K"), cliente);
    }

    QString arquivoFonte;
    std::unique_ptr<fb::Conexao> fonteDb;
    QStringList log;
};
