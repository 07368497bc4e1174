#pragma once

// The product tax tools apart from their windows: the ICMS fields of one product at a time,
// and the NCM code written into the products a description filter lists.

#include "platform/Firebird.h"

#include <QString>
#include <QStringList>
#include <QVariantHash>

// ICMS fields of one product ------------------------------------------------------------------

namespace Aliquotas {

// COD, DESCRICAO, SIT_TRIBUTARIA, ICMS and ICMS_RED of the product; empty when it is not there.
QVariantHash ler(fb::Conexao &conexao, const QString &cod);
// The first product by code; empty when there is none.
QString primeiro(fb::Conexao &conexao);
// The three columns the window edits.
const QStringList &colunas();
// Writes those of the three columns this edit changed, by COD, and commits; the product's other
// columns keep what other workstations wrote meanwhile. Returns the columns written.
QStringList gravar(fb::Conexao &conexao, const QVariantHash &antiga, const QVariantHash &nova);

} // namespace Aliquotas

// A tax situation as the shop types it, filled on the left with "0" to 3 ("40" is "040").
QString completarSituacao(const QString &texto);

// NCM assignment --------------------------------------------------------------------------------

struct FiltroNCM {
    QString texto;
    bool comecaCom = false;     // "Começa com"; else "Contém"
    bool todasPalavras = false; // under "Contém": every word, "-word" excluded
    bool apenasSemNcm = false;
};

// The list statement of a filter, every pattern a bound parameter.
struct ConsultaNCM {
    enum Estado { Pronta, SemPalavras, PalavrasDemais };
    Estado estado = Pronta;
    QString sql;
    QVariantHash parametros;
};
ConsultaNCM montarConsultaNCM(const FiltroNCM &filtro);
// The words of "Todas as palavras": split at blanks, tabs and ";".
QStringList palavrasDoFiltro(const QString &texto);
inline constexpr int MaximoPalavras = 4;

// What an NCM typed for the apply buttons lacks: empty when it can be applied, else the message.
QString conferirNCM(fb::Conexao &conexao, const QString &ncm);

// Sets NCM on the products of `codigos` (with `apenasSemNcm`, only those whose NCM is still null
// or blank) in one transaction, committed at once or rolled back whole. Returns the rows written.
int aplicarNCM(fb::Conexao &conexao, const QString &ncm, const QStringList &codigos, bool apenasSemNcm = false);
