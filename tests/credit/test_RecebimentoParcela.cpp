/*
 * Exercises the receipt of one instalment against a test database, along with the discount rules
 * and the PDF path that go with it. A database test prepares the receipt data with `dados()`, may
 * then alter the data or the tables, calls `receberParcela` and reads the tables back in SQL, so
 * what was stored is checked as well as the returned struct. The rule hands back its error and
 * messages, and `mostrar` logs and shows them, which lets a scripted dialog (`RoteiroModal`)
 * record them. The clock is fixed in `SetUp`, because the receipt's date, hour and PDF name are
 * compared exactly.
 */
#include "ApoioRecebimento.h"
#include "credit/regras/RecebimentoParcela.h"
#include "platform/Ambiente.h"
#include "shell/untAppException.h"
#include "shell/untAutoriza.h"
#include "shell/untRotinas.h"
#include "support/BancoTeste.h"
#include "support/Decimais.h"

#include <QFile>

namespace {

using apoio::Hoje;
using apoio::Ana;

// The receipt's error logged and its messages shown as the window does.
ResultadoRecebimento mostrar(ResultadoRecebimento r)
{
    // Logging comes before the messages, so the log is written while no dialog is waiting for an
    // answer. Successful receipts pass through here as well, with nothing to show.
    registrarNoLog(r.erro);
    for (const Aviso &a : r.avisos)
        MostrarAviso(a);
    return r;
}

} // namespace

// Fixture with two open instalments of Ana: 00000011 is the one the tests receive, and 00000012
// stays alongside it to show that a receipt leaves its neighbours alone and to count in the
// customer's balance.
class RecebimentoParcela : public BancoTeste {
protected:
    void SetUp() override
    {
        // The base comes first because `db` is used right after it. `TearDown` runs in the
        // opposite order.
        BancoTeste::SetUp();
        // The clock is set through a static function and outlives this object, so `TearDown`
        // clears it with an empty date. The hour chosen here comes back in the expected receipt
        // row (10:20:30.0000) and at the start of the PDF name (20240315102030).
        Ambiente::definirAgora(QDateTime(Hoje, QTime(10, 20, 30)));
        apoio::prepararBase(*db);
        // 100.00 ten days late at 0.33% a day (3.30 of interest) and 150.00 not yet due.
        apoio::inserirParcela(*db, QStringLiteral("00000011"), Ana, "100.00", Hoje.addDays(-10));
        apoio::inserirParcela(*db, QStringLiteral("00000012"), Ana, "150.00", Hoje.addDays(20));
    }
    void TearDown() override
    {
        Ambiente::definirAgora({});
        BancoTeste::TearDown();
    }
    // A table name can't be an SQL parameter, so it is pasted into the text; callers pass
    // literals.
    int contar(const char *tabela) { return valor(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(tabela))).toInt(); }
    QString pago(const QString &cod = QStringLiteral("00000011"))
    {
        return valor(QStringLiteral("SELECT PAGO FROM TBCREDIARIO WHERE COD = '%1'").arg(cod));
    }
    // Nothing of a receipt is left: the instalment open, no cash entry, no receipt, no copy.
    void esperarNadaGravado(const std::string &caso)
    {
        EXPECT_EQ(pago(), QStringLiteral("N")) << caso;
        // COALESCE turns a NULL into -1, which tells "no payment recorded" apart from a payment of
        // zero. The three decimals of -1.000 come from the column's scale.
        EXPECT_EQ(valor(QStringLiteral("SELECT COALESCE(VALORPAGO, -1) FROM TBCREDIARIO WHERE COD = '00000011'")),
                  QStringLiteral("-1.000")) << caso;
        EXPECT_EQ(contar("TBCAIXA"), 0) << caso;
        EXPECT_EQ(contar("TBRECIBOS"), 0) << caso;
        EXPECT_EQ(contar("TBCREDIARIO_EST"), 0) << caso;
    }
    // Takes a snapshot of the instalment as it stands at this moment. Where a test calls it
    // matters: a change made afterwards leaves the snapshot stale, which is what
    // ValorMudadoDepoisDeListado relies on.
    DadosRecebimento dados()
    {
        auto d = apoio::prepararRecebimento(*db, Ana, QStringLiteral("00000011"), Hoje);
        EXPECT_TRUE(d);
        return *d;
    }
    // Discount and amount paid have to change together: with a corrected value of 103.30 and 1.30
    // off, VALORPAGO becomes 102.00.
    static void descontar(DadosRecebimento &d, const char *desconto)
    {
        d.parcela.DESCONTO = dec(desconto);
        d.parcela.VALORPAGO = d.parcela.valorCorrigido - d.parcela.DESCONTO;
    }
};

