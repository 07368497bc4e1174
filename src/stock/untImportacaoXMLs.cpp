/*
 * Imports a folder's XML invoices in one run. listarPasta() fills a three-column table with the
 * file names, and both import buttons end in importar(), which takes a list of row numbers, passes
 * each file to importarArquivoNFe() and writes the outcome back into that row. The full path of a
 * file is not stored: caminho() builds it from the folder box and the first column whenever it is
 * needed. Outcomes are counted by Situacao during the run and summed up in one closing message.
 */
#include "stock/untImportacaoXMLs.h"

#include "shell/untAguarde.h"
#include "shell/untAppException.h"
#include "shell/untDados.h"
#include "shell/untRotinas.h"
#include "stock/ConfiguracaoGravacao.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

using Situacao = ResultadoArquivoNFe::Situacao;

TfrmImportacaoXMLs *frmImportacaoXMLs = nullptr;

std::optional<QString> selecionarPastaJanela(QString titulo, QString inicial)
{
    const QString pasta = QFileDialog::getExistingDirectory(nullptr, titulo, inicial);
    // getExistingDirectory() returns an empty string when the user cancels; it becomes nullopt so
    // that callers have a single test to make.
    if (pasta.isEmpty())
        return std::nullopt;
    return pasta;
}

// escolherPasta() opens the dialog through this object, not by calling selecionarPastaJanela()
// itself. The signature must match the extern declaration in the header.
PontoModal<std::optional<QString>(QString, QString)> pontoSelecionarPasta{"SelecionarPasta", selecionarPastaJanela};

namespace {

// A failed save's error goes to the log, as the window's own errors do.
void registrarFalha(const std::exception_ptr &erro)
{
    // Rethrowing is the way to get a reference out of an exception_ptr. The pointer must not be
    // null, so importar() tests r.erro before calling, and only errors derived from std::exception
    // are caught here.
    try {
        std::rethrow_exception(erro);
    } catch (const std::exception &e) {
        registrarNoLog(e);
    }
}

} // namespace

TfrmImportacaoXMLs::TfrmImportacaoXMLs(fb::Conexao &conexao, QWidget *parent) : QDialog(parent), m_conexao(conexao)
{
    setObjectName(QStringLiteral("frmImportacaoXMLs"));
    setWindowTitle(QStringLiteral("Corvantel - Importar XMLs"));
    auto *v = new QVBoxLayout(this);
    v->addWidget(new QLabel(QStringLiteral("Selecionar pasta"), this));
    auto *linhaPasta = new QHBoxLayout;
    edPasta = new QLineEdit(this);
    edPasta->setObjectName(QStringLiteral("edPasta"));
    btPasta = new QToolButton(this);
    btPasta->setText(QStringLiteral("..."));
    btPasta->setToolTip(QStringLiteral("Escolher a pasta"));
    linhaPasta->addWidget(edPasta, 1);
    linhaPasta->addWidget(btPasta);
    v->addLayout(linhaPasta);

    lstArquivos = new QTableWidget(0, 3, this);
    lstArquivos->setObjectName(QStringLiteral("lstArquivos"));
    lstArquivos->setHorizontalHeaderLabels({QStringLiteral("Arquivo"), QStringLiteral("Situação"), QStringLiteral("Entrada")});
    lstArquivos->verticalHeader()->hide();
    lstArquivos->setSelectionBehavior(QAbstractItemView::SelectRows);
    lstArquivos->setSelectionMode(QAbstractItemView::SingleSelection);
    lstArquivos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lstArquivos->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    lstArquivos->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    lstArquivos->horizontalHeader()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    v->addWidget(lstArquivos, 1);

    edArquivo = new QLineEdit(this);
    edArquivo->setObjectName(QStringLiteral("edArquivo"));
    edArquivo->setReadOnly(true);
    v->addWidget(edArquivo);

    auto *botoes = new QHBoxLayout;
    botoes->addStretch(1);
    btImportarTodas = new QPushButton(QStringLiteral("Importar todas"), this);
    btImportarSelecionada = new QPushButton(QStringLiteral("Importar selecionada"), this);
    for (QPushButton *b : {btImportarTodas, btImportarSelecionada}) {
        b->setMinimumSize(130, 32);
        // Buttons in a QDialog are auto-default, so without this an Enter in the folder box would
        // list the folder and also press an import button.
        b->setAutoDefault(false);
        botoes->addWidget(b);
    }
    v->addLayout(botoes);

    connect(btPasta, &QToolButton::clicked, this, &TfrmImportacaoXMLs::escolherPasta);
    connect(edPasta, &QLineEdit::returnPressed, this, [this] { listarPasta(edPasta->text()); });
    // Only the new row is taken from the signal. It is -1 when the table is emptied, and caminho()
    // then gives an empty text.
    connect(lstArquivos, &QTableWidget::currentCellChanged, this, [this](int linha) { edArquivo->setText(caminho(linha)); });
    connect(btImportarTodas, &QPushButton::clicked, this, &TfrmImportacaoXMLs::ImportarTodas);
    connect(btImportarSelecionada, &QPushButton::clicked, this, &TfrmImportacaoXMLs::ImportarSelecionada);
    resize(720, 480);
}

