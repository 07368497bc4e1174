#pragma once

// Bills to pay: a bill split into instalments in memory and saved in one transaction, the open
// and paid lists with their filters and totals, payment, editing and removal of one instalment.
// No widgets here; the windows collect the input and show the results.

#include "platform/Decimal.h"
#include "platform/Firebird.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantHash>

#include <optional>
#include <stdexcept>
#include <variant>
#include <vector>

// One TBCONTASPAGAR row.
struct ContaPagar {
    QString COD;
    QString DOCUMENTO;
    QString TIPO;
    QString HISTORICO;
    QString CCUSTO;
    QString TDESPESA;
    QDate DATA;
    QDate VENCIMENTO;
    Decimal VALOR;
    QString PAGO = QStringLiteral("N");
    std::optional<QDate> PAGAMENTO;
    QString FORNECEDOR;
    QString CSALDO;
    std::optional<Decimal> VARIACAO;
    std::optional<Decimal> VALORPAGO;
    QString PARCELA;

    bool operator==(const ContaPagar &) const = default;
};

// The document types of a bill.
const QStringList &tiposDocumento();

// The entry of a bill as its fields hold it (the one-row entry buffer, with both dates typed).
struct DespesaDigitada {
    QString FORNECEDOR;
    QString TIPO;      // expense type code
    QString CCUSTO;
    QString CSALDO;
    QString TIPODOC;
    QString HISTORICO;
    QString NPARCELAS;
    QString PERIODO;
    QString VALOR;
    QString emissao;   // "dd/mm/yyyy"
    QString vencimento;
    bool manterDia = false;
};

// The field a refused generation sends the focus back to.
enum class CampoDespesa { Emissao, Vencimento, Parcelas, Periodo, Valor, Grade };

struct FalhaDespesa {
    CampoDespesa campo;
    QString linha1;
    QString linha2;
    bool atencao = false; // shown by the plain "Atenção" box instead of the message window
};

// Messages of the entry's checks.
namespace MensagensDespesa {
inline const QString Atencao = QStringLiteral("ATENÇÃO");
inline const QString DataInvalida = QStringLiteral("Não é uma data válida");
inline const QString InformeEmissao = QStringLiteral("Informe a data de emissão das parcelas");
inline const QString InformeVencimento = QStringLiteral("Informe a data do 1° Vencimento");
inline const QString ParcelasZero = QStringLiteral("O número de parcelas deve ser maior que zero");
inline const QString PeriodoZero = QStringLiteral("O Periodo entre as parcelas deve ser maior que zero");
inline const QString ValorZero = QStringLiteral("O valor deve ser maior que zero");
inline const QString ErroParcelas = QStringLiteral("Erros durante a gravação das parcelas");
} // namespace MensagensDespesa

// An amount typed for a bill, cut to cents; none when it is no number or less than 0.01.
std::optional<Decimal> valorDaConta(const QString &texto);

// The due date and value typed for one instalment (the maintenance and payment windows): the
// first that is wrong names its field and message.
struct VencimentoValor {
    QDate vencimento;
    Decimal valor;
};
std::variant<VencimentoValor, FalhaDespesa> conferirVencimentoValor(const QString &vencimento, const QString &valor);

// The name of a code in its register (supplier NOME, expense type, cost or balance centre
// DESCRICAO); none when no row has that code.
enum class RegistroCodigo { Fornecedor, TipoDespesa, CentroCusto, CentroSaldo };
std::optional<QString> nomeDoCodigo(fb::Conexao &conexao, RegistroCodigo registro, const QString &codigo);

// Due dates of `n` instalments from the first: every `periodo` days, or on the first's day of
// successive months. None when one of them cannot exist (31/02).
std::optional<std::vector<QDate>> datasVencimento(const QDate &primeiro, int n, int periodo, bool manterDia);

// The total cut into `n` instalments of whole cents, the cents left over on the first one, so
// that they add up to the total: 100.00 in 3 is 33.34 + 33.33 + 33.33.
std::vector<Decimal> repartirValor(Decimal total, int n);

// "000/003": the instalment's number counted from zero and the count, three digits each.
QString rotuloParcela(int k, int n);

// Checks the entry and builds its instalments (codes still empty); the failure names the
// field and its message. Dates first, then value, number of instalments and period, then the
// due dates.
std::variant<std::vector<ContaPagar>, FalhaDespesa> gerarContasPagar(const DespesaDigitada &despesa);

// Draws one "contasp" code for each instalment and inserts them all in one transaction that
// commits or leaves nothing; the rows get their codes only when it committed.
void gravarContasPagar(fb::Conexao &conexao, std::vector<ContaPagar> &parcelas);

// ---- lists -----------------------------------------------------------------------------------

// Filter bits of the lists.
namespace FiltroContas {
inline constexpr int Tipo = 1;
inline constexpr int Periodo = 2;
inline constexpr int Fornecedor = 4;
} // namespace FiltroContas

// Which list: open instalments (PAGO "N") or paid ones (PAGO "S").
enum class SituacaoConta { Abertas, Pagas };

struct FiltrosContas {
    int mascara = 0;
    QString tipo;
    QDate inicio;
    QDate fim;
    QString fornecedor;      // COD
    QString nomeFornecedor;  // FANTASIA, for the status text
};

// The list's SELECT for a mask; its last line is the ORDER BY line (by due date).
QString sqlListaContas(SituacaoConta situacao, int mascara);
// The list shown when the open list opens: open instalments due up to :DT.
QString sqlListaVencidas();
// The total of the list for a mask.
QString sqlTotalContas(SituacaoConta situacao, int mascara);
// The total of the open instalments due strictly before :DATA, for a mask.
QString sqlTotalVencidas(int mascara);
// The parameters of those texts for the filters (and today, for the overdue total).
QVariantHash parametrosContas(const FiltrosContas &filtros, const QDate &hoje);
// The first status panel for a mask.
QString textoFiltroContas(SituacaoConta situacao, const FiltrosContas &filtros);

// Runs a total query: none when no row adds up.
std::optional<Decimal> somarContas(fb::Conexao &conexao, const QString &sql, const QVariantHash &parametros);

// ---- one instalment ----------------------------------------------------------------------------

// The instalment is no longer open (paid, removed or gone elsewhere): nothing was written.
class ErroContaFechada : public fb::Erro {
public:
    ErroContaFechada();
};
inline const QString MensagemContaFechada = QStringLiteral("Esta conta não está mais em aberto");

// One instalment by code; none when it is gone.
std::optional<ContaPagar> lerContaPagar(fb::Conexao &conexao, const QString &cod);

// Pays the open instalment: PAGO "S" with the typed columns, VARIACAO = VALORPAGO - VALOR,
// committed at once. ErroContaFechada when it is not open any more.
void pagarConta(fb::Conexao &conexao, ContaPagar &conta);
// Writes the edited VENCIMENTO, VALOR, DOCUMENTO and TIPO of an open instalment, committed at once.
void alterarContaPagar(fb::Conexao &conexao, const ContaPagar &conta);
// Marks an open instalment removed (PAGO "E"), committed at once.
void excluirContaPagar(fb::Conexao &conexao, const QString &cod);
