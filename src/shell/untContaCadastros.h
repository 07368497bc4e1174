#pragma once

#include <QDialog>

class ModeloConsulta;
class QComboBox;
class QDoubleSpinBox;
class QLineEdit;
class QPushButton;
class QTableView;

// "Contagem de cadastro ": the products registered by one user, and how many they are.
class TfrmContaCadastros : public QDialog {
    Q_OBJECT
public:
    explicit TfrmContaCadastros(QWidget *parent = nullptr);

    QComboBox *cbUsuario;   // users shown by name, valued by COD
    QTableView *DBGrid1;    // COD, DESCRICAO, USUARIO
    QLineEdit *edNumero;    // the count, format 0.00
    QPushButton *btContar;

    // Opens the user list and the chosen user's products (as the window does when shown).
    void abrir();
    // "&Contar".
    void Contar();

protected:
    void showEvent(QShowEvent *e) override;

private:
    void abrirProdutos();
    ModeloConsulta *m_produtos;
};
