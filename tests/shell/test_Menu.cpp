/*
 * Runs menu entries by name through executarEntrada, and through the real main window, and checks
 * which windows open, which messages appear and what the database holds afterwards. Window
 * actions, message boxes, login, process end and the program launcher sit behind replaceable
 * hooks, so a test swaps in a recorder, runs the entry and compares the record. Those hooks, like
 * the access level and mode flags, are process-wide, so a test that changes one has to put the
 * earlier value back. The fixtures build on each other: the database first, then the main window
 * on top of it.
 */
#include "support/janelas/DadosTeste.h"

#include "platform/Ambiente.h"
#include "platform/ExecutarShell.h"
#include "shell/regras/Usuarios.h"
#include "shell/untAguarde.h"
#include "shell/untAppException.h"
#include "shell/untCadUsuarios.h"
#include "shell/untDados.h"
#include "shell/untMenu.h"
#include "shell/untPrincipal.h"
#include "shell/untRotinas.h"
#include "shell/untSenha.h"
#include "shell/untSobre.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>

namespace {

// Records the keys that were opened: each listed key gets an action that notes it, and gets its
// previous action back at the end.
class Aberturas {
public:
    // Keeps what registrarAcao returns, the action it replaced, so that the destructor can put it
    // back. List each key once: a second registration would return the recorder itself and the
    // first action would be lost. The recorder holds this, so the object must stay at its address
    // while it is registered.
    explicit Aberturas(const QStringList &chaves)
    {
        for (const QString &c : chaves)
            m_anteriores[c] = registrarAcao(c, [this, c] { abertas << c; });
    }
    // Runs on an early return from a failed ASSERT too, so no recorder that points at a dead
    // object is left in the registry.
    ~Aberturas()
    {
        for (auto &[c, acao] : m_anteriores)
            registrarAcao(c, std::move(acao));
    }
    // Keys in the order they were opened, repeats included; a test that runs several cases on one
    // object clears it between them.
    QStringList abertas;

private:
    std::map<QString, AcaoMenu> m_anteriores;
};

// The login values of one case, put back afterwards.
class Sessao {
public:
    // The initialiser list reads both globals before the body overwrites them; setting them first
    // would save the case's own values. The default "N" means no right to see commissions.
    Sessao(int nivel, const QString &comissao = QStringLiteral("N"))
        : m_nivel(NivelAcesso), m_comissao(PermiteComissao)
    {
        NivelAcesso = nivel;
        PermiteComissao = comissao;
    }
    ~Sessao()
    {
        NivelAcesso = m_nivel;
        PermiteComissao = m_comissao;
    }

private:
    int m_nivel;
    QString m_comissao;
};

// Turns each recorded message into one comparable text: its first three parts joined by bars.
// Empty parts keep their bar, so a message with only a first part reads "Em construção||". The
// type and the default button are left out; tests that care read them with std::get<3> and
// std::get<4>.
QStringList linhas(const RoteiroModal<int(QString, QString, QString, TipoMensagem, BotaoPadrao)> &r)
{
    QStringList l;
    for (const auto &c : r.chamadas())
        l << QStringList{std::get<0>(c), std::get<1>(c), std::get<2>(c)}.join(QLatin1Char('|'));
    return l;
}

// The refusals in the form linhas() gives them: the heading, an empty second part (hence the
// double bar) and then the rule's own text.
const QString kAdm = QStringLiteral("Acesso não permitido||Requer senha ADM");
const QString kManutencao = QStringLiteral("Acesso não permitido||Requer senha de Manutenção");
const QString kComissao = QStringLiteral("Acesso não permitido||Usuário não tem permissão para consultar comissões");

} // namespace

// Lower numbers mean more access. Nivel2 lets in levels below 2, so 1 and -5 pass and 2 is
// refused; Nivel0 lets in 0 and below. Comissao ignores the level: 0 with "N" is refused while 3
// with "S" passes.
TEST(RegrasDoMenu, EachRuleAtEachLevel)
{
    // In recusa, nullopt stands for access granted; otherwise it holds the exact text of the
    // refusal.
    struct Caso { Regra regra; int nivel; const char *comissao; std::optional<QString> recusa; };
    const QString adm = QStringLiteral("Requer senha ADM");
    const Caso casos[] = {
        {Regra::Livre, 3, "N", std::nullopt},
        {Regra::Nivel2, 1, "N", std::nullopt},
        {Regra::Nivel2, 2, "N", adm},
        {Regra::Nivel2, -5, "N", std::nullopt},
        {Regra::Nivel3, 2, "N", std::nullopt},
        {Regra::Nivel3, 3, "N", adm},
        {Regra::Nivel0, 0, "N", std::nullopt},
        {Regra::Nivel0, -1, "N", std::nullopt},
        {Regra::Nivel0, 1, "N", adm},
        {Regra::Nivel0Manutencao, 0, "N", std::nullopt},
        {Regra::Nivel0Manutencao, 1, "N", QStringLiteral("Requer senha de Manutenção")},
        {Regra::Comissao, 0, "N", QStringLiteral("Usuário não tem permissão para consultar comissões")},
        {Regra::Comissao, 0, "", QStringLiteral("Usuário não tem permissão para consultar comissões")},
        {Regra::Comissao, 3, "S", std::nullopt},
    };
    // The rule and level are streamed into the failure text because all rows share this one EXPECT
    // and its line number alone would not tell them apart.
    for (const Caso &c : casos)
        EXPECT_EQ(recusaDaRegra(c.regra, c.nivel, QString::fromLatin1(c.comissao)), c.recusa)
            << int(c.regra) << " nivel " << c.nivel << " comissao " << c.comissao;
}

