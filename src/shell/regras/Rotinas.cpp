/*
 * Holds small text, number and date helpers, and one function that fills an email::Mensagem and
 * sends it. GerarFonema first rewrites a few spellings that sound alike and then turns letters
 * into class digits through kClasse; GerarFonemaTexto trims the end of a text and hands it on. The
 * QDateTime overloads pass their date or time part to the plain versions.
 */
#include "shell/regras/Rotinas.h"

#include "platform/Email.h"
#include "shell/regras/untStringCollection.h"

#include <cmath>

namespace {

// Class digit of each letter A..Z (0: no class).
constexpr char kClasse[26] = {
    0,   '5', '1', '7', '2', '5', '4', 0,   '2', '4', '1', '3', '6', // A..M
    '6', 0,   0,   '1', '7', '1', '7', '3', '3', '3', '1', '2', '1', // N..Z
};

bool terminaCom(const QString &s, QLatin1StringView fim) { return s.endsWith(fim, Qt::CaseSensitive); }

} // namespace

QString GerarFonema(const QString &Palavra)
{
    QString s = StringCollection.ApararTexto(Palavra, QLatin1Char(' '));
    if (s.size() <= 2)
        return {};

    // The endings are tried in turn on the text as already cut, so a word in "TD" loses both
    // letters. Another order would give other keys, and keys kept from before would no longer
    // match.
    if (terminaCom(s, QLatin1StringView("D")))
        s.chop(1);
    if (terminaCom(s, QLatin1StringView("T")))
        s.chop(1);
    // "RUTH" becomes "RUTE".
    if (terminaCom(s, QLatin1StringView("TH")))
        s[s.size() - 1] = QLatin1Char('E');
    // "MATHEUS" becomes "MATHEOS"; U has a class and O has none, so the key changes.
    if (terminaCom(s, QLatin1StringView("US")))
        s[s.size() - 2] = QLatin1Char('O');
    // "MANUEL" becomes "MANOEL", so both spellings share the key "623".
    if (const qsizetype p = s.indexOf(QLatin1StringView("NUE")); p >= 0)
        s[p + 1] = QLatin1Char('O');
    // Looks at the first D only: "EDGAR" becomes "EDIGAR". The list holds D and the apostrophe as
    // well as vowels, so "DD" and "D'" stay as they are.
    if (const qsizetype p = s.indexOf(QLatin1Char('D')); p >= 0 && p < s.size() - 1) {
        static const QString vogais = QStringLiteral("'ADEIOU");
        if (!vogais.contains(s.at(p + 1)))
            s.insert(p + 1, QLatin1Char('I'));
    }
    // "MAGNO" becomes "MAGUINO".
    if (const qsizetype p = s.indexOf(QLatin1StringView("GN")); p >= 0)
        s.insert(p + 1, QLatin1StringView("UI"));

    QString chave;
    QChar ultimo;
    for (QChar c : s) {
        char16_t u = c.unicode();
        if (u >= 'a' && u <= 'z')
            u -= 32;
        if (u < 'A' || u > 'Z')
            continue;
        const char classe = kClasse[u - 'A'];
        // `ultimo` is not reset by letters without a class, so the M and N of "MANOEL", both class
        // 6, count once although an A stands between them.
        if (classe == 0 || QChar(classe) == ultimo)
            continue;
        if (chave.size() < 8)
            chave.append(QChar(classe));
        ultimo = QChar(classe);
    }
    return chave.leftJustified(8, QLatin1Char(' '));
}

QString GerarFonemaTexto(const QString &Texto)
{
    qsizetype fim = Texto.size();
    while (fim > 0 && Texto.at(fim - 1).unicode() <= ' ')
        --fim;
    return GerarFonema(Texto.left(fim));
}

