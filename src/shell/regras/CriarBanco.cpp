/*
 * Builds the shop's two databases from the SQL scripts held in the program's resources and fills
 * the main one with its first rows. criarBancos drives the work: it refuses when a file already
 * exists, runs the main scripts, then adds the cash box, the secret and the optional reference
 * data, and turns to the auxiliary database last. The scripts must come first because the later
 * steps write into the tables they create. criarCaixa, gravarSegredo and each reference table
 * commit a transaction of their own.
 */
#include "shell/regras/CriarBanco.h"

#include "platform/ScriptSql.h"
#include "shell/regras/AtualizarBanco.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSet>

namespace {

void executarScripts(fb::Conexao &conexao, const QString &banco)
{
    // mid(2) drops the resource prefix ":/", so ":/db/main/..." is handed on as "db/main/...".
    for (const QString &script : scriptsDoBanco(banco))
        executarScript(conexao, lerScript(script), script.mid(2));
    // Built as it stands, the database is at the version of the newest step.
    registrarPassosAplicados(conexao, planoDoBanco(banco));
}

bool localExiste(const QString &caminho)
{
    // "host:path" cannot be checked from here; a drive letter alone is no host.
    const qsizetype doisPontos = caminho.indexOf(u':');
    // "C:\dados\x.fdb" has its colon at 1 and a plain path gives -1, so both are looked up on
    // disk. "servidor:/dados/x.fdb" gives 8 and is reported as not existing.
    if (doisPontos > 1)
        return false;
    return QFileInfo::exists(caminho);
}

// Reference files and the tables they fill.
const QPair<QString, QString> TabelasRefdata[] = {
    {QStringLiteral("ibge_uf.csv"), QStringLiteral("IBGE_UF_ESTADO")},
    {QStringLiteral("ibge_municipios.csv"), QStringLiteral("IBGE_MUNICIPIOS")},
    {QStringLiteral("ncm.csv"), QStringLiteral("NCM")},
    {QStringLiteral("cfop.csv"), QStringLiteral("CFOP")},
    {QStringLiteral("cst_pis_cofins.csv"), QStringLiteral("CST_PIS_COFINS")},
};

// An unknown table gives an empty set, which carregarRefdata takes as the sign to skip its file.
// The catalog pads names with blanks, hence the TRIM, and `tabela` must be spelled as the catalog
// keeps it.
QSet<QString> colunasDaTabela(fb::Conexao &conexao, const QString &tabela)
{
    fb::Transacao t(conexao, fb::OpcoesTransacao::leitura());
    fb::Comando c(t, QStringLiteral("SELECT TRIM(RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS "
                                    "WHERE RDB$RELATION_NAME = :T"));
    c.definir(QStringLiteral("T"), tabela);
    c.executar();
    QSet<QString> colunas;
    while (c.proximo())
        colunas.insert(c.campo(0).texto());
    return colunas;
}

} // namespace

QString lerScript(const QString &caminho)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        throw fb::Erro(QStringLiteral("Script não encontrado: %1").arg(caminho));
    return QString::fromUtf8(f.readAll());
}

