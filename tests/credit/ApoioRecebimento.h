#pragma once

// A customer with open instalments, this workstation's cash box and the general options, as the
// receipt tests and benchmarks need them.

#include "credit/RecebimentoMultiplo.h"
#include "credit/RecebimentoParcela.h"
#include "platform/Firebird.h"
#include "shell/untRotinas.h"
#include "support/BancoTeste.h"

#include <QDate>
#include <QString>

#include <optional>

class QWidget;

namespace apoio {

// The day the receipt tests run on.
inline const QDate Hoje(2024, 3, 15);

// The receipt tests' ground: the clock at Hoje 10:20:30, the test's folder as the working folder
// and prepararBase; the clock and the folder given back at the end.
class BaseRecebimento : public BancoTeste {
protected:
    void SetUp() override;
    void TearDown() override;
};

// A look at the window (a PNG named `nome`) when CORVANTEL_CAPTURA_DIR names a folder.
void capturar(QWidget &janela, const QString &nome);

// TBOPCOES '001' with the store block, JUROSDIARIO 0.33, customers 00000001 (ANA MARIA) and
// 00000002 (BRUNO).
void prepararBase(fb::Conexao &conexao);
void inserirParcela(fb::Conexao &conexao, const QString &cod, const QString &cliente, const char *valor,
                    QDate vencimento, const QString &negativado = QStringLiteral("N"));
// The procedure's row of one instalment at `hoje`.
std::optional<LinhaCrediario> linhaCrediario(fb::Conexao &conexao, const QString &cliente, const QString &cd,
                                             QDate hoje);
// The sum of VALOR over the customer's open instalments at `hoje` (the console's principal total).
Decimal totalPrincipal(fb::Conexao &conexao, const QString &cliente, QDate hoje);
// The instalment read and prepared as the console hands it to the receiving window.
std::optional<DadosRecebimento> prepararRecebimento(fb::Conexao &conexao, const QString &cliente,
                                                    const QString &cd, QDate hoje);

// A several-instalment payment of `quantia` as the window calculates it at `hoje`, with the
// balances the console hands over (the window shows them swapped when interest is waived).
DadosPagParcial calcularPagParcial(fb::Conexao &conexao, const QString &cliente, const QString &nome, double quantia,
                                   double desconto, bool cobrar, double taxa, QDate hoje);

// The first line of every message a script was asked, in order.
QStringList mensagensPedidas(const RoteiroModal<int(QString, QString, QString, TipoMensagem, BotaoPadrao)> &roteiro);

} // namespace apoio
