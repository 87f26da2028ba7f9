// The video input: which device and format, V4L2 requests on real files, the template's video window and the
// monitor commands over a recording input, the capture module and the no-device path of the console's own input.
#include "ConsoleState.h"
#include "TestSupport.h"
#include "VideoInput.h"
#include "frmCapture.h"
#include "frmMain.h"
#include "frmMenu.h"
#include "frmVideoSettings.h"
#include "mdlZQControl.h"
#include "os/RegistrySettings.h"
#include "ui/Geometry.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <cerrno>
#include <gtest/gtest.h>
#include <linux/videodev2.h>
#include <memory>
#include <sys/stat.h>

using namespace zq;
using namespace zq::console;

namespace {

VideoFormatInfo fmt(int w, int h, float fps) {
    return {QSize(w, h), fps, QStringLiteral("YUYV")};
}

// Devices as Qt Multimedia would list them; every call is recorded as a line.
class RecordingInput : public VideoInput {
public:
    // Filled by the fixture; open() chooses from it by index, so it must not shrink while a device
    // is chosen.
    std::vector<VideoDeviceInfo> list;
    QStringList calls;
    int standardResult = 0, inputResult = 0;

    std::vector<VideoDeviceInfo> devices() override { return list; }
    // The device is picked by the real chooseVideoInput, so these tests cover the choice too. An
    // empty setting is recorded as "open " with the trailing space, which the expected lists
    // repeat. When nothing matches, chosen_ becomes -1 and the result is false, even if a device
    // was open before.
    bool open(const QString& setting) override {
        calls << QStringLiteral("open ") + setting;
        chosen_ = chooseVideoInput(list, setting);
        return chosen_ >= 0;
    }
    bool isOpen() const override { return chosen_ >= 0; }
    VideoDeviceInfo device() const override {
        // Without a chosen device an empty description is returned, which keeps -1 from being used
        // as an index.
        return chosen_ >= 0 ? list[size_t(chosen_)] : VideoDeviceInfo{};
    }
    int format() const override { return format_; }
    void setFormat(int index) override {
        calls << QStringLiteral("format %1").arg(index);
        format_ = index;
    }
    void start(VideoReceiver* receiver, QSize size) override {
        calls << QStringLiteral("start %1x%2").arg(size.width()).arg(size.height());
        receiver_ = receiver;
    }
    // Only the receiver is forgotten. The chosen device and format stay, so isOpen() is still true
    // after a stop.
    void stop() override {
        calls << QStringLiteral("stop");
        receiver_ = nullptr;
    }
    VideoReceiver* receiver() const override { return receiver_; }
    // A frame as the device delivers it while running.
    void deliver(const QImage& frame) {
        // Between stop() and the next start() there is no receiver and the frame is dropped.
        if (receiver_) receiver_->showFrame(frame);
    }
    // Returns the result a test has planted, 0 for success or an errno value, so that a refusing
    // device can be played without one.
    int setStandard(quint64 standard) override {
        calls << QStringLiteral("standard 0x%1").arg(standard, 0, 16);
        return standardResult;
    }
    int setInput(int input) override {
        calls << QStringLiteral("input %1").arg(input);
        return inputResult;
    }

private:
    int chosen_ = -1;
    int format_ = -1;
    // Not owned: it points to the window that shows the picture, so the window must call stop()
    // before it goes.
    VideoReceiver* receiver_ = nullptr;
};

// The order matters, since an empty setting picks the first entry. The formats differ between the
// two devices, so a format list left over from the wrong device is noticed.
const std::vector<VideoDeviceInfo> kTwoDevices = {
    {"/dev/video0", QStringLiteral("USB Camera"), {fmt(640, 480, 30), fmt(320, 240, 30)}},
    {"/dev/video2", QStringLiteral("Capture Card"), {fmt(720, 576, 25), fmt(352, 288, 25)}},
};

// A frame of one colour.
QImage frameOf(QRgb colour) {
    // With one colour all over, scaling to the window cannot change the pixel read at the centre.
    QImage f(8, 6, QImage::Format_RGB32);
    f.fill(colour);
    return f;
}

QRgb centreOf(QWidget* w) {
    const QImage shot = w->grab().toImage();
    // The mask removes the alpha byte, so a red picture compares equal to 0xFF0000 whatever alpha
    // the grab holds.
    return shot.pixel(shot.width() / 2, shot.height() / 2) & 0xFFFFFF;
}

// Hidden dialogs are passed over, so a dialog that was closed but not yet destroyed counts as
// gone.
frmVideoSettings* openSettingsDialog() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<frmVideoSettings*>(w); d && d->isVisible()) return d;
    return nullptr;
}

