/*
 * Turns staged import rows into database rows and posts the resulting entries, retrying the whole
 * attempt when a lock gets in the way. gravarImportacao works on a copy of the notes: a Gravacao
 * object writes each note row by row on one transaction, then every entry is posted, then comes
 * the commit, and only after that do the caller's notes change. Gravacao shares its prepared
 * statements, its taxation lookups and its set of handled NCM codes among all the notes of an
 * attempt. criticarImportacao is separate and has to be run by the caller beforehand, as the save
 * itself does not call it.
 */
#include "stock/regras/GravacaoImportacao.h"

#include "shell/regras/Codigos.h"
#include "stock/regras/PrecoImportacao.h"

#include <QElapsedTimer>
#include <QHash>
#include <QSet>

#include <functional>
#include <memory>
#include <optional>

namespace estoque {

namespace {

// Texts are cut to the width of their column.
QString cortar(const QString &texto, int largura) { return texto.trimmed().left(largura); }

// Only a blank text becomes NULL; any other is bound as given, so callers that need trimming or a
// width limit pass it through cortar first.
QVariant textoOuNulo(const QString &v) { return v.trimmed().isEmpty() ? QVariant() : QVariant(v); }
QVariant valorOuNulo(const std::optional<Decimal> &v) { return v ? QVariant::fromValue(*v) : QVariant(); }
QVariant decimalDe(const Decimal &v) { return QVariant::fromValue(v); }

// TBPRODUTOS.CUSTO and CUSTO_C: a product's cost keeps three places.
constexpr int CasasCusto = 3;

// How many times a save that met another workstation's lock is tried in all.
constexpr int TentativasBloqueio = 3;

// The product columns a new product gets; the others keep the database's defaults.
const QStringList &colunasNovoProduto()
{
    // inserirProduto starts every column named here at zero and then overwrites some. A text or
    // flag column added to this list therefore needs its own value there, or it is saved as a
    // number 0.
    static const QStringList c = {
        QStringLiteral("COD"),          QStringLiteral("DESCRICAO"),    QStringLiteral("DESCABREV"),
        QStringLiteral("BARRAS"),       QStringLiteral("REFERENCIA"),   QStringLiteral("NCM"),
        QStringLiteral("CEST"),         QStringLiteral("TR"),           QStringLiteral("RELACAO"),
        QStringLiteral("QEMBALAGEM"),   QStringLiteral("UNCOMPRA"),     QStringLiteral("UNIDADE"),
        QStringLiteral("UNIDADE_C"),    QStringLiteral("UND"),          QStringLiteral("UNDC"),
        QStringLiteral("CUSTO"),        QStringLiteral("CUSTO_C"),      QStringLiteral("PRECO"),
        QStringLiteral("ICMS"),         QStringLiteral("CFOP"),         QStringLiteral("CSON"),
        QStringLiteral("CSTPIS"),       QStringLiteral("CSTCOFINS"),    QStringLiteral("ITEMCONSUMO"),
        QStringLiteral("IMOBILIZADO"),  QStringLiteral("MATPRIMA"),     QStringLiteral("ATIVO"),
        QStringLiteral("SERVICO"),      QStringLiteral("PESAVEL"),      QStringLiteral("PROMOCAO"),
        QStringLiteral("GRADE"),        QStringLiteral("PRODUCAO"),     QStringLiteral("TRUNCA_ARREDONDA"),
        QStringLiteral("CODGRADE"),     QStringLiteral("ICMS_RED"),     QStringLiteral("ICMS_SUBS"),
        QStringLiteral("IPI"),          QStringLiteral("ISSQN"),        QStringLiteral("PIS"),
        QStringLiteral("CONFINS"),      QStringLiteral("TRIBUTOS"),     QStringLiteral("CUSTOMEDIO"),
        QStringLiteral("ESTOQUE"),      QStringLiteral("ESTOQUEMIN"),   QStringLiteral("ESTOQUEIDEAL"),
        QStringLiteral("COMISSAO"),     QStringLiteral("QUANTPROMO"),   QStringLiteral("DESCONTO"),
        QStringLiteral("PRECOPOM"),     QStringLiteral("ESTUSO"),       QStringLiteral("CUSCOMEDIO_C"),
        QStringLiteral("PRECO_C"),      QStringLiteral("MARGEM_C"),     QStringLiteral("MARGEM"),
        QStringLiteral("ESTOQUEMIN_C"), QStringLiteral("ESTOQUEIDEAL_C"),
    };
    return c;
}

// A new relation carries the purchase-unit stock with it (ESTOQUE = ESTUSO / RELACAO), also when
// "Desativar estoque" leaves the entry without a movement to do it.
const QString SqlAlterarCompleto = QStringLiteral(
    "UPDATE TBPRODUTOS SET CUSTO = :CUSTO, PRECO = :PRECO, MARGEM = :MARGEM, RELACAO = COALESCE(:RELACAO, RELACAO), "
    "ESTOQUE = IIF(ESTUSO IS NULL, ESTOQUE, ESTUSO / IIF(COALESCE(:RELACAO, RELACAO, 0) = 0, 1, COALESCE(:RELACAO, RELACAO))), "
    "QEMBALAGEM = :QEMBALAGEM, NCM = :NCM, TR = :TR, CEST = :CEST, CFOP = :CFOP, CSON = :CSON, "
    "UNCOMPRA = :UNCOMPRA, UNIDADE = :UNIDADE, UNIDADE_C = :UNIDADE_C, UND = :UND, UNDC = :UNDC, "
    "DESCRICAO = IIF(:NOVADESC = 'S', :DESCRICAO, DESCRICAO), "
    "DESCABREV = IIF(:NOVADESC = 'S', :DESCABREV, DESCABREV) WHERE COD = :COD");
// The batch changes only cost, price, margin and these tax columns; units, relation, package,
// description, TR and CEST keep what the register has.
const QString SqlAlterarLote = QStringLiteral("UPDATE TBPRODUTOS SET CUSTO = :CUSTO, PRECO = :PRECO, MARGEM = :MARGEM, "
                                              "NCM = :NCM, CFOP = :CFOP, CSON = :CSON WHERE COD = :COD");
const QString SqlNcm = QStringLiteral("SELECT FIRST 1 1 FROM NCM WHERE NCMCOD = :C");
const QString SqlNovoNcm = QStringLiteral("INSERT INTO NCM (DESCRICAO, NCMCOD) VALUES ('IMPORTACAO DO XML', :C)");
// The match is on supplier and product, not on the supplier's own code, so a second supplier code
// for the same product adds no row.
const QString SqlMapa = QStringLiteral("SELECT FIRST 1 1 FROM TBENTRADAS_AX WHERE FORNECEDOR = :F AND CODPRODUTO = :P");
const QString SqlNovoMapa = QStringLiteral("INSERT INTO TBENTRADAS_AX (FORNECEDOR, COD_PROD_FORN, CODPRODUTO, RELACAO) "
                                           "VALUES (:F, :CPF, :P, 1)");
const QString SqlItem = QStringLiteral(
    "INSERT INTO TBENTRADASDET (COD, ENTRADA, DATA, FORNECEDOR, PRODUTO, QUANT, VALOR, TOTAL, PRECO_VENDA, "
    "CFOP_PROD, UND, RELACAO, IPI, QEMBALAGEM, QNT_UND_VENDA, CUSTO_UND_VENDA, QNT_UND_TRIBUTACAO, TIPO) "
    "VALUES ('000000', :ENTRADA, :DATA, :FORNECEDOR, :PRODUTO, :QUANT, :VALOR, :TOTAL, :PRECO_VENDA, "
    ":CFOP_PROD, :UND, :RELACAO, :IPI, :QEMBALAGEM, :QNT_UND_VENDA, :CUSTO_UND_VENDA, "
    ":QNT_UND_TRIBUTACAO, 'X')");

// The statements of one save, each prepared on its transaction at its first use.
class Gravacao {
public:
    // Keeps references to the transaction and the configuration, so both must outlive the object.
    Gravacao(fb::Transacao &t, const ConfiguracaoProdutos &cfg, ModoGravacao modo) : t(t), cfg(cfg), modo(modo) {}

