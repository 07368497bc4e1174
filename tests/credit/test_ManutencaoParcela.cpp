#include "ApoioRecebimento.h"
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

using apoio::Hoje;
const QString Ana = QStringLiteral("00000001");
const QString Bruno = QStringLiteral("00000002");
const QString P11 = QStringLiteral("00000011");
const QString P13 = QStringLiteral("00000013");

using Mensagens = RoteiroModal<int(QString, QString, QString, TipoMensagem, BotaoPadrao)>;

Decimal dinheiro(const char *texto) { return *Decimal::deTexto(QString::fromLatin1(texto)); }

} // namespace

// Ana owes 11 (100.00, 10 days late) and 13 (80.00, 3 days late); Bruno owes 21 (100.00).
class ManutencaoParcela : public apoio::BaseRecebimento {
protected:
    void SetUp() override
    {
        apoio::BaseRecebimento::SetUp();
        apoio::inserirParcela(*db, P11, Ana, "100.00", Hoje.addDays(-10));
        apoio::inserirParcela(*db, P13, Ana, "80.00", Hoje.addDays(-3));
        apoio::inserirParcela(*db, QStringLiteral("00000021"), Bruno, "100.00", Hoje.addDays(5));
        executar(QStringLiteral("INSERT INTO TBUSER (COD, NOME, SENHA, LIMITE, ADIANTAMENTO) VALUES "
                                "('00000003', 'CAIXA', 'CX1', 'S', 'N')"));
        executar(QStringLiteral("INSERT INTO TBUSER (COD, NOME, SENHA, LIMITE, ADIANTAMENTO) VALUES "
                                "('00000004', 'GERENTE', 'GER', 'N', 'S')"));
    }
    QString linha(const QString &cod)
    {
        return valor(QStringLiteral("SELECT VENCIMENTO || '|' || VALOR || '|' || COALESCE(DOCUMENTO, '') || '|' || "
                                    "PAGO || '|' || VALORPRINCIPAL FROM TBCREDIARIO WHERE COD = '%1'")
                         .arg(cod));
    }
    int listadas(const QString &cliente)
    {
        return valor(QStringLiteral("SELECT COUNT(*) FROM PCCREDIARIO('%1', '2024-03-15')").arg(cliente)).toInt();
    }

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

TEST_F(ManutencaoParcela, EdicaoGravaSoOQueEditaNaLinhaComoLida)
{
    const auto lida = lerParcelaEditavel(*db, P11);
    ASSERT_TRUE(lida);
    ParcelaEditavel nova = *lida;
    nova.vencimento = QDate(2024, 4, 30);
    nova.valor = dinheiro("90.50");
    nova.documento = QStringLiteral("CHEQUE");
    ASSERT_TRUE(gravarParcelaEditada(*db, *lida, nova));
    // VALORPRINCIPAL keeps the value at posting; no copy, part payment or cash entry; the history
    // keeps what the edit took off.
    EXPECT_EQ(linha(P11), QStringLiteral("2024-04-30|90.500|CHEQUE|N|100.000"));
    for (const char *tabela : {"TBCREDIARIO_EST", "TBPARCIALDETS", "TBCAIXA"})
        EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(tabela))), QStringLiteral("0"))
            << tabela;
    EXPECT_EQ(valor(QStringLiteral("SELECT LIST(DESCRICAO || '|' || VALOR || '|' || DOC || '|' || CLIENTE || '|' || TIPO "
                                   "|| '|' || SALDO) FROM TBHISTCLIENTE")),
              QStringLiteral("AJUSTE DE PARCELA 000000-11|-9.50|00000011|00000001|A|170.500"));

    // The edit read before a later save of the same row saves nothing.
    EXPECT_FALSE(gravarParcelaEditada(*db, *lida, nova));

    // Received meanwhile at another station: neither saved nor removed; the receipt stands.
    const auto antes = lerParcelaEditavel(*db, P13);
    ASSERT_TRUE(antes);
    auto outra = novaConexao();
    {
        fb::Transacao t(*outra);
        fb::Comando(t, QStringLiteral("UPDATE TBCREDIARIO SET PAGO = 'S' WHERE COD = '00000013'")).executar();
        t.commit();
    }
    nova = *antes;
    nova.valor = dinheiro("10");
    EXPECT_FALSE(gravarParcelaEditada(*db, *antes, nova));
    EXPECT_FALSE(excluirParcela(*db, *antes));
    EXPECT_EQ(linha(P13), QStringLiteral("2024-03-12|80.000|CREDIARIO|S|80.000"));
}

TEST_F(ManutencaoParcela, ExcluirTiraDoCrediario)
{
    EXPECT_EQ(listadas(Ana), 2);
    ASSERT_TRUE(excluirParcela(*db, *lerParcelaEditavel(*db, P11)));
    EXPECT_EQ(linha(P11), QStringLiteral("2024-03-05|100.000|CREDIARIO|E|100.000"));
    EXPECT_EQ(listadas(Ana), 1);
}

