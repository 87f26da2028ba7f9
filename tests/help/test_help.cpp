// The help page: a manual with a section and a picture for each task, opened by F1 and the help menus.
#include "TestSupport.h"

#include "Globals.h"
#include "HelpPage.h"
#include "frmMain.h"
#include "frmPanel.h"
#include "mdlMain.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMenuBar>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QUrl>

namespace {

// Reads the built help page as plain text, checks its sections, pictures and links with regular
// expressions, and then tries the ways to open it. The opening tests install a Browser as handler
// for file addresses, so no desktop program starts, and collect the message shown when the page is
// missing. Tests that create the program windows first open a prepared project database.
const QString kHelpFolder = QStringLiteral(ZQ_BIN_DIR "/help");

QString helpText() {
    QFile f(QDir(kHelpFolder).filePath("ZQhelp.html"));
    // EXPECT is used because ASSERT returns without a value and cannot stand in a function with a
    // result. If the file does not open, the empty text makes the callers' own checks fail too.
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return QString::fromUtf8(f.readAll());
}

// The text of the section that opens with id="name", up to the next heading with an id.
QString section(const QString& page, const QString& name) {
    const int start = page.indexOf(QStringLiteral("id=\"%1\"").arg(name));
    if (start < 0) return {};
    static const QRegularExpression next(QStringLiteral("<h[23] id="));
    // The search starts inside the section's own heading, past its opening bracket, so that
    // heading is not taken for the next one. Only h2 and h3 headings with id as their first
    // attribute end a section.
    const int end = page.indexOf(next, start + 1);
    // The last section has no following heading; a length of -1 takes the rest of the page.
    return page.mid(start, end < 0 ? -1 : end - start);
}

TEST(HelpPage, EveryTaskHasItsSectionWithAPictureOfItsWindow) {
    const QString page = helpText();
    const char* tasks[] = {"maker-design",      "maker-commands", "maker-infrared", "maker-rs232",
                           "maker-controllers", "maker-backup",   "console",        "panel"};
    static const QRegularExpression image(QStringLiteral("<img src=\"([^\"]+)\""));
    for (const char* task : tasks) {
        const QString text = section(page, QString::fromLatin1(task));
        ASSERT_FALSE(text.isEmpty()) << task;
        EXPECT_TRUE(image.match(text).hasMatch()) << task << " shows no window";
        // The size counts characters of markup as well as of text.
        EXPECT_GT(text.size(), 300) << task << " says too little";
    }
}

TEST(HelpPage, PicturesAreTheProgramsWindowsDrawnAtBuildTime) {
    const QString page = helpText();
    static const QRegularExpression image(QStringLiteral("<img src=\"([^\"]+)\""));
    int pictures = 0;
    for (auto it = image.globalMatch(page); it.hasNext();) {
        const QString name = it.next().captured(1);
        const QImage picture(QDir(kHelpFolder).filePath(name));
        // A QImage is null when the file is missing or cannot be decoded, so both end here.
        ASSERT_FALSE(picture.isNull()) << name.toStdString() << " is not in the help folder";
        QSet<QRgb> colours;
        // Every fourth pixel in both directions is enough: an 800 by 600 picture gives 200 times
        // 150, or 30000 samples. An empty window has few colours and stays at or below 16.
        for (int y = 0; y < picture.height(); y += 4)
            for (int x = 0; x < picture.width(); x += 4)
                colours.insert(picture.pixel(x, y));
        EXPECT_GT(colours.size(), 16) << name.toStdString() << " is blank";
        EXPECT_GT(picture.width(), 200) << name.toStdString();
        ++pictures;
    }
    // The loop checks nothing when the pattern finds no picture; the minimum keeps such a page
    // from passing. The link count in the next test does the same.
    EXPECT_GE(pictures, 10);
}

TEST(HelpPage, EveryLinkOfTheContentsLeadsToASection) {
    const QString page = helpText();
    static const QRegularExpression link(QStringLiteral("href=\"#([^\"]+)\""));
    int links = 0;
    for (auto it = link.globalMatch(page); it.hasNext(); ++links) {
        const QString target = it.next().captured(1);
        EXPECT_TRUE(page.contains(QStringLiteral("id=\"%1\"").arg(target))) << target.toStdString();
    }
    EXPECT_GE(links, 12);
}

// Records the addresses the desktop is asked to open.
class Browser : public QObject {
    Q_OBJECT
public:
    // The slot is called by name through Qt's meta-object system, so it has to remain a slot
    // called open that takes a QUrl.
    Browser() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open"); }
    // Handlers are registered for the whole process, so this one must go before the object it
    // points to.
    ~Browser() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
    QList<QUrl> opened;
public slots:
    void open(const QUrl& url) { opened << url; }
};

TEST(HelpPage, OpensTheInstalledPageOrSaysItIsMissing) {
    Browser browser;
    // The argument is the folder that contains help, not the help folder itself.
    EXPECT_TRUE(zq::ShowHelpPage(nullptr, QStringLiteral(ZQ_BIN_DIR)));
    ASSERT_EQ(browser.opened.size(), 1);
    EXPECT_EQ(QFileInfo(browser.opened[0].toLocalFile()).canonicalFilePath(),
              QFileInfo(kHelpFolder + "/ZQhelp.html").canonicalFilePath());

    QTemporaryDir nowhere;
    zqtest::MsgBoxRecorder boxes;
    EXPECT_FALSE(zq::ShowHelpPage(nullptr, nowhere.path()));
    // The count is still 1 from the first call, so the failed call asked the desktop for nothing.
    EXPECT_EQ(browser.opened.size(), 1);
    ASSERT_EQ(boxes.calls().size(), 1u);
    EXPECT_EQ(boxes.calls()[0].prompt, QStringLiteral("没有安装帮助文件 help/ZQhelp.html"));
}

// The test binary has no help page beside it: the message shows that the key reached the help page.
class HelpKeys : public zqtest::TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        // Both windows are built on the shared connection cnMain, so the database has to be ready
        // before either is constructed.
        zqtest::openPreparedProjectDatabase(dir_.path());
    }
    void TearDown() override {
        cnMain.close();
        TempFolderTest::TearDown();
    }
};

