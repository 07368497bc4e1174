#pragma once

// What the credit console reads: a customer's open instalments valued at today by PCCREDIARIO,
// their four totals, the re-read of the total with interest that tells whether another workstation
// has received something meanwhile, and the colours of a listed row. Every read is a read-only
// read_committed transaction of its own, ended as soon as its rows are read.

#include "credit/regras/RecebimentoParcela.h"
#include "platform/Decimal.h"
#include "platform/Firebird.h"

#include <QDate>
#include <QString>
#include <QVariantHash>

#include <optional>

class ModeloConsulta;

// The console's four totals; none when the customer has no open instalment (the fields show blank).
struct TotaisCrediario {
    std::optional<Decimal> principal; // "Total principal:"  sum(valor)
    std::optional<Decimal> vencido;   // "Total vencido:"    sum(vcj) of the rows due up to today
    std::optional<Decimal> juros;     // "Valor dos Juros:"  sum(juros)
    std::optional<Decimal> comJuros;  // "Total com juros:"  sum(vcj)
    bool operator==(const TotaisCrediario &) const = default;
};

// The account holder as the console shows it.
struct TitularConta {
    QString cod, nome, endereco;
};
// The holder of a row chosen in the customer look-up.
TitularConta titularDaEscolha(const QVariantHash &escolha);

class ConsultaCrediario {
public:
    // The list's statement, in the procedure's own order (by due date, then instalment code); a
    // title click adds the ORDER BY line of the column chosen.
    static const QString SqlLista;

    ConsultaCrediario(fb::Conexao &conexao, QDate hoje) : m_conexao(conexao), m_hoje(hoje) {}

    fb::Conexao &conexao() const { return m_conexao; }
    QDate hoje() const { return m_hoje; }

    // The list's parameters for a customer: cli and dt (today).
    QVariantHash parametros(const QString &cliente) const;
    // The four totals, read together in one pass over the procedure.
    TotaisCrediario lerTotais(const QString &cliente) const;
    // The same four totals for the console's own list (SqlLista in any order, open): taken from
    // its rows when its first block held them all, so the procedure ran once for both; otherwise
    // summed by the engine (lerTotais), the rest of the list left to be read as it is shown.
    TotaisCrediario totaisDaLista(const ModeloConsulta &lista) const;
    // qrConfTotal: the total with interest as committed right now.
    std::optional<Decimal> conferirTotal(const QString &cliente) const;
    // The customer of a code (TBCLIENTES.COD); none when there is no such customer.
    std::optional<TitularConta> lerTitular(const QString &cod) const;
    // TBOPCOESGERAIS.ADIANTAMENTO = "S": the cash advance is offered.
    bool adiantamento() const;

private:
    fb::Conexao &m_conexao;
    QDate m_hoje;
};

// The figures of one listed row that the receiving window charges.
LinhaCrediario linhaDoModelo(const ModeloConsulta &lista, int linha);
// The row listing instalment `cd`, reading on through the list until it comes; -1 when it is no
// longer listed.
int linhaDaParcela(ModeloConsulta &lista, const QString &cd);