QString TirarAcentos(const QString &Texto, bool Maiusculas)
{
    // The two strings run in step, position by position; a letter added to one needs its plain
    // form at the same place in the other.
    static const QString comAcento = QStringLiteral("àâêôûãõáéíóúçüÀÂÊÔÛÃÕÁÉÍÓÚÇÜ");
    static const QString semAcento = QStringLiteral("aaeouaoaeioucuAAEOUAOAEIOUCU");
    QString r = Texto;
    for (QChar &c : r)
        if (const qsizetype p = comAcento.indexOf(c); p >= 0)
            c = semAcento.at(p);
    return Maiusculas ? StringCollection.ConverterMaiusculas(r) : r;
}

double ArredondarValor(double Valor)
{
    if (!(Valor >= 0))
        return Valor; // negative or not a number
    // This cuts and does not round: 10.129 gives 1012.9009, then 1012, then 10.12.
    const long double centavos = static_cast<long double>(Valor) * 100.0L + 0.0009L;
    // Converting a number beyond the range of long long is undefined in C++; infinity is stopped
    // here too.
    if (!(centavos < 9223372036854775807.0L))
        return Valor; // the cut would overflow
    return static_cast<double>(static_cast<long double>(static_cast<long long>(centavos)) / 100.0L);
}

QString FormatarDataNumerica(const QDate &Data)
{
    return QStringLiteral("%1%2%3")
        .arg(Data.year())
        .arg(Data.month(), 2, 10, QLatin1Char('0'))
        .arg(Data.day(), 2, 10, QLatin1Char('0'));
}

QString FormatarDataNumerica(const QDateTime &Data) { return FormatarDataNumerica(Data.date()); }

QString FormatarHoraNumerica(const QTime &Hora)
{
    return QStringLiteral("%1%2%3")
        .arg(Hora.hour(), 2, 10, QLatin1Char('0'))
        .arg(Hora.minute(), 2, 10, QLatin1Char('0'))
        .arg(Hora.second(), 2, 10, QLatin1Char('0'));
}

QString FormatarHoraNumerica(const QDateTime &Hora) { return FormatarHoraNumerica(Hora.time()); }

bool ValidarCNPJ(const QString &CNPJ)
{
    if (CNPJ.size() != 14)
        return false;
    int d[14];
    for (int i = 0; i < 14; ++i) {
        const QChar c = CNPJ.at(i);
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
        d[i] = c.unicode() - '0';
    }
    // Weighted sum modulo 11, where remainders 0 and 1 give digit 0. For 11222333000181 the first
    // sum is 102, remainder 3, digit 8; the second takes that 8 in as well and is 120, remainder
    // 10, digit 1.
    const auto digito = [&d](int quantos, const int *pesos) {
        int soma = 0;
        for (int i = 0; i < quantos; ++i)
            soma += d[i] * pesos[i];
        const int resto = soma % 11;
        return resto < 2 ? 0 : 11 - resto;
    };
    static constexpr int pesos1[12] = {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
    static constexpr int pesos2[13] = {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
    return digito(12, pesos1) == d[12] && digito(13, pesos2) == d[13];
}

void EnviarEmail(const QString &Host, const QString &Porta, const QString &Usuario, const QString &Senha,
                 const QString &Remetente, const QString &Destinatario, const QString &Assunto,
                 const QStringList &Corpo, bool SSL, const QStringList &Copias, const QStringList &Anexos)
{
    Q_UNUSED(SSL); // every send is secure
    email::Mensagem m;
    m.host = Host.trimmed();
    const QString porta = Porta.trimmed();
    bool ok = true;
    // An empty port means 25; text that is not a number raises the error before anything is sent.
    m.porta = porta.isEmpty() ? 25 : porta.toInt(&ok);
    if (!ok)
        throw email::ErroMensagem(QStringLiteral("Porta do servidor de e-mail inválida: %1").arg(Porta));
    m.usuario = Usuario;
    m.senha = Senha;
    m.remetente = Remetente;
    m.destinatario = Destinatario;
    m.assunto = Assunto;
    m.corpo = Corpo;
    m.copias = Copias;
    m.anexos = Anexos;
    email::enviar(m);
}