// Skips windows that were left but are still alive; null means that no full-screen window is in
// use.
frmCapture* openCaptureWindow() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* c = qobject_cast<frmCapture*>(w); c && !c->left()) return c;
    return nullptr;
}

// Builds the main window and its menu over the recording input. Tests that go through several
// cases replace main and menu themselves, so each case starts with untouched windows.
class VideoWindowTest : public zqtest::TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        input.list = kTwoDevices;
        // Set before the windows are built, so that they meet the recording input and not the
        // console's own.
        setVideoInput(&input);
        main = std::make_unique<frmMain>();
        menu = new frmMenu(main.get());
        main->menuForm = menu;
        main->show();
        // These are twips: at 15 to the pixel, 1500 and 750 give the position 100, 50 that the
        // start-up test expects.
        gVideoLeft = 1500;
        gVideoTop = 750;
    }
    void TearDown() override {
        if (frmCapture* w = openCaptureWindow()) delete w;
        // The windows go before the input is unregistered in the next step, because a window that
        // still shows the picture stops the input as it is destroyed.
        main.reset();
        setVideoInput(nullptr);
        gCaptureCardType = 0;
        gVideoDisplayMode = 0;
        gVideoLeft = gVideoTop = gVideoWidth = gVideoHeight = 0;
        TempFolderTest::TearDown();
    }
    // Start-up's video step for a card type, with its default sizes.
    void startVideo(int cardType) {
        gCaptureCardType = cardType;
        // The commands object has a card type of its own besides the global one. Both must be set,
        // or start-up and ExecuteCommand would work from different types.
        main->commands->gCaptureCardType = cardType;
        // The defaults show up in the recorded starts: 260x195 for types 1 and -1, 320x240 for
        // type 2.
        const VideoSize size = defaultVideoSize(cardType);
        gVideoWidth = size.width;
        gVideoHeight = size.height;
        StartVideoWindow(*main, *menu);
    }
    // ASSERT_TRUE needs a function that returns void, and a failure returns from this helper only;
    // the calling test is marked as failed but goes on.
    static void saveDevice(const QString& value) {
        ASSERT_TRUE(os::SaveSetting(QStringLiteral("ZQControl"), QStringLiteral("Settings"),
                                    kCaptureDeviceSetting, value));
    }

    // Declared before main, so it is destroyed after it even if TearDown did not get to release
    // the window.
    RecordingInput input;
    std::unique_ptr<frmMain> main;
    frmMenu* menu = nullptr;
};

} // namespace

// For tests of the choosing functions, the device requests and the capture module, which need the
// temporary folder but no windows.
class VideoInputTest : public zqtest::TempFolderTest {};

TEST_F(VideoInputTest, TheSettingNamesADeviceByFileLinkOrDescription) {
    const QString link = path(QStringLiteral("by-id-video"));
    // A link to /dev/null takes the place of a stable device link. Its own path is not in the
    // list, so index 2 can be found only by resolving it.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/null"), link));
    std::vector<VideoDeviceInfo> devices = kTwoDevices;
    devices.push_back({"/dev/null", QStringLiteral("Null"), {}});
    struct Case {
        QString setting;
        int chosen;
    };
    // A blank setting counts as none and gives the first device, and descriptions match without
    // regard to case. A setting that names an absent device gives -1 and does not fall back to the
    // first one.
    const std::vector<Case> cases = {
        {QString(), 0},
        {QStringLiteral("  "), 0},
        {QStringLiteral("/dev/video2"), 1},
        {QStringLiteral("Capture Card"), 1},
        {QStringLiteral("capture card"), 1},
        {link, 2},
        {QStringLiteral("/dev/video7"), -1},
        {QStringLiteral("Other Camera"), -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting.toStdString());
        EXPECT_EQ(chooseVideoInput(devices, c.setting), c.chosen);
    }
    // With no devices even the empty setting has nothing to pick.
    EXPECT_EQ(chooseVideoInput({}, QString()), -1);
}

