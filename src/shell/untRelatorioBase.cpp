/*
 * Builds the common frame of the graphic reports and hands the finished document to the preview.
 * Two paths read the rows: abrir() loads everything in one transaction, while documentoEmPartes()
 * keeps a cursor open and lets the document pull batches through a reader callback. Both read the
 * option row first and load the logo last, before montar() copies title, paper and rows into a
 * rel::Relatorio and calls the virtual montarBandas(). The band methods measure in millimetres and
 * share posicoesColunas(), so titles, details and totals line up. m_aberto and m_abrirPendente
 * decide whether the queries still have to run.
 */
#include "shell/untRelatorioBase.h"

#include "platform/Ambiente.h"
#include "platform/relatorio/Formato.h"
#include "platform/relatorio/Renderizador.h"
#include "shell/Visualizador.h"
#include "shell/untDados.h"
#include "shell/untInfData.h"
#include "shell/untPrincipal.h"
#include "shell/untRotinas.h"

#include <QImageReader>
#include <QPainter>
#include <QPainterPath>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <thread>

using rel::Alinhamento;
using rel::Banda;
using rel::Fonte;
using rel::Item;
using rel::TipoBanda;

namespace {

const QString SqlCabecalho = QStringLiteral("select * from TBOPCOES where caixa = :caixa");

// 19 pixels of the layouts' 96 dpi are 14.25 points.
constexpr double PontosLoja = 14.25;
constexpr double PontosTexto = 8;
// The logo box: 57 x 65 pixels at 96 dpi.
constexpr double LarguraLogo = 57 * 25.4 / 96;
// 65 pixels come to about 17.2 mm and the width of 57 to about 15.1 mm; bandaLoja derives its
// height and the left edge of its text from these two.
constexpr double AlturaLogo = 65 * 25.4 / 96;

// A column the result does not have gives an empty text instead of an error, so the header can
// still be read from an option table that lacks it.
QString textoColuna(fb::Comando &c, const char *nome)
{
    const int i = c.indice(QString::fromLatin1(nome));
    return i < 0 ? QString() : c.campo(i).texto();
}

// Unlike textoColuna, keeps an absent column apart from a stored text, so each rule that reads the
// value chooses its own default.
std::optional<QString> textoOpcional(fb::Comando &c, const char *nome)
{
    const int i = c.indice(QString::fromLatin1(nome));
    if (i < 0)
        return std::nullopt;
    return c.campo(i).textoOpt();
}

QImage lerImagem(const QString &arquivo)
{
    QImageReader leitor(arquivo);
    // Applies the orientation stored in the file's metadata, so a rotated photo prints upright. A
    // missing or unreadable file gives a null image, which the caller tests for.
    leitor.setAutoTransform(true);
    return leitor.read();
}

QImage desenharLogoPadrao()
{
    // A shop front with its awning, in the program's blue: shown when the shop has no logo file.
    QImage img(228, 260, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels, so it must be filled before painting. The size is four
    // times the 57 x 65 logo box, which keeps the proportions and leaves detail for print.
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor azul(31, 78, 140), claro(232, 238, 247);
    p.setPen(Qt::NoPen);
    p.setBrush(azul);
    p.drawRoundedRect(QRectF(4, 4, 220, 252), 28, 28);
    p.setBrush(claro);
    p.drawRect(QRectF(40, 118, 148, 100));
    // awning: alternating stripes with scalloped edge
    for (int i = 0; i < 6; ++i) {
        // Six stripes 28 pixels wide: the first spans x 30 to 58, the last 170 to 198. Each is
        // narrower at the top (x + 4 to x + 24), and the arc runs clockwise from its right edge
        // through the bottom to its left edge, which makes the scallop.
        p.setBrush(i % 2 ? claro : QColor(214, 64, 52));
        QPainterPath faixa;
        const double x = 30 + i * 28;
        faixa.moveTo(x + 4, 70);
        faixa.lineTo(x + 24, 70);
        faixa.lineTo(x + 28, 112);
        faixa.arcTo(QRectF(x, 98, 28, 28), 0, -180);
        faixa.closeSubpath();
        p.drawPath(faixa);
    }
    p.setBrush(azul);
    p.drawRect(QRectF(96, 160, 36, 58)); // door
    p.setBrush(QColor(120, 170, 220));
    p.drawRect(QRectF(54, 134, 32, 30));
    p.drawRect(QRectF(142, 134, 32, 30));
    p.setPen(QPen(claro, 8));
    p.drawLine(QPointF(24, 226), QPointF(204, 226));
    p.setPen(Qt::white);
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(30);
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRectF(4, 14, 220, 50), Qt::AlignCenter, QStringLiteral("LOJA"));
    return img;
}

} // namespace

