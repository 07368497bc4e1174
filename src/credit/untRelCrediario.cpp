/*
 * Builds the store-credit reports on the shared report frame by giving it data instead of drawing
 * code: constructors fill in a title, a default SELECT, alternative SELECTs kept in slots, columns
 * and totals. A launcher may swap the query, set parameters and put in texts before the rows are
 * opened, and montarBandas then turns columns and rows into printed bands. The default
 * constructors delegate to the ones taking a connection, using the one held by the shared dmDados.
 * The overdue report departs most from this path: it runs a second query per debtor and flattens
 * both into one table grouped by CLI. Address variants derive from the plain report and replace
 * its query.
 */
#include "credit/untRelCrediario.h"
#include "platform/TextoUtf8.h"

#include "credit/untRelTelCobranca.h"
#include "platform/FormatoBR.h"
#include "platform/relatorio/Formato.h"
#include "shell/untDados.h"

using rel::Alinhamento;
using rel::Banda;
using rel::Contexto;
using rel::Fonte;
using rel::Item;
using rel::TipoBanda;

namespace {

// Groups thousands and keeps two decimals. It is the default format of numero() and of most
// totals; columns that print without grouping pass their own format.
const QString Dinheiro = QStringLiteral("#,##0.00");
const QString DataCurta = QStringLiteral("dd/mm/yyyy");

ColunaRelatorio colTexto(const char *titulo, const char *campo, double largura) { return {u(titulo), u(campo), largura}; }
// Right-aligned so that the decimals of a column line up. The format can be replaced, for instance
// by one that carries a unit such as "00 Dias".
ColunaRelatorio numero(const char *titulo, const char *campo, double largura, const QString &formato = Dinheiro)
{
    return {u(titulo), u(campo), largura, formato, Alinhamento::Direita};
}
ColunaRelatorio colData(const char *titulo, const char *campo, double largura) { return {u(titulo), u(campo), largura, DataCurta}; }

// Two fields in one column: "CODCLI - NOME", "CLI NOME".
ColunaRelatorio juntos(const char *titulo, const char *a, const char *separador, const char *b, double largura)
{
    // The column keeps b as its field although it prints both, so code that works by field name
    // sees b alone.
    ColunaRelatorio c{u(titulo), u(b), largura};
    // Converted here and captured by value, because the lambda runs while the report prints, long
    // after this call has returned. With CLI 12, a blank and NOME ANA it gives "12 ANA".
    const QString ca = u(a), cb = u(b), sep = u(separador);
    c.calculo = [ca, cb, sep](const Contexto &x) { return x.texto(ca) + sep + x.texto(cb); };
    return c;
}

// The debtor columns of the debtor and open-account lists.
std::vector<ColunaRelatorio> colunasDevedores(bool ultimoPagamento)
{
    // No thousands grouping here, unlike Dinheiro, which keeps these narrow columns of 16 to 18
    // short.
    const QString n = QStringLiteral("0.00");
    std::vector<ColunaRelatorio> c = {juntos("Cliente", "CLI", " ", "NOME", 62), colTexto("Fone", "TEL", 22),
                                      numero("Principal", "PRINCIPAL", 18, n),  numero("Vencido", "VENCIDO", 18, n),
                                      numero("Juros", "VALJUROS", 16, n),       numero("Total", "TOTAL", 18, n)};
    // Position 1 is the phone column of the list just above; a column inserted before it would
    // receive the phone mask instead.
    c[1].formato = rel::MascaraFone;
    if (ultimoPagamento)
        c.push_back(colData("Ult. Pag.", "ULTPAG", 20));
    return c;
}

// "DOC", "CLIENTE", "DATA", "VENCIMENTO", "VALOR" and the total of the due-by-period lists.
void configurarContasPeriodo(TfrmRelatorioBase &r, bool vendedor)
{
    // With the seller the widths add up to 256 (18 + 110 + 20 + 24 + 24 + 60), without him to 166.
    // The wide form therefore needs landscape paper, which the caller must set, as this function
    // leaves the orientation alone.
    r.colunas = {colTexto("DOC", "CODIGO", 18), juntos("CLIENTE", "CODCLI", " - ", "NOME", vendedor ? 110 : 80),
                 colData("DATA", "DT", 20), colData("VENCIMENTO", "VENCIMENTO", 24), numero("VALOR", "VAL", 24)};
    if (vendedor)
        r.colunas.push_back(colTexto("VENDEDOR", "VENDEDOR", 60));
    // Sums VAL, the same field the VALOR column prints, so the two must change together.
    r.totais = {{u("TOTAL: R$ "), u("VAL"), Dinheiro}};
}

// The address line under each row.
void linhaEnderecoBairro(Banda &det, double largura)
{
    // The band's present height is the top of the new line, so the address lands under whatever
    // the detail row already holds. Call this after the columns have been added.
    const double y = det.altura;
    det.adicionar(Item::rotulo({2, y, 18, 4}, u("Endereço: "), Fonte::negritoDe(8)));
    // The address takes the first 60% of the width and the district the rest. With a width of 190
    // the address field runs from 20 to 114, the "Bairro: " label from 114 to 128 and its field
    // from 128 to 190.
    det.adicionar(Item::campo({20, y, largura * 0.6 - 20, 4}, u("ENDERECO"), {}, Fonte::de(8)));
    det.adicionar(Item::rotulo({largura * 0.6, y, 14, 4}, u("Bairro: "), Fonte::negritoDe(8)));
    det.adicionar(Item::campo({largura * 0.6 + 14, y, largura * 0.4 - 14, 4}, u("BAIRRO"), {}, Fonte::de(8)));
    // The band must grow by the added line, or the next row would print over it. The items are 4
    // high, which leaves 0.5 before the following row.
    det.altura = y + 4.5;
}

} // namespace

