#pragma once

// The customer clean-ups after data came from another system: CPFs that are not numbers, and
// accented letters in the names. Each pass goes through the customers in name order and writes
// only the rows it changes.

#include "platform/Firebird.h"

#include <QString>
#include <QStringList>

#include <optional>

// The CPF "Ajustar CPF's" writes for one read; none when it stays as it is. A whole number (digits,
// an optional sign) stays; digits under the mask's ".", "-", "/" and blanks keep their digits;
// anything else (empty, letters) becomes eleven zeros.
std::optional<QString> cpfAjustado(const QString &cpf);

inline const QString CpfZerado = QStringLiteral("00000000000");

struct ResultadoLimpeza {
    int alterados = 0;
    // "COD - NOME" of each customer that could not be written, and the first error's message.
    QStringList falhas;
    QString erro;
};

// A customer "Ajustar CPF's" could not write: the pass was rolled back whole.
class ErroAjusteCpf : public fb::Erro {
public:
    ErroAjusteCpf(const QString &cliente, const fb::Erro &causa)
        : fb::Erro(causa.mensagem(), causa.codigo(), causa.sqlcode()), cliente(cliente) {}
    QString cliente; // "COD - NOME"
};

// "Ajustar CPF's": one transaction, committed at the end. A failing customer rolls back the
// whole pass and raises ErroAjusteCpf.
ResultadoLimpeza ajustarCpfs(fb::Conexao &conexao);
// "Remover Acentos": one transaction; a customer that cannot be written is skipped back to its
// savepoint and listed in `falhas`; the others are committed.
ResultadoLimpeza removerAcentos(fb::Conexao &conexao);
