/*
 * Builds and runs one small register window whose title, panels, fields and table come from a
 * MembroSimples description picked by the CadastroSimples value. The constructor turns that
 * description into a TabelaCadastro for the base class, then into inputs bound to columns. The
 * overrides pass checking, saving and deleting on to criticarSimples, gravarSimples and
 * excluirSimples with the same description. The expense type alone adds a cost centre name beside
 * its code, refreshed when a row is shown or the code is typed.
 */
#include "masterdata/untCadSimples.h"

#include "masterdata/LigacoesCadastro.h"
#include "masterdata/untPesSimples.h"
#include "shell/untAppException.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

namespace {
const QString CodSimples = QStringLiteral("COD");
const QString CCusto = QStringLiteral("CCUSTO");

// A field with a unit after it ("Dias", "%").
QWidget *comUnidade(QWidget *pai, QWidget *campo, const QString &unidade)
{
    auto *w = new QWidget(pai);
    auto *l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(4);
    l->addWidget(campo);
    l->addWidget(new QLabel(unidade, w));
    // The stretch takes the spare width, so the unit stays right beside its field.
    l->addStretch(1);
    return w;
}
} // namespace

// COD closes the sort order, so rows with equal values in m.ordem still come in a fixed sequence.
// m.ordem must not be empty, or the list would begin with a comma.
TabelaCadastro tabelaSimples(const MembroSimples &m)
{
    TabelaCadastro t;
    t.tabela = m.tabela;
    t.chave = CodSimples;
    t.contador = m.contador;
    t.colunas = colunasGravadas(m);
    t.ordem = m.ordem + QStringLiteral(", COD");
    return t;
}

// The base arguments call membroSimples(qual) again because m_membro is not yet constructed when
// the base constructor runs.
TfrmCadSimples::TfrmCadSimples(CadastroSimples qual, fb::Conexao &conexao, QWidget *parent)
    : TfrmCadastroBase(membroSimples(qual).caption, tabelaSimples(membroSimples(qual)), conexao, parent), m_qual(qual),
      m_membro(membroSimples(qual))
{
    // Drops the first four characters of the class name: "TfrmX" gives "frmX".
    setObjectName(QStringLiteral("frm") + m_membro.classe.mid(4));
    auto *v = new QVBoxLayout(pnCampos);
    v->setContentsMargins(6, 4, 6, 4);
    v->setSpacing(8);
    QList<QGridLayout *> paineis;
    for (const QString &titulo : m_membro.titulos)
        paineis << criarPainel(v, titulo);
    // Entries placed so far in each panel, indexed by c.painel; the code field takes the first
    // place of panel 0, so at least one title is required.
    QList<int> linhas(paineis.size(), 0);

    edCod = ligarChave();
    edCod->setMaximumWidth(110);
    rotular(paineis[0], linhas[0]++, 0, QStringLiteral("Código"), edCod);
    for (const CampoSimples &c : m_membro.campos) {
        QGridLayout *g = paineis[c.painel];
        // campo is the input that gets the hint and the focus; posto is what goes into the grid, a
        // wrapper when a unit follows the input.
        QWidget *campo = nullptr;
        QWidget *posto = nullptr;
        switch (c.tipo) {
        case TipoCampoSimples::Texto: {
            QLineEdit *e = ligarTexto(c.coluna, c.largura);
            posto = campo = e;
            break;
        }
        case TipoCampoSimples::Inteiro: {
            auto *e = new QLineEdit(pnCampos);
            e->setObjectName(QStringLiteral("ed") + c.coluna);
            e->setMaximumWidth(70);
            ligar(std::make_unique<LigacaoInteiroZeros>(c.coluna, e, 2));
            campo = e;
            posto = comUnidade(pnCampos, e, QStringLiteral("Dias"));
            break;
        }
        case TipoCampoSimples::Percentual: {
            auto *e = new QLineEdit(pnCampos);
            e->setObjectName(QStringLiteral("ed") + c.coluna);
            e->setMaximumWidth(90);
            ligar(std::make_unique<LigacaoDecimal>(c.coluna, e, 2));
            campo = e;
            posto = comUnidade(pnCampos, e, QStringLiteral("%"));
            break;
        }
        case TipoCampoSimples::Marca:
            posto = campo = ligarMarca(c.coluna, c.rotulo);
            break;
        }
        dica(campo, c.dica);
        if (c.tipo == TipoCampoSimples::Marca) {
            // A check box carries its own label, so it skips the label row: with one entry already
            // placed it lands on row 1 * 2 + 1 = 3.
            g->addWidget(posto, linhas[c.painel]++ * 2 + 1, 0, 1, 3);
        } else if (c.tipo == TipoCampoSimples::Percentual) {
            // The three commissions side by side.
            const int coluna = g->count() / 2;
            // Each percentage adds two items, label and input, so in an empty panel the count runs
            // 0, 2, 4 and the columns 0, 1, 2. Another kind of field in the same panel would shift
            // them.
            g->addWidget(new QLabel(c.rotulo, pnCampos), 0, coluna);
            g->addWidget(posto, 1, coluna);
        } else {
            rotular(g, linhas[c.painel]++, 0, c.rotulo, posto, 3);
        }
        if (c.coluna == m_membro.colunaNome)
            definirPrimeiroCampo(campo);
    }

    if (qual == CadastroSimples::TipoDespesa) {
        // The cost centre's description beside its code.
        auto *centro = static_cast<QLineEdit *>(campo(CCusto));
        // The cast relies on CCUSTO being described as a field edited in a QLineEdit.
        centro->setMaximumWidth(110);
        edNCentro = new QLineEdit(pnCampos);
        edNCentro->setObjectName(QStringLiteral("edNCENTRO"));
        edNCentro->setReadOnly(true);
        edNCentro->setFocusPolicy(Qt::NoFocus);
        QGridLayout *g = paineis[0];
        int linha = -1, coluna = -1, vao = 0, altura = 0;
        // The position has to be read before removeWidget, after which the grid no longer knows
        // the field; the wrapper then takes over the same cell.
        g->getItemPosition(g->indexOf(centro), &linha, &coluna, &altura, &vao);
        g->removeWidget(centro);
        auto *w = new QWidget(pnCampos);
        auto *l = new QHBoxLayout(w);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(centro);
        l->addWidget(edNCentro, 1);
        g->addWidget(w, linha, coluna, 1, 3);
        // editingFinished comes on Enter or on leaving the field, so the name is not looked up at
        // every keystroke.
        connect(centro, &QLineEdit::editingFinished, this, &TfrmCadSimples::centroDigitado);
    }
    if (qual == CadastroSimples::Cartoes) {
        // The positions per cash box have no editor in this program.
        btPosicoes = new QPushButton(QStringLiteral("Posições no ECF"), pnCampos);
        btPosicoes->setObjectName(QStringLiteral("btPosicoes"));
        btPosicoes->setEnabled(false);
        btPosicoes->setFocusPolicy(Qt::NoFocus);
        // Needs a third panel in the description of this register.
        paineis[2]->addWidget(btPosicoes, 0, 0, Qt::AlignLeft);
    }
    for (QGridLayout *g : paineis)
        g->setColumnStretch(2, 1);
    v->addStretch(1);

    // F3 only while browsing: a search while editing would leave the edit behind.
    QStringList teclas{QStringLiteral("F2 - NOVO"), QStringLiteral("F5 - ALTERAR"), QStringLiteral("F6 - EXCLUIR"),
                       QStringLiteral("F7  - CANCELAR"), QStringLiteral("F10 - GRAVAR"), QStringLiteral("ESC - FECHAR")};
    if (!m_membro.classePesquisa.isEmpty()) {
        definirTecla(Qt::Key_F3, [this] {
            if (estado() == EstadoCadastro::Navegando)
                btPesquisarClick();
        });
        teclas.insert(1, QStringLiteral("F3 - PESQ"));
    }
    listarTeclas(sbTeclas, teclas);
    resize(520, qual == CadastroSimples::Cartoes ? 400 : 240);
}

