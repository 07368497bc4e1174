/*
 * Registers the operation types on top of the general registration form. The table description
 * tells the base which table, key, counter and columns to work with, and the constructor binds
 * each column to a control. Checking, saving and deleting are handed to the rules in CCOperacoes,
 * so the form holds no rule of its own.
 */
#include "credit/untCadCCOperacoes.h"

#include "credit/regras/CCOperacoes.h"
#include "masterdata/LigacoesCadastro.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QVBoxLayout>

TabelaCadastro tabelaCCOperacoes()
{
    TabelaCadastro t;
    t.tabela = QStringLiteral("TBCCOPERACAO");
    t.chave = QStringLiteral("COD");
    t.contador = ContadorCCOperacoes;
    t.colunas = colunasOperacao();
    t.ordem = QStringLiteral("DESCRICAO, COD");
    return t;
}

TfrmCadCCOperacoes::TfrmCadCCOperacoes(fb::Conexao &conexao, QWidget *parent)
    : TfrmCadastroBase(QStringLiteral("Corvantel - Cadastro de Operações"), tabelaCCOperacoes(), conexao, parent)
{
    setObjectName(QStringLiteral("frmCadCCOperacoes"));
    auto *v = new QVBoxLayout(pnCampos);
    v->setContentsMargins(6, 4, 6, 4);
    QGridLayout *g = criarPainel(v, QStringLiteral("Operações para contas de clientes"));
    edCod = ligarChave();
    edCod->setMaximumWidth(110);
    edDescricao = ligarTexto(QStringLiteral("DESCRICAO"), 30);
    cbTipo = new QComboBox(pnCampos);
    cbTipo->setObjectName(QStringLiteral("cbTIPO"));
    // Pairs of shown text and stored value: the list offers the whole word, while the column
    // receives what tipoGravado makes of it.
    QList<QPair<QString, QString>> tipos;
    for (const QString &t : tiposOperacao())
        tipos.append({t, tipoGravado(t)});
    // A stored kind other than "D" is a credit, as the postings read it.
    ligar(std::make_unique<LigacaoComboValores>(QStringLiteral("TIPO"), cbTipo, tipos, [](const QString &gravado) {
        // The stored value goes to its shown text and back, so it always matches one of the pairs:
        // an unexpected "X" is shown as a credit and selects that entry.
        return tipoGravado(tipoMostrado(gravado));
    }));
    cbForma = new QComboBox(pnCampos);
    cbForma->setObjectName(QStringLiteral("cbFORMA"));
    QList<QPair<QString, QString>> formas;
    // Here the text shown is also the text stored, so both halves of the pair are equal.
    for (const QString &f : formasOperacao())
        formas.append({f, f});
    ligar(std::make_unique<LigacaoComboValores>(QStringLiteral("FORMA"), cbForma, formas));
    ckCaixa = ligarMarca(QStringLiteral("CAIXA"), QStringLiteral("Lançar no caixa"));
    rotular(g, 0, 0, QStringLiteral("Cod"), edCod);
    rotular(g, 1, 0, QStringLiteral("Descrição"), edDescricao, 3);
    rotular(g, 2, 0, QStringLiteral("Tipo de Movimento"), cbTipo);
    rotular(g, 2, 1, QStringLiteral("Espécie"), cbForma);
    g->addWidget(ckCaixa, 5, 2);
    g->setColumnStretch(2, 1);
    v->addStretch(1);
    definirPrimeiroCampo(edDescricao);
    resize(560, 260);
}

std::optional<FalhaCadastro> TfrmCadCCOperacoes::validar(const QVariantHash &linha) const
{
    return criticarOperacao(linha);
}

QVariant TfrmCadCCOperacoes::gravarLinha(const std::optional<QVariantHash> &antiga, const QVariantHash &nova)
{
    gravarOperacao(m_conexao, antiga, nova);
    // The record's key, taken from the values just saved.
    return nova.value(QStringLiteral("COD"));
}

void TfrmCadCCOperacoes::excluirLinha(const QVariantHash &antiga)
{
    // The code alone identifies the operation to delete; the other old values are not used.
    excluirOperacao(m_conexao, antiga.value(QStringLiteral("COD")).toString());
}
