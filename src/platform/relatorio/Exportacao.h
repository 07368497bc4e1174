#pragma once

// The export filters every preview offers, with the captions the program shows.

#include "platform/relatorio/Relatorio.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace rel {

enum class FormatoExportacao { Rtf, TextoLX300, Xlsx, Html, Pdf };

struct FiltroExportacao {
    FormatoExportacao formato;
    QString nome;      // "Documento do Word", ...
    QString extensao;  // without the dot
};

// In the order the preview lists them.
const std::vector<FiltroExportacao> &filtrosExportacao();
const FiltroExportacao &filtro(FormatoExportacao formato);

// Writes the document to `arquivo` in the format. In text mode a file named as a port (".../LPT1")
// stands for that port: the printer gets the bytes. Throws ErroRelatorio with a message for the user.
void exportar(const Documento &documento, FormatoExportacao formato, const QString &arquivo);

// Rich text for word processors: one paragraph per printed line, tab stops at the columns.
QByteArray documentoRtf(const Documento &documento);
// Web page: each page a block with its texts placed by CSS2 absolute positions.
QByteArray documentoHtml(const Documento &documento);
// Spreadsheet: one row per printed line, a cell per column, numbers kept as numbers.
void gravarXlsx(const Documento &documento, const QString &arquivo);

// Text mode of a dot-matrix printer ("Epson LX300"): 17 characters per inch, 6 lines per inch,
// accents taken out, rules from the printer's graphic character set, a form feed after each page.
struct ModoTexto {
    static constexpr double CaracteresPorPolegada = 17;
    static constexpr double LinhasPorPolegada = 6;
};
// The pages as plain lines of text (Unicode, rules as "─"); what the printer receives, before codes.
std::vector<QStringList> paginasTexto(const Documento &documento);
// The bytes sent to the printer: ESC/P set-up, the lines, a form feed after each page.
QByteArray documentoTexto(const Documento &documento);

} // namespace rel
