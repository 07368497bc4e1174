/*
 * Builds the customer card as a report object and hands it to the preview. The constructor does
 * all the work: it reads the store block and the customer row in one read transaction, keeps the
 * row as the report's data table, then lays out a page header and a detail band at fixed
 * coordinates on a width of 190. Fields are bound to the table by column name, so captions are
 * fixed text while values come from the row. The finished report is held in a shared pointer that
 * visualizar wraps for the preview.
 */
#include "masterdata/untFichaClientes.h"

#include "platform/Ambiente.h"
#include "platform/relatorio/Formato.h"
#include "shell/untRelatorioBase.h"

#include <QDir>
#include <QFile>
#include <QLocale>

namespace {

using rel::Alinhamento;
using rel::Fonte;
using rel::Item;

// Tries the JPG before the BMP and returns the first that loads. A missing or unreadable file is
// no error: the result is null and the header is built without a picture.
std::shared_ptr<const QImage> logoDaFicha()
{
    const QDir bin(Ambiente::arquivoTrabalho(QStringLiteral("bin")));
    for (const QString &nome : {QStringLiteral("logobranco.jpg"), QStringLiteral("logobranco.bmp")}) {
        auto img = std::make_shared<QImage>();
        if (img->load(bin.filePath(nome)))
            return img;
    }
    return nullptr;
}

// Caption of height 3.5 with the value of height 4.5 right below, 8 in all. A field at y = 11 ends
// at 19, which leaves 1 before the next row at 20.
void rotuloCampo(rel::Banda &b, double x, double y, double largura, const QString &rotulo, const QString &coluna,
                 const QString &formato = {})
{
    b.adicionar(Item::rotulo({x, y, largura, 3.5}, rotulo, Fonte::negritoDe(6.5)));
    b.adicionar(Item::campo({x, y + 3.5, largura, 4.5}, coluna, formato, Fonte{QStringLiteral("DejaVu Sans"), 8.5}));
}

// Full-width frame with its title at the top. Callers put the first field row 5 below y and allow
// 8 per row plus 1 at the bottom: two rows need 5 + 16 + 1 = 22, three need 30.
void caixaTitulo(rel::Banda &b, double y, double altura, const QString &titulo)
{
    b.adicionar(Item::retangulo({0, y, 190, altura}, QColor(), Qt::black));
    b.adicionar(Item::rotulo({2, y + 0.8, 100, 4}, titulo, Fonte::negritoDe(8)));
}

} // namespace

