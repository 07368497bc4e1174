#include "dataimport/ApoioShopCash.h"
#include "finance/ApoioFinance.h"
#include "support/BancoTeste.h"

#include "dataimport/regras/ImportarShopCash.h"
#include "dataimport/untImportarShopCahs.h"
#include "platform/Ambiente.h"
#include "platform/TextoWindows.h"
#include "shell/untDados.h"
#include "shell/untRotinas.h"
#include "shell/untSeams.h"

#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

#include <gtest/gtest.h>

namespace {

const QDate Hoje(2026, 3, 14);

class ImportarShopCashTeste : public BancoTeste {
protected:
    void SetUp() override
    {
        BancoTeste::SetUp();
        Ambiente::definirAgora(QDateTime(Hoje, QTime(9, 0)));
        arquivoFonte = QDir(pasta.path()).filePath(QStringLiteral("BORVIQUE.GDB"));
        criarFonteShopCash(arquivoFonte);
        fonteDb = std::make_unique<fb::Conexao>(arquivoFonte, FonteShopCash::credenciais());
    }
    void TearDown() override
    {
        fonteDb.reset();
        Ambiente::definirAgora({});
        BancoTeste::TearDown();
    }

    // Inserts into the source; texts go in as Windows-1252 bytes, as the vendor's program wrote them.
    void naFonte(const QString &sql, const QVariantHash &valores)
    {
        fb::Transacao t(*fonteDb);
        fb::Comando c(t, sql);
        for (auto it = valores.cbegin(); it != valores.cend(); ++it) {
            if (it.value().metaType().id() == QMetaType::QString)
                c.definir(it.key(), codificarWindows1252(it.value().toString()));
            else
                c.definir(it.key(), it.value());
        }
        c.executar();
        t.commit();
    }
    void produto(const QString &barras, const QString &descricao, const QVariant &preco, const QVariant &legenda,
                 const QString &unidade = QStringLiteral("UN"), const QString &referencia = QString())
    {
        naFonte(QStringLiteral("INSERT INTO PRODUTOS (ACODBARRAS, ADESCRICAO, AREFERENCIA, AUNIDADE, NPRECOVENDA, "
                               "ALEGENDAALIQUOTA) VALUES (:B, :D, :R, :U, :P, :L)"),
                {{QStringLiteral("B"), barras},
                 {QStringLiteral("D"), descricao},
                 {QStringLiteral("R"), referencia.isEmpty() ? QVariant() : QVariant(referencia)},
                 {QStringLiteral("U"), unidade},
                 {QStringLiteral("P"), preco},
                 {QStringLiteral("L"), legenda}});
    }
    void cliente(const QString &nome, const QVariant &saldo, const QVariantHash &outros = {})
    {
        QVariantHash v = outros;
        v.insert(QStringLiteral("ANOME"), nome);
        v.insert(QStringLiteral("NSALDO"), saldo);
        QStringList cols, params;
        for (auto it = v.cbegin(); it != v.cend(); ++it) {
            cols << it.key();
            params << QLatin1Char(':') + it.key();
        }
        naFonte(QStringLiteral("INSERT INTO CLIENTE (%1) VALUES (%2)").arg(cols.join(u','), params.join(u',')), v);
    }

    ResultadoImportacao importar(bool clientes)
    {
        FonteShopCash fonte;
        fonte.conectar(arquivoFonte);
        const auto registrar = [this](const QString &l) { log << l; };
        return clientes ? importarClientesShopCash(*db, fonte, registrar) : importarProdutosShopCash(*db, fonte, registrar);
    }

    QVariantHash linha(const QString &sql, const QString &chave)
    {
        fb::Transacao t(*db, fb::OpcoesTransacao::leitura());
        fb::Comando c(t, sql);
        c.definir(QStringLiteral("K"), chave);
        QVariantHash r;
        if (c.executarUmaLinha())
            for (int i = 0; i < c.colunas(); ++i)
                r.insert(c.nomeColuna(i), c.campo(i).nulo() ? QVariant() : QVariant(c.campo(i).texto()));
        return r;
    }
    QVariantHash produtoPorBarras(const QString &barras)
    {
        return linha(QStringLiteral("SELECT * FROM TBPRODUTOS WHERE BARRAS = :K"), barras);
    }
    QVariantHash clientePorNome(const QString &nome)
    {
        return linha(QStringLiteral("SELECT * FROM TBCLIENTES WHERE NOME = :K"), nome);
    }
    QVariantHash postagemDe(const QString &cliente)
    {
        return linha(QStringLiteral("SELECT * FROM TBCCHISTORICO WHERE CLIENTE = :K"), cliente);
    }

