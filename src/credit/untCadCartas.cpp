/*
 * Registers the collection letters, each a name and a free text, on top of the general
 * registration form. The table description names the columns, and the constructor binds the
 * controls to the same names, so a new column has to be added in both places. Saving and deleting
 * are left to the base class; only the check of the name is added here.
 */
#include "credit/untCadCartas.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

TabelaCadastro tabelaCartas()
{
    TabelaCadastro t;
    t.tabela = QStringLiteral("TBCARTAS");
    t.chave = QStringLiteral("COD");
    t.contador = QStringLiteral("CARTAS");
    t.colunas = {QStringLiteral("NOME"), QStringLiteral("TEXTO")};
    t.ordem = QStringLiteral("NOME, COD");
    return t;
}

TfrmCadCartas::TfrmCadCartas(fb::Conexao &conexao, QWidget *parent)
    : TfrmCadastroBase(QStringLiteral("Corvantel - Cadastro de Cartas de Cobrança"), tabelaCartas(), conexao, parent)
{
    setObjectName(QStringLiteral("frmCadCartas"));
    definirTitulo(QStringLiteral("Cadastro de Cartas de Cobrança"));
    auto *v = new QVBoxLayout(pnCampos);
    v->setContentsMargins(6, 4, 6, 4);
    auto *g = new QGridLayout;
    edCod = ligarChave();
    edCod->setMaximumWidth(110);
    edNome = ligarTexto(QStringLiteral("NOME"), 15, Caixa::Livre);
    edTexto = ligarMemo(QStringLiteral("TEXTO"), 0);
    edTexto->setMinimumHeight(220);
    rotular(g, 0, 0, QStringLiteral("Cod"), edCod);
    rotular(g, 0, 1, QStringLiteral("Descrição"), edNome);
    g->addWidget(edTexto, 2, 0, 1, 3);
    g->setColumnStretch(2, 1);
    // The stretch hands the spare height to this grid, so the letter's text grows with the window.
    v->addLayout(g, 1);
    definirPrimeiroCampo(edNome);
    resize(640, 460);
}

std::optional<FalhaCadastro> TfrmCadCartas::validar(const QVariantHash &linha) const
{
    // Only the name is required; a letter with an empty text passes. The column name returned
    // tells which field failed.
    if (vazio(linha.value(QStringLiteral("NOME"))))
        return FalhaCadastro{QStringLiteral("NOME"), QStringLiteral("Informe o nome do Solicitante"), {}};
    return std::nullopt;
}