    // Writes one note. The iterator is taken by reference because it runs on through all notes: if
    // the first note has two new products, the next note starts at the third code.
    void gravarNota(NotaEmImportacao &nota, QStringList::const_iterator &codigosNovos)
    {
        // Comes before the rows, since the note is passed for writing and each entry item then
        // reads its COD, DATA and FORNECEDOR from the header.
        ImportacaoNFe::gravarFornecedorECabecalho(t, nota);
        const QString destinacao = nota.cabecalho.DESTINACAO ? QString::number(*nota.cabecalho.DESTINACAO) : QString();
        for (ItemImportado &r : nota.itens) {
            // This has to stay the same test that gravarImportacao uses to count new products; if
            // it accepted more rows than were counted, the iterator would pass the end of the
            // drawn codes.
            const bool novo = modo == ModoGravacao::Janela && r.CADASTAR == u"S";
            if (novo) {
                // Set before anything else is written for the row, because the product insert, the
                // code map and the entry item all read CODPRODUTO.
                r.CODPRODUTO = *codigosNovos++;
                inserirProduto(r, destinacao);
            } else if (r.USARBARRAS == u"S" && !r.CODPRODUTO.isEmpty()) {
                // An NCM code is registered only if the update found its product; a row whose
                // linked product is gone still goes on to the steps below.
                if (alterarProduto(r))
                    CadastrarNCM(r.NCM);
            }
            // These three steps run for every row, whether it was created, updated or neither. A
            // row without a product code gets no map row, but still gets an entry item with a NULL
            // product.
            registrarMapa(nota.cnpjFornecedor, r);
            lancarItem(nota.cabecalho, r);
            gravarEstagio(r);
        }
    }

