/*
 * Builds labels as printer commands in memory and writes them to a port. Ativar picks the device,
 * checks that it opens and starts a label; the text and barcode calls append to m_buffer; Imprimir
 * closes the label, writes the buffer and starts the next one with the same settings. Modelo
 * selects the command language on each call, so it must not change while a label is being built.
 * Ativar has to come before the drawing calls, since it writes the opening commands.
 */
#include "platform/ImpressoraEtiquetas.h"

#include "platform/Portas.h"
#include "platform/TextoWindows.h"

#include <QFile>

namespace {

constexpr char STX = 0x02;
constexpr char CR = 0x0D;
constexpr char LF = 0x0A;

QByteArray cp1252(const QString &texto) { return codificarWindows1252(texto); }

// In PPLA and EPL a line end closes the command, so a break inside a text would cut it short and
// the rest would be read as a new command.
QString semQuebras(QString texto)
{
    texto.remove(u'\r');
    texto.remove(u'\n');
    return texto;
}

// PPLA fields have fixed widths and no separators, so 35 in four digits must go out as "0035". A
// number with more digits is not cut and would shift the fields after it.
QByteArray numero(int valor, int digitos) { return QByteArray::number(valor).rightJustified(digitos, '0'); }

// Rotation code of each language for 0, 90, 180 and 270 degrees.
int graus(OrientacaoETQ o)
{
    switch (o) {
    case OrientacaoETQ::orNormal:
        return 0;
    case OrientacaoETQ::or90:
        return 1;
    case OrientacaoETQ::or180:
        return 2;
    case OrientacaoETQ::or270:
        return 3;
    }
    return 0;
}

bool ppla(ModeloETQ m) { return m == ModeloETQ::etqPpla; }
// EPL2 and PPLB share one set of commands. What is neither this nor PPLA takes the ZPL branch;
// Ativar refuses Nenhum before it could get there.
bool epl(ModeloETQ m) { return m == ModeloETQ::etqEpl2 || m == ModeloETQ::etqPplb; }

} // namespace

ModeloETQ ConverterETQ(const QString &nome)
{
    const QString n = nome.toUpper();
    if (n == QStringLiteral("ETQPPLA"))
        return ModeloETQ::etqPpla;
    if (n == QStringLiteral("ETQPPLB"))
        return ModeloETQ::etqPplb;
    if (n == QStringLiteral("ETQZPLII"))
        return ModeloETQ::etqZPLII;
    if (n == QStringLiteral("ETQEPL2"))
        return ModeloETQ::etqEpl2;
    return ModeloETQ::Nenhum;
}

// Converts for EPL and ZPL only; PPLA gets its positions and heights unconverted.
int ComponenteETQ::pontos(int decimosMm) const
{
    if (EmPontos)
        return decimosMm;
    // Dots per millimetre: 8, 12 or 24. At 203 dpi, 16 tenths give 16 * 8 = 128, and (128 + 5) /
    // 10 = 13 dots.
    const int fator = DPI == ResolucaoETQ::dpi203 ? 8 : DPI == ResolucaoETQ::dpi300 ? 12 : 24;
    const long long v = static_cast<long long>(decimosMm) * fator;
    // Half up, also for negative offsets.
    return static_cast<int>(v >= 0 ? (v + 5) / 10 : -((-v + 5) / 10));
}

void ComponenteETQ::Ativar()
{
    if (Modelo == ModeloETQ::Nenhum)
        throw ErroEtiqueta(QStringLiteral("Linguagem da impressora de etiquetas não definida."));
    m_dispositivo = Portas::dispositivo(Porta.trimmed());
    // A trial opening only: the file closes when this method ends, and Imprimir opens the device
    // again for each label. Append mode keeps the content when the port is an ordinary file.
    QFile teste(m_dispositivo);
    if (m_dispositivo.isEmpty() || !teste.open(QIODevice::WriteOnly | QIODevice::Append))
        throw ErroEtiqueta(QStringLiteral("Não foi possível abrir a porta %1 da impressora de etiquetas: %2")
                               .arg(Porta, teste.errorString()));
    // Set only after the checks above have passed, because Imprimir relies on it.
    m_ativo = true;
    iniciarEtiqueta();
}

