/*
 * Searches a table for codes held by more than one row and keeps the rows found in a DBF file that
 * can be read back as a list. pegarDuplos queries the database first and then appends to the file,
 * creating it if it is missing; lerDuplos turns its records into text again. The file is the only
 * state the three operations share, and searches add up in it until limparDuplos puts an empty one
 * in its place. Failures with the file are thrown as ErroAjuste.
 */
#include "dataimport/regras/DuplosProdutos.h"

#include "dataimport/regras/AjustesCodigos.h"
#include "platform/TextoWindows.h"
#include "shell/regras/untStringCollection.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <shapefil.h>

#include <memory>
#include <vector>

namespace {

// DBFClose also writes out the pending record and the header, so releasing the handle is what
// completes a file that was written to.
struct FecharDbf {
    void operator()(DBFInfo *h) const
    {
        if (h)
            DBFClose(h);
    }
};
using Dbf = std::unique_ptr<DBFInfo, FecharDbf>;

ErroAjuste erroArquivo(const QString &arquivo)
{
    return ErroAjuste(QStringLiteral("Não foi possível gravar o arquivo %1").arg(QDir::toNativeSeparators(arquivo)));
}

// A new, empty list. The library names the file it creates with a lower-case ".dbf": it is
// moved to the name the shop knows.
void criarVazio(const QString &arquivo)
{
    const QFileInfo info(arquivo);
    const QString criado = info.path() + u'/' + info.completeBaseName() + QStringLiteral(".dbf");
    if (QFile::exists(arquivo) && !QFile::remove(arquivo))
        throw erroArquivo(arquivo);
    Dbf h(DBFCreateEx(QFile::encodeName(criado).constData(), "LDID/87"));
    if (!h || DBFAddField(h.get(), "COD", FTString, 8, 0) < 0 || DBFAddField(h.get(), "CDOPROD", FTString, 8, 0) < 0
        || DBFAddField(h.get(), "DESCRICAO", FTString, 200, 0) < 0)
        throw erroArquivo(arquivo);
    // The file has to be closed before the rename: closing writes the header, and Windows does not
    // rename a file that is still open this way.
    h.reset();
    if (criado != arquivo && !QFile::rename(criado, arquivo))
        throw erroArquivo(arquivo);
}

// Gives an empty handle when the file cannot be opened, so each caller tests it and throws its own
// message.
Dbf abrir(const QString &arquivo, const char *modo)
{
    return Dbf(DBFOpen(QFile::encodeName(arquivo).constData(), modo));
}

QString tabelaDoTipo(TipoDuplo tipo)
{
    switch (tipo) {
    case TipoDuplo::Produtos:
        return QStringLiteral("TBPRODUTOS");
    case TipoDuplo::Vendas:
        return QStringLiteral("TBVENDAS");
    case TipoDuplo::ContaCorrente:
        break;
    }
    return QStringLiteral("TBCCHISTORICO");
}

} // namespace

QString arquivoDuplos(const QString &pastaDados)
{
    return QDir(pastaDados).filePath(QStringLiteral("Tb011.DBF"));
}

