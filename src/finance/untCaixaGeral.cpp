/*
 * Shows one cash box's day: one query fills the entries grid, a second gives credits, debits and
 * balance, and a third lists the sums per payment type. All three run in aplicar, reached on the
 * first show through FormShow and later from the Aplicar button. The box and day it stores on
 * success are what the printout uses, so the print follows the loaded data and not the filter
 * fields. Closing the dialog closes both list models, while the stored box and day stay.
 */
#include "finance/untCaixaGeral.h"
#include "platform/TextoUtf8.h"

#include "credit/GradeCobranca.h"
#include "finance/untDetVendas.h"
#include "finance/untRelCaixaDiario.h"
#include "platform/Ambiente.h"
#include "platform/relatorio/Formato.h"
#include "shell/Controles.h"
#include "shell/untAppException.h"
#include "shell/untDados.h"
#include "shell/untRotinas.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

const QString MascaraTotal = QStringLiteral("R$ #,##0.00");

// The entry grid: debits in red, the selected row in bold.
class ModeloCaixaDia : public ModeloColunas {
public:
    using ModeloColunas::ModeloColunas;
    // Row drawn in bold, kept up to date by the constructor's connections; -1 matches no valid
    // index, so nothing is bold.
    int linhaSelecionada = -1;

    QVariant data(const QModelIndex &index, int role) const override
    {
        // Only the font role of the marked row is answered here; the other roles and rows go on to
        // ModeloColunas, so the colouring set through corDaLinha keeps working.
        if (role == Qt::FontRole && index.isValid() && index.row() == linhaSelecionada) {
            QFont f;
            f.setBold(true);
            return f;
        }
        return ModeloColunas::data(index, role);
    }
};

} // namespace

TfrmCaixaGeral::TfrmCaixaGeral(fb::Conexao &conexao, QWidget *parent) : QDialog(parent), m_conexao(conexao)
{
    setObjectName(QStringLiteral("frmCaixaGeral"));
    setWindowTitle(u("Corvantel - Caixa diário"));
    auto *v = new QVBoxLayout(this);

    auto *filtro = new QHBoxLayout;
    cbCaixa = new QComboBox(this);
    cbCaixa->setObjectName(QStringLiteral("cbCaixa"));
    dtData = new QDateEdit(this);
    dtData->setObjectName(QStringLiteral("dtData"));
    dtData->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    dtData->setCalendarPopup(true);
    dtData->setDate(Ambiente::hoje());
    btAplicar = botaoNomeado(this, u("Aplicar"), "btAplicar");
    filtro->addWidget(new QLabel(u("CAIXA:"), this));
    filtro->addWidget(cbCaixa);
    filtro->addSpacing(12);
    filtro->addWidget(new QLabel(u("DATA:"), this));
    filtro->addWidget(dtData);
    filtro->addWidget(btAplicar);
    filtro->addStretch(1);
    v->addLayout(filtro);

    auto *entradas = new ModeloCaixaDia({{u("DATA"), u("DATA"), 90, {}},
                                         {u("HORA"), u("HORA"), 75, {}},
                                         {u("DESCRICAO"), u("DESCRICAO"), 300, {}},
                                         {u("CONTA"), u("CONTA"), 80, {}},
                                         {u("TIPO"), u("TIPO"), 110, {}},
                                         {u("VALOR"), u("VALOR"), 90, u("#,##0.00")}},
                                        this);
    m_entradas = entradas;
    m_entradas->corDaLinha = [this](int linha) -> std::optional<QColor> {
        if (m_entradas->valor(linha, QStringLiteral("CONTA")).toString() == QLatin1String("DEBITO"))
            return QColor(Qt::red);
        return std::nullopt;
    };
    grdCaixa = criarGradeColunas(this, m_entradas);
    grdCaixa->setObjectName(QStringLiteral("grdCaixa"));
    // The selection model goes with the model set on the view: putting another model on grdCaixa
    // would replace it and cut this connection off. The repaint is asked for by hand because
    // changing linhaSelecionada emits no dataChanged, and both the old and the new row change
    // font.
    connect(grdCaixa->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this, entradas](const QModelIndex &atual, const QModelIndex &) {
                entradas->linhaSelecionada = atual.isValid() ? atual.row() : -1;
                grdCaixa->viewport()->update();
            });
    // A reset drops the rows the stored number referred to; without this, a bold row 3 of the old
    // day would leave row 3 of the new day bold with nothing selected.
    connect(m_entradas, &QAbstractItemModel::modelReset, this, [entradas] { entradas->linhaSelecionada = -1; });
    v->addWidget(grdCaixa, 1);

    auto *baixo = new QHBoxLayout;
    auto *resumo = new QGroupBox(u("Resumo do Caixa"), this);
    auto *g = new QGridLayout(resumo);
    lbCreditos = new QLabel(resumo);
    lbCreditos->setObjectName(QStringLiteral("lbCreditos"));
    lbDebitos = new QLabel(resumo);
    lbDebitos->setObjectName(QStringLiteral("lbDebitos"));
    lbSaldo = new QLabel(resumo);
    lbSaldo->setObjectName(QStringLiteral("lbSaldo"));
    // linha goes up only in the second addWidget, so caption and value share a row: credits 0,
    // debits 1, balance 2.
    int linha = 0;
    for (auto [rotulo, campo] : {std::pair{"Créditos:", lbCreditos}, std::pair{"Débitos:", lbDebitos},
                                 std::pair{"Saldo total:", lbSaldo}}) {
        g->addWidget(new QLabel(u(rotulo), resumo), linha, 0);
        campo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        campo->setMinimumWidth(120);
        g->addWidget(campo, linha++, 1);
    }
    QFont negrito = lbSaldo->font();
    negrito.setBold(true);
    lbSaldo->setFont(negrito);
    baixo->addWidget(resumo);

    auto *detalhes = new QGroupBox(u("Detalhes do caixa"), this);
    auto *dv = new QVBoxLayout(detalhes);
    m_tipos = new ModeloColunas({{u("TIPO"), u("TIPO"), 140, {}}, {u("SUM"), u("VALOR"), 110, MascaraTotal}}, this);
    grdTipos = criarGradeColunas(detalhes, m_tipos);
    grdTipos->setObjectName(QStringLiteral("grdTipos"));
    grdTipos->setMaximumHeight(130);
    dv->addWidget(grdTipos);
    baixo->addWidget(detalhes, 1);

    auto *botoes = new QVBoxLayout;
    btDetalhes = botaoNomeado(this, u("&Detalhes da venda"), "btDetalhes");
    btImprimir = botaoNomeado(this, u("&Imprimir"), "btImprimir");
    btFechar = botaoNomeado(this, u("&Fechar"), "btFechar");
    for (QPushButton *b : {btDetalhes, btImprimir, btFechar})
        botoes->addWidget(b);
    botoes->addStretch(1);
    baixo->addLayout(botoes);
    v->addLayout(baixo);

    connect(btAplicar, &QPushButton::clicked, this, &TfrmCaixaGeral::btAplicarClick);
    connect(btDetalhes, &QPushButton::clicked, this, &TfrmCaixaGeral::btDetalhesClick);
    connect(btImprimir, &QPushButton::clicked, this, &TfrmCaixaGeral::btImprimirClick);
    connect(btFechar, &QPushButton::clicked, this, &QDialog::close);
    // The close button and Esc both end in finished, which closes the two lists. m_mostrada stays
    // true, so showing the same object again reloads nothing until Aplicar is clicked.
    connect(this, &QDialog::finished, this, [this] {
        m_entradas->fechar();
        m_tipos->fechar();
    });
    // btDetalhesClick calls this without testing it, and an empty std::function throws when
    // called, so a replacement must hold a real function.
    abrirDetalhe = [this](const QString &venda) { abrirDetalhesVenda(m_conexao, venda, this); };
    resize(900, 600);
}