void TfrmImportacaoXMLs::showEvent(QShowEvent *e)
{
    // Each showing starts at the program's folder.
    listarPasta(QCoreApplication::applicationDirPath());
    QDialog::showEvent(e);
}

void TfrmImportacaoXMLs::listarPasta(const QString &pasta)
{
    edPasta->setText(QDir::toNativeSeparators(pasta));
    // Emptied before the folder is read: if the listing fails, the old names must not remain, as
    // caminho() would join them to the new folder.
    lstArquivos->setRowCount(0);
    edArquivo->clear();
    const std::optional<QStringList> nomes = arquivosXmlDaPasta(pasta);
    if (!nomes) {
        MostrarMensagem(QStringLiteral("Não foi possível listar a pasta"), pasta);
        return;
    }
    lstArquivos->setRowCount(int(nomes->size()));
    for (int i = 0; i < nomes->size(); ++i) {
        lstArquivos->setItem(i, 0, new QTableWidgetItem(nomes->at(i)));
        // The two outcome cells get empty items now because importar() calls setText() on them,
        // and item() returns null for a cell that was never set.
        lstArquivos->setItem(i, 1, new QTableWidgetItem);
        lstArquivos->setItem(i, 2, new QTableWidgetItem);
    }
}

void TfrmImportacaoXMLs::escolherPasta()
{
    if (const std::optional<QString> pasta = pontoSelecionarPasta(QStringLiteral("Selecionar pasta"), edPasta->text()))
        listarPasta(*pasta);
}

QString TfrmImportacaoXMLs::caminho(int linha) const
{
    // A row outside the table has no item and gives an empty string. QDir works with forward
    // slashes, so the box text is converted before the join and the result converted back for
    // display.
    const QTableWidgetItem *item = lstArquivos->item(linha, 0);
    return item ? QDir::toNativeSeparators(QDir(QDir::fromNativeSeparators(edPasta->text())).filePath(item->text()))
                : QString();
}

void TfrmImportacaoXMLs::ImportarTodas()
{
    QList<int> linhas;
    for (int i = 0; i < lstArquivos->rowCount(); ++i)
        linhas << i;
    importar(linhas);
}

void TfrmImportacaoXMLs::ImportarSelecionada()
{
    const int linha = lstArquivos->currentRow();
    // currentRow() is -1 while no cell is current, for example just after a folder was listed.
    if (linha < 0 || linha >= lstArquivos->rowCount()) {
        MostrarMensagem(QStringLiteral("Selecione um arquivo da lista"));
        return;
    }
    importar({linha});
}

