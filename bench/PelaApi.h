#pragma once

// The bare-client baselines of the benchmarks: statements through the Firebird client API alone,
// on the same database and in the same run as the program's own way.

#include "ApoioBench.h"

#include <QByteArray>

#include <ibase.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <vector>

namespace bench {

// A statement through the client API alone, prepared once and run as often as asked: text
// parameters, every row fetched (SELECT) or the row returned (RETURNING).
class ComandoApi {
public:
    ComandoApi(fb::Conexao &c, fb::Transacao &t, const char *sql) : m_sql(sql)
    {
        isc_dsql_allocate_statement(m_st, c.handle(), &m_stmt);
        m_saida = static_cast<XSQLDA *>(std::calloc(1, XSQLDA_LENGTH(8)));
        m_saida->version = SQLDA_VERSION1;
        m_saida->sqln = 8;
        if (isc_dsql_prepare(m_st, t.handle(), &m_stmt, 0, sql, SQL_DIALECT_V6, m_saida))
            throw std::runtime_error(sql);
        if (m_saida->sqld > m_saida->sqln) { // a wider statement: room for all of its columns
            const short n = m_saida->sqld;
            std::free(m_saida);
            m_saida = static_cast<XSQLDA *>(std::calloc(1, XSQLDA_LENGTH(n)));
            m_saida->version = SQLDA_VERSION1;
            m_saida->sqln = n;
            if (isc_dsql_describe(m_st, &m_stmt, SQL_DIALECT_V6, m_saida))
                throw std::runtime_error(sql);
        }
        m_buf.resize(std::size_t(m_saida->sqld));
        m_ind.resize(std::size_t(m_saida->sqld));
        for (int i = 0; i < m_saida->sqld; ++i) {
            m_buf[std::size_t(i)].resize(std::size_t(m_saida->sqlvar[i].sqllen) + 2);
            m_saida->sqlvar[i].sqldata = m_buf[std::size_t(i)].data();
            m_saida->sqlvar[i].sqlind = &m_ind[std::size_t(i)];
        }
        char tipoInfo[] = {isc_info_sql_stmt_type};
        char resposta[16];
        isc_dsql_sql_info(m_st, &m_stmt, sizeof tipoInfo, tipoInfo, sizeof resposta, resposta);
        m_tipo = isc_vax_integer(resposta + 3, short(isc_vax_integer(resposta + 1, 2)));
    }
    ~ComandoApi()
    {
        isc_dsql_free_statement(m_st, &m_stmt, DSQL_drop);
        std::free(m_saida);
    }
    ComandoApi(const ComandoApi &) = delete;
    ComandoApi &operator=(const ComandoApi &) = delete;

    // The number of rows that came back.
    int executar(fb::Transacao &t, const std::vector<QByteArray> &parametros)
    {
        XSQLDA *entrada = static_cast<XSQLDA *>(std::calloc(1, XSQLDA_LENGTH(std::max<std::size_t>(1, parametros.size()))));
        entrada->version = SQLDA_VERSION1;
        entrada->sqln = short(std::max<std::size_t>(1, parametros.size()));
        entrada->sqld = short(parametros.size());
        short zero = 0;
        for (std::size_t i = 0; i < parametros.size(); ++i) {
            XSQLVAR &v = entrada->sqlvar[i];
            v.sqltype = SQL_TEXT + 1;
            v.sqllen = short(parametros[i].size());
            v.sqldata = const_cast<char *>(parametros[i].constData());
            v.sqlind = &zero;
        }
        int linhas = 0;
        if (m_tipo == isc_info_sql_stmt_select) {
            if (isc_dsql_execute(m_st, t.handle(), &m_stmt, SQL_DIALECT_V6, parametros.empty() ? nullptr : entrada))
                throw std::runtime_error(m_sql);
            while (isc_dsql_fetch(m_st, &m_stmt, SQL_DIALECT_V6, m_saida) == 0)
                ++linhas;
            isc_dsql_free_statement(m_st, &m_stmt, DSQL_close);
        } else {
            if (isc_dsql_execute2(m_st, t.handle(), &m_stmt, SQL_DIALECT_V6, parametros.empty() ? nullptr : entrada,
                                  m_saida->sqld ? m_saida : nullptr))
                throw std::runtime_error(m_sql);
            linhas = m_saida->sqld > 0 ? 1 : 0;
        }
        std::free(entrada);
        return linhas;
    }

private:
    const char *m_sql;
    ISC_STATUS_ARRAY m_st;
    isc_stmt_handle m_stmt = 0;
    XSQLDA *m_saida = nullptr;
    std::vector<std::vector<char>> m_buf;
    std::vector<short> m_ind;
    int m_tipo = 0;
};

// One statement through the client API alone, prepared for this one run; the rows that came back.
inline int consultaPelaApi(fb::Conexao &c, fb::Transacao &t, const char *sql, const std::vector<QByteArray> &parametros)
{
    return ComandoApi(c, t, sql).executar(t, parametros);
}

// The bare client: prepares and runs a statement without parameters and fetches up to `linhas`
// of its rows (every row when negative) into room for `colunas` columns; the rows fetched.
inline int executarNaApi(fb::Conexao &c, fb::Transacao &t, const QByteArray &sql, int linhas = -1, int colunas = 64)
{
    ISC_STATUS_ARRAY st;
    isc_stmt_handle stmt = 0;
    isc_dsql_allocate_statement(st, c.handle(), &stmt);
    XSQLDA *sqlda = static_cast<XSQLDA *>(std::calloc(1, XSQLDA_LENGTH(colunas)));
    sqlda->version = SQLDA_VERSION1;
    sqlda->sqln = short(colunas);
    if (isc_dsql_prepare(st, t.handle(), &stmt, 0, sql.constData(), SQL_DIALECT_V6, sqlda))
        std::abort();
    std::vector<std::vector<char>> buf(size_t(sqlda->sqld));
    std::vector<short> ind(size_t(sqlda->sqld));
    for (int i = 0; i < sqlda->sqld; ++i) {
        buf[size_t(i)].resize(size_t(sqlda->sqlvar[i].sqllen) + 2);
        sqlda->sqlvar[i].sqldata = buf[size_t(i)].data();
        sqlda->sqlvar[i].sqlind = &ind[size_t(i)];
    }
    isc_dsql_execute(st, t.handle(), &stmt, SQL_DIALECT_V6, nullptr);
    int n = 0;
    while ((linhas < 0 || n < linhas) && sqlda->sqld > 0 && isc_dsql_fetch(st, &stmt, SQL_DIALECT_V6, sqlda) == 0)
        ++n;
    isc_dsql_free_statement(st, &stmt, DSQL_drop);
    std::free(sqlda);
    return n;
}

} // namespace bench
