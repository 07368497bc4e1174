/*
 * Checks the search lists of the simple registers and the table that describes these registers.
 * The search tests insert rows, build a register's query from its description, load the result
 * into a list and look up the typed answer there. The other tests need no database and compare the
 * descriptions with fixed lists and with the columns that are written.
 */
#include "masterdata/CadastrosSimples.h"
#include "platform/ModeloConsulta.h"
#include "shell/untPesquisa.h"
#include "support/BancoTeste.h"

// ------------------------------------------------------------- the simple registers' windows

class PesquisaSimples : public BancoTeste {
protected:
    // Does what a search window would do with a typed answer: it runs the register's query, then
    // looks for the text in the search column or as a code. It returns the row's index, or -1 when
    // nothing matches.
    int achar(CadastroSimples qual, const char *resposta, const QString &caixa = QStringLiteral("001"))
    {
        const MembroSimples &m = membroSimples(qual);
        lista.abrir(*db, sqlPesquisaSimples(m), parametrosPesquisaSimples(m, caixa));
        // All rows are fetched before the search, so that both the lookup and the rowCount()
        // checks cover the complete result and not just a first part of it.
        lista.buscarTudo();
        return localizarPrefixoOuCodigo(lista, m.colunaBusca, QString::fromUtf8(resposta));
    }
    // Shared by the calls to achar(), each of which opens it again. An index is therefore good
    // only until the next call.
    ModeloConsulta lista;
};

TEST_F(PesquisaSimples, VendedoresAtivosPrefixoDepoisCodigo)
{
    // The answer "7" fits two rows on purpose: this seller by code and "7 ESTRELAS" by name, which
    // makes the order of the two lookups visible.
    executar(QStringLiteral("INSERT INTO TBVENDEDORES VALUES ('00000007', 'ANA', 'S')"));
    executar(QStringLiteral("INSERT INTO TBVENDEDORES VALUES ('00000001', '7 ESTRELAS', 'S')"));
    executar(QStringLiteral("INSERT INTO TBVENDEDORES VALUES ('00000002', 'BRUNO', 'N')"));
    executar(QStringLiteral("INSERT INTO TBVENDEDORES VALUES ('00000003', 'CARLA', NULL)"));
    const int i = achar(CadastroSimples::Vendedores, "7");
    EXPECT_EQ(lista.valor(i, QStringLiteral("COD")).toString(), QStringLiteral("00000001")); // the name prefix first
    // The 2 are ANA and 7 ESTRELAS. CARLA is missing as well as BRUNO, so a NULL flag counts as
    // inactive.
    EXPECT_EQ(lista.rowCount(), 2); // inactive sellers are not offered
    executar(QStringLiteral("UPDATE TBVENDEDORES SET NOME = 'SETE ESTRELAS' WHERE COD = '00000001'"));
    // The query has to run again to see the new name. Now no name begins with 7, and the short
    // answer still finds the code 00000007 without its zeros being typed.
    const int j = achar(CadastroSimples::Vendedores, "7");
    EXPECT_EQ(lista.valor(j, QStringLiteral("COD")).toString(), QStringLiteral("00000007")); // then the code
    // BRUNO exists but is not in the list, so his name finds nothing. The lower case "an" in the
    // next check does find ANA.
    EXPECT_EQ(achar(CadastroSimples::Vendedores, "bru"), -1);
    EXPECT_EQ(lista.valor(achar(CadastroSimples::Vendedores, "an"), QStringLiteral("NOME")).toString(), QStringLiteral("ANA"));
}

