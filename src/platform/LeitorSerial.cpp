/*
 * Turns the bytes of a serial reader into codigoLido signals, one for each line that ends in CR
 * and holds a code. abrir configures and opens the port, readyRead then drives ler, and an
 * unfinished line waits in m_pendente until its rest arrives.
 */
#include "platform/LeitorSerial.h"

#include "platform/Portas.h"

#include <QSerialPort>

LeitorSerial::LeitorSerial(QObject *parent) : QObject(parent), m_porta(new QSerialPort(this))
{
    connect(m_porta, &QSerialPort::readyRead, this, &LeitorSerial::ler);
}

LeitorSerial::~LeitorSerial() { fechar(); }

bool LeitorSerial::abrir(const QString &porta)
{
    fechar();
    m_porta->setPortName(Portas::dispositivo(porta.trimmed()));
    m_porta->setBaudRate(QSerialPort::Baud9600);
    m_porta->setDataBits(QSerialPort::Data8);
    m_porta->setParity(QSerialPort::NoParity);
    m_porta->setStopBits(QSerialPort::OneStop);
    m_porta->setFlowControl(QSerialPort::NoFlowControl);
    if (!m_porta->open(QIODevice::ReadOnly)) {
        m_erro = QStringLiteral("Não foi possível abrir a porta %1 do leitor: %2").arg(porta, m_porta->errorString());
        return false;
    }
    m_erro.clear();
    return true;
}

void LeitorSerial::fechar()
{
    if (m_porta->isOpen())
        m_porta->close();
    m_pendente.clear();
}

bool LeitorSerial::aberto() const { return m_porta->isOpen(); }

QString LeitorSerial::codigoDaLinha(const QByteArray &linha)
{
    // Trimming comes first: when a reader ends lines with CR LF, the LF opens the next line and
    // would hide its "F".
    QString codigo = QString::fromLatin1(linha).trimmed();
    if (codigo.startsWith(u'F'))
        codigo.remove(0, 1);
    return codigo;
}

void LeitorSerial::ler()
{
    m_pendente += m_porta->readAll();
    qsizetype fim;
    // One read may bring several codes or part of one: "F123", CR, "45" emits 123 and keeps 45.
    while ((fim = m_pendente.indexOf('\r')) >= 0) {
        const QByteArray linha = m_pendente.left(fim);
        m_pendente.remove(0, fim + 1);
        const QString codigo = codigoDaLinha(linha);
        if (!codigo.isEmpty())
            emit codigoLido(codigo);
    }
}
