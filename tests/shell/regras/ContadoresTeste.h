#pragma once

// Counters drawn on a test database, from one workstation or from several at once.

#include "support/BancoTeste.h"

#include <QString>

#include <atomic>
#include <functional>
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