TEST_F(PesquisaSimples, CartaoComAPosicaoDesteCaixa)
{
    executar(QStringLiteral("INSERT INTO TBCARTOES (COD, DESCRICAO, PRAZO, COMSSAOV) VALUES ('00000001', 'VISA', 30, 2.5)"));
    executar(QStringLiteral("INSERT INTO TBCARTOES (COD, DESCRICAO, PRAZO) VALUES ('00000002', 'MASTER', 30)"));
    executar(QStringLiteral("INSERT INTO TBCARTAODETS (CARTAO, CAIXA, POSICAO) VALUES ('00000001', '001', '03')"));
    executar(QStringLiteral("INSERT INTO TBCARTAODETS (CARTAO, CAIXA, POSICAO) VALUES ('00000001', '002', '07')"));
    // MASTER has a position only at register 002, so at 001 it tests the card without one.
    executar(QStringLiteral("INSERT INTO TBCARTAODETS (CARTAO, CAIXA, POSICAO) VALUES ('00000002', '002', '01')"));
    const int visa = achar(CadastroSimples::Cartoes, "vi", QStringLiteral("001"));
    // One row per card: the two positions of VISA do not double it, and MASTER is kept although it
    // has no position at this register.
    EXPECT_EQ(lista.rowCount(), 2);
    EXPECT_EQ(lista.valor(visa, QStringLiteral("POS")).toString(), QStringLiteral("03"));
    EXPECT_EQ(lista.valor(visa, QStringLiteral("COMSSAOV")).value<Decimal>(), *Decimal::deTexto(u"2.5"));
    const int master = achar(CadastroSimples::Cartoes, "MA", QStringLiteral("001"));
    EXPECT_TRUE(lista.valor(master, QStringLiteral("POS")).toString().isEmpty());
    // The inner call opens the list again for register 002 before valor() reads it, so the same
    // card now shows 07 instead of 03.
    EXPECT_EQ(lista.valor(achar(CadastroSimples::Cartoes, "VI", QStringLiteral("002")), QStringLiteral("POS")).toString(),
              QStringLiteral("07"));
}

TEST(MembrosSimples, UmaLinhaPorMembro)
{
    QStringList classes, pesquisas, mensagens;
    for (CadastroSimples q : todosSimples()) {
        const MembroSimples &m = membroSimples(q);
        classes << m.classe;
        pesquisas << m.classePesquisa;
        // A name made only of blanks must count as missing. The result is dereferenced directly,
        // so each register has to object to it.
        mensagens << criticarSimples(m, {{m.colunaNome, QStringLiteral("  ")}})->linha1;
        // The code must stay out of the written columns, and the name must be the first field of
        // each register.
        EXPECT_FALSE(colunasGravadas(m).contains(QStringLiteral("COD"))) << m.classe.toStdString();
        EXPECT_EQ(m.campos.first().coluna, m.colunaNome) << m.classe.toStdString();
    }
    EXPECT_EQ(classes, (QStringList{QStringLiteral("TfrmCadVendedores"), QStringLiteral("TfrmCadCartoes"),
                                    QStringLiteral("TfrmCadCentroCustos"), QStringLiteral("TfrmCadCentroSaldos"),
                                    QStringLiteral("TfrmCadTipoDespesa"), QStringLiteral("TfrmCadPrdTipos"),
                                    QStringLiteral("TfrmCadCaixas")}));
    EXPECT_EQ(pesquisas, (QStringList{QStringLiteral("TfrmPesVendedor"), QStringLiteral("TfrmPesCartao"),
                                      QStringLiteral("TfrmPesCCusto"), QStringLiteral("TfrmPesCsaldos"),
                                      QStringLiteral("TfrmPesTDespesa"), QString(), QString()}));
    const QString solicitante = QStringLiteral("Informe o nome do Solicitante");
    EXPECT_EQ(mensagens, (QStringList{solicitante, solicitante, solicitante, solicitante, solicitante,
                                      QStringLiteral("Informe a descrição da despesa"), solicitante}));
}

// The register's fields are the columns its rule writes, in the same order.
TEST(MembrosSimples, CamposSaoAsColunasGravadas)
{
    // Comparing whole lists catches a field added to only one side as well as two fields in a
    // different order.
    for (CadastroSimples q : todosSimples()) {
        const MembroSimples &m = membroSimples(q);
        QStringList campos;
        for (const CampoSimples &c : m.campos)
            campos << c.coluna;
        EXPECT_EQ(campos, colunasGravadas(m)) << m.classe.toStdString();
    }
}
