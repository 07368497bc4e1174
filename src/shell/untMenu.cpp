/*
 * Builds the main window's menus from one constant table and runs what the user picks there or on
 * the tool bar. Each row names its parent, access rule and action key. A click carries only the
 * row's name to executarEntrada, which checks the rule and hands the key to executarAcao, which
 * looks it up in a registry of functions. A key starting with "@" leads to another row instead,
 * whose own rule is then checked too. The registry is filled on first use and can be changed
 * through registrarAcao. Actions that touch the main window reach it through a pointer set by
 * montarMenu, so they skip that part before it has run.
 */
#include "shell/untMenu.h"

#include "platform/ExecutarShell.h"
#include "shell/regras/Usuarios.h"
#include "shell/untAguarde.h"
#include "shell/untAppException.h"
#include "shell/untCadUsuarios.h"
#include "shell/untConfig.h"
#include "shell/untContaCadastros.h"
#include "shell/untDados.h"
#include "shell/untPrincipal.h"
#include "shell/untRotinas.h"
#include "shell/untSenha.h"
#include "shell/untSobre.h"

#include <QAction>
#include <QHash>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QRegion>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVariantAnimation>

#include <array>

// Called by contasAPagar once the payables action has returned. It may stay empty, and then
// nothing is called.
std::function<void()> aoFecharContasAPagar;

// Takes exibirModalJanela as its initial function, so that function must already be declared at
// this point, as its body only follows below.
PontoModal<int(QDialog *)> pontoExibirModal{"ExibirModal", exibirModalJanela};

// exec() runs its own event loop and returns the dialog's result code only after the dialog has
// closed.
int exibirModalJanela(QDialog *janela) { return janela->exec(); }