    QString arquivoFonte;
    std::unique_ptr<fb::Conexao> fonteDb;
    QStringList log;
};

} // namespace

TEST_F(ImportarShopCashTeste, ProductsTakeTheMappingOfTheirFields)
{
    produto(QStringLiteral("7890000000017"), QStringLiteral("CAFÉ TORRADO ção"), 9.99, QStringLiteral("I"),
            QStringLiteral("PCT"), QStringLiteral("REFERÊNCIA ª"));
    produto(QStringLiteral("7890000000024"), QStringLiteral("AÇÚCAR"), 4.5, QStringLiteral("T"));
    produto(QStringLiteral("7890000000031"), QStringLiteral("SAL"), 1.0005, QVariant());
    const ResultadoImportacao r = importar(false);
    EXPECT_TRUE(r.completa) << log.join(u'\n').toStdString();
    EXPECT_EQ(r.importados, 3);
    EXPECT_EQ(log.value(0), QStringLiteral("Inicio de Importação de produtos"));
    EXPECT_TRUE(log.contains(QStringLiteral("Importação de produtos completada")));

    struct Caso {
        const char *barras, *coluna, *esperado;
    } casos[] = {
        {"7890000000017", "SIT_TRIBUTARIA", "040"},
        {"7890000000024", "SIT_TRIBUTARIA", "060"},
        {"7890000000031", "SIT_TRIBUTARIA", "060"},
        {"7890000000017", "PRECO", "9.990"},
        {"7890000000017", "PRECOPOM", "9.990"},
        {"7890000000017", "PRECO_C", "9.990"},
        {"7890000000031", "PRECO", "1.001"},
        {"7890000000017", "DESCRICAO", "CAFE TORRADO cao"},
        {"7890000000017", "DESCABREV", "REFERENCIA A"},
        {"7890000000024", "DESCRICAO", "ACUCAR"},
        {"7890000000017", "UNIDADE", "PCT"},
        {"7890000000017", "UNIDADE_C", "PCT"},
        {"7890000000017", "UND", "PC"}, // a two-character column
        {"7890000000017", "RELACAO", "1.000"},
        {"7890000000017", "ESTOQUE", "0.000"},
        {"7890000000017", "ESTUSO", "0.000"},
        {"7890000000017", "CUSTO", "0.000"},
        {"7890000000017", "PESOBRUTO", "0.00"},
        {"7890000000017", "PROMOCAO", "N"},
        {"7890000000017", "ULTFORN", "00000000"},
        {"7890000000017", "USUARIO", "00000001"},
        {"7890000000017", "COMPOSTO", "NAO"},
        {"7890000000024", "ATIVO", "S"},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(produtoPorBarras(QString::fromLatin1(c.barras)).value(QString::fromLatin1(c.coluna)).toString(),
                  QString::fromUtf8(c.esperado))
            << c.barras << " " << c.coluna;

    // Fresh codes of the counter, and no stock movement for a product without stock.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(DISTINCT COD) FROM TBPRODUTOS WHERE BARRAS LIKE '789000000%'")),
              QStringLiteral("3"));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM TBESTOQUESDET")), QStringLiteral("0"));
    const QString proximo = gerarCodigo(*db, QStringLiteral("produtos"), 8);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM TBPRODUTOS WHERE COD = '%1'").arg(proximo)), QStringLiteral("0"));
}

