/*
 * Opens the application's windows against a test database, types amounts into their fields with
 * simulated keys and compares the text shown once each field is left. The first test runs a table
 * of windows: each entry builds one window and hands it back with the fields to check, and a
 * shared loop does the checking. The second types many spellings of an amount into one field of
 * the bill window. Both script the message box beforehand, so a refused amount is recorded and
 * answered instead of waiting for a user.
 */
#include "support/BancoTeste.h"

#include "credit/untCadMovimentoCC.h"
#include "credit/untLancamento.h"
#include "finance/untLancaDespesas.h"
#include "masterdata/untCadClientes.h"
#include "platform/Ambiente.h"
#include "shell/regras/Usuarios.h"
#include "shell/untConfig.h"
#include "shell/untRotinas.h"

#include <QApplication>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTest>

#include <functional>
#include <memory>

namespace {

// An amount as the windows show it: thousands marked off, two places after the comma.
const QRegularExpression Dinheiro(QStringLiteral("^(R\\$ )?-?\\d{1,3}(\\.\\d{3})*,\\d{2}$"));
// An amount of a thousand or more shown without its thousands marked off (codes, documents and
// counts, which have no cents, are not amounts).
const QRegularExpression MilSemPonto(QStringLiteral("^(R\\$ ?)?-?[1-9]\\d{3,}[.,]\\d{2,3}$"));

// Types `texto` over the field and leaves it with Tab, as the user does.
void digitar(QLineEdit *campo, const QString &texto)
{
    // Focus is set explicitly, so the order in which a test fills the fields need not follow the
    // window's tab order.
    campo->setFocus();
    // Selecting everything first makes the keys replace the old amount. Without it, typing "3.000"
    // in a field already holding "R$ 2.500,00" would add to that text.
    campo->selectAll();
    QTest::keyClicks(campo, texto);
    // Tab moves the focus away, and the tests expect the amount to be reformatted or refused at
    // that moment, not while the keys arrive.
    QTest::keyClick(campo, Qt::Key_Tab);
}

// The field is borrowed from its window, so an Esperado is usable only while that window lives.
struct Esperado {
    QLineEdit *campo;
    QString texto;
};

class DinheiroNasJanelas : public BancoTeste {
protected:
    void SetUp() override
    {
        BancoTeste::SetUp();
        // Fixes the application's clock at 12/12/2026 09:00, so nothing the windows derive from
        // the current date varies between runs.
        Ambiente::definirAgora(QDateTime(QDate(2026, 12, 12), QTime(9, 0)));
        NivelAcesso = 0;
        // MATCHING (CAIXA) updates the row of till '001' if there is one and inserts it otherwise,
        // so the line works whatever the base fixture has stored. Several windows below are opened
        // with that same "001".
        executar(QStringLiteral("UPDATE OR INSERT INTO TBOPCOES (CAIXA) VALUES ('001') MATCHING (CAIXA)"));
        // 1250 has four digits on purpose: the settings window must show it as "1.250,00", which
        // an amount below a thousand would not prove.
        executar(QStringLiteral("UPDATE TBOPCOESGERAIS SET DESC_MAX_SUG = 1250, JUROSDIARIO = 0.33"));
        // RENDA and LIMITE reach a thousand and PRESTACAOMAX does not, so the customer window is
        // checked both with and without a thousands mark.
        executar(QStringLiteral("INSERT INTO TBCLIENTES (COD, NOME, ENDERECO, CPF, PESSOA, RENDA, LIMITE, PRESTACAOMAX, "
                                "SALDOCC, TIPO, SITUACAO) VALUES ('00000020', 'MARIA DA SILVA', 'RUA A, 1', "
                                "'12345678909', 'FISICA', 1000, 2500, 300, 0, 'CREDIARIO', 'ATIVO')"));
    }
    void TearDown() override
    {
        // Drops the fixed clock before the base class cleans up, so it does not leak into tests of
        // other fixtures.
        Ambiente::definirAgora({});
        BancoTeste::TearDown();
    }
};

} // namespace

