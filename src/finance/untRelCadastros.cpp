#include "finance/untRelCadastros.h"
#include "platform/TextoUtf8.h"

#include "platform/Ambiente.h"
#include "platform/FormatoBR.h"
#include "platform/relatorio/Formato.h"
#include "shell/untDados.h"

#include <QRegularExpression>

#include <algorithm>
#include <span>

using rel::Alinhamento;

namespace {

// SQL texts as the layouts keep them, one line each.
QString linhas(std::initializer_list<const char *> l)
{
    QStringList t;
    for (const char *s : l)
        t << QString::fromUtf8(s);
    return t.join(QLatin1Char('\n'));
}

void slot(std::array<QString, 4> &sql, SlotSql s, std::initializer_list<const char *> l) { sql[size_t(s)] = linhas(l); }

ColunaRelatorio colunaTexto(const char *titulo, const char *campo, double largura)
{
    return {u(titulo), u(campo), largura};
}
ColunaRelatorio colunaNumero(const char *titulo, const char *campo, double largura, const char *formato)
{
    return {u(titulo), u(campo), largura, u(formato), Alinhamento::Direita};
}

// Stock quantities: two places, and the third of a weighed product's grams when there is one.
const char *const Quantidade = "0.00#";

// COD, DESCRICAO, "REF.", ESTOQUE, UND, "PREÇO": the stock lists.
std::vector<ColunaRelatorio> colunasEstoque()
{
    return {colunaTexto("COD", "COD", 18),        colunaTexto("DESCRICAO", "DESCRICAO", 85),
            colunaTexto("REF.", "REFERENCIA", 22), colunaNumero("ESTOQUE", "ESTOQUE", 20, Quantidade),
            colunaTexto("UND", "UND", 10),         colunaNumero("PREÇO", "PRECO", 20, "R$ 0.00")};
}

// COD, "COD. BARRAS", DESCRICAO, CUSTO, ESTOQUE, UND, TOTAL: the valued count lists.
std::vector<ColunaRelatorio> colunasContagem()
{
    return {colunaTexto("COD", "COD", 16),           colunaTexto("COD. BARRAS", "BARRAS", 26),
            colunaTexto("DESCRICAO", "DESCRICAO", 64), colunaNumero("CUSTO", "CUSTO_C", 20, "R$ 0.00"),
            colunaNumero("ESTOQUE", "ESTOQUE", 18, Quantidade), colunaTexto("UND", "UND", 8),
            colunaNumero("TOTAL", "TOTAL", 22, "#,##0.00")};
}

// The stock's value over the rows a total covers: ESTOQUE x `preco` of each row exact (three
// places by three), the sum rounded once to cents, half away from zero, as the stock value window
// sums it; never the lines' values cut to their places and added.
Decimal valorExatoDoEstoque(const rel::Contexto &c, const QString &preco)
{
    if (!c.tabela)
        return {};
    const int estoque = c.tabela->coluna(QStringLiteral("ESTOQUE")), valor = c.tabela->coluna(preco);
    __int128 soma = 0; // in 10^-8
    for (int l = c.inicio; l < c.fim; ++l) {
        const std::optional<Decimal> q = rel::valorDecimal(c.tabela->valor(l, estoque));
        const std::optional<Decimal> v = rel::valorDecimal(c.tabela->valor(l, valor));
        if (q && v)
            soma += __int128(q->bruto()) * v->bruto();
    }
    constexpr __int128 porCentavo = 1000000;
    __int128 centavos = soma / porCentavo;
    const __int128 resto = soma % porCentavo;
    if (resto * 2 >= porCentavo)
        ++centavos;
    else if (resto * 2 <= -porCentavo)
        --centavos;
    return Decimal::deEscalado(static_cast<std::int64_t>(centavos), 2);
}

// The summary's totals of TOTAL (stock x cost) and C_TOTAL (stock x price) from the exact values.
void somarEstoqueExato(rel::Relatorio &r)
{
    for (rel::Banda &b : r.bandas) {
        if (b.tipo != rel::TipoBanda::Sumario)
            continue;
        for (rel::Item &i : b.itens) {
            if (i.tipo != rel::Item::Tipo::Soma)
                continue;
            QString preco;
            if (i.coluna.compare(QLatin1String("TOTAL"), Qt::CaseInsensitive) == 0)
                preco = QStringLiteral("CUSTO_C");
            else if (i.coluna.compare(QLatin1String("C_TOTAL"), Qt::CaseInsensitive) == 0)
                preco = QStringLiteral("PRECO");
            else
                continue;
            i.tipo = rel::Item::Tipo::Calculado;
            i.calculo = [prefixo = i.texto, formato = i.formato, preco](const rel::Contexto &c) {
                return prefixo + rel::formatarNumero(valorExatoDoEstoque(c, preco), formato);
            };
            i.valorCalculado = [preco](const rel::Contexto &c) { return std::optional(valorExatoDoEstoque(c, preco)); };
        }
    }
}

} // namespace

QString mascararCpf(const QString &cpf) { return comMascara(cpf, TipoDocumento::Cpf); }

