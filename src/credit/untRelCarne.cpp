/*
 * Prints the instalment booklet, one detail band for each row found under the chosen document. The
 * document is bound first; abrirConsultas then runs the queries, derives the page from the options
 * row and collects the customer names. montarBandas draws from that state, so the page and the
 * name map have to be ready before it runs. Both parts of a band are put together by small helpers
 * that turn one rectangle in millimetres into a frame, a caption and, where needed, a value.
 */
#include "credit/untRelCarne.h"

#include "shell/untDados.h"

#include <QSet>

using rel::Alinhamento;
using rel::Banda;
using rel::Contexto;
using rel::Fonte;
using rel::Item;
using rel::TipoBanda;

const QString TfrmRelCarne::qrContas = QStringLiteral("select *  from tbcrediario where NUMERODOC = :DOC");
const QString TfrmRelCarne::qrClientes = QStringLiteral("select * from TBCLIENTES WHERE COD = :CLIENTE");

namespace {

// The band: two framed parts side by side, with a gap below before the next instalment.
constexpr double AlturaBanda = 82;
// The frames stop 5 mm short of the band's 82 mm, and that difference is the gap between
// instalments.
constexpr double AlturaParte = 77;
constexpr double LarguraCliente = 127;
// The customer's frame ends at 127, so 3 mm stay free between the parts. 130 + 60 = 190 uses up
// exactly the 210 mm page less its side margins of 15 and 5.
constexpr double XLoja = 130;
constexpr double LarguraLoja = 60;

constexpr double PontosRotulo = 6;
constexpr double PontosValor = 9;

const QColor Borda(Qt::black);
const QColor CinzaRotulo(90, 90, 90);

// "9999999-9" over an eight-character code.
QString documentoMascarado(const QString &cod)
{
    // "12345678" becomes "1234567-8"; a code of any other length, empty included, is printed as it
    // is.
    return cod.size() == 8 ? cod.left(7) + QLatin1Char('-') + cod.mid(7) : cod;
}

Item moldura(double x, double y, double w, double h) { return Item::retangulo({x, y, w, h}, QColor(), Borda); }

Item rotuloCaixa(double x, double y, double w, const QString &texto)
{
    // The caption ends 3.2 mm below the top of the box, just above the value that the other
    // helpers place at 3.6 mm.
    Item i = Item::rotulo({x + 1, y + 0.4, w - 2, 2.8}, texto, Fonte::de(PontosRotulo));
    i.cor = CinzaRotulo;
    return i;
}

// A framed box with its caption at the top and a field below it.
void caixaComCampo(Banda &b, QRectF r, const QString &rotulo, const QString &coluna, const QString &formato = {},
                   Alinhamento a = Alinhamento::Esquerda)
{
    b.adicionar(moldura(r.x(), r.y(), r.width(), r.height()));
    b.adicionar(rotuloCaixa(r.x(), r.y(), r.width(), rotulo));
    // In the 10 mm boxes used below, the value runs from 3.6 to 8.2 mm, clear of the lower edge.
    b.adicionar(Item::campo({r.x() + 1, r.y() + 3.6, r.width() - 2, 4.6}, coluna, formato,
                            Fonte::negritoDe(PontosValor), a));
}

void caixaCalculada(Banda &b, QRectF r, const QString &rotulo, std::function<QString(const Contexto &)> calculo,
                    double pontos = PontosValor)
{
    b.adicionar(moldura(r.x(), r.y(), r.width(), r.height()));
    b.adicionar(rotuloCaixa(r.x(), r.y(), r.width(), rotulo));
    // The value takes the height that is left: in a 10 mm box it gets 6 mm and ends at 9.6.
    Item i = Item::calculado({r.x() + 1, r.y() + 3.6, r.width() - 2, r.height() - 4}, std::move(calculo),
                             Fonte::negritoDe(pontos));
    // Keeps a long customer name on one line, since the box has no room for a second.
    i.multilinha = false;
    b.adicionar(std::move(i));
}

// An empty box filled in by hand at payment.
void caixaVazia(Banda &b, QRectF r, const QString &rotulo)
{
    b.adicionar(moldura(r.x(), r.y(), r.width(), r.height()));
    b.adicionar(rotuloCaixa(r.x(), r.y(), r.width(), rotulo));
}

} // namespace

