#include "masterdata/CadastrosSimples.h"
#include "masterdata/untCadGrupos.h"
#include "masterdata/untCadSimples.h"
#include "masterdata/untCadSubGrupos.h"
#include "masterdata/untPesSimples.h"
#include "shell/untRotinas.h"
#include "support/BancoTeste.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace {

using RoteiroMensagens = RoteiroModal<int(QString, QString, QString, TipoMensagem, BotaoPadrao)>;

void capturar(QWidget &janela, const QString &nome)
{
    if (const QString pasta = qEnvironmentVariable("CORVANTEL_CAPTURA_DIR"); !pasta.isEmpty())
        janela.grab().save(pasta + u'/' + nome + QStringLiteral(".png"));
}

QString ultima(const RoteiroMensagens &r) { return std::get<0>(r.ultima()); }

} // namespace

using JanelasCadastros = BancoTeste;

// ----------------------------------------------------------------------------------- groups

// B changes the group A is editing: A's save says so and keeps the typing; nothing of A's is
// written. The same goes for a deletion. A save that goes through shows the first group by name.
TEST_F(JanelasCadastros, GrupoAlteradoEmOutraEstacao)
{
    executar(QStringLiteral("INSERT INTO TBGRUPO VALUES ('00000091', 'BEBIDAS')"));
    executar(QStringLiteral("INSERT INTO TBGRUPO VALUES ('00000092', 'CARNES')"));
    TfrmCadGrupos janela(*db);
    janela.show();
    RoteiroMensagens perguntas(pontoMostrarMensagem);
    perguntas.semprePadrao(mrSim);
    janela.irPara(1);
    janela.btAlterar->click();
    janela.DBEdit1->setText(QStringLiteral("FRIOS"));
    auto b = novaConexao();
    {
        fb::Transacao t(*b);
        fb::Comando c(t, QStringLiteral("UPDATE TBGRUPO SET DESCRICAO = 'CARNES BOVINAS' WHERE COD = '00000092'"));
        c.executar();
        t.commit();
    }
    janela.btGravar->click();
    EXPECT_EQ(ultima(perguntas), QStringLiteral("O registro foi alterado ou excluído em outra estação."));
    EXPECT_EQ(janela.estado(), EstadoCadastro::Alterando);
    EXPECT_EQ(janela.DBEdit1->text(), QStringLiteral("FRIOS"));
    EXPECT_EQ(valor(QStringLiteral("SELECT DESCRICAO FROM TBGRUPO WHERE COD = '00000092'")), QStringLiteral("CARNES BOVINAS"));
    janela.btCancelar->click();

    // The shown row is the old one: deleting it is refused the same way, and the row stays.
    janela.btexcluir->click();
    EXPECT_EQ(ultima(perguntas), QStringLiteral("O registro foi alterado ou excluído em outra estação."));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM TBGRUPO")), QStringLiteral("2"));
    EXPECT_EQ(janela.DBEdit1->text(), QStringLiteral("CARNES BOVINAS")); // read again

    // A new group, saved, leaves the register on the first group by name; names may repeat.
    janela.btNovo->click();
    EXPECT_EQ(janela.edCod->text(), QStringLiteral("00000001"));
    janela.DBEdit1->setText(QStringLiteral("BEBIDAS"));
    capturar(janela, QStringLiteral("cadgrupos"));
    janela.btGravar->click();
    EXPECT_EQ(janela.estado(), EstadoCadastro::Navegando);
    EXPECT_EQ(janela.linhaAtual(), 0);
    EXPECT_EQ(janela.edCod->text(), QStringLiteral("00000001"));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM TBGRUPO WHERE DESCRICAO = 'BEBIDAS'")), QStringLiteral("2"));

    // An empty name is the one check; F3 does nothing here.
    janela.btNovo->click();
    janela.btGravar->click();
    EXPECT_EQ(ultima(perguntas), QStringLiteral("Informe o nome do Solicitante"));
    EXPECT_EQ(janela.focusWidget(), janela.DBEdit1);
    const auto antes = perguntas.chamadas().size();
    QTest::keyClick(&janela, Qt::Key_F3);
    EXPECT_EQ(perguntas.chamadas().size(), antes);
}

