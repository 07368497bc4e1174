#pragma once

// A customer with open instalments, this workstation's cash box and the general options, as the
// receipt tests need them (the tests of rules and those of windows alike).

#include "credit/regras/RecebimentoMultiplo.h"
#include "credit/regras/RecebimentoParcela.h"
#include "platform/Ambiente.h"
#include "platform/Firebird.h"
#include "support/BancoTeste.h"

#include <QDate>
#include <QString>

#include <optional>

namespace apoio {

// The day the receipt tests run on.
inline const QDate Hoje(2024, 3, 15);
// The two customers prepararBase registers.
inline const QString Ana = QStringLiteral("00000001");
inline const QString Bruno = QStringLiteral("00000002");

namespace detalhe {
inline void executar(fb::Conexao &conexao, const QString &sql)
{
    fb::Transacao t(conexao);
    t.executar(sql);
    t.commit();
}
} // namespace detalhe

// TBOPCOES '001' with the store block, JUROSDIARIO 0.33, customers 00000001 (ANA MARIA) and
// 00000002 (BRUNO).
inline void prepararBase(fb::Conexao &conexao)
{
    detalhe::executar(conexao, QStringLiteral(
        "UPDATE OR INSERT INTO TBOPCOES (CAIXA, LOJA, CAB1, CAB2, CAB3) VALUES ('001', 'LOJA MODELO', "
        "'RUA DAS FLORES, 100 - CENTRO', 'FONE (11) 3333-4444', 'CNPJ 12.345.678/0001-90') MATCHING (CAIXA)"));
    detalhe::executar(conexao, QStringLiteral("UPDATE TBOPCOESGERAIS SET JUROSDIARIO = 0.33"));
    detalhe::executar(conexao, QStringLiteral("INSERT INTO TBCLIENTES (COD, NOME, ENDERECO) VALUES ('00000001', 'ANA MARIA', 'RUA A, 1')"));
    detalhe::executar(conexao, QStringLiteral("INSERT INTO TBCLIENTES (COD, NOME, ENDERECO) VALUES ('00000002', 'BRUNO', 'RUA B, 2')"));
}

inline void inserirParcela(fb::Conexao &conexao, const QString &cod, const QString &cliente, const char *valor,
                           QDate vencimento, const QString &negativado = QStringLiteral("N"))
{
    fb::Transacao t(conexao);
    fb::Comando c(t, QStringLiteral(
        "INSERT INTO TBCREDIARIO (COD, CLIENTE, DATA, VALOR, VENCIMENTO, DOCUMENTO, NUMERODOC, HISTORICO, PAGO, NEGATIVADO) "
        "VALUES (:COD, :CLI, :DATA, :VALOR, :VENC, 'CREDIARIO', '00000100', 'VENDA 01/02', 'N', :NEG)"));
    c.definir(QStringLiteral("COD"), cod);
    c.definir(QStringLiteral("CLI"), cliente);
    c.definir(QStringLiteral("DATA"), vencimento.addDays(-30));
    c.definir(QStringLiteral("VALOR"), *Decimal::deTexto(QString::fromLatin1(valor)));
    c.definir(QStringLiteral("VENC"), vencimento);
    c.definir(QStringLiteral("NEG"), negativado);
    c.executar();
    t.commit();
}

// The procedure's row of one instalment at `hoje`.
inline std::optional<LinhaCrediario> linhaCrediario(fb::Conexao &conexao, const QString &cliente, const QString &cd,
                                                    QDate hoje)
{
    fb::Transacao t(conexao, fb::OpcoesTransacao::leitura());
    fb::Comando c(t, QStringLiteral("select * from PCCREDIARIO(:cli,:dt) where CD = :CD"));
    c.definir(QStringLiteral("cli"), cliente);
    c.definir(QStringLiteral("dt"), hoje);
    c.definir(QStringLiteral("CD"), cd);
    if (!c.executarUmaLinha())
        return std::nullopt;
    LinhaCrediario l;
    l.cd = c[QStringLiteral("CD")].texto();
    l.valor = c[QStringLiteral("VALOR")].decimal();
    l.juros = c[QStringLiteral("JUROS")].decimal();
    l.vcj = c[QStringLiteral("VCJ")].decimal();
    l.ats = int(c[QStringLiteral("ATS")].inteiro());
    l.ntv = c[QStringLiteral("NTV")].texto();
    return l;
}

// The sum of VALOR over the customer's open instalments at `hoje` (the console's principal total).
inline Decimal totalPrincipal(fb::Conexao &conexao, const QString &cliente, QDate hoje)
{
    fb::Transacao t(conexao, fb::OpcoesTransacao::leitura());
    fb::Comando c(t, QStringLiteral("select sum(valor)  from PCCREDIARIO(:cli,:dt)"));
    c.definir(QStringLiteral("cli"), cliente);
    c.definir(QStringLiteral("dt"), hoje);
    return c.executarUmaLinha() ? c.campo(0).decimal() : Decimal();
}

// The instalment read and prepared as the console hands it to the receiving window.
inline std::optional<DadosRecebimento> prepararRecebimento(fb::Conexao &conexao, const QString &cliente,
                                                           const QString &cd, QDate hoje)
{
    const auto linha = linhaCrediario(conexao, cliente, cd, hoje);
    if (!linha)
        return std::nullopt;
    auto parcela = lerParcela(conexao, cd);
    if (!parcela)
        return std::nullopt;
    OpcoesRecebimento opcoes;
    {
        fb::Transacao t(conexao, fb::OpcoesTransacao::leitura());
        opcoes = lerOpcoesRecebimento(t);
    }
    prepararPagamento(*parcela, *linha, opcoes.jurosDiario, hoje);
    DadosRecebimento d;
    d.parcela = *parcela;
    d.nomeCliente = cliente == QLatin1String("00000001") ? QStringLiteral("ANA MARIA") : QStringLiteral("BRUNO");
    d.formaPagamento = QStringLiteral("DINHEIRO");
    d.saldoAnterior = totalPrincipal(conexao, cliente, hoje);
    return d;
}

// A several-instalment payment of `quantia` as the window calculates it at `hoje`, with the
// balances the console hands over (the window shows them swapped when interest is waived).
inline DadosPagParcial calcularPagParcial(fb::Conexao &conexao, const QString &cliente, const QString &nome,
                                          double quantia, double desconto, bool cobrar, double taxa, QDate hoje)
{
    double comJuros = 0, semJuros = 0;
    {
        fb::Transacao t(conexao, fb::OpcoesTransacao::leitura());
        fb::Comando c(t, QStringLiteral("select sum(vcj), sum(valor) from PCCREDIARIO(:cli,:dt)"));
        c.definir(QStringLiteral("cli"), cliente).definir(QStringLiteral("dt"), hoje);
        if (c.executarUmaLinha()) {
            comJuros = c.campo(0).decimal().paraDouble();
            semJuros = c.campo(1).decimal().paraDouble();
        }
    }
    EntradaCalculo e;
    e.valor = quantia;
    e.desconto = desconto;
    e.cobrarJuros = cobrar;
    e.taxa = taxa;
    e.hoje = hoje;
    e.saldoDevedor = cobrar ? comJuros : semJuros;
    e.saldoSemJuros = cobrar ? semJuros : comJuros;
    DadosPagParcial d;
    d.cliente = cliente;
    d.nomeCliente = nome;
    d.formaPagamento = QStringLiteral("DINHEIRO");
    d.cobrarJuros = cobrar;
    d.calculo = calcularPagamento(lerParcelasAbertas(conexao, cliente, hoje), e);
    d.valorPago = quantia;
    d.juros = d.calculo.juros;
    d.desconto = desconto;
    d.saldoDevedor = e.saldoDevedor;
    d.saldoSemJuros = e.saldoSemJuros;
    d.restante = d.calculo.restante;
    d.saldoAbertura = comJuros;
    d.saldoAnteriorAbertura = semJuros;
    return d;
}

// The receipt tests' ground: the clock at Hoje 10:20:30, the test's folder as the working folder
// and prepararBase; the clock and the folder given back at the end.
class BaseRecebimento : public BancoTeste {
protected:
    void SetUp() override
    {
        BancoTeste::SetUp();
        Ambiente::definirAgora(QDateTime(Hoje, QTime(10, 20, 30)));
        Ambiente::definirPastaTrabalho(pasta.path());
        prepararBase(*db);
    }
    void TearDown() override
    {
        Ambiente::definirAgora({});
        Ambiente::definirPastaTrabalho({});
        BancoTeste::TearDown();
    }
};

} // namespace apoio
