#pragma once

#include <QProcess>
#include <QString>

// A Firebird server of our own, never the machine's shared one: its root folder with the
// configuration, a security database with the program's SYSDBA password, its own lock and
// temporary folders and databases, listening on 127.0.0.1:porta. It can be killed (SIGKILL)
// and started again on the same folder, as a server restart in the shop would be.
class ServidorProprio {
public:
    // Prepares the folder and starts the server. Throws when the port is taken or the server
    // does not answer on it.
    ServidorProprio(const QString &raiz, int porta);
    ~ServidorProprio();
    ServidorProprio(const ServidorProprio &) = delete;
    ServidorProprio &operator=(const ServidorProprio &) = delete;

    // Starts the server (again) and waits until its port answers.
    void iniciar();
    // Ends the server at once by SIGKILL, as a crash or a power cut would; waits for the process.
    void matar();
    bool rodando() const { return m_processo.state() != QProcess::NotRunning; }

    // "127.0.0.1/porta:<raiz>/dados/nome": a database of this server as a workstation names it.
    QString banco(const QString &nome) const;
    QString arquivo(const QString &nome) const;
    int porta() const { return m_porta; }

    // Whether something answers on 127.0.0.1:porta.
    static bool portaResponde(int porta, int milissegundos = 200);
    // The first port from `de` on that nothing answers on.
    static int portaLivre(int de);

private:
    void escrever(const QString &nome, const QString &texto);

    QString m_raiz;
    int m_porta;
    QProcess m_processo;
};
