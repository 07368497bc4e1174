/*
 * Holds the customer register's rules: defaults for a new customer, the checks before saving,
 * look-ups for a repeated name or CPF, credit limits from the income, photo paths and deletion.
 * lerOpcoesCliente reads the shop's settings, novoCliente turns them into a first row, and
 * criticarCliente tests a row's name and the types of its dates and amounts. The walk-in customer
 * ClienteAvulso is a special row: criarClienteAvulso adds it, excluirCliente refuses to delete it,
 * and liberarClienteAvulso removes it inside the caller's transaction.
 */
#include "masterdata/regras/Clientes.h"

#include "platform/Ambiente.h"
#include "shell/regras/RegrasMenu.h"
#include "shell/regras/Rotinas.h"

#include <QDir>
#include <QImageReader>

namespace {

// Round half to even at the cent, on an exact value.
Decimal centavoPar(Decimal v)
{
    // The work is done on the scaled integer, so no binary fraction enters. C++ division truncates
    // towards zero and the remainder takes the sign of v, hence the separate branches for positive
    // and negative values.
    const std::int64_t bruto = v.bruto();
    const std::int64_t passo = Decimal::Escala / 100; // one cent
    std::int64_t q = bruto / passo;
    const std::int64_t r = bruto % passo;
    const std::int64_t metade = passo / 2;
    // Exactly half a cent goes to the even cent: 0.125 has q = 12 and stays 0.12, while 0.135 has
    // q = 13 and becomes 0.14. Any other remainder goes to the nearest cent.
    if (r > metade || (r == metade && (q % 2) != 0))
        ++q;
    else if (r < -metade || (r == -metade && (q % 2) != 0))
        --q;
    return Decimal::deBruto(q * passo);
}

} // namespace

bool CPF(const QString &texto)
{
    // Only the bare 11 digits are accepted; a CPF with dots and hyphen fails here.
    if (texto.size() != 11)
        return false;
    int d[11];
    for (int i = 0; i < 11; ++i) {
        // isDigit also accepts digits of other scripts, which would give wrong values in the
        // subtraction below; the comparison with '9' shuts them out.
        if (!texto[i].isDigit() || texto[i].unicode() > '9')
            return false;
        d[i] = texto[i].unicode() - '0';
    }
    // For 123456789 the weights 10 to 2 give 210, and 210 % 11 = 1, so c1 is 10 and becomes 0. The
    // weights 11 to 3 then give 255, plus 2 * 0; 255 % 11 = 2, so c2 is 9. The number must end in
    // 09.
    int s = 0;
    for (int i = 0; i < 9; ++i)
        s += (10 - i) * d[i];
    int c1 = 11 - s % 11;
    if (c1 >= 10)
        c1 = 0;
    int t = 0;
    for (int i = 0; i < 9; ++i)
        t += (11 - i) * d[i];
    // The second sum uses the calculated digit, not the typed one. A wrong d[9] is still caught by
    // the final comparison.
    t += 2 * c1;
    int c2 = 11 - t % 11;
    if (c2 >= 10)
        c2 = 0;
    return c1 == d[9] && c2 == d[10];
}

std::optional<LimitesRenda> limitesDaRenda(std::optional<Decimal> renda)
{
    // An income that was not given yields no limits, while an income of zero yields limits of
    // zero.
    if (!renda)
        return std::nullopt;
    // The income is kept with 3 places; both results are exact from there.
    const Decimal r = renda->arredondado(3);
    LimitesRenda l;
    // The limit is three quarters of the income and the largest instalment one fifth: 1234.56
    // gives 925.92 and 246.912, rounded to 246.91. Multiplying by 3 before dividing by 4 keeps the
    // division from losing places early.
    l.limite = (Decimal::deBruto(r.bruto() * 3) / Decimal::deInteiro(4)).arredondado(3);
    l.prestacaoMax = centavoPar(Decimal::deBruto(r.bruto() / 5));
    return l;
}

