/*
 * Takes a single still from a camera through Qt Multimedia and hands out whichever capture source
 * is in force. novaFonteCaptura asks the factory held by fabrica() and falls back to the cameras
 * when that factory is empty. Devices are known to callers only by their description, so the text
 * given to capturar must be one that fontes() returned.
 */
#include "shell/CapturaFoto.h"

#include <QCamera>
#include <QCameraDevice>
#include <QEventLoop>
#include <QImageCapture>
#include <QInputDialog>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QTimer>

namespace {

class FonteCamera : public FonteCaptura {
public:
    bool disponivel() const override { return !QMediaDevices::videoInputs().isEmpty(); }

    QStringList fontes() const override
    {
        QStringList r;
        for (const QCameraDevice &d : QMediaDevices::videoInputs())
            r << d.description();
        return r;
    }

    std::optional<QImage> capturar(const QString &fonte) override
    {
        // With equal descriptions the last device listed wins; with no match the device stays null
        // and the result is none.
        QCameraDevice dispositivo;
        for (const QCameraDevice &d : QMediaDevices::videoInputs())
            if (d.description() == fonte)
                dispositivo = d;
        if (dispositivo.isNull())
            return std::nullopt;

        QCamera camera(dispositivo);
        QImageCapture captura;
        QMediaCaptureSession sessao;
        sessao.setCamera(&camera);
        sessao.setImageCapture(&captura);

        // The local event loop makes an asynchronous capture look synchronous: it ends on an
        // image, an error or the 10 second limit, and only an image fills imagem.
        std::optional<QImage> imagem;
        QEventLoop laco;
        QTimer limite;
        limite.setSingleShot(true);
        QObject::connect(&limite, &QTimer::timeout, &laco, &QEventLoop::quit);
        // The loop is the connection's context, so these lambdas, which hold references to locals,
        // are disconnected when it is destroyed.
        QObject::connect(&captura, &QImageCapture::imageCaptured, &laco, [&](int, const QImage &img) {
            imagem = img;
            laco.quit();
        });
        QObject::connect(&captura, &QImageCapture::errorOccurred, &laco, [&] { laco.quit(); });
        QObject::connect(&captura, &QImageCapture::readyForCaptureChanged, &laco, [&](bool pronta) {
            if (pronta)
                captura.capture();
        });
        camera.start();
        if (captura.isReadyForCapture())
            captura.capture();
        limite.start(10000);
        laco.exec();
        camera.stop();
        return imagem;
    }
};

std::function<std::unique_ptr<FonteCaptura>()> &fabrica()
{
    static std::function<std::unique_ptr<FonteCaptura>()> f;
    return f;
}

} // namespace

std::unique_ptr<FonteCaptura> criarFonteCamera() { return std::make_unique<FonteCamera>(); }

void definirFabricaFonteCaptura(std::function<std::unique_ptr<FonteCaptura>()> f) { fabrica() = std::move(f); }

std::unique_ptr<FonteCaptura> novaFonteCaptura() { return fabrica() ? fabrica()() : criarFonteCamera(); }

std::optional<QString> escolherFonteJanela(QStringList fontes)
{
    bool ok = false;
    const QString escolha = QInputDialog::getItem(nullptr, QStringLiteral("Corvantel - Selecionar fonte"),
                                                  QStringLiteral("Fonte da imagem:"), fontes, 0, false, &ok);
    if (!ok || escolha.isEmpty())
        return std::nullopt;
    return escolha;
}

PontoModal<std::optional<QString>(QStringList)> pontoEscolherFonte{"EscolherFonte", escolherFonteJanela};
