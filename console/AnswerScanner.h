// The scan of the controller's receive stream: one answer at a time from the front of the buffer.
#pragma once

#include <QByteArray>
#include <vector>

namespace zq::console {

enum class AnswerKind { None, LinkReply, OkReply, ReadyReply, PcCommandRequest, VolumeReport, ErrorReply };

struct ScanResult {
    AnswerKind kind = AnswerKind::None;
    int consumed = 0;  // bytes to drop from the front: the answer and what came before it
    QByteArray answer; // the answer's bytes
};

// Scans from position 0. A byte that begins an answer ("L", "Z", "R", "W", "E") ends the scan: with the
// answer complete it is consumed whole; with too few bytes it stays (consumed up to it) to wait for more;
// when the bytes after it match no answer, only that byte goes. Bytes that begin no answer are passed;
// after a scan over such bytes all but the last are consumed.
ScanResult scanControllerAnswer(const QByteArray& buffer);

// Everything the scans of one parse would take from `buffer` while more than 5 bytes remain, in order.
// For tests and the fuzzer; the link acts between the steps.
struct ScanTrace {
    std::vector<ScanResult> steps;
    QByteArray rest;
};
ScanTrace scanAll(QByteArray buffer);

} // namespace zq::console
