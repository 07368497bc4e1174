#pragma once

// The frame every graphic report of the program is built on: the data query (with its
// alternative SELECT texts), this cash box's option row for the store block, the logo, the page
// number and count, the title with its period label, the column titles, shaded detail rows, the
// totals and the "Impresso" footer. A report window sets its query, parameters, title and columns,
// and shows the preview; printing and export are the preview's choices.

#include "platform/Firebird.h"
#include "platform/relatorio/Relatorio.h"
#include "shell/untSeams.h"

#include <QDate>
#include <QImage>
#include <QString>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

// This cash box's row of TBOPCOES as the reports read it. With no row every text is empty and
// the store block prints empty.
struct CabecalhoRelatorio {
    bool encontrado = false;
    QString LOJA, CAB1, CAB2, CAB3, CAB4, RDP1, RDP2;
    std::optional<QString> FLUTUANTE, ZEBRADO;
    std::optional<Decimal> FOLHA;
    std::optional<QString> PORTANAOFISCAL;
};

// "select * from TBOPCOES where caixa = :caixa" in the transaction given.
CabecalhoRelatorio LerCabecalhoRelatorio(fb::Transacao &transacao, const QString &caixa);

// The logo of the store block: ".\bin\logobranco.jpg", else ".\bin\logobranco.bmp" (in the
// working folder), else the picture built into the program. A missing or broken file is silent.
std::shared_ptr<const QImage> CarregarLogoRelatorio();
// The picture built into the program.
const QImage &LogoPadraoRelatorio();

// The period labels, built from the dates as the user typed them.
enum class FormaPeriodo {
    PeriodoA,         // "PERÍODO: " + start + " A " + end
    PeriodoTraco,     // "PERIODO: " + start + " - " + end
    PeriodoMinusculo, // "Período: " + start + " - " + end
};
QString RotuloPeriodo(FormaPeriodo forma, const QString &inicio, const QString &fim);

// Typed dates ("dd/mm/yyyy") of a report's prompt. A text that is not a date shows
// "As datas digitadas não são datas válidas" and gives nothing: the report does not open.
std::optional<std::pair<QDate, QDate>> ConverterPeriodoRelatorio(const QString &inicio, const QString &fim);

// Reports marked for access levels below 2: any other level sees "Acesso não permitido" /
// "Requer senha ADM" and nothing opens.
bool PermitirRelatorioRestrito(int nivelAcesso);
// The same for the logged-in user (NivelAcesso).
bool PermitirRelatorioRestrito();

// Row shading of the detail lines.
enum class RegraZebrado {
    Sempre,             // every report unless its layout says otherwise
    ConformeOpcao,      // shaded unless this cash box's ZEBRADO is "N" (cash and received-accounts reports)
    ConformeOpcaoLida,  // as above, and not shaded when the option row cannot be read (monthly summary)
};

// Where the alternative SELECT texts are kept (the four slots of the layouts).
enum class SlotSql { ModifySQL = 0, InsertSQL = 1, DeleteSQL = 2, RefreshSQL = 3 };

struct ColunaRelatorio {
    QString titulo{};
    QString campo{};        // column of the query
    double largura = 20;    // mm
    QString formato{};      // "R$ 0.00", "0.00", "dd/mm/yyyy", ...
    rel::Alinhamento alinhamento = rel::Alinhamento::Esquerda;
    // A column the report computes from the row (text, and the number a total sums).
    std::function<QString(const rel::Contexto &)> calculo{};
    std::function<std::optional<Decimal>(const rel::Contexto &)> valor{};
};

struct TotalRelatorio {
    QString rotulo{};       // "TOTAL: "
    QString campo{};        // the column summed over every row
    QString formato{};      // "R$ #,##0.00"
    // A total of a computed column sums this instead.
    std::function<std::optional<Decimal>(const rel::Contexto &)> valor{};
};

// The page rules of the small layouts (receipts, checking notes) from this cash box's option row:
// A (graphic layouts): FOLHA not 140: bottom margin 10 mm; 140 without PORTANAOFISCAL "SIMX":
// bottom margin 10 mm and a 140 mm page; 140 with "SIMX", or options not read: bottom margin 167 mm.
void aplicarRegraA(rel::Papel &papel, bool opcoesLidas, const std::optional<Decimal> &folha,
                   const QString &portaNaoFiscal);
// B (dot-matrix and checking notes): the page is FOLHA mm high, 140 when it cannot be read.
void aplicarRegraB(rel::Papel &papel, bool opcoesLidas, const std::optional<Decimal> &folha);

// The shared preview: production shows the report's preview window; tests answer with a script.
int visualizarRelatorioJanela(std::shared_ptr<const rel::Documento> documento);
extern PontoModal<int(std::shared_ptr<const rel::Documento>)> pontoVisualizarRelatorio;

