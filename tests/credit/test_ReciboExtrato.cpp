/*
 * Tests what can happen to a receipt once it exists: reversal, reprint and e-mail. The link
 * between a receipt and its instalments is the copy the database keeps in TBCREDIARIO_EST when an
 * instalment changes in a transaction that has named its receipt; marking that copy ESTORNADA
 * reopens the instalment. `ReciboExtrato_` writes receipts with its own SQL and drives the
 * statement window through its buttons, with scripted dialogs answering. `EstornoReal` makes them
 * through the real receiving rules, reverses them by three routes and compares the statement, the
 * history, the received-accounts report and the cash box.
 */
#include "ApoioRecebimento.h"
#include "credit/regras/ContextoRecibo.h"
#include "credit/regras/EstornoParcela.h"
#include "credit/regras/RecebimentoMultiplo.h"
#include "credit/regras/RecibosExtrato.h"
#include "credit/untExtratoCC.h"
#include "credit/untMeioPagamento.h"
#include "platform/Ambiente.h"
#include "platform/ExecutarShell.h"
#include "platform/ModeloConsulta.h"
#include "platform/relatorio/Exportacao.h"
#include "platform/relatorio/Relatorio.h"
#include "shell/untAutoriza.h"
#include "shell/untMenu.h"
#include "shell/regras/Usuarios.h"
#include "shell/untRelatorioBase.h"
#include "shell/untRotinas.h"
#include "support/BancoTeste.h"
#include "regras/ManutencaoTeste.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTableView>

namespace {

using apoio::Hoje;
using apoio::Ana;

using Mensagens = RoteiroModal<int(QString, QString, QString, TipoMensagem, BotaoPadrao)>;


// What a receipt does to one instalment: pays it whole, or lowers it to `resta`.
struct Baixa {
    QString cod;
    // Null pays the instalment whole. Otherwise this is what stays open, not what was paid: "60"
    // on an instalment of 100.00 stands for a payment of 40.00.
    const char *resta = nullptr;
};

// Builds the cash entry that goes with a reversal. The amount is the caller's to supply and is
// what ends up in the cash box, so it must be what the receipt took.
LancamentoCaixa debito(const char *valor, const QString &forma = QStringLiteral("PIX"))
{
    LancamentoCaixa l;
    l.descricao = descricaoEstorno(Ana, QStringLiteral("ANA MARIA"));
    l.tipo = forma;
    l.conta = QStringLiteral("DEBITO");
    l.valor = dinheiro(valor);
    return l;
}

// The statement's last receipt line: a line of no sale with a document number (-1: none).
int linhaDoReciboNoExtrato(TfrmExtratoCC &j)
{
    // Each match overwrites the one before, so the last receipt wins. DOCUMENTO is trimmed first
    // because a field of blanks also means that the line has no document.
    int linha = -1;
    for (int i = 0; i < j.qrExtrato->rowCount(); ++i)
        if (j.qrExtrato->valor(i, QStringLiteral("VENDA")).toString() != QLatin1String("S") &&
            !j.qrExtrato->valor(i, QStringLiteral("DOCUMENTO")).toString().trimmed().isEmpty())
            linha = i;
    return linha;
}

} // namespace

// Ana owes 11 (100.00, 10 days late) and 13 (80.00, 3 days late).
class ReciboExtrato_ : public apoio::BaseRecebimento {
protected:
    void SetUp() override
    {
        apoio::BaseRecebimento::SetUp();
        apoio::inserirParcela(*db, P11, Ana, "100.00", Hoje.addDays(-10));
        apoio::inserirParcela(*db, P13, Ana, "80.00", Hoje.addDays(-3));
        // Stands in for the program that opens PDFs: it notes the path and reports success, so no
        // viewer starts. The function captures this fixture, and `TearDown` therefore replaces it
        // before the object goes away.
        m_abertos.push_back(ExecutarShell::substituirAbridor([this](const QString &arquivo) {
            abertos << arquivo;
            return true;
        }));
    }
    void TearDown() override
    {
        ExecutarShell::substituirAbridor({});
        apoio::BaseRecebimento::TearDown();
    }

    // A receipt as the receiving windows write it: named in its transaction before the
    // instalments change, so the database keeps the copies and part payments. Returns its ID.
    int receber(const QString &recibo, const std::vector<Baixa> &baixas, const char *total,
                const QString &multiplo = QStringLiteral("N"), const QString &pdf = {})
    {
        fb::Transacao t(*db);
        definirReciboDaTransacao(t, recibo);
        for (const Baixa &b : baixas) {
            // A part payment lowers VALOR and leaves PAGO as it was, while a whole one keeps VALOR
            // and copies it to VALORPAGO. Each UPDATE runs inside the named transaction, one per
            // instalment, so a receipt may mix both kinds.
            fb::Comando c(t, b.resta ? QStringLiteral("UPDATE TBCREDIARIO SET VALOR = :V, PARCIAL = 'S' WHERE COD = :COD")
                                     : QStringLiteral("UPDATE TBCREDIARIO SET PAGO = 'S', VALORPAGO = VALOR, "
                                                      "DATAPAGAMENTO = '2024-03-15' WHERE COD = :COD"));
            c.definir(QStringLiteral("COD"), b.cod);
            // The parameter :V exists only in the part-payment statement, so it is bound only for
            // that one.
            if (b.resta)
                c.definir(QStringLiteral("V"), dinheiro(b.resta));
            c.executar();
        }
        // Document, balances and due date are fixed values whatever was paid, so a test using this
        // helper can rely on COD, TOTAL, MULTIPLO and PDF but not on those. The generated ID is
        // returned because the statement identifies a receipt by it.
        fb::Comando r(t, QStringLiteral(
            "INSERT INTO TBRECIBOS (COD, DATA, HORA, VALOR, JUROS, DESCONTO, TOTAL, CLIENTE, DOCUMENTO, TIPODOC, "
            "SALDOANTES, SALDOSDEPOIS, SALDOANTRESJUROS, MULTIPLO, VENCIMENTO, PDF) VALUES (:COD, '2024-03-15', "
            "'10:00:00', :TOTAL, 0, 0, :TOTAL, '00000001', '00000013', 'CREDIARIO', 180, 100, 180, :MULT, "
            "'2024-03-12', :PDF) RETURNING ID"));
        r.definir(QStringLiteral("COD"), recibo);
        r.definir(QStringLiteral("TOTAL"), dinheiro(total));
        r.definir(QStringLiteral("MULT"), multiplo);
        r.definir(QStringLiteral("PDF"), pdf);
        r.executarUmaLinha();
        const int id = int(r.campo(0).inteiro());
        t.commit();
        return id;
    }
    // Gives VALOR|PAGO|DATAPAGAMENTO|BAIXAS|VALOR_ANTES, for example "80.000|S|2024-03-15|0|" for
    // an instalment paid whole. The columns that may be NULL are replaced by blank or 0, since a
    // single NULL would wipe out the joined text.
    QString parcela(const QString &cod)
    {
        return valor(QStringLiteral("SELECT VALOR || '|' || PAGO || '|' || COALESCE(DATAPAGAMENTO, '') || '|' || "
                                    "COALESCE(BAIXAS, 0) || '|' || COALESCE(VALOR_ANTES, '') FROM TBCREDIARIO "
                                    "WHERE COD = '%1'")
                         .arg(cod));
    }
    // LIST joins the entries of the whole table, so an entry too many breaks the comparison just
    // as a wrong one does.
    QString caixa()
    {
        return valor(QStringLiteral("SELECT LIST(DESCRICAO || '|' || TIPO || '|' || CONTA || '|' || VALOR, ';') "
                                    "FROM TBCAIXA"));
    }
    // The default debit suits a receipt of instalment 13 alone, 80.00. Receipts of other amounts
    // need their own entry.
    ResultadoEstornoRecibo estornar(const QString &recibo, const LancamentoCaixa &l = debito("80"))
    {
        return estornarRecebimento(*db, recibo, l, QStringLiteral("001"), QStringLiteral("00000007"));
    }

