/*
 * Runs the register rules for suppliers, groups, subgroups and the simple registers, first as
 * plain functions on hashes of column name to value, then against a test database. The database
 * cases share one path: save a row, read it back whole with lerLinha, change a copy, and pass both
 * the row as read and the edited copy to the save. The row as read is what lets a save tell the
 * edit's changes from another station's; std::nullopt in its place means an insert. A second
 * connection plays the other workstation, writing or holding a lock between the read and the save.
 */
#include "masterdata/regras/CadastrosSimples.h"
#include "masterdata/regras/Fornecedores.h"
#include "masterdata/regras/Grupos.h"
#include "platform/ModeloChaveado.h"
#include "support/BancoTeste.h"

namespace {

// Builds a row from literal pairs, so a test can spell out just the columns it cares about. A
// column left out is absent from the hash, which is not the same as one present with a null value.
// If a column is repeated, the last value wins, since insert replaces.
QVariantHash linha(std::initializer_list<std::pair<const char *, QVariant>> valores)
{
    QVariantHash h;
    for (const auto &[k, v] : valores)
        h.insert(QString::fromLatin1(k), v);
    return h;
}

// A supplier that passes every check.
QVariantHash fornecedorValido(const QString &cod, const QString &nome)
{
    // The defaults supply the person type, city and UF, so just the code, name, CNPJ and address
    // are added below. A change to those defaults reaches each test that starts from this row.
    QVariantHash f = valoresNovoFornecedor(QDate(2026, 3, 5));
    f.insert(QStringLiteral("COD"), cod);
    f.insert(QStringLiteral("NOME"), nome);
    // The check digits 81 are right for 112223330001: the first weighted sum is 102, remainder 3
    // by 11, giving 8; the second is 120, remainder 10, giving 1.
    f.insert(QStringLiteral("CNPJ"), QStringLiteral("11222333000181"));
    f.insert(QStringLiteral("ENDERECO"), QStringLiteral("RUA DAS FLORES, 10"));
    return f;
}

} // namespace

// Adds a whole-row read to the database fixture, so that a test can hold a row just as a
// workstation read it and keep that copy while the table changes.
class RegrasCadastros : public BancoTeste {
protected:
    // Returns an empty hash when no row has the code, so a later value() on it gives an invalid
    // QVariant instead of failing. The read runs in a transaction local to the call, and the hash
    // is a copy that does not follow later changes.
    QVariantHash lerLinha(const QString &tabela, const QString &cod)
    {
        fb::Transacao t(*db, fb::OpcoesTransacao::leitura());
        // A table name cannot be a bound parameter, so it is put into the text; the code is bound.
        // SELECT * takes in columns the register never shows, which the tests on concurrent saves
        // rely on.
        fb::Comando c(t, QStringLiteral("SELECT * FROM %1 WHERE COD = :COD").arg(tabela));
        c.definir(QStringLiteral("COD"), cod);
        QVariantHash h;
        if (c.executarUmaLinha())
            for (int i = 0; i < c.colunas(); ++i)
                h.insert(c.nomeColuna(i), c.campo(i).variante());
        return h;
    }
};

// ------------------------------------------------------------------------------------- CNPJ

TEST(ValidaCNPJ, Casos)
{
    // Fourteen zeros pass because both weighted sums are 0 and so give check digits 0 and 0. The
    // fifteen-digit case is the valid number with a 0 appended, so a check that merely cut the
    // text at fourteen would wrongly accept it. The masked cases show that punctuation is ignored
    // but the digits are still checked.
    const struct {
        const char *nome;
        const char *cnpj;
        bool valido;
    } casos[] = {
        {"valido", "11222333000181", true},
        {"ultimo digito errado", "11222333000182", false},
        {"quatorze zeros", "00000000000000", true},
        {"cpf de onze digitos", "52998224725", false},
        {"com mascara", "11.222.333/0001-81", true},
        {"mascara com digito errado", "11.222.333/0001-82", false},
        {"vazio", "", false},
        {"quinze digitos", "112223330001810", false},
    };
    for (const auto &c : casos)
        EXPECT_EQ(ValidaCNPJ(QString::fromLatin1(c.cnpj)), c.valido) << c.nome;
}