std::optional<FalhaCadastro> TfrmCadSimples::validar(const QVariantHash &linha) const
{
    return criticarSimples(m_membro, linha);
}

QVariant TfrmCadSimples::gravarLinha(const std::optional<QVariantHash> &antiga, const QVariantHash &nova)
{
    QVariantHash l = nova;
    // The code is completed here as well, so what is stored does not depend on centroDigitado
    // having run.
    if (l.contains(CCusto) && m_qual == CadastroSimples::TipoDespesa)
        l.insert(CCusto, completarCentro(l.value(CCusto).toString()));
    gravarSimples(m_conexao, m_membro, antiga, l);
    return l.value(CodSimples);
}

void TfrmCadSimples::excluirLinha(const QVariantHash &antiga)
{
    excluirSimples(m_conexao, m_membro, antiga.value(CodSimples).toString());
}

void TfrmCadSimples::linhaMostrada()
{
    // Registers without a cost centre have no name field to fill.
    if (!edNCentro)
        return;
    try {
        edNCentro->setText(descricaoCentro(m_conexao, valor(CCusto).toString()));
    } catch (const std::exception &) {
        // A failed lookup only blanks the name; the row itself stays on screen.
        edNCentro->clear();
    }
}

void TfrmCadSimples::centroDigitado()
{
    if (estado() == EstadoCadastro::Navegando)
        return;
    auto *centro = static_cast<QLineEdit *>(campo(CCusto));
    const QString completo = completarCentro(centro->text());
    // Rewrites the text only when completion changed it, since setText moves the cursor. It does
    // not emit editingFinished, so this slot is not entered again.
    if (completo != centro->text())
        centro->setText(completo);
    linhaMostrada();
}

void TfrmCadSimples::btPesquisarClick()
{
    // Repeats the F3 condition so that a call from elsewhere cannot start a search during an edit
    // either.
    if (estado() != EstadoCadastro::Navegando || m_membro.classePesquisa.isEmpty())
        return;
    // Without a choice the current row stays as it is.
    if (const EscolhaPesquisa escolha = PesquisarSimples(m_qual))
        localizar(escolha->value(CodSimples));
}