// The group combo shows names and stores codes; a subgroup may stay without a group, and a
// group code that is no longer listed is kept by a save of the name.
TEST_F(JanelasCadastros, SubGrupoComboDeGrupos)
{
    executar(QStringLiteral("INSERT INTO TBGRUPO VALUES ('00000007', 'BEBIDAS')"));
    executar(QStringLiteral("INSERT INTO TBGRUPO VALUES ('00000003', 'ALIMENTOS')"));
    executar(QStringLiteral("INSERT INTO TBSUBGRUPO VALUES ('00000090', '00000055', 'ORFAO')"));
    TfrmCadSubGrupos janela(*db);
    janela.show();
    RoteiroMensagens perguntas(pontoMostrarMensagem);
    perguntas.semprePadrao(mrSim);
    QStringList nomes;
    for (int i = 0; i < janela.DBLookupComboBox1->count(); ++i)
        nomes << janela.DBLookupComboBox1->itemText(i);
    EXPECT_EQ(nomes, (QStringList{QString(), QStringLiteral("ALIMENTOS"), QStringLiteral("BEBIDAS")}));
    EXPECT_FALSE(janela.DBLookupComboBox1->isEnabled());

    janela.btNovo->click();
    EXPECT_TRUE(janela.DBLookupComboBox1->isEnabled());
    janela.DBEdit1->setText(QStringLiteral("SEM GRUPO"));
    janela.btGravar->click();
    janela.btNovo->click();
    janela.DBEdit1->setText(QStringLiteral("LATAS"));
    janela.DBLookupComboBox1->setCurrentText(QStringLiteral("BEBIDAS"));
    capturar(janela, QStringLiteral("cadsubgrupos"));
    janela.btGravar->click();
    EXPECT_EQ(valor(QStringLiteral("SELECT LIST(DESCRICAO || '=' || COALESCE(GRUPO, ''), ';') FROM "
                                   "(SELECT * FROM TBSUBGRUPO WHERE COD <> '00000090' ORDER BY COD)")),
              QStringLiteral("SEM GRUPO=;LATAS=00000007"));

    ASSERT_TRUE(janela.localizar(QStringLiteral("00000090")));
    janela.btAlterar->click();
    janela.DBEdit1->setText(QStringLiteral("ORFAO 2"));
    janela.btGravar->click();
    EXPECT_EQ(valor(QStringLiteral("SELECT DESCRICAO || '=' || GRUPO FROM TBSUBGRUPO WHERE COD = '00000090'")),
              QStringLiteral("ORFAO 2=00000055"));
}

// ------------------------------------------------------------------------- simple registers

// Every member: opened read-only on its first row, New takes the member's counter, an empty
// name is refused, the name saved goes to the member's table and the register to its first row.
TEST_F(JanelasCadastros, FamiliaDeCadastrosSimples)
{
    RoteiroMensagens perguntas(pontoMostrarMensagem);
    perguntas.semprePadrao(mrSim);
    for (CadastroSimples q : todosSimples()) {
        const MembroSimples &m = membroSimples(q);
        SCOPED_TRACE(m.classe.toStdString());
        TfrmCadSimples janela(q, *db);
        janela.show();
        EXPECT_EQ(janela.windowTitle(), m.caption);
        auto *nome = qobject_cast<QLineEdit *>(janela.campo(m.colunaNome));
        ASSERT_TRUE(nome);
        EXPECT_TRUE(nome->isReadOnly());
        janela.btNovo->click();
        EXPECT_EQ(janela.edCod->text(), QStringLiteral("00000001"));
        EXPECT_FALSE(nome->isReadOnly());
        janela.btGravar->click();
        EXPECT_EQ(ultima(perguntas), m.mensagemNome);
        EXPECT_EQ(janela.focusWidget(), nome);
        nome->setText(QStringLiteral("PRIMEIRO"));
        janela.btGravar->click();
        EXPECT_EQ(janela.estado(), EstadoCadastro::Navegando);
        EXPECT_EQ(valor(QStringLiteral("SELECT TRIM(COD) || '/' || TRIM(%1) FROM %2").arg(m.colunaNome, m.tabela)),
                  QStringLiteral("00000001/PRIMEIRO"));
        capturar(janela, m.classe);
        // Removed on another workstation meanwhile: F6 says so and the list is read again.
        executar(QStringLiteral("DELETE FROM %1").arg(m.tabela));
        QTest::keyClick(&janela, Qt::Key_F6);
        EXPECT_EQ(ultima(perguntas), MensagemRegistroAlterado);
        EXPECT_EQ(janela.totalLinhas(), 0);
    }
}

