#pragma once

// The windows' own: a rule takes its connection and returns its messages (see src/CMakeLists.txt).
#ifdef CORVANTEL_REGRAS
#error "shell/untDados.h and shell/untSeams.h belong to the windows, not to a rule"
#endif

// Modal answers: every prompt that waits for the user (message and question boxes, text, date,
// period and time prompts, the supervisor dialog, look-up windows) is reached through one
// replaceable entry point, a `PontoModal`. In production the entry point calls the function that
// shows the real window. A test installs a `RoteiroModal` on it: the script records what was
// asked and answers from a queue, so no test ever waits on a modal loop.
//
// Declaring a new entry point (in the prompt's header, next to the routine callers use):
//
//     // untInfData.h
//     std::optional<QDate> mostrarInfDataJanela(QString titulo, QDate padrao);   // shows the window
//     extern PontoModal<std::optional<QDate>(QString, QDate)> pontoInfData;
//     inline std::optional<QDate> PedirData(const QString &t, QDate p) { return pontoInfData(t, p); }
//
//     // untInfData.cpp
//     PontoModal<std::optional<QDate>(QString, QDate)> pontoInfData{"PedirData", mostrarInfDataJanela};
//
// Answering it in a test:
//
//     RoteiroModal roteiro(pontoInfData);           // installed until the end of the scope
//     roteiro.responder(QDate(2024, 3, 5));
//     ... code that asks for a date ...
//     ASSERT_EQ(roteiro.chamadas().size(), 1u);
//     EXPECT_EQ(std::get<0>(roteiro.chamadas()[0]), "Data inicial");
//
// Arguments are taken by value so that the script can keep a copy of each question. Everything
// runs on the main thread; entry points hold no lock.

#include <deque>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

// A prompt asked more times than its script has answers: the test is told which prompt it was.
class ErroRoteiroModal : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

template <typename Assinatura>
class PontoModal;

template <typename R, typename... A>
class PontoModal<R(A...)> {
public:
    using Funcao = std::function<R(A...)>;

    // `nome` names the prompt in a script's errors; `real` shows the real window.
    constexpr PontoModal(const char *nome, R (*real)(A...)) : m_nome(nome), m_real(real) {}
    PontoModal(const PontoModal &) = delete;
    PontoModal &operator=(const PontoModal &) = delete;

    R operator()(A... args) const
    {
        if (m_substituto)
            return (*m_substituto)(std::move(args)...);
        return m_real(std::move(args)...);
    }

    const char *nome() const { return m_nome; }

    // Answers every call with `f` from now on (an empty function restores the real window).
    // Returns the responder that was installed before, so it can be put back.
    std::unique_ptr<Funcao> substituir(std::unique_ptr<Funcao> f)
    {
        if (f && !*f)
            f.reset();
        std::swap(f, m_substituto);
        return f;
    }
    bool substituido() const { return m_substituto != nullptr; }

private:
    const char *m_nome;
    R (*m_real)(A...);
    std::unique_ptr<Funcao> m_substituto;
};

// A scripted responder: installs itself on an entry point for its lifetime (the previous
// responder comes back when it ends), records each call's arguments and answers in order.
template <typename Assinatura>
class RoteiroModal;

template <typename R, typename... A>
class RoteiroModal<R(A...)> {
public:
    using Chamada = std::tuple<A...>;
    using Calculo = std::function<R(const Chamada &)>;

    explicit RoteiroModal(PontoModal<R(A...)> &ponto) : m_ponto(ponto)
    {
        m_anterior = m_ponto.substituir(std::make_unique<typename PontoModal<R(A...)>::Funcao>(
            [this](A... args) { return atender(Chamada(std::move(args)...)); }));
    }
    ~RoteiroModal() { m_ponto.substituir(std::move(m_anterior)); }
    RoteiroModal(const RoteiroModal &) = delete;
    RoteiroModal &operator=(const RoteiroModal &) = delete;

    // The next call answers `resposta`.
    RoteiroModal &responder(R resposta)
    {
        m_fila.push_back([resposta](const Chamada &) { return resposta; });
        return *this;
    }
    // The next call answers what `calculo` returns for its arguments.
    RoteiroModal &responderCom(Calculo calculo)
    {
        m_fila.push_back(std::move(calculo));
        return *this;
    }
    // Calls beyond the queue answer `resposta` (without it they raise ErroRoteiroModal).
    RoteiroModal &semprePadrao(R resposta)
    {
        m_padrao = [resposta](const Chamada &) { return resposta; };
        return *this;
    }

    const std::vector<Chamada> &chamadas() const { return m_chamadas; }
    const Chamada &ultima() const
    {
        if (m_chamadas.empty())
            throw ErroRoteiroModal(std::string(m_ponto.nome()) + ": nenhuma chamada registrada");
        return m_chamadas.back();
    }
    // Answers still queued (a test can check that every scripted answer was used).
    std::size_t pendentes() const { return m_fila.size(); }

private:
    R atender(Chamada chamada)
    {
        m_chamadas.push_back(chamada);
        if (!m_fila.empty()) {
            Calculo c = std::move(m_fila.front());
            m_fila.pop_front();
            return c(m_chamadas.back());
        }
        if (m_padrao)
            return m_padrao(m_chamadas.back());
        throw ErroRoteiroModal(std::string(m_ponto.nome()) + ": chamada sem resposta no roteiro");
    }

    PontoModal<R(A...)> &m_ponto;
    std::unique_ptr<typename PontoModal<R(A...)>::Funcao> m_anterior;
    std::deque<Calculo> m_fila;
    Calculo m_padrao;
    std::vector<Chamada> m_chamadas;
};

// Deduction from the entry point: `RoteiroModal roteiro(pontoMostrarMensagem);`
template <typename R, typename... A>
RoteiroModal(PontoModal<R(A...)> &) -> RoteiroModal<R(A...)>;