// ---- current-account customers -----------------------------------------------------------------

TfrmRelClientesMovCC::TfrmRelClientesMovCC() : TfrmRelClientesMovCC(dmDados->BDCorvantel, dmDados->caixa()) {}

// The slot names are mere storage places: ModifySQL, InsertSQL and DeleteSQL hold SELECTs here,
// and none of them changes data.
TfrmRelClientesMovCC::TfrmRelClientesMovCC(fb::Conexao &conexao, QString caixa)
    : RelatorioLancado(conexao, std::move(caixa))
{
    titulo = u("RELATÓRIO CLIENTES SEM MOVIMENTAÇÃO FINANCEIRA");
    // A customer whose ULTMOV is null is left out, since a comparison with null is not true in
    // SQL. This default filters on ULTMOV while the dated slot queries use ULTMOVCRED, which is
    // why the date column's field can be switched in montarBandas.
    qrPadrao = linhasSql({"select * from TBCLIENTES", "where (ULTMOV < :DI) and (SALDOCC > 0)", "Order By NOME"});
    definirSlot(SQL, SlotSql::ModifySQL, {"select * from TBCLIENTES", "where (ULTMOVCRED > :DI)", "Order By NOME"});
    definirSlot(SQL, SlotSql::InsertSQL, {"select * from TBCLIENTES", "where (SALDOCC > 0)", "Order By NOME"});
    definirSlot(SQL, SlotSql::DeleteSQL, {"select * from TBCLIENTES", "where (ULTMOVCRED < :DI) and (SALDOCC > 0)", "Order By NOME"});
    definirSlot(SQL, SlotSql::RefreshSQL, {"select * from TBCLIENTES", "where (SALDOCC <= 0)", "Order By NOME"});
    // The one query of this report that needs :DF as well as :DI; "between" includes both end
    // dates.
    definirSlot(SQL2, SlotSql::DeleteSQL, {"select * from TBCLIENTES", "where (ULTMOVCRED between :DI and :DF)", "Order By NOME"});
    ColunaRelatorio fone{u("FONE"), u("FONE"), 24};
    // The mask is applied while printing, so the row itself keeps the phone number as stored.
    fone.calculo = [](const rel::Contexto &c) { return comMascara(c.texto(u("FONE")), TipoDocumento::Fone); };
    colunas = {colTexto("COD", "COD", 20), colTexto("NOME", "NOME", 80), fone, colData("ULT. MOV", "ULTMOV", 26),
               numero("SALDO DEVEDOR", "SALDOCC", 32)};
    totais = {{u("TOTAL: "), u("SALDOCC"), Dinheiro}};
}

// Adapts the one layout to the query in use, then leaves the band building to the base class.
void TfrmRelClientesMovCC::montarBandas(rel::Relatorio &r)
{
    // Index 3 is the date column set in the constructor. Title and field are looked up again on
    // each run with the defaults as fallback, so a value from an earlier run does not linger.
    colunas[3].titulo = textos.value(u("RLLabel12"), u("ULT. MOV"));
    colunas[3].campo = camposMostrados.value(u("RLDBText4"), u("ULTMOV"));
    // The total is removed for this run alone and put back below; without the copy, a report run
    // once with RLDBResult1 hidden would have lost its total for good.
    const auto guardados = totais;
    if (ocultos.contains(u("RLDBResult1")))
        totais.clear();
    RelatorioLancado::montarBandas(r);
    totais = guardados;
}

