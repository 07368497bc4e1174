#pragma once

// The shared steps of the report launchers of the "Relatórios" menu: the prompts with their cancel
// rules, the report or task window a launcher creates and configures by the names of its parts
// (queries, SQL stores, labels), the preview, and the error handling. The table of launchers, one
// row per entry, lives with the windows (src/app); the report windows implement `JanelaLancada`.

#include "platform/Firebird.h"
#include "shell/untRelatorioBase.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <map>

#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <vector>

// A report or task window as a launcher sees it: its parts named as the layouts name them. A
// window overrides what it has; any other part asked for is a program error (std::logic_error).
class JanelaLancada {
public:
    virtual ~JanelaLancada();
    // A part the window does not have: the launcher and the window disagree, a program error.

    // SQL text of a query ("qrPadrao", "qrTotal", "qrContas", ...); lines joined by new lines.
    virtual void definirSql(const QString &consulta, const QString &sql);
    // One of the four texts of an SQL store ("SQL", "SQL2", "sqlPadrao").
    virtual QString textoSlot(const QString &armazem, SlotSql slot) const;
    virtual void definirParametro(const QString &consulta, const QString &nome, fb::Comando::Valor valor);
    // Labels and edits ("lbPeriodo", "RLLabel5", "Edit1", ...).
    virtual void definirTexto(const QString &componente, const QString &texto);
    virtual QString texto(const QString &componente) const;
    // Date edits ("DateEdit1", "dtI") and check boxes ("CheckBox1").
    virtual void definirData(const QString &componente, const QDate &data);
    virtual void marcar(const QString &componente, bool marcado);
    // A band or total left out of the print ("RLBand6", "RLDBResult1").
    virtual void ocultar(const QString &componente);
    // Which column a field shows ("RLDBText4" shows ULTMOVCRED).
    virtual void definirCampo(const QString &componente, const QString &campo);
    // Runs the query with its parameters (the store block is read with the first).
    virtual void abrir(const QString &consulta);
    // A column of the first row of an opened query; null when it has no row.
    virtual QVariant valorPrimeiraLinha(const QString &consulta, const QString &campo);
    // One of the window's own routines the launcher calls by name ("calcaulartotal").
    virtual void chamar(const QString &rotina);
    // Report windows: the preview. Task windows: shown modally.
    virtual void visualizar();
};

// SQL texts as the layouts keep them, one line each; and one of them into a slot of a store.
QString linhasSql(std::initializer_list<const char *> linhas);
void definirSlot(std::array<QString, 4> &armazem, SlotSql slot, std::initializer_list<const char *> linhas);

// The report windows by class name, made on the main connection and this workstation's cash box.
using CriarJanelaLancada = std::function<std::unique_ptr<JanelaLancada>()>;
void registrarJanelaLancada(const QString &classe, CriarJanelaLancada criar);
bool janelaLancadaRegistrada(const QString &classe);
std::unique_ptr<JanelaLancada> criarJanelaLancada(const QString &classe);

// A report window on the report frame that answers to the launchers: "qrPadrao" is the frame's
// query, "SQL" its four slots and "SQL2"/"sqlPadrao" a second store; "lbPeriodo" is the period line
// and "RLLabel5"/"lbRelatorio" the title; further texts are kept by name for the window's bands.
class RelatorioLancado : public TfrmRelatorioBase, public JanelaLancada {
public:
    using TfrmRelatorioBase::TfrmRelatorioBase;

    std::array<QString, 4> SQL2;
    QHash<QString, QString> textos;
    QHash<QString, QString> camposMostrados;
    QStringList ocultos;

    void definirSql(const QString &consulta, const QString &sql) override;
    QString textoSlot(const QString &armazem, SlotSql slot) const override;
    void definirParametro(const QString &consulta, const QString &nome, fb::Comando::Valor valor) override;
    void definirTexto(const QString &componente, const QString &texto) override;
    QString texto(const QString &componente) const override;
    void definirData(const QString &componente, const QDate &data) override;
    void marcar(const QString &componente, bool marcado) override;
    void ocultar(const QString &componente) override;
    void definirCampo(const QString &componente, const QString &campo) override;
    void abrir(const QString &consulta) override;
    QVariant valorPrimeiraLinha(const QString &consulta, const QString &campo) override;
    void chamar(const QString &rotina) override;
    void visualizar() override;

    // The rows of a further query once opened (empty before).
    std::shared_ptr<const rel::Tabela> dadosDe(const QString &consulta) const;

private:
    struct Consulta {
        QString sql;
        std::map<QString, fb::Comando::Valor> parametros;
        std::shared_ptr<const rel::Tabela> dados;
    };
    std::map<QString, Consulta> m_consultas; // by upper-cased name, qrPadrao excepted
};

// What a cancelled date or period prompt does.
enum class AoCancelar {
    Para, // nothing more happens
    Zero, // goes on with 30/12/1899 for each unanswered date
};

// 30/12/1899: the date value 0 a cancelled "zero" prompt goes on with.
QDate dataZero();
// The short date text of the reports ("dd/mm/yyyy").
QString dataCurta(const QDate &data);

struct DataPedida {
    QDate data;
    QString digitada; // as typed; the date's own text after a "zero" cancel
};
struct PeriodoPedido {
    QDate inicio, fim;
    QString inicioDigitado, fimDigitado;
};

// One run of a launcher: its prompts, its window, its messages.
class Lancamento {
public:
    explicit Lancamento(QString classeJanela);

    // The date prompt: `titulo` set on it first (and left there); a text that is no date shows
    // `mensagemInvalida` (kind "!") and stops. Nothing when the launcher stops.
    std::optional<DataPedida> data(AoCancelar aoCancelar, const QString &titulo = {},
                                   const QStringList &mensagemInvalida = {});
    std::optional<PeriodoPedido> periodo(AoCancelar aoCancelar, const QString &titulo = {},
                                         const QStringList &mensagemInvalida = {});
    // The shell's pick lists; nothing when cancelled.
    std::optional<QVariantHash> cliente();
    std::optional<QVariantHash> grupo();

    // Creates the row's window when not yet made.
    JanelaLancada &janela();

private:
    QString m_classe;
    std::unique_ptr<JanelaLancada> m_janela;
};

// A column of a pick list's choice, whatever the case of its name ("cod", "COD").
QVariant campoEscolha(const QVariantHash &escolha, const QString &campo);
QString textoEscolha(const QVariantHash &escolha, const QString &campo);

// The pick windows made for one use (the neighbourhood list, ...) by class name: shown, their
// choice returned when the result is 1, freed in every case.
using EscolherLancada = std::function<std::optional<QVariantHash>()>;
void registrarSelecaoLancada(const QString &classe, EscolherLancada escolher);
bool selecaoLancadaRegistrada(const QString &classe);
std::optional<QVariantHash> escolherLancada(const QString &classe);

// A row of the launcher table: the entry (its name in the menu table), the window it ends in and
// what it does.
struct LinhaLancador {
    const char *entrada;
    const char *janela;
    std::function<void(Lancamento &)> executar;
    const char *selecao = nullptr; // a pick window the row needs too
};

// Runs one row: errors go to the error log and are shown; the window is freed in every case.
void executarLancador(const LinhaLancador &linha);

// Registers, under its entry's name, each row whose window is registered; the others keep saying
// "Em construção".
void registrarLancadores(const std::vector<LinhaLancador> &linhas);

// The prompt titles the launchers set and leave.
inline constexpr const char *kTituloInformeData = "Informe a data";