namespace {

// The main window the menu was built on.
QPointer<TfrmPrincipal> g_principal;

// Short names that keep each table row on one line. montarMenu turns these three into setVisible
// and setEnabled, while oculta() treats both O and D as not shown.
constexpr auto V = Visibilidade::Visivel;
constexpr auto O = Visibilidade::Oculta;
constexpr auto D = Visibilidade::Desabilitada;
// The rules are tested in recusaDaRegra. This one lets everybody through, whatever the level.
constexpr auto Li = Regra::Livre;
// A lower access level carries more rights: Nivel2 passes levels 0 and 1, Nivel3 passes 0 to 2,
// and Nivel0 passes nothing above 0.
constexpr auto N2 = Regra::Nivel2;
constexpr auto N0 = Regra::Nivel0;
// The same level test as Nivel0, kept apart because the user reads a different reason when
// refused.
constexpr auto N0M = Regra::Nivel0Manutencao;
constexpr auto N3 = Regra::Nivel3;
// The one rule that ignores the level and looks at the commission permission of the user instead.
constexpr auto Com = Regra::Comissao;

// clang-format off
constexpr EntradaMenu kEntradas[] = {
    // nome, pai, legenda, atalho, visibilidade, regra, ação
    {"Principal1", "MainMenu1", "Principal", nullptr, V, Li, nullptr},
    {"Clientes1", "Principal1", "Clientes", "Ctrl+C", V, Li, "TfrmCadClientes"},
    {"Estoque1", "Principal1", "Estoque", nullptr, V, Li, nullptr},
    {"CadProdutos1", "Estoque1", "Cad. Produtos", "Ctrl+P", V, N3, "CadProdutos"},
    {"CadFornecedores1", "Estoque1", "Cad. de Fornecedores", "Ctrl+F", V, Li, "TfrmCadFornecedores"},
    {"ControlePedidos1", "Estoque1", "Controle de Pedidos", "Ctrl+D", V, Li, "TfrmPedidos"},
    {"CadGrupos1", "Estoque1", "Cad. Grupos", nullptr, V, Li, "TfrmCadGrupos"},
    {"CadSubgrupos1", "Estoque1", "Cad. Subgrupos", nullptr, V, Li, "TfrmCadSubGrupos"},
    {"EntradasCompras1", "Estoque1", "Entradas no estoque - Compras", "Ctrl+T", V, Li, "TfrmEntradaProdutos"},
    {"EntradasXML1", "Estoque1", "Entradas no estoque - Importar do XML", "Ctrl+X", V, Li, "TfrmImportarXML"},
    {"EstoqueManual1", "Estoque1", "Alteração Manual do estoque", "Ctrl+S", V, N2, "TfrmEstoqueManual"},
    {"Reajuste1", "Estoque1", "Reajuste de preços", nullptr, V, Li, "TfrmReajuste"},
    {"MovEstoque1", "Estoque1", "Histórico de Movimentação do estoque", nullptr, V, N2, "TfrmMovEstoque"},
    {"CadPrecos1", "Estoque1", "Alteração manual de preços", nullptr, V, Li, "TfrmCadPrecos"},
    {"NFe1", "Principal1", "NF-e", nullptr, V, Li, nullptr},
    {"NotaEletronica1", "NFe1", "Lançar itens na NF-e", nullptr, V, Li, "TfrmNotaEletronica"},
    {"GerenciarNFE1", "NFe1", "Gerenciar NFe's", nullptr, V, Li, "TfrmGerenciarNFE"},
    {"ControleFinanceiro1", "Principal1", "Controle Financeiro", nullptr, V, Li, nullptr},
    {"Bancos1", "ControleFinanceiro1", "Bancos", nullptr, D, Li, nullptr},
    {"CadastarBancos1", "Bancos1", "Cadastar Bancos", nullptr, V, Li, nullptr},
    {"CadastrarContasBancarias1", "Bancos1", "Cadastrar Contas Bancárias", nullptr, V, Li, nullptr},
    {"ControleTaloes1", "Bancos1", "Controle de Talões", nullptr, V, Li, nullptr},
    {"LancarContas1", "ControleFinanceiro1", "Lançar contas...", "Ctrl+L", V, N2, "TfrmLancaDespesas"},
    {"PagarContas1", "ControleFinanceiro1", "Pagar Contas...", "Ctrl+G", V, N2, "@ContasAPagar1"},
    {"EstornarContasPagas1", "ControleFinanceiro1", "Estornar contas pagas...", nullptr, V, Li, "EstornarContasPagas"},
    {"CadCentrosCustos1", "ControleFinanceiro1", "Cadastar Centros de Custos", nullptr, V, Li, "TfrmCadCentroCustos"},
    {"CadTiposDespesas1", "ControleFinanceiro1", "Cadastrar Tipos de Despesas", nullptr, V, Li, "TfrmCadTipoDespesa"},
    {"ControleSaldos1", "ControleFinanceiro1", "Controle de Saldos", nullptr, V, Li, "TfrmCadCentroSaldos"},
    {"ChequesRecebidos1", "ControleFinanceiro1", "Controle  cheques recebidos", nullptr, V, Li, nullptr},
    {"ChequesLancamentos1", "ChequesRecebidos1", "Lancamentos /  Manutenção", nullptr, V, N2, "TfrmCadChequesR"},
    {"ChequesConsulta1", "ChequesRecebidos1", "Consulta", nullptr, V, N2, "TfrmConsCheques"},
    {"ControleCrediarios1", "Principal1", "Controle de Crediários", nullptr, V, Li, nullptr},
    {"ClientesContaCorrente1", "ControleCrediarios1", "Clientesde Conta Corrente", nullptr, V, Li, nullptr},
    {"OperacoesCC1", "ClientesContaCorrente1", "Opreações para conta de Clientes", nullptr, V, N2, "TfrmCadCCOperacoes"},
    {"MovimentoCC1", "ClientesContaCorrente1", "Movimento em conta de Cliente", nullptr, V, Li, "TfrmCadMovimentoCC"},
    {"ExtratoContaCliente1", "ClientesContaCorrente1", "Extrato de Conta do Cliente", nullptr, V, Li, "Nada"},
    {"ClientesCrediario1", "ControleCrediarios1", "Clientes de Crédiário", nullptr, V, Li, nullptr},
    {"ConsultarCrediario1", "ClientesCrediario1", "Consultar Crediário de Cliente", "Ctrl+R", V, Li, "TfrmConsultaCrediario"},
    {"EstornarRecebidas1", "ClientesCrediario1", "Estornar Contas recebidas", nullptr, V, N2, "TfrmEstornaCred"},
    {"ManutencaoCrediario1", "ClientesCrediario1", "Manutenção de Crediário", "Ctrl+M", V, N2, "TfrmManutencaoCred"},
    {"ListagemRecebidas1", "ClientesCrediario1", "Listagem de contas recebidas", nullptr, V, Li, nullptr},
    {"ControleCobranca1", "ClientesCrediario1", "Controle de Cobrança e Negativação", "Ctrl+N", V, Li, "TfrmContCobranca"},
    {"HistoricoCliente1", "ClientesCrediario1", "Histórico do Cliente", "Ctrl+H", V, Li, "TfrmExtratoCC"},
    {"HistoricoAntigo1", "ClientesCrediario1", "Histórico do Cliente - Mod. Antigo", "Ctrl+E", V, Li, "TfrmConsultaHistorico"},
    {"LancarContasClientes1", "ClientesCrediario1", "Lancar contas dos clientes", "Ctrl+K", V, N2, "TfrmLancaConta"},
    {"CartoesProprio1", "ControleCrediarios1", "Clientes de Cartões Próprio", nullptr, O, Li, nullptr},
    {"LancarMovimentacao1", "CartoesProprio1", "Lançar Movimentação", nullptr, V, Li, nullptr},
    {"EstornarMovimentacao1", "CartoesProprio1", "Estornar Movimentação", nullptr, V, Li, nullptr},
    {"ConsultarFatura1", "CartoesProprio1", "Consultar Fatura", nullptr, V, Li, nullptr},
    {"ConsultarSaldos1", "CartoesProprio1", "Consultar Saldos", nullptr, V, Li, nullptr},
    {"ConfigurarJuros1", "CartoesProprio1", "Configurar Juros", nullptr, V, Li, nullptr},
    {"ControleProducao1", "Principal1", "Controle de Produção", nullptr, O, Li, nullptr},
    {"TiposDespesasProducao1", "ControleProducao1", "Tipos de despesas com produção", nullptr, V, Li, "TfrmCadPrdTipos"},
    {"Producao1", "ControleProducao1", "Controle de Produção", nullptr, V, Li, "TfrmProducao"},
    {"MateriaPrima1", "ControleProducao1", "Matéria prima", nullptr, V, N2, "MateriaPrima1"},
    {"ConsultasProducao1", "ControleProducao1", "Consultas", nullptr, V, Li, nullptr},
    {"ConsultarProducao1", "ConsultasProducao1", "Consultar produção", nullptr, V, Li, nullptr},
    {"CustosProducao1", "ConsultasProducao1", "Custos de produção", nullptr, V, Li, nullptr},
    {"ProducaoVendas1", "ConsultasProducao1", "Relação produção X vendas", nullptr, V, Li, nullptr},
    {"Distribuicao1", "ControleProducao1", "Distribuição", nullptr, V, Li, nullptr},
    {"CadEntregadores1", "Distribuicao1", "Cad. Entregadores", nullptr, V, Li, nullptr},
    {"SaidaEntrega1", "Distribuicao1", "Saída", nullptr, V, Li, nullptr},
    {"FinalizarEntrega1", "Distribuicao1", "Finalizar entrega", nullptr, V, Li, nullptr},
    {"Usuarios1", "Principal1", "Usuários", "Ctrl+U", V, N2, "TfrmCadUsuarios"},
    {"Vendedores1", "Principal1", "Vendedores", nullptr, V, Li, "TfrmCadVendedores"},
    {"ConsultarCaixa1", "Principal1", "Consultar Caixa", nullptr, V, Li, "TfrmCaixaGeral"},
    {"CadastroCaixas1", "Principal1", "Cadastro de Caixas", nullptr, V, Li, "TfrmCadCaixas"},
    {"CadVendedores1", "Principal1", "Cad. de Vendedores", "Ctrl+V", V, Li, "TfrmCadVendedores"},
    {"CadCartoes1", "Principal1", "Cad de Cartões de Crédito", nullptr, V, Li, "TfrmCadCartoes"},
    {"TrocaMercadorias1", "Principal1", "Troca de Mercadorias", nullptr, V, Li, "TfrmTroca"},
    {"Sair1", "Principal1", "Sair", nullptr, V, Li, "Sair"},

    {"Relatorios1", "MainMenu1", "Relatórios", nullptr, V, Li, nullptr},
    {"RelClientes1", "Relatorios1", "Clientes", nullptr, V, Li, nullptr},
    {"RelCliGeral1", "RelClientes1", "Geral", nullptr, V, Li, "RelCliGeral1"},
    {"RelCliBairro1", "RelClientes1", "Por Bairro", nullptr, V, Li, "RelCliBairro1"},
    {"RelAniversariantes1", "RelClientes1", "Aniversariantes", nullptr, V, Li, "TFrmAniversario"},
    {"RelCliContaCorrente1", "RelClientes1", "De conta corrente", nullptr, V, Li, nullptr},
    {"RelCCSemMovFinanceira1", "RelCliContaCorrente1", "Sem movimentação financeira", nullptr, V, Li, "RelCCSemMovFinanceira1"},
    {"RelCCSemMovCredito1", "RelCliContaCorrente1", "Sem Movimentação de Crédito", nullptr, V, Li, "RelCCSemMovCredito1"},
    {"RelCCComMovCredito1", "RelCliContaCorrente1", "Com movimentação de crédito", nullptr, V, Li, "RelCCComMovCredito1"},
    {"RelCCCreditosPeriodo1", "RelCliContaCorrente1", "Creditos por período", nullptr, V, Li, "RelCCCreditosPeriodo1"},
    {"RelCCDevedores1", "RelCliContaCorrente1", "Devedores", nullptr, V, Li, "RelCCDevedores1"},
    {"RelCCNaoDevedores1", "RelCliContaCorrente1", "Não devedores", nullptr, V, Li, "RelCCNaoDevedores1"},
    {"RelCCAtrasados1", "RelCliContaCorrente1", "Atrasados", nullptr, V, Li, "RelCCAtrasados1"},
    {"RelCCSaldos1", "RelCliContaCorrente1", "Saldos", nullptr, O, Li, nullptr},
    {"RelCCRestos1", "RelCliContaCorrente1", "Com restos a pagar", nullptr, V, Li, "RelCCRestos1"},
    {"RelCCEmissaoCobranca1", "RelCliContaCorrente1", "Emissão de Cobrança", nullptr, V, Li, "TfrmEmCobranca"},
    {"RelCCLimites1", "RelCliContaCorrente1", "Rel. Limites de Crédito", nullptr, V, Li, "RelCCLimites1"},
    {"RelCCCurvaABC1", "RelCliContaCorrente1", "Curva ABC", nullptr, V, Li, nullptr},
    {"RelCliCrediario1", "RelClientes1", "De Crediário", nullptr, V, Li, nullptr},
    {"RelInadimplentes1", "RelCliCrediario1", "Relação de Inadimplentes", nullptr, V, Li, "RelInadimplentes1"},
    {"RelNegativados1", "RelCliCrediario1", "Relação de NEGATIVADOS", nullptr, V, N2, "RelNegativados1"},
    {"RelCurvaAC1", "RelCliCrediario1", "Curva AC", nullptr, V, Li, nullptr},
    {"RelProdutos1", "Relatorios1", "Produtos", nullptr, V, Li, nullptr},
    {"RelProdLista1", "RelProdutos1", "Lista geral de produtos", nullptr, V, Li, "RelProdLista1"},
    {"RelProdEmEstoque1", "RelProdutos1", "Produtos em estoque (estoque positivo)", nullptr, V, Li, "RelProdEmEstoque1"},
    {"RelProdEstoqueBaixo1", "RelProdutos1", "Produtos com estoque baixo", nullptr, V, Li, "RelProdEstoqueBaixo1"},
    {"RelProdEmFalta1", "RelProdutos1", "Produtos em falta", nullptr, V, Li, "RelProdEmFalta1"},
    {"RelProdInativos1", "RelProdutos1", "Produtos inativos", nullptr, V, Li, "RelProdInativos1"},
    {"RelPosicaoEstoque1", "RelProdutos1", "Posição de estoque - Totalizado", nullptr, V, N2, "RelPosicaoEstoque1"},
    {"RelInventarioFisico1", "RelProdutos1", "Inventário físico do estoque", nullptr, V, Li, "RelInventarioFisico1"},
    {"RelEstoqueData1", "RelProdutos1", "Relatório de estoque por data", nullptr, V, Li, "RelEstoqueData1"},
    {"RelValorEstoque1", "RelProdutos1", "Valor estimado do estoque", nullptr, V, N2, "TfrmInventario"},
    {"RelProdGrupo1", "RelProdutos1", "Relatório de produto por grupo", nullptr, V, Li, nullptr},
    {"RelSelecionarGrupo1", "RelProdGrupo1", "Selecionar um grupo", nullptr, V, Li, "RelSelecionarGrupo1"},
    {"RelDividirGrupos1", "RelProdGrupo1", "Dividir em grupos", nullptr, V, Li, nullptr},
    {"RelProdMarca1", "RelProdutos1", "Relatório de produto por  marca", nullptr, V, Li, "RelProdMarca1"},
    {"RelConferencia1", "RelProdutos1", "Relatório para conferencia de Estoque", nullptr, V, Li, "TfrmOpRelatorio"},
    {"RelEstoqueBaixoGrupo1", "RelProdutos1", "Rel. produtos com estoque baixo", nullptr, V, Li, "RelEstoqueBaixoGrupo1"},
    {"RelReposicao1", "RelProdutos1", "Sugestão para reposição de produtos", nullptr, V, Li, "RelReposicao1"},
    {"RelSugestaoCompra1", "RelProdutos1", "Sugestão de Compra", nullptr, D, Li, nullptr},
    {"RelMaisVendidos1", "RelProdutos1", "Mais vendidos", nullptr, D, Li, nullptr},
    {"RelCurvaABCProdutos1", "RelProdutos1", "Curva ABC de produtos", nullptr, D, Li, nullptr},
    {"RelProdCompostos1", "RelProdutos1", "Produtos compostos", nullptr, D, Li, nullptr},
    {"RelEntradas1", "RelProdutos1", "Relatório de entradas no estoque ", nullptr, V, Li, "RelEntradas1"},
    {"RelPedidos1", "RelProdutos1", "Relatório de Pedidos", nullptr, V, Li, "RelPedidos1"},
    {"RelControles1", "RelProdutos1", "Controles diversos", nullptr, V, Li, nullptr},
    {"RelPrecoSugerido1", "RelControles1", "Preço Sugerido", nullptr, V, Li, "RelPrecoSugerido1"},
    {"RelSemBarras1", "RelControles1", "Produtos sem cod. de barras", nullptr, V, Li, "RelSemBarras1"},
    {"RelSemMargem1", "RelControles1", "Pordutos sem margem de lucro", nullptr, V, Li, "RelSemMargem1"},
    {"RelSemCusto1", "RelControles1", "Produtos sem preço de custo", nullptr, V, Li, "RelSemCusto1"},
    {"RelPrecos1", "RelControles1", "Relatório de preços", nullptr, V, N2, "RelPrecos1"},
    {"RelSituacaoTributaria1", "RelControles1", "C. Situação Tributária", nullptr, V, Li, "TfrmSelGrupoCST"},
    {"RelVendas1", "Relatorios1", "Vendas", nullptr, V, Li, nullptr},
    {"RelVolumeVendas1", "RelVendas1", "Resumo - Volume de vendas", nullptr, V, N2, "TfrmRelVendas"},
    {"RelApuracaoMensal1", "RelVendas1", "Resumo - Apuração mensal das vendas", nullptr, V, N2, "RelApuracaoMensal1"},
    {"ManutencaoVendas1", "RelVendas1", "Manutenção das Vendas", nullptr, V, N2, "ManutencaoVendas1"},
    {"RelVendasProdutos1", "RelVendas1", "Por produto(s)", nullptr, V, N2, "RelVendasProdutos1"},
    {"RelVendasCliente1", "RelVendas1", "Por Cliente", nullptr, V, Li, "RelVendasCliente1"},
    {"RelFatura1", "RelVendas1", "Detalhadas por perído e cliente", nullptr, V, Li, "RelFatura1"},
    {"RelComparacaoPeriodos1", "RelVendas1", "Comparação de Períodos", nullptr, D, Li, nullptr},
    {"RelComissoes1", "RelVendas1", "Comissões por venda e recebimentos", nullptr, V, Com, "RelComissoes1"},
    {"RelComissao1", "RelVendas1", "Comissão", nullptr, O, Li, nullptr},
    {"RelComissaoProdutos1", "RelComissao1", "Comissões por produto", nullptr, V, N2, "RelComissaoProdutos1"},
    {"RelVendasVendedor1", "RelVendas1", "Vendas por vendedor e período", nullptr, V, Li, "RelVendasVendedor1"},
    {"RelPromocao1", "RelVendas1", "Promoção", nullptr, V, N2, "TfrmVendPromocao"},
    {"RelLucroBruto1", "RelVendas1", "Lucro bruto sobre vendas ", nullptr, V, N2, "TfrmVendLB"},
    {"RelCFe1", "RelVendas1", "Relação de CFe por período", nullptr, V, Li, "RelCFe1"},
    {"RelMonofasicos1", "RelVendas1", "Vendas de produtos monofásicos", nullptr, V, Li, "RelMonofasicos1"},
    {"RelMovCaixa1", "Relatorios1", "Movimentação de Caixa     ", nullptr, V, Li, nullptr},
    {"RelPorDescricaoCaixa1", "RelMovCaixa1", "Por descrição de caixa", nullptr, V, N2, "TfrmConsCaixa"},
    {"RelResumoCaixa1", "RelMovCaixa1", "Resumo de Caixa", nullptr, V, N2, "TfrmResumoDeCaixa"},
    {"RelConsultarCaixa1", "RelMovCaixa1", "Consultar caixa", nullptr, V, Li, "RelConsultarCaixa1"},
    {"RelContaCorrente1", "Relatorios1", "Conta Corrente", nullptr, O, Li, nullptr},
    {"RelMovFinanceiras1", "RelContaCorrente1", "Movimentações Financeiras", nullptr, V, Li, "TfrmHistMovimentacao"},
    {"RelResumoContas1", "RelContaCorrente1", "Resumo das contas dos clientes", nullptr, V, Li, "TfrmResumoCC"},
    {"RelCrediario1", "Relatorios1", "Crediário", nullptr, V, Li, nullptr},
    {"RelTotCrediario1", "RelCrediario1", "Totalização do crediário", nullptr, V, N2, "TfrmRelTotCrediario"},
    {"RelContasAbertas1", "RelCrediario1", "Relatório de Contas abertas", nullptr, V, Li, "RelContasAbertas1"},
    {"RelContaCli1", "RelCrediario1", "Relação de contas por cliente", nullptr, V, Li, "RelContaCli1"},
    {"RelAtrasados1", "RelCrediario1", "Relação de contas atrasadas", nullptr, V, Li, "RelAtrasados1"},
    {"RelAtrasadosPeriodo1", "RelCrediario1", "Relação de contas atrasadas por periodo", nullptr, V, Li, "RelAtrasadosPeriodo1"},
    {"RelAtrasadoData1", "RelCrediario1", "Relação de contas atrasadas por data", nullptr, V, Li, "RelAtrasadoData1"},
    {"RelAtrasadoDataEndereco1", "RelCrediario1", "Relação de contas atrasadas por data com endereço", nullptr, V, Li, "RelAtrasadoDataEndereco1"},
    {"RelContasRecebidas1", "RelCrediario1", "Relação de contas recebidas ", nullptr, V, Li, "RelContasRecebidas1"},
    {"RelContaCliRecebidas1", "RelCrediario1", "Relação de contas recebidas por cliente", nullptr, V, Li, "RelContaCliRecebidas1"},
    {"RelConsultarHistorico1", "RelCrediario1", "Consultar histórico do cliente", nullptr, V, Li, "TfrmConsultaHistorico"},
    {"RelTelecobranca1", "RelCrediario1", "Relação para telecobrança", nullptr, V, Li, "RelTelecobranca1"},
    {"RelCobrancaPeriodo1", "RelCrediario1", "Relação para cobrança por período com endereço", nullptr, V, Li, "RelCobrancaPeriodo1"},
    {"RelAtrasadosEndereco1", "RelCrediario1", "Relação de Atrasados com endereço", nullptr, V, Li, "RelAtrasadosEndereco1"},
    {"RelDevedores1", "RelCrediario1", "Relação de devedores com data do último pagamento", nullptr, V, Li, "RelDevedores1"},
    {"RelDevedoresEndereco1", "RelCrediario1", "Relação de devedores com data do último pagamento e endereço", nullptr, V, Li, "RelDevedoresEndereco1"},
    {"RelContasPeriodo1", "RelCrediario1", "Relação de contas a vencer por período", nullptr, V, Li, "RelContasPeriodo1"},
    {"RelContasPeriodoVendedor1", "RelCrediario1", "Relação de contas a vencer por período e vendedor", nullptr, V, Li, "RelContasPeriodoVendedor1"},
    {"RelContasPorVendedor1", "RelCrediario1", "Relação de contas por período e vendedor", nullptr, V, Li, "RelContasPorVendedor1"},
    {"RelJurosPeriodo1", "RelCrediario1", "Relatório de juros por período", nullptr, V, Li, "RelJurosPeriodo1"},
    {"RelCartoes1", "Relatorios1", "Cartões de Crédito", nullptr, V, Li, nullptr},
    {"RelContasOperadora1", "RelCartoes1", "Contas a receber por operadora", nullptr, V, N2, "TfrmConsContCartoes"},
    {"RelFinanceiros1", "Relatorios1", "Financeiros", nullptr, V, Li, nullptr},
    {"RelDespesas1", "RelFinanceiros1", "Despesas", nullptr, V, Li, nullptr},
    {"RelDespesasCentro1", "RelDespesas1", "Por centro de custo", nullptr, V, Li, nullptr},
    {"RelDespesasTotalizadas1", "RelDespesas1", "Totalizadas", nullptr, V, Li, nullptr},
    {"RelCentrosSaldos1", "RelFinanceiros1", "Centros de Saldos", nullptr, V, Li, nullptr},
    {"RelDRE1", "RelFinanceiros1", "DRE - Demostração do Resultado do Exercício", nullptr, V, Li, nullptr},
    {"ContasAPagar1", "RelFinanceiros1", "Contas a pagar", nullptr, V, N2, "ContasAPagar"},
    {"RelContasPagas1", "RelFinanceiros1", "Contas pagas", nullptr, V, N2, "TfrmContasPagas"},

    {"Ferramentas1", "MainMenu1", "Ferramentas", nullptr, V, Li, nullptr},
    {"ConfiguracoesSistema1", "Ferramentas1", "Configurações do sistema", nullptr, V, N2, "TfrmConfig"},
    {"MudarUsuarios1", "Ferramentas1", "Mudar Usuários", "F5", V, Li, "MudarUsuarios"},
    {"AutorizarLimites1", "Ferramentas1", "Autorizar limites", "F10", V, N2, "TfrmAutorizaLimite"},
    {"ImprimirBarras1", "Ferramentas1", "Imprimir Barras", nullptr, V, N2, "TfrmImprimirBarras"},
    {"CodigosBalanca1", "Ferramentas1", "Códigos da Balança", nullptr, V, Li, "TfrmProdutoseCodigos"},
    {"CadCartas1", "Ferramentas1", "Cadastar Cartas de Cobrança", nullptr, V, Li, "TfrmCadCartas"},
    {"SpedFiscal1", "Ferramentas1", "SPED Fiscal", nullptr, V, Li, nullptr},
    {"DadosEmpresa1", "SpedFiscal1", "Dados da empresa", nullptr, V, Li, "TfrmCadEmpresa"},
    {"DadosContador1", "SpedFiscal1", "Dados do contador", nullptr, V, Li, "TfrmCadContador"},
    {"GerarPVA1", "SpedFiscal1", "Gerar arquivo para o PVA", nullptr, V, Li, "GerarPVA"},
    {"GerarFortes1", "SpedFiscal1", "Gerar arquivo para o Fortes", nullptr, V, Li, nullptr},
    {"GerarMastermaq1", "SpedFiscal1", "Gerar arquivo para o Mastermaq", nullptr, V, Li, nullptr},
    {"Implantacao1", "Ferramentas1", "Implantação", nullptr, V, Li, nullptr},
    {"AjustarCodigos1", "Implantacao1", "Ajustar Códigos", nullptr, V, N0M, "TfrmAjustarCodigos"},
    {"CadAlicotas1", "Implantacao1", "Cadastro de Alícotas", nullptr, V, N0, "TfrmCadAlicotas"},
    {"ContarCadastros1", "Implantacao1", "Contar Cadastros", nullptr, O, Li, "TfrmContaCadastros"},
    {"RemoveAcentos1", "Implantacao1", "Remove acentos / Ajusta CPF ", nullptr, V, N0, "TfrmCPF"},
    {"LancamentoEstoque1", "Implantacao1", "Lançamento do Estoque", nullptr, V, N0, "TfrmCadEstoque"},
    {"ImportarDados1", "Implantacao1", "Importar dados - Corvantel", nullptr, V, N0, "TfrmImportar"},
    {"ImportarProdutos1", "Implantacao1", "Importar Produtos - Apl. Comerciais", nullptr, V, N0, "TfrmImportarQuirno"},
    {"ImportarShopCash1", "Implantacao1", "Importar - ShopCash", nullptr, V, N0, "TfrmImportarShopCahs"},
    {"Carga1", "Implantacao1", "Carga", nullptr, V, N0, "Carga"},
    {"AjustarNegativados1", "Implantacao1", "Ajustar Negativados", nullptr, V, N0, "TfrmNegativar"},
    {"CadCodBarras1", "Implantacao1", "Cad. Cod de Barras", nullptr, V, N0, "TfrmCadBarras"},
    {"ArredondarPrecos1", "Implantacao1", "Arredondar preços", nullptr, V, N0, "TfrmArredonda"},
    // Kept without effect: nothing says what a cash-box monitor would show.
    {"AcompanhamentoCaixas1", "Implantacao1", "Acompanhvamento dos Caixas", nullptr, V, N0, "Nada"},
    {"ConverteCCCrediario1", "Implantacao1", "Converte CC to Crediario", nullptr, V, N2, "TfrmCcToCrediario"},
    {"DesativarEstoque1", "Implantacao1", "Desativar estoque", nullptr, V, Li, "DesativarEstoque"},
    {"AtivarEstoque1", "Implantacao1", "Ativar estoque", nullptr, V, Li, "AtivarEstoque"},
    {"AtualizarNCMs1", "Ferramentas1", "Atualizar tabela de NCMs", nullptr, V, Li, "AtualizarNCMs"},
    {"Atualizacoes1", "Ferramentas1", "Atualizações", nullptr, V, Li, nullptr},
    {"AjustarNCMs1", "Ferramentas1", "Ajustar NCMs", nullptr, V, Li, "TfrmEditarNCM"},
    {"ImportarXMLs1", "Ferramentas1", "Importar XMLs NFes", nullptr, V, Li, "TfrmImportacaoXMLs"},
    {"RecuperarDAVs1", "Ferramentas1", "Recuperar DAVs", nullptr, V, Li, "TfrmRecuperarDAV"},

    {"Sobre1", "MainMenu1", "Sobre", nullptr, V, Li, "Sobre"},

    // The tool bar, left to right; the payables badge runs what "Pagar" runs.
    {"btClientes", "SpeedBar1", "Cad. Clientes", nullptr, V, Li, "TfrmCadClientes"},
    {"btProdutos", "SpeedBar1", "Cad. produtos", nullptr, V, N3, "CadProdutos"},
    {"btVendas", "SpeedBar1", "Vendas", nullptr, V, N3, "@ManutencaoVendas1"},
    {"btCaixa", "SpeedBar1", "Caixa", nullptr, V, Li, "TfrmCaixaGeral"},
    {"btReceber", "SpeedBar1", "Receber", nullptr, V, Li, "Receber"},
    {"btPagar", "SpeedBar1", "Pagar", nullptr, V, N2, "@ContasAPagar1"},
    {"lbContas", "SpeedBar1", "Pagar (aviso de contas)", nullptr, V, N2, "@ContasAPagar1"},
    {"btFornecedores", "SpeedBar1", "Fornecedores", nullptr, V, N2, "TfrmCadFornecedores"},
    {"btUsuarios", "SpeedBar1", "Usuários", nullptr, V, N2, "TfrmCadUsuarios"},
    {"btConfigurar", "SpeedBar1", "Configurar", nullptr, V, N2, "Configurar"},
    {"btMensagens", "SpeedBar1", "Mensagens", nullptr, V, Li, "Mensagens"},
    {"btFechar", "SpeedBar1", "Fechar", nullptr, V, Li, "Sair"},
};
// clang-format on

const QString kMenuBar = QStringLiteral("MainMenu1");
// Like kMenuBar, this name is a parent but not a row of its own, so a walk up the parents finds no
// entry for it and stops there.
const QString kBarra = QStringLiteral("SpeedBar1");

// Captions hold accented letters, so the table's text has to be read as UTF-8. Row names and keys
// are compared as Latin-1 elsewhere and must therefore stay plain ASCII.
QString texto(const char *c) { return QString::fromUtf8(c); }

// --- The registry ---------------------------------------------------------------------------

struct Registro {
    // registrarAcao never stores an empty function, it erases the key instead. That is why
    // executarAcao calls this without testing it.
    AcaoMenu acao;
    // The keys this action routes to: it is ready only when they are.
    QStringList destinos;
};

// Declared ahead because its body names the action functions that are defined in between.
QHash<QString, Registro> &registro();

// The answer to a key the registry does not hold, so a menu row can be in the table before its
// window is registered.
void emConstrucao() { MostrarMensagem(QStringLiteral("Em construção")); }

// Shared by verificarRegra and by actions that test the level themselves, so a refusal looks the
// same wherever it comes from.
void mostrarRecusa(const QString &motivo)
{
    // The reason goes into the third line, the one whose length sets the height of the information
    // window; the second line is left blank on purpose.
    MostrarMensagem(QStringLiteral("Acesso não permitido"), QString(), motivo);
}

// Shared by Nivel2, Nivel3, Nivel0 and estornarContasPagas, so these refusals keep the same
// wording.
const QString kRequerAdm = QStringLiteral("Requer senha ADM");

// The main database, connected when it is not.
fb::Conexao &bancoPrincipal()
{
    // Without the data module there is nothing to connect, so this ends in an exception instead of
    // a null access. Callers need no check of their own, but must expect the throw.
    if (!dmDados)
        throw fb::ErroConexao(QStringLiteral("Banco de dados principal não aberto"));
    // Connects on demand, so an action can be the first one to need the database, or can run again
    // after the connection was closed.
    if (!dmDados->BDCorvantel.conectada())
        dmDados->conectarPrincipal();
    return dmDados->BDCorvantel;
}

// The shell's own actions.
void produtos() { executarAcao(janelaCadProdutos(ModoPAF, UsarCadProdAnt)); }

// Reached through the row ContasAPagar1, to which the "Pagar" button and the badge lbContas also
// lead.
void contasAPagar()
{
    // The same key is listed as destination of "ContasAPagar" in registro(). Both must change
    // together, or acaoPronta would report on a window this function does not open.
    const QString chave = QStringLiteral("TfrmContasAPagar");
    // Tested before the timer and the badge are touched: when the window is not registered, the
    // user gets the message and the payables notice goes on as before.
    if (!acaoRegistrada(chave)) {
        emConstrucao();
        return;
    }
    // The pointer is null before montarMenu and becomes null by itself when the main window is
    // destroyed; the payables window can still be opened then.
    if (g_principal) {
        // The timer is found by its object name, so renaming it in the main window would leave it
        // running here without any error.
        if (auto *t = g_principal->findChild<QTimer *>(QStringLiteral("tmContasP")))
            t->stop();
        g_principal->lbContas->hide();
    }
    // Goes through the registry and not straight to a window, so a function put there by
    // registrarAcao is the one that runs.
    executarAcao(chave);
    // Comes after executarAcao, so with an action that blocks until its window closes, the
    // callback runs after the closing.
    if (aoFecharContasAPagar)
        aoFecharContasAPagar();
}

// The menu row for this action is free for all, so the level is tested here. Level 1 is already
// refused, which is stricter than Nivel2, where level 1 passes.
void estornarContasPagas()
{
    // Only the implantation level passes, and then nothing happens.
    if (NivelAcesso > 0)
        mostrarRecusa(kRequerAdm);
}

// Which window opens depends on a setting read from the database on every call, so a change of
// that setting counts from the next click on.
void receber()
{
    // May connect, or throw when there is no data module. Neither is handled here: a
    // std::exception travels up to executarEntrada, which records it.
    fb::Conexao &banco = bancoPrincipal();
    // janelaReceber turns the credit type into a registry key. The windows it can lead to have to
    // be listed as destinations of "Receber" in registro(), or the readiness check misses them.
    executarAcao(janelaReceber(lerTipoCrediario(banco, dmDados->caixa())));
}

// The window lives on the stack, so it is built anew on each call and destroyed on return. The
// version text has to be set before the modal call, which does not come back until the window
// closes.
void sobre()
{
    TfrmSobre janela(janelaPrincipal());
    janela.Label2->setText(ObterVersao());
    ExibirModal(janela);
}

// Has a function of its own because abrir() must be called on the finished window before it is
// shown modally.
void usuarios()
{
    TfrmCadUsuarios janela(janelaPrincipal());
    janela.abrir();
    ExibirModal(janela);
}

void configurar()
{
    // The tool button: the settings window, then the default taxation read again.
    executarAcao(QStringLiteral("TfrmConfig"));
    // Runs after the settings action has returned, so the taxation is read with the new settings.
    // Only the tool button does this; the menu row ConfiguracoesSistema1 runs "TfrmConfig"
    // directly.
    if (g_principal)
        g_principal->RecarregarTributacao();
}

void mudarUsuarios()
{
    // Giving up keeps the user who was logged in and the program open; only the login at the start
    // ends the program when given up.
    ExecutarLogin();
}

void sair()
{
    // close() sends the window a close event, which the window can still decline, whereas quitting
    // the application directly would not ask it.
    if (g_principal)
        g_principal->close();
}

void carga()
{
    // The connection is obtained inside the try as well, so a std::exception raised there ends in
    // the same message as one from the load itself. It is not passed on to executarEntrada and so
    // is not recorded there.
    try {
        executarCarga(bancoPrincipal());
    } catch (const std::exception &) {
        MostrarMensagem(QStringLiteral("Erros ao na carga do sistema"));
    }
}

void desativarEstoque()
{
    // Failures are told to the user here and go no further, since the generic handling in
    // executarEntrada would not say that the entries are still unchanged or whom to contact.
    try {
        // The switch is turned off only on the answer mrSim; any other result, such as closing the
        // question, leaves the entries as they were.
        if (MostrarMensagem(QStringLiteral("A T E N Ç Ã O"),
                            QStringLiteral("Essa operação irá desativar o registro de entradas no estoque."),
                            QStringLiteral("Tem certeza que deseja continuar?"), TipoMensagem::Pergunta,
                            BotaoPadrao::Sim) == mrSim)
            alternarEntradasEstoque(bancoPrincipal(), false);
        MostrarMensagem(QStringLiteral("ATENÇÃO"), QStringLiteral("Lembre-se de reativar as entradas!!!"));
    } catch (const std::exception &) {
        MostrarMensagem(QStringLiteral("Não foi possível desativar as entradas do estoque."),
                        QStringLiteral("Contate o suporte."));
    }
}

// The counterpart of desativarEstoque, which passes false to the same function. It asks no
// question first.
void ativarEstoque()
{
    try {
        alternarEntradasEstoque(bancoPrincipal(), true);
        // Reached only when the switch call returned without throwing, so this message is never
        // shown after a failure.
        MostrarMensagem(QStringLiteral("Entrada no estoque reativada"));
    } catch (const std::exception &) {
        MostrarMensagem(QStringLiteral("Erro"), QStringLiteral("Não foi possível reativar a entrada no estoque"),
                        QStringLiteral("Entre em contato com o suporte"));
    }
}

void gerarPVA()
{
    // The fiscal file generator is a program of its own; when it is missing nothing is said.
    ExecutarShell::executar(QStringLiteral("SpedFiscal.exe"));
}

// Access to the one registry, which registrarAcao, executarAcao, acaoRegistrada and acaoPronta all
// share. It returns a reference, so changes made through it last until the program ends.
QHash<QString, Registro> &registro()
{
    // A local static is filled on the first call. Code that registers keys during start-up
    // therefore finds the shell's own actions already there and can replace them, whatever the
    // order of initialisation.
    static QHash<QString, Registro> r = [] {
        QHash<QString, Registro> h;
        // Captures the table under construction by reference, so it is usable only inside this
        // initialiser. Keys without destinations depend on no other key and count as ready at
        // once.
        const auto proprio = [&h](const char *chave, AcaoMenu acao, QStringList destinos = {}) {
            h.insert(QString::fromLatin1(chave), Registro{std::move(acao), std::move(destinos)});
        };
        // Registered on purpose with an empty body: the rows that use it do nothing when clicked,
        // and they neither show the "under construction" message nor appear in
        // entradasEmConstrucao.
        proprio("Nada", [] {});
        proprio("Sair", sair);
        proprio("Sobre", sobre);
        proprio("MudarUsuarios", mudarUsuarios);
        // Opens the settings window alone. "Configurar" below builds on this key, so removing it
        // would make that action not ready too.
        proprio("TfrmConfig", abrirConfiguracoes);
        proprio("Configurar", configurar, {QStringLiteral("TfrmConfig")});
        proprio("TfrmCadUsuarios", usuarios);
        proprio("TfrmContaCadastros", abrirJanela<TfrmContaCadastros>());
        // Which of the two product windows opens is decided at run time, so both must be
        // registered before the entry counts as ready.
        proprio("CadProdutos", produtos, {QStringLiteral("TfrmCadProdutos"), QStringLiteral("TfrmCadProds")});
        // The outer key belongs to the shell and always exists at first; the destination is what
        // tells whether the payables window itself is there.
        proprio("ContasAPagar", contasAPagar, {QStringLiteral("TfrmContasAPagar")});
        proprio("EstornarContasPagas", estornarContasPagas);
        // Like "CadProdutos", one of two windows is chosen only when the action runs, so both are
        // required.
        proprio("Receber", receber, {QStringLiteral("TfrmConsultaCrediario"), QStringLiteral("TfrmExtratoCC")});
        proprio("Mensagens", mostrarMensagens);
        proprio("Carga", carga);
        proprio("DesativarEstoque", desativarEstoque);
        proprio("AtivarEstoque", ativarEstoque);
        proprio("GerarPVA", gerarPVA);
        proprio("AtualizarNCMs", [] { MostrarMensagem(QStringLiteral("A tabela dos NCMs está atualizada")); });
        return h;
    }();
    return r;
}

// Tells whether the user cannot get at an entry, either because of its own state or that of a menu
// above it. Disabled counts as hidden here.
bool oculta(const EntradaMenu &e)
{
    // Climbs from the entry to its parents until a parent is no row of the table. CadastarBancos1
    // is itself visible, but its parent Bancos1 is disabled, so the result is true on the second
    // step.
    for (const EntradaMenu *x = &e; x; x = entradaMenu(texto(x->pai))) {
        if (x->visibilidade != Visibilidade::Visivel)
            return true;
    }
    return false;
}

// The readable position of an entry, used in the list of entries under construction.
QString caminho(const EntradaMenu &e)
{
    // Buttons have no menu above them, so a fixed word stands in front. btCaixa gives "Barra ›
    // Caixa".
    if (texto(e.pai) == kBarra)
        return QStringLiteral("Barra › ") + texto(e.legenda);
    QStringList partes;
    // The walk goes upwards, so each caption is put in front of the ones before. CadGrupos1 yields
    // "Cad. Grupos", then "Estoque", then "Principal", and reads "Principal › Estoque › Cad.
    // Grupos".
    for (const EntradaMenu *x = &e; x; x = entradaMenu(texto(x->pai)))
        partes.prepend(texto(x->legenda));
    return partes.join(QStringLiteral(" › "));
}

// The last stop for exceptions from menu actions. When no handler is installed the message goes to
// the Qt log, so an error is not lost without a trace.
void registrarErro(const std::exception &e)
{
    if (TAppException *log = TAplicacao::tratador())
        log->TratarExcecao(e);
    else
        qWarning("%s", qPrintable(mensagemDaExcecao(e)));
}

} // namespace

