/*
 * Carries a typed purchase invoice from its access key to stock. The key and the supplier are
 * checked first; then each item is priced in memory by calcularItem and staged in TBENTRADAS_TEMP
 * under the entry's code, where an unfinished entry can be found later and copied into another by
 * LancarItens. gravarEntradaDigitada ends the work in one transaction: it inserts the header, runs
 * the stock procedure and deletes the pending entries that were reopened. Refusals of typed data
 * come back as values or messages, while a failed save throws with the stage it reached.
 */
#include "stock/regras/EntradaProdutos.h"

#include "platform/Ambiente.h"
#include "shell/regras/Codigos.h"
#include "shell/regras/Rotinas.h"

namespace estoque {

namespace {

const Decimal Cem = Decimal::deInteiro(100);
// The difference totaisConferem puts up with: 0.02.
const Decimal DoisCentavos = Decimal::deEscalado(2, 2);

// An empty field counts as zero in the calculations.
Decimal ou0(const std::optional<Decimal> &v) { return v.value_or(Decimal()); }

// A stored amount: two places, half away from zero.
std::optional<Decimal> coluna(const std::optional<Decimal> &v)
{
    // An empty value stays null in the table and does not become zero.
    return v ? std::optional(v->arredondado(2)) : std::nullopt;
}

// The filter is joined to the SQL as it stands, so it must be fixed text from this code and must
// contain :V; what the user typed goes in through the parameter alone. It may also end in an ORDER
// BY, which then decides the row FIRST 1 takes.
std::optional<FornecedorEntrada> lerFornecedor(fb::Conexao &conexao, const QString &filtro, const QString &valor)
{
    fb::Transacao t(conexao, fb::OpcoesTransacao::leitura());
    fb::Comando c(t, QStringLiteral("SELECT FIRST 1 COD, NOME, CNPJ, ENDERECO, CIDADE, UF FROM TBFORN WHERE ") + filtro);
    c.definir(QStringLiteral("V"), valor);
    std::optional<FornecedorEntrada> f;
    if (c.executarUmaLinha())
        f = FornecedorEntrada{c.campo(0).texto(), c.campo(1).texto(), c.campo(2).texto(),
                              c.campo(3).texto(), c.campo(4).texto(), c.campo(5).texto()};
    c.fecharCursor();
    t.commit();
    return f;
}

} // namespace

// The access key --------------------------------------------------------------------------------

QString chaveSemEspacos(const QString &chave)
{
    QString k = chave;
    k.remove(u' ');
    return k;
}

// Accepts 44 digits, spaces aside, whose last one is the modulo 11 check digit of the 43 before
// it.
bool ValidarChaveNFe(const QString &chave)
{
    const QString k = chaveSemEspacos(chave);
    if (k.size() != 44)
        return false;
    // Compared with '0' to '9' and not with isDigit, which would let in digits of other scripts
    // and spoil the subtraction below.
    for (QChar c : k)
        if (c < u'0' || c > u'9')
            return false;
    int soma = 0;
    // Weights run from 2 to 9 starting at the right and then repeat: position 42 weighs 2,
    // position 35 weighs 9, position 34 weighs 2 again.
    for (int i = 0; i < 43; ++i)
        soma += (k.at(i).unicode() - '0') * (2 + (42 - i) % 8);
    // A key of zeros would otherwise pass, since its sum gives check digit 0.
    if (soma == 0)
        return false;
    const int resto = soma % 11;
    // A sum of 50 leaves 6 and gives digit 5. Remainders 0 and 1 would give 11 and 10, which are
    // not single digits, so both become 0.
    const int digito = resto < 2 ? 0 : 11 - resto;
    return digito == k.at(43).unicode() - '0';
}

DadosChave lerChave(const QString &chave)
{
    const QString k = chaveSemEspacos(chave);
    // Cuts the issuer's CNPJ, the series and the note number by position, without checking the
    // key. A key that is too short gives short or empty pieces, so ValidarChaveNFe belongs before
    // this.
    return {k.mid(6, 14), k.mid(22, 3), k.mid(25, 9)};
}

std::optional<MesEmissao> mesDaChave(const QString &chave)
{
    const QString k = chaveSemEspacos(chave);
    // Needs just the first six digits, so it can answer while the key is still incomplete.
    if (k.size() < 6)
        return std::nullopt;
    for (int i = 2; i < 6; ++i)
        if (k.at(i) < u'0' || k.at(i) > u'9')
            return std::nullopt;
    const int ano = k.mid(2, 2).toInt();
    const int mes = k.mid(4, 2).toInt();
    if (mes < 1 || mes > 12)
        return std::nullopt;
    // The key holds a two-digit year, taken as 20xx. Digits 2402 give 1 February 2024 to 29
    // February 2024: the last day is found by going one month on and one day back, which takes
    // care of month lengths and leap years.
    const QDate primeiro(2000 + ano, mes, 1);
    return MesEmissao{primeiro, primeiro.addMonths(1).addDays(-1)};
}

// The supplier ----------------------------------------------------------------------------------

std::optional<FornecedorEntrada> fornecedorEntrada(fb::Conexao &conexao, const QString &cod)
{
    // An empty code or one over 8 characters is answered as not found without asking the database.
    if (cod.isEmpty() || cod.size() > 8)
        return std::nullopt;
    return lerFornecedor(conexao, QStringLiteral("COD = :V"), cod);
}

std::optional<FornecedorEntrada> fornecedorPorCnpj(fb::Conexao &conexao, const QString &cnpj)
{
    if (cnpj.isEmpty() || cnpj.size() > 15)
        return std::nullopt;
    // With several suppliers under one CNPJ, the order makes the lowest code win, so the answer
    // does not vary between calls.
    return lerFornecedor(conexao, QStringLiteral("CNPJ = :V ORDER BY COD"), cnpj);
}

// Returns the digits alone, so a CNPJ stored with punctuation can be compared with the one cut
// from an access key. Empty when the company table has no row.
QString cnpjDaLoja(fb::Conexao &conexao)
{
    fb::Transacao t(conexao, fb::OpcoesTransacao::leitura());
    fb::Comando c(t, QStringLiteral("SELECT FIRST 1 CNPJ FROM TB_SPEDF_EMPRESA ORDER BY ID"));
    QString cnpj;
    if (c.executarUmaLinha())
        for (QChar ch : c.campo(0).texto())
            if (ch.isDigit())
                cnpj += ch;
    c.fecharCursor();
    t.commit();
    return cnpj;
}

// Stops at the first thing wrong, in the order CNPJ, address, city, state, so the user is told of
// one correction at a time. Fields holding just blanks count as missing.
std::optional<Recusa> criticarFornecedor(const FornecedorEntrada &f)
{
    const QString corrija = QStringLiteral("Corrija-o antes de continuar");
    if (!ValidarCNPJ(f.CNPJ.trimmed()))
        return Recusa{QStringLiteral("O CNPJ do fornecedor está incorreto"), corrija, {}};
    if (f.ENDERECO.trimmed().isEmpty())
        return Recusa{QStringLiteral("O Endereço do fornecedor não está cadastrado"), corrija, {}};
    if (f.CIDADE.trimmed().isEmpty())
        return Recusa{QStringLiteral("A Cidade do fornecedor não está cadastrada"), corrija, {}};
    if (f.UF.trimmed().isEmpty())
        return Recusa{QStringLiteral("A UF do fornecedor não está cadastrada"), corrija, {}};
    return std::nullopt;
}

Recusa recusaEmitente()
{
    return {QStringLiteral("Esta nota não foi emitida pelo fornecedor informado!"),
            QStringLiteral("Verifique se foi digitada corretamente"),
            QStringLiteral("CNPJ na chave da NFE é diferente do CNPJ do fornecedor")};
}

// Runs in the caller's transaction so that gravarEntradaDigitada can repeat the check inside its
// own write. An empty key is not a repeat, so notes without a key do not block one another.
bool chaveJaLancada(fb::Transacao &t, const QString &chave)
{
    const QString k = chaveSemEspacos(chave);
    if (k.isEmpty() || k.size() > 44) // wider than the column: no entry can hold it
        return false;
    // The stored key is trimmed at both ends before the comparison, while the typed one has lost
    // all its spaces; a stored key with spaces in the middle would not match.
    fb::Comando c(t, QStringLiteral("SELECT FIRST 1 1 FROM TBENTRADAS WHERE NULLIF(TRIM(CHAVE_NFE), '') = :CHAVE"));
    c.definir(QStringLiteral("CHAVE"), k);
    const bool achou = c.executarUmaLinha();
    c.fecharCursor();
    return achou;
}

bool chaveJaLancada(fb::Conexao &conexao, const QString &chave)
{
    fb::Transacao t(conexao, fb::OpcoesTransacao::leitura());
    const bool achou = chaveJaLancada(t, chave);
    t.commit();
    return achou;
}

// The header ------------------------------------------------------------------------------------

Decimal CabecalhoDigitado::valorTotal() const
{
    // The ICMS itself is not added, just the ICMS ST. Net 100 with ST 10, other expenses 5, IPI 2,
    // discount 4 and freight 7 gives 120.
    return VALORLIQUIDO + VALOR_ICMS_ST + OUTRAS_DESP + VALOR_IPI - DESCONTO + VALOR_FRETE;
}

// Freight divided by the item count typed in the header: 30 over 10 items is 3 for each. Zero
// while no count is typed, which avoids a division by zero.
Decimal CabecalhoDigitado::fretePorItem() const { return ITENS.zero() ? Decimal() : VALOR_FRETE / ITENS; }

bool totaisConferem(Decimal soma, Decimal liquido, Decimal desconto)
{
    const auto abs = [](Decimal v) { return v.negativo() ? -v : v; };
    // The sum passes when it equals the net value, or the net value less the discount, exactly.
    // Otherwise both differences must be within two cents, which can happen only with a discount
    // of four cents or less. Net 100 and discount 10 accept 100 or 90 but not 90.01; without a
    // discount, 99.98 passes.
    const bool longe = abs(liquido - (soma - desconto)) > DoisCentavos || abs(liquido - soma) > DoisCentavos;
    return !(longe && soma != liquido - desconto && soma != liquido);
}

// The item being typed ----------------------------------------------------------------------------

bool PegarDadosDoProduto(fb::Conexao &conexao, const QString &cod, ItemDigitado &item)
{
    fb::Transacao t(conexao, fb::OpcoesTransacao::leitura());
    fb::Comando c(t, QStringLiteral("SELECT COD, MARGEM, MARGEM_C, CUSTO, DESCRICAO, RELACAO, REFERENCIA, UNDC "
                                    "FROM TBPRODUTOS WHERE COD = :COD"));
    c.definir(QStringLiteral("COD"), cod);
    // The length test comes first, so an overlong code is not sent to the database. When nothing
    // is found the item keeps what it had.
    const bool achou = cod.size() <= 8 && c.executarUmaLinha();
    if (achou) {
        item.PRODUTO = c.campo(0).texto();
        item.MARGEM = ou0(c.campo(1).decimalOpt());
        item.MARGEM_ATAC = ou0(c.campo(2).decimalOpt());
        item.VALOR = ou0(c.campo(3).decimalOpt());
        item.DESCRICAO = c.campo(4).texto();
        // A product without a relation (or with 0) sells in the unit it is bought in.
        const Decimal relacao = ou0(c.campo(5).decimalOpt());
        item.RELACAO = relacao.zero() ? Decimal::deInteiro(1) : relacao;
        item.REFERENCIA = c.campo(6).texto();
        item.UNDC = c.campo(7).texto();
        // Clears the amounts left from the product typed before. The quantity, the AGREGADO
        // percentage and the calculated prices are not reset here.
        item.IPIPC = item.IPI = item.TOTAL = item.DESCONTO = item.TOTALLIQUIDO = Decimal();
    }
    c.fecharCursor();
    t.commit();
    return achou;
}

bool cfopDeEntrada(fb::Conexao &conexao, const QString &cfop)
{
    // Answered without a query when the code is empty or longer than 5 characters.
    if (cfop.isEmpty() || cfop.size() > 5)
        return false;
    fb::Transacao t(conexao, fb::OpcoesTransacao::leitura());
    fb::Comando c(t, QStringLiteral("SELECT 1 FROM CFOP WHERE CFOP = :CFOP AND ESTORNO = 'S'"));
    c.definir(QStringLiteral("CFOP"), cfop);
    const bool achou = c.executarUmaLinha();
    c.fecharCursor();
    t.commit();
    return achou;
}

// Has to run before calcularItem after a change of cost or quantity, because calcularItem reads
// TOTAL and does not work it out again.
void calcularTotalBruto(ItemDigitado &item) { item.TOTAL = ou0(item.VALOR) * ou0(item.QUANT); }

// Works out costs and sale prices, or returns the message for what is missing. With VALOR 10,
// QUANT 5, TOTAL 50, DESCONTO 5, AGREGADO 10, IPI 1, freight 10 and RELACAO 2, the net total is 45
// and the unit cost 9 + 1 + 1 + 2 = 13. A wholesale margin of 20 gives 15.60; the retail cost is
// 13 / 2 = 6.50, and a margin of 50 gives 9.75.
std::optional<QString> calcularItem(ItemDigitado &item, Decimal fretePorItem, Decimal &relacaoItem)
{
    if (ou0(item.RELACAO).zero())
        return MsgInformeRelacao;
    const Decimal desconto = ou0(item.DESCONTO);
    // Set before the quantity is tested, so the net total is up to date even when the rest is
    // refused.
    item.TOTALLIQUIDO = ou0(item.TOTAL) - desconto;
    const Decimal quant = ou0(item.QUANT);
    // The freight share and the discount are per unit bought: nothing more without a quantity.
    if (quant.zero())
        return MsgInformeQuantidade;
    const Decimal valor = ou0(item.VALOR);
    const Decimal custo = valor - desconto / quant;
    // From here on relacaoItem equals the item's relation, which the first test has shown not to
    // be zero, so it can divide below. The caller gets the new value back through the reference.
    if (*item.RELACAO != relacaoItem)
        relacaoItem = *item.RELACAO;
    // AGREGADO is a percentage of the cost before discount, whereas IPI is an amount per unit and
    // is added as it is.
    const Decimal custoTotal = custo + valor * ou0(item.AGREGADO) / Cem + ou0(item.IPI) + fretePorItem / quant;
    item.CUSTOTOTAL = custoTotal;
    item.PRECO_VENDA_ATC = custoTotal + custoTotal * ou0(item.MARGEM_ATAC) / Cem;
    const Decimal varejo = custoTotal / relacaoItem;
    item.CUSTO_VAREJO = varejo;
    item.PRECO_VENDA = varejo + varejo * ou0(item.MARGEM) / Cem;
    // Reached only when the whole calculation went through; the early returns leave the mark as it
    // was.
    item.CONFIRM = QStringLiteral("S");
    return std::nullopt;
}

// Recalculates the price from the margin and the cost calcularItem left. Does nothing until both
// are there.
void margemAtacadoSaiu(ItemDigitado &item)
{
    if (item.CUSTOTOTAL && item.MARGEM_ATAC)
        item.PRECO_VENDA_ATC = *item.CUSTOTOTAL + *item.CUSTOTOTAL * *item.MARGEM_ATAC / Cem;
}

void precoAtacadoSaiu(ItemDigitado &item)
{
    // Over the invoice's unit cost, as the shop has always read this margin.
    if (item.PRECO_VENDA_ATC && item.CUSTOTOTAL && item.VALOR && !item.VALOR->zero())
        item.MARGEM_ATAC = (*item.PRECO_VENDA_ATC - *item.CUSTOTOTAL) * Cem / *item.VALOR;
}

void margemVarejoSaiu(ItemDigitado &item)
{
    if (item.CUSTO_VAREJO && item.MARGEM)
        item.PRECO_VENDA = *item.CUSTO_VAREJO + *item.CUSTO_VAREJO * *item.MARGEM / Cem;
}

void precoVarejoSaiu(ItemDigitado &item)
{
    if (item.PRECO_VENDA && item.CUSTO_VAREJO && !item.CUSTO_VAREJO->zero())
        item.MARGEM = (*item.PRECO_VENDA - *item.CUSTO_VAREJO) * Cem / *item.CUSTO_VAREJO;
}

// The zero tests come first because they also catch empty fields; the tests of decimal places
// below read QUANT and RELACAO directly and need them filled.
std::optional<QString> criticarItemDigitado(const ItemDigitado &item)
{
    if (ou0(item.QUANT).zero())
        return MsgInformeQuantidade;
    if (ou0(item.VALOR).zero())
        return MsgInformeCusto;
    if (ou0(item.RELACAO).zero())
        return MsgInformeRelacao;
    if (item.QUANT->arredondado(CasasQuantidadeEntrada) != *item.QUANT)
        return MsgQuantidadeCasas;
    // Refused, not rounded: a relation of 1.125 would be stored as another number than the one the
    // prices were worked out with.
    if (item.RELACAO->arredondado(2) != *item.RELACAO)
        return MsgRelacaoCasas;
    return std::nullopt;
}

// Staging ---------------------------------------------------------------------------------------

std::int64_t estagiarItem(fb::Conexao &conexao, const CabecalhoDigitado &cab, const ItemDigitado &item,
                          Decimal fretePorItem, bool gravarPendente)
{
    // Repeats the check whatever the caller did before, since the lines below read QUANT, VALOR
    // and RELACAO without testing them and divide by two of them.
    if (const auto recusa = criticarItemDigitado(item))
        throw std::invalid_argument(recusa->toStdString());
    const QString cod = gerarCodigo(conexao, QStringLiteral("ENTREDET"), 6);
    const Decimal quant = *item.QUANT;
    const Decimal valor = *item.VALOR;

    fb::Transacao t(conexao);
    fb::Comando c(t, QStringLiteral(
                         "INSERT INTO TBENTRADAS_TEMP (COD, ENTRADA, DATA, PRODUTO, QUANT, VALOR, TOTAL, FORNECEDOR, "
                         "PRECO_VENDA_ATACADO, PRECO_VENDA_VAREJO, CUSTO_UNT_VAREJO, MARGEM_VAREJO, MARGEM_ATACADO, "
                         "DESCRICAO, RELACAO, CFOP, IPI, FRETE, CUSTO_TOTAL_VR, CUSTO_TOTAL_ATC, AGREGADO, TOTALLIQUIDO) "
                         "VALUES (:COD, :ENTRADA, :DATA, :PRODUTO, :QUANT, :VALOR, :TOTAL, :FORNECEDOR, :PVA, :PVV, :CUV, "
                         ":MV, :MA, :DESCRICAO, :RELACAO, :CFOP, :IPI, :FRETE, :CTV, :CTA, :AGREGADO, :TL) RETURNING ID"));
    // VALOR and TOTAL go in as floating point without rounding; the other calculated amounts are
    // rounded to two places. CUV is the bare cost per retail unit, while CTV also carries freight,
    // IPI and the rest: 10 / 2 = 5.00 against 6.50 in the calcularItem example. FRETE is the share
    // per unit bought, 10 / 5 = 2.00.
    c.definir(QStringLiteral("COD"), cod)
        .definir(QStringLiteral("ENTRADA"), cab.COD)
        .definir(QStringLiteral("DATA"), cab.DATA_EMISSAO)
        .definir(QStringLiteral("PRODUTO"), item.PRODUTO)
        .definir(QStringLiteral("QUANT"), quant)
        .definir(QStringLiteral("VALOR"), valor.paraDouble())
        .definir(QStringLiteral("TOTAL"), item.TOTAL ? std::optional(item.TOTAL->paraDouble()) : std::nullopt)
        .definir(QStringLiteral("FORNECEDOR"), cab.FORNECEDOR)
        .definir(QStringLiteral("PVA"), coluna(item.PRECO_VENDA_ATC))
        .definir(QStringLiteral("PVV"), coluna(item.PRECO_VENDA))
        .definir(QStringLiteral("CUV"), (valor / *item.RELACAO).arredondado(2))
        .definir(QStringLiteral("MV"), coluna(item.MARGEM))
        .definir(QStringLiteral("MA"), coluna(item.MARGEM_ATAC))
        .definir(QStringLiteral("DESCRICAO"), item.DESCRICAO)
        .definir(QStringLiteral("RELACAO"), item.RELACAO->arredondado(2))
        .definir(QStringLiteral("CFOP"), item.CFOP)
        .definir(QStringLiteral("IPI"), coluna(item.IPI))
        .definir(QStringLiteral("FRETE"), (fretePorItem / quant).arredondado(2))
        .definir(QStringLiteral("CTV"), coluna(item.CUSTO_VAREJO))
        .definir(QStringLiteral("CTA"), coluna(item.CUSTOTOTAL))
        .definir(QStringLiteral("AGREGADO"), coluna(item.AGREGADO))
        .definir(QStringLiteral("TL"), coluna(item.TOTALLIQUIDO));
    c.executar();
    // The ID comes from the insert's RETURNING clause; it is what the functions that delete staged
    // items ask for.
    const std::int64_t id = c.campo(0).inteiro();
    // Written in the item's transaction, so the pending entry and this item are stored together or
    // not at all. It is a plain insert with no look for an existing row, so it is meant for once
    // per entry. Its date is today, not the issue date, and is the one entradasPendentes filters
    // by.
    if (gravarPendente) {
        fb::Comando p(t, QStringLiteral("INSERT INTO TBENTRADAS_TEMP_CAB (COD, DATA, FORNECEDOR) VALUES (:COD, :DATA, :F)"));
        p.definir(QStringLiteral("COD"), cab.COD)
            .definir(QStringLiteral("DATA"), Ambiente::hoje())
            .definir(QStringLiteral("F"), cab.FORNECEDOR);
        p.executar();
    }
    t.commit();
    return id;
}

void excluirItemEstagiado(fb::Conexao &conexao, std::int64_t id) { excluirItensEstagiados(conexao, {id}); }

void excluirItensEstagiados(fb::Conexao &conexao, const std::vector<std::int64_t> &ids)
{
    if (ids.empty())
        return;
    // One transaction for the whole list: either all the deletions are committed or none. An ID
    // that is already gone deletes nothing and is no error.
    fb::Transacao t(conexao);
    fb::Comando c(t, QStringLiteral("DELETE FROM TBENTRADAS_TEMP WHERE ID = :ID"));
    for (std::int64_t id : ids) {
        c.definir(QStringLiteral("ID"), static_cast<long long>(id));
        c.executar();
    }
    t.commit();
}

std::vector<ItemEstagiado> itensEstagiados(fb::Conexao &conexao, const QString &entrada)
{
    std::vector<ItemEstagiado> itens;
    fb::Transacao t(conexao, fb::OpcoesTransacao::leitura());
    // Ordered by ID, so the items come back in the order they were staged.
    fb::Comando c(t, QStringLiteral("SELECT ID, PRODUTO, DESCRICAO, QUANT, VALOR, TOTAL, TOTALLIQUIDO "
                                    "FROM TBENTRADAS_TEMP WHERE ENTRADA = :E ORDER BY ID"));
    c.definir(QStringLiteral("E"), entrada);
    c.executar();
    while (c.proximo())
        itens.push_back({c.campo(0).inteiro(), c.campo(1).texto(), c.campo(2).texto(), c.campo(3).decimal(),
                         c.campo(4).real(), c.campo(5).real(), c.campo(6).decimal()});
    t.commit();
    return itens;
}

Decimal totalEstagiado(fb::Conexao &conexao, const QString &entrada)
{
    fb::Transacao t(conexao, fb::OpcoesTransacao::leitura());
    // Adds up the totals after the item discount; freight and IPI are not in them.
    fb::Comando c(t, QStringLiteral("SELECT SUM(TOTALLIQUIDO) FROM TBENTRADAS_TEMP WHERE ENTRADA = :E"));
    c.definir(QStringLiteral("E"), entrada);
    Decimal total;
    if (c.executarUmaLinha())
        total = c.campo(0).decimal();
    c.fecharCursor();
    t.commit();
    return total;
}

// Pending entries -------------------------------------------------------------------------------

std::vector<EntradaPendente> entradasPendentes(fb::Conexao &conexao, const QDate &desde, const QStringList &exceto)
{
    std::vector<EntradaPendente> lista;
    fb::Transacao t(conexao, fb::OpcoesTransacao::leitura());
    // The left join keeps an entry whose supplier is no longer registered. Newest first, and
    // within one day the one recorded last.
    fb::Comando c(t, QStringLiteral("SELECT C.COD, C.DATA, C.FORNECEDOR, F.NOME FROM TBENTRADAS_TEMP_CAB C "
                                    "LEFT JOIN TBFORN F ON F.COD = C.FORNECEDOR WHERE C.DATA >= :DT "
                                    "ORDER BY C.DATA DESC, C.ID DESC"));
    c.definir(QStringLiteral("DT"), desde);
    c.executar();
    while (c.proximo()) {
        EntradaPendente e{c.campo(0).texto(), c.campo(1).data(), c.campo(2).texto(), c.campo(3).texto()};
        // Left out here and not in the query, so the list of exceptions can have any length, even
        // none.
        if (!exceto.contains(e.COD))
            lista.push_back(std::move(e));
    }
    t.commit();
    return lista;
}

std::vector<std::int64_t> LancarItens(fb::Conexao &conexao, const QString &entradaAberta, const QString &pendente)
{
    // Copies the items of a pending entry into the open one and returns the IDs of the copies. The
    // originals stay where they are until gravarEntradaDigitada deletes them, so giving up the
    // open entry loses nothing of the pending one.
    std::vector<std::int64_t> origens;
    {
        fb::Transacao t(conexao, fb::OpcoesTransacao::leitura());
        fb::Comando c(t, QStringLiteral("SELECT ID FROM TBENTRADAS_TEMP WHERE ENTRADA = :E ORDER BY ID"));
        c.definir(QStringLiteral("E"), pendente);
        c.executar();
        while (c.proximo())
            origens.push_back(c.campo(0).inteiro());
        t.commit();
    }
    std::vector<std::int64_t> copias;
    // Returns before any code is taken when the pending entry has no items.
    if (origens.empty())
        return copias;
    // The codes first, in one step of their own: the copy itself is one short transaction.
    const QStringList codigos = gerarCodigos(conexao, QStringLiteral("ENTREDET"), int(origens.size()), 6);

    fb::Transacao t(conexao);
    // The row is copied inside the database, so amounts are not converted or rounded again, and
    // LOTE, PRECO and DESCONTO come along, which estagiarItem does not write. Just the code, the
    // entry and the date are new; a column added to the table has to be added to both lists.
    fb::Comando c(t, QStringLiteral(
                         "INSERT INTO TBENTRADAS_TEMP (COD, ENTRADA, DATA, PRODUTO, QUANT, LOTE, VALOR, TOTAL, FORNECEDOR, "
                         "PRECO_VENDA_ATACADO, PRECO_VENDA_VAREJO, CUSTO_UNT_VAREJO, MARGEM_VAREJO, MARGEM_ATACADO, PRECO, "
                         "DESCRICAO, RELACAO, CFOP, IPI, FRETE, CUSTO_TOTAL_VR, CUSTO_TOTAL_ATC, AGREGADO, DESCONTO, "
                         "TOTALLIQUIDO) "
                         "SELECT :COD, :ENTRADA, :HOJE, PRODUTO, QUANT, LOTE, VALOR, TOTAL, FORNECEDOR, "
                         "PRECO_VENDA_ATACADO, PRECO_VENDA_VAREJO, CUSTO_UNT_VAREJO, MARGEM_VAREJO, MARGEM_ATACADO, PRECO, "
                         "DESCRICAO, RELACAO, CFOP, IPI, FRETE, CUSTO_TOTAL_VR, CUSTO_TOTAL_ATC, AGREGADO, DESCONTO, "
                         "TOTALLIQUIDO FROM TBENTRADAS_TEMP WHERE ID = :ORIGEM RETURNING ID"));
    // Read once, so a run that crosses midnight gives the copies one date.
    const QDate hoje = Ambiente::hoje();
    for (std::size_t i = 0; i < origens.size(); ++i) {
        c.definir(QStringLiteral("COD"), codigos[int(i)])
            .definir(QStringLiteral("ENTRADA"), entradaAberta)
            .definir(QStringLiteral("HOJE"), hoje)
            .definir(QStringLiteral("ORIGEM"), static_cast<long long>(origens[i]));
        // Codes and origins go by the same index, so a skipped item leaves its code unused and
        // does not shift the others. The result can therefore be shorter than the list of origins.
        c.executar();
        // An item removed meanwhile at another workstation is simply not copied.
        if (c.linhasAfetadas() > 0)
            copias.push_back(c.campo(0).inteiro());
    }
    t.commit();
    return copias;
}

// Saving ----------------------------------------------------------------------------------------

void gravarEntradaDigitada(fb::Conexao &conexao, const CabecalhoDigitado &cab, const QStringList &reabertas)
{
    using Etapa = ErroGravacaoEntrada::Etapa;
    const QString chave = chaveSemEspacos(cab.CHAVE_NFE);
    const QString msgRepetida = QStringLiteral("Já foi dada entrada nesta NFE!");

    // One transaction covers the header, the stock procedure and the clean-up. The single commit
    // is at the very end, so a throw on the way leaves neither a note without stock nor stock
    // without a note.
    fb::Transacao t(conexao);
    try {
        // Another workstation may have entered the same note since the key was typed.
        if (chaveJaLancada(t, chave))
            throw ErroGravacaoEntrada(Etapa::ChaveRepetida, msgRepetida);
        fb::Comando c(t, QStringLiteral(
                             "INSERT INTO TBENTRADAS (COD, DATA, DOCUMENTO, FORNECEDOR, VALOR, DESCONTO, VALORLIQUIDO, "
                             "SERIE, MODELO_NF, BASECALCULO, CHAVE_NFE, VALOR_IPI, VALOR_ICMS, BASE_ICMS, DATA_EMISSAO, "
                             "VALOR_ICMS_ST, VALOR_FRETE, ITENS, OUTRAS_DESP, DESTINACAO) VALUES (:COD, :DATA, :DOCUMENTO, "
                             ":FORNECEDOR, :VALOR, :DESCONTO, :VALORLIQUIDO, :SERIE, :MODELO_NF, :BASECALCULO, :CHAVE_NFE, "
                             ":VALOR_IPI, :VALOR_ICMS, :BASE_ICMS, :DATA_EMISSAO, :VALOR_ICMS_ST, :VALOR_FRETE, :ITENS, "
                             ":OUTRAS_DESP, :DESTINACAO)"));
        // Empty text is stored as null, so a note without a key has none at all and not a blank
        // one.
        const auto texto = [&c](const char *nome, const QString &v) {
            if (v.isEmpty())
                c.definirNulo(QString::fromLatin1(nome));
            else
                c.definir(QString::fromLatin1(nome), v);
        };
        c.definir(QStringLiteral("COD"), cab.COD).definir(QStringLiteral("DATA"), cab.DATA);
        texto("DOCUMENTO", cab.DOCUMENTO);
        texto("FORNECEDOR", cab.FORNECEDOR);
        texto("SERIE", cab.SERIE);
        texto("CHAVE_NFE", chave);
        // VALOR, DESCONTO, VALORLIQUIDO and BASECALCULO keep three places, the other amounts two.
        c.definir(QStringLiteral("VALOR"), cab.VALOR.arredondado(3))
            .definir(QStringLiteral("DESCONTO"), cab.DESCONTO.arredondado(3))
            .definir(QStringLiteral("VALORLIQUIDO"), cab.VALORLIQUIDO.arredondado(3))
            .definir(QStringLiteral("MODELO_NF"), cab.MODELO_NF)
            .definir(QStringLiteral("BASECALCULO"), cab.BASECALCULO.arredondado(3))
            .definir(QStringLiteral("VALOR_IPI"), cab.VALOR_IPI.arredondado(2))
            .definir(QStringLiteral("VALOR_ICMS"), cab.VALOR_ICMS.arredondado(2))
            .definir(QStringLiteral("BASE_ICMS"), cab.BASE_ICMS.arredondado(2))
            .definir(QStringLiteral("DATA_EMISSAO"), cab.DATA_EMISSAO)
            .definir(QStringLiteral("VALOR_ICMS_ST"), cab.VALOR_ICMS_ST.arredondado(2))
            .definir(QStringLiteral("VALOR_FRETE"), cab.VALOR_FRETE.arredondado(2))
            .definir(QStringLiteral("ITENS"), cab.ITENS.arredondado(2))
            .definir(QStringLiteral("OUTRAS_DESP"), cab.OUTRAS_DESP.arredondado(2))
            .definir(QStringLiteral("DESTINACAO"), cab.DESTINACAO);
        c.executar();
    } catch (const fb::ErroChaveDuplicada &) {
        // The check above cannot see a note that another workstation has not committed yet; the
        // duplicate key raised by the insert covers that case, and the user gets the same message.
        throw ErroGravacaoEntrada(Etapa::ChaveRepetida, msgRepetida);
    } catch (const fb::Erro &e) {
        throw ErroGravacaoEntrada(Etapa::Notas, e.mensagem());
    }

    // A separate block so that a failure from here on, the commit included, is reported as the
    // products stage and not as the header's.
    try {
        // Gets nothing but the entry's code, so the header has to be inserted before it, in this
        // same transaction.
        fb::Comando p(t, QStringLiteral("EXECUTE PROCEDURE PC_LANCA_ENTRADA_ESTOQUE(:ID_ENTRADA)"));
        p.definir(QStringLiteral("ID_ENTRADA"), cab.COD);
        p.executar();
        // The pending entries reopened into this one reach stock through it, once.
        fb::Comando itens(t, QStringLiteral("DELETE FROM TBENTRADAS_TEMP WHERE ENTRADA = :P"));
        fb::Comando pendente(t, QStringLiteral("DELETE FROM TBENTRADAS_TEMP_CAB WHERE COD = :P"));
        // These are the originals LancarItens copied from. Left in place, they would be offered
        // again as pending and could be entered twice. Both the items and the pending header go;
        // an empty list deletes nothing.
        for (const QString &r : reabertas) {
            itens.definir(QStringLiteral("P"), r);
            itens.executar();
            pendente.definir(QStringLiteral("P"), r);
            pendente.executar();
        }
        t.commit();
    } catch (const fb::Erro &e) {
        throw ErroGravacaoEntrada(Etapa::Produtos, e.mensagem());
    }
}

} // namespace estoque
