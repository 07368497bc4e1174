#pragma once

// The save of an imported NF-e: the staged rows become new products, updates of the linked
// products, supplier code-map rows, NCM codes and entry items, and each entry is posted into
// stock. Everything of one save is one transaction: it is committed whole or rolled back whole.

#include "masterdata/regras/Produtos.h"
#include "platform/Firebird.h"
#include "stock/regras/ImportacaoNFe.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <stdexcept>
#include <vector>

namespace estoque {

// A unit name's two-letter code (the product register's table), "UN" for any other name.
QString AbreviarUnidade(const QString &unidade);

// The sale taxation of a product bought under the supplier's CFOP: `tipo` "CFOP" or "CSOSN".
// With FORCAR_CFOP the shop's defaults; otherwise the TBTRIBUTACAO row of the CFOP (regime 1,
// type 1), "5405" and the default CSOSN when that row or its column is missing.
QString BuscarTributacao(fb::Transacao &t, const QString &tipo, const QString &cfop, const ConfiguracaoProdutos &cfg);

// The product's RELACAO an item gives: sale units per purchase unit, the one meaning the typed
// entry and the register give the column (a box of 12 is 12): the item's sale units over its
// commercial quantity (QNT_EST_VENDA / QNT_UND_G), to the column's three places. None when the
// item says nothing of it (no quantity either way): the product keeps its own, a new one gets 1.
// A "1 PARA 1" relation chosen in the units dialog is 1.
// The note's own qTrib / qCom stays in the staged row's and the entry item's RELACAO, where the
// import's quantities are worked out from it.
std::optional<Decimal> relacaoDoProduto(const ItemImportado &item);

// The first staged row that cannot be saved: its position among all rows of the notes, and the
// message's first and third lines.
struct FalhaImportacao {
    int linha = -1;
    QString mensagem, linha3;
};
std::optional<FalhaImportacao> criticarImportacao(const std::vector<NotaEmImportacao> &notas, ModoGravacao modo);

inline const QString MsgErroLancarProdutos = QStringLiteral("Erro ao Lancar Produtos");

// A failed save: nothing of it is in the database. `lancamento` when the stock posting refused.
class ErroGravacaoImportacao : public std::runtime_error {
public:
    ErroGravacaoImportacao(const QString &mensagem, bool lancamento)
        : std::runtime_error(mensagem.toStdString()), m_mensagem(mensagem), m_lancamento(lancamento)
    {
    }
    const QString &mensagem() const { return m_mensagem; }
    bool lancamento() const { return m_lancamento; }

private:
    QString m_mensagem;
    bool m_lancamento;
};

// Saves the staged notes in one transaction: per note its supplier and header, its staged rows
// (TBPRODUTO_IMPXML), new products, updates of the linked ones, code-map rows, NCM codes and
// entry items; then PC_LANCA_ENTRADA_ESTOQUE of every entry; one commit. A lock conflict with
// another workstation is tried again whole a few times. On success the notes take the codes
// written (products, suppliers); on any failure they are left as they were and
// ErroGravacaoImportacao (the posting) or the error met is raised, nothing written. The checks
// are the caller's (criticarImportacao). Returns the entry codes.
// `fases`, when given, receives how long the last attempt's phases took, in milliseconds.
struct FasesGravacao {
    double escrita = 0, lancamento = 0, commit = 0;
};
QStringList gravarImportacao(fb::Conexao &conexao, std::vector<NotaEmImportacao> &notas, const ConfiguracaoProdutos &cfg,
                             ModoGravacao modo, FasesGravacao *fases = nullptr);

} // namespace estoque