CabecalhoRelatorio LerCabecalhoRelatorio(fb::Transacao &transacao, const QString &caixa)
{
    CabecalhoRelatorio c;
    fb::Comando q(transacao, SqlCabecalho);
    q.definir(QStringLiteral("caixa"), caixa);
    if (!q.executarUmaLinha())
        return c;
    c.encontrado = true;
    c.LOJA = textoColuna(q, "LOJA");
    c.CAB1 = textoColuna(q, "CAB1");
    c.CAB2 = textoColuna(q, "CAB2");
    c.CAB3 = textoColuna(q, "CAB3");
    c.CAB4 = textoColuna(q, "CAB4");
    c.RDP1 = textoColuna(q, "RDP1");
    c.RDP2 = textoColuna(q, "RDP2");
    c.FLUTUANTE = textoOpcional(q, "FLUTUANTE");
    c.ZEBRADO = textoOpcional(q, "ZEBRADO");
    c.PORTANAOFISCAL = textoOpcional(q, "PORTANAOFISCAL");
    if (const int i = q.indice(QStringLiteral("FOLHA")); i >= 0)
        c.FOLHA = q.campo(i).decimalOpt();
    q.fecharCursor();
    return c;
}

const QImage &LogoPadraoRelatorio()
{
    // Drawn on the first call and kept for the life of the program. Drawing its text needs the Qt
    // GUI application to exist, so that first call cannot come from static initialisation.
    static const QImage logo = desenharLogoPadrao();
    return logo;
}

std::shared_ptr<const QImage> CarregarLogoRelatorio()
{
    for (const char *nome : {"bin/logobranco.jpg", "bin/logobranco.bmp"}) {
        QImage img = lerImagem(Ambiente::arquivoTrabalho(QString::fromLatin1(nome)));
        if (!img.isNull())
            return std::make_shared<const QImage>(std::move(img));
    }
    // Copying a QImage shares its pixels, so falling back to the built-in picture costs no second
    // drawing.
    return std::make_shared<const QImage>(LogoPadraoRelatorio());
}

QString RotuloPeriodo(FormaPeriodo forma, const QString &inicio, const QString &fim)
{
    switch (forma) {
    case FormaPeriodo::PeriodoA: return QStringLiteral("PERÍODO: ") + inicio + QStringLiteral(" A ") + fim;
    case FormaPeriodo::PeriodoTraco: return QStringLiteral("PERIODO: ") + inicio + QStringLiteral(" - ") + fim;
    case FormaPeriodo::PeriodoMinusculo: return QStringLiteral("Período: ") + inicio + QStringLiteral(" - ") + fim;
    }
    return {};
}

std::optional<std::pair<QDate, QDate>> ConverterPeriodoRelatorio(const QString &inicio, const QString &fim)
{
    const std::optional<QDate> di = converterData(inicio);
    // The end date is parsed only when the start is valid; either failure leads to the same single
    // message.
    const std::optional<QDate> df = di ? converterData(fim) : std::nullopt;
    if (!di || !df) {
        MostrarMensagem(QStringLiteral("As datas digitadas não são datas válidas"), {}, {}, TipoMensagem::Informacao);
        return std::nullopt;
    }
    return std::pair{*di, *df};
}

void aplicarRegraA(rel::Papel &papel, bool opcoesLidas, const std::optional<Decimal> &folha,
                   const QString &portaNaoFiscal)
{
    // An absent FOLHA counts as "not 140" and takes the last branch. Only the middle branch
    // changes the page height; the others keep the one the caller set. On a 297 mm page the 167 mm
    // margin leaves the top 130 mm, top margin included.
    const bool folha140 = folha && *folha == Decimal::deInteiro(140);
    if (!opcoesLidas || (folha140 && portaNaoFiscal == QLatin1String("SIMX"))) {
        papel.margemInferior = 167;
    } else if (folha140) {
        papel.margemInferior = 10;
        papel.tamanho.setHeight(140);
    } else {
        papel.margemInferior = 10;
    }
}

