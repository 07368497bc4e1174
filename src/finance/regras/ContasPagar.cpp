/*
 * Turns a typed expense into instalments payable and keeps those instalments through listing,
 * payment, change and removal. gerarContasPagar checks the input and builds the rows in memory;
 * gravarContasPagar then gives them codes and stores them in one transaction. PAGO carries the
 * state: 'N' open, 'S' paid, 'E' removed. Every update of an existing instalment demands PAGO 'N'
 * in its WHERE and throws ErroContaFechada when no single row matched. Lists and totals share the
 * same filter mask, so their SQL, parameters and caption must be built from the same one.
 */
#include "finance/regras/ContasPagar.h"

#include "finance/regras/LerValor.h"

#include "shell/regras/ValorDigitado.h"
#include "shell/regras/Codigos.h"
#include "shell/regras/DataDigitada.h"

namespace {

constexpr int MaximoParcelas = 999; // the label holds three digits

const QString ContadorContas = QStringLiteral("contasp");

// Blank text is stored as NULL, not as an empty string, and other text is stored trimmed.
QVariant textoOuNulo(const QString &texto)
{
    const QString t = texto.trimmed();
    return t.isEmpty() ? QVariant() : QVariant(t);
}

// Text that is not entirely a whole number, such as "" or "3x", gives no value, and so does a
// number too large for int.
std::optional<int> inteiroDigitado(const QString &texto)
{
    bool ok = false;
    const int n = texto.trimmed().toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

FalhaDespesa atencao(CampoDespesa campo, const QString &texto)
{
    return {campo, MensagensDespesa::Atencao, texto, false};
}

// Reads by column name, so the order of the columns in the query does not matter, but all of these
// must be in it. The payment date, amount paid and variation are optional, because an open
// instalment may not have them.
ContaPagar lerLinha(fb::Comando &c)
{
    ContaPagar p;
    p.COD = c[QStringLiteral("COD")].texto();
    p.DOCUMENTO = c[QStringLiteral("DOCUMENTO")].texto();
    p.TIPO = c[QStringLiteral("TIPO")].texto();
    p.HISTORICO = c[QStringLiteral("HISTORICO")].texto();
    p.CCUSTO = c[QStringLiteral("CCUSTO")].texto();
    p.TDESPESA = c[QStringLiteral("TDESPESA")].texto();
    p.DATA = c[QStringLiteral("DATA")].data();
    p.VENCIMENTO = c[QStringLiteral("VENCIMENTO")].data();
    p.VALOR = c[QStringLiteral("VALOR")].decimal();
    p.PAGO = c[QStringLiteral("PAGO")].texto();
    p.PAGAMENTO = c[QStringLiteral("PAGAMENTO")].dataOpt();
    p.FORNECEDOR = c[QStringLiteral("FORNECEDOR")].texto();
    p.CSALDO = c[QStringLiteral("CSALDO")].texto();
    p.VARIACAO = c[QStringLiteral("VARIACAO")].decimalOpt();
    p.VALORPAGO = c[QStringLiteral("VALORPAGO")].decimalOpt();
    p.PARCELA = c[QStringLiteral("PARCELA")].texto();
    return p;
}

// The two lists differ in the sixth column alone, DATA or PAGAMENTO, so the other columns keep
// their positions in both.
QString colunasLista(SituacaoConta situacao)
{
    return situacao == SituacaoConta::Abertas
               ? QStringLiteral("COD, DOCUMENTO, PARCELA, TIPO, HISTORICO, DATA, VENCIMENTO, VALOR")
               : QStringLiteral("COD, DOCUMENTO, PARCELA, TIPO, HISTORICO, PAGAMENTO, VENCIMENTO, VALOR");
}

// The PAGO condition is always present, which lets each filter begin with AND. Removed
// instalments, marked 'E', match neither state and drop out of lists and totals. Each parameter
// named here has to be filled by parametrosContas under the same bit.
QString condicoes(SituacaoConta situacao, int mascara)
{
    QString w = situacao == SituacaoConta::Abertas ? QStringLiteral(" WHERE PAGO = 'N'")
                                                   : QStringLiteral(" WHERE PAGO = 'S'");
    if (mascara & FiltroContas::Tipo)
        w += QStringLiteral(" AND TIPO = :TD");
    if (mascara & FiltroContas::Periodo)
        w += QStringLiteral(" AND VENCIMENTO BETWEEN :DI AND :DF");
    if (mascara & FiltroContas::Fornecedor)
        w += QStringLiteral(" AND FORNECEDOR = :FRN");
    return w;
}

} // namespace

const QStringList &tiposDocumento()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const QStringList t{QStringLiteral("BOLETO"),   QStringLiteral("CHEQUE"),    QStringLiteral("DEB. CONTA"),
                               QStringLiteral("DINHEIRO"), QStringLiteral("DUPLICATA"), QStringLiteral("PROMISSORIA")};
    return t;
}

