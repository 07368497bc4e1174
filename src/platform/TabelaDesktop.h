#pragma once

// Tables of the desktop databases that other shop systems leave behind: Paradox (.DB, with its
// .MB memo file) and dBase (.DBF). One interface for both: a named file in a folder (the name
// matched without regard to case), its fields, its row count and its rows in file order, each
// value typed and a null kept as null. Texts are decoded from the table's own code page.

#include "platform/Decimal.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

#include <memory>
#include <optional>
#include <stdexcept>
#include <variant>
#include <vector>

// A table that cannot be found or read; the message, in Portuguese, names the file.
class ErroTabelaDesktop : public std::runtime_error {
public:
    explicit ErroTabelaDesktop(const QString &mensagem)
        : std::runtime_error(mensagem.toStdString()), m_mensagem(mensagem) {}
    const QString &mensagem() const { return m_mensagem; }

private:
    QString m_mensagem;
};

// The file (or its folder) is not there: "Arquivo não encontrado: " + file and folder.
class ErroArquivoNaoEncontrado : public ErroTabelaDesktop {
    using ErroTabelaDesktop::ErroTabelaDesktop;
};

// The kind of value a field gives.
enum class TipoCampoDesktop { Texto, Inteiro, Numero, Real, Data, Hora, DataHora, Logico, Memo, Bytes };

struct CampoDesktop {
    QString nome;          // as the table spells it
    TipoCampoDesktop tipo = TipoCampoDesktop::Texto;
    char tipoOriginal = 0; // the table's own letter: A, $, N, D, L, +, M ... or C, N, D, L, F
    int tamanho = 0;
    int decimais = 0;
};

// One value of a row. dBase numbers keep their text exactly (Decimal); Paradox numbers and money
// are the file's floating values (double).
class ValorDesktop {
public:
    using Dado = std::variant<std::monostate, QString, std::int64_t, Decimal, double, QDate, QTime, QDateTime,
                              bool, QByteArray>;
    ValorDesktop() = default;
    template<typename T>
    ValorDesktop(T v) : m_dado(std::move(v)) {}

    bool nulo() const { return std::holds_alternative<std::monostate>(m_dado); }
    const Dado &dado() const { return m_dado; }

    // The value as text: texts as they are, numbers in plain notation ("12.5"), dates as
    // yyyy-MM-dd, logicals "S"/"N"; null gives the empty text.
    QString texto() const;
    // A number as an exact value: a floating value through its shortest decimal text (19.99 is
    // 19.99, not 19.9899...), a text parsed with "." or ","; none for null or what is no number.
    std::optional<Decimal> numero() const;
    std::optional<QDate> data() const;
    std::optional<bool> logico() const;

private:
    Dado m_dado;
};

class TabelaDesktop {
public:
    virtual ~TabelaDesktop() = default;

    // The file as found on disk (its folder and the name as spelled there).
    const QString &arquivo() const { return m_arquivo; }
    const std::vector<CampoDesktop> &campos() const { return m_campos; }
    // Position of a field by name, without regard to case; -1 when the table lacks it.
    int indice(const QString &nome) const;

    // Rows that proxima() will give (deleted dBase records are not counted).
    virtual int linhas() const = 0;
    // Moves to the next row in file order; false at the end. Throws ErroTabelaDesktop when the
    // file cannot be read further.
    virtual bool proxima() = 0;
    // 1-based number of the current row among those given so far (0 before the first).
    int linhaAtual() const { return m_linhaAtual; }

    virtual ValorDesktop valor(int indice) const = 0;
    // Throws ErroTabelaDesktop naming the field when the table lacks it.
    ValorDesktop valor(const QString &nome) const;

protected:
    QString m_arquivo;
    std::vector<CampoDesktop> m_campos;
    int m_linhaAtual = 0;
};

// The file of this name in the folder, compared without regard to case; empty when absent.
QString localizarArquivo(const QString &pasta, const QString &nome);

// Opens "nome" in "pasta": ".DB" as Paradox (its ".MB" beside it for memos), ".DBF" as dBase.
// Throws ErroArquivoNaoEncontrado or ErroTabelaDesktop (the file and the reason).
std::unique_ptr<TabelaDesktop> abrirTabelaDesktop(const QString &pasta, const QString &nome);
std::unique_ptr<TabelaDesktop> abrirParadox(const QString &pasta, const QString &nome);
std::unique_ptr<TabelaDesktop> abrirDbase(const QString &pasta, const QString &nome);

// Bytes in a code page named as iconv names it ("CP1252", "CP850") to text; bytes the code page
// lacks become U+FFFD. An unknown code page reads as Windows-1252.
QString decodificarCodePage(const QByteArray &bytes, const QByteArray &codePage);
// The iconv name of a dBase language byte (LDID), or of a ".cpg" text; empty when unknown.
QByteArray codePageDbase(int ldid);
QByteArray codePageDeCpg(const QString &conteudo);
