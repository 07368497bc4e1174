#include "shell/untDados.h"

#include <QApplication>
#include <QMessageBox>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("Corvantel"));
    try {
        dmDados = new TdmDados;
    } catch (const fb::Erro &e) {
        QMessageBox::critical(nullptr, QStringLiteral("Corvantel"), e.mensagem());
        return 1;
    }
    QMessageBox::information(nullptr, QStringLiteral("Corvantel"),
                             QStringLiteral("Banco de dados conectado: %1").arg(dmDados->BDCorvantel.caminho()));
    delete dmDados;
    return 0;
}
