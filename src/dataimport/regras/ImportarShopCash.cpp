/*
 * Copies products and customers from the ShopCash database and the SIC tables into TBPRODUTOS and
 * TBCLIENTES. Each import fills a ConfiguracaoImportacao with target table, columns, counter and
 * log lines, builds an ExecucaoImportacao from it, and passes a builder that turns one source row
 * into one LinhaImportacao. Both product imports go through importarProdutos and share their fixed
 * columns. The customer imports set up their own runs, and the ShopCash one also replaces the
 * writing step, so that a debt posting follows each customer. There the builder and the writer
 * share the balance and the row count, so the builder must run before the writer for each row.
 */
#include "dataimport/regras/ImportarShopCash.h"

#include "masterdata/regras/Produtos.h"
#include "masterdata/regras/RegrasCadastro.h"
#include "platform/Ambiente.h"
#include "shell/regras/Codigos.h"

#include <memory>

namespace {

// The ShopCash and SIC imports of the same kind share these start and end lines, so the lines
// alone do not tell which source was read.
const QString LogProdutos = QStringLiteral("Inicio de Importação de produtos");
const QString FimProdutos = QStringLiteral("Importação de produtos completada");
const QString LogClientes = QStringLiteral("Inicio de Importação de Clientes");
const QString FimClientes = QStringLiteral("Importação de Clientes completada");

const QString HistoricoSaldo = QStringLiteral("SALDO DEVEDOR - IMPORTADO");
// Written where a code column has no record to point to: ULTFORN of a product, and OPERACAO,
// DOCUMENTO and VENDEDOR of the opening posting.
const QString SemCodigo = QStringLiteral("00000000");

// What both product imports write as zero.
const QStringList ZerosProduto = {
    QStringLiteral("CUSTO"),        QStringLiteral("CUSTOMEDIO"),  QStringLiteral("ESTOQUEMIN"),
    QStringLiteral("ESTOQUEIDEAL"), QStringLiteral("COMISSAO"),    QStringLiteral("QUANTPROMO"),
    QStringLiteral("DESCONTO"),     QStringLiteral("IPI"),         QStringLiteral("CUSTO_C"),
    QStringLiteral("CUSCOMEDIO_C"), QStringLiteral("MARGEM_C"),    QStringLiteral("MARGEM"),
    QStringLiteral("ESTOQUEMIN_C"), QStringLiteral("ESTOQUEIDEAL_C"), QStringLiteral("ICMS_SUBS"),
    QStringLiteral("ICMS_RED"),     QStringLiteral("IMPOSTOFIXO"), QStringLiteral("PESOLIQUIDO"),
    QStringLiteral("PESOBRUTO"),
};

// All four receive the one unit text of the source row; neither import has a separate abbreviated
// unit to read.
const QStringList UnidadesProduto = {QStringLiteral("UNIDADE"), QStringLiteral("UNIDADE_C"), QStringLiteral("UND"),
                                     QStringLiteral("UNDC")};

QString semAcentos(const ValorDesktop &v) { return RemoveAcentos(v.texto(), TabelaAcentos::Ampliada); }

// A value that yields no date becomes an invalid QVariant, so no substitute date is made up for a
// birthday or a registration.
QVariant dataDe(const ValorDesktop &v)
{
    const auto d = v.data();
    return d ? QVariant(*d) : QVariant();
}

// The columns every product row of these imports carries besides its own.
QStringList colunasProduto(QStringList proprias)
{
    // What is appended here must match what fixarComunsProduto fills: a column added to one has to
    // be added to the other. ESTUSO stays out of the shared lists because ShopCash fixes it at
    // zero while SIC gives it the quantity read.
    proprias << UnidadesProduto << ZerosProduto
             << QStringList{QStringLiteral("RELACAO"), QStringLiteral("PROMOCAO"), QStringLiteral("ULTFORN"),
                            QStringLiteral("USUARIO"), QStringLiteral("COMPOSTO"), QStringLiteral("ATIVO")};
    return proprias;
}

// Fills the columns that colunasProduto appended. Only the unit comes from the source row; the
// rest are the same constants for every product.
void fixarComunsProduto(LinhaImportacao &l, const ValorDesktop &unidade)
{
    for (const QString &c : UnidadesProduto)
        l.definir(c, [&] { return semAcentos(unidade); });
    for (const QString &c : ZerosProduto)
        l.fixar(c, QVariant::fromValue(Decimal()));
    // The relation is one, not zero like the other numbers, which is why it is kept out of
    // ZerosProduto.
    l.fixar(QStringLiteral("RELACAO"), QVariant::fromValue(Decimal::deInteiro(1)));
    l.fixar(QStringLiteral("PROMOCAO"), QStringLiteral("N"));
    l.fixar(QStringLiteral("ULTFORN"), SemCodigo);
    l.fixar(QStringLiteral("USUARIO"), QStringLiteral("00000001"));
    l.fixar(QStringLiteral("COMPOSTO"), QStringLiteral("NAO"));
    l.fixar(QStringLiteral("ATIVO"), QStringLiteral("S"));
}

// The caller chooses the columns, the batch sizes and the row builder; table, log lines and
// counter are set here for both sources. `cfg` comes by value, so completing it leaves the
// caller's copy alone.
ResultadoImportacao importarProdutos(fb::Conexao &bd, TabelaDesktop &origem, ConfiguracaoImportacao cfg,
                                     bool estoqueInicial, const ExecucaoImportacao::Log &log,
                                     const ProgressoImportacao &progresso, const ExecucaoImportacao::Montar &montar)
{
    cfg.tabela = QStringLiteral("TBPRODUTOS");
    cfg.linhaInicio = LogProdutos;
    cfg.linhaFim = FimProdutos;
    // The builders of both product imports call proximoCodigo() for COD, so the counter has to be
    // named before the run is built.
    cfg.contadorNovos = QStringLiteral("produtos");
    ExecucaoImportacao run(bd, cfg, log);
    // With stock, through the register's insert: a product with an opening stock gets its first
    // movement. Without, the run's own insert, prepared once.
    if (estoqueInicial)
        run.definirGravacao(ExecucaoImportacao::gravarProdutos(cfg.colunas), true);
    run.aoAvancar = progresso;
    return run.executar(origem, montar);
}

} // namespace