OpcoesCliente lerOpcoesCliente(fb::Conexao &conexao, const QString &caixa)
{
    OpcoesCliente o;
    fb::Transacao t(conexao, fb::OpcoesTransacao::leitura());
    fb::Comando c(t, QStringLiteral("SELECT FIRST 1 PADRAO_CIDADE, PADRAO_UF, PADRAO_CEP, IBGEUF, IBGECIDADE, PATBIN "
                                    "FROM TBOPCOESGERAIS ORDER BY ID"));
    // Without a row in TBOPCOESGERAIS the fields keep their initial values, and that is not an
    // error.
    if (c.executarUmaLinha()) {
        o.cidade = c.campo(0).texto();
        o.uf = c.campo(1).texto();
        o.cep = c.campo(2).texto();
        o.ibgeUF = c.campo(3).texto();
        o.ibgeCidade = c.campo(4).texto();
        o.pastaFotos = c.campo(5).texto();
    }
    t.commit();
    // Trimmed because novoCliente compares the text exactly with "CONTA CORRENTE"; trailing blanks
    // would make it choose "CREDIARIO".
    if (!caixa.isEmpty())
        o.tipoCrediario = lerTipoCrediario(conexao, caixa).trimmed();
    return o;
}

std::optional<QString> enderecoDoHomonimo(fb::Conexao &conexao, const QString &nome)
{
    fb::Transacao t(conexao, fb::OpcoesTransacao::leitura());
    fb::Comando c(t, QStringLiteral("SELECT FIRST 1 ENDERECO FROM TBCLIENTES WHERE NOME = :NOME ORDER BY COD DESC"));
    c.definir(QStringLiteral("NOME"), nome);
    // No value means that nobody has this name; an empty text means that a namesake exists without
    // an address. Of several namesakes, the one with the highest code answers.
    if (!c.executarUmaLinha())
        return std::nullopt;
    return c.campo(0).texto();
}

bool cpfCadastrado(fb::Conexao &conexao, const QString &cpf)
{
    fb::Transacao t(conexao, fb::OpcoesTransacao::leitura());
    fb::Comando c(t, QStringLiteral("SELECT FIRST 1 1 FROM TBCLIENTES WHERE CPF = :CPF"));
    // The CPF is compared as passed in, so it must have the same form, masked or bare, as the
    // stored one.
    c.definir(QStringLiteral("CPF"), cpf);
    return c.executarUmaLinha();
}

QStringList colunasEditadasCliente()
{
    // These are column names, so each spelling must stay as it is, REFCOMERICAL3 included.
    return {QStringLiteral("NOME"),          QStringLiteral("APELIDO"),       QStringLiteral("ENDERECO"),
            QStringLiteral("COMPLEMENTO"),   QStringLiteral("BAIRRO"),        QStringLiteral("CIDADE"),
            QStringLiteral("UF"),            QStringLiteral("IBGECIDADE"),    QStringLiteral("IBGEUF"),
            QStringLiteral("CEP"),           QStringLiteral("FONE"),          QStringLiteral("FONE2TIPO"),
            QStringLiteral("CEL"),           QStringLiteral("EMAIL"),         QStringLiteral("PESSOA"),
            QStringLiteral("RG"),            QStringLiteral("DATA_RG"),       QStringLiteral("ORGAO_RG"),
            QStringLiteral("CPF"),           QStringLiteral("CNPJ"),          QStringLiteral("IE"),
            QStringLiteral("NASCIMENTO"),    QStringLiteral("NATURALIDADE"),  QStringLiteral("PAI"),
            QStringLiteral("MAE"),           QStringLiteral("DATA_CAD"),      QStringLiteral("EMPRESA"),
            QStringLiteral("PROFISSAO"),     QStringLiteral("ENDTRAB"),       QStringLiteral("BAIRROTRAB"),
            QStringLiteral("CIDADETRAB"),    QStringLiteral("FONETRAB"),      QStringLiteral("TEMPOSERV"),
            QStringLiteral("REFCOMERCIAL1"), QStringLiteral("REFC1FONE"),     QStringLiteral("REFC1CONTADO"),
            QStringLiteral("REFCOMERCIAL2"), QStringLiteral("REFCOMERICAL3"), QStringLiteral("REFC3FONE"),
            QStringLiteral("REFC3CONTADO"),  QStringLiteral("TIPO_IMOVEL"),   QStringLiteral("TEMPORESIDENCIA"),
            QStringLiteral("RENDA"),         QStringLiteral("LIMITE"),        QStringLiteral("PRESTACAOMAX"),
            QStringLiteral("DESCONTO"),      QStringLiteral("DIABASE"),       QStringLiteral("VIP"),
            QStringLiteral("ATACADO"),       QStringLiteral("SITUACAO"),      QStringLiteral("OBS"),
            QStringLiteral("FOTO"),          QStringLiteral("FONEMA")};
}