TfrmRelCliRestante::TfrmRelCliRestante() : TfrmRelCliRestante(dmDados->BDCorvantel, dmDados->caixa()) {}

TfrmRelCliRestante::TfrmRelCliRestante(fb::Conexao &conexao, QString caixa) : RelatorioLancado(conexao, std::move(caixa))
{
    titulo = u("RELATÓRIO GERAL DE CLIENTES COM RESTOS A PAGAR");
    // Rows with nothing left to pay are filtered out, so neither the list nor the total carries
    // zero or negative rests.
    qrPadrao = linhasSql({"select * from pc_Restos(:di,:df)", "where resto > 0", "order by nome"});
    colunas = {colTexto("NOME", "NOME", 110), colData("DATA", "DATA", 30), numero("RESTANTE", "RESTO", 40)};
    totais = {{u("TOTAL DOS RESTANTES:  "), u("RESTO"), Dinheiro}};
}

TfrmRelLimites::TfrmRelLimites() : TfrmRelLimites(dmDados->BDCorvantel, dmDados->caixa()) {}

TfrmRelLimites::TfrmRelLimites(fb::Conexao &conexao, QString caixa) : RelatorioLancado(conexao, std::move(caixa))
{
    titulo = u("RELATÓRIO DE LIMITES DOS CLIENTES ");
    qrPadrao = linhasSql({"select * from TBCLIENTES", "Order By NOME"});
    ColunaRelatorio restante = numero("RESTANTE", "RESTANTE", 30, u("R$ 0.00"));
    // Works out LIMITE minus SALDOCC, taking a missing value as zero. A limit of 500 with a
    // balance of 620 gives -120, and a null limit with a balance of 80 gives -80.
    restante.valor = [](const Contexto &c) -> std::optional<Decimal> {
        return rel::valorDecimal(c.valor(u("LIMITE"))).value_or(Decimal())
               - rel::valorDecimal(c.valor(u("SALDOCC"))).value_or(Decimal());
    };
    // valor supplies the number and calculo the printed text, both from the same formula. The
    // lambda holds its own copy of valor, and the result can be dereferenced because that function
    // returns a number in every case.
    restante.calculo = [v = restante.valor](const Contexto &c) { return rel::formatarNumero(*v(c), u("R$ 0.00")); };
    colunas = {colTexto("COD", "COD", 20), colTexto("NOME", "NOME", 80), numero("LIMITE", "LIMITE", 28),
               numero("SALDO DEVEDOR", "SALDOCC", 28), restante};
}

TfrmRelCliIndp::TfrmRelCliIndp() : TfrmRelCliIndp(dmDados->BDCorvantel, dmDados->caixa()) {}

TfrmRelCliIndp::TfrmRelCliIndp(fb::Conexao &conexao, QString caixa) : RelatorioLancado(conexao, std::move(caixa))
{
    titulo = u("RELAÇÃO  DE CLIENTES INADIMPLENTES");
    qrPadrao = linhasSql({"select * from TBCLIENTES", "WHERE SITUACAO = 'INADIMPLENTE'", "Order By NOME"});
    // Same columns and order as the default; just the SITUACAO value differs, so a launcher can
    // switch lists without touching the layout.
    definirSlot(SQL, SlotSql::RefreshSQL, {"select * from TBCLIENTES", "WHERE SITUACAO = 'NEGATIVADO'", "Order By NOME"});
    colunas = {colTexto("COD", "COD", 18), colTexto("NOME", "NOME", 70), colTexto("ENDEREÇO", "ENDERECO", 68),
               colTexto("CPF", "CPF", 30)};
    // Must directly follow the column list: back() is the CPF column as long as that stays last.
    colunas.back().formato = rel::MascaraCpfCnpj;
}

// ---- overdue accounts per debtor ---------------------------------------------------------------

namespace {

// The flat rows of the overdue report: the debtor's data repeated on each of his instalments.
const QStringList ColunasAtrasados = {u("CLI"),  u("NOMECLI"),   u("FONES"), u("ENDERECOCLI"), u("CD"),
                                      u("DOCUMENTO"), u("VCM"), u("ATS"),   u("VALOR"),       u("VCJ")};

} // namespace

