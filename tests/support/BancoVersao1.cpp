/*
 * Provides version 1 databases and the means to compare two databases. modeloVersao1 restores a
 * backup with gbak, and metadados extracts the structure with isql-fb; both go through
 * rodarPrograma and throw fb::Erro with the program's output on failure. For the rows,
 * colunasDasTabelas produces the map of tables and columns that linhasDasTabelas then reads. The
 * results are sorted so that equal databases give equal text or maps.
 */
#include "support/BancoVersao1.h"
#include "CaminhosTeste.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>

bool rodarPrograma(const QString &programa, const QStringList &argumentos, QString *saida)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(programa, argumentos);
    // A program that cannot start, runs past two minutes, crashes or returns a nonzero code counts
    // as failed.
    const bool ok = p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    if (saida)
        *saida = QString::fromUtf8(p.readAll());
    return ok;
}

// The temporary folder is static, so a restored file lasts until the program ends and later calls
// reuse it. Callers share it: a test that changes data must work on a copy.
QString modeloVersao1(bool auxiliar)
{
    static QTemporaryDir pasta;
    const QString nome = auxiliar ? QStringLiteral("versao1-aux") : QStringLiteral("versao1-main");
    const QString destino = pasta.filePath(nome + QStringLiteral(".fdb"));
    if (!QFile::exists(destino)) {
        const fb::Credenciais c;
        const QString copia = QStringLiteral(CORVANTEL_FONTES_DIR "/tests/dados/") + nome + QStringLiteral(".fbk");
        QString saida;
        if (!rodarPrograma(QStringLiteral("gbak"), {QStringLiteral("-c"), QStringLiteral("-user"), c.usuario,
                                                    QStringLiteral("-password"), c.senha, copia, destino},
                           &saida))
            throw fb::Erro(QStringLiteral("gbak não restaurou %1: %2").arg(copia, saida));
        fb::Conexao::definirEscritaForcada(destino, false);
    }
    return destino;
}

std::string metadados(const QString &caminho)
{
    const fb::Credenciais c;
    QString saida;
    if (!rodarPrograma(QStringLiteral("isql-fb"),
                       {QStringLiteral("-x"), QStringLiteral("-user"), c.usuario, QStringLiteral("-password"), c.senha, caminho},
                       &saida))
        throw fb::Erro(QStringLiteral("isql-fb -x falhou em %1: %2").arg(caminho, saida));
    // Replaces names that carry server-assigned numbers. RDB$PRIMARY12 in one database and
    // RDB$PRIMARY15 in another both become <gerado>, so the numbering alone makes no difference.
    static const QRegularExpression gerado(QStringLiteral("\\b(RDB\\$[A-Z_]*\\d+|INTEG_\\d+|CHECK_\\d+)\\b"));
    QStringList linhas;
    for (QString linha : saida.split(u'\n')) {
        // This statement holds the file's path, which differs between any two databases.
        if (linha.contains(QLatin1String("CREATE DATABASE")))
            continue;
        linhas << linha.replace(gerado, QStringLiteral("<gerado>"));
    }
    // Objects come in the order of their ids, which a restore or a re-creation renumbers: the
    // blocks between blank lines are compared in name order.
    QStringList blocos = linhas.join(u'\n').split(QStringLiteral("\n\n"), Qt::SkipEmptyParts);
    // Trimmed before sorting, since a stray line break at the start of a block would change its
    // place.
    for (QString &b : blocos)
        b = b.trimmed();
    std::sort(blocos.begin(), blocos.end());
    return blocos.join(QStringLiteral("\n\n")).toStdString();
}

// Leaves out system tables and views (a view has RDB$VIEW_BLR filled). Columns keep their declared
// position, and TRIM removes the padding of the system name fields.
QMap<QString, QStringList> colunasDasTabelas(fb::Conexao &conexao)
{
    fb::Transacao t(conexao, fb::OpcoesTransacao::leitura());
    fb::Comando c(t, QStringLiteral("SELECT TRIM(F.RDB$RELATION_NAME), TRIM(F.RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS F "
                                    "JOIN RDB$RELATIONS R ON R.RDB$RELATION_NAME = F.RDB$RELATION_NAME "
                                    "WHERE COALESCE(R.RDB$SYSTEM_FLAG, 0) = 0 AND R.RDB$VIEW_BLR IS NULL "
                                    "ORDER BY F.RDB$RELATION_NAME, F.RDB$FIELD_POSITION"));
    c.executar();
    QMap<QString, QStringList> colunas;
    while (c.proximo())
        colunas[c.campo(0).texto()] << c.campo(1).texto();
    return colunas;
}

// The caller chooses the columns: with the map of an older database, a newer one can be read
// without the columns it has gained.
QMap<QString, QStringList> linhasDasTabelas(fb::Conexao &conexao, const QMap<QString, QStringList> &colunas)
{
    fb::Transacao t(conexao, fb::OpcoesTransacao::leitura());
    QMap<QString, QStringList> linhas;
    for (auto it = colunas.begin(); it != colunas.end(); ++it) {
        QStringList nomes;
        // Quoted names are matched exactly, so reserved words and lower case work too.
        for (const QString &coluna : it.value())
            nomes << u'"' + coluna + u'"';
        fb::Comando c(t, QStringLiteral("SELECT %1 FROM \"%2\"").arg(nomes.join(u','), it.key()));
        c.executar();
        // Creates the entry even when the table has no rows, so an empty table still takes part in
        // the comparison.
        QStringList &daTabela = linhas[it.key()];
        while (c.proximo()) {
            QStringList campos;
            // Marks nulls so they differ from empty text.
            for (int i = 0; i < c.colunas(); ++i)
                campos << (c.campo(i).nulo() ? QStringLiteral("<nulo>") : c.campo(i).texto());
            daTabela << campos.join(u'|');
        }
        // The query has no ORDER BY, so the row order is not guaranteed.
        std::sort(daTabela.begin(), daTabela.end());
    }
    return linhas;
}
