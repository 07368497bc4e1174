#include "platform/relatorio/Relatorio.h"

#include "platform/Firebird.h"
#include "platform/relatorio/Formato.h"

#include <QFontMetricsF>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

#include <malloc.h>

namespace rel {

namespace {
void ajustarAlocador();
}

// ---- table -------------------------------------------------------------------------------------

Tabela::Tabela(QStringList colunas) : m_colunas(std::move(colunas))
{
    for (QString &c : m_colunas)
        c = c.toUpper();
}

Tabela Tabela::deComando(fb::Comando &comando)
{
    ajustarAlocador();
    comando.executar();
    QStringList nomes;
    for (int i = 0; i < comando.colunas(); ++i)
        nomes << comando.nomeColuna(i);
    Tabela t(nomes);
    std::vector<QVariant> linha(nomes.size());
    while (comando.proximo()) {
        for (int i = 0; i < nomes.size(); ++i)
            linha[i] = comando.campo(i).variante();
        t.adicionar(linha);
    }
    return t;
}

int Tabela::coluna(const QString &nome) const
{
    return int(m_colunas.indexOf(nome.toUpper()));
}

const QVariant &Tabela::valor(int linha, int coluna) const
{
    static const QVariant nulo;
    if (linha < 0 || coluna < 0 || linha >= linhas() || coluna >= m_colunas.size())
        return nulo;
    return m_valores[size_t(linha) * m_colunas.size() + coluna];
}

QVariant Tabela::valor(int linha, const QString &nome) const { return valor(linha, coluna(nome)); }

void Tabela::adicionar(const std::vector<QVariant> &linha)
{
    for (int i = 0; i < m_colunas.size(); ++i)
        m_valores.push_back(i < int(linha.size()) ? linha[i] : QVariant());
}

QVariant Contexto::valor(const QString &coluna) const
{
    return tabela ? tabela->valor(linha, coluna) : QVariant();
}

QString Contexto::texto(const QString &coluna) const { return formatarValor(valor(coluna)); }

// ---- items -------------------------------------------------------------------------------------

Item Item::rotulo(QRectF caixa, QString texto, Fonte fonte, Alinhamento a)
{
    Item i;
    i.tipo = Tipo::Texto;
    i.caixa = caixa;
    i.texto = std::move(texto);
    i.fonte = std::move(fonte);
    i.alinhamento = a;
    return i;
}

Item Item::campo(QRectF caixa, QString coluna, QString formato, Fonte fonte, Alinhamento a)
{
    Item i = rotulo(caixa, {}, std::move(fonte), a);
    i.tipo = Tipo::Campo;
    i.coluna = std::move(coluna);
    i.formato = std::move(formato);
    return i;
}

Item Item::calculado(QRectF caixa, std::function<QString(const Contexto &)> calculo, Fonte fonte, Alinhamento a)
{
    Item i = rotulo(caixa, {}, std::move(fonte), a);
    i.tipo = Tipo::Calculado;
    i.calculo = std::move(calculo);
    return i;
}

Item Item::soma(QRectF caixa, QString coluna, QString formato, QString prefixo, Fonte fonte, Alinhamento a)
{
    Item i = rotulo(caixa, std::move(prefixo), std::move(fonte), a);
    i.tipo = Tipo::Soma;
    i.coluna = std::move(coluna);
    i.formato = std::move(formato);
    return i;
}

Item Item::pagina(QRectF caixa, QString prefixo, Fonte fonte, Alinhamento a)
{
    Item i = rotulo(caixa, std::move(prefixo), std::move(fonte), a);
    i.tipo = Tipo::Pagina;
    return i;
}

Item Item::totalPaginas(QRectF caixa, QString prefixo, Fonte fonte, Alinhamento a)
{
    Item i = rotulo(caixa, std::move(prefixo), std::move(fonte), a);
    i.tipo = Tipo::TotalPaginas;
    return i;
}

Item Item::figura(QRectF caixa, std::shared_ptr<const QImage> imagem)
{
    Item i;
    i.tipo = Tipo::Imagem;
    i.caixa = caixa;
    i.imagem = std::move(imagem);
    return i;
}

Item Item::regua(double y, double x0, double x1, double espessura)
{
    Item i;
    i.tipo = Tipo::Linha;
    i.caixa = QRectF(x0, y, x1 - x0, 0);
    i.espessura = espessura;
    return i;
}

Item Item::retangulo(QRectF caixa, QColor fundo, QColor borda)
{
    Item i;
    i.tipo = Tipo::Retangulo;
    i.caixa = caixa;
    i.fundo = fundo;
    i.cor = borda;
    return i;
}

Banda *Relatorio::banda(TipoBanda tipo)
{
    for (Banda &b : bandas)
        if (b.tipo == tipo)
            return &b;
    return nullptr;
}

// ---- text measure ------------------------------------------------------------------------------

QFont fonteQt(const Fonte &fonte)
{
    QFont f(fonte.familia);
    f.setPixelSize(std::max(1, int(std::lround(fonte.pontos * 1200.0 / 72.0))));
    f.setBold(fonte.negrito);
    f.setItalic(fonte.italico);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setKerning(false);
    return f;
}

namespace {

// The few fonts of a report, measured again and again while a document is drawn.
const QFontMetricsF &metricas(const Fonte &fonte)
{
    struct Entrada {
        Fonte fonte;
        QFontMetricsF metricas;
    };
    static std::vector<Entrada> cache;
    for (const Entrada &e : cache)
        if (e.fonte == fonte)
            return e.metricas;
    if (cache.size() > 64)
        cache.clear();
    cache.push_back({fonte, QFontMetricsF(fonteQt(fonte))});
    return cache.back().metricas;
}

// One line of text cut at the end to fit its box, as a field of fixed width prints it.
QString cortar(const QString &texto, const Fonte &fonte, double largura)
{
    if (texto.isEmpty() || largura <= 0)
        return texto;
    const QFontMetricsF &m = metricas(fonte);
    const double limite = largura * PixelsPorMm + 0.01;
    if (m.horizontalAdvance(texto) <= limite)
        return texto;
    int lo = 0, hi = int(texto.size());
    while (lo < hi) {
        const int meio = (lo + hi + 1) / 2;
        if (m.horizontalAdvance(texto.left(meio)) <= limite)
            lo = meio;
        else
            hi = meio - 1;
    }
    return texto.left(lo);
}

bool ehNumerico(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return false;
    const int id = v.metaType().id();
    return v.metaType() == QMetaType::fromType<Decimal>() || id == QMetaType::Int ||
           id == QMetaType::LongLong || id == QMetaType::Double;
}

Decimal somar(const Item &item, const Contexto &ctx)
{
    Decimal total;
    if (!ctx.tabela)
        return total;
    const int col = ctx.tabela->coluna(item.coluna);
    Contexto c = ctx;
    for (int l = ctx.inicio; l < ctx.fim; ++l) {
        std::optional<Decimal> v;
        if (item.valorCalculado) {
            c.linha = l;
            v = item.valorCalculado(c);
        } else if (col >= 0) {
            v = valorDecimal(ctx.tabela->valor(l, col));
        }
        if (v)
            total += *v;
    }
    return total;
}

QString textoDoItem(const Item &item, const Contexto &ctx, std::optional<Decimal> *numero)
{
    switch (item.tipo) {
    case Item::Tipo::Texto:
        return item.texto;
    case Item::Tipo::Campo: {
        const QVariant v = ctx.valor(item.coluna);
        if (numero && ehNumerico(v))
            *numero = valorDecimal(v);
        return item.texto + formatarValor(v, item.formato);
    }
    case Item::Tipo::Calculado:
        if (numero && item.valorCalculado)
            *numero = item.valorCalculado(ctx);
        return item.calculo ? item.calculo(ctx) : QString();
    case Item::Tipo::Soma: {
        const Decimal total = somar(item, ctx);
        if (numero)
            *numero = total;
        return item.texto + formatarNumero(total, item.formato);
    }
    case Item::Tipo::Pagina:
        return item.texto + QString::number(ctx.pagina);
    case Item::Tipo::TotalPaginas:
        return item.texto + QString::number(ctx.totalPaginas);
    default:
        return {};
    }
}

} // namespace

QString comQuebrasDeLinha(QString texto)
{
    texto.replace(QLatin1String("\r\n"), QString(QChar::LineSeparator));
    texto.replace(QLatin1Char('\n'), QChar::LineSeparator);
    texto.replace(QLatin1Char('\r'), QChar::LineSeparator);
    return texto;
}

double alturaTexto(const QString &texto, const Fonte &fonte, double largura)
{
    const QFontMetricsF &m = metricas(fonte);
    if (texto.isEmpty())
        return m.height() / PixelsPorMm;
    QTextLayout layout(comQuebrasDeLinha(texto), fonteQt(fonte));
    QTextOption opcao;
    opcao.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(opcao);
    layout.beginLayout();
    double altura = 0;
    for (QTextLine linha = layout.createLine(); linha.isValid(); linha = layout.createLine()) {
        linha.setLineWidth(largura * PixelsPorMm);
        altura += linha.height();
    }
    layout.endLayout();
    return altura / PixelsPorMm;
}

double larguraTexto(const QString &texto, const Fonte &fonte)
{
    return metricas(fonte).horizontalAdvance(texto) / PixelsPorMm;
}

// ---- layout ------------------------------------------------------------------------------------

namespace {
// A long report allocates and frees row values and page buffers by the thousand. By default the
// C library hands freed memory at the top of the heap back to the system each time and maps big
// blocks anew, and the page faults cost more than the drawing. Keeping up to 64 MB freed in the
// process halves the time of a 100,000-row PDF.
void ajustarAlocador()
{
    static const bool feito = [] {
        mallopt(M_TRIM_THRESHOLD, 64 << 20);
        mallopt(M_MMAP_THRESHOLD, 32 << 20);
        mallopt(M_TOP_PAD, 16 << 20);
        return true;
    }();
    (void)feito;
}
} // namespace

double Documento::medir(const Banda &banda, const Contexto &ctx) const
{
    double altura = banda.altura;
    for (const Item &item : banda.itens) {
        if (!item.visivel || !item.multilinha)
            continue;
        const QString texto = textoDoItem(item, ctx, nullptr);
        altura = std::max(altura, item.caixa.top() + alturaTexto(texto, item.fonte, item.caixa.width()) + 0.5);
    }
    return altura;
}

Documento::Documento(std::shared_ptr<const Relatorio> relatorio) : m_relatorio(std::move(relatorio))
{
    ajustarAlocador();
    const Relatorio &r = *m_relatorio;
    const Tabela &tabela = *r.dados;
    const QSizeF pag = r.papel.pagina();
    const double topo = r.papel.margemSuperior;
    const double fundo = pag.height() - r.papel.margemInferior;

    std::vector<int> cabecalhos, rodapes, detalhes, sumarios;
    std::vector<std::vector<int>> cabGrupo(r.grupos.size()), rodGrupo(r.grupos.size());
    for (TipoBanda tipo : {TipoBanda::CabecalhoPagina, TipoBanda::Titulo, TipoBanda::TitulosColunas})
        for (int i = 0; i < int(r.bandas.size()); ++i)
            if (r.bandas[i].tipo == tipo && r.bandas[i].visivel)
                cabecalhos.push_back(i);
    for (int i = 0; i < int(r.bandas.size()); ++i) {
        const Banda &b = r.bandas[i];
        if (!b.visivel)
            continue;
        switch (b.tipo) {
        case TipoBanda::RodapePagina: rodapes.push_back(i); break;
        case TipoBanda::Detalhe: detalhes.push_back(i); break;
        case TipoBanda::Sumario: sumarios.push_back(i); break;
        case TipoBanda::CabecalhoGrupo:
            if (b.grupo >= 0 && b.grupo < int(r.grupos.size()))
                cabGrupo[b.grupo].push_back(i);
            break;
        case TipoBanda::RodapeGrupo:
            if (b.grupo >= 0 && b.grupo < int(r.grupos.size()))
                rodGrupo[b.grupo].push_back(i);
            break;
        default: break;
        }
    }

    const int n = tabela.linhas();
    Contexto ctx;
    ctx.tabela = &tabela;

    double alturaRodape = 0;
    if (!r.rodapeFlutuante)
        for (int b : rodapes)
            alturaRodape += medir(r.bandas[b], ctx);
    const double limite = fundo - alturaRodape;

    int pagina = -1;
    double y = topo;
    bool temConteudo = false;

    auto adicionar = [&](int banda, int linha, int inicio, int fim, double yb, double h, bool escura) {
        m_colocacoes.push_back({banda, linha, inicio, fim, float(yb), float(h), escura});
    };
    auto fechar = [&] {
        if (r.rodapeFlutuante)
            return;
        double yy = fundo - alturaRodape;
        for (int b : rodapes) {
            const double h = medir(r.bandas[b], ctx);
            adicionar(b, -1, 0, n, yy, h, false);
            yy += h;
        }
    };
    auto abrir = [&] {
        ++pagina;
        m_inicioPagina.push_back(int(m_colocacoes.size()));
        y = topo;
        for (int b : cabecalhos) {
            if (r.bandas[b].somentePrimeiraPagina && pagina > 0)
                continue;
            Contexto c = ctx;
            const double h = medir(r.bandas[b], c);
            adicionar(b, -1, 0, n, y, h, false);
            y += h;
        }
        temConteudo = false;
    };
    auto colocar = [&](int b, int linha, int inicio, int fim, bool escura) {
        Contexto c = ctx;
        c.linha = linha;
        c.inicio = inicio;
        c.fim = fim;
        const double h = medir(r.bandas[b], c);
        if (y + h > limite + 1e-6 && temConteudo) {
            fechar();
            abrir();
        }
        adicionar(b, linha, inicio, fim, y, h, escura);
        y += h;
        temConteudo = true;
    };

    abrir();

    // Groups: the key of each level, the first row of the open group.
    const int ng = int(r.grupos.size());
    std::vector<QVariant> chaves(ng);
    std::vector<int> inicioGrupo(ng, 0);
    auto chaveDe = [&](int g, int linha) {
        Contexto c = ctx;
        c.linha = linha;
        const Grupo &gr = r.grupos[g];
        return gr.chave ? gr.chave(c) : c.valor(gr.coluna);
    };
    auto fecharGrupos = [&](int desde, int ultimaLinha, int fimLinhas) {
        for (int g = ng - 1; g >= desde; --g)
            for (int b : rodGrupo[g])
                colocar(b, ultimaLinha, inicioGrupo[g], fimLinhas, false);
    };

    bool escura = false;
    for (int l = 0; l < n; ++l) {
        int mudou = ng;
        for (int g = 0; g < ng; ++g) {
            const QVariant k = chaveDe(g, l);
            if (l == 0 || k != chaves[g]) {
                mudou = g;
                break;
            }
        }
        if (mudou < ng) {
            if (l > 0)
                fecharGrupos(mudou, l - 1, l);
            for (int g = mudou; g < ng; ++g) {
                chaves[g] = chaveDe(g, l);
                inicioGrupo[g] = l;
                for (int b : cabGrupo[g])
                    colocar(b, l, l, l + 1, false);
            }
        }
        for (int b : detalhes)
            colocar(b, l, l, l + 1, r.bandas[b].zebrado && escura);
        escura = !escura;
    }
    if (n > 0)
        fecharGrupos(0, n - 1, n);

    // Summary: after the rows, or at the foot of the last page.
    if (r.posicaoSumario == PosicaoSumario::PeDaPagina && !sumarios.empty()) {
        double total = 0;
        Contexto c = ctx;
        c.linha = n - 1;
        c.fim = n;
        for (int b : sumarios)
            total += medir(r.bandas[b], c);
        if (y + total > limite + 1e-6 && temConteudo) {
            fechar();
            abrir();
        }
        y = std::max(y, limite - total);
    }
    for (int b : sumarios)
        colocar(b, n - 1, 0, n, false);
    if (r.rodapeFlutuante)
        for (int b : rodapes)
            colocar(b, n - 1, 0, n, false);
    fechar();
    m_inicioPagina.push_back(int(m_colocacoes.size()));
}

Pagina Documento::pagina(int indice) const
{
    Pagina p;
    if (indice < 0 || indice >= paginas())
        return p;
    const Relatorio &r = *m_relatorio;
    p.numero = indice + 1;
    p.tamanho = r.papel.pagina();
    const double x0 = r.papel.margemEsquerda;
    const double largura = r.papel.larguraUtil();

    Contexto ctx;
    ctx.tabela = r.dados.get();
    ctx.pagina = indice + 1;
    ctx.totalPaginas = paginas();

    for (int i = m_inicioPagina[indice]; i < m_inicioPagina[indice + 1]; ++i) {
        const Colocacao &c = m_colocacoes[i];
        const Banda &b = r.bandas[c.banda];
        ctx.linha = c.linha;
        ctx.inicio = c.inicio;
        ctx.fim = c.fim;
        const double y0 = c.y;
        const QColor fundo = (b.zebrado && c.escura) ? b.corZebra : b.fundo;
        if (fundo.isValid()) {
            Elemento e;
            e.tipo = Elemento::Tipo::Retangulo;
            e.caixa = QRectF(x0, y0, largura, c.altura);
            e.fundo = fundo;
            e.cor = QColor();
            p.elementos.push_back(std::move(e));
        }
        for (const Item &item : b.itens) {
            if (!item.visivel)
                continue;
            Elemento e;
            e.caixa = item.caixa.translated(x0, y0);
            e.cor = item.cor;
            e.fundo = item.fundo;
            e.espessura = item.espessura;
            switch (item.tipo) {
            case Item::Tipo::Imagem:
                e.tipo = Elemento::Tipo::Imagem;
                e.imagem = item.imagem;
                break;
            case Item::Tipo::Linha:
                e.tipo = Elemento::Tipo::Linha;
                break;
            case Item::Tipo::Retangulo:
                e.tipo = Elemento::Tipo::Retangulo;
                break;
            default: {
                e.tipo = Elemento::Tipo::Texto;
                e.fonte = item.fonte;
                e.alinhamento = item.alinhamento;
                e.multilinha = item.multilinha;
                std::optional<Decimal> numero;
                QString texto = textoDoItem(item, ctx, &numero);
                if (item.multilinha)
                    e.caixa.setHeight(std::max(item.caixa.height(), double(c.altura) - item.caixa.top()));
                else
                    texto = cortar(texto, item.fonte, item.caixa.width());
                if (texto.isEmpty())
                    continue;
                e.texto = std::move(texto);
                e.numero = numero;
                break;
            }
            }
            p.elementos.push_back(std::move(e));
        }
        if (b.reguaInferior) {
            Elemento e;
            e.tipo = Elemento::Tipo::Linha;
            e.caixa = QRectF(x0, y0 + c.altura, largura, 0);
            e.espessura = 0.3;
            p.elementos.push_back(std::move(e));
        }
    }
    return p;
}

} // namespace rel
