/*
 * Flattens a customer's sales, their items and their open instalments into one table whose TIPO
 * column tells what each row is, then prints that table through a single detail band.
 * definirCliente and definirLegendas have to run before the bands are built: lerBlocos binds the
 * stored customer and date, and montarBandas copies the captions as they stand. The totals in the
 * closing band are the ones the caller hands in; nothing here sums the printed rows or compares
 * them with those totals.
 */
#include "credit/untRelDetVendasCred.h"

#include "platform/FormatoBR.h"
#include "platform/relatorio/Formato.h"
#include "shell/untDados.h"

#include <map>

using rel::Alinhamento;
using rel::Banda;
using rel::Contexto;
using rel::Fonte;
using rel::Item;
using rel::TipoBanda;

namespace {

// The customer's open instalments by due date; the sales are their distinct NDOC in that order.
const QString SqlParcelas = QStringLiteral("select *  from PCCREDIARIO(:cli,:dt)\norder by VCM");
// Run once per sale with a new :NDOC; the order by id fixes the order in which the items print.
const QString SqlItens = QStringLiteral("select * from pc_produtos_venda(:NDOC)\norder by id");

// One set of columns serves every kind of row, and a row leaves the columns of the other kinds
// null. TIPO must stay first because linha() writes it at index 0, and each name given to pos()
// must be listed here.
const QStringList ColunasBloco{
    QStringLiteral("TIPO"),   QStringLiteral("NDOC"),      QStringLiteral("VD_DATA"), QStringLiteral("VD_HORA"),
    QStringLiteral("VD_VALOR"), QStringLiteral("COD"),     QStringLiteral("DESCRICAO"), QStringLiteral("PRECO"),
    QStringLiteral("QUANTIDADE"), QStringLiteral("TOTAL"), QStringLiteral("CD"),      QStringLiteral("DOCUMENTO"),
    QStringLiteral("VCM"),    QStringLiteral("VO"),        QStringLiteral("VP"),      QStringLiteral("VALOR"),
};

// Height of a detail row and of each caption line. The row texts start at 0.3 and are 4 high, so
// they end at 4.3, inside the 4.5.
constexpr double Linha = 4.5;

QString legenda(const QString &rotulo, const std::optional<Decimal> &valor)
{
    // A total without a value prints as zero, and trimming drops the padding to width 12 so the
    // amount follows its label directly.
    return rotulo + formatarN(valor.value_or(Decimal()), 12, 2).trimmed();
}

} // namespace

// Reads the connection and the caixa from dmDados, which must therefore exist before this
// constructor is used.
TfrmRelDetVendasCred::TfrmRelDetVendasCred() : TfrmRelDetVendasCred(dmDados->BDCorvantel, dmDados->caixa()) {}

TfrmRelDetVendasCred::TfrmRelDetVendasCred(fb::Conexao &conexao, QString caixa)
    : TfrmRelatorioBase(conexao, std::move(caixa))
{
    titulo = QStringLiteral("DETALHES DAS VENDAS EM CREDIÁRIO - PARCELAS ABERTAS");
    legendaPagina = QStringLiteral("PAG.: ");
    legendaTotalPaginas = QStringLiteral("DE     ");
}

// Only stores the values; the queries run later, in lerBlocos.
void TfrmRelDetVendasCred::definirCliente(const QString &cliente, const QDate &dt)
{
    m_cliente = cliente;
    m_dt = dt;
}

void TfrmRelDetVendasCred::definirLegendas(const QString &cod, const QString &nome, const TotaisCrediario &totais)
{
    lbCliente = QStringLiteral("CLIENTE: ") + cod + QStringLiteral(" - ") + nome;
    lbPrincipal = legenda(QStringLiteral("VALOR PRINCIPAL: R$ "), totais.principal);
    lbJuros = legenda(QStringLiteral("VALOR DOS JUROS: R$ "), totais.juros);
    lbCorrigido = legenda(QStringLiteral("VALOR CORRIGIDO: R$ "), totais.comJuros);
}

