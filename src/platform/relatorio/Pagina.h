#pragma once

// The device-independent page model of a laid-out report: what each page prints and where, in
// millimetres from the page's top left corner. The preview, the printer, the PDF and every export
// read pages of this model; tests check its texts and positions instead of pixels.

#include "platform/Decimal.h"

#include <QColor>
#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

namespace rel {

struct Fonte {
    QString familia = QStringLiteral("DejaVu Sans");
    double pontos = 8;
    bool negrito = false;
    bool italico = false;

    bool operator==(const Fonte &) const = default;
    static Fonte negritoDe(double pontos)
    {
        Fonte f;
        f.pontos = pontos;
        f.negrito = true;
        return f;
    }
    static Fonte de(double pontos)
    {
        Fonte f;
        f.pontos = pontos;
        return f;
    }
};

enum class Alinhamento { Esquerda, Centro, Direita, Justificado };

struct Elemento {
    enum class Tipo { Texto, Retangulo, Linha, Imagem };
    Tipo tipo = Tipo::Texto;
    QRectF caixa;                   // mm; a horizontal rule has height 0
    QString texto;
    Fonte fonte;
    Alinhamento alinhamento = Alinhamento::Esquerda;
    bool multilinha = false;        // wraps inside its box (justified when asked)
    double avanco = -1;             // a single line's width as measured when laid out, mm (-1: not measured)
    QColor cor = Qt::black;         // text, rule or border colour
    QColor fundo;                   // invalid: nothing painted behind
    double espessura = 0.2;         // rule width, mm
    std::shared_ptr<const QImage> imagem;
    std::optional<Decimal> numero;  // the number behind a number text (spreadsheets keep it)
};

struct Pagina {
    int numero = 0;                 // from 1
    QSizeF tamanho;                 // mm
    std::vector<Elemento> elementos;

    // The texts of the page, top to bottom and left to right.
    QStringList textos() const;
    // The first text element whose text is `texto` (nullptr when none).
    const Elemento *encontrar(const QString &texto) const;
    // Text elements whose top lies within half a millimetre of `y`, left to right.
    std::vector<const Elemento *> linhaEm(double y) const;
};

} // namespace rel
