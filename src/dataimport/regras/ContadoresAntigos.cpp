#include "dataimport/regras/ContadoresAntigos.h"

#include "shell/regras/Codigos.h"

QList<ContadorMigrado> migrarContadores(fb::Conexao &conexao)
{
    QList<ContadorMigrado> lidos;
    {
        fb::Transacao t(conexao, fb::OpcoesTransacao::leitura());
        fb::Comando c(t, QStringLiteral("SELECT * FROM TBCODIGOS"));
        if (!c.executarUmaLinha())
            return lidos;
        for (int i = 0; i < c.colunas(); ++i) {
            bool ok = false;
            const std::int64_t v = c.campo(i).texto().trimmed().toLongLong(&ok);
            lidos.append({c.nomeColuna(i), ok ? v : 0});
        }
    }
    // A counter only goes up: going back would hand out codes that rows already have.
    for (ContadorMigrado &m : lidos)
        m.contador = elevarContador(conexao, m.tabela, m.legado);
    return lidos;
}
