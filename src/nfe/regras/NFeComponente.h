#pragma once

// The NF-e component: a configuration and a collection of notes, each owning one TNFe and the XML
// reader that fills it. Supplier files are cut into documents and each is read into a new note.

#include "nfe/regras/NFe.h"
#include "nfe/regras/NFeR.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <memory>
#include <vector>

namespace nfe {

// Errors of the NF-e component and its note collection.
class ENFeException : public EDFeException { using EDFeException::EDFeException; };

struct TGeralConfNFe {
    TnfModeloDF ModeloDF = moNFe;
    TnfVersaoDF VersaoDF = ve400;
    TnfTipoEmissao FormaEmissao = teNormal;
};

struct TWebServicesConf {
    TnfTipoAmbiente Ambiente = taHomologacao;
};

struct TConfiguracoesNFe {
    TGeralConfNFe Geral;
    TWebServicesConf WebServices;
};

class NotaFiscal {
public:
    explicit NotaFiscal(const TConfiguracoesNFe &configuracoes);
    NotaFiscal(const NotaFiscal &) = delete;
    NotaFiscal &operator=(const NotaFiscal &) = delete;

    // Keeps the document's text and fills NFe through the XML reader. Always true; the reader's
    // errors pass through unchanged.
    bool LerTextoXML(const QString &texto);

    TNFe NFe;
    QByteArray TextoRecebido; // the document in UTF-8 with a UTF-8 declaration in front
    QByteArray TextoAssinado; // the same when it holds a signature, else empty
    QString ArquivoDeOrigem;

private:
    TNFeR m_leitor;
};

class TNFeComponente;

class TNotasFiscais {
public:
    explicit TNotasFiscais(TNFeComponente &dono) : m_dono(dono) {}
    TNotasFiscais(const TNotasFiscais &) = delete;
    TNotasFiscais &operator=(const TNotasFiscais &) = delete;

    void Clear() { m_notas.clear(); }
    // A new note whose document carries the configuration's values.
    NotaFiscal *Add();
    // Index from 0; outside the collection raises ENFeException.
    NotaFiscal *GetItem(int indice) const;
    NotaFiscal &operator[](int indice) const { return *GetItem(indice); }
    int Count() const { return int(m_notas.size()); }

    // XML: reads the whole file and loads it with CarregarDeTexto; the notes it adds get
    // ArquivoDeOrigem. A file that cannot be read raises ENFeException. The generate flag belongs
    // to emission, which this program does not do: it is ignored.
    bool CarregarDeArquivo(const QString &arquivo, bool gerar = false);
    // Cuts the bytes into documents (a bare NFe at its "</NFe>", an nfeProc at its "</nfeProc>", a
    // procNFe at its "</procNFe>") and reads each into a new note. True when the collection then
    // holds a note. Encoding: a BOM, else the declaration, else UTF-8 when valid, else Windows-1252.
    bool CarregarDeTexto(const QByteArray &bytes, bool gerar = false);
    bool CarregarDeTexto(const QString &texto, bool gerar = false);

    // TXT: false when the file is missing or not a TXT note (nothing added); else one note per A
    // record, each read by its own TNFeRTXT over a new note. Blank lines are skipped. A note the
    // reader refuses raises ErroNFe ("Erro ao ler o campo ...") and is not kept; the notes read
    // before it stay. A header with no A line after it, or a note without items, raises ErroNFe
    // naming the file and what was missing.
    bool CarregarTXTDeArquivo(const QString &arquivo);
    bool CarregarTXTDeTexto(const QString &texto);

    // Why the last load added no note, for the windows to show: the reader's message when it
    // refused the file (the error is still raised), or "Arquivo NFe Inválido" when the text held
    // no note. Empty after a load that added notes.
    const QString &MotivoDaFalha() const { return m_motivo; }

private:
    template <class F>
    bool carregar(F &&f);
    bool carregarDeArquivo(const QString &arquivo);
    bool carregarDeTexto(const QString &texto);
    bool carregarTXTDeArquivo(const QString &arquivo);
    bool carregarTXTDeTexto(const QString &texto, const QString &arquivo);

    QString m_motivo;
    TNFeComponente &m_dono;
    std::vector<std::unique_ptr<NotaFiscal>> m_notas;
};

class TNFeComponente : public QObject {
public:
    explicit TNFeComponente(QObject *dono = nullptr);
    ~TNFeComponente() override;

    TConfiguracoesNFe Configuracoes;
    TNotasFiscais NotasFiscais;
};

// Decodes an XML file's bytes: a BOM, then the encoding declared in the prolog, then UTF-8 when
// the bytes are valid UTF-8, else Windows-1252. Characters outside Windows-1252 become "?".
QString DecodificarXML(const QByteArray &bytes);

// A note's access key: the 44 digits of the protocol's chNFe (with or without "NFe"), else those
// of infNFe's Id; empty when neither holds 44 digits.
QString ChaveDeAcesso(const TNFe &nfe);

} // namespace nfe
