/*
 * Connects menu entries to report windows through two tables of factories, one for windows and one
 * for pick lists, both keyed by class name. registrarLancadores turns each row that has its
 * windows into a menu action; the action runs the row with a fresh Lancamento, which asks for
 * dates or choices and creates the window on first use. The row then configures that window by
 * part names, which RelatorioLancado maps to the report frame's own fields or to its stores by
 * name. The factories must therefore be registered before the rows are.
 */
#include "shell/LancadorRelatorio.h"

#include "shell/untAppException.h"
#include "shell/untGradientGauge.h"
#include "shell/untInfData.h"
#include "shell/untMenu.h"
#include "shell/untPesCli.h"
#include "shell/untPesGrupo.h"
#include "shell/untRotinas.h"

#include <QHash>

#include <stdexcept>

JanelaLancada::~JanelaLancada() = default;

namespace {

// Being noreturn, it lets the base methods below that promise a value end in this call without a
// return statement.
[[noreturn]] void semParte(const char *oque, const QString &nome)
{
    throw std::logic_error(std::string("a janela não tem ") + oque + ": " + nome.toStdString());
}

} // namespace

void JanelaLancada::definirSql(const QString &consulta, const QString &) { semParte("a consulta", consulta); }
QString JanelaLancada::textoSlot(const QString &armazem, SlotSql) const { semParte("o armazém de SQL", armazem); }
void JanelaLancada::definirParametro(const QString &consulta, const QString &, fb::Comando::Valor)
{
    semParte("a consulta", consulta);
}
void JanelaLancada::definirTexto(const QString &componente, const QString &) { semParte("o texto", componente); }
QString JanelaLancada::texto(const QString &componente) const { semParte("o texto", componente); }
void JanelaLancada::definirData(const QString &componente, const QDate &) { semParte("a data", componente); }
void JanelaLancada::marcar(const QString &componente, bool) { semParte("a marca", componente); }
void JanelaLancada::ocultar(const QString &componente) { semParte("a banda", componente); }
void JanelaLancada::definirCampo(const QString &componente, const QString &) { semParte("o campo", componente); }
void JanelaLancada::abrir(const QString &consulta) { semParte("a consulta", consulta); }
QVariant JanelaLancada::valorPrimeiraLinha(const QString &consulta, const QString &) { semParte("a consulta", consulta); }
void JanelaLancada::chamar(const QString &rotina) { semParte("a rotina", rotina); }
void JanelaLancada::visualizar() { semParte("a visualização", QString()); }

namespace {

// A static inside the function is built at the first call, so a registration made during program
// start finds the table ready whatever the order of initialisation.
QHash<QString, CriarJanelaLancada> &fabricas()
{
    static QHash<QString, CriarJanelaLancada> f;
    return f;
}

void mostrarLinhas(const QStringList &linhas)
{
    // value() gives an empty text past the end of the list, so a message of one line needs no
    // padding.
    MostrarMensagem(linhas.value(0), linhas.value(1), linhas.value(2), TipoMensagem::Informacao);
}

const QStringList &mensagemDatasPadrao()
{
    static const QStringList m{QStringLiteral("As datas digitadas não são datas válidas")};
    return m;
}

} // namespace

// A second registration of a class replaces the first, and an empty function removes it.
// criarJanelaLancada can therefore call what it finds without testing it.
void registrarJanelaLancada(const QString &classe, CriarJanelaLancada criar)
{
    if (criar)
        fabricas().insert(classe, std::move(criar));
    else
        fabricas().remove(classe);
}

bool janelaLancadaRegistrada(const QString &classe) { return fabricas().contains(classe); }

// Each call makes a new window, owned by the caller. An unknown class throws, and executarLancador
// reports it when this happens inside a row.
std::unique_ptr<JanelaLancada> criarJanelaLancada(const QString &classe)
{
    const auto it = fabricas().constFind(classe);
    if (it == fabricas().constEnd())
        throw std::logic_error("janela de relatório não registrada: " + classe.toStdString());
    return (*it)();
}

