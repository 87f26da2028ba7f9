// The keys of the three panel pictures: places, ButtonIDs, LED numbers and device groups.
#pragma once

#include <QRect>
#include <vector>

namespace zq::panel {

struct PanelKey {
    bool small = false; // small keys act only while a device group is chosen
    int index = 0;      // index in its control array
    QRect twips;        // place within the panel picture
};

// Every key of a panel model (0, 1, 2), without the start-up key; hidden keys are left out.
std::vector<PanelKey> panelKeys(int panelType);
// Place of the start-up key.
QRect startupKeyTwips(int panelType);
// Highest device group of a model (5 for model 1, else 10).
int maxDeviceGroup(int panelType);
// ButtonID of a big key, or of a small key under a group (-1 when the group does not allow it).
int keyButtonId(int panelType, const PanelKey& key, int group);
// Device group a big key chooses; 0 for a key that is no device-select key.
int keyDeviceGroup(int panelType, const PanelKey& key);
int keyLedNumber(int panelType, const PanelKey& key);

} // namespace zq::panel