    // Selects the statement line of receipt `id`; false when the statement has none.
    static bool selecionar(TfrmExtratoCC &j, int id)
    {
        // The DOCUMENTO of a receipt line holds the ID of TBRECIBOS, not its COD, so pass what
        // `receber` returns. Making the line current is what the window's buttons act on.
        for (int i = 0; i < j.qrExtrato->rowCount(); ++i)
            if (j.qrExtrato->valor(i, QStringLiteral("DOCUMENTO")).toString().trimmed() == QString::number(id)) {
                j.RxDBGrid1->setCurrentIndex(j.qrExtrato->index(i, 0));
                return true;
            }
        return false;
    }

    // The statement of Ana with the archive attached, shown; every report it previews is kept.
    std::unique_ptr<TfrmExtratoCC> abrirExtrato()
    {
        // The fixture owns the archive connection and the window gets just a pointer to it, so the
        // connection has to outlive the window returned here.
        aux = novaConexaoAux();
        auto j = std::make_unique<TfrmExtratoCC>(*db, QStringLiteral("001"));
        j->auxiliar = aux.get();
        j->CodCliente = Ana;
        j->show();
        // Records the reports sent to the preview and answers each with 0, so no preview window
        // waits for a user. It is a member because `documentos()` reads it after the clicks.
        previas = std::make_unique<RoteiroModal<int(std::shared_ptr<const rel::Documento>)>>(pontoVisualizarRelatorio);
        previas->semprePadrao(0);
        return j;
    }
    // Needs `abrirExtrato()` to have run, as that is where `previas` is created. The reports come
    // in the order in which they were previewed.
    std::vector<std::shared_ptr<const rel::Documento>> documentos() const
    {
        std::vector<std::shared_ptr<const rel::Documento>> d;
        for (const auto &c : previas->chamadas())
            d.push_back(std::get<0>(c));
        return d;
    }

    QStringList abertos;
    std::vector<ExecutarShell::Abridor> m_abertos;
    std::unique_ptr<fb::Conexao> aux;
    std::unique_ptr<RoteiroModal<int(std::shared_ptr<const rel::Documento>)>> previas;
};

TEST_F(ReciboExtrato_, EstornoDevolveAsParcelasEUmDebito)
{
    receber(QStringLiteral("R0000001"), {{P13}}, "80");
    EXPECT_EQ(parcela(P13), QStringLiteral("80.000|S|2024-03-15|0|"));
    EXPECT_EQ(estornar(QStringLiteral("R0000001")), ResultadoEstornoRecibo::Estornado);
    EXPECT_EQ(parcela(P13), QStringLiteral("80.000|N||0|"));
    EXPECT_EQ(caixa(), QStringLiteral("ESTORNO - 00000001-ANA MARIA|PIX|DEBITO|80.000"));
    // The copy is marked and not deleted. With no copy left standing, a second reversal answers
    // JaEstornado and adds no second debit.
    EXPECT_EQ(valor(QStringLiteral("SELECT LIST(ESTORNADA) FROM TBCREDIARIO_EST")), QStringLiteral("S"));
    // Again: nothing left to reverse, nothing written.
    EXPECT_EQ(estornar(QStringLiteral("R0000001")), ResultadoEstornoRecibo::JaEstornado);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM TBCAIXA")), QStringLiteral("1"));
}

TEST_F(ReciboExtrato_, EstornoDeParcialApagaSoAParcialDoRecibo)
{
    // The instalment goes from 100.00 to 60 (40 taken) and then to 25 (35 taken). The second
    // receipt also pays the 80.00 of instalment 13, which gives its 115. BAIXAS counts the two
    // payments, and VALOR_ANTES holds the value before the latest one, 60.000.
    receber(QStringLiteral("R0000001"), {{P11, "60"}}, "40");
    receber(QStringLiteral("R0000002"), {{P11, "25"}, {P13}}, "115");
    EXPECT_EQ(parcela(P11), QStringLiteral("25.000|N||2|60.000"));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM TBPARCIALDETS")), QStringLiteral("2"));

    // A later receipt still stands on the instalment: the older one is refused whole.
    EXPECT_EQ(estornar(QStringLiteral("R0000001")), ResultadoEstornoRecibo::Recusado);
    EXPECT_EQ(parcela(P11), QStringLiteral("25.000|N||2|60.000"));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM TBCAIXA")), QStringLiteral("0"));

    // Undoing the newer receipt restores both of its instalments and takes the first back one
    // step: VALOR 60, one payment left, 100 before it. The older receipt, refused a moment ago, is
    // now the latest one and can be reversed, so part payments come off last in, first out.
    EXPECT_EQ(estornar(QStringLiteral("R0000002"), debito("115")), ResultadoEstornoRecibo::Estornado);
    EXPECT_EQ(parcela(P11), QStringLiteral("60.000|N||1|100.000"));
    EXPECT_EQ(parcela(P13), QStringLiteral("80.000|N||0|"));
    EXPECT_EQ(valor(QStringLiteral("SELECT LIST(VALOR) FROM TBPARCIALDETS")), QStringLiteral("40.000"));
    EXPECT_EQ(estornar(QStringLiteral("R0000001"), debito("40")), ResultadoEstornoRecibo::Estornado);
    EXPECT_EQ(parcela(P11), QStringLiteral("100.000|N||0|"));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM TBPARCIALDETS")), QStringLiteral("0"));
}

