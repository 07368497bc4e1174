/*
 * Fills the test database with one INSERT per call, run through executar. Venda and Item hold
 * defaults, so a test gives just the columns it cares about; the other methods do this with
 * default arguments. Values are pasted into the statement as text: some places are already quoted
 * and take bare text, the rest take a number or null. Nothing here adds related rows or works out
 * totals, so a test inserts what its queries join.
 */
#pragma once

#include "support/janelas/DadosTeste.h"

#include <QDate>

// A test database with sales in it: sales, their items and payment lines, NF-e notes, written as
// the point-of-sale program and the NF-e window write them. Values are SQL literals.
class VendasTeste : public DadosTeste {
protected:
    // The first two members have no default; Venda{"000001", data} is a cash sale of zero. Members
    // keep their order because tests may fill them by position.
    struct Venda {
        const char *cod;
        QDate data;
        const char *cliente = "00000001";
        const char *vendedor = "001";
        const char *tipo = "DINHEIRO";
        const char *bruto = "0";
        const char *desconto = "0";
        const char *liquido = "0";
        const char *cancelada = "N";
        const char *docTipo = "V";
    };
    void venda(const Venda &v)
    {
        // The first arg call fills %1 to %9 in one pass and the second fills the %10 left over. A
        // value must not hold a mark such as %1 itself, or the second call would replace that
        // instead.
        executar(QStringLiteral("INSERT INTO TBVENDAS (COD, DATA, HORA, CLIENTE, VENDEDOR, TIPO, VALORBRUTO, DESCONTO, "
                                "VALORLIQUIDO, CANCELADA, DOC_TIPO) VALUES ('%1', '%2', '10:00:00', '%3', '%4', '%5', %6, "
                                "%7, %8, '%9', '%10')")
                     .arg(QString::fromUtf8(v.cod), v.data.toString(Qt::ISODate), QString::fromUtf8(v.cliente),
                          QString::fromUtf8(v.vendedor), QString::fromUtf8(v.tipo), QString::fromUtf8(v.bruto),
                          QString::fromUtf8(v.desconto), QString::fromUtf8(v.liquido), QString::fromUtf8(v.cancelada))
                     .arg(QString::fromUtf8(v.docTipo)));
    }

    // quantidade, preco and total are independent: two units at "5" need total "10" written out.
    struct Item {
        int id;
        const char *venda;
        const char *produto;
        QDate data;
        const char *quantidade = "1";
        const char *preco = "0";
        const char *total = "0";
        // Pasted without quotes, so the default is a real SQL NULL and a cost is given as "3.50".
        const char *custo = "null";
        const char *cancelada = "N";
        const char *promocao = "N";
    };
    void item(const Item &i)
    {
        // %1 stands twice, so the id is also the ITEN number. The same two arg passes as in venda
        // apply.
        executar(QStringLiteral("INSERT INTO TBVENDASDET (ID, VENDA, PRODUTO, DATA, HORA, QUANTIDADE, PRECO, TOTAL, "
                                "CUSTO, CANCELADA, PROMOCAO, UND, ITEN) VALUES (%1, '%2', '%3', '%4', '10:00:00', %5, %6, "
                                "%7, %8, '%9', '%10', 'UN', %1)")
                     .arg(QString::number(i.id), QString::fromUtf8(i.venda), QString::fromUtf8(i.produto),
                          i.data.toString(Qt::ISODate), QString::fromUtf8(i.quantidade), QString::fromUtf8(i.preco),
                          QString::fromUtf8(i.total), QString::fromUtf8(i.custo), QString::fromUtf8(i.cancelada))
                     .arg(QString::fromUtf8(i.promocao)));
    }

    // A payment line; `cancelada` "null" writes NULL.
    void pagamento(int id, const char *venda, const QDate &data, const char *forma, const char *valor,
                   const char *cancelada = "'N'", const char *cx = "001", const char *vendedor = "001")
    {
        // cancelada has no quotes in the statement, so the caller brings them: "'S'", where venda
        // and item take a bare "S". The other texts are quoted here.
        executar(QStringLiteral("INSERT INTO TBVENDASPAG (ID, VENDA, DATA, FORMA, VALOR, CANCELADA, CX, VENDEDOR) "
                                "VALUES (%1, '%2', '%3', '%4', %5, %6, '%7', '%8')")
                     .arg(QString::number(id), QString::fromUtf8(venda), data.toString(Qt::ISODate),
                          QString::fromUtf8(forma), QString::fromUtf8(valor), QString::fromUtf8(cancelada),
                          QString::fromUtf8(cx), QString::fromUtf8(vendedor)));
    }

    // cancelada is a word in this table, "NAO" by default, not the "N" of the sales tables. total
    // is unquoted and needs a decimal point.
    void nfe(int id, const QDate &data, const char *pagamento, const char *total, const char *cancelada = "NAO",
             const char *natureza = "VENDA")
    {
        executar(QStringLiteral("INSERT INTO TBNFE (ID, DATAEMISSAO, PAGAMENTO, VL_TOTAL_NOTA, CANCELADA, NATUREZA) "
                                "VALUES (%1, '%2', '%3', %4, '%5', '%6')")
                     .arg(QString::number(id), data.toString(Qt::ISODate), QString::fromUtf8(pagamento),
                          QString::fromUtf8(total), QString::fromUtf8(cancelada), QString::fromUtf8(natureza)));
    }

    // custo and comissao accept null or a number. An apostrophe in descricao has to be doubled, as
    // in "CAIXA D''AGUA", since the text goes inside quotes.
    void produto(const char *cod, const char *descricao, const char *custo = "null", const char *comissao = "null")
    {
        executar(QStringLiteral("INSERT INTO TBPRODUTOS (COD, DESCRICAO, UND, UNIDADE, CUSTO, COMISSAO, ATIVO) VALUES "
                                "('%1', '%2', 'UN', 'UNIDADE', %3, %4, 'S')")
                     .arg(QString::fromUtf8(cod), QString::fromUtf8(descricao), QString::fromUtf8(custo),
                          QString::fromUtf8(comissao)));
    }

    // Venda refers to customer "00000001" by default, so a test whose query joins the customers
    // inserts that code here.
    void cliente(const char *cod, const char *nome)
    {
        executar(QStringLiteral("INSERT INTO TBCLIENTES (COD, NOME) VALUES ('%1', '%2')")
                     .arg(QString::fromUtf8(cod), QString::fromUtf8(nome)));
    }
};
