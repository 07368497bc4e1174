#include "shell/regras/AtualizarBanco.h"

#include "platform/Ambiente.h"
#include "platform/CopiaSeguranca.h"
#include "platform/ScriptSql.h"
#include "shell/regras/CriarBanco.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSet>
#include <QRegularExpression>

#include <utility>

const QString TextoBancoMaisNovo = QStringLiteral("Este banco de dados é de uma versão mais nova do programa");

namespace {

// The auxiliary database of the first installations: no version table, the receipt archive.
const QString ScriptTabelaVersaoAux = QStringLiteral(":/db/aux/1-tabelas/0_versao.sql");
const QString ScriptLinhaVersaoAux = QStringLiteral(":/db/aux/3-dados/0_versao.sql");

QString textoPasso(int numero) { return QStringLiteral("%1").arg(numero, 4, 10, QLatin1Char('0')); }

bool existe(fb::Conexao &conexao, const QString &sql, const QString &nome, const QString &coluna = {})
{
    fb::Transacao t(conexao, fb::OpcoesTransacao::leitura());
    fb::Comando c(t, sql);
    c.definir(QStringLiteral("N"), nome);
    if (c.temParametro(QStringLiteral("C")))
        c.definir(QStringLiteral("C"), coluna);
    return c.executarUmaLinha();
}

bool temTabela(fb::Conexao &conexao, const QString &tabela, const QString &coluna = {})
{
    if (coluna.isEmpty())
        return existe(conexao, QStringLiteral("SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = :N"), tabela);
    return existe(conexao,
                  QStringLiteral("SELECT 1 FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = :N AND RDB$FIELD_NAME = :C"),
                  tabela, coluna);
}

bool local(const QString &caminho) { return caminho.indexOf(u':') <= 1; }

// Steps recorded with VERSAO empty get their text once their routines are back.
void marcarRotinasProntas(fb::Transacao &t)
{
    t.executar(QStringLiteral("UPDATE CONTROLE_VERSAO_PC SET VERSAO = CAST(ID AS VARCHAR(10)) || '.0' "
                              "WHERE VERSAO IS NULL"));
}

// ------------------------------------------------------------------ routines

struct Rotina {
    QString tipo; // PROCEDURE, TRIGGER or VIEW
    QString nome;
};

QList<Rotina> rotinasDosScripts(const QStringList &scripts)
{
    static const QRegularExpression criar(
        QStringLiteral("^CREATE\\s+(?:OR\\s+ALTER\\s+)?(PROCEDURE|TRIGGER|VIEW)\\s+(\"[^\"]+\"|[A-Z0-9_$]+)"),
        QRegularExpression::CaseInsensitiveOption);
    QList<Rotina> rotinas;
    for (const QString &script : scripts)
        for (const QString &comando : dividirScript(lerScript(script))) {
            const auto m = criar.match(comando);
            if (!m.hasMatch())
                continue;
            QString nome = m.captured(2);
            nome = nome.startsWith(u'"') ? nome.mid(1, nome.size() - 2) : nome.toUpper();
            rotinas.append({m.captured(1).toUpper(), nome});
        }
    return rotinas;
}

bool existeEm(fb::Transacao &t, const QString &sql, const QString &nome)
{
    fb::Comando c(t, sql);
    c.definir(QStringLiteral("N"), nome);
    return c.executarUmaLinha();
}

bool rotinaExiste(fb::Transacao &t, const Rotina &r)
{
    if (r.tipo == QLatin1String("PROCEDURE"))
        return existeEm(t, QStringLiteral("SELECT 1 FROM RDB$PROCEDURES WHERE RDB$PROCEDURE_NAME = :N"), r.nome);
    if (r.tipo == QLatin1String("TRIGGER"))
        return existeEm(t, QStringLiteral("SELECT 1 FROM RDB$TRIGGERS WHERE RDB$TRIGGER_NAME = :N"), r.nome);
    return existeEm(t, QStringLiteral("SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = :N AND RDB$VIEW_BLR IS NOT NULL"),
                    r.nome);
}

QStringList dependentes(fb::Transacao &t, const QString &nome)
{
    // A view's column computed from another routine depends on it under the column's own
    // domain (RDB$nnn, type 3): it counts as the view that holds the column.
    fb::Comando c(t, QStringLiteral("SELECT DISTINCT TRIM(COALESCE(RF.RDB$RELATION_NAME, D.RDB$DEPENDENT_NAME)) "
                                    "FROM RDB$DEPENDENCIES D LEFT JOIN RDB$RELATION_FIELDS RF "
                                    "ON D.RDB$DEPENDENT_TYPE = 3 AND RF.RDB$FIELD_SOURCE = D.RDB$DEPENDENT_NAME "
                                    "WHERE D.RDB$DEPENDED_ON_NAME = :N "
                                    "AND COALESCE(RF.RDB$RELATION_NAME, D.RDB$DEPENDENT_NAME) <> :N"));
    c.definir(QStringLiteral("N"), nome);
    c.executar();
    QStringList nomes;
    while (c.proximo())
        nomes << c.campo(0).texto();
    return nomes;
}

// Drops the routines the scripts define, each after everything that uses it, inside `t`. The
// order comes from the dependencies as they stand before the first drop (the server clears a
// dropped routine's dependencies only when the transaction commits). One that something outside
// the scripts uses (a routine of the tills' program) stops the upgrade by name.
void descartarRotinas(fb::Transacao &t, const PlanoBanco &plano)
{
    QList<Rotina> restantes;
    QMap<QString, QStringList> usadaPor;
    for (const Rotina &r : rotinasDosScripts(plano.rotinas))
        if (rotinaExiste(t, r)) {
            restantes.append(r);
            usadaPor.insert(r.nome, dependentes(t, r.nome));
        }
    QSet<QString> descartadas;
    while (!restantes.isEmpty()) {
        QList<Rotina> presas;
        QStringList usos;
        for (const Rotina &r : std::as_const(restantes)) {
            QStringList quem;
            for (const QString &d : usadaPor.value(r.nome))
                if (!descartadas.contains(d))
                    quem << d;
            if (!quem.isEmpty()) {
                presas.append(r);
                usos << QStringLiteral("%1 (usada por %2)").arg(r.nome, quem.join(QStringLiteral(", ")));
                continue;
            }
            t.executar(QStringLiteral("DROP %1 \"%2\"").arg(r.tipo, r.nome));
            descartadas.insert(r.nome);
        }
        if (presas.size() == restantes.size())
            throw fb::Erro(QStringLiteral("Não foi possível recriar as rotinas do banco de dados: %1.")
                               .arg(usos.join(QStringLiteral("; "))));
        restantes = presas;
    }
}

// The routines dropped and created again from the scripts in one transaction, with the steps'
// rows marked done: a failure or a kill on the way leaves the old routines, every trigger included.
void recriarRotinas(fb::Conexao &conexao, const PlanoBanco &plano, const std::function<void(const QString &)> &progresso)
{
    fb::Transacao t(conexao);
    progresso(QStringLiteral("Retirando as rotinas para criá-las de novo"));
    descartarRotinas(t, plano);
    for (const QString &script : plano.rotinas) {
        progresso(QStringLiteral("Rotinas: %1").arg(script.mid(2)));
        for (const QString &comando : dividirScript(lerScript(script))) {
            try {
                t.executar(comando);
            } catch (const fb::Erro &e) {
                throw fb::Erro(QStringLiteral("%1: erro ao executar\n%2\n%3").arg(script.mid(2), comando.left(300), e.mensagem()),
                               e.codigo(), e.sqlcode());
            }
        }
    }
    marcarRotinasProntas(t);
    t.commit();
}

// MON$SHUTDOWN_MODE of the attached database: 0 online, 2 held for one attachment (single-user).
int modoDesligamento(fb::Conexao &conexao)
{
    fb::Transacao t(conexao, fb::OpcoesTransacao::leitura());
    fb::Comando c(t, QStringLiteral("SELECT MON$SHUTDOWN_MODE FROM MON$DATABASE"));
    return c.executarUmaLinha() ? static_cast<int>(c.campo(0).inteiro()) : 0;
}
constexpr int DesligadoUmaConexao = 2;

// Opens the database to every workstation again: the attachment of this program, the one allowed
// while it is held, is closed for it and opened again afterwards.
void liberarBanco(fb::Conexao &conexao, const fb::Credenciais &credenciais)
{
    conexao.desconectar();
    try {
        fb::mudarModoBanco(conexao.caminho(), fb::ModoBanco::Normal, credenciais);
    } catch (...) {
        conexao.reconectar();
        throw;
    }
    conexao.reconectar();
}

// ------------------------------------------------------------------ steps

void aplicarPasso(fb::Conexao &conexao, const PassoBanco &passo)
{
    fb::Transacao t(conexao);
    for (const QString &comando : dividirScript(passo.sql)) {
        try {
            t.executar(comando);
        } catch (const fb::Erro &e) {
            throw fb::Erro(QStringLiteral("O passo %1 (%2) não pôde ser aplicado. O servidor respondeu:\n%3\n\nComando:\n%4")
                               .arg(textoPasso(passo.numero), passo.nome, e.mensagem(), comando.left(300)),
                           e.codigo(), e.sqlcode());
        }
    }
    fb::Comando registro(t, QStringLiteral("INSERT INTO CONTROLE_VERSAO_PC (ID, VERSAO, DATA) "
                                           "VALUES (:ID, NULL, CURRENT_TIMESTAMP)"));
    registro.definir(QStringLiteral("ID"), passo.numero);
    registro.executar();
    t.commit();
}

QString lista(const QStringList &itens) { return itens.join(QStringLiteral(", ")); }

} // namespace

