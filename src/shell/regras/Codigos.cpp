#include "shell/regras/Codigos.h"

#include "shell/regras/untStringCollection.h"

#include <QElapsedTimer>
#include <QMap>
#include <QThread>

#include <algorithm>
#include <random>

void verificarTabelas(fb::Conexao &conexao, const QStringList &tabelas)
{
    fb::Transacao t(conexao, fb::OpcoesTransacao::leitura());
    fb::Comando c(t, QStringLiteral("SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = :T"));
    fb::Comando col(t, QStringLiteral("SELECT 1 FROM RDB$RELATION_FIELDS "
                                      "WHERE RDB$RELATION_NAME = :T AND RDB$FIELD_NAME = :C"));
    for (const QString &nome : tabelas) {
        const QString tabela = nome.section(u'.', 0, 0);
        const QString coluna = nome.section(u'.', 1);
        c.definir(QStringLiteral("T"), tabela);
        if (!c.executarUmaLinha())
            throw ErroConfiguracao(QStringLiteral("O banco de dados %1 não tem a tabela %2.")
                                       .arg(conexao.caminho(), tabela));
        c.fecharCursor();
        if (coluna.isEmpty())
            continue;
        col.definir(QStringLiteral("T"), tabela).definir(QStringLiteral("C"), coluna);
        if (!col.executarUmaLinha())
            throw ErroConfiguracao(QStringLiteral("O banco de dados %1 não tem a coluna %2 da tabela %3.")
                                       .arg(conexao.caminho(), coluna, tabela));
        col.fecharCursor();
    }
}

namespace {

// Runs `tentativa` (given the milliseconds left) until it gets past a counter row that another
// workstation's unfinished draw holds, but only for a few seconds in all: then the caller hears of it.
template<typename Tentativa>
auto noPrazo(const QString &chave, int prazoSegundos, Tentativa tentativa)
{
    static thread_local std::minstd_rand aleatorio(std::random_device{}());
    const qint64 prazo = qint64(std::max(prazoSegundos, 1)) * 1000;
    QElapsedTimer relogio;
    relogio.start();
    for (;;) {
        try {
            return tentativa(prazo - relogio.elapsed());
        } catch (const fb::ErroChaveDuplicada &) {
            if (relogio.elapsed() >= prazo)
                throw;
        } catch (const fb::ErroBloqueio &e) {
            if (relogio.elapsed() >= prazo)
                throw fb::ErroBloqueio(QStringLiteral("O contador %1 está bloqueado por outra estação. Tente novamente.\n%2")
                                           .arg(chave, e.mensagem()),
                                       e.codigo(), e.sqlcode());
            QThread::usleep(200 + aleatorio() % 2000);
        }
    }
}

// Runs `passo` in a short transaction of its own that waits for the counter's row lock.
template<typename Passo>
auto comContador(fb::Conexao &conexao, const QString &chave, int prazoSegundos, Passo passo)
{
    return noPrazo(chave, prazoSegundos, [&](qint64 restante) {
        fb::OpcoesTransacao opcoes;
        opcoes.espera = true;
        opcoes.tempoEspera = int(std::max<qint64>(1, (restante + 999) / 1000));
        fb::Transacao t(conexao, opcoes);
        auto resultado = passo(t);
        t.commit();
        return resultado;
    });
}

} // namespace

