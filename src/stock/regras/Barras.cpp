/*
 * Fills in missing product barcodes in bulk and gives a single barcode to a chosen product. The
 * bulk run reads the products of one view into memory, then derives, checks and writes their codes
 * in the same transaction. Both ways of writing ask temDono first, so a barcode held by another
 * product is not given out again.
 */
#include "stock/regras/Barras.h"

#include "masterdata/regras/Produtos.h"

#include <functional>

namespace {

bool oitoDigitos(const QString &cod)
{
    if (cod.size() != 8)
        return false;
    for (QChar c : cod)
        if (!c.isDigit())
            return false;
    return true;
}

// An empty answer can also mean a holder without a description, so whether there is a holder at
// all is asked of temDono.
QString dono(fb::Transacao &t, const QString &barras, const QString &exceto)
{
    fb::Comando c(t, QStringLiteral("SELECT FIRST 1 DESCRICAO FROM TBPRODUTOS WHERE BARRAS = :B AND COD <> :C"));
    c.definir(QStringLiteral("B"), barras);
    c.definir(QStringLiteral("C"), exceto);
    QString d;
    if (c.executarUmaLinha())
        d = c.campo(0).texto();
    c.fecharCursor();
    return d;
}

bool temDono(fb::Transacao &t, const QString &barras, const QString &exceto)
{
    fb::Comando c(t, QStringLiteral("SELECT FIRST 1 1 FROM TBPRODUTOS WHERE BARRAS = :B AND COD <> :C"));
    c.definir(QStringLiteral("B"), barras);
    c.definir(QStringLiteral("C"), exceto);
    const bool achou = c.executarUmaLinha();
    c.fecharCursor();
    return achou;
}

} // namespace

QString sqlVisaoBarras(VisaoBarras visao)
{
    switch (visao) {
    case VisaoBarras::Todos:
        return QStringLiteral("select * from TBPRODUTOS order by descricao");
    case VisaoBarras::SemCodigo:
        // Firebird ignores trailing blanks when it compares, so this view also lists codes made of
        // blanks, which gerarCodigosBarras then leaves alone.
        return QStringLiteral("select * from TBPRODUTOS \nwhere (barras is null) or (barras = '')\norder by descricao");
    case VisaoBarras::Gerados:
        return QStringLiteral("select * from TBPRODUTOS \nwhere (barras like '222%') or (barras like '999%')\norder by "
                              "descricao");
    }
    return {};
}

ResultadoGeracao gerarCodigosBarras(fb::Conexao &conexao, VisaoBarras visao,
                                    const std::function<void(const QString &)> &mostrar)
{
    ResultadoGeracao r;
    fb::Transacao t(conexao);
    struct Produto {
        QString cod, descricao;
        bool vazio;
    };
    std::vector<Produto> produtos;
    {
        // Only the columns the generation needs, in the view's order and filter.
        QString sql = sqlVisaoBarras(visao);
        // Relies on the view's text starting with exactly this lower-case "select *"; otherwise
        // nothing is replaced and the three fields read below may be other columns.
        sql.replace(QStringLiteral("select *"), QStringLiteral("select COD, DESCRICAO, BARRAS"));
        fb::Comando c(t, sql);
        c.executar();
        while (c.proximo()) {
            const std::optional<QString> b = c.campo(2).textoOpt();
            // BARRAS is VARCHAR: a code of blanks only comes as it is and is not empty.
            produtos.push_back({c.campo(0).texto(), c.campo(1).texto(), !b || b->isEmpty()});
        }
    }
    fb::Comando u(t, QStringLiteral("update TBPRODUTOS set BARRAS = :BARRAS where COD = :COD"));
    for (const Produto &p : produtos) {
        // A product whose code cannot be turned into a barcode is reported only when it has no
        // barcode yet.
        if (!oitoDigitos(p.cod)) {
            if (p.vazio)
                r.listados << p.cod + QStringLiteral(" - ") + p.descricao;
            continue;
        }
        const QString codigo = codigoBarrasInterno(p.cod);
        // Runs before the test for an existing barcode, so products that will not be written are
        // shown too. Product 00001234 is shown as 222000001234-8.
        if (mostrar)
            mostrar(codigo.left(12) + u'-' + codigo.right(1));
        if (!p.vazio)
            continue;
        // Asked inside the writing transaction, so codes given out earlier in this same run count
        // as taken.
        if (temDono(t, codigo, p.cod)) {
            r.listados << p.cod + QStringLiteral(" - ") + p.descricao;
            continue;
        }
        u.definir(QStringLiteral("BARRAS"), codigo);
        u.definir(QStringLiteral("COD"), p.cod);
        u.executar();
        ++r.gerados;
    }
    t.commit();
    return r;
}

QString descricaoDoDono(fb::Conexao &conexao, const QString &barras)
{
    fb::Transacao t(conexao, fb::OpcoesTransacao::leitura());
    fb::Comando c(t, QStringLiteral("SELECT FIRST 1 DESCRICAO, COD FROM TBPRODUTOS WHERE BARRAS = :B"));
    c.definir(QStringLiteral("B"), barras);
    QString d;
    // Falls back to the product code, so a holder without a description is not mistaken for no
    // holder.
    if (c.executarUmaLinha())
        d = c.campo(0).texto().isEmpty() ? c.campo(1).texto() : c.campo(0).texto();
    c.fecharCursor();
    t.commit();
    return d;
}

void atribuirCodigoBarras(fb::Conexao &conexao, const QString &cod, const QString &barras)
{
    fb::Transacao t(conexao);
    // The check and the update share one transaction, and the throw leaves before the update, so a
    // refused barcode changes nothing.
    if (temDono(t, barras, cod))
        throw ErroBarras(dono(t, barras, cod));
    fb::Comando u(t, QStringLiteral("update TBPRODUTOS set BARRAS = :BARRAS where COD = :COD"));
    u.definir(QStringLiteral("BARRAS"), barras);
    u.definir(QStringLiteral("COD"), cod);
    u.executar();
    t.commit();
}
