#pragma once

// The current-account model: a posting of an operation type (the movement and its cash-box entry
// in one transaction), the statement of PCEXTRATO and its text print, the movements of one
// operation type and the summary of every account.

#include "platform/Decimal.h"
#include "platform/Firebird.h"
#include "platform/ImpressoraTexto.h"

#include <QDate>
#include <QString>
#include <QVariantHash>

#include <optional>
#include <vector>

inline const QString ContadorMovimentoCC = QStringLiteral("MOVCC");
inline const QString ClienteContaCorrente = QStringLiteral("CONTA CORRENTE");

// An operation type as the posting reads it.
struct OperacaoCC {
    QString cod, descricao, tipo, caixa, forma;
    // Exactly "D" is a debit; any other letter a credit.
    bool debito() const { return tipo == QLatin1String("D"); }
    bool lancaNoCaixa() const { return caixa == QLatin1String("S"); }
};
std::optional<OperacaoCC> lerOperacaoCC(fb::Conexao &conexao, const QString &cod);

struct ClienteCC {
    QString cod, nome;
    Decimal saldoCC;
};
std::optional<ClienteCC> lerClienteCC(fb::Conexao &conexao, const QString &cod);

// The posting window's fields as typed. An impossible date is empty.
struct MovimentoDigitado {
    std::optional<QDate> data;
    QString cliente;      // padded to 8
    QString operacao;
    QString historico;    // the operation's description
    std::optional<Decimal> valor;
};

enum class CampoMovimento { Data, Cliente, Operacao, Valor };
struct FalhaMovimento {
    QString mensagem;
    CampoMovimento campo;
};
// The four checks in their order: no operation, no amount (or not above 0: a negative credit
// would raise the debt where no statement shows it), no customer, no date.
std::optional<FalhaMovimento> criticarMovimento(const MovimentoDigitado &m);

struct MovimentoGravado {
    QString cod;
    QString tipo;            // "DEBITO" or "CREDITO"
    Decimal saldoAntes, saldo; // as the database chained them
    std::optional<QString> codCaixa;
};

// One transaction: the movement (every column but the database's balances from the posting or
// empty; SALDOANTES the balance read just before, which the database replaces by the chained one)
// and, when the operation enters the cash box, its TBCAIXA row ("00000000" as sale code, the
// operation's FORMA, side by type, HISTORICO + " - " + name). Commits; on any error rolls back
// the whole and raises it. `cod` empty draws one from "MOVCC".
MovimentoGravado gravarMovimentoCC(fb::Conexao &conexao, const MovimentoDigitado &m, const QString &cod,
                                   const OperacaoCC &operacao, const ClienteCC &cliente,
                                   const QString &caixaConfig, const QString &usuario);

// ---- statement --------------------------------------------------------------------------------

inline const QString SaldoAnteriorPeriodo = QStringLiteral("SALDO ANTERIOR AO PERIODO");
inline const QString SaldoDevedorAtual = QStringLiteral("SALDO DEVEDOR ATUAL");
inline const QString LinhaRestante = QStringLiteral("    RESTANTE");

struct Extrato {
    static const QString SqlJanela;     // "select * from pcExtrato (:di,:df, :Cliente)" / "where valor > 0"
    static const QString SqlRelatorio;  // the same without the filter
    static constexpr int DiasExtrato = 160;
    static QVariantHash parametros(const QString &cliente, const QDate &di, const QDate &df);
};

struct LinhaExtrato {
    std::optional<QDate> data;
    QString historico;
    std::optional<Decimal> saldoA, valor, saldoM;
    QString tipo, venda, documento, mov;
};
std::vector<LinhaExtrato> lerExtrato(fb::Conexao &conexao, const QString &sql, const QString &cliente,
                                     const QDate &di, const QDate &df);

// How a statement line is drawn: bold on the two balances, bold italic (and red on screen) on a
// rest.
enum class DestaqueExtrato { Nenhum, Saldo, Restante };
DestaqueExtrato destaqueExtrato(const QString &historico);

// The store block of the text statement (a header line that could not be read is none).
struct CabecalhoExtrato {
    QString loja;
    std::optional<QString> cab1, cab2, cab3, cab4;
};
CabecalhoExtrato lerCabecalhoExtrato(fb::Conexao &conexao, const QString &caixaConfig);

// The 48-column text statement on a dot-matrix printer (ESC/P), fed to (lines + 30) lines without
// a form feed.
ImpressoraTexto extratoTexto(const CabecalhoExtrato &cab, const QString &nomeCliente, const QDate &di,
                             const QDate &df, const std::vector<LinhaExtrato> &linhas, const QDate &hoje);
// One statement line at its columns: date 0, description 11, amount 36 ("%10.2n"), type 47.
QString linhaExtratoTexto(const LinhaExtrato &l);

// ---- movement history and summary ------------------------------------------------------------

struct HistMovimentacao {
    static const QString SqlMovimentos; // the movements of :COD from :DI to :DF, with the name
    static const QString SqlTotal;      // "select sum(valor) from TBCCHISTORICO" with the same lines
    static constexpr int Dias = 30;
};
// The sum of VALOR whatever the type; none when there is no movement.
std::optional<Decimal> totalMovimentacao(fb::Conexao &conexao, const QString &operacao, const QDate &di,
                                         const QDate &df);

struct ResumoCC {
    std::optional<Decimal> aReceber, restos, semAtraso, emAtraso;
    static constexpr int DiasAtraso = 30;
};
// The four totals in one read-only transaction: a customer whose last credit is at most 30 days
// old is up to date; one without any credit movement is in neither.
ResumoCC lerResumoCC(fb::Conexao &conexao, const QDate &hoje);