    // Needs the entry's header and items already written on the same transaction, as the procedure
    // receives nothing but the entry code.
    static void lancar(fb::Transacao &t, const QString &entrada)
    {
        // A lock conflict passes through unchanged so that the retry loop in gravarImportacao can
        // catch it. Any other database error is turned into ErroGravacaoImportacao with the
        // posting flag set, which that loop does not catch, so it ends the save at once.
        try {
            fb::Comando p(t, QStringLiteral("EXECUTE PROCEDURE PC_LANCA_ENTRADA_ESTOQUE(:ID_ENTRADA)"));
            p.definir(QStringLiteral("ID_ENTRADA"), entrada);
            p.executar();
        } catch (const fb::ErroBloqueio &) {
            throw;
        } catch (const fb::Erro &e) {
            throw ErroGravacaoImportacao(e.mensagem(), true);
        }
    }

private:
    static const QString &sqlEstagio()
    {
        // Built once from the keys of a default row: keys A and B give "(A, B) VALUES (:A, :B)".
        // Both halves come from one list, so their order agrees. Every row's colunas() must return
        // this same set of keys, because gravarEstagio binds by key.
        static const QString sql = [] {
            const QStringList colunas = ItemImportado().colunas().keys();
            QStringList params;
            for (const QString &c : colunas)
                params << QLatin1Char(':') + c;
            return QStringLiteral("INSERT INTO TBPRODUTO_IMPXML (%1) VALUES (%2)")
                .arg(colunas.join(QStringLiteral(", ")), params.join(QStringLiteral(", ")));
        }();
        return sql;
    }

    // The text counts only on the first call for a slot; later calls return the statement already
    // there. Each slot must therefore always be paired with the same SQL.
    fb::Comando &comando(std::optional<fb::Comando> &c, const QString &sql)
    {
        if (!c)
            c.emplace(t, sql);
        return *c;
    }

    void gravarEstagio(const ItemImportado &r)
    {
        // The statement is reused from row to row, so a key left unbound for one row would not be
        // reset by this loop.
        fb::Comando &estagio = comando(this->estagio, sqlEstagio());
        const QVariantHash c = r.colunas();
        for (auto it = c.begin(); it != c.end(); ++it)
            estagio.definir(it.key(), it.value());
        estagio.executar();
    }

    struct Tributacao {
        QString cfop, csosn;
    };
    // Looks a CFOP up once per save attempt, both values together, so a note with 200 rows under
    // one CFOP costs one pair of lookups. Use the returned reference before calling again, since a
    // later insert into the hash may invalidate it.
    const Tributacao &tributacao(const QString &cfop)
    {
        auto it = tributacoes.find(cfop);
        if (it == tributacoes.end())
            it = tributacoes.insert(cfop, {BuscarTributacao(t, QStringLiteral("CFOP"), cfop, cfg),
                                           BuscarTributacao(t, QStringLiteral("CSOSN"), cfop, cfg)});
        return *it;
    }

