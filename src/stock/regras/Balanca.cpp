/*
 * Turns the products that have a scale code into the import file of one of two scale models.
 * lerProdutosBalanca reads the rows, gerarArquivoBalanca parts them into finished lines and
 * refused codes, and gravarArquivoBalanca encodes the lines and writes them to a path such as
 * caminhoArquivoBalanca gives. Field widths are counted in characters before encoding, so nothing
 * after linhaBalanca may change a line's length.
 */
#include "stock/regras/Balanca.h"

#include "platform/Ambiente.h"
#include "platform/TextoWindows.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <stdexcept>

namespace {

// Cut to `largura` characters (not UTF-16 units) and filled with blanks on the right.
QString campoTexto(const QString &texto, int largura)
{
    // Works on code points, so a character held as a surrogate pair counts as one and is not cut
    // in half.
    QList<uint> c = texto.toUcs4();
    if (c.size() > largura)
        c.resize(largura);
    QString s = QString::fromUcs4(reinterpret_cast<const char32_t *>(c.constData()), c.size());
    return s + QString(largura - static_cast<int>(c.size()), u' ');
}

QString zeros(const QString &texto, int largura) { return texto.rightJustified(largura, u'0'); }

} // namespace

std::vector<ProdutoBalanca> lerProdutosBalanca(fb::Conexao &conexao)
{
    std::vector<ProdutoBalanca> produtos;
    fb::Transacao t(conexao, fb::OpcoesTransacao::leitura());
    fb::Comando c(t, QStringLiteral("select codbalanca, DESCABREV, DESCRICAO, und, preco from TBPRODUTOS "
                                    "where CODBALANCA is not null and trim(CODBALANCA) <> '' "
                                    "order by DESCABREV"));
    c.executar();
    while (c.proximo())
        produtos.push_back({c.campo(0).texto().trimmed(), c.campo(1).texto(), c.campo(2).texto(), c.campo(3).texto(),
                            c.campo(4).decimalOpt()});
    t.commit();
    return produtos;
}

std::optional<QString> linhaBalanca(ModeloBalanca modelo, const ProdutoBalanca &p)
{
    // A missing price is sent as zero; the product is not left out.
    const Decimal preco = p.preco.value_or(Decimal());
    if (preco.negativo())
        return std::nullopt;
    // Whole cents, truncated: 12.349 gives 1234.
    const QString centavos = QString::number(preco.bruto() / (Decimal::Escala / 100));
    // The largest price that fits is 99999.99 for Filizola and 9999.99 for Toledo.
    const int largura = modelo == ModeloBalanca::Filizola ? 7 : 6;
    if (centavos.size() > largura)
        return std::nullopt;
    const QString codigo = zeros(p.codbalanca, 6);
    const QString descricao = campoTexto(p.descabrev.isEmpty() ? p.descricao : p.descabrev, 22);
    // Anything but exactly "KG" is sent as not sold by weight.
    const bool peso = p.und == QLatin1String("KG");
    // Code 15 in KG at 12.349 gives 000015a, the description, 0001234 and 000; the Toledo line
    // below gives 01, 000, 000015, 001234, 000 and then the description.
    if (modelo == ModeloBalanca::Filizola)
        return codigo + (peso ? u'a' : u'b') + descricao + zeros(centavos, 7) + QStringLiteral("000");
    return QStringLiteral("01") + (peso ? QStringLiteral("000") : QStringLiteral("001")) + codigo + zeros(centavos, 6)
           + QStringLiteral("000") + descricao;
}

ArquivoBalanca gerarArquivoBalanca(ModeloBalanca modelo, const std::vector<ProdutoBalanca> &produtos)
{
    ArquivoBalanca arquivo;
    for (const ProdutoBalanca &p : produtos) {
        if (auto linha = linhaBalanca(modelo, p))
            arquivo.linhas << *linha;
        else
            arquivo.naoEnviados << p.codbalanca;
    }
    return arquivo;
}

QByteArray conteudoArquivoBalanca(const QStringList &linhas)
{
    QByteArray bytes;
    for (QString linha : linhas) {
        // Replaced one for one, so the columns stay put; a line break inside a description would
        // otherwise split the product over two lines.
        for (QChar &c : linha)
            if (c.category() == QChar::Other_Control)
                c = u' ';
        bytes += codificarWindows1252(linha);
        bytes += "\r\n";
    }
    return bytes;
}

QString caminhoArquivoBalanca(ModeloBalanca modelo, const QString &pastaFilizola)
{
    if (modelo == ModeloBalanca::Filizola) {
        QDir().mkpath(pastaFilizola);
        return QDir(pastaFilizola).filePath(QStringLiteral("cadtxt.txt"));
    }
    return QDir(Ambiente::pastaTrabalho()).filePath(QStringLiteral("mgv5/TXITENS.TXT"));
}

void gravarArquivoBalanca(const QString &caminho, const QStringList &linhas)
{
    QSaveFile arquivo(caminho);
    const QByteArray bytes = conteudoArquivoBalanca(linhas);
    // The tests run in order and stop at the first failure; without a successful commit QSaveFile
    // leaves the previous file as it was.
    if (!arquivo.open(QIODevice::WriteOnly) || arquivo.write(bytes) != bytes.size() || !arquivo.commit())
        throw std::runtime_error((caminho + QStringLiteral(": ")
                                  + arquivo.errorString())
                                     .toStdString());
}