void TfrmImportacaoXMLs::importar(const QList<int> &linhas)
{
    // Read once, before the loop, so that all files of a run are saved under the same settings.
    const ConfiguracaoProdutos cfg = estoque::configuracaoGravacao(m_conexao);
    std::unique_ptr<TfrmMSGAguarde> proprio;
    TfrmMSGAguarde *painel = frmMSGAguarde;
    if (!painel) {
        proprio = std::make_unique<TfrmMSGAguarde>(this);
        painel = proprio.get();
    }
    // The panel may be the shared one, so its text and size are kept here and put back after the
    // run.
    const QString textoAntes = painel->Label1->text();
    const QSize tamanhoAntes = painel->size();
    const int total = int(linhas.size());
    // The panel widens to the longest count it will show.
    const int largura = painel->Label1->fontMetrics().horizontalAdvance(
                            QStringLiteral("Importando notas: %1 de %1").arg(total)) + 40;
    // arg() fills both %1 marks, so 120 files are measured as "Importando notas: 120 de 120". The
    // panel can grow for the run but does not shrink.
    painel->setFixedSize(std::max(tamanhoAntes.width(), largura), tamanhoAntes.height());
    const auto mostrar = [&](int n) {
        const QString texto = QStringLiteral("Importando notas: %1 de %2").arg(n).arg(total);
        painel->Label1->setText(texto);
        emit progresso(texto);
        painel->repaint();
        // The loop holds up the normal event handling, so pending events are let through here.
        // User input is left out, or a click could start a second import inside this one.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    painel->show();
    // The count names the file about to be worked on. With 3 files this shows 1, and the loop
    // shows 2 and 3 after the first and second; with no files it shows 0.
    mostrar(std::min(1, total));

    // Indexed by the numeric value of Situacao, which must therefore stay between 0 and 4.
    int contagem[5] = {};
    // Every file saves with the same statements: each is prepared once for the whole run; its
    // numbers come from blocks drawn ahead, not from a commit of the counters per file.
    const fb::ReusoComandos reuso(m_conexao);
    // Neither reuso nor reserva is named again below: they act by being alive during the loop, so
    // both must be declared before it and in this scope.
    ReservaCodigos reserva(m_conexao, blocosDaImportacao(total));
    for (int i = 0; i < total; ++i) {
        const int linha = linhas[i];
        const QString arquivo = caminho(linha);
        edArquivo->setText(arquivo);
        // A file's failure comes back inside r, so it is logged and counted and the run goes on
        // with the next file.
        const ResultadoArquivoNFe r = importarArquivoNFe(m_conexao, QDir::fromNativeSeparators(arquivo), cfg);
        if (r.erro)
            registrarFalha(r.erro);
        ++contagem[int(r.situacao)];
        lstArquivos->item(linha, 1)->setText(r.texto);
        lstArquivos->item(linha, 2)->setText(r.entradas);
        lstArquivos->scrollToItem(lstArquivos->item(linha, 0));
        if (i + 2 <= total)
            mostrar(i + 2);
    }
    painel->close();
    painel->Label1->setText(textoAntes);
    painel->setFixedSize(tamanhoAntes);

    // How many came in, how many were refused, and why those were.
    QStringList motivos;
    const std::pair<Situacao, const char *> rotulos[] = {
        {Situacao::JaImportada, "já importadas"}, {Situacao::Invalido, "inválidas"},
        {Situacao::Recusado, "com itens sem preço ou CFOP"}, {Situacao::Erro, "com erro"}};
    for (const auto &[s, rotulo] : rotulos)
        if (contagem[int(s)] > 0)
            motivos << QStringLiteral("%1 %2").arg(contagem[int(s)]).arg(QString::fromUtf8(rotulo));
    // Refused means everything not imported, and motivos breaks that figure down. Of 10 files with
    // 7 imported, 2 already present and 1 invalid, the message says 7 and 3, then "2 já
    // importadas, 1 inválidas".
    const int importadas = contagem[int(Situacao::Importada)];
    MostrarMensagem(QStringLiteral("Importação concluída: %1 arquivo(s)").arg(total),
                    QStringLiteral("%1 nota(s) importada(s), %2 recusada(s)").arg(importadas).arg(total - importadas),
                    motivos.join(QStringLiteral(", ")));
}
