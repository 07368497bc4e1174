/*
 * Keeps the grid items of a product in TBGRADE and turns their quantities into stock movements,
 * and generates variant products from a model. For the grid, incluir creates an item at 0,
 * definirQuantidade sets its quantity, and ajustarEstoques posts the quantities and clears them.
 * For the variants, linhaVariante builds lines of the form "text |barcode", avancarSelecao moves
 * to the next pair of attributes, and cadastrarVariantes splits the lines again and inserts them
 * over the row read by lerTb006. The two ends must agree on the "|" separator.
 */
#include "masterdata/regras/Grades.h"

#include "masterdata/regras/Produtos.h"
#include "shell/regras/Codigos.h"

#include <QSet>

namespace Grade {

QList<ItemGrade> itens(fb::Conexao &conexao, const QString &produto)
{
    QList<ItemGrade> r;
    fb::Transacao t(conexao, fb::OpcoesTransacao::leitura());
    fb::Comando c(t, QStringLiteral("SELECT ID, DESCRICAO, QUANTIDADE FROM TBGRADE WHERE PRODUTO = :COD ORDER BY ID"));
    c.definir(QStringLiteral("COD"), produto);
    c.executar();
    while (c.proximo())
        r.push_back({c.campo(0).texto().trimmed(), c.campo(1).texto(), c.campo(2).decimal()});
    t.commit();
    return r;
}

void incluir(fb::Conexao &conexao, const QString &id, const QString &produto, const QString &descricao)
{
    fb::Transacao t(conexao);
    fb::Comando c(t, QStringLiteral("INSERT INTO TBGRADE (ID, PRODUTO, DESCRICAO, QUANTIDADE) "
                                    "VALUES (:ID, :PRODUTO, :DESCRICAO, 0)"));
    c.definir(QStringLiteral("ID"), id).definir(QStringLiteral("PRODUTO"), produto);
    c.definir(QStringLiteral("DESCRICAO"), descricao);
    c.executar();
    t.commit();
}

bool excluir(fb::Conexao &conexao, const QString &id)
{
    fb::Transacao t(conexao);
    fb::Comando c(t, QStringLiteral("DELETE FROM TBGRADE WHERE ID = :ID"));
    c.definir(QStringLiteral("ID"), id);
    c.executar();
    const bool feito = c.linhasAfetadas() > 0;
    t.commit();
    return feito;
}

// Replaces the quantity and does not add to it. An id that matches no item changes nothing and
// raises no error here.
void definirQuantidade(fb::Conexao &conexao, const QString &id, Decimal quantidade)
{
    fb::Transacao t(conexao);
    fb::Comando c(t, QStringLiteral("UPDATE TBGRADE SET QUANTIDADE = :Q WHERE ID = :ID"));
    c.definir(QStringLiteral("ID"), id).definir(QStringLiteral("Q"), quantidade);
    c.executar();
    t.commit();
}

// Items with 5, 0 and -2 post two movements, an entry of 5 and an exit of 2; all three then stand
// at 0 and the result is 2.
int ajustarEstoques(fb::Conexao &conexao, const QString &produto)
{
    fb::Transacao t(conexao);
    // The items are locked while their quantities are posted: another workstation's change
    // waits for this one, or this one fails whole.
    QList<ItemGrade> lista;
    {
        fb::Comando c(t, QStringLiteral("SELECT ID, QUANTIDADE FROM TBGRADE WHERE PRODUTO = :COD ORDER BY ID "
                                        "FOR UPDATE WITH LOCK"));
        c.definir(QStringLiteral("COD"), produto);
        c.executar();
        // Firebird locks each row as it is fetched, so reading to the end locks every item before
        // the first movement is posted.
        while (c.proximo())
            lista.push_back({c.campo(0).texto().trimmed(), {}, c.campo(1).decimal()});
    }
    int lancados = 0;
    for (const ItemGrade &i : lista) {
        if (i.quantidade.zero())
            continue;
        // Posted through the same t that clears the quantities below; in separate transactions, a
        // failure between them could leave a quantity to be posted twice.
        Produtos::lancarMovimento(t, i.id, i.quantidade, HistoricoEstoqueInicial);
        ++lancados;
    }
    fb::Comando zerar(t, QStringLiteral("UPDATE TBGRADE SET QUANTIDADE = 0 WHERE PRODUTO = :COD"));
    zerar.definir(QStringLiteral("COD"), produto);
    zerar.executar();
    t.commit();
    return lancados;
}

} // namespace Grade