TfrmRelAtrasados::TfrmRelAtrasados() : TfrmRelAtrasados(dmDados->BDCorvantel, dmDados->caixa()) {}

// Two queries work together: qrPadrao lists the debtors, and m_sqlContas fetches the instalments
// of one debtor at a time. The slots hold variants of either, so a text from a slot must be given
// to the query it belongs to.
TfrmRelAtrasados::TfrmRelAtrasados(fb::Conexao &conexao, QString caixa) : RelatorioLancado(conexao, std::move(caixa))
{
    titulo = u("RELATÓRIO DE CONTAS ATRASADAS");
    legendaPagina = u("PAG.: ");
    legendaTotalPaginas = u("DE     ");
    qrPadrao = linhasSql({"select * from pcDEVEDORES", "Order By CLI"});
    definirSlot(SQL2, SlotSql::DeleteSQL, {"select * from pcDEVEDORES", "where cli = :CLI"});
    definirSlot(SQL, SlotSql::RefreshSQL, {"select * from PC_DEVEDORESPERIODO(:DI,:DF)", "Order By NOME"});
    // :cli is filled by abrir() for each debtor, whereas :dt has to come from the launcher through
    // definirParametro. The ats > 0 condition keeps instalments that are not late out of the
    // block.
    m_sqlContas = linhasSql({"select *  from PCCREDIARIO(:cli,:dt)", "where ats > 0", "order by VCM"});
    // Narrows the late instalments to due dates from :Di to :Df, both included, so it needs two
    // parameters more than the default text.
    definirSlot(SQL, SlotSql::DeleteSQL,
         {"select *  from PCCREDIARIO(:cli,:dt)", "where ats > 0 and vcm between :Di and :Df", "order by VCM"});
    // montarBandas totals positions 4 and 5 of this list, VALOR and VCJ; keep them there or change
    // the indexes too.
    colunas = {colTexto("DOCUMENTO", "CD", 26),        colTexto("TIPO", "DOCUMENTO", 34),
               colData("VENCIMENTO", "VCM", 26),         numero("ATRASO", "ATS", 22, u("00 Dias")),
               numero("VALOR", "VALOR", 30),          numero("VALOR CORRIGIDO", "VCJ", 34)};
}

// The frame does not hold the instalment query, so its text is caught here by name, in any letter
// case; other names go on to the base class.
void TfrmRelAtrasados::definirSql(const QString &consulta, const QString &sql)
{
    if (consulta.compare(u("qrContas"), Qt::CaseInsensitive) == 0)
        m_sqlContas = sql;
    else
        RelatorioLancado::definirSql(consulta, sql);
}

void TfrmRelAtrasados::definirParametro(const QString &consulta, const QString &nome, fb::Comando::Valor valor)
{
    // Stored under the upper-case name, so "dt" and "DT" are one entry and the later value wins.
    // Nothing is bound yet: the statement exists only inside abrir().
    if (consulta.compare(u("qrContas"), Qt::CaseInsensitive) == 0)
        m_parametrosContas[nome.toUpper()] = std::move(valor);
    else
        RelatorioLancado::definirParametro(consulta, nome, std::move(valor));
}

