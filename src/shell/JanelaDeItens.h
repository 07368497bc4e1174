#pragma once

// Pieces the windows that type a note and its items share: the typed fields and their labels, the
// grid of confirmed items, the Novo/Cancelar/Gravar/Fechar buttons with their keys, and the field
// exits.

#include <QString>

#include <array>
#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

class LeitorSerial;
class QGridLayout;
class QKeyEvent;
class QLineEdit;
class QObject;
class QPushButton;
class QTableWidget;
class QWidget;

// A typed field named `nome` (at most `largura` characters), light green while it has the focus;
// `filtro` sees its events (the field exits).
QLineEdit *campoDigitado(QWidget *pai, const char *nome, int largura, QObject *filtro);

// `rotulo` above `campo` in the grid, both `largura` columns wide.
void rotuloAcima(QGridLayout *grade, int linha, int coluna, const QString &rotulo, QWidget *campo, int largura = 1);

// The grid of the items: Produto, Descrição, QNT, Valor, Total; whole rows, read-only, shaded.
QTableWidget *gradeDeItens(QWidget *pai);
// The grid holds these rows (the numbers right-aligned) and the last one is selected.
void mostrarNaGradeDeItens(QTableWidget *grade, const std::vector<std::array<QString, 5>> &linhas);

// The window's "&Novo [F2]", "&Cancelar [ESC]", "&Gravar [F10]" and "&Fechar [ESC]".
struct BotoesLancamento {
    QPushButton *novo, *cancelar, *gravar, *fechar;
};
void criarBotoesLancamento(QWidget *janela, QPushButton *&novo, QPushButton *&cancelar, QPushButton *&gravar,
                           QPushButton *&fechar);
// Novo and Fechar while nothing is open; Cancelar, Gravar and `comLancamento` while it is.
void travarBotoesLancamento(const BotoesLancamento &b, bool aberto,
                            std::initializer_list<QPushButton *> comLancamento = {});
// F2 starts, Esc closes (or cancels what is open), F10 saves; true when the key is one of them.
bool teclaDeLancamento(const BotoesLancamento &b, int tecla);

// Enter on a choice (a radio button) of the window goes on to the next field; true when it did.
bool enterNaEscolha(QWidget *janela, const QKeyEvent *e);

// Opens the fixed barcode reader when this station uses one and it is not open yet; false when it
// could not be opened (the window says why).
bool ligarLeitorFixo(LeitorSerial *leitor);
// A code from the reader: its digits into `campo`, which takes the focus.
void codigoLidoNoCampo(QLineEdit *campo, const QString &codigo);

// Runs `saida`, the exit of a field the user left; the focus moves it makes are not exits
// (`verificando` holds meanwhile), and an error shows under the window's title.
void executarSaida(QWidget *janela, bool &verificando, const std::function<void()> &saida);

// The exit of `campo` when it is one of `saidas`.
template <class Janela>
void saidaDoCampo(Janela *janela, QObject *campo, bool &verificando,
                  std::initializer_list<std::pair<QObject *, void (Janela::*)()>> saidas)
{
    for (const auto &[c, saida] : saidas)
        if (c == campo) {
            executarSaida(janela, verificando, [janela, s = saida] { (janela->*s)(); });
            return;
        }
}