// Works in two passes: the first groups the instalment rows by sale, the second writes each sale's
// block. Instalments with NDOC 7, 9, 7 give the sales 7 and 9 with the row lists {0, 2} and {1},
// so both instalments of 7 print together before the block of 9.
std::shared_ptr<const rel::Tabela> TfrmRelDetVendasCred::lerBlocos()
{
    auto tabela = std::make_shared<rel::Tabela>(ColunasBloco);
    const int n = int(ColunasBloco.size());
    auto linha = [&](const QString &tipo) {
        std::vector<QVariant> l(static_cast<size_t>(n));
        l[0] = tipo;
        return l;
    };
    // indexOf gives -1 for an unknown name, which as size_t would index far outside the row.
    auto pos = [](const char *coluna) { return size_t(ColunasBloco.indexOf(QString::fromLatin1(coluna))); };

    // One read transaction serves both queries and is committed after the last block.
    fb::Transacao t(m_conexao, fb::OpcoesTransacao::leitura());
    fb::Comando q(t, SqlParcelas);
    q.definir(QStringLiteral("cli"), m_cliente).definir(QStringLiteral("dt"), m_dt);
    const rel::Tabela parcelas = rel::Tabela::deComando(q);
    // The sales in the order of their first due date, each with its instalments.
    std::vector<QVariant> vendas;
    // The map sorts by its key, so the order of printing is kept apart, in vendas.
    std::map<QString, std::vector<int>> parcelasDaVenda;
    for (int i = 0; i < parcelas.linhas(); ++i) {
        const QVariant ndoc = parcelas.valor(i, QStringLiteral("NDOC"));
        // Instalments without NDOC gather under the empty key and form one block of their own.
        const QString chave = ndoc.isNull() ? QString() : ndoc.toString();
        auto &lista = parcelasDaVenda[chave];
        // An empty list means this sale has not been seen yet, so it enters vendas just once, at
        // its earliest due date.
        if (lista.empty())
            vendas.push_back(ndoc);
        lista.push_back(i);
    }
    fb::Comando itens(t, SqlItens);
    for (const QVariant &ndoc : vendas) {
        const std::vector<int> &minhas = parcelasDaVenda[ndoc.isNull() ? QString() : ndoc.toString()];
        // The list cannot be empty, since a sale enters vendas together with its first index. The
        // sale's date, time and value are taken from that first instalment row.
        const int primeira = minhas.front();
        auto v = linha(QStringLiteral("V"));
        v[pos("NDOC")] = ndoc;
        for (const char *c : {"VD_DATA", "VD_HORA", "VD_VALOR"})
            v[pos(c)] = parcelas.valor(primeira, QString::fromLatin1(c));
        tabela->adicionar(v);

        // Without NDOC there is nothing to look items up by; the block then holds just the sale
        // row and its instalments.
        if (!ndoc.isNull()) {
            itens.definir(QStringLiteral("NDOC"), ndoc.toString());
            itens.executar();
            bool titulos = false;
            while (itens.proximo()) {
                // The titles wait for the first item, so a sale without items prints no empty
                // heading.
                if (!titulos) {
                    tabela->adicionar(linha(QStringLiteral("TI")));
                    titulos = true;
                }
                auto it = linha(QStringLiteral("I"));
                for (const char *c : {"COD", "DESCRICAO", "PRECO", "QUANTIDADE", "TOTAL"})
                    it[pos(c)] = itens[QString::fromLatin1(c)].variante();
                tabela->adicionar(it);
            }
            // Closes the cursor before the loop binds the next NDOC and executes the same command
            // again.
            itens.fecharCursor();
        }

        tabela->adicionar(linha(QStringLiteral("TP")));
        // The indexes were stored in ascending order, so the instalments of a sale stay sorted by
        // due date.
        for (int i : minhas) {
            auto p = linha(QStringLiteral("P"));
            for (const char *c : {"CD", "DOCUMENTO", "VCM", "VO", "VP", "VALOR"})
                p[pos(c)] = parcelas.valor(i, QString::fromLatin1(c));
            tabela->adicionar(p);
        }
    }
    t.commit();
    return tabela;
}

