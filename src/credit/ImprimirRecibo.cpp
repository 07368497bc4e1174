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

SaidaRecibo ImprimirRecibo(fb::Conexao &conexao, const QString &caixa, const OpcoesRecibo &o,
                           const ClienteRecibo &cliente, const Tb010 &recibo, const QString &caminhoPdf)
{
    SaidaRecibo saida;
    if (o.extratoCupom) {
        if (!imprimirTexto(o))
            return saida;
        saida.arquivoTexto = SalvarReciboTexto(o, cliente, recibo, Ambiente::agora());
        saida.tipo = SaidaRecibo::Tipo::Texto;
        return saida;
    }
    if (o.impGrafica) {
        TfrmRelRecibo layout(conexao, caixa);
        prepararLayout(layout, o, cliente, recibo.VALORPAGO);
        layout.tb010 = recibo;
        saida.tipo = SaidaRecibo::Tipo::Grafico;
        visualizarESalvar(layout, conexao, o, cliente.codigo, caminhoPdf, saida);
        return saida;
    }
    TfrmRelReciboMatrix layout(conexao, caixa);
    prepararLayout(layout, o, cliente, recibo.VALORPAGO);
    layout.tb010 = recibo;
    layout.visualizar();
    saida.tipo = SaidaRecibo::Tipo::Matricial;
    return saida;
}

SaidaRecibo ImprimirReciboMultiplo(fb::Conexao &conexao, const QString &caixa, const OpcoesRecibo &o,
                                   const ClienteRecibo &cliente, const Tb009 &totais,
                                   const std::vector<LinhaReciboParcial> &linhas, const QString &caminhoPdf)
{
    SaidaRecibo saida;
    if (o.extratoCupom) {
        if (!imprimirTexto(o))
            return saida;
        saida.arquivoTexto = SalvarReciboTexto(o, cliente, totais, Ambiente::agora());
        saida.tipo = SaidaRecibo::Tipo::Texto;
        return saida;
    }
    if (o.impGrafica) {
        TfrmRelReciboParcial layout(conexao, caixa);
        prepararLayout(layout, o, cliente, totais.VLPAGO);
        layout.tb009 = totais;
        layout.linhas = linhas;
        saida.tipo = SaidaRecibo::Tipo::Grafico;
        visualizarESalvar(layout, conexao, o, cliente.codigo, caminhoPdf, saida);
        return saida;
    }
    TfrmRelReciboParcialMatrix layout(conexao, caixa);
    prepararLayout(layout, o, cliente, totais.VLPAGO);
    layout.tb009 = totais;
    layout.linhas = linhas;
    layout.visualizar();
    saida.tipo = SaidaRecibo::Tipo::Matricial;
    return saida;
}