// ------------------------------------------------------------------------- supplier checks

TEST(CriticarFornecedor, CadaFalhaNaSuaOrdem)
{
    // The starting row must pass, or the cases below could fail for a reason other than the column
    // they spoil.
    const QVariantHash ok = fornecedorValido(QStringLiteral("00000001"), QStringLiteral("ACME"));
    EXPECT_FALSE(criticarFornecedor(ok));
    // Here coluna is the column spoiled and campo the one the failure must point to. Messages are
    // compared whole, including the space that ends "CNPJ Inválido ". A CNPJ holding just the
    // mask's punctuation and blanks counts as not filled in and gets a different message from a
    // wrong number. Blanks, a null string and a null variant all count as empty.
    const struct {
        const char *coluna;
        QVariant valor;
        const char *campo;
        QString mensagem;
    } casos[] = {
        {"NOME", QStringLiteral("   "), "NOME", QStringLiteral("Informe o nome do fornecedor")},
        {"CNPJ", QStringLiteral("  .   .   /    -  "), "CNPJ", QStringLiteral("Informe o CNPJ nome do fornecedor")},
        {"CNPJ", QStringLiteral("11222333000182"), "CNPJ", QStringLiteral("CNPJ Inválido ")},
        {"CNPJ", QStringLiteral("52998224725"), "CNPJ", QStringLiteral("CNPJ Inválido ")},
        {"ENDERECO", QString(), "ENDERECO", QStringLiteral("Informe o endereço do fornecedor")},
        {"CIDADE", QVariant(), "CIDADE", QStringLiteral("Informe a cidade do fornecedor")},
        {"UF", QStringLiteral(" "), "UF", QStringLiteral("Informe a UF do fornecedor")},
    };
    for (const auto &c : casos) {
        // A fresh copy each round keeps one spoiled column from hiding the next, since just the
        // first failure found is returned.
        QVariantHash f = ok;
        f.insert(QString::fromLatin1(c.coluna), c.valor);
        const auto falha = criticarFornecedor(f);
        // This has to be an ASSERT: the next lines dereference the result, which is empty when the
        // row passes.
        ASSERT_TRUE(falha) << c.coluna;
        EXPECT_EQ(falha->coluna, QString::fromLatin1(c.campo)) << c.coluna;
        EXPECT_EQ(falha->linha1, c.mensagem) << c.coluna;
    }
    // The name comes before everything else: an empty row fails on the name.
    EXPECT_EQ(criticarFornecedor({})->coluna, QStringLiteral("NOME"));
    // A person needs a valid CNPJ too.
    QVariantHash fisica = ok;
    fisica.insert(QStringLiteral("PESSOA"), QStringLiteral("FISICA"));
    // These eleven digits are a valid CPF, yet they are refused for a person as well: PESSOA does
    // not switch the check to the CPF rule.
    fisica.insert(QStringLiteral("CNPJ"), QStringLiteral("52998224725"));
    EXPECT_EQ(criticarFornecedor(fisica)->linha1, QStringLiteral("CNPJ Inválido "));
    // Fourteen zeros satisfy the CNPJ check digits, so a person's row passes with them.
    fisica.insert(QStringLiteral("CNPJ"), QStringLiteral("00000000000000"));
    EXPECT_FALSE(criticarFornecedor(fisica));
}

// The date is a parameter, so the result does not depend on the day the test runs.
TEST(NovoFornecedor, Padroes)
{
    const QVariantHash f = valoresNovoFornecedor(QDate(2026, 3, 5));
    EXPECT_EQ(f.value(QStringLiteral("CADASTRO")).toDate(), QDate(2026, 3, 5));
    EXPECT_EQ(f.value(QStringLiteral("PESSOA")).toString(), QStringLiteral("JURIDICA"));
    EXPECT_EQ(f.value(QStringLiteral("CIDADE")).toString(), QStringLiteral("MORADA NOVA"));
    EXPECT_EQ(f.value(QStringLiteral("UF")).toString(), QStringLiteral("CE"));
    EXPECT_EQ(f.value(QStringLiteral("CEP")).toString(), QStringLiteral("62940000"));
    // The two IBGE columns must be absent, not merely empty. They come in when aplicarMunicipio is
    // given a municipality.
    EXPECT_FALSE(f.contains(QStringLiteral("IBGECIDADE")));
    EXPECT_FALSE(f.contains(QStringLiteral("IBGEUF")));
}