// ------------------------------------------------------------------ the plan

QString PlanoBanco::descricao() const
{
    return banco == QLatin1String("aux") ? QStringLiteral("auxiliar") : QStringLiteral("principal");
}

PlanoBanco planoDoBanco(const QString &banco)
{
    PlanoBanco plano;
    plano.banco = banco;
    QStringList arquivos;
    QDirIterator it(QStringLiteral(":/db/%1/passos").arg(banco), {QStringLiteral("*.sql")}, QDir::Files);
    while (it.hasNext())
        arquivos << it.next();
    arquivos.sort();
    static const QRegularExpression numero(QStringLiteral("^(\\d{4})_[^/]+\\.sql$"));
    static const QRegularExpression transacao(QStringLiteral("^(COMMIT|ROLLBACK)\\b"), QRegularExpression::CaseInsensitiveOption);
    for (const QString &arquivo : std::as_const(arquivos)) {
        const QString nome = QFileInfo(arquivo).fileName();
        const auto m = numero.match(nome);
        const int esperado = plano.versao() + 1;
        if (!m.hasMatch() || m.captured(1).toInt() != esperado)
            throw fb::Erro(QStringLiteral("Passo de atualização fora da ordem: %1 (o próximo é o %2).")
                               .arg(arquivo.mid(2), textoPasso(esperado)));
        PassoBanco passo{esperado, nome, lerScript(arquivo)};
        // The step is one transaction with its row; a COMMIT inside it would split it.
        for (const QString &comando : dividirScript(passo.sql))
            if (transacao.match(comando).hasMatch())
                throw fb::Erro(QStringLiteral("O passo %1 não pode terminar a transação (%2).").arg(arquivo.mid(2), comando));
        plano.passos.append(passo);
    }
    for (const QString &script : scriptsDoBanco(banco))
        if (script.contains(QLatin1String("/2-rotinas/")))
            plano.rotinas << script;
    return plano;
}

