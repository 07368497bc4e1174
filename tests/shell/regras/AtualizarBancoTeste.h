#pragma once

// The fixture of the upgrade tests: a database of version 1 beside the one the creation command
// makes now.
//
// tests/dados/versao1-main.fbk and versao1-aux.fbk are the databases of version 1, the schema the
// first installations got: made by the creation command of that build (commit 3dfeac3) with
//     corvantel-criarbanco --sem-refdata versao1-main.fdb versao1-aux.fdb
//     gbak -b -user SYSDBA -password plumbroxi versao1-main.fdb versao1-main.fbk   (and aux)
// They stay as they are: every later step must bring them to what the creation command makes now.

#include "support/BancoTeste.h"
#include "support/BancoVersao1.h"

#include "platform/Ambiente.h"
#include "platform/ScriptSql.h"
#include "shell/regras/AtualizarBanco.h"

#include <QDir>
#include <QFile>

class AtualizarBanco : public BancoTeste {
protected:
    static inline const QDateTime Momento{QDate(2026, 3, 15), QTime(14, 30, 0)};

    static int versaoGravada(fb::Conexao &c)
    {
        fb::Transacao t(c, fb::OpcoesTransacao::leitura());
        fb::Comando q(t, QStringLiteral("SELECT MAX(ID) FROM CONTROLE_VERSAO_PC"));
        return q.executarUmaLinha() ? static_cast<int>(q.campo(0).inteiro()) : 0;
    }

    // ID and VERSAO of every row (the dates differ from one database to another).
    static QStringList versoes(fb::Conexao &c)
    {
        fb::Transacao t(c, fb::OpcoesTransacao::leitura());
        fb::Comando q(t, QStringLiteral("SELECT ID, VERSAO, DATA FROM CONTROLE_VERSAO_PC ORDER BY ID"));
        q.executar();
        QStringList linhas;
        while (q.proximo()) {
            EXPECT_FALSE(q.campo(2).nulo()) << "passo " << q.campo(0).inteiro() << " sem data";
            linhas << q.campo(0).texto() + u'=' + (q.campo(1).nulo() ? QStringLiteral("<nulo>") : q.campo(1).texto());
        }
        return linhas;
    }

    static bool temColuna(fb::Conexao &c, const QString &tabela, const QString &coluna)
    {
        fb::Transacao t(c, fb::OpcoesTransacao::leitura());
        fb::Comando q(t, QStringLiteral("SELECT 1 FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = :T AND RDB$FIELD_NAME = :C"));
        q.definir(QStringLiteral("T"), tabela).definir(QStringLiteral("C"), coluna);
        return q.executarUmaLinha();
    }

    static void rodar(fb::Conexao &c, const QString &sql) { executarScript(c, sql, QStringLiteral("teste")); }

    void SetUp() override
    {
        BancoTeste::SetUp(); // caminhoPrincipal and caminhoAuxiliar: what the creation command makes now
        antigoPrincipal = pasta.filePath(QStringLiteral("BDANTIGO.FDB"));
        antigoAuxiliar = pasta.filePath(QStringLiteral("BDANTIGOAUX.FDB"));
        for (const auto &[modelo, copia] : {std::pair{modeloVersao1(false), antigoPrincipal}, {modeloVersao1(true), antigoAuxiliar}}) {
            ASSERT_TRUE(QFile::copy(modelo, copia));
            QFile::setPermissions(copia, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        }
        Ambiente::definirAgora(Momento);
    }

    // The program's own steps followed by test steps.
    // Upgrades `banco` by one step while a till tries to connect at every stage: every try is
    // refused, the database is open to all again at the end, and its backup has `modoDaCopia`.
    static void atualizarComUmaIntrusa(const QString &banco, unsigned modoDaCopia);
    static PlanoBanco planoCom(const QStringList &sqls)
    {
        PlanoBanco plano = planoDoBanco(QStringLiteral("main"));
        for (const QString &sql : sqls) {
            const int n = plano.versao() + 1;
            plano.passos.append({n, QStringLiteral("%1_teste.sql").arg(n, 4, 10, QLatin1Char('0')), sql});
        }
        return plano;
    }

    QStringList copias() const { return QDir(pasta.path()).entryList({QStringLiteral("*.fbk")}, QDir::Files); }

    // What the console gets told; no workstation is waited for.
    struct Conversa {
        QStringList avisos;
        QStringList linhas;
        ConversaAtualizacao conversa()
        {
            ConversaAtualizacao c;
            c.avisar = [this](const QString &titulo, const QString &texto) { avisos << titulo + u'\n' + texto; };
            c.progresso = [this](const QString &linha) { linhas << linha; };
            return c;
        }
    };

    QString antigoPrincipal;
    QString antigoAuxiliar;
};
