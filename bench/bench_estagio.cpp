// Staging the items of a 990-item NF-e on a shop of 100,000 products with 200,000 rows in the
// supplier code map, beside the same look-ups through the bare client API; and the item edits
// of the import window on the staged note: a margin typed with Enter, the units dialog applied
// (F9) and moving between rows.

#include "PelaApi.h"
#include "BancoLoja.h"
#include "shell/untMenu.h"
#include "shell/untRotinas.h"
#include "stock/regras/ImportacaoNFe.h"
#include "stock/untImportarXML.h"
#include "stock/untSelecionarUnidades.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>

#include <benchmark/benchmark.h>

namespace {

constexpr int ItensDaNota = 990;
// Of these rows 330 belong to the note's supplier: those with i below 990 and i % 3 == 1. The
// others make the map large enough for the search to matter.
constexpr int LinhasDoMapa = 200000;

QString g_banco;
QString g_nota;
// Read from the note itself in preparar, so the map rows written for its supplier carry the number
// the staging looks for.
QString g_cnpjNota;

// The note's items spread over the register: a third by barcode, a third by the supplier's
// code map, a third unknown.
void espalharItens(estoque::ImportacaoNFe &imp)
{
    // A reference, so the changes reach the importer's own note and are seen by the staging that
    // follows.
    nfe::TNFe &n = imp.NFe.NotasFiscais[0].NFe;
    for (int i = 0; i < n.Det.Count(); ++i) {
        nfe::TProd &p = n.Det[i].Prod;
        const int produto = 1 + (i * 101) % 100000;
        // The same text that preparar stores in the map, which is how item 1 is found there as
        // FORN-1.
        p.cProd = QStringLiteral("FORN-%1").arg(i);
        // Item 0 gets barcode 7890000000001 and item 3, of product 304, gets 7890000000304. Items
        // 1 and 2 carry the note's mark for no barcode.
        p.cEAN = i % 3 == 0 ? QString::number(7890000000000LL + produto) : QStringLiteral("SEM GTIN");
        // Item 2 gets 1789000000002, a code meant to be searched for and not found. Item 1 has no
        // barcode at all and depends on the supplier's map.
        p.cEANTrib = i % 3 == 2 ? QStringLiteral("1789%1").arg(i, 9, 10, QLatin1Char('0')) : QStringLiteral("SEM GTIN");
    }
}

void preparar()
{
    bench::TamanhoLoja loja;
    loja.movimentos = 10000;
    g_banco = bench::bancoLoja(QStringLiteral("estagio.fdb"), loja);
    g_nota = bench::notaDeItens(ItensDaNota);
    fb::Conexao c(g_banco);
    // The note is loaded once here just to learn its issuer.
    nfe::TNFeComponente componente;
    componente.NotasFiscais.CarregarDeArquivo(g_nota);
    g_cnpjNota = componente.NotasFiscais[0].NFe.Emit.CNPJCPF.trimmed();
    fb::Transacao t(c);
    t.executar(QStringLiteral("INSERT INTO TB_SPEDF_EMPRESA (ID, NOME_EMPRESA, COD_MUNICIPIO) VALUES (1, 'LOJA', 2304400)"));
    // Prepared once and run 200,000 times with new values, inside a single transaction.
    fb::Comando m(t, QStringLiteral("INSERT INTO TBENTRADAS_AX (ID, FORNECEDOR, COD_PROD_FORN, CODPRODUTO, RELACAO) "
                                    "VALUES (:ID, :F, :C, :P, 1)"));
    for (int i = 0; i < LinhasDoMapa; ++i) {
        // The note's supplier maps its own codes of every third item; other suppliers the rest.
        const bool daNota = i < ItensDaNota && i % 3 == 1;
        // Row i = 1 maps the note supplier's FORN-1 to product 38. Row 2 belongs to supplier 3, so
        // the note's own FORN-2 stays unknown.
        m.definir(QStringLiteral("ID"), i + 1)
            .definir(QStringLiteral("F"), daNota ? g_cnpjNota : bench::cnpjFornecedor(1 + i % 20000))
            .definir(QStringLiteral("C"), QStringLiteral("FORN-%1").arg(i))
            .definir(QStringLiteral("P"), bench::codigoProduto(1 + (i * 37) % 100000));
        m.executar();
    }
    t.commit();
}

// Items are changed after the opening and before any staging, so prepararItens works on the spread
// items.
void AbrirNotaSemItens(estoque::ImportacaoNFe &imp)
{
    imp.abrir(g_nota, 1, QDate(2026, 12, 12));
    espalharItens(imp);
}

void EstagioNota990(benchmark::State &state)
{
    fb::Conexao c(g_banco);
    estoque::ImportacaoNFe imp(c);
    AbrirNotaSemItens(imp);
    // Margin and rounding are both switched on, so the staging also has prices to work out.
    estoque::OpcoesPreco o;
    o.margem = true;
    o.valorMargem = Decimal::deInteiro(30);
    o.arredondar = estoque::EscolhaArredondamento::X99;
    for (auto _ : state) {
        fb::Transacao leitura(c, fb::OpcoesTransacao::leitura());
        imp.prepararItens(leitura, imp.notas()[0], 1, o);
        leitura.commit();
        // The same opened note is staged in each round. The size must be exactly 990, so a staging
        // that added to the last one would fail.
        if (imp.notas()[0].itens.size() != ItensDaNota)
            state.SkipWithError("itens nao estagiados");
    }
}

// The baseline: the same counter step and per-item look-ups through the client API alone.
void EstagioNota990Api(benchmark::State &state)
{
    fb::Conexao c(g_banco);
    estoque::ImportacaoNFe imp(c);
    // Opened outside the timing, just to have the same spread items to look up.
    AbrirNotaSemItens(imp);
    const nfe::TNFe &n = imp.NFe.NotasFiscais[0].NFe;
    const QByteArray cnpj = g_cnpjNota.toLatin1();
    for (auto _ : state) {
        {
            fb::Transacao t(c);
            // Takes a block of 990 codes with one update instead of 990 separate draws; the value
            // returned is the last of the block.
            bench::consultaPelaApi(c, t, "UPDATE TBCODIGOS2 SET COD = COALESCE(COD, 0) + 990 WHERE TABELA = ? RETURNING NEW.COD",
                                   {QByteArray("IMPORTARXML")});
            t.commit();
        }
        fb::Transacao t(c, fb::OpcoesTransacao::leitura());
        // Each item costs two queries. Item 0 asks for its barcode and then the map, item 1 finds
        // the map row and then its product, and item 2 asks for its second barcode and then the
        // map.
        for (int i = 0; i < n.Det.Count(); ++i) {
            const nfe::TProd &p = n.Det[i].Prod;
            const char *porBarras = "SELECT COD, PRECO, QEMBALAGEM, TR, UNIDADE_C, UNCOMPRA, UNIDADE FROM TBPRODUTOS "
                                    "WHERE BARRAS = ?";
            bool achou = false;
            if (p.cEAN != u"SEM GTIN")
                achou = bench::consultaPelaApi(c, t, porBarras, {p.cEAN.toLatin1()});
            // Tried when the first barcode is absent or unknown, so a product already found is not
            // searched for again.
            if (!achou && p.cEANTrib != u"SEM GTIN")
                bench::consultaPelaApi(c, t, porBarras, {p.cEANTrib.toLatin1()});
            if (bench::consultaPelaApi(c, t, "SELECT FIRST 1 CODPRODUTO, RELACAO FROM TBENTRADAS_AX WHERE FORNECEDOR = ? "
                                             "AND COD_PROD_FORN = ? ORDER BY ID DESC",
                                       {cnpj, p.cProd.toLatin1()}))
                bench::consultaPelaApi(c, t, "SELECT FIRST 1 COD, PRECO, QEMBALAGEM, TR, UNIDADE_C, UNCOMPRA, UNIDADE "
                                             "FROM TBPRODUTOS WHERE COD = ?",
                                       {bench::codigoProduto(1 + (i * 37) % 100000).toLatin1()});
        }
        // Asked once per round and not per item.
        bench::consultaPelaApi(c, t, "SELECT FIRST 1 CFOP_ENTRADA FROM TBTRIBUTACAO WHERE CFOP_NOTA_ENTRADA = ? AND TIPO = ?",
                               {QByteArray("5102"), QByteArray("1")});
        t.commit();
    }
}

// The import window with the note open, all its prompts answered by scripts.
struct JanelaAberta {
    // Declared before the window because members are built in this order, and the window needs the
    // connection. They are destroyed in reverse, so the connection outlives it.
    fb::Conexao c{g_banco};
    TfrmImportarXML janela{c};
    JanelaAberta()
    {
        // The three scripts must be in place before the button is pressed, or a prompt would wait
        // for a user. They last until the constructor ends.
        RoteiroModal<QString(QString, QString, QString, QString)> textos(pontoPedirTexto);
        textos.responder(QStringLiteral("1"));
        RoteiroModal<std::optional<QString>(QString, QString, QString)> arquivos(pontoSelecionarArquivoNFe);
        arquivos.responder(g_nota);
        RoteiroModal<int(QString, QString, QString, TipoMensagem, BotaoPadrao)> mensagens(pontoMostrarMensagem);
        mensagens.semprePadrao(0);
        janela.show();
        janela.btAbrirClick();
    }
};

void EdicaoMargem(benchmark::State &state)
{
    JanelaAberta a;
    int i = 0;
    for (auto _ : state) {
        // Goes through 20 to 49 and starts over, so each round types a margin different from the
        // one before.
        a.janela.edMargem->setText(QString::number(20 + i++ % 30));
        // QLineEdit clears its modified flag on setText, so it is set by hand to look like typing.
        a.janela.edMargem->setModified(true);
        a.janela.margemEnter();
    }
}

void AplicarUnidadesF9(benchmark::State &state)
{
    JanelaAberta a;
    TfrmSelecionarUnidades dialogo;
    // The dialog is reached through this global pointer, so it must be set before AlterarUnidades
    // runs.
    frmSelecionarUnidades = &dialogo;
    RoteiroModal<int(QDialog *)> exibir(pontoExibirModal);
    // Answers the dialog with 1, the value of QDialog::Accepted, without showing it to a user.
    exibir.semprePadrao(1);
    // The choices are made once, before the loop, so filling in the dialog is not timed.
    dialogo.cbEntrada->setCurrentIndex(2);
    dialogo.cbTributacao->setCurrentIndex(2);
    dialogo.cbVenda->setCurrentIndex(0);
    dialogo.cbRelacao->setCurrentIndex(1);
    dialogo.edQnt->setValue(12);
    for (auto _ : state)
        a.janela.AlterarUnidades();
    // Cleared before dialogo goes out of scope, so the global does not point to a destroyed
    // dialog.
    frmSelecionarUnidades = nullptr;
}

// Moves one row down per round, from 0 to 989, and then back to 0.
void MoverLinhas(benchmark::State &state)
{
    JanelaAberta a;
    int i = 0;
    for (auto _ : state)
        a.janela.irParaLinha(i++ % ItensDaNota);
}

} // namespace

// Each repetition calls the function again, including its untimed setup, and just the summary
// figures of the five are printed.
BENCHMARK(EstagioNota990)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(EstagioNota990Api)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(EdicaoMargem)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(AplicarUnidadesF9)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(MoverLinhas)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

CORVANTEL_BENCHMARK_MAIN(preparar)