rel::Papel papelCarne(const CabecalhoRelatorio &opcoes)
{
    rel::Papel p;
    p.tamanho = QSizeF(210, 297);
    p.margemEsquerda = 15;
    p.margemSuperior = 1;
    p.margemDireita = 5;
    p.margemInferior = 1;
    // Without an options row the usable height is 297 - 1 - 140 = 156 mm. That holds one band of
    // 82 mm, as two would need 164.
    if (!opcoes.encontrado) {
        p.margemInferior = 140;
        return p;
    }
    // A null FOLHA counts as zero, so it takes the same way out as any value other than 140 and
    // keeps the full A4 page with 1 mm at the bottom.
    const Decimal folha = opcoes.FOLHA.value_or(Decimal());
    if (folha != Decimal::deInteiro(140))
        return p;
    // The match is exact and case-sensitive after trimming, and a null falls into the other
    // branch. Here 290 - 1 - 140 leaves 149 mm, again one band to a page.
    if (opcoes.PORTANAOFISCAL.value_or(QString()).trimmed() == QLatin1String("SIMX")) {
        p.tamanho.setHeight(290);
        p.margemInferior = 140;
    } else {
        // FOLHA can only be 140 at this point, so the usable height is 140 - 1 - 10 = 129 mm, also
        // enough for one band.
        p.tamanho.setHeight(folha.paraDouble());
        p.margemInferior = 10;
    }
    return p;
}

TfrmRelCarne::TfrmRelCarne() : TfrmRelCarne(dmDados->BDCorvantel, dmDados->caixa()) {}

// The map starts empty but allocated, because clientes() dereferences it even before
// abrirConsultas has run.
TfrmRelCarne::TfrmRelCarne(fb::Conexao &conexao, QString caixa)
    : TfrmRelatorioBase(conexao, std::move(caixa)), m_clientes(std::make_shared<QHash<QString, QString>>())
{
    titulo = QStringLiteral("Corvantel - Impressão de Carnês");
    qrPadrao = qrContas;
    rodapeImpresso = false;
}

void TfrmRelCarne::definirDocumento(const QString &documento) { definirParametro(QStringLiteral("DOC"), documento); }

void TfrmRelCarne::abrirConsultas()
{
    // Has to come first: cabecalho() and dados() below read what this call loads.
    abrir(); // qrOpcoes and qrContas
    papel = papelCarne(cabecalho());

    // The names are gathered in a new map that replaces the old one at the end. If a query throws,
    // the previous map stays in place, and bands already built keep the map they captured.
    auto clientes = std::make_shared<QHash<QString, QString>>();
    const rel::Tabela &contas = *dados();
    const int col = contas.coluna(QStringLiteral("CLIENTE"));
    // A set, so a booklet of ten instalments for one customer needs a single lookup. The codes are
    // trimmed here just as in montarBandas, otherwise the names would not be found there.
    QSet<QString> codigos;
    for (int l = 0; col >= 0 && l < contas.linhas(); ++l)
        codigos.insert(contas.valor(l, col).toString().trimmed());
    // With no rows, or no CLIENTE column, no transaction is opened and the map stays empty.
    if (!codigos.isEmpty()) {
        fb::Transacao t(m_conexao, fb::OpcoesTransacao::leitura());
        fb::Comando q(t, qrClientes);
        for (const QString &codigo : std::as_const(codigos)) {
            q.definir(QStringLiteral("CLIENTE"), codigo);
            // A code with no customer row is left out of the map and prints without a name.
            if (q.executarUmaLinha())
                clientes->insert(codigo, q[QStringLiteral("NOME")].texto());
            // The same command is run again for the next code, so its cursor has to be closed
            // first.
            q.fecharCursor();
        }
        t.commit();
    }
    m_clientes = std::move(clientes);
}

