/*
 * Reads a NF-e file, TXT or XML, and turns its notes into stock entries ready to be saved. Both
 * ways of opening lead to abrirArquivo, which loads the file into NFe, fills m_notas with a
 * supplier and a header per note, draws the codes and has prepararItens work out the items. Each
 * staged note points into NFe.NotasFiscais by its index, so the two lists are filled and cleared
 * together. aplicarUnidades and aplicarMargem rework an item already staged. At saving time
 * gravarFornecedorECabecalho writes the supplier before the header, because the header carries the
 * supplier's code.
 */
#include "stock/regras/ImportacaoNFe.h"

#include "stock/regras/Estoque.h"
#include "stock/regras/GravacaoImportacao.h"

#include "nfe/regras/ConversaoNFe.h"
#include "platform/Ambiente.h"
#include "platform/relatorio/Formato.h"
#include "shell/regras/Codigos.h"
#include "shell/regras/untStringCollection.h"

#include <QUuid>

namespace estoque {

namespace {

// Texts are cut to the width of their column.
QString cortarTexto(const QString &texto, int largura) { return texto.trimmed().left(largura); }

// Gives "123" for " 000123" and an empty text for "000", just as TRIM(LEADING '0') does in the
// query of notaJaImportada; the two sides have to agree for the comparison to hold.
QString semZerosAEsquerda(QString texto)
{
    texto = texto.trimmed();
    int i = 0;
    while (i < texto.size() && texto[i] == u'0')
        ++i;
    return texto.mid(i);
}

QString zerosAEsquerda(const QString &texto, int largura)
{
    // The width is narrowed to 16 bits, which the widths used here (2, 8 and 9) fit with room to
    // spare.
    return StringCollection.CompletarTexto(texto, static_cast<std::int16_t>(-largura), QLatin1Char('0'));
}

// The issuer's data as the supplier register keeps it.
void dadosDoEmitente(FornecedorNFe &f, const nfe::TEmit &emitente)
{
    const nfe::TEndereco &e = emitente.enderEmit;
    f.IE = cortarTexto(emitente.IE, 15);
    f.NOME = cortarTexto(emitente.xNome, 60);
    f.FANTASIA = cortarTexto(emitente.xFant, 60);
    f.FONE = cortarTexto(e.fone, 11);
    // A CEP is a code of 8 digits: its leading zeros belong to it.
    f.CEP = e.CEP > 0 ? zerosAEsquerda(QString::number(e.CEP), 8).right(8) : QString();
    // A number joins the street as "Rua A, 12"; without one the street stands alone, with no
    // trailing comma. The cut to 60 is made on the joined text.
    f.ENDERECO = cortarTexto(e.nro.trimmed().isEmpty() ? e.xLgr : e.xLgr.trimmed() + QStringLiteral(", ") + e.nro.trimmed(), 60);
    f.COMPLEMENTO = cortarTexto(e.xCpl, 60);
    f.BAIRRO = cortarTexto(e.xBairro, 20);
    f.CIDADE = cortarTexto(e.xMun, 50);
    // The first two digits of an IBGE municipality code are its state: 3550308 gives IBGEUF "35".
    // A code of 0 leaves both fields empty, since the left of an empty text is empty.
    f.IBGECIDADE = e.cMun > 0 ? QString::number(e.cMun).left(8) : QString();
    f.IBGEUF = f.IBGECIDADE.left(2);
    f.UF = cortarTexto(e.UF, 2);
}

// Writes an empty text as NULL, so that a blank and a missing value are stored alike. The command
// comes back to let the caller chain the next parameter.
fb::Comando &definirTexto(fb::Comando &c, const QString &nome, const QString &v)
{
    return v.isEmpty() ? c.definirNulo(nome) : c.definir(nome, v);
}

// A barcode is a code when, trimmed, it is neither empty nor "SEM GTIN": an empty one would
// match every product without a barcode.
bool codigoReal(const QString &barras)
{
    const QString b = barras.trimmed();
    return !b.isEmpty() && b.compare(QStringLiteral("SEM GTIN"), Qt::CaseInsensitive) != 0;
}

// Returns an optional so that the result can go straight into a column that is null until its tax
// group fills it.
std::optional<Decimal> duasCasas(const Decimal &v) { return v.arredondado(2); }

// The five amounts of a PIS or COFINS group (or of its substitution): base, rate, value,
// quantity base and rate per unit.
struct Contribuicao {
    Decimal vBC, aliquota, valor, qBCProd, vAliqProd;
};
// Points at the columns of the item being staged and mirrors Contribuicao. Both are filled by
// position in the calls below, so the order base, rate, value, quantity base, rate per unit must
// stay the same in the two of them.
struct ColunasContribuicao {
    std::optional<Decimal> *vBC, *aliquota, *valor, *qBCProd, *vAliqProd;
};

// By the CST: "01"/"02" base, rate and value; "03" quantity base, rate per unit and value; "99" all.
void contribuicao(const QString &cst, const ColunasContribuicao &c, const Contribuicao &g)
{
    // "99" sets both flags and so fills the five columns. A CST outside these four sets neither,
    // and the columns stay null rather than 0.
    const bool porValor = cst == u"01" || cst == u"02" || cst == u"99";
    const bool porQuantidade = cst == u"03" || cst == u"99";
    if (porValor) {
        *c.vBC = duasCasas(g.vBC);
        *c.aliquota = duasCasas(g.aliquota);
    }
    if (porQuantidade) {
        *c.qBCProd = duasCasas(g.qBCProd);
        *c.vAliqProd = duasCasas(g.vAliqProd);
    }
    if (porValor || porQuantidade)
        *c.valor = duasCasas(g.valor);
}

// A substitution group counts when its base is above 0.
void substituicao(const ColunasContribuicao &c, const Contribuicao &g)
{
    // The group is passed on as "99" so that its five amounts are all written, whatever the CST of
    // the item's main group.
    if (g.vBC > Decimal())
        contribuicao(QStringLiteral("99"), c, g);
}

// The first column, a product code, is above `atual`. A barcode is looked up without ORDER BY
// and the highest code is kept here: ordering by COD makes the server walk the code index.
bool maiorCodigo(fb::Comando &q, const QString &atual) { return q.campo(0).texto().trimmed() > atual; }

// The product row staging reads: the same row serves the five product look-ups.
struct DadosProduto {
    // COD is held trimmed and the units as read; staging trims and cuts them to the width of its
    // own columns.
    QString COD, UNIDADE_C, UNCOMPRA, UNIDADE;
    Decimal PRECO, QEMBALAGEM;
    // 0 also stands for an item without a product: both take the path with no package relation.
    int TR = 0;
};

// The prepared look-ups of one staging, on its read-only transaction.
class ConsultasItens {
public:
    // The statements are prepared once and bound again for each item. The map is read through a
    // LEFT JOIN so that a row whose code is no product still comes back, and the row with the
    // highest ID, the latest link, wins when the same supplier code was linked more than once.
    explicit ConsultasItens(fb::Transacao &t)
        : porBarras(t, QStringLiteral("SELECT COD, PRECO, QEMBALAGEM, TR, UNIDADE_C, UNCOMPRA, UNIDADE "
                                      "FROM TBPRODUTOS WHERE BARRAS = :B")),
          mapa(t, QStringLiteral("SELECT FIRST 1 M.CODPRODUTO, P.COD, P.PRECO, P.QEMBALAGEM, P.TR, P.UNIDADE_C, "
                                 "P.UNCOMPRA, P.UNIDADE FROM TBENTRADAS_AX M LEFT JOIN TBPRODUTOS P ON P.COD = M.CODPRODUTO "
                                 "WHERE M.FORNECEDOR = :FORN AND M.COD_PROD_FORN = :CPF ORDER BY M.ID DESC")),
          transacao(t)
    {
    }

    // The product of a barcode (the highest code when several share it).
    std::optional<DadosProduto> produto(const QString &barras)
    {
        porBarras.definir(QStringLiteral("B"), barras);
        porBarras.executar();
        std::optional<DadosProduto> r;
        // The first row is taken without a comparison. Codes compare as text, so "00000010" is
        // above "00000009", but "9" would be above "10": the highest code is the highest number
        // where the codes have the same length.
        while (porBarras.proximo())
            if (!r || maiorCodigo(porBarras, r->COD))
                r = ler(porBarras, 0);
        return r;
    }

