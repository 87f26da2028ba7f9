// Panel image building from stored rows of any content: commands of a set, RS-232 and infrared codes.
#include "PanelImage.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace zq::panel;

namespace {

void require(bool ok, const char* rule) {
    if (ok) return;
    std::fprintf(stderr, "broken rule: %s\n", rule);
    std::abort();
}

// Reads the input as rows: small values are the usual ones, so the fuzzer reaches whole images.
class Bytes {
public:
    Bytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool empty() const { return at_ >= size_; }
    // Past the end it gives 0 and doesn't advance, so a row cut off by the end of the input is
    // completed with zeros.
    int byte() { return at_ < size_ ? data_[at_++] : 0; }
    // The signed cast makes negative values easy to reach: byte 0xFF gives -1, and the range is
    // -128 to 127.
    int small() { return int(int8_t(byte())); }
    // The high part is signed and the low part is not: 1 and 2 give 258, 0xFF and 0xFF give -256 +
    // 255 = -1.
    int wide() { return small() * 256 + byte(); }
    // Returns fewer than n bytes when the input ends first, with no zeros added, unlike byte().
    QByteArray take(int n) {
        QByteArray b;
        while (n-- > 0 && !empty()) b.append(char(byte()));
        return b;
    }

private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Bytes in(data, size);
    // The order of the reads from here on is the input format. Changing it gives every saved input
    // another meaning.
    const int panelType = in.byte() % 3;
    std::vector<RsCodeRow> rs(size_t(in.byte() % 8));
    for (RsCodeRow& r : rs) {
        r.ID = in.small();
        // Gives 4 to 9, so that values at both ends of the usual data bits are tried too.
        r.Databit = 4 + in.byte() % 6;
        r.Baud = in.byte();
        r.Parity = in.byte();
        r.CommandNo = in.small();
        r.Code = in.take(in.byte() % 48);
    }
    std::vector<IrCodeRow> ir(size_t(in.byte() % 8));
    for (IrCodeRow& r : ir) {
        r.ID = in.small();
        r.Code = in.take(in.byte());
    }
    std::vector<PanelAction> rows;
    // Both limits are needed: byte() never fails at the end of the input, and the row cap bounds
    // the time for one run.
    while (!in.empty() && rows.size() < 600) {
        PanelAction a;
        a.ButtonID = in.small();
        a.PressOrder = in.small();
        a.ListIndex = in.byte();
        // The first byte only selects the form. With its top bit set two more bytes make a wide
        // value; otherwise one more byte gives 0 to 39, so 0x05 followed by 42 yields 2.
        a.CommandID = in.byte() & 0x80 ? in.wide() : in.byte() % 40;
        a.Para1 = in.byte() & 0x80 ? in.wide() : in.byte();
        a.Para2 = in.byte() & 0x80 ? in.wide() : in.byte();
        a.Para3 = in.wide();
        a.Para4 = in.wide();
        rows.push_back(a);
    }
    // A copy taken before the build, to show afterwards that the rows were left as they were.
    const std::vector<PanelAction> stored = rows;
    const PanelImageBuild build = buildPanelImage(rows, rs, ir, panelType);
    require(rows == stored, "the set itself is never touched");
    require(build.image.has_value() == build.refusal.isEmpty(), "an image or a reason, never both");
    // A refusal with a reason is a valid result, so there is nothing further to check.
    if (!build.image) return 0;
    const PanelImage& img = *build.image;
    require(img.bytes.size() == PanelImageSize, "the image is the panel's memory");
    require(img.blockCount > 0 && img.blockCount * 128 <= PanelImageSize, "the blocks sent lie in the image");
    require(img.rsRsSend.size() <= size_t(RsCodeSlotCount - 1), "RS-232 codes fit their slots");
    require(img.rsIrSend.size() <= size_t(MaxIrCodes), "infrared codes have one-byte numbers");
    // A second build from the same rows would expose state kept between calls or uninitialised
    // bytes in the image.
    const PanelImageBuild again = buildPanelImage(rows, rs, ir, panelType);
    require(again.image && again.image->bytes == img.bytes, "the same rows give the same image");
    return 0;
}
