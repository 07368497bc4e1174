#include "credit/untAutorizaAd.h"

#include "shell/Controles.h"
#include "shell/JanelaSemBorda.h"
#include "shell/untAppException.h"
#include "shell/untAutoriza.h"
#include "shell/untGradientGauge.h"
#include "shell/untRotinas.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmAutorizaAd *frmAutorizaAd = nullptr;
int TfrmAutorizaAd::ultimoBotao = 0;

TfrmAutorizaAd::TfrmAutorizaAd(fb::Conexao &conexao, QWidget *parent)
    : QDialog(parent ? parent : janelaPrincipal(),
              Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      m_conexao(conexao)
{
    setObjectName(QStringLiteral("frmAutorizaAd"));
    setWindowTitle(QStringLiteral("Tarqo - Autenticação"));
    QFont f(QStringLiteral("Verdana"));
    f.setPixelSize(12);
    setFont(f);
    setFixedSize(360, 170);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    GradientGauge1 =
        criarTitulo(this, QStringLiteral("Autorizar manutenção de parcela"), QColor(0, 0, 255), QColor(0, 0, 128));
    layout->addWidget(GradientGauge1);

    auto *corpo = new QVBoxLayout;
    corpo->setContentsMargins(16, 12, 16, 8);
    corpo->setSpacing(6);
    lbInforme = new QLabel(QStringLiteral("Informe a senha"), this);
    corpo->addWidget(lbInforme);
    edSenha = new QLineEdit(this);
    mascararSenha(edSenha);
    edSenha->setMinimumHeight(24);
    corpo->addWidget(edSenha);
    corpo->addStretch(1);
    layout->addLayout(corpo, 1);

    auto *botoes = new QHBoxLayout;
    botoes->setContentsMargins(16, 0, 16, 12);
    botoes->addStretch(1);
    btAutorizar = new QPushButton(QStringLiteral("&Autorizar"), this);
    btAutorizar->setDefault(true);
    btAutorizar->setMinimumWidth(100);
    btCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    btCancelar->setMinimumWidth(100);
    connect(btAutorizar, &QPushButton::clicked, this, &TfrmAutorizaAd::btAutorizarClick);
    connect(btCancelar, &QPushButton::clicked, this, &TfrmAutorizaAd::reject);
    botoes->addWidget(btAutorizar);
    botoes->addWidget(btCancelar);
    layout->addLayout(botoes);
}

void TfrmAutorizaAd::showEvent(QShowEvent *e)
{
    edSenha->clear();
    edSenha->setFocus();
    QDialog::showEvent(e);
}

void TfrmAutorizaAd::reject()
{
    ultimoBotao = 2;
    done(2);
}

void TfrmAutorizaAd::btAutorizarClick()
{
    ultimoBotao = 1;
    std::optional<QString> aprovador;
    try {
        aprovador = aprovadorDaSenha(m_conexao, edSenha->text(), DireitoSenha::Adiantamento);
    } catch (const std::exception &e) {
        MostrarMensagem(QStringLiteral("Não autorizado"), registrarNoLog(e));
        return;
    }
    if (!aprovador) {
        MostrarMensagem(QStringLiteral("Não autorizado"));
        edSenha->selectAll();
        edSenha->setFocus();
        return;
    }
    done(1);
}
