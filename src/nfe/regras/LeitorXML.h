#pragma once

// Reads an XML document by plain text search, without a tree: a group (an element with everything
// inside it) is cut out by name, level and occurrence, and fields and attributes are read from the
// current group, converted by a type code. Groups are views into the document's text, so reading
// copies nothing but the values. The document is read once for its tags (every "<" and the name
// after it, by name): a search inside the document goes straight to its name's occurrences.

#include "nfe/regras/NFe.h"

#include <QHash>
#include <QString>
#include <QStringView>
#include <QVariant>

#include <vector>

namespace nfe {

// Type codes of typed field reading (shared with the TXT reader).
enum CodigoTipo : int {
    tcStr = 0,     // text, decoded
    tcInt = 1,     // integer: digits only
    tcDat = 2,     // yyyy-mm-dd
    tcDatHor = 3,  // yyyy-mm-ddThh:nn:ss (or dd/mm/yyyy hh:nn:ss)
    tcEsp = 4,     // raw text, not decoded
    tcDe2 = 5,     // numbers, "." or "," as separator
    tcDe3 = 6,
    tcDe4 = 7,
    tcDe10 = 8,
    tcHor = 9,     // hh:nn:ss
    tcDe6 = 10,
    tcDatCFe = 11, // yyyymmdd
    tcHorCFe = 12, // hhnnss
    tcDatVcto = 13, // dd/mm/yyyy
    tcDatHorCFe = 14 // yyyymmddhhnnss
};

class TLeitor {
public:
    static constexpr int Niveis = 11;

    TLeitor() = default;
    TLeitor(const TLeitor &) = delete;
    TLeitor &operator=(const TLeitor &) = delete;

    // The whole document (level 0); resets the levels and the current group.
    void setArquivo(QString texto);
    const QString &Arquivo() const { return m_arquivo; }

    // The current group: what the field and attribute readers search.
    QStringView Grupo() const { return m_grupo; }
    void setGrupo(QStringView grupo) { m_grupo = grupo; } // a view into Arquivo
    void setGrupoDocumento() { m_grupo = m_arquivo; }
    QStringView TextoDoNivel(int nivel) const;

    // Cuts occurrence `ocorrencia` (from 1) of group `tag` out of the text of level nivel-1; the
    // group ends at the first closing of `tagFim` (or of `tag`). Empty when not found; the level
    // then keeps its previous text.
    QStringView IsolarGrupo(int nivel, QStringView tag, int ocorrencia = 1, QStringView tagFim = {});

    // The list rule: every occurrence of `tag` in the text of level nivel-1, in order, each made
    // the current group while `ler` runs.
    template <class F>
    void ParaCadaGrupo(int nivel, QStringView tag, F ler)
    {
        if (nivel < 1 || nivel >= Niveis)
            return;
        m_niveis[0] = m_base;
        const QStringView pai = m_niveis[nivel - 1];
        qsizetype cursor = 0;
        while (!isolarDe(nivel, tag, {}, pai, cursor).isEmpty())
            ler();
    }

    // Field `tag` of the current group converted by type code; see CodigoTipo. A code above 14
    // raises ErroNFe. Dates, times and date-times that do not hold one raise ErroNFe naming the tag.
    QVariant LerValorTipado(int codigo, QStringView tag, QStringView tagParada = {});
    // Attribute of the current group (after tag `tag` when given), decoded; empty when absent.
    QString LerValorAtributo(QStringView atributo, QStringView tag = {});
    // CNPJ of the current group, or its CPF when the CNPJ is empty.
    QString LerCNPJCPF();

    // Typed forms of LerValorTipado, as the readers store them.
    QString lerTexto(QStringView tag);  // code 0
    QString lerBruto(QStringView tag);  // code 4
    int lerInteiro(QStringView tag);    // code 1
    Decimal lerDecimal(QStringView tag); // codes 5 to 8 and 10 into a fixed field
    // A quantity (qCom, qTrib): as lerDecimal, refused by the item when four places cannot hold it.
    Decimal lerQuantidade(QStringView tag, int item, const QString &descricao);
    double lerDouble(QStringView tag);  // the same into a floating field
    QDateTime lerDataHora(int codigo, QStringView tag); // codes 2, 3, 11, 13, 14
    QTime lerHora(int codigo, QStringView tag);         // codes 9, 12
    // The raw value of a field, trimmed (empty when absent).
    QString valorBruto(QStringView tag, QStringView tagParada = {});

    // Reading inside one element of the document: it becomes level 0 and the deeper levels are
    // emptied, so nothing of another element is read. Restored by `restaurarBase`.
    void definirBase(QStringView texto);
    void restaurarBase();
    // Makes `texto` (a view into Arquivo) the group of `nivel` and the current group.
    void definirNivel(int nivel, QStringView texto);
    // Values read while set lose their CR LF pairs (the item rule).
    void setSemQuebraDeLinha(bool sem) { m_semCRLF = sem; }

private:
    // A "<" of the document and the end of the name after it (at a ">", " ", ":" or "<").
    struct Marca {
        qsizetype pos;
        qsizetype fimNome;
    };
    struct Ocorrencias {
        std::vector<Marca> aberturas, fechamentos; // in document order
    };
    // The occurrences of `nome` (any case) and where `texto` starts in the document; nullptr when
    // `texto` is no view into the document or the name is none the tags can hold: then the text
    // itself is searched.
    const Ocorrencias *ocorrencias(QStringView texto, QStringView nome, qsizetype &inicio) const;
    // Positions relative to the text searched; -1 when absent.
    qsizetype acharAbertura(QStringView texto, QStringView tag) const;
    qsizetype acharFechamento(QStringView texto, QStringView nome, qsizetype de, qsizetype &tamanho,
                              bool soComMaior = false) const;
    void acharMarcas(QStringView g, QStringView tag, qsizetype &abre, qsizetype &fecha) const;

    QStringView isolarDe(int nivel, QStringView tag, QStringView tagFim, QStringView texto, qsizetype &cursor);
    QStringView valor(QStringView tag, QStringView tagParada) const;
    QString sem(QStringView valor) const;
    [[noreturn]] void conteudoInvalido(QStringView tag, QStringView valor) const;

    QString m_arquivo;
    QString m_grupoProprio;
    QStringView m_base;
    QStringView m_grupo;
    QStringView m_niveis[Niveis];
    bool m_semCRLF = false;
    // The tags of the document, read at the first search.
    mutable bool m_indexado = false;
    mutable QString m_maiusculas; // the document with its ASCII letters in upper case: the names' keys
    mutable QHash<QStringView, Ocorrencias> m_marcas;
};

} // namespace nfe
