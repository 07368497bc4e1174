/*
 * Exercises the menu as a whole and the save notices of some of its windows, with the modal
 * windows and prompts answered by scripts. The first tests run single entries and check the window
 * class, the shortcut, the access rule and the choice between two product registers. A larger one
 * walks through the entries that have an action, twice, under different prompt answers, and
 * collects failures instead of stopping at the first. The last fixture builds its windows
 * directly, saves once with success and once with a conflict, and compares the status bar. Globals
 * and replaced handlers are shared by the whole process, so each test puts back what it changed.
 */
#include "support/janelas/DadosTeste.h"

#include "app/Programa.h"
#include "platform/Ambiente.h"
#include "credit/untCadMovimentoCC.h"
#include "credit/untLancaConta.h"
#include "finance/untAlteraContaPagar.h"
#include "masterdata/untCadContador.h"
#include "masterdata/untCadEmpresa.h"
#include "shell/untDados.h"
#include "shell/untMenu.h"
#include "shell/untPrincipal.h"
#include "shell/regras/Usuarios.h"
#include "shell/untRotinas.h"

#include "credit/untPesOperacoes.h"
#include "dataimport/untImportar.h"
#include "masterdata/PaginasProduto.h"
#include "masterdata/untCadClientes.h"
#include "masterdata/untEtiquetas.h"
#include "masterdata/untPesForn.h"
#include "masterdata/untPesSimples.h"
#include "platform/ExecutarShell.h"
#include "shell/CapturaFoto.h"
#include "shell/untAppException.h"
#include "shell/untAutoriza.h"
#include "shell/untCadUsuarios.h"
#include "shell/untInfData.h"
#include "shell/untPesCFOP.h"
#include "shell/untPesCST.h"
#include "shell/untPesCidades.h"
#include "shell/untPesCli.h"
#include "shell/untPesGrupo.h"
#include "shell/untPesNCM.h"
#include "shell/untPesProd.h"
#include "shell/untRelatorioBase.h"
#include "shell/untSelecionarCor.h"
#include "shell/untSenha.h"
#include "stock/untAbrirCancelada.h"
#include "stock/untEstoqueManual.h"
#include "stock/untImportacaoXMLs.h"
#include "stock/untImportarXML.h"
#include "stock/untPesProdPed.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QStatusBar>
#include <QTemporaryDir>

#include <gtest/gtest.h>

class MenuJanelas : public DadosTeste {
protected:
    void SetUp() override
    {
        DadosTeste::SetUp();
        registrarJanelasDoMenu();
    }
};

// The registered windows open for real: created, shown modally, freed.
TEST_F(MenuJanelas, CompanyAndAccountantEntriesOpenTheirRegisters)
{
    QStringList abertas;
    RoteiroModal exibir(pontoExibirModal);
    exibir.semprePadrao(0);
    // Answers are used in the order they are queued: this one expects the company window and the
    // next the accountant's. Windows opened the other way round would both be noted as "?".
    exibir.responderCom([&](const auto &c) {
        abertas << (qobject_cast<TfrmCadEmpresa *>(std::get<0>(c)) ? "TfrmCadEmpresa" : "?");
        return 0;
    });
    exibir.responderCom([&](const auto &c) {
        abertas << (qobject_cast<TfrmCadContador *>(std::get<0>(c)) ? "TfrmCadContador" : "?");
        return 0;
    });
    executarEntrada(QStringLiteral("DadosEmpresa1"));
    executarEntrada(QStringLiteral("DadosContador1"));
    EXPECT_EQ(abertas, (QStringList{"TfrmCadEmpresa", "TfrmCadContador"}));
}