std::optional<Decimal> valorDaConta(const QString &texto)
{
    const auto v = valorDigitado(texto);
    if (!v)
        return std::nullopt;
    const Decimal cortado = v->arredondado(2, Arredondamento::Truncar);
    return cortado < Decimal::deEscalado(1, 2) ? std::nullopt : std::optional<Decimal>(cortado);
}

// The date is checked before the amount, and the first failure is the one returned, with the field
// it belongs to.
std::variant<VencimentoValor, FalhaDespesa> conferirVencimentoValor(const QString &vencimento, const QString &valor)
{
    const auto data = converterData(vencimento);
    if (!data)
        return FalhaDespesa{CampoDespesa::Vencimento, MensagensDespesa::DataInvalida, {}, false};
    const auto v = valorDaConta(valor);
    if (!v)
        return atencao(CampoDespesa::Valor, MensagensDespesa::ValorZero);
    return VencimentoValor{*data, *v};
}

// An empty result means the code does not exist; a code whose name is null gives an empty string
// instead. The code is compared as passed, without trimming.
std::optional<QString> nomeDoCodigo(fb::Conexao &conexao, RegistroCodigo registro, const QString &codigo)
{
    QString sql;
    switch (registro) {
    case RegistroCodigo::Fornecedor: sql = QStringLiteral("SELECT NOME FROM TBFORN WHERE COD = :COD"); break;
    case RegistroCodigo::TipoDespesa: sql = QStringLiteral("SELECT DESCRICAO FROM TBDESPESAS WHERE COD = :COD"); break;
    case RegistroCodigo::CentroCusto: sql = QStringLiteral("SELECT DESCRICAO FROM TBCENTROCUSTO WHERE COD = :COD"); break;
    case RegistroCodigo::CentroSaldo: sql = QStringLiteral("SELECT DESCRICAO FROM TBCENTROSALDOS WHERE COD = :COD"); break;
    }
    const auto nome = lerValor(conexao, sql, {{QStringLiteral("COD"), codigo}});
    return nome ? std::optional<QString>(nome->toString().trimmed()) : std::nullopt;
}

// Gives n due dates, the first being `primeiro` itself. Without manterDia they are `periodo` days
// apart; with it they fall on the same day of successive months and `periodo` is not used. One
// impossible date, such as 31 February after a start on 31 January, makes the whole result empty.
// For n of 0 or less the list is empty but present.
std::optional<std::vector<QDate>> datasVencimento(const QDate &primeiro, int n, int periodo, bool manterDia)
{
    std::vector<QDate> datas;
    datas.reserve(size_t(std::max(n, 0)));
    for (int k = 0; k < n; ++k) {
        QDate d;
        if (!manterDia) {
            d = primeiro.addDays(qint64(periodo) * k);
        } else {
            // Months are counted from zero so that the division carries into the year. From
            // 15/11/2024 with k = 2: 10 + 2 = 12, so the year grows by 1 and 12 % 12 + 1 gives
            // January, that is 15/01/2025.
            const int meses = primeiro.month() - 1 + k;
            d = QDate(primeiro.year() + meses / 12, meses % 12 + 1, primeiro.day());
        }
        if (!d.isValid())
            return std::nullopt;
        datas.push_back(d);
    }
    return datas;
}

