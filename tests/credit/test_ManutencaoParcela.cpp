/*
 * Tests changing and removing a single instalment, first in the edit window alone and then from
 * the customer's console, which also posts new accounts. The edit window switches between viewing
 * and editing, and its buttons, keys and read-only fields follow that state. In the console,
 * scripts stand in for the modal dialogs: they fill in and press the real widgets, then return the
 * result the console acts on. Answers are used up in the order they were queued, so each must be
 * in place before the key or click that needs it.
 */
#include "ApoioRecebimento.h"
#include "regras/ManutencaoTeste.h"
#include "credit/regras/ManutencaoParcela.h"
#include "credit/untAlteraCrediario.h"
#include "credit/untAutorizaAd.h"
#include "credit/untConsultaCrediario.h"
#include "credit/untLancamento.h"
#include "platform/Ambiente.h"
#include "platform/ModeloConsulta.h"
#include "shell/untAutoriza.h"
#include "shell/untMenu.h"
#include "shell/untPesCli.h"
#include "shell/untRotinas.h"
#include "support/BancoTeste.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace {

using Mensagens = RoteiroModal<int(QString, QString, QString, TipoMensagem, BotaoPadrao)>;

} // namespace

class ManutencaoParcela : public BaseManutencaoParcela {
protected:
    // Opens the console on a given customer by answering its search with a ready-made record, so
    // no search window appears. The script is local and is needed only while abrir() runs; the
    // caller owns the console returned.
    std::unique_ptr<TfrmConsultaCrediario> console(const QString &cod, const QString &nome)
    {
        auto j = std::make_unique<TfrmConsultaCrediario>(*db, QStringLiteral("001"), QStringLiteral("00000007"));
        RoteiroModal pesquisa(pontoPesquisarCliente);
        pesquisa.responder(QVariantHash{{QStringLiteral("COD"), cod}, {QStringLiteral("NOME"), nome},
                                        {QStringLiteral("ENDERECO"), QStringLiteral("RUA")}});
        EXPECT_TRUE(j->abrir());
        return j;
    }
};

// Follows one instalment through viewing, a refused edit, a saved edit, an abandoned edit and
// removal. The steps build on each other: the 95,25 saved midway is the value that the abandoned
// edit must bring back.
TEST_F(ManutencaoParcela, JanelaDeManutencao)
{
    Mensagens mensagens(pontoMostrarMensagem);
    TfrmAlteraCrediario j(*db);
    ASSERT_TRUE(j.abrirParcela(P11));
    j.show();
    apoio::capturar(j, QStringLiteral("manutencao_parcela.png"));
    EXPECT_EQ(j.edValor->text(), QStringLiteral("R$ 100,00"));
    EXPECT_EQ(j.edVencimento->text(), QStringLiteral("05/03/2024"));
    // Gives one digit per button in the order Alterar, Excluir, Gravar, Cancelar, Fechar. Viewing
    // is 11001 and editing 00110, so one comparison covers all five.
    const auto habilitados = [&] {
        QString s;
        for (QPushButton *b : {j.btAlterar, j.btExcluir, j.btGravar, j.btCancelar, j.btFechar})
            s += b->isEnabled() ? u'1' : u'0';
        return s;
    };
    EXPECT_EQ(habilitados(), QStringLiteral("11001"));
    EXPECT_TRUE(j.edVencimento->isReadOnly());
    // F10 while viewing does nothing.
    QTest::keyClick(&j, Qt::Key_F10);
    EXPECT_TRUE(mensagens.chamadas().empty());

    QTest::keyClick(&j, Qt::Key_F5);
    EXPECT_EQ(habilitados(), QStringLiteral("00110"));
    EXPECT_FALSE(j.edValor->isReadOnly());
    EXPECT_TRUE(j.edCodigo->isReadOnly());
    // Closing is refused while editing.
    j.close();
    EXPECT_TRUE(j.isVisible());

    // A bad value: asked, refused, nothing saved, still editing.
    j.edValor->setText(QStringLiteral("0"));
    // Two answers, because the question comes before the check: Sim to saving, then a reply to the
    // message that refuses the 0.
    mensagens.responder(mrSim).responder(mrCancelar);
    QTest::keyClick(&j, Qt::Key_F10);
    EXPECT_EQ(std::get<0>(mensagens.chamadas().at(0)), QStringLiteral("Gravar Alterações?"));
    EXPECT_EQ(std::get<0>(mensagens.chamadas().at(1)), QStringLiteral("Valor invalído para este lançamento"));
    EXPECT_TRUE(j.editando());

    j.edValor->setText(QStringLiteral("95,25"));
    j.edVencimento->setText(QStringLiteral("20/04/2024"));
    mensagens.responder(mrSim);
    j.btGravar->click();
    EXPECT_FALSE(j.editando());
    // The due date and the value change to 20/04/2024 and 95.250, while the last column keeps the
    // 100.000 from before the edit.
    EXPECT_EQ(linha(P11), QStringLiteral("2024-04-20|95.250|CREDIARIO|N|100.000"));

    // Esc while editing asks; a No keeps the edit.
    QTest::keyClick(&j, Qt::Key_F5);
    j.edValor->setText(QStringLiteral("1"));
    // One answer for each Esc below: the first keeps the edit open, the second drops it, and the
    // typed 1 gives way to the saved R$ 95,25.
    mensagens.responder(mrNao).responder(mrSim);
    QTest::keyClick(&j, Qt::Key_Escape);
    EXPECT_TRUE(j.editando());
    QTest::keyClick(&j, Qt::Key_Escape);
    EXPECT_FALSE(j.editando());
    EXPECT_EQ(j.edValor->text(), QStringLiteral("R$ 95,25"));

    // Removal: the window shows no instalment; Esc while viewing closes it.
    mensagens.responder(mrSim);
    j.btExcluir->click();
    EXPECT_EQ(std::get<0>(mensagens.ultima()), QStringLiteral("Excluir esta parcela?"));
    EXPECT_TRUE(j.edCodigo->text().isEmpty());
    EXPECT_FALSE(j.parcela());
    EXPECT_EQ(listadas(Ana), 1);
    QTest::keyClick(&j, Qt::Key_Escape);
    EXPECT_FALSE(j.isVisible());
}

