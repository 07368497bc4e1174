#pragma once

#include "platform/Aviso.h"
#include "platform/Decimal.h"
#include "platform/Firebird.h"

#include <QString>

#include <optional>

// One cash-box entry of a credit event (a receipt, a reversal, a current-account posting).
struct LancamentoCaixa {
    QString descricao;                // cut to 40 characters
    QString tipo;                     // payment form: "DINHEIRO", "CHEQUE", "CARTAO", "PIX"
    QString venda = QStringLiteral("N");
    QString conta;                    // "CREDITO" money in, "DEBITO" money out
    Decimal valor;                    // always positive; CONTA gives the direction
    std::optional<QString> codVenda;  // only the current-account posting sets it ("00000000")
    std::optional<QString> cod;       // drawn with the posting's other numbers; none: drawn here
};

// Whether the workstation's cash box is checked before posting: the receiving windows check it,
// reversals and current-account postings do not.
enum class ConferirCaixa { Sim, Nao };

// Appends exactly one TBCAIXA row inside the caller's transaction (the caller commits or rolls
// back): COD from the counter "CAIXA" at width 8 (or the one drawn beforehand), CAIXA of this workstation's option row
// (TBOPCOES where CAIXA is `caixaConfig`, the cash box of Config.dat), today, now and `usuario`.
// With ConferirCaixa::Sim a cash-box code under 3 characters writes nothing and returns no code;
// the caller then rolls back and only then returns avisoCaixaInvalido for its window to show (no
// message is ever shown while a write transaction holds rows). A failed insert raises the database's error. Returns the
// entry's COD.
std::optional<QString> LancarNoCaixa(fb::Transacao &transacao, const LancamentoCaixa &lancamento,
                                     ConferirCaixa conferir, const QString &caixaConfig,
                                     const QString &usuario);

// CAIXA of the option row of the cash box named in Config.dat ("" when there is no such row).
QString caixaDaEstacao(fb::Transacao &transacao, const QString &caixaConfig);

// Whether the workstation's cash box passes the receiving windows' check (a code of 3 characters
// or more), read in a short read-only transaction: checked before a receipt's transaction starts.
bool caixaDaEstacaoValido(fb::Conexao &conexao, const QString &caixaConfig);
// "Erro ao lancar no caixa" / "o recebimento será cancelado".
Aviso avisoCaixaInvalido();
