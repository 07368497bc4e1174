#pragma once

// Suppliers (TBFORN): the register's defaults, checks and saves, and the searches of the
// supplier pick list.

#include "masterdata/regras/LinhaConferida.h"
#include "platform/ModeloChaveado.h"

#include <QDate>

#include <optional>

inline const QString ContadorFornecedores = QStringLiteral("Fornecedores");

// The columns the register edits (the key, CEL, REFERENCIA, LIMITE, ATIVO and ULTMOV are not
// among them: the register never writes those back).
const QStringList &colunasEditadasFornecedor();

// A new supplier: registered today, a company, in the shop's town until the municipality pick
// says otherwise (its IBGE codes stay empty).
QVariantHash valoresNovoFornecedor(const QDate &hoje);

// The CNPJ check on the digits of the text: exactly 14 digits with both check digits right
// (fourteen zeros pass; an 11-digit CPF does not).
bool ValidaCNPJ(const QString &texto);

// The register's checks in their order; the first failure with the field that takes the focus.
std::optional<FalhaCadastro> criticarFornecedor(const QVariantHash &linha);

// Inserts a new supplier (its key and the edited columns) or, for the row read as `antiga`,
// writes only the columns this edit changed; committed at once.
void gravarFornecedor(fb::Conexao &conexao, const std::optional<QVariantHash> &antiga, const QVariantHash &nova);
// Deletes the supplier, committed at once; ErroRegistroAlterado when it is already gone.
void excluirFornecedor(fb::Conexao &conexao, const QString &cod);

// The municipality chosen in its pick list (MUNICIPIO, UF, COD_MUN_IBGE, COD_UF_IBGE) fills the
// city without accents in upper case, the state and both IBGE codes.
void aplicarMunicipio(QVariantHash &linha, const QVariantHash &municipio);

// The supplier list of the pick list: whole, in name order (code breaking ties).
ConsultaChaveada consultaFornecedores();
// The first supplier whose name starts with the answer (any letter case), else whose trade name,
// else whose CNPJ, else whose code starts with the answer filled with "0" to 8. None when none.
std::optional<QString> localizarFornecedor(const ModeloChaveado &lista, const QString &resposta);