TEST_F(VideoInputTest, TheFormatIsTheSmallestThatHoldsThePicture) {
    const std::vector<VideoFormatInfo> formats = {fmt(640, 480, 30), fmt(320, 240, 15), fmt(320, 240, 30),
                                                  fmt(1280, 720, 10)};
    struct Case {
        QSize size;
        int chosen;
    };
    // The result is an index into formats. For 260 x 195 all four are large enough, 320 x 240 is
    // the smallest and appears twice, at 15 and 30 frames, so index 2 wins. For 800 x 600 the 640
    // x 480 format is too small and only index 3 is left. A default QSize is invalid and gives -1.
    const std::vector<Case> cases = {
        {QSize(260, 195), 2}, // 320 x 240, the faster of the two
        {QSize(320, 240), 2},   {QSize(640, 480), 0}, {QSize(800, 600), 3}, // only the largest holds it
        {QSize(1920, 1080), 3},                                             // none does: the largest
        {QSize(), -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size.width() << "x" << c.size.height());
        EXPECT_EQ(chooseVideoFormat(formats, c.size), c.chosen);
    }
    EXPECT_EQ(chooseVideoFormat({}, QSize(320, 240)), -1);
    EXPECT_EQ(videoFormatText(fmt(640, 480, 30)), QStringLiteral("640 x 480, 30 帧/秒, YUYV"));
}

TEST_F(VideoInputTest, StandardsAndInputsGoToTheDeviceFileAsV4l2Requests) {
    struct Standard {
        int choice;
        std::optional<quint64> id;
        QString name;
    };
    // Choices 0 to 2 have a V4L2 standard. Any other has no id, and its name is the number as
    // text, which lets an error message still say what was asked for.
    const std::vector<Standard> standards = {{0, V4L2_STD_NTSC, QStringLiteral("NTSC")},
                                             {1, V4L2_STD_PAL, QStringLiteral("PAL")},
                                             {2, V4L2_STD_SECAM, QStringLiteral("SECAM")},
                                             {3, std::nullopt, QStringLiteral("3")},
                                             {-1, std::nullopt, QStringLiteral("-1")}};
    for (const Standard& s : standards) {
        SCOPED_TRACE(s.choice);
        EXPECT_EQ(videoStandardFor(s.choice), s.id);
        EXPECT_EQ(videoStandardName(s.choice), s.name);
    }
    // A file that is no video device refuses the requests; a missing one cannot be opened.
    struct File {
        QString path;
        int err;
    };
    // The result is the errno value. /dev/null opens but does not know the request, hence ENOTTY;
    // a missing file fails at opening with ENOENT; an empty path means no device and is reported
    // as ENODEV.
    for (const File& f : std::vector<File>{{QStringLiteral("/dev/null"), ENOTTY},
                                           {QStringLiteral("/nonexistent/video0"), ENOENT},
                                           {QString(), ENODEV}}) {
        SCOPED_TRACE(f.path.toStdString());
        EXPECT_EQ(setDeviceStandard(f.path, V4L2_STD_PAL), f.err);
        EXPECT_EQ(setDeviceInput(f.path, 1), f.err);
    }
}

