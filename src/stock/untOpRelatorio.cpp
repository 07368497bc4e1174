/*
 * Prints a product sheet for counting stock, with its order and stock filter picked from two radio
 * groups. Clicking print builds a TfrmRelEstoque on the window's own connection, replaces its
 * default query with one made from ordem() and tipo(), then opens and previews it. The query is
 * assigned between construction and abrir(), because the constructor fills in a default of its
 * own.
 */
#include "stock/untOpRelatorio.h"

#include "shell/untAppException.h"
#include "shell/untDados.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TfrmRelEstoque::TfrmRelEstoque(fb::Conexao &conexao, QString caixa) : TfrmRelatorioBase(conexao, std::move(caixa))
{
    titulo = QStringLiteral("RELATÓRIO DE PRODUTOS - CONFERENCIA DE ESTOQUE");
    legendaPagina = QStringLiteral("PAG.: ");
    legendaTotalPaginas = QStringLiteral("DE     ");
    // All products by code is the starting query, so the report has one even when the caller sets
    // none.
    qrPadrao = sqlContagemEstoque(OrdemContagem::Codigo, TipoContagem::Todos);
    // Used by the two columns that name no field: their cells print empty, leaving room to write
    // by hand.
    const auto vazio = [](const rel::Contexto &) { return QString(); };
    colunas = {{QStringLiteral("COD"), QStringLiteral("COD"), 18},
               {QStringLiteral("DESCRIÇÃO"), QStringLiteral("DESCRICAO"), 70},
               {QStringLiteral("PREÇO"), QStringLiteral("PRECO"), 20, QStringLiteral("#,##0.00"), rel::Alinhamento::Direita},
               {QStringLiteral("CONTAGEM"), {}, 26, {}, rel::Alinhamento::Centro, vazio},
               {QStringLiteral("PREÇO"), {}, 22, {}, rel::Alinhamento::Centro, vazio},
               {QStringLiteral("COD. BARRAS"), QStringLiteral("BARRAS"), 30}};
}

void TfrmRelEstoque::montarBandas(rel::Relatorio &relatorio)
{
    // Separate from the titulo member set in the constructor; it is in place before the base
    // builds its bands.
    relatorio.titulo = QStringLiteral("Relatório de Produtos - Contagem de Estoque");
    TfrmRelatorioBase::montarBandas(relatorio);
}

TfrmOpRelatorio::TfrmOpRelatorio(fb::Conexao &conexao, QWidget *parent) : QDialog(parent), m_conexao(conexao)
{
    setObjectName(QStringLiteral("frmOpRelatorio"));
    setWindowTitle(QStringLiteral("Opções para impressão de relatório"));
    auto *v = new QVBoxLayout(this);
    // Returns the radios in the order of the texts given, which is what the indexes below rely on.
    // The first one starts checked, so a group always has a choice; opcoes must not be empty, as
    // front() needs an element.
    const auto grupo = [this, v](const QString &titulo, const QStringList &opcoes) {
        auto *caixa = new QGroupBox(titulo, this);
        auto *l = new QVBoxLayout(caixa);
        auto *botoes = new QButtonGroup(caixa);
        QList<QRadioButton *> r;
        for (const QString &o : opcoes) {
            r << new QRadioButton(o, caixa);
            botoes->addButton(r.back());
            l->addWidget(r.back());
        }
        r.front()->setChecked(true);
        v->addWidget(caixa);
        return r;
    };
    const auto ordens = grupo(QStringLiteral("Ordem da Listagem"),
                              {QStringLiteral("Código"), QStringLiteral("Descriçao"), QStringLiteral("Preço")});
    rbCodigo = ordens[0];
    rbDescricao = ordens[1];
    rbPreco = ordens[2];
    const auto tipos = grupo(QStringLiteral("Tipo de listagem"),
                             {QStringLiteral("Todos"), QStringLiteral("Estoque Zero"), QStringLiteral("Estoque Positivo")});
    rbTodos = tipos[0];
    rbZero = tipos[1];
    rbPositivo = tipos[2];

    auto *h = new QHBoxLayout;
    btImprimir = new QPushButton(QStringLiteral("&Imprimir"), this);
    btFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    h->addStretch();
    h->addWidget(btImprimir);
    h->addWidget(btFechar);
    v->addLayout(h);
    connect(btImprimir, &QPushButton::clicked, this, &TfrmOpRelatorio::btImprimirClick);
    connect(btFechar, &QPushButton::clicked, this, &QDialog::close);
}

OrdemContagem TfrmOpRelatorio::ordem() const
{
    // Code is the fallback: it results when neither of the other two is checked.
    return rbDescricao->isChecked() ? OrdemContagem::Descricao
           : rbPreco->isChecked()   ? OrdemContagem::Preco
                                    : OrdemContagem::Codigo;
}

TipoContagem TfrmOpRelatorio::tipo() const
{
    return rbZero->isChecked()       ? TipoContagem::EstoqueZero
           : rbPositivo->isChecked() ? TipoContagem::EstoquePositivo
                                     : TipoContagem::Todos;
}

void TfrmOpRelatorio::btImprimirClick()
{
    try {
        // The report lives only for this click, so another choice can be printed from the same
        // window. Without dmDados the caixa is empty.
        TfrmRelEstoque relatorio(m_conexao, dmDados ? dmDados->caixa() : QString());
        relatorio.qrPadrao = sqlContagemEstoque(ordem(), tipo());
        relatorio.abrir();
        relatorio.visualizar();
    } catch (const std::exception &e) {
        avisarErro(QStringLiteral("Não foi possível abrir o relatório"), e);
    }
}
