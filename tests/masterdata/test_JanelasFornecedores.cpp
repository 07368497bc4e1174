#include "masterdata/regras/Fornecedores.h"
#include "masterdata/untCadFornecedores.h"
#include "masterdata/untPesForn.h"
#include "platform/Ambiente.h"
#include "shell/untAppException.h"
#include "shell/untPesCidades.h"
#include "shell/untRotinas.h"
#include "support/BancoTeste.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>

namespace {

void capturar(QWidget &janela, const char *nome)
{
    if (const QString pasta = qEnvironmentVariable("CORVANTEL_CAPTURA_DIR"); !pasta.isEmpty())
        janela.grab().save(pasta + u'/' + QLatin1String(nome) + QStringLiteral(".png"));
}

QString mensagem(const RoteiroModal<int(QString, QString, QString, TipoMensagem, BotaoPadrao)> &r)
{
    return std::get<0>(r.ultima());
}

} // namespace

class JanelasFornecedores : public BancoTeste {
protected:
    void SetUp() override
    {
        BancoTeste::SetUp();
        Ambiente::definirAgora(QDateTime(QDate(2026, 12, 12), QTime(10, 0)));
    }
    void TearDown() override
    {
        Ambiente::definirAgora({});
        BancoTeste::TearDown();
    }
    void fornecedor(const QString &cod, const QString &nome, const QString &fantasia = {}, const QString &cnpj = {})
    {
        QVariantHash f = valoresNovoFornecedor(QDate(2026, 3, 5));
        f.insert(QStringLiteral("COD"), cod);
        f.insert(QStringLiteral("NOME"), nome);
        f.insert(QStringLiteral("FANTASIA"), fantasia);
        f.insert(QStringLiteral("CNPJ"), cnpj.isEmpty() ? QStringLiteral("11222333000181") : cnpj);
        f.insert(QStringLiteral("ENDERECO"), QStringLiteral("RUA DAS FLORES, 10"));
        gravarFornecedor(*db, std::nullopt, f);
    }
};

// New: today, a company of the shop's town with empty IBGE codes, the CNPJ typed; saved, the
// register shows the saved supplier. Editing it then locks the CNPJ, also after a refused save.
TEST_F(JanelasFornecedores, NovoComPadroesECnpjTravadoNaAlteracao)
{
    fornecedor(QStringLiteral("00000099"), QStringLiteral("ZETA"));
    TfrmCadFornecedores janela(*db);
    janela.show();
    RoteiroModal perguntas(pontoMostrarMensagem);
    janela.btNovo->click();
    EXPECT_EQ(janela.edCadastro->text(), QStringLiteral("12/12/2026"));
    EXPECT_EQ(janela.cbPessoa->currentText(), QStringLiteral("JURIDICA"));
    EXPECT_EQ(janela.edCidade->text(), QStringLiteral("MORADA NOVA"));
    EXPECT_EQ(janela.edUF->text(), QStringLiteral("CE"));
    EXPECT_EQ(janela.edCep->text(), QStringLiteral("62.940-000"));
    EXPECT_FALSE(janela.edCnpj->isReadOnly());
    EXPECT_TRUE(janela.edCidade->isReadOnly());
    EXPECT_TRUE(janela.SpeedButton1->isEnabled());
    EXPECT_FALSE(janela.btPesquisar->isEnabled());
    EXPECT_FALSE(janela.btAtualizar->isEnabled());
    EXPECT_EQ(QApplication::focusWidget() ? QApplication::focusWidget() : janela.focusWidget(), janela.edCadastro);
    const QString cod = janela.edCod->text();
    janela.edNome->setText(QStringLiteral("ACME MATERIAIS"));
    janela.edCnpj->setText(QStringLiteral("11222333000181"));
    janela.edEndereco->setText(QStringLiteral("AV. CENTRAL, 99"));
    janela.edFone->setText(QStringLiteral("08533221100"));
    capturar(janela, "cadfornecedores");
    perguntas.semprePadrao(mrSim);
    janela.btGravar->click();

    ASSERT_EQ(janela.estado(), EstadoCadastro::Navegando);
    EXPECT_EQ(janela.chaveAtual().toString(), cod); // the saved supplier, not the first by name
    EXPECT_EQ(valor(QStringLiteral("SELECT NOME || '/' || PESSOA || '/' || CIDADE || '/' || UF || '/' || CEP || '/' || "
                                   "CADASTRO || '/' || COALESCE(IBGECIDADE, 'nulo') || '/' || TRIM(FONE) FROM TBFORN WHERE COD = '")
                    + cod + u'\''),
              QStringLiteral("ACME MATERIAIS/JURIDICA/MORADA NOVA/CE/62940000/2026-12-12/nulo/08533221100"));

    janela.btAlterar->click();
    EXPECT_TRUE(janela.edCnpj->isReadOnly());
    EXPECT_FALSE(janela.edNome->isReadOnly());
    janela.edNome->clear();
    janela.btGravar->click();
    EXPECT_EQ(mensagem(perguntas), QStringLiteral("Informe o nome do fornecedor"));
    EXPECT_EQ(janela.estado(), EstadoCadastro::Alterando);
    EXPECT_TRUE(janela.edCnpj->isReadOnly());
    janela.btCancelar->click();
    EXPECT_TRUE(janela.edCnpj->isReadOnly());
    janela.btNovo->click();
    EXPECT_FALSE(janela.edCnpj->isReadOnly());
}

