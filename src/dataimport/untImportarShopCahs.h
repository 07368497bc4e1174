#pragma once

#include "dataimport/regras/FonteShopCash.h"
#include "dataimport/regras/ImportarShopCash.h"
#include "platform/Firebird.h"

#include <QDialog>

#include <functional>

class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QStatusBar;
class QTabWidget;

// "Importação de Dados - ShopCash": products and customers of two other retail systems, from the
// ShopCash database (tab "Shop") or from the Paradox tables of a SIC folder (tab "SIC").
class TfrmImportarShopCahs : public QDialog {
    Q_OBJECT
public:
    explicit TfrmImportarShopCahs(fb::Conexao &bd, QWidget *parent = nullptr);
    ~TfrmImportarShopCahs() override;

    QTabWidget *PageControl1;

    // Tab "Shop", bar "Base de Dados Local".
    QLineEdit *Caminho;
    QPushButton *btProcurar;
    QPushButton *btConectar;
    QPushButton *btShopProdutos;   // "Importar Produtos"
    QPushButton *btShopClientes;   // "Importar Clientes"
    QPushButton *btShopCrediario;  // "Importar Crediario", always disabled
    QPlainTextEdit *mmShop;
    QProgressBar *pbShop;

    // Tab "SIC", bar "Pasta SIC".
    QLineEdit *edSic;
    QPushButton *btTestar;
    QPushButton *btSicProdutos;
    QPushButton *btSicClientes;
    QPlainTextEdit *mmSic;
    QProgressBar *pbSic;

    QStatusBar *StatusBar1;

    static QString filtroArquivos();

    void btProcurarClick();
    void btConectarClick();
    void btShopProdutosClick();
    void btShopClientesClick();
    void btTestarClick();
    void btSicProdutosClick();
    void btSicClientesClick();

private:
    void habilitarShop(bool conectado);
    void habilitarSic(bool testado);
    // Runs one import with the tab's log and progress bar; the window takes no other input
    // meanwhile. A source that cannot be opened is named on the log and shown.
    void executar(QPlainTextEdit *log, QProgressBar *barra,
                  const std::function<ResultadoImportacao(const ExecucaoImportacao::Log &, const ProgressoImportacao &)> &importar);

    fb::Conexao &m_bd;
    FonteShopCash m_shop;
    QString m_pastaSic; // the folder whose tables opened
};