std::vector<Decimal> repartirValor(Decimal total, int n)
{
    if (n < 1)
        return {};
    const std::int64_t centavos = total.escalado(2, Arredondamento::Truncar);
    const std::int64_t parte = centavos / n;
    std::vector<Decimal> valores(size_t(n), Decimal::deEscalado(parte, 2));
    valores.front() = Decimal::deEscalado(parte + centavos - parte * n, 2);
    return valores;
}

// Pads both numbers to three digits: 2 and 12 give "002/012". Longer numbers are not cut, which is
// why gerarContasPagar limits the count to MaximoParcelas.
QString rotuloParcela(int k, int n)
{
    return QString::number(k).rightJustified(3, u'0') + u'/' + QString::number(n).rightJustified(3, u'0');
}

// Validates in a fixed order and returns the first failure, or else all the instalments. Nothing
// is written to the database: COD and DOCUMENTO are left unset, and COD is filled by
// gravarContasPagar.
std::variant<std::vector<ContaPagar>, FalhaDespesa> gerarContasPagar(const DespesaDigitada &d)
{
    const auto emissao = converterData(d.emissao);
    if (!emissao)
        return FalhaDespesa{CampoDespesa::Emissao, MensagensDespesa::InformeEmissao, {}, true};
    const auto primeiro = converterData(d.vencimento);
    if (!primeiro)
        return FalhaDespesa{CampoDespesa::Vencimento, MensagensDespesa::InformeVencimento, {}, true};
    const auto valor = valorDaConta(d.VALOR);
    if (!valor)
        return atencao(CampoDespesa::Valor, MensagensDespesa::ValorZero);
    const Decimal total = *valor;
    const auto n = inteiroDigitado(d.NPARCELAS);
    if (!n || *n < 1)
        return atencao(CampoDespesa::Parcelas, MensagensDespesa::ParcelasZero);
    if (*n > MaximoParcelas)
        return atencao(CampoDespesa::Parcelas, QStringLiteral("O número de parcelas deve ser no máximo 999"));
    const auto periodo = inteiroDigitado(d.PERIODO);
    // The period must be at least 1 even when manterDia is set, although the dates do not depend
    // on it then.
    if (!periodo || *periodo < 1)
        return atencao(CampoDespesa::Periodo, MensagensDespesa::PeriodoZero);
    // Compares the total in cents with the count: 0.05 in 6 instalments is 5 < 6 and is refused.
    // Past this point repartirValor gives every instalment at least one cent.
    if (total.escalado(2) < *n)
        return atencao(CampoDespesa::Valor, QStringLiteral("O valor não dá um centavo para cada parcela"));
    const auto datas = datasVencimento(*primeiro, *n, *periodo, d.manterDia);
    if (!datas)
        return FalhaDespesa{CampoDespesa::Vencimento, MensagensDespesa::ErroParcelas, {}, false};

    const std::vector<Decimal> valores = repartirValor(total, *n);
    std::vector<ContaPagar> parcelas;
    parcelas.reserve(size_t(*n));
    for (int k = 0; k < *n; ++k) {
        ContaPagar p;
        // The names cross over here: the typed TIPODOC becomes the instalment's TIPO, while the
        // typed TIPO is the kind of expense and goes to TDESPESA.
        p.TIPO = d.TIPODOC.trimmed();
        p.HISTORICO = d.HISTORICO.trimmed();
        p.CCUSTO = d.CCUSTO.trimmed();
        p.TDESPESA = d.TIPO.trimmed();
        p.DATA = *emissao;
        p.VENCIMENTO = (*datas)[size_t(k)];
        p.VALOR = valores[size_t(k)];
        p.PAGO = QStringLiteral("N");
        p.FORNECEDOR = d.FORNECEDOR.trimmed();
        p.CSALDO = d.CSALDO.trimmed();
        p.PARCELA = rotuloParcela(k, *n);
        parcelas.push_back(p);
    }
    return parcelas;
}