TEST_F(ReciboExtrato_, EstornoNuncaDesfazMudancaPosteriorNemGravaMeio)
{
    // Reversed by code first (outside any receipt): the receipt's reversal is refused.
    receber(QStringLiteral("R0000001"), {{P13}}, "80");
    // This update runs in a transaction that names no receipt, so the instalment no longer stands
    // as the receipt left it. The refusal also leaves the copy unmarked, still 'N'.
    executar(QStringLiteral("UPDATE TBCREDIARIO SET PAGO = 'N', DATAPAGAMENTO = NULL WHERE COD = '00000013'"));
    EXPECT_EQ(estornar(QStringLiteral("R0000001")), ResultadoEstornoRecibo::Recusado);
    EXPECT_EQ(valor(QStringLiteral("SELECT LIST(ESTORNADA) FROM TBCREDIARIO_EST")), QStringLiteral("N"));

    // The cash entry fails (its code is taken): the copies stay standing, the instalment paid.
    receber(QStringLiteral("R0000002"), {{P11}}, "100");
    executar(QStringLiteral("INSERT INTO TBCAIXA (COD, DESCRICAO) VALUES ('00000001', 'OCUPADO')"));
    // A refusal by rule comes back as a result, while a database error is thrown, so callers have
    // to deal with both. The exception must undo the whole reversal, including the copy already
    // kept for the receipt.
    EXPECT_THROW(estornar(QStringLiteral("R0000002"), debito("100")), fb::ErroChaveDuplicada);
    EXPECT_EQ(parcela(P11), QStringLiteral("100.000|S|2024-03-15|0|"));
    // Frees the code again, so the attempts that follow are not stopped by this collision.
    executar(QStringLiteral("DELETE FROM TBCAIXA"));

    // Two stations at once: the second meets the first's lock and writes nothing.
    auto outra = novaConexao();
    fb::Transacao primeira(*outra);
    // The other station does no more than mark the copy, and that alone reopens the instalment:
    // once it commits, 00000011 goes from 'S' back to 'N' with no payment date. The cash entry is
    // not part of that effect, so the cash box stays empty here.
    fb::Comando(primeira, QStringLiteral("UPDATE TBCREDIARIO_EST SET ESTORNADA = 'S' WHERE RECIBO = 'R0000002'"))
        .executar();
    // The copy's row is held by the transaction still open, so this call must fail at once with
    // the lock error and leave no debit behind.
    EXPECT_THROW(estornar(QStringLiteral("R0000002"), debito("100")), fb::ErroBloqueio);
    primeira.commit();
    EXPECT_EQ(parcela(P11), QStringLiteral("100.000|N||0|"));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM TBCAIXA")), QStringLiteral("0"));
    EXPECT_EQ(estornar(QStringLiteral("R0000002"), debito("100")), ResultadoEstornoRecibo::JaEstornado);
}

TEST_F(ReciboExtrato_, BotaoEstornarDoExtrato)
{
    // The sale gives the statement a line marked 'S', which the test needs to show that the
    // buttons refuse lines that are not receipts.
    executar(QStringLiteral("INSERT INTO TBVENDAS (COD, DATA, CLIENTE) VALUES ('00000100', '2024-02-01', '00000001')"));
    receber(QStringLiteral("R0000001"), {{P13}}, "80");
    Mensagens mensagens(pontoMostrarMensagem);
    TfrmExtratoCC j(*db, QStringLiteral("001"));
    j.usuario = QStringLiteral("00000007");
    j.CodCliente = Ana;
    j.show();
    // Looked up after `show()`, when the statement's lines are loaded.
    const int linhaRecibo = linhaDoReciboNoExtrato(j);
    ASSERT_GE(linhaRecibo, 0);

    // A sale line is no receipt.
    int linhaVenda = -1;
    for (int i = 0; i < j.qrExtrato->rowCount(); ++i)
        if (j.qrExtrato->valor(i, QStringLiteral("VENDA")).toString() == QLatin1String("S"))
            linhaVenda = i;
    ASSERT_GE(linhaVenda, 0);
    j.RxDBGrid1->setCurrentIndex(j.qrExtrato->index(linhaVenda, 0));
    // One answer for each of the three clicks below. The titles are compared exactly: the
    // reversal's ends in an exclamation mark and the other two do not.
    mensagens.responder(0).responder(0).responder(0);
    j.btEstornar->click();
    j.btReimprimir->click();
    j.btEmail->click();
    EXPECT_EQ(std::get<0>(mensagens.chamadas().at(0)), QStringLiteral("Não é um recebimento!"));
    EXPECT_EQ(std::get<0>(mensagens.chamadas().at(1)), QStringLiteral("Não é um recebimento"));
    EXPECT_EQ(std::get<0>(mensagens.chamadas().at(2)), QStringLiteral("Não é um recebimento"));

    // The receipt: confirmed, returned in PIX, reversed and gone from the statement.
    RoteiroModal janelas(pontoExibirModal);
    // Acts as the user inside the payment window: checks that it opens on DINHEIRO, switches to
    // PIX and confirms with 1. The explicit test of the pointer is needed because EXPECT_TRUE does
    // not stop the function; another kind of window is answered with 2, a cancellation.
    const auto pix = [](const auto &chamada) {
        auto *m = qobject_cast<TfrmMeioPagamento *>(std::get<0>(chamada));
        EXPECT_TRUE(m);
        if (!m)
            return 2;
        EXPECT_EQ(m->cbForma->currentText(), QStringLiteral("DINHEIRO"));
        m->cbForma->setCurrentText(QStringLiteral("PIX"));
        apoio::capturar(*m, QStringLiteral("meio_pagamento.png"));
        return 1;
    };
    janelas.responderCom(pix).responderCom(pix);
    // Counted before the reversal, so that one line less afterwards shows that the window reloaded
    // its statement without help from the test.
    const int linhas = j.qrExtrato->rowCount();
    j.RxDBGrid1->setCurrentIndex(j.qrExtrato->index(linhaRecibo, 0));
    // Yes to the confirmation question, then the closing of the success message.
    mensagens.responder(mrSim).responder(0);
    j.btEstornar->click();
    EXPECT_EQ(std::get<0>(mensagens.chamadas().at(3)), QStringLiteral("Confirma o estorno desta conta?"));
    EXPECT_EQ(std::get<0>(mensagens.ultima()), QStringLiteral("Recebimento estornado com sucesso!"));
    EXPECT_EQ(caixa(), QStringLiteral("ESTORNO - 00000001-ANA MARIA|PIX|DEBITO|80.000"));
    EXPECT_EQ(parcela(P13), QStringLiteral("80.000|N||0|"));
    EXPECT_EQ(j.qrExtrato->rowCount(), linhas - 1);
}

