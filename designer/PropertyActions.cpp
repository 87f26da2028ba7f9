/*
 * Gives ActionTab bodies that do nothing: loading and showing change nothing, actions() is empty,
 * actionModel() is 0 and writeActionRows leaves the database untouched.
 */
#include "PropertyActions.h"

namespace zq::designer {

ActionTab::ActionTab(QWidget* parent) : QWidget(parent) {}
ActionTab::~ActionTab() = default;
void ActionTab::setFormLoadFlag(bool*) {}
void ActionTab::Form_Load(db::Connection&) {}
void ActionTab::showButton(db::Connection&, int, int, int, int) {}
std::vector<ActionRecord> ActionTab::actions() const { return {}; }
int ActionTab::actionModel() const { return 0; }
void ActionTab::writeActionRows(db::Connection&, int, int, int) const {}

} // namespace zq::designer
