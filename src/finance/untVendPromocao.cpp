/*
 * Lists the items sold on promotion in a date range and their total. aplicar checks the typed
 * dates, has lerVendasPromocao read everything, and only then fills the grid and the total label,
 * so a failed read leaves the previous contents on screen. The reading takes the total and the
 * rows with two statements that share one filter, then adds a description to each row from a
 * product lookup that remembers what it has found.
 */
#include "finance/untVendPromocao.h"
#include "platform/TextoUtf8.h"

#include "finance/ControlesFinanceiro.h"
#include "finance/regras/ModeloLinhas.h"
#include "finance/regras/Vendas.h"
#include "platform/relatorio/Formato.h"
#include "platform/relatorio/Relatorio.h"
#include "shell/Controles.h"
#include "shell/GradeSombreada.h"
#include "shell/JanelaSemBorda.h"
#include "shell/untAppException.h"
#include "shell/untRelatorioBase.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <map>

// A cancelled sale, a DAV or an item given back is in neither the lines nor the total.
const QString SqlLinhasPromocao = QStringLiteral("select * from TBVENDASDET where PROMOCAO = 'S' and data between :Di "
                                                 "and :DF and ") +
                                  sqlItemVendido(QStringLiteral("TBVENDASDET")) + QStringLiteral(" order by produto");
// The filter must stay the same as in SqlLinhasPromocao, or the total stops matching the rows
// listed. sqlItemVendido runs during static initialisation, so it must not depend on static
// objects of other source files, whose order of initialisation C++ leaves open.
const QString SqlTotalPromocao = QStringLiteral("select sum(total) from TBVENDASDET where PROMOCAO = 'S' and data "
                                                "between :Di and :DF and ") +
                                 sqlItemVendido(QStringLiteral("TBVENDASDET"));

VendasPromocao lerVendasPromocao(fb::Conexao &conexao, const QDate &di, const QDate &df)
{
    VendasPromocao r;
    // One transaction serves the total, the rows and the description lookups.
    fb::Transacao t(conexao, fb::OpcoesTransacao::leitura());
    {
        fb::Comando q(t, SqlTotalPromocao);
        q.definir(QStringLiteral("DI"), di);
        q.definir(QStringLiteral("DF"), df);
        // A sum over no rows still returns one row holding null, so getting a row here does not
        // mean that something was sold.
        if (q.executarUmaLinha())
            r.total = q.campo(0).decimalOpt();
        q.fecharCursor();
    }
    // The rows with their product's description, looked up once per product.
    fb::Comando q(t, SqlLinhasPromocao);
    q.definir(QStringLiteral("DI"), di);
    q.definir(QStringLiteral("DF"), df);
    const rel::Tabela lidas = rel::Tabela::deComando(q);
    // DESCRICAO is added as the last column, so each row built below must push its description
    // last.
    QStringList colunas = lidas.colunas();
    colunas << QStringLiteral("DESCRICAO");
    auto linhas = std::make_shared<rel::Tabela>(colunas);
    // Created once and run again with a new COD for each product not yet looked up.
    fb::Comando p(t, QStringLiteral("select DESCRICAO from TBPRODUTOS where COD = :COD"));
    // Descriptions already looked up, by trimmed code: 200 rows of 12 different products cost 12
    // lookups. A product that is not found is remembered too, with an invalid QVariant, and is not
    // searched again.
    std::map<QString, QVariant> descricoes;
    const int iProduto = lidas.coluna(QStringLiteral("PRODUTO"));
    for (int l = 0; l < lidas.linhas(); ++l) {
        std::vector<QVariant> linha;
        for (int c = 0; c < lidas.colunas().size(); ++c)
            linha.push_back(lidas.valor(l, c));
        // Trimming lets the same code with and without padding share one entry, and the lookup
        // uses the trimmed form as well.
        const QString produto = lidas.valor(l, iProduto).toString().trimmed();
        auto it = descricoes.find(produto);
        if (it == descricoes.end()) {
            p.definir(QStringLiteral("COD"), produto);
            QVariant d;
            if (p.executarUmaLinha())
                d = p.campo(0).texto().left(40);
            // Closed on every pass, whether or not a row was found, because the same command runs
            // again for the next new product.
            p.fecharCursor();
            it = descricoes.emplace(produto, d).first;
        }
        linha.push_back(it->second);
        linhas->adicionar(linha);
    }
    // The lookups in the loop use this transaction, so it can end only after the last row.
    t.commit();
    r.linhas = linhas;
    return r;
}

