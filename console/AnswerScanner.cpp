// Answer recognition: LinkReply, OkReply, ReadyReply, PcCommandRequest, VolumeReport, ErrorReply.
#include "AnswerScanner.h"

#include "ControllerFrames.h"

#include <vector>

namespace zq::console {

namespace {
// Picks one answer at a time from a receive buffer that may hold noise and half-arrived answers. A
// scan walks forward to the first byte that can begin an answer and settles the matter there, so
// each result says how many front bytes the caller must drop before scanning again. scanAll
// repeats that cycle on its own copy of the buffer.
ScanResult found(AnswerKind kind, const QByteArray& b, int at, int length) {
    return {kind, at + length, b.mid(at, length)};
}
} // namespace

ScanResult scanControllerAnswer(const QByteArray& buffer) {
    const int n = int(buffer.size());
    for (int i = 0; i < n; ++i) {
        const int left = n - i;
        switch (buffer[i]) {
        case 'L':
            // Returning i, not 0, drops the noise in front but keeps the partial answer, which is
            // then at the front when more bytes arrive.
            if (left < answer::LinkReplyLength) return {AnswerKind::None, i, {}};
            if (buffer[i + 1] == 'i' && buffer[i + 2] == 'n' && buffer[i + 3] == 'k')
                return found(AnswerKind::LinkReply, buffer, i, answer::LinkReplyLength);
            return {AnswerKind::None, i + 1, {}};
        case 'Z':
            if (left < answer::OkReplyLength) return {AnswerKind::None, i, {}};
            if (buffer.mid(i, answer::OkReplyLength) == answer::okReply())
                return found(AnswerKind::OkReply, buffer, i, answer::OkReplyLength);
            return {AnswerKind::None, i + 1, {}};
        case 'R':
            if (left < answer::ReadyReplyLength) return {AnswerKind::None, i, {}};
            if (buffer.mid(i, answer::ReadyReplyLength) == answer::readyReply())
                return found(AnswerKind::ReadyReply, buffer, i, answer::ReadyReplyLength);
            // Tested only after the full ready reply has failed to match, so that reply takes
            // precedence over a request.
            if (buffer[i + 1] == 'P')
                return found(AnswerKind::PcCommandRequest, buffer, i, answer::PcCommandRequestLength);
            return {AnswerKind::None, i + 1, {}};
        case 'W':
            if (left < answer::VolumeReportLength) return {AnswerKind::None, i, {}};
            if (buffer[i + 1] == 'P' && buffer[i + 2] == '\n')
                return found(AnswerKind::VolumeReport, buffer, i, answer::VolumeReportLength);
            return {AnswerKind::None, i + 1, {}};
        case 'E':
            // Only the first byte is compared; a short "E" waits for the rest like the others do.
            if (left < answer::ErrorReplyLength) return {AnswerKind::None, i, {}};
            return found(AnswerKind::ErrorReply, buffer, i, answer::ErrorReplyLength);
        default: break;
        }
    }
    // With 6 bytes that begin no answer, 5 are consumed and 1 stays; an empty buffer gives 0.
    return {AnswerKind::None, n > 0 ? n - 1 : 0, {}};
}

ScanTrace scanAll(QByteArray buffer) {
    ScanTrace trace;
    while (buffer.size() > 5) {
        ScanResult r = scanControllerAnswer(buffer);
        // Zero means an incomplete answer is already at the front; without this exit the loop
        // would repeat the same scan forever.
        if (r.consumed <= 0) break;
        buffer.remove(0, r.consumed);
        trace.steps.push_back(std::move(r));
    }
    trace.rest = buffer;
    return trace;
}

} // namespace zq::console