// Stores the whole series or none of it, since all the inserts share one transaction with a single
// commit at the end. The codes are drawn before that transaction opens.
void gravarContasPagar(fb::Conexao &conexao, std::vector<ContaPagar> &parcelas)
{
    QStringList codigos;
    for (size_t i = 0; i < parcelas.size(); ++i)
        codigos << gerarCodigo(conexao, ContadorContas, 8);

    fb::Transacao t(conexao);
    fb::Comando ins(t, QStringLiteral(
        "INSERT INTO TBCONTASPAGAR (COD, DOCUMENTO, TIPO, HISTORICO, CCUSTO, TDESPESA, DATA, VENCIMENTO, VALOR, "
        "PAGO, FORNECEDOR, CSALDO, PARCELA) VALUES (:COD, :DOCUMENTO, :TIPO, :HISTORICO, :CCUSTO, :TDESPESA, "
        ":DATA, :VENCIMENTO, :VALOR, 'N', :FORNECEDOR, :CSALDO, :PARCELA)"));
    // The prepared insert is reused, so every parameter is set again on each pass. PAGO is the
    // literal 'N' in the statement, whatever the instalment holds.
    for (size_t i = 0; i < parcelas.size(); ++i) {
        const ContaPagar &p = parcelas[i];
        ins.definir(QStringLiteral("COD"), codigos[qsizetype(i)])
            .definir(QStringLiteral("DOCUMENTO"), textoOuNulo(p.DOCUMENTO))
            .definir(QStringLiteral("TIPO"), textoOuNulo(p.TIPO))
            .definir(QStringLiteral("HISTORICO"), textoOuNulo(p.HISTORICO))
            .definir(QStringLiteral("CCUSTO"), textoOuNulo(p.CCUSTO))
            .definir(QStringLiteral("TDESPESA"), textoOuNulo(p.TDESPESA))
            .definir(QStringLiteral("DATA"), p.DATA)
            .definir(QStringLiteral("VENCIMENTO"), p.VENCIMENTO)
            .definir(QStringLiteral("VALOR"), p.VALOR)
            .definir(QStringLiteral("FORNECEDOR"), textoOuNulo(p.FORNECEDOR))
            .definir(QStringLiteral("CSALDO"), textoOuNulo(p.CSALDO))
            .definir(QStringLiteral("PARCELA"), p.PARCELA);
        ins.executar();
    }
    t.commit();
    // The codes reach the caller's instalments after the commit, so a failed insert does not leave
    // them with codes of rows that were not stored.
    for (size_t i = 0; i < parcelas.size(); ++i)
        parcelas[i].COD = codigos[qsizetype(i)];
}

// ---- lists -----------------------------------------------------------------------------------

QString sqlListaContas(SituacaoConta situacao, int mascara)
{
    return QStringLiteral("SELECT ") + colunasLista(situacao) + QStringLiteral(" FROM TBCONTASPAGAR")
           + condicoes(situacao, mascara) + QStringLiteral("\nORDER BY VENCIMENTO");
}

QString sqlListaVencidas()
{
    return QStringLiteral("SELECT ") + colunasLista(SituacaoConta::Abertas)
           + QStringLiteral(" FROM TBCONTASPAGAR WHERE PAGO = 'N' AND VENCIMENTO <= :DT\nORDER BY VENCIMENTO");
}

// Takes its conditions from the same function as sqlListaContas, so with an equal state and mask
// the total covers exactly the rows listed.
QString sqlTotalContas(SituacaoConta situacao, int mascara)
{
    return QStringLiteral("SELECT SUM(VALOR) FROM TBCONTASPAGAR") + condicoes(situacao, mascara);
}

QString sqlTotalVencidas(int mascara)
{
    // Overdue is strictly before today in every view, as the red rows show it.
    return sqlTotalContas(SituacaoConta::Abertas, mascara) + QStringLiteral(" AND VENCIMENTO < :DATA");
}

