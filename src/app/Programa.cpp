/*
 * Wires the program together at start-up: it ties the names used by the main menu to code that
 * opens the matching windows, then builds the main window, the data module and a set of long-lived
 * helper windows. Registration stores factories and function pointers, so a menu window is made
 * when its entry is used, while the helpers are built once and reached through globals. The main
 * window must come before the data module, and the data module before the helpers built on its
 * connection. Helpers are children of the main window, and some are also handed to it for release
 * at shutdown. Failures during start-up are reported and turned into a false result.
 */
#include "app/Programa.h"

#include "app/LancadoresRelatorio.h"

#include "dataimport/untImportar.h"
#include "dataimport/untImportarQuirno.h"

#include "credit/untAutorizaAd.h"
#include "credit/untAutorizaLimite.h"
#include "credit/untRelCrediario.h"
#include "credit/untRelTotCrediario.h"
#include "credit/untCadCCOperacoes.h"
#include "credit/untCadMovimentoCC.h"
#include "credit/untCcToCrediario.h"
#include "credit/untCadCartas.h"
#include "credit/untContCobranca.h"
#include "credit/untEmCobranca.h"
#include "credit/untEstornaCred.h"
#include "credit/untManutencaoCred.h"
#include "credit/untRelTelCobranca.h"
#include "credit/untConsultaCrediario.h"
#include "credit/untConsultaHistorico.h"
#include "credit/untExtratoCC.h"
#include "credit/DetalheVenda.h"
#include "credit/untHistMovimentacao.h"
#include "credit/untLancaConta.h"
#include "dataimport/untImportarShopCahs.h"
#include "finance/untCadChequesR.h"
#include "finance/untConsCheques.h"
#include "finance/untCaixaGeral.h"
#include "finance/untConsCaixa.h"
#include "finance/untConsContCartoes.h"
#include "finance/untConsultaComissoes.h"
#include "finance/untRecuperarDAV.h"
#include "finance/untRelCaixa.h"
#include "finance/untResumoDeCaixa.h"
#include "finance/untContasAPagar.h"
#include "finance/untContasPagas.h"
#include "finance/untConsultaVendas.h"
#include "finance/untDetVendas.h"
#include "finance/untTroca.h"
#include "finance/untLancaDespesas.h"
#include "credit/untNegativar.h"
#include "credit/untRelContaCli.h"
#include "masterdata/untCPF.h"
#include "masterdata/untCadAlicotas.h"
#include "credit/untResumoCC.h"
#include "finance/untRelCadastros.h"
#include "finance/untRelatoriosVendas.h"
#include "finance/untRelVendas.h"
#include "finance/untVendLB.h"
#include "finance/untVendPromocao.h"
#include "finance/untSeletoresRelatorio.h"
#include "masterdata/untCadClientes.h"
#include "masterdata/untCadContador.h"
#include "masterdata/untCadEmpresa.h"
#include "masterdata/untCadFornecedores.h"
#include "masterdata/untCadGrupos.h"
#include "masterdata/untCadProds.h"
#include "masterdata/untCadProdutos.h"
#include "masterdata/untCadSimples.h"
#include "masterdata/untCadSubGrupos.h"
#include "masterdata/untEditarNCM.h"
#include "masterdata/untPesSimples.h"
#include "platform/TraducaoQt.h"
#include "shell/Controles.h"
#include "shell/untAguarde.h"
#include "stock/ImprimirEstoqueBaixo.h"
#include "stock/untBarras.h"
#include "nfe/untGerenciarNFE.h"
#include "nfe/untNotaEletronica.h"
#include "stock/untCadEstoque.h"
#include "stock/untConsEntradas.h"
#include "stock/untConsPedidos.h"
#include "stock/untImportacaoXMLs.h"
#include "stock/untImportarXML.h"
#include "stock/untOpRelatorio.h"
#include "stock/untProducao.h"
#include "stock/untProdutoseCodigos.h"
#include "stock/untSelGrupo.h"
#include "stock/untEstoqueManual.h"
#include "stock/untInventario.h"
#include "stock/untMovEstoque.h"
#include "dataimport/untAjustarCodigos.h"
#include "stock/untEntradaProdutos.h"
#include "stock/untPedidos.h"
#include "stock/untPrecos.h"
#include "stock/untSelecionarUnidades.h"
#include "shell/untAutoriza.h"
#include "shell/untAppException.h"
#include "shell/untDados.h"
#include "shell/untEntreTexto.h"
#include "shell/untInfData.h"
#include "shell/untInfo.h"
#include "shell/untInformacao.h"
#include "shell/untMenu.h"
#include "shell/untPesCFOP.h"
#include "shell/untPesCST.h"
#include "shell/untPesCli.h"
#include "shell/untPesGrupo.h"
#include "shell/untPesNCM.h"
#include "shell/untPesProd.h"
#include "shell/untPrincipal.h"

