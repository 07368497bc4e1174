/*
 * Lists the products that go to a shop scale, writes the item file for the chosen scale model and
 * opens a printable list. The grid is filled once, when the window opens; generating the file
 * reads the products again, and the report runs a query of its own. The generated lines go to the
 * memo first and then to disk, and products left out of the file are named at the end. Read, write
 * and report failures each end in a message with the window still open.
 */
#include "stock/untProdutoseCodigos.h"

#include "platform/FormatoBR.h"
#include "shell/untAppException.h"
#include "shell/untDados.h"
#include "shell/untPrincipal.h"
#include "shell/untRotinas.h"
#include "stock/GradeLista.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// The chosen model's file, the Filizola one in the product's folder.
QString arquivoBalanca(ModeloBalanca modelo)
{
    // Both the path label and btGerarClick take the path from here, so the file shown is the file
    // written.
    return caminhoArquivoBalanca(modelo, TfrmPrincipal::pastaDoProduto(QStringLiteral("filizola")));
}

} // namespace

TfrmProdutoseCodigos::TfrmProdutoseCodigos(fb::Conexao &conexao, QWidget *parent) : QDialog(parent), m_conexao(conexao)
{
    setObjectName(QStringLiteral("frmProdutoseCodigos"));
    setWindowTitle(QStringLiteral("Corvantel - Produtos e Códigos da balança"));
    resize(640, 520);
    auto *v = new QVBoxLayout(this);
    grade = novaGrade(this, {QStringLiteral("COD"), QStringLiteral("DESCABREV"), QStringLiteral("UND"),
                             QStringLiteral("PRECO")});
    v->addWidget(grade, 2);

    auto *modelo = new QGroupBox(QStringLiteral("Modelo do arquivo"), this);
    auto *hm = new QHBoxLayout(modelo);
    rbFilizola = new QRadioButton(QStringLiteral("Filizola"), modelo);
    rbToledo = new QRadioButton(QStringLiteral("Toledo"), modelo);
    auto *grupo = new QButtonGroup(this);
    grupo->addButton(rbFilizola);
    grupo->addButton(rbToledo);
    hm->addWidget(rbFilizola);
    hm->addWidget(rbToledo);
    hm->addStretch();
    v->addWidget(modelo);
    // Where the chosen model's file goes, so the shop can point the scale's software at it.
    lbArquivo = new QLabel(this);
    lbArquivo->setObjectName(QStringLiteral("lbArquivo"));
    lbArquivo->setTextInteractionFlags(Qt::TextSelectableByMouse);
    v->addWidget(lbArquivo);
    // A switch between models emits this signal twice, once for the button released and once for
    // the one pressed; only the second sets the text. Neither button starts checked, so the label
    // stays empty until a model is chosen. The native separators are for display only; the path
    // used for writing is not converted.
    connect(grupo, &QButtonGroup::buttonToggled, this, [this](QAbstractButton *b, bool marcado) {
        if (marcado)
            lbArquivo->setText(QStringLiteral("Arquivo: ") +
                               QDir::toNativeSeparators(arquivoBalanca(
                                   b == rbFilizola ? ModeloBalanca::Filizola : ModeloBalanca::Toledo)));
    });

    Memo1 = new QPlainTextEdit(this);
    Memo1->setReadOnly(true);
    // Without wrapping, each line in the memo is one line of the file.
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont fixa(QStringLiteral("Monospace"));
    // The hint makes Qt look for a typewriter-style font when no family called Monospace is
    // installed, so that the characters still line up in columns.
    fixa.setStyleHint(QFont::TypeWriter);
    Memo1->setFont(fixa);
    v->addWidget(Memo1, 1);

    auto *botoes = new QHBoxLayout;
    btGerar = new QPushButton(QStringLiteral("&Gerar Arquivo"), this);
    btImprimir = new QPushButton(QStringLiteral("&Imprimir"), this);
    btFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    botoes->addStretch();
    for (QPushButton *b : {btGerar, btImprimir, btFechar})
        botoes->addWidget(b);
    v->addLayout(botoes);
    connect(btGerar, &QPushButton::clicked, this, &TfrmProdutoseCodigos::btGerarClick);
    connect(btImprimir, &QPushButton::clicked, this, &TfrmProdutoseCodigos::btImprimirClick);
    connect(btFechar, &QPushButton::clicked, this, &QDialog::close);

    try {
        // listar lets its exceptions through, so they are caught here and the window opens with an
        // empty grid.
        listar();
    } catch (const std::exception &e) {
        avisarErro(QStringLiteral("Não foi possível ler os produtos"), e);
    }
}

