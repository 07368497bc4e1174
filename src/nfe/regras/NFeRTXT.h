#pragma once

// Reads one NF-e in the TXT layout into a TNFe: the header and version are checked, and every
// record line is handed to its handler, which finds each field by name in the version's layout.

#include "nfe/regras/LayoutTXT.h"
#include "nfe/regras/NFe.h"

#include <QByteArray>
#include <QStringList>
#include <QVariant>

#include <vector>

namespace nfe {

class TNFeRTXT {
public:
    // The document is expected new: the reader sets and appends, it clears nothing.
    explicit TNFeRTXT(TNFe &nfe) : NFe(nfe) {}

    // False when no file of that name exists; else its lines replace ConteudoArquivo. A file that
    // exists but cannot be read raises ErroNFe.
    bool AbrirArquivoTXT(const QString &arquivo);
    // The lines of a text already in memory (a BOM, else valid UTF-8, else Windows-1252).
    void CarregarTexto(QStringView texto);

    // True when the lines held a TXT note and every record was read; false when they are not a TXT
    // note (the document untouched). Blank lines are skipped wherever they stand. A header without
    // an A line or a version that no layout has ("Versão do leiaute TXT não suportada: 5.00")
    // raises ErroNFe with the document untouched. A line with fewer fields than a wanted position
    // reads it empty; fields beyond the layout's list are never read. A 3.10 or 4.00 file is read
    // by the table it follows (the layout's, today's, the item in the XML group's order), seen
    // where its I records hold the CFOP, and W02 by the list whose totals agree with the items
    // (LayoutTXT::formasW02). The lines are read as one note: a file of several
    // notes is cut at its A records first (TNotasFiscais::CarregarTXTDeArquivo). A field that does
    // not convert raises ErroNFe ("Erro ao ler o campo qCom. Conteúdo inválido = CX"); so does a
    // note read at the wrong places, caught by its content: an item's CFOP without four digits, or
    // W02's vProd other than the sum of the items' vProd with indTot 1 ("Os totais do registro W02
    // não conferem com os itens da nota"). The caller drops a refused note whole.
    bool LerNotaTXT();

    // The text of field `campo` of the current record, leading blanks removed; empty when the
    // version's layout has no line for the record or does not list the name, or the line is short.
    QString ValorDoCampo(QStringView campo) const { return valor(campo).toString(); }
    // Field `campo` of the current record converted by type code (0 to 9).
    QVariant LerValorTipado(int codigo, QStringView campo);
    // Reads one record line (as LerNotaTXT prepares it: "§" + line + "|").
    void LerLinhaRegistro(const QString &linha);

    TNFe &NFe;
    QStringList ConteudoArquivo;
    QString Registro;
    QString ID;

    // Whether a text's first line is a TXT note's header.
    static bool EhCabecalhoTXT(QStringView primeiraLinha);
    // Decodes a TXT file's bytes: a BOM, else valid UTF-8, else Windows-1252 byte for byte.
    static QString DecodificarBytes(QByteArrayView bytes);
    // Splits a text into lines at CR LF, CR or LF.
    static QStringList Linhas(QStringView texto);
    // The record id of a line as the file has it: the text before the first "|", upper-cased.
    static QString IdDaLinha(QStringView linha);
    // The note's identifier from the A line's field: "NFe" and the 44-digit key, written after
    // "NFe" or "NFCe" or alone; empty when the field holds no key ("NFCe", "NFe1").
    static QString IdDaLinhaA(QStringView identificador);
    // Whether a line is blank (nothing but blanks): such lines are skipped.
    static bool LinhaEmBranco(QStringView linha);
    // Number of fields of a record line as the file has it: "W02|1|2|" and "W02|1|2" carry two.
    static int QuantidadeDeCampos(QStringView linha);

private:
    QStringView valor(QStringView campo) const;
    bool listado(QStringView campo) const;
    void escolherFormas();
    void conferirNota();
    [[noreturn]] void invalido(QStringView campo, QStringView v) const;
    QString texto(QStringView campo);
    QString bruto(QStringView campo);
    int inteiro(QStringView campo);
    Decimal decimal(QStringView campo);
    // qCom, qTrib: refused by the item when four places cannot hold the quantity.
    Decimal quantidade(QStringView campo, const TProd &p);
    double duplo(QStringView campo);
    QDateTime data(int codigo, QStringView campo);
    QTime hora(QStringView campo);

    bool antes310() const { return m_versao == u"1.10" || m_versao == u"2.00"; }
    bool versao400() const { return m_versao == u"4.00"; }

    void registroIde();
    void registroNFref();
    void registroEmit();
    void registroDest();
    void registroLocal();
    void registroTotal();
    void registroTransp();
    void registroCobrPag();
    void registroInfAdic();
    void registroItem();
    void registroProdDetalhe();
    void registroICMS();
    void registroImposto();

    TDetCollectionItem &ultimoItem();

    const LayoutTXT *m_layout = nullptr;
    const LayoutTXT *m_layoutW02 = nullptr; // W02 may follow another list than the other records
    int m_itensComProduto = 0;              // I records read
    std::vector<bool> m_entraNoTotal;       // per item: its vProd enters W02's vProd
    std::vector<bool> m_servico;            // per item: it has an ISSQN group (U), a service
    int m_cfopInvalido = -1;                // first item whose CFOP is not four digits
    bool m_leuW02 = false;
    QString m_versao;
    QString m_idCampos; // the id whose layout line places the current record's fields
    int m_quantidade = -1; // field count of the current record
    std::vector<qsizetype> m_separadores; // positions of "|" in Registro
};

} // namespace nfe