TEST_F(VideoInputTest, OnlyADeviceFileNamedVideoCountsAsAVideoDevice) {
    // Stands for the device folder, so the result does not depend on the devices of the computer
    // running the test.
    QTemporaryDir dev;
    ASSERT_TRUE(dev.isValid());
    EXPECT_FALSE(hasVideoDeviceFile(dev.path()));
    ASSERT_TRUE(zqtest::writeFileBytes(dev.filePath(QStringLiteral("video0")), "a plain file"));
    // Making a FIFO needs no special rights, unlike making a device node. Here video0 has the
    // right name but the wrong kind, and vbi0 the right kind but the wrong name, so neither may
    // count.
    ASSERT_EQ(::mkfifo(QFile::encodeName(dev.filePath(QStringLiteral("vbi0"))).constData(), 0600), 0);
    EXPECT_FALSE(hasVideoDeviceFile(dev.path())) << "a plain file and another device's name";
    // A FIFO is a special file as a character device is.
    ASSERT_EQ(::mkfifo(QFile::encodeName(dev.filePath(QStringLiteral("video1"))).constData(), 0600), 0);
    EXPECT_TRUE(hasVideoDeviceFile(dev.path()));
    // A folder that does not exist is answered with false, not with an error.
    EXPECT_FALSE(hasVideoDeviceFile(dev.filePath(QStringLiteral("missing"))));
}

TEST_F(VideoInputTest, TheCaptureModuleGivesQtMultimediasInput) {
    QString error;
    // The caller owns the input that the module hands out, so it goes straight into a unique_ptr.
    std::unique_ptr<VideoInput> in(loadCaptureModule(QStringLiteral(ZQ_BIN_DIR "/") + kCaptureModule, &error));
    ASSERT_NE(in, nullptr) << error.toStdString();
    EXPECT_TRUE(error.isEmpty());
    // Qt Multimedia lists no device where there is no device file; a setting naming no device opens nothing.
    if (!hasVideoDeviceFile()) {
        // Checked only where there is no device file; on a computer with a camera the list may
        // hold entries.
        EXPECT_TRUE(in->devices().empty());
    }
    EXPECT_FALSE(in->open(QStringLiteral("/dev/zq-no-such-video-device")));
    EXPECT_FALSE(in->isOpen());
    EXPECT_EQ(in->receiver(), nullptr);
    // With nothing open there is no device file to send the request to, so the answer is ENODEV.
    EXPECT_EQ(in->setStandard(V4L2_STD_PAL), ENODEV);

    // A missing module and a file that is no module say so and give no input.
    const QString notAModule = QStringLiteral(ZQ_BIN_DIR "/ZQControl.conf");
    for (const QString& path : {QString(), QStringLiteral(ZQ_BIN_DIR "/no-such-module.so"), notAModule}) {
        SCOPED_TRACE(path.toStdString());
        // Cleared for each path, so a message left by the previous one cannot satisfy the check
        // below.
        error.clear();
        EXPECT_EQ(loadCaptureModule(path, &error), nullptr);
        // Either opening is accepted, not found or not loadable; only the start is compared, so
        // details may follow it.
        EXPECT_TRUE(error.startsWith(QStringLiteral("没有找到视频模块")) ||
                    error.startsWith(QStringLiteral("视频模块不能加载")))
            << error.toStdString();
    }
}

