#pragma once

#include "platform/Firebird.h"

#include <QDialog>

#include <functional>

class QPushButton;
class QStatusBar;

// "Contas dos Clientes - Crediário": cuts the open amounts of every unpaid instalment to whole
// cents while the credit triggers are switched off on the server connection.
class TfrmCcToCrediario : public QDialog {
    Q_OBJECT
public:
    // On the data module's main and server connections.
    explicit TfrmCcToCrediario(QWidget *parent = nullptr);
    TfrmCcToCrediario(fb::Conexao &principal, std::function<fb::Conexao &()> servidor, QWidget *parent = nullptr);

    QPushButton *BtNovo;   // "&Converter conta corrente em crediário"
    QPushButton *btFechar; // "&Fechar"
    QStatusBar *StatusBar1;

    void BtNovoClick();

private:
    fb::Conexao &m_principal;
    std::function<fb::Conexao &()> m_servidor;
    std::function<void()> m_desconectar;
};
