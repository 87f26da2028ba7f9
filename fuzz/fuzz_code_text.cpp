// Older fixed-record code files and code text from files: records, hex and string forms, waveforms.
#include "ircodes/IrWaveform.h"
#include "rscodes/RsCodeFiles.h"
#include "rscodes/RsCodeText.h"

#include <QDir>
#include <algorithm>
#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace zq;
using namespace zq::designer::rscode;

namespace {

void require(bool ok, const char* rule) {
    if (ok) return;
    std::fprintf(stderr, "broken rule: %s\n", rule);
    std::abort();
}

// The folder is made on the first call and the same path serves every later input, so each run
// must truncate the file before writing it.
const QString& scratchFile() {
    static QTemporaryDir dir;
    static const QString file = QDir(dir.path()).filePath(QStringLiteral("ir.cod"));
    return file;
}

// Checks the two ways of reading the same bytes: the whole file at once, which is taken or refused
// as a unit, and single records by their number, counted from 1.
void checkRsFile(const QByteArray& file) {
    const LegacyCodeFile read = readLegacyCodeFile(file);
    if (read.status == LegacyCodeFile::Ok) {
        // Since the sizes must match exactly, a file with a partial record at its end can't have
        // status Ok.
        require(qsizetype(read.records.size()) * kLegacyRecordSize == file.size(), "records are the file");
        for (const LegacyCodeRecord& r : read.records)
            require(isSerialSetting(r.BaudCode, r.ParityCode), "a taken record has the library's settings");
    } else {
        require(read.records.empty(), "a refused file lists nothing");
    }
    // Counts whole records only and is capped to bound the loop. The loop goes one further: with
    // two and a half records `whole` is 2, records 1 and 2 must read and record 3 must not.
    const int whole = int(std::min<qsizetype>(file.size() / kLegacyRecordSize, 1 << 20));
    for (int n = 1; n <= whole + 1; ++n) {
        const std::optional<LegacyCodeRecord> r = legacyRecord(file, n);
        require(r.has_value() == (n <= whole), "a record reads exactly when the file holds it whole");
        if (!r) continue;
        const LegacyBytes b = legacyCodeBytes(r->CodeText);
        if (b.kind == LegacyBytes::Bytes) require(b.bytes.size() <= 256, "a record's code is at most its field");
    }
}

void checkRsText(const QString& text) {
    if (std::optional<QByteArray> bytes = parseHex(text)) {
        const QString hex = hexForm(*bytes);
        // Compared as bytes and not as text, because the input may spell the same bytes
        // differently from hexForm.
        require(parseHex(hex) == bytes, "hex form reads back to its bytes");
    }
    const StringFormResult s = hexToStringForm(text);
    if (s.kind == StringFormResult::Converted) {
        const QString back = stringToHexForm(s.text);
        // Asks only that the result is readable hex, not that it equals the text the conversion
        // started from.
        require(parseHex(back).has_value(), "a string form's hex form reads");
    }
    // The results are dropped: any text may be refused here, but it must not crash in either form.
    for (bool stringForm : {false, true}) codeBytesForSave(text, stringForm);
}

void checkIr(const QByteArray& code) {
    const ir::Waveform w = ir::waveformOf(code);
    require(w.width >= 0, "a strip is never of negative width");
    // A duration is two bytes and an odd last byte is not drawn. A code of 5 bytes below the
    // drawing limit holds 2 durations and gives 2 + 2 * 2 = 6 points.
    require(w.points.size() == 2 + 2 * std::size_t(std::min<qsizetype>(code.size(), ir::kMaxDrawnCodeBytes) / 2),
            "two points per drawn duration");
    const ir::StripWidths s = ir::fitStrips(w.width, w.width / 2);
    require(s.scrollMax >= 0 && s.scrollMax <= 32767, "the scroll range fits its bar");
    const QString raw = ir::rawCodeText(code);
    std::optional<QByteArray> back = ir::parseRawCode(raw);
    require(back.has_value(), "a code's raw text reads");
    // Empty codes and those of odd length are left out of the exact comparison; for them it is
    // enough that the raw text reads.
    if (code.size() % 2 == 0 && !code.isEmpty()) require(*back == code, "raw text reads back to its code");
    // Also feeds the input itself as text. Latin-1 turns each byte into one character, so nothing
    // is replaced on the way, and a refusal is fine.
    ir::parseRawCode(QString::fromLatin1(code));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    checkRsFile(input);
    // Invalid UTF-8 becomes replacement characters, so the text checks also see characters outside
    // ASCII.
    checkRsText(QString::fromUtf8(input));
    checkIr(input);

    // The older infrared code file, read from disk as the import reads it.
    QFile f(scratchFile());
    // If the scratch file can't be opened, this part is skipped for the input. The close comes
    // before the read so that buffered bytes have reached the file.
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        f.write(input);
        f.close();
        const ir::LegacyIrCodeFile file = ir::readLegacyIrCodeFile(scratchFile());
        if (file.status == ir::LegacyStatus::Ok) {
            require(qsizetype(file.records.size()) * ir::kLegacyRecordLength == input.size(), "records are the file");
            for (const ir::LegacyIrCodeRecord& r : file.records) {
                require(r.Code.size() == ir::kCodeLength, "a record's code is 256 bytes");
                require(ir::legacyRecordBytes(r).size() == ir::kLegacyRecordLength, "a record writes back whole");
            }
        }
    }
    return 0;
}
