#pragma once

#include "platform/Firebird.h"

#include "platform/ModeloGrade.h"
#include <QStringList>

#include <memory>
#include <vector>

// Grid model over one query. Rows are fetched from a forward-only cursor as the view asks for them
// (canFetchMore/fetchMore), in its own read-only read_committed transaction, which ends as soon as
// the last row is read. Values: Decimal as QVariant of Decimal, dates as QDate, text trimmed. Rows are
// kept as fetched and a cell decoded when asked for, so reading ahead for totals stays cheap.
class ModeloConsulta : public ModeloGrade {
    Q_OBJECT
public:
    explicit ModeloConsulta(QObject *parent = nullptr);
    ~ModeloConsulta() override;

    // Runs the query; `parametros` by name. Any previous rows are dropped.
    void abrir(fb::Conexao &conexao, const QString &sql, const QVariantHash &parametros = {});
    // Reads the same query again from the start (a fresh read_committed view of the data).
    void atualizar();
    void fechar();
    bool aberto() const { return m_aberto; }
    // What the last abrir() ran (a list that re-sorts runs it again with another ORDER BY).
    const QString &sql() const { return m_sql; }
    const QVariantHash &parametros() const { return m_parametros; }
    fb::Conexao *conexao() const { return m_conexao; }
    // Reads every remaining row (totals, exports).
    void buscarTudo();

    int rowCount(const QModelIndex &parent = {}) const override;
    bool canFetchMore(const QModelIndex &parent = {}) const override;
    void fetchMore(const QModelIndex &parent = {}) override;

    QVariant valor(int linha, const QString &coluna) const;
    QVariant valor(int linha, int coluna) const;
    int tamanhoBloco() const { return m_bloco; }
    void definirTamanhoBloco(int linhas) { m_bloco = linhas; }

protected:
    QVariant valorCelula(int linha, int coluna) const override { return valor(linha, coluna); }

private:
    void lerBloco(int linhas);
    void terminarLeitura();

    fb::Conexao *m_conexao = nullptr;
    QString m_sql;
    QVariantHash m_parametros;
    std::unique_ptr<fb::Transacao> m_transacao;
    std::unique_ptr<fb::Comando> m_comando;
    fb::LinhasGuardadas m_linhas;
    int m_visiveis = 0; // rows the view has been told of
    bool m_aberto = false;
    bool m_fim = true;
    int m_bloco = 200;
};
