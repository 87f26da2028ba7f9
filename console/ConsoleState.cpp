// The console's process-wide state, its start-up decisions and the action lists of template buttons.
#include "ConsoleState.h"

#include "Helpers.h"

// Holds the start-up values and globals that the console's parts share, and reads the actions
// behind template buttons from the database. Both loaders go through readActions, which fixes the
// columns and the order. A panel's actions can be loaded once and narrowed in memory for each
// button, or one button's can be queried directly.
int gCurrentTemplateID = 1;

namespace zq::console {

int gRelayPort = 1440;
bool gStarting = false;
int gCaptureCardType = 0;
int gVideoDisplayMode = 0;
int gVideoLeft = 0, gVideoTop = 0;
int gVideoWidth = 0, gVideoHeight = 0;
int gFrameOffsetX = 0, gFrameOffsetY = 0;
int gSelectedItem = 0;

bool loginRequired(const QString& setting) {
    return Val(setting) != 0;
}

int startTemplateId(const QString& setting) {
    // Zero stands for no choice and becomes template 1; other numbers, negative ones included,
    // pass unchanged.
    const int id = ValInt(setting);
    return id == 0 ? 1 : id;
}

VideoSize defaultVideoSize(int cardType) {
    if (cardType == 1 || cardType == -1) return {260, 195};
    if (cardType == 2) return {320, 240};
    return {};
}

int sizingFramePixels() {
    return 0;
}

std::vector<ButtonAction> ActionList::narrowed(int buttonId, int actionType) const {
    std::vector<ButtonAction> out;
    // Matching rows keep their relative order, so a narrowed list runs in the same ActionID order
    // as a direct query.
    for (const ButtonAction& a : rows_)
        if (a.ButtonID == buttonId && a.ActionType == actionType) out.push_back(a);
    return out;
}

namespace {
ActionList readActions(db::Connection& cn, const QString& where, const db::Params& params) {
    // The where text is joined into the SQL as it stands, so callers pass fixed text with
    // placeholders and give the values through params, in the same order.
    db::Recordset rs =
        cn.query(QStringLiteral("SELECT ButtonID, ActionType, CommandID, Para1, Para2, Para3, Para4, "
                                "HostID FROM MouseAction WHERE ") +
                     where + QStringLiteral(" ORDER BY ActionID"),
                 params);
    std::vector<ButtonAction> rows;
    for (; !rs.isEOF(); rs.MoveNext()) {
        ButtonAction a;
        a.ButtonID = rs.int32(QStringLiteral("ButtonID"));
        a.ActionType = rs.int32(QStringLiteral("ActionType"));
        a.CommandID = rs.int32(QStringLiteral("CommandID"));
        a.Para1 = rs.int32(QStringLiteral("Para1"));
        a.Para2 = rs.int32(QStringLiteral("Para2"));
        a.Para3 = rs.int32(QStringLiteral("Para3"));
        a.Para4 = rs.int32(QStringLiteral("Para4"));
        a.HostID = rs.int32(QStringLiteral("HostID"));
        rows.push_back(a);
    }
    return ActionList(std::move(rows));
}
} // namespace

ActionList loadActions(db::Connection& cn, int templateId, int panelId, int buttonId, int actionType) {
    return readActions(cn, QStringLiteral("TemplateID=? AND PanelID=? AND ButtonID=? AND ActionType=?"),
                       {templateId, panelId, buttonId, actionType});
}

ActionList loadPanelActions(db::Connection& cn, int templateId, int panelId) {
    return readActions(cn, QStringLiteral("TemplateID=? AND PanelID=?"), {templateId, panelId});
}

RotateStep rotatePanelStep(int position, int actionCount) {
    // Positions count from 1. With 3 actions, position 3 gives 3 and then 4; position 4 is past
    // the end and wraps to 1, then 2. With no actions the result is still 1, so the caller must
    // check for an empty list.
    if (position > actionCount || position < 1) return {1, 2};
    return {position, position + 1};
}

} // namespace zq::console