TEST(NovoFornecedor, MunicipioPreencheQuatroColunasSemAcentos)
{
    QVariantHash f = valoresNovoFornecedor(QDate(2026, 3, 5));
    // The row is changed in place and the default MORADA NOVA is replaced. The source columns have
    // other names: MUNICIPIO goes to CIDADE, COD_MUN_IBGE to IBGECIDADE and COD_UF_IBGE to IBGEUF.
    // The city is stored in capitals without accents, so "São João" becomes "SAO JOAO".
    aplicarMunicipio(f, linha({{"MUNICIPIO", QStringLiteral("São João do Jaguaribe")},
                               {"UF", QStringLiteral("CE")},
                               {"COD_MUN_IBGE", QStringLiteral("2312403")},
                               {"COD_UF_IBGE", QStringLiteral("23")}}));
    EXPECT_EQ(f.value(QStringLiteral("CIDADE")).toString(), QStringLiteral("SAO JOAO DO JAGUARIBE"));
    EXPECT_EQ(f.value(QStringLiteral("UF")).toString(), QStringLiteral("CE"));
    EXPECT_EQ(f.value(QStringLiteral("IBGECIDADE")).toString(), QStringLiteral("2312403"));
    EXPECT_EQ(f.value(QStringLiteral("IBGEUF")).toString(), QStringLiteral("23"));
}

// ------------------------------------------------------------------------- supplier saves

TEST_F(RegrasCadastros, FornecedorInseridoComOsPadroes)
{
    // The quote would end an SQL literal early if the name were pasted into the statement, so
    // reading it back unchanged shows that the save carries it as plain data.
    QVariantHash f = fornecedorValido(QStringLiteral("00000007"), QStringLiteral("O'REILLY & FILHOS 100%"));
    gravarFornecedor(*db, std::nullopt, f);
    const QVariantHash lido = lerLinha(QStringLiteral("TBFORN"), QStringLiteral("00000007"));
    EXPECT_EQ(lido.value(QStringLiteral("NOME")).toString(), QStringLiteral("O'REILLY & FILHOS 100%"));
    EXPECT_EQ(lido.value(QStringLiteral("CIDADE")).toString(), QStringLiteral("MORADA NOVA"));
    EXPECT_EQ(lido.value(QStringLiteral("CADASTRO")).toDate(), QDate(2026, 3, 5));
    // The new row had no IBGECIDADE at all, and the insert leaves it null.
    EXPECT_TRUE(lido.value(QStringLiteral("IBGECIDADE")).isNull());
}

