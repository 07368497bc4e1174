/*
 * Reads and writes the ICMS columns of one product, and finds products by description to give them
 * an NCM code. On the ICMS side, a row read by ler can go to gravar as the old row, beside the
 * edited one. On the NCM side, montarConsultaNCM turns a filter into SQL with bound parameters,
 * conferirNCM looks the typed code up in table NCM, and aplicarNCM writes it to a list of
 * products. aplicarNCM does not check the code itself, so conferirNCM has to come first.
 */
#include "masterdata/regras/AliquotasNCM.h"

#include "masterdata/regras/LinhaConferida.h"

#include <QRegularExpression>

namespace Aliquotas {

QVariantHash ler(fb::Conexao &conexao, const QString &cod)
{
    QVariantHash linha;
    fb::Transacao t(conexao, fb::OpcoesTransacao::leitura());
    fb::Comando c(t, QStringLiteral("SELECT COD, DESCRICAO, SIT_TRIBUTARIA, ICMS, ICMS_RED FROM TBPRODUTOS WHERE COD = :COD"));
    c.definir(QStringLiteral("COD"), cod);
    // The hash is keyed by the column names the statement reports, which are the names gravar
    // looks for in its old row.
    if (c.executarUmaLinha())
        for (int i = 0; i < c.colunas(); ++i)
            linha.insert(c.nomeColuna(i), c.campo(i).variante());
    t.commit();
    return linha;
}

QString primeiro(fb::Conexao &conexao)
{
    fb::Transacao t(conexao, fb::OpcoesTransacao::leitura());
    fb::Comando c(t, QStringLiteral("SELECT FIRST 1 COD FROM TBPRODUTOS ORDER BY COD"));
    const QString cod = c.executarUmaLinha() ? c.campo(0).texto() : QString();
    t.commit();
    return cod;
}

const QStringList &colunas()
{
    static const QStringList c{QStringLiteral("SIT_TRIBUTARIA"), QStringLiteral("ICMS"), QStringLiteral("ICMS_RED")};
    return c;
}

QStringList gravar(fb::Conexao &conexao, const QVariantHash &antiga, const QVariantHash &nova)
{
    return alterarMudadas(conexao, QStringLiteral("TBPRODUTOS"), QStringLiteral("COD"), colunas(), antiga, nova);
}

} // namespace Aliquotas

// This only pads: an empty text becomes "000", and a text longer than 3 comes back uncut.
QString completarSituacao(const QString &texto) { return texto.trimmed().rightJustified(3, u'0'); }

namespace {

// The current stock is the ESTOQUE of the product's newest movement: one look-up on the
// descending (PRODUTO, ID) index per product.
const QString CondicaoEstoque = QStringLiteral(
    "((select first 1 ESTOQUE from tbestoquesdet E where e.produto = p.COD ORDER by e.id DESC)>0)");
// A blank NCM is as missing as a null one.
const QString CondicaoSemNcm = QStringLiteral("(p.ncm is null or p.ncm = '')");

} // namespace

QStringList palavrasDoFiltro(const QString &texto)
{
    // A run of separators counts as one, and empty parts at the ends are dropped: " mesa; -azul"
    // gives "mesa" and "-azul".
    static const QRegularExpression separadores(QStringLiteral("[ \\t;]+"));
    return texto.split(separadores, Qt::SkipEmptyParts);
}

ConsultaNCM montarConsultaNCM(const FiltroNCM &filtro)
{
    ConsultaNCM r;
    QStringList condicoes;
    // comecaCom wins over todasPalavras: with both set, the text is taken as one prefix.
    if (!filtro.comecaCom && filtro.todasPalavras) {
        const QStringList palavras = palavrasDoFiltro(filtro.texto);
        if (palavras.isEmpty()) {
            r.estado = ConsultaNCM::SemPalavras;
            return r;
        }
        if (palavras.size() > MaximoPalavras) {
            r.estado = ConsultaNCM::PalavrasDemais;
            return r;
        }
        // "mesa -azul" becomes "descricao like :P1 and descricao not like :P2", with P1 = "%mesa%"
        // and P2 = "%azul%".
        for (int i = 0; i < palavras.size(); ++i) {
            const QString nome = QStringLiteral("P%1").arg(i + 1);
            QString palavra = palavras[i];
            const bool excluir = palavra.startsWith(u'-');
            if (excluir)
                palavra.remove(0, 1);
            condicoes << QStringLiteral("descricao %1 :%2").arg(excluir ? QStringLiteral("not like") : QStringLiteral("like"), nome);
            r.parametros.insert(nome, QStringLiteral("%") + palavra + QStringLiteral("%"));
        }
    } else {
        // The whole text is one pattern, inner blanks included. An empty text is accepted here and
        // matches every description that is not null.
        condicoes << QStringLiteral("descricao like :P1");
        r.parametros.insert(QStringLiteral("P1"),
                            (filtro.comecaCom ? QString() : QStringLiteral("%")) + filtro.texto + QStringLiteral("%"));
    }
    if (filtro.apenasSemNcm)
        condicoes << CondicaoSemNcm;
    // This applies to every filter. A product without movements is left out too, because its
    // sub-select is null and null > 0 is not true.
    condicoes << CondicaoEstoque;
    r.sql = QStringLiteral("Select cod, descricao, ncm, referencia from tbprodutos p where ") +
            condicoes.join(QStringLiteral(" and "));
    return r;
}

QString conferirNCM(fb::Conexao &conexao, const QString &ncm)
{
    // Trimmed as in aplicarNCM, so the code checked is the code written.
    const QString codigo = ncm.trimmed();
    if (codigo.isEmpty())
        return QStringLiteral("O NCM não pode ser vazio");
    fb::Transacao t(conexao, fb::OpcoesTransacao::leitura());
    fb::Comando c(t, QStringLiteral("select first 1 ncmcod from NCM where ncmcod = :nc"));
    c.definir(QStringLiteral("nc"), codigo);
    const bool existe = c.executarUmaLinha();
    t.commit();
    return existe ? QString() : QStringLiteral("O NCM não é válido");
}

int aplicarNCM(fb::Conexao &conexao, const QString &ncm, const QStringList &codigos, bool apenasSemNcm)
{
    fb::Transacao t(conexao);
    // The NCM condition is tested again at the moment of writing, so a product that got its code
    // after the list was read is skipped and adds 0 to the count. The alias p must stay, as
    // CondicaoSemNcm uses it.
    fb::Comando c(t, QStringLiteral("UPDATE TBPRODUTOS p SET NCM = :NCM WHERE COD = :COD") +
                         (apenasSemNcm ? QStringLiteral(" AND ") + CondicaoSemNcm : QString()));
    int escritas = 0;
    for (const QString &cod : codigos) {
        c.definir(QStringLiteral("NCM"), ncm.trimmed()).definir(QStringLiteral("COD"), cod);
        c.executar();
        escritas += c.linhasAfetadas();
    }
    t.commit();
    return escritas;
}