TEST_F(RecebimentoParcela, ReceiptIsOneTransaction)
{
    DadosRecebimento d = dados();
    // The balance counts principal only, 100.00 + 150.00, while the corrected value adds the
    // interest: 100.00 x 0.33% x 10 days = 3.30, hence 103.30.
    EXPECT_EQ(d.saldoAnterior, dec("250.00"));
    EXPECT_EQ(d.parcela.VALJUROS, dec("3.30"));
    EXPECT_EQ(d.parcela.valorCorrigido, dec("103.30"));
    EXPECT_EQ(d.parcela.ATRAZO, 10);
    descontar(d, "1.30");

    RoteiroModal mensagens(pontoMostrarMensagem);
    const ResultadoRecebimento r = mostrar(receberParcela(*db, d, QStringLiteral("001"), QStringLiteral("00000007")));
    ASSERT_TRUE(r.recebido);
    EXPECT_TRUE(mensagens.chamadas().empty());
    EXPECT_EQ(r.recibo, QStringLiteral("00000001"));
    EXPECT_EQ(r.arquivoPdf, QStringLiteral("20240315102030_00000011.pdf"));

    // The columns are joined into one string so that a single comparison covers the row. In SQL a
    // NULL in one of them makes the whole string NULL, so a column left unfilled fails the test
    // too.
    EXPECT_EQ(valor(QStringLiteral("SELECT PAGO || ' ' || VALORPAGO || ' ' || JUROS || ' ' || DATAPAGAMENTO || ' ' || "
                                   "VALJUROS || ' ' || DESCONTO || ' ' || ATRAZO || ' ' || ESTORNADA || ' ' || VALOR "
                                   "FROM TBCREDIARIO WHERE COD = '00000011'")),
              QStringLiteral("S 102.000 0.330 2024-03-15 3.300 1.300 10 N 100.000"));
    // The cash box gets the money handed over, 102.000, and not the 103.30 that was due before the
    // discount. USER is quoted because it is a reserved word in Firebird.
    EXPECT_EQ(valor(QStringLiteral("SELECT TRIM(CAIXA) || ' ' || CONTA || ' ' || TIPO || ' ' || VALOR || ' ' || VENDA || ' ' || "
                                   "\"USER\" || ' ' || DESCRICAO FROM TBCAIXA")),
              QStringLiteral("001 CREDITO DINHEIRO 102.000 N 00000007 REC. CONTA - 00000001 - ANA MARIA"));
    // TOTAL is stored before the discount: 100.00 + 3.30 = 103.30, with the 1.30 kept apart in
    // DESCONTO, so a reader of this table must subtract it to get the money received. The balance
    // falls from 250.00 to 150.00, by the principal and not by the 102.00 paid.
    EXPECT_EQ(valor(QStringLiteral("SELECT COD || ' ' || DATA || ' ' || HORA || ' ' || VALOR || ' ' || JUROS || ' ' || "
                                   "DESCONTO || ' ' || TOTAL || ' ' || CLIENTE || ' ' || SALDOANTES || ' ' || SALDOSDEPOIS "
                                   "|| ' ' || DOCUMENTO || ' ' || TIPODOC || ' ' || VENCIMENTO || ' ' || ATRASO || ' ' || "
                                   "MULTIPLO || ' ' || PDF FROM TBRECIBOS")),
              QStringLiteral("00000001 2024-03-15 10:20:30.0000 100.00 3.30 1.30 103.30 00000001 250.00 150.00 "
                             "00000011 CREDIARIO 2024-03-05 10 N 20240315102030_00000011.pdf"));
    // A receipt of a single instalment leaves this column NULL, seen here as -1.
    EXPECT_TRUE(valor(QStringLiteral("SELECT COALESCE(SALDOANTRESJUROS, -1) FROM TBRECIBOS")) == QStringLiteral("-1.00"));
    // The database kept one copy of the instalment as it was, under the receipt's number.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) || ' ' || MAX(RECIBO) || ' ' || MAX(PAGO) FROM TBCREDIARIO_EST")),
              QStringLiteral("1 00000001 N"));
    EXPECT_EQ(pago(QStringLiteral("00000012")), QStringLiteral("N"));
}