#include <QApplication>

namespace {

// Takes the pointer by reference so the caller's own global is cleared, not a copy. T must be a
// complete type here, or delete could not run its destructor; that is why the window's header has
// to be included.
template <typename T>
void liberar(T *&global)
{
    // Deleting null does nothing, so a window that was already destroyed, and whose global criar's
    // handler has cleared, passes through here harmlessly.
    delete global;
    // For windows stored through criar the destroyed handler has already cleared the global during
    // the delete; this line gives the same result for a pointer that was set without it.
    global = nullptr;
}

// A task window made on the main connection, under its class name.
template <typename Janela>
void registrarNoBanco(const char *chave)
{
    // The lambda captures nothing and reads dmDados and janelaPrincipal() when it runs. This
    // matters because iniciarPrograma registers the windows before dmDados exists, so the
    // connection must not be taken at registration. The compiler checks Janela but not the text of
    // chave: a misspelled key still compiles and registers under the wrong name.
    registrarAcao(QString::fromLatin1(chave),
                  abrirJanelaCriada([] { return new Janela(dmDados->BDCorvantel, janelaPrincipal()); }));
}

// A start-up window into its global; the global forgets it when the main window takes it along.
template <typename T>
void criar(T *&global, T *janela)
{
    // The handler below keeps a reference to the caller's pointer variable, not to this parameter,
    // so the variable must outlive the window. The namespace-level globals passed by
    // iniciarPrograma do; a local pointer would leave the handler with a dangling reference.
    global = janela;
    // Qt emits destroyed from the QObject destructor, when the derived window is already gone, so
    // the handler compares addresses and must not call into the window. With no receiver object
    // given, the connection lasts as long as the window itself.
    QObject::connect(janela, &QObject::destroyed, [&global, janela] {
        // Clears the global just when it still points at this window. If the global was set to
        // window B after window A, the later death of A finds B there and leaves it alone.
        if (global == janela)
            global = nullptr;
    });
}

} // namespace