// Returns the reason for a refusal, and nullopt when the user may go on. It works on its arguments
// alone and shows nothing, so a rule can be asked about without a window opening.
std::optional<QString> recusaDaRegra(Regra regra, int nivel, const QString &permiteComissao)
{
    switch (regra) {
    case Regra::Livre:
        return std::nullopt;
    case Regra::Nivel2:
        // Level 1 gives nullopt and passes; level 2 gives the text and is refused, as the limit
        // itself is excluded.
        return nivel < 2 ? std::nullopt : std::optional(kRequerAdm);
    case Regra::Nivel3:
        return nivel < 3 ? std::nullopt : std::optional(kRequerAdm);
    case Regra::Nivel0:
        // Here the limit is included: 0 passes and 1 is refused. Negative levels pass as well.
        return nivel <= 0 ? std::nullopt : std::optional(kRequerAdm);
    case Regra::Nivel0Manutencao:
        return nivel <= 0 ? std::nullopt : std::optional(QStringLiteral("Requer senha de Manutenção"));
    case Regra::Comissao:
        // Only the exact capital "S" grants the permission; an empty value or a small "s" is
        // refused.
        return permiteComissao == QLatin1String("S")
                   ? std::nullopt
                   : std::optional(QStringLiteral("Usuário não tem permissão para consultar comissões"));
    }
    // nullopt means allowed, so a new Regra value needs its own case above before it can refuse
    // anyone.
    return std::nullopt;
}

