#pragma once

#include "platform/Firebird.h"
#include "shell/untSeams.h"
#include "stock/regras/ImportacaoLote.h"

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
