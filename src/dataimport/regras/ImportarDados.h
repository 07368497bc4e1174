#pragma once

// The set-up imports: the older generation's Paradox tables (products, customers, instalments,
// current-account postings, groups and cash entries) and the dBase stock table of the
// "Comerciais" system. Each takes the folder of its tables, writes through an import run of its
// own (Importacao.h) and reports through `log`.

#include "dataimport/regras/Importacao.h"

#include <functional>

namespace ImportarDados {

using Log = ExecucaoImportacao::Log;
// Rows read so far and the table's row count, after each row.
using Progresso = std::function<void(int, int)>;

// "Produtos.DB": code from characters 6 to 13 of COD_PROD; a product with stock gets its opening
// stock movement in the same savepoint.
ResultadoImportacao produtos(fb::Conexao &conexao, const QString &pasta, const Log &log, const Progresso &progresso = {});
// "Clientes.DB", the codes from `de` (included) to `ate` (excluded), compared as texts.
ResultadoImportacao clientes(fb::Conexao &conexao, const QString &pasta, const QString &de, const QString &ate,
                             const Log &log, const Progresso &progresso = {});
// "ContR.DB": credit instalments.
ResultadoImportacao crediario(fb::Conexao &conexao, const QString &pasta, const Log &log, const Progresso &progresso = {});
// "CCCClienteHist.DB": current-account postings in source order, each chained by the database
// from its SaldoAnterior: the customer ends on the old system's last balance. A posting whose
// amounts or balance before are not numbers is refused and named.
ResultadoImportacao contaCorrente(fb::Conexao &conexao, const QString &pasta, const Log &log, const Progresso &progresso = {});
// The distinct GRUPO values of "Produtos.DB", ascending, the empty one first as "SEMGRUPO".
ResultadoImportacao grupos(fb::Conexao &conexao, const QString &pasta, const Log &log, const Progresso &progresso = {});
// "Caixa.DB": cash-box entries.
ResultadoImportacao caixa(fb::Conexao &conexao, const QString &pasta, const Log &log, const Progresso &progresso = {});

// "ESTOQUE.DBF" of the "Comerciais" system: new codes from the "produtos" counter (one per row,
// also for a row then refused).
ResultadoImportacao produtosComerciais(fb::Conexao &conexao, const QString &pasta, const Log &log,
                                       const Progresso &progresso = {});

// The product code of a COD_PROD: characters 6 to 13 (empty when shorter than 6).
QString codigoProduto(const QString &codProd);

} // namespace ImportarDados
