#pragma once

// The product register's rules apart from its window: units and their abbreviations, the price
// rounding, the abbreviated description, the internal barcode, the save checks, the settings it
// reads, and every read and write of TBPRODUTOS it makes over a connection.

#include "platform/Decimal.h"
#include "platform/Firebird.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantHash>

#include <optional>
#include <vector>

// The 27 unit names of the three unit boxes, in their order.
const QStringList &nomesUnidades();
// The abbreviation of a unit name (upper-cased, compared exactly); empty for any other name.
QString BuscarAbreviacao(const QString &unidade);

// x rounded to the cent in double precision: x / 0.01 to the nearest integer (an exact half
// goes to the even one), times 0.01. It rounds, it does not cut. A value that cannot be
// rounded (not a number, too large) comes back unchanged.
double Truncar(double x);

// Price from cost and margin: Truncar(CUSTO + CUSTO x MARGEM / 100), kept with three places.
Decimal precoDaMargem(Decimal custo, Decimal margem);
// The typed price rounded by Truncar, and the margin it gives over the cost (three places, not
// rounded further). The cost must not be zero.
struct PrecoMargem {
    Decimal preco;
    Decimal margem;
};
PrecoMargem margemDoPreco(Decimal custo, Decimal preco);

// The abbreviated description: with more than two words, every word but the last that is longer
// than 3 characters is cut, the first to 4 characters, the others to 3.
QString AbreviaNome(const QString &texto);

// "2220" + the 8-character code, and its EAN-13 check digit: 13 digits.
QString codigoBarrasInterno(const QString &cod);

// A code typed short, filled with "0" on the left to its width.
QString completarZeros(const QString &texto, int largura);

// What the register reads from the settings when it opens.
struct ConfiguracaoProdutos {
    bool simplesNacional = false; // the company's REGIME is "crtSimplesNacional"
    QString cfopVenda, csosnVenda, cstPisVenda, cstCofinsVenda;
    bool forcarCfop = false;      // FORCAR_CFOP "S"
    bool paf = false;             // PAF "S"
    bool leitorFixo = false;      // this cash box's LEITORFIXO "S"
    QString portaLeitor;          // its PORTALIETOR
};
// None when the default sale taxation (CFOP, CSOSN, CST PIS, CST COFINS) is not set.
std::optional<ConfiguracaoProdutos> lerConfiguracaoProdutos(fb::Conexao &conexao, const QString &caixa);
// This cash box's serial reader: LEITORFIXO "S" and its port PORTALIETOR.
struct LeitorCaixa {
    bool fixo = false;
    QString porta;
};
LeitorCaixa lerLeitorCaixa(fb::Transacao &t, const QString &caixa);
LeitorCaixa lerLeitorCaixa(fb::Conexao &conexao, const QString &caixa);
// TBOPCOESGERAIS.USA_DV is "N" (a new product whose code is taken gets a fresh one).
bool recodificarNovos(fb::Conexao &conexao);

// A failed save check: the message's first and third lines, the column whose field takes the
// focus, and whether the page "Tributação" is shown first.
struct FalhaProduto {
    QString coluna;
    QString linha1;
    QString linha3;
    bool tributacao = false;
};
// The unit and description checks (purchase unit, its abbreviation, sale unit, description).
std::optional<FalhaProduto> criticarUnidades(const QVariantHash &linha);
// The Simples Nacional checks of CSOSN and CFOP; none outside Simples Nacional.
std::optional<FalhaProduto> criticarTributacao(const QVariantHash &linha, bool simplesNacional);

// Every column of TBPRODUTOS that the register writes (all but CUSTO_NOTA_VRJ and CUSTO_NOTA_ATC).
const QStringList &colunasProduto();

// The defaults of a new product (COD set apart) with the default sale taxation.
QVariantHash padroesNovoProduto(const ConfiguracaoProdutos &cfg);
// The zeros of a new product in both registers: prices, costs, margins, stocks and rates 0, no
// promotion, tax situation "000".
void CadastrarZeros(QVariantHash &linha);

// The older register ----------------------------------------------------------------------------

// The 59 columns the older register knows, COD to PESAVEL, in the table's order; it writes no other.
const QStringList &colunasCadProds();
// Its save checks in their order (abbreviations, units, wholesale cost, description).
std::optional<FalhaProduto> criticarCadProds(const QVariantHash &linha);

// F12 while editing in the older register: the costs worked back from prices and margins, in
// floating point as the shop's old register did it. Only what changed is set; a division by zero
// leaves its cost as it was and gives its message.
struct CustosCalculados {
    std::optional<Decimal> margem, custoC, margemC, custo;
    QStringList erros;
};
CustosCalculados calcularcustos(double margemC, double precoC, double margem, double preco, double relacao);

