/*
 * Lets the user print stock reports for one group or for all. The picker's imprimir either hands
 * the group to the imprimirEstoqueBaixo hook or asks for a starting day and time and opens the
 * restock window. That window fills its grid while it is being built, and its print button builds
 * a report from the same query. ConsultaReposicao links the steps: it is copied from picker to
 * window and read by the report, so that screen and paper use the same day, time and group.
 */
#include "stock/untSelGrupo.h"

#include "platform/relatorio/Formato.h"
#include "shell/untAppException.h"
#include "shell/untDados.h"
#include "shell/untGradientGauge.h"
#include "shell/untInfData.h"
#include "shell/untMenu.h"
#include "shell/untRotinas.h"
#include "stock/GradeLista.h"
#include "stock/ImprimirEstoqueBaixo.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <stdexcept>

namespace {

const QString kTituloVendas = QStringLiteral("Data inicial das vendas");

// Date and time of the first sale counted; nothing when cancelled or not converted.
std::optional<std::pair<QDate, QTime>> pedirInicioVendas()
{
    // The title goes on the shared input form before pontoInfData asks; when that form does not
    // exist yet, the question is still asked, without this title.
    if (FrmInfData)
        FrmInfData->titulo->setText(kTituloVendas);
    const auto textoData = pontoInfData();
    if (!textoData)
        return std::nullopt;
    // The time is asked for only after the date converts. A bad date or time gives one message and
    // ends the attempt, with no second question, so the caller sees the same empty result as on a
    // cancel.
    const auto data = converterData(*textoData);
    if (!data) {
        MostrarMensagem(QStringLiteral("A data digitada não é uma data válida"));
        return std::nullopt;
    }
    if (FrmInfHora)
        FrmInfHora->titulo->setText(kTituloVendas);
    const auto textoHora = pontoInfHora();
    if (!textoHora)
        return std::nullopt;
    const auto hora = converterHora(*textoHora);
    if (!hora) {
        MostrarMensagem(QStringLiteral("A Hora digitada não é válida"));
        return std::nullopt;
    }
    return std::pair{*data, *hora};
}

} // namespace

QString ConsultaReposicao::sql() const
{
    // The :Grupo parameter exists only in the first text. Any change to the condition here must be
    // made in definirParametros too, which binds Grupo under the same test.
    return grupo ? QStringLiteral("select  * from PC_VENDAS_PRODUTOS(:dt,:hr) where grupo = :Grupo\norder by qnt desc")
                 : QStringLiteral("select  * from PC_VENDAS_PRODUTOS(:dt,:hr)\norder by qnt desc");
}

void ConsultaReposicao::definirParametros(fb::Comando &c) const
{
    c.definir(QStringLiteral("dt"), data);
    c.definir(QStringLiteral("hr"), hora);
    if (grupo)
        c.definir(QStringLiteral("Grupo"), grupo->cod);
}

QString ConsultaReposicao::textoGrupo() const { return grupo ? grupo->descricao : QStringLiteral("TODOS"); }

// ---- picker ------------------------------------------------------------------------------------

TfrmSelGrupo::TfrmSelGrupo(fb::Conexao &conexao, QWidget *parent) : TfrmSelGrupoBase(conexao, parent)
{
    setObjectName(QStringLiteral("frmSelGrupo"));
    CheckBox1 = new QCheckBox(this);
    CheckBox1->hide();
}

void TfrmSelGrupo::marcar(const QString &componente, bool marcado)
{
    if (componente != QLatin1String("CheckBox1"))
        JanelaLancada::marcar(componente, marcado);
    CheckBox1->setChecked(marcado);
}

void TfrmSelGrupo::definirTexto(const QString &componente, const QString &texto)
{
    if (componente != QLatin1String("GradientGauge1"))
        JanelaLancada::definirTexto(componente, texto);
    GradientGauge1->setText(texto);
}

QString TfrmSelGrupo::texto(const QString &componente) const
{
    if (componente != QLatin1String("GradientGauge1"))
        return JanelaLancada::texto(componente);
    return GradientGauge1->Text();
}

void TfrmSelGrupo::visualizar() { ExibirModal(*this); }

void TfrmSelGrupo::imprimir(const std::optional<GrupoEscolhido> &grupo)
{
    // The box is hidden, so its state comes from code, as through marcar, and not from the user. A
    // missing hook is a programming error and throws instead of printing nothing.
    if (CheckBox1->isChecked()) {
        if (!imprimirEstoqueBaixo)
            throw std::logic_error("imprimirEstoqueBaixo não definido");
        imprimirEstoqueBaixo(grupo);
        return;
    }
    const auto inicio = pedirInicioVendas();
    // Cancelled or invalid input has already been dealt with in pedirInicioVendas, so there is
    // nothing more to tell the user.
    if (!inicio)
        return;
    // The window lives on the stack with the picker as parent. This works because ExibirModal
    // returns after the window closes; its destructor then detaches it from the parent. An empty
    // grupo means all groups.
    TfrmSugReposicao janela(m_conexao, ConsultaReposicao{inicio->first, inicio->second, grupo}, this);
    ExibirModal(janela);
}