// Reads the level and the permission at the moment of the call, so after a change of user the next
// click is judged by the new values and the menu need not be built again. A refusal has already
// been shown when this returns false.
bool verificarRegra(Regra regra)
{
    if (const auto motivo = recusaDaRegra(regra, NivelAcesso, PermiteComissao)) {
        mostrarRecusa(*motivo);
        return false;
    }
    return true;
}

// Checks a window by its key when it is not opened through a menu row, so the rules have to be
// gathered from the table.
bool verificarRegraDaJanela(const QString &chave)
{
    for (const EntradaMenu &e : kEntradas) {
        // Every row with this key must agree, so the strictest one decides. TfrmCadFornecedores is
        // free at CadFornecedores1 but Nivel2 at btFornecedores, so level 2 is refused here. The
        // first refusal ends the search, so only one message appears.
        if (e.acao && chave == QLatin1String(e.acao) && !verificarRegra(e.regra))
            return false;
    }
    // Also the result for a key that no row names directly, as there is then no rule to apply.
    return true;
}

// A view of the constant table, not a copy. It stays valid for the whole run of the program.
std::span<const EntradaMenu> entradasMenu() { return kEntradas; }

// The result points into the constant table and must not be freed. The search takes the first
// match, so row names have to be unique or later rows could not be reached.
const EntradaMenu *entradaMenu(const QString &nome)
{
    if (nome.isEmpty())
        return nullptr;
    for (const EntradaMenu &e : kEntradas) {
        if (nome == QLatin1String(e.nome))
            return &e;
    }
    return nullptr;
}

