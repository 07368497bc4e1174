#pragma once

// The product register's side parts: the product's picture (auxiliary database), its cost items
// ("Composição do custo") and its last stock entries ("Entradas"). They follow the product the
// register loads (carregarProduto on every load) and ignore the register's browse/edit state.

#include "masterdata/regras/ProdutoLateral.h"
#include "shell/untSeams.h"

#include <QWidget>

#include <optional>

class ModeloConsulta;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;

// The picture-file dialog: the chosen file, none when cancelled.
std::optional<QString> escolherArquivoFotoJanela();
extern PontoModal<std::optional<QString>()> pontoEscolherArquivoFoto;

class TPaginasProduto : public QWidget {
    Q_OBJECT
public:
    // `principal` is BDCorvantel (cost items, entries); `auxiliar` is BDax (pictures).
    TPaginasProduto(fb::Conexao &principal, fb::Conexao &auxiliar, QWidget *parent = nullptr);
    ~TPaginasProduto() override;

    // The register loaded a product (its qrPadraoAfterScroll); an empty code: none loaded.
    void carregarProduto(const QString &cod);
    const QString &produto() const { return m_produto; }

    // Picture.
    QLabel *img;
    QLabel *imgBranco; // hidden: the blank picture of a product without picture
    QLabel *lbDicaAdicionar;
    QLabel *lbDicaLimpar;
    // Whether `img` shows a stored picture (else the blank one).
    bool mostraFoto() const { return m_temFoto; }
    void imgDblClick();
    void imgMouseDown(Qt::MouseButton botao);

    QTabWidget *paginas;

    // "Composição do custo".
    QTableView *DBGrid1;
    QLineEdit *DBEdit30; // description
    QLineEdit *DBEdit39; // unit value
    QPushButton *btCustoI;
    QPushButton *btCustoA;
    QPushButton *btCustoE;
    QPushButton *btCustoG;
    ModeloConsulta *qrCusto;
    ModoCusto modoCusto() const { return m_modoCusto; }
    void btCustoIClick();
    void btCustoAClick();
    void btCustoEClick();
    void btCustoGClick();

    // "Entradas".
    QPushButton *SpeedButton9;
    QTableView *DBGrid2;
    ModeloConsulta *qrEntradas;
    void SpeedButton9Click();

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void mostrarFoto();
    void mostrarImagem(const QImage &imagem);
    void abrirCustos(std::optional<std::int64_t> posicionarEm = std::nullopt);
    void qrCustoAfterOpen();
    void mostrarLinhaCusto();
    std::optional<std::int64_t> idCustoAtual() const;
    void entrarEdicaoCusto(ModoCusto modo);
    void sairEdicaoCusto();
    void aplicarBotoesCusto();
    bool custosOcultos() const;

    fb::Conexao &m_principal;
    fb::Conexao &m_auxiliar;
    QString m_produto;
    bool m_temFoto = false;
    ModoCusto m_modoCusto = ModoCusto::Consulta;
};