// Kept out of colunasEditadasCliente because they belong to a new row only; novoCliente supplies
// both.
QStringList colunasNovasCliente() { return {QStringLiteral("TIPO"), QStringLiteral("SALDOCC")}; }

TabelaCadastro tabelaClientes(const QString &cli)
{
    TabelaCadastro t;
    t.tabela = QStringLiteral("TBCLIENTES");
    t.chave = QStringLiteral("COD");
    t.contador = QStringLiteral("Clientes");
    // codigoConfirmaExclusao pads the typed code to the same 8 places, so the two widths must
    // change together.
    t.larguraChave = 8;
    t.colunas = colunasEditadasCliente();
    t.colunasNovas = colunasNovasCliente();
    t.filtro = QStringLiteral("COD = :CLI");
    t.parametros.insert(QStringLiteral("CLI"), cli);
    t.ordem = QStringLiteral("NOME");
    return t;
}

QVariantHash novoCliente(const OpcoesCliente &o, const QDate &hoje)
{
    // Dates go in as QDate and amounts as Decimal, the types criticarCliente insists on; a plain
    // text or integer in RENDA would be refused on saving.
    return {
        {QStringLiteral("CIDADE"), o.cidade},
        {QStringLiteral("UF"), o.uf},
        {QStringLiteral("CEP"), o.cep},
        {QStringLiteral("IBGEUF"), o.ibgeUF},
        {QStringLiteral("IBGECIDADE"), o.ibgeCidade},
        {QStringLiteral("DATA_CAD"), hoje},
        {QStringLiteral("PESSOA"), QStringLiteral("FISICA")},
        // A customer starts with the credit model of the workstation's cash box: only a
        // "CONTA CORRENTE" customer has his current-account postings in the statement.
        {QStringLiteral("TIPO"), o.tipoCrediario == QLatin1String("CONTA CORRENTE") ? QStringLiteral("CONTA CORRENTE")
                                                                                    : QStringLiteral("CREDIARIO")},
        {QStringLiteral("SITUACAO"), QStringLiteral("ATIVO")},
        {QStringLiteral("RENDA"), QVariant::fromValue(Decimal::deInteiro(RendaPadrao))},
        {QStringLiteral("LIMITE"), QVariant::fromValue(Decimal::deInteiro(LimitePadrao))},
        {QStringLiteral("PRESTACAOMAX"), QVariant::fromValue(Decimal::deInteiro(PrestacaoMaxPadrao))},
        {QStringLiteral("DIABASE"), QStringLiteral("10")},
        {QStringLiteral("DESCONTO"), QVariant::fromValue(Decimal())},
        {QStringLiteral("SALDOCC"), QVariant::fromValue(Decimal())},
    };
}

std::optional<FalhaCadastro> criticarCliente(const QVariantHash &l)
{
    if (vazio(l.value(QStringLiteral("NOME"))))
        return FalhaCadastro{QStringLiteral("NOME"), QStringLiteral("Informe o nome do Cliente"), {}};
    // True for a value that is filled in but not of the expected type, such as the text "abc" in
    // RENDA. Absent and null values pass, so these fields stay optional.
    const auto preenchidoSem = [&l](const QString &coluna, QMetaType tipo) {
        const QVariant v = l.value(coluna);
        return v.isValid() && !v.isNull() && v.metaType() != tipo;
    };
    // The second condition catches a value that has the type QDate but holds no valid date, which
    // the type test alone would let through.
    for (const char *c : {"DATA_CAD", "NASCIMENTO", "DATA_RG", "TEMPOSERV"}) {
        const QString coluna = QString::fromLatin1(c);
        if (preenchidoSem(coluna, QMetaType::fromType<QDate>())
            || (l.value(coluna).metaType() == QMetaType::fromType<QDate>() && !l.value(coluna).toDate().isValid()))
            return FalhaCadastro{coluna, QStringLiteral("Data inválida: ") + l.value(coluna).toString(),
                                 QStringLiteral("Informe a data como dd/mm/aaaa.")};
    }
    for (const char *c : {"RENDA", "LIMITE", "PRESTACAOMAX", "DESCONTO", "TEMPORESIDENCIA"}) {
        const QString coluna = QString::fromLatin1(c);
        if (preenchidoSem(coluna, QMetaType::fromType<Decimal>()))
            return FalhaCadastro{coluna, QStringLiteral("Valor inválido: ") + l.value(coluna).toString(),
                                 QStringLiteral("Informe um número, como 1234,56.")};
    }
    return std::nullopt;
}