// Access level x entry: the entry opens its window, or refuses with the rule's message and opens
// nothing. Rules chain: the "Vendas" button applies its own level, then "Manutenção das Vendas"
// applies its own.
TEST(RegrasDoMenu, AccessMatrixOpensOrRefuses)
{
    // abertas lists the action keys expected, in order, and mensagens the expected texts in the
    // form of linhas(). Both empty means the entry must do nothing that can be seen from here.
    struct Caso {
        const char *entrada;
        int nivel;
        const char *comissao;
        QStringList abertas;
        QStringList mensagens;
    };
    const QStringList nada;
    // The levels sit on both sides of each limit. Commission permission does not replace a level:
    // RelNegativados1 at level 2 with "S" is still refused, while RelComissoes1 opens at level 3
    // because its rule looks at the permission alone.
    const Caso casos[] = {
        {"Clientes1", 3, "N", {"TfrmCadClientes"}, nada},
        {"CadProdutos1", 2, "N", {"TfrmCadProdutos"}, nada},
        {"CadProdutos1", 3, "N", nada, {kAdm}},
        {"btProdutos", 3, "N", nada, {kAdm}},
        {"EstoqueManual1", 1, "N", {"TfrmEstoqueManual"}, nada},
        {"EstoqueManual1", 2, "N", nada, {kAdm}},
        {"btVendas", 1, "N", {"ManutencaoVendas1"}, nada},
        {"btVendas", 2, "N", nada, {kAdm}}, // passes L<3, refused by "Manutenção das Vendas"
        {"btVendas", 3, "N", nada, {kAdm}},
        {"btFornecedores", 2, "N", nada, {kAdm}},
        {"CadFornecedores1", 3, "N", {"TfrmCadFornecedores"}, nada},
        {"AjustarCodigos1", 1, "N", nada, {kManutencao}},
        {"AjustarCodigos1", 0, "N", {"TfrmAjustarCodigos"}, nada},
        {"CadAlicotas1", 1, "N", nada, {kAdm}},
        {"CadAlicotas1", -1, "N", {"TfrmCadAlicotas"}, nada},
        {"ConverteCCCrediario1", 1, "N", {"TfrmCcToCrediario"}, nada},
        {"RelComissoes1", 0, "N", nada, {kComissao}},
        {"RelComissoes1", 3, "S", {"RelComissoes1"}, nada},
        {"RelNegativados1", 2, "S", nada, {kAdm}},
        {"EstornarContasPagas1", 1, "N", nada, {kAdm}},
        {"EstornarContasPagas1", 0, "N", nada, nada}, // nothing visible at level 0
        {"ExtratoContaCliente1", 3, "N", nada, nada},
        {"AcompanhamentoCaixas1", 1, "N", nada, {kAdm}},
        {"AcompanhamentoCaixas1", 0, "N", nada, nada},
        {"ConfiguracoesSistema1", 2, "N", nada, {kAdm}},
        {"btConfigurar", 1, "N", {"Configurar"}, nada},
        {"ListagemRecebidas1", 3, "N", nada, nada}, // no handler at all
    };
    // Also lists keys that no case expects, such as TfrmCadProds, RelNegativados1 and TfrmConfig.
    // If an entry went to one of them, it would be recorded and fail the comparison instead of
    // running the real action.
    Aberturas aberturas({"TfrmCadClientes", "TfrmCadProdutos", "TfrmCadProds", "TfrmEstoqueManual",
                         "ManutencaoVendas1", "TfrmCadFornecedores", "TfrmAjustarCodigos", "TfrmCadAlicotas",
                         "TfrmCcToCrediario", "RelComissoes1", "RelNegativados1", "TfrmConfig", "Configurar"});
    // The product entries choose their window by these two flags. Both are set to false so that
    // CadProdutos1 at level 2 leads to TfrmCadProdutos whatever an earlier test left behind.
    const bool paf = ModoPAF, ant = UsarCadProdAnt;
    ModoPAF = false;
    UsarCadProdAnt = false;
    for (const Caso &c : casos) {
        // The session and the message script are made anew for each case, so levels and messages
        // cannot run over into the next. The opening recorder is shared by all cases and has to be
        // cleared by hand.
        Sessao sessao(c.nivel, QString::fromLatin1(c.comissao));
        RoteiroModal mensagens(pontoMostrarMensagem);
        mensagens.semprePadrao(mrCancelar);
        aberturas.abertas.clear();
        executarEntrada(QString::fromLatin1(c.entrada));
        EXPECT_EQ(aberturas.abertas, c.abertas) << c.entrada << " nivel " << c.nivel;
        EXPECT_EQ(linhas(mensagens), c.mensagens) << c.entrada << " nivel " << c.nivel;
        // linhas() drops the message type, so it is checked here: a refusal is shown as
        // information, not as an error or a question.
        for (const auto &m : mensagens.chamadas())
            EXPECT_EQ(std::get<3>(m), TipoMensagem::Informacao);
    }
    ModoPAF = paf;
    UsarCadProdAnt = ant;
}