// Each row breaks one check of a supplier that passes them all: its message, and the focus on
// its field; the row stays in editing and nothing is saved.
TEST_F(JanelasFornecedores, CadaFalhaNaSuaOrdem)
{
    TfrmCadFornecedores janela(*db);
    janela.show();
    RoteiroModal perguntas(pontoMostrarMensagem);
    perguntas.semprePadrao(mrSim);
    struct Caso {
        const char *nome;
        std::function<void()> estragar;
        QString mensagem;
        QWidget *foco;
    } casos[] = {
        {"sem nome", [&] { janela.edNome->setText(QStringLiteral("   ")); }, QStringLiteral("Informe o nome do fornecedor"),
         janela.edNome},
        {"sem cnpj", [&] { janela.edCnpj->clear(); }, QStringLiteral("Informe o CNPJ nome do fornecedor"), janela.edCnpj},
        {"digito errado", [&] { janela.edCnpj->setText(QStringLiteral("11222333000182")); }, QStringLiteral("CNPJ Inválido "),
         janela.edCnpj},
        {"cpf de onze digitos", [&] { janela.edCnpj->setText(QStringLiteral("52998224725")); },
         QStringLiteral("CNPJ Inválido "), janela.edCnpj},
        {"sem endereco", [&] { janela.edEndereco->clear(); }, QStringLiteral("Informe o endereço do fornecedor"),
         janela.edEndereco},
        {"sem cidade", [&] { janela.definirValor(QStringLiteral("CIDADE"), QString()); },
         QStringLiteral("Informe a cidade do fornecedor"), janela.edCidade},
        {"sem uf", [&] { janela.definirValor(QStringLiteral("UF"), QString()); }, QStringLiteral("Informe a UF do fornecedor"),
         janela.edUF},
        {"nome e cnpj vazios: o nome primeiro",
         [&] {
             janela.edNome->clear();
             janela.edCnpj->clear();
         },
         QStringLiteral("Informe o nome do fornecedor"), janela.edNome},
    };
    for (const Caso &c : casos) {
        janela.btNovo->click();
        janela.edNome->setText(QStringLiteral("ACME"));
        janela.edCnpj->setText(QStringLiteral("11222333000181"));
        janela.edEndereco->setText(QStringLiteral("RUA A"));
        c.estragar();
        janela.btGravar->click();
        EXPECT_EQ(mensagem(perguntas), c.mensagem) << c.nome;
        EXPECT_EQ(janela.focusWidget(), c.foco) << c.nome;
        EXPECT_EQ(janela.estado(), EstadoCadastro::Inserindo) << c.nome;
        janela.btCancelar->click();
    }
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM TBFORN")), QStringLiteral("0"));

    // Fourteen zeros pass the check.
    janela.btNovo->click();
    janela.edNome->setText(QStringLiteral("ACME"));
    janela.edCnpj->setText(QStringLiteral("00000000000000"));
    janela.edEndereco->setText(QStringLiteral("RUA A"));
    janela.btGravar->click();
    EXPECT_EQ(mensagem(perguntas), QStringLiteral("Confirma as informações?"));
    EXPECT_EQ(valor(QStringLiteral("SELECT TRIM(CNPJ) FROM TBFORN")), QStringLiteral("00000000000000"));
}