TfrmFichaClientes::TfrmFichaClientes(fb::Conexao &conexao, const QString &caixa, const QString &cod)
    : m_relatorio(std::make_shared<rel::Relatorio>())
{
    fb::Transacao t(conexao, fb::OpcoesTransacao::leitura());
    const CabecalhoRelatorio cab = LerCabecalhoRelatorio(t, caixa);
    fb::Comando c(t, QStringLiteral("select * from TBCLIENTES where cod = :CLI"));
    c.definir(QStringLiteral("CLI"), cod);
    c.executar();
    // The rows are taken into the table before the commit ends the transaction the command runs
    // in.
    m_relatorio->dados = std::make_shared<rel::Tabela>(rel::Tabela::deComando(c));
    t.commit();

    rel::Relatorio &r = *m_relatorio;
    r.titulo = QStringLiteral("FICHA DO CLIENTE");

    rel::Banda &cabecalho = r.adicionarBanda(rel::TipoBanda::CabecalhoPagina, 32);
    double x = 0;
    if (auto logo = logoDaFicha()) {
        cabecalho.adicionar(Item::figura({0, 0, 40, 24}, logo));
        // With a logo the store lines start 4 after its width of 40 and shrink to 146; without one
        // they use the full 190.
        x = 44;
    }
    cabecalho.adicionar(Item::linhaInteira({x, 0, 190 - x, 6}, cab.LOJA, Fonte::negritoDe(12)));
    cabecalho.adicionar(Item::linhaInteira({x, 7, 190 - x, 4}, cab.CAB1));
    cabecalho.adicionar(Item::linhaInteira({x, 11, 190 - x, 4}, cab.CAB2));
    cabecalho.adicionar(Item::linhaInteira({x, 15, 190 - x, 4}, cab.CAB3));
    cabecalho.adicionar(Item::rotulo({0, 25, 190, 6}, QStringLiteral("FICHA DO CLIENTE"), Fonte::negritoDe(12),
                                     Alinhamento::Centro));
    cabecalho.reguaInferior = true;

    rel::Banda &d = r.adicionarBanda(rel::TipoBanda::Detalhe, 128);
    d.zebrado = true;
    d.corZebra = QColor(0xE6, 0xE6, 0xE6);
    rotuloCampo(d, 0, 2, 22, QStringLiteral("CÓDIGO:"), QStringLiteral("COD"));
    rotuloCampo(d, 24, 2, 120, QStringLiteral("NOME:"), QStringLiteral("NOME"));
    rotuloCampo(d, 146, 2, 44, QStringLiteral("CADASTRO:"), QStringLiteral("DATA_CAD"), QStringLiteral("dd/mm/yyyy"));
    rotuloCampo(d, 0, 11, 120, QStringLiteral("ENDEREÇO:"), QStringLiteral("ENDERECO"));
    rotuloCampo(d, 122, 11, 34, QStringLiteral("CPF:"), QStringLiteral("CPF"), rel::MascaraCpfCnpj);
    rotuloCampo(d, 158, 11, 32, QStringLiteral("RG:"), QStringLiteral("RG"));
    rotuloCampo(d, 0, 20, 90, QStringLiteral("CIDADE:"), QStringLiteral("CIDADE"));
    rotuloCampo(d, 92, 20, 12, QStringLiteral("UF:"), QStringLiteral("UF"));
    rotuloCampo(d, 106, 20, 30, QStringLiteral("CEP:"), QStringLiteral("CEP"), rel::MascaraCep);

    caixaTitulo(d, 30, 22, QStringLiteral("DADOS PESSOAIS"));
    rotuloCampo(d, 2, 35, 92, QStringLiteral("PAI:"), QStringLiteral("PAI"));
    rotuloCampo(d, 96, 35, 92, QStringLiteral("MÃE:"), QStringLiteral("MAE"));
    rotuloCampo(d, 2, 43, 40, QStringLiteral("NASCIMENTO:"), QStringLiteral("NASCIMENTO"), QStringLiteral("dd/mm/yyyy"));
    rotuloCampo(d, 44, 43, 80, QStringLiteral("NATURALIDADE:"), QStringLiteral("NATURALIDADE"));

    caixaTitulo(d, 54, 14, QStringLiteral("Contato:"));
    rotuloCampo(d, 2, 59, 50, QStringLiteral("FONE MÓVEL:"), QStringLiteral("FONE"), rel::MascaraFone);
    rotuloCampo(d, 54, 59, 50, QStringLiteral("FONE FIXO:"), QStringLiteral("FONE2"), rel::MascaraFone);
    // No caption: the value stands on the same line as FONE2 and qualifies it.
    rotuloCampo(d, 106, 59, 40, QString(), QStringLiteral("FONE2TIPO"));

    caixaTitulo(d, 70, 30, QStringLiteral("EMPREGO E OCUPAÇÃO"));
    rotuloCampo(d, 2, 75, 92, QStringLiteral("EMPRESA:"), QStringLiteral("EMPRESA"));
    rotuloCampo(d, 96, 75, 92, QStringLiteral("PROFISSÃO:"), QStringLiteral("PROFISSAO"));
    rotuloCampo(d, 2, 83, 92, QStringLiteral("ENDEREÇO:"), QStringLiteral("ENDTRAB"));
    rotuloCampo(d, 96, 83, 50, QStringLiteral("BAIRRO:"), QStringLiteral("BAIRROTRAB"));
    rotuloCampo(d, 2, 91, 92, QStringLiteral("CIDADE:"), QStringLiteral("CIDADETRAB"));
    rotuloCampo(d, 96, 91, 50, QStringLiteral("FONE:"), QStringLiteral("FONETRAB"), rel::MascaraFone);

    // Written out in Brazilian Portuguese whatever the system language. The date is fixed when the
    // card is built, not when it is previewed.
    const QString data = QLocale(QLocale::Portuguese, QLocale::Brazil).toString(Ambiente::hoje(), QLocale::LongFormat);
    d.adicionar(Item::rotulo({0, 112, 190, 5}, data, Fonte{}, Alinhamento::Direita));
}

// Each call makes a new document around the same report, which is not read again from the
// database.
void TfrmFichaClientes::visualizar() { pontoVisualizarRelatorio(std::make_shared<rel::Documento>(m_relatorio)); }
