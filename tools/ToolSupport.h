// Shared by the small tools: the optional "--conf ZQControl.conf" in front of the arguments.
#pragma once

#include "os/Installation.h"

#include <QStringList>
#include <cstdio>

namespace zq::tools {

// Takes "--conf PATH" off the front of `args` and loads that installation file (else the default one).
// False, with the reason printed, when it cannot be read.
inline bool loadInstallation(QStringList& args, os::Installation& inst, const char* tool) {
    QString conf = os::Installation::defaultPath();
    if (args.size() >= 2 && args[0] == QLatin1String("--conf")) {
        conf = args[1];
        args = args.mid(2);
    }
    if (inst.load(conf)) return true;
    std::fprintf(stderr, "%s: %s\n", tool, inst.error().toLocal8Bit().constData());
    return false;
}

} // namespace zq::tools
