#include "credit/ImprimirRecibo.h"

#include "credit/untRelRecibo.h"
#include "credit/untRelReciboMatrix.h"
#include "credit/untRelReciboParcialMatrix.h"
#include "platform/Ambiente.h"
#include "platform/FormatoBR.h"
#include "shell/untAppException.h"
#include "shell/untRotinas.h"

namespace {

// "Imprimir Recibo?" when the cash box asks before a text receipt.
bool imprimirTexto(const OpcoesRecibo &o)
{
    return !o.perguntaRecibo ||
           MostrarMensagem(QStringLiteral("Imprimir Recibo?"), {}, {}, TipoMensagem::Pergunta) == mrSim;
}

// Preview, then the PDF and the mail of a graphic layout.
void visualizarESalvar(TLayoutRecibo &layout, fb::Conexao &conexao, const OpcoesRecibo &o, const QString &cliente,
                       const QString &caminhoPdf, SaidaRecibo &saida)
{
    layout.visualizar();
    if (!o.salvarRecibo)
        return;
    try {
        layout.SalvarPdf(caminhoPdf);
        saida.pdfSalvo = true;
    } catch (const std::exception &e) {
        avisarErro(QStringLiteral("Não foi possível salvar o recibo em PDF"), e);
        return;
    }
    if (!o.emailRecibo)
        return;
    try {
        saida.emailEnviado = enviarReciboPorEmail(conexao, o, cliente, caminhoPdf);
    } catch (const std::exception &e) {
        avisarErro(QStringLiteral("Não foi possível enviar o recibo por e-mail"), e);
    }
}

template <typename Layout>
void prepararLayout(Layout &l, const OpcoesRecibo &o, const ClienteRecibo &cliente, Decimal valor)
{
    l.opcoes = o;
    l.cliente = cliente;
    l.extenso = valorPorExtenso(valor);
}

} // namespace

Tb010 tb010DaParcela(const ParcelaAReceber &p, Decimal saldoAnterior)
{
    Tb010 r;
    r.COD = p.COD;
    r.CLIENTE = p.CLIENTE;
    r.DATA = p.DATA;
    r.VALOR = p.VALOR;
    r.VENCIMENTO = p.VENCIMENTO;
    r.VALORPAGO = p.VALORPAGO;
    r.JUROS = p.JUROS;
    r.DATAPAGAME = p.DATAPAGAMENTO;
    r.DOCUMENTO = p.DOCUMENTO;
    r.NUMERODOC = p.NUMERODOC;
    r.CCUSTO = p.CCUSTO;
    r.HISTORICO = p.HISTORICO;
    r.VENDEDOR = p.VENDEDOR;
    r.COMISSAO = p.COMISSAO.value_or(Decimal());
    r.COMISSAOPA = p.COMISSAOPAGO;
    r.PARCIAL = p.PARCIAL;
    r.PAGO = p.PAGO;
    r.VALJUROS = p.VALJUROS;
    r.DESCONTO = p.DESCONTO;
    r.NEGATIVADO = p.NEGATIVADO;
    r.ATRAZO = p.ATRAZO;
    r.VLANTES = saldoAnterior;
    r.VLTT = saldoAnterior - p.valorLista;
    r.VLCORRG = p.valorCorrigido;
    return r;
}

namespace {

// The output the options choose: the text file, else the graphic layout (PDF and mail after the
// preview), else the dot-matrix layout. `preencher` puts the buffer rows into a layout.
template <typename Grafico, typename Matricial, typename Texto, typename Preencher>
SaidaRecibo produzirRecibo(fb::Conexao &conexao, const QString &caixa, const OpcoesRecibo &o,
                           const ClienteRecibo &cliente, Decimal valor, const QString &caminhoPdf,
                           Texto salvarTexto, Preencher preencher)
{
    SaidaRecibo saida;
    if (o.extratoCupom) {
        if (!imprimirTexto(o))
            return saida;
        saida.arquivoTexto = salvarTexto();
        saida.tipo = SaidaRecibo::Tipo::Texto;
        return saida;
    }
    if (o.impGrafica) {
        Grafico layout(conexao, caixa);
        prepararLayout(layout, o, cliente, valor);
        preencher(layout);
        saida.tipo = SaidaRecibo::Tipo::Grafico;
        visualizarESalvar(layout, conexao, o, cliente.codigo, caminhoPdf, saida);
        return saida;
    }
    Matricial layout(conexao, caixa);
    prepararLayout(layout, o, cliente, valor);
    preencher(layout);
    layout.visualizar();
    saida.tipo = SaidaRecibo::Tipo::Matricial;
    return saida;
}

} // namespace

SaidaRecibo ImprimirRecibo(fb::Conexao &conexao, const QString &caixa, const OpcoesRecibo &o,
                           const ClienteRecibo &cliente, const Tb010 &recibo, const QString &caminhoPdf)
{
    return produzirRecibo<TfrmRelRecibo, TfrmRelReciboMatrix>(
        conexao, caixa, o, cliente, recibo.VALORPAGO, caminhoPdf,
        [&] { return SalvarReciboTexto(o, cliente, recibo, Ambiente::agora()); },
        [&](auto &layout) { layout.tb010 = recibo; });
}

SaidaRecibo ImprimirReciboMultiplo(fb::Conexao &conexao, const QString &caixa, const OpcoesRecibo &o,
                                   const ClienteRecibo &cliente, const Tb009 &totais,
                                   const std::vector<LinhaReciboParcial> &linhas, const QString &caminhoPdf)
{
    return produzirRecibo<TfrmRelReciboParcial, TfrmRelReciboParcialMatrix>(
        conexao, caixa, o, cliente, totais.VLPAGO, caminhoPdf,
        [&] { return SalvarReciboTexto(o, cliente, totais, Ambiente::agora()); },
        [&](auto &layout) {
            layout.tb009 = totais;
            layout.linhas = linhas;
        });
}