// Opening "qrContas" builds the whole report table: for each debtor it runs the instalment query
// and adds one flat row per instalment, with the debtor's data repeated. Other names open as
// usual. SQL texts and parameters must be set before this call.
void TfrmRelAtrasados::abrir(const QString &consulta)
{
    if (consulta.compare(u("qrContas"), Qt::CaseInsensitive) != 0) {
        RelatorioLancado::abrir(consulta);
        return;
    }
    // The instalments depend on the debtor list, so it is opened first if the caller has not done
    // so.
    if (!aberto())
        TfrmRelatorioBase::abrir();
    const auto devedores = dados();
    const int colCli = devedores->coluna(u("CLI"));
    auto tabela = std::make_shared<rel::Tabela>(ColunasAtrasados);
    // One read-only transaction; both statements prepared once and run for each debtor.
    fb::Transacao t(m_conexao, fb::OpcoesTransacao::leitura());
    // Stored parameters are bound once, before the loop. CLI is left out there because it changes
    // with each debtor, and names absent from the current SQL are skipped, so dates set for the
    // period variant do no harm with the default text.
    fb::Comando contas(t, m_sqlContas);
    fb::Comando cliente(t, u("select NOME, CEL, FONE, ENDERECO from TBCLIENTES where COD = :COD"));
    for (const auto &[nome, valor] : m_parametrosContas)
        if (nome != QLatin1String("CLI") && contas.temParametro(nome))
            contas.definirValor(nome, valor);
    // One buffer serves all rows: positions 0 to 3 hold the debtor and stay the same over his
    // instalments, 4 to 9 are refilled for each one. The order must match ColunasAtrasados.
    std::vector<QVariant> linha(size_t(ColunasAtrasados.size()));
    for (int i = 0; i < devedores->linhas(); ++i) {
        // Blanks around the code are cut once here, and the same text then serves both lookups and
        // the CLI column on which the report groups.
        const QString cod = devedores->valor(i, colCli).toString().trimmed();
        contas.definir(u("CLI"), cod);
        contas.executar();
        // The customer is read at his first instalment, not before. A debtor without late
        // instalments thus costs no second lookup and adds no row, hence no empty block on paper.
        bool primeira = true;
        while (contas.proximo()) {
            if (primeira) {
                primeira = false;
                cliente.definir(u("COD"), cod);
                // Cleared before the lookup: if TBCLIENTES has no such code, the block prints with
                // blanks instead of the name, phones and address of the previous debtor.
                linha[1] = linha[2] = linha[3] = QString();
                if (cliente.executarUmaLinha()) {
                    linha[1] = cliente[u("NOME")].texto();
                    // Two blanks part the mobile and the fixed number; trimming removes them when
                    // one of the two comes out empty.
                    linha[2] = (comMascara(cliente[u("CEL")].texto(), TipoDocumento::Fone) + u("  ")
                                + comMascara(cliente[u("FONE")].texto(), TipoDocumento::Fone))
                                   .trimmed();
                    linha[3] = cliente[u("ENDERECO")].texto();
                }
                // The statement is run again for the next debtor, so its cursor is closed whether
                // or not a row was found.
                cliente.fecharCursor();
                linha[0] = cod;
            }
            linha[4] = contas[u("CD")].texto().trimmed();
            // From here on the values stay variants instead of text, so that dates and numbers can
            // still be formatted by their columns and VALOR and VCJ can be summed.
            linha[5] = contas[u("DOCUMENTO")].variante();
            linha[6] = contas[u("VCM")].variante();
            linha[7] = contas[u("ATS")].variante();
            linha[8] = contas[u("VALOR")].variante();
            linha[9] = contas[u("VCJ")].variante();
            tabela->adicionar(linha);
        }
    }
    // The rows are all in memory by now, so the transaction can end before the report is laid out.
    t.commit();
    // The flat table takes the debtor list's place as the data of the report; the bands below read
    // its field names.
    definirDados(tabela);
}

// Lays out one block per debtor: group header, instalment lines, then a footer with his totals. It
// relies on the rows of one debtor being adjacent, which abrir() ensures by finishing a debtor
// before the next.
void TfrmRelAtrasados::montarBandas(rel::Relatorio &r)
{
    const double largura = papel.larguraUtil();
    bandaLoja(r);
    bandaTitulo(r);
    bandaTitulosColunas(r);
    r.grupos.push_back({u("CLI"), {}});

    // The debtor's block: code, name, phones and address.
    Banda &cab = r.adicionarBanda(TipoBanda::CabecalhoGrupo, 10.5);
    // 0 is the index of the CLI group pushed just above, and the footer uses the same one. A group
    // added before it would shift both.
    cab.grupo = 0;
    const Fonte negrito = Fonte::negritoDe(8), normal = Fonte::de(8);
    // Two text lines, at 1 and at 5.5, each 4.5 high, end at 10 and so fit the band height of
    // 10.5. The upper line splits at half the width: with 190, the name runs from 44 to 95 and the
    // phones from 111 to 190.
    cab.adicionar(Item::rotulo({0, 1, 10, 4.5}, u("COD: "), negrito));
    cab.adicionar(Item::campo({10, 1, 20, 4.5}, u("CLI"), {}, normal));
    cab.adicionar(Item::rotulo({32, 1, 12, 4.5}, u("NOME:"), negrito));
    cab.adicionar(Item::campo({44, 1, largura * 0.5 - 44, 4.5}, u("NOMECLI"), {}, normal));
    cab.adicionar(Item::rotulo({largura * 0.5 + 2, 1, 14, 4.5}, u("Fones: "), negrito));
    cab.adicionar(Item::campo({largura * 0.5 + 16, 1, largura * 0.5 - 16, 4.5}, u("FONES"), {}, normal));
    cab.adicionar(Item::rotulo({0, 5.5, 18, 4.5}, u("Endereço: "), negrito));
    cab.adicionar(Item::campo({18, 5.5, largura - 18, 4.5}, u("ENDERECOCLI"), {}, normal));

    bandaDetalhe(r);

    Banda &tot = r.adicionarBanda(TipoBanda::RodapeGrupo, 7);
    tot.grupo = 0;
    // The totals take their left edges and widths from the columns, so they stay under VALOR and
    // VALOR CORRIGIDO when widths change.
    const std::vector<double> x = posicoesColunas();
    tot.adicionar(Item::regua(0.5, 0, largura, 0.2));
    tot.adicionar(Item::rotulo({0, 1.5, 40, 4.5}, u("TOTAIS   "), negrito));
    for (size_t i : {size_t(4), size_t(5)})
        tot.adicionar(Item::soma({x[i], 1.5, colunas[i].largura, 4.5}, colunas[i].campo, Dinheiro, {}, negrito));
    if (rodapeImpresso)
        bandaRodape(r);
}

