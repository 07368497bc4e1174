#pragma once

// Shelf labels of the product on the product register's screen: five layouts, chosen by the
// workstation's MODELO_COD_BARRAS, sent to the label printer through ComponenteETQ.

#include "masterdata/regras/Etiquetas.h"
#include "platform/ImpressoraEtiquetas.h"
#include "shell/untSeams.h"

#include <QString>

#include <optional>
#include <utility>

// The platform's input box: the typed text, none when cancelled.
std::optional<QString> caixaEntradaJanela(QString titulo, QString prompt, QString padrao);
extern PontoModal<std::optional<QString>(QString, QString, QString)> pontoCaixaEntrada;

// The number last typed in any label prompt of this run (0 before the first, shown as 1).
extern int ContadorEtiquetas;

// The wrap point of a long description: the position (1-based) of the last blank among
// positions 26 down to 2; 26 when there is none.
int BuscarQuebraLinha(const QString &texto);

// The pieces every label layout of the program shares (the register's and the stock windows').
namespace etiquetas {

inline const QString TituloEntrada = QStringLiteral("Impressão de Etiquetas ");
inline const QString CopiasTres = QStringLiteral("Número de Cópias (3x)");

// Centred in `largura` with blanks (CentralizarTexto).
QString centralizar(const QString &t, int largura);
// Accented letters replaced by plain ones, the case kept.
QString RemoveAcentos(const QString &t);
// Characters `inicio` (1-based) onwards, at most `quantidade`.
QString copiar(const QString &t, int inicio, int quantidade);
// The price with two places and the decimal comma, right-aligned in `largura` ("%3.2f").
QString formatarPreco(Decimal preco, int largura);
// The port: PORTA_IMP_BARRAS, or asked for when it cannot be read ("LPT1" offered).
QString lerPorta(const OpcoesEtiqueta &o);
// The number of a label prompt, offered with the number typed last (ContadorEtiquetas); none
// when cancelled or not a whole number from 1 to 9999 ("Não é um numero válido" told).
// `semMinimo`: below 1 is returned as it is.
std::optional<int> pedirNumero(const QString &prompt, bool semMinimo = false);
// Description lines of the 25-character layouts: 25 characters and the next 25.
std::pair<QString, QString> linhas25(const QString &d);
// `prefixo` and the reference; a single blank without reference.
QString referencia(const ProdutoEtiqueta &p, const QString &prefixo);
// False, with "Produto sem código de barras" told, for a product without barcode.
bool temBarras(const ProdutoEtiqueta &p);

// Deactivates the component at the end of a print, also when sending fails.
struct Ativacao {
    ComponenteETQ &c;
    explicit Ativacao(ComponenteETQ &componente) : c(componente) { c.Ativar(); }
    ~Ativacao() { c.Desativar(); }
};

} // namespace etiquetas

// The labels of one register window. The component keeps the settings the layouts give it
// between prints of the same window.
class EtiquetasProduto {
public:
    EtiquetasProduto();

    ComponenteETQ componente;

    // Prints layout MODELO_COD_BARRAS (1 to 5) of the product; any other layout prints nothing.
    // Messages and prompts go through the modal entry points; a printer that cannot be
    // activated raises ErroEtiqueta with the port named, nothing sent.
    void ImprimirEtiquetas(const OpcoesEtiqueta &opcoes, const ProdutoEtiqueta &produto);

    void ImprimirEtiquetasPequenas(const OpcoesEtiqueta &opcoes, const ProdutoEtiqueta &produto);
    void ImprimirEtiquetasMedias(const OpcoesEtiqueta &opcoes, const ProdutoEtiqueta &produto);
    void ImprimirEtiquetasLinha(const OpcoesEtiqueta &opcoes, const ProdutoEtiqueta &produto, const QString &porta);
    void ImprimirEtiquetasDuplas(const OpcoesEtiqueta &opcoes, const ProdutoEtiqueta &produto);
    void imprimiretqaba2(const OpcoesEtiqueta &opcoes, const ProdutoEtiqueta &produto);
};