// Registering an empty action makes the key count as not ready. The entry passes its access rule
// at level 1, finds nothing to run and says so.
TEST(RegrasDoMenu, UnwiredEntrySaysEmConstrucaoAndOpensNothing)
{
    Sessao sessao(1);
    const AcaoMenu anterior = registrarAcao(QStringLiteral("TfrmPedidos"), {});
    RoteiroModal mensagens(pontoMostrarMensagem);
    mensagens.semprePadrao(mrCancelar);
    executarEntrada(QStringLiteral("ControlePedidos1"));
    EXPECT_EQ(linhas(mensagens), QStringList{QStringLiteral("Em construção||")});
    EXPECT_EQ(std::get<3>(mensagens.ultima()), TipoMensagem::Informacao);
    EXPECT_FALSE(acaoPronta(QStringLiteral("TfrmPedidos")));
    // The registry outlives the test, so the earlier action goes back; otherwise later tests would
    // find TfrmPedidos unwired.
    registrarAcao(QStringLiteral("TfrmPedidos"), anterior);
}

// Two runs tell the flags apart. With only UsarCadProdAnt set, the entry opens TfrmCadProds; with
// ModoPAF set as well, it opens TfrmCadProdutos, so ModoPAF wins over the other flag.
TEST(RegrasDoMenu, ProductEntryFollowsTheModes)
{
    Sessao sessao(1);
    Aberturas aberturas({"TfrmCadProdutos", "TfrmCadProds"});
    const bool paf = ModoPAF, ant = UsarCadProdAnt;
    ModoPAF = false;
    UsarCadProdAnt = true;
    executarEntrada(QStringLiteral("btProdutos"));
    ModoPAF = true;
    executarEntrada(QStringLiteral("CadProdutos1"));
    EXPECT_EQ(aberturas.abertas, (QStringList{"TfrmCadProds", "TfrmCadProdutos"}));
    ModoPAF = paf;
    UsarCadProdAnt = ant;
}

// The count must be redone after the payables window has run and left alone when there was no
// window to run. Both halves use the same counter, so its value after the first half, 0, is the
// base for the second.
TEST(RegrasDoMenu, PayablesHideTheBadgeAndCountAgainAfterTheWindow)
{
    Sessao sessao(1);
    int contagens = 0;
    const auto contar = aoFecharContasAPagar;
    // The replacement refers to a local counter, so the saved callback must be back in place
    // before the function ends.
    aoFecharContasAPagar = [&] { ++contagens; };
    {
        // Without the payables window: "Em construção", and the count is not redone.
        const AcaoMenu anterior = registrarAcao(QStringLiteral("TfrmContasAPagar"), {});
        RoteiroModal mensagens(pontoMostrarMensagem);
        mensagens.semprePadrao(mrCancelar);
        executarEntrada(QStringLiteral("PagarContas1"));
        EXPECT_EQ(linhas(mensagens), QStringList{QStringLiteral("Em construção||")});
        EXPECT_EQ(contagens, 0);
        // Has to come before the recorder below is created, which saves whatever action it finds:
        // it would otherwise save the empty one and put that back at the end.
        registrarAcao(QStringLiteral("TfrmContasAPagar"), anterior);
    }
    Aberturas aberturas({"TfrmContasAPagar"});
    // Four entries from different places lead to the same window. Each run must add one opening
    // and one count, which gives 4 and 4.
    for (const char *e : {"PagarContas1", "ContasAPagar1", "btPagar", "lbContas"})
        executarEntrada(QString::fromLatin1(e));
    EXPECT_EQ(aberturas.abertas.size(), 4);
    EXPECT_EQ(contagens, 4);
    aoFecharContasAPagar = contar;
}

