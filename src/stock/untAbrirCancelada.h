#pragma once

#include "platform/Firebird.h"
#include "shell/untSeams.h"

#include <QDialog>
#include <QStringList>

#include <optional>

class QDateEdit;
class QPushButton;
class QStatusBar;
class QTableWidget;

// "Corvantel - Entradas pendentes": the typed entries whose staged items were never posted, from a
// chosen date, newest first, with the items of the selected one. "&Abrir " hands the chosen entry
// to the typed entry window, which copies its items.
class TfrmAbrirCancelada : public QDialog {
    Q_OBJECT
public:
    // `exceto`: entries not offered (the open entry and those already reopened into it).
    TfrmAbrirCancelada(fb::Conexao &conexao, QStringList exceto, QWidget *parent = nullptr);

    QTableWidget *grdEntradas; // COD, DATA, FORNECEDOR (the supplier's name)
    QTableWidget *grdItens;    // PRODUTO, DESCRIÇÃO, QNT
    QDateEdit *edData;         // "Data inicial"
    QPushButton *btAbrir;      // "&Abrir "
    QPushButton *btCancelar;   // "&Cancelar [ESC]"
    QStatusBar *StatusBar1;

    // The pending entries from the date field, the first one selected.
    void listar();
    // The selected pending entry ("" when none).
    QString entradaEscolhida() const;

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void mostrarItens();

    fb::Conexao &m_conexao;
    QStringList m_exceto;
};

// Shows the picker; the chosen pending entry, none when cancelled.
std::optional<QString> abrirEntradaPendenteJanela(fb::Conexao *conexao, QStringList exceto);
extern PontoModal<std::optional<QString>(fb::Conexao *, QStringList)> pontoAbrirCancelada;