// "Lancar contas dos clientes" (Ctrl+K) opens the posting window, below access level 2 only.
TEST_F(MenuJanelas, CustomerAccountsEntryOpensThePostingWindow)
{
    // The shortcut and the rule are read from the entry's own data; the calls below then check
    // that the rule is really applied at levels 1 and 2.
    const EntradaMenu *e = entradaMenu(QStringLiteral("LancarContasClientes1"));
    ASSERT_TRUE(e);
    EXPECT_STREQ(e->atalho, "Ctrl+K");
    EXPECT_EQ(e->regra, Regra::Nivel2);

    const int nivel = NivelAcesso;
    QStringList abertas;
    RoteiroModal exibir(pontoExibirModal);
    exibir.semprePadrao(0);
    exibir.responderCom([&](const auto &c) {
        abertas << (qobject_cast<TfrmLancaConta *>(std::get<0>(c)) ? "TfrmLancaConta" : "?");
        return 0;
    });
    NivelAcesso = 1;
    executarEntrada(QStringLiteral("LancarContasClientes1"));
    EXPECT_EQ(abertas, (QStringList{"TfrmLancaConta"}));

    RoteiroModal mensagens(pontoMostrarMensagem);
    mensagens.semprePadrao(mrCancelar);
    NivelAcesso = 2;
    executarEntrada(QStringLiteral("LancarContasClientes1"));
    NivelAcesso = nivel;
    EXPECT_EQ(abertas.size(), 1);
    // The refusal must be told exactly once. ASSERT stops here on an empty script, before ultima()
    // is read.
    ASSERT_EQ(mensagens.chamadas().size(), 1u);
    EXPECT_EQ(std::get<0>(mensagens.ultima()), QStringLiteral("Acesso não permitido"));
}

// "Cad. Produtos" opens the older register when the options ask for it, outside PAF mode only.
TEST_F(MenuJanelas, ProductEntryOpensTheOlderRegisterWhenAsked)
{
    // Three globals steer this entry. They are put back before the comparison, so its result has
    // no effect on later tests.
    const bool paf = ModoPAF, antigo = UsarCadProdAnt;
    const int nivel = NivelAcesso;
    NivelAcesso = 1;
    QStringList abertas;
    RoteiroModal exibir(pontoExibirModal);
    exibir.semprePadrao(0);
    for (int i = 0; i < 2; ++i)
        exibir.responderCom([&](const auto &c) {
            // The meta-object gives the class of the object actually created, even though the
            // answer only receives a QDialog pointer.
            abertas << QString::fromLatin1(std::get<0>(c)->metaObject()->className());
            return 0;
        });
    // This option stays on for both calls and only ModoPAF changes: false gives TfrmCadProds, true
    // gives TfrmCadProdutos in spite of the option.
    UsarCadProdAnt = true;
    ModoPAF = false;
    executarEntrada(QStringLiteral("CadProdutos1"));
    ModoPAF = true;
    executarEntrada(QStringLiteral("CadProdutos1"));
    ModoPAF = paf;
    UsarCadProdAnt = antigo;
    NivelAcesso = nivel;
    EXPECT_EQ(abertas, (QStringList{"TfrmCadProds", "TfrmCadProdutos"}));
}

namespace {

// Answers every call of an entry point with one function, for its lifetime.
template <typename Assinatura>
class Sempre;
// The specialisation splits the signature into result and arguments, so the handler's type always
// matches that of the entry point. The object keeps a reference to the point, which therefore has
// to outlive it.
template <typename R, typename... A>
class Sempre<R(A...)> {
public:
    Sempre(PontoModal<R(A...)> &ponto, std::function<R(A...)> f) : m_ponto(ponto)
    {
        // substituir hands back the handler that was there before; keeping it lets the destructor
        // reinstall it. Holders on the same point must end in reverse order of creation, as locals
        // do, or an older handler would come back too late.
        m_anterior = m_ponto.substituir(std::make_unique<std::function<R(A...)>>(std::move(f)));
    }
    ~Sempre() { m_ponto.substituir(std::move(m_anterior)); }

private:
    PontoModal<R(A...)> &m_ponto;
    std::unique_ptr<std::function<R(A...)>> m_anterior;
};

// A prompt answered with its empty answer for the holder's lifetime.
template <typename R, typename... A>
std::shared_ptr<void> cancelado(PontoModal<R(A...)> &ponto)
{
    // A shared_ptr<void> still remembers how to destroy the typed script it was made from. That
    // lets scripts of different signatures sit in one array and each undo its own replacement when
    // the array goes.
    auto r = std::make_shared<RoteiroModal<R(A...)>>(ponto);
    r->semprePadrao(R{});
    return r;
}

} // namespace