QHash<QString, EscolherLancada> &selecoes()
{
    static QHash<QString, EscolherLancada> s;
    return s;
}

void registrarSelecaoLancada(const QString &classe, EscolherLancada escolher)
{
    if (escolher)
        selecoes().insert(classe, std::move(escolher));
    else
        selecoes().remove(classe);
}

bool selecaoLancadaRegistrada(const QString &classe) { return selecoes().contains(classe); }

// An unregistered class throws, while an empty result comes from the pick window itself, so a
// caller can tell a program error from a choice not made.
std::optional<QVariantHash> escolherLancada(const QString &classe)
{
    const auto it = selecoes().constFind(classe);
    if (it == selecoes().constEnd())
        throw std::logic_error("janela de seleção não registrada: " + classe.toStdString());
    return (*it)();
}

// Walks the whole hash because its own lookup distinguishes case. Without a match the result is an
// invalid QVariant, which textoEscolha turns into an empty text. Should two names differ only in
// case, which one is found is not defined, as a QHash has no fixed order.
QVariant campoEscolha(const QVariantHash &escolha, const QString &campo)
{
    for (auto it = escolha.constBegin(); it != escolha.constEnd(); ++it)
        if (it.key().compare(campo, Qt::CaseInsensitive) == 0)
            return it.value();
    return {};
}

QString textoEscolha(const QVariantHash &escolha, const QString &campo)
{
    return campoEscolha(escolha, campo).toString().trimmed();
}

// The new line goes between the lines and not after the last: "SELECT A" and "FROM B" become
// "SELECT A\nFROM B". The line break also keeps the words apart, so the pieces need no trailing
// blanks.
QString linhasSql(std::initializer_list<const char *> linhas)
{
    QStringList t;
    for (const char *s : linhas)
        t << QString::fromUtf8(s);
    return t.join(QLatin1Char('\n'));
}

// The slot is used as an index without a check, so its value must lie from 0 to 3. The former text
// of the slot is replaced whole.
void definirSlot(std::array<QString, 4> &armazem, SlotSql slot, std::initializer_list<const char *> linhas)
{
    armazem[size_t(slot)] = linhasSql(linhas);
}

QDate dataZero() { return QDate(1899, 12, 30); }

QString dataCurta(const QDate &data) { return data.toString(QStringLiteral("dd/MM/yyyy")); }

// ---- the default report window -----------------------------------------------------------------

namespace {

bool ehPadrao(const QString &consulta) { return consulta.compare(QLatin1String("qrPadrao"), Qt::CaseInsensitive) == 0; }

} // namespace

void RelatorioLancado::definirSql(const QString &consulta, const QString &sql)
{
    // The frame keeps the text of qrPadrao itself; other queries get an entry under their
    // upper-cased name, so "qrTotal" and "QRTOTAL" are the same. A new text leaves the parameters
    // and rows already in that entry as they are.
    if (ehPadrao(consulta))
        qrPadrao = sql;
    else
        m_consultas[consulta.toUpper()].sql = sql;
}

QString RelatorioLancado::textoSlot(const QString &armazem, SlotSql slot) const
{
    if (armazem == QLatin1String("SQL"))
        return SQL[size_t(slot)];
    return SQL2[size_t(slot)];
}

// Creates the entry when it is missing, so parameters may be set before or after the SQL text, as
// long as both precede abrir.
void RelatorioLancado::definirParametro(const QString &consulta, const QString &nome, fb::Comando::Valor valor)
{
    if (ehPadrao(consulta))
        TfrmRelatorioBase::definirParametro(nome, std::move(valor));
    else
        m_consultas[consulta.toUpper()].parametros[nome.toUpper()] = std::move(valor);
}

// The names are matched with their exact case here and in texto, which must keep the same mapping
// for a text to be read back from where it was put.
void RelatorioLancado::definirTexto(const QString &componente, const QString &texto)
{
    if (componente == QLatin1String("lbPeriodo"))
        periodo = texto;
    else if (componente == QLatin1String("RLLabel5") || componente == QLatin1String("lbRelatorio"))
        titulo = texto;
    else
        textos.insert(componente, texto);
}