// Two failures at different steps, one at the cash entry and one at the receipt row, must both end
// in the cancellation message with nothing stored. The cases share one database, so leftovers of
// the first would show up in the counts of the second.
TEST_F(RecebimentoParcela, FalhasNaoDeixamNada)
{
    struct Caso {
        const char *nome;
        std::function<void()> preparar;
        QString caixa;
        QString primeiraMensagem;
    };
    // The first case gives till '01' its options row, so the failure comes from the two-character
    // code and not from missing options.
    const Caso casos[] = {
        {"caixa de duas letras", [this] { executar(QStringLiteral("UPDATE OR INSERT INTO TBOPCOES (CAIXA) VALUES ('01') MATCHING (CAIXA)")); },
         QStringLiteral("01"), QStringLiteral("Erro ao lancar no caixa")},
        {"recibo recusado pelo banco",
         [this] {
             executar(QStringLiteral("CREATE EXCEPTION EX_TESTE_RECIBO 'recibo recusado'"));
             // The trigger stays in the database once created and would refuse later receipts too,
             // so this case has to be the last of the table.
             executar(QStringLiteral("CREATE TRIGGER TG_TESTE_RECIBO FOR TBRECIBOS BEFORE INSERT AS BEGIN "
                                     "EXCEPTION EX_TESTE_RECIBO; END"));
         },
         QStringLiteral("001"), QStringLiteral("Erro ao receber a conta")},
    };
    for (const Caso &caso : casos) {
        caso.preparar();
        DadosRecebimento d = dados();
        RoteiroModal mensagens(pontoMostrarMensagem);
        mensagens.semprePadrao(mrCancelar);
        TAppException log;
        log.ErrorLog = pasta.filePath(QStringLiteral("Cvterros.log"));
        // Removing the file first ensures that what is found in it afterwards was written by this
        // case.
        QFile::remove(log.ErrorLog);
        // The handler is installed by address and `log` lives in this loop's body, so it is
        // uninstalled right after the call, before an ASSERT can leave the function.
        TAplicacao::instalarTratador(&log);
        const ResultadoRecebimento r = mostrar(receberParcela(*db, d, caso.caixa, QStringLiteral("00000007")));
        TAplicacao::instalarTratador(nullptr);
        EXPECT_FALSE(r.recebido) << caso.nome;
        // A database error is logged as well as shown.
        QFile arquivoLog(log.ErrorLog);
        // The text must be in the log exactly when the database refused the receipt (till 001).
        // For the short till code, a log file that was not created and can't be opened counts as
        // not logged.
        EXPECT_EQ(arquivoLog.open(QIODevice::ReadOnly) && arquivoLog.readAll().contains("recibo recusado"),
                  caso.caixa == QLatin1String("001"))
            << caso.nome;
        ASSERT_FALSE(mensagens.chamadas().empty()) << caso.nome;
        EXPECT_EQ(std::get<0>(mensagens.chamadas().front()), caso.primeiraMensagem) << caso.nome;
        EXPECT_EQ(std::get<0>(mensagens.ultima()), QStringLiteral("Erro ao receber a conta")) << caso.nome;
        EXPECT_EQ(std::get<1>(mensagens.ultima()), QStringLiteral("O Recebimento foi cancelado")) << caso.nome;
        esperarNadaGravado(caso.nome);
    }
}