namespace {

struct Sorteio {
    std::int64_t ultimo = 0;
    bool semNumero = false; // no row, or COD empty: the counter starts at 1
};

// Moves counter `chave` on by `quantos` inside the counters' short transaction.
Sorteio sortear(fb::Transacao &t, const QString &chave, int quantos)
{
    Sorteio r;
    fb::Comando up(t, QStringLiteral("UPDATE TBCODIGOS2 SET COD = COALESCE(COD, 0) + :N "
                                     "WHERE TABELA = :TABELA RETURNING NEW.COD, OLD.COD"));
    up.definir(QStringLiteral("TABELA"), chave).definir(QStringLiteral("N"), quantos);
    if (up.executarUmaLinha() && !up.campo(0).nulo()) { // no row: the returned values are null
        r.ultimo = up.campo(0).inteiro();
        r.semNumero = up.campo(1).nulo();
    } else {
        // A key with no row gets it; a concurrent insert makes us update instead.
        fb::Comando ins(t, QStringLiteral("INSERT INTO TBCODIGOS2 (TABELA, COD) VALUES (:TABELA, :N)"));
        ins.definir(QStringLiteral("TABELA"), chave).definir(QStringLiteral("N"), quantos);
        ins.executar();
        r.ultimo = quantos;
        r.semNumero = true;
    }
    return r;
}

void acrescentarNumeros(QStringList &numeros, const Sorteio &s, int quantos, int tamanho)
{
    const auto largura = static_cast<std::int16_t>(-std::clamp(tamanho, 0, 32767));
    for (std::int64_t n = s.ultimo - quantos + 1; n <= s.ultimo; ++n) {
        // The first number of a counter is written "001" before the fill, as it always was.
        const QString texto = s.semNumero && n == 1 ? QStringLiteral("001") : QString::number(n);
        numeros << StringCollection.CompletarTexto(texto, largura, QLatin1Char('0'));
    }
}

} // namespace

namespace {

// The reservation of each connection, on the thread that made it (the latest one when nested).
thread_local QHash<fb::Conexao *, ReservaCodigos *> reservas;

} // namespace

ReservaCodigos::ReservaCodigos(fb::Conexao &conexao, const QList<QPair<QString, int>> &blocos)
    : m_conexao(conexao), m_anterior(reservas.value(&conexao))
{
    for (const auto &[tabela, tamanho] : blocos)
        m_blocos[StringCollection.ConverterMaiusculas(tabela)].tamanho = std::max(tamanho, 1);
    reservas.insert(&conexao, this);
}

ReservaCodigos::~ReservaCodigos()
{
    if (m_anterior)
        reservas.insert(&m_conexao, m_anterior);
    else
        reservas.remove(&m_conexao);
}

ReservaCodigos::Bloco *ReservaCodigos::bloco(const QString &chave)
{
    const auto it = m_blocos.find(chave);
    return it == m_blocos.end() ? nullptr : &*it;
}

QList<QStringList> gerarBlocosJuntos(fb::Conexao &conexao, const QList<PedidoCodigos> &pedidos, int prazoSegundos)
{
    ReservaCodigos *reserva = reservas.value(&conexao);
    // How many each counter asks in all, and how many it draws now (a reserved counter whose
    // block is short draws a new block; what is left of the old one goes unused).
    QHash<QString, int> pedidosDaChave;
    QStringList chaves;
    for (const PedidoCodigos &p : pedidos) {
        chaves << StringCollection.ConverterMaiusculas(p.tabela);
        pedidosDaChave[chaves.back()] += std::max(p.quantos, 1);
    }
    QMap<QString, int> aSortear; // in key order: two draws never wait on each other in a circle
    for (auto it = pedidosDaChave.cbegin(); it != pedidosDaChave.cend(); ++it) {
        ReservaCodigos::Bloco *b = reserva ? reserva->bloco(it.key()) : nullptr;
        if (!b)
            aSortear.insert(it.key(), it.value());
        else if (b->ultimo - b->proximo + 1 < it.value())
            aSortear.insert(it.key(), std::max(it.value(), b->tamanho));
    }
    QHash<QString, Sorteio> sorteios;
    if (!aSortear.isEmpty())
        sorteios = comContador(conexao, aSortear.keys().join(QStringLiteral(", ")), prazoSegundos, [&](fb::Transacao &t) {
            QHash<QString, Sorteio> r;
            for (auto it = aSortear.cbegin(); it != aSortear.cend(); ++it)
                r.insert(it.key(), sortear(t, it.key(), it.value()));
            return r;
        });
    // Where each counter's numbers start: the drawn block's first, or the reserved block's next.
    QHash<QString, Sorteio> fontes;
    for (auto it = pedidosDaChave.cbegin(); it != pedidosDaChave.cend(); ++it) {
        ReservaCodigos::Bloco *b = reserva ? reserva->bloco(it.key()) : nullptr;
        Sorteio s;
        if (sorteios.contains(it.key())) {
            const Sorteio &novo = sorteios[it.key()];
            if (b) {
                b->ultimo = novo.ultimo;
                b->proximo = novo.ultimo - aSortear[it.key()] + 1;
                b->semNumero = novo.semNumero;
            } else {
                s = novo;
                s.ultimo = novo.ultimo - it.value(); // the number before the first
            }
        }
        if (b) {
            s.ultimo = b->proximo - 1;
            s.semNumero = b->semNumero;
            b->proximo += it.value();
        }
        fontes.insert(it.key(), s);
    }
    QList<QStringList> numeros;
    for (qsizetype i = 0; i < pedidos.size(); ++i) {
        Sorteio &s = fontes[chaves[i]];
        const int quantos = std::max(pedidos[i].quantos, 1);
        s.ultimo += quantos;
        QStringList daChave;
        daChave.reserve(quantos);
        acrescentarNumeros(daChave, s, quantos, pedidos[i].tamanho);
        numeros << daChave;
    }
    return numeros;
}