// F11 while editing: the municipality pick fills the city without accents, the state and both
// IBGE codes; in browsing F11 does nothing. The city field's hint names the key.
TEST_F(JanelasFornecedores, MunicipioPorF11EDicaDaCidade)
{
    fornecedor(QStringLiteral("00000001"), QStringLiteral("ACME"));
    TfrmCadFornecedores janela(*db);
    janela.show();
    RoteiroModal cidades(pontoPesquisarCidade);
    QTest::keyClick(&janela, Qt::Key_F11);
    EXPECT_TRUE(cidades.chamadas().empty());

    RoteiroModal perguntas(pontoMostrarMensagem);
    perguntas.semprePadrao(mrSim);
    janela.btAlterar->click();
    janela.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&janela));
    cidades.responder(QVariantHash{{QStringLiteral("MUNICIPIO"), QStringLiteral("São João do Jaguaribe")},
                                   {QStringLiteral("UF"), QStringLiteral("CE")},
                                   {QStringLiteral("COD_MUN_IBGE"), QStringLiteral("2312403")},
                                   {QStringLiteral("COD_UF_IBGE"), QStringLiteral("23")}});
    QTest::keyClick(&janela, Qt::Key_F11);
    EXPECT_EQ(janela.edCidade->text(), QStringLiteral("SAO JOAO DO JAGUARIBE"));
    janela.edCidade->setFocus();
    EXPECT_EQ(janela.lbDica->text(), QStringLiteral("Pesquisar municipio: F11 ou click no botão ao lado"));
    janela.edNome->setFocus();
    EXPECT_TRUE(janela.lbDica->text().isEmpty());
    janela.btGravar->click();
    EXPECT_EQ(valor(QStringLiteral("SELECT CIDADE || '/' || UF || '/' || IBGECIDADE || '/' || IBGEUF FROM TBFORN")),
              QStringLiteral("SAO JOAO DO JAGUARIBE/CE/2312403/23"));
}

// A double click on "CNPJ / CPF" copies the CNPJ's digits; one on "Inscrição Estadual" pastes the
// clipboard's digits into IE, only while editing.
TEST_F(JanelasFornecedores, AtalhosDaAreaDeTransferencia)
{
    fornecedor(QStringLiteral("00000001"), QStringLiteral("ACME"));
    TfrmCadFornecedores janela(*db);
    janela.show();
    QTest::mouseDClick(janela.lbCnpj, Qt::LeftButton);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("11222333000181"));

    QGuiApplication::clipboard()->setText(QStringLiteral("IE: 06.123.456-7"));
    QTest::mouseDClick(janela.lbIE, Qt::LeftButton);
    EXPECT_TRUE(janela.edIE->text().isEmpty()); // browsing: nothing changes
    janela.btAlterar->click();
    QTest::mouseDClick(janela.lbIE, Qt::LeftButton);
    EXPECT_EQ(janela.edIE->text(), QStringLiteral("061234567"));
}