QString RelatorioLancado::texto(const QString &componente) const
{
    if (componente == QLatin1String("lbPeriodo"))
        return periodo;
    if (componente == QLatin1String("RLLabel5") || componente == QLatin1String("lbRelatorio"))
        return titulo;
    return textos.value(componente);
}

// Dates and check marks share the map of the other texts, so texto reads them back as "31/12/2020"
// or as "S" and "N".
void RelatorioLancado::definirData(const QString &componente, const QDate &data)
{
    textos.insert(componente, dataCurta(data));
}

void RelatorioLancado::marcar(const QString &componente, bool marcado)
{
    textos.insert(componente, marcado ? QStringLiteral("S") : QStringLiteral("N"));
}

void RelatorioLancado::ocultar(const QString &componente)
{
    // Hiding the same part twice leaves a single entry in the list.
    if (!ocultos.contains(componente))
        ocultos.append(componente);
}

void RelatorioLancado::definirCampo(const QString &componente, const QString &campo)
{
    camposMostrados.insert(componente, campo);
}

// Runs a further query at once and keeps its rows for dadosDe and valorPrimeiraLinha; qrPadrao
// takes the frame's own path. A query never given a text, or given a blank one, is a program
// error.
void RelatorioLancado::abrir(const QString &consulta)
{
    if (ehPadrao(consulta)) {
        // Read when first used: the preview then shows its first page without waiting for the last row.
        abrirAoUsar();
        return;
    }
    const auto it = m_consultas.find(consulta.toUpper());
    if (it == m_consultas.end() || it->second.sql.trimmed().isEmpty())
        throw std::logic_error("consulta sem texto: " + consulta.toStdString());
    fb::Transacao t(m_conexao, fb::OpcoesTransacao::leitura());
    fb::Comando q(t, it->second.sql);
    // A parameter that the text does not mention is passed over, so a launcher can set the same
    // parameters for texts that use only some of them.
    for (const auto &[nome, valor] : it->second.parametros)
        if (q.temParametro(nome))
            q.definirValor(nome, valor);
    // Assigned only once the rows are read: if the query fails, the rows of an earlier run stay. A
    // reader still holding those earlier rows keeps them, because the table is shared and
    // replaced, not changed.
    it->second.dados = std::make_shared<const rel::Tabela>(rel::Tabela::deComando(q));
    t.commit();
}

// For a further query the result is an empty table, not a null pointer, when abrir has not run;
// callers can ask for its row count directly.
std::shared_ptr<const rel::Tabela> RelatorioLancado::dadosDe(const QString &consulta) const
{
    if (ehPadrao(consulta))
        return dados();
    const auto it = m_consultas.find(consulta.toUpper());
    if (it == m_consultas.end() || !it->second.dados)
        return std::make_shared<const rel::Tabela>();
    return it->second.dados;
}

// An invalid QVariant means that there are no rows; for a further query it can also mean that
// abrir has not been called yet.
QVariant RelatorioLancado::valorPrimeiraLinha(const QString &consulta, const QString &campo)
{
    const auto tabela = dadosDe(consulta);
    if (tabela->linhas() == 0)
        return {};
    return tabela->valor(0, campo);
}

// No routine is known at this level, so a window that has some overrides this method and handles
// their names.
void RelatorioLancado::chamar(const QString &rotina)
{
    throw std::logic_error("rotina desconhecida: " + rotina.toStdString());
}

// Both base classes declare visualizar; the qualified name selects the frame's preview, where a
// plain call would come back to this method.
void RelatorioLancado::visualizar() { TfrmRelatorioBase::visualizar(); }

// ---- one run of a launcher ---------------------------------------------------------------------

Lancamento::Lancamento(QString classeJanela) : m_classe(std::move(classeJanela)) {}