// Must follow the same mask as the SQL, since a filter's parameters are filled only when its bit
// is set.
QVariantHash parametrosContas(const FiltrosContas &f, const QDate &hoje)
{
    QVariantHash p;
    if (f.mascara & FiltroContas::Tipo)
        p.insert(QStringLiteral("TD"), f.tipo);
    if (f.mascara & FiltroContas::Periodo) {
        p.insert(QStringLiteral("DI"), f.inicio);
        p.insert(QStringLiteral("DF"), f.fim);
    }
    if (f.mascara & FiltroContas::Fornecedor)
        p.insert(QStringLiteral("FRN"), f.fornecedor);
    // Today goes in under two names whatever the mask, because sqlListaVencidas calls it :DT and
    // sqlTotalVencidas calls it :DATA.
    p.insert(QStringLiteral("DATA"), hoje);
    p.insert(QStringLiteral("DT"), hoje);
    return p;
}

// Describes the filter in words. The supplier appears by name here, while the query compares the
// code, so the caller has to fill both. The state changes the text only when no filter is set.
QString textoFiltroContas(SituacaoConta situacao, const FiltrosContas &f)
{
    const QString tipo = f.tipo;
    const QString forn = f.nomeFornecedor;
    const QString periodo = f.inicio.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" e ")
                            + f.fim.toString(QStringLiteral("dd/MM/yyyy"));
    // The cases are sums of the filter bits, 1 for type, 2 for period and 4 for supplier, so 5 is
    // type with supplier. They must stay in step with FiltroContas; a mask outside 0 to 7 gives an
    // empty text.
    switch (f.mascara) {
    case 0:
        return situacao == SituacaoConta::Abertas ? QStringLiteral("Todas as contas a pagar")
                                                  : QStringLiteral("Todas as contas pagas");
    case 1: return QStringLiteral("Documentos tipo ") + tipo;
    case 2: return QStringLiteral("Vencimento entre ") + periodo;
    case 3: return QStringLiteral("Documentos tipo ") + tipo + QStringLiteral(" e vencimento entre ") + periodo;
    case 4: return QStringLiteral("Fornecedor ") + forn;
    case 5: return QStringLiteral("Documentos tipo ") + tipo + QStringLiteral(" e Fornecedor ") + forn;
    case 6: return QStringLiteral("Fornecedor ") + forn + QStringLiteral(" e vencimento entre ") + periodo;
    case 7:
        return QStringLiteral("Doc tipo ") + tipo + QStringLiteral(", Fornecedor ") + forn
               + QStringLiteral(" e vencimento entre ") + periodo;
    }
    return {};
}

// A sum over no rows is NULL and comes back empty, so the caller can tell it from a total of 0.
std::optional<Decimal> somarContas(fb::Conexao &conexao, const QString &sql, const QVariantHash &parametros)
{
    const auto total = lerValor(conexao, sql, parametros);
    return total && !total->isNull() ? std::optional<Decimal>(total->value<Decimal>()) : std::nullopt;
}

// ---- one instalment ----------------------------------------------------------------------------

ErroContaFechada::ErroContaFechada() : fb::Erro(MensagemContaFechada) {}

// Finds the instalment in any state, paid and removed ones included, because PAGO is not tested.
// The row is copied out before the cursor is closed and the transaction ended.
std::optional<ContaPagar> lerContaPagar(fb::Conexao &conexao, const QString &cod)
{
    fb::Transacao t(conexao, fb::OpcoesTransacao::leitura());
    fb::Comando c(t, QStringLiteral("SELECT * FROM TBCONTASPAGAR WHERE COD = :COD"));
    c.definir(QStringLiteral("COD"), cod);
    std::optional<ContaPagar> conta;
    if (c.executarUmaLinha())
        conta = lerLinha(c);
    c.fecharCursor();
    t.commit();
    return conta;
}