// The launcher is replaced, so no program is started. Its false answer plays a failed launch, and
// the entry must still show no message.
TEST(RegrasDoMenu, PvaStartsTheFiscalProgramAndSaysNothing)
{
    QStringList lancados;
    const auto anterior = ExecutarShell::substituirLancador([&](const QString &p, const QStringList &a) {
        lancados << p + QLatin1Char('|') + a.join(QLatin1Char(' '));
        return false; // missing: still nothing is said
    });
    RoteiroModal mensagens(pontoMostrarMensagem);
    executarEntrada(QStringLiteral("GerarPVA1"));
    // The program name comes before the bar and the arguments after it; nothing after the bar
    // means it is started without arguments.
    EXPECT_EQ(lancados, QStringList{QStringLiteral("SpedFiscal.exe|")});
    EXPECT_TRUE(mensagens.chamadas().empty());
    ExecutarShell::substituirLancador(anterior);
}

// No level is set here, so the entry runs with whatever level the globals hold at that moment.
TEST(RegrasDoMenu, NcmTableMessage)
{
    RoteiroModal mensagens(pontoMostrarMensagem);
    mensagens.semprePadrao(mrCancelar);
    executarEntrada(QStringLiteral("AtualizarNCMs1"));
    EXPECT_EQ(linhas(mensagens), QStringList{QStringLiteral("A tabela dos NCMs está atualizada||")});
}

// Changing the user while the program is running must not end it, whether the login is accepted or
// given up. encerrarProcesso is replaced by a recorder, so a wrong call would show up as a value
// in codigo instead of ending the test run.
TEST(RegrasDoMenu, GivingUpTheUserChangeKeepsTheProgram)
{
    const auto encerrar = TfrmPrincipal::encerrarProcesso;
    std::optional<int> codigo;
    TfrmPrincipal::encerrarProcesso = [&](int c) { codigo = c; };
    {
        RoteiroModal login(pontoLogin);
        login.responder(true);
        executarEntrada(QStringLiteral("MudarUsuarios1"));
        EXPECT_EQ(login.chamadas().size(), 1u);
        EXPECT_FALSE(codigo.has_value());
        // The second answer is the one that matters: false is a cancelled login. The count of 2
        // proves the login was asked for again, so the empty codigo is not just an entry that did
        // nothing.
        login.responder(false);
        executarEntrada(QStringLiteral("MudarUsuarios1"));
        EXPECT_EQ(login.chamadas().size(), 2u);
        EXPECT_FALSE(codigo.has_value());
    }
    TfrmPrincipal::encerrarProcesso = encerrar;
}

// An exception thrown by a window's action must not leave executarEntrada: it goes to the
// installed handler, which shows the text and writes it to the log. Had it come out, the test
// would end at the call.
TEST(RegrasDoMenu, FailingWindowGoesToTheErrorLogAndTheMenuStaysUsable)
{
    QTemporaryDir pasta;
    TAppException log;
    log.ErrorLog = pasta.filePath(QStringLiteral("Cvterros.log"));
    QStringList mostrados;
    const auto mostrar = TAppException::mostrarErro;
    TAppException::mostrarErro = [&](const QString &m) { mostrados << m; };
    TAppException *anterior = TAplicacao::tratador();
    // The handler is a local object, so it must be uninstalled before the function returns; the
    // earlier one is kept for that.
    TAplicacao::instalarTratador(&log);

    const AcaoMenu antes = registrarAcao(QStringLiteral("TfrmPedidos"), [] {
        throw std::runtime_error("falha ao abrir os pedidos");
    });
    Sessao sessao(1);
    executarEntrada(QStringLiteral("ControlePedidos1"));
    // Everything global is restored before the first check, because the ASSERT further down can
    // leave the function early.
    registrarAcao(QStringLiteral("TfrmPedidos"), antes);
    TAplicacao::instalarTratador(anterior);
    TAppException::mostrarErro = mostrar;

    EXPECT_EQ(mostrados, QStringList{QStringLiteral("falha ao abrir os pedidos")});
    QFile f(log.ErrorLog);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Looks for the text within the file rather than comparing the whole of it, so whatever else
    // the log holds does not matter.
    EXPECT_TRUE(QString::fromUtf8(f.readAll()).contains(QStringLiteral("falha ao abrir os pedidos")));
}

// Guards the table behind the menu. Entries are looked up by name, so a repeated name would leave
// one of the two out of reach, and a parent or target that is not there would only be noticed when
// used.
TEST(RegrasDoMenu, EveryActionEntryIsUniqueAndItsMenuExists)
{
    QStringList nomes;
    for (const EntradaMenu &e : entradasMenu()) {
        const QString nome = QString::fromUtf8(e.nome);
        EXPECT_FALSE(nomes.contains(nome)) << e.nome;
        nomes << nome;
        const QString pai = QString::fromUtf8(e.pai);
        // MainMenu1 and SpeedBar1 are the two roots; they are accepted without an entry of their
        // own. Any other parent must be an entry of the table.
        if (pai != QLatin1String("MainMenu1") && pai != QLatin1String("SpeedBar1")) {
            EXPECT_NE(entradaMenu(pai), nullptr) << e.nome;
        }
        // An action that starts with "@" hands over to another entry, named by the rest of the
        // text, so that entry must exist. The null test comes first because an entry may have no
        // action.
        if (e.acao && e.acao[0] == '@') {
            EXPECT_NE(entradaMenu(QString::fromUtf8(e.acao + 1)), nullptr) << e.nome;
        }
    }
}

