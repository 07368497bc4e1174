#include "masterdata/regras/Produtos.h"

#include "masterdata/regras/LinhaConferida.h"
#include "platform/Ambiente.h"
#include "shell/regras/CodigoBarras.h"

#include <QHash>

#include <cfenv>
#include <cmath>

namespace {

struct Unidade {
    const char *nome;
    const char *abreviacao;
};

constexpr Unidade kUnidades[] = {
    {"UNIDADE", "UN"},      {"BALDE", "BD"},       {"CAIXA", "CX"},          {"CARTELA", "CL"},
    {"CARTEIRA", "CT"},     {"CENTO", "CE"},       {"CONJUNTO", "CJ"},       {"DUZIA", "DZ"},
    {"EMBALAGEM", "EB"},    {"ENVELOPE", "EV"},    {"FARDO", "FD"},          {"GARRAFA", "GF"},
    {"KIT", "KT"},          {"LITRO", "L"},        {"METRO", "MT"},          {"METRO CUBICO", "M3"},
    {"METRO QUADRADO", "M2"}, {"MILHEIRO", "MI"},  {"PACOTE", "PC"},         {"PAR", "PR"},
    {"PECA", "PE"},         {"POTE", "PT"},        {"QUILOGRAMA", "KG"},     {"RESMA", "RS"},
    {"SACA", "SC"},         {"VARA", "VR"},        {"VIDRO", "VD"},
};

QString textoDaLinha(const QVariantHash &l, const char *coluna) { return l.value(QString::fromLatin1(coluna)).toString(); }

Decimal decimal(const QVariant &v)
{
    if (v.metaType() == QMetaType::fromType<Decimal>())
        return v.value<Decimal>();
    return Decimal::deTexto(v.toString().trimmed()).value_or(Decimal());
}

// The whole row of a product as the first column of a query, or empty.
QString primeiroCodigo(fb::Conexao &conexao, const QString &sql, const QVariantHash &parametros)
{
    fb::Transacao t(conexao, fb::OpcoesTransacao::leitura());
    fb::Comando c(t, sql);
    for (auto it = parametros.cbegin(); it != parametros.cend(); ++it)
        c.definir(it.key(), it.value());
    QString cod;
    if (c.executarUmaLinha())
        cod = c.campo(0).texto().trimmed();
    t.commit();
    return cod;
}

} // namespace

const QStringList &nomesUnidades()
{
    static const QStringList nomes = [] {
        QStringList l;
        for (const Unidade &u : kUnidades)
            l << QString::fromLatin1(u.nome);
        return l;
    }();
    return nomes;
}

QString BuscarAbreviacao(const QString &unidade)
{
    const QString u = unidade.toUpper();
    for (const Unidade &x : kUnidades)
        if (u == QLatin1String(x.nome))
            return QString::fromLatin1(x.abreviacao);
    return {};
}

double Truncar(double x)
{
    const double q = x / 0.01;
    // Beyond a 64-bit integer the rounding fails, and the value stays as it was.
    if (!std::isfinite(q) || std::fabs(q) >= 9.2e18)
        return x;
    const int modo = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double r = std::nearbyint(q);
    std::fesetround(modo);
    return r * 0.01;
}

Decimal precoDaMargem(Decimal custo, Decimal margem)
{
    const Decimal bruto = custo + custo * margem / Decimal::deInteiro(100);
    return Decimal::deDouble(Truncar(bruto.paraDouble()), 3);
}

PrecoMargem margemDoPreco(Decimal custo, Decimal preco)
{
    PrecoMargem r;
    r.preco = Decimal::deDouble(Truncar(preco.paraDouble()), 3);
    r.margem = ((r.preco - custo) * Decimal::deInteiro(100) / custo).arredondado(3);
    return r;
}

