/*
 * Turns a numeric or Code 39 text into a string of "1" and "0" modules, ready to draw as bars and
 * spaces. codificarBarras picks the encoder for the symbology; each encoder checks its input
 * first, then joins start guard, table patterns and end guard. The EAN and UPC encoders compute
 * the check digit themselves and return it beside the modules. Bad input comes back as an error
 * value, not an exception, and nothing is kept between calls.
 */
#include "shell/regras/CodigoBarras.h"

namespace {

// valido() in the header compares with its own copy of this text, so the two must stay equal.
const QString Erro = QStringLiteral("Erro");

// EAN/UPC digit sets: A (odd parity), B (even parity, left half of EAN-13), C (right half).
const char *const ConjuntoA[10] = {"0001101", "0011001", "0010011", "0111101", "0100011",
                                   "0110001", "0101111", "0111011", "0110111", "0001011"};
const char *const ConjuntoB[10] = {"0100111", "0110011", "0011011", "0100001", "0011101",
                                   "0111001", "0000101", "0010001", "0001001", "0010111"};
// Each C pattern is the complement of the same digit's A pattern, and each B pattern is the C
// pattern read backwards.
const char *const ConjuntoC[10] = {"1110010", "1100110", "1101100", "1000010", "1011100",
                                   "1001110", "1010000", "1000100", "1001000", "1110100"};
// EAN-13: the first digit is carried by the sets of the six left digits.
const char *const Paridade[10] = {"AAAAAA", "AABABB", "AABBAB", "AABBBA", "ABAABB",
                                  "ABBAAB", "ABBBAA", "ABABAB", "ABABBA", "ABBABA"};

// Only the bars carry data: five per digit, two of them wide ("11") and three narrow ("1"), with
// every space "00". A pattern starts and ends with a bar, so the encoder must add the space
// between digits.
const char *const Industrial2de5[10] = {"100100110011001", "110010010010011", "100110010010011",
                                        "110011001001001", "100100110010011", "110010011001001",
                                        "100110011001001", "100100100110011", "110010010011001",
                                        "100110010011001"};

// Code 39: nine elements, bar first, "w" wide (two modules) and "n" narrow (one module).
struct Caractere39 {
    char c;
    const char *elementos;
};
const Caractere39 Tabela39[] = {
    {'0', "nnnwwnwnn"}, {'1', "wnnwnnnnw"}, {'2', "nnwwnnnnw"}, {'3', "wnwwnnnnn"}, {'4', "nnnwwnnnw"},
    {'5', "wnnwwnnnn"}, {'6', "nnwwwnnnn"}, {'7', "nnnwnnwnw"}, {'8', "wnnwnnwnn"}, {'9', "nnwwnnwnn"},
    {'A', "wnnnnwnnw"}, {'B', "nnwnnwnnw"}, {'C', "wnwnnwnnn"}, {'D', "nnnnwwnnw"}, {'E', "wnnnwwnnn"},
    {'F', "nnwnwwnnn"}, {'G', "nnnnnwwnw"}, {'H', "wnnnnwwnn"}, {'I', "nnwnnwwnn"}, {'J', "nnnnwwwnn"},
    {'K', "wnnnnnnww"}, {'L', "nnwnnnnww"}, {'M', "wnwnnnnwn"}, {'N', "nnnnwnnww"}, {'O', "wnnnwnnwn"},
    {'P', "nnwnwnnwn"}, {'Q', "nnnnnnwww"}, {'R', "wnnnnnwwn"}, {'S', "nnwnnnwwn"}, {'T', "nnnnwnwwn"},
    {'U', "wwnnnnnnw"}, {'V', "nwwnnnnnw"}, {'W', "wwwnnnnnn"}, {'X', "nwnnwnnnw"}, {'Y', "wwnnwnnnn"},
    {'Z', "nwwnwnnnn"}, {'-', "nwnnnnwnw"}, {'.', "wwnnnnwnn"}, {' ', "nwwnnnwnn"}, {'*', "nwnnwnwnn"},
    {'$', "nwnwnwnnn"}, {'/', "nwnwnnnwn"}, {'+', "nwnnnwnwn"}, {'%', "nnnwnwnwn"},
};

// Accepts only ASCII 0 to 9, because valor() turns the characters into table indexes. An empty
// text passes, so callers check the length themselves.
bool soDigitos(const QString &s)
{
    for (const QChar c : s)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

int valor(QChar c) { return c.unicode() - u'0'; }

BarrasCodificadas erro() { return {Erro, QStringLiteral(" ")}; }

// Null means the character has no Code 39 pattern; lowercase letters are among these.
const char *padrao39(QChar c)
{
    for (const Caractere39 &e : Tabela39)
        if (c == QLatin1Char(e.c))
            return e.elementos;
    return nullptr;
}

// Even positions are bars and odd ones spaces: "nwnnwnwnn" becomes "100101101101", 12 modules.
QString modulos39(const char *elementos)
{
    QString m;
    for (int i = 0; i < 9; ++i) {
        const QChar tipo = (i % 2 == 0) ? u'1' : u'0';
        m += QString(elementos[i] == 'w' ? 2 : 1, tipo);
    }
    return m;
}

} // namespace

QChar digitoModulo10(const QString &digitos)
{
    int soma = 0;
    const qsizetype n = digitos.size();
    for (qsizetype i = 0; i < n; ++i) {
        // Counted from the right: the last data digit weighs 3.
        const int peso = ((n - 1 - i) % 2 == 0) ? 3 : 1;
        soma += valor(digitos[i]) * peso;
    }
    // The outer % 10 turns 10 into 0: "1234567" sums to 60, so the digit is 0, not 10.
    return QChar(u'0' + (10 - soma % 10) % 10);
}

BarrasCodificadas codificarEAN13(const QString &codigo)
{
    if (codigo.size() != 12 || !soDigitos(codigo))
        return erro();
    const QChar dv = digitoModulo10(codigo);
    const QString todos = codigo + dv;
    // The first digit gets no bars of its own; it only picks the sets for the next six. A leading
    // 7 gives "ABABAB".
    const char *paridade = Paridade[valor(todos[0])];
    QString m = QStringLiteral("101");
    for (int i = 1; i <= 6; ++i)
        m += QLatin1String(paridade[i - 1] == 'A' ? ConjuntoA[valor(todos[i])] : ConjuntoB[valor(todos[i])]);
    m += QLatin1String("01010");
    for (int i = 7; i <= 12; ++i)
        m += QLatin1String(ConjuntoC[valor(todos[i])]);
    m += QLatin1String("101");
    return {m, QString(dv)};
}

BarrasCodificadas codificarEAN8(const QString &codigo)
{
    if (codigo.size() != 7 || !soDigitos(codigo))
        return erro();
    const QChar dv = digitoModulo10(codigo);
    const QString todos = codigo + dv;
    QString m = QStringLiteral("101");
    for (int i = 0; i < 4; ++i)
        m += QLatin1String(ConjuntoA[valor(todos[i])]);
    m += QLatin1String("01010");
    for (int i = 4; i < 8; ++i)
        m += QLatin1String(ConjuntoC[valor(todos[i])]);
    m += QLatin1String("101");
    return {m, QString(dv)};
}

BarrasCodificadas codificarUPC(const QString &codigo)
{
    // Gives the same modules as EAN-13 with a 0 in front, since that digit selects set A
    // throughout and adds nothing to the sum.
    if (codigo.size() != 11 || !soDigitos(codigo))
        return erro();
    const QChar dv = digitoModulo10(codigo);
    const QString todos = codigo + dv;
    QString m = QStringLiteral("101");
    for (int i = 0; i < 6; ++i)
        m += QLatin1String(ConjuntoA[valor(todos[i])]);
    m += QLatin1String("01010");
    for (int i = 6; i < 12; ++i)
        m += QLatin1String(ConjuntoC[valor(todos[i])]);
    m += QLatin1String("101");
    return {m, QString(dv)};
}

BarrasCodificadas codificar2de5(const QString &codigo)
{
    if (codigo.isEmpty() || codigo.size() > 13 || !soDigitos(codigo))
        return erro();
    QString m = QStringLiteral("110011001") + QStringLiteral("00");
    for (const QChar c : codigo)
        m += QLatin1String(Industrial2de5[valor(c)]) + QStringLiteral("00");
    m += QLatin1String("110010011");
    return {m, QStringLiteral(" ")};
}

BarrasCodificadas codificar3x9(const QString &codigo)
{
    if (codigo.isEmpty() || codigo.size() > 17)
        return erro();
    // The "*" pattern serves as start and stop. The extra "0" after each character keeps its last
    // bar apart from the next one's first.
    QString m = modulos39(padrao39(u'*')) + u'0';
    for (const QChar c : codigo) {
        const char *p = padrao39(c);
        if (!p)
            return erro();
        m += modulos39(p) + u'0';
    }
    m += modulos39(padrao39(u'*'));
    return {m, QStringLiteral(" ")};
}

BarrasCodificadas codificarBarras(TTipo tipo, const QString &codigo)
{
    switch (tipo) {
    case TTipo::cdEAN13: return codificarEAN13(codigo);
    case TTipo::cdEAN8: return codificarEAN8(codigo);
    case TTipo::cdUPC: return codificarUPC(codigo);
    case TTipo::cd2de5: return codificar2de5(codigo);
    case TTipo::cd3x9: return codificar3x9(codigo);
    }
    // Reached only when tipo holds a value outside the enumerators.
    return erro();
}