// B refreshes the address (as the NF-e import does) while A edits the phone: A's save writes the
// phone only and B's address survives; the columns A never shows are never written back.
TEST_F(RegrasCadastros, FornecedorGravaSoOQueAEdicaoMudou)
{
    gravarFornecedor(*db, std::nullopt, fornecedorValido(QStringLiteral("00000001"), QStringLiteral("ACME")));
    // Fills columns that the insert was not given, so that A's copy holds real old values. A save
    // that wrote the whole row back would return LIMITE to 100.
    executar(QStringLiteral("UPDATE TBFORN SET LIMITE = 100, ATIVO = -1, CEL = '85999990000' WHERE COD = '00000001'"));
    const QVariantHash lidaPorA = lerLinha(QStringLiteral("TBFORN"), QStringLiteral("00000001"));

    auto b = novaConexao();
    {
        // B commits before A saves, so A meets no lock here, just a row that is newer than its
        // copy.
        fb::Transacao t(*b);
        fb::Comando c(t, QStringLiteral("UPDATE TBFORN SET ENDERECO = 'AV NOVA, 200', LIMITE = 250, "
                                        "ULTMOV = '2026-03-01' WHERE COD = '00000001'"));
        c.executar();
        t.commit();
    }

    // FONE is the single difference between the row as read and the edited one, so it is the
    // single column to write. LIMITE is 100 in both of A's hashes, which counts as unchanged and
    // leaves B's 250 in the table.
    QVariantHash editada = lidaPorA;
    editada.insert(QStringLiteral("FONE"), QStringLiteral("8533334444"));
    gravarFornecedor(*db, lidaPorA, editada);

    const QVariantHash agora = lerLinha(QStringLiteral("TBFORN"), QStringLiteral("00000001"));
    EXPECT_EQ(agora.value(QStringLiteral("FONE")).toString(), QStringLiteral("8533334444"));
    EXPECT_EQ(agora.value(QStringLiteral("ENDERECO")).toString(), QStringLiteral("AV NOVA, 200"));
    EXPECT_EQ(agora.value(QStringLiteral("LIMITE")).value<Decimal>(), Decimal::deInteiro(250));
    EXPECT_EQ(agora.value(QStringLiteral("ULTMOV")).toDate(), QDate(2026, 3, 1));
    EXPECT_EQ(agora.value(QStringLiteral("CEL")).toString(), QStringLiteral("85999990000"));
    EXPECT_EQ(agora.value(QStringLiteral("ATIVO")).toInt(), -1);
}

TEST_F(RegrasCadastros, FornecedorContraOBloqueioDeOutraEstacao)
{
    gravarFornecedor(*db, std::nullopt, fornecedorValido(QStringLiteral("00000001"), QStringLiteral("ACME")));
    const QVariantHash lida = lerLinha(QStringLiteral("TBFORN"), QStringLiteral("00000001"));
    auto b = novaConexao();
    // This transaction stays open while A saves, and so keeps the row locked. B touches BAIRRO and
    // A touches FONE, but the lock is on the row, so different columns still collide.
    fb::Transacao tb(*b);
    fb::Comando cb(tb, QStringLiteral("UPDATE TBFORN SET BAIRRO = 'CENTRO' WHERE COD = '00000001'"));
    cb.executar();

    QVariantHash editada = lida;
    editada.insert(QStringLiteral("FONE"), QStringLiteral("8533334444"));
    // The save has to give up with an error instead of waiting without end: B is released further
    // down in this same thread, so an endless wait would hang the test.
    EXPECT_THROW(gravarFornecedor(*db, lida, editada), fb::ErroBloqueio);
    // The rollback also undoes B's change, so the row is again as A read it.
    tb.rollback();
    // Once B lets go, the same save goes through.
    gravarFornecedor(*db, lida, editada);
    EXPECT_EQ(valor(QStringLiteral("SELECT FONE FROM TBFORN WHERE COD = '00000001'")), QStringLiteral("8533334444"));
}

TEST_F(RegrasCadastros, FornecedorExcluidoEmOutraEstacao)
{
    gravarFornecedor(*db, std::nullopt, fornecedorValido(QStringLiteral("00000001"), QStringLiteral("ACME")));
    const QVariantHash lida = lerLinha(QStringLiteral("TBFORN"), QStringLiteral("00000001"));
    executar(QStringLiteral("DELETE FROM TBFORN"));
    QVariantHash editada = lida;
    editada.insert(QStringLiteral("FONE"), QStringLiteral("8533334444"));
    EXPECT_THROW(gravarFornecedor(*db, lida, editada), ErroRegistroAlterado);
    // Nothing differs between the two rows here, so there is no column to write, yet the save must
    // still notice that the record is gone.
    EXPECT_THROW(gravarFornecedor(*db, lida, lida), ErroRegistroAlterado);
}

// ------------------------------------------------------------------------- supplier search

