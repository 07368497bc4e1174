#pragma once

// The report layer: a report is a list of bands over a table of rows. Laying it out runs in two
// passes: the first measures every band and cuts the pages (so "DE n" knows the page count), the
// second draws one page of the page model when it is asked for. A 100,000-row report keeps only
// its rows and a small plan per band; pages are drawn as the preview, printer or export reads them.

#include "platform/relatorio/Pagina.h"

#include <QFont>
#include <QStringList>
#include <QVariant>

#include <deque>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

namespace fb {
class Comando;
}

namespace rel {

// Report failures (a file that cannot be written, a printer that cannot be opened), with a
// message in Portuguese for the user.
class ErroRelatorio : public std::runtime_error {
public:
    explicit ErroRelatorio(const QString &mensagem)
        : std::runtime_error(mensagem.toStdString()), m_mensagem(mensagem) {}
    const QString &mensagem() const { return m_mensagem; }

private:
    QString m_mensagem;
};

// The rows a report prints: column names (upper case) and one value per column.
class Tabela {
public:
    Tabela() = default;
    explicit Tabela(QStringList colunas);
    // Reads every row the statement returns (NUMERIC as Decimal, CHAR trimmed).
    static Tabela deComando(fb::Comando &comando);

    const QStringList &colunas() const { return m_colunas; }
    int coluna(const QString &nome) const; // -1 when absent; case-insensitive
    int linhas() const { return m_colunas.isEmpty() ? 0 : int(m_valores.size() / m_colunas.size()); }
    const QVariant &valor(int linha, int coluna) const;
    QVariant valor(int linha, const QString &nome) const;
    void adicionar(const std::vector<QVariant> &linha);

private:
    QStringList m_colunas;
    std::deque<QVariant> m_valores; // row after row; grows without moving what was read
};

// What a band's item sees while it prints: the row, the page and the rows a sum covers.
struct Contexto {
    const Tabela *tabela = nullptr;
    int linha = -1;         // the row of a detail or group band; -1 elsewhere
    int pagina = 0;         // from 1
    int totalPaginas = 0;
    int inicio = 0, fim = 0; // rows a sum covers: the group's in group bands, all in the summary

    QVariant valor(const QString &coluna) const;
    QString texto(const QString &coluna) const;
};

struct Item {
    enum class Tipo { Texto, Campo, Calculado, Soma, Pagina, TotalPaginas, Imagem, Linha, Retangulo };
    Tipo tipo = Tipo::Texto;
    QRectF caixa;                // mm, relative to the band's top left corner (inside the margins)
    QString texto;               // fixed text, or what goes before a field, sum or page number
    QString coluna;              // Campo, Soma
    QString formato;             // number or date mask (Formato.h)
    // Calculado: the text of the row; a Soma over a computed column uses `valorCalculado`.
    std::function<QString(const Contexto &)> calculo;
    std::function<std::optional<Decimal>(const Contexto &)> valorCalculado;
    Fonte fonte;
    Alinhamento alinhamento = Alinhamento::Esquerda;
    bool multilinha = false;     // wraps inside its width; the band grows to hold it
    QColor cor = Qt::black;
    QColor fundo;
    double espessura = 0.2;
    std::shared_ptr<const QImage> imagem;
    bool visivel = true;

    static Item rotulo(QRectF caixa, QString texto, Fonte fonte = {}, Alinhamento a = Alinhamento::Esquerda);
    static Item campo(QRectF caixa, QString coluna, QString formato = {}, Fonte fonte = {},
                      Alinhamento a = Alinhamento::Esquerda);
    static Item calculado(QRectF caixa, std::function<QString(const Contexto &)> calculo, Fonte fonte = {},
                          Alinhamento a = Alinhamento::Esquerda);
    static Item soma(QRectF caixa, QString coluna, QString formato, QString prefixo = {}, Fonte fonte = {},
                     Alinhamento a = Alinhamento::Direita);
    static Item pagina(QRectF caixa, QString prefixo, Fonte fonte = {}, Alinhamento a = Alinhamento::Direita);
    static Item totalPaginas(QRectF caixa, QString prefixo, Fonte fonte = {}, Alinhamento a = Alinhamento::Direita);
    static Item figura(QRectF caixa, std::shared_ptr<const QImage> imagem);
    static Item regua(double y, double x0, double x1, double espessura = 0.3);
    static Item retangulo(QRectF caixa, QColor fundo, QColor borda = {});
};

enum class TipoBanda {
    CabecalhoPagina, // top of every page
    Titulo,          // below the page header, on every page
    TitulosColunas,  // below the title, on every page
    CabecalhoGrupo,  // when a group's key changes
    Detalhe,         // once per row
    RodapeGrupo,     // after a group's last row, with the group's sums
    Sumario,         // after the last row, with the sums of all rows
    RodapePagina,    // bottom of every page
};

struct Banda {
    TipoBanda tipo = TipoBanda::Detalhe;
    double altura = 5;              // mm; grows with multi-line items
    std::vector<Item> itens;
    QColor fundo;                   // invalid: none
    bool zebrado = false;           // detail rows alternate white and corZebra
    QColor corZebra = QColor(230, 230, 230);
    bool reguaInferior = false;     // a rule under the band
    bool visivel = true;
    bool somentePrimeiraPagina = false;
    int grupo = -1;                 // group bands: index into Relatorio::grupos

