/*
 * Answers queries over a page's text elements; the results, apart from plain texts, are pointers
 * into `elementos` and last only until that vector changes.
 */
#include "platform/relatorio/Pagina.h"

#include <algorithm>
#include <cmath>

namespace rel {

namespace {
std::vector<const Elemento *> textosOrdenados(const Pagina &p)
{
    std::vector<const Elemento *> v;
    for (const Elemento &e : p.elementos)
        if (e.tipo == Elemento::Tipo::Texto)
            v.push_back(&e);
    std::stable_sort(v.begin(), v.end(), [](const Elemento *a, const Elemento *b) {
        if (std::abs(a->caixa.top() - b->caixa.top()) > 0.5)
            return a->caixa.top() < b->caixa.top();
        return a->caixa.left() < b->caixa.left();
    });
    return v;
}
} // namespace

QStringList Pagina::textos() const
{
    QStringList r;
    for (const Elemento *e : textosOrdenados(*this))
        r << e->texto;
    return r;
}

const Elemento *Pagina::encontrar(const QString &texto) const
{
    // Searches in stored order, not reading order, for an exact, case-sensitive match; among
    // duplicates the earliest stored wins.
    for (const Elemento &e : elementos)
        if (e.tipo == Elemento::Tipo::Texto && e.texto == texto)
            return &e;
    return nullptr;
}

std::vector<const Elemento *> Pagina::linhaEm(double y) const
{
    std::vector<const Elemento *> r;
    // Filtering the sorted list keeps its order; a top of 10.5 still matches y = 10.
    for (const Elemento *e : textosOrdenados(*this))
        if (std::abs(e->caixa.top() - y) <= 0.5)
            r.push_back(e);
    return r;
}

} // namespace rel
