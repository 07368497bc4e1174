/*
 * Cuts a script into statements in one pass over its characters, then runs them in order. Text
 * gathers in a buffer until the current terminator closes it; a SET TERM statement changes that
 * terminator and is not returned. The first failure stops the run, and the statements before it
 * stay committed.
 */
#include "platform/ScriptSql.h"

#include <QRegularExpression>

QStringList dividirScript(const QString &script)
{
    QStringList comandos;
    QString terminador = QStringLiteral(";");
    QString atual;
    const qsizetype n = script.size();
    static const QRegularExpression setTerm(QStringLiteral("^\\s*SET\\s+TERM\\s+(\\S+)\\s*$"),
                                            QRegularExpression::CaseInsensitiveOption);
    auto fechar = [&]() {
        const QString c = atual.trimmed();
        atual.clear();
        if (c.isEmpty())
            return;
        // With ; in force, "SET TERM ^ ;" arrives here as "SET TERM ^" and makes ^ the terminator.
        const auto m = setTerm.match(c);
        if (m.hasMatch()) {
            terminador = m.captured(1);
            return;
        }
        comandos << c;
    };
    for (qsizetype i = 0; i < n;) {
        const QChar c = script[i];
        // A doubled quote, as in 'it''s', reads as two literals side by side and is copied
        // unchanged; an unclosed one runs to the end.
        if (c == u'\'' || c == u'"') {
            qsizetype j = i + 1;
            while (j < n && script[j] != c)
                ++j;
            atual += script.mid(i, j - i + 1);
            i = j + 1;
        } else if (c == u'-' && i + 1 < n && script[i + 1] == u'-') {
            qsizetype j = script.indexOf(u'\n', i);
            // The line break stays, so it still parts the words around the comment.
            i = j < 0 ? n : j;
        } else if (c == u'/' && i + 1 < n && script[i + 1] == u'*') {
            qsizetype j = script.indexOf(QStringLiteral("*/"), i + 2);
            const qsizetype fim = j < 0 ? n : j + 2;
            // Comments inside a routine's body are kept; between statements they are dropped.
            if (!atual.trimmed().isEmpty())
                atual += script.mid(i, fim - i);
            i = fim;
        } else if (QStringView(script).mid(i).startsWith(terminador)) {
            i += terminador.size();
            fechar();
        } else {
            atual += c;
            ++i;
        }
    }
    // A last statement without a terminator counts too.
    fechar();
    return comandos;
}

void executarScript(fb::Conexao &conexao, const QString &script, const QString &nomeArquivo)
{
    for (const QString &comando : dividirScript(script)) {
        fb::Transacao t(conexao);
        try {
            t.executar(comando);
            t.commit();
        } catch (const fb::Erro &e) {
            throw fb::Erro(QStringLiteral("%1: erro ao executar\n%2\n%3")
                               .arg(nomeArquivo, comando.left(300), e.mensagem()),
                           e.codigo(), e.sqlcode());
        }
    }
}