// Made at the first request and reused afterwards, so a row that stops at a cancelled prompt
// before asking for the window never creates it.
JanelaLancada &Lancamento::janela()
{
    if (!m_janela)
        m_janela = criarJanelaLancada(m_classe);
    return *m_janela;
}

// Three outcomes: a valid date returns with the text as typed, a cancel follows aoCancelar, and an
// invalid text shows the message and returns nothing. The caller must stop on an empty result,
// which does not tell a cancel from an invalid date.
std::optional<DataPedida> Lancamento::data(AoCancelar aoCancelar, const QString &titulo,
                                           const QStringList &mensagemInvalida)
{
    // Has to come before the title is set, because the next lines use the prompt window directly.
    criarPromptsDeData();
    if (!titulo.isEmpty())
        FrmInfData->titulo->setText(titulo);
    const std::optional<QString> digitada = pontoInfData();
    if (!digitada) {
        if (aoCancelar == AoCancelar::Para)
            return std::nullopt;
        return DataPedida{dataZero(), dataCurta(dataZero())};
    }
    const std::optional<QDate> d = converterData(*digitada);
    if (!d) {
        mostrarLinhas(mensagemInvalida.isEmpty() ? mensagemDatasPadrao() : mensagemInvalida);
        return std::nullopt;
    }
    return DataPedida{*d, *digitada};
}

std::optional<PeriodoPedido> Lancamento::periodo(AoCancelar aoCancelar, const QString &titulo,
                                                 const QStringList &mensagemInvalida)
{
    criarPromptsDeData();
    if (!titulo.isEmpty())
        FrmInfPeriodo->titulo->setText(titulo);
    const std::optional<TextosPeriodo> digitado = pontoInfPeriodo();
    if (!digitado) {
        if (aoCancelar == AoCancelar::Para)
            return std::nullopt;
        // The label follows the dates queried, never the texts left in the prompt.
        const QString zero = dataCurta(dataZero());
        return PeriodoPedido{dataZero(), dataZero(), zero, zero};
    }
    const std::optional<QDate> di = converterData(digitado->first);
    // The end date is converted only when the start date is valid, and one test covers both, so
    // two bad dates still give a single message.
    const std::optional<QDate> df = di ? converterData(digitado->second) : std::nullopt;
    if (!di || !df) {
        mostrarLinhas(mensagemInvalida.isEmpty() ? mensagemDatasPadrao() : mensagemInvalida);
        return std::nullopt;
    }
    return PeriodoPedido{*di, *df, digitado->first, digitado->second};
}

std::optional<QVariantHash> Lancamento::cliente() { return pontoPesquisarCliente(); }

std::optional<QVariantHash> Lancamento::grupo() { return pontoPesquisarGrupo(); }

// ---- the table ---------------------------------------------------------------------------------

void executarLancador(const LinhaLancador &linha)
{
    // Declared outside the try block, so the window still exists while the error is shown and is
    // freed when the function ends, after success or failure alike.
    Lancamento lancamento(QString::fromLatin1(linha.janela));
    try {
        linha.executar(lancamento);
    } catch (const std::exception &e) {
        // The database's reason (a missing procedure, a lost connection) in the log and on screen;
        // the main window stays usable.
        avisarErro(QStringLiteral("Não foi possível abrir o relatório"), e);
    }
}

void registrarLancadores(const std::vector<LinhaLancador> &linhas)
{
    for (const LinhaLancador &linha : linhas) {
        // A row without its window, or without the pick window it names, is passed over, so no
        // menu action can lead to a class missing at this moment. Factories registered later do
        // not bring the row back unless this function runs again.
        if (!janelaLancadaRegistrada(QString::fromLatin1(linha.janela)))
            continue;
        if (linha.selecao && !selecaoLancadaRegistrada(QString::fromLatin1(linha.selecao)))
            continue;
        // The action holds its own copy of the row and so outlives the vector. The copy still
        // points to the same names, which must last as long as the action; string literals do.
        registrarAcao(QString::fromLatin1(linha.entrada), [linha] { executarLancador(linha); });
    }
}