void aplicarRegraB(rel::Papel &papel, bool opcoesLidas, const std::optional<Decimal> &folha)
{
    // The fallback also covers a FOLHA of zero or below, so the page never gets an empty height:
    // 200 gives 200 mm, 0 gives 140 mm.
    double altura = 140;
    if (opcoesLidas && folha && folha->paraDouble() > 0)
        altura = folha->paraDouble();
    papel.tamanho.setHeight(altura);
}

bool PermitirRelatorioRestrito(int nivelAcesso)
{
    if (nivelAcesso < 2)
        return true;
    MostrarMensagem(QStringLiteral("Acesso não permitido"), {}, QStringLiteral("Requer senha ADM"),
                    TipoMensagem::Informacao);
    return false;
}

bool PermitirRelatorioRestrito() { return PermitirRelatorioRestrito(NivelAcesso); }

int visualizarRelatorioJanela(std::shared_ptr<const rel::Documento> documento)
{
    return rel::visualizar(std::move(documento));
}

PontoModal<int(std::shared_ptr<const rel::Documento>)> pontoVisualizarRelatorio{"VisualizarRelatorio",
                                                                                 visualizarRelatorioJanela};

// ---- the frame ---------------------------------------------------------------------------------

TfrmRelatorioBase::TfrmRelatorioBase() : TfrmRelatorioBase(dmDados->BDCorvantel, dmDados->caixa()) {}

// The connection is held by reference and must outlive the report. m_dados starts as an empty
// table, so it can be used before anything is opened.
TfrmRelatorioBase::TfrmRelatorioBase(fb::Conexao &conexao, QString caixa)
    : m_conexao(conexao), m_caixa(std::move(caixa)), m_dados(std::make_shared<rel::Tabela>())
{
}

TfrmRelatorioBase::~TfrmRelatorioBase() = default;

void TfrmRelatorioBase::definirParametro(const QString &nome, fb::Comando::Valor valor)
{
    // Names are stored in upper case, so a second value for the same name in another case replaces
    // the first; parametro() folds its argument the same way.
    m_parametros[nome.toUpper()] = std::move(valor);
}

const fb::Comando::Valor *TfrmRelatorioBase::parametro(const QString &nome) const
{
    const auto it = m_parametros.find(nome.toUpper());
    return it == m_parametros.end() ? nullptr : &it->second;
}

void TfrmRelatorioBase::abrirPendente() const
{
    // The const accessors reach this, hence the cast: opening late changes what is cached, not
    // what the caller asked for. abrir() clears the flag, so later calls return at once.
    if (m_abrirPendente)
        const_cast<TfrmRelatorioBase *>(this)->abrir();
}

namespace {
// A read-only transaction; a snapshot for a report read whole in several passes.
fb::OpcoesTransacao opcoesLeitura(bool variasPassagens)
{
    fb::OpcoesTransacao o = fb::OpcoesTransacao::leitura();
    if (variasPassagens)
        o.isolamento = fb::Isolamento::Snapshot;
    return o;
}
} // namespace

void TfrmRelatorioBase::abrir()
{
    // Cleared before anything else so that an override of leituraInteira() or consultaDados() that
    // calls cabecalho() does not start abrir() again. If a query throws, the report is left
    // neither pending nor open.
    m_abrirPendente = false;
    // A blank query skips both ways of reading, so rows given through definirDados() stay in place
    // and only the header is read.
    const LeituraInteira inteira = qrPadrao.trimmed().isEmpty() ? LeituraInteira() : leituraInteira();
    fb::Transacao t(m_conexao, opcoesLeitura(bool(inteira)));
    m_cabecalho = LerCabecalhoRelatorio(t, m_caixa);
    if (inteira) {
        m_dados = std::make_shared<const rel::Tabela>(inteira(t));
    } else if (!qrPadrao.trimmed().isEmpty()) {
        fb::Comando q(t, consultaDados());
        // Parameters the statement does not mention are skipped, so one set of values can serve
        // alternative SQL texts that use different parameters.
        for (const auto &[nome, valor] : m_parametros)
            if (q.temParametro(nome))
                q.definirValor(nome, valor);
        m_dados = std::make_shared<const rel::Tabela>(rel::Tabela::deComandoEmParalelo(q));
    }
    // The rows are already copied into m_dados, so the transaction can end before the logo files
    // are touched. m_aberto is set last: a failure on the way leaves the report unopened, and
    // montar() would try again.
    t.commit();
    m_logo = CarregarLogoRelatorio();
    m_aberto = true;
}