void TfrmRelDetVendasCred::montarBandas(rel::Relatorio &r)
{
    r.dados = lerBlocos();
    const double largura = papel.larguraUtil();
    bandaLoja(r);
    Banda &tit = bandaTitulo(r);
    // The customer caption goes right below what bandaTitulo already placed, at the band's current
    // height, and the band then grows by 4.5 + 1 = 5.5 to hold it.
    tit.adicionar(Item::rotulo({0, tit.altura, largura, Linha}, lbCliente, Fonte::negritoDe(9), Alinhamento::Centro));
    tit.altura += Linha + 1;
    tit.reguaInferior = true;

    // The texts of all five row kinds lie on top of each other in this one band; a row shows those
    // of its own TIPO and the others come out empty.
    Banda &det = r.adicionarBanda(TipoBanda::Detalhe, Linha);
    const Fonte normal = Fonte::de(8), negrito = Fonte::negritoDe(8);
    // One text of the row when its kind is `tipo`.
    auto quando = [&det](const char *tipo, QRectF caixa, std::function<QString(const Contexto &)> texto, Fonte fonte,
                         Alinhamento a = Alinhamento::Esquerda) {
        // The stored function keeps copies of t and texto, as both are local to this call and the
        // item is evaluated later, for each row.
        const QString t = QString::fromLatin1(tipo);
        det.adicionar(Item::calculado(
            caixa, [t, texto](const Contexto &c) { return c.texto(QStringLiteral("TIPO")) == t ? texto(c) : QString(); },
            fonte, a));
    };
    // Fixed titles are decoded as UTF-8 because some have accents, such as "DESCRIÇÃO"; the column
    // names in campo are plain ASCII.
    auto fixo = [](const char *texto) {
        const QString s = QString::fromUtf8(texto);
        return [s](const Contexto &) { return s; };
    };
    auto campo = [](const char *coluna, const char *mascara = "") {
        const QString c = QString::fromLatin1(coluna), m = QString::fromLatin1(mascara);
        return [c, m](const Contexto &ctx) { return rel::formatarValor(ctx.valor(c), m); };
    };

    // The sale.
    quando("V", {0, 0.3, 14, 4}, fixo("VENDA"), negrito);
    quando("V", {14, 0.3, 22, 4}, campo("NDOC"), negrito);
    quando("V", {40, 0.3, 10, 4}, fixo("DATA"), negrito);
    quando("V", {50, 0.3, 22, 4}, campo("VD_DATA", "dd/mm/yyyy"), normal);
    quando("V", {76, 0.3, 10, 4}, fixo("HORA"), negrito);
    quando("V", {86, 0.3, 20, 4}, campo("VD_HORA", "hh:mm:ss"), normal);
    quando("V", {110, 0.3, 14, 4}, fixo("VALOR"), negrito);
    quando("V", {124, 0.3, 35, 4}, campo("VD_VALOR", "R$ #,##0.00"), normal);
    // Its items.
    const double xi[] = {8, 36, 116, 141, 161};
    // Each column starts 2 after the end of the one before: 8 + 26 + 2 = 36, 36 + 78 + 2 = 116. A
    // changed width means moving the following positions too.
    const double li[] = {26, 78, 23, 18, 29};
    const char *ti[] = {"PRODUTO", "DESCRIÇÃO", "PREÇO", "QNT", "TOTAL"};
    const char *ci[] = {"COD", "DESCRICAO", "PRECO", "QUANTIDADE", "TOTAL"};
    const char *mi[] = {"", "", "#,##0.00", "0.00", "#,##0.00"};
    // The arrays run in parallel by index, and title and value share one box so that they line up.
    // From index 2 on the columns are numbers and align right.
    for (int i = 0; i < 5; ++i) {
        const Alinhamento a = i >= 2 ? Alinhamento::Direita : Alinhamento::Esquerda;
        quando("TI", {xi[i], 0.3, li[i], 4}, fixo(ti[i]), negrito, a);
        quando("I", {xi[i], 0.3, li[i], 4}, campo(ci[i], mi[i]), normal, a);
    }
    // Its open instalments.
    const double xp[] = {8, 36, 70, 96, 128, 160};
    const double lp[] = {26, 32, 24, 30, 30, 30};
    const char *tp[] = {"DOCUMENTO", "TIPO", "VENC.", "VAL. DA PARCELA", "VAL. PAGO", "VAL. ATUAL"};
    // The titles differ from the field names: "DOCUMENTO" shows CD, and "TIPO" shows the field
    // DOCUMENTO, not the row kind kept in the TIPO column.
    const char *cp[] = {"CD", "DOCUMENTO", "VCM", "VO", "VP", "VALOR"};
    const char *mp[] = {"", "", "dd/mm/yyyy", "#,##0.00", "#,##0.00", "#,##0.00"};
    for (int i = 0; i < 6; ++i) {
        const Alinhamento a = i >= 3 ? Alinhamento::Direita : Alinhamento::Esquerda;
        quando("TP", {xp[i], 0.3, lp[i], 4}, fixo(tp[i]), negrito, a);
        quando("P", {xp[i], 0.3, lp[i], 4}, campo(cp[i], mp[i]), normal, a);
    }

    // Height 16.5 for three captions at 2, 6.5 and 11, the last ending at 15.5.
    Banda &sum = r.adicionarBanda(TipoBanda::Sumario, 3 * Linha + 3);
    sum.adicionar(Item::regua(0.5, 0, largura, 0.2));
    double y = 2;
    for (const QString &l : {lbPrincipal, lbJuros, lbCorrigido}) {
        sum.adicionar(Item::rotulo({0, y, largura, Linha}, l, negrito, Alinhamento::Direita));
        y += Linha;
    }
    bandaRodape(r);
}