    // Expects r.CODPRODUTO to hold the newly drawn code already.
    void inserirProduto(const ItemImportado &r, const QString &destinacao)
    {
        const Tributacao &trib = tributacao(r.CFOP);
        const QVariant zero = decimalDe(Decimal());
        QVariantHash p;
        // Zero is the starting value so that amounts not set below, such as ESTOQUE, ESTUSO and
        // CUSTOMEDIO, are stored as 0 instead of NULL. The assignments that follow must come after
        // this loop or it would wipe them.
        for (const QString &c : colunasNovoProduto())
            p.insert(c, zero);
        const auto sn = [](bool s) { return s ? QStringLiteral("S") : QStringLiteral("N"); };
        p.insert(QStringLiteral("COD"), r.CODPRODUTO);
        p.insert(QStringLiteral("DESCRICAO"), textoOuNulo(cortar(r.DESCRICAO, 200)));
        p.insert(QStringLiteral("DESCABREV"), textoOuNulo(cortar(AbreviaNome(r.DESCRICAO), 50)));
        p.insert(QStringLiteral("BARRAS"), textoOuNulo(cortar(r.BARRAS, 14)));
        p.insert(QStringLiteral("REFERENCIA"), textoOuNulo(cortar(r.REFERENCIA, 15)));
        p.insert(QStringLiteral("NCM"), textoOuNulo(cortar(r.NCM, 8)));
        p.insert(QStringLiteral("CEST"), textoOuNulo(cortar(r.CEST, 10)));
        p.insert(QStringLiteral("TR"), r.TR ? QVariant(*r.TR) : QVariant());
        // A row that yields no ratio gets 1 here, while alterarProduto passes the missing ratio on
        // and lets the product keep its own.
        p.insert(QStringLiteral("RELACAO"), decimalDe(relacaoDoProduto(r).value_or(Decimal::deInteiro(1))));
        p.insert(QStringLiteral("QEMBALAGEM"), valorOuNulo(r.RELACAO_UNDT_UNDV));
        p.insert(QStringLiteral("UNCOMPRA"), textoOuNulo(cortar(r.UND, 25)));
        p.insert(QStringLiteral("UNIDADE"), textoOuNulo(cortar(r.UND_EST_VENDA, 20)));
        p.insert(QStringLiteral("UNIDADE_C"), textoOuNulo(cortar(r.UND_G, 20)));
        p.insert(QStringLiteral("UND"), AbreviarUnidade(r.UND_EST_VENDA));
        p.insert(QStringLiteral("UNDC"), AbreviarUnidade(r.UND_G));
        p.insert(QStringLiteral("CUSTO"), decimalDe(r.custoNaColuna(CasasCusto)));
        p.insert(QStringLiteral("CUSTO_C"), decimalDe(r.custoNaColuna(CasasCusto)));
        p.insert(QStringLiteral("PRECO"), decimalDe(r.PRECO_DE_VENDA));
        p.insert(QStringLiteral("ICMS"), valorOuNulo(r.ICM_PICMS));
        p.insert(QStringLiteral("CFOP"), textoOuNulo(cortar(trib.cfop, 4)));
        p.insert(QStringLiteral("CSON"), textoOuNulo(cortar(trib.csosn, 4)));
        p.insert(QStringLiteral("CSTPIS"), textoOuNulo(cortar(cfg.cstPisVenda, 2)));
        p.insert(QStringLiteral("CSTCOFINS"), textoOuNulo(cortar(cfg.cstCofinsVenda, 2)));
        // At most one of these three flags is S, chosen by the note's DESTINACAO: "3", "4" or "2".
        // Any other value, or a header without one, leaves all three at N.
        p.insert(QStringLiteral("ITEMCONSUMO"), sn(destinacao == u"3"));
        p.insert(QStringLiteral("IMOBILIZADO"), sn(destinacao == u"4"));
        p.insert(QStringLiteral("MATPRIMA"), sn(destinacao == u"2"));
        p.insert(QStringLiteral("ATIVO"), QStringLiteral("S"));
        for (const char *c : {"SERVICO", "PESAVEL", "PROMOCAO", "GRADE"})
            p.insert(QString::fromLatin1(c), QStringLiteral("N"));
        p.insert(QStringLiteral("PRODUCAO"), QStringLiteral("T"));
        p.insert(QStringLiteral("TRUNCA_ARREDONDA"), QStringLiteral("T"));
        // Explicitly NULL, as the loop above has put a zero in it.
        p.insert(QStringLiteral("CODGRADE"), QVariant());
        // The update that follows every row gives a new product the row's margin at once.
        if (r.USARBARRAS == u"S")
            p.insert(QStringLiteral("MARGEM"), decimalDe(r.MARGEM));
        // The insert is prepared with the same column list that filled the hash, so each listed
        // column has a value. It is then kept for the other new products of the attempt.
        if (!novos)
            novos = std::make_unique<Produtos::Insercao>(t, colunasNovoProduto());
        novos->inserir(p);
        // Uses the same eight-character cut as the product's NCM column, so the register receives
        // the code that the product was saved with.
        CadastrarNCM(r.NCM);
    }

