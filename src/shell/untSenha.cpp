#include "shell/untSenha.h"

#include "shell/Controles.h"
#include "shell/Usuarios.h"
#include "shell/untDados.h"
#include "shell/untGradientGauge.h"
#include "shell/untRotinas.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <stdexcept>

PontoModal<bool()> pontoLogin{"Login", executarLoginJanela};

bool ExecutarLogin() { return pontoLogin(); }

bool executarLoginJanela()
{
    TfrmSenha janela;
    janela.exec();
    return janela.aceito();
}

TfrmSenha::TfrmSenha(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSenha"));
    QFont f(QStringLiteral("Verdana"));
    f.setPixelSize(12);
    setFont(f);
    setFixedSize(380, 190);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 12);
    GradientGauge1 = criarTitulo(this, QStringLiteral("Identifique-se, por favor"), Qt::black, Qt::white);
    layout->addWidget(GradientGauge1);

    auto *campos = new QFormLayout;
    campos->setContentsMargins(20, 12, 20, 6);
    Edit1 = new QLineEdit(this);
    Edit1->setMaxLength(20);
    digitarMaiusculas(Edit1);
    Edit2 = new QLineEdit(this);
    Edit2->setMaxLength(LarguraSenhaUsuario);
    digitarMaiusculas(Edit2);
    mascararSenha(Edit2);
    for (QLineEdit *e : {Edit1, Edit2})
        corAoFocar(e, Cores::VerdeClaro, Cores::infoTip());
    campos->addRow(QStringLiteral("Usuário:"), Edit1);
    campos->addRow(QStringLiteral("Senha:"), Edit2);
    layout->addLayout(campos);
    layout->addStretch(1);

    auto *botoes = new QHBoxLayout;
    botoes->setContentsMargins(20, 0, 20, 0);
    botoes->addStretch(1);
    btIdentificar = new QPushButton(QStringLiteral("&Identificar-se"), this);
    btDesistir = new QPushButton(QStringLiteral("&Desistir"), this);
    btIdentificar->setAutoDefault(false);
    btDesistir->setAutoDefault(false);
    botoes->addWidget(btIdentificar);
    botoes->addWidget(btDesistir);
    layout->addLayout(botoes);
    connect(btIdentificar, &QPushButton::clicked, this, &TfrmSenha::Identificar);
    connect(btDesistir, &QPushButton::clicked, this, &QDialog::reject);
    enterAvanca(this);
    Edit1->setFocus();
}

void TfrmSenha::showEvent(QShowEvent *e)
{
    setWindowTitle(QStringLiteral("Corvantel - Identificação de usuário"));
    m_aceito = false;
    QDialog::showEvent(e);
}

void TfrmSenha::Identificar()
{
    if (!dmDados->BDCorvantel.conectada())
        dmDados->conectarPrincipal();
    const Login login = verificarLogin(dmDados->BDCorvantel, Edit1->text(), Edit2->text());
    switch (login.resultado) {
    case ResultadoLogin::NaoCadastrado:
        MostrarMensagem(QStringLiteral("Usuário nao cadastrado"));
        Edit2->setFocus();
        return;
    case ResultadoLogin::SenhaIncorreta:
        MostrarMensagem(QStringLiteral("Senha Incorreta"));
        Edit2->setFocus();
        return;
    case ResultadoLogin::SemAcessoERP:
        MostrarMensagem(QStringLiteral("Atenção"), QStringLiteral("Acesso não autorizado"),
                        QStringLiteral("Usuário válido apenas para Tarqo"));
        Edit1->clear();
        Edit2->clear();
        Edit1->setFocus();
        return;
    case ResultadoLogin::NivelInvalido:
        if (escreverStatus)
            escreverStatus(1, Edit1->text());
        // Logged and shown by the error handler; the window stays open.
        throw std::runtime_error(QStringLiteral("O usuário %1 não tem nível de acesso definido.")
                                     .arg(Edit1->text()).toStdString());
    case ResultadoLogin::Aceito:
        break;
    }
    if (escreverStatus) {
        escreverStatus(1, Edit1->text());
        escreverStatus(2, QStringLiteral("ACESSO: %1").arg(login.sessao.nivel));
    }
    aplicarSessao(login.sessao);
    m_aceito = true;
    accept();
}
