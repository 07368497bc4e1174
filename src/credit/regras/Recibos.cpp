/*
 * Reads the receipt options, lays out the 48-column text receipts and saves them to disk, and
 * prepares the lines and the e-mail of the other receipts. lerOpcoesRecibo fills the OpcoesRecibo
 * that the text builders and enviarRecibo take. For a text receipt, caminhoPrt proposes a path,
 * one of the two line builders puts its body between the shared header and footer, and
 * gravarReciboTexto encodes the lines and writes them under a free name. The database readers
 * either use the caller's transaction or open a short read-only one, and nothing here changes a
 * table.
 */
#include "credit/regras/Recibos.h"

#include "platform/FormatoBR.h"
#include "platform/relatorio/Formato.h"
#include "shell/regras/Rotinas.h"
#include "shell/regras/untStringCollection.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Width of the separator rules and of centred text. The amount lines fill it by hand: 33
// characters of label plus 15 of amount make 48, so changing this number alone would leave those
// lines out of step.
constexpr int Colunas = 48;

const QString SqlOpcoesCaixa = QStringLiteral("select * from TBOPCOES where caixa = :caixa");
const QString SqlOpcoesRecibo = QStringLiteral("SELECT FIRST 1 * FROM TBOPCOESGERAIS ORDER BY ID");
const QString SqlEmailCliente = QStringLiteral("select EMAIL from TBCLIENTES\nwhere cod = :COD");

// A column the table lacks counts as "no" instead of failing, so an older table still loads. The
// value is trimmed before the comparison, and only a capital "S" means yes.
bool simSeHouver(fb::Comando &c, const char *coluna)
{
    const int i = c.indice(QString::fromLatin1(coluna));
    return i >= 0 && c.campo(i).texto().trimmed() == QLatin1String("S");
}

// An absent column and a blank one look the same here; use textoOpt where the difference matters.
// The text comes back untrimmed, so callers trim where padding would hurt.
QString texto(fb::Comando &c, const char *coluna)
{
    const int i = c.indice(QString::fromLatin1(coluna));
    return i < 0 ? QString() : c.campo(i).texto();
}

// A column the row lacks cannot be read; an empty one reads as blank.
std::optional<QString> textoOpt(fb::Comando &c, const char *coluna)
{
    const int i = c.indice(QString::fromLatin1(coluna));
    return i < 0 ? std::nullopt : std::optional(c.campo(i).texto());
}

QString centro(const QString &t) { return StringCollection.CentralizarTexto(t, Colunas, u' '); }
QString completar(const QString &t, int largura) { return StringCollection.CompletarTexto(t, std::int16_t(largura), u' '); }
QString valor15(Decimal v) { return formatarN(v, 15); }
// A missing date gives empty text, which completar then pads like a real one, so the columns after
// it stay in place.
QString data(const std::optional<QDate> &d) { return d ? d->toString(QStringLiteral("dd/MM/yyyy")) : QString(); }

// Lines 1 to 13, shared by both text receipts.
QStringList cabecalhoTexto(const OpcoesRecibo &o, const ClienteRecibo &cliente)
{
    QStringList l;
    // A header line that is none is skipped and the receipt gets one line shorter, while a blank
    // one still takes its line. The count of 13 therefore holds only when all four are present: 4
    // + 3 + 6.
    for (const auto &linha : {o.loja, o.cab1, o.cab2, o.cab3})
        if (linha)
            l << centro(*linha);
    l << QString(Colunas, u'-') << centro(QStringLiteral("COMPROVANTE DE PAGAMENTO")) << QString(Colunas, u'-')
      << QString() << QStringLiteral("RECEBEMOS DE: ") << QString() << QStringLiteral("COD: ") + cliente.codigo
      << cliente.nome << QString();
    return l;
}

QStringList rodapeTexto(const QDate &hoje)
{
    QStringList l;
    l << QString(Colunas, u'-') << dataLongaBR(hoje);
    // These ten lines hold one space each and leave blank paper after the date.
    for (int i = 0; i < 10; ++i)
        l << QStringLiteral(" ");
    return l;
}

} // namespace