// Where every connected menu item, button and badge arrives. Looking the row up by name at each
// click keeps rule and action together, and "@" keys come back through here for their target.
void executarEntrada(const QString &nome)
{
    const EntradaMenu *e = entradaMenu(nome);
    // Unknown names and rows without an action are passed over silently. Submenu rows are of the
    // second kind.
    if (!e || !e->acao)
        return;
    // Qt does not support exceptions passing through its event loop, and this runs as a slot, so a
    // std::exception has to be stopped here.
    try {
        // The refusal message was already shown by verificarRegra, so nothing more is said.
        if (!verificarRegra(e->regra))
            return;
        executarAcao(texto(e->acao));
    } catch (const std::exception &erro) {
        registrarErro(erro);
    }
}

// Sets, replaces or removes the function of a key and returns the former one, which is empty if
// there was none. Passing that result back later restores the earlier state, because an empty
// function removes the key.
AcaoMenu registrarAcao(const QString &chave, AcaoMenu acao)
{
    auto &r = registro();
    AcaoMenu anterior;
    if (auto it = r.find(chave); it != r.end()) {
        // Moved out before the entry is overwritten or erased, as the iterator is of no use after
        // the erase.
        anterior = std::move(it->acao);
        // Replacing changes only the function and keeps the destinations. Removing drops them too,
        // and a key registered again afterwards starts without destinations.
        if (acao)
            it->acao = std::move(acao);
        else
            r.erase(it);
    } else if (acao) {
        r.insert(chave, Registro{std::move(acao), {}});
    }
    return anterior;
}