// --- With the database --------------------------------------------------------------------------

namespace {

class MenuBanco : public DadosTeste {
protected:
    // Firebird keeps 0 here for an active trigger and 1 for an inactive one, so "1" means stock
    // entries are switched off.
    QString estadoGatilho()
    {
        return valor(QStringLiteral("SELECT RDB$TRIGGER_INACTIVE FROM RDB$TRIGGERS "
                                    "WHERE RDB$TRIGGER_NAME = 'TG_ESTOQUE_ENTRADA'"));
    }
};

} // namespace

// The model is read from the row of the cash box in use. Box 001 has 'CONTA CORRENTE' and opens
// TfrmExtratoCC; box 002 holds another value so that reading the wrong row would show.
TEST_F(MenuBanco, ReceiveOpensTheWindowOfThisCashBoxsCreditModel)
{
    executar(QStringLiteral("UPDATE OR INSERT INTO TBOPCOES (CAIXA, TIPOCREDIARIO) VALUES ('001', 'CONTA CORRENTE') "
                            "MATCHING (CAIXA)"));
    executar(QStringLiteral("UPDATE OR INSERT INTO TBOPCOES (CAIXA, TIPOCREDIARIO) VALUES ('002', 'PARCELAS') "
                            "MATCHING (CAIXA)"));
    EXPECT_EQ(lerTipoCrediario(*db, QStringLiteral("002")), QStringLiteral("PARCELAS"));
    // A box without a row gives an empty text rather than an error.
    EXPECT_EQ(lerTipoCrediario(*db, QStringLiteral("999")), QString());

    Aberturas aberturas({"TfrmExtratoCC", "TfrmConsultaCrediario"});
    Sessao sessao(3);
    dmDados->BDCorvantel.desconectar(); // opened again by the entry
    executarEntrada(QStringLiteral("btReceber"));
    // With no model stored, the same entry falls to the other window, TfrmConsultaCrediario. The
    // change is made between the two runs, so the value has to be read again each time the entry
    // is used.
    executar(QStringLiteral("UPDATE TBOPCOES SET TIPOCREDIARIO = NULL WHERE CAIXA = '001'"));
    executarEntrada(QStringLiteral("btReceber"));
    EXPECT_EQ(aberturas.abertas, (QStringList{"TfrmExtratoCC", "TfrmConsultaCrediario"}));
}

// The four products are the four cases: 12.5 is posted as an entry, -3 as an exit of 3, 0 is not
// posted, and the last is skipped because it already has a movement.
TEST_F(MenuBanco, LoadPostsOpeningStockOnceForProductsWithoutMovements)
{
    executar(QStringLiteral("INSERT INTO TBPRODUTOS (COD, DESCRICAO, ESTUSO, ESTOQUE, RELACAO) "
                            "VALUES ('00000001', 'ARROZ', 12.5, 12.5, 1)"));
    executar(QStringLiteral("INSERT INTO TBPRODUTOS (COD, DESCRICAO, ESTUSO, ESTOQUE, RELACAO) "
                            "VALUES ('00000002', 'FEIJAO', -3, -3, 1)"));
    executar(QStringLiteral("INSERT INTO TBPRODUTOS (COD, DESCRICAO, ESTUSO, ESTOQUE, RELACAO) "
                            "VALUES ('00000003', 'SAL', 0, 0, 1)"));
    executar(QStringLiteral("INSERT INTO TBPRODUTOS (COD, DESCRICAO, ESTUSO, ESTOQUE, RELACAO) "
                            "VALUES ('00000004', 'OLEO', 99, 99, 1)"));
    // The quantity 7 differs from the product's 99 on purpose: having any movement is enough to be
    // skipped, even when the figures do not agree.
    executar(QStringLiteral("INSERT INTO TBESTOQUESDET (LOJA, PRODUTO, MOVIMENTO, ENTRADA, SAIDA, HISTORICO, MD5) "
                            "VALUES ('00000000', '00000004', '00000000', 7, 0, 'ENTRADA', 0)"));

    Sessao sessao(0);
    RoteiroModal mensagens(pontoMostrarMensagem);
    executarEntrada(QStringLiteral("Carga1"));
    executarEntrada(QStringLiteral("Carga1")); // a second load posts nothing
    EXPECT_TRUE(mensagens.chamadas().empty());

    // Two rows after two loads: one for each product posted, and none added the second time.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM TBESTOQUESDET WHERE MOVIMENTO = 'A0000001'")),
              QStringLiteral("2"));
    struct Caso { const char *cod; const char *entrada, *saida, *saldo; };
    for (const Caso &c : {Caso{"00000001", "12.500", "0.000", "12.500"}, Caso{"00000002", "0.000", "3.000", "-3.000"}}) {
        const QString onde = QStringLiteral(" FROM TBESTOQUESDET WHERE PRODUTO = '%1'").arg(QLatin1String(c.cod));
        EXPECT_EQ(valor(QStringLiteral("SELECT ENTRADA") + onde), QLatin1String(c.entrada)) << c.cod;
        EXPECT_EQ(valor(QStringLiteral("SELECT SAIDA") + onde), QLatin1String(c.saida)) << c.cod;
        EXPECT_EQ(valor(QStringLiteral("SELECT SALDO") + onde), QLatin1String(c.saldo)) << c.cod;
        // The stock itself must come out unchanged. If posting the opening movement added to it as
        // well, 12.5 would become 25.
        EXPECT_EQ(valor(QStringLiteral("SELECT ESTUSO FROM TBPRODUTOS WHERE COD = '%1'").arg(QLatin1String(c.cod))),
                  QLatin1String(c.saldo));
    }
    // The single row is the one inserted above for product 00000004; product 00000003, with zero
    // stock, has none.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM TBESTOQUESDET WHERE PRODUTO IN ('00000003', '00000004')")),
              QStringLiteral("1"));
}