// Every entry of the menus and the tool bar, with every prompt answered as a person who gives up
// would: once with dates that are no dates (pick lists answered, so the dates are reached), once
// with every prompt cancelled. Nothing may be logged as an error, and after a date was refused no
// window nor preview may open.
TEST_F(MenuJanelas, EveryEntrySurvivesRefusedAndCancelledPrompts)
{
    const int nivel = NivelAcesso;
    // Level 0 is below the limit of 2 used by the guarded entries above, so their access rule does
    // not stop them before they reach a prompt.
    NivelAcesso = 0;
    const auto encerrar = TfrmPrincipal::encerrarProcesso;
    // An entry that ends the program would otherwise end the test run with it.
    TfrmPrincipal::encerrarProcesso = [](int) {};
    // Both replacements report success without starting anything, so entries that launch a program
    // or open a file carry on as if it had worked.
    const auto lancador = ExecutarShell::substituirLancador([](const QString &, const QStringList &) { return true; });
    const auto abridor = ExecutarShell::substituirAbridor([](const QString &) { return true; });
    QTemporaryDir pastaLog;
    TAppException log;
    log.ErrorLog = pastaLog.filePath(QStringLiteral("Cvterros.log"));
    log.ShowExcep = false;
    // The new handler is a local object, so the previous one has to be reinstalled before this
    // function returns. Its log lies in a temporary folder that is removed with pastaLog.
    TAppException *tratador = TAplicacao::tratador();
    TAplicacao::instalarTratador(&log);

    // The handlers below capture these variables by reference. They are declared first so that
    // they are destroyed last, after the handlers have been taken out.
    QString entrada;
    bool datasRuins = true; // false: every prompt cancelled
    bool recusou = false;   // a date was refused in this entry
    int prompts = 0;        // a prompt asked again and again is given up
    QStringList falhas;
    // Opening a window is normal until a bad date has been handed out in the same entry; from then
    // on it is recorded as a failure. The 0 is returned either way, as the window's modal result.
    const auto aberta = [&](const QString &o) {
        if (recusou)
            falhas << entrada + QStringLiteral(": abriu ") + o + QStringLiteral(" depois da data recusada");
        return 0;
    };
    // Gives a pick in the bad-date pass, so that an entry asking for a customer or group first
    // still gets to its date, and no pick in the cancelled pass.
    const auto escolha = [&](QVariantHash h) -> EscolhaPesquisa {
        if (!datasRuins)
            return std::nullopt;
        return h;
    };
    Sempre<int(QDialog *)> exibir(pontoExibirModal, [&](QDialog *j) {
        return aberta(QString::fromLatin1(j->metaObject()->className()));
    });
    Sempre<int(std::shared_ptr<const rel::Documento>)> previa(
        pontoVisualizarRelatorio, [&](std::shared_ptr<const rel::Documento>) { return aberta("a prévia de um relatório"); });
    Sempre<std::optional<QString>()> datas(pontoInfData, [&]() -> std::optional<QString> {
        // The counter is shared with the period prompt and starts again for each entry. Prompts 1
        // to 20 get the bad date and the 21st gets an empty answer, which lets an entry that keeps
        // asking until the date is valid come to an end. In the cancelled pass the first condition
        // already decides and the counter does not move.
        if (!datasRuins || ++prompts > 20)
            return std::nullopt;
        // Set when the bad date is handed out, without waiting to see how the entry reacts, so
        // whatever opens next counts as opened after the refusal.
        recusou = true;
        return QStringLiteral("31/02/2026");
    });
    Sempre<std::optional<TextosPeriodo>()> periodos(pontoInfPeriodo, [&]() -> std::optional<TextosPeriodo> {
        if (!datasRuins || ++prompts > 20)
            return std::nullopt;
        recusou = true;
        // Only the start is impossible, as February has no 31st day; the end is a real date. An
        // entry that checked just the end of the period would be caught here.
        return TextosPeriodo{QStringLiteral("31/02/2026"), QStringLiteral("01/03/2026")};
    });
    Sempre<EscolhaPesquisa()> clientes(pontoPesquisarCliente, [&] {
        return escolha({{"COD", "00000001"}, {"NOME", "CONSUMIDOR"}});
    });
    Sempre<EscolhaPesquisa()> grupos(pontoPesquisarGrupo, [&] { return escolha({{"COD", "00000001"}, {"DESCRICAO", "GERAL"}}); });
    Sempre<EscolhaPesquisa()> fornecedores(pontoPesquisarFornecedor, [&] {
        return escolha({{"COD", "00000001"}, {"NOME", "FORNECEDOR"}});
    });
    // The same answer serves whichever simple register is asked for, so it carries both NOME and
    // DESCRICAO.
    Sempre<EscolhaPesquisa(CadastroSimples)> simples(pontoPesquisarSimples, [&](CadastroSimples) {
        return escolha({{"COD", "001"}, {"NOME", "VENDEDOR"}, {"DESCRICAO", "GERAL"}});
    });
    RoteiroModal mensagens(pontoMostrarMensagem);
    mensagens.semprePadrao(mrCancelar);
    RoteiroModal atencao(pontoMostrarAtencao);
    atencao.semprePadrao(mrCancelar);
    // The other prompts give up: an empty answer, no pick, a refused supervisor.
    const std::shared_ptr<void> cancelados[] = {
        cancelado(pontoPedirTexto),       cancelado(pontoPedirAutorizacao),     cancelado(pontoInfHora),
        cancelado(pontoPesquisarCST),     cancelado(pontoPesquisarCidade),      cancelado(pontoPesquisarNCM),
        cancelado(pontoPesquisarOperacao), cancelado(pontoPesquisarProdutoPedido), cancelado(pontoPesquisarCFOP),
        cancelado(pontoPesquisarProduto), cancelado(pontoEscolherArquivoFoto),  cancelado(pontoEscolherPastaImportacao),
        cancelado(pontoAbrirFoto),        cancelado(pontoSelecionarPasta),      cancelado(pontoCaixaEntrada),
        cancelado(pontoSelecionarArquivoNFe), cancelado(pontoEscolherFonte),    cancelado(pontoAbrirCancelada),
        cancelado(pontoSelecionarCor),
    };
    // Login succeeds in both passes, unlike the prompts above, so an entry that asks for it goes
    // on.
    RoteiroModal login(pontoLogin);
    login.semprePadrao(true);

    for (const bool ruins : {true, false}) {
        datasRuins = ruins;
        for (const EntradaMenu &e : entradasMenu()) {
            // An entry without an action has nothing to run.
            if (!e.acao)
                continue;
            entrada = QString::fromLatin1(e.nome) + (ruins ? QStringLiteral(" (datas inválidas)")
                                                           : QStringLiteral(" (tudo cancelado)"));
            // Reset for each entry; a refusal left over from the previous one would turn a normal
            // opening into a failure.
            recusou = false;
            prompts = 0;
            // QFileInfo reports size 0 for a file that does not exist, so the first error ever
            // logged is noticed as well.
            const qint64 antes = QFileInfo(log.ErrorLog).size();
            executarEntrada(QString::fromLatin1(e.nome));
            QFile arquivo(log.ErrorLog);
            if (QFileInfo(log.ErrorLog).size() != antes && arquivo.open(QIODevice::ReadOnly)) {
                // Skips what earlier entries logged. If the file grew from 120 to 300 bytes, only
                // the last 180 are reported under this entry's name.
                arquivo.seek(antes);
                falhas << entrada + QStringLiteral(": erro registrado: ") + QString::fromUtf8(arquivo.readAll()).simplified();
            }
        }
    }
    // Failures were only collected in the loop, so one run names every entry that went wrong, one
    // per line.
    EXPECT_TRUE(falhas.isEmpty()) << qPrintable(falhas.join(u'\n'));

    // Must happen while log is still alive, since it is the handler being replaced.
    TAplicacao::instalarTratador(tratador);
    ExecutarShell::substituirAbridor(abridor);
    ExecutarShell::substituirLancador(lancador);
    TfrmPrincipal::encerrarProcesso = encerrar;
    NivelAcesso = nivel;
}