// ---- overdue instalments at a date -------------------------------------------------------------

TfrmRelAtrasadoData::TfrmRelAtrasadoData() : TfrmRelAtrasadoData(dmDados->BDCorvantel, dmDados->caixa()) {}

TfrmRelAtrasadoData::TfrmRelAtrasadoData(fb::Conexao &conexao, QString caixa)
    : RelatorioLancado(conexao, std::move(caixa))
{
    titulo = u("RELATÓRIO DE  CONTAS ATRASADAS DESDE");
    // No ORDER BY, so the rows come in whatever order the procedure returns them; the address
    // variant sets its own.
    qrPadrao = u("select * from PCATRASADOS(:DT)");
    const QString reais = u("R$ 0.00");
    // The TOTAL column reads VCJ from the query; it is not added up here from VALOR and JUROS.
    colunas = {juntos("CLIENTE", "CD", " ", "NOME", 74), numero("VALOR", "VALOR", 22, reais),
               colData("VENCIMENTO", "VCM", 22),           numero("ATRASO", "ATS", 18, u("000 dias")),
               numero("JUROS", "JUROS", 20, reais),      numero("TOTAL", "VCJ", 24, reais)};
}

void TfrmRelAtrasadoData::montarBandas(rel::Relatorio &r)
{
    bandaLoja(r);
    bandaTitulo(r);
    bandaTitulosColunas(r);
    Banda &det = bandaDetalhe(r);
    // Extends the detail band itself, so the address line repeats with each instalment and stays
    // attached to its row.
    if (m_endereco)
        linhaEnderecoBairro(det, papel.larguraUtil());
    bandaSumario(r);
    if (rodapeImpresso)
        bandaRodape(r);
}

TfrmRelAtrasadoDataEndereco::TfrmRelAtrasadoDataEndereco()
    : TfrmRelAtrasadoDataEndereco(dmDados->BDCorvantel, dmDados->caixa())
{
}

// The base constructor runs first and supplies title and columns; the body then replaces the query
// and turns on the address line.
TfrmRelAtrasadoDataEndereco::TfrmRelAtrasadoDataEndereco(fb::Conexao &conexao, QString caixa)
    : TfrmRelAtrasadoData(conexao, std::move(caixa))
{
    m_endereco = true;
    // Sorting by district and then street puts neighbouring customers next to each other on the
    // list.
    qrPadrao = linhasSql({"select * from PCATRASADOS(:DT)", "ORDER BY BAIRRO, ENDERECO"});
    // The plain report defines no totals; here principal, interest and their corrected sum are
    // totalled from VALOR, JUROS and VCJ.
    totais = {{u("Principal: "), u("VALOR"), Dinheiro}, {u("Juros: "), u("JUROS"), Dinheiro}, {u("Total: "), u("VCJ"), Dinheiro}};
}

// ---- debtors and open accounts ------------------------------------------------------------------

TfrmRelDevedores::TfrmRelDevedores() : TfrmRelDevedores(dmDados->BDCorvantel, dmDados->caixa()) {}