TEST_F(ImportarShopCashTeste, CustomersCarryTheirDebtIntoTheBalance)
{
    cliente(QStringLiteral("JOSÉ ª"), 150.0,
            {{QStringLiteral("ACEP"), QStringLiteral("60000-00")},
             {QStringLiteral("ACELULAR"), QStringLiteral("(85) 99999-8888")},
             {QStringLiteral("AENDERECO"), QStringLiteral("RUA DA CONCEIÇÃO, 10")},
             {QStringLiteral("ACPF"), QStringLiteral("123.456.789-09")},
             {QStringLiteral("DNASCIMENTO"), QDateTime(QDate(1980, 5, 10), QTime(14, 30))},
             {QStringLiteral("DCADASTRO"), QDateTime(QDate(2019, 1, 2), QTime(8, 0))}});
    cliente(QStringLiteral("MARIA"), 0.0);
    cliente(QStringLiteral("ANA"), QVariant());
    const ResultadoImportacao r = importar(true);
    EXPECT_TRUE(r.completa) << log.join(u'\n').toStdString();
    EXPECT_EQ(log.value(0), QStringLiteral("Inicio de Importação de Clientes"));
    EXPECT_TRUE(log.contains(QStringLiteral("Importação de Clientes completada")));

    const QVariantHash jose = clientePorNome(QStringLiteral("JOSE A"));
    ASSERT_FALSE(jose.isEmpty()) << log.join(u'\n').toStdString();
    EXPECT_EQ(jose.value(QStringLiteral("COD")).toString().size(), 8);
    EXPECT_EQ(jose.value(QStringLiteral("SALDOCC")).toString(), QStringLiteral("150.000"));
    EXPECT_EQ(jose.value(QStringLiteral("CEP")).toString(), QStringLiteral("6000000"));
    EXPECT_EQ(jose.value(QStringLiteral("CEL")).toString(), QStringLiteral("85999998888"));
    EXPECT_EQ(jose.value(QStringLiteral("ENDERECO")).toString(), QStringLiteral("RUA DA CONCEICAO, 10"));
    EXPECT_EQ(jose.value(QStringLiteral("CPF")).toString(), QStringLiteral("123.456.789-09"));
    EXPECT_EQ(jose.value(QStringLiteral("NASCIMENTO")).toString(), QStringLiteral("10/05/1980"));
    EXPECT_EQ(jose.value(QStringLiteral("DATA_CAD")).toString(), QStringLiteral("02/01/2019"));
    EXPECT_EQ(jose.value(QStringLiteral("PESSOA")).toString(), QStringLiteral("FISICA"));
    EXPECT_EQ(jose.value(QStringLiteral("LIMITE")).toString(), QStringLiteral("600.000"));
    EXPECT_EQ(jose.value(QStringLiteral("RENDA")).toString(), QStringLiteral("600.000"));
    EXPECT_EQ(jose.value(QStringLiteral("TIPO")).toString(), QStringLiteral("CONTA CORRENTE"));

    const QVariantHash debito = postagemDe(jose.value(QStringLiteral("COD")).toString());
    EXPECT_EQ(debito.value(QStringLiteral("HISTORICO")).toString(), QStringLiteral("SALDO DEVEDOR - IMPORTADO"));
    EXPECT_EQ(debito.value(QStringLiteral("TIPO")).toString(), QStringLiteral("DEBITO"));
    EXPECT_EQ(debito.value(QStringLiteral("DATA")).toString(), Hoje.toString(QStringLiteral("dd/MM/yyyy")));
    EXPECT_EQ(debito.value(QStringLiteral("VALOR")).toString(), QStringLiteral("150.000"));
    EXPECT_EQ(debito.value(QStringLiteral("SALDOANTES")).toString(), QStringLiteral("0.000"));
    EXPECT_EQ(debito.value(QStringLiteral("SALDO")).toString(), QStringLiteral("150.000"));
    EXPECT_EQ(debito.value(QStringLiteral("OPERACAO")).toString(), QStringLiteral("00000000"));
    EXPECT_EQ(debito.value(QStringLiteral("VENDA")).toString(), QStringLiteral("N"));
    EXPECT_EQ(debito.value(QStringLiteral("PAGA")).toString(), QStringLiteral("N"));

    // A balance of 0 (or none) is still posted.
    for (const QString &nome : {QStringLiteral("MARIA"), QStringLiteral("ANA")}) {
        const QVariantHash c = clientePorNome(nome);
        ASSERT_FALSE(c.isEmpty()) << nome.toStdString();
        const QVariantHash p = postagemDe(c.value(QStringLiteral("COD")).toString());
        EXPECT_EQ(p.value(QStringLiteral("VALOR")).toString(), QStringLiteral("0.000")) << nome.toStdString();
        EXPECT_EQ(c.value(QStringLiteral("SALDOCC")).toString(), QStringLiteral("0.000")) << nome.toStdString();
    }
}

