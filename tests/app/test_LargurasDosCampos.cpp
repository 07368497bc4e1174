#include "support/janelas/DadosTeste.h"

#include "credit/untCadCCOperacoes.h"
#include "credit/untCadCartas.h"
#include "finance/untCadChequesR.h"
#include "masterdata/untCadClientes.h"
#include "masterdata/untCadContador.h"
#include "masterdata/untCadEmpresa.h"
#include "masterdata/untCadFornecedores.h"
#include "masterdata/untCadGrupos.h"
#include "masterdata/untCadProds.h"
#include "masterdata/untCadProdutos.h"
#include "masterdata/untCadSimples.h"
#include "masterdata/untCadSubGrupos.h"
#include "shell/Controles.h"
#include "shell/regras/LargurasColunas.h"
#include "shell/untCadUsuarios.h"
#include "shell/untConfig.h"
#include "shell/untRotinas.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QToolTip>
#include <QTest>

#include <functional>
#include <memory>

namespace {

class LargurasDosCampos : public DadosTeste {
protected:
    void SetUp() override
    {
        DadosTeste::SetUp();
        // A new customer needs the shop's city.
        executar(QStringLiteral("UPDATE TBOPCOESGERAIS SET PADRAO_CIDADE = 'FORTALEZA', PADRAO_UF = 'CE', "
                                "PADRAO_CEP = '60000000', IBGEUF = '23', IBGECIDADE = '2304400'"));
    }
};

// One window, the tables its fields write and where the field of a column is.
struct Janela {
    const char *nome;
    std::function<std::unique_ptr<QWidget>(fb::Conexao &)> abrir;
    QStringList tabelas;
    std::function<QWidget *(QWidget *, const QString &tabela, const QString &coluna)> campo;
};

template <typename T>
Janela cadastro(const char *nome)
{
    return {nome,
            [](fb::Conexao &db) -> std::unique_ptr<QWidget> {
                auto j = std::make_unique<T>(db);
                j->show(); // reads its rows and settings
                j->btNovoClick(); // a new row: its fields are the ones typed in
                return j;
            },
            {},
            [](QWidget *w, const QString &, const QString &coluna) { return static_cast<TfrmCadastroBase *>(w)->campo(coluna); }};
}

} // namespace

// Every edit field of a register takes at most what its column holds, so nothing typed is cut or
// refused afterwards: typing one character past the column's width into the field leaves the
// field at the width (a field narrower than its column, a code or a phone, is fine), and the key
// or paste that does not fit is told at the field.
TEST_F(LargurasDosCampos, NenhumCampoTomaMaisQueSuaColuna)
{
    std::vector<Janela> janelas = {
        cadastro<TfrmCadFornecedores>("fornecedores"),
        cadastro<TfrmCadGrupos>("grupos"),
        cadastro<TfrmCadSubGrupos>("subgrupos"),
        cadastro<TfrmCadVendedores>("vendedores"),
        cadastro<TfrmCadCartoes>("cartões"),
        cadastro<TfrmCadCentroCustos>("centros de custo"),
        cadastro<TfrmCadCentroSaldos>("centros de saldo"),
        cadastro<TfrmCadTipoDespesa>("tipos de despesa"),
        cadastro<TfrmCadPrdTipos>("tipos de produto"),
        cadastro<TfrmCadCaixas>("caixas"),
        cadastro<TfrmCadProdutos>("produtos"),
        cadastro<TfrmCadProds>("produtos (antigo)"),
        cadastro<TfrmCadEmpresa>("empresa"),
        cadastro<TfrmCadContador>("contador"),
        cadastro<TfrmCadCCOperacoes>("operações de conta corrente"),
        cadastro<TfrmCadCartas>("cartas de cobrança"),
        cadastro<TfrmCadChequesR>("cheques recebidos"),
        {"clientes",
         [](fb::Conexao &db) -> std::unique_ptr<QWidget> {
             auto j = std::make_unique<TfrmCadClientes>(db, QStringLiteral("001"));
             j->show();
             j->btNovoClick();
             return j;
         },
         {},
         [](QWidget *w, const QString &, const QString &coluna) { return static_cast<TfrmCadastroBase *>(w)->campo(coluna); }},
        {"configurações",
         [](fb::Conexao &db) -> std::unique_ptr<QWidget> { return std::make_unique<TfrmConfig>(db, QStringLiteral("001")); },
         {QStringLiteral("TBOPCOES"), QStringLiteral("TBOPCOESGERAIS")},
         [](QWidget *w, const QString &tabela, const QString &coluna) {
             const QString prefixo = tabela == QLatin1String("TBOPCOES") ? QStringLiteral("CAIXA.") : QStringLiteral("GERAIS.");
             return static_cast<TfrmConfig *>(w)->controle(prefixo + coluna);
         }},
        {"usuários",
         [](fb::Conexao &) -> std::unique_ptr<QWidget> {
             auto j = std::make_unique<TfrmCadUsuarios>();
             j->abrir();
             j->Novo();
             return j;
         },
         {QStringLiteral("TBUSER")},
         [](QWidget *w, const QString &, const QString &coluna) -> QWidget * {
             auto *j = static_cast<TfrmCadUsuarios *>(w);
             if (coluna == QLatin1String("NOME"))
                 return j->edNome;
             if (coluna == QLatin1String("SENHA"))
                 return j->edSenha;
             return nullptr;
         }},
    };
    RoteiroModal mensagens(pontoMostrarMensagem);
    mensagens.semprePadrao(mrNao);
    for (const Janela &janela : janelas) {
        SCOPED_TRACE(janela.nome);
        const std::unique_ptr<QWidget> w = janela.abrir(*db);
        QStringList tabelas = janela.tabelas;
        if (tabelas.isEmpty())
            tabelas << static_cast<TfrmCadastroBase *>(w.get())->tabela().tabela;
        int conferidos = 0;
        for (const QString &tabela : tabelas) {
            const QHash<QString, int> larguras = largurasDeTexto(*db, tabela);
            ASSERT_FALSE(larguras.isEmpty()) << tabela.toStdString();
            for (auto it = larguras.cbegin(); it != larguras.cend(); ++it) {
                auto *e = qobject_cast<QLineEdit *>(janela.campo(w.get(), tabela, it.key()));
                // Fields set by a search or by the program (read-only while editing) are not typed in.
                if (!e || !e->inputMask().isEmpty() || e->isReadOnly() || !e->isEnabled())
                    continue;
                const std::string nome = tabela.toStdString() + "." + it.key().toStdString();
                // Typed as a person would, one character past the column: the field stops and says why.
                e->clear();
                QToolTip::hideText();
                QTest::keyClicks(e, QString(it.value() + 1, u'7'));
                EXPECT_LE(e->text().size(), it.value()) << nome;
                if (e->maxLength() == it.value()) {
                    EXPECT_EQ(QToolTip::text(), textoLimiteDoCampo(it.value(), false)) << nome;
                }
                // A paste longer than the column: cut, and said.
                e->clear();
                QToolTip::hideText();
                QGuiApplication::clipboard()->setText(QString(it.value() + 5, u'8'));
                QTest::keyClick(e, Qt::Key_V, Qt::ControlModifier);
                EXPECT_LE(e->text().size(), it.value()) << nome;
                EXPECT_EQ(QToolTip::text(), textoLimiteDoCampo(e->maxLength(), true)) << nome;
                ++conferidos;
            }
        }
        EXPECT_GT(conferidos, 0) << "no field of the window was found by its column";
    }
}