// "Vendedor Ativo" is writable exactly while editing; a seller saved with it clear is not
// offered by the seller pick list.
TEST_F(JanelasCadastros, VendedorInativoForaDaPesquisa)
{
    RoteiroMensagens perguntas(pontoMostrarMensagem);
    perguntas.semprePadrao(mrSim);
    TfrmCadVendedores janela(*db);
    janela.show();
    auto *ativo = qobject_cast<QCheckBox *>(janela.campo(QStringLiteral("ATIVO")));
    ASSERT_TRUE(ativo);
    for (const auto &[nome, marcado] : {std::pair{"ANA", true}, std::pair{"BRUNO", false}}) {
        EXPECT_FALSE(ativo->isEnabled());
        janela.btNovo->click();
        EXPECT_TRUE(ativo->isEnabled());
        static_cast<QLineEdit *>(janela.campo(QStringLiteral("NOME")))->setText(QString::fromLatin1(nome));
        ativo->setChecked(marcado);
        janela.btGravar->click();
    }
    EXPECT_FALSE(ativo->isEnabled());
    TfrmPesVendedor lista(*db, QStringLiteral("001"));
    lista.show();
    ASSERT_EQ(lista.qrPadrao->rowCount(), 1);
    EXPECT_EQ(lista.qrPadrao->valor(0, QStringLiteral("NOME")).toString(), QStringLiteral("ANA"));
}

// The expense type's cost centre typed "12" is kept as "00000012" with its description beside
// it; an empty code stays empty.
TEST_F(JanelasCadastros, CentroDaDespesaCompletadoComZeros)
{
    executar(QStringLiteral("INSERT INTO TBCENTROCUSTO VALUES ('00000012', 'LOJA', 'S')"));
    RoteiroMensagens perguntas(pontoMostrarMensagem);
    perguntas.semprePadrao(mrSim);
    TfrmCadTipoDespesa janela(*db);
    janela.show();
    auto *centro = qobject_cast<QLineEdit *>(janela.campo(QStringLiteral("CCUSTO")));
    auto *descricao = qobject_cast<QLineEdit *>(janela.campo(QStringLiteral("DESCRICAO")));
    ASSERT_TRUE(centro && descricao);
    janela.btNovo->click();
    descricao->setText(QStringLiteral("ENERGIA"));
    centro->setText(QStringLiteral("12"));
    emit centro->editingFinished();
    EXPECT_EQ(centro->text(), QStringLiteral("00000012"));
    EXPECT_EQ(janela.edNCentro->text(), QStringLiteral("LOJA"));
    capturar(janela, QStringLiteral("cadtipodespesa_edicao"));
    janela.btGravar->click();
    // Saved straight from the field (F10 without leaving it) the code is filled all the same.
    janela.btNovo->click();
    descricao->setText(QStringLiteral("AGUA"));
    centro->setText(QStringLiteral("12"));
    janela.btGravar->click();
    janela.btNovo->click();
    descricao->setText(QStringLiteral("DIVERSAS"));
    janela.btGravar->click();
    EXPECT_EQ(valor(QStringLiteral("SELECT LIST(DESCRICAO || '=' || COALESCE(CCUSTO, 'nulo'), ';') FROM "
                                   "(SELECT * FROM TBDESPESAS ORDER BY COD)")),
              QStringLiteral("ENERGIA=00000012;AGUA=00000012;DIVERSAS="));
    EXPECT_TRUE(janela.edNCentro->text().isEmpty() || janela.edNCentro->text() == QStringLiteral("LOJA"));
}