    Banda &adicionar(Item item)
    {
        itens.push_back(std::move(item));
        return *this;
    }
};

struct Grupo {
    QString coluna;                                          // the group's key...
    std::function<QVariant(const Contexto &)> chave;         // ...or a computed one
};

enum class Orientacao { Retrato, Paisagem };
enum class PosicaoSumario {
    AposLinhas,  // right after the last row
    PeDaPagina,  // at the foot of the last page, above the page footer
};

struct Papel {
    QSizeF tamanho{210, 297}; // mm, as in portrait
    Orientacao orientacao = Orientacao::Retrato;
    double margemEsquerda = 10, margemDireita = 10, margemSuperior = 10, margemInferior = 10;

    QSizeF pagina() const
    {
        return orientacao == Orientacao::Retrato ? tamanho : QSizeF(tamanho.height(), tamanho.width());
    }
    double larguraUtil() const { return pagina().width() - margemEsquerda - margemDireita; }
};

struct Relatorio {
    QString titulo;          // the document's name (print job, files)
    Papel papel;
    PosicaoSumario posicaoSumario = PosicaoSumario::AposLinhas;
    bool rodapeFlutuante = false; // page footer only once, right after the summary
    std::vector<Banda> bandas;
    std::vector<Grupo> grupos;
    std::shared_ptr<const Tabela> dados = std::make_shared<Tabela>();

    Banda &adicionarBanda(TipoBanda tipo, double altura)
    {
        Banda b;
        b.tipo = tipo;
        b.altura = altura;
        bandas.push_back(std::move(b));
        return bandas.back();
    }
    Banda *banda(TipoBanda tipo);
};

// A laid-out report: the page plan of the measuring pass; pages are drawn on demand.
class Documento {
public:
    explicit Documento(std::shared_ptr<const Relatorio> relatorio);

    int paginas() const { return int(m_inicioPagina.size()) - 1; }
    // The page model of page `indice` (from 0).
    Pagina pagina(int indice) const;
    QSizeF tamanhoPagina() const { return m_relatorio->papel.pagina(); }
    const Relatorio &relatorio() const { return *m_relatorio; }
    QString titulo() const { return m_relatorio->titulo; }

private:
    struct Colocacao {
        int banda;
        int linha;
        int inicio, fim;
        float y, altura;
        bool escura;
    };
    double medir(const Banda &banda, const Contexto &ctx) const;

    std::shared_ptr<const Relatorio> m_relatorio;
    std::vector<Colocacao> m_colocacoes;
    std::vector<int> m_inicioPagina; // first placement of each page, and the end
};

// Every text is laid out and drawn with fonts sized in pixels of a 1200 dpi grid, whatever the
// device: the same text measures the same in tests, on screen, on paper and in the PDF.
inline constexpr double PixelsPorMm = 1200.0 / 25.4;
QFont fonteQt(const Fonte &fonte);

// A multi-line text as laid out: its line breaks (CR LF, LF, CR) are kept as forced breaks.
QString comQuebrasDeLinha(QString texto);
// Text box measure in the page model's units (mm): height of `texto` wrapped in `largura`.
double alturaTexto(const QString &texto, const Fonte &fonte, double largura);
// Width of one line of text, mm.
double larguraTexto(const QString &texto, const Fonte &fonte);

} // namespace rel
