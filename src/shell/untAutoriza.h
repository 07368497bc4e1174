#pragma once

#include "platform/Firebird.h"
#include "shell/untSeams.h"

#include <QDate>
#include <QDateTime>
#include <QDialog>
#include <QString>

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class TGradientGauge;

// The supervisor's answer. The approver is kept for the caller; the logged-in user
// (TfrmPrincipal.CodUsuario) never changes: cash-box entries and products keep stamping them.
struct Autorizacao {
    int resultado = 2;               // 1 approved, 2 refused (the dialog's modal result)
    std::optional<QString> aprovador; // COD of the approving user; none for the day's code
    int aguardarSegundos = 0;         // refused: too many wrong passwords, no try is tested for so long
    bool aprovada() const { return resultado == 1; }
};

// Today's override code (four digits) from the database (PC_SENHA_DIA); none when the
// installation has no secret.
std::optional<QString> senhaDoDia(fb::Conexao &conexao, const QDate &dia);

// Which right a password must carry: TBUSER.LIMITE (sales above the limit, discounts, edits) or
// TBUSER.ADIANTAMENTO (cash advances).
enum class DireitoSenha { Limite, Adiantamento };
// The first user (by code) whose SENHA is the text upper-cased, else exactly as typed: its COD
// when that user has the right ("S"); none otherwise.
std::optional<QString> aprovadorDaSenha(fb::Conexao &conexao, const QString &senha, DireitoSenha direito);

// Wrong supervisor passwords in a row, whichever window, process or cash box asked: kept in the
// database (TBSENHAS_ERRADAS), per workstation and for the whole shop. After TentativasLivres wrong
// ones on a workstation, or TentativasLivresLoja in the whole shop, every new try waits longer
// (esperaAposErradas), so the day's code and the supervisors' passwords cannot be found by trying
// them all, however many times the program is started again. A right password ends the run.
constexpr int TentativasLivres = 3;
constexpr int TentativasLivresLoja = 10;
// Seconds to wait after `erradas` wrong passwords in a row: none up to `livres`, then 30,
// doubling with each wrong one, at most 15 minutes.
int esperaAposErradas(int erradas, int livres = TentativasLivres);
// The key of this workstation's count: its cash box and its host name.
QString estacaoSupervisor();
// The key of the whole shop's count.
inline const QString EstacaoLoja = QStringLiteral("*");

// Tests one typed password: the day's code (for the sales right only); else the first user (by
// code) whose SENHA is the text upper-cased, else exactly as typed; that user approves only with
// the right asked for ("S"). While the wait after wrong passwords runs, nothing is tested. Every
// refused try goes to the error log with the workstation and the logged-in user. Each try is
// counted, in a short transaction of its own, before the password is tested: a process ended in
// between has spent its try.
Autorizacao verificarAutorizacao(fb::Conexao &conexao, const QString &senha, const QDate &hoje,
                                 DireitoSenha direito = DireitoSenha::Limite,
                                 const QString &estacao = estacaoSupervisor());

// "Tarqo - Autenticação": the supervisor types a password; "&Autorizar" tests it (a refusal
// says "Não autorizado" and leaves the window open for another try), "&Cancelar", Esc or the
// close box answer 2.
class TfrmAutoriza : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAutoriza(fb::Conexao &conexao, QWidget *parent = nullptr);
    // The same dialog asking for another right, titled `titulo`; only the sales right accepts the
    // day's code.
    TfrmAutoriza(fb::Conexao &conexao, DireitoSenha direito, const QString &titulo, QWidget *parent = nullptr);

    TGradientGauge *GradientGauge1;
    QLabel *lbInforme;
    QLineEdit *edSenha;
    QPushButton *btAutorizar;
    QPushButton *btCancelar;

    // The approver of the last approval (none for the day's code or a refusal).
    const std::optional<QString> &aprovador() const { return m_aprovador; }

    // "&Autorizar": closes with 1 when the password approves.
    void btAutorizarClick();

public slots:
    void reject() override;

protected:
    void showEvent(QShowEvent *e) override;

private:
    fb::Conexao &m_conexao;
    DireitoSenha m_direito;
    std::optional<QString> m_aprovador;
};

// The one instance, created at start-up and reused (PedirAutorizacao creates one when absent).
extern TfrmAutoriza *frmAutoriza;

// The caller's protocol in one call: sets the title bar to the action ("Autorizar desconto"),
// empties the password, shows the dialog modally and returns its answer. An empty action keeps the
// title the dialog showed last.
Autorizacao PedirAutorizacao(const QString &acao);

// Its entry point: production shows the real window; tests answer with a RoteiroModal.
extern PontoModal<Autorizacao(QString)> pontoPedirAutorizacao;
Autorizacao pedirAutorizacaoJanela(QString acao);

// Reversals of money received (from the statement, the reversal window, credit maintenance): open
// to access levels below NivelLivreEstorno, as the menu's reversal window; any other user needs the
// supervisor's approval first. A refusal goes to the error log with the workstation and the user.
constexpr int NivelLivreEstorno = 2;
bool autorizarEstorno(const QString &acao);
