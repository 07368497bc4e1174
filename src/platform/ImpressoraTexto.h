#pragma once

// Text printing for receipt and dot-matrix printers: lines of fixed columns (48 on receipt
// printers, 80 on dot-matrix ones) in a normal, condensed or large type, and form feeds. The job
// is built in memory and sent at once to a port (LPT1, COM1, ... through Portas), a printer queue
// in raw mode, or a file.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <stdexcept>

class ErroImpressoraTexto : public std::runtime_error {
public:
    explicit ErroImpressoraTexto(const QString &mensagem)
        : std::runtime_error(mensagem.toStdString()), m_mensagem(mensagem) {}
    const QString &mensagem() const { return m_mensagem; }

private:
    QString m_mensagem;
};

class ImpressoraTexto {
public:
    // Control codes: ESC/POS for receipt printers, ESC/P for dot-matrix printers.
    enum class Linguagem { EscPos, EscP };
    // Elite: condensed at 12 characters per inch (ESC M on dot-matrix printers).
    enum class Tipo { Normal, Condensado, Grande, Elite };
    struct Estilo {
        bool negrito = false;
        bool italico = false;
    };

    explicit ImpressoraTexto(int colunas = 48, Linguagem linguagem = Linguagem::EscPos);

    int colunas() const { return m_colunas; }
    // Page length in lines (dot-matrix forms); 0 leaves the printer's own.
    void definirLinhasPorPagina(int linhas);
    // One line. A longer text is sent whole (the printer wraps it): nothing is lost.
    void escrever(const QString &linha, Tipo tipo = Tipo::Normal);
    // The same with bold and italic set or cleared first (ESC E/F, ESC 4/5).
    void escrever(const QString &linha, Tipo tipo, Estilo estilo);
    // Bare line feeds, to move the paper on.
    void avancar(int linhas);
    // A rule across the columns.
    void regua(QChar caractere = u'-') { escrever(QString(m_colunas, caractere)); }
    void saltarPagina();

    // The lines written so far, as text (for previews and tests).
    const QStringList &linhas() const { return m_linhas; }
    // The bytes of the job: printer set-up, lines with their type codes, form feeds.
    QByteArray bytes() const;

    // Sends the job to a printer queue in raw mode (the default printer when empty).
    void enviarParaFila(const QString &impressora = {}) const;

private:
    QByteArray codigoTipo(Tipo tipo) const;

    int m_colunas;
    Linguagem m_linguagem;
    int m_linhasPorPagina = 0;
    QByteArray m_corpo;
    QStringList m_linhas;
};