// The failure is provoked by a real conflict: a second connection holds an uncommitted movement of
// the product that the load wants to post.
TEST_F(MenuBanco, LoadFailureShowsItsMessage)
{
    executar(QStringLiteral("INSERT INTO TBPRODUTOS (COD, DESCRICAO, ESTUSO) VALUES ('00000001', 'ARROZ', 5)"));
    // Another workstation is posting a movement of the same product and has not committed.
    auto outra = novaConexao();
    // This transaction must stay open while the entry runs; ended earlier, there would be nothing
    // for the load to run into.
    fb::Transacao t(*outra);
    fb::Comando c(t, QStringLiteral("INSERT INTO TBESTOQUESDET (LOJA, PRODUTO, MOVIMENTO, ENTRADA, SAIDA, MD5) "
                                    "VALUES ('00000000', '00000001', '00000009', 1, 0, 0)"));
    c.executar();

    Sessao sessao(0);
    RoteiroModal mensagens(pontoMostrarMensagem);
    mensagens.semprePadrao(mrCancelar);
    executarEntrada(QStringLiteral("Carga1"));
    EXPECT_EQ(linhas(mensagens), QStringList{QStringLiteral("Erros ao na carga do sistema||")});
    t.rollback();
    // Zero rows once the other transaction is undone: the failed load left nothing half posted.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM TBESTOQUESDET")), QStringLiteral("0"));
}

// With the trigger gone, both switches must end in their own error message. The messages are
// compared as one list, so their order counts too: the question, the failure to switch off, then
// the failure to switch on.
TEST_F(MenuBanco, StockEntriesSwitchWithoutTheTriggerEndInErrors)
{
    // A database that lacks the stock-entry trigger.
    executar(QStringLiteral("DROP TRIGGER TG_ESTOQUE_ENTRADA"));
    RoteiroModal mensagens(pontoMostrarMensagem);
    // Only the first message, the question, is answered with yes; the ones after it get the
    // standing answer.
    mensagens.responder(mrSim).semprePadrao(mrCancelar);
    executarEntrada(QStringLiteral("DesativarEstoque1"));
    executarEntrada(QStringLiteral("AtivarEstoque1"));
    EXPECT_EQ(linhas(mensagens),
              (QStringList{
                  QStringLiteral("A T E N Ç Ã O|Essa operação irá desativar o registro de entradas no estoque.|"
                                 "Tem certeza que deseja continuar?"),
                  QStringLiteral("Não foi possível desativar as entradas do estoque.|Contate o suporte.|"),
                  QStringLiteral("Erro|Não foi possível reativar a entrada no estoque|Entre em contato com o suporte"),
              }));
    EXPECT_EQ(std::get<3>(mensagens.chamadas()[0]), TipoMensagem::Pergunta);
    EXPECT_EQ(std::get<4>(mensagens.chamadas()[0]), BotaoPadrao::Sim);
}

