/*
 * Computes and stores an NF-e that is typed in by hand. A note starts with iniciarNota, takes its
 * customer through lerCliente and copiarCliente, and gains items through localizarProduto and
 * novoItem. Each item passes through calcularItem once its quantity and price are known, then
 * totalizar adds the items up for the header, and gravarNota inserts header and items together.
 * The functions keep no state between calls, so that order is up to the caller: totalizar reads
 * the taxes calcularItem left in the items, and gravarNota writes nota.totais as it finds it.
 */
#include "nfe/regras/NotaEletronica.h"

#include "masterdata/regras/Produtos.h"
#include "platform/Ambiente.h"
#include "shell/regras/Codigos.h"

#include <QStringList>

namespace nfe {

namespace {

Decimal arredondarCentavos(Decimal v) { return v.arredondado(2, Arredondamento::MeioParaCima); }

// The product of the factors divided by `divisor`, exact, rounded once to the cent (half away from
// zero): a tax is never rounded on the way, where an intermediate cut to four places can carry a
// cent into it. Each factor's unused places are dropped first, so that the 128-bit product keeps
// far from its limit; beyond the range it throws, as Decimal does.
Decimal centavosDoProduto(std::initializer_list<Decimal> fatores, std::int64_t divisor)
{
    using Inteiro = __int128;
    // The numerator starts at 100 so that the quotient comes out in cents. For a 5% rate on 3
    // units at 1.99 the call is {5, 1.99, 3} with divisor 100: the numerator becomes 100 x 5 x 199
    // x 3 = 298500, the denominator 100 x 100 = 10000, and the result is 29 cents with 8500 left
    // over, which rounds to 0.30.
    Inteiro numerador = 100, denominador = divisor;
    for (const Decimal f : fatores) {
        std::int64_t bruto = f.bruto();
        Inteiro escala = Decimal::Escala;
        // The raw value counts ten-thousandths: 1.9900 is held as 19900 and shrinks to 199 over
        // 100, 3.0000 to 3 over 1. A zero factor ends at 0 over 1, so the loop stops for it too.
        while (escala > 1 && bruto % 10 == 0) {
            bruto /= 10;
            escala /= 10;
        }
        if (__builtin_mul_overflow(numerador, Inteiro(bruto), &numerador)
            || __builtin_mul_overflow(denominador, escala, &denominador))
            throw ErroForaDoLimite();
    }
    // The sign is set aside so that the remainder test below works on magnitudes. It comes back at
    // the end, so -0.125 becomes -0.13 just as 0.125 becomes 0.13.
    const bool negativo = numerador < 0;
    if (negativo)
        numerador = -numerador;
    Inteiro cents = numerador / denominador;
    // Comparing twice the remainder with the denominator finds the half without a further
    // division; an exact half counts as a full cent.
    if ((numerador % denominador) * 2 >= denominador)
        ++cents;
    // Checked while the count is still 128 bits wide, because the cast to 64 bits below would
    // silently change a larger one.
    if (cents > Inteiro(INT64_MAX / Decimal::Escala))
        throw ErroForaDoLimite();
    return Decimal::deEscalado(std::int64_t(negativo ? -cents : cents), 2);
}

// The item's goods, VL_UNT x QNT, to the cent.
Decimal valorDosProdutos(const ItemNota &i) { return centavosDoProduto({i.VL_UNT, i.QNT}, 1); }

// One computed value: beyond the range it is 0, as a failed computation leaves it.
template <typename F>
Decimal protegido(F calculo)
{
    // Each value gets its own guard, so one that cannot be computed becomes 0 without stopping the
    // others of the same item.
    try {
        return calculo();
    } catch (const std::exception &) {
        return {};
    }
}

// Raised by a customer value wider than its column.
struct NaoCabe {};

void atribuir(QString &destino, const QString &valor, int largura)
{
    // The width is checked before anything is written, so a refused value leaves the destination
    // with what it held. The width counts QString's UTF-16 units, not bytes.
    if (valor.size() > largura)
        throw NaoCabe{};
    destino = valor;
}

// Tries one assignment; one that does not fit is skipped.
template <typename F>
void tentar(F atribuicao)
{
    // Only NaoCabe is swallowed; other exceptions go on to the caller. The throw ends the whole
    // lambda, so assignments grouped in one call depend on those before them.
    try {
        atribuicao();
    } catch (const NaoCabe &) {
    }
}

const QString SqlCliente = QStringLiteral(
    "SELECT COD, NOME, ENDERECO, CIDADE, EMAIL, PESSOA, CPF, CNPJ, IE FROM TBCLIENTES WHERE COD = :COD");

const QString SqlProduto = QStringLiteral(
    "SELECT COD, DESCRICAO, UND, SIT_TRIBUTARIA, CFOP, PRECO, ICMS_RED, ICMS, IPI, ISSQN "
    "FROM TBPRODUTOS WHERE COD = :COD");

// BC_ICMS_ST, VL_ICMS_ST, VL_DESCONTO and VL_DESPESAS are written as a literal 0 and have no
// parameter to bind. A column added here needs its place in both lists and a matching bind in
// gravarNota.
const QString SqlCabecalho = QStringLiteral(
    "INSERT INTO TBNFE (ID, NUMERO, SERIE, DATAEMISSAO, HORAMOV, TIPOMOV, CLIENTE, NOME_CLIENTE, CPFCNPJ, "
    "IERG, ENDERECO, CIDADE, CEP, UF, BC_ICMS, VL_ICMS, BC_ICMS_ST, VL_ICMS_ST, VL_TOTAL_PRODUTOS, VL_FRETE, "
    "VL_DESCONTO, VL_DESPESAS, VL_IPI, VL_TOTAL_NOTA, BC_ISSQN, VL_ISSQN, EMAIL_CLIENTE, MODELO, INFORMACOES, "
    "CNPJ_TRANSP, NOME_TRANSP, PAGAMENTO) VALUES (:ID, :NUMERO, :SERIE, :DATAEMISSAO, :HORAMOV, :TIPOMOV, "
    ":CLIENTE, :NOME_CLIENTE, :CPFCNPJ, :IERG, :ENDERECO, :CIDADE, :CEP, :UF, :BC_ICMS, :VL_ICMS, 0, 0, "
    ":VL_TOTAL_PRODUTOS, :VL_FRETE, 0, 0, :VL_IPI, :VL_TOTAL_NOTA, :BC_ISSQN, :VL_ISSQN, :EMAIL_CLIENTE, "
    ":MODELO, :INFORMACOES, :CNPJ_TRANSP, :NOME_TRANSP, :PAGAMENTO)");

const QString SqlItem = QStringLiteral(
    "INSERT INTO TBNFEDETS (ID, IDNFE, PRODUTO, DESCRICAO, QNT, UND, ST, CFOP, VL_UNT, BC_ICMS, AL_ICMS, "
    "AL_IPI, AL_ISSQN, VL_ICMS, VL_IPI, VL_ISSQN, VL_TOTAL) VALUES (:ID, :IDNFE, :PRODUTO, :DESCRICAO, :QNT, "
    ":UND, :ST, :CFOP, :VL_UNT, :BC_ICMS, :AL_ICMS, :AL_IPI, :AL_ISSQN, :VL_ICMS, :VL_IPI, :VL_ISSQN, :VL_TOTAL)");

// An empty text is stored as NULL, as an untouched field was.
void definirTexto(fb::Comando &c, const QString &nome, const QString &valor)
{
    if (valor.isEmpty())
        c.definirNulo(nome);
    else
        c.definir(nome, valor);
}

} // namespace

const QStringList &meiosPagamento()
{
    // Built on the first call and kept until the program ends, so callers may hold the returned
    // reference.
    static const QStringList meios{QStringLiteral("DINHEIRO"), QStringLiteral("CHEQUE"), QStringLiteral("CARTAO"),
                                   QStringLiteral("CREDIARIO")};
    return meios;
}

NotaEletronica iniciarNota(fb::Conexao &conexao)
{
    NotaEletronica nota;
    // toLongLong gives 0 for a text that is not a number, so the counter's text has to be purely
    // numeric.
    nota.ID = gerarCodigo(conexao, QStringLiteral("nfe"), 6).toLongLong();
    nota.NUMERO = gerarCodigo(conexao, QStringLiteral("numnfe"), 6).toLongLong();
    nota.DATAEMISSAO = Ambiente::hoje();
    return nota;
}

void calcularItem(ItemNota &item)
{
    const Decimal qnt = item.QNT, unt = item.VL_UNT;
    // VL_IPI has to be set before VL_TOTAL, which adds it.
    item.VL_IPI = protegido([&] { return centavosDoProduto({item.AL_IPI, unt, qnt}, 100); });
    // Base and rate are both percentages, hence the divisor of 100 x 100. With BC_ICMS 60, AL_ICMS
    // 18 and 3 units at 10.00, 60% of 30.00 is 18.00 and 18% of that is 3.24.
    item.VL_ICMS = protegido([&] { return centavosDoProduto({item.BC_ICMS, item.AL_ICMS, unt, qnt}, 100 * 100); });
    // At cents, as an NF-e item is: the header adds the items as they are stored.
    item.VL_TOTAL = protegido([&] { return valorDosProdutos(item) + item.VL_IPI; });
    item.VL_ISSQN = protegido([&] { return centavosDoProduto({item.AL_ISSQN, unt, qnt}, 100); });
}

TotaisNota totalizar(const std::vector<ItemNota> &itens, const ItemNota *pendente)
{
    TotaisNota t;
    // Rounding happens per item, before adding. Two items of one unit at 0.335 count 0.34 each and
    // give 0.68, where rounding their sum would give 0.67.
    const auto somar = [&t](const ItemNota &i) {
        // The tax situation decides only whether the item enters the ICMS base; its VL_ICMS is
        // added below whatever the ST.
        if (i.ST == QLatin1String("000") || i.ST == QLatin1String("020"))
            t.BC_ICMS += protegido([&] { return centavosDoProduto({i.BC_ICMS, i.VL_UNT, i.QNT}, 100); });
        t.VL_ICMS += arredondarCentavos(i.VL_ICMS);
        t.VL_IPI += arredondarCentavos(i.VL_IPI);
        // The item's total to the cent from its exact goods value: its VL_TOTAL.
        const Decimal total = protegido([&] { return valorDosProdutos(i); }) + arredondarCentavos(i.VL_IPI);
        // A positive VL_ISSQN is what marks an item as taxed by ISSQN. Its whole total, IPI
        // included, then goes into BC_ISSQN.
        if (i.VL_ISSQN > Decimal()) {
            t.VL_ISSQN += arredondarCentavos(i.VL_ISSQN);
            t.BC_ISSQN += total;
        }
        t.VL_TOTAL_PRODUTOS += total;
        t.VL_TOTAL_NOTA += total;
    };
    for (const ItemNota &i : itens)
        somar(i);
    // The pending item must not be in itens as well, or it would count twice.
    if (pendente)
        somar(*pendente);
    return t;
}

std::optional<ClienteNota> lerCliente(fb::Conexao &conexao, const QString &cod)
{
    fb::Transacao t(conexao, fb::OpcoesTransacao::leitura());
    fb::Comando c(t, SqlCliente);
    c.definir(QStringLiteral("COD"), cod);
    if (!c.executarUmaLinha())
        return std::nullopt;
    ClienteNota cli;
    // Trimming matters beyond looks: copiarCliente measures these texts against column widths and
    // compares PESSOA exactly.
    cli.COD = c[QStringLiteral("COD")].texto().trimmed();
    cli.NOME = c[QStringLiteral("NOME")].texto().trimmed();
    cli.ENDERECO = c[QStringLiteral("ENDERECO")].texto().trimmed();
    cli.CIDADE = c[QStringLiteral("CIDADE")].texto().trimmed();
    cli.EMAIL = c[QStringLiteral("EMAIL")].texto().trimmed();
    cli.PESSOA = c[QStringLiteral("PESSOA")].texto().trimmed();
    cli.CPF = c[QStringLiteral("CPF")].texto().trimmed();
    cli.CNPJ = c[QStringLiteral("CNPJ")].texto().trimmed();
    cli.IE = c[QStringLiteral("IE")].texto().trimmed();
    return cli;
}

// Fills only the fields assigned here: the customer's code, CEP and UF are left for the caller to
// set in the note.
void copiarCliente(NotaEletronica &nota, const ClienteNota &cliente)
{
    tentar([&] { atribuir(nota.NOME_CLIENTE, cliente.NOME, 60); });
    tentar([&] { atribuir(nota.ENDERECO, cliente.ENDERECO, 100); });
    tentar([&] { atribuir(nota.CIDADE, cliente.CIDADE, 50); });
    tentar([&] { atribuir(nota.EMAIL_CLIENTE, cliente.EMAIL, 50); });
    tentar([&] {
        // Anything other than exactly "FISICA", an empty PESSOA included, is treated as a legal
        // person. Document and IE share one attempt, so a CNPJ of 16 characters also keeps the IE
        // from being copied.
        if (cliente.PESSOA != QLatin1String("FISICA")) {
            atribuir(nota.CPFCNPJ, cliente.CNPJ, 15);
            atribuir(nota.IERG, cliente.IE, 15);
        } else {
            atribuir(nota.CPFCNPJ, cliente.CPF, 15);
            // A natural person has no IE: none is left from a customer copied before.
            nota.IERG.clear();
        }
    });
}

QString localizarProduto(fb::Conexao &conexao, const QString &texto)
{
    return Produtos::localizar(conexao, texto, Produtos::OrdemBusca::ReferenciaEBarras);
}

std::optional<ItemNota> novoItem(fb::Conexao &conexao, const QString &cod)
{
    // The quantity and the computed values stay at their defaults; the caller sets QNT and then
    // runs calcularItem.
    ItemNota item;
    {
        // The inner block ends the read transaction before the counter is used. A product that is
        // not found returns from inside it, so no item number is spent.
        fb::Transacao t(conexao, fb::OpcoesTransacao::leitura());
        fb::Comando c(t, SqlProduto);
        c.definir(QStringLiteral("COD"), cod);
        if (!c.executarUmaLinha())
            return std::nullopt;
        item.PRODUTO = c[QStringLiteral("COD")].texto().trimmed();
        // A long description is cut to 120 characters, unlike the customer texts, which are left
        // out when too wide.
        item.DESCRICAO = c[QStringLiteral("DESCRICAO")].texto().trimmed().left(120);
        item.UND = c[QStringLiteral("UND")].texto().trimmed();
        item.ST = c[QStringLiteral("SIT_TRIBUTARIA")].texto().trimmed();
        item.CFOP = c[QStringLiteral("CFOP")].texto().trimmed();
        item.VL_UNT = c[QStringLiteral("PRECO")].decimal();
        item.BC_ICMS = c[QStringLiteral("ICMS_RED")].decimal();
        // The item's rates hold two places.
        item.AL_ICMS = arredondarCentavos(c[QStringLiteral("ICMS")].decimal());
        item.AL_IPI = arredondarCentavos(c[QStringLiteral("IPI")].decimal());
        item.AL_ISSQN = arredondarCentavos(c[QStringLiteral("ISSQN")].decimal());
    }
    item.ID = gerarCodigo(conexao, QStringLiteral("NFEDET"), 8).toLongLong();
    return item;
}

void gravarNota(fb::Conexao &conexao, const NotaEletronica &nota, const std::vector<ItemNota> &itens)
{
    const TotaisNota &tot = nota.totais;
    // Header and items share this transaction, and only the commit at the end makes them
    // permanent. An exception on any row leaves the function before that commit.
    fb::Transacao t(conexao);
    {
        fb::Comando c(t, SqlCabecalho);
        c.definir(QStringLiteral("ID"), static_cast<long long>(nota.ID));
        c.definir(QStringLiteral("NUMERO"), static_cast<long long>(nota.NUMERO));
        c.definir(QStringLiteral("SERIE"), static_cast<long long>(nota.SERIE));
        if (nota.DATAEMISSAO.isValid())
            c.definir(QStringLiteral("DATAEMISSAO"), nota.DATAEMISSAO);
        else
            c.definirNulo(QStringLiteral("DATAEMISSAO"));
        // The time is taken at the moment of saving, while DATAEMISSAO is the date carried by the
        // note.
        c.definir(QStringLiteral("HORAMOV"), Ambiente::agora().time());
        c.definir(QStringLiteral("TIPOMOV"), nota.TIPOMOV);
        definirTexto(c, QStringLiteral("CLIENTE"), nota.CLIENTE);
        definirTexto(c, QStringLiteral("NOME_CLIENTE"), nota.NOME_CLIENTE);
        definirTexto(c, QStringLiteral("CPFCNPJ"), nota.CPFCNPJ);
        definirTexto(c, QStringLiteral("IERG"), nota.IERG);
        definirTexto(c, QStringLiteral("ENDERECO"), nota.ENDERECO);
        definirTexto(c, QStringLiteral("CIDADE"), nota.CIDADE);
        definirTexto(c, QStringLiteral("CEP"), nota.CEP);
        definirTexto(c, QStringLiteral("UF"), nota.UF);
        c.definir(QStringLiteral("BC_ICMS"), tot.BC_ICMS);
        c.definir(QStringLiteral("VL_ICMS"), tot.VL_ICMS);
        c.definir(QStringLiteral("VL_TOTAL_PRODUTOS"), tot.VL_TOTAL_PRODUTOS);
        c.definir(QStringLiteral("VL_FRETE"), nota.VL_FRETE);
        c.definir(QStringLiteral("VL_IPI"), tot.VL_IPI);
        c.definir(QStringLiteral("VL_TOTAL_NOTA"), tot.VL_TOTAL_NOTA);
        c.definir(QStringLiteral("BC_ISSQN"), tot.BC_ISSQN);
        c.definir(QStringLiteral("VL_ISSQN"), tot.VL_ISSQN);
        definirTexto(c, QStringLiteral("EMAIL_CLIENTE"), nota.EMAIL_CLIENTE);
        definirTexto(c, QStringLiteral("MODELO"), nota.MODELO);
        definirTexto(c, QStringLiteral("INFORMACOES"), nota.INFORMACOES);
        definirTexto(c, QStringLiteral("CNPJ_TRANSP"), nota.CNPJ_TRANSP);
        definirTexto(c, QStringLiteral("NOME_TRANSP"), nota.NOME_TRANSP);
        definirTexto(c, QStringLiteral("PAGAMENTO"), nota.PAGAMENTO);
        c.executar();
    }
    // One command serves all the items, so every parameter is bound again on each pass, empty
    // texts as NULL; otherwise a row could carry a value of the one before. With no items only the
    // header is written.
    fb::Comando c(t, SqlItem);
    for (const ItemNota &i : itens) {
        c.definir(QStringLiteral("ID"), static_cast<long long>(i.ID));
        // Ties the row to the header inserted above through the note's ID, which must therefore be
        // the same in both inserts.
        c.definir(QStringLiteral("IDNFE"), static_cast<long long>(nota.ID));
        definirTexto(c, QStringLiteral("PRODUTO"), i.PRODUTO);
        definirTexto(c, QStringLiteral("DESCRICAO"), i.DESCRICAO);
        c.definir(QStringLiteral("QNT"), i.QNT);
        definirTexto(c, QStringLiteral("UND"), i.UND);
        definirTexto(c, QStringLiteral("ST"), i.ST);
        definirTexto(c, QStringLiteral("CFOP"), i.CFOP);
        // The floating point columns only store what was computed in Decimal.
        c.definir(QStringLiteral("VL_UNT"), i.VL_UNT.paraDouble());
        c.definir(QStringLiteral("BC_ICMS"), i.BC_ICMS.paraDouble());
        c.definir(QStringLiteral("AL_ICMS"), i.AL_ICMS);
        c.definir(QStringLiteral("AL_IPI"), i.AL_IPI);
        c.definir(QStringLiteral("AL_ISSQN"), i.AL_ISSQN);
        c.definir(QStringLiteral("VL_ICMS"), i.VL_ICMS);
        c.definir(QStringLiteral("VL_IPI"), i.VL_IPI);
        c.definir(QStringLiteral("VL_ISSQN"), i.VL_ISSQN);
        c.definir(QStringLiteral("VL_TOTAL"), i.VL_TOTAL.paraDouble());
        c.executar();
    }
    t.commit();
}

} // namespace nfe
