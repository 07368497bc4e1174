/*
 * Imports one NF-e file with no user at hand and turns the outcome into a ResultadoArquivoNFe. The
 * path is checked on disk, one ImportacaoNFe reads and stages the file, criticarImportacao judges
 * the staged notes, and GravarImportacao saves them; a refusal at one step returns before the
 * next. Errors caught on the way become a situation and a text. Two helpers serve a run over many
 * files: one sizes the blocks of codes, the other lists a folder.
 */
#include "stock/regras/ImportacaoLote.h"

#include "stock/regras/GravacaoImportacao.h"
#include "stock/regras/ImportacaoNFe.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

using estoque::ErroImportacao;
using Situacao = ResultadoArquivoNFe::Situacao;

ResultadoArquivoNFe importarArquivoNFe(fb::Conexao &conexao, const QString &caminho, const ConfiguracaoProdutos &cfg)
{
    ResultadoArquivoNFe r;
    const QFileInfo info(caminho);
    if (!info.exists()) {
        r.situacao = Situacao::Invalido;
        r.texto = QStringLiteral("Arquivo não encontrado");
        return r;
    }
    if (!info.isReadable()) {
        r.situacao = Situacao::Invalido;
        r.texto = QStringLiteral("Arquivo sem permissão de leitura");
        return r;
    }
    estoque::ImportacaoNFe importacao(conexao);
    try {
        if (importacao.ImportarArquivo(caminho).recusada) {
            r.situacao = Situacao::JaImportada;
            r.texto = QStringLiteral("Já importada");
            return r;
        }
        if (const auto falha = estoque::criticarImportacao(importacao.notas(), estoque::ModoGravacao::Lote)) {
            r.situacao = Situacao::Recusado;
            r.texto = falha->mensagem;
            return r;
        }
        r.entradas = importacao.GravarImportacao(cfg, estoque::ModoGravacao::Lote).join(QStringLiteral(", "));
        r.situacao = Situacao::Importada;
        r.texto = QStringLiteral("Importada");
    } catch (const ErroImportacao &e) {
        if (e.mensagem() == estoque::MsgNotaJaImportada) {
            r.situacao = Situacao::JaImportada;
            r.texto = QStringLiteral("Já importada");
        } else if (e.mensagem() == estoque::MsgSemMunicipio) {
            // The situation stays Erro, its default: the missing municipality belongs to the
            // company's register, not to this file.
            r.texto = QStringLiteral("Erro: ") + e.mensagem();
        } else {
            // The reader's own message follows, when it has one.
            r.situacao = Situacao::Invalido;
            r.texto = e.mensagem() == estoque::MsgArquivoInvalido
                          ? e.mensagem()
                          : estoque::MsgArquivoInvalido + QStringLiteral(": ") + e.mensagem();
        }
    } catch (const estoque::ErroGravacaoImportacao &e) {
        // Holding the exception keeps it alive after this handler ends, so the caller can still
        // log it.
        r.erro = std::current_exception();
        r.texto = QStringLiteral("Erro: ") + (e.lancamento() ? estoque::MsgErroLancarProdutos + QStringLiteral(" - ") : QString())
                  + e.mensagem();
    } catch (const fb::Erro &e) {
        r.erro = std::current_exception();
        r.texto = QStringLiteral("Erro: ") + e.mensagem();
    } catch (const std::exception &e) {
        r.erro = std::current_exception();
        r.texto = QStringLiteral("Erro: ") + QString::fromUtf8(e.what());
    }
    return r;
}

QList<QPair<QString, int>> blocosDaImportacao(qsizetype arquivos)
{
    if (arquivos < 2)
        return {};
    // Three files give ENTRADA a block of 3, while 120 files give it 50.
    return {{QStringLiteral("ENTRADA"), int(std::min<qsizetype>(arquivos, 50))}, {QStringLiteral("IMPORTARXML"), 500}};
}

std::optional<QStringList> arquivosXmlDaPasta(const QString &pasta)
{
    const QDir dir(pasta);
    // QDir takes an empty path for the working directory, so a blank folder is turned away before
    // that could be listed.
    if (pasta.trimmed().isEmpty() || !dir.exists() || !QFileInfo(pasta).isReadable())
        return std::nullopt;
    QStringList r;
    for (const QString &nome : dir.entryList(QDir::Files | QDir::Hidden, QDir::Name))
        if (nome.endsWith(QStringLiteral(".xml"), Qt::CaseInsensitive))
            r << nome;
    // A readable folder without XML files gives an empty list, not nullopt.
    return r;
}