    // False when the linked product is not there (nothing to update).
    bool alterarProduto(const ItemImportado &r)
    {
        const Tributacao &trib = tributacao(r.CFOP);
        // The two modes have separate slots because their statements take different parameters.
        fb::Comando &c = modo == ModoGravacao::Lote ? comando(alterarLote, SqlAlterarLote)
                                                    : comando(alterarCompleto, SqlAlterarCompleto);
        c.definir(QStringLiteral("COD"), r.CODPRODUTO)
            .definir(QStringLiteral("CUSTO"), r.custoNaColuna(CasasCusto))
            .definir(QStringLiteral("PRECO"), r.PRECO_DE_VENDA)
            .definir(QStringLiteral("MARGEM"), r.MARGEM)
            .definir(QStringLiteral("NCM"), textoOuNulo(cortar(r.NCM, 8)))
            .definir(QStringLiteral("CFOP"), textoOuNulo(cortar(trib.cfop, 4)))
            .definir(QStringLiteral("CSON"), textoOuNulo(cortar(trib.csosn, 4)));
        // These parameters exist only in the complete statement; binding them in batch mode would
        // name parameters that SqlAlterarLote does not have.
        if (modo == ModoGravacao::Janela) {
            const bool descricao = r.ALTUALIZAR_DESCRICAO == u"S";
            // The descriptions are bound even when NOVADESC is N, and the statement then keeps the
            // stored ones. A missing RELACAO goes in as NULL and COALESCE keeps the product's own.
            // With ESTUSO 48 and a relation of 12, ESTOQUE becomes 4; with ESTUSO NULL it stays as
            // it was.
            c.definir(QStringLiteral("NOVADESC"), descricao ? QStringLiteral("S") : QStringLiteral("N"))
                .definir(QStringLiteral("DESCRICAO"), cortar(r.DESCRICAO, 200))
                .definir(QStringLiteral("DESCABREV"), cortar(AbreviaNome(r.DESCRICAO), 50))
                .definir(QStringLiteral("RELACAO"), relacaoDoProduto(r))
                .definir(QStringLiteral("QEMBALAGEM"), r.RELACAO_UNDT_UNDV)
                .definir(QStringLiteral("TR"), r.TR)
                .definir(QStringLiteral("CEST"), textoOuNulo(cortar(r.CEST, 10)))
                .definir(QStringLiteral("UNCOMPRA"), textoOuNulo(cortar(r.UND, 25)))
                .definir(QStringLiteral("UNIDADE"), textoOuNulo(cortar(r.UND_EST_VENDA, 20)))
                .definir(QStringLiteral("UNIDADE_C"), textoOuNulo(cortar(r.UND_G, 20)))
                .definir(QStringLiteral("UND"), AbreviarUnidade(r.UND_EST_VENDA))
                .definir(QStringLiteral("UNDC"), AbreviarUnidade(r.UND_G));
        }
        c.executar();
        // An update that matches no COD is not an error for the database, so the row count is the
        // only sign that the product is missing.
        return c.linhasAfetadas() > 0;
    }

    // CadastrarNCM: a code the NCM register lacks gets one row; an empty code none.
    void CadastrarNCM(const QString &codigo)
    {
        // Cut before the set is consulted, so codes that differ only in outer spaces or beyond the
        // eighth character count as one.
        const QString c = cortar(codigo, 8);
        if (c.isEmpty() || ncms.contains(c))
            return;
        // Remembered whether the code is found or inserted, so each code reaches the database once
        // per attempt.
        ncms.insert(c);
        fb::Comando &ncm = comando(this->ncm, SqlNcm);
        ncm.definir(QStringLiteral("C"), c);
        const bool existe = ncm.executarUmaLinha();
        // The cursor is closed before going on because the same prepared statement runs again for
        // the next code.
        ncm.fecharCursor();
        if (!existe) {
            fb::Comando &novoNcm = comando(this->novoNcm, SqlNovoNcm);
            novoNcm.definir(QStringLiteral("C"), c);
            novoNcm.executar();
        }
    }

