#pragma once

// What the four receipt layouts share: the title band with the number and amount, the store
// block with the date, "Recebemos de:" and "A Importancia de:", the dotted detail lines and the
// PDF. Each layout adds its own bands.

#include "credit/regras/Recibos.h"
#include "shell/untRelatorioBase.h"

#include <QImage>

#include <memory>

class TLayoutRecibo : public TfrmRelatorioBase {
public:
    using TfrmRelatorioBase::TfrmRelatorioBase;

    ClienteRecibo cliente;    // "Recebemos de:" code - name
    QString extenso;          // "A Importancia de:" the amount in words
    OpcoesRecibo opcoes;      // the page rules read FOLHA and PORTANAOFISCAL
    QString tituloRecibo = QStringLiteral("Recibo");

    // Lays the receipt out and writes it as PDF to `caminho` (its folder is made when absent).
    // Raises rel::ErroRelatorio when the file cannot be written.
    void SalvarPdf(const QString &caminho);

protected:
    void montarBandas(rel::Relatorio &relatorio) override;
    // The bands after the common header.
    virtual void montarCorpo(rel::Relatorio &relatorio) = 0;
    // The layout's page, after its page rule.
    virtual void ajustarPapel(rel::Papel &papel) = 0;
    // The dot-matrix layouts draw dashed separators between their bands.
    virtual bool matricial() const { return false; }
    // The picture of the store block (the logo files, else the built-in one).
    virtual std::shared_ptr<const QImage> figuraLoja() const { return CarregarLogoRelatorio(); }
    // "N°" of band 1; empty prints none.
    virtual QString numeroRecibo() const = 0;
    virtual Decimal valorRecibo() const = 0;

    double largura() const { return papel.larguraUtil(); }
    // A row of dashes across the page (the dot-matrix layouts' separator), at `y` in the band.
    rel::Item tracejado(double y) const;
    // "Label.........: value" in a fixed-width type, the labels padded with dots to `colunas`.
    rel::Item linhaPontilhada(double x, double y, double larguraItem, const QString &rotulo, const QString &valor,
                              int colunas) const;
};

// The report frame's page rules A and B over the receipt options.
void aplicarRegraA(rel::Papel &papel, const OpcoesRecibo &opcoes);
void aplicarRegraB(rel::Papel &papel, const OpcoesRecibo &opcoes);

// "R$ 0.00" in Brazilian separators, as the layouts print money.
QString dinheiroRecibo(Decimal valor);