// A customer whose posting the database refuses is not imported either; the run goes on.
TEST_F(ImportarShopCashTeste, CustomerAndPostingGoInTogetherOrNotAtAll)
{
    cliente(QStringLiteral("PRIMEIRO"), 10.0);
    cliente(QStringLiteral("SEGUNDO"), 20.0);
    cliente(QStringLiteral("TERCEIRO"), 30.0);
    // The second posting's code is taken already (a posting typed elsewhere).
    const QString ocupado = QString::number(valor(QStringLiteral("SELECT COD FROM TBCODIGOS2 WHERE TABELA = 'MOVCC'"))
                                                .toLongLong() + 2)
                                .rightJustified(8, u'0');
    executar(QStringLiteral("INSERT INTO TBCCHISTORICO (COD, CLIENTE, VALOR, TIPO, DATA) VALUES ('%1', 'X', 1, "
                            "'CREDITO', CURRENT_DATE)")
                 .arg(ocupado));
    const ResultadoImportacao r = importar(true);
    EXPECT_TRUE(r.completa);
    EXPECT_EQ(r.importados, 2);
    EXPECT_EQ(r.rejeitados, 1);
    EXPECT_TRUE(clientePorNome(QStringLiteral("SEGUNDO")).isEmpty());
    EXPECT_FALSE(clientePorNome(QStringLiteral("PRIMEIRO")).isEmpty());
    EXPECT_FALSE(clientePorNome(QStringLiteral("TERCEIRO")).isEmpty());
    EXPECT_TRUE(log.join(u'\n').contains(QStringLiteral("SEGUNDO"))) << log.join(u'\n').toStdString();
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM TBCCHISTORICO WHERE HISTORICO = 'SALDO DEVEDOR - IMPORTADO'")),
              QStringLiteral("2"));
}

// Cut short after its first batch, the run keeps what it committed, and the counter has moved past
// every code it wrote.
TEST_F(ImportarShopCashTeste, RunCutShortKeepsItsCommittedBatches)
{
    {
        fb::Transacao t(*fonteDb);
        t.executar(QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 1500) DO BEGIN "
                                  "INSERT INTO PRODUTOS (ACODBARRAS, ADESCRICAO, NPRECOVENDA) VALUES ("
                                  "'B' || :I, 'PRODUTO ' || :I, 1.5); I = I + 1; END END"));
        t.commit();
    }
    FonteShopCash fonte;
    fonte.conectar(arquivoFonte);
    const ResultadoImportacao r = importarProdutosShopCash(
        *db, fonte, [this](const QString &l) { log << l; },
        [](int feitas, int) {
            if (feitas == 1200)
                throw std::runtime_error("queda de energia");
        });
    EXPECT_FALSE(r.completa);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM TBPRODUTOS WHERE DESCRICAO STARTING 'PRODUTO '")),
              QString::number(r.importados));
    EXPECT_GT(r.importados, 0);
    EXPECT_LT(r.importados, 1200);
    EXPECT_TRUE(log.join(u'\n').contains(QString::number(r.ultimaLinhaGravada))) << log.join(u'\n').toStdString();
    const QString maior = valor(QStringLiteral("SELECT MAX(COD) FROM TBPRODUTOS"));
    EXPECT_GT(gerarCodigo(*db, QStringLiteral("produtos"), 8), maior);
}

