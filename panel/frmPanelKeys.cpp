#include "frmPanelKeys.h"

namespace zq::panel {
namespace {

void add(std::vector<PanelKey>& out, bool small, int index, int left, int top, int w, int h) {
    out.push_back({small, index, QRect(left, top, w, h)});
}

} // namespace

std::vector<PanelKey> panelKeys(int panelType) {
    std::vector<PanelKey> k;
    if (panelType == 1) {
        const int lefts[] = {360, 960, 1560, 2160, 2760};
        const int rows[] = {1980, 2520, 3780};
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 5; ++c) add(k, false, r * 5 + c, lefts[c], rows[r], 540, 390);
        for (int c = 0; c < 4; ++c) add(k, false, 15 + c, 3480 + c * 600, 960, 540, 390);
        for (int r = 0; r < 5; ++r) add(k, false, 19 + r, 3480, 1620 + r * 540, 540, 390);
        const int sl[] = {4125, 4725, 5325}, st[] = {2205, 2700, 3195, 3705};
        for (int i = 0; i < 12; ++i) add(k, true, i, sl[i % 3], st[i / 3], 480, 360);
        const int bt[] = {960, 1500, 2700, 3240, 3780};
        for (int i = 0; i < 15; ++i) add(k, false, 84 + i, 6015 + (i % 3) * 600, bt[i / 3], 540, 390);
    } else if (panelType == 2) {
        const int topL[] = {960, 2040, 3090, 4200};
        for (int i = 0; i < 4; ++i) add(k, false, i, topL[i], 270, 720, 525);
        const int leftCol[] = {4, 12, 6, 7, 8}, rightCol[] = {9, 13, 11, 5, 10};
        const int lt[] = {930, 1530, 2130, 2760, 3360}, rt[] = {900, 1500, 2130, 2760, 3360};
        for (int i = 0; i < 5; ++i) add(k, false, leftCol[i], 930, lt[i], 720, 525);
        for (int i = 0; i < 5; ++i) add(k, false, rightCol[i], 4200, rt[i], 720, 525);
        const int bt[] = {2130, 2760, 3360}, bl[] = {5130, 6000, 6870};
        for (int i = 0; i < 9; ++i) add(k, false, 14 + i, bl[i % 3], bt[i / 3], 720, 525);
        const int sl[] = {1800, 2610, 3390}, st[] = {2100, 2700, 3300};
        for (int i = 0; i < 9; ++i) add(k, true, i, sl[i % 3], st[i / 3], 720, 525);
    } else if (panelType == 0) {
        const int topL[] = {1260, 2160, 3060, 3900};
        for (int i = 0; i < 4; ++i) add(k, false, 23 + i, topL[i], 720, 720, 525);
        const int lt[] = {1350, 1995, 2550, 3120, 3690}, rt[] = {1395, 2025, 2550, 3120, 3705};
        for (int i = 0; i < 5; ++i) add(k, false, 27 + i, 1200, lt[i], 720, 525);
        for (int i = 0; i < 5; ++i) add(k, false, 32 + i, 4080, rt[i], 720, 525);
        const int bt[] = {2400, 3000, 3600}, bl[] = {5100, 5940, 6990};
        for (int i = 0; i < 9; ++i) add(k, false, 37 + i, bl[i % 3], bt[i / 3], 720, 525);
        std::erase_if(k, [](const PanelKey& key) {
            return key.index == 28 || key.index == 33 || key.index == 40 || key.index == 41;
        });
        const int sl[] = {1935, 2640, 3330}, st[] = {2550, 3120, 3690};
        for (int i = 0; i < 9; ++i) add(k, true, 9 + i, sl[i % 3], st[i / 3], 630, 465);
    }
    return k;
}

QRect startupKeyTwips(int panelType) {
    switch (panelType) {
    case 1: return {360, 840, 615, 495};
    case 2: return {180, 270, 720, 525};
    default: return {240, 720, 720, 525};
    }
}

int maxDeviceGroup(int panelType) {
    return panelType == 1 ? 5 : 10;
}

int keyButtonId(int panelType, const PanelKey& key, int group) {
    if (!key.small) return panelType == 0 ? key.index - 23 : key.index;
    if (group < 1 || group > maxDeviceGroup(panelType)) return -1;
    switch (panelType) {
    case 1: return (group - 1) * 12 + key.index + 24;
    case 2: return (group - 1) * 9 + key.index + 23;
    default: return (group - 1) * 9 + key.index + 14;
    }
}

int keyDeviceGroup(int panelType, const PanelKey& key) {
    if (key.small) return 0;
    const int id = keyButtonId(panelType, key, 0);
    if (panelType == 1) return id >= 19 && id <= 23 ? id - 18 : 0;
    return id >= 4 && id <= 13 ? id - 3 : 0;
}

int keyLedNumber(int panelType, const PanelKey& key) {
    switch (panelType) {
    case 1:
        if (key.small) return key.index + 24;
        return key.index >= 84 ? key.index - 48 : key.index;
    case 2:
        if (key.small) return key.index + 9;
        return key.index <= 8 ? key.index : key.index + 9;
    default:
        if (key.small) return key.index;
        return key.index <= 31 ? key.index - 23 : key.index - 14;
    }
}

} // namespace zq::panel
