/*
 * Declares the dialog that browses, inserts, changes and deletes users, without showing how those
 * actions are carried out. The state and current row are private and can be read outside only
 * through estado(), linhaAtual() and codAtual(), while the controls are public.
 */
#pragma once

#include <QDialog>

class ModeloConsulta;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;
class QToolButton;

// "Corvantel - Cadastro de Usuários": the users of TBUSER with their level and rights.
class TfrmCadUsuarios : public QDialog {
    Q_OBJECT
public:
    explicit TfrmCadUsuarios(QWidget *parent = nullptr);
    ~TfrmCadUsuarios() override;

    enum class Estado { Navegando, Inserindo, Editando };
    Estado estado() const { return m_estado; }

    // None of these pointers has an initialiser, so the constructor has to set them before
    // anything reads them.
    QLineEdit *edNome;
    QLineEdit *edSenha;
    QLineEdit *edConfirmacao;
    QLineEdit *edAcesso;
    QLabel *lbNivel;
    QCheckBox *ckECF;
    QCheckBox *ckERP;
    QCheckBox *ckLIMITE;
    QCheckBox *ckCOMISSAO;
    QCheckBox *ckADIANTAMENTO;
    QPushButton *btNovo;
    QPushButton *btAlterar;
    QPushButton *btExcluir;
    QPushButton *btCancelar;
    QPushButton *btGravar;
    QPushButton *btFechar;
    QToolButton *btPrimeiro;
    QToolButton *btAnterior;
    QToolButton *btProximo;
    QToolButton *btUltimo;
    QStatusBar *barraStatus;

    // Opens the list positioned on the logged-in user.
    void abrir();
    int linhaAtual() const { return m_linha; }
    QString codAtual() const;
    void irPara(int linha);

    void Novo();
    void Alterar();
    void Excluir();
    void Cancelar();
    void Gravar();

protected:
    // The window's close button arrives as closeEvent() and Escape as reject(); both are
    // overridden, so either way out passes through this class.
    void closeEvent(QCloseEvent *e) override;
    void reject() override;

private:
    void carregar(const QString &posicionarCod);
    void mostrarLinha();
    void aplicarEstado(Estado estado);
    void atualizarNivel();

    ModeloConsulta *m_lista;
    Estado m_estado = Estado::Navegando;
    // Starts at -1, which is no valid row index.
    int m_linha = -1;
    QString m_codNovo;
    bool m_senhaDigitada = false;
};