// A save that goes through says so in the window's status bar; a save that fails right after it
// leaves no word of success there. One row per window: its text, a save that works and one that
// fails (another workstation holding or closing the same row).
class AvisoDeGravacao : public DadosTeste {
protected:
    void SetUp() override
    {
        DadosTeste::SetUp();
        // A fixed clock keeps the windows' dates independent of the day the test runs; TearDown
        // hands back an empty date and time.
        Ambiente::definirAgora(QDateTime(QDate(2026, 3, 15), QTime(10, 0)));
        CodUsuario = QStringLiteral("00000001");
        executar(QStringLiteral("UPDATE OR INSERT INTO TBOPCOES (CAIXA, LOJA) VALUES ('001', 'LOJA') MATCHING (CAIXA)"));
        executar(QStringLiteral("INSERT INTO TBCLIENTES (COD, NOME, TIPO, SALDOCC) VALUES "
                                "('00000001', 'ANA MARIA', 'CONTA CORRENTE', 100)"));
        executar(QStringLiteral("INSERT INTO TBCCOPERACAO (COD, DESCRICAO, TIPO, CAIXA) VALUES "
                                "('00000001', 'COMPRA A PRAZO', 'D', 'N')"));
        executar(QStringLiteral("INSERT INTO TBPRODUTOS (COD, DESCRICAO, PRECO, CUSTO, RELACAO) VALUES "
                                "('00000001', 'ARROZ 5KG', 10, 6, 1)"));
        // The instalment starts unpaid with the value 100, so both later values, 90,50 and 80,00,
        // can be told from the starting one.
        executar(QStringLiteral("INSERT INTO TBCONTASPAGAR (COD, TIPO, HISTORICO, VALOR, VENCIMENTO, FORNECEDOR, PAGO) "
                                "VALUES ('00000004', 'BOLETO', 'ALUGUEL', 100, '2026-03-20', '00000099', 'N')"));
    }
    void TearDown() override
    {
        CodUsuario.clear();
        Ambiente::definirAgora({});
        DadosTeste::TearDown();
    }
    // Runs `gravar` while another workstation holds `sql` uncommitted.
    void comOutraEstacao(const QString &sql, const std::function<void()> &gravar)
    {
        // A lock conflict needs a second transaction, so the other workstation gets a connection
        // of its own.
        auto outra = novaConexao();
        fb::Transacao trava(*outra);
        trava.executar(sql);
        gravar();
        // Runs only after gravar has returned, so the row is held during the whole save. Rolling
        // back also keeps the other station's change out of the rows counted afterwards.
        trava.rollback();
    }
};