void TfrmRelatorioBase::definirDados(std::shared_ptr<const rel::Tabela> dados)
{
    // A null pointer becomes an empty table, so m_dados is never null. This does not mark the
    // report as open: montar() still runs abrir(), which replaces these rows unless qrPadrao is
    // blank.
    m_dados = dados ? std::move(dados) : std::make_shared<const rel::Tabela>();
}

bool TfrmRelatorioBase::linhasZebradas() const
{
    switch (zebrado) {
    case RegraZebrado::Sempre: return true;
    // An absent ZEBRADO becomes an empty text, which is not "N", so the rows are shaded. That also
    // holds when no option row was found; the next rule differs exactly there.
    case RegraZebrado::ConformeOpcao: return m_cabecalho.ZEBRADO.value_or(QString()) != QLatin1String("N");
    case RegraZebrado::ConformeOpcaoLida:
        return m_cabecalho.encontrado && m_cabecalho.ZEBRADO.value_or(QString()) != QLatin1String("N");
    }
    return true;
}

std::vector<double> TfrmRelatorioBase::posicoesColunas() const
{
    std::vector<double> x;
    double pos = 0;
    for (const ColunaRelatorio &c : colunas) {
        x.push_back(pos);
        // Widths of 20, 30 and 15 give left edges 0, 21 and 52.
        pos += c.largura + 1;
    }
    return x;
}

Banda &TfrmRelatorioBase::bandaLoja(rel::Relatorio &r)
{
    const double largura = papel.larguraUtil();
    Banda &b = r.adicionarBanda(TipoBanda::CabecalhoPagina, AlturaLogo + 2);
    if (m_logo)
        b.adicionar(Item::figura({0, 0.5, LarguraLogo, AlturaLogo}, m_logo));
    const double x = LarguraLogo + 3;
    // Leaves 40 mm at the right for the page number and count plus a 2 mm gap. With 190 mm usable,
    // the text starts near 18.1 and ends at 148, and the page box begins at 150.
    const double larguraTexto = largura - x - 42;
    b.adicionar(Item::linhaInteira({x, 0, larguraTexto, 7}, m_cabecalho.LOJA, Fonte::negritoDe(PontosLoja)));
    // The three lines start at 7.5, 11.1 and 14.7 and end at 18.3, inside the band's height of
    // about 19.2 mm. Another line would need a taller band.
    double y = 7.5;
    for (const QString &linha : {m_cabecalho.CAB1, m_cabecalho.CAB2, m_cabecalho.CAB3}) {
        b.adicionar(Item::linhaInteira({x, y, larguraTexto, 3.6}, linha, Fonte::de(PontosTexto)));
        y += 3.6;
    }
    b.adicionar(Item::pagina({largura - 40, 1, 40, 4.5}, legendaPagina, Fonte::de(PontosTexto)));
    b.adicionar(Item::totalPaginas({largura - 40, 5.5, 40, 4.5}, legendaTotalPaginas, Fonte::de(PontosTexto)));
    b.reguaInferior = true;
    return b;
}

Banda &TfrmRelatorioBase::bandaTitulo(rel::Relatorio &r)
{
    const double largura = papel.larguraUtil();
    Banda &b = r.adicionarBanda(TipoBanda::Titulo, 8);
    b.adicionar(Item::rotulo({0, 1.5, largura, 6}, titulo, Fonte::negritoDe(11), Alinhamento::Centro));
    double y = 7.5;
    // Works on a copy, so prepending the period does not alter linhasExtras and the bands can be
    // built more than once without repeating it.
    QStringList linhas = linhasExtras;
    if (!periodo.isEmpty())
        linhas.prepend(periodo);
    for (const QString &l : linhas) {
        b.adicionar(Item::rotulo({0, y, largura, 4.5}, l, Fonte::de(9), Alinhamento::Centro));
        y += 4.5;
    }
    // Replaces the provisional height of 8 now that the lines are known: 8.5 mm with no lines,
    // 17.5 mm with a period and one extra line.
    b.altura = y + 1;
    return b;
}

