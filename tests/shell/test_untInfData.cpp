#include "platform/Ambiente.h"
#include "shell/regras/AtualizarBanco.h"
#include "shell/untAguarde.h"
#include "shell/untDados.h"
#include "shell/untInfData.h"
#include "shell/untRotinas.h"
#include "shell/untSelecionarCor.h"
#include "shell/untSobre.h"
#include "support/BancoTeste.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

TEST(InfData, DatasDigitadas)
{
    struct Caso { const char *texto; bool valida; };
    const Caso casos[] = {
        {"29/02/2024", true}, {"31/02/2024", false}, {"99/99/9999", false}, {"  /  /    ", false},
        {"1/2/2024", false}, {"01/02/2024", true},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(converterData(QString::fromLatin1(c.texto)).has_value(), c.valida) << c.texto;
}

TEST(InfData, DataInvalidaDaAMensagemEPedidoCanceladoNada)
{
    RoteiroModal datas(pontoInfData);
    RoteiroModal mensagens(pontoMostrarMensagem);
    mensagens.semprePadrao(mrCancelar);
    datas.responder(QStringLiteral("31/02/2024")).responder(std::nullopt).responder(QStringLiteral("05/03/2024"));
    EXPECT_FALSE(PedirData());
    ASSERT_EQ(mensagens.chamadas().size(), 1u);
    EXPECT_EQ(std::get<0>(mensagens.ultima()), QStringLiteral("As datas digitadas não são datas válidas"));
    EXPECT_FALSE(PedirData());
    EXPECT_EQ(mensagens.chamadas().size(), 1u);
    EXPECT_EQ(PedirData(), QDate(2024, 3, 5));

    RoteiroModal periodos(pontoInfPeriodo);
    periodos.responder(TextosPeriodo{QStringLiteral("01/01/2024"), QStringLiteral("99/99/9999")})
        .responder(TextosPeriodo{QStringLiteral("01/01/2024"), QStringLiteral("31/01/2024")});
    EXPECT_FALSE(PedirPeriodo());
    const auto p = PedirPeriodo();
    ASSERT_TRUE(p);
    EXPECT_EQ(p->inicio, QDate(2024, 1, 1));
    EXPECT_EQ(p->fim, QDate(2024, 1, 31));
}

TEST(InfPeriodo, InicioGuardadoFimHojeEFocoAvanca)
{
    Ambiente::definirAgora(QDateTime(QDate(2026, 12, 12), QTime(10, 0)));
    TFrmInfPeriodo janela;
    janela.show();
    janela.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&janela));
    EXPECT_EQ(janela.MaskEdit2->text(), QStringLiteral("12/12/2026"));
    janela.MaskEdit1->setFocus();
    janela.MaskEdit1->setCursorPosition(0);
    QTest::keyClicks(janela.MaskEdit1, QStringLiteral("01022024"));
    EXPECT_EQ(janela.MaskEdit1->text(), QStringLiteral("01/02/2024"));
    EXPECT_TRUE(janela.MaskEdit2->hasFocus()); // no Tab needed
    janela.hide();
    Ambiente::definirAgora(QDateTime(QDate(2026, 12, 13), QTime(10, 0)));
    janela.show();
    EXPECT_EQ(janela.MaskEdit1->text(), QStringLiteral("01/02/2024"));
    EXPECT_EQ(janela.MaskEdit2->text(), QStringLiteral("13/12/2026"));
    Ambiente::definirAgora({});
}

TEST(InfHora, SegundosSempreZero)
{
    TFrmInfHora janela;
    janela.MaskEdit1->setCursorPosition(0);
    QTest::keyClicks(janela.MaskEdit1, QStringLiteral("0930"));
    EXPECT_EQ(janela.MaskEdit1->text(), QStringLiteral("09:30:00"));
    EXPECT_EQ(converterHora(janela.MaskEdit1->text()), QTime(9, 30));
}

TEST(Aguarde, TeclaFechaETimerVoltaA2500)
{
    TfrmAguarde janela;
    janela.show();
    janela.Timer1->start(100);
    QTest::keyClick(&janela, Qt::Key_A);
    EXPECT_FALSE(janela.isVisible());
    EXPECT_EQ(janela.Timer1->interval(), 2500);
    EXPECT_FALSE(janela.Timer1->isActive());
}

TEST(SelecionarCor, PadraoEhAFaceDoBotao)
{
    TfrmSelecionarCor janela;
    janela.selecionar(255);
    EXPECT_EQ(janela.corSelecionada(), 255);
    RoteiroModal cores(pontoSelecionarCor);
    cores.responder(CorPadraoBotao);
    EXPECT_EQ(SelecionarCor(255), CorPadraoBotao);
}

namespace {
class SobreTeste : public BancoTeste {
protected:
    void TearDown() override
    {
        delete dmDados;
        dmDados = nullptr;
        BancoTeste::TearDown();
    }
};
} // namespace

TEST_F(SobreTeste, TextosDaCaixaSobre)
{
    escreverConfig();
    executar(QStringLiteral("UPDATE TBOPCOES SET LOJA = 'LOJA DO ZE', CAB1 = 'RUA A, 10' WHERE CAIXA = '001'"));
    dmDados = new TdmDados;
    TfrmSobre sobre;
    sobre.Label2->setText(QStringLiteral("1.0.0"));
    sobre.carregar();
    EXPECT_EQ(sobre.windowTitle(), QStringLiteral("Sobre"));
    // A new database is at the version the program needs.
    EXPECT_EQ(sobre.lbVersaoBanco->text(), QStringLiteral("%1.0").arg(planoDoBanco(QStringLiteral("main")).versao()));
    EXPECT_EQ(sobre.lbLoja->text(), QStringLiteral("LOJA DO ZE"));
    EXPECT_EQ(sobre.lbCab1->text(), QStringLiteral("RUA A, 10"));
    // The settings reader stays readable after the box: this cash box is still known.
    EXPECT_EQ(dmDados->caixa(), QStringLiteral("001"));
}
