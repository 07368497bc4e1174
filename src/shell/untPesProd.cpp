/*
 * Finds products through PC_LISTA_PRODUTOS and returns the chosen row. An answer with a letter or
 * digit builds a new query from the kind boxes, the match mode and the stock limit; other answers
 * only move within the list already found. The query and its parameters are kept in m_sql and
 * m_parametros, so that a change of the "em falta" box can reopen the same search with another
 * limit. The window is created once and reused: the boxes keep their state between showings, while
 * the match mode is read again from the options.
 */
#include "shell/untPesProd.h"

#include "shell/untAguarde.h"
#include "shell/untDados.h"
#include "shell/untRotinas.h"
#include "shell/regras/untStringCollection.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

TfrmPesProd *frmPesProd = nullptr;
PontoModal<EscolhaPesquisa(std::optional<bool>)> pontoPesquisarProduto{"PesquisarProduto", pesquisarProdutoJanela};

namespace {
// The description's width in PC_LISTA_PRODUTOS, with room for the two "%".
constexpr int TamanhoResposta = 248;
}

QString sqlListaProdutos(int pesos)
{
    // Each unticked kind adds one exclusion, and the stock condition is present in all cases. With
    // pesos 5 (1 + 4) only consumption items are excluded: ITEMCONSUMO <> 'S' AND ESTOQUE >= :EST.
    QStringList condicoes;
    if (!(pesos & PesoMateriaPrima))
        condicoes << QStringLiteral("MATPRIMA <> 'S'");
    if (!(pesos & PesoConsumo))
        condicoes << QStringLiteral("ITEMCONSUMO <> 'S'");
    if (!(pesos & PesoImobilizado))
        condicoes << QStringLiteral("IMOBILIZADO <> 'S'");
    condicoes << QStringLiteral("ESTOQUE >= :EST");
    // The procedure gives its rows in description order; sorting them again here would read every
    // match before the first row shows.
    return QStringLiteral("SELECT * FROM PC_LISTA_PRODUTOS(:DSC) WHERE %1")
        .arg(condicoes.join(QStringLiteral(" AND ")));
}

Decimal estoqueMinimo(bool emFalta)
{
    return emFalta ? Decimal::deInteiro(-10000) : Decimal::deEscalado(1, 2);
}

