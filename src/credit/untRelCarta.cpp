/*
 * Builds letters that fill one page per customer row and are folded into three panels.
 * RelatorioCarta lays out the whole page and asks the derived letter, row by row, for the lines of
 * figures and the note; TfrmRelCarta answers from the current-account columns. The template text
 * is read once by escolherCarta and copied into the band, so it has to be chosen before
 * montarBandas runs. The period is bound as query parameters and therefore has to be set before
 * the query opens.
 */
#include "credit/untRelCarta.h"

#include "platform/relatorio/Formato.h"

using rel::Alinhamento;
using rel::Contexto;
using rel::Fonte;
using rel::Item;

QList<QPair<QString, QString>> cartasPorNome(fb::Conexao &conexao)
{
    QList<QPair<QString, QString>> r;
    fb::Transacao t(conexao, fb::OpcoesTransacao::leitura());
    // The pairs are filled in the reverse of this column order, name first. COD breaks ties
    // between equal names, which keeps the list stable and makes its first entry the template that
    // escolherCarta falls back to.
    fb::Comando c(t, QStringLiteral("select COD, NOME from TBCARTAS order by NOME, COD"));
    c.executar();
    while (c.proximo())
        r.append({c.campo(1).texto(), c.campo(0).texto()});
    t.commit();
    return r;
}

RelatorioCarta::RelatorioCarta(fb::Conexao &conexao, QString caixa) : TfrmRelatorioBase(conexao, std::move(caixa))
{
    rodapeImpresso = false;
}

// A blank or unknown code falls back to the first template by name; with an empty table the text
// stays empty and the letter prints without it.
void RelatorioCarta::escolherCarta(const QString &cod)
{
    fb::Transacao t(m_conexao, fb::OpcoesTransacao::leitura());
    m_texto.clear();
    bool achou = false;
    if (!cod.trimmed().isEmpty()) {
        fb::Comando c(t, QStringLiteral("select TEXTO from TBCARTAS where COD = :COD"));
        c.definir(QStringLiteral("COD"), cod.trimmed());
        if (c.executarUmaLinha()) {
            achou = true;
            // The stored bytes are decoded as UTF-8 here, so accented text depends on TEXTO being
            // kept in that encoding.
            m_texto = QString::fromUtf8(c.campo(0).bytes());
        }
    }
    // The flag decides, not an empty m_texto: a template that exists but has no text is respected
    // and is not replaced by another letter.
    if (!achou) {
        fb::Comando c(t, QStringLiteral("select first 1 TEXTO from TBCARTAS order by NOME, COD"));
        if (c.executarUmaLinha())
            m_texto = QString::fromUtf8(c.campo(0).bytes());
    }
    t.commit();
}