struct HistoricoPreco {
    QDate data;
    Decimal anterior, atual;
};

struct EstoqueProduto {
    Decimal varejo;  // sale units
    Decimal atacado; // purchase units
};

// TBPRODUTOS as the product register reads and writes it. Reads run in read-only transactions
// ended at once; each write is one transaction committed at once.
namespace Produtos {

// The first product with this barcode, other than `exceto`; empty when none.
QString porBarras(fb::Conexao &conexao, const QString &barras, const QString &exceto = {});
// The first product whose REFERENCIA or NUMFAB is the text; empty when none.
QString porReferencia(fb::Conexao &conexao, const QString &referencia);
// The first product whose REFERENCIA is the text, other than `exceto`; empty when none.
QString porReferenciaExata(fb::Conexao &conexao, const QString &referencia, const QString &exceto = {});
// The product of a scale code as typed, else of the code filled with "0" to 4; empty when none.
QString porBalanca(fb::Conexao &conexao, const QString &codigo);
// The greatest code below, the smallest code above; empty when none.
QString anterior(fb::Conexao &conexao, const QString &cod);
QString proximo(fb::Conexao &conexao, const QString &cod);
bool existe(fb::Conexao &conexao, const QString &cod);

// Which of reference and barcode a typed product text is tried against first (after the code).
enum class OrdemBusca { ReferenciaEBarras, BarrasEReferencia };
// The product a typed text names, each comparison exact on the trimmed text: the code (only a
// text of at most 8 characters, zero-filled to 8), then REFERENCIA and BARRAS in `ordem`. A text
// wider than a column is never compared with it. Empty when nothing matches.
QString localizar(fb::Conexao &conexao, const QString &texto, OrdemBusca ordem = OrdemBusca::ReferenciaEBarras);
// PC_PEGA_ESTOQUE of the code.
EstoqueProduto estoque(fb::Conexao &conexao, const QString &cod);
// ALICNAC of the first IMPOSTOS row of the NCM; none when the NCM is not there.
std::optional<Decimal> aliquotaNacional(fb::Conexao &conexao, const QString &ncm);

// Inserts the new product with `colunas` and, when its opening stock ESTUSO is not 0, its first
// stock movement (an entry, or an exit of the absolute value), on the caller's transaction: the
// caller commits (a product and its opening stock go in together, or neither). Of `colunas`, those
// absent from `linha` and empty texts are written NULL; the table's other columns keep the
// database's defaults.
void inserir(fb::Transacao &t, const QVariantHash &linha, const QStringList &colunas);
// The same with every column the register writes.
void inserir(fb::Transacao &t, const QVariantHash &linha);
// The same insert prepared once for many products on one transaction (an NF-e of new items).
class Insercao {
public:
    Insercao(fb::Transacao &t, const QStringList &colunas);
    Insercao(const Insercao &) = delete;
    Insercao &operator=(const Insercao &) = delete;
    void inserir(const QVariantHash &linha);

private:
    fb::Transacao &m_t;
    QStringList m_colunas;
    fb::Comando m_cmd;
    std::vector<fb::Comando::Parametro> m_parametros; // one per column
    std::optional<fb::Comando> m_movimento; // prepared at the first opening stock
};
// The same in a transaction of its own, committed at once.
void inserir(fb::Conexao &conexao, const QVariantHash &linha);
// One stock movement of a product or grid item on the caller's transaction: a positive quantity
// enters, a negative one leaves by its absolute value; the movement trigger balances it and
// keeps the product's ESTUSO and ESTOQUE.
void lancarMovimento(fb::Transacao &t, const QString &produto, Decimal quantidade, const QString &historico);
// Writes only the columns whose value in `nova` differs from `antiga` and commits; the others
// keep what other workstations wrote meanwhile. Returns the columns written.
QStringList alterar(fb::Conexao &conexao, const QVariantHash &antiga, const QVariantHash &nova);
// The same among `colunas` only, on the caller's transaction: the caller commits.
// ErroRegistroAlterado when the product is gone.
QStringList alterar(fb::Transacao &t, const QVariantHash &antiga, const QVariantHash &nova,
                    const QStringList &colunas = colunasProduto());
// The price changes of a product (TBHISTPRECO rows whose price changed), newest first.
QList<HistoricoPreco> historicoPrecos(fb::Conexao &conexao, const QString &cod);

} // namespace Produtos

// The history of a new product's opening stock movement and of the grid's stock adjustments.
inline const QString HistoricoEstoqueInicial = QStringLiteral("LANCAMENTO ESTOQUE - GRADE");
