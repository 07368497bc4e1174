#pragma once

// The report layer: a report is a list of bands over a table of rows. Laying it out runs in two
// passes: the first measures every band and cuts the pages (so "DE n" knows the page count), the
// second draws one page of the page model when it is asked for. A 100,000-row report keeps only
// its rows and a small plan per band; pages are drawn as the preview, printer or export reads them.

#include "platform/relatorio/Pagina.h"

#include <QFileDevice>
#include <QFont>
#include <QGlyphRun>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <tuple>
#include <vector>

class QFile;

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

// Why a write to `arquivo` failed. A write cut short (the disk filled up half way, a file-size
// limit) leaves the file device without a reason ("Unknown error"); the system's own is in
// `causa`, the errno read right after the write (0 when there was none).
QString motivoDaFalha(const QFileDevice &arquivo, int causa);


// Bytes written once and read back by their position: kept in memory up to a limit, then in a
// temporary file of the system's temporary folder, removed with the last owner. Reports keep their
// rows and their page plan here, so a long report holds only a few megabytes in memory.
class Deposito {
public:
    Deposito();
    ~Deposito();
    Deposito(const Deposito &) = delete;
    Deposito &operator=(const Deposito &) = delete;

    // Appends `bytes`; returns where they start. Throws ErroRelatorio when the file cannot be written.
    qint64 gravar(const QByteArray &bytes);
    // Throws ErroRelatorio when the file cannot be read back.
    QByteArray ler(qint64 posicao, qint64 tamanho) const;

    // How much a store keeps in memory before it moves to a file (tests set it to 0).
    static void definirLimiteMemoria(qint64 bytes);

private:
    QByteArray m_memoria;
    std::unique_ptr<QFile> m_arquivo;
    qint64 m_tamanho = 0;
};

// The rows a report prints: column names (upper case) and one value per column. The rows are kept
// compact (a tag and the raw value) in blocks in a Deposito, and decoded a block at a time when read.
class Tabela {
public:
    Tabela();
    explicit Tabela(QStringList colunas);
    // Reads every row the statement returns (NUMERIC as Decimal, CHAR trimmed).
    static Tabela deComando(fb::Comando &comando);
    // The columns of a statement already executed, without rows.
    static Tabela colunasDe(fb::Comando &comando);
    // Reads up to `maximo` more rows of an executed statement (every row when negative); how many came.
    int adicionarDe(fb::Comando &comando, int maximo = -1);
    // As deComando, the cursor fetched on a thread of its own (fb::lerEmParalelo) while this one
    // decodes and stores the rows. A fetch error goes up here, as from deComando. A row may be
    // adjusted in two steps: `escolher`, on the fetching thread with the row just fetched (the only
    // thread using the connection meanwhile, so it may run other statements), leaves it out
    // (nullopt) or gives what `ajustar` needs; `ajustar`, on this thread, changes the decoded row
    // or leaves it out (false).
    struct AjusteLinha {
        // The table's columns, when not the statement's: each of the statement's goes to the one
        // of its name, the others are left null for `ajustar`.
        QStringList colunas;
        std::function<std::optional<QVariant>(fb::Comando &comando)> escolher;
        std::function<bool(std::vector<QVariant> &linha, const QVariant &escolha)> ajustar;
    };
    static Tabela deComandoEmParalelo(fb::Comando &comando, const AjusteLinha &ajuste = {});

    const QStringList &colunas() const { return m_colunas; }
    int coluna(const QString &nome) const; // -1 when absent; case-insensitive
    int linhas() const { return m_linhas; }
    // Throws ErroRelatorio when the rows cannot be read back from their temporary file.
    QVariant valor(int linha, int coluna) const;
    QVariant valor(int linha, const QString &nome) const;
    // Throws ErroRelatorio when the temporary file cannot be written.
    void adicionar(const std::vector<QVariant> &linha);

private:
    struct Bloco {
        qint64 posicao;
        qint64 tamanho;
    };
    void fecharBloco();
    const std::vector<QVariant> &bloco(int indice) const;

