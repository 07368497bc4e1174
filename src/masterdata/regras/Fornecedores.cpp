/*
 * Holds the supplier rules on TBFORN: defaults, checks before saving, the save and delete
 * themselves, and the query and search of the pick list. A row travels as a QVariantHash keyed by
 * column name, from valoresNovoFornecedor or a read row, through aplicarMunicipio and
 * criticarFornecedor, to gravarFornecedor. The save does not run the checks, so the caller must
 * call criticarFornecedor first. One column list serves the insert, the update and the pick list
 * query.
 */
#include "masterdata/regras/Fornecedores.h"

#include "shell/regras/Rotinas.h"
#include "shell/regras/untStringCollection.h"

namespace {

const QString CodFornecedor = QStringLiteral("COD");

// A column absent from the row, a null and a text of blanks all count as empty, because a missing
// key yields an invalid variant whose text is empty.
bool vazio(const QVariantHash &linha, const char *coluna)
{
    return linha.value(QLatin1String(coluna)).toString().trimmed().isEmpty();
}

// Key of the row the list finds for the condition. Each condition must name its parameter VALOR__,
// the only one bound here.
std::optional<QString> primeiro(const ModeloChaveado &lista, const QString &condicao, const QString &valor)
{
    return lista.localizar(condicao, {{QStringLiteral("VALOR__"), valor}});
}

} // namespace

const QStringList &colunasEditadasFornecedor()
{
    // COD is left out on purpose: gravarFornecedor puts it in front for an insert and passes it as
    // the key for an update. A column added here is written by both and also read by the pick
    // list.
    static const QStringList c{
        QStringLiteral("NOME"),     QStringLiteral("FANTASIA"),   QStringLiteral("PESSOA"),      QStringLiteral("CNPJ"),
        QStringLiteral("IE"),       QStringLiteral("ENDERECO"),   QStringLiteral("COMPLEMENTO"), QStringLiteral("BAIRRO"),
        QStringLiteral("CIDADE"),   QStringLiteral("UF"),         QStringLiteral("IBGECIDADE"),  QStringLiteral("IBGEUF"),
        QStringLiteral("CEP"),      QStringLiteral("FONE"),       QStringLiteral("EMAIL"),       QStringLiteral("CONTATO"),
        QStringLiteral("FONECONTATO"), QStringLiteral("BANCO"),   QStringLiteral("AGENCIA"),     QStringLiteral("CONTA"),
        QStringLiteral("OBS"),      QStringLiteral("CADASTRO")};
    return c;
}

QVariantHash valoresNovoFornecedor(const QDate &hoje)
{
    return {{QStringLiteral("CADASTRO"), hoje},
            {QStringLiteral("PESSOA"), QStringLiteral("JURIDICA")},
            {QStringLiteral("CIDADE"), QStringLiteral("MORADA NOVA")},
            {QStringLiteral("UF"), QStringLiteral("CE")},
            {QStringLiteral("CEP"), QStringLiteral("62940000")}};
}

bool ValidaCNPJ(const QString &texto)
{
    return ValidarCNPJ(somenteDigitos(texto));
}

std::optional<FalhaCadastro> criticarFornecedor(const QVariantHash &linha)
{
    if (vazio(linha, "NOME"))
        return FalhaCadastro{QStringLiteral("NOME"), QStringLiteral("Informe o nome do fornecedor"), {}};
    const QString cnpj = linha.value(QStringLiteral("CNPJ")).toString();
    // Tests the digits and not the text, so an input mask left with only its punctuation, such as
    // "../-", is reported as not filled in and not as an invalid CNPJ.
    if (somenteDigitos(cnpj).isEmpty())
        return FalhaCadastro{QStringLiteral("CNPJ"), QStringLiteral("Informe o CNPJ nome do fornecedor"), {}};
    if (!ValidaCNPJ(cnpj))
        return FalhaCadastro{QStringLiteral("CNPJ"), QStringLiteral("CNPJ Inválido "), {}};
    if (vazio(linha, "ENDERECO"))
        return FalhaCadastro{QStringLiteral("ENDERECO"), QStringLiteral("Informe o endereço do fornecedor"), {}};
    if (vazio(linha, "CIDADE"))
        return FalhaCadastro{QStringLiteral("CIDADE"), QStringLiteral("Informe a cidade do fornecedor"), {}};
    if (vazio(linha, "UF"))
        return FalhaCadastro{QStringLiteral("UF"), QStringLiteral("Informe a UF do fornecedor"), {}};
    return std::nullopt;
}