// ------------------------------------------------------------------ the database's state

SituacaoBanco lerSituacao(fb::Conexao &conexao, const PlanoBanco &plano)
{
    const QString tabela = QStringLiteral("CONTROLE_VERSAO_PC");
    const bool auxAntigo = plano.banco == QLatin1String("aux") && temTabela(conexao, QStringLiteral("TBRECIBOS"), QStringLiteral("RECIBO"));
    if (!temTabela(conexao, tabela)) {
        if (!auxAntigo)
            throw ErroVersaoBanco(QStringLiteral("O banco de dados %1 não é um banco de dados %2 do Corvantel: "
                                                 "não tem a tabela %3. Nada foi alterado.")
                                      .arg(conexao.caminho(), plano.descricao(), tabela));
        return {1, false, true};
    }
    fb::Transacao t(conexao, fb::OpcoesTransacao::leitura());
    fb::Comando c(t, QStringLiteral("SELECT MAX(ID), COUNT(*) - COUNT(VERSAO) FROM CONTROLE_VERSAO_PC"));
    c.executarUmaLinha();
    if (!c.campo(0).nulo())
        return {static_cast<int>(c.campo(0).inteiro()), c.campo(1).inteiro() > 0, false};
    // The auxiliary database of the first installations, its version table made by a start cut
    // short before its row (or left broken by a full disk): made again.
    if (auxAntigo)
        return {1, false, true};
    throw ErroVersaoBanco(QStringLiteral("O banco de dados %1 não registra a sua versão (a tabela %2 está vazia). "
                                         "Nada foi alterado.")
                              .arg(conexao.caminho(), tabela));
}

