#pragma once

#include "platform/Firebird.h"

#include "platform/ModeloGrade.h"

#include <QStringList>
#include <QVariantHash>

#include <deque>
#include <optional>
#include <vector>

// A list read in the order of one unique, indexed key expression. The query is described in parts
// so that the model can read it from any point, both ways.
struct ConsultaChaveada {
    QString colunas;  // select list, e.g. "COD, NOME, ENDERECO"
    QString tabela;   // FROM
    QString chave;    // unique order expression, indexed ascending and descending
    QString filtro;   // extra condition (may be empty), with :NAMED parameters
    QVariantHash parametros;
};

// Grid model over a whole, possibly large, list that never reads the table to find a row: it is
// positioned at any key by an indexed query and reads blocks of rows below (canFetchMore /
// fetchMore, as the view scrolls down) and above (buscarAcima, as it scrolls up). Each block is
// read in a read-only read_committed transaction that ends with the block.
class ModeloChaveado : public ModeloGrade {
    Q_OBJECT
public:
    explicit ModeloChaveado(QObject *parent = nullptr);

    // Opens the list at its first row.
    void abrir(fb::Conexao &conexao, const ConsultaChaveada &consulta);
    // Reads the list again around `chave` (the first row whose key is at or after it) and returns
    // that row, or -1 when the list has no row from there on (then it is read from the start).
    int posicionar(const QString &chave);
    void fechar();
    bool aberto() const { return m_aberto; }
    const ConsultaChaveada &consulta() const { return m_consulta; }

    // The smallest key of the rows of the list that satisfy `condicao` (SQL with :NAMED
    // parameters) and, when `depoisDe` is given, come after it.
    std::optional<QString> localizar(const QString &condicao, const QVariantHash &parametros,
                                     const std::optional<QString> &depoisDe = std::nullopt) const;

    // Rows above the first one read can still be read.
    bool podeBuscarAcima() const { return m_aberto && !m_inicio; }
    // Reads one block above; returns how many rows came in at the top.
    int buscarAcima();

    int rowCount(const QModelIndex &parent = {}) const override;
    bool canFetchMore(const QModelIndex &parent = {}) const override;
    void fetchMore(const QModelIndex &parent = {}) override;

    QVariant valor(int linha, const QString &coluna) const;
    QString chave(int linha) const;
    int linhaDaChave(const QString &chave) const;
    int tamanhoBloco() const { return m_bloco; }
    void definirTamanhoBloco(int linhas) { m_bloco = linhas; }

protected:
    QVariant valorCelula(int linha, int coluna) const override
    {
        return m_linhas[static_cast<std::size_t>(linha)][static_cast<std::size_t>(coluna)];
    }

private:
    struct Bloco {
        std::vector<std::vector<QVariant>> linhas;
        std::vector<QString> chaves;
    };
    // One block after (or at, with `incluir`) the key, or before it (`acima`), or from the start.
    Bloco lerBloco(const std::optional<QString> &chave, bool acima, bool incluir);
    QString montarWhere(const QString &extra) const;

    fb::Conexao *m_conexao = nullptr;
    ConsultaChaveada m_consulta;
    std::deque<std::vector<QVariant>> m_linhas;
    std::deque<QString> m_chaves;
    bool m_aberto = false;
    bool m_inicio = true; // the first row of the list is read
    bool m_fim = true;    // the last row of the list is read
    int m_bloco = 100;
};
