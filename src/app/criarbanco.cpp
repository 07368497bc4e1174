// Creates the installed databases (main and auxiliary) from db/, embedded or on a server.

#include "masterdata/Clientes.h"
#include "shell/CriarBanco.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>

#include <cstdio>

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
    const QCommandLineOption senha(QStringLiteral("senha"), QStringLiteral("Senha do SYSDBA no servidor."), QStringLiteral("senha"),
                                   QStringLiteral("plumbroxi"));
    p.addOptions({caixa, refdata, semRefdata, senha});
    p.process(app);
    if (p.positionalArguments().size() != 2)
        p.showHelp(2);

    OpcoesCriacao o;
    o.principal = p.positionalArguments().at(0);
    o.auxiliar = p.positionalArguments().at(1);
    o.caixa = p.value(caixa);
    o.pastaRefdata = p.isSet(semRefdata) ? QString() : p.value(refdata);
    o.credenciais.senha = p.value(senha);
    try {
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
