/*
 * Prints the form that reports a customer's debt to the SPC, or its settlement once regularizacao
 * has changed the title and captions. The customer's data comes from the query, whose code
 * definirCliente binds, while the debt's data comes from the lb captions. Both must be set before
 * montarBandas runs, because it copies the captions into fixed labels. The form closes with a date
 * of receipt and two signature lines.
 */
#include "credit/untRelSPCInclusao.h"

#include "credit/regras/Recibos.h"
#include "platform/FormatoBR.h"
#include "platform/relatorio/Formato.h"

#include <QHash>

using rel::Alinhamento;
using rel::Banda;
using rel::Contexto;
using rel::Fonte;
using rel::Item;
using rel::TipoBanda;

TfrmRelSPCInclusao::TfrmRelSPCInclusao(fb::Conexao &conexao, QString caixa)
    : TfrmRelatorioBase(conexao, std::move(caixa))
{
    // The detail band reads the fields by column name, so the names in its table must exist in
    // TBCLIENTES.
    qrPadrao = QStringLiteral("select * from TBCLIENTES\nwhere COD = :cod");
    // The large bottom margin keeps the form in the upper part of the sheet.
    papel.margemInferior = 165;
    rodapeImpresso = false;
}

void TfrmRelSPCInclusao::definirCliente(const QString &cod) { definirParametro(QStringLiteral("cod"), cod); }

// Reuses the four debt captions for other data, so their names no longer tell the content:
// lbDataCompra holds the due date, lbVencimento the contract and lbDoc the payment date. Captions
// set earlier are overwritten.
void TfrmRelSPCInclusao::regularizacao(const QDate &vencimento, const QString &parcela, Decimal valor,
                                       const QDate &pagamento)
{
    lbTitulo = QStringLiteral("FICHA DE CLIENTE PARA REGULARIZAÇÃO NO SPC");
    lbDataCompra = QStringLiteral("VENC: ") + rel::formatarData(vencimento);
    lbVencimento = QStringLiteral("CONTRATO: ") + parcela;
    lbValor = QStringLiteral("VALOR: ") + formatarF(valor, 8);
    lbDoc = QStringLiteral("PAGMT.: ") + rel::formatarData(pagamento);
}

