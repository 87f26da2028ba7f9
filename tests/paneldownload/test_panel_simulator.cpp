// The simulator's panel role on its pseudo-terminal: ready answers, blocks and codes taken, faults.
#include "../sim/SimTestSupport.h"
#include "Simulator.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

using namespace zq::sim;

namespace {

class PanelSimTest : public zqtest::TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        sim.setRole(Role::Panel);
        ASSERT_TRUE(sim.start());
        port.setCommPort(1);
        ASSERT_TRUE(zq::comm::setDevicePathForPort(1, sim.devicePath()));
        port.setSettings(QStringLiteral("9600,n,8,1"));
        port.setPortOpen(true);
        simtest::collect(port, reads);
    }
    void TearDown() override {
        port.setPortOpen(false);
        sim.stop();
        TempFolderTest::TearDown();
    }
    QByteArray exchange(const QByteArray& out, int expect) {
        reads.clear();
        port.Output(out);
        // An answer that should not come is waited for a short while only.
        simtest::waitUntil([&] { return reads.all().size() >= expect; }, expect > 1 ? 1500 : 250);
        simtest::pause(30);
        return reads.all();
    }
    Simulator sim;
    zq::comm::SerialPort port;
    simtest::Reads reads;
};

TEST_F(PanelSimTest, AnswersReadyThenTakesTheBlockAndConfirms) {
    EXPECT_EQ(exchange("CMDW005\n", 8), QByteArray("PMDW005\n"));
    QByteArray block(128, 'b');
    block[0] = 1;
    EXPECT_EQ(exchange(block, 8), QByteArray("PMDWEND\n"));
    const QByteArray mem = sim.panelMemory();
    EXPECT_EQ(mem.size(), panel::PanelMemorySize);
    EXPECT_EQ(mem.mid(640, 128), block);
    EXPECT_EQ(mem.mid(0, 640), QByteArray(640, char(0xFF)));
    EXPECT_EQ(sim.panelBlocks(), std::vector<int>{5});
}

TEST_F(PanelSimTest, InfraredCodesAreTakenByNumber) {
    EXPECT_EQ(exchange("CIRW382\n", 8), QByteArray("PIRW382\n"));
    QByteArray code(256, '\0');
    code[0] = 'c';
    EXPECT_EQ(exchange(code, 8), QByteArray("PIRWEND\n"));
    EXPECT_EQ(sim.panelIrCodes().at(382), code);
}

TEST_F(PanelSimTest, FramesItDoesNotKnowGetNoAnswerAndAreStray) {
    const QByteArray frames[] = {"CIRW383\n", "CMDW256\n", "CMDWx05\n", "XXXX000\n", "CMDW05\n"};
    for (const QByteArray& f : frames) EXPECT_TRUE(exchange(f, 1).isEmpty()) << f.toStdString();
    EXPECT_TRUE(sim.frames().empty());
    // Garbage before a frame is stray; the frame behind it is answered.
    EXPECT_EQ(exchange(QByteArray("\x01\x02zz") + "CMDW000\n", 8), QByteArray("PMDW000\n"));
}

TEST_F(PanelSimTest, FaultsWrongDigitsAndSilence) {
    sim.setFault(Fault::ErrorAnswers, 1);
    EXPECT_EQ(exchange("CMDW007\n", 8), QByteArray("PMDW008\n"));
    EXPECT_EQ(exchange(QByteArray(128, 'q'), 8), QByteArray("PMDWEND\n"));
    sim.setFault(Fault::Silence, 1);
    EXPECT_TRUE(exchange("CMDW001\n", 1).isEmpty());
    EXPECT_EQ(exchange("CMDW001\n", 8), QByteArray("PMDW001\n"));
    sim.setFault(Fault::Silence, 1);
    EXPECT_TRUE(exchange(QByteArray(128, 'r'), 1).isEmpty());
    EXPECT_EQ(sim.panelMemory().mid(128, 128), QByteArray(128, 'r'));
}

TEST_F(PanelSimTest, ABlockItWasReadyForIsForgottenOnceItSeesTheLineClosed) {
    EXPECT_EQ(exchange("CMDW003\n", 8), QByteArray("PMDW003\n"));
    port.setPortOpen(false);
    ASSERT_TRUE(simtest::waitUntil([&] { return sim.lineCloses() == 1; }, 20000));
    port.setPortOpen(true);
    port.setRThreshold(1);
    // Without the close these 8 bytes would be the first of block 3.
    EXPECT_EQ(exchange("CMDW000\n", 8), QByteArray("PMDW000\n"));
    EXPECT_EQ(sim.frames().size(), 2u);
    EXPECT_TRUE(sim.panelBlocks().empty());
}

} // namespace