// F3 shows the pick list and goes to the chosen supplier; F5 reads the list again on the same
// supplier; while editing neither acts.
TEST_F(JanelasFornecedores, PesquisaEAtualizacao)
{
    fornecedor(QStringLiteral("00000001"), QStringLiteral("ALFA"));
    fornecedor(QStringLiteral("00000002"), QStringLiteral("BETA"));
    TfrmCadFornecedores janela(*db);
    janela.show();
    RoteiroModal pesquisa(pontoPesquisarFornecedor);
    pesquisa.responder(QVariantHash{{QStringLiteral("COD"), QStringLiteral("00000002")}});
    QTest::keyClick(&janela, Qt::Key_F3);
    EXPECT_EQ(janela.edNome->text(), QStringLiteral("BETA"));

    executar(QStringLiteral("UPDATE TBFORN SET NOME = 'AAA BETA' WHERE COD = '00000002'"));
    QTest::keyClick(&janela, Qt::Key_F5);
    EXPECT_EQ(janela.estado(), EstadoCadastro::Navegando); // F5 refreshes here, it does not edit
    EXPECT_EQ(janela.edNome->text(), QStringLiteral("AAA BETA"));
    EXPECT_EQ(janela.linhaAtual(), 0);

    janela.btAlterar->click();
    QTest::keyClick(&janela, Qt::Key_F3);
    QTest::keyClick(&janela, Qt::Key_F5);
    EXPECT_EQ(pesquisa.chamadas().size(), 1u);
    EXPECT_EQ(janela.estado(), EstadoCadastro::Alterando);
}

// Two workstations: B refreshes the address (as the NF-e import does) while A edits the phone;
// A's save writes the phone alone and B's address survives.
TEST_F(JanelasFornecedores, EnderecoDeOutraEstacaoSobreviveAoTelefone)
{
    fornecedor(QStringLiteral("00000001"), QStringLiteral("ACME"));
    TfrmCadFornecedores janela(*db);
    janela.show();
    RoteiroModal perguntas(pontoMostrarMensagem);
    perguntas.semprePadrao(mrSim);
    janela.btAlterar->click();
    {
        auto b = novaConexao();
        fb::Transacao t(*b);
        fb::Comando c(t, QStringLiteral("UPDATE TBFORN SET ENDERECO = 'RUA NOVA, 5', BAIRRO = 'CENTRO', CEP = '62940111', "
                                        "CEL = '85999990000' WHERE COD = '00000001'"));
        c.executar();
        t.commit();
    }
    janela.edFone->setText(QStringLiteral("08533334444"));
    janela.btGravar->click();
    ASSERT_EQ(janela.estado(), EstadoCadastro::Navegando);
    EXPECT_EQ(valor(QStringLiteral("SELECT ENDERECO || '/' || BAIRRO || '/' || CEP || '/' || CEL || '/' || TRIM(FONE) "
                                   "FROM TBFORN")),
              QStringLiteral("RUA NOVA, 5/CENTRO/62940111/85999990000/08533334444"));
    EXPECT_EQ(janela.edEndereco->text(), QStringLiteral("RUA NOVA, 5"));
}

// A save against another workstation's lock shows the database's message, logs it, and stays
// in editing with what was typed; once B lets go the same save goes through.
TEST_F(JanelasFornecedores, GravacaoContraBloqueioFicaEmEdicaoERegistrada)
{
    fornecedor(QStringLiteral("00000001"), QStringLiteral("ACME"));
    TAppException log;
    log.ErrorLog = pasta.filePath(QStringLiteral("Cvterros.log"));
    const auto mostrarAntes = TAppException::mostrarErro;
    TAppException::mostrarErro = [](const QString &) {};
    TAplicacao::instalarTratador(&log);

    TfrmCadFornecedores janela(*db);
    janela.show();
    RoteiroModal perguntas(pontoMostrarMensagem);
    perguntas.semprePadrao(mrSim);
    janela.btAlterar->click();
    janela.edFone->setText(QStringLiteral("08533334444"));
    auto b = novaConexao();
    auto tb = std::make_unique<fb::Transacao>(*b);
    fb::Comando cb(*tb, QStringLiteral("UPDATE TBFORN SET BAIRRO = 'CENTRO' WHERE COD = '00000001'"));
    cb.executar();
    janela.btGravar->click();
    EXPECT_EQ(janela.estado(), EstadoCadastro::Alterando);
    EXPECT_EQ(janela.valor(QStringLiteral("FONE")).toString(), QStringLiteral("08533334444"));
    EXPECT_EQ(std::get<0>(perguntas.ultima()), QStringLiteral("Não foi possível gravar o registro"));
    EXPECT_FALSE(std::get<2>(perguntas.ultima()).isEmpty()); // the server's text
    QFile arquivo(log.ErrorLog);
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    EXPECT_TRUE(arquivo.readAll().contains("Mensagem: "));

    tb->rollback();
    janela.btGravar->click();
    EXPECT_EQ(janela.estado(), EstadoCadastro::Navegando);
    EXPECT_EQ(valor(QStringLiteral("SELECT TRIM(FONE) FROM TBFORN")), QStringLiteral("08533334444"));
    TAplicacao::instalarTratador(nullptr);
    TAppException::mostrarErro = mostrarAntes;
}