QString AbreviaNome(const QString &entrada)
{
    const QString aparado = entrada.trimmed();
    // Cut at every blank: two blanks in a row give an empty word. At most 20 words are held;
    // what follows the twentieth stays with it.
    QStringList palavras = (aparado + u' ').split(u' ');
    palavras.removeLast();
    if (palavras.size() > 20) {
        const QStringList resto = palavras.mid(19);
        palavras = palavras.mid(0, 19);
        palavras << resto.join(u' ');
    }
    if (palavras.size() > 2) {
        for (int i = 0; i < palavras.size() - 1; ++i)
            if (palavras[i].size() > 3)
                palavras[i] = palavras[i].left(i == 0 ? 4 : 3);
    }
    QString r;
    for (const QString &p : palavras)
        r += p.trimmed() + u' ';
    return r.trimmed();
}

QString codigoBarrasInterno(const QString &cod)
{
    const QString doze = QStringLiteral("2220") + cod.left(8);
    return doze + digitoModulo10(doze);
}

QString completarZeros(const QString &t, int largura) { return t.rightJustified(largura, u'0'); }

std::optional<ConfiguracaoProdutos> lerConfiguracaoProdutos(fb::Conexao &conexao, const QString &caixa)
{
    ConfiguracaoProdutos cfg;
    fb::Transacao t(conexao, fb::OpcoesTransacao::leitura());
    {
        fb::Comando c(t, QStringLiteral("SELECT FIRST 1 CFOP_VENDA, CSOSN_VENDA, CST_PIS_VENDA, CST_COFINS_VENDA, "
                                        "FORCAR_CFOP, PAF FROM TBOPCOESGERAIS ORDER BY ID"));
        if (!c.executarUmaLinha())
            return std::nullopt;
        cfg.cfopVenda = c.campo(0).texto().trimmed();
        cfg.csosnVenda = c.campo(1).texto().trimmed();
        cfg.cstPisVenda = c.campo(2).texto().trimmed();
        cfg.cstCofinsVenda = c.campo(3).texto().trimmed();
        if (cfg.cfopVenda.isEmpty() || cfg.csosnVenda.isEmpty() || cfg.cstPisVenda.isEmpty()
            || cfg.cstCofinsVenda.isEmpty())
            return std::nullopt;
        cfg.forcarCfop = c.campo(4).texto().trimmed() == QLatin1String("S");
        cfg.paf = c.campo(5).texto().trimmed() == QLatin1String("S");
    }
    {
        fb::Comando c(t, QStringLiteral("SELECT FIRST 1 REGIME FROM TB_SPEDF_EMPRESA ORDER BY FANTASIA"));
        if (c.executarUmaLinha())
            cfg.simplesNacional = c.campo(0).texto().trimmed() == QLatin1String("crtSimplesNacional");
    }
    const LeitorCaixa leitor = lerLeitorCaixa(t, caixa);
    cfg.leitorFixo = leitor.fixo;
    cfg.portaLeitor = leitor.porta;
    t.commit();
    return cfg;
}

LeitorCaixa lerLeitorCaixa(fb::Transacao &t, const QString &caixa)
{
    LeitorCaixa l;
    fb::Comando c(t, QStringLiteral("SELECT LEITORFIXO, PORTALIETOR FROM TBOPCOES WHERE CAIXA = :CAIXA"));
    c.definir(QStringLiteral("CAIXA"), caixa);
    if (c.executarUmaLinha()) {
        l.fixo = c.campo(0).texto().trimmed() == QLatin1String("S");
        l.porta = c.campo(1).texto().trimmed();
    }
    return l;
}

LeitorCaixa lerLeitorCaixa(fb::Conexao &conexao, const QString &caixa)
{
    fb::Transacao t(conexao, fb::OpcoesTransacao::leitura());
    const LeitorCaixa l = lerLeitorCaixa(t, caixa);
    t.commit();
    return l;
}

bool recodificarNovos(fb::Conexao &conexao)
{
    fb::Transacao t(conexao, fb::OpcoesTransacao::leitura());
    fb::Comando c(t, QStringLiteral("SELECT FIRST 1 USA_DV FROM TBOPCOESGERAIS ORDER BY ID"));
    const bool n = c.executarUmaLinha() && c.campo(0).texto().trimmed() == QLatin1String("N");
    t.commit();
    return n;
}

