/*
 * Identifies the user and passes the accepted session on to the program. ExecutarLogin goes
 * through its entry point to a modal TfrmSenha, where Identificar checks the typed name and
 * password and answers each kind of refusal in its own way. An initial password must first be
 * replaced through trocarSenhaInicial, which repeats a second prompt until the new one is saved,
 * the save fails or the user gives up. Status panels, session and error log are filled in after
 * that, and m_aceito carries the outcome back to the caller.
 */
#include "shell/untSenha.h"

#include "shell/Controles.h"
#include "shell/regras/Usuarios.h"
#include "shell/untDados.h"
#include "shell/untGradientGauge.h"
#include "shell/untRotinas.h"
#include "shell/untAppException.h"
#include "shell/JanelaSemBorda.h"

#include <QFormLayout>
#include <QKeyEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <stdexcept>

PontoModal<bool()> pontoLogin{"Login", executarLoginJanela};
PontoModal<std::optional<NovaSenha>(QString, QString)> pontoNovaSenha{"NovaSenha", pedirNovaSenhaJanela};

// Checks nothing itself: both texts go back as typed, and trocarSenhaInicial has them judged and
// calls again with the refusal in aviso. Each call builds a new window, so the fields start empty
// every time.
std::optional<NovaSenha> pedirNovaSenhaJanela(QString nome, QString aviso)
{
    QDialog janela(janelaPrincipal());
    janela.setWindowTitle(QStringLiteral("Corvantel - Troca de senha"));
    auto *layout = new QVBoxLayout(&janela);
    auto *texto = new QLabel(QStringLiteral("O usuário %1 ainda usa a senha inicial do sistema.\n"
                                            "Escolha uma nova senha para continuar.")
                                 .arg(nome),
                             &janela);
    layout->addWidget(texto);
    if (!aviso.isEmpty()) {
        auto *lbAviso = new QLabel(aviso, &janela);
        lbAviso->setStyleSheet(QStringLiteral("color: #a00000"));
        layout->addWidget(lbAviso);
    }
    auto *campos = new QFormLayout;
    auto *edNova = new QLineEdit(&janela);
    auto *edConfirmacao = new QLineEdit(&janela);
    for (QLineEdit *e : {edNova, edConfirmacao}) {
        // The same limit and upper-case typing as the login's password field, so a password chosen
        // here can be typed there in full.
        e->setMaxLength(LarguraSenhaUsuario);
        digitarMaiusculas(e);
        mascararSenha(e);
    }
    campos->addRow(QStringLiteral("Nova senha:"), edNova);
    campos->addRow(QStringLiteral("Confirmação de Senha:"), edConfirmacao);
    layout->addLayout(campos);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch(1);
    auto *ok = new QPushButton(QStringLiteral("&Gravar"), &janela);
    auto *cancelar = new QPushButton(QStringLiteral("&Cancelar"), &janela);
    // Enter in either field presses this button.
    ok->setDefault(true);
    botoes->addWidget(ok);
    botoes->addWidget(cancelar);
    layout->addLayout(botoes);
    QObject::connect(ok, &QPushButton::clicked, &janela, &QDialog::accept);
    QObject::connect(cancelar, &QPushButton::clicked, &janela, &QDialog::reject);
    if (janela.exec() != QDialog::Accepted)
        return std::nullopt;
    // The fields belong to janela and go with it on return, so their texts are copied out here.
    return NovaSenha{edNova->text(), edConfirmacao->text()};
}

bool ExecutarLogin() { return pontoLogin(); }

bool executarLoginJanela()
{
    TfrmSenha janela;
    janela.exec();
    // The flag decides, not exec's result: it becomes true only at the end of Identificar, so
    // giving up in any way returns false.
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
    // Buttons in a QDialog are auto-default unless told otherwise, and Enter in a field would
    // press one of them. Turning that off leaves Enter to enterAvanca and to this window's own
    // event filter.
    btIdentificar->setAutoDefault(false);
    btDesistir->setAutoDefault(false);
    botoes->addWidget(btIdentificar);
    botoes->addWidget(btDesistir);
    layout->addLayout(botoes);
    connect(btIdentificar, &QPushButton::clicked, this, &TfrmSenha::Identificar);
    connect(btDesistir, &QPushButton::clicked, this, &QDialog::reject);
    enterAvanca(this);
    // Enter on the password identifies at once (installed last, so it is asked before the rest).
    Edit2->installEventFilter(this);
    Edit1->setFocus();
}