// --------------------------------------------------------------------------------- pick list

// Name, then trade name, then CNPJ, then the code filled with zeros; quotes and "%" are plain
// text; a miss says so and goes back to the first row.
TEST_F(JanelasFornecedores, PesquisaDeFornecedores)
{
    fornecedor(QStringLiteral("00000015"), QStringLiteral("ZULU COMERCIO"), QStringLiteral("MERCADINHO"),
               QStringLiteral("99888777000100"));
    fornecedor(QStringLiteral("00000002"), QStringLiteral("ALFA LTDA"), QStringLiteral("BETA SHOP"));
    fornecedor(QStringLiteral("00000003"), QStringLiteral("O'REILLY 100% FERRAGENS"), QString(),
               QStringLiteral("11444777000161"));
    TfrmPesForn lista(*db);
    lista.show();
    ASSERT_EQ(lista.qrPadrao->rowCount(), 3);
    RoteiroModal mensagens(pontoMostrarMensagem);
    mensagens.semprePadrao(mrSim);
    const struct {
        const char *resposta;
        const char *cod;
    } casos[] = {
        {"zulu", "00000015"},          // name, any letter case
        {"merc", "00000015"},          // trade name
        {"beta", "00000002"},          // trade name
        {"114447", "00000003"},        // CNPJ
        {"15", "00000015"},            // code 00000015
        {"o'reilly 100%", "00000003"}, // plain text
    };
    for (const auto &c : casos) {
        lista.irParaLinha(0);
        lista.pesquisar(QString::fromUtf8(c.resposta));
        ASSERT_TRUE(lista.linhaAtual()) << c.resposta;
        EXPECT_EQ(lista.linhaAtual()->value(QStringLiteral("COD")).toString(), QString::fromLatin1(c.cod)) << c.resposta;
    }
    EXPECT_TRUE(mensagens.chamadas().empty());
    lista.pesquisar(QStringLiteral("XYZ"));
    EXPECT_EQ(std::get<0>(mensagens.ultima()), QStringLiteral("Fornecedor Não Encontrado"));
    EXPECT_EQ(lista.linhaCorrente(), 0);

    // Typing a letter opens the prompt with it; "OK" leaves the chosen row for the caller.
    RoteiroModal prompt(pontoPedirTexto);
    prompt.responder(QStringLiteral("ZU"));
    QTest::keyClick(lista.DBGrid1, Qt::Key_Z);
    ASSERT_EQ(prompt.chamadas().size(), 1u);
    EXPECT_EQ(std::get<0>(prompt.ultima()), QStringLiteral("Busca de Fornecedor"));
    EXPECT_EQ(std::get<1>(prompt.ultima()), QStringLiteral("Informe a Nome / Fantazia / CNPJ"));
    EXPECT_EQ(std::get<2>(prompt.ultima()), QStringLiteral("z"));
    capturar(lista, "pesforn");
    lista.BitBtn1->click();
    EXPECT_EQ(lista.result(), 1);
    EXPECT_TRUE(lista.qrPadrao->aberto());
    EXPECT_EQ(lista.linhaAtual()->value(QStringLiteral("COD")).toString(), QStringLiteral("00000015"));
}