Banda &TfrmRelatorioBase::bandaTitulosColunas(rel::Relatorio &r)
{
    Banda &b = r.adicionarBanda(TipoBanda::TitulosColunas, 5.5);
    const std::vector<double> x = posicoesColunas();
    for (size_t i = 0; i < colunas.size(); ++i)
        b.adicionar(Item::rotulo({x[i], 0.5, colunas[i].largura, 4.5}, colunas[i].titulo, Fonte::negritoDe(PontosTexto),
                                 colunas[i].alinhamento));
    b.reguaInferior = true;
    return b;
}

Banda &TfrmRelatorioBase::bandaDetalhe(rel::Relatorio &r)
{
    Banda &b = r.adicionarBanda(TipoBanda::Detalhe, 4.5);
    b.zebrado = linhasZebradas();
    b.corZebra = QColor(230, 230, 230);
    const std::vector<double> x = posicoesColunas();
    for (size_t i = 0; i < colunas.size(); ++i) {
        const ColunaRelatorio &c = colunas[i];
        const QRectF caixa(x[i], 0.2, c.largura, 4.1);
        // A calculation takes precedence over the column's query field. The number behind the text
        // travels separately in valorCalculado, since the printed text is already formatted.
        if (c.calculo) {
            Item item = Item::calculado(caixa, c.calculo, Fonte::de(PontosTexto), c.alinhamento);
            item.valorCalculado = c.valor;
            b.adicionar(std::move(item));
        } else {
            b.adicionar(Item::campo(caixa, c.campo, c.formato, Fonte::de(PontosTexto), c.alinhamento));
        }
    }
    return b;
}

Banda *TfrmRelatorioBase::bandaSumario(rel::Relatorio &r)
{
    if (totais.empty())
        return nullptr;
    const double largura = papel.larguraUtil();
    const std::vector<double> x = posicoesColunas();
    // The 1.5 mm holds the rule above the totals and each total adds 4.5 mm, so three totals make
    // 15 mm. A report without totals gets no band at all, and callers must expect the null
    // pointer.
    Banda &b = r.adicionarBanda(TipoBanda::Sumario, 1.5 + 4.5 * double(totais.size()));
    b.adicionar(Item::regua(0.5, 0, largura, 0.2));
    double y = 1.5;
    for (const TotalRelatorio &t : totais) {
        // Under its column when the report shows it, at the right edge otherwise.
        double direita = largura;
        // The box runs from the left margin to the column's right edge: with widths 20 and 30, a
        // total of the second column ends at 51 mm. The empty check keeps a total without a field
        // from matching computed columns, whose field may be empty too. If a field appears in two
        // columns, the last one wins.
        for (size_t i = 0; i < colunas.size(); ++i)
            if (!t.campo.isEmpty() && colunas[i].campo.compare(t.campo, Qt::CaseInsensitive) == 0)
                direita = x[i] + colunas[i].largura;
        Item item = Item::soma({0, y, direita, 4.5}, t.campo, t.formato, t.rotulo, Fonte::negritoDe(PontosTexto));
        item.valorCalculado = t.valor;
        b.adicionar(std::move(item));
        y += 4.5;
    }
    return &b;
}

Banda &TfrmRelatorioBase::bandaRodape(rel::Relatorio &r)
{
    Banda &b = r.adicionarBanda(TipoBanda::RodapePagina, 5);
    b.adicionar(Item::regua(0.5, 0, papel.larguraUtil(), 0.2));
    b.adicionar(Item::rotulo({0, 1, 150, 4}, QStringLiteral("Impresso ") + rel::dataPorExtenso(Ambiente::hoje()),
                             Fonte::de(7)));
    return b;
}

void TfrmRelatorioBase::montarBandas(rel::Relatorio &r)
{
    // The store block comes before the title and the footer last. The detail band is added even
    // without columns, whereas the column titles are left out.
    bandaLoja(r);
    bandaTitulo(r);
    if (!colunas.empty())
        bandaTitulosColunas(r);
    bandaDetalhe(r);
    bandaSumario(r);
    if (rodapeImpresso)
        bandaRodape(r);
}

