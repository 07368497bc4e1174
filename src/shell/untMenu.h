#pragma once

// The main window's menu tree and tool bar as one table: every entry with its caption, key,
// visibility, access rule and action. An action is named by a key:
//  - the window class for a window opened as it is ("TfrmCadClientes"); several entries that open
//    the same window share its key;
//  - the entry's own name for an entry that prompts and sets a report up first ("RelCliGeral1");
//  - "@" + another entry's name to run that entry, its own rule included ("@ContasAPagar1");
//  - the shell's own actions ("Sobre", "Receber", "Carga", ...), registered here.
// A subsystem above the shell wires its window with one line, registering the key's action
// (see registrarJanela below and src/app/Programa.cpp). A key with nothing registered shows
// "Em construção" and does nothing else.

#include "platform/Firebird.h"
#include "shell/regras/RegrasMenu.h"
#include "shell/JanelaSemBorda.h" // janelaPrincipal(): the parent of the windows the menu opens
#include "shell/untSeams.h"

#include <QDialog>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <span>

class TfrmPrincipal;

// The access rules of the entries. Levels compare as signed numbers; a lower number opens more.
enum class Regra {
    Livre,             // always
    Nivel2,            // NivelAcesso < 2, else "Requer senha ADM"
    Nivel0,            // NivelAcesso <= 0, else "Requer senha ADM"
    Nivel0Manutencao,  // NivelAcesso <= 0, else "Requer senha de Manutenção"
    Nivel3,            // NivelAcesso < 3, else "Requer senha ADM"
    Comissao,          // PermiteComissao = "S"
};

// The third line of the refusal ("Acesso não permitido", empty, this line); none when it passes.
std::optional<QString> recusaDaRegra(Regra regra, int nivel, const QString &permiteComissao);
// Checks the rule against the logged-in user; a refusal is shown (kind "!") and false returned.
bool verificarRegra(Regra regra);
// A window opened from another window: the rules of every menu entry that opens it (action key
// `chave`, "TfrmCadCCOperacoes") apply as if it were opened from the menu.
bool verificarRegraDaJanela(const QString &chave);

enum class Visibilidade { Visivel, Oculta, Desabilitada };

struct EntradaMenu {
    const char *nome;    // unique name (object name of the item, or of the tool button)
    const char *pai;     // the menu it belongs to; "MainMenu1" the menu bar, "SpeedBar1" the tool bar
    const char *legenda; // caption as shown (a tool button's own caption, for lists)
    const char *atalho;  // key ("Ctrl+C", "F5"), nullptr for none
    Visibilidade visibilidade;
    Regra regra;
    const char *acao;    // action key; nullptr: the entry has no handler
};

// Every entry in menu order (a menu is an entry that others name as their `pai`), then the tool bar.
std::span<const EntradaMenu> entradasMenu();
const EntradaMenu *entradaMenu(const QString &nome);

// Runs an entry: its rule, then its action. Errors go to the error log; the program stays usable.
void executarEntrada(const QString &nome);

// --- Actions ------------------------------------------------------------------------------------

using AcaoMenu = std::function<void()>;

// Sets the action of a key (an empty function removes it); returns the one it replaces.
AcaoMenu registrarAcao(const QString &chave, AcaoMenu acao);
bool acaoRegistrada(const QString &chave);
// Runs the action of a key; a key with nothing registered shows "Em construção".
void executarAcao(const QString &chave);
// Whether an entry's action really opens something: every window it can end in is registered.
bool acaoPronta(const QString &chave);

// Reachable entries (neither hidden nor disabled, nor under such a menu) whose action is not
// ready yet, as "Menu › Submenu › Entry" (tool buttons as "Barra › Legenda").
QStringList entradasEmConstrucao();

// Shows a task window modally and returns its modal result. Tests answer it with a RoteiroModal
// that inspects the window while it is "shown".
int exibirModalJanela(QDialog *janela);
extern PontoModal<int(QDialog *)> pontoExibirModal;
inline int ExibirModal(QDialog &janela) { return pontoExibirModal(&janela); }

// The plain task window: made by `criar`, shown modally, freed (also when showing it fails).
template <typename Criar>
AcaoMenu abrirJanelaCriada(Criar criar)
{
    return [criar] {
        std::unique_ptr<QDialog> janela(criar());
        ExibirModal(*janela);
    };
}

// The plain task window created into its global (when it has one), shown modally, freed.
template <typename Janela>
AcaoMenu abrirJanela(Janela **global = nullptr)
{
    return [global] {
        auto *janela = new Janela(janelaPrincipal());
        if (global)
            *global = janela;
        struct Liberar {
            Janela *j;
            Janela **g;
            ~Liberar()
            {
                if (g && *g == j)
                    *g = nullptr;
                delete j;
            }
        } liberar{janela, global};
        ExibirModal(*janela);
    };
}

// One line per window: registrarJanela<TfrmCadClientes>("TfrmCadClientes", &frmCadClientes);
template <typename Janela>
void registrarJanela(const QString &chave, Janela **global = nullptr)
{
    registrarAcao(chave, abrirJanela<Janela>(global));
}

// --- Rules of particular entries: shell/regras/RegrasMenu.h ---------------------------------------

// The messages pop-up rolling out from top to bottom (300 ms), not modal.
void mostrarMensagens();

// --- The main window ----------------------------------------------------------------------------

// Builds the menu tree under the main window's four top entries and binds the tool bar's buttons
// and the payables badge to their entries.
void montarMenu(TfrmPrincipal &principal);

// Called after the payables window closes, to count the due payables again (the main window's
// start sets it to its count).
extern std::function<void()> aoFecharContasAPagar;