const QStringList &colunasTb006()
{
    // Cut by position, so the order of colunasProduto matters: a column inserted among its first
    // 50 pushes the last one out of the model.
    static const QStringList c = colunasProduto().mid(0, 50);
    return c;
}

Tb006 lerTb006(fb::Conexao &conexao, const QString &cod)
{
    Tb006 m;
    fb::Transacao t(conexao, fb::OpcoesTransacao::leitura());
    // The column names are joined into the statement because SQL cannot take them as parameters;
    // they come from the fixed list, while the code is bound.
    fb::Comando c(t, QStringLiteral("SELECT %1 FROM TBPRODUTOS WHERE COD = :COD").arg(colunasTb006().join(u',')));
    c.definir(QStringLiteral("COD"), cod);
    if (c.executarUmaLinha())
        for (int i = 0; i < c.colunas(); ++i)
            m.colunas.insert(c.nomeColuna(i), c.campo(i).variante());
    t.commit();
    return m;
}

// With "CAMISA", "P", "AZUL", the order inverted and barcode "789", the line is "CAMISA AZUL P
// |789".
QString linhaVariante(const QString &comum, const QString &primeiro, const QString &segundo, bool ordemInvertida,
                      const QString &barras)
{
    const QString &a = ordemInvertida ? segundo : primeiro;
    const QString &b = ordemInvertida ? primeiro : segundo;
    return comum + u' ' + a + u' ' + b + QStringLiteral(" |") + barras;
}

// With 2 and 3 items the selection goes from (0,1) to (0,2), then (1,0), and from (1,2) to (-1,0),
// where the -1 tells that every pair was used. With an empty second list, segunda stays -1 and
// each step moves the first list.
SelecaoGrade avancarSelecao(SelecaoGrade s, int totalPrimeira, int totalSegunda)
{
    if (s.segunda >= totalSegunda - 1) {
        s.segunda = totalSegunda > 0 ? 0 : -1;
        s.primeira = s.primeira + 1 < totalPrimeira ? s.primeira + 1 : -1;
    } else {
        ++s.segunda;
    }
    return s;
}

QStringList cadastrarVariantes(fb::Conexao &conexao, const Tb006 &modelo, const QStringList &linhas,
                               const QString &usuario)
{
    const QString JaCadastrado = QStringLiteral("Produto ja cadastrado");
    // Every barcode is checked before anything is written.
    QSet<QString> vistos;
    for (const QString &l : linhas) {
        const QString barras = l.mid(l.indexOf(u'|') + 1).trimmed();
        // Lines without a barcode skip the check, so several of them may be registered together.
        if (barras.isEmpty())
            continue;
        // The set catches a barcode repeated in the list, which the database cannot show yet
        // because none of these lines is stored. The exception carries the whole line so that the
        // caller can point to it.
        if (vistos.contains(barras) || !Produtos::porBarras(conexao, barras).isEmpty())
            throw ErroVariante(JaCadastrado, l);
        vistos.insert(barras);
    }
    QStringList codigos;
    fb::Transacao t(conexao);
    for (const QString &l : linhas) {
        const int barra = l.indexOf(u'|');
        // Each line starts from a fresh copy of the model, and the inserts below replace only what
        // differs in a variant. The model must come from a lerTb006 that found its product, or the
        // other columns would be missing.
        QVariantHash p = modelo.colunas;
        // The split is at the first "|": "CAMISA P AZUL |789" gives the description "CAMISA P
        // AZUL" and the barcode "789".
        p.insert(QStringLiteral("DESCRICAO"), (barra < 0 ? l : l.left(barra)).trimmed());
        p.insert(QStringLiteral("BARRAS"), barra < 0 ? QString() : l.mid(barra + 1).trimmed());
        // A variant starts without stock: the model's stock stays the model's.
        p.insert(QStringLiteral("ESTOQUE"), QVariant::fromValue(Decimal()));
        p.insert(QStringLiteral("ESTUSO"), QVariant::fromValue(Decimal()));
        p.insert(QStringLiteral("USUARIO"), usuario);
        const QString cod = gerarCodigo(conexao, QStringLiteral("produtos"), 8);
        p.insert(QStringLiteral("COD"), cod);
        Produtos::inserir(t, p);
        codigos << cod;
    }
    t.commit();
    return codigos;
}
