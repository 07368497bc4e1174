#pragma once

// The label-printer component: the program's texts, barcodes and print requests in the printer's
// own command language (PPLA, PPLB, EPL2, ZPL II), sent to a port. Positions and heights are in
// tenths of a millimetre, or printer dots with EmPontos; each label goes to the port in one write.

#include <QByteArray>
#include <QString>

#include <stdexcept>

enum class ModeloETQ { Nenhum = 0, etqPpla = 1, etqPplb = 2, etqZPLII = 3, etqEpl2 = 4 };
enum class OrientacaoETQ { orNormal, or270, or180, or90 };
enum class ResolucaoETQ { dpi203, dpi300, dpi600 };
enum class ExibeCodigoETQ { becPadrao, becSIM, becNAO };

// The component's own barcode type for EAN-13, translated per language ("F", "E30", "E").
inline const QString barEAN13 = QStringLiteral("barEAN13");

// "etqPpla", "etqPplb", "etqZPLII", "etqEpl2" in any letter case; anything else is no language.
ModeloETQ ConverterETQ(const QString &nome);

class ErroEtiqueta : public std::runtime_error {
public:
    explicit ErroEtiqueta(const QString &mensagem) : std::runtime_error(mensagem.toStdString()), m_mensagem(mensagem) {}
    const QString &mensagem() const { return m_mensagem; }

private:
    QString m_mensagem;
};

class ComponenteETQ {
public:
    ModeloETQ Modelo = ModeloETQ::etqPpla;
    QString Porta;
    ResolucaoETQ DPI = ResolucaoETQ::dpi600;
    int Avanco = 600;
    int Temperatura = 17;
    int Velocidade = 0;
    bool LimparMemoria = false;
    // Positions and heights are printer dots, sent as given (the stock windows' layouts).
    bool EmPontos = false;

    bool ativo() const { return m_ativo; }
    // Opens the label: fails with no language, or when the port cannot be opened (named).
    void Ativar();
    void Desativar();

    void ImprimirTexto(OrientacaoETQ orientacao, const QString &fonte, int multiplicadorH, int multiplicadorV,
                       int vertical, int horizontal, const QString &texto, int subFonte = 0, bool reverso = false);
    void ImprimirBarras(OrientacaoETQ orientacao, const QString &tipoBarras, const QString &larguraLarga,
                        const QString &larguraFina, int vertical, int horizontal, const QString &texto, int altura,
                        ExibeCodigoETQ exibe);
    // Ends the label and sends it, in one write, with the number of copies.
    void Imprimir(int copias, int avanco = 0);

    // The commands gathered for the label being built (for tests and diagnostics).
    const QByteArray &pendente() const { return m_buffer; }

private:
    void iniciarEtiqueta();
    int pontos(int decimosMm) const;

    bool m_ativo = false;
    QString m_dispositivo;
    QByteArray m_buffer;
};
