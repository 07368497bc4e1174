#pragma once

// Posting a purchase on store credit by hand: the entry is checked, split into instalments in
// memory and saved in one transaction. No widgets here; TfrmLancaConta collects the entry.

#include "platform/Decimal.h"
#include "platform/Firebird.h"

#include <QDate>
#include <QString>

#include <optional>
#include <variant>
#include <vector>

// One TBCREDIARIO row of a posting, with the values a manual posting writes.
struct ParcelaCrediario {
    QString COD;
    QString CLIENTE;
    QDate DATA;
    Decimal VALOR;
    QDate VENCIMENTO;
    QString DOCUMENTO;
    QString NUMERODOC;
    QString CCUSTO = QStringLiteral("0");
    QString HISTORICO;
    QString VENDEDOR = QStringLiteral("00000000");
    Decimal COMISSAO;
    QString COMISSAOPAGO = QStringLiteral("S");
    QString PARCIAL = QStringLiteral("N");
    QString PAGO = QStringLiteral("N");
    QString NEGATIVADO = QStringLiteral("N");
    int ATRAZO = 0;
    int BAIXAS = 0;
    Decimal VALORPRINCIPAL;

    bool operator==(const ParcelaCrediario &) const = default;
};

// The entry row (Tb003) as the fields hold it, with the posting date typed apart ("dd/mm/yyyy").
struct ContaDigitada {
    QString CLIENTE;
    QString VALOR;
    QString HISTORICO;
    QString PARCELAS;
    QString TIPO;
    QString PERIODO;
    QString data;
};

// The entry once checked.
struct Parcelamento {
    QString cliente;
    Decimal total;
    QString historico;
    int parcelas = 1;
    QString tipo;
    int periodo = 30;
    QDate data;
};

// The field a refused entry sends the focus back to.
enum class CampoConta { Cliente, Valor, Data, Parcelas, Periodo };

struct FalhaConta {
    CampoConta campo;
    QString linha1;
    QString linha2;
};

inline constexpr int MaximoParcelas = 9; // the instalment's number is one digit of its code
inline constexpr int MaximoPeriodo = 90;

// The customer's name by code (one row by key, in a read-only transaction); none when there is
// no customer with that code.
std::optional<QString> nomeCliente(fb::Conexao &conexao, const QString &codigo);

// Checks the entry in the order the window asks: the date, the total (a number above zero, at
// least a cent per instalment), the period (0 to 90 days), the number of instalments (1 to 9),
// then the customer. The total is taken at whole cents.
std::variant<Parcelamento, FalhaConta> conferirConta(fb::Conexao &conexao, const ContaDigitada &conta);

// Splits a total into `n` instalments in floating point, as the shop always has: each gets
// ArredondarValor(T / n), cut to cents, and the first also the cents the cut left over
// (f = (T / n - d) * n), so they add up to the total.
std::vector<Decimal> repartirTotal(Decimal total, int n);

// The rows of one generation: instalment k (1..n) gets COD = base (7 digits) + k, the total's
// share, due date = posting date + k * period days, history + " kk/nn" cut to 40 characters,
// document type, document number, and the fixed values of a manual posting.
std::vector<ParcelaCrediario> GerarParcelas(const Parcelamento &conta, const QString &base,
                                            const QString &numeroDocumento);

// A value changed by hand: the other rows share (total - valor) as a generation would, the
// first of them taking the left-over cents. Refused (nothing changes) with one instalment, a
// value of zero or less, or one that would leave another instalment without a cent.
bool redistribuirParcelas(std::vector<ParcelaCrediario> &parcelas, int indice, Decimal valor, Decimal total);

// Inserts the rows in one transaction of its own, committed at once; any failure rolls every
// row back and goes up as fb::Erro.
void gravarParcelas(fb::Conexao &conexao, const std::vector<ParcelaCrediario> &parcelas);

// "select *  from TBCREDIARIO where NUMERODOC = :DOC order by cod", read-only.
std::vector<ParcelaCrediario> lerDocumento(fb::Conexao &conexao, const QString &numeroDocumento);

// One posting from Novo to Gravar or Cancelar: its document number, the rows generated in
// memory and the total they split. Counter numbers are committed when drawn, so cancelled and
// regenerated postings leave gaps.
class LancamentoConta {
public:
    explicit LancamentoConta(fb::Conexao &conexao) : m_conexao(conexao) {}

    // A new document number: "CONTASR" at width 8. No rows yet.
    const QString &novo();
    const QString &numeroDocumento() const { return m_numeroDocumento; }

    // Checks the entry and replaces the rows by a new generation (a new base from "CONTASR" at
    // width 7). A refused entry keeps the rows as they were.
    std::optional<FalhaConta> gerar(const ContaDigitada &conta);

    const std::vector<ParcelaCrediario> &parcelas() const { return m_parcelas; }
    Decimal total() const { return m_total; }
    bool alterarValor(int indice, Decimal valor);

    // Saves the rows, then reads the document back as saved. On failure nothing is committed
    // and the rows stay as they were.
    void gravar();
    // Forgets the rows (nothing was written).
    void cancelar();

private:
    fb::Conexao &m_conexao;
    QString m_numeroDocumento;
    std::vector<ParcelaCrediario> m_parcelas;
    Decimal m_total;
};