// A level-3 user reverses a receipt from the history only with the supervisor's approval: refused,
// nothing is asked further and no money leaves the cash box; approved, the reversal goes on.
TEST_F(ReciboExtrato_, EstornoDoHistoricoAbaixoDoNivelPedeSupervisor)
{
    executar(QStringLiteral("INSERT INTO TBVENDAS (COD, DATA, CLIENTE) VALUES ('00000100', '2024-02-01', '00000001')"));
    receber(QStringLiteral("R0000001"), {{P13}}, "80");
    // The access level is global, so it is put back to 0 at the end for the tests that follow.
    NivelAcesso = 3;
    Mensagens mensagens(pontoMostrarMensagem);
    RoteiroModal supervisor(pontoPedirAutorizacao);
    RoteiroModal janelas(pontoExibirModal);
    TfrmExtratoCC j(*db, QStringLiteral("001"));
    j.usuario = QStringLiteral("00000007");
    j.CodCliente = Ana;
    j.show();
    const int linhaRecibo = linhaDoReciboNoExtrato(j);
    ASSERT_GE(linhaRecibo, 0);
    j.RxDBGrid1->setCurrentIndex(j.qrExtrato->index(linhaRecibo, 0));

    // A result of 2 with no user stands for a supervisor who refused. Neither the confirmation
    // question nor the payment window may open after that, and the copies and the cash box must
    // stay as they were.
    supervisor.responder(Autorizacao{2, std::nullopt});
    j.btEstornar->click();
    EXPECT_EQ(supervisor.chamadas().size(), 1u);
    EXPECT_EQ(std::get<0>(supervisor.ultima()), QStringLiteral("Estornar recebimento"));
    EXPECT_TRUE(mensagens.chamadas().empty());
    EXPECT_TRUE(janelas.chamadas().empty());
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM TBCAIXA WHERE CONTA = 'DEBITO'")), QStringLiteral("0"));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM TBCREDIARIO_EST WHERE ESTORNADA = 'S'")), QStringLiteral("0"));

    // A result of 1 approves and carries the code of the approving user. From here on the reversal
    // follows the same steps as for a user who needs no approval.
    supervisor.responder(Autorizacao{1, QStringLiteral("00000001")});
    mensagens.responder(mrSim).responder(0);
    // Confirms without touching the form of payment, so the entry keeps the window's initial
    // DINHEIRO.
    janelas.responderCom([](const auto &chamada) {
        auto *m = qobject_cast<TfrmMeioPagamento *>(std::get<0>(chamada));
        return m ? 1 : 2;
    });
    j.btEstornar->click();
    EXPECT_EQ(std::get<0>(mensagens.ultima()), QStringLiteral("Recebimento estornado com sucesso!"));
    EXPECT_EQ(caixa(), QStringLiteral("ESTORNO - 00000001-ANA MARIA|DINHEIRO|DEBITO|80.000"));
    NivelAcesso = 0;
}

TEST_F(ReciboExtrato_, ReimpressaoDoArquivoOuSegundaVia)
{
    // Two archived rows of the same file: the newest is opened.
    const QString nome = QStringLiteral("20240315100000_00000013.pdf");
    auto arquivo = novaConexaoAux();
    for (const char *conteudo : {"%PDF antigo", "%PDF novo"}) {
        fb::Transacao t(*arquivo);
        // In the archive, RECIBO holds the name of the PDF file and not the receipt's code. It is
        // matched with the PDF column of the receipt row, which is why `receber` gets the same
        // name below.
        fb::Comando c(t, QStringLiteral("INSERT INTO TBRECIBOS (RECIBO, PDF, CLIENTE) VALUES (:R, :P, '00000001')"));
        c.definir(QStringLiteral("R"), nome);
        c.definir(QStringLiteral("P"), QByteArray(conteudo));
        c.executar();
        t.commit();
    }
    const int arquivado = receber(QStringLiteral("R0000001"), {{P13}}, "80", QStringLiteral("N"), nome);
    auto extrato = abrirExtrato();
    TfrmExtratoCC &j = *extrato;
    ASSERT_TRUE(selecionar(j, arquivado));
    j.btReimprimir->click();
    ASSERT_EQ(abertos.size(), 1);
    // The archived bytes are first written to a working file with a fixed name and that file is
    // opened, so the test reads it back to see which of the two rows was chosen.
    EXPECT_TRUE(abertos[0].endsWith(QLatin1String("tpm_recibo.pdf")));
    QFile f(abertos[0]);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("%PDF novo"));
    // With the archived file at hand, no second copy may be built.
    EXPECT_TRUE(documentos().empty());

    // No viewer can be started: the user is told where the file is.
    ExecutarShell::substituirAbridor([](const QString &) { return false; });
    RoteiroModal mensagens(pontoMostrarMensagem);
    mensagens.semprePadrao(mrCancelar);
    j.btReimprimir->click();
    ASSERT_EQ(mensagens.chamadas().size(), 1u);
    EXPECT_EQ(std::get<0>(mensagens.ultima()), QStringLiteral("Nenhum programa para abrir o PDF pôde ser iniciado"));
    EXPECT_EQ(std::get<2>(mensagens.ultima()), QDir::toNativeSeparators(abertos[0]));
}