// Both reads run in the caller's transaction, which is neither committed nor closed here. A row
// that is not found leaves the defaults of OpcoesRecibo in place, so the function still returns
// usable options.
OpcoesRecibo lerOpcoesRecibo(fb::Transacao &transacao, const QString &caixaConfig)
{
    OpcoesRecibo o;
    {
        fb::Comando c(transacao, SqlOpcoesCaixa);
        c.definir(QStringLiteral("caixa"), caixaConfig.trimmed());
        if (c.executarUmaLinha()) {
            // Tells a cash box without a row from one whose options are all off; the flags alone
            // would look the same.
            o.opcoesLidas = true;
            o.impGrafica = simSeHouver(c, "IMPGRAFICA");
            o.perguntaRecibo = simSeHouver(c, "PERGUNTARECIBO");
            o.emailRecibo = simSeHouver(c, "EMAIL_RECIBO");
            o.localCaracter = texto(c, "LOCAL_CARACTER").trimmed();
            // An optional keeps an empty FOLHA apart from a stored zero.
            o.folha = c[QStringLiteral("FOLHA")].decimalOpt();
            o.portaNaoFiscal = texto(c, "PORTANAOFISCAL").trimmed();
            o.loja = textoOpt(c, "LOJA");
            o.cab1 = textoOpt(c, "CAB1");
            o.cab2 = textoOpt(c, "CAB2");
            o.cab3 = textoOpt(c, "CAB3");
            c.fecharCursor();
        }
    }
    fb::Comando g(transacao, SqlOpcoesRecibo);
    if (g.executarUmaLinha()) {
        o.extratoCupom = simSeHouver(g, "EXTRATOCUPON");
        o.salvarRecibo = simSeHouver(g, "SALVAR_RECIBO");
        o.smtp = texto(g, "REC_MAIL_SMTP").trimmed();
        o.porta = texto(g, "REC_MAIL_PORTA").trimmed();
        o.usuario = texto(g, "REC_MAIL_USER").trimmed();
        // Kept exactly as stored, unlike the fields around it, because a space at either end can
        // be part of a password.
        o.senha = texto(g, "REC_MAIL_PASS");
        o.remetente = texto(g, "REMETENTE").trimmed();
        o.assunto = texto(g, "REC_MAIL_ASSUNTO");
        // Read as raw bytes and decoded as UTF-8 here, rather than through texto() like the other
        // columns.
        o.mensagem = QString::fromUtf8(g[QStringLiteral("REC_MAIL_MENSAGEM")].bytes());
        g.fecharCursor();
    }
    return o;
}

// Puts the dash before the last two characters whatever the length, without padding to the mask:
// "123" gives "1-23". With fewer than three characters nothing would stand before the dash, so
// "12" comes back as it is.
QString codigoParcelaMascarado(const QString &cod)
{
    const QString c = cod.trimmed();
    if (c.size() < 3)
        return c;
    return c.left(c.size() - 2) + u'-' + c.right(2);
}

CaminhoPrt caminhoPrt(const QString &localCaracter, const QString &pastaPadrao, const QString &prefixo,
                      const QDateTime &agora)
{
    CaminhoPrt r;
    QString pasta = localCaracter.trimmed();
    if (pasta.isEmpty()) {
        pasta = pastaPadrao;
        // Built before the separator is added, so the message shows the folder as the caller gave
        // it.
        r.aviso = Aviso(QStringLiteral("Salvo em ") + pasta, QStringLiteral("configure a pasta compartilhada"));
    }
    // Either kind of slash is accepted as the end of the folder, so a Windows path is not given a
    // second separator.
    if (!pasta.endsWith(u'/') && !pasta.endsWith(u'\\'))
        pasta += u'/';
    const ConjuntoCaracteres digitos = ConjuntoCaracteres::intervalo('0', '9');
    const QString marca = agora.time().toString(QStringLiteral("hh:mm:ss")) +
                          agora.date().toString(QStringLiteral("dd/MM/yyyy"));
    // At 14:07:09 on 05/03/2024 the digits are 14070905032024. The time comes first, so names do
    // not sort by day, and two receipts within one second get the same name; gravarReciboTexto
    // settles that with a suffix.
    r.caminho = pasta + prefixo + StringCollection.FiltrarCaracteres(marca, digitos) + QStringLiteral(".prt");
    return r;
}

