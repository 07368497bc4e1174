#pragma once

#include "platform/Firebird.h"
#include "shell/regras/Usuarios.h"

#include "shell/untAppException.h"

#include <QLabel>
#include <QMainWindow>
#include <QString>

#include <array>
#include <functional>
#include <optional>
#include <vector>

class InibidorProtecaoTela;
class QAction;
class QTimer;
class QMenu;
class QStatusBar;
class QToolBar;
class QToolButton;

// The login values (NivelAcesso, PermiteComissao, CodUsuario) live in shell/Usuarios.h; the modes
// read after login live here.
extern bool ModoPAF;
extern bool UsarCadProdAnt;

// The program's version text.
QString ObterVersao();

// The folder "data" beside the program file, else the fixed folder; none when neither exists.
std::optional<QString> localizarPastaDados(const QString &pastaPrograma, const QString &pastaFixa);

// --- What the start after login reads ------------------------------------------------------------

// One option as the start reads it: none when the row or the column is missing or holds null.
using OpcaoLida = std::optional<QString>;

// This cash box's options and the general options that the program keeps for the whole run.
struct OpcoesInicio {
    OpcaoLida LEITORFIXO, PORTALIETOR;
    OpcaoLida PAF, CAD_PROD_ANT, FORCAR_CFOP, CFOP_VENDA, CSOSN_VENDA, CST_PIS_VENDA, CST_COFINS_VENDA;
};
// Reads them in a read-only transaction of its own.
OpcoesInicio lerOpcoesInicio(fb::Conexao &conexao, const QString &caixa);
// The general options only (the taxation read again after the settings window).
OpcoesInicio lerOpcoesGerais(fb::Conexao &conexao);

// CNPJ + " - " + NOME_EMPRESA of the last company row; none when there is no company.
std::optional<QString> lerEmpresa(fb::Conexao &conexao);

// Runs PCCREDINDPT (the defaulting customers) in a transaction of its own and commits it.
void executarCredIndpt(fb::Conexao &conexao);

// Unpaid payables (PAGO 'N') due on or before `hoje`.
int contarContasVencidas(fb::Conexao &conexao, const QDate &hoje);
// The badge's text: none for 0, the number up to 99, "99+" from 100.
QString textoAvisoContas(int contas);

// A badge over a tool button (due payables, messages): white bold text on red, clickable.
class TBadge : public QLabel {
    Q_OBJECT
public:
    explicit TBadge(QWidget *parent);

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent *e) override;
};

// The main window: menus, tool bar, logo and status bar; it installs the error log and finds
// the data folder when created, and ends the program when it is closed.
class TfrmPrincipal : public QMainWindow {
    Q_OBJECT
public:
    // Creating the window runs FormCreate; with no data folder the process ends there.
    explicit TfrmPrincipal(QWidget *parent = nullptr);
    ~TfrmPrincipal() override;

    // Set after login and read through frmPrincipal by the other windows. The logged-in user's
    // code is the login value CodUsuario (shell/Usuarios.h).
    QString PastaDados;
    QString LeitorFixo, PortaLeitor;
    QString ForcarCFOP, CFOPVenda, CSOSNVenda, CSTPisVenda, CSTCofinsVenda;

    QMenu *Principal1;
    QMenu *Relatorios1;
    QMenu *Ferramentas1;
    QAction *Sobre1; // a top entry without submenu
    QToolBar *SpeedBar1;
    QToolButton *btClientes, *btProdutos, *btVendas, *btCaixa, *btReceber, *btPagar, *btFornecedores, *btUsuarios,
        *btConfigurar, *btMensagens, *btFechar;
    TBadge *lbContas; // due payables, over "Pagar"
    TBadge *lbmsg;    // messages, over "Mensagens"; nothing shows it
    QWidget *Panel1;
    QLabel *Image1;   // the shop's logo, centred and unscaled
    QStatusBar *StatusBar1;

    // The error log (".\Cvterros.log"); the product registers log a failed save through it.
    TAppException TratarErros;

    // The start after login, run once on the first showing (see showEvent): login, version,
    // company, logo, options and the due-payables badge.
    void FormShow();
    // Counts the due payables and sets the badge (shown by tmContasP 400 ms later).
    void AtualizaNotificacaoContas();
    void tmContasPTimer();
    void tmHoraTimer();
    // After "Configurar": the default taxation read again (no warning).
    void RecarregarTributacao();
    QTimer *tmContasP; // the badge's delay
    QTimer *tmHora;    // the clock of panel 5

    // Status bar panels 0 to 6.
    void definirPainel(int indice, const QString &texto);
    QString textoPainel(int indice) const;
    QLabel *painel(int indice) const { return m_paineis.at(static_cast<std::size_t>(indice)); }

    // The shutdown without a question: commit, disconnect, free the start-up windows and the
    // data module, end the process with code 0. Each step runs even when the one before failed.
    void FinalizarSistema();

    // SIGTERM (a logout or shutdown of the desktop) and SIGINT end the program as "Sair" does,
    // without the question: the shared transaction is rolled back (nobody confirmed that work), the
    // log says why, exit code 0. Installed once the database is open, in place of the embedded
    // engine's own handler, which would detach and leave the windows running with no database.
    void encerrarAoReceberSinal();

    // A start-up window that the shutdown frees, in the order of the calls, before the data module.
    void liberarAoFinalizar(std::function<void()> liberar);

    // The fixed data folder: Data in the working folder the program starts in (the product's
    // folder on a fixed drive, which a fresh install does not have).
    static QString PastaDadosFixa;
    // A folder of the product beside the fixed data folder (Comerciais, filizola), so under the
    // working folder.
    static QString pastaDoProduto(const QString &nome);
    // How the process ends; tests record the code instead.
    static std::function<void(int)> encerrarProcesso;

protected:
    // FormClose: asks "Finalizando Corvantel+"; only "&Sim" goes on to the shutdown.
    void closeEvent(QCloseEvent *e) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;
    void showEvent(QShowEvent *e) override;

private:
    void criarComponentes();
    void FormCreate();
    void Image1DblClick();
    void executarFinalizacao(bool desfazer = false);
    void finalizarPorSinal(int sinal);
    bool exigirEmpresa();
    void carregarLogo();
    // Steps of the options; `avisar` shows the taxation warning (the start only).
    void aplicarOpcoes(const OpcoesInicio &o);
    void aplicarTributacao(const OpcoesInicio &o, bool avisar);
    bool m_mostrada = false;

    std::array<QLabel *, 7> m_paineis{};
    std::vector<std::function<void()>> m_liberar;
    InibidorProtecaoTela *m_inibidor = nullptr;
};

extern TfrmPrincipal *frmPrincipal;