// Every amount a window shows reads "R$ 1.000,00" / "300,00", whichever widget shows it: the
// amounts read from the database and those typed as people type them ("1000", "1.000",
// "1234,5"), once the field is left. Then the walk over every field of each window: none shows a
// thousand or more without its thousands marked off.
TEST_F(DinheiroNasJanelas, CadaValorMostradoComMilharesEDuasCasas)
{
    struct Janela {
        const char *nome;
        // The returned pair owns the window through its unique_ptr, and the vector points into it.
        // Whoever calls this must keep the first part alive while reading the second.
        std::function<std::pair<std::unique_ptr<QWidget>, std::vector<Esperado>>()> abrirEPreencher;
    };
    // The bill window with `digitado` typed in "Valor" and left.
    const auto conta = [this](const QString &digitado, const QString &mostrado) {
        auto j = std::make_unique<TfrmLancaDespesas>(*db);
        j->show();
        QApplication::setActiveWindow(j.get());
        j->btNovoClick();
        digitar(j->edValor, digitado);
        // The list is built while `j` still holds the window. After the move in the next line `j`
        // is null and `j->edValor` could no longer be read.
        std::vector<Esperado> e{{j->edValor, mostrado}};
        return std::pair{std::unique_ptr<QWidget>(std::move(j)), e};
    };
    const Janela janelas[] = {
        {"Cadastro de clientes",
         [this] {
             auto j = std::make_unique<TfrmCadClientes>(*db, QStringLiteral("001"));
             j->pastaDados = pasta.path();
             j->abrirCliente(QStringLiteral("00000020"));
             j->show();
             std::vector<Esperado> e{{j->edRENDA, QStringLiteral("R$ 1.000,00")},
                                     {j->edLIMITE, QStringLiteral("R$ 2.500,00")},
                                     {j->edPRESTACAOMAX, QStringLiteral("R$ 300,00")}};
             return std::pair{std::unique_ptr<QWidget>(std::move(j)), e};
         }},
        {"Cadastro de clientes, renda digitada",
         [this] {
             auto j = std::make_unique<TfrmCadClientes>(*db, QStringLiteral("001"));
             j->pastaDados = pasta.path();
             j->abrirCliente(QStringLiteral("00000020"));
             j->show();
             QApplication::setActiveWindow(j.get());
             j->btAlterarClick();
             digitar(j->edRENDA, QStringLiteral("1234,5"));
             // A single dot followed by three digits marks thousands: "3.000" is three thousand,
             // not three.
             digitar(j->edLIMITE, QStringLiteral("3.000"));
             std::vector<Esperado> e{{j->edRENDA, QStringLiteral("R$ 1.234,50")},
                                     {j->edLIMITE, QStringLiteral("R$ 3.000,00")}};
             return std::pair{std::unique_ptr<QWidget>(std::move(j)), e};
         }},
        {"Lançamento de contas a pagar", [&] { return conta(QStringLiteral("300"), QStringLiteral("300,00")); }},
        {"Lançamento de contas a pagar, mil", [&] { return conta(QStringLiteral("1000"), QStringLiteral("1.000,00")); }},
        {"Lançamento no crediário",
         [] {
             auto j = std::make_unique<TfrmLancamento>();
             j->show();
             QApplication::setActiveWindow(j.get());
             digitar(j->CurrencyEdit1, QStringLiteral("2500"));
             std::vector<Esperado> e{{j->CurrencyEdit1, QStringLiteral("R$ 2.500,00")}};
             return std::pair{std::unique_ptr<QWidget>(std::move(j)), e};
         }},
        {"Movimento de conta corrente",
         [this] {
             auto j = std::make_unique<TfrmCadMovimentoCC>(*db, QStringLiteral("001"));
             j->show();
             QApplication::setActiveWindow(j.get());
             j->btNovoClick();
             // This field and the bill window's show no "R$ ", unlike the customer and credit
             // fields. The expected texts keep that difference.
             digitar(j->VALOR, QStringLiteral("1.500"));
             std::vector<Esperado> e{{j->VALOR, QStringLiteral("1.500,00")}};
             return std::pair{std::unique_ptr<QWidget>(std::move(j)), e};
         }},
        {"Configurações",
         [this] {
             auto j = std::make_unique<TfrmConfig>(*db, QStringLiteral("001"));
             std::vector<Esperado> e{
                 {qobject_cast<QLineEdit *>(j->controle(QStringLiteral("GERAIS.DESC_MAX_SUG"))), QStringLiteral("1.250,00")}};
             return std::pair{std::unique_ptr<QWidget>(std::move(j)), e};
         }},
    };
    for (const Janela &janela : janelas) {
        SCOPED_TRACE(janela.nome);
        // The script is in place before the window is built, so messages raised while opening or
        // filling it are caught too. It is declared before `w`, hence destroyed after it, and
        // still covers the window's destruction.
        RoteiroModal mensagens(pontoMostrarMensagem);
        mensagens.semprePadrao(mrCancelar);
        auto [w, esperados] = janela.abrirEPreencher();
        for (const Esperado &e : esperados) {
            // A failed ASSERT leaves the whole test function, so the windows further down the
            // table are not visited in that run.
            ASSERT_NE(e.campo, nullptr);
            EXPECT_EQ(e.campo->text(), e.texto);
            // The equality above compares with the table. This one also holds the table to the
            // format, so an expected text written as "1000,00" would fail here.
            EXPECT_TRUE(Dinheiro.match(e.campo->text()).hasMatch()) << qPrintable(e.campo->text());
        }
        // findChildren searches the whole tree of widgets, so fields inside panels and tabs are
        // included, not just the ones listed. "1000,00" or "1234.50" fails; "1.000,00" passes, and
        // so does a code such as "00000020", which has no separator.
        for (const QLineEdit *campo : w->findChildren<QLineEdit *>())
            EXPECT_FALSE(MilSemPonto.match(campo->text()).hasMatch())
                << qPrintable(campo->objectName()) << ": " << qPrintable(campo->text());
        // The text after << is evaluated only when the check fails, which means at least one
        // message exists for ultima() to return.
        EXPECT_TRUE(mensagens.chamadas().empty()) << qPrintable(std::get<0>(mensagens.ultima()));
        // With the variable set, each window is also saved as a PNG named after its table entry.
        // The folder must already exist, since save() does not create it.
        if (const QString pastaCaptura = qEnvironmentVariable("CORVANTEL_CAPTURA_DIR"); !pastaCaptura.isEmpty())
            w->grab().save(pastaCaptura + QStringLiteral("/dinheiro-%1.png").arg(QString::fromUtf8(janela.nome)));
    }
}