TEST_F(HelpKeys, F1InTheDesignerAndHelpTopicsInThePanelProgrammerOpenTheHelpPage) {
    Browser browser;
    zqtest::MsgBoxRecorder boxes;
    {
        frmMain designer;
        EXPECT_EQ(designer.mnuHelpContents->shortcut(), QKeySequence(Qt::Key_F1));
        EXPECT_EQ(designer.mnuHelpContents->text(), QStringLiteral("目录"));
        // Triggering the action needs no visible window or keyboard focus; that F1 leads to it is
        // covered by the shortcut check.
        designer.mnuHelpContents->trigger();
    }
    {
        zq::panel::frmPanel panel;
        QAction* topics = nullptr;
        // The topic is found by its text in the menus directly under the menu bar; entries without
        // a submenu are skipped.
        for (QAction* menu : panel.menuBar()->actions())
            if (menu->menu())
                for (QAction* a : menu->menu()->actions())
                    if (a->text() == QStringLiteral("帮助主题")) topics = a;
        ASSERT_NE(topics, nullptr);
        EXPECT_EQ(topics->shortcut(), QKeySequence(Qt::Key_F1));
        topics->trigger();
    }
    // One message is expected from each window. The count is asserted first because the loop below
    // would pass on an empty list.
    ASSERT_EQ(boxes.prompts().size(), 2);
    for (const QString& p : boxes.prompts())
        EXPECT_TRUE(p.startsWith(QStringLiteral("没有安装帮助文件"))) << p.toStdString();
}

} // namespace

#include "test_help.moc"
