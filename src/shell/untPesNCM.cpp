/*
 * Searches the ncm table by description or code and returns the chosen row. Showing the window
 * resets the match mode and lets the base class's timer open the prompt; buscar passes the answer
 * to pesquisar, which runs a new query. The rows stay loaded after closing, so pesquisarNCMJanela
 * can still read the chosen one once exec returns.
 */
#include "shell/untPesNCM.h"

#include "shell/untDados.h"
#include "shell/regras/untStringCollection.h"

#include <QGroupBox>
#include <QRadioButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

TfrmPesNCM *frmPesNCM = nullptr;
PontoModal<EscolhaPesquisa()> pontoPesquisarNCM{"PesquisarNCM", pesquisarNCMJanela};

QString codigoNCM(const QString &resposta)
{
    QString digitos;
    // Digits are taken from anywhere in the answer, so "TUBO 20" gives "20" and also lists the
    // codes starting with 20.
    for (const QChar c : resposta)
        if (c >= u'0' && c <= u'9')
            digitos += c;
    // STARTING WITH an empty text would match every code, so an answer without digits gets this
    // prefix instead.
    if (digitos.isEmpty())
        return QStringLiteral("00000000");
    if (digitos.size() > 8)
        return digitos.left(7);
    return digitos;
}

TfrmPesNCM::TfrmPesNCM(fb::Conexao &conexao, QWidget *parent)
    : TfrmPesquisa(QStringLiteral("Corvantel - Pesquisa de NCM"), CorPrata, true, parent), tipoPesquisa(this, true),
      m_conexao(conexao)
{
    setObjectName(QStringLiteral("frmPesNCM"));
    resize(860, 520);
    qrPadrao = new ModeloConsulta(this);
    definirModelo(qrPadrao);
    mostrarColunas({{QStringLiteral("NCMCOD"), QStringLiteral("NCM"), 80},
                    {QStringLiteral("DESCRICAO"), QStringLiteral("DESCRIÇÃO "), 2000}});
    usarBuscaAoAbrir(true);

    static_cast<QVBoxLayout *>(layout())->insertWidget(1, tipoPesquisa.grupo);
    for (QWidget *w : std::initializer_list<QWidget *>{tipoPesquisa.rbComecaCom, tipoPesquisa.rbContem,
                                                        tipoPesquisa.rbTerminaCom})
        instalarFiltroTeclas(w);
}

void TfrmPesNCM::showEvent(QShowEvent *e)
{
    DBGrid1->setFocus();
    definirModo(modoPadrao(m_conexao));
    TfrmPesquisa::showEvent(e);
}

bool TfrmPesNCM::abreBusca(QChar c) const
{
    return c == u' ' || c == u'%' || c.isLetterOrNumber();
}

void TfrmPesNCM::buscar(QChar c)
{
    const QString resposta = perguntarBusca(QStringLiteral("Pesquisa de NCM"),
                                            QStringLiteral("Digite a descrição do produto ou o NCM desejado."),
                                            textoInicial(c));
    protegido([&] { pesquisar(resposta); });
}

void TfrmPesNCM::pesquisar(const QString &respostaDigitada)
{
    const QString resposta = StringCollection.ConverterMaiusculas(respostaDigitada);
    // The test knows only capital letters, hence the conversion before it. A refused answer leaves
    // the previous result on screen.
    if (!temLetraOuDigito(resposta))
        return;
    qrPadrao->abrir(m_conexao,
                    QStringLiteral("select * from ncm where ((upper(descricao) like upper(:nome)) or "
                                   "(NCMCOD STARTING WITH :CODE)) order by descricao"),
                    {{QStringLiteral("nome"), padraoPesquisa(resposta, modo()).left(500)},
                     {QStringLiteral("CODE"), codigoNCM(resposta)}});
    irParaLinha(0);
}

bool TfrmPesNCM::teclaFuncao(int tecla)
{
    return tipoPesquisa.teclaFuncao(tecla);
}

void TfrmPesNCM::done(int resultado)
{
    // Stopping the timer keeps the prompt from opening over a window closed within its short
    // delay.
    m_timerBusca->stop();
    TfrmPesquisa::done(resultado);
}

EscolhaPesquisa pesquisarNCMJanela()
{
    if (!frmPesNCM)
        frmPesNCM = new TfrmPesNCM(dmDados->BDCorvantel);
    if (frmPesNCM->exec() != 1)
        return std::nullopt;
    return frmPesNCM->linhaAtual();
}

EscolhaPesquisa PesquisarNCM()
{
    return pontoPesquisarNCM();
}