// The comparison is exact: "i", " I" or an empty legend all give "060". The caller trims the
// legend first, so " I" from the source still ends as "040".
QString situacaoTributariaShopCash(const QString &legenda)
{
    return legenda == QStringLiteral("I") ? QStringLiteral("040") : QStringLiteral("060");
}

// The cut keeps the leftmost digits: "123456789" with width 8 gives "12345678". Fewer digits than
// the width are returned as they are, with no padding, and a text without digits gives an empty
// one.
QString digitosAte(const QString &texto, int largura) { return somenteDigitos(texto).left(largura); }

ResultadoImportacao importarProdutosShopCash(fb::Conexao &bd, FonteShopCash &fonte, const ExecucaoImportacao::Log &log,
                                             const ProgressoImportacao &progresso)
{
    TabelaShopCash produtos(fonte, QStringLiteral("PRODUTOS"));
    ConfiguracaoImportacao cfg;
    cfg.colunas = colunasProduto({QStringLiteral("COD"), QStringLiteral("BARRAS"), QStringLiteral("DESCRICAO"),
                                  QStringLiteral("DESCABREV"), QStringLiteral("PRECO"), QStringLiteral("PRECOPOM"),
                                  QStringLiteral("PRECO_C"), QStringLiteral("SIT_TRIBUTARIA"), QStringLiteral("ESTOQUE"),
                                  QStringLiteral("ESTUSO")});
    // ESTUSO is 0 for every row: no opening movement to post.
    return importarProdutos(bd, produtos, cfg, false, log, progresso, [](const TabelaDesktop &, LinhaImportacao &l) {
        // Bar code and description are read once, since they serve both as the row's source
        // identifier and as column values.
        const ValorDesktop barras = l.origem(QStringLiteral("ACODBARRAS"));
        const ValorDesktop descricao = l.origem(QStringLiteral("ADESCRICAO"));
        // The row goes by its bar code, or by its description when the bar code is null. An empty
        // bar code that is not null is kept as the identifier.
        l.definirCodigoOrigem(barras.nulo() ? descricao.texto() : barras.texto());
        l.fixar(QStringLiteral("COD"), l.proximoCodigo());
        // Unlike the other texts, the bar code is taken as it stands, without accent removal.
        l.definir(QStringLiteral("BARRAS"), [&] { return barras.texto(); });
        l.definir(QStringLiteral("DESCRICAO"), [&] { return semAcentos(descricao); });
        l.definir(QStringLiteral("DESCABREV"), [&] { return semAcentos(l.origem(QStringLiteral("AREFERENCIA"))); });
        // The source gives one sale price, and all three price columns start from it; the SIC
        // import fills PRECO_C from a cost field instead.
        const ValorDesktop preco = l.origem(QStringLiteral("NPRECOVENDA"));
        for (const QString &c : {QStringLiteral("PRECO"), QStringLiteral("PRECOPOM"), QStringLiteral("PRECO_C")})
            l.definir(c, [&] { return paraVariant(preco); });
        // The legend is trimmed here because situacaoTributariaShopCash compares it whole: "I  "
        // would otherwise count as taxed under "060".
        l.definir(QStringLiteral("SIT_TRIBUTARIA"), [&] {
            return situacaoTributariaShopCash(l.origem(QStringLiteral("ALEGENDAALIQUOTA")).texto().trimmed());
        });
        fixarComunsProduto(l, l.origem(QStringLiteral("AUNIDADE")));
        l.fixar(QStringLiteral("ESTOQUE"), QVariant::fromValue(Decimal()));
        l.fixar(QStringLiteral("ESTUSO"), QVariant::fromValue(Decimal()));
        return true;
    });
}