    // BuscarProdutoFornecedor: the code the map links to the supplier's code (none when the
    // map has no row) and that product's row, read in the same statement (none when the code is
    // no product).
    struct Mapeado {
        QString codigo;
        std::optional<DadosProduto> produto;
    };
    std::optional<Mapeado> produtoDoFornecedor(const QString &codigo, const QString &cnpj)
    {
        mapa.definir(QStringLiteral("FORN"), cnpj).definir(QStringLiteral("CPF"), codigo);
        std::optional<Mapeado> r;
        if (mapa.executarUmaLinha()) {
            r.emplace();
            r->codigo = mapa.campo(0).texto().trimmed();
            // A null P.COD means the join found no product. The linked code is kept all the same,
            // with no product row beside it.
            if (!mapa.campo(1).nulo())
                r->produto = ler(mapa, 1);
        }
        // Closed whether or not a row came, before the next item binds the statement again.
        mapa.fecharCursor();
        return r;
    }

    // Remembers each answer under a key such as "5102|1", so items sharing a CFOP cost one
    // look-up. mesmoEstado is not part of the key: that holds because prepararItens builds one
    // ConsultasItens per note, and the flag does not change within a note. Sharing the object
    // between notes would mix the states' answers.
    QString cfopEntrada(const QString &cfop, int destinacao, bool mesmoEstado)
    {
        const QString chave = cfop + u'|' + QString::number(destinacao);
        auto it = cfops.find(chave);
        if (it == cfops.end())
            it = cfops.insert(chave, ImportacaoNFe::BuscarCFOPEntrada(transacao, cfop, destinacao, mesmoEstado));
        return *it;
    }

private:
    // COD, PRECO, QEMBALAGEM, TR, UNIDADE_C, UNCOMPRA and UNIDADE from column `de` on.
    static DadosProduto ler(fb::Comando &q, int de)
    {
        // Reads by position: both SELECT lists must keep this column order, the map's one starting
        // after its own CODPRODUTO.
        DadosProduto p;
        p.COD = q.campo(de).texto().trimmed();
        p.PRECO = q.campo(de + 1).decimal();
        p.QEMBALAGEM = q.campo(de + 2).decimal();
        p.TR = static_cast<int>(q.campo(de + 3).inteiro());
        p.UNIDADE_C = q.campo(de + 4).texto();
        p.UNCOMPRA = q.campo(de + 5).texto();
        p.UNIDADE = q.campo(de + 6).texto();
        return p;
    }