    // The supplier's code of the product, unless the supplier already has a row for the product.
    void registrarMapa(const QString &cnpj, const ItemImportado &r)
    {
        // Without a product there is nothing to map, and an empty code must not become a map row.
        if (r.CODPRODUTO.isEmpty())
            return;
        // The lookup and the insert use the same cut value; if only one were cut, a longer number
        // would never match its stored row and would be added again.
        const QString fornecedor = cortar(cnpj, 20);
        fb::Comando &mapa = comando(this->mapa, SqlMapa);
        mapa.definir(QStringLiteral("F"), fornecedor).definir(QStringLiteral("P"), r.CODPRODUTO);
        // When a product appears twice in a note, the second lookup sees the row that the first
        // one inserted in this same transaction, so no set of handled products is needed.
        const bool existe = mapa.executarUmaLinha();
        mapa.fecharCursor();
        if (existe)
            return;
        fb::Comando &novoMapa = comando(this->novoMapa, SqlNovoMapa);
        novoMapa.definir(QStringLiteral("F"), fornecedor)
            .definir(QStringLiteral("CPF"), textoOuNulo(cortar(r.PRODUTO, 60)))
            .definir(QStringLiteral("P"), r.CODPRODUTO);
        novoMapa.executar();
    }

    void lancarItem(const CabecalhoEntrada &cab, const ItemImportado &r)
    {
        // The product is kept exact and rounded once, to four places: 3 at 1.23456 is 3.70368 and
        // is saved as 3.7037. Multiplying an already rounded unit value could shift the last
        // places.
        const Razao total = Razao(r.QNT_UND_G) * Razao(r.VALOR_UND_G);
        fb::Comando &item = comando(this->item, SqlItem);
        // The unit cost goes in with two places here, whereas the product's CUSTO keeps three, so
        // the two columns can differ for the same row. RELACAO is the row's own value and not the
        // result of relacaoDoProduto.
        item.definir(QStringLiteral("ENTRADA"), cab.COD)
            .definir(QStringLiteral("DATA"), cab.DATA)
            .definir(QStringLiteral("FORNECEDOR"), cab.FORNECEDOR)
            .definir(QStringLiteral("PRODUTO"), textoOuNulo(r.CODPRODUTO))
            .definir(QStringLiteral("QUANT"), r.QNT_UND_G)
            .definir(QStringLiteral("VALOR"), r.VALOR_UND_G.paraDouble())
            .definir(QStringLiteral("TOTAL"), total.arredondado(4).paraDouble())
            .definir(QStringLiteral("PRECO_VENDA"), r.PRECO_DE_VENDA)
            .definir(QStringLiteral("CFOP_PROD"), textoOuNulo(cortar(r.CFOP, 4)))
            .definir(QStringLiteral("UND"), textoOuNulo(cortar(r.UND_G, 20)))
            .definir(QStringLiteral("RELACAO"), r.RELACAO)
            .definir(QStringLiteral("IPI"), r.IPI_VIPI)
            .definir(QStringLiteral("QEMBALAGEM"), r.RELACAO_UNDT_UNDV)
            .definir(QStringLiteral("QNT_UND_VENDA"), r.QNT_EST_VENDA)
            .definir(QStringLiteral("CUSTO_UND_VENDA"), r.custoNaColuna(2))
            .definir(QStringLiteral("QNT_UND_TRIBUTACAO"), r.QXML);
        item.executar();
    }