TEST_F(ManutencaoParcela, CriticaDaEdicao)
{
    struct Caso {
        const char *nome;
        std::optional<QDate> data;
        std::optional<Decimal> valor;
        QString mensagem;
    } casos[] = {
        {"sem data", std::nullopt, dinheiro("1"), QStringLiteral("Data inválida")},
        {"data impossível", QDate(2024, 2, 30), dinheiro("1"), QStringLiteral("Data inválida")},
        {"valor zero", Hoje, dinheiro("0"), QStringLiteral("Valor invalído para este lançamento")},
        {"valor negativo", Hoje, dinheiro("-5"), QStringLiteral("Valor invalído para este lançamento")},
        {"sem valor", Hoje, std::nullopt, QStringLiteral("Valor invalído para este lançamento")},
        {"bom", Hoje, dinheiro("0.01"), QString()},
    };
    for (const Caso &c : casos) {
        const auto falha = criticarEdicao(c.data, c.valor);
        EXPECT_EQ(falha ? falha->linha1 : QString(), c.mensagem) << c.nome;
    }
    EXPECT_EQ(criticarEdicao(std::nullopt, dinheiro("1"))->linha2, QStringLiteral("informe uma data válida"));
}

TEST_F(ManutencaoParcela, JanelaDeManutencao)
{
    Mensagens mensagens(pontoMostrarMensagem);
    TfrmAlteraCrediario j(*db);
    ASSERT_TRUE(j.abrirParcela(P11));
    j.show();
    apoio::capturar(j, QStringLiteral("manutencao_parcela.png"));
    EXPECT_EQ(j.edValor->text(), QStringLiteral("R$ 100,00"));
    EXPECT_EQ(j.edVencimento->text(), QStringLiteral("05/03/2024"));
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
    EXPECT_EQ(linha(P11), QStringLiteral("2024-04-20|95.250|CREDIARIO|N|100.000"));

    // Esc while editing asks; a No keeps the edit.
    QTest::keyClick(&j, Qt::Key_F5);
    j.edValor->setText(QStringLiteral("1"));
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

TEST_F(ManutencaoParcela, AdiantamentoEmUmaTransacao)
{
    const AdiantamentoGravado a =
        lancarAdiantamento(*db, Bruno, QStringLiteral("ADIANTAMENTO EM DINHEIRO"), dinheiro("50"), Hoje, QTime(10, 20, 30));
    EXPECT_EQ(a.cod, QStringLiteral("90000011"));
    EXPECT_EQ(a.saldo, dinheiro("150"));
    EXPECT_EQ(valor(QStringLiteral("SELECT CLIENTE || '|' || DATA || '|' || VENCIMENTO || '|' || VALOR || '|' || "
                                   "VALORPRINCIPAL || '|' || DOCUMENTO || '|' || HISTORICO || '|' || PARCIAL || PAGO || "
                                   "NEGATIVADO FROM TBCREDIARIO WHERE COD = '90000011'")),
              QStringLiteral("00000002|2024-03-15|2024-04-14|50.000|50.000|PROMISSORIA|ADIANTAMENTO EM DINHEIRO|NNN"));
    EXPECT_EQ(valor(QStringLiteral("SELECT DESCRICAO || '|' || VALOR || '|' || TIPO || '|' || SALDO || '|' || HORA "
                                   "FROM TBHISTCLIENTE WHERE CLIENTE = '00000002'")),
              QStringLiteral("ADIANTAMENTO EM DINHEIRO|50.00|D|150.000|10:20:30.0000"));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM TBCAIXA")), QStringLiteral("0"));

    // A text too long for the history line: the instalment goes too.
    const QString longo(60, u'X');
    EXPECT_THROW(lancarAdiantamento(*db, Bruno, longo, dinheiro("10"), Hoje, QTime(10, 0)), fb::Erro);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM TBCREDIARIO WHERE CLIENTE = '00000002'")), QStringLiteral("2"));
    // A counter past six digits makes a code past 8 characters: nothing is written.
    executar(QStringLiteral("UPDATE TBCODIGOS2 SET COD = 999999 WHERE TABELA = 'CONTASR'"));
    EXPECT_THROW(lancarAdiantamento(*db, Bruno, QStringLiteral("X"), dinheiro("10"), Hoje, QTime(10, 0)), fb::Erro);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM TBCREDIARIO WHERE CLIENTE = '00000002'")), QStringLiteral("2"));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM TBHISTCLIENTE")), QStringLiteral("1"));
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
    const auto perguntas = janelas.chamadas().size();
    j->lancarConta();
    EXPECT_EQ(janelas.chamadas().size(), perguntas);
    j->Edit1->setText(Bruno);

    // F11 on the selected instalment: the supervisor first, then the edit window; re-read after.
    RoteiroModal supervisor(pontoPedirAutorizacao);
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
        mensagens.responder(mrSim);
        alt->btExcluir->click();
        return 0;
    });
    QTest::keyClick(j.get(), Qt::Key_F11);
    EXPECT_EQ(std::get<0>(supervisor.ultima()), QString());
    EXPECT_EQ(j->qrPadrao->rowCount(), 1);
}
