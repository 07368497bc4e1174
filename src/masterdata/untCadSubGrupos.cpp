/*
 * Builds the subgroup register on the shared register window: it describes the table, lays out its
 * bound fields and fills the group combo. The groups are read before the base opens the table, so
 * the combo can already match the first row shown, and read again after a save. Checks, saves and
 * deletions go to the subgroup and group rule functions in place of the base's generic ones.
 */
#include "masterdata/untCadSubGrupos.h"

#include "masterdata/regras/Grupos.h"
#include "masterdata/LigacoesCadastro.h"
#include "shell/untAppException.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QVBoxLayout>

TabelaCadastro tabelaSubGrupos()
{
    TabelaCadastro t;
    t.tabela = QStringLiteral("TBSUBGRUPO");
    t.chave = QStringLiteral("COD");
    t.contador = ContadorSubGrupos;
    // Drops the first entry of the shared column list; the key is named apart in chave.
    t.colunas = colunasSubGrupo().mid(1);
    // Both terms are plain column names, which reposicionar needs to place a saved row without
    // reading the whole list. COD settles the order of equal names.
    t.ordem = QStringLiteral("DESCRICAO, COD");
    return t;
}

TfrmCadSubGrupos::TfrmCadSubGrupos(fb::Conexao &conexao, QWidget *parent)
    : TfrmCadastroBase(QStringLiteral("Sorvaletimbrado - Cadastro de SubGrupos"), tabelaSubGrupos(), conexao, parent)
{
    setObjectName(QStringLiteral("frmCadSubGrupos"));
    auto *v = new QVBoxLayout(pnCampos);
    v->setContentsMargins(6, 4, 6, 4);
    QGridLayout *g = criarPainel(v, QStringLiteral("SubGrupos de Produtos"));
    edCod = ligarChave();
    DBEdit1 = ligarTexto(QStringLiteral("DESCRICAO"), 25);
    DBLookupComboBox1 = new QComboBox(pnCampos);
    DBLookupComboBox1->setObjectName(QStringLiteral("DBLookupComboBox1"));
    auto grupo = std::make_unique<LigacaoComboValores>(QStringLiteral("GRUPO"), DBLookupComboBox1,
                                                       QList<QPair<QString, QString>>{});
    // The pointer is taken before the move: from ligar on, the base owns the binding and m_grupo
    // merely refers to it.
    m_grupo = grupo.get();
    ligar(std::move(grupo));
    rotular(g, 0, 0, QStringLiteral("Código"), edCod);
    rotular(g, 0, 1, QStringLiteral("Nome do SubGrupo"), DBEdit1, 2);
    rotular(g, 1, 0, QStringLiteral("Grupo"), DBLookupComboBox1, 3);
    g->setColumnStretch(1, 1);
    v->addStretch(1);
    definirPrimeiroCampo(DBEdit1);
    resize(560, 250);
}

void TfrmCadSubGrupos::abrirGrupos()
{
    // Each pair holds the name first and the code second, the reverse of the SELECT's column
    // order.
    QList<QPair<QString, QString>> grupos{{QString(), QString()}};
    fb::Transacao t(m_conexao, fb::OpcoesTransacao::leitura());
    fb::Comando c(t, QStringLiteral("SELECT COD, DESCRICAO FROM TBGRUPO ORDER BY DESCRICAO, COD"));
    c.executar();
    while (c.proximo())
        grupos.append({c.campo(1).texto(), c.campo(0).texto()});
    t.commit();
    m_grupo->definirEscolhas(grupos);
}

void TfrmCadSubGrupos::showEvent(QShowEvent *e)
{
    // Runs ahead of the base's showEvent, which opens the table and shows a row. A failed read is
    // reported and the register still opens.
    if (!aberto()) {
        try {
            abrirGrupos();
        } catch (const std::exception &erro) {
            avisarErro(QStringLiteral("Não foi possível ler os grupos"), erro);
        }
    }
    TfrmCadastroBase::showEvent(e);
}

std::optional<FalhaCadastro> TfrmCadSubGrupos::validar(const QVariantHash &linha) const { return criticarGrupo(linha); }

QVariant TfrmCadSubGrupos::gravarLinha(const std::optional<QVariantHash> &antiga, const QVariantHash &nova)
{
    gravarSubGrupo(m_conexao, antiga, nova);
    // The group list is read again with the subgroups (the save is done whatever happens here).
    try {
        abrirGrupos();
    } catch (const std::exception &erro) {
        avisarErro(QStringLiteral("Não foi possível ler os grupos"), erro);
    }
    // The base looks for this key to keep the saved row in view.
    return nova.value(QStringLiteral("COD"));
}

void TfrmCadSubGrupos::excluirLinha(const QVariantHash &antiga) { excluirSubGrupo(m_conexao, antiga); }
