#pragma once

#include <QDialog>
#include <QString>

class QFileSystemModel;
class QLabel;
class QListView;
class QPushButton;
class QTabWidget;
class QTreeView;

// "Corvantel - Abrir foto": a customer's picture from a file, or taken by the camera into
// capture base name + ".bmp". "&Salvar" accepts the chosen file; the register reads it from
// `arquivoEscolhido()` after the window closes.
class TfrmAbrirFoto : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAbrirFoto(QWidget *parent = nullptr);

    // Capture base name: photo folder + "/F" + customer code.
    QString baseCaptura;
    // The folder the lists open on (the photo folder; the program's folder when it does not exist).
    void definirPasta(const QString &pasta);

    QTabWidget *paginas;
    QTreeView *Dir;     // folders
    QListView *Files;   // *.bmp and *.jpg of the folder
    QLabel *foto;       // preview of the file
    QLabel *Cam;        // the captured picture
    QPushButton *btSalvar;
    QPushButton *btCancelar;

    // The file chosen last in this run ("semfoto" until the first choice).
    static QString arquivoEscolhido();
    static void reiniciarEscolha(); // back to "semfoto" (tests)

    // Choosing a file of the list: loads it into the preview and makes it the chosen file.
    bool escolherArquivo(const QString &caminho);
    // The camera page: pick a source and capture.
    void capturar();
    void btSalvarClick();

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void paginaMudou(int indice);
    void habilitarListas(bool sim);

    QFileSystemModel *m_pastas;
    QFileSystemModel *m_arquivos;
};