void RelatorioCarta::montarBandas(rel::Relatorio &r)
{
    const double w = papel.larguraUtil();
    // The usable height of the page. The band takes 0.5 mm less, so it fits on one page and leaves
    // no room for a second.
    const double h = papel.pagina().height() - papel.margemSuperior - papel.margemInferior;
    // One band as tall as the page: every customer starts a new page.
    rel::Banda &b = r.adicionarBanda(rel::TipoBanda::Detalhe, h - 0.5);

    b.adicionar(Item::calculado({0, 0, w, 6},
                                [](const Contexto &ctx) { return QStringLiteral("Prezado Cliente, ") + ctx.texto(QStringLiteral("NOME")); },
                                Fonte::negritoDe(11)));
    // The text area runs from 9 to 57 mm, 1 mm above the framed title. This is all the height a
    // template has, however long its text.
    Item texto = Item::rotulo({0, 9, w, 48}, m_texto, Fonte::de(10), Alinhamento::Justificado);
    texto.multilinha = true;
    b.adicionar(std::move(texto));

    // The framed title and the box of figures.
    b.adicionar(Item::retangulo({0, 58, w, 6}, QColor(), Qt::black));
    b.adicionar(Item::rotulo({0, 58.5, w, 5}, QStringLiteral("DEMONSTRATIVO DA SITUAÇÃO FINANCEIRA"), Fonte::negritoDe(10),
                             Alinhamento::Centro));
    // The box spans 65 to 82 mm. Its three lines start at 66, 71.2 and 76.4, and the last ends at
    // 81.4, just inside the frame.
    b.adicionar(Item::retangulo({0, 65, w, 17}, QColor(), Qt::black));
    for (int i = 0; i < 3; ++i)
        b.adicionar(Item::calculado({2, 66 + 5.2 * i, w - 4, 5}, [this, i](const Contexto &ctx) {
            // figuras runs again for each of the three lines. value() returns an empty string past
            // the end, so a derived letter may supply fewer lines, while a fourth would not be
            // printed. The lambda keeps this, so the report object must outlive the rendering.
            return figuras(ctx).value(i);
        }, Fonte::de(9)));
    b.adicionar(Item::calculado({0, 83, w, 5}, [this](const Contexto &ctx) { return observacao(ctx); }, Fonte::de(8)));

    // First fold, the sender.
    const double dobra1 = 89, dobra2 = 188;
    // The two folds lie 99 mm apart, a third of the 297 mm of an A4 sheet. The rule stops 1 mm
    // before its caption.
    b.adicionar(Item::regua(dobra1, 0, w - 22, 0.1));
    b.adicionar(Item::rotulo({w - 21, dobra1 - 2, 21, 4}, QStringLiteral("Dobre Aqui"), Fonte::de(7), Alinhamento::Direita));
    b.adicionar(Item::rotulo({0, dobra1 + 4, 40, 5}, QStringLiteral("Remetente"), Fonte::negritoDe(9)));
    b.adicionar(Item::figura({0, dobra1 + 10, 30, 22}, CarregarLogoRelatorio()));
    const CabecalhoRelatorio &cab = cabecalho();
    b.adicionar(Item::linhaInteira({34, dobra1 + 10, w - 34, 6}, cab.LOJA, Fonte::negritoDe(12)));
    double y = dobra1 + 17;
    // The lines start at 106, 110.5 and 115 mm. An empty one still takes its 4.5 mm, so the lines
    // below it do not move up.
    for (const QString &linha : {cab.CAB1, cab.CAB2, cab.CAB4}) {
        b.adicionar(Item::linhaInteira({34, y, w - 34, 4.5}, linha, Fonte::de(9)));
        y += 4.5;
    }

    // Second fold, the customer.
    b.adicionar(Item::regua(dobra2, 0, w - 22, 0.1));
    b.adicionar(Item::rotulo({w - 21, dobra2 - 2, 21, 4}, QStringLiteral("Dobre Aqui"), Fonte::de(7), Alinhamento::Direita));
    b.adicionar(Item::rotulo({0, dobra2 + 4, 40, 5}, QStringLiteral("Para"), Fonte::negritoDe(9)));
    const double x = 34;
    b.adicionar(Item::campo({x, dobra2 + 12, w - x, 6}, QStringLiteral("NOME"), {}, Fonte::negritoDe(11)));
    b.adicionar(Item::campo({x, dobra2 + 18, w - x, 5}, QStringLiteral("ENDERECO"), {}, Fonte::de(10)));
    // Empty parts are dropped before joining, so a customer without BAIRRO gets "CIDADE - UF" with
    // no stray dash in front.
    b.adicionar(Item::calculado({x, dobra2 + 23, w - x, 5}, [](const Contexto &ctx) {
        QStringList partes;
        for (const char *c : {"BAIRRO", "CIDADE", "UF"})
            if (const QString t = ctx.texto(QString::fromLatin1(c)).trimmed(); !t.isEmpty())
                partes << t;
        return partes.join(QStringLiteral(" - "));
    }, Fonte::de(10)));
    b.adicionar(Item::campo({x, dobra2 + 28, w - x, 5}, QStringLiteral("CEP"), rel::MascaraCep, Fonte::de(10)));
    // Measured from the bottom of the page, unlike the items above, and ends 2 mm before the
    // usable height, inside the band.
    b.adicionar(Item::rotulo({0, h - 6, 40, 4}, QStringLiteral("Impresso"), Fonte::de(7)));
}

TfrmRelCarta::TfrmRelCarta(fb::Conexao &conexao, QString caixa) : RelatorioCarta(conexao, std::move(caixa))
{
    // This query expects :data and :df, so definirPeriodo has to be called before it is opened.
    qrPadrao = QString::fromLatin1(kSqlEmCobranca);
}

// Both days belong to the period, since the query uses between. A customer with a null ULTMOVCRED
// fails that test and gets no letter.
void TfrmRelCarta::definirPeriodo(const QDate &data, const QDate &df)
{
    definirParametro(QStringLiteral("data"), data);
    definirParametro(QStringLiteral("df"), df);
}

QStringList TfrmRelCarta::figuras(const Contexto &ctx) const
{
    // A null balance leaves the amount blank after its caption instead of printing a zero.
    const QVariant saldo = ctx.valor(QStringLiteral("SALDOCC"));
    // The order counts: montarBandas takes these strings by index as the first, second and third
    // line of the box.
    return {
        QStringLiteral("O valor total do seu débito é de...................................: ")
            + (saldo.isNull() ? QString() : rel::formatarNumero(saldo.value<Decimal>(), QStringLiteral("R$ 0.00"))),
        QStringLiteral("Sua útima compra em nosso estabelecimento foi em........: ")
            + rel::formatarData(ctx.valor(QStringLiteral("ULTMOVDEB")).toDate()),
        QStringLiteral("Seu último Haver/pagamento foi em..............................: ")
            + rel::formatarData(ctx.valor(QStringLiteral("ULTMOVCRED")).toDate()),
    };
}