TEST_F(ImportarShopCashTeste, ConnectChangesStateOnlyWhenTheAttachmentStands)
{
    RoteiroModal mensagens(pontoMostrarMensagem);
    mensagens.semprePadrao(0);
    TfrmImportarShopCahs janela(*db);
    EXPECT_EQ(janela.Caminho->text(), QStringLiteral("c:\\Borvique.gdb"));
    EXPECT_EQ(janela.edSic->text(), QStringLiteral("c:\\winsic"));
    EXPECT_FALSE(janela.btShopCrediario->isEnabled());

    janela.Caminho->setText(QDir(pasta.path()).filePath(QStringLiteral("NAOEXISTE.GDB")));
    janela.btConectar->click();
    EXPECT_EQ(janela.btConectar->text(), QStringLiteral("Conectar"));
    EXPECT_TRUE(janela.Caminho->isEnabled());
    EXPECT_FALSE(janela.btShopProdutos->isEnabled());
    EXPECT_FALSE(janela.btShopClientes->isEnabled());
    ASSERT_EQ(mensagens.chamadas().size(), 1u);
    EXPECT_TRUE(std::get<2>(mensagens.chamadas()[0]).contains(QStringLiteral("NAOEXISTE.GDB")));

    // An older file: the restore advice, still "Conectar".
    const QString antigo = QDir(pasta.path()).filePath(QStringLiteral("ANTIGO.GDB"));
    criarFonteShopCash(antigo);
    marcarVersaoAnterior(antigo);
    janela.Caminho->setText(antigo);
    janela.btConectar->click();
    EXPECT_EQ(janela.btConectar->text(), QStringLiteral("Conectar"));
    ASSERT_EQ(mensagens.chamadas().size(), 2u);
    EXPECT_EQ(std::get<2>(mensagens.chamadas()[1]), mensagemVersaoAnterior(antigo));

    cliente(QStringLiteral("CLIENTE DA JANELA"), 5.0);
    janela.Caminho->setText(arquivoFonte);
    janela.btConectar->click();
    EXPECT_EQ(janela.btConectar->text(), QStringLiteral("Desconectar"));
    EXPECT_FALSE(janela.Caminho->isEnabled());
    EXPECT_TRUE(janela.btShopProdutos->isEnabled());
    EXPECT_TRUE(janela.btShopClientes->isEnabled());
    EXPECT_FALSE(janela.btShopCrediario->isEnabled());

    janela.btShopClientes->click();
    EXPECT_TRUE(janela.mmShop->toPlainText().contains(QStringLiteral("Importação de Clientes completada")));
    EXPECT_FALSE(clientePorNome(QStringLiteral("CLIENTE DA JANELA")).isEmpty());
    janela.show();
    apoio::capturar(janela, "importar_shopcash");

    janela.btConectar->click();
    EXPECT_EQ(janela.btConectar->text(), QStringLiteral("Conectar"));
    EXPECT_TRUE(janela.Caminho->isEnabled());
    EXPECT_FALSE(janela.btShopProdutos->isEnabled());
}

// A database of another program: the server's message with the file's name, nothing written.
TEST_F(ImportarShopCashTeste, SourceWithoutTheTablesIsNamedAndNothingIsWritten)
{
    RoteiroModal mensagens(pontoMostrarMensagem);
    mensagens.semprePadrao(0);
    const QString outro = QDir(pasta.path()).filePath(QStringLiteral("OUTRO.FDB"));
    {
        fb::Conexao c;
        c.criarBanco(outro, FonteShopCash::credenciais());
    }
    const QString produtosAntes = valor(QStringLiteral("SELECT COUNT(*) FROM TBPRODUTOS"));
    TfrmImportarShopCahs janela(*db);
    janela.Caminho->setText(outro);
    janela.btConectar->click();
    ASSERT_EQ(janela.btConectar->text(), QStringLiteral("Desconectar"));
    janela.btShopProdutos->click();
    ASSERT_EQ(mensagens.chamadas().size(), 1u);
    EXPECT_TRUE(std::get<2>(mensagens.chamadas()[0]).contains(outro));
    EXPECT_TRUE(std::get<2>(mensagens.chamadas()[0]).contains(QStringLiteral("PRODUTOS")));
    EXPECT_TRUE(janela.mmShop->toPlainText().contains(outro));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM TBPRODUTOS")), produtosAntes);
    EXPECT_TRUE(janela.btShopProdutos->isEnabled());
}