void ComponenteETQ::Desativar()
{
    m_ativo = false;
    m_buffer.clear();
}

// Temperatura is read here, so a change made after Ativar first shows on the next label.
void ComponenteETQ::iniciarEtiqueta()
{
    m_buffer.clear();
    const int temperatura = Temperatura;
    if (ppla(Modelo)) {
        // STX m selects metric units, which is why PPLA positions need no conversion to dots; STX
        // L enters label mode, which Imprimir ends with E. Starting from a QByteArray makes + join
        // bytes instead of adding character codes.
        m_buffer += QByteArray(1, STX) + 'm' + STX + 'L' + CR;
        m_buffer += QByteArray("D11") + CR;
        m_buffer += 'H' + numero(temperatura, 2) + CR;
    } else if (epl(Modelo)) {
        m_buffer += QByteArray("N") + LF;
        // EPL darkness stops at 15, so the default Temperatura of 17 is sent as 15.
        m_buffer += 'D' + QByteArray::number(std::min(temperatura, 15)) + LF;
    } else {
        // The label opened by ^XA here is closed by the ^XZ in Imprimir.
        m_buffer += "~SD" + numero(temperatura, 2) + "^XA" + LF;
    }
}

// The last two parameters are accepted but have no effect in any of the languages.
void ComponenteETQ::ImprimirTexto(OrientacaoETQ orientacao, const QString &fonte, int multiplicadorH,
                                  int multiplicadorV, int vertical, int horizontal, const QString &texto, int, bool)
{
    const QString limpo = semQuebras(texto);
    const QByteArray f = cp1252(fonte);
    if (ppla(Modelo)) {
        m_buffer += QByteArray::number(graus(orientacao) + 1) + f + QByteArray::number(multiplicadorH)
                    + QByteArray::number(multiplicadorV) + "000" + numero(vertical, 4) + numero(horizontal, 4)
                    + cp1252(limpo) + CR;
    } else if (epl(Modelo)) {
        QString escapado = limpo;
        // Backslashes must be doubled first, otherwise the ones added before quotes would be
        // doubled too. The text a"b becomes a\"b inside the quoted field.
        escapado.replace(u'\\', QStringLiteral("\\\\")).replace(u'"', QStringLiteral("\\\""));
        m_buffer += 'A' + QByteArray::number(pontos(horizontal)) + ',' + QByteArray::number(pontos(vertical)) + ','
                    + QByteArray::number(graus(orientacao)) + ',' + f + ',' + QByteArray::number(multiplicadorH) + ','
                    + QByteArray::number(multiplicadorV) + ",N,\"" + cp1252(escapado) + '"' + LF;
    } else {
        static const char rotacao[] = {'N', 'R', 'I', 'B'};
        QString campo = limpo;
        // ^ and ~ begin ZPL commands, so they are sent as hexadecimal codes marked by "_", which
        // ^FH turns on. A plain "_" must then be coded as well, or it would be read as such a
        // mark.
        const bool hexa = campo.contains(u'^') || campo.contains(u'~') || campo.contains(u'_');
        if (hexa)
            campo.replace(u'_', QStringLiteral("_5F")).replace(u'^', QStringLiteral("_5E")).replace(u'~', QStringLiteral("_7E"));
        m_buffer += "^FO" + QByteArray::number(pontos(horizontal)) + ',' + QByteArray::number(pontos(vertical)) + "^A" + f
                    + rotacao[graus(orientacao)] + ',' + QByteArray::number(multiplicadorV) + ','
                    + QByteArray::number(multiplicadorH) + (hexa ? "^FH" : "") + "^FD" + cp1252(campo) + "^FS" + LF;
    }
}