TEST_F(RecebimentoParcela, ParcelaPresaEmOutraEstacao)
{
    auto outra = novaConexao();
    fb::Transacao t(*outra);
    // The update is left uncommitted, so its row stays locked by the other connection. `dados()`
    // can still read the instalment; it is the receipt's write that meets the lock, and that must
    // give exactly one message.
    t.executar(QStringLiteral("UPDATE TBCREDIARIO SET HISTORICO = 'EM EDICAO' WHERE COD = '00000011'"));

    DadosRecebimento d = dados();
    RoteiroModal mensagens(pontoMostrarMensagem);
    mensagens.semprePadrao(mrCancelar);
    EXPECT_FALSE(mostrar(receberParcela(*db, d, QStringLiteral("001"), QStringLiteral("00000007"))).recebido);
    ASSERT_EQ(mensagens.chamadas().size(), 1u);
    EXPECT_EQ(std::get<0>(mensagens.ultima()), QStringLiteral("Erro ao receber a conta"));
    t.rollback();
    esperarNadaGravado("presa");
}

// While any message of a cancelled receipt is on screen, the till or another workstation can
// change the instalment: no write transaction of the receipt is left holding its row.
TEST_F(RecebimentoParcela, MensagemNaoPrendeAParcela)
{
    struct Caso {
        const char *nome;
        std::function<void()> preparar;
        QString caixa;
    };
    const Caso casos[] = {
        {"caixa de duas letras", [this] { executar(QStringLiteral("UPDATE OR INSERT INTO TBOPCOES (CAIXA) VALUES ('01') MATCHING (CAIXA)")); },
         QStringLiteral("01")},
        {"caixa sem linha de opções", [] {}, QStringLiteral("009")},
        {"recibo recusado pelo banco",
         [this] {
             executar(QStringLiteral("CREATE EXCEPTION EX_TESTE_TRAVA 'recibo recusado'"));
             executar(QStringLiteral("CREATE TRIGGER TG_TESTE_TRAVA FOR TBRECIBOS BEFORE INSERT AS BEGIN "
                                     "EXCEPTION EX_TESTE_TRAVA; END"));
         },
         QStringLiteral("001")},
    };
    auto outra = novaConexao();
    for (const Caso &caso : casos) {
        caso.preparar();
        DadosRecebimento d = dados();
        std::vector<QString> bloqueios;
        RoteiroModal mensagens(pontoMostrarMensagem);
        // Runs while a message is open and plays the other workstation. If the receipt still held
        // the row, the update would raise ErroBloqueio and the message's title would be recorded.
        // It touches only HISTORICO, so the later check that nothing was stored is not disturbed.
        const auto outraEstacaoAltera = [&](const auto &chamada) {
            try {
                fb::Transacao t(*outra); // nowait, as the till works
                fb::Comando c(t, QStringLiteral("UPDATE TBCREDIARIO SET HISTORICO = 'CAIXA DA LOJA' WHERE COD = '00000011'"));
                c.executar();
                t.commit();
            } catch (const fb::ErroBloqueio &) {
                bloqueios.push_back(std::get<0>(chamada));
            }
            return int(mrOk);
        };
        for (int i = 0; i < 3; ++i)
            mensagens.responderCom(outraEstacaoAltera);
        mensagens.semprePadrao(mrOk);
        EXPECT_FALSE(mostrar(receberParcela(*db, d, caso.caixa, QStringLiteral("00000007"))).recebido) << caso.nome;
        EXPECT_FALSE(mensagens.chamadas().empty()) << caso.nome;
        // GoogleTest evaluates the streamed text only when the expectation fails, so `front()` is
        // not reached on an empty vector.
        EXPECT_TRUE(bloqueios.empty()) << caso.nome << ": parcela presa enquanto \"" << qPrintable(bloqueios.front())
                                       << "\" estava na tela";
        EXPECT_EQ(std::get<0>(mensagens.ultima()), QStringLiteral("Erro ao receber a conta")) << caso.nome;
        esperarNadaGravado(caso.nome);
    }
}

