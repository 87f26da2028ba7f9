// The video monitor window's calls to the capture controls and the screen, recorded, by capture card kind.
#include "ConsoleState.h"
#include "TestSupport.h"
#include "frmCapture.h"
#include "frmMain.h"
#include "ui/Geometry.h"

#include <QApplication>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace zq::console;

namespace {

// Each backend call becomes one text line, so a test can compare a whole sequence, order included,
// with a single list. call(Capwnd1, 19, {640, 480}) is kept as "Capwnd1:19 640 480".
class RecordingCapture : public CaptureBackend {
public:
    QStringList calls;
    void call(CaptureControl control, int dispatch, const QVariantList& args) override {
        QString line = name(control) + QStringLiteral(":") + QString::number(dispatch);
        // Arguments go through QVariant::toString, so a bool reads "true" or "false". That is why
        // the expected lists hold "SDK1:53 true" and not "SDK1:53 1".
        for (const QVariant& a : args) line += QStringLiteral(" ") + a.toString();
        calls << line;
    }
    // Answers 0 and records nothing, so property reads do not appear in the expected call lists.
    int property(CaptureControl, int) override { return 0; }
    void setTemporaryDisplayMode(const QSize& s) override {
        calls << QStringLiteral("mode %1x%2").arg(s.width()).arg(s.height());
    }
    void restoreDisplayMode() override { calls << QStringLiteral("restore"); }

private:
    static QString name(CaptureControl c) {
        switch (c) {
        case CaptureControl::Capwnd1: return QStringLiteral("Capwnd1");
        case CaptureControl::SDK_20001: return QStringLiteral("SDK1");
        case CaptureControl::MainCapwnd2: return QStringLiteral("Capwnd2");
        case CaptureControl::MainSDK_20001: return QStringLiteral("mainSDK");
        }
        return {};
    }
};

// A window that was left can still be a live top-level widget, so left() is tested as well as the
// type. Null means no capture window is in use.
frmCapture* openCaptureWindow() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* c = qobject_cast<frmCapture*>(w); c && !c->left()) return c;
    return nullptr;
}

// One row of the parameterised test. The kind, mode and size go into the console's globals before
// the window opens; the two lists are the exact calls expected on the way in and on the way out.
struct CaptureCase {
    const char* name;
    int kind, mode, width, height;
    QStringList open;  // menu command, then activation
    QStringList leave; // "返回"
};

class CaptureWindowTest : public zqtest::TempFolderTest, public ::testing::WithParamInterface<CaptureCase> {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        // The recorder must be in place before the main window is built and shown, so that no
        // later call misses it.
        setCaptureBackend(&backend);
        main = std::make_unique<frmMain>();
        main->show();
    }
    void TearDown() override {
        // The recorder is a member of the fixture and dies with it, so it is unregistered first.
        // Destructors that run below therefore do not add to its list.
        setCaptureBackend(nullptr);
        // A test may end with the capture window still open, as the deactivation test does.
        // Deleting it keeps it from being found by the next test's search.
        if (frmCapture* w = openCaptureWindow()) delete w;
        main.reset();
        gCaptureCardType = 0;
        gVideoDisplayMode = 0;
        TempFolderTest::TearDown();
    }
    RecordingCapture backend;
    std::unique_ptr<frmMain> main;
};

TEST_P(CaptureWindowTest, OpensFullScreenAndRestartsTheSmallPicture) {
    const CaptureCase& c = GetParam();
    gCaptureCardType = c.kind;
    gVideoDisplayMode = c.mode;
    gVideoWidth = c.width;
    gVideoHeight = c.height;
    ShowCaptureWindow(*main, true);
    frmCapture* w = openCaptureWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(main->isVisible());
    w->Form_Activate(); // runs once whether or not the platform activated the window
    // The second activation must add no calls: c.open holds the start sequence once, so a repeated
    // start would make the comparison below fail.
    w->Form_Activate();
    EXPECT_EQ(backend.calls, c.open);
    // Kinds 1 and -1 share one control and kind 2 has the other; for kind 0 both lines expect a
    // hidden control.
    EXPECT_EQ(w->Capwnd1->isVisible(), c.kind == 1 || c.kind == -1);
    EXPECT_EQ(w->SDK_20001->isVisible(), c.kind == 2);
    // Emptied here so that c.leave is compared with the calls of the exit button alone.
    backend.calls.clear();
    w->cmdExit->click();
    EXPECT_EQ(backend.calls, c.leave);
    EXPECT_TRUE(main->isVisible());
    EXPECT_TRUE(w->left());
}

// Shared by kinds 1 and -1: the small picture's control is stopped with these two calls before
// kStartFull begins on the full-screen control.
const QStringList kStopMain{QStringLiteral("Capwnd2:17"), QStringLiteral("Capwnd2:9")};
// The display mode changes before the control starts. The size is 640 x 480 here although the
// cases set a small picture of 260 x 195.
const QStringList kStartFull{QStringLiteral("mode 640x480"), QStringLiteral("Capwnd1:8"), QStringLiteral("Capwnd1:24 1"),
                             QStringLiteral("Capwnd1:19 640 480")};