// A balance centre's SALDO is the payables'; its register never writes it.
TEST_F(JanelasCadastros, CentroDeSaldosNaoMexeNoSaldo)
{
    executar(QStringLiteral("INSERT INTO TBCENTROSALDOS VALUES ('00000001', 'CAIXA', 10)"));
    RoteiroMensagens perguntas(pontoMostrarMensagem);
    perguntas.semprePadrao(mrSim);
    TfrmCadCentroSaldos janela(*db);
    janela.show();
    janela.btAlterar->click();
    executar(QStringLiteral("UPDATE TBCENTROSALDOS SET SALDO = 1234.567"));
    static_cast<QLineEdit *>(janela.campo(QStringLiteral("DESCRICAO")))->setText(QStringLiteral("CAIXA GERAL"));
    janela.btGravar->click();
    EXPECT_EQ(valor(QStringLiteral("SELECT DESCRICAO || '/' || SALDO FROM TBCENTROSALDOS")),
              QStringLiteral("CAIXA GERAL/1234.567"));
}

// Card operators: commissions shown with two places and typed with a comma; "Posições no ECF"
// stays disabled; the card pick list shows each operator's position at this cash box.
TEST_F(JanelasCadastros, CartoesComissoesEPosicao)
{
    executar(QStringLiteral("INSERT INTO TBCARTOES (COD, DESCRICAO, PRAZO, COMSSAOV, COMISSAOP, COMISSAOD) "
                            "VALUES ('00000001', 'VISA', 30, 2.5, 3.125, 1)"));
    executar(QStringLiteral("INSERT INTO TBCARTOES (COD, DESCRICAO, PRAZO) VALUES ('00000002', 'MASTER', 5)"));
    executar(QStringLiteral("INSERT INTO TBCARTAODETS (CARTAO, CAIXA, POSICAO) VALUES ('00000001', '001', '03')"));
    executar(QStringLiteral("INSERT INTO TBCARTAODETS (CARTAO, CAIXA, POSICAO) VALUES ('00000002', '002', '07')"));
    RoteiroMensagens perguntas(pontoMostrarMensagem);
    perguntas.semprePadrao(mrSim);
    TfrmCadCartoes janela(*db);
    janela.show();
    EXPECT_EQ(qobject_cast<QLineEdit *>(janela.campo(QStringLiteral("PRAZO")))->text(), QStringLiteral("05")); // "00 Dias"
    ASSERT_TRUE(janela.localizar(QStringLiteral("00000001")));
    auto *avista = qobject_cast<QLineEdit *>(janela.campo(QStringLiteral("COMSSAOV")));
    auto *aprazo = qobject_cast<QLineEdit *>(janela.campo(QStringLiteral("COMISSAOP")));
    ASSERT_TRUE(avista && aprazo);
    EXPECT_EQ(avista->text(), QStringLiteral("2,50"));
    EXPECT_EQ(aprazo->text(), QStringLiteral("3,13"));
    ASSERT_TRUE(janela.btPosicoes);
    EXPECT_FALSE(janela.btPosicoes->isEnabled());
    janela.btAlterar->click();
    EXPECT_FALSE(janela.btPosicoes->isEnabled());
    avista->setText(QStringLiteral("1,75"));
    capturar(janela, QStringLiteral("cadcartoes_edicao"));
    janela.btGravar->click();
    // What was not retyped keeps its three places.
    EXPECT_EQ(valor(QStringLiteral("SELECT COMSSAOV || '/' || COMISSAOP || '/' || PRAZO FROM TBCARTOES WHERE COD = '00000001'")),
              QStringLiteral("1.750/3.125/30"));

    TfrmPesCartao lista(*db, QStringLiteral("001"));
    lista.show();
    ASSERT_EQ(lista.qrPadrao->rowCount(), 2);
    EXPECT_EQ(lista.qrPadrao->valor(0, QStringLiteral("DESCRICAO")).toString(), QStringLiteral("MASTER"));
    EXPECT_TRUE(lista.qrPadrao->valor(0, QStringLiteral("POS")).toString().isEmpty());
    EXPECT_EQ(lista.qrPadrao->valor(1, QStringLiteral("POS")).toString(), QStringLiteral("03"));
    capturar(lista, QStringLiteral("pescartao"));
}

