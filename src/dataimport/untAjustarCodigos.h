#pragma once

#include "platform/Firebird.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QTabWidget;

struct ResultadoAjuste;

// "Corvantel - Ajuste de Códigos": one-off repairs run after an import, one button each, and the
// finder of duplicate codes with its list "Tb011.DBF" in the data folder.
class TfrmAjustarCodigos : public QDialog {
    Q_OBJECT
public:
    // On the data module's main and auxiliary connections and the main window's data folder.
    explicit TfrmAjustarCodigos(QWidget *parent = nullptr);
    TfrmAjustarCodigos(fb::Conexao &principal, fb::Conexao *auxiliar, const QString &pastaDados,
                       QWidget *parent = nullptr);

    QTabWidget *pcPaginas;
    QLabel *pnStatus;         // "Aguarde...", "Concluído com sucesso"
    QProgressBar *pbProdutos; // the product repairs
    QPlainTextEdit *mmErros;  // products whose change was dropped
    QLineEdit *edTipo;        // "Tipo de Crediário"
    QPushButton *btCodigos;         // "Ajustar códigos do produtos"
    QPushButton *btUnidades;        // "Ajustar unidade Abreviada dos produtos"
    QPushButton *btCrediario;       // "Ajustar Crediário"
    QPushButton *btDescAbrev;       // "Ajustar DESC Abreviada dos produtos"
    QPushButton *btBarras;          // "Cod. Barras - REMOVER LETRAS"
    QPushButton *btIdCaixa;         // "ID Caixa"
    QPushButton *btDV;              // "Produtos - DV"
    QPushButton *btRemoverDV;       // "Produtos - Remover DV"
    QPushButton *btImportarCodigos; // "Importar Codigos"
    QPushButton *btDuplosCrediario; // "Resolcer duplos crediario"
    QRadioButton *rbProdutos;
    QRadioButton *rbVendas;
    QRadioButton *rbContaCorrente;
    QPushButton *btPegarDuplos;     // "Pegar Duplos"
    QPushButton *btLimparTabela;    // "Limpar TaBela"
    QCheckBox *ckTomada;            // "Tomada": the grid takes input while on
    QTableWidget *grDuplos;         // COD, CDOPROD, DESCRICAO
    QPushButton *btTributos;        // "Ajustar Tributos por NCM"
    QProgressBar *pbTributos;
    QPushButton *btFechar;

    void btCodigosClick();
    void btUnidadesClick();
    void btCrediarioClick();
    void btDescAbrevClick();
    void btBarrasClick();
    void btIdCaixaClick();
    void btDVClick();
    void btRemoverDVClick();
    void btImportarCodigosClick();
    void btDuplosCrediarioClick();
    void btPegarDuplosClick();
    void btLimparTabelaClick();
    void btTributosClick();

    QString arquivoDuplos() const;
    // Fills the grid from "Tb011.DBF".
    void mostrarDuplos();

private:
    // Runs one repair with the buttons off and the panel showing "Aguarde..."; a refusal or an
    // error is shown and logged, and the panel tells what happened.
    void executar(const std::function<void()> &reparo);
    void listarRecusados(const ResultadoAjuste &r);
    void avisarProdutos(int feitos, int total);

    fb::Conexao &m_principal;
    fb::Conexao *m_auxiliar;
    QString m_pastaDados;
};