TfrmRelDevedores::TfrmRelDevedores(fb::Conexao &conexao, QString caixa) : RelatorioLancado(conexao, std::move(caixa))
{
    titulo = u("LISTA DE CLIENTES DEVEDORES COM DATA DO ÚLTIMO PAGAMENTO");
    // Customers with no recorded payment are kept by the null test; the date comparison alone
    // would drop them.
    qrPadrao = linhasSql({"select * from PC_REL_DEVEDORES", "where ultPag is null or ultpag <= :data", "order by NOME"});
    colunas = colunasDevedores(true);
}

// Serves the address variant too, through m_endereco, which decides both the logo and the extra
// line.
void TfrmRelDevedores::montarBandas(rel::Relatorio &r)
{
    Banda &loja = bandaLoja(r);
    if (m_endereco) // this layout loads no logo file
        std::erase_if(loja.itens, [](const Item &i) { return i.tipo == Item::Tipo::Imagem; });
    bandaTitulo(r);
    bandaTitulosColunas(r);
    Banda &det = bandaDetalhe(r);
    if (m_endereco)
        linhaEnderecoBairro(det, papel.larguraUtil());
    if (rodapeImpresso)
        bandaRodape(r);
}

TfrmRelDevedoresEndereco::TfrmRelDevedoresEndereco() : TfrmRelDevedoresEndereco(dmDados->BDCorvantel, dmDados->caixa()) {}

TfrmRelDevedoresEndereco::TfrmRelDevedoresEndereco(fb::Conexao &conexao, QString caixa)
    : TfrmRelDevedores(conexao, std::move(caixa))
{
    m_endereco = true;
    // The parentheses matter: AND binds tighter than OR, so without them a row with a null ultpag
    // would pass even with no name. This query needs :df besides the :data of the plain report.
    qrPadrao = linhasSql({"select * from PC_REL_DEVEDORES",
                       "where (ultPag is null or ultpag between :data and :df) and Nome is not null",
                       "order by Bairro, Endereco"});
}

TfrmRelContasAbertas::TfrmRelContasAbertas() : TfrmRelContasAbertas(dmDados->BDCorvantel, dmDados->caixa()) {}

TfrmRelContasAbertas::TfrmRelContasAbertas(fb::Conexao &conexao, QString caixa)
    : RelatorioLancado(conexao, std::move(caixa))
{
    titulo = u("RELATÓRIO DE CONTAS ABERTAS");
    qrPadrao = linhasSql({"select * from PC_REL_CONTAS_ABERTAS", "order by NOME"});
    // False leaves out the last-payment column; the other debtor columns are the same as in the
    // debtor list.
    colunas = colunasDevedores(false);
}

void TfrmRelContasAbertas::montarBandas(rel::Relatorio &r)
{
    bandaLoja(r);
    bandaTitulo(r);
    bandaTitulosColunas(r);
    bandaDetalhe(r);
    const double largura = papel.larguraUtil();
    // A summary of its own instead of bandaSumario: the line is not added up from the rows but
    // printed as the ready text stored under "rlblTotal". If none was set, it stays blank under
    // the rule.
    Banda &sum = r.adicionarBanda(TipoBanda::Sumario, 7);
    sum.adicionar(Item::regua(0.5, 0, largura, 0.2));
    sum.adicionar(Item::rotulo({0, 1.5, largura, 5}, textos.value(u("rlblTotal")), Fonte::negritoDe(9), Alinhamento::Direita));
    if (rodapeImpresso)
        bandaRodape(r);
}

// ---- accounts due, interest and receipts in a period --------------------------------------------

TfrmRelContasPeriodo::TfrmRelContasPeriodo() : TfrmRelContasPeriodo(dmDados->BDCorvantel, dmDados->caixa()) {}

TfrmRelContasPeriodo::TfrmRelContasPeriodo(fb::Conexao &conexao, QString caixa)
    : RelatorioLancado(conexao, std::move(caixa))
{
    titulo = u("RELAÇÃO DE CONTAS A RECEBER ");
    qrPadrao = linhasSql({"select * from PC_REL_CONTAS_PERIODO(:DI,:DF)", "Order BY VENCIMENTO, NOME"});
    configurarContasPeriodo(*this, false);
}

TfrmRelContasPeriodoVendedor::TfrmRelContasPeriodoVendedor()
    : TfrmRelContasPeriodoVendedor(dmDados->BDCorvantel, dmDados->caixa())
{
}