    QStringList m_colunas;
    int m_linhas = 0;
    std::shared_ptr<Deposito> m_deposito;
    std::vector<Bloco> m_blocos;          // complete blocks in the store
    QByteArray m_atual;                   // the rows of the block being filled
    std::vector<QVariant> m_outros;       // values of kinds not encoded (kept as they are)
    mutable int m_blocoLido = -1;         // the block decoded last, and its values
    mutable std::vector<QVariant> m_lidos;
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
    // A single line too wide for its box prints whole in smaller type (down to half its size)
    // instead of being cut: the shop's name and address lines of a header.
    bool reduzirParaCaber = false;
    QColor cor = Qt::black;
    QColor fundo;
    double espessura = 0.2;
    std::shared_ptr<const QImage> imagem;
    bool visivel = true;

    static Item rotulo(QRectF caixa, QString texto, Fonte fonte = {}, Alinhamento a = Alinhamento::Esquerda);
    // A fixed text shown whole: smaller type when it does not fit (reduzirParaCaber).
    static Item linhaInteira(QRectF caixa, QString texto, Fonte fonte = {}, Alinhamento a = Alinhamento::Esquerda);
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
    bool dialogoImpressao = true;  // false: the preview prints on the default printer without asking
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

// Reads up to `maximo` more rows into `tabela` (a query's open cursor); false when none is left.
using LeitorLinhas = std::function<bool(Tabela &tabela, int maximo)>;

// A laid-out report: the page plan of the measuring pass; pages are drawn on demand.
class Documento {
public:
    explicit Documento(std::shared_ptr<const Relatorio> relatorio);
    // Laid out as its rows arrive: `tabela` (the report's own `dados`) is filled by `leitor` a batch
    // at a time, and a page is ready once the next one has begun. A report whose first page needs
    // its last rows (a sum or a computed text in the page's header or footer) reads them all first.
    Documento(std::shared_ptr<const Relatorio> relatorio, std::shared_ptr<Tabela> tabela, LeitorLinhas leitor);
    ~Documento();

    // Every page: what is left to read is read and laid out first (not after cancelar()).
    int paginas() const;
    // The pages laid out so far, without reading further.
    int paginasProntas() const;
    // Every row read and laid out: the page count is final.
    bool concluido() const;
    // Reads and lays out up to `linhas` more rows; false when nothing is left to read.
    bool avancar(int linhas) const;
    // Stops reading (the cursor and its transaction end); the pages ready stay, no others come.
    void cancelar() const;
    bool cancelado() const;
    // Whether the first page of `relatorio` needs its last rows.
    static bool precisaDasUltimasLinhas(const Relatorio &relatorio);

    // The page model of page `indice` (from 0), read on until it is laid out. Throws ErroRelatorio
    // when the report's rows cannot be read back from their temporary file. While the page count is
    // not final, "total pages" items print "...".
    Pagina pagina(int indice) const;
    QSizeF tamanhoPagina() const { return m_relatorio->papel.pagina(); }
    const Relatorio &relatorio() const { return *m_relatorio; }
    QString titulo() const { return m_relatorio->titulo; }

private:
    struct Colocacao {
        int banda;
        int linha;
        int inicio, fim; // fim -1: every row of the report
        float y, altura;
        bool escura;
    };
    struct PaginaGuardada {
        qint64 posicao;
        int colocacoes;
    };
    struct Montagem;
    double medir(const Banda &banda, const Contexto &ctx) const;
    void guardarPagina(std::vector<Colocacao> &colocacoes) const;
    void lerAte(int paginasProntas, int lote = 2048) const;

    std::shared_ptr<const Relatorio> m_relatorio;
    std::shared_ptr<Deposito> m_deposito;  // the placements of every page
    mutable std::vector<PaginaGuardada> m_paginas;
    // The layout still going on (rows still to come); none once every row is laid out.
    mutable std::unique_ptr<Montagem> m_montagem;
    mutable bool m_cancelado = false;
    // Sums over many rows, kept once drawn: the summary of a long report reads every row.
    mutable std::map<std::tuple<const Item *, int, int>, Decimal> m_somas;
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
// Where a single-line text element starts, on the 1200 dpi grid: the left end of its baseline,
// vertically centred and aligned in its box by the width measured when the page was laid out.
QPointF origemDaLinha(const Elemento &e);
// A single-line text element as its font's glyphs, placed from the origin by the advances it was
// measured with: drawn without being shaped again. None when the text needs shaping (characters
// beyond Latin-1, ligatures, a character the font lacks).
std::optional<QGlyphRun> glifosDaLinha(const Elemento &e);

} // namespace rel