// A save shows the saved supplier again: in its new place when its name moved it in the list,
// and a supplier added elsewhere meanwhile comes in with that reading.
TEST_F(JanelasFornecedores, GravacaoVoltaAoFornecedorGravado)
{
    fornecedor(QStringLiteral("00000091"), QStringLiteral("ALFA"));
    fornecedor(QStringLiteral("00000092"), QStringLiteral("BETA"));
    fornecedor(QStringLiteral("00000093"), QStringLiteral("GAMA"));
    TfrmCadFornecedores janela(*db);
    janela.show();
    RoteiroModal perguntas(pontoMostrarMensagem);
    perguntas.semprePadrao(mrSim);
    janela.irPara(0);
    janela.btAlterar->click();
    janela.edNome->setText(QStringLiteral("ZETA"));
    fornecedor(QStringLiteral("00000094"), QStringLiteral("DELTA"));
    janela.btGravar->click();
    EXPECT_EQ(janela.chaveAtual().toString(), QStringLiteral("00000091"));
    EXPECT_EQ(janela.linhaAtual(), 3);
    EXPECT_EQ(janela.totalLinhas(), 4);
}

// A save that moves the supplier in name order (a rename, a new supplier, a tie broken by the
// code) places it in the list held without reading it again: the list stays the one the table
// gives, in order, both ways.
TEST_F(JanelasFornecedores, GravacaoReposicionaNaOrdemDosNomes)
{
    const QStringList nomes{QStringLiteral("ALFA"), QStringLiteral("BETA"), QStringLiteral("DELTA"),
                            QStringLiteral("GAMA"), QStringLiteral("OMEGA"), QStringLiteral("SIGMA")};
    for (int i = 0; i < nomes.size(); ++i)
        fornecedor(QStringLiteral("0000001%1").arg(i), nomes[i]);
    TfrmCadFornecedores janela(*db);
    janela.show();
    RoteiroModal perguntas(pontoMostrarMensagem);
    perguntas.semprePadrao(mrSim);
    const auto conferirLista = [&](const char *caso) {
        const QVariantList esperadas = tabelaFornecedores().chaves(*db);
        ASSERT_EQ(janela.totalLinhas(), esperadas.size()) << caso;
        const QVariant atual = janela.chaveAtual();
        const int linha = janela.linhaAtual();
        for (int k = 0; k < esperadas.size(); ++k) {
            janela.irPara(k);
            EXPECT_EQ(janela.chaveAtual(), esperadas[k]) << caso << " linha " << k;
        }
        janela.irPara(linha);
        EXPECT_EQ(janela.chaveAtual(), atual) << caso;
    };
    struct Caso {
        const char *nome;
        QString chave; // the supplier renamed; empty for a new one
        QString novoNome;
    };
    const Caso casos[] = {
        {"primeiro para o meio", QStringLiteral("00000010"), QStringLiteral("ELO")},
        {"ultimo para o inicio", QStringLiteral("00000015"), QStringLiteral("AAA")},
        {"meio para o fim", QStringLiteral("00000012"), QStringLiteral("ZULU")},
        {"empate pelo codigo", QStringLiteral("00000014"), QStringLiteral("BETA")},
        {"novo no meio", QString(), QStringLiteral("CAPA")},
        {"novo no fim", QString(), QStringLiteral("ZZZ")},
    };
    for (const Caso &c : casos) {
        if (!c.chave.isEmpty()) {
            ASSERT_TRUE(janela.localizar(c.chave)) << c.nome;
            janela.btAlterar->click();
        } else {
            janela.btNovo->click();
            janela.edCnpj->setText(QStringLiteral("11222333000181"));
            janela.edEndereco->setText(QStringLiteral("RUA NOVA, 1"));
        }
        const QString cod = janela.edCod->text();
        janela.edNome->setText(c.novoNome);
        janela.btGravar->click();
        ASSERT_EQ(janela.estado(), EstadoCadastro::Navegando) << c.nome;
        EXPECT_EQ(janela.chaveAtual().toString(), cod) << c.nome;
        EXPECT_EQ(janela.edNome->text(), c.novoNome) << c.nome;
        conferirLista(c.nome);
    }
    // A supplier removed elsewhere while this one is edited: the list is read again.
    janela.irPara(0);
    janela.btAlterar->click();
    janela.edNome->setText(QStringLiteral("PI"));
    excluirFornecedor(*db, QStringLiteral("00000011"));
    janela.btGravar->click();
    conferirLista("excluido em outra estacao");
    // Deleting a supplier already removed elsewhere says so; nothing is told as deleted.
    ASSERT_TRUE(janela.localizar(QStringLiteral("00000013")));
    executar(QStringLiteral("DELETE FROM TBFORN WHERE COD = '00000013'"));
    QTest::keyClick(&janela, Qt::Key_F6);
    EXPECT_EQ(mensagem(perguntas), MensagemRegistroAlterado);
    conferirLista("exclusao do que ja saiu");
}

