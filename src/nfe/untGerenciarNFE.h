#pragma once

#include <QDialog>

class QDateEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;

// "Corvantel - Gerenciar NFe": the management window of the notes. It shows and closes; no NF-e
// is sent, printed, consulted or generated from it, so its actions stay disabled.
class TfrmGerenciarNFE : public QDialog {
    Q_OBJECT
public:
    explicit TfrmGerenciarNFE(QWidget *parent = nullptr);

    QTabWidget *pcPrincipal;  // "Gerenciar NF-e", "Configurações"
    QDateEdit *edDataInicial; // "Exibir notas emitidas a partidr de: "
    QPushButton *btMostrar;
    QTableWidget *grdNotas;
    QTabWidget *pcRespostas;  // answer, log, tree, web service and data views
    QTabWidget *pcAcoes;      // "Enviar", "Consultas", "Manutenção", "Ferramentas", "Desenvolvimento"

    // Every action button of the window (all disabled).
    QList<QPushButton *> acoes() const { return m_acoes; }

private:
    QList<QPushButton *> m_acoes;
};
