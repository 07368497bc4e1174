#pragma once

// The receipt tests' ground (regras/BaseRecebimento.h) and what the tests of windows add to it.

#include "regras/BaseRecebimento.h"
#include "shell/untRotinas.h"

#include <QString>
#include <QStringList>

class QWidget;

namespace apoio {

// A look at the window (a PNG named `nome`) when CORVANTEL_CAPTURA_DIR names a folder.
void capturar(QWidget &janela, const QString &nome);

// The first line of every message a script was asked, in order.
QStringList mensagensPedidas(const RoteiroModal<int(QString, QString, QString, TipoMensagem, BotaoPadrao)> &roteiro);

} // namespace apoio