// The keys on the real window, one after the other: each acts only while its button is enabled,
// F5 refreshes (it never edits) and Enter moves to the next field.
TEST_F(JanelasFornecedores, TeclasDoCadastro)
{
    fornecedor(QStringLiteral("00000001"), QStringLiteral("ACME"));
    TfrmCadFornecedores janela(*db);
    janela.show();
    janela.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&janela));
    RoteiroModal perguntas(pontoMostrarMensagem);
    perguntas.semprePadrao(mrNao);
    struct Passo {
        Qt::Key tecla;
        EstadoCadastro estado; // after the key
        QString pergunta;      // the question it asks, if any
    };
    const Passo passos[] = {
        {Qt::Key_F10, EstadoCadastro::Navegando, {}},
        {Qt::Key_F7, EstadoCadastro::Navegando, {}},
        {Qt::Key_F6, EstadoCadastro::Navegando, QStringLiteral("Excluir registro?")},
        {Qt::Key_F2, EstadoCadastro::Inserindo, {}},
        {Qt::Key_F2, EstadoCadastro::Inserindo, {}},
        {Qt::Key_F5, EstadoCadastro::Inserindo, {}},
        {Qt::Key_F6, EstadoCadastro::Inserindo, {}},
        {Qt::Key_Escape, EstadoCadastro::Inserindo, QStringLiteral("Abandonar alterações?")},
        {Qt::Key_F10, EstadoCadastro::Inserindo, QStringLiteral("Informe o nome do fornecedor")},
        {Qt::Key_F7, EstadoCadastro::Inserindo, QStringLiteral("Abandonar alterações?")},
    };
    for (const Passo &p : passos) {
        const auto antes = perguntas.chamadas().size();
        QTest::keyClick(&janela, p.tecla);
        EXPECT_EQ(janela.estado(), p.estado) << p.tecla;
        if (p.pergunta.isEmpty()) {
            EXPECT_EQ(perguntas.chamadas().size(), antes) << p.tecla;
        } else {
            ASSERT_EQ(perguntas.chamadas().size(), antes + 1) << p.tecla;
            EXPECT_EQ(mensagem(perguntas), p.pergunta) << p.tecla;
        }
        EXPECT_TRUE(janela.isVisible()) << p.tecla;
    }
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM TBFORN")), QStringLiteral("1"));

    // Enter goes from the name to the trade name.
    janela.edNome->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), janela.edFantasia);

    perguntas.semprePadrao(mrSim);
    QTest::keyClick(&janela, Qt::Key_F7);
    EXPECT_EQ(janela.estado(), EstadoCadastro::Navegando);
    QTest::keyClick(&janela, Qt::Key_Escape);
    EXPECT_FALSE(janela.isVisible());
}