// Must run before menu entries are used, and may run before the data module exists, because the
// factories read dmDados when they are called. Besides the menu names it fills two function hooks,
// mostrarDetalheVenda and imprimirEstoqueBaixo, through which other code reaches windows and
// reports without naming them.
void registrarJanelasDoMenu()
{
    // The windows of the subsystems above the shell that the main menu opens, one line each:
    // registrarJanela<TfrmX>(QStringLiteral("TfrmX"), &frmX) for a window made from its parent
    // alone, registrarNoBanco<TfrmX>("TfrmX") for one made on the main connection. The report
    // launchers register under their entry's name. Until its line is here an entry says
    // "Em construção".
    registrarNoBanco<TfrmCadEmpresa>("TfrmCadEmpresa");
    registrarNoBanco<TfrmCadContador>("TfrmCadContador");
    // Registered without the optional global, so this call gives no frm pointer through which
    // other code could find the open window.
    registrarJanela<TfrmLancaConta>(QStringLiteral("TfrmLancaConta"));
    registrarJanela<TfrmCadClientes>(QStringLiteral("TfrmCadClientes"));
    registrarNoBanco<TfrmCadGrupos>("TfrmCadGrupos");
    registrarNoBanco<TfrmCadSubGrupos>("TfrmCadSubGrupos");
    registrarNoBanco<TfrmCadFornecedores>("TfrmCadFornecedores");
    registrarNoBanco<TfrmCadCCOperacoes>("TfrmCadCCOperacoes");
    registrarNoBanco<TfrmCadVendedores>("TfrmCadVendedores");
    registrarNoBanco<TfrmCadCartoes>("TfrmCadCartoes");
    registrarNoBanco<TfrmCadCentroCustos>("TfrmCadCentroCustos");
    registrarNoBanco<TfrmCadCentroSaldos>("TfrmCadCentroSaldos");
    registrarNoBanco<TfrmCadTipoDespesa>("TfrmCadTipoDespesa");
    // This window needs a second step after construction, which registrarNoBanco has no room for,
    // so its factory is written out: the window works on BDCorvantel and its side pages are then
    // added from the second connection, BDax.
    registrarAcao(QStringLiteral("TfrmCadProdutos"), abrirJanelaCriada([] {
                      auto *j = new TfrmCadProdutos(dmDados->BDCorvantel, janelaPrincipal());
                      j->acrescentarPaginasLaterais(dmDados->BDax);
                      return j;
                  }));
    // The same class as the entry above under a second key, so a change to TfrmCadProdutos affects
    // both entries. Each opening makes its own instance, and the mode set on this one does not
    // leak into the ordinary product window.
    registrarAcao(QStringLiteral("MateriaPrima1"), abrirJanelaCriada([] {
                      auto *j = new TfrmCadProdutos(dmDados->BDCorvantel, janelaPrincipal());
                      // The mode is set before the side pages are added, so
                      // acrescentarPaginasLaterais works on a window already in that mode. Keep
                      // the two calls in this order.
                      j->modoMateriaPrima();
                      j->acrescentarPaginasLaterais(dmDados->BDax);
                      return j;
                  }));
    registrarNoBanco<TfrmCadProds>("TfrmCadProds");
    registrarNoBanco<TfrmCadAlicotas>("TfrmCadAlicotas");
    registrarNoBanco<TfrmCPF>("TfrmCPF");
    registrarNoBanco<TfrmEditarNCM>("TfrmEditarNCM");
    // Registers a function of the class instead of a factory: the window's creation and display
    // are left to executar, and nothing is constructed here.
    registrarAcao(QStringLiteral("TfrmConsultaCrediario"), &TfrmConsultaCrediario::executar);
    registrarNoBanco<TfrmLancaDespesas>("TfrmLancaDespesas");
    registrarNoBanco<TfrmContasAPagar>("TfrmContasAPagar");
    registrarNoBanco<TfrmContasPagas>("TfrmContasPagas");
    registrarNoBanco<TfrmCadChequesR>("TfrmCadChequesR");
    registrarNoBanco<TfrmConsCheques>("TfrmConsCheques");

    // Cash boxes: daily view, register, search, summary, card receivables; DAVs; commissions.
    registrarNoBanco<TfrmCaixaGeral>("TfrmCaixaGeral");
    registrarNoBanco<TfrmCadCaixas>("TfrmCadCaixas");
    registrarNoBanco<TfrmConsCaixa>("TfrmConsCaixa");
    registrarNoBanco<TfrmResumoDeCaixa>("TfrmResumoDeCaixa");
    registrarNoBanco<TfrmConsContCartoes>("TfrmConsContCartoes");
    registrarNoBanco<TfrmRecuperarDAV>("TfrmRecuperarDAV");
    // The factory returns a unique_ptr, so ownership goes to whoever calls it and the window ends
    // with that pointer. The lambdas given to abrirJanelaCriada return a raw pointer instead; the
    // two kinds of factory are not interchangeable.
    registrarJanelaLancada(QStringLiteral("TfrmConsultaComissoes"), [] {
        return std::make_unique<TfrmConsultaComissoes>(dmDados->BDCorvantel, janelaPrincipal());
    });
    // Made with no arguments, so neither the connection nor a parent window is supplied from here,
    // unlike the commission window above.
    registrarJanelaLancada(QStringLiteral("TfrmRelCaixa"), [] { return std::make_unique<TfrmRelCaixa>(); });


    registrarJanela<TfrmConsultaHistorico>(QStringLiteral("TfrmConsultaHistorico"));
    // Sales review: the one opening of the sale detail, also for the credit windows.
    mostrarDetalheVenda = [](const QString &venda) { abrirDetalhesVenda(venda, QApplication::activeWindow()); };
    // dmDados->caixa() is read at each opening, so the window gets the cash box current at that
    // moment. The helper windows in iniciarPrograma differ: they are given the value read once at
    // start-up.
    registrarJanelaLancada(QStringLiteral("TfrmConsultaVendas"), [] {
        return std::make_unique<TfrmConsultaVendas>(dmDados->BDCorvantel, dmDados->caixa(), janelaPrincipal());
    });
    registrarNoBanco<TfrmTroca>("TfrmTroca");
    registrarJanela<TfrmCcToCrediario>(QStringLiteral("TfrmCcToCrediario"));
    registrarJanela<TfrmNegativar>(QStringLiteral("TfrmNegativar"));

    // NF-e
    registrarNoBanco<TfrmNotaEletronica>("TfrmNotaEletronica");
    registrarJanela<TfrmGerenciarNFE>(QStringLiteral("TfrmGerenciarNFE"));
    // Maintenance after an import: the bulk repairs.
    registrarJanela<TfrmAjustarCodigos>(QStringLiteral("TfrmAjustarCodigos"));

    registrarNoBanco<TfrmPedidos>("TfrmPedidos");
    registrarNoBanco<TfrmEntradaProdutos>("TfrmEntradaProdutos");
    registrarNoBanco<TfrmReajuste>("TfrmReajuste");
    registrarNoBanco<TfrmCadPrecos>("TfrmCadPrecos");
    registrarNoBanco<TfrmArredonda>("TfrmArredonda");
    registrarNoBanco<TfrmImprimirBarras>("TfrmImprimirBarras");
    registrarNoBanco<TfrmCadBarras>("TfrmCadBarras");

    // Set-up import from the other retail systems.
    registrarNoBanco<TfrmImportarShopCahs>("TfrmImportarShopCahs");

    registrarJanelaLancada(QStringLiteral("TfrmRelContaCli"), [] { return std::make_unique<TfrmRelContaCli>(); });
    registrarJanelaLancada(QStringLiteral("TfrmRelContaCliRecebidas"),
                           [] { return std::make_unique<TfrmRelContaCliRecebidas>(); });
    registrarJanelaLancada(QStringLiteral("TfrmConsPedidos"), [] {
        return std::make_unique<TfrmConsPedidos>(dmDados->BDCorvantel, janelaPrincipal());
    });

    registrarNoBanco<TFrmAniversario>("TFrmAniversario");
    registrarNoBanco<TfrmSelGrupoCST>("TfrmSelGrupoCST");
    // Registers a selection function, not a window factory: escolherBairro itself is what gets
    // called, so there is no window object to own here.
    registrarSelecaoLancada(QStringLiteral("TfrmBairros"), &escolherBairro);
    // Fills a function hook, like mostrarDetalheVenda above. Code that prints through it depends
    // on this function having run first.
    imprimirEstoqueBaixo = &imprimirRelEstoqueBaixo;
    registrarJanelaLancada(QStringLiteral("TfrmRelClientes"), [] { return std::make_unique<TfrmRelClientes>(); });
    registrarJanelaLancada(QStringLiteral("TfrmRelProdSql"), [] { return std::make_unique<TfrmRelProdSql>(); });
    registrarJanelaLancada(QStringLiteral("TfrmRelProdutos"), [] { return std::make_unique<TfrmRelProdutos>(); });
    registrarJanelaLancada(QStringLiteral("TfrmRelProdutosMarca"), [] { return std::make_unique<TfrmRelProdutosMarca>(); });
    registrarJanelaLancada(QStringLiteral("TfrmRelInventario"), [] { return std::make_unique<TfrmRelInventario>(); });
    registrarJanelaLancada(QStringLiteral("TfrmRelEstoquepreco"), [] { return std::make_unique<TfrmRelEstoquepreco>(); });
    registrarJanelaLancada(QStringLiteral("TfrmRelEstoqueData"), [] { return std::make_unique<TfrmRelEstoqueData>(); });
    registrarJanelaLancada(QStringLiteral("TfrmRelMargens"), [] { return std::make_unique<TfrmRelMargens>(); });
    registrarJanelaLancada(QStringLiteral("TfrmRelBarras"), [] { return std::make_unique<TfrmRelBarras>(); });
    registrarJanelaLancada(QStringLiteral("TfrmRelProdutosPercet"), [] { return std::make_unique<TfrmRelProdutosPercet>(); });
    // Sales reports.
    registrarNoBanco<TfrmRelVendas>("TfrmRelVendas");
    registrarNoBanco<TfrmVendLB>("TfrmVendLB");
    registrarNoBanco<TfrmVendPromocao>("TfrmVendPromocao");
    // The plain literals in this group become the same keys as QStringLiteral would give, since
    // the names are pure ASCII; the two spellings can be mixed freely.
    registrarJanelaLancada("TfrmRelCaixaPorMes", [] { return std::make_unique<TfrmRelCaixaPorMes>(); });
    registrarJanelaLancada("TfrmRelVendasProd", [] { return std::make_unique<TfrmRelVendasProd>(); });
    registrarJanelaLancada("TfrmRelVendasCliente", [] { return std::make_unique<TfrmRelVendasCliente>(); });
    registrarJanelaLancada("TfrmRelFatura", [] { return std::make_unique<TfrmRelFatura>(); });
    registrarJanelaLancada("TfrmRelComissaoProdutos", [] { return std::make_unique<TfrmRelComissaoProdutos>(); });
    registrarJanelaLancada("TfrmRelVendasVendedor", [] { return std::make_unique<TfrmRelVendasVendedor>(); });
    registrarJanelaLancada("TfrmRelVendasMFE", [] { return std::make_unique<TfrmRelVendasMFE>(); });
    registrarJanelaLancada("TfrmRelVendasMonofasico", [] { return std::make_unique<TfrmRelVendasMonofasico>(); });
    registrarNoBanco<TfrmCadCartas>("TfrmCadCartas");
    registrarJanela<TfrmEmCobranca>(QStringLiteral("TfrmEmCobranca"));
    registrarJanela<TfrmContCobranca>(QStringLiteral("TfrmContCobranca"));
    registrarJanela<TfrmEstornaCred>(QStringLiteral("TfrmEstornaCred"));
    registrarJanela<TfrmManutencaoCred>(QStringLiteral("TfrmManutencaoCred"));
    registrarJanelaLancada("TfrmRelTelCobranca", [] { return std::make_unique<TfrmRelTelCobranca>(); });
    registrarJanelaLancada("TfrmRelTelCobrancaEnd", [] { return std::make_unique<TfrmRelTelCobrancaEnd>(); });
    registrarJanelaLancada("TfrmRelCobrancaPeriodo", [] { return std::make_unique<TfrmRelCobrancaPeriodo>(); });
    registrarNoBanco<TfrmEstoqueManual>("TfrmEstoqueManual");
    registrarNoBanco<TfrmMovEstoque>("TfrmMovEstoque");
    registrarNoBanco<TfrmInventario>("TfrmInventario");
    registrarNoBanco<TfrmCadEstoque>("TfrmCadEstoque");
    // The set-up imports of "Implantação".
    registrarNoBanco<TfrmImportar>("TfrmImportar");
    registrarNoBanco<TfrmImportarQuirno>("TfrmImportarQuirno");

    // The NF-e import: one file in its window; a whole folder through the start-up instance.
    registrarNoBanco<TfrmImportarXML>("TfrmImportarXML");
    // Opens the one instance that iniciarPrograma keeps in frmImportacaoXMLs rather than making a
    // new window, so what the window holds carries over from one opening to the next.
    registrarAcao(QStringLiteral("TfrmImportacaoXMLs"), [] {
        // The global is null before start-up has created the window and again after its
        // destruction, when criar's handler clears it. In both cases the entry does nothing and
        // shows no message.
        if (frmImportacaoXMLs)
            ExibirModal(*frmImportacaoXMLs);
    });
    registrarJanelaLancada(QStringLiteral("TfrmConsEntradas"), [] {
        return std::make_unique<TfrmConsEntradas>(dmDados->BDCorvantel, janelaPrincipal());
    });
    registrarNoBanco<TfrmProdutoseCodigos>("TfrmProdutoseCodigos");
    registrarNoBanco<TfrmOpRelatorio>("TfrmOpRelatorio");
    registrarNoBanco<TfrmCadPrdTipos>("TfrmCadPrdTipos");
    registrarNoBanco<TfrmProducao>("TfrmProducao");
    registrarJanelaLancada(QStringLiteral("TfrmSelGrupo"), [] {
        return std::make_unique<TfrmSelGrupo>(dmDados->BDCorvantel, janelaPrincipal());
    });

    registrarJanelaLancada("TfrmRelClientesMovCC", [] { return std::make_unique<TfrmRelClientesMovCC>(); });
    registrarJanelaLancada("TfrmRelCliRestante", [] { return std::make_unique<TfrmRelCliRestante>(); });
    registrarJanelaLancada("TfrmRelLimites", [] { return std::make_unique<TfrmRelLimites>(); });
    registrarJanelaLancada("TfrmRelCliIndp", [] { return std::make_unique<TfrmRelCliIndp>(); });
    registrarJanelaLancada("TfrmRelAtrasados", [] { return std::make_unique<TfrmRelAtrasados>(); });
    registrarJanelaLancada("TfrmRelAtrasadoData", [] { return std::make_unique<TfrmRelAtrasadoData>(); });
    registrarJanelaLancada("TfrmRelAtrasadoDataEndereco", [] { return std::make_unique<TfrmRelAtrasadoDataEndereco>(); });
    registrarJanelaLancada("TfrmRelDevedores", [] { return std::make_unique<TfrmRelDevedores>(); });
    registrarJanelaLancada("TfrmRelDevedoresEndereco", [] { return std::make_unique<TfrmRelDevedoresEndereco>(); });
    registrarJanelaLancada("TfrmRelContasAbertas", [] { return std::make_unique<TfrmRelContasAbertas>(); });
    registrarJanelaLancada("TfrmRelContasPeriodo", [] { return std::make_unique<TfrmRelContasPeriodo>(); });
    registrarJanelaLancada("TfrmRelContasPeriodoVendedor", [] { return std::make_unique<TfrmRelContasPeriodoVendedor>(); });
    registrarJanelaLancada("TfrmRelContasPorVddor", [] { return std::make_unique<TfrmRelContasPorVddor>(); });
    registrarJanelaLancada("TfrmReljurosPeriodo", [] { return std::make_unique<TfrmReljurosPeriodo>(); });
    registrarJanelaLancada("TfrmRelContasRecebidas", [] { return std::make_unique<TfrmRelContasRecebidas>(); });
    // Unlike the report windows just above, this one takes the connection and a parent in its
    // constructor, so it goes through registrarNoBanco and not through a unique_ptr factory.
    registrarNoBanco<TfrmRelTotCrediario>("TfrmRelTotCrediario");
    // The menu entry makes its own TfrmAutorizaLimite. The instance iniciarPrograma stores in
    // frmAutorizaLimite is a separate object, so state set on one is not seen by the other.
    registrarNoBanco<TfrmAutorizaLimite>("TfrmAutorizaLimite");
    // The report launchers of "Relatórios": each row opens once its report window is registered.
    registrarLancadores(linhasLancadores());
    registrarNoBanco<TfrmCadMovimentoCC>("TfrmCadMovimentoCC");
    registrarNoBanco<TfrmExtratoCC>("TfrmExtratoCC");
    registrarNoBanco<TfrmHistMovimentacao>("TfrmHistMovimentacao");
    registrarNoBanco<TfrmResumoCC>("TfrmResumoCC");
}