// Looks only for the key itself. It knows nothing of "@" keys and does not follow destinations;
// acaoPronta does both.
bool acaoRegistrada(const QString &chave) { return registro().contains(chave); }

// Runs a key without checking any rule, except for "@" keys. Callers coming from the user go
// through executarEntrada for that reason.
void executarAcao(const QString &chave)
{
    if (chave.startsWith(QLatin1Char('@'))) {
        // The target row's own rule applies on top of the first one. btVendas lets level 2 pass
        // with Nivel3, but its target ManutencaoVendas1 asks for Nivel2 and refuses it.
        executarEntrada(chave.mid(1));
        return;
    }
    const auto &r = registro();
    const auto it = r.constFind(chave);
    // A missing key is an ordinary case, not an error: the user is told and nothing is thrown.
    if (it == r.constEnd()) {
        emConstrucao();
        return;
    }
    // A copy: the action may register or remove keys while it runs.
    const AcaoMenu acao = it->acao;
    acao();
}

// Answers whether a click would reach a real window, without running anything or checking access
// rules.
bool acaoPronta(const QString &chave)
{
    if (chave.startsWith(QLatin1Char('@'))) {
        const EntradaMenu *e = entradaMenu(chave.mid(1));
        // Follows the reference to the target's own key. "@ContasAPagar1" leads to "ContasAPagar",
        // which in turn requires "TfrmContasAPagar".
        return e && e->acao && acaoPronta(texto(e->acao));
    }
    const auto &r = registro();
    const auto it = r.constFind(chave);
    if (it == r.constEnd())
        return false;
    // One missing destination is enough to make the key not ready. The check calls itself for each
    // destination, so destinations must never lead back to the key they belong to, or it would not
    // end.
    for (const QString &destino : it->destinos) {
        if (!acaoPronta(destino))
            return false;
    }
    return true;
}