int pegarDuplos(fb::Conexao &conexao, TipoDuplo tipo, const QString &arquivo, const QString &tabela)
{
    const QString nome = tabela.isEmpty() ? tabelaDoTipo(tipo) : tabela;
    // A table name cannot be a bound parameter and goes into the SQL as text, so only capitals,
    // digits, _ and $ are accepted, starting with a letter and with 31 characters at most.
    static const QRegularExpression identificador(QStringLiteral("^[A-Z][A-Z0-9_$]{0,30}$"));
    if (!identificador.match(nome).hasMatch())
        throw ErroAjuste(QStringLiteral("Tabela inválida: %1").arg(nome));
    QString sql;
    switch (tipo) {
    case TipoDuplo::Produtos:
        sql = QStringLiteral("SELECT COD, DESCRICAO FROM %1 WHERE COD = :CD");
        break;
    case TipoDuplo::Vendas:
        sql = QStringLiteral("SELECT COD, DATA FROM %1 WHERE COD = :CD AND DATA >= :DATA");
        break;
    case TipoDuplo::ContaCorrente:
        sql = QStringLiteral("SELECT COD, DATA FROM %1 WHERE COD = :CD");
        break;
    }

    // Everything is found first; the file is only touched when there is something to append.
    std::vector<std::pair<QString, QString>> achados; // CDOPROD, DESCRICAO
    {
        fb::Transacao t(conexao, fb::OpcoesTransacao::leitura());
        fb::Comando c(t, sql.arg(nome));
        // Only the sales query has this parameter. It is set once and holds for every code; a code
        // with one sale in 2007 and one in 2009 counts as a single row.
        if (tipo == TipoDuplo::Vendas)
            c.definir(QStringLiteral("DATA"), QDate(2008, 1, 1));
        std::vector<std::pair<QString, QString>> linhas;
        // Codes are tried one by one, so only 00000001 to 00020000 can be reported; k = 37 looks
        // for "00000037".
        for (int k = 1; k <= 20000; ++k) {
            c.definir(QStringLiteral("CD"), QString::number(k).rightJustified(8, u'0'));
            c.executar();
            linhas.clear();
            while (c.proximo()) {
                const QString segundo = tipo == TipoDuplo::Produtos
                                            ? c.campo(1).texto()
                                            : (c.campo(1).nulo() ? QString()
                                                                 : c.campo(1).data().toString(QStringLiteral("dd/MM/yyyy")));
                linhas.emplace_back(c.campo(0).texto(), segundo);
            }
            // Every row of a repeated code is kept, not just the extra ones: three rows with the
            // same code give three entries, a single row gives none.
            if (linhas.size() > 1)
                achados.insert(achados.end(), linhas.begin(), linhas.end());
        }
    }

    // A missing file is created even when achados is empty; the call then returns 0.
    if (!QFile::exists(arquivo))
        criarVazio(arquivo);
    Dbf h = abrir(arquivo, "rb+");
    if (!h)
        throw erroArquivo(arquivo);
    const int cod = DBFGetFieldIndex(h.get(), "COD");
    const int cdoprod = DBFGetFieldIndex(h.get(), "CDOPROD");
    const int descricao = DBFGetFieldIndex(h.get(), "DESCRICAO");
    if (cod < 0 || cdoprod < 0 || descricao < 0)
        throw ErroAjuste(QStringLiteral("O arquivo %1 não tem os campos COD, CDOPROD e DESCRICAO")
                             .arg(QDir::toNativeSeparators(arquivo)));
    int r = 0;
    for (const auto &[codigo, texto] : achados) {
        // Writing at the index equal to the record count appends a record and raises the count, so
        // the index is taken once and used for all three fields.
        const int linha = DBFGetRecordCount(h.get());
        // COD numbers the rows of this call from 00000001, whatever the file already holds.
        ++r;
        // The description is cut after encoding, because the field's width of 200 is in bytes. A
        // failed write stops the run, but the records before it stay in the file.
        if (!DBFWriteStringAttribute(h.get(), linha, cod, QString::number(r).rightJustified(8, u'0').toLatin1().constData())
            || !DBFWriteStringAttribute(h.get(), linha, cdoprod, codificarWindows1252(codigo).constData())
            || !DBFWriteStringAttribute(h.get(), linha, descricao, codificarWindows1252(texto).left(200).constData()))
            throw erroArquivo(arquivo);
    }
    return r;
}

void limparDuplos(const QString &arquivo)
{
    criarVazio(arquivo);
}

QList<LinhaDupla> lerDuplos(const QString &arquivo)
{
    QList<LinhaDupla> r;
    // A file not created yet reads as an empty list, not as an error.
    if (!QFile::exists(arquivo))
        return r;
    Dbf h = abrir(arquivo, "rb");
    if (!h)
        throw ErroAjuste(QStringLiteral("Não foi possível ler o arquivo %1").arg(QDir::toNativeSeparators(arquivo)));
    const int cod = DBFGetFieldIndex(h.get(), "COD");
    const int cdoprod = DBFGetFieldIndex(h.get(), "CDOPROD");
    const int descricao = DBFGetFieldIndex(h.get(), "DESCRICAO");
    // A field the file lacks has index -1 and reads as empty text, where pegarDuplos would refuse
    // the file. The cast to unsigned char keeps bytes above 127 from turning negative: 0xE7 must
    // arrive as 231, not -25.
    auto decodificar = [&](int linha, int campo) {
        if (campo < 0 || DBFIsAttributeNULL(h.get(), linha, campo))
            return QString();
        QString texto;
        for (const char *b = DBFReadStringAttribute(h.get(), linha, campo); *b; ++b)
            texto += caractereAnsi(static_cast<unsigned char>(*b));
        return texto.trimmed();
    };
    const int n = DBFGetRecordCount(h.get());
    for (int i = 0; i < n; ++i) {
        // Deletion in a DBF only marks the record, which still counts in n.
        if (DBFIsRecordDeleted(h.get(), i))
            continue;
        r.append({decodificar(i, cod), decodificar(i, cdoprod), decodificar(i, descricao)});
    }
    return r;
}
