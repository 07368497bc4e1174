#pragma once

// What every register shares apart from its window: the browse/edit state machine behind the
// buttons and keys, and the reads and writes of one master table.

#include "platform/Firebird.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantHash>

#include <optional>

// Browsing shows the rows read-only; inserting and editing make the fields writable and leave
// only "Gravar" and "Cancelar" enabled.
enum class EstadoCadastro { Navegando, Inserindo, Alterando };

// The command buttons of a register (the navigator counts as one).
enum class BotaoCadastro { Novo, Alterar, Excluir, Gravar, Cancelar, Fechar, Navegador };

struct BotoesCadastro {
    bool novo = false, alterar = false, excluir = false, gravar = false, cancelar = false, fechar = false,
         navegador = false;
    bool habilitado(BotaoCadastro b) const;
};

// The state machine of a register. The buttons and the fields follow the state alone; each key
// presses its button only while that button is enabled.
class MaquinaCadastro {
public:
    EstadoCadastro estado() const { return m_estado; }
    bool editando() const { return m_estado != EstadoCadastro::Navegando; }

    static BotoesCadastro botoes(EstadoCadastro estado);
    BotoesCadastro botoes() const { return botoes(m_estado); }
    // Data fields are writable only while editing.
    bool camposEditaveis() const { return editando(); }

    // The button a key presses (F2 Novo, F5 Alterar, F6 Excluir, F7 Cancelar, F10 Gravar,
    // Esc Fechar); none for other keys.
    static std::optional<BotaoCadastro> botaoDaTecla(int tecla);

    // Transitions; each returns false (and changes nothing) when the current state refuses it.
    bool novo();      // Navegando -> Inserindo
    bool alterar();   // Navegando -> Alterando
    bool gravou();    // editing -> Navegando, after a successful save
    bool cancelou();  // editing -> Navegando

private:
    EstadoCadastro m_estado = EstadoCadastro::Navegando;
};

// A failed check of a register: the message lines and the column whose field takes the focus.
struct FalhaCadastro {
    QString coluna;
    QString linha1;
    QString linha2;
};

// One master table as a register reads and writes it: rows are listed by key in the register's
// order and read one at a time; a save writes only the columns the register edits, in one
// transaction committed at once.
struct TabelaCadastro {
    QString tabela;            // "TB_SPEDF_EMPRESA"
    QString chave;             // key column: "COD", or "ID" given by the database
    QString contador;          // counter of TBCODIGOS2 for a new COD; empty when the database gives the key
    int larguraChave = 8;
    QStringList colunas;       // columns the register edits (the key is never among them)
    QStringList colunasNovas;  // extra columns written only on insert (new-row defaults)
    QString filtro;            // optional WHERE condition with :parameters
    QVariantHash parametros;   // values of the filter's parameters
    QString ordem;             // ORDER BY list, e.g. "DESCRICAO"

    // The keys of the rows, in the register's order, in a read-only transaction.
    QVariantList chaves(fb::Conexao &conexao) const;
    // One row by key (every column, upper-case names); empty when it no longer exists.
    QVariantHash ler(fb::Conexao &conexao, const QVariant &chave) const;
    // Inserts the row and commits; returns its key (the one given, or the database's).
    QVariant inserir(fb::Conexao &conexao, const QVariantHash &linha) const;
    // Updates the edited columns of the row and commits. A row removed meanwhile by another
    // workstation raises fb::Erro saying so (nothing is written).
    void alterar(fb::Conexao &conexao, const QVariant &chave, const QVariantHash &linha) const;
    // Deletes the row and commits.
    void excluir(fb::Conexao &conexao, const QVariant &chave) const;
    // The width in characters of each CHAR and VARCHAR column of the table (upper-case names), as
    // the database declares it.
    QHash<QString, int> largurasDeTexto(fb::Conexao &conexao) const;
};

// A text is empty when nothing is left after removing blanks at both ends.
bool vazio(const QVariant &valor);
// The digits of a text ("12.345-678" -> "12345678").
QString somenteDigitos(const QString &texto);
