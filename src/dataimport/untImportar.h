#pragma once

#include "dataimport/regras/Importacao.h"
#include "shell/untSeams.h"

#include <QDialog>

#include <optional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QStatusBar;

// Tells the user that an import run stopped early: why, and up to which source row it was kept.
void avisarImportacaoIncompleta(const ResultadoImportacao &r);

// The folder prompt of the Paradox import (tests answer it).
std::optional<QString> escolherPastaImportacaoJanela(QString atual);
extern PontoModal<std::optional<QString>(QString)> pontoEscolherPastaImportacao;

// "Importação de Dados": the older generation's Paradox tables, one button per table. The folder
// of the tables is chosen here and remembered for the next opening.
class TfrmImportar : public QDialog {
    Q_OBJECT
public:
    explicit TfrmImportar(fb::Conexao &conexao, QWidget *parent = nullptr);

    QLineEdit *edPasta;
    QPushButton *btPasta;
    QPushButton *btProdutos;
    QPushButton *btClientes;
    QPushButton *btCrediario;
    QPushButton *btContaCorrente;
    QPushButton *btGrupos;
    QPushButton *btCaixa;
    QLineEdit *edDe;
    QLineEdit *edAte;
    QPlainTextEdit *Memo1;
    QProgressBar *ProgressBar1;
    QLabel *lbContador;
    QPushButton *btFechar;
    QStatusBar *StatusBar1;

    void btPastaClick();
    void btProdutosClick();
    void btClientesClick();
    void btCrediarioClick();
    void btContaCorrenteClick();
    void btGruposClick();
    void btCaixaClick();

    // The remembered folder (empty before the first choice).
    static QString pastaLembrada();

private:
    enum class Status { Mostrar, Omitir };
    template<typename Importar>
    void rodar(Importar importar, Status status);
    void registrar(const QString &linha);

    fb::Conexao &m_conexao;
};
