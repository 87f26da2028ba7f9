// Command kinds of button actions (MouseAction.CommandID): controller commands above 0, PC commands below.
#pragma once

namespace zq {

enum CommandKind : int {
    ckRelay = 1,
    ckMonitorVideo = 2,
    ckProjectorVideo = 3,
    ckProjectorAudio = 4,
    ckIrSend = 5,
    ckRsSend = 6,
    ckPowerScreen = 7,
    ckPowerDelayOff = 8,
    ckScreenDelayStop = 9,
    ckMonitorAudio = 10,
    ckDigitalVolume = 11,
    ckVgaSwitch = 12,
    ckVgaSwitch2 = 13,
    ckMinimizeMain = -1,
    ckExitConsole = -2,
    ckShutdownPC = -3,
    ckOpenCdTray = -4,
    ckCloseCdTray = -5,
    ckPcVolumeUp = -6,
    ckPcVolumeDown = -7,
    ckPcMute = -8,
    ckPcVolumeAdjust = -9,
    ckMonitorFullScreen = -10,
    ckSerialDirect = -11,
    ckMonitorStandard = -100,
    ckMonitorInput = -101,
    ckMonitorOperation = -102,
    ckMonitorSettings = -103,
};

} // namespace zq