// The three blocks build on each other: no leaves the trigger active, yes switches it off, and the
// last block switches it on again. The ASSERT on the starting state matters because a trigger
// already off would make the first block prove nothing.
TEST_F(MenuBanco, StockEntriesSwitchOffAndOn)
{
    ASSERT_EQ(estadoGatilho(), QStringLiteral("0"));

    {
        // "&Não": nothing changes, the reminder still shows.
        RoteiroModal mensagens(pontoMostrarMensagem);
        mensagens.responder(mrNao).semprePadrao(mrCancelar);
        executarEntrada(QStringLiteral("DesativarEstoque1"));
        // An ASSERT, since the next line reads the second message by index and must not run with
        // fewer.
        ASSERT_EQ(mensagens.chamadas().size(), 2u);
        EXPECT_EQ(linhas(mensagens)[1], QStringLiteral("ATENÇÃO|Lembre-se de reativar as entradas!!!|"));
        EXPECT_EQ(estadoGatilho(), QStringLiteral("0"));
    }
    {
        RoteiroModal mensagens(pontoMostrarMensagem);
        mensagens.responder(mrSim).semprePadrao(mrCancelar);
        executarEntrada(QStringLiteral("DesativarEstoque1"));
        EXPECT_EQ(linhas(mensagens)[1], QStringLiteral("ATENÇÃO|Lembre-se de reativar as entradas!!!|"));
        EXPECT_EQ(estadoGatilho(), QStringLiteral("1"));
    }
    {
        RoteiroModal mensagens(pontoMostrarMensagem);
        mensagens.semprePadrao(mrCancelar);
        executarEntrada(QStringLiteral("AtivarEstoque1"));
        EXPECT_EQ(linhas(mensagens), QStringList{QStringLiteral("Entrada no estoque reativada||")});
        EXPECT_EQ(estadoGatilho(), QStringLiteral("0"));
    }
}

// --- The main window ----------------------------------------------------------------------------

namespace {

// Adds a real main window to the database fixture, with its folder and process end under the
// test's control.
class MenuPrincipal : public MenuBanco {
protected:
    // The window is built last, because the database, the stubbed process end and the program
    // folder must be in place before its constructor runs. The window belongs to janela;
    // frmPrincipal is only a second pointer to it.
    void SetUp() override
    {
        MenuBanco::SetUp();
        m_encerrar = TfrmPrincipal::encerrarProcesso;
        TfrmPrincipal::encerrarProcesso = [](int) {};
        QDir(pasta.path()).mkdir(QStringLiteral("data"));
        Ambiente::definirPastaPrograma(pasta.path());
        janela = std::make_unique<TfrmPrincipal>();
        frmPrincipal = janela.get();
    }
    // Undoes SetUp from the end: the window goes first, while the stub for ending the process is
    // still installed and the database is still there.
    void TearDown() override
    {
        janela.reset();
        TfrmPrincipal::encerrarProcesso = m_encerrar;
        Ambiente::definirPastaPrograma({});
        MenuBanco::TearDown();
    }
    // Gives null when no action has that name, so tests that loop over names check it before use.
    QAction *acao(const char *nome) { return janela->findChild<QAction *>(QString::fromLatin1(nome)); }
    // Lists captions in menu order, hidden entries included, since actions() returns those too.
    // The menu must exist, because the lookup is used straight away.
    QStringList legendas(const char *menu)
    {
        QStringList l;
        for (QAction *a : janela->findChild<QMenu *>(QString::fromLatin1(menu))->actions())
            l << a->text();
        return l;
    }

    std::unique_ptr<TfrmPrincipal> janela;

private:
    std::function<void(int)> m_encerrar;
};

} // namespace

// Captions are compared exactly, trailing blanks included, and in order. An empty key in the table
// below means the entry must have no shortcut.
TEST_F(MenuPrincipal, MenuTreeCaptionsKeysAndVisibility)
{
    EXPECT_EQ(legendas("Principal1"),
              (QStringList{"Clientes", "Estoque", "NF-e", "Controle Financeiro", "Controle de Crediários",
                           "Controle de Produção", "Usuários", "Vendedores", "Consultar Caixa", "Cadastro de Caixas",
                           "Cad. de Vendedores", "Cad de Cartões de Crédito", "Troca de Mercadorias", "Sair"}));
    EXPECT_EQ(legendas("Relatorios1"),
              (QStringList{"Clientes", "Produtos", "Vendas", "Movimentação de Caixa     ", "Conta Corrente", "Crediário",
                           "Cartões de Crédito", "Financeiros"}));
    EXPECT_EQ(legendas("Implantacao1").size(), 16);
    EXPECT_EQ(legendas("ChequesRecebidos1"), (QStringList{"Lancamentos /  Manutenção", "Consulta"}));

    struct Tecla { const char *nome; const char *tecla; };
    for (const Tecla &t : {Tecla{"Clientes1", "Ctrl+C"}, Tecla{"CadProdutos1", "Ctrl+P"}, Tecla{"EntradasXML1", "Ctrl+X"},
                           Tecla{"LancarContasClientes1", "Ctrl+K"}, Tecla{"Usuarios1", "Ctrl+U"},
                           Tecla{"MudarUsuarios1", "F5"}, Tecla{"AutorizarLimites1", "F10"}, Tecla{"Sair1", ""}}) {
        ASSERT_NE(acao(t.nome), nullptr) << t.nome;
        EXPECT_EQ(acao(t.nome)->shortcut(), QKeySequence(QString::fromLatin1(t.tecla))) << t.nome;
    }
    struct Estado { const char *nome; bool visivel, habilitado; };
    for (const Estado &e : {Estado{"ControleProducao1", false, true}, Estado{"CartoesProprio1", false, true},
                            Estado{"RelComissao1", false, true}, Estado{"ContarCadastros1", false, true},
                            Estado{"Bancos1", true, false}, Estado{"RelMaisVendidos1", true, false},
                            Estado{"Clientes1", true, true}}) {
        ASSERT_NE(acao(e.nome), nullptr) << e.nome;
        EXPECT_EQ(acao(e.nome)->isVisible(), e.visivel) << e.nome;
        // Qt switches an invisible action off, so the enabled state is compared only for visible
        // entries; the true given for the hidden ones is never read.
        if (e.visivel) {
            EXPECT_EQ(acao(e.nome)->isEnabled(), e.habilitado) << e.nome;
        }
    }
}

