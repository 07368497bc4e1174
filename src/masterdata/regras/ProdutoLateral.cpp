#include "masterdata/regras/ProdutoLateral.h"

#include "masterdata/regras/LinhaConferida.h"

#include <QFile>
#include <QImage>

namespace {

const QString SqlFoto = QStringLiteral("SELECT FIRST 1 ID, IMG1 FROM TBPRODUTOS WHERE PRODUTO = :PRODUTO\n"
                                       "ORDER BY PRODUTO, ID");
const QString SqlIdFoto = QStringLiteral("SELECT FIRST 1 ID FROM TBPRODUTOS WHERE PRODUTO = :PRODUTO\n"
                                       "ORDER BY PRODUTO, ID");
const QString SqlAlterarFoto = QStringLiteral("UPDATE TBPRODUTOS SET IMG1 = :IMG1 WHERE ID = :ID");
const QString SqlIncluirFoto =
    QStringLiteral("INSERT INTO TBPRODUTOS (PRODUTO, IMG1) VALUES (:PRODUTO, :IMG1) RETURNING ID");
const QString SqlRemoverFoto = QStringLiteral("DELETE FROM TBPRODUTOS WHERE PRODUTO = :PRODUTO");

const QString SqlTemCustos = QStringLiteral("SELECT FIRST 1 1 FROM TBPRODCUSTO WHERE PRODUTO = :COD");
const QString SqlIncluirCusto = QStringLiteral("INSERT INTO TBPRODCUSTO (PRODUTO, DESCRICAO, VALOR)\n"
                                               "VALUES (:PRODUTO, :DESCRICAO, :VALOR) RETURNING ID");
const QString SqlAlterarCusto =
    QStringLiteral("UPDATE TBPRODCUSTO SET DESCRICAO = :DESCRICAO, VALOR = :VALOR WHERE ID = :ID");
const QString SqlExcluirCusto = QStringLiteral("DELETE FROM TBPRODCUSTO WHERE ID = :ID");

// An empty description is stored as none, as the grid's edit leaves it.
std::optional<QString> textoOuNulo(const QString &texto)
{
    return texto.isEmpty() ? std::nullopt : std::optional(texto);
}

} // namespace

ErroImagemInvalida::ErroImagemInvalida(const QString &arquivo)
    : std::runtime_error((MensagemImagemInvalida + u' ' + arquivo).toStdString()), m_arquivo(arquivo)
{
}

std::optional<FotoProduto> lerFotoProduto(fb::Conexao &aux, const QString &produto)
{
    fb::Transacao t(aux, fb::OpcoesTransacao::leitura());
    fb::Comando c(t, SqlFoto);
    c.definir(QStringLiteral("PRODUTO"), produto);
    if (!c.executarUmaLinha())
        return std::nullopt;
    FotoProduto f;
    f.id = c.campo(0).inteiro();
    f.img1 = c.campo(1).bytes();
    c.fecharCursor();
    t.commit();
    return f;
}

QByteArray lerArquivoFoto(const QString &arquivo)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        throw ErroImagemInvalida(arquivo);
    const QByteArray bytes = f.readAll();
    if (QImage::fromData(bytes).isNull())
        throw ErroImagemInvalida(arquivo);
    return bytes;
}

std::int64_t gravarFotoProduto(fb::Conexao &aux, const QString &produto, const QByteArray &imagem)
{
    fb::Transacao tsImg(aux);
    std::int64_t id = 0;
    {
        fb::Comando busca(tsImg, SqlIdFoto);
        busca.definir(QStringLiteral("PRODUTO"), produto);
        if (busca.executarUmaLinha())
            id = busca.campo(0).inteiro();
    }
    if (id) {
        fb::Comando c(tsImg, SqlAlterarFoto);
        c.definir(QStringLiteral("IMG1"), imagem).definir(QStringLiteral("ID"), static_cast<long long>(id));
        c.executar();
    } else {
        fb::Comando c(tsImg, SqlIncluirFoto);
        c.definir(QStringLiteral("PRODUTO"), produto).definir(QStringLiteral("IMG1"), imagem);
        c.executarUmaLinha();
        id = c.campo(0).inteiro();
    }
    tsImg.commit();
    return id;
}