TEST_F(AvisoDeGravacao, SaveSaysSoAndAFailureRightAfterDoesNot)
{
    struct Caso {
        const char *janela;
        QString aviso;
        std::function<std::unique_ptr<QWidget>()> abrir;
        std::function<void(QWidget &)> gravar, gravarComFalha;
        QString contagem; // rows the good save left and the failing one did not add to
        QString esperado;
    };
    // Used for both the good and the failing save, so the two differ only in what the other
    // workstation holds.
    auto movimento = [](QWidget &w) {
        auto &j = static_cast<TfrmCadMovimentoCC &>(w);
        j.btNovoClick();
        j.CLIENTE->setText(QStringLiteral("1"));
        // Setting text from code moves no focus, so the exit handlers are called by hand, each
        // right after its field is filled.
        j.CLIENTEExit();
        j.OPERACAO->setText(QStringLiteral("1"));
        j.OPERACAOExit();
        j.VALOR->setText(QStringLiteral("40,00"));
        j.btGravarClick();
    };
    auto estoque = [](QWidget &w) {
        auto &j = static_cast<TfrmEstoqueManual &>(w);
        j.novo();
        j.edPesquisa->setText(QStringLiteral("1"));
        // The product is looked up before the quantity is typed, and recalcular runs before the
        // save, in the order a person would go through the window.
        j.buscar();
        j.edEntrada->setText(QStringLiteral("5"));
        j.recalcular();
        j.gravar();
    };
    auto parcela = [](QWidget &w, const char *valor) {
        auto &j = static_cast<TfrmAlteraContaPagar &>(w);
        j.btAlterarClick();
        j.edValor->setText(QString::fromLatin1(valor));
        j.btGravarClick();
    };
    auto usuario = [](QWidget &w) { static_cast<TfrmCadUsuarios &>(w).Gravar(); };
    const std::vector<Caso> casos{
        {"Movimentar Conta-Corrente", QStringLiteral("Movimento gravado"),
         [&] { return std::make_unique<TfrmCadMovimentoCC>(*db, QStringLiteral("001")); }, movimento,
         [&](QWidget &w) {
             // Setting NOME to itself changes no data but still makes the other transaction hold
             // the customer's row. The failing save must leave TBCCHISTORICO with the single row
             // of the good one.
             comOutraEstacao(QStringLiteral("UPDATE TBCLIENTES SET NOME = NOME WHERE COD = '00000001'"),
                             [&] { movimento(w); });
         },
         QStringLiteral("SELECT COUNT(*) FROM TBCCHISTORICO"), QStringLiteral("1")},
        {"Movimentação de estoque", QStringLiteral("Movimento lançado no estoque"),
         [&] {
             auto j = std::make_unique<TfrmEstoqueManual>(*db, nullptr, QStringLiteral("001"));
             // Makes the "1" typed by the script be searched as a product code.
             j->mudarModo(Estoque::ModoBusca::Codigo);
             return j;
         },
         estoque,
         [&](QWidget &w) {
             // This row is never committed, so the expected count of 1 stands for the good save
             // alone.
             comOutraEstacao(QStringLiteral("INSERT INTO TBESTOQUESDET (LOJA, PRODUTO, MOVIMENTO, ENTRADA, SAIDA, "
                                            "HISTORICO) VALUES ('00000000', '00000001', '00000000', 0, 1, 'B')"),
                             [&] { estoque(w); });
         },
         QStringLiteral("SELECT COUNT(*) FROM TBESTOQUESDET"), QStringLiteral("1")},
        {"Manutenção de Parcela", QStringLiteral("Parcela gravada"),
         [&] { return std::make_unique<TfrmAlteraContaPagar>(*db, QStringLiteral("00000004")); },
         [&](QWidget &w) { parcela(w, "90,50"); },
         [&](QWidget &w) {
             // Paid on another workstation while it was being edited.
             executar(QStringLiteral("UPDATE TBCONTASPAGAR SET PAGO = 'S' WHERE COD = '00000004'"));
             // A value other than the 90,50 saved before: if the refused save wrote anyway, the
             // query would no longer give 90.500. This case compares a stored value, not a number
             // of rows.
             parcela(w, "80,00");
         },
         QStringLiteral("SELECT VALOR FROM TBCONTASPAGAR WHERE COD = '00000004'"), QStringLiteral("90.500")},
        {"Cadastro de Usuários", QStringLiteral("Registro gravado"),
         [&] {
             auto j = std::make_unique<TfrmCadUsuarios>();
             j->abrir();
             return j;
         },
         [&](QWidget &w) {
             auto &j = static_cast<TfrmCadUsuarios &>(w);
             j.Novo();
             j.edNome->setText(QStringLiteral("ANA"));
             j.edSenha->setText(QStringLiteral("X1"));
             j.edConfirmacao->setText(QStringLiteral("X1"));
             j.edAcesso->setText(QStringLiteral("2"));
             usuario(w);
         },
         [&](QWidget &w) {
             auto &j = static_cast<TfrmCadUsuarios &>(w);
             // Editing starts before the row is deleted below, so the window holds a user that is
             // gone by the time it saves. The new name lets the query show that the failing save
             // neither changed nor recreated the row: the count of ANA PAULA stays 0.
             j.Alterar();
             j.edNome->setText(QStringLiteral("ANA PAULA"));
             // Removed on another workstation while it was being edited.
             executar(QStringLiteral("DELETE FROM TBUSER WHERE NOME = 'ANA'"));
             usuario(w);
         },
         QStringLiteral("SELECT COUNT(*) FROM TBUSER WHERE NOME = 'ANA PAULA'"), QStringLiteral("0")},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.janela);
        RoteiroModal mensagens(pontoMostrarMensagem);
        // Any question asked while saving is answered yes, so the save is not given up halfway.
        mensagens.semprePadrao(mrSim);
        const std::unique_ptr<QWidget> janela = c.abrir();
        auto *barra = janela->findChild<QStatusBar *>();
        ASSERT_TRUE(barra);
        // Taken before the first save: this is the text the bar must show again once the second
        // save has failed.
        const QString antes = barra->currentMessage();
        c.gravar(*janela);
        EXPECT_EQ(barra->currentMessage(), c.aviso);
        // Saves a picture of the window only when the variable names a folder; the result of the
        // test does not depend on it. The window's title is cut to 12 characters for the file
        // name.
        if (const QString pasta = qEnvironmentVariable("CORVANTEL_CAPTURA_DIR"); !pasta.isEmpty())
            janela->grab().save(pasta + QStringLiteral("/aviso_%1.png").arg(QString::fromUtf8(c.janela).left(12)));
        // The failing save has to add at least two messages: with 1 so far, the total must reach
        // 3. A single new message is not enough to pass.
        const size_t mensagensAntes = mensagens.chamadas().size();
        // The same window is used again, so the success notice is still showing when this save
        // starts and has to be gone when it fails.
        c.gravarComFalha(*janela);
        EXPECT_GT(mensagens.chamadas().size(), mensagensAntes + 1) << "the failure is told in a message";
        EXPECT_EQ(barra->currentMessage(), antes);
        // Read after both saves, so it shows at once that the good one was stored and that the
        // failing one left nothing behind.
        EXPECT_EQ(valor(c.contagem), c.esperado);
    }
}