ResultadoImportacao importarClientesShopCash(fb::Conexao &bd, FonteShopCash &fonte, const ExecucaoImportacao::Log &log,
                                             const ProgressoImportacao &progresso)
{
    // TabelaShopCash presents a table of the database as a TabelaDesktop, so the same run can read
    // it and the SIC tables.
    TabelaShopCash clientes(fonte, QStringLiteral("CLIENTE"));
    ConfiguracaoImportacao cfg;
    cfg.tabela = QStringLiteral("TBCLIENTES");
    cfg.linhaInicio = LogClientes;
    cfg.linhaFim = FimClientes;
    cfg.contadorNovos = QStringLiteral("Clientes");
    // Source field → column, each text without accents.
    static const std::pair<const char *, const char *> textos[] = {
        {"ANOME", "NOME"},       {"AAPELIDO", "APELIDO"}, {"AENDERECO", "ENDERECO"}, {"ACIDADE", "CIDADE"},
        {"ABAIRRO", "BAIRRO"},   {"AUF", "UF"},           {"ACPF", "CPF"},           {"ARG", "RG"},
        {"ANOMEMAE", "MAE"},     {"ANATURALIDADE", "NATURALIDADE"},
    };
    // The INSERT is generated from this list, so a column that the builder sets but that is absent
    // here would never be written. These are the columns needing more than accent removal; the
    // plain texts are appended from `textos`.
    cfg.colunas = QStringList{QStringLiteral("COD"), QStringLiteral("CEP"), QStringLiteral("CEL"),
                              QStringLiteral("NASCIMENTO"), QStringLiteral("DATA_CAD"), QStringLiteral("SALDOCC"),
                              QStringLiteral("PESSOA"), QStringLiteral("LIMITE"), QStringLiteral("RENDA"),
                              QStringLiteral("TIPO")};
    for (const auto &[campo, coluna] : textos)
        cfg.colunas << QString::fromLatin1(coluna);

    ExecucaoImportacao run(bd, cfg, log);
    // Read once, so that all opening postings of a run carry the same date even when it passes
    // midnight.
    const QDate hoje = Ambiente::hoje();
    const int total = clientes.linhas();
    // Counts the rows handed to the builder, refused ones included; the writer uses it to work out
    // how many rows can still need a posting code.
    int lidas = 0;
    Decimal saldo; // the current row's NSALDO, handed from the row to its writing

    // The customer, then his opening debt, in the row's savepoint.
    std::unique_ptr<fb::Comando> insCliente, insSaldo;
    // Codes drawn but not yet used. With 2500 rows and none refused, the blocks are 1000, 1000 and
    // 500: at row 2001 the size is 2500 - 2001 + 1 = 500. The lower bound of 1 still draws a code
    // should the source deliver more rows than it announced.
    QStringList movimentos;
    const QStringList colunas = cfg.colunas;
    // Replaces the run's own insert, because each row needs two. The lambda holds references to
    // the locals above, so they must live until executar returns.
    run.definirGravacao([&](fb::Transacao &t, const QVariantHash &v) {
        // The statements need the transaction, which is first available here. They are prepared on
        // the first written row and reused for the later ones.
        if (!insCliente) {
            QStringList params;
            // Column names and parameters come from the same list in the same order, COD with :COD
            // and so on, so the two halves of the INSERT cannot drift apart.
            for (const QString &c : colunas)
                params << QLatin1Char(':') + c;
            insCliente = std::make_unique<fb::Comando>(
                t, QStringLiteral("INSERT INTO TBCLIENTES (%1) VALUES (%2)")
                       .arg(colunas.join(QStringLiteral(", ")), params.join(QStringLiteral(", "))));
            // :SEM appears three times, for OPERACAO, DOCUMENTO and VENDEDOR, and is set once
            // below. The type is fixed as DEBITO because the balance is what the customer owes.
            insSaldo = std::make_unique<fb::Comando>(
                t, QStringLiteral("INSERT INTO TBCCHISTORICO (COD, CLIENTE, HISTORICO, DATA, VALOR, TIPO, OPERACAO, "
                                  "DOCUMENTO, VENDEDOR, VENDA, PAGA) VALUES (:COD, :CLIENTE, :HISTORICO, :DATA, :VALOR, "
                                  "'DEBITO', :SEM, :SEM, :SEM, 'N', 'N')"));
        }
        for (const QString &c : colunas)
            insCliente->definir(c, v.value(c));
        // The customer goes in before the posting, whose trigger needs his row to update SALDOCC.
        // If this insert fails, no posting code has been taken yet and the next row gets it.
        insCliente->executar();
        // Posting codes are drawn a block at a time, never more than the rows still to come.
        if (movimentos.isEmpty())
            movimentos = gerarCodigos(bd, QStringLiteral("MovCC"), std::clamp(total - lidas + 1, 1, 1000), 8);
        // The code leaves the list before the insert runs, so a posting that fails uses its code
        // up and the next row takes another.
        insSaldo->definir(QStringLiteral("COD"), movimentos.takeFirst())
            .definir(QStringLiteral("CLIENTE"), v.value(QStringLiteral("COD")).toString())
            .definir(QStringLiteral("HISTORICO"), HistoricoSaldo)
            .definir(QStringLiteral("DATA"), hoje)
            .definir(QStringLiteral("VALOR"), saldo)
            .definir(QStringLiteral("SEM"), SemCodigo);
        insSaldo->executar();
    });
    run.aoAvancar = progresso;

    // VALOR belongs to TBCCHISTORICO and is not among cfg.colunas, so the builder checks the
    // balance against this description itself.
    static const ColunaDestino valorPostado{QStringLiteral("VALOR"), ColunaDestino::Tipo::Numero, 0, 3};
    return run.executar(clientes, [&](const TabelaDesktop &, LinhaImportacao &l) {
        // Counted before anything can refuse the row. The writer therefore sees the current row as
        // already read, hence the + 1 in its block size.
        ++lidas;
        // Customers go by name in this import. It is set before the balance check, so that a row
        // refused there already has its identifier.
        l.definirCodigoOrigem(l.origem(QStringLiteral("ANOME")).texto());
        // A balance that is no number refuses the row: a customer without his debt is worse than none.
        const QVariant valor = ajustarValor(valorPostado, paraVariant(l.origem(QStringLiteral("NSALDO"))));
        // A balance without a value counts as zero and still produces a posting. The assignment
        // happens for each accepted balance, so nothing is carried over from the previous
        // customer.
        saldo = valor.isValid() ? valor.value<Decimal>() : Decimal();
        // Drawn after the balance check, so a row refused for its balance uses no customer code.
        l.fixar(QStringLiteral("COD"), l.proximoCodigo());
        for (const auto &[campo, coluna] : textos)
            l.definir(QString::fromLatin1(coluna), [&] { return semAcentos(l.origem(QString::fromLatin1(campo))); });
        l.definir(QStringLiteral("CEP"), [&] { return digitosAte(semAcentos(l.origem(QStringLiteral("ACEP"))), 8); });
        l.definir(QStringLiteral("CEL"),
                  [&] { return digitosAte(semAcentos(l.origem(QStringLiteral("ACELULAR"))), 11); });
        l.definir(QStringLiteral("NASCIMENTO"), [&] { return dataDe(l.origem(QStringLiteral("DNASCIMENTO"))); });
        l.definir(QStringLiteral("DATA_CAD"), [&] { return dataDe(l.origem(QStringLiteral("DCADASTRO"))); });
        // The opening posting brings SALDOCC to the imported debt.
        l.fixar(QStringLiteral("SALDOCC"), QVariant::fromValue(Decimal()));
        // The values from here on are not read from ShopCash: every customer enters as a natural
        // person with 600 as both limit and income.
        l.fixar(QStringLiteral("PESSOA"), QStringLiteral("FISICA"));
        l.fixar(QStringLiteral("LIMITE"), QVariant::fromValue(Decimal::deInteiro(600)));
        l.fixar(QStringLiteral("RENDA"), QVariant::fromValue(Decimal::deInteiro(600)));
        l.fixar(QStringLiteral("TIPO"), QStringLiteral("CONTA CORRENTE"));
        return true;
    });
}