void gravarFornecedor(fb::Conexao &conexao, const std::optional<QVariantHash> &antiga, const QVariantHash &nova)
{
    if (!antiga) {
        // The new row must already carry its COD, since no code is drawn here.
        inserirLinha(conexao, QStringLiteral("TBFORN"), QStringList{CodFornecedor} + colunasEditadasFornecedor(), nova);
        return;
    }
    alterarMudadas(conexao, QStringLiteral("TBFORN"), CodFornecedor, colunasEditadasFornecedor(), *antiga, nova);
}

void excluirFornecedor(fb::Conexao &conexao, const QString &cod)
{
    // No columns are given to compare, so the delete rests on the code alone; the group deletes
    // pass the whole row as it was read.
    excluirConferindo(conexao, QStringLiteral("TBFORN"), CodFornecedor, {}, {{CodFornecedor, cod}});
}

void aplicarMunicipio(QVariantHash &linha, const QVariantHash &municipio)
{
    // All four columns are replaced together, so the city name and its IBGE codes cannot come from
    // different municipalities. A value missing from the chosen row overwrites the old one with an
    // empty text.
    linha.insert(QStringLiteral("CIDADE"),
                 StringCollection.ConverterMaiusculas(TirarAcentos(municipio.value(QStringLiteral("MUNICIPIO")).toString(), true)));
    linha.insert(QStringLiteral("UF"), municipio.value(QStringLiteral("UF")).toString());
    linha.insert(QStringLiteral("IBGEUF"), municipio.value(QStringLiteral("COD_UF_IBGE")).toString());
    linha.insert(QStringLiteral("IBGECIDADE"), municipio.value(QStringLiteral("COD_MUN_IBGE")).toString());
}

ConsultaChaveada consultaFornecedores()
{
    ConsultaChaveada c;
    // The columns added after the edited ones are only for display; no save writes them.
    c.colunas = (QStringList{CodFornecedor} + colunasEditadasFornecedor()
                 + QStringList{QStringLiteral("CEL"), QStringLiteral("REFERENCIA"), QStringLiteral("LIMITE"),
                               QStringLiteral("ATIVO"), QStringLiteral("ULTMOV")})
                    .join(QStringLiteral(", "));
    c.tabela = QStringLiteral("TBFORN");
    // In SQL a null joined to a text gives null, so COALESCE keeps a supplier without a name from
    // having a null key. The character 1 marks where the name ends, and the code tells apart two
    // suppliers of the same name: "ANA" with code 00000002 gives "ANA", character 1, "00000002".
    c.chave = QStringLiteral("COALESCE(NOME, '') || ASCII_CHAR(1) || COD");
    return c;
}

// Tries the four searches from name to code and stops at the first hit, so an answer of digits
// that begins some supplier's name never reaches the CNPJ or the code.
std::optional<QString> localizarFornecedor(const ModeloChaveado &lista, const QString &resposta)
{
    const QString procurado = StringCollection.ConverterMaiusculas(resposta);
    if (auto k = primeiro(lista, QStringLiteral("UPPER(NOME) STARTING WITH :VALOR__"), procurado))
        return k;
    if (auto k = primeiro(lista, QStringLiteral("UPPER(FANTASIA) STARTING WITH :VALOR__"), procurado))
        return k;
    // Uses the answer as typed, so its punctuation has to match that of the stored CNPJ.
    if (auto k = primeiro(lista, QStringLiteral("CNPJ STARTING WITH :VALOR__"), resposta))
        return k;
    // Filling to eight makes a short answer name one code: "12" looks for "00000012", not for
    // codes that begin with 12.
    return primeiro(lista, QStringLiteral("COD STARTING WITH :VALOR__"), StringCollection.CompletarTexto(resposta, -8, u'0'));
}
