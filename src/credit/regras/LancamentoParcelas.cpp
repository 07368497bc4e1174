/*
 * Turns a typed account into instalments in TBCREDIARIO. Input passes through conferirConta, which
 * yields either a checked Parcelamento or the field to correct; GerarParcelas then builds the rows
 * in memory, where amounts can still be shifted between instalments. LancamentoConta holds the
 * state of one posting: novo draws the document number, gerar fills the list, alterarValor adjusts
 * it and gravar stores it and reads it back. novo has to come before gerar, since its number goes
 * into each row and is the key for the reading back.
 */
#include "credit/regras/LancamentoParcelas.h"

#include "shell/regras/ValorDigitado.h"
#include "shell/regras/Codigos.h"
#include "shell/regras/DataDigitada.h"
#include "shell/regras/Rotinas.h"
#include "shell/regras/untStringCollection.h"

namespace {

const QString SqlNomeCliente = QStringLiteral("select NOME from TBCLIENTES where COD = :COD");

// The payment columns and VALOR_ANTES are literal nulls, so a new instalment starts without
// payment data.
const QString SqlInserir = QStringLiteral(
    "insert into TBCREDIARIO (COD, CLIENTE, DATA, VALOR, VENCIMENTO, VALORPAGO, JUROS, DATAPAGAMENTO, DOCUMENTO, "
    "NUMERODOC, CCUSTO, HISTORICO, VENDEDOR, COMISSAO, COMISSAOPAGO, PARCIAL, PAGO, VALJUROS, DESCONTO, "
    "NEGATIVADO, ATRAZO, VALORPRINCIPAL, BAIXAS, VALOR_ANTES) "
    "values (:COD, :CLIENTE, :DATA, :VALOR, :VENCIMENTO, null, null, null, :DOCUMENTO, "
    ":NUMERODOC, :CCUSTO, :HISTORICO, :VENDEDOR, :COMISSAO, :COMISSAOPAGO, :PARCIAL, :PAGO, null, null, "
    ":NEGATIVADO, :ATRAZO, :VALORPRINCIPAL, :BAIXAS, null)");

const QString SqlDocumento = QStringLiteral("select *  from TBCREDIARIO where NUMERODOC = :DOC order by cod");

constexpr int LarguraHistorico = 40;
// The smallest amount an instalment may owe, used both when checking the total and when
// redistributing it.
const Decimal UmCentavo = Decimal::deEscalado(1, 2);

FalhaConta falha(CampoConta campo, const QString &linha1, const QString &linha2 = {})
{
    return FalhaConta{campo, linha1, linha2};
}

// A whole number as typed; none for anything else (an empty field included).
std::optional<int> inteiroDigitado(const QString &texto)
{
    bool ok = false;
    const int n = texto.trimmed().toInt(&ok);
    return ok ? std::optional(n) : std::nullopt;
}

QString doisDigitos(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

} // namespace

std::optional<QString> nomeCliente(fb::Conexao &conexao, const QString &codigo)
{
    fb::Transacao t(conexao, fb::OpcoesTransacao::leitura());
    fb::Comando q(t, SqlNomeCliente);
    q.definir(QStringLiteral("COD"), codigo);
    std::optional<QString> nome;
    if (q.executarUmaLinha())
        nome = q.campo(0).texto();
    q.fecharCursor();
    t.commit();
    return nome;
}

std::variant<Parcelamento, FalhaConta> conferirConta(fb::Conexao &conexao, const ContaDigitada &conta)
{
    Parcelamento p;
    // Checks stop at the first failure, and the customer comes last, so the database is queried
    // only once the typed fields hold up.
    const auto data = converterData(conta.data);
    if (!data)
        return falha(CampoConta::Data, QStringLiteral("A data informada não é válida"));
    p.data = *data;

    const auto valor = valorDigitado(conta.VALOR);
    if (!valor || *valor <= Decimal())
        return falha(CampoConta::Valor, QStringLiteral("O Valor informado nao é válido"));
    // Rounding comes after the test above zero: 0.004 would pass that test and become 0.00 here,
    // and the one-cent-per-instalment check below then refuses it.
    p.total = valor->arredondado(2);

    const auto periodo = inteiroDigitado(conta.PERIODO);
    // A period of zero is accepted and makes each instalment due on the posting date.
    if (!periodo || *periodo < 0 || *periodo > MaximoPeriodo)
        return falha(CampoConta::Periodo, QStringLiteral("Periodo Inválido"));
    p.periodo = *periodo;

    const auto parcelas = inteiroDigitado(conta.PARCELAS);
    if (!parcelas || *parcelas < 1 || *parcelas > MaximoParcelas)
        return falha(CampoConta::Parcelas, QStringLiteral("O Numero de parcelas deve estar"), QStringLiteral("entre 1 e 9"));
    p.parcelas = *parcelas;

    // Every instalment owes at least a cent: 0.05 in 9 would leave instalments of nothing.
    if (p.total < UmCentavo * p.parcelas)
        return falha(CampoConta::Valor, QStringLiteral("O Valor informado nao é válido"),
                     QStringLiteral("cada parcela deve ter ao menos R$ 0,01"));

    p.cliente = conta.CLIENTE.trimmed();
    if (p.cliente.isEmpty() || !nomeCliente(conexao, p.cliente))
        return falha(CampoConta::Cliente, QStringLiteral("Cliente não cadastrado"));

    p.historico = conta.HISTORICO;
    p.tipo = conta.TIPO;
    return p;
}

std::vector<Decimal> repartirTotal(Decimal total, int n)
{
    if (n < 1)
        return {};
    // The shop's floating arithmetic, kept exactly: cut to cents, left-over cents on the first.
    const double t = total.paraDouble();
    // For 100.00 in 3 the exact share is 33.333..., `d` is 33.33 and `f` gathers the three
    // remainders into about 0.01. The first instalment becomes 33.34 and the others stay 33.33,
    // 100.00 in all.
    const double parte = t / n;
    const double d = ArredondarValor(parte);
    const double f = (parte - d) * n;
    std::vector<Decimal> valores(static_cast<size_t>(n), Decimal::deDouble(d, 2));
    // When the division is even there is nothing left over and the amounts stay equal.
    if (f > 0)
        valores[0] = Decimal::deDouble(ArredondarValor(parte + f), 2);
    return valores;
}

std::vector<ParcelaCrediario> GerarParcelas(const Parcelamento &conta, const QString &base,
                                            const QString &numeroDocumento)
{
    const std::vector<Decimal> valores = repartirTotal(conta.total, conta.parcelas);
    std::vector<ParcelaCrediario> linhas;
    linhas.reserve(valores.size());
    for (int k = 1; k <= conta.parcelas; ++k) {
        // Fields not set here, such as PAGO, PARCIAL and BAIXAS, reach the insert with the values
        // ParcelaCrediario starts with.
        ParcelaCrediario p;
        // The instalment number is the last character of the code, so a base of 7 gives 8
        // characters only while there are at most 9 instalments. It also makes ordering by code
        // the same as ordering by instalment.
        p.COD = base + QString::number(k);
        p.CLIENTE = conta.cliente;
        p.DATA = conta.data;
        p.VALOR = valores[size_t(k - 1)];
        // The first instalment falls one period after the posting date: with 30 days and 3
        // instalments they fall due after 30, 60 and 90 days.
        p.VENCIMENTO = conta.data.addDays(qint64(k) * conta.periodo);
        p.DOCUMENTO = conta.tipo;
        p.NUMERODOC = numeroDocumento;
        // The cut comes after the counter is added, so up to 34 characters of text leave room for
        // a counter such as " 01/03".
        p.HISTORICO = (conta.historico + QLatin1Char(' ') + doisDigitos(k) + QLatin1Char('/') + doisDigitos(conta.parcelas))
                          .left(LarguraHistorico);
        p.VALORPRINCIPAL = p.VALOR;
        linhas.push_back(std::move(p));
    }
    return linhas;
}

bool redistribuirParcelas(std::vector<ParcelaCrediario> &parcelas, int indice, Decimal valor, Decimal total)
{
    const int n = int(parcelas.size());
    // A single instalment cannot be changed, as no other could absorb the difference. On each
    // refusal the list is left as it was.
    if (n < 2 || indice < 0 || indice >= n)
        return false;
    valor = valor.arredondado(2);
    // The others must keep at least a cent each: with a total of 100.00 in 3, 99.98 is accepted
    // and 99.99 is refused.
    if (valor <= Decimal() || total - valor < UmCentavo * (n - 1))
        return false;
    // The rest is split afresh, so an earlier change to another instalment is overwritten. Setting
    // the second of three to 50.00 in a total of 100.00 gives 25.00, 50.00 and 25.00.
    const std::vector<Decimal> resto = repartirTotal(total - valor, n - 1);
    size_t j = 0;
    for (int i = 0; i < n; ++i) {
        ParcelaCrediario &p = parcelas[size_t(i)];
        // `j` advances only on the instalments that take a share of the rest. When the first one
        // is the one edited, any left-over cents go to the second.
        p.VALOR = i == indice ? valor : resto[j++];
        p.VALORPRINCIPAL = p.VALOR;
    }
    return true;
}

void gravarParcelas(fb::Conexao &conexao, const std::vector<ParcelaCrediario> &parcelas)
{
    // One transaction covers the whole document: the commit comes after the last insert, so an
    // error midway never commits part of the instalments.
    fb::Transacao t(conexao);
    fb::Comando ins(t, SqlInserir);
    for (const ParcelaCrediario &p : parcelas) {
        // The same command is reused for each row, so each parameter is bound again every time;
        // one left out could not be relied on to hold this row's value.
        ins.definir(QStringLiteral("COD"), p.COD)
            .definir(QStringLiteral("CLIENTE"), p.CLIENTE)
            .definir(QStringLiteral("DATA"), p.DATA)
            .definir(QStringLiteral("VALOR"), p.VALOR)
            .definir(QStringLiteral("VENCIMENTO"), p.VENCIMENTO)
            .definir(QStringLiteral("DOCUMENTO"), p.DOCUMENTO)
            .definir(QStringLiteral("NUMERODOC"), p.NUMERODOC)
            .definir(QStringLiteral("CCUSTO"), p.CCUSTO)
            .definir(QStringLiteral("HISTORICO"), p.HISTORICO)
            .definir(QStringLiteral("VENDEDOR"), p.VENDEDOR)
            .definir(QStringLiteral("COMISSAO"), p.COMISSAO)
            .definir(QStringLiteral("COMISSAOPAGO"), p.COMISSAOPAGO)
            .definir(QStringLiteral("PARCIAL"), p.PARCIAL)
            .definir(QStringLiteral("PAGO"), p.PAGO)
            .definir(QStringLiteral("NEGATIVADO"), p.NEGATIVADO)
            .definir(QStringLiteral("ATRAZO"), p.ATRAZO)
            .definir(QStringLiteral("VALORPRINCIPAL"), p.VALORPRINCIPAL)
            .definir(QStringLiteral("BAIXAS"), p.BAIXAS);
        ins.executar();
    }
    t.commit();
}

std::vector<ParcelaCrediario> lerDocumento(fb::Conexao &conexao, const QString &numeroDocumento)
{
    fb::Transacao t(conexao, fb::OpcoesTransacao::leitura());
    fb::Comando q(t, SqlDocumento);
    // The query orders by COD, so rows come back in instalment order. An unknown document gives an
    // empty list.
    q.definir(QStringLiteral("DOC"), numeroDocumento);
    q.executar();
    std::vector<ParcelaCrediario> linhas;
    while (q.proximo()) {
        ParcelaCrediario p;
        p.COD = q[QStringLiteral("COD")].texto();
        p.CLIENTE = q[QStringLiteral("CLIENTE")].texto();
        p.DATA = q[QStringLiteral("DATA")].data();
        p.VALOR = q[QStringLiteral("VALOR")].decimal();
        p.VENCIMENTO = q[QStringLiteral("VENCIMENTO")].data();
        p.DOCUMENTO = q[QStringLiteral("DOCUMENTO")].texto();
        p.NUMERODOC = q[QStringLiteral("NUMERODOC")].texto();
        p.CCUSTO = q[QStringLiteral("CCUSTO")].texto();
        p.HISTORICO = q[QStringLiteral("HISTORICO")].texto();
        p.VENDEDOR = q[QStringLiteral("VENDEDOR")].texto();
        p.COMISSAO = q[QStringLiteral("COMISSAO")].decimal();
        p.COMISSAOPAGO = q[QStringLiteral("COMISSAOPAGO")].texto();
        p.PARCIAL = q[QStringLiteral("PARCIAL")].texto();
        p.PAGO = q[QStringLiteral("PAGO")].texto();
        p.NEGATIVADO = q[QStringLiteral("NEGATIVADO")].texto();
        p.ATRAZO = int(q[QStringLiteral("ATRAZO")].inteiro());
        p.BAIXAS = int(q[QStringLiteral("BAIXAS")].inteiro());
        p.VALORPRINCIPAL = q[QStringLiteral("VALORPRINCIPAL")].decimal();
        linhas.push_back(std::move(p));
    }
    t.commit();
    return linhas;
}

// ---- one posting ---------------------------------------------------------------------------------

const QString &LancamentoConta::novo()
{
    // The previous posting is dropped before a new number is drawn, so old instalments cannot be
    // saved after the number has changed.
    m_parcelas.clear();
    m_total = Decimal();
    m_numeroDocumento = gerarCodigo(m_conexao, QStringLiteral("CONTASR"), 8);
    return m_numeroDocumento;
}

std::optional<FalhaConta> LancamentoConta::gerar(const ContaDigitada &conta)
{
    auto conferida = conferirConta(m_conexao, conta);
    // A failure returns before any code is drawn or member changed, so instalments generated
    // earlier remain in place.
    if (auto *f = std::get_if<FalhaConta>(&conferida))
        return *f;
    const Parcelamento &p = std::get<Parcelamento>(conferida);
    // The code base comes from the same counter as the document number but with a width of 7,
    // leaving room for the instalment digit.
    const QString base = gerarCodigo(m_conexao, QStringLiteral("CONTASR"), 7);
    m_parcelas = GerarParcelas(p, base, m_numeroDocumento);
    m_total = p.total;
    return std::nullopt;
}

bool LancamentoConta::alterarValor(int indice, Decimal valor)
{
    // The total kept by gerar is passed, not a sum of the list, so repeated edits always share out
    // the original amount.
    return redistribuirParcelas(m_parcelas, indice, valor, m_total);
}

void LancamentoConta::gravar()
{
    gravarParcelas(m_conexao, m_parcelas);
    // The list is replaced by what the database now holds, so the caller sees stored values. If
    // the insert raises an error, the list in memory is kept.
    m_parcelas = lerDocumento(m_conexao, m_numeroDocumento);
}

void LancamentoConta::cancelar()
{
    // The document number is kept, so gerar can run again under it without calling novo.
    m_parcelas.clear();
    m_total = Decimal();
}
