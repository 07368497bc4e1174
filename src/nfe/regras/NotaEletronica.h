#pragma once

// The NF-e keyed in by the office, apart from its window: the header and item values, the tax
// values of an item, the note's totals, the customer and product data copied in, and the save.
// Header and items stay in memory while they are typed; saving writes them in one transaction.

#include "platform/Decimal.h"
#include "platform/Firebird.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QTime>

#include <optional>
#include <vector>

namespace nfe {

// Marker left in the product field when a typed text names no product.
inline const QString SemProduto = QStringLiteral("SEMPROD");

// One item row (TBNFEDETS). Rates, quantity and the three tax values keep the two places their
// columns hold; VL_UNT, BC_ICMS and VL_TOTAL the four places of Decimal.
struct ItemNota {
    std::int64_t ID = 0;
    QString PRODUTO, DESCRICAO, UND, ST, CFOP;
    Decimal QNT;
    Decimal VL_UNT;
    Decimal BC_ICMS; // the product's ICMS_RED: the percentage of the item's value taxed by ICMS
    Decimal AL_ICMS, AL_IPI, AL_ISSQN;
    Decimal VL_ICMS, VL_IPI, VL_ISSQN;
    Decimal VL_TOTAL;
};

// The header's totals, each a sum of the items' values as stored (cents).
struct TotaisNota {
    Decimal BC_ICMS, VL_ICMS, VL_IPI, VL_ISSQN, BC_ISSQN, VL_TOTAL_PRODUTOS, VL_TOTAL_NOTA;
    bool operator==(const TotaisNota &) const = default;
};

// The header row (TBNFE) as the window writes it.
struct NotaEletronica {
    std::int64_t ID = 0;
    std::int64_t NUMERO = 0;
    std::int64_t SERIE = 1;
    QDate DATAEMISSAO;
    int TIPOMOV = 1; // 0 entrada, 1 saída
    QString CLIENTE, NOME_CLIENTE, CPFCNPJ, IERG, ENDERECO, CIDADE, CEP, UF, EMAIL_CLIENTE;
    QString MODELO = QStringLiteral("55");
    QString INFORMACOES;
    QString CNPJ_TRANSP, NOME_TRANSP;
    QString PAGAMENTO = QStringLiteral("DINHEIRO");
    Decimal VL_FRETE; // typed on the carrier tab; not part of the note's total
    TotaisNota totais;
};

// The four ways of payment of the radio group, in its order.
const QStringList &meiosPagamento();

// A new note: the next numbers of the counters "nfe" (its ID) and "numnfe" (its number), today's
// date, series 1, a sale paid in cash, model "55". The numbers are never given back.
NotaEletronica iniciarNota(fb::Conexao &conexao);

// The item's tax values and total from its quantity, price, base and rates:
// VL_IPI = AL_IPI x VL_UNT x QNT / 100; VL_ICMS = (BC_ICMS x AL_ICMS / 100) x (VL_UNT x QNT) / 100;
// VL_ISSQN = AL_ISSQN x VL_UNT x QNT / 100 (each computed exactly and rounded once, to the cent
// its column stores); VL_TOTAL = VL_UNT x QNT + VL_IPI. A value that cannot be computed (beyond the
// range) becomes 0.
void calcularItem(ItemNota &item);

// The header's totals from the items (the pending one included by the caller):
// BC_ICMS adds BC_ICMS x VL_UNT / 100 x QNT of the items taxed in full or with a reduced base
// (ST "000" or "020"); VL_ICMS and VL_IPI add every item's; VL_ISSQN adds the items' with ISSQN,
// and BC_ISSQN their totals; VL_TOTAL_PRODUTOS and VL_TOTAL_NOTA add every item's total. Each
// item's part counts to the cent, computed exactly and rounded once.
TotaisNota totalizar(const std::vector<ItemNota> &itens, const ItemNota *pendente = nullptr);

// The customer data copied into a note.
struct ClienteNota {
    QString COD, NOME, ENDERECO, CIDADE, EMAIL, PESSOA, CPF, CNPJ, IE;
};
std::optional<ClienteNota> lerCliente(fb::Conexao &conexao, const QString &cod);
// Name, address, city and e-mail each on its own; then the person: a legal person's CNPJ and IE,
// a natural person's CPF (and no IE). A value wider than its column is left out and the rest copied; in the
// person block a value that does not fit leaves out what follows it.
void copiarCliente(NotaEletronica &nota, const ClienteNota &cliente);

// The product a typed text names: the code (a text under 9 characters, filled with "0" to 8),
// then the reference, then the barcode, each exact. Empty when none.
QString localizarProduto(fb::Conexao &conexao, const QString &texto);
// A new pending item of the product: the next number of the counter "NFEDET" and the product's
// description, unit, tax situation, CFOP, price, ICMS base and rates. None when the product is gone.
std::optional<ItemNota> novoItem(fb::Conexao &conexao, const QString &cod);

// Writes the header (its HORAMOV the current time) and all its items in one transaction,
// committed at once. On an error nothing is stored and the error is raised.
void gravarNota(fb::Conexao &conexao, const NotaEletronica &nota, const std::vector<ItemNota> &itens);

} // namespace nfe