void ComponenteETQ::ImprimirBarras(OrientacaoETQ orientacao, const QString &tipoBarras, const QString &larguraLarga,
                                   const QString &larguraFina, int vertical, int horizontal, const QString &texto,
                                   int altura, ExibeCodigoETQ exibe)
{
    const QString dados = semQuebras(texto);
    if (ppla(Modelo)) {
        // In PPLA the letter case of the barcode type says whether the readable digits are
        // printed: upper case with them, lower case without. becPadrao leaves the caller's case
        // alone.
        QString tipo = tipoBarras == barEAN13 ? QStringLiteral("F") : tipoBarras;
        if (exibe == ExibeCodigoETQ::becSIM)
            tipo = tipo.toUpper();
        else if (exibe == ExibeCodigoETQ::becNAO)
            tipo = tipo.toLower();
        m_buffer += QByteArray::number(graus(orientacao) + 1) + cp1252(tipo) + cp1252(larguraLarga) + cp1252(larguraFina)
                    + numero(altura, 3) + numero(vertical, 4) + numero(horizontal, 4) + cp1252(dados) + CR;
    } else if (epl(Modelo)) {
        const QString tipo = tipoBarras == barEAN13 ? QStringLiteral("E30") : tipoBarras;
        QString escapado = dados;
        escapado.replace(u'\\', QStringLiteral("\\\\")).replace(u'"', QStringLiteral("\\\""));
        // EPL takes the narrow width before the wide one, the reverse of PPLA. Here and in ZPL
        // only becNAO hides the digits, so becPadrao prints them.
        m_buffer += 'B' + QByteArray::number(pontos(horizontal)) + ',' + QByteArray::number(pontos(vertical)) + ','
                    + QByteArray::number(graus(orientacao)) + ',' + cp1252(tipo) + ',' + cp1252(larguraFina) + ','
                    + cp1252(larguraLarga) + ',' + QByteArray::number(pontos(altura)) + ','
                    + (exibe == ExibeCodigoETQ::becNAO ? 'N' : 'B') + ",\"" + cp1252(escapado) + '"' + LF;
    } else {
        static const char rotacao[] = {'N', 'R', 'I', 'B'};
        const QString tipo = tipoBarras == barEAN13 ? QStringLiteral("E") : tipoBarras;
        // Only the narrow width is sent to ZPL; larguraLarga is not used in this branch.
        m_buffer += "^FO" + QByteArray::number(pontos(horizontal)) + ',' + QByteArray::number(pontos(vertical)) + "^BY"
                    + cp1252(larguraFina) + "^B" + cp1252(tipo) + rotacao[graus(orientacao)] + ','
                    + QByteArray::number(pontos(altura)) + ',' + (exibe == ExibeCodigoETQ::becNAO ? 'N' : 'Y') + ",N^FD"
                    + cp1252(dados) + "^FS" + LF;
    }
}

// The second parameter is ignored.
void ComponenteETQ::Imprimir(int copias, int)
{
    if (!m_ativo)
        throw ErroEtiqueta(QStringLiteral("A impressora de etiquetas não está ativa."));
    // The copy count has to precede the command that ends the label, E in PPLA and ^XZ in ZPL; in
    // EPL the P command does both.
    if (ppla(Modelo))
        m_buffer += 'Q' + numero(copias, 4) + CR + 'E' + CR;
    else if (epl(Modelo))
        m_buffer += 'P' + QByteArray::number(copias) + LF;
    else
        m_buffer += "^PQ" + QByteArray::number(copias) + LF + "^XZ" + LF;
    QFile porta(m_dispositivo);
    // A write that takes fewer bytes than the buffer holds counts as a failure too.
    if (!porta.open(QIODevice::WriteOnly | QIODevice::Append) || porta.write(m_buffer) != m_buffer.size())
        throw ErroEtiqueta(QStringLiteral("Erro ao enviar a etiqueta para a porta %1: %2").arg(Porta, porta.errorString()));
    porta.close();
    // The next label starts from the language's opening commands again.
    iniciarEtiqueta();
}
