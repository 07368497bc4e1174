#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

class QSerialPort;

// The fixed barcode reader on a serial port (COM1..COM4 through the port table, or a device path).
// Each code ends at CR; a leading "F" that some readers send is dropped.
class LeitorSerial : public QObject {
    Q_OBJECT
public:
    explicit LeitorSerial(QObject *parent = nullptr);
    ~LeitorSerial() override;

    // Opens the port at 9600 8N1; false with the reason in erro() when it cannot be opened.
    bool abrir(const QString &porta);
    void fechar();
    bool aberto() const;
    QString erro() const { return m_erro; }

    // The code carried by one line from the reader (CR already removed).
    static QString codigoDaLinha(const QByteArray &linha);

signals:
    void codigoLido(const QString &codigo);

private:
    void ler();

    QSerialPort *m_porta;
    QByteArray m_pendente;
    QString m_erro;
};