    fb::Comando porBarras, mapa;
    fb::Transacao &transacao;
    // An empty answer is kept too, so a CFOP without an entry CFOP is not looked up again for the
    // next item.
    QHash<QString, QString> cfops;
};

} // namespace

// Gives the staged row as column name and value, the keys spelled exactly as the fields are. A
// field missing from these lists does not reach the caller, so a new column has to be added to the
// list of its type.
QVariantHash ItemImportado::colunas() const
{
    QVariantHash c;
    // An empty text becomes an invalid QVariant, which stands for null; the same goes for an
    // optional without a value.
    auto texto = [&c](const char *nome, const QString &v) {
        c.insert(QString::fromLatin1(nome), v.isEmpty() ? QVariant() : QVariant(v));
    };
    auto valor = [&c](const char *nome, const std::optional<Decimal> &v) {
        c.insert(QString::fromLatin1(nome), v ? QVariant::fromValue(*v) : QVariant());
    };
    c.insert(QStringLiteral("ID"), ID);
    c.insert(QStringLiteral("ITEM"), ITEM);
    c.insert(QStringLiteral("TR"), TR ? QVariant(*TR) : QVariant());
    // The first element spells out std::pair so that the plain braces after it take its type. That
    // is why texts, plain decimals and optional decimals each need a loop of their own.
    for (const auto &[nome, v] : {std::pair{"PRODUTO", &PRODUTO}, {"CODPRODUTO", &CODPRODUTO}, {"BARRAS", &BARRAS},
                                  {"DESCRICAO", &DESCRICAO}, {"NCM", &NCM}, {"CFOP", &CFOP},
                                  {"CFOP_ENTRADA", &CFOP_ENTRADA}, {"UND", &UND}, {"UND_G", &UND_G},
                                  {"CADASTAR", &CADASTAR}, {"USARBARRAS", &USARBARRAS}, {"CHAVENFE", &CHAVENFE},
                                  {"ICM_ORIG", &ICM_ORIG}, {"ICM_CST", &ICM_CST}, {"ICM_CSON", &ICM_CSON},
                                  {"IPI_CST", &IPI_CST}, {"IPI_CLENQ", &IPI_CLENQ}, {"IPI_CNPJPROD", &IPI_CNPJPROD},
                                  {"IPI_CSELO", &IPI_CSELO}, {"IPI_QSELO", &IPI_QSELO}, {"IPI_CENQ", &IPI_CENQ},
                                  {"PIS_CST", &PIS_CST}, {"COFINS_CST", &COFINS_CST}, {"REFERENCIA", &REFERENCIA},
                                  {"UND_EST_VENDA", &UND_EST_VENDA}, {"UND_XML_ENTRADA", &UND_XML_ENTRADA},
                                  {"UND_XML_TRIBUTADA", &UND_XML_TRIBUTADA}, {"ID_ENTRADA", &ID_ENTRADA},
                                  {"CEST", &CEST}, {"ALTUALIZAR_DESCRICAO", &ALTUALIZAR_DESCRICAO}})
        texto(nome, *v);
    // These are plain decimals: they reach the row as numbers, 0 included.
    for (const auto &[nome, v] : {std::pair{"QUANTIDADE", &QUANTIDADE}, {"VALORUND", &VALORUND},
                                  {"VALOR_UND_G", &VALOR_UND_G}, {"QNT_UND_G", &QNT_UND_G}, {"RELACAO", &RELACAO},
                                  {"MARGEM", &MARGEM}, {"PRECO_DE_VENDA", &PRECO_DE_VENDA}, {"QXML", &QXML},
                                  {"VALORXML", &VALORXML}, {"XML_DESCONTO_ITEM", &XML_DESCONTO_ITEM},
                                  {"XML_TOTAL_LIQUIDO_ITEM", &XML_TOTAL_LIQUIDO_ITEM},
                                  {"XML_VALOR_ITEM", &XML_VALOR_ITEM}, {"XML_ITEM_VOUTRO", &XML_ITEM_VOUTRO},
                                  {"XML_ITEM_VSEGURO", &XML_ITEM_VSEGURO}, {"XML_ITEM_VPROD", &XML_ITEM_VPROD}})
        valor(nome, *v);
    // These are optional decimals: one that staging left unset goes out as null, which keeps "not
    // informed" apart from 0.
    for (const auto &[nome, v] :
         {std::pair{"ICM_MODBC", &ICM_MODBC}, {"ICM_MODBCST", &ICM_MODBCST}, {"ICM_PREDBC", &ICM_PREDBC},
          {"ICM_VBC", &ICM_VBC}, {"ICM_PICMS", &ICM_PICMS}, {"ICM_VICMS", &ICM_VICMS}, {"ICM_PMVAST", &ICM_PMVAST},
          {"ICM_PREDBCST", &ICM_PREDBCST}, {"ICM_VBCST", &ICM_VBCST}, {"ICM_PICMSST", &ICM_PICMSST},
          {"ICM_VICMSST", &ICM_VICMSST}, {"ICM_VBCSTRET", &ICM_VBCSTRET}, {"ICM_VICMSSTRET", &ICM_VICMSSTRET},
          {"ICM_PCREDSN", &ICM_PCREDSN}, {"ICM_VCREDICMSSN", &ICM_VCREDICMSSN}, {"IPI_VBC", &IPI_VBC},
          {"IPI_QUNID", &IPI_QUNID}, {"IPI_VUNID", &IPI_VUNID}, {"IPI_PIPI", &IPI_PIPI}, {"IPI_VIPI", &IPI_VIPI},
          {"PIS_VBC", &PIS_VBC}, {"PIS_PPIS", &PIS_PPIS}, {"PIS_VPIS", &PIS_VPIS}, {"PIS_QBCPROD", &PIS_QBCPROD},
          {"PIS_VALIQPROD", &PIS_VALIQPROD}, {"PISST_VBC", &PISST_VBC}, {"PISST_PPIS", &PISST_PPIS},
          {"PISST_QBCPROD", &PISST_QBCPROD}, {"PISST_VALIQPROD", &PISST_VALIQPROD}, {"PISST_VPIS", &PISST_VPIS},
          {"COFINS_VBC", &COFINS_VBC}, {"COFINS_PCOFINS", &COFINS_PCOFINS}, {"COFINS_VCOFINS", &COFINS_VCOFINS},
          {"COFINS_QBCPROD", &COFINS_QBCPROD}, {"COFINS_VALIQPROD", &COFINS_VALIQPROD},
          {"COFINSST_VBC", &COFINSST_VBC}, {"COFINSST_PCOFINS", &COFINSST_PCOFINS},
          {"COFINSST_QBCPROD", &COFINSST_QBCPROD}, {"COFINSST_VALIQPROD", &COFINSST_VALIQPROD},
          {"COFINSST_VCOFINS", &COFINSST_VCOFINS}, {"QNT_EST_VENDA", &QNT_EST_VENDA},
          {"RELACAO_UNDT_UNDV", &RELACAO_UNDT_UNDV}, {"XML_ITEM_VFRETE", &XML_ITEM_VFRETE}})
        valor(nome, *v);
    return c;
}

// Finds the CFOP under which the goods enter. A row of the tax table for the note's CFOP and the
// destination wins, the lowest ID first, even when its entry CFOP is blank; the fixed codes serve
// when there is no such row. Destination 3 then gives "1556" within the state and "2556" from
// another one.
QString ImportacaoNFe::BuscarCFOPEntrada(fb::Transacao &t, const QString &cfop, int destinacao, bool mesmoEstado)
{
    fb::Comando q(t, QStringLiteral("SELECT FIRST 1 CFOP_ENTRADA FROM TBTRIBUTACAO "
                                    "WHERE CFOP_NOTA_ENTRADA = :CF AND TIPO = :TP ORDER BY ID"));
    q.definir(QStringLiteral("CF"), cfop).definir(QStringLiteral("TP"), destinacao);
    if (q.executarUmaLinha())
        return q.campo(0).texto().trimmed();
    static const char *const dentro[] = {"1102", "1101", "1556", "1551"};
    static const char *const fora[] = {"2102", "2101", "2556", "2551"};
    // The destination is the index into the tables plus one, so a value outside 1 to 4 has to
    // leave before the access below.
    if (destinacao < 1 || destinacao > 4)
        return {};
    return QString::fromLatin1((mesmoEstado ? dentro : fora)[destinacao - 1]);
}

// Brings price and margin back into line after the cost in VALORUND changed. Either the price is
// kept and the margin follows it, or the margin of the options sets the price, which is then
// rounded. VALORUND must already hold the new cost.
void ImportacaoNFe::aplicarMargem(ItemImportado &item, const OpcoesPreco &opcoes)
{
    // A typed price wins over the margin option, so a later change of units or options does not
    // overwrite what the user entered.
    if (!opcoes.margem || item.precoDigitado) {
        // The price stays; its margin follows the new cost.
        item.MARGEM = item.VALORUND.zero() ? Decimal() : margemSobreCusto(item.PRECO_DE_VENDA, item.VALORUND);
        return;
    }
    // With apenasNovos, an item that already has a product code keeps its price and margin here,
    // but its price still goes through the rounding below.
    if (!opcoes.apenasNovos || item.CODPRODUTO.isEmpty()) {
        item.MARGEM = opcoes.valorMargem.arredondado(2);
        item.PRECO_DE_VENDA = precoPelaMargem(item.VALORUND, item.MARGEM);
    }
    // Without a cost there is no margin to work out from the rounded price, so the price is left
    // as it is.
    if (item.VALORUND.zero())
        return;
    const PrecoArredondado a = ArredondarPreco(item.PRECO_DE_VENDA, item.VALORUND, opcoes.arredondar);
    item.PRECO_DE_VENDA = a.preco;
    // Rounding can move the price away from the margin it came from; the margin given back
    // replaces it so that the two agree.
    if (a.margem)
        item.MARGEM = *a.margem;
}

// Applies the units, relation type and sale quantity chosen for an item and derives relation,
// stock quantity and cost from them. With a total of 120,00, a QUANTIDADE of 10 and a chosen
// quantity of 120 under type 2, the relation is 120 / 10 = 12 and the cost 120,00 / 120 = 1,0000.
void ImportacaoNFe::aplicarUnidades(ItemImportado &item, const EscolhaUnidades &e, const OpcoesPreco &opcoes)
{
    item.TR = e.tipo;
    item.UND_G = cortarTexto(e.entrada, 20);
    item.UND = cortarTexto(e.tributacao, 20);
    item.UND_EST_VENDA = cortarTexto(e.venda, 25);
    const Razao total = totalDoItem(item, opcoes);
    const Razao q = e.quantidade;
    // Ties go to the even digit here: 0,00025 becomes 0,0002, and 0,00035 becomes 0,0004.
    const auto quatro = [](const Razao &x) { return x.arredondado(4, Arredondamento::MeioParaPar); };
    if (e.tipo == 1)
        item.RELACAO_UNDT_UNDV = Decimal::deInteiro(1);
    else if (item.QUANTIDADE.zero() || q.zero())
        item.RELACAO_UNDT_UNDV = Decimal();
    else if (e.tipo == 2)
        item.RELACAO_UNDT_UNDV = quatro(q / Razao(item.QUANTIDADE));
    else
        item.RELACAO_UNDT_UNDV = quatro(Razao(item.QUANTIDADE) / q);
    // Only the stored quantity is rounded. The cost below divides by the quantity as it was
    // chosen, so the rounding does not feed into it.
    item.QNT_EST_VENDA = e.quantidade.arredondado(Estoque::CasasQuantidade);
    // Full precision up to the cost's own four places: a cost below a cent is not lost.
    if (!q.zero()) {
        // The exact cost is kept beside the rounded one. A chosen quantity of 0 skips this step
        // and leaves the earlier cost standing.
        item.custoExato = total / q;
        item.VALORUND = item.custoExato->arredondado(4, Arredondamento::MeioParaPar);
    }
    // Comes last because the margin is worked out from the VALORUND just set.
    aplicarMargem(item, opcoes);
}

// Freight, insurance and other charges take no part in the total. A product value of 100,00 with a
// discount of 5,00 gives 95,00, or 100,00 when the options ignore the discount.
Decimal ImportacaoNFe::totalDoItem(const ItemImportado &item, const OpcoesPreco &opcoes)
{
    // The note's item total, not the rounded unit cost times the quantity.
    return opcoes.ignorarDesconto ? item.XML_ITEM_VPROD : item.XML_ITEM_VPROD - item.XML_DESCONTO_ITEM;
}

// Stages one note again with IDs drawn for it alone. abrirArquivo uses the other overload, handing
// over IDs drawn for the whole file at once. A note without items draws nothing.
void ImportacaoNFe::prepararItens(fb::Transacao &leitura, NotaEmImportacao &nota, int destinacao,
                                  const OpcoesPreco &opcoes, ModoGravacao modo)
{
    const int quantos = NFe.NotasFiscais[nota.indice].NFe.Det.Count();
    prepararItens(leitura, nota, quantos > 0 ? gerarCodigos(m_conexao, QStringLiteral("IMPORTARXML"), quantos, 8)
                                             : QStringList(),
                  destinacao, opcoes, modo);
}

// Works out the staged items of one note from the parsed file. The note must already have its
// index, uid, supplier CNPJ, same-state flag and access key, since the items copy or depend on
// them, and ids should hold one ID per item. An item that cannot be staged throws and leaves the
// list half filled; abrirArquivo answers by dropping the whole import.
void ImportacaoNFe::prepararItens(fb::Transacao &leitura, NotaEmImportacao &nota, const QStringList &ids,
                                  int destinacao, const OpcoesPreco &opcoes, ModoGravacao modo)
{
    const bool lote = modo == ModoGravacao::Lote;
    const nfe::TNFe &nfe = NFe.NotasFiscais[nota.indice].NFe;
    const int quantos = nfe.Det.Count();
    // Emptied first, so that staging a note again replaces its items instead of adding to them.
    nota.itens.clear();
    if (quantos == 0)
        return;
    ConsultasItens consultas(leitura);
    nota.itens.reserve(quantos);
    for (int i = 0; i < quantos; ++i) {
        const nfe::TProd &p = nfe.Det[i].Prod;
        const nfe::TImposto &imp = nfe.Det[i].Imposto;
        ItemImportado r;

        // 1–3: the product by barcode, cEAN first; the longer real code is the item's barcode.
        QString a = codigoReal(p.cEAN) ? p.cEAN.trimmed() : QStringLiteral("N");
        // "N" marks the absence of a real code. At one character it also loses the length
        // comparison below to a longer barcode.
        QString b = QStringLiteral("N");
        std::optional<DadosProduto> produto;
        if (a != u"N")
            produto = consultas.produto(a);
        // The taxable barcode is tried only when the first one found no product, and not at all in
        // a batch.
        if (!produto && codigoReal(p.cEANTrib) && !lote) {
            b = p.cEANTrib.trimmed();
            produto = consultas.produto(b);
        }
        // On equal lengths b wins. A 13-digit cEAN that found no product gives way to a 14-digit
        // cEANTrib, while a cEAN that found one stays, because b is still "N".
        QString barras = a.size() > b.size() ? a : b;
        // The batch keeps the taxable barcode of an item whose own barcode is a code.
        if (lote)
            barras = a != u"N" && codigoReal(p.cEANTrib) ? p.cEANTrib.trimmed() : QStringLiteral("N");

        // 4–6: the supplier's code map wins over the barcode.
        r.ALTUALIZAR_DESCRICAO = QStringLiteral("N");
        r.ID_ENTRADA = nota.uid;
        // value() gives an empty text past the end of the list, and that turns into an ID of 0
        // instead of a failed access.
        r.ID = ids.value(i).toInt();
        // An item without a number takes its position, counted from 1.
        r.ITEM = p.nItem > 0 ? p.nItem : i + 1;
        r.PRODUTO = cortarTexto(p.cProd, 60);
        QString codigo = produto ? produto->COD : QString();
        // The supplier's code is looked up as it is staged, trimmed and cut to 60 characters.
        if (std::optional<ConsultasItens::Mapeado> mapeado = consultas.produtoDoFornecedor(r.PRODUTO, nota.cnpjFornecedor)) {
            codigo = mapeado->codigo;
            // The product is replaced even by none. When the linked code is no product, the one
            // found by barcode is dropped as well, and the item keeps the linked code without a
            // price, units or package.
            produto = std::move(mapeado->produto);
        }
        if (produto) {
            r.PRECO_DE_VENDA = produto->PRECO.arredondado(2);
            r.UND_G = cortarTexto(produto->UNIDADE_C, 20);
            r.UND_EST_VENDA = cortarTexto(produto->UNIDADE, 25);
            r.UND = cortarTexto(produto->UNCOMPRA, 20);
        }
        // Stays empty when neither the barcode nor the map gave a code. That emptiness marks the
        // item as new for the price options and for CADASTAR below.
        r.CODPRODUTO = cortarTexto(codigo, 8);
        if (barras != u"N")
            r.BARRAS = cortarTexto(barras, 14);

        // 7–10
        r.DESCRICAO = p.xProd.left(50).toUpper().trimmed();
        r.NCM = cortarTexto(p.NCM, 8);
        r.CEST = cortarTexto(p.CEST, 10);
        r.CFOP = cortarTexto(p.CFOP, 4);
        if (lote) {
            // The note's own units; no entry CFOP.
            r.UND_G = cortarTexto(p.uCom, 20);
            r.UND = cortarTexto(p.uTrib, 20);
        } else {
            // The destination and the note's state decide the entry CFOP, so mesmoEstado has to be
            // settled before the items are staged.
            r.CFOP_ENTRADA = cortarTexto(consultas.cfopEntrada(p.CFOP.trimmed(), destinacao, nota.mesmoEstado), 4);
            // The product's own units win; the note's unit fills a blank only when UnidadeValida
            // accepts it.
            if (r.UND_G.isEmpty() && UnidadeValida(p.uCom))
                r.UND_G = cortarTexto(p.uCom, 20);
            if (r.UND.isEmpty() && UnidadeValida(p.uTrib))
                r.UND = cortarTexto(p.uTrib, 20);
        }
        r.UND_XML_ENTRADA = cortarTexto(p.uCom, 30);
        r.UND_XML_TRIBUTADA = cortarTexto(p.uTrib, 30);
        r.VALOR_UND_G = Razao::deDouble(p.vUnCom).arredondado(4);
        // A note's quantities hold four places, as the staging and the entry do; none is 0 or less.
        for (const Decimal q : {p.qCom, p.qTrib})
            if (q <= Decimal())
                throw ErroImportacao(MsgQuantidadeNaoPositiva.arg(r.ITEM).arg(p.xProd.trimmed().left(50),
                                                                            rel::formatarNumero(q, {})));
        // The loop above has refused quantities of 0 or less, which the divisions by qCom and
        // qTrib below rely on.
        r.QNT_UND_G = p.qCom;
        r.QXML = r.QNT_UND_G;

        // 11: quantities at full precision, each column rounded once.
        const Razao relacao = Razao(p.qTrib) / Razao(p.qCom);
        // qCom cancels out, leaving the taxable quantity: 2 boxes taxed as 24 units give a
        // relation of 12 and a quantity of 24.
        const Razao quantidade = Razao(p.qCom) * relacao;
        // The rounded relation is for storage and is not multiplied again. With qCom 3 and qTrib 1
        // it is stored as 0,33, yet the quantity is 1,0000 and not 0,99.
        r.RELACAO = relacao.arredondado(2);
        r.QUANTIDADE = quantidade.arredondado(4);

        // 12: the product's relation type and package.
        const int tipo = produto ? produto->TR : 0;
        const Decimal embalagem = produto ? produto->QEMBALAGEM : Decimal();
        // Stays empty for a relation type above 3, and then TR, QNT_EST_VENDA and the relation are
        // left null.
        std::optional<Razao> emVenda;
        if (tipo < 1) {
            // Without a relation type the sale quantity is the taxable one, and TR stays null.
            emVenda = quantidade;
            r.RELACAO_UNDT_UNDV = Decimal();
        } else if (tipo <= 3) {
            r.TR = tipo;
            if (embalagem > Decimal()) {
                // Type 3 divides and types 1 and 2 multiply: with a package of 12, a quantity of
                // 24 becomes 2 under type 3, and a quantity of 2 becomes 24 under type 2.
                // aplicarUnidades derives its relation in the same directions.
                emVenda = tipo == 3 ? quantidade / Razao(embalagem) : quantidade * Razao(embalagem);
                r.RELACAO_UNDT_UNDV = embalagem;
            } else {
                // A package of 0 or less can neither divide nor scale, so the quantity passes
                // unchanged and the relation is 0.
                emVenda = quantidade;
                r.RELACAO_UNDT_UNDV = Decimal();
            }
        }
        // The stock it adds, in sale units, keeps a movement's three places: a quantity worked
        // out through the package (0,3333 of a box of 12) is rounded once, half up. One that
        // rounds to nothing would enter no stock at all.
        if (emVenda) {
            r.QNT_EST_VENDA = emVenda->arredondado(Estoque::CasasQuantidade);
            // For instance, 0,004 over a package of 12 is about 0,0003, which three places turn
            // into 0.
            if (r.QNT_EST_VENDA->zero())
                throw ErroImportacao(MsgQuantidadeSemEstoque.arg(r.ITEM).arg(p.xProd.trimmed().left(50),
                                                                           rel::formatarNumero(p.qCom, {})));
        }

        // 13–15: the unit cost, spread over the sale units.
        const Razao vUnTrib = Razao::deDouble(p.vUnTrib);
        // The cost starts as the price per taxable unit, and the item's discount is spread over
        // those units: a price of 10,00 with a discount of 6,00 on 24 units gives 10,00 - 0,25 =
        // 9,75.
        Razao custo = vUnTrib;
        if (!opcoes.ignorarDesconto && !p.qTrib.zero())
            custo = vUnTrib - Razao(p.vDesc) / Razao(p.qTrib);
        r.XML_DESCONTO_ITEM = p.vDesc.arredondado(2);
        r.XML_ITEM_VOUTRO = p.vOutro.arredondado(2);
        r.XML_ITEM_VSEGURO = p.vSeg.arredondado(2);
        r.XML_ITEM_VPROD = p.vProd.arredondado(2);
        // This is a unit figure, the same taxable unit price as VALORXML. XML_VALOR_ITEM is a unit
        // figure too, with the discount taken off unless the options ignore it.
        r.XML_TOTAL_LIQUIDO_ITEM = vUnTrib.arredondado(2);
        r.XML_VALOR_ITEM = custo.arredondado(2);
        r.VALORXML = vUnTrib.arredondado(2);
        // Carries the cost from the taxable unit to the sale unit while the money stays the same.
        // A cost of 24,00 on a quantity of 2, sold as 24 units, gives 24,00 x 2 / 24 = 2,00.
        Razao custoVenda = custo;
        // A relation that is null, 0 or 1 leaves the cost as it is, one sale unit being one
        // taxable unit.
        const Decimal rel = r.RELACAO_UNDT_UNDV.value_or(Decimal());
        if (!rel.zero() && rel != Decimal::deInteiro(1) && emVenda && !emVenda->zero())
            custoVenda = custo * quantidade / *emVenda;
        // The unrounded cost travels with the item beside VALORUND, which has four places.
        r.custoExato = custoVenda;
        r.VALORUND = custoVenda.arredondado(4);

        // 16–18: margin over the cost, the price by the options, then the rounding.
        r.MARGEM = Decimal();
        // A cost of 0 has no margin to compute and keeps 0. A price below the cost gives a
        // negative margin, which is raised to 0; a new product, whose price is still 0, ends there
        // too.
        if (!custoVenda.zero()) {
            const Decimal m = margemSobreCusto(r.PRECO_DE_VENDA, custoVenda);
            r.MARGEM = m.negativo() ? Decimal() : m;
        }
        if (lote) {
            // The product's price stays: no new price from the margin, no rounding.
        } else if (opcoes.margem) {
            // With apenasNovos, a product already registered keeps its price and the margin just
            // computed from it.
            if (!opcoes.apenasNovos || r.CODPRODUTO.isEmpty()) {
                r.MARGEM = opcoes.valorMargem.arredondado(2);
                r.PRECO_DE_VENDA = precoPelaMargem(custoVenda, r.MARGEM);
            }
        } else {
            // Without the margin option the price is worked out again from the product's own
            // margin, so a price that was below the cost is rebuilt on a margin of 0.
            r.PRECO_DE_VENDA = precoPelaMargem(custoVenda, r.MARGEM);
        }
        // An item whose price is still 0 has nothing to round.
        if (r.PRECO_DE_VENDA > Decimal() && !lote) {
            try {
                const PrecoArredondado a2 = ArredondarPreco(r.PRECO_DE_VENDA, r.VALORUND, opcoes.arredondar);
                r.PRECO_DE_VENDA = a2.preco;
                if (a2.margem)
                    r.MARGEM = *a2.margem;
            } catch (const std::exception &) {
                // A failure to round costs this item its price, not the note its import; the
                // margin stays as computed.
                r.PRECO_DE_VENDA = Decimal();
            }
        }

        // 19
        r.CADASTAR = r.CODPRODUTO.isEmpty() ? QStringLiteral("S") : QStringLiteral("N");
        r.USARBARRAS = QStringLiteral("S");
        r.CHAVENFE = cortarTexto(nota.cabecalho.CHAVE_NFE, 44);

        // 20: the tax groups.
        if (imp.ISSQN.cSitTrib == nfe::sitNenhum) {
            // Reached by an item with no ISSQN situation. An item taxed as a service skips the
            // block and keeps its ICM_ columns empty.
            const nfe::TICMS &ic = imp.ICMS;
            r.ICM_CST = cortarTexto(nfe::CSTICMSParaTexto(ic.CST), 2);
            r.ICM_CSON = cortarTexto(nfe::CSOSNParaTexto(ic.CSOSN), 3);
            r.ICM_ORIG = cortarTexto(nfe::OrigParaTexto(ic.orig), 1);
            // The base modes arrive as codes in text and are stored as numbers.
            r.ICM_MODBC = Decimal::deTexto(nfe::ModBCParaTexto(ic.modBC));
            r.ICM_MODBCST = Decimal::deTexto(nfe::ModBCSTParaTexto(ic.modBCST));
            r.ICM_PREDBC = duasCasas(ic.pRedBC);
            r.ICM_VBC = duasCasas(ic.vBC);
            r.ICM_PICMS = duasCasas(ic.pICMS);
            r.ICM_VICMS = duasCasas(ic.vICMS);
            r.ICM_PMVAST = duasCasas(ic.pMVAST);
            r.ICM_PREDBCST = duasCasas(ic.pRedBCST);
            r.ICM_VBCST = duasCasas(ic.vBCST);
            r.ICM_PICMSST = duasCasas(ic.pICMSST);
            r.ICM_VICMSST = duasCasas(ic.vICMSST);
            r.ICM_VBCSTRET = duasCasas(ic.vBCSTRet);
            r.ICM_VICMSSTRET = duasCasas(ic.vICMSSTRet);
            r.ICM_PCREDSN = duasCasas(ic.pCredSN);
            r.ICM_VCREDICMSSN = duasCasas(ic.vCredICMSSN);
        }
        // Without an IPI base above 0 the whole group is skipped, its CST and seal data included,
        // so the IPI_ columns stay empty.
        if (imp.IPI.vBC > Decimal()) {
            const nfe::TIPI &ipi = imp.IPI;
            r.IPI_CST = cortarTexto(nfe::CSTIPIParaTexto(ipi.CST), 10);
            r.IPI_CLENQ = cortarTexto(ipi.clEnq, 10);
            r.IPI_CNPJPROD = cortarTexto(ipi.CNPJProd, 15);
            r.IPI_CSELO = cortarTexto(ipi.cSelo, 15);
            r.IPI_QSELO = QString::number(ipi.qSelo);
            r.IPI_CENQ = cortarTexto(ipi.cEnq, 15);
            r.IPI_VBC = duasCasas(ipi.vBC);
            r.IPI_QUNID = duasCasas(ipi.qUnid);
            r.IPI_VUNID = duasCasas(ipi.vUnid);
            r.IPI_PIPI = duasCasas(ipi.pIPI);
            r.IPI_VIPI = duasCasas(ipi.vIPI);
        }
        // Set before the call below, which picks the amounts to write by this text.
        r.PIS_CST = cortarTexto(nfe::CSTPISParaTexto(imp.PIS.CST), 10);
        contribuicao(r.PIS_CST, {&r.PIS_VBC, &r.PIS_PPIS, &r.PIS_VPIS, &r.PIS_QBCPROD, &r.PIS_VALIQPROD},
                     {imp.PIS.vBC, imp.PIS.pPIS, imp.PIS.vPIS, imp.PIS.qBCProd, imp.PIS.vAliqProd});
        // The substitution amounts go in columns of their own, so they can stand beside the PIS of
        // the same item. COFINS follows the same two steps.
        substituicao({&r.PISST_VBC, &r.PISST_PPIS, &r.PISST_VPIS, &r.PISST_QBCPROD, &r.PISST_VALIQPROD},
                     {imp.PISST.vBC, imp.PISST.pPIS, imp.PISST.vPIS, imp.PISST.qBCProd, imp.PISST.vAliqProd});
        r.COFINS_CST = cortarTexto(nfe::CSTCOFINSParaTexto(imp.COFINS.CST), 10);
        contribuicao(r.COFINS_CST,
                     {&r.COFINS_VBC, &r.COFINS_PCOFINS, &r.COFINS_VCOFINS, &r.COFINS_QBCPROD, &r.COFINS_VALIQPROD},
                     {imp.COFINS.vBC, imp.COFINS.pCOFINS, imp.COFINS.vCOFINS, imp.COFINS.qBCProd, imp.COFINS.vAliqProd});
        substituicao({&r.COFINSST_VBC, &r.COFINSST_PCOFINS, &r.COFINSST_VCOFINS, &r.COFINSST_QBCPROD,
                      &r.COFINSST_VALIQPROD},
                     {imp.COFINSST.vBC, imp.COFINSST.pCOFINS, imp.COFINSST.vCOFINS, imp.COFINSST.qBCProd,
                      imp.COFINSST.vAliqProd});
        nota.itens.push_back(std::move(r));
    }
}

namespace {

// Runs a product look-up on a read-only transaction of its own, apart from any import in progress.
// The statement must take one parameter named B and select code, barcode, description and price in
// that order. When several products match, the highest code is returned; when none does, nullopt.
std::optional<ProdutoVinculado> produtoVinculado(fb::Conexao &conexao, const QString &sql, const QString &chave)
{
    fb::Transacao t(conexao, fb::OpcoesTransacao::leitura());
    fb::Comando q(t, sql);
    q.definir(QStringLiteral("B"), chave);
    q.executar();
    std::optional<ProdutoVinculado> r;
    while (q.proximo())
        if (!r || maiorCodigo(q, r->COD))
            r = ProdutoVinculado{q.campo(0).texto().trimmed(), q.campo(1).texto().trimmed(), q.campo(2).texto(),
                                 q.campo(3).decimal()};
    t.commit();
    return r;
}

} // namespace

// Binds the barcode as given, without the codigoReal test that staging makes first.
std::optional<ProdutoVinculado> ImportacaoNFe::produtoPorBarras(const QString &barras)
{
    return produtoVinculado(m_conexao, QStringLiteral("SELECT COD, BARRAS, DESCRICAO, PRECO FROM TBPRODUTOS WHERE BARRAS = :B"),
                            barras);
}

std::optional<ProdutoVinculado> ImportacaoNFe::produtoPorCodigo(const QString &cod)
{
    // The parameter is named B here as well, because produtoVinculado binds that name whatever the
    // column.
    return produtoVinculado(m_conexao, QStringLiteral("SELECT COD, BARRAS, DESCRICAO, PRECO FROM TBPRODUTOS WHERE COD = :B"),
                            cod);
}

ImportacaoNFe::ImportacaoNFe(fb::Conexao &conexao) : m_conexao(conexao) {}

// Drops the import in memory. Notes and parsed file go together, since a staged note without its
// NFe entry would hold an index to nothing. No row is touched, and codes already drawn are not
// given back.
void ImportacaoNFe::cancelar()
{
    m_notas.clear();
    NFe.NotasFiscais.Clear();
}

// Makes a 32-character identifier: the text of a GUID has 38 characters, of which the two braces
// and four hyphens are left out.
QString ImportacaoNFe::GerarUID()
{
    const QString guid = QUuid::createUuid().toString().toUpper();
    QString uid;
    for (const QChar c : guid)
        if ((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z'))
            uid += c;
    return uid;
}

// Gives the company's state as two digits, to be compared with the state of each note. A
// municipality code of 3550308 gives "35".
QString ImportacaoNFe::ufDaEmpresa(fb::Transacao &t)
{
    fb::Comando q(t, QStringLiteral("SELECT FIRST 1 COD_MUNICIPIO FROM TB_SPEDF_EMPRESA ORDER BY ID"));
    std::int64_t municipio = 0;
    if (q.executarUmaLinha())
        municipio = q.campo(0).inteiro();
    q.fecharCursor();
    // A missing row leaves 0, so it is refused together with any code under seven digits, whose
    // first two digits could not be trusted to be the state.
    if (municipio < 1000000)
        throw ErroImportacao(MsgSemMunicipio);
    return QString::number(municipio).left(2);
}

// The interactive opening: destination, entry date and price options come from the caller, and the
// items follow the window rules.
ImportacaoNFe::Abertura ImportacaoNFe::abrir(const QString &arquivo, int destinacao, const QDate &data,
                                             const OpcoesPreco &opcoes)
{
    return abrirArquivo(arquivo, destinacao, data, opcoes, ModoGravacao::Janela);
}

// The batch opening. Destination 0 is outside 1 to 4 and so is not copied to the header, the
// invalid date makes the issue date the entry date, and the price options keep their defaults.
ImportacaoNFe::Abertura ImportacaoNFe::ImportarArquivo(const QString &arquivo)
{
    return abrirArquivo(arquivo, 0, QDate(), OpcoesPreco{}, ModoGravacao::Lote);
}

// Saves what the last opening left in m_notas, so an opening has to come first.
QStringList ImportacaoNFe::GravarImportacao(const ConfiguracaoProdutos &cfg, ModoGravacao modo)
{
    return gravarImportacao(m_conexao, m_notas, cfg, modo);
}

ImportacaoNFe::Abertura ImportacaoNFe::abrirArquivo(const QString &arquivo, int destinacao, const QDate &data,
                                                    const OpcoesPreco &opcoes, ModoGravacao modo)
{
    // The previous import goes first: its notes would otherwise count as repeats of this file's
    // and point into a list about to be reloaded.
    cancelar();
    // Every look-up of the opening runs on one read-only transaction.
    fb::Transacao leitura(m_conexao, fb::OpcoesTransacao::leitura());
    // Read before the file, so a company without a municipality is reported as such whatever the
    // file holds.
    const QString ufEmpresa = ufDaEmpresa(leitura);

    // A TXT note first; only a file that is no TXT note is read as XML.
    bool lida = false;
    // A reader that returns false passes the file on to the XML reader, while one that throws
    // ErroNFe ends the import with its reason.
    try {
        lida = NFe.NotasFiscais.CarregarTXTDeArquivo(arquivo) && NFe.NotasFiscais.Count() > 0;
    } catch (const nfe::ErroNFe &e) {
        NFe.NotasFiscais.Clear();
        throw ErroImportacao(e.mensagem());
    }
    if (!lida) {
        NFe.NotasFiscais.Clear();
        try {
            lida = NFe.NotasFiscais.CarregarDeArquivo(arquivo, false) && NFe.NotasFiscais.Count() > 0;
        } catch (const nfe::ENFeException &) {
            // Handlers are tried in order; standing before the one for ErroNFe, this one sends
            // ENFeException to the general message.
            lida = false; // the component's own: a file it could not open or read
        } catch (const nfe::ErroNFe &e) {
            // The XML reader's reason (an Id that is no access key, a date that is none) is the
            // message, as a TXT reader's is.
            NFe.NotasFiscais.Clear();
            throw ErroImportacao(e.mensagem());
        } catch (const std::exception &) {
            lida = false;
        }
        if (!lida) {
            NFe.NotasFiscais.Clear();
            throw ErroImportacao(MsgArquivoInvalido);
        }
    }

    // A note whose items have a value but whose totals are all 0 came without its totals (a TXT
    // note without W02): it would enter with a value of 0.
    for (int i = 0; i < NFe.NotasFiscais.Count(); ++i) {
        // Every note is checked before the first is staged, so one without totals stops the file
        // before any code is drawn. A note whose items are all worth 0 passes.
        const nfe::TNFe &nota = NFe.NotasFiscais[i].NFe;
        bool itensComValor = false;
        for (const auto &det : nota.Det)
            itensComValor = itensComValor || !det.Prod.vProd.zero();
        if (itensComValor && nota.Total.ICMSTot.vProd.zero() && nota.Total.ICMSTot.vNF.zero()) {
            // Copied out before the list is cleared, because nota refers to an element of that
            // list.
            const QString numero = QString::number(nota.Ide.nNF);
            NFe.NotasFiscais.Clear();
            throw ErroImportacao(MsgNotaSemTotais.arg(numero));
        }
    }

    Abertura resultado;
    for (int i = 0; i < NFe.NotasFiscais.Count(); ++i) {
        const nfe::TNFe &nota = NFe.NotasFiscais[i].NFe;
        NotaEmImportacao n;
        n.indice = i;
        // A batch note has no uid: its items carry an empty ID_ENTRADA and its header is saved
        // with a NULL UID.
        if (modo == ModoGravacao::Janela)
            n.uid = GerarUID();
        n.cnpjFornecedor = nota.Emit.CNPJCPF.trimmed();
        // Called before this note joins m_notas, as the search goes through the notes already
        // there. For a new supplier it also draws a code.
        n.fornecedor = BuscarFornecedor(leitura, n.cnpjFornecedor, i);

        CabecalhoEntrada &c = n.cabecalho;
        c.UID = n.uid;
        c.MODELO_NF = nota.Ide.mod;
        // Any other value leaves the header's destination at its default.
        if (destinacao >= 1 && destinacao <= 4)
            c.DESTINACAO = destinacao;
        c.SERIE = QString::number(nota.Ide.serie);
        // Note 1234 is kept as "000001234".
        c.DOCUMENTO = zerosAEsquerda(QString::number(nota.Ide.nNF), 9);
        c.DATA_EMISSAO = nota.Ide.dEmi.date();
        c.CHAVE_NFE = nfe::ChaveDeAcesso(nota);
        c.FORNECEDOR = n.fornecedor.COD;
        // The access key starts with the two digits of the issuer's state, so it serves when the
        // note does not give the state itself.
        const QString ufNota = nota.Ide.cUF > 0 ? zerosAEsquerda(QString::number(nota.Ide.cUF), 2) : c.CHAVE_NFE.left(2);
        n.mesmoEstado = ufNota == ufEmpresa;
        c.CFOP = n.mesmoEstado ? QStringLiteral("1102") : QStringLiteral("2102");

        // Never twice in stock: in the database, or twice in this file.
        bool repetida = notaJaImportada(leitura, c);
        // Empty keys are not compared, or two notes without a key would count as one. The second
        // test works for a new supplier as well, because BuscarFornecedor gives its later notes
        // the code drawn for the first.
        for (const NotaEmImportacao &antes : m_notas)
            if ((!c.CHAVE_NFE.isEmpty() && antes.cabecalho.CHAVE_NFE == c.CHAVE_NFE)
                || (antes.cabecalho.FORNECEDOR == c.FORNECEDOR && antes.cabecalho.MODELO_NF == c.MODELO_NF
                    && antes.cabecalho.SERIE == c.SERIE && antes.cabecalho.DOCUMENTO == c.DOCUMENTO))
                repetida = true;
        if (repetida) {
            resultado.recusada = true;
            resultado.mensagem = MsgNotaJaImportada;
            // Reading stops at the repeated note. Those before it stay in m_notas and are still
            // staged below, so the caller has to look at recusada before saving.
            break;
        }

        // Without a valid date from the caller, the goods enter on the day the note was issued.
        c.DATA = data.isValid() ? data : c.DATA_EMISSAO;
        const nfe::TICMSTot &tot = nota.Total.ICMSTot;
        c.BASE_ICMS = tot.vBC;
        c.VALOR_ICMS = tot.vICMS;
        // BASECALCULO takes the base of the tax substitution, while the plain ICMS base is in
        // BASE_ICMS.
        c.BASECALCULO = tot.vBCST;
        c.VALOR_ICMS_ST = tot.vST;
        // This is the total of the products before discount and charges; the note's final total
        // goes to VALOR.
        c.VALORLIQUIDO = tot.vProd;
        c.VALOR_FRETE = tot.vFrete;
        c.VALOR_SEGURO = tot.vSeg;
        c.DESCONTO = tot.vDesc;
        c.VALOR_IPI = tot.vIPI;
        c.VALOR_PIS = tot.vPIS;
        c.VALOR_COFINS = tot.vCOFINS;
        c.OUTRAS_DESP = tot.vOutro;
        c.VALOR = tot.vNF;
        // Moves the note away; c refers into it and must not be used after this.
        m_notas.push_back(std::move(n));
    }
    if (!m_notas.empty()) {
        // The entry codes and the staged rows' IDs of every note, drawn in one short commit.
        int itens = 0;
        for (const NotaEmImportacao &n : m_notas)
            itens += NFe.NotasFiscais[n.indice].NFe.Det.Count();
        // One entry code of 6 digits per note and one ID of 8 digits per item. The second request
        // is added only when there are items, so codigos[1] exists only then.
        QList<PedidoCodigos> pedidos{{QStringLiteral("ENTRADA"), int(m_notas.size()), 6}};
        if (itens > 0)
            pedidos.append({QStringLiteral("IMPORTARXML"), itens, 8});
        const QList<QStringList> codigos = gerarBlocosJuntos(m_conexao, pedidos);
        // Runs along the IDs of the whole file: after a first note of 3 items, the second note's
        // IDs start at position 3.
        qsizetype id = 0;
        for (std::size_t i = 0; i < m_notas.size(); ++i) {
            NotaEmImportacao &n = m_notas[i];
            n.cabecalho.COD = codigos[0][qsizetype(i)];
            const int quantos = NFe.NotasFiscais[n.indice].NFe.Det.Count();
            try {
                // The test on quantos also guards codigos[1], which is absent when no note of the
                // file has items.
                prepararItens(leitura, n, quantos > 0 ? codigos[1].mid(id, quantos) : QStringList(), destinacao,
                              opcoes, modo);
            } catch (const ErroImportacao &) {
                cancelar(); // nothing staged
                throw;
            }
            id += quantos;
        }
    }
    leitura.commit();
    return resultado;
}

// Returns the supplier of a note, filled from the issuer's data, with flags telling the save what
// to write. An earlier note of the file is asked first, then the register; failing both, the
// supplier is new. Nothing is written to the register here.
FornecedorNFe ImportacaoNFe::BuscarFornecedor(fb::Transacao &t, const QString &cnpj, int indice)
{
    FornecedorNFe f;
    f.CNPJ = cortarTexto(cnpj, 15);
    dadosDoEmitente(f, NFe.NotasFiscais[indice].NFe.Emit);

    // An earlier note of this file already staged this supplier.
    for (const NotaEmImportacao &n : m_notas)
        if (n.fornecedor.CNPJ == f.CNPJ) {
            // The copy shares the code but has its flags cleared: the first note of this supplier
            // is the one that registers or updates it.
            FornecedorNFe mesmo = n.fornecedor;
            mesmo.novo = false;
            mesmo.atualizarIE = mesmo.atualizarEndereco = false;
            return mesmo;
        }

    // The CNPJ's few rows sorted after the look-up: walking the code key in order would read the
    // whole supplier register.
    fb::Comando q(t, QStringLiteral("SELECT COD, IE, IBGECIDADE FROM TBFORN WHERE CNPJ = :CNPJ ORDER BY COD || ''"));
    q.definir(QStringLiteral("CNPJ"), f.CNPJ);
    if (q.executarUmaLinha()) {
        f.COD = q.campo(0).texto();
        // Both sides are trimmed, so padding in the register does not pass for a change.
        f.atualizarIE = q.campo(1).texto().trimmed() != f.IE;
        // Only the city code is compared. A new street in the same city does not mark the address,
        // while a new city has the whole address rewritten.
        f.atualizarEndereco = q.campo(2).texto().trimmed() != f.IBGECIDADE;
        return f;
    }
    f.novo = true;
    f.CADASTRO = Ambiente::hoje();
    // Drawn now, although the row is inserted at saving, because the header and the test for
    // repeated notes need the code. An import given up leaves a gap in the numbering.
    f.COD = gerarCodigo(m_conexao, QStringLiteral("Fornecedores"), 8);
    return f;
}

// Tells whether the note is already an entry, first by its access key and then by supplier,
// number, model and series. The second test also runs when the key finds nothing, and so catches
// an entry recorded without its key.
bool ImportacaoNFe::notaJaImportada(fb::Transacao &t, const CabecalhoEntrada &cab)
{
    const QString chave = cab.CHAVE_NFE.trimmed();
    if (!chave.isEmpty()) {
        // Blank keys in the table become NULL and so match no key.
        fb::Comando q(t, QStringLiteral("SELECT FIRST 1 1 FROM TBENTRADAS WHERE NULLIF(TRIM(CHAVE_NFE), '') = :CHAVE"));
        q.definir(QStringLiteral("CHAVE"), chave);
        if (q.executarUmaLinha())
            return true;
    }
    if (cab.FORNECEDOR.isEmpty())
        return false;
    // The typed entry pads the number to 10 digits, the import to 9: compared without the zeros.
    // Supplier (CHAR(8)) and number make one key of IX_TBENTRADAS_FORN_NUMERO, so the look-up
    // does not read the supplier's earlier entries.
    const QString fornecedor = cab.FORNECEDOR.trimmed();
    // A longer code cannot be stored in a CHAR(8) column, and joined to the number it would shift
    // the parts of the key.
    if (fornecedor.size() > 8)
        return false;
    fb::Comando q(t, QStringLiteral("SELECT FIRST 1 1 FROM TBENTRADAS "
                                    "WHERE FORNECEDOR || TRIM(LEADING '0' FROM TRIM(DOCUMENTO)) = :FN AND MODELO_NF = :M "
                                    "AND TRIM(LEADING '0' FROM TRIM(COALESCE(SERIE, ''))) = :S"));
    // Supplier "00000012" and document "000001234" make the key "000000121234". Padding the
    // supplier to 8 keeps the parts apart; otherwise "1" with 23 and "12" with 3 would both read
    // "123".
    q.definir(QStringLiteral("FN"), fornecedor.leftJustified(8, u' ') + semZerosAEsquerda(cab.DOCUMENTO))
        .definir(QStringLiteral("M"), cab.MODELO_NF)
        .definir(QStringLiteral("S"), semZerosAEsquerda(cab.SERIE));
    return q.executarUmaLinha();
}

// Writes the supplier, when it is new or changed, and then the header, on the caller's transaction
// and without committing. The order matters: the supplier's final code is needed by the test for
// repeated notes and by the INSERT.
void ImportacaoNFe::gravarFornecedorECabecalho(fb::Transacao &t, NotaEmImportacao &nota)
{
    FornecedorNFe &f = nota.fornecedor;
    if (f.novo) {
        // Another workstation may have registered the supplier since the opening.
        fb::Comando q(t, QStringLiteral("SELECT FIRST 1 COD FROM TBFORN WHERE CNPJ = :CNPJ ORDER BY COD || ''"));
        q.definir(QStringLiteral("CNPJ"), f.CNPJ);
        if (q.executarUmaLinha()) {
            f.COD = q.campo(0).texto();
            f.novo = false;
            // The header took the code drawn at the opening; it has to follow the code actually
            // registered, or the entry would point to a supplier that does not exist.
            nota.cabecalho.FORNECEDOR = f.COD;
        }
    }
    if (f.novo) {
        fb::Comando ins(t, QStringLiteral(
            "INSERT INTO TBFORN (COD, CNPJ, IE, NOME, FANTASIA, FONE, CEP, ENDERECO, COMPLEMENTO, BAIRRO, CIDADE, "
            "IBGECIDADE, IBGEUF, UF, CADASTRO, ATIVO) VALUES (:COD, :CNPJ, :IE, :NOME, :FANTASIA, :FONE, :CEP, :ENDERECO, "
            ":COMPLEMENTO, :BAIRRO, :CIDADE, :IBGECIDADE, :IBGEUF, :UF, :CADASTRO, -1)"));
        ins.definir(QStringLiteral("COD"), f.COD).definir(QStringLiteral("CADASTRO"), f.CADASTRO);
        for (const auto &[nome, v] : {std::pair{"CNPJ", &f.CNPJ}, {"IE", &f.IE}, {"NOME", &f.NOME}, {"FANTASIA", &f.FANTASIA},
                                      {"FONE", &f.FONE}, {"CEP", &f.CEP}, {"ENDERECO", &f.ENDERECO},
                                      {"COMPLEMENTO", &f.COMPLEMENTO}, {"BAIRRO", &f.BAIRRO}, {"CIDADE", &f.CIDADE},
                                      {"IBGECIDADE", &f.IBGECIDADE}, {"IBGEUF", &f.IBGEUF}, {"UF", &f.UF}})
            definirTexto(ins, QString::fromLatin1(nome), *v);
        ins.executar();
        f.novo = false; // a second note of the file finds it
    } else {
        // A known supplier keeps its name, trade name, state and phone.
        if (f.atualizarIE) {
            // Each flag has its own UPDATE, so a changed IE does not rewrite the address, nor the
            // reverse.
            fb::Comando up(t, QStringLiteral("UPDATE TBFORN SET IE = :IE WHERE COD = :COD"));
            definirTexto(up, QStringLiteral("IE"), f.IE).definir(QStringLiteral("COD"), f.COD);
            up.executar();
        }
        if (f.atualizarEndereco) {
            fb::Comando up(t, QStringLiteral(
                "UPDATE TBFORN SET IBGECIDADE = :IBGECIDADE, IBGEUF = :IBGEUF, CEP = :CEP, ENDERECO = :ENDERECO, "
                "COMPLEMENTO = :COMPLEMENTO, BAIRRO = :BAIRRO, CIDADE = :CIDADE WHERE COD = :COD"));
            up.definir(QStringLiteral("COD"), f.COD);
            for (const auto &[nome, v] : {std::pair{"IBGECIDADE", &f.IBGECIDADE}, {"IBGEUF", &f.IBGEUF}, {"CEP", &f.CEP},
                                          {"ENDERECO", &f.ENDERECO}, {"COMPLEMENTO", &f.COMPLEMENTO},
                                          {"BAIRRO", &f.BAIRRO}, {"CIDADE", &f.CIDADE}})
                definirTexto(up, QString::fromLatin1(nome), *v);
            up.executar();
        }
        f.atualizarIE = f.atualizarEndereco = false;
    }

    const CabecalhoEntrada &c = nota.cabecalho;
    // Asked again inside the saving transaction, since the note may have been entered between the
    // opening and now.
    if (notaJaImportada(t, c))
        throw ErroImportacao(MsgNotaJaImportada);
    fb::Comando ins(t, QStringLiteral(
        "INSERT INTO TBENTRADAS (COD, UID, MODELO_NF, DESTINACAO, SERIE, DOCUMENTO, DATA_EMISSAO, CHAVE_NFE, CFOP, DATA, "
        "FORNECEDOR, BASE_ICMS, VALOR_ICMS, BASECALCULO, VALOR_ICMS_ST, VALORLIQUIDO, VALOR_FRETE, VALOR_SEGURO, "
        "DESCONTO, VALOR_IPI, VALOR_PIS, VALOR_COFINS, OUTRAS_DESP, VALOR) VALUES (:COD, :UID, :MODELO_NF, :DESTINACAO, "
        ":SERIE, :DOCUMENTO, :DATA_EMISSAO, :CHAVE_NFE, :CFOP, :DATA, :FORNECEDOR, :BASE_ICMS, :VALOR_ICMS, :BASECALCULO, "
        ":VALOR_ICMS_ST, :VALORLIQUIDO, :VALOR_FRETE, :VALOR_SEGURO, :DESCONTO, :VALOR_IPI, :VALOR_PIS, :VALOR_COFINS, "
        ":OUTRAS_DESP, :VALOR)"));
    ins.definir(QStringLiteral("COD"), c.COD)
        .definir(QStringLiteral("MODELO_NF"), c.MODELO_NF)
        .definir(QStringLiteral("DESTINACAO"), c.DESTINACAO)
        .definir(QStringLiteral("SERIE"), c.SERIE)
        .definir(QStringLiteral("DOCUMENTO"), c.DOCUMENTO)
        .definir(QStringLiteral("CFOP"), c.CFOP)
        .definir(QStringLiteral("FORNECEDOR"), c.FORNECEDOR);
    // A batch note's empty uid is stored as NULL.
    definirTexto(ins, QStringLiteral("UID"), c.UID);
    // A note without a key stores NULL, and Firebird's unique indexes accept repeated nulls, so
    // such notes do not collide with one another.
    definirTexto(ins, QStringLiteral("CHAVE_NFE"), c.CHAVE_NFE);
    // An invalid date is stored as NULL.
    for (const auto &[nome, d] : {std::pair{"DATA_EMISSAO", &c.DATA_EMISSAO}, {"DATA", &c.DATA}})
        d->isValid() ? ins.definir(QString::fromLatin1(nome), *d) : ins.definirNulo(QString::fromLatin1(nome));
    for (const auto &[nome, v] :
         {std::pair{"BASE_ICMS", c.BASE_ICMS}, {"VALOR_ICMS", c.VALOR_ICMS}, {"BASECALCULO", c.BASECALCULO},
          {"VALOR_ICMS_ST", c.VALOR_ICMS_ST}, {"VALORLIQUIDO", c.VALORLIQUIDO}, {"VALOR_FRETE", c.VALOR_FRETE},
          {"VALOR_SEGURO", c.VALOR_SEGURO}, {"DESCONTO", c.DESCONTO}, {"VALOR_IPI", c.VALOR_IPI},
          {"VALOR_PIS", c.VALOR_PIS}, {"VALOR_COFINS", c.VALOR_COFINS}, {"OUTRAS_DESP", c.OUTRAS_DESP},
          {"VALOR", c.VALOR}})
        ins.definir(QString::fromLatin1(nome), v);
    // The test above cannot see a note that another transaction has not committed yet, so the
    // index has the last word and its refusal is given the same message.
    try {
        ins.executar();
    } catch (const fb::ErroChaveDuplicada &) {
        // The unique key index: another workstation saved the same note first.
        throw ErroImportacao(MsgNotaJaImportada);
    }
}

} // namespace estoque