QStringList scriptsDoBanco(const QString &banco)
{
    QStringList scripts;
    // The iterator promises no order, so the sort at the end is what puts tables before the
    // routines that use them.
    QDirIterator it(QStringLiteral(":/db/") + banco, {QStringLiteral("*.sql")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString script = it.next();
        // The upgrade steps bring older databases along; a new one is built as it stands.
        if (!script.contains(QLatin1String("/passos/")))
            scripts << script;
    }
    // Folders 1-tabelas, 2-rotinas, 3-dados, and inside each the subsystems in their order.
    scripts.sort();
    return scripts;
}

void criarCaixa(fb::Conexao &principal, const QString &caixa)
{
    // An existing row is left untouched (no new record version to conflict with an edit of the
    // options); two workstations starting at once meet on the primary key, and the loser's row is
    // the winner's.
    try {
        fb::Transacao t(principal);
        // The CAST gives the parameter a type, which Firebird cannot infer for a bare parameter in
        // a select list.
        fb::Comando c(t, QStringLiteral("INSERT INTO TBOPCOES (CAIXA) SELECT CAST(:CAIXA AS VARCHAR(8)) FROM RDB$DATABASE\n"
                                        "WHERE NOT EXISTS (SELECT 1 FROM TBOPCOES WHERE CAIXA = :CAIXA)"));
        c.definir(QStringLiteral("CAIXA"), caixa);
        c.executar();
        t.commit();
    } catch (const fb::ErroChaveDuplicada &) {
    } catch (const fb::ErroBloqueio &) {
    }
}

void gravarSegredo(fb::Conexao &principal)
{
    // 128 random bits from the system's source; the override code cannot be derived without them.
    QString segredo;
    // Each draw of 32 bits is filled with zeros to 8 hex digits (0x1F becomes "0000001f"), so the
    // secret is 32 characters long whatever the numbers drawn.
    for (int i = 0; i < 4; ++i)
        segredo += QStringLiteral("%1").arg(QRandomGenerator::system()->generate(), 8, 16, QLatin1Char('0'));
    fb::Transacao t(principal);
    // The ID is fixed at 1, so a second call replaces the secret instead of adding a row.
    fb::Comando c(t, QStringLiteral("UPDATE OR INSERT INTO TBINSTALACAO (ID, SEGREDO) VALUES (1, :S) MATCHING (ID)"));
    c.definir(QStringLiteral("S"), segredo.toUpper());
    c.executar();
    t.commit();
}

void criarBancos(const OpcoesCriacao &opcoes)
{
    // Both paths are checked before either database is created, so an existing auxiliary file
    // stops the run before the main one is made.
    for (const QString &caminho : {opcoes.principal, opcoes.auxiliar})
        if (localExiste(caminho))
            throw fb::Erro(QStringLiteral("O banco de dados %1 já existe; nada foi alterado.").arg(caminho));

    fb::Conexao principal;
    principal.criarBanco(opcoes.principal, opcoes.credenciais);
    executarScripts(principal, QStringLiteral("main"));
    criarCaixa(principal, opcoes.caixa);
    gravarSegredo(principal);
    if (!opcoes.pastaRefdata.isEmpty())
        carregarRefdata(principal, opcoes.pastaRefdata);
    fb::Conexao::definirPaginasCache(opcoes.principal, PaginasCachePrincipal, opcoes.credenciais);

    fb::Conexao auxiliar;
    auxiliar.criarBanco(opcoes.auxiliar, opcoes.credenciais);
    executarScripts(auxiliar, QStringLiteral("aux"));
}

// Walks the text once, with `aspas` true inside a quoted field, where commas and line breaks are
// plain data. For example, "a,b",,"c""d" gives the three fields a,b then an empty one then c"d. A
// quote left open takes the rest of the text into its field.
QList<QStringList> lerCsv(const QString &texto)
{
    QList<QStringList> linhas;
    QStringList linha;
    QString campo;
    bool aspas = false;
    bool algo = false;
    const qsizetype n = texto.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = texto[i];
        if (aspas) {
            if (c == u'"') {
                if (i + 1 < n && texto[i + 1] == u'"') {
                    campo += u'"';
                    ++i;
                } else {
                    aspas = false;
                }
            } else {
                campo += c;
            }
            continue;
        }
        if (c == u'"') {
            aspas = true;
            algo = true;
        } else if (c == u',') {
            linha << campo;
            campo.clear();
            algo = true;
        } else if (c == u'\n' || c == u'\r') {
            // The pair CR LF ends one row, not two.
            if (c == u'\r' && i + 1 < n && texto[i + 1] == u'\n')
                ++i;
            // `algo` tells a blank line, which gives no row, from a line holding only "", which
            // gives a row with one empty field.
            if (algo || !campo.isEmpty()) {
                linha << campo;
                linhas << linha;
            }
            linha.clear();
            campo.clear();
            algo = false;
        } else {
            campo += c;
            algo = true;
        }
    }
    // Adds a last row that has no line break after it; after a final line break both tests are
    // false and no extra row appears.
    if (algo || !campo.isEmpty()) {
        linha << campo;
        linhas << linha;
    }
    return linhas;
}

// Each table is loaded and committed before the next file is opened, so an error in a later file
// leaves the earlier tables filled.
QList<QPair<QString, int>> carregarRefdata(fb::Conexao &principal, const QString &pasta)
{
    QList<QPair<QString, int>> carregadas;
    for (const auto &[arquivo, tabela] : TabelasRefdata) {
        const QSet<QString> existentes = colunasDaTabela(principal, tabela);
        if (existentes.isEmpty())
            continue; // the table comes with a later part of the database
        QFile f(QDir(pasta).filePath(arquivo));
        if (!f.open(QIODevice::ReadOnly))
            throw fb::Erro(QStringLiteral("Tabela de referência não encontrada: %1").arg(f.fileName()));
        const QList<QStringList> linhas = lerCsv(QString::fromUtf8(f.readAll()));
        if (linhas.isEmpty())
            continue;
        const QStringList cabecalho = linhas.first();
        // The three lists run in step. With the header CODIGO,XYZ,NOME and no column XYZ in the
        // table, `usadas` is {0, 2}, and field 2 of each row goes to :NOME.
        QList<int> usadas;
        QStringList nomes, parametros;
        for (int i = 0; i < cabecalho.size(); ++i) {
            const QString coluna = cabecalho[i].trimmed().toUpper();
            if (!existentes.contains(coluna))
                continue;
            usadas << i;
            nomes << coluna;
            parametros << QLatin1Char(':') + coluna;
        }
        fb::Transacao t(principal);
        // Parameters cannot stand for identifiers, so the names go into the text; they come from
        // the fixed list above and from columns found in the catalog.
        fb::Comando ins(t, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                               .arg(tabela, nomes.join(u','), parametros.join(u',')));
        int total = 0;
        for (qsizetype r = 1; r < linhas.size(); ++r) {
            const QStringList &linha = linhas[r];
            // value() gives an empty string when a row is shorter than the header, where plain
            // indexing would run past its end.
            for (int k = 0; k < usadas.size(); ++k)
                ins.definir(nomes[k], linha.value(usadas[k]));
            ins.executar();
            ++total;
        }
        t.commit();
        carregadas.append({tabela, total});
    }
    return carregadas;
}
