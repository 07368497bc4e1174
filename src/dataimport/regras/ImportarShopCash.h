#pragma once

// The imports of TfrmImportarShopCahs: products and customers of the ShopCash database and of the
// SIC Paradox tables. Each is one run (Importacao.h): its own transaction committed in batches, a
// refused row rolled back whole and logged, the others go on.

#include "dataimport/regras/FonteShopCash.h"
#include "dataimport/regras/Importacao.h"

#include <QString>

#include <functional>
#include <optional>

using ProgressoImportacao = std::function<void(int feitas, int total)>;

// PRODUTOS → TBPRODUTOS, fresh codes of the counter "produtos".
ResultadoImportacao importarProdutosShopCash(fb::Conexao &bd, FonteShopCash &fonte, const ExecucaoImportacao::Log &log,
                                             const ProgressoImportacao &progresso = {});
// CLIENTE → TBCLIENTES (counter "Clientes"), each with its opening debt as a current-account
// posting "SALDO DEVEDOR - IMPORTADO" dated today (counter "MovCC"), also of 0: the customer and
// the posting go in together or not at all. The posting trigger carries the debt into SALDOCC.
ResultadoImportacao importarClientesShopCash(fb::Conexao &bd, FonteShopCash &fonte, const ExecucaoImportacao::Log &log,
                                             const ProgressoImportacao &progresso = {});

// The SIC tables in their folder.
inline const QString TabelaProdutosSic = QStringLiteral("TabEst1.db");
inline const QString TabelaClientesSic = QStringLiteral("TabCli.db");

// TabEst1 → TBPRODUTOS (counter "produtos"); Quantidade is the opening stock, posted as the new
// product's first movement. Commits every 100 rows and at the end.
ResultadoImportacao importarProdutosSic(fb::Conexao &bd, TabelaDesktop &tabEst1, const ExecucaoImportacao::Log &log,
                                        const ProgressoImportacao &progresso = {});
// TabCli → TBCLIENTES keyed by Codigo as it is (not padded); a repeated Codigo is refused and
// named, the others go in. The counter "Clientes" is raised past the numeric codes imported.
ResultadoImportacao importarClientesSic(fb::Conexao &bd, TabelaDesktop &tabCli, const ExecucaoImportacao::Log &log,
                                        const ProgressoImportacao &progresso = {});

// SIT_TRIBUTARIA of a ShopCash product: "040" (exempt) for the rate legend "I", else "060".
QString situacaoTributariaShopCash(const QString &legenda);

// The digits of a masked postal code or telephone, cut to the column's width: the mask goes
// before the cut, so "12345-678" keeps all eight digits.
QString digitosAte(const QString &texto, int largura);
