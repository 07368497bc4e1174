#pragma once

// What the two product registers share around the product they show: the searches (each asks
// for its text and answers the product found, or empty after its message), the serial reader's
// code, the previous/next buttons and how a refused save is told.

#include "platform/Firebird.h"

#include <QString>

#include <exception>

class QLineEdit;
class QPushButton;

// F8: the code typed, filled with "0" to 8; empty when nothing is typed.
QString pedirCodigoProduto();
// F9: the product of the barcode typed.
QString buscarProdutoPorBarras(fb::Conexao &conexao);
// F11: the product of the reference typed (or of its manufacturer's number, `comNumFab`). A failed
// search says "Produto não encontrado" ("Erro: Produto não encontrado" when it raised an error
// and `erroProprio`).
QString buscarProdutoPorReferencia(fb::Conexao &conexao, bool comNumFab, bool erroProprio);
// "?" beside the scale code.
QString buscarProdutoPorBalanca(fb::Conexao &conexao);
// A code read by the serial reader while browsing: its digits searched as a barcode.
QString buscarProdutoLido(fb::Conexao &conexao, const QString &lido);
// A code read while editing goes into the barcode field (cut to `largura`); when another product
// has it (`conferir`), "Produto ja cadastrado!" and the field is emptied.
void barrasLidoNaEdicao(fb::Conexao &conexao, const QString &lido, QLineEdit *barras, int largura,
                        const QString &codAtual, bool conferir);
// "<< Anterior" / "Próximo >>": the code found from `atual`, enabling the other button; with
// nothing on that side the pressed one disables itself and the answer is empty.
QString navegarProduto(fb::Conexao &conexao, QString (*buscar)(fb::Conexao &, const QString &), const QString &atual,
                       QPushButton *este, QPushButton *outro);
// A save refused by the database: logged as "CAD. PRODUTOS" without showing, then "Erro ao
// gravar produto" with the database's message.
void avisarFalhaProduto(const std::exception &e);