std::shared_ptr<rel::Relatorio> TfrmRelatorioBase::montar()
{
    if (!m_aberto)
        abrir();
    auto r = std::make_shared<rel::Relatorio>();
    r->titulo = titulo;
    r->papel = papel;
    r->dados = m_dados;
    r->rodapeFlutuante = rodapeAposSumario;
    // FLUTUANTE overrides rodapeAposSumario here, because footer and summary have to move
    // together. An absent value counts as "not S", which puts the summary at the foot of the page.
    if (sumarioFlutuante) {
        const bool flutuante = m_cabecalho.FLUTUANTE.value_or(QString()).trimmed() == QLatin1String("S");
        r->rodapeFlutuante = flutuante;
        r->posicaoSumario = flutuante ? rel::PosicaoSumario::AposLinhas : rel::PosicaoSumario::PeDaPagina;
    }
    // Called last so that an override finds title, paper and rows already set in the report.
    montarBandas(*r);
    return r;
}

std::shared_ptr<const rel::Documento> TfrmRelatorioBase::documento()
{
    return std::make_shared<const rel::Documento>(montar());
}

namespace {
// The report's query with its cursor open, read a batch at a time; its read-only transaction
// ends when the last row is read or the document lets it go. A report with a whole read streams
// its first page off the cursor and the rest from the whole read, made on a thread of its own
// when more rows than the first page's are first asked for: the preview keeps answering meanwhile.
struct LeituraEmPartes {
    // Declared before the command so that it is constructed first and destroyed after it; the
    // command runs inside this transaction.
    fb::Transacao transacao;
    std::optional<fb::Comando> comando;
    // Also serves as state: empty means there is no whole read, or that it is finished and handed
    // over.
    TfrmRelatorioBase::LeituraInteira inteira;
    // Once true, the reader leaves the cursor and takes its rows from the whole read, if the
    // report has one.
    bool primeiraPaginaPronta = false;

    std::thread fio;
    std::mutex trava;
    std::condition_variable pronta;
    // This flag, the table and the error are written by the thread under the lock. After the join
    // they belong to the caller alone and are read without it.
    bool terminada = false;
    std::optional<rel::Tabela> tudo;
    std::exception_ptr erro;
    int proxima = 0; // the next row of `tudo` to hand over

    LeituraEmPartes(fb::Conexao &c, TfrmRelatorioBase::LeituraInteira l)
        : transacao(c, opcoesLeitura(bool(l))), inteira(std::move(l))
    {
    }
    ~LeituraEmPartes()
    {
        // The thread uses this object and its transaction, so it must end before the members go.
        // Destroying a joinable std::thread would terminate the program.
        if (fio.joinable())
            fio.join();
    }

    // The whole read begun: the cursor closed, the rows it gave are the first `lidas` of the read.
    void comecarInteira(int lidas)
    {
        // The cursor must be closed first, because the thread works in the same transaction. The
        // starting row is also set before the thread begins.
        comando.reset();
        proxima = lidas;
        fio = std::thread([this] {
            std::optional<rel::Tabela> t;
            std::exception_ptr e;
            // An exception leaving a thread function would end the program, so it is kept and
            // thrown again in entregar(), on the caller's thread.
            try {
                t.emplace(inteira(transacao));
            } catch (...) {
                e = std::current_exception();
            }
            const std::lock_guard l(trava);
            tudo = std::move(t);
            erro = e;
            terminada = true;
            pronta.notify_all();
        });
    }