TfrmPesProd::TfrmPesProd(fb::Conexao &conexao, QWidget *parent)
    : TfrmPesquisa(QStringLiteral("Tarqo - Pesquisa de produtos"), CorPrata, true, parent),
      tipoPesquisa(this, false), m_conexao(conexao)
{
    setObjectName(QStringLiteral("frmPesProd"));
    resize(900, 560);
    qrPadrao = new ModeloConsulta(this);
    definirModelo(qrPadrao);
    mostrarColunas({{QStringLiteral("COD"), QStringLiteral("CODIGO"), 75},
                    {QStringLiteral("BARRAS"), QStringLiteral("BARRAS"), 110},
                    {QStringLiteral("DESCRICAO"), QStringLiteral("DESCRIÇÃO"), 300},
                    {QStringLiteral("LOCAL"), QStringLiteral("LOCAL"), 55},
                    {QStringLiteral("REFERENCIA"), QStringLiteral("REF."), 90},
                    {QStringLiteral("ESTOQUE"), QStringLiteral("ESTOQUE"), 80, 2, true},
                    {QStringLiteral("UND"), QStringLiteral("UND"), 40},
                    {QStringLiteral("PRECO"), QStringLiteral("PREÇO"), 80, 2, false}});
    usarBuscaAoAbrir(true);

    auto *painel = new QHBoxLayout;
    auto *gbInfo = new QGroupBox(QStringLiteral("Informações adcionais"), this);
    auto *li = new QGridLayout(gbInfo);
    lbMarca = new QLabel(gbInfo);
    lbAplicacao = new QLabel(gbInfo);
    lbEstoque = new QLabel(gbInfo);
    li->addWidget(new QLabel(QStringLiteral("Marca:"), gbInfo), 0, 0);
    li->addWidget(lbMarca, 0, 1);
    li->addWidget(new QLabel(QStringLiteral("Aplicação:"), gbInfo), 1, 0);
    li->addWidget(lbAplicacao, 1, 1);
    li->addWidget(new QLabel(QStringLiteral("Estoque:"), gbInfo), 2, 0);
    li->addWidget(lbEstoque, 2, 1);
    li->setColumnStretch(1, 1);
    painel->addWidget(gbInfo, 1);

    painel->addWidget(tipoPesquisa.grupo);

    auto *lk = new QVBoxLayout;
    cbMateriaPrima = new QCheckBox(QStringLiteral("Listar matéria prima"), this);
    cbConsumo = new QCheckBox(QStringLiteral("Listar itens de consumo "), this);
    cbImobilizado = new QCheckBox(QStringLiteral("Listar itens do imobilizado"), this);
    cbEmFalta = new QCheckBox(QStringLiteral("Listar produtos em falta"), this);
    lk->addWidget(cbMateriaPrima);
    lk->addWidget(cbConsumo);
    lk->addWidget(cbImobilizado);
    lk->addWidget(cbEmFalta);
    painel->addLayout(lk);
    // Position 1 puts the panel between the grid, which the base constructor added first, and the
    // row of buttons.
    static_cast<QVBoxLayout *>(layout())->insertLayout(1, painel);

    // With the filter on these boxes, typing a letter starts a search while one of them has the
    // focus. The space bar does so too, instead of ticking the box.
    for (QWidget *w : std::initializer_list<QWidget *>{tipoPesquisa.rbComecaCom, tipoPesquisa.rbContem,
                                                        tipoPesquisa.rbTerminaCom, cbMateriaPrima, cbConsumo,
                                                        cbImobilizado, cbEmFalta})
        instalarFiltroTeclas(w);
    connect(cbEmFalta, &QCheckBox::clicked, this, [this] { protegido([this] { AplicarFiltroEstoque(); }); });
    // This must follow definirModelo, because setting a model gives the grid a new selection
    // model. The modelReset connection is needed as well: a reset clears the selection without
    // emitting currentRowChanged, and the labels would keep the previous product's data.
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &TfrmPesProd::mostrarInformacoes);
    connect(qrPadrao, &QAbstractItemModel::modelReset, this, &TfrmPesProd::mostrarInformacoes);
}

int TfrmPesProd::pesos() const
{
    // The weights are separate bits, so the sum identifies the ticked boxes: raw material and
    // fixed assets give 1 + 4 = 5.
    return (cbMateriaPrima->isChecked() ? PesoMateriaPrima : 0) + (cbConsumo->isChecked() ? PesoConsumo : 0)
           + (cbImobilizado->isChecked() ? PesoImobilizado : 0);
}

void TfrmPesProd::showEvent(QShowEvent *e)
{
    DBGrid1->setFocus();
    // The mode is set before the base class starts the timer, so the prompt's answer is searched
    // with the configured mode and not with the one left from the last showing.
    definirModo(modoPadrao(m_conexao));
    TfrmPesquisa::showEvent(e);
}

bool TfrmPesProd::abreBusca(QChar c) const
{
    return c == u' ' || c.isLetterOrNumber();
}

void TfrmPesProd::buscar(QChar c)
{
    const QString resposta = perguntarBusca(QStringLiteral("Pesquisa de produtos"),
                                            QStringLiteral("Entre com a descrição do produto desejado"), textoInicial(c));
    protegido([&] { pesquisar(resposta); });
}

void TfrmPesProd::pesquisar(const QString &respostaDigitada)
{
    // The cut comes before the wildcards are added, so the pattern has at most 248 + 2 = 250
    // characters and keeps its closing "%".
    const QString resposta = StringCollection.ConverterMaiusculas(respostaDigitada).left(TamanhoResposta);
    if (!temLetraOuDigito(resposta)) {
        posicionarNaLista(resposta);
        return;
    }
    m_sql = sqlListaProdutos(pesos());
    m_parametros = {{QStringLiteral("DSC"), padraoPesquisa(resposta, modo())},
                    {QStringLiteral("EST"), QVariant::fromValue(estoqueMinimo(cbEmFalta->isChecked()))}};
    // The notice lasts until the function ends, which covers opening the list and selecting its
    // first row, and it also goes away if abrir throws.
    AguardeAberto aguarde(QStringLiteral("Encontrando produtos. Aguarde..."));
    qrPadrao->abrir(m_conexao, m_sql, m_parametros);
    irParaLinha(0);
}