std::optional<FalhaProduto> criticarUnidades(const QVariantHash &l)
{
    if (textoDaLinha(l, "UNIDADE_C").trimmed().isEmpty())
        return FalhaProduto{QStringLiteral("UNIDADE_C"), QStringLiteral("Informe a unidade de ENTRADA do produto"), {}};
    if (BuscarAbreviacao(textoDaLinha(l, "UNIDADE_C").trimmed()).isEmpty())
        return FalhaProduto{QStringLiteral("UNDC"), QStringLiteral("Informe a  unidade de compra abreviada"), {}};
    if (textoDaLinha(l, "UNIDADE").trimmed().isEmpty())
        return FalhaProduto{QStringLiteral("UNIDADE"), QStringLiteral("Informe a unidade de SAÍDA do produto"), {}};
    if (textoDaLinha(l, "DESCRICAO").trimmed().isEmpty())
        return FalhaProduto{QStringLiteral("DESCRICAO"), QStringLiteral("Informe a descrição do produto"), {}};
    return std::nullopt;
}

std::optional<FalhaProduto> criticarTributacao(const QVariantHash &l, bool simplesNacional)
{
    if (!simplesNacional)
        return std::nullopt;
    const QString cson = textoDaLinha(l, "CSON").trimmed(), cfop = textoDaLinha(l, "CFOP").trimmed();
    const auto em = [](const QString &v, std::initializer_list<const char *> lista) {
        for (const char *x : lista)
            if (v == QLatin1String(x))
                return true;
        return false;
    };
    const QString csosn = QStringLiteral("CSON");
    if (!em(cson, {"0102", "0101", "0500"}))
        return FalhaProduto{csosn, QStringLiteral("Defina um CSOSN válido para simples nacional"),
                            QStringLiteral("Use 0102 para mercadorias tributadas ou 0500 para mercadorias sujeitas "
                                           "ao regime de substituição tributária"),
                            true};
    if (!em(cfop, {"5101", "5102", "5405"}))
        return FalhaProduto{QStringLiteral("CFOP"), QStringLiteral("Defina um CFOP válido para simples nacional"),
                            QStringLiteral("Use 5102 para mercadorias tributadas ou 5405 para mercadorias sujeitas "
                                           "ao regime de substituição tributária"),
                            true};
    if (em(cson, {"0102", "0101"}) && !em(cfop, {"5102", "5101", "5103"}))
        return FalhaProduto{csosn, QStringLiteral("Combinaçãod de CSOSN e CFOP inválida, para simples nacional"),
                            QStringLiteral("Use 0102 e 5102"), true};
    if (cson == QLatin1String("0500") && !em(cfop, {"5405", "5403"}))
        return FalhaProduto{csosn, QStringLiteral("Combinaçãod de CSOSN e CFOP inválida para simples nacional"),
                            QStringLiteral("Use 0500 e 5405"), true};
    return std::nullopt;
}