// The list reflects the registry at the moment of the call, so it is complete only after all
// windows have been registered.
QStringList entradasEmConstrucao()
{
    QStringList lista;
    for (const EntradaMenu &e : kEntradas) {
        // Leaves out rows without an action, such as submenus, and rows the user cannot reach
        // anyway. Buttons of the tool bar are included.
        if (e.acao && !oculta(e) && !acaoPronta(texto(e.acao)))
            lista << caminho(e);
    }
    return lista;
}

void mostrarMensagens()
{
    // The window may not exist yet or may already be gone; the button then has no effect.
    if (!frmMensagem)
        return;
    TfrmMensagem *janela = frmMensagem;
    // Hidden first so that a window already open starts the roll again from the top.
    janela->hide();
    // Rolls out from top to bottom: the visible part grows with the animation.
    auto *rolar = new QVariantAnimation(janela);
    // 300 milliseconds from 0.0 to 1.0; the values are shares of the window height, which keeps
    // the animation independent of its size.
    rolar->setDuration(300);
    rolar->setStartValue(0.0);
    rolar->setEndValue(1.0);
    // The window is the context object, so the connection ends with it and the captured pointer is
    // not used after its destruction.
    QObject::connect(rolar, &QVariantAnimation::valueChanged, janela, [janela](const QVariant &v) {
        // At least one pixel stays, because an empty mask means no mask and the whole window would
        // flash up at the start. With a height of 400, the value 0.0 gives 1 and 0.25 gives 100.
        const int altura = qMax(1, int(janela->height() * v.toDouble()));
        janela->setMask(QRegion(0, 0, janela->width(), altura));
    });
    // Without this the last mask would stay in force and cut off the window if it were enlarged
    // later.
    QObject::connect(rolar, &QVariantAnimation::finished, janela, [janela] { janela->clearMask(); });
    // Set before show(), otherwise the full window could be seen for a moment before the first
    // animation step.
    janela->setMask(QRegion(0, 0, janela->width(), 1));
    janela->show();
    // The animation deletes itself at the end, so calls do not pile up objects under the window.
    // Each call creates its own.
    rolar->start(QAbstractAnimation::DeleteWhenStopped);
}