TEST_F(RecebimentoParcela, NoDoubleReceiptFromTwoWorkstations)
{
    auto outra = novaConexao();
    // Both stations prepare their data while the instalment is open, so `b` is out of date as soon
    // as `a` is received. The refusal therefore has to come from a check made at writing time, and
    // the user on the cash entry shows that the first receipt is the one that stood.
    DadosRecebimento a = dados();
    auto b = apoio::prepararRecebimento(*outra, Ana, QStringLiteral("00000011"), Hoje);
    ASSERT_TRUE(b);

    RoteiroModal mensagens(pontoMostrarMensagem);
    mensagens.semprePadrao(mrCancelar);
    EXPECT_TRUE(mostrar(receberParcela(*db, a, QStringLiteral("001"), QStringLiteral("00000007"))).recebido);
    EXPECT_FALSE(mostrar(receberParcela(*outra, *b, QStringLiteral("001"), QStringLiteral("00000008"))).recebido);
    ASSERT_EQ(mensagens.chamadas().size(), 1u);
    EXPECT_EQ(std::get<0>(mensagens.ultima()), QStringLiteral("Esta parcela não está mais em aberto"));
    EXPECT_EQ(contar("TBRECIBOS"), 1);
    EXPECT_EQ(contar("TBCAIXA"), 1);
    EXPECT_EQ(contar("TBCREDIARIO_EST"), 1);
    EXPECT_EQ(valor(QStringLiteral("SELECT \"USER\" FROM TBCAIXA")), QStringLiteral("00000007"));
}

TEST_F(RecebimentoParcela, ValorMudadoDepoisDeListado)
{
    // The instalment stays open and only its value changes, from 100.00 to 60, so checking PAGO
    // alone would let this receipt through.
    DadosRecebimento d = dados();
    // A part payment elsewhere lowered it after the window opened.
    executar(QStringLiteral("UPDATE TBCREDIARIO SET VALOR = 60 WHERE COD = '00000011'"));
    RoteiroModal mensagens(pontoMostrarMensagem);
    mensagens.semprePadrao(mrCancelar);
    EXPECT_FALSE(mostrar(receberParcela(*db, d, QStringLiteral("001"), QStringLiteral("00000007"))).recebido);
    EXPECT_EQ(std::get<0>(mensagens.ultima()), QStringLiteral("Esta parcela não está mais em aberto"));
    EXPECT_EQ(contar("TBRECIBOS"), 0);
    EXPECT_EQ(contar("TBCAIXA"), 0);
}