QStringList linhasReciboTexto(const OpcoesRecibo &o, const ClienteRecibo &cliente, const Tb010 &r,
                              const QString &extenso, const QDate &hoje)
{
    QStringList l = cabecalhoTexto(o, cliente);
    // Width 0 asks for the rate without padding, so the percent sign can follow it directly.
    const QString taxa = formatarF(r.JUROS, 0);
    // The literals carry the layout: the code is padded to 34 to fall under its heading's second
    // column, and the date (20) and days late (21) put the rate after 41 characters. Keep the
    // label lengths when changing a text. `extenso` goes out on one line at whatever length the
    // caller gives.
    l << QStringLiteral("A IMPORTANCIA DE              R$ ") + valor15(r.VALORPAGO)
      << QStringLiteral("(") + extenso + QStringLiteral(")") << QString() << QStringLiteral("REFERENTE A:") << QString()
      << QStringLiteral("Numero Documento                  Tipo Documento")
      << completar(codigoParcelaMascarado(r.COD), 34) + r.DOCUMENTO << QString()
      << QStringLiteral("Vencimento           Atraso         Juros Diario")
      << completar(data(r.VENCIMENTO), 20) + completar(QString::number(r.ATRAZO) + QStringLiteral(" Dias"), 21) +
             (taxa.isEmpty() ? QStringLiteral("0.00%") : taxa + u'%')
      << QString() << QStringLiteral("Valor Juros                    R$") + valor15(r.VALJUROS) << QString()
      << QStringLiteral("Saldo Devedor Anterior:        R$") + valor15(r.VLANTES)
      << QStringLiteral("Valor da Parcela com Juros     R$") + valor15(r.VLCORRG)
      << QStringLiteral("Desconto                       R$") + valor15(r.DESCONTO)
      << QStringLiteral("Valor Pago                     R$") + valor15(r.VALORPAGO)
      << QStringLiteral("Saldo Devedor Atual            R$") + valor15(r.VLTT);
    return l + rodapeTexto(hoje);
}

// Prints totals only, with no line for each instalment. VLPAGO appears twice, once as the amount
// received and once among the balances.
QStringList linhasReciboTextoMultiplo(const OpcoesRecibo &o, const ClienteRecibo &cliente, const Tb009 &t,
                                      const QString &extenso, const QDate &hoje)
{
    QStringList l = cabecalhoTexto(o, cliente);
    l << QStringLiteral("A IMPORTANCIA DE               R$") + valor15(t.VLPAGO)
      << QStringLiteral("(") + extenso + QStringLiteral(")") << QString()
      << QStringLiteral("Saldo Devedor Anterior:        R$") + valor15(t.VLANTES)
      << QStringLiteral("Saldo devedor com Juros        R$") + valor15(t.TOTALJUROS)
      << QStringLiteral("Valor Pago                     R$") + valor15(t.VLPAGO)
      << QStringLiteral("Juros cobrado                  R$") + valor15(t.VALJUROS)
      << QStringLiteral("Saldo Devedor Atual            R$") + valor15(t.VLRESTANTE);
    return l + rodapeTexto(hoje);
}

QByteArray bytesReciboTexto(const QStringList &linhas)
{
    QByteArray b;
    for (const QString &linha : linhas) {
        // One byte for each QChar keeps the columns counted in characters equal to the columns in
        // the file. UTF-8 would make accented letters two bytes and shift what follows them.
        for (const QChar c : linha)
            b.append(char(codigoAnsi(c)));
        b.append("\r\n");
    }
    return b;
}