// ---- customers ---------------------------------------------------------------------------------

TfrmRelClientes::TfrmRelClientes() : TfrmRelClientes(dmDados->BDCorvantel, dmDados->caixa()) {}

TfrmRelClientes::TfrmRelClientes(fb::Conexao &conexao, QString caixa)
    : RelatorioLancado(conexao, std::move(caixa))
{
    titulo = u("RELATÓRIO GERAL DE CLIENTES");
    qrPadrao = linhas({"select * from TBCLIENTES", "Order By NOME"});
    slot(SQL, SlotSql::InsertSQL, {"select * from TBCLIENTES", "where bairro is null", "Order By NOME"});
    slot(SQL, SlotSql::DeleteSQL, {"select * from TBCLIENTES", "where bairro = :Br", "Order By NOME"});
    ColunaRelatorio cpf{u("CPF"), u("CPF"), 30};
    cpf.calculo = [](const rel::Contexto &c) { return mascararCpf(c.texto(u("CPF"))); };
    colunas = {colunaTexto("COD", "COD", 18), colunaTexto("NOME", "NOME", 70), colunaTexto("ENDEREÇO", "ENDERECO", 68), cpf};
}

TfrmRelAniversario::TfrmRelAniversario() : TfrmRelAniversario(dmDados->BDCorvantel, dmDados->caixa()) {}

TfrmRelAniversario::TfrmRelAniversario(fb::Conexao &conexao, QString caixa)
    : RelatorioLancado(conexao, std::move(caixa))
{
    titulo = u("Relação de Aniversariantes");
    linhasExtras << Ambiente::hoje().toString(u("dd/MM/yyyy"));
    legendaPagina = u("Pag.: ");
    legendaTotalPaginas = u("de ");
    rodapeImpresso = false;
    qrPadrao = linhas({"select * from TBCLIENTES", "WHERE EXTRACT(MONTH FROM NASCIMENTO) = :Mes AND EXTRACT(DAY FROM "
                       "NASCIMENTO) >= :DiaI AND EXTRACT(DAY FROM NASCIMENTO) <= :DiaF",
                       "ORDER BY NOME"});
    ColunaRelatorio fone{u("Fone"), u("FONE"), 30};
    fone.calculo = [](const rel::Contexto &c) { return comMascara(c.texto(u("FONE")), TipoDocumento::Fone); };
    colunas = {colunaTexto("Nome", "NOME", 100), colunaNumero("Nascimento", "NASCIMENTO", 28, "dd/mm/yyyy"), fone};
    colunas[1].alinhamento = Alinhamento::Esquerda;
}

// ---- products ----------------------------------------------------------------------------------

namespace {

// A column of a stock listing: its name and "expression AS type" (%E: the product's stock, 0
// without movements; X.: a value computed from the product's columns and stock).
struct ColunaListagem {
    const char *nome;
    const char *valor;
    const char *preco = nullptr; // X.: the stock times this column of the row
};

// A stock listing of the reports as its procedure gives it: which products (none: all), how each
// one's stock is found (%1: the procedure's date) and its columns in the procedure's order.
struct ListagemEstoque {
    const char *procedimento;
    bool comData;
    const char *produtos;
    const char *estoque;
    std::span<const ColunaListagem> colunas;
};

// A product's stock is the balance of its newest movement (SALDO: a weighed product's three places;
// ESTOQUE keeps two), none counting as 0. At a date it is what the movements dated on or before it
// (or undated) add up to, in whatever order they arrived. The balances chain in ID order, so that is also the
// current balance less the movements dated after it (one look-up and the few later movements of a
// recent date); for an early date the sum up to it reads fewer, off the product's date index.
const char *const EstoqueAtual = "COALESCE((SELECT FIRST 1 COALESCE(E.SALDO, E.ESTOQUE) FROM TBESTOQUESDET E "
                                 "WHERE E.PRODUTO = P.COD ORDER BY E.PRODUTO DESC, E.ID DESC), 0)";
const char *const EstoqueNaData =
    "COALESCE((SELECT FIRST 1 COALESCE(S.SALDO, S.ESTOQUE) FROM TBESTOQUESDET S WHERE S.PRODUTO = P.COD "
    "ORDER BY S.PRODUTO DESC, S.ID DESC), 0) - COALESCE((SELECT SUM(COALESCE(E.ENTRADA, 0) - COALESCE(E.SAIDA, 0)) "
    "FROM TBESTOQUESDET E WHERE E.PRODUTO = P.COD AND E.DATA > CAST(%1 AS DATE)), 0)";
const char *const EstoqueAteAData =
    "COALESCE((SELECT SUM(COALESCE(E.ENTRADA, 0) - COALESCE(E.SAIDA, 0)) FROM TBESTOQUESDET E "
    "WHERE E.PRODUTO = P.COD AND (E.DATA <= CAST(%1 AS DATE) OR E.DATA IS NULL)), 0)";

const ColunaListagem ColunasLista[] = {
    {"COD", "P.COD AS CHAR(8)"},
    {"DESCRICAO", "P.DESCRICAO AS VARCHAR(200)"},
    {"REFERENCIA", "P.REFERENCIA AS VARCHAR(15)"},
    {"ESTOQUE", "%E AS NUMERIC(18,3)"},
    {"UND", "P.UND AS VARCHAR(2)"},
    {"PRECO", "P.PRECO AS NUMERIC(18,3)"},
    {"ESTOQUEMIN", "P.ESTOQUEMIN AS NUMERIC(18,3)"},
    {"ESTOQUEIDEAL", "P.ESTOQUEIDEAL AS NUMERIC(18,3)"},
    {"GRUPO", "P.GRUPO AS CHAR(8)"},
    {"MARCA", "P.MARCA AS VARCHAR(20)"},
    {"CUSTO_C", "P.CUSTO AS NUMERIC(18,3)"},
};
const ColunaListagem ColunasValor[] = {
    {"COD", "P.COD AS CHAR(8)"},
    {"BARRAS", "P.BARRAS AS VARCHAR(14)"},
    {"DESCRICAO", "P.DESCRICAO AS VARCHAR(200)"},
    {"CUSTO_C", "P.CUSTO AS NUMERIC(18,3)"},
    {"MARGEM", "P.MARGEM AS NUMERIC(18,3)"},
    {"PRECO", "P.PRECO AS NUMERIC(18,3)"},
    {"ESTOQUE", "%E AS NUMERIC(18,3)"},
    {"UND", "P.UND AS VARCHAR(2)"},
    {"TOTAL", "X.ESTOQUE * COALESCE(X.CUSTO_C, 0) AS NUMERIC(18,4)", "CUSTO_C"},
    {"C_TOTAL", "X.ESTOQUE * COALESCE(X.PRECO, 0) AS NUMERIC(18,4)", "PRECO"},
};

const ListagemEstoque Listagens[] = {
    {"PC_ESTOQUES_GERAL", false, "COALESCE(P.ATIVO, 'S') = 'S'", EstoqueAtual, ColunasLista},
    {"PC_ESTOQUES_GERAL_INATIVO", false, "COALESCE(P.ATIVO, 'S') <> 'S'", EstoqueAtual, ColunasLista},
    {"PC_EST_GERAL_INVENT", false, nullptr, EstoqueAtual, ColunasValor},
    {"PC_ESTOQUES_DATA", true, nullptr, EstoqueNaData, ColunasValor},
};

} // namespace

