/*
 * Turns a set's command rows into the fixed-size panel image and the numbered code lists that go
 * with it. buildPanelImage works on its own copy: it refuses codeless commands, convertCommands
 * replaces database IDs by code numbers, groupPlaces sorts the commands by key and area, checkFits
 * tests the sizes, and only then are the bytes written. Each step relies on the one before, so the
 * order matters. PreparePanelImage feeds it the module's rows and replaces bytPanelImage, rsRsSend
 * and rsIrSend together, after a successful build only.
 */
#include "PanelImage.h"

#include "ui/MsgBox.h"

#include <QCursor>
#include <QGuiApplication>
#include <algorithm>
#include <map>

namespace zq::panel {

QByteArray bytPanelImage(PanelImageSize, char(0xFF));
std::vector<SendCode> rsRsSend;
std::vector<SendCode> rsIrSend;

namespace {

// Parameters a record stores after its kind byte.
int storedParameters(int kind) {
    // Both the size counted by recordLength and the bytes written by writeRecord follow from this
    // table, so the fit check and the image stay in step. Kind 3 stores two parameters and takes
    // three bytes; a kind not listed takes its kind byte alone.
    switch (kind) {
    case 1: case 9: case 10: case 11: case 12: case 13: case 21: case 22: return 1;
    case 3: case 4: case 14: case 20: case 32: case 33: return 2;
    default: return 0;
    }
}

QString refused(const QString& text) { return QStringLiteral("\n") + text + QStringLiteral(",\n\n不能写入面板！"); }

QString placeName(int buttonId, int pressOrder) {
    if (buttonId == -1) return QStringLiteral("开机命令");
    return QStringLiteral("按键 %1 的%2").arg(buttonId).arg(pressOrder == 1 ? QStringLiteral("第二命令区")
                                                                            : QStringLiteral("第一命令区"));
}

// Commands per key and area (ButtonID, PressOrder), each list in ascending ListIndex (the order read among
// equals); the start-up commands of either area under (-1, -1).
using Places = std::map<std::pair<int, int>, std::vector<const PanelAction*>>;

Places groupPlaces(const std::vector<PanelAction>& rows) {
    Places places;
    // Start-up rows drop their PressOrder here, so both areas merge into one list. The lists point
    // into rows, which must outlive the map and must not be resized.
    for (const PanelAction& a : rows) places[{a.ButtonID, a.ButtonID == -1 ? -1 : a.PressOrder}].push_back(&a);
    for (auto& [key, list] : places)
        std::stable_sort(list.begin(), list.end(),
                         [](const PanelAction* x, const PanelAction* y) { return x->ListIndex < y->ListIndex; });
    return places;
}

const std::vector<const PanelAction*>& placeCommands(const Places& places, int buttonId, int pressOrder) {
    static const std::vector<const PanelAction*> none;
    auto it = places.find({buttonId, pressOrder});
    return it == places.end() ? none : it->second;
}

int placeBytes(const std::vector<const PanelAction*>& commands) {
    int n = 0;
    for (const PanelAction* a : commands) n += recordLength(a->CommandID);
    return n;
}

int writeRecord(QByteArray& image, int pos, const PanelAction& a) {
    const int params = storedParameters(a.CommandID);
    // A record that would run past the image is skipped and pos stays put; the limits of the
    // single areas are held by checkFits.
    if (pos + 1 + params > image.size()) return pos;
    image[pos] = char(quint8(a.CommandID));
    if (params >= 1) image[pos + 1] = char(quint8(a.para1()));
    if (params >= 2) image[pos + 2] = char(quint8(a.para2()));
    return pos + 1 + params;
}

const RsCodeRow* rsCodeById(const std::vector<RsCodeRow>& rows, int id) {
    for (const RsCodeRow& r : rows)
        if (r.ID == id) return &r;
    return nullptr;
}

// Steps that renumber codes and convert kinds, on the copy.
void convertCommands(std::vector<PanelAction>& rows, const std::vector<RsCodeRow>& rsCodes,
                     const std::vector<IrCodeRow>& irCodes, std::vector<SendCode>& rsSend,
                     std::vector<SendCode>& irSend) {
    for (PanelAction& a : rows) {
        // These two kinds become ordinary ones first, because any kind still negative is collected
        // as a direct command below.
        if (a.CommandID == -200) a.CommandID = 9;
        else if (a.CommandID == -300) a.CommandID = 10;
    }

    // RS-232 device codes, by ascending RsCode ID, numbered from 1.
    std::map<int, int> rsNumber;
    int n = 0;
    for (const PanelAction& a : rows)
        if (a.CommandID == 4 || a.CommandID == 32) rsNumber.emplace(a.para2(), 0);
    // The map runs by ascending key, so IDs 7, 12 and 40 get 1, 2 and 3 however often the rows use
    // them. An ID without a row still takes a number, with an empty code.
    for (auto& [id, number] : rsNumber) {
        number = ++n;
        SendCode code{number, {}};
        if (const RsCodeRow* r = rsCodeById(rsCodes, id); r && !r->Code.isEmpty()) {
            const quint8 mask = dataBitMask(r->Databit);
            code.Code = r->Code;
            // Sets the bits above the data bits: with 7 data bits 0x41 becomes 0xC1.
            for (char& c : code.Code) c = char(quint8(c) | mask);
        }
        rsSend.push_back(code);
    }
    for (PanelAction& a : rows) {
        if (a.CommandID != 4 && a.CommandID != 32) continue;
        const RsCodeRow* r = rsCodeById(rsCodes, a.para2());
        // Kind 4 keeps the low two bits of its first parameter and takes the line settings from
        // the code's row; kind 32 keeps its first parameter whole. The row is found by the old
        // Para2, so the renumbering comes after.
        if (a.CommandID == 4)
            a.Para1 = r ? ((a.para1() & 3) | r->Baud | r->Parity | r->FlowControl) : (a.para1() & 3);
        a.Para2 = rsNumber[a.para2()];
    }

    // Direct controller commands, by ascending kind, numbered on.
    std::map<int, int> directNumber;
    for (const PanelAction& a : rows)
        if (a.CommandID < 0) directNumber.emplace(a.CommandID, 0);
    for (auto& [kind, number] : directNumber) {
        // Numbers go on after the device codes: with three of those, kinds -205 and -201 get 4 and
        // 5. The first row with the matching CommandNo supplies the bytes, without a data bit
        // mask.
        number = ++n;
        SendCode code{number, {}};
        for (const RsCodeRow& r : rsCodes)
            if (r.CommandNo == kind) {
                code.Code = r.Code;
                break;
            }
        rsSend.push_back(code);
    }
    for (PanelAction& a : rows) {
        if (a.CommandID >= 0) continue;
        a.Para2 = directNumber[a.CommandID];
        // Turning into kind 4 has to wait until the loop over kinds 4 and 32 is done, or that loop
        // would look these rows up as device codes. Para2 is set first because it needs the old
        // kind.
        a.CommandID = 4;
        a.Para1 = 0;
    }

    // Infrared codes, by ascending IrCode ID, numbered from 0.
    std::map<int, int> irNumber;
    for (const PanelAction& a : rows)
        if (a.CommandID == 3) irNumber.emplace(a.para2(), 0);
    // Starts at -1 so that the first code gets 0: IDs 5 and 9 become 0 and 1.
    int m = -1;
    for (auto& [id, number] : irNumber) {
        number = ++m;
        SendCode code{number, {}};
        for (const IrCodeRow& r : irCodes)
            if (r.ID == id) {
                code.Code = r.Code;
                break;
            }
        irSend.push_back(code);
    }
    for (PanelAction& a : rows)
        if (a.CommandID == 3) a.Para2 = irNumber[a.para2()];
}

// What the panel cannot hold, after conversion; empty when the set fits.
QString checkFits(const std::vector<PanelAction>& rows, const Places& places, const PanelTypeRow& t, size_t rsCount, size_t irCount) {
    // Numbers start at 1, so slot 0 never gets a code and 99 of the 100 slots are left.
    if (rsCount > size_t(RsCodeSlotCount - 1))
        return refused(QStringLiteral("本设置使用了 %1 条RS232设备控制码，面板最多只能存放 %2 条")
                           .arg(rsCount)
                           .arg(RsCodeSlotCount - 1));
    if (irCount > size_t(MaxIrCodes))
        return refused(
            QStringLiteral("本设置使用了 %1 条红外设备控制码，面板最多只能存放 %2 条").arg(irCount).arg(MaxIrCodes));
    for (const PanelAction& a : rows) {
        if (a.ButtonID < -1 || a.ButtonID > t.MaxButton || (a.ButtonID >= 0 && a.PressOrder != 0 && a.PressOrder != 1))
            return refused(QStringLiteral("按键 %1 不在该面板上").arg(a.ButtonID));
        const int params = storedParameters(a.CommandID);
        // Each stored value gets one byte, and the cast in writeRecord would cut a larger or
        // negative one. Parameters the kind does not store are not tested.
        if (a.CommandID > 255 || (params >= 1 && (a.para1() < 0 || a.para1() > 255)) ||
            (params >= 2 && (a.para2() < 0 || a.para2() > 255)))
            return refused(placeName(a.ButtonID, a.PressOrder) + QStringLiteral("中有参数超出 0-255 的命令"));
    }
    for (int b = 0; b <= t.MaxButton; ++b)
        for (int order : {0, 1}) {
            const int size = order == 0 ? FirstAreaSize : SecondAreaSize;
            const int used = placeBytes(placeCommands(places, b, order));
            if (used > size)
                return refused(placeName(b, order) + QStringLiteral("的命令共 %1 字节，超过 %2 字节").arg(used).arg(size));
        }
    // Counts the bytes needed from StartupBase on: two for each key with second-area commands,
    // then the start-up records, or one byte when there are none. Second-area commands on keys 2
    // and 5 and no start-up commands make 5 bytes.
    int stream = 0;
    for (int b = 0; b <= t.MaxButton; ++b)
        if (!placeCommands(places, b, 1).empty()) stream += 2;
    const auto startup = placeCommands(places, -1, -1);
    stream += startup.empty() ? 1 : placeBytes(startup);
    // The limit is the end of the blocks sent, not the end of the image.
    const int room = t.BlockCount * 128 - t.StartupBase;
    if (stream > room)
        return refused(QStringLiteral("开机命令和第二命令区标记共 %1 字节，面板只能存放 %2 字节").arg(stream).arg(room));
    return {};
}

} // namespace

quint8 dataBitMask(int databit) {
    switch (databit) {
    case 7: return 0x80;
    case 6: return 0xC0;
    case 5: return 0xE0;
    case 4: return 0xF0;
    default: return 0;
    }
}

int recordLength(int kind) { return 1 + storedParameters(kind); }

PanelImageBuild buildPanelImage(std::vector<PanelAction> actions, const std::vector<RsCodeRow>& rsCodes,
                                const std::vector<IrCodeRow>& irCodes, int panelType) {
    int irMissing = 0, rsMissing = 0;
    // Has to run before the conversion, after which 0 is a valid infrared number and direct
    // commands are of kind 4 too.
    for (const PanelAction& a : actions) {
        if (a.CommandID == 3 && a.para2() == 0) ++irMissing;
        if (a.CommandID == 4 && a.para2() == 0) ++rsMissing;
    }
    if (irMissing > 0 || rsMissing > 0)
        return {std::nullopt, QStringLiteral("\n有 %1 条RS232设备控制命令没有定义控制码,\n　%2 条红外设备控制命令没有定义控制码,"
                                             "\n\n不能写入面板！")
                                  .arg(rsMissing)
                                  .arg(irMissing)};

    const PanelTypeRow& t = panelTypeRow(panelType);
    PanelImage img;
    img.blockCount = t.BlockCount;
    convertCommands(actions, rsCodes, irCodes, img.rsRsSend, img.rsIrSend);
    const Places places = groupPlaces(actions);
    if (QString why = checkFits(actions, places, t, img.rsRsSend.size(), img.rsIrSend.size()); !why.isEmpty())
        return {std::nullopt, why};

    img.bytes = QByteArray(PanelImageSize, char(0xFF));
    for (int b = 0; b <= t.MaxButton; ++b) {
        int pos = b * FirstAreaSize;
        for (const PanelAction* a : placeCommands(places, b, 0)) pos = writeRecord(img.bytes, pos, *a);
        pos = t.SecondAreaBase + b * SecondAreaSize;
        for (const PanelAction* a : placeCommands(places, b, 1)) pos = writeRecord(img.bytes, pos, *a);
    }
    int p = t.StartupBase;
    for (int b = 0; b <= t.MaxButton; ++b) {
        // The mark is written ahead for each key, but p moves on only if the key has second-area
        // commands; otherwise the next key writes it to the same byte again. Keys 2 and 5 give 19,
        // 0x82, 19, 0x85. A mark left at p by the keys after them is overwritten by the first
        // start-up record, if there is one.
        img.bytes[p] = char(SecondAreaMark);
        if (!placeCommands(places, b, 1).empty()) {
            img.bytes[p + 1] = char(0x80 + b);
            p += 2;
        }
    }
    for (const PanelAction* a : placeCommands(places, -1, -1)) p = writeRecord(img.bytes, p, *a);
    FillRsCodeSlots(img.bytes, img.rsRsSend, panelType);
    return {std::move(img), {}};
}

void FillRsCodeSlots(QByteArray& image, const std::vector<SendCode>& codes, int panelType) {
    const int base = panelTypeRow(panelType).RsCodeBase;
    if (image.size() < base + RsCodeSlotCount * RsCodeSlotSize) return;
    for (int s = 0; s < RsCodeSlotCount; ++s) {
        const int at = base + s * RsCodeSlotSize;
        // Clears bytes 0 to 30; byte 31 holds the length and is set on both paths below. Slot 3
        // starts 96 bytes after the base.
        for (int i = 0; i <= RsCodeMaxLength; ++i) image[at + i] = char(0xFF);
        auto it = std::find_if(codes.begin(), codes.end(), [s](const SendCode& c) { return c.ID == s; });
        if (it == codes.end()) {
            image[at + RsCodeSlotSize - 1] = 0;
            continue;
        }
        // A code longer than 30 bytes is cut, and the length stored is that of the cut code.
        const int len = int(std::min<qsizetype>(it->Code.size(), RsCodeMaxLength));
        image[at + RsCodeSlotSize - 1] = char(len);
        for (int i = 0; i < len; ++i) image[at + i] = it->Code[i];
    }
}

bool PreparePanelImage(const std::function<void(const QString&)>& status, QWidget* parent) {
    // The same test as in buildPanelImage, made early so that a set about to be refused for
    // missing codes shows neither hourglass nor status text.
    const bool missing = std::any_of(rsPanelAction.rows().begin(), rsPanelAction.rows().end(), [](const PanelAction& a) {
        return (a.CommandID == 3 || a.CommandID == 4) && a.para2() == 0;
    });
    const bool gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
    if (!missing) {
        if (gui) QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        if (status) status(QStringLiteral("| | | | | 正在准备数据..."));
    }
    PanelImageBuild build = buildPanelImage(rsPanelAction.rows(), rsRsCode, rsIrCode, intPanelType);
    // Comes before the message box, which would otherwise open under the wait cursor. The
    // condition must match the one that set the cursor, as overrides are stacked.
    if (!missing && gui) QGuiApplication::restoreOverrideCursor();
    if (!build.image) {
        ui::MsgBox(build.refusal, ui::vbExclamation, {}, parent);
        return false;
    }
    bytPanelImage = build.image->bytes;
    rsRsSend = std::move(build.image->rsRsSend);
    rsIrSend = std::move(build.image->rsIrSend);
    if (status) status(QStringLiteral("| | | | | 数据准备完成，下载数据..."));
    return true;
}

} // namespace zq::panel