    fb::Transacao &t;
    const ConfiguracaoProdutos &cfg;
    ModoGravacao modo;
    // All of these are tied to the transaction above and are prepared when first needed; a save
    // without new NCM codes never prepares novoNcm.
    std::optional<fb::Comando> estagio, alterarCompleto, alterarLote, ncm, novoNcm, mapa, novoMapa, item;
    std::unique_ptr<Produtos::Insercao> novos; // prepared at the first new product
    QHash<QString, Tributacao> tributacoes;
    // Valid for one attempt only. After a rollback the codes listed here may no longer be in the
    // register, which is why a retry needs a new Gravacao.
    QSet<QString> ncms;
};

} // namespace

// The shortcut for TR 1 needs a package of exactly 1; a missing package counts as 0 and goes on to
// the division. With TR 1, package 1, 5 purchase units and 60 sale units the answer is 1, not 12.
std::optional<Decimal> relacaoDoProduto(const ItemImportado &item)
{
    // "1 PARA 1" with no package of its own: the units are the same, whatever was counted into
    // the sale quantity, so the purchase-unit stock is the sale-unit stock.
    if (item.TR == 1 && item.RELACAO_UNDT_UNDV.value_or(Decimal()) == Decimal::deInteiro(1))
        return Decimal::deInteiro(1);
    // Rejects missing, zero and negative quantities, which also keeps the divisor below from being
    // zero.
    if (!item.QNT_EST_VENDA || *item.QNT_EST_VENDA <= Decimal() || item.QNT_UND_G <= Decimal())
        return std::nullopt;
    // 24 sale units over 2 purchase units give 12; 10 over 3 give 3.333.
    return (Razao(*item.QNT_EST_VENDA) / Razao(item.QNT_UND_G)).arredondado(3);
}

QString AbreviarUnidade(const QString &unidade)
{
    const QString a = BuscarAbreviacao(unidade);
    return a.isEmpty() ? QStringLiteral("UN") : a;
}

QString BuscarTributacao(fb::Transacao &t, const QString &tipo, const QString &cfop, const ConfiguracaoProdutos &cfg)
{
    // Any `tipo` other than "CSOSN" is treated as "CFOP".
    const bool csosn = tipo == u"CSOSN";
    // Forced defaults are returned before any query, whatever CFOP the supplier used.
    if (cfg.forcarCfop)
        return csosn ? cfg.csosnVenda : cfg.cfopVenda;
    // The shop's cfopVenda plays no part here: without the forced setting, a CFOP with no usable
    // row falls back to the fixed code.
    const QString padrao = csosn ? cfg.csosnVenda : QStringLiteral("5405");
    // If several rows fit the CFOP, the one with the lowest ID decides, which keeps the answer the
    // same from save to save.
    fb::Comando q(t, QStringLiteral("SELECT FIRST 1 CFOP_VENDA, CST_CSOSN_VENDA FROM TBTRIBUTACAO "
                                    "WHERE REGIME = 1 AND TIPO = 1 AND CFOP_NOTA_ENTRADA = :CF ORDER BY ID"));
    q.definir(QStringLiteral("CF"), cfop.trimmed());
    if (!q.executarUmaLinha())
        return padrao;
    // The index follows the order of the SELECT list. Each column falls back by itself, so a row
    // with a sale CFOP but a blank CSOSN gives its own CFOP and the default CSOSN.
    const QString v = q.campo(csosn ? 1 : 0).texto().trimmed();
    return v.isEmpty() ? padrao : v;
}

// The rules form the outer loop, so their order outranks row order: a missing price in the tenth
// row is reported before a missing CFOP in the second.
std::optional<FalhaImportacao> criticarImportacao(const std::vector<NotaEmImportacao> &notas, ModoGravacao modo)
{
    const bool lote = modo == ModoGravacao::Lote;
    const QString unidades = QStringLiteral("Use o atalho F9 para alterar as unidade");
    struct Regra {
        std::function<bool(const ItemImportado &)> falha;
        QString mensagem, linha3, lote; // the batch checks only the rules with a text of its own
    };
    const Regra regras[] = {
        // A price below 0 is no price either (a margin under -100 % gives one). The batch never
        // creates products: an unlinked item has no price there.
        {[lote](const ItemImportado &r) { return r.PRECO_DE_VENDA <= Decimal() || (lote && r.CODPRODUTO.isEmpty()); },
         QStringLiteral("Alguns pordutos estão sem o preço de venda"), {}, QStringLiteral("sem preço de venda")},
        {[](const ItemImportado &r) { return r.CFOP.trimmed().isEmpty(); },
         QStringLiteral("Alguns pordutos estão sem o CFOP de entrada"), {}, QStringLiteral("sem CFOP")},
        {[](const ItemImportado &r) { return r.UND_G.trimmed().isEmpty(); },
         QStringLiteral("Alguns pordutos estão sem A UNIDADE DE ENTRADA"), unidades, {}},
        {[](const ItemImportado &r) { return r.UND_EST_VENDA.trimmed().isEmpty(); },
         QStringLiteral("Alguns pordutos estão sem A UNIDADE DE VENDA"), unidades, {}},
    };
    for (const Regra &regra : regras) {
        // The two unit rules have no batch text, so a batch is checked for price and CFOP only.
        if (lote && regra.lote.isEmpty())
            continue;
        // Starts at 0 for each rule and keeps counting across notes: after a first note with 3
        // rows, the first row of the second note is 3.
        int linha = 0;
        for (const NotaEmImportacao &n : notas)
            for (const ItemImportado &r : n.itens) {
                if (regra.falha(r))
                    return FalhaImportacao{
                        // The batch message names the item by its ITEM value; the window gets the
                        // rule's general sentence and relies on the position to find the row.
                        linha, lote ? QStringLiteral("Item %1 %2").arg(r.ITEM).arg(regra.lote) : regra.mensagem,
                        regra.linha3};
                ++linha;
            }
    }
    return std::nullopt;
}

QStringList gravarImportacao(fb::Conexao &conexao, std::vector<NotaEmImportacao> &notas, const ConfiguracaoProdutos &cfg,
                             ModoGravacao modo, FasesGravacao *fases)
{
    FasesGravacao tempos;
    QElapsedTimer relogio;
    // Stores the time since the previous mark and restarts the clock, so each phase excludes the
    // ones before it; 2,500,000 ns become 2.5.
    const auto marcar = [&relogio](double &fase) {
        fase = double(relogio.nsecsElapsed()) / 1e6;
        relogio.restart();
    };
    // Counted over all notes at once so that the codes can be drawn in a single call. In batch
    // mode it stays 0 and no codes are drawn.
    int novos = 0;
    if (modo == ModoGravacao::Janela)
        for (const NotaEmImportacao &n : notas)
            for (const ItemImportado &r : n.itens)
                novos += r.CADASTAR == u"S";

    // The loop has no end condition: it is left by the return after a commit or by an exception.
    // The next attempt follows at once, without a pause.
    for (int tentativa = 1;; ++tentativa) {
        // The notes change only once the save is committed.
        std::vector<NotaEmImportacao> copia = notas;
        // Drawing the codes is inside the try as well, so a lock met there also counts as an
        // attempt.
        try {
            // Codes drawn stay used, as every counter's do.
            relogio.start();
            // Drawn on the connection before this save's transaction is opened, and drawn afresh
            // in each attempt, so a retry gives the new products other codes. The time taken
            // belongs to the writing phase.
            const QStringList codigos = novos > 0 ? gerarCodigos(conexao, QStringLiteral("produtos"), novos, 8) : QStringList();
            auto proximo = codigos.cbegin();
            fb::Transacao t(conexao);
            {
                // The inner block destroys the prepared statements before posting and commit,
                // while their transaction still exists.
                Gravacao g(t, cfg, modo);
                for (NotaEmImportacao &n : copia)
                    g.gravarNota(n, proximo);
            }
            marcar(tempos.escrita);
            QStringList entradas;
            // Posting starts only when all notes are written, so an entry refused here stops the
            // save before anything is committed.
            for (const NotaEmImportacao &n : copia) {
                Gravacao::lancar(t, n.cabecalho.COD);
                entradas << n.cabecalho.COD;
            }
            marcar(tempos.lancamento);
            // Until this succeeds only the copy has been changed, so an exception from any step
            // above leaves the caller's notes as they were.
            t.commit();
            marcar(tempos.commit);
            // Filled only after a commit; a save that fails leaves the caller's structure
            // untouched.
            if (fases)
                *fases = tempos;
            // Element by element: whoever points at a note or row keeps pointing at it.
            for (std::size_t i = 0; i < notas.size(); ++i) {
                // Only the supplier, the header and the rows are taken back. The indexes match
                // because the copy was made from these same notes, and no step here adds or
                // removes a row.
                notas[i].fornecedor = copia[i].fornecedor;
                notas[i].cabecalho = copia[i].cabecalho;
                for (std::size_t j = 0; j < notas[i].itens.size(); ++j)
                    notas[i].itens[j] = copia[i].itens[j];
            }
            return entradas;
        } catch (const fb::ErroBloqueio &e) {
            // Conflicts on the first and second attempts fall through to the loop; the third
            // raises the error. Its posting flag is false even when the lock was met during
            // posting, since nothing was refused.
            if (tentativa >= TentativasBloqueio)
                throw ErroGravacaoImportacao(
                    QStringLiteral("Outra estação está gravando os mesmos registros. Tente gravar novamente.\n")
                        + e.mensagem(),
                    false);
        }
    }
}

} // namespace estoque
