#include "masterdata/regras/LimpezaClientes.h"

#include "shell/regras/Rotinas.h"

#include <QRegularExpression>

#include <vector>

std::optional<QString> cpfAjustado(const QString &cpf)
{
    static const QRegularExpression numero(QStringLiteral("^[+-]?[0-9]+$"));
    static const QRegularExpression mascarado(QStringLiteral("^[0-9.\\-/ ]*[0-9][0-9.\\-/ ]*$"));
    const QString t = cpf.trimmed();
    if (numero.match(t).hasMatch()) {
        bool cabe = false;
        t.toLongLong(&cabe);
        if (cabe)
            return std::nullopt;
    }
    QString novo = CpfZerado;
    if (mascarado.match(t).hasMatch()) {
        novo.clear();
        for (QChar c : t)
            if (c.isDigit())
                novo += c;
    }
    if (novo == cpf)
        return std::nullopt;
    return novo;
}

namespace {

struct Cliente {
    QString cod, nome, cpf;
    bool nomeNulo = false;
};

std::vector<Cliente> clientesPorNome(fb::Transacao &t)
{
    std::vector<Cliente> r;
    fb::Comando c(t, QStringLiteral("SELECT COD, NOME, CPF FROM TBCLIENTES ORDER BY NOME"));
    c.executar();
    while (c.proximo())
        r.push_back({c.campo(0).texto(), c.campo(1).texto(), c.campo(2).texto(), c.campo(1).nulo()});
    return r;
}

QString identificar(const Cliente &c) { return c.cod + QStringLiteral(" - ") + c.nome; }

} // namespace

ResultadoLimpeza ajustarCpfs(fb::Conexao &conexao)
{
    ResultadoLimpeza r;
    fb::Transacao t(conexao);
    fb::Comando upd(t, QStringLiteral("UPDATE TBCLIENTES SET CPF = :CPF WHERE COD = :COD"));
    for (const Cliente &c : clientesPorNome(t)) {
        const std::optional<QString> novo = cpfAjustado(c.cpf);
        if (!novo)
            continue;
        try {
            upd.definir(QStringLiteral("CPF"), *novo).definir(QStringLiteral("COD"), c.cod);
            upd.executar();
        } catch (const fb::Erro &e) {
            throw ErroAjusteCpf(identificar(c), e); // the transaction rolls back as it goes
        }
        ++r.alterados;
    }
    t.commit();
    return r;
}

ResultadoLimpeza removerAcentos(fb::Conexao &conexao)
{
    ResultadoLimpeza r;
    fb::Transacao t(conexao);
    fb::Comando upd(t, QStringLiteral("UPDATE TBCLIENTES SET NOME = :NOME WHERE COD = :COD"));
    for (const Cliente &c : clientesPorNome(t)) {
        if (c.nomeNulo)
            continue;
        const QString novo = TirarAcentos(c.nome, false);
        if (novo == c.nome)
            continue;
        // A customer that cannot be written is left as it was; the others go on.
        t.executar(QStringLiteral("SAVEPOINT LIMPEZA"));
        try {
            upd.definir(QStringLiteral("NOME"), novo).definir(QStringLiteral("COD"), c.cod);
            upd.executar();
            t.executar(QStringLiteral("RELEASE SAVEPOINT LIMPEZA"));
            ++r.alterados;
        } catch (const fb::Erro &e) {
            t.executar(QStringLiteral("ROLLBACK TO SAVEPOINT LIMPEZA"));
            if (r.falhas.isEmpty())
                r.erro = e.mensagem();
            r.falhas << identificar(c);
        }
    }
    t.commit();
    return r;
}
