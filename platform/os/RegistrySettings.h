// The per-computer settings store: application/section/key values in an INI file of the user.
#pragma once

#include <QString>

namespace zq::os {

// $XDG_CONFIG_HOME/ZQControl/ZQControl.ini (XDG_CONFIG_HOME defaults to ~/.config), read anew at each call.
QString settingsFilePath();

// Keys are matched without regard to letter case; a key is written in the spelling given.
QString GetSetting(const QString& app, const QString& section, const QString& key, const QString& fallback = {});
bool SaveSetting(const QString& app, const QString& section, const QString& key, const QString& value);
bool DeleteSetting(const QString& app, const QString& section, const QString& key);

// Empty when the file reads well (or does not exist); otherwise the reason, for the programs to show.
QString settingsFileProblem();

} // namespace zq::os
