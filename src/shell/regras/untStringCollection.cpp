/*
 * Maps characters to the single-byte codes of the code page and builds character sets and text
 * operations on that mapping. A set holds one bit per code, and both filling and testing it go
 * through `codigoAnsi`, so set and text are judged by the same rule. The text operations leave
 * their arguments unchanged. Searches rest on `LocalizarTexto`: `LocalizarPalavra` adds the checks
 * at the word's edges, and `ContemPalavra` adds the upper case.
 */
#include "shell/regras/untStringCollection.h"

#include <algorithm>

namespace {

// Windows-1252 codes 128 to 159; the five codes the page leaves free keep their C1 control.
constexpr char16_t kFaixa80[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Gives exactly one character for each one received, so a converted text keeps its length and its
// positions.
QChar maiusculaAnsi(QChar c)
{
    const int codigo = codigoAnsi(c);
    // A real "?" has this code too, so the character itself must be compared to tell the two cases
    // apart.
    if (codigo == '?' && c != QLatin1Char('?')) {
        // Outside the code page: keep the character, with Unicode's one-to-one upper case.
        const QChar m = c.toUpper();
        return m;
    }
    if (codigo >= 'a' && codigo <= 'z')
        return QChar(codigo - 32);
    // Small letters here lie 32 above their capitals: ç 0xE7 gives Ç 0xC7. 0xF7 is the division
    // sign, which the subtraction would turn into the multiplication sign.
    if (codigo >= 0xE0 && codigo <= 0xFE && codigo != 0xF7)
        return QChar(codigo - 32);
    // These capitals are not reached by subtracting 32 and lie where code and Unicode differ, so
    // they go through the table: 0x8A becomes U+0160.
    switch (codigo) {
    case 0x9A: return caractereAnsi(0x8A); // š
    case 0x9C: return caractereAnsi(0x8C); // œ
    case 0x9E: return caractereAnsi(0x8E); // ž
    case 0xFF: return caractereAnsi(0x9F); // ÿ
    default: return c;
    }
}

} // namespace

int codigoAnsi(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return u;
    // The index gives the code: the euro sign U+20AC is entry 0, so 0x80; š U+0161 is entry 26, so
    // 0x9A.
    for (int i = 0; i < 32; ++i)
        if (kFaixa80[i] == u)
            return 0x80 + i;
    return '?';
}

QChar caractereAnsi(int codigo)
{
    // Keeps the low byte, so the table index stays within 0 to 31: 256 becomes 0 and -1 becomes
    // 255.
    codigo &= 0xFF;
    if (codigo >= 0x80 && codigo < 0xA0)
        return QChar(kFaixa80[codigo - 0x80]);
    return QChar(static_cast<char16_t>(codigo));
}

ConjuntoCaracteres::ConjuntoCaracteres(const QString &caracteres)
{
    for (QChar c : caracteres)
        incluir(c);
}

ConjuntoCaracteres::ConjuntoCaracteres(std::initializer_list<QChar> caracteres)
{
    for (QChar c : caracteres)
        incluir(c);
}

ConjuntoCaracteres ConjuntoCaracteres::intervalo(int de, int ate)
{
    ConjuntoCaracteres c;
    c.incluirIntervalo(de, ate);
    return c;
}

ConjuntoCaracteres &ConjuntoCaracteres::incluir(QChar c)
{
    // A character outside the page sets bit 63; from then on "?" and every other outside character
    // are members too.
    m_bits.set(static_cast<std::size_t>(codigoAnsi(c)));
    return *this;
}

ConjuntoCaracteres &ConjuntoCaracteres::incluirIntervalo(int de, int ate)
{
    // Limits the codes to the 256 bits, where `set` would throw beyond them: -5 to 300 adds 0 to
    // 255. A `de` above `ate` adds nothing.
    for (int i = std::max(de, 0); i <= std::min(ate, 255); ++i)
        m_bits.set(static_cast<std::size_t>(i));
    return *this;
}

// ---------------------------------------------------------------------------------------------

const TStringCollection StringCollection;

QString TStringCollection::ConverterMaiusculas(const QString &Texto) const
{
    QString r = Texto;
    for (QChar &c : r)
        c = maiusculaAnsi(c);
    return r;
}

int TStringCollection::LocalizarTexto(const QString &SubTexto, const QString &Texto, int Inicio,
                                      bool IgnorarCaixa) const
{
    if (SubTexto.isEmpty())
        return 0;
    // Both texts are converted, so the search itself can stay case sensitive, and the position
    // found holds for the original Texto.
    const QString sub = IgnorarCaixa ? ConverterMaiusculas(SubTexto) : SubTexto;
    const QString texto = IgnorarCaixa ? ConverterMaiusculas(Texto) : Texto;
    // Turns the 1-based start into an index: 5 becomes 4, while 0 and 1 both become 0.
    const int de = Inicio < 1 ? 0 : Inicio - 1;
    if (de >= texto.size())
        return 0;
    const qsizetype p = texto.indexOf(sub, de, Qt::CaseSensitive);
    return p < 0 ? 0 : static_cast<int>(p) + 1;
}

int TStringCollection::LocalizarPalavra(const QString &Palavra, const QString &Texto,
                                        const ConjuntoCaracteres &Delimitadores, int Inicio) const
{
    const int tamanho = static_cast<int>(Palavra.size());
    if (tamanho == 0)
        return 0;
    for (;;) {
        const int p = LocalizarTexto(Palavra, Texto, Inicio, false);
        if (p == 0)
            return 0;
        // As p is 1-based, the character before the word is at index p - 2 and the one after it at
        // index `fim`. For "sal" in "o sal", p is 3 and `fim` is 5, the text's size, so the end
        // serves as delimiter.
        const bool antesOk = p == 1 || Delimitadores.contem(Texto.at(p - 2));
        const int fim = p + tamanho - 1; // last character of the occurrence
        const bool depoisOk = fim == Texto.size() || Delimitadores.contem(Texto.at(fim));
        if (antesOk && depoisOk)
            return p;
        // Advances from the previous start, not from p, so a rejected occurrence may be found
        // again before the search passes it.
        Inicio += tamanho;
    }
}

QString TStringCollection::CompletarTexto(const QString &Texto, std::int16_t Tamanho, QChar Caractere) const
{
    // Widened to int before the sign changes, because 32768 does not fit in 16 bits. With "7" and
    // fill "0", 3 gives "700" and -3 gives "007".
    const int largura = Tamanho < 0 ? -static_cast<int>(Tamanho) : Tamanho;
    if (Texto.size() >= largura)
        return Texto;
    const QString fill(largura - Texto.size(), Caractere);
    return Tamanho > 0 ? Texto + fill : fill + Texto;
}

QString TStringCollection::RepetirCaractere(QChar Caractere, int Quantidade) const
{
    return Quantidade <= 0 ? QString() : QString(Quantidade, Caractere);
}

int TStringCollection::ObterCodigoCaractere(const QString &Texto) const
{
    return Texto.isEmpty() ? 0 : codigoAnsi(Texto.at(0));
}

QString TStringCollection::ApararTexto(const QString &Texto, QChar Limite) const
{
    // With a blank as Limite, codes 0 to 32 go and the non-breaking space (160) stays. A character
    // outside the page is compared as 63.
    const int limite = codigoAnsi(Limite);
    qsizetype i = 0, j = Texto.size();
    while (i < j && codigoAnsi(Texto.at(i)) <= limite)
        ++i;
    while (j > i && codigoAnsi(Texto.at(j - 1)) <= limite)
        --j;
    return Texto.mid(i, j - i);
}

QString TStringCollection::FiltrarCaracteres(const QString &Texto, const ConjuntoCaracteres &Conjunto) const
{
    QString r;
    r.reserve(Texto.size());
    for (QChar c : Texto)
        if (Conjunto.contem(c))
            r.append(c);
    return r;
}

int TStringCollection::ContarCaracteres(const QString &Texto, const ConjuntoCaracteres &Conjunto) const
{
    return static_cast<int>(std::count_if(Texto.begin(), Texto.end(), [&](QChar c) { return Conjunto.contem(c); }));
}

QString TStringCollection::TrocarCaracteres(const QString &Texto, const ConjuntoCaracteres &Conjunto, QChar Novo) const
{
    QString r = Texto;
    for (QChar &c : r)
        if (Conjunto.contem(c))
            c = Novo;
    return r;
}

QString TStringCollection::RemoverPrimeiroCaractere(const ConjuntoCaracteres &Conjunto, const QString &Texto) const
{
    // Takes off one character at most: with "0" in the set, "007" becomes "07".
    if (!Texto.isEmpty() && Conjunto.contem(Texto.at(0)))
        return Texto.mid(1);
    return Texto;
}

QString TStringCollection::CopiarTexto(const QString &Texto, int Inicio, int Quantidade) const
{
    if (Inicio < 1)
        Inicio = 1;
    // A negative count must stop here, since `mid` would read it as "up to the end".
    if (Quantidade <= 0 || Inicio > Texto.size())
        return {};
    return Texto.mid(Inicio - 1, Quantidade);
}

QString TStringCollection::CopiarAteFim(const QString &Texto, int Inicio) const
{
    return CopiarTexto(Texto, Inicio, static_cast<int>(Texto.size()));
}

QString TStringCollection::CentralizarTexto(const QString &Texto, int Largura, QChar Caractere) const
{
    const int n = static_cast<int>(Texto.size());
    if (n >= Largura)
        return Texto;
    // Each half is rounded down by itself: "abc" in 8 gets 4 - 1 = 3 characters on the left, and
    // the call below adds the 2 that remain on the right.
    QString r = RepetirCaractere(Caractere, Largura / 2 - n / 2) + Texto;
    // The width is capped because a larger one would not fit in 16 bits and could turn negative,
    // which fills on the left.
    return CompletarTexto(r, static_cast<std::int16_t>(std::min(Largura, 32767)), Caractere);
}

bool TStringCollection::ContemPalavra(const QString &Palavra, const QString &Texto) const
{
    // Both sides are converted because `LocalizarPalavra` respects case. Punctuation is no
    // separator: "sal" is not found in "sal, alho".
    return LocalizarPalavra(ConverterMaiusculas(Palavra), ConverterMaiusculas(Texto),
                            ConjuntoCaracteres{QLatin1Char(' ')}, 0) > 0;
}
