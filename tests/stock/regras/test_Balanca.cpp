#include "stock/regras/ApoioBalanca.h"

#include "stock/regras/Balanca.h"

namespace {

class BalancaTeste : public BalancaBase {};

} // namespace

TEST_F(BalancaTeste, ArquivosDasDuasBalancas)
{
    const auto produtos = lerProdutosBalanca(*db);
    ASSERT_EQ(produtos.size(), 5u); // blank and null codes are left out

    const ArquivoBalanca f = gerarArquivoBalanca(ModeloBalanca::Filizola, produtos);
    EXPECT_EQ(conteudoArquivoBalanca(f.linhas), kFilizola);
    EXPECT_EQ(f.naoEnviados, QStringList{QStringLiteral("0050")});
    const ArquivoBalanca t = gerarArquivoBalanca(ModeloBalanca::Toledo, produtos);
    EXPECT_EQ(conteudoArquivoBalanca(t.linhas), kToledo);
    EXPECT_EQ(t.naoEnviados, (QStringList{QStringLiteral("0040"), QStringLiteral("0050")}));

    // Widths kept whatever the text: no short description, a character outside the code page,
    // a control character, a long code.
    ProdutoBalanca p{QStringLiteral("1234567"), {}, QStringLiteral("CAFÉ\tMOÍDO ☕ 500G EXTRA FORTE"), QStringLiteral("UN"),
                     Decimal::deInteiro(1)};
    EXPECT_EQ(conteudoArquivoBalanca({*linhaBalanca(ModeloBalanca::Toledo, p)}),
              cp("010011234567000100000CAFÉ MOÍDO ? 500G EXTR\r\n"));
    p.preco.reset();
    EXPECT_TRUE(linhaBalanca(ModeloBalanca::Filizola, p)->endsWith(QStringLiteral("0000000000")));
}
