#include "shell/untPesProd.h"

#include "shell/untAppException.h"
#include "shell/untDados.h"
#include "shell/untRotinas.h"
#include "shell/untStringCollection.h"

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

ModoPesquisa modoPadrao(fb::Conexao &conexao)
{
    try {
        fb::Transacao t(conexao, fb::OpcoesTransacao::leitura());
        fb::Comando c(t, QStringLiteral("SELECT FIRST 1 PESQUISA_PADRAO FROM TBOPCOESGERAIS ORDER BY ID"));
        int valor = 1;
        if (c.executarUmaLinha() && !c.campo(0).nulo())
            valor = static_cast<int>(c.campo(0).inteiro());
        t.commit();
        if (valor == 2)
            return ModoPesquisa::Contem;
        if (valor == 3)
            return ModoPesquisa::TerminaCom;
    } catch (const fb::Erro &) {
        // An unreadable option starts with "Começa com".
    }
    return ModoPesquisa::ComecaCom;
}

QString padraoPesquisa(const QString &resposta, ModoPesquisa modo)
{
    switch (modo) {
    case ModoPesquisa::ComecaCom: return resposta + u'%';
    case ModoPesquisa::Contem: return u'%' + resposta + u'%';
    case ModoPesquisa::TerminaCom: return u'%' + resposta;
    }
    return resposta;
}

bool temLetraOuDigito(const QString &resposta)
{
    for (const QChar c : resposta)
        if ((c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9'))
            return true;
    return false;
}

QString sqlListaProdutos(int pesos)
{
    QStringList condicoes;
    if (!(pesos & PesoMateriaPrima))
        condicoes << QStringLiteral("MATPRIMA <> 'S'");
    if (!(pesos & PesoConsumo))
        condicoes << QStringLiteral("ITEMCONSUMO <> 'S'");
    if (!(pesos & PesoImobilizado))
        condicoes << QStringLiteral("IMOBILIZADO <> 'S'");
    condicoes << QStringLiteral("ESTOQUE >= :EST");
    return QStringLiteral("SELECT * FROM PC_LISTA_PRODUTOS(:DSC) WHERE %1 ORDER BY DESCRICAO")
        .arg(condicoes.join(QStringLiteral(" AND ")));
}

Decimal estoqueMinimo(bool emFalta)
{
    return emFalta ? Decimal::deInteiro(-10000) : Decimal::deEscalado(1, 2);
}

TfrmPesProd::TfrmPesProd(fb::Conexao &conexao, QWidget *parent)
    : TfrmPesquisa(QStringLiteral("Tarqo - Pesquisa de produtos"), CorPrata, true, parent), m_conexao(conexao)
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

    auto *gbTipo = new QGroupBox(QStringLiteral("Tipo da Pesquisa"), this);
    auto *lt = new QVBoxLayout(gbTipo);
    rbComecaCom = new QRadioButton(QStringLiteral("F5 - Começa com"), gbTipo);
    rbContem = new QRadioButton(QStringLiteral("F6 - Contém"), gbTipo);
    rbTerminaCom = new QRadioButton(QStringLiteral("F7 - Termina Com"), gbTipo);
    rbComecaCom->setChecked(true);
    lt->addWidget(rbComecaCom);
    lt->addWidget(rbContem);
    lt->addWidget(rbTerminaCom);
    painel->addWidget(gbTipo);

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
    static_cast<QVBoxLayout *>(layout())->insertLayout(1, painel);

    for (QWidget *w : std::initializer_list<QWidget *>{rbComecaCom, rbContem, rbTerminaCom, cbMateriaPrima, cbConsumo,
                                                        cbImobilizado, cbEmFalta})
        instalarFiltroTeclas(w);
    connect(cbEmFalta, &QCheckBox::clicked, this, [this] {
        try {
            AplicarFiltroEstoque();
        } catch (const std::exception &ex) {
            if (TAppException *tratador = TAplicacao::tratador())
                tratador->TratarExcecao(ex);
        }
    });
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &TfrmPesProd::mostrarInformacoes);
    connect(qrPadrao, &QAbstractItemModel::modelReset, this, &TfrmPesProd::mostrarInformacoes);
}

ModoPesquisa TfrmPesProd::modo() const
{
    if (rbContem->isChecked())
        return ModoPesquisa::Contem;
    if (rbTerminaCom->isChecked())
        return ModoPesquisa::TerminaCom;
    return ModoPesquisa::ComecaCom;
}

void TfrmPesProd::definirModo(ModoPesquisa m)
{
    (m == ModoPesquisa::Contem ? rbContem : m == ModoPesquisa::TerminaCom ? rbTerminaCom : rbComecaCom)->setChecked(true);
}

int TfrmPesProd::pesos() const
{
    return (cbMateriaPrima->isChecked() ? PesoMateriaPrima : 0) + (cbConsumo->isChecked() ? PesoConsumo : 0)
           + (cbImobilizado->isChecked() ? PesoImobilizado : 0);
}

void TfrmPesProd::showEvent(QShowEvent *e)
{
    DBGrid1->setFocus();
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
    try {
        pesquisar(resposta);
    } catch (const std::exception &ex) {
        if (TAppException *tratador = TAplicacao::tratador())
            tratador->TratarExcecao(ex);
        else
            throw;
    }
}

void TfrmPesProd::pesquisar(const QString &respostaDigitada)
{
    const QString resposta = StringCollection.ConverterMaiusculas(respostaDigitada).left(TamanhoResposta);
    if (!temLetraOuDigito(resposta)) {
        posicionarNaLista(resposta);
        return;
    }
    m_sql = sqlListaProdutos(pesos());
    m_parametros = {{QStringLiteral("DSC"), padraoPesquisa(resposta, modo())},
                    {QStringLiteral("EST"), QVariant::fromValue(estoqueMinimo(cbEmFalta->isChecked()))}};
    qrPadrao->abrir(m_conexao, m_sql, m_parametros);
    irParaLinha(0);
}

void TfrmPesProd::AplicarFiltroEstoque()
{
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
    try {
        qrPadrao->buscarTudo();
    } catch (const fb::Erro &) {
        return;
    }
    const int n = qrPadrao->rowCount();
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
    if (tecla == Qt::Key_F5)
        definirModo(ModoPesquisa::ComecaCom);
    else if (tecla == Qt::Key_F6)
        definirModo(ModoPesquisa::Contem);
    else if (tecla == Qt::Key_F7)
        definirModo(ModoPesquisa::TerminaCom);
    else
        return false;
    return true;
}

void TfrmPesProd::done(int resultado)
{
    m_timerBusca->stop();
    if (resultado != 1)
        qrPadrao->fechar();
    TfrmPesquisa::done(resultado);
}

EscolhaPesquisa pesquisarProdutoJanela(std::optional<bool> emFalta)
{
    if (!frmPesProd)
        frmPesProd = new TfrmPesProd(dmDados->BDCorvantel);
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