// Runs once, in a strict order: menu registration, application-wide set-up, main window, data
// module, helper windows, shutdown list, display. It catches nothing itself; an exception from a
// step skips the rest and travels to iniciarProgramaOuRelatar, with whatever was built before it
// still in place.
void iniciarPrograma()
{
    // Can come first because it stores lambdas and function pointers without using the data module
    // or the main window, neither of which exists yet.
    registrarJanelasDoMenu();

    // No display name: the platform would append it to every window's own caption.
    QApplication::setApplicationName(QStringLiteral("Corvantel"));
    // These three calls come before the first window is constructed, so the main window and the
    // helpers are all built with them already in effect.
    instalarTraducaoQt();
    instalarTecladoDasJanelas();
    instalarJanelasNaTela();

    // The order is fixed: each window takes its place in this list.
    frmPrincipal = new TfrmPrincipal;   // finds the data folder; touches no database
    // Comes after the main window, which installs the error log, so a failed connection can be
    // reported through that log.
    dmDados = new TdmDados;             // reads Config.dat and connects
    frmPrincipal->encerrarAoReceberSinal(); // after the engine set its own handlers
    // A reference to the data module's own connection, not a second one. Windows built on it
    // depend on dmDados staying alive for as long as they use the connection.
    fb::Conexao &bd = dmDados->BDCorvantel;
    // Read once into a local copy, so every helper below that takes a cash box is constructed with
    // the same value, even if dmDados->caixa() later returns another.
    const QString caixa = dmDados->caixa();
    // The parent argument gives the window two possible ends, and criar makes them compatible. If
    // liberar deletes it first, Qt removes it from its parent's children, so it is not deleted
    // twice; if the main window goes first, the global becomes null and liberar finds nothing to
    // delete.
    criar(frmInformacao, new TfrmInformacao(frmPrincipal));
    criar(frmInfo, new TfrmInfo(frmPrincipal));
    criar(FrmInfHora, new TFrmInfHora(frmPrincipal));
    criar(FrmInfPeriodo, new TFrmInfPeriodo(frmPrincipal));
    criar(frmPesGrupo, new TfrmPesGrupo(bd, frmPrincipal));
    criar(frmPesCsaldos, new TfrmPesCsaldos(bd, caixa, frmPrincipal));
    criar(frmPesCCusto, new TfrmPesCCusto(bd, caixa, frmPrincipal));
    criar(frmPesCFOP, new TfrmPesCFOP(bd, frmPrincipal));
    criar(FrmInfData, new TFrmInfData(frmPrincipal));
    criar(frmPesCli, new TfrmPesCli(bd, caixa, frmPrincipal));
    criar(frmPesCartao, new TfrmPesCartao(bd, caixa, frmPrincipal));
    criar(FrmEntreTexto, new TFrmEntreTexto(frmPrincipal));
    // TfrmAutorizaLimite
    criar(frmAutorizaAd, new TfrmAutorizaAd(bd, frmPrincipal));
    // Other code reaches this instance through the global, and it is on the shutdown list below.
    // frmAutorizaAd, built on the line before, is not on that list and stays a child of the main
    // window.
    criar(frmAutorizaLimite, new TfrmAutorizaLimite(bd, frmPrincipal));
    // TfrmAutorizaAd
    criar(frmPesProd, new TfrmPesProd(bd, frmPrincipal));
    criar(frmPesNCM, new TfrmPesNCM(bd, frmPrincipal));
    criar(frmMensagem, new TfrmMensagem(frmPrincipal));
    criar(frmAutoriza, new TfrmAutoriza(bd, frmPrincipal));
    // The instance opened by the "TfrmImportacaoXMLs" menu action, which was registered before
    // this window existed and looks the global up when it runs.
    criar(frmImportacaoXMLs, new TfrmImportacaoXMLs(bd, frmPrincipal));
    criar(frmMSGAguarde, new TfrmMSGAguarde(frmPrincipal));
    criar(frmSelecionarUnidades, new TfrmSelecionarUnidades(frmPrincipal));
    criar(frmPesqPreco, new TfrmPesqPreco(bd, frmPrincipal));
    criar(frmPesCST, new TfrmPesCST(bd, frmPrincipal));
    // TfrmSelecionarCor
    criar(frmAjuda1, new TfrmAjuda1(frmPrincipal));
    // TfrmNFECliente
    criar(frmAguarde, new TfrmAguarde(frmPrincipal));

    // Freed by the shutdown in this order, before the data module; the others end with the process.
    frmPrincipal->liberarAoFinalizar([] { liberar(frmInformacao); });
    // The lambda needs no capture because the global has namespace scope. It reads the pointer
    // when the shutdown calls it, not now, so a window that has gone in the meantime is seen as
    // null.
    frmPrincipal->liberarAoFinalizar([] { liberar(frmInfo); });
    frmPrincipal->liberarAoFinalizar([] { liberar(FrmInfHora); });
    frmPrincipal->liberarAoFinalizar([] { liberar(FrmInfPeriodo); });
    // The first window on this list that was built on the database connection. It has to be freed
    // while dmDados still exists, since the reference it was given points into that object.
    frmPrincipal->liberarAoFinalizar([] { liberar(frmPesGrupo); });
    frmPrincipal->liberarAoFinalizar([] { liberar(frmPesCsaldos); });
    frmPrincipal->liberarAoFinalizar([] { liberar(frmPesCCusto); });
    // The release order is its own list, not the creation order or its reverse: frmPesProd is
    // created fifteenth among the helpers but freed eighth, between frmPesCCusto and FrmInfData. A
    // new window needs its place chosen in both lists.
    frmPrincipal->liberarAoFinalizar([] { liberar(frmPesProd); });
    frmPrincipal->liberarAoFinalizar([] { liberar(FrmInfData); });
    frmPrincipal->liberarAoFinalizar([] { liberar(frmPesCli); });
    frmPrincipal->liberarAoFinalizar([] { liberar(frmPesCartao); });
    frmPrincipal->liberarAoFinalizar([] { liberar(FrmEntreTexto); });
    frmPrincipal->liberarAoFinalizar([] { liberar(frmAutorizaLimite); });

    // Last on purpose: the menu becomes reachable once the actions, the connection and the helper
    // globals are all ready. If an earlier step throws, this line is not reached.
    frmPrincipal->showMaximized();
}

// Returns true when start-up ran to its end and false when it stopped on an exception that has
// been reported to the user or the log. The caller has to check the result, since this function
// does not end the process. Exceptions not derived from std::exception are not handled here and
// pass on to the caller.
bool iniciarProgramaOuRelatar()
{
    // The handler has two routes because the failure can come at different stages. Once the main
    // window has installed the error log, tratador() returns it and the log deals with the
    // exception; before that it is null, and the message is shown directly through the static
    // mostrarErro.
    try {
        iniciarPrograma();
        return true;
    } catch (const std::exception &e) {
        // The main window installed the error log before the data module tried to connect.
        if (TAppException *log = TAplicacao::tratador())
            log->TratarExcecao(e);
        else
            TAppException::mostrarErro(mensagemDaExcecao(e));
        // Reached by both routes, after the error was reported. Nothing built so far is undone
        // here: after a failed connection, for example, the main window object still exists but
        // has not been shown by iniciarPrograma.
        return false;
    }
}
