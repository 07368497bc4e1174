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
// add up to, in whatever order they arrived. The balances chain in ID order, so that is also the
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
    "WHERE E.PRODUTO = P.COD AND E.DATA <= CAST(%1 AS DATE)), 0)";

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
    {"TOTAL", "X.ESTOQUE * COALESCE(X.CUSTO_C, 0) AS NUMERIC(18,4)"},
    {"C_TOTAL", "X.ESTOQUE * COALESCE(X.PRECO, 0) AS NUMERIC(18,4)"},
};

const ListagemEstoque Listagens[] = {
    {"PC_ESTOQUES_GERAL", false, "COALESCE(P.ATIVO, 'S') = 'S'", EstoqueAtual, ColunasLista},
    {"PC_ESTOQUES_GERAL_INATIVO", false, "COALESCE(P.ATIVO, 'S') <> 'S'", EstoqueAtual, ColunasLista},
    {"PC_EST_GERAL_INVENT", false, nullptr, EstoqueAtual, ColunasValor},
    {"PC_ESTOQUES_DATA", true, "CAST(%1 AS DATE) IS NOT NULL", EstoqueNaData, ColunasValor},
};

} // namespace

QString produtosEmOrdem(const QString &sql, bool somarAteAData)
{
    static const QRegularExpression forma(
        QStringLiteral("^\\s*select\\s+\\*\\s+from\\s+(\\w+)(?:\\s*\\(\\s*(:\\w+|'[^']*')\\s*\\))?\\s+"
                       "(?:where\\s+(.*?)\\s+)?order\\s+by\\s+descricao\\s*$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = forma.match(sql);
    if (!m.hasMatch())
        return sql;
    const QString nome = m.captured(1);
    const QString data = m.captured(2);
    const auto l = std::find_if(std::begin(Listagens), std::end(Listagens), [&](const ListagemEstoque &x) {
        return nome.compare(QLatin1String(x.procedimento), Qt::CaseInsensitive) == 0;
    });
    if (l == std::end(Listagens) || l->comData == data.isEmpty())
        return sql;
    // The products off the description index with their own columns and stock (X, read once per
    // row), the procedure's columns over them (Y) and the filter over those, as it was written: the
    // filters are the launchers' own texts, never anything typed by the user.
    const auto comData = [&](const char *s) {
        return l->comData ? QString::fromLatin1(s).arg(data) : QString::fromLatin1(s);
    };
    const QString estoque = comData(l->comData && somarAteAData ? EstoqueAteAData : l->estoque);
    QStringList proprias, colunas;
    for (const auto &[coluna, expressao] : l->colunas) {
        const QString e = QString::fromLatin1(expressao);
        if (e.startsWith(u"X."))
            colunas << QStringLiteral("CAST(%1) AS %2").arg(e, QLatin1String(coluna));
        else {
            proprias << QStringLiteral("CAST(%1) AS %2").arg(QString(e).replace(QLatin1String("%E"), estoque),
                                                              QLatin1String(coluna));
            colunas << QStringLiteral("X.") + QLatin1String(coluna);
        }
    }
    const QString produtos = l->produtos ? QStringLiteral(" WHERE ") + comData(l->produtos) : QString();
    const QString filtro = m.captured(3);
    return QStringLiteral("SELECT * FROM (SELECT %1 FROM (SELECT %2 FROM TBPRODUTOS P%3 PLAN (P ORDER "
                          "IX_TBPRODUTOS_DESCRICAO) ORDER BY P.DESCRICAO) X) Y%4")
        .arg(colunas.join(QLatin1String(", ")), proprias.join(QLatin1String(", ")), produtos,
             filtro.isEmpty() ? QString() : QStringLiteral(" WHERE ") + filtro);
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

// Whether fewer movements lie on or before `data` than after it, told by the numbers of the
// movements (given in the order they come): the first one dated after the date is past the middle.
bool poucosMovimentosAte(fb::Conexao &conexao, const QDate &data)
{
    fb::Transacao t(conexao, fb::OpcoesTransacao::leitura());
    fb::Comando c(t, QStringLiteral("SELECT (SELECT FIRST 1 R.ID FROM TBESTOQUESDET R WHERE R.DATA > :DT ORDER BY R.DATA), "
                                    "GEN_ID(GEN_TBESTOQUESDET_ID, 0) FROM RDB$DATABASE"));
    c.definir(QStringLiteral("DT"), data);
    const bool poucos = c.executarUmaLinha() && !c.campo(0).nulo() && c.campo(0).inteiro() * 2 < c.campo(1).inteiro();
    c.fecharCursor();
    t.commit();
    return poucos;
}

} // namespace

QString TfrmRelEstoqueData::consultaDados() const
{
    const fb::Comando::Valor *dt = parametro(QStringLiteral("DT"));
    const bool somar = dt && std::holds_alternative<QDate>(*dt) && std::get<QDate>(*dt).isValid()
                       && poucosMovimentosAte(m_conexao, std::get<QDate>(*dt));
    return produtosEmOrdem(qrPadrao, somar);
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