void TfrmPesProd::AplicarFiltroEstoque()
{
    // The state has to be read before fechar. The query text is reused as it is, so kind boxes
    // changed since the last search take effect only at the next one. With no open list only the
    // limit is stored, and pesquisar replaces it anyway.
    const bool estavaAberta = qrPadrao->aberto();
    qrPadrao->fechar();
    m_parametros.insert(QStringLiteral("EST"), QVariant::fromValue(estoqueMinimo(cbEmFalta->isChecked())));
    if (estavaAberta && !m_sql.isEmpty()) {
        qrPadrao->abrir(m_conexao, m_sql, m_parametros);
        irParaLinha(0);
    }
}

void TfrmPesProd::posicionarNaLista(const QString &resposta)
{
    // Only the list already found is searched: barcode, else reference, else the code.
    if (!qrPadrao->aberto())
        return;
    // Rows are fetched on demand, so the rest is loaded before the loops rely on rowCount. If that
    // fails, the current row stays where it was.
    try {
        qrPadrao->buscarTudo();
    } catch (const fb::Erro &) {
        return;
    }
    const int n = qrPadrao->rowCount();
    // The whole list is tried by barcode before any reference is looked at, so a barcode match on
    // row 9 wins over a reference match on row 0. Both match by prefix, whereas the code below
    // must be equal.
    for (const QString &coluna : {QStringLiteral("BARRAS"), QStringLiteral("REFERENCIA")})
        for (int i = 0; i < n; ++i)
            if (qrPadrao->valor(i, coluna).toString().startsWith(resposta)) {
                irParaLinha(i);
                return;
            }
    const QString codigo = codigoOitoDigitos(resposta);
    for (int i = 0; i < n; ++i)
        if (qrPadrao->valor(i, QStringLiteral("COD")).toString() == codigo) {
            irParaLinha(i);
            return;
        }
}

void TfrmPesProd::mostrarInformacoes()
{
    const int linha = linhaCorrente();
    lbMarca->setText(qrPadrao->valor(linha, QStringLiteral("MARCA")).toString());
    lbAplicacao->setText(qrPadrao->valor(linha, QStringLiteral("APLICACAO")).toString());
    const QVariant estoque = qrPadrao->valor(linha, QStringLiteral("ESTOQUE"));
    lbEstoque->setText(formatarNumero(estoque, 2, true));
}

bool TfrmPesProd::teclaFuncao(int tecla)
{
    return tipoPesquisa.teclaFuncao(tecla);
}

void TfrmPesProd::done(int resultado)
{
    m_timerBusca->stop();
    // An accepted list has to stay open, because pesquisarProdutoJanela reads the chosen row after
    // exec returns. On any other result the list is closed, and the next showing starts without
    // rows.
    if (resultado != 1)
        qrPadrao->fechar();
    TfrmPesquisa::done(resultado);
}

EscolhaPesquisa pesquisarProdutoJanela(std::optional<bool> emFalta)
{
    if (!frmPesProd)
        frmPesProd = new TfrmPesProd(dmDados->BDCorvantel);
    // setChecked does not emit clicked, the signal connected in the constructor, so the new limit
    // has to be applied by hand. When the box already agrees, the open list is left alone.
    if (emFalta && frmPesProd->cbEmFalta->isChecked() != *emFalta) {
        frmPesProd->cbEmFalta->setChecked(*emFalta);
        frmPesProd->AplicarFiltroEstoque();
    }
    if (frmPesProd->exec() != 1)
        return std::nullopt;
    return frmPesProd->linhaAtual();
}

EscolhaPesquisa PesquisarProduto(std::optional<bool> emFalta)
{
    return pontoPesquisarProduto(emFalta);
}