void TfrmCaixaGeral::aplicar(const QString &caixa, const QDate &dia)
{
    // The stored box and day and the labels change only once all three reads have succeeded, so
    // after a failure btImprimirClick still prints the last box and day that loaded.
    try {
        m_entradas->abrir(m_conexao, sqlEntradasDoDia(caixa, OrdemEntradas::PorId), parametrosEntradasDoDia(caixa, dia));
        m_saldo = saldoDoDia(m_conexao, caixa, dia);
        m_tipos->abrir(m_conexao, SqlTiposDoDia, {{QStringLiteral("CX"), caixa}, {QStringLiteral("DATA"), dia}});
        m_tipos->buscarTudo();
    } catch (const std::exception &e) {
        avisarErro(u("Erro ao consultar o caixa"), e);
        return;
    }
    m_caixa = caixa;
    m_dia = dia;
    lbCreditos->setText(rel::formatarNumero(m_saldo.CD, MascaraTotal));
    lbDebitos->setText(rel::formatarNumero(m_saldo.DB, MascaraTotal));
    lbSaldo->setText(rel::formatarNumero(m_saldo.SALDO, MascaraTotal));
}

void TfrmCaixaGeral::FormShow()
{
    dtData->setDate(Ambiente::hoje());
    try {
        // addItems appends, so a second call would list the boxes twice; showEvent's flag prevents
        // that. Without dmDados an empty box name is passed.
        cbCaixa->addItems(caixasDoCaixaDiario(m_conexao, dmDados ? dmDados->caixa() : QString()));
    } catch (const std::exception &e) {
        avisarErro(u("Erro ao consultar o caixa"), e);
        return;
    }
    // On a combo box that is not editable this selects the matching entry and changes nothing when
    // there is none; aplicar then runs with whichever box is current.
    cbCaixa->setCurrentText(QStringLiteral("CAIXA001"));
    aplicar(cbCaixa->currentText(), dtData->date());
}

void TfrmCaixaGeral::btAplicarClick() { aplicar(cbCaixa->currentText(), dtData->date()); }

void TfrmCaixaGeral::btDetalhesClick()
{
    const QModelIndex i = grdCaixa->currentIndex();
    if (!m_entradas->aberto() || !i.isValid())
        return;
    if (m_entradas->valor(i.row(), QStringLiteral("VENDA")).toString() != QLatin1String("S")) {
        MostrarMensagem(u("Não é uma venda"));
        return;
    }
    abrirDetalhe(m_entradas->valor(i.row(), QStringLiteral("CODVENDA")).toString());
}

void TfrmCaixaGeral::btImprimirClick()
{
    // Empty until a first aplicar succeeds, so nothing is printed before data has loaded.
    if (m_caixa.isEmpty())
        return;
    try {
        TfrmRelCaixaDiario relatorio(m_conexao, dmDados ? dmDados->caixa() : QString());
        relatorio.abrirCaixa(m_caixa, m_dia);
        relatorio.visualizar();
    } catch (const std::exception &e) {
        avisarErro(u("Erro ao imprimir o caixa"), e);
    }
}

void TfrmCaixaGeral::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // Qt sends a show event again when the dialog is hidden and shown; the flag, set before the
    // call, limits the loading to the first one.
    if (!m_mostrada) {
        m_mostrada = true;
        FormShow();
    }
}
