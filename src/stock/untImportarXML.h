#pragma once

#include "shell/untSeams.h"
#include "stock/ImportacaoNFe.h"

#include <QDialog>

#include <optional>

class QCheckBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableView;

// The file dialog of the import: title, default extension, filter; the chosen file or nothing.
std::optional<QString> selecionarArquivoNFeJanela(QString titulo, QString extensao, QString filtro);
extern PontoModal<std::optional<QString>(QString, QString, QString)> pontoSelecionarArquivoNFe;

// "Entrada no estoque - Importar do XML": brings one supplier NF-e file into stock. Opening a
// file reads its notes and stages each note's supplier and entry header in ImportacaoNFe; the
// window shows the header and keeps the import pending until it is saved or cancelled.
class TfrmImportarXML : public QDialog {
    Q_OBJECT
public:
    // On the data module's main connection.
    explicit TfrmImportarXML(QWidget *parent = nullptr);
    explicit TfrmImportarXML(fb::Conexao &conexao, QWidget *parent = nullptr);
    ~TfrmImportarXML() override;

    // Header strip.
    QLineEdit *edNumNota;   // "Num. da Nota:"
    QLineEdit *edEmissao;   // "Emissao:"
    QLineEdit *edSerie;     // "Série NF:"
    QLineEdit *edChave;     // "Cheve da NF-e:"
    QLineEdit *edValorNF;   // "Valor Total NF:"
    QPushButton *btAbrir;   // "Abir XML..."
    QRadioButton *rgDestinacao[4]; // Revenda, Materia Prima, Uso/Consumo, Imobilizado ("1" to "4")

    QTabWidget *paginas;
    // "Preço de venda"
    QDoubleSpinBox *ceMargem;
    QCheckBox *chkMargem;
    QCheckBox *xbDesconto;
    QCheckBox *chk1;
    // "Arredondar": the seven rounding choices, "Não Arredondar" first.
    QRadioButton *rgArredondar[7];
    // "Detalhes": the staging list.
    QTableView *grdItens;
    // "Informações da noata": the whole header, label text → field.
    QLineEdit *campoInformacao(const QString &rotulo) const;

    QPushButton *btGravar;   // "Gravar [F10]"
    QPushButton *btCancelar; // "&Fechar [ESC]" / "&Cancelar [ESC]"

    estoque::ImportacaoNFe &importacao() { return m_importacao; }
    // A note is pending: the close button reads "&Cancelar [ESC]".
    bool pendente() const;

    // "Abir XML..." and F2 while Gravar is disabled.
    void btAbrirClick();
    // The close button: closes, or asks to cancel the pending import.
    void btCancelarClick();
    // F2 and Esc; true when the key was used.
    bool FormKeyDown(int tecla);

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    void reject() override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void montarJanela();
    void mostrarCabecalho();
    void estadoPendente(bool pendente);

    fb::Conexao &m_conexao;
    estoque::ImportacaoNFe m_importacao;
    QList<QPair<QString, QLineEdit *>> m_informacoes;
    bool m_fechando = false;
};