TEST_F(RegrasCadastros, PesquisaDeFornecedores)
{
    // Each row serves a search below. 00000015 has ALFA in its trade name only, 00000003 is in
    // lower case, 00000004 holds a percent sign and a quote, and 00000005 holds an underscore and
    // has no trade name or CNPJ.
    const struct {
        const char *cod, *nome, *fantasia, *cnpj;
    } fornecedores[] = {
        {"00000015", "ZETA DISTRIBUIDORA", "ALFA ATACADO", "11222333000181"},
        {"00000002", "BETA COMERCIO", "MERCADINHO", "99888777000166"},
        {"00000003", "alfa minusculo", "", "22333444000155"},
        {"00000004", "100% ALGODAO", "O'HARA", "33444555000144"},
        {"00000005", "ALFA_B", "", ""},
    };
    for (const auto &f : fornecedores) {
        fb::Transacao t(*db);
        fb::Comando c(t, QStringLiteral("INSERT INTO TBFORN (COD, NOME, FANTASIA, CNPJ) VALUES (:C, :N, :F, :J)"));
        c.definir(QStringLiteral("C"), QString::fromUtf8(f.cod))
            .definir(QStringLiteral("N"), QString::fromUtf8(f.nome))
            .definir(QStringLiteral("F"), QString::fromUtf8(f.fantasia))
            .definir(QStringLiteral("J"), QString::fromUtf8(f.cnpj));
        c.executar();
        // Each supplier is committed before the list opens, since the list's query would not see
        // uncommitted rows of another transaction.
        t.commit();
    }
    ModeloChaveado lista;
    lista.abrir(*db, consultaFornecedores());
    // The list is ordered by name, which puts "100% ALGODAO" first although its code is 00000004.
    // The searches that match more than one row depend on this order.
    EXPECT_EQ(lista.valor(0, QStringLiteral("NOME")).toString(), QStringLiteral("100% ALGODAO"));
    // Follows the path of a search: the typed text gives an optional key, posicionar turns the key
    // into a row of the list, and the code is read from that row. The text "<nenhum>" cannot be
    // mistaken for a code.
    const auto cod = [&](const char *resposta) -> QString {
        const auto k = localizarFornecedor(lista, QString::fromUtf8(resposta));
        if (!k)
            return QStringLiteral("<nenhum>");
        return lista.valor(lista.posicionar(*k), QStringLiteral("COD")).toString();
    };
    // Three suppliers match: 00000005 and 00000003 by name, 00000015 by trade name. A match on the
    // name wins over one on the trade name.
    EXPECT_EQ(cod("ALFA"), QStringLiteral("00000005"));      // the name first, the first in list order
    EXPECT_EQ(cod("alfa m"), QStringLiteral("00000003"));    // any letter case
    EXPECT_EQ(cod("MERCA"), QStringLiteral("00000002"));     // then the trade name
    EXPECT_EQ(cod("O'H"), QStringLiteral("00000004"));       // a quote is plain text
    EXPECT_EQ(cod("9988"), QStringLiteral("00000002"));      // then the CNPJ
    // The CNPJ 22333444000155 contains 15 but does not begin with it. The match is on the
    // beginning of the text, so that supplier is passed over and "15" is tried as 00000015.
    EXPECT_EQ(cod("15"), QStringLiteral("00000015"));        // then the code filled with zeros
    EXPECT_EQ(cod("100%"), QStringLiteral("00000004"));      // "%" is plain text
    EXPECT_EQ(cod("ALFA_"), QStringLiteral("00000005"));     // "_" is plain text
    EXPECT_EQ(cod("XYZ"), QStringLiteral("<nenhum>"));
}

// -------------------------------------------------------------------- groups and subgroups

TEST(CriticarGrupo, NomeObrigatorio)
{
    // Blanks alone count as no name. The message is the same one that criticarSimples gives for an
    // expense type.
    EXPECT_EQ(criticarGrupo(linha({{"DESCRICAO", QStringLiteral("  ")}}))->linha1,
              QStringLiteral("Informe o nome do Solicitante"));
    EXPECT_FALSE(criticarGrupo(linha({{"DESCRICAO", QStringLiteral("BEBIDAS")}})));
}