// Differs from the ShopCash products in three ways: the opening stock is read from the table, ICMS
// is imported, and the cost price has a field of its own.
ResultadoImportacao importarProdutosSic(fb::Conexao &bd, TabelaDesktop &tabEst1, const ExecucaoImportacao::Log &log,
                                        const ProgressoImportacao &progresso)
{
    ConfiguracaoImportacao cfg;
    cfg.colunas = colunasProduto({QStringLiteral("COD"), QStringLiteral("BARRAS"), QStringLiteral("DESCRICAO"),
                                  QStringLiteral("DESCABREV"), QStringLiteral("PRECO"), QStringLiteral("PRECOPOM"),
                                  QStringLiteral("PRECO_C"), QStringLiteral("ICMS"), QStringLiteral("SIT_TRIBUTARIA"),
                                  QStringLiteral("ESTUSO")});
    // Committed after rows 1, 101, 201, ... and at the end.
    cfg.primeiroLote = 1;
    cfg.lote = 100;
    return importarProdutos(bd, tabEst1, cfg, true, log, progresso, [](const TabelaDesktop &, LinhaImportacao &l) {
        const ValorDesktop barras = l.origem(QStringLiteral("cEAN"));
        // Kept in a variable because it is used three times: as DESCRICAO, as the source of
        // DESCABREV and as the identifier of a row without bar code.
        const QString produto = semAcentos(l.origem(QStringLiteral("Produto")));
        l.definirCodigoOrigem(barras.nulo() ? produto : barras.texto());
        l.fixar(QStringLiteral("COD"), l.proximoCodigo());
        l.definir(QStringLiteral("BARRAS"), [&] { return barras.texto(); });
        l.definir(QStringLiteral("DESCRICAO"), [&] { return produto; });
        // No short description is read from this table, so one is derived from the full name after
        // its accents are gone.
        l.definir(QStringLiteral("DESCABREV"), [&] { return AbreviaNome(produto); });
        const ValorDesktop venda = l.origem(QStringLiteral("PrecoVenda"));
        l.definir(QStringLiteral("PRECO"), [&] { return paraVariant(venda); });
        l.definir(QStringLiteral("PRECOPOM"), [&] { return paraVariant(venda); });
        // PRECO_C takes the cost here, while PRECO and PRECOPOM both take the sale price.
        l.definir(QStringLiteral("PRECO_C"), [&] { return paraVariant(l.origem(QStringLiteral("PrecoCusto"))); });
        l.definir(QStringLiteral("ICMS"), [&] { return paraVariant(l.origem(QStringLiteral("ICMS"))); });
        l.definir(QStringLiteral("SIT_TRIBUTARIA"), [&] { return semAcentos(l.origem(QStringLiteral("CST"))); });
        // The opening stock; a quantity that cannot be read is none.
        l.definirOu(
            QStringLiteral("ESTUSO"),
            [&] {
                // The exception is what makes definirOu fall back to its last argument, zero. The
                // product still goes in, only without an opening stock.
                const auto n = l.origem(QStringLiteral("Quantidade")).numero();
                if (!n)
                    throw ErroImportacao(QStringLiteral("quantidade ilegível"));
                return QVariant::fromValue(*n);
            },
            QVariant::fromValue(Decimal()));
        fixarComunsProduto(l, l.origem(QStringLiteral("Unidade")));
        return true;
    });
}

