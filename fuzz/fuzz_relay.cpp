// The relay's TCP byte stream, in chunks of any size, through the packet reader and the packet check.
#include "NetworkRelay.h"

#include <QtEndian>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

using namespace zq::console;

namespace {

void require(bool ok, const char* rule) {
    if (ok) return;
    std::fprintf(stderr, "broken rule: %s\n", rule);
    std::abort();
}

// Takes packets until the reader has no whole one left. The limit is checked only then, since a
// large append may well hold several packets before draining.
std::vector<QByteArray> drain(NetPacketReader& reader) {
    std::vector<QByteArray> out;
    while (std::optional<QByteArray> p = reader.next()) out.push_back(*p);
    require(reader.buffered() <= kMaxNetPacketLength, "what waits is at most one packet");
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The chunk size comes from the first byte, so an empty input has nothing to run.
    if (size == 0) return 0;
    // The first byte sets the chunk sizes the stream arrives in; the rest is the stream.
    const int chunk = 1 + data[0] % 64;
    const QByteArray stream(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));

    NetPacketReader whole;
    whole.append(stream);
    // The stream handed over in one piece is the reference for the chunked run below.
    const std::vector<QByteArray> once = drain(whole);

    NetPacketReader pieces;
    std::vector<QByteArray> parts;
    // Draining after each chunk makes the reader wait in the middle of packets. A first byte of
    // 130 gives chunks of 1 + 130 % 64 = 3 bytes, and mid() shortens the last one.
    for (qsizetype at = 0; at < stream.size(); at += chunk) {
        pieces.append(stream.mid(at, chunk));
        for (QByteArray& p : drain(pieces)) parts.push_back(std::move(p));
    }
    require(parts == once, "the packets do not depend on how the stream is cut");

    qsizetype total = 0;
    for (const QByteArray& p : once) {
        require(p.startsWith("NETCMDS"), "a packet begins with its tag");
        require(p.size() >= kNetPacketHeaderLength && p.size() <= kMaxNetPacketLength, "a packet has a sane size");
        // The little-endian length at offset 7 counts everything after the seven tag bytes, itself
        // included: a bare header of 39 bytes holds 32.
        require(p.size() == 7 + qFromLittleEndian<quint16>(p.constData() + 7), "its length field is its size");
        require(stream.indexOf(p) >= 0, "a packet is bytes of the stream");
        total += p.size();
        // Refusing a well-formed packet is allowed; the rules below bind only what is accepted for
        // the queue.
        if (std::optional<LocalCommandRow> row = acceptNetworkPacket(p)) {
            require(row->Cmd.size() == 9 && row->Cmd.startsWith("ZQ2K1"), "a queued frame is a controller frame");
            require(row->CmdData.size() <= kMaxIrCodeLength, "code bytes are bounded");
            require(row->DelayTime >= 0, "no negative delay");
        }
    }
    // indexOf() above would also accept the same bytes reported twice; the sum limits that.
    require(total <= stream.size(), "packets are no more than the stream");
    return 0;
}
