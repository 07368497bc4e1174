#pragma once

#include "masterdata/regras/Produtos.h"
#include "platform/Firebird.h"
#include "shell/untSeams.h"

#include <QDialog>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <optional>

class QLineEdit;
class QPushButton;
class QTableWidget;
class QToolButton;

// What became of one file of a batch import.
struct ResultadoArquivoNFe {
    enum class Situacao { Importada, JaImportada, Invalido, Recusado, Erro };
    Situacao situacao = Situacao::Erro;
    QString texto;    // the line shown for the file
    QString entradas; // the entry codes written, comma-separated
};

// Stages one NF-e file the batch way and, when every note was staged and its items pass the
// batch checks, saves it whole in its own transaction. Never asks nor shows anything; a file
// skipped or failed writes nothing.
ResultadoArquivoNFe importarArquivoNFe(fb::Conexao &conexao, const QString &caminho, const ConfiguracaoProdutos &cfg);

// The counters a run of `arquivos` files draws ahead (ReservaCodigos): entry codes by the
// run's files up to 50 at a time, staged rows' IDs 500 at a time; nothing for a single file.
QList<QPair<QString, int>> blocosDaImportacao(qsizetype arquivos);

// The names of the folder's ".xml" files (any letter case), by name; none when the folder cannot
// be listed.
std::optional<QStringList> arquivosXmlDaPasta(const QString &pasta);

// The folder dialog of the batch import: the chosen folder or nothing.
std::optional<QString> selecionarPastaJanela(QString titulo, QString inicial);
extern PontoModal<std::optional<QString>(QString, QString)> pontoSelecionarPasta;

// "Importar XMLs NFes": every XML file of a folder, or the selected one, imported without
// questions; the list then shows what became of each file.
class TfrmImportacaoXMLs : public QDialog {
    Q_OBJECT
public:
    explicit TfrmImportacaoXMLs(fb::Conexao &conexao, QWidget *parent = nullptr);

    QLineEdit *edPasta;          // "Selecionar pasta"
    QToolButton *btPasta;        // its folder dialog
    QTableWidget *lstArquivos;   // file, outcome, entries
    QLineEdit *edArquivo;        // the selected file's full name; during a run, the file being imported
    QPushButton *btImportarTodas, *btImportarSelecionada;

    // Lists the folder's files; a folder that cannot be listed is said so, by name.
    void listarPasta(const QString &pasta);
    void escolherPasta();
    void ImportarTodas();
    void ImportarSelecionada();

signals:
    // Each text the waiting panel shows during a run, in order.
    void progresso(const QString &texto);

protected:
    void showEvent(QShowEvent *e) override;

private:
    void importar(const QList<int> &linhas);
    QString caminho(int linha) const;

    fb::Conexao &m_conexao;
};

// The start-up instance, shown modally by the main menu.
extern TfrmImportacaoXMLs *frmImportacaoXMLs;
