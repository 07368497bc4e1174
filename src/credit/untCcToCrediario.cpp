/*
 * Runs the cut of open instalments from a window with a single action button. BtNovoClick fetches
 * the server connection when it is needed, hands it with the main one to truncarParcelasAbertas,
 * disconnects it if the window was given that duty, and only then reports the result.
 */
#include "credit/untCcToCrediario.h"

#include "credit/regras/ReparosCrediario.h"
#include "shell/Controles.h"
#include "shell/JanelaSemBorda.h"
#include "shell/untGradientGauge.h"
#include "shell/untAppException.h"
#include "shell/untDados.h"
#include "shell/untRotinas.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

#include <optional>

// The server connection is asked for when the button is pressed, not when the window opens. Only
// this constructor sets m_desconectar; with the other one the caller keeps control of its
// connection.
TfrmCcToCrediario::TfrmCcToCrediario(QWidget *parent)
    : TfrmCcToCrediario(dmDados->BDCorvantel, []() -> fb::Conexao & { return dmDados->servidor(); }, parent)
{
    m_desconectar = [] { dmDados->BDServidor.desconectar(); };
}

TfrmCcToCrediario::TfrmCcToCrediario(fb::Conexao &principal, std::function<fb::Conexao &()> servidor, QWidget *parent)
    : QDialog(parent ? parent : janelaPrincipal(), Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_principal(principal), m_servidor(std::move(servidor))
{
    setObjectName(QStringLiteral("frmCcToCrediario"));
    setWindowTitle(QStringLiteral("Corvantel - Contas dos Clientes - Crediário"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(criarTitulo(this, QStringLiteral("Contas dos Clientes - Crediário"), QColor(0, 0, 128),
                                  QColor(90, 140, 220)));
    auto *corpo = new QVBoxLayout;
    corpo->setContentsMargins(12, 12, 12, 12);
    auto *texto = new QLabel(QStringLiteral("Os valores em aberto das parcelas serão cortados em centavos."), this);
    texto->setWordWrap(true);
    corpo->addWidget(texto);
    BtNovo = new QPushButton(QStringLiteral("&Converter conta corrente em crediário"), this);
    btFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    corpo->addWidget(BtNovo);
    corpo->addWidget(btFechar);
    layout->addLayout(corpo);
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setSizeGripEnabled(false);
    layout->addWidget(StatusBar1);
    resize(420, 190);

    connect(BtNovo, &QPushButton::clicked, this, &TfrmCcToCrediario::BtNovoClick);
    connect(btFechar, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmCcToCrediario::BtNovoClick()
{
    // Once per window: a second cut would change nothing and switch the triggers again.
    BtNovo->setEnabled(false);
    StatusBar1->showMessage(QStringLiteral("Processando..."));
    QApplication::setOverrideCursor(Qt::WaitCursor);
    std::optional<QString> erro;
    try {
        // m_servidor runs inside the try, so a failed connection is reported like a failed cut.
        truncarParcelasAbertas(m_principal, m_servidor());
    } catch (const std::exception &e) {
        erro = registrarNoLog(e);
    }
    // Done after a failure as well. An error while disconnecting is logged and does not alter the
    // result shown, since the cut has already succeeded or failed.
    if (m_desconectar) {
        try {
            m_desconectar();
        } catch (const std::exception &e) {
            registrarNoLog(e);
        }
    }
    // Restored before the message opens, or the wait cursor would stay over it.
    QApplication::restoreOverrideCursor();
    StatusBar1->clearMessage();
    if (erro)
        MostrarMensagem(QStringLiteral("Erro ao converter as contas"), QString(), *erro);
    else
        MostrarMensagem(QStringLiteral("Concluido"));
}