QStringList outrasEstacoes(fb::Conexao &conexao)
{
    fb::Transacao t(conexao, fb::OpcoesTransacao::leitura());
    fb::Comando c(t, QStringLiteral("SELECT MON$REMOTE_HOST, MON$REMOTE_ADDRESS, MON$REMOTE_PROCESS FROM MON$ATTACHMENTS "
                                    "WHERE MON$ATTACHMENT_ID <> CURRENT_CONNECTION AND MON$SYSTEM_FLAG = 0 "
                                    "ORDER BY MON$ATTACHMENT_ID"));
    c.executar();
    QStringList estacoes;
    while (c.proximo()) {
        QString estacao = c.campo(0).texto();
        if (estacao.isEmpty())
            estacao = c.campo(1).texto();
        if (estacao.isEmpty())
            estacao = QStringLiteral("este computador");
        const QString programa = QFileInfo(c.campo(2).texto().replace(u'\\', u'/')).fileName();
        if (!programa.isEmpty())
            estacao += QStringLiteral(" (%1)").arg(programa);
        if (!estacoes.contains(estacao))
            estacoes << estacao;
    }
    return estacoes;
}

QString arquivoCopiaSeguranca(const QString &caminho, int versao, const QDateTime &momento)
{
    // For "host:path" the folder is the server's, so the host stays out of the backup's name.
    const qsizetype doisPontos = caminho.indexOf(u':');
    const QString arquivo = doisPontos > 1 ? caminho.mid(doisPontos + 1) : caminho;
    qsizetype barra = std::max(arquivo.lastIndexOf(u'/'), arquivo.lastIndexOf(u'\\'));
    const QString pasta = arquivo.left(barra + 1);
    QString base = arquivo.mid(barra + 1);
    const qsizetype ponto = base.lastIndexOf(u'.');
    if (ponto > 0)
        base.truncate(ponto);
    return pasta + QStringLiteral("%1-v%2-%3.fbk").arg(base).arg(versao).arg(momento.toString(QStringLiteral("yyyyMMdd-HHmmss")));
}

// ------------------------------------------------------------------ the upgrade

namespace {

// The first installations' auxiliary database gets its version table (version 1), after its backup.
void criarTabelaVersaoAux(fb::Conexao &conexao)
{
    if (temTabela(conexao, QStringLiteral("CONTROLE_VERSAO_PC"))) {
        fb::Transacao t(conexao);
        t.executar(QStringLiteral("DROP TABLE CONTROLE_VERSAO_PC")); // empty: a start cut short made it
        t.commit();
    }
    executarScript(conexao, lerScript(ScriptTabelaVersaoAux), ScriptTabelaVersaoAux.mid(2));
    executarScript(conexao, lerScript(ScriptLinhaVersaoAux), ScriptLinhaVersaoAux.mid(2));
}

} // namespace