namespace {

// A statement of a stock listing: which one, its date's text (a parameter or a literal) and its filter.
struct FormaListagem {
    const ListagemEstoque *listagem;
    QString data;
    QString filtro;
};

std::optional<FormaListagem> formaListagem(const QString &sql)
{
    static const QRegularExpression forma(
        QStringLiteral("^\\s*select\\s+\\*\\s+from\\s+(\\w+)(?:\\s*\\(\\s*(:\\w+|'[^']*')\\s*\\))?\\s+"
                       "(?:where\\s+(.*?)\\s+)?order\\s+by\\s+descricao\\s*$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = forma.match(sql);
    if (!m.hasMatch())
        return std::nullopt;
    const QString nome = m.captured(1);
    const QString data = m.captured(2);
    const auto l = std::find_if(std::begin(Listagens), std::end(Listagens), [&](const ListagemEstoque &x) {
        return nome.compare(QLatin1String(x.procedimento), Qt::CaseInsensitive) == 0;
    });
    if (l == std::end(Listagens) || l->comData == data.isEmpty())
        return std::nullopt;
    return FormaListagem{&*l, data, m.captured(3)};
}

// The products, `colunas` of each, off the description index in its order.
QString produtosPorDescricao(const QStringList &colunas, const QStringList &condicoes)
{
    return QStringLiteral("SELECT %1 FROM TBPRODUTOS P%2 PLAN (P ORDER IX_TBPRODUTOS_DESCRICAO) ORDER BY P.DESCRICAO")
        .arg(colunas.join(QLatin1String(", ")),
             condicoes.isEmpty() ? QString() : QStringLiteral(" WHERE ") + condicoes.join(QLatin1String(" AND ")));
}

// The products off the description index with their own columns and stock (X, read once per row),
// the procedure's columns over them (Y) and the filter over those, as it was written: the filters
// are the launchers' own texts, never anything typed by the user.
QString consultaListagem(const FormaListagem &f, const char *estoque, const QString &filtro)
{
    const ListagemEstoque &l = *f.listagem;
    const auto comData = [&](const char *s) {
        const QString t = QString::fromLatin1(s);
        return l.comData && t.contains(QLatin1String("%1")) ? t.arg(f.data) : t;
    };
    const QString e = comData(estoque);
    QStringList proprias, colunas;
    for (const auto &[coluna, expressao, preco] : l.colunas) {
        const QString x = QString::fromLatin1(expressao);
        if (!x.startsWith(u"X."))
            proprias << QStringLiteral("CAST(%1) AS %2").arg(QString(x).replace(QLatin1String("%E"), e), QLatin1String(coluna));
        colunas << (x.startsWith(u"X.") ? QStringLiteral("CAST(%1) AS %2").arg(x, QLatin1String(coluna))
                                        : QStringLiteral("X.") + QLatin1String(coluna));
    }
    // A listing at a date lists nothing without one.
    QStringList condicoes;
    if (l.produtos)
        condicoes << comData(l.produtos);
    if (l.comData)
        condicoes << QStringLiteral("CAST(%1 AS DATE) IS NOT NULL").arg(f.data);
    return QStringLiteral("SELECT * FROM (SELECT %1 FROM (%2) X) Y%3")
        .arg(colunas.join(QLatin1String(", ")), produtosPorDescricao(proprias, condicoes),
             filtro.isEmpty() ? QString() : QStringLiteral(" WHERE ") + filtro);
}

// The products alone for a whole read: their own columns as the table keeps them (the listings'
// types are the table's, so nothing is cast), in the listing's order. Only listings at a date are
// read whole, and their filter of products names no date.
QString consultaProdutos(const ListagemEstoque &l)
{
    QStringList proprias;
    for (const auto &[coluna, expressao, preco] : l.colunas) {
        const QString x = QString::fromLatin1(expressao);
        if (!x.startsWith(u"X.") && !x.contains(QLatin1String("%E")))
            proprias << QStringLiteral("%1 AS %2").arg(x.section(QLatin1String(" AS "), 0, 0), QLatin1String(coluna));
    }
    return produtosPorDescricao(proprias, l.produtos ? QStringList{QLatin1String(l.produtos)} : QStringList());
}

} // namespace

QString produtosEmOrdem(const QString &sql, bool somarAteAData)
{
    const std::optional<FormaListagem> f = formaListagem(sql);
    if (!f)
        return sql;
    const ListagemEstoque &l = *f->listagem;
    return consultaListagem(*f, l.comData && somarAteAData ? EstoqueAteAData : l.estoque, f->filtro);
}

// ---- the stock at a date read whole ----------------------------------------------------------

namespace {

// A filter of the stock at a date the whole read applies itself: ESTOQUE against a number.
struct FiltroEstoque {
    QString operador;
    Decimal valor;
    bool aceita(const Decimal &e) const
    {
        if (operador == u">")
            return e > valor;
        if (operador == u">=")
            return e >= valor;
        if (operador == u"<")
            return e < valor;
        if (operador == u"<=")
            return e <= valor;
        if (operador == u"=")
            return e == valor;
        return e != valor;
    }
};

// None filters nothing; a filter of another form has no whole read.
std::optional<std::optional<FiltroEstoque>> filtroEstoque(const QString &filtro)
{
    if (filtro.trimmed().isEmpty())
        return std::optional<FiltroEstoque>();
    static const QRegularExpression forma(QStringLiteral("^\\s*(\\(?)\\s*estoque\\s*(>=|<=|<>|!=|=|>|<)\\s*(-?\\d+(?:\\.\\d+)?)\\s*(\\)?)\\s*$"),
                                          QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = forma.match(filtro);
    if (!m.hasMatch() || m.captured(1).isEmpty() != m.captured(4).isEmpty())
        return std::nullopt;
    const std::optional<Decimal> valor = Decimal::deTexto(m.captured(3));
    if (!valor)
        return std::nullopt;
    return std::optional(FiltroEstoque{m.captured(2), *valor});
}

// A product's code as the movements name it, its bytes the key: CHAR and VARCHAR compare without
// trailing blanks. Looked up without a copy; a key kept is copied.
QByteArrayView chaveProduto(QByteArrayView cod)
{
    while (cod.endsWith(' '))
        cod.chop(1);
    return cod;
}
QByteArray semCopia(QByteArrayView cod) { return QByteArray::fromRawData(cod.data(), cod.size()); }
template<typename V>
using PorProduto = QHash<QByteArray, V>;

// A product absent has none: 0.
Decimal daquele(const PorProduto<Decimal> &m, QByteArrayView cod) { return m.value(semCopia(cod)); }

Decimal decimalOuZero(const fb::Campo &c) { return c.nulo() ? Decimal() : c.decimal(); }
Decimal decimalOuZero(const QVariant &v) { return v.isNull() ? Decimal() : v.value<Decimal>(); }

// The movements on either side of `data`, told by their numbers (given in the order they come):
// the newest number, and the first one dated after the date by date order (0: none is; the
// numbers start at 1).
struct DivisaoDaData {
    std::int64_t ultimo = 0;
    std::int64_t depois = 0;
    // Fewer on or before the date: the first one after it is short of the middle.
    bool poucosAte() const { return depois > 0 && depois * 2 < ultimo; }
};

DivisaoDaData divisaoDaData(fb::Transacao &t, const QDate &data)
{
    fb::Comando c(t, QStringLiteral("SELECT (SELECT FIRST 1 R.ID FROM TBESTOQUESDET R WHERE R.DATA > :DT ORDER BY R.DATA), "
                                    "GEN_ID(GEN_TBESTOQUESDET_ID, 0) FROM RDB$DATABASE"));
    c.definir(QStringLiteral("DT"), data);
    DivisaoDaData d;
    if (c.executarUmaLinha()) {
        d.depois = c.campo(0).nulo() ? 0 : c.campo(0).inteiro();
        d.ultimo = c.campo(1).inteiro();
    }
    c.fecharCursor();
    return d;
}

// The first movement by number dated after `data`; none when none is.
std::optional<std::int64_t> primeiroDepois(fb::Transacao &t, const QDate &data)
{
    fb::Comando c(t, QStringLiteral("SELECT MIN(E.ID) FROM TBESTOQUESDET E WHERE E.DATA > :DT"));
    c.definir(QStringLiteral("DT"), data);
    std::optional<std::int64_t> id;
    if (c.executarUmaLinha() && !c.campo(0).nulo())
        id = c.campo(0).inteiro();
    c.fecharCursor();
    return id;
}

// Each product's stock at `data`: the sum of its movements dated on or before it or undated, in
// one pass grouped by product (a product absent has none: 0).
PorProduto<Decimal> somasAteAData(fb::Transacao &t, const QDate &data)
{
    PorProduto<Decimal> somas;
    fb::Comando c(t, QStringLiteral("SELECT E.PRODUTO, SUM(COALESCE(E.ENTRADA, 0) - COALESCE(E.SAIDA, 0)) FROM TBESTOQUESDET E "
                                    "WHERE E.DATA <= :DT OR E.DATA IS NULL GROUP BY E.PRODUTO"));
    c.definir(QStringLiteral("DT"), data);
    c.executar();
    fb::lerEmParalelo(c, [&](const fb::LoteLido &lote) {
        for (std::size_t r = 0; r < lote.linhas.tamanho(); ++r)
            somas.insert(chaveProduto(lote.linhas.vista(r, 0)).toByteArray(), decimalOuZero(lote.linhas.variante(r, 1)));
    });
    return somas;
}

// The current balance less the movements dated after `data`. Every movement dated after it is
// numbered from the first of them (`desde`) on, so one pass over those numbers, in their order,
// gives each product that moved since its newest balance and what came after the date. A product
// that did not move since has the balance of its newest movement: looked up one at a time while
// few, then for every product in one pass in the table's order.
class SaldosMenosDepois {
public:
    SaldosMenosDepois(fb::Transacao &t, const QDate &data, std::optional<std::int64_t> desde) : m_t(t)
    {
        if (!desde)
            return;
        fb::Comando c(t, QStringLiteral("SELECT E.PRODUTO, IIF(E.DATA > :DT, COALESCE(E.ENTRADA, 0) - COALESCE(E.SAIDA, 0), 0), "
                                        "COALESCE(E.SALDO, E.ESTOQUE) FROM TBESTOQUESDET E WHERE E.ID >= :ID ORDER BY E.ID"));
        c.definir(QStringLiteral("DT"), data);
        c.definir(QStringLiteral("ID"), static_cast<long long>(*desde));
        c.executar();
        fb::lerEmParalelo(c, [&](const fb::LoteLido &lote) {
            for (std::size_t r = 0; r < lote.linhas.tamanho(); ++r) {
                const QByteArrayView cod = chaveProduto(lote.linhas.vista(r, 0));
                auto m = m_movidos.find(semCopia(cod));
                if (m == m_movidos.end())
                    m = m_movidos.insert(cod.toByteArray(), Movido());
                m->depois += decimalOuZero(lote.linhas.variante(r, 1));
                m->saldo = decimalOuZero(lote.linhas.variante(r, 2));
            }
        });
    }

    Decimal estoque(QByteArrayView cod)
    {
        if (const auto i = m_movidos.constFind(semCopia(cod)); i != m_movidos.constEnd())
            return i->saldo - i->depois;
        if (m_todos)
            return daquele(*m_todos, cod);
        if (++m_procurados > ProcurasUmaAUma) {
            lerTodos();
            return daquele(*m_todos, cod);
        }
        if (!m_saldo) {
            m_saldo.emplace(m_t, QStringLiteral("SELECT FIRST 1 COALESCE(S.SALDO, S.ESTOQUE) FROM TBESTOQUESDET S "
                                                "WHERE S.PRODUTO = :P ORDER BY S.PRODUTO DESC, S.ID DESC"));
        }
        m_saldo->definir(QStringLiteral("P"), QString::fromUtf8(cod));
        const Decimal saldo = m_saldo->executarUmaLinha() ? decimalOuZero(m_saldo->campo(0)) : Decimal();
        m_saldo->fecharCursor();
        return saldo;
    }

private:
    static constexpr int ProcurasUmaAUma = 2000;

    void lerTodos()
    {
        m_todos.emplace();
        fb::Comando c(m_t, QStringLiteral("SELECT P.COD, (SELECT FIRST 1 COALESCE(S.SALDO, S.ESTOQUE) FROM TBESTOQUESDET S "
                                          "WHERE S.PRODUTO = P.COD ORDER BY S.PRODUTO DESC, S.ID DESC) FROM TBPRODUTOS P"));
        c.executar();
        while (c.proximo())
            m_todos->insert(chaveProduto(c.campo(0).vista()).toByteArray(), decimalOuZero(c.campo(1)));
    }

    // A product that moved since the first movement dated after the date: its newest balance and
    // what its movements dated after the date add up to.
    struct Movido {
        Decimal saldo, depois;
    };
    fb::Transacao &m_t;
    PorProduto<Movido> m_movidos;
    std::optional<PorProduto<Decimal>> m_todos;
    std::optional<fb::Comando> m_saldo;
    int m_procurados = 0;
};

rel::Tabela lerEstoqueNaData(fb::Transacao &t, const FormaListagem &f, const std::optional<FiltroEstoque> &filtro,
                             const QDate &data, LadoDaData lado)
{
    const ListagemEstoque &l = *f.listagem;
    QStringList nomes;
    for (const ColunaListagem &c : l.colunas)
        nomes << QLatin1String(c.nome);
    if (!data.isValid())
        return rel::Tabela(nomes); // a listing at a date lists nothing without one

    std::optional<PorProduto<Decimal>> somas;
    std::optional<SaldosMenosDepois> saldos;
    const DivisaoDaData divisao = lado == LadoDaData::Escolher ? divisaoDaData(t, data) : DivisaoDaData();
    std::optional<std::int64_t> desde;
    if (lado == LadoDaData::DepoisDaData || (lado == LadoDaData::Escolher && !divisao.poucosAte())) {
        desde = primeiroDepois(t, data);
        // A movement dated after the date among the early ones (a date typed wrong, long ago)
        // puts most of them after it: the sum up to the date reads fewer.
        if (lado == LadoDaData::Escolher && desde && *desde * 2 < divisao.ultimo)
            lado = LadoDaData::AteAData;
    }
    if (lado == LadoDaData::AteAData || (lado == LadoDaData::Escolher && divisao.poucosAte()))
        somas.emplace(somasAteAData(t, data));
    else
        saldos.emplace(t, data, desde);

    // The products in the listing's order, with their own columns; the stock and what is computed
    // from it are put in as each row is stored.
    fb::Comando produtos(t, consultaProdutos(l));
    int cod = -1;
    for (int i = 0; i < produtos.colunas(); ++i)
        if (produtos.nomeColuna(i) == u"COD")
            cod = i;
    const int estoque = int(nomes.indexOf(QStringLiteral("ESTOQUE")));
    // The columns computed from the stock: stock times a price of the row, with four places.
    std::vector<std::pair<int, int>> valores;
    for (const auto &[coluna, expressao, preco] : l.colunas)
        if (preco)
            valores.emplace_back(int(nomes.indexOf(QLatin1String(coluna))), int(nomes.indexOf(QLatin1String(preco))));
    rel::Tabela::AjusteLinha ajuste;
    ajuste.colunas = nomes;
    // The balances less what came after may look a product up (on the fetching thread, which has
    // the connection); the sums are looked up as the row is stored.
    if (saldos)
        ajuste.escolher = [&](fb::Comando &c) -> std::optional<QVariant> {
            return QVariant::fromValue(saldos->estoque(chaveProduto(c.campo(cod).vista())));
        };
    const int codNaTabela = int(nomes.indexOf(QStringLiteral("COD")));
    ajuste.ajustar = [&](std::vector<QVariant> &linha, const QVariant &estoqueDaLinha) {
        const Decimal e = somas ? daquele(*somas, chaveProduto(linha[std::size_t(codNaTabela)].toString().toUtf8()))
                                : estoqueDaLinha.value<Decimal>();
        if (filtro && !filtro->aceita(e))
            return false;
        linha[std::size_t(estoque)] = QVariant::fromValue(e);
        for (const auto &[valor, preco] : valores) {
            const QVariant &p = linha[std::size_t(preco)];
            linha[std::size_t(valor)] = QVariant::fromValue(p.isNull() ? Decimal() : e * p.value<Decimal>());
        }
        return true;
    };
    return rel::Tabela::deComandoEmParalelo(produtos, ajuste);
}

} // namespace

std::function<rel::Tabela(fb::Transacao &)> leituraEstoqueNaData(const QString &sql, const QDate &data, LadoDaData lado)
{
    const std::optional<FormaListagem> forma = formaListagem(sql);
    if (!forma || !forma->listagem->comData)
        return {};
    const std::optional<std::optional<FiltroEstoque>> filtro = filtroEstoque(forma->filtro);
    if (!filtro)
        return {};
    return [f = *forma, filtro = *filtro, data, lado](fb::Transacao &t) { return lerEstoqueNaData(t, f, filtro, data, lado); };
}

TfrmRelProdSql::TfrmRelProdSql() : TfrmRelProdSql(dmDados->BDCorvantel, dmDados->caixa()) {}

TfrmRelProdSql::TfrmRelProdSql(fb::Conexao &conexao, QString caixa) : RelatorioLancado(conexao, std::move(caixa))
{
    titulo = u("RELATÓRIO GERAL DE PRODUTOS");
    qrPadrao = linhas({"select * from PC_ESTOQUES_GERAL", "ORDER BY DESCRICAO"});
    colunas = colunasEstoque();
}

TfrmRelProdutos::TfrmRelProdutos() : TfrmRelProdutos(dmDados->BDCorvantel, dmDados->caixa()) {}

TfrmRelProdutos::TfrmRelProdutos(fb::Conexao &conexao, QString caixa) : RelatorioLancado(conexao, std::move(caixa))
{
    titulo = u("RELATÓRIO GERAL DE PRODUTOS");
    qrPadrao = linhas({"select * from PC_ESTOQUES_GERAL", "Order By DESCRICAO"});
    slot(SQL, SlotSql::RefreshSQL, {"select * from PC_ESTOQUES_GERAL", "where (grupo = :GRP)", "Order By DESCRICAO"});
    slot(SQL, SlotSql::ModifySQL,
         {"select * from PC_ESTOQUES_GERAL", "WHERE ESTOQUE <= ESTOQUEMIN", "Order By DESCRICAO"});
    slot(SQL, SlotSql::DeleteSQL, {"select * from PC_ESTOQUES_GERAL", "where (grupo = :GRP) AND (ESTOQUE <= ESTOQUEMIN)",
                                   "Order By DESCRICAO"});
    colunas = colunasEstoque();
}

TfrmRelProdutosMarca::TfrmRelProdutosMarca() : TfrmRelProdutosMarca(dmDados->BDCorvantel, dmDados->caixa()) {}

TfrmRelProdutosMarca::TfrmRelProdutosMarca(fb::Conexao &conexao, QString caixa)
    : RelatorioLancado(conexao, std::move(caixa))
{
    titulo = u("RELATÓRIO GERAL DE PRODUTOS POR MARCA");
    qrPadrao = linhas({"select * from PC_ESTOQUES_GERAL", "Order By DESCRICAO"});
    slot(SQL, SlotSql::ModifySQL, {"select * from PC_ESTOQUES_GERAL", "where marca like :marca", "Order By DESCRICAO"});
    colunas = {colunaTexto("COD", "COD", 18),          colunaTexto("DESCRICAO", "DESCRICAO", 72),
               colunaTexto("REF.", "REFERENCIA", 20),   colunaNumero("ESTOQUE", "ESTOQUE", 18, Quantidade),
               colunaNumero("IDEAL", "ESTOQUEIDEAL", 16, Quantidade), colunaTexto("UND", "UND", 9),
               colunaNumero("CUSTO", "CUSTO_C", 20, "R$ 0.00")};
}

TfrmRelProdutosCST::TfrmRelProdutosCST() : TfrmRelProdutosCST(dmDados->BDCorvantel, dmDados->caixa()) {}

TfrmRelProdutosCST::TfrmRelProdutosCST(fb::Conexao &conexao, QString caixa)
    : RelatorioLancado(conexao, std::move(caixa))
{
    qrPadrao = linhas({"select * from TBPRODUTOS", "Order By DESCRICAO"});
    colunas = {colunaTexto("COD", "COD", 18),           colunaTexto("DESCRICAO", "DESCRICAO", 92),
               colunaTexto("C.S.T", "SIT_TRIBUTARIA", 14), colunaTexto("CSOSN", "CSON", 14),
               colunaNumero("ICMS", "ICMS", 18, "0.00"),   colunaNumero("Redução", "ICMS_RED", 20, "0.00")};
}

TfrmRelInventario::TfrmRelInventario() : TfrmRelInventario(dmDados->BDCorvantel, dmDados->caixa()) {}

TfrmRelInventario::TfrmRelInventario(fb::Conexao &conexao, QString caixa)
    : RelatorioLancado(conexao, std::move(caixa))
{
    titulo = u("RELATÓRIO GERAL DE PRODUTOS COM PREÇO DE CUSTO");
    qrPadrao = linhas({"select * FROM PC_EST_GERAL_INVENT", "where estoque >=0", "ORDER BY DESCRICAO"});
    colunas = {colunaTexto("COD", "COD", 16),          colunaTexto("DESCRICAO", "DESCRICAO", 60),
               colunaNumero("CUSTO", "CUSTO_C", 17, "0.00"), colunaNumero("MARGEM", "MARGEM", 15, "0.00"),
               colunaNumero("PRECO", "PRECO", 17, "0.00"),   colunaNumero("ESTQ", "ESTOQUE", 15, Quantidade),
               colunaNumero("TOT. CUSTO", "TOTAL", 21, "#,##0.00"), colunaNumero("TOTAL", "C_TOTAL", 22, "#,##0.00")};
    totais = {{u("Valor total: "), u("C_TOTAL"), u("R$ #,##0.00")}, {u("Custo total: "), u("TOTAL"), u("R$ #,##0.00")}};
}

void TfrmRelInventario::montarBandas(rel::Relatorio &r)
{
    if (!ocultos.contains(u("RLBand6"))) {
        RelatorioLancado::montarBandas(r);
        somarEstoqueExato(r);
        return;
    }
    const auto guardados = std::move(totais);
    totais.clear();
    RelatorioLancado::montarBandas(r);
    totais = guardados;
}

TfrmRelEstoquepreco::TfrmRelEstoquepreco() : TfrmRelEstoquepreco(dmDados->BDCorvantel, dmDados->caixa()) {}

TfrmRelEstoquepreco::TfrmRelEstoquepreco(fb::Conexao &conexao, QString caixa)
    : RelatorioLancado(conexao, std::move(caixa))
{
    titulo = u("RELAÇÃO DE PRODUTOS - PREÇO DE CUSTO");
    qrPadrao = linhas({"select * FROM PC_EST_GERAL_INVENT", "where estoque >=0", "ORDER BY DESCRICAO"});
    colunas = colunasContagem();
    totais = {{u("TOTAL: "), u("TOTAL"), u("R$ #,##0.00")}};
}

void TfrmRelEstoquepreco::montarBandas(rel::Relatorio &r)
{
    // The footer in its own band right after the summary.
    r.rodapeFlutuante = true;
    RelatorioLancado::montarBandas(r);
    somarEstoqueExato(r);
}

TfrmRelEstoqueData::TfrmRelEstoqueData() : TfrmRelEstoqueData(dmDados->BDCorvantel, dmDados->caixa()) {}

TfrmRelEstoqueData::TfrmRelEstoqueData(fb::Conexao &conexao, QString caixa)
    : RelatorioLancado(conexao, std::move(caixa))
{
    titulo = u("RELATÓRIO DE ESTOQUE EM  ");
    qrPadrao = linhas({"select * FROM PC_ESTOQUES_DATA(:dt)", "where estoque > 0", "ORDER BY DESCRICAO"});
    colunas = colunasContagem();
    totais = {{u("TOTAL: "), u("TOTAL"), u("#,##0.00")}};
}

namespace {

// The date of the report's statement: its parameter's value, or the date written in it.
QDate dataDoRelatorio(const TfrmRelatorioBase &r, const QString &sql)
{
    static const QRegularExpression data(QStringLiteral("\\(\\s*(?::(\\w+)|'([^']*)')\\s*\\)"));
    const QRegularExpressionMatch m = data.match(sql);
    if (!m.hasMatch())
        return {};
    if (!m.captured(1).isEmpty()) {
        const fb::Comando::Valor *dt = r.parametro(m.captured(1));
        return dt && std::holds_alternative<QDate>(*dt) ? std::get<QDate>(*dt) : QDate();
    }
    return QDate::fromString(m.captured(2), Qt::ISODate);
}

} // namespace

QString TfrmRelEstoqueData::consultaDados() const
{
    const QDate data = dataDoRelatorio(*this, qrPadrao);
    if (!data.isValid())
        return produtosEmOrdem(qrPadrao);
    fb::Transacao t(m_conexao, fb::OpcoesTransacao::leitura());
    const bool somar = divisaoDaData(t, data).poucosAte();
    t.commit();
    return produtosEmOrdem(qrPadrao, somar);
}

TfrmRelatorioBase::LeituraInteira TfrmRelEstoqueData::leituraInteira() const
{
    return leituraEstoqueNaData(qrPadrao, dataDoRelatorio(*this, qrPadrao));
}

TfrmRelMargens::TfrmRelMargens() : TfrmRelMargens(dmDados->BDCorvantel, dmDados->caixa()) {}

TfrmRelMargens::TfrmRelMargens(fb::Conexao &conexao, QString caixa) : RelatorioLancado(conexao, std::move(caixa))
{
    titulo = u("RELATÓRIO GERAL DE PRODUTOS SEM MARGEM DE LUCRO");
    qrPadrao = u("select * from VW_MARGENS");
    colunas = {colunaTexto("COD", "COD", 20), colunaTexto("DESCRICAO", "DESCRICAO", 110), colunaNumero("MARGEM", "MARGEM", 20, "0.00"),
               colunaNumero("PREÇO", "VALOR", 25, "R$ 0.00")};
}

TfrmRelBarras::TfrmRelBarras() : TfrmRelBarras(dmDados->BDCorvantel, dmDados->caixa()) {}

TfrmRelBarras::TfrmRelBarras(fb::Conexao &conexao, QString caixa) : RelatorioLancado(conexao, std::move(caixa))
{
    titulo = u("RELAÇÃO DE PRODUTOS SEM  COD DE BARRAS");
    qrPadrao = linhas({"select * from VW_SEMBARRAS", "order by descricao"});
    slot(SQL, SlotSql::ModifySQL, {"select * from tbprodutos", "where custo = 0 or custo is null", "order by descricao"});
    colunas = {colunaTexto("COD", "COD", 22), colunaTexto("DESCRICAO", "DESCRICAO", 150)};
}

// ---- suggested price ---------------------------------------------------------------------------

namespace {

Decimal &percentualDaExecucao()
{
    static Decimal p;
    return p;
}

} // namespace

Decimal TfrmRelProdutosPercet::percentual() { return percentualDaExecucao(); }
void TfrmRelProdutosPercet::definirPercentual(Decimal p) { percentualDaExecucao() = p; }

std::optional<Decimal> TfrmRelProdutosPercet::precoSugerido(const std::optional<Decimal> &custo, Decimal p)
{
    if (!custo)
        return std::nullopt;
    return *custo + *custo * p / Decimal::deInteiro(100);
}