// Trimming and upper case make "ana " and "ANA" give the same result, so a search by sound should
// build its key through this function too.
QString fonemaCliente(const QString &nome) { return GerarFonemaTexto(nome.trimmed().toUpper()); }

bool fotoAceita(const QString &arquivo)
{
    constexpr int LarguraFoto = 120; // TBCLIENTES.FOTO
    // The cheap tests on the path come first. canRead then judges whether the file can be read as
    // an image, so a missing file is refused as well.
    return !arquivo.isEmpty() && arquivo.size() <= LarguraFoto && QImageReader(arquivo).canRead();
}

QString fotoPadrao(const QString &pastaDados) { return QDir(pastaDados).filePath(QStringLiteral("branco.bmp")); }

bool codigoConfirmaExclusao(const QString &resposta, const QString &cod)
{
    // Leading zeros may be left out: "123" confirms "00000123". An empty answer is refused before
    // the padding, which would otherwise make eight zeros of it.
    const QString r = resposta.trimmed();
    return !r.isEmpty() && r.rightJustified(8, u'0') == cod.trimmed();
}

void excluirCliente(fb::Conexao &conexao, const QString &cod)
{
    // Refused before a transaction is opened. Both sides are compared without outer blanks in the
    // code, so a padded code cannot slip past.
    if (cod.trimmed() == ClienteAvulso)
        throw fb::Erro(QStringLiteral("O cliente %1 é o cliente avulso do caixa e não pode ser excluído").arg(ClienteAvulso));
    fb::Transacao t(conexao);
    fb::Comando c(t, QStringLiteral("DELETE FROM TBCLIENTES WHERE COD = :COD"));
    c.definir(QStringLiteral("COD"), cod);
    c.executar();
    t.commit();
}

void criarClienteAvulso(fb::Conexao &conexao)
{
    fb::Transacao t(conexao);
    // RDB$DATABASE holds a single row, so the select yields one new row, or none when the code is
    // taken. Running this again therefore adds no second row and leaves an existing one alone.
    fb::Comando c(t, QStringLiteral("INSERT INTO TBCLIENTES (COD, NOME, SITUACAO, PESSOA, DATA_CAD) "
                                    "SELECT :COD, :NOME, 'ATIVO', 'FISICA', CURRENT_DATE FROM RDB$DATABASE "
                                    "WHERE NOT EXISTS (SELECT 1 FROM TBCLIENTES WHERE COD = :COD)"));
    c.definir(QStringLiteral("COD"), ClienteAvulso).definir(QStringLiteral("NOME"), NomeClienteAvulso);
    c.executar();
    // Raises the customer counter to at least the walk-in code and never lowers it: with N = 1, a
    // missing counter becomes 1 and a counter at 57 stays at 57. It shares the transaction with
    // the insert, so both take effect or neither does.
    fb::Comando contador(t, QStringLiteral("UPDATE OR INSERT INTO TBCODIGOS2 (TABELA, COD) "
                                           "VALUES ('CLIENTES', (SELECT MAXVALUE(COALESCE(MAX(COD), 0), :N) "
                                           "FROM TBCODIGOS2 WHERE TABELA = 'CLIENTES')) MATCHING (TABELA)"));
    contador.definir(QStringLiteral("N"), ClienteAvulso.toInt());
    contador.executar();
    t.commit();
}

void liberarClienteAvulso(fb::Transacao &t)
{
    // The name must match too, so a customer stored under this code with another name is kept. The
    // commit is left to the caller, who can tie the removal to further work.
    fb::Comando c(t, QStringLiteral("DELETE FROM TBCLIENTES WHERE COD = :COD AND NOME = :NOME"));
    c.definir(QStringLiteral("COD"), ClienteAvulso).definir(QStringLiteral("NOME"), NomeClienteAvulso);
    c.executar();
}

QString baseCapturaFoto(const QString &pastaFotos, const QString &cod)
{
    // Without a photo folder the picture goes to the program's folder, never to wherever the
    // program happens to run from.
    const QString pasta = pastaFotos.trimmed().isEmpty() ? Ambiente::pastaPrograma() : pastaFotos.trimmed();
    // Code 00000012 gives the name F00000012 in that folder; no extension is added here.
    return QDir(pasta).filePath(QStringLiteral("F") + cod);
}
