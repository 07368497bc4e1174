// Draws counter numbers for the two-workstation tests: sortear <database> <key> <count>
// prints one number per line.

#include "shell/untDados.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "uso: corvantel-sortear banco chave quantidade\n");
        return 2;
    }
    try {
        fb::Conexao c(QString::fromLocal8Bit(argv[1]));
        const int n = QByteArray(argv[3]).toInt();
        for (int i = 0; i < n; ++i)
            std::printf("%s\n", qPrintable(gerarCodigo(c, QString::fromLocal8Bit(argv[2]), 8)));
    } catch (const fb::Erro &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.mensagem()));
        return 1;
    }
    return 0;
}