// Reads all products before touching the grid, so a failed read leaves it as it was.
void TfrmProdutoseCodigos::listar()
{
    const auto produtos = lerProdutosBalanca(m_conexao);
    grade->setRowCount(int(produtos.size()));
    int r = 0;
    for (const ProdutoBalanca &p : produtos) {
        celula(grade, r, 0, p.codbalanca);
        celula(grade, r, 1, p.descabrev);
        celula(grade, r, 2, p.und);
        // A product without a price gets an empty cell, not a zero.
        celula(grade, r, 3, p.preco ? formatarN(*p.preco, 0, 2) : QString(), true);
        ++r;
    }
}

// Works in a fixed order: model, products, memo, file, list of products not sent. The products are
// read afresh, so a price changed since the window opened reaches the file even though the grid
// still shows the old one.
void TfrmProdutoseCodigos::btGerarClick()
{
    if (!rbFilizola->isChecked() && !rbToledo->isChecked()) {
        MostrarMensagem(QStringLiteral("Informe o modelo do arquivo"));
        return;
    }
    // The check above guarantees that one button is marked, so not Filizola can only mean Toledo.
    const ModeloBalanca modelo = rbFilizola->isChecked() ? ModeloBalanca::Filizola : ModeloBalanca::Toledo;
    // Cleared before the read, so that a failure does not leave the lines of an earlier run
    // looking like the new result.
    Memo1->clear();
    ArquivoBalanca arquivo;
    try {
        arquivo = gerarArquivoBalanca(modelo, lerProdutosBalanca(m_conexao));
    } catch (const std::exception &e) {
        avisarErro(QStringLiteral("Não foi possível ler os produtos"), e);
        return;
    }
    // Filled before the file is written, so the lines can be seen even when the disk write fails.
    Memo1->setPlainText(arquivo.linhas.join(u'\n'));
    try {
        gravarArquivoBalanca(arquivoBalanca(modelo), arquivo.linhas);
    } catch (const std::exception &e) {
        avisarErro(QStringLiteral("Não foi possível gravar o arquivo"), e);
        return;
    }
    // Reached only once the file is written. The names are joined into one text, as in "A; B".
    if (!arquivo.naoEnviados.isEmpty())
        MostrarMensagem(QStringLiteral("Produtos não enviados à balança:"), {},
                        arquivo.naoEnviados.join(QStringLiteral("; ")));
}

void TfrmProdutoseCodigos::btImprimirClick()
{
    try {
        // dmDados may be null, in which case the report gets an empty till. The report is a local
        // object and is gone when this block ends, so visualizar must have finished with it by
        // then.
        TfrmRelProdutoseCodigos relatorio(m_conexao, dmDados ? dmDados->caixa() : QString());
        relatorio.visualizar();
    } catch (const std::exception &e) {
        avisarErro(QStringLiteral("Não foi possível abrir o relatório"), e);
    }
}

TfrmRelProdutoseCodigos::TfrmRelProdutoseCodigos(fb::Conexao &conexao, QString caixa)
    : TfrmRelatorioBase(conexao, std::move(caixa))
{
    titulo = QStringLiteral("RELATÓRIO DE PRODUTOS E CODIGOS DAS BALANÇAS");
    legendaPagina = QStringLiteral("PAG.: ");
    legendaTotalPaginas = QStringLiteral("DE     ");
    qrPadrao = QStringLiteral("select codbalanca, descricao, und, preco from TBPRODUTOS\n"
                              "where CODBALANCA is not null and trim(CODBALANCA) <> ''\n"
                              "order by DESCRICAO");
    // Each column gives its caption, the query field it shows, its width and, for the price, a
    // format and alignment. The field names must match the select list above; a column renamed
    // there has to be renamed here. The widths add up to 173.
    colunas = {{QStringLiteral("COD"), QStringLiteral("CODBALANCA"), 18},
               {QStringLiteral("DESCRICAO"), QStringLiteral("DESCRICAO"), 110},
               {QStringLiteral("UNIDADE"), QStringLiteral("UND"), 20},
               {QStringLiteral("PREÇO"), QStringLiteral("PRECO"), 25, QStringLiteral("#,##0.00"), rel::Alinhamento::Direita}};
}