// Customers keep the code they had, so no new codes are drawn. No balance is read either: SALDOCC
// is fixed at zero and the run's own insert is enough.
ResultadoImportacao importarClientesSic(fb::Conexao &bd, TabelaDesktop &tabCli, const ExecucaoImportacao::Log &log,
                                        const ProgressoImportacao &progresso)
{
    ConfiguracaoImportacao cfg;
    cfg.tabela = QStringLiteral("TBCLIENTES");
    cfg.linhaInicio = LogClientes;
    cfg.linhaFim = FimClientes;
    // contadorChave instead of contadorNovos: the codes come with the rows, and the counter has to
    // follow them so that later customers do not collide.
    cfg.contadorChave = QStringLiteral("Clientes");
    // Only the fields that need nothing beyond accent removal are paired here. ENDERECO and CPF
    // are built from their fields below, and APELIDO and NATURALIDADE are fixed as empty.
    static const std::pair<const char *, const char *> textos[] = {
        {"Nome", "NOME"}, {"Cidade", "CIDADE"}, {"Bairro", "BAIRRO"}, {"Identidade", "RG"},
        {"Filiacao", "MAE"}, {"Estado", "UF"},
    };
    cfg.colunas = QStringList{QStringLiteral("COD"),        QStringLiteral("CEP"),      QStringLiteral("CEL"),
                              QStringLiteral("ENDERECO"),   QStringLiteral("CPF"),      QStringLiteral("PESSOA"),
                              QStringLiteral("NASCIMENTO"), QStringLiteral("DATA_CAD"), QStringLiteral("LIMITE"),
                              QStringLiteral("APELIDO"),    QStringLiteral("NATURALIDADE"), QStringLiteral("SALDOCC"),
                              QStringLiteral("RENDA"),      QStringLiteral("TIPO")};
    for (const auto &[campo, coluna] : textos)
        cfg.colunas << QString::fromLatin1(coluna);
    ExecucaoImportacao run(bd, cfg, log);
    run.aoAvancar = progresso;
    const QDate hoje = Ambiente::hoje();
    return run.executar(tabCli, [&](const TabelaDesktop &, LinhaImportacao &l) {
        // Trimmed because it becomes the key: " 15 " and "15" are the same customer, and the
        // second one to arrive is refused.
        const QString codigo = semAcentos(l.origem(QStringLiteral("Codigo"))).trimmed();
        l.definirCodigoOrigem(codigo);
        l.definir(QStringLiteral("COD"), [&] { return codigo; });
        for (const auto &[campo, coluna] : textos)
            l.definir(QString::fromLatin1(coluna), [&] { return semAcentos(l.origem(QString::fromLatin1(campo))); });
        l.definir(QStringLiteral("CEP"), [&] { return digitosAte(semAcentos(l.origem(QStringLiteral("Cep"))), 8); });
        l.definir(QStringLiteral("CEL"),
                  [&] { return digitosAte(semAcentos(l.origem(QStringLiteral("Telefone"))), 11); });
        // Street and number are separate fields in SIC but one column here: "Rua A" and "10"
        // become "Rua A, 10".
        l.definir(QStringLiteral("ENDERECO"), [&] {
            return semAcentos(l.origem(QStringLiteral("Endereco"))) + QStringLiteral(", ")
                   + semAcentos(l.origem(QStringLiteral("EndNumero")));
        });
        // One source field holds the tax number of persons and companies alike. Only the mask is
        // removed; unlike CEP and CEL, the digits are not cut to a width.
        l.definir(QStringLiteral("CPF"), [&] { return somenteDigitos(semAcentos(l.origem(QStringLiteral("CGC")))); });
        // A flag without a value counts as false, so the customer is entered as JURIDICA.
        l.definir(QStringLiteral("PESSOA"), [&] {
            return l.origem(QStringLiteral("TagFisica")).logico().value_or(false) ? QStringLiteral("FISICA")
                                                                                  : QStringLiteral("JURIDICA");
        });
        l.definir(QStringLiteral("NASCIMENTO"), [&] { return dataDe(l.origem(QStringLiteral("Nascimento"))); });
        // The registration date is the day of the import, not a date read from the table.
        l.fixar(QStringLiteral("DATA_CAD"), hoje);
        l.definir(QStringLiteral("LIMITE"), [&] { return paraVariant(l.origem(QStringLiteral("LimiteCred"))); });
        l.fixar(QStringLiteral("APELIDO"), QString());
        l.fixar(QStringLiteral("NATURALIDADE"), QString());
        l.fixar(QStringLiteral("SALDOCC"), QVariant::fromValue(Decimal()));
        l.fixar(QStringLiteral("RENDA"), QVariant::fromValue(Decimal()));
        l.fixar(QStringLiteral("TIPO"), QStringLiteral("CREDIARIO"));
        return true;
    });
}
