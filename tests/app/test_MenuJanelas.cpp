#include "support/DadosTeste.h"

#include "app/Programa.h"
#include "credit/untLancaConta.h"
#include "masterdata/untCadContador.h"
#include "masterdata/untCadEmpresa.h"
#include "shell/untDados.h"
#include "shell/untMenu.h"
#include "shell/untPrincipal.h"
#include "shell/Usuarios.h"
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
#include "stock/untImportacaoXMLs.h"
#include "stock/untImportarXML.h"
#include "stock/untPesProdPed.h"

#include <QFileInfo>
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
    ASSERT_EQ(mensagens.chamadas().size(), 1u);
    EXPECT_EQ(std::get<0>(mensagens.ultima()), QStringLiteral("Acesso não permitido"));
}

// "Cad. Produtos" opens the older register when the options ask for it, outside PAF mode only.
TEST_F(MenuJanelas, ProductEntryOpensTheOlderRegisterWhenAsked)
{
    const bool paf = ModoPAF, antigo = UsarCadProdAnt;
    const int nivel = NivelAcesso;
    NivelAcesso = 1;
    QStringList abertas;
    RoteiroModal exibir(pontoExibirModal);
    exibir.semprePadrao(0);
    for (int i = 0; i < 2; ++i)
        exibir.responderCom([&](const auto &c) {
            abertas << QString::fromLatin1(std::get<0>(c)->metaObject()->className());
            return 0;
        });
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
template <typename R, typename... A>
class Sempre<R(A...)> {
public:
    Sempre(PontoModal<R(A...)> &ponto, std::function<R(A...)> f) : m_ponto(ponto)
    {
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
    NivelAcesso = 0;
    const auto encerrar = TfrmPrincipal::encerrarProcesso;
    TfrmPrincipal::encerrarProcesso = [](int) {};
    const auto lancador = ExecutarShell::substituirLancador([](const QString &, const QStringList &) { return true; });
    const auto abridor = ExecutarShell::substituirAbridor([](const QString &) { return true; });
    QTemporaryDir pastaLog;
    TAppException log;
    log.ErrorLog = pastaLog.filePath(QStringLiteral("Cvterros.log"));
    log.ShowExcep = false;
    TAppException *tratador = TAplicacao::tratador();
    TAplicacao::instalarTratador(&log);

    QString entrada;
    bool datasRuins = true; // false: every prompt cancelled
    bool recusou = false;   // a date was refused in this entry
    int prompts = 0;        // a prompt asked again and again is given up
    QStringList falhas;
    const auto aberta = [&](const QString &o) {
        if (recusou)
            falhas << entrada + QStringLiteral(": abriu ") + o + QStringLiteral(" depois da data recusada");
        return 0;
    };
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
        if (!datasRuins || ++prompts > 20)
            return std::nullopt;
        recusou = true;
        return QStringLiteral("31/02/2026");
    });
    Sempre<std::optional<TextosPeriodo>()> periodos(pontoInfPeriodo, [&]() -> std::optional<TextosPeriodo> {
        if (!datasRuins || ++prompts > 20)
            return std::nullopt;
        recusou = true;
        return TextosPeriodo{QStringLiteral("31/02/2026"), QStringLiteral("01/03/2026")};
    });
    Sempre<EscolhaPesquisa()> clientes(pontoPesquisarCliente, [&] {
        return escolha({{"COD", "00000001"}, {"NOME", "CONSUMIDOR"}});
    });
    Sempre<EscolhaPesquisa()> grupos(pontoPesquisarGrupo, [&] { return escolha({{"COD", "00000001"}, {"DESCRICAO", "GERAL"}}); });
    Sempre<EscolhaPesquisa()> fornecedores(pontoPesquisarFornecedor, [&] {
        return escolha({{"COD", "00000001"}, {"NOME", "FORNECEDOR"}});
    });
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
    RoteiroModal login(pontoLogin);
    login.semprePadrao(true);

    for (const bool ruins : {true, false}) {
        datasRuins = ruins;
        for (const EntradaMenu &e : entradasMenu()) {
            if (!e.acao)
                continue;
            entrada = QString::fromLatin1(e.nome) + (ruins ? QStringLiteral(" (datas inválidas)")
                                                           : QStringLiteral(" (tudo cancelado)"));
            recusou = false;
            prompts = 0;
            const qint64 antes = QFileInfo(log.ErrorLog).size();
            executarEntrada(QString::fromLatin1(e.nome));
            QFile arquivo(log.ErrorLog);
            if (QFileInfo(log.ErrorLog).size() != antes && arquivo.open(QIODevice::ReadOnly)) {
                arquivo.seek(antes);
                falhas << entrada + QStringLiteral(": erro registrado: ") + QString::fromUtf8(arquivo.readAll()).simplified();
            }
        }
    }
    EXPECT_TRUE(falhas.isEmpty()) << qPrintable(falhas.join(u'\n'));

    TAplicacao::instalarTratador(tratador);
    ExecutarShell::substituirAbridor(abridor);
    ExecutarShell::substituirLancador(lancador);
    TfrmPrincipal::encerrarProcesso = encerrar;
    NivelAcesso = nivel;
}