TEST_F(VideoWindowTest, StartUpShowsTheDeviceBySettingAndCardType) {
    struct Case {
        const char* name;
        int cardType;
        QString setting;
        QStringList calls;
        // Expected state after start-up: which of the two picture controls is visible, whether
        // both menu items are enabled, and whether the no-device tip is shown.
        bool capwnd2, sdk, enabled, tip;
    };
    // Types 0 and 5 must not touch the input at all. When the named device is absent, the window
    // still appears with the tip, but the calls end after "open" and there is no "start".
    const std::vector<Case> cases = {
        {"none", 0, {}, {}, false, false, false, false},
        {"fly video, first device", 1, {}, {"open ", "start 260x195"}, true, false, true, false},
        {"vfw, named device",
         -1,
         "Capture Card",
         {"open Capture Card", "start 260x195"},
         true,
         false,
         true,
         false},
        {"ten moons", 2, "/dev/video0", {"open /dev/video0", "start 320x240"}, false, true, true, false},
        {"unknown type", 5, {}, {}, false, false, false, false},
        {"device not there", 1, "/dev/video9", {"open /dev/video9"}, true, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The new window is built before the assignment destroys the old one. The old menu pointer
        // must not be used after this, so menu is set again at once.
        main = std::make_unique<frmMain>();
        menu = new frmMenu(main.get());
        main->menuForm = menu;
        main->show();
        saveDevice(c.setting);
        // Leaves only the calls of startVideo to compare, whatever the building of the windows has
        // recorded.
        input.calls.clear();
        startVideo(c.cardType);
        EXPECT_EQ(input.calls, c.calls);
        EXPECT_EQ(main->Capwnd2->isVisible(), c.capwnd2);
        EXPECT_EQ(main->SDK_20001->isVisible(), c.sdk);
        EXPECT_EQ(menu->mnuCapture->isEnabled(), c.enabled);
        EXPECT_EQ(menu->mnuVideo->isEnabled(), c.enabled);
        EXPECT_EQ(main->Capwnd2->showsNoDevice(), c.tip);
        EXPECT_EQ(menu->mnuCapture->toolTip() == kNoVideoDevice, c.tip);
    }
    // The small picture of types 1 and -1 sits at the template's place, its size in pixels.
    EXPECT_EQ(main->Capwnd2->geometry(), QRect(100, 50, 260, 195));
}

TEST_F(VideoWindowTest, WithoutADeviceTheWindowStaysDarkWithTheTipAndTheItemsSayWhy) {
    // A local of this test, destroyed before TearDown runs; each round therefore has to release
    // the main window itself while this input is alive.
    NullVideoInput none;
    struct Case {
        const char* name;
        // Null selects the console's own input, so the first case takes the real path with a
        // device name that does not exist.
        VideoInput* input;
        QString setting;
    };
    const std::vector<Case> cases = {
        {"Qt Multimedia's devices, none by that name", nullptr, QStringLiteral("/dev/zq-no-such-video-device")},
        {"no input at all", &none, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        main = std::make_unique<frmMain>();
        menu = new frmMenu(main.get());
        main->menuForm = menu;
        main->show();
        setVideoInput(c.input);
        saveDevice(c.setting);
        startVideo(1);
        CaptureWindow* w = main->Capwnd2;
        EXPECT_TRUE(w->isVisible());
        EXPECT_TRUE(w->showsNoDevice());
        EXPECT_FALSE(w->isRunning());
        EXPECT_EQ(w->toolTip(), QStringLiteral("没有视频输入设备"));
        EXPECT_FALSE(menu->mnuCapture->isEnabled());
        EXPECT_FALSE(menu->mnuVideo->isEnabled());
        EXPECT_EQ(menu->mnuVideo->toolTip(), QStringLiteral("没有视频输入设备"));
        EXPECT_EQ(menu->mnuCapture->toolTip(), QStringLiteral("没有视频输入设备"));
        EXPECT_TRUE(menu->mnuFaces->toolTipsVisible());
        const QImage shot = w->grab().toImage();
        // A pixel near the corner, away from the text, shows the background, which has to be
        // black.
        EXPECT_EQ(shot.pixel(2, 2) & 0xFFFFFF, 0x000000u);
        // Looks for any pixel that is not black. The wording is covered by the tooltip check; this
        // shows only that something is painted on the dark window.
        bool tipDrawn = false;
        for (int y = 0; y < shot.height() && !tipDrawn; ++y)
            for (int x = 0; x < shot.width() && !tipDrawn; ++x)
                tipDrawn = (shot.pixel(x, y) & 0xFFFFFF) != 0;
        EXPECT_TRUE(tipDrawn);
        // The full-screen and monitor commands do nothing while the items are disabled.
        main->commands->ExecuteCommand(-10, 0, 0, 0, 0, 0);
        // -102 with 0 would normally start the picture. Here the tip must remain and no
        // full-screen window may appear.
        main->commands->ExecuteCommand(-102, 0, 0, 0, 0, 0);
        EXPECT_EQ(openCaptureWindow(), nullptr);
        EXPECT_TRUE(main->isVisible());
        EXPECT_TRUE(w->showsNoDevice());
        // Must come before the end of the test, because the window may still refer to the local
        // input above.
        main.reset();
    }
}

// Without a device file the console never loads the capture module, Qt Multimedia and the media framework
// under it (about thirteen megabytes). Another test here loads the module, so the check runs in a process of
// its own.
TEST_F(VideoWindowTest, WithoutADeviceFileNoMediaFrameworkIsLoaded) {
    if (hasVideoDeviceFile()) GTEST_SKIP() << "this computer has a video device";
    // This style starts the test program afresh for the child process. A plain fork would inherit
    // every library already mapped by an earlier test, and the check would fail for no reason.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child exits with 0 only if the window was dark with its tip and neither library name is
    // in its memory map. A map that cannot be read counts as loaded, so a failed read cannot pass
    // for success.
    EXPECT_EXIT(
        {
            setVideoInput(nullptr);
            startVideo(1);
            const bool dark = main->Capwnd2->isVisible() && main->Capwnd2->showsNoDevice();
            main.reset();
            QFile maps(QStringLiteral("/proc/self/maps"));
            const QByteArray mapped = maps.open(QIODevice::ReadOnly) ? maps.readAll() : QByteArray("unread");
            const bool loaded = mapped == "unread" || mapped.contains("libQt6Multimedia") ||
                                mapped.contains(QFile::encodeName(kCaptureModule));
            std::_Exit(dark && !loaded ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

TEST_F(VideoWindowTest, FramesArePaintedPauseKeepsTheLastAndStopClearsIt) {
    startVideo(1);
    CaptureWindow* w = main->Capwnd2;
    // start() has to hand over the small window itself as receiver, or the frames delivered below
    // would go nowhere.
    ASSERT_EQ(input.receiver(), w);
    input.deliver(frameOf(qRgb(255, 0, 0)));
    EXPECT_EQ(centreOf(w), 0xFF0000u);
    main->commands->ExecuteCommand(-102, 1, 0, 0, 0, 0); // 暂停
    EXPECT_FALSE(w->isRunning());
    EXPECT_EQ(centreOf(w), 0xFF0000u);
    // Given to the window directly: the input has no receiver after the pause, so deliver() would
    // drop the frame and the window's own refusal would go untested.
    w->showFrame(frameOf(qRgb(0, 255, 0)));
    EXPECT_EQ(centreOf(w), 0xFF0000u) << "a paused window takes no late frame";
    main->commands->ExecuteCommand(-102, 0, 0, 0, 0, 0); // 开始
    input.deliver(frameOf(qRgb(0, 0, 255)));
    EXPECT_EQ(centreOf(w), 0x0000FFu);
    main->commands->ExecuteCommand(-102, 2, 0, 0, 0, 0); // 停止
    EXPECT_EQ(centreOf(w), 0x000000u);
    // Pausing stops the input and resuming opens the device again before starting it, so the
    // sequence appears twice. The late frame leaves no trace here.
    EXPECT_EQ(input.calls, (QStringList{"open ", "start 260x195", "stop", "open ", "start 260x195", "stop"}));
}

TEST_F(VideoWindowTest, MonitorCommandsMapOntoTheDeviceAndTheWindow) {
    struct Case {
        const char* name;
        int cardType, commandId, para1;
        // What the recording input will answer to setStandard and setInput, 0 for success or an
        // errno value.
        int standardResult, inputResult;
        QStringList calls;
        QString status;
        // The default initialisers let a case omit the last two columns; only hiding the picture
        // and showing it again state them.
        bool sdkVisible = true;
        QString videoItem = QStringLiteral("隐藏视频");
    };
    // Built from the header's constant in the same hexadecimal form that setStandard records, so
    // the two texts can be compared directly.
    const QString pal = QStringLiteral("standard 0x%1").arg(quint64(V4L2_STD_PAL), 0, 16);
    const QString ntsc = QStringLiteral("standard 0x%1").arg(quint64(V4L2_STD_NTSC), 0, 16);
    // Values outside the lists set a status text and never reach the device. Of the refusals,
    // ENOTTY on an input gives the "not supported" text, and EBUSY adds the system's own error
    // text. Hiding and showing work on the window alone, so their call lists are empty; for type 1
    // the hide command changes nothing and gives no message.
    const std::vector<Case> cases = {
        {"PAL", 1, -100, 1, 0, 0, {pal}, {}},
        {"NTSC refused", 1, -100, 0, EINVAL, 0, {ntsc}, QStringLiteral("视频输入设备不接受视频制式 NTSC")},
        {"standard not in the list", 1, -100, 5, 0, 0, {}, QStringLiteral("视频制式 5 无效")},
        {"AV2", -1, -101, 2, 0, 0, {QStringLiteral("input 2")}, {}},
        {"no inputs to choose",
         2,
         -101,
         1,
         0,
         ENOTTY,
         {QStringLiteral("input 1")},
         QStringLiteral("视频输入设备不支持设置视频通道 AV1")},
        {"busy device",
         1,
         -101,
         0,
         0,
         EBUSY,
         {QStringLiteral("input 0")},
         QStringLiteral("视频输入设备不接受视频通道 S-Video：") + qt_error_string(EBUSY)},
        {"hide the card's picture", 2, -102, 4, 0, 0, {}, {}, false, QStringLiteral("显示视频")},
        {"show it", 2, -102, 3, 0, 0, {}, {}, true, QStringLiteral("隐藏视频")},
        {"fly video has no hide", 1, -102, 4, 0, 0, {}, {}},
        {"operation not in the list", 1, -102, 9, 0, 0, {}, QStringLiteral("视频操作 9 无效")},
        {"settings not in the list", 1, -103, 4, 0, 0, {}, QStringLiteral("视频设置 4 无效")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        main = std::make_unique<frmMain>();
        menu = new frmMenu(main.get());
        main->menuForm = menu;
        main->show();
        startVideo(c.cardType);
        CaptureWindow* w = c.cardType == 2 ? main->SDK_20001 : main->Capwnd2;
        // Drops the open and start of startVideo, so only the command's own calls are compared.
        input.calls.clear();
        input.standardResult = c.standardResult;
        input.inputResult = c.inputResult;
        main->commands->ExecuteCommand(c.commandId, c.para1, 0, 0, 0, 0);
        EXPECT_EQ(input.calls, c.calls);
        EXPECT_EQ(w->statusText(), c.status);
        // A refused request or a hidden picture must not stop the video.
        EXPECT_TRUE(w->isRunning());
        // Only type 2 can hide its picture, so visibility is compared for that type alone.
        if (c.cardType == 2) {
            EXPECT_EQ(w->isVisible(), c.sdkVisible);
        }
        EXPECT_EQ(menu->mnuVideo->text(), c.videoItem);
    }
}

TEST_F(VideoWindowTest, TheSettingsDialogChoosesTheDeviceAndItsFormat) {
    startVideo(1);
    struct Open {
        int para1;
        bool formatFocus;
    };
    // The parameter decides only where the focus lands: 0 and 1 go to the device list, 2 and 3 to
    // the format list.
    for (const Open& o : std::vector<Open>{{0, false}, {1, false}, {2, true}, {3, true}}) {
        SCOPED_TRACE(o.para1);
        main->commands->ExecuteCommand(-103, o.para1, 0, 0, 0, 0);
        frmVideoSettings* d = openSettingsDialog();
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->focusWidget(), o.formatFocus ? static_cast<QWidget*>(d->cboFormat) : d->cboDevice);
        d->cmdCancel->click();
        EXPECT_EQ(openSettingsDialog(), nullptr);
    }

    // Opening and cancelling above may have used the input, so recording starts again for the real
    // choice.
    input.calls.clear();
    main->commands->ExecuteCommand(-103, 2, 0, 0, 0, 0);
    frmVideoSettings* d = openSettingsDialog();
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(d->cboDevice->count(), 2);
    EXPECT_EQ(d->cboDevice->currentText(), QStringLiteral("USB Camera"));
    EXPECT_EQ(d->cboFormat->count(), 3); // by the window's size, then the device's two
    d->cboDevice->setCurrentIndex(1);
    // Called directly to refill the format list for the newly selected device; the count stays 3,
    // so the text of entry 1 is what proves the change.
    d->cboDevice_Click();
    ASSERT_EQ(d->cboFormat->count(), 3);
    EXPECT_EQ(d->cboFormat->itemText(1), QStringLiteral("720 x 576, 25 帧/秒, YUYV"));
    // Entry 0 means "by the window's size", so the device's formats begin at 1. Entry 2 is
    // therefore format index 1, recorded below as "format 1".
    d->cboFormat->setCurrentIndex(2);
    d->cmdOK->click();
    EXPECT_EQ(captureDeviceSetting(), QStringLiteral("/dev/video2"));
    // The running picture is stopped before the device changes. The new device is opened, gets its
    // format, and is opened once more by the restart, which then starts it at the small window's
    // size.
    EXPECT_EQ(input.calls,
              (QStringList{"stop", "open /dev/video2", "format 1", "open /dev/video2", "start 260x195"}));
    EXPECT_EQ(input.receiver(), main->Capwnd2);

    // Opened again, the dialog shows what was chosen.
    main->commands->ExecuteCommand(-103, 0, 0, 0, 0, 0);
    d = openSettingsDialog();
    ASSERT_NE(d, nullptr);
    // Index 1 is the second device and index 2 its second format, so both the saved device and the
    // format have survived the closing of the dialog.
    EXPECT_EQ(d->cboDevice->currentIndex(), 1);
    EXPECT_EQ(d->cboFormat->currentIndex(), 2);
    d->cmdCancel->click();
}

TEST_F(VideoWindowTest, TheFullScreenWindowTakesThePictureAndGivesItBack) {
    // Type 2 has to come last, because the check after the loop goes on with its windows and
    // expects the picture on SDK_20001.
    for (int cardType : {1, 2}) {
        SCOPED_TRACE(cardType);
        startVideo(cardType);
        CaptureWindow* small = cardType == 2 ? main->SDK_20001 : main->Capwnd2;
        ASSERT_TRUE(small->isRunning());
        menu->mnuCapture_Click();
        frmCapture* w = openCaptureWindow();
        ASSERT_NE(w, nullptr);
        // Called by hand because the platform may not activate a window during a test; the picture
        // moves over on activation.
        w->Form_Activate();
        CaptureWindow* full = cardType == 2 ? w->SDK_20001 : w->Capwnd1;
        EXPECT_EQ(input.receiver(), full);
        EXPECT_FALSE(small->isRunning());
        EXPECT_EQ(full->geometry(), w->rect());
        // For type 2 the button stands 100 twips above the lower edge, for type 1 it touches the
        // edge.
        const int margin = cardType == 2 ? ui::twipsToPixels(100) : 0;
        EXPECT_EQ(w->cmdExit->y() + w->cmdExit->height() + margin, w->height());
        w->cmdExit->click();
        EXPECT_TRUE(small->isRunning());
        EXPECT_TRUE(main->isVisible());
        // Leaving does not destroy the window, so the test does it before the next round opens
        // another.
        delete w;
    }
    // A window that goes while it shows the picture takes the picture with it.
    menu->mnuCapture_Click();
    frmCapture* w = openCaptureWindow();
    ASSERT_NE(w, nullptr);
    w->Form_Activate();
    ASSERT_EQ(input.receiver(), w->SDK_20001);
    // Deleted without pressing the exit button. If the input kept its receiver, the next frame
    // would go to a destroyed window, so the receiver must be null afterwards.
    delete w;
    EXPECT_EQ(input.receiver(), nullptr);
}
