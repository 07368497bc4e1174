#include "app/Programa.h"

#include "credit/untCadCCOperacoes.h"
#include "credit/untConsultaCrediario.h"
#include "credit/untLancaConta.h"
#include "masterdata/untCadClientes.h"
#include "masterdata/untCadContador.h"
#include "masterdata/untCadEmpresa.h"
#include "masterdata/untCadFornecedores.h"
#include "masterdata/untCadGrupos.h"
#include "masterdata/untCadSimples.h"
#include "masterdata/untCadSubGrupos.h"
#include "masterdata/untPesSimples.h"
#include "masterdata/untCadProdutos.h"
#include "shell/untAguarde.h"
#include "shell/untDados.h"
#include "shell/untEntreTexto.h"
#include "shell/untInfo.h"
#include "shell/untInformacao.h"
#include "shell/untMenu.h"
#include "shell/untPrincipal.h"

#include <QApplication>

namespace {

template <typename T>
void liberar(T *&global)
{
    delete global;
    global = nullptr;
}

// A task window made on the main connection, under its class name.
template <typename Janela>
void registrarNoBanco(const char *chave)
{
    registrarAcao(QString::fromLatin1(chave),
                  abrirJanelaCriada([] { return new Janela(dmDados->BDCorvantel, janelaPrincipal()); }));
}

} // namespace

void registrarJanelasDoMenu()
{
    // The windows of the subsystems above the shell that the main menu opens, one line each:
    // registrarJanela<TfrmX>(QStringLiteral("TfrmX"), &frmX) for a window made from its parent
    // alone, registrarNoBanco<TfrmX>("TfrmX") for one made on the main connection. The report
    // launchers register under their entry's name. Until its line is here an entry says
    // "Em construção".
    registrarNoBanco<TfrmCadEmpresa>("TfrmCadEmpresa");
    registrarNoBanco<TfrmCadContador>("TfrmCadContador");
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
    registrarAcao(QStringLiteral("TfrmCadProdutos"), abrirJanelaCriada([] {
                      auto *j = new TfrmCadProdutos(dmDados->BDCorvantel, janelaPrincipal());
                      j->acrescentarPaginasLaterais(dmDados->BDax);
                      return j;
                  }));
    registrarAcao(QStringLiteral("MateriaPrima1"), abrirJanelaCriada([] {
                      auto *j = new TfrmCadProdutos(dmDados->BDCorvantel, janelaPrincipal());
                      j->modoMateriaPrima();
                      j->acrescentarPaginasLaterais(dmDados->BDax);
                      return j;
                  }));
    registrarAcao(QStringLiteral("TfrmConsultaCrediario"), &TfrmConsultaCrediario::executar);
}

void iniciarPrograma()
{
    registrarJanelasDoMenu();

    QApplication::setApplicationName(QStringLiteral("Corvantel"));
    QApplication::setApplicationDisplayName(QStringLiteral("Corvantel"));

    // The order is fixed: each window takes its place in this list.
    frmPrincipal = new TfrmPrincipal;   // finds the data folder; touches no database
    dmDados = new TdmDados;             // reads Config.dat and connects
    frmInformacao = new TfrmInformacao(frmPrincipal);
    frmInfo = new TfrmInfo(frmPrincipal);
    // TFrmInfHora, TFrmInfPeriodo, TfrmPesGrupo
    frmPesCsaldos = new TfrmPesCsaldos(dmDados->BDCorvantel, dmDados->caixa(), frmPrincipal);
    frmPesCCusto = new TfrmPesCCusto(dmDados->BDCorvantel, dmDados->caixa(), frmPrincipal);
    // TfrmPesCFOP, TFrmInfData, TfrmPesCli
    frmPesCartao = new TfrmPesCartao(dmDados->BDCorvantel, dmDados->caixa(), frmPrincipal);
    FrmEntreTexto = new TFrmEntreTexto(frmPrincipal);
    // TfrmAutorizaLimite, TfrmAutorizaAd, TfrmPesProd, TfrmPesNCM
    frmMensagem = new TfrmMensagem(frmPrincipal);
    // TfrmAutoriza, TfrmImportacaoXMLs, TfrmMSGAguarde, TfrmSelecionarUnidades, TfrmPesqPreco, TfrmPesCST,
    // TfrmSelecionarCor, TfrmAjuda1, TfrmNFECliente, TfrmAguarde

    // Freed by the shutdown in this order, before the data module; the others end with the process.
    frmPrincipal->liberarAoFinalizar([] { liberar(frmInformacao); });
    frmPrincipal->liberarAoFinalizar([] { liberar(frmInfo); });
    // FrmInfHora, FrmInfPeriodo, frmPesGrupo
    frmPrincipal->liberarAoFinalizar([] { liberar(frmPesCsaldos); });
    frmPrincipal->liberarAoFinalizar([] { liberar(frmPesCCusto); });
    // frmPesProd, FrmInfData, frmPesCli
    frmPrincipal->liberarAoFinalizar([] { liberar(frmPesCartao); });
    frmPrincipal->liberarAoFinalizar([] { liberar(FrmEntreTexto); });
    // frmAutorizaLimite

    frmPrincipal->showMaximized();
}
