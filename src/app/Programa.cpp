#include "app/Programa.h"

#include "credit/untConsultaCrediario.h"
#include "credit/untLancaConta.h"
#include "masterdata/untCadContador.h"
#include "masterdata/untCadEmpresa.h"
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

} // namespace

void registrarJanelasDoMenu()
{
    // The windows of the subsystems above the shell that the main menu opens, one line each
    // (registrarJanela<TfrmX>(QStringLiteral("TfrmX"), &frmX) for a window made from its parent
    // alone); the report launchers register under their entry's name. Until its line is here an
    // entry says "Em construção".
    registrarAcao(QStringLiteral("TfrmCadEmpresa"), abrirJanelaCriada([] {
                      return new TfrmCadEmpresa(dmDados->BDCorvantel, janelaPrincipal());
                  }));
    registrarAcao(QStringLiteral("TfrmCadContador"), abrirJanelaCriada([] {
                      return new TfrmCadContador(dmDados->BDCorvantel, janelaPrincipal());
                  }));
    registrarJanela<TfrmLancaConta>(QStringLiteral("TfrmLancaConta"));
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
    // TFrmInfHora, TFrmInfPeriodo, TfrmPesGrupo, TfrmPesCsaldos, TfrmPesCCusto, TfrmPesCFOP,
    // TFrmInfData, TfrmPesCli, TfrmPesCartao
    FrmEntreTexto = new TFrmEntreTexto(frmPrincipal);
    // TfrmAutorizaLimite, TfrmAutorizaAd, TfrmPesProd, TfrmPesNCM
    frmMensagem = new TfrmMensagem(frmPrincipal);
    // TfrmAutoriza, TfrmImportacaoXMLs, TfrmMSGAguarde, TfrmSelecionarUnidades, TfrmPesqPreco, TfrmPesCST,
    // TfrmSelecionarCor, TfrmAjuda1, TfrmNFECliente, TfrmAguarde

    // Freed by the shutdown in this order, before the data module; the others end with the process.
    frmPrincipal->liberarAoFinalizar([] { liberar(frmInformacao); });
    frmPrincipal->liberarAoFinalizar([] { liberar(frmInfo); });
    // FrmInfHora, FrmInfPeriodo, frmPesGrupo, frmPesCsaldos, frmPesCCusto, frmPesProd, FrmInfData,
    // frmPesCli, frmPesCartao
    frmPrincipal->liberarAoFinalizar([] { liberar(FrmEntreTexto); });
    // frmAutorizaLimite

    frmPrincipal->showMaximized();
}