class TfrmRelatorioBase {
public:
    // On the data module's main connection and this workstation's cash box.
    TfrmRelatorioBase();
    TfrmRelatorioBase(fb::Conexao &conexao, QString caixa);
    virtual ~TfrmRelatorioBase();
    TfrmRelatorioBase(const TfrmRelatorioBase &) = delete;
    TfrmRelatorioBase &operator=(const TfrmRelatorioBase &) = delete;

    // qrPadrao: the data query; SQL: its alternative texts, copied in by the opener.
    QString qrPadrao;
    std::array<QString, 4> SQL;
    void usarAlternativa(SlotSql slot) { qrPadrao = SQL[size_t(slot)]; }
    void definirParametro(const QString &nome, fb::Comando::Valor valor);
    // The value given to parameter `nome`; none when it was given none.
    const fb::Comando::Valor *parametro(const QString &nome) const;

    // What the frame prints.
    QString titulo;
    QString periodo;                              // below the title; empty prints nothing
    QStringList linhasExtras;                     // further label lines below the period
    QString legendaPagina = QStringLiteral("Pág.: ");
    QString legendaTotalPaginas = QStringLiteral("DE ");
    std::vector<ColunaRelatorio> colunas;
    std::vector<TotalRelatorio> totais;
    RegraZebrado zebrado = RegraZebrado::Sempre;
    bool rodapeImpresso = true;                   // the "Impresso " footer
    // Reports whose summary follows FLUTUANTE of the option row: "S" puts the summary right after
    // the rows and the footer right after it; anything else puts the summary at the foot of the
    // page above the page footer.
    bool sumarioFlutuante = false;
    // The "Impresso " footer printed once, right after the summary, instead of on every page.
    bool rodapeAposSumario = false;
    rel::Papel papel;                             // A4 portrait, 10 mm margins

    // Runs the header query and the data query in one read-only transaction, ended when the
    // rows are read. Database errors go up as fb::Erro: no report opens.
    void abrir();
    // Opens when the rows or the header are first asked for, or the preview is shown (which then
    // reads the rows as it goes).
    void abrirAoUsar() { m_abrirPendente = true; }
    bool aberto() const { return m_aberto || m_abrirPendente; }
    const CabecalhoRelatorio &cabecalho() const
    {
        abrirPendente();
        return m_cabecalho;
    }
    std::shared_ptr<const rel::Tabela> dados() const
    {
        abrirPendente();
        m_dadosConsultados = true;
        return m_dados;
    }
    // Rows from elsewhere (a window's own results) in place of the data query.
    void definirDados(std::shared_ptr<const rel::Tabela> dados);
    // Whether the detail rows alternate colour under this report's rule and options.
    bool linhasZebradas() const;

    // The report's bands (opens first when needed) and its laid-out document.
    std::shared_ptr<rel::Relatorio> montar();
    std::shared_ptr<const rel::Documento> documento();
    // The document laid out as its rows arrive: the header and the first page's rows are read
    // now, the rest as the document is asked for more (the preview goes on reading while it is
    // open). A report that reads its rows while its bands are made, or whose first page needs its
    // last rows, reads them all first, as documento() does. Database errors go up as fb::Erro.
    std::shared_ptr<const rel::Documento> documentoEmPartes();
    // Lays out and shows the preview, the first page as soon as its rows are in.
    void visualizar();

    // A report's rows read whole in a transaction given (leituraInteira()).
    using LeituraInteira = std::function<rel::Tabela(fb::Transacao &)>;

protected:
    // The statement run for the rows: qrPadrao, or the same rows in a form that streams them in order.
    virtual QString consultaDados() const { return qrPadrao; }
    // The same rows read whole at once, in a few passes over whole tables where the statement looks
    // each row's figures up one by one: the document read whole (printing, the PDF, the page count),
    // and the preview's rows after its first page. It runs in a read-only snapshot transaction, so
    // the rows the preview streamed first are its first rows. None: the statement is read whole.
    virtual LeituraInteira leituraInteira() const { return {}; }
    // The frame's bands; a report with bands of its own overrides this and may call the pieces.
    virtual void montarBandas(rel::Relatorio &relatorio);
    rel::Banda &bandaLoja(rel::Relatorio &relatorio);
    rel::Banda &bandaTitulo(rel::Relatorio &relatorio);
    rel::Banda &bandaTitulosColunas(rel::Relatorio &relatorio);
    rel::Banda &bandaDetalhe(rel::Relatorio &relatorio);
    rel::Banda *bandaSumario(rel::Relatorio &relatorio);
    rel::Banda &bandaRodape(rel::Relatorio &relatorio);
    // Left edge (mm, inside the margins) of each column, 1 mm apart.
    std::vector<double> posicoesColunas() const;

    fb::Conexao &m_conexao;
    QString m_caixa;

private:
    std::map<QString, fb::Comando::Valor> m_parametros;
    CabecalhoRelatorio m_cabecalho;
    std::shared_ptr<const rel::Tabela> m_dados;
    std::shared_ptr<const QImage> m_logo;
    bool m_aberto = false;
    mutable bool m_dadosConsultados = false; // dados() was asked for while the bands were made
    bool m_abrirPendente = false;
    void abrirPendente() const;
};