TEST_F(RegrasCadastros, GrupoAlteradoEmOutraEstacao)
{
    gravarGrupo(*db, std::nullopt, linha({{"COD", QStringLiteral("00000001")}, {"DESCRICAO", QStringLiteral("BEBIDAS")}}));
    // Two groups may carry the same name.
    gravarGrupo(*db, std::nullopt, linha({{"COD", QStringLiteral("00000002")}, {"DESCRICAO", QStringLiteral("BEBIDAS")}}));
    // A's copy says BEBIDAS and is kept on purpose while B changes the row, to be used as the
    // stale copy below.
    const QVariantHash lidaPorA = lerLinha(QStringLiteral("TBGRUPO"), QStringLiteral("00000001"));

    auto b = novaConexao();
    // B saves from the same copy, which still matches the table at this point, so B's change is
    // accepted.
    gravarGrupo(*b, lidaPorA, linha({{"COD", QStringLiteral("00000001")}, {"DESCRICAO", QStringLiteral("REFRIGERANTES")}}));

    // A's copy still says BEBIDAS but the table now says REFRIGERANTES, so the save is refused. A
    // supplier save would write its changed columns over a newer row; a group save wants the row
    // as it was read.
    EXPECT_THROW(gravarGrupo(*db, lidaPorA, linha({{"COD", QStringLiteral("00000001")}, {"DESCRICAO", QStringLiteral("SUCOS")}})),
                 ErroRegistroAlterado);
    // A deletion makes the same comparison, so a group changed by someone else is not removed on
    // the strength of an old copy.
    EXPECT_THROW(excluirGrupo(*db, lidaPorA), ErroRegistroAlterado);
    EXPECT_EQ(valor(QStringLiteral("SELECT DESCRICAO FROM TBGRUPO WHERE COD = '00000001'")), QStringLiteral("REFRIGERANTES"));

    // Read again, A's change goes through, and so does its deletion.
    const QVariantHash relida = lerLinha(QStringLiteral("TBGRUPO"), QStringLiteral("00000001"));
    gravarGrupo(*db, relida, linha({{"COD", QStringLiteral("00000001")}, {"DESCRICAO", QStringLiteral("SUCOS")}}));
    // The save just above changed the description, so relida is already out of date and the row
    // must be read once more before deleting.
    excluirGrupo(*db, lerLinha(QStringLiteral("TBGRUPO"), QStringLiteral("00000001")));
    // The group left is 00000002, which shares its first name with the deleted one; the deletion
    // goes by code.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM TBGRUPO")), QStringLiteral("1"));
}

TEST_F(RegrasCadastros, SubGrupoSemGrupoEConferenciaDoGrupo)
{
    gravarSubGrupo(*db, std::nullopt, linha({{"COD", QStringLiteral("00000001")}, {"GRUPO", QVariant()},
                                             {"DESCRICAO", QStringLiteral("LATAS")}}));
    const QVariantHash lida = lerLinha(QStringLiteral("TBSUBGRUPO"), QStringLiteral("00000001"));
    EXPECT_TRUE(lida.value(QStringLiteral("GRUPO")).toString().isEmpty());

    // An empty group compares as read; B's new group makes A's save and delete refuse.
    auto b = novaConexao();
    // B changes the group alone and A, below, the description alone. The edits do not overlap, yet
    // A is refused because the comparison covers both columns.
    QVariantHash deB = lida;
    deB.insert(QStringLiteral("GRUPO"), QStringLiteral("00000009"));
    gravarSubGrupo(*b, lida, deB);
    QVariantHash deA = lida;
    deA.insert(QStringLiteral("DESCRICAO"), QStringLiteral("GARRAFAS"));
    EXPECT_THROW(gravarSubGrupo(*db, lida, deA), ErroRegistroAlterado);
    EXPECT_THROW(excluirSubGrupo(*db, lida), ErroRegistroAlterado);
    const QVariantHash relida = lerLinha(QStringLiteral("TBSUBGRUPO"), QStringLiteral("00000001"));
    // A's edited row still carries the empty group from the first read. Without B's group here,
    // the save would ask to clear it again.
    deA.insert(QStringLiteral("GRUPO"), QStringLiteral("00000009"));
    gravarSubGrupo(*db, relida, deA);
    EXPECT_EQ(valor(QStringLiteral("SELECT DESCRICAO || '/' || GRUPO FROM TBSUBGRUPO")), QStringLiteral("GARRAFAS/00000009"));
}

