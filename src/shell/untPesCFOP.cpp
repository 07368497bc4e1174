/*
 * Lists the CFOP rows of one kind in a modal window and returns the chosen one. PesquisarCFOP goes
 * through pontoPesquisarCFOP, which starts out bound to pesquisarCFOPJanela; that function creates
 * the window on first use, keeps it in frmPesCFOP and reuses it. TIPO has to be set before exec,
 * since showEvent reads it as the query parameter.
 */
#include "shell/untPesCFOP.h"

#include "shell/untDados.h"

#include <QTableView>

TfrmPesCFOP *frmPesCFOP = nullptr;
PontoModal<EscolhaPesquisa(QString, QString)> pontoPesquisarCFOP{"PesquisarCFOP", pesquisarCFOPJanela};

TfrmPesCFOP::TfrmPesCFOP(fb::Conexao &conexao, QWidget *parent)
    : TfrmPesquisa(QStringLiteral("Corvantel - Pesquisa de CFOP"), CorPrata, true, parent), m_conexao(conexao)
{
    setObjectName(QStringLiteral("frmPesCFOP"));
    resize(820, 500);
    qrPadrao = new ModeloConsulta(this);
    definirModelo(qrPadrao);
    mostrarColunas({{QStringLiteral("CFOP"), QStringLiteral("CFOP"), 55}, {QStringLiteral("DESCRICAO"), QStringLiteral("DESCRICAO"), 2000}});
}

bool TfrmPesCFOP::abreBusca(QChar) const
{
    return false; // no typed search
}

void TfrmPesCFOP::showEvent(QShowEvent *e)
{
    protegido([&] {
        qrPadrao->abrir(m_conexao, QStringLiteral("select * from cfop  WHERE estorno = :TIPO order by CFOP"),
                        {{QStringLiteral("TIPO"), TIPO}});
        irParaLinha(0);
    });
    DBGrid1->setFocus();
    TfrmPesquisa::showEvent(e);
}

EscolhaPesquisa pesquisarCFOPJanela(QString tipo, QString complementoCaption)
{
    if (!frmPesCFOP)
        frmPesCFOP = new TfrmPesCFOP(dmDados->BDCorvantel);
    frmPesCFOP->TIPO = tipo;
    // The window outlives the call, so its caption is saved and put back afterwards; otherwise the
    // suffix of every call would be added to the previous ones.
    const QString caption = frmPesCFOP->windowTitle();
    frmPesCFOP->setWindowTitle(caption + complementoCaption);
    const int resultado = frmPesCFOP->exec();
    frmPesCFOP->setWindowTitle(caption);
    if (resultado != 1)
        return std::nullopt;
    return frmPesCFOP->linhaAtual();
}

EscolhaPesquisa PesquisarCFOP(const QString &tipo, const QString &complementoCaption)
{
    return pontoPesquisarCFOP(tipo, complementoCaption);
}