// Leaving restores the display mode first, then stops the full-screen control; the small picture's
// restart follows in each case's list.
const QStringList kStopFull{QStringLiteral("restore"), QStringLiteral("Capwnd1:17"), QStringLiteral("Capwnd1:9")};

// For kinds 1 and -1 the mode decides one call of the restart: 0 sends "Capwnd2:12", 1 sends
// "Capwnd2:11" and -1 sends neither. For kind 2 the mode is the argument itself, 1 as true and 0
// as false.
INSTANTIATE_TEST_SUITE_P(
    Kinds, CaptureWindowTest,
    ::testing::Values(
        CaptureCase{"flyVideoPreview", 1, 0, 260, 195, kStopMain + kStartFull,
                    kStopFull + QStringList{"Capwnd2:8", "Capwnd2:24 1", "Capwnd2:12", "Capwnd2:19 260 195"}},
        CaptureCase{"vfwOverlay", -1, 1, 260, 195, kStopMain + kStartFull,
                    kStopFull + QStringList{"Capwnd2:8", "Capwnd2:24 1", "Capwnd2:11", "Capwnd2:19 260 195"}},
        CaptureCase{"vfwModeUnset", 1, -1, 260, 195, kStopMain + kStartFull,
                    kStopFull + QStringList{"Capwnd2:8", "Capwnd2:24 1", "Capwnd2:19 260 195"}},
        CaptureCase{"tenMoonsOverlay", 2, 1, 320, 240, {"mainSDK:18", "SDK1:53 true"},
                    {"SDK1:18", "mainSDK:53 true"}},
        CaptureCase{"tenMoonsPreview", 2, 0, 320, 240, {"mainSDK:18", "SDK1:53 false"},
                    {"SDK1:18", "mainSDK:53 false"}},
        CaptureCase{"none", 0, 0, 0, 0, {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// TEST_F runs a parameterised fixture once without a parameter, so GetParam() must not be used in
// this test or the ones below; they set the globals themselves.
TEST_F(CaptureWindowTest, DeactivationStopsAndActivationRestarts) {
    gCaptureCardType = 1;
    ShowCaptureWindow(*main, true);
    frmCapture* w = openCaptureWindow();
    ASSERT_NE(w, nullptr);
    w->Form_Activate();
    backend.calls.clear();
    w->Form_Deactivate();
    EXPECT_EQ(backend.calls, kStopFull);
    // Deactivation stops the picture but does not leave the window, so the main window stays
    // hidden and a new activation can repeat the full start sequence.
    EXPECT_FALSE(main->isVisible());
    backend.calls.clear();
    w->Form_Activate();
    EXPECT_EQ(backend.calls, kStartFull);
}

TEST_F(CaptureWindowTest, TenMoonsButtonSitsNearTheLowerLeftCorner) {
    gCaptureCardType = 2;
    ShowCaptureWindow(*main, true);
    frmCapture* w = openCaptureWindow();
    ASSERT_NE(w, nullptr);
    w->Form_Activate();
    EXPECT_EQ(w->cmdExit->x(), zq::ui::twipsToPixels(100));
    // The button's bottom edge plus 100 twips must meet the window's height, the same gap as on
    // the left.
    EXPECT_EQ(w->cmdExit->y() + w->cmdExit->height() + zq::ui::twipsToPixels(100), w->height());
    // Kind 2 keeps the current display mode, so no recorded line may contain "mode".
    EXPECT_EQ(backend.calls.filter(QStringLiteral("mode")).size(), 0);
}

TEST_F(CaptureWindowTest, DisabledMenuOpensNothing) {
    gCaptureCardType = 1;
    ShowCaptureWindow(*main, false);
    EXPECT_EQ(openCaptureWindow(), nullptr);
    EXPECT_TRUE(main->isVisible());
    EXPECT_TRUE(backend.calls.isEmpty());
}

TEST_F(CaptureWindowTest, KeysOnThePictureOpenThePopupMenu) {
    gCaptureCardType = 1;
    ShowCaptureWindow(*main, true);
    frmCapture* w = openCaptureWindow();
    ASSERT_NE(w, nullptr);
    struct KeyCase {
        Qt::Key key;
        int popups;
    } cases[] = {{Qt::Key_A, 1}, {Qt::Key_Escape, 0}, {Qt::Key_1, 1}, {Qt::Key_0, 0}, {Qt::Key_F10, 1},
                 {Qt::Key_F11, 0}};
    for (const KeyCase& c : cases) {
        // menuPopups() is a running count, so each key is judged by the difference it makes. A, 1
        // and F10 add one; Escape, 0 and F11 add none.
        const int before = w->menuPopups();
        QTest::keyClick(w->Capwnd1, c.key);
        EXPECT_EQ(w->menuPopups() - before, c.popups) << c.key;
        // Closes the menu so that the next key starts without an open popup.
        w->mnuPop->hide();
    }
    EXPECT_EQ(w->mnuPop->defaultAction(), w->mnuExit);
    w->mnuExit->trigger();
    EXPECT_TRUE(main->isVisible());
}

} // namespace