// ------------------------------------------------------------------------- simple registers

TEST_F(RegrasCadastros, CentroDeSaldosNuncaGravaSaldo)
{
    const RegraSimples &m = regraSimples(CadastroSimples::CentroSaldos);
    // The written columns leave out both the code, which identifies the row, and SALDO, which this
    // register must not touch.
    EXPECT_EQ(colunasGravadas(m), QStringList{QStringLiteral("DESCRICAO")});
    gravarSimples(*db, m, std::nullopt, linha({{"COD", QStringLiteral("00000001")}, {"DESCRICAO", QStringLiteral("BANCO")}}));
    const QVariantHash lida = lerLinha(m.tabela, QStringLiteral("00000001"));
    // The payables move the balance meanwhile.
    executar(QStringLiteral("UPDATE TBCENTROSALDOS SET SALDO = 1234.567"));
    QVariantHash editada = lida;
    editada.insert(QStringLiteral("DESCRICAO"), QStringLiteral("BANCO DO BRASIL"));
    // The edited row carries a balance of 0 that differs from the one read, so a save guided by
    // differences alone would write it. The rule's column list keeps it out, and 1234.567
    // survives.
    editada.insert(QStringLiteral("SALDO"), QVariant::fromValue(Decimal::deInteiro(0)));
    gravarSimples(*db, m, lida, editada);
    EXPECT_EQ(valor(QStringLiteral("SELECT DESCRICAO || '/' || SALDO FROM TBCENTROSALDOS")),
              QStringLiteral("BANCO DO BRASIL/1234.567"));
}

TEST(CentroDaDespesa, CompletadoComZeros)
{
    // Codes are filled on the left to eight characters: "12" gains six zeros and a full code stays
    // as it is. Empty or blank text stays empty and does not become 00000000, so that "no cost
    // centre" remains distinct from a code.
    EXPECT_EQ(completarCentro(QStringLiteral("12")), QStringLiteral("00000012"));
    EXPECT_EQ(completarCentro(QString()), QString());
    EXPECT_EQ(completarCentro(QStringLiteral("   ")), QString());
    EXPECT_EQ(completarCentro(QStringLiteral("00000012")), QStringLiteral("00000012"));
}

TEST_F(RegrasCadastros, TiposDeDespesaECentroDeCustos)
{
    const RegraSimples &cc = regraSimples(CadastroSimples::CentroCustos);
    gravarSimples(*db, cc, std::nullopt,
                  linha({{"COD", QStringLiteral("00000012")}, {"DESCRICAO", QStringLiteral("LOJA")}, {"ATIVO", QStringLiteral("S")}}));
    // The lookup is by the stored eight-character code, so typed text goes through completarCentro
    // first.
    EXPECT_EQ(descricaoCentro(*db, completarCentro(QStringLiteral("12"))), QStringLiteral("LOJA"));
    // An unknown centre gives an empty string and no exception, so callers have to test the text.
    EXPECT_EQ(descricaoCentro(*db, QStringLiteral("00000099")), QString());
    const RegraSimples &d = regraSimples(CadastroSimples::TipoDespesa);
    // CCUSTO is stored in its completed form, the same text as the cost centre's COD, which lets
    // the two be matched.
    gravarSimples(*db, d, std::nullopt,
                  linha({{"COD", QStringLiteral("00000001")}, {"DESCRICAO", QStringLiteral("ENERGIA")},
                         {"CCUSTO", completarCentro(QStringLiteral("12"))}}));
    EXPECT_EQ(valor(QStringLiteral("SELECT CCUSTO FROM TBDESPESAS")), QStringLiteral("00000012"));
    EXPECT_EQ(criticarSimples(d, linha({{"DESCRICAO", QString()}}))->linha1, QStringLiteral("Informe o nome do Solicitante"));
}