    // Up to `maximo` rows of the whole read into `t`; none yet while it runs (a short wait first).
    bool entregar(rel::Tabela &t, int maximo)
    {
        {
            std::unique_lock l(trava);
            // Running out of time returns true with no rows added, meaning "ask again", not
            // "finished". The wait keeps a caller that asks in a loop from spinning.
            if (!pronta.wait_for(l, std::chrono::milliseconds(30), [this] { return terminada; }))
                return true;
        }
        // True only on the first call after the read ended, so the join and the error check happen
        // once.
        if (fio.joinable()) {
            fio.join();
            if (erro)
                std::rethrow_exception(erro);
        }
        const int n = int(tudo->colunas().size());
        std::vector<QVariant> linha(static_cast<std::size_t>(n));
        // A negative maximum means no limit. If the cursor gave 50 rows and the whole read has
        // 120, delivery starts at index 50 and the first 50 are not repeated.
        for (int lidas = 0; (maximo < 0 || lidas < maximo) && proxima < tudo->linhas(); ++lidas, ++proxima) {
            for (int c = 0; c < n; ++c)
                linha[std::size_t(c)] = tudo->valor(proxima, c);
            t.adicionar(linha);
        }
        if (proxima < tudo->linhas())
            return true;
        // With the table and the function dropped and the cursor already closed, any further
        // request to the reader finds nothing left and answers false.
        tudo.reset();
        inteira = nullptr;
        transacao.commit();
        return false;
    }
};
} // namespace

std::shared_ptr<const rel::Documento> TfrmRelatorioBase::documentoEmPartes()
{
    // Cleared so that cabecalho() or dados(), called while the bands are made, uses what is loaded
    // here instead of starting abrir().
    m_abrirPendente = false;
    if (m_aberto || qrPadrao.trimmed().isEmpty())
        return documento(); // rows already in hand, or none to read
    auto leitura = std::make_shared<LeituraEmPartes>(m_conexao, leituraInteira());
    m_cabecalho = LerCabecalhoRelatorio(leitura->transacao, m_caixa);
    fb::Comando &q = leitura->comando.emplace(leitura->transacao, consultaDados());
    for (const auto &[nome, valor] : m_parametros)
        if (q.temParametro(nome))
            q.definirValor(nome, valor);
    q.executar();
    auto tabela = std::make_shared<rel::Tabela>(rel::Tabela::colunasDe(q));
    // The same table object the reader fills later. While the bands are made it has columns but no
    // rows, which is why a report that looks at its rows there needs a second build.
    m_dados = tabela;
    m_logo = CarregarLogoRelatorio();
    m_aberto = true;
    // The callback returns true while there may be more rows and false at the end. It holds a
    // shared pointer, so transaction, cursor and thread live as long as the reader does.
    rel::LeitorLinhas leitor = [leitura](rel::Tabela &t, int maximo) {
        LeituraEmPartes *l = leitura.get();
        if (l->inteira && l->primeiraPaginaPronta) {
            // The cursor still being there shows that the whole read has not begun. Starting it
            // closes the cursor, so this happens once, and the rows already in the table tell
            // where to continue.
            if (l->comando)
                l->comecarInteira(t.linhas());
            return l->entregar(t, maximo);
        }
        if (!l->comando)
            return false;
        // Only a full batch suggests more rows. With 100 rows read 50 at a time, the third call
        // gets none and closes the reading.
        if (t.adicionarDe(*l->comando, maximo) == maximo)
            return true;
        l->comando.reset();
        l->inteira = nullptr;
        l->transacao.commit();
        return false;
    };
    // Reset just before the build so that only a dados() call made by the bands counts, not an
    // earlier one. m_aberto is already true, so montar() does not run the queries again.
    m_dadosConsultados = false;
    std::shared_ptr<rel::Relatorio> r = montar();
    if (m_dadosConsultados) {
        // The bands were made from the rows: every row first, and the bands made again from them.
        leitura->primeiraPaginaPronta = true;
        // Also waits for the thread: while the whole read runs, each turn returns true after about
        // 30 ms without rows. m_aberto stays true here, so documento() builds from the filled
        // table.
        while (leitor(*tabela, 4096)) {
        }
        return documento();
    }
    // The rows belong to the document being read: a later documento() runs the query again. A
    // first page that needs the last rows takes them all from the whole read.
    m_aberto = false;
    // The flag must be set before the document is constructed, as the first page is laid out from
    // rows the reader supplies; afterwards it is true in either case, which moves later requests
    // to the whole read.
    leitura->primeiraPaginaPronta = rel::Documento::precisaDasUltimasLinhas(*r);
    auto documento = std::make_shared<const rel::Documento>(std::move(r), std::move(tabela), std::move(leitor));
    leitura->primeiraPaginaPronta = true;
    return documento;
}

void TfrmRelatorioBase::visualizar()
{
    pontoVisualizarRelatorio(documentoEmPartes());
}