TEST_F(ReciboExtrato_, SegundasViasImprimemOQueFoiPago)
{
    // A single receipt with 1.30 off and no PDF; a multiple one with twelve lines; one whose named
    // PDF is neither archived nor on disk.
    executar(QStringLiteral(
        "INSERT INTO TBRECIBOS (ID, COD, DATA, HORA, VALOR, JUROS, DESCONTO, TOTAL, CLIENTE, DOCUMENTO, TIPODOC, "
        "SALDOANTES, SALDOSDEPOIS, MULTIPLO, VENCIMENTO) VALUES (501, 'R0000501', '2024-03-15', '09:00:00', 80, "
        "1.32, 1.30, 81.32, '00000001', '00000013', 'CREDIARIO', 180, 100, 'N', '2024-03-12')"));
    executar(QStringLiteral(
        "INSERT INTO TBRECIBOS (ID, COD, DATA, HORA, VALOR, JUROS, DESCONTO, TOTAL, CLIENTE, SALDOANTES, "
        "SALDOSDEPOIS, SALDOANTRESJUROS, MULTIPLO) VALUES (502, 'R0000502', '2024-03-15', '09:30:00', 170, 3, 0, "
        "173, '00000001', 180, 10, 183, 'S')"));
    executar(QStringLiteral(
        "INSERT INTO TBRECIBOS (ID, COD, DATA, HORA, VALOR, JUROS, DESCONTO, TOTAL, CLIENTE, DOCUMENTO, TIPODOC, "
        "MULTIPLO, VENCIMENTO, PDF) VALUES (503, 'R0000503', '2024-03-15', '09:40:00', 10, 0, 0, 10, '00000001', "
        "'00000011', 'CREDIARIO', 'N', '2024-03-05', 'sumiu.pdf')"));
    // The first three delays matter: -2 is printed as zero, like 0 itself, which gives "000 Dias"
    // twice, and 7 gives "007 Dias" once. The remaining ones are 1 so that they don't add to
    // either count.
    const int atrasos[] = {-2, 0, 7, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    // The number is padded to seven digits, so the documents run from P0000001 to P0000012. The
    // copy lists the first ten, and P0000011 must be absent.
    for (int i = 0; i < 12; ++i)
        executar(QStringLiteral("INSERT INTO TBRECIBOSDET (RECIBO, DOC, VENCIMENTO, ATRASO, JUROS, VALORPAGO, "
                                "RESTANTE) VALUES ('R0000502', 'P%1', '2024-03-01', %2, 0.25, 14.5, 0)")
                     .arg(i + 1, 7, 10, QLatin1Char('0'))
                     .arg(atrasos[i]));

    auto extrato = abrirExtrato();
    TfrmExtratoCC &j = *extrato;
    // The order of the clicks fixes the order of the reports: 0 is the single receipt, 1 the
    // multiple one and 2 the one whose file can't be found.
    for (int id : {501, 502, 503}) {
        ASSERT_TRUE(selecionar(j, id)) << id;
        j.btReimprimir->click();
    }
    // None of the three may reach the PDF opener. Receipt 503 names a file, but as that is
    // missing, the reprint falls back to a rebuilt copy.
    EXPECT_TRUE(abertos.empty());
    const auto documentos = this->documentos();
    ASSERT_EQ(documentos.size(), 3u);
    const auto texto = [&](int n) { return documentos[n]->pagina(0).textos().join(u'\n'); };
    // Writes the copies out as PDF files for looking at by eye. Without the environment variable
    // the block does nothing, and the checks do not depend on it.
    if (const QString captura = qEnvironmentVariable("CORVANTEL_CAPTURA_DIR"); !captura.isEmpty()) {
        rel::exportar(*documentos[0], rel::FormatoExportacao::Pdf, captura + QStringLiteral("/segunda_via.pdf"));
        rel::exportar(*documentos[1], rel::FormatoExportacao::Pdf, captura + QStringLiteral("/segunda_via_multiplo.pdf"));
    }

    const QString simples = texto(0);
    EXPECT_TRUE(simples.contains(QStringLiteral("Recibo - 2ª via"))) << simples.toStdString();
    EXPECT_TRUE(simples.contains(QStringLiteral("Recibo original emitido em: 15/03/2024"))) << simples.toStdString();
    EXPECT_TRUE(simples.contains(QStringLiteral("80,02"))) << simples.toStdString();   // 81.32 - 1.30 paid
    EXPECT_TRUE(simples.contains(QStringLiteral("81,32"))) << simples.toStdString();   // due with interest

    const QString multiplo = texto(1);
    EXPECT_TRUE(multiplo.contains(QStringLiteral("- Recibo original emitido em: 15/03/2024"))) << multiplo.toStdString();
    EXPECT_TRUE(multiplo.contains(QStringLiteral("P0000010")));
    EXPECT_FALSE(multiplo.contains(QStringLiteral("P0000011")));
    EXPECT_EQ(multiplo.count(QStringLiteral("000 Dias")), 2) << multiplo.toStdString();
    EXPECT_EQ(multiplo.count(QStringLiteral("007 Dias")), 1);
    EXPECT_TRUE(multiplo.contains(QStringLiteral("173,00"))) << multiplo.toStdString(); // paid: TOTAL

    EXPECT_TRUE(texto(2).contains(QStringLiteral("Recibo - 2ª via")));
}

// The second copy of a single receipt prints the daily rate its instalment was paid with (0,50
// then), not the one of the day of the reprint (back to 0,33); an instalment gone prints today's.
TEST_F(ReciboExtrato_, SegundaViaImprimeOJurosDoDiaDoPagamento)
{
    // The rate has to change before the receipt is prepared, so that the instalment is paid under
    // 0,50, and is set back afterwards so that the two rates can be told apart on paper.
    executar(QStringLiteral("UPDATE TBOPCOESGERAIS SET JUROSDIARIO = 0.5"));
    auto d = apoio::prepararRecebimento(*db, Ana, P11, Hoje);
    ASSERT_TRUE(d);
    ASSERT_TRUE(receberParcela(*db, *d, QStringLiteral("001"), QStringLiteral("00000007")).recebido);
    executar(QStringLiteral("UPDATE TBOPCOESGERAIS SET JUROSDIARIO = 0.33"));
    // No PDF: the copy is rebuilt from the receipt row.
    executar(QStringLiteral("UPDATE TBRECIBOS SET PDF = NULL"));
    // The statement is searched by the receipt's ID, while this test knows the receipt by its
    // instalment.
    const int id = valor(QStringLiteral("SELECT ID FROM TBRECIBOS WHERE DOCUMENTO = '%1'").arg(P11)).toInt();
    auto extrato = abrirExtrato();
    ASSERT_TRUE(selecionar(*extrato, id));
    extrato->btReimprimir->click();
    // The deletion is the one thing that changes between the two reprints. The paid rate is
    // therefore taken from the instalment, and the current option serves only when that row is
    // gone.
    executar(QStringLiteral("DELETE FROM TBCREDIARIO WHERE COD = '%1'").arg(P11));
    extrato->btReimprimir->click();
    const auto docs = documentos();
    ASSERT_EQ(docs.size(), 2u);
    struct Caso { const char *nome; const char *taxa; const char *outra; };
    const Caso casos[] = {{"rate of the payment", "0,50%", "0,33%"}, {"instalment gone", "0,33%", "0,50%"}};
    // Each copy must show one rate and lack the other, so a copy that printed both would fail as
    // well.
    for (size_t i = 0; i < 2; ++i) {
        const QString texto = docs[i]->pagina(0).textos().join(u'\n');
        EXPECT_TRUE(texto.contains(QString::fromLatin1(casos[i].taxa))) << casos[i].nome << texto.toStdString();
        EXPECT_FALSE(texto.contains(QString::fromLatin1(casos[i].outra))) << casos[i].nome;
        // The preview's caption names the copy.
        EXPECT_EQ(docs[i]->titulo(), QStringLiteral("Recibo - 2ª via Nº %1").arg(P11)) << casos[i].nome;
    }
}

TEST_F(ReciboExtrato_, EmailDoRecibo)
{
    executar(QStringLiteral(
        "INSERT INTO TBRECIBOS (ID, COD, DATA, HORA, VALOR, TOTAL, CLIENTE, MULTIPLO) VALUES "
        "(601, 'R0000601', '2024-03-15', '09:00:00', 80, 80, '00000001', 'N')"));
    executar(QStringLiteral(
        "INSERT INTO TBRECIBOS (ID, COD, DATA, HORA, VALOR, TOTAL, CLIENTE, MULTIPLO, PDF) VALUES "
        "(602, 'R0000602', '2024-03-15', '09:10:00', 10, 10, '00000001', 'N', 'r602.pdf')"));
    auto extrato = abrirExtrato();
    TfrmExtratoCC &j = *extrato;
    Mensagens mensagens(pontoMostrarMensagem);
    // Each message is answered with 0, so the test can click on and look at the latest title. The
    // steps below remove one obstacle at a time: no file name, file missing, no address, no
    // server.
    mensagens.semprePadrao(0);
    ASSERT_TRUE(selecionar(j, 601));
    j.btEmail->click();
    // Sending needs the original file. Unlike the reprint, it does not rebuild a copy for a
    // receipt without a PDF.
    EXPECT_EQ(std::get<0>(mensagens.ultima()), QStringLiteral("Não foi possível localizar o recibo"));
    // Named, but neither in the receipt folder nor archived.
    ASSERT_TRUE(selecionar(j, 602));
    j.btEmail->click();
    EXPECT_EQ(std::get<0>(mensagens.ultima()), QStringLiteral("Não foi possível localizar o recibo"));
    // On disk, the customer without an address.
    QDir().mkpath(pasta.filePath(QStringLiteral("recibos")));
    QFile f(pasta.filePath(QStringLiteral("recibos/r602.pdf")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("%PDF");
    f.close();
    // The selected line is still the one of receipt 602, so the new message shows that the file
    // was found and that the customer's address is looked at next.
    j.btEmail->click();
    EXPECT_EQ(std::get<0>(mensagens.ultima()), QStringLiteral("O Cliente não possui e-mail cadastrado"));
    // With an address and no server listening: the error is shown and the button comes back.
    executar(QStringLiteral("UPDATE TBCLIENTES SET EMAIL = 'ana@exemplo.com.br' WHERE COD = '00000001'"));
    // The server is the local machine on a port where nothing is expected to listen, so the
    // connection fails without leaving the computer.
    executar(QStringLiteral("UPDATE TBOPCOESGERAIS SET REC_MAIL_SMTP = '127.0.0.1', REC_MAIL_PORTA = '1'"));
    // Counted before the click, so that a failed sending is seen to give one message and no more.
    const auto antes = mensagens.chamadas().size();
    j.btEmail->click();
    EXPECT_EQ(mensagens.chamadas().size(), antes + 1);
    EXPECT_EQ(std::get<0>(mensagens.ultima()), QStringLiteral("Erro ao enviar o recibo"));
    EXPECT_TRUE(j.btEmail->isEnabled());
}

namespace {

// The three routes a reversal can take: from a statement line, by the instalment's code, or from
// the maintenance window.
enum class Caminho { Extrato, Codigo, Manutencao };

struct CasoEstorno {
    // Also used as the suffix of the generated test's name, so it must be unique and hold only
    // letters, digits and underscores.
    const char *nome;
    Caminho caminho;
    bool parcial; // Bruno's 40.00 part payment, else Ana's whole 103.30
};

} // namespace

// Real receipts of Ana (11: 100.00 ten days late, 3.30 of interest) and Bruno (21: 100.00 not yet
// due), reversed from each window that can reverse them: whatever window did it, the receipt is
// gone from the statement, the history and the received-accounts report, and its money from the
// cash box.
class EstornoReal : public apoio::BaseRecebimento {
protected:
    void SetUp() override
    {
        apoio::BaseRecebimento::SetUp();
        // Ana's instalment is late and gains interest, so paying it whole brings in more than its
        // face value. Bruno's is not yet due, which keeps the sums of his part payments free of
        // interest.
        apoio::inserirParcela(*db, P11, Ana, "100.00", Hoje.addDays(-10));
        apoio::inserirParcela(*db, P21, Bruno, "100.00", Hoje.addDays(20));
    }
    // Ana's 11 received whole: 103.30.
    void receberInteira()
    {
        auto d = apoio::prepararRecebimento(*db, Ana, P11, Hoje);
        ASSERT_TRUE(d);
        ASSERT_TRUE(receberParcela(*db, *d, QStringLiteral("001"), QStringLiteral("00000007")).recebido);
    }
    // A part payment of Bruno's 21, as the several-instalment window confirms it.
    void pagarParte(double valor) { pagar(Bruno, QStringLiteral("BRUNO"), valor); }
    // An amount over the customer's open instalments, oldest first, in one receipt.
    void pagar(const QString &cliente, const QString &nome, double quantia)
    {
        // Fills in by hand what the window would have gathered. The rate is written here and not
        // read from the options, so it has to agree with the 0.33 the database charges.
        EntradaCalculo e;
        e.valor = quantia;
        e.taxa = 0.33;
        e.hoje = Hoje;
        e.saldoSemJuros = apoio::totalPrincipal(*db, cliente, Hoje).paraDouble();
        // This balance comes from the procedure's corrected values and includes interest, while
        // `saldoSemJuros` above is principal alone. For Ana's late instalment they are 103.30 and
        // 100.00.
        e.saldoDevedor = valor(QStringLiteral("SELECT SUM(VCJ) FROM PCCREDIARIO('%1', '%2')")
                                    .arg(cliente, Hoje.toString(Qt::ISODate))).toDouble();
        DadosPagParcial d;
        d.cliente = cliente;
        d.nomeCliente = nome;
        d.formaPagamento = QStringLiteral("DINHEIRO");
        // The split over the instalments is worked out from a fresh reading of the open ones, so a
        // second payment starts from what the first one left.
        d.calculo = calcularPagamento(lerParcelasAbertas(*db, d.cliente, Hoje), e);
        d.valorPago = quantia;
        d.juros = d.calculo.juros;
        // Nothing has been received since the imagined window opened, so the opening balances
        // equal the current ones.
        d.saldoDevedor = d.saldoAbertura = e.saldoDevedor;
        d.saldoSemJuros = d.saldoAnteriorAbertura = e.saldoSemJuros;
        d.restante = d.calculo.restante;
        Mensagens mensagens(pontoMostrarMensagem);
        ASSERT_TRUE(confirmarPagamento(*db, d, QStringLiteral("001"), QStringLiteral("00000007")).confirmado());
    }

    // The statement lines the window lists: "HISTORICO VALOR", in order.
    QString extrato(const QString &cliente)
    {
        // The filter drops lines of zero, so a customer who owes nothing shows no closing balance.
        // This procedure takes the two dates first and the customer last.
        return valor(QStringLiteral("SELECT LIST(TRIM(HISTORICO) || ' ' || VALOR, '; ') FROM PCEXTRATO('%1', '%2', '%3') "
                                    "WHERE VALOR > 0")
                         .arg(Hoje.addDays(-160).toString(Qt::ISODate), Hoje.toString(Qt::ISODate), cliente));
    }
    // The history grid: "HISTORICO TOTAL".
    QString historico(const QString &cliente)
    {
        // Here the customer comes first and the dates follow, the reverse of PCEXTRATO. The totals
        // have two decimals, against three in the statement.
        return valor(QStringLiteral("SELECT LIST(HISTORICO || ' ' || TOTAL, '; ') FROM PC_HISTORICO('%1', '%2', '%3')")
                         .arg(cliente, Hoje.addDays(-120).toString(Qt::ISODate), Hoje.toString(Qt::ISODate)));
    }
    QString recebidas()
    {
        // Today serves as both ends of the period. LIST over no rows gives NULL, which is turned
        // into an empty text so that "nothing received" can be compared directly.
        return valor(QStringLiteral("SELECT COALESCE(LIST(NOME || ' ' || VALOR, '; '), '') FROM PC_CONTASRECEBIDAS('%1', '%1')")
                         .arg(Hoje.toString(Qt::ISODate)));
    }
    QString saldoCaixa()
    {
        // Credits add and other entries subtract, so a receipt and a full reversal of it cancel
        // out to 0.000. A table without entries gives 0 too, because SUM would return NULL.
        return valor(QStringLiteral("SELECT COALESCE(SUM(IIF(CONTA = 'CREDITO', VALOR, -VALOR)), 0) FROM TBCAIXA"));
    }

    // The reversal as each window runs it on the newest receipt behind `parcela`.
    void estornar(Caminho caminho, const QString &parcela, const QString &nome)
    {
        switch (caminho) {
        case Caminho::Extrato: {
            // The window debits what the statement line shows.
            const QString recibo = valor(QStringLiteral("SELECT FIRST 1 RECIBO FROM TBCREDIARIO_EST WHERE COD = '%1' "
                                                        "ORDER BY ID DESC").arg(parcela));
            // The receipt's code leads to its ID, needed because the statement shows the ID in
            // DOCUMENTO, and to its customer, needed to ask for that statement.
            const QString cliente = valor(QStringLiteral("SELECT CLIENTE FROM TBRECIBOS WHERE COD = '%1'").arg(recibo));
            const QString id = valor(QStringLiteral("SELECT ID FROM TBRECIBOS WHERE COD = '%1'").arg(recibo));
            LancamentoCaixa l = debito("0", QStringLiteral("DINHEIRO"));
            // The debit is read from the statement line, so the receipt must still have one. If
            // part of the receipt was already reversed, the line shows the reduced amount and just
            // that is returned.
            l.valor = *Decimal::deTexto(
                valor(QStringLiteral("SELECT VALOR FROM PCEXTRATO('%1', '%2', '%3') WHERE DOCUMENTO = '%4'")
                          .arg(Hoje.addDays(-160).toString(Qt::ISODate), Hoje.toString(Qt::ISODate), cliente, id)));
            ASSERT_EQ(estornarRecebimento(*db, recibo, l, QStringLiteral("001"), QStringLiteral("00000007")),
                      ResultadoEstornoRecibo::Estornado);
            break;
        }
        case Caminho::Codigo: {
            // No amount is passed on this route or on the maintenance one: the rule itself works
            // out how much money to give back. The customer's name is not needed here.
            const auto p = buscarParcelaPaga(*db, parcela);
            ASSERT_TRUE(p);
            ASSERT_EQ(estornarPorCodigo(*db, *p, QStringLiteral("001"), QStringLiteral("00000007")),
                      ResultadoEstornoParcela::Estornada);
            break;
        }
        case Caminho::Manutencao: {
            const auto p = lerParcelaEstorno(*db, parcela);
            ASSERT_TRUE(p);
            // The name goes into the description of the cash entry, as in "ESTORNO CNT - BRUNO".
            ASSERT_EQ(estornarManutencao(*db, *p, nome, QStringLiteral("001"), QStringLiteral("00000007")),
                      ResultadoEstornoParcela::Estornada);
            break;
        }
        }
    }

    static inline const QString P21 = QStringLiteral("00000021");
    static inline const QString Bruno = QStringLiteral("00000002");
};

class EstornoEmTodaParte : public EstornoReal, public ::testing::WithParamInterface<CasoEstorno> {};

// Runs the same checks for each combination of route and payment, so the outcome may not depend on
// the window used. What the receipt shows beforehand is asserted first, as otherwise an empty
// report afterwards would prove little.
TEST_P(EstornoEmTodaParte, ReciboEstornadoSaiDeTodasAsVisoesECaixaZera)
{
    const CasoEstorno &c = GetParam();
    const QString cliente = c.parcial ? Bruno : Ana;
    const QString parcela = c.parcial ? P21 : P11;
    if (c.parcial)
        pagarParte(40);
    else
        receberInteira();
    // Paid whole, the receipt line carries the interest, 100.00 + 3.30 = 103.300, and no balance
    // is left. The part payment of 40 adds a line for the remaining 60.000 and the same closing
    // balance.
    ASSERT_EQ(extrato(cliente).toStdString(),
              c.parcial ? "LANCAMENTO MANUAL 100.000; RECEBIMENTO 00000001 40.000; RESTANTE 60.000; SALDO DEVEDOR ATUAL 60.000"
                        : "LANCAMENTO MANUAL 100.000; RECEBIMENTO 00000001 103.300");
    // `QString()` compares equal to an empty text, so this requires the report to list something.
    ASSERT_NE(recebidas(), QString());

    estornar(c.caminho, parcela, c.parcial ? QStringLiteral("BRUNO") : QStringLiteral("ANA MARIA"));
    // The instalment must be open at its full 100.000 again, also after the part payment, which
    // had lowered VALOR to 60.
    EXPECT_EQ(valor(QStringLiteral("SELECT PAGO || ' ' || VALOR FROM TBCREDIARIO WHERE COD = '%1'").arg(parcela)),
              QStringLiteral("N 100.000"));
    EXPECT_EQ(extrato(cliente).toStdString(), "LANCAMENTO MANUAL 100.000; SALDO DEVEDOR ATUAL 100.000");
    EXPECT_EQ(historico(cliente).toStdString(), "LANCAMENTO MANUAL 100.00");
    EXPECT_EQ(recebidas().toStdString(), "");
    EXPECT_EQ(saldoCaixa(), QStringLiteral("0.000"));
}

// The code route appears only with a whole payment, since a part payment leaves the instalment
// open (PAGO 'N').
INSTANTIATE_TEST_SUITE_P(
    Caminhos, EstornoEmTodaParte,
    ::testing::Values(CasoEstorno{"InteiraPeloExtrato", Caminho::Extrato, false},
                      CasoEstorno{"InteiraPeloCodigo", Caminho::Codigo, false},
                      CasoEstorno{"InteiraPelaManutencao", Caminho::Manutencao, false},
                      CasoEstorno{"ParcialPeloExtrato", Caminho::Extrato, true},
                      CasoEstorno{"ParcialPelaManutencao", Caminho::Manutencao, true}),
    [](const ::testing::TestParamInfo<CasoEstorno> &i) { return std::string(i.param.nome); });

TEST_F(EstornoReal, ManutencaoDevolveODinheiroDeCadaRecibo)
{
    // Two receipts on one instalment: 100 - 40 = 60, then 60 - 30 = 30 with BAIXAS at 2.
    pagarParte(40);
    pagarParte(30);
    ASSERT_EQ(valor(QStringLiteral("SELECT VALOR || ' ' || BAIXAS FROM TBCREDIARIO WHERE COD = '00000021'")),
              QStringLiteral("30.000 2"));
    // Newest first; the instalment's VALORPAGO (rewritten by the first reversal) is not what the
    // older receipt took.
    for (const char *devolvido : {"30.000", "40.000"}) {
        estornar(Caminho::Manutencao, P21, QStringLiteral("BRUNO"));
        // Cash codes grow with each entry, so the highest one is the debit just written. The loop
        // expects 30.000 first and 40.000 after it, the amounts of the two receipts in reverse
        // order.
        EXPECT_EQ(valor(QStringLiteral("SELECT FIRST 1 CONTA || ' ' || VALOR || ' ' || DESCRICAO FROM TBCAIXA "
                                       "ORDER BY COD DESC")),
                  QStringLiteral("DEBITO %1 ESTORNO CNT - BRUNO").arg(QLatin1String(devolvido)));
    }
    EXPECT_EQ(saldoCaixa(), QStringLiteral("0.000"));
    EXPECT_EQ(extrato(Bruno).toStdString(), "LANCAMENTO MANUAL 100.000; SALDO DEVEDOR ATUAL 100.000");
    EXPECT_EQ(recebidas().toStdString(), "");
}

TEST_F(EstornoReal, EstornoRecusadoNaoDeixaNada)
{
    receberInteira();
    executar(QStringLiteral("CREATE EXCEPTION EX_TESTE 'caixa fechado'"));
    // Refuses debits alone, so the credit of the receipt made just before stands and it is the
    // reversal's own entry that fails.
    executar(QStringLiteral("CREATE TRIGGER TG_TESTE FOR TBCAIXA BEFORE INSERT AS BEGIN "
                            "IF (NEW.CONTA = 'DEBITO') THEN EXCEPTION EX_TESTE; END"));
    // Both routes are tried on the same receipt. The second attempt finds it intact only if the
    // first was undone completely, which the checks at the end of each round confirm.
    for (Caminho caminho : {Caminho::Codigo, Caminho::Manutencao}) {
        const auto p = lerParcelaEstorno(*db, P11);
        ASSERT_TRUE(p);
        EXPECT_THROW(caminho == Caminho::Codigo
                         ? estornarPorCodigo(*db, *p, QStringLiteral("001"), QStringLiteral("00000007"))
                         : estornarManutencao(*db, *p, QStringLiteral("ANA MARIA"), QStringLiteral("001"),
                                              QStringLiteral("00000007")),
                     fb::Erro);
        EXPECT_EQ(valor(QStringLiteral("SELECT PAGO || ' ' || VALORPAGO FROM TBCREDIARIO WHERE COD = '00000011'")),
                  QStringLiteral("S 103.300"));
        // The copy must be unmarked as well; a marked one would make the receipt count as reversed
        // while its money stayed in the cash box.
        EXPECT_EQ(valor(QStringLiteral("SELECT LIST(ESTORNADA) FROM TBCREDIARIO_EST")), QStringLiteral("N"));
        EXPECT_EQ(saldoCaixa(), QStringLiteral("103.300"));
        EXPECT_EQ(extrato(Ana).toStdString(), "LANCAMENTO MANUAL 100.000; RECEBIMENTO 00000001 103.300");
    }
}

TEST_F(EstornoReal, UmaParcelaDeUmReciboDeVariasDeixaORestoDoRecibo)
{
    apoio::inserirParcela(*db, QStringLiteral("00000012"), Ana, "50.00", Hoje.addDays(20));
    // 153.30 is exactly what Ana owes today: 100.00 + 3.30 of interest + 50.00 not yet due. One
    // receipt therefore closes both instalments.
    pagar(Ana, QStringLiteral("ANA MARIA"), 153.30);
    ASSERT_EQ(extrato(Ana).toStdString(), "LANCAMENTO MANUAL 150.000; RECEBIMENTO 00000001 153.300");

    // The 50.00 instalment alone, by its code: the receipt stands for the other one.
    estornar(Caminho::Codigo, QStringLiteral("00000012"), {});
    // The receipt line shrinks by the part given back, 153.30 - 50.00 = 103.30, and the reopened
    // instalment returns as the closing balance. History, report and cash box must agree on the
    // same 103.30.
    EXPECT_EQ(extrato(Ana).toStdString(),
              "LANCAMENTO MANUAL 150.000; RECEBIMENTO 00000001 103.300; SALDO DEVEDOR ATUAL 50.000");
    EXPECT_EQ(historico(Ana).toStdString(), "LANCAMENTO MANUAL 150.00; RECEBIMENTO 00000001 103.30");
    EXPECT_EQ(recebidas().toStdString(), "ANA MARIA 103.30");
    EXPECT_EQ(saldoCaixa(), QStringLiteral("103.300"));

    // The rest from the statement, for what its line shows.
    estornar(Caminho::Extrato, P11, {});
    EXPECT_EQ(extrato(Ana).toStdString(), "LANCAMENTO MANUAL 150.000; SALDO DEVEDOR ATUAL 150.000");
    EXPECT_EQ(recebidas().toStdString(), "");
    // Zero is reached because the second debit was 103.30, the amount left on the line. Returning
    // the original 153.30 would have taken out the 50.00 twice.
    EXPECT_EQ(saldoCaixa(), QStringLiteral("0.000"));
}
