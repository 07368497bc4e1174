// Creates the installed databases (main and auxiliary) from db/, embedded or on a server; with
// --atualizar, brings existing ones to this program's version instead (the shop's technician).

#include "masterdata/regras/Clientes.h"
#include "shell/regras/AtualizarBanco.h"
#include "shell/regras/CriarBanco.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QTextStream>

#include <cstdio>

namespace {

// Consulted when --senha is not given; senhaDoSysdba reads it and the option's help text quotes
// it, so both follow a change made here.
constexpr const char *VariavelSenha = "CORVANTEL_SENHA_SYSDBA";

// The upgrade on the console: no question is asked, a database open elsewhere is left alone.
int atualizar(const QStringList &caminhos, const QStringList &bancos, const fb::Credenciais &credenciais)
{
    ConversaAtualizacao conversa;
    conversa.avisar = [](const QString &titulo, const QString &texto) {
        std::printf("%s\n%s\n", qPrintable(titulo), qPrintable(texto));
        // Piped output is held in a buffer, so without the flush the notices and progress lines of
        // a long upgrade could appear only at its end.
        std::fflush(stdout);
    };
    conversa.progresso = [](const QString &linha) {
        std::printf("  %s\n", qPrintable(linha));
        std::fflush(stdout);
    };
    // The two lists run in parallel: bancos must hold a plan name for each path, at the same
    // position. The first database error ends the loop with status 1, so when the main database
    // fails the auxiliary one is not tried.
    for (qsizetype i = 0; i < caminhos.size(); ++i) {
        try {
            fb::Conexao conexao(caminhos[i], credenciais);
            const ResultadoAtualizacao r = atualizarBanco(conexao, planoDoBanco(bancos[i]), conversa, credenciais);
            // The backup's path tells whether work was done: empty means the database was already
            // current. With a backup, equal versions (7 and 7) mean that only routines or the
            // version table were redone, and different ones (5 and 7) a real upgrade.
            if (r.copia.isEmpty())
                std::printf("O banco de dados %s já está na versão %d.\n", qPrintable(caminhos[i]), r.para);
            else if (r.de == r.para)
                std::printf("Banco de dados %s na versão %d (rotinas ou tabela de versões refeitas). Cópia de segurança: %s\n",
                            qPrintable(caminhos[i]), r.para, qPrintable(r.copia));
            else
                std::printf("Banco de dados %s atualizado da versão %d para a versão %d. Cópia de segurança: %s\n",
                            qPrintable(caminhos[i]), r.de, r.para, qPrintable(r.copia));
        } catch (const fb::Erro &e) {
            std::fprintf(stderr, "%s\n", qPrintable(e.mensagem()));
            return 1;
        }
    }
    return 0;
}

// Where the SYSDBA password comes from: the option (visible to anyone running ps), "-" for standard
// input, else the environment, else the installation's own.
QString senhaDoSysdba(const QCommandLineParser &p, const QCommandLineOption &senha)
{
    // Asks whether the option was given, not whether it has text, so a given --senha always wins
    // over the environment.
    if (p.isSet(senha)) {
        const QString valor = p.value(senha);
        if (valor != QLatin1String("-"))
            return valor;
        // Takes a single line without its line ending, so a password piped in by a script arrives
        // without a trailing newline.
        QTextStream entrada(stdin);
        return entrada.readLine();
    }
    // A variable that is set but empty counts as absent and falls through to the default
    // credentials.
    if (const QString ambiente = qEnvironmentVariable(VariavelSenha); !ambiente.isEmpty())
        return ambiente;
    return fb::Credenciais{}.senha;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral("Cria os bancos de dados do Corvantel (principal e auxiliar)."));
    p.addHelpOption();
    p.addPositionalArgument(QStringLiteral("principal"), QStringLiteral("BDCORVANTEL.FDB: caminho, ou servidor:caminho"));
    p.addPositionalArgument(QStringLiteral("auxiliar"), QStringLiteral("BDAuxiliar.FDB: caminho, ou servidor:caminho"));
    const QCommandLineOption caixa(QStringLiteral("caixa"), QStringLiteral("Caixa desta estação."), QStringLiteral("codigo"),
                                   QStringLiteral("CAIXA001"));
    const QCommandLineOption refdata(QStringLiteral("refdata"), QStringLiteral("Pasta das tabelas IBGE, NCM, CFOP e CST."),
                                     QStringLiteral("pasta"), QStringLiteral(CORVANTEL_REFDATA_DIR));
    const QCommandLineOption semRefdata(QStringLiteral("sem-refdata"), QStringLiteral("Não carrega as tabelas de referência."));
    const QCommandLineOption senha(QStringLiteral("senha"),
                                   QStringLiteral("Senha do SYSDBA no servidor; \"-\" lê a senha da entrada padrão. "
                                                  "Sem esta opção vale a variável de ambiente %1, que o comando ps não mostra.")
                                       .arg(QLatin1String(VariavelSenha)),
                                   QStringLiteral("senha"));
    const QCommandLineOption atualizarOpcao(
        QStringLiteral("atualizar"),
        QStringLiteral("Atualiza bancos existentes para a versão deste programa (o auxiliar é opcional), "
                       "com uma cópia de segurança ao lado de cada um; nenhuma estação pode estar com eles abertos."));
    p.addOptions({caixa, refdata, semRefdata, senha, atualizarOpcao});
    // Ends the program itself on --help or on an unknown option, so the code below only sees
    // arguments that were parsed.
    p.process(app);
    // This branch returns before the creation options are read, so --caixa, --refdata and
    // --sem-refdata have no effect together with --atualizar.
    if (p.isSet(atualizarOpcao)) {
        const QStringList caminhos = p.positionalArguments();
        if (caminhos.isEmpty() || caminhos.size() > 2)
            p.showHelp(2);
        // Only the password is replaced; the other credentials keep their defaults.
        fb::Credenciais credenciais;
        credenciais.senha = senhaDoSysdba(p, senha);
        // Cuts the plan names to the number of paths: one path gives {main}, two give {main, aux}.
        // The position alone decides the plan, so the main database must come first.
        return atualizar(caminhos, QStringList{QStringLiteral("main"), QStringLiteral("aux")}.mid(0, caminhos.size()),
                         credenciais);
    }
    // showHelp exits with status 2 and does not return, which is why the two at() calls below find
    // both paths.
    if (p.positionalArguments().size() != 2)
        p.showHelp(2);

    OpcoesCriacao o;
    o.principal = p.positionalArguments().at(0);
    o.auxiliar = p.positionalArguments().at(1);
    o.caixa = p.value(caixa);
    // An empty folder tells criarBancos to load no reference tables; --sem-refdata wins even when
    // --refdata is also given.
    o.pastaRefdata = p.isSet(semRefdata) ? QString() : p.value(refdata);
    o.credenciais.senha = senhaDoSysdba(p, senha);
    try {
        // The files must exist before the connection below can open the main one. An error in
        // criarClienteAvulso also ends with status 1, but by then both databases have been
        // created.
        criarBancos(o);
        fb::Conexao principal(o.principal, o.credenciais);
        criarClienteAvulso(principal);
    } catch (const fb::Erro &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.mensagem()));
        return 1;
    }
    std::printf("Bancos criados: %s e %s (caixa %s)\n", qPrintable(o.principal), qPrintable(o.auxiliar),
                qPrintable(o.caixa));
    return 0;
}
