/*
 * Sets up the data for checking the files that scales read. The fixture fills TBPRODUTOS with
 * products chosen for their edge cases and creates the scales' folders inside the test's work
 * folder, while the two byte constants hold what those same rows must produce. Rows and constants
 * form a pair: changing a price, unit, code or short description in one means changing the
 * expected lines in the other.
 */
#pragma once

#include "support/BancoTeste.h"

#include "platform/Ambiente.h"

#include <QDir>
#include <QFile>

// Expected bytes: the text in Latin-1, which the code page matches for these letters.
inline QByteArray cp(const char *utf8) { return QString::fromUtf8(utf8).toLatin1(); }

// Products with and without scale codes, and the scales' folders in the test folder.
class BalancaBase : public BancoTeste {
protected:
    void SetUp() override
    {
        BancoTeste::SetUp();
        Ambiente::definirPastaTrabalho(pasta.path());
        QDir(pasta.path()).mkpath(QStringLiteral("Corvantel/filizola"));
        QDir(pasta.path()).mkpath(QStringLiteral("mgv5"));
        // Inserted out of order: the file follows the short description.
        executar(QString::fromUtf8("INSERT INTO TBPRODUTOS (COD, CODBALANCA, UND, DESCABREV, DESCRICAO, PRECO) VALUES "
                                   "('00000003', '0012', 'KG', 'QUEIJO MINAS', 'QUEIJO MINAS PADRAO', 12.349)"));
        // 9999.99 is 999999 in hundredths, the largest price that fits the six digits of a Toledo
        // line.
        executar(QString::fromUtf8("INSERT INTO TBPRODUTOS (COD, CODBALANCA, UND, DESCABREV, PRECO) VALUES "
                                   "('00000001', '0100', 'UN', 'AÇÚCAR', 9999.99)"));
        executar(QString::fromUtf8("INSERT INTO TBPRODUTOS (COD, CODBALANCA, UND, DESCABREV, PRECO) VALUES "
                                   "('00000002', '7', 'kg', 'PAO FRANCES UNIDADE GRANDE 50G', 4.35)"));
        // One hundredth more than 9999.99 needs seven digits, 1000000, which fit a Filizola line
        // but not a Toledo one.
        executar(QString::fromUtf8("INSERT INTO TBPRODUTOS (COD, CODBALANCA, UND, DESCABREV, PRECO) VALUES "
                                   "('00000004', '0040', 'UN', 'ZZ CESTA', 10000.00)"));
        executar(QString::fromUtf8("INSERT INTO TBPRODUTOS (COD, CODBALANCA, UND, DESCABREV, PRECO) VALUES "
                                   "('00000005', '0050', 'UN', 'ZZ DEVOLVIDO', -1.00)"));
        executar(QString::fromUtf8("INSERT INTO TBPRODUTOS (COD, CODBALANCA, UND, DESCABREV, PRECO) VALUES "
                                   "('00000006', '', 'UN', 'SEM CODIGO', 1.00)"));
        executar(QString::fromUtf8("INSERT INTO TBPRODUTOS (COD, UND, DESCABREV, PRECO) VALUES ('00000007', 'UN', 'NULO', 1.00)"));
    }
    static QByteArray lerArquivo(const QString &caminho)
    {
        // The marker tells a file that cannot be opened from one that is empty.
        QFile f(caminho);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<ausente>");
    }
};

// The description is cut or padded to 22 characters. The price is cut to hundredths, not rounded:
// 12.349 gives 0001234. Only the upper-case KG gets the letter a; kg and UN get b.
inline const QByteArray kFilizola = cp("000100bAÇÚCAR                0999999000\r\n"
                                               "000007bPAO FRANCES UNIDADE GR0000435000\r\n"
                                               "000012aQUEIJO MINAS          0001234000\r\n"
                                               "000040bZZ CESTA              1000000000\r\n");
inline const QByteArray kToledo = cp("01001000100999999000AÇÚCAR                \r\n"
                                             "01001000007000435000PAO FRANCES UNIDADE GR\r\n"
                                             "01000000012001234000QUEIJO MINAS          \r\n");