const QStringList &colunasProduto()
{
    static const QStringList colunas = QStringLiteral(
        "COD BARRAS REFERENCIA NUMFAB GRUPO SUBGRUPO DESCRICAO APLICACAO DESCABREV UNIDADE CUSTO CUSTOMEDIO PRECO "
        "ESTOQUE ESTOQUEMIN ESTOQUEIDEAL PROMOCAO COMISSAO VALIPROM QUANTPROMO ULTFORN DESCONTO PRECOPOM ICMS IPI "
        "ESTUSO RELACAO CUSTO_C CUSCOMEDIO_C PRECO_C MARGEM_C UNIDADE_C MARGEM ESTOQUEMIN_C ESTOQUEIDEAL_C ICMS_SUBS "
        "SIT_TRIBUTARIA ICMS_RED IMPOSTOFIXO PESOLIQUIDO PESOBRUTO USUARIO COMPOSTO IPI_COD UND UNDC MARGEMREAL "
        "MARGEMREAL_C ULTREAJUSTE CODESTOQUE MARCA CODBALANCA ULT_ATLZ ULT_ALTERCAO_CUSTO ULT_REAJUSTE CURVA ATIVO "
        "LOCAL PESAVEL SERVICO CFOP ISSQN ALIC_ICMS_ST TRUNCA_ARREDONDA PRODUCAO PIS CONFINS NCM CSON TRIBUTOS "
        "MATPRIMA ITEMCONSUMO IMOBILIZADO GRADE CODGRADE CSTPIS CSTCOFINS CLASSIFICACAO INFORMACOES UNCOMPRA "
        "QEMBALAGEM CEST TR").split(u' ');
    return colunas;
}

const QStringList &colunasCadProds()
{
    static const QStringList c = colunasProduto().mid(0, colunasProduto().indexOf(QStringLiteral("PESAVEL")) + 1);
    return c;
}

std::optional<FalhaProduto> criticarCadProds(const QVariantHash &l)
{
    const auto vazio = [&l](const char *c) {
        const QVariant v = l.value(QString::fromLatin1(c));
        if (v.metaType() == QMetaType::fromType<Decimal>())
            return false;
        return v.toString().trimmed().isEmpty();
    };
    const QString abreviada = QStringLiteral("Informe a  unidade de compra abreviada");
    if (vazio("UNDC"))
        return FalhaProduto{QStringLiteral("UNDC"), abreviada, {}};
    if (vazio("UND"))
        return FalhaProduto{QStringLiteral("UND"), abreviada, {}};
    if (vazio("UNIDADE_C"))
        return FalhaProduto{QStringLiteral("UNIDADE_C"), QStringLiteral("Informe a unidade de compra do produto"), {}};
    if (vazio("UNIDADE"))
        return FalhaProduto{QStringLiteral("UNIDADE"), QStringLiteral("Informe a unidade de venda do produto"), {}};
    if (vazio("CUSTO_C"))
        return FalhaProduto{QStringLiteral("CUSTO_C"),
                            QStringLiteral("Informe o preço de custo unitário de uso deste produto"), {}};
    if (vazio("DESCRICAO"))
        return FalhaProduto{QStringLiteral("DESCRICAO"), QStringLiteral("Informe a descrição do produto"), {}};
    return std::nullopt;
}

CustosCalculados calcularcustos(double margemC, double precoC, double margem, double preco, double relacao)
{
    CustosCalculados r;
    if (relacao == 1 && margem == 0 && margemC != 0) {
        margem = margemC;
        r.margem = Decimal::deDouble(margem, 3);
    }
    if (margemC + 100 == 0)
        r.erros << QStringLiteral("Erro ao tenta calcular preço de custo");
    else
        r.custoC = Decimal::deDouble(precoC * 100 / (margemC + 100), 3);
    if (relacao == 1 && margemC == 0 && margem != 0)
        r.margemC = Decimal::deDouble(margem, 3);
    if (margem + 100 == 0)
        r.erros << QStringLiteral("Erro ao tenta calcular preço de custo untario");
    else
        r.custo = Decimal::deDouble(preco * 100 / (margem + 100), 3);
    return r;
}