bool TfrmSenha::eventFilter(QObject *objeto, QEvent *evento)
{
    if (objeto == Edit2 && evento->type() == QEvent::KeyPress) {
        const auto *k = static_cast<QKeyEvent *>(evento);
        // Enter on the numeric keypad carries KeypadModifier, so that bit is masked out before
        // testing for modifiers. Both plain Enter keys pass, while Shift+Enter leaves a bit set
        // and takes the normal route.
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && !(k->modifiers() & ~Qt::KeypadModifier)) {
            btIdentificar->click();
            // Consumes the key, so filters installed earlier and the field itself do not handle
            // the same Enter again.
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

void TfrmSenha::showEvent(QShowEvent *e)
{
    setWindowTitle(QStringLiteral("Corvantel - Identificação de usuário"));
    // Clears the result on every show, so an earlier acceptance cannot be read as the answer to a
    // new login.
    m_aceito = false;
    QDialog::showEvent(e);
}

void TfrmSenha::Identificar()
{
    // Connects on the first attempt, not when the window is built; later attempts find the
    // connection open and skip this.
    if (!dmDados->BDCorvantel.conectada())
        dmDados->conectarPrincipal();
    const Login login = verificarLogin(dmDados->BDCorvantel, Edit1->text(), Edit2->text());
    switch (login.resultado) {
    case ResultadoLogin::NaoCadastrado:
        MostrarMensagem(QStringLiteral("Usuário nao cadastrado"));
        // The typed name stays, since often only one of the two fields needs correcting; the wrong
        // password case does the same.
        Edit2->setFocus();
        return;
    case ResultadoLogin::SenhaIncorreta:
        MostrarMensagem(QStringLiteral("Senha Incorreta"));
        Edit2->setFocus();
        return;
    case ResultadoLogin::SemAcessoERP:
        MostrarMensagem(QStringLiteral("Atenção"), QStringLiteral("Acesso não autorizado"),
                        QStringLiteral("Usuário válido apenas para Tarqo"));
        // Here the account itself is refused, so both fields are emptied for another user to start
        // from the name.
        Edit1->clear();
        Edit2->clear();
        Edit1->setFocus();
        return;
    case ResultadoLogin::NivelInvalido:
        // escreverStatus may be unset, so it is tested before each use. Panel 1 shows the name
        // even though this login goes no further.
        if (escreverStatus)
            escreverStatus(1, Edit1->text());
        // Logged and shown by the error handler; the window stays open.
        throw std::runtime_error(QStringLiteral("O usuário %1 não tem nível de acesso definido.")
                                     .arg(Edit1->text()).toStdString());
    case ResultadoLogin::Aceito:
        break;
    }
    // The second test runs only when the first says a change is due, so other users never see the
    // prompt. A false result returns before the status panels and the session are touched: the
    // name stays and the password must be typed again.
    if (exigeTrocaDeSenha(Edit2->text()) && !trocarSenhaInicial(login.sessao.cod)) {
        Edit2->clear();
        Edit2->setFocus();
        return;
    }
    if (escreverStatus) {
        escreverStatus(1, Edit1->text());
        escreverStatus(2, QStringLiteral("ACESSO: %1").arg(login.sessao.nivel));
    }
    aplicarSessao(login.sessao);
    // The error log names who is logged in from now on.
    if (TAppException *log = TAplicacao::tratador())
        log->UserName = Edit1->text();
    // Set before accept, which ends the modal loop; executarLoginJanela reads it right after.
    m_aceito = true;
    accept();
}

bool TfrmSenha::trocarSenhaInicial(const QString &cod)
{
    // The password that verifarLogin has just accepted. It serves both as the old value the new
    // one is judged against and as the current one trocarSenha receives.
    const QString atual = Edit2->text();
    QString aviso;
    // One round per proposal. The first prompt has an empty aviso; if criticarNovaSenha refuses,
    // its text becomes the aviso of the next prompt, and a proposal without a refusal goes on to
    // be saved.
    for (;;) {
        const std::optional<NovaSenha> nova = pontoNovaSenha(Edit1->text(), aviso);
        if (!nova) {
            MostrarMensagem(QStringLiteral("Atenção"), QStringLiteral("A senha inicial precisa ser trocada"),
                            QStringLiteral("antes do primeiro uso do sistema."));
            return false;
        }
        if (const auto recusa = criticarNovaSenha(atual, nova->senha, nova->confirmacao)) {
            aviso = *recusa;
            continue;
        }
        // A failed save is reported and ends the loop instead of asking again; Identificar then
        // treats it like a cancelled change.
        try {
            trocarSenha(dmDados->BDCorvantel, cod, atual, nova->senha);
        } catch (const std::exception &e) {
            avisarErro(QStringLiteral("Não foi possível trocar a senha"), e);
            return false;
        }
        return true;
    }
}