// Closes an open instalment and rewrites its document, type, history, due date, amount and label
// from `conta`. The caller should therefore pass a fully loaded one: a blank text here replaces
// the stored text with NULL.
void pagarConta(fb::Conexao &conexao, ContaPagar &conta)
{
    // The variation is paid minus due: 95.00 paid on 100.00 gives -5.00. Without an amount paid,
    // the variation already in `conta` is the one stored.
    if (conta.VALORPAGO)
        conta.VARIACAO = *conta.VALORPAGO - conta.VALOR;
    fb::Transacao t(conexao);
    fb::Comando c(t, QStringLiteral(
        "UPDATE TBCONTASPAGAR SET PAGO = 'S', PAGAMENTO = :PAGAMENTO, VALORPAGO = :VALORPAGO, VARIACAO = :VARIACAO, "
        "DOCUMENTO = :DOCUMENTO, TIPO = :TIPO, HISTORICO = :HISTORICO, VENCIMENTO = :VENCIMENTO, VALOR = :VALOR, "
        "PARCELA = :PARCELA WHERE COD = :COD AND PAGO = 'N'"));
    c.definir(QStringLiteral("PAGAMENTO"), conta.PAGAMENTO)
        .definir(QStringLiteral("VALORPAGO"), conta.VALORPAGO)
        .definir(QStringLiteral("VARIACAO"), conta.VARIACAO)
        .definir(QStringLiteral("DOCUMENTO"), textoOuNulo(conta.DOCUMENTO))
        .definir(QStringLiteral("TIPO"), textoOuNulo(conta.TIPO))
        .definir(QStringLiteral("HISTORICO"), textoOuNulo(conta.HISTORICO))
        .definir(QStringLiteral("VENCIMENTO"), conta.VENCIMENTO)
        .definir(QStringLiteral("VALOR"), conta.VALOR)
        .definir(QStringLiteral("PARCELA"), textoOuNulo(conta.PARCELA))
        .definir(QStringLiteral("COD"), conta.COD);
    c.executar();
    // No row matches if the instalment was paid or removed in the meantime, or the code is
    // unknown. The throw comes before the commit, so nothing is committed and conta.PAGO keeps its
    // old value.
    if (c.linhasAfetadas() != 1)
        throw ErroContaFechada();
    t.commit();
    conta.PAGO = QStringLiteral("S");
}

// Changes the due date, amount, document and type; other fields altered in `conta` are not saved.
// A paid or removed instalment is refused with ErroContaFechada.
void alterarContaPagar(fb::Conexao &conexao, const ContaPagar &conta)
{
    fb::Transacao t(conexao);
    fb::Comando c(t, QStringLiteral("UPDATE TBCONTASPAGAR SET VENCIMENTO = :VENCIMENTO, VALOR = :VALOR, "
                                    "DOCUMENTO = :DOCUMENTO, TIPO = :TIPO WHERE COD = :COD AND PAGO = 'N'"));
    c.definir(QStringLiteral("VENCIMENTO"), conta.VENCIMENTO)
        .definir(QStringLiteral("VALOR"), conta.VALOR)
        .definir(QStringLiteral("DOCUMENTO"), textoOuNulo(conta.DOCUMENTO))
        .definir(QStringLiteral("TIPO"), textoOuNulo(conta.TIPO))
        .definir(QStringLiteral("COD"), conta.COD);
    c.executar();
    if (c.linhasAfetadas() != 1)
        throw ErroContaFechada();
    t.commit();
}

// The row is marked 'E' and stays in the table, so it leaves the open and paid lists but can still
// be read by its code. Since just 'N' rows match, a paid instalment cannot be removed, and
// removing one twice throws.
void excluirContaPagar(fb::Conexao &conexao, const QString &cod)
{
    fb::Transacao t(conexao);
    fb::Comando c(t, QStringLiteral("UPDATE TBCONTASPAGAR SET PAGO = 'E' WHERE COD = :COD AND PAGO = 'N'"));
    c.definir(QStringLiteral("COD"), cod);
    c.executar();
    if (c.linhasAfetadas() != 1)
        throw ErroContaFechada();
    t.commit();
}
