#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;

// "Corvantel - Meio de Pagamento": how the money of a reversed receipt went back to the customer.
// "&Gravar" answers 1, "&Cancelar [ESC]" (and Esc) 2; the caller reads the list's text after 1.
class TfrmMeioPagamento : public QDialog {
    Q_OBJECT
public:
    explicit TfrmMeioPagamento(QWidget *parent = nullptr);

    QLabel *lbPergunta;
    QComboBox *cbForma;   // "DINHEIRO", "CHEQUE", "CARTAO", "PIX", the first chosen
    QPushButton *btGravar, *btCancelar;

    QString forma() const;

public slots:
    void reject() override;

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;
};
