/*
 * Builds a sample report in memory, with no database or image file, for tests that need a document
 * of a chosen length and paper height.
 */
#pragma once

#include "platform/Decimal.h"
#include "platform/relatorio/Relatorio.h"

#include <QImage>

#include <memory>

// A list of sales: header with page numbers, column titles, shaded rows, a summary and a footer.
inline std::shared_ptr<rel::Relatorio> relatorioVendas(int linhas, double alturaPapel = 297)
{
    using namespace rel;
    auto r = std::make_shared<Relatorio>();
    r->titulo = QStringLiteral("Vendas");
    // Millimetres, A4 by default; a lower height fits fewer rows per page and so forces more
    // pages.
    r->papel.tamanho = QSizeF(210, alturaPapel);
    auto t = std::make_shared<Tabela>(QStringList{QStringLiteral("COD"), QStringLiteral("NOME"), QStringLiteral("VALOR")});
    // Row i is worth i + 0.5, which makes the total easy to work out: 3 rows give 1.5 + 2.5 + 3.5
    // = 7.5. With 0 the table has columns but no rows.
    for (int i = 1; i <= linhas; ++i)
        t->adicionar({QStringLiteral("%1").arg(i, 8, 10, QChar(u'0')), QStringLiteral("CLIENTE %1").arg(i),
                      QVariant::fromValue(Decimal::deInteiro(i) + *Decimal::deTexto(QStringLiteral("0.5")))});
    r->dados = t;
    Banda &cab = r->adicionarBanda(TipoBanda::CabecalhoPagina, 12);
    auto logo = std::make_shared<QImage>(30, 30, QImage::Format_RGB32);
    logo->fill(Qt::blue);
    cab.adicionar(Item::figura({0, 0, 10, 10}, logo));
    cab.adicionar(Item::rotulo({12, 0, 100, 6}, QStringLiteral("LOJA TESTE"), Fonte::negritoDe(14)));
    cab.adicionar(Item::pagina({150, 0, 40, 5}, QStringLiteral("Pág.: ")));
    cab.adicionar(Item::totalPaginas({150, 5, 40, 5}, QStringLiteral("DE ")));
    cab.reguaInferior = true;
    // The titles use the same left edges as the detail fields, 0, 22 and 150; move both together.
    Banda &tit = r->adicionarBanda(TipoBanda::TitulosColunas, 6);
    tit.adicionar(Item::rotulo({0, 0, 20, 6}, QStringLiteral("COD"), Fonte::negritoDe(8)));
    tit.adicionar(Item::rotulo({22, 0, 100, 6}, QStringLiteral("NOME"), Fonte::negritoDe(8)));
    tit.adicionar(Item::rotulo({150, 0, 40, 6}, QStringLiteral("VALOR"), Fonte::negritoDe(8), Alinhamento::Direita));
    Banda &det = r->adicionarBanda(TipoBanda::Detalhe, 5);
    det.zebrado = true;
    det.adicionar(Item::campo({0, 0, 20, 5}, QStringLiteral("COD")));
    det.adicionar(Item::campo({22, 0, 100, 5}, QStringLiteral("NOME")));
    det.adicionar(Item::campo({150, 0, 40, 5}, QStringLiteral("VALOR"), QStringLiteral("R$ #,##0.00"), {}, Alinhamento::Direita));
    Banda &sum = r->adicionarBanda(TipoBanda::Sumario, 6);
    // Ends at 100 + 90 = 190, the same right edge as the value column (150 + 40).
    sum.adicionar(Item::soma({100, 0, 90, 6}, QStringLiteral("VALOR"), QStringLiteral("R$ #,##0.00"), QStringLiteral("TOTAL: ")));
    Banda &rod = r->adicionarBanda(TipoBanda::RodapePagina, 5);
    // A fixed text instead of today's date, so the output does not change from day to day.
    rod.adicionar(Item::rotulo({0, 0, 120, 5}, QStringLiteral("Impresso sábado, 12 de dezembro de 2026")));
    return r;
}