// The keys work from the main window itself, with no menu open; a hidden entry's never does.
TEST_F(MenuPrincipal, ShortcutsRunTheirEntries)
{
    // Shown without the data module, so the start after login stays out of the way.
    TdmDados *dados = std::exchange(dmDados, nullptr);
    janela->show();
    janela->activateWindow();
    const bool ativa = QTest::qWaitForWindowActive(janela.get());
    // Put back before the ASSERT, which may leave the function: TearDown and later tests need the
    // data module.
    dmDados = dados;
    ASSERT_TRUE(ativa);
    Aberturas aberturas({"TfrmCadClientes", "TfrmCadFornecedores", "TfrmAutorizaLimite"});
    Sessao sessao(2);
    RoteiroModal mensagens(pontoMostrarMensagem);
    mensagens.semprePadrao(mrCancelar);
    // Qt runs a shortcut only in the active window, which is why the test waited for it. At level
    // 2 the first two keys open their windows and the last two are refused, hence two openings and
    // two messages.
    QTest::keyClick(janela.get(), Qt::Key_C, Qt::ControlModifier);
    QTest::keyClick(janela.get(), Qt::Key_F, Qt::ControlModifier);
    QTest::keyClick(janela.get(), Qt::Key_U, Qt::ControlModifier); // L<2 at level 2: refused
    QTest::keyClick(janela.get(), Qt::Key_F10);                    // the same
    EXPECT_EQ(aberturas.abertas, (QStringList{"TfrmCadClientes", "TfrmCadFornecedores"}));
    EXPECT_EQ(linhas(mensagens), (QStringList{kAdm, kAdm}));
}

// Both windows are answered by a script instead of being shown. The two callbacks are used in
// order, the first for the user register and the second for the about window.
TEST_F(MenuPrincipal, UsersOpensTheRegisterAndAboutShowsTheVersion)
{
    Sessao sessao(1);
    CodUsuario = QStringLiteral("00000001");
    QStringList janelas;
    RoteiroModal exibir(pontoExibirModal);
    exibir.semprePadrao(0);
    exibir.responderCom([&](const auto &c) {
        // If another kind of window arrives, the cast gives null and an empty text is stored, so
        // the comparison fails instead of the test crashing.
        auto *cad = qobject_cast<TfrmCadUsuarios *>(std::get<0>(c));
        janelas << (cad ? cad->codAtual() : QString());
        return 0;
    });
    exibir.responderCom([&](const auto &c) {
        auto *sobre = qobject_cast<TfrmSobre *>(std::get<0>(c));
        janelas << (sobre ? sobre->Label2->text() : QString());
        return 0;
    });
    janela->btUsuarios->click();
    janela->Sobre1->trigger();
    EXPECT_EQ(janelas, (QStringList{QStringLiteral("00000001"), ObterVersao()}));

    RoteiroModal mensagens(pontoMostrarMensagem);
    mensagens.semprePadrao(mrCancelar);
    // Changed directly on the global; the Sessao above still restores the value from before the
    // test.
    NivelAcesso = 2;
    acao("Usuarios1")->trigger();
    EXPECT_EQ(linhas(mensagens), QStringList{kAdm});
    // Still the two windows from before: the refused entry showed its message and opened nothing.
    EXPECT_EQ(exibir.chamadas().size(), 2u);
    CodUsuario.clear();
}

// The message window is a child of the main window, which deletes it. The test therefore only
// clears the global pointer at the end and must not delete the object.
TEST_F(MenuPrincipal, MessagesButtonRollsTheMessagesOut)
{
    frmMensagem = new TfrmMensagem(janela.get());
    janela->btMensagens->click();
    EXPECT_TRUE(frmMensagem->isVisible());
    EXPECT_FALSE(frmMensagem->isModal());
    frmMensagem = nullptr;
}

// Both ways out, the button and the menu entry, must ask first, hence two messages. With no as the
// answer, the window has to be still visible, which is why it is shown at the start.
TEST_F(MenuPrincipal, CloseButtonAsksBeforeEnding)
{
    janela->show();
    RoteiroModal mensagens(pontoMostrarMensagem);
    mensagens.semprePadrao(mrNao);
    janela->btFechar->click();
    acao("Sair1")->trigger();
    EXPECT_EQ(mensagens.chamadas().size(), 2u);
    EXPECT_TRUE(janela->isVisible());
}