QVariantHash padroesNovoProduto(const ConfiguracaoProdutos &cfg)
{
    const QVariant zero = QVariant::fromValue(Decimal());
    const QVariant um = QVariant::fromValue(Decimal::deInteiro(1));
    QVariantHash l;
    l.insert(QStringLiteral("RELACAO"), um);
    l.insert(QStringLiteral("ATIVO"), QStringLiteral("S"));
    for (const char *c : {"ICMS_RED", "ICMS_SUBS", "IPI", "ISSQN", "PIS", "CONFINS"})
        l.insert(QString::fromLatin1(c), zero);
    l.insert(QStringLiteral("CFOP"), cfg.cfopVenda);
    l.insert(QStringLiteral("CSON"), cfg.csosnVenda);
    l.insert(QStringLiteral("CSTPIS"), cfg.cstPisVenda);
    l.insert(QStringLiteral("CSTCOFINS"), cfg.cstCofinsVenda);
    l.insert(QStringLiteral("SERVICO"), QStringLiteral("N"));
    l.insert(QStringLiteral("PRODUCAO"), QStringLiteral("T"));
    l.insert(QStringLiteral("TRUNCA_ARREDONDA"), QStringLiteral("T"));
    for (const char *c : {"PESAVEL", "MATPRIMA", "ITEMCONSUMO", "IMOBILIZADO"})
        l.insert(QString::fromLatin1(c), QStringLiteral("N"));
    for (const char *c : {"UNIDADE_C", "UNIDADE", "UNCOMPRA"})
        l.insert(QString::fromLatin1(c), QStringLiteral("UNIDADE"));
    l.insert(QStringLiteral("UNDC"), QStringLiteral("UN"));
    l.insert(QStringLiteral("UND"), QStringLiteral("UN"));
    l.insert(QStringLiteral("QEMBALAGEM"), um);
    l.insert(QStringLiteral("TR"), 1);
    CadastrarZeros(l);
    return l;
}

void CadastrarZeros(QVariantHash &l)
{
    const QVariant zero = QVariant::fromValue(Decimal());
    for (const char *c : {"CUSTO", "CUSTOMEDIO", "PRECO", "ESTOQUE", "ESTOQUEMIN", "ESTOQUEIDEAL", "COMISSAO",
                          "QUANTPROMO", "DESCONTO", "PRECOPOM", "ICMS", "IPI", "ESTUSO", "CUSTO_C", "CUSCOMEDIO_C",
                          "PRECO_C", "MARGEM_C", "MARGEM", "ESTOQUEMIN_C", "ESTOQUEIDEAL_C", "ICMS_RED"})
        l.insert(QString::fromLatin1(c), zero);
    l.insert(QStringLiteral("PROMOCAO"), QStringLiteral("N"));
    l.insert(QStringLiteral("SIT_TRIBUTARIA"), QStringLiteral("000"));
}