TEST_F(ManutencaoParcela, ConsoleLancaContaEAlteraParcela)
{
    executar(QStringLiteral("UPDATE TBOPCOESGERAIS SET ADIANTAMENTO = 'S'"));
    auto j = console(Bruno, QStringLiteral("BRUNO"));
    Mensagens mensagens(pontoMostrarMensagem);
    mensagens.semprePadrao(mrCancelar);
    RoteiroModal janelas(pontoExibirModal);
    QStringList senhas{QStringLiteral("CX1"), QStringLiteral("ger")};
    QString valorDigitadoNoLancamento = QStringLiteral("50,00");
    janelas.semprePadrao(2);
    // Serves both dialogs of a posting by looking at the type of the window it is given: 1
    // accepts, 2 gives up. It captures by reference, so changing valorDigitadoNoLancamento later
    // changes what the next run types.
    const auto responder = [&](const auto &chamada) {
        QDialog *d = std::get<0>(chamada);
        if (auto *a = qobject_cast<TfrmAutorizaAd *>(d)) {
            apoio::capturar(*a, QStringLiteral("autoriza_ad.png"));
            // The cashier's password lacks the right and the dialog stays; the manager's opens it.
            for (const QString &s : senhas) {
                a->edSenha->setText(s);
                a->btAutorizar->click();
                if (a->result() == 1)
                    return 1;
            }
            return 2;
        }
        if (auto *l = qobject_cast<TfrmLancamento *>(d)) {
            EXPECT_EQ(l->edTexto->text(), QStringLiteral("ADIANTAMENTO EM DINHEIRO"));
            l->CurrencyEdit1->setText(valorDigitadoNoLancamento);
            apoio::capturar(*l, QStringLiteral("lancamento.png"));
            return 1;
        }
        return 2;
    };
    // Queued twice because one posting opens two dialogs in turn, the authorisation and then the
    // entry.
    janelas.responderCom(responder).responderCom(responder);
    QTest::keyClick(j.get(), Qt::Key_F2);
    EXPECT_EQ(std::get<0>(mensagens.chamadas().at(0)), QStringLiteral("Não autorizado"));
    EXPECT_EQ(j->qrPadrao->rowCount(), 2);
    EXPECT_EQ(valor(QStringLiteral("SELECT SALDO FROM TBHISTCLIENTE")), QStringLiteral("150.000"));

    // An amount of 0: the message and nothing written.
    valorDigitadoNoLancamento = QStringLiteral("0,00");
    janelas.responderCom(responder).responderCom(responder);
    j->btLancarConta->click();
    EXPECT_EQ(std::get<0>(mensagens.ultima()), QStringLiteral("Valor invalído para este lançamento"));
    EXPECT_EQ(j->qrPadrao->rowCount(), 2);
    // A code that is no number does nothing.
    j->Edit1->setText(QStringLiteral("ABC"));
    // Remembers how many dialogs were opened so far. An unchanged count proves that the code ABC
    // opened none, and later that F11 without authorisation did not open the edit window.
    const auto perguntas = janelas.chamadas().size();
    j->lancarConta();
    EXPECT_EQ(janelas.chamadas().size(), perguntas);
    j->Edit1->setText(Bruno);

    // F11 on the selected instalment: the supervisor first, then the edit window; re-read after.
    RoteiroModal supervisor(pontoPedirAutorizacao);
    // The first F11 is turned down with 2, the second is authorised with 1 and a user code, so the
    // same key is tested both ways.
    supervisor.responder(Autorizacao{2, std::nullopt}).responder(Autorizacao{1, QStringLiteral("00000003")});
    j->DBGrid1->setCurrentIndex(j->qrPadrao->index(0, 0));
    QTest::keyClick(j.get(), Qt::Key_F11);
    EXPECT_EQ(janelas.chamadas().size(), perguntas);
    janelas.responderCom([&](const auto &chamada) {
        auto *alt = qobject_cast<TfrmAlteraCrediario *>(std::get<0>(chamada));
        EXPECT_TRUE(alt);
        if (!alt)
            return 0;
        EXPECT_EQ(alt->Edit2->text(), QStringLiteral("BRUNO"));
        // The Sim is queued right before the click, so it answers the question about removing the
        // instalment.
        mensagens.responder(mrSim);
        alt->btExcluir->click();
        return 0;
    });
    QTest::keyClick(j.get(), Qt::Key_F11);
    EXPECT_EQ(std::get<0>(supervisor.ultima()), QString());
    // The edit window returned 0, yet the console shows one row fewer: it reads the list again
    // whatever the dialog's result.
    EXPECT_EQ(j->qrPadrao->rowCount(), 1);
}
