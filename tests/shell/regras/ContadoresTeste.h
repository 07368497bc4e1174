#pragma once

// Counters drawn on a test database, from one workstation or from several at once.

#include "support/BancoTeste.h"

#include <QString>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <thread>
#include <vector>

class Contadores : public BancoTeste {
protected:
    void definirCodigo(const QString &chave, const QString &cod)
    {
        executar(QStringLiteral("UPDATE TBCODIGOS2 SET COD = %1 WHERE TABELA = '%2'").arg(cod, chave));
    }
    QString codigoGuardado(const QString &chave)
    {
        return valor(QStringLiteral("SELECT COALESCE(COD, -1) FROM TBCODIGOS2 WHERE TABELA = '%1'").arg(chave));
    }
    // Another workstation runs `update` on `outra` and holds the rows it wrote for `tempo` before it
    // commits. Returns once they are held (on a loaded machine the thread may start late, and its
    // update would then meet the caller's instead); join the thread to wait for the commit.
    static std::thread segurarLinhas(fb::Conexao &outra, const QString &update, std::chrono::milliseconds tempo)
    {
        std::promise<void> segurando;
        std::future<void> segura = segurando.get_future();
        std::thread t([&outra, update, tempo, segurando = std::move(segurando)]() mutable {
            fb::Transacao tr(outra);
            fb::Comando c(tr, update);
            c.executar();
            segurando.set_value();
            std::this_thread::sleep_for(tempo);
            tr.commit();
        });
        segura.wait();
        return t;
    }
    // `estacoes` workstations at once, each a thread with its own attachment running `vez(e, c)`;
    // how many of them stopped on a database error.
    int emEstacoes(int estacoes, const std::function<void(int, fb::Conexao &)> &vez)
    {
        std::vector<std::thread> threads;
        std::atomic<int> falhas{0};
        for (int e = 0; e < estacoes; ++e)
            threads.emplace_back([&, e] {
                try {
                    fb::Conexao c(caminhoPrincipal);
                    vez(e, c);
                } catch (const fb::Erro &) {
                    ++falhas;
                }
            });
        for (auto &t : threads)
            t.join();
        return falhas;
    }
};
