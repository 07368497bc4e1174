/*
 * Seeds one product and one sale of it, then runs two menu entries while scripts answer the modal
 * windows they open. An entry opens the group picker, whose callback checks the title and check
 * box and clicks the print button; that click leads to the preview, which its script records.
 * Answers must be queued before the entry runs, because the windows ask for them during
 * executarEntrada. The last assertions read page 0 of the two recorded previews in call order.
 */
#include "support/janelas/DadosTeste.h"

#include "app/Programa.h"
#include "platform/relatorio/Pagina.h"
#include "shell/untGradientGauge.h"
#include "shell/untInfData.h"
#include "shell/untMenu.h"
#include "shell/untRelatorioBase.h"
#include "stock/untSelGrupo.h"

#include <QCheckBox>
#include <QPushButton>

#include <gtest/gtest.h>

// The two stock entries of the "Relatórios" menu that open the group picker: its title and mode
// as the launcher sets them, and what its "&Imprimir" prints.
TEST_F(DadosTeste, SeletorDeGrupoDosRelatoriosDeEstoque)
{
    registrarJanelasDoMenu();
    criarPromptsDeData();
    executar(QStringLiteral("INSERT INTO TBPRODUTOS (COD, DESCRICAO, ATIVO, UND, ESTOQUEMIN) VALUES "
                            "('00000001', 'ARROZ', 'S', 'UN', 5)"));
    executar(QStringLiteral("INSERT INTO TBVENDAS (COD, DATA, HORA, CANCELADA) VALUES ('00000001', '2026-03-10', "
                            "'11:00', 'N')"));
    executar(QStringLiteral("INSERT INTO TBVENDASDET (ID, VENDA, PRODUTO, DATA, HORA, QUANTIDADE, CANCELADA) VALUES "
                            "(1, '00000001', '00000001', '2026-03-10', '11:00', 4, 'N')"));

    RoteiroModal previa(pontoVisualizarRelatorio);
    previa.semprePadrao(0);
    RoteiroModal datas(pontoInfData);
    // The answers name 10:00 on the day of the sale, an hour before its 11:00 item, whose 4 units
    // the second report shows as "4,00 UN".
    datas.responder(QStringLiteral("10/03/2026"));
    RoteiroModal horas(pontoInfHora);
    horas.responder(QStringLiteral("10:00:00"));
    QStringList vistos;
    RoteiroModal exibir(pontoExibirModal);
    exibir.semprePadrao(0);
    const auto seletor = [&](bool estoqueBaixo, const char *titulo) {
        // The callback runs after seletor has returned, so it copies estoqueBaixo and titulo; the
        // pointer stays valid because both titles are string literals.
        return [&vistos, estoqueBaixo, titulo](const auto &ch) {
            auto *j = qobject_cast<TfrmSelGrupo *>(std::get<0>(ch));
            EXPECT_TRUE(j);
            // EXPECT_TRUE records a failure but does not stop, so a window of another type must
            // leave here before it is dereferenced.
            if (!j)
                return 0;
            EXPECT_EQ(j->GradientGauge1->Text(), QString::fromUtf8(titulo));
            EXPECT_EQ(j->CheckBox1->isChecked(), estoqueBaixo);
            j->btImprimir->click();
            return 0;
        };
    };
    exibir.responderCom(seletor(true, "Produtos com estoque baixo"));
    executarEntrada(QStringLiteral("RelEstoqueBaixoGrupo1"));
    // This entry opens two windows in turn: the picker, then the suggestion window that its print
    // button brings up and whose own button prints.
    exibir.responderCom(seletor(false, "Sugestão de reposição"));
    exibir.responderCom([&](const auto &ch) {
        auto *j = qobject_cast<TfrmSugReposicao *>(std::get<0>(ch));
        EXPECT_TRUE(j);
        if (j)
            j->btImprimir->click();
        return 0;
    });
    executarEntrada(QStringLiteral("RelReposicao1"));

    // ASSERT, because the lines below index calls 0 and 1.
    ASSERT_EQ(previa.chamadas().size(), 2u);
    EXPECT_TRUE(std::get<0>(previa.chamadas()[0])->pagina(0).textos().contains(
        QString::fromUtf8("RELATÓRIO GERAL DE PRODUTOS COM ESTOQUE BAIXO")));
    const QStringList reposicao = std::get<0>(previa.chamadas()[1])->pagina(0).textos();
    EXPECT_TRUE(reposicao.contains(QStringLiteral("GRUPO:  TODOS")));
    EXPECT_TRUE(reposicao.contains(QStringLiteral("4,00 UN")));
    liberarPromptsDeData();
}
