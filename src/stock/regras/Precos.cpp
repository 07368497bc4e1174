/*
 * Reads and changes prices in TBPRODUTOS. A manual change takes the row as read and an edited
 * copy, and the margin is derived again from the edited cost and price before the row is written.
 * The two bulk changes work differently: the readjustment is a single UPDATE computed by the
 * database, while the rounding brings the rows into memory because its rule is C++ code. Each bulk
 * change commits once, after its last write.
 */
#include "stock/regras/Precos.h"

#include "masterdata/regras/Produtos.h"
#include "shell/regras/ValorDigitado.h"

#include <vector>

Decimal margemManual(Decimal custo, Decimal preco)
{
    if (custo <= Decimal())
        return Decimal();
    // Cost 8 and price 10 give 2 x 100 / 8 = 25.000; a price below the cost gives a negative
    // margin.
    return ((preco - custo) * Decimal::deInteiro(100) / custo).arredondado(3);
}

std::optional<QVariantHash> lerProdutoPreco(fb::Conexao &conexao, const QString &cod)
{
    fb::Transacao t(conexao, fb::OpcoesTransacao::leitura());
    fb::Comando c(t, QStringLiteral("SELECT COD, DESCRICAO, CUSTO, MARGEM, PRECO, SIT_TRIBUTARIA FROM TBPRODUTOS "
                                    "WHERE COD = :COD"));
    c.definir(QStringLiteral("COD"), cod);
    std::optional<QVariantHash> linha;
    // No row leaves `linha` empty. Otherwise the column names become the keys, which is how
    // gravarProdutoPreco finds CUSTO, PRECO and SIT_TRIBUTARIA.
    if (c.executarUmaLinha()) {
        QVariantHash l;
        for (int i = 0; i < c.colunas(); ++i)
            l.insert(c.nomeColuna(i), c.campo(i).variante());
        linha = l;
    }
    c.fecharCursor();
    t.commit();
    return linha;
}

QVariantHash gravarProdutoPreco(fb::Conexao &conexao, const QVariantHash &antiga, QVariantHash nova)
{
    const auto decimal = [&nova](const char *col) {
        const QVariant v = nova.value(QLatin1String(col));
        // A value not held as a Decimal, such as a missing column, counts as zero. A missing cost
        // then gives margin 0, and a missing price over a cost of 8 gives -100.
        return v.metaType() == QMetaType::fromType<Decimal>() ? v.value<Decimal>() : Decimal();
    };
    const QString st = nova.value(QStringLiteral("SIT_TRIBUTARIA")).toString().trimmed();
    // An empty code is left as it is, while "60" is written as "060".
    if (!st.isEmpty())
        nova.insert(QStringLiteral("SIT_TRIBUTARIA"), completarZeros(st, 3));
    nova.insert(QStringLiteral("MARGEM"), QVariant::fromValue(margemManual(decimal("CUSTO"), decimal("PRECO"))));
    Produtos::alterar(conexao, antiga, nova);
    return nova;
}

std::optional<Decimal> percentualReajuste(const QString &texto)
{
    const std::optional<Decimal> p = valorDigitado(texto);
    // -100 is still accepted because it brings a price to exactly 0; anything lower would make it
    // negative.
    if (!p || *p < Decimal::deInteiro(-100))
        return std::nullopt;
    return p;
}

int reajustarPrecos(fb::Conexao &conexao, Decimal percentual, const std::optional<QString> &grupo, int esperaSegundos)
{
    // Exact NUMERIC arithmetic in the database, stored at PRECO's three places (half away from
    // zero): +10 on 9.99 is 10.989, +12.5 is 11.23875, stored 11.239.
    fb::OpcoesTransacao opcoes;
    opcoes.espera = true;
    opcoes.tempoEspera = esperaSegundos;
    fb::Transacao t(conexao, opcoes);
    QString sql = QStringLiteral("update tbprodutos set preco = preco + (preco * CAST(:pr AS NUMERIC(18,4)) / 100)");
    if (grupo)
        sql += QStringLiteral(" where grupo = :gp");
    fb::Comando c(t, sql);
    c.definir(QStringLiteral("pr"), percentual);
    // The :gp parameter is in the text only when a group was given, so the binding follows the
    // same test.
    if (grupo)
        c.definir(QStringLiteral("gp"), *grupo);
    c.executar();
    // Counts the rows the UPDATE touched, including those whose PRECO is null and stays null.
    const int n = int(c.linhasAfetadas());
    t.commit();
    return n;
}

Decimal arredondarPreco(Decimal preco) { return Decimal::deDouble(Truncar(preco.paraDouble()), 2); }

int arredondarPrecos(fb::Conexao &conexao, const std::function<void(int, int)> &progresso)
{
    struct Linha {
        QString cod;
        std::optional<Decimal> preco, precoC;
    };
    fb::Transacao t(conexao);
    // The rows are copied here and the reading command ends with its block, so no update runs
    // while the cursor over the same table is open.
    std::vector<Linha> linhas;
    {
        fb::Comando c(t, QStringLiteral("select COD, PRECO, PRECO_C from tbprodutos order by cod"));
        c.executar();
        while (c.proximo())
            linhas.push_back({c.campo(0).texto(), c.campo(1).decimalOpt(), c.campo(2).decimalOpt()});
    }
    const int total = int(linhas.size());
    if (progresso)
        progresso(0, total);
    fb::Comando u(t, QStringLiteral("update tbprodutos set PRECO = :PRECO, PRECO_C = :PRECO_C where COD = :COD"));
    int alterados = 0;
    for (int i = 0; i < total; ++i) {
        const Linha &l = linhas[size_t(i)];
        const auto novo = [](const std::optional<Decimal> &v) {
            return v ? std::optional<Decimal>(arredondarPreco(*v)) : std::nullopt;
        };
        const std::optional<Decimal> preco = novo(l.preco), precoC = novo(l.precoC);
        // A null stays null and equals itself, so it never causes a write. If one column changes,
        // both are bound, because the statement sets both.
        if (preco != l.preco || precoC != l.precoC) {
            u.definir(QStringLiteral("COD"), l.cod);
            preco ? u.definir(QStringLiteral("PRECO"), *preco) : u.definirNulo(QStringLiteral("PRECO"));
            precoC ? u.definir(QStringLiteral("PRECO_C"), *precoC) : u.definirNulo(QStringLiteral("PRECO_C"));
            u.executar();
            ++alterados;
        }
        // For 250 products the calls are (0, 250), (100, 250), (200, 250) and, after the commit,
        // (250, 250).
        if (progresso && (i + 1) % 100 == 0)
            progresso(i + 1, total);
    }
    t.commit();
    if (progresso)
        progresso(total, total);
    return alterados;
}