TEST_F(RecebimentoParcela, RegrasDoDesconto)
{
    struct Caso {
        const char *nome;
        const char *juros;
        const char *corrigido;
        bool livre;
        const char *texto;
        std::optional<int> autorizacao; // answer of the supervisor dialog, when it is asked
        ConferenciaDesconto esperado;
        const char *pago;               // VALORPAGO when accepted
        // Title of the single expected message. Null means accepted in silence, and only then is
        // `pago` compared.
        const char *mensagem;
    };
    // With a limit of 2.00 and 5.00 of interest, 2,00 passes alone, 2,01 needs the supervisor and
    // 5,01 is refused without asking. A free discount ignores both bounds, so 7,00 on 3.30 of
    // interest leaves 96.30, but it can't exceed the 103.30 due or be negative. Comma and point
    // both work as decimal mark.
    const Caso casos[] = {
        {"texto", "5.00", "105.00", false, "abc", {}, ConferenciaDesconto::Invalido, "", "O valor do desconto é inválido"},
        {"negativo", "5.00", "105.00", false, "-0,01", {}, ConferenciaDesconto::Invalido, "", "O valor do desconto é inválido"},
        {"zero", "5.00", "105.00", false, "0", {}, ConferenciaDesconto::Aceito, "105.00", nullptr},
        {"no limite", "5.00", "105.00", false, "2,00", {}, ConferenciaDesconto::Aceito, "103.00", nullptr},
        {"acima do limite aprovado", "5.00", "105.00", false, "2,01", 1, ConferenciaDesconto::Aceito, "102.99", nullptr},
        {"juros inteiros aprovado", "5.00", "105.00", false, "5.00", 1, ConferenciaDesconto::Aceito, "100.00", nullptr},
        {"acima do limite cancelado", "5.00", "105.00", false, "2,01", 2, ConferenciaDesconto::NaoAutorizado, "",
         "Desconto não autorizado"},
        {"acima dos juros", "5.00", "105.00", false, "5,01", {}, ConferenciaDesconto::MaiorQueJuros, "",
         "Não pode dar um desconto maior que os Juros"},
        {"sem juros", "0.00", "100.00", false, "0,01", {}, ConferenciaDesconto::MaiorQueJuros, "",
         "Não pode dar um desconto maior que os Juros"},
        {"livre", "3.30", "103.30", true, "7,00", {}, ConferenciaDesconto::Aceito, "96.30", nullptr},
        {"livre acima do devido", "3.30", "103.30", true, "103,31", {}, ConferenciaDesconto::Invalido, "",
         "O valor do desconto é inválido"},
        {"livre negativo", "3.30", "103.30", true, "-1", {}, ConferenciaDesconto::Invalido, "",
         "O valor do desconto é inválido"},
    };
    for (const Caso &caso : casos) {
        OpcoesRecebimento o;
        o.descontoLivre = caso.livre;
        o.senhaDesconto = true;
        o.descontoMaximo = dec("2.00");
        RoteiroModal mensagens(pontoMostrarMensagem);
        mensagens.semprePadrao(mrCancelar);
        RoteiroModal autorizacoes(pontoPedirAutorizacao);
        if (caso.autorizacao)
            autorizacoes.responder(Autorizacao{*caso.autorizacao, {}});
        // Permission is passed in as a function, called only when the discount needs it. A dialog
        // result of 2 means refused; the count of dialogs below proves that the other cases did
        // not ask.
        const ResultadoDesconto r =
            conferirDesconto(QString::fromLatin1(caso.texto), dec(caso.juros), dec(caso.corrigido), o,
                             [](const QString &acao) { return PedirAutorizacao(acao).resultado != 2; });
        // Called for accepted discounts too, so an empty notice must show no message.
        MostrarAviso(r.aviso);
        EXPECT_EQ(r.conferencia, caso.esperado) << caso.nome;
        EXPECT_EQ(autorizacoes.chamadas().size(), caso.autorizacao ? 1u : 0u) << caso.nome;
        if (caso.autorizacao) {
            EXPECT_EQ(std::get<0>(autorizacoes.ultima()), QStringLiteral("Autorizar desconto")) << caso.nome;
        }
        if (caso.mensagem) {
            ASSERT_EQ(mensagens.chamadas().size(), 1u) << caso.nome;
            EXPECT_EQ(std::get<0>(mensagens.ultima()), QString::fromUtf8(caso.mensagem)) << caso.nome;
        } else {
            EXPECT_TRUE(mensagens.chamadas().empty()) << caso.nome;
            EXPECT_EQ(r.valorPago, dec(caso.pago)) << caso.nome;
        }
        if (caso.esperado == ConferenciaDesconto::NaoAutorizado) {
            EXPECT_EQ(std::get<2>(mensagens.ultima()), QStringLiteral("Desconto máximo autorizado é de: R$     2,00"));
        }
    }
}

TEST_F(RecebimentoParcela, CaminhoDoPdf)
{
    const QString nome = QStringLiteral("20240315102030_00000011.pdf");
    // The folder may come with or without its final slash. An empty folder falls back to
    // `recibos/` in the working area.
    EXPECT_EQ(caminhoPdfRecibo(QStringLiteral("/srv/recibos"), nome), QStringLiteral("/srv/recibos/") + nome);
    EXPECT_EQ(caminhoPdfRecibo(QStringLiteral("/srv/recibos/"), nome), QStringLiteral("/srv/recibos/") + nome);
    EXPECT_EQ(caminhoPdfRecibo(QString(), nome), Ambiente::arquivoTrabalho(QStringLiteral("recibos/") + nome));
}