// F3 shows the member's own pick list only while browsing, and goes to the chosen row.
TEST_F(JanelasCadastros, F3SoNavegando)
{
    executar(QStringLiteral("INSERT INTO TBCENTROCUSTO VALUES ('00000001', 'ADMINISTRACAO', 'S')"));
    executar(QStringLiteral("INSERT INTO TBCENTROCUSTO VALUES ('00000002', 'VENDAS', 'S')"));
    RoteiroMensagens perguntas(pontoMostrarMensagem);
    perguntas.semprePadrao(mrSim);
    RoteiroModal pesquisa(pontoPesquisarSimples);
    pesquisa.semprePadrao(QVariantHash{{QStringLiteral("COD"), QStringLiteral("00000002")}});
    TfrmCadCentroCustos janela(*db);
    janela.show();
    janela.btAlterar->click();
    QTest::keyClick(&janela, Qt::Key_F3);
    EXPECT_TRUE(pesquisa.chamadas().empty());
    janela.btCancelar->click();
    QTest::keyClick(&janela, Qt::Key_F3);
    ASSERT_EQ(pesquisa.chamadas().size(), 1u);
    EXPECT_EQ(std::get<0>(pesquisa.ultima()), CadastroSimples::CentroCustos);
    EXPECT_EQ(janela.edCod->text(), QStringLiteral("00000002"));
}

// ---------------------------------------------------------------------------- pick lists

// Typing "7" prompts with it; the answer is tried as a name prefix, then as the code 00000007;
// a miss says "Vendedor Não Encontrado" and goes back to the first row; closed without "OK" the
// list is closed.
TEST_F(JanelasCadastros, PesquisaDeVendedores)
{
    executar(QStringLiteral("INSERT INTO TBVENDEDORES VALUES ('00000007', 'ANA', 'S')"));
    executar(QStringLiteral("INSERT INTO TBVENDEDORES VALUES ('00000001', '7 ESTRELAS', 'S')"));
    executar(QStringLiteral("INSERT INTO TBVENDEDORES VALUES ('00000002', 'CARLA', 'S')"));
    TfrmPesVendedor lista(*db, QStringLiteral("001"));
    lista.show();
    EXPECT_EQ(lista.windowTitle(), QStringLiteral("Corvantel - Selecione o Vendedor"));
    RoteiroModal prompt(pontoPedirTexto);
    RoteiroMensagens mensagens(pontoMostrarMensagem);
    mensagens.semprePadrao(mrSim);
    const struct {
        const char *resposta;
        const char *cod; // nullptr: not found
    } casos[] = {{"7", "00000001"}, {"car", "00000002"}, {"2", "00000002"}, {"xyz", nullptr}};
    for (const auto &c : casos) {
        lista.irParaLinha(2);
        prompt.responder(QString::fromLatin1(c.resposta));
        QTest::keyClick(lista.DBGrid1, c.resposta[0]);
        EXPECT_EQ(std::get<0>(prompt.ultima()), QStringLiteral("Busca de Vendedor"));
        EXPECT_EQ(std::get<1>(prompt.ultima()), QStringLiteral("Informe o Nome / Codigo"));
        EXPECT_EQ(std::get<2>(prompt.ultima()), QString(QChar::fromLatin1(c.resposta[0])));
        if (c.cod) {
            EXPECT_TRUE(mensagens.chamadas().empty()) << c.resposta;
            EXPECT_EQ(lista.linhaAtual()->value(QStringLiteral("COD")).toString(), QString::fromLatin1(c.cod)) << c.resposta;
        } else {
            EXPECT_EQ(ultima(mensagens), QStringLiteral("Vendedor Não Encontrado"));
            EXPECT_EQ(lista.linhaCorrente(), 0);
        }
    }
    // "7" as a code once no name starts with it.
    executar(QStringLiteral("UPDATE TBVENDEDORES SET NOME = 'SETE ESTRELAS' WHERE COD = '00000001'"));
    lista.abrirLista();
    lista.pesquisar(QStringLiteral("7"));
    EXPECT_EQ(lista.linhaAtual()->value(QStringLiteral("COD")).toString(), QStringLiteral("00000007"));
    capturar(lista, QStringLiteral("pesvendedor"));
    QTest::keyClick(lista.DBGrid1, Qt::Key_Escape);
    EXPECT_EQ(lista.result(), 2);
    EXPECT_FALSE(lista.qrPadrao->aberto());
}