void TfrmRelSPCInclusao::montarBandas(rel::Relatorio &r)
{
    const double w = papel.larguraUtil();
    // The height of 38 is just where the last fixed line ends, 34 + 4.
    Banda &topo = r.adicionarBanda(TipoBanda::CabecalhoPagina, 38);
    topo.adicionar(Item::rotulo({0, 0, w, 7}, lbTitulo, Fonte::negritoDe(13), Alinhamento::Centro));
    topo.adicionar(Item::figura({0, 9, 15, 17}, CarregarLogoRelatorio()));
    topo.adicionar(Item::linhaInteira({18, 9.5, w - 18, 6}, cabecalho().LOJA, Fonte::negritoDe(12)));
    topo.adicionar(Item::linhaInteira({18, 16, w - 18, 4}, cabecalho().CAB1, Fonte::de(9)));
    topo.adicionar(Item::linhaInteira({18, 20, w - 18, 4}, cabecalho().CAB2, Fonte::de(9)));
    topo.adicionar(Item::rotulo({0, 27, w, 4}, QStringLiteral("AO SERVIÇO DE PROTEÇÃO AO CRÉDITO"), Fonte::negritoDe(9),
                                Alinhamento::Centro));
    topo.adicionar(Item::rotulo({0, 30.5, w, 4}, QStringLiteral("FICHA DE REGISTRO DE DÉBITO DE CLIENTE"),
                                Fonte::negritoDe(9), Alinhamento::Centro));
    topo.adicionar(Item::rotulo({0, 34, w, 4}, QStringLiteral("EM ATRASO POR MAIS DE 15 DIAS"), Fonte::negritoDe(9),
                                Alinhamento::Centro));
    topo.reguaInferior = true;

    // Documents and phones print with their marks however they were stored.
    auto campo = [](const char *coluna) {
        const QString c = QString::fromLatin1(coluna);
        // Columns not listed here get an empty mask and are formatted by formatarValor without
        // one.
        const QHash<QString, QString> mascaras{{QStringLiteral("CPF"), rel::MascaraCpfCnpj},
                                               {QStringLiteral("CEP"), rel::MascaraCep},
                                               {QStringLiteral("FONE"), rel::MascaraFone},
                                               {QStringLiteral("CEL"), rel::MascaraFone}};
        // Looks the mask up once, while the band is built, and keeps a copy in the function that
        // runs at print time.
        return [c, m = mascaras.value(c)](const Contexto &ctx) { return rel::formatarValor(ctx.valor(c), m); };
    };
    Banda &det = r.adicionarBanda(TipoBanda::Detalhe, 0);
    const double meio = w / 2;
    struct Par {
        const char *rotulo;
        const char *coluna;
        double x;
        double y;
    };
    // x is 0 or meio, for the left or right half, and rows are 5 apart from 2 to 42. A new row
    // must stay above the rule at 48 or move everything below it.
    const Par pares[] = {
        {"NOME: ", "NOME", 0, 2},           {"CODIGO: ", "COD", 0, 7},        {"CPF: ", "CPF", meio, 7},
        {"RG: ", "RG", 0, 12},              {"NASCIMENTO:", "NASCIMENTO", meio, 12},
        {"FILIAÇÃO: ", "MAE", 0, 17},       {"ENDEREÇO: ", "ENDERECO", 0, 22}, {"BAIRRO: ", "BAIRRO", 0, 27},
        {"CIDADE: ", "CIDADE", meio, 27},   {"CEP: ", "CEP", 0, 32},          {"UF: ", "UF", meio, 32},
        {"FONE:", "FONE", 0, 37},           {"CEL: ", "CEL", meio, 37},       {"CLIENTE DESDE: ", "DATA_CAD", 0, 42},
    };
    for (const Par &p : pares) {
        const QString rotulo = QString::fromUtf8(p.rotulo);
        // Measured in the same bold font that prints the label, so each value starts 1.5 after its
        // own label whatever the label's length.
        const double lr = rel::larguraTexto(rotulo, Fonte::negritoDe(9)) + 1.5;
        det.adicionar(Item::rotulo({p.x, p.y, lr, 4.5}, rotulo, Fonte::negritoDe(9)));
        // The value ends 2 before the end of its half, even when it has the row to itself: with
        // meio 95 and lr 15.5 it gets 77.5.
        det.adicionar(Item::calculado({p.x + lr, p.y, meio - lr - 2, 4.5}, campo(p.coluna), Fonte::de(9)));
    }
    det.adicionar(Item::regua(48, 0, w, 0.2));
    det.adicionar(Item::rotulo({0, 50, meio, 4.5}, lbDataCompra, Fonte::negritoDe(9)));
    det.adicionar(Item::rotulo({meio, 50, meio, 4.5}, lbVencimento, Fonte::negritoDe(9)));
    det.adicionar(Item::rotulo({0, 55, meio, 4.5}, lbValor, Fonte::negritoDe(9)));
    det.adicionar(Item::rotulo({meio, 55, meio, 4.5}, lbDoc, Fonte::negritoDe(9)));
    // Leaves 1.5 below the last captions, which end at 55 + 4.5 = 59.5.
    det.altura = 61;

    Banda &rod = r.adicionarBanda(TipoBanda::Sumario, 22);
    rod.adicionar(Item::rotulo({0, 2, w, 4.5}, QStringLiteral("Recebido em: _____/_____/__________"), Fonte::de(9)));
    // The first rule runs from 5 to meio - 10 and the second from meio + 10 to w - 5. The labels
    // below use the same edges, so each is centred under its line.
    rod.adicionar(Item::regua(16, 5, meio - 10, 0.2));
    rod.adicionar(Item::regua(16, meio + 10, w - 5, 0.2));
    rod.adicionar(Item::rotulo({5, 17, meio - 15, 4.5}, QStringLiteral("Ass. Associada"), Fonte::de(9), Alinhamento::Centro));
    rod.adicionar(Item::rotulo({meio + 10, 17, meio - 15, 4.5}, QStringLiteral("Ass. SPC"), Fonte::de(9), Alinhamento::Centro));
}