namespace Produtos {

QString porBarras(fb::Conexao &conexao, const QString &barras, const QString &exceto)
{
    return primeiroCodigo(conexao,
                          QStringLiteral("SELECT FIRST 1 COD FROM TBPRODUTOS WHERE BARRAS = :COD AND COD <> :EXCETO"),
                          {{QStringLiteral("COD"), barras}, {QStringLiteral("EXCETO"), exceto}});
}

QString porReferencia(fb::Conexao &conexao, const QString &referencia)
{
    return primeiroCodigo(conexao,
                          QStringLiteral("SELECT FIRST 1 COD FROM TBPRODUTOS WHERE REFERENCIA = :COD OR NUMFAB = :COD"),
                          {{QStringLiteral("COD"), referencia}});
}

QString porReferenciaExata(fb::Conexao &conexao, const QString &referencia, const QString &exceto)
{
    return primeiroCodigo(
        conexao, QStringLiteral("SELECT FIRST 1 COD FROM TBPRODUTOS WHERE REFERENCIA = :COD AND COD <> :EXCETO"),
        {{QStringLiteral("COD"), referencia}, {QStringLiteral("EXCETO"), exceto}});
}

QString porBalanca(fb::Conexao &conexao, const QString &codigo)
{
    const QString sql = QStringLiteral("SELECT FIRST 1 COD FROM TBPRODUTOS WHERE CODBALANCA = :COD");
    QString cod = primeiroCodigo(conexao, sql, {{QStringLiteral("COD"), codigo}});
    // Scale codes are stored filled to 4: "7" is "0007".
    const QString cheio = completarZeros(codigo, 4);
    if (cod.isEmpty() && cheio != codigo)
        cod = primeiroCodigo(conexao, sql, {{QStringLiteral("COD"), cheio}});
    return cod;
}

QString anterior(fb::Conexao &conexao, const QString &cod)
{
    return primeiroCodigo(conexao, QStringLiteral("SELECT FIRST 1 COD FROM TBPRODUTOS WHERE COD < :COD ORDER BY COD DESC"),
                          {{QStringLiteral("COD"), cod}});
}

QString proximo(fb::Conexao &conexao, const QString &cod)
{
    return primeiroCodigo(conexao, QStringLiteral("SELECT FIRST 1 COD FROM TBPRODUTOS WHERE COD > :COD ORDER BY COD"),
                          {{QStringLiteral("COD"), cod}});
}

bool existe(fb::Conexao &conexao, const QString &cod)
{
    return !primeiroCodigo(conexao, QStringLiteral("SELECT COD FROM TBPRODUTOS WHERE COD = :COD"),
                           {{QStringLiteral("COD"), cod}})
                .isEmpty();
}

QString localizar(fb::Conexao &conexao, const QString &textoDaLinha, OrdemBusca ordem)
{
    const QString t = textoDaLinha.trimmed();
    if (t.isEmpty())
        return {};
    // A text longer than a code (a barcode, a long reference) is never a code.
    if (t.size() <= 8) {
        if (const QString cod = completarZeros(t, 8); existe(conexao, cod))
            return cod;
    }
    // The columns' widths: a wider text matches nothing and is not bound.
    const auto referencia = [&] { return t.size() <= 15 ? porReferenciaExata(conexao, t) : QString(); };
    const auto barras = [&] { return t.size() <= 14 ? porBarras(conexao, t) : QString(); };
    QString cod = ordem == OrdemBusca::ReferenciaEBarras ? referencia() : barras();
    if (cod.isEmpty())
        cod = ordem == OrdemBusca::ReferenciaEBarras ? barras() : referencia();
    return cod;
}

EstoqueProduto estoque(fb::Conexao &conexao, const QString &cod)
{
    EstoqueProduto e;
    fb::Transacao t(conexao, fb::OpcoesTransacao::leitura());
    fb::Comando c(t, QStringLiteral("SELECT VAREJO, ATACADO FROM PC_PEGA_ESTOQUE(:COD)"));
    c.definir(QStringLiteral("COD"), cod);
    if (c.executarUmaLinha()) {
        e.varejo = c.campo(0).decimal();
        e.atacado = c.campo(1).decimal();
    }
    t.commit();
    return e;
}

std::optional<Decimal> aliquotaNacional(fb::Conexao &conexao, const QString &ncm)
{
    fb::Transacao t(conexao, fb::OpcoesTransacao::leitura());
    fb::Comando c(t, QStringLiteral("SELECT FIRST 1 ALICNAC FROM IMPOSTOS WHERE CODIGO = :NCM ORDER BY ID"));
    c.definir(QStringLiteral("NCM"), ncm);
    std::optional<Decimal> r;
    if (c.executarUmaLinha())
        r = c.campo(0).decimal();
    t.commit();
    return r;
}

namespace {

QString sqlInsercao(const QStringList &colunas)
{
    QStringList params;
    for (const QString &c : colunas)
        params << QLatin1Char(':') + c;
    return QStringLiteral("INSERT INTO TBPRODUTOS (%1) VALUES (%2)")
        .arg(colunas.join(QStringLiteral(", ")), params.join(QStringLiteral(", ")));
}

const QString &sqlMovimento()
{
    static const QString sql = QStringLiteral(
        "INSERT INTO TBESTOQUESDET (LOJA, PRODUTO, MOVIMENTO, DATA, HORA, ENTRADA, SAIDA, HISTORICO, MD5) "
        "VALUES ('00000000', :PRODUTO, '00000000', :DATA, :HORA, :ENTRADA, :SAIDA, :HISTORICO, 0)");
    return sql;
}

void lancarMovimento(fb::Comando &mov, const QString &produto, Decimal quantidade, const QString &historico)
{
    const QDateTime agora = Ambiente::agora();
    mov.definir(QStringLiteral("PRODUTO"), produto)
        .definir(QStringLiteral("DATA"), agora.date())
        .definir(QStringLiteral("HORA"), agora.time())
        .definir(QStringLiteral("ENTRADA"), quantidade.negativo() ? Decimal() : quantidade)
        .definir(QStringLiteral("SAIDA"), quantidade.negativo() ? -quantidade : Decimal())
        .definir(QStringLiteral("HISTORICO"), historico);
    mov.executar();
}

} // namespace

Insercao::Insercao(fb::Transacao &t, const QStringList &colunas) : m_t(t), m_colunas(colunas), m_cmd(t, sqlInsercao(colunas))
{
    m_parametros.reserve(std::size_t(colunas.size()));
    for (const QString &c : colunas)
        m_parametros.push_back(m_cmd.parametro(c));
}

void Insercao::inserir(const QVariantHash &linha)
{
    for (qsizetype i = 0; i < m_colunas.size(); ++i) {
        const QVariant v = linha.value(m_colunas[i]);
        const fb::Comando::Parametro p = m_parametros[std::size_t(i)];
        if (!v.isValid() || v.isNull() || (v.metaType().id() == QMetaType::QString && v.toString().trimmed().isEmpty()))
            m_cmd.definirNulo(p);
        else
            m_cmd.definir(p, v);
    }
    m_cmd.executar();

    // The opening stock is the product's first movement; the movement trigger balances it and
    // keeps ESTUSO and ESTOQUE of the product.
    const Decimal inicial = decimal(linha.value(QStringLiteral("ESTUSO")));
    if (!inicial.zero()) {
        if (!m_movimento)
            m_movimento.emplace(m_t, sqlMovimento());
        lancarMovimento(*m_movimento, linha.value(QStringLiteral("COD")).toString(), inicial, HistoricoEstoqueInicial);
    }
}

void inserir(fb::Transacao &t, const QVariantHash &linha, const QStringList &colunas) { Insercao(t, colunas).inserir(linha); }

void inserir(fb::Transacao &t, const QVariantHash &linha) { inserir(t, linha, colunasProduto()); }

void inserir(fb::Conexao &conexao, const QVariantHash &linha)
{
    fb::Transacao t(conexao);
    inserir(t, linha);
    t.commit();
}

void lancarMovimento(fb::Transacao &t, const QString &produto, Decimal quantidade, const QString &historico)
{
    fb::Comando mov(t, sqlMovimento());
    lancarMovimento(mov, produto, quantidade, historico);
}

QStringList alterar(fb::Transacao &t, const QVariantHash &antiga, const QVariantHash &nova, const QStringList &colunas)
{
    return alterarMudadas(t, QStringLiteral("TBPRODUTOS"), QStringLiteral("COD"), colunas, antiga, nova);
}

QStringList alterar(fb::Conexao &conexao, const QVariantHash &antiga, const QVariantHash &nova)
{
    fb::Transacao t(conexao);
    const QStringList escritas = alterar(t, antiga, nova);
    t.commit();
    return escritas;
}

QList<HistoricoPreco> historicoPrecos(fb::Conexao &conexao, const QString &cod)
{
    QList<HistoricoPreco> r;
    fb::Transacao t(conexao, fb::OpcoesTransacao::leitura());
    fb::Comando c(t, QStringLiteral("SELECT DATA, ANTERIOR, ATUAL FROM TBHISTPRECO WHERE PRODUTO = :COD AND "
                                    "ANTERIOR <> ATUAL ORDER BY DATA DESC"));
    c.definir(QStringLiteral("COD"), cod);
    c.executar();
    while (c.proximo())
        r.push_back({c.campo(0).data(), c.campo(1).decimal(), c.campo(2).decimal()});
    t.commit();
    return r;
}

} // namespace Produtos