QString gravarReciboTexto(const QString &caminho, const QStringList &linhas)
{
    const QByteArray bytes = bytesReciboTexto(linhas);
    const QFileInfo info(caminho);
    // mkpath also succeeds when the folder already exists, so a false result is a real failure.
    if (!QDir().mkpath(info.absolutePath()))
        throw rel::ErroRelatorio(QStringLiteral("Não foi possível criar a pasta %1").arg(info.absolutePath()));
    // The suffix goes before the extension: "a.prt", then "a-2.prt", "a-3.prt", up to "a-999.prt".
    // A path without ".prt" is first tried as given and gains the extension only from the second
    // name on.
    const QString base = caminho.endsWith(QLatin1String(".prt")) ? caminho.chopped(4) : caminho;
    for (int n = 1; n < 1000; ++n) {
        const QString nome = n == 1 ? caminho : base + QStringLiteral("-%1.prt").arg(n);
        QFile f(nome);
        // NewOnly makes the test and the creation a single step, so two stations writing to a
        // shared folder cannot both take one name.
        if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            // Opening fails both for a taken name and for a real error such as a denied folder.
            // Only the first is worth another number; the second would fail 999 times.
            if (QFile::exists(nome))
                continue;
            throw rel::ErroRelatorio(QStringLiteral("Não foi possível gravar o recibo %1: %2").arg(nome, f.errorString()));
        }
        // QFile buffers, so a full count from write() does not prove the bytes left the program;
        // flush() brings a full disk to light.
        const bool gravou = f.write(bytes) == bytes.size() && f.flush();
        // Taken before close(), which can clear the error text.
        const QString motivo = f.errorString();
        f.close();
        if (!gravou || f.error() != QFileDevice::NoError) {
            // An empty or cut receipt would be printed as if it were the whole one.
            f.remove();
            throw rel::ErroRelatorio(QStringLiteral("Não foi possível gravar o recibo %1: %2")
                                         .arg(nome, gravou ? f.errorString() : motivo));
        }
        // This can differ from `caminho`, so the caller must go on with the returned name.
        return nome;
    }
    throw rel::ErroRelatorio(QStringLiteral("Não foi possível gravar o recibo %1").arg(caminho));
}

QString atrasoEmDias(int dias)
{
    // Padding never cuts: 7 gives "007 Dias" and 1234 gives "1234 Dias".
    return (dias < 0 ? QStringLiteral("000") : QString::number(dias).rightJustified(3, u'0')) + QStringLiteral(" Dias");
}

// One command is prepared once and run again for each line inside a single read-only transaction.
// A code not found in TBCREDIARIO still yields its line, with due date, days late and interest
// blank, so the result has as many lines as the input.
std::vector<LinhaReciboParcial> linhasReciboParcial(fb::Conexao &conexao, const std::vector<Tb008> &tb008)
{
    std::vector<LinhaReciboParcial> r;
    fb::Transacao t(conexao, fb::OpcoesTransacao::leitura());
    fb::Comando c(t, QStringLiteral("select cod, vencimento, ATRAZO, VALJUROS from TBCREDIARIO\nwhere cod = :cod"));
    for (const Tb008 &l : tb008) {
        LinhaReciboParcial linha;
        linha.doc = l.DOC;
        linha.valorPago = formatarF(l.VALOR, 8);
        linha.restante = formatarF(l.RESTANTE, 8);
        c.definir(QStringLiteral("cod"), l.DOC);
        if (c.executarUmaLinha()) {
            if (const auto v = c[QStringLiteral("VENCIMENTO")].dataOpt())
                linha.vencimento = rel::formatarData(*v);
            linha.atraso = atrasoEmDias(int(c[QStringLiteral("ATRAZO")].inteiro()));
            linha.juros = formatarF(c[QStringLiteral("VALJUROS")].decimal(), 8);
        }
        // Closed whether or not a row came, because the next turn runs the same command again.
        c.fecharCursor();
        r.push_back(linha);
    }
    t.commit();
    return r;
}

QString emailDoCliente(fb::Conexao &conexao, const QString &cliente)
{
    QString destino;
    fb::Transacao t(conexao, fb::OpcoesTransacao::leitura());
    fb::Comando c(t, SqlEmailCliente);
    c.definir(QStringLiteral("COD"), cliente);
    if (c.executarUmaLinha())
        destino = c.campo(0).texto().trimmed();
    c.fecharCursor();
    t.commit();
    return destino;
}

void enviarRecibo(const OpcoesRecibo &o, const QString &destino, const QString &arquivoPdf)
{
    // The message travels as a list of one text and the PDF as the only entry of the last list, so
    // the file must already be complete on disk.
    EnviarEmail(o.smtp, o.porta, o.usuario, o.senha, o.remetente, destino, o.assunto, QStringList{o.mensagem}, true,
                {}, {arquivoPdf});
}