bool removerFotoProduto(fb::Conexao &aux, const QString &produto)
{
    fb::Transacao tsImg(aux);
    fb::Comando c(tsImg, SqlRemoverFoto);
    c.definir(QStringLiteral("PRODUTO"), produto);
    c.executar();
    const bool removida = c.linhasAfetadas() > 0;
    tsImg.commit();
    return removida;
}

std::vector<ItemCusto> listarCustos(fb::Conexao &conexao, const QString &produto)
{
    fb::Transacao t(conexao, fb::OpcoesTransacao::leitura());
    fb::Comando c(t, SqlCustos);
    c.definir(QStringLiteral("COD"), produto);
    c.executar();
    std::vector<ItemCusto> itens;
    while (c.proximo())
        itens.push_back({c[QStringLiteral("ID")].inteiro(), c[QStringLiteral("PRODUTO")].texto(),
                         c[QStringLiteral("DESCRICAO")].texto(), c[QStringLiteral("VALOR")].decimalOpt()});
    t.commit();
    return itens;
}

std::int64_t incluirCusto(fb::Conexao &conexao, const QString &produto, const QString &descricao,
                          const std::optional<Decimal> &valor)
{
    fb::Transacao tsCusto(conexao);
    fb::Comando c(tsCusto, SqlIncluirCusto);
    c.definir(QStringLiteral("PRODUTO"), produto)
        .definir(QStringLiteral("DESCRICAO"), textoOuNulo(descricao))
        .definir(QStringLiteral("VALOR"), valor);
    c.executarUmaLinha();
    const std::int64_t id = c.campo(0).inteiro();
    tsCusto.commit();
    return id;
}

void alterarCusto(fb::Conexao &conexao, std::int64_t id, const QString &descricao, const std::optional<Decimal> &valor)
{
    fb::Transacao tsCusto(conexao);
    fb::Comando c(tsCusto, SqlAlterarCusto);
    c.definir(QStringLiteral("DESCRICAO"), textoOuNulo(descricao))
        .definir(QStringLiteral("VALOR"), valor)
        .definir(QStringLiteral("ID"), static_cast<long long>(id));
    c.executar();
    // Deleted by another workstation meanwhile: nothing was saved, and the user is told.
    if (c.linhasAfetadas() == 0)
        throw ErroRegistroAlterado();
    tsCusto.commit();
}

void excluirCusto(fb::Conexao &conexao, std::int64_t id)
{
    fb::Transacao tsCusto(conexao);
    fb::Comando c(tsCusto, SqlExcluirCusto);
    c.definir(QStringLiteral("ID"), static_cast<long long>(id));
    c.executar();
    tsCusto.commit();
}

BotoesCusto botoesCusto(bool produtoCarregado, bool temItens, ModoCusto modo)
{
    BotoesCusto b;
    switch (modo) {
    case ModoCusto::Consulta:
        b.incluir = produtoCarregado;
        b.alterar = b.excluir = produtoCarregado && temItens;
        break;
    case ModoCusto::Incluindo:
        b.incluir = b.gravar = true;
        b.legendaIncluir = QStringLiteral("Cancelar");
        break;
    case ModoCusto::Alterando:
        b.alterar = b.gravar = true;
        b.legendaAlterar = QStringLiteral("Cancelar");
        break;
    }
    return b;
}

std::vector<EntradaProduto> listarEntradas(fb::Conexao &conexao, const QString &produto)
{
    fb::Transacao t(conexao, fb::OpcoesTransacao::leitura());
    fb::Comando c(t, SqlEntradas);
    c.definir(QStringLiteral("PROD"), produto);
    c.executar();
    std::vector<EntradaProduto> linhas;
    while (c.proximo())
        linhas.push_back({c.campo(0).data(), c.campo(1).texto(), c.campo(2).texto(), c.campo(3).texto()});
    t.commit();
    return linhas;
}