void TfrmRelCarne::montarBandas(rel::Relatorio &r)
{
    const CabecalhoRelatorio &op = cabecalho();
    // The lambda holds its own shared pointer, so the names stay alive while the bands use them,
    // even if abrirConsultas replaces m_clientes.
    const auto clientes = m_clientes;
    // Gives "123 - NAME"; for a code missing from the map value() returns an empty string and only
    // "123 - " is printed.
    auto cliente = [clientes](const Contexto &c) {
        const QString codigo = c.texto(QStringLiteral("CLIENTE")).trimmed();
        return codigo + QStringLiteral(" - ") + clientes->value(codigo);
    };
    auto documento = [](const Contexto &c) { return documentoMascarado(c.texto(QStringLiteral("COD")).trimmed()); };

    Banda &b = r.adicionarBanda(TipoBanda::Detalhe, AlturaBanda);

    // The customer's part.
    b.adicionar(moldura(0, 0, LarguraCliente, AlturaParte));
    b.adicionar(Item::figura({2, 2, 18, 20}, CarregarLogoRelatorio()));
    // The text starts at 22, past the logo that ends at 20, and is 127 - 24 = 103 mm wide, so it
    // stops at 125, 2 mm inside the frame.
    b.adicionar(Item::linhaInteira({22, 2, LarguraCliente - 24, 6}, op.LOJA, Fonte::negritoDe(12)));
    b.adicionar(Item::linhaInteira({22, 9, LarguraCliente - 24, 4}, op.CAB1, Fonte::de(8)));
    b.adicionar(Item::linhaInteira({22, 13, LarguraCliente - 24, 4}, op.CAB2, Fonte::de(8)));
    b.adicionar(Item::regua(23.5, 0, LarguraCliente, 0.2));
    b.adicionar(Item::campo({3, 25.5, 78, 6}, QStringLiteral("HISTORICO"), {}, Fonte::negritoDe(10)));
    b.adicionar(Item::rotulo({82, 25.5, 16, 6}, QStringLiteral("VALOR:"), Fonte::negritoDe(10)));
    b.adicionar(Item::campo({97, 25.5, 28, 6}, QStringLiteral("VALOR"), QStringLiteral("R$ 0.00"), Fonte::negritoDe(11),
                            Alinhamento::Direita));
    caixaCalculada(b, {2, 33, 123, 10}, QStringLiteral("CLIENTE"), cliente);
    // Four boxes of 30 mm with 1 mm between them start at 2, 33, 64 and 95 and end at 125, level
    // with the customer box above.
    caixaCalculada(b, {2, 45, 30, 10}, QStringLiteral("DOCUMENTO"), documento);
    caixaComCampo(b, {33, 45, 30, 10}, QStringLiteral("DATA DA COMPRA"), QStringLiteral("DATA"));
    caixaComCampo(b, {64, 45, 30, 10}, QStringLiteral("Juros Diário"), QStringLiteral("JUROS"), QStringLiteral("0.00 %"));
    caixaComCampo(b, {95, 45, 30, 10}, QStringLiteral("VENCIMENTO"), QStringLiteral("VENCIMENTO"));
    // The third of these boxes is 41 mm wide instead of 40, so that this row also ends at 125.
    caixaVazia(b, {2, 57, 40, 18}, QStringLiteral("Data do pagamento"));
    caixaVazia(b, {43, 57, 40, 18}, QStringLiteral("Juros"));
    caixaVazia(b, {84, 57, 41, 18}, QStringLiteral("Valor pago"));

    // The shop's part.
    const double x = XLoja + 2, w = LarguraLoja - 4, meia = (w - 1) / 2;
    // Here w is 56 and meia is (56 - 1) / 2 = 27.5, so two half boxes and their 1 mm gap fill the
    // same width as a full one.
    b.adicionar(moldura(XLoja, 0, LarguraLoja, AlturaParte));
    caixaCalculada(b, {x, 2, w, 10}, QStringLiteral("DOCUMENTO"), documento);
    caixaComCampo(b, {x, 13, w, 10}, QStringLiteral("PARCELA"), QStringLiteral("HISTORICO"));
    caixaComCampo(b, {x, 24, meia, 10}, QStringLiteral("VENCIMENTO"), QStringLiteral("VENCIMENTO"));
    caixaComCampo(b, {x + meia + 1, 24, meia, 10}, QStringLiteral("Juros"), QStringLiteral("JUROS"),
                  QStringLiteral("0.00 %"));
    caixaComCampo(b, {x, 35, w, 10}, QStringLiteral("VALOR"), QStringLiteral("VALOR"), QStringLiteral("R$ 0.00"));
    // Set in 8 points because this box is 56 mm wide, against 123 mm in the customer's part.
    caixaCalculada(b, {x, 46, w, 10}, QStringLiteral("CLIENTE:"), cliente, 8);
    caixaVazia(b, {x, 57, meia, 18}, QStringLiteral("Juros"));
    caixaVazia(b, {x + meia + 1, 57, meia, 18}, QStringLiteral("Valor pago"));
}

void ImprimirCarne(fb::Conexao &conexao, const QString &caixa, const QString &documento)
{
    // DOC must be bound before abrirConsultas, since qrContas runs there. The report is a local
    // object and is destroyed when this function returns.
    TfrmRelCarne carne(conexao, caixa);
    carne.definirDocumento(documento);
    carne.abrirConsultas();
    carne.visualizar();
}

// Reads the connection and the cash box through dmDados, which must already exist.
void ImprimirCarne(const QString &documento) { ImprimirCarne(dmDados->BDCorvantel, dmDados->caixa(), documento); }
