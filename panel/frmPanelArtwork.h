// The three panel pictures: the panel face with a frame round each key group and its printed captions,
// and the key pictures laid over it.
#pragma once

#include "frmPanelKeys.h"

#include <QPixmap>
#include <QRect>
#include <QString>
#include <vector>

namespace zq::panel {

// Keys first..last of one control array (big or small keys), as far as the model has them.
struct KeyGroup {
    bool small = false;
    int first = 0, last = -1; // last < first: no keys (a caption of the panel itself)
    bool holds(const PanelKey& key) const { return key.small == small && key.index >= first && key.index <= last; }
};

// A caption printed on the panel: the Chinese line over the English one (one line where the room is low),
// in its place within the picture, next to the keys it names.
struct PanelCaption {
    QString text;
    QString english;
    QRect twips;
    KeyGroup group;
    bool large = false; // the brand mark
};

// Size of each panel picture in twips.
QRect panelPictureTwips();
// The captions of a model; the model without printed captions (2) has none.
std::vector<PanelCaption> panelCaptions(int panelType);
// The key groups of a model that the picture frames.
std::vector<KeyGroup> panelKeyGroups(int panelType);
// Place in twips of the keys of a group that the model has (their bounding box; empty when none).
QRect groupTwips(int panelType, const KeyGroup& group);
// The frame the picture draws round a group (empty when the group has no keys).
QRect groupFrameTwips(int panelType, const KeyGroup& group);

// The picture behind the keys of a model.
QPixmap panelPicture(int panelType);
// The pictures of one key: normal and under the pointer.
QPixmap keyPicture(QSize size, bool small, bool over);
QPixmap startKeyPicture(QSize size);

} // namespace zq::panel
