#include "support/BancoVersao1.h"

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
    const bool ok = p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    if (saida)
        *saida = QString::fromUtf8(p.readAll());
    return ok;
}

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
    static const QRegularExpression gerado(QStringLiteral("\\b(RDB\\$[A-Z_]*\\d+|INTEG_\\d+|CHECK_\\d+)\\b"));
    QStringList linhas;
    for (QString linha : saida.split(u'\n')) {
        if (linha.contains(QLatin1String("CREATE DATABASE")))
            continue;
        linhas << linha.replace(gerado, QStringLiteral("<gerado>"));
    }
    // Objects come in the order of their ids, which a restore or a re-creation renumbers: the
    // blocks between blank lines are compared in name order.
    QStringList blocos = linhas.join(u'\n').split(QStringLiteral("\n\n"), Qt::SkipEmptyParts);
    for (QString &b : blocos)
        b = b.trimmed();
    std::sort(blocos.begin(), blocos.end());
    return blocos.join(QStringLiteral("\n\n")).toStdString();
}

QMap<QString, QStringList> linhasDasTabelas(fb::Conexao &conexao)
{
    fb::Transacao t(conexao, fb::OpcoesTransacao::leitura());
    QStringList tabelas;
    {
        fb::Comando c(t, QStringLiteral("SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS "
                                        "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND RDB$VIEW_BLR IS NULL"));
        c.executar();
        while (c.proximo())
            tabelas << c.campo(0).texto();
    }
    QMap<QString, QStringList> linhas;
    for (const QString &tabela : std::as_const(tabelas)) {
        fb::Comando c(t, QStringLiteral("SELECT * FROM \"%1\"").arg(tabela));
        c.executar();
        QStringList &daTabela = linhas[tabela];
        while (c.proximo()) {
            QStringList campos;
            for (int i = 0; i < c.colunas(); ++i)
                campos << (c.campo(i).nulo() ? QStringLiteral("<nulo>") : c.nomeColuna(i) + u'=' + c.campo(i).texto());
            daTabela << campos.join(u'|');
        }
        std::sort(daTabela.begin(), daTabela.end());
    }
    return linhas;
}