// The grid and the total stay unfilled until aplicar succeeds.
TfrmVendPromocao::TfrmVendPromocao(fb::Conexao &conexao, QWidget *parent)
    : QDialog(parent ? parent : janelaPrincipal(), Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_conexao(conexao)
{
    setObjectName(QStringLiteral("frmVendPromocao"));
    setWindowTitle(u("Corvantel - Telatório de vendas por promoção"));
    auto *v = new QVBoxLayout(this);

    const CamposPeriodo periodo = criarCamposPeriodo(this, 60);
    DI = periodo.DI;
    DF = periodo.DF;
    btAplicar = botaoNomeado(this, u("&Aplicar"), "btAplicar");
    v->addLayout(linhaPeriodo(this, periodo, btAplicar));

    // The names refer to columns of the table lerVendasPromocao returns; DESCRICAO is there only
    // because that function appends it. Other columns of TBVENDASDET are read but not listed here.
    modelo = new ModeloLinhas({{u("PRODUTO"), u("PRODUTO"), {}},
                               {u("DESCRICAO"), u("DESCRIÇÃO"), {}},
                               {u("DATA"), u("DATA"), {}},
                               {u("PRECO"), u("PRECO"), u("R$ #,##0.00")},
                               {u("QUANTIDADE"), u("QUANTIDADE"), u("0.00")},
                               {u("TOTAL"), u("TOTAL"), u("R$ #,##0.00")}},
                              this);
    grdPromocao = new QTableView(this);
    grdPromocao->setObjectName(QStringLiteral("grdPromocao"));
    grdPromocao->setModel(modelo);
    prepararGradeLista(grdPromocao);
    sombrearLinhas(grdPromocao, QColor(233, 231, 191));
    grdPromocao->setColumnWidth(0, 110);
    grdPromocao->setColumnWidth(1, 300);
    v->addWidget(grdPromocao, 1);

    auto *rodape = new QHBoxLayout;
    lbTotal = new QLabel(this);
    lbTotal->setObjectName(QStringLiteral("lbTotal"));
    // The label's font is copied, made bold and set back, which keeps its family and size.
    QFont b = lbTotal->font();
    b.setBold(true);
    lbTotal->setFont(b);
    lbTotal->setMinimumWidth(120);
    btFechar = botaoNomeado(this, u("&Fechar"), "btFechar");
    rodape->addWidget(new QLabel(u("Total:"), this));
    rodape->addWidget(lbTotal);
    rodape->addStretch(1);
    rodape->addWidget(btFechar);
    v->addLayout(rodape);
    connect(btAplicar, &QPushButton::clicked, this, &TfrmVendPromocao::aplicar);
    connect(btFechar, &QPushButton::clicked, this, &QDialog::close);
    resize(900, 560);
}

bool TfrmVendPromocao::aplicar()
{
    const auto periodo = ConverterPeriodoRelatorio(DI->text(), DF->text());
    if (!periodo)
        return false;
    // Declared outside the try so that the widgets are touched only once the whole read has
    // succeeded.
    VendasPromocao r;
    try {
        r = lerVendasPromocao(m_conexao, periodo->first, periodo->second);
    } catch (const std::exception &e) {
        avisarErro(u("Erro ao consultar as vendas em promoção"), e);
        return false;
    }
    modelo->definirLinhas(r.linhas);
    // A period without sales has no total; a default Decimal is formatted then, so the label
    // replaces the figure of the previous period.
    lbTotal->setText(rel::formatarNumero(r.total.value_or(Decimal()), u("R$ #,##0.00")));
    return true;
}
