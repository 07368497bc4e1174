/*
 * Reads the declared lengths of a table's text columns from Firebird's system tables in one read
 * transaction.
 */
#include "shell/regras/LargurasColunas.h"

QHash<QString, int> largurasDeTexto(fb::Conexao &conexao, const QString &tabela)
{
    fb::Transacao t(conexao, fb::OpcoesTransacao::leitura());
    // Field types 14 and 37: CHAR and VARCHAR.
    fb::Comando c(t, QStringLiteral("SELECT TRIM(RF.RDB$FIELD_NAME), F.RDB$CHARACTER_LENGTH "
                                    "FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
                                    "WHERE RF.RDB$RELATION_NAME = :TABELA AND F.RDB$FIELD_TYPE IN (14, 37)"));
    // The catalog keeps unquoted names in upper case, so a lower-case name would match nothing; an
    // unknown table gives an empty map.
    c.definir(QStringLiteral("TABELA"), tabela.toUpper());
    c.executar();
    QHash<QString, int> larguras;
    while (c.proximo())
        if (!c.campo(1).nulo())
            larguras.insert(c.campo(0).texto().toUpper(), int(c.campo(1).inteiro()));
    t.commit();
    return larguras;
}