// ---- restock window ----------------------------------------------------------------------------

TfrmSugReposicao::TfrmSugReposicao(fb::Conexao &conexao, ConsultaReposicao consulta, QWidget *parent)
    : QDialog(parent), m_conexao(conexao), m_consulta(std::move(consulta))
{
    setObjectName(QStringLiteral("frmSugReposicao"));
    setWindowTitle(QStringLiteral("Corvantel - Sujestão de Reposição de Estoque"));
    resize(560, 480);
    auto *v = new QVBoxLayout(this);
    grade = novaGrade(this, {QStringLiteral("CODIGO"), QStringLiteral("DESCRIÇÃO"), QStringLiteral("QUANT")});
    grade->setColumnWidth(1, 330);
    v->addWidget(grade);
    auto *h = new QHBoxLayout;
    btOutro = new QPushButton(this);
    btOutro->hide();
    btImprimir = new QPushButton(QStringLiteral("&Imprimir"), this);
    btFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    h->addStretch();
    h->addWidget(btImprimir);
    h->addWidget(btFechar);
    v->addLayout(h);
    connect(btImprimir, &QPushButton::clicked, this, &TfrmSugReposicao::btImprimirClick);
    connect(btFechar, &QPushButton::clicked, this, &QDialog::close);

    // The rows are read here, once, so the window opens already filled and does not refresh. An
    // error in the query leaves the constructor, and the window is never shown.
    fb::Transacao t(conexao, fb::OpcoesTransacao::leitura());
    fb::Comando c(t, m_consulta.sql());
    m_consulta.definirParametros(c);
    c.executar();
    while (c.proximo()) {
        const int r = grade->rowCount();
        // Each row goes in at the end, which keeps the query's order: the largest QNT stays on
        // top.
        grade->insertRow(r);
        celula(grade, r, 0, c.campo(QStringLiteral("PROD")).texto());
        celula(grade, r, 1, c.campo(QStringLiteral("DESCRICAO")).texto());
        // A null QNT is shown as zero instead of stopping the load.
        celula(grade, r, 2, rel::formatarNumero(c.campo(QStringLiteral("QNT")).decimalOpt().value_or(Decimal()), QStringLiteral("0.00")), true);
    }
    t.commit();
}

void TfrmSugReposicao::btImprimirClick()
{
    // The click comes from Qt's event loop, which exceptions must not cross, so whatever the
    // report throws becomes a message here.
    try {
        // Without the data module the report gets an empty caixa.
        TfrmRelSugReposicao relatorio(m_conexao, dmDados ? dmDados->caixa() : QString(), m_consulta);
        relatorio.visualizar();
    } catch (const std::exception &e) {
        avisarErro(QStringLiteral("Não foi possível abrir o relatório"), e);
    }
}

TfrmRelSugReposicao::TfrmRelSugReposicao(fb::Conexao &conexao, QString caixa, const ConsultaReposicao &consulta)
    : TfrmRelatorioBase(conexao, std::move(caixa))
{
    titulo = QStringLiteral("Reatório de Sugestão de Reposição");
    legendaPagina = QStringLiteral("PAG.: ");
    legendaTotalPaginas = QStringLiteral("DE     ");
    // The report receives the query and its parameters, not the rows of the grid, so sales
    // recorded after the window opened can make the two differ. The parameters repeat those of
    // definirParametros, and Grupo is again set only when the text contains it.
    qrPadrao = consulta.sql();
    definirParametro(QStringLiteral("dt"), consulta.data);
    definirParametro(QStringLiteral("hr"), consulta.hora);
    if (consulta.grupo)
        definirParametro(QStringLiteral("Grupo"), consulta.grupo->cod);
    linhasExtras = {QStringLiteral("REPOSIÇÃO BASEADA NAS VENDAS DESDE O DIA: ") + consulta.data.toString(QStringLiteral("dd/MM/yyyy")),
                    QStringLiteral("GRUPO:  ") + consulta.textoGrupo()};
    // Builds the text function of a quantity column: the value of the given field, a space and the
    // UND of the same row. The inner lambda holds its own copy of the field name because it is
    // kept in colunas after this constructor returns.
    const auto comUnidade = [](const char *campo) {
        return [c = QString::fromLatin1(campo)](const rel::Contexto &x) {
            return rel::formatarValor(x.valor(c), QStringLiteral("0.00")) + u' ' + x.texto(QStringLiteral("UND"));
        };
    };
    colunas = {{QStringLiteral("COD"), QStringLiteral("PROD"), 22},
               {QStringLiteral("DESCRICAO"), QStringLiteral("DESCRICAO"), 100},
               {QStringLiteral("SUGESTÃO"), {}, 28, {}, rel::Alinhamento::Direita, comUnidade("QNT")},
               {QStringLiteral("ESTOQUE"), {}, 28, {}, rel::Alinhamento::Direita, comUnidade("ESTOQUE")}};
}
