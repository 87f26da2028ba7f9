// Random bytes into the controller answer scanner and the network packet reader; any broken rule aborts.
#include "AnswerScanner.h"
#include "ControllerFrames.h"
#include "NetCommandPacket.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace zq;
using namespace zq::console;

namespace {

// Unlike assert, this check also runs in builds with NDEBUG. The abort is what makes the fuzzer
// count the input as a crash and keep it.
void require(bool ok, const char* rule) {
    if (ok) return;
    std::fprintf(stderr, "broken rule: %s\n", rule);
    std::abort();
}

// None maps to 0, so a step without an answer must carry no bytes. A value outside the enum falls
// through to -1, which no size can equal, so the caller's length rule breaks on it.
int answerLength(AnswerKind kind) {
    switch (kind) {
    case AnswerKind::LinkReply: return answer::LinkReplyLength;
    case AnswerKind::OkReply: return answer::OkReplyLength;
    case AnswerKind::ReadyReply: return answer::ReadyReplyLength;
    case AnswerKind::PcCommandRequest: return answer::PcCommandRequestLength;
    case AnswerKind::VolumeReport: return answer::VolumeReportLength;
    case AnswerKind::ErrorReply: return answer::ErrorReplyLength;
    case AnswerKind::None: return 0;
    }
    return -1;
}

// Replays the scanner's steps against the input. `at` is the offset where the current step begins,
// so each answer can be compared with the very bytes it came from.
void checkScan(const QByteArray& input) {
    ScanTrace trace = scanAll(input);
    qsizetype at = 0;
    for (const ScanResult& s : trace.steps) {
        require(s.consumed > 0, "a scan step consumes at least one byte");
        // Must hold before the mid() below, which would otherwise clip quietly at the end of the
        // input.
        require(at + s.consumed <= input.size(), "a step consumes only bytes that are there");
        require(int(s.answer.size()) == answerLength(s.kind), "an answer has its kind's length");
        // The answer is the tail of what the step consumed.
        if (!s.answer.isEmpty())
            require(input.mid(at + s.consumed - s.answer.size(), s.answer.size()) == s.answer,
                    "an answer is made of the consumed bytes");
        if (s.kind == AnswerKind::LinkReply) require(s.answer.startsWith("Link"), "a link reply begins Link");
        if (s.kind == AnswerKind::OkReply) require(s.answer == answer::okReply(), "an ok reply is exact");
        if (s.kind == AnswerKind::ReadyReply) require(s.answer == answer::readyReply(), "a ready reply is exact");
        if (s.kind == AnswerKind::ErrorReply) require(s.answer.startsWith('E'), "an error reply begins E");
        at += s.consumed;
    }
    // With the tail check on the next line this proves that no byte is lost or counted twice
    // between the steps and the rest.
    require(at + trace.rest.size() == input.size(), "consumed and rest are the whole buffer");
    require(trace.rest == input.right(trace.rest.size()), "the rest is the buffer's tail");
    // Scanning a longer rest again must consume nothing, or scanAll stopped too early. Rests of up
    // to 5 bytes are not scanned again.
    if (trace.rest.size() > 5) require(scanControllerAnswer(trace.rest).consumed == 0, "a kept rest waits for bytes");
}

void checkPacket(const QByteArray& input) {
    std::optional<LocalCommandRow> row = parseNetCommandPacket(input);
    require(row.has_value() == (input.size() >= kNetPacketHeaderLength), "packets of 39 bytes or more are read");
    if (!row) return;
    require(row->Cmd == input.mid(26, kFrameLength), "the frame is bytes 26 to 34");
    // Byte 6 of the frame is byte 32 of the packet (26 + 6). The cast keeps values above 127 from
    // turning negative.
    const int expected = networkFrameAnswerLength(quint8(row->Cmd[6]));
    require(expected == 6 || expected == 7 || expected == 10, "answer lengths are 6, 7 or 10");
    require(row->RThreshold == expected, "the row keeps the frame's answer length");
    // A packet of exactly 39 bytes is accepted and must give empty code bytes.
    require(row->CmdData == input.mid(kNetPacketHeaderLength), "code bytes follow the header");
    require(row->SrcIp.size() <= 16, "the address text is at most 16 characters");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    checkScan(input);
    checkPacket(input);
    if (size > 0) {
        // Tries the length function on any first byte, even when the input is too short for
        // checkPacket to get as far as a frame.
        const int n = networkFrameAnswerLength(data[0]);
        require(n == 6 || n == 7 || n == 10, "answer lengths are 6, 7 or 10");
    }
    return 0;
}
