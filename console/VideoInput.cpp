// The console's video input: the capture module, loaded when a video device file is first seen, and the
// CaptureDevice setting.
#include "VideoInput.h"

#include "os/Installation.h"
#include "os/RegistrySettings.h"

#include <QCoreApplication>
#include <QLibrary>
#include <cerrno>
#include <cstdio>
#include <memory>

namespace zq::console {

VideoInput* loadCaptureModule(const QString& path, QString* error) {
    if (path.isEmpty()) {
        if (error) *error = QStringLiteral("没有找到视频模块 ") + kCaptureModule;
        return nullptr;
    }
    // Never unloaded: its input lives until the application ends.
    QLibrary module(path);
    using Create = VideoInput* (*)();
    auto create = reinterpret_cast<Create>(module.resolve("zqCreateVideoInput"));
    if (!create) {
        if (error) *error = QStringLiteral("视频模块不能加载：") + module.errorString();
        return nullptr;
    }
    return create();
}

namespace {

// The capture module's input once a device file is there; no device before, or when the module is missing.
class ModuleVideoInput : public VideoInput {
public:
    std::vector<VideoDeviceInfo> devices() override {
        VideoInput* in = loaded();
        return in ? in->devices() : std::vector<VideoDeviceInfo>{};
    }
    bool open(const QString& deviceSetting) override {
        VideoInput* in = loaded();
        return in && in->open(deviceSetting);
    }
    bool isOpen() const override { return input_ && input_->isOpen(); }
    VideoDeviceInfo device() const override { return input_ ? input_->device() : VideoDeviceInfo{}; }
    int format() const override { return input_ ? input_->format() : -1; }
    void setFormat(int index) override {
        if (input_) input_->setFormat(index);
    }
    void start(VideoReceiver* receiver, QSize size) override {
        if (input_) input_->start(receiver, size);
    }
    void stop() override {
        if (input_) input_->stop();
    }
    VideoReceiver* receiver() const override { return input_ ? input_->receiver() : nullptr; }
    int setStandard(quint64 standard) override { return input_ ? input_->setStandard(standard) : ENODEV; }
    int setInput(int input) override { return input_ ? input_->setInput(input) : ENODEV; }

private:
    VideoInput* loaded() {
        if (input_ || tried_ || !hasVideoDeviceFile()) return input_.get();
        tried_ = true;
        QString error;
        input_.reset(loadCaptureModule(os::shippedModulePath(kCaptureModule), &error));
        if (!input_) {
            std::fprintf(stderr, "ZQConsole: %s\n", error.toLocal8Bit().constData());
            return nullptr;
        }
        input_->onFailure = [this](const QString& text) {
            if (onFailure) onFailure(text);
        };
        return input_.get();
    }

    std::unique_ptr<VideoInput> input_;
    bool tried_ = false;
};

VideoInput* gInput = nullptr;
ModuleVideoInput* gOwnInput = nullptr;

} // namespace

VideoInput& videoInput() {
    if (gInput) return *gInput;
    if (!gOwnInput) {
        // Released with the application, while Qt Multimedia is still there.
        gOwnInput = new ModuleVideoInput;
        qAddPostRoutine([] {
            delete gOwnInput;
            gOwnInput = nullptr;
        });
    }
    return *gOwnInput;
}

void setVideoInput(VideoInput* input) {
    gInput = input;
}

void releaseVideoReceiver(VideoReceiver* receiver) {
    VideoInput* in = gInput ? gInput : gOwnInput;
    if (in && receiver && in->receiver() == receiver) in->stop();
}

QString captureDeviceSetting() {
    return os::GetSetting(QStringLiteral("ZQControl"), QStringLiteral("Settings"), kCaptureDeviceSetting)
        .trimmed();
}

void saveCaptureDeviceSetting(const QString& value) {
    os::SaveSetting(QStringLiteral("ZQControl"), QStringLiteral("Settings"), kCaptureDeviceSetting, value);
}

} // namespace zq::console