ResultadoAtualizacao atualizarBanco(fb::Conexao &conexao, const PlanoBanco &plano, const ConversaAtualizacao &conversa,
                                    const fb::Credenciais &credenciais)
{
    const SituacaoBanco situacao = lerSituacao(conexao, plano);
    ResultadoAtualizacao r{situacao.versao, situacao.versao, {}};
    const QString qual = QStringLiteral("%1 (%2)").arg(plano.descricao(), conexao.caminho());
    if (situacao.versao > plano.versao())
        throw ErroVersaoBanco(QStringLiteral("%1: o banco de dados %2 está na versão %3, e este programa usa a versão %4. "
                                             "Atualize o programa nesta estação.")
                                  .arg(TextoBancoMaisNovo, qual)
                                  .arg(situacao.versao)
                                  .arg(plano.versao()));
    const bool reservado = modoDesligamento(conexao) == DesligadoUmaConexao;
    if (situacao.versao == plano.versao() && !situacao.rotinasPendentes && !situacao.semTabelaVersao) {
        // An upgrade ended after its work and before it let the workstations in again.
        if (reservado)
            liberarBanco(conexao, credenciais);
        return r;
    }

    for (QStringList estacoes = outrasEstacoes(conexao); !estacoes.isEmpty(); estacoes = outrasEstacoes(conexao))
        if (!conversa.aguardarEstacoes || !conversa.aguardarEstacoes(estacoes))
            throw ErroVersaoBanco(QStringLiteral("O banco de dados %1 precisa ser atualizado, e está aberto em: %2. "
                                                 "Feche o Corvantel nessas estações e tente de novo; nada foi alterado.")
                                      .arg(qual, lista(estacoes)));

    QString copia = arquivoCopiaSeguranca(conexao.caminho(), situacao.versao, Ambiente::agora());
    for (int n = 2; local(conexao.caminho()) && QFileInfo::exists(copia); ++n)
        copia = arquivoCopiaSeguranca(conexao.caminho(), situacao.versao, Ambiente::agora())
                    .replace(QStringLiteral(".fbk"), QStringLiteral("-%1.fbk").arg(n));
    if (conversa.avisar) {
        // The box's first line does not wrap: the path goes in the text below it.
        const bool anterior = situacao.versao < plano.versao() || situacao.semTabelaVersao;
        const QString titulo = anterior
                                   ? QStringLiteral("O banco de dados %1 é de uma versão anterior do programa.").arg(plano.descricao())
                                   : QStringLiteral("A última atualização do banco de dados %1 não terminou.").arg(plano.descricao());
        const QString feito =
            situacao.versao < plano.versao()
                ? QStringLiteral("Ele será atualizado da versão %1 para a versão %2.").arg(situacao.versao).arg(plano.versao())
            : situacao.semTabelaVersao
                ? QStringLiteral("Ele passará a registrar a sua versão (versão %1).").arg(plano.versao())
                : QStringLiteral("As rotinas da versão %1 serão criadas de novo.").arg(situacao.versao);
        conversa.avisar(titulo, QStringLiteral("Banco: %1\n").arg(conexao.caminho()) + feito
                                    + QStringLiteral(" Antes, uma cópia de segurança do banco será gravada em %1.").arg(copia)
                                    + QStringLiteral(" Durante a atualização nenhuma outra estação consegue abrir o banco."));
    }
    auto progresso = [&](const QString &texto) {
        if (conversa.progresso)
            conversa.progresso(texto);
    };

    // Held for this program alone until the end, so that no till walks into dropped routines: its
    // own attachment is closed while the server ends the others and while the backup is read.
    progresso(QStringLiteral("Reservando o banco de dados para a atualização"));
    conexao.desconectar();
    try {
        if (!reservado)
            fb::mudarModoBanco(conexao.caminho(), fb::ModoBanco::Exclusivo, credenciais);
    } catch (const fb::Erro &e) {
        conexao.reconectar();
        throw fb::Erro(QStringLiteral("Não foi possível reservar o banco de dados %1 para a atualização; "
                                      "nada foi alterado.\n%2")
                           .arg(qual, e.mensagem()),
                       e.codigo(), e.sqlcode());
    }
    // From here on, whatever happens, the database is opened to the workstations again.
    auto liberarAoFim = [&] {
        try {
            fb::mudarModoBanco(conexao.caminho(), fb::ModoBanco::Normal, credenciais);
        } catch (const fb::Erro &e) {
            conexao.reconectar();
            throw fb::Erro(QStringLiteral("A atualização do banco de dados %1 terminou, mas ele não pôde ser liberado "
                                          "para as outras estações; ele o será na próxima partida do Corvantel.\n%2")
                               .arg(qual, e.mensagem()),
                           e.codigo(), e.sqlcode());
        }
        conexao.reconectar();
    };
    auto falhar = [&](const fb::Erro &e, const QString &texto) {
        if (conexao.conectada())
            conexao.desconectar();
        try {
            fb::mudarModoBanco(conexao.caminho(), fb::ModoBanco::Normal, credenciais);
        } catch (const fb::Erro &) {
            // The next start finds it held and lets it go; the upgrade's own failure is what is told.
        }
        try {
            conexao.reconectar();
        } catch (const fb::Erro &) {
        }
        throw fb::Erro(texto, e.codigo(), e.sqlcode(), e.detalhe());
    };

    progresso(QStringLiteral("Gravando a cópia de segurança em %1").arg(copia));
    try {
        fb::copiarSeguranca(conexao.caminho(), copia, credenciais);
    } catch (const fb::Erro &e) {
        // A copy cut short is no copy: it would only hold the disk that was missing.
        if (local(conexao.caminho()))
            QFile::remove(copia);
        falhar(e, QStringLiteral("Não foi possível gravar a cópia de segurança do banco de dados %1 em %2; "
                                 "o banco não foi atualizado e nada foi alterado.\n%3")
                      .arg(qual, copia, e.mensagem()));
    }
    r.copia = copia;

    try {
        conexao.reconectar();
        if (situacao.semTabelaVersao) {
            progresso(QStringLiteral("Criando a tabela de versões"));
            criarTabelaVersaoAux(conexao);
        }
        // The steps run with the routines of the version they start from (their triggers fire).
        for (const PassoBanco &passo : plano.passos) {
            if (passo.numero <= situacao.versao)
                continue;
            progresso(QStringLiteral("Passo %1: %2").arg(textoPasso(passo.numero), passo.nome));
            aplicarPasso(conexao, passo);
            r.para = passo.numero;
        }
        recriarRotinas(conexao, plano, progresso);
        conexao.desconectar();
    } catch (const fb::Erro &e) {
        falhar(e, QStringLiteral("A atualização do banco de dados %1 parou na versão %2.\n%3\n\n"
                                 "A cópia de segurança feita antes da atualização está em %4.")
                      .arg(qual)
                      .arg(r.para)
                      .arg(e.mensagem(), copia));
    }
    liberarAoFim();
    progresso(QStringLiteral("Banco de dados %1 na versão %2.").arg(qual).arg(r.para));
    return r;
}

void registrarPassosAplicados(fb::Conexao &conexao, const PlanoBanco &plano)
{
    fb::Transacao t(conexao);
    fb::Comando c(t, QStringLiteral("INSERT INTO CONTROLE_VERSAO_PC (ID, VERSAO, DATA) VALUES (:ID, NULL, CURRENT_TIMESTAMP)"));
    for (const PassoBanco &passo : plano.passos) {
        c.definir(QStringLiteral("ID"), passo.numero);
        c.executar();
    }
    marcarRotinasProntas(t);
    t.commit();
}
