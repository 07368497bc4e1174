/*
 * Produces the receipt of a payment in one of three forms and reports what came out in a
 * SaidaRecibo. The two public functions, for one instalment and for several, differ only in layout
 * classes, amount and buffer rows; both hand these to produzirRecibo, which picks the form. Only
 * the graphic form goes on to a PDF and a mail, and there each step depends on the one before.
 */
#include "credit/ImprimirRecibo.h"

#include "credit/untRelRecibo.h"
#include "credit/untRelReciboMatrix.h"
#include "credit/untRelReciboParcialMatrix.h"
#include "platform/Ambiente.h"
#include "platform/FormatoBR.h"
#include "shell/untAguarde.h"
#include "shell/untAppException.h"
#include "shell/untPrincipal.h"
#include "shell/untRotinas.h"

#include <QFileInfo>

QString pastaPadraoRecibosTexto()
{
    // The product folder the fixed data folder lives in.
    return QFileInfo(TfrmPrincipal::PastaDadosFixa).path();
}

QString MontarCaminhoPrt(const QString &localCaracter, const QString &prefixo, const QDateTime &agora)
{
    // caminhoPrt only returns its notice as text; showing it is left to this function, and the
    // path is returned either way.
    const CaminhoPrt c = caminhoPrt(localCaracter, pastaPadraoRecibosTexto(), prefixo, agora);
    MostrarAviso(c.aviso);
    return c.caminho;
}

QString SalvarReciboTexto(const OpcoesRecibo &opcoes, const ClienteRecibo &cliente, const Tb010 &recibo,
                          const QDateTime &agora)
{
    const QString caminho = MontarCaminhoPrt(opcoes.localCaracter, QStringLiteral("rec"), agora);
    // The same moment names the file and dates the receipt, so the two agree even around midnight.
    return gravarReciboTexto(caminho, linhasReciboTexto(opcoes, cliente, recibo, valorPorExtenso(recibo.VALORPAGO),
                                                        agora.date()));
}

QString SalvarReciboTexto(const OpcoesRecibo &opcoes, const ClienteRecibo &cliente, const Tb009 &totais,
                          const QDateTime &agora)
{
    const QString caminho = MontarCaminhoPrt(opcoes.localCaracter, QStringLiteral("rec"), agora);
    return gravarReciboTexto(caminho, linhasReciboTextoMultiplo(opcoes, cliente, totais,
                                                                valorPorExtenso(totais.VLPAGO), agora.date()));
}

bool enviarReciboPorEmail(fb::Conexao &conexao, const OpcoesRecibo &o, const QString &cliente,
                          const QString &arquivoPdf)
{
    // Looked up before the wait window opens, so a customer without an address sees no window at
    // all.
    const QString destino = emailDoCliente(conexao, cliente);
    if (destino.isEmpty())
        return false;

    AguardeAberto aguarde(QStringLiteral("Enviando e-mail, aguarde..."));
    enviarRecibo(o, destino, arquivoPdf);
    return true;
}

namespace {

// "Imprimir Recibo?" when the cash box asks before a text receipt.
bool imprimirTexto(const OpcoesRecibo &o)
{
    // With perguntaRecibo off the answer counts as yes and no question appears.
    return !o.perguntaRecibo ||
           MostrarMensagem(QStringLiteral("Imprimir Recibo?"), {}, {}, TipoMensagem::Pergunta) == mrSim;
}

// Preview, then the PDF and the mail of a graphic layout.
void visualizarESalvar(TLayoutRecibo &layout, fb::Conexao &conexao, const OpcoesRecibo &o, const QString &cliente,
                       const QString &caminhoPdf, SaidaRecibo &saida)
{
    // The preview comes first, so the receipt has been shown even if saving or mailing then fails.
    // Mailing is reached only with salvarRecibo on, since the message carries the PDF.
    layout.visualizar();
    if (!o.salvarRecibo)
        return;
    try {
        layout.SalvarPdf(caminhoPdf);
        // Set only after SalvarPdf returns. A failure leaves it false and returns, so no mail is
        // tried with a file that was not written.
        saida.pdfSalvo = true;
    } catch (const std::exception &e) {
        avisarErro(QStringLiteral("Não foi possível salvar o recibo em PDF"), e);
        return;
    }
    if (!o.emailRecibo)
        return;
    try {
        // Stays false without any message when the customer has no address; only an exception is
        // shown as an error.
        saida.emailEnviado = enviarReciboPorEmail(conexao, o, cliente, caminhoPdf);
    } catch (const std::exception &e) {
        avisarErro(QStringLiteral("Não foi possível enviar o recibo por e-mail"), e);
    }
}

// Fills what the layouts have in common; the rows particular to each receipt come from preencher.
// Both must run before visualizar(), which draws from these fields.
template <typename Layout>
void prepararLayout(Layout &l, const OpcoesRecibo &o, const ClienteRecibo &cliente, Decimal valor)
{
    l.opcoes = o;
    l.cliente = cliente;
    l.extenso = valorPorExtenso(valor);
}

// The output the options choose: the text file, else the graphic layout (PDF and mail after the
// preview), else the dot-matrix layout. `preencher` puts the buffer rows into a layout.
template <typename Grafico, typename Matricial, typename Texto, typename Preencher>
SaidaRecibo produzirRecibo(fb::Conexao &conexao, const QString &caixa, const OpcoesRecibo &o,
                           const ClienteRecibo &cliente, Decimal valor, const QString &caminhoPdf,
                           Texto salvarTexto, Preencher preencher)
{
    SaidaRecibo saida;
    // The text form wins over impGrafica when both are on. Answering no ends here with tipo Nenhum
    // and does not fall back to a report.
    if (o.extratoCupom) {
        if (!imprimirTexto(o))
            return saida;
        // The type is set after the file is written, and an exception here goes straight to the
        // caller.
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
    // The text lambda runs only in the text branch, so the clock is read and a file written only
    // there. The other one takes auto because it must accept the graphic and the dot-matrix class
    // alike.
    return produzirRecibo<TfrmRelRecibo, TfrmRelReciboMatrix>(
        conexao, caixa, o, cliente, recibo.VALORPAGO, caminhoPdf,
        [&] { return SalvarReciboTexto(o, cliente, recibo, Ambiente::agora()); },
        [&](auto &layout) { layout.tb010 = recibo; });
}

SaidaRecibo ImprimirReciboMultiplo(fb::Conexao &conexao, const QString &caixa, const OpcoesRecibo &o,
                                   const ClienteRecibo &cliente, const Tb009 &totais,
                                   const std::vector<LinhaReciboParcial> &linhas, const QString &caminhoPdf)
{
    // The amount in words comes from the total paid, not from the single lines.
    return produzirRecibo<TfrmRelReciboParcial, TfrmRelReciboParcialMatrix>(
        conexao, caixa, o, cliente, totais.VLPAGO, caminhoPdf,
        [&] { return SalvarReciboTexto(o, cliente, totais, Ambiente::agora()); },
        [&](auto &layout) {
            layout.tb009 = totais;
            layout.linhas = linhas;
        });
}
