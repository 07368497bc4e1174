#pragma once

// The counters that number the shop's records (TBCODIGOS2) and the check that a database has the
// tables the program needs.

#include "platform/Firebird.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <cstdint>

// Settings that cannot start the program (Config.dat without a path, ...).
class ErroConfiguracao : public fb::Erro {
public:
    using fb::Erro::Erro;
};

// Raises ErroConfiguracao naming the database and the first table it lacks; an entry
// "TABELA.COLUNA" also asks for that column.
void verificarTabelas(fb::Conexao &conexao, const QStringList &tabelas);

// Counter logic on any connection (the data module and tests share it). A counter locked by
// another workstation is waited for up to `prazoSegundos` in all, then raises fb::ErroBloqueio.
QString gerarCodigo(fb::Conexao &conexao, const QString &tabela, int tamanho, int prazoSegundos = 5);
QStringList gerarCodigos(fb::Conexao &conexao, const QString &tabela, int quantos, int tamanho, int prazoSegundos = 5);
// One number of each counter (name, width), drawn together in one short transaction and committed
// at once: a posting that needs several numbers commits the counters once, not once per number.
QStringList gerarCodigosJuntos(fb::Conexao &conexao, const QList<QPair<QString, int>> &contadores, int prazoSegundos = 5);
// Several counters at once, `quantos` consecutive numbers of each (filled to `tamanho`), drawn in
// one short transaction and committed at once, rows taken in name order; the numbers come back in
// the order asked, one list per counter.
struct PedidoCodigos {
    QString tabela;
    int quantos = 1;
    int tamanho = 0;
};
QList<QStringList> gerarBlocosJuntos(fb::Conexao &conexao, const QList<PedidoCodigos> &pedidos, int prazoSegundos = 5);

// While one lives, the counters it names draw ahead on its connection: a number asked of them is
// taken from a block drawn at once (`bloco` numbers, or as many as asked when more), so a run of
// many saves commits a counter once per block, not once per number. Numbers left in a block when
// it ends stay unused, as any drawn number may; no other workstation ever receives them.
class ReservaCodigos {
public:
    ReservaCodigos(fb::Conexao &conexao, const QList<QPair<QString, int>> &blocos);
    ~ReservaCodigos();
    ReservaCodigos(const ReservaCodigos &) = delete;
    ReservaCodigos &operator=(const ReservaCodigos &) = delete;

    struct Bloco {
        int tamanho = 0;            // numbers drawn at a time
        std::int64_t proximo = 0;   // next number to hand out
        std::int64_t ultimo = -1;   // last number of the block held
        bool semNumero = false;     // the block began a counter without number
    };
    fb::Conexao &conexao() { return m_conexao; }
    Bloco *bloco(const QString &chave);

private:
    fb::Conexao &m_conexao;
    QHash<QString, Bloco> m_blocos;
    ReservaCodigos *m_anterior;
};

// Raises the counter to at least `minimo` (never lowers it), its row created when absent, committed
// at once with the same lock wait; returns the counter's value afterwards. After codes were written
// by hand or imported, the next GerarCodigo gives a number above them.
std::int64_t elevarContador(fb::Conexao &conexao, const QString &tabela, std::int64_t minimo, int prazoSegundos = 5);
// The same on the caller's transaction, committed with it (a batch of imported rows and the
// counter over their keys go in together); a row another workstation holds is tried again for
// `prazoSegundos`.
std::int64_t elevarContador(fb::Transacao &t, const QString &tabela, std::int64_t minimo, int prazoSegundos = 5);
