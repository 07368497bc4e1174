/*
 * Helps product windows find a product by various codes, step between products and report a failed
 * save. The searches that ask for text follow one path: PedirTexto gets it, a Produtos function
 * looks it up, and encontrado turns both an empty answer and an exception into a message and an
 * empty code, so callers test only for an empty string. navegarProduto differs: it shows no
 * message and lets errors from its search reach the caller.
 */
#include "masterdata/BuscasProduto.h"

#include "masterdata/regras/Produtos.h"
#include "masterdata/regras/RegrasCadastro.h"
#include "shell/untAppException.h"
#include "shell/untPrincipal.h"
#include "shell/untRotinas.h"

#include <QLineEdit>
#include <functional>
#include <QPushButton>

namespace {

const QString Pesquisa = QStringLiteral("Corvantel - Pesquisa");
const QString ProdutoNaoEncontrado = QStringLiteral("Produto não encontrado");

// The product a search found, or empty after "Produto não encontrado" (also when it failed).
QString encontrado(const std::function<QString()> &buscar)
{
    // If buscar throws, the assignment never happens and cod stays empty, so an error and a
    // missing product meet in the same test below.
    QString cod;
    try {
        cod = buscar();
    } catch (const std::exception &) {
    }
    if (cod.isEmpty())
        MostrarMensagem(ProdutoNaoEncontrado);
    return cod;
}

} // namespace

// Typing 123 gives 00000123. Blank input is caught before the padding, which would otherwise make
// a code of eight zeros. No search is made here, so the product may not exist.
QString pedirCodigoProduto()
{
    const QString r =
        PedirTexto(QStringLiteral("Código do Produto"), QStringLiteral("Código do Produto"), QString(), Pesquisa).trimmed();
    return r.isEmpty() ? QString() : completarZeros(r, 8);
}

QString buscarProdutoPorBarras(fb::Conexao &conexao)
{
    const QString r =
        PedirTexto(QStringLiteral("Código de Barras do Produto"), QStringLiteral("Código de Barras"), QString(), Pesquisa);
    // Capturing by reference is enough because encontrado calls the lambda before it returns.
    return encontrado([&] { return Produtos::porBarras(conexao, r); });
}

QString buscarProdutoPorReferencia(fb::Conexao &conexao, bool comNumFab, bool erroProprio)
{
    const QString r =
        PedirTexto(QStringLiteral("Referência do Produto"), QStringLiteral("Referência do produto"), QString(), Pesquisa);
    // Has its own try because encontrado swallows exceptions and could not tell an error from a
    // product that does not exist.
    if (erroProprio) {
        try {
            const QString cod = comNumFab ? Produtos::porReferencia(conexao, r) : Produtos::porReferenciaExata(conexao, r);
            if (cod.isEmpty())
                MostrarMensagem(ProdutoNaoEncontrado);
            return cod;
        } catch (const std::exception &) {
            MostrarMensagem(QStringLiteral("Erro: Produto não encontrado"));
            return {};
        }
    }
    return encontrado([&] { return comNumFab ? Produtos::porReferencia(conexao, r) : Produtos::porReferenciaExata(conexao, r); });
}

QString buscarProdutoPorBalanca(fb::Conexao &conexao)
{
    const QString r =
        PedirTexto(QStringLiteral("Código da balança"), QStringLiteral("Código da balança"), QString(), Pesquisa);
    return encontrado([&] { return Produtos::porBalanca(conexao, r); });
}

QString buscarProdutoLido(fb::Conexao &conexao, const QString &lido)
{
    const QString codigo = somenteDigitos(lido);
    return encontrado([&] { return Produtos::porBarras(conexao, codigo); });
}

void barrasLidoNaEdicao(fb::Conexao &conexao, const QString &lido, QLineEdit *barras, int largura,
                        const QString &codAtual, bool conferir)
{
    const QString codigo = somenteDigitos(lido);
    // The field is filled before the check, so with conferir false the code simply stays there.
    barras->setText(codigo.left(largura));
    if (!conferir)
        return;
    try {
        // codAtual is passed so that the product being edited does not count as its own duplicate.
        if (!Produtos::porBarras(conexao, codigo, codAtual).isEmpty()) {
            MostrarMensagem(QStringLiteral("Produto ja cadastrado!"));
            barras->clear();
            barras->setFocus(Qt::OtherFocusReason);
        }
    } catch (const std::exception &e) {
        // A check that could not be made only warns; the code read stays in the field.
        avisarErro(QStringLiteral("Não foi possível conferir o código de barras"), e);
    }
}

QString navegarProduto(fb::Conexao &conexao, QString (*buscar)(fb::Conexao &, const QString &), const QString &atual,
                       QPushButton *este, QPushButton *outro)
{
    // Runs before either button changes, so an exception leaves both as they were.
    const QString cod = buscar(conexao, atual);
    outro->setEnabled(true);
    if (cod.isEmpty())
        este->setEnabled(false);
    return cod;
}

void avisarFalhaProduto(const std::exception &e)
{
    const QString mensagem = mensagemDaExcecao(e);
    if (frmPrincipal) {
        TAppException &log = frmPrincipal->TratarErros;
        // The display flag is off only while the error is logged, since the message below already
        // tells the user, and then gets its former value back. Without frmPrincipal nothing is
        // logged, but the message still appears.
        const bool mostrar = log.ShowExcep;
        log.ShowExcep = false;
        log.FormAtual = QStringLiteral("CAD. PRODUTOS");
        log.TratarExcecao(mensagem);
        log.ShowExcep = mostrar;
    }
    MostrarMensagem(QStringLiteral("Erro ao gravar produto"), QString(), mensagem);
}