// Amounts typed with "." or "," for thousands and decimals read as a shop means them, or are
// refused with the window's own message and left as typed.
TEST_F(DinheiroNasJanelas, PontoEVirgulaLidosCertoOuRecusados)
{
    // A lone dot is read by what follows it: three digits make thousands ("1.000" is 1000), one or
    // two make decimals ("1234.5" is 1234,50 and "0.50" is 0,50). Refused are a group of the wrong
    // length ("12.34,5"), a second comma ("1,2,3") and a text with no digits ("R$").
    const struct {
        const char *digitado;
        const char *mostrado; // nullptr: refused
    } casos[] = {
        {"300", "300,00"},     {"1000", "1.000,00"},      {"1.000", "1.000,00"},   {"1.234.567", "1.234.567,00"},
        {"1.234,5", "1.234,50"}, {"1234,56", "1.234,56"}, {"1234.5", "1.234,50"},  {"0.50", "0,50"},
        {"12.34,5", nullptr},  {"1,2,3", nullptr},        {"R$", nullptr},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.digitado);
        // Each case gets a new window, so a text refused in one case cannot affect the next.
        auto j = std::make_unique<TfrmLancaDespesas>(*db);
        j->show();
        QApplication::setActiveWindow(j.get());
        j->btNovoClick();
        // Created after btNovoClick, so the count below covers only what typing and leaving the
        // field brings up.
        RoteiroModal mensagens(pontoMostrarMensagem);
        mensagens.semprePadrao(mrCancelar);
        digitar(j->edValor, QString::fromLatin1(c.digitado));
        if (c.mostrado) {
            EXPECT_EQ(j->edValor->text(), QString::fromLatin1(c.mostrado));
            EXPECT_TRUE(mensagens.chamadas().empty());
        } else {
            EXPECT_EQ(j->edValor->text(), QString::fromLatin1(c.digitado));
            // Exactly one message: leaving the field must not ask twice. ASSERT stops here if
            // there is none, because the next line reads the last one.
            ASSERT_EQ(mensagens.chamadas().size(), 1u);
            EXPECT_EQ(std::get<1>(mensagens.ultima()), QStringLiteral("O valor deve ser maior que zero"));
        }
    }
}