// Fills the top-level menus and connects the buttons that the main window has already created, so
// it runs after those exist. Call it once per window: a second call would add every item again and
// connect each button twice.
void montarMenu(TfrmPrincipal &principal)
{
    // From here on the actions can reach the main window. It is a guarded pointer and does not own
    // the window.
    g_principal = &principal;
    // The object names match the row names, as they do for the items created below, so any entry
    // can be found with findChild by its table name.
    principal.Principal1->setObjectName(QStringLiteral("Principal1"));
    principal.Relatorios1->setObjectName(QStringLiteral("Relatorios1"));
    principal.Ferramentas1->setObjectName(QStringLiteral("Ferramentas1"));
    principal.Sobre1->setObjectName(QStringLiteral("Sobre1"));

    // Starting points for the rows below them. Sobre1 is missing because it is a plain action and
    // cannot take children.
    QHash<QString, QMenu *> menus{{QStringLiteral("Principal1"), principal.Principal1},
                                  {QStringLiteral("Relatorios1"), principal.Relatorios1},
                                  {QStringLiteral("Ferramentas1"), principal.Ferramentas1}};
    // Gathers all names used as a parent before anything is built, since a row must be created as
    // submenu or as plain item before its children are reached. Only the presence of a name
    // matters, not the value.
    QHash<QString, bool> temFilhos;
    for (const EntradaMenu &e : kEntradas)
        temFilhos.insert(texto(e.pai), true);

    // Table order is menu order, and a parent's row has to stand before its children, because its
    // submenu is created in this same pass.
    for (const EntradaMenu &e : kEntradas) {
        const QString nome = texto(e.nome);
        const QString pai = texto(e.pai);
        // The name is captured by value, since the click comes long after this loop has ended. The
        // sender is also the context, so the connection goes away together with it.
        const auto ligar = [nome](auto *emissor, auto sinal) {
            QObject::connect(emissor, sinal, emissor, [nome] { executarEntrada(nome); });
        };
        // Bar rows create nothing, they only connect widgets that already exist. Their caption,
        // shortcut and visibility columns are therefore not applied here.
        if (pai == kBarra) {
            // The badge is a TBadge with a signal of its own, so the search for a QToolButton
            // would not find it.
            if (nome == QLatin1String("lbContas"))
                ligar(principal.lbContas, &TBadge::clicked);
            else if (auto *b = principal.SpeedBar1->findChild<QToolButton *>(nome))
                ligar(b, &QToolButton::clicked);
            continue;
        }
        // The top-level entries already exist. Only Sobre1 acts on a click; the other three just
        // open their menus.
        if (pai == kMenuBar) {
            if (nome == QLatin1String("Sobre1"))
                ligar(principal.Sobre1, &QAction::triggered);
            continue;
        }
        // Gives null for a parent that is unknown or has not been built yet, and such a row is
        // left out.
        QMenu *menuPai = menus.value(pai);
        if (!menuPai)
            continue;
        QAction *acao = nullptr;
        // A row that others name as parent becomes a submenu, and its own action and shortcut are
        // not used. Estoque1 is one, as CadProdutos1 names it.
        if (temFilhos.contains(nome)) {
            QMenu *sub = menuPai->addMenu(texto(e.legenda));
            sub->setObjectName(nome);
            menus.insert(nome, sub);
            // The submenu's own action stands for it in the parent menu, so the state set below
            // works the same for submenus and plain items.
            acao = sub->menuAction();
        } else {
            acao = menuPai->addAction(texto(e.legenda));
            // A hidden or disabled item gets no shortcut, so its key combination stays free.
            if (e.atalho && e.visibilidade == Visibilidade::Visivel)
                acao->setShortcut(QKeySequence(texto(e.atalho)));
            // An item without an action is still shown with its caption, but no click is connected
            // to it.
            if (e.acao)
                ligar(acao, &QAction::triggered);
        }
        acao->setObjectName(nome);
        // On a submenu this hides the whole branch: CartoesProprio1 is hidden, so its five visible
        // children do not appear either.
        acao->setVisible(e.visibilidade != Visibilidade::Oculta);
        acao->setEnabled(e.visibilidade != Visibilidade::Desabilitada);
    }
}