TfrmRelContasPeriodoVendedor::TfrmRelContasPeriodoVendedor(fb::Conexao &conexao, QString caixa)
    : RelatorioLancado(conexao, std::move(caixa))
{
    titulo = u("RELAÇÃO DE CONTAS A RECEBER COM VENDEDOR");
    qrPadrao = linhasSql({"select * from PC_REL_CONTAS_PERIODO_VDD(:DI,:DF)", "Order BY VENCIMENTO, NOME"});
    // Landscape for the seller layout, whose columns add up to 256.
    papel.orientacao = rel::Orientacao::Paisagem;
    configurarContasPeriodo(*this, true);
}

TfrmRelContasPorVddor::TfrmRelContasPorVddor() : TfrmRelContasPorVddor(dmDados->BDCorvantel, dmDados->caixa()) {}

TfrmRelContasPorVddor::TfrmRelContasPorVddor(fb::Conexao &conexao, QString caixa)
    : RelatorioLancado(conexao, std::move(caixa))
{
    titulo = u("RELAÇÃO DE CONTAS A RECEBER POR VENDEDOR");
    // Uses the same procedure as the seller-column report but keeps one seller, so :CODVD must be
    // set too. His name would repeat on each row, hence the layout without that column.
    qrPadrao = linhasSql({"select * from PC_REL_CONTAS_PERIODO_VDD(:DI,:DF) WHERE CODVDD = :CODVD", "Order BY VENCIMENTO, NOME"});
    configurarContasPeriodo(*this, false);
}

void TfrmRelContasPorVddor::montarBandas(rel::Relatorio &r)
{
    // The seller's line between the title and the period.
    const QString periodoGuardado = periodo;
    // Both fields are changed for this run and restored at the end; otherwise a second run would
    // find the period empty and print without it.
    const QStringList extrasGuardados = linhasExtras;
    linhasExtras = QStringList{textos.value(u("rlbVdd"))};
    if (!periodo.isEmpty())
        linhasExtras << periodo;
    // The period has already been moved into the extra lines, so it is emptied here to keep the
    // base class from printing it a second time.
    periodo.clear();
    RelatorioLancado::montarBandas(r);
    periodo = periodoGuardado;
    linhasExtras = extrasGuardados;
}

TfrmReljurosPeriodo::TfrmReljurosPeriodo() : TfrmReljurosPeriodo(dmDados->BDCorvantel, dmDados->caixa()) {}

TfrmReljurosPeriodo::TfrmReljurosPeriodo(fb::Conexao &conexao, QString caixa) : RelatorioLancado(conexao, std::move(caixa))
{
    titulo = u("RELAÇÃO DE JUROS NO PERÍODO");
    qrPadrao = linhasSql({"select * from PC_REL_JUROS_PERIODO(:DI,:DF)", "Order BY DT, NOME"});
    // The customer column joins code and name but keeps NOME as its field, as juntos() does
    // elsewhere.
    colunas = {juntos("CLIENTE", "CODCLI", " - ", "NOME", 110), colData("DATA", "DT", 26), numero("VALOR", "VAL", 30)};
    totais = {{u("TOTAL: R$ "), u("VAL"), Dinheiro}};
}

TfrmRelContasRecebidas::TfrmRelContasRecebidas() : TfrmRelContasRecebidas(dmDados->BDCorvantel, dmDados->caixa()) {}

TfrmRelContasRecebidas::TfrmRelContasRecebidas(fb::Conexao &conexao, QString caixa)
    : RelatorioLancado(conexao, std::move(caixa))
{
    titulo = u("Relação de Contas recebidas no periodo");
    // Leaves the shading of alternate lines to the option setting instead of fixing it in the
    // layout.
    zebrado = RegraZebrado::ConformeOpcao;
    colunas = {colData("Data", "DATA", 26), colTexto("Nome do Cliente", "NOME", 110), numero("Valor", "VALOR", 36, u("R$ #,##0.00"))};
    totais = {{u("TOTAL: "), u("VALOR"), u("R$ #,##0.00")}};
}

void TfrmRelContasRecebidas::abrir(const QString &consulta)
{
    // The rows come from "Query1"; the frame's own query stays empty and reads the header only.
    RelatorioLancado::abrir(consulta);
    // Runs after the base class has opened the query, since its rows must exist before they can be
    // made the report's data. Opening another query leaves the report's data alone.
    if (consulta.compare(u("Query1"), Qt::CaseInsensitive) == 0)
        definirDados(dadosDe(consulta));
}
