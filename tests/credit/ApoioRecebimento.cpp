#include "ApoioRecebimento.h"

#include "platform/Ambiente.h"

#include <QPixmap>
#include <QWidget>

namespace apoio {

namespace {
void executar(fb::Conexao &conexao, const QString &sql)
{
    fb::Transacao t(conexao);
    t.executar(sql);
    t.commit();
}
} // namespace

void capturar(QWidget &janela, const QString &nome)
{
    if (const QString pasta = qEnvironmentVariable("CORVANTEL_CAPTURA_DIR"); !pasta.isEmpty())
        janela.grab().save(pasta + QLatin1Char('/') + nome);
}

void prepararBase(fb::Conexao &conexao)
{
    executar(conexao, QStringLiteral(
        "UPDATE OR INSERT INTO TBOPCOES (CAIXA, LOJA, CAB1, CAB2, CAB3) VALUES ('001', 'LOJA MODELO', "
        "'RUA DAS FLORES, 100 - CENTRO', 'FONE (11) 3333-4444', 'CNPJ 12.345.678/0001-90') MATCHING (CAIXA)"));
    executar(conexao, QStringLiteral("UPDATE TBOPCOESGERAIS SET JUROSDIARIO = 0.33"));
    executar(conexao, QStringLiteral("INSERT INTO TBCLIENTES (COD, NOME, ENDERECO) VALUES ('00000001', 'ANA MARIA', 'RUA A, 1')"));
    executar(conexao, QStringLiteral("INSERT INTO TBCLIENTES (COD, NOME, ENDERECO) VALUES ('00000002', 'BRUNO', 'RUA B, 2')"));
}

void BaseRecebimento::SetUp()
{
    BancoTeste::SetUp();
    Ambiente::definirAgora(QDateTime(Hoje, QTime(10, 20, 30)));
    Ambiente::definirPastaTrabalho(pasta.path());
    prepararBase(*db);
}

void BaseRecebimento::TearDown()
{
    Ambiente::definirAgora({});
    Ambiente::definirPastaTrabalho({});
    BancoTeste::TearDown();
}

void inserirParcela(fb::Conexao &conexao, const QString &cod, const QString &cliente, const char *valor,
                    QDate vencimento, const QString &negativado)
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

std::optional<LinhaCrediario> linhaCrediario(fb::Conexao &conexao, const QString &cliente, const QString &cd,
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

Decimal totalPrincipal(fb::Conexao &conexao, const QString &cliente, QDate hoje)
{
    fb::Transacao t(conexao, fb::OpcoesTransacao::leitura());
    fb::Comando c(t, QStringLiteral("select sum(valor)  from PCCREDIARIO(:cli,:dt)"));
    c.definir(QStringLiteral("cli"), cliente);
    c.definir(QStringLiteral("dt"), hoje);
    return c.executarUmaLinha() ? c.campo(0).decimal() : Decimal();
}

std::optional<DadosRecebimento> prepararRecebimento(fb::Conexao &conexao, const QString &cliente,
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

DadosPagParcial calcularPagParcial(fb::Conexao &conexao, const QString &cliente, const QString &nome, double quantia,
                                   double desconto, bool cobrar, double taxa, QDate hoje)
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

QStringList mensagensPedidas(const RoteiroModal<int(QString, QString, QString, TipoMensagem, BotaoPadrao)> &roteiro)
{
    QStringList l;
    for (const auto &c : roteiro.chamadas())
        l << std::get<0>(c);
    return l;
}

} // namespace apoio