QStringList gerarCodigos(fb::Conexao &conexao, const QString &tabela, int quantos, int tamanho, int prazoSegundos)
{
    return gerarBlocosJuntos(conexao, {{tabela, quantos, tamanho}}, prazoSegundos).front();
}

QStringList gerarCodigosJuntos(fb::Conexao &conexao, const QList<QPair<QString, int>> &contadores, int prazoSegundos)
{
    QList<PedidoCodigos> pedidos;
    for (const auto &[tabela, tamanho] : contadores)
        pedidos.append({tabela, 1, tamanho});
    QStringList numeros;
    for (const QStringList &n : gerarBlocosJuntos(conexao, pedidos, prazoSegundos))
        numeros << n.front();
    return numeros;
}

namespace {

std::int64_t elevar(fb::Transacao &t, const QString &chave, std::int64_t minimo)
{
    fb::Comando up(t, QStringLiteral("UPDATE TBCODIGOS2 SET COD = MAXVALUE(COALESCE(COD, 0), :N) "
                                     "WHERE TABELA = :TABELA RETURNING NEW.COD"));
    up.definir(QStringLiteral("TABELA"), chave).definir(QStringLiteral("N"), qint64(minimo));
    if (up.executarUmaLinha() && !up.campo(0).nulo())
        return up.campo(0).inteiro();
    fb::Comando ins(t, QStringLiteral("INSERT INTO TBCODIGOS2 (TABELA, COD) VALUES (:TABELA, :N)"));
    ins.definir(QStringLiteral("TABELA"), chave).definir(QStringLiteral("N"), qint64(std::max<std::int64_t>(minimo, 0)));
    ins.executar();
    return std::max<std::int64_t>(minimo, 0);
}

} // namespace

std::int64_t elevarContador(fb::Conexao &conexao, const QString &tabela, std::int64_t minimo, int prazoSegundos)
{
    const QString chave = StringCollection.ConverterMaiusculas(tabela);
    return comContador(conexao, chave, prazoSegundos, [&](fb::Transacao &t) { return elevar(t, chave, minimo); });
}

std::int64_t elevarContador(fb::Transacao &t, const QString &tabela, std::int64_t minimo, int prazoSegundos)
{
    const QString chave = StringCollection.ConverterMaiusculas(tabela);
    // A statement that fails leaves the transaction as it was: the next try starts clean.
    return noPrazo(chave, prazoSegundos, [&](qint64) { return elevar(t, chave, minimo); });
}

QString gerarCodigo(fb::Conexao &conexao, const QString &tabela, int tamanho, int prazoSegundos)
{
    return gerarCodigos(conexao, tabela, 1, tamanho, prazoSegundos).front();
}
