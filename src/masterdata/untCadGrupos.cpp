/*
 * Builds the product group register: tabelaGrupos() describes TBGRUPO to the base form, the
 * constructor binds a code box and a name box to its columns, and the three overrides hand
 * checking, saving and deleting to the group rule functions.
 */
#include "masterdata/untCadGrupos.h"

#include "masterdata/regras/Grupos.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QVBoxLayout>

TabelaCadastro tabelaGrupos()
{
    TabelaCadastro t;
    t.tabela = QStringLiteral("TBGRUPO");
    t.chave = QStringLiteral("COD");
    t.contador = ContadorGrupos;
    // mid(1) leaves out the first column of the list; the key is given separately in chave.
    t.colunas = colunasGrupo().mid(1);
    t.ordem = QStringLiteral("DESCRICAO, COD");
    return t;
}

TfrmCadGrupos::TfrmCadGrupos(fb::Conexao &conexao, QWidget *parent)
    : TfrmCadastroBase(QStringLiteral("Corvantel - Cadastro de Grupos"), tabelaGrupos(), conexao, parent)
{
    setObjectName(QStringLiteral("frmCadGrupos"));
    auto *v = new QVBoxLayout(pnCampos);
    v->setContentsMargins(6, 4, 6, 4);
    QGridLayout *g = criarPainel(v, QStringLiteral("Grupos de Produtos"));
    edCod = ligarChave();
    DBEdit1 = ligarTexto(QStringLiteral("DESCRICAO"), 20);
    dica(DBEdit1, QStringLiteral("Nome do grupo"));
    rotular(g, 0, 0, QStringLiteral("Código"), edCod);
    rotular(g, 0, 1, QStringLiteral("Nome do grupo"), DBEdit1, 3);
    g->setColumnStretch(1, 1);
    v->addStretch(1);
    definirPrimeiroCampo(DBEdit1);
    resize(560, 200);
}

std::optional<FalhaCadastro> TfrmCadGrupos::validar(const QVariantHash &linha) const { return criticarGrupo(linha); }

QVariant TfrmCadGrupos::gravarLinha(const std::optional<QVariantHash> &antiga, const QVariantHash &nova)
{
    gravarGrupo(m_conexao, antiga, nova);
    // The base form gets the key of the saved row back, for a new group as well as a changed one.
    return nova.value(QStringLiteral("COD"));
}

void TfrmCadGrupos::excluirLinha(const QVariantHash &antiga) { excluirGrupo(m_conexao, antiga); }
