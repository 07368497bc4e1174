#pragma once

#include <QString>

#include <bitset>
#include <cstdint>
#include <initializer_list>

// The program's texts follow the shop's single-byte code page (Windows-1252): each character has
// a code from 0 to 255. A character outside that page counts as "?" (63), as it would once saved.
int codigoAnsi(QChar c);
QChar caractereAnsi(int codigo);

// A set of characters of the code page (the Pascal `set of char`).
class ConjuntoCaracteres {
public:
    ConjuntoCaracteres() = default;
    // Every character of `caracteres` is a member.
    explicit ConjuntoCaracteres(const QString &caracteres);
    ConjuntoCaracteres(std::initializer_list<QChar> caracteres);
    // The codes from `de` to `ate`, both included.
    static ConjuntoCaracteres intervalo(int de, int ate);

    ConjuntoCaracteres &incluir(QChar c);
    ConjuntoCaracteres &incluirIntervalo(int de, int ate);
    bool contem(QChar c) const { return m_bits.test(static_cast<std::size_t>(codigoAnsi(c))); }

private:
    std::bitset<256> m_bits;
};

// The text operations of the program. Positions are 1-based; 0 means "not found".
class TStringCollection {
public:
    // Upper case by the code page's rules: accented letters too (ç becomes Ç); ß and µ stay.
    QString ConverterMaiusculas(const QString &Texto) const;
    // Position of SubTexto in Texto searching from Inicio (0 or 1: the whole text).
    int LocalizarTexto(const QString &SubTexto, const QString &Texto, int Inicio, bool IgnorarCaixa) const;
    // Position of Palavra where the characters around it are delimiters (or the text's ends).
    int LocalizarPalavra(const QString &Palavra, const QString &Texto, const ConjuntoCaracteres &Delimitadores,
                         int Inicio) const;
    // Tamanho > 0 fills on the right, < 0 on the left, up to |Tamanho|; never cuts.
    QString CompletarTexto(const QString &Texto, std::int16_t Tamanho, QChar Caractere) const;
    QString RepetirCaractere(QChar Caractere, int Quantidade) const;
    // Code of the first character, 0 for an empty text.
    int ObterCodigoCaractere(const QString &Texto) const;
    // Removes, at both ends, the characters whose code is at most Limite's.
    QString ApararTexto(const QString &Texto, QChar Limite) const;
    QString FiltrarCaracteres(const QString &Texto, const ConjuntoCaracteres &Conjunto) const;
    int ContarCaracteres(const QString &Texto, const ConjuntoCaracteres &Conjunto) const;
    QString TrocarCaracteres(const QString &Texto, const ConjuntoCaracteres &Conjunto, QChar Novo) const;
    QString RemoverPrimeiroCaractere(const ConjuntoCaracteres &Conjunto, const QString &Texto) const;
    // At most Quantidade characters from Inicio (a start below 1 counts as 1).
    QString CopiarTexto(const QString &Texto, int Inicio, int Quantidade) const;
    QString CopiarAteFim(const QString &Texto, int Inicio) const;
    // (Largura div 2 - length div 2) fill characters, the text, then fill up to Largura.
    QString CentralizarTexto(const QString &Texto, int Largura, QChar Caractere) const;
    // Palavra occurs in Texto as a whole word; only blanks and the text's ends separate words.
    bool ContemPalavra(const QString &Palavra, const QString &Texto) const;
};

// The one instance; it holds no state, so every caller shares it.
extern const TStringCollection StringCollection;
